#pragma once

#include <QWidget>

class CheckBox;
class ComboBox;
class FlexGrid;
class Label;

// The price-per-square worksheet, loaded hidden for the whole run. It prices
// nothing yet: its pitch, layers, tear-off and sheathing controls only hold
// what the estimate window sets.
class frmNewPricePerSq : public QWidget {
    Q_OBJECT
public:
    explicit frmNewPricePerSq(QWidget *parent = nullptr);

    ComboBox *cboPitch;
    ComboBox *cboLayers;
    CheckBox *ckTearoff;
    CheckBox *ckSheathing;
    Label *Label6;
    FlexGrid *GridTotalPrice;

    // Copies the worksheet's total-price grid into the estimate window's.
    void ClipGrid();
};
