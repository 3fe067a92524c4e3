#pragma once

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Menus driven as a user drives them: a click on the menu's title in the
// bar, then a click on the item in the menu that opened.

// False when the menu or its item is not there or the menu did not open.
inline bool clickMenuItem(QMainWindow *window, const QString &menuName, const QString &itemName)
{
    auto *menu = window->findChild<QMenu *>(menuName);
    if (!menu)
        return false;
    auto *item = menu->findChild<QAction *>(itemName);
    if (!item)
        return false;
    QMenuBar *bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!menu->isVisible())
        return false;
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

// Chooses the named entry of the next pop-up menu that opens (a menu the
// program runs with exec()), by a click on the entry once the menu is up.
class PopupEntryClicker : public QObject {
public:
    explicit PopupEntryClicker(const QString &entry) : m_entry(entry) { QTimer::singleShot(0, this, [this] { poll(); }); }
    bool clicked() const { return m_clicked; }

private:
    void poll()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            // The menu opens in the event that the test sends next.
            if (++m_polls < 100000)
                QTimer::singleShot(0, this, [this] { poll(); });
            return;
        }
        QAction *item = menu->findChild<QAction *>(m_entry);
        if (!item) {
            menu->close();
            return;
        }
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        m_clicked = true;
    }
    QString m_entry;
    bool m_clicked = false;
    int m_polls = 0;
};
