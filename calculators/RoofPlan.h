#pragma once

#include "platform/controls/controls.h"
#include "platform/runtime/Currency.h"

#include <QWidget>
#include <memory>

class ClikpadButton;
class ListBox;
class PictureBox;
class QPushButton;
class TextBox;
class cNumber;

// "  Addition Calculator": amounts typed one after another, listed with
// their running total, whose Transfer puts the total into the estimate's
// Extras line. It floats above the other windows while it is open.
class RoofPlan : public QWidget, public KeyPreviewForm {
    Q_OBJECT
public:
    RoofPlan();
    ~RoofPlan() override;

    // Shows the calculator, loading it when it is not open; an open one,
    // hidden or not, comes up with its list and total as they were.
    static RoofPlan *Open();

    ListBox *ListBoxdetail;
    TextBox *TextboxAdd;
    ClikpadButton *cmdAdd;
    ClikpadButton *cmdRemove;
    PictureBox *Picture1;
    QPushButton *CmdCalc;
    TextBox *txtTotal;
    ClikpadButton *cmdTransfer;
    ClikpadButton *cmdCancel;

    // The running total, kept as the Extras of a measurement object of the
    // window's own that writes nothing program-wide.
    Currency runningTotal() const;
    bool decimalMark() const { return mDecimalMark; }

    void Calc();
    void start();
    void cmdRemove_Click();
    void cmdTransfer_Click();

    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<cNumber> mNumber;
    bool mDecimalMark = false;

    void Form_Load();
    void TextboxAdd_KeyPress(int &KeyAscii);
    void setRunningTotal(Currency total);
    void focusEntry();
};
