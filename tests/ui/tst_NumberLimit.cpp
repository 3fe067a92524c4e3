// A number too large for a box or cell, typed as a user types it, is refused
// as a whole when committed: one message naming the limit, the old number
// back, no total moved, and nothing refused on disk.
#include "costing/WorksheetFixture.h"
#include "support/AppMain.h"

#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "calculators/RoofPlan.h"
#include "calculators/frmCalculator.h"
#include "calculators/frmCalculatorPricePerSq.h"
#include "costing/PerSqRightGrid.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookFolder.h"
#include "support/AppFolder.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/TextRoom.h"
#include "ui/NumberLimit.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <QToolTip>
#include <QtTest>

namespace {

// Twenty nines are about 10 to the 20th, so this one text is past the worksheet's 9,999,999.99 as
// well as the general 922,337,203,685,477. Rows that need a number which is fine by itself and too
// large in a total spell out their own digits instead.
const QString k20 = QString(20, QLatin1Char('9'));

// A cell's figure whatever its format ("15", "15.00", "$15.00"); other text as it is.
QString figure(const QString &text)
{
    QString bare = text;
    // "$1,250.00" becomes "1250.00" here and "1250.0000" below, the same as a plain "1250" gives.
    // Two snapshots then differ when a figure moved and not when a cell was merely redrawn in
    // another format. Text that is not a number goes back with its dollar signs and commas still
    // in it.
    bare.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    return IsNumeric(bare) ? QString::number(Val(bare), 'f', 4) : text;
}

// A click on a cell of a list that may be scrolled, the pointer brought
// there first as a hand brings it.
void listClick(FlexGrid *g, int row, int col)
{
    // Scrolls so that the wanted row has up to eight rows above it: row 12 asks for top row 4, row
    // 8 or less asks for 0.
    g->setTopRow(row > 8 ? row - 8 : 0);
    // TopRow is read back from the grid, so the sum below starts from where the list really
    // stands. Once scrolled, the heading row 0 still takes its height at the top and must be
    // counted here. Unscrolled, the row loop starts at 0 and adds that height itself.
    int x = 0, y = g->TopRow() > 0 ? g->RowHeight(0) : 0;
    for (int c = 0; c < col; ++c)
        x += g->ColWidth(c);
    for (int r = g->TopRow(); r < row; ++r)
        y += g->RowHeight(r);
    // Half the cell's width and height are added to aim at its middle, away from the borders. The
    // sums stay in twips until this point and are turned into pixels once, so rounding does not
    // pile up over many rows.
    const QPoint at(twipsToPixels(x + g->ColWidth(col) / 2), twipsToPixels(y + g->RowHeight(row) / 2));
    QTest::mouseMove(g->viewport(), at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
}

// Twenty nines put into a box as the row's commit says: sent by the
// calculator that a double click on the box opens, pasted, or typed.
template <class Calculator>
void putTwenty(TextBox *box, const QString &commit)
{
    // The Calculator type decides which window is looked for, and it must have a focusHolder and a
    // cmdTransfer. The caller has to name the calculator that belongs to the window under test:
    // the worksheet's is frmCalculatorPricePerSq, the costing windows' is frmCalculator.
    if (commit == "transfer") {
        QTest::mouseDClick(box, Qt::LeftButton);
        // The double click opens the calculator by itself, so it has to be found among the open
        // forms by its class name. A failed QVERIFY in this helper ends the helper and not the
        // test function that called it, though the test is still marked as failed.
        auto *calc = qobject_cast<Calculator *>(Forms::find(QLatin1String(Calculator::staticMetaObject.className())));
        QVERIFY(calc);
        QTest::keyClicks(calc->focusHolder, k20);
        QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
        // Objects given to deleteLater wait for an event loop, and a test function has none
        // running. Sending the deferred deletes here lets a closed calculator go before the caller
        // clicks on the window beneath it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (commit == "paste") {
        QApplication::clipboard()->setText(k20);
        // The paste is called on the box directly, without Ctrl+V, so no key filter sees it. As
        // with typing, nothing is committed yet: the caller's key or its click on another cell
        // does that.
        box->paste();
    } else {
        // Covers "enter", "tab" and "click" alike. Only the digits are typed here, and the caller
        // supplies the step that commits them.
        QTest::keyClicks(box, k20);
    }
}

// A text box with the shared number check on its keys, as the windows' own
// key filters use it.
struct NumberBox {
    // Declared before the boxes because their initialisers pass its address as the parent, and
    // members are built in the order of declaration. As the parent it also deletes them.
    QWidget window;
    TextBox *box = new TextBox(&window);
    TextBox *other = new TextBox(&window);
    // Holds the box's Text() as it stood at each Change, so a test can look afterwards for a
    // number that was there for a moment and then taken back.
    QStringList changes;
    NumberBox()
    {
        box->setObjectName(QStringLiteral("box"));
        // Placed 40 pixels down, clear of the box at the top, so that a mouse click meant for this
        // one lands on it and takes the focus away from the other.
        other->setGeometry(0, 40, 100, 20);
        // The check hangs on KeyPress, so it sees typed digits one at a time. A paste made through
        // box->paste() sends no key, and its refusal has to come from the box without this
        // connection.
        QObject::connect(box, &TextBox::KeyPress, box, [this](int &k) { NumberLimit::keyFits(k, box); });
        QObject::connect(box, &TextBox::Change, box, [this] { changes << box->Text(); });
        window.show();
        QApplication::setActiveWindow(&window);
        // Set after the signals are connected, so if this raises a Change the 250 joins the
        // recorded list, where it passes as a number that fits. 250 is the old number that a
        // refusal must bring back.
        box->setText(QStringLiteral("250"));
        box->setFocus();
        // With everything selected the first typed digit replaces the 250. Without this the digits
        // would be added to it and the typed number would be another one.
        box->selectAll();
    }
};

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// there. The larger tests share one shape: build a window with known figures, copy its cells and
// files, commit a number that is too large, then ask for one message, the old text and equal
// copies. The count of messages is as important as their wording, since a commit can be tried
// again by the next click or by a save.
class tst_NumberLimit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot after each row, also when a check has left the test function early.
    // The state it resets is global to the process and would otherwise reach the next row.
    void cleanup();
    void refusedWhenCommitted_data();
    void refusedWhenCommitted();
    void aNumberThatFitsIsKept();
    void messagesNameTheLimit();
    void fullBoxSaysItsLength_data();
    void fullBoxSaysItsLength();
    void worksheet_data();
    void worksheet();
    void estimate_data();
    void estimate();
    void entryPastAnyFigure_data();
    void entryPastAnyFigure();
    void refusalBoxShowsALongEntryWhole();
    void costing_data();
    void costing();
    void quickSquares_data();
    void quickSquares();
    void fixedFields_data();
    void fixedFields();
    void emailCheckNamesTheLength();
    void refusedEditMarksNothing_data();
    void refusedEditMarksNothing();
};

// Every window goes, also after a failed check, so the next row starts afresh.
void tst_NumberLimit::cleanup()
{
    {
        // Closing a window may ask whether to save changes. The three No answers are ready for
        // that, so the run does not stop at a box nobody answers, and changes left by a failed row
        // are dropped.
        ScriptedMessageBoxes no({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
    }
    // The forms were unloaded just above, but a deletion put off by deleteLater still waits. It is
    // carried out here, before the modal runner and the costing state are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
    PerSqCostingState::instance() = {};
    gCalculatorQuickSquares = false;
}

// Each way of committing refuses the whole number once; the box's value seen
// by code is never the cut one, not even before the commit.
void tst_NumberLimit::refusedWhenCommitted_data()
{
    // The text picks the branch in the test. Both "click elsewhere" and "paste by the menu" are
    // committed by the mouse click on the second box, because the test treats whatever is neither
    // enter nor tab that way.
    QTest::addColumn<QString>("commit");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Tab") << "tab";
    QTest::newRow("click elsewhere") << "click";
    QTest::newRow("paste by the menu") << "paste";
}

// Checks the box in three states: while the number is pending, just after the commit that refuses
// it, and at a second commit, when there is nothing left to refuse.
void tst_NumberLimit::refusedWhenCommitted()
{
    QFETCH(QString, commit);
    // Created before the window so that it is in place for the first message and, as locals go in
    // reverse order, is still there while the window is destroyed.
    ScriptedMessageBoxes boxes;
    NumberBox f;
    if (commit == "paste") {
        // The context menu's Paste: no key is pressed.
        QApplication::clipboard()->setText(k20);
        f.box->paste();
    } else {
        QTest::keyClicks(f.box, k20);
        QCOMPARE(boxes.asked().size(), 0);
        // Typing twenty nines raises no message yet, and Text() goes on giving 250 while
        // NumberRefused() is true. A handler that reads the box between two keys therefore works
        // with the old number and not with the first digits of the new one.
        QCOMPARE(f.box->Text(), QStringLiteral("250"));
        QVERIFY(f.box->NumberRefused());
    }
    if (commit == "enter")
        QTest::keyClick(f.box, Qt::Key_Return);
    else if (commit == "tab")
        QTest::keyClick(f.box, Qt::Key_Tab);
    else
        QTest::mouseClick(f.other, Qt::LeftButton);
    // The count is checked before the list is indexed. When it is 0, QCOMPARE leaves the function
    // and the next line does not read past the end.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, NumberLimit::message());
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Number too large"));
    // Here text() is compared, where the checks made while typing used Text() and the flag. After
    // the refusal the box is back at 250 and no longer marked as refused.
    QCOMPARE(f.box->text(), QStringLiteral("250"));
    QVERIFY(!f.box->NumberRefused());
    // Every Change the handlers saw carried a number the box holds.
    for (const QString &seen : f.changes)
        QVERIFY2(NumberLimit::holds(Val(seen)), qPrintable(seen));
    // Committing again says nothing more.
    f.box->setFocus();
    // The flag was cleared by the first refusal, so this Enter commits a plain 250 and the count
    // stays at 1. A flag left standing would bring the same message up again.
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(boxes.asked().size(), 1);
}

// The other side of the limit: the largest whole number that is accepted has to pass without a
// message, and from then on it is the number a refusal restores, in place of the 250 the box began
// with.
void tst_NumberLimit::aNumberThatFitsIsKept()
{
    ScriptedMessageBoxes boxes;
    NumberBox f;
    // These 15 digits equal the limit named in the message, so the comparison has to include the
    // limit itself.
    const QString most = QStringLiteral("922337203685477");
    QTest::keyClicks(f.box, most);
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(f.box->Text(), most);
    // The kept number is the one a later refusal goes back to.
    QTest::keyClicks(f.box, QStringLiteral("1"));
    // The typed 1 joins the 15 digits already in the box and makes 16, which is past the limit
    // whatever its place. The refusal returns to the number just kept, not to 250.
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(f.box->Text(), most);
}

// The wording and the test for fitting must agree, so both are checked here without a window. A
// message given its own limit has to name that one, with separators and two decimals.
void tst_NumberLimit::messagesNameTheLimit()
{
    QVERIFY(NumberLimit::message().contains(QStringLiteral("922,337,203,685,477.00")));
    QVERIFY(NumberLimit::message(9999999.99).contains(QStringLiteral("9,999,999.99")));
    QVERIFY(NumberLimit::totalMessage().contains(QStringLiteral("922,337,203,685,477.00")));
    // The limit holds in both directions: the same figure with a minus sign still fits.
    QVERIFY(NumberLimit::holds(-922337203685477.0));
    // 1e15 is 1,000,000,000,000,000, the first power of ten above the limit of about 922 trillion.
    QVERIFY(!NumberLimit::holds(1e15));
    // Ten million is one cent over the limit passed in, so the second argument really replaces the
    // general limit, which this number is far below.
    QVERIFY(!NumberLimit::holds(10000000, 9999999.99));
}

// A box kept in a fixed field says its length when typed or pasted text
// reaches it; what it shows is what it holds.
void tst_NumberLimit::fullBoxSaysItsLength_data()
{
    QTest::addColumn<bool>("paste");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
}

// Typing and pasting reach the same end, "A-229" with the length tip showing, by different ways: a
// paste that is too long brings a message and changes nothing, while typing loses the sixth
// character without one.
void tst_NumberLimit::fullBoxSaysItsLength()
{
    QFETCH(bool, paste);
    QWidget window;
    auto *box = new TextBox(&window);
    box->setMaxLength(5);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    // The tool tip belongs to the whole application. One left by an earlier row could otherwise
    // pass for the tip this row has to bring up.
    QToolTip::hideText();
    if (paste) {
        // Refused whole, never cut: the box says what it holds and keeps its text.
        ScriptedMessageBoxes boxes;
        // "A-2291" has six characters for a box of five. The empty box after the paste shows that
        // no first part of the text was let in.
        QApplication::clipboard()->setText(QStringLiteral("A-2291"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->Text(), QString());
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(boxes.asked().first().prompt.contains(QStringLiteral("at most 5 characters")));
        QVERIFY(boxes.asked().first().prompt.contains(QStringLiteral("Nothing was changed.")));
        QApplication::clipboard()->setText(QStringLiteral("A-229"));
        // Exactly five characters are accepted, so the count of messages stays at 1. Reaching the
        // length is still enough to show the tip checked below.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(boxes.asked().size(), 1);
    } else {
        // No message boxes are scripted on this branch, as the sixth key is just not taken and the
        // tip is the only notice expected.
        QTest::keyClicks(box, QStringLiteral("A-2291"));
    }
    QCOMPARE(box->Text(), QStringLiteral("A-229"));
    QCOMPARE(QToolTip::text(), TextBox::limitTip(5));
    QVERIFY(QToolTip::text().contains(QStringLiteral("5 characters")));
}

// ---- the worksheet ---------------------------------------------------------

void tst_NumberLimit::worksheet_data()
{
    // The name is looked up as a grid first. txtOSBPrice is a text box, so that search finds
    // nothing and its row takes the text box path, with row and col left at 0 and unused.
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("commit");
    QTest::newRow("total price squares, Enter") << "GridTotalPrice" << 9 << 3 << "enter";
    QTest::newRow("total price free column, click") << "GridTotalPrice" << 3 << 10 << "click";
    QTest::newRow("labour, Enter") << "GridLabor" << 3 << 4 << "enter";
    QTest::newRow("labour, click") << "GridLabor" << 4 << 5 << "click";
    QTest::newRow("removal, Enter") << "GridRoofRemoval" << 2 << 3 << "enter";
    QTest::newRow("profit, click") << "gridProfit" << 2 << 4 << "click";
    QTest::newRow("material, Enter") << "GridMaterial" << 2 << 3 << "enter";
    QTest::newRow("material, Transfer") << "GridMaterial" << 2 << 3 << "transfer";
    QTest::newRow("profit, paste") << "gridProfit" << 3 << 4 << "paste";
    QTest::newRow("OSB price, Tab") << "txtOSBPrice" << 0 << 0 << "tab";
}

// Runs each way of committing against the real worksheet. The cell is committed unchanged and
// saved first, so that later differences can come only from the refused number and not from a
// first commit or a first save.
void tst_NumberLimit::worksheet()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, commit);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    // Takes every cell of six grids, GridFelts among them although no row types into it, because a
    // total may move in a grid other than the edited one. The grid's name and the cell stand
    // before each figure, so a failed comparison points to the place.
    auto everything = [w] {
        QStringList all;
        for (FlexGrid *g : {w->GridTotalPrice, w->GridLabor, w->GridRoofRemoval, w->gridProfit, w->GridMaterial,
                            w->GridFelts})
            for (int r = 0; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c)
                    all << g->objectName() + QString::asprintf("(%d,%d)=", r, c) + figure(g->TextMatrix(r, c));
        return all;
    };
    w->ckSheathing->setValue(1);
    FlexGrid *g = w->findChild<FlexGrid *>(grid);
    TextBox *box = w->txtOSBPrice;
    // Brings up the page that goes with the grid before it is clicked. Names not listed, such as
    // GridTotalPrice and txtOSBPrice, fall through to picTab1.
    w->ManagePics(grid == "gridProfit"     ? "picTab4"
                  : grid == "GridMaterial" ? "picTab3"
                  : grid == "GridLabor" || grid == "GridRoofRemoval" ? "picTab2"
                                                                     : "picTab1");
    if (g) {
        clickCell(g, row, col);
        // The click on the cell opens an edit box and gives it the focus, so the box is found
        // through the focus widget. A null here means that the cell did not go into editing.
        box = qobject_cast<TextBox *>(QApplication::focusWidget());
        QVERIFY(box);
        // A plain commit of the cell as it is: the texts to compare with.
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The same toolbar button is pressed again after the refusal. The bytes read now are what that
    // second save has to reproduce.
    w->cmdToolBar[1]->click();
    const QByteArray saved = f.bytes("PPSNumbers.dat");
    QVERIFY(!saved.isEmpty());
    if (g) {
        clickCell(g, row, col);
        // Opening the cell again must bring back the same edit box, as the pointer taken earlier
        // is used for the rest of the test.
        QCOMPARE(QApplication::focusWidget(), box);
    } else {
        box->setFocus();
        box->selectAll();
    }
    // Nothing so far may have raised a message. One left from the set-up would spoil the count of
    // exactly one below.
    QCOMPARE(f.boxes.asked().size(), 0);
    const QString old = box->Text();
    const QStringList shown = everything();
    putTwenty<frmCalculatorPricePerSq>(box, commit);
    if (commit == "enter")
        QTest::keyClick(box, Qt::Key_Return);
    else if (commit == "tab")
        QTest::keyClick(box, Qt::Key_Tab);
    // The next cell, clicked as the user does: for "click" that commits.
    if (g)
        clickCell(g, row == 2 ? 3 : 2, col);
    else
        clickCell(w->GridTotalPrice, 9, 2);
    // For Enter and Tab rows the click on the next cell was a second chance to commit, so a count
    // of 1 also shows that the refusal was not repeated. The row clicked differs from the edited
    // one: 3 when that is 2, otherwise 2.
    QCOMPARE(f.boxes.asked().size(), 1);
    // The worksheet has a smaller limit of its own, 9,999,999.99, and the message has to name that
    // one rather than the general limit.
    QCOMPARE(f.boxes.asked()[0].prompt, NumberLimit::message(9999999.99));
    if (g)
        QCOMPARE(g->TextMatrix(row, col), old);
    // Says something for the OSB price only. In a grid row the edit box has moved on to another
    // cell, so old is compared with itself and the check of the cell just above does the work.
    QCOMPARE(box == w->txtOSBPrice ? box->Text() : old, old);
    QCOMPARE(everything(), shown);
    w->cmdToolBar[1]->click();
    QCOMPARE(f.bytes("PPSNumbers.dat"), saved);
    w->FormUnloadSettings();
    // Leaving the window writes the OSB price to the settings as the last entry. It must be the 10
    // that was there, also in the row that typed twenty nines into that very box.
    QVERIFY(f.bytes("Appsettings.ini").endsWith("\r\nOSBPrice=10\r\n"));
    QCOMPARE(f.boxes.asked().size(), 1);
}

// ---- the estimate window -----------------------------------------------------

void tst_NumberLimit::estimate_data()
{
    // The place is where the number goes in, the commit how, and the prompt which limit is met:
    // the number by itself, or a total it would be part of. The prompts are built here by
    // NumberLimit, so the rows follow its wording.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("prompt");
    const QString number = NumberLimit::message();
    const QString total = NumberLimit::totalMessage();
    // Priced by 30 squares, the price's total is reached first.
    QTest::newRow("bid price per square, Enter") << "bid" << "enter" << total;
    QTest::newRow("bid price per square, click") << "bid" << "click" << total;
    QTest::newRow("extras, Enter") << "extras" << "enter" << number;
    QTest::newRow("extras, Tab") << "extras" << "tab" << number;
    QTest::newRow("quick bid units, Enter") << "quick units" << "enter" << total;
    QTest::newRow("quick bid price, click") << "quick price" << "click" << number;
    QTest::newRow("measurement length, Enter") << "length" << "enter" << number;
    QTest::newRow("measurement area") << "area" << "enter" << total;
    QTest::newRow("lineal measurement, Enter") << "lineal" << "enter" << number;
    // Extras money holds on their own, but not added to the bid.
    QTest::newRow("extras making the total too large") << "extras total" << "enter" << total;
    QTest::newRow("addition calculator, Transfer") << "addition" << "transfer" << total;
}

// Fills a job with known figures, saves it, and then tries one place per row. Places in a grid
// share one path, and the others have a branch each because their boxes are left empty, or their
// window closed, in different ways.
void tst_NumberLimit::estimate()
{
    QFETCH(QString, place);
    QFETCH(QString, commit);
    QFETCH(QString, prompt);
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat"}));
    // These settings are global and keep whatever an earlier test left in them, so they are set
    // before the window is created and can read them.
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gToolTipsOn = false;
    // The clock stands still so that a date or time that finds its way into a saved file is the
    // same in both saves. The files are compared byte by byte later.
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    Net::FakeConnectionProbe offline(false);
    // Dialogs handed to this runner return at once without being shown, so the test does not wait
    // for an answer.
    TEGDESK::setModalRunner([](QDialog *) {});
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    desk->txtFname->setText(QStringLiteral("Ann"));
    desk->txtLname->setText(QStringLiteral("Lee"));
    desk->txtAddress->setText(QStringLiteral("1 Office Rd"));
    FlexGrid *g = desk->Grid;
    auto enter = [](TextBox *box, const QString &text) {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    // A priced job: 30 squares at 250, and 40 in extras.
    enter(desk->Txtimes1, QStringLiteral("50"));
    // 50 by 60 feet is 3,000 square feet, and at 100 square feet to a roofing square that makes
    // the 30 squares the prices are worked out on.
    enter(desk->Txtimes2, QStringLiteral("60"));
    clickCell(g, 10, 2);
    enter(desk->txtColTwo, QStringLiteral("250"));
    clickCell(g, 12, 2);
    enter(desk->txtColTwo, QStringLiteral("40"));
    desk->PicQuickBid->setVisible(true);
    FlexGrid *q = desk->GridQuick;
    clickCell(q, 1, 3);
    enter(desk->txtQuickBid, QStringLiteral("3"));
    // The click on another cell leaves the quick bid row just typed in, so its 3 is committed and
    // belongs to the figures copied later.
    clickCell(q, 5, 1);
    QCOMPARE(boxes.asked().size(), 0);
    auto everything = [&] {
        QStringList all;
        for (FlexGrid *h : {g, q})
            for (int r = 0; r < h->Rows(); ++r)
                for (int c = 0; c < h->Cols(); ++c)
                    all << h->objectName() + QString::asprintf("(%d,%d)=", r, c) + figure(h->TextMatrix(r, c));
        // The measurement list is part of the snapshot too. A refused length must not leave a line
        // there even when the grids look the same.
        for (int i = 0; i < desk->ListBoxdetail->ListCount(); ++i)
            all << desk->ListBoxdetail->List(i);
        return all;
    };
    // Saves the job and the quick bid, then joins names and contents in name order, so a new file
    // shows up as a difference as well as a changed one. The folder listing does not go into
    // subfolders, which is why QuickGrid.dat is read from gMyPath separately.
    auto files = [&] {
        desk->mnuSave();
        desk->cmdSaveQuickGrid_Click();
        QByteArray all;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files, QDir::Name))
            all += name.toLatin1() + '\n' + fileBytes(dir.path() + u'/' + name);
        return all + fileBytes(gMyPath + QStringLiteral("/QuickGrid.dat"));
    };
    // Done before the copies are taken, so whatever the step to the next page changes is already
    // in them and is not put down to the refused entry.
    if (place == "lineal")
        QTest::mouseClick(desk->CmdNext, Qt::LeftButton);
    // The first save of a new job fills in its document: the second is the one
    // an unchanged job repeats.
    files();
    const QByteArray saved = files();
    // Makes sure a job file was really written. Without it, two equal saves could mean that
    // nothing had been saved at all.
    QVERIFY(saved.contains(".bid"));
    const QStringList shown = everything();
    // Stays null for the places that are not grid cells, and that is what sends them to the
    // branches further down.
    TextBox *box = nullptr;
    FlexGrid *grid = g;
    int row = 0, col = 2, nextRow = 0;
    QString typed = k20;
    if (place == "bid" || place.startsWith("extras")) {
        row = place == "bid" ? 10 : 12;
        nextRow = place == "bid" ? 12 : 10;
        box = desk->txtColTwo;
        // This is the limit itself, so it is accepted as an amount. Added to the bid of 30 squares
        // at 250, which is 7,500, it goes past the limit, and the refusal comes from the total.
        if (place == "extras total")
            typed = QStringLiteral("922337203685477");
    } else if (place.startsWith("quick")) {
        grid = q;
        row = 2;
        col = place == "quick units" ? 3 : 2;
        nextRow = 3;
        box = desk->txtQuickBid;
    }
    QString old;
    if (box) {
        clickCell(grid, row, col);
        QCOMPARE(QApplication::focusWidget(), box);
        // The old text is read from the cell and not from the edit box, so it can be compared in
        // the cell's own format after the refusal.
        old = grid->TextMatrix(row, col);
        QTest::keyClicks(box, typed);
        if (commit == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (commit == "tab")
            QTest::keyClick(box, Qt::Key_Tab);
        // For "click" this is the commit. After Enter or Tab it is one more move away from the
        // cell, which must not bring the message up again.
        clickCell(grid, nextRow, col);
        QCOMPARE(grid->TextMatrix(row, col), old);
    } else if (place == "addition") {
        RoofPlan *plan = RoofPlan::Open();
        enter(plan->TextboxAdd, QStringLiteral("922337203685477"));
        // The calculator takes the number, since alone it is within the limit. It is refused at
        // Transfer, where it would join the extras and so the job's total, and the cell keeps its
        // 40.00.
        QCOMPARE(plan->ListBoxdetail->ListCount(), 1);
        QTest::mouseClick(plan->cmdTransfer, Qt::LeftButton);
        QCOMPARE(g->TextMatrix(12, 2), QStringLiteral("40.00"));
        plan->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (place == "length") {
        enter(desk->Txtimes1, k20);
        // The measurement boxes start out empty, so here the old text that comes back is an empty
        // one.
        QCOMPARE(desk->Txtimes1->Text(), QString());
    } else if (place == "area") {
        enter(desk->Txtimes1, QStringLiteral("999999999"));
        // Nine and ten digits each fit alone. Their product is about 10 to the 19th square feet,
        // or 10 to the 17th squares, and both are past the limit. The refusal is therefore about
        // the result, and it clears both boxes.
        enter(desk->Txtimes2, QStringLiteral("9999999999"));
        QCOMPARE(desk->Txtimes1->Text(), QString());
        QCOMPARE(desk->Txtimes2->Text(), QString());
    } else {
        enter(desk->TextboxAdd, k20);
        QCOMPARE(desk->TextboxAdd->Text(), QString());
    }
    QCOMPARE(boxes.asked().size(), 1);
    // An entry for the list is gone from its box by the time the message is read, so this message
    // begins with what was typed. The other places use the bare prompt.
    if (place == "lineal")
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("The entry %1 was not added.\r\n").arg(k20) + prompt);
    else
        QCOMPARE(boxes.asked()[0].prompt, prompt);
    QCOMPARE(everything(), shown);
    // Calling files() saves once more, so this checks what a save after the refusal writes and not
    // merely that nothing was written in between. The count after it shows that the save raised no
    // message of its own.
    QCOMPARE(files(), saved);
    QCOMPARE(boxes.asked().size(), 1);
    // Done here as well as in cleanup(), because cleanup() runs after this function has returned.
    // The folder, the clock and the scripted answers are locals and must still exist while the
    // windows close.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
}

void tst_NumberLimit::entryPastAnyFigure_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("digits");
    // The largest double is about 1.8 times 10 to the 308th. 308 nines still fit below it, 309 do
    // not, and 1000 are far beyond, so the rows stand on both sides of the point where the text
    // can no longer become a number.
    QTest::newRow("lineal, 308 digits") << "lineal" << 308;
    QTest::newRow("lineal, 309 digits") << "lineal" << 309;
    QTest::newRow("lineal, 1000 digits") << "lineal" << 1000;
    QTest::newRow("addition calculator, 309 digits") << "addition" << 309;
    // Forty digits is the longest entry that the message shows whole.
    QTest::newRow("addition calculator, 40 digits") << "addition" << 40;
}

// An entry with more digits than a figure holds (309 and more) failed as an
// overflow ("Error: 6 ... Overflow / Sub start", and a line in error.log);
// the refusal of a long one put the whole entry in its box, which grew
// past the screen's width (886 px for 200 digits) and cut it.
void tst_NumberLimit::entryPastAnyFigure()
{
    QFETCH(QString, place);
    QFETCH(int, digits);
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat"}));
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gToolTipsOn = false;
    Net::FakeConnectionProbe offline(false);
    TEGDESK::setModalRunner([](QDialog *) {});
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    const QString entry(digits, QLatin1Char('9'));
    // The estimate's own entry box and list are the default. The calculator row replaces both, so
    // the checks below serve either window.
    TextBox *box = desk->TextboxAdd;
    ListBox *list = desk->ListBoxdetail;
    if (place == "addition") {
        RoofPlan *plan = RoofPlan::Open();
        box = plan->TextboxAdd;
        list = plan->ListBoxdetail;
    } else {
        desk->OptRidge->setValue(true);
    }
    box->setFocus();
    QTest::keyClicks(box, entry);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Number too large"));
    // Up to 40 characters are shown as typed. A longer entry is cut to 39 and an ellipsis, which
    // again makes 40: 309 nines appear as 39 nines and the ellipsis.
    const QString shown = digits <= 40 ? entry : QString(39, QLatin1Char('9')) + QChar(0x2026);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("The entry %1 was not added.\r\n").arg(shown) + NumberLimit::message());
    QCOMPARE(box->Text(), QString());
    // The refused entry is gone from the box and has not reached the list either. The missing
    // error.log then shows that it was refused and did not end as a run-time error.
    QCOMPARE(list->ListCount(), 0);
    QVERIFY(!QFile::exists(gDataRoot + QStringLiteral("/error.log")));
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
}

// The real box for a 200-digit entry, answered by Return: it fits the
// screen and every text in it has the room it needs.
void tst_NumberLimit::refusalBoxShowsALongEntryWhole()
{
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat"}));
    gFirstRun = false;
    gToolTipsOn = false;
    Net::FakeConnectionProbe offline(false);
    TEGDESK::setModalRunner([](QDialog *) {});
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    desk->OptRidge->setValue(true);
    desk->TextboxAdd->setFocus();
    QTest::keyClicks(desk->TextboxAdd, QString(200, QLatin1Char('9')));
    QString prompt;
    int width = 0;
    QStringList cut;
    QTimer answer;
    // The message box runs its own event loop inside the Return key sent below, so nothing after
    // that line runs until it is closed. This timer fires within that loop, measures the box and
    // answers it.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box may not be up at the first tick. Returning leaves the timer running, and it
        // looks again 10 ms later.
        if (!box || !box->isVisible())
            return;
        // Stopped before the answer, so the timer does not fire again while the box closes.
        answer.stop();
        prompt = box->text();
        width = box->frameGeometry().width();
        // Everything is measured before Return is sent, since the box may be gone afterwards. The
        // results are kept in locals outside the lambda and checked once the key call has come
        // back.
        cut = TextRoom::cutTexts(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(10);
    QTest::keyClick(desk->TextboxAdd, Qt::Key_Return);
    QVERIFY2(width <= desk->screen()->availableGeometry().width(), qPrintable(QString::number(width)));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // Also proves that the box appeared. Had it not, the width of 0 and the empty list of cut
    // texts would pass the two checks before this one, but the empty prompt fails here.
    QVERIFY(prompt.startsWith(QStringLiteral("The entry %1%2 was not added.").arg(QString(39, QLatin1Char('9'))).arg(QChar(0x2026))));
    QCOMPARE(desk->ListBoxdetail->ListCount(), 0);
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
}

// ---- detail costing and the per-square list ------------------------------------

void tst_NumberLimit::costing_data()
{
    // The first column picks the window and with it the set of grids. RightGrid exists in both
    // windows, so its name alone would not say which one is meant.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("commit");
    QTest::newRow("material units, Enter") << "detail" << "RightGrid" << 1 << 1 << "enter";
    QTest::newRow("material price, click") << "detail" << "RightGrid" << 1 << 3 << "click";
    QTest::newRow("material units, Transfer") << "detail" << "RightGrid" << 1 << 1 << "transfer";
    QTest::newRow("labour units, Enter") << "detail" << "LaborGrid" << 1 << 1 << "enter";
    // This row goes back to the cell after the refusal and presses Enter again. It would fail if
    // the refused number were still waiting in the box.
    QTest::newRow("labour units, Enter twice") << "detail" << "LaborGrid" << 1 << 1 << "enter twice";
    QTest::newRow("misc units, Enter") << "detail" << "GridSubContract" << 1 << 1 << "enter";
    QTest::newRow("misc rate, Tab") << "detail" << "GridSubContract" << 1 << 3 << "tab";
    QTest::newRow("per-square units, Enter") << "per-square" << "RightGrid" << 1 << 1 << "enter";
    QTest::newRow("per-square units, Transfer") << "per-square" << "RightGrid" << 1 << 1 << "transfer";
    QTest::newRow("price list price, Enter") << "per-square" << "LeftGrid" << 1 << 2 << "enter";
    QTest::newRow("price list price, click") << "per-square" << "LeftGrid" << 1 << 2 << "click";
    QTest::newRow("misc rate, paste") << "detail" << "GridSubContract" << 1 << 3 << "paste";
}

// The same plan as for the worksheet, for two windows that share most of the steps. The detail
// window is given priced rows first, the per-square window a material name, so the units typed
// have a row to belong to.
void tst_NumberLimit::costing()
{
    QFETCH(QString, window);
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, commit);
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    const QString listFile = gMyPath + QStringLiteral("/PriceList.ini");
    // Each row holds a name, a price and a unit with "~%" between them: the first one is 4.25
    // each. This file is what the save button's effect is compared in later.
    putFile(listFile, "[Pipe flashings-vents]\r\nRow1=1-1/2 Pipe flashing~%4.25~%each\r\n"
                      "Row2=Roof vent~%12.80~%each\r\n[All Materials]\r\n");
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=0\r\n");
    emptyLaborAndMiscLists();
    gFirstRun = false;
    gSaveByMode = 1;
    // Set before the window is created, together with the rounding and tax switches below, so the
    // window starts from the same settings whatever ran before.
    gDetailPricingMode = window == "detail";
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gRoundUpMaterials = false;
    gAddSalesTax = false;
    gAddPayRollTax = false;
    gRightGridEditByCalculator = false;
    gDetailCostData.clear();
    PerSqCostingState::instance() = {};
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    ScriptedMessageBoxes boxes;
    QWidget *w = nullptr;
    QList<FlexGrid *> grids;
    TextBox *box = nullptr;
    ClikpadButton *save = nullptr;
    auto enter = [&](const QString &text) {
        // The focus is asked for again on each call, because Enter moves on to another cell and
        // the box being edited may have changed.
        box = qobject_cast<TextBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    if (window == "detail") {
        auto *d = Forms::get<frmDetailCost>();
        w = d;
        d->show();
        QApplication::setActiveWindow(d);
        grids = {d->RightGrid, d->LaborGrid, d->GridSubContract, d->gridJobCostTotal};
        // Three texts are typed from the units cell on. Where Enter moves to the right they fill
        // units, name and price: 26 Shingles at 32.50, or 845.00. In GridSubContract Enter from
        // the units goes down, so the price cell of row 1 stays empty, and the check below holds
        // the test to that.
        for (FlexGrid *g : {d->RightGrid, d->LaborGrid, d->GridSubContract}) {
            listClick(g, 1, 1);
            for (const char *text : {"26", "Shingles", "32.50"})
                enter(QString::fromLatin1(text));
            if (g == d->GridSubContract) // Enter from the units goes down a row
                QCOMPARE(g->TextMatrix(1, 3), QString());
        }
        save = d->cmdSaveGrid;
    } else {
        auto *p = Forms::get<frmPricePerSqCosting>();
        w = p;
        p->show();
        QApplication::setActiveWindow(p);
        grids = {p->RightGrid, p->LeftGrid};
        p->RightGrid->setTextMatrix(1, 2, QStringLiteral("Drip edge"));
        save = p->cmdSaveGrid;
    }
    FlexGrid *g = w->findChild<FlexGrid *>(grid);
    QVERIFY(g);
    auto everything = [&] {
        QStringList all;
        for (FlexGrid *h : grids)
            for (int r = 0; r < h->Rows(); ++r)
                for (int c = 0; c < h->Cols(); ++c)
                    all << h->objectName() + QString::asprintf("(%d,%d)=", r, c) + figure(h->TextMatrix(r, c));
        return all;
    };
    listClick(g, row, col);
    box = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY(box);
    // A mouse click on a disabled button does nothing. The button is switched on by hand so that
    // the save runs whatever the window thinks about unsaved changes.
    save->setEnabled(true);
    QTest::mouseClick(save, Qt::LeftButton);
    const QByteArray saved = fileBytes(listFile);
    QCOMPARE(boxes.asked().size(), 0);
    // The save took the focus out of the cell, so it is clicked again before the old text and the
    // snapshot are taken.
    listClick(g, row, col);
    const QString old = g->TextMatrix(row, col);
    const QStringList shown = everything();
    putTwenty<frmCalculator>(box, commit);
    if (commit.startsWith("enter"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (commit == "tab")
        QTest::keyClick(box, Qt::Key_Tab);
    // Commits the "click", "paste" and "transfer" rows, and for the others is a further move that
    // must stay silent.
    listClick(g, row + 1, col);
    if (commit == "enter twice") {
        listClick(g, row, col);
        QTest::keyClick(box, Qt::Key_Return);
        listClick(g, row + 1, col);
    }
    QCOMPARE(boxes.asked().size(), 1);
    const QString told = boxes.asked()[0].prompt;
    // Units are multiplied by a price, so depending on the cell either the number or the total is
    // refused first. Both messages are accepted here, and the text is printed if it is neither.
    QVERIFY2(told == NumberLimit::message() || told == NumberLimit::totalMessage(), qPrintable(told));
    QCOMPARE(g->TextMatrix(row, col), old);
    QCOMPARE(everything(), shown);
    save->setEnabled(true);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(fileBytes(listFile), saved);
    QCOMPARE(boxes.asked().size(), 1);
    // The figures typed as set-up may have marked the grids as changed. The mark is taken off so
    // that closing does not ask about them.
    if (auto *d = qobject_cast<frmDetailCost *>(w))
        d->mGridsAreDirty = false;
    {
        // Separate answers for the closing windows, in a block of their own so that this object is
        // gone before the deferred deletes are carried out.
        ScriptedMessageBoxes no({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PerSqCostingState::instance() = {};
}

// ---- Quick Squares ------------------------------------------------------------

void tst_NumberLimit::quickSquares_data()
{
    // "kept" is what the length box must show at the end: empty after a refused length or area,
    // and still 12 when only the width was refused.
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("kept");
    QTest::newRow("length") << k20 << QString() << NumberLimit::message() << "";
    // The length waits for a width, as it does before any width is typed.
    QTest::newRow("width") << "12" << k20 << NumberLimit::message() << "12";
    QTest::newRow("area") << "999999999" << "9999999999" << NumberLimit::totalMessage() << "";
}

// Adds one good area first, so that the list and the total hold something a refused entry could
// disturb.
void tst_NumberLimit::quickSquares()
{
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(QString, prompt);
    QFETCH(QString, kept);
    // Set before the calculator opens, as it says which kind of calculator this is to be. It is
    // global and is put back at the end and in cleanup().
    gCalculatorQuickSquares = true;
    ScriptedMessageBoxes boxes;
    frmCalculator *w = frmCalculator::Open({QString(), QString(), 0, 0, true, QString()});
    QVERIFY(showActive(w));
    auto enter = [](TextBox *box, const QString &text) {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    enter(w->Txtimes1, QStringLiteral("32"));
    // 32 by 18.5 feet is 592 square feet, or 5.92 squares. The check that the list is not empty
    // makes sure this area was really taken.
    enter(w->Txtimes2, QStringLiteral("18.5"));
    const QString total = w->Labeltotal->text();
    const int count = w->ListBoxdetail->ListCount();
    QVERIFY(count > 0);
    w->Txtimes1->setFocus();
    enter(w->Txtimes1, length);
    // In the first row the length has already been refused, so no width is typed. An Enter in the
    // empty width box would be a further step the row is not about.
    if (!width.isEmpty())
        enter(w->Txtimes2, width);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, prompt);
    QCOMPARE(w->ListBoxdetail->ListCount(), count);
    QCOMPARE(w->Labeltotal->text(), total);
    QCOMPARE(w->Txtimes1->Text(), kept);
    QCOMPARE(w->Txtimes2->Text(), QString());
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gCalculatorQuickSquares = false;
}

// ---- boxes kept in fixed fields ---------------------------------------------------

// Text one longer than the field, pasted or typed: the user is told the
// limit at once (a paste is refused whole, typing stops at the limit), and
// the file keeps exactly what the box shows.
void tst_NumberLimit::fixedFields_data()
{
    // "length" is what the field holds, and the test builds a text one character longer. "paste"
    // chooses between a message with nothing changed and typing that stops at the limit.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("paste");
    // The lengths belong to the window and not to the name: txtCity takes 20 characters in the job
    // and 25 in the address book. A change to a field's length in the saved record has to be
    // followed here.
    const std::pair<const char *, int> job[] = {
        {"txtLname", 25}, {"txtFname", 20}, {"txtAddress", 45}, {"txtCity", 20}, {"txtState", 3},
        {"txtZip", 12}, {"txtphone", 20}, {"txtEmail", 35}, {"txtLotNumber", 5}, {"txtPlanNumber", 10},
        {"txtCompany", 25}, {"txtJobAddress", 50}, {"txtJobCity", 25}};
    for (const auto &[name, length] : job)
        QTest::addRow("job %s pasted", name) << "estimate" << name << length << true;
    QTest::newRow("job txtLotNumber typed") << "estimate" << "txtLotNumber" << 5 << false;
    const std::pair<const char *, int> book[] = {
        {"txtCompany", 25}, {"txtLastName", 25}, {"txtFirstName", 20}, {"txtStreet", 45}, {"txtCity", 25},
        {"txtState", 3}, {"txtZip", 12}, {"txtWPhone", 35}, {"txtEmail", 35}};
    for (const auto &[name, length] : book)
        QTest::addRow("address book %s pasted", name) << "book" << name << length << true;
    QTest::newRow("address book txtEmail typed") << "book" << "txtEmail" << 35 << false;
    // The home phone's own key filter stops typing at 21.
    QTest::newRow("address book txtPhone typed") << "book" << "txtPhone" << 21 << false;
}

// Follows one text from the box to the file. Each window is first filled in far enough to be
// saved, and only the box under test is given the long text.
void tst_NumberLimit::fixedFields()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(int, length);
    QFETCH(bool, paste);
    TempFolder dir;
    ScriptedMessageBoxes boxes;
    QString text;
    // The loop includes i equal to length, which makes the text one character too long: for a
    // length of 5 it is "abcdef". Phone boxes get digits instead, and "hone" matches both txtphone
    // and txtPhone. The changing characters let a text cut at the wrong place be noticed.
    for (int i = 0; i <= length; ++i)
        text += QChar(box.contains("hone") ? u'0' + i % 10 : u'a' + i % 26);
    QWidget *w = nullptr;
    TEGDESK *desk = nullptr;
    frmPhone *phone = nullptr;
    Net::FakeConnectionProbe offline(false);
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    if (window == "estimate") {
        QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf"}));
        gFirstRun = false;
        gSaveByMode = 1;
        gDetailPricingMode = false;
        TEGDESK::setModalRunner([](QDialog *) {});
        desk = Forms::get<TEGDESK>();
        QVERIFY(showActive(desk));
        desk->txtFname->setText(QStringLiteral("Ann"));
        desk->txtLname->setText(QStringLiteral("Lee"));
        desk->txtAddress->setText(QStringLiteral("1 Office Rd"));
        w = desk;
    } else {
        QVERIFY(dir.reset());
        useAddressBookFolder(dir.path());
        gAddressBookCaller.clear();
        phone = frmPhone::ShowFrom("TEGDESK");
        QVERIFY(phone);
        QVERIFY(showActive(phone));
        QTest::mouseClick(phone->cmdNew, Qt::LeftButton);
        // The entry gets a last name before it is saved, except in the row that tests that very
        // box and supplies the name itself.
        if (box != "txtLastName")
            QTest::keyClicks(phone->txtLastName, QStringLiteral("Lee"));
        w = phone;
    }
    auto *t = w->findChild<TextBox *>(box);
    QVERIFY(t);
    t->setFocus();
    // Some boxes already hold text, such as "Ann" in txtFname. Selecting it makes the new text
    // replace it, so the full length is free.
    t->selectAll();
    QToolTip::hideText();
    if (paste) {
        // Refused whole, never cut: the box keeps what it had and says what it holds.
        const QString before = t->Text();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t->Text(), before);
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("at most %1 characters").arg(length)));
        // The same text cut to the exact length must go in without a second message. The selection
        // is made again so that it replaces what the refused paste left in place.
        QApplication::clipboard()->setText(text.left(length));
        t->selectAll();
        QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(t, text);
    }
    const QString shown = t->Text();
    QCOMPARE(shown, text.left(length));
    // Asked for after a paste that fits as well as after typing: the tip comes from the box being
    // full, not from something having been lost.
    QCOMPARE(QToolTip::text(), TextBox::limitTip(length));
    QByteArray saved;
    if (desk) {
        // The two windows save in different ways, and the bytes are gathered into one variable so
        // that the checks below serve both. For the job every .bid file in the folder is read.
        desk->mnuSave();
        for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.bid")}, QDir::Files))
            saved += fileBytes(dir.path() + u'/' + name);
    } else {
        QTest::mouseClick(phone->cmdSave, Qt::LeftButton);
        saved = fileBytes(CustomerFile::DefaultPath());
    }
    QVERIFY(!saved.isEmpty());
    QVERIFY(saved.contains(shown.toLatin1()));
    // The file has to hold the shown text and not the longer one. For a length of 5 that means
    // "abcde" is found and "abcdef" is not, so the extra character did not get past the box.
    QVERIFY(!saved.contains(text.toLatin1()));
    QCOMPARE(boxes.asked().size(), paste ? 1 : 0);
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
}

// An address cut at the box's length and then refused names the length.
void tst_NumberLimit::emailCheckNamesTheLength()
{
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    gFirstRun = false;
    Net::FakeConnectionProbe offline(false);
    TEGDESK::setModalRunner([](QDialog *) {});
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    desk->txtEmail->setFocus();
    // 42 characters: the box keeps 35, "...@example.c".
    QTest::keyClicks(desk->txtEmail, QStringLiteral("roofing.estimates.office@exampledomain.com"));
    QCOMPARE(desk->txtEmail->Text().size(), 35);
    QCOMPARE(QToolTip::text(), TextBox::limitTip(35));
    // Moving the focus to another box starts the check. Its message is posted for later, so the
    // events have to be processed before the count is read.
    desk->txtFname->setFocus();
    QCoreApplication::processEvents(); // the check's box comes after the focus moved
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QStringLiteral("The email address you entered is invalid")));
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("35 characters")));
    // A short invalid address is not blamed on the length.
    desk->txtEmail->setText(QStringLiteral("ann@"));
    desk->txtEmail->setFocus();
    desk->txtFname->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].prompt, QStringLiteral("The email address you entered is invalid"));
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
}

// ---- the change marks ------------------------------------------------------------

// Only refused entries: no window asks about changes on the way out, and no
// file moves. The same place given a number that fits still asks.
// A row's typed text: twenty nines, a number that fits, or nothing.
void tst_NumberLimit::refusedEditMarksNothing_data()
{
    // "leave" is how the window is left afterwards: the menu's Exit, Escape, the close box, or a
    // Cancel or Save button. The change marks show themselves there, in a question being asked or
    // not.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("typed");
    // Places, commits and ways out are mixed over the rows and not multiplied out, so each place
    // with a refused number appears with one commit and one way out.
    const struct {
        const char *place, *commit, *leave;
    } places[] = {
        {"length", "enter", "exit"},          {"width", "enter", "esc"},
        {"area", "enter", "close box"},       {"lineal", "enter", "exit"},
        {"bid", "enter", "close box"},        {"extras", "tab", "exit"},
        {"quick units", "enter", "esc"},      {"quick price", "click", "exit"},
        {"addition", "transfer", "exit"},     {"quick squares", "enter", "exit"},
        {"sheet labour", "enter", "exit"},    {"sheet removal", "click", "esc"},
        {"sheet total", "enter", "close box"}, {"sheet profit", "paste", "exit"},
        {"sheet material", "transfer", "exit"}, {"detail misc", "enter", "close box"},
        {"detail labour", "tab", "esc"},      {"detail material", "click", "close box"},
        {"detail transfer", "transfer", "close box"}, {"per-square units", "enter", "close box"},
        {"price list", "enter", "esc"},
        {"options valley waste", "enter", "close box"}, {"options hip waste", "tab", "cancel"},
        {"options rake waste", "click", "save"},         {"options payroll rate", "enter", "save"},
        {"options profit", "tab", "close box"},         {"options overhead", "click", "cancel"},
    };
    // The text in the last column also tells the test that a refusal is expected. The "area" and
    // "addition" rows carry it for that reason, though the test types other digits there.
    for (const auto &p : places)
        QTest::addRow("%s, %s, %s", p.place, p.commit, p.leave) << p.place << p.commit << p.leave << k20;
    // A number that fits marks the window: the way out asks.
    for (const char *place : {"width", "lineal", "bid", "quick units", "sheet labour", "detail misc", "price list",
                              "options hip waste", "options profit"})
        QTest::addRow("%s, fits", place) << place << "enter" << "close box" << "7";
    // A quick bid cell only looked at changes nothing either.
    QTest::addRow("quick price, looked at") << "quick price" << "click" << "exit" << "";
}

// Three parts follow one another: a saved job and the window of the row, the entry with its one
// message or none, and then the way out. The last part compares the questions asked with what was
// typed, and the files with the copy made before the entry.
void tst_NumberLimit::refusedEditMarksNothing()
{
    QFETCH(QString, place);
    QFETCH(QString, commit);
    QFETCH(QString, leave);
    QFETCH(QString, typed);
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat"}));
    const QString listFile = gMyPath + QStringLiteral("/PriceList.ini");
    putFile(listFile, "[Pipe flashings-vents]\r\nRow1=1-1/2 Pipe flashing~%4.25~%each\r\n"
                      "Row2=Roof vent~%12.80~%each\r\n[All Materials]\r\n");
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=0\r\n");
    emptyLaborAndMiscLists();
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gToolTipsOn = false;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gRightGridEditByCalculator = false;
    gDetailCostData.clear();
    PerSqCostingState::instance() = {};
    frmOptions::state() = {};
    // The options' number boxes open, each with a number in it.
    const bool options = place.startsWith("options");
    // One value for four switches: on for the options rows, so that the number boxes can be used,
    // and off for all the others, so that added waste or tax plays no part there.
    gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = gAddPayRollTax = options;
    gValleyWaste = gHipWaste = gRakeWaste = options ? Currency::fromInt(40) : Currency();
    gPayRollTaxAmount = gProfitRate = gOverheadRate = options ? Currency::fromText(QStringLiteral("0.1")) : Currency();
    // Leaving the payroll rate's box saves the rate it holds: the file holds it already.
    if (options)
        putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=0\r\n[DetailCost]\r\n"
                                              "AddPayRollTax=True\r\nPayRollTaxAmount=0.1\r\n");
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    Net::FakeConnectionProbe offline(false);
    TEGDESK::setModalRunner([](QDialog *) {});
    ScriptedMessageBoxes boxes;
    auto enter = [](TextBox *box, const QString &text) {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    auto focused = [] { return qobject_cast<TextBox *>(QApplication::focusWidget()); };
    // Tells three cases apart: twenty nines are to be refused, "7" fits, and an empty text means
    // the cell is only opened and left again.
    const bool fits = typed != k20 && !typed.isEmpty();
    // Marks the places whose lists are clicked with listClick and left by a click one row further
    // down. The worksheet and the estimate use clickCell.
    const bool costing = place.startsWith("detail") || place.startsWith("per-square") || place == "price list";

    // A saved job: 30 squares at 250, 40 in extras, a quick bid.
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    desk->txtFname->setText(QStringLiteral("Ann"));
    desk->txtLname->setText(QStringLiteral("Lee"));
    desk->txtAddress->setText(QStringLiteral("1 Office Rd"));
    enter(desk->Txtimes1, QStringLiteral("50"));
    enter(desk->Txtimes2, QStringLiteral("60"));
    clickCell(desk->Grid, 10, 2);
    enter(desk->txtColTwo, QStringLiteral("250"));
    clickCell(desk->Grid, 12, 2);
    enter(desk->txtColTwo, QStringLiteral("40"));
    desk->PicQuickBid->setVisible(true);
    clickCell(desk->GridQuick, 1, 3);
    enter(desk->txtQuickBid, QStringLiteral("3"));
    clickCell(desk->GridQuick, 5, 1);
    if (place == "lineal")
        QTest::mouseClick(desk->CmdNext, Qt::LeftButton);
    // Unlike the files() of the estimate test, this one reads and does not save. A save here would
    // write the very changes the test wants to find missing after the window has gone.
    auto files = [&] {
        QByteArray all;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files, QDir::Name))
            all += name.toLatin1() + '\n' + fileBytes(dir.path() + u'/' + name);
        for (const char *name : {"/QuickGrid.dat", "/PPSNumbers.dat", "/PriceList.ini"})
            all += fileBytes(gMyPath + QLatin1String(name));
        // The estimate keeps its place in the settings when it closes; the
        // options window leaves it open.
        if (options)
            all += fileBytes(gMyPath + QStringLiteral("/Appsettings.ini"));
        return all;
    };
    QWidget *window = desk;
    frmNewPricePerSq *sheet = nullptr;
    if (place.startsWith("sheet")) {
        // The worksheet is opened from the estimate's toolbar as a user opens it, then looked up
        // among the open forms. The other windows are fetched directly and shown further down.
        QTest::mouseClick(desk->cmdToolBar[13], Qt::LeftButton);
        sheet = qobject_cast<frmNewPricePerSq *>(Forms::find("frmNewPricePerSq"));
        QVERIFY(sheet && sheet->isVisible());
        QApplication::setActiveWindow(sheet);
        window = sheet;
    } else if (place.startsWith("detail")) {
        // Has to be on before the window is created just below. It was off until now, while the
        // job itself was filled in.
        gDetailPricingMode = true;
        window = Forms::get<frmDetailCost>();
    } else if (costing) {
        window = Forms::get<frmPricePerSqCosting>();
    } else if (place.startsWith("options")) {
        window = Forms::get<frmOptions>();
    }
    // The job is saved on both sides of the quick bid's save, so the last write leaves nothing
    // open. The window under test is already loaded at this point, and whatever loading it writes
    // is part of the copy taken next.
    desk->mnuSave();
    desk->cmdSaveQuickGrid_Click();
    desk->mnuSave();
    const QByteArray saved = files();
    QVERIFY(saved.contains(".bid"));
    if (window != desk && !sheet) {
        window->show();
        QApplication::setActiveWindow(window);
    }
    QCOMPARE(boxes.asked().size(), 0);

    // The entry, put in as the row says.
    FlexGrid *grid = nullptr;
    int row = 0, col = 0;
    // Grid name, row and column for the places that are cells. A place not listed here is handled
    // by one of the branches after this one, so a new cell place needs a line here as well as in
    // the data.
    const QHash<QString, std::tuple<const char *, int, int>> cells{
        {"bid", {"Grid", 10, 2}},           {"extras", {"Grid", 12, 2}},
        {"quick units", {"GridQuick", 2, 3}}, {"quick price", {"GridQuick", 2, 2}},
        {"sheet labour", {"GridLabor", 3, 4}}, {"sheet removal", {"GridRoofRemoval", 2, 3}},
        {"sheet total", {"GridTotalPrice", 9, 3}}, {"sheet profit", {"gridProfit", 2, 4}},
        {"sheet material", {"GridMaterial", 2, 3}}, {"detail misc", {"GridSubContract", 1, 1}},
        {"detail labour", {"LaborGrid", 1, 1}}, {"detail material", {"RightGrid", 1, 3}},
        {"detail transfer", {"RightGrid", 1, 1}}, {"per-square units", {"RightGrid", 1, 1}},
        {"price list", {"LeftGrid", 1, 2}}};
    if (cells.contains(place)) {
        const auto [name, r, c] = cells.value(place);
        grid = window->findChild<FlexGrid *>(QLatin1String(name));
        QVERIFY(grid);
        row = r;
        col = c;
        // The worksheet's grids are spread over pages, and the right one must be up before the
        // cell is clicked. Labour and removal share picTab2, the last choice.
        if (sheet)
            sheet->ManagePics(place == "sheet profit"    ? "picTab4"
                              : place == "sheet material" ? "picTab3"
                              : place == "sheet total"    ? "picTab1"
                                                          : "picTab2");
        if (costing)
            listClick(grid, row, col);
        else
            clickCell(grid, row, col);
        TextBox *box = focused();
        QVERIFY(box);
        // A number that fits is typed and committed with Enter at once. Twenty nines are only put
        // in, through the calculator that belongs to the window where the row says transfer, and
        // an empty text touches nothing.
        if (fits) {
            enter(box, typed);
        } else if (sheet) {
            putTwenty<frmCalculatorPricePerSq>(box, commit);
        } else if (!typed.isEmpty()) {
            putTwenty<frmCalculator>(box, commit);
        }
        // Enter is sent only for the refused number, because the one that fits has had its Enter
        // already and a second one would commit again.
        if (typed == k20 && commit == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (commit == "tab")
            QTest::keyClick(box, Qt::Key_Tab);
        else if (commit == "click") {
            if (costing)
                listClick(grid, row + 1, col);
            else
                clickCell(grid, row == 2 ? 3 : 2, col);
        }
    } else if (window->inherits("frmOptions")) {
        // The box, the topic's page it is on, and a box beside it to click.
        const QHash<QString, std::tuple<const char *, const char *, const char *>> boxes{
            {"options valley waste", {"picTab2", "txtValleyWaste", "txtHipWaste"}},
            {"options hip waste", {"picTab2", "txtHipWaste", "txtRakeWaste"}},
            {"options rake waste", {"picTab2", "txtRakeWaste", "txtValleyWaste"}},
            {"options payroll rate", {"picTab4", "txtPayRollTaxRate", "txtProfit"}},
            {"options profit", {"picTab4", "txtProfit", "txtOverHead"}},
            {"options overhead", {"picTab4", "txtOverHead", "txtProfit"}}};
        // In this branch boxes means the table just above. It hides the message boxes of the same
        // name until the branch ends.
        const auto [tab, name, beside] = boxes.value(place);
        static_cast<frmOptions *>(window)->ManagePics(QLatin1String(tab));
        auto *box = window->findChild<TextBox *>(QLatin1String(name));
        auto *other = window->findChild<TextBox *>(QLatin1String(beside));
        QVERIFY(box && other);
        QVERIFY(box->isEnabled());
        QVERIFY(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        // The box must really have the focus, or the keys and the commit would pass it by and a
        // row expecting no change would prove nothing.
        QVERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, typed);
        if (commit == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (commit == "tab")
            QTest::keyClick(box, Qt::Key_Tab);
        else
            QTest::mouseClick(other, Qt::LeftButton);
    } else if (place == "addition") {
        RoofPlan *plan = RoofPlan::Open();
        // Within the limit as a number, so the calculator lists it. The Transfer is what gets
        // refused, as the job's total would then be too large.
        enter(plan->TextboxAdd, QStringLiteral("922337203685477"));
        QTest::mouseClick(plan->cmdTransfer, Qt::LeftButton);
        plan->close();
    } else if (place == "quick squares") {
        gCalculatorQuickSquares = true;
        frmCalculator *calc = frmCalculator::Open({QString(), QString(), 0, 0, true, QString()});
        QVERIFY(showActive(calc));
        enter(calc->Txtimes1, typed);
        // The calculator is closed straight after its refusal. The way out tested below is the
        // estimate's, which must not have been marked by a calculator it did not receive anything
        // from.
        calc->close();
        gCalculatorQuickSquares = false;
    } else {
        // "width" and "area" both end in the second box. The first is given 12 or 999999999
        // beforehand, so that the entry completes an area: 12 by 7 is 84 square feet, while nine
        // digits by ten are far too many.
        TextBox *box = place == "length" ? desk->Txtimes1 : place == "lineal" ? desk->TextboxAdd : desk->Txtimes2;
        if (place == "width" || place == "area")
            enter(desk->Txtimes1, place == "area" ? QStringLiteral("999999999") : QStringLiteral("12"));
        box->setFocus();
        enter(box, place == "area" ? QStringLiteral("9999999999") : typed);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A number that fits and a cell merely looked at are both silent here. Any message before the
    // way out belongs to a refusal, and there is exactly one.
    if (typed != k20) {
        QCOMPARE(boxes.asked().size(), 0);
    } else {
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, NumberLimit::title());
    }

    // The way out: the worksheet is left by its Cancel, the estimate then left too.
    const int told = int(boxes.asked().size());
    for (int i = 0; i < 6; ++i)
        boxes.push(MsgBoxResult::No);
    if (sheet) {
        // A fitting number marks its tab; Cancel then drops it unasked.
        QCOMPARE(sheet->mTotalPriceDirty || sheet->mLaborRemovalDirty || sheet->mFeltMaterialDirty
                     || sheet->mProfitDirty,
                 fits);
        QTest::mouseClick(sheet->cmdCancelGeneral, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(QApplication::activeWindow() == desk || showActive(desk));
        // With the worksheet gone the way out in the row is that of the estimate, which must be
        // just as unmarked.
        window = desk;
    }
    // Null for a window that is not a main window, and used only for the menu's Exit. The rows
    // that leave that way have the estimate as their window by now.
    auto *main = qobject_cast<QMainWindow *>(window);
    if (leave == "exit") {
        QVERIFY(clickMenu(main, "xxmnuFile", "xxmnuExit"));
    } else if (leave == "esc") {
        QWidget *focus = QApplication::focusWidget();
        // The key goes to the widget with the focus, as from a keyboard, so an edit box still open
        // gets to handle it first. If the focus is in another window, the key is sent to the
        // window itself.
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_Escape);
    } else if (leave == "cancel" || leave == "save") {
        QTest::mouseClick(window->findChild<QWidget *>(leave == "save" ? "cmdSave" : "cmdCancel"), Qt::LeftButton);
    } else {
        // Closing through the window handle takes the route of the title bar's close box, so the
        // window's own close handling runs with its questions.
        window->windowHandle()->close();
    }
    QCoreApplication::processEvents();
    QStringList asked;
    // Starts at told, so the refusal's message is left out. Title and prompt are joined to make a
    // failing row readable.
    for (qsizetype i = told; i < boxes.asked().size(); ++i)
        asked << boxes.asked()[i].title + " / " + boxes.asked()[i].prompt;
    // The job is a saved one: the per-square costing's close box only hides
    // it, and a changed price list is asked about when the window goes.
    const bool onlyHides = place == "price list" && leave == "close box";
    if (onlyHides)
        QVERIFY(!window->isVisible());
    // A question is expected in one case: a number that fits, in a window that is really left.
    // Refused entries, cells only looked at, the worksheet after its Cancel and the window that
    // merely hides must ask nothing.
    if (fits && !sheet && !onlyHides)
        QVERIFY2(!asked.isEmpty(), qPrintable(place));
    else
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join(" | ")));
    // Holds for every row. After a refusal there was nothing to write, and after a number that
    // fits the question was answered with No or the change dropped.
    QCOMPARE(files(), saved);
    {
        // A fresh object with its own list of questions, so that what is asked at unloading can be
        // counted apart from what was asked on the way out.
        ScriptedMessageBoxes no({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
        if (onlyHides) {
            int priceList = 0;
            for (const AskedBox &b : no.asked())
                priceList += b.title == QLatin1String("Save changes to your Price List ? ");
            QCOMPARE(priceList, fits ? 1 : 0);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
}

// Supplies the program's main function for this class. The class is declared with Q_OBJECT in a
// source file and not in a header, so the moc file has to be included after it as well.
TEGWELL_TEST_MAIN(tst_NumberLimit)
#include "tst_NumberLimit.moc"
