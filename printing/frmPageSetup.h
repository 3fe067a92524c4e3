#pragma once

#include "platform/controls/controls.h"

#include <QDialog>
#include <QList>

class ClikpadButton;
class ComboBox;
class EditorFrame;
class Frame;
class Label;
class OptionButton;
class TextBox;

// "Page Setup": paper, orientation, margins, header and footer of the
// editors' printouts; OK stores them, Print stores them and prints the
// editor's document (or its selection) at once.
class frmPageSetup : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    // editor: the window whose box, scratch box and ruler the dialog acts on.
    explicit frmPageSetup(EditorFrame *editor, QWidget *parent = nullptr);

    Frame *fraPaper;
    Label *lblSize;
    ComboBox *cboPaperSize;
    Frame *fraOrientation;
    QList<OptionButton *> optOrientation;
    Frame *fraMargins;
    Label *lblLeft, *lblRight, *lblTop, *lblBottom;
    TextBox *txtLeft;
    TextBox *txtRight;
    TextBox *txtTop;
    TextBox *txtBottom;
    Frame *fraHeaderFooter;
    Label *lblHeader, *lblFooter;
    TextBox *txtHeader;
    TextBox *txtFooter;
    Frame *fraPrinter;
    ClikpadButton *cmdPrintSet;
    Label *lblCurrent;
    Label *lblPrintername;
    ClikpadButton *cmdOkay;
    ClikpadButton *cmdPrint;
    ClikpadButton *cmdCancel;
    ClikpadButton *cmdHelp;

    void cmdOkay_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdPrintSet_Click();
    void Form_KeyPress(int &KeyAscii) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;

    bool loadFailed() const { return mLoadFailed; }
    // A margin in twips as its box shows it: Str of inches or millimetres.
    static QString MarginText(qint32 twips, bool millimetres);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void build();
    void Form_Load();
    void Form_Activate();
    void cboPaperSize_KeyPress(int &KeyAscii);
    void MarginKeyPress(TextBox *box, int &KeyAscii);
    void MarginLostFocus(TextBox *box);
    void HeaderFooterChange(TextBox *box);
    // False, with the box that says so, when the margins leave too little
    // text; nothing is applied then.
    bool ApplyPageSettings();
    // gPrintableWidth, the ruler markers and the wrap width of the editor.
    void ApplyToEditor();
    void GetHelp(qint32 topic);

    EditorFrame *mEditor;
    bool mLoadFailed = false;
};
