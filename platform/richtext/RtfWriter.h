#pragma once

#include "platform/richtext/RtfModel.h"

#include <QByteArray>

namespace rtf {

// Writes the document model as deterministic, ASCII-only RTF: the same
// document always gives the same bytes, and reading them gives it back.
class RtfWriter {
public:
    // `box` is the box's default format: font 0 when the range uses no font,
    // and the mark of an empty document.
    static QByteArray write(const Document &doc, const CharFormat &box);
};

} // namespace rtf
