#pragma once

// A box minimised through the window manager, as its title bar's button
// minimises it (openbox, as many managers, offers that on every window it
// frames, and takes the window the box belongs to along).
#include "support/WindowHints.h"
#include "support/WindowManagerSync.h"
#include "support/XPointer.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QtTest>

namespace BoxOnScreen {

namespace detail {
class MinimiseSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange
            && (static_cast<QWidget *>(watched)->windowState() & Qt::WindowMinimized))
            seen = true;
        return false;
    }
};

// Minimised by the program's idea or by the window manager's.
inline bool minimised(const QWidget *w)
{
    return (w->windowState() & Qt::WindowMinimized) || WindowHints::netState(w).contains(QLatin1String("HIDDEN"));
}
} // namespace detail

// What is wrong with a shown box (and the window it belongs to, if any):
// a minimise or maximise it asks its title bar for, and once the window
// manager has minimised it, a box or window not back on the screen. Empty
// when all is well.
inline QStringList faultsAfterMinimising(QWidget *box, QWidget *owner)
{
    QPointer<QWidget> guard(box);
    if (!QTest::qWaitFor([&] { return !guard || !WindowHints::allowedActions(box).isEmpty(); }, 60000) || !guard)
        return {QStringLiteral("never framed")};
    if (!WindowManagerSync::settled(box))
        return {QStringLiteral("never settled")};
    QStringList faults;
    if (box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        faults << QStringLiteral("flags ask for minimise or maximise");
    const std::optional<quint32> functions = WindowHints::motifFunctions(box);
    if (!functions || (*functions & (WindowHints::kMinimise | WindowHints::kMaximise)))
        faults << QStringLiteral("told functions %1").arg(functions ? QString::number(*functions) : QStringLiteral("all"));
    const std::optional<quint32> decorations = WindowHints::motifDecorations(box);
    if (!decorations || (*decorations & (WindowHints::kMinimiseButton | WindowHints::kMaximiseButton)))
        faults << QStringLiteral("told decorations %1")
                      .arg(decorations ? QString::number(*decorations) : QStringLiteral("all"));

    detail::MinimiseSeen seen;
    box->installEventFilter(&seen);
    if (!xdotool(QStringLiteral("windowminimize %1").arg(box->winId())) || !WindowManagerSync::caughtUp())
        faults << QStringLiteral("could not ask the window manager");
    // The state change comes in its own events, after the manager's reply.
    else if (!QTest::qWaitFor([&] { return !guard || seen.seen; }, 60000))
        faults << QStringLiteral("the window manager never minimised the box");
    if (!guard)
        return faults << QStringLiteral("box gone");
    box->removeEventFilter(&seen);

    auto allBack = [&] {
        return guard && box->isVisible() && !detail::minimised(box) && (!owner || !detail::minimised(owner));
    };
    // Back, and still so once the window manager has answered.
    if (!QTest::qWaitFor(allBack, 60000) || !WindowManagerSync::caughtUp() || !allBack()) {
        if (!guard)
            return faults << QStringLiteral("box gone");
        if (!box->isVisible() || detail::minimised(box))
            faults << QStringLiteral("box stayed minimised");
        if (owner && detail::minimised(owner))
            faults << QStringLiteral("its window stayed minimised");
    }
    return faults;
}

} // namespace BoxOnScreen
