/*
 * Gives the costing windows their shared frame and key handling. Showing a window clears the
 * accepted-close flag and puts the event filter on its line edits, through which menu shortcuts
 * win over editing keys.
 */
#include "costing/CostingWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

CostingWindow::CostingWindow(QWidget *parent) : QMainWindow(parent)
{
    // Without CustomizeWindowHint Qt adds the minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

void CostingWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CostingWindow::showEvent(QShowEvent *event)
{
    mCloseAccepted = false;
    // Repeated at each showing to reach boxes added since; Qt does not install the same filter
    // twice.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->installEventFilter(this);
    QMainWindow::showEvent(event);
}

bool CostingWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends this event before running a shortcut; a box that accepted it would keep the key for
    // itself.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *item : menuBar()->findChildren<QAction *>())
            if (item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == pressed)
                return true; // left unclaimed, so the menu's shortcut runs
    }
    return QMainWindow::eventFilter(watched, event);
}
