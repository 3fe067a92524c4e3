/*
 * Adds up roof planes entered as length times width and shows the sum in squares of 100 square
 * feet, with a pitch allowance if asked. buildSquaresPanel makes and wires the controls; FillPitch
 * must fill the pitch list and its factors before a pitch can be counted. Keys pass through
 * Txtimes_KeyPress, Enter leads to cmdCalc_Click, and that either moves to the second box or has
 * startimes add the area to mSquareFeetTotal. That total stays free of pitch, so UpdateTotals can
 * work the figures out afresh when the check box or the list changes.
 */
#include "calculators/frmCalculator.h"

#include "app/globals.h"
#include "estimate/CommaTip.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/keys.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/NumberLimit.h"

#include <QEvent>
#include <cmath>

namespace {
// With boxed the label also gets a frame and centred text, as the result fields do; an unboxed
// label that needs centring has it set by the caller.
Label *boxedLabel(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h,
                  bool boxed = false)
{
    auto *lbl = new Label(parent, caption);
    lbl->setObjectName(name);
    place(lbl, l, t, w, h);
    if (boxed) {
        lbl->setFrameShape(QFrame::Box);
        lbl->setAlignment(Qt::AlignCenter);
    }
    return lbl;
}

// Watches the mouse over the places that show or take away the entry tip.
class HoverWatch : public QObject {
public:
    HoverWatch(QObject *parent, std::function<void(QObject *)> moved) : QObject(parent), m_moved(std::move(moved)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Enter is taken along with MouseMove, so arriving over a widget counts even before the
        // mouse moves within it.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            m_moved(watched);
        // False lets the event go on to the widget, so watching takes nothing from its own mouse
        // handling.
        return false;
    }

private:
    std::function<void(QObject *)> m_moved;
};
} // namespace

// PicAll and lstTape must exist before this runs, since the hover watch is installed on them too.
// The panel is left hidden.
void frmCalculator::buildSquaresPanel()
{
    PicTimes = new PictureBox(this);
    PicTimes->setObjectName(QStringLiteral("PicTimes"));
    PicTimes->setBackColor(0xFFFFFF);
    place(PicTimes, 0, 0, 5505, 4725);
    PicTimes->hide();
    Label3 = boxedLabel(PicTimes, QStringLiteral("Label3"), QStringLiteral("Quick Squares"), 120, 60, 5265, 540);
    QFont title(QStringLiteral("Times New Roman"), 20);
    // QFont's constructor takes whole points, so the quarter point is set separately.
    title.setPointSizeF(20.25);
    title.setBold(true);
    title.setItalic(true);
    Label3->setFont(title);
    Label3->setAlignment(Qt::AlignCenter);
    setForeColor(Label3, Qt::blue);
    lblRoofArea = boxedLabel(PicTimes, QStringLiteral("lblRoofArea"), QStringLiteral("Roof Area"), 120, 720, 2400, 255);
    Txtimes1 = new TextBox(PicTimes);
    Txtimes1->setObjectName(QStringLiteral("Txtimes1"));
    place(Txtimes1, 120, 1020, 1020, 330);
    LblTimes = boxedLabel(PicTimes, QStringLiteral("LblTimes"), QStringLiteral("X"), 1200, 1020, 240, 330);
    LblTimes->setAlignment(Qt::AlignCenter);
    Txtimes2 = new TextBox(PicTimes);
    Txtimes2->setObjectName(QStringLiteral("Txtimes2"));
    place(Txtimes2, 1500, 1020, 1020, 330);
    cmdCalc = button(PicTimes, QStringLiteral("cmdCalc"), QStringLiteral("&Calc"), QStringLiteral("Total above numbers"),
                     120, 1470, 2400, 405);
    ckAddPitch = new CheckBox(PicTimes, QStringLiteral("A&dd Pitch"));
    ckAddPitch->setObjectName(QStringLiteral("ckAddPitch"));
    ckAddPitch->setToolTip(QStringLiteral(" Check to add for pitch "));
    place(ckAddPitch, 120, 2040, 2400, 300);
    lblPitch = boxedLabel(PicTimes, QStringLiteral("lblPitch"), QStringLiteral("Roof Pitch"), 120, 2400, 2400, 255);
    cboPitch = new ComboBox(PicTimes, false);
    cboPitch->setObjectName(QStringLiteral("cboPitch"));
    cboPitch->setToolTip(QStringLiteral("Select your roof pitch"));
    place(cboPitch, 120, 2700, 2400, 330);
    Label16 = boxedLabel(PicTimes, QStringLiteral("Label16"), QStringLiteral("Calculation Details"), 2700, 720, 2685, 255);
    ListBoxdetail = new ListBox(PicTimes);
    ListBoxdetail->setObjectName(QStringLiteral("ListBoxdetail"));
    place(ListBoxdetail, 2700, 1020, 2685, 1620);
    Labeltotal = boxedLabel(PicTimes, QStringLiteral("Labeltotal"), QString(), 2700, 2700, 2685, 330, true);
    Label1 = boxedLabel(PicTimes, QStringLiteral("Label1"), QStringLiteral("Added for pitch:"), 2700, 3090, 1500, 330);
    lblAddedForPitch = boxedLabel(PicTimes, QStringLiteral("lblAddedForPitch"), QString(), 4260, 3090, 1125, 330, true);
    Label2 = boxedLabel(PicTimes, QStringLiteral("Label2"), QStringLiteral("Total Squares:"), 2700, 3480, 1500, 330);
    lblSqs = boxedLabel(PicTimes, QStringLiteral("lblSqs"), QString(), 4260, 3480, 1125, 330, true);
    cmdTransferTimes = button(PicTimes, QStringLiteral("cmdTransferTimes"), QStringLiteral("&Transfer"),
                              QStringLiteral("Transfer total "), 120, 4140, 1500, 435);
    cmdClipboard2 = button(PicTimes, QStringLiteral("cmdClipboard2"), QStringLiteral("Copy to Clip&board"),
                           QStringLiteral("Copy the total to your clipboard"), 1740, 4140, 2100, 435);
    cmdExit2 = button(PicTimes, QStringLiteral("cmdExit2"), QStringLiteral("E&xit"), QStringLiteral("Close and exit"),
                      3960, 4140, 1425, 435);

    connect(cmdCalc, &ClikpadButton::Click, this, &frmCalculator::cmdCalc_Click);
    connect(cmdClipboard2, &ClikpadButton::Click, this, &frmCalculator::cmdClipboard2_Click);
    connect(cmdExit2, &ClikpadButton::Click, this, [this] {
        // The flag is cleared before the window closes; Ctrl+X in Form_KeyUp does the same, so
        // keep the two alike.
        gCalculatorQuickSquares = false;
        close();
    });
    // Both signals only redo the figures: the areas already added are kept, so switching pitch
    // needs no retyping.
    connect(ckAddPitch, &CheckBox::Click, this, &frmCalculator::UpdateTotals);
    connect(cboPitch, &ComboBox::Click, this, &frmCalculator::UpdateTotals);
    for (TextBox *box : {Txtimes1, Txtimes2}) {
        connect(box, &TextBox::KeyPress, this, [this, box](int &k) { Txtimes_KeyPress(box, k); });
        // The two boxes share one flag, so it is cleared whenever either gains the focus.
        connect(box, &TextBox::GotFocus, this, [this] { mPointTyped = false; });
    }
    // The watch is a child of the form and goes with it, which keeps the captured this valid.
    auto *watch = new HoverWatch(this, [this](QObject *over) {
        if (over == Txtimes1 || over == Txtimes2)
            entryMouseMove(static_cast<TextBox *>(over));
        else
            backgroundMouseMove();
    });
    for (QWidget *w : {static_cast<QWidget *>(Txtimes1), static_cast<QWidget *>(Txtimes2),
                       static_cast<QWidget *>(PicTimes), static_cast<QWidget *>(PicAll),
                       static_cast<QWidget *>(lstTape), static_cast<QWidget *>(Labeltotal)}) {
        // Without tracking, Qt sends mouse moves only while a button is held down.
        w->setMouseTracking(true);
        w->installEventFilter(watch);
    }
}

// The name and factor at an index belong to the list entry at the same index, and UpdateTotals
// reads the factor by ListIndex, so the three must keep one order. Clearing the list first lets
// this run again without doubling the entries.
void frmCalculator::FillPitch()
{
    try {
        const int rises[PitchCount] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 22, 24};
        cboPitch->Clear();
        for (int i = 0; i < PitchCount; ++i) {
            mPitchNames[i] = QStringLiteral("%1/12").arg(rises[i]);
            // Dividing by 12.0 keeps the fraction. A roof rising r for each unit of run is sqrt(1
            // + r * r) as long on the slope: for 6/12, r is 0.5 and the root 1.118, kept as 1.12;
            // for 12/12 it is 1.414, kept as 1.41.
            const double r = rises[i] / 12.0;
            mPitchFactors[i] = std::round(std::sqrt(1 + r * r) * 100) / 100;
            cboPitch->AddItem(mPitchNames[i]);
        }
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("FillPitch ") + QString::number(e.number()) + QLatin1Char(' ') + e.description());
    }
}

// Setting KeyAscii to 0 drops the key. The order of the tests matters: only a key that passed the
// character and limit tests can set mPointTyped or start a calculation.
void frmCalculator::Txtimes_KeyPress(TextBox *box, int &KeyAscii)
{
    // Ctrl with a letter types nothing: Ctrl+A selects and Ctrl+V pastes,
    // a key at a time through here; the others are the window's (Form_KeyUp).
    if (keys::isShortcut(KeyAscii)) {
        if (KeyAscii != 1 && KeyAscii != keys::PasteAscii)
            KeyAscii = 0;
        return;
    }
    // A minus is dropped once the box holds text, without the beep that other refused characters
    // get.
    if (KeyAscii == '-' && !box->Text().isEmpty()) {
        KeyAscii = 0;
        return;
    }
    // 8 is Backspace and 13 is Enter; both must pass here, or erasing would beep and Enter would
    // not reach the calculation below.
    const bool allowed = KeyAscii == 8 || KeyAscii == '-' || KeyAscii == '.' || KeyAscii == 13
                         || (KeyAscii >= '0' && KeyAscii <= '9');
    if (!allowed) {
        const bool comma = KeyAscii == ',';
        KeyAscii = 0;
        keys::Beep();
        if (comma)
            CommaTip::show(box);
        return;
    }
    // Tested before the point is noted, so a point refused here does not set mPointTyped.
    if (!NumberLimit::keyFits(KeyAscii, box))
        return;
    if (KeyAscii == '.') {
        if (mPointTyped) {
            KeyAscii = 0;
            return;
        }
        mPointTyped = true;
    }
    if (KeyAscii == 13) {
        KeyAscii = 0;
        cmdCalc_Click();
    }
}

// With only the first box filled the focus moves to the second, so typing 30, Enter, 20, Enter
// adds one area. With both empty startimes still runs, but adds nothing and just returns the focus
// to the first box.
void frmCalculator::cmdCalc_Click()
{
    try {
        if (!Txtimes2->Text().isEmpty() || Txtimes1->Text().isEmpty())
            startimes();
        else
            Txtimes2->setFocus(Qt::OtherFocusReason);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("CmdcalcClick ") + QString::number(e.number()) + QLatin1Char(' ') + e.description());
    }
}

// Adds one plane, then empties both boxes and goes back to the first for the next. 30 and 20 add
// 600 square feet and list "30 x 20.00 = 600.00": the length goes through CStr, the width and the
// area get two decimals.
void frmCalculator::startimes()
{
    if (!Txtimes1->Text().isEmpty() || !Txtimes2->Text().isEmpty()) {
        // The values are worked in double first, so the product and the new total can be tested
        // before either becomes Currency.
        const double length = NumberLimit::valueOf(Txtimes1->Text());
        const double width = NumberLimit::valueOf(Txtimes2->Text());
        // An area, or a total, that money cannot hold adds nothing.
        if (!NumberLimit::holds(length * width) || !NumberLimit::holds(mSquareFeetTotal.toDouble() + length * width)) {
            Txtimes1->setText(QString());
            Txtimes2->setText(QString());
            NumberLimit::tell(NumberLimit::totalMessage());
            // While the panel is hidden the focus stays where it is.
            if (Txtimes1->isVisible())
                Txtimes1->setFocus(Qt::OtherFocusReason);
            return;
        }
        try {
            // The conversion comes first: if it throws, the total is unchanged and no line is
            // listed.
            const Currency area = CCur(length * width);
            mSquareFeetTotal += area;
            ListBoxdetail->AddItem(CStr(length) + QStringLiteral(" x ") + Format(width, QStringLiteral("Fixed"))
                                   + QStringLiteral(" = ") + Format(area, QStringLiteral("Fixed")));
        } catch (const AppError &e) {
            MsgBox(QStringLiteral("startimes ") + QString::number(e.number()) + QLatin1Char(' ') + e.description());
        }
        Txtimes1->setText(QString());
        Txtimes2->setText(QString());
        UpdateTotals();
    }
    Txtimes1->setText(QString());
    Txtimes2->setText(QString());
    if (Txtimes1->isVisible())
        Txtimes1->setFocus(Qt::OtherFocusReason);
}

// Squares are square feet over 100. For 600 square feet at 6/12 the factor is 1.12: the pitch
// caption shows 0.12, the added part is (672 - 600) / 100 = 0.72 and the squares are 6.72.
// Unchecked, the squares are 6.00. Labeltotal stays at the plain 600 either way.
void frmCalculator::UpdateTotals()
{
    const double total = mSquareFeetTotal.toDouble();
    const QString fixed = QStringLiteral("Fixed");
    if (ckAddPitch->Value() == 1) {
        const int chosen = cboPitch->ListIndex();
        const double factor = mPitchFactors[chosen < 0 ? 0 : chosen];
        // Taking 1 from a factor such as 1.12 leaves a tiny binary remainder, so the amount is
        // rounded again to give 0.12.
        const QString amount = chosen < 0 ? QString() : CStr(std::round((mPitchFactors[chosen] - 1) * 100) / 100);
        lblPitch->setCaption(QStringLiteral("Add: ") + amount + QStringLiteral(" For Pitch"));
        lblAddedForPitch->setCaption(Format((factor * total - total) / 100, fixed));
        Labeltotal->setCaption(Format(mSquareFeetTotal, fixed));
        lblSqs->setCaption(Format(factor * total / 100, fixed));
    } else {
        lblPitch->setCaption(QStringLiteral("Roof Pitch"));
        lblAddedForPitch->setCaption(QStringLiteral("0"));
        Labeltotal->setCaption(mSquareFeetTotal.toString());
        lblSqs->setCaption(Format(total / 100, fixed));
    }
}

// Copies the squares as displayed, so pitch is in the figure while its box is checked; the total
// in square feet is not copied.
void frmCalculator::cmdClipboard2_Click()
{
    Clipboard::Clear();
    Clipboard::SetText(lblSqs->text());
}

// Both panels share this window's keys, so they go to the base class while the tape shows. On
// Quick Squares only Ctrl by itself counts: Ctrl+Shift+C passes by. A handled key is set to 0,
// except on the exit path, which returns once the window is closed.
void frmCalculator::Form_KeyUp(int &KeyCode, int Shift)
{
    if (tapeShowing()) {
        CalculatorWindow::Form_KeyUp(KeyCode, Shift);
        return;
    }
    if (Shift != keys::CtrlMask)
        return;
    switch (KeyCode) {
    case 'C': cmdCalc_Click(); break;
    case 'B': cmdClipboard2_Click(); break;
    case 'T': break; // Quick Squares has nothing to transfer
    case 'X':
        gCalculatorQuickSquares = false;
        close();
        return;
    default: return;
    }
    KeyCode = 0;
}

// Moves arrive continually over a box, so mTipShowing has the tip made once and kept until
// backgroundMouseMove takes it away.
void frmCalculator::entryMouseMove(TextBox *box)
{
    if (!gToolTipsOn || mTipShowing || !tooltip)
        return;
    tooltip->setTitle(QStringLiteral("Information"));
    tooltip->setTipText(QStringLiteral("Enter numbers and press enter or Click the Calc button"));
    tooltip->Create(box);
    mTipShowing = true;
}

// gToolTipsOn is not asked here, so a tip already up still goes away if tips were switched off
// meanwhile.
void frmCalculator::backgroundMouseMove()
{
    if (!mTipShowing || !tooltip)
        return;
    tooltip->Destroy();
    mTipShowing = false;
}
