/*
 * Sorts whatever stands at a path by its stat mode and its file system, and lets a file be opened
 * or a write go on by that kind. Reading checks go from kindOf() through why() to refusal() or
 * refuse(), where an empty text means there is nothing to refuse. Writing checks go through
 * writeTargetAt(), which walks symbolic links itself and leaves its verdict in the target's
 * reason. Both sides share one record of paths already told and one teller, the latter guarded by
 * a mutex.
 */
#include "platform/files/RegularFile.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/ToldOnce.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// The kernel's file systems whose files it makes as they are read.
bool generatedFileSystem(const struct statfs &fs)
{
    // Compared unsigned: constants such as SELINUX_MAGIC have the top one of 32 bits set, which a
    // 32-bit signed f_type would hold as a negative number.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BINFMTFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// A regular file is looked at once more for where it lies.
Kind kindWithin(const struct stat &st, const struct statfs *fs)
{
    // A null fs means the file system could not be asked; the mode alone then decides, and the
    // file stays Regular.
    const Kind kind = kindOfMode(st.st_mode);
    return kind == Kind::Regular && fs && generatedFileSystem(*fs) ? Kind::Generated : kind;
}

} // namespace

Kind kindOf(const QString &path)
{
    // A picture or default file compiled into the program is no file on
    // disk, and no user file can be named so: QFile reads it itself.
    if (path.startsWith(QLatin1String(":/")))
        return Kind::Missing;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // stat() follows links, so a link to nothing counts as Missing here; writeTargetAt() is the
    // one that tells it from a free name.
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0)
        return Kind::Missing;
    struct statfs fs {};
    return kindWithin(st, ::statfs(name.constData(), &fs) == 0 ? &fs : nullptr);
}

Kind kindOfDescriptor(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Kind::Missing;
    struct statfs fs {};
    return kindWithin(st, ::fstatfs(fd, &fs) == 0 ? &fs : nullptr);
}

Kind kindOfMode(unsigned mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    // What is left is a character or block device. A link's own mode would land here too, so
    // writeTargetAt() deals with links before it asks for a kind.
    return Kind::Device;
}

bool isSpecial(const QString &path)
{
    const Kind kind = kindOf(path);
    return kind != Kind::Regular && kind != Kind::Missing;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return QStringLiteral("a folder");
    case Kind::Pipe:
        return QStringLiteral("a named pipe");
    case Kind::Device:
        return QStringLiteral("a device");
    case Kind::Socket:
        return QStringLiteral("a socket");
    case Kind::Generated:
        return QStringLiteral("a file the system makes as it is read");
    default:
        return QString();
    }
}

QString refusal(const QString &path)
{
    return refusal(path, kindOf(path));
}

QString why(Kind kind)
{
    const QString name = kindName(kind);
    return name.isEmpty() ? name : QStringLiteral("not a regular file, but ") + name;
}

QString refusal(const QString &path, Kind kind)
{
    const QString reason = why(kind);
    if (reason.isEmpty())
        return reason;
    return path + QStringLiteral("\r\nThis is ") + reason + QLatin1Char('.');
}

namespace {

struct Telling {
    QMutex lock; // files are opened on other threads too (the error log)
    Teller teller;
};

Telling &telling()
{
    static Telling t;
    return t;
}

// True the first time in the run that path is named.
bool firstTelling(const QString &path)
{
    return ToldOnce::first(QStringLiteral("not a regular file"), path);
}

// A refused file is named once in a run: a settings file is read many times.
void refuse(const QString &path, Kind kind)
{
    if (!firstTelling(path))
        return;
    // The teller is copied under the lock and called after it is released: a teller that itself
    // opens a refused file or calls setTeller() would otherwise wait forever on this non-recursive
    // mutex.
    Teller teller;
    {
        Telling &t = telling();
        const QMutexLocker locker(&t.lock);
        teller = t.teller;
    }
    if (teller)
        teller(refusal(path, kind));
}

} // namespace

bool refused(const QString &path)
{
    const Kind kind = kindOf(path);
    if (kind == Kind::Regular || kind == Kind::Missing)
        return false;
    refuse(path, kind);
    return true;
}

QString reasonToReport(const QString &path)
{
    const QString reason = why(kindOf(path));
    // Called only to mark the path as told, so that a following open() refuses it silently; the
    // caller makes the report.
    if (!reason.isEmpty())
        firstTelling(path);
    return reason;
}

void require(const QString &path)
{
    if (!reasonToReport(path).isEmpty())
        Raise(ErrNo::PathFileAccess, refusal(path));
}

bool open(QFile &file, QIODevice::OpenMode mode)
{
    // The kind is looked at first: QFile has no way to open without waiting.
    return !refused(file.fileName()) && file.open(mode);
}

bool openSystemFile(QFile &file)
{
    // Only the Generated kind skips the refusal; a pipe or folder standing at the name still goes
    // through open().
    if (kindOf(file.fileName()) == Kind::Generated)
        return file.open(QIODevice::ReadOnly);
    return open(file, QIODevice::ReadOnly);
}

bool openOrRaise(QFile &file, QIODevice::OpenMode mode)
{
    require(file.fileName());
    return open(file, mode);
}

int openDescriptor(const QString &path, int flags, unsigned permissions)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK makes the open of a pipe return or fail at once. The kind is then taken from the
    // descriptor, not the name, so it is that of the file really opened even if the name was
    // replaced meanwhile.
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, mode_t(permissions));
    if (fd < 0) {
        // A folder opened for writing, a pipe with no reader: refused by
        // the system, named here.
        const int code = errno;
        // With O_EXCL something already at the name is an answer the caller asked for, so its code
        // is passed on and nobody is told. The code was saved because refused() makes system calls
        // that may change errno.
        if (!(flags & O_EXCL) && refused(path))
            errno = EINVAL;
        else
            errno = code;
        return -1;
    }
    const Kind kind = kindOfDescriptor(fd);
    if (kind == Kind::Missing) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return -1;
    }
    if (kind != Kind::Regular) {
        ::close(fd);
        refuse(path, kind);
        // Set last, since close() and the teller may change errno.
        errno = EINVAL;
        return -1;
    }
    // The flag served only the open; it is taken off again unless the caller asked for it.
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

// As many links as the kernel follows for one name.
constexpr int kMaxLinks = 40;

QString folderPart(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : name.left(slash);
}

// The kernel does not follow a link in a sticky, world-writable folder
// for anyone but the link's owner, unless the folder is the owner's too.
bool sharedFolderLink(int dir, const QString &name, const struct stat &link)
{
    struct stat folder {};
    if (::fstatat(dir, QFile::encodeName(folderPart(name)).constData(), &folder, 0) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    // In a root-owned /tmp, user 1000 may follow links made by 1000 or by root, but not one made
    // by 1001.
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

QString linkTo(int dir, const QString &name)
{
    QByteArray to(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(dir, QFile::encodeName(name).constData(), to.data(), size_t(to.size()));
    // readlinkat() adds no ending zero and cuts a long target silently, so a full buffer counts as
    // unreadable and yields an empty string.
    return n > 0 && n < to.size() ? QFile::decodeName(to.left(n)) : QString();
}

QString linkToNothing() { return QStringLiteral("a link to nothing"); }

// kindOf() for name in dir, whose own stat (no link) is st.
Kind kindAt(int dir, const QString &name, const struct stat &st)
{
    if (!S_ISREG(st.st_mode))
        return kindOfMode(st.st_mode);
    // O_PATH gives a descriptor fit for fstatfs() without opening the file for reading, so no read
    // permission is needed. If even that fails, the mode's answer, Regular, stands.
    const int fd = ::openat(dir, QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Kind::Regular;
    struct statfs fs {};
    const Kind kind = kindWithin(st, ::fstatfs(fd, &fs) == 0 ? &fs : nullptr);
    ::close(fd);
    return kind;
}

} // namespace

// Links are followed one at a time, not by the kernel, because each must pass sharedFolderLink()
// before its target is read.
WriteTarget writeTargetAt(int dir, const QString &name)
{
    WriteTarget t;
    t.path = name;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (t.path.isEmpty() || ::fstatat(dir, QFile::encodeName(t.path).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A folder that may not be searched is left to the write, which names it.
            if (t.linked && (t.path.isEmpty() || errno == ENOENT || errno == ENOTDIR))
                t.reason = linkToNothing();
            // For a name that is no link and does not exist, the reason stays empty and the kind
            // Missing: the write may create it.
            return t;
        }
        if (!S_ISLNK(st.st_mode)) {
            t.kind = kindAt(dir, t.path, st);
            t.reason = why(t.kind);
            return t;
        }
        t.linked = true;
        if (sharedFolderLink(dir, t.path, st)) {
            t.reason = QStringLiteral("a link another user made in a shared folder, which is not followed");
            return t;
        }
        const QString to = linkTo(dir, t.path);
        // Forty links are followed and the forty-first is refused, which also ends a circle of
        // links.
        if (links == kMaxLinks || to.isEmpty()) {
            t.reason = linkToNothing();
            return t;
        }
        const QString folder = folderPart(t.path);
        // A relative target counts from the link's own folder: "cfg/a.ini" linking to "../b.ini"
        // becomes "cfg/../b.ini". The ".." is left for the kernel to resolve, since "cfg" may
        // itself be a link.
        t.path = to.startsWith(QLatin1Char('/')) || folder == QLatin1String(".") ? to
                 : folder.endsWith(QLatin1Char('/'))                            ? folder + to
                                                                                : folder + QLatin1Char('/') + to;
    }
}

WriteTarget writeTarget(const QString &path)
{
    return writeTargetAt(AT_FDCWD, path);
}

QString writeRefusal(const QString &path, const WriteTarget &target)
{
    return target.reason.isEmpty() ? QString() : path + QStringLiteral("\r\nThis is ") + target.reason + QLatin1Char('.');
}

QString writeRefusal(const QString &path)
{
    return writeRefusal(path, writeTarget(path));
}

bool writeRefused(const QString &path)
{
    const QString message = writeRefusal(path);
    if (message.isEmpty())
        return false;
    // Already told, perhaps by a refused read of the same path: still refused, but silently.
    if (!firstTelling(path))
        return true;
    Teller teller;
    {
        Telling &t = telling();
        const QMutexLocker locker(&t.lock);
        teller = t.teller;
    }
    if (teller)
        teller(message);
    return true;
}

QByteArray readAtMost(QIODevice &file, qint64 limit)
{
    constexpr qint64 kBlock = 1024 * 1024;
    QByteArray bytes;
    for (;;) {
        // One byte past the limit is asked for, so that the caller can tell a full file from one
        // too large: with a limit of 10, a 10-byte file returns 10 bytes and any longer one 11.
        const qint64 want = std::min(kBlock, limit + 1 - bytes.size());
        if (want <= 0)
            return bytes;
        const qsizetype at = bytes.size();
        bytes.resize(at + want);
        const qint64 got = file.read(bytes.data() + at, want);
        // Cuts off the part of the block that was not filled; a failed read, -1, adds nothing.
        bytes.resize(at + std::max<qint64>(got, 0));
        if (got < 0)
            Raise(ErrNo::DeviceIO);
        if (got == 0)
            return bytes;
    }
}

void setTeller(Teller teller)
{
    // A refusal on another thread that has already copied the old teller may still call it after
    // this returns.
    Telling &t = telling();
    const QMutexLocker locker(&t.lock);
    t.teller = std::move(teller);
}

} // namespace RegularFile
