#include "platform/files/IniEncoding.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/runtime/codepage.h"

#include <QFile>

namespace IniEncoding {

namespace {

bool bytesAsTheyAre(Kind kind)
{
    return !TextEncoding::isUtf16(kind);
}

// The length of the whole UTF-8 character at i, 0 when the byte there
// starts none.
qsizetype utf8Length(QByteArrayView bytes, qsizetype i)
{
    const uchar lead = uchar(bytes[i]);
    const qsizetype n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                              : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > bytes.size())
        return 0;
    return bytes.sliced(i, n).isValidUtf8() ? n : 0;
}

// The engine's text cut into characters, each with its bytes: a byte that
// is no UTF-8 is one piece, shown as the sign.
struct Piece {
    QString shown;
    QByteArrayView bytes;
};

QList<Piece> pieces(QByteArrayView working)
{
    QList<Piece> out;
    for (qsizetype i = 0; i < working.size();) {
        const qsizetype n = utf8Length(working, i);
        if (n > 0)
            out.append({QString::fromUtf8(working.sliced(i, n)), working.sliced(i, n)});
        else
            out.append({QString(QChar::ReplacementCharacter), working.sliced(i, 1)});
        i += n > 0 ? n : 1;
    }
    return out;
}

} // namespace

QByteArray toWorking(Kind kind, QByteArrayView file, bool &exact)
{
    exact = true;
    const QByteArrayView body = file.sliced(TextEncoding::mark(kind).size());
    if (bytesAsTheyAre(kind))
        return body.toByteArray();
    const TextEncoding::Decoded decoded = TextEncoding::decode(body.toByteArray(), kind);
    const QByteArray working = decoded.text.toUtf8();
    exact = decoded.clean && toFile(kind, working) == file;
    return working;
}

QByteArray toFile(Kind kind, const QByteArray &working)
{
    const QByteArray mark = TextEncoding::mark(kind);
    if (bytesAsTheyAre(kind))
        return mark + working;
    return mark + TextEncoding::encode(QString::fromUtf8(working), kind);
}

QString decode(Kind kind, QByteArrayView working)
{
    if (kind == Kind::CodePage)
        return codepage::toUnicode(QByteArray::fromRawData(working.data(), working.size()));
    if (working.isValidUtf8())
        return QString::fromUtf8(working);
    QString text;
    text.reserve(working.size());
    for (const Piece &piece : pieces(working))
        text += piece.shown;
    return text;
}

QByteArray encode(Kind kind, const QString &text)
{
    if (kind == Kind::CodePage)
        return codepage::fromUnicode(text);
    // Half a pair stands for no character: the sign, never a byte.
    QString whole = text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i].isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate())
            ++i;
        else if (whole[i].isSurrogate())
            whole[i] = QChar::ReplacementCharacter;
    }
    return whole.toUtf8();
}

QByteArray encodeOver(Kind kind, const QString &text, QByteArrayView old)
{
    if (kind == Kind::CodePage || old.isValidUtf8())
        return encode(kind, text);
    // The characters text shares with the old bytes at its start and at its
    // end keep those bytes; what lies between is text the user gave.
    const QList<Piece> was = pieces(old);
    qsizetype head = 0, at = 0;
    QByteArray front;
    while (head < was.size() && QStringView(text).sliced(at).startsWith(was[head].shown)) {
        front += was[head].bytes;
        at += was[head++].shown.size();
    }
    qsizetype tail = was.size(), end = text.size();
    QByteArray back;
    while (tail > head && QStringView(text).first(end).sliced(at).endsWith(was[tail - 1].shown)) {
        back.prepend(was[tail - 1].bytes.toByteArray());
        end -= was[--tail].shown.size();
    }
    const QByteArray out = front + encode(kind, text.sliced(at, end - at)) + back;
    // Bytes of two places never meet as a letter neither held.
    return decode(kind, out) == text ? out : encode(kind, text);
}

bool holdsNoText(Kind kind, QByteArrayView working)
{
    return kind != Kind::CodePage && !working.isValidUtf8();
}

QString notExactReason(Kind kind, bool sure)
{
    if (!sure)
        return EncodedFile::doubtOf(kind) + QStringLiteral(", so a change could be written in an encoding the rest of "
                                                           "it is not in");
    return QStringLiteral("it holds bytes that are no %1 text (an odd byte, or half a surrogate pair), which "
                          "writing it would lose")
        .arg(TextEncoding::name(kind));
}

} // namespace IniEncoding
