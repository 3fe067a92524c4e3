#pragma once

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
    Encoding encoding = Encoding::CodePage;
    bool clean = true; // every byte stood for a character; else each shows as U+FFFD
};

// The list at path, measured before a byte is read. Raises 53 for a
// missing file, 75 for one that is not a regular file (RegularFile's
// refusal), 7 for one larger than kMaxBytes, with a text that names it.
Contents read(const QString &path);

// The lines as the file holds them in encoding, byte-order mark first.
QByteArray encode(const QStringList &lines, Encoding encoding);

// Writes lines to path in encoding (atomic); raises as the save does.
void write(const QString &path, const QStringList &lines, Encoding encoding);

} // namespace SentencesFile
