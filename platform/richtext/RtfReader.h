#pragma once

#include "platform/richtext/RichTextLimits.h"
#include "platform/richtext/RtfModel.h"

#include <QByteArray>

namespace rtf {

// Bounds that keep hostile input (any previewed or dropped file) cheap. By
// default they take whole whatever rich text the boxes let a user make, so
// that a document read again is never cut.
struct ReadLimits {
    qsizetype maxInput = RichTextLimits::kMaxRtfBytes;
    int maxDepth = 256;
    qsizetype maxGroups = 2'000'000;
    qsizetype maxPictureBytes = RichTextLimits::kMaxRtfBytes / 2;
    qsizetype maxTotalPictureBytes = RichTextLimits::kMaxRtfBytes / 2;
    int maxColumns = 63;
};

// Reads RTF into the document model. Never fails: unknown words are
// ignored, unknown destinations skipped, unbalanced input closed at its end.
// What a limit leaves out marks the document cut.
class RtfReader {
public:
    static bool isRtf(const QByteArray &bytes);
    static bool isRtf(const QString &text);
    static Document read(const QByteArray &bytes, const ReadLimits &limits = {});
};

} // namespace rtf
