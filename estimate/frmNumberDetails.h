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

private:
    void Form_Load();
    void orderGridNumberColumns();
};
