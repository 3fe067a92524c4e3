#pragma once

#include "platform/richtext/RtfModel.h"

#include <QByteArray>

namespace rtf {

// How every text of this writer starts, whatever its fonts: a reader that
// finds the first characters of such a text lost can tell them by the rest.
inline constexpr char kWriterStart[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";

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
