#include "addressbook/CustomerFile.h"

#include "addressbook/OldCustomerRecord.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "options/basAutoBackUp.h"
#include "platform/files/recordfile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

constexpr int Size = CustomerRecord::Size;

QByteArray readWhole(const QString &path)
{
    if (!FileExists(path))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    return f.readAll();
}

// The first bytes of a file and its length: enough to tell its layout.
QByteArray readHead(const QString &path, qint64 count, qint64 *size)
{
    *size = 0;
    if (!FileExists(path))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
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

int CustomerFile::RecordCount() const
{
    return RecordCountFor(QFileInfo(m_path).size());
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
        if (size < at)
            savefile::replaceRangeOrRaise(m_path, size, 0, QByteArray(at - size, ' ') + bytes);
        else
            savefile::replaceRangeOrRaise(m_path, at, std::min<qint64>(bytes.size(), size - at), bytes);
    }
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(QFileInfo(m_path).fileName());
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

// Read a block of records at a time: a list needs a few fields of each, and
// a copy of the whole file would be fresh memory at every opening.
QList<CustomerRecord> CustomerFile::ReadNames(const QString &category) const
{
    if (!FileExists(m_path))
        return {};
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    const int count = RecordCountFor(f.size());
    QList<CustomerRecord> records;
    records.reserve(count);
    constexpr int Block = 64;
    QByteArray block(qsizetype(Block) * Size, Qt::Uninitialized);
    while (records.size() < count) {
        const qint64 got = f.read(block.data(), block.size());
        if (got <= 0)
            break;
        for (qint64 at = 0; at < got && records.size() < count; at += Size)
            CustomerRecord::decodeForList(records.emplaceBack(), category, block.constData() + at, got - at);
    }
    return records;
}

CustomerRecord CustomerFile::Read(int recordNumber) const
{
    if (!FileExists(m_path))
        checkNumber(recordNumber, 0);
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, f.errorString());
    checkNumber(recordNumber, RecordCountFor(f.size()));
    if (!f.seek(qint64(recordNumber - 1) * Size))
        Raise(ErrNo::PathFileAccess, f.errorString());
    return CustomerRecord::decode(f.read(Size));
}

void CustomerFile::EnsureExists() const
{
    if (!QFileInfo::exists(m_path))
        savefile::writeWholeOrRaise(m_path, {});
}

// A cut last record is completed with blanks; a stub too short to count
// is overwritten.
int CustomerFile::Add(const CustomerRecord &record) const
{
    const int count = RecordCount();
    if (count == std::numeric_limits<qint32>::max())
        Raise(ErrNo::BadRecordNumber);
    overwrite(qint64(count) * Size, record.encode());
    return count + 1;
}

void CustomerFile::Write(int recordNumber, const CustomerRecord &record) const
{
    checkNumber(recordNumber, RecordCount());
    overwrite(qint64(recordNumber - 1) * Size, record.encode());
}

void CustomerFile::MarkDeleted(int recordNumber) const
{
    checkNumber(recordNumber, RecordCount());
    overwrite(qint64(recordNumber - 1) * Size + 213, QByteArrayLiteral("Y"));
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

bool CustomerFile::ConvertUdtifNeeded(const QString &path)
{
    // The whole file is read only when it is converted: the list reads it anyway.
    QByteArray head;
    qint64 size = 0;
    try {
        head = readHead(path, 3, &size);
    } catch (const AppError &e) {
        tellUser(QStringLiteral("The address book file ") + path
                 + QStringLiteral(" could not be read:\r\n") + e.description());
        return false;
    }
    if (size == 0 || head.startsWith(CustomerRecord::CurrentMark))
        return true;
    if (size % OldCustomerRecord::Size != 0) {
        tellUser(QStringLiteral("The address book file ") + path
                 + QStringLiteral(" is not in a layout this program knows.\r\n")
                 + QStringLiteral("It has not been changed."));
        return false;
    }
    const QString newFile = QFileInfo(path).absolutePath() + QStringLiteral("/NewCustomer.dat");
    const QString backup = backupPathFor(path);
    try {
        ConvertOldUDTToNewUDTDataFile(path, newFile);
        if (!QFile::rename(path, backup))
            Raise(ErrNo::PathFileAccess, QStringLiteral("The original could not be kept as ") + backup + ".");
        if (!QFile::rename(newFile, path)) {
            QFile::rename(backup, path);
            Raise(ErrNo::PathFileAccess, QStringLiteral("The converted file could not take its place."));
        }
        return true;
    } catch (const AppError &e) {
        QFile::remove(newFile);
        tellUser(QStringLiteral("The address book file ") + path
                 + QStringLiteral(" could not be converted to the current layout:\r\n")
                 + e.description() + QStringLiteral("\r\nIt has not been changed."));
        return false;
    }
}
