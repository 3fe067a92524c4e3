#pragma once

#include "platform/controls/controls.h"

#include <QDialog>

class CheckBox;
class ClikpadButton;
class Frame;
class Label;
class TextBox;

// "Create Table": rows, columns, column widths in inches and centring for
// the editors' Insert Table. It answers through the table globals only.
class frmTables : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit frmTables(QWidget *parent = nullptr);

    Frame *Frame1;
    Label *Label1;
    Label *Label2;
    Label *Label3;
    Label *Label4;
    TextBox *txtRows;
    TextBox *txtCol;
    TextBox *txtWidth;
    ClikpadButton *cmdSetWidth;
    CheckBox *chkCenter;
    ClikpadButton *cmdOkay;
    ClikpadButton *cmdCancel;

    void cmdOkay_Click();
    void cmdCancel_Click();
    void cmdSetWidth_Click();
    void Form_KeyPress(int &KeyAscii) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;

private:
    // Ctrl+O or Ctrl+C acted on when pressed in a box; its release does not act again.
    bool m_keyTaken = false;
    void Form_Load();
    void box_KeyPress(TextBox *box, int &KeyAscii);
    // The leave checks; false when the box was refused and reset.
    bool checkCount(TextBox *box);
    bool checkWidth();
    // The value of txtCol as a whole count, kept within the 22 widths.
    int columnCount() const;
    void unload();
};
