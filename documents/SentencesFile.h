#pragma once

#include "platform/files/EncodedFile.h"
#include "platform/files/TextEncoding.h"

#include <QString>
#include <QStringList>

// Sentences.dat, the writer's sentence list: one sentence a line, lines
// ended by CR LF. The program writes it in the Windows code page; a list
// that an editor saved with a byte-order mark (UTF-8 or UTF-16) is read as
// what it is and written back the same way, mark included, so that neither
// the list shows the bytes garbled nor a save mixes two encodings.
namespace SentencesFile {

using Encoding = TextEncoding::Kind;

// The most a list is read from. A list of 8 MB (some 140,000 sentences,
// far more than any list kept by hand) still opens, in a few seconds; a
// larger file is not read at all.
inline constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

struct Contents {
    QStringList lines;
    QStringList ends; // per line: the line end after it (CR LF, CR or LF), none after a last line without one
    Encoding encoding = Encoding::CodePage;
    bool clean = true; // every byte stood for a character; else each shows as U+FFFD
    bool sure = true;  // the bytes told their encoding; else clean is false too
    EncodedFile::Version version; // the file as read: a save over another program's change asks first
};

// The list at path, measured before a byte is read. Raises 53 for a
// missing file, 75 for one that is not a regular file (RegularFile's
// refusal), 7 for one larger than kMaxBytes, with a text that names it.
Contents read(const QString &path);

// The lines as the file holds them in encoding, byte-order mark first.
QByteArray encode(const QStringList &lines, Encoding encoding);

// Writes lines to path in encoding (atomic); raises as the save does.
void write(const QString &path, const QStringList &lines, Encoding encoding);

// The text of the list file read as `file` once it holds `entries` (the
// list's entries, blanks at both ends removed) and nothing else. Each line
// of the file that is still an entry, and each empty line, stays as the file
// holds it, its blanks and line end included; a line no longer an entry
// goes. An entry new to the file goes after the last line kept that sorts
// with it or before it in the list's order (before the first when none
// does), so that a sorted file stays sorted, and ends with the
// file's own line end: the one its first line ends with, CR LF for a file
// without one. A last line without an end gets that end once a line
// follows it.
QString merged(const Contents &file, const QStringList &entries);

// Writes a text made by merged() to path in encoding, byte-order mark first.
void writeText(const QString &path, const QString &text, Encoding encoding);
QByteArray encodeText(const QString &text, Encoding encoding);

} // namespace SentencesFile
