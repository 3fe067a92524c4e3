/*
 * Feeds a CalculatorEngine strings of keys and checks what a user would then see: display, result,
 * operator, memory mark and tape. Most cases are rows of a table that keys() runs one by one
 * through press(), each on an engine of its own. The remaining tests cover what a row cannot hold:
 * the message box on division by zero, the tape's length limit, the tape callbacks and the two
 * static text-to-number functions.
 */
#include "calculators/CalculatorEngine.h"
#include "support/AppMain.h"
#include "platform/system/msgbox.h"

#include <QtTest>

// Keys as the user types them, blank-separated: digits, ".", "+/-", "BS",
// "CE", "C", "M+", "M-", "MR", "MC", "%", "/", "+", "x", "-", "=", "L".
static void press(CalculatorEngine &e, const QString &keys)
{
    // Skipping empty parts lets "" mean no key at all, so the "fresh window" row sees the engine
    // as constructed. Each digit is a key of its own: 12 is written "1 2", and "12" would fail as
    // an unknown key.
    for (const QString &k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (k.size() == 1 && k[0].isDigit()) e.Digit(k[0].digitValue());
        else if (k == ".") e.Point();
        else if (k == "+/-") e.Sign();
        else if (k == "BS") e.Backspace();
        else if (k == "CE") e.CE();
        else if (k == "C") e.C();
        else if (k == "M+") e.MemoryAdd();
        else if (k == "M-") e.MemorySubtract();
        else if (k == "MR") e.MemoryRecall();
        else if (k == "MC") e.MemoryClear();
        else if (k == "%") e.Percent();
        else if (k == "/") e.Operator(0);
        else if (k == "+") e.Operator(1);
        else if (k == "x") e.Operator(2);
        else if (k == "-") e.Operator(3);
        else if (k == "=") e.Operator(4);
        else if (k == "L") e.ClearList();
        else QFAIL(qPrintable("unknown key " + k));
    }
}

// The Q_OBJECT class stands in a .cpp file, so the .moc include at the end is needed to build it.
class tst_CalculatorEngine : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void divideByZeroWarnsAndKeepsTotal();
    void tapeStaysWithinTenThousandLines();
    void tapeChangesAreReported();
    void valuesOfTheDisplay();
};

void tst_CalculatorEngine::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("memory");
    QTest::addColumn<QStringList>("tape");
    // Subtraction is shown with this mark, while a negative amount keeps a plain "-", as in "+
    // -4.00".
    const QString M = CalculatorEngine::MinusMark;
    const QString S = CalculatorEngine::Separator;

    QTest::newRow("fresh window") << "" << "0." << "" << "+" << false << QStringList{};
    // The first tape line of a fresh engine starts with a blank; once C has been pressed it starts
    // with "+", although the operator shown is "+" in both cases.
    QTest::newRow("fresh 12.5 x 4 =") << "1 2 . 5 x 4 =" << "50.00" << "50.00" << "=" << false
                                      << QStringList{" 12.50", "x 4.00", "= 50.00"};
    QTest::newRow("digit after a total clears first") << "1 2 . 5 x 4 = 7" << "7." << "" << "+" << false
                                      << QStringList{" 12.50", "x 4.00", "= 50.00", S};
    QTest::newRow("fresh 5 + 3 =") << "5 + 3 =" << "8.00" << "8.00" << "=" << false
                                   << QStringList{" 5.00", "+ 3.00", "= 8.00"};
    QTest::newRow("C on empty tape adds no separator") << "C 1 0 0 - 3 7 . 2 5 =" << "62.75" << "62.75" << "="
                                      << false << QStringList{"+ 100.00", M + " 37.25", "= 62.75"};
    QTest::newRow("separator after C") << "5 + 3 = C 5 + 3 =" << "8.00" << "8.00" << "=" << false
                                       << QStringList{" 5.00", "+ 3.00", "= 8.00", S, "+ 5.00", "+ 3.00", "= 8.00"};
    // 15 % of the running 80 is 12, shown without a point. It reaches the tape only with the next
    // "=", as the following row shows: 80 x 12 = 960.
    QTest::newRow("percent of the running total") << "C 8 0 x 1 5 %" << "12" << "" << "x" << false
                                                  << QStringList{"+ 80.00"};
    QTest::newRow("percent then total") << "C 8 0 x 1 5 % =" << "960.00" << "960.00" << "=" << false
                                        << QStringList{"+ 80.00", "x 12.00", "= 960.00"};
    QTest::newRow("200 + 10 % =") << "C 2 0 0 + 1 0 % =" << "220.00" << "220.00" << "=" << false
                                  << QStringList{"+ 200.00", "+ 20.00", "= 220.00"};
    // The first x enters 7, and each further one reuses that entry: 7 x 7 = 49, then 49 x 7 = 343.
    QTest::newRow("operator after operator repeats") << "C 7 x x x" << "343.00" << "343.00" << "x" << false
                                                     << QStringList{"+ 7.00", "x 7.00", "x 7.00"};
    QTest::newRow("5 + +") << "C 5 + +" << "10.00" << "10.00" << "+" << false
                           << QStringList{"+ 5.00", "+ 5.00"};
    // "=" straight after an operator takes the last entry again: 5 + 3 = 8, then 8 + 3 = 11.
    QTest::newRow("5 + 3 + =") << "C 5 + 3 + =" << "11.00" << "11.00" << "=" << false
                               << QStringList{"+ 5.00", "+ 3.00", "+ 3.00", "= 11.00"};
    // Unlike "5 + +", the second + leaves the display at -4. with no result, though the tape still
    // gains a line.
    QTest::newRow("negative last entry does not repeat") << "C - 4 + +" << "-4." << "" << "+" << false
                                                         << QStringList{"+ -4.00", "+ -4.00"};
    QTest::newRow("= again changes nothing") << "C 5 + 3 = =" << "8.00" << "8.00" << "=" << false
                                             << QStringList{"+ 5.00", "+ 3.00", "= 8.00"};
    // With no operation pending, the entry goes to the tape as displayed, "5." and not "5.00", and
    // no result is set.
    QTest::newRow("5 = after C") << "C 5 =" << "5." << "" << "=" << false << QStringList{"= 5."};
    QTest::newRow("minus begins a negative") << "C - 5" << "-5." << "" << "+" << false << QStringList{};
    QTest::newRow("memory recall into a product") << "C 1 2 . 5 M+ C 4 x MR =" << "50.00" << "50.00" << "="
                                                  << true << QStringList{"+ 4.00", "x 12.50", "= 50.00"};
    QTest::newRow("MR shows two decimals") << "1 2 . 5 M+ C MR" << "12.50" << "" << "+" << true << QStringList{};
    // The recalled 12.50 loses its decimals, and the 3 joins the whole part: 12 becomes 123.
    QTest::newRow("digits after MR go on") << "1 2 . 5 M+ C MR 3" << "123." << "" << "+" << true << QStringList{};
    QTest::newRow("MC hides the mark") << "1 2 . 5 M+ MC" << "12.5" << "" << "+" << false << QStringList{};
    QTest::newRow("M- to zero hides the mark") << "4 M+ M-" << "4." << "" << "+" << false << QStringList{};
    // A whole number always shows a trailing point, so backspace takes the digit before it; in
    // 5.25 of the next row it takes the last decimal.
    QTest::newRow("backspace 53.") << "C 5 3 BS" << "5." << "" << "+" << false << QStringList{};
    QTest::newRow("backspace 5.25") << "C 5 . 2 5 BS" << "5.2" << "" << "+" << false << QStringList{};
    QTest::newRow("backspace 5.") << "C 5 BS" << "." << "" << "+" << false << QStringList{};
    QTest::newRow("backspace .") << "C BS" << "." << "" << "+" << false << QStringList{};
    QTest::newRow("point after backspace of 53.") << "C 5 3 BS 6" << "56." << "" << "+" << false << QStringList{};
    QTest::newRow("CE shows 0") << "5 + 3 = CE" << "0" << "" << "=" << false
                                << QStringList{" 5.00", "+ 3.00", "= 8.00"};
    QTest::newRow("digit after CE") << "C 9 CE 7" << "7." << "" << "+" << false << QStringList{};
    QTest::newRow("sign toggles") << "C 5 +/- +/-" << "5." << "" << "+" << false << QStringList{};
    QTest::newRow("clear list") << "5 + 3 = L" << "8.00" << "8.00" << "=" << false << QStringList{};
    QTest::newRow("percent of a point stops") << "C 2 0 + . %" << "." << "" << "+" << false
                                              << QStringList{"+ 20.00"};
    QTest::newRow("subtraction shows the mark") << "C 9 -" << "9." << "" << M << false << QStringList{"+ 9.00"};
}

void tst_CalculatorEngine::keys()
{
    QFETCH(QString, keys);
    CalculatorEngine e;
    press(e, keys);
    QTEST(e.display, "display");
    QTEST(e.result, "result");
    QTEST(e.operatorShown, "op");
    QTEST(e.memoryMark(), "memory");
    QTEST(e.tape(), "tape");
}

void tst_CalculatorEngine::divideByZeroWarnsAndKeepsTotal()
{
    // Must be in place before the keys are pressed, as it answers the box that "=" brings up. The
    // refused division leaves the total at 10 and puts no line for the 0 on the tape.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    CalculatorEngine e;
    press(e, "C 1 0 / 0 =");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().at(0).prompt, QStringLiteral("Divide by zero Error"));
    QCOMPARE(boxes.asked().at(0).style, 48);
    QCOMPARE(e.display, QStringLiteral("10.00"));
    QCOMPARE(e.tape(), (QStringList{"+ 10.00", "= 10.00"}));
}

void tst_CalculatorEngine::tapeStaysWithinTenThousandLines()
{
    CalculatorEngine e;
    press(e, "C");
    // The first round writes three lines and each later one four, a separator coming before its
    // first digit: 20,799 lines in all, far past the limit.
    for (int i = 0; i < 5200; ++i)
        press(e, "1 + 2 =");
    QVERIFY(e.tape().size() <= CalculatorEngine::MaxTapeLines);
    QCOMPARE(e.tape().last(), QStringLiteral("= 3.00"));
    // The oldest lines went first: the first kept line is not the very first.
    QVERIFY(e.tape().size() > 9990);
}

void tst_CalculatorEngine::tapeChangesAreReported()
{
    CalculatorEngine e;
    QStringList mirror;
    // The callbacks are set before the first key, while mirror and tape are both empty; a change
    // missed here would leave the two different for good.
    e.onTapeAppend = [&](const QString &l) { mirror.append(l); };
    e.onTapeRemoveFirst = [&] { mirror.removeFirst(); };
    e.onTapeClear = [&] { mirror.clear(); };
    press(e, "C");
    // Four lines a round, the separator from C included, make 13,600, enough to have old lines
    // removed as well as new ones appended.
    for (int i = 0; i < 3400; ++i)
        press(e, "2 x 3 = C");
    QCOMPARE(mirror, e.tape());
    press(e, "L");
    QVERIFY(mirror.isEmpty());
}

void tst_CalculatorEngine::valuesOfTheDisplay()
{
    QCOMPARE(CalculatorEngine::lenientValue("."), 0.0);
    QCOMPARE(CalculatorEngine::lenientValue("-."), 0.0);
    QCOMPARE(CalculatorEngine::lenientValue("12."), 12.0);
    QCOMPARE(CalculatorEngine::lenientValue("-5.25"), -5.25);
    QCOMPARE(CalculatorEngine::lenientValue("12.5abc"), 12.5);
    double v = 0;
    // The result is the return value and the number comes back in v, so v is compared before the
    // refused texts are tried.
    QVERIFY(CalculatorEngine::strictNumber("12.", v));
    QVERIFY(CalculatorEngine::strictNumber("-5.25", v));
    QCOMPARE(v, -5.25);
    QVERIFY(!CalculatorEngine::strictNumber(".", v));
    QVERIFY(!CalculatorEngine::strictNumber("-.", v));
}

TEGWELL_TEST_MAIN(tst_CalculatorEngine)
#include "tst_CalculatorEngine.moc"
