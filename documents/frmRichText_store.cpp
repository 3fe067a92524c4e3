// The job's documents store: one RTF text with a section per kind.
#include "editor/frmRichText.h"

void frmRichText::CopyMyrtf1_To_rtbRoof() {}

void frmRichText::LoadSavedDocument(const QString &document)
{
    Q_UNUSED(document);
}

void frmRichText::FillPrintedDocuments() {}

void frmRichText::SaveDocument() {}
