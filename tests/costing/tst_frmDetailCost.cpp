/*
 * Drives the detail costing window through mouse clicks, key presses and direct calls, then
 * compares its four grids, its files and its message boxes with worked-out figures. A case writes
 * the settings and standing lists into a temporary application folder, lets the window load, acts
 * on it and reads the cells back. That order matters because the window takes its rates and lists
 * from those files as it loads. The window and the estimate desk also share global rates, switches
 * and the saved costing block, so these are reset before each case and the window is unloaded
 * after it. Lines typed in a list flow into that list's total, then the job totals and the desk's
 * recap.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "costing/GridDataSegment.h"
#include "costing/basGridToGrid.h"
#include "costing/frmDetailCost.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/BalloonTip.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/SpecialFiles.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/Sanitized.h"
#include "support/GlyphInk.h"
#include "support/TempFiles.h"
#include "ui/NumberLimit.h"
#include "support/TextRoom.h"
#include "support/UnloadDetailCost.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/GridText.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

namespace {

// Goes through the grid's own mouse handling, so the click closes an open editor and opens the
// next as it would for a user. Setting Row and Col directly would skip both.
void clickListCell(FlexGrid *g, int row, int col)
{
    scrollAndClickCell(g, row, col, false);
}

// Reads the cells of one column from row from to row to, both ends included, so rows 1 to 3 give
// three strings. A range with to below from gives an empty list.
QStringList column(FlexGrid *g, int col, int from, int to)
{
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << g->TextMatrix(r, col);
    return out;
}

const QByteArray kExampleSettings = "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0725\r\n"
                                    "AddPayRollTax=True\r\nPayRollTaxAmount=0.45\r\nProfit=0.10\r\n"
                                    "OverHead=0.08\r\nRoundUpMaterials=False\r\nRoundUpBidPrice=True\r\n";

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data supplies the rows for
// the slot of the same name without the ending, and init() and cleanup() run around each row, so
// rows do not inherit each other's window.
class tst_frmDetailCost : public QObject {
    Q_OBJECT
private slots:
    void noTextIsCut();
    void twelveDigitFiguresShowWhole_data();
    void twelveDigitFiguresShowWhole();
    void everyCaptionDrawsEveryGlyph();
    void init();
    void cleanup();
    void freshWindowBlockAndEmptyLists_data();
    void freshWindowBlockAndEmptyLists();
    void exampleOneTypedThroughTheEstimate();
    void markerInACellComesBackAsText();
    void refusedBlockChangesNoGrid();
    void oldMiscOtherLayoutIsConverted();
    void tails_data();
    void tails();
    void blanksOnlyNothing();
    void laborListSaves_data();
    void laborListSaves();
    void standingListComesBackAsSaved_data();
    void standingListComesBackAsSaved();
    void failedListSaveIsReportedAndPanelStays_data();
    void failedListSaveIsReportedAndPanelStays();
    void loadSettings_data();
    void loadSettings();
    void panelsComeBackInsideTheWindow();
    void closeQuestions_data();
    void closeQuestions();
    void clearAllAsksFirst();
    void altDeleteRemovesAMaterialRow_data();
    void altDeleteRemovesAMaterialRow();
    void priceClickTargetsTheSameRow();
    void addSquaresFromThePopupMarksAndFills();
    void leaveWritesOnlyWhereTheEditorOpened();
    void rowTotalsReadAlike_data();
    void rowTotalsReadAlike();
    void jobCostTips_data();
    void jobCostTips();
    void arrowTipsComeAndGo();
    void benchmarkKeyOnLargeMaterialGrid();
    void frameHasOnlyItsCloseButton();
    void typingReplacesTheCell_data();
    void typingReplacesTheCell();
    void numberTooLargeIsRefusedOnce();
    void pasteIntoUnitsTypesThrough_data();
    void pasteIntoUnitsTypesThrough();
    void listAtTheCostingsMostTakesNoLine_data();
    void listAtTheCostingsMostTakesNoLine();

private:
    TempFolder m_dir;
    // Held by pointer because the fixed time has to start in init() and end in cleanup(), a
    // shorter life than that of the test object, which spans the whole run.
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString root() const { return m_dir.path(); }
    // Replaces the settings file as a whole, so a key left out of ini is a missing key for the
    // window. Call it before window() when the load itself should read the values; loadSettings()
    // calls it afterwards and reads them again by hand.
    void settings(const QByteArray &ini) { putFile(gMyPath + "/Appsettings.ini", ini); }
    void shippedLists();
    // Makes and loads the window on first use, which is when the settings and list files are read.
    // Write those files and set the globals a case depends on before the first call.
    frmDetailCost *window() { return Forms::get<frmDetailCost>(); }
    void type(FlexGrid *g, TextBox *editor, int row, int col, const QString &text);
    void typeExampleOne(frmDetailCost *w);
    frmDetailCost *openFromDesk();
    void gridsSideBySideWithin(frmDetailCost *w);
    frmDetailCost *openWithExampleOne();
};

// Puts the shared globals back to a known state, since an earlier case may have loaded a job,
// changed a rate or left a costing block behind. The sales tax, payroll tax and rounding switches
// are not among them: a case that depends on those sets them itself or through the settings file.
void tst_frmDetailCost::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = true;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gAutoFlashBidUpdates = false;
    gDetailCostData.clear();
    gJobKeepsCostingSettings = false;
    gProfitRate = Currency();
    gOverheadRate = Currency();
    gSalesTaxAmount = Currency();
    gPayRollTaxAmount = Currency();
    gPriceListChanged = false;
    gRightGridEditByCalculator = false;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

// The grids' headings and row captions show every letter.
void tst_frmDetailCost::everyCaptionDrawsEveryGlyph()
{
    frmDetailCost *w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QString why;
    for (FlexGrid *g : {w->LeftGrid, w->RightGrid, w->LaborGrid, w->GridSubContract, w->gridJobCostTotal}) {
        // Columns of 60 twips or less are passed over, as are blank headings, because there is no
        // caption to draw in them. Findings go into why and are judged once at the end, after the
        // five grids have been looked at.
        for (int c = 0; c < g->Cols(); ++c)
            if (g->ColWidth(c) > 60 && !g->TextMatrix(0, c).trimmed().isEmpty())
                cellDrawsEveryGlyph(g, 0, c, &why);
    }
    for (int r = 1; r < w->gridJobCostTotal->Rows(); ++r)
        if (!w->gridJobCostTotal->TextMatrix(r, 1).trimmed().isEmpty())
            cellDrawsEveryGlyph(w->gridJobCostTotal, r, 1, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// The unload comes first, while the fixed clock still stands, and answers No so that a window left
// with unsaved changes cannot hold up the run with its question.
void tst_frmDetailCost::cleanup()
{
    unloadDetailCostAnsweringNo();
    TEGDESK::jobFileHooks() = {};
    // Qt carries out deleteLater() only when its deferred delete events are handled. Sending them
    // here ends the old window now, so the next case's window() starts with a fresh one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// Puts the two standing lists that come with the program into the application folder, in place of
// the empty ones most cases use. Like the settings, they have to be there before the window loads.
void tst_frmDetailCost::shippedLists()
{
    basNewFileName::UnPackFileFromResource(QStringLiteral("LaborData.dat"), 124);
    basNewFileName::UnPackFileFromResource(QStringLiteral("MiscOther.dat"), 125);
}

// A click on the cell, the text typed into the editor that opens, Enter.
void tst_frmDetailCost::type(FlexGrid *g, TextBox *editor, int row, int col, const QString &text)
{
    clickListCell(g, row, col);
    // A failed check in a helper returns from the helper alone, not from the test that called it.
    // The message therefore names the cell where no editor opened, which is where to look when
    // later figures are wrong as well.
    QVERIFY2(editor->isVisible(), qPrintable(QStringLiteral("no editor at %1,%2").arg(row).arg(col)));
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Fills four material lines, three labour lines and three other lines by keyboard. The first cell
// of a line is clicked; after that Enter carries the editor from units to description to price, so
// the next text is typed without another click. The order of the keys therefore depends on where
// Enter moves the editor.
void tst_frmDetailCost::typeExampleOne(frmDetailCost *w)
{
    // The values are picked for their edges: 12.5 × .85 gives 10.625, which has to round to 10.63,
    // and .85 is typed without its leading zero.
    const QStringList units{"26", "3", "12.5", "2.5"}, names{"Shingles", "Ridge", "Nails", "Vents"},
        prices{"32.50", "58.00", ".85", "24.00"};
    for (int r = 0; r < 4; ++r) {
        type(w->RightGrid, w->txtRightGrid, r + 1, 1, units[r]);
        QTest::keyClicks(w->txtRightGrid, names[r]);
        QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
        QTest::keyClicks(w->txtRightGrid, prices[r]);
        QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    }
    const QStringList lUnits{"26", "32", "1"}, lNames{"Install roofing", "Install OSB per sheet", "Cleanup"},
        lRates{"18", "6", "10"};
    for (int r = 0; r < 3; ++r) {
        type(w->LaborGrid, w->txtLabor, r + 1, 1, lUnits[r]);
        QTest::keyClicks(w->txtLabor, lNames[r]);
        QTest::keyClick(w->txtLabor, Qt::Key_Return);
        QTest::keyClicks(w->txtLabor, lRates[r]);
        QTest::keyClick(w->txtLabor, Qt::Key_Return);
    }
    // The credit is entered as minus one unit at 50, so a negative row total has to come through:
    // 185.00 + 480.00 - 50.00 = 615.00.
    const QStringList mUnits{"1", "120", "-1"}, mNames{"Permit", "Gutters", "Credit"}, mRates{"185", "4.00", "50"};
    for (int r = 0; r < 3; ++r) {
        type(w->GridSubContract, w->txtSubcontract, r + 1, 1, mUnits[r]);
        if (r == 0) // Enter from the first units cell goes down a row
            type(w->GridSubContract, w->txtSubcontract, 1, 2, mNames[r]);
        else {
            QTest::keyClicks(w->txtSubcontract, mNames[r]);
            QTest::keyClick(w->txtSubcontract, Qt::Key_Return);
        }
        QTest::keyClicks(w->txtSubcontract, mRates[r]);
        QTest::keyClick(w->txtSubcontract, Qt::Key_Return);
    }
    // The last price is only final once its editor is left. The cell clicked is the info column of
    // the optional price row, so the click itself changes no figure.
    clickListCell(w->gridJobCostTotal, 8, 3); // leaves the last editor
}

// The window opened from the estimate's Detail Pricing, its lists empty.
frmDetailCost *tst_frmDetailCost::openFromDesk()
{
    settings(kExampleSettings);
    // With both lists empty, the typed lines are the only lines in the labour and other grids, and
    // the expected totals need not allow for standing entries.
    emptyLaborAndMiscLists();
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->OptDetailCost->setValue(true);
    // Calls the desk's own button handler, so the window is opened by the same path a user takes,
    // including what the desk does to itself on the way.
    desk->cmdPricingMethod_Click();
    frmDetailCost *w = window();
    // Keyboard focus belongs to the active window, and the editors write their cells as focus
    // leaves them, so the window is made active before a case types into it.
    QApplication::setActiveWindow(w);
    return w;
}

// The grids, grown for their text, stay within the window and side by side.
void tst_frmDetailCost::gridsSideBySideWithin(frmDetailCost *w)
{
    const QRect client = w->centralWidget()->rect();
    // The boxes need not be direct children of the central widget, so each position is mapped into
    // its coordinates before the comparison. Without that, a box inside a panel would be measured
    // from the panel's corner.
    for (QWidget *box : {static_cast<QWidget *>(w->RightGrid), static_cast<QWidget *>(w->gridJobCostTotal),
                         static_cast<QWidget *>(w->PicSubContract), static_cast<QWidget *>(w->PicLabor)})
        QVERIFY2(client.contains(QRect(box->mapTo(w->centralWidget(), QPoint(0, 0)), box->size())),
                 qPrintable(box->objectName()));
    QVERIFY(w->gridJobCostTotal->geometry().right() < w->PicSubContract->geometry().left());
    QVERIFY(w->PicSubContract->geometry().right() < w->PicLabor->geometry().left());
}

// The same with the example typed in.
frmDetailCost *tst_frmDetailCost::openWithExampleOne()
{
    frmDetailCost *w = openFromDesk();
    typeExampleOne(w);
    return w;
}

void tst_frmDetailCost::freshWindowBlockAndEmptyLists_data()
{
    QTest::addColumn<bool>("shipped");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<int>("block");
    // The block holds the four texts plus 28 framing characters around each: 136 + 130 + 109 + 137
    // = 512, and 512 + 4 × 28 = 624. A changed word in a shipped list or a heading moves these
    // numbers.
    QTest::newRow("shipped lists") << true << QList<int>{136, 130, 109, 137} << 624;
    // 541 less 4 × 28 framing characters leaves 429 characters of grid text. The single lengths
    // are left out here, and the empty list tells the test to skip them.
    QTest::newRow("empty lists") << false << QList<int>{} << 541;
}

void tst_frmDetailCost::freshWindowBlockAndEmptyLists()
{
    QFETCH(bool, shipped);
    QFETCH(QList<int>, lengths);
    QFETCH(int, block);
    settings("[DetailCost]\r\nProfit=0.10\r\nOverHead=0.05\r\n");
    shipped ? shippedLists() : emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    QVERIFY(gImportedMaterialLines.isEmpty());
    w->SaveGridData();
    QCOMPARE(gDetailCostData.size(), block);
    const QStringList texts = GridDataSegment::Split(gDetailCostData, 4);
    if (!lengths.isEmpty()) {
        for (int k = 0; k < 4; ++k)
            QCOMPARE(texts[k].size(), lengths[k]);
        QCOMPARE(w->LaborGrid->TextMatrix(1, 2), QStringLiteral("Install roofing"));
        QCOMPARE(w->GridSubContract->TextMatrix(2, 3), QStringLiteral("185.00"));
    }
    // Row counts include the heading row. The material grid starts with 18 rows and the other
    // three with 9 each, whether or not the standing lists are empty.
    const QList<int> rows{18, 9, 9, 9};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(GridDataSegment::RowCount(texts[k]), rows[k]);
    // A block this short is still read when the job is opened.
    const QString saved = gDetailCostData;
    // The cell is changed only so that reading the block has something to undo. If ProcessGrids()
    // left a grid alone, the second save would carry the word and differ from the first.
    w->RightGrid->setTextMatrix(1, 2, "changed");
    w->ProcessGrids();
    w->SaveGridData();
    QCOMPARE(gDetailCostData, saved);
}

void tst_frmDetailCost::exampleOneTypedThroughTheEstimate()
{
    settings(kExampleSettings);
    emptyLaborAndMiscLists();
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->txtLname->setText("Brennan");
    desk->txtFname->setText("Ann");
    desk->txtAddress->setText("12 Oak St");
    desk->OptDetailCost->setValue(true);
    desk->cmdPricingMethod_Click();
    // Looks the window up among the loaded forms and does not ask for one, because a window made
    // here would hide a desk button that opened nothing.
    frmDetailCost *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    QVERIFY(w && w->isVisible());
    QVERIFY(!desk->isVisible());
    QApplication::setActiveWindow(w);
    typeExampleOne(w);

    // Each total is units times price, rounded to cents: 26 × 32.50 = 845.00, 3 × 58.00 = 174.00,
    // 12.5 × 0.85 = 10.625 shown as 10.63, and 2.5 × 24.00 = 60.00.
    QCOMPARE(column(w->RightGrid, 4, 1, 4), (QStringList{"845.00", "174.00", "10.63", "60.00"}));
    const int t = w->FirstTotalRow();
    // The tail is subtotal, tax and total in three rows. The tax is 1089.63 × 0.0725 = 78.998,
    // rounded to 79.00, and the total adds the rounded tax: 1168.63.
    QCOMPARE(column(w->RightGrid, 4, t, t + 2), (QStringList{"1089.63", "79.00", "1168.63"}));
    QCOMPARE(w->RightGrid->TextMatrix(t + 1, 2), QStringLiteral("    Tax Rate: 7.25%"));
    QCOMPARE(column(w->LaborGrid, 4, 1, 3), (QStringList{"468.00", "192.00", "10.00"}));
    const int lt = w->FirstLaborTotalRow();
    // 468.00 + 192.00 + 10.00 = 670.00; payroll tax at 45% is 301.50, and together they make the
    // 971.50 that goes to the job totals.
    QCOMPARE(column(w->LaborGrid, 4, lt, lt + 2), (QStringList{"670.00", "301.50", "971.50"}));
    QCOMPARE(w->GridSubContract->TextMatrix(w->GridSubContract->Rows() - 1, 4), QStringLiteral("615.00"));
    // The three lists add up to 2755.13. Profit and overhead are both taken from that sum, not one
    // on top of the other: 275.51 and 220.41. The three make 3251.05, which rounding up the bid
    // price turns into $3,252.00.
    QCOMPARE(column(w->gridJobCostTotal, 2, 1, 7),
             (QStringList{"1168.63", "971.50", "615.00", "2755.13", "275.51", "220.41", "$3,252.00"}));
    QCOMPARE(column(w->gridJobCostTotal, 3, 5, 6), (QStringList{"10.00%", "8.00%"}));
    // The desk's recap has to carry the price while the costing window is still open and before
    // anything is saved.
    QCOMPARE(desk->gridMainRecap->TextMatrix(7, 2), QStringLiteral("$3,252.00"));
    QVERIFY(w->mGridsAreDirty);

    // Saved with the job: the totals segment as the job file holds it.
    QString file = QStringLiteral("Brennan.bid");
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(desk->FileSave(file, false));
    }
    // Saving the job also takes the costing into its block and clears the changed mark. The unload
    // below relies on this, since a marked window would ask its question first.
    QVERIFY(!w->mGridsAreDirty);
    const QStringList texts = GridDataSegment::Split(gDetailCostData, 4);
    QCOMPARE(texts[3].size(), 184);
    const QString segment = GridDataSegment::Segment(texts[3]);
    // The framing is fixed in length: 18 characters in front, made of six digits of length and the
    // start marker, and 10 behind for the end marker. 18 + 184 + 10 = 212.
    QCOMPARE(segment.size(), 212);
    QVERIFY(segment.startsWith("000184||DATASTART:\tDescription\tPrice\tInfo\r\tMaterial\t1168.63\t\r"));
    QVERIFY(segment.endsWith("\tOptional Price\t\t:DATAEND||"));
    // The job file keeps the text as two bytes per character, low byte first, so the segment is
    // turned into that form by hand before it is searched for: 212 characters become 424 bytes.
    QByteArray utf16;
    for (QChar c : segment)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    QCOMPARE(utf16.size(), 424);
    QVERIFY(utf16.startsWith(QByteArray::fromHex("3000300030003100380034007C00")));
    QVERIFY(fileBytes(file).contains(utf16));

    // Whole grids are kept, headings and totals included, so the later comparison catches a
    // shifted row or a lost label as well as a wrong figure.
    QStringList before;
    for (FlexGrid *g : {w->RightGrid, w->LaborGrid, w->GridSubContract, w->gridJobCostTotal})
        before << wholeGrid(g);
    // Reopened in a fresh window, every cell comes back.
    QVERIFY(Forms::tryUnload(w));
    QVERIFY(!IsFormLoaded("frmDetailCost"));
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(desk->FileOpen(file));
    }
    // Opening a job that holds a costing has to bring the window up by itself; nothing in this
    // test asks for it.
    auto *back = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    QVERIFY(back);
    QStringList after;
    for (FlexGrid *g : {back->RightGrid, back->LaborGrid, back->GridSubContract, back->gridJobCostTotal})
        after << wholeGrid(g);
    QCOMPARE(after, before);
    QCOMPARE(desk->gridMainRecap->TextMatrix(7, 2), QStringLiteral("$3,252.00"));
    QVERIFY(gImportedMaterialLines.isEmpty());
    // Filling the grids from a file is not an edit. If it marked them changed, closing a job that
    // was merely looked at would ask to save it.
    QVERIFY(!back->mGridsAreDirty);
}

void tst_frmDetailCost::markerInACellComesBackAsText()
{
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    w->RightGrid->setTextMatrix(1, 1, "2");
    // The description holds the opening words of the segment marker, though not its colon. It must
    // travel through the block as plain cell text and must not be taken for the start of another
    // segment.
    w->RightGrid->setTextMatrix(1, 2, "Ridge ||DATASTART vent");
    w->RightGrid->setTextMatrix(1, 3, "9.85");
    w->CalcRightGridTotal();
    w->SaveGridData();
    QStringList before;
    for (FlexGrid *g : {w->RightGrid, w->LaborGrid, w->GridSubContract, w->gridJobCostTotal})
        before << wholeGrid(g);
    // Empties the material grid after the block was written, so the text found at the end can only
    // have come from the block.
    w->cmdClearRightGrid_Click();
    w->ProcessGrids();
    QStringList after;
    for (FlexGrid *g : {w->RightGrid, w->LaborGrid, w->GridSubContract, w->gridJobCostTotal})
        after << wholeGrid(g);
    QCOMPARE(after, before);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("Ridge ||DATASTART vent"));
}

void tst_frmDetailCost::refusedBlockChangesNoGrid()
{
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    w->RightGrid->setTextMatrix(1, 2, "kept");
    // The refused text is the third of four, with six thousand row breaks in it. The first two are
    // readable, so the test shows that the block is checked as a whole before the first grid is
    // written.
    gDetailCostData = GridDataSegment::Join({"a", "b", QString(6000, QLatin1Char('\r')), "d"});
    QVERIFY_THROWS_EXCEPTION(AppError, w->ProcessGrids());
    // Had the grids been filled one after another as they were read, this cell would be gone and
    // the window would show half of a block that was refused.
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("kept"));
    QCOMPARE(w->GridSubContract->Rows(), 9);
    // Two segments: material and labour filled, the others cut to one row.
    gDetailCostData = GridDataSegment::Join({"\tx\ty", "\tl"});
    w->ProcessGrids();
    QCOMPARE(w->RightGrid->Rows(), 1);
    // A text starts at the heading row, and its leading tab stands for an empty column 0. So the
    // text with x and y puts x in row 0, column 1, and a text without row breaks leaves a grid of
    // one row.
    QCOMPARE(w->RightGrid->TextMatrix(0, 1), QStringLiteral("x"));
    QCOMPARE(w->GridSubContract->Rows(), 1);
    QCOMPARE(w->gridJobCostTotal->Rows(), 1);
}

// In the old layout the description stands in the units column and the price in the description
// column. Conversion moves both one column right, puts 1 in the units and carries the price to the
// row total, so 1 × 185.00 keeps the line's amount.
void tst_frmDetailCost::oldMiscOtherLayoutIsConverted()
{
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    FlexGrid *g = w->GridSubContract;
    g->setTextMatrix(1, 1, "Permit");
    g->setTextMatrix(1, 2, "185.00");
    g->setTextMatrix(8, 2, "185.00");
    w->gridJobCostTotal->setTextMatrix(0, 3, "Notes");
    w->CheckIfOldGrid();
    QCOMPARE(column(g, 1, 1, 1) + column(g, 2, 1, 1) + column(g, 3, 1, 1) + column(g, 4, 1, 1),
             (QStringList{"1", "Permit", "185.00", "185.00"}));
    // The last row is converted by its own rule: its amount moves from column 2 to column 4 and
    // gets the Total label beside it. No units are put in front of it.
    QCOMPARE(g->TextMatrix(8, 4), QStringLiteral("185.00"));
    QCOMPARE(g->TextMatrix(8, 3), QStringLiteral("Total"));
    QCOMPARE(w->gridJobCostTotal->TextMatrix(0, 3), QStringLiteral("Info"));
    QCOMPARE(g->TextMatrix(0, 2), QStringLiteral("Description"));
    // The current layout is left alone.
    g->setTextMatrix(1, 1, "2");
    g->setTextMatrix(1, 2, "Gutters");
    w->CheckIfOldGrid();
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("Gutters"));
}

// The tail takes the last three rows: subtotal, tax and total. Where the two rows above the old
// Total hold text, two rows are added to save them; where they are free, they are used and the
// grid keeps its length.
void tst_frmDetailCost::tails_data()
{
    QTest::addColumn<bool>("material");
    QTest::addColumn<bool>("dataInLastRows");
    QTest::addColumn<int>("addedRows");
    QTest::newRow("material, free rows") << true << false << 0;
    QTest::newRow("material, data above Total") << true << true << 2;
    QTest::newRow("labour, free rows") << false << false << 0;
    QTest::newRow("labour, data above Total") << false << true << 2;
}

void tst_frmDetailCost::tails()
{
    QFETCH(bool, material);
    QFETCH(bool, dataInLastRows);
    QFETCH(int, addedRows);
    emptyLaborAndMiscLists();
    // Both switches are turned off before the window loads, so it starts with a single Total row
    // and the test can turn the tail on itself.
    gAddSalesTax = gAddPayRollTax = false;
    frmDetailCost *w = window();
    FlexGrid *g = material ? w->RightGrid : w->LaborGrid;
    // Without a tail the Total stands in row rows - 1, so rows - 3 and rows - 2 are the last two
    // rows for data, and the very rows the tail would take over.
    const int rows = g->Rows();
    if (dataInLastRows) {
        g->setTextMatrix(rows - 3, 2, "kept one");
        g->setTextMatrix(rows - 2, 2, "kept two");
        g->setTextMatrix(rows - 2, 3, "5");
    }
    // Off with no tail there: nothing is emptied.
    material ? w->DisplayRightGridTotalRows() : w->DisplayLaborGridTotalRows();
    // Turning the tail off when there is none must not clear the row above Total. It would
    // otherwise wipe the last line of a full list.
    QCOMPARE(g->TextMatrix(rows - 2, 2), QString(dataInLastRows ? "kept two" : ""));
    // On: two rows more when the rows it takes hold text.
    (material ? gAddSalesTax : gAddPayRollTax) = true;
    (material ? gSalesTaxAmount : gPayRollTaxAmount) = CCur(QStringLiteral("0.05"));
    material ? w->DisplayRightGridTotalRows() : w->DisplayLaborGridTotalRows();
    QCOMPARE(g->Rows(), rows + addedRows);
    if (dataInLastRows) {
        QCOMPARE(g->TextMatrix(rows - 3, 2), QStringLiteral("kept one"));
        QCOMPARE(g->TextMatrix(rows - 2, 2), QStringLiteral("kept two"));
    }
    const int n = g->Rows();
    // Counts from the new end of the grid. With 9 rows and data in rows 6 and 7, the grid grows to
    // 11: the tax comes to row 9, the total to row 10, and the data stays where it was.
    QCOMPARE(g->TextMatrix(n - 2, 3), QStringLiteral("Tax"));
    QCOMPARE(g->TextMatrix(n - 1, 3), QStringLiteral("Total"));
    // Again on: the tail is recognised, nothing more is added.
    material ? w->DisplayRightGridTotalRows() : w->DisplayLaborGridTotalRows();
    QCOMPARE(g->Rows(), n);
    // Off with the tail there: its labels go, the data stays.
    (material ? gAddSalesTax : gAddPayRollTax) = false;
    material ? w->DisplayRightGridTotalRows() : w->DisplayLaborGridTotalRows();
    QCOMPARE(g->TextMatrix(n - 2, 3), QString());
    QCOMPARE(g->TextMatrix(n - 1, 3), QStringLiteral("Total"));
    if (dataInLastRows)
        QCOMPARE(g->TextMatrix(rows - 2, 2), QStringLiteral("kept two"));
}

void tst_frmDetailCost::blanksOnlyNothing()
{
    emptyLaborAndMiscLists();
    settings("[DetailCost]\r\nProfit=0.10\r\nOverHead=0.05\r\nRoundUpBidPrice=False\r\n");
    frmDetailCost *w = window();
    FlexGrid *t = w->gridJobCostTotal;
    // With nothing entered, the seven figures are blank and not 0.00, the final price included.
    QCOMPARE(column(t, 2, 1, 7), QStringList(7, QString()));
    t->setTextMatrix(1, 2, "0.05");
    t->setTextMatrix(3, 2, "-20.00");
    w->CalcJobCostTotal();
    // A small amount still shows, and only the empty labour line stays blank. 0.05 - 20.00 =
    // -19.95; 10% of it rounds from -1.995 to -2.00 and 5% from -0.9975 to -1.00. The price is
    // -22.95, written in brackets with the dollar sign because it is negative.
    QCOMPARE(column(t, 2, 1, 7), (QStringList{"0.05", "", "-20.00", "-19.95", "-2.00", "-1.00", "($22.95)"}));
    // 123456.78 keeps its cents.
    t->setTextMatrix(1, 2, "123456.78");
    t->setTextMatrix(3, 2, QString());
    w->CalcJobCostTotal();
    QCOMPARE(t->TextMatrix(4, 2), QStringLiteral("123456.78"));
}

// The file holds one line per row, description and rate with a tab between them and a carriage
// return between lines, none after the last. Units are not part of it, since they belong to a job
// and not to the standing list.
void tst_frmDetailCost::laborListSaves_data()
{
    QTest::addColumn<bool>("payroll");
    QTest::addColumn<QByteArray>("bytes");
    // The payroll rows leave room for five lines: the two the grid cannot
    // show are kept as the file has them.
    QTest::newRow("shipped list, payroll on")
        << true << QByteArray("Install roofing\t18\rInstall OSB per sheet\t6\rCleanup\t10\r\t\r\t\r\t\r\t");
    // The file's third row, emptied, stays an empty row; the grid's empty
    // rows past the file's are not written.
    QTest::newRow("two lines, payroll off")
        << false << QByteArray("Tear off\t45\rInstall\t60\r\t");
}

void tst_frmDetailCost::laborListSaves()
{
    QFETCH(bool, payroll);
    QFETCH(QByteArray, bytes);
    settings(payroll ? "[DetailCost]\r\nAddPayRollTax=True\r\nPayRollTaxAmount=0.45\r\n" : "");
    if (payroll) {
        shippedLists();
    } else {
        putFile(gMyPath + "/LaborData.dat", "Tear off\t45\rInstall\t60\rLonger line left over\t99");
        putFile(gMyPath + "/MiscOther.dat", QByteArray());
    }
    frmDetailCost *w = window();
    w->show();
    if (!payroll) {
        // Only the cells are emptied; the row stays in the grid. The saved file must therefore
        // keep an empty third line and must not close the gap or bring the old text back.
        w->LaborGrid->setTextMatrix(3, 2, QString());
        w->LaborGrid->setTextMatrix(3, 3, QString());
    }
    // The first button shows the panel that holds the Save button, so the panel has to be open
    // before the second click can reach it. A save that worked closes the panel again.
    QTest::mouseClick(w->cmdViewLabor, Qt::LeftButton);
    QVERIFY(w->PicSaveLabor->isVisible());
    QTest::mouseClick(w->cmdaborSave, Qt::LeftButton);
    QCOMPARE(fileBytes(gMyPath + "/LaborData.dat"), bytes);
    QVERIFY(!w->PicSaveLabor->isVisible());
}

void tst_frmDetailCost::standingListComesBackAsSaved_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("emptyRate"); // the first line's rate emptied too
    QTest::addColumn<QByteArray>("bytes");
    // The spaces around the last description belong to the data. Trimming on reading or writing
    // would show up as a difference in the file's bytes.
    const QByteArray rest("Install roofing\t18\r  Cleanup  \t10");
    QTest::newRow("labour, no description") << "LaborGrid" << false << "\t25\r" + rest;
    QTest::newRow("labour, first line empty") << "LaborGrid" << true << "\t\r" + rest;
    // The other list writes the visited line's price with two decimals, 25.00, while the lines
    // nobody touched keep the 18 and 10 they were read with. The labour list leaves its 25 as it
    // was.
    QTest::newRow("Misc/Other, no description") << "GridSubContract" << false << "\t25.00\r" + rest;
    QTest::newRow("Misc/Other, first line empty") << "GridSubContract" << true << "\t\r" + rest;
}

// A standing list whose first line has no description, or none at all, is
// saved from its panel and read by a fresh window line for line; saved
// again there, the file is the same to the byte.
void tst_frmDetailCost::standingListComesBackAsSaved()
{
    QFETCH(QString, grid);
    QFETCH(bool, emptyRate);
    QFETCH(QByteArray, bytes);
    const bool labour = grid == QLatin1String("LaborGrid");
    const QString file = gMyPath + (labour ? "/LaborData.dat" : "/MiscOther.dat");
    emptyLaborAndMiscLists();
    putFile(file, "Tear off\t25\rInstall roofing\t18\r  Cleanup  \t10");
    frmDetailCost *w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    FlexGrid *g = w->findChild<FlexGrid *>(grid);
    TextBox *editor = labour ? w->txtLabor : w->txtSubcontract;
    // Goes through the editor as a user would: a click on the cell, Delete for its text, Enter to
    // write it. The empty cell is thus stored by the same path as typed text. Clearing it in the
    // grid would miss that path.
    auto empty = [&](int col) {
        clickListCell(g, 1, col);
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->TextMatrix(1, col), QString());
    };
    empty(2);
    if (emptyRate)
        empty(3);
    auto save = [labour](frmDetailCost *w) {
        QTest::mouseClick(labour ? w->cmdViewLabor : w->cmdMisc, Qt::LeftButton);
        QTest::mouseClick(labour ? w->cmdaborSave : w->cmdMiscSave, Qt::LeftButton);
    };
    save(w);
    // The emptied first line still begins with its tab. Dropping the line would move the following
    // ones up when the list is next read.
    QCOMPARE(fileBytes(file), bytes);
    const QList<QStringList> shown = {column(g, 2, 1, 3), column(g, 3, 1, 3)};
    QCOMPARE(shown[0][0], QString());

    unloadDetailCostAnsweringNo();
    // The unloaded window has to be gone before window() is called again, so that what is compared
    // next was read from the file and is not left over in memory.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = window();
    w->show();
    g = w->findChild<FlexGrid *>(grid);
    QCOMPARE((QList<QStringList>{column(g, 2, 1, 3), column(g, 3, 1, 3)}), shown);
    save(w);
    // The second save starts from what was read and not from what was typed. Equal bytes mean that
    // reading and writing undo each other, so a list does not drift as it is saved again and
    // again.
    QCOMPARE(fileBytes(file), bytes);
}

void tst_frmDetailCost::failedListSaveIsReportedAndPanelStays_data()
{
    QTest::addColumn<QString>("kind");
    // Decides how many messages are due: a file that is already wrong at the load is reported
    // there once and again at the Save, so two; one that goes wrong later is reported at the Save
    // alone.
    QTest::addColumn<bool>("atStart"); // there when the window loads, else made before the Save
    QTest::addColumn<QString>("why");
    QTest::newRow("folder at Save") << "folder" << false << "not a regular file, but a folder";
    const QString kernel = QStringLiteral("not a regular file, but a file the system makes as it is read");
    QTest::newRow("link into /proc at Save") << "link into /proc" << false << kernel;
    QTest::newRow("link into /proc at start") << "link into /proc" << true << kernel;
}

// The Misc/Other list's file replaced by something that is no file: the
// Save says why with the file's name, the panel stays, and the file stays
// what it was. Read at the window's load, a link into /proc is named as
// what it is, once, and the list shows empty. Before, such a link was read
// unsaid and its Save was refused with "No such file or directory".
void tst_frmDetailCost::failedListSaveIsReportedAndPanelStays()
{
    QFETCH(QString, kind);
    QFETCH(bool, atStart);
    QFETCH(QString, why);
    emptyLaborAndMiscLists();
    const QString path = gMyPath + "/MiscOther.dat";
    // Removes the list file first, since neither a folder nor a link can be made under a name that
    // is taken. It returns false when the replacement could not be made, so the test stops there
    // and does not blame the window.
    const auto make = [&] {
        QFile::remove(path);
        // A folder holding a file: no rename can replace it.
        return kind == "folder" ? QDir().mkpath(path + "/x") : SpecialFiles::make(kind, path) == path;
    };
    ScriptedMessageBoxes boxes;
    if (atStart)
        QVERIFY(make());
    frmDetailCost *w = window();
    w->show();
    if (atStart) {
        QCOMPARE(boxes.asked().size(), 1);
        const QString named = boxes.asked()[0].prompt;
        QVERIFY2(named.contains(path + QStringLiteral("\r\nThis is ") + why + u'.'), qPrintable(named));
        QCOMPARE(w->GridSubContract->TextMatrix(1, 0), QString());
    } else {
        QVERIFY(make());
    }
    // Records what stands at the path before the Save. The same comparison afterwards shows that
    // the refused Save neither replaced the object nor removed it.
    const auto before = SpecialFiles::node(path);
    w->PicSaveMiscOther->show();
    QTest::mouseClick(w->cmdMiscSave, Qt::LeftButton);
    // The count includes the message from the load. More than one for the Save would mean that the
    // same failure was reported twice.
    QCOMPARE(boxes.asked().size(), atStart ? 2 : 1);
    const QString said = boxes.asked().last().prompt;
    QVERIFY2(said.contains(path) && said.contains(why) && !said.contains("No such file"), qPrintable(said));
    // The panel closes after a Save that worked, so its staying open tells the user that the list
    // is not stored and lets them try again.
    QVERIFY(w->PicSaveMiscOther->isVisible());
    QCOMPARE(SpecialFiles::node(path), before);
}

void tst_frmDetailCost::loadSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("salesTax");
    QTest::addColumn<QString>("salesRate");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<bool>("roundMaterials");
    // Without the section the seeded rates stay, 0.01 and 0.3, but rounding of materials goes from
    // the seeded off to on: a missing rounding key counts as on, while a missing tax switch keeps
    // its value.
    QTest::newRow("no section") << QByteArray() << false << "0.01" << "0.3" << true;
    QTest::newRow("tax off keeps the rate")
        << QByteArray("[DetailCost]\r\nAddSalesTax=False\r\nSalesTaxAmount=0.08\r\n") << false << "0.01" << "0.3"
        << true;
    QTest::newRow("tax on reads the rate")
        << QByteArray("[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.08\r\nProfit=0.1\r\n") << true << "0.08"
        << "0.1" << true;
    QTest::newRow("unreadable switch keeps its value")
        << QByteArray("[DetailCost]\r\nAddSalesTax=abc\r\nProfit=\r\nRoundUpMaterials=0\r\n") << false << "0.01"
        << "0.3" << false;
    QTest::newRow("odd switch text is on")
        << QByteArray("[DetailCost]\r\nRoundUpMaterials=yes\r\n") << false << "0.01" << "0.3" << true;
}

void tst_frmDetailCost::loadSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, salesTax);
    QFETCH(QString, salesRate);
    QFETCH(QString, profit);
    QFETCH(bool, roundMaterials);
    emptyLaborAndMiscLists();
    // The window is made before the globals are seeded, because its own load reads the settings
    // and would overwrite them. The explicit call to LoadSettings() below then has known values to
    // keep or replace.
    frmDetailCost *w = window();
    settings(ini);
    gAddSalesTax = false;
    gSalesTaxAmount = CCur(QStringLiteral("0.01"));
    gProfitRate = CCur(QStringLiteral("0.3"));
    gRoundUpMaterials = false;
    w->LoadSettings();
    QCOMPARE(gAddSalesTax, salesTax);
    QCOMPARE(gSalesTaxAmount.toString(), salesRate);
    QCOMPARE(gProfitRate.toString(), profit);
    QCOMPARE(gRoundUpMaterials, roundMaterials);
}

// Places are stored in twips, 15 to the pixel on these screens. A stored place may come from
// another screen or be damaged, so it is checked on the way in; on the way out, a value for a
// panel nobody moved is left as the file has it.
void tst_frmDetailCost::panelsComeBackInsideTheWindow()
{
    emptyLaborAndMiscLists();
    settings("[ScreenPositions]\r\nPicSaveLaborLeft=-90000\r\nPicSaveLaborTop=abc\r\nPicTearOffLeft=700\r\n");
    frmDetailCost *w = window();
    // A place far off to the left is pulled back until 300 twips of the panel, 20 pixels, still
    // show at the window's left edge, enough to take hold of it.
    QCOMPARE(Left(w->PicSaveLabor), 300 - Width(w->PicSaveLabor));
    QCOMPARE(Top(w->PicSaveLabor), 4470); // unreadable: the home place
    // 700 twips are 46.67 pixels, so the panel lands on pixel 47, which reads back as 705.
    QCOMPARE(Left(w->PicTearOff), 705); // 700 twips to whole pixels
    QCOMPARE(Left(w->PicSaveMiscOther), 2190);
    // The unload writes the places; the file keeps what it had for the rest.
    QVERIFY(Forms::tryUnload(w));
    const QByteArray ini = fileBytes(gMyPath + "/Appsettings.ini");
    // The file keeps 700 although the panel stands at 705, and -90000 although it was pulled into
    // view. Writing back the adjusted places would change the user's values just by opening and
    // closing the window.
    QVERIFY(ini.contains("PicTearOffLeft=700\r\n"));
    QVERIFY(ini.contains("PicSaveLaborLeft=-90000\r\n"));
    // This key was not in the file, so the home place is written for it.
    QVERIFY(ini.contains("PicSaveMiscOtherLeft=2190\r\n"));
}

// Covers who closes the window, whether a saved job is open, and the answer given. When the user
// closes it, the window can be hidden and kept loaded, which leaves the costing with the job; when
// code unloads it, it either goes or stays in view.
void tst_frmDetailCost::closeQuestions_data()
{
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<bool>("savedJob");
    QTest::addColumn<bool>("named"); // the job can be saved without a dialog
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("shown");
    const int yes = int(MsgBoxResult::Yes), no = int(MsgBoxResult::No), cancel = int(MsgBoxResult::Cancel);
    QTest::newRow("user, No, no saved job") << true << false << true << no << false << false;
    // With a saved job open, No from the user hides the window and keeps it loaded. Without a
    // saved job, the row above, the same answer unloads it.
    QTest::newRow("user, No, saved job") << true << true << true << no << true << false;
    QTest::newRow("user, Cancel") << true << false << true << cancel << true << true;
    QTest::newRow("user, Yes") << true << false << true << yes << true << false;
    QTest::newRow("code, No, saved job") << false << true << true << no << false << false;
    QTest::newRow("code, Cancel") << false << false << true << cancel << true << true;
    QTest::newRow("code, Yes, saved") << false << false << true << yes << false << false;
    // The desk has no customer to name the job after, so the Yes cannot be carried out. The unload
    // is then called off and the window stays in view, since closing it would lose the changes.
    QTest::newRow("code, Yes, save failed") << false << false << false << yes << true << true;
}

void tst_frmDetailCost::closeQuestions()
{
    QFETCH(bool, byUser);
    QFETCH(bool, savedJob);
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    QFETCH(bool, shown);
    emptyLaborAndMiscLists();
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (named) {
        desk->txtLname->setText("Brennan");
        desk->txtFname->setText("Ann");
        desk->txtAddress->setText("12 Oak St");
    }
    gSavedBidLoaded = savedJob;
    // A guarded pointer, because some rows destroy the window during the test. It turns null by
    // itself, and that is how the loaded result is read further down.
    QPointer<frmDetailCost> w = window();
    w->show();
    QApplication::setActiveWindow(w);
    // One real edit marks the grids changed and records which list it was in. Without the mark
    // there is no question to test, and the recorded name appears in its text.
    type(w->LaborGrid, w->txtLabor, 1, 1, "4");
    QVERIFY(w->mGridsAreDirty);
    QCOMPARE(w->mLastEditedGrid, QStringLiteral("Labor"));
    // The first answer is for the question itself. The two that follow are there for messages that
    // come after it, such as one from a save that fails, so that no real box opens and waits.
    ScriptedMessageBoxes boxes({MsgBoxResult(answer), MsgBoxResult::OK, MsgBoxResult::OK});
    if (byUser) {
        // The platform's close, as the title bar's close button sends it.
        w->windowHandle()->close();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    } else {
        // The same unload that other code uses, in contrast to the close request above. The window
        // tells the two apart, and the data rows expect different endings for them.
        Forms::tryUnload(w);
    }
    QVERIFY(!boxes.asked().isEmpty());
    // Yes saves the whole job: the question names it, or says it is new.
    const QString job = named ? QStringLiteral("Brennan 12 Oak St.bid") : QString();
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Changes have been made to Labor in the costing of %1.\r\n"
                                                     "Do you want to save the job with them? ")
                                          .arg(named ? u'"' + job + u'"' : QStringLiteral("the new job")));
    QCOMPARE(boxes.asked()[0].title,
             QStringLiteral("Save changes to %1 ?").arg(named ? job : QStringLiteral("the new job")));
    QCOMPARE(bool(w), loaded);
    if (w)
        QCOMPARE(w->isVisible(), shown);
    // Cancel has to leave the edit in place as well as the window.
    if (w && answer == int(MsgBoxResult::Cancel))
        QCOMPARE(w->LaborGrid->TextMatrix(1, 1), QStringLiteral("4"));
}

void tst_frmDetailCost::clearAllAsksFirst()
{
    emptyLaborAndMiscLists();
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtLname->setText("Brennan");
    QPointer<frmDetailCost> w = window();
    w->show();
    type(w->RightGrid, w->txtRightGrid, 1, 1, "3");
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        desk->clearall();
        QCOMPARE(boxes.asked().size(), 1);
    }
    // Clearing the desk has to ask the costing window first. If the desk cleared its own fields
    // before asking, a Cancel would come too late to keep the customer's name.
    QVERIFY(w);
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Brennan")); // nothing cleared
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), QStringLiteral("3"));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        desk->clearall();
    }
    // After No the window is destroyed, not just hidden, so the guarded pointer is null as soon as
    // the clearing returns.
    QVERIFY(!w);
}

void tst_frmDetailCost::altDeleteRemovesAMaterialRow_data()
{
    QTest::addColumn<bool>("tax");
    QTest::newRow("with sales tax") << true;
    QTest::newRow("without sales tax") << false;
}

void tst_frmDetailCost::altDeleteRemovesAMaterialRow()
{
    QFETCH(bool, tax);
    emptyLaborAndMiscLists();
    settings(tax ? "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.05\r\n" : "");
    frmDetailCost *w = window();
    w->show();
    FlexGrid *g = w->RightGrid;
    for (int r = 1; r <= 3; ++r) {
        g->setTextMatrix(r, 1, "1");
        g->setTextMatrix(r, 2, QStringLiteral("m%1").arg(r));
        g->setTextMatrix(r, 3, "10");
        g->setTextMatrix(r, 4, "10.00");
    }
    // As an import of the three leaves them.
    gImportedMaterialLines = {g->RowKey(1), g->RowKey(2), g->RowKey(3)};
    const int rows = g->Rows();
    clickListCell(g, 2, 2);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    // Alt+Delete is sent to the editor, where the focus is after the click, and not to the grid.
    // It acts on the row the editor stands in, here row 2.
    QTest::keyClick(w->txtRightGrid, Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Remove this row?"));
    QCOMPARE(g->Rows(), rows - 1);
    QCOMPARE(column(g, 2, 1, 2), (QStringList{"m1", "m3"}));
    // Row 2 now holds what was row 3 and has kept its key. The removed line's key has left the
    // set, while m1 and m3 still count as imported.
    QCOMPARE(gImportedMaterialLines, (QSet<quint64>{g->RowKey(1), g->RowKey(2)}));
    // Two lines of 10.00 are left. The first total row is the subtotal when tax is on and the
    // Total when it is off, so 20.00 is right for both rows of the test.
    QCOMPARE(g->TextMatrix(w->FirstTotalRow(), 4), QStringLiteral("20.00"));
    QVERIFY(w->mGridsAreDirty);
}

void tst_frmDetailCost::priceClickTargetsTheSameRow()
{
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    w->show();
    type(w->LaborGrid, w->txtLabor, 2, 1, "20");
    // Closes the labour editor before a price is picked. The price click must then still know that
    // row 2 was the last one worked on, although the focus is elsewhere.
    clickListCell(w->gridJobCostTotal, 1, 3); // the labour editor closes
    w->mGridsAreDirty = false;
    w->OrderLaborPrices();
    w->GridLabor->setTextMatrix(3, 4, "25");
    w->GridLabor->setTextMatrix(4, 4, "30");
    const int rows = w->LaborGrid->Rows();
    w->GridLabor->setRow(3);
    w->GridLabor->setCol(4);
    w->GridLabor_Click();
    // 20 units × 25 = 500.00, written in the labour row that was left, not in the row whose number
    // was clicked in the price list.
    QCOMPARE(w->LaborGrid->TextMatrix(2, 4), QStringLiteral("500.00"));
    w->GridLabor->setRow(4);
    w->GridLabor_Click();
    // A second price replaces the first on the same row: 20 × 30 = 600.00. The unchanged row count
    // shows that no new line was started for it.
    QCOMPARE(w->LaborGrid->TextMatrix(2, 3), QStringLiteral("30"));
    QCOMPARE(w->LaborGrid->TextMatrix(2, 4), QStringLiteral("600.00"));
    QCOMPARE(w->LaborGrid->Rows(), rows);
    QVERIFY(w->mGridsAreDirty);
}

void tst_frmDetailCost::addSquaresFromThePopupMarksAndFills()
{
    emptyLaborAndMiscLists();
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->Grid->setTextMatrix(1, 2, "26.4");
    gRoundUpMaterials = false;
    // The switch has to be in the file, since the load takes a missing rounding key as on and
    // would undo the value set just before.
    settings("[DetailCost]\r\nRoundUpMaterials=False\r\n");
    frmDetailCost *w = window();
    w->show();
    clickListCell(w->GridSubContract, 2, 1);
    w->mGridsAreDirty = false;
    // Has to be in place before the right click, because the click opens the popup and the entry
    // must be chosen while it is up.
    const PopupEntryClicker user(QStringLiteral("xxmscPopSqs"));
    QTest::mouseClick(w->txtSubcontract, Qt::RightButton);
    QVERIFY(user.clicked());
    // The desk's 26.4 squares arrive in the two-decimal form this list uses for units.
    QCOMPARE(w->GridSubContract->TextMatrix(2, 1), QStringLiteral("26.40"));
    QCOMPARE(w->mSubContractRow, 2);
    QVERIFY(w->mGridsAreDirty);
    QCOMPARE(w->mLastEditedGrid, QStringLiteral("Misc/Other"));
}

void tst_frmDetailCost::leaveWritesOnlyWhereTheEditorOpened()
{
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    w->show();
    FlexGrid *g = w->RightGrid;
    g->setTextMatrix(3, 2, "Felt");
    clickListCell(g, 1, 2);
    QTest::keyClicks(w->txtRightGrid, "Shingles");
    // A cursor key moves the grid's cell without opening the editor there.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    // The editor's text belongs to the cell where the editor opened. By the time it is written the
    // grid's current cell may have moved on, and writing there would replace Felt with Shingles.
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("Shingles"));
    QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("Felt"));
}

void tst_frmDetailCost::rowTotalsReadAlike_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("live"); // the total follows each key
    QTest::newRow("material") << "RightGrid" << "txtRightGrid" << true;
    QTest::newRow("labour") << "LaborGrid" << "txtLabor" << false;
    QTest::newRow("misc/other") << "GridSubContract" << "txtSubcontract" << false;
}

// A row with a price and no units, or 0 of them, has no total, visited or
// not, in every list; units typed give the priced figure, also while they
// are typed.
void tst_frmDetailCost::rowTotalsReadAlike()
{
    QFETCH(QString, grid);
    QFETCH(QString, editor);
    QFETCH(bool, live);
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    w->show();
    QApplication::setActiveWindow(w);
    auto *g = w->findChild<FlexGrid *>(grid);
    auto *t = w->findChild<TextBox *>(editor);
    QVERIFY(g && t);
    for (int r : {1, 2}) {
        type(g, t, r, 2, QStringLiteral("Line %1").arg(r));
        type(g, t, r, 3, QStringLiteral("17.27"));
    }
    // Prices alone give blank totals and not 0.00. The checks further down repeat this after the
    // rows were visited and after a typed 0, because both go through the code that works the total
    // out.
    QCOMPARE(column(g, 4, 1, 2), QStringList({"", ""}));
    // These clicks open and leave editors on both rows without typing, which runs the same writing
    // and totalling as a real edit.
    clickListCell(g, 1, 1); // visited and left with no units
    clickListCell(g, 2, 2);
    clickListCell(g, 1, 3);
    clickListCell(g, 2, 2);
    QCOMPARE(column(g, 4, 1, 2), QStringList({"", ""}));
    type(g, t, 2, 1, QStringLiteral("0"));
    QCOMPARE(column(g, 4, 1, 2), QStringList({"", ""}));
    clickListCell(g, 1, 1);
    QVERIFY(t->isVisible());
    QTest::keyClicks(t, "6.5");
    // Only the material list updates its total while keys are typed: 6.5 × 17.27 = 112.255, shown
    // as 112.26. The other two lists reach the same figure at Enter.
    if (live)
        QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("112.26"));
    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(column(g, 4, 1, 2), QStringList({"112.26", ""}));
}

// Three outcomes are told apart: a text to show, an empty text that takes the tip away, and no
// answer, which leaves the present tip alone. Row 7 is the job price and row 8 the optional price.
void tst_frmDetailCost::jobCostTips_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("tip"); // "-" leaves the tip as it was
    QTest::newRow("copy the price") << 7 << 1 << "Click to copy price to bottom row";
    QTest::newRow("other label") << 3 << 1 << "";
    QTest::newRow("worked out") << 0 << 2 << "System Maintained";
    QTest::newRow("worked out, row 7") << 7 << 2 << "System Maintained";
    QTest::newRow("optional price") << 8 << 2 << "Enter an optional price";
    QTest::newRow("info, rows 5 and 6") << 6 << 3 << "";
    QTest::newRow("info") << 4 << 3 << "Enter anything";
    QTest::newRow("first column") << 4 << 0 << "-";
    QTest::newRow("outside") << -1 << -1 << "-";
}

void tst_frmDetailCost::jobCostTips()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, tip);
    const QString got = frmDetailCost::JobCostTip(row, col);
    // Asks for a null string, because Qt treats a null and an empty string as equal when they are
    // compared, so a plain comparison could not tell leaving the tip from clearing it.
    if (tip == QLatin1String("-"))
        QVERIFY(got.isNull());
    else
        QCOMPARE(got, tip);
}

namespace {

void moveOver(QWidget *w, QPoint at = {3, 3})
{
    // The event is built and sent directly, so the handler has run when sendEvent() returns and
    // the real pointer's position plays no part.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The tip windows on the arrow boxes; each shows itself once the mouse rests.
QList<BalloonTip *> balloons()
{
    QList<BalloonTip *> tips;
    // Tips are top-level windows and so are not found among the costing window's children. The
    // name ending keeps the list to the arrow boxes and leaves out balloons that belong to other
    // controls.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *tip = qobject_cast<BalloonTip *>(top); tip && tip->tool()
            && tip->tool()->objectName().endsWith(QLatin1String("UpDown")))
            tips << tip;
    return tips;
}

} // namespace

void tst_frmDetailCost::arrowTipsComeAndGo()
{
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The labour arrow has no balloon of its own, so moving over it must not bring one up.
    moveOver(w->PicLaborUpDown);
    QVERIFY(balloons().isEmpty());
    moveOver(w->PicDetailCostUpDown);
    QCOMPARE(balloons().size(), 1);
    QCOMPARE(balloons()[0]->title(), QStringLiteral("Information"));
    QCOMPARE(balloons()[0]->text(), QStringLiteral("Select to expand detail cost grid"));
    QCOMPARE(balloons()[0]->tool(), w->PicDetailCostUpDown);
    // One tip at a time: it stays until the mouse reaches the toolbar.
    moveOver(w->PicSubContractUpDown);
    QCOMPARE(balloons().size(), 1);
    QCOMPARE(balloons()[0]->text(), QStringLiteral("Select to expand detail cost grid"));
    // The toolbar and the window's background take the tip down. Only after that can the next
    // arrow bring up its own, as the move over the other list's arrow shows.
    moveOver(w->PicToolBar);
    QVERIFY(balloons().isEmpty());
    moveOver(w->PicSubContractUpDown);
    QCOMPARE(balloons()[0]->text(), QStringLiteral("Click to expand contract Misc/Other"));
    moveOver(w->centralWidget());
    QVERIFY(balloons().isEmpty());
    // The totals grid's tip follows the cell under the pointer.
    FlexGrid *g = w->gridJobCostTotal;
    g->setRow(8);
    g->setCol(2);
    // The cell's place is given in twips and the mouse works in pixels, hence the conversion. The
    // centre of the cell keeps the point clear of the grid lines.
    moveOver(g->viewport(), QPoint(twipsToPixels(g->CellLeft() + g->CellWidth() / 2),
                                   twipsToPixels(g->CellTop() + g->CellHeight() / 2)));
    QCOMPARE(g->ToolTipText(), QStringLiteral("Enter an optional price"));
}

// A cell clicked and typed over holds what was typed; Enter prices the row
// it left and the totals, then moves on. The material's name starts with a
// number, which must never be read as the units.
void tst_frmDetailCost::typingReplacesTheCell_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("rowTotal");
    // The three list totals joined by bars, so one text shows both that the edited list changed
    // and that the other two did not.
    QTest::addColumn<QString>("jobMaterial"); // Material, Labor, Misc/Other
    // 20 × 32.50 = 650.00 brings the materials to 894.63; with 64.86 tax that is 959.49.
    QTest::newRow("material units") << "RightGrid" << 1 << 1 << "20" << "20" << "650.00"
                                    << "959.49|971.50|615.00";
    QTest::newRow("material price") << "RightGrid" << 1 << 3 << "30" << "30.00" << "780.00"
                                    << "1098.92|971.50|615.00";
    // 12 × 18 = 216.00 brings the labour to 418.00, and 45% payroll tax makes it 606.10.
    QTest::newRow("labour units") << "LaborGrid" << 1 << 1 << "12" << "12" << "216.00"
                                  << "1168.63|606.10|615.00";
    QTest::newRow("labour rate") << "LaborGrid" << 1 << 3 << "20" << "20.00" << "520.00"
                                 << "1168.63|1046.90|615.00";
    // 20 × 4.00 = 80.00, so the list is 185.00 + 80.00 - 50.00 = 215.00. This list has no tax, and
    // it shows its units with two decimals.
    QTest::newRow("misc units") << "GridSubContract" << 2 << 1 << "20" << "20.00" << "80.00"
                                << "1168.63|971.50|215.00";
    QTest::newRow("misc rate") << "GridSubContract" << 2 << 3 << "5" << "5.00" << "600.00"
                               << "1168.63|971.50|735.00";
}
void tst_frmDetailCost::typingReplacesTheCell()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    frmDetailCost *w = openWithExampleOne();
    w->RightGrid->setTextMatrix(1, 2, QStringLiteral("35yr Certainteed"));
    FlexGrid *g = w->findChild<FlexGrid *>(grid);
    TextBox *editor = grid == "RightGrid" ? w->txtRightGrid : grid == "LaborGrid" ? w->txtLabor : w->txtSubcontract;
    QVERIFY(g && editor);
    type(g, editor, row, col, typed);
    QTEST(g->TextMatrix(row, col), "cell");
    QTEST(g->TextMatrix(row, 4), "rowTotal");
    // The editor moved on and shows the next cell's own text.
    QVERIFY(g->Row() != row || g->Col() != col);
    // The editor must load the text of the cell it moved to. If it kept what was just typed, the
    // next Enter would write that into a second cell.
    QCOMPARE(editor->Text(), g->TextMatrix(g->Row(), g->Col()));
    QTEST(column(w->gridJobCostTotal, 2, 1, 3).join('|'), "jobMaterial");
}

// A units count, or a total, too large for money is refused as a whole with
// one message; the cells and the totals keep the numbers they had.
void tst_frmDetailCost::numberTooLargeIsRefusedOnce()
{
    frmDetailCost *w = openWithExampleOne();
    ScriptedMessageBoxes boxes;
    FlexGrid *g = w->GridSubContract;
    const QString total = g->TextMatrix(g->Rows() - 1, 4);
    const QString jobTotals = column(w->gridJobCostTotal, 2, 1, 3).join('|');
    // Gutters at 4.00: fifteen nines make a units count money cannot hold.
    type(g, w->txtSubcontract, 2, 1, QString(20, QLatin1Char('9')));
    // Leaving a cell can pass through more than one handler, so a count of one shows that the
    // refusal is not repeated on the way.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, NumberLimit::message());
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("120.00"));
    QCOMPARE(g->TextMatrix(g->Rows() - 1, 4), total);
    // Labour units whose row total money cannot hold: the same rule.
    const QString labour = w->LaborGrid->TextMatrix(1, 1);
    // Eights are used where nines were used before: here the count alone is acceptable, and it is
    // its product with the rate of 18 that is too large, so the other message is due.
    type(w->LaborGrid, w->txtLabor, 1, 1, QString(20, QLatin1Char('8')));
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].prompt, NumberLimit::totalMessage());
    QCOMPARE(w->LaborGrid->TextMatrix(1, 1), labour);
    // Moving on to another list leaves the labour editor. The refused number was already put back,
    // so this must not bring up a third message.
    clickListCell(w->RightGrid, 1, 3);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(column(w->gridJobCostTotal, 2, 1, 3).join('|'), jobTotals);
}

// A refused paste leaves the cell at 26 and the row at 845.00. The accepted 20 gives 650.00, with
// both ways of pasting.
void tst_frmDetailCost::pasteIntoUnitsTypesThrough_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("rowTotal");
    for (const char *key : {"Ctrl+V", "Shift+Insert"}) {
        QTest::addRow("%s, a number", key) << key << "20" << "20" << "650.00";
        QTest::addRow("%s, a dollar sign", key) << key << "$12.50" << "26" << "845.00";
        QTest::addRow("%s, a decimal comma", key) << key << "12,5" << "26" << "845.00";
        QTest::addRow("%s, an exponent", key) << key << "1e3" << "26" << "845.00";
    }
}

// The units cell's editor takes a paste as typing the same characters, or
// refuses it whole with a tip naming the refused character (the comma's
// own tip for a comma); the line's total follows what the cell shows.
void tst_frmDetailCost::pasteIntoUnitsTypesThrough()
{
    QFETCH(QString, key);
    QFETCH(QString, copied);
    frmDetailCost *w = openWithExampleOne();
    ScriptedMessageBoxes boxes;
    clickListCell(w->RightGrid, 1, 1);
    QVERIFY(w->txtRightGrid->isVisible());
    QGuiApplication::clipboard()->setText(copied);
    // Tips belong to the whole application, so one left from the row before would be taken for
    // this row's refusal.
    QToolTip::hideText();
    if (key == "Ctrl+V")
        QTest::keyClick(w->txtRightGrid, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(w->txtRightGrid, Qt::Key_Insert, Qt::ShiftModifier);
    const bool refused = copied != "20";
    // The click selects the cell's text, so an accepted paste replaces the 26 and is not joined to
    // it. A refused one leaves it whole, with no part of the pasted text let in.
    QCOMPARE(w->txtRightGrid->text(), refused ? QStringLiteral("26") : copied);
    QCOMPARE(QToolTip::isVisible(), refused);
    if (copied.contains(u','))
        QCOMPARE(QToolTip::text(), CommaTip::text());
    else if (refused)
        QCOMPARE(QToolTip::text(), TextBox::refusedTip(copied.at(copied.indexOf(QRegularExpression("[^0-9]")))));
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QTEST(w->RightGrid->TextMatrix(1, 1), "cell");
    QTEST(w->RightGrid->TextMatrix(1, 4), "rowTotal");
    // A refused paste is told by the tip alone; a message box would interrupt the typing.
    QVERIFY(boxes.asked().isEmpty());
}

void tst_frmDetailCost::benchmarkKeyOnLargeMaterialGrid()
{
    emptyLaborAndMiscLists();
    settings("[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0725\r\n");
    Forms::get<TEGDESK>();
    frmDetailCost *w = window();
    w->show();
    FlexGrid *g = w->RightGrid;
    // 304 rows are the heading, 300 lines and a tail of three. The tail has to be laid out again
    // after the growth, and that puts the subtotal in row 301.
    g->setRows(304);
    w->DisplayRightGridTotalRows();
    QCOMPARE(w->FirstTotalRow(), 301);
    for (int r = 1; r <= 300; ++r) {
        g->setTextMatrix(r, 1, "2");
        g->setTextMatrix(r, 2, QStringLiteral("Item %1").arg(r));
        g->setTextMatrix(r, 3, "3.25");
        // Row totals are set by hand to 2 × 3.25, because text put straight into the grid does not
        // pass through the editor that works them out.
        g->setTextMatrix(r, 4, "6.50");
    }
    g->setRow(150);
    g->setCol(1);
    w->RightGrid_Click();
    QTest::keyClick(w->txtRightGrid, Qt::Key_End); // edit the units in place
    // Fifty keys beside fifty Clip reads of the whole grid, best of three in
    // turns: a benchmark's figure.
    int keys = 0;
    // Both sizes are even. The keys alternate between adding a 5 and removing it, so each round
    // ends with the units back at 2.
    const int presses = benchSize(50, 1000);
    // The time for the keys is set against reading the whole grid as often on the same machine, so
    // the result is a ratio that a slow computer does not distort. Taking turns spreads a passing
    // disturbance over both sides.
    const FloorAndWork key = bestOfEach(
        [&] {
            return nsOf([&] {
                for (int i = 0; i < presses; ++i)
                    wholeGrid(g);
            });
        },
        [&] {
            return nsOf([&] {
                for (int i = 0; i < presses; ++i, ++keys)
                    QTest::keyClick(w->txtRightGrid, keys % 2 ? Qt::Key_Backspace : Qt::Key_5);
            });
        });
    // 300 lines of 6.50 make 1950.00. The subtotal is checked after the timing, so keys that were
    // fast because they skipped the totals would not pass.
    QCOMPARE(g->TextMatrix(w->FirstTotalRow(), 4), QStringLiteral("1950.00"));
    BENCH_FIGURE("keys on 300 material rows beside as many Clip reads: " + key.text(), key.ratio(), sanitizedRoom(20));
}

// Job totals of twelve digits, labour and other lines of 9,999 units at
// 999.99, at the normal size: every caption, button and cell shows its
// whole text.
void tst_frmDetailCost::noTextIsCut()
{
    frmDetailCost *w = window();
    w->show();
    const QString big = QStringLiteral("9,999,977,619.69");
    // Total rows are filled as well, so the widest text stands in each row of the price and total
    // columns. The figures are not worked out and need not agree with each other.
    for (int r = 1; r < w->RightGrid->Rows(); ++r) {
        w->RightGrid->setTextMatrix(r, 1, QStringLiteral("1,250"));
        w->RightGrid->setTextMatrix(r, 2, QStringLiteral("Timberline HDZ shingles"));
        w->RightGrid->setTextMatrix(r, 3, QStringLiteral("1,234.56"));
        w->RightGrid->setTextMatrix(r, 4, big);
    }
    for (FlexGrid *g : {w->LaborGrid, w->GridSubContract})
        for (int r = 1; r < g->Rows(); ++r) {
            g->setTextMatrix(r, 1, QStringLiteral("1,250"));
            g->setTextMatrix(r, 2, QStringLiteral("Tear off two layers"));
            g->setTextMatrix(r, 3, QStringLiteral("999.99"));
            g->setTextMatrix(r, 4, QStringLiteral("9,999,999.99"));
        }
    for (int r = 1; r < w->gridJobCostTotal->Rows(); ++r)
        w->gridJobCostTotal->setTextMatrix(r, 2, big);
    QCoreApplication::processEvents();
    gridsSideBySideWithin(w);
    // The helper's checks return from the helper only, so a failure there has to be looked for
    // before going on; the checks below would only add noise to it.
    if (QTest::currentTestFailed())
        return;
    // The arrow on the material caption leaves the caption's text free.
    QVERIFY(w->lblMaterialDetailCost->geometry().left() + w->lblMaterialDetailCost->indent()
            >= w->PicDetailCostUpDown->geometry().right());
    QVERIFY(w->lblMaterialPriceList->geometry().left() + w->lblMaterialPriceList->indent()
            > w->PicPriceListUpDown->geometry().right());
    // The panels hide the grids' right frames, never a column.
    for (FlexGrid *g : {w->LaborGrid, w->GridSubContract}) {
        int columns = 0;
        for (int c = 0; c < g->Cols(); ++c)
            columns += g->ColWidth(c);
        // Column widths are added up in twips and turned into pixels at the end, so rounding
        // happens once. The two extra pixels are for the grid's frame.
        QVERIFY2(twipsToPixels(columns) + 2 <= g->parentWidget()->width(), qPrintable(g->objectName()));
    }
    const QStringList cut = TextRoom::cutTexts(w);
    // Each cut text gets its own line in the log, since the failure message may be shortened when
    // many texts are cut at once.
    for (const QString &c : cut)
        qWarning("%s", qPrintable(c));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_frmDetailCost::twelveDigitFiguresShowWhole_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

// A million units at 999,999.99 in each grid, typed as a user types them:
// every figure the window works out shows whole, the window within the screen.
void tst_frmDetailCost::twelveDigitFiguresShowWhole()
{
    QFETCH(QSize, screen);
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen - QSize(0, 40)));
    frmDetailCost *w = openFromDesk();
    type(w->RightGrid, w->txtRightGrid, 1, 1, QStringLiteral("1000000"));
    QTest::keyClicks(w->txtRightGrid, QStringLiteral("Shingles"));
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtRightGrid, QStringLiteral("999999.99"));
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    type(w->LaborGrid, w->txtLabor, 1, 1, QStringLiteral("1000000"));
    QTest::keyClicks(w->txtLabor, QStringLiteral("Install roofing"));
    QTest::keyClick(w->txtLabor, Qt::Key_Return);
    QTest::keyClicks(w->txtLabor, QStringLiteral("999999.99"));
    QTest::keyClick(w->txtLabor, Qt::Key_Return);
    type(w->GridSubContract, w->txtSubcontract, 1, 1, QStringLiteral("1000000"));
    // Enter in the first units cell of this list goes down a row, so the description cell is
    // clicked and not reached by the keyboard.
    type(w->GridSubContract, w->txtSubcontract, 1, 2, QStringLiteral("Permit"));
    QTest::keyClicks(w->txtSubcontract, QStringLiteral("999999.99"));
    QTest::keyClick(w->txtSubcontract, Qt::Key_Return);
    clickListCell(w->gridJobCostTotal, 8, 3);
    // 1,000,000 × 999,999.99 = 999,999,990,000.00. Grid cells carry no thousands separators, so
    // the text is compared without them.
    QCOMPARE(w->RightGrid->TextMatrix(1, 4), QStringLiteral("999999990000.00"));
    // With taxes, profit and overhead on top, the job price comes to about 4.16 trillion. Only its
    // length is checked here, since the width of the text is what this test is about.
    QVERIFY(w->gridJobCostTotal->TextMatrix(7, 2).size() >= QStringLiteral("$1,000,000,000,000.00").size());
    // The grids are fitted once painted.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->repaint();
    QCoreApplication::processEvents();
    const QStringList cut = TextRoom::cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The grids stay within the window and side by side.
    gridsSideBySideWithin(w);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(w->x() >= 0 && w->x() + w->width() <= screen.width());
}

// One fixed layout whose height only the window itself changes: the frame
// asks for a title and a close button, never minimise or maximise.
void tst_frmDetailCost::frameHasOnlyItsCloseButton()
{
    emptyLaborAndMiscLists();
    frmDetailCost *w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const Qt::WindowFlags f = w->windowFlags();
    QCOMPARE(w->windowType(), Qt::Window);
    // With this flag Qt shows the title bar parts that are asked for by name and adds none of its
    // own, so the missing minimise and maximise flags below really mean missing buttons.
    QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(f.testFlag(Qt::WindowTitleHint));
    QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
}

void tst_frmDetailCost::listAtTheCostingsMostTakesNoLine_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("material") << QStringLiteral("material list");
    QTest::newRow("labor") << QStringLiteral("labor list");
    QTest::newRow("subcontract") << QStringLiteral("subcontract list");
}

// A list as long as the job's costing keeps: the click that would add a
// line tells so, by how much and what to do, and the list stays as it was.
void tst_frmDetailCost::listAtTheCostingsMostTakesNoLine()
{
    QFETCH(QString, list);
    frmDetailCost *w = openFromDesk();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    FlexGrid *g = list == "material list" ? w->RightGrid : list == "labor list" ? w->LaborGrid : w->GridSubContract;
    // Thousands of lines clicked in one by one would take minutes: the grid
    // grows as the click grows it.
    while (g->Rows() < basRtfRandom::kCostingGridRows)
        InsertGridRow(*g, 1);
    // The row whose click would start a new line is the first total row. With both taxes on, the
    // material and labour tails take three rows, so it is row 3,273 of 3,276; the other list has a
    // single total row, 3,275.
    const int adding = list == "material list" ? w->FirstTotalRow()
        : list == "labor list"                 ? w->FirstLaborTotalRow()
                                               : g->Rows() - 1;
    auto lines = [](FlexGrid *grid, int to) {
        QStringList out;
        for (int r = 0; r < to; ++r)
            out << column(grid, 0, r, r) + column(grid, 1, r, r) + column(grid, 2, r, r) + column(grid, 3, r, r)
                    + column(grid, 4, r, r);
        return out;
    };
    // Puts text in the last line above the totals, so that the list is full down to its end and
    // the click below has no free line to fall back on.
    g->setTextMatrix(adding - 1, 2, QStringLiteral("Drip edge"));
    const QStringList before = lines(g, adding);
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    // Clicks the total row itself, which is how a user asks for one more line once the list is
    // full.
    scrollAndClickCell(g, adding, 1, false);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("The %1 cannot take another line: it holds 3,276 lines where a job's costing keeps at "
                            "most 3,276 (1 too many). Remove lines that are no longer needed, or put the rest of "
                            "the work in a second job.")
                 .arg(list));
    // The row count and the lines are compared separately: a line added at the end would show in
    // the count, and one moved or emptied further up only in the texts.
    QCOMPARE(g->Rows(), basRtfRandom::kCostingGridRows);
    // The click still works the totals out; the lines above them stay.
    QCOMPARE(lines(g, adding), before);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// code has to be included below it for the test to link.
TEGWELL_TEST_MAIN(tst_frmDetailCost)
#include "tst_frmDetailCost.moc"
