#pragma once

#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

// What of a window lies off the work area: its frame, or a control (not a
// panel of controls) outside the window's client area, which the screen's
// edge would hide.
namespace ScreenFit {

inline QStringList offScreen(const QWidget *window, const QRect &workArea)
{
    QStringList off;
    const QMargins frame = WindowFrame::margins(window);
    const QRect outer(window->pos(), window->size().grownBy(frame));
    if (!workArea.contains(outer))
        off << QStringLiteral("frame %1,%2 %3x%4").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height());
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->objectName().isEmpty()
            || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Panels may reach past the client area; what they hold may not.
        bool holds = false;
        for (const QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            holds = holds || (!c->isWindow() && c->isVisibleTo(window) && !c->objectName().isEmpty()
                              && !c->objectName().startsWith(QLatin1String("qt_")));
        if (holds)
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(at))
            off << QStringLiteral("%1 at %2,%3 %4x%5").arg(w->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
    }
    return off;
}

// A screen of the given size whose work area leaves a 30-pixel panel below,
// its windows framed as a window manager frames them.
struct FramedScreen {
    explicit FramedScreen(QSize size)
        : area(0, 0, size.width(), size.height() - 30), fake(QRect(QPoint(0, 0), size), area)
    {
    }
    const QRect area;
    Screen::FakeScreen fake;
    WindowFrame::FakeFrame frame{QMargins(4, 28, 4, 4)};
};

} // namespace ScreenFit
