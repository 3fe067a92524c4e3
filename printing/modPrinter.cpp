/*
 * Prints a rich text box page by page on the current printer, inside a rectangle worked out in
 * twips from the margins. Both print functions apply the page set-up, name the job, print a blank
 * to start it, and then call FormatRange repeatedly, moving cpMin to the place each page ended.
 * PrintRTF adds header and footer lines, whose codes are expanded before they are measured and
 * placed. The line's text, alignment and page number pass through globals, so two prints must not
 * overlap.
 */
#include "printing/modPrinter.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "editor/frmRichText.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QCoreApplication>
#include <cmath>
#include <QEvent>

namespace modPrinter {

namespace {

// The editors' own font, which the header and footer print in.
void HeaderFooterFont(Printer &printer)
{
    // Every attribute is set, even those switched off, so that bold or underline left by earlier
    // printing does not reach the header and footer.
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(8.25);
    printer.setFontBold(false);
    printer.setFontItalic(false);
    printer.setFontUnderline(false);
    printer.setFontStrikethru(false);
}

void PrintHeaderFooter(Printer &printer, const QString &source, bool footer, const QRect &textArea)
{
    // The width comes from the printer's current font, so HeaderFooterFont has to run before the
    // first line is placed.
    const HeaderFooterPlace place = PlaceHeaderFooter(source, footer, textArea, gPrintPageNo,
                                                      [&](const QString &t) { return printer.TextWidth(t); });
    printer.setCurrentY(place.at.y());
    printer.setCurrentX(place.at.x());
    printer.Print(place.text);
}

void PrintHeaderLine(Printer &printer, const QRect &textArea) { PrintHeaderFooter(printer, gHeaderText, false, textArea); }
void PrintFooterLine(Printer &printer, const QRect &textArea) { PrintHeaderFooter(printer, gFooterText, true, textArea); }

FormatRangeRequest PageRequest(Printer &printer, const QRect &textArea)
{
    const PageGeometry page = printer.pageGeometry();
    FormatRangeRequest request;
    request.target = &printer;
    request.rc = textArea;
    // The page rectangle starts at 0, 0, the corner of the printable area, and the text rectangle
    // is counted from that same corner.
    request.rcPage = QRect(0, 0, static_cast<int>(page.printable.width()), static_cast<int>(page.printable.height()));
    request.cpMin = 0;
    // -1 stands for the end of the text, so one request serves the whole document and only cpMin
    // moves.
    request.cpMax = -1;
    return request;
}

} // namespace

void PaintPending()
{
    // Naming the event type delivers just the queued paints. Running the whole event queue would
    // also let clicks through, and one of them could start another print or change the text during
    // this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

qint32 PrintableWidth()
{
    // Paper sizes are in inches and margins in twips. Upright 8.5 by 11 paper with margins of 1440
    // gives 12240 - 2880 = 9360; turned, the 11 inches count as the width and give 12960.
    // PrintableHeight swaps the sides the other way.
    const double paper = gPageOrientation == 1 ? gPaperWidth : gPaperHeight;
    // Products like 8.2 x 1440 fall just short of a whole number.
    return CLng(paper * 1440 - (double(gLeftMargin) + double(gRightMargin)));
}

qint32 PrintableHeight()
{
    const double paper = gPageOrientation == 1 ? gPaperHeight : gPaperWidth;
    return CLng(paper * 1440 - (double(gTopMargin) + double(gBottomMargin)));
}

void ApplyPageSetup(Printer &printer)
{
    // Only a whole number that fits a 16-bit value is passed on. With 0 or 9.5 the printer keeps
    // its own paper, while the orientation is still set.
    if (gPaperSize >= 1 && gPaperSize <= 32767 && gPaperSize == std::floor(gPaperSize))
        printer.setPaperSize(int(gPaperSize));
    printer.setOrientation(gPageOrientation == 2 ? 2 : 1);
}

bool PrintsToFile()
{
    // The count is tested first so that the current printer is not asked for when there is none.
    return Printers::Count() > 0 && Printers::Current().DriverName() == QLatin1String("PDF");
}

QString DocumentJobName()
{
    const QString file = FileNameFromPath(gEditorFileName);
    if (!file.isEmpty() && file != QLatin1String("Untitled"))
        return file;
    // The kind as the user reads it: the PDF's suggested file name shows it.
    const QString kind = frmRichText::DocumentKindName(gDocumentType.trimmed());
    return kind.isEmpty() ? QStringLiteral("Document") : kind;
}

QRect TextArea(const Printer &printer, qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    const PageGeometry page = printer.pageGeometry();
    const int offX = page.offset.x();
    const int offY = page.offset.y();
    // Margins count from the sheet's edge but the printer from its printable corner, hence the
    // offset. QRect's corners are inclusive, hence the -1. A sheet 12240 wide with offset 360 and
    // margins 1440 runs from 1080 to 10439, a width of 9360.
    QRect area(QPoint(left - offX, top - offY),
               QPoint(static_cast<int>(page.sheet.width()) - right - offX - 1,
                      static_cast<int>(page.sheet.height()) - bottom - offY - 1));
    // Margins wider than the sheet leave no room: one inch each way keeps the loop finite.
    if (area.width() < 1440)
        area.setWidth(1440);
    if (area.height() < 1440)
        area.setHeight(1440);
    return area;
}

void ExpandHeaderFooterCodes(QString &line, qint32 pageNo)
{
    static const char *const codes[] = {"&p", "&f", "&d", "&t", "&r", "&c", "&l"};
    // Each code is replaced once, so a second "&p" stays as typed, and so does "&P". The alignment
    // codes are taken in this order wherever they stand: a line with both "&r" and "&l" ends up at
    // the left.
    for (const char *code : codes) {
        const int at = int(line.indexOf(QLatin1String(code), 0, Qt::CaseSensitive));
        if (at < 0)
            continue;
        QString replacement;
        switch (code[1]) {
        case 'p': replacement = QString::number(pageNo); break;
        case 'f': replacement = FileNameFromPath(gEditorFileName); break;
        case 'd': replacement = Format(Clock::now(), QStringLiteral("dddd, mmmm dd, yyyy")); break;
        case 't': replacement = Format(Clock::now(), QStringLiteral("h:mm AM/PM")); break;
        case 'r': gHeaderFooterAlign = 2; break;
        case 'c': gHeaderFooterAlign = 1; break;
        case 'l': gHeaderFooterAlign = 0; break;
        }
        // An alignment code has no replacement text and simply disappears: "Page &p&c" on page 3
        // becomes "Page 3", centred.
        line = line.left(at) + replacement + line.mid(at + 2);
    }
}

HeaderFooterPlace PlaceHeaderFooter(const QString &source, bool footer, const QRect &textArea, qint32 pageNo,
                                    const std::function<double(const QString &)> &width)
{
    gHeaderFooterLine = source;
    // Starts each line at the left, so that a header's alignment does not carry over to the
    // footer.
    gHeaderFooterAlign = 0;
    const double left = textArea.left();
    // Left plus width is used because QRect's own right() is one less.
    const double right = double(textArea.left()) + textArea.width();
    const double y = footer ? double(textArea.top()) + textArea.height() + 360 : double(textArea.top()) - 360;
    ExpandHeaderFooterCodes(gHeaderFooterLine, pageNo);
    // Measured after the expansion, since the printed text and not its codes sets the width. With
    // the text area at 1080, 9360 wide, a line of 1000 starts at 5260 when centred and at 9440
    // when set right.
    const double tw = width(gHeaderFooterLine);
    double x = left;
    if (gHeaderFooterAlign == 1)
        x = left + (right - left - tw) / 2;
    else if (gHeaderFooterAlign == 2)
        x = right - tw;
    return {gHeaderFooterLine, QPointF(x, y)};
}

bool PrintRTFPlain(RichTextBox &box)
{
    Printer &printer = Printers::Current();
    ApplyPageSetup(printer);
    printer.setDocName(DocumentJobName());
    try {
        // Paper, orientation and name are set before this first output, which starts the job. A
        // cancelled file choice surfaces here and ends the print before any text is laid out.
        printer.Print(QStringLiteral(" "));
    } catch (const AppError &e) {
        if (Printers::Cancelled(e))
            return false;
        throw;
    }
    printer.setScaleMode(1);
    const QRect area = TextArea(printer, gLeftMargin, gTopMargin, gRightMargin, gBottomMargin);
    FormatRangeRequest request = PageRequest(printer, area);
    const int length = static_cast<int>(box.Text().size());
    for (;;) {
        const int next = box.FormatRange(request, true);
        // With 5000 characters and a first page ending at 3200, the second starts there and ends
        // the loop on reaching 5000. The new page comes only after this test, so no blank page
        // trails the text. An empty box still gives one page.
        if (next >= length || next <= request.cpMin)
            break;
        request.cpMin = next;
        printer.NewPage();
        printer.Print(QStringLiteral(" "));
    }
    printer.EndDoc();
    box.FormatRangeDone();
    return true;
}

bool PrintRTF(RichTextBox &RTF, qint32 LeftMargin, qint32 TopMargin, qint32 RightMargin, qint32 BottomMargin)
{
    // Holds the number of the step under way, which the error report passes on. A new step needs
    // its own number to be told apart. The device name is kept outside the try block for the same
    // report.
    int line = 0;
    QString deviceName;
    try {
        line = 10;
        if (Printers::Count() == 0) {
            MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
                   MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
            return false;
        }
        line = 20;
        Printer &printer = Printers::Current();
        deviceName = printer.DeviceName();
        ApplyPageSetup(printer);
        printer.setDocName(DocumentJobName());
        printer.Print(QStringLiteral(" "));
        printer.setScaleMode(1);
        line = 30;
        HeaderFooterFont(printer);
        line = 40;
        PaintPending();
        line = 50;
        const QRect area = TextArea(printer, LeftMargin, TopMargin, RightMargin, BottomMargin);
        FormatRangeRequest request = PageRequest(printer, area);
        const int length = static_cast<int>(RTF.Text().size());
        line = 60;
        gPrintPageNo = 1;
        for (;;) {
            line = 70;
            if (!gHeaderText.isEmpty())
                PrintHeaderLine(printer, area);
            line = 80;
            const int next = RTF.FormatRange(request, true);
            line = 90;
            if (!gFooterText.isEmpty())
                PrintFooterLine(printer, area);
            // Counted up only after the footer, so a page's header and footer show the same
            // number.
            ++gPrintPageNo;
            line = 100;
            // A page that takes nothing would repeat for ever.
            if (next >= length || next <= request.cpMin) {
                printer.EndDoc();
                RTF.FormatRangeDone();
                return true;
            }
            line = 110;
            request.cpMin = next;
            printer.NewPage();
            printer.Print(QStringLiteral(" "));
        }
    } catch (const AppError &e) {
        // Ends the box's formatting first, whatever then becomes of the job. Discarding the job
        // has its own try block so that a failure there does not replace the error being reported.
        RTF.FormatRangeDone();
        // A job left open would take the next print's pages.
        try {
            if (Printers::Count() > 0)
                Printers::Current().KillDoc();
        } catch (const AppError &) {
        }
        // A cancelled print is the user's choice, so it answers false with no report or log entry.
        if (Printers::Cancelled(e))
            return false;
        ReportError(QStringLiteral("Printer.DeviceName ") + deviceName, QStringLiteral("modPrinter"),
                    QStringLiteral("Sub PrintRTF(RTF As RichTextBox) "), line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("PrintRTF"), line);
        return false;
    }
}

qint16 GetDocumentPrintCopies(const QString &documentType)
{
    static const struct {
        const char *type;
        const char *key;
    } keys[] = {
        {"Proposal", "PrintProposalCopies"}, {"Change Order", "PrintChangeOrderCopies"},
        {"Invoice", "PrintInvoiceCopies"},   {"Letter", "PrintLetterCopies"},
        {"Certifaction", "PrintCertCopies"},
    };
    const char *key = nullptr;
    // Types are compared exactly, capitals included. The spelling in the table is what counts: any
    // other answers 1 without the settings being read.
    for (const auto &k : keys)
        if (documentType == QLatin1String(k.type))
            key = k.key;
    if (!key)
        return 1;
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(QStringLiteral("Options"));
    ini.setKey(QLatin1String(key));
    ini.setDefault(QStringLiteral("1"));
    const QString value = ini.value();
    // Val reads the leading digits and gives 0 for a text without any, so this type takes "2
    // copies" as 2 and a plain word as 0. The other types go straight to CInt, which raises an
    // error on such values.
    if (documentType == QLatin1String("Certifaction"))
        return CInt(Val(value));
    return CInt(value);
}

} // namespace modPrinter
