// The document templates: the blank start and the sections of Headings.rtf.
#include "editor/frmRichText.h"

void frmRichText::CleanRTF() {}

void frmRichText::LoadHeadings(const QString &SectionName)
{
    Q_UNUSED(SectionName);
}
