#pragma once

#include <QByteArray>

// A rich-text box lays out a paragraph whole, so one paragraph of a
// million characters costs seconds to show however little of it is on
// screen. A section to be shown has each paragraph longer than the bound
// cut into paragraphs of at most that many characters, at a blank where one
// lies near the cut, with no character lost.
namespace LongParagraphs {

constexpr int kBound = 10000;

// The section's RTF with its long paragraphs cut, or an empty array when
// none is longer than the bound (show the section as it is).
QByteArray cutForShowing(const QByteArray &rtf, int bound = kBound);

} // namespace LongParagraphs
