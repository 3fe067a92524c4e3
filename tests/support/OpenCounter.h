#pragma once

// Counts the times a file is opened, as the kernel reports them for its
// folder: a reader that goes through the whole file again for each part it
// wants opens it each time. No hook in the code under test, and no clock.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

class OpenCounter {
public:
    explicit OpenCounter(const QString &path) : m_name(QFileInfo(path).fileName().toLocal8Bit())
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFileInfo(path).absolutePath().toLocal8Bit().constData(), IN_OPEN);
    }
    ~OpenCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OpenCounter(const OpenCounter &) = delete;
    OpenCounter &operator=(const OpenCounter &) = delete;

    bool isValid() const { return m_fd >= 0; }

    // The opens since the last call (or since the counter was made); a
    // queue that overflowed counts as more opens than any test allows.
    int take()
    {
        alignas(inotify_event) char buffer[16384];
        int count = 0;
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->mask & IN_Q_OVERFLOW)
                    count += 1 << 20;
                else if (e->len > 0 && m_name == e->name)
                    ++count;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return count;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};
