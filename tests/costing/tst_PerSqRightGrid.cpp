/*
 * Checks the grid helpers behind the per-square costing by running them on FlexGridModel objects,
 * so no window is opened. Small builders fill a costing list, a job cost grid and a price grid;
 * the tests pass these to the helpers and compare cells, row counts, keys or saved text. Row 0
 * holds headings and column 0 stays empty, so data starts at row 1, column 1. The import tests
 * pass one set of row keys from call to call, because each import finds its own earlier rows
 * through it. Their steps therefore depend on the order in which they run.
 */
#include "costing/PerSqRightGrid.h"
#include "support/AppMain.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/runtime/AppError.h"

#include <QtTest>

using namespace PerSqRightGrid;

namespace {

// The default 29 rows are one heading row and 28 data rows, so row 28 is the last that can be
// filled before the grid has to grow.
void layOut(FlexGridModel &g, int rows = 29)
{
    g.setCols(5);
    g.setRows(rows);
    g.setTextMatrix(0, 1, QStringLiteral("Units"));
    g.setTextMatrix(0, 2, QStringLiteral("Material"));
}

// Cell 0 of the list goes to column 1. A short list leaves the remaining columns as they were:
// {"1", "Ridge Cap"} sets units and material and touches neither price nor total.
void setRow(FlexGridModel &g, int r, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c)
        g.setTextMatrix(r, c + 1, cells[c]);
}

QStringList row(const FlexGridModel &g, int r)
{
    return {g.TextMatrix(r, 1), g.TextMatrix(r, 2), g.TextMatrix(r, 3), g.TextMatrix(r, 4)};
}

// Line i lands in row i + 1, below the heading row. The fixed 12 rows hold at most 11 lines; a
// longer list needs a larger row count here.
FlexGridModel jobCost(const QList<QPair<QString, QString>> &lines)
{
    FlexGridModel g;
    g.setCols(5);
    g.setRows(12);
    for (int i = 0; i < lines.size(); ++i) {
        g.setTextMatrix(i + 1, 1, lines[i].first);
        g.setTextMatrix(i + 1, 2, lines[i].second);
        g.setTextMatrix(i + 1, 3, QStringLiteral("1")); // each row counts by its divisor
    }
    return g;
}

// Unlike the job cost grid, this one is sized to its lines, so no blank rows follow the last
// price.
FlexGridModel priceLines(const QList<QPair<QString, QString>> &lines)
{
    FlexGridModel g;
    g.setCols(4);
    g.setRows(int(lines.size()) + 1);
    for (int i = 0; i < lines.size(); ++i) {
        g.setTextMatrix(i + 1, 1, lines[i].first);
        g.setTextMatrix(i + 1, 2, lines[i].second);
        g.setTextMatrix(i + 1, 3, QStringLiteral("1")); // each row counts by its divisor
    }
    return g;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and supplies the
// rows for the slot of the same name, so the two must agree on column names and types.
class tst_PerSqRightGrid : public QObject {
    Q_OBJECT
private slots:
    void layoutErrorText()
    {
        QCOMPARE(PerSqRightGrid::LayoutErrorText(QStringLiteral("OrderRightGrid"), 380, QStringLiteral("Invalid property value"), 130),
                 QStringLiteral("Error 380 (Invalid property value) in procedure OrderRightGrid of Form frmPricePerSqCosting, Line: 130"));
    }
    void findEmptyRow_data()
    {
        QTest::addColumn<int>("lastFilled"); // 0: empty list
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("result");     // -1: error 501
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("empty list") << 0 << 1 << 1 << 29;
        // Only row 12 is filled, yet the answer is 13 and not 1: the row wanted is the one after
        // the last filled row, and gaps above it are passed over.
        QTest::newRow("row 12") << 12 << 1 << 13 << 29;
        QTest::newRow("row 27 keeps the rows") << 27 << 1 << 28 << 29;
        // With 29 rows the highest index is 28. When that row is taken the answer is 29, which
        // exists only because the call adds a row.
        QTest::newRow("row 28 grows the grid") << 28 << 1 << 29 << 30;
        QTest::newRow("start past the rows") << 5 << 29 << -1 << 29;
    }
    void findEmptyRow()
    {
        QFETCH(int, lastFilled);
        QFETCH(int, startRow);
        QFETCH(int, result);
        QFETCH(int, rowsAfter);
        FlexGridModel g;
        layOut(g);
        if (lastFilled)
            g.setTextMatrix(lastFilled, 2, QStringLiteral("Shingles"));
        if (result < 0) {
            try {
                FindEmptyRowInGrid2(g, startRow, 2, QString(), -1);
                QFAIL("no error");
            } catch (const AppError &e) {
                QCOMPARE(e.number(), 501);
                QCOMPARE(e.description(), QStringLiteral("Invalid Row Specified"));
            }
        } else {
            QCOMPARE(FindEmptyRowInGrid2(g, startRow, 2, QString(), -1), result);
        }
        QCOMPARE(g.Rows(), rowsAfter);
        // Five columns have indexes 0 to 4, so column 5 is refused even though the starting row is
        // valid.
        QVERIFY_THROWS_EXCEPTION(AppError, FindEmptyRowInGrid2(g, 1, 5, QString(), -1));
    }

    void insertRow_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<QStringList>("column"); // column 2 of rows 1..10 after
        QTest::newRow("inside") << 3 << QStringList{"1", "2", "", "3", "4", "5", "6", "7", "8", "9"};
        // Rows run from 0 to 9 before the call, so position 11 lies beyond the end. The blank row
        // becomes row 10 and leaves no gap.
        QTest::newRow("past the end appends") << 11 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", ""};
    }
    void insertRow()
    {
        QFETCH(int, p);
        QFETCH(QStringList, column);
        FlexGridModel g;
        layOut(g, 10);
        for (int r = 1; r < 10; ++r)
            g.setTextMatrix(r, 2, QString::number(r));
        InsertRowInGrid2(g, p);
        QCOMPARE(g.Rows(), 11);
        // The current row ends on the last row in both cases, not on the inserted one.
        QCOMPARE(g.Row(), 10);
        QStringList got;
        for (int r = 1; r <= 10; ++r)
            got << g.TextMatrix(r, 2);
        QCOMPARE(got, column);
    }

    void rowsToAdd()
    {
        // Both results equal 13680 less the first three arguments, divided by 275. Here 13680 -
        // 4675 = 9005, and below 13680 - 9015 = 4665, which gives 16.9636. The fraction is kept,
        // so a caller needing whole rows must round.
        QVERIFY(qAbs(RowsToAdd(3000, 1275, 400, 240) - 9005.0 / 275) < 1e-9);
        QVERIFY(qAbs(RowsToAdd(7050, 1275, 690, 240) - 16.9636) < 1e-4);
        // The height covers one row fewer than the count, and the height per row varies with the
        // count: 7424 is 29 * 256, while 18 rows use 240, 19 use 258 and 36 use 254. Zero rows
        // give 0, not a negative height.
        QCOMPARE(WorkOrderHeight(30, 240), 7424);
        QCOMPARE(WorkOrderHeight(18, 240), 17 * 240);
        QCOMPARE(WorkOrderHeight(19, 240), 18 * 258);
        QCOMPARE(WorkOrderHeight(36, 240), 35 * 254);
        QCOMPARE(WorkOrderHeight(0, 240), 0);
    }

    // The costing block byte for byte, and read back into a fresh list.
    void costingBlock()
    {
        FlexGridModel g;
        layOut(g);
        setRow(g, 1, {"25", "Shingles", "30", "750.00"});
        setRow(g, 2, {"1", "Ridge Cap"});
        const QString block = SaveGridData(g);
        QString text = QStringLiteral("\tUnits\tMaterial\t\t\r\t25\tShingles\t30\t750.00\r\t1\tRidge Cap\t\t\r");
        for (int i = 0; i < 26; ++i)
            text += QStringLiteral("\t\t\t\t\r");
        // The carriage return separates rows and does not end the last one, so 29 rows carry 28 of
        // them.
        text.chop(1);
        QCOMPARE(block, QStringLiteral("000185||DATASTART:") + text + QStringLiteral(":DATAEND||"));
        // The prefix counts only the text between the markers, 185 characters. The six digits, the
        // bars and the markers add 28, which makes 213.
        QCOMPARE(block.size(), 213);
        QCOMPARE(g.Col(), 0);

        FlexGridModel back;
        layOut(back);
        ProcessGrids(back, block);
        QCOMPARE(back.Rows(), 29);
        QCOMPARE(back.Clip(), g.Clip());

        FlexGridModel fresh;
        layOut(fresh);
        // This 185 is the size of the whole block and matches the earlier prefix only by chance:
        // an unfilled list has 157 characters of text, plus the same 28.
        QCOMPARE(SaveGridData(fresh).size(), 185);
    }

    void blockReadsItsRowsAndRefusesTooMany()
    {
        FlexGridModel g;
        layOut(g, 40);
        g.setTextMatrix(39, 2, QStringLiteral("Nails"));
        FlexGridModel back;
        layOut(back);
        // The second block must be ignored: reading stops where the first block ends, and the
        // 29-row grid grows to the 40 rows found there.
        ProcessGrids(back, SaveGridData(g) + QStringLiteral("000003||DATASTART:a\tb:DATAEND||"));
        QCOMPARE(back.Rows(), 40);
        QCOMPARE(back.TextMatrix(39, 2), QStringLiteral("Nails"));

        QString huge;
        for (int i = 0; i < 5001; ++i)
            huge += QStringLiteral("\t\t\t\t\r");
        FlexGridModel kept;
        layOut(kept);
        kept.setTextMatrix(1, 2, QStringLiteral("Kept"));
        QVERIFY_THROWS_EXCEPTION(AppError, ProcessGrids(kept, QStringLiteral("%1||DATASTART:").arg(huge.size(), 6, 10, QLatin1Char('0')) + huge + QStringLiteral(":DATAEND||")));
        // The refusal has to come before the grid is resized or cleared, so a block with too many
        // rows costs the user nothing.
        QCOMPARE(kept.Rows(), 29);
        QCOMPARE(kept.TextMatrix(1, 2), QStringLiteral("Kept"));
    }

    // Repeated imports replace their own rows and move the user's rows along.
    void importFromJobCost()
    {
        FlexGridModel list;
        layOut(list);
        setRow(list, 1, {"1", "Drip edge"});
        setRow(list, 2, {"2", "Vent"});
        setRow(list, 3, {"4", "Nails"});
        // Prices are found without regard to case or outer spaces, while the list shows the job
        // cost's spelling, "Shingles" and "Ridge Cap".
        const FlexGridModel prices = priceLines({{"  shingles  ", "30"}, {"Ridge cap", "52.5"}});
        QSet<quint64> K;
        QVERIFY(ImportJobCost(list, jobCost({{"Shingles", "24.3"}, {"Ridge Cap", "2.64"}, {"Starter", "0"}}), prices,
                              true, K));
        QCOMPARE(K.size(), 2);
        // Quantities are rounded up to whole units before pricing: 24.3 becomes 25, and 25 * 30 is
        // 750.00; 2.64 becomes 3, and 3 * 52.5 is 157.50. Starter has quantity 0 and gets no row.
        // Imported rows go above the user's.
        const QList<QStringList> first{{"25", "Shingles", "30", "750.00"},
                                       {"3", "Ridge Cap", "52.5", "157.50"},
                                       {"1", "Drip edge", "", ""},
                                       {"2", "Vent", "", ""},
                                       {"4", "Nails", "", ""}};
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(row(list, r), first[r - 1]);
        QCOMPARE(row(list, 6), QStringList({"", "", "", ""}));

        // The same import again changes nothing, and says so.
        const QString once = list.Clip();
        QVERIFY(!ImportJobCost(list, jobCost({{"Shingles", "24.3"}, {"Ridge Cap", "2.64"}, {"Starter", "0"}}), prices,
                               true, K));
        QCOMPARE(list.Clip(), once);

        // Keys are taken before the next import because row numbers shift; a key still finds its
        // row after the move.
        const quint64 drip = list.RowKey(3), nails = list.RowKey(5), shingles = list.RowKey(1);
        const FlexGridModel more = priceLines({{"  shingles  ", "30"}, {"Ridge cap", "52.5"}, {"Starter", "41"}});
        QVERIFY(ImportJobCost(list, jobCost({{"Shingles", "24.3"}, {"Ridge Cap", "2.64"}, {"Starter", "3.2"}}), more,
                              true, K));
        QCOMPARE(K.size(), 3);
        QCOMPARE(row(list, 3), QStringList({"4", "Starter", "41", "164.00"}));
        QCOMPARE(row(list, 4), first[2]);
        QCOMPARE(row(list, 6), first[4]);
        // The user's lines moved with their keys; the import's lines are new.
        QCOMPARE(list.rowOfKey(drip), 4);
        QCOMPARE(list.rowOfKey(nails), 6);
        QCOMPARE(list.rowOfKey(shingles), -1);
        // The set is replaced, not added to. A leftover key would be stale, and a missing one
        // would let the next import treat its own row as the user's.
        QCOMPARE(K, QSet<quint64>({list.RowKey(1), list.RowKey(2), list.RowKey(3)}));
        QCOMPARE(row(list, 7), QStringList({"", "", "", ""}));

        // A counted material no line prices is listed without price or total.
        QVERIFY(ImportJobCost(list, jobCost({{"Tile", "3"}}), more, true, K));
        QCOMPARE(K.size(), 1);
        QCOMPARE(row(list, 1), QStringList({"3", "Tile", "", ""}));
        QCOMPARE(row(list, 2), first[2]);

        // Nothing counted: the import's rows go and the user's rows move up.
        QVERIFY(ImportJobCost(list, jobCost({{"Tile", "0"}}), more, true, K));
        QCOMPARE(K.size(), 0);
        QCOMPARE(row(list, 1), first[2]);
        QCOMPARE(row(list, 3), first[4]);
        QCOMPARE(row(list, 4), QStringList({"", "", "", ""}));
        QCOMPARE(list.TextMatrix(0, 2), QStringLiteral("Material"));
    }

    void importGrowsAFullList()
    {
        FlexGridModel list;
        layOut(list);
        for (int r = 1; r < 29; ++r)
            setRow(list, r, {QString::number(r), QStringLiteral("Item %1").arg(r)});
        setRow(list, 5, {"", "No units"}); // a row typed without units stays in place among the others
        QSet<quint64> K;
        ImportJobCost(list, jobCost({{"Shingles", "2"}}), priceLines({{"Shingles", "30"}}), false, K);
        // The 28 filled rows plus one imported row and the heading need 30 rows. Without the
        // growth, "Item 28" would be pushed off the end.
        QCOMPARE(list.Rows(), 30);
        QCOMPARE(row(list, 1), QStringList({"2", "Shingles", "30", "60.00"}));
        QCOMPARE(list.TextMatrix(6, 2), QStringLiteral("No units"));
        QCOMPARE(list.TextMatrix(29, 2), QStringLiteral("Item 28"));
    }

    void sizing_data()
    {
        QTest::addColumn<int>("rightRows");
        QTest::addColumn<int>("leftRows");
        QTest::addColumn<int>("rightHeight");
        QTest::addColumn<int>("leftHeight");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        // Eleven rows beyond 29 add 11 * 240 to 7050, giving 9690. In each case that moves the
        // form, its height is the right grid's height plus 2140.
        QTest::newRow("40 rows") << 40 << 29 << 9690 << 7050 << 11830 << 2445;
        // At 240 a row, 60 rows would need 14490, but the grid is held at 12630 so that the form,
        // at 14770, stays within its maximum of 14870.
        QTest::newRow("60 rows stretch") << 60 << 29 << 12630 << 7050 << 14770 << 0;
        QTest::newRow("both long") << 70 << 60 << 12630 << 12630 << 14770 << 0;
        // The -1 values are not sizes: they mark the case where the form must not move, and the
        // test then skips height and top.
        QTest::newRow("short keeps the window") << 29 << 29 << 7050 << 7050 << -1 << -1;
    }
    void sizing()
    {
        QFETCH(int, rightRows);
        QFETCH(int, leftRows);
        QFETCH(int, rightHeight);
        QFETCH(int, leftHeight);
        QFETCH(int, height);
        QFETCH(int, top);
        SizingInput in;
        in.rightRows = rightRows;
        in.leftRows = leftRows;
        in.leftHeightNow = in.leftStartHeight = 7050;
        in.frameHeight = 690;
        in.formHeight = in.startFormHeight = 9480;
        in.maxFormHeight = 14870;
        in.fullScreenHeight = 958 * 15;
        const SizingResult r = SizeGridsandForm(in);
        QCOMPARE(r.rightHeight, rightHeight);
        QCOMPARE(r.leftHeight, leftHeight);
        QCOMPARE(r.move, height >= 0);
        if (height >= 0) {
            QCOMPARE(r.height, height);
            QCOMPARE(r.top, top);
            QVERIFY(r.height <= in.maxFormHeight);
        }
        // The arrow depends on the left grid alone: 40 rows on the right enlarge the form but
        // leave the arrow as it was.
        QCOMPARE(r.arrowUp, leftHeight > 7050);
    }
};

// Because the Q_OBJECT class is defined in a source file, its generated moc code has to be
// included after the class, or the meta-object is missing at link time.
TEGWELL_TEST_MAIN(tst_PerSqRightGrid)
#include "tst_PerSqRightGrid.moc"
