#include "platform/files/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace savefile {

namespace {

QString followLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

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

} // namespace

ReplacementFile::ReplacementFile(const QString &path, qint64 room) : m_target(followLinks(path)), m_room(room) {}

ReplacementFile::~ReplacementFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
}

bool ReplacementFile::fail(int code)
{
    m_error = code ? code : EIO;
    return false;
}

bool ReplacementFile::open()
{
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    // A file the user may not write stays as it is, though its folder
    // would let a copy take its place.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(errno);
    const QFileInfo info(m_target);
    const QByteArray stem = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + '.';
    int code = EEXIST;
    for (int tries = 0; m_fd < 0 && code == EEXIST && tries < 64; ++tries) {
        m_temp = stem + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // Owner-only until it has the old file's permissions.
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        code = errno;
    }
    if (m_fd < 0) {
        m_temp.clear();
        return fail(code);
    }
    return !exists || ::fchmod(m_fd, old.st_mode & 07777) == 0 || fail(errno);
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
    if (::close(std::exchange(m_fd, -1)) != 0)
        return fail(errno);
    if (::rename(m_temp.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    m_temp.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

} // namespace savefile
