#pragma once

// Photos of a phone's sizes made in a second even at 50 megapixels: a plain
// gradient as a JPEG of low quality (some 0.8 MB for 50 megapixels). The
// bytes of a size are made once a run.
#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>

namespace GradientPhotos {

inline QByteArray jpeg(const QSize &pixels)
{
    static QHash<qint64, QByteArray> made;
    const qint64 key = qint64(pixels.width()) << 32 | pixels.height();
    if (made.contains(key))
        return made.value(key);
    QImage image(pixels, QImage::Format_RGB888);
    for (int y = 0; y < pixels.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            line[3 * x] = uchar(255 * qint64(x) / pixels.width());
            line[3 * x + 1] = uchar(255 * qint64(y) / pixels.height());
            line[3 * x + 2] = 140;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 10);
    made.insert(key, bytes);
    return bytes;
}

} // namespace GradientPhotos
