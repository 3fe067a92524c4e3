#include "costing/CostingWindow.h"

#include <QKeyEvent>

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
    QMainWindow::showEvent(event);
}
