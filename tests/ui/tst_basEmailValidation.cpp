/*
 * Runs IsValidEmail over a table of good and bad addresses. A row gives the verdict wanted and the
 * text the address must hold after the call, since the function trims the caller's variable as
 * well as judging it. No window is needed, so the test starts without a GUI.
 */
#include "ui/basEmailValidation.h"

#include <QTest>

class tst_basEmailValidation : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
};

void tst_basEmailValidation::check_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("shortest") << "a@b.c" << true << "a@b.c";
    QTest::newRow("blanks around") << "  a@b.c  " << true << "a@b.c";
    QTest::newRow("four without dot") << "a@bc" << false << "a@bc";
    QTest::newRow("no at") << "abcdef" << false << "abcdef";
    QTest::newRow("no dot after at") << "john@example" << false << "john@example";
    QTest::newRow("leading dot") << ".john@x.com" << false << ".john@x.com";
    QTest::newRow("trailing dot") << "john@x.com." << false << "john@x.com.";
    QTest::newRow("dot right after at") << "john@.x.com" << false << "john@.x.com";
    QTest::newRow("two ats") << "jo@hn@x.com" << false << "jo@hn@x.com";
    QTest::newRow("blank inside") << "jo hn@x.com" << false << "jo hn@x.com";
    QTest::newRow("accent") << "josé@x.com" << false << "josé@x.com";
    QTest::newRow("plus") << "john+roof@x.com" << true << "john+roof@x.com";
    QTest::newRow("apostrophe") << "o'brien@x.com" << true << "o'brien@x.com";
    QTest::newRow("dots in local") << "first.last@sub.x.com" << true << "first.last@sub.x.com";
    QTest::newRow("double dot before at") << "a..b@x.com" << false << "a..b@x.com";
    QTest::newRow("dot right before at") << "ab.@x.com" << false << "ab.@x.com";
    QTest::newRow("double dot in domain") << "ab@x..com" << false << "ab@x..com";
    QTest::newRow("hyphen label edge") << "ab@-x.com" << false << "ab@-x.com";
    QTest::newRow("hyphen inside") << "ab@roof-co.com" << true << "ab@roof-co.com";
    QTest::newRow("at first") << "@abc.com" << false << "@abc.com";
    QTest::newRow("at last") << "abc.com@" << false << "abc.com@";
    QTest::newRow("empty") << "" << false << "";
}

void tst_basEmailValidation::check()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QFETCH(QString, trimmed);
    // This call must come before the comparison of address, because it does the trimming. QFETCH
    // made a local copy, so the row in the table keeps its blanks.
    QCOMPARE(IsValidEmail(address), valid);
    QCOMPARE(address, trimmed);
}

QTEST_GUILESS_MAIN(tst_basEmailValidation)
#include "tst_basEmailValidation.moc"
