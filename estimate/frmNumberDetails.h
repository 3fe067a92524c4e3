#pragma once

#include "estimate/DetailWindow.h"

class ClikpadButton;
class FlexGrid;
class Label;

// "Number Details": a copy of the estimate's number columns grid, every
// measurement entry and each kind's total, filled by the estimate window.
class frmNumberDetails : public DetailWindow {
    Q_OBJECT
public:
    frmNumberDetails();

    PictureBox *PicNumberColumns;
    FlexGrid *g2;
    Label *lblNumberColumns;
    ClikpadButton *cmdHideNumberColumns;

    void cmdHideNumberColumns_Click();
    // Grows the grid to its rows and columns, and the panel and the window
    // with it, so that no row or column needs a scroll bar.
    void fitGridToRows();

private:
    void Form_Load();
    void orderGridNumberColumns();
};
