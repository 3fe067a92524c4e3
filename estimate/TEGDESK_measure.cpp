// Measurement entry of the estimate window: the boxes, Calc and Next, the
// kinds, the entry list and its store in the measurement table.
#include "estimate/TEGDESK.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "estimate/CommaTip.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"

#include <QFocusEvent>

namespace {

// Takes the roof measurements typed in the estimate window and keeps the list box, the running
// totals, the detail grid and the measurement table in step. mMeasureMode picks the kind: 14 is
// roof area, entered as length and width, and 15 to 19 are the lineal kinds, whose table column 0
// to 4 is in mMeasureColumn. An accepted key goes through CheckKeys; Enter, Calc or a leaving
// focus then commits through start() for a length or startimes() for a pair. A change of kind must
// commit and store the old list while the old mode and column still stand, and only then recall
// the new kind's entries.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kComma = 44;
constexpr int kMinus = 45;
constexpr int kPoint = 46;

void plainBox(const QString &label, const AppError &e)
{
    MsgBox(label + QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbOKOnly,
           App::Title());
}

// A lineal entry as the list shows it: two decimals, halves away from
// zero, shortest form.
QString listForm(Currency v)
{
    // The raw value counts ten-thousandths, so 100 of them make a cent. 12.345 is raw 123450: 1234
    // cents and a rest of 50, which rounds to 1235 and gives 12.35. The rest of a negative value
    // is negative too, so -12.345 becomes -12.35.
    const qint64 raw = v.raw();
    qint64 cents = raw / 100;
    const qint64 rest = raw % 100;
    if (rest >= 50)
        ++cents;
    else if (rest <= -50)
        --cents;
    return CStr(Currency::fromRaw(cents * 100));
}

// The entry refused last as too long for its list (its kind and the list it
// would have made): the box says so once while it stays typed.
QString &refusedEntry()
{
    static QString refused;
    return refused;
}

// Remembers whether the focus left a pair box by Tab.
class TabWatch : public QObject {
public:
    TabWatch(QObject *parent, bool *flag) : QObject(parent), m_flag(flag) {}
    // An event filter runs before the box handles the event itself, so the flag is already set
    // when the LostFocus handlers read it. Each focus loss writes it anew, and returning false
    // lets the event go on to the box.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box that is being hidden hands its focus on with the Tab reason:
        // that is no Tab of the user's.
        if (event->type() == QEvent::FocusOut)
            *m_flag = keys::isTabReason(static_cast<QFocusEvent *>(event)->reason())
                && static_cast<QWidget *>(watched)->isVisible();
        return false;
    }

private:
    bool *m_flag;
};

// The measurement object reads the job-cost grid, the pitch box and the
// factor of the loaded estimate window.
class WindowNumberHost : public cNumberHost {
public:
    explicit WindowNumberHost(TEGDESK *w) : m_w(w) {}
    ~WindowNumberHost() override
    {
        // Only a host that is still the registered one takes itself out; when another has been
        // registered since, that one stays.
        if (cNumber::windowHost() == this)
            cNumber::setWindowHost(nullptr);
    }
    QString DivisorText(int row) const override
    {
        // The text in column 3 of the job-cost grid. A grid that is not there yet, or has too few
        // rows or columns, gives an empty text instead of a read outside it.
        return m_w->Grid && row < m_w->Grid->Rows() && m_w->Grid->Cols() > 3 ? m_w->Grid->TextMatrix(row, 3)
                                                                              : QString();
    }
    bool PitchTicked() const override { return m_w->ckPitch && m_w->ckPitch->Value() == 1; }
    Currency PitchAmount() const override { return m_w->mpitchamount; }
    void MarkDirty() override { m_w->mIsDirty = true; }

private:
    TEGDESK *m_w;
};

} // namespace

// To be called once, after the controls exist: a second call would connect the signals again and
// run each handler twice per event. The window owns the number host, which points back to it, and
// the Tab watcher is a child of the window.
void TEGDESK::wireMeasurement()
{
    mNumberHost = std::make_unique<WindowNumberHost>(this);
    cNumber::setWindowHost(mNumberHost.get());
    auto *watch = new TabWatch(this, &mTabLeaving);
    Txtimes1->installEventFilter(watch);
    Txtimes2->installEventFilter(watch);
    connect(TextboxAdd, &TextBox::KeyPress, this, &TEGDESK::TextboxAdd_KeyPress);
    connect(Txtimes1, &TextBox::KeyPress, this, &TEGDESK::Txtimes1_KeyPress);
    connect(Txtimes2, &TextBox::KeyPress, this, &TEGDESK::Txtimes2_KeyPress);
    connect(TextboxAdd, &TextBox::Click, this, &TEGDESK::TextboxAdd_Click);
    connect(TextboxAdd, &TextBox::LostFocus, this, &TEGDESK::TextboxAdd_LostFocus);
    connect(Txtimes1, &TextBox::GotFocus, this, &TEGDESK::Txtimes1_GotFocus);
    connect(Txtimes2, &TextBox::GotFocus, this, &TEGDESK::Txtimes2_GotFocus);
    connect(Txtimes1, &TextBox::LostFocus, this, &TEGDESK::Txtimes1_LostFocus);
    connect(Txtimes2, &TextBox::LostFocus, this, &TEGDESK::Txtimes2_LostFocus);
    connect(cboHelpMeasurments, &ClikpadButton::Click, this, &TEGDESK::cboHelpMeasurments_Click);
    connect(cboPitch, &ComboBox::Click, this, &TEGDESK::cboPitch_Click);
    connect(cboPitch, &ComboBox::KeyPress, this, &TEGDESK::cboPitch_KeyPress);
    connect(ckPitch, &CheckBox::Click, this, &TEGDESK::ckPitch_Click);
    connect(txtRidgePerSq, &TextBox::Change, this, &TEGDESK::txtRidgePerSq_Change);
    connect(txtStarterPerSq, &TextBox::Change, this, &TEGDESK::txtStarterPerSq_Change);
    connect(txtRidgePerSq, &TextBox::KeyPress, this, &TEGDESK::txtRidgePerSq_KeyPress);
    connect(txtStarterPerSq, &TextBox::KeyPress, this, &TEGDESK::txtStarterPerSq_KeyPress);
    connect(ckRidgeOnRakes, &CheckBox::Click, this, &TEGDESK::ckRidgeOnRakes_Click);
    connect(ckStarterOnRakes, &CheckBox::Click, this, &TEGDESK::ckStarterOnRakes_Click);
    connect(cboLayers, &ComboBox::Click, this, &TEGDESK::cboLayers_Click);
    connect(ckSheathing, &CheckBox::Click, this, &TEGDESK::ckSheathing_Click);
    connect(ckTearoff, &CheckBox::Click, this, &TEGDESK::ckTearoff_Click);
    wireMeasurementTips();
    buildRoofPlan();
    buildFloatRoofPlan();
}

// ---- Key filter and the boxes' handlers

bool TEGDESK::CheckKeys(TextBox *box, int &KeyAscii)
{
    // Returns true when the box may go on with the key. A refused key is set to zero; false with
    // the key left standing is a shortcut that the box handles itself. Enter commits from inside
    // this call and keeps its code, so the callers zero it afterwards.
    try {
        const int k = KeyAscii;
        // Ctrl with a letter is no typed character: Ctrl+V pastes, a key at
        // a time through here, and Ctrl+A selects, except in the measurement
        // boxes, where they are the window's keys (Form_KeyUp).
        const bool measures = box == TextboxAdd || box == Txtimes1 || box == Txtimes2;
        if (keys::isShortcut(k)) {
            if (measures)
                KeyAscii = 0;
            return false;
        }
        const bool digit = k >= '0' && k <= '9';
        if (!digit && k != kBackspace && k != kMinus && k != kPoint && k != kEnter) {
            KeyAscii = 0;
            keys::Beep();
            if (k == kComma)
                CommaTip::show(box);
            return false;
        }
        if (k == kPoint) {
            // Only a point the typed text keeps refuses another.
            const QString text = box->Text();
            // The selection is about to be replaced, so it does not count. With "12.5" and ".5"
            // selected, "12" is kept and a new point is allowed; with nothing selected the point
            // is refused.
            const QString kept = text.left(box->SelStart()) + text.mid(box->SelStart() + box->SelLength());
            if (kept.contains(QLatin1Char('.'))) {
                KeyAscii = 0;
                return false;
            }
        }
        // A minus is taken only as the first character of an empty box. Selected text still counts
        // as text here, unlike for the point above.
        if (k == kMinus && !box->Text().isEmpty()) {
            KeyAscii = 0;
            return false;
        }
        // A lineal entry is checked whole when it is added, and named then.
        if (digit && box != TextboxAdd && !NumberLimit::keyFits(KeyAscii, box))
            return false;
        if (k == kPoint)
            mDecimalTyped = 1;
        // The commit reads the text of the boxes, which Enter itself does not change, so it can
        // run before the key is finished with.
        if (k == kEnter)
            cmdCalc_Click();
        mNumbersEntered = true;
        return true;
    } catch (const AppError &e) {
        plainBox(QStringLiteral("CheckKeys "), e);
        return false;
    }
}

void TEGDESK::TextboxAdd_KeyPress(int &KeyAscii)
{
    try {
        // A key that was not accepted changes nothing, so neither the details are refreshed nor
        // the job marked as changed.
        if (!CheckKeys(TextboxAdd, KeyAscii))
            return;
        UpDateFloatGrid();
        if (KeyAscii == kEnter)
            KeyAscii = 0;
        mIsDirty = true;
    } catch (const AppError &e) {
        plainBox(QStringLiteral("TextBoxAdd_KeyPress "), e);
    }
}

void TEGDESK::Txtimes1_KeyPress(int &KeyAscii)
{
    try {
        if (KeyAscii == kMinus && !Txtimes1->Text().isEmpty())
            KeyAscii = 0;
        CheckKeys(Txtimes1, KeyAscii);
        if (KeyAscii == kEnter)
            KeyAscii = 0;
    } catch (const AppError &e) {
        plainBox(QStringLiteral("txtimes1_KeyPress "), e);
    }
}

void TEGDESK::Txtimes2_KeyPress(int &KeyAscii)
{
    try {
        if (KeyAscii == kMinus && !Txtimes2->Text().isEmpty())
            KeyAscii = 0;
        CheckKeys(Txtimes2, KeyAscii);
        if (KeyAscii == kEnter)
            KeyAscii = 0;
        mIsDirty = true;
    } catch (const AppError &e) {
        plainBox(QStringLiteral("txtimes2_KeyPress "), e);
    }
}

void TEGDESK::TextboxAdd_Click()
{
    try {
        // A click in the box commits a length still typed in it, then gives the box the focus for
        // the next one.
        start();
        if (TextboxAdd->isVisible())
            TextboxAdd->setFocus();
    } catch (const AppError &e) {
        plainBox(QStringLiteral("TextBoxAdd_Click "), e);
    }
}

void TEGDESK::TextboxAdd_LostFocus()
{
    // An empty box is skipped, so a focus that just passes through does not enter start().
    if (!TextboxAdd->Text().isEmpty())
        start();
}

void TEGDESK::Txtimes1_GotFocus()
{
    try {
        Txtimes1->setStyleSheet(QString());
        setBackColor(Txtimes1, Qt::white);
        mDecimalTyped = 0;
    } catch (const AppError &e) {
        plainBox(QStringLiteral("Txtimes1_GotFocus "), e);
    }
}

void TEGDESK::Txtimes2_GotFocus()
{
    mDecimalTyped = 0;
}

void TEGDESK::Txtimes1_LostFocus()
{
    // The flag is read and cleared in one step, so one Tab leads to one commit. A focus lost to a
    // mouse click or to another window leaves the typed pair as it is.
    if (!std::exchange(mTabLeaving, false))
        return;
    cmdCalc_Click();
    if (Txtimes2->isVisible())
        Txtimes2->setFocus(Qt::OtherFocusReason);
}

void TEGDESK::Txtimes2_LostFocus()
{
    if (!std::exchange(mTabLeaving, false))
        return;
    // The Tab out of the width completes the pair: it is committed and the focus returns to the
    // length, ready for the next pair.
    cmdCalc_Click();
    if (Txtimes1->isVisible())
        Txtimes1->setFocus(Qt::OtherFocusReason);
}

// ---- Calc, commits, Next

void TEGDESK::cmdCalc_Click()
{
    try {
        mLoading = false;
        if (mMeasureMode >= 15 && mMeasureMode <= 19) {
            // The lineal layout is restored before the commit, so TextboxAdd is visible when it is
            // given the focus.
            changeToPlus();
            mDecimalTyped = 0;
            if (TextboxAdd->isVisible())
                TextboxAdd->setFocus();
            start();
        } else if (mMeasureMode == 14) {
            // A length without a width is half a pair: the focus moves to the width and nothing is
            // committed. The opposite case, a width alone, goes on to startimes().
            if (Txtimes2->Text().isEmpty() && !Txtimes1->Text().isEmpty()) {
                if (Txtimes2->isVisible())
                    Txtimes2->setFocus();
                return;
            }
            startimes();
            UpDateFloatGrid();
        }
    } catch (const AppError &e) {
        plainBox(QStringLiteral("CmdcalcClick "), e);
    }
}

QStringList TEGDESK::listItems() const
{
    QStringList items;
    for (int i = 0; i < ListBoxdetail->ListCount(); ++i)
        items << ListBoxdetail->List(i);
    return items;
}

// A job file keeps 75 characters of each list: a commit that would make
// its saved text longer is refused, and the typed text stays.
bool TEGDESK::refuseLongList(const QString &entry)
{
    // Builds the text the list would be saved as with this entry added, and measures it before
    // anything is changed. Returns true when the entry is refused, and the caller must then leave
    // the list and the totals alone.
    QString saved;
    if (mMeasureMode == 14) {
        QList<double> lengths;
        QList<double> widths;
        for (const QString &item : listItems()) {
            // An item such as "12 x 10.00 = 120.00" splits at its blanks into five parts: part 0
            // is the length and part 2 the width.
            const QStringList parts = item.split(QLatin1Char(' '));
            lengths << Val(parts.value(0));
            widths << Val(parts.value(2));
        }
        const QStringList parts = entry.split(QLatin1Char(' '));
        lengths << Val(parts.value(0));
        widths << Val(parts.value(2));
        saved = MeasurementTable::numbersText(lengths);
        // Lengths and widths are separate texts, each with the same limit, so testing the longer
        // of the two covers both.
        const QString other = MeasurementTable::numbersText(widths);
        if (other.size() > saved.size())
            saved = other;
    } else {
        saved = MeasurementTable::linealText(listItems() << entry);
    }
    // The refused entry stays typed, so every focus change (the box's own
    // included) commits it again: the box is said once for that entry.
    QString &refused = refusedEntry();
    // A text of exactly the limit still fits. An accepted entry also forgets the last refusal, so
    // the same entry refused again later is announced again.
    if (saved.size() <= MeasurementTable::SavedTextLimit) {
        refused.clear();
        return false;
    }
    // Nothing is taken: the job is as it was.
    if (mMeasureMode == 14) {
        for (TextBox *box : {Txtimes1, Txtimes2})
            refuseTyping(box, box->QLineEdit::text());
    } else {
        refuseTyping(TextboxAdd, TextboxAdd->QLineEdit::text());
    }
    // The mode is part of the key, so the same list refused under another kind gets its own
    // message.
    const QString attempt = QString::number(mMeasureMode) + u'|' + saved;
    if (attempt == refused)
        return true;
    // Noted before the message opens: the message takes the focus from the box, which can commit
    // the same entry again, and that second call must return silently instead of opening another
    // message.
    refused = attempt;
    MsgBox(QStringLiteral("This list is full: a job file keeps 75 characters of each measurement list."),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, App::Title());
    return true;
}

// A measurement typed but not taken: what its typing marked as changed
// goes back, as for a number refused, and the box keeps kept.
void TEGDESK::refuseTyping(TextBox *box, const QString &kept)
{
    // The callers read the text to keep before this call, so it can be put back whatever
    // refuseNumber does to the box. An empty kept text drops the entry.
    box->refuseNumber({});
    box->setText(kept);
}

// An entry the kind being left did not take is that kind's, not the next
// one's: the box is emptied before another kind is chosen.
void TEGDESK::dropRefusedEntry()
{
    if (TextboxAdd->Text().isEmpty())
        return;
    TextboxAdd->setText(QString());
    // With the entry gone its refusal is forgotten too, so typing it again brings the message
    // again.
    refusedEntry().clear();
}

// Commits the length typed in TextboxAdd to the current lineal kind: into the list, the running
// sum, the detail grid and the label. It does nothing for roof area or an empty box, so callers
// may run it at any time. The measurement table is not written here; that happens when the list is
// stored, for example on a change of kind.
void TEGDESK::start()
{
    bool committed = false;
    try {
        if (mMeasureMode < 15 || mMeasureMode > 19)
            return;
        const QString text = TextboxAdd->Text();
        // Stored entries are brought back before a new one is added. If the list is empty,
        // CmdRecall_Click relists them and sets mRunningSum to their sum, so the entry adds to
        // them; if entries are already listed, it rereads nothing. This must come before the limit
        // test below, which uses mRunningSum.
        const MeasureCell first = mMeasurements.cell(0, mMeasureColumn);
        const bool firstIsNumber = first.isEmpty() || first.kind == MeasureCell::Number
            || (first.kind == MeasureCell::Text && IsNumeric(first.text));
        if (IsNumeric(text) && firstIsNumber)
            CmdRecall_Click();
        if (text.isEmpty())
            return;
        if (text == QLatin1String(".")) {
            TextboxAdd->setText(QString());
            return;
        }
        // A length whose sum money cannot hold is refused, and the box is
        // emptied as after any entry it does not take.
        const double value = NumberLimit::valueOf(text);
        // Both the entry and the sum it would lead to are tested, since a length that fits alone
        // can still push the sum over the limit. The message names the one that failed.
        if (!NumberLimit::holds(value) || !NumberLimit::holds(mRunningSum.toDouble() + value)) {
            NumberLimit::refuseEntry(TextboxAdd, NumberLimit::entryNotAdded(text)
                                                     + (NumberLimit::holds(value) ? NumberLimit::totalMessage()
                                                                                  : NumberLimit::message()));
            return;
        }
        const Currency v = MeasurementTable::valueOf(text);
        const QString item = listForm(v);
        // The last test before anything changes: below it the sum, list, grid and label are
        // updated together.
        if (refuseLongList(item))
            return;
        mRunningSum += v;
        ListBoxdetail->AddItem(item);
        // Grid column 1 holds the roof area, so the lineal kinds follow at mode minus 13: Hip, 15,
        // goes to column 2 and Valley, 19, to column 6.
        UpdateColumnGrid(mMeasureMode - 13, text, Format(mRunningSum, QStringLiteral("Fixed")));
        PutSumsInNumbers(mRunningSum);
        Labeltotal->setCaption(Format(mRunningSum, QStringLiteral("Fixed")));
        // Emptied as part of the commit, so that the focus leaving the box afterwards finds
        // nothing to add a second time.
        TextboxAdd->setText(QString());
        committed = true;
    } catch (const AppError &e) {
        // The entry goes before the box: the focus moving to the box would
        // otherwise commit the same entry again.
        const QString text = TextboxAdd->Text();
        TextboxAdd->setText(QString());
        LogError(e.number(),
                 QStringLiteral("The entry \"%1\" cannot be taken as a measurement: %2").arg(text, e.description()),
                 QStringLiteral(" Sub start"), 0);
    }
    // Whatever committed the entry (Enter, Calc, the focus leaving), the
    // pitch and waste details hold it at once.
    if (committed) {
        try {
            UpDateFloatGrid();
        } catch (const AppError &e) {
            plainBox(QStringLiteral("start "), e);
        }
    }
}

// Commits the pair in Txtimes1 and Txtimes2 as one roof area. With both boxes empty it recalls the
// stored pairs instead, which the switch to another kind relies on. Like start(), it leaves the
// measurement table to a later ToArray or FillRoofValues.
void TEGDESK::startimes()
{
    try {
        if (Txtimes1->Text().isEmpty() && Txtimes2->Text().isEmpty()) {
            CmdXRecall();
        } else {
            const double length = NumberLimit::valueOf(Txtimes1->Text());
            const double width = NumberLimit::valueOf(Txtimes2->Text());
            // A pair with a zero side makes no area: both boxes are emptied, nothing is listed and
            // the focus goes back to the length.
            if (length == 0 || width == 0) {
                for (TextBox *box : {Txtimes1, Txtimes2})
                    refuseTyping(box, QString());
                if (Txtimes1->isVisible())
                    Txtimes1->setFocus();
                return;
            }
            // An area, or a roof total, that money cannot hold adds nothing.
            const double product = length * width;
            // The product is tested as a double, before it is turned into money, and so is the
            // roof total it would lead to.
            if (!NumberLimit::holds(product) || !NumberLimit::holds(mRoofAreaTotal.toDouble() + product)) {
                Txtimes1->setText(QString());
                NumberLimit::refuseEntry(Txtimes2, NumberLimit::totalMessage());
                if (Txtimes1->isVisible())
                    Txtimes1->setFocus();
                return;
            }
            const Currency area = CCur(length * width);
            // The single blanks matter: RoofAreaToArray and refuseLongList split the item at them.
            // A length of 12 and a width of 10 give "12 x 10.00 = 120.00".
            const QString item = CStr(length) + QStringLiteral(" x ") + Format(width, QStringLiteral("Fixed"))
                + QStringLiteral(" = ") + Format(area, QStringLiteral("Fixed"));
            if (refuseLongList(item))
                return;
            mRoofAreaTotal += area;
            ListBoxdetail->AddItem(item);
            Txtimes1->setText(QString());
            Txtimes2->setText(QString());
            UpdateColumnGrid(1,
                             CStr(length) + QStringLiteral(" x ") + CStr(width) + QStringLiteral(" = ")
                                 + Format(area, QStringLiteral("Fixed")),
                             Format(mRoofAreaTotal, QStringLiteral("Fixed")));
            Labeltotal->setCaption(Format(mRoofAreaTotal, QStringLiteral("Fixed")));
            PutSumsInNumbers(mRoofAreaTotal);
        }
        Txtimes1->setText(QString());
        Txtimes2->setText(QString());
        if (Txtimes1->isVisible())
            Txtimes1->setFocus();
    } catch (const AppError &e) {
        plainBox(QStringLiteral("startimes "), e);
    }
}

// Finishes the current kind and selects the next one. Roof area is stored here before Hip is
// selected, while a lineal kind is stored by Movenumbers, which then calls NxtOption.
void TEGDESK::CmdNext_Click()
{
    try {
        if (mFormLoading)
            return;
        if (mMeasureMode == 14) {
            // With both boxes and the list empty this relists the stored pairs, so the ToArray
            // that follows writes them back rather than storing an empty list over them.
            startimes();
            ToArray(QStringLiteral("Na"));
            ListBoxdetail->Clear();
            Labeltotal->setCaption(QString());
            selectKind(OptHip);
        } else {
            // A length still in the box is not lost: when the next kind is selected, lineal()
            // calls start() while the old mode still stands, and the entry joins the recalled old
            // list.
            Movenumbers(QStringLiteral("yes"));
        }
    } catch (const AppError &e) {
        plainBox(QStringLiteral("Cmdnext "), e);
    }
}

void TEGDESK::NxtOption()
{
    try {
        // The kinds follow in the order of their codes, and Valley, 19, leads back to roof area,
        // so repeated Next goes round all six.
        switch (mMeasureMode) {
        case 14: selectKind(OptHip); break;
        case 15: selectKind(OptRidge); break;
        case 16: selectKind(OptRake); break;
        case 17: selectKind(OptEave); break;
        case 18: selectKind(OptValley); break;
        case 19: selectKind(OptField); break;
        default: break;
        }
    } catch (const AppError &e) {
        plainBox(QStringLiteral("nextoption "), e);
    }
}

// Selecting a kind runs its handler; the selected kind is not run again.
void TEGDESK::selectKind(OptionButton *option)
{
    if (!option->Value())
        option->setValue(true);
}

// ---- Layouts

void TEGDESK::ChangeToTimes()
{
    auto step = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const AppError &) {
            // Each step of the layout stands alone.
        }
    };
    step([&] { lblRoofArea->setVisible(true); });
    step([&] { LblEnter->setCaption(QString()); });
    step([&] { Txtimes1->setVisible(true); });
    step([&] { TextboxAdd->setVisible(false); });
    step([&] { Txtimes2->setVisible(true); });
    step([&] { LblTimes->setVisible(true); });
    step([&] {
        // While a job is loading the focus goes to the customer's first box instead of the
        // measurements.
        if (mLoading) {
            if (txtFname->isVisible())
                txtFname->setFocus();
        } else if (Txtimes1->isVisible()) {
            Txtimes1->setFocus();
            // Called directly because setFocus() on a box that already has the focus sends no
            // focus event, and its colour and decimal flag would stay as they were.
            Txtimes1_GotFocus();
        }
    });
}

// The counterpart of ChangeToTimes: one entry box in place of the pair. The first failing line
// ends it, whereas there each step stands alone.
void TEGDESK::changeToPlus()
{
    try {
        LblEnter->setVisible(true);
        Txtimes1->setVisible(false);
        Txtimes2->setVisible(false);
        LblTimes->setVisible(false);
        TextboxAdd->setVisible(true);
        lblRoofArea->setVisible(false);
    } catch (const AppError &e) {
        plainBox(QStringLiteral("Change to plus"), e);
    }
}

// ---- The kinds

void TEGDESK::OptField_Click()
{
    int line = 0;
    try {
        // The number kept in this variable is passed to the error report, so it must be moved
        // along with the step it stands for.
        line = 20;
        if (mMeasureMode > 14)
            start();
        dropRefusedEntry();
        line = 30;
        // Must run before the mode changes: InArray stores nothing in mode 14, so the lineal list
        // would be cleared without being kept.
        if (mMeasureMode > 14)
            Movenumbers(QStringLiteral("Na"));
        line = 40;
        mMeasureMode = 14;
        line = 50;
        LinesBlack();
        line = 70;
        paintKind({17, 18, 19, 20, 21, 22, 23});
        line = 150;
        // Lists the stored pairs in place of the lineal entries and sets the roof total from them.
        // During loading the handler ends just after this, without colouring the option cells.
        ArrayToListbox();
        if (mFormLoading)
            return;
        line = 170;
        ChangeToTimes();
        line = 180;
        ColorOptionCells();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub OptField_Click"), line,
                    e.number(), e.description());
    }
}

// The switch to a lineal kind: the work on the kind being left is
// committed and stored, then the new kind's entries are listed.
void TEGDESK::lineal(int code, int column, const QString &caption)
{
    // Leaving roof area: startimes() commits a typed pair, or relists the stored pairs if nothing
    // is typed and nothing listed, and ToArray then stores the list and empties it. Both need the
    // mode to be 14 still.
    if (mMeasureMode == 14) {
        startimes();
        ToArray(QStringLiteral("Na"));
    }
    changeToPlus();
    LblEnter->setCaption(caption);
    // start() adds to the kind held in mMeasureMode and mMeasureColumn, so it runs before either
    // is changed. Choosing the current kind again commits nothing here, and its typed entry stays
    // in the box.
    if (mMeasureMode != code && (code != 15 || mMeasureMode > 15))
        start();
    if (mMeasureMode != code)
        dropRefusedEntry();
    // Stores the old kind's list and empties it. The emptying is needed as well: CmdRecall_Click
    // returns early when entries are listed, and the old ones would stay under the new kind.
    Movenumbers(QStringLiteral("Na"));
    mMeasureMode = code;
    LinesBlack();
    // One set of line numbers for each column, so column has to be from 0 to 4, and a new lineal
    // kind needs a set of its own here.
    static const std::vector<int> lines[] = {{5, 6, 11, 12}, {13, 14}, {10}, {1, 2, 3, 4, 7, 8, 9}, {15, 16}};
    paintKind(lines[column]);
    mMeasureColumn = column;
    // The mode and column are the new ones by now, so this lists the new kind's stored entries and
    // restores their sum.
    CmdRecall_Click();
}

void TEGDESK::OptHip_Click()
{
    // Choosing Hip also brings a hidden window back, but not while the form or the program is
    // still starting, when it must not appear early.
    if (!isVisible() && !mFormLoading && !mStartingUp && !gMainFormInitializing)
        setVisible(true);
    linealOptionClick(15, 0, QStringLiteral(" Hip"), QStringLiteral("opthip "));
}

// The switch of a lineal option (Hip, Top Ridge, Valley, Eave): the entry
// box takes the focus when focus is set, the recap follows the new kind and
// the units are rounded.
void TEGDESK::switchLineal(int code, int column, const QString &caption, bool focus)
{
    lineal(code, column, caption);
    if (focus && TextboxAdd->isVisible())
        TextboxAdd->setFocus();
    UpDateFloatGrid();
    if (gRoundUpMaterials)
        RoundUnitsUp();
}

// Hip, Top Ridge and Valley, which differ only in their kind, column and caption.
void TEGDESK::linealOptionClick(int code, int column, const QString &caption, const QString &failureName)
{
    try {
        switchLineal(code, column, caption, true);
        ColorOptionCells();
    } catch (const AppError &e) {
        plainBox(failureName, e);
    }
}

void TEGDESK::OptRidge_Click()
{
    linealOptionClick(16, 1, QStringLiteral("Top Ridge"), QStringLiteral("optridge "));
}

// Does the work of linealOptionClick with two differences: the entry box gets no focus while a job
// is loading, and once the switch itself has succeeded a later step that fails does not stop the
// rest. A failure in the switch is reported and ends the handler.
void TEGDESK::OptRake_Click()
{
    try {
        lineal(17, 2, QStringLiteral(" Rakes"));
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub OptRake_Click"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub OptRake_Click"), 0);
        return;
    }
    // From here on a failing step is passed over.
    auto step = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const AppError &) {
        }
    };
    step([&] {
        if (!mLoading && TextboxAdd->isVisible())
            TextboxAdd->setFocus();
    });
    step([&] { UpDateFloatGrid(); });
    step([&] { ColorOptionCells(); });
    step([&] {
        if (gRoundUpMaterials)
            RoundUnitsUp();
    });
}

void TEGDESK::OptEave_Click()
{
    try {
        OptEaveLikeClick();
        if (TextboxAdd->isVisible())
            TextboxAdd->setFocus();
        ColorOptionCells();
    } catch (const AppError &e) {
        plainBox(QStringLiteral("opteave "), e);
    }
}

void TEGDESK::OptEaveLikeClick()
{
    // Eave's switch without the focus change and the colouring, which OptEave_Click adds after it.
    switchLineal(18, 3, QStringLiteral(" Eave"), false);
}

void TEGDESK::OptValley_Click()
{
    linealOptionClick(19, 4, QStringLiteral(" Valley"), QStringLiteral("Optvalley "));
}

// Runs the six handlers directly, so each kind is stored, recalled and its sum passed to
// PutSumsInNumbers once more. The order ends with Valley, so after a full run mMeasureMode is 19,
// whatever kind was current before.
void TEGDESK::UpdateIfPitchAdded()
{
    OptField_Click();
    OptHip_Click();
    OptRidge_Click();
    OptRake_Click();
    OptEave_Click();
    OptValley_Click();
}

// ---- The list and its store

void TEGDESK::ToArray(const QString &YeNa)
{
    // Stores the listed pairs, then empties the list; only "yes" lists them again, while any other
    // text leaves the list empty for the kind that follows. An empty list is stored as it is, so
    // callers must have the pairs listed first.
    try {
        RoofAreaToArray();
        ListBoxdetail->Clear();
        Labeltotal->setCaption(QString());
        if (YeNa == QLatin1String("yes"))
            ArrayToListbox();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub ToArray(YeNa)"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub ToArray(YeNa)"), 0);
    }
}

// Reads the pairs back from the list's own text, replaces the stored ones with them and sets the
// roof total to the sum of the listed areas. Parts 0, 2 and 4 of "12 x 10.00 = 120.00" give 12, 10
// and 120.
void TEGDESK::RoofAreaToArray()
{
    QList<MeasurePair> pairs;
    Currency total;
    for (const QString &item : listItems()) {
        const QStringList parts = item.split(QLatin1Char(' '));
        MeasurePair p;
        p.length = Val(parts.value(0));
        p.width = Val(parts.value(2));
        p.area = Val(parts.value(4));
        total += CCur(p.area);
        pairs << p;
    }
    mMeasurements.storePairs(pairs);
    mRoofAreaTotal = total;
}

// Rebuilds the list and the roof total from the stored pairs, and switches to the layout for
// pairs. A failure of the layout does not keep the pairs from being listed.
void TEGDESK::ArrayToListbox()
{
    try {
        ChangeToTimes();
    } catch (const AppError &) {
    }
    if (!mLoading)
        mRoofAreaTotal = Currency();
    Currency total;
    ListBoxdetail->Clear();
    for (const MeasurePair &p : mMeasurements.pairs()) {
        try {
            // The area is worked out again from length and width rather than taken from the store.
            // A pair that raises an error is passed over and the rest still listed, and one with
            // both sides zero gets no row.
            const Currency area = CCur(p.length * p.width);
            total += area;
            if (p.length != 0 || p.width != 0)
                ListBoxdetail->AddItem(CStr(p.length) + QStringLiteral(" x ") + CStr(p.width) + QStringLiteral(" = ")
                                       + CStr(area));
        } catch (const AppError &) {
        }
    }
    // The total is always the listed sum, also while a job is being opened.
    mRoofAreaTotal = total;
    Labeltotal->setCaption(ListBoxdetail->ListCount() ? CStr(mRoofAreaTotal) : QString());
}

void TEGDESK::InArray()
{
    try {
        // An empty list is not stored, so passing through a kind without its entries listed cannot
        // wipe what the table holds for it. A list the user has emptied on purpose is stored by
        // CmdCe_Click instead.
        if (gMainFormInitializing || mStartingUp || mMeasureMode == 14 || ListBoxdetail->ListCount() == 0)
            return;
        PlusNumbersToArray();
        CheckRows();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub InArray()"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub InArray()"), 0);
    }
}

void TEGDESK::PlusNumbersToArray()
{
    mMeasurements.storeLineal(mMeasureColumn, listItems());
}

// Stores the current kind's list without clearing it, so entry can go on afterwards. Unlike
// InArray it has no test for an empty list: what is listed, even nothing, replaces what the table
// holds.
void TEGDESK::FillRoofValues()
{
    try {
        if (mMeasureMode == 14)
            RoofAreaToArray();
        else if (mMeasureMode >= 15 && mMeasureMode <= 19)
            PlusNumbersToArray();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub FillRoofValues"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub FillRoofValues"), 0);
    }
}

void TEGDESK::ListboxToArray()
{
    PlusNumbersToArray();
}

void TEGDESK::Movenumbers(const QString &YaNa)
{
    try {
        // Store first, then clear: InArray reads the entries from the list box, which is emptied
        // just below. The sum is reset with the list because it belongs to those entries.
        InArray();
        if (ListBoxdetail->ListCount() > 0) {
            ListBoxdetail->Clear();
            Labeltotal->setCaption(QString());
            mRunningSum = Currency();
        }
        if (YaNa == QLatin1String("yes"))
            NxtOption();
    } catch (const AppError &e) {
        plainBox(QStringLiteral("MoveNumbers "), e);
    }
}

void TEGDESK::CmdRecall_Click()
{
    if (mMeasureMode == 14) {
        CmdXRecall();
        return;
    }
    // Listed entries are the newest state and may not be stored yet, so they are left alone and
    // only the focus moves.
    if (ListBoxdetail->ListCount() > 0) {
        if (TextboxAdd->isVisible())
            TextboxAdd->setFocus();
        return;
    }
    ListBoxdetail->Clear();
    QStringList listed;
    // One call gives both the entries and their sum, so the list and mRunningSum match from the
    // start.
    mRunningSum = mMeasurements.recallLineal(mMeasureColumn, &listed);
    for (const QString &item : listed)
        ListBoxdetail->AddItem(item);
    Labeltotal->setCaption(CStr(mRunningSum));
    PutSumsInNumbers(mRunningSum);
}

void TEGDESK::CmdXRecall()
{
    try {
        // As in CmdRecall_Click, a list that already has pairs is not read again; only the layout
        // and the focus are restored.
        if (ListBoxdetail->ListCount() > 0) {
            ChangeToTimes();
            if (Txtimes1->isVisible())
                Txtimes1->setFocus();
            return;
        }
        ArrayToListbox();
        PutSumsInNumbers(mRunningSum);
    } catch (const AppError &e) {
        plainBox(QStringLiteral("CmdXRecall()   "), e);
    }
}

// Removes the selected entry of a lineal kind, or the last one when none is selected, and brings
// the sum, the grid, the details and the table in line. Roof area goes to cmdxclear, which works
// out its total differently.
void TEGDESK::CmdCe_Click()
{
    try {
        if (mMeasureMode == 14) {
            cmdxclear();
            return;
        }
        // In this column of the grid, entry n of the list, counted from 0, stands in row n + 2 and
        // the total in the last row.
        const int col = mMeasureMode - 13;
        const int lastRow = g2->Rows() - 1;
        const int b = ListBoxdetail->ListIndex();
        if (b < 0) {
            Labeltotal->setCaption(QString());
            // With nothing left to remove, the views are refreshed and the empty list is stored,
            // so old entries do not come back on the next recall.
            if (ListBoxdetail->ListCount() == 0) {
                UpDateFloatGrid();
                ClipGridTofrmNumberDetails();
                RefreshJobCostGrid();
                ListboxToArray();
                return;
            }
            const int last = ListBoxdetail->ListCount() - 1;
            mRunningSum -= MeasurementTable::valueOf(ListBoxdetail->List(last));
            ListBoxdetail->RemoveItem(last);
            if (lastRow >= 2) {
                g2->setTextMatrix(lastRow, col, QString());
                // The entry is already gone from the list, so the new count is the old index: of
                // three entries in rows 2 to 4 the third is removed, the count is 2, and row 4 is
                // blanked.
                g2->setTextMatrix(ListBoxdetail->ListCount() + 2, col, QString());
                g2->setTextMatrix(lastRow, col, Format(mRunningSum, QStringLiteral("Fixed")));
            }
            UpDateFloatGrid();
            ClipGridTofrmNumberDetails();
            if (TextboxAdd->isVisible())
                TextboxAdd->setFocus();
            PutSumsInNumbers(mRunningSum);
            if (ListBoxdetail->ListCount() > 0)
                Labeltotal->setCaption(CStr(mRunningSum));
            UpDateFloatGrid();
            ClipGridTofrmNumberDetails();
            ListboxToArray();
            return;
        }
        mRunningSum -= MeasurementTable::valueOf(ListBoxdetail->List(b));
        ListBoxdetail->RemoveItem(b);
        if (lastRow >= 2) {
            // The total is blanked before the entry's row is taken out and written again
            // afterwards with the new sum, so the old total is not in the column while its rows
            // change.
            g2->setTextMatrix(lastRow, col, QString());
            g2->setTextMatrix(b + 2, col, QString());
            RemoveItem(col, b + 2, false);
            g2->setTextMatrix(lastRow, col, Format(mRunningSum, QStringLiteral("Fixed")));
        }
        Labeltotal->setCaption(CStr(mRunningSum));
        PutSumsInNumbers(mRunningSum);
        // With the selection cleared, the next call removes the last entry unless the user selects
        // another.
        ListBoxdetail->setListIndex(-1);
        UpDateFloatGrid();
        ClipGridTofrmNumberDetails();
        if (TextboxAdd->isVisible())
            TextboxAdd->setFocus();
        // Stored last, from the shortened list. InArray would skip a list that has just become
        // empty, and the removed entry would return on the next recall.
        ListboxToArray();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub CmdCe_Click"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub CmdCe_Click"), 0);
    }
}

// The roof area counterpart of CmdCe_Click. It subtracts nothing: the pair is removed from the
// list, and ToArray then sums up what is left.
void TEGDESK::cmdxclear()
{
    try {
        const int lastRow = g2->Rows() - 1;
        const int i = ListBoxdetail->ListIndex();
        if (i >= 0) {
            if (lastRow >= 2)
                g2->setTextMatrix(i + 2, 1, QString());
            ListBoxdetail->RemoveItem(i);
            // Stores the shortened list, lists it again and sets mRoofAreaTotal from it. The grid,
            // the label and PutSumsInNumbers below use that total, so they have to come after this
            // call.
            ToArray(QStringLiteral("yes"));
            if (lastRow >= 2) {
                g2->setTextMatrix(lastRow, 1, QString());
                RemoveItem(1, i + 2, false);
                g2->setTextMatrix(lastRow, 1, Format(mRoofAreaTotal, QStringLiteral("Fixed")));
            }
            Labeltotal->setCaption(CStr(mRoofAreaTotal));
            PutSumsInNumbers(mRoofAreaTotal);
            UpDateFloatGrid();
            ClipGridTofrmNumberDetails();
            ListBoxdetail->setListIndex(-1);
            if (Txtimes1->isVisible())
                Txtimes1->setFocus();
            return;
        }
        const int n = ListBoxdetail->ListCount();
        if (n >= 1) {
            ListBoxdetail->RemoveItem(n - 1);
            if (lastRow >= 2) {
                g2->setTextMatrix(lastRow, 1, QString());
                // The last of n pairs has index n - 1 and so stands in row n + 1: with three pairs
                // that is row 4.
                RemoveItem(1, n + 1, true);
            }
            Labeltotal->setCaption(QString());
            TotalPrice();
            ToArray(QStringLiteral("yes"));
            // After the last pair is gone the total is zero, and the label is left blank rather
            // than showing it. The total row of the grid, blanked above, is not written again
            // either.
            if (ListBoxdetail->ListCount() == 0)
                Labeltotal->setCaption(QString());
            PutSumsInNumbers(mRoofAreaTotal);
            if (Txtimes1->isVisible())
                Txtimes1->setFocus();
            if (ListBoxdetail->ListCount() > 0) {
                PutSumsInNumbers(mRoofAreaTotal);
                Labeltotal->setCaption(CStr(mRoofAreaTotal));
                // The total first: the Number Details window copies the grid as it stands.
                if (lastRow >= 2)
                    g2->setTextMatrix(lastRow, 1, Format(mRoofAreaTotal, QStringLiteral("Fixed")));
                UpDateFloatGrid();
                ClipGridTofrmNumberDetails();
            } else {
                UpDateFloatGrid();
                ClipGridTofrmNumberDetails();
            }
            return;
        }
        // Nothing was listed, so only the price, the label and the detail views are brought up to
        // date.
        TotalPrice();
        Labeltotal->setCaption(QString());
        if (Txtimes1->isVisible())
            Txtimes1->setFocus();
        UpDateFloatGrid();
        ClipGridTofrmNumberDetails();
    } catch (const AppError &e) {
        plainBox(QStringLiteral("cmdxclear "), e);
    }
}

void TEGDESK::CheckArrayStatus()
{
    try {
        if (mMeasureMode == 14) {
            const MeasureCell area = mMeasurements.cell(0, MeasurementTable::AreaCol);
            const bool noFirstArea = area.isEmpty() || MeasurementTable::valueOf(area.savedText()) == Currency();
            // The pairs are stored only when the field label shows a value above zero while the
            // table's first area is empty or zero, that is, when the list has not reached the
            // table yet. With a first area already stored nothing is rewritten.
            if (Val(LabelField->Caption()) > 0 && noFirstArea) {
                ToArray(QStringLiteral("Na"));
                // The stored pairs are listed again at once.
                ArrayToListbox();
            }
        } else if (mMeasureMode > 14) {
            // A lineal list is stored and stays listed; an empty one is skipped by InArray.
            InArray();
        }
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub CheckArrayStatus()"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub CheckArrayStatus()"), 0);
    }
}
