#include "costing/basGridToGrid.h"
#include "platform/runtime/vbnum.h"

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
};

QTEST_GUILESS_MAIN(tst_basGridToGrid)
#include "tst_basGridToGrid.moc"
