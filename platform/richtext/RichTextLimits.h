#pragma once

#include <QtGlobal>

// What a document box lets a user put in, and from it the most rich text a
// document comes to: the windows refuse more when it is added, and every
// reader takes at least this much, so that nothing a box took is cut when
// it is read again.
namespace RichTextLimits {

// The most one picture holds, as its file's bytes: a phone's photo is 3 to
// 5 MB, one of 50 megapixels some 25 MB.
inline constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

// The most pixels one picture has: phones take 48 to 50 megapixels in their
// high-resolution mode and up to 200 (16320 x 12240), cameras up to 150.
inline constexpr qint64 kMaxPicturePixels = 200'000'000;

// What its decoder may take for it, in the MiB Qt's allocation limit counts
// (Qt's own default, 128, holds only 33 megapixels): eight bytes a pixel,
// as a PNG of 16 bits a sample decodes, so that every picture of no more
// pixels than the most can be drawn, whatever its depth.
inline constexpr int kDeepestPictureBytesPerPixel = 8;
inline constexpr int kMaxDecodedPictureMiB =
    int((kMaxPicturePixels * kDeepestPictureBytesPerPixel + (1 << 20) - 1) >> 20);

// The most the pictures of the documents kept with a job hold together:
// some fifty phone photos, or ten kept as PNG (as earlier versions kept
// every picture, 17 to 23 MB for a 12-megapixel photo).
inline constexpr qint64 kMaxPicturesBytes = 256 * 1024 * 1024;

// The rich text of those documents apart from their pictures: their
// characters (a box holds 500,000) with room for formats changing at
// every one of them.
inline constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;

// The most rich text the documents come to, their pictures written as hex
// digits (two for each byte, as copies and earlier versions write them).
inline constexpr qint64 kMaxRtfBytes = kMaxTextBytes + 2 * kMaxPicturesBytes;

} // namespace RichTextLimits
