#pragma once

#include "platform/richtext/RtfModel.h"

#include <QByteArray>

namespace rtf {

// Writes the document model as deterministic RTF: the same document always
// gives the same bytes, and reading them gives it back.
class RtfWriter {
public:
    // How a picture's bytes are written: as hex digits (ASCII-only RTF, for
    // the clipboard, files and mail), or as themselves after \bin, half the
    // size and no work to write or read (for the job file).
    enum class PictureData { Hex, Binary };
    // `box` is the box's default format: font 0 when the range uses no font,
    // and the mark of an empty document.
    static QByteArray write(const Document &doc, const CharFormat &box, PictureData data = PictureData::Hex);
};

} // namespace rtf
