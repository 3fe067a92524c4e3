#pragma once

// A FAT file system mounted through FUSE (fusefat), as a flash drive is on a
// desktop that mounts it so: it keeps no file modes and refuses to change
// them. Made in an image file in a folder of the test's; not valid where the
// machine has no FUSE or no fusefat, and unmounted when it goes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QString>

#include <unistd.h>

class FuseFatDrive {
public:
    explicit FuseFatDrive(const QString &folder) : m_image(folder + "/fat.img"), m_root(folder + "/drive")
    {
        const QString mkfs = tool("mkfs.fat");
        const QString fusefat = tool("fusefat");
        if (mkfs.isEmpty() || fusefat.isEmpty() || ::access("/dev/fuse", R_OK | W_OK) != 0)
            return;
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(16 << 20))
            return;
        image.close();
        QDir().mkpath(m_root);
        if (!run(mkfs, {m_image}) || !run(fusefat, {"-o", "rw+", m_image, m_root}))
            return;
        m_mounted = QStorageInfo(m_root).fileSystemType().startsWith("fuse");
    }
    ~FuseFatDrive()
    {
        if (m_mounted)
            run(tool("fusermount"), {"-u", m_root});
    }
    FuseFatDrive(const FuseFatDrive &) = delete;
    FuseFatDrive &operator=(const FuseFatDrive &) = delete;

    bool isValid() const { return m_mounted; }
    QString root() const { return m_root; }

private:
    QString m_image;
    QString m_root;
    bool m_mounted = false;

    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, arguments);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    static QString tool(const QString &name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
    }
};
