/*
 * Checks the events, values, focus moves, colours and twip geometry of the platform controls,
 * driving them both from code and with simulated keys and clicks. A typical test builds controls
 * on a local form, connects lambdas that write to a log or a counter, acts, and compares the
 * record with the exact sequence expected. Tests that depend on the keyboard focus first pass
 * their form through activate(). Forms, controls and logs are local to a test, while the
 * process-wide cursor override and update lock are released again before their tests end.
 */
#include "platform/runtime/AppError.h"
#include "support/AppMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "support/BackColour.h"
#include "support/KeyedBoxes.h"
#include "support/TypeLetters.h"

#include <QDialog>
#include <QMessageBox>
#include <QtTest>

#include <future>
#include <thread>
#include <functional>

namespace {

// A form that sees keys first when its KeyPreview is set.
class PreviewForm : public QWidget, public KeyPreviewForm {
public:
    // Public so that a test can let the box's handlers write to the same list; one shared log is
    // what shows the order between form and box.
    QStringList log;
    // When set, Form_KeyPress turns digits into 0, which drops the key before the box's own
    // KeyPress handler would see it.
    bool dropDigits = false;
    void Form_KeyDown(int &KeyCode, int) override { log << QString("form.KeyDown %1").arg(KeyCode); }
    void Form_KeyUp(int &KeyCode, int) override { log << QString("form.KeyUp %1").arg(KeyCode); }
    void Form_KeyPress(int &KeyAscii) override
    {
        // Logged before the code is changed, so a dropped "1" still shows as 49 in the log.
        log << QString("form.KeyPress %1").arg(KeyAscii);
        if (dropDigits && KeyAscii >= '0' && KeyAscii <= '9')
            KeyAscii = 0;
    }
};

// Passed by reference into the handlers of the table-driven test, so that one assignment's Click
// and Change totals are read apart from each other.
struct Counts {
    int click = 0;
    int change = 0;
};

// Shows the form and waits until it is the active window, since Qt gives a widget the keyboard
// focus only inside an active window. Returns false if the wait times out; callers wrap it in
// QVERIFY so that the test stops there instead of failing later on missing focus events. Children
// should be added before the call, as a child created under a visible parent stays hidden until it
// is shown itself.
bool activate(QWidget &form)
{
    form.resize(300, 200);
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

} // namespace

// Qt Test runs the private slots as separate tests. Where a slot has a twin ending in _data, the
// twin runs first to fill a table, and the test then runs once per row, reading the row through
// QFETCH. A new table test needs both slots, with column names and types that match the QFETCH
// lines.
class tst_controls : public QObject {
    Q_OBJECT
private slots:
    void codeSetRaisesClickAndChange_data();
    void codeSetRaisesClickAndChange();
    void dropDownListTakesOnlyItsOwnTexts();
    void labelCaptionsArePlainText();
    void userActionsRaiseClickAndChange();
    void keyAsciiCodes_data();
    void keyAsciiCodes();
    void keyPressSwallowsOrReplaces();
    void inputMethodCommitMeetsTheKeyFilter();
    void keyDownZeroSuppressesTheKey();
    void keyPreviewRunsFormFirst();
    void validateFollowsCausesValidation_data();
    void validateFollowsCausesValidation();
    void handlerSettingItsOwnValueNests();
    void setFocusOnHiddenOrDisabledIsError5();
    void placeWorksInTwips();
    void editableComboKeysRunOnce();
    void editableComboKeepsTypedText_data();
    void editableComboKeepsTypedText();
    void editableComboPickByKeyIsAClick();
    void optionClicksOnlyOnAChange();
    void userClickNeverGraysACheckBox();
    void removingTheSelectedEntryLeavesNone();
    void textBoxCaretStartsAtZero();
    void switchingWindowsRunsNoValidate();
    void oneWindowUpdateLockAtATime();
    void screenMousePointerZeroRemovesOverrides();
    void pictureBoxMouseInTwips();
    void pictureBoxShowsAPictureMadeElsewhere();
    void fixedBorderHasOnlyItsButtons();
    void checkAndOptionShowTheirBackColor();
    void textBoxShowsItsBackColorInside();
};

void tst_controls::codeSetRaisesClickAndChange_data()
{
    // The string in this column is a key into the map of lambdas in the test below, so a new row
    // needs an entry there under the same text.
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("changes");
    QTest::newRow("text box, same text") << "text same" << 0 << 0;
    QTest::newRow("text box, new text") << "text new" << 0 << 1;
    // Index 0 is already selected, yet a Click is expected: for combos and lists the assignment
    // itself counts, not the change. Check boxes and options differ, as their "same" rows expect
    // 0.
    QTest::newRow("combo, same index") << "combo index same" << 1 << 0;
    QTest::newRow("combo, new index") << "combo index new" << 1 << 0;
    QTest::newRow("combo, index -1") << "combo index -1" << 1 << 0;
    QTest::newRow("editable combo, same text") << "combo text same" << 0 << 0;
    QTest::newRow("editable combo, new text") << "combo text new" << 0 << 1;
    // Setting the text to "two" does select entry 1, but it is reported as a Change and not as a
    // Click. Only an assignment to ListIndex clicks.
    QTest::newRow("editable combo, an entry's text") << "combo text entry" << 0 << 1;
    QTest::newRow("list, same index") << "list index same" << 1 << 0;
    QTest::newRow("list, new index") << "list index new" << 1 << 0;
    // The new entry goes in at index 0, above the selected one, and is taken out again before the
    // list is emptied. The selected entry is moved and then lost, and neither may raise a Click.
    QTest::newRow("list, add and clear") << "list add clear" << 0 << 0;
    QTest::newRow("check box, same value") << "check same" << 0 << 0;
    QTest::newRow("check box, new value") << "check new" << 1 << 0;
    QTest::newRow("option, true again") << "option true again" << 0 << 0;
    QTest::newRow("option, true") << "option true" << 1 << 0;
    // Clearing the selected option is silent, so a handler on an option runs only when that option
    // becomes the chosen one.
    QTest::newRow("option, false") << "option false" << 0 << 0;
    QTest::newRow("label caption") << "label caption" << 0 << 1;
}

void tst_controls::codeSetRaisesClickAndChange()
{
    QFETCH(QString, assignment);
    QFETCH(int, clicks);
    QFETCH(int, changes);
    QWidget form;
    Counts n;
    // These handlers are connected only after the controls have their starting values, because
    // setting those values raises events too and would spoil the counts. The start is text "old",
    // index 0 in combo and list, check box 1 and the first option true.
    auto click = [&n] { ++n.click; };
    auto change = [&n] { ++n.change; };
    auto *text = new TextBox(&form);
    text->setText("old");
    auto *combo = new ComboBox(&form, true);
    combo->AddItem("one");
    combo->AddItem("two");
    combo->setListIndex(0);
    auto *list = new ListBox(&form);
    list->AddItem("one");
    list->AddItem("two");
    list->setListIndex(0);
    auto *check = new CheckBox(&form);
    check->setValue(1);
    auto *option = new OptionButton(&form);
    auto *option2 = new OptionButton(&form);
    option->setValue(true);
    auto *label = new Label(&form);
    for (auto *c : {text}) connect(c, &TextBox::Change, change);
    connect(combo, &ComboBox::Click, click);
    connect(combo, &ComboBox::Change, change);
    connect(list, &ListBox::Click, click);
    connect(check, &CheckBox::Click, click);
    connect(option, &OptionButton::Click, click);
    connect(option2, &OptionButton::Click, click);
    connect(label, &Label::Change, change);

    // A QCOMPARE inside one of these lambdas records a failure but returns only from the lambda,
    // so the counts further down are still compared.
    const QMap<QString, std::function<void()>> set = {
        {"text same", [&] { text->setText("old"); }},
        {"text new", [&] { text->setText("new"); }},
        {"combo index same", [&] { combo->setListIndex(0); }},
        {"combo index new", [&] { combo->setListIndex(1); }},
        {"combo index -1", [&] { combo->setListIndex(-1); }},
        {"combo text same", [&] { combo->setText("one"); }},
        {"combo text new", [&] { combo->setText("three"); QCOMPARE(combo->ListIndex(), -1); }},
        {"combo text entry", [&] { combo->setText("two"); QCOMPARE(combo->ListIndex(), 1); }},
        {"list index same", [&] { list->setListIndex(0); }},
        {"list index new", [&] { list->setListIndex(1); }},
        {"list add clear", [&] { list->AddItem("x", 0); list->RemoveItem(0); list->Clear(); }},
        {"check same", [&] { check->setValue(1); }},
        {"check new", [&] { check->setValue(0); }},
        {"option true again", [&] { option->setValue(true); }},
        {"option true", [&] { option2->setValue(true); }},
        {"option false", [&] { option->setValue(false); }},
        {"label caption", [&] { label->setCaption("x"); }},
    };
    // Looking up an unknown key in a const QMap yields an empty std::function, and calling that
    // throws. This check turns a mistyped row into a plain test failure.
    QVERIFY(set.contains(assignment));
    set[assignment]();
    QCOMPARE(n.click, clicks);
    QCOMPARE(n.change, changes);
    // Guards the exclusion between the two options. In the "option true" row option2 takes over
    // and option falls back to false, and the single Click expected there shows that the option
    // switched off stays silent. Both may be false, as after "option false".
    QVERIFY(!(option->Value() && option2->Value()));
}

void tst_controls::dropDownListTakesOnlyItsOwnTexts()
{
    ComboBox combo(nullptr, false);
    combo.AddItem("Shingles");
    combo.AddItem("Metal");
    QCOMPARE(combo.ListIndex(), -1);
    int clicks = 0;
    connect(&combo, &ComboBox::Click, [&] { ++clicks; });
    // The lower-case text must find "Metal", so entries are matched without regard to case, and on
    // this drop-down list a match counts as a pick: one Click.
    combo.setText("metal");
    QCOMPARE(combo.ListIndex(), 1);
    QCOMPARE(clicks, 1);
    try {
        combo.setText("Tile");
        QFAIL("no error");
    } catch (const AppError &e) {
        // A text that no entry has is refused with error 383, and the selection made before it
        // must survive, as the index check below confirms.
        QCOMPARE(e.number(), 383);
    }
    QCOMPARE(combo.ListIndex(), 1);
    // Reading past the last entry gives an empty string and raises no error.
    QCOMPARE(combo.List(5), QString());
}

void tst_controls::userActionsRaiseClickAndChange()
{
    QWidget form;
    auto *text = new TextBox(&form);
    auto *check = new CheckBox(&form, "Tick");
    auto *list = new ListBox(&form);
    // The three controls are placed apart so that a click meant for one cannot land on another. In
    // pixels, at 15 twips each, the check box is 20 high, and the click at y 10 hits its middle.
    place(text, 0, 0, 1500, 300);
    place(check, 0, 450, 1500, 300);
    place(list, 0, 900, 1500, 900);
    list->AddItem("one");
    list->AddItem("two");
    QVERIFY(activate(form));
    QStringList log;
    connect(text, &TextBox::Change, [&] { log << "Change " + text->Text(); });
    connect(check, &CheckBox::Click, [&] { log << QString("check.Click %1").arg(check->Value()); });
    connect(list, &ListBox::Click, [&] { log << QString("list.Click %1").arg(list->ListIndex()); });
    text->SetFocus();
    QTest::keyClicks(text, "ab");
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, 10));
    const QRect second = list->visualItemRect(list->item(1));
    // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
    // coordinates too, so the click has to go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(log, QStringList({"Change a", "Change ab", "check.Click 1", "list.Click 1"}));
}

void tst_controls::keyAsciiCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ascii");
    QTest::newRow("a") << int(Qt::Key_A) << 0 << "a" << 97;
    QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << 65;
    // A Ctrl key with a letter gives the letter's place in the alphabet: O is the 15th letter, C
    // the 3rd, Z the 26th. The rows for O and C carry no text, so the code has to come from the
    // key and its modifier.
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "" << 15;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "" << 3;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "\x1a" << 26;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << 13;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "" << 8;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "" << 27;
    QTest::newRow("e acute in cp1252") << int(Qt::Key_Eacute) << 0 << QString(QChar(0xE9)) << 0xE9;
    // The euro sign is U+20AC in Unicode but 0x80 in Windows-1252. A real conversion is needed;
    // cutting off the low byte would give 0xAC. The row above cannot show this, because e acute
    // has the number 0xE9 in both.
    QTest::newRow("euro in cp1252") << int(Qt::Key_unknown) << 0 << QString(QChar(0x20AC)) << 0x80;
    // Outside the code page a key arrives as "?", so a filter sees it.
    QTest::newRow("omega") << int(Qt::Key_unknown) << 0 << QStringLiteral("\u03A9") << 63;
    QTest::newRow("arabic-indic digit") << int(Qt::Key_unknown) << 0 << QStringLiteral("\u0663") << 63;
    // The emoji takes two UTF-16 units in a QString, yet the test expects exactly one KeyPress, so
    // a surrogate pair counts as a single character.
    QTest::newRow("emoji") << int(Qt::Key_unknown) << 0 << QStringLiteral("\U0001F600") << 63;
}

void tst_controls::keyAsciiCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, ascii);
    QWidget form;
    auto *box = new TextBox(&form);
    QVERIFY(activate(form));
    box->SetFocus();
    QList<int> seen;
    connect(box, &TextBox::KeyPress, [&](int &a) { seen << a; });
    // The event is built by hand so that key, modifiers and text reach the box exactly as the row
    // gives them; QTest::keyClick would work out the text itself.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(box, &press);
    QCOMPARE(seen, QList<int>({ascii}));
}

void tst_controls::keyPressSwallowsOrReplaces()
{
    QWidget form;
    auto *box = new TextBox(&form);
    QVERIFY(activate(form));
    box->SetFocus();
    int changes = 0;
    connect(box, &TextBox::Change, [&] { ++changes; });
    // The handler changes the key through its reference: 0 swallows it and another code replaces
    // it. For "a1b2" that means 97 becomes 65, "1" is dropped, 98 becomes 66 and "2" is dropped,
    // which leaves "AB" and two Change events, as swallowed keys raise none.
    connect(box, &TextBox::KeyPress, [](int &KeyAscii) {
        if (KeyAscii >= '0' && KeyAscii <= '9')
            KeyAscii = 0;
        else if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    });
    QTest::keyClicks(box, "a1b2");
    QCOMPARE(box->Text(), QString("AB"));
    QCOMPARE(changes, 2);
    // A character the code page lacks, left alone by the filter, is typed as itself.
    typeLetters(box, QStringLiteral("\u03A9"));
    QCOMPARE(box->Text(), QStringLiteral("AB\u03A9"));
}

// An input method's commit is typed through the filter, character by
// character; a box without a filter takes it as it comes.
void tst_controls::inputMethodCommitMeetsTheKeyFilter()
{
    QWidget form;
    auto *digits = new TextBox(&form);
    auto *plain = new TextBox(&form);
    QVERIFY(activate(form));
    connect(digits, &TextBox::KeyPress, [](int &KeyAscii) {
        if (KeyAscii < '0' || KeyAscii > '9')
            KeyAscii = 0;
    });
    auto commit = [](TextBox *box, const QString &text) {
        box->setFocus();
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(box, &e);
    };
    commit(digits, QStringLiteral("\u03A9\u0663" "2\u00E9\U0001F600" "5"));
    // Omega, the arabic-indic digit and the emoji arrive as 63 and e acute as 233, which are
    // outside 48 to 57, so only "2" and "5" get through. Testing the Unicode character for being a
    // digit would wrongly let U+0663 in.
    QCOMPARE(digits->Text(), QStringLiteral("25"));
    commit(plain, QStringLiteral("\u0142\U0001F600"));
    QCOMPARE(plain->Text(), QStringLiteral("\u0142\U0001F600"));
}

void tst_controls::keyDownZeroSuppressesTheKey()
{
    QWidget form;
    auto *box = new TextBox(&form);
    QVERIFY(activate(form));
    box->SetFocus();
    QList<int> downs, presses;
    connect(box, &TextBox::KeyDown, [&](int &KeyCode, int Shift) {
        downs << KeyCode << Shift;
        if (KeyCode == 'X')
            KeyCode = 0;
    });
    connect(box, &TextBox::KeyPress, [&](int &KeyAscii) { presses << KeyAscii; });
    QTest::keyClick(box, Qt::Key_X);
    QTest::keyClick(box, Qt::Key_F5);
    QTest::keyClick(box, Qt::Key_Y);
    QCOMPARE(box->Text(), QString("y"));
    // KeyDown carries the key's code, 'X' even for a lower-case x, followed here by the Shift
    // value. F5 is 116 and raises KeyDown without a KeyPress, and the suppressed X never reaches
    // KeyPress, which is why only 'y' is in the other list.
    QCOMPARE(downs, QList<int>({'X', 0, 116, 0, 'Y', 0}));
    QCOMPARE(presses, QList<int>({'y'}));
    downs.clear();
    QTest::keyClick(box, Qt::Key_Delete, Qt::AltModifier);
    // QTest presses the Alt key itself before Delete, so two KeyDown events come: Alt as 18, then
    // Delete as 46, both with 4 in Shift for the held Alt.
    QCOMPARE(downs, QList<int>({18, 4, 46, 4}));
}

// One key: KeyDown, KeyPress (the form's first), the key's effect, Change, KeyUp.
void tst_controls::keyPreviewRunsFormFirst()
{
    PreviewForm form;
    form.setKeyPreview(true);
    form.dropDigits = true;
    auto *box = new TextBox(&form);
    QVERIFY(activate(form));
    box->SetFocus();
    connect(box, &TextBox::KeyDown, [&](int &KeyCode, int) { form.log << QString("box.KeyDown %1").arg(KeyCode); });
    connect(box, &TextBox::KeyPress, [&](int &KeyAscii) { form.log << QString("box.KeyPress %1").arg(KeyAscii); });
    connect(box, &TextBox::Change, [&] { form.log << "box.Change " + box->Text(); });
    connect(box, &TextBox::KeyUp, [&](int &KeyCode, int) { form.log << QString("box.KeyUp %1").arg(KeyCode); });
    QTest::keyClicks(box, "a1");
    QCOMPARE(box->Text(), QString("a"));
    // "a" runs the full chain. For "1" the form sets KeyAscii to 0, so box.KeyPress and box.Change
    // are missing, while KeyUp still reaches both form and box.
    QCOMPARE(form.log, QStringList({"form.KeyDown 65", "box.KeyDown 65", "form.KeyPress 97", "box.KeyPress 97",
                                    "box.Change a", "form.KeyUp 65", "box.KeyUp 65",
                                    "form.KeyDown 49", "box.KeyDown 49", "form.KeyPress 49",
                                    "form.KeyUp 49", "box.KeyUp 49"}));
}

void tst_controls::validateFollowsCausesValidation_data()
{
    QTest::addColumn<bool>("causesValidation");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("asks"); // the handler asks a real box first
    QTest::addColumn<QStringList>("events");
    QTest::newRow("validating target") << true << false << false
        << QStringList{"a.Validate", "a.LostFocus", "b.GotFocus"};
    QTest::newRow("validation cancelled") << true << true << false << QStringList{"a.Validate"};
    // The box takes the focus and gives it back (its focus events are not
    // checked here): the click that moved it is still abandoned.
    QTest::newRow("validation cancelled after a box") << true << true << true << QStringList{};
    // The handler would cancel here too, but it is not asked: a target that does not cause
    // validation takes the focus whatever the box being left contains.
    QTest::newRow("target without CausesValidation") << false << true << false
        << QStringList{"a.LostFocus", "b.GotFocus"};
}

void tst_controls::validateFollowsCausesValidation()
{
    QFETCH(bool, causesValidation);
    QFETCH(bool, cancel);
    QFETCH(bool, asks);
    QFETCH(QStringList, events);
    KeyedBoxes boxes({Qt::Key_N});
    QWidget form;
    auto *a = new TextBox(&form);
    auto *b = new CheckBox(&form, "b");
    place(b, 0, 600, 1500, 300);
    b->setCausesValidation(causesValidation);
    QVERIFY(activate(form));
    a->SetFocus();
    QStringList log;
    // Cancel is set only after the question has been answered, since QMessageBox::question blocks.
    // Validation therefore has to cope with a nested event loop, and with focus changes, while its
    // handler is still running.
    connect(a, &TextBox::Validate, [&](bool &Cancel) {
        log << "a.Validate";
        if (asks)
            QMessageBox::question(&form, "Check", "Keep this value?");
        Cancel = cancel;
    });
    connect(a, &TextBox::LostFocus, [&] { log << "a.LostFocus"; });
    connect(b, &CheckBox::GotFocus, [&] { log << "b.GotFocus"; });
    connect(b, &CheckBox::Click, [&] { log << "b.Click"; });
    // A click on b: the focus events come first, then the click itself.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 10));
    // The focus stays on a only if the target causes validation and the handler also cancels; that
    // holds in two of the four rows.
    const bool stays = causesValidation && cancel;
    if (asks)
        QVERIFY2(log.first() == "a.Validate" && !log.contains("b.Click"), qPrintable(log.join('|')));
    else
        QCOMPARE(log, stays ? events : events + QStringList{"b.Click"});
    QCOMPARE(QApplication::focusWidget(), stays ? static_cast<QWidget *>(a) : b);
    // A click whose focus move was refused must not tick the box either, so its value stays 0;
    // otherwise the same click ticks it to 1.
    QCOMPARE(b->Value(), stays ? 0 : 1);
}

// A handler that sets its own control's value raises the event again, nested.
void tst_controls::handlerSettingItsOwnValueNests()
{
    ListBox list;
    list.AddItem("one");
    list.AddItem("two");
    int clicks = 0;
    connect(&list, &ListBox::Click, [&] {
        // Setting the index raises Click even when it does not change, so without this count the
        // handler would call itself without end. The outer call selects entry 0, the nested one
        // entry 1, and the outer call must not put 0 back once the handler returns.
        if (++clicks == 1)
            list.setListIndex(1);
    });
    list.setListIndex(0);
    QCOMPARE(clicks, 2);
    QCOMPARE(list.ListIndex(), 1);
}

void tst_controls::setFocusOnHiddenOrDisabledIsError5()
{
    QWidget form;
    auto *hidden = new TextBox(&form);
    // Hidden explicitly before the form is shown, so showing the form does not bring it back.
    hidden->hide();
    auto *disabled = new TextBox(&form);
    disabled->setEnabled(false);
    QVERIFY(activate(form));
    for (TextBox *box : {hidden, disabled}) {
        try {
            // Qt's own setFocus raises no error for such a widget, so error 5 has to come from
            // SetFocus itself.
            box->SetFocus();
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), 5);
        }
    }
}

void tst_controls::placeWorksInTwips()
{
    QWidget form;
    auto *box = new TextBox(&form);
    place(box, 120, 480, 2895, 315);
    // At 15 twips to the pixel, 120 is 8, 480 is 32, 2895 is 193 and 315 is 21. These are whole
    // multiples, so Left and Width give back the same twips without rounding loss.
    QCOMPARE(box->geometry(), QRect(8, 32, 193, 21));
    QCOMPARE(Left(box), 120);
    QCOMPARE(Width(box), 2895);
}

void tst_controls::editableComboKeysRunOnce()
{
    QWidget form;
    auto *combo = new ComboBox(&form, true);
    combo->AddItem("one");
    QVERIFY(activate(form));
    combo->SetFocus();
    QList<int> downs;
    int changes = 0;
    connect(combo, &ComboBox::KeyDown, [&](int &KeyCode, int) { downs << KeyCode; });
    connect(combo, &ComboBox::KeyPress, [](int &KeyAscii) { if (KeyAscii == '1') KeyAscii = 0; });
    connect(combo, &ComboBox::Change, [&] { ++changes; });
    // Keys go to whichever widget has the focus, as from a real keyboard. An editable combo works
    // with a line edit inside it, and a key passed between the two must still count once.
    QTest::keyClicks(QApplication::focusWidget(), "a1b");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(combo->Text(), QString("ab"));
    // The swallowed "1" still has its KeyDown, and 37 is the Left arrow, which raises KeyDown but
    // changes no text. Two Changes remain, for "a" and "b".
    QCOMPARE(downs, QList<int>({'A', '1', 'B', 37}));
    QCOMPARE(changes, 2);
}

// Typed text is never completed, and neither Enter nor leaving the box picks
// the entry that has the text; ListIndex is -1 once the user types.
void tst_controls::editableComboKeepsTypedText_data()
{
    // -1 leaves the combo without a selection. Otherwise the entry is picked in code before the
    // handlers are connected, so its Click is not logged.
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<QString>("typed");
    QTest::newRow("prefix of an entry") << -1 << "Shin";
    QTest::newRow("whole entry, then Enter") << -1 << "Shingles";
    QTest::newRow("over a picked entry") << 1 << "Shin";
    QTest::newRow("picked entry's own text") << 0 << "Shingles";
}

void tst_controls::editableComboKeepsTypedText()
{
    QFETCH(int, selectedBefore);
    QFETCH(QString, typed);
    QWidget form;
    auto *combo = new ComboBox(&form, true);
    auto *next = new TextBox(&form);
    place(next, 0, 900, 1500, 300);
    combo->AddItem("Shingles");
    combo->AddItem("Metal");
    if (selectedBefore >= 0)
        combo->setListIndex(selectedBefore);
    QVERIFY(activate(form));
    combo->SetFocus();
    // Selects the text of the picked entry so that typing replaces it; otherwise the new letters
    // would be mixed into "Metal" or "Shingles".
    combo->lineEdit()->selectAll();
    QStringList log;
    connect(combo, &ComboBox::Change, [&] { log << QString("Change %1 %2").arg(combo->Text()).arg(combo->ListIndex()); });
    connect(combo, &ComboBox::Click, [&] { log << "Click"; });
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(combo->Text(), typed);
    // Inline completion would show as a selected tail, such as "gles" after typing "Shin".
    QCOMPARE(combo->lineEdit()->selectedText(), QString());
    // The handler reads ListIndex while Change runs, so the index must already be -1 by then, even
    // when the typed text equals the entry picked before.
    QCOMPARE(log.last(), QString("Change %1 -1").arg(typed));
    // By default Qt's editable combo box acts on Enter by selecting a matching entry or inserting
    // the text as a new one. Here neither may happen, nor when the focus moves on just after.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    next->SetFocus();
    QCOMPARE(combo->Text(), typed);
    QCOMPARE(combo->ListIndex(), -1);
    QVERIFY(!log.contains("Click"));
}

void tst_controls::editableComboPickByKeyIsAClick()
{
    QWidget form;
    auto *combo = new ComboBox(&form, true);
    combo->AddItem("Shingles");
    combo->AddItem("Metal");
    QVERIFY(activate(form));
    combo->SetFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Met");
    QStringList log;
    connect(combo, &ComboBox::Click, [&] { log << QString("Click %1 %2").arg(combo->ListIndex()).arg(combo->Text()); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Typing "Met" selects nothing, so Down starts from -1 and goes to entry 0, not to the entry
    // that begins with the typed letters. Index and text are both up to date when Click runs.
    QCOMPARE(log, QStringList({"Click 0 Shingles"}));
}

void tst_controls::optionClicksOnlyOnAChange()
{
    QWidget form;
    auto *first = new OptionButton(&form, "First");
    auto *second = new OptionButton(&form, "Second");
    place(first, 0, 0, 1500, 300);
    place(second, 0, 450, 1500, 300);
    QVERIFY(activate(form));
    QStringList log;
    connect(first, &OptionButton::Click, [&] { log << "first"; });
    connect(second, &OptionButton::Click, [&] { log << "second"; });
    first->setValue(true);
    first->setValue(true);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 10));
    // Set False and back True: the handler runs although it was selected.
    second->setValue(false);
    second->setValue(true);
    // Five of the seven steps add nothing to the log or repeat a state: only the first
    // setValue(true), the first mouse click on second, and its return to true after false are
    // changes to the chosen state.
    QCOMPARE(log, QStringList({"first", "second", "second"}));
    QVERIFY(!first->Value() && second->Value());
    // Blank room right of a short caption is still the option.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 3, first->height() / 2));
    QVERIFY(first->Value());
}

void tst_controls::userClickNeverGraysACheckBox()
{
    QWidget form;
    auto *check = new CheckBox(&form, "Tick");
    place(check, 0, 0, 1500, 300);
    QVERIFY(activate(form));
    // Set before the handler is connected, so the log begins with the first user action.
    check->setValue(2);
    QList<int> values;
    connect(check, &CheckBox::Click, [&] { values << check->Value(); });
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, 10));
    check->SetFocus();
    QTest::keyClick(check, Qt::Key_Space);
    // From 2 the first click goes to 1, then the value alternates between 0 and 1, and the Space
    // key follows the same rule as the mouse. Only code can set 2.
    QCOMPARE(values, QList<int>({1, 0, 1, 0}));
    check->setValue(2);
    QCOMPARE(check->Value(), 2);
}

void tst_controls::removingTheSelectedEntryLeavesNone()
{
    ListBox list;
    ComboBox combo(nullptr, true);
    ComboBox dropDown(nullptr, false);
    for (const char *item : {"one", "two", "three"}) {
        list.AddItem(item);
        combo.AddItem(item);
        dropDown.AddItem(item);
    }
    list.setListIndex(1);
    combo.setListIndex(1);
    dropDown.setListIndex(1);
    int clicks = 0;
    connect(&list, &ListBox::Click, [&] { ++clicks; });
    connect(&combo, &ComboBox::Click, [&] { ++clicks; });
    list.RemoveItem(1);
    combo.RemoveItem(1);
    dropDown.RemoveItem(1);
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.selectedItems().size(), 0);
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(dropDown.ListIndex(), -1);
    // Losing the selected entry is silent. This has to be compared before the next setListIndex,
    // which raises a Click of its own.
    QCOMPARE(clicks, 0);
    // Removing another entry keeps the selection on its entry.
    list.setListIndex(1);
    list.RemoveItem(0);
    // After the first removal the list holds "one" and "three". With "three" selected at index 1,
    // removing "one" moves it to index 0 and it must stay selected.
    QCOMPARE(list.Text(), QString("three"));
}

void tst_controls::textBoxCaretStartsAtZero()
{
    TextBox box;
    // Typing first leaves the caret behind the fifth letter, so a 0 afterwards can only come from
    // setText. A plain QLineEdit would put the caret at the end of the new text.
    QTest::keyClicks(&box, "typed");
    box.setText("35yr Certainteed");
    QCOMPARE(box.SelStart(), 0);
    QCOMPARE(box.SelLength(), 0);
}

// Moving to another window runs LostFocus only; coming back runs nothing.
void tst_controls::switchingWindowsRunsNoValidate()
{
    QWidget first, second;
    auto *a = new TextBox(&first);
    auto *b = new TextBox(&second);
    QVERIFY(activate(first));
    a->SetFocus();
    QStringList log;
    // Connected after SetFocus, so the first GotFocus of a is not in the log.
    connect(a, &TextBox::Validate, [&](bool &) { log << "a.Validate"; });
    connect(a, &TextBox::LostFocus, [&] { log << "a.LostFocus"; });
    connect(a, &TextBox::GotFocus, [&] { log << "a.GotFocus"; });
    connect(b, &TextBox::GotFocus, [&] { log << "b.GotFocus"; });
    QVERIFY(activate(second));
    QCOMPARE(log, QStringList({"a.LostFocus", "b.GotFocus"}));
}

void tst_controls::oneWindowUpdateLockAtATime()
{
    QWidget one, two;
    try {
        WindowUpdateLock lock(&one);
        QVERIFY(lock.holds());
        QVERIFY(!one.updatesEnabled());
        {
            // While one window is locked a second lock takes no hold and leaves its window
            // updating. Its end must not release the first lock either, which is checked right
            // after this block.
            WindowUpdateLock second(&two);
            QVERIFY(!second.holds());
            QVERIFY(two.updatesEnabled());
        }
        QCOMPARE(WindowUpdateLock::locked(), &one);
        // Leaves the block by an exception on purpose: unwinding destroys the lock, and the checks
        // below show that this alone enables updates again and clears the locked window.
        Raise(ErrNo::FileNotFound);
    } catch (const AppError &) {
    }
    QVERIFY(one.updatesEnabled());
    QCOMPARE(WindowUpdateLock::locked(), nullptr);
}

void tst_controls::screenMousePointerZeroRemovesOverrides()
{
    setScreenMousePointer(11);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so two are in force now. Restoring just one would
    // leave the wait cursor showing; 0 has to remove both, after which overrideCursor() is null.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    setScreenMousePointer(0);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_controls::pictureBoxMouseInTwips()
{
    QWidget form;
    auto *box = new PictureBox(&form);
    place(box, 150, 150, 1500, 1500);
    QVERIFY(activate(form));
    QStringList log;
    connect(box, &PictureBox::MouseDown, [&](int b, int s, int x, int y) { log << QString("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y); });
    connect(box, &PictureBox::MouseUp, [&](int b, int, int x, int y) { log << QString("up %1 %2 %3").arg(b).arg(x).arg(y); });
    connect(box, &PictureBox::Click, [&] { log << "Click"; });
    QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    // The click at pixel (10, 20) becomes 10 * 15 = 150 and 20 * 15 = 300 twips, measured from the
    // box and not the form; from the form it would be 300 and 450. The second 1 after "down" is
    // the Shift key, and Click follows MouseUp.
    QCOMPARE(log, QStringList({"down 1 1 150 300", "up 1 150 300", "Click"}));
}

// A picture handed over while another thread still makes it shows as one set
// at once; a picture set afterwards wins over it.
void tst_controls::pictureBoxShowsAPictureMadeElsewhere()
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(200, 10, 10));
    // One pixel of another colour makes a shifted or scaled drawing differ from the expected
    // image, which a plain red picture might hide.
    picture.setPixelColor(5, 5, Qt::green);
    PictureBox direct;
    direct.resize(80, 50);
    direct.setPicture(QPixmap::fromImage(picture));
    const QImage expected = direct.grab().toImage();

    PictureBox box;
    box.resize(80, 50);
    std::promise<QImage> made;
    box.setPicture(made.get_future());
    std::thread maker([&] { made.set_value(picture); });
    // The maker thread may still be at work here, so painting has to wait for the future instead
    // of drawing an empty box.
    const QImage shown = box.grab().toImage();
    // Joined before the comparisons because a failing QCOMPARE returns from the test, and
    // destroying a std::thread that is still joinable ends the program.
    maker.join();
    QCOMPARE(shown, expected);
    QCOMPARE(box.Picture().toImage(), picture);

    std::promise<QImage> late;
    box.setPicture(late.get_future());
    // Replaces the pending picture with an empty one. The promise is fulfilled only afterwards,
    // and its result must then be ignored.
    box.setPicture(QPixmap());
    late.set_value(picture);
    QVERIFY(box.Picture().isNull());
    // The picture covers 60 by 40 pixels, so (70, 45) lies beyond one drawn unscaled from the
    // corner. The same colour at both points means that nothing of the late picture is painted.
    QCOMPARE(box.grab().toImage().pixelColor(5, 5), box.grab().toImage().pixelColor(70, 45));
}

void tst_controls::labelCaptionsArePlainText()
{
    Label label;
    label.setCaption(QStringLiteral("<b>Metal</b>"));
    // Qt's default text format guesses whether a string is rich text and would show this one in
    // bold without its tags. With plain text the user sees the caption as stored.
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.Caption(), QStringLiteral("<b>Metal</b>"));
}

// A fixed dialog offers close (and minimise when asked), never maximise,
// whatever flags it was made with.
void tst_controls::fixedBorderHasOnlyItsButtons()
{
    for (const bool minimize : {false, true}) {
        // Starts with both the minimise and maximise buttons, so the checks below show that
        // unwanted flags are removed and not merely left unset, while an unrelated one, stay on
        // top, is kept.
        QWidget w(nullptr, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint);
        setFixedBorder(&w, QSize(200, 100), minimize);
        const Qt::WindowFlags f = w.windowFlags();
        QCOMPARE(w.windowType(), Qt::Window);
        QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(f.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.testFlag(Qt::WindowMinimizeButtonHint), minimize);
        QVERIFY(f.testFlag(Qt::WindowStaysOnTopHint));
        // Equal minimum and maximum sizes are what stop the window from being resized.
        QCOMPARE(w.minimumSize(), QSize(200, 100));
        QCOMPARE(w.maximumSize(), QSize(200, 100));
    }
    QDialog d(nullptr, Qt::Dialog);
    // Left to its default, the last argument gives no minimise button, and the window must remain
    // a dialog rather than become a plain window.
    setFixedBorder(&d, QSize(50, 50));
    QCOMPARE(d.windowType(), Qt::Dialog);
    QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

// A check box and an option button given a back colour paint it behind their
// captions, as a label does.
void tst_controls::checkAndOptionShowTheirBackColor()
{
    QWidget window;
    window.resize(300, 120);
    auto *check = new CheckBox(&window, QStringLiteral("Starter on Rakes"));
    auto *option = new OptionButton(&window, QStringLiteral("Detail Cost"));
    check->setGeometry(10, 10, 200, 21);
    option->setGeometry(10, 50, 200, 21);
    const QColor tint(237, 237, 255);
    // The element type is spelled out because a CheckBox pointer and an OptionButton pointer have
    // no common type that could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{check, option}) {
        setBackColor(w, tint);
        QCOMPARE(mostCommonColour(w), tint);
    }
}

// A text box given a back colour paints it inside, where its text stands,
// with a frame or without (an in-cell editor).
void tst_controls::textBoxShowsItsBackColorInside()
{
    QWidget window;
    window.resize(300, 120);
    const QColor tint(235, 235, 235);
    for (bool frame : {true, false}) {
        auto *box = new TextBox(&window);
        // The first box still exists in the window on the second pass, so the frameless one is put
        // lower down, at y 50, clear of it.
        box->setGeometry(10, frame ? 10 : 50, 120, 24);
        box->setFrame(frame);
        box->setText(QStringLiteral("12.5"));
        setBackColor(box, tint);
        QCOMPARE(insideColour(box), tint);
        QCOMPARE(mostCommonColour(box), tint);
    }
}

// The moc output included below holds the meta-object code for the test class. It is needed here
// because a class with Q_OBJECT is defined in a .cpp file; without it the test would not link.
TEGWELL_TEST_MAIN(tst_controls)
#include "tst_controls.moc"
