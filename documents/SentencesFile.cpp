#include "documents/SentencesFile.h"

#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"

#include <QDir>
#include <QFile>

namespace SentencesFile {

Contents read(const QString &path)
{
    QFile file(path);
    if (RegularFile::kindOf(path) == RegularFile::Kind::Missing)
        Raise(ErrNo::FileNotFound);
    RegularFile::require(path);
    // Measured before a byte is read: the time and memory go in the reading.
    if (file.size() > kMaxBytes)
        Raise(ErrNo::OutOfMemory, QStringLiteral("The sentence list \"%1\" cannot be read: it is too large to open "
                                                 "(%2). It was left unchanged.")
                                      .arg(QDir::toNativeSeparators(path), FileSize::againstLimit(file.size(), kMaxBytes)));
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    const QByteArray bytes = file.read(kMaxBytes);
    Contents contents;
    contents.encoding = TextEncoding::detect(bytes);
    // The whole file: a broken last letter is a byte that is no text too.
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(
        bytes.sliced(TextEncoding::mark(contents.encoding).size()), contents.encoding);
    contents.lines = codepage::splitLines(decoded.text);
    contents.clean = decoded.clean;
    return contents;
}

QByteArray encode(const QStringList &lines, Encoding encoding)
{
    if (encoding == Encoding::CodePage)
        return codepage::joinLines(lines);
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return TextEncoding::mark(encoding) + TextEncoding::encode(text, encoding);
}

void write(const QString &path, const QStringList &lines, Encoding encoding)
{
    savefile::writeWholeOrRaise(path, encode(lines, encoding));
}

} // namespace SentencesFile
