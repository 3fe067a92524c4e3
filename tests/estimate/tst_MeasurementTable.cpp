/*
 * Checks the table that holds a job's measurements and the comma-separated texts they are saved
 * as. Columns 0 to 4 take single lists and columns 5 to 7 the two sides and the area of pairs.
 * Values are stored and written out as text, and saved texts are parsed into entries that carry
 * their row and are stored again. A Blank cell, which marks the end of a stored list, and an Empty
 * one, which was never filled, are kept apart because sums and recalls stop at different ones.
 */
#include "estimate/MeasurementTable.h"
#include "platform/runtime/vbnum.h"
#include "support/ErrorOf.h"

#include <algorithm>
#include <QtTest>

class tst_MeasurementTable : public QObject {
    Q_OBJECT
private slots:
    // The eight texts of a job, byte for byte.
    void savedTexts()
    {
        MeasurementTable t;
        t.storeLineal(0, {"18.5", "18.5", "14.25", "14.25"});
        t.storeLineal(1, {"21.75"});
        t.storeLineal(4, {"12.5", "12.5"});
        t.storePairs({{40, 25, 1000}, {32, 18.5, 592}, {12.5, 10.8, 135}});
        // Each number brings one comma and the end mark one more, so a single list ends in two
        // commas. The pair columns below end in one.
        QCOMPARE(t.columnText(0), QStringLiteral("18.5,18.5,14.25,14.25,,"));
        QCOMPARE(t.columnText(1), QStringLiteral("21.75,,"));
        QCOMPARE(t.columnText(2), QString());
        QCOMPARE(t.columnText(4), QStringLiteral("12.5,12.5,,"));
        QCOMPARE(t.columnText(5), QStringLiteral("40,32,12.5,"));
        QCOMPARE(t.columnText(6), QStringLiteral("25,18.5,10.8,"));
        QCOMPARE(t.pairsText(), QStringLiteral("40 x 25 = 1000,32 x 18.5 = 592,12.5 x 10.8 = 135,"));
        t.storeLineal(3, {});
        // A list stored with nothing in it still has its end mark, hence one comma; column 2
        // above, never stored, gives no text at all.
        QCOMPARE(t.columnText(3), QStringLiteral(","));
        QCOMPARE(MeasurementTable::linealText({"16", "16"}), QStringLiteral("16,16,,"));
        QCOMPARE(MeasurementTable::numbersText({25, 18.5}), QStringLiteral("25,18.5,"));
    }

    // A shorter list stored over a longer one leaves none of the old rows.
    void storeLeavesOnlyTheStoredList()
    {
        MeasurementTable t;
        t.storeLineal(2, {"1", "2", "3", "4"});
        t.storeLineal(2, {"7"});
        QCOMPARE(t.columnText(2), QStringLiteral("7,,"));
        // The new list takes row 0 and its end mark row 1, so row 2 is the first place where the
        // old "3" could still show.
        QVERIFY(t.cell(2, 2).isEmpty());
        t.storePairs({{1, 2, 2}, {3, 4, 12}, {5, 6, 30}});
        t.storePairs({{3, 4, 12}});
        QCOMPARE(t.pairs().size(), 1);
        QCOMPARE(t.columnText(5), QStringLiteral("3,"));
        // Areas left over in rows 1 and 2 would make this 12 + 12 + 30 = 54.
        QCOMPARE(t.columnSum(7), CCur(12));
    }

    void recallAndSums()
    {
        MeasurementTable t;
        t.setText(0, 0, "10");
        t.setText(1, 0, "0");
        t.setText(2, 0, "abc");
        t.setText(3, 0, "2.5");
        t.setText(4, 0, QString());
        t.setText(6, 0, "99");
        QStringList listed;
        // "0" and "abc" add nothing and are not listed, and the 99 in row 6 lies beyond the end:
        // 10 + 2.5 = 12.5.
        QCOMPARE(t.recallLineal(0, &listed), CCur(QStringLiteral("12.5")));
        // The blank is passed over, the Empty row 5 ends the recall.
        QCOMPARE(listed, QStringList({"10", "2.5"}));
        // The column sum ends at the blank.
        QCOMPARE(t.columnSum(0), CCur(QStringLiteral("12.5")));
        t.setNumber(0, 7, 600);
        t.setNumber(1, 7, 0);
        t.setNumber(2, 7, 50);
        // The number 0 in row 1 ends the sum, so the 50 below it is not added. The text "0" in
        // column 0 did not end the sum there.
        QCOMPARE(t.columnSum(7), CCur(600));
    }

    // Reopening fills rows from 0: a zero or empty element leaves no gap
    // that would end the list.
    void readersKeepRows_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("entries"); // text@row
        QTest::newRow("with marker") << "10,12.5,," << QStringList{"10@0", "12.5@1"};
        QTest::newRow("zero between") << "10,0,,4" << QStringList{"10@0", "4@1"};
        QTest::newRow("marker alone") << "," << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        // "7x" counts by its leading number and keeps its text, blank included; "abc" has no
        // number and is dropped.
        QTest::newRow("leading blanks and text") << " 7x,abc" << QStringList{" 7x@0"};
    }
    void readersKeepRows()
    {
        QFETCH(QString, saved);
        QStringList texts;
        const QList<MeasurementTable::Entry> entries = MeasurementTable::parseLineal(saved);
        for (const auto &e : entries)
            texts << e.text + "@" + QString::number(e.row);
        QTEST(texts, "entries");
        MeasurementTable t;
        t.storeEntries(4, entries);
        for (const auto &e : entries)
            QCOMPARE(t.cell(e.row, 4).text, e.text);
        // The row just after the last entry, or row 0 when there are none, must hold the end mark.
        const int end = entries.isEmpty() ? 0 : entries.last().row + 1;
        QCOMPARE(t.cell(end, 4).kind, MeasureCell::Blank);
        for (int row = 0; row < end; ++row)
            QCOMPARE(t.cell(row, 4).isEmpty(), std::none_of(entries.begin(), entries.end(), [&](const auto &e) {
                         return e.row == row;
                     }));
    }

    void pairsReadInStep()
    {
        // Elements are paired by position before any is dropped: 40 x 25 takes row 0, 0 x 18.5 is
        // dropped, 12.5 x 10.8 = 135 moves up to row 1, and the 9 has no partner. Dropping the 0
        // first would pair 12.5 with 18.5.
        const QList<MeasurePair> p = MeasurementTable::parsePairs("40,0,12.5,9,", "25,18.5,10.8,");
        QCOMPARE(p.size(), 2);
        QCOMPARE(p[1].length, 12.5);
        QCOMPARE(p[1].area, 135.0);
        QCOMPARE(p[1].row, 1);
        MeasurementTable t;
        t.storePairs(p);
        QCOMPARE(t.cell(1, MeasurementTable::AreaCol).number, 135.0);
        QCOMPARE(t.pairs().size(), 2);
    }

    // Whatever a job's texts hold, nothing lands outside the table.
    void boundsHold()
    {
        MeasurementTable t;
        QStringList many;
        for (int i = 0; i < 60; ++i)
            many << QStringLiteral("1");
        QCOMPARE(MeasurementTable::parseLineal(many.join(',')).size(), 50);
        // Parsing cuts a long list to 50 entries, but storing one raises error 9 and leaves
        // nothing of it in the table.
        QCOMPARE(errorOf([&] { t.storeLineal(0, many); }), 9);
        QVERIFY(t.cell(0, 0).isEmpty());
        QCOMPARE(errorOf([&] { t.setText(51, 0, "1"); }), 9);
        QCOMPARE(errorOf([&] { t.setText(0, 8, "1"); }), 9);
        // Reading outside the table gives an empty cell, while writing there raises error 9.
        QVERIFY(t.cell(-1, 0).isEmpty());
        QCOMPARE(errorOf([] { MeasurementTable::parseLineal("1e300"); }), 6);
    }
};

QTEST_GUILESS_MAIN(tst_MeasurementTable)
#include "tst_MeasurementTable.moc"
