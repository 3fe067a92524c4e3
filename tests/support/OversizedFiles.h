#pragma once

// Files larger than their reader takes, in the three ways a reader meets
// them: a 4 GB file that is all hole past its first bytes (truncate -s 4G),
// one a byte past the limit, and one that reads on past its stated size of
// 0 (a link to a file of the kernel's /proc, which yields data without end
// for the process that reads it). A reader that trusts the stated size, or
// reads to the end, takes seconds and gigabytes on the first, and never
// stops on the last.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace OversizedFiles {

inline constexpr qint64 kFourGB = qint64(4) << 30;

inline QStringList kinds()
{
    return {QStringLiteral("4 GB sparse"), QStringLiteral("limit + 1"),
            QStringLiteral("reads on past its stated size")};
}

// Makes the kind at path: head first, then a hole to 4 GB or to limit + 1
// bytes. False when it could not be made.
inline bool make(const QString &kind, const QString &path, qint64 limit, const QByteArray &head = {})
{
    QFile::remove(path);
    if (kind == QLatin1String("reads on past its stated size"))
        return QFile::link(QStringLiteral("/proc/self/pagemap"), path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size())
        return false;
    return f.resize(kind == QLatin1String("4 GB sparse") ? kFourGB : limit + 1);
}

// What a check that nothing changed on disk compares: the link's target or
// the file's size, time and first bytes.
inline QByteArray state(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.symLinkTarget().toUtf8();
    QFile f(path);
    QByteArray first;
    if (f.open(QIODevice::ReadOnly))
        first = f.read(4096);
    return QByteArray::number(info.size()) + '/' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '/'
           + first;
}

} // namespace OversizedFiles
