#include "mail/MailErrorLog.h"

#include "platform/files/EncodedFile.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "platform/files/FileLock.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/textfile.h"
#include "platform/runtime/AppError.h"

#include <QFile>

#include <algorithm>

namespace MailErrorLog {

namespace {

// The newest whole lines of log within room bytes, the log's mark (of
// kind) left out. The unit before them is read too: a line that starts
// right after it is whole.
QByteArray newestLines(QFile &log, qint64 size, qint64 room, TextEncoding::Kind kind = TextEncoding::Kind::CodePage)
{
    const qint64 mark = TextEncoding::mark(kind).size();
    const QByteArray lineEnd = TextEncoding::encode(QStringLiteral("\n"), kind);
    const qint64 unit = lineEnd.size();
    if (room <= 0 || size <= mark)
        return QByteArray();
    // From a unit's start, so that a line end is found where it stands.
    const qint64 from = size - mark > room ? mark + (size - mark - room - unit + unit - 1) / unit * unit : mark;
    if (!log.seek(from))
        Raise(ErrNo::DeviceIO);
    QByteArray bytes = RegularFile::readAtMost(log, size - from);
    // What grew while it was read is the next reader's.
    bytes.truncate(size - from);
    if (from > mark) {
        qsizetype end = bytes.indexOf(lineEnd);
        while (end >= 0 && end % unit != 0)
            end = bytes.indexOf(lineEnd, end + 1);
        bytes = end < 0 ? QByteArray() : bytes.mid(end + unit);
    }
    return bytes;
}

// The log rewritten as its newest lines with line after them, within the
// limit; false when it could not be.
bool keepNewest(const QString &file, const QByteArray &line, TextEncoding::Kind kind)
{
    QFile log(file);
    if (!RegularFile::open(log, QIODevice::ReadOnly))
        return false;
    const QByteArray mark = TextEncoding::mark(kind);
    QByteArray kept;
    try {
        kept = newestLines(log, log.size(), kMaxBytes - mark.size() - line.size(), kind);
    } catch (const AppError &) {
        return false;
    }
    log.close();
    return savefile::writeWhole(file, mark + kept + line);
}

} // namespace

QString path()
{
    return gDataRoot.isEmpty() ? QString() : RootFile(QStringLiteral("EmailError.log"));
}

void append(const QString &text)
{
    if (path().isEmpty())
        return;
    // The line's own end gives way to the log's.
    QString entry = text;
    while (entry.endsWith(u'\n') || entry.endsWith(u'\r'))
        entry.chop(1);
    // Another running copy of the program writes the same log: its lines
    // added while this one trims must not be lost, so both take the lock.
    bool written = false;
    QString file = path();
    {
        // Written from a failure path, which must not ask: a log another
        // copy keeps busy past the wait goes without this line.
        const savefile::FileLock lock(file, savefile::FileLock::Busy::GiveUp);
        if (lock.gaveUp())
            return;
        // The line goes in the log's own encoding as the run read it, as an
        // editor left it; a letter the code page lacks stands as its code.
        const EncodedFile::LogLine line = EncodedFile::logLine(file, entry);
        if (line.path.isEmpty())
            return;
        file = line.path;
        const bool full = RegularFile::kindOf(file) == RegularFile::Kind::Regular
                          && QFile(file).size() + line.bytes.size() > kMaxBytes;
        written = full ? keepNewest(file, line.bytes, line.kind) : basErrorHandler::AppendToErrorLog(file, line.bytes);
        if (written)
            EncodedFile::wrote(file, line.kind, line.fresh);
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
