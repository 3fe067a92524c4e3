/*
 * Plays the user at the addition calculator window: types amounts, clicks its buttons, presses its
 * shortcuts, then compares the list, the total box, the beeps and the message boxes. Tests of the
 * window alone get it from openPlan, while those that transfer go through openFromExtras, which
 * builds an estimate in a temporary folder and opens the calculator from a grid cell. The fixture
 * counts beeps through a handler set before each test, and unloads the forms afterwards so that
 * the next test starts with a new window.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "calculators/RoofPlan.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QToolTip>
#include <QtTest>

namespace {
// Qt gives keyboard focus within the active window, so the window is made active before a test
// sends it keys.
RoofPlan *openPlan()
{
    RoofPlan *w = RoofPlan::Open();
    QApplication::setActiveWindow(w);
    return w;
}

// Types at the cursor without clearing first, so it relies on the box being empty. commits checks
// that the box is empty again after listed, dropped and refused entries alike.
void enter(RoofPlan *w, const QString &text)
{
    QTest::keyClicks(w->TextboxAdd, text);
    QTest::keyClick(w->TextboxAdd, Qt::Key_Return);
}

// The release goes to the same pointer as the press, so a shortcut that closes the window must not
// destroy the widget in between.
void ctrl(QWidget *w, Qt::Key key, Qt::KeyboardModifiers more = {})
{
    QTest::keyPress(w, key, Qt::ControlModifier | more);
    QTest::keyRelease(w, key, Qt::ControlModifier | more);
}

QStringList lines(RoofPlan *w)
{
    QStringList out;
    for (int i = 0; i < w->ListBoxdetail->ListCount(); ++i)
        out << w->ListBoxdetail->List(i);
    return out;
}

// Asks by form name, because a pointer to a closed window can't be used to find out.
bool loaded()
{
    return IsFormLoaded(QStringLiteral("RoofPlan"));
}
} // namespace

class tst_RoofPlan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensEmptyAndOnTop();
    void commits_data();
    void commits();
    void keyFilter();
    void clickInTheBoxCommitsAndKeepsTheMark();
    void removals();
    void transferStateFollowsTheTotalBox();
    void shortcuts();
    void transferIntoTheEstimate();
    void commaIsToldAndTheShownFigureTransferred_data();
    void commaIsToldAndTheShownFigureTransferred();
    void hiddenByPrintingKeepsItsList();

private:
    // Used by openFromExtras, which resets it before pointing gMyPath at it.
    TempFolder m_dir;
    // Restarts at 0 for each data row too, since Qt Test runs init before every row.
    int m_beeps = 0;
};

void tst_RoofPlan::init()
{
    m_beeps = 0;
    keys::setBeepHandler([this] { ++m_beeps; });
}

void tst_RoofPlan::cleanup()
{
    Forms::unloadAll();
    // No event loop runs between tests, so windows waiting for a deferred delete are destroyed
    // here instead of living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    keys::setBeepHandler({});
}

void tst_RoofPlan::opensEmptyAndOnTop()
{
    RoofPlan *w = openPlan();
    QCOMPARE(w->windowTitle(), QStringLiteral("  Addition Calculator"));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtTotal->Text(), QString());
    // Transfer starts enabled although the total box is empty; it goes off when the box changes to
    // empty, as removals shows.
    QVERIFY(w->cmdTransfer->isEnabled());
    QCOMPARE(w->ListBoxdetail->ListCount(), 0);
    QCOMPARE(w->Picture1->Picture().size(), QSize(32, 34));
    QCOMPARE(RoofPlan::Open(), w); // an open one only comes up
}

// Each string in typed is followed by Return. The beeps column counts sounds and told counts
// message boxes, so a row also proves that a refusal used the right one of the two.
void tst_RoofPlan::commits_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("told");
    QTest::newRow("example") << QStringList{"48.5", "12.75", "3"} << QStringList{"48.5", "12.75", "3"} << "64.25" << 0
                             << 0;
    // Amounts are kept to four decimals: 1.23456 is listed as 1.2346, and 1.2346 + 0.5 + 5 gives
    // 6.7346.
    QTest::newRow("plain forms") << QStringList{"1.23456", ".5", "5."} << QStringList{"1.2346", "0.5", "5"}
                                 << "6.7346" << 0 << 0;
    QTest::newRow("negative") << QStringList{"10", "2.5", "-1"} << QStringList{"10", "2.5", "-1"} << "11.5" << 0 << 0;
    // None of the next three adds a line for its incomplete entry, but a lone point goes silently
    // while a minus without digits beeps once.
    QTest::newRow("lone point dropped") << QStringList{"."} << QStringList{} << "" << 0 << 0;
    QTest::newRow("lone minus beeps") << QStringList{"-"} << QStringList{} << "" << 1 << 0;
    QTest::newRow("minus point beeps") << QStringList{"4", "-."} << QStringList{"4"} << "4" << 1 << 0;
    // An amount money cannot hold is refused in words, not with a beep.
    QTest::newRow("beyond currency") << QStringList{"7", "999999999999999"} << QStringList{"7"} << "7" << 0 << 1;
    // The first amount still fits by itself; adding 1 would pass the limit, so the second entry is
    // refused and both list and total stay as they were.
    QTest::newRow("total beyond currency")
        << QStringList{"922337203685477", "1"} << QStringList{"922337203685477"} << "922337203685477" << 0 << 1;
    QTest::newRow("empty adds nothing") << QStringList{""} << QStringList{} << "" << 0 << 0;
}

void tst_RoofPlan::commits()
{
    QFETCH(QStringList, typed);
    QFETCH(int, told);
    // Set up before the first entry, so that a refusal is recorded here and can be counted.
    ScriptedMessageBoxes boxes;
    RoofPlan *w = openPlan();
    for (const QString &t : typed)
        enter(w, t);
    QTEST(lines(w), "listed");
    QTEST(w->txtTotal->Text(), "total");
    QTEST(m_beeps, "beeps");
    QCOMPARE(boxes.asked().size(), told);
    // In the rows that expect a box the refused amount is the last one typed, so the prompt must
    // quote that one.
    if (told)
        QVERIFY(boxes.asked()[0].prompt.startsWith(QStringLiteral("The entry %1 was not added.").arg(typed.last())));
    QCOMPARE(w->TextboxAdd->Text(), QString());
}

void tst_RoofPlan::keyFilter()
{
    RoofPlan *w = openPlan();
    // The first minus and the first point stay; the second of each is dropped without a beep,
    // which leaves -12.34. Letters, plus and space do beep, once per key.
    QTest::keyClicks(w->TextboxAdd, "-1-2.3.4");
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("-12.34"));
    QCOMPARE(m_beeps, 0);
    QTest::keyClicks(w->TextboxAdd, "a+ ");
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("-12.34"));
    QCOMPARE(m_beeps, 3);
    // Ctrl+V is no typed character: what it pastes is typed through the
    // filter, or refused whole.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(w->TextboxAdd, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("-12.3499"));
    // The 1 alone would pass the filter, but the $ keeps the whole paste out, with one beep for
    // the paste and not one per character.
    QApplication::clipboard()->setText(QStringLiteral("$1"));
    QTest::keyClick(w->TextboxAdd, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("-12.3499"));
    QCOMPARE(m_beeps, 4);
}

void tst_RoofPlan::clickInTheBoxCommitsAndKeepsTheMark()
{
    RoofPlan *w = openPlan();
    QTest::keyClicks(w->TextboxAdd, "1.5");
    QTest::mouseClick(w->TextboxAdd, Qt::LeftButton);
    QCOMPARE(lines(w), QStringList{"1.5"});
    // The click in the box added 1.5 but kept the mark that a point was typed, so the new point is
    // dropped and 2.5 becomes 25. Adding by the button clears the mark, and the same keys then
    // give 2.5.
    QTest::keyClicks(w->TextboxAdd, "2.5");
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("25"));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    QTest::keyClicks(w->TextboxAdd, "2.5");
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("2.5"));
}

void tst_RoofPlan::removals()
{
    RoofPlan *w = openPlan();
    for (const char *t : {"48.5", "12.75", "3"})
        enter(w, t);
    // Indexes start at 0, so this selects 12.75, and the total falls from 64.25 to 51.5.
    w->ListBoxdetail->setListIndex(1);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    QCOMPARE(lines(w), (QStringList{"48.5", "3"}));
    QCOMPARE(w->txtTotal->Text(), QStringLiteral("51.5"));
    // Removal leaves nothing selected, which is why the next click takes the last line and not the
    // neighbour of the removed one.
    QCOMPARE(w->ListBoxdetail->ListIndex(), -1);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton); // no selection: the last line
    QCOMPARE(lines(w), QStringList{"48.5"});
    QCOMPARE(w->txtTotal->Text(), QStringLiteral("48.5"));
    // The only line taken as the last: the total box empties, Transfer goes off.
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    QCOMPARE(w->txtTotal->Text(), QString());
    QVERIFY(!w->cmdTransfer->isEnabled());
    // Taken by selecting it, the total shows 0 and Transfer stays on.
    enter(w, "5");
    w->ListBoxdetail->setListIndex(0);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    QCOMPARE(w->txtTotal->Text(), QStringLiteral("0"));
    QVERIFY(w->cmdTransfer->isEnabled());
    // The box reads "0" here and was blank after the earlier removal; the sum itself is zero in
    // this case.
    QCOMPARE(w->runningTotal(), Currency());
}

void tst_RoofPlan::transferStateFollowsTheTotalBox()
{
    RoofPlan *w = openPlan();
    enter(w, "9");
    // The button follows the text of the box, while the sum is kept apart: writing 123 into the
    // box enables Transfer but leaves the running total at 9.
    w->txtTotal->setText(QString());
    QVERIFY(!w->cmdTransfer->isEnabled());
    w->txtTotal->setText(QStringLiteral("123"));
    QVERIFY(w->cmdTransfer->isEnabled());
    QCOMPARE(w->runningTotal(), Currency::fromInt(9));
}

void tst_RoofPlan::shortcuts()
{
    RoofPlan *w = openPlan();
    QTest::keyClicks(w->TextboxAdd, "4");
    ctrl(w->TextboxAdd, Qt::Key_C);
    QCOMPARE(lines(w), QStringList{"4"});
    QTest::keyClicks(w->TextboxAdd, "6");
    // With Shift held the 6 stays in the box unlisted. The click on Add then lists it, and Ctrl+R,
    // with no line selected, takes that 6 off again.
    ctrl(w->TextboxAdd, Qt::Key_C, Qt::ShiftModifier); // no shortcut
    QCOMPARE(lines(w), QStringList{"4"});
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    ctrl(w->TextboxAdd, Qt::Key_R);
    QCOMPARE(lines(w), QStringList{"4"});
    ctrl(w->TextboxAdd, Qt::Key_X);
    QVERIFY(!loaded());
    // The old pointer belongs to the closed window, so it is replaced. The total of 5 after the
    // next entry shows that the earlier 4 was not carried over.
    w = openPlan();
    QCOMPARE(w->ListBoxdetail->ListCount(), 0);
    enter(w, "5");
    QCOMPARE(w->txtTotal->Text(), QStringLiteral("5"));
    QTest::keyClick(w->TextboxAdd, Qt::Key_Escape);
    QVERIFY(!loaded());
}

namespace {
// The estimate with 30.88 squares at 185 a square, the addition calculator
// opened from its Extras cell as a user opens it.
RoofPlan *openFromExtras(TempFolder &dir, TEGDESK *&desk)
{
    // A null result means that the folder or the calculator could not be had, and desk may then
    // still be null, so callers check the result before using desk.
    if (!dir.reset())
        return nullptr;
    gMyPath = dir.path();
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("JCGrid.ini") || file.name == QLatin1String("QuickGrid.dat"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    gFirstRun = false;
    // With these switches off the expected figures are plain arithmetic: 30.88 x 185 = 5712.80.
    gRoundUpMaterials = gRoundUpBidPrice = gRoundUpSquares = false;
    desk = Forms::get<TEGDESK>();
    desk->show();
    FlexGrid *g = desk->Grid;
    g->setTextMatrix(9, 2, QStringLiteral("30.88"));
    g->setTextMatrix(10, 2, QStringLiteral("185"));
    // ProcessGrid is given no cell, so the current row and column must be set to the Extras cell
    // before the call.
    g->setRow(12);
    g->setCol(3);
    desk->ProcessGrid(QStringLiteral("ClickKey"));
    auto *w = qobject_cast<RoofPlan *>(Forms::find(QStringLiteral("RoofPlan")));
    if (w)
        QApplication::setActiveWindow(w);
    return w;
}
} // namespace

void tst_RoofPlan::transferIntoTheEstimate()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    TEGDESK *desk = nullptr;
    RoofPlan *w = openFromExtras(m_dir, desk);
    QVERIFY(w);
    FlexGrid *g = desk->Grid;
    for (const char *t : {"48.5", "12.75", "3"})
        enter(w, t);
    w->ListBoxdetail->setListIndex(1);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    // Typed but not added: Transfer takes it in first. The list holds 48.5 + 3 = 51.5, so 51.5 +
    // 7.1 = 58.60 goes into the cell, and 5,712.80 + 58.60 makes 5,771.40.
    QTest::keyClicks(w->TextboxAdd, "7.1");
    QTest::mouseClick(w->cmdTransfer, Qt::LeftButton);
    QCOMPARE(g->TextMatrix(12, 2), QStringLiteral("58.60"));
    QCOMPARE(g->TextMatrix(11, 2), QStringLiteral("$5,712.80"));
    QCOMPARE(g->TextMatrix(13, 2), QStringLiteral("$5,771.40"));
    QVERIFY(!desk->txtColTwo->isVisible());
    QVERIFY(!loaded());
    // Its numbers were its own: the estimate's Extras came only by the cell.
    w = openPlan();
    QCOMPARE(w->ListBoxdetail->ListCount(), 0);
    QCOMPARE(w->runningTotal(), Currency());
}

// The comma is never read as a decimal sign, so 12,5 turns into 125. The grid cell gets two
// decimals and no thousands comma, and stays blank when a comma was all that was typed.
void tst_RoofPlan::commaIsToldAndTheShownFigureTransferred_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("extras");
    QTest::newRow("decimal comma") << "12,5" << "125" << "125.00";
    QTest::newRow("thousands comma") << "1,234.50" << "1234.50" << "1234.50";
    QTest::newRow("comma alone") << "," << "" << "";
}

// A comma is dropped as every number box drops it, with its beep and the
// tip at the box; what the box shows is the figure added and transferred.
void tst_RoofPlan::commaIsToldAndTheShownFigureTransferred()
{
    QFETCH(QString, typed);
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    TEGDESK *desk = nullptr;
    RoofPlan *w = openFromExtras(m_dir, desk);
    QVERIFY(w);
    QToolTip::hideText();
    bool told = false;
    // The tip is looked for after each key and the finding is kept, because it may be gone by the
    // time the last key is typed.
    for (QChar c : typed) {
        QTest::keyClicks(w->TextboxAdd, QString(c));
        told = told || (QToolTip::isVisible() && QToolTip::text() == CommaTip::text());
    }
    QVERIFY(told);
    QCOMPARE(m_beeps, 1);
    QTEST(w->TextboxAdd->Text(), "shown");
    QTest::mouseClick(w->cmdTransfer, Qt::LeftButton);
    QTEST(desk->Grid->TextMatrix(12, 2), "extras");
}

// Hiding is not closing: the form stays loaded, so Open must show the same window again with its
// list and total, not build a new one.
void tst_RoofPlan::hiddenByPrintingKeepsItsList()
{
    RoofPlan *w = openPlan();
    enter(w, "12.5");
    w->hide(); // as the estimate's sheet printing leaves it
    QCOMPARE(RoofPlan::Open(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(lines(w), QStringList{"12.5"});
    QCOMPARE(w->txtTotal->Text(), QStringLiteral("12.5"));
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc source has to be included
// after it.
TEGWELL_TEST_MAIN(tst_RoofPlan)
#include "tst_RoofPlan.moc"
