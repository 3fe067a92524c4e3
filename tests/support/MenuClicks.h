#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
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
