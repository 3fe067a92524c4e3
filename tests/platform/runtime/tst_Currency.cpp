/*
 * Checks a currency type that holds amounts as a 64-bit count of ten-thousandths, so 1 is stored
 * as 10000. Text, whole numbers and doubles go in, and the cases compare the raw count, the plain
 * text or the error number that comes out. Two rules run through the tables: a result halfway
 * between two counts goes to the even one, and a result outside the 64-bit range raises an error
 * instead of wrapping round.
 */
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"

#include <QtTest>
#include <functional>

using Action = std::function<void()>;
// Qt Test keeps table cells as meta types, so the function type must be declared as one before it
// can be a column.
Q_DECLARE_METATYPE(Action)

class tst_Currency : public QObject {
    Q_OBJECT
private slots:
    void textIsStoredHalvesToEven_data();
    void textIsStoredHalvesToEven();
    void arithmeticRoundsHalvesToEven_data();
    void arithmeticRoundsHalvesToEven();
    void doublesAreScaledAndRounded();
    void plainText_data();
    void plainText();
    void failures_data();
    void failures();
};

void tst_Currency::textIsStoredHalvesToEven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");
    // 1.00005 is 10000.5 ten-thousandths, and the tie goes to the even 10000. In the next row
    // 10001.5 goes up to 10002, so rounding halves always up or always down would fail one of the
    // two.
    QTest::newRow("tie down to even") << "1.00005" << qint64(10000);
    QTest::newRow("tie up to even") << "1.00015" << qint64(10002);
    // 10000.51 is past the tie, so digits beyond the fifth decimal must still count.
    QTest::newRow("above tie") << "1.000051" << qint64(10001);
    QTest::newRow("negative tie") << "-1.00015" << qint64(-10002);
    QTest::newRow("tiny tie") << "0.00005" << qint64(0);
    // 99999.5 rounds to 100000, which carries through every digit.
    QTest::newRow("carry") << "9.99995" << qint64(100000);
    QTest::newRow("currency text") << "$1,234.50" << qint64(12345000);
    QTest::newRow("parentheses") << "($2.25)" << qint64(-22500);
    QTest::newRow("exponent") << "1.5e3" << qint64(15000000);
    QTest::newRow("largest") << "922337203685477.5807" << std::numeric_limits<qint64>::max();
    // The negative range reaches one count further than the positive, so this magnitude is valid
    // only with its minus sign.
    QTest::newRow("smallest") << "-922337203685477.5808" << std::numeric_limits<qint64>::min();
}

void tst_Currency::textIsStoredHalvesToEven()
{
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    QCOMPARE(Currency::fromText(text).raw(), raw);
}

void tst_Currency::arithmeticRoundsHalvesToEven_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<char>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("sum") << "0.1" << '+' << "0.2" << qint64(3000);
    QTest::newRow("difference") << "0.1" << '-' << "0.3" << qint64(-2000);
    // The exact product is 1.00020001, or 10002.0001 counts, and the rest is rounded away.
    QTest::newRow("product cut") << "1.0001" << '*' << "1.0001" << qint64(10002);
    // 0.00025 is 2.5 counts and goes to 2, while 0.00075 in the next row is 7.5 and goes to 8.
    QTest::newRow("product tie to even down") << "0.0005" << '*' << "0.5" << qint64(2);
    QTest::newRow("product tie to even up") << "0.0015" << '*' << "0.5" << qint64(8);
    QTest::newRow("negative product tie") << "-0.0015" << '*' << "0.5" << qint64(-8);
    QTest::newRow("third") << "1" << '/' << "3" << qint64(3333);
    QTest::newRow("two thirds") << "2" << '/' << "3" << qint64(6667);
    // Half a count goes to the even 0; 1.5 counts in the next row go to 2.
    QTest::newRow("quotient tie down") << "0.0001" << '/' << "2" << qint64(0);
    QTest::newRow("quotient tie up") << "0.0003" << '/' << "2" << qint64(2);
    QTest::newRow("negative divisor") << "1" << '/' << "-8" << qint64(-1250);
}

void tst_Currency::arithmeticRoundsHalvesToEven()
{
    QFETCH(QString, a);
    QFETCH(char, op);
    QFETCH(QString, b);
    QFETCH(qint64, raw);
    const Currency x = Currency::fromText(a), y = Currency::fromText(b);
    // An operator other than +, - or * falls through to division, so a new one in the table needs
    // its own branch here.
    const Currency r = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
    QCOMPARE(r.raw(), raw);
}

void tst_Currency::doublesAreScaledAndRounded()
{
    QCOMPARE(Currency::fromDouble(2.5).raw(), qint64(25000));
    // Scaled by 10000 this is -12345678.9, which rounds to -12345679.
    QCOMPARE(Currency::fromDouble(-1234.56789).raw(), qint64(-12345679));
    QCOMPARE(Currency::fromDouble(0.1).toDouble(), 0.1);
    QCOMPARE(Currency::fromInt(-7).raw(), qint64(-70000));
}

void tst_Currency::plainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("whole") << "100" << "100";
    // The text has no currency sign, no digit grouping and no trailing zeros.
    QTest::newRow("trailing zeros dropped") << "1.50" << "1.5";
    QTest::newRow("small negative") << "-0.0001" << "-0.0001";
    QTest::newRow("smallest") << "-922337203685477.5808" << "-922337203685477.5808";
}

void tst_Currency::plainText()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(Currency::fromText(text).toString(), plain);
}

void tst_Currency::failures_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("error");
    using F = Action;
    // Each sum is wrapped in a function so that it runs inside the test's try block, not while the
    // table is being filled.
    QTest::newRow("sum past the top") << F([] { Currency::max() + Currency::fromRaw(1); }) << ErrNo::Overflow;
    QTest::newRow("difference past the bottom") << F([] { Currency::min() - Currency::fromRaw(1); }) << ErrNo::Overflow;
    QTest::newRow("product") << F([] { Currency::max() * Currency::fromInt(2); }) << ErrNo::Overflow;
    QTest::newRow("negating the smallest") << F([] { -Currency::min(); }) << ErrNo::Overflow;
    QTest::newRow("quotient") << F([] { Currency::max() / Currency::fromText("0.5"); }) << ErrNo::Overflow;
    QTest::newRow("division by zero") << F([] { Currency::fromInt(1) / Currency(); }) << ErrNo::DivisionByZero;
    // 1e15 would fit as a plain 64-bit integer, but scaled by 10000 it is 1e19, above the limit of
    // about 9.22e18.
    QTest::newRow("large double") << F([] { Currency::fromDouble(1e15); }) << ErrNo::Overflow;
    QTest::newRow("infinite double") << F([] { Currency::fromDouble(qInf()); }) << ErrNo::Overflow;
    QTest::newRow("long text") << F([] { Currency::fromText("922337203685477.5808"); }) << ErrNo::Overflow;
    // Well-formed digits that are too many count as overflow; a type mismatch is kept for text
    // that is no number, the empty text included.
    QTest::newRow("many digits") << F([] { Currency::fromText("123456789012345678901234"); }) << ErrNo::Overflow;
    QTest::newRow("not a number") << F([] { Currency::fromText("12 apples"); }) << ErrNo::TypeMismatch;
    QTest::newRow("empty text") << F([] { Currency::fromText(""); }) << ErrNo::TypeMismatch;
}

void tst_Currency::failures()
{
    QFETCH(Action, action);
    QFETCH(int, error);
    try {
        action();
        // Reached only when the action returned without throwing.
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
}

QTEST_GUILESS_MAIN(tst_Currency)
#include "tst_Currency.moc"
