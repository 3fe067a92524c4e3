/*
 * Tests how grid texts are packed into one block of segments and read back. A segment is a length
 * of at least six digits, a start mark, the text and an end mark; Join puts such segments one
 * after another, and Split or Read takes a wanted number of them out again. The cases begin with
 * exact output and round trips, then go on to blocks with wrong lengths or broken marks. Damage
 * that can be read around still yields texts, with Read also giving a fault for the segment, while
 * some blocks are refused with an AppError. Two cases compare against the same golden file, so a
 * change of format breaks both.
 */
#include "costing/GridDataSegment.h"
#include "platform/runtime/AppError.h"

#include <QFile>
#include <QtTest>

// Qt Test pairs each slot with the one of the same name ending in _data, which supplies its rows;
// rename the two together, and keep the column names equal to those in QFETCH.
class tst_GridDataSegment : public QObject {
    Q_OBJECT
private slots:
    void segmentOfSmallGrid()
    {
        const QString s = GridDataSegment::Segment(QStringLiteral("A\t1\rB\t2"));
        // The text has 7 characters, tabs and the carriage return included: 6 digits + 12 for
        // "||DATASTART:" + 7 + 10 for ":DATAEND||" = 35.
        QCOMPARE(s.size(), 35);
        QCOMPARE(s, QStringLiteral("000007||DATASTART:A\t1\rB\t2:DATAEND||"));
    }
    void longTextKeepsAllDigits()
    {
        const QString s = GridDataSegment::Segment(QString(1000000, QLatin1Char('x')));
        QVERIFY(s.startsWith(QStringLiteral("1000000||DATASTART:x")));
        // A seventh digit widens the length field instead of being cut, so the frame takes 29
        // characters here, not 28.
        QCOMPARE(s.size(), 1000000 + 29);
        // Read back by all its digits, whole, the next segment after it.
        const QString text = QString(999999, QLatin1Char('x')) + QStringLiteral(":DATAEND||y");
        // The text is 999999 + 11 = 1000010 characters long. Reading just the last six digits
        // would give 10, and the end mark inside the text would mislead a search for the first
        // one; only the full length gets past it.
        const GridDataSegment::Reading back = GridDataSegment::Read(GridDataSegment::Join({text, "A\t1"}), 2);
        QCOMPARE(back.texts, (QStringList{text, "A\t1"}));
        QVERIFY(back.whole());
    }
    void joinMatchesGolden()
    {
        QFile f(QStringLiteral(TEGWELL_FIXTURES "/costing/segments.golden"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList texts{QStringLiteral("A\t1\rB\t2"), QString(),
                                QStringLiteral("Ridge ||DATASTART vent")};
        QCOMPARE(GridDataSegment::Join(texts).toLatin1(), f.readAll());
    }
    void roundTripKeepsMarkerInCell()
    {
        QFile f(QStringLiteral(TEGWELL_FIXTURES "/costing/segments.golden"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The golden block holds three segments and four are asked for, so the missing one comes
        // back as an empty string.
        const QStringList back = GridDataSegment::Split(QString::fromLatin1(f.readAll()), 4);
        QCOMPARE(back, (QStringList{QStringLiteral("A\t1\rB\t2"), QString(),
                                    QStringLiteral("Ridge ||DATASTART vent"), QString()}));
    }
    void split_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("empty block") << QString() << 2 << QStringList{QString(), QString()};
        QTest::newRow("marker in any case")
            << QStringLiteral("000002||dataStart:ab:DATAEND||") << 1 << QStringList{"ab"};
        QTest::newRow("later segments passed over")
            << GridDataSegment::Join({"a", "b", "c"}) << 2 << QStringList{"a", "b"};
        // The field claims 99 characters but 3 are left: the text stops at the block's end.
        QTest::newRow("length beyond block takes the rest")
            << QStringLiteral("000099||DATASTART:abc") << 1 << QStringList{"abc"};
        QTest::newRow("length field not a number: read to its end marker")
            << QStringLiteral("xxxxxx||DATASTART:abc:DATAEND||000001||DATASTART:z")
            << 2 << QStringList{"abc", "z"};
        QTest::newRow("leading number of field")
            << QStringLiteral("0002x ||DATASTART:ab:DATAEND||") << 1 << QStringList{"ab"};
        QTest::newRow("colon not checked")
            << QStringLiteral("000002||DATASTART#ab") << 1 << QStringList{"ab"};
        // The length says 1, yet no end mark follows "a", so the text runs on to "abc" and stops
        // before the six digits that belong to the next segment.
        QTest::newRow("end marker lost: read to the next segment")
            << QStringLiteral("000001||DATASTART:abc000001||DATASTART:d") << 2
            << QStringList{"abc", "d"};
        // A mark with a character changed or cut off never becomes a cell.
        QTest::newRow("end marker's last character changed")
            << QStringLiteral("000002||DATASTART:ab:DATAEND|\u017C") << 1 << QStringList{"ab"};
        QTest::newRow("end marker cut short by a character")
            << QStringLiteral("000002||DATASTART:ab:DATAEND|") << 1 << QStringList{"ab"};
        QTest::newRow("damaged end marker before the next segment")
            << QStringLiteral("000001||DATASTART:a:DXTAEND||000001||DATASTART:b:DATAEND||") << 2
            << QStringList{"a", "b"};
        QTest::newRow("text past 32767 characters")
            << GridDataSegment::Join({QString(40000, 'a') + "\rb", "c"}) << 2
            << QStringList{QString(40000, 'a') + "\rb", "c"};
    }
    void split()
    {
        QFETCH(QString, block);
        QFETCH(int, count);
        QFETCH(QStringList, texts);
        QCOMPARE(GridDataSegment::Split(block, count), texts);
    }
    // An end mark damaged where the count puts it is found by the fewest
    // changes (a character lost or gained counting one): what is left of it
    // is never a cell. Past what tells it from text, it stays text and the
    // fault says so.
    void damagedEndMark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("fault"); // of the first segment
        const QString damaged = QStringLiteral("has a damaged end mark");
        for (const char *mark : {":DATAEND|x", ":DATAENDxy", ":DATAENxyz", ":DATAEwxyz", ":DxTAEND||", ":DxyAEND||",
                                 ":DxyzEND||", ":DwxyzND||", ":DATAEND|", ":DATAEN", ":D", ":DATEND||", ":DAEND||",
                                 ":DEND||", ":DATXAEND||", ":DATXYAEND||", ":DATXAEND|", ":DATAEND|x|",
                                 ":DATAxyzwEND||", ":dataend|x"})
            QTest::addRow("%s", mark) << QString::fromLatin1(mark) << damaged;
        // Filling the mark's room exactly, five or six of its characters may change.
        QTest::newRow("five changed") << QStringLiteral(":DATvwxyz|") << damaged;
        QTest::newRow("six changed") << QStringLiteral(":DAuvwxyz|") << damaged;
        // The mark is ten characters long. Here only ":", "D" and the final "|" are still in
        // place, one fewer than in the row before, and that tips it over to text.
        QTest::newRow("seven changed") << QStringLiteral(":Dtuvwxyz|") << QStringLiteral("kept as text");
        // Five changes pass in ten characters, but this one has eleven and no longer fills the
        // mark's room exactly.
        QTest::newRow("five changed, one more") << QStringLiteral(":DATvwxyz||") << QStringLiteral("kept as text");
        QTest::newRow("a cell's text") << QStringLiteral("Ridge cap") << QStringLiteral("kept as text");
    }
    void damagedEndMark()
    {
        QFETCH(QString, mark);
        QFETCH(QString, fault);
        const QString text = QStringLiteral("Felt\t12\rNails\t3");
        // The damaged mark is tried both at the block's end and with a sound segment after it,
        // which must still be read as "b" whatever became of the first.
        for (const bool last : {true, false}) {
            // The text has 15 characters, so the field is "000015" and the count points exactly at
            // the damaged mark.
            QString block = QStringLiteral("%1||DATASTART:").arg(text.size(), 6, 10, QLatin1Char('0')) + text + mark;
            if (!last)
                block += GridDataSegment::Segment(QStringLiteral("b"));
            const GridDataSegment::Reading r = GridDataSegment::Read(block, 2);
            QCOMPARE(r.texts.value(1), last ? QString() : QStringLiteral("b"));
            QVERIFY2(r.faults[0].contains(fault), qPrintable(r.faults[0]));
            if (fault.contains(QLatin1String("damaged end mark")))
                QCOMPARE(r.texts[0], text);
            else
                QCOMPARE(r.texts[0], text + mark);
        }
    }
    void refusals_data()
    {
        // The first row has four characters before the start mark where six are needed; the second
        // has six, but they read as -1.
        QTest::addColumn<QString>("block");
        QTest::newRow("no room for length") << QStringLiteral("0001||DATASTART:a");
        QTest::newRow("negative length") << QStringLiteral("-00001||DATASTART:a");
        // 5000 carriage returns make 5001 rows. The oversized text is the second segment, so one
        // bad segment refuses the whole block, the good "a" included.
        QTest::newRow("too many rows")
            << GridDataSegment::Join({"a", QString(5000, QLatin1Char('\r'))});
    }
    void refusals()
    {
        QFETCH(QString, block);
        QVERIFY_THROWS_EXCEPTION(AppError, GridDataSegment::Split(block, 4));
    }
    void rowCount()
    {
        QCOMPARE(GridDataSegment::RowCount(QString()), 1);
        // Rows are carriage returns plus one: the closing one opens an empty third row, just as an
        // empty text counts as one row.
        QCOMPARE(GridDataSegment::RowCount(QStringLiteral("a\tb\rc\td\r")), 3);
        // 4999 carriage returns make 5000 rows, the largest count accepted; together with the
        // refused 5001 this pins the limit from both sides.
        QCOMPARE(GridDataSegment::Split(GridDataSegment::Join({QString(4999, '\r')}), 1).size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_GridDataSegment)
#include "tst_GridDataSegment.moc"
