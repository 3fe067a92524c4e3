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

bool littleEndian(Kind kind)
{
    return kind == Kind::Utf16LE || kind == Kind::Utf16LENoMark;
}

// Of one unit of Latin text in UTF-16: its NUL is its high byte.
enum class Side { None, Low, High };

Side nulSide(QByteArrayView bytes, qsizetype i)
{
    const bool first = bytes[i] == '\0', second = bytes[i + 1] == '\0';
    if (first == second)
        return Side::None;
    return second ? Side::High : Side::Low; // as read little-endian
}

// Latin text in UTF-16 has a NUL as the high byte of nearly every unit, and
// almost never as the low one; text in the code page has no NUL at all. A
// byte lost or gained part way moves the NULs to the other side from there
// on, so the shape is nearly every unit holding one NUL, and the order is
// the one the file starts in.
Kind unmarkedUtf16(QByteArrayView head)
{
    const qsizetype units = qMin(head.size(), kHeadBytes) / 2;
    qsizetype nulFirst = 0, nulSecond = 0, single = 0, both = 0;
    // The side of the first two units in a row that hold their NUL alike.
    Side start = Side::None, previous = Side::None;
    for (qsizetype i = 0; i < units; ++i) {
        nulFirst += head[2 * i] == '\0';
        nulSecond += head[2 * i + 1] == '\0';
        const Side side = nulSide(head, 2 * i);
        single += side != Side::None;
        both += side == Side::None && head[2 * i] == '\0';
        if (start == Side::None && side != Side::None && side == previous)
            start = side;
        previous = side;
    }
    const auto mostly = [units](qsizetype n) { return units > 0 && 4 * n >= 3 * units; };
    const auto rarely = [units](qsizetype n) { return 4 * n < units; };
    const bool le = mostly(nulSecond) && rarely(nulFirst);
    const bool be = mostly(nulFirst) && rarely(nulSecond);
    if (!le && !be && !(mostly(single) && rarely(both)))
        return Kind::CodePage;
    if (start != Side::None)
        return start == Side::High ? Kind::Utf16LENoMark : Kind::Utf16BENoMark;
    return nulFirst > nulSecond ? Kind::Utf16BENoMark : Kind::Utf16LENoMark;
}

// Whether the units from i on hold their NULs on the side other than the
// order's: the text slipped by a byte, not one unit such as U+4E00.
bool slipsAt(QByteArrayView bytes, qsizetype i, bool le)
{
    const Side right = le ? Side::High : Side::Low;
    const Side wrong = le ? Side::Low : Side::High;
    if (nulSide(bytes, i) != wrong)
        return false;
    int wrongs = 0, rights = 0;
    for (qsizetype k = i; k + 1 < bytes.size() && k < i + 16; k += 2) {
        wrongs += nulSide(bytes, k) == wrong;
        rights += nulSide(bytes, k) == right;
    }
    return wrongs >= 2 && wrongs > rights;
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

QList<qsizetype> strayBytes(QByteArrayView bytes, Kind kind)
{
    QList<qsizetype> strays;
    if (!isUtf16(kind))
        return strays;
    const bool le = littleEndian(kind);
    for (qsizetype i = 0, from = 0; i + 1 < bytes.size();) {
        if (!slipsAt(bytes, i, le)) {
            i += 2;
            continue;
        }
        // The byte without its partner: a lost NUL leaves the letter before
        // it in a unit without one NUL, and so does a gained byte; otherwise
        // the slip starts here.
        const qsizetype stray = i - 2 >= from && nulSide(bytes, i - 2) == Side::None ? i - 2 : i;
        strays << stray;
        i = from = stray + 1;
    }
    return strays;
}

namespace {

// UTF-16 units as characters: stateless, a unit cut by the end a sign;
// stateful, it is left out.
QString unitsAsText(const QByteArray &bytes, Kind kind, bool whole, bool &clean)
{
    QStringConverter::Flags flags = QStringConverter::Flag::ConvertInitialBom;
    if (whole)
        flags |= QStringConverter::Flag::Stateless;
    QStringDecoder decoder(unicode(kind), flags);
    const QString text = decoder.decode(bytes);
    clean = clean && !decoder.hasError();
    return text;
}

// A byte that slipped the text shows as the sign, and the units after it
// are read from the byte after it.
Decoded decodeUtf16(const QByteArray &bytes, Kind kind, bool whole)
{
    Decoded out;
    qsizetype from = 0;
    for (qsizetype stray : strayBytes(bytes, kind)) {
        out.text += unitsAsText(bytes.sliced(from, stray - from), kind, true, out.clean);
        out.text += QChar::ReplacementCharacter;
        out.clean = false;
        from = stray + 1;
    }
    const QByteArray rest = bytes.sliced(from);
    out.text += unitsAsText(rest, kind, whole, out.clean);
    if (whole && rest.size() % 2 != 0)
        out.clean = false;
    // The first half of a pair whose second half the read did not reach.
    if (!whole && !out.text.isEmpty() && out.text.back().isHighSurrogate())
        out.text.chop(1);
    if (replaceHalfPairs(out.text))
        out.clean = false;
    return out;
}

} // namespace

Decoded decode(const QByteArray &bytes, Kind kind)
{
    if (kind == Kind::CodePage)
        return {codepage::toUnicode(bytes), true};
    if (isUtf16(kind))
        return decodeUtf16(bytes, kind, false);
    // Stateful: an incomplete last character stays in the decoder, unread.
    // A second mark is a character of the text: it is kept, not dropped.
    QStringDecoder decoder(unicode(kind), QStringConverter::Flag::ConvertInitialBom);
    Decoded out;
    out.text = decoder.decode(bytes);
    out.clean = !decoder.hasError();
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
    if (isUtf16(kind))
        return decodeUtf16(bytes, kind, true);
    // Stateless: a character the bytes end inside is read as a sign.
    QStringDecoder decoder(unicode(kind),
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    Decoded out;
    out.text = decoder.decode(bytes);
    out.clean = !decoder.hasError();
    return out;
}

} // namespace TextEncoding
