#pragma once

#include "platform/richtext/RtfModel.h"

#include <QImage>

namespace rtf {

// Turns RTF picture data into an image. Kinds that cannot be decoded (old
// metafiles without a bitmap, OLE data) give a framed placeholder; the data
// itself is kept with the picture and never altered.
class RtfPicture {
public:
    static QImage decode(const Picture &p);
    static QImage placeholder(int widthPx, int heightPx);
    // A picture of a clipboard image, shown at its own size at 96 dpi.
    static Picture fromImage(const QImage &image);
    // A packed DIB (header, colours, bits) as an image; null when malformed.
    static QImage fromPackedDib(const QByteArray &dib);
    static QImage fromWmf(const QByteArray &wmf);
    static QImage fromEmf(const QByteArray &emf);
};

} // namespace rtf
