/*
 * Drives text boxes, and in one test a combo box, through key, mouse, clipboard and drop events,
 * then checks the text, the Change counts and the focus that result. Tests that depend on the
 * keyboard place their controls on a parent form, activate it and focus a box before sending
 * input. Handlers are connected before the step they watch, so a local counter sees what that step
 * raises. Data-driven tests take their rows from the slot of the same name ending in _data, which
 * Qt Test runs first.
 */
#include "platform/controls/TextBox.h"
#include "support/AppMain.h"

#include "platform/controls/ChangeMarks.h"
#include "platform/controls/CodePageGuard.h"
#include "platform/controls/ComboBox.h"
#include "support/TypeLetters.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QtTest>

// Qt Test runs the private slots as tests, except the ones ending in _data, which supply rows. A
// test with rows runs once for each, so its form, boxes and counters start afresh every time.
class tst_TextBox : public QObject {
    Q_OBJECT
private slots:
    void multiLineTextEndsLinesWithCrLf();
    void multiLineTypingRunsKeyRulesAndChange();
    void doubleClickRaisesDblClick();
    void cellTextIsReplacedByTyping_data();
    void cellTextIsReplacedByTyping();
    void selectOnEntryReplacesTheShownValue_data();
    void selectOnEntryReplacesTheShownValue();
    void multiLineKeepsToMaxLength();
    void limitKeepsWhatFits_data();
    void limitKeepsWhatFits();
    void refusedEditPutsItsMarksBack_data();
    void refusedEditPutsItsMarksBack();
    void codePageOnlyRefusesWhatTheFileCannotHold_data();
    void codePageOnlyRefusesWhatTheFileCannotHold();
    void otherBoxesTakeAnyLetter();
};

namespace {

// Text dragged from another program and let go over target's middle.
void drop(QWidget *target, const QString &text)
{
    // The data can live on the stack because sendEvent delivers synchronously: all three events
    // have been handled before it goes out of scope.
    QMimeData data;
    data.setText(text);
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The order matters: Qt passes the move and the drop to the widget that accepted the enter, so
    // a drop sent alone would not reach the target.
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

// Shows the form and waits until it is the active window, returning false if the wait times out.
// Callers create their child controls first, so that these appear with the form, and set the focus
// afterwards, since keyboard focus is held only within an active window.
bool activate(QWidget &form)
{
    form.resize(300, 200);
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

} // namespace

void tst_TextBox::multiLineTextEndsLinesWithCrLf()
{
    TextBox box;
    box.setText("kept");
    // Switching to multi-line must carry over the text already set. The counter is connected after
    // the switch, so only the later setText calls are counted.
    box.setMultiLine(true);
    QVERIFY(box.MultiLine());
    QCOMPARE(box.Text(), QString("kept"));
    int changes = 0;
    connect(&box, &TextBox::Change, [&] { ++changes; });
    // Three CR LF pairs give four blocks, the empty third line among them. The whole replacement
    // raises Change once, not once per line, and setting the same text again raises nothing.
    box.setText("one\r\ntwo\r\n\r\nfour");
    QCOMPARE(changes, 1);
    QCOMPARE(box.findChild<QPlainTextEdit *>()->blockCount(), 4);
    QCOMPARE(box.Text(), QString("one\r\ntwo\r\n\r\nfour"));
    box.setText("one\r\ntwo\r\n\r\nfour");
    QCOMPARE(changes, 1);
}

void tst_TextBox::multiLineTypingRunsKeyRulesAndChange()
{
    QWidget form;
    auto *box = new TextBox(&form);
    box->setMultiLine(true);
    box->setGeometry(0, 0, 200, 100);
    QVERIFY(activate(form));
    box->SetFocus();
    int changes = 0;
    connect(box, &TextBox::Change, [&] { ++changes; });
    connect(box, &TextBox::KeyPress, [](int &KeyAscii) {
        if (KeyAscii == '?')
            KeyAscii = 0;
        else if (KeyAscii == 'x')
            KeyAscii = 'X';
    });
    // Keys go to the widget that has the focus instead of to box, because a multi-line box edits
    // its text in a child QPlainTextEdit.
    QTest::keyClicks(QApplication::focusWidget(), "a?x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "b");
    QCOMPARE(box->Text(), QString("aX\r\nb"));
    // The four changes are a, X, the line break and b. The question mark is set to 0 by the
    // handler, so it neither enters the text nor raises Change.
    QCOMPARE(changes, 4);
}

void tst_TextBox::doubleClickRaisesDblClick()
{
    QWidget form;
    auto *single = new TextBox(&form);
    single->setText(QStringLiteral("two words"));
    auto *multi = new TextBox(&form);
    multi->setMultiLine(true);
    multi->setGeometry(0, 40, 200, 100);
    QVERIFY(activate(form));
    int singleClicks = 0, multiClicks = 0;
    connect(single, &TextBox::DblClick, [&] { ++singleClicks; });
    connect(multi, &TextBox::DblClick, [&] { ++multiClicks; });
    QTest::mouseDClick(single, Qt::LeftButton);
    // A QPlainTextEdit takes mouse events on its viewport, so the double click is sent there and
    // must still come out as the outer box's DblClick.
    QTest::mouseDClick(multi->findChild<QPlainTextEdit *>()->viewport(), Qt::LeftButton);
    QCOMPARE(singleClicks, 1);
    QCOMPARE(multiClicks, 1);
    // only the left button, and the text stays
    QTest::mouseDClick(single, Qt::RightButton);
    QCOMPARE(singleClicks, 1);
    QCOMPARE(single->Text(), QStringLiteral("two words"));
}

// An editor opened on a cell: typing replaces the value; End or a click
// in the box edits in place; opening is no edit.
void tst_TextBox::cellTextIsReplacedByTyping_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // All rows start from a selected 15. Typing 20 at once replaces it, while End or a click drops
    // the selection and puts the caret last, so 0 gives 150 and 9 gives 159.
    QTest::newRow("typed over") << "" << "20" << "20";
    QTest::newRow("End, then typed") << "End" << "0" << "150";
    QTest::newRow("click, then typed") << "click" << "9" << "159";
}
void tst_TextBox::cellTextIsReplacedByTyping()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QWidget form;
    auto *editor = new TextBox(&form);
    editor->setGeometry(10, 10, 200, 24);
    QVERIFY(activate(form));
    // Connected before setCellText, so that a Change raised by filling or focusing the editor
    // would be counted and fail the check for zero below.
    int changes = 0;
    connect(editor, &TextBox::Change, [&] { ++changes; });
    editor->setCellText("15");
    editor->setFocus();
    QCOMPARE(changes, 0);
    // Both characters of 15 are selected once the editor has the focus, which is what lets the
    // first typed key replace them.
    QCOMPARE(editor->SelLength(), 2);
    if (before == "End")
        QTest::keyClick(editor, Qt::Key_End);
    else if (before == "click")
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() - 4, editor->height() / 2));
    QTest::keyClicks(editor, typed);
    QTEST(editor->Text(), "shown");
    QVERIFY(changes > 0);
}

void tst_TextBox::selectOnEntryReplacesTheShownValue_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("click") << "click";
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("code") << "code";
}
void tst_TextBox::selectOnEntryReplacesTheShownValue()
{
    QFETCH(QString, entry);
    QWidget form;
    // A second box that holds the focus first, so that reaching the other one is a real entry. It
    // is created earlier, which makes Tab go from it to the box under test.
    auto *first = new TextBox(&form);
    first->setGeometry(10, 10, 100, 24);
    auto *box = new TextBox(&form);
    box->setGeometry(10, 50, 100, 24);
    box->setText("1");
    box->setSelectOnEntry(true);
    QVERIFY(activate(form));
    first->setFocus();
    if (entry == "click")
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    else if (entry == "Tab")
        QTest::keyClick(first, Qt::Key_Tab);
    else
        box->setFocus();
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, "2");
    QCOMPARE(box->Text(), QString("2"));
    // Once in the box, a click places the caret.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    // The caret now stands after the 2, so 5 gives 25. Had the second click selected the text
    // again, the result would be 5 alone.
    QTest::keyClicks(box, "5");
    QCOMPARE(box->Text(), QString("25"));
}

// A box holds 32,767 characters unless a limit is set; a limit set again
// keeps the text, and a lower one cuts it.
void tst_TextBox::limitKeepsWhatFits_data()
{
    QTest::addColumn<QList<int>>("limits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("maxLength");
    // One character over the default capacity: 32768 are set and 32767 kept, while MaxLength still
    // reports 0 for no limit.
    QTest::newRow("no limit") << QList<int>{} << QString(32768, QLatin1Char('x')) << 32767 << 0;
    QTest::newRow("limit set twice") << QList<int>{5, 5} << QString("abcdefg") << 5 << 5;
    QTest::newRow("limit lowered") << QList<int>{5, 3} << QString("abcdefg") << 3 << 3;
    // Removing the limit does not bring back what was cut: abcdefg became abcde under the limit of
    // 5 and stays so.
    QTest::newRow("limit removed") << QList<int>{5, 0} << QString("abcdefg") << 5 << 0;
}

void tst_TextBox::limitKeepsWhatFits()
{
    QFETCH(QList<int>, limits);
    QFETCH(QString, text);
    QFETCH(int, kept);
    QFETCH(int, maxLength);
    TextBox box;
    int changes = 0;
    connect(&box, &TextBox::Change, [&] { ++changes; });
    // The first limit is in place before the text arrives, and the remaining ones are applied to
    // text already in the box. With 5 then 3, abcdefg is first cut to abcde and then to abc.
    if (!limits.isEmpty())
        box.setMaxLength(limits.first());
    box.setText(text);
    for (int limit : limits.mid(1))
        box.setMaxLength(limit);
    QCOMPARE(box.Text(), text.left(kept));
    QCOMPARE(box.MaxLength(), maxLength);
    // Only setText raises Change. Setting a limit afterwards raises none, even when it shortens
    // the text.
    QCOMPARE(changes, 1);
}

// A multi-line box refuses what would pass its MaxLength, a line break
// counting as the two characters it is saved as; text set from code is cut.
void tst_TextBox::multiLineKeepsToMaxLength()
{
    QWidget form;
    auto *box = new TextBox(&form);
    box->setGeometry(10, 10, 200, 80);
    box->setMultiLine(true);
    box->setMaxLength(6);
    QVERIFY(activate(form));
    box->setFocus();
    QWidget *lines = QApplication::focusWidget();
    QVERIFY(lines);
    QTest::keyClicks(lines, "abcd");
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClicks(lines, "efg");
    // Four letters plus the two characters of the break fill the limit of 6, so e, f and g are all
    // refused.
    QCOMPARE(box->Text(), QString("abcd\r\n"));
    // Backspace removes the break as one step and frees both its characters, which leaves room for
    // exactly e and f.
    QTest::keyClick(lines, Qt::Key_Backspace);
    QTest::keyClicks(lines, "ef");
    QCOMPARE(box->Text(), QString("abcdef"));
    box->setText("123456789");
    QCOMPARE(box->Text(), QString("123456"));
}

// A window's marks, set by the box's keys as the windows set theirs, and a
// number of at most five digits: a sixth refuses the edit.
void tst_TextBox::refusedEditPutsItsMarksBack_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("other");
    QTest::addColumn<int>("told");
    // Five of the eight digits fit and the sixth refuses the edit. The keys had set the mark, yet
    // after Enter it is false again, and the refusal has been told once.
    QTest::newRow("refused, Enter") << "type 99999999|enter" << false << false << 1;
    QTest::newRow("refused, code sets the text") << "type 99999999|set" << false << false << 1;
    QTest::newRow("fits, Enter") << "type 42|enter" << true << false << 0;
    // The first edit is committed by Enter, so its mark stands. The second begins with the mark
    // already true, and refusing it goes back to that value, not to false.
    QTest::newRow("fits, then refused") << "type 42|enter|type 99999999|enter" << true << false << 1;
    // Saved meanwhile, with another mark set by other code: both stay as that left them.
    QTest::newRow("saved meanwhile") << "type 99|save|type 999999|enter" << false << true << 1;
    // A close that asks inside the key that commits sees no change.
    QTest::newRow("refused, Esc asks") << "type 99999999|esc" << false << false << 1;
}

void tst_TextBox::refusedEditPutsItsMarksBack()
{
    QFETCH(QString, steps);
    QFETCH(bool, dirty);
    QFETCH(bool, other);
    QFETCH(int, told);
    QWidget form;
    auto *box = new TextBox(&form);
    bool mDirty = false, mOther = false;
    // Stays empty unless the Esc step runs, so the last check applies to that row alone.
    std::optional<bool> seenAtClose;
    // Registers the flags for the form, so that a refused edit in its box can put them back to
    // their earlier values.
    ChangeMarks::keep(&form, &mDirty);
    ChangeMarks::keep(&form, &mOther);
    int tellings = 0;
    connect(box, &TextBox::KeyDown, box, [&](int &code, int) {
        mDirty = true; // any key, as the worksheet's editors mark
        if (code == 27) {
            // Commits inside the key handler, just after that same key set the mark. The value
            // read next must already be the restored one.
            box->commitNumber();
            seenAtClose = mDirty;
        }
    });
    connect(box, &TextBox::KeyPress, box, [&](int &key) {
        if (key >= '0' && key <= '9' && box->text().size() >= 5) {
            key = 0;
            // Further digits of a refused number arrive here too. Of eight typed, the sixth calls
            // refuseNumber and the last two find the edit already refused, so the callback is
            // handed over once.
            if (!box->NumberRefused())
                box->refuseNumber([&] { ++tellings; });
        }
    });
    QVERIFY(activate(form));
    box->setFocus();
    for (const QString &step : steps.split(u'|')) {
        if (step.startsWith("type "))
            QTest::keyClicks(box, step.mid(5));
        else if (step == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (step == "esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (step == "set")
            box->setText(QString());
        else if (step == "save")
            mDirty = false, mOther = true;
    }
    QCOMPARE(tellings, told);
    QCOMPARE(mDirty, dirty);
    QCOMPARE(mOther, other);
    if (seenAtClose)
        QCOMPARE(*seenAtClose, false);
}

// A box whose text goes to an 8-bit file: a letter without a byte there is
// refused whole however it comes, the box unchanged and its tip saying why;
// a letter of the code page ("ë", "€") goes in.
void tst_TextBox::codePageOnlyRefusesWhatTheFileCannotHold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    // Three kinds of box times four ways in gives twelve rows, with names such as "line, typed".
    for (const char *kind : {"line", "lines", "combo"}) {
        for (const char *how : {"typed", "Ctrl+V", "menu paste", "drop"})
            QTest::addRow("%s, %s", kind, how) << kind << how;
    }
}

void tst_TextBox::codePageOnlyRefusesWhatTheFileCannotHold()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QWidget form;
    TextBox *box = nullptr;
    ComboBox *combo = nullptr;
    // The common base through which either kind is placed, focused and held to the code page. Of
    // box and combo exactly one is set, and the lambdas below choose by which is not null.
    Control *control;
    if (kind == "combo") {
        control = combo = new ComboBox(&form);
    } else {
        control = box = new TextBox(&form);
        box->setMultiLine(kind == "lines");
    }
    control->widget()->setGeometry(10, 10, 200, 60);
    control->setCodePageOnly(true);
    int changes = 0;
    if (box)
        connect(box, &TextBox::Change, [&] { ++changes; });
    else
        connect(combo, &ComboBox::Change, [&] { ++changes; });
    QVERIFY(activate(form));
    control->widget()->setFocus();
    QWidget *typing = QApplication::focusWidget();
    QVERIFY(typing);
    auto text = [&] { return box ? box->Text() : combo->Text(); };
    auto put = [&](const QString &letters) {
        if (how == "typed") {
            typeLetters(typing, letters);
            return;
        }
        QApplication::clipboard()->setText(letters);
        if (how == "drop") {
            auto *lines = qobject_cast<QPlainTextEdit *>(typing);
            // The drop must hit the widget that takes it: the viewport of a multi-line editor, the
            // line edit inside a combo box, or the single-line box itself.
            QWidget *target = lines ? lines->viewport() : combo ? combo->lineEdit() : box;
            drop(target, letters);
        } else if (how == "Ctrl+V")
            QTest::keyClick(typing, Qt::Key_V, Qt::ControlModifier);
        else if (auto *lines = qobject_cast<QPlainTextEdit *>(typing))
            lines->paste();
        else
            (combo ? combo->lineEdit() : box)->paste();
    };
    put(QStringLiteral("Zo\u00EB \u20AC"));
    QCOMPARE(text(), QStringLiteral("Zo\u00EB \u20AC"));
    // The count is kept instead of compared with a fixed number, because the ways of entry may
    // raise Change a different number of times for the same text.
    const int accepted = changes;
    QVERIFY(accepted > 0);
    // Clears any tip left showing, so that the check below can only be met by the tip for the
    // second text.
    QToolTip::hideText();
    put(QStringLiteral("Wa\u0142sa"));
    QCOMPARE(text(), QStringLiteral("Zo\u00EB \u20AC") + (how == "typed" ? QStringLiteral("Wasa") : QString()));
    // Polls until the tip appears or the wait times out, so it need not be up as soon as the input
    // returns.
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(QStringLiteral("\u0142")));
    // Typing is exempt because the four accepted letters do raise Change. A refused paste or drop
    // must raise none.
    if (how != "typed")
        QCOMPARE(changes, accepted);
}

// Rich text and mail take every letter: a box not kept to the code page
// refuses nothing.
void tst_TextBox::otherBoxesTakeAnyLetter()
{
    QWidget form;
    auto *box = new TextBox(&form);
    QVERIFY(activate(form));
    box->setFocus();
    // setCodePageOnly is not called on this box, so both ways in are open: the first word is typed
    // and the second pasted after it, and each holds letters that a box kept to the code page
    // could refuse.
    typeLetters(box, QStringLiteral("Gda\u0144sk"));
    QApplication::clipboard()->setText(QStringLiteral(" \u0141\u00F3d\u017A"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->Text(), QStringLiteral("Gda\u0144sk \u0141\u00F3d\u017A"));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file and
// not in a header.
TEGWELL_TEST_MAIN(tst_TextBox)
#include "tst_TextBox.moc"
