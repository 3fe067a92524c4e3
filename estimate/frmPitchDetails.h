#pragma once

#include "estimate/DetailWindow.h"

class ClikpadButton;
class FlexGrid;
class Label;

// "Pitch and waste Details": a copy of the estimate's recap grid with the
// pitch in use, filled by the estimate window.
class frmPitchDetails : public DetailWindow {
    Q_OBJECT
public:
    frmPitchDetails();

    PictureBox *PicDisplayJCRecap;
    FlexGrid *GridRecap;
    Label *Label23;
    Label *lblPitch;
    ClikpadButton *cmdHidePicRecap;

    void cmdHidePicRecap_Click();
    // Each column as wide as its widest figure needs, never narrower than
    // its design width; the window follows the grid.
    void fitColumns();

private:
    void Form_Load();
    void orderGridRecap();
    void placeGrid(int gridWidth);
};
