#include "ui/basCenterForm.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"

#include <QWidget>
#include <algorithm>

namespace basCenterForm {

namespace {
// The window's outer size (with its frame), in twips. The frame counts even
// before the window manager has framed the window.
QSize outerTwips(const QWidget *frm)
{
    const QSize s = frm->size().grownBy(WindowFrame::margins(frm));
    return {Screen::toTwips(s.width()), Screen::toTwips(s.height())};
}
} // namespace

void CenterForm(QWidget *frm)
{
    int line = 10;
    try {
        line = 20;
        const QRect area = Screen::workAreaTwips();
        line = 50;
        const QSize size = outerTwips(frm);
        line = 70;
        const int left = area.left() + (area.width() - size.width()) / 2;
        line = 80;
        // A window taller than the work area keeps its title bar reachable.
        const int top = std::max(area.top(), area.top() + (area.height() - size.height()) / 2);
        frm->move(Screen::toPixels(left), Screen::toPixels(top));
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, "basCenterForm", "Sub CenterForm(frm As Form) ", line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), "Sub CenterForm(frm As Form)", line);
    }
}

void CenterFormFullHeight(QWidget *frm)
{
    // The title bar and borders share the work area's height with the client area.
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    const QMargins frame = WindowFrame::margins(frm);
    frm->resize(frm->width(), area.height() - frame.top() - frame.bottom());
    const int left = area.left() + (area.width() - frm->width() - frame.left() - frame.right()) / 2;
    frm->move(left, area.top());
}

} // namespace basCenterForm
