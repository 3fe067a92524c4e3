#pragma once

#include "platform/controls/UnloadQuery.h"

#include <QMainWindow>

// What the two costing windows do alike as windows: a fixed frame with a
// close button only, Esc runs the window's own Esc command, and each showing
// asks the closing questions afresh.
class CostingWindow : public QMainWindow, public Forms::UnloadQuery {
public:
    explicit CostingWindow(QWidget *parent = nullptr);

protected:
    bool mCloseAccepted = false; // a close has had its questions
    virtual void escapePressed() = 0;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A key of the window's menus goes to the menu, also from a box that
    // would take it as its own editing key (Ctrl+X, Ctrl+C).
    bool eventFilter(QObject *watched, QEvent *event) override;
};
