#include "platform/files/FileLock.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"

#include <QDir>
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

bool isHeldHere(const QString &key)
{
    Held &h = held();
    const std::lock_guard guard(h.lock);
    return h.files.contains(key);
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

LockCancelled::LockCancelled(const QString &path)
    : AppError(ErrNo::CancelSelected, FileLock::busyText(path) + QStringLiteral(" Nothing was written to it.")),
      m_path(path)
{
}

QString FileLock::busyText(const QString &path)
{
    return QStringLiteral("The file \"%1\" is in use by another program: another copy of the program may be saving "
                          "it, or may have stopped answering.")
        .arg(QDir::toNativeSeparators(path));
}

bool FileLock::anyHeld()
{
    Held &h = held();
    const std::lock_guard guard(h.lock);
    return !h.files.isEmpty();
}

FileLock::FileLock(const QString &path, Busy busy) : m_path(path), m_key(fileKey(path))
{
    if (isHeldHere(m_key)) {
        m_key.clear();
        return;
    }
    const QFileInfo info(m_key);
    m_lockPath = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                   + QStringLiteral(".lock"));
    for (;;) {
        const Turn turn = tryFor(kWaitMs);
        if (turn == Turn::Taken) {
            Held &h = held();
            const std::lock_guard guard(h.lock);
            h.files.insert(m_key);
            return;
        }
        m_key.clear();
        if (turn == Turn::Unlockable)
            return;
        if (busy == Busy::GiveUp) {
            m_gaveUp = true;
            return;
        }
        // A box now would wait while this program keeps another file from
        // the other copies: the failure is told once those locks are let go.
        if (anyHeld())
            Raise(ErrNo::PathFileAccess, busyText(path) + QStringLiteral(" Nothing was written to it."));
        const MsgBoxResult answer =
            MsgBox(busyText(path)
                       + QStringLiteral("\r\n\r\nRetry tries again. Cancel leaves the file as it is and saves nothing "
                                        "into it."),
                   MsgBoxStyle::vbRetryCancel | MsgBoxStyle::vbExclamation);
        if (answer != MsgBoxResult::Retry)
            throw LockCancelled(path);
        m_key = fileKey(path);
        // Taken meanwhile by this program (the box let other steps run).
        if (isHeldHere(m_key)) {
            m_key.clear();
            return;
        }
    }
}

// A lock file its holder removed while this one waited for it is no longer
// the lock: the wait starts again on the file now under that name. A lock
// left by a program that ended went with it: flock dies with its holder.
FileLock::Turn FileLock::tryFor(int waitMs)
{
    int fd = -1;
    for (int waited = 0, tries = 0;; ++tries) {
        if (tries > 100000)
            return Turn::Unlockable;
        if (fd < 0) {
            fd = RegularFile::openDescriptor(QFile::decodeName(m_lockPath), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
            if (fd < 0)
                return Turn::Unlockable;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked == 0) {
            if (sameFile(fd, m_lockPath)) {
                m_fd = fd;
                return Turn::Taken;
            }
            ::close(fd);
            fd = -1;
            continue;
        }
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return Turn::Unlockable;
        }
        if (waited >= waitMs) {
            // Nothing of the lock is kept while the user is asked.
            ::close(fd);
            return Turn::Busy;
        }
        Clock::sleep(kPollMs);
        waited += kPollMs;
        // The holder let go and removed it: the next look is at the new one.
        if (!sameFile(fd, m_lockPath)) {
            ::close(fd);
            fd = -1;
        }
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
