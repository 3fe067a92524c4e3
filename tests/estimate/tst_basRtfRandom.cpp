/*
 * Checks how estimate jobs are written to and read from disk, against byte images built by hand. A
 * job is a fixed record (3052 bytes in the current layout, 2456 in the older one), then its texts
 * as UTF-16 little-endian: documents, quick-bid list and, in the current layout, costing. The
 * record ends with the lengths of those texts in characters, so the tests multiply by two to get
 * bytes. Most tests write a file, compare it with an image or alter its bytes, then read it back
 * and compare the texts, the named damage and the output variables that must stay untouched.
 */
#include "estimate/basRtfRandom.h"
#include "support/AppMain.h"

#include "support/Bench.h"
#include "support/BytesRead.h"
#include "support/ErrorOf.h"
#include "support/ProcessorTimer.h"
#include "support/ScriptSamples.h"
#include "support/TempFiles.h"

#include "support/Sanitized.h"

#include <QtEndian>
#include <QtTest>

using namespace basRtfRandom;

// The expected bytes are laid out here by hand, field by field at the
// offsets of the file's description, never taken from the writer.
class tst_basRtfRandom : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, and does not run the row if
    // it fails. The check on the folder's listing in damagedFilesAreRefused counts on no file of
    // an earlier row being left.
    void init() { QVERIFY(m_dir.reset()); }
    void writerFillsEveryFieldAtItsOffset();
    void writerLeavesUnfilledFieldsZero();
    void jobStateInOnceReservedBytes();
    // A slot whose name ends in _data is no test of its own: Qt Test calls it to fill the table of
    // rows for the slot named without that ending, so the two names must stay in step.
    void roofOptionsAtOffset746_data();
    void roofOptionsAtOffset746();
    void roofOptionsNotOursReadAsNone_data();
    void roofOptionsNotOursReadAsNone();
    void blocksFollowOneAnother_data();
    void blocksFollowOneAnother();
    void writerReplacesTheWholeFile();
    void writerFailureLeavesNoFile();
    void readerTakesHandMadeBytes();
    void oldReaderTakesHandMadeBytes();
    void layoutTest_data();
    void layoutTest();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void grownJobNamesWhatFollows();
    void lostLengthsReadTheFileOnce_data();
    void lostLengthsReadTheFileOnce();
    void correctJobsReadWithoutDamage_data();
    void correctJobsReadWithoutDamage();
    void damagedBlocksReadInOnePass_data();
    void damagedBlocksReadInOnePass();
    void listLengthShortIsMended_data();
    void listLengthShortIsMended();

private:
    // Shared by the tests, which put their files here under fixed names; a row can reuse a name
    // because init resets the folder first.
    TempFolder m_dir;
};

namespace {

// A record image: zero bytes with fields put at their offsets.
struct Image {
    // The image itself. Its size is set once by the constructor, and the setters below overwrite
    // bytes in place, so offsets stay good in whatever order the fields are put.
    QByteArray b;
    explicit Image(int size) : b(size, '\0') {}
    // Lays a text as the writer should: cut to width bytes, or filled up with blanks. An empty
    // text therefore gives a run of blanks, which is not the same as a field never put, whose
    // bytes stay zero.
    void text(int off, int width, const QByteArray &cp1252)
    {
        QByteArray v = cp1252.left(width);
        v.append(QByteArray(width - v.size(), ' '));
        // Exactly width bytes replace width bytes, so nothing behind the field moves.
        b.replace(off, width, v);
    }
    // Takes no width and adds no blanks. The range from off must lie inside the image, or the
    // image would grow and no longer have the record's size.
    void raw(int off, const QByteArray &bytes) { b.replace(off, bytes.size(), bytes); }
    void i16(int off, qint16 v) { raw(off, le(v)); }
    void i32(int off, qint32 v) { raw(off, le(v)); }
    // An amount is a 64-bit whole number of ten-thousandths: 245.50 is passed as 2455000 and takes
    // eight bytes.
    void cur(int off, qint64 timesTenThousand) { raw(off, le(timesTenThousand)); }
    // True is the 16-bit value -1, both bytes FF. False needs no call, as the image starts as
    // zeros.
    void yes(int off) { raw(off, QByteArray("\xFF\xFF", 2)); }
    // The argument's type decides how many bytes come out: qint16 gives 2, qint32 gives 4, qint64
    // gives 8. A caller must therefore pass the type of the field's width, as i16, i32 and cur do
    // through their parameters.
    template <typename T> static QByteArray le(T v)
    {
        QByteArray out(sizeof(T), '\0');
        qToLittleEndian(v, out.data());
        return out;
    }
};

// Works unit by unit, low byte first, whatever the machine's own byte order. A character beyond
// U+FFFF is two units and so four bytes, which matches lengths taken from QString::size().
QByteArray utf16le(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Same scale as Image::cur, so the number given to a record field and the one given to the image
// can be compared by eye.
Currency cur(qint64 timesTenThousand)
{
    return Currency::fromRaw(timesTenThousand);
}

// Every field filled, several at and beyond their widths, with letters
// of the code page's upper half and one character outside it.
BidRecord fullRecord()
{
    BidRecord r;
    r.LayoutMark = "10";
    // The ü takes one byte in the file, so the cut at 25 counts characters and bytes alike and
    // ends after "Oppenheime".
    r.LastName = QStringLiteral("Brennan-Müller-Oppenheimerson"); // 29, cut to 25
    r.FirstName = QStringLiteral("Zoë");
    // The ellipsis and the trade mark sign lie outside Latin-1 but have bytes 85 and 99 in code
    // page 1252, so a writer that used Latin-1 would fail here.
    r.Address = QStringLiteral("12 Oak St … Suite™ 4");
    r.City = QStringLiteral("Košice");
    // Cut to the three bytes of its field: "Tex".
    r.State = QStringLiteral("Texas");
    r.Zip = QStringLiteral("78701-1234");
    r.Phone = QStringLiteral("555-0100");
    r.WorkPhone = QStringLiteral("555-0101");
    // Ten characters more than the field's 250.
    r.Notes = QString(260, QLatin1Char('n'));
    r.CellPhone = QStringLiteral("555-0102");
    r.Pager = QStringLiteral("555-0103");
    r.Email = QStringLiteral("zoe@example.com");
    r.BidDate = QStringLiteral("12/13/2026");
    // Six characters for a field of five; the image expects "12345".
    r.LotNumber = QStringLiteral("123456");
    r.PlanNumber = QStringLiteral("4B");
    r.PricePerSquare = cur(2455000);
    r.RidgePerSquare = 3;
    r.StarterPerSquare = -2;
    // Ten different values, so that two totals written in each other's place would show as a
    // difference.
    const qint64 totals[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Listed in the order the fields have in the file, eight bytes apart from offset 534;
    // fullImage relies on this order when it lays the same multiples with a loop.
    Currency *const fields[10] = {&r.TotalSquares, &r.HipLength, &r.ValleyLength, &r.EaveLength,
                                  &r.RakeLength, &r.TopRidgeLength, &r.RoofSquares,
                                  &r.TotalPriceValue, &r.ExtrasValue, &r.GrandTotalValue};
    for (int i = 0; i < 10; ++i)
        *fields[i] = cur(totals[i] * 11111);
    // Negative, to check that the sign fills all eight bytes: -10000 is F0 D8 followed by six FF
    // bytes.
    r.PitchIndex = cur(-10000);
    r.AddPitch = 1;
    r.Fax = QStringLiteral("555-0104");
    r.CompanyName = QStringLiteral("Summit Ω Homes"); // Ω has no byte: "?"
    r.JobAddress = QStringLiteral("9 Ridge Ct");
    r.JobCity = QStringLiteral("Austin");
    r.SaveByMode = 3;
    r.Reserved746 = 0;
    // Neighbouring flags get opposite values, so one written two bytes off would be noticed.
    r.StarterOnRakes = true;
    r.RidgeOnRakes = false;
    for (int row = 1; row <= 15; ++row) {
        // The row number has two digits, so each text is 18 characters long and gets two blanks to
        // reach its width of 20. The two š need the code page, not Latin-1.
        r.JobCostMaterial[row] = QStringLiteral("Material row %1 šš").arg(row, 2, 10, QLatin1Char('0'));
        r.JobCostUnits[row] = cur(row * 12345);
        // Starts with a blank, which must be kept: blanks are filled in at the end only.
        r.JobCostDescription[row] = QStringLiteral(" desc %1").arg(row);
    }
    // The divisor column has two forms: rows 1 to 8 hold amounts of eight bytes, rows 9 to 15 hold
    // texts of twenty. Both arrays are indexed by the row's own number, so the texts start at
    // index 9.
    for (int row = 1; row <= 8; ++row)
        r.JobCostDivisor[row] = cur(row * 30000);
    for (int row = 9; row <= 15; ++row)
        r.JobCostDivisorText[row] = QStringLiteral("div %1").arg(row);
    r.ProposalAmount = cur(12500000);
    r.ProposalDate = QStringLiteral("12/13/2026");
    r.InvoiceAmount = cur(-5);
    r.InvoiceDate = QStringLiteral("1/2/2026");
    r.ChangeOrderAmount = cur(99990000);
    r.ChangeOrderDate = QStringLiteral("2/3/2026");
    r.LetterDate = QStringLiteral("3/4/2026");
    r.CertificationDate = QStringLiteral("4/5/2026");
    r.ProposalPrinted = true;
    r.ChangeOrderPrinted = true;
    r.CertificationPrinted = true;
    r.InvoiceSaved = true;
    r.LetterSaved = true;
    r.ProposalPrintedDate = QStringLiteral("12/1/2026");
    r.InvoicePrintedDate = QStringLiteral("12/2/2026");
    r.ChangeOrderPrintedDate = QStringLiteral("12/3/2026");
    r.LetterPrintedDate = QStringLiteral("12/4/2026");
    // Twelve characters for a width of eleven, so the x is lost and the blank before it stays as
    // the last byte.
    r.CertificationPrintedDate = QStringLiteral("12/25/2026 x");
    // Five characters past the width of 75.
    r.HipString = QString(80, QLatin1Char('1'));
    r.TopString = QStringLiteral("10,12.5,,");
    r.RakeString = QStringLiteral("20,");
    r.EaveString = QStringLiteral("30,");
    r.ValleyString = QStringLiteral("40,");
    r.Box1String = QStringLiteral("50,");
    r.Box2String = QStringLiteral("60,");
    r.ColTotalString = QStringLiteral("50 x 60 = 3000,");
    r.ValleyWasteSquares = cur(1);
    r.HipWasteSquares = cur(2);
    r.RakeWasteSquares = cur(3);
    r.TotalWasteSquares = cur(6);
    // The three waste flags alternate true, false, true, each with its own amount beside it, so a
    // flag paired with the wrong amount would show.
    r.bAddForValleyWaste = true;
    r.ValleyWaste = cur(100000);
    r.bAddForHipWaste = false;
    r.HipWaste = cur(200000);
    r.bAddForRakeWaste = true;
    r.RakeWaste = cur(300000);
    r.DetailPricingMode = true;
    r.AddSalesTax = true;
    r.SalesTaxAmount = cur(825);
    r.AddPayRollTax = true;
    r.PayRollTaxAmount = cur(1500);
    r.ProfitRate = cur(2000);
    r.OverheadRate = cur(1000);
    r.RoundUpMaterials = true;
    r.RoundUpBidPrice = false;
    r.RoundUpSquares = true;
    // The cut at 30 falls just after the blank behind "long", so the stored text both starts and
    // ends with a blank.
    r.TemplateName = QStringLiteral(" Default template with a long name");
    return r;
}

// The same record, laid out by hand from the table of offsets.
QByteArray fullImage()
{
    // The last twelve bytes, from 3040, are the three text lengths. They stay zero here, and tests
    // that write texts put them in afterwards.
    Image m(3052);
    m.text(0, 2, "10");
    m.text(2, 25, "Brennan-M\xFCller-Oppenheimerson");
    m.text(27, 20, "Zo\xEB");
    m.text(47, 45, "12 Oak St \x85 Suite\x99 4");
    m.text(92, 20, "Ko\x9Aice");
    m.text(112, 3, "Tex");
    m.text(115, 12, "78701-1234");
    m.text(127, 20, "555-0100");
    m.text(147, 20, "555-0101");
    m.text(167, 250, QByteArray(250, 'n'));
    m.text(417, 20, "555-0102");
    m.text(437, 20, "555-0103");
    m.text(457, 35, "zoe@example.com");
    m.text(492, 15, "12/13/2026");
    m.text(507, 5, "12345");
    m.text(512, 10, "4B");
    // 2455000 is hexadecimal 2575D8, stored low byte first. Written out as bytes, it also checks
    // the helper cur against a value it did not make.
    m.raw(522, QByteArray::fromHex("D875250000000000"));
    m.i16(530, 3);
    m.i16(532, -2);
    // The ten totals take 534 to 613, which is why the next amount sits at 614.
    for (int i = 0; i < 10; ++i)
        m.cur(534 + 8 * i, (i + 1) * 11111);
    m.raw(614, QByteArray::fromHex("F0D8FFFFFFFFFFFF"));
    m.i16(622, 1);
    m.text(624, 20, "555-0104");
    // The Ω has no byte in the code page and is stored as a question mark, one byte for one
    // character, so the fill to 25 is unaffected.
    m.text(644, 25, "Summit ? Homes");
    m.text(669, 50, "9 Ridge Ct");
    m.text(719, 25, "Austin");
    m.i16(744, 3);
    // Sets the first of two flags. The second, at 750, is false and stays zero, as does the 16-bit
    // field at 746 before them.
    m.yes(748);
    // The table is stored column by column, not row by row: materials from 752, units from 1052,
    // divisors from 1172, divisor texts from 1236, descriptions from 1376, ending at 1676. Each
    // start is the one before plus rows times width, for example 752 + 15 * 20 = 1052.
    for (int r = 1; r <= 15; ++r) {
        // The two š are added as raw bytes 9A because toLatin1 has no byte for them.
        m.text(752 + 20 * (r - 1), 20, QStringLiteral("Material row %1 ").arg(r, 2, 10, QLatin1Char('0')).toLatin1() + "\x9A\x9A");
        m.cur(1052 + 8 * (r - 1), r * 12345);
        m.text(1376 + 20 * (r - 1), 20, QStringLiteral(" desc %1").arg(r).toLatin1());
    }
    for (int r = 1; r <= 8; ++r)
        m.cur(1172 + 8 * (r - 1), r * 30000);
    for (int r = 9; r <= 15; ++r)
        m.text(1236 + 20 * (r - 9), 20, QStringLiteral("div %1").arg(r).toLatin1());
    m.cur(1676, 12500000);
    m.text(1684, 15, "12/13/2026");
    m.cur(1699, -5);
    m.text(1707, 15, "1/2/2026");
    m.cur(1722, 99990000);
    m.text(1730, 15, "2/3/2026");
    m.text(1745, 15, "3/4/2026");
    m.text(1760, 15, "4/5/2026");
    // The five flags set here lie four bytes apart, and the two bytes behind each stay zero, so a
    // flag written one place too far would be seen.
    m.yes(1775);
    m.yes(1779);
    m.yes(1783);
    m.yes(1787);
    m.yes(1791);
    m.text(1795, 11, "12/1/2026");
    m.text(1806, 11, "12/2/2026");
    m.text(1817, 11, "12/3/2026");
    m.text(1828, 11, "12/4/2026");
    m.text(1839, 11, "12/25/2026 ");
    m.text(1850, 75, QByteArray(75, '1'));
    m.text(1925, 75, "10,12.5,,");
    m.text(2000, 75, "20,");
    m.text(2075, 75, "30,");
    m.text(2150, 75, "40,");
    m.text(2225, 75, "50,");
    m.text(2300, 75, "60,");
    // This text ends at 2450. From there to 2894 the image stays zero, including the three bytes
    // of the job's state, which the full record does not set.
    m.text(2375, 75, "50 x 60 = 3000,");
    m.cur(2894, 1);
    m.cur(2902, 2);
    m.cur(2910, 3);
    m.cur(2918, 6);
    // A waste entry is a two-byte flag followed by its amount, ten bytes in all: flags at 2926,
    // 2936 and 2946. The middle flag is false, so only its amount at 2938 is put.
    m.yes(2926);
    m.cur(2928, 100000);
    m.cur(2938, 200000);
    m.yes(2946);
    m.cur(2948, 300000);
    m.yes(2966);
    m.yes(2968);
    m.cur(2970, 825);
    m.yes(2978);
    m.cur(2980, 1500);
    m.cur(2988, 2000);
    m.cur(2996, 1000);
    m.yes(3004);
    m.yes(3008);
    // Ends at 3040, exactly where the lengths of the texts begin.
    m.text(3010, 30, " Default template with a long ");
    return m.b;
}

} // namespace

// The job's state went into three bytes the older program left zero:
// its files read as no state and write back byte for byte.
void tst_basRtfRandom::jobStateInOnceReservedBytes()
{
    // Made from BidRecord::Size rather than the number 3052, so this image follows the size the
    // code itself declares.
    Image older(BidRecord::Size);
    older.text(0, 2, "10");
    older.text(2, 25, "Vale");
    BidRecord r = DecodeBidRecord(older.b);
    // Zero bytes must come back as no value at all, not as an empty text: an empty text would be
    // written as blanks and change the file.
    QVERIFY(!r.JobState.has_value());
    // Looks at offsets 2450 to 2633, so it covers the bytes around the state too: without a state
    // the whole stretch stays zero.
    QCOMPARE(EncodeBidRecord(r).mid(2450, 184), QByteArray(184, '\0'));

    r.JobState = QStringLiteral("Oregon");
    const QByteArray withState = EncodeBidRecord(r);
    // The state sits at 2452, after two zero bytes, and is cut to three letters. 2 + 3 + 179 gives
    // the 184 bytes, so the zeros behind it are checked as well.
    QCOMPARE(withState.mid(2450, 184), QByteArray(2, '\0') + "Ore" + QByteArray(179, '\0'));
    QCOMPARE(DecodeBidRecord(withState).JobState.value(), QStringLiteral("Ore"));
}

void tst_basRtfRandom::writerFillsEveryFieldAtItsOffset()
{
    BidRecord r = fullRecord();
    // The check mark has no byte in code page 1252. The texts after the record are stored as
    // UTF-16, so it must survive where the record's fields would give a question mark.
    const QString docs = QStringLiteral("{\\rtf1 ✓ €}");
    const QString quick = QStringLiteral("a\tb\rc\td");
    const QString costing = QStringLiteral("000003||DATASTART:x\ty:DATAEND||");
    const QString path = m_dir.filePath("Full.bid");
    // The writer takes the quick-bid list before the documents, while the file holds the documents
    // first. Swapping the two arguments still compiles, as both are strings.
    WriteJobFileStrings(path, r, quick, docs, costing);

    Image m(3052);
    m.b = fullImage();
    // The lengths count UTF-16 units, not bytes, and stand in the order the texts follow in the
    // file.
    m.i32(3040, qint32(docs.size()));
    m.i32(3044, qint32(quick.size()));
    m.i32(3048, qint32(costing.size()));
    const QByteArray expected = m.b + utf16le(docs) + utf16le(quick) + utf16le(costing);
    const QByteArray got = fileBytes(path);
    QCOMPARE(got.size(), expected.size());
    // Names the first differing offset, which can be looked up in the image above; a plain
    // comparison of three thousand bytes would say much less.
    for (int i = 0; i < expected.size(); ++i)
        if (got[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("first difference at byte %1").arg(i)));
    // Writing also fills the length fields of the record passed in, so the caller's record is
    // changed by the call.
    QCOMPARE(r.DocumentsLength, qint32(docs.size()));

    // Read back, every field as written but cut to its width.
    BidRecord back;
    QString q, d, c;
    ReadJobFileStrings(path, back, q, d, c);
    QCOMPARE(back.LastName.value(), QStringLiteral("Brennan-Müller-Oppenheime"));
    // Blanks that fill the field are part of the value read: 14 characters and 11 blanks make the
    // width of 25. Callers that want the bare text must trim it.
    QCOMPARE(back.CompanyName.value(), QStringLiteral("Summit ? Homes") + QString(11, ' '));
    QCOMPARE(back.PitchIndex, cur(-10000));
    QCOMPARE(back.JobCostMaterial[15].value(), QStringLiteral("Material row 15 šš  "));
    QCOMPARE(back.JobCostDivisorText[9].value(), QStringLiteral("div 9") + QString(15, ' '));
    QCOMPARE(back.StarterPerSquare, qint16(-2));
    QVERIFY(back.StarterOnRakes && !back.RidgeOnRakes && back.RoundUpSquares && !back.RoundUpBidPrice);
    QCOMPARE(back.OverheadRate, cur(1000));
    // Compares with the image that has the lengths in it, so a record read and encoded again keeps
    // its lengths as well as its fields.
    QCOMPARE(EncodeBidRecord(back), m.b);
    QCOMPARE(q, quick);
    QCOMPARE(d, docs);
    QCOMPARE(c, costing);
}

void tst_basRtfRandom::writerLeavesUnfilledFieldsZero()
{
    // A new estimate priced per square: no date, no per-square boxes, no
    // stored document (one printed all the same), no texts.
    BidRecord r;
    r.LayoutMark = "10";
    r.LastName = "Brennan";
    // A text with no value leaves its field as zero bytes, while one that holds an empty text is
    // written as blanks. The materials below show the second case.
    r.BidDate.reset();
    r.PitchIndex = cur(-10000);
    r.PricePerSquare = cur(2455000);
    r.ProposalPrinted = false; // a printed but unstored document is not written
    for (int row = 1; row <= 15; ++row)
        r.JobCostMaterial[row] = QString();
    const QString path = m_dir.filePath("Brennan.bid");
    WriteJobFileStrings(path, r, QString(), QString(), QString());

    Image m(3052);
    m.text(0, 2, "10");
    m.text(2, 25, "Brennan");
    m.raw(522, QByteArray::fromHex("D875250000000000"));
    m.raw(614, QByteArray::fromHex("F0D8FFFFFFFFFFFF"));
    for (int row = 1; row <= 15; ++row)
        m.text(752 + 20 * (row - 1), 20, ""); // filled with an empty text: blanks
    // The image has no lengths and nothing behind it, so with three empty texts the file must be
    // the record alone.
    QCOMPARE(fileBytes(path), m.b);
    QCOMPARE(fileBytes(path).mid(492, 15), QByteArray(15, '\0'));
}

void tst_basRtfRandom::blocksFollowOneAnother_data()
{
    QTest::addColumn<QString>("docs");
    QTest::addColumn<QString>("quick");
    QTest::addColumn<QString>("costing");
    const QString d20 = QStringLiteral("{\\rtf1 Proposal Ω\\pa"); // 20 characters
    const QString q = QStringLiteral("1\t2\r3\t4");
    const QString c35 = QString(35, QLatin1Char('c'));
    // The bits of mask pick which texts are present: 1 the documents, 2 the quick-bid list, 4 the
    // costing. Mask 5, for example, leaves out only the list in the middle.
    for (int mask = 0; mask < 8; ++mask)
        QTest::newRow(qPrintable(QStringLiteral("docs %1 quick %2 costing %3")
                                     .arg(mask & 1 ? "yes" : "no", mask & 2 ? "yes" : "no",
                                          mask & 4 ? "yes" : "no")))
            << (mask & 1 ? d20 : QString()) << (mask & 2 ? q : QString())
            << (mask & 4 ? c35 : QString());
    // Pictures kept as their bytes: every byte one character below U+0100.
    QTest::newRow("docs with picture bytes")
        << QStringLiteral("{\\rtf1{\\pict\\bin4 ") + QChar(0) + QChar(0x80) + QChar(0x9F) + QChar(0xFF)
            + QStringLiteral("}}")
        << q << QString();
}

void tst_basRtfRandom::blocksFollowOneAnother()
{
    QFETCH(QString, docs);
    QFETCH(QString, quick);
    QFETCH(QString, costing);
    BidRecord r;
    r.LayoutMark = "10";
    const QString path = m_dir.filePath("Blocks.bid");
    WriteJobFileStrings(path, r, quick, docs, costing);
    const QByteArray got = fileBytes(path);

    Image m(3052);
    m.text(0, 2, "10");
    m.i32(3040, qint32(docs.size()));
    m.i32(3044, qint32(quick.size()));
    m.i32(3048, qint32(costing.size()));
    // No marker or gap stands between the texts, and an empty one takes no room, so a reader can
    // find each only by adding up the lengths before it.
    QCOMPARE(got, m.b + utf16le(docs) + utf16le(quick) + utf16le(costing));
    // The picture starts at character 18 of the documents, hence 36 bytes in. Its four characters
    // and the two closing braces make twelve bytes, each value followed by a zero high byte, with
    // 80 and 9F not turned into code page letters.
    if (docs.contains(QLatin1String("\\bin4 ")))
        QCOMPARE(got.mid(3052 + 2 * 18, 12), QByteArray("\0\0\x80\0\x9F\0\xFF\0}\0}\0", 12));
    // Documents and costing without a list between them: 3052 + 2 * 20 = 3092, and 2 * 35 more
    // bytes end the file at 3162.
    if (docs.size() == 20 && quick.isEmpty() && costing.size() == 35) {
        QCOMPARE(got.size(), 3162); // the costing block starts at 3092
        QCOMPARE(got.mid(3092, 2), QByteArray("c\0", 2));
    }
    // The writer's Save hands the documents over as their bytes: the same file.
    if (std::all_of(docs.cbegin(), docs.cend(), [](QChar c) { return c.unicode() <= 0xFF; })) {
        BidRecord again;
        again.LayoutMark = "10";
        const QString bytesPath = m_dir.filePath("Bytes.bid");
        // Handing the documents over as bytes works only if each character is below U+0100, since
        // toLatin1 would lose the others; the condition above leaves those rows out. Rows without
        // documents pass it and are compared too.
        basRtfRandom::WriteJobFileRichText(bytesPath, again, quick, docs.toLatin1(), costing);
        QCOMPARE(fileBytes(bytesPath), got);
    }

    BidRecord back;
    // Filled beforehand because the current layout's reader leaves an output alone when its text
    // has length zero. A caller must clear its variables itself if it does not want the old text
    // to stay.
    QString q = "kept q", d = "kept d", c = "kept c";
    ReadJobFileStrings(path, back, q, d, c);
    QCOMPARE(d, docs.isEmpty() ? QStringLiteral("kept d") : docs);
    QCOMPARE(q, quick.isEmpty() ? QStringLiteral("kept q") : quick);
    QCOMPARE(c, costing.isEmpty() ? QStringLiteral("kept c") : costing);
}

void tst_basRtfRandom::writerReplacesTheWholeFile()
{
    const QString path = m_dir.filePath("Again.bid");
    putFile(path, QByteArray(9000, 'x')); // an earlier, longer save
    BidRecord r;
    r.LayoutMark = "10";
    WriteJobFileStrings(path, r, QString(), QStringLiteral("ab"), QString());
    // The record and two characters of two bytes. Anything of the 9000 earlier bytes left behind
    // would make the file longer.
    QCOMPARE(fileBytes(path).size(), 3052 + 4);
}

void tst_basRtfRandom::writerFailureLeavesNoFile()
{
    BidRecord r;
    // The folder in this path does not exist, so the file cannot be created.
    const QString path = m_dir.filePath("no such folder/Job.bid");
    QCOMPARE(errorOf([&] { WriteJobFileStrings(path, r, QString(), QString(), QString()); }),
             int(ErrNo::PathFileAccess));
    QCOMPARE(fileBytes(path), kMissing);
}

void tst_basRtfRandom::readerTakesHandMadeBytes()
{
    Image m(3052);
    m.text(0, 2, "10");
    // Put with raw, as text would also allow it: the point is that a field with no blank and no
    // zero byte ends at its width and does not run into the next.
    m.raw(2, QByteArray(25, 'L'));             // full width, no blank left
    // The field's value is "Ann"; the two letters behind the zero byte are dropped, not joined on.
    m.raw(27, QByteArray("Ann\0zz", 6));        // cut at the first zero byte
    m.raw(47, QByteArray("\x93Q\x94 \x80", 5)); // code page letters
    m.text(1795, 11, "1/2/2026");             // printed dates keep their blanks
    m.cur(614, 30000);
    m.i16(622, 2);
    m.raw(748, QByteArray("\x01\x00", 2));      // only -1 is True
    m.yes(750);
    // Row 10 of the units, as rows count from 1: 1052 + 8 * 9 = 1124.
    m.cur(1052 + 8 * 9, 125000);
    const QString docs = QStringLiteral("Ωx😀");
    // The length is 4, not 3: the emoji takes two units, so the documents take eight bytes.
    m.i32(3040, qint32(docs.size()));
    m.i32(3048, 1);
    const QString path = m_dir.filePath("Hand.bid");
    // With a list length of zero the costing follows the documents directly, and its single
    // character ends at byte 3062. The plain bytes behind it belong to no text and must not reach
    // any output.
    putFile(path, m.b + utf16le(docs) + utf16le("Z") + "tail an older save left");

    BidRecord r;
    QString q = "q", d, c;
    ReadJobFileStrings(path, r, q, d, c);
    QCOMPARE(r.LayoutMark.value(), QStringLiteral("10"));
    QCOMPARE(r.LastName.value(), QString(25, 'L'));
    QCOMPARE(r.FirstName.value(), QStringLiteral("Ann"));
    QCOMPARE(r.Address.value(), QStringLiteral("“Q” €"));
    // The value is present but empty, unlike the job's state, where zero bytes mean no value.
    QCOMPARE(r.City.value(), QString()); // zero bytes read as empty text
    QCOMPARE(r.ProposalPrintedDate.value(), QStringLiteral("1/2/2026   "));
    QCOMPARE(r.PitchIndex, cur(30000));
    QCOMPARE(r.AddPitch, qint16(2));
    // The value 1 in the file reads as false, so a test for "not zero" in the reader would break
    // this.
    QVERIFY(!r.StarterOnRakes);
    QVERIFY(r.RidgeOnRakes);
    QCOMPARE(r.JobCostUnits[10], cur(125000));
    QCOMPARE(d, docs);
    QCOMPARE(q, QStringLiteral("q"));
    QCOMPARE(c, QStringLiteral("Z"));
}

void tst_basRtfRandom::oldReaderTakesHandMadeBytes()
{
    // The older record has no layout mark, so the last name starts at 0 and the fields set here
    // that the current image also sets lie two bytes earlier than there: the pitch at 612 instead
    // of 614, the bid date at 490 instead of 492.
    Image m(2456);
    m.text(0, 25, "O'Hara");
    m.text(490, 15, "5/6/2007");
    m.cur(520, 125000);
    m.cur(612, 40000); // PitchIndex
    m.i16(742, 1);     // SaveByMode
    m.yes(746);
    m.text(750, 20, "Shingles");
    m.text(1234 + 20 * (15 - 9), 20, "ea");
    m.yes(1783); // ProposalSaved
    m.text(1837, 11, "7/8/2007");
    m.text(2223, 75, "16,10,");
    // Filled to show that the older reader takes no value from this offset; the checks below never
    // see this text.
    m.text(2373, 75, "never read");
    const QString docs = QStringLiteral("{\\rtf1 old ü}");
    const QString quick = QString(45, QLatin1Char('q'));
    // Only two lengths end the older record, at 2448 and 2452, as this layout has no costing.
    m.i32(2448, qint32(docs.size()));
    m.i32(2452, qint32(quick.size()));
    const QString path = m_dir.filePath("Old.bid");
    putFile(path, m.b + utf16le(docs) + utf16le(quick));

    OldBidRecord r;
    // Stale texts, so that the second reading below can show they are replaced.
    QString q = "stale", d = "stale";
    ReadOldJobFileStrings(path, r, q, d);
    QCOMPARE(r.LastName.value(), QStringLiteral("O'Hara") + QString(19, ' '));
    QCOMPARE(r.BidDate.value().trimmed(), QStringLiteral("5/6/2007"));
    QCOMPARE(r.PricePerSquare, cur(125000));
    QCOMPARE(r.PitchIndex, cur(40000));
    QCOMPARE(r.SaveByMode, qint16(1));
    QVERIFY(r.StarterOnRakes);
    QCOMPARE(r.JobCostMaterial[1].value().trimmed(), QStringLiteral("Shingles"));
    QCOMPARE(r.JobCostDivisorText[15].value().trimmed(), QStringLiteral("ea"));
    QVERIFY(r.ProposalSaved && !r.InvoiceSaved);
    QCOMPARE(r.CertificationPrintedDate.value(), QStringLiteral("7/8/2007   "));
    QCOMPARE(r.Box1String.value().trimmed(), QStringLiteral("16,10,"));
    QCOMPARE(d, docs);
    QCOMPARE(q, quick);

    // No blocks: both texts come back empty.
    m.i32(2448, 0);
    m.i32(2452, 0);
    putFile(path, m.b);
    ReadOldJobFileStrings(path, r, q, d);
    // Differs from the current layout's reader, which keeps the caller's text when a length is
    // zero.
    QVERIFY(q.isEmpty() && d.isEmpty());
}

void tst_basRtfRandom::roofOptionsAtOffset746_data()
{
    QTest::addColumn<bool>("tearOff");
    // The entry's place in the list of layers, counted from 0; -1 means none is chosen.
    QTest::addColumn<int>("layers");
    QTest::addColumn<bool>("sheathing");
    QTest::addColumn<QByteArray>("bytes"); // offsets 746 and 747
    // Bit 15 recorded, bit 0 tear-off, bits 1-3 the layers entry + 1, bit 4 sheathing.
    QTest::newRow("nothing, no layer chosen") << false << -1 << false << QByteArray::fromHex("0080");
    QTest::newRow("no tear-off, 1 Layer listed") << false << 0 << false << QByteArray::fromHex("0280");
    QTest::newRow("tear-off, 1 Layer") << true << 0 << false << QByteArray::fromHex("0380");
    // Bit 0 for the tear-off gives 1, entry 1 is stored as 2 in bits 1 to 3 and gives 4, sheathing
    // gives 16: together 15 in hexadecimal. Bit 15 fills the second byte with 80.
    QTest::newRow("tear-off, 2 Layers, sheathing") << true << 1 << true << QByteArray::fromHex("1580");
    QTest::newRow("tear-off, 3 Layers") << true << 2 << false << QByteArray::fromHex("0780");
    // The last entry of the list: 3 + 1 = 4 in bits 1 to 3 gives 8, with 1 and 16 that is 25,
    // hexadecimal 19.
    QTest::newRow("tear-off, Over 3 Layers, sheathing") << true << 3 << true << QByteArray::fromHex("1980");
}

// The job's roof options in the field once reserved, byte for byte, the
// fields around it untouched; read back as they were written.
void tst_basRtfRandom::roofOptionsAtOffset746()
{
    QFETCH(bool, tearOff);
    QFETCH(int, layers);
    QFETCH(bool, sheathing);
    QFETCH(QByteArray, bytes);
    BidRecord r = fullRecord();
    const RoofOptions options{tearOff, layers, sheathing};
    r.Reserved746 = EncodeRoofOptions(options);
    QByteArray expected = fullImage();
    // Only these two bytes differ from the full image, so the comparison of the whole record also
    // proves the fields around them unchanged.
    expected.replace(746, 2, bytes);
    const QByteArray written = EncodeBidRecord(r);
    // Compared as hexadecimal text so that a failure prints readable bytes.
    QCOMPARE(written.toHex(), expected.toHex());
    const BidRecord back = DecodeBidRecord(written);
    QCOMPARE(back.Reserved746, r.Reserved746);
    QVERIFY(back.StarterOnRakes && !back.RidgeOnRakes);
    QCOMPARE(DecodeRoofOptions(back.Reserved746), std::optional<RoofOptions>(options));
}

void tst_basRtfRandom::roofOptionsNotOursReadAsNone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0, as earlier versions write it") << QByteArray::fromHex("0000");
    // The number is 0003: a tear-off with entry 0, but bit 15 is not set, so nothing was recorded.
    QTest::newRow("tear-off without the recorded bit") << QByteArray::fromHex("0300");
    // The low byte 0B has 5 in bits 1 to 3, which would be entry 4, while the last entry is 3.
    QTest::newRow("a layers entry past the list") << QByteArray::fromHex("0B80");
    // The low byte 23 is a proper tear-off with entry 0 plus bit 5, which the layout does not use.
    // One such bit is enough to turn the whole value down.
    QTest::newRow("an unused bit") << QByteArray::fromHex("2380");
    // Bit 15 is set here too, so that bit alone must not be taken as proof of recorded options.
    QTest::newRow("all ones") << QByteArray::fromHex("FFFF");
}

// A value this layout does not make is someone else's: no options.
void tst_basRtfRandom::roofOptionsNotOursReadAsNone()
{
    QFETCH(QByteArray, bytes);
    QByteArray image = fullImage();
    image.replace(746, 2, bytes);
    const BidRecord r = DecodeBidRecord(image);
    // The raw number stays in the record though it decodes to nothing. Replacing it with 0 would
    // change a file that was only opened and saved.
    QVERIFY(!DecodeRoofOptions(r.Reserved746).has_value());
    // Kept as read: the record writes back the same bytes.
    QCOMPARE(EncodeBidRecord(r).toHex(), image.toHex());
}

void tst_basRtfRandom::layoutTest_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("current");
    // The test looks at the first two bytes alone; what follows does not matter.
    QTest::newRow("10") << QByteArray("10") << true;
    QTest::newRow("10 and more") << QByteArray("10 Downing") << true; // an older name too
    QTest::newRow("1 blank") << QByteArray("1 ") << false;
    QTest::newRow("blank 1") << QByteArray(" 1") << false;
    QTest::newRow("19") << QByteArray("19") << false;
    QTest::newRow("letters") << QByteArray("Sm") << false;
    // Nothing, or a single byte, is too short to hold the mark and counts as not current, without
    // an error.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("one byte") << QByteArray("1") << false;
}

void tst_basRtfRandom::layoutTest()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, current);
    QCOMPARE(basRtfRandom::IsCurrentLayout(first), current);
    const QString path = m_dir.filePath("Layout.bid");
    putFile(path, first);
    // The same answer is expected from the bytes and from a file holding just them, so the two
    // functions cannot drift apart.
    QCOMPARE(basRtfRandom::IsCurrentLayoutFile(path), current);
}

void tst_basRtfRandom::damagedFilesAreRefused_data()
{
    QTest::addColumn<bool>("older");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");      // 0: read
    QTest::addColumn<QString>("docs");   // when read: the documents
    QTest::addColumn<QString>("damage"); // when read: what the reading names

    // The lengths and the number of bytes behind the record are given separately, so they can
    // contradict each other. Two 'a' bytes make the character U+6161. With 9 bytes for 5
    // characters, the expected text is one lone "a" followed by four of those.
    auto current = [](qint32 docs, qint32 quick, qint32 costing, int blockBytes) {
        Image m(3052);
        m.text(0, 2, "10");
        m.i32(3040, docs);
        m.i32(3044, quick);
        m.i32(3048, costing);
        return m.b + QByteArray(blockBytes, 'a');
    };
    // The older form, with a name at offset 0 and two lengths. The name keeps the first two bytes
    // from being the current layout's mark.
    auto older = [](qint32 docs, qint32 quick, int blockBytes) {
        Image m(2456);
        m.text(0, 25, "Smith");
        m.i32(2448, docs);
        m.i32(2452, quick);
        return m.b + QByteArray(blockBytes, 'a');
    };
    const int cut = ErrNo::InputPastEnd;
    // Blocks of 'a' bytes are no rich text: the documents of these files are named so too.
    const auto notRich = [](const QString &start) {
        return QStringLiteral("|The documents do not start as rich text: they start \"%1\" where rich text starts "
                              "\"{\\rtf\". They are not shown.")
            .arg(start);
    };
    QTest::newRow("empty") << true << QByteArray() << cut;
    QTest::newRow("cut inside the record") << false << current(0, 0, 0, 0).left(3000) << cut;
    QTest::newRow("cut after the record, lengths left") << false << current(5, 5, 5, 0) << cut;
    // A block one byte short is damaged inside, not cut: read, put back in
    // step where its units go wrong, and named.
    QTest::newRow("one byte short inside a block")
        << false << current(5, 0, 0, 9) << 0 << QStringLiteral("a") + QString(4, QChar(0x6161))
        << QStringLiteral("The documents hold 9 bytes where the record gives 10 (5 characters).")
               + notRich(QStringLiteral("a") + QString(4, QChar(0x6161)));
    // Five characters need ten bytes and seven are there. One byte short is still read, as the row
    // above shows, but three short is refused as a cut file.
    QTest::newRow("cut inside a block") << false << current(5, 0, 0, 7) << cut;
    QTest::newRow("a length past the end") << false << current(5000, 0, 0, 10) << cut;
    // A length this large is turned down with error 59, not as a cut file, although the file holds
    // only ten bytes: the limit counts before the file's end does.
    QTest::newRow("a length past the documents' limit") << false << current(0x40000000, 0, 0, 10) << 59;
    // In the current layout a negative length refuses the whole job, even though the documents
    // before it are complete.
    QTest::newRow("negative length") << false << current(2, -1, 0, 4) << 59;
    // A costing is read however long an earlier version made it, as long as
    // the file holds it: a longer one is damage, named before it is read.
    QTest::newRow("a costing past the end") << false << current(0, 0, 9'000'000, 10) << cut;
    QTest::newRow("a costing of the most the record states")
        << false << current(0, 0, std::numeric_limits<qint32>::max(), 10) << cut;
    QTest::newRow("bytes after the last block")
        << false << current(1, 0, 0, 7) << 0 << QString(QChar(0x6161))
        << QStringLiteral("The file holds 5 bytes after the last part of the job, which no part of it takes (an earlier save may have left them).")
               + notRich(QString(QChar(0x6161)));
    QTest::newRow("one byte after the last block")
        << false << current(1, 0, 0, 3) << 0 << QString(QChar(0x6161))
        << QStringLiteral("The file holds 1 byte after the last part of the job, which no part of it takes (an earlier save may have left it).")
               + notRich(QString(QChar(0x6161)));
    QTest::newRow("older, cut inside the record") << true << older(0, 0, 0).left(2455) << cut;
    QTest::newRow("older, one byte short inside a block")
        << true << older(3, 0, 5) << 0 << QStringLiteral("a") + QString(2, QChar(0x6161))
        << QStringLiteral("The documents hold 5 bytes where the record gives 6 (3 characters).")
               + notRich(QStringLiteral("a") + QString(2, QChar(0x6161)));
    // Three bytes for three characters: half the text is gone, and the older layout refuses it
    // just as the current one does.
    QTest::newRow("older, cut inside a block") << true << older(3, 0, 3) << cut;
    // The block before a negative length loads, that one and the next do
    // not: what they held is named as left over.
    QTest::newRow("older, negative length")
        << true << older(-4, 2, 4) << 0 << QString()
        << QStringLiteral("The file holds 4 bytes after the last part of the job, which no part of it takes (an earlier save may have left them).");
    // The single character before the bad length is read and uses up the file, so no bytes are
    // left over and only the rich text sentence is expected. Taking off the first character
    // removes the bar, which has nothing in front of it here.
    QTest::newRow("older, negative second length") << true << older(1, -1, 2) << 0 << QString(QChar(0x6161))
                                                   << notRich(QString(QChar(0x6161))).mid(1);
}

void tst_basRtfRandom::damagedFilesAreRefused()
{
    QFETCH(bool, older);
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    const QString path = m_dir.filePath("Damaged.bid");
    putFile(path, bytes);
    // Known values in each output show afterwards whether the reader touched it.
    QString q = "q", d = "d", c = "c";
    // One entry from before: a refused reading must leave the list as it was, a finished one must
    // replace it.
    QList<JobReadDamage> found{{"before", "before"}};
    OldBidRecord oldRecord;
    BidRecord record;
    oldRecord.LastName = record.LastName = "before";
    QCOMPARE(errorOf([&] {
                 if (older)
                     ReadOldJobFileStrings(path, oldRecord, q, d, &found);
                 else
                     ReadJobFileStrings(path, record, q, d, c, &found);
             }),
             error);
    if (error) {
        // Both record types share this base, so one check serves either layout.
        const SharedBidFields &kept = older ? static_cast<SharedBidFields &>(oldRecord) : record;
        QCOMPARE(kept.LastName.value(), QStringLiteral("before"));
        // A refused reading changes no output at all, so a caller still has the job it held
        // before.
        QCOMPARE(q + d + c, QStringLiteral("qdc"));
        QCOMPARE(found.size(), 1);
    } else {
        QFETCH(QString, docs);
        QFETCH(QString, damage);
        QCOMPARE(d, docs);
        // The rows that are read have no usable list. The older reader then empties the output,
        // the current one leaves it.
        QCOMPARE(q, older ? QString() : QStringLiteral("q"));
        QStringList said;
        for (const JobReadDamage &one : std::as_const(found))
            said << one.what;
        QCOMPARE(said.join(u'|'), damage);
    }
    // Reading must not mend the damaged file on disk, only what it hands back.
    QCOMPARE(fileBytes(path), bytes);
    // Hidden files are listed too, so a helper file left in the folder by the reader would be
    // found.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Damaged.bid"});
}

// A job grown by a gigabyte (a bad copy, a disk's fault) reads at once,
// whole, with what follows named and never read.
void tst_basRtfRandom::grownJobNamesWhatFollows()
{
    const QString path = m_dir.filePath("Grown.bid");
    BidRecord r;
    r.LayoutMark = "10";
    WriteJobFileStrings(path, r, QStringLiteral("q\t1"), QStringLiteral("{\\rtf1 Letter\\par}"), QString());
    QFile f(path);
    // Lengthens the file far past the job without changing the record, so its lengths still
    // describe only the first few bytes.
    QVERIFY(f.resize(qint64(1) << 30));
    QString q, d, c;
    QList<JobReadDamage> found;
    // A count of bytes read by the whole process, so only the difference across the call means
    // anything. It must be taken right before the reading.
    const qint64 readBefore = bytesReadByProcess();
    QVERIFY(readBefore >= 0);
    ProcessorTimer took;
    took.start();
    ReadJobFileStrings(path, r, q, d, c, &found);
    // Measures processor time rather than time on the clock, so a busy machine disturbs it less;
    // sanitizedRoom sets the limit from the base of 2000.
    PROCESSOR_GUARD("the grown job read", took.elapsed(), sanitizedRoom(2000));
    // What follows is never read: the job's parts and a few pages at most.
    QVERIFY2(bytesReadByProcess() - readBefore < 1 << 20, qPrintable(QString::number(bytesReadByProcess() - readBefore)));
    QCOMPARE(d, QStringLiteral("{\\rtf1 Letter\\par}"));
    QCOMPARE(q, QStringLiteral("q\t1"));
    QCOMPARE(found.size(), 1);
    // The job itself is 3052 + 2 * 18 + 2 * 3 = 3094 bytes, and 1,073,741,824 less 3094 is the
    // number named.
    QCOMPARE(found[0].what, QStringLiteral("The file holds 1,073,738,730 bytes after the last part of the job, which no "
                                           "part of it takes (an earlier save may have left them)."));
    QCOMPARE(found[0].saving, QStringLiteral("Saving keeps them after the job, as the file holds them."));
    QCOMPARE(QFileInfo(path).size(), qint64(1) << 30);
}

void tst_basRtfRandom::correctJobsReadWithoutDamage_data()
{
    QTest::addColumn<QString>("text");
    for (const auto &[name, sample] : kScriptSamples)
        QTest::newRow(name) << sample;
    QTest::newRow("Devanagari with its marks") << QStringLiteral("\u091B\u0924 \u0915\u0901\u0900 \u092A\u0902");
    QTest::newRow("Malayalam with its marks") << QStringLiteral("\u0D2E\u0D47\u0D32\u0D4D\u0D15\u0D42\u0D30 \u0D15\u0D00");
    QTest::newRow("Japanese") << QStringLiteral("\u5C4B\u6839\u306E\u4E0A\u3001\u4E0D\u8981");
    QTest::newRow("Hebrew") << QStringLiteral("\u05D2\u05D2 \u05E8\u05E2\u05E4\u05D9\u05DD");
    QTest::newRow("Korean") << QStringLiteral("\uC9C0\uBD95 \uACF5\uC0AC");
    QTest::newRow("code page") << QStringLiteral("Caf\u00E9 \u20AC12 \u201Cnew\u201D \u2122");
}

// Every job a writer makes reads without a word: rich text with pictures of
// every byte (as bytes and as hex), the code page's letters as earlier
// versions kept them, lists and costings in every script, and the older
// layout.
void tst_basRtfRandom::correctJobsReadWithoutDamage()
{
    QFETCH(QString, text);
    QByteArray picture;
    // An int counter, as a char would never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        picture += char(b);
    // A long run of zeros, then bytes that look like rich text: a closing brace, a count of their
    // own and an opening brace. A reader that did not skip the picture by its stated count would
    // lose its place here and name damage.
    picture += QByteArray(4096, '\0') + "}\r\n\\bin5 {";
    // The count is the picture's true size: 256 + 4096 + 10 = 4362 bytes.
    const QString docs = QStringLiteral("{\\rtf1\\ansi {\\pict\\pngblip\\bin%1 ").arg(picture.size())
        + QString::fromLatin1(picture)
        + QStringLiteral("}\\par {\\pict\\wmetafile8 00ff0d0a}\\par \\'80 \u20AC\u2122 \\\\bin9 xxEnd of Proposal\\par "
                         "xxEnd of Invoice\\par xxEnd of Change Order\\par xxEnd of Letter\\par xxEnd of Certificate\\par\r\n}\r\n");
    QString quick;
    // Sixteen rows with a carriage return between them but none after the last, which is how a
    // whole list ends.
    for (int row = 1; row <= 16; ++row)
        quick += text + QStringLiteral("\t12\t$25.00\t") + text + (row < 16 ? QStringLiteral("\r") : QString());
    const QString cells = text + QStringLiteral("\t1\r") + text + QStringLiteral("\t2");
    // The six digits in front state the number of characters between the start and end marks, so
    // they must be made from the finished cells. A count that differed would itself be a damage.
    const QString costing = QStringLiteral("%1||DATASTART:%2:DATAEND||").arg(cells.size(), 6, 10, QLatin1Char('0')).arg(cells);
    const QString path = m_dir.filePath("Correct.bid");
    BidRecord r;
    r.LayoutMark = "10";
    r.LetterSaved = true;
    WriteJobFileStrings(path, r, quick, docs, costing);
    QString q, d, c;
    // A finished reading must clear this entry even when it has no damage of its own to report.
    QList<JobReadDamage> found{{"before", "before"}};
    ReadJobFileStrings(path, r, q, d, c, &found);
    QCOMPARE(found, QList<JobReadDamage>());
    QCOMPARE(d, docs);
    QCOMPARE(q, quick);
    QCOMPARE(c, costing);

    Image m(2456);
    m.text(0, 25, "O'Hara");
    m.i32(2448, qint32(docs.size()));
    m.i32(2452, qint32(quick.size()));
    // The same documents and list behind an older record; the costing is left out, as that layout
    // has none.
    putFile(path, m.b + utf16le(docs) + utf16le(quick));
    OldBidRecord old;
    found = {{"before", "before"}};
    ReadOldJobFileStrings(path, old, q, d, &found);
    QCOMPARE(found, QList<JobReadDamage>());
    QCOMPARE(d, docs);
    QCOMPARE(q, quick);
}


void tst_basRtfRandom::damagedBlocksReadInOnePass_data()
{
    QTest::addColumn<QString>("docs");
    QTest::addColumn<QString>("quick");
    QTest::addColumn<QString>("costing");
    QTest::addColumn<int>("shift"); // bytes put into (> 0) or taken from (< 0) the middle of the documents
    constexpr int kCounts = 400'000;
    QString anywhere = QStringLiteral("{\\rtf1{\\pict\\pngblip");
    // Spreads the counts over 0 to 4,999,999, so they point near, far or past the end: k = 1 gives
    // 7919, k = 632 gives 4808 after wrapping. The product passes two thousand million for the
    // later k, more than an int holds, hence qint64.
    for (int k = 0; k < kCounts; ++k)
        anywhere += QStringLiteral("\\bin%1 ab}").arg((qint64(k) * 7919) % 5'000'000);
    anywhere += QString(2'000'000, u'x') + u'}';
    QString fitting = QStringLiteral("{\\rtf1");
    // Each count of 3 covers exactly a, U+4E0A and b, so the count fits, but the middle one is no
    // byte value. The literal's last character is a zero, which is kept because the literal's
    // length is known.
    for (int k = 0; k < kCounts; ++k)
        fitting += QStringLiteral("{\\pict\\bin3 a\u4E0Ab}\u4E0A\0");
    fitting += u'}';
    const QString plain = QStringLiteral("{\\rtf1 ") + QString(4'000'000, u'y') + u'}';
    QString offStep, zeros; // within a quick-bid list's limit
    for (int k = 0; k < kCounts / 2; ++k) {
        // Both characters have a zero low byte. Read one byte off, the 09 of the first pairs with
        // the next zero and looks like a tab, so a list out of step still seems to have cells.
        offStep += QStringLiteral("Felt\u0900\u0A00");
        // The length 5 must be given, as otherwise the text would end at its first zero.
        zeros += QString::fromUtf16(u"a\0\t\0\r", 5);
    }
    // Start marks without one end mark, so a search for the end that ran anew from each of them
    // would cross megabytes every time.
    const QString marks = QStringLiteral("||DATASTART:").repeated(kCounts);
    QTest::newRow("counts pointing anywhere") << anywhere << QString() << QString() << 0;
    QTest::newRow("counts pointing anywhere, a byte more") << anywhere << QString() << QString() << 1;
    QTest::newRow("counts pointing anywhere, a byte less") << anywhere << QStringLiteral("q") << QString() << -1;
    QTest::newRow("fitting counts, no bytes, zeros") << fitting << zeros << marks << 0;
    QTest::newRow("fitting counts, a byte more") << fitting << offStep << marks << 1;
    QTest::newRow("huge plain block, a byte more") << plain << zeros << QString() << 1;
    QTest::newRow("list off step, a byte less") << plain << offStep << marks << -1;
}

// Thousands of damages of every kind in blocks of megabytes: the blocks
// are placed and checked in a few passes, never once for each damage, and
// each kind of damage is named in one sentence.
void tst_basRtfRandom::damagedBlocksReadInOnePass()
{
    QFETCH(QString, docs);
    QFETCH(QString, quick);
    QFETCH(QString, costing);
    QFETCH(int, shift);
    const QString path = m_dir.filePath("Damaged.bid");
    BidRecord r;
    r.LayoutMark = "10";
    WriteJobFileStrings(path, r, quick, docs, costing);
    QByteArray bytes = fileBytes(path);
    // The documents take twice their length in bytes, so this offset is their middle: the first
    // half stays in step and what follows is shifted.
    const qsizetype middle = BidRecord::Size + docs.size();
    if (shift > 0)
        bytes.insert(middle, QByteArray(shift, 'z'));
    else
        bytes.remove(middle, -shift);
    putFile(path, bytes);
    QString q, d, c;
    QList<JobReadDamage> found;
    ProcessorTimer timer;
    timer.start();
    // Damage that no placing of the blocks reads past is refused as a cut file.
    const int error = errorOf([&] { ReadJobFileStrings(path, r, q, d, c, &found); });
    // Far more than a reader linear in its input takes on a loaded
    // machine; one that walks the rest of a block again for each damage
    // takes hours.
    PROCESSOR_GUARD("the damaged job read", timer.elapsed(), sanitizedRoom(10'000));
    // Damages of one kind are gathered into one entry; a list that grew with the number of damages
    // would break this at once.
    QVERIFY(found.size() <= 8);
    for (const JobReadDamage &one : std::as_const(found))
        QVERIFY2(one.what.size() + one.saving.size() < 400, qPrintable(one.what));
    // Either outcome is accepted, as which one comes depends on whether the texts can be placed.
    // The time and the size of the list are held to their limits in both.
    QVERIFY(error == 0 || error == ErrNo::InputPastEnd);
    // Documents with zeros show them passed over, and are kept as read.
    const auto kept = std::find_if(found.cbegin(), found.cend(), [](const JobReadDamage &x) { return x.shown; });
    // Where an entry carries the text as read, that text has the full length and d only what is
    // shown. Sizes alone are compared, since the characters around the middle may differ from
    // those written.
    if (error == 0)
        QCOMPARE(kept != found.cend() ? kept->keptText.size() : d.size(), docs.size());
}

void tst_basRtfRandom::listLengthShortIsMended_data()
{
    QTest::addColumn<bool>("older");
    QTest::addColumn<int>("shortBy");   // characters the record's length leaves out of the quick-bid list
    QTest::addColumn<QString>("after"); // what an older save left after the job
    QTest::newRow("older layout, 100 short") << true << 100 << QString();
    QTest::newRow("current layout, 100 short") << false << 100 << QString();
    // Rows of a longer save after a whole list are no part of it.
    QTest::newRow("older layout, a longer save's last row after a whole list")
        << true << 0 << QStringLiteral("\r\t\tTotal\t$410.00");
}

// A quick-bid list whose length the record gives short is read to its end
// and named, as its last row and total are cut; bytes after a whole list
// stay what an older save left.
void tst_basRtfRandom::listLengthShortIsMended()
{
    QFETCH(bool, older);
    QFETCH(int, shortBy);
    QFETCH(QString, after);
    const QString docs = QStringLiteral("{\\rtf1 Dear Rosa\\par\r\n}\r\n");
    // 128 characters in six rows. Leaving 100 out of the length keeps the first row and one letter
    // of the second, so the total at the end is lost with the rest.
    const QString quick = QStringLiteral("Tear-off\t12\t$25.00\t$300.00\rFelt\t5\t$17.00\t$85.00\rDrip edge\t8\t$0.00\t"
                                         "$0.00\rVents\t2\t$0.00\t$0.00\rPermit\t1\t$0.00\t$0.00\r\t\tTotal\t$385.00");
    const QString costing = QStringLiteral("000004||DATASTART:a\tb\r:DATAEND||");
    const QString path = m_dir.filePath("Short.bid");
    QString q, d, c;
    QList<JobReadDamage> found;
    JobFileTail leftovers;
    if (older) {
        Image m(2456);
        m.text(0, 25, "Delgado");
        m.i32(2448, qint32(docs.size()));
        // The whole list is written, only the stated length is too small.
        m.i32(2452, qint32(quick.size() - shortBy));
        putFile(path, m.b + utf16le(docs) + utf16le(quick) + utf16le(after));
        OldBidRecord r;
        ReadOldJobFileStrings(path, r, q, d, &found, nullptr, &leftovers);
    } else {
        BidRecord r;
        r.LayoutMark = "10";
        WriteJobFileStrings(path, r, quick, docs, costing);
        QByteArray bytes = fileBytes(path);
        // 3044 is the offset of the list's length; the documents' and costing's lengths beside it
        // stay right.
        qToLittleEndian<qint32>(qint32(quick.size() - shortBy), bytes.data() + 3044);
        putFile(path, bytes + utf16le(after));
        ReadJobFileStrings(path, r, q, d, c, &found, nullptr, &leftovers);
        // The costing follows the list directly, so it comes out whole only if the reader finds
        // the list's true end and starts the costing there, not where the short length points.
        QCOMPARE(c, costing);
    }
    QCOMPARE(d, docs);
    QCOMPARE(q, quick);
    if (shortBy > 0) {
        QCOMPARE(found.size(), 1);
        // The sentence counts bytes, the record characters, hence the doubling: 256 held where the
        // record gives 56.
        QVERIFY2(found[0].what.startsWith(QStringLiteral("The quick-bid list holds %L1 bytes where the record gives %L2")
                                              .arg(2 * quick.size())
                                              .arg(2 * (quick.size() - shortBy))),
                 qPrintable(found[0].what));
        // The bytes past the stated length now belong to the list, so they must not be counted as
        // left over too.
        QCOMPARE(leftovers.bytes, qint64(0));
    } else {
        QCOMPARE(found, QList<JobReadDamage>());
        // Here the list is whole, so the extra row is left over in full and not named as damage,
        // though it looks like one more row.
        QCOMPARE(leftovers.bytes, qint64(2 * after.size()));
    }
}

void tst_basRtfRandom::lostLengthsReadTheFileOnce_data()
{
    QTest::addColumn<QList<int>>("zeroed"); // documents 0, quick-bid list 1, costing 2
    QTest::newRow("documents' length") << QList<int>{0};
    QTest::newRow("quick-bid list's length") << QList<int>{1};
    QTest::newRow("costing's length") << QList<int>{2};
    QTest::newRow("all three lengths") << QList<int>{0, 1, 2};
}

// A photo job whose record lost lengths is read once, each part found,
// whichever lengths were lost; its quick bid never used.
void tst_basRtfRandom::lostLengthsReadTheFileOnce()
{
    QFETCH(QList<int>, zeroed);
    const QString path = m_dir.filePath("Photos.bid");
    BidRecord r;
    r.LayoutMark = "10";
    r.TemplateName = QStringLiteral("30 Year"); // the record's last sector is not all zeros
    // Four million picture bytes, each stored as a two-byte unit, make a file of about eight
    // megabytes, large enough for a second reading to stand out in the count below.
    const QByteArray docs =
        "{\\rtf1\\ansi{\\pict\\jpegblip\\bin4000000 " + QByteArray(4'000'000, '\xd9') + "}\\par\r\n}\r\n";
    // The last row has no amount after its tab, so its end cannot be told by a total.
    const QString quick = QStringLiteral("Tear-off\t12\t$25.00\t$300.00\r\t\tTotal\t");
    const QString costing = QStringLiteral("000004||DATASTART:a\tb\r:DATAEND||");
    WriteJobFileRichText(path, r, quick, docs, costing);
    QByteArray bytes = fileBytes(path);
    for (const int k : zeroed)
        qToLittleEndian<qint32>(0, bytes.data() + 3040 + 4 * k);
    putFile(path, bytes);
    QString q, d, c;
    QByteArray rtf;
    QList<JobReadDamage> found;
    const qint64 before = bytesReadByProcess();
    QVERIFY(before >= 0);
    ReadJobFileStrings(path, r, q, d, c, &found, &rtf);
    const qint64 read = bytesReadByProcess() - before;
    // Allows a tenth more than the file's size. Reading the file again for each lost length would
    // reach at least twice the size.
    QVERIFY2(read < bytes.size() + bytes.size() / 10, qPrintable(QString::number(read)));
    // The documents are taken as bytes through the last argument and compared with what the writer
    // was given, picture included.
    QCOMPARE(rtf, docs);
    QCOMPARE(q, quick);
    QCOMPARE(c, costing);
    // One entry for each lost length, so three lost lengths are not folded into one and no other
    // damage is named.
    QCOMPARE(found.size(), zeroed.size());
}

// Supplies the program's entry point. The include after it brings in Qt's generated code, needed
// here because the class with Q_OBJECT stands in a source file and not in a header.
TEGWELL_TEST_MAIN(tst_basRtfRandom)
#include "tst_basRtfRandom.moc"
