#pragma once

#include "platform/richtext/RtfModel.h"

#include <QImage>
#include <optional>

namespace rtf {

// Turns RTF picture data into an image. Kinds that cannot be decoded (old
// metafiles without a bitmap, OLE data) give a framed placeholder; the data
// itself is kept with the picture and never altered.
class RtfPicture {
public:
    static QImage decode(const Picture &p);
    // The picture's own image, null where decode() gives a placeholder.
    static QImage image(const Picture &p);
    // The picture decoded at `size` (a JPEG's decoder then reads only as
    // much as that takes); null as image() is.
    static QImage imageAt(const Picture &p, const QSize &size);
    // A JPEG's or PNG's pixels as its header states them, read without
    // decoding; empty for any other kind.
    static QSize statedSize(const Picture &p);
    // Lets the decoders take a picture of the most pixels the program
    // takes (Qt's own limit is far smaller); done before every decode.
    static void allowLargestPicture();
    // Decodes so far in this process: a picture shown is decoded once.
    static qint64 decodeCount();
    static QImage placeholder(int widthPx, int heightPx);
    // Why no decoder will draw a picture of these file bytes at the size
    // its header states (read without decoding), or empty when it can.
    static QString statedSizeProblem(const QByteArray &bytes);
    // Why a JPEG's or PNG's bytes would not show whole: they end before
    // its segments (chunks) do. Empty for any other bytes.
    static QString cutProblem(const QByteArray &bytes);
    // Why a picture of these file bytes cannot come into a document now:
    // statedSizeProblem(), cutProblem(), or more memory than this computer has free to
    // print it whole.
    static QString insertProblem(const QByteArray &bytes);
    // The memory part of it, `freeBytes` free (negative: not known).
    static QString memoryProblem(const QByteArray &bytes, qint64 freeBytes);
    // The memory this computer has free for a new allocation, or -1.
    static qint64 freeMemory();
    // The twips the picture is laid out at, its box turned where a writer
    // that did not turn the photo as its EXIF says (this program's earlier
    // versions) gave it the proportions of the pixels as stored.
    static QSize shownTwips(const Picture &p);
    // The size a picture with a stated-size problem is laid out at.
    static constexpr int kProblemSide = 96;
    // A picture of a clipboard image, shown at its own size at 96 dpi, kept
    // as a PNG made for speed (a 12-megapixel screenshot in well under a
    // second) over size.
    static Picture fromImage(const QImage &image);
    // Shows a picture made here (no words read with it) no larger than
    // frame (twips), its proportions and bytes kept; an empty frame and a
    // picture that fits leave it as it is.
    static void fitInto(Picture &p, const QSize &frame);
    // A picture of a file's bytes: a JPEG or PNG is kept as its own bytes
    // (a photo as PNG is four times its JPEG, and slow to make), any other
    // picture as PNG; shown at its own size at 96 dpi. Null when the bytes
    // are no picture Qt reads.
    static std::optional<Picture> fromFileBytes(const QByteArray &bytes);
    // A packed DIB (header, colours, bits) as an image; null when malformed.
    static QImage fromPackedDib(const QByteArray &dib);
    static QImage fromWmf(const QByteArray &wmf);
    static QImage fromEmf(const QByteArray &emf);
};

} // namespace rtf
