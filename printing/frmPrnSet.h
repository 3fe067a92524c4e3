#pragma once

#include "platform/controls/controls.h"

#include <QDialog>

class ClikpadButton;
class Label;
class ListBox;

// "Set Printer": the installed printers; Set makes the picked one the
// program's current printer for the rest of the run.
class frmPrnSet : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit frmPrnSet(QWidget *parent = nullptr);

    Label *lblSelected;
    Label *lblPrintername;
    Label *lblAvailable;
    ListBox *List1;
    ClikpadButton *cmdOkay;
    ClikpadButton *cmdCancel;

    void cmdOkay_Click();
    void cmdCancel_Click();
    void Form_KeyPress(int &KeyAscii) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;

    bool loadFailed() const { return mLoadFailed; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void List1_Click();
    void List1_DblClick();

    bool mLoadFailed = false;
};
