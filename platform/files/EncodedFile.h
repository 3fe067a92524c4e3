#pragma once

#include "platform/files/TextEncoding.h"

#include <QByteArray>
#include <QString>

// The one reader of an encoded text file: every list, log and settings
// file is read through it, so that all of them agree on a file's kind,
// on whether its bytes decided that kind, and on what was mended. A write
// into such a file goes in the kind read (bytesOf): no write mixes two
// encodings or byte orders in one file.
namespace EncodedFile {

using Kind = TextEncoding::Kind;

struct Read {
    QString text;               // the characters, the mark left off
    Kind kind = Kind::CodePage; // its encoding: the best reading where not sure
    bool sure = true;           // the bytes decided the kind (TextEncoding::detect)
    bool clean = true;          // every byte stood for a character
    qsizetype mended = 0;       // TABs, CRs and LFs that lost their NUL, read as themselves
    qsizetype markSize = 0;     // bytes of the byte-order mark at the start

    // What a user is told once, before the first write: the doubt about
    // the kind, or the bytes that are no text; empty when neither.
    QString doubt() const;
    // Nothing to ask before a write: sure and clean.
    bool settled() const { return sure && clean; }
};

// The bytes of a whole text file (a character cut by their end is named as
// no text).
Read fromBytes(const QByteArray &bytes);

// The file at path, whole. Raises 53 for a missing file, 75 for one that
// cannot be read or is not a regular file, 7 for one larger than maxBytes,
// with a text that names it.
Read read(const QString &path, qint64 maxBytes);

// The kind of the file at path as fromBytes tells it from its first
// TextEncoding::kHeadBytes; the code page for a missing or unreadable
// file. For an append that must go in the file's own encoding.
Kind kindOf(const QString &path);

// text in kind, its mark first: a whole file.
QByteArray bytesOf(const QString &text, Kind kind);

} // namespace EncodedFile
