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

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Of the unit at i, in the order le: a CR or LF whose NUL stands on the
// order's side (right), or on the other (slipped by a byte).
bool lineEndAt(QByteArrayView bytes, qsizetype i, bool le, bool right)
{
    const char nul = bytes[(le == right) ? i + 1 : i], end = bytes[(le == right) ? i : i + 1];
    return nul == '\0' && isLineEnd(end);
}

// Whether the units from i on, i holding its NUL on the side other than the
// order's, do so for good: the text slipped by a byte there. Characters
// whose low byte is a NUL (U+2500, U+0400, U+3000, U+4E00 ...) do that too,
// but the line they stand in ends as the order has it; slipped text ends
// its line on the other side. A last line without its end slipped when no
// unit of it comes back and a byte is left without a partner. No slip: the
// unit to look on from, past every unit this one decided.
bool slipsAt(QByteArrayView bytes, qsizetype i, bool le, qsizetype &next)
{
    const Side right = le ? Side::High : Side::Low;
    for (qsizetype k = i; k + 1 < bytes.size(); k += 2) {
        if (lineEndAt(bytes, k, le, true)) {
            next = k;
            return false;
        }
        if (lineEndAt(bytes, k, le, false))
            return true;
    }
    next = bytes.size();
    if ((bytes.size() - i) % 2 == 0)
        return false;
    for (qsizetype k = bytes.size() - 3; k >= i; k -= 2)
        if (nulSide(bytes, k) == right) {
            next = k + 2;
            return false;
        }
    return true;
}

char16_t unitOf(char first, char second, bool le)
{
    const char16_t a = uchar(first), b = uchar(second);
    return le ? char16_t(a | b << 8) : char16_t(a << 8 | b);
}

// How likely a unit is one of the text's around a stray byte: a separator
// best, then a Latin letter, a character of another script, and least a
// control character or NUL, which no text holds.
int likeText(char16_t unit)
{
    if (unit == u'\t' || unit == u'\r' || unit == u'\n')
        return 4;
    if (unit >= 0x20 && unit < 0x100)
        return 3;
    if ((unit & 0xFF) != 0 && (unit >> 8) != 0)
        return 1;
    return unit >= 0x100 ? 1 : 0;
}

// How many bytes without a partner reading bytes in the order le finds.
qsizetype strayCount(QByteArrayView bytes, bool le);

// Latin text in UTF-16 has a NUL as the high byte of nearly every unit, and
// almost never as the low one; text in the code page has no NUL at all. A
// byte lost or gained part way moves the NULs to the other side from there
// on, so the shape is nearly every unit holding one NUL. Text of other
// scripts holds fewer NULs, but its line ends are units with one NUL, which
// no text in the code page has. The order is the one that finds fewer bytes
// without a partner, else the one the file starts in.
Kind unmarkedUtf16(QByteArrayView head)
{
    const qsizetype units = qMin(head.size(), kHeadBytes) / 2;
    qsizetype nulFirst = 0, nulSecond = 0, single = 0, both = 0, lineEnds = 0, endBytes = 0;
    // The side of the first two units in a row that hold their NUL alike.
    Side start = Side::None, previous = Side::None;
    for (qsizetype i = 0; i < units; ++i) {
        nulFirst += head[2 * i] == '\0';
        nulSecond += head[2 * i + 1] == '\0';
        const Side side = nulSide(head, 2 * i);
        single += side != Side::None;
        both += side == Side::None && head[2 * i] == '\0';
        lineEnds += lineEndAt(head, 2 * i, true, true) || lineEndAt(head, 2 * i, false, true);
        endBytes += isLineEnd(head[2 * i]) + isLineEnd(head[2 * i + 1]);
        if (start == Side::None && side != Side::None && side == previous)
            start = side;
        previous = side;
    }
    const auto mostly = [units](qsizetype n) { return units > 0 && 4 * n >= 3 * units; };
    const auto rarely = [units](qsizetype n) { return 4 * n < units; };
    const bool le = mostly(nulSecond) && rarely(nulFirst);
    const bool be = mostly(nulFirst) && rarely(nulSecond);
    // Line ends of the code page stand beside letters, not NULs.
    const bool lined = lineEnds > 0 && 2 * lineEnds >= endBytes && 8 * single >= units && 8 * both < single;
    if (!le && !be && !(mostly(single) && rarely(both)) && !lined)
        return Kind::CodePage;
    const QByteArrayView read = head.first(qMin(head.size(), kHeadBytes));
    const qsizetype asLE = strayCount(read, true), asBE = strayCount(read, false);
    if (asLE != asBE)
        return asLE < asBE ? Kind::Utf16LENoMark : Kind::Utf16BENoMark;
    if (start != Side::None)
        return start == Side::High ? Kind::Utf16LENoMark : Kind::Utf16BENoMark;
    return nulFirst > nulSecond ? Kind::Utf16BENoMark : Kind::Utf16LENoMark;
}

// The stray bytes of bytes read in the order le.
QList<qsizetype> strays(QByteArrayView bytes, bool le)
{
    QList<qsizetype> out;
    // from: where the units of the part being read begin.
    const Side wrong = le ? Side::Low : Side::High;
    for (qsizetype i = 0, from = 0; i + 1 < bytes.size();) {
        qsizetype next = i + 2;
        if (nulSide(bytes, i) != wrong || !slipsAt(bytes, i, le, next)) {
            i = next;
            continue;
        }
        // The byte without its partner is one of the last three: the unit
        // the other two make that reads most like text tells which. Ties go
        // to a lost NUL (the letter before it left in a unit without one)
        // or a gained byte before the unit that slipped.
        qsizetype stray = i;
        if (i - 2 >= from) {
            const char a = bytes[i - 2], b = bytes[i - 1], c = bytes[i];
            const bool noNul = nulSide(bytes, i - 2) == Side::None;
            struct Choice {
                qsizetype at;
                int score;
            };
            Choice choices[] = {{i - 2, likeText(unitOf(b, c, le))}, {i, likeText(unitOf(a, b, le))},
                                {i - 1, likeText(unitOf(a, c, le))}};
            if (!noNul)
                std::swap(choices[0], choices[1]);
            Choice best = choices[0];
            for (const Choice &choice : choices)
                if (choice.score > best.score)
                    best = choice;
            stray = best.at;
        }
        out << stray;
        // A stray inside a unit leaves the bytes either side of it one unit.
        i = from = (stray - from) % 2 == 0 ? stray + 1 : stray + 2;
    }
    return out;
}

qsizetype strayCount(QByteArrayView bytes, bool le)
{
    const qsizetype n = strays(bytes, le).size();
    // An odd count of bytes is a whole file (a cut head is even): a byte
    // left over at its end is one without a partner too.
    return n + (bytes.size() % 2 != 0 && (bytes.size() - n) % 2 != 0 ? 1 : 0);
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
    if (!isUtf16(kind))
        return {};
    return strays(bytes, littleEndian(kind));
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
// are read without it: from the byte after it, or, for a byte inside a
// unit, with the bytes either side of it as that unit.
Decoded decodeUtf16(const QByteArray &bytes, Kind kind, bool whole)
{
    Decoded out;
    QByteArray kept;
    kept.reserve(bytes.size());
    QList<qsizetype> signs; // the units of kept the signs stand before
    qsizetype from = 0;
    for (qsizetype stray : strayBytes(bytes, kind)) {
        kept += bytes.sliced(from, stray - from);
        signs << (kept.size() & ~qsizetype(1));
        from = stray + 1;
    }
    kept += bytes.sliced(from);
    qsizetype at = 0;
    for (qsizetype sign : signs) {
        out.text += unitsAsText(kept.sliced(at, sign - at), kind, true, out.clean);
        out.text += QChar::ReplacementCharacter;
        out.clean = false;
        at = sign;
    }
    const QByteArray rest = kept.sliced(at);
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
