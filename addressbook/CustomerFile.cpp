#include "addressbook/CustomerFile.h"

#include "addressbook/OldCustomerRecord.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "options/basAutoBackUp.h"
#include "platform/files/FileLock.h"
#include "platform/files/RegularFile.h"
#include "platform/files/recordfile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ToldOnce.h"
#include "platform/system/msgbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstring>

namespace {

constexpr int Size = CustomerRecord::Size;

// A file too long to be an address book raises before anything is read.
void checkLength(const QFile &f)
{
    const QString tooLarge = CustomerFile::TooLarge(f.fileName(), f.size());
    if (!tooLarge.isEmpty())
        Raise(ErrNo::PathFileAccess, tooLarge);
}

QString readsOnText(const QString &path)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("The address book file ") + QDir::toNativeSeparators(path)
           + QStringLiteral(" is too large: it reads on past the %1 bytes of %2 contacts.\r\n"
                            "It has not been read or changed.")
                 .arg(locale.toString(CustomerFile::MaxBytes), locale.toString(CustomerFile::MaxRecords));
}

// A file that read past the most an address book holds, whatever its
// stated length, raises as one that says so.
void checkTaken(const QFile &f, qint64 taken)
{
    if (taken <= CustomerFile::MaxBytes)
        return;
    checkLength(f);
    Raise(ErrNo::PathFileAccess, readsOnText(f.fileName()));
}

// Whether the file gives bytes past its stated length without growing: a
// file of the kernel's, which would read on without end. size is the
// length it states.
bool readsOnPastItsLength(const QString &path, qint64 &size)
{
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return false;
    size = f.size();
    return f.seek(size) && !f.read(1).isEmpty() && QFileInfo(path).size() <= size;
}

// Such a file, told by what was seen of it: its stated length and a byte
// past it, not the most an address book holds, which no read reached.
QString readsOnPastText(const QString &path, qint64 size)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("The address book file ") + QDir::toNativeSeparators(path)
           + QStringLiteral(" cannot be read: it states a length of %1 bytes, yet reads on past them, as a file "
                            "of the system's that never ends does.\r\nIt has not been read or changed.")
                 .arg(locale.toString(size));
}

QByteArray readWhole(const QString &path)
{
    if (!FileExists(path))
        return {};
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    checkLength(f);
    QByteArray bytes = RegularFile::readAtMost(f, CustomerFile::MaxBytes);
    checkTaken(f, bytes.size());
    return bytes;
}

// The first bytes of a file and its length: enough to tell its layout.
QByteArray readHead(const QString &path, qint64 count, qint64 *size)
{
    *size = 0;
    if (!FileExists(path))
        return {};
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    *size = f.size();
    return f.read(count);
}

QString backupPathFor(const QString &path)
{
    QString candidate = path + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".bak") + QString::number(n);
    return candidate;
}

void tellUser(const QString &text)
{
    MsgBox(text, MsgBoxStyle::vbExclamation, QStringLiteral("Address Book"));
}

} // namespace

CustomerFile::CustomerFile(QString path) : m_path(std::move(path)) {}

QString CustomerFile::DefaultPath()
{
    return DataFile(QStringLiteral("Customer.dat"));
}

int CustomerFile::RecordCountFor(qint64 length)
{
    // 869 is odd, so a length never lies exactly half way.
    return int((length + Size / 2) / Size);
}

QString CustomerFile::TooLarge(const QString &path, qint64 length)
{
    if (length <= MaxBytes)
        return {};
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("The address book file ") + QDir::toNativeSeparators(path)
           + QStringLiteral(" is too large: %1 bytes, more than the %2 bytes of %3 contacts.\r\n"
                            "It has not been read or changed.")
                 .arg(locale.toString(length), locale.toString(MaxBytes), locale.toString(MaxRecords));
}

int CustomerFile::RecordCount() const
{
    return RecordCountFor(QFileInfo(m_path).size());
}

bool CustomerFile::Marked(const char *data, qsizetype available)
{
    return available >= 3 && std::memcmp(data, CustomerRecord::CurrentMark, 3) == 0;
}

CustomerFile::Flaws CustomerFile::Inspect() const
{
    Flaws flaws;
    if (!FileExists(m_path))
        return flaws;
    QFile f(m_path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    checkLength(f);
    const qint64 size = f.size();
    if (size % Size != 0) {
        flaws.cutRecord = int(size / Size) + 1;
        flaws.cutBytes = size % Size;
    }
    // Only the marks are wanted: a block of records at a time, no copy kept.
    constexpr int Block = 256;
    QByteArray block(qsizetype(Block) * Size, Qt::Uninitialized);
    int n = 0;
    qint64 taken = 0;
    for (qint64 got; (got = f.read(block.data(), block.size())) > 0;) {
        checkTaken(f, taken += got);
        for (qint64 at = 0; at < got; at += Size) {
            ++n;
            // A stub too short to hold a mark is told as cut only.
            if (got - at >= 3 && !Marked(block.constData() + at, got - at))
                flaws.unmarked.append(n);
        }
    }
    return flaws;
}

namespace {

// "7", "7 and 12", "7, 12 and 40"; past ten numbers, how many more.
QString numberList(const QList<int> &numbers)
{
    constexpr int Shown = 10;
    QStringList parts;
    for (int i = 0; i < numbers.size() && i < Shown; ++i)
        parts << QString::number(numbers[i]);
    if (numbers.size() > Shown)
        parts << QStringLiteral("%1 more").arg(numbers.size() - Shown);
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

QString CustomerFile::FlawNotice(const Flaws &flaws) const
{
    if (!flaws.any())
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("The address book file ") + QDir::toNativeSeparators(m_path)
                   + QStringLiteral(" is damaged.") + crlf;
    if (flaws.cutRecord)
        text += QStringLiteral("Record %1, the last, is cut short: only %2 of its %3 bytes are in the file.")
                    .arg(flaws.cutRecord)
                    .arg(flaws.cutBytes)
                    .arg(Size)
                + crlf;
    if (!flaws.unmarked.isEmpty())
        text += (flaws.unmarked.size() == 1
                     ? QStringLiteral("Record %1 is not laid out as a contact, so it is not listed.")
                     : QStringLiteral("Records %1 are not laid out as contacts, so they are not listed."))
                    .arg(numberList(flaws.unmarked))
                + crlf;
    return text + QStringLiteral("Nothing in the file has been changed: what could be read is listed, the rest is "
                                 "kept as it is, and a new contact is saved after the last record.");
}

void CustomerFile::TellFlaws() const
{
    QString notice;
    try {
        notice = FlawNotice(Inspect());
    } catch (const AppError &) {
        return;
    }
    const QFileInfo info(m_path);
    const QString state = notice + QString::number(info.size()) + QLatin1Char('@')
                          + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (notice.isEmpty() || !ToldOnce::first(QStringLiteral("address book flaws"), m_path, state.toUtf8()))
        return;
    tellUser(notice);
}

QByteArray CustomerFile::readBytes() const
{
    return readWhole(m_path);
}

// A save copies the rest of the file as it stands, file to file: the
// file is read once, and never whole into memory.
void CustomerFile::overwrite(qint64 at, const QByteArray &bytes) const
{
    if (!FileExists(m_path)) {
        savefile::writeWholeOrRaise(m_path, QByteArray(at, ' ') + bytes);
    } else {
        const qint64 size = QFileInfo(m_path).size();
        const QString tooLarge = TooLarge(m_path, size);
        if (!tooLarge.isEmpty())
            Raise(ErrNo::PathFileAccess, tooLarge);
        if (size < at)
            savefile::replaceRangeOrRaise(m_path, size, 0, QByteArray(at - size, ' ') + bytes);
        else
            savefile::replaceRangeOrRaise(m_path, at, std::min<qint64>(bytes.size(), size - at), bytes);
    }
}

// After the lock is let go: the copy may take a while, and may ask.
void CustomerFile::copyToFlash() const
{
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(QFileInfo(m_path).fileName());
}

QByteArray CustomerFile::storedBytes(qint64 at, qint64 count) const
{
    QFile f(m_path);
    if (!RegularFile::open(f, QIODevice::ReadOnly) || !f.seek(at))
        Raise(ErrNo::PathFileAccess, f.errorString());
    return f.read(count);
}

void CustomerFile::checkNumber(int recordNumber, int count) const
{
    if (recordNumber < 1 || recordNumber > count)
        Raise(ErrNo::BadRecordNumber);
}

QList<CustomerRecord> CustomerFile::ReadAll(bool namesOnly) const
{
    const QByteArray bytes = readBytes();
    const int count = RecordCountFor(bytes.size());
    QList<CustomerRecord> records;
    records.reserve(count);
    for (int n = 0; n < count; ++n) {
        const char *data = bytes.constData() + qsizetype(n) * Size;
        const qsizetype available = bytes.size() - qsizetype(n) * Size;
        records.append(namesOnly ? CustomerRecord::decodeNames(data, available)
                                 : CustomerRecord::decode(data, available));
    }
    return records;
}

namespace {

// Hands each record of the file to take(data, available, number), a block
// of records at a time: a list needs a few fields of each, and a copy of the
// whole file would be fresh memory at every opening.
template<typename Take>
void readRecords(const QString &path, Take take)
{
    if (!FileExists(path))
        return;
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    checkLength(f);
    // Read to its end, not to its stated length: a file that reads on past
    // it stops at the most an address book holds.
    constexpr int Block = 64;
    QByteArray block(qsizetype(Block) * Size, Qt::Uninitialized);
    qint64 taken = 0;
    for (int n = 0;;) {
        const qint64 got = f.read(block.data(), block.size());
        if (got <= 0)
            break;
        checkTaken(f, taken += got);
        const int count = CustomerFile::RecordCountFor(taken);
        for (qint64 at = 0; at < got && n < count; at += Size)
            take(block.constData() + at, got - at, ++n);
    }
}

} // namespace

QList<CustomerRecord> CustomerFile::ReadNames(const QString &category) const
{
    QList<CustomerRecord> records;
    records.reserve(std::min(RecordCount(), MaxRecords));   // a longer file is refused unread
    readRecords(m_path, [&](const char *data, qint64 available, int) {
        CustomerRecord &record = records.emplaceBack();
        if (Marked(data, available))
            CustomerRecord::decodeForList(record, category, data, available);
    });
    return records;
}

// The category and deleted mark are tested as bytes: most records are
// passed over without a text made of them.
void CustomerFile::ForEachLive(const QString &category, const std::function<bool(const char *, qsizetype)> &mayMatch,
                               const std::function<void(int, const CustomerRecord &)> &visit) const
{
    const QByteArray letter = category.toLatin1();
    if (letter.size() != 1)
        return;
    readRecords(m_path, [&](const char *data, qint64 available, int n) {
        if (available > 629 && data[629] == letter[0] && data[213] != 'Y' && Marked(data, available)
            && mayMatch(data, available))
            visit(n, CustomerRecord::decodeNames(data, available));
    });
}

CustomerRecord CustomerFile::Read(int recordNumber) const
{
    return CustomerRecord::decode(RecordBytes(recordNumber));
}

QByteArray CustomerFile::RecordBytes(int recordNumber) const
{
    if (!FileExists(m_path))
        checkNumber(recordNumber, 0);
    QFile f(m_path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    checkNumber(recordNumber, RecordCountFor(f.size()));
    if (!f.seek(qint64(recordNumber - 1) * Size))
        Raise(ErrNo::PathFileAccess, f.errorString());
    return f.read(Size);
}

void CustomerFile::EnsureExists() const
{
    if (QFileInfo::exists(m_path))
        return;
    const savefile::FileLock lock(m_path);
    if (!QFileInfo::exists(m_path))
        savefile::writeWholeOrRaise(m_path, {});
}

// Each write holds the file's lock from its reading of the file to its new
// copy's rename, so that a program writing at the same time lays its record
// into the file as this one left it, and this one into that one's.

// Every byte of a cut last record is kept, however few: the record is
// completed with blanks and the new one goes after it.
int CustomerFile::Add(const CustomerRecord &record) const
{
    qint64 count = 0;
    {
        const savefile::FileLock lock(m_path);
        count = (QFileInfo(m_path).size() + Size - 1) / Size;
        if (count >= MaxRecords)
            Raise(ErrNo::PathFileAccess, QStringLiteral("The address book file ") + QDir::toNativeSeparators(m_path)
                                             + QStringLiteral(" holds %1 contacts, the most it may hold.")
                                                   .arg(QLocale(QLocale::English, QLocale::UnitedStates)
                                                            .toString(MaxRecords)));
        overwrite(count * Size, record.encode());
    }
    copyToFlash();
    return int(count + 1);
}

bool CustomerFile::Write(int recordNumber, const CustomerRecord &record) const
{
    const QByteArray bytes = record.encode();
    const qint64 at = qint64(recordNumber - 1) * Size;
    {
        const savefile::FileLock lock(m_path);
        checkNumber(recordNumber, RecordCount());
        if (storedBytes(at, Size) == bytes)
            return false;
        overwrite(at, bytes);
    }
    copyToFlash();
    return true;
}

CustomerFile::WriteResult CustomerFile::WriteOver(int recordNumber, const QByteArray &asRead,
                                                  const CustomerRecord &record) const
{
    return writeIntoAsRead(recordNumber, asRead, 0, record.encode());
}

void CustomerFile::MarkDeleted(int recordNumber) const
{
    const qint64 at = qint64(recordNumber - 1) * Size + 213;
    {
        const savefile::FileLock lock(m_path);
        checkNumber(recordNumber, RecordCount());
        if (storedBytes(at, 1) == "Y")
            return;
        overwrite(at, QByteArrayLiteral("Y"));
    }
    copyToFlash();
}

CustomerFile::WriteResult CustomerFile::MarkDeletedOver(int recordNumber, const QByteArray &asRead) const
{
    return writeIntoAsRead(recordNumber, asRead, 213, QByteArrayLiteral("Y"));
}

CustomerFile::WriteResult CustomerFile::writeIntoAsRead(int recordNumber, const QByteArray &asRead, qint64 offset,
                                                        const QByteArray &bytes) const
{
    const qint64 at = qint64(recordNumber - 1) * Size;
    {
        // The look and the write are one step: no other copy writes between.
        const savefile::FileLock lock(m_path);
        checkNumber(recordNumber, RecordCount());
        const QByteArray stored = storedBytes(at, Size);
        if (stored != asRead)
            return WriteResult::Changed;
        if (stored.mid(offset, bytes.size()) == bytes)
            return WriteResult::Same;
        overwrite(at + offset, bytes);
    }
    copyToFlash();
    return WriteResult::Written;
}

void CustomerFile::ConvertOldUDTToNewUDTDataFile(const QString &source, const QString &newFile)
{
    try {
        const QByteArray old = readWhole(source);
        if (old.isEmpty() || old.size() % OldCustomerRecord::Size != 0)
            Raise(RecordReader::BadRecordLength, QStringLiteral("The file is not a whole number of records."));
        QByteArray converted;
        const qsizetype count = old.size() / OldCustomerRecord::Size;
        converted.reserve(count * Size);
        for (qsizetype n = 0; n < count; ++n)
            converted.append(OldCustomerRecord::decode(
                                 old.mid(n * OldCustomerRecord::Size, OldCustomerRecord::Size))
                                 .converted()
                                 .encode());
        savefile::writeWholeOrRaise(newFile, converted);
        if (readWhole(newFile) != converted)
            Raise(ErrNo::DeviceIO, QStringLiteral("The converted file did not read back as written."));
    } catch (const AppError &) {
        QFile::remove(newFile);
        throw;
    }
}

namespace {

bool inCurrentLayout(const QString &path)
{
    try {
        qint64 size = 0;
        const QByteArray head = readHead(path, 3, &size);
        return size == 0 || head.startsWith(CustomerRecord::CurrentMark);
    } catch (const AppError &) {
        return false;
    }
}

// Whether a record after the first begins with the layout mark: then the
// file is in the current layout and only its first mark is damaged.
bool markedLater(const QString &path)
{
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return false;
    for (qint64 at = Size; at + 3 <= f.size(); at += Size) {
        char mark[3];
        if (!f.seek(at) || f.read(mark, 3) != 3)
            return false;
        if (CustomerFile::Marked(mark, 3))
            return true;
    }
    return false;
}

// Empty once the file is in the current layout; else what the user is told.
QString convertedIfNeeded(const QString &path)
{
    // The whole file is read only when it is converted: the list reads it anyway.
    const QString file = QStringLiteral("The address book file ") + path;
    QByteArray head;
    qint64 size = 0;
    try {
        head = readHead(path, 3, &size);
    } catch (const AppError &e) {
        return file + QStringLiteral(" could not be read:\r\n") + e.description();
    }
    if (size == 0 || head.startsWith(CustomerRecord::CurrentMark) || markedLater(path))
        return {};
    if (size % OldCustomerRecord::Size != 0)
        return file + QStringLiteral(" is not in a layout this program knows.\r\nIt has not been changed.");
    const QString newFile = QFileInfo(path).absolutePath() + QStringLiteral("/NewCustomer.dat");
    const QString backup = backupPathFor(path);
    try {
        CustomerFile::ConvertOldUDTToNewUDTDataFile(path, newFile);
        // Kept and replaced as every save is: a link at the name stays a
        // link, and the file it ends at is the one converted.
        savefile::Failure failure;
        if (!savefile::copyWhole(backup, path, failure))
            Raise(ErrNo::PathFileAccess,
                  QStringLiteral("The original could not be kept as ") + backup + QStringLiteral(": ") + failure.reason);
        if (!savefile::copyWhole(path, newFile, failure)) {
            QFile::remove(backup);
            Raise(ErrNo::PathFileAccess,
                  QStringLiteral("The converted file could not take its place: ") + failure.reason);
        }
        QFile::remove(newFile);
        return {};
    } catch (const AppError &e) {
        QFile::remove(newFile);
        return file + QStringLiteral(" could not be converted to the current layout:\r\n") + e.description()
               + QStringLiteral("\r\nIt has not been changed.");
    }
}

} // namespace

// A file that needs converting is looked at again under the lock: another
// program may have converted it meanwhile. The user is told after the lock
// is let go.
bool CustomerFile::ConvertUdtifNeeded(const QString &path)
{
    // Its length is looked at first: no record of a file too large is read.
    QString tooLarge = TooLarge(path, QFileInfo(path).size());
    qint64 stated = 0;
    if (tooLarge.isEmpty() && readsOnPastItsLength(path, stated))
        tooLarge = readsOnPastText(path, stated);
    if (!tooLarge.isEmpty()) {
        tellUser(tooLarge);
        return false;
    }
    if (inCurrentLayout(path))
        return true;
    QString problem;
    try {
        const savefile::FileLock lock(path);
        problem = convertedIfNeeded(path);
    } catch (const savefile::LockCancelled &) {
        // The user let the busy file be (the box named it): not converted.
        return false;
    }
    if (problem.isEmpty())
        return true;
    tellUser(problem);
    return false;
}
