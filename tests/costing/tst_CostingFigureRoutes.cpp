// One figure put into a costing grid's units or price cell by typing, by a
// paste or by the desk calculator's Transfer: the cell, its row's total, the
// grid's and the job's totals, the printed estimate and the job saved and
// opened again read the same whichever way it came.
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "calculators/frmCalculator.h"
#include "costing/frmDetailCost.h"
#include "costing/basGridToGrid.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/CostingByKey.h"
#include "support/GridClicks.h"
#include "support/KeyedBoxes.h"
#include "support/PdfText.h"
#include "support/TempFiles.h"

#include <QClipboard>
#include <QtTest>

namespace {

// What the user sees of the figure's line and of the totals it reaches.
struct Seen {
    QString cell, rowTotal, gridTotal, jobTotal;
    bool operator==(const Seen &o) const
    {
        return cell == o.cell && rowTotal == o.rowTotal && gridTotal == o.gridTotal && jobTotal == o.jobTotal;
    }
};

char *toString(const Seen &s)
{
    return QTest::toString(QStringLiteral("cell %1, row %2, grid %3, job %4")
                               .arg(s.cell, s.rowTotal, s.gridTotal, s.jobTotal));
}

// The grid of that name in a costing window, with its editor.
struct Target {
    FlexGrid *grid = nullptr;
    TextBox *editor = nullptr;
};

Target targetOf(QWidget *costing, const QString &grid)
{
    if (auto *p = qobject_cast<frmPricePerSqCosting *>(costing))
        return {p->RightGrid, p->txtRightGrid};
    auto *w = qobject_cast<frmDetailCost *>(costing);
    if (!w)
        return {};
    if (grid == "labour")
        return {w->LaborGrid, w->txtLabor};
    if (grid == "Misc/Other")
        return {w->GridSubContract, w->txtSubcontract};
    return {w->RightGrid, w->txtRightGrid};
}

int totalRow(QWidget *costing, const QString &grid)
{
    auto *w = qobject_cast<frmDetailCost *>(costing);
    if (!w)
        return -1;
    if (grid == "labour")
        return w->FirstLaborTotalRow();
    if (grid == "Misc/Other")
        return w->GridSubContract->Rows() - 1;
    return w->FirstTotalRow();
}

// A cell clicked, the figure put into its editor by route, and Enter where
// the route leaves the editor to the user.
void enter(const Target &t, int row, int col, const QString &route, const QString &figure)
{
    clickCell(t.grid, row, col);
    QVERIFY(t.editor->isVisible());
    if (route == "typed") {
        t.editor->selectAll();
        QTest::keyClicks(t.editor, figure);
        QTest::keyClick(t.editor, Qt::Key_Return);
    } else if (route == "pasted") {
        QGuiApplication::clipboard()->setText(figure);
        t.editor->selectAll();
        QTest::keyClick(t.editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(t.editor, Qt::Key_Return);
    } else {
        QTest::mouseDClick(t.editor, Qt::LeftButton);
        frmCalculator *calc = openCalculator();
        QVERIFY(calc);
        QTest::keyClicks(calc->focusHolder, QStringLiteral("30+12.5="));
        QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
        QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
    }
}

} // namespace

class tst_CostingFigureRoutes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void figureReadsTheSameByEveryRoute_data();
    void figureReadsTheSameByEveryRoute();
    void refusedPasteLeavesTheNextEnterItsOwn();
    void pasteBeginningWithTheSelectionIsTaken_data();
    void pasteBeginningWithTheSelectionIsTaken();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

void tst_CostingFigureRoutes::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    emptyLaborAndMiscLists();
    gFirstRun = false;
    gAddSalesTax = false;
    gAddPayRollTax = false;
    gProfitRate = Currency();
    gOverheadRate = Currency();
    gRoundUpBidPrice = false;
    gRoundUpMaterials = false;
    gRightGridEditByCalculator = false;
    gCalculatorQuickSquares = false;
    gSavedBidLoaded = false;
    gDetailCostData.clear();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
}

void tst_CostingFigureRoutes::cleanup()
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mGridsAreDirty = false;
    if (auto *w = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting")))
        w->mGridsAreDirty = false;
    PerSqCostingState::instance() = {};
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

void tst_CostingFigureRoutes::figureReadsTheSameByEveryRoute_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("route");
    // The calculator opens from these editors on a double click; the
    // labour and Misc/Other units take the roof's squares there instead.
    struct Row {
        const char *grid;
        int col;
        bool calculator;
    };
    const Row rows[] = {{"material", 1, true},   {"material", 3, true},   {"labour", 1, false},
                        {"labour", 3, true},     {"Misc/Other", 1, false}, {"Misc/Other", 3, true},
                        {"per-square list", 1, true}};
    for (const Row &r : rows) {
        for (const char *route : {"typed", "pasted", "transferred"}) {
            if (QLatin1String(route) == "transferred" && !r.calculator)
                continue;
            QTest::addRow("%s, %s, %s", r.grid, r.col == 1 ? "units" : "price", route)
                << QString::fromLatin1(r.grid) << r.col << QString::fromLatin1(route);
        }
    }
}

// A line of 30 at a figure of 42.50 (the calculator's 30 + 12.5 =), then the
// next line typed; the job saved, closed and opened again.
void tst_CostingFigureRoutes::figureReadsTheSameByEveryRoute()
{
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(QString, route);
    const QString cell = QStringLiteral("42.50");
    const bool detail = grid != "per-square list";
    QWidget *costing = costingByItsKey(detail);
    QVERIFY(costing);
    Target t = targetOf(costing, grid);
    QVERIFY(t.grid);
    const int other = col == 1 ? 3 : 1;
    t.grid->setTextMatrix(1, 2, QStringLiteral("Roof removal"));
    if (detail)
        t.grid->setTextMatrix(1, other, QStringLiteral("30"));
    // A price typed without its cents reads with them; units as typed.
    enter(t, 1, col, route, col == 3 ? QStringLiteral("42.5") : cell);
    if (QTest::currentTestFailed())
        return;
    if (detail) {
        // The next line typed as a user types it.
        enter(t, 2, 1, QStringLiteral("typed"), QStringLiteral("2"));
        enter(t, 2, 3, QStringLiteral("typed"), QStringLiteral("10"));
    }
    const auto seen = [&](QWidget *w) {
        const Target at = targetOf(w, grid);
        Seen s{at.grid->TextMatrix(1, col), at.grid->TextMatrix(1, 4), {}, {}};
        if (auto *d = qobject_cast<frmDetailCost *>(w)) {
            s.gridTotal = at.grid->TextMatrix(totalRow(w, grid), 4);
            s.jobTotal = d->gridJobCostTotal->TextMatrix(4, 2);
        } else {
            s.rowTotal.clear();
        }
        return s;
    };
    const Seen expected = detail ? Seen{cell, QStringLiteral("1275.00"), QStringLiteral("1295.00"),
                                        QStringLiteral("1295.00")}
                                 : Seen{cell, {}, {}, {}};
    QCOMPARE(seen(costing), expected);
    if (detail)
        QCOMPARE(Forms::get<TEGDESK>()->gridMainRecap->TextMatrix(4, 2), expected.jobTotal);

    // Saved with the job, and the job opened again in a fresh window.
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtLname->setText(QStringLiteral("Lee"));
    QString file = QStringLiteral("Lee.bid");
    {
        KeyedBoxes none({});
        QVERIFY(desk->FileSave(file, false));
        QVERIFY(Forms::tryUnload(costing));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(desk->FileOpen(file));
        QCOMPARE(none.prompts(), QStringList());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *back = costingByItsKey(detail);
    QVERIFY(back);
    QCOMPARE(seen(back), expected);
    if (!detail)
        return;

    // The estimate printed to a PDF file: its recap holds the job's figures.
    const QString pdf = m_dir.filePath(QStringLiteral("Estimate.pdf"));
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    {
        ScriptedMessageBoxes boxes;
        desk->cmdToolBar_Click(4);
        QVERIFY(boxes.asked().isEmpty());
    }
    const PdfReadBack printed = pdfText(pdf);
    QVERIFY2(printed.ran && printed.errors.isEmpty(), qPrintable(printed.errors));
    QVERIFY2(printed.text.contains(QStringLiteral("$1,295.00")), qPrintable(printed.text));
}

// Per-square list: a number too long for a units cell pasted over its 7; the
// box that says so answered by Enter; then Enter again, as after typing 7.
void tst_CostingFigureRoutes::refusedPasteLeavesTheNextEnterItsOwn()
{
    auto *w = static_cast<frmPricePerSqCosting *>(costingByItsKey(false));
    QVERIFY(w);
    FlexGrid *g = w->RightGrid;
    g->setTextMatrix(1, 1, QStringLiteral("7"));
    g->setTextMatrix(1, 2, QStringLiteral("30yr Comp"));
    // What Add from Job Cost would put back: 20 squares of the same material.
    FlexGrid *estimate = Forms::get<TEGDESK>()->Grid;
    estimate->setTextMatrix(1, 1, QStringLiteral("30yr Comp"));
    estimate->setTextMatrix(1, 2, QStringLiteral("20"));
    QVERIFY(showActive(w));
    clickCell(g, 1, 1);
    QVERIFY(w->txtRightGrid->isVisible() && w->txtRightGrid->hasFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("99999999999999999999"));
    w->txtRightGrid->selectAll();
    {
        KeyedBoxes ok({Qt::Key_Return});
        QTest::keyClick(w->txtRightGrid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ok.titles(), QStringList{QStringLiteral("Number too large")});
    }
    QTRY_VERIFY_WITH_TIMEOUT(w->txtRightGrid->hasFocus(), 60000);
    QCOMPARE(w->txtRightGrid->Text(), QStringLiteral("7"));
    QVERIFY(QApplication::focusWidget());
    {
        KeyedBoxes none({});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(none.prompts(), QStringList());
    }
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("7"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("30yr Comp"));
    QCOMPARE(g->TextMatrix(2, 2), QString());
    // Enter went on to the line's material, as it does after typing.
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 2);
    QVERIFY(w->txtRightGrid->isVisible());
}

void tst_CostingFigureRoutes::pasteBeginningWithTheSelectionIsTaken_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("figure");
    struct Cell {
        const char *grid, *name;
        int row, col;
    };
    // Every grid editor that takes a figure: the costing windows' units and
    // prices, the estimate's price per square and a divisor.
    const Cell cells[] = {{"material", "units", 1, 1},        {"material", "price", 1, 3},
                          {"labour", "units", 1, 1},          {"labour", "rate", 1, 3},
                          {"Misc/Other", "units", 1, 1},      {"Misc/Other", "price", 1, 3},
                          {"per-square list", "units", 1, 1}, {"estimate", "price per square", 10, 2},
                          {"estimate", "divisor", 4, 3}};
    const std::pair<const char *, const char *> figures[] = {{"6", "6.5"}, {"12", "12.50"}};
    for (const Cell &c : cells)
        for (const auto &[held, figure] : figures)
            QTest::addRow("%s %s, %s over %s", c.grid, c.name, figure, held)
                << QString::fromLatin1(c.grid) << c.row << c.col << QString::fromLatin1(held)
                << QString::fromLatin1(figure);
}

// A figure typed into a cell's editor, selected, and a figure that begins
// with it ("6.5" over "6") pasted over it: the cell reads what typing the
// figure there gives, with no word of refusal.
void tst_CostingFigureRoutes::pasteBeginningWithTheSelectionIsTaken()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, held);
    QFETCH(QString, figure);
    Target t;
    if (grid == "estimate") {
        TEGDESK *desk = estimateInFront();
        QVERIFY(desk);
        t = {desk->Grid, col == 3 ? desk->txtColThree : desk->txtColTwo};
    } else {
        QWidget *costing = costingByItsKey(grid != "per-square list");
        QVERIFY(costing);
        t = targetOf(costing, grid);
        t.grid->setTextMatrix(row, 2, QStringLiteral("Roof removal"));
    }
    const auto cellBy = [&](const QString &route) {
        clickCell(t.grid, row, col);
        if (!t.editor->isVisible())
            return QStringLiteral("no editor");
        KeyedBoxes none({});
        t.editor->selectAll();
        QTest::keyClicks(t.editor, held);
        t.editor->selectAll();
        if (route == "typed") {
            QTest::keyClicks(t.editor, figure);
        } else {
            QGuiApplication::clipboard()->setText(figure);
            QTest::keyClick(t.editor, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::keyClick(t.editor, Qt::Key_Return);
        if (!none.prompts().isEmpty())
            return QStringLiteral("asked: ") + none.prompts().join(u'|');
        return t.grid->TextMatrix(row, col);
    };
    const QString typed = cellBy(QStringLiteral("typed"));
    QVERIFY2(typed != held && CellValue(typed) == CellValue(figure), qPrintable(typed));
    QCOMPARE(cellBy(QStringLiteral("pasted")), typed);
}

TEGWELL_TEST_MAIN(tst_CostingFigureRoutes)
#include "tst_CostingFigureRoutes.moc"
