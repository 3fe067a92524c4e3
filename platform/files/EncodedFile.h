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
    // the kind (doubtOf), or the bytes that are no text; empty when neither.
    QString doubt() const;
    // Nothing to ask before a write: sure and clean.
    bool settled() const { return sure && clean; }
};

// The bytes of a whole text file (a character cut by their end is named as
// no text).
Read fromBytes(const QByteArray &bytes);

// bytes' kind, doubt and mark as fromBytes tells them, the text left
// empty: for a reader that keeps 8-bit text as its bytes and decodes UTF-16
// its own way (the settings engine).
Read toldOf(const QByteArray &bytes);

// The first bytes of a file a read stopped in: told as fromBytes tells
// them, a character cut by their end left out of the text, not named.
Read fromHead(const QByteArray &bytes);

// The bytes of the file at path, whole. Raises 53 for a missing file, 75
// for one that cannot be read or is not a regular file, 7 for one larger
// than maxBytes, with a text that names it.
QByteArray readBytes(const QString &path, qint64 maxBytes);

// The file at path, whole, told as fromBytes tells it; raises as readBytes.
Read read(const QString &path, qint64 maxBytes);

// The kind of the file at path as fromBytes tells it from its first
// TextEncoding::kHeadBytes; the code page for a missing or unreadable
// file. For an append that must go in the file's own encoding.
Kind kindOf(const QString &path);

// The doubt about a kind read not for sure, as a clause, in the words
// every reader uses ("it is UTF-16 without a byte-order mark, and its bytes
// do not tell their byte order").
QString doubtOf(Kind kind);
// The same before a write, as a sentence: what saving `what` (e.g. "the
// list") does with it.
QString doubtBeforeWrite(Kind kind, const QString &what);

// The kind a line appended to the log or list at path goes in: kindOf,
// except UTF-16 without a mark its bytes do not decide, where the kind a
// mark names (the code page without one): a NUL or two an earlier version
// left in a log must not make it UTF-16.
Kind appendKind(const QString &path);

// text as kind can hold it: a character the code page lacks stands as its
// code, "<U+041A>", so that an entry of a log in the code page loses no
// letter silently (a "?" would).
QString heldIn(const QString &text, Kind kind);

// text in kind, its mark first: a whole file.
QByteArray bytesOf(const QString &text, Kind kind);

} // namespace EncodedFile
