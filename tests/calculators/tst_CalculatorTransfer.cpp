#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "calculators/frmCalculator.h"
#include "costing/basGridToGrid.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/CostingByKey.h"
#include "support/GridClicks.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"

#include <QPointer>
#include <QToolTip>
#include <QtTest>

namespace {

// The editor opened on a cell of the grid by a user's click, the pointer
// brought there first as a hand brings it.
void pointAndClickCell(FlexGrid *g, int row, int col)
{
    QTest::mouseMove(g->viewport(), cellCentre(g, row, col));
    clickCell(g, row, col);
}

void ctrl(QWidget *w, Qt::Key key)
{
    QTest::keyPress(w, key, Qt::ControlModifier);
    QTest::keyRelease(w, key, Qt::ControlModifier);
}

// The first material row whose description reads line; -1 for none.
int rowReading(const FlexGrid *g, const QString &line)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == line)
            return r;
    return -1;
}

} // namespace

// The desk calculator's Transfer into the costing windows' grids.
class tst_CalculatorTransfer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void materialCellByDoubleClickTarget();
    void laborFollowUpsActOnTheCellWritten();
    void cellOutsideTheGridReceivesNothing();
    void perSquareMaterialListByDoubleClick();
    void perSquareMenuOpeningHasNoTarget();
    void quickSquaresLeavesAnOpenCalculatorsCell_data();
    void quickSquaresLeavesAnOpenCalculatorsCell();
    void quickSquaresWithNoCalculatorOpensItsPanel();
    void detailTransferFollowsItsLineWhenRowsComeAbove();
    void perSquareTransferFollowsItsLineWhenARowAboveGoes();
    void transferIntoAnotherJobIsRefused();
    void transferAfterNoToSavingIsRefused_data();
    void transferAfterNoToSavingIsRefused();
    void transferGoesToItsOwnLineOnly_data();
    void transferGoesToItsOwnLineOnly();
    void keypadTellsOfACommaAndTransfersWhatItShows_data();
    void keypadTellsOfACommaAndTransfersWhatItShows();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmDetailCost *window();
    frmCalculator *calculatorOn(frmDetailCost *w, const QString &grid, const QString &keys);
};

void tst_CalculatorTransfer::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    emptyLaborAndMiscLists();
    gFirstRun = false;
    gDetailPricingMode = true;
    gAddSalesTax = false;
    gAddPayRollTax = false;
    gRightGridEditByCalculator = false;
    gCalculatorQuickSquares = false;
    gSavedBidLoaded = false;
    gDetailCostData.clear();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

void tst_CalculatorTransfer::cleanup()
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mGridsAreDirty = false;
    PerSqCostingState::instance() = {};
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

frmDetailCost *tst_CalculatorTransfer::window()
{
    frmDetailCost *w = Forms::get<frmDetailCost>();
    w->show();
    w->mGridsAreDirty = false;
    w->mLastEditedGrid.clear();
    return w;
}

frmCalculator *tst_CalculatorTransfer::calculatorOn(frmDetailCost *w, const QString &grid, const QString &keys)
{
    w->openCalculatorOn(grid);
    auto *calc = qobject_cast<frmCalculator *>(Forms::find(QStringLiteral("frmCalculator")));
    if (calc)
        QTest::keyClicks(calc->focusHolder, keys);
    return calc;
}

// Detail costing: a material moved to the job, the calculator opened on its
// Units by a double click, then the estimate's materials added above it.
void tst_CalculatorTransfer::detailTransferFollowsItsLineWhenRowsComeAbove()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    auto *w = static_cast<frmDetailCost *>(costingByItsKey(true));
    QVERIFY(w);
    FlexGrid *g = w->RightGrid;
    int item = 1;
    while (item < w->LeftGrid->Rows() && w->LeftGrid->TextMatrix(item, 1) != QLatin1String("Turtle vent"))
        ++item;
    QVERIFY(item < w->LeftGrid->Rows());
    scrollAndClickCell(w->LeftGrid, item, 0, true);
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("Turtle vent"));
    pointAndClickCell(g, 1, 1);
    QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    frmCalculator *calc = openCalculator();
    QVERIFY(calc);
    FlexGrid *estimate = Forms::get<TEGDESK>()->Grid;
    estimate->setTextMatrix(1, 1, QStringLiteral("30yr Comp"));
    estimate->setTextMatrix(1, 2, QStringLiteral("25.33"));
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    const int vent = rowReading(g, QStringLiteral("Turtle vent"));
    QVERIFY(vent > 1);
    const QStringList above{g->TextMatrix(1, 1), g->TextMatrix(1, 4)};
    QTest::keyClicks(calc->focusHolder, "7");
    QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
    QCOMPARE(g->TextMatrix(vent, 1), QStringLiteral("7."));
    QCOMPARE((QStringList{g->TextMatrix(1, 1), g->TextMatrix(1, 4)}), above);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
}

// Per-square list: the calculator opened on line 3, then line 2 removed by
// Alt+Delete while it is open.
void tst_CalculatorTransfer::perSquareTransferFollowsItsLineWhenARowAboveGoes()
{
    gDetailPricingMode = false;
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    FlexGrid *g = w->RightGrid;
    g->setTextMatrix(2, 2, QStringLiteral("Ridge vent"));
    g->setTextMatrix(3, 2, QStringLiteral("Drip edge"));
    pointAndClickCell(g, 3, 1);
    QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    frmCalculator *calc = openCalculator();
    QVERIFY(calc);
    pointAndClickCell(g, 2, 1);
    {
        ScriptedMessageBoxes yes({MsgBoxResult::Yes});
        QTest::keyClick(w->txtRightGrid, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(yes.asked().size(), 1);
    }
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("Drip edge"));
    QTest::keyClicks(calc->focusHolder, "12");
    QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("12."));
    QCOMPARE(g->TextMatrix(3, 1), QString());
}

// The calculator opened on a line of one job; the estimate then starts a
// new one, whose costing window is another: the figure goes nowhere.
void tst_CalculatorTransfer::transferIntoAnotherJobIsRefused()
{
    gDetailPricingMode = false;
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    w->RightGrid->setTextMatrix(3, 2, QStringLiteral("Drip edge"));
    pointAndClickCell(w->RightGrid, 3, 1);
    QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    QPointer<frmCalculator> calc = openCalculator();
    QVERIFY(calc);
    w->mGridsAreDirty = false;
    Forms::unload(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *next = Forms::get<frmPricePerSqCosting>();
    next->show();
    next->RightGrid->setTextMatrix(3, 2, QStringLiteral("Drip edge"));
    QTest::keyClicks(calc->focusHolder, "9");
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains(QLatin1String("Nothing was transferred")));
    QCOMPARE(next->RightGrid->TextMatrix(3, 1), QString());
    QVERIFY(!next->mGridsAreDirty);
    QVERIFY(calc); // the figure stays on the calculator
}

void tst_CalculatorTransfer::transferAfterNoToSavingIsRefused_data()
{
    QTest::addColumn<bool>("detail");
    QTest::newRow("detail costing") << true;
    QTest::newRow("per square") << false;
}

// A job saved with a line; that line deleted and the same material added
// again into its row; the calculator opened on the new line; the costing
// window closed by its close box and No to saving: the window shows the
// job's lines again, and the figure is for none of them.
// A job with a line, saved and opened again; that line deleted and the same
// material added again into its row; the calculator opened on the new line;
// the costing window closed by its close box and No to saving, which hides
// it showing the job's lines again: the figure is for none of them.
void tst_CalculatorTransfer::transferAfterNoToSavingIsRefused()
{
    QFETCH(bool, detail);
    gDetailPricingMode = detail;
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    const QString vent = QStringLiteral("Turtle vent");
    auto ventByItsArrow = [&](FlexGrid *list, FlexGrid *g) {
        int item = 1;
        while (item < list->Rows() && list->TextMatrix(item, 1) != vent)
            ++item;
        QVERIFY(item < list->Rows());
        scrollAndClickCell(list, item, 0, true);
        QCOMPARE(g->TextMatrix(1, 2), vent);
    };
    {
        QWidget *first = costingByItsKey(detail);
        QVERIFY(first);
        ventByItsArrow(detail ? static_cast<frmDetailCost *>(first)->LeftGrid
                              : static_cast<frmPricePerSqCosting *>(first)->LeftGrid,
                       detail ? static_cast<frmDetailCost *>(first)->RightGrid
                              : static_cast<frmPricePerSqCosting *>(first)->RightGrid);
    }
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtLname->setText(QStringLiteral("Lee"));
    QString file = QStringLiteral("Lee.bid");
    {
        KeyedBoxes none({});
        QVERIFY(desk->FileSave(file, false));
        QVERIFY(desk->FileOpen(file));
        QCOMPARE(none.prompts(), QStringList());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> costing = costingByItsKey(detail);
    QVERIFY(costing);
    auto *dw = detail ? static_cast<frmDetailCost *>(costing.data()) : nullptr;
    auto *pw = detail ? nullptr : static_cast<frmPricePerSqCosting *>(costing.data());
    FlexGrid *list = detail ? dw->LeftGrid : pw->LeftGrid;
    FlexGrid *g = detail ? dw->RightGrid : pw->RightGrid;
    TextBox *editor = detail ? dw->txtRightGrid : pw->txtRightGrid;
    QAbstractButton *refresh = detail ? static_cast<QAbstractButton *>(dw->cmdRefreshPriceList)
                                      : static_cast<QAbstractButton *>(pw->cmdRefreshPriceList);
    QCOMPARE(g->TextMatrix(1, 2), vent);
    pointAndClickCell(g, 1, 1);
    {
        KeyedBoxes yes({Qt::Key_Y});
        QTest::keyClick(editor, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(yes.prompts(), QStringList{QStringLiteral("Remove this row?")});
    }
    QCOMPARE(g->TextMatrix(1, 2), QString());
    QTest::mouseClick(refresh, Qt::LeftButton);
    ventByItsArrow(list, g);
    pointAndClickCell(g, 1, 1);
    QTest::mouseDClick(editor, Qt::LeftButton);
    QPointer<frmCalculator> calc = openCalculator();
    QVERIFY(calc);
    QVERIFY(showActive(costing));
    {
        KeyedBoxes no({Qt::Key_N});
        costing->close();
        QCOMPARE(no.prompts().size(), 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(costing && costing->isHidden());
    QCOMPARE(g->TextMatrix(1, 2), vent);
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("1"));
    QVERIFY(calc && showActive(calc));
    QTest::keyClicks(calc->focusHolder, "7");
    {
        KeyedBoxes ok({Qt::Key_Return});
        QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
        QCOMPARE(ok.prompts(), QStringList{QStringLiteral("The line this figure was for is no longer in the list.\r\n"
                                                          "Nothing was transferred.")});
    }
    QVERIFY(costing);
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("1"));
}

void tst_CalculatorTransfer::transferGoesToItsOwnLineOnly_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("between");
    QTest::addColumn<int>("calcRow");   // the line the calculator is opened on
    QTest::addColumn<int>("lineRow");   // where that line's row stands at the Transfer; -1 gone
    QTest::addColumn<int>("twinRow");
    QTest::addColumn<QString>("lineUnits");
    QTest::addColumn<QString>("twinUnits");
    QTest::addColumn<bool>("refused");
    QTest::newRow("detail: line deleted") << true << "delete" << 1 << -1 << 1 << "" << "1" << true;
    QTest::newRow("per square: line deleted") << false << "delete" << 1 << -1 << 1 << "" << "1" << true;
    QTest::newRow("detail: Clear, the line added again into its row")
        << true << "clear" << 1 << 1 << 2 << "1" << "1" << true;
    QTest::newRow("detail: line emptied, added again into its row")
        << true << "empty" << 2 << 2 << 1 << "1" << "2" << true;
    QTest::newRow("per square: line emptied, added again into its row")
        << false << "empty" << 2 << 2 << 1 << "1" << "2" << true;
    QTest::newRow("detail: Add puts a line above it and its twin")
        << true << "import" << 2 << 3 << 2 << "7." << "2" << false;
    QTest::newRow("per square: Add from Job Cost puts a line above it and its twin")
        << false << "import" << 2 << 3 << 2 << "7." << "2" << false;
}

// A material the job already holds (2 units, row 1) added again from the
// price list by its ">" with Yes to the duplicate question (1 unit, row 2);
// the calculator opened on one of the two; then, by mouse and keys, the line
// deleted by Alt+Delete, cleared or emptied and the same material added into
// its row again, or the estimate's materials added above both. The figure
// goes to the line it was opened for, wherever its row went, and to no
// other: a line that took a gone line's place, of the same name or not, is
// another line.
void tst_CalculatorTransfer::transferGoesToItsOwnLineOnly()
{
    QFETCH(bool, detail);
    QFETCH(QString, between);
    QFETCH(int, calcRow);
    QFETCH(int, lineRow);
    QFETCH(int, twinRow);
    QFETCH(QString, lineUnits);
    QFETCH(QString, twinUnits);
    QFETCH(bool, refused);
    gDetailPricingMode = detail;
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    QWidget *costing = costingByItsKey(detail);
    QVERIFY(costing);
    auto *dw = detail ? static_cast<frmDetailCost *>(costing) : nullptr;
    auto *pw = detail ? nullptr : static_cast<frmPricePerSqCosting *>(costing);
    FlexGrid *list = detail ? dw->LeftGrid : pw->LeftGrid;
    FlexGrid *g = detail ? dw->RightGrid : pw->RightGrid;
    TextBox *editor = detail ? dw->txtRightGrid : pw->txtRightGrid;
    QAbstractButton *refresh = detail ? static_cast<QAbstractButton *>(dw->cmdRefreshPriceList)
                                      : static_cast<QAbstractButton *>(pw->cmdRefreshPriceList);
    QAbstractButton *add = detail ? static_cast<QAbstractButton *>(dw->cmdAddToMaterialList)
                                  : static_cast<QAbstractButton *>(pw->cmdAddToMaterialList);
    const QString vent = QStringLiteral("Turtle vent");
    // The price list's ">" of the vent, asked for a duplicate or not.
    auto ventByItsArrow = [&](const QList<Qt::Key> &answers) {
        int item = 1;
        while (item < list->Rows() && list->TextMatrix(item, 1) != vent)
            ++item;
        QVERIFY(item < list->Rows());
        KeyedBoxes boxes(answers);
        scrollAndClickCell(list, item, 0, true);
        QCOMPARE(boxes.titles().size(), answers.size());
    };
    // The open editor's text taken away by Backspace, then Enter.
    auto emptyByKeys = [&] {
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_End);
        for (qsizetype n = editor->Text().size(); n > 0; --n)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    int item = 1;
    while (item < list->Rows() && list->TextMatrix(item, 1) != vent)
        ++item;
    QVERIFY(item < list->Rows());
    g->setTextMatrix(1, 1, QStringLiteral("2"));
    g->setTextMatrix(1, 2, vent);
    g->setTextMatrix(1, 3, list->TextMatrix(item, 2));
    ventByItsArrow({Qt::Key_Y});
    QCOMPARE(g->TextMatrix(2, 2), vent);
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("1"));

    pointAndClickCell(g, calcRow, 1);
    QVERIFY(editor->isVisible());
    QTest::mouseDClick(editor, Qt::LeftButton);
    QPointer<frmCalculator> calc = openCalculator();
    QVERIFY(calc);
    QVERIFY(showActive(costing));
    if (between == QLatin1String("delete")) {
        pointAndClickCell(g, calcRow, 1);
        KeyedBoxes yes({Qt::Key_Y});
        QTest::keyClick(editor, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(yes.prompts(), QStringList{QStringLiteral("Remove this row?")});
    } else if (between == QLatin1String("clear")) {
        QTest::mouseClick(dw->cmdClearRightGrid, Qt::LeftButton);
        QCOMPARE(g->TextMatrix(1, 2), QString());
        QTest::mouseClick(refresh, Qt::LeftButton);
        ventByItsArrow({});
        QTest::mouseClick(refresh, Qt::LeftButton);
        ventByItsArrow({Qt::Key_Y});
    } else if (between == QLatin1String("empty")) {
        pointAndClickCell(g, calcRow, 1);
        emptyByKeys(); // Enter goes on to the material
        QCOMPARE(g->Row(), calcRow);
        QCOMPARE(g->Col(), 2);
        emptyByKeys();
        QCOMPARE(g->TextMatrix(calcRow, 1), QString());
        QCOMPARE(g->TextMatrix(calcRow, 2), QString());
        QTest::mouseClick(refresh, Qt::LeftButton);
        ventByItsArrow({Qt::Key_Y});
    } else {
        FlexGrid *estimate = Forms::get<TEGDESK>()->Grid;
        estimate->setTextMatrix(1, 1, QStringLiteral("30yr Comp"));
        estimate->setTextMatrix(1, 2, QStringLiteral("25.33"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("30yr Comp"));
    }
    if (lineRow > 0)
        QCOMPARE(g->TextMatrix(lineRow, 2), vent);
    QCOMPARE(g->TextMatrix(twinRow, 2), vent);
    QCOMPARE(rowReading(g, vent), std::min(lineRow > 0 ? lineRow : twinRow, twinRow));

    QVERIFY(showActive(calc));
    QTest::keyClicks(calc->focusHolder, "7");
    {
        KeyedBoxes ok({Qt::Key_Return});
        QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
        const QStringList refusal{QStringLiteral("The line this figure was for is no longer in the list.\r\n"
                                                 "Nothing was transferred.")};
        QCOMPARE(ok.prompts(), refused ? refusal : QStringList());
    }
    if (lineRow > 0)
        QCOMPARE(g->TextMatrix(lineRow, 1), lineUnits);
    QCOMPARE(g->TextMatrix(twinRow, 1), twinUnits);
    // A refused figure stays on the calculator.
    QCOMPARE(IsFormLoaded(QStringLiteral("frmCalculator")), refused);
}

void tst_CalculatorTransfer::materialCellByDoubleClickTarget()
{
    frmDetailCost *w = window();
    FlexGrid *g = w->RightGrid;
    g->setTextMatrix(3, 2, QStringLiteral("Nails"));
    g->setTextMatrix(3, 3, QStringLiteral("10.00"));
    g->setRow(3);
    g->setCol(1);
    frmCalculator *calc = calculatorOn(w, QStringLiteral("RightGrid"), "2*12.5=");
    QVERIFY(calc);
    QCOMPARE(calc->mCallingForm, QStringLiteral("Detail Cost"));
    QVERIFY(calc->cmdTransfer->isEnabled());
    // The user goes on working elsewhere in the grid meanwhile.
    g->setRow(1);
    g->setCol(3);
    w->txtRightGrid->setText(QStringLiteral("typed"));
    calc->cmdTransfer_Click();
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("25.00"));
    QCOMPARE(g->TextMatrix(3, 4), QStringLiteral("250.00"));
    QCOMPARE(g->TextMatrix(1, 1), QString());
    QCOMPARE(w->txtRightGrid->Text(), QString());
    QVERIFY(w->mGridsAreDirty);
    QCOMPARE(w->mLastEditedGrid, QStringLiteral("Material Detail Cost"));
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
}

void tst_CalculatorTransfer::laborFollowUpsActOnTheCellWritten()
{
    frmDetailCost *w = window();
    FlexGrid *g = w->LaborGrid;
    g->setTextMatrix(4, 1, QStringLiteral("2"));
    g->setRow(4);
    g->setCol(3);
    frmCalculator *calc = calculatorOn(w, QStringLiteral("LaborGrid"), "25");
    QVERIFY(calc);
    g->setRow(6);
    g->setCol(1);
    calc->cmdTransfer_Click();
    // As typing 25 and Enter writes them.
    QCOMPARE(g->TextMatrix(4, 3), QStringLiteral("25.00"));
    QCOMPARE(g->TextMatrix(4, 4), QStringLiteral("50.00"));
    QCOMPARE(g->TextMatrix(6, 4), QString());
    // The editor ran on (5, 1) and moved on from there.
    QCOMPARE(g->Row(), 5);
    QCOMPARE(g->Col(), 2);
    QCOMPARE(w->mLastEditedGrid, QStringLiteral("Labor"));
}

void tst_CalculatorTransfer::cellOutsideTheGridReceivesNothing()
{
    frmDetailCost *w = window();
    const QString before = w->RightGrid->TextMatrix(1, 1);
    CalculatorTarget target;
    target.mGrid = QStringLiteral("RightGrid");
    target.mRow = 500;
    target.mCol = 1;
    frmCalculator *calc = frmCalculator::Open(target);
    QTest::keyClicks(calc->focusHolder, "9");
    calc->cmdTransfer_Click();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
    QVERIFY(!w->mGridsAreDirty);
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), before);
}


// The per-square material list's Units cell (3, 1), as a user reaches it: a
// double click in the cell's editor opens the calculator on that cell.
void tst_CalculatorTransfer::perSquareMaterialListByDoubleClick()
{
    gDetailPricingMode = false;
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    FlexGrid *g = w->RightGrid;
    g->setTextMatrix(3, 2, QStringLiteral("Drip edge"));
    pointAndClickCell(g, 3, 1);
    QVERIFY(w->txtRightGrid->isVisible());
    QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    frmCalculator *calc = openCalculator();
    QVERIFY(calc);
    QCOMPARE(calc->mCallingForm, QStringLiteral("frmPricePerSqCosting"));
    QCOMPARE(calc->mGrid, QStringLiteral("RightGrid"));
    QCOMPARE(calc->mRow, qint16(3));
    QCOMPARE(calc->mCol, qint16(1));
    QVERIFY(calc->cmdTransfer->isEnabled());
    QTest::keyClicks(calc->focusHolder, "2*12.5=");
    QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("25.00"));
    QCOMPARE(g->TextMatrix(3, 4), QString()); // nothing is recomputed here
    // The editor still over the cell shows the figure: Enter there keeps it.
    QCOMPARE(w->txtRightGrid->Text(), QStringLiteral("25.00"));
    QVERIFY(w->mGridsAreDirty);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
    // Moving on copies nothing of the editor over the result.
    pointAndClickCell(g, 4, 1);
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("25.00"));

    // Again there: a number typed and sent at once keeps its point.
    pointAndClickCell(g, 3, 1);
    QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    calc = openCalculator();
    QVERIFY(calc);
    QTest::keyClicks(calc->focusHolder, "25");
    ctrl(calc->focusHolder, Qt::Key_T);
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("25."));
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));

    // Sent before anything is typed ("0."): nothing happens, it stays open.
    pointAndClickCell(g, 3, 1);
    QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    calc = openCalculator();
    QVERIFY(calc);
    ctrl(calc->focusHolder, Qt::Key_T);
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("25."));
    QVERIFY(IsFormLoaded(QStringLiteral("frmCalculator")));

    // A description cell is no calculator cell.
    calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pointAndClickCell(g, 3, 2);
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Open calculator from Units column\r\nInvalid column for calculator"));
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
}

void tst_CalculatorTransfer::perSquareMenuOpeningHasNoTarget()
{
    gDetailPricingMode = false;
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    const QString before = w->RightGrid->TextMatrix(1, 1);
    w->findChild<QAction *>(QStringLiteral("xxmnuCalculator"))->trigger();
    frmCalculator *calc = openCalculator();
    QVERIFY(calc);
    QCOMPARE(calc->mCallingForm, QStringLiteral("Per Sq Pricing"));
    QVERIFY(!calc->cmdTransfer->isEnabled());
    QTest::keyClicks(calc->focusHolder, "12.5");
    ctrl(calc->focusHolder, Qt::Key_T);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), before);
    QVERIFY(!w->mGridsAreDirty);
}

void tst_CalculatorTransfer::quickSquaresLeavesAnOpenCalculatorsCell_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("worksheetKey");
    QTest::newRow("detail labour Rate") << true << false;
    QTest::newRow("per-square material list") << false << false;
    QTest::newRow("worksheet's calculator key on the open one") << true << true;
}

// A calculator opened on a cell, then Quick Squares asked for on the estimate
// (and, before that, the worksheet's calculator key pressed): the open
// calculator stays on its tape and still sends the result to its cell.
void tst_CalculatorTransfer::quickSquaresLeavesAnOpenCalculatorsCell()
{
    QFETCH(bool, detail);
    QFETCH(bool, worksheetKey);
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "LaborData.dat"}));
    QWidget *costing = costingByItsKey(detail);
    QVERIFY(costing);
    FlexGrid *g;
    int row, col;
    if (detail) {
        auto *w = static_cast<frmDetailCost *>(costing);
        g = w->LaborGrid;
        row = 1;
        col = 3;
        QCOMPARE(g->TextMatrix(row, 2), QStringLiteral("Install roofing"));
        QCOMPARE(g->TextMatrix(row, col), QStringLiteral("18"));
        pointAndClickCell(g, row, col);
        QVERIFY(w->txtLabor->isVisible());
        QTest::mouseDClick(w->txtLabor, Qt::LeftButton);
    } else {
        auto *w = static_cast<frmPricePerSqCosting *>(costing);
        g = w->RightGrid;
        row = 3;
        col = 1;
        g->setTextMatrix(row, 2, QStringLiteral("Drip edge"));
        pointAndClickCell(g, row, col);
        QVERIFY(w->txtRightGrid->isVisible());
        QTest::mouseDClick(w->txtRightGrid, Qt::LeftButton);
    }
    frmCalculator *calc = openCalculator();
    QVERIFY(calc);
    if (worksheetKey) {
        estimateInFront()->cmdToolBar[13]->click();
        auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
        QVERIFY(sheet && showActive(sheet));
        sheet->GridMaterial->setFocus();
        QTest::keyClick(sheet->GridMaterial, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(openCalculator(), calc);
        QVERIFY(calc->cmdTransfer->isHidden());
    }
    TEGDESK *desk = estimateInFront();
    QVERIFY(desk);
    QTest::keyClick(desk, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(openCalculator(), calc);
    QVERIFY(gCalculatorQuickSquares);
    QVERIFY(!calc->PicAll->isHidden());
    QVERIFY(calc->PicTimes->isHidden());
    QCOMPARE(calc->windowTitle(), QStringLiteral(" Multi-function Calculator"));
    QVERIFY(calc->cmdTransfer->isEnabled());
    QVERIFY(!calc->cmdTransferTimes->isEnabled());
    QVERIFY(showActive(calc));
    QTest::keyClicks(calc->focusHolder, "37");
    ctrl(calc->focusHolder, Qt::Key_T);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
    QVERIFY(!gCalculatorQuickSquares);
    // A labour rate reads with its cents; the list's units as sent.
    QCOMPARE(g->TextMatrix(row, col), detail ? QStringLiteral("37.00") : QStringLiteral("37."));
}

// With no calculator open, Quick Squares opens one on its own panel, whose
// Transfer is off.
void tst_CalculatorTransfer::quickSquaresWithNoCalculatorOpensItsPanel()
{
    TEGDESK *desk = estimateInFront();
    QVERIFY(desk);
    QTest::keyClick(desk, Qt::Key_U, Qt::ControlModifier);
    frmCalculator *calc = openCalculator();
    QVERIFY(calc && calc->isVisible());
    QVERIFY(!calc->PicTimes->isHidden());
    QVERIFY(calc->PicAll->isHidden());
    QCOMPARE(calc->windowTitle(), QStringLiteral(" Quick Squares"));
    QVERIFY(!calc->cmdTransferTimes->isEnabled());
    QVERIFY(calc->mFromTegdesk);
    QVERIFY(calc->mGrid.isEmpty());
}

void tst_CalculatorTransfer::keypadTellsOfACommaAndTransfersWhatItShows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("cell"); // the price cell after Transfer
    QTest::newRow("decimal comma") << "12,5" << "125." << "125.00";
    QTest::newRow("thousands comma") << "1,234.50" << "1234.50" << "1234.50";
    QTest::newRow("comma alone") << "," << "0." << "";
}

// The keypad drops a comma as every number box does and says so at its
// display, where the user looks; Transfer hands on the figure shown.
void tst_CalculatorTransfer::keypadTellsOfACommaAndTransfersWhatItShows()
{
    QFETCH(QString, typed);
    frmDetailCost *w = window();
    FlexGrid *g = w->LaborGrid;
    g->setTextMatrix(4, 1, QStringLiteral("2"));
    g->setRow(4);
    g->setCol(3);
    frmCalculator *calc = calculatorOn(w, QStringLiteral("LaborGrid"), QString());
    QVERIFY(calc);
    QApplication::setActiveWindow(calc);
    QToolTip::hideText();
    bool told = false;
    for (QChar c : typed) {
        QTest::keyClicks(calc->focusHolder, QString(c));
        told = told || (QToolTip::isVisible() && QToolTip::text() == CommaTip::text());
    }
    QVERIFY(told);
    QTEST(calc->lblResult->text(), "display");
    calc->cmdTransfer_Click();
    QTEST(g->TextMatrix(4, 3), "cell");
}

TEGWELL_TEST_MAIN(tst_CalculatorTransfer)
#include "tst_CalculatorTransfer.moc"
