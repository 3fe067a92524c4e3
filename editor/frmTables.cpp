/*
 * Asks for the size, column widths and centring of a table and leaves the answer in the table
 * globals. Form_Load first marks the answer as cancelled, and only a fully checked OK turns that
 * round, so each other way out reads as a cancel. Widths are written to gTableColumnWidths as they
 * are entered, either one for all columns by checkWidth or one by one by cmdSetWidth_Click, and
 * the later write wins. Shortcuts act on key press inside the text boxes and on key release
 * elsewhere, with m_keyTaken keeping one keystroke from acting twice.
 */
#include "editor/frmTables.h"

#include "app/App.h"
#include "app/globals.h"
#include "editor/DialogKeys.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/keys.h"
#include "platform/system/msgbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace {
// Also the highest index written in gTableColumnWidths, whose columns count from 1.
constexpr int kMaxCount = 22;
constexpr double kMinInches = 0.25;
constexpr double kMaxInches = 12;

// The picture of "Set column widths": a grid with a width arrow over it.
QPixmap widthsPicture()
{
    QPixmap pm(22, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(40, 40, 40));
    p.drawRect(2, 8, 17, 10);
    p.drawLine(8, 8, 8, 18);
    p.drawLine(14, 8, 14, 18);
    p.drawLine(2, 13, 19, 13);
    p.setPen(QColor(0, 0, 200));
    p.drawLine(2, 3, 19, 3);
    p.drawLine(2, 3, 5, 0);
    p.drawLine(2, 3, 5, 6);
    p.drawLine(19, 3, 16, 0);
    p.drawLine(19, 3, 16, 6);
    return pm;
}

// Whole numbers as the runtime rounds them: halves to even.
int wholeOf(double value)
{
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

frmTables::frmTables(QWidget *parent)
    : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmTables"));
    setWindowTitle(QStringLiteral("Create Table"));
    setBackColor(this, Qt::white);
    setKeyPreview(true);
    setFixedBorder(this, QSize(twipsToPixels(3690), twipsToPixels(2940)));

    Frame1 = new Frame(this, QStringLiteral("Table Setup"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 60, 3435, 2130);
    const auto label = [this](const char *name, const QString &caption, int top) {
        auto *l = new Label(Frame1, caption);
        l->setObjectName(QLatin1String(name));
        place(l, 180, top, 1035, 255);
        return l;
    };
    const auto box = [this](const char *name, int top) {
        auto *t = new TextBox(Frame1);
        t->setObjectName(QLatin1String(name));
        place(t, 1260, top, 855, 315);
        connect(t, &TextBox::GotFocus, t, [t] { t->selectAll(); });
        // The lambda passes the box along so that one handler can serve all three and still know
        // where Enter should go next.
        connect(t, &TextBox::KeyPress, this, [this, t](int &KeyAscii) { box_KeyPress(t, KeyAscii); });
        return t;
    };
    Label1 = label("Label1", QStringLiteral("Rows:"), 390);
    txtRows = box("txtRows", 360);
    Label2 = label("Label2", QStringLiteral("Columns:"), 810);
    txtCol = box("txtCol", 780);
    Label3 = label("Label3", QStringLiteral("Col Width:"), 1230);
    txtWidth = box("txtWidth", 1200);
    cmdSetWidth = DialogKeys::Button(Frame1, "cmdSetWidth", QString(), QStringLiteral("Set column widths"));
    cmdSetWidth->setPicture(widthsPicture());
    place(cmdSetWidth, 2220, 1170, 495, 375);
    chkCenter = new CheckBox(Frame1);
    chkCenter->setObjectName(QStringLiteral("chkCenter"));
    place(chkCenter, 1260, 1665, 255, 255);
    Label4 = label("Label4", QStringLiteral("Center table"), 1665);
    place(Label4, 1560, 1665, 1200, 255);
    cmdOkay = DialogKeys::Button(this, "cmdOkay", QStringLiteral("&OK"), QStringLiteral("Inter table into document"));
    place(cmdOkay, 240, 2340, 1455, 435);
    cmdCancel = DialogKeys::Button(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Close and cancel"));
    place(cmdCancel, 1980, 2340, 1455, 435);

    // A check here can be skipped when LeavingWithin says no, so cmdOkay_Click tests the two
    // counts again itself.
    for (TextBox *t : {txtRows, txtCol, txtWidth}) {
        connect(t, &TextBox::LostFocus, this, [this, t] {
            if (DialogKeys::LeavingWithin(this))
                t == txtWidth ? (void)checkWidth() : (void)checkCount(t);
        });
    }
    connect(cmdSetWidth, &ClikpadButton::Click, this, &frmTables::cmdSetWidth_Click);
    connect(cmdOkay, &ClikpadButton::Click, this, &frmTables::cmdOkay_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmTables::cmdCancel_Click);
    Form_Load();
}

void frmTables::Form_Load()
{
    // Esc and the close box rely on this value, because reject() does not set it.
    gTableCancelled = true;
    txtRows->setText(QStringLiteral("2"));
    txtCol->setText(QStringLiteral("2"));
    txtWidth->setText(QStringLiteral("1"));
    // Matches the defaults above: two columns of 1 inch, at 1440 twips to the inch. Entries for
    // further columns are not touched here.
    gTableColumnWidths[1] = 1440;
    gTableColumnWidths[2] = 1440;
}

void frmTables::box_KeyPress(TextBox *box, int &KeyAscii)
{
    switch (KeyAscii) {
    case DialogKeys::CtrlO:
        KeyAscii = 0;
        // Set before the handler runs, because a refused OK leaves the window open. With 30 rows,
        // Ctrl+O shows the message once, and the release of O then only clears the flag instead of
        // asking for OK again.
        m_keyTaken = true;
        cmdOkay_Click();
        return;
    case DialogKeys::CtrlC:
        KeyAscii = 0;
        m_keyTaken = true;
        cmdCancel_Click();
        return;
    case DialogKeys::Enter:
        KeyAscii = 0;
        // Enter walks from rows to columns to width to the OK button. Each move takes the focus
        // off a box and so can start its leave check.
        if (box == txtRows)
            txtCol->setFocus();
        else if (box == txtCol)
            txtWidth->setFocus();
        else
            cmdOkay->setFocus();
        return;
    default:
        DialogKeys::NumbersOnly(KeyAscii, box);
    }
}

int frmTables::columnCount() const
{
    const double value = DialogKeys::Value(txtCol->Text());
    // Unlike checkCount this never complains, so it can be used while txtCol holds a bad value: 30
    // counts as 22, 0.4 as 0 (no column is visited) and a text that gives NaN as 1.
    return std::isnan(value) ? 1 : std::clamp(wholeOf(value), 0, kMaxCount);
}

bool frmTables::checkCount(TextBox *box)
{
    const double value = DialogKeys::Value(box->Text());
    // NaN fails both comparisons and is refused as well. The test is on the unrounded value, and
    // whatever passes still rounds into 1 to 22: 1.5 gives 2 and 21.5 gives 22, while 22.4 is
    // refused.
    if (value >= 1 && value <= kMaxCount)
        return true;
    MsgBox(QStringLiteral("Number must be between 1 and 22"), MsgBoxStyle::vbCritical, App::Title());
    box->setText(QStringLiteral("1"));
    box->setFocus();
    return false;
}

bool frmTables::checkWidth()
{
    const double value = DialogKeys::Value(txtWidth->Text());
    // Marks the typed width as dealt with. Otherwise OK would apply it again and overwrite widths
    // set per column: after 2 inches for all (2880) and 1 inch for column 1 (1440), that 1440 has
    // to survive.
    txtWidth->setModified(false);
    if (value >= kMinInches && value <= kMaxInches) {
        // The common width overrides widths given one by one.
        for (int n = 1; n <= columnCount(); ++n)
            gTableColumnWidths[n] = value * 1440;
        return true;
    }
    MsgBox(QStringLiteral("Number must be between .25 and 12"), MsgBoxStyle::vbCritical, App::Title());
    txtWidth->setText(QStringLiteral("1"));
    txtWidth->setFocus();
    return false;
}

void frmTables::cmdSetWidth_Click()
{
    const int columns = columnCount();
    for (int n = 1; n <= columns; ++n) {
        const QString number = QString::number(n);
        const QString answer = InputBox(QStringLiteral("Enter the width in inches for column ") + number,
                                        QStringLiteral("Set width for column ") + number, txtWidth->Text());
        const double value = DialogKeys::Value(answer);
        // Written as a negated range so that NaN is refused too. Stopping here keeps the widths
        // already stored for earlier columns.
        if (!(value >= kMinInches && value <= kMaxInches)) {
            MsgBox(QStringLiteral("Invalid measurement!  Enter measurement between .25 and 12."),
                   MsgBoxStyle::vbCritical, App::Title());
            return;
        }
        gTableColumnWidths[n] = value * 1440;
        // OK applies txtWidth to all columns while that box has the focus, so the focus is put
        // elsewhere once a single width is stored.
        chkCenter->setFocus();
    }
}

void frmTables::cmdOkay_Click()
{
    // A box left by Ctrl+O or the OK key has not had its leave check yet;
    // a width typed there is taken over as leaving the box would.
    if (!checkCount(txtRows) || !checkCount(txtCol))
        return;
    // A width that is neither focused nor modified is left alone, which preserves the widths given
    // one by one.
    if (QApplication::focusWidget() == txtWidth || txtWidth->isModified()) {
        if (!checkWidth())
            return;
    }
    // The checks above keep both counts within 1 to 22, so the narrowing to 16 bits loses nothing.
    gTableRows = static_cast<qint16>(wholeOf(DialogKeys::Value(txtRows->Text())));
    gTableColumns = static_cast<qint16>(wholeOf(DialogKeys::Value(txtCol->Text())));
    for (int n = 1; n <= gTableColumns; ++n) {
        // A column that was never given a width still holds 0 and gets 1 inch.
        if (gTableColumnWidths[n] == 0)
            gTableColumnWidths[n] = 1440;
    }
    gTableCentered = chkCenter->Value() == 1;
    // Set after the last check that can return early; unload() turns it into the dialog's result.
    gTableCancelled = false;
    unload();
}

void frmTables::cmdCancel_Click()
{
    gTableCancelled = true;
    unload();
}

void frmTables::unload()
{
    done(gTableCancelled ? Rejected : Accepted);
}

void frmTables::reject()
{
    // Esc and the close box unload without touching the answer.
    done(Rejected);
}

void frmTables::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == DialogKeys::Escape) {
        KeyAscii = 0;
        reject();
    }
}

void frmTables::Form_KeyUp(int &KeyCode, int Shift)
{
    // The flag is cleared before the modifiers are looked at, so it does not linger when Ctrl is
    // let go before the letter.
    if (KeyCode == 'O' || KeyCode == 'C') {
        if (std::exchange(m_keyTaken, false))
            return;
    }
    // A handler run on the key press may already have closed the window. Ctrl must also still be
    // held, and alone, when the letter is released.
    if (!isVisible() || Shift != keys::CtrlMask)
        return;
    if (KeyCode == 'O')
        cmdOkay_Click();
    else if (KeyCode == 'C')
        cmdCancel_Click();
}

void frmTables::keyReleaseEvent(QKeyEvent *event)
{
    QDialog::keyReleaseEvent(event);
    // A focused control has shown its keys to the window already.
    if (controlOf(QApplication::focusWidget()))
        return;
    int code = keys::keyCode(event);
    if (code)
        Form_KeyUp(code, keys::shiftMask(event->modifiers()));
}
