#pragma once

#include <QByteArray>
#include <QImage>

// The program's pictures as they are carried inside it: converted from PNG
// when the program is built, into the screen's own pixel format, so that
// reading one at start is pointing at it rather than decoding it.
//
// Layout, every number a 32-bit little-endian unsigned:
//   0  "TGPX"            4  width      8  height
//   12 QImage format (Format_RGB32 or Format_ARGB32_Premultiplied)
//   16 bytes per line (width * 4)
//   20 length of the texts
//   24 dots per metre across   28 dots per metre down
//   32 the pixels, rows top to bottom, each pixel a 32-bit 0xAARRGGBB
//      word, little-endian
//   then the texts: key, NUL, value, NUL, keys in order, UTF-8
//   then NULs up to a multiple of 4 bytes.
namespace ProgramPictureFormat {

constexpr int kHeaderSize = 32;

// The format a picture is kept in: the one a pixmap holds it in on the
// screen, with an alpha channel when the picture has one.
QImage::Format storedFormat(const QImage &picture);

// The picture laid out as above, converted to its stored format.
QByteArray encode(const QImage &picture);

// The picture laid out in data, whose pixels stay where they are (data must
// outlive it and be aligned to 4 bytes); null when the bytes are not such a
// picture.
QImage decode(const uchar *data, qsizetype size);

} // namespace ProgramPictureFormat
