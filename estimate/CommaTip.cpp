#include "estimate/CommaTip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace CommaTip {

namespace {

void showAt(QWidget *box)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text(), box);
}

// A tip told as a menu's Paste runs is hidden by what the window manager
// sends once the menu has gone: the window given back and the focus with it.
// For a moment after it is told, those bring it back; a key, a click or
// another box's focus still hide it for good.
class Keeper : public QObject {
public:
    void keep(QWidget *box)
    {
        m_box = box;
        m_since.start();
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const bool back = (e->type() == QEvent::WindowActivate || e->type() == QEvent::FocusIn) && m_box
                          && (o == m_box || o == m_box->window() || o == m_box->window()->windowHandle());
        if (back && m_since.isValid() && m_since.elapsed() < kMomentMs)
            QTimer::singleShot(0, this, [this] {
                if (m_box && m_box->isVisible() && m_box->hasFocus() && !QToolTip::isVisible())
                    showAt(m_box);
            });
        return false;
    }

private:
    static constexpr qint64 kMomentMs = 1000;
    QPointer<QWidget> m_box;
    QElapsedTimer m_since;
};

Keeper &keeper()
{
    static auto *k = new Keeper; // lives as long as the application's filters
    return *k;
}

} // namespace

QString text()
{
    return QStringLiteral("Numbers take a point, not a comma: type 12.5, not 12,5, and 1234.50, not 1.234,50.");
}

void show(QWidget *box)
{
    showAt(box);
    keeper().keep(box);
}

} // namespace CommaTip
