#pragma once

#include <QDialog>
#include <QList>

class ClikpadButton;
class ComboBox;
class FlexGrid;
class Label;

// "Insert Symbols and Characters": the code page's characters 32 to 255 in a
// font the user picks; each insertion types one at the caret of the editor in
// use, in that font, and the window stays open for more.
class frmSymbols : public QDialog {
    Q_OBJECT
public:
    explicit frmSymbols(QWidget *parent = nullptr);

    // Indexed as the window numbers them: 0 "Font:" and 2 "Keystroke:".
    QList<Label *> Label1;
    ComboBox *cboFont;
    Label *lblKeyStroke;
    ClikpadButton *cmdInsert;
    ClikpadButton *cmdClose;
    FlexGrid *Grid1;
    Label *Label2;

    static constexpr int GridRows = 23;
    static constexpr int GridCols = 10;
    // The character code a cell stands for; above 255 for the empty cells.
    static int cellCode(int row, int col) { return 32 + 10 * row + col; }
    // " Alt+65 ", " Alt+0174 ": how the character is typed on the keypad.
    static QString KeyStroke(int code);

    void cboFont_Click();
    void Grid1_Click();
    void cmdInsert_Click();
    void cmdClose_Click();

private:
    void Form_Load();
    void FillGrid();
    void Grid1_KeyUp(int &KeyCode, int Shift);
};
