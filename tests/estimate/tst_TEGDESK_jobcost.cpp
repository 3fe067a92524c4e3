/*
 * Drives the estimate window through Qt Test: the job-cost grid and its cell editors, the
 * roof-type templates, the switch of price method, the recap, the number columns and the quick
 * bid. init gives each case a folder with unpacked JCGrid.ini and QuickGrid.dat and resets shared
 * globals; open() then brings up the window, and cleanup takes it down. Cases write cells directly
 * or send clicks and keys, then compare cells, captions, globals and file bytes. Message boxes and
 * dialogs are answered by helpers set up before the action that raises them. Templates and pitch
 * are chosen before measurements are given, because those choices overwrite cells or sum the lists
 * again.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"
#include "support/Bench.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/ModalDriver.h"
#include "support/ProcessorTimer.h"
#include "support/TempFiles.h"
#include "support/TypeOverCell.h"
#include "support/Sanitized.h"
#include "ui/frmMessTemplate.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QToolTip>

#include <QtTest>

#include <cmath>

namespace {

// A colour number packs three bytes, lowest first: 245, 245 and 199 give 13104629. The weaker
// third byte is the blue part, which makes the cell look yellow.
constexpr int kYellow = 245 + 256 * 245 + 65536 * 199;

// Both ends of the range count, so column(g, 1, 9, 15) gives seven texts. Comparing a whole list
// at once lets a failure name the index that differs.
QStringList column(FlexGrid *g, int col, int from, int to)
{
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << g->TextMatrix(r, col);
    return out;
}

// A size in twips as a control shows it, in whole pixels.
int inPixels(int twips)
{
    // The result is in twips again: the trip through pixels drops what a whole pixel cannot show.
    // At 15 twips to a pixel, 2345 is 156.33 pixels, so a control's height would never equal the
    // raw 2345.
    return pixelsToTwips(twipsToPixels(twips));
}

// Counts the beeps for as long as it lives.
class ScriptedBeep {
public:
    // Installing the handler hands back the one in force, which is kept for the destructor. The
    // lambda holds this, so the object has to stay where it was built for as long as the handler
    // is set.
    ScriptedBeep() { m_previous = keys::setBeepHandler([this] { ++m_count; }); }
    // Putting the earlier handler back keeps later beeps from reaching a counter that is gone.
    ~ScriptedBeep() { keys::setBeepHandler(m_previous); }
    int count() const { return m_count; }

private:
    int m_count = 0;
    keys::BeepHandler m_previous;
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot whose name ends in _data fills the table for the slot it is named after, which then runs
// once per row.
class tst_TEGDESK_jobcost : public QObject {
    Q_OBJECT
private slots:
    // init and cleanup are names Qt Test knows: they run around each test function, and around
    // each data row, so rows cannot lean on one another.
    void init();
    void cleanup();
    void gridLaidOut();
    void firstStartWritesDefaultRows();
    void unitsFollowMeasurements();
    void zeroDivisorsEmptyUnits_data();
    void zeroDivisorsEmptyUnits();
    void priceRowsReachTheMeasurementObject();
    void divisorEditorWalksByEnter();
    void priceEditorWalksByEnter();
    void numberEditorsFilterKeys_data();
    void numberEditorsFilterKeys();
    void droppedCommaIsToldAtTheEditor_data();
    void droppedCommaIsToldAtTheEditor();
    void materialTypingMarksTheGridDirty();
    void keyboardMovesLeaveCellsAlone();
    void editorsStoreLineBreaksAsBlanks();
    void pictureCellsShowTipsAndHand();
    void choosingLoadsRowsAndOptions();
    void badOptionIsNamedAndTheRestLoads();
    void firstTemplateSavedGolden();
    void saveIntoCurrentTemplate();
    void roofTypePickedFromTheListAndSavedShowsTheNotice();
    void renameNewOrCancel_data();
    void renameNewOrCancel();
    void existingNameAsksToReplace_data();
    void existingNameAsksToReplace();
    void deletingTemplates();
    void refusedSavesChangeNothing();
    void pricingSwitchArrangesTheWindow();
    void savedBidAsksBeforeSwitching();
    void recapShowsPitchAndWaste_data();
    void recapShowsPitchAndWaste();
    void numberColumnsGrow();
    void checkRowsSizesToTheLongestRun();
    void quickBidStartsWithTheSavedList();
    void quickBidWalkSaveAndCopy();
    void typingReplacesTheCell_data();
    void typingReplacesTheCell();
    void largePricesAreHeldOrRefused();
    void quickBidKeyboardMovesKeepCells();
    void quickBidFailedSaveKeepsChanges();
    void unitsAfterOpeningAJob();
    void materialRowExplained();
    void detailWindowThatStaysKeepsDetailPricing();
    void quickBidClearAndEmptyCopy();
    void quickBidTakesTheLongestPasteAtOnce();
    void tinyDivisorReportsTheStep();

private:
    TEGDESK *open();
    // Lives as long as the test object and is renewed by init, so paths taken from gMyPath in one
    // case mean nothing in the next.
    TempFolder m_dir;
    // Held by pointer so that cleanup can end the fixed time at a chosen moment, after the windows
    // are gone.
    std::unique_ptr<Clock::FixedClock> m_clock;
};

void tst_TEGDESK_jobcost::init()
{
    // The folder has to be ready before gMyPath points at it, since the data files below are read
    // back under that path. A failure here ends init and the case does not run.
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    // Two of the program's default data files are enough here: the templates for the job-cost grid
    // and the list for the quick bid.
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("JCGrid.ini") || file.name == QLatin1String("QuickGrid.dat"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    // These globals outlive the windows. Without the reset, gRoundUpBidPrice left on by
    // priceRowsReachTheMeasurementObject would turn the 5,712.80 expected in
    // priceEditorWalksByEnter into 5,713.00.
    gFirstRun = false;
    gRoundUpMaterials = gRoundUpBidPrice = gRoundUpSquares = false;
    gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = false;
    gValleyWaste = gHipWaste = gRakeWaste = Currency();
    gToolTipsOn = true;
    // The loop runs over pointers so that it clears the globals themselves and not copies of them.
    for (Currency *measure : {&gRoofArea, &gRoofAreaPitched, &gHipLength, &gHipLengthPitched, &gRakeLength,
                              &gRakeLengthPitched, &gValleyLength, &gValleyLengthPitched})
        *measure = Currency();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
}

void tst_TEGDESK_jobcost::cleanup()
{
    // Windows go first, while the fixed clock still stands, so whatever they do on closing sees
    // the same time as the case did.
    Forms::unloadAll();
    // Qt frees objects handed to deleteLater when an event loop gets to them, and none is running
    // between cases. Sending those events by hand deletes them now, before the next init.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

TEGDESK *tst_TEGDESK_jobcost::open()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Typed keys and focus checks depend on an active window. A desktop that refuses activation
    // leaves a warning in the log, which helps to explain later failures in the key-driven cases,
    // while cases that set cells directly can still pass.
    if (!showActive(desk))
        qWarning("estimate window not active");
    return desk;
}

// ---- grid ----------------------------------------------------------------

void tst_TEGDESK_jobcost::gridLaidOut()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->Grid;
    // Row 0 holds the headings, rows 1 to 8 the materials, row 9 the total squares and rows 10 to
    // 15 the prices. Column 1 is the name, 2 the amount, 3 the divisor and 4 the description;
    // column 0 is one twip wide. The cases below address cells by these numbers.
    QCOMPARE(g->Rows(), 16);
    QCOMPARE(g->Cols(), 5);
    QStringList headings;
    for (int c = 1; c <= 4; ++c)
        headings << g->TextMatrix(0, c);
    QCOMPARE(headings, (QStringList{"           Material", "      Units", " Divisor", "   Description"}));
    QCOMPARE(column(g, 1, 9, 15),
             (QStringList{"Total Squares", "Bid price per square", "Bid Price", "Extras", "Total Bid $",
                          "Optional Price Per Sq", "Total Optional Price"}));
    QCOMPARE((QList<int>{g->ColWidth(0), g->ColWidth(1), g->ColWidth(3)}), (QList<int>{1, 1800, 740}));
    // The amounts' column holds the largest amount; the description column
    // keeps at least its normal width and fills the rest of the grid.
    QFont bold = g->Font();
    bold.setBold(true);
    // The text is the largest Currency amount with its sign marks, measured in bold because bold
    // runs wider. Five pixels are added as margin, and 15 turns pixels into twips.
    QVERIFY(g->ColWidth(2) >= 15 * (QFontMetrics(bold).horizontalAdvance("($922,337,203,685,477.58)") + 5));
    QVERIFY(g->ColWidth(4) >= 1360);
    // The five widths together must fit the control; a wider sum would push the description partly
    // out of view.
    QVERIFY(1 + 1800 + g->ColWidth(2) + 740 + g->ColWidth(4) <= Width(g));
    QCOMPARE(g->backColorAt(1, 1), kYellow);
    QCOMPARE(g->backColorAt(15, 4), kYellow);
    QCOMPARE(g->backColorAt(12, 2), kYellow);
    // The bid price in row 11 is worked out, unlike the extras in row 12 that the user types, and
    // its background tells the two apart.
    QVERIFY(g->backColorAt(11, 2) != kYellow);
    QCOMPARE(g->pictureAt(10, 3).size(), QSize(30, 14));
    QCOMPARE(g->pictureAt(12, 3).size(), QSize(29, 17));
    QCOMPARE(g->pictureAt(14, 3).size(), QSize(30, 14));
    QCOMPARE(g->Row(), 0);
    QCOMPARE(g->Col(), 0);
    for (TextBox *editor : {desk->txtOne, desk->txtColTwo, desk->txtColThree, desk->txtColFour})
        QVERIFY(!editor->isVisible());
    // A second layout keeps every value.
    g->setTextMatrix(3, 2, QStringLiteral("4.50"));
    g->setTextMatrix(1, 1, QStringLiteral("Shingles"));
    g->setTextMatrix(13, 2, QStringLiteral("$10.00"));
    desk->OrderGrid();
    QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("4.50"));
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("Shingles"));
    QCOMPARE(g->TextMatrix(13, 2), QStringLiteral("$10.00"));
}

void tst_TEGDESK_jobcost::firstStartWritesDefaultRows()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->Grid;
    // Ticked first so that the 0 checked below can come from OldDivisionNumbers and not from the
    // box's starting state.
    desk->ckRidgeOnRakes->setValue(1);
    desk->OldDivisionNumbers();
    QCOMPARE(desk->ckRidgeOnRakes->Value(), 0);
    QCOMPARE(column(g, 1, 1, 8), (QStringList{"Shingles", "RidgeGlass", "Roll Starter", "Felt- 15lb",
                                              "Valley metal", "Plywood-OSB", "Nosing Eaves", "Nosing Rakes"}));
    QCOMPARE(column(g, 3, 1, 8), (QStringList{"100", "33", "36", "400", "10", "32", "10", "10"}));
    QCOMPARE(column(g, 4, 8, 9), (QStringList{"10-Ft-Piece", ""}));
    // The default rows bring their own wording for this label, different from the one OrderGrid
    // writes, so the text shows which of the two ran last.
    QCOMPARE(g->TextMatrix(10, 1), QStringLiteral("Bid Price Per Sq"));
    desk->OrderGrid(); // the load's second layout writes its own labels
    QCOMPARE(column(g, 1, 10, 12), (QStringList{"Bid price per square", "Bid Price", "Extras"}));
}

namespace {

// The measurements of the units example, given to the measurement object as
// the entry gives them: it keeps the raw values and applies the pitch that is
// ticked. The options and the pitch are set first, as their handlers sum the
// (here empty) measurement lists again.
void giveMeasurements(TEGDESK *desk)
{
    // The area is in square feet and the rest in feet. 2450 square feet are 24.5 squares, or 27.44
    // once the 6/12 factor of 1.12 is applied.
    cNumber &n = *desk->mNumbers;
    n.setSquares(Currency::fromInt(2450));
    n.setHip(Currency::fromInt(52));
    n.setTopRidge(Currency::fromInt(36));
    n.setGable(Currency::fromInt(64));
    n.setEave(Currency::fromInt(110));
    n.setValley(Currency::fromInt(22));
    // A square of waste per 20 feet of valley: 1.232 squares at 6/12.
    gAddForValleyWaste = true;
    gValleyWaste = Currency::fromInt(20);
    // Deliberately not the figure the refresh arrives at: unitsFollowMeasurements expects 28.67 in
    // the total row, so this 30.88 showing there would mean the row was not worked out again.
    n.settotsquares(Currency::fromText(QStringLiteral("30.882")));
}

void choosePitch(TEGDESK *desk, const QString &name)
{
    // A name that is not in the list fails the case, but the check returns from this helper alone
    // and the caller's next lines still run. Look at the first failure in the log.
    const int at = desk->cboPitch->findText(name);
    QVERIFY2(at >= 0, qPrintable(name));
    // The pitch is picked before the box is ticked, because the tick is what applies it.
    desk->cboPitch->setListIndex(at);
    desk->ckPitch->setValue(1);
}

void chooseTemplate(TEGDESK *desk, const QString &name)
{
    const int at = desk->CboTemplates->findText(name);
    QVERIFY2(at >= 0, qPrintable(name));
    // Selecting the entry loads its rows and options over what the window shows. Cells or check
    // boxes a case wants different have to be set after this call.
    desk->CboTemplates->setListIndex(at);
}

} // namespace

void tst_TEGDESK_jobcost::unitsFollowMeasurements()
{
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("35yr Certainteed with OSB"));
    // Set after the template, which brings its own values for both rake options, and before
    // giveMeasurements, since changing an option sums the empty lists again.
    desk->ckStarterOnRakes->setValue(1);
    desk->ckRidgeOnRakes->setValue(0);
    choosePitch(desk, QStringLiteral("6/12 Pitch"));
    // For a 6/12 pitch the slope is the square root of 1 + 0.5 squared, about 1.118, which agrees
    // with 1.12 to two places.
    QCOMPARE(desk->mpitchamount, Currency::fromText(QStringLiteral("1.12")));
    giveMeasurements(desk);
    // Pitched lengths are hip 58.24, rake 71.68 and valley 24.64; ridge 36 and eave 110 stay flat.
    // Shingles take 27.44 + 1.232 of valley waste = 28.67. Ridge is (58.24 + 36) / 33 = 2.86,
    // starter (110 + 71.68) / 36 = 5.05, valley 24.64 / 10 = 2.46 and rakes 71.68 / 10 = 7.17.
    // Felt, 2744 / 400 = 6.86, and plywood, 2744 / 32 = 85.75, leave the waste out.
    desk->RefreshJobCostGrid();
    FlexGrid *g = desk->Grid;
    // Total squares follow the units just written: squares and waste here.
    QCOMPARE(column(g, 2, 1, 9),
             (QStringList{"28.67", "2.86", "5.05", "6.86", "2.46", "85.75", "11.00", "7.17", "28.67"}));
    QCOMPARE(desk->LabelField->Caption(), QStringLiteral("27.44"));
    QCOMPARE(desk->LabelEave->Caption(), QStringLiteral("110.00"));
    QCOMPARE(desk->LabelValley->Caption(), QStringLiteral("24.64"));
    // The option's text turns red once its measurement holds something; unitsAfterOpeningAJob
    // checks the black of an empty hip.
    QCOMPARE(desk->OptEave->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Rounding goes up to the next whole unit, not to the nearest: 5.05 becomes 6 and 2.46 becomes
    // 3, while an exact 11.00 stays 11.
    gRoundUpMaterials = true;
    desk->RefreshJobCostGrid();
    QCOMPARE(column(g, 2, 1, 8), (QStringList{"29", "3", "6", "7", "3", "86", "11", "8"}));
    gRoundUpMaterials = false;
    // Ridge on rakes counts the pitched rakes in the ridge row.
    desk->ckRidgeOnRakes->setValue(1);
    // The rakes now move from the starter to the ridge: (94.24 + 71.68) / 33 = 5.03 and 110 / 36 =
    // 3.06. The measurements are given once more because both check boxes have just summed the
    // empty lists.
    desk->ckStarterOnRakes->setValue(0);
    giveMeasurements(desk);
    desk->RefreshJobCostGrid();
    QCOMPARE(column(g, 2, 2, 3), (QStringList{"5.03", "3.06"}));
}

void tst_TEGDESK_jobcost::zeroDivisorsEmptyUnits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QString>("divisorAfter");
    // A divisor that reads as zero would divide by zero, so the units are left empty, and in most
    // rows the divisor cell is emptied with them.
    QTest::newRow("ridge 0") << 2 << "0" << "";
    QTest::newRow("ridge letters") << 2 << "abc" << "";
    QTest::newRow("starter empty") << 3 << "" << "";
    // The starter and rake rows clear their units too but leave the typed 0 standing, unlike the
    // ridge, valley and eave rows above and below.
    QTest::newRow("starter 0 kept") << 3 << "0" << "0";
    QTest::newRow("felt empty") << 4 << "" << "";
    QTest::newRow("valley 0") << 5 << "0" << "";
    QTest::newRow("eave 0") << 7 << "0" << "";
    QTest::newRow("rake 0 kept") << 8 << "0" << "0";
    // Reading stops at the first character that is no digit, so 10ft counts as 10. The text stays
    // as typed and the eave row keeps its units.
    QTest::newRow("digits then letters") << 7 << "10ft" << "10ft";
}

void tst_TEGDESK_jobcost::zeroDivisorsEmptyUnits()
{
    QFETCH(int, row);
    QFETCH(QString, divisor);
    QFETCH(QString, divisorAfter);
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("35yr Certainteed with OSB"));
    desk->ckStarterOnRakes->setValue(1);
    giveMeasurements(desk);
    desk->Grid->setTextMatrix(8, 3, QStringLiteral("10"));
    // This first pass fills the units with good divisors. An empty cell after the second pass has
    // therefore been cleared, and was not simply never written.
    desk->RefreshJobCostGrid();
    // Emptied so that the total checked at the end must come from the second refresh: 24.5 squares
    // plus 22 / 20 = 1.1 of valley waste gives 25.60, with no pitch applied.
    desk->Grid->setTextMatrix(9, 2, QString());
    desk->Grid->setTextMatrix(row, 3, divisor);
    desk->RefreshJobCostGrid();
    QCOMPARE(desk->Grid->TextMatrix(row, 3), divisorAfter);
    // The comparison works both ways: units must be present for the 10ft row and empty for the
    // others.
    QCOMPARE(desk->Grid->TextMatrix(row, 2).isEmpty(), divisorAfter != QLatin1String("10ft"));
    // The rest still ran: total squares worked out again (squares and the
    // unpitched valley's waste; this template counts no ridge or starter
    // squares).
    QCOMPARE(desk->Grid->TextMatrix(9, 2), QStringLiteral("25.60"));
}

void tst_TEGDESK_jobcost::priceRowsReachTheMeasurementObject()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->Grid;
    g->setTextMatrix(9, 2, QStringLiteral("30.88"));
    g->setTextMatrix(10, 2, QStringLiteral("185"));
    g->setTextMatrix(12, 2, QStringLiteral("412.5"));
    g->setTextMatrix(14, 2, QStringLiteral("205.50"));
    gRoundUpBidPrice = true;
    // 30.88 x 185 = 5,712.80 shows as 5,713. With 412.50 of extras the total of 6,125.30 shows as
    // 6,126. The optional price is 30.88 x 205.50 + 412.50 = 6,758.34, shown as 6,759.
    desk->TotalPrice();
    QCOMPARE((QStringList{g->TextMatrix(11, 2), g->TextMatrix(12, 2), g->TextMatrix(13, 2), g->TextMatrix(15, 2)}),
             (QStringList{"$5,713.00", "412.50", "$6,126.00", "$6,759.00"}));
    // GrandTotal keeps the exact sum while TotPrice holds the rounded one, so rounding is applied
    // to the finished total and does not feed back into it.
    QCOMPARE(desk->mNumbers->GrandTotal(), Currency::fromText(QStringLiteral("6125.3")));
    QCOMPARE(desk->mNumbers->TotPrice(), Currency::fromInt(6126));
    QCOMPARE(desk->mNumbers->Extras(), Currency::fromText(QStringLiteral("412.5")));
}

// ---- editing -------------------------------------------------------------

void tst_TEGDESK_jobcost::divisorEditorWalksByEnter()
{
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("35yr Certainteed with OSB"));
    FlexGrid *g = desk->Grid;
    TextBox *editor = desk->txtColThree;
    clickCell(g, 1, 3);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->Text(), QStringLiteral("100"));
    // The editor opens with the cell's text selected, so the typed 90 replaces 100 and is not
    // added to it.
    QTest::keyClicks(editor, QStringLiteral("90"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("90"));
    QCOMPARE(g->Row(), 2);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->Text(), QStringLiteral("33"));
    // Six presses lead from row 2 to row 8 with nothing typed. The check at the end of the case
    // shows that passing through stored the divisors of rows 2 to 7 unchanged.
    for (int row = 2; row < 8; ++row)
        QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->Row(), 8);
    QCOMPARE(editor->Text(), QStringLiteral("10"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(8, 3), QStringLiteral("12"));
    // Row 8 is the last material, so Return steps sideways to the description and closes the
    // editor instead of going on to the total row.
    QCOMPARE(g->Row(), 8);
    QCOMPARE(g->Col(), 4);
    for (TextBox *e : {desk->txtOne, desk->txtColTwo, desk->txtColThree, desk->txtColFour})
        QVERIFY(!e->isVisible());
    QCOMPARE(column(g, 3, 2, 7), (QStringList{"33", "36", "400", "10", "32", "10"}));
}

void tst_TEGDESK_jobcost::priceEditorWalksByEnter()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->Grid;
    chooseTemplate(desk, QStringLiteral("35yr Certainteed with OSB"));
    // Each price step passes the measurements on again, so the total squares
    // come from a roof area typed as the user types it: 40 x 77.2 = 3,088.
    QVERIFY(desk->Txtimes1->isVisible());
    for (const auto &[box, text] : {std::pair{desk->Txtimes1, "40"}, std::pair{desk->Txtimes2, "77.2"}}) {
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    }
    QCOMPARE(g->TextMatrix(9, 2), QStringLiteral("30.88"));
    TextBox *editor = desk->txtColTwo;
    clickCell(g, 10, 2);
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("185"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return skips row 11, which is calculated, and lands on the next price the user may type. The
    // same happens from 12 to 14, and after 14 the editor closes on row 15.
    QCOMPARE(g->Row(), 12);
    // Exact to the cent, since init switched rounding off: 30.88 x 185 = 5,712.80.
    // priceRowsReachTheMeasurementObject covers the same figures rounded up.
    QCOMPARE(g->TextMatrix(11, 2), QStringLiteral("$5,712.80"));
    QTest::keyClicks(editor, QStringLiteral("412.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(12, 2), QStringLiteral("412.50"));
    QCOMPARE(g->TextMatrix(13, 2), QStringLiteral("$6,125.30"));
    QCOMPARE(g->Row(), 14);
    QTest::keyClicks(editor, QStringLiteral("205.50"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(15, 2), QStringLiteral("$6,758.34"));
    QCOMPARE(g->Row(), 15);
    QVERIFY(!editor->isVisible());
    QCOMPARE(desk->mNumbers->TotPrice(), Currency::fromText(QStringLiteral("6125.3")));
}

void tst_TEGDESK_jobcost::numberEditorsFilterKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    // A second point, or a minus straight after the first digit, is swallowed without a sound;
    // characters that can never be part of a number beep.
    QTest::newRow("second point dropped") << "1.5.2" << "1.52" << 0;
    QTest::newRow("minus after digit") << "5-" << "5" << 0;
    QTest::newRow("leading minus") << "-5" << "-5" << 0;
    QTest::newRow("minus after point") << "2.5-" << "2.5-" << 0;
    // Three characters are refused, the a, the blank and the b, and each one beeps.
    QTest::newRow("letters and blanks") << "a1 b" << "1" << 3;
}

void tst_TEGDESK_jobcost::numberEditorsFilterKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    TEGDESK *desk = open();
    // Created after the window is up, so sounds made while it loads are not counted.
    ScriptedBeep beep;
    clickCell(desk->Grid, 10, 2);
    QTest::keyClicks(desk->txtColTwo, typed);
    QCOMPARE(desk->txtColTwo->Text(), shown);
    QCOMPARE(beep.count(), beeps);
}

void tst_TEGDESK_jobcost::droppedCommaIsToldAtTheEditor_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Dropping the comma turns 12,5 into 125, ten times the amount meant, which is why a beep
    // alone would tell the user too little.
    QTest::newRow("price, decimal comma") << 10 << 2 << "12,5" << "125";
    QTest::newRow("price, both separators") << 10 << 2 << "1.234,50" << "1.23450";
    QTest::newRow("divisor") << 2 << 3 << "33,3" << "333";
    QTest::newRow("a letter says nothing of commas") << 10 << 2 << "12a" << "12";
}

// The comma is still dropped, with its beep; the editor says so where the
// user looks, as a box says of a letter it refuses.
void tst_TEGDESK_jobcost::droppedCommaIsToldAtTheEditor()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    TEGDESK *desk = open();
    ScriptedBeep beep;
    // The tip belongs to the whole application and hideText lets it linger for a moment. Waiting
    // until it is gone keeps a tip from an earlier row from passing for this one.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    clickCell(desk->Grid, row, col);
    // Which editor opens depends on the column, so it is taken from the keyboard focus: the price
    // editor for column 2 and the divisor editor for column 3.
    auto *editor = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTEST(editor->Text(), "shown");
    QCOMPARE(beep.count(), 1);
    // The tip must show the comma text exactly when a comma was typed. The row with a letter beeps
    // as well, and must not be told about commas.
    QCOMPARE(QToolTip::text() == CommaTip::text(), typed.contains(u','));
}

void tst_TEGDESK_jobcost::materialTypingMarksTheGridDirty()
{
    TEGDESK *desk = open();
    clickCell(desk->Grid, 2, 3);
    QTest::keyClicks(desk->txtColThree, QStringLiteral("5"));
    // A divisor is part of the template too.
    QVERIFY(desk->mJobCostGridDirty);
    // The divisor typed above has already raised the flag; lowering it lets the next check speak
    // for the material editor alone.
    desk->setJobFileDirtyFlags(false, false);
    clickCell(desk->Grid, 2, 1);
    QVERIFY(desk->txtOne->isVisible());
    QTest::keyClicks(desk->txtOne, QStringLiteral("Ridge cap"));
    QVERIFY(desk->mJobCostGridDirty);
    // The cell follows the typing one key behind until the edit is stored.
    QCOMPARE(desk->Grid->TextMatrix(2, 1), QStringLiteral("Ridge ca"));
    clickCell(desk->Grid, 3, 4);
    QCOMPARE(desk->Grid->TextMatrix(2, 1), QStringLiteral("Ridge cap"));
    // The 5 typed before the flags were cleared reached its cell when the next click left it,
    // without a Return.
    QCOMPARE(desk->Grid->TextMatrix(2, 3), QStringLiteral("5"));
    QVERIFY(desk->txtColFour->isVisible());
}

// Moving through the grid by keys with no editor open over the cell stores
// nothing: a hidden editor's empty or old text never reaches a cell.
void tst_TEGDESK_jobcost::keyboardMovesLeaveCellsAlone()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->Grid;
    const QStringList materials = column(g, 1, 1, 8);
    // The description editor opens on the cell's text selected, so typing
    // replaces what the cell held.
    const QString before = g->TextMatrix(2, 4);
    clickCell(g, 2, 4);
    QCOMPARE(desk->txtColFour->Text(), before);
    QTest::keyClicks(desk->txtColFour, QStringLiteral("per "));
    clickCell(g, 5, 2); // no editor here: the grid keeps the focus
    QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("per "));
    // Taken after the edit above, because row 2 has just been changed on purpose.
    const QStringList descriptions = column(g, 4, 1, 8);
    // The keys lead from row 5 column 2 to column 1, up to row 3, across to column 4 and down to
    // row 5. That crosses both columns compared below as well as the divisors between them.
    QTest::keyClick(g, Qt::Key_Left);
    QTest::keyClick(g, Qt::Key_Up);
    QTest::keyClick(g, Qt::Key_Up);
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(column(g, 1, 1, 8), materials);
    QCOMPARE(column(g, 4, 1, 8), descriptions);
}

void tst_TEGDESK_jobcost::editorsStoreLineBreaksAsBlanks()
{
    TEGDESK *desk = open();
    clickCell(desk->Grid, 1, 1);
    // Set directly because typing cannot put these characters in. Each one becomes one blank, so
    // the carriage return and line feed together leave two blanks between b and c.
    desk->txtOne->setText(QStringLiteral("a\tb\r\nc"));
    QTest::keyClick(desk->txtOne, Qt::Key_Return);
    QCOMPARE(desk->Grid->TextMatrix(1, 1), QStringLiteral("a b  c"));
}

void tst_TEGDESK_jobcost::pictureCellsShowTipsAndHand()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->Grid;
    // Adds up the widths and heights of the cells before the target and aims a little inside it.
    // The sum stays in twips until the end, so rounding to pixels does not pile up over the rows.
    // It counts on a grid that is not scrolled.
    auto moveTo = [g](int row, int col) {
        int x = 0, y = 0;
        for (int c = 0; c < col; ++c)
            x += g->ColWidth(c);
        for (int r = 0; r < row; ++r)
            y += g->RowHeight(r);
        QTest::mouseMove(g->viewport(), QPoint(twipsToPixels(x + 100), twipsToPixels(y + 60)));
    };
    moveTo(12, 3);
    QCOMPARE(g->ToolTipText(), QStringLiteral(" Click to open Calculator for extras "));
    // 99 is the pointer value for a custom picture, taken from MouseIcon; its hot spot has to sit
    // at the tip of the hand. 0 is the ordinary pointer.
    QCOMPARE(g->MousePointer(), 99);
    QCOMPARE(g->MouseIcon().hotSpot(), QPoint(12, 1));
    moveTo(11, 2);
    QCOMPARE(g->ToolTipText(), QStringLiteral(" Your bid price before extras "));
    QCOMPARE(g->MousePointer(), 0);
    moveTo(3, 4); // no text for a material description: the tip stays
    QCOMPARE(g->ToolTipText(), QStringLiteral(" Your bid price before extras "));
    // With tips off the picture cell changes neither the pointer nor the tip, so the text left
    // from the last move is still there.
    gToolTipsOn = false;
    moveTo(14, 3);
    QCOMPARE(g->MousePointer(), 0);
    QCOMPARE(g->ToolTipText(), QStringLiteral(" Your bid price before extras "));
}

// ---- templates -----------------------------------------------------------

void tst_TEGDESK_jobcost::choosingLoadsRowsAndOptions()
{
    TEGDESK *desk = open();
    // This template is loaded first because it ticks the starter option. The second one must then
    // untick it, which shows that options are replaced on loading and not merged.
    chooseTemplate(desk, QStringLiteral("Hot Mop with cap sheet"));
    QCOMPARE(desk->Grid->TextMatrix(1, 1), QStringLiteral("Asphalt"));
    QCOMPARE(desk->ckStarterOnRakes->Value(), 1);
    chooseTemplate(desk, QStringLiteral("35yr Certainteed with OSB"));
    QCOMPARE(column(desk->Grid, 1, 1, 2), (QStringList{"35yr Certainteed", "Ridge"}));
    QCOMPARE(column(desk->Grid, 3, 7, 8), (QStringList{"10", "10"}));
    QCOMPARE(desk->ckStarterOnRakes->Value(), 0);
    QCOMPARE(desk->txtRidgePerSq->Text(), QStringLiteral("0"));
    // Loading fills the same cells and boxes as editing does, but must not count as a change to be
    // saved.
    QVERIFY(!desk->mJobCostGridDirty);
}

// A check-box value that is no state is named; the rows after it load.
void tst_TEGDESK_jobcost::badOptionIsNamedAndTheRestLoads()
{
    // B is whole, so the only damage is A's option.
    const QByteArray file = "[A]\r\nRow1=a~%1~%b\r\nROnRake=3\r\nRow2=c~%2~%d\r\n[B]\r\nRow1=x~%9~%y\r\n"
                            "RPerSq=2\r\nStPerSq=2\r\nROnRake=0\r\nSOnRake=0\r\n";
    // Written before the window opens, because the list of roof types is filled while it loads. A
    // row keeps material, divisor and description in one value, parted by ~%.
    putFile(gMyPath + QStringLiteral("/JCGrid.ini"), file);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("A"));
    QCOMPARE(column(desk->Grid, 1, 1, 2), (QStringList{"a", "c"}));
    // 3 is no state a check box can take, so the box stays clear, and the row that follows in the
    // file is still read.
    QCOMPARE(desk->ckRidgeOnRakes->Value(), 0);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(QStringLiteral("ROnRake=3 of the roof type \"A\"")),
             qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(fileBytes(gMyPath + QStringLiteral("/JCGrid.ini")), file);
}

// A fresh file: the typed name becomes the first template, without a question.
void tst_TEGDESK_jobcost::firstTemplateSavedGolden()
{
    // With the file gone before the window loads, the list starts out empty.
    QFile::remove(gMyPath + QStringLiteral("/JCGrid.ini"));
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    QCOMPARE(desk->CboTemplates->ListCount(), 0);
    // The hidden worksheet writes the shipped templates while the window
    // loads; this case saves into a file that is not there.
    QFile::remove(gMyPath + QStringLiteral("/JCGrid.ini"));
    FlexGrid *g = desk->Grid;
    // The third name contains ~%, the very mark that parts a row's fields in the file, so the
    // expected file also pins down how such text is stored.
    const QStringList rows[] = {{"3-tab shingles", "100", "squares"}, {"Ridge", "33", "bundle"},
                                {"Starter~%strip", "36", "roll"}};
    // Columns 1, 3 and 4 take fields 0, 1 and 2 of the row: for row 2, column 3 that is 33. Rows 4
    // to 8 are emptied so that nothing the window filled in on loading gets into the saved file.
    for (int r = 1; r <= 8; ++r)
        for (int c : {1, 3, 4})
            g->setTextMatrix(r, c, r <= 3 ? rows[r - 1][c == 1 ? 0 : c == 3 ? 1 : 2] : QString());
    desk->txtRidgePerSq->setText(QStringLiteral("2.5 bundles"));
    desk->txtStarterPerSq->setText(QString());
    desk->ckRidgeOnRakes->setValue(1);
    desk->ckStarterOnRakes->setValue(0);
    desk->CboTemplates->setFocus();
    QTest::keyClicks(desk->CboTemplates, QStringLiteral("  Garage reroof "));
    QVERIFY(desk->mJobCostGridDirty);
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(gMyPath + QStringLiteral("/JCGrid.ini")),
             fileBytes(QStringLiteral(TEGWELL_FIXTURES "/jobcost/GarageReroof.ini")));
    QCOMPARE(desk->CboTemplates->ListCount(), 1);
    QCOMPARE(desk->CboTemplates->List(0), QStringLiteral("Garage reroof"));
    // The notice repeats the name as typed, outer blanks included, while the list entry above has
    // them trimmed. One of the two blanks before Saved is typed and the other belongs to the
    // notice.
    QCOMPARE(desk->lblMsg->Caption(), QStringLiteral("  Garage reroof  Saved "));
    QVERIFY(!desk->mJobCostGridDirty);
    QVERIFY(boxes.asked().isEmpty());
}

// The roof types' list drops down on a click of the box's arrow and takes the
// entry picked there; the saved notice then shows, its heading in bold.
void tst_TEGDESK_jobcost::roofTypePickedFromTheListAndSavedShowsTheNotice()
{
    TEGDESK *desk = open();
    ComboBox *box = desk->CboTemplates;
    const QString name = QStringLiteral("35yr Certainteed with OSB");
    // Five pixels in from the right edge hits the arrow; a click further left would land in the
    // text part and only place the cursor.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), box->ListCount());
    // The count bounds the search, so a name that is not listed ends the loop and fails at the
    // text check instead of running on.
    for (int i = 0; i < box->ListCount() && list->currentIndex().data().toString() != name; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(box->Text(), name);
    QCOMPARE(desk->Grid->TextMatrix(1, 3), QStringLiteral("100"));

    QVERIFY(desk->picBtmMsg->isHidden());
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(desk->lblMsg->Caption(), name + QStringLiteral(" Saved "));
    QCOMPARE(desk->Label6->Caption(), QStringLiteral("Information"));
    QVERIFY(desk->Label6->font().bold());
    // QFontInfo reports the font in use and not the one asked for, so this fails where bold was
    // requested but the system supplied a plain face.
    QVERIFY(QFontInfo(desk->Label6->font()).bold());
    QVERIFY(!desk->lblMsg->font().bold());
}

// Saving under the current name rewrites its keys in place.
void tst_TEGDESK_jobcost::saveIntoCurrentTemplate()
{
    const QString path = gMyPath + QStringLiteral("/JCGrid.ini");
    const QByteArray before = fileBytes(path);
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("35yr Certainteed with OSB"));
    desk->Grid->setTextMatrix(1, 3, QStringLiteral("90"));
    desk->txtRidgePerSq->setText(QStringLiteral("3"));
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    // The expected file is the old one with two small edits, so a save that reorders keys, changes
    // line ends or touches another section fails the comparison.
    QByteArray expected = before;
    const QByteArray section = "[35yr Certainteed with OSB]\r\n";
    const qsizetype at = expected.indexOf(section);
    // 28 is the length of the old text up to the second ~%. The search starts at the section's
    // heading, so the same key in an earlier section is not the one replaced.
    expected.replace(expected.indexOf("Row1=35yr Certainteed~%100~%", at), 28, "Row1=35yr Certainteed~%90~%");
    expected.replace(expected.indexOf("RPerSq=0", at), 8, "RPerSq=3");
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(desk->lblMsg->Caption(), QStringLiteral("35yr Certainteed with OSB Saved "));
}

void tst_TEGDESK_jobcost::renameNewOrCancel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<bool>("dirty");
    const QStringList all{"Tile roof", "Metal standing seam", "Heavy shake", "35 yr Gaf  with OSB",
                          "35yr Certainteed with OSB", "35 yr Elk shingles  with OSB", "Hot Mop with cap sheet"};
    // A rename keeps the entry's place in the list, the third, but in the file the section moves
    // to the end. List and file are therefore expected in different orders.
    QStringList renamed = all;
    renamed[2] = QStringLiteral("Cedar shake");
    QStringList moved = all;
    moved.removeAt(2);
    moved << QStringLiteral("Cedar shake");
    QTest::newRow("rename") << "cmdRename" << renamed << moved << false;
    QTest::newRow("new") << "cmdNew" << (all + QStringList{"Cedar shake"}) << (all + QStringList{"Cedar shake"})
                         << false;
    // Cancel leaves list and file alone, and the changes still count as unsaved.
    QTest::newRow("cancel") << "cmdCancel" << all << all << true;
}

void tst_TEGDESK_jobcost::renameNewOrCancel()
{
    QFETCH(QString, button);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, sections);
    QFETCH(bool, dirty);
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("Heavy shake"));
    desk->CboTemplates->setFocus();
    // Replaces the text without picking another entry, so the window still knows Heavy shake as
    // the name being changed from.
    desk->CboTemplates->lineEdit()->selectAll();
    QTest::keyClicks(desk->CboTemplates, QStringLiteral("Cedar shake"));
    QString shownText;
    // Has to be set up before the click on Save: that click does not return while the dialog is
    // open. The caption is copied out because the dialog is gone by the time it is checked.
    whenModalOpens<frmMessTemplate>([&](frmMessTemplate *w) {
        shownText = w->Label1->Caption();
        QTest::mouseClick(w->findChild<QWidget *>(button), Qt::LeftButton);
    });
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QVERIFY(shownText.contains(QStringLiteral("Rename from Heavy shake to Cedar shake")));
    QStringList names;
    for (int i = 0; i < desk->CboTemplates->ListCount(); ++i)
        names << desk->CboTemplates->List(i);
    QCOMPARE(names, listed);
    QCOMPARE(desk->mJobCostGridDirty, dirty);
    // The sections are read from the file itself, apart from the window, so an update that reached
    // only the list would be noticed.
    cInifile ini;
    ini.setPath(gMyPath + QStringLiteral("/JCGrid.ini"));
    QStringList inFile;
    int count = 0;
    ini.EnumerateAllSections(inFile, count);
    QCOMPARE(inFile, sections);
    if (button != QLatin1String("cmdCancel"))
        QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("Cedar shake"));
}

void tst_TEGDESK_jobcost::existingNameAsksToReplace_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("count");
    // Seven types are shipped. Renaming Heavy shake over Tile roof leaves six, refusing leaves
    // seven, and saving as new over Tile roof keeps Heavy shake and so also leaves seven.
    QTest::newRow("rename, replace") << "cmdRename" << int(MsgBoxResult::Yes) << 6;
    QTest::newRow("rename, keep") << "cmdRename" << int(MsgBoxResult::No) << 7;
    QTest::newRow("new, replace") << "cmdNew" << int(MsgBoxResult::Yes) << 7;
}

void tst_TEGDESK_jobcost::existingNameAsksToReplace()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    QFETCH(int, count);
    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("Heavy shake"));
    desk->Grid->setTextMatrix(1, 1, QStringLiteral("Replaced"));
    // Differs from the stored Tile roof in case alone, so it has to be taken for the same name.
    // The question repeats it as typed.
    desk->CboTemplates->setText(QStringLiteral("tile ROOF"));
    whenModalOpens<frmMessTemplate>(
        [&](frmMessTemplate *w) { QTest::mouseClick(w->findChild<QWidget *>(button), Qt::LeftButton); });
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("A roof type named tile ROOF already exists.\r\nDo you want to replace it?"));
    // The second button is the default, so pressing Enter without reading answers No and replaces
    // nothing.
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbQuestion | MsgBoxStyle::vbDefaultButton2);
    QCOMPARE(desk->CboTemplates->ListCount(), count);
    const bool replaced = answer == int(MsgBoxResult::Yes);
    cInifile ini;
    ini.setPath(gMyPath + QStringLiteral("/JCGrid.ini"));
    ini.setSection(QStringLiteral("Tile roof"));
    ini.setKey(QStringLiteral("Row1"));
    QCOMPARE(ini.value().startsWith(QStringLiteral("Replaced~%")), replaced);
    // After replacing, the box shows the spelling already on the list and not the one typed.
    if (replaced)
        QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("Tile roof"));
}

void tst_TEGDESK_jobcost::deletingTemplates()
{
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::Yes});
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("Hot Mop with cap sheet"));
    desk->Grid->setTextMatrix(1, 1, QStringLiteral("unsaved"));
    // Saving with an empty name is how a template is deleted; there is no separate button for it
    // in this case.
    desk->CboTemplates->setText(QString());
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton); // No: the name comes back, the rows stay
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Do you want to really delete Hot Mop with cap sheet ?"));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Confirm Template Removal"));
    QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("Hot Mop with cap sheet"));
    QCOMPARE(desk->Grid->TextMatrix(1, 1), QStringLiteral("unsaved"));
    desk->CboTemplates->setText(QString());
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton); // Yes: the new last entry loads
    // Hot Mop was the last of seven, so the entry that is now last takes its place and its rows
    // overwrite the unsaved text.
    QCOMPARE(desk->CboTemplates->ListCount(), 6);
    QCOMPARE(desk->CboTemplates->Text(), QStringLiteral("35 yr Elk shingles  with OSB"));
    QCOMPARE(desk->Grid->TextMatrix(1, 1), QStringLiteral("35 Yr Elk"));
    QVERIFY(!fileBytes(gMyPath + QStringLiteral("/JCGrid.ini")).contains("Hot Mop"));

    // A file with a single template brings about the refusal below; the list is filled again by
    // hand because the window is already open.
    putFile(gMyPath + QStringLiteral("/JCGrid.ini"), "[Only]\r\nRow1=a~%1~%b\r\n");
    desk->FillTemplateCombo();
    desk->CboTemplates->setListIndex(0);
    desk->CboTemplates->setText(QString());
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().last().prompt,
             QStringLiteral("You cannot delete the last Template\r\nYou must keep one Template on the list  "));
    QCOMPARE(desk->CboTemplates->ListCount(), 1);
    QCOMPARE(fileBytes(gMyPath + QStringLiteral("/JCGrid.ini")), QByteArray("[Only]\r\nRow1=a~%1~%b\r\n"));
}

void tst_TEGDESK_jobcost::refusedSavesChangeNothing()
{
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("Tile roof"));
    const QString path = gMyPath + QStringLiteral("/JCGrid.ini");
    const QByteArray before = fileBytes(path);
    // Raised by hand so that the failed save further down can be seen to leave it raised.
    desk->mJobCostGridDirty = true;
    // Square brackets mark section headings in an ini file, so a name containing them could not be
    // read back as one.
    desk->CboTemplates->setText(QStringLiteral("Tile [roof]"));
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().last().prompt, QStringLiteral("A roof type name cannot contain [ or ]"));
    QCOMPARE(fileBytes(path), before);

    // The file cannot be written: named as what it is, and the list and flag stay.
    QFile::remove(path);
    // A folder under the file's name makes writing fail on any system, whatever rights the test
    // runs with. The next init renews the directory around it.
    QVERIFY(QDir().mkdir(path));
    desk->CboTemplates->setText(QStringLiteral("Tile roof"));
    QTest::mouseClick(desk->cmdSaveGrid, Qt::LeftButton);
    QVERIFY2(boxes.asked().last().prompt.startsWith(path + QStringLiteral("\r\nThis is not a regular file, but a folder.")),
             qPrintable(boxes.asked().last().prompt));
    QVERIFY(desk->mJobCostGridDirty);
    QCOMPARE(desk->CboTemplates->ListCount(), 7);
    QCOMPARE(desk->lblMsg->Caption(), QString());
}

// ---- pricing -------------------------------------------------------------

void tst_TEGDESK_jobcost::pricingSwitchArrangesTheWindow()
{
    // Rates are fractions, and the recap shows them as percentages: 0.1 becomes 10.00% in row 5.
    gProfitRate = Currency::fromText(QStringLiteral("0.1"));
    gOverheadRate = Currency::fromText(QStringLiteral("0.15"));
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    desk->OptDetailCost->setValue(true);
    QVERIFY(gDetailPricingMode);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(desk->PicGridMainRecap->isVisible());
    QCOMPARE(desk->gridMainRecap->TextMatrix(5, 3), QStringLiteral("10.00%"));
    QCOMPARE(desk->gridMainRecap->TextMatrix(6, 3), QStringLiteral("15.00%"));
    QCOMPARE(desk->gridMainRecap->TextMatrix(7, 1), QStringLiteral("Total Price"));
    QCOMPARE(desk->xxmnuDetaiCosting->text(), QStringLiteral("Open Detail Pricing"));
    QCOMPARE(desk->lblQuickBid->Caption(), QStringLiteral("Quick Bid"));
    QVERIFY(!desk->cmdQuickBidExtras->isEnabled());
    // The grid gives up height to the recap that appears in detail pricing, and gets 4148 twips
    // back on the return to prices per square.
    QCOMPARE(Height(desk->Grid), inPixels(2345));

    desk->OptPerSqPricing->setValue(true);
    QVERIFY(!gDetailPricingMode);
    QVERIFY(!desk->PicGridMainRecap->isVisible());
    QCOMPARE(desk->xxmnuDetaiCosting->text(), QStringLiteral("Create a material list"));
    QCOMPARE(desk->cmdPricingMethod->ToolTipText(), QStringLiteral("Create a material list"));
    QCOMPARE(desk->lblQuickBid->Caption(), QStringLiteral("Quick Bid or Extras"));
    QVERIFY(desk->cmdQuickBidExtras->isEnabled());
    QCOMPARE(Height(desk->Grid), inPixels(4148));
}

void tst_TEGDESK_jobcost::savedBidAsksBeforeSwitching()
{
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    TEGDESK *desk = open();
    desk->OptDetailCost->setValue(true);
    // Set after the first switch, so the one question counted below belongs to the switch back.
    gSavedBidLoaded = true;
    desk->OptPerSqPricing->setValue(true);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Change price methods ?"));
    // Answering No has to undo the click as well: the mode, the chosen option, the recap and the
    // menu text all stay with detail pricing.
    QVERIFY(gDetailPricingMode);
    QVERIFY(desk->OptDetailCost->Value());
    QVERIFY(desk->PicGridMainRecap->isVisible());
    QCOMPARE(desk->xxmnuDetaiCosting->text(), QStringLiteral("Open Detail Pricing"));
    // init does not reset this flag, so it is lowered here; left up, it would bring the question
    // into later cases that switch the price method.
    gSavedBidLoaded = false;
}

// ---- recap ---------------------------------------------------------------

void tst_TEGDESK_jobcost::recapShowsPitchAndWaste_data()
{
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QStringList>("roofRow"); // columns 1 to 10
    QTest::newRow("divisor 100") << "100"
        << QStringList{"2000.00", "0.05", "100.00", "2100.00", "", "", "", "", "", "2100.00"};
    // Pitch adds 2000 x 0.05 = 100, giving 2100. Shingles at 90 square feet instead of 100 need
    // 2100 x 100 / 90 = 2333.33, which leaves 233.33 as waste. With divisor 100 the waste cells
    // stay empty.
    QTest::newRow("divisor 90") << "90"
        << QStringList{"2000.00", "0.05", "100.00", "2100.00", "", "", "", "233.33", "233.33", "2333.33"};
}

void tst_TEGDESK_jobcost::recapShowsPitchAndWaste()
{
    QFETCH(QString, divisor);
    QFETCH(QStringList, roofRow);
    TEGDESK *desk = open();
    desk->Grid->setTextMatrix(1, 3, divisor);
    // Ticking the pitch sums the (empty) lists again: the area comes after.
    choosePitch(desk, QStringLiteral("4/12 Pitch"));
    QCOMPARE(desk->mpitchamount, Currency::fromText(QStringLiteral("1.05")));
    desk->mNumbers->setSquares(Currency::fromInt(2000));
    gHipLength = Currency();
    gHipLengthPitched = Currency();
    // Old text is planted in the hip row, so that the empty cell found later shows it was cleared
    // and not merely left blank.
    desk->GridRecap->setTextMatrix(2, 1, QStringLiteral("old"));
    desk->UpDateFloatGrid();
    FlexGrid *g = desk->GridRecap;
    QStringList row;
    for (int c = 1; c <= 10; ++c)
        row << g->TextMatrix(1, c);
    QCOMPARE(row, roofRow);
    QCOMPARE(g->TextMatrix(2, 1), QString()); // no hip: emptied in pitch mode
    QCOMPARE((QStringList{g->TextMatrix(3, 2), g->TextMatrix(3, 3), g->TextMatrix(5, 2), g->TextMatrix(5, 3)}),
             (QStringList{"na", "na", "na", "na"}));
    // The clipboard text keeps one recap row per line with tabs between the cells, so its first
    // line has to begin with the same ten values.
    QCOMPARE(gRecapClipText.split(u'\r').first().split(u'\t').mid(0, 10), roofRow);
}

void tst_TEGDESK_jobcost::numberColumnsGrow()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->g2;
    QCOMPARE(g->Rows(), 2);
    // The second text is the new entry and the third the column's new total. The first entry adds
    // two rows, one for itself and a bold one for the total.
    desk->UpdateColumnGrid(2, QStringLiteral("12"), QStringLiteral("12"));
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("12"));
    QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("12"));
    QVERIFY(g->boldAt(3, 2));
    // The new entry takes over the row where the total stood, and the total moves down one row.
    desk->UpdateColumnGrid(2, QStringLiteral("8"), QStringLiteral("20"));
    QCOMPARE(g->Rows(), 5);
    QCOMPARE(column(g, 2, 2, 4), (QStringList{"12", "8", "20"}));
    // Columns share the last row for their totals. A column with one entry therefore shows 40, a
    // gap, and its total level with the total of the longer column.
    desk->UpdateColumnGrid(5, QStringLiteral("40"), QStringLiteral("40"));
    QCOMPARE(column(g, 5, 2, 4), (QStringList{"40", "", "40"}));
    desk->UpdateColumnGrid(2, QStringLiteral("5"), QStringLiteral("25"));
    desk->UpdateColumnGrid(2, QStringLiteral("7"), QStringLiteral("32"));
    QCOMPARE(g->Rows(), 7);
    // The caller empties the removed entry and the total first.
    g->setTextMatrix(3, 2, QString());
    g->setTextMatrix(6, 2, QString());
    // The column held 12, 8, 5, 7 and the total 32. With the 8 and the total emptied, the entries
    // below close the gap.
    desk->RemoveItem(2, 3, false);
    QCOMPARE(column(g, 2, 2, 6), (QStringList{"12", "5", "7", "", ""}));
    // Row 4 still holds 7 at this point, unlike the call above, where the caller had emptied the
    // cell first. The grid keeps its seven rows either way.
    desk->RemoveItem(2, 4, true);
    QCOMPARE(column(g, 2, 2, 6), (QStringList{"12", "5", "", "", ""}));
    QCOMPARE(g->Rows(), 7);
}

void tst_TEGDESK_jobcost::checkRowsSizesToTheLongestRun()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->g2;
    desk->UpdateColumnGrid(1, QStringLiteral("a"), QStringLiteral("T1"));
    desk->CheckRows();
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("T1"));
    for (int r = 0; r < 5; ++r)
        desk->mMeasurements.setText(r, 2, QStringLiteral("10"));
    // A zero ends the run, so the 10 after it does not count towards the length.
    desk->mMeasurements.setText(5, 2, QStringLiteral("0"));
    desk->mMeasurements.setText(6, 2, QStringLiteral("10"));
    desk->CheckRows();
    // Two rows at the top, five entries and the total make eight; counting past the zero would
    // have made ten.
    QCOMPARE(g->Rows(), 8);
    QCOMPARE(g->TextMatrix(7, 1), QStringLiteral("T1")); // the total moved with the last row
    QCOMPARE(g->TextMatrix(3, 1), QString());
    // Seven is the row count less one: 7 x 255.16666 is cut to 1786, and with 510 for the frame
    // the height is 2296 twips before it is fitted to whole pixels.
    QCOMPARE(Height(desk->PicNumberColumns), inPixels(int(7 * 255.16666f) + 510));
}

// ---- quick bid -----------------------------------------------------------

void tst_TEGDESK_jobcost::quickBidStartsWithTheSavedList()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->GridQuick;
    // One heading, fifteen entries in rows 1 to 15, and the total in row 16.
    QCOMPARE(g->Rows(), 17);
    QCOMPARE(column(g, 1, 1, 8), (QStringList{"dormer vent", "chimney flashing", "Replace all with yours",
                                              "????????", "OSB Sheet 5/16", "#30lb felt 2-sq roll",
                                              "Bundle medium shake", ""}));
    QCOMPARE(column(g, 2, 2, 3), (QStringList{"85", "33333333"}));
    QCOMPARE(g->TextMatrix(16, 3), QStringLiteral("Total"));
    QCOMPARE(g->TextMatrix(16, 4), QString());
    QVERIFY(!desk->mQuickGridDirty);
}

void tst_TEGDESK_jobcost::quickBidWalkSaveAndCopy()
{
    const QString path = gMyPath + QStringLiteral("/QuickGrid.dat");
    const QByteArray shipped = fileBytes(path);
    TEGDESK *desk = open();
    // The quick bid panel has to be showing, or the clicks would not reach its grid.
    desk->PicQuickBid->setVisible(true);
    FlexGrid *g = desk->GridQuick;
    TextBox *editor = desk->txtQuickBid;
    clickCell(g, 1, 3);
    QTest::keyClicks(editor, QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Units are the last field to type, so Return moves on to the name in the next row. From a
    // name it goes to the price, and from there to the units, as the Pipe boot entry uses below.
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 1);
    clickCell(g, 6, 3);
    QTest::keyClicks(editor, QStringLiteral("2.5"));
    clickCell(g, 8, 1);
    QTest::keyClicks(editor, QStringLiteral("Pipe boot"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("12.35"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("3.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(column(g, 4, 1, 8), (QStringList{"78.00", "", "", "", "", "41.98", "", "43.23"}));
    // The total adds the exact line amounts and rounds once: 78.00 + 41.975 + 43.225 = 163.20.
    // Adding the lines as shown, 41.98 and 43.23, would give 163.21.
    QCOMPARE(g->TextMatrix(16, 4), QStringLiteral("$163.20"));
    QVERIFY(desk->mQuickGridDirty);
    QVERIFY(desk->cmdSaveQuickGrid->isEnabled());

    QTest::mouseClick(desk->cmdQuickBidExtras, Qt::LeftButton);
    QCOMPARE(desk->Grid->TextMatrix(12, 2), QStringLiteral("163.20"));

    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
    QByteArray expected = shipped;
    // The new name and price go in right after the row that ends in 31.00. Units and line totals
    // are not stored, so the other rows must keep their bytes although two of them were given
    // units.
    expected.replace(expected.indexOf("31.00\r") + 6, 1, "Pipe boot\t12.35");
    QCOMPARE(fileBytes(path).size(), 192);
    QCOMPARE(fileBytes(path), expected);
    QVERIFY(!desk->mQuickGridDirty);
    QCOMPARE(desk->lblMsg->Caption(), QStringLiteral("Quick Grid updated "));
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("85.00"));

    QFile::remove(path);
    putFile(path, shipped);
    QTest::mouseClick(desk->cmdRefreshQuickGrid, Qt::LeftButton);
    QVERIFY(!desk->cmdSaveQuickGrid->isEnabled());
    QCOMPARE(g->TextMatrix(8, 1), QString());
    // Called directly, since a disabled button takes no click; with nothing changed it must leave
    // the file alone.
    desk->cmdSaveQuickGrid_Click();
    QCOMPARE(fileBytes(path), shipped);
}

// A clicked cell's value is replaced by what is typed, in each of the
// window's grids.
void tst_TEGDESK_jobcost::typingReplacesTheCell_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("job cost material") << "Grid" << 2 << 1;
    QTest::newRow("job cost divisor") << "Grid" << 3 << 3;
    QTest::newRow("job cost price per square") << "Grid" << 10 << 2;
    QTest::newRow("quick bid units") << "GridQuick" << 1 << 3;
    QTest::newRow("quick bid price") << "GridQuick" << 2 << 2;
}
void tst_TEGDESK_jobcost::typingReplacesTheCell()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    TEGDESK *desk = open();
    desk->PicQuickBid->setVisible(true);
    // The grid is looked up by its object name from the data row, so one test body serves both
    // grids.
    auto *g = desk->findChild<FlexGrid *>(grid);
    typeOverCell(g, row, col, clickCell);
}

// An optional price per square past what a Long holds still prices the job;
// a price whose total money cannot hold is refused with one message.
void tst_TEGDESK_jobcost::largePricesAreHeldOrRefused()
{
    TEGDESK *desk = open();
    gRoundUpBidPrice = true;
    FlexGrid *g = desk->Grid;
    ScriptedMessageBoxes boxes;
    desk->OptField->setValue(true);
    for (const auto &[box, text] : {std::pair{desk->Txtimes1, "50"}, std::pair{desk->Txtimes2, "60"}}) {
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // 50 x 60 feet are 3000 square feet, which makes at least 30 squares.
    const double squares = Val(g->TextMatrix(9, 2));
    QVERIFY(squares >= 30);
    clickCell(g, 14, 2);
    QTest::keyClicks(desk->txtColTwo, QStringLiteral("5125000000"));
    QTest::keyClick(desk->txtColTwo, Qt::Key_Return);
    // Val stops at the first character that does not belong to a number, so the dollar sign and
    // commas have to go first. The text is taken by value because remove changes it.
    const auto amount = [](QString text) { return Val(text.remove('$').remove(',')); };
    // At 30 squares this comes to 153,750,000,000, far above the 2,147,483,647 a Long can hold but
    // well inside Currency. The ceiling matches the rounding switched on above.
    QCOMPARE(amount(g->TextMatrix(15, 2)), std::ceil(squares * 5125000000.0 + Val(g->TextMatrix(12, 2))));
    QCOMPARE(boxes.asked().size(), 0);
    clickCell(g, 10, 2);
    const QString price = g->TextMatrix(10, 2);
    const QString bid = g->TextMatrix(11, 2);
    // Twenty nines lie beyond the largest Currency amount of about 922 trillion. Typing them stays
    // quiet, and the refusal comes with Return.
    QTest::keyClicks(desk->txtColTwo, QString(20, QLatin1Char('9')));
    QCOMPARE(boxes.asked().size(), 0);
    QTest::keyClick(desk->txtColTwo, Qt::Key_Return);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, NumberLimit::totalMessage());
    // Leaving the cell after the refusal must not raise the message a second time, and the old
    // price and bid have to be back.
    clickCell(g, 12, 2);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(g->TextMatrix(10, 2), price);
    QCOMPARE(g->TextMatrix(11, 2), bid);
}

// Keys that move through the grid with the editor closed store nothing.
void tst_TEGDESK_jobcost::quickBidKeyboardMovesKeepCells()
{
    TEGDESK *desk = open();
    desk->PicQuickBid->setVisible(true);
    FlexGrid *g = desk->GridQuick;
    const QStringList prices = column(g, 2, 1, 7);
    const QStringList names = column(g, 1, 1, 7);
    // Starts in the line-total column. The keys then lead left through the prices to the names and
    // up to row 1, crossing both columns compared below.
    clickCell(g, 3, 4);
    g->setFocus();
    for (auto key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right})
        QTest::keyClick(g, key);
    QCOMPARE(column(g, 2, 1, 7), prices);
    QCOMPARE(column(g, 1, 1, 7), names);
}

void tst_TEGDESK_jobcost::quickBidFailedSaveKeepsChanges()
{
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    const QString path = gMyPath + QStringLiteral("/QuickGrid.dat");
    QFile::remove(path);
    // A folder in the file's place makes the save fail. The changes must then still count as
    // unsaved, and no saved notice may show.
    QVERIFY(QDir().mkdir(path));
    desk->mQuickGridDirty = true;
    desk->cmdSaveQuickGrid_Click();
    QVERIFY(desk->mQuickGridDirty);
    QVERIFY(boxes.asked().last().prompt.contains(QStringLiteral("cmdSaveQuickGrid_Click")));
    QCOMPARE(desk->lblMsg->Caption(), QString());
}

// After a job is opened: a zero measurement leaves its row empty, and a
// total below a cent shows nothing.
void tst_TEGDESK_jobcost::unitsAfterOpeningAJob()
{
    TEGDESK *desk = open();
    chooseTemplate(desk, QStringLiteral("35yr Certainteed with OSB"));
    FlexGrid *g = desk->Grid;
    // Planted to tell the two refreshes apart: with no valley measured, RefreshJobCostGrid leaves
    // a value standing, while RefreshJobCostGrid2 empties the cell.
    g->setTextMatrix(5, 2, QStringLiteral("7.00"));
    g->setTextMatrix(9, 2, QStringLiteral("0.004"));
    desk->mNumbers->setValley(Currency());
    desk->RefreshJobCostGrid();
    QCOMPARE(g->TextMatrix(5, 2), QStringLiteral("7.00")); // kept by the working refresh
    desk->RefreshJobCostGrid2();
    QCOMPARE(g->TextMatrix(5, 2), QString());
    QCOMPARE(g->TextMatrix(9, 2), QString());
    QCOMPARE(desk->LabelHip->Caption(), QStringLiteral("0.00"));
    QCOMPARE(desk->OptHip->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

void tst_TEGDESK_jobcost::materialRowExplained()
{
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    // The click opens the material editor over the cell, so the double click that follows has to
    // go to the editor and not to the grid.
    clickCell(desk->Grid, 5, 1);
    QTest::mouseDClick(desk->txtOne, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Valley Measurments"));
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("This row is the total of your valley measurments"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbInformation);
}

// The detail costing's own question, answered Cancel, keeps it open: the
// switch to per-square pricing does not happen.
void tst_TEGDESK_jobcost::detailWindowThatStaysKeepsDetailPricing()
{
    TEGDESK *desk = open();
    desk->OptDetailCost->setValue(true);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    auto *detail = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(detail && showActive(detail));
    // An edit in the job cost totals gives the detail window something unsaved, without which it
    // would have no reason to ask.
    clickCell(detail->gridJobCostTotal, 8, 2);
    QTest::keyClicks(detail->txtJobCost, "5");
    QTest::keyClick(detail->txtJobCost, Qt::Key_Return);
    QTest::mouseClick(detail->cmdToolBar[0], Qt::LeftButton); // Back
    {
        // The scripted answer covers just the switch, so a box raised by the earlier steps would
        // not be mistaken for the question expected here.
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        QTest::mouseClick(desk->OptPerSqPricing, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(boxes.asked()[0].prompt.startsWith("Changes have been made to Job Cost Totals in the costing of "));
    }
    QVERIFY(gDetailPricingMode);
    QVERIFY(desk->OptDetailCost->Value());
    QVERIFY(desk->PicGridMainRecap->isVisible());
    // The same object as before: the window stayed open and was not closed and built anew.
    QCOMPARE(Forms::find(QStringLiteral("frmDetailCost")), detail);
    // cleanup unloads this window, and with changes pending it would ask its question again with
    // no answer scripted.
    detail->mGridsAreDirty = false;
}

void tst_TEGDESK_jobcost::quickBidClearAndEmptyCopy()
{
    TEGDESK *desk = open();
    desk->Grid->setTextMatrix(12, 2, QStringLiteral("50.00"));
    QTest::mouseClick(desk->cmdClearQuickGrid, Qt::LeftButton);
    FlexGrid *g = desk->GridQuick;
    QCOMPARE(g->TextMatrix(1, 1), QString());
    QCOMPARE(g->TextMatrix(16, 3), QStringLiteral("Total"));
    // Clearing counts as a change, yet the save button stays disabled, so an emptied list is not
    // written by a stray click.
    QVERIFY(!desk->cmdSaveQuickGrid->isEnabled());
    QVERIFY(desk->mQuickGridDirty);
    QTest::mouseClick(desk->cmdQuickBidExtras, Qt::LeftButton); // empty total: nothing
    QCOMPARE(desk->Grid->TextMatrix(12, 2), QStringLiteral("50.00"));
}

// The longest description the cell holds, pasted by Ctrl+V: every key of it
// still passes the editor's rules, and it takes no longer than a blink
// (typed key by key it once took a minute).
void tst_TEGDESK_jobcost::quickBidTakesTheLongestPasteAtOnce()
{
    TEGDESK *desk = open();
    desk->PicQuickBid->setVisible(true);
    FlexGrid *g = desk->GridQuick;
    TextBox *editor = desk->txtQuickBid;
    QString text;
    // The loop may run past the limit, so the text is cut afterwards to exactly 32767 characters,
    // the most the cell takes.
    while (text.size() < 32767)
        text += QStringLiteral("Tear off one layer, haul away. ");
    text.truncate(32767);
    clickCell(g, 2, 1);
    QGuiApplication::clipboard()->setText(text);
    ProcessorTimer took;
    took.start();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    // Read before the comparisons, so that their cost is not counted as part of the paste.
    const qint64 ms = took.elapsed();
    // The lengths are compared first, because a cut paste then shows as two numbers instead of two
    // very long texts.
    QCOMPARE(g->TextMatrix(2, 1).size(), text.size());
    QCOMPARE(g->TextMatrix(2, 1), text);
    QVERIFY(desk->mQuickGridDirty);
    // Linear: a tenth of a second here; key by key it was a minute.
    PROCESSOR_GUARD("the paste of 32,767 characters", ms, sanitizedRoom(8000));
    // A character the list's file cannot hold still refuses the paste whole.
    clickCell(g, 3, 1);
    // 20001 characters are well within the length limit, so a refusal can only come from the last
    // one. The editor must keep the cell's text and not take the part before it.
    QGuiApplication::clipboard()->setText(text.left(20000) + QStringLiteral("\u0141"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->Text(), g->TextMatrix(3, 1));
}

// A divisor so small that the recap's squares leave the Currency range.
void tst_TEGDESK_jobcost::tinyDivisorReportsTheStep()
{
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = open();
    // With a divisor of 0.0001 the recap needs 1,000,000,000 x 100 / 0.0001 =
    // 1,000,000,000,000,000, above the Currency limit of about 922,337,203,685,477.
    gRoofArea = Currency::fromInt(1000000000);
    clickCell(desk->Grid, 1, 3);
    desk->Grid->setTextMatrix(1, 3, QStringLiteral("0.0001")); // stored by an earlier edit
    // Changing the editor's text runs its change handler, which leads to the recap and the
    // overflow.
    desk->txtColThree->setText(QStringLiteral("0.0001"));
    QVERIFY(!boxes.asked().isEmpty());
    // The message opens with the handler's name and the number of the step that failed, so a
    // report from a user points to the place in the code.
    QVERIFY(boxes.asked().last().prompt.startsWith(QStringLiteral("txtColThree_Change 6 ")));
}

// The class is defined in this source file, so the code moc generates for it is included after
// this line, once the class is complete. Without it the meta-object is undefined and the program
// does not link.
TEGWELL_TEST_MAIN(tst_TEGDESK_jobcost)
#include "tst_TEGDESK_jobcost.moc"
