#include "platform/files/drivecopy.h"

#include "platform/files/RegularFile.h"
#include "platform/files/leftovers.h"

#include "platform/runtime/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace drivecopy {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

Outcome failed(int number, const QString &description)
{
    return {false, number, description};
}

Outcome fromErrno(int err, const QString &what)
{
    int number = ErrNo::PathFileAccess;
    QString reason = QString::fromLocal8Bit(std::strerror(err));
    switch (err) {
    case ENOENT: number = ErrNo::PathNotFound; break;
    case EACCES: case EPERM: case EROFS: number = ErrNo::PermissionDenied; break;
    case ENOSPC: case EDQUOT: number = ErrNo::DiskFull; break;
    case EIO: number = ErrNo::DeviceIO; break;
    // O_NOFOLLOW on a link gives ELOOP; O_DIRECTORY on a link to a file ENOTDIR.
    case ELOOP: case ENOTDIR: reason = QStringLiteral("it is a link or not a folder"); break;
    default: break;
    }
    return failed(number, what + QStringLiteral(": ") + reason);
}

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// Opens (making it when missing) the folder name inside dir, never through a link.
int openFolderAt(int dir, const QString &name, Outcome *out, const QString &shown)
{
    const QByteArray n = encoded(name);
    int fd = ::openat(dir, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(dir, n.constData(), 0777) != 0 && errno != EEXIST) {
            *out = fromErrno(errno, shown);
            return -1;
        }
        fd = ::openat(dir, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        *out = fromErrno(errno, shown);
    return fd;
}

// The folder that will hold the file, opened part by part from the parent of
// folder; every part from folder down is checked for links.
int openTargetFolder(const QString &folder, const QStringList &parts, Outcome *out)
{
    QString top = folder;
    while (top.size() > 1 && top.endsWith(QLatin1Char('/')))
        top.chop(1);
    const QFileInfo info(top);
    const QByteArray above = encoded(info.path());
    Fd dir(::open(above.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The path above the top folder is the caller's (the drive's root and above).
    if (dir.get() < 0 && errno == ENOENT && QDir().mkpath(info.path()))
        dir.reset(::open(above.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        *out = fromErrno(errno, info.path());
        return -1;
    }
    QString shown = info.path();
    QStringList walk = parts;
    if (!info.fileName().isEmpty())
        walk.prepend(info.fileName());
    for (const QString &part : std::as_const(walk)) {
        shown += QLatin1Char('/') + part;
        const int next = openFolderAt(dir.get(), part, out, shown);
        if (next < 0)
            return -1;
        dir.reset(next);
    }
    return dir.release();
}

bool validParts(const QStringList &parts)
{
    if (parts.isEmpty())
        return false;
    return std::none_of(parts.cbegin(), parts.cend(), [](const QString &p) {
        return p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..");
    });
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Copies the bytes of from into to; errno tells the failure. The kernel
// copies where it can, with no buffer of ours.
bool copyBytes(int from, int to, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::sendfile(to, from, nullptr, size_t(std::min<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EINVAL || errno == ENOSYS))
            break;
        if (n <= 0)
            return n == 0; // the file shrank while it was copied
        size -= n;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(to, buffer, n))
            return false;
    }
}

// The copies are named ".<name>.<8 hex digits>.tmp".
QByteArray copiesPrefix(const QString &name)
{
    return encoded(QStringLiteral(".%1.").arg(name));
}

bool copyPart(const char *part)
{
    for (int k = 0; k < 8; ++k) {
        const char c = part[k];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return std::strcmp(part + 8, ".tmp") == 0;
}

// A new file beside name that no one else holds, readable by no more people
// than mode allows; locked while it is written, so that no other copy takes
// it for a crash's leftover.
int createTemporary(int dir, const QString &name, QByteArray *tempName, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempName = copiesPrefix(name)
                    + encoded(QStringLiteral("%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                           QLatin1Char('0')));
        const int fd = ::openat(dir, tempName->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return fd;
        if (fd >= 0 && leftovers::holdUnderName(fd, dir, tempName->constData()))
            return fd;
        if (fd >= 0)
            ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

QString linkOnADrive()
{
    return QStringLiteral("a link, which a copy onto a drive never follows or replaces");
}

} // namespace

Outcome copyInto(const QString &folder, const QString &relative, const QString &source, Sync sync)
{
    Writer writer(folder);
    return writer.copy(relative, source, sync);
}

Writer::~Writer()
{
    if (m_dir >= 0)
        ::close(m_dir);
}

Outcome Writer::copy(const QString &relative, const QString &source, Sync sync)
{
    // Not blocking: a named pipe is opened at once and refused below.
    Fd in(::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0)
        return fromErrno(errno, source);
    return copy(relative, in.get(), source, sync);
}

Outcome Writer::copy(const QString &relative, int source, const QString &shown, Sync sync)
{
    QStringList parts = relative.split(QLatin1Char('/'));
    if (!validParts(parts))
        return failed(ErrNo::BadFileNameOrNumber, QStringLiteral("The file would be copied outside its folder: ") + relative);
    const QString asked = parts.takeLast();
    const QString target = m_folder + (m_folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + relative;

    struct stat st {};
    if (::fstat(source, &st) != 0)
        return fromErrno(errno, shown);
    if (!S_ISREG(st.st_mode))
        return failed(ErrNo::PathFileAccess,
                      shown + QStringLiteral(": ") + RegularFile::why(RegularFile::kindOfMode(st.st_mode)));

    Outcome out;
    const QString part = parts.join(QLatin1Char('/'));
    if (m_dir < 0 || part != m_openPart) {
        if (m_dir >= 0)
            ::close(m_dir);
        m_dir = openTargetFolder(m_folder, parts, &out);
        m_openPart = part;
        if (m_dir < 0)
            return out;
    }
    int dir = m_dir;
    // rename would replace a pipe, a device or any link as silently as a
    // file: each is refused as a folder is. On a drive a link to a file
    // too, though the rename would not write through it: the user made it
    // for a reason. In the data folder the file it names is replaced.
    const RegularFile::WriteTarget there = RegularFile::writeTargetAt(dir, asked);
    if (!there.reason.isEmpty())
        return failed(ErrNo::PathFileAccess, target + QStringLiteral(": ") + there.reason);
    if (there.linked && m_links == TargetLinks::Refuse)
        return failed(ErrNo::PathFileAccess, target + QStringLiteral(": ") + linkOnADrive());
    QString name = there.path.section(QLatin1Char('/'), -1);
    Fd endFolder;
    if (there.linked) {
        const qsizetype slash = there.path.lastIndexOf(QLatin1Char('/'));
        const QString folderOfEnd = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : there.path.left(slash);
        endFolder.reset(::openat(dir, encoded(folderOfEnd).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (endFolder.get() < 0)
            return fromErrno(errno, target);
        dir = endFolder.get();
    }
    // The copies of this file that crashed runs left behind.
    leftovers::removeAbandoned(dir, copiesPrefix(name), copyPart);
    QByteArray temp;
    // A copy is read by no one its source keeps out (the settings may hold
    // a password), and is never made executable.
    Fd file(createTemporary(dir, name, &temp, st.st_mode & 0666));
    if (file.get() < 0)
        return fromErrno(errno, target);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    const bool written = copyBytes(source, file.get(), st.st_size) && ::futimens(file.get(), times) == 0
                         && ((sync == Sync::Later && !there.linked) || ::fsync(file.get()) == 0);
    const int writeErr = errno;
    // The lock stays on until the rename: it belongs to the open file, which
    // this second descriptor keeps open once the first is closed.
    const Fd lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    if (!written || ::close(file.release()) != 0) {
        const int err = written ? errno : writeErr;
        ::unlinkat(dir, temp.constData(), 0);
        return fromErrno(err, target);
    }
    if (::renameat(dir, temp.constData(), dir, encoded(name).constData()) != 0) {
        const int err = errno;
        ::unlinkat(dir, temp.constData(), 0);
        return fromErrno(err, target);
    }
    // The run's one sync covers its own file system, which a link may leave.
    if ((sync == Sync::EachFile || there.linked) && ::fsync(dir) != 0)
        return fromErrno(errno, target);
    return out;
}

Source::Source(const QString &root, const QString &folder) : m_root(root), m_folder(folder)
{
    while (m_root.size() > 1 && m_root.endsWith(QLatin1Char('/')))
        m_root.chop(1);
    QString below = QDir::cleanPath(folder);
    const QString top = QDir::cleanPath(m_root);
    if (below.startsWith(top + QLatin1Char('/')))
        below = below.mid(top.size() + 1);
    else if (below == top)
        below.clear();
    else
        below = QStringLiteral("..");   // refused by openFolder
    m_parts = below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

Source::~Source()
{
    if (m_dir >= 0)
        ::close(m_dir);
}

QString Source::path(const QString &relative) const
{
    QString base = m_folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
}

void Source::openFolder()
{
    if (m_opened)
        return;
    m_opened = true;
    if (!m_parts.isEmpty() && !validParts(m_parts)) {
        m_openOutcome = failed(ErrNo::BadFileNameOrNumber, QStringLiteral("The folder lies outside the drive: ") + m_folder);
        return;
    }
    // The drive's root is where the caller found the drive; from there down
    // nothing is a link.
    Fd dir(::open(encoded(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        m_openOutcome = fromErrno(errno, m_root);
        return;
    }
    for (const QString &part : std::as_const(m_parts)) {
        const int next = ::openat(dir.get(), encoded(part).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int err = errno;
            struct stat st {};
            if (::fstatat(dir.get(), encoded(part).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                m_folderIsLink = true;
            else if (err == ENOENT)
                m_folderMissing = true;
            else
                m_openOutcome = fromErrno(err, m_folder);
            return;
        }
        dir.reset(next);
    }
    m_dir = dir.release();
}

QList<Source::Entry> Source::list(bool recursive, Outcome *out)
{
    QList<Entry> entries;
    openFolder();
    if (!m_openOutcome.ok) {
        *out = m_openOutcome;
        return entries;
    }
    if (m_folderIsLink) {
        entries.append({QString(), true, 0});
        return entries;
    }
    if (m_folderMissing)
        return entries;

    // Each level's folders, as descriptors with their relative names.
    // A descriptor of its own: reading a folder moves the position it shares.
    QList<std::pair<QString, int>> level{{QString(), ::openat(m_dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)}};
    while (!level.isEmpty()) {
        QList<std::pair<QString, int>> next;
        for (auto &[relative, fd] : level) {
            if (fd < 0) {
                *out = fromErrno(errno, path(relative));
                continue;
            }
            DIR *stream = ::fdopendir(fd);
            if (!stream) {
                *out = fromErrno(errno, path(relative));
                ::close(fd);
                continue;
            }
            QStringList names;
            while (const dirent *e = ::readdir(stream)) {
                const QString name = QFile::decodeName(e->d_name);
                if (name != QLatin1String(".") && name != QLatin1String(".."))
                    names.append(name);
            }
            names.sort();
            const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
            QStringList folders;
            for (const QString &name : std::as_const(names)) {
                struct stat st {};
                if (::fstatat(::dirfd(stream), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                if (S_ISLNK(st.st_mode))
                    entries.append({prefix + name, true, 0});
                else if (S_ISREG(st.st_mode))
                    entries.append({prefix + name, false, qint64(st.st_size)});
                else if (S_ISDIR(st.st_mode) && recursive && !name.startsWith(QLatin1Char('.')))
                    folders.append(name);
                else if (!S_ISDIR(st.st_mode))
                    entries.append({prefix + name, false, 0, RegularFile::kindOfMode(st.st_mode)});
            }
            for (const QString &name : std::as_const(folders)) {
                const int sub = ::openat(::dirfd(stream), encoded(name).constData(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub < 0 && errno == ELOOP)
                    entries.append({prefix + name, true, 0});   // made a link since it was read
                else
                    next.append({prefix + name, sub});
            }
            ::closedir(stream);
        }
        level = next;
    }
    return entries;
}

int Source::openFile(const QString &relative, Outcome *out)
{
    openFolder();
    if (!m_openOutcome.ok) {
        *out = m_openOutcome;
        return -1;
    }
    if (m_dir < 0) {
        *out = failed(ErrNo::PathFileAccess, path(QString()) + QStringLiteral(": it is a link or not a folder"));
        return -1;
    }
    QStringList parts = relative.split(QLatin1Char('/'));
    if (!validParts(parts)) {
        *out = failed(ErrNo::BadFileNameOrNumber, QStringLiteral("The file lies outside its folder: ") + relative);
        return -1;
    }
    const QString name = parts.takeLast();
    Fd dir(::fcntl(m_dir, F_DUPFD_CLOEXEC, 0));
    for (const QString &part : std::as_const(parts)) {
        if (dir.get() < 0)
            break;
        dir.reset(::openat(dir.get(), encoded(part).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (dir.get() < 0) {
        *out = fromErrno(errno, path(relative));
        return -1;
    }
    const int fd = ::openat(dir.get(), encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *out = fromErrno(errno, path(relative));
        return -1;
    }
    return fd;
}

Outcome syncFileSystem(const QString &path)
{
    Fd fd(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return fromErrno(errno, path);
    if (::syncfs(fd.get()) != 0)
        return fromErrno(errno, path);
    return {};
}

} // namespace drivecopy
