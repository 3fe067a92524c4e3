/*
 * Checks the text form in which a row's fields are stored: "~%" stands between fields, and a "~%"
 * inside a field is written "~\%". One table of fields and stored texts is run through join and
 * then through split, so both directions must agree on it. A second table goes to split alone,
 * with rows of one, two, three and four fields.
 */
#include "estimate/ListRowText.h"

#include <QtTest>

class tst_ListRowText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void readsStoredRows_data();
    void readsStoredRows();
};

void tst_ListRowText::roundTrip_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringList{"Shingles", "100", "Squares"}
                           << QStringLiteral("Shingles~%100~%Squares");
    QTest::newRow("three empty") << QStringList{"", "", ""} << QStringLiteral("~%~%");
    QTest::newRow("separator in field") << QStringList{"Starter~%strip", "36", "roll"}
                                        << QStringLiteral("Starter~\\%strip~%36~%roll");
    // The field's own tilde stands right before the separator, giving "a~~%b". The first "~%"
    // begins at the second tilde, so split must give back "a~".
    QTest::newRow("tilde before separator") << QStringList{"a~", "b", "c"}
                                            << QStringLiteral("a~~%b~%c");
    QTest::newRow("separator at both ends") << QStringList{"~%x~%", "", "y"}
                                            << QStringLiteral("~\\%x~\\%~%~%y");
}

void tst_ListRowText::roundTrip()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, stored);
    QCOMPARE(ListRowText::join(fields), stored);
    // Split gets the table's text, not join's result, so a mistake in one cannot cancel the same
    // mistake in the other.
    QCOMPARE(ListRowText::split(stored), fields);
}

// What the reader makes of values it did not write itself.
void tst_ListRowText::readsStoredRows_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("escape then separator") << QStringLiteral("50~\\%~%2~%x")
                                           << QStringList{"50~%", "2", "x"};
    QTest::newRow("two fields") << QStringLiteral("Ridge~%33") << QStringList{"Ridge", "33"};
    QTest::newRow("no separator") << QStringLiteral("Ridge") << QStringList{"Ridge"};
    // An empty text is one empty field, not a list of none.
    QTest::newRow("empty") << QString() << QStringList{""};
    // A typed "~\%" is not escaped on the way out, so it comes back as "~%".
    QTest::newRow("typed escape") << ListRowText::join({"a~\\%b", "1", "c"})
                                  << QStringList{"a~%b", "1", "c"};
    QTest::newRow("four fields") << QStringLiteral("a~%b~%c~%d")
                                 << QStringList{"a", "b", "c", "d"};
}

void tst_ListRowText::readsStoredRows()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, fields);
    QCOMPARE(ListRowText::split(stored), fields);
}

QTEST_APPLESS_MAIN(tst_ListRowText)
#include "tst_ListRowText.moc"
