#include "documents/SentencesFile.h"

#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace SentencesFile {

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEMark("\xFF\xFE", 2);
const QByteArray kUtf16BEMark("\xFE\xFF", 2);

QByteArray markOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return kUtf8Mark;
    case Encoding::Utf16LE:
        return kUtf16LEMark;
    case Encoding::Utf16BE:
        return kUtf16BEMark;
    default:
        return QByteArray();
    }
}

Encoding encodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return Encoding::Utf8;
    if (bytes.startsWith(kUtf16LEMark))
        return Encoding::Utf16LE;
    if (bytes.startsWith(kUtf16BEMark))
        return Encoding::Utf16BE;
    return Encoding::Windows1252;
}

QStringConverter::Encoding unicodeOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case Encoding::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Windows1252)
        return codepage::toUnicode(bytes);
    QStringDecoder decoder(unicodeOf(encoding), QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes).sliced(markOf(encoding).size()));
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', bytes % (1024 * 1024) ? 1 : 0)
           + QStringLiteral(" MB");
}

} // namespace

Contents read(const QString &path)
{
    QFile file(path);
    if (RegularFile::kindOf(path) == RegularFile::Kind::Missing)
        Raise(ErrNo::FileNotFound);
    RegularFile::require(path);
    // Measured before a byte is read: the time and memory go in the reading.
    if (file.size() > kMaxBytes)
        Raise(ErrNo::OutOfMemory, QStringLiteral("The sentence list \"%1\" cannot be read: it is too large to open "
                                                 "(%2; at most %3). It was left unchanged.")
                                      .arg(QDir::toNativeSeparators(path), megabytes(file.size()),
                                           megabytes(kMaxBytes)));
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    const QByteArray bytes = file.read(kMaxBytes);
    Contents contents;
    contents.encoding = encodingOf(bytes);
    contents.lines = codepage::splitLines(decode(bytes, contents.encoding));
    return contents;
}

QByteArray encode(const QStringList &lines, Encoding encoding)
{
    if (encoding == Encoding::Windows1252)
        return codepage::joinLines(lines);
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    QStringEncoder encoder(unicodeOf(encoding), QStringConverter::Flag::Stateless);
    return markOf(encoding) + QByteArray(encoder.encode(text));
}

void write(const QString &path, const QStringList &lines, Encoding encoding)
{
    savefile::writeWholeOrRaise(path, encode(lines, encoding));
}

} // namespace SentencesFile
