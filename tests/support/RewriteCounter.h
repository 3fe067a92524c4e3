#pragma once

// Counts the times a file is put in place: renamed over (an atomic save),
// linked in (a new file's save), or written and closed, as the kernel
// reports them for its folder. No hook in the code under test: what it
// counts is what reached the disk. A file made and then written counts once.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

class RewriteCounter {
public:
    explicit RewriteCounter(const QString &path) : m_name(QFileInfo(path).fileName().toLocal8Bit())
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFileInfo(path).absolutePath().toLocal8Bit().constData(),
                              IN_MOVED_TO | IN_CREATE | IN_CLOSE_WRITE);
    }
    ~RewriteCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    RewriteCounter(const RewriteCounter &) = delete;
    RewriteCounter &operator=(const RewriteCounter &) = delete;

    bool isValid() const { return m_fd >= 0; }

    // The rewrites since the counter was made.
    int count()
    {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->len > 0 && m_name == e->name) {
                    if (!(e->mask & IN_CLOSE_WRITE) || !m_made)
                        ++m_count;
                    m_made = (e->mask & IN_CREATE) != 0;
                }
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_count = 0;
    bool m_made = false; // made and not yet closed: its writing is the same rewrite
};
