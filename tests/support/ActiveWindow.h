#pragma once

#include <QWidget>
#include <QtTest>

// Shows a window and makes it the active one, as the user works in it; false
// when the window system never made it active.
inline bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, 60000);
}
