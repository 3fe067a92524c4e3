#include "mail/MailErrorLog.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "platform/files/FileLock.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"

#include <QFile>

#include <algorithm>

namespace MailErrorLog {

namespace {

// The newest whole lines of log within room bytes. The byte before them is
// read too: a line that starts right after it is whole.
QByteArray newestLines(QFile &log, qint64 size, qint64 room)
{
    if (room <= 0)
        return QByteArray();
    const qint64 from = size > room ? size - room - 1 : 0;
    if (!log.seek(from))
        Raise(ErrNo::DeviceIO);
    QByteArray bytes = RegularFile::readAtMost(log, size - from);
    // What grew while it was read is the next reader's.
    bytes.truncate(size - from);
    if (from > 0) {
        const qsizetype end = bytes.indexOf('\n');
        bytes = end < 0 ? QByteArray() : bytes.mid(end + 1);
    }
    return bytes;
}

// The log rewritten as its newest lines with line after them, within the
// limit; false when it could not be.
bool keepNewest(const QString &file, const QByteArray &line)
{
    QFile log(file);
    if (!RegularFile::open(log, QIODevice::ReadOnly))
        return false;
    QByteArray kept;
    try {
        kept = newestLines(log, log.size(), kMaxBytes - line.size());
    } catch (const AppError &) {
        return false;
    }
    log.close();
    return savefile::writeWhole(file, kept + line);
}

} // namespace

QString path()
{
    return gDataRoot.isEmpty() ? QString() : RootFile(QStringLiteral("EmailError.log"));
}

void append(const QByteArray &line)
{
    const QString file = path();
    if (file.isEmpty())
        return;
    // Another running copy of the program writes the same log: its lines
    // added while this one trims must not be lost, so both take the lock.
    bool written = false;
    {
        const savefile::FileLock lock(file);
        const bool full = RegularFile::kindOf(file) == RegularFile::Kind::Regular
                          && QFile(file).size() + line.size() > kMaxBytes;
        written = full ? keepNewest(file, line) : basErrorHandler::AppendToErrorLog(file, line);
    }
    // Told outside the lock: the box waits for the user.
    if (!written)
        RegularFile::writeRefused(file);
}

Newest newest(QFile &log)
{
    Newest out;
    out.size = log.size();
    out.lines = newestLines(log, out.size, kMaxBytes);
    return out;
}

} // namespace MailErrorLog
