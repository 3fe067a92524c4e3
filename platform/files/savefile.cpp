/*
 * Writes files with a way back to the old content. The whole-file writers send their bytes to a
 * ReplacementFile in the order open, write or copy, commit, while appendWhole writes to the file
 * itself and cuts it back on failure. Each of them first asks special() whether the path may be
 * written. Failures travel in a Failure, which the OrRaise functions turn into an application
 * error.
 */
#include "platform/files/savefile.h"

#include "platform/files/RegularFile.h"
#include "platform/files/ReplacementFile.h"
#include "platform/runtime/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace savefile {

namespace {

struct Seam {
    QString folder;
    // Below zero means no limit; 0 is a real limit that lets nothing through.
    qint64 room = -1;
};

Seam &seam()
{
    static Seam s;
    return s;
}

// The bytes a write of path may put down before the seam says "no space";
// -1 where no seam stands.
qint64 roomFor(const QString &path)
{
    const Seam &s = seam();
    return s.room >= 0 && QFileInfo(path).absoluteFilePath().startsWith(s.folder) ? s.room : -1;
}

// errno tells a failure.
bool writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    const qint64 room = roomFor(path);
    // With 10 bytes and a room of 4, four bytes are written and then ENOSPC is reported, so the
    // caller meets a half-done write as on a full disk.
    const qint64 allowed = room < 0 ? bytes.size() : std::min<qint64>(bytes.size(), room);
    qint64 left = allowed;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    if (allowed < bytes.size()) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

// Returns false so that callers can fill the Failure and return in one expression.
bool failed(Failure &failure, int code, const QString &reason = QString())
{
    failure.code = code;
    failure.reason = reason.isEmpty() ? qt_error_string(code) : reason;
    return false;
}

// A pipe, socket, device or folder where a file is to be written is
// refused before it is opened: opening a pipe waits for a reader. So is a
// link that leads to nothing or may not be followed.
bool special(const QString &path, Failure &failure)
{
    const QString reason = RegularFile::writeTarget(path).reason;
    if (reason.isEmpty())
        return false;
    failure.code = EINVAL;
    failure.reason = reason;
    return true;
}

} // namespace

bool writeWhole(const QString &path, const QByteArray &bytes, Failure &failure)
{
    if (special(path, failure))
        return false;
    ReplacementFile file(path, roomFor(path));
    // The && chain stops at the first step that fails, and file.error() is read only then.
    return (file.open() && file.write(bytes) && file.commit()) || failed(failure, file.error());
}

bool copyWhole(const QString &path, const QString &source, Failure &failure)
{
    if (special(path, failure))
        return false;
    QFile from(source);
    // Cleared because an open refused without a system call could leave an older errno standing;
    // EACCES then serves as the code.
    errno = 0;
    if (!RegularFile::open(from, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(failure, errno ? errno : EACCES, from.errorString());
    ReplacementFile file(path, roomFor(path));
    return (file.open() && file.copyFrom(int(from.handle()), 0, from.size()) && file.commit())
           || failed(failure, file.error());
}

bool replaceRange(const QString &path, qint64 offset, qint64 length, const QByteArray &bytes, Failure &failure)
{
    if (special(path, failure))
        return false;
    ReplacementFile file(path, roomFor(path));
    QFile old(file.target());
    errno = 0;
    if (!RegularFile::open(old, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(failure, errno ? errno : EACCES, old.errorString());
    const qint64 size = old.size();
    // The range may be empty: offset equal to size with length 0 adds bytes at the end.
    if (offset < 0 || length < 0 || offset + length > size)
        return failed(failure, EINVAL);
    const int from = int(old.handle());
    // Old head, new bytes, old tail: in a 10-byte file, offset 4 and length 2 with 3 new bytes
    // copy the first 4, write 3, then copy the 4 bytes from 6, giving 11.
    return (file.open() && file.copyFrom(from, 0, offset) && file.write(bytes)
            && file.copyFrom(from, offset + length, size - offset - length) && file.commit())
           || failed(failure, file.error());
}

void replaceRangeOrRaise(const QString &path, qint64 offset, qint64 length, const QByteArray &bytes)
{
    Failure failure;
    if (!replaceRange(path, offset, length, bytes, failure))
        Raise(errorNumber(failure), failureText(path, failure));
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    Failure failure;
    if (writeWhole(path, bytes, failure))
        return true;
    if (error)
        *error = failure.reason;
    return false;
}

void writeWholeOrRaise(const QString &path, const QByteArray &bytes)
{
    Failure failure;
    if (!writeWhole(path, bytes, failure))
        Raise(errorNumber(failure), failureText(path, failure));
}

void writePiecesOrRaise(const QString &path, const std::function<bool(QByteArray &piece)> &next)
{
    Failure failure;
    if (!special(path, failure)) {
        ReplacementFile file(path, roomFor(path));
        bool written = file.open();
        // piece lives across the rounds and may still hold the previous bytes when next is called,
        // so next has to replace them rather than append. A failed write ends the loop without
        // asking for more.
        for (QByteArray piece; written && next(piece);)
            written = file.write(piece);
        if (written && file.commit())
            return;
        failed(failure, file.error());
    }
    Raise(errorNumber(failure), failureText(path, failure));
}

void saveDocumentOrRaise(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        Raise(ErrNo::PathNotFound);
    if (info.exists() && !info.isWritable())
        Raise(ErrNo::PathFileAccess);
    writeWholeOrRaise(path, bytes);
}

bool appendWhole(const QString &path, const QByteArray &bytes, Failure &failure)
{
    if (special(path, failure))
        return false;
    const QByteArray name = QFile::encodeName(path);
    bool created = false;
    int fd = RegularFile::openDescriptor(path, O_WRONLY | O_APPEND);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL makes the open fail if the file appeared in the meantime, so created is true only
        // for a file this call made, and the cleanup does not unlink another program's new file.
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        return failed(failure, errno);
    struct stat st {};
    // The size has to be taken before the write, as the cut on failure goes back to it.
    const bool sized = ::fstat(fd, &st) == 0;
    if (sized && writeAll(fd, bytes, path) && ::fsync(fd) == 0)
        return ::close(fd) == 0 || failed(failure, errno);
    // Saved now because the cleanup calls below may change errno.
    const int code = errno;
    // Whatever part of the bytes reached the file goes again.
    if (created)
        ::unlink(name.constData());
    else if (sized && ::ftruncate(fd, st.st_size) == 0)
        ::fsync(fd);
    ::close(fd);
    return failed(failure, code);
}

QString failureText(const QString &path, const Failure &failure)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(" could not be written: ") + failure.reason;
}

int errorNumber(const Failure &failure)
{
    return failure.code == ENOSPC || failure.code == EDQUOT ? ErrNo::DiskFull : ErrNo::PathFileAccess;
}

FullDiskSeam::FullDiskSeam(const QString &folder, qint64 room)
{
    // The closing slash keeps siblings out: folder /tmp/a covers /tmp/a/x but not /tmp/ab.
    seam() = {QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'), room};
}

FullDiskSeam::~FullDiskSeam() { seam() = {}; }

} // namespace savefile
