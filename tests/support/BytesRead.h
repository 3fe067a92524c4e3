#pragma once

// The bytes this process has read through read() and its kin, as the kernel
// counts them (/proc/self/io): what a reader took from a file, with no clock.

#include <QByteArray>
#include <QFile>

inline qint64 bytesReadByProcess()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
