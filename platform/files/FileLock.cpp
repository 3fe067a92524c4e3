#include "platform/files/FileLock.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace savefile {

namespace {

struct Held {
    std::mutex lock;
    QSet<QString> files;
};

Held &held()
{
    static Held h;
    return h;
}

// The file itself, however it was named, so that two names of one file
// share one lock; a file not made yet by its folder's own name.
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

} // namespace

FileLock::FileLock(const QString &path) : m_key(fileKey(path))
{
    {
        Held &h = held();
        const std::lock_guard guard(h.lock);
        if (h.files.contains(m_key)) {
            m_key.clear();
            return;
        }
        h.files.insert(m_key);
    }
    const QFileInfo info(m_key);
    m_lockPath = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                   + QStringLiteral(".lock"));
    take();
}

// A lock file its holder removed while this one waited for it is no longer
// the lock: the wait starts again on the file now under that name.
void FileLock::take()
{
    for (int tries = 0; tries < 1000; ++tries) {
        const int fd = RegularFile::openDescriptor(QFile::decodeName(m_lockPath), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
        if (fd < 0)
            return;
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0 && sameFile(fd, m_lockPath)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
        if (locked != 0)
            return;
    }
}

FileLock::~FileLock()
{
    // Removed before it is let go, so that a waiter never takes a lock
    // file that is no longer there.
    if (m_fd >= 0) {
        ::unlink(m_lockPath.constData());
        ::close(m_fd);
    }
    if (!m_key.isEmpty()) {
        Held &h = held();
        const std::lock_guard guard(h.lock);
        h.files.remove(m_key);
    }
}

} // namespace savefile
