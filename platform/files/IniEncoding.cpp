#include "platform/files/IniEncoding.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/codepage.h"

#include <QFile>

namespace IniEncoding {

namespace {

bool bytesAsTheyAre(Kind kind)
{
    return kind == Kind::CodePage || kind == Kind::Utf8;
}

// A byte that is no UTF-8 as a character: U+DC80 to U+DCFF, halves of a
// pair that no valid text holds alone.
constexpr char16_t kEscapeBase = 0xDC00;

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

// Whether text[i] stands for a byte that is no UTF-8.
bool escapedByte(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF && !(i > 0 && text[i - 1].isHighSurrogate());
}

} // namespace

Kind ofFile(const QString &path)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return Kind::CodePage;
    return TextEncoding::detect(file.read(TextEncoding::kHeadBytes));
}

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
    for (qsizetype i = 0; i < working.size();) {
        const qsizetype n = utf8Length(working, i);
        if (n > 0) {
            text += QString::fromUtf8(working.sliced(i, n));
            i += n;
        } else {
            text += QChar(char16_t(kEscapeBase + uchar(working[i++])));
        }
    }
    return text;
}

QByteArray encode(Kind kind, const QString &text)
{
    if (kind == Kind::CodePage)
        return codepage::fromUnicode(text);
    QByteArray out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!escapedByte(text, i))
            continue;
        out += QStringView(text).sliced(from, i - from).toUtf8();
        out += char(text[i].unicode() - kEscapeBase);
        from = i + 1;
    }
    out += QStringView(text).sliced(from).toUtf8();
    return out;
}

bool holdsNoText(Kind kind, QByteArrayView working)
{
    return kind != Kind::CodePage && !working.isValidUtf8();
}

QString notExactReason(Kind kind)
{
    return QStringLiteral("it holds bytes that are no %1 text (an odd byte, or half a surrogate pair), which "
                          "writing it would lose")
        .arg(TextEncoding::name(kind));
}

} // namespace IniEncoding
