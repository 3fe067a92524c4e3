#include "printing/modPrinter.h"

#include "app/globals.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextPager.h"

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

} // namespace modPrinter
