#include "costing/basGridToGrid.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <QLineEdit>

#include <QtTest>

class tst_basGridToGrid : public QObject {
    Q_OBJECT
private slots:
    void roundNumberUp_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("result"); // "" for no value
        QTest::newRow("whole") << "2" << "2";
        QTest::newRow("just above whole") << "2.0001" << "3";
        QTest::newRow("half") << "0.5" << "1";
        QTest::newRow("smallest") << "0.01" << "1";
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
        QTest::newRow("payroll on 12.50") << "12.50" << "0.45" << "5.62" << "5.63";
        QTest::newRow("sales tax on 12.50") << "12.50" << "0.05" << "0.62" << "0.63";
        QTest::newRow("one rounding, not four decimals first") << "500.62" << "0.0725" << "36.29" << "36.29";
        QTest::newRow("large amount keeps its cents") << "123456.78" << "0.0775" << "9567.9" << "9567.90";
        QTest::newRow("example tax") << "1089.63" << "0.0725" << "79" << "79.00";
        QTest::newRow("row total") << "12.5" << ".85" << "10.62" << "10.63";
        QTest::newRow("negative") << "-1" << "50" << "-50" << "-50.00";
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
        g.setTextMatrix(1, 4, "10.625");
        g.setTextMatrix(2, 4, "abc");
        g.setTextMatrix(3, 4, " 2.5 ft");
        QCOMPARE(GridColumnCalc(g, 1, 1, 4).toString(), QStringLiteral("10.62"));
        QCOMPARE(GridColumnCalc(g, 1, 3, 4).toString(), QStringLiteral("13.12")); // 13.125
        QCOMPARE(basGridToGrid::ProductPlain(CCur(QStringLiteral("12.5")), CCur(QStringLiteral(".85"))),
                 QStringLiteral("10.625"));
        const auto error = [&](auto f) {
            try {
                f();
            } catch (const AppError &e) {
                return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            }
            return QString();
        };
        QCOMPARE(error([&] { GridColumnCalc(g, 1, 5, 4); }), QStringLiteral("501 Invalid Row Specified"));
        QCOMPARE(error([&] { GridColumnCalc(g, 1, 2, 5); }), QStringLiteral("501 Invalid Col Specified"));
        QCOMPARE(error([&] { FindInGridColumn(g, 7, 1, "x"); }), QStringLiteral("501 Invalid Row Specified"));
        QCOMPARE(FindInGridColumn(g, 1, 4, " 2.5 ft"), 3);
        QCOMPARE(FindInGridColumn(g, 1, 4, "none"), -1);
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
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("beep");
        QTest::newRow("digit") << "" << int('7') << true << false;
        QTest::newRow("letter") << "1" << int('a') << false << true;
        QTest::newRow("blank") << "1" << int(' ') << false << true;
        QTest::newRow("dollar") << "" << int('$') << false << true;
        QTest::newRow("ctrl+v") << "" << 22 << false << true;
        QTest::newRow("minus into empty") << "" << int('-') << true << false;
        QTest::newRow("minus after text") << "1" << int('-') << false << false;
        QTest::newRow("first point") << "12" << int('.') << true << false;
        QTest::newRow("second point") << "1.2" << int('.') << false << false;
        QTest::newRow("backspace") << "1.2" << 8 << true << false;
        QTest::newRow("enter") << "" << 13 << true << false;
    }
    void numbersOnly()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(bool, taken);
        QFETCH(bool, beep);
        int beeps = 0;
        const auto old = keys::setBeepHandler([&] { ++beeps; });
        QLineEdit box(text);
        int k = key;
        basGridToGrid::numbersOnly(k, &box);
        keys::setBeepHandler(old);
        QCOMPARE(k, taken ? key : 0);
        QCOMPARE(beeps, beep ? 1 : 0);
    }
};

QTEST_MAIN(tst_basGridToGrid)
#include "tst_basGridToGrid.moc"
