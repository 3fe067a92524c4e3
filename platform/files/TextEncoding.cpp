#include "platform/files/TextEncoding.h"

#include "platform/runtime/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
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

char16_t unitOf(char first, char second, bool le)
{
    const char16_t a = uchar(first), b = uchar(second);
    return le ? char16_t(a | b << 8) : char16_t(a << 8 | b);
}

// How likely a unit is one of the text's: a separator best, then a Latin
// letter, a character of another script, and least a control character or
// NUL, which no text holds.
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

// A unit no text holds: a control character other than a separator, a
// noncharacter, a code point no script has, a private one.
bool noText(char16_t unit)
{
    if (unit == u'\t' || unit == u'\r' || unit == u'\n')
        return false;
    if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || unit >= 0xFFFE)
        return true;
    const QChar::Category category = QChar::category(char32_t(unit));
    return category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse;
}

// A TAB, CR or LF at p whose NUL was lost, read in the order le from the
// unit before it: its byte stands first in a unit whose other byte is no
// NUL, where a separator stands: after the CR of a CR LF, or after a
// letter or figure of the text (a description, a price). A unit like that
// after another separator is a letter holding the byte (U+4E0A at a row's
// start), not a slip.
bool loneSeparatorAt(QByteArrayView bytes, qsizetype p, bool le)
{
    const char c = bytes[p];
    if (p < 2 || p + 1 >= bytes.size() || !(c == '\t' || isLineEnd(c)) || bytes[p + 1] == '\0')
        return false;
    // The unit after it, read without it, is text: a byte gained after
    // the separator reads as none.
    if (p + 2 < bytes.size() && noText(unitOf(bytes[p + 1], bytes[p + 2], le)))
        return false;
    const char16_t before = unitOf(bytes[p - 2], bytes[p - 1], le);
    if (before == u'\r')
        return c == '\n';
    return before >= 0x20 && before < 0x100;
}

// A reading of bytes in an order costs what its units are like as text (a
// unit no text holds much, a TAB or line end least, a Latin letter less
// than a letter of another script), and each byte it reads without a
// partner (a byte lost or gained) more than a run of letters can make up.
// A slip moves where the units start, never their order: past it the
// units read as written again, and the separators of the rows after it
// tell where they start. A separator whose NUL was lost is read as itself.
constexpr qint64 kStrayCost = 1000;
constexpr qint64 kNoTextCost = 400;
constexpr qint64 kSeparatorCost = -300;

qint64 unitCost(char16_t unit)
{
    if (unit == u'\t' || unit == u'\r' || unit == u'\n')
        return kSeparatorCost;
    return noText(unit) ? kNoTextCost : -likeText(unit);
}

// The bytes the cheapest reading in the order le reads without a partner.
QList<qsizetype> strays(QByteArrayView bytes, bool le)
{
    const qsizetype n = bytes.size();
    // least[j]: the cost of the cheapest reading of the bytes from j on.
    constexpr qint64 kNone = std::numeric_limits<qint64>::max() / 2;
    QList<qint64> least(n + 1, kNone);
    least[n] = 0;
    const auto unitAt = [&](qsizetype j) { return unitCost(unitOf(bytes[j], bytes[j + 1], le)); };
    // A file's first byte is taken alone only where that reads better, not
    // where a slip after it could stand as well: the file starts there.
    const auto alone = [&](qsizetype j) {
        return (loneSeparatorAt(bytes, j, le) ? kStrayCost + kSeparatorCost : kStrayCost) + (j == 0 ? 1 : 0);
    };
    const auto inside = [&](qsizetype j) { return kStrayCost + unitCost(unitOf(bytes[j], bytes[j + 2], le)); };
    for (qsizetype j = n - 1; j >= 0; --j) {
        qint64 best = alone(j) + least[j + 1];
        if (j + 2 <= n)
            best = qMin(best, unitAt(j) + least[j + 2]);
        if (j + 3 <= n)
            best = qMin(best, inside(j) + least[j + 3]);
        least[j] = best;
    }
    // From the start, a byte alone as early as the cheapest reading has
    // it: a gained byte, or the letter whose NUL was lost, is the stray,
    // not a letter after it.
    QList<qsizetype> out;
    for (qsizetype j = 0; j < n;) {
        if (alone(j) + least[j + 1] == least[j]) {
            out << j;
            j += 1;
        } else if (j + 2 <= n && unitAt(j) + least[j + 2] == least[j]) {
            j += 2;
        } else {
            out << j + 1;
            j += 3;
        }
    }
    return out;
}

// What the reading with the bytes alone stray finds before byte at: bytes
// without a partner and units no text holds, and separators.
struct Tally {
    qsizetype faults = 0;
    qsizetype separators = 0;
    qint64 cost = 0; // of the reading, its letters too (see unitCost)
    // Reads more like text: fewer faults, then more separators.
    bool alike(const Tally &other) const { return faults == other.faults && separators == other.separators; }
    bool betterThan(const Tally &other) const
    {
        return faults != other.faults ? faults < other.faults : separators > other.separators;
    }
};

Tally tallyBefore(QByteArrayView bytes, bool le, const QList<qsizetype> &stray, qsizetype at)
{
    Tally tally;
    qsizetype next = 0, held = -1; // held: the first byte of a unit read
    for (qsizetype k = 0; k < at; ++k) {
        if (next < stray.size() && stray[next] == k) {
            ++next;
            ++tally.faults;
            tally.cost += kStrayCost;
        } else if (held < 0) {
            held = k;
        } else {
            const char16_t unit = unitOf(bytes[held], bytes[k], le);
            held = -1;
            tally.cost += unitCost(unit);
            tally.faults += noText(unit);
            tally.separators += unit == u'\t' || unit == u'\r' || unit == u'\n';
        }
    }
    // A byte left at the end of the file has no partner.
    tally.faults += held >= 0 && at == bytes.size();
    return tally;
}

// Whether the byte at p is a TAB, CR or LF that stands in a UTF-16 unit
// with a NUL, in either order: text in the code page has none.
bool separatorUnitAt(QByteArrayView bytes, qsizetype p)
{
    const char c = bytes[p];
    if (c != '\t' && !isLineEnd(c))
        return false;
    return (p > 0 && bytes[p - 1] == '\0') || (p + 1 < bytes.size() && bytes[p + 1] == '\0');
}

// UTF-16 without a mark, told from the whole file. Latin text holds a NUL
// as the high byte of nearly every unit; text of every script ends its
// lines and cells in units of a NUL and a TAB, CR or LF, which text in the
// code page never has (it holds no NUL at all). Bytes 0x0A and 0x0D inside
// letters (U+4E0A, U+4E0D) are no line ends. The order is the one that
// reads the file's start better (before the first slip either reading
// finds), then the whole file, else the one its first NULs stand in.
// sure: false when both orders read alike and no NUL tells.
Kind unmarkedUtf16(QByteArrayView bytes, bool &sure)
{
    sure = true;
    if (!bytes.contains('\0'))
        return Kind::CodePage;
    const qsizetype units = bytes.size() / 2;
    qsizetype nulFirst = 0, nulSecond = 0, single = 0, both = 0, separators = 0;
    // The side of the first two units in a row that hold their NUL alike.
    Side start = Side::None, previous = Side::None;
    for (qsizetype i = 0; i < units; ++i) {
        nulFirst += bytes[2 * i] == '\0';
        nulSecond += bytes[2 * i + 1] == '\0';
        const Side side = nulSide(bytes, 2 * i);
        single += side != Side::None;
        both += side == Side::None && bytes[2 * i] == '\0';
        if (start == Side::None && side != Side::None && side == previous)
            start = side;
        previous = side;
    }
    // Line ends of the code page: a CR or LF with no NUL beside it. Text
    // in the code page has them at both sides of a unit alike; UTF-16 only
    // inside letters of one side (U+4E0A, U+0D0A), however it slipped.
    qsizetype loneEven = 0, loneOdd = 0;
    for (qsizetype p = 0; p < bytes.size(); ++p) {
        const bool unit = separatorUnitAt(bytes, p);
        separators += unit;
        if (!unit && isLineEnd(bytes[p]))
            ++(p % 2 ? loneOdd : loneEven);
    }
    const auto mostly = [units](qsizetype n) { return units > 0 && 4 * n >= 3 * units; };
    const auto rarely = [units](qsizetype n) { return 4 * n < units; };
    const bool latin = (mostly(nulSecond) && rarely(nulFirst)) || (mostly(nulFirst) && rarely(nulSecond))
                       || (mostly(single) && rarely(both));
    // A stray NUL beside one line end of a text in the code page is no
    // UTF-16: its other lines end as the code page's do.
    const bool separated = separators > qMin(loneEven, loneOdd);
    if (!latin && !separated)
        return Kind::CodePage;
    const QList<qsizetype> asLE = strays(bytes, true), asBE = strays(bytes, false);
    // The order the file starts in: the one that reads it better up to
    // the first byte either reads alone; then the one with fewer faults in
    // the whole file; of two alike, not one that takes the file's first
    // byte alone where the other reads all but a byte left at its end;
    // then more separators; then the one whose letters read more like
    // text up to that first byte.
    const qsizetype first = qMin(asLE.value(0, bytes.size()), asBE.value(0, bytes.size()));
    const Tally startLE = tallyBefore(bytes, true, asLE, first), startBE = tallyBefore(bytes, false, asBE, first);
    const Tally allLE = tallyBefore(bytes, true, asLE, bytes.size()),
                allBE = tallyBefore(bytes, false, asBE, bytes.size());
    const auto startsAlone = [&](const QList<qsizetype> &one, const QList<qsizetype> &other) {
        return one.value(0, -1) == 0 && other.size() <= 1 && other.value(0, bytes.size() - 1) == bytes.size() - 1;
    };
    bool le = true, told = true;
    if (!startLE.alike(startBE))
        le = startLE.betterThan(startBE);
    else if (allLE.faults != allBE.faults)
        le = allLE.faults < allBE.faults;
    else if (startsAlone(asLE, asBE) != startsAlone(asBE, asLE))
        le = startsAlone(asBE, asLE);
    else if (allLE.separators != allBE.separators)
        le = allLE.separators > allBE.separators;
    else if (startLE.cost != startBE.cost)
        le = startLE.cost < startBE.cost;
    else
        told = false;
    if (!told) {
        sure = start != Side::None;
        le = start != Side::None ? start == Side::High : nulFirst <= nulSecond;
    }
    // Separators alone tell UTF-16 where its reading is text: the units
    // of a reading that is not are no text or without a partner.
    if (!latin && 8 * (le ? allLE : allBE).faults > units)
        return Kind::CodePage;
    return le ? Kind::Utf16LENoMark : Kind::Utf16BENoMark;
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

Kind detect(QByteArrayView bytes, bool *sure)
{
    bool decided = true;
    Kind kind;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        kind = Kind::Utf8;
    else if (bytes.startsWith("\xFF\xFE"))
        kind = Kind::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        kind = Kind::Utf16BE;
    else
        kind = unmarkedUtf16(bytes, decided);
    if (sure)
        *sure = decided;
    return kind;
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
    struct Sign {
        qsizetype at; // the unit of kept it stands before
        QChar shown;  // the sign, or the separator a stray byte was
    };
    QList<Sign> signs;
    qsizetype from = 0;
    // A read cut inside a unit leaves its last byte to the decoder.
    const QByteArray read = whole || bytes.size() % 2 == 0 ? bytes : bytes.chopped(1);
    for (qsizetype stray : strayBytes(read, kind)) {
        kept += bytes.sliced(from, stray - from);
        const char c = bytes[stray];
        const bool separator = c == '\t' || c == '\r' || c == '\n';
        signs.append({kept.size() & ~qsizetype(1), separator ? QChar(uchar(c)) : QChar::ReplacementCharacter});
        out.mended += separator;
        from = stray + 1;
    }
    kept += bytes.sliced(from);
    qsizetype at = 0;
    for (const Sign &sign : signs) {
        out.text += unitsAsText(kept.sliced(at, sign.at - at), kind, true, out.clean);
        out.text += sign.shown;
        out.clean = false;
        at = sign.at;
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
