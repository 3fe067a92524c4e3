#pragma once

#include <QPointF>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>

class Printer;
class RichTextBox;

// Printing of the editors' documents.
namespace modPrinter {

// The box's whole text on the current printer, page by page inside the four
// page margins, with no header or footer; ends the job. Failures reach the
// caller; a "Print to PDF" whose file the user did not give prints nothing
// and answers false.
bool PrintRTFPlain(RichTextBox &box);

// The box's whole text on the current printer, page by page inside the given
// margins (twips from the sheet's edges), with the header and footer lines.
// Without a printer it says so and prints nothing; its own failures are
// reported here. True when the job was sent, so that a caller never counts a
// failed or cancelled print as printed.
bool PrintRTF(RichTextBox &RTF, qint32 LeftMargin, qint32 TopMargin, qint32 RightMargin, qint32 BottomMargin);

// The copies set for a document type under [Options]; 1 for any other type.
// A value that is no number raises 13 (and one out of range 6) to the caller.
qint16 GetDocumentPrintCopies(const QString &documentType);

// The page's text width between the margins, twips, whole: every window that
// sets gPrintableWidth takes it from here.
qint32 PrintableWidth();
// The page's text height between the top and bottom margins, twips.
qint32 PrintableHeight();

// Gives the printer the page set-up's paper (when it takes it) and orientation,
// so that a document keeps its page whatever the printer started with.
void ApplyPageSetup(Printer &printer);

// Whether the current printer writes a file ("Print to PDF"): one copy is
// all a file needs.
bool PrintsToFile();

// The name a document's printout goes by: its file name, else its kind.
QString DocumentJobName();

// Replaces the first "&p", "&f", "&d", "&t", "&r", "&c", "&l" in that order;
// the last three set gHeaderFooterAlign.
void ExpandHeaderFooterCodes(QString &line, qint32 pageNo);

// A header or footer line laid out for one page: its text and where it starts
// (the top of the line) in printer coordinates.
struct HeaderFooterPlace {
    QString text;
    QPointF at;
};
// textArea: the page's text rectangle in printer coordinates; width: the
// text's width in the header font.
HeaderFooterPlace PlaceHeaderFooter(const QString &source, bool footer, const QRect &textArea, qint32 pageNo,
                                    const std::function<double(const QString &)> &width);

// The text rectangle and page rectangle of the printer's page for the margins.
QRect TextArea(const Printer &printer, qint32 left, qint32 top, qint32 right, qint32 bottom);

// Lets pending paints through, and nothing the user does.
void PaintPending();

} // namespace modPrinter

using modPrinter::GetDocumentPrintCopies;
using modPrinter::PrintRTF;
using modPrinter::PrintRTFPlain;
