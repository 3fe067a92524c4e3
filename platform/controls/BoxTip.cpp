/*
 * Shows a tooltip below or above a box and brings it back if it vanishes while focus or activation
 * is returning to that box. show() places the tip and then hands box, text and side to one shared
 * Keeper, so only the latest tip is watched, for one second.
 */
#include "platform/controls/BoxTip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace BoxTip {

namespace {

// Qt gives no access to its tip window, so it is found by object name among the visible top-level
// widgets.
QWidget *tipLabel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return w;
    }
    return nullptr;
}

void showAt(QWidget *box, const QString &text, Side side)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
    if (side != Side::Above)
        return;
    // The tip moves itself below the point by the cursor's height: it is
    // placed whole above the box, inside the screen.
    QWidget *tip = tipLabel();
    if (!tip)
        return;
    const QPoint top = box->mapToGlobal(QPoint(0, 0));
    QPoint at(top.x(), top.y() - tip->height());
    if (const QScreen *screen = box->screen()) {
        const QRect room = screen->geometry();
        // The inner max keeps the upper bound from falling below the lower one, as clamp requires,
        // when the tip is wider than the screen. With a screen from 0 to 1919 and a tip of 300,
        // the last left edge is 1620.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - tip->width())));
        at.setY(std::max(at.y(), room.top()));
    }
    tip->move(at);
}

class Keeper : public QObject {
public:
    void keep(QWidget *box, const QString &text, Side side)
    {
        m_box = box;
        m_text = text;
        m_side = side;
        m_since.start();
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The window's handle is compared too, because the application filter also sees events
        // sent to the QWindow.
        const bool back = (e->type() == QEvent::WindowActivate || e->type() == QEvent::FocusIn) && m_box
                          && (o == m_box || o == m_box->window() || o == m_box->window()->windowHandle());
        // Waits until the current event has been handled, then tests again, since focus may have
        // moved or a tip may be showing by then.
        if (back && m_since.isValid() && m_since.elapsed() < kMomentMs)
            QTimer::singleShot(0, this, [this] {
                if (m_box && m_box->isVisible() && m_box->hasFocus() && !QToolTip::isVisible())
                    showAt(m_box, m_text, m_side);
            });
        return false;
    }

private:
    static constexpr qint64 kMomentMs = 1000;
    QPointer<QWidget> m_box;
    QString m_text;
    Side m_side = Side::Below;
    QElapsedTimer m_since;
};

Keeper &keeper()
{
    static auto *k = new Keeper; // lives as long as the application's filters
    return *k;
}

} // namespace

void show(QWidget *box, const QString &text, Side side)
{
    showAt(box, text, side);
    keeper().keep(box, text, side);
}

} // namespace BoxTip
