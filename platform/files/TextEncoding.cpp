#include "platform/files/TextEncoding.h"

#include "platform/runtime/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextEncoding {

namespace {

bool isUtf16(Kind kind)
{
    return kind != Kind::CodePage && kind != Kind::Utf8;
}

QStringConverter::Encoding unicode(Kind kind)
{
    switch (kind) {
    case Kind::Utf16LE:
    case Kind::Utf16LENoMark:
        return QStringConverter::Utf16LE;
    case Kind::Utf16BE:
    case Kind::Utf16BENoMark:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

// Latin text in UTF-16 has a NUL as the high byte of nearly every unit, and
// almost never as the low one; text in the code page has no NUL at all.
Kind unmarkedUtf16(QByteArrayView head)
{
    const qsizetype units = qMin(head.size(), kHeadBytes) / 2;
    qsizetype nulFirst = 0, nulSecond = 0;
    for (qsizetype i = 0; i < units; ++i) {
        nulFirst += head[2 * i] == '\0';
        nulSecond += head[2 * i + 1] == '\0';
    }
    const auto mostly = [units](qsizetype n) { return units > 0 && 4 * n >= 3 * units; };
    const auto rarely = [units](qsizetype n) { return 4 * n < units; };
    if (mostly(nulSecond) && rarely(nulFirst))
        return Kind::Utf16LENoMark;
    if (mostly(nulFirst) && rarely(nulSecond))
        return Kind::Utf16BENoMark;
    return Kind::CodePage;
}

// Half a surrogate pair stands for no character.
bool replaceHalfPairs(QString &text)
{
    bool found = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
            found = true;
        }
    }
    return found;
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
    return unmarkedUtf16(head);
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
    if (kind == Kind::Utf8)
        return QStringLiteral("UTF-8");
    return isUtf16(kind) ? QStringLiteral("UTF-16") : QStringLiteral("Windows-1252");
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
    if (!isUtf16(kind))
        return out;
    // The first half of a pair whose second half the read did not reach.
    if (!out.text.isEmpty() && out.text.back().isHighSurrogate())
        out.text.chop(1);
    if (replaceHalfPairs(out.text))
        out.clean = false;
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
    if (!isUtf16(kind))
        return out;
    if (replaceHalfPairs(out.text) || bytes.size() % 2 != 0)
        out.clean = false;
    return out;
}

} // namespace TextEncoding
