#include "costing/CostingWindow.h"

#include <QKeyEvent>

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
    QMainWindow::showEvent(event);
}
