/*
 * Checks how cNumber turns an area or a length into its stored result, using a divisor and an
 * optional pitch factor. FakeHost supplies those window values: a test fills it, calls a setter,
 * then compares getters, divisor fields and global copies. The setters consult the host when
 * called, so its values must be in place first.
 */
#include "app/globals.h"
#include "estimate/cNumber.h"
#include "platform/runtime/vbnum.h"

#include <QMap>
#include <QtTest>

namespace {
// The window side of a measurement object: Divisor cells, pitch box, factor.
struct FakeHost : cNumberHost {
    QMap<int, QString> divisors;
    bool ticked = false;
    Currency amount;
    int dirtyMarks = 0;
    // A row that was not filled gives an empty string.
    QString DivisorText(int row) const override { return divisors.value(row); }
    bool PitchTicked() const override { return ticked; }
    Currency PitchAmount() const override { return amount; }
    void MarkDirty() override { ++dirtyMarks; }
};

Currency cur(const char *text)
{
    return CCur(QString::fromLatin1(text));
}
} // namespace

class tst_cNumber : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The globals outlive a row, so
    // without it a pitched copy of 2240 could carry over into a row that expects 0.
    void init()
    {
        gRoofArea = gRoofAreaPitched = gHipLength = gHipLengthPitched = Currency();
        gRakeLength = gRakeLengthPitched = gValleyLength = gValleyLengthPitched = Currency();
    }

    // No host is passed here, so the getters must work without one.
    void newObjectHoldsZero()
    {
        cNumber n;
        for (Currency v : {n.Squares(), n.RoofTotSqFt(), n.Hip(), n.TopRidge(), n.Gable(), n.Eave(), n.Valley(),
                           n.totsquares(), n.TotPrice(), n.GrandTotal(), n.Extras(), n.Divisor, n.HipDivisor,
                           n.RakeDivisor, n.RidgeOnRakeDivisor, n.ValleyDivisor})
            QCOMPARE(v, Currency());
    }

    void squares_data()
    {
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("squares");
        QTest::addColumn<QString>("sqft");
        QTest::addColumn<QString>("pitchedCopy");
        QTest::newRow("no pitch") << "100" << false << "1.12" << "2500" << "25" << "2500" << "0";
        // 2000 / 100 = 20 squares, times 1.12 gives 22.4; the square feet take the factor too,
        // 2000 * 1.12 = 2240.
        QTest::newRow("pitch applied") << "100" << true << "1.12" << "2000" << "22.4" << "2240" << "2240";
        // A ticked box with amount 0 counts as no pitch; multiplying by it would give 0 squares.
        QTest::newRow("ticked without factor") << "100" << true << "0" << "2000" << "20" << "2000" << "0";
        // Blanks inside the number are skipped and the trailing letters ignored, so the divisor
        // reads as 100.
        QTest::newRow("divisor with blanks") << " 1 00 sq" << false << "0" << "250" << "2.5" << "250" << "0";
        QTest::newRow("zero area") << "100" << true << "1.12" << "0" << "0" << "0" << "0";
        // 1000 / 33 is kept as 30.3030 and printed without the last zero, while the square feet
        // stay at the entered 1000.
        QTest::newRow("quotient to four decimals") << "33" << false << "0" << "1000" << "30.303" << "1000" << "0";
        QTest::newRow("example B") << "100" << true << "1.12" << "2608.5" << "29.2152" << "2921.52" << "2921.52";
    }
    void squares()
    {
        QFETCH(QString, divisor);
        QFETCH(bool, ticked);
        QFETCH(QString, amount);
        FakeHost host;
        host.divisors[1] = divisor;
        host.ticked = ticked;
        host.amount = CCur(amount);
        cNumber n(&host);
        QFETCH(QString, area);
        n.setSquares(CCur(area));
        QTEST(n.Squares().toString(), "squares");
        QTEST(n.RoofTotSqFt().toString(), "sqft");
        QCOMPARE(gRoofArea, CCur(area));
        QTEST(gRoofAreaPitched.toString(), "pitchedCopy");
    }

    // A missing divisor leaves no squares behind, not the count of an
    // earlier area; the area itself is still taken.
    void missingDivisorGivesNoSquares_data()
    {
        QTest::addColumn<QString>("divisor");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "abc";
        QTest::newRow("zero") << "0";
    }
    void missingDivisorGivesNoSquares()
    {
        FakeHost host;
        host.divisors[1] = QStringLiteral("100");
        cNumber n(&host);
        // Builds a count of 25 first, so that a stale value would show once the divisor goes
        // missing.
        n.setSquares(cur("2500"));
        QCOMPARE(n.Squares(), cur("25"));
        QFETCH(QString, divisor);
        host.divisors[1] = divisor;
        n.setSquares(cur("3000"));
        QCOMPARE(n.Squares(), Currency());
        QCOMPARE(n.RoofTotSqFt(), cur("3000"));
        QCOMPARE(n.Divisor, Currency());
    }

    void lengths()
    {
        FakeHost host;
        // Row 2 serves the hip, row 5 the valley, and row 8 both the rake and the ridge on the
        // rake.
        host.divisors = {{2, "20"}, {5, "10"}, {8, "32"}};
        host.ticked = true;
        host.amount = cur("1.12");
        cNumber n(&host);
        n.setHip(cur("50"));
        n.setTopRidge(cur("50"));
        n.setEave(cur("50"));
        n.setGable(cur("37.5"));
        n.setValley(cur("28.4"));
        // Hip, gable and valley take the factor: 50 * 1.12 = 56, 37.5 * 1.12 = 42 and 28.4 * 1.12
        // = 31.808. Top ridge and eave stay at 50.
        QCOMPARE(n.Hip(), cur("56"));
        QCOMPARE(n.TopRidge(), cur("50"));
        QCOMPARE(n.Eave(), cur("50"));
        QCOMPARE(n.Gable(), cur("42"));
        QCOMPARE(n.Valley(), cur("31.808"));
        QCOMPARE(n.HipDivisor, cur("20"));
        QCOMPARE(n.RakeDivisor, cur("32"));
        QCOMPARE(n.RidgeOnRakeDivisor, cur("32"));
        QCOMPARE(n.ValleyDivisor, cur("10"));
        QCOMPARE(gHipLength, cur("50"));
        QCOMPARE(gHipLengthPitched, cur("56"));
        QCOMPARE(gRakeLength, cur("37.5"));
        QCOMPARE(gRakeLengthPitched, cur("42"));
        QCOMPARE(gValleyLengthPitched, cur("31.808"));

        // A zero rake or valley leaves the pitched copy; a zero hip writes it.
        n.setGable(Currency());
        n.setValley(Currency());
        n.setHip(Currency());
        QCOMPARE(gRakeLengthPitched, cur("42"));
        QCOMPARE(gValleyLengthPitched, cur("31.808"));
        QCOMPARE(gHipLengthPitched, Currency());
        QCOMPARE(n.Gable(), Currency());

        // The amount is still 1.12, so this shows that clearing the tick is enough to drop the
        // factor.
        host.ticked = false;
        n.setHip(cur("50"));
        QCOMPARE(n.Hip(), cur("50"));
    }

    void checkifClassHasValue()
    {
        FakeHost host;
        host.divisors[1] = QStringLiteral("100");
        cNumber n(&host);
        // A negative length does not count as a value. The zero marks below also show that setHip
        // itself does not call MarkDirty.
        n.setHip(cur("-3"));
        n.CheckifClassHasValue();
        QCOMPARE(host.dirtyMarks, 0);
        n.setValley(cur("0.5"));
        n.CheckifClassHasValue();
        QCOMPARE(host.dirtyMarks, 1);
    }
};

QTEST_GUILESS_MAIN(tst_cNumber)
#include "tst_cNumber.moc"
