#include "platform/controls/BoxTip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace BoxTip {

namespace {

void showAt(QWidget *box, const QString &text)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
}

class Keeper : public QObject {
public:
    void keep(QWidget *box, const QString &text)
    {
        m_box = box;
        m_text = text;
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
                    showAt(m_box, m_text);
            });
        return false;
    }

private:
    static constexpr qint64 kMomentMs = 1000;
    QPointer<QWidget> m_box;
    QString m_text;
    QElapsedTimer m_since;
};

Keeper &keeper()
{
    static auto *k = new Keeper; // lives as long as the application's filters
    return *k;
}

} // namespace

void show(QWidget *box, const QString &text)
{
    showAt(box, text);
    keeper().keep(box, text);
}

} // namespace BoxTip
