#pragma once

#include "platform/runtime/AppError.h"

#include <QByteArray>
#include <QString>

namespace savefile {

// The user cancelled a wait for a file another program holds: nothing was
// written. A save ends here as on its own Cancel; a failure path that does
// not know it reports it as error 32755, naming the file.
class LockCancelled : public AppError {
public:
    explicit LockCancelled(const QString &path);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// While one lives, no other FileLock of the same file is held, in this
// program or in another one: how two running programs take turns at a
// shared data file, each reading it and putting its new copy in place
// before the other reads.
//
// The lock is a hidden ".<name>.lock" beside the file, there only while it
// is held; one a crash left is taken over by the next at once. Within one
// program a second lock of a file already held is no lock at all, so that a
// locked step may call another (the program writes from one thread). Where
// no lock can be had (a folder that takes no new file, a file system
// without locks) the caller goes on unlocked, and its own write tells what
// failed.
//
// The wait for a turn is bounded (kWaitMs, through Clock::sleep): a holder
// that stopped or hangs keeps it no longer. Then, with Busy::Ask, the user
// is told which file is busy, holding no lock at all while the box waits:
// Retry waits again, Cancel raises LockCancelled. A lock wanted while this
// program holds another file's raises error 75 naming the busy file instead,
// reported once the locks are let go. Busy::GiveUp (a log written from a
// failure path, which must not ask) ends unheld (gaveUp()).
class FileLock {
public:
    enum class Busy { Ask, GiveUp };
    static constexpr int kWaitMs = 5000;
    // Short: a copy that lets go and takes the lock again at once leaves
    // only a moment free, which a long pause would nearly always miss.
    static constexpr int kPollMs = 2;

    explicit FileLock(const QString &path, Busy busy = Busy::Ask);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    bool gaveUp() const { return m_gaveUp; }

    // Whether this program holds the lock of any file now.
    static bool anyHeld();
    // What the user is told of a file another program holds.
    static QString busyText(const QString &path);

private:
    QString m_path;
    QString m_key;
    QByteArray m_lockPath;
    int m_fd = -1;
    bool m_gaveUp = false;

    enum class Turn { Taken, Unlockable, Busy };
    Turn tryFor(int waitMs);
};

} // namespace savefile
