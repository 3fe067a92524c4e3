#pragma once

// Photos as a phone stores them: the pixels turned as the phone was held,
// and an EXIF orientation saying how to turn them back. Upright, each is
// 64 x 128 pixels (portrait), blue with a red square in its top-left corner.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QtEndian>

namespace OrientedPhotos {

inline constexpr int kWidth = 64, kHeight = 128, kMark = 32;

inline QImage upright()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter(&image).fillRect(0, 0, kMark, kMark, QColor(255, 0, 0));
    return image;
}

// EXIF orientation 1, 3, 6 or 8: how the stored pixels are turned to be shown.
inline int turnedDegrees(int orientation)
{
    switch (orientation) {
    case 3: return 180;
    case 6: return 90;   // clockwise
    case 8: return 270;
    default: return 0;
    }
}

// The APP1 segment of an EXIF block holding only the orientation.
inline QByteArray exifSegment(int orientation, bool bigEndian)
{
    QByteArray tiff = bigEndian ? QByteArray("MM\0*\0\0\0\x08", 8) : QByteArray("II*\0\x08\0\0\0", 8);
    QByteArray ifd(2 + 12 + 4, '\0');
    auto put16 = [&](int at, quint16 v) {
        bigEndian ? qToBigEndian(v, ifd.data() + at) : qToLittleEndian(v, ifd.data() + at);
    };
    auto put32 = [&](int at, quint32 v) {
        bigEndian ? qToBigEndian(v, ifd.data() + at) : qToLittleEndian(v, ifd.data() + at);
    };
    put16(0, 1);                       // one entry
    put16(2, 0x0112);                  // Orientation
    put16(4, 3);                       // SHORT
    put32(6, 1);                       // one value
    put16(10, quint16(orientation));   // the value, in the entry itself
    put32(14, 0);                      // no next IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff + ifd;
    QByteArray segment("\xFF\xE1", 2);
    QByteArray length(2, '\0');
    qToBigEndian<quint16>(quint16(body.size() + 2), length.data());
    return segment + length + body;
}

// The JPEG file: its pixels stored turned back from upright, the EXIF
// segment right after the start (before JFIF's APP0) or after APP0.
inline QByteArray jpeg(int orientation, bool exifFirst, bool bigEndian)
{
    const QImage stored = upright().transformed(QTransform().rotate(-turnedDegrees(orientation)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 95);
    // Qt's writer starts with SOI and JFIF's APP0
    if (!bytes.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4)))
        return {};
    const int app0End = 4 + qFromBigEndian<quint16>(bytes.constData() + 4);
    bytes.insert(exifFirst ? 2 : app0End, exifSegment(orientation, bigEndian));
    return bytes;
}

// Which of the picture's corners (0 top left, 1 top right, 2 bottom right,
// 3 bottom left) is red, the others blue, looking a quarter of the red
// square in from each corner of `area`; -1 when it is not so.
inline int redCorner(const QImage &image, const QRectF &area)
{
    const double inX = area.width() * kMark / kWidth / 4, inY = area.height() * kMark / kHeight / 4;
    const QPointF points[] = {area.topLeft() + QPointF(inX, inY), area.topRight() + QPointF(-inX, inY),
                              area.bottomRight() + QPointF(-inX, -inY), area.bottomLeft() + QPointF(inX, -inY)};
    int red = -1;
    for (int i = 0; i < 4; ++i) {
        const QColor c = image.pixelColor(points[i].toPoint());
        const bool isRed = c.red() > 180 && c.blue() < 90, isBlue = c.blue() > 180 && c.red() < 90;
        if (isRed == isBlue || (isRed && red >= 0))
            return -1;
        if (isRed)
            red = i;
    }
    return red;
}

// The bounds of what is drawn on white.
inline QRect inked(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < 600)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

} // namespace OrientedPhotos
