/*
 * Drives the options window the way a user does, finding controls by object name and clicking or
 * typing in them, then checks which questions came up, the bytes of Appsettings.ini and the
 * program's global settings. init() puts a fresh folder, an empty settings file and known globals
 * in place before a window opens, because the window shows what it finds there. Message boxes are
 * answered from a script, which must exist before the action that asks. A saved or closed window
 * is deleted through a posted event, so tests flush deferred deletes before asking whether the
 * form is still loaded. Functions ending in _data supply the rows for the test of the same name.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "support/KeyedBoxes.h"
#include "OptionsControls.h"
#include "estimate/DeskFixture.h"
#include "options/OptionValues.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/vbnum.h"
#include "platform/files/volumes.h"
#include "app/basNewFileName.h"
#include "platform/help/HelpWindow.h"
#include "platform/help/helpviewer.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/TempFiles.h"
#include "support/TextRoom.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "ui/NumberLimit.h"

#include <QClipboard>
#include <QMessageBox>
#include <QToolTip>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cerrno>

// The options window: loading, the topics' saves, the questions while
// typing and on closing, and its opening from the estimate window.
class tst_frmOptions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each row of
    // a data table. It finds the tests through the private slots, and pairs a table with its test
    // by the name plus _data, so renaming one of the two without the other breaks the pair.
    void init();
    void cleanup();
    void opensWithTheDefaults();
    void saveWritesEachTopicsKeys();
    void salesTaxRoundTrip_data();
    void salesTaxRoundTrip();
    void highSalesTaxLeftForSaveIsSaved();
    void numberFilters_data();
    void numberFilters();
    void copiesBoxes();
    void clickedNumberIsTypedOver_data();
    void clickedNumberIsTypedOver();
    void numberTooLargeIsRefusedOnce();
    void copiesSaveAWholeNumberFromOneToThree();
    void wasteQuestions_data();
    void wasteQuestions();
    void rakeNoEmptiesTheBox();
    void storedHighWasteAsksAtOpening_data();
    void storedHighWasteAsksAtOpening();
    void missingWasteValueOnSave();
    void payrollQuestions();
    void payrollNoIsAskedOncePerNo();
    void selectAllAndCopyChangeNothing_data();
    void selectAllAndCopyChangeNothing();
    void closeQuestions_data();
    void closeQuestions();
    void noAtPersonalInformationIsNotAskedAgain();
    void addressLeftForCancelIsNoSave_data();
    void addressLeftForCancelIsNoSave();
    void aRefusedClickLeavesNothingInForce_data();
    void aRefusedClickLeavesNothingInForce();
    void readOnlySettingsAreToldAtSave();
    void helpFollowsTheTab();
    void invalidAddressHelpComesInFront();
    void progressBarRange();
    void layoutBySize();
    void everyTopicFitsTheScreenWhole_data();
    void everyTopicFitsTheScreenWhole();
    void fontListRule();
    void fromTheEstimateWindow();
    void profitSavesBeforeTheRecapIsLaidOut();
    void pastedProfitSavesAsShown_data();
    void pastedProfitSavesAsShown();

private:
    // Emptied by init(), so files written by one test are not there for the next. gDataRoot and
    // gMyPath point into it.
    TempFolder m_tmp;
    // A member and not a local of one test, so it is in place for the whole run, from before the
    // first init() to after the last cleanup().
    Net::FakeConnectionProbe m_offline{false};
    frmOptions *open();
    // Built from gMyPath at the call, so it follows whatever folder init() or a fixture has set.
    // The path has forward slashes; a message shown to the user has native ones and needs
    // converting before a comparison.
    QString ini() const { return gMyPath + "/Appsettings.ini"; }
    // Finds a control at any depth below the window by its object name, where an index is part of
    // the name, as in "OptMapToUse(1)". A wrong name or a wrong type for T ends the whole run
    // through qFatal, so callers use the result without testing for null.
    template<typename T>
    T *child(frmOptions *w, const QString &name) const
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    void act(frmOptions *w, const QString &action);
};

// Puts the globals into a known state before a window exists. Later expectations lean on these
// values: a refused change is checked by finding them again.
void tst_frmOptions::init()
{
    // A failure here makes Qt Test pass over the test function, so no test runs against a leftover
    // folder.
    QVERIFY(m_tmp.reset());
    gDataRoot = m_tmp.path();
    gMyPath = m_tmp.path() + "/Data";
    QDir().mkpath(gMyPath);
    // Empty, so a test can compare the whole file and see just the keys the window wrote. The
    // folder has to be made first, or there is nowhere to put the file.
    putFile(ini(), "");
    gMapProvider = gWeatherProvider = "Google";
    gDefaultCity = "Sacramento";
    // Index and text must name the same entry: the list counts from zero, and entry 4 is the one
    // that opensWithTheDefaults() finds ending in CA.
    gMapStateIndex = 4;
    gMapStateText = "CA";
    gAddSalesTax = gAddPayRollTax = false;
    gSalesTaxAmount = gPayRollTaxAmount = gProfitRate = gOverheadRate = Currency();
    // Materials and bid price round up and squares do not. The tests that change a rounding rely
    // on this: they pick option 0 for squares and option 1 for the other two, since picking the
    // option already set would change nothing.
    gRoundUpMaterials = gRoundUpBidPrice = true;
    gRoundUpSquares = false;
    gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = false;
    gValleyWaste = gHipWaste = gRakeWaste = Currency();
    gAutoFlashBidUpdates = gAutoFlashDataUpdates = gAutoCheckForUpdates = false;
    gCompanyFirstName = gCompanyLastName = gCompanyName = gFromEmail = QString();
    gDetailPricingMode = false;
    gToolTipsOn = false;
    // The state is static and outlives the window, so a change flag left by one test would make
    // the next window ask about something nobody touched.
    frmOptions::state() = {};
}

// Unloads the forms a test leaves open, on purpose or after a failed check, so the next test gets
// a newly loaded window.
void tst_frmOptions::cleanup()
{
    // Comes before the unloading, since a form with unsaved changes may ask as it goes, and a real
    // box would hold up the run.
    ScriptedMessageBoxes boxes;
    Forms::unloadAll();
    // Deferred deletes wait for the event loop, which may not run between two tests. Sent here,
    // they destroy the old forms now and not in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Loads the form and shows it. Globals, the settings file and any scripted answers must be ready
// before the call, because loading reads the values and can itself ask a question. The pointer is
// good until the window has been saved or closed and the deferred deletes have been sent.
frmOptions *tst_frmOptions::open()
{
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    return w;
}

void tst_frmOptions::opensWithTheDefaults()
{
    ScriptedMessageBoxes boxes;
    frmOptions *w = open();
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(w->currentTab(), QString("picTab1"));
    QVERIFY(child<OptionButton>(w, "OptMapToUse(0)")->Value());
    QVERIFY(child<OptionButton>(w, "OptWeather(0)")->Value());
    QCOMPARE(child<TextBox>(w, "txtMapCity")->Text(), QString("Sacramento"));
    auto *state = child<ComboBox>(w, "cboState");
    QCOMPARE(state->ListCount(), 53);
    // An entry starts with the state's name and ends with its two-letter code. The checks look at
    // the two ends and leave the spacing between them open.
    QCOMPARE(state->Text().right(2), QString("CA"));
    QVERIFY(state->Text().startsWith("CALIFORNIA"));
    QCOMPARE(state->List(8).left(17), QString("Dist. of COLUMBIA"));
    QCOMPARE(child<ComboBox>(w, "cboSize")->Text(), QString("10"));
    QCOMPARE(child<TextBox>(w, "txtProposalCopies")->Text(), QString("1"));
    // Option 0 of a rounding pair means rounding up. It is clear for squares and set for
    // materials, matching the two globals from init().
    QVERIFY(!child<OptionButton>(w, "OptRoundTotalSquares(0)")->Value());
    QVERIFY(child<OptionButton>(w, "OptRoundMaterials(0)")->Value());
    QCOMPARE(child<CheckBox>(w, "ckSalesTax")->Value(), 0);
    // The rate box takes input only while its tick is set, which is why other tests set the tick
    // before typing a rate.
    QVERIFY(!child<TextBox>(w, "txtTaxRate")->isEnabled());
    QCOMPARE(child<Label>(w, "lblbackupBidFiles")->Caption(),
             QString("Plug in a USB Flash Drive\r\nto copy your bid files\r\nClick this button"));
    // Opening changes nothing, so closing asks nothing.
    w->close();
    QCOMPARE(boxes.asked().size(), 0);
    // The window can still be read after close(), because its deletion waits for the event loop
    // and nothing has sent the deferred deletes yet.
    QVERIFY(!w->isVisible());
}

// Changes something on several topics, saves once and compares the complete file. That fixes the
// order of sections and keys and the CRLF line ends, and shows that untouched settings such as
// waste and sales tax are left out.
void tst_frmOptions::saveWritesEachTopicsKeys()
{
    ScriptedMessageBoxes boxes;
    frmOptions *w = open();
    child<TextBox>(w, "txtFirstName")->setText("Ann");
    // The spaces at both ends are deliberate: the file must hold the trimmed address, while the
    // global keeps the text as typed.
    child<TextBox>(w, "txtEmail")->setText(" ann@example.com ");
    child<OptionButton>(w, "OptMapToUse(1)")->setValue(true);
    child<OptionButton>(w, "OptWeather(3)")->setValue(true);
    child<ComboBox>(w, "cboState")->setListIndex(44);
    child<OptionButton>(w, "OptRoundTotalSquares(0)")->setValue(true);
    QTest::keyClicks(child<TextBox>(w, "txtProfit"), ".125");
    // The box already shows 1. Without the selection the 2 would join it and make a two-digit
    // number instead of replacing it.
    child<TextBox>(w, "txtProposalCopies")->selectAll();
    QTest::keyClicks(child<TextBox>(w, "txtProposalCopies"), "2");
    child<CheckBox>(w, "ckCheckForUpdates")->setValue(1);
    // Entry 4 stands for size 12, checked below through gFixedWidthFontSize; the window opens at
    // size 10.
    child<ComboBox>(w, "cboSize")->setListIndex(4);
    QTest::mouseClick(child<ClikpadButton>(w, "cmdSave"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(boxes.asked().size(), 0);
    // Some groups are written whole once one member changes: the empty names and address parts
    // appear beside First Name, and the four untouched copy counts appear as 1 beside the changed
    // 2. Profit typed as .125 is stored as 0.125.
    QCOMPARE(fileBytes(ini()),
             QByteArray("[RegCustomerSettings]\r\n"
                        "First Name=Ann\r\nLast Name=\r\nCompany Name=\r\nStreet=\r\nCity=\r\nState=\r\nZip2=\r\n"
                        "FromEmail=ann@example.com\r\n"
                        "[DetailCost]\r\n"
                        "MapProvider=Yahoo\r\nWeatherProvider=Weatherbug\r\n"
                        "MapStateIndex=44\r\nMapStateText=TX\r\n"
                        "RoundUpSquares=True\r\n"
                        "Profit=0.125\r\n"
                        "[Options]\r\n"
                        "AutoCheckForUpdates=True\r\nCboFontIndex=4\r\nPrintProposalCopies=2\r\n"
                        "PrintChangeOrderCopies=1\r\nPrintInvoiceCopies=1\r\nPrintLetterCopies=1\r\n"
                        "PrintCertCopies=1\r\n"));
    QCOMPARE(gFromEmail, QString(" ann@example.com "));
    QCOMPARE(gMapProvider, QString("Yahoo"));
    QCOMPARE(gWeatherProvider, QString("Weatherbug"));
    QCOMPARE(gProfitRate, Currency::fromText("0.125"));
    QCOMPARE(gFixedWidthFontSize, qint16(12));
}

void tst_frmOptions::salesTaxRoundTrip_data()
{
    QTest::addColumn<bool>("tab"); // the box left by Tab before Save, which saves it at once
    QTest::newRow("typed, Save") << false;
    QTest::newRow("typed, Tab, Save") << true;
}

// Types a rate, saves and opens the window again. Both rows must end with the same file, so saving
// after the box has already saved itself may not write a key twice.
void tst_frmOptions::salesTaxRoundTrip()
{
    QFETCH(bool, tab);
    ScriptedMessageBoxes boxes;
    frmOptions *w = open();
    // Focus moves and the handlers for leaving a box depend on the window being active. Without
    // the wait, Tab or a click could come too early and the box would never be left.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->ManagePics("picTab4");
    // The tick comes first because the rate box is disabled without it. The point near the corner
    // is given because the default is the widget's middle, which can lie beyond the tick and its
    // text.
    QTest::mouseClick(child<CheckBox>(w, "ckSalesTax"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(child<CheckBox>(w, "ckSalesTax")->Value(), 1);
    auto *rate = child<TextBox>(w, "txtTaxRate");
    rate->setFocus();
    QTest::keyClicks(rate, ".0775");
    // The label shows the rate times 100: .0775 becomes 7.75 %.
    QCOMPARE(child<Label>(w, "lblTaxRatePercent")->Caption(), QString("7.75 %"));
    QVERIFY(child<Label>(w, "lblTaxRatePercent")->isVisible());
    if (tab) {
        QTest::keyClick(rate, Qt::Key_Tab);
        QVERIFY(!rate->hasFocus());
        // Checked before Save is clicked, so this line can come only from leaving the box.
        QVERIFY(fileBytes(ini()).contains("SalesTaxAmount=0.0775\r\n"));
    }
    QTest::mouseClick(child<ClikpadButton>(w, "cmdSave"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(fileBytes(ini()), QByteArray("[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0775\r\n"));
    QVERIFY(gAddSalesTax);
    QCOMPARE(gSalesTaxAmount, Currency::fromText("0.0775"));
    frmOptions *again = open();
    // The box drops the zero before the point, although the file holds 0.0775.
    QCOMPARE(child<TextBox>(again, "txtTaxRate")->Text(), QString(".0775"));
}

// A rate of 10 % or more, confirmed while typing and on leaving the box for
// Save: Save writes it.
void tst_frmOptions::highSalesTaxLeftForSaveIsSaved()
{
    // Starts from a ticked, saved rate of 5 %, so the change under test is the rate alone. The
    // file still gets both keys.
    gAddSalesTax = true;
    gSalesTaxAmount = Currency::fromText("0.05");
    frmOptions *w = open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(child<ClikpadButton>(w, "cmdTab4"), Qt::LeftButton);
    auto *rate = child<TextBox>(w, "txtTaxRate");
    // The click selects the .05 shown, so the typed rate replaces it. Appended to it, .12 would
    // bring a second point.
    QTest::mouseClick(rate, Qt::LeftButton);
    // Three answers are queued because typing passes through .1, already 10 %, on the way to .12,
    // and then the box is left for Save. The count is checked exactly, so one question more or
    // fewer fails.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::Yes, MsgBoxResult::Yes});
    QTest::keyClicks(rate, ".12");
    QTest::mouseClick(child<ClikpadButton>(w, "cmdSave"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 3);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(ini()), QByteArray("[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.12\r\n"));
    QCOMPARE(gSalesTaxAmount, Currency::fromText("0.12"));
}

// A row gives the text already in the box, the key pressed, the key left afterwards and the number
// of beeps. A result of 0 means the key was swallowed. A swallowed letter beeps, while a swallowed
// point or minus is silent.
void tst_frmOptions::numberFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digit") << "waste" << "" << int('7') << int('7') << 0;
    QTest::newRow("letter") << "waste" << "" << int('a') << 0 << 1;
    QTest::newRow("point") << "waste" << "1" << int('.') << 0 << 0;
    // In the waste filter the minus depends on the length of the text: swallowed at three
    // characters, passed at five. The rows do not say where between them the change lies.
    QTest::newRow("minus in a short text") << "waste" << "123" << int('-') << 0 << 0;
    QTest::newRow("minus in a long text") << "waste" << "12345" << int('-') << int('-') << 0;
    // Key code 8 is backspace, which has to pass or the user could not correct a number.
    QTest::newRow("backspace") << "waste" << "1" << 8 << 8 << 0;
    QTest::newRow("first point") << "rate" << "5" << int('.') << int('.') << 0;
    QTest::newRow("second point") << "rate" << "0.5" << int('.') << 0 << 0;
    QTest::newRow("minus passes") << "rate" << "" << int('-') << int('-') << 0;
    QTest::newRow("letter beeps") << "rate" << "" << int('x') << 0 << 1;
}

// Calls the filter directly instead of typing. The key goes in by reference and is changed in
// place, so the test reads its own variable afterwards. The profit box serves both filters, since
// the last argument picks the rule.
void tst_frmOptions::numberFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, after);
    QFETCH(int, beeps);
    int beeped = 0;
    // The handler holds a reference to a local variable. It is taken out before the comparisons
    // because a failed one returns at once, and a later beep would then write to a variable that
    // no longer exists.
    keys::setBeepHandler([&] { ++beeped; });
    frmOptions *w = open();
    auto *box = child<TextBox>(w, "txtProfit");
    box->setText(text);
    w->numberKey(key, box, filter == "waste" ? frmOptions::NumberBox::Waste : frmOptions::NumberBox::Rate);
    keys::setBeepHandler({});
    QCOMPARE(key, after);
    QCOMPARE(beeped, beeps);
}

void tst_frmOptions::copiesBoxes()
{
    int beeped = 0;
    keys::setBeepHandler([&] { ++beeped; });
    frmOptions *w = open();
    w->ManagePics("picTab6");
    auto *box = child<TextBox>(w, "txtInvoiceCopies");
    box->setFocus();
    box->setText(QString());
    // Of 4, 9, a, the point and 2, just the 2 is accepted; the four others beep. That leaves 2 in
    // the box and a count of 4.
    QTest::keyClicks(box, "49a.2");
    keys::setBeepHandler({});
    QCOMPARE(box->Text(), QString("2"));
    QCOMPARE(beeped, 4);
    QVERIFY(frmOptions::state().mPrintCopiesChanged);
    ScriptedMessageBoxes boxes;
    // Set from code, the text goes round the key filter, which would not let 10 be typed. The
    // check on leaving the box is then the one that must catch it.
    box->setText("10");
    emit box->LostFocus();
    // Runs pending events before counting, so a question put off to the event loop is counted too.
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("You have entered more than 3 copies\r\nEnter a number of 3 or less"));
}

// Clicking a number box and typing replaces the number shown: 2 typed over
// 1 copy is 2 copies, not 12 and a warning.
void tst_frmOptions::clickedNumberIsTypedOver_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::newRow("copies") << "picTab6" << "" << "txtProposalCopies" << "1" << "2";
    QTest::newRow("valley waste") << "picTab2" << "ckValleyWaste" << "txtValleyWaste" << "40" << "50";
    QTest::newRow("profit") << "picTab4" << "" << "txtProfit" << ".1" << ".2";
    QTest::newRow("sales tax") << "picTab4" << "ckSalesTax" << "txtTaxRate" << ".07" << ".08";
}
void tst_frmOptions::clickedNumberIsTypedOver()
{
    QFETCH(QString, tab);
    QFETCH(QString, check);
    QFETCH(QString, box);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    ScriptedMessageBoxes boxes;
    frmOptions *w = open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->ManagePics(tab);
    if (!check.isEmpty())
        child<CheckBox>(w, check)->setValue(1);
    auto *t = child<TextBox>(w, box);
    t->setText(shown);
    // Takes the focus away first, so that the click is what brings it to the number box. A click
    // inside a box that already has the focus would be a different case.
    child<ClikpadButton>(w, "cmdSave")->setFocus();
    // Aims at the right end of the box, past the number, where a plain click would set the cursor
    // behind the last digit and typing would append.
    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->width() - 4, t->height() / 2));
    QVERIFY(t->hasFocus());
    QTest::keyClicks(t, typed);
    QCOMPARE(t->Text(), typed);
    // Leaving the box runs its check as well, and the new number must get through that without a
    // question.
    child<ClikpadButton>(w, "cmdSave")->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_frmOptions::numberTooLargeIsRefusedOnce()
{
    ScriptedMessageBoxes boxes;
    frmOptions *w = open();
    w->ManagePics("picTab4");
    auto *box = child<TextBox>(w, "txtOverHead");
    box->setText(QString());
    // Twenty nines are far past the limit, yet nothing may be said while typing. The one message
    // comes when the box is left.
    QTest::keyClicks(box, QString(20, QLatin1Char('9')));
    QCOMPARE(boxes.asked().size(), 0);
    QTest::keyClick(box, Qt::Key_Tab);
    // The rate is shown as a percentage too: that figure must be held.
    QCOMPARE(boxes.asked().size(), 1);
    // The limit quoted is a hundredth of the general one, because the percentage beside the box is
    // a hundred times the rate and has to fit too.
    QCOMPARE(boxes.asked()[0].prompt, NumberLimit::message(NumberLimit::kMost / 100));
    QCOMPARE(box->text(), QString());
    // isHidden() tells whether the label itself was hidden, whatever its parents do, so the check
    // does not depend on which topic is showing.
    QVERIFY(child<Label>(w, "lbOverHead")->isHidden());
}

// Saves the copy counts without a question, correcting what the boxes hold: an empty box becomes 1
// and 33 comes down to 3. The other three keep their 1 and are written along with them.
void tst_frmOptions::copiesSaveAWholeNumberFromOneToThree()
{
    frmOptions *w = open();
    child<TextBox>(w, "txtProposalCopies")->setText("");
    child<TextBox>(w, "txtInvoiceCopies")->setText("33");
    w->SavePrintCopies();
    QCOMPARE(fileBytes(ini()), QByteArray("[Options]\r\nPrintProposalCopies=1\r\nPrintChangeOrderCopies=1\r\n"
                                          "PrintInvoiceCopies=3\r\nPrintLetterCopies=1\r\nPrintCertCopies=1\r\n"));
}

// The squares in the question are 100 divided by the value: 100 / 25 = 4.00, 100 / 10 = 10.00 and
// 100 / 12 = 8.33. The rows mark the edges of the range that asks, from 10 to 29.
void tst_frmOptions::wasteQuestions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("prompts");
    const QString rake25 = "You have entered a high value for Rake waste of 25\r\nThis will add 4.00 squares for 100 "
                           "feet of Rake\r\nContinue with this this rate ? ";
    QTest::newRow("rake 25 asks at the second character") << "Rake" << "25" << QStringList{rake25};
    // The question follows the text as it grows. At 10 it is in the range and asks; the next zero
    // makes 100, which is past the range and asks nothing more.
    QTest::newRow("rake 100 asks at 10")
        << "Rake" << "100"
        << QStringList{"You have entered a high value for Rake waste of 10\r\nThis will add 10.00 squares for 100 feet "
                       "of Rake\r\nContinue with this this rate ? "};
    QTest::newRow("valley 12")
        << "Valley" << "12"
        << QStringList{"You have entered a high value for Valley waste of 12\r\nThis will add 8.33 squares for 100 "
                       "feet of valley\r\nContinue with this this rate ? "};
    QTest::newRow("one character never asks") << "Valley" << "8" << QStringList{};
    // Two characters long but zero in value. A question here would have to divide 100 by zero for
    // its squares.
    QTest::newRow("zero on its way asks nothing") << "Valley" << "00" << QStringList{};
    QTest::newRow("a value of 40 asks nothing") << "Valley" << "40" << QStringList{};
    QTest::newRow("hips never ask") << "Hip" << "12" << QStringList{};
}

void tst_frmOptions::wasteQuestions()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QStringList, prompts);
    frmOptions *w = open();
    w->ManagePics("picTab2");
    child<CheckBox>(w, "ck" + kind + "Waste")->setValue(1);
    // Put in place after the tick, so it records the questions from typing alone. One answer more
    // than the rows expect is queued; a second question would show up in the list and fail the
    // comparison.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::Yes});
    auto *box = child<TextBox>(w, "txt" + kind + "Waste");
    // Starts from an empty box, so the value grows from the typed characters only.
    box->setText(QString());
    QTest::keyClicks(box, typed);
    QStringList asked;
    for (const AskedBox &b : boxes.asked())
        asked << b.prompt;
    QCOMPARE(asked, prompts);
    if (!prompts.isEmpty())
        QCOMPARE(boxes.asked()[0].title, "High value entered for " + kind + " Waste");
    // Yes keeps the number, and typing went on after the question: in the rake 100 row the last
    // zero still arrived.
    QCOMPARE(box->Text(), typed);
}

// A stored value from 10 to 29 is questioned as the window opens, as a typed one is.
void tst_frmOptions::storedHighWasteAsksAtOpening_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("valley") << "Valley" << "High value entered for Valley Waste";
    QTest::newRow("rake") << "Rake" << "High value entered for Rake Waste";
    QTest::newRow("hips never ask") << "Hip" << QString();
}

void tst_frmOptions::storedHighWasteAsksAtOpening()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    // Picks the tick and value globals that belong to the row's kind. Both are needed: the value
    // is stored as in force with its tick set. 20 lies inside the range from 10 to 29.
    bool *add = kind == "Valley" ? &gAddForValleyWaste : kind == "Rake" ? &gAddForRakeWaste : &gAddForHipWaste;
    Currency *waste = kind == "Valley" ? &gValleyWaste : kind == "Rake" ? &gRakeWaste : &gHipWaste;
    *add = true;
    *waste = Currency::fromInt(20);
    // Set up before open(), because the question comes during loading or showing, before open()
    // returns.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    frmOptions *w = open();
    QStringList titles;
    for (const AskedBox &b : boxes.asked())
        titles << b.title;
    QCOMPARE(titles, title.isEmpty() ? QStringList{} : QStringList{title});
    // After Yes, or without a question for hips, the stored value stands in the box unchanged.
    QCOMPARE(child<TextBox>(w, "txt" + kind + "Waste")->Text(), QString("20"));
}

// Typing 25 asks at the second character, and No clears the box completely instead of going back
// to 2. The test never changes the topic itself, yet the window ends on picTab2 and not on
// picTab1, where it opens.
void tst_frmOptions::rakeNoEmptiesTheBox()
{
    frmOptions *w = open();
    child<CheckBox>(w, "ckRakeWaste")->setValue(1);
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QTest::keyClicks(child<TextBox>(w, "txtRakeWaste"), "25");
    QCOMPARE(child<TextBox>(w, "txtRakeWaste")->Text(), QString());
    QCOMPARE(w->currentTab(), QString("picTab2"));
    QCOMPARE(gRakeWaste, Currency());
}

void tst_frmOptions::missingWasteValueOnSave()
{
    frmOptions *w = open();
    child<CheckBox>(w, "ckValleyWaste")->setValue(1);
    child<CheckBox>(w, "ckRakeWaste")->setValue(1);
    // 90 is above the range that asks, so rake waste adds no question of its own and the script
    // has to answer for valleys alone.
    child<TextBox>(w, "txtRakeWaste")->setText("90");
    // No at valleys ends the group: nothing of it is written.
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    w->SaveWasteRounding();
    QCOMPARE(boxes.asked()[0].title, QString("No value entered for Valley waste"));
    QCOMPARE(fileBytes(ini()), QByteArray());
    // The flag must survive the No. Otherwise the second save would take valley waste as unchanged
    // and neither ask nor write it.
    QVERIFY(frmOptions::state().mValleyWasteChanged);
    // Yes goes on without the value.
    boxes.push(MsgBoxResult::Yes);
    w->SaveWasteRounding();
    // Going on without a value gives up the tick too: valley waste is stored as 0 and False even
    // though its box was ticked. Rake waste, which the No had held back, is now written as well.
    QCOMPARE(fileBytes(ini()), QByteArray("[DetailCost]\r\nValleyWaste=0\r\nbAddForValleyWaste=False\r\n"
                                          "RakeWaste=90\r\nbAddForRakeWaste=True\r\n"));
    QVERIFY(!gAddForValleyWaste);
    QCOMPARE(gRakeWaste, Currency::fromInt(90));
}

// Calls the payroll save twice, first with a high rate and then with none. The two refusals and
// answers differ: Cancel at the high rate leaves the file alone, while Yes at the missing rate
// saves the tick as False with an empty amount.
void tst_frmOptions::payrollQuestions()
{
    frmOptions *w = open();
    child<CheckBox>(w, "ckPayrollTax")->setValue(1);
    child<TextBox>(w, "txtPayRollTaxRate")->setText("0.95");
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    w->SavePayRollTax();
    QCOMPARE(boxes.asked()[0].title, QString("High Payroll Tax entered "));
    // The question shows the rate as a percentage, so 0.95 in the box reads 95%.
    QCOMPARE(boxes.asked()[0].prompt,
             QString("You have entered a high payroll tax rate of: 95% for Payroll Tax\r\nSave this high tax rate?"));
    QVERIFY(frmOptions::state().mPayrollRateRefused);
    QCOMPARE(fileBytes(ini()), QByteArray());
    child<TextBox>(w, "txtPayRollTaxRate")->setText("");
    boxes.push(MsgBoxResult::Yes);
    w->SavePayRollTax();
    // The list of questions keeps growing over both saves, so the second one is at index 1.
    QCOMPARE(boxes.asked()[1].title, QString("Payroll Tax Rate Missing"));
    QCOMPARE(fileBytes(ini()), QByteArray("[DetailCost]\r\nAddPayRollTax=False\r\nPayRollTaxAmount=\r\n"));
}

// After a No to going on without a payroll rate, leaving the empty box
// asks no more: another box takes the focus and the tick can be cleared.
// Ticked again, the rate is missing anew and asked about once more.
void tst_frmOptions::payrollNoIsAskedOncePerNo()
{
    frmOptions *w = open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    KeyedBoxes boxes(KeyedBoxes::yesNo("NN"));
    click(child<ClikpadButton>(w, "cmdTab4"));
    auto *tick = child<CheckBox>(w, "ckPayrollTax");
    auto *rate = child<TextBox>(w, "txtPayRollTaxRate");
    auto *profit = child<TextBox>(w, "txtProfit");
    click(tick);
    QCOMPARE(tick->Value(), 1);
    click(rate);
    QVERIFY(rate->hasFocus());
    // Moving to the profit box leaves the empty rate box and brings the question. After No the
    // focus is back in the rate box, so the user can enter the rate.
    click(profit);
    QCOMPARE(boxes.titles(), QStringList{"Payroll Tax Rate Missing"});
    QVERIFY(rate->hasFocus());
    // The same move again goes through in silence, since the No has been given for this tick. If
    // it asked again, the user could never get out of the box.
    click(profit);
    QVERIFY(profit->hasFocus());
    click(rate);
    click(tick);
    QCOMPARE(tick->Value(), 0);
    QVERIFY(!rate->isEnabled());
    QCOMPARE(boxes.titles().size(), 1);
    // Ticking anew starts over, and the second queued No answers the question that follows. The
    // total of two titles shows that the clicks in between asked nothing.
    click(tick);
    click(rate);
    click(profit);
    QCOMPARE(boxes.titles(), QStringList({"Payroll Tax Rate Missing", "Payroll Tax Rate Missing"}));
    QCOMPARE(fileBytes(ini()), QByteArray());
}

void tst_frmOptions::selectAllAndCopyChangeNothing_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("asked"); // the titles Cancel asks
    QTest::newRow("profit") << "4" << "txtProfit" << "" << QStringList{};
    QTest::newRow("overhead") << "4" << "txtOverHead" << "" << QStringList{};
    QTest::newRow("rake waste") << "2" << "txtRakeWaste" << "" << QStringList{};
    // The counterpart to the rows above: a real change to the same box must still bring the
    // question, so the silence there is not for want of checking.
    QTest::newRow("profit typed") << "4" << "txtProfit" << "5" << QStringList{"Profit amount has changed "};
}

// Ctrl+A and Ctrl+C in a number box leave nothing for Cancel to ask about.
void tst_frmOptions::selectAllAndCopyChangeNothing()
{
    QFETCH(QString, tab);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, asked);
    // Stored values give the boxes something to select and copy. Rake waste is 5, below the range
    // that asks, so opening the window brings no question.
    gProfitRate = Currency::fromInt(12);
    gOverheadRate = Currency::fromInt(8);
    gAddForRakeWaste = true;
    gRakeWaste = Currency::fromInt(5);
    frmOptions *w = open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Queues as many No answers as the row expects questions, which is none for three of the rows.
    KeyedBoxes boxes(KeyedBoxes::yesNo(QString(asked.size(), u'N')));
    click(child<ClikpadButton>(w, "cmdTab" + tab));
    auto *number = child<TextBox>(w, box);
    click(number);
    QVERIFY(number->hasFocus());
    const QString before = number->Text();
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(number, Qt::Key_C, Qt::ControlModifier);
    // The selected text equals the whole number as it was before the keys, which shows that Ctrl+A
    // selected it and Ctrl+C left it as it was.
    QCOMPARE(number->selectedText(), before);
    // With everything selected, a typed 5 replaces the 12. An empty string types nothing.
    QTest::keyClicks(number, typed);
    click(child<ClikpadButton>(w, "cmdCancel"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.titles(), asked);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(ini()), QByteArray());
}

// Actions: "map:1" chooses a map provider, "profit:.2" types a profit,
// "taxrate:.05" a sales-tax rate, "name:Ann" a first name, "materials:1"
// a material rounding, "cancel" clicks Cancel, "close" closes the window.
void tst_frmOptions::act(frmOptions *w, const QString &action)
{
    const QString kind = action.section(':', 0, 0);
    // Takes all that follows the first colon. Actions without a colon, such as "close", give an
    // empty value and do not use it.
    const QString value = action.section(':', 1);
    if (kind == "map")
        child<OptionButton>(w, "OptMapToUse(" + value + ")")->setValue(true);
    else if (kind == "profit")
        QTest::keyClicks(child<TextBox>(w, "txtProfit"), value);
    else if (kind == "taxrate") {
        // Ticks the box first, because the rate box is disabled without it. The action therefore
        // makes two changes, the tick and the rate, and closing asks about them separately.
        child<CheckBox>(w, "ckSalesTax")->setValue(1);
        QTest::keyClicks(child<TextBox>(w, "txtTaxRate"), value);
    } else if (kind == "name")
        child<TextBox>(w, "txtFirstName")->setText(value);
    else if (kind == "materials")
        child<OptionButton>(w, "OptRoundMaterials(" + value + ")")->setValue(true);
    else if (kind == "cancel")
        QTest::mouseClick(child<ClikpadButton>(w, "cmdCancel"), Qt::LeftButton);
    else if (kind == "close")
        w->close();
}

// A row holds the actions, the answers in the order of the questions, the titles expected, whether
// the window is still loaded at the end, and the complete file.
void tst_frmOptions::closeQuestions_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<MsgBoxResult>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QByteArray>("file");
    using R = MsgBoxResult;
    QTest::newRow("nothing changed") << QStringList{"close"} << QList<R>{} << QStringList{} << false << QByteArray();
    // Cancel ends the round of questions: the profit has changed too but is not asked about,
    // nothing is written and the window stays.
    QTest::newRow("cancel at the map question stops")
        << QStringList{"map:1", "profit:.2", "close"} << QList<R>{R::Cancel} << QStringList{"Change map provider ? "}
        << true << QByteArray();
    // The second close begins again from the map, so that question appears twice. Yes writes the
    // provider, and No to the profit keeps it out of the file.
    QTest::newRow("then yes to the map, no to the profit")
        << QStringList{"map:1", "profit:.2", "close", "close"} << QList<R>{R::Cancel, R::Yes, R::No}
        << QStringList{"Change map provider ? ", "Change map provider ? ", "Profit amount has changed "} << false
        << QByteArray("[DetailCost]\r\nMapProvider=Yahoo\r\n");
    // No answers just its own question and the round goes on. After two No answers for the sales
    // tax, the Yes for the profit is the only thing that reaches the file.
    QTest::newRow("no at the sales-tax rate goes on")
        << QStringList{"taxrate:.05", "profit:.2", "close"} << QList<R>{R::No, R::No, R::Yes}
        << QStringList{"Sales Tax has changed ", "Sales tax status changed", "Profit amount has changed "} << false
        << QByteArray("[DetailCost]\r\nProfit=0.2\r\n");
    // The Cancel button drops the two tax changes without asking, where closing the window asks
    // about both. The profit is still asked about.
    QTest::newRow("Cancel forgets the taxes")
        << QStringList{"taxrate:.05", "profit:.2", "cancel"} << QList<R>{R::No}
        << QStringList{"Profit amount has changed "} << false << QByteArray();
    QTest::newRow("no at material rounding puts it back")
        << QStringList{"materials:1", "close"} << QList<R>{R::No} << QStringList{"Material rounding has changed "}
        << false << QByteArray();
}

void tst_frmOptions::closeQuestions()
{
    QFETCH(QStringList, actions);
    QFETCH(QList<MsgBoxResult>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, open);
    QFETCH(QByteArray, file);
    // The local variable open from the data row hides the member function, hence this->.
    frmOptions *w = this->open();
    ScriptedMessageBoxes boxes(answers);
    for (const QString &a : actions)
        act(w, a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList asked;
    for (const AskedBox &b : boxes.asked())
        asked << b.title;
    QCOMPARE(asked, titles);
    QCOMPARE(IsFormLoaded("frmOptions"), open);
    QCOMPARE(fileBytes(ini()), file);
    if (!open) {
        // What is in force must agree with the file: a setting that was written holds the new
        // value, and one that was refused is back at the value from init(). No row saves a
        // material rounding or a sales tax, so those two are expected unchanged throughout.
        QCOMPARE(gMapProvider, file.contains("Yahoo") ? QString("Yahoo") : QString("Google"));
        QCOMPARE(gProfitRate, file.contains("Profit") ? Currency::fromText("0.2") : Currency());
        QVERIFY(gRoundUpMaterials);
        QVERIFY(!gAddSalesTax);
    }
}

// Every box and option that acts at its click, refused by Cancel and No to
// its question, or dropped by the save's own question: nothing of it stays
// in force, and the file is untouched. The payroll tick is never in force
// before it is saved.
void tst_frmOptions::aRefusedClickLeavesNothingInForce_data()
{
    QTest::addColumn<QString>("tab");
    // "click:<control>", "type:<box>:<text>" or "pick:<list>", several joined by ";"
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("atClick"); // in force from the click until put back
    const QString cancel = "cmdCancel", save = "cmdSave";
    // Cancel drops the payroll tick without a question, like the sales tax, so no title is
    // expected.
    QTest::newRow("payroll tax") << "4" << "click:ckPayrollTax" << cancel << QStringList{} << false;
    QTest::newRow("squares rounding") << "2" << "click:OptRoundTotalSquares(0)" << cancel
                                      << QStringList{"Squares rounding has changed "} << true;
    QTest::newRow("material rounding") << "2" << "click:OptRoundMaterials(1)" << cancel
                                       << QStringList{"Material rounding has changed "} << true;
    QTest::newRow("bid price rounding") << "2" << "click:OptRoundBidPrice(1)" << cancel
                                        << QStringList{"Bid Price rounding has changed "} << true;
    QTest::newRow("valley waste") << "2" << "click:ckValleyWaste" << cancel
                                  << QStringList{"The text in Valley Waste has changed "} << true;
    QTest::newRow("hip waste") << "2" << "click:ckHipWaste" << cancel
                               << QStringList{"The text in Hip Waste has changed "} << true;
    QTest::newRow("rake waste") << "2" << "click:ckRakeWaste" << cancel
                                << QStringList{"The text in Rake Waste has changed "} << true;
    // Typing goes through 4 to 45 and so misses the range from 10 to 29. The question at Cancel
    // stays the only one.
    QTest::newRow("rake waste typed") << "2" << "click:ckRakeWaste;type:txtRakeWaste:45" << cancel
                                      << QStringList{"The text in Rake Waste has changed "} << true;
    QTest::newRow("map provider") << "3" << "click:OptMapToUse(1)" << cancel
                                  << QStringList{"Change map provider ? "} << true;
    QTest::newRow("weather provider") << "3" << "click:OptWeather(1)" << cancel
                                      << QStringList{"Change weather provider ? "} << true;
    // The text typed begins with a space and is added to the city already in the box. A step is
    // cut at colons and the action at semicolons, so typed text may contain neither.
    QTest::newRow("default city") << "3" << "type:txtMapCity: West" << cancel
                                  << QStringList{"Change default city ? "} << true;
    QTest::newRow("map state") << "3" << "pick:cboState" << cancel
                               << QStringList{"Change default state to use for maps ? "} << true;
    QTest::newRow("automatic bid copies") << "5" << "click:ckAutoUpDateBidFiles" << cancel
                                          << QStringList{"Save change(s) ?"} << true;
    QTest::newRow("automatic data copies") << "5" << "click:CkAutoUpdateDataFiles" << cancel
                                           << QStringList{"Saves changes ?"} << true;
    QTest::newRow("program updates") << "6" << "click:ckCheckForUpdates" << cancel << QStringList{"Tegwell"}
                                     << true;
    QTest::newRow("fixed-width font") << "6" << "pick:cboFixedFont" << cancel << QStringList{"Tegwell"} << true;
    // These rows press Save instead of Cancel. The tick has no number beside it, so the save
    // itself asks, and No must undo the tick just as Cancel does in the rows above.
    QTest::newRow("payroll tax without a rate, saved")
        << "4" << "click:ckPayrollTax" << save << QStringList{"Payroll Tax Rate Missing"} << false;
    QTest::newRow("hip waste without a value, saved")
        << "2" << "click:ckHipWaste" << save << QStringList{"No value entered for Hip waste"} << true;
    QTest::newRow("rake waste without a value, saved")
        << "2" << "click:ckRakeWaste" << save << QStringList{"No value entered for Rake waste"} << true;
}

void tst_frmOptions::aRefusedClickLeavesNothingInForce()
{
    QFETCH(QString, tab);
    QFETCH(QString, action);
    QFETCH(QString, button);
    QFETCH(QStringList, titles);
    QFETCH(bool, atClick);
    frmOptions *w = open();
    // Taken after opening, not before, because loading may set values itself; the fixed-width font
    // name, for one, follows the list in the window.
    const OptionValues before = OptionValues::take();
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No});
    // The topic is brought up first, as a user would do, so that the control clicked next is on
    // view.
    QTest::mouseClick(child<ClikpadButton>(w, "cmdTab" + tab), Qt::LeftButton);
    for (const QString &step : action.split(';')) {
        const QString control = step.section(':', 1, 1);
        if (step.startsWith("click:")) {
            QTest::mouseClick(child<QWidget>(w, control), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (step.startsWith("type:")) {
            auto *box = child<TextBox>(w, control);
            box->setFocus();
            QTest::keyClicks(box, step.section(':', 2));
        } else {
            auto *list = child<ComboBox>(w, control);
            // With fewer than two entries the step below would land on the same entry, nothing
            // would change, and the row would prove nothing.
            QVERIFY2(list->ListCount() > 1, "a list with a second entry to choose");
            // Takes the entry after the current one and wraps from the last to the first: of 53
            // entries, 4 leads to 5 and 52 to 0.
            list->setListIndex((list->ListIndex() + 1) % list->ListCount());
        }
    }
    // Checks both directions at once: a setting marked as acting at its click must differ from the
    // snapshot now, and the payroll tick must not.
    QCOMPARE(OptionValues::take() == before, !atClick);
    QTest::mouseClick(child<ClikpadButton>(w, button), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList asked;
    for (const AskedBox &b : boxes.asked())
        asked << b.title;
    QVERIFY2(asked == titles, qPrintable(asked.join('|')));
    // One No to going on without a payroll rate keeps the window; Cancel
    // then leaves.
    const bool stopped = titles == QStringList{"Payroll Tax Rate Missing"};
    QCOMPARE(IsFormLoaded("frmOptions"), stopped);
    if (stopped) {
        // The No has already been given for this tick, so leaving by Cancel asks nothing and the
        // count stays at one.
        QTest::mouseClick(child<ClikpadButton>(w, "cmdCancel"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(ini()), QByteArray());
    // The snapshot covers the settings together, so a refusal that put back one value and
    // disturbed another would fail here too.
    QVERIFY(OptionValues::take() == before);
    // Opened again, the window shows what is in force.
    w = open();
    QVERIFY(OptionValues::take() == before);
}

// A settings file made read-only: Save says so, names the file, and the
// window stays with what the user chose; nothing of it is in force after
// Cancel.
void tst_frmOptions::readOnlySettingsAreToldAtSave()
{
    // Holds one key from the start, so the last check can tell a file left as it was from one that
    // was emptied by a failed write.
    putFile(ini(), "[DetailCost]\r\nRoundUpSquares=False\r\n");
    const auto writable = QFile::permissions(ini());
    QFile::setPermissions(ini(), writable & ~(QFile::WriteOwner | QFile::WriteUser));
    // Gives the rights back however the test ends, by a failed check or the skip below as well. A
    // file left read-only could stop init() from clearing the folder.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(ini(), writable); });
    // Some accounts may write to a file in spite of its permissions. The save would then succeed
    // and there would be no failure to look at.
    if (QFileInfo(ini()).isWritable())
        QSKIP("running with rights that ignore permissions");
    frmOptions *w = open();
    // OK answers the report that saving failed, and No answers the question Cancel asks about the
    // rounding.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::No});
    QTest::mouseClick(child<ClikpadButton>(w, "cmdTab2"), Qt::LeftButton);
    QTest::mouseClick(child<OptionButton>(w, "OptRoundTotalSquares(0)"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(child<ClikpadButton>(w, "cmdSave"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QString("Options not saved"));
    // Compares the beginning of the message: the path with native separators, then the system's
    // own text for a denied access. What follows is left open.
    QVERIFY(boxes.asked()[0].prompt.startsWith(QDir::toNativeSeparators(ini()) + " could not be written: "
                                               + qt_error_string(EACCES)));
    QVERIFY(IsFormLoaded("frmOptions"));
    // The choice is still on screen after the failed save, so the user can try again without
    // entering it anew.
    QVERIFY(child<OptionButton>(w, "OptRoundTotalSquares(0)")->Value());
    QTest::mouseClick(child<ClikpadButton>(w, "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QVERIFY(!gRoundUpSquares);
    QCOMPARE(fileBytes(ini()), QByteArray("[DetailCost]\r\nRoundUpSquares=False\r\n"));
}

void tst_frmOptions::noAtPersonalInformationIsNotAskedAgain()
{
    frmOptions *w = open();
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    child<TextBox>(w, "txtFirstName")->setText("Ann");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    // Opened and closed without typing. The state outlives the window, so a mark for changed names
    // left there after the No would bring the question back here.
    open()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(fileBytes(ini()), QByteArray());
}

void tst_frmOptions::addressLeftForCancelIsNoSave_data()
{
    QTest::addColumn<bool>("tab"); // the box left by Tab first, which saves the address
    QTest::addColumn<bool>("closeBox"); // else Cancel
    QTest::addColumn<QString>("address");
    QTest::addColumn<MsgBoxResult>("answer");
    QTest::addColumn<QStringList>("titles");
    const QString question = QStringLiteral("Save changes ?");
    QTest::newRow("Cancel, No") << false << false << "ann@example.com" << MsgBoxResult::No << QStringList{question};
    QTest::newRow("close box, No") << false << true << "ann@example.com" << MsgBoxResult::No << QStringList{question};
    QTest::newRow("Cancel, Yes") << false << false << "ann@example.com" << MsgBoxResult::Yes << QStringList{question};
    // Yes checks the address first, as it always has, and saves.
    QTest::newRow("Cancel, Yes, no valid address")
        << false << false << "ann@" << MsgBoxResult::Yes << QStringList{question, "Invalid email address entered"};
    // Saved on leaving the box: Cancel puts it back unasked, the close box asks.
    QTest::newRow("Tab, Cancel") << true << false << "ann@example.com" << MsgBoxResult::No << QStringList{};
    QTest::newRow("Tab, close box, No") << true << true << "ann@example.com" << MsgBoxResult::No
                                        << QStringList{question};
    QTest::newRow("Tab, close box, Yes") << true << true << "ann@example.com" << MsgBoxResult::Yes
                                         << QStringList{question};
}

// The address typed and left for Cancel or the close box (or saved by
// leaving its box first): the question
// decides, and No leaves the file and the values in force as they were.
void tst_frmOptions::addressLeftForCancelIsNoSave()
{
    // Leaves the address box in one of two ways before closing: directly by the click or the close
    // box, or by Tab beforehand. The second writes the address at once, so a later No has to take
    // it out of the file again.
    QFETCH(bool, tab);
    QFETCH(bool, closeBox);
    QFETCH(QString, address);
    QFETCH(MsgBoxResult, answer);
    QFETCH(QStringList, titles);
    frmOptions *w = open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    ScriptedMessageBoxes boxes({answer});
    QTest::keyClicks(child<TextBox>(w, "txtFirstName"), "Ann");
    auto *email = child<TextBox>(w, "txtEmail");
    QTest::mouseClick(email, Qt::LeftButton);
    QVERIFY(email->hasFocus());
    QTest::keyClicks(email, address);
    if (tab) {
        QTest::keyClick(email, Qt::Key_Tab);
        QVERIFY(fileBytes(ini()).contains("FromEmail=" + address.toLatin1() + "\r\n"));
    }
    // Closing through the window handle takes the path of the title bar's close button. Cancel
    // runs its own click handler, and the Tab rows show that the two may ask differently.
    if (closeBox)
        w->windowHandle()->close();
    else
        QTest::mouseClick(child<ClikpadButton>(w, "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QStringList asked;
    for (const AskedBox &b : boxes.asked())
        asked << b.title;
    QCOMPARE(asked, titles);
    // The answer alone decides what is expected. The row where Tab and Cancel ask nothing carries
    // No, so it too expects the address to be gone.
    const bool saved = answer == MsgBoxResult::Yes;
    QCOMPARE(fileBytes(ini()).contains("FromEmail=" + address.toLatin1() + "\r\n"), saved);
    QCOMPARE(gFromEmail, saved ? address : QString());
    QCOMPARE(gCompanyFirstName, saved ? QString("Ann") : QString());
    // Empty, not merely without the address: what leaving the box had written must be undone down
    // to the section heading.
    if (!saved)
        QCOMPARE(fileBytes(ini()), QByteArray());
}

// The invalid-address box's Help, clicked while the box is up: the topic
// comes in front, where the user can read it, not behind the options.
void tst_frmOptions::invalidAddressHelpComesInFront()
{
    basNewFileName::UnPackFileFromResource(QStringLiteral("Tegwell.chm"), 119);
    // The help file has to be unpacked and named before the Help button is pressed, or there would
    // be no topic to open.
    gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
    HelpViewer::OpenBoxHelpHere();
    frmOptions *w = open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *email = child<TextBox>(w, "txtEmail");
    QTest::mouseClick(email, Qt::LeftButton);
    QTest::keyClicks(email, "ann@example");
    QString title;
    // A QPointer turns null when its window is destroyed, so the checks after the box has gone
    // cannot touch a dead help window.
    QPointer<QWidget> help;
    bool helpUsable = false;
    QTimer watch;
    watch.setInterval(20);
    int looks = 0;
    // The message box runs its own event loop inside the Tab key press below, so code after that
    // line has to wait for an answer. This timer still fires in that loop and plays the user: it
    // presses Help, looks for the topic and then presses OK.
    connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The counter goes up only while a box is showing, since the first condition cuts the
        // second off. The timer acts from the third look on, which gives the box time to appear.
        if (!box || ++looks < 3)
            return;
        // The empty title marks the first turn: press Help and leave. The next tick finds it
        // filled and examines the help window, so showing the topic has one interval of 20 ms.
        if (title.isEmpty()) {
            title = box->windowTitle();
            QTest::mouseClick(box->button(QMessageBox::Help), Qt::LeftButton);
            return;
        }
        help = HelpWindow::instance(false);
        // Being visible is not enough. The options window must be its transient parent, which is
        // what makes a window manager keep it in front.
        helpUsable = help && help->isVisible() && help->windowHandle()
                     && help->windowHandle()->transientParent() == w->windowHandle();
        watch.stop();
        // Help has the focus now, and Return would press it again.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watch.start();
    QTest::keyClick(email, Qt::Key_Tab);
    // Waits for a limited time, so if no box ever appears the test fails here instead of hanging.
    QTRY_VERIFY(!watch.isActive());
    QCOMPARE(title, QStringLiteral("Invalid email address entered"));
    // The topic is the options window's: the window manager keeps it in
    // front of it, with the box up and once it is answered.
    QVERIFY(helpUsable);
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->windowHandle()->transientParent(), w->windowHandle());
    HelpWindow::closeAll();
}

void tst_frmOptions::helpFollowsTheTab()
{
    RecordingHelpViewer viewer;
    frmOptions *w = open();
    // The topic is switched once through the window's method and once through its button, since
    // Help must follow the current topic either way: 139 for picTab5 and 126 for picTab3.
    w->ManagePics("picTab5");
    QTest::mouseClick(child<ClikpadButton>(w, "cmdHelp"), Qt::LeftButton);
    QTest::mouseClick(child<ClikpadButton>(w, "cmdTab3"), Qt::LeftButton);
    QTest::mouseClick(child<ClikpadButton>(w, "cmdHelp"), Qt::LeftButton);
    QCOMPARE(viewer.calls().size(), 2);
    QCOMPARE(std::get<quint32>(viewer.calls()[0].data), 139u);
    QCOMPARE(std::get<quint32>(viewer.calls()[1].data), 126u);
    QCOMPARE(viewer.calls()[0].command, 15);
}

void tst_frmOptions::progressBarRange()
{
    frmOptions *w = open();
    // Both ends belong to the range, so the count is the last minus the first plus one: 0 to 100
    // gives 101, and 1 to 10 gives 10.
    w->SetProgressRange(0, 100);
    QCOMPARE(frmOptions::state().mProgressCount, 101);
    w->SetProgressRange(1, 10);
    QCOMPARE(frmOptions::state().mProgressCount, 10);
    w->SetProgressValue(10);
    auto *face = child<QWidget>(w, "lblFace");
    auto *back = child<QWidget>(w, "lblBack");
    // At the top of the range the bar's face must cover its background exactly, which a count
    // wrong by one would miss.
    QCOMPARE(face->width(), back->width());
}

void tst_frmOptions::layoutBySize()
{
    frmOptions *w = open();
    for (const char *name : {"lblPersonal", "lblFlashDrive", "lblProfitTax"}) {
        QWidget *heading = child<QWidget>(w, name);
        // Compares the middle of the heading with the middle of its parent. Halving whole pixels
        // can lose one, hence the tolerance of 1.
        QVERIFY(qAbs(heading->x() + heading->width() / 2 - heading->parentWidget()->width() / 2) <= 1);
    }
    QCOMPARE(Left(child<QWidget>(w, "cmdTab4")), 120);
    QCOMPARE(Height(child<QWidget>(w, "cmdTab4")), 1065);
    QCOMPARE(Width(child<QWidget>(w, "picLeft")), 2205);
    QCOMPARE(child<QWidget>(w, "Backuper")->size(), QSize(24, 29));
}

void tst_frmOptions::everyTopicFitsTheScreenWhole_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

// On every topic: the window with its frame on the work area, Help, Save and
// Cancel in view, no caption cut, and no box drawn where a picture is missing.
void tst_frmOptions::everyTopicFitsTheScreenWhole()
{
    QFETCH(QSize, screen);
    // Keeps 40 pixels at the bottom out of the work area. On a 768-pixel screen that leaves 728,
    // and the frame takes 32 of them, so the window itself may be at most 696 high.
    const QRect area(0, 0, screen.width(), screen.height() - 40);
    // The screen and the frame must be replaced before the window opens, because it is already
    // measured against them right after opening.
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), area);
    const QMargins frame(4, 28, 4, 4);
    WindowFrame::FakeFrame framed(frame);
    frmOptions *w = open();
    // The position is that of the frame's corner and the size is that of the inside, so the
    // margins are added to the size and not to the position.
    QVERIFY2(area.contains(QRect(w->pos(), w->size().grownBy(frame))),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
    auto *bottom = child<QWidget>(w, "picBottom");
    // QRect::bottom() is the last row inside the rectangle, so a bar that ends flush with the
    // window lies at the height minus one.
    QCOMPARE(bottom->geometry().bottom(), w->height() - 1);
    QVERIFY(!child<QWidget>(w, "Backuper")->isVisibleTo(w));
    for (int k = 1; k <= 6; ++k) {
        w->ManagePics(QStringLiteral("picTab%1").arg(k));
        QCoreApplication::processEvents();
        auto *tab = child<QWidget>(w, QStringLiteral("picTab%1").arg(k));
        QVERIFY(!tab->geometry().intersects(bottom->geometry()));
        for (const char *name : {"cmdHelp", "cmdSave", "cmdCancel"}) {
            // A button's position counts from its own parent. It is mapped to the window first, or
            // the comparison with the window's rectangle would mean nothing.
            QWidget *button = child<QWidget>(w, name);
            QVERIFY2(w->rect().contains(QRect(button->mapTo(w, QPoint(0, 0)), button->size())), name);
        }
        const QStringList cut = TextRoom::cutTexts(w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // An empty picture box lets its frame show through.
        for (PictureBox *box : tab->findChildren<PictureBox *>()) {
            // Looks at boxes that are on view, hold no picture and contain no other controls. The
            // others have something of their own to draw.
            if (!box->isVisibleTo(w) || !box->Picture().isNull() || !box->findChildren<QWidget *>().isEmpty())
                continue;
            // Grabs the parent and not the box, because the pixels around the box are needed for
            // the comparison.
            const QImage shown = box->parentWidget()->grab().toImage();
            const QRect r = box->geometry();
            const QRgb middle = shown.pixel(r.center());
            bool blends = false;
            // Compares the middle of the box with points 3 pixels outside its four sides. One
            // match is enough, since another control may lie against a side, and points beyond the
            // image are passed over.
            for (const QPoint beside : {QPoint(r.left() - 3, r.center().y()), QPoint(r.right() + 3, r.center().y()),
                                        QPoint(r.center().x(), r.top() - 3), QPoint(r.center().x(), r.bottom() + 3)})
                blends = blends || (shown.rect().contains(beside) && shown.pixel(beside) == middle);
            QVERIFY2(blends,
                     qPrintable(box->objectName()));
        }
    }
}

void tst_frmOptions::fontListRule()
{
    // One index far past the end of the list and one that is no number: both must fall back to a
    // default without stopping the load.
    putFile(ini(), "[Options]\r\nFixedWidthFontIndex=999\r\nCboFontIndex=x\r\n");
    frmOptions *w = open();
    auto *fonts = child<ComboBox>(w, "cboFixedFont");
    QCOMPARE(child<ComboBox>(w, "cboSize")->Text(), QString("10"));
    // The list depends on the fonts of the machine and can be empty, in which case there is no
    // default entry to check.
    if (fonts->ListCount() > 0) {
        // The default is entry 2, or the last one in a shorter list: with two fonts, min(2, 1)
        // gives 1.
        QCOMPARE(fonts->ListIndex(), std::min(2, fonts->ListCount() - 1));
        QCOMPARE(gFixedWidthFontName, fonts->Text());
    }
}

// Goes the whole way round: from the estimate's toolbar into the options, through two topics and
// Save, then back to the estimate, which must show the new profit.
void tst_frmOptions::fromTheEstimateWindow()
{
    DeskFixture desk;
    // Written after the fixture is up, so the settings file is empty whatever the fixture has
    // prepared.
    putFile(ini(), "");
    ScriptedMessageBoxes boxes;
    TEGDESK *estimate = Forms::get<TEGDESK>();
    estimate->show();
    estimate->OptDetailCost->setValue(true);
    QVERIFY(gDetailPricingMode);
    // The estimate window may have asked something of its own by now. Later counts are measured
    // from here, so only questions from the options would show.
    const int boxesAtStart = int(boxes.asked().size());
    estimate->ClickToolBarButtons(11);
    // The toolbar has created the form, so it is looked up among the loaded ones instead of being
    // opened by the test.
    auto *w = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(w && w->isVisible());
    // The estimate is hidden while the options are up, and Save must bring it back.
    QVERIFY(!estimate->isVisible());
    QTest::mouseClick(child<ClikpadButton>(w, "cmdTab4"), Qt::LeftButton);
    QTest::keyClicks(child<TextBox>(w, "txtProfit"), ".125");
    QTest::mouseClick(child<ClikpadButton>(w, "cmdTab6"), Qt::LeftButton);
    auto *copies = child<TextBox>(w, "txtProposalCopies");
    copies->selectAll();
    QTest::keyClicks(copies, "2");
    QTest::mouseClick(child<ClikpadButton>(w, "cmdSave"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(int(boxes.asked().size()), boxesAtStart);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QVERIFY(estimate->isVisible());
    const QByteArray file = fileBytes(gMyPath + "/Appsettings.ini");
    QVERIFY(file.contains("[DetailCost]\r\nProfit=0.125\r\n"));
    QVERIFY(file.contains("PrintProposalCopies=2\r\n"));
    // The recap already on screen has to follow the save: .125 appears there as 12.50%.
    QCOMPARE(estimate->gridMainRecap->TextMatrix(5, 3), QString("12.50%"));
}

void tst_frmOptions::profitSavesBeforeTheRecapIsLaidOut()
{
    // The detail-cost window's load turns detail pricing on without the
    // estimate window laying out its recap: the save must not stop there.
    DeskFixture desk;
    putFile(ini(), "");
    ScriptedMessageBoxes boxes;
    TEGDESK *estimate = Forms::get<TEGDESK>();
    estimate->show();
    // Chooses pricing per square and then sets the mode flag by hand. That builds the mismatch
    // described above: detail pricing is on, but the option that would lay out the recap was never
    // chosen.
    estimate->OptPerSqPricing->setValue(true);
    gDetailPricingMode = true;
    const int boxesAtStart = int(boxes.asked().size());
    // Opened directly, with no toolbar click on the estimate window that could alter the mismatch
    // first.
    frmOptions *w = open();
    w->ManagePics("picTab4");
    QTest::keyClicks(child<TextBox>(w, "txtProfit"), ".125");
    QTest::mouseClick(child<ClikpadButton>(w, "cmdSave"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(int(boxes.asked().size()), boxesAtStart);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QVERIFY(fileBytes(ini()).contains("[DetailCost]\r\nProfit=0.125\r\n"));
    QCOMPARE(gProfitRate, CCur(0.125));
}

void tst_frmOptions::pastedProfitSavesAsShown_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("shown");
    // Both paste shortcuts get the same four texts. A refused text leaves the .1 that stood in the
    // box before.
    for (const char *key : {"Ctrl+V", "Shift+Insert"}) {
        QTest::addRow("%s, a number", key) << key << ".125" << ".125";
        QTest::addRow("%s, a dollar sign", key) << key << "$12.50" << ".1";
        QTest::addRow("%s, an exponent", key) << key << "1e3" << ".1";
        // Refused as a whole, not filtered: typed key by key, the second point would be dropped
        // and 1.25 would remain.
        QTest::addRow("%s, two points", key) << key << "1.2.5" << ".1";
    }
}

// A paste into Profit % is what typing the same characters gives, or is
// refused whole with a tip: the rate saved is the one the box shows.
void tst_frmOptions::pastedProfitSavesAsShown()
{
    QFETCH(QString, key);
    QFETCH(QString, copied);
    QFETCH(QString, shown);
    DeskFixture desk;
    putFile(ini(), "");
    ScriptedMessageBoxes boxes;
    frmOptions *w = open();
    w->ManagePics("picTab4");
    auto *profit = child<TextBox>(w, "txtProfit");
    QTest::keyClicks(profit, ".1");
    QGuiApplication::clipboard()->setText(copied);
    // Selects the .1, so an accepted paste replaces it, while a refused one must leave it standing
    // in spite of the selection.
    QTest::keyClick(profit, Qt::Key_A, Qt::ControlModifier);
    // Puts away any earlier tip, so one seen after the paste belongs to the paste.
    QToolTip::hideText();
    if (key == "Ctrl+V")
        QTest::keyClick(profit, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(profit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(profit->text(), shown);
    // The tip must appear exactly when the paste was refused, which is when the box does not show
    // what was copied.
    QCOMPARE(QToolTip::isVisible(), shown != copied);
    const int boxesBefore = int(boxes.asked().size());
    QTest::mouseClick(child<ClikpadButton>(w, "cmdSave"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(int(boxes.asked().size()), boxesBefore);
    // The box shows no zero before the point and the file does, so "0" and ".125" together make
    // the 0.125 expected.
    QVERIFY2(fileBytes(ini()).contains("[DetailCost]\r\nProfit=0" + shown.toLatin1() + "\r\n"), fileBytes(ini()).constData());
}

// The class with Q_OBJECT stands in a source file and not in a header, so the code generated by
// moc is included after it; without that the test would not link.
TEGWELL_TEST_MAIN(tst_frmOptions)
#include "tst_frmOptions.moc"
