#pragma once

// Pictures of a few bytes whose headers state a size no decoder takes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace StatedSizePictures {

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray len(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), len.data());
    const QByteArray body = QByteArray(type) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : body) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    QByteArray sum(4, '\0');
    qToBigEndian<quint32>(~crc, sum.data());
    return len + body + sum;
}

// A colour PNG of 67 bytes stating width x height.
inline QByteArray png(quint32 width, quint32 height)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // bits
    ihdr[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr)
           + pngChunk("IDAT", QByteArray::fromHex("789c6300000001000100")) + pngChunk("IEND", {});
}

// A real 8 x 8 JPEG (some hundred bytes) whose frame header states width x height.
inline QByteArray jpeg(quint16 width, quint16 height)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    const qsizetype sof = bytes.indexOf(QByteArray::fromHex("ffc0"));
    qToBigEndian<quint16>(height, bytes.data() + sof + 5);
    qToBigEndian<quint16>(width, bytes.data() + sof + 7);
    return bytes;
}

// The picture as it sits in a saved document's rich text.
inline QByteArray pict(const QByteArray &bytes, const QByteArray &kind)
{
    return "{\\pict\\" + kind + "\\picw60000\\pich60000\\picwgoal900000\\pichgoal900000 " + bytes.toHex() + "}";
}

} // namespace StatedSizePictures
