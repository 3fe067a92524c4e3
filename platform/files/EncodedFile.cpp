#include "platform/files/EncodedFile.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"

#include <QDir>
#include <QFile>

namespace EncodedFile {

QString Read::doubt() const
{
    if (!sure)
        return QStringLiteral("its bytes do not tell its encoding for certain: it is shown as %1, the most likely "
                              "reading")
            .arg(TextEncoding::name(kind));
    if (!clean)
        return QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(kind));
    return QString();
}

Read fromBytes(const QByteArray &bytes)
{
    Read out;
    out.kind = TextEncoding::detect(bytes, &out.sure);
    out.markSize = TextEncoding::mark(out.kind).size();
    // The whole file: a broken last letter is a byte that is no text too.
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(bytes.sliced(out.markSize), out.kind);
    out.text = decoded.text;
    out.clean = decoded.clean;
    out.mended = decoded.mended;
    return out;
}

Read read(const QString &path, qint64 maxBytes)
{
    QFile f(path);
    if (!f.exists())
        Raise(ErrNo::FileNotFound);
    RegularFile::require(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    // A file that says it is too large is not read at all.
    const QByteArray bytes = f.size() > maxBytes ? QByteArray() : RegularFile::readAtMost(f, maxBytes);
    if (f.size() > maxBytes || bytes.size() > maxBytes)
        Raise(ErrNo::OutOfMemory, QStringLiteral("%1 is too large to open (%2).")
                                      .arg(QDir::toNativeSeparators(path), FileSize::overLimit(f.size(), maxBytes)));
    return fromBytes(bytes);
}

Kind kindOf(const QString &path)
{
    QFile f(path);
    if (RegularFile::kindOf(path) != RegularFile::Kind::Regular || !RegularFile::open(f, QIODevice::ReadOnly))
        return Kind::CodePage;
    return TextEncoding::detect(RegularFile::readAtMost(f, TextEncoding::kHeadBytes));
}

QByteArray bytesOf(const QString &text, Kind kind)
{
    return TextEncoding::mark(kind) + TextEncoding::encode(text, kind);
}

} // namespace EncodedFile
