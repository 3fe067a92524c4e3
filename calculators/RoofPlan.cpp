/*
 * Collects typed amounts in a list, keeps their sum and writes that sum into one cell of the
 * estimate grid. An amount enters through start(), which checks it, adds it to the total, lists it
 * and shows the new total; cmdRemove_Click() undoes that from the list's own text. The sum lives
 * in mNumber, which Form_Load() creates, so Open() is the way to get a working window. Transfer
 * first takes in what is still typed, then writes the cell, has the desk price again and closes.
 */
#include "calculators/RoofPlan.h"

#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "estimate/cNumber.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "ui/NumberLimit.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;

ClikpadButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip, int l, int t,
                      int w, int h)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setTipStyle(1);
    b->setTipTitle(QStringLiteral("Information"));
    b->setToolTipText(tip);
    place(b, l, t, w, h);
    return b;
}
} // namespace

// Builds and wires the controls only. The object that holds the total comes with Form_Load(),
// which Open() runs straight after.
RoofPlan::RoofPlan()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("RoofPlan"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("  Addition Calculator"));
    setFixedBorder(this, QSize(twipsToPixels(4380), twipsToPixels(3240)), true);
    setBackColor(this, Qt::white);
    setFont(QFont(QStringLiteral("Arial"), 8));
    // QFont's constructor takes whole points only, so 8.25 has to be set in a second step.
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    setKeyPreview(true);

    ListBoxdetail = new ListBox(this);
    ListBoxdetail->setObjectName(QStringLiteral("ListBoxdetail"));
    place(ListBoxdetail, 210, 180, 1185, 2340);
    TextboxAdd = new TextBox(this);
    TextboxAdd->setObjectName(QStringLiteral("TextboxAdd"));
    TextboxAdd->setToolTip(QStringLiteral("Enter your number &  press enter or +"));
    place(TextboxAdd, 2280, 150, 915, 285);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("&Calc"), QStringLiteral("Add to total"), 1680, 600, 1065, 405);
    cmdRemove = button(this, "cmdRemove", QStringLiteral("&Remove Item"), QStringLiteral("Remove selected or last number"),
                       2880, 600, 1125, 405);
    CmdCalc = new QPushButton(this);
    CmdCalc->setObjectName(QStringLiteral("CmdCalc"));
    CmdCalc->setFlat(true);
    // Without a focus policy a press on this button leaves the cursor in the entry box.
    CmdCalc->setFocusPolicy(Qt::NoFocus);
    place(CmdCalc, 2610, 1500, 345, 300);
    // The plus sign lies over the default button and stands for it.
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBackColor(0xFFFFFF);
    // Covers 2550 to 3315 across and 1410 to 1935 down, which takes in the whole of CmdCalc (2610
    // to 2955, 1500 to 1800), so mouse clicks land on the picture; it is wired to the same Calc().
    place(Picture1, 2550, 1410, 765, 525);
    txtTotal = new TextBox(this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setAlignment(Qt::AlignCenter);
    place(txtTotal, 210, 2670, 1185, 345);
    cmdTransfer = button(this, "cmdTransfer", QStringLiteral("&Transfer"), QStringLiteral("Copy total to extras"),
                         1590, 2640, 1215, 405);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("E&xit"), QStringLiteral("Close and exit"), 2910, 2640, 1245,
                       405);

    connect(cmdAdd, &ClikpadButton::Click, this, &RoofPlan::Calc);
    connect(CmdCalc, &QPushButton::clicked, this, &RoofPlan::Calc);
    connect(Picture1, &PictureBox::Click, this, &RoofPlan::Calc);
    connect(cmdRemove, &ClikpadButton::Click, this, &RoofPlan::cmdRemove_Click);
    connect(cmdTransfer, &ClikpadButton::Click, this, &RoofPlan::cmdTransfer_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &QWidget::close);
    connect(TextboxAdd, &TextBox::KeyPress, this, &RoofPlan::TextboxAdd_KeyPress);
    // A click in the entry box also enters what stands in it: with 12 typed, clicking there adds
    // 12 and empties the box. An empty box is left alone.
    connect(TextboxAdd, &TextBox::Click, this, &RoofPlan::start);
    // Transfer follows the total box: no total shown, nothing to transfer.
    connect(txtTotal, &TextBox::Change, this, [this] { cmdTransfer->setEnabled(!txtTotal->Text().isEmpty()); });
    centerOnScreen(this);
}

RoofPlan::~RoofPlan() = default;

// The load steps run only for a new window; an open one is just brought up, since Form_Load()
// would set its total back to zero.
RoofPlan *RoofPlan::Open()
{
    auto *plan = qobject_cast<RoofPlan *>(Forms::find(QStringLiteral("RoofPlan")));
    if (!plan) {
        plan = new RoofPlan();
        Forms::registerForm(plan);
        plan->Form_Load();
    }
    plan->show();
    plan->raise();
    plan->activateWindow();
    // Must follow show(), because focusEntry() does nothing while the box is not visible.
    plan->focusEntry();
    plan->Picture1->setPicture(QPixmap(QStringLiteral(":/bitmap/202")));
    return plan;
}

void RoofPlan::Form_Load()
{
    // No window behind it: no divisor and no pitch, nothing program-wide.
    mNumber = std::make_unique<cNumber>();
    mNumber->setExtras(Currency());
    mDecimalMark = false;
    // Set by hand because the total box has not changed yet, and its Change handler is what sets
    // the button afterwards. Transfer thus works at once on an amount typed but not yet added.
    cmdTransfer->setEnabled(true);
}

// Reads as zero before the load. setRunningTotal() makes no such allowance and needs mNumber to
// exist.
Currency RoofPlan::runningTotal() const
{
    return mNumber ? mNumber->Extras() : Currency();
}

void RoofPlan::setRunningTotal(Currency total)
{
    mNumber->setExtras(total);
}

void RoofPlan::focusEntry()
{
    if (TextboxAdd->isVisible())
        TextboxAdd->setFocus(Qt::OtherFocusReason);
}

// Setting KeyAscii to 0 drops the character. Digits, backspace, a first point and a leading minus
// get through; any other plain character beeps.
void RoofPlan::TextboxAdd_KeyPress(int &KeyAscii)
{
    // Ctrl with a letter types nothing: Ctrl+A selects and Ctrl+V pastes,
    // a key at a time through here; the others are the window's (Form_KeyUp).
    if (keys::isShortcut(KeyAscii)) {
        if (KeyAscii != 1 && KeyAscii != keys::PasteAscii)
            KeyAscii = 0;
        return;
    }
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (KeyAscii != '-' && KeyAscii != '.' && KeyAscii != 8 && !digit) {
        const bool comma = KeyAscii == ',';
        KeyAscii = 0;
        keys::Beep();
        if (comma)
            CommaTip::show(TextboxAdd);
        return;
    }
    // The minus is accepted only into an empty box, so with 5 typed it is dropped, without a beep,
    // as a second point is.
    if ((KeyAscii == '.' && mDecimalMark) || (KeyAscii == '-' && !TextboxAdd->Text().isEmpty())) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == '.')
        mDecimalMark = true;
}

// The entry box is about to be emptied, so the next amount may have a point of its own.
void RoofPlan::Calc()
{
    mDecimalMark = false;
    focusEntry();
    start();
}

void RoofPlan::start()
{
    const QString text = TextboxAdd->Text();
    if (text.isEmpty())
        return;
    // Accepts 12, -12.5, 12. and .5, but not a lone minus or point, nor a pasted 1,200. Pasted
    // text does not pass the key filter one character at a time, so the whole is checked here.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    bool added = false;
    bool tooLarge = false;
    if (number.match(text).hasMatch()) {
        const double value = NumberLimit::valueOf(text);
        // Both the amount and the total it would lead to must fit. The test is made in double,
        // before CCur() and the addition work in Currency.
        tooLarge = !NumberLimit::holds(value) || !NumberLimit::holds(runningTotal().toDouble() + value);
        if (!tooLarge) {
            const Currency entry = CCur(text);
            setRunningTotal(runningTotal() + entry);
            // Lists the converted amount, not the typed text: cmdRemove_Click() reads the row back
            // to learn how much to take off, so the two must agree.
            ListBoxdetail->AddItem(entry.toString());
            txtTotal->setText(runningTotal().toString());
            added = true;
        }
    }
    // A lone "." is simply dropped; "-" or pasted text beep; an amount
    // money cannot hold is refused in words.
    if (tooLarge) {
        TextboxAdd->setText(QString());
        // When the amount alone would fit, it is the total that grew too large, and the message
        // says which. The box is already empty by now; the copy in text still names the amount.
        NumberLimit::tell(NumberLimit::entryNotAdded(text)
                          + (NumberLimit::holds(NumberLimit::valueOf(text)) ? NumberLimit::totalMessage()
                                                                             : NumberLimit::message()));
    } else if (!added && text != QLatin1String(".")) {
        keys::Beep();
    }
    TextboxAdd->setText(QString());
    focusEntry();
}

// Takes off the selected row, or the last one when none is selected. With 10, 20 and 5 listed and
// 20 selected, the total goes from 35 to 15; the selection is then cleared, so pressing again
// removes the 5 and leaves 10.
void RoofPlan::cmdRemove_Click()
{
    const int selected = ListBoxdetail->ListIndex();
    if (selected >= 0) {
        setRunningTotal(runningTotal() - Currency::fromText(ListBoxdetail->List(selected)));
        ListBoxdetail->RemoveItem(selected);
        txtTotal->setText(runningTotal().toString());
        ListBoxdetail->setListIndex(-1);
        focusEntry();
        return;
    }
    // Emptied first and filled again only when rows remain, so removing the last row this way
    // leaves a blank total, not a zero.
    txtTotal->setText(QString());
    const int last = ListBoxdetail->ListCount() - 1;
    if (last < 0)
        return;
    setRunningTotal(runningTotal() - Currency::fromText(ListBoxdetail->List(last)));
    ListBoxdetail->RemoveItem(last);
    focusEntry();
    if (ListBoxdetail->ListCount() > 0)
        txtTotal->setText(runningTotal().toString());
}

void RoofPlan::cmdTransfer_Click()
{
    // Takes in an amount still standing in the entry box, so it is part of what is transferred.
    Calc();
    if (IsFormLoaded(QStringLiteral("TEGDESK"))) {
        TEGDESK *desk = Forms::get<TEGDESK>();
        FlexGrid *g = desk->Grid;
        // The extras are added to the bid: a sum money cannot hold moves nothing.
        auto amount = [g](int row) { return std::fabs(Val(QString(g->TextMatrix(row, 2)).remove(u'$').remove(u','))); };
        // Tests the total plus row 9 times the larger of rows 10 and 14. amount() strips $ and
        // commas first because Val() stops at the first character it cannot read. With a total of
        // 500, $1,250.00 in row 9, and 3 and 2 in the others, that is 500 + 1250 * 3 = 4250. A
        // refusal returns before close(), so the list and total stay on screen.
        if (g && g->Rows() > 15
            && !NumberLimit::holds(runningTotal().toDouble() + amount(9) * qMax(amount(10), amount(14)))) {
            NumberLimit::tell(NumberLimit::totalMessage());
            return;
        }
        if (g && g->Rows() > 12 && g->Cols() > 2) {
            g->setTextMatrix(12, 2, runningTotal().toString());
            desk->TotalPrice();
            // The cell is read back after pricing and put into two decimals, 12.5 becoming 12.50;
            // the second TotalPrice() then works from the text that finally stands there.
            const QString cell = g->TextMatrix(12, 2);
            if (!cell.isEmpty())
                g->setTextMatrix(12, 2, Format(cell, QStringLiteral("Fixed")));
            if (desk->txtColTwo)
                desk->txtColTwo->setVisible(false);
            desk->TotalPrice();
        }
    }
    close();
}

void RoofPlan::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        close();
    } else if (KeyCode == vbKeyReturn) {
        // Using Enter up here also keeps its character, 13, from the entry box, whose filter would
        // beep at it.
        KeyCode = 0; // the default button takes Enter
        Calc();
    }
}

// Ctrl+C adds the typed amount here; it does not copy. TextboxAdd_KeyPress() drops the characters
// of these shortcuts, so they leave nothing in the box.
void RoofPlan::Form_KeyUp(int &KeyCode, int Shift)
{
    if (Shift != keys::CtrlMask)
        return;
    switch (KeyCode) {
    case 'C': Calc(); break;
    case 'R': cmdRemove_Click(); break;
    case 'T': cmdTransfer_Click(); return;
    case 'X': close(); return;
    default: return;
    }
    KeyCode = 0;
}

// Open() looks the window up by its object name. With the name cleared, opening again before the
// deferred delete builds a fresh window; a refused close keeps the name and stays findable.
void RoofPlan::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Qt deletes the window a moment later; to the program it is gone now.
    if (event->isAccepted())
        setObjectName(QString());
}
