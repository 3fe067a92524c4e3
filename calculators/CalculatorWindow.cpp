/*
 * Lays out the tape calculator and feeds both mouse clicks and keystrokes into one engine object,
 * which holds the figures. Clicks and typed characters meet in key(), which runs an engine step,
 * copies the engine's state to the labels through refresh() and parks the focus on a tiny holder
 * widget. The tape list is filled another way, by callbacks that the engine calls and
 * connectTape() sets. Keystrokes arrive through the holder or through the window's own
 * keyPressEvent, and both pass them to the same Form_ handlers.
 */
#include "calculators/CalculatorWindow.h"

#include "app/globals.h"
#include "estimate/CommaTip.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/keys.h"
#include "platform/richtext/clipboard.h"
#include "ui/CTooltip.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {
constexpr int vbKeyEscape = 27;
constexpr int PanelWidth = 5505;
constexpr int PanelHeight = 4545;

// Takes the keys while no button may keep the focus; draws nothing.
class FocusHolder : public QWidget {
public:
    FocusHolder(QWidget *parent, KeyPreviewForm *form) : QWidget(parent), m_form(form)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Form_KeyDown takes the code by reference and zeroes it when it has used the key, so the
    // second test then drops the character: Escape closes the window and no 27 reaches
    // Form_KeyPress. The base class is not called, which leaves the event accepted; otherwise it
    // would climb to the window, whose keyPressEvent would run the same handlers a second time.
    void keyPressEvent(QKeyEvent *event) override
    {
        int code = keys::keyCode(event);
        if (code)
            m_form->Form_KeyDown(code, keys::shiftMask(event->modifiers()));
        int ascii = keys::keyAscii(event);
        if (code && ascii)
            m_form->Form_KeyPress(ascii);
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        int code = keys::keyCode(event);
        if (code)
            m_form->Form_KeyUp(code, keys::shiftMask(event->modifiers()));
    }
    void focusOutEvent(QFocusEvent *) override {}
    void paintEvent(QPaintEvent *) override {}

private:
    KeyPreviewForm *m_form;
};

// Positions and sizes are in twips, as everywhere in this layout; the load converts the panel's
// own size to pixels.
Label *label(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h)
{
    auto *lbl = new Label(parent, caption);
    lbl->setObjectName(name);
    place(lbl, l, t, w, h);
    return lbl;
}
} // namespace

// The order of the build steps matters: the buttons are children of PicAll, the tape callbacks
// write into lstTape, and refresh() touches the labels, the total box and the list, so it comes
// last. Because closing deletes the object, it must be created with new, and a pointer to it must
// not be used once it has closed.
CalculatorWindow::CalculatorWindow(const QString &name)
    : QWidget(nullptr, Qt::Window)
{
    setFixedBorder(this, size(), true);   // the load sizes it to its panel
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Multi-function Calculator"));
    setKeyPreview(true);
    setBackColor(this, QColor(0xD4, 0xD0, 0xC8));
    buildTapePanel();
    buildKeypad();
    connectTape();
    refresh();
}

// Defined here, where CTooltip is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CalculatorWindow::~CalculatorWindow() = default;

ClikpadButton *CalculatorWindow::button(QWidget *parent, const QString &name, const QString &caption,
                                        const QString &tip, int left, int top, int width, int height)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setTipStyle(1);
    b->setTipTitle(QStringLiteral("Information"));
    b->setToolTipText(tip);
    place(b, left, top, width, height);
    return b;
}

// Every control here hangs on PicAll, so hiding that one panel takes the whole tape calculator
// away, and tapeShowing() needs to ask only about it.
void CalculatorWindow::buildTapePanel()
{
    PicAll = new PictureBox(this);
    PicAll->setObjectName(QStringLiteral("PicAll"));
    PicAll->setBackColor(0xFFFFFF);
    place(PicAll, 0, 0, PanelWidth, PanelHeight);
    lblTitle = label(PicAll, QStringLiteral("lblTitle"), QStringLiteral("Multi-Function"), 120, 60, 5265, 480);
    QFont title(QStringLiteral("Times New Roman"), 18);
    title.setBold(true);
    title.setItalic(true);
    lblTitle->setFont(title);
    lblTitle->setAlignment(Qt::AlignCenter);
    setForeColor(lblTitle, Qt::blue);
    const QFont display(QStringLiteral("Arial"), 14);
    lblMemory = label(PicAll, QStringLiteral("lblMemory"), QStringLiteral("M"), 120, 600, 330, 420);
    lblOperator = label(PicAll, QStringLiteral("lblOperator"), QString(), 480, 600, 420, 420);
    lblResult = label(PicAll, QStringLiteral("lblResult"), QString(), 960, 600, 2430, 420);
    for (Label *l : {lblMemory, lblOperator, lblResult}) {
        l->setFont(display);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    lblOperator->setAlignment(Qt::AlignCenter);
    lblResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    focusHolder = new FocusHolder(PicAll, this);
    focusHolder->setObjectName(QStringLiteral("focusHolder"));
    // 15 twips is one pixel at 96 dpi. The list made next starts at the same corner and lies on
    // top of it, so the holder is not seen, yet it counts as visible, which key() requires before
    // giving it the focus.
    place(focusHolder, 3480, 600, 15, 15);
    lstTape = new ListBox(PicAll);
    lstTape->setObjectName(QStringLiteral("lstTape"));
    lstTape->setFont(QFont(QStringLiteral("Arial"), 9));
    place(lstTape, 3480, 600, 1905, 2760);
    txtResult = new TextBox(PicAll);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    txtResult->setAlignment(Qt::AlignCenter);
    place(txtResult, 3480, 3420, 1905, 360);
}

void CalculatorWindow::buildKeypad()
{
    const QString digitTip = QStringLiteral("Press keyboard numbers or click these numbers");
    const int col[] = {720, 1290, 1860};
    const int row[] = {1560, 2010, 2460, 2910};
    // Lays the digits out with 7 8 9 on top. For 5, (5 - 1) % 3 = 1 gives the middle column and 2
    // - 4 / 3 = 1 the second row; 0 stands alone at the bottom left. Digits are appended in order,
    // so the index in cmdNumber is the digit itself.
    for (int d = 0; d <= 9; ++d) {
        const int l = d == 0 ? col[0] : col[(d - 1) % 3];
        const int t = d == 0 ? row[3] : row[2 - (d - 1) / 3];
        cmdNumber.append(button(PicAll, QStringLiteral("cmdNumber(%1)").arg(d), QString::number(d), digitTip, l, t, 540, 420));
        connect(cmdNumber[d], &ClikpadButton::Click, this, [this, d] {
            // Digit() takes an argument and so does not fit key()'s member pointer; it runs first,
            // and key(nullptr) then only refreshes and moves the focus.
            engine.Digit(d);
            key(nullptr);
        });
    }
    cmdNegitive = button(PicAll, QStringLiteral("cmdNegitive"), QStringLiteral("+/-"), QStringLiteral("Change the sign"),
                         col[1], row[3], 540, 420);
    cmdDecimal = button(PicAll, QStringLiteral("cmdDecimal"), QStringLiteral("."), QStringLiteral("Decimal point"),
                        col[2], row[3], 540, 420);
    connect(cmdNegitive, &ClikpadButton::Click, this, [this] { key(&CalculatorEngine::Sign); });
    connect(cmdDecimal, &ClikpadButton::Click, this, [this] { key(&CalculatorEngine::Point); });
    struct Op { const char *caption, *tip; int top; };
    // The position in this table is the operator number handed to the engine: 0 divide, 1 add, 2
    // multiply, 3 subtract, 4 total. keypadCharacter() uses the same numbers, so the entries
    // cannot be reordered here alone. The total key is 1770 high to span all four rows: 1560 +
    // 1770 = 3330, the same bottom edge as 2910 + 420.
    const Op ops[] = {{"l", "Division key", row[0]}, {"+", "Addition", row[3]}, {"X", "Multiply", row[1]},
                      {"-", "Subtraction", row[2]}, {"=", "Total recent calculation", row[0]}};
    for (int k = 0; k < 5; ++k) {
        const bool total = k == 4;
        cmdOperator.append(button(PicAll, QStringLiteral("cmdOperator(%1)").arg(k), QLatin1String(ops[k].caption),
                                  QLatin1String(ops[k].tip), total ? 2970 : 2430, ops[k].top, total ? 420 : 480,
                                  total ? 1770 : 420));
        connect(cmdOperator[k], &ClikpadButton::Click, this, [this, k] {
            engine.Operator(k);
            key(nullptr);
        });
    }
    const Op mems[] = {{"M+", "Add to memory", row[3]}, {"M-", "Minus from memory", row[2]},
                       {"MR", "Recall memory", row[1]}, {"MC", "Clear memory", row[0]}};
    // Runs parallel to mems: entry m here is the step for caption m there, so both change
    // together.
    void (CalculatorEngine::*memSteps[])() = {&CalculatorEngine::MemoryAdd, &CalculatorEngine::MemorySubtract,
                                               &CalculatorEngine::MemoryRecall, &CalculatorEngine::MemoryClear};
    for (int m = 0; m < 4; ++m) {
        cmdMemory.append(button(PicAll, QStringLiteral("cmdMemory(%1)").arg(m), QLatin1String(mems[m].caption),
                                QLatin1String(mems[m].tip), 120, mems[m].top, 540, 420));
        const auto step = memSteps[m];
        connect(cmdMemory[m], &ClikpadButton::Click, this, [this, step] { key(step); });
    }
    cmdBackspace = button(PicAll, QStringLiteral("cmdBackspace"), QStringLiteral("Backspace"),
                          QStringLiteral("Clear last number"), 120, 1080, 960, 375);
    cmdCancelEntry = button(PicAll, QStringLiteral("cmdCancelEntry"), QStringLiteral("C&E"),
                            QStringLiteral("Clear the displayed number"), 1140, 1080, 660, 375);
    cmdCancel = button(PicAll, QStringLiteral("cmdCancel"), QStringLiteral("&C"),
                       QStringLiteral("Clear most recent calculation"), 1860, 1080, 660, 375);
    cmdClear = button(PicAll, QStringLiteral("cmdClear"), QStringLiteral("Clear List"),
                      QStringLiteral("Clear list entries"), 2580, 1080, 810, 375);
    connect(cmdBackspace, &ClikpadButton::Click, this, [this] { key(&CalculatorEngine::Backspace); });
    connect(cmdCancelEntry, &ClikpadButton::Click, this, [this] { key(&CalculatorEngine::CE); });
    connect(cmdCancel, &ClikpadButton::Click, this, [this] { key(&CalculatorEngine::C); });
    connect(cmdClear, &ClikpadButton::Click, this, [this] { key(&CalculatorEngine::ClearList); });
    cmdTransfer = button(PicAll, QStringLiteral("cmdTransfer"), QStringLiteral("&Transfer"),
                         QStringLiteral("Transfer total "), 120, 3960, 1500, 435);
    cmdClipboard = button(PicAll, QStringLiteral("cmdClipboard"), QStringLiteral("Copy to Clip&board"),
                          QStringLiteral("Copy the total to your clipboard"), 1740, 3960, 2100, 435);
    cmdExit = button(PicAll, QStringLiteral("cmdExit"), QStringLiteral("E&xit"), QStringLiteral("Close and exit"),
                     3960, 3960, 1425, 435);
    // Names the cell Transfer fills, under the buttons, when an opener gives one.
    lblTarget = label(PicAll, QStringLiteral("lblTarget"), QString(), 120, 4455, 5265, 255);
    // The label ends at 4455 + 255 = 4710, below the panel's height of 4545, so showing it also
    // takes a taller panel.
    lblTarget->hide();
    connect(cmdTransfer, &ClikpadButton::Click, this, [this] { cmdTransfer_Click(); });
    connect(cmdClipboard, &ClikpadButton::Click, this, &CalculatorWindow::cmdClipboard_Click);
    connect(cmdExit, &ClikpadButton::Click, this, &CalculatorWindow::cmdExit_Click);
}

// The callbacks hold this window's pointer. The engine is a member of the window and ends with it,
// so it cannot call them on a window that is gone.
void CalculatorWindow::connectTape()
{
    // Lines stand right-aligned, as on an adding machine's tape, so that the
    // figures line up whatever the operator before them.
    engine.onTapeAppend = [this](const QString &line) {
        lstTape->AddItem(line);
        lstTape->item(lstTape->count() - 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    engine.onTapeRemoveFirst = [this] { lstTape->RemoveItem(0); };
    engine.onTapeClear = [this] { lstTape->Clear(); };
}

void CalculatorWindow::createTooltip()
{
    tooltip = std::make_unique<CTooltip>();
    tooltip->setStyle(1);
    tooltip->setIcon(1);
}

// Copies one way only, from engine to controls, so it can run after any step. The total box is
// written only when its text differs, which leaves an unchanged box alone. Selecting the last tape
// row scrolls the newest line into view; an empty tape has no row to select.
void CalculatorWindow::refresh()
{
    lblResult->setCaption(engine.display);
    lblOperator->setCaption(engine.operatorShown);
    lblMemory->setVisible(engine.memoryMark());
    if (txtResult->Text() != engine.result)
        txtResult->setText(engine.result);
    if (lstTape->ListCount() > 0)
        lstTape->setCurrentRow(lstTape->ListCount() - 1);
}

// A null step means the caller has already run the engine. The holder is not visible while the
// tape panel is hidden, so the focus then stays where it is.
void CalculatorWindow::key(void (CalculatorEngine::*step)())
{
    if (step)
        (engine.*step)();
    refresh();
    if (focusHolder->isVisible())
        focusHolder->setFocus(Qt::OtherFocusReason);
}

// isHidden() reports only an explicit hide, so this is already true for the tape panel before the
// window itself is shown, when isVisible() would still say false.
bool CalculatorWindow::tapeShowing() const
{
    return !PicAll->isHidden();
}

bool CalculatorWindow::keypadCharacter(int ascii)
{
    if (ascii >= '0' && ascii <= '9') {
        engine.Digit(ascii - '0');
        key(nullptr);
        return true;
    }
    // A character sets either op or step. It starts at -1 because 0 is a real operator, division.
    // For '*', op becomes 2, the engine runs Operator(2), and key() gets a null step and just
    // refreshes.
    int op = -1;
    void (CalculatorEngine::*step)() = nullptr;
    switch (ascii) {
    case '.': step = &CalculatorEngine::Point; break;
    case 8: step = &CalculatorEngine::Backspace; break;
    case 13: case '=': op = 4; break;
    case 'C': case 'c': step = &CalculatorEngine::C; break;
    case 'E': case 'e': step = &CalculatorEngine::CE; break;
    case 'L': case 'l': step = &CalculatorEngine::ClearList; break;
    case '%': step = &CalculatorEngine::Percent; break;
    case '*': op = 2; break;
    case '+': op = 1; break;
    case '-': op = 3; break;
    case '/': op = 0; break;
    default: return false;
    }
    if (op >= 0)
        engine.Operator(op);
    key(step);
    return true;
}

void CalculatorWindow::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        close();
    }
}

void CalculatorWindow::Form_KeyPress(int &KeyAscii)
{
    // With the tape panel hidden the character is left as it is, for the controls of the panel
    // that shows.
    if (!tapeShowing())
        return;
    const int ascii = KeyAscii;
    KeyAscii = 0; // the tape panel takes every character
    if (ascii == ',') {
        // Dropped as every number box drops it, and told at the display:
        // the digits after it would otherwise make a larger figure unseen.
        keys::Beep();
        CommaTip::showAboveKeys(lblResult);
        return;
    }
    // The result is not needed: a character that means nothing to the keypad has been swallowed
    // above and changes nothing.
    keypadCharacter(ascii);
}

// The mask must be exactly Ctrl, so Ctrl+Shift+C does nothing. Ctrl+C clears the entry, as Ctrl+E
// does; copying the total is Ctrl+B. Codes handled with break are zeroed at the end to mark them
// used.
void CalculatorWindow::Form_KeyUp(int &KeyCode, int Shift)
{
    if (Shift != keys::CtrlMask || !tapeShowing())
        return;
    switch (KeyCode) {
    case 'C': case 'E': key(&CalculatorEngine::CE); break;
    case 'T': cmdTransfer_Click(); return;
    case 'X': close(); return;
    case 'B': cmdClipboard_Click(); break;
    default: return;
    }
    KeyCode = 0;
}

// Copies the text of the total box, not the display that Transfer sends on.
void CalculatorWindow::cmdClipboard_Click()
{
    Clipboard::Clear();
    Clipboard::SetText(txtResult->Text());
}

void CalculatorWindow::cmdExit_Click()
{
    close();
}

void CalculatorWindow::closeEvent(QCloseEvent *event)
{
    // Quick Squares is asked for one opening at a time; left set, the flag would make the next
    // load show that panel again.
    gCalculatorQuickSquares = false;
    QWidget::closeEvent(event);
    // Qt deletes the window a moment later; to the program it is gone now.
    if (event->isAccepted())
        setObjectName(QString());
}

void CalculatorWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself: no control had the focus.
    int code = keys::keyCode(event);
    if (code)
        Form_KeyDown(code, keys::shiftMask(event->modifiers()));
    int ascii = keys::keyAscii(event);
    if (code && ascii)
        Form_KeyPress(ascii);
}
