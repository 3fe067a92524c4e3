/*
 * Drives the multi-function calculator through its tape panel, its Quick Squares panel and the
 * separate per-square window. Keys go to focusHolder or to the length and width boxes, and the
 * outcome is read from labels, lists and the clipboard. Where a figure should land is checked with
 * Receiver objects, registered under the names of the real forms, which record what the calculator
 * hands over on transfer. The global gCalculatorQuickSquares selects the panel while a window is
 * being opened, so tests set it before Open. Setup and teardown come from the shared calculator
 * test support.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "calculators/frmCalculator.h"
#include "calculators/frmCalculatorPricePerSq.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/richtext/clipboard.h"
#include "support/CalculatorTest.h"
#include "support/TempFiles.h"
#include "platform/system/msgbox.h"

#include "estimate/CommaTip.h"

#include <QToolTip>
#include <QtTest>

namespace {
// The tip shown on the screen, if any.
QWidget *shownTip()
{
    // Qt offers the text of a tool tip but not its widget, so the tip is found among the top-level
    // windows by the object name Qt gives its label.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return w;
    }
    return nullptr;
}

// A click where the user points: it goes to whatever lies on top there.
void clickOnScreen(QWidget *target)
{
    const QPoint at = target->mapToGlobal(target->rect().center());
    QWidget *under = QApplication::widgetAt(at);
    // A failed check here returns from this helper and not from the test that called it.
    QVERIFY(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
}

// Stands in for a receiving window: records what it was given.
class Receiver : public QWidget, public CalculatorReceiver {
public:
    // The name is set before registering, because it is the name of the form this object replaces.
    // Objects of this class are locals of a test and are gone before cleanup runs.
    explicit Receiver(const QString &name) { setObjectName(name); Forms::registerForm(this); }
    // Writes a delivery as one string, for example RightGrid(4,1)=25. for row 4, column 1, so a
    // single comparison covers the target and the text.
    bool receiveCalculatorResult(const QString &grid, int row, int col, const QString &text) override
    {
        got << QStringLiteral("%1(%2,%3)=%4").arg(grid).arg(row).arg(col).arg(text);
        return true;
    }
    // Kept in order of arrival, so an unwanted second delivery shows up in the comparison.
    QStringList got;
};

// activateWindow is a request that the window system may answer later; setActiveWindow makes Qt
// treat the window as active at once, which the focus checks need.
frmCalculator *active(frmCalculator *w)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return w;
}

// Checks the form name, since the window pointer may no longer be valid after a transfer or an
// exit.
bool closed()
{
    return !IsFormLoaded(QStringLiteral("frmCalculator"));
}

// Ctrl+T and Ctrl+X can close the window, so the widget has to survive from the press to the
// release.
void ctrl(QWidget *w, Qt::Key key)
{
    QTest::keyPress(w, key, Qt::ControlModifier);
    QTest::keyRelease(w, key, Qt::ControlModifier);
}
} // namespace

class tst_frmCalculator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tapeByKeysAndButtons();
    void menuOpeningTransfersNothing();
    void copyAndEscape();
    void pitchTable();
    void quickSquaresByEnter();
    void quickSquaresFilters();
    void quickSquaresPitchWithoutChoice();
    void routing_data();
    void routing();
    void openerReplacesTheTarget();
    void reopeningStartsFresh();
    void pricePerSquareSendsTheDisplayUnchecked();
    void overflowInWords_data();
    void overflowInWords();
    void commaTipLeavesEveryKeyToItsClick();
};

void tst_frmCalculator::init()
{
    startCalculatorTest();
}

void tst_frmCalculator::cleanup()
{
    endCalculatorTest();
}

void tst_frmCalculator::tapeByKeysAndButtons()
{
    frmCalculator *w = active(frmCalculator::Open());
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral(" Multi-function Calculator"));
    QCOMPARE(w->lblResult->text(), QStringLiteral("0."));
    QCOMPARE(w->lblOperator->text(), QStringLiteral("+"));
    // The two operands and the result take one tape line each, which makes three, and the display
    // changes from plain digits to two decimals on "=".
    type(w->focusHolder, "12.5*4=");
    QCOMPARE(w->lblResult->text(), QStringLiteral("50.00"));
    QCOMPARE(w->txtResult->Text(), QStringLiteral("50.00"));
    QCOMPARE(w->lstTape->ListCount(), 3);
    QCOMPARE(w->lstTape->List(0), QStringLiteral(" 12.50"));
    QCOMPARE(w->lstTape->List(2), QStringLiteral("= 50.00"));
    // The buttons keep no focus: the keys go on working after a click.
    QTest::mouseClick(w->cmdNumber[7], Qt::LeftButton);
    QCOMPARE(w->lblResult->text(), QStringLiteral("7."));
    // A digit after a finished result starts a new calculation, and a separator goes onto the tape
    // ahead of it.
    QCOMPARE(w->lstTape->List(3), CalculatorEngine::Separator);
    QVERIFY(w->focusHolder->hasFocus());
    // The 21.00 below proves that this button multiplies: 7 x 3. Return does the work of "=".
    QTest::mouseClick(w->cmdOperator[2], Qt::LeftButton);
    QTest::keyClick(w->focusHolder, Qt::Key_3);
    QTest::keyClick(w->focusHolder, Qt::Key_Return);
    QCOMPARE(w->lblResult->text(), QStringLiteral("21.00"));
    // Keys typed while a button has the focus still go to the tape.
    w->cmdExit->setFocus();
    // Sent to the button that has the focus: the key must clear the display without pressing Exit,
    // hence the check that the window is still visible.
    QTest::keyClicks(w->cmdExit, "c");
    QCOMPARE(w->lblResult->text(), QStringLiteral("."));
    QVERIFY(w->isVisible());
    QTest::keyClicks(w->focusHolder, "9");
    ctrl(w->focusHolder, Qt::Key_C); // Ctrl+C is CE, not copy
    // Three empty displays are told apart: "0." in a new window, "." after C and "0" after CE.
    QCOMPARE(w->lblResult->text(), QStringLiteral("0"));
    // Adding a zero display to the memory leaves the memory mark hidden; the 5 added next brings
    // it up.
    QTest::mouseClick(w->cmdMemory[0], Qt::LeftButton);
    QVERIFY(w->lblMemory->isHidden());
    QTest::keyClicks(w->focusHolder, "5");
    QTest::mouseClick(w->cmdMemory[0], Qt::LeftButton);
    QVERIFY(!w->lblMemory->isHidden());
}

void tst_frmCalculator::menuOpeningTransfersNothing()
{
    // A receiver is present so that a delivery made by mistake would be recorded. Without it the
    // test could not tell nothing sent from nowhere to send.
    Receiver detail(QStringLiteral("frmDetailCost"));
    frmCalculator *w = active(frmCalculator::Open({QString(), QString(), 0, 0, true}, true));
    QVERIFY(!w->cmdTransfer->isEnabled());
        QTest::keyClicks(w->focusHolder, "12.5");
    ctrl(w->focusHolder, Qt::Key_T); // works while the button is disabled
    QVERIFY(closed());
    QVERIFY(detail.got.isEmpty());
    QVERIFY(closed());
}

void tst_frmCalculator::copyAndEscape()
{
    frmCalculator *w = active(frmCalculator::Open());
    QTest::keyClicks(w->focusHolder, "6*7=");
    // Puts a known other text on the clipboard first, so that 42.00 can only come from this copy.
    Clipboard::SetText(QStringLiteral("old"));
    ctrl(w->focusHolder, Qt::Key_B);
    QCOMPARE(Clipboard::GetText(), QStringLiteral("42.00"));
        QTest::keyClick(w->focusHolder, Qt::Key_Escape);
    QVERIFY(closed());
}

void tst_frmCalculator::pitchTable()
{
    frmCalculator *w = active(frmCalculator::Open());
    // Up to 10/12 the rise goes up by one, then by two from 12/12 on, so an index can't be
    // computed from the rise: 12/12 is at index 9.
    const QStringList names = {"2/12", "3/12", "4/12", "5/12", "6/12", "7/12", "8/12", "9/12",
                               "10/12", "12/12", "14/12", "16/12", "18/12", "20/12", "22/12", "24/12"};
    const double factors[] = {1.01, 1.03, 1.05, 1.08, 1.12, 1.16, 1.2, 1.25, 1.3, 1.41, 1.54, 1.67, 1.8, 1.94, 2.09, 2.24};
    // The label shows the factor less 1, without trailing zeros: 1.16 gives 0.16 and 1.2 gives
    // 0.2.
    const QStringList shown = {"0.01", "0.03", "0.05", "0.08", "0.12", "0.16", "0.2", "0.25",
                               "0.3", "0.41", "0.54", "0.67", "0.8", "0.94", "1.09", "1.24"};
    QCOMPARE(w->cboPitch->ListCount(), 16);
    QCOMPARE(w->cboPitch->ListIndex(), -1);
    // Ticked before the loop, because the label reads "Roof Pitch" instead of a figure while the
    // box is off.
    w->ckAddPitch->setValue(1);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(w->mPitchNames[i], names[i]);
        QCOMPARE(w->cboPitch->List(i), names[i]);
        QCOMPARE(w->mPitchFactors[i], factors[i]);
        w->cboPitch->setListIndex(i);
        QCOMPARE(w->lblPitch->text(), "Add: " + shown[i] + " For Pitch");
    }
}

void tst_frmCalculator::quickSquaresByEnter()
{
    // Has to be set before Open, as an already open calculator keeps the panel it has.
    gCalculatorQuickSquares = true;
    frmCalculator *w = active(frmCalculator::Open({QString(), QString(), 0, 0, true}));
    QCOMPARE(w->windowTitle(), QStringLiteral(" Quick Squares"));
    QVERIFY(w->PicAll->isHidden());
    QVERIFY(!w->cmdTransferTimes->isEnabled());
    type(w->Txtimes1, "32\n");
    QVERIFY(w->Txtimes1->Text() == "32"); // a length without a width waits for the width
    type(w->Txtimes2, "18.5\n");
    type(w->Txtimes1, "24.75");
    type(w->Txtimes2, "12\n");
    // The length is listed as typed, while the width and the area get two decimals. The areas add
    // up to 592 + 297 = 889, and a square is 100 of these units, so 8.89 squares.
    QCOMPARE(w->ListBoxdetail->List(0), QStringLiteral("32 x 18.50 = 592.00"));
    QCOMPARE(w->ListBoxdetail->List(1), QStringLiteral("24.75 x 12.00 = 297.00"));
    QCOMPARE(w->Labeltotal->text(), QStringLiteral("889"));
    QCOMPARE(w->lblSqs->text(), QStringLiteral("8.89"));
    QCOMPARE(w->lblAddedForPitch->text(), QStringLiteral("0"));
    // The click lands 6 pixels from the left edge, on the tick box itself, and so goes the way a
    // user's click does.
    QTest::mouseClick(w->ckAddPitch, Qt::LeftButton, {}, QPoint(6, w->ckAddPitch->height() / 2));
    // Index 5 is 7/12 with factor 1.16: 8.89 x 0.16 is 1.42 after rounding, and 8.89 + 1.42 =
    // 10.31 squares. The area stays 889 and merely gains its decimals.
    w->cboPitch->setListIndex(5);
    QCOMPARE(w->lblPitch->text(), QStringLiteral("Add: 0.16 For Pitch"));
    QCOMPARE(w->lblAddedForPitch->text(), QStringLiteral("1.42"));
    QCOMPARE(w->Labeltotal->text(), QStringLiteral("889.00"));
    QCOMPARE(w->lblSqs->text(), QStringLiteral("10.31"));
    QTest::mouseClick(w->cmdClipboard2, Qt::LeftButton);
    QCOMPARE(Clipboard::GetText(), QStringLiteral("10.31"));
    // Transfer on this panel does nothing, by button or Ctrl+T.
    ctrl(w->Txtimes1, Qt::Key_T);
    QVERIFY(IsFormLoaded(QStringLiteral("frmCalculator")));
    // A width without a length adds 0; Calc with both boxes empty adds nothing.
    type(w->Txtimes2, "30");
    // On this panel Ctrl+C adds the line just as Calc does, here from the width box.
    ctrl(w->Txtimes2, Qt::Key_C);
    QCOMPARE(w->ListBoxdetail->List(2), QStringLiteral("0 x 30.00 = 0.00"));
    QTest::mouseClick(w->cmdCalc, Qt::LeftButton);
    QCOMPARE(w->ListBoxdetail->ListCount(), 3);
    QTest::mouseClick(w->ckAddPitch, Qt::LeftButton, {}, QPoint(6, w->ckAddPitch->height() / 2));
    QCOMPARE(w->lblPitch->text(), QStringLiteral("Roof Pitch"));
        ctrl(w->Txtimes1, Qt::Key_X);
    QVERIFY(closed());
    // Closing the window resets the flag, so a later plain Open brings up the tape again.
    QVERIFY(!gCalculatorQuickSquares);
}

void tst_frmCalculator::quickSquaresFilters()
{
    int beeps = 0;
    keys::setBeepHandler([&] { ++beeps; });
    gCalculatorQuickSquares = true;
    frmCalculator *w = active(frmCalculator::Open());
    w->Txtimes1->setFocus();
    // The second minus and the second point are dropped silently and the letter beeps, which
    // leaves -12.5 and a count of 1.
    QTest::keyClicks(w->Txtimes1, "-1-2a.5.");
    QCOMPARE(w->Txtimes1->Text(), QStringLiteral("-12.5"));
    QCOMPARE(beeps, 1);
    // One point per visit to a box: the width box gets its own.
    w->Txtimes2->setFocus();
    QTest::keyClicks(w->Txtimes2, "2.5");
    QCOMPARE(w->Txtimes2->Text(), QStringLiteral("2.5"));
}

void tst_frmCalculator::quickSquaresPitchWithoutChoice()
{
    gCalculatorQuickSquares = true;
    frmCalculator *w = active(frmCalculator::Open());
    type(w->Txtimes1, "50");
    type(w->Txtimes2, "30\n");
    QTest::mouseClick(w->ckAddPitch, Qt::LeftButton, {}, QPoint(6, w->ckAddPitch->height() / 2));
    // With no pitch chosen the figure in the label is blank, which leaves two spaces in a row.
    QCOMPARE(w->lblPitch->text(), QStringLiteral("Add:  For Pitch"));
    // Still, 50 x 30 = 1500 is 15 squares and 0.15 is added, the same as for the first table entry
    // with its factor of 1.01.
    QCOMPARE(w->lblSqs->text(), QStringLiteral("15.15"));
    QCOMPARE(w->lblAddedForPitch->text(), QStringLiteral("0.15"));
}

void tst_frmCalculator::routing_data()
{
    QTest::addColumn<QString>("callingForm");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("detailGot");
    QTest::addColumn<QString>("perSqGot");
    // The text arrives as the display shows it, so a typed 25 is sent as "25." with its point.
    QTest::newRow("detail material") << "" << "RightGrid" << true << "RightGrid(4,1)=25." << "";
    QTest::newRow("detail double click names Detail Cost") << "Detail Cost" << "LaborGrid" << true
                                                           << "LaborGrid(4,1)=25." << "";
    QTest::newRow("detail other costs") << "" << "SubContractGrid" << true << "SubContractGrid(4,1)=25." << "";
    QTest::newRow("per-square list") << "frmPricePerSqCosting" << "RightGrid" << true << "" << "RightGrid(4,1)=25.";
    // A named caller without a grid disables Transfer, whereas in the last row both are blank and
    // the button stays enabled although nothing is delivered.
    QTest::newRow("detail menu") << "Detail Cost" << "" << false << "" << "";
    QTest::newRow("per-square menu") << "Per Sq Pricing" << "" << false << "" << "";
    // No receiver of that name exists in this test, so the row checks that the button is on and
    // that the other two forms get nothing.
    QTest::newRow("worksheet total price") << "frmNewPricePerSq" << "GridTotalPrice" << true << "" << "";
    QTest::newRow("no target") << "" << "" << true << "" << "";
}

void tst_frmCalculator::routing()
{
    QFETCH(QString, callingForm);
    QFETCH(QString, grid);
    Receiver detail(QStringLiteral("frmDetailCost"));
    // Both receivers exist in each row, so a figure sent to the wrong form is caught as well as
    // one that is missing.
    Receiver perSq(QStringLiteral("frmPricePerSqCosting"));
    frmCalculator *w = active(frmCalculator::Open({callingForm, grid, 4, 1, false}));
    QTEST(w->cmdTransfer->isEnabled(), "enabled");
    QTest::keyClicks(w->focusHolder, "25");
    // Ctrl+T closes the window in each of these rows, including those where the button is
    // disabled.
    ctrl(w->focusHolder, Qt::Key_T);
    QVERIFY(closed());
    QTEST(detail.got.join(';'), "detailGot");
    QTEST(perSq.got.join(';'), "perSqGot");
}

void tst_frmCalculator::openerReplacesTheTarget()
{
    Receiver detail(QStringLiteral("frmDetailCost"));
    frmCalculator *w = active(frmCalculator::Open({QString(), QStringLiteral("RightGrid"), 3, 1, false}));
    // The second Open returns the same window but overwrites its target. The empty grid replaces
    // RightGrid, so the 7 transferred further down must not reach the receiver.
    frmCalculator *again = frmCalculator::Open({QStringLiteral("Detail Cost"), QString(), 0, 0, false});
    QCOMPARE(again, w);
    QVERIFY(!w->cmdTransfer->isEnabled());
    QCOMPARE(w->mGrid, QString());
    QTest::keyClicks(w->focusHolder, "7");
    // "0." and "." transfer nothing and leave the window open.
    QTest::keyClicks(w->focusHolder, "c");
    ctrl(w->focusHolder, Qt::Key_T);
    QVERIFY(IsFormLoaded(QStringLiteral("frmCalculator")));
    QTest::keyClicks(w->focusHolder, "7");
    ctrl(w->focusHolder, Qt::Key_T);
    QVERIFY(detail.got.isEmpty());
    // An open calculator keeps its panel when Quick Squares is asked for.
    frmCalculator *tape = frmCalculator::Open();
    gCalculatorQuickSquares = true;
    QCOMPARE(frmCalculator::Open({QString(), QString(), 0, 0, true}), tape);
    QVERIFY(!tape->PicAll->isHidden());
}

void tst_frmCalculator::reopeningStartsFresh()
{
    frmCalculator *w = active(frmCalculator::Open());
    QTest::keyClicks(w->focusHolder, "5+3=");
    // Puts 8 into the memory before leaving, so the zero found after reopening shows that memory
    // is not carried from one window to the next.
    QTest::mouseClick(w->cmdMemory[0], Qt::LeftButton);
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    QVERIFY(closed());
    w = active(frmCalculator::Open());
    QCOMPARE(w->lblResult->text(), QStringLiteral("0."));
    QCOMPARE(w->lstTape->ListCount(), 0);
    QCOMPARE(w->engine.mMemory, 0.0);
}

// This window passes its own field name, txtMaterialPrice, and not the grid it was opened with,
// while row and column do come from the opener. Unlike the other calculator it also sends "0." and
// closes.
void tst_frmCalculator::pricePerSquareSendsTheDisplayUnchecked()
{
    Receiver sheet(QStringLiteral("frmNewPricePerSq"));
    auto *w = frmCalculatorPricePerSq::Open({QString(), QStringLiteral("GridTotalPrice"), 3, 2, false});
    QApplication::setActiveWindow(w);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Multi-function Calculator"));
    QVERIFY(w->cmdTransfer->isEnabled());
    QTest::keyClicks(w->focusHolder, "2*12.5=");
    QTest::mouseClick(w->cmdTransfer, Qt::LeftButton);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculatorPricePerSq")));
    QCOMPARE(sheet.got, QStringList{"txtMaterialPrice(3,2)=25.00"});
    // "0." goes as it is, and the window closes.
    w = frmCalculatorPricePerSq::Open();
    QApplication::setActiveWindow(w);
    ctrl(w->focusHolder, Qt::Key_T);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculatorPricePerSq")));
    QCOMPARE(sheet.got.last(), QStringLiteral("txtMaterialPrice(0,0)=0."));
}

void tst_frmCalculator::overflowInWords_data()
{
    QTest::addColumn<QString>("keys");     // typed; "M" clicks M+
    QTest::addColumn<QString>("prompt");   // of the one box
    QTest::addColumn<QString>("shown");    // the display after the refused key
    // 308 nines is just below 1e308 and fits in a double, whose largest value is about 1.8e308; a
    // 309th nine would not.
    const QString nines308(308, u'9');
    const QString nines200(200, u'9');
    const QString big = "1" + QString(200, u'0');
    // The 309th nine is refused and the 308 before it stay, so the rest of the keys compute about
    // 1e308 + 1, which appears as a 1 followed by 308 digits.
    QTest::newRow("309 nines + 1 =") << nines308 + "9+1=" << CalculatorEngine::tooLargeMessage()
                                     << "1" + QString(308, u'0');
    // About 1e200 x 1e200 would be 1e400, so "=" is refused and the display keeps the second
    // number.
    QTest::newRow("200 nines x 200 nines =") << nines200 + "*" + nines200 + "=" << CalculatorEngine::resultTooLargeMessage()
                                             << nines200 + ".";
    QTest::newRow("1e200 x 1e200 =") << big + "*" + big + "=" << CalculatorEngine::resultTooLargeMessage() << big + ".";
    QTest::newRow("308 nines + 308 nines =") << nines308 + "+" + nines308 + "="
                                             << CalculatorEngine::resultTooLargeMessage() << nines308 + ".";
    // The first M+ fits; the second would bring the memory to about 2e308 and is refused.
    QTest::newRow("308 nines M+ M+") << nines308 + "MM" << CalculatorEngine::resultTooLargeMessage() << nines308 + ".";
}

// A number or a result past the largest figure, typed key by key: one box
// in the words every number box uses, nothing logged, the calculator as it
// was before the refused key and still at work.
void tst_frmCalculator::overflowInWords()
{
    QFETCH(QString, keys);
    QFETCH(QString, prompt);
    QFETCH(QString, shown);
    TempFolder data;
    QVERIFY(data.reset());
    // Both paths point into the temporary folder, so an error.log found there at the end could
    // come from this run alone.
    gMyPath = gDataRoot = data.path();
    ScriptedMessageBoxes boxes;
    frmCalculator *w = active(frmCalculator::Open());
    for (const QChar c : keys) {
        if (c == u'M')
            QTest::mouseClick(w->cmdMemory[0], Qt::LeftButton);
        else
            type(w->focusHolder, QString(c));
    }
    // One box and no more: the keys typed after the refused one must not raise another.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Number too large"));
    QCOMPARE(boxes.asked()[0].prompt, prompt);
    // An expected text ending in a point is compared in full. The computed 1e308 is checked by its
    // first ten digits and its decimals, because a double holds about 17 significant digits and
    // the ones after that are not round zeros.
    if (shown.endsWith(u'.'))
        QCOMPARE(w->lblResult->text(), shown);
    else
        QVERIFY2(w->lblResult->text().startsWith(shown.left(10)) && w->lblResult->text().endsWith(".00"),
                 qPrintable(w->lblResult->text()));
    // The memory, however large, recalls as a figure.
    QTest::mouseClick(w->cmdMemory[2], Qt::LeftButton);
    QVERIFY(w->lblResult->text().endsWith(QLatin1String(".00")));
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("error.log"))));
    // Ends with a plain calculation to show that no pending operator or operand from the refused
    // one is left, and the box count stays at 1.
    type(w->focusHolder, "c2*3=");
    QCOMPARE(w->lblResult->text(), QStringLiteral("6.00"));
    QCOMPARE(boxes.asked().size(), 1);
}

// The comma's tip at the display covers none of the keys below it: the
// first click on C clears.
void tst_frmCalculator::commaTipLeavesEveryKeyToItsClick()
{
    frmCalculator *w = active(frmCalculator::Open());
    // Screen positions and the lookup of the widget under a point mean something once the window
    // is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QToolTip::hideText();
    type(w->focusHolder, "12,5");
    QCOMPARE(w->lblResult->text(), QStringLiteral("125."));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), CommaTip::text());
    QWidget *tip = shownTip();
    QVERIFY(tip);
    // A top-level widget's frame is in screen coordinates, so the key areas below are mapped to
    // the screen before the two are compared.
    const QRect tipArea = tip->frameGeometry();
    for (ClikpadButton *key : w->findChildren<ClikpadButton *>()) {
        // Hidden keys are left out, since a tip over a place where no key shows can't take a click
        // from one.
        if (!key->isVisible())
            continue;
        const QRect keyArea(key->mapToGlobal(QPoint(0, 0)), key->size());
        QVERIFY2(!tipArea.intersects(keyArea), qPrintable(key->objectName()));
    }
    // Clicks the screen position and not the button object, so a tip lying over C would receive
    // the click and the display would stay at 125.
    clickOnScreen(w->cmdCancel);
    QCOMPARE(w->lblResult->text(), QStringLiteral("."));
}

TEGWELL_TEST_MAIN(tst_frmCalculator)
#include "tst_frmCalculator.moc"
