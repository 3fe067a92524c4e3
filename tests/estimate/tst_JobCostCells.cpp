/*
 * Checks the arithmetic and text handling of the job cost grid: reading numbers out of typed
 * cells, the price rows and the quick bid table. The price and quick bid tests fill a
 * FlexGridModel, let JobCostCells write its results into that same grid and compare the cell
 * texts; the price tests also compare the returned totals. Several expected amounts differ by a
 * cent or a dollar from what rounding at another step would give, so they pin down where rounding
 * happens. Others pin down what the grid holds after an amount runs out of range.
 */
#include "estimate/JobCostCells.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/runtime/AppError.h"
#include "support/ErrorOf.h"

#include <QtTest>

#include <cmath>

namespace {

qint64 ceilWhole(double value)
{
    const double r = -std::floor(-value);
    if (r > 922337203685477.0 || r < -922337203685477.0)
        throw AppError(ErrNo::Overflow, QStringLiteral("Overflow"));
    return qint64(r);
}

Currency cur(const char *text)
{
    return Currency::fromText(QString::fromLatin1(text));
}

// Fills the inputs of a price column, all in column 2. Rows 11, 13 and 15 stay blank because
// totalPrice writes them; row 12 is an input that is also reformatted in place, 412.5 becoming
// 412.50.
FlexGridModel priceGrid(const QString &r9, const QString &r10, const QString &r12,
                        const QString &r14)
{
    FlexGridModel g;
    g.setRows(16);
    g.setCols(5);
    g.setTextMatrix(9, 2, r9);
    g.setTextMatrix(10, 2, r10);
    g.setTextMatrix(12, 2, r12);
    g.setTextMatrix(14, 2, r14);
    return g;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a test from the slot of the same name ending
// in _data, so such a pair must be renamed together.
class tst_JobCostCells : public QObject {
    Q_OBJECT
private slots:
    void readsAndFormats_data();
    void readsAndFormats();
    void priceRows_data();
    void priceRows();
    void priceStepPastRangeIsPassedOver();
    void quickBidTotals();
    void quickBidOverflowStopsAtItsRow();
};

void tst_JobCostCells::readsAndFormats_data()
{
    // number() and reformatFixed() read the same text by different rules, hence two expected
    // columns. For $45 the first gives 0 and the second 45.00; for 2.5- only the second takes the
    // trailing minus into account.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("blanks inside") << "1 2.5x" << 12.5 << "1 2.5x";
    QTest::newRow("dollar sign") << "$45" << 0.0 << "45.00";
    QTest::newRow("trailing minus") << "2.5-" << 2.5 << "-2.50";
    QTest::newRow("exponent form") << "1E+20" << 1e20 << "100000000000000000000.00";
    QTest::newRow("half away from zero") << "0.125" << 0.125 << "0.13";
    QTest::newRow("decimal half, binary below") << "41.975" << 41.975 << "41.98";
    QTest::newRow("empty") << "" << 0.0 << "";
}

void tst_JobCostCells::readsAndFormats()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(QString, fixed);
    QCOMPARE(JobCostCells::number(text), number);
    QCOMPARE(JobCostCells::reformatFixed(text), fixed);
}

void tst_JobCostCells::priceRows_data()
{
    QTest::addColumn<QStringList>("input"); // rows 9, 10, 12, 14
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<QStringList>("shown"); // rows 11, 12, 13, 15
    QTest::addColumn<Currency>("grandTotal");
    QTest::addColumn<Currency>("totPrice");
    QTest::addColumn<Currency>("extras");
    const QStringList job{"30.88", "185", "412.5", "205.50"};
    // 30.88 * 185 = 5712.80 goes up to 5713, and 5712.80 + 412.50 = 6125.30 goes up to 6126. Row
    // 15 is 30.88 * 205.50 + 412.50 = 6758.34, so 6759. GrandTotal stays at the unrounded sum.
    QTest::newRow("rounded up") << job << true
        << QStringList{"$5,713.00", "412.50", "$6,126.00", "$6,759.00"}
        << cur("6125.3") << cur("6126") << cur("412.5");
    QTest::newRow("exact") << job << false
        << QStringList{"$5,712.80", "412.50", "$6,125.30", "$6,758.34"}
        << cur("6125.3") << cur("6125.3") << cur("412.5");
    // 24.37 * 42.35 = 1032.0695. Even with no rounding callback TotPrice holds the cents shown in
    // row 13, while GrandTotal keeps the finer amount.
    QTest::newRow("four decimals kept") << QStringList{"24.37", "42.35", "", ""} << false
        << QStringList{"$1,032.07", "", "$1,032.07", ""}
        << cur("1032.0695") << cur("1032.07") << Currency();
    QTest::newRow("negative extras") << QStringList{"30.88", "", "-150", ""} << true
        << QStringList{"", "-150.00", "($150.00)", ""}
        << cur("-150") << cur("-150") << cur("-150");
    // 24.50 * 42.30 = 1036.35 shows as 1037, and 1036.35 + 50.30 = 1086.65 shows as 1087. Adding
    // the extras to the rounded 1037 would give 1087.30 and then 1088.
    QTest::newRow("each row rounded by itself") << QStringList{"24.50", "42.30", "50.3", "55"}
        << true << QStringList{"$1,037.00", "50.30", "$1,087.00", "$1,398.00"}
        << cur("1086.65") << cur("1087") << cur("50.3");
    QTest::newRow("currency symbol reads 0") << QStringList{"24", "$45", "", ""} << true
        << QStringList{"", "", "", ""} << Currency() << Currency() << Currency();
}

void tst_JobCostCells::priceRows()
{
    QFETCH(QStringList, input);
    QFETCH(bool, roundUp);
    QFETCH(QStringList, shown);
    FlexGridModel g = priceGrid(input[0], input[1], input[2], input[3]);
    const auto totals = JobCostCells::totalPrice(g, roundUp ? ceilWhole : nullptr);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{g.TextMatrix(11, 2), g.TextMatrix(12, 2), g.TextMatrix(13, 2),
                          g.TextMatrix(15, 2)}),
             shown);
    QFETCH(Currency, grandTotal);
    QFETCH(Currency, totPrice);
    QFETCH(Currency, extras);
    QCOMPARE(totals.GrandTotal.value(), grandTotal);
    QCOMPARE(totals.TotPrice.value(), totPrice);
    QCOMPARE(totals.Extras.value(), extras);
}

// A rounded amount past 32 bits and a product past the Currency range are
// passed over: the other rows are still worked out.
void tst_JobCostCells::priceStepPastRangeIsPassedOver()
{
    FlexGridModel g = priceGrid("3000000", "1000", "", "2");
    g.setTextMatrix(11, 2, QStringLiteral("old"));
    auto totals = JobCostCells::totalPrice(g, ceilWhole);
    QCOMPARE(g.TextMatrix(11, 2), QStringLiteral("$3,000,000,000.00"));
    QCOMPARE(g.TextMatrix(13, 2), QStringLiteral("$3,000,000,000.00"));
    QCOMPARE(g.TextMatrix(15, 2), QStringLiteral("$6,000,000.00"));

    // 1e20 * 5 cannot be held as an amount, so row 11 loses its old text and the total in row 13
    // is the extras alone.
    g = priceGrid("1e20", "5", "12", "");
    g.setTextMatrix(11, 2, QStringLiteral("old"));
    totals = JobCostCells::totalPrice(g, nullptr);
    QCOMPARE(g.TextMatrix(11, 2), QString());
    QCOMPARE(g.TextMatrix(13, 2), QStringLiteral("$12.00"));
    QCOMPARE(totals.TotPrice.value(), cur("12"));
}

void tst_JobCostCells::quickBidTotals()
{
    FlexGridModel g;
    g.setRows(17);
    g.setCols(5);
    // Each entry is a grid row, its column 2 and its column 3. 16.79 * 2.5 = 41.975 shows as 41.98
    // and 12.35 * 3.5 = 43.225 as 43.23; the shown amounts add up to 163.21, the unrounded ones to
    // 163.20.
    const QStringList rows[] = {{"1", "26.00", "3"}, {"6", "16.79", "2.5"},
                                {"8", "12.35", "3.5"}, {"2", "85", ""}};
    for (const QStringList &r : rows) {
        g.setTextMatrix(r[0].toInt(), 2, r[1]);
        g.setTextMatrix(r[0].toInt(), 3, r[2]);
    }
    g.setTextMatrix(5, 4, QStringLiteral("stale"));
    JobCostCells::totalQuickBid(g);
    QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("78.00"));
    QCOMPARE(g.TextMatrix(6, 4), QStringLiteral("41.98"));
    QCOMPARE(g.TextMatrix(8, 4), QStringLiteral("43.23"));
    QCOMPARE(g.TextMatrix(2, 4), QString());
    QCOMPARE(g.TextMatrix(5, 4), QString());
    // The sum of the unrounded totals, not of the amounts shown.
    QCOMPARE(g.TextMatrix(16, 4), QStringLiteral("$163.20"));

    // With column 2 blank in rows 1 to 15 there is nothing to add, yet the total row must read
    // $0.00, not turn blank as an ordinary row does.
    for (int r = 1; r < 16; ++r)
        g.setTextMatrix(r, 2, QString());
    JobCostCells::totalQuickBid(g);
    QCOMPARE(g.TextMatrix(16, 4), QStringLiteral("$0.00"));
}

// Rows are worked out from the top and written as they go. Row 2 overflows, so row 1 already shows
// 6.00 while row 3 and the total stay unwritten: unlike totalPrice, the error reaches the caller
// and leaves a partly filled grid.
void tst_JobCostCells::quickBidOverflowStopsAtItsRow()
{
    FlexGridModel g;
    g.setRows(17);
    g.setCols(5);
    g.setTextMatrix(1, 2, QStringLiteral("2"));
    g.setTextMatrix(1, 3, QStringLiteral("3"));
    g.setTextMatrix(2, 2, QStringLiteral("99999999999"));
    g.setTextMatrix(2, 3, QStringLiteral("99999999999"));
    g.setTextMatrix(3, 2, QStringLiteral("1"));
    g.setTextMatrix(3, 3, QStringLiteral("1"));
    QCOMPARE(errorOf([&] { JobCostCells::totalQuickBid(g); }), ErrNo::Overflow);
    QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("6.00"));
    QCOMPARE(g.TextMatrix(3, 4), QString());
    QCOMPARE(g.TextMatrix(16, 4), QString());
}

QTEST_APPLESS_MAIN(tst_JobCostCells)
#include "tst_JobCostCells.moc"
