#pragma once

#include <QByteArray>
#include <QString>

namespace savefile {

// While one lives, no other FileLock of the same file is held, in this
// program or in another one: how two running programs take turns at a
// shared data file, each reading it and putting its new copy in place
// before the other reads. It waits for its turn.
//
// The lock is a hidden ".<name>.lock" beside the file, there only while it
// is held; one a crash left is taken over by the next. Within one program a
// second lock of a file already held is no lock at all, so that a locked
// step may call another (the program writes from one thread). Where no lock
// can be had (a folder that takes no new file, a file system without locks)
// the caller goes on unlocked, and its own write tells what failed.
class FileLock {
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    QString m_key;
    QByteArray m_lockPath;
    int m_fd = -1;

    void take();
};

} // namespace savefile
