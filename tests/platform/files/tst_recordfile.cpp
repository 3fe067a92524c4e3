/*
 * Checks the binary layout that RecordWriter produces and RecordReader takes back, both against
 * the one byte string from golden(), so a mistake made alike on both sides still shows. The fields
 * carry no tags, so the reads have to follow the order and widths of the writes. Reading is tried
 * over a byte array and over a device, which must behave the same. The last test feeds short data
 * and bad lengths and expects an AppError with a given number.
 */
#include "platform/runtime/AppError.h"
#include "platform/files/recordfile.h"

#include <QBuffer>
#include <QtTest>
#include <functional>

using Read = std::function<void(RecordReader &)>;
// Qt Test keeps column values as meta types; this lets a data row carry the read it is to try as a
// function.
Q_DECLARE_METATYPE(Read)

class tst_recordfile : public QObject {
    Q_OBJECT
private slots:
    void writesEveryFieldKindByteExact();
    void tooLongStringIsRefused();
    void readsEveryFieldKindBack_data();
    void readsEveryFieldKindBack();
    void fieldsAtAnOffsetOfADevice();
    void badLengthsAreRejected_data();
    void badLengthsAreRejected();

private:
    static QByteArray golden();
};

// Hand-written from the layout rules: little-endian, blanks padding texts,
// True as -1, Currency as the value times 10,000.
QByteArray tst_recordfile::golden()
{
    return QByteArray::fromHex(
        "536d697468202020"   // "Smith" in 8
        "636166e9"           // "café—x" cut to 4, é in the code page
        "3f20"               // a character outside the code page
        "000000"             // unfilled bytes
        "feff"               // -2
        "78563412"           // 0x12345678
        "0000c03f"           // 1.5f
        "00000000000000c0"   // -2.0
        "983a000000000000"   // 1.5 as Currency
        "ffffffffffffffff"   // -0.0001 as Currency
        "ffff" "0000"        // True, False
        "0300" "486980"      // "Hi€" with its length
        "4100ac20");         // "A€" in UTF-16
}

void tst_recordfile::writesEveryFieldKindByteExact()
{
    RecordWriter w;
    w.writeText(QStringLiteral("Smith"), 8);
    w.writeText(QStringLiteral("caf\u00E9\u2014x"), 4);
    w.writeText(QStringLiteral("\u0416"), 2);
    w.writeZeros(3);
    w.writeInt16(-2);
    w.writeInt32(0x12345678);
    w.writeSingle(1.5f);
    w.writeDouble(-2.0);
    // The raw number is the value times 10,000: 1.5 gives 15000 = 0x3a98, stored low byte first as
    // 98 3a.
    w.writeCurrency(Currency::fromRaw(15000));
    w.writeCurrency(Currency::fromRaw(-1));
    w.writeBoolean(true);
    w.writeBoolean(false);
    // The length in front counts code page bytes, where the euro sign takes one: 3. The UTF-16
    // text below has no length in front and spends two bytes on the same sign.
    w.writeString(QStringLiteral("Hi\u20AC"));
    w.writeUtf16(QStringLiteral("A\u20AC"));
    QCOMPARE(w.bytes().toHex(), golden().toHex());
    QCOMPARE(w.size(), golden().size());
}

void tst_recordfile::tooLongStringIsRefused()
{
    RecordWriter w;
    // The longest string a two-byte length can describe: 65535 bytes, and 2 more for the length
    // itself.
    w.writeString(QString(0xFFFF, QLatin1Char('a')));
    QCOMPARE(w.size(), 0xFFFF + 2);
    try {
        // One character more, 0x10000, would wrap to a length of 0 in 16 bits, hence the Overflow
        // error.
        w.writeString(QString(0x10000, QLatin1Char('a')));
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), ErrNo::Overflow);
    }
    // The refused string left nothing behind, not even its length, so the bytes written before it
    // are still a sound record.
    QCOMPARE(w.size(), 0xFFFF + 2);
}

void tst_recordfile::readsEveryFieldKindBack_data()
{
    QTest::addColumn<bool>("fromDevice");
    QTest::newRow("bytes") << false;
    QTest::newRow("device") << true;
}

void tst_recordfile::readsEveryFieldKindBack()
{
    QFETCH(bool, fromDevice);
    QByteArray data = golden();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    RecordReader r = fromDevice ? RecordReader(&buffer) : RecordReader(data);
    // Padding is kept: the caller gets all 8 characters and trims them if it wants to.
    QCOMPARE(r.readText(8), QStringLiteral("Smith   "));
    QCOMPARE(r.readText(4), QStringLiteral("caf\u00E9"));
    // Passes the "?" and its blank, the two bytes written for the character outside the code page.
    r.skip(2);
    // Zero bytes do not end a text; three of them come back as three null characters.
    QCOMPARE(r.readText(3), QString(3, QChar(0)));
    QCOMPARE(r.readInt16(), qint16(-2));
    QCOMPARE(r.readInt32(), qint32(0x12345678));
    QCOMPARE(r.readSingle(), 1.5f);
    QCOMPARE(r.readDouble(), -2.0);
    QCOMPARE(r.readCurrency().raw(), qint64(15000));
    QCOMPARE(r.readCurrency().raw(), qint64(-1));
    QCOMPARE(r.readBoolean(), true);
    QCOMPARE(r.readBoolean(), false);
    // The argument is the greatest length allowed, not the length to read. Here the stored length
    // equals it, which is still accepted.
    QCOMPARE(r.readString(3), QStringLiteral("Hi\u20AC"));
    QCOMPARE(r.readUtf16(2, 2), QStringLiteral("A\u20AC"));
    // Nothing is left over and the position is at the end, so the widths read add up to the whole
    // record.
    QCOMPARE(r.remaining(), qint64(0));
    QCOMPARE(r.pos(), qint64(golden().size()));
}

void tst_recordfile::fieldsAtAnOffsetOfADevice()
{
    QByteArray data = QByteArray::fromHex("aabbcc" "0100" "ffff");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(3);
    RecordReader r(&buffer);
    // Counted from where the device stands, not from its start: 7 bytes less the 3 passed by seek.
    QCOMPARE(r.remaining(), qint64(4));
    QCOMPARE(r.readBoolean(), true); // any value but 0 is True
    QCOMPARE(r.readInt16(), qint16(-1));
}

void tst_recordfile::badLengthsAreRejected_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Read>("read");
    QTest::addColumn<int>("error");
    // pastEnd means the data stops before the field does; badLength means the length itself is
    // unacceptable, even when enough bytes follow.
    const int pastEnd = ErrNo::InputPastEnd, badLength = RecordReader::BadRecordLength;
    QTest::newRow("text cut short") << QByteArray("abc") << Read([](RecordReader &r) { r.readText(4); }) << pastEnd;
    QTest::newRow("Long cut short") << QByteArray("abc") << Read([](RecordReader &r) { r.readInt32(); }) << pastEnd;
    QTest::newRow("Currency cut short") << QByteArray(7, '\0') << Read([](RecordReader &r) { r.readCurrency(); }) << pastEnd;
    QTest::newRow("skip past the end") << QByteArray("ab") << Read([](RecordReader &r) { r.skip(3); }) << pastEnd;
    // The stored length is 10, within the limit of 100, but only 3 bytes follow, so the data and
    // not the limit is at fault.
    QTest::newRow("string longer than the data")
        << QByteArray::fromHex("0a00616263") << Read([](RecordReader &r) { r.readString(100); }) << pastEnd;
    // All 65535 announced bytes are there, so only the limit of 255 can refuse this one.
    QTest::newRow("string longer than allowed")
        << (QByteArray::fromHex("ffff") + QByteArray(0xFFFF, 'a'))
        << Read([](RecordReader &r) { r.readString(255); }) << badLength;
    QTest::newRow("string prefix cut") << QByteArray("\x01", 1) << Read([](RecordReader &r) { r.readString(9); }) << pastEnd;
    // The count is in characters: 5 need 10 bytes and 6 are there. Taken as bytes, 5 would have
    // fitted.
    QTest::newRow("block cut short") << QByteArray(6, 'a') << Read([](RecordReader &r) { r.readUtf16(5, 100); }) << pastEnd;
    // The length is under its limit, so it has to be refused by comparing it with the 6 bytes
    // present.
    QTest::newRow("block of a huge length")
        << QByteArray(6, 'a') << Read([](RecordReader &r) { r.readUtf16(qint64(1) << 40, qint64(1) << 50); }) << pastEnd;
    QTest::newRow("block over the limit")
        << QByteArray(400, 'a') << Read([](RecordReader &r) { r.readUtf16(200, 100); }) << badLength;
    // Below the upper limit of 100, so a test against that limit alone would let it through.
    QTest::newRow("negative block") << QByteArray(4, 'a') << Read([](RecordReader &r) { r.readUtf16(-1, 100); }) << badLength;
    QTest::newRow("negative byte count") << QByteArray(4, 'a') << Read([](RecordReader &r) { r.readBytes(-4); }) << badLength;
}

void tst_recordfile::badLengthsAreRejected()
{
    QFETCH(QByteArray, data);
    QFETCH(Read, read);
    QFETCH(int, error);
    // The buffer and reader are made anew for each source, so the second pass starts at the first
    // byte again.
    for (bool fromDevice : {false, true}) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        RecordReader r = fromDevice ? RecordReader(&buffer) : RecordReader(data);
        try {
            read(r);
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), error);
            QVERIFY(!e.description().isEmpty());
        }
    }
}

QTEST_GUILESS_MAIN(tst_recordfile)
#include "tst_recordfile.moc"
