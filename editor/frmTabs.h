#pragma once

#include <QDialog>

class ClikpadButton;
class Frame;
class ListBox;
class RichTextBox;
class TextBox;

// "Tabs": the tab stops of the selected paragraphs of the editor named by
// gEditorFormName, listed as text in the ruler's unit and handed back in
// the list's order.
class frmTabs : public QDialog {
    Q_OBJECT
public:
    explicit frmTabs(QWidget *parent = nullptr);

    Frame *Frame1;
    TextBox *Text1;
    ListBox *List1;
    ClikpadButton *cmdSet;
    ClikpadButton *cmdClear;
    ClikpadButton *cmdOk;
    ClikpadButton *cmdCancel;
    ClikpadButton *cmdClearAll;

    void cmdSet_Click();
    void cmdClear_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdClearAll_Click();

    // The list entry of a position typed or read in the unit of gMetricUnits.
    static QString TabEntry(const QString &number);
    // A tab stop in twips as the list shows its number.
    static QString PositionText(int twips);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    RichTextBox *m_box = nullptr;
    void Form_Load();
    void Text1_KeyPress(int &KeyAscii);
    // The window's keys on release: Ctrl+O, C, A, L and S.
    void shortcutKeyUp(int KeyCode, int Shift);
};
