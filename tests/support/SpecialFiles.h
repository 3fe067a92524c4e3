#pragma once

// Files that are not regular files, made where a test needs a user to name
// one: a named pipe, a socket, a folder, and the null device. Opening the
// pipe waits for a writer that never comes, so the step that may open it
// runs under a StepDeadline: on code that opens it the test ends failed
// and says which step hung, instead of hanging.

#include "support/ProcessorTimer.h"
#include "support/Sanitized.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace SpecialFiles {

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// The socket's file stays once the socket is closed.
inline bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

inline QString device() { return QStringLiteral("/dev/null"); }

// A file the kernel makes as it is read: stated as 0 bytes long, it reads
// on for gigabytes, and no account may write it.
inline QString kernelFile() { return QStringLiteral("/proc/self/pagemap"); }

// Makes the kind named ("pipe", "socket", "folder", "link into /proc") at
// path; "device" is the null device wherever path says. The path the user
// then names.
inline QString make(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("device"))
        return device();
    const bool made = kind == QLatin1String("pipe")               ? makeFifo(path)
                      : kind == QLatin1String("link into /proc") ? QFile::link(kernelFile(), path)
                      : kind == QLatin1String("socket")          ? makeSocket(path)
                                                                 : QDir().mkpath(path);
    return made ? path : QString();
}

// As make, and also "link to a pipe" (the pipe beside path), "link to a
// device" and "link to nothing": a link at path itself. False when it
// could not be made.
inline bool makeAt(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("link to a pipe")) {
        const QString pipe = QFileInfo(path).dir().filePath(QStringLiteral("pipe"));
        return makeFifo(pipe) && QFile::link(pipe, path);
    }
    if (kind == QLatin1String("link to a device"))
        return QFile::link(device(), path);
    if (kind == QLatin1String("link to nothing"))
        return QFile::link(QFileInfo(path).dir().filePath(QStringLiteral("gone")), path);
    return make(kind, path) == path;
}

// The things a write may find where its file goes, for makeAt (kind) with
// what a refusal calls them (named).
inline void addWriteTargetRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");
    QTest::newRow("pipe") << "pipe" << "a named pipe";
    QTest::newRow("socket") << "socket" << "a socket";
    QTest::newRow("link to a pipe") << "link to a pipe" << "a named pipe";
    QTest::newRow("link to a device") << "link to a device" << "a device";
}

// What stands at a path, the link itself and not what it points at:
// a write that replaced it changes its type or its inode.
inline std::pair<mode_t, ino_t> node(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? std::pair{st.st_mode, st.st_ino}
                                                                  : std::pair{mode_t(0), ino_t(0)};
}

inline bool isFifo(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace SpecialFiles

// Ends the test program, failed, when the step it guards has worked for
// longer than the time given, in processor time (stretched in a sanitized
// build), or waits on: a step that blocks (a pipe opened for a writer that
// never comes) spends no processor time, so it ends after ten times the
// time given on the wall, and two minutes at least, which no load reaches.
class StepDeadline {
public:
    explicit StepDeadline(const char *step, int milliseconds = 20000)
        : m_step(step), m_limitMs(qint64(sanitizedRoom(milliseconds))), m_watch([this, milliseconds] {
              const qint64 work = m_limitMs * 1'000'000;
              const char *step = m_step;
              const auto wall = std::chrono::milliseconds(std::max(10 * milliseconds, 120'000));
              const auto until = std::chrono::steady_clock::now() + wall;
              const qint64 start = m_start;
              std::unique_lock<std::mutex> lock(m_mutex);
              for (;;) {
                  if (m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_over; }))
                      return;
                  if (processorNs() - start > work) {
                      std::fprintf(stderr, "FAIL!  %s: still working after %d ms of processor time\n", step,
                                   int(work / 1'000'000));
                      break;
                  }
                  if (std::chrono::steady_clock::now() > until) {
                      std::fprintf(stderr, "FAIL!  %s: still waiting after %lld ms\n", step, qint64(wall.count()));
                      break;
                  }
              }
              std::fflush(stderr);
              std::_Exit(1);
          })
    {
    }
    ~StepDeadline()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        m_watch.join();
        // The margin, for whoever looks at a loaded or a sanitized run.
        qInfo("%s: %lld ms of processor time (deadline %lld ms)", m_step, (processorNs() - m_start) / 1'000'000,
              m_limitMs);
    }
    StepDeadline(const StepDeadline &) = delete;
    StepDeadline &operator=(const StepDeadline &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    const char *m_step;
    const qint64 m_limitMs;
    const qint64 m_start = processorNs();
    std::thread m_watch;
};
