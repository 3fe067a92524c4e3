#pragma once

#include <QString>
#include <QtGlobal>

class RichTextBox;

// Printing of the editors' documents.
namespace modPrinter {

// The box's whole text on the current printer, page by page inside the four
// page margins, with no header or footer; ends the job. Failures reach the caller.
void PrintRTFPlain(RichTextBox &box);

// The box's whole text on the current printer, page by page inside the given
// margins (twips from the sheet's edges). Without a printer it says so and
// prints nothing; its own failures are reported here. True when the job was
// sent, so that a caller never counts a failed print as printed.
bool PrintRTF(RichTextBox &RTF, qint32 LeftMargin, qint32 TopMargin, qint32 RightMargin, qint32 BottomMargin);

// The copies set for a document type under [Options]; 1 for any other type.
// A value that is no number raises 13 (and one out of range 6) to the caller.
qint16 GetDocumentPrintCopies(const QString &documentType);

} // namespace modPrinter

using modPrinter::GetDocumentPrintCopies;
using modPrinter::PrintRTF;
using modPrinter::PrintRTFPlain;
