#include "platform/files/ReplacementFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/leftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace savefile {

namespace {

// Makes the rename itself last. Once renamed the file is saved: a folder
// that cannot be synced (some file systems refuse) does not undo that.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr int kNameTries = 64;

// The random part of a copy's name: a 64-bit number in base 36. Fewer than
// 8 digits are too rare to tell from a word ("bak", "orig"); such a file is
// left alone.
bool randomPart(const char *text)
{
    const size_t length = std::strlen(text);
    if (length < 8 || length > 13)
        return false;
    quint64 value = 0;
    for (const char *c = text; *c; ++c) {
        const int digit = *c >= '0' && *c <= '9' ? *c - '0' : *c >= 'a' && *c <= 'z' ? *c - 'a' + 10 : -1;
        if (digit < 0 || __builtin_mul_overflow(value, 36u, &value)
            || __builtin_add_overflow(value, unsigned(digit), &value))
            return false;
    }
    return true;
}

// The copies of this file that crashed saves left in its folder.
void removeLeftovers(const QByteArray &folder, const QByteArray &stem)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    leftovers::removeAbandoned(fd, stem, randomPart);
    ::close(fd);
}

// The mode change just failed where the file system keeps no modes (FAT
// through FUSE says ENOSYS, the kernel's FAT EPERM): the copy then has the
// mode that file system gives every file, the old one's. errno is kept.
bool modeAsGiven(int fd, mode_t wanted)
{
    const int code = errno;
    struct stat copy {};
    const bool given = (code == ENOSYS || code == EPERM || code == EOPNOTSUPP) && ::fstat(fd, &copy) == 0
                       && (copy.st_mode & 07777) == (wanted & 07777);
    errno = code;
    return given;
}

} // namespace

ReplacementFile::ReplacementFile(const QString &path, qint64 room)
    : m_path(path), m_where(RegularFile::writeTarget(path)), m_target(m_where.path), m_room(room)
{
}

ReplacementFile::~ReplacementFile()
{
    // Removed while still locked, so that no other save takes it for a leftover.
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ReplacementFile::fail(int code)
{
    m_error = code ? code : EIO;
    return false;
}

bool ReplacementFile::open()
{
    // A pipe, a socket or a device is never replaced by a file: a link to
    // a system device would have the device itself replaced. Nor is a file
    // made where a link to nothing points.
    if (!m_where.reason.isEmpty()) {
        m_refusal = RegularFile::writeRefusal(m_path, m_where);
        return fail(m_where.kind == RegularFile::Kind::Folder ? EISDIR : EINVAL);
    }
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(EINVAL); // made since the name was looked at
    // A file the user may not write stays as it is, though its folder
    // would let a copy take its place.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(errno);
    const QFileInfo info(m_target);
    m_folder = QFile::encodeName(info.absolutePath());
    const QByteArray hidden = QFile::encodeName(QStringLiteral(".") + info.fileName()) + '.';
    removeLeftovers(m_folder, hidden);
    m_stem = m_folder + (m_folder.endsWith('/') ? "" : "/") + hidden;
    // Owner-only until it has the old file's permissions.
    const mode_t mode = exists ? 0600 : 0666;
    if (!openUnnamed(mode) && !openNamed(mode))
        return false;
    return !exists || ::fchmod(m_fd, old.st_mode & 07777) == 0 || modeAsGiven(m_fd, old.st_mode) || fail(errno);
}

QByteArray ReplacementFile::newTempName() const
{
    return m_stem + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Linking it in later needs the process's own view of its open files.
bool ReplacementFile::openUnnamed(mode_t mode)
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    m_fd = ::open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_fd < 0)
        return false;
    m_unnamed = true;
    ::flock(m_fd, LOCK_EX | LOCK_NB); // held from before it has a name
    return true;
}

bool ReplacementFile::openNamed(mode_t mode)
{
    int code = EEXIST;
    for (int tries = 0; m_fd < 0 && code == EEXIST && tries < kNameTries; ++tries) {
        m_temp = newTempName();
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        code = errno;
        if (m_fd >= 0 && !leftovers::holdUnderName(m_fd, AT_FDCWD, m_temp.constData())) {
            ::close(std::exchange(m_fd, -1));
            code = EEXIST;
        }
    }
    if (m_fd < 0) {
        m_temp.clear();
        return fail(code);
    }
    return true;
}

bool ReplacementFile::linkIn()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    int code = EEXIST;
    for (int tries = 0; code == EEXIST && tries < kNameTries; ++tries) {
        m_temp = newTempName();
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_temp.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        code = errno;
    }
    m_temp.clear();
    return fail(code);
}

qint64 ReplacementFile::allowance(qint64 size) const
{
    return m_room < 0 ? size : std::min(size, m_room);
}

// n bytes the last call put down; false when it failed. An interrupted
// call put down none and goes again.
bool ReplacementFile::took(ssize_t n)
{
    if (n < 0 && errno == EINTR)
        return true;
    if (n <= 0)
        return fail(n < 0 ? errno : EIO); // 0: the old file ended early
    if (m_room >= 0)
        m_room -= n;
    return true;
}

bool ReplacementFile::write(const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 allowed = allowance(bytes.size() - done);
        if (allowed == 0)
            return fail(ENOSPC);
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(allowed));
        if (!took(n))
            return false;
        done += std::max<ssize_t>(n, 0);
    }
    return true;
}

bool ReplacementFile::copyFrom(int fd, qint64 offset, qint64 size)
{
    while (size > 0) {
        const qint64 allowed = allowance(size);
        if (allowed == 0)
            return fail(ENOSPC);
        loff_t at = offset;
        const ssize_t n = ::copy_file_range(fd, &at, m_fd, nullptr, size_t(allowed), 0);
        // Where the kernel cannot copy between these two files, the bytes pass through here.
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            return copyByReading(fd, offset, size);
        if (!took(n))
            return false;
        offset += std::max<ssize_t>(n, 0);
        size -= std::max<ssize_t>(n, 0);
    }
    return true;
}

bool ReplacementFile::copyByReading(int fd, qint64 offset, qint64 size)
{
    QByteArray block;
    while (size > 0) {
        block.resize(std::min<qint64>(size, 1 << 20));
        const ssize_t n = ::pread(fd, block.data(), size_t(block.size()), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        block.resize(n);
        if (!write(block))
            return false;
        offset += n;
        size -= n;
    }
    return true;
}

bool ReplacementFile::commit()
{
    // The one sync, before the rename: a disk that fails only here still
    // leaves the old file in place.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    if (m_unnamed && !linkIn())
        return false;
    if (::rename(m_temp.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    m_temp.clear();
    // Its data is on the disk already; closing it ends the lock.
    ::close(std::exchange(m_fd, -1));
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

} // namespace savefile
