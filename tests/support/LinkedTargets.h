#pragma once

// Symbolic links made where a write's file goes, and the tree of a folder
// as the file system holds it (names, types, where links point, bytes), to
// compare before and after a write.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace LinkedTargets {

// What stands at each name below folder, by its path below it: "link to
// <target>", "folder", "pipe", "device", "socket" or "file: <bytes>".
inline QMap<QString, QString> tree(const QString &folder)
{
    QMap<QString, QString> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            continue;
        QString what;
        if (S_ISLNK(st.st_mode)) {
            what = QStringLiteral("link to ") + QFile::symLinkTarget(path);
        } else if (S_ISDIR(st.st_mode)) {
            what = QStringLiteral("folder");
        } else if (S_ISFIFO(st.st_mode)) {
            what = QStringLiteral("pipe");
        } else if (S_ISSOCK(st.st_mode)) {
            what = QStringLiteral("socket");
        } else if (S_ISREG(st.st_mode)) {
            QFile f(path);
            what = QStringLiteral("file: ")
                   + QString::fromLatin1(f.open(QIODevice::ReadOnly) ? f.readAll().toHex() : QByteArray("?"));
        } else {
            what = QStringLiteral("device");
        }
        found.insert(QDir(folder).relativeFilePath(path), what);
    }
    return found;
}

// The kinds of link a test makes: to nothing, to a file another account
// made in a shared folder, to a file.
inline QStringList kinds()
{
    return {QStringLiteral("link to nothing"), QStringLiteral("shared folder link"), QStringLiteral("link to a file")};
}

// What a refusal says of the kind; empty for a link that is followed.
inline QString reason(const QString &kind)
{
    if (kind == QLatin1String("link to nothing"))
        return QStringLiteral("a link to nothing");
    if (kind == QLatin1String("shared folder link"))
        return QStringLiteral("a link another user made in a shared folder, which is not followed");
    return QString();
}

// Why a kind cannot be made here; empty when it can. Only root gives a
// link to another account.
inline QString cannotMake(const QString &kind)
{
    return kind == QLatin1String("shared folder link") && ::geteuid() != 0
               ? QStringLiteral("a link owned by another account needs root")
               : QString();
}

// Makes the kind at link, pointing at end (made with bytes unless the link
// leads to nothing). A shared folder link stands in link's folder, made
// sticky and writable by all, and belongs to the account "nobody".
inline bool make(const QString &kind, const QString &link, const QString &end, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(link).absolutePath()) || !QDir().mkpath(QFileInfo(end).absolutePath()))
        return false;
    if (kind != QLatin1String("link to nothing")) {
        QFile f(end);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    if (!QFile::link(end, link))
        return false;
    if (kind != QLatin1String("shared folder link"))
        return true;
    const QByteArray folder = QFile::encodeName(QFileInfo(link).absolutePath());
    return ::chmod(folder.constData(), 01777) == 0 && ::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0;
}

} // namespace LinkedTargets
