#pragma once

#include "platform/richtext/RtfModel.h"

#include <QByteArray>

namespace rtf {

// Bounds that keep hostile input (any previewed or dropped file) cheap.
struct ReadLimits {
    qsizetype maxInput = 64 * 1024 * 1024;
    int maxDepth = 256;
    qsizetype maxGroups = 2'000'000;
    qsizetype maxPictureBytes = 32 * 1024 * 1024;
    qsizetype maxTotalPictureBytes = 128 * 1024 * 1024;
    int maxColumns = 63;
};

// Reads RTF into the document model. Never fails: unknown words are
// ignored, unknown destinations skipped, unbalanced input closed at its end.
class RtfReader {
public:
    static bool isRtf(const QByteArray &bytes);
    static bool isRtf(const QString &text);
    static Document read(const QByteArray &bytes, const ReadLimits &limits = {});
};

} // namespace rtf
