#pragma once

#include "platform/files/EncodedFile.h"
#include "platform/files/TextEncoding.h"

#include <QString>
#include <QStringList>

// Whole 8-bit text files in the program's code page; failures raise
// AppError (53 file not found, 75 access). Writes are atomic.
namespace textfile {

// The most a read takes: as much as a document box takes from a file.
inline constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

// A file of more than maxBytes, whatever its stated size, raises 7 with a
// text that names it, and nothing of it is returned.
QString readTextFile(const QString &path, qint64 maxBytes = kMaxBytes);
QStringList readTextLines(const QString &path, qint64 maxBytes = kMaxBytes);

// A whole text file read as readTextFile() does, in the encoding its bytes
// tell (TextEncoding::detect): a save writes it back in that kind.
struct Encoded {
    QString text;
    TextEncoding::Kind kind = TextEncoding::Kind::CodePage;
    bool sure = true;  // its bytes told their byte order
    bool clean = true; // every byte stood for a character
    EncodedFile::Version version; // of the bytes read: a save over another program's change asks first
};
Encoded readEncodedTextFile(const QString &path, qint64 maxBytes = kMaxBytes);
void writeTextFile(const QString &path, const QString &text);
void writeTextLines(const QString &path, const QStringList &lines);

} // namespace textfile
