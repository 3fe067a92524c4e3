/*
 * Writes and reads one binary layout for pictures. encode fixes the place of each header field by
 * the order of its put calls, and decode reads them back at fixed offsets, so a change to one
 * needs the same change in the other. decode checks the header and the sizes before it points an
 * image at the bytes.
 */
#include "app/ProgramPictureFormat.h"

#include <QtEndian>

#include <cstring>

namespace ProgramPictureFormat {

namespace {

constexpr char kMagic[4] = {'T', 'G', 'P', 'X'};

void put(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

quint32 get(const uchar *data, int at)
{
    return qFromLittleEndian<quint32>(data + at);
}

} // namespace

QImage::Format storedFormat(const QImage &picture)
{
    return picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QByteArray encode(const QImage &picture)
{
    // Both stored formats take 4 bytes a pixel, which the QRgb cast and rowBytes below rely on.
    const QImage image = picture.convertToFormat(storedFormat(picture));
    QByteArray texts;
    for (const QString &key : image.textKeys()) {   // textKeys() come sorted
        texts += key.toUtf8() + '\0';
        texts += image.text(key).toUtf8() + '\0';
    }
    const int rowBytes = image.width() * 4;
    QByteArray out(kMagic, 4);
    for (quint32 value : {quint32(image.width()), quint32(image.height()), quint32(image.format()),
                          quint32(rowBytes), quint32(texts.size()), quint32(image.dotsPerMeterX()),
                          quint32(image.dotsPerMeterY())})
        put(out, value);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            put(out, row[x]);
    }
    out += texts;
    // The outer % 4 adds nothing to a size already even: 5 bytes of texts leave a remainder of 1
    // and get 3 NULs, 8 bytes get none.
    out.append((4 - out.size() % 4) % 4, '\0');
    return out;
}

QImage decode(const uchar *data, qsizetype size)
{
    if (!data || size < kHeaderSize || std::memcmp(data, kMagic, 4) != 0
        || reinterpret_cast<quintptr>(data) % 4 != 0)
        return QImage();
    const quint32 width = get(data, 4), height = get(data, 8), format = get(data, 12);
    const quint32 rowBytes = get(data, 16), textBytes = get(data, 20);
    // The bound on width is tested before width * 4, so that product cannot wrap.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || width == 0
        || height == 0 || width > 0x7FFF || height > 0x7FFF || rowBytes != width * 4)
        return QImage();
    const qsizetype pixelBytes = qsizetype(rowBytes) * height;
    // textBytes is held against size first, so the subtraction cannot go below zero. Padding may
    // follow the texts, hence no test for equality: 2 by 1 pixels with 5 text bytes fill 48 bytes,
    // and 32 + 8 is within 48 - 5.
    if (textBytes > size || kHeaderSize + pixelBytes > size - qsizetype(textBytes))
        return QImage();
    const uchar *pixels = data + kHeaderSize;
    QImage image(pixels, int(width), int(height), int(rowBytes), QImage::Format(format));
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    image = image.copy();   // the words are stored little-endian
    for (int y = 0; y < image.height(); ++y)
        qFromLittleEndian<quint32>(image.constScanLine(y), image.width(), image.scanLine(y));
#endif
    // Set only when they differ: a read-only picture's pixels are copied
    // whenever anything of it is set.
    if (image.dotsPerMeterX() != int(get(data, 24)))
        image.setDotsPerMeterX(int(get(data, 24)));
    if (image.dotsPerMeterY() != int(get(data, 28)))
        image.setDotsPerMeterY(int(get(data, 28)));
    const char *text = reinterpret_cast<const char *>(pixels + pixelBytes);
    const char *end = text + textBytes;
    while (text < end) {
        const char *keyEnd = static_cast<const char *>(std::memchr(text, '\0', end - text));
        const char *valueEnd = keyEnd ? static_cast<const char *>(std::memchr(keyEnd + 1, '\0', end - keyEnd - 1)) : nullptr;
        // A key or value without its NUL inside textBytes rejects the whole picture; the searches
        // stop at end.
        if (!valueEnd)
            return QImage();
        image.setText(QString::fromUtf8(text, keyEnd - text), QString::fromUtf8(keyEnd + 1, valueEnd - keyEnd - 1));
        text = valueEnd + 1;
    }
    return image;
}

} // namespace ProgramPictureFormat
