#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a text file's bytes stand for its characters: the program's 8-bit
// code page, or Unicode marked by a byte-order mark at the file's start (as
// an editor that saves "Unicode" or "UTF-8 with BOM" leaves it). A file is
// written back in the encoding it came in, its mark first.
namespace TextEncoding {

enum class Kind { CodePage, Utf8, Utf16LE, Utf16BE };

// The encoding the first bytes of a file name: the code page without a mark.
Kind detect(QByteArrayView head);
// The mark that starts a file of that kind (empty for the code page).
QByteArray mark(Kind kind);
// "UTF-8", "UTF-16", or "Windows-1252", as the user knows them.
QString name(Kind kind);

struct Decoded {
    QString text;
    bool clean = true; // every byte stood for a character
};

// The characters of bytes (the mark left off). A character cut by the end
// of bytes (a read that stopped inside it) is left out, not replaced.
Decoded decode(const QByteArray &bytes, Kind kind);
// The bytes of text in that kind, without the mark.
QByteArray encode(const QString &text, Kind kind);
// True when every character of text has bytes in that kind.
bool holds(const QString &text, Kind kind);

// The characters of bytes that are a whole text (the mark left off). Unlike
// decode, a character cut by the end, and in UTF-16 half a pair without its
// other half, are bytes that are no text like any other: each shows as the
// sign U+FFFD and the text is not clean.
Decoded decodeWhole(const QByteArray &bytes, Kind kind);

} // namespace TextEncoding
