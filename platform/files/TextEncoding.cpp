#include "platform/files/TextEncoding.h"

#include "platform/runtime/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>

namespace TextEncoding {

bool isUtf16(Kind kind)
{
    return kind != Kind::CodePage && kind != Kind::Utf8 && kind != Kind::Utf8NoMark;
}

namespace {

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

// A unit text of Windows holds although no script has it: a letter of the
// private use area (Windows' end-user-defined characters, an icon font's
// signs, a symbol font's letters such as the bullet U+F0B7) and a Windows
// quote or dash that reached the file as its code page byte (U+0092).
// Neither is a slip nor tells an order.
bool rareText(char16_t unit)
{
    if (unit >= 0xE000 && unit <= 0xF8FF)
        return true;
    // The code page's quotes, as their bytes ("Owner\u0092s").
    return unit >= 0x91 && unit <= 0x94;
}

// A unit no text holds: a control character other than a separator, a
// noncharacter, a code point no script has.
bool noTextAsTold(char16_t unit)
{
    if (unit == u'\t' || unit == u'\r' || unit == u'\n')
        return false;
    if (rareText(unit))
        return false;
    if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || unit >= 0xFFFE)
        return true;
    return QChar::category(char32_t(unit)) == QChar::Other_NotAssigned;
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

// What the detector asks of a unit, told once for every unit: a reading
// looks each up instead of asking Unicode's tables again.
struct UnitFacts {
    std::array<qint16, 0x10000> cost{};
    std::array<bool, 0x10000> noText{};
};

const UnitFacts &unitFacts()
{
    static const std::unique_ptr<const UnitFacts> facts = [] {
        auto f = std::make_unique<UnitFacts>();
        for (uint u = 0; u < 0x10000; ++u) {
            const char16_t unit = char16_t(u);
            f->noText[u] = noTextAsTold(unit);
            if (unit == u'\t' || unit == u'\r' || unit == u'\n')
                f->cost[u] = qint16(kSeparatorCost);
            else if (rareText(unit))
                f->cost[u] = 0;
            else
                f->cost[u] = qint16(f->noText[u] ? kNoTextCost : -likeText(unit));
        }
        return f;
    }();
    return *facts;
}

bool noText(char16_t unit)
{
    return unitFacts().noText[unit];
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

bool isSeparator(char16_t unit)
{
    return unit == u'\t' || unit == u'\r' || unit == u'\n';
}

// What a reading finds: bytes without a partner and units no text holds,
// separators, and units of Latin text or separators (each holding a NUL).
struct Tally {
    qsizetype faults = 0;
    qsizetype separators = 0;
    qsizetype wide = 0; // TABs, line ends and ASCII letters, figures, signs and spaces
    qint64 cost = 0;    // of the reading, its letters too (see UnitFacts)
    void add(char16_t unit)
    {
        const UnitFacts &facts = unitFacts();
        cost += facts.cost[unit];
        faults += facts.noText[unit];
        separators += isSeparator(unit);
        wide += isSeparator(unit) || (unit >= 0x20 && unit < 0x7F);
    }
    void addStray()
    {
        ++faults;
        cost += kStrayCost;
    }
    // Reads more like text: fewer faults, then more separators.
    bool alike(const Tally &other) const { return faults == other.faults && separators == other.separators; }
    bool betterThan(const Tally &other) const
    {
        return faults != other.faults ? faults < other.faults : separators > other.separators;
    }
};

// The cheapest reading of the bytes in the order le: each byte read alone
// (without a partner) is given to stray, each unit read to unit, from the
// start. One pass back through the bytes finds the cheapest way on from
// each byte and keeps only that choice (a byte each); one pass forward
// follows the choices. Linear in time, a byte of memory for each byte.
template <typename Stray, typename Unit>
void cheapestReading(QByteArrayView bytes, bool le, Stray stray, Unit unit)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return;
    enum : quint8 { Alone, Whole, Inside };
    const std::unique_ptr<quint8[]> choice(new quint8[n]);
    const std::array<qint16, 0x10000> &costOf = unitFacts().cost;
    const auto unitAt = [&](qsizetype a, qsizetype b) { return unitOf(bytes[a], bytes[b], le); };
    // A file's first byte is taken alone only where that reads better, not
    // where a slip after it could stand as well: the file starts there.
    const auto alone = [&](qsizetype j) {
        const char c = bytes[j];
        const bool separator = (c == '\t' || isLineEnd(c)) && loneSeparatorAt(bytes, j, le);
        return (separator ? kStrayCost + kSeparatorCost : kStrayCost) + (j == 0 ? 1 : 0);
    };
    constexpr qint64 kNone = std::numeric_limits<qint64>::max() / 2;
    // The cheapest reading of the bytes from j + 1, j + 2 and j + 3 on.
    qint64 from1 = 0, from2 = kNone, from3 = kNone;
    for (qsizetype j = n - 1; j >= 0; --j) {
        // Of readings that cost alike, one that takes a byte alone as early
        // as it can: a gained byte, or the letter whose NUL was lost, is
        // the stray, not a letter after it.
        qint64 best = alone(j) + from1;
        quint8 how = Alone;
        if (j + 2 <= n) {
            const qint64 whole = costOf[unitAt(j, j + 1)] + from2;
            if (whole < best)
                best = whole, how = Whole;
        }
        if (j + 3 <= n) {
            const qint64 inside = kStrayCost + costOf[unitAt(j, j + 2)] + from3;
            if (inside < best)
                best = inside, how = Inside;
        }
        choice[j] = how;
        from3 = from2;
        from2 = from1;
        from1 = best;
    }
    for (qsizetype j = 0; j < n;) {
        switch (choice[j]) {
        case Alone:
            stray(j);
            j += 1;
            break;
        case Whole:
            unit(unitAt(j, j + 1));
            j += 2;
            break;
        default:
            stray(j + 1);
            unit(unitAt(j, j + 2));
            j += 3;
        }
    }
}

// The bytes the cheapest reading in the order le reads without a partner.
QList<qsizetype> strays(QByteArrayView bytes, bool le)
{
    QList<qsizetype> out;
    cheapestReading(bytes, le, [&](qsizetype j) { out << j; }, [](char16_t) {});
    return out;
}

// The cheapest reading in one order, as the detector weighs it: where its
// bytes without a partner are, and what it finds in the whole file.
struct Reading {
    qsizetype strays = 0;
    qsizetype first = -1, last = -1; // the first and last byte read alone
    Tally all;
    bool clean() const { return strays == 0 && all.faults == 0; }
};

Reading readingOf(QByteArrayView bytes, bool le)
{
    Reading r;
    cheapestReading(
        bytes, le,
        [&](qsizetype j) {
            if (r.strays++ == 0)
                r.first = j;
            r.last = j;
            r.all.addStray();
        },
        [&](char16_t unit) { r.all.add(unit); });
    return r;
}

// What the units of bytes before at, read in the order le from the start
// with no byte alone, find.
Tally tallyBefore(QByteArrayView bytes, bool le, qsizetype at)
{
    Tally tally;
    for (qsizetype k = 0; k + 1 < at; k += 2)
        tally.add(unitOf(bytes[k], bytes[k + 1], le));
    // A byte left at the end of the file has no partner.
    tally.faults += at == bytes.size() && at % 2 != 0;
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

// How the bytes without a mark stand in UTF-16 units of one order, aligned
// from the file's start: letters of the scripts U+0100 to U+1FFF (Greek,
// Cyrillic, Hebrew, Arabic, the Indic scripts, Thai ...), each with a byte
// from 0x01 to 0x1F other than TAB, LF and CR, which text in the code page
// holds after each cell ("a\t1\r").
qsizetype narrowUnits(QByteArrayView bytes, bool le)
{
    const auto separator = [](char c) { return c == '\t' || isLineEnd(c); };
    qsizetype n = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = unitOf(bytes[i], bytes[i + 1], le);
        // LF then CR, U+0D0A in little-endian order, is no line end of a
        // text in the code page: a Malayalam letter.
        const bool codePageEnds =
            separator(bytes[i]) && separator(bytes[i + 1]) && !(bytes[i] == '\n' && bytes[i + 1] == '\r');
        // A letter or figure before a TAB or line end is a cell of the code
        // page ("a\t1\r"): U+09xx, U+0Axx and U+0Dxx are left to rule 4.
        const bool cellEnd = separator(char(unit >> 8));
        n += unit >= 0x100 && unit < 0x2000 && !noText(unit) && !codePageEnds && !cellEnd;
    }
    return n;
}

// Valid UTF-8 holding at least one character of two or more bytes; a
// character cut by the end of the bytes (a read that stopped inside it)
// is left out of the judgement.
bool multiByteUtf8(QByteArrayView bytes)
{
    qsizetype whole = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const uchar c = uchar(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back)
            whole = bytes.size() - back;
        break;
    }
    const QByteArrayView body = bytes.first(whole);
    return std::any_of(body.begin(), body.end(), [](char c) { return uchar(c) >= 0x80; }) && body.isValidUtf8();
}

// Whether bytes hold a whole UTF-8 character of two or more bytes: in
// bytes that are no UTF-8 as a whole, the sign of UTF-8 that was damaged.
bool holdsUtf8Letters(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length > 0 && i + length <= bytes.size() && bytes.sliced(i, length).isValidUtf8())
            return true;
    }
    return false;
}

// The order of UTF-16 without a mark whose shape (the separators beside a
// NUL, the NULs of Latin text) said UTF-16: the one that reads the file's
// start better, up to the first byte either order reads alone; then the
// one with fewer faults in the whole file; of two alike, not one that
// takes the file's first byte alone where the other reads all but a byte
// left at its end; then more separators. Each of those is evidence; the
// last, the one whose letters read more like text up to that first byte,
// is only the most likely reading, not sure. Where the start and the
// whole file's faults each tell an order and not the same one, the
// start's reading shows (Latin read in the wrong order is text too, so
// fewer faults may be no more than that), but not for sure: a letter or a
// byte of damage in line 1 never decides the order of the whole file.
struct Order {
    bool le = true;
    bool decided = true;
    bool torn = false;    // two readings the bytes cannot tell apart: no shape decides either
    qsizetype faults = 0; // of the reading in that order, the whole file
    Tally all;            // of the reading in that order, the whole file
};

Order orderOf(QByteArrayView bytes, const Reading &asLE, const Reading &asBE)
{
    const qsizetype n = bytes.size();
    const auto firstOf = [n](const Reading &r) { return r.strays > 0 ? r.first : n; };
    const qsizetype first = qMin(firstOf(asLE), firstOf(asBE));
    // Read whole in both orders, the start is the whole file.
    const auto startOf = [&](const Reading &r, bool le) {
        return first == n && r.strays == 0 ? r.all : tallyBefore(bytes, le, first);
    };
    const Tally startLE = startOf(asLE, true), startBE = startOf(asBE, false);
    const Tally &allLE = asLE.all, &allBE = asBE.all;
    // One order takes the file's first byte alone; the other reads every
    // byte but the last: a byte added at the end, not one lost at the start.
    const auto startsAlone = [&](const Reading &one, const Reading &other) {
        return one.strays > 0 && one.first == 0 && other.strays <= 1 && (other.strays == 0 || other.first == n - 1);
    };
    // One order takes one byte alone among the first three, the other only
    // the last, a CR or LF after a line end unit: a slip at the start, or
    // an editor's line end byte added after whole rows, which the bytes do
    // not tell apart.
    const auto eitherEnd = [&](const Reading &one, const Reading &other, bool otherLE) {
        if (!(one.strays == 1 && one.first < 3 && other.strays == 1 && other.first == n - 1 && isLineEnd(bytes[n - 1])))
            return false;
        // Whole rows before that last byte, in the other order.
        const char16_t before = unitOf(bytes[n - 3], bytes[n - 2], otherLE);
        return before == u'\r' || before == u'\n';
    };
    // Of those, rows that end CR LF and then an LF alone: an LF appended
    // in one byte (as an editor ends a file). The other reading would end
    // its CR LF rows with an LF row, two kinds of line end in its last two
    // rows, and have lost its first byte besides: this order, for sure.
    const auto appendedLineFeed = [&](const Reading &one, const Reading &other, bool otherLE) {
        return n >= 5 && eitherEnd(one, other, otherLE) && bytes[n - 1] == '\n'
               && unitOf(bytes[n - 3], bytes[n - 2], otherLE) == u'\n'
               && unitOf(bytes[n - 5], bytes[n - 4], otherLE) == u'\r';
    };
    Order order;
    const auto settle = [&] {
        order.all = order.le ? allLE : allBE;
        order.faults = order.all.faults;
        return order;
    };
    if (n >= 5 && (appendedLineFeed(asLE, asBE, false) || appendedLineFeed(asBE, asLE, true))) {
        order.le = appendedLineFeed(asBE, asLE, true);
        return settle();
    }
    if (!startLE.alike(startBE) && allLE.faults != allBE.faults
        && startLE.betterThan(startBE) != (allLE.faults < allBE.faults)) {
        order.le = startLE.betterThan(startBE);
        order.decided = false, order.torn = true;
        return settle();
    }
    if (!startLE.alike(startBE))
        order.le = startLE.betterThan(startBE);
    else if (allLE.faults != allBE.faults)
        order.le = allLE.faults < allBE.faults;
    else if (startsAlone(asLE, asBE) != startsAlone(asBE, asLE))
        order.le = startsAlone(asBE, asLE);
    else if (allLE.separators != allBE.separators)
        order.le = allLE.separators > allBE.separators;
    else {
        order.decided = false;
        order.le = startLE.cost != startBE.cost ? startLE.cost < startBE.cost : true; // Windows' "Unicode" is LE
    }
    if (n >= 3 && (eitherEnd(asLE, asBE, false) || eitherEnd(asBE, asLE, true)))
        order.decided = false, order.torn = true;
    return settle();
}

// The bytes without a mark: the rules, in the order they are tried, each
// named by the Rule that a verdict it gives carries. A byte-order mark,
// tried before them, decides for sure (Rule::Mark), and no bytes are the
// code page (Rule::NoBytes). "Sure" is said only where a rule below says
// so; elsewhere the kind is the most likely reading, and the reader names
// the doubt and asks before a write. Sure is said only on evidence that
// damage (a byte lost, gained or made a NUL here and there) cannot make.
//
//  1. Script shape (Rule::ScriptShape). In one byte order at least half
//     the units, four or more, are letters of U+0100 to U+1FFF (Greek,
//     Cyrillic, Hebrew, Arabic, Thai ...; not U+09xx, U+0Axx, U+0Dxx,
//     whose high byte is a TAB, LF or CR after a cell of the code page),
//     and fewer in the other order: UTF-16.
//     Why: such a unit holds a byte from 0x01 to 0x1F, which 8-bit text
//     holds only as a TAB or line end, one or two a line, never in every
//     second byte. Latin (a NUL in each unit) and U+2500, U+3000, U+4E00
//     (a NUL in the other byte) read as each other in the two orders, so
//     they are left to rules 3 and 4. The order is orderOf's (the start of
//     the file, then its faults); where that finds nothing, the shape's.
//     Sure, unless orderOf finds the two orders torn: the start and the
//     whole file's faults tell different orders, or (see eitherEnd) a byte
//     alone near the start in one order, a line end byte alone at the end
//     in the other. Rows ending CR LF and then an LF byte alone are not
//     torn: an LF appended in one byte, that order for sure (the other
//     would end CR LF rows with an LF row and have lost its first byte).
//  2. No NUL and no script shape: 8-bit text, rules 5 to 7.
//  3. Latin NULs (Rule::LatinNuls). Two NULs or more, one in nearly every
//     unit: UTF-16, in orderOf's order. Why: UTF-16 holds a NUL in the
//     unit of each TAB, line end and Latin letter or figure; damage leaves
//     a NUL here and there, never in three units of four. Sure when
//     orderOf's evidence differs between the orders (fewer faults, more
//     separators, a byte added at the end) or the NULs of the file's first
//     units stand at one side beside letters, figures and spaces (not
//     beside '%', which U+2500 read the other way is), unless torn.
//  4. Separator NULs (Rule::SeparatorNuls). Two NULs or more beside TABs
//     and line ends (not in a run of three or more) that outnumber the
//     code page's own line ends (CR or LF with no NUL beside it) of the
//     scarcer parity, and a reading in orderOf's order with few faults:
//     UTF-16 in that order. Why: the code page holds no NUL, and its line
//     ends fall on both parities; CJK in UTF-16 holds NULs only in its
//     separators, figures and spaces. Sure only when orderOf decides and
//     that reading holds three units or more of Latin text or separators
//     (each a NUL and an ASCII byte), more than twice the code page's line
//     ends of the scarcer parity: two NULs beside a TAB (as a tool that
//     pastes a UTF-16 TAB leaves them) or in a list's empty rows are what
//     damage makes, and one NUL is one byte of damage. Evidence that weak
//     gives UTF-16 only where its reading has no fault at all (one CJK
//     line and its line end); else the bytes go on to rules 8 and 6.
//  5. Valid UTF-8 with a character of two or more bytes (a character cut
//     by the end aside): UTF-8 without a mark (Rule::Utf8), sure when it
//     holds no NUL. Why: 8-bit text of the code page would need an
//     accented capital followed by symbols of 0x80 to 0xBF to form one,
//     which no word holds. Bytes that are no UTF-8 are never read as it.
//  6. Anything else: the code page (Rule::CodePage). Sure when it holds no
//     NUL, no control character but TAB, line ends, form feed, SUB and ESC
//     (each of which a UTF-16 letter of rule 1's scripts may be), and no
//     whole UTF-8 letter among bytes that are no UTF-8 (UTF-8 an editor
//     damaged).
//  7. One wide line (Rule::WideLine). No NUL, no gap (space, TAB, line
//     end), six bytes or more and an even number of them, a quarter above
//     0x7F, and one order reads every unit as text: UTF-16 in that order,
//     never sure (one line of Chinese, Korean or emoji without a line
//     end). Tried before rule 6.
//  8. NULs without line ends (Rule::NulsWithoutLineEnds). Two NULs or more
//     where rules 3 and 4 did not decide, no code page line end at both
//     parities, and one order reads every unit as text: UTF-16 in that
//     order, never sure (one line of CJK with an ideographic space, U+3000,
//     and no line end). Tried before rules 5 and 6.
Verdict unmarked(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    const auto mostly = [units](qsizetype n) { return units > 0 && 4 * n >= 3 * units; };
    const qsizetype narrowLE = narrowUnits(bytes, true), narrowBE = narrowUnits(bytes, false);
    // Rule 1: UTF-16 by the shape of one order; a slip at the start makes
    // one order look like the other, so orderOf tells which, and the shape
    // only where orderOf finds nothing.
    const auto scriptShaped = [units](qsizetype n) { return n >= 4 && 2 * n >= units; };
    const bool scriptLE = scriptShaped(narrowLE) && narrowBE < narrowLE,
               scriptBE = scriptShaped(narrowBE) && narrowLE < narrowBE;
    const qsizetype nuls = bytes.count('\0');
    const bool utf8 = multiByteUtf8(bytes);
    // Each order's cheapest reading, made once and only where a rule asks.
    std::optional<Reading> readings[2];
    const auto reading = [&](bool le) -> const Reading & {
        std::optional<Reading> &r = readings[le ? 0 : 1];
        if (!r)
            r = readingOf(bytes, le);
        return *r;
    };
    const auto unmarkedIn = [](bool le) { return le ? Kind::Utf16LENoMark : Kind::Utf16BENoMark; };
    // Rule 2, and rule 7.
    if (nuls == 0 && !scriptLE && !scriptBE) {
        if (utf8)
            return {Kind::Utf8NoMark, true, Rule::Utf8};
        const auto gap = [](char c) { return c == ' ' || c == '\t' || isLineEnd(c); };
        const qsizetype high = std::count_if(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
        if (bytes.size() >= 6 && bytes.size() % 2 == 0 && 4 * high >= bytes.size()
            && std::none_of(bytes.begin(), bytes.end(), gap)) {
            if (reading(true).clean() || reading(false).clean())
                return {unmarkedIn(reading(true).clean()), false, Rule::WideLine};
        }
        // A control character other than a separator is no text of the
        // code page either: a UTF-16 letter of a script without a NUL may
        // hold it (a line of two Greek letters).
        const bool controls = std::any_of(bytes.begin(), bytes.end(), [](char c) {
            return uchar(c) < 0x20 && c != '\t' && !isLineEnd(c) && c != '\f' && c != '\x1A' && c != '\x1B';
        });
        return {Kind::CodePage, !holdsUtf8Letters(bytes) && !controls, Rule::CodePage};
    }
    // Rules 3 and 4: the NULs of Latin text, and NULs beside separators.
    qsizetype nulFirst = 0, nulSecond = 0, single = 0, both = 0, words = 0;
    // The side of the first two units in a row that hold their NUL alike.
    Side start = Side::None, previous = Side::None;
    for (qsizetype i = 0; i < units; ++i) {
        nulFirst += bytes[2 * i] == '\0';
        nulSecond += bytes[2 * i + 1] == '\0';
        const Side side = nulSide(bytes, 2 * i);
        single += side != Side::None;
        both += side == Side::None && bytes[2 * i] == '\0';
        // The other byte of a unit with one NUL: a letter, figure or gap of
        // Latin text; a '%' (U+2500 read in the other order) is none.
        const char other = bytes[2 * i + (side == Side::High ? 0 : 1)];
        words += side != Side::None && (QChar::isLetterOrNumber(uchar(other)) || other == ' ');
        if (start == Side::None && side != Side::None && side == previous)
            start = side;
        previous = side;
    }
    const auto rarely = [units](qsizetype n) { return 4 * n < units; };
    const bool latin = (mostly(nulSecond) && rarely(nulFirst)) || (mostly(nulFirst) && rarely(nulSecond))
                       || (mostly(single) && rarely(both));
    // Line ends of the code page: a CR or LF with no NUL beside it. UTF-16
    // has them only inside letters (U+4E0A, U+0D0A), at one parity however
    // it slipped. NULs beside a separator, each counted once.
    qsizetype loneEven = 0, loneOdd = 0, separated = 0;
    const auto nulAt = [&](qsizetype q) { return q >= 0 && q < bytes.size() && bytes[q] == '\0'; };
    for (qsizetype p = 0; p < bytes.size(); ++p) {
        const char c = bytes[p];
        if (c == '\0') {
            // A run of three NULs or more (the padding an earlier version
            // left) is no unit; two are a letter U+xx00 beside a Latin one.
            const bool alone = !(nulAt(p - 1) && nulAt(p + 1)) && !(nulAt(p - 1) && nulAt(p - 2))
                               && !(nulAt(p + 1) && nulAt(p + 2));
            separated += alone && ((p > 0 && (bytes[p - 1] == '\t' || isLineEnd(bytes[p - 1])))
                                   || (p + 1 < bytes.size() && (bytes[p + 1] == '\t' || isLineEnd(bytes[p + 1]))));
        } else if (isLineEnd(c) && !separatorUnitAt(bytes, p)) {
            ++(p % 2 ? loneOdd : loneEven);
        }
    }
    const qsizetype scarcer = qMin(loneEven, loneOdd);
    const bool script = scriptLE || scriptBE;
    if (script || latin || (nuls >= 2 && separated > scarcer)) {
        Order order = orderOf(bytes, reading(true), reading(false));
        // Latin text holds its NULs at one side of its units, the high
        // byte, from the file's start; of words, not of symbols alone.
        const bool latinWords = latin && start != Side::None && 2 * words >= single;
        if (!order.decided && !order.torn && (script || latinWords)) {
            order.le = script ? scriptLE : start == Side::High;
            order.decided = true;
        }
        if (script)
            return {unmarkedIn(order.le), order.decided, Rule::ScriptShape};
        if (latin)
            return {unmarkedIn(order.le), order.decided && nuls >= 2, Rule::LatinNuls};
        // Separators alone tell UTF-16 where its reading is text: the units
        // of a reading that is not are no text or without a partner. Too
        // few of them to be sure, only a reading without a fault: NULs
        // that leave a byte without a partner are damage of 8-bit text,
        // which shows them as the bytes they are and writes them back so.
        const bool evidence = order.all.wide >= 3 && order.all.wide > 2 * scarcer;
        if (8 * order.faults <= units && (evidence || order.faults == 0))
            return {unmarkedIn(order.le), order.decided && evidence, Rule::SeparatorNuls};
    }
    // Rule 8: NULs, no line end of the code page, and one order that reads
    // every unit as text: that order, as the most likely reading.
    if (nuls >= 2 && scarcer == 0 && (reading(true).clean() || reading(false).clean()))
        return {unmarkedIn(reading(true).clean()), false, Rule::NulsWithoutLineEnds};
    // Rules 5 and 6: a NUL is damage whatever the kind.
    if (utf8)
        return {Kind::Utf8NoMark, false, Rule::Utf8};
    return {Kind::CodePage, false, Rule::CodePage};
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

Verdict verdictOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {Kind::Utf8, true, Rule::Mark};
    if (bytes.startsWith("\xFF\xFE"))
        return {Kind::Utf16LE, true, Rule::Mark};
    if (bytes.startsWith("\xFE\xFF"))
        return {Kind::Utf16BE, true, Rule::Mark};
    if (bytes.isEmpty())
        return {Kind::CodePage, true, Rule::NoBytes};
    return unmarked(bytes);
}

Kind detect(QByteArrayView bytes, bool *sure)
{
    const Verdict verdict = verdictOf(bytes);
    if (sure)
        *sure = verdict.sure;
    return verdict.kind;
}

const char *ruleName(Rule rule)
{
    switch (rule) {
    case Rule::Mark:
        return "byte-order mark";
    case Rule::NoBytes:
        return "no bytes";
    case Rule::ScriptShape:
        return "script shape";
    case Rule::LatinNuls:
        return "Latin NULs";
    case Rule::SeparatorNuls:
        return "separator NULs";
    case Rule::Utf8:
        return "UTF-8";
    case Rule::CodePage:
        return "code page";
    case Rule::WideLine:
        return "one wide line";
    case Rule::NulsWithoutLineEnds:
        return "NULs without line ends";
    }
    return "";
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
    if (kind == Kind::Utf8 || kind == Kind::Utf8NoMark)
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
