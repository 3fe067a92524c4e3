#pragma once

#include "calculators/CalculatorEngine.h"
#include "calculators/CalculatorReceiver.h"
#include "platform/controls/controls.h"

#include <QList>
#include <QWidget>
#include <memory>

class ClikpadButton;
class CTooltip;
class Label;
class ListBox;
class PictureBox;
class TextBox;

// The adding-machine tape panel that both calculator windows show, with its
// keyboard map; each window gives its own Transfer. The window object ends
// when the window closes, so every opening starts afresh.
class CalculatorWindow : public QWidget, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit CalculatorWindow(const QString &name);
    ~CalculatorWindow() override;

    bool mFromTegdesk = false;
    QString mGrid;
    qint16 mRow = 0;
    qint16 mCol = 0;
    // Set when the opener named its window and line: a window gone since
    // then is another job's, not a reason to write anywhere.
    bool mFollowsLine = false;
    QPointer<QObject> mOpener;
    QString mLine;
    quint64 mLineKey = 0;
    bool mPicTimesVisible = false;

    CalculatorEngine engine;

    PictureBox *PicAll;
    Label *lblTitle;
    Label *lblResult;
    Label *lblOperator;
    Label *lblMemory;
    Label *lblTarget;
    ListBox *lstTape;
    TextBox *txtResult;
    QList<ClikpadButton *> cmdNumber;
    ClikpadButton *cmdDecimal;
    ClikpadButton *cmdNegitive;
    QList<ClikpadButton *> cmdOperator;
    QList<ClikpadButton *> cmdMemory;
    ClikpadButton *cmdBackspace;
    ClikpadButton *cmdCancelEntry;
    ClikpadButton *cmdCancel;
    ClikpadButton *cmdClear;
    ClikpadButton *cmdClipboard;
    ClikpadButton *cmdTransfer;
    ClikpadButton *cmdExit;
    QWidget *focusHolder;
    std::unique_ptr<CTooltip> tooltip;

    virtual void cmdTransfer_Click() = 0;
    void cmdClipboard_Click();
    void cmdExit_Click();
    // Runs one keypad key by its typed character; false when none.
    bool keypadCharacter(int ascii);
    bool tapeShowing() const;

    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;

protected:
    static ClikpadButton *button(QWidget *parent, const QString &name, const QString &caption, const QString &tip,
                                 int left, int top, int width, int height);
    void createTooltip();
    // Runs a key, mirrors the engine and parks the focus.
    void key(void (CalculatorEngine::*step)());
    void refresh();
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildTapePanel();
    void buildKeypad();
    void connectTape();
};
