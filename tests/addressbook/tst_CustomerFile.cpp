/*
 * Checks the address book file Customer.dat byte by byte: encoding and decoding one record,
 * adding, changing and deleting records, reading cut or shifted files, and converting the older
 * layout. A typical test builds a file from hand-placed bytes, puts it in the temporary folder,
 * lets a CustomerFile work on it, and compares the bytes then on disk with an expected array
 * altered by hand. init() gives each test a reset folder, and the tests count on finding no
 * Customer.dat in it. Faults come back in two ways: CustomerFile's reads and writes throw an
 * error, while ConvertUdtifNeeded returns false and shows a message box, which
 * ScriptedMessageBoxes records.
 */
#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/OldCustomerRecord.h"
#include "app/globals.h"
#include "platform/files/volumes.h"
#include "platform/system/msgbox.h"
#include "support/ErrorOf.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QtTest>

// Offsets and lengths are mostly written out as numbers, so a change to the record layout makes
// these tests fail instead of being followed by them. A slot whose name ends in _data supplies the
// rows for the slot of the same name without it.
class tst_CustomerFile : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and each data row. Only the folder and gMyPath
    // are set here; a test that changes another global has to put it back itself.
    void init() { QVERIFY(m_dir.reset()); gMyPath = m_dir.path(); }
    void newRecordBytes();
    void decodeKeepsStoredMarksAndCutsAtZero();
    void addWritesAfterTheLastRecord_data();
    void addWritesAfterTheLastRecord();
    void updateAndDeleteChangeOnlyTheirRecord();
    void readAllRoundsAndPadsAShortRecord();
    void aCutLastRecordIsReadAndRewrittenWhole();
    void readNamesDecodesOnlyItsCategory();
    void aSlippedByteIsToldRecordByRecord();
    void badRecordNumbersAreRefused();
    void theLengthIsBoundedBeforeAnyRecordIsRead();
    void failedWriteLeavesTheFileWhole();
    void everyWriteIsCopiedToTheFlashDrive();
    void olderFileIsConvertedWithABackup();
    void conversionLeavesCurrentAndEmptyFilesAlone();
    void fileOfNeitherLayoutIsLeftAlone();
    void aDamagedFirstMarkIsNoOlderLayout();
    void failedConversionLeavesTheOriginal();

private:
    TempFolder m_dir;
    QString path() const { return m_dir.filePath("Customer.dat"); }
};

namespace {

// Bytes laid down by hand at the offsets of the record table.
void put(QByteArray &bytes, qsizetype at, const QByteArray &text)
{
    // Replaces exactly as many bytes as text holds, so the array keeps its length as long as the
    // text fits before its end. A plain literal passed as text stops at its first zero byte; text
    // with zeros in it needs a QByteArray with an explicit length.
    bytes.replace(at, text.size(), text);
}

// A live record of category L whose last name is the single letter c. The letter makes it possible
// to tell which record a read returned. Everything not set here is blank, except the 12 bytes at
// 747, which hold binary numbers and are zero in a new record.
QByteArray recordOfMark(char c)
{
    QByteArray r(CustomerRecord::Size, ' ');
    put(r, 0, "x10");
    put(r, 13, QByteArray(1, c));
    put(r, 213, "N");
    put(r, 629, "L");
    put(r, 747, QByteArray(12, '\0'));
    return r;
}

// Record n carries the nth letter as its last name: fileOf(3) holds A, B and C in 3 * 869 = 2607
// bytes.
QByteArray fileOf(int records)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes += recordOfMark(char('A' + i));
    return bytes;
}

} // namespace

// Fixes the whole layout of a new record: each field starts at its own offset, is padded with
// blanks and is cut at its width. The mark x10, the N at 213 and the zeros at 747 are not set by
// the test, so they must come from blank() or encode().
void tst_CustomerFile::newRecordBytes()
{
    CustomerRecord r = CustomerRecord::blank();
    r.EntryDate = "3/7/2011";
    r.LastName = QString("Abcdefghijklmnopqrstuvwxyz1234");   // 30: cut to 25
    r.FirstName = QString::fromUtf8("Ren\u00e9e");
    r.Street = "12 Elm";
    r.State = "TX";
    r.Notes = "line one\r\nline two";
    r.Company = "Acme";
    r.Category = "C";

    QByteArray want(869, ' ');
    put(want, 0, "x10");
    put(want, 3, "3/7/2011");
    // The last name takes bytes 13 to 37, so 25 of the 30 letters stay and the first name at 38 is
    // untouched by the rest.
    put(want, 13, "Abcdefghijklmnopqrstuvwxy");
    // The accented letter is stored as the single byte E9, not as its two UTF-8 bytes. The literal
    // is split because the following e is a hex digit and would otherwise be read as part of the
    // escape.
    put(want, 38, "Ren\xe9" "e");
    put(want, 58, "12 Elm");
    put(want, 128, "TX ");
    put(want, 213, "N");
    put(want, 354, "line one\r\nline two");
    put(want, 604, "Acme");
    put(want, 629, "C");
    put(want, 747, QByteArray(12, '\0'));
    QCOMPARE(r.encode(), want);
    QCOMPARE(CustomerRecord::decode(want).encode(), want);
}

// Decoding ends a name at its first zero byte, yet the deleted mark and the reserved bytes must
// survive a decode and encode unchanged, even when they hold zeros.
void tst_CustomerFile::decodeKeepsStoredMarksAndCutsAtZero()
{
    QByteArray stored = recordOfMark('Q');
    put(stored, 13, QByteArray("Smith\0junk", 10));
    // A zero byte in place of Y or N counts as not deleted.
    put(stored, 213, QByteArray(1, '\0'));
    put(stored, 630, QByteArray("res\0x", 5));
    put(stored, 747, "\x01\x02\x03\x04\x05\x06");
    const CustomerRecord r = CustomerRecord::decode(stored);
    QCOMPARE(r.LastName, QString("Smith"));
    QVERIFY(!r.isDeleted());
    // The numbers are stored with the low byte first: 01 02 03 04 reads as 0x04030201, and the
    // next two bytes, 05 06, as 0x0605.
    QCOMPARE(r.ReservedNumber1, qint32(0x04030201));
    QCOMPARE(r.ReservedNumber2, qint16(0x0605));
    // Fields the window never fills come back byte for byte.
    QByteArray want = stored;
    // The text after the zero byte is not written back: the five letters of Smith are followed by
    // 20 blanks, which fill the 25-byte field.
    put(want, 13, QByteArray("Smith", 5) + QByteArray(20, ' '));
    QCOMPARE(r.encode(), want);
}

// The column at is where the new record must start, which is the length rounded up to a whole
// record. With 3041 = 3 * 869 + 434 bytes a fourth record has been begun, so the new one starts at
// 4 * 869 = 3476. ReadAll counts a cut record only from 435 bytes on, so rows on both sides of
// that limit show that Add keeps the cut record either way.
void tst_CustomerFile::addWritesAfterTheLastRecord_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("at");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("7 records") << 7 * 869 << 6083;
    QTest::newRow("3 + 434 bytes: the cut record is kept") << 3041 << 3476;
    QTest::newRow("3 + 435 bytes: the cut record is kept") << 3042 << 3476;
    QTest::newRow("3 + 2 bytes: the stub is kept") << 2609 << 3476;
}

void tst_CustomerFile::addWritesAfterTheLastRecord()
{
    QFETCH(int, length);
    QFETCH(int, at);
    QByteArray before = fileOf(8).left(length);
    // For length 0 no file is written at all, so that row adds to a missing file, which Add has to
    // create.
    if (length > 0)
        putFile(path(), before);
    CustomerRecord r = CustomerRecord::blank();
    r.LastName = "New";
    r.Category = "L";
    // Add returns the number of the new record, counted from 1: offset 3476 gives 3476 / 869 + 1 =
    // 5.
    QCOMPARE(CustomerFile(path()).Add(r), at / 869 + 1);
    const QByteArray after = fileBytes(path());
    QCOMPARE(after.size(), at + 869);
    QCOMPARE(after.mid(at, 3), QByteArray("x10"));
    QCOMPARE(after.at(at + 213), 'N');
    QCOMPARE(after.at(at + 629), 'L');
    // Every byte before it stays; a short record is completed with blanks.
    const int kept = qMin(length, at);
    QCOMPARE(after.left(kept), before.left(kept));
    // For the row of 3041 bytes this checks 3476 - 3041 = 435 blanks; where the file ended on a
    // whole record the range is empty.
    QCOMPARE(after.mid(kept, at - kept), QByteArray(at - kept, ' '));
}

void tst_CustomerFile::updateAndDeleteChangeOnlyTheirRecord()
{
    const QByteArray before = fileOf(3);
    putFile(path(), before);
    CustomerFile file(path());

    file.MarkDeleted(2);
    QByteArray want = before;
    // The deleted mark of record 2: 869 + 213 = 1082. MarkDeleted must change this one byte and no
    // other.
    want[1082] = 'Y';
    QCOMPARE(fileBytes(path()), want);

    CustomerRecord r = file.Read(3);
    QCOMPARE(r.LastName.trimmed(), QString("C"));
    r.LastName = "Changed";
    file.Write(3, r);
    put(want, 2 * 869 + 13, "Changed");
    QCOMPARE(fileBytes(path()), want);
}

// A cut last record counts when at least half of it is there. Half of 869 is 434.5, so 435 bytes
// make a third record and 434 do not. What lies past the end of the file reads as blanks.
void tst_CustomerFile::readAllRoundsAndPadsAShortRecord()
{
    putFile(path(), fileOf(3).left(2 * 869 + 435));
    const QList<CustomerRecord> all = CustomerFile(path()).ReadAll();
    QCOMPARE(all.size(), 3);
    QCOMPARE(all[2].LastName.trimmed(), QString("C"));
    QCOMPARE(all[2].Category, QString(" "));   // past the end: blank
    const QList<CustomerRecord> names = CustomerFile(path()).ReadAll(true);
    QCOMPARE(names[2].LastName, all[2].LastName);
    QCOMPARE(names[2].Category, QString(" "));
    QCOMPARE(names[1].Deleted, QString("N"));
    // ReadAll(true) leaves Notes undecoded, so it is empty here.
    QCOMPARE(names[1].Notes, QString());
    QCOMPARE(fileBytes(path()).size(), 2 * 869 + 435);   // reading changes nothing

    putFile(path(), fileOf(3).left(2 * 869 + 434));
    QCOMPARE(CustomerFile(path()).ReadAll().size(), 2);
    // A missing file reads as an empty book and raises no error.
    QCOMPARE(CustomerFile(m_dir.filePath("missing.dat")).ReadAll().size(), 0);
}

// MarkDeleted and Write treat a cut record differently: the first changes its one byte and leaves
// the file short, the second writes all 869 bytes and so completes the record.
void tst_CustomerFile::aCutLastRecordIsReadAndRewrittenWhole()
{
    const QByteArray whole = fileOf(3);
    putFile(path(), whole.left(2 * 869 + 435));
    CustomerFile file(path());
    CustomerRecord r = file.Read(3);
    QCOMPARE(r.LastName.trimmed(), QString("C"));
    QCOMPARE(r.Category, QString(" "));
    file.MarkDeleted(3);
    QByteArray want = whole.left(2 * 869 + 435);
    // Byte 213 lies within the 435 bytes that exist, so the mark can be set without lengthening
    // the file.
    want[2 * 869 + 213] = 'Y';
    QCOMPARE(fileBytes(path()), want);
    // r was read before the record was marked; without this line the write would put the N back.
    r.Deleted = "Y";
    file.Write(3, r);
    QCOMPARE(fileBytes(path()), want.left(2 * 869) + r.encode());
    QCOMPARE(fileBytes(path()).size(), 3 * 869);
}

// A list of one category: its records keep their names, the others only
// what tells they are not listed; numbering stays the file's.
void tst_CustomerFile::readNamesDecodesOnlyItsCategory()
{
    QByteArray bytes = fileOf(4);
    put(bytes, 869 + 629, "C");
    put(bytes, 869 + 604, "Acme Roofing");
    put(bytes, 3 * 869 + 213, "Y");
    // The last record keeps 700 of its bytes, enough to include its category at 629, so it is
    // still recognised as an L record.
    putFile(path(), bytes.left(3 * 869 + 700));
    const QList<CustomerRecord> names = CustomerFile(path()).ReadNames("L");
    QCOMPARE(names.size(), 4);
    QCOMPARE(names[0].LastName.trimmed(), QString("A"));
    QCOMPARE(names[0].Category, QString("L"));
    QCOMPARE(names[1].Category, QString("C"));
    QCOMPARE(names[1].Company, QString());
    QCOMPARE(names[1].LastName, QString());
    // The entry at index 3 is still record 4 of the file, because record 2 keeps its place in the
    // list although its names are left out. A deleted record is returned too, so the caller has to
    // test isDeleted().
    QCOMPARE(names[3].LastName.trimmed(), QString("D"));
    QVERIFY(names[3].isDeleted());
    QCOMPARE(CustomerFile(path()).ReadNames("C")[1].Company.trimmed(), QString("Acme Roofing"));
    QCOMPARE(CustomerFile(path()).ReadNames("C")[0].LastName, QString());
}

// One byte slipped into record 3: every later record is out of place, and
// the file ends one byte into a record. The records out of place are not
// listed; the notice counts them without naming every one.
void tst_CustomerFile::aSlippedByteIsToldRecordByRecord()
{
    QByteArray bytes = fileOf(20);
    // The byte goes in at offset 100 of record 3, behind that record's own x10. Record 3 therefore
    // still counts as marked, and the first one told is record 4, whose mark now stands one byte
    // late.
    bytes.insert(2 * 869 + 100, 'z');
    putFile(path(), bytes);
    const CustomerFile file(path());
    const CustomerFile::Flaws flaws = file.Inspect();
    QList<int> shifted;
    for (int n = 4; n <= 20; ++n)
        shifted << n;
    QCOMPARE(flaws.unmarked, shifted);
    // The file has 20 * 869 + 1 bytes, so a single byte is left over after record 20 and is
    // reported as record 21.
    QCOMPARE(flaws.cutRecord, 21);
    QCOMPARE(flaws.cutBytes, 1);
    const QString notice = file.FlawNotice(flaws);
    QVERIFY(notice.startsWith("The address book file " + QDir::toNativeSeparators(path()) + " is damaged.\r\n"));
    QVERIFY(notice.contains("Record 21, the last, is cut short: only 1 of its 869 bytes are in the file.\r\n"));
    // Records 4 to 20 are 17 in all: the notice names the first ten and counts the other 7.
    QVERIFY(notice.contains("Records 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 and 7 more are not laid out as contacts"));
    const QList<CustomerRecord> names = file.ReadNames("L");
    QCOMPARE(names[1].LastName.trimmed(), QString("B"));
    // A record without its mark gets an empty category, so it matches no list, and its names are
    // not decoded.
    QCOMPARE(names[3].Category, QString());
    QCOMPARE(names[3].LastName, QString());
    QCOMPARE(file.FlawNotice(CustomerFile(path() + ".none").Inspect()), QString());
    QCOMPARE(fileBytes(path()), bytes);
}

// Records are numbered from 1 to the last one in the file. Write(3) on a file of two is refused as
// well: only Add makes the file longer by a record.
void tst_CustomerFile::badRecordNumbersAreRefused()
{
    putFile(path(), fileOf(2));
    CustomerFile file(path());
    QCOMPARE(errorOf([&] { file.Read(0); }), 63);
    QCOMPARE(errorOf([&] { file.Write(3, CustomerRecord::blank()); }), 63);
    QCOMPARE(errorOf([&] { file.MarkDeleted(-1); }), 63);
    QCOMPARE(fileBytes(path()), fileOf(2));
}

// A file of 200,000 contacts is the most: the next one is not added, and a
// byte more is refused by every reading and writing without a record read.
void tst_CustomerFile::theLengthIsBoundedBeforeAnyRecordIsRead()
{
    putFile(path(), fileOf(2));
    QFile f(path());
    // MaxBytes is 200,000 * 869 = 173,800,000. Resizing fills the rest with zeros, so the file
    // reaches its full length without that many records being built.
    QVERIFY(f.resize(CustomerFile::MaxBytes));   // a hole after the two contacts
    CustomerFile file(path());
    QString said;
    try {
        file.Add(CustomerRecord::blank());
    } catch (const AppError &e) {
        said = e.description();
    }
    QCOMPARE(said, "The address book file " + QDir::toNativeSeparators(path())
                       + " holds 200,000 contacts, the most it may hold.");
    QCOMPARE(QFileInfo(path()).size(), CustomerFile::MaxBytes);
    // Reads only the first three records, so that checking for changes does not load the whole
    // file. If the file cannot be opened the result is empty and the comparison with kept fails.
    auto head = [&] {
        QFile read(path());
        return read.open(QIODevice::ReadOnly) ? read.read(3 * CustomerRecord::Size) : QByteArray();
    };
    const QByteArray kept = fileOf(2) + QByteArray(CustomerRecord::Size, '\0');
    QCOMPARE(head(), kept);

    // One byte over the limit is enough. From here on the refusal concerns the length of the file,
    // not the adding of a contact, and has its own text.
    QVERIFY(f.resize(CustomerFile::MaxBytes + 1));
    const QString tooLarge = CustomerFile::TooLarge(path(), CustomerFile::MaxBytes + 1);
    QCOMPARE(tooLarge, "The address book file " + QDir::toNativeSeparators(path())
                           + " is too large: 173,800,001 bytes, more than the 173,800,000 bytes of 200,000 contacts."
                             "\r\nIt has not been read or changed.");
    const std::function<void()> uses[] = {
        [&] { file.ReadAll(); }, [&] { file.ReadNames("L"); }, [&] { file.Inspect(); },
        [&] { file.ForEachLive("L", [](const char *, qsizetype) { return true; }, [](int, const CustomerRecord &) {}); },
        [&] { file.Write(1, CustomerRecord::blank()); }, [&] { file.MarkDeleted(1); }};
    for (const auto &use : uses) {
        try {
            use();
            QFAIL("not refused");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), tooLarge);
        }
    }
    ScriptedMessageBoxes boxes;
    // The conversion does not throw for a file that is too large: it returns false and shows the
    // same text in one message box.
    QVERIFY(!CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, tooLarge);
    QCOMPARE(QFileInfo(path()).size(), CustomerFile::MaxBytes + 1);
    QCOMPARE(head(), kept);
}

// A write needs to create a new file in the folder, so a folder without write permission makes it
// fail with error 75 while the old file stays as it was.
void tst_CustomerFile::failedWriteLeavesTheFileWhole()
{
    putFile(path(), fileOf(2));
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const int err = errorOf([&] { CustomerFile(path()).Add(CustomerRecord::blank()); });
    // Permissions are restored before anything is compared: a failed QCOMPARE leaves the function
    // at once, and the next init() could then not clear the folder.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root may write anyway; the process folder refuses every new file.
    if (err != 0) {
        QCOMPARE(err, 75);
        QCOMPARE(fileBytes(path()), fileOf(2));
    }
    QCOMPARE(errorOf([] { CustomerFile("/proc/self/Customer.dat").Add(CustomerRecord::blank()); }), 75);
}

// With gAutoFlashDataUpdates on, Add, MarkDeleted and Write must each leave an identical
// Customer.dat in FileBackups on the removable drive; with it off, none appears. Both drives are
// folders under a temporary directory, described to the program through FakeVolumes.
void tst_CustomerFile::everyWriteIsCopiedToTheFlashDrive()
{
    QTemporaryDir drives;
    Volume disk;
    disk.root = drives.path() + "/C";
    disk.fileSystemType = "ext4";
    disk.ready = true;
    disk.freeBytes = 1LL << 40;
    Volume flash;
    flash.root = drives.path() + "/E";
    flash.fileSystemType = "vfat";
    flash.removable = true;
    flash.ready = true;
    flash.freeBytes = 9000000;
    QDir().mkpath(disk.root);
    QDir().mkpath(flash.root + "/FileBackups");
    Volumes::FakeVolumes fake({disk, flash});
    const QString copy = flash.root + "/FileBackups/Customer.dat";

    gAutoFlashDataUpdates = false;
    CustomerFile(path()).Add(CustomerRecord::blank());
    QVERIFY(!QFile::exists(copy));
    gAutoFlashDataUpdates = true;
    CustomerFile file(path());
    file.Add(CustomerRecord::blank());
    QCOMPARE(fileBytes(copy), fileBytes(path()));
    file.MarkDeleted(1);
    QCOMPARE(fileBytes(copy), fileBytes(path()));
    file.Write(2, CustomerRecord::blank());
    QCOMPARE(fileBytes(copy), fileBytes(path()));
    // init() does not reset this global, so left on it would carry over into the tests that
    // follow.
    gAutoFlashDataUpdates = false;
}

// Records of the older layout have 547 bytes and no x10 mark. Converting moves each field to its
// new offset, pads it to its new width and fills the added fields as in a new record.
void tst_CustomerFile::olderFileIsConvertedWithABackup()
{
    QByteArray old(3 * 547, ' ');
    put(old, 547 + 100, "Springfield City 20!");          // record 2's City, full width
    put(old, 2 * 547 + 135, "555-0100-0199-0123x!");       // record 3's Phone, full width
    put(old, 547 + 190, "Y");                              // record 2 deleted
    // Byte 546 is the last of record 1 and holds its category, which has to arrive at 629.
    put(old, 546, "C");
    putFile(path(), old);
    // The backup name is already taken, so the conversion must leave this file alone and use
    // .bak2.
    putFile(path() + ".bak", "older backup");

    ScriptedMessageBoxes boxes;
    QVERIFY(CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(boxes.asked().size(), 0);

    const QByteArray now = fileBytes(path());
    QCOMPARE(now.size(), 2607);
    // Record 2's City now starts at 869 + 103 = 972. The full 20 old characters are kept and 5
    // blanks fill the wider field. Record 3's Phone goes the same way to 2 * 869 + 143 = 1881,
    // with 15 blanks after it.
    QCOMPARE(now.mid(972, 20), QByteArray("Springfield City 20!"));
    QCOMPARE(now.mid(992, 5), QByteArray(5, ' '));
    QCOMPARE(now.mid(1881, 20), QByteArray("555-0100-0199-0123x!"));
    QCOMPARE(now.mid(1901, 15), QByteArray(15, ' '));
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(now.mid(n * 869, 3), QByteArray("x10"));
        QCOMPARE(now.mid(n * 869 + 630, 117), QByteArray(117, ' '));
        QCOMPARE(now.mid(n * 869 + 747, 12), QByteArray(12, '\0'));
        QCOMPARE(now.mid(n * 869 + 759, 110), QByteArray(110, ' '));
    }
    QCOMPARE(now.at(869 + 213), 'Y');
    QCOMPARE(now.at(629), 'C');
    // Every field lands where the table puts it.
    OldCustomerRecord o = OldCustomerRecord::decode(old.mid(547, 547));
    QCOMPARE(CustomerRecord::decode(now.mid(869, 869)).encode(), o.converted().encode());
    QVERIFY(!QFile::exists(m_dir.filePath("NewCustomer.dat")));
    QCOMPARE(fileBytes(path() + ".bak"), QByteArray("older backup"));
    QCOMPARE(fileBytes(path() + ".bak2"), old);
    // Never converted twice.
    QVERIFY(CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(fileBytes(path()), now);
}

// True means that the book can be used, not that something was converted: a missing, an empty and
// a current file all give true without a message, and a missing file is not created.
void tst_CustomerFile::conversionLeavesCurrentAndEmptyFilesAlone()
{
    ScriptedMessageBoxes boxes;
    QVERIFY(CustomerFile::ConvertUdtifNeeded(path()));
    QVERIFY(!QFile::exists(path()));
    putFile(path(), "");
    QVERIFY(CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(fileBytes(path()), QByteArray());
    // A current file of 547 records is 547 * 869 bytes, a multiple of both.
    QByteArray current = fileOf(1);
    current += QByteArray(546 * 869, ' ');
    putFile(path(), current);
    QVERIFY(CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(fileBytes(path()), current);
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_CustomerFile::fileOfNeitherLayoutIsLeftAlone()
{
    putFile(path(), QByteArray(1000, 'z'));
    ScriptedMessageBoxes boxes;
    QVERIFY(!CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("not in a layout"));
    QCOMPARE(fileBytes(path()), QByteArray(1000, 'z'));
    // Only Customer.dat is in the folder, so a refused file leaves neither a backup nor a
    // half-made NewCustomer.dat.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"Customer.dat"}));
}

// A current file whose first mark alone is damaged is not converted as an
// older one, even at a length that would suit one.
void tst_CustomerFile::aDamagedFirstMarkIsNoOlderLayout()
{
    QByteArray bytes = fileOf(1);
    bytes += QByteArray(546 * 869, ' ');
    // Record 2 gets a proper mark, the only one left in the file once the first is spoiled. The
    // length, 547 * 869, fits both layouts and cannot decide.
    put(bytes, 869, "x10");
    put(bytes, 0, "x1O");
    putFile(path(), bytes);
    ScriptedMessageBoxes boxes;
    QVERIFY(CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(fileBytes(path()), bytes);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"Customer.dat"}));
}

void tst_CustomerFile::failedConversionLeavesTheOriginal()
{
    const QByteArray old(2 * 547, 'o');
    putFile(path(), old);
    // NewCustomer.dat cannot be written where a folder has that name.
    QVERIFY(QDir(m_dir.path()).mkdir("NewCustomer.dat"));
    ScriptedMessageBoxes boxes;
    QVERIFY(!CustomerFile::ConvertUdtifNeeded(path()));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("could not be converted"));
    QCOMPARE(fileBytes(path()), old);
    // No backup remains after a conversion that failed.
    QVERIFY(!QFile::exists(path() + ".bak"));
}

// The moc file has to be included below because the Q_OBJECT class is declared in this source file
// and not in a header.
TEGWELL_TEST_MAIN(tst_CustomerFile)
#include "tst_CustomerFile.moc"
