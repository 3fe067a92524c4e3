#pragma once

#include "calculators/CalculatorWindow.h"
#include "platform/runtime/Currency.h"

class CheckBox;
class ComboBox;

// The desk calculator: the tape panel, or the Quick Squares panel that adds
// roof planes into squares; Transfer writes the display into the cell the
// opener named.
class frmCalculator : public CalculatorWindow {
    Q_OBJECT
public:
    frmCalculator();

    // Opens the desk calculator on target, or gives an open one the new
    // target. closeFirst starts a fresh window (the menus that reset it).
    static frmCalculator *Open(const CalculatorTarget &target = {}, bool closeFirst = false);
    // Brings an open desk calculator forward as it is: its target, panel and
    // Transfer buttons stay. Opens one on fresh when none is open.
    static frmCalculator *ShowAsItIs(const CalculatorTarget &fresh = {});

    QString mCallingForm;

    // Quick Squares
    static constexpr int PitchCount = 16;
    Currency mSquareFeetTotal;
    QString mPitchNames[PitchCount];
    double mPitchFactors[PitchCount] = {};
    bool mPointTyped = false;
    bool mTipShowing = false;

    PictureBox *PicTimes;
    Label *Label3, *lblRoofArea, *LblTimes, *lblPitch, *Label16, *Labeltotal, *Label1, *lblAddedForPitch, *Label2,
        *lblSqs;
    TextBox *Txtimes1, *Txtimes2;
    ClikpadButton *cmdCalc, *cmdTransferTimes, *cmdClipboard2, *cmdExit2;
    CheckBox *ckAddPitch;
    ComboBox *cboPitch;
    ListBox *ListBoxdetail;

    void cmdTransfer_Click() override;
    void UpdateTotals();
    void startimes();
    void cmdCalc_Click();
    void cmdClipboard2_Click();
    void Form_KeyUp(int &KeyCode, int Shift) override;

private:
    void setTarget(const CalculatorTarget &target);
    void setTransferState();
    void bringForward();
    void Form_Load();
    void buildSquaresPanel();
    void FillPitch();
    void Txtimes_KeyPress(TextBox *box, int &KeyAscii);
    void entryMouseMove(TextBox *box);
    void backgroundMouseMove();
};
