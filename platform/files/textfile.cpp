/*
 * Reads and writes whole text files by joining two steps: EncodedFile or savefile moves the bytes,
 * and codepage converts them or splits and joins lines. Only readEncodedTextFile takes its text
 * already decoded, together with the encoding found.
 */
#include "platform/files/textfile.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"

#include <QDir>
#include <QFile>

namespace textfile {

using EncodedFile::readBytes;

QString readTextFile(const QString &path, qint64 maxBytes)
{
    return codepage::toUnicode(readBytes(path, maxBytes));
}

Encoded readEncodedTextFile(const QString &path, qint64 maxBytes)
{
    Encoded out;
    // The version comes back through the last argument, straight into out; the other results are
    // in the returned value.
    const EncodedFile::Read read = EncodedFile::read(path, maxBytes, out.version);
    out.text = read.text;
    out.kind = read.kind;
    out.sure = read.sure;
    out.clean = read.clean;
    return out;
}

QStringList readTextLines(const QString &path, qint64 maxBytes)
{
    return codepage::splitLines(readTextFile(path, maxBytes));
}

void writeTextFile(const QString &path, const QString &text)
{
    savefile::writeWholeOrRaise(path, codepage::fromUnicode(text));
}

void writeTextLines(const QString &path, const QStringList &lines)
{
    savefile::writeWholeOrRaise(path, codepage::joinLines(lines));
}

} // namespace textfile
