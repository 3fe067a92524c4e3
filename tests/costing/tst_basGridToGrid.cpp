/*
 * Drives the grid-to-grid costing helpers with small in-memory grids and compares cell text,
 * return values and errors with worked examples. Rounding, money, key-filter, import and
 * room-making cases come from data tables; the searches and column sums are written out directly.
 * The import cases run from a job-cost grid and a price list into an empty output grid, while the
 * room cases check separately how rows move to let an import in. Each test builds its own grids,
 * so none depends on another having run first.
 */
#include "costing/additional_function.h"
#include "support/AppMain.h"
#include "costing/basGridToGrid.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <QLineEdit>

#include <QtTest>

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data, so the
// column names and types there must match the QFETCH calls. The slots without such a partner run
// once.
class tst_basGridToGrid : public QObject {
    Q_OBJECT
private slots:
    void searchesAndTests();
    void importsFromTheEstimate_data();
    void importsFromTheEstimate();
    void roomForAnImport_data();
    void roomForAnImport();
    void roundNumberUp_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("result"); // "" for no value
        QTest::newRow("whole") << "2" << "2";
        // Any fraction lifts the value to the next whole number, however small: 2.0001 gives 3,
        // not 2.
        QTest::newRow("just above whole") << "2.0001" << "3";
        QTest::newRow("half") << "0.5" << "1";
        QTest::newRow("smallest") << "0.01" << "1";
        // The lower limit is one cent, not zero: 0.01 still gives 1, while 0.005 is positive and
        // yet gives no value.
        QTest::newRow("below a cent") << "0.005" << "";
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("negative") << "-3" << "";
        QTest::newRow("bound") << "37670" << "37670";
        // Large unit counts are rounded like any other, not dropped.
        QTest::newRow("above bound") << "37670.5" << "37671";
        QTest::newRow("large whole") << "120000" << "120000";
    }
    void roundNumberUp()
    {
        QFETCH(QString, value);
        QFETCH(QString, result);
        const std::optional<Currency> r = RoundNumberUp(CCur(value));
        // An absent result is turned into an empty string, so the table can state it as "" and a
        // wrongly returned 0 would still fail.
        QCOMPARE(r ? r->toString() : QString(), result);
    }

    // Money is worked exactly and rounded once to the cent, halves to even;
    // a row total shows the exact product, halves away from zero.
    void money_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("cents");
        QTest::addColumn<QString>("fixed");
        // 12.50 x 0.45 is exactly 5.625, a tie: half to even gives 5.62 and half away from zero
        // gives 5.63.
        QTest::newRow("payroll on 12.50") << "12.50" << "0.45" << "5.62" << "5.63";
        QTest::newRow("sales tax on 12.50") << "12.50" << "0.05" << "0.62" << "0.63";
        // The exact product is 36.29495. Rounded to four decimals first it would be 36.2950, and a
        // second rounding to the cent would then give 36.30 instead of 36.29.
        QTest::newRow("one rounding, not four decimals first") << "500.62" << "0.0725" << "36.29" << "36.29";
        // The product is 9567.90045. The cents column is compared through toString, which drops
        // the trailing zero, while the fixed column keeps two decimals.
        QTest::newRow("large amount keeps its cents") << "123456.78" << "0.0775" << "9567.9" << "9567.90";
        QTest::newRow("example tax") << "1089.63" << "0.0725" << "79" << "79.00";
        QTest::newRow("row total") << "12.5" << ".85" << "10.62" << "10.63";
        QTest::newRow("negative") << "-1" << "50" << "-50" << "-50.00";
        // The product is -0.625, so the tie rules hold by magnitude: to even gives -0.62, away
        // from zero gives -0.63.
        QTest::newRow("negative half") << "-12.5" << "0.05" << "-0.62" << "-0.63";
    }
    void money()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, cents);
        QFETCH(QString, fixed);
        QCOMPARE(basGridToGrid::TimesToCents(CCur(a), CCur(b)).toString(), cents);
        QCOMPARE(basGridToGrid::ProductFixed(CCur(a), CCur(b)), fixed);
    }
    void sumsAndRows()
    {
        FlexGridModel g;
        g.setRows(5);
        g.setCols(5);
        // The three cells cover a plain number, text without a number, which adds 0, and a number
        // between a blank and a unit, which adds 2.5.
        g.setTextMatrix(1, 4, "10.625");
        g.setTextMatrix(2, 4, "abc");
        g.setTextMatrix(3, 4, " 2.5 ft");
        QCOMPARE(GridColumnCalc(g, 1, 1, 4).toString(), QStringLiteral("10.62"));
        // The sum is 10.625 + 0 + 2.5 = 13.125, and the tie goes to the even cent, 13.12.
        QCOMPARE(GridColumnCalc(g, 1, 3, 4).toString(), QStringLiteral("13.12")); // 13.125
        // The plain product is not rounded to cents: 12.5 x .85 keeps its third decimal.
        QCOMPARE(basGridToGrid::ProductPlain(CCur(QStringLiteral("12.5")), CCur(QStringLiteral(".85"))),
                 QStringLiteral("10.625"));
        // Turns a thrown AppError into "number description". A call that does not throw yields an
        // empty string, so a missing error fails the comparison too.
        const auto error = [&](auto f) {
            try {
                f();
            } catch (const AppError &e) {
                return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            }
            return QString();
        };
        // The grid has five rows and five columns, numbered from 0, so index 5 is the first one
        // out of range for both.
        QCOMPARE(error([&] { GridColumnCalc(g, 1, 5, 4); }), QStringLiteral("501 Invalid Row Specified"));
        QCOMPARE(error([&] { GridColumnCalc(g, 1, 2, 5); }), QStringLiteral("501 Invalid Col Specified"));
        QCOMPARE(error([&] { FindInGridColumn(g, 7, 1, "x"); }), QStringLiteral("501 Invalid Row Specified"));
        // The result is the row number where the text stands, or -1 when no row from the start row
        // on holds it.
        QCOMPARE(FindInGridColumn(g, 1, 4, " 2.5 ft"), 3);
        QCOMPARE(FindInGridColumn(g, 1, 4, "none"), -1);
        // The new row takes index 2 and is empty; the old row 2 moves to 3 and row 1 stays.
        InsertGridRow(g, 2);
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(g.TextMatrix(2, 4), QString());
        QCOMPARE(g.TextMatrix(3, 4), QStringLiteral("abc"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("10.625"));
    }
    void numbersOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        // taken says whether the key survives the filter, beep whether the user hears a refusal.
        // They are separate because a refused key can be silent.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("beep");
        QTest::newRow("digit") << "" << int('7') << true << false;
        QTest::newRow("letter") << "1" << int('a') << false << true;
        QTest::newRow("blank") << "1" << int(' ') << false << true;
        QTest::newRow("dollar") << "" << int('$') << false << true;
        // Ctrl with a letter types nothing: Ctrl+V pastes, Ctrl+A selects.
        QTest::newRow("ctrl+v") << "" << 22 << true << false;
        QTest::newRow("ctrl+a") << "1" << 1 << true << false;
        QTest::newRow("minus into empty") << "" << int('-') << true << false;
        // A minus or point in the wrong place is dropped without a beep, unlike a letter, which
        // beeps.
        QTest::newRow("minus after text") << "1" << int('-') << false << false;
        QTest::newRow("first point") << "12" << int('.') << true << false;
        QTest::newRow("second point") << "1.2" << int('.') << false << false;
        QTest::newRow("backspace") << "1.2" << 8 << true << false;
        QTest::newRow("enter") << "" << 13 << true << false;
        // [text]: the whole text is selected, and the key replaces it.
        QTest::newRow("minus over a selected value") << "[15]" << int('-') << true << false;
        QTest::newRow("point over a selected value") << "[1.5]" << int('.') << true << false;
        // Only the 5 would be replaced, so the point in "1." remains and a second one is refused.
        QTest::newRow("point beside a selected part") << "1.[5]" << int('.') << false << false;
    }
    void numbersOnly()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(bool, taken);
        QFETCH(bool, beep);
        int beeps = 0;
        // The handler captures a local counter by reference, so the old one must be put back
        // before this function returns. That is done ahead of the QCOMPARE calls, since a failing
        // one returns at once.
        const auto old = keys::setBeepHandler([&] { ++beeps; });
        // The brackets are markers, not text. For "1.[5]" from is 2 and to is 4, so the box holds
        // "1.5" with one character selected from position 2. Without brackets from is -1 and
        // nothing is selected.
        const int from = text.indexOf('['), to = text.indexOf(']');
        QLineEdit box(QString(text).remove('[').remove(']'));
        if (from >= 0)
            box.setSelection(from, to - from - 1);
        // The filter takes the key by reference and sets it to 0 to refuse it, so a copy is passed
        // and the original kept for the comparison.
        int k = key;
        basGridToGrid::numbersOnly(k, &box);
        keys::setBeepHandler(old);
        QCOMPARE(k, taken ? key : 0);
        QCOMPARE(beeps, beep ? 1 : 0);
    }
};

namespace {

// Row 0 is left blank as the heading, so cells[0] lands in row 1, while columns start at 0. The
// rows argument counts the heading, and the cells given must fit within the size.
FlexGridModel gridOf(int rows, int cols, const QList<QStringList> &cells)
{
    FlexGridModel g;
    g.setRows(rows);
    g.setCols(cols);
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            g.setTextMatrix(r + 1, c, cells[r][c]);
    return g;
}

// Rows 1 to 8 of the estimate's job-cost grid: name, units, divisor.
FlexGridModel jobCost(const QList<QStringList> &rows)
{
    QList<QStringList> cells;
    // The empty string fills column 0, which puts name, units and divisor in columns 1, 2 and 3.
    for (const QStringList &row : rows)
        cells.append(QStringList{QString()} + row);
    return gridOf(16, 5, cells);
}

} // namespace

void tst_basGridToGrid::searchesAndTests()
{
    FlexGridModel g = gridOf(10, 5, {{"", "1", "A"}, {"", "1", "B"}, {"", "", ""}, {"", "1", "D"}});
    // The search finds the last filled row, not the first gap: row 3 is empty, but "D" in row 4
    // makes the answer 5.
    QCOMPARE(FindRowAfterLastEntry(g, 2, false), 5);
    g.setTextMatrix(8, 2, "tax row text");
    QCOMPARE(FindRowAfterLastEntry(g, 2, false), 9);
    QCOMPARE(FindRowAfterLastEntry(g, 2, true), 5); // the last two rows are passed over
    // With no entry at all the answer is row 1, the first below the heading.
    QCOMPARE(FindRowAfterLastEntry(gridOf(10, 5, {}), 2, false), 1);
    QVERIFY_THROWS_EXCEPTION(AppError, FindRowAfterLastEntry(g, 5, false));
    QVERIFY(IsTextInGridColumn(g, "B"));
    // The match is exact in case and in blanks: neither "b" nor " B" finds "B".
    QVERIFY(!IsTextInGridColumn(g, "b"));
    QVERIFY(!IsTextInGridColumn(g, " B"));

    FlexGridModel m = gridOf(12, 5, {{"", "1", "A", "2"}, {"", "", "", ""}, {"", "3", "C", "4"}});
    m.setTextMatrix(9, 3, "  SUB TOTAL ");
    int first = 0, count = 0;
    additional_function::FindEmptyMaterialRows(m, first, count);
    // The second call is deliberate: the count is added to what the caller passes in, so 8 becomes
    // 16. A caller must set it to 0 first.
    additional_function::FindEmptyMaterialRows(m, first, count);
    QCOMPARE(first, 2);
    QCOMPARE(count, 2 * 8); // rows 2, 4-8, 10 and 11 have no price
    // The text stands in row 9 and is found despite the blanks around it; the result is 8, the row
    // above it. Without such a row it is -1.
    QCOMPARE(additional_function::FindSubTotalRow(m), 8);
    QCOMPARE(additional_function::FindSubTotalRow(gridOf(12, 5, {})), -1);
    additional_function::ClearImportedRows(m, 3);
    QCOMPARE(m.TextMatrix(3, 2), QString());
    QCOMPARE(m.TextMatrix(9, 3), QStringLiteral("  SUB TOTAL "));
}

// The import's matches: units above 0, names equal ignoring case; a name in
// two lists is taken twice, one in none once, unpriced; the per-square form
// trims names.
void tst_basGridToGrid::importsFromTheEstimate_data()
{
    QTest::addColumn<bool>("perSquare");
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QStringList>("totals");
    // A counted material no line prices ("Felt " untrimmed, "Unpriced") is
    // listed without price or total; one whose row has no divisor ("Ridge")
    // with the price a line gives it, and without units or total.
    QTest::newRow("detail, rounded") << false << true << QStringList{"26", "34", "34", "2", "3", ""}
                                     << QStringList{"Shingles", " Vent ", " Vent ", "Felt ", "Unpriced", "Ridge"}
                                     << QStringList{"30.00", "2.50", "3", "", "", "58"}
                                     << QStringList{"780.00", "85.00", "102.00", "", "", ""};
    // Same matches as the rounded case, but the units stay as written: 25.33 x 30.00 = 759.90,
    // where rounding up gives 26 x 30.00 = 780.00.
    QTest::newRow("detail, as written") << false << false << QStringList{"25.33", "33.1", "33.1", "2", "3", ""}
                                        << QStringList{"Shingles", " Vent ", " Vent ", "Felt ", "Unpriced", "Ridge"}
                                        << QStringList{"30.00", "2.50", "3", "", "", "58"}
                                        << QStringList{"759.90", "82.75", "99.30", "", "", ""};
    // Trimming lets "Felt " meet "Felt" and take its price of 17.25, which the detail form leaves
    // blank. This form fills no totals.
    QTest::newRow("per square trims") << true << true << QStringList{"26", "34", "34", "2", "3", ""}
                                      << QStringList{"Shingles", "Vent", "Vent", "Felt", "Unpriced", "Ridge"}
                                      << QStringList{"30.00", "2.50", "3", "17.25", "", "58"}
                                      << QStringList{"", "", "", "", "", ""};
}

void tst_basGridToGrid::importsFromTheEstimate()
{
    QFETCH(bool, perSquare);
    QFETCH(bool, roundUp);
    QFETCH(QStringList, units);
    QFETCH(QStringList, names);
    QFETCH(QStringList, prices);
    QFETCH(QStringList, totals);
    // Rows that must not come through are mixed in: "Nails" with 0 units, a row with units but no
    // name, and the second "Ridge", whose units are not a number.
    const FlexGridModel job =
        jobCost({{"Shingles", "25.33", "100"}, {" Vent ", "33.1", "1"}, {"Nails", "0", "1"}, {"", "4", "1"},
                 {"Felt ", "2", "400"}, {"Unpriced", "3", "1"}, {"Ridge", "", ""}, {"Ridge", "abc", "33"}});
    // Two lines differ from " Vent " only in case, so that material is listed twice, once at each
    // price. "Felt" lacks the trailing blank of the job's name.
    const FlexGridModel list = gridOf(8, 4, {{"", "SHINGLES", "30.00", "bundle"}, {"", " vent ", "2.50", "a"},
                                             {"", "Felt", "17.25", "roll"}, {"", " VENT ", "3", "b"},
                                             {"", "Ridge", "58", "c"}});
    FlexGridModel out = gridOf(10, 5, {});
    const int n = perSquare ? basGridToGrid::LoadPerSqJobCostMaterials(job, list, out, roundUp)
                            : basGridToGrid::LoadJobCostMaterials(job, list, out, roundUp);
    QCOMPARE(n, units.size());
    // The count is one above the number of rows loaded, here 7 for 6, and is compared for the
    // detail form only.
    if (!perSquare)
        QCOMPARE(additional_function::CountJobCostMatches(job, list) - 1, n);
    for (int r = 1; r <= n; ++r) {
        QCOMPARE(out.TextMatrix(r, 1), units[r - 1]);
        QCOMPARE(out.TextMatrix(r, 2), names[r - 1]);
        QCOMPARE(out.TextMatrix(r, 3), prices[r - 1]);
        QCOMPARE(out.TextMatrix(r, 4), totals[r - 1]);
    }
    // The row after the last match must stay untouched.
    QCOMPARE(out.TextMatrix(n + 1, 2), QString());
    // more matches than rows is an error, with the rows so far written
    FlexGridModel small = gridOf(2, 5, {});
    QVERIFY_THROWS_EXCEPTION(AppError, basGridToGrid::LoadJobCostMaterials(job, list, small, roundUp));
    // Two rows leave one below the heading, so the first match is stored before the second one
    // throws.
    QCOMPARE(small.TextMatrix(1, 2), QStringLiteral("Shingles"));
}

// Item rows as their materials ("*" marks a line of the last import, ""
// an empty row), then "Total"; the import's new rows read "new".
void tst_basGridToGrid::roomForAnImport_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("after");
    // grown is the number of rows added to the grid. It is 0 when the empty and formerly imported
    // rows give enough room.
    QTest::addColumn<int>("grown");
    QTest::newRow("first import") << QStringList{"", "", "", ""} << 2 << QStringList{"new", "new", "", ""} << 0;
    QTest::newRow("user's lines follow") << QStringList{"a", "b", "", ""} << 2
                                         << QStringList{"new", "new", "a", "b"} << 0;
    QTest::newRow("a line typed into an emptied imported row")
        << QStringList{"*x", "mine", "*y", "below"} << 2 << QStringList{"new", "new", "mine", "below"} << 0;
    QTest::newRow("empty rows among the import go") << QStringList{"*x", "", "*y", "a", ""} << 1
                                                    << QStringList{"new", "a", "", "", ""} << 0;
    // Only as many empty rows are used up as the import needs, so the gap the user left between
    // "a" and "b" survives.
    QTest::newRow("the first empty rows taken") << QStringList{"", "", "a", "", "b"} << 2
                                                << QStringList{"new", "new", "a", "", "b"} << 0;
    // Three new rows and two user's lines need five rows where there were three, hence 2 more.
    QTest::newRow("grows for the user's lines") << QStringList{"*x", "a", "b"} << 3
                                                << QStringList{"new", "new", "new", "a", "b"} << 2;
    // The grid keeps its size: two imported rows are no longer needed and become empty rows below
    // the user's lines.
    QTest::newRow("shrinks back to its rows") << QStringList{"*x", "*y", "*z", "a", "b"} << 1
                                              << QStringList{"new", "a", "b", "", ""} << 0;
    QTest::newRow("nothing to import") << QStringList{"*x", "a"} << 0 << QStringList{"a", ""} << 0;
}

void tst_basGridToGrid::roomForAnImport()
{
    QFETCH(QStringList, items);
    QFETCH(int, n);
    QFETCH(QStringList, after);
    QFETCH(int, grown);
    FlexGridModel g;
    g.setCols(5);
    // The two extra rows are the heading and the "Total" row.
    g.setRows(int(items.size()) + 2);
    QSet<quint64> imported;
    // Maps each text to its row's key, to tell later whether a line was moved as a row or merely
    // copied. The texts within a case must therefore differ; empty ones overwrite each other but
    // are not looked up.
    QHash<QString, quint64> keys;
    for (int r = 1; r <= items.size(); ++r) {
        QString text = items[r - 1];
        if (text.startsWith(u'*')) {
            text.remove(0, 1);
            // Imported lines are remembered by row key, not by row number, because numbers change
            // as rows move.
            imported.insert(g.RowKey(r));
        }
        g.setTextMatrix(r, 2, text);
        keys.insert(text, g.RowKey(r));
    }
    g.setTextMatrix(g.Rows() - 1, 3, "Total");
    // Taken before the call, since the total row moves down when the grid grows.
    const int firstTotal = g.Rows() - 1;
    QCOMPARE(basGridToGrid::MakeRoomForImport(g, firstTotal, n, imported), grown);
    QCOMPARE(g.Rows(), int(items.size()) + 2 + grown);
    QCOMPARE(g.TextMatrix(g.Rows() - 1, 3), QStringLiteral("Total"));
    QStringList got;
    for (int r = 1; r < g.Rows() - 1; ++r) {
        // The call also updates the set, so a row counts as new by its key alone, whatever text it
        // holds.
        got << (imported.contains(g.RowKey(r)) ? QStringLiteral("new") : g.TextMatrix(r, 2));
        if (!g.TextMatrix(r, 2).isEmpty())
            QCOMPARE(g.RowKey(r), keys.value(g.TextMatrix(r, 2))); // each line keeps its key
    }
    QCOMPARE(got, after);
    // Keys of the previous import must be gone from the set: after "*x", "*y", "*z" and an import
    // of 1 it holds one key, not four.
    QCOMPARE(int(imported.size()), n);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it;
// without that the meta-object code would be missing at link time.
TEGWELL_TEST_MAIN(tst_basGridToGrid)
#include "tst_basGridToGrid.moc"
