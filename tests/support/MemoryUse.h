#pragma once

// How much memory this process holds, as the kernel counts it (Linux).

#include <QByteArray>
#include <QFile>

#include <malloc.h>

// A field of /proc/self/status in KiB; 0 where it cannot be read.
inline long statusKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The resident size now, with the peak reset to it where the kernel allows.
inline long startMemoryMeasure()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return statusKiB("VmRSS:");
}

inline long peakMemoryKiB()
{
    return statusKiB("VmHWM:");
}

// The bytes the program holds from the allocator, in every arena: unlike the
// resident size, no page the allocator keeps for later counts.
inline qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks) + qint64(m.hblkhd);
}
