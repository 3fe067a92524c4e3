#pragma once

// A file that nobody may write, root included, for as long as this lives.
// Permissions do not stop root, so in the test's own mount namespace (the
// test program's main() calls FullDisk::enterOwnMountNamespace) the file is
// bind-mounted on itself read-only; elsewhere its write permissions go.

#include "support/FullDisk.h"

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <unistd.h>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &path) : m_path(QFile::encodeName(path))
    {
        if (FullDisk::real() && ::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        } else {
            m_permissions = QFile::permissions(path);
            QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                          | QFile::WriteOther));
        }
    }
    ~ReadOnlyFile()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        else
            QFile::setPermissions(QFile::decodeName(m_path), m_permissions);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // False where neither way stops this user's writes.
    bool holds() const { return ::access(m_path.constData(), W_OK) != 0; }

private:
    QByteArray m_path;
    bool m_mounted = false;
    QFile::Permissions m_permissions;
};
