#include "printing/modPrinter.h"

#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextPager.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QPainter>

namespace modPrinter {

void PrintRTFPlain(RichTextBox &box)
{
    Printer &printer = Printers::Current();
    const PageGeometry page = printer.pageGeometry();
    const int width = static_cast<int>(page.sheet.width()) - gLeftMargin - gRightMargin;
    const int height = static_cast<int>(page.sheet.height()) - gTopMargin - gBottomMargin;
    const QRectF area(gLeftMargin - page.offset.x(), gTopMargin - page.offset.y(), std::max(width, 1440),
                      std::max(height, 1440));
    RichTextPager pager(box.document(), static_cast<int>(area.width()));
    const QList<RichTextPager::Page> pages = pager.paginate(static_cast<int>(area.height()));
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.NewPage();
        printer.drawWith(QStringLiteral("rich text page %1").arg(i + 1), [&](QPainter &painter, const QRectF &) {
            pager.drawPage(&painter, area, pages[i], static_cast<int>(area.height()));
        });
    }
    printer.EndDoc();
}

bool PrintRTF(RichTextBox &RTF, qint32 LeftMargin, qint32 TopMargin, qint32 RightMargin, qint32 BottomMargin)
{
    int line = 0;
    QString deviceName;
    try {
        line = 10;
        if (Printers::Count() == 0) {
            MsgBox(QStringLiteral("No printer detected on this system"),
                   MsgBoxStyle::vbExclamation + MsgBoxStyle::vbOKOnly);
            return false;
        }
        line = 20;
        Printer &printer = Printers::Current();
        deviceName = printer.DeviceName();
        line = 30;
        const PageGeometry page = printer.pageGeometry();
        const int offX = page.offset.x();
        const int offY = page.offset.y();
        const int sheetW = static_cast<int>(page.sheet.width());
        const int sheetH = static_cast<int>(page.sheet.height());
        FormatRangeRequest request;
        request.target = &printer;
        request.rc = QRect(QPoint(LeftMargin - offX, TopMargin - offY),
                           QPoint(sheetW - RightMargin - offX - 1, sheetH - BottomMargin - offY - 1));
        request.rcPage = QRect(0, 0, static_cast<int>(page.printable.width()), static_cast<int>(page.printable.height()));
        // Margins wider than the sheet leave no room: one inch each way keeps the loop finite.
        if (request.rc.width() < 1440)
            request.rc.setWidth(1440);
        if (request.rc.height() < 1440)
            request.rc.setHeight(1440);
        request.cpMin = 0;
        request.cpMax = -1;
        const int length = static_cast<int>(RTF.Text().size());
        line = 40;
        for (;;) {
            line = 50;
            const int next = RTF.FormatRange(request, true);
            line = 60;
            if (next >= length) {
                printer.EndDoc();
                RTF.FormatRangeDone();
                return true;
            }
            line = 70;
            request.cpMin = std::max(next, request.cpMin + 1);
            printer.NewPage();
        }
    } catch (const AppError &e) {
        RTF.FormatRangeDone();
        // A job left open would take the next print's pages.
        try {
            if (Printers::Count() > 0)
                Printers::Current().KillDoc();
        } catch (const AppError &) {
        }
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
    for (const auto &k : keys)
        if (documentType == QLatin1String(k.type))
            key = k.key;
    if (!key)
        return 1;
    cInifile ini;
    ini.setPath(gMyPath + QStringLiteral("/Appsettings.ini"));
    ini.setSection(QStringLiteral("Options"));
    ini.setKey(QLatin1String(key));
    ini.setDefault(QStringLiteral("1"));
    const QString value = ini.value();
    if (documentType == QLatin1String("Certifaction"))
        return CInt(Val(value));
    return CInt(value);
}

} // namespace modPrinter
