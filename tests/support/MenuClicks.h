#pragma once

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Chooses a menu entry with the mouse, as the user does: a click on the menu
// bar's title opens the real menu, the pointer moves down to the entry and a
// click there chooses it. False when the menu or the entry did not show.
inline bool clickMenu(QMainWindow *window, QMenu *menu, QAction *entry)
{
    QMenuBar *bar = window->menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    if (title.isEmpty())
        return false;
    QTest::mouseMove(bar, title.center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
    if (!menu->isVisible())
        return false;
    const QRect item = menu->actionGeometry(entry);
    if (item.isEmpty() || !entry->isVisible() || !entry->isEnabled())
        return false;
    // The menu takes a release as a choice only once the pointer has moved.
    for (int dy = -2; dy <= 2; ++dy)
        QTest::mouseMove(menu, item.center() + QPoint(0, dy));
    QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
    return true;
}

// The same through the entries' names.
inline bool clickMenu(QMainWindow *window, const char *menuName, const char *entryName)
{
    auto *menu = window->findChild<QMenu *>(QLatin1String(menuName));
    auto *entry = window->findChild<QAction *>(QLatin1String(entryName));
    return menu && entry && clickMenu(window, menu, entry);
}

// The same for an item found in the named menu; false when the menu or its
// item is not there or the menu did not open.
inline bool clickMenuItem(QMainWindow *window, const QString &menuName, const QString &itemName)
{
    auto *menu = window->findChild<QMenu *>(menuName);
    auto *item = menu ? menu->findChild<QAction *>(itemName) : nullptr;
    return item && clickMenu(window, menu, item);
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
