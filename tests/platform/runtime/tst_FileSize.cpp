/*
 * Checks how file sizes are put into words, alone and beside the limit they exceed. A size is
 * given in megabytes of 1024 * 1024 bytes, with as few decimals as tell it apart from its limit or
 * from a whole number, and in bytes when three decimals are not enough.
 */
#include "platform/runtime/FileSize.h"

#include <QtTest>

class tst_FileSize : public QObject {
    Q_OBJECT
private slots:
    void sizeAgainstItsLimit_data();
    void sizeAgainstItsLimit();
    void sizeAlone_data();
    void sizeAlone();
};

void tst_FileSize::sizeAgainstItsLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("said");
    constexpr qint64 MB = 1024 * 1024;
    // MB is a 64-bit constant, so 4096 * MB does not overflow as it would in 32 bits.
    QTest::newRow("whole megabytes") << 4096 * MB << 8 * MB << "4096 MB; at most 8 MB";
    QTest::newRow("one decimal tells them apart") << 8 * MB + MB / 2 << 8 * MB << "8.5 MB; at most 8 MB";
    // MB / 100 is 10485 bytes: one decimal would show 8.0, so a second is used.
    QTest::newRow("two decimals") << 8 * MB + MB / 100 << 8 * MB << "8.01 MB; at most 8 MB";
    QTest::newRow("three decimals") << 8 * MB + MB / 1000 << 8 * MB << "8.001 MB; at most 8 MB";
    // One byte is about 0.000001 MB, which three decimals would show as 8.000, so both figures
    // change to bytes.
    QTest::newRow("one byte over: in bytes") << 8 * MB + 1 << 8 * MB << "8,388,609 bytes; at most 8,388,608 bytes";
    QTest::newRow("a limit between megabytes") << 10 * MB << 10 * MB - 1 << "10,485,760 bytes; at most 10,485,759 bytes";
}

// The two figures of a size refused never read alike.
void tst_FileSize::sizeAgainstItsLimit()
{
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(QString, said);
    QCOMPARE(FileSize::againstLimit(size, limit), said);
    QCOMPARE(FileSize::overLimit(size, limit), said);
    // With a size of 0 the message gives no figure for it, only the limit.
    QCOMPARE(FileSize::overLimit(0, limit), QStringLiteral("more than ") + FileSize::megabytes(limit));
}

void tst_FileSize::sizeAlone_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("said");
    constexpr qint64 MB = 1024 * 1024;
    QTest::newRow("whole") << 8 * MB << "8 MB";
    QTest::newRow("one decimal") << 8 * MB + MB / 2 << "8.5 MB";
    QTest::newRow("just over a whole number") << 8 * MB + MB / 25 << "8.04 MB";
    // 7.96 at one decimal would round to 8.0, so nearness from below also needs the second
    // decimal.
    QTest::newRow("just under a whole number") << 8 * MB - MB / 25 << "7.96 MB";
    QTest::newRow("a byte over") << 8 * MB + 1 << "8,388,609 bytes";
    QTest::newRow("a byte under") << 8 * MB - 1 << "8,388,607 bytes";
}

// A size that is no whole number of megabytes never reads as one.
void tst_FileSize::sizeAlone()
{
    QFETCH(qint64, size);
    QFETCH(QString, said);
    QCOMPARE(FileSize::megabytes(size), said);
}

QTEST_GUILESS_MAIN(tst_FileSize)
#include "tst_FileSize.moc"
