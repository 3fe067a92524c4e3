#include "platform/richtext/RtfPicture.h"

#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstring>
#include <sys/resource.h>
#include <zlib.h>

namespace rtf {

namespace {

quint32 u32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Size of the header and colour table at the start of a packed DIB.
qsizetype dibHeaderBytes(const QByteArray &dib)
{
    const quint32 hs = u32(dib, 0);
    if (hs == 12) { // BITMAPCOREHEADER
        const int bits = u16(dib, 10);
        return 12 + (bits <= 8 ? (qsizetype(1) << bits) * 3 : 0);
    }
    if (hs < 40 || hs > 124)
        return -1;
    const int bits = u16(dib, 14);
    const quint32 compression = u32(dib, 16);
    quint32 used = u32(dib, 32);
    if (used == 0 && bits <= 8)
        used = 1u << bits;
    if (used > 256)
        return -1;
    qsizetype masks = (hs == 40 && (compression == 3 || compression == 6)) ? (compression == 3 ? 12 : 16) : 0;
    return hs + masks + qsizetype(used) * 4;
}

std::atomic<qint64> gDecodes{0};

bool isBlip(const Picture &p)
{
    return p.kind == u"pngblip" || p.kind == u"jpegblip";
}

// A field of a /proc file that counts in kB, in bytes; -1 where it is not there.
qint64 procBytes(const char *file, const QByteArray &field)
{
    QFile f(QString::fromLatin1(file));
    if (!RegularFile::openSystemFile(f))
        return -1;
    for (const QByteArray &line : f.read(64 * 1024).split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Deflate packs at most 1032 bytes into one and a byte holds at most eight
// pixels; a BMP's run skips and GIF's codes pack less. A file claiming more
// pixels than this per byte is no picture but a header.
constexpr qint64 kMostPixelsPerByte = 32768;

// A phone held upright stores its photo sideways and says so in the EXIF
// orientation; the reader turns it back where it decodes.
bool turnedSideways(QImageReader &reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

// The picture's pixels as it is shown, read without decoding.
QSize shownSize(QImageReader &reader)
{
    const QSize stored = reader.size();
    return turnedSideways(reader) ? stored.transposed() : stored;
}

void pngChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    char word[4];
    qToBigEndian<quint32>(quint32(data.size()), word);
    out.append(word, 4);
    const qsizetype at = out.size();
    out.append(type, 4);
    out.append(data);
    const auto *typed = reinterpret_cast<const Bytef *>(out.constData() + at);
    qToBigEndian<quint32>(quint32(crc32(0, typed, uInt(4 + data.size()))), word);
    out.append(word, 4);
}

// A PNG written the quick way: each row against the one above, deflated at
// the fastest level. Qt's writer tries every filter on every row at its
// default level, seconds for a screenshot of 12 megapixels.
QByteArray quickPng(const QImage &source)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage img = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int w = img.width(), h = img.height();
    const qsizetype row = qsizetype(w) * (alpha ? 4 : 3);
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray head(13, '\0');
    qToBigEndian<quint32>(quint32(w), head.data());
    qToBigEndian<quint32>(quint32(h), head.data() + 4);
    head[8] = 8;                // bits a sample
    head[9] = alpha ? 6 : 2;    // RGBA, RGB
    pngChunk(out, "IHDR", head);

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return {};
    QByteArray line(row + 1, '\0');
    QByteArray data;
    data.reserve(row * h / 2);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (int y = 0; y < h; ++y) {
        const uchar *s = img.constScanLine(y);
        auto *d = reinterpret_cast<uchar *>(line.data());
        if (y == 0) {
            d[0] = 0; // None
            memcpy(d + 1, s, size_t(row));
        } else {
            d[0] = 2; // Up
            const uchar *above = img.constScanLine(y - 1);
            for (qsizetype i = 0; i < row; ++i)
                d[1 + i] = uchar(s[i] - above[i]);
        }
        z.next_in = reinterpret_cast<Bytef *>(line.data());
        z.avail_in = uInt(line.size());
        const int flush = y == h - 1 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer.data());
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            data.append(buffer.constData(), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    pngChunk(out, "IDAT", data);
    pngChunk(out, "IEND", {});
    return out;
}

// Where a JPEG's segments and scans say its bytes end (its EOI marker), or
// -1 when the bytes stop first. Markers are found by their 0xFF: in scan
// data a 0xFF is followed by a 0 (a stuffed byte) or a restart marker.
qsizetype jpegEnd(const QByteArray &b)
{
    const auto *d = reinterpret_cast<const uchar *>(b.constData());
    const qsizetype n = b.size();
    qsizetype pos = 2;
    bool scan = false;
    while (pos < n) {
        if (scan) {
            const void *ff = std::memchr(d + pos, 0xFF, size_t(n - pos));
            if (!ff)
                return -1;
            pos = static_cast<const uchar *>(ff) - d;
            if (pos + 1 >= n)
                return -1;
            const uchar next = d[pos + 1];
            if (next == 0 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                pos += next == 0xFF ? 1 : 2;
                continue;
            }
            scan = false;
        }
        if (d[pos] != 0xFF)
            return n; // not a marker: damage of another kind, the decoder's to judge
        while (pos < n && d[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return -1;
        const uchar marker = d[pos++];
        if (marker == 0xD9)
            return pos;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (pos + 2 > n)
            return -1;
        const int length = d[pos] << 8 | d[pos + 1];
        if (length < 2)
            return n;
        pos += length;
        scan = marker == 0xDA;
    }
    return -1;
}

// Where a PNG's chunks say its bytes end (after IEND), or -1.
qsizetype pngEnd(const QByteArray &b)
{
    qsizetype pos = 8;
    while (pos + 12 <= b.size()) {
        const qint64 length = qFromBigEndian<quint32>(b.constData() + pos);
        const bool last = b.mid(pos + 4, 4) == "IEND";
        pos += 12 + length;
        if (last)
            return pos <= b.size() ? pos : -1;
    }
    return -1;
}

} // namespace

QString RtfPicture::cutProblem(const QByteArray &bytes)
{
    const bool jpeg = bytes.startsWith("\xFF\xD8\xFF");
    const bool png = bytes.startsWith("\x89PNG\r\n\x1a\n");
    if ((!jpeg && !png) || (jpeg ? jpegEnd(bytes) : pngEnd(bytes)) >= 0)
        return QString();
    return QStringLiteral("Its %L1 bytes end before the picture does: the file is cut short, and what is missing "
                          "would show grey.")
        .arg(bytes.size());
}

QImage RtfPicture::fromPackedDib(const QByteArray &dib)
{
    const qsizetype head = dibHeaderBytes(dib);
    if (head <= 0 || head > dib.size())
        return {};
    QByteArray file("BM");
    QByteArray num(4, '\0');
    qToLittleEndian<quint32>(quint32(14 + dib.size()), num.data());
    file += num + QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(14 + head), num.data());
    file += num + dib;
    allowLargestPicture();
    QImage img;
    img.loadFromData(file, "BMP");
    return img;
}

QImage RtfPicture::fromWmf(const QByteArray &wmf)
{
    qsizetype pos = 0;
    if (u32(wmf, 0) == 0x9AC6CDD7)
        pos = 22; // placeable header
    pos += qsizetype(u16(wmf, pos + 2)) * 2;
    while (pos + 6 <= wmf.size()) {
        const qsizetype size = qsizetype(u32(wmf, pos)) * 2;
        const quint16 fn = u16(wmf, pos + 4);
        if (size < 6 || pos + size > wmf.size())
            break;
        qsizetype dibAt = -1;
        if (fn == 0x0F43) dibAt = 22;      // META_STRETCHDIB
        else if (fn == 0x0B41) dibAt = 20; // META_DIBSTRETCHBLT
        else if (fn == 0x0940) dibAt = 16; // META_DIBBITBLT
        else if (fn == 0x0D33) dibAt = 18; // META_SETDIBTODEV
        if (dibAt > 0 && 6 + dibAt < size) {
            const QImage img = fromPackedDib(wmf.mid(pos + 6 + dibAt, size - 6 - dibAt));
            if (!img.isNull())
                return img;
        }
        if (fn == 0)
            break; // META_EOF
        pos += size;
    }
    return {};
}

QImage RtfPicture::fromEmf(const QByteArray &emf)
{
    qsizetype pos = 0;
    while (pos + 8 <= emf.size()) {
        const quint32 type = u32(emf, pos);
        const qsizetype size = u32(emf, pos + 4);
        if (size < 8 || size > emf.size() - pos || (size & 3))
            break;
        qsizetype at = -1;
        if (type == 81) at = 48;                   // EMR_STRETCHDIBITS
        else if (type == 76 || type == 77) at = 84; // EMR_BITBLT, EMR_STRETCHBLT
        if (at > 0 && at + 16 <= size) {
            const quint32 offBmi = u32(emf, pos + at), cbBmi = u32(emf, pos + at + 4);
            const quint32 offBits = u32(emf, pos + at + 8), cbBits = u32(emf, pos + at + 12);
            if (cbBmi > 0 && offBmi + qsizetype(cbBmi) <= size && offBits + qsizetype(cbBits) <= size) {
                const QByteArray dib = emf.mid(pos + offBmi, cbBmi) + emf.mid(pos + offBits, cbBits);
                const QImage img = fromPackedDib(dib);
                if (!img.isNull())
                    return img;
            }
        }
        if (type == 14)
            break; // EMR_EOF
        pos += size;
    }
    return {};
}

QImage RtfPicture::placeholder(int widthPx, int heightPx)
{
    QImage img(std::clamp(widthPx, 1, 4000), std::clamp(heightPx, 1, 4000), QImage::Format_RGB32);
    img.fill(QColor(230, 230, 230));
    QPainter p(&img);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
    return img;
}

qint64 RtfPicture::decodeCount()
{
    return gDecodes.load();
}

QString RtfPicture::statedSizeProblem(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isEmpty())
        return QString();
    const qint64 pixels = qint64(size.width()) * size.height();
    const QString stated = QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height());
    // One count of pixels whatever their depth: the decoders may take the
    // deepest picture of that many (see RichTextLimits).
    if (pixels > RichTextLimits::kMaxPicturePixels)
        return QStringLiteral("It states %1, more than a picture can have to be shown (%2 megapixels at most).")
            .arg(stated)
            .arg(RichTextLimits::kMaxPicturePixels / 1000000);
    if (pixels > qint64(bytes.size()) * kMostPixelsPerByte)
        return QStringLiteral("It states %1, more than its %2 bytes can hold: the picture is damaged.")
            .arg(stated)
            .arg(bytes.size());
    return QString();
}

QImage RtfPicture::decode(const Picture &p)
{
    const QImage img = image(p);
    if (!img.isNull())
        return img;
    // as small as it is laid out, not the size its header claims
    if (isBlip(p) && !statedSizeProblem(p.data).isEmpty())
        return placeholder(kProblemSide, kProblemSide);
    const QSize shown = shownTwips(p);
    return placeholder(shown.width() / 15, shown.height() / 15);
}

QImage RtfPicture::image(const Picture &p)
{
    return imageAt(p, QSize());
}

QImage RtfPicture::imageAt(const Picture &p, const QSize &size)
{
    ++gDecodes;
    allowLargestPicture();
    QImage img;
    if (isBlip(p)) {
        if (statedSizeProblem(p.data).isEmpty()) {
            QBuffer buffer;
            buffer.setData(p.data);
            QImageReader reader(&buffer);
            reader.setAutoTransform(true);
            // the decoder scales the pixels as stored, before turning them
            if (!size.isEmpty())
                reader.setScaledSize(turnedSideways(reader) ? size.transposed() : size);
            img = reader.read();
        }
        return img;
    }
    if (p.kind.startsWith(u"dibitmap")) {
        img = fromPackedDib(p.data);
    } else if (p.kind.startsWith(u"wmetafile")) {
        img = fromWmf(p.data);
    } else if (p.kind == u"emfblip") {
        img = fromEmf(p.data);
    }
    if (!img.isNull() && !size.isEmpty() && img.size() != size)
        img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

QSize RtfPicture::statedSize(const Picture &p)
{
    if (!isBlip(p))
        return QSize();
    QBuffer buffer;
    buffer.setData(p.data);
    QImageReader reader(&buffer);
    return shownSize(reader);
}

QSize RtfPicture::shownTwips(const Picture &p)
{
    const QSize goal(p.widthTwips(), p.heightTwips());
    if (!isBlip(p) || p.picw == p.pich || goal.isEmpty())
        return goal;
    QBuffer buffer;
    buffer.setData(p.data);
    QImageReader reader(&buffer);
    if (QSize(p.picw, p.pich) != reader.size() || !turnedSideways(reader))
        return goal; // made here (its own pixels as shown), or not turned
    const qint64 across = qint64(goal.width()) * p.pich, down = qint64(goal.height()) * p.picw;
    if (std::abs(across - down) * 50 > std::max(across, down))
        return goal; // a box of its own proportions
    return goal.transposed();
}

void RtfPicture::allowLargestPicture()
{
    QImageReader::setAllocationLimit(RichTextLimits::kMaxDecodedPictureMiB);
}

QString RtfPicture::insertProblem(const QByteArray &bytes)
{
    if (QString why = statedSizeProblem(bytes); !why.isEmpty())
        return why;
    if (QString why = cutProblem(bytes); !why.isEmpty())
        return why;
    return memoryProblem(bytes, freeMemory());
}

QString RtfPicture::memoryProblem(const QByteArray &bytes, qint64 freeBytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    const QSize size = QImageReader(&buffer).size();
    if (size.isEmpty() || freeBytes < 0)
        return QString();
    // Printed whole, its decoded pixels and the printer's copy of them.
    const qint64 need = 2 * 4 * qint64(size.width()) * size.height();
    if (need <= freeBytes)
        return QString();
    return QStringLiteral("It states %1 x %2 pixels, which take %3 MB of memory to be printed whole, where this "
                          "computer has %4 MB free: close other programs and try again, or use a smaller copy of it "
                          "(fewer pixels).")
        .arg(size.width())
        .arg(size.height())
        .arg((need + (1 << 20) - 1) >> 20)
        .arg(freeBytes >> 20);
}

qint64 RtfPicture::freeMemory()
{
    qint64 free = procBytes("/proc/meminfo", "MemAvailable:");
    // a process held to less (ulimit -v) cannot go past its own limit
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 used = procBytes("/proc/self/status", "VmSize:");
        if (used >= 0) {
            const qint64 room = std::max<qint64>(0, qint64(limit.rlim_cur) - used);
            free = free < 0 ? room : std::min(free, room);
        }
    }
    return free;
}

Picture RtfPicture::fromImage(const QImage &image)
{
    Picture p;
    p.kind = QStringLiteral("pngblip");
    p.data = quickPng(image);
    p.picw = image.width();
    p.pich = image.height();
    p.goalw = image.width() * 15;
    p.goalh = image.height() * 15;
    return p;
}

void RtfPicture::fitInto(Picture &p, const QSize &frame)
{
    const qint64 w = p.widthTwips(), h = p.heightTwips();
    const qint64 fw = frame.width(), fh = frame.height();
    if (!p.header.isEmpty() || frame.isEmpty() || w <= 0 || h <= 0 || (w <= fw && h <= fh))
        return;
    // Whole twips, the side that bounds it exactly the frame's.
    if (w * fh >= h * fw) {
        p.goalw = int(fw);
        p.goalh = int(std::max<qint64>(1, h * fw / w));
    } else {
        p.goalh = int(fh);
        p.goalw = int(std::max<qint64>(1, w * fh / h));
    }
    p.scalex = p.scaley = 100;
}

std::optional<Picture> RtfPicture::fromFileBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer); // opens the buffer itself
    const QByteArray format = reader.format();
    reader.setAutoTransform(true);
    if (format != "jpeg" && format != "png") {
        allowLargestPicture();
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        return fromImage(image);
    }
    // The header tells the size; the picture is decoded once, to be shown.
    // Its bytes are kept as they are, EXIF orientation and all.
    const QSize size = shownSize(reader);
    if (!reader.canRead() || size.isEmpty())
        return std::nullopt;
    Picture p;
    p.kind = format == "jpeg" ? QStringLiteral("jpegblip") : QStringLiteral("pngblip");
    p.data = bytes;
    p.picw = size.width();
    p.pich = size.height();
    p.goalw = size.width() * 15;
    p.goalh = size.height() * 15;
    return p;
}

} // namespace rtf
