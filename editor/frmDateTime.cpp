/*
 * Offers one moment written in fourteen formats and types the chosen entry into the editor in use.
 * The list row, the index of DateEntry and gDateFormatIndex are the same number, so the order of
 * the formats must agree in all three, and the calendar relies on it too. OK, a double click on
 * the list and Ctrl+O end in cmdOkay_Click; Cancel, Escape and Ctrl+C end in cmdCancel_Click.
 */
#include "editor/frmDateTime.h"

#include "editor/DialogKeys.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "editor/EditorFrame.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/keys.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "ui/basGradientNew.h"

#include <QKeyEvent>

namespace {
constexpr int vbKeyEscape = 27;
constexpr int vbKeyC = 67;
constexpr int vbKeyO = 79;

} // namespace

frmDateTime::frmDateTime(QWidget *parent)
    : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmDateTime"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Insert Date and Time"));
    setFixedBorder(this, QSize(twipsToPixels(3975), twipsToPixels(4410)));
    setKeyPreview(true);

    Label1 = new Label(this, QStringLiteral("Available Formats:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    place(Label1, 240, 150, 3000, 255);
    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(QStringLiteral("Arial"), 9));
    place(List1, 240, 450, 3495, 3210);
    cmdOkay = DialogKeys::Button(this, "cmdOkay", QStringLiteral("&OK"), QStringLiteral("Insert selection"));
    place(cmdOkay, 240, 3810, 1575, 435);
    cmdCancel = DialogKeys::Button(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Close and exit"));
    place(cmdCancel, 2160, 3810, 1575, 435);

    connect(cmdOkay, &ClikpadButton::Click, this, &frmDateTime::cmdOkay_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmDateTime::cmdCancel_Click);
    connect(List1, &ListBox::DblClick, this, &frmDateTime::cmdOkay_Click);
    connect(List1, &ListBox::KeyUp, this, &frmDateTime::List1_KeyUp);
    centerOnScreen(this);
    Form_Load();
}

// Takes the month name with its blank and the last six characters, a comma, a blank and a
// four-digit year, from one formatted text and puts the day between them: "May 12, 2011" gives
// "May ", "12th" and ", 2011". The days 11 to 13 match none of the special cases and so take "th".
QString frmDateTime::OrdinalDate(QDate date)
{
    const QString text = Format(date, QStringLiteral("mmmm d, yyyy"));
    const int day = date.day();
    const char *ending = (day == 1 || day == 21 || day == 31) ? "st"
                         : (day == 2 || day == 22)             ? "nd"
                         : (day == 3 || day == 23)             ? "rd"
                                                               : "th";
    return text.left(text.indexOf(QLatin1Char(' ')) + 1) + Format(date, QStringLiteral("d"))
           + QLatin1String(ending) + text.right(6);
}

// Entries 0 to 6 hold no time of day, which frmCalendar::FormatDate counts on.
QString frmDateTime::DateEntry(int index, const QDateTime &at)
{
    const auto f = [&](const char *pattern) { return Format(at, QLatin1String(pattern)); };
    switch (index) {
    case 0: return f("m/d/yy");
    case 1: return f("mm/dd/yy");
    case 2: return f("mm/dd/yyyy");
    case 3: return f("mmmm dd, yyyy");
    case 4: return OrdinalDate(at.date());
    case 5: return f("ddd") + QStringLiteral(" - ") + f("mm/dd/yy");
    case 6: return f("dddddd");
    case 7: return CStr(at);
    case 8: return f("hh:mm am/pm");
    case 9: return f("hh:mm AM/PM");
    case 10: return f("h:mm:ss am/pm");
    case 11: return f("hh:mm:ss AM/PM");
    case 12: return f("Short Time");
    case 13: return f("hh:mm:ss");
    default: return QString();
    }
}

void frmDateTime::Form_Load()
{
    // Read once, so that all rows show the same moment.
    const QDateTime now = Clock::now();
    for (int i = 0; i < FormatCount; ++i)
        List1->AddItem(DateEntry(i, now));
    List1->setListIndex(0);
    bool flip = true;
    GradObj(this, flip);
}

// Without a selected row the dialog is rejected and gDateFormatIndex stays as it was. Otherwise
// the index is stored before the insertion, so it holds even if that fails. The row is typed as
// listed, thus with the time of loading and not of the click. When the calendar was opened from
// the estimate window, only the index is stored.
void frmDateTime::cmdOkay_Click()
{
    const int index = List1->ListIndex();
    if (index < 0) {
        done(Rejected);
        return;
    }
    gDateFormatIndex = static_cast<qint16>(index);
    if (!gCalendarFromMainWindow) {
        try {
            if (RichTextBox *box = EditorFrame::boxInUse())
                box->setSelText(List1->Text() + QLatin1Char(' '));
        } catch (const AppError &e) {
            ReportError(gSystemInfoText, QStringLiteral("frmDateTime"), QStringLiteral("Private Sub cmdOkay_Click()"),
                        0, e.number(), e.description());
            LogError(e.number(), e.description(), QStringLiteral(" Private Sub cmdOkay_Click()"), 0);
        }
    }
    done(Accepted);
}

void frmDateTime::cmdCancel_Click()
{
    done(Rejected);
}

// Takes Ctrl+O and Ctrl+C with no other modifier held. A zeroed KeyCode tells the caller that the
// key is used up.
void frmDateTime::Form_KeyDown(int &KeyCode, int Shift)
{
    if (Shift != keys::CtrlMask || (KeyCode != vbKeyO && KeyCode != vbKeyC))
        return;
    const int code = KeyCode;
    KeyCode = 0;
    if (code == vbKeyO)
        cmdOkay_Click();
    else
        cmdCancel_Click();
}

// Without the visibility test, a Ctrl+O whose press already inserted the entry could insert it
// again on release.
void frmDateTime::List1_KeyUp(int &KeyCode, int Shift)
{
    // The release of the key whose press already closed the window.
    if (!isVisible())
        return;
    int code = KeyCode;
    Form_KeyDown(code, Shift);
}

void frmDateTime::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself: no control had the focus.
    int code = keys::keyCode(event);
    if (code == vbKeyEscape) {
        cmdCancel_Click();
        return;
    }
    Form_KeyDown(code, keys::shiftMask(event->modifiers()));
    // Zero means that Form_KeyDown used the key, so QDialog must not act on it as well.
    if (code)
        QDialog::keyPressEvent(event);
}
