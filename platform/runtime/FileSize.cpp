#include "platform/runtime/FileSize.h"

#include <QLocale>

#include <cmath>

namespace FileSize {

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

QString inMegabytes(qint64 bytes, int decimals)
{
    return QString::number(double(bytes) / kMegabyte, 'f', bytes % kMegabyte ? decimals : 0)
           + QStringLiteral(" MB");
}

// The figure a reader sees, as a number: "8.0 MB" and "8 MB" read alike.
double shown(qint64 bytes, int decimals)
{
    return QString::number(double(bytes) / kMegabyte, 'f', decimals).toDouble();
}

QString inBytes(qint64 bytes)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(bytes) + QStringLiteral(" bytes");
}

} // namespace

QString megabytes(qint64 bytes)
{
    // A size that is no whole number of megabytes never reads as one: 8 MiB
    // and a byte is not "8.0 MB".
    for (int decimals = 1; decimals <= 3; ++decimals)
        if (bytes % kMegabyte == 0 || shown(bytes, decimals) != std::trunc(shown(bytes, decimals)))
            return inMegabytes(bytes, decimals);
    return inBytes(bytes);
}

QString againstLimit(qint64 size, qint64 limit)
{
    for (int decimals = 1; decimals <= 3; ++decimals)
        if (shown(size, decimals) != shown(limit, decimals))
            return inMegabytes(size, decimals) + QStringLiteral("; at most ") + inMegabytes(limit, decimals);
    return inBytes(size) + QStringLiteral("; at most ") + inBytes(limit);
}

QString pastLimit(qint64 limit)
{
    return QStringLiteral("more than ") + megabytes(limit);
}

QString overLimit(qint64 statedSize, qint64 limit)
{
    return statedSize > limit ? againstLimit(statedSize, limit) : pastLimit(limit);
}

} // namespace FileSize
