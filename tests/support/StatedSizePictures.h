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

// A PNG of any depth stating width x height: `bits` a sample of colour
// type `colourType` (0 grey, 2 RGB, 3 palette, 6 RGBA), the IDAT tiny and
// the file padded (by a private chunk) to `bytes`, so that its size alone
// does not say it is damaged.
inline QByteArray png(quint32 width, quint32 height, int bits, int colourType, qsizetype bytes)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = char(bits);
    ihdr[9] = char(colourType);
    QByteArray out = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
    if (colourType == 3)
        out += pngChunk("PLTE", QByteArray::fromHex("ff0000" "0000ff"));
    const QByteArray tail = pngChunk("IDAT", QByteArray::fromHex("789c6300000001000100")) + pngChunk("IEND", {});
    const qsizetype pad = bytes - out.size() - tail.size() - 12;
    if (pad > 0)
        out += pngChunk("tgWp", QByteArray(pad, '\0'));
    return out + tail;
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
