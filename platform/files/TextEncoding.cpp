#include "platform/files/TextEncoding.h"

#include "platform/runtime/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextEncoding {

namespace {

QStringConverter::Encoding unicode(Kind kind)
{
    switch (kind) {
    case Kind::Utf16LE:
        return QStringConverter::Utf16LE;
    case Kind::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

} // namespace

Kind detect(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return Kind::Utf8;
    if (head.startsWith("\xFF\xFE"))
        return Kind::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return Kind::Utf16BE;
    return Kind::CodePage;
}

QByteArray mark(Kind kind)
{
    switch (kind) {
    case Kind::Utf8:
        return QByteArray("\xEF\xBB\xBF");
    case Kind::Utf16LE:
        return QByteArray("\xFF\xFE");
    case Kind::Utf16BE:
        return QByteArray("\xFE\xFF");
    default:
        return QByteArray();
    }
}

QString name(Kind kind)
{
    switch (kind) {
    case Kind::Utf8:
        return QStringLiteral("UTF-8");
    case Kind::Utf16LE:
    case Kind::Utf16BE:
        return QStringLiteral("UTF-16");
    default:
        return QStringLiteral("Windows-1252");
    }
}

Decoded decode(const QByteArray &bytes, Kind kind)
{
    if (kind == Kind::CodePage)
        return {codepage::toUnicode(bytes), true};
    // Stateful: an incomplete last character stays in the decoder, unread.
    // A second mark is a character of the text: it is kept, not dropped.
    QStringDecoder decoder(unicode(kind), QStringConverter::Flag::ConvertInitialBom);
    Decoded out;
    out.text = decoder.decode(bytes);
    out.clean = !decoder.hasError();
    // The first half of a pair whose second half the read did not reach.
    if (kind != Kind::Utf8 && !out.text.isEmpty() && out.text.back().isHighSurrogate())
        out.text.chop(1);
    return out;
}

QByteArray encode(const QString &text, Kind kind)
{
    if (kind == Kind::CodePage)
        return codepage::fromUnicode(text);
    QStringEncoder encoder(unicode(kind), QStringConverter::Flag::Default);
    return encoder.encode(text);
}

bool holds(const QString &text, Kind kind)
{
    return kind != Kind::CodePage || codepage::isRepresentable(text);
}

Decoded decodeWhole(const QByteArray &bytes, Kind kind)
{
    if (kind == Kind::CodePage)
        return decode(bytes, kind);
    // Stateless: a character the bytes end inside is read as a sign.
    QStringDecoder decoder(unicode(kind),
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    Decoded out;
    out.text = decoder.decode(bytes);
    out.clean = !decoder.hasError();
    if (kind == Kind::Utf8)
        return out;
    if (bytes.size() % 2 != 0)
        out.clean = false;
    for (qsizetype i = 0; i < out.text.size(); ++i) {
        const QChar c = out.text.at(i);
        if (c.isHighSurrogate() && i + 1 < out.text.size() && out.text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            out.text[i] = QChar::ReplacementCharacter;
            out.clean = false;
        }
    }
    return out;
}

} // namespace TextEncoding
