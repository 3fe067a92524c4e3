/*
 * Turns a file's bytes into text, with a record of how far that reading can be relied on, and text
 * back into bytes of a given encoding. Both read overloads open and check the file through
 * openWhole, take a limited number of bytes, decode them with fromBytes and pass the result to
 * remember, so that later writes can go by the same kind. readBytes stops at the bytes and records
 * nothing. The other functions word the doubts and encodings for the user.
 */
#include "platform/files/EncodedFile.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"

#include <QDir>
#include <QFile>

namespace EncodedFile {

QString Read::doubt() const
{
    // An unsure kind goes first: clean was judged by decoding in that kind, so it says little
    // while the kind itself is in doubt.
    if (!sure)
        return doubtOf(kind);
    if (!clean)
        return QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(kind));
    return QString();
}

QString doubtOf(Kind kind)
{
    if (kind == Kind::Utf16LENoMark || kind == Kind::Utf16BENoMark)
        return QStringLiteral("it is UTF-16 without a byte-order mark, and its bytes do not tell their byte order");
    return QStringLiteral("its bytes do not tell their encoding for certain (a NUL or a byte that is no text is "
                          "among them), and it shows as read in %1")
        .arg(TextEncoding::name(kind));
}

QString writtenName(Kind kind)
{
    switch (kind) {
    case Kind::CodePage:
        return TextEncoding::name(kind);
    case Kind::Utf8:
        return QStringLiteral("UTF-8 with a byte-order mark");
    case Kind::Utf8NoMark:
        return QStringLiteral("UTF-8 without a byte-order mark");
    case Kind::Utf16LE:
        return QStringLiteral("UTF-16 little-endian with a byte-order mark");
    case Kind::Utf16BE:
        return QStringLiteral("UTF-16 big-endian with a byte-order mark");
    case Kind::Utf16LENoMark:
        return QStringLiteral("UTF-16 little-endian without a byte-order mark");
    case Kind::Utf16BENoMark:
        return QStringLiteral("UTF-16 big-endian without a byte-order mark");
    }
    return TextEncoding::name(kind);
}

QString doubtBeforeWrite(Kind kind, const QString &what)
{
    QString said = doubtOf(kind);
    said[0] = said[0].toUpper();
    if (kind == Kind::Utf16LENoMark || kind == Kind::Utf16BENoMark)
        return said + QStringLiteral(": saving writes %1 in the order it shows in (%2).").arg(what, writtenName(kind));
    // arg applies to the literal alone, not to said, and takes both values in one call, so a "%2"
    // inside what stays as it is.
    return said + QStringLiteral(": saving writes %1 in %2 as it shows.").arg(what, writtenName(kind));
}

Read toldOf(const QByteArray &bytes)
{
    Read out;
    out.kind = TextEncoding::detect(bytes, &out.sure);
    // The length comes from the kind, not from a second look at the bytes; fromBytes cuts off
    // exactly this many before decoding.
    out.markSize = TextEncoding::mark(out.kind).size();
    return out;
}

Read fromBytes(const QByteArray &bytes)
{
    Read out = toldOf(bytes);
    // The whole file: a broken last letter is a byte that is no text too.
    // Without a mark the bytes themselves, not a copy of a large file.
    const TextEncoding::Decoded decoded =
        TextEncoding::decodeWhole(out.markSize > 0 ? bytes.sliced(out.markSize) : bytes, out.kind);
    out.text = decoded.text;
    out.clean = decoded.clean;
    out.mended = decoded.mended;
    return out;
}

namespace {

[[noreturn]] void raiseTooLarge(const QString &path, qint64 size, qint64 maxBytes)
{
    Raise(ErrNo::OutOfMemory, QStringLiteral("%1 is too large to open (%2).")
                                  .arg(QDir::toNativeSeparators(path), FileSize::overLimit(size, maxBytes)));
}

// path opened in f for a whole read, raising as readBytes tells. A file
// that says it is too large is not read at all.
void openWhole(QFile &f, const QString &path, qint64 maxBytes)
{
    if (!f.exists())
        Raise(ErrNo::FileNotFound);
    // Checked after existence, so that a missing file raises its own error, and before the open,
    // so that what is no regular file is refused first.
    RegularFile::require(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    if (f.size() > maxBytes)
        raiseTooLarge(path, f.size(), maxBytes);
}

} // namespace

QByteArray readBytes(const QString &path, qint64 maxBytes)
{
    QFile f(path);
    openWhole(f, path, maxBytes);
    const QByteArray bytes = RegularFile::readAtMost(f, maxBytes);
    // The file may have grown since openWhole looked at its size, so the bytes really taken are
    // counted as well.
    if (bytes.size() > maxBytes)
        raiseTooLarge(path, f.size(), maxBytes);
    return bytes;
}

Read read(const QString &path, qint64 maxBytes, Version &version)
{
    QFile f(path);
    openWhole(f, path, maxBytes);
    // openWhole has read nothing from f, as readVersioned needs: its stat must come before the
    // first byte.
    const Versioned got = readVersioned(f, maxBytes);
    if (got.cut)
        raiseTooLarge(path, f.size(), maxBytes);
    const Read out = fromBytes(got.bytes);
    remember(path, out, got.version);
    // Set last, so the caller's version stays untouched when anything above raises.
    version = got.version;
    return out;
}

Read read(const QString &path, qint64 maxBytes)
{
    const Read out = fromBytes(readBytes(path, maxBytes));
    remember(path, out);
    return out;
}

QString heldIn(const QString &text, Kind kind)
{
    if (kind != Kind::CodePage || codepage::isRepresentable(text))
        return text;
    QString out;
    out.reserve(text.size());
    // Goes by whole code points, not QChars: where the code page lacks U+1F600, its surrogate pair
    // becomes one "<U+1F600>", not two halves.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        out += codepage::isRepresentable(one) ? one : QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QByteArray bytesOf(const QString &text, Kind kind)
{
    // Replaces no letter itself: text the code page may not hold has to go through heldIn first to
    // keep its codes.
    return TextEncoding::mark(kind) + TextEncoding::encode(text, kind);
}

} // namespace EncodedFile
