#pragma once

// A real full file system. The test program's main() first calls
// FullDisk::enterOwnMountNamespace: the program runs again under
// `unshare -m` (or `-r -m` without root rights), where FullDisk::Volume
// mounts a small tmpfs that no one else sees and fills it. Where no
// namespace can be made, savefile's seam fails the writes that go through
// it instead, and a check of a writer of its own is skipped.

#include "platform/files/savefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace FullDisk {

inline constexpr char kVariable[] = "TEGWELL_FULL_DISK_NAMESPACE";

// Returns only in the run that does the tests.
inline void enterOwnMountNamespace(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kVariable))
        return;
    for (const char *userNamespace : {"", "-r "}) {
        const QByteArray probe = "unshare " + QByteArray(userNamespace) + "-m true >/dev/null 2>&1";
        if (std::system(probe.constData()) != 0)
            continue;
        qputenv(kVariable, "1");
        std::vector<char *> args{const_cast<char *>("unshare")};
        if (*userNamespace)
            args.push_back(const_cast<char *>("-r"));
        args.push_back(const_cast<char *>("-m"));
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        ::execvp("unshare", args.data());
    }
    qputenv(kVariable, "0");
}

inline bool real() { return qgetenv(kVariable) == "1"; }

// A folder on a file system of its own, filled up to `room` bytes by one
// filler file (room is rounded down to whole pages, the way tmpfs counts).
class Volume {
public:
    explicit Volume(qint64 room, qint64 size = 1 << 20)
    {
        if (!m_mount.isValid())
            return;
        m_path = m_mount.path() + QStringLiteral("/disk");
        QDir().mkpath(m_path);
        if (real()) {
            const QByteArray options = "size=" + QByteArray::number(size);
            m_ok = ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.constData()) == 0;
        } else {
            m_ok = true;
        }
        m_room = room;
    }
    ~Volume()
    {
        m_seam.reset();
        if (real() && m_ok)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    Volume(const Volume &) = delete;
    Volume &operator=(const Volume &) = delete;

    bool isValid() const { return m_ok; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    QString fillerName() const { return QStringLiteral(".filler"); }

    // Call once the old files are in place.
    bool fill()
    {
        if (!real()) {
            m_seam = std::make_unique<savefile::FullDiskSeam>(m_path, m_room);
            return true;
        }
        QFile filler(filePath(fillerName()));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(64 * 1024, 'f');
        while (::write(int(filler.handle()), block.constData(), size_t(block.size())) > 0) {
        }
        for (qint64 chunk = 4096; chunk >= 1; chunk /= 2) // the last part page
            while (::write(int(filler.handle()), block.constData(), size_t(chunk)) > 0) {
            }
        if (errno != ENOSPC)
            return false;
        const qint64 pages = m_room / 4096 * 4096;
        return pages == 0 || filler.resize(filler.size() - pages);
    }

    // The folder's files apart from the filler.
    QStringList files() const
    {
        QStringList names = QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(fillerName());
        return names;
    }

private:
    QTemporaryDir m_mount;
    QString m_path;
    qint64 m_room = 0;
    bool m_ok = false;
    std::unique_ptr<savefile::FullDiskSeam> m_seam;
};

} // namespace FullDisk
