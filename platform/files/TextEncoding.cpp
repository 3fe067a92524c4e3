#include "platform/files/TextEncoding.h"

#include "platform/runtime/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <QStringEncoder>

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

// A unit text of Windows holds although no script has it: a symbol font's
// letter (the bullet U+F0B7) and a Windows quote or dash that reached the
// file as its code page byte (U+0092). Neither is a slip nor tells an order.
bool rareText(char16_t unit)
{
    if (unit >= 0xF020 && unit < 0xF100) // where a symbol font's letters are
        return true;
    // The code page's quotes, as their bytes ("Owner\u0092s").
    return unit >= 0x91 && unit <= 0x94;
}

// A unit no text holds: a control character other than a separator, a
// noncharacter, a code point no script has.
bool noText(char16_t unit)
{
    if (unit == u'\t' || unit == u'\r' || unit == u'\n')
        return false;
    if (rareText(unit))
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
    if (rareText(unit))
        return 0;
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
        // page ("a\t1\r"): U+09xx, U+0Axx and U+0Dxx are left to rule 3.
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

struct Verdict {
    Kind kind;
    bool sure;
};

// The order of UTF-16 without a mark whose shape (the separators beside a
// NUL, the NULs of Latin text) said UTF-16: the one that reads the file's
// start better, up to the first byte either order reads alone; then the
// one with fewer faults in the whole file; of two alike, not one that
// takes the file's first byte alone where the other reads all but a byte
// left at its end; then more separators. Each of those is evidence; the
// last, the one whose letters read more like text up to that first byte,
// is only the most likely reading, not sure.
struct Order {
    bool le = true;
    bool decided = true;
    bool torn = false;    // two readings the bytes cannot tell apart: no shape decides either
    qsizetype faults = 0; // of the reading in that order, the whole file
};

Order orderOf(QByteArrayView bytes)
{
    const QList<qsizetype> asLE = strays(bytes, true), asBE = strays(bytes, false);
    const qsizetype first = qMin(asLE.value(0, bytes.size()), asBE.value(0, bytes.size()));
    const Tally startLE = tallyBefore(bytes, true, asLE, first), startBE = tallyBefore(bytes, false, asBE, first);
    const Tally allLE = tallyBefore(bytes, true, asLE, bytes.size()),
                allBE = tallyBefore(bytes, false, asBE, bytes.size());
    // One order takes the file's first byte alone; the other reads every
    // byte but the last: a byte added at the end, not one lost at the start.
    const qsizetype n = bytes.size();
    const auto startsAlone = [&](const QList<qsizetype> &one, const QList<qsizetype> &other) {
        return one.value(0, -1) == 0 && other.size() <= 1 && other.value(0, n - 1) == n - 1;
    };
    // One order takes one byte alone among the first three, the other only
    // the last, a CR or LF after a line end unit: a slip at the start, or
    // an editor's line end byte added after whole rows, which the bytes do
    // not tell apart.
    const auto eitherEnd = [&](const QList<qsizetype> &one, const QList<qsizetype> &other, bool otherLE) {
        if (!(one.size() == 1 && one[0] < 3 && other.size() == 1 && other[0] == n - 1 && isLineEnd(bytes[n - 1])))
            return false;
        // Whole rows before that last byte, in the other order.
        const char16_t before = unitOf(bytes[n - 3], bytes[n - 2], otherLE);
        return before == u'\r' || before == u'\n';
    };
    // Of those, rows that end CR LF and then an LF alone: an LF appended
    // in one byte (as an editor ends a file). The other reading would end
    // its CR LF rows with an LF row, two kinds of line end in its last two
    // rows, and have lost its first byte besides: this order, for sure.
    const auto appendedLineFeed = [&](const QList<qsizetype> &one, const QList<qsizetype> &other, bool otherLE) {
        return n >= 5 && eitherEnd(one, other, otherLE) && bytes[n - 1] == '\n'
               && unitOf(bytes[n - 3], bytes[n - 2], otherLE) == u'\n'
               && unitOf(bytes[n - 5], bytes[n - 4], otherLE) == u'\r';
    };
    Order order;
    if (n >= 5 && (appendedLineFeed(asLE, asBE, false) || appendedLineFeed(asBE, asLE, true))) {
        order.le = appendedLineFeed(asBE, asLE, true);
        order.faults = (order.le ? allLE : allBE).faults;
        return order;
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
    order.faults = (order.le ? allLE : allBE).faults;
    if (n >= 3 && (eitherEnd(asLE, asBE, false) || eitherEnd(asBE, asLE, true)))
        order.decided = false, order.torn = true;
    return order;
}

// The bytes without a mark: the rules, in the order they are tried. A
// byte-order mark, tried before them, decides for sure. "Sure" is said
// only where a rule below says so; elsewhere the kind is the most likely
// reading, and the reader names the doubt and asks before a write.
//
//  1. Script shape. In one byte order at least half the units, four or
//     more, are letters of U+0100 to U+1FFF (Greek, Cyrillic, Hebrew,
//     Arabic, Thai ...; not U+09xx, U+0Axx, U+0Dxx, whose high byte is a
//     TAB, LF or CR after a cell of the code page), and fewer in the other
//     order: UTF-16.
//     Why: such a unit holds a byte from 0x01 to 0x1F, which 8-bit text
//     holds only as a TAB or line end, one or two a line, never in every
//     second byte. Latin (a NUL in each unit) and U+2500, U+3000, U+4E00
//     (a NUL in the other byte) read as each other in the two orders, so
//     they are left to rule 3. The order is orderOf's (the start of the
//     file, then its faults); where that finds nothing, the shape's. Sure,
//     unless orderOf finds the two orders torn (see eitherEnd): a byte
//     alone near the start in one order, a line end byte alone at the end
//     in the other. Rows ending CR LF and then an LF byte alone are not
//     torn: an LF appended in one byte, that order for sure (the other
//     would end CR LF rows with an LF row and have lost its first byte).
//  2. No NUL and no script shape: 8-bit text, rules 4 to 6.
//  3. NUL shape. Two NULs or more, and either the NULs of Latin text (one
//     in nearly every unit) or NULs beside TABs and line ends that
//     (not in a run of three or more) outnumber the code page's own line
//     ends (CR or LF with no NUL beside
//     it) of the scarcer parity: UTF-16, in orderOf's order. Why: UTF-16
//     holds a NUL in the unit of each TAB, line end and Latin letter or
//     figure; the code page holds none, and its line ends fall on both
//     parities. One NUL is one byte of damage and never decides: that is
//     what a list of the code page that gained a byte looks like. Sure
//     when orderOf's evidence differs between the orders (fewer faults,
//     more separators, a byte added at the end) or, for Latin, the NULs
//     of the file's first units stand at one side beside letters, figures
//     and spaces (not beside '%', which U+2500 read the other way is).
//  4. Valid UTF-8 with a character of two or more bytes (a character cut
//     by the end aside): UTF-8 without a mark, sure when it holds no NUL.
//     Why: 8-bit text of the code page would need an accented capital
//     followed by symbols of 0x80 to 0xBF to form one, which no word
//     holds. Bytes that are no UTF-8 are never read as it.
//  5. Anything else: the code page. Sure when it holds no NUL, no control
//     character but TAB, line ends, form feed, SUB and ESC (each of which
//     a UTF-16 letter of rule 1's scripts may be), and no whole UTF-8
//     letter among bytes that are no UTF-8 (UTF-8 an editor damaged).
//  6. No NUL, no gap (space, TAB, line end), six bytes or more and an even
//     number of them, a quarter above 0x7F, and one order reads every unit
//     as text: UTF-16 in that order, never sure (one line of Chinese,
//     Korean or emoji without a line end). Tried before rule 5.
//  7. Two NULs or more where rule 3 did not decide, no code page line end
//     at both parities, and one order reads every unit as text: UTF-16 in
//     that order, never sure (one line of CJK with an ideographic space,
//     U+3000, and no line end). Tried before rules 4 and 5.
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
    // Rule 2, and rule 6.
    if (nuls == 0 && !scriptLE && !scriptBE) {
        if (utf8)
            return {Kind::Utf8NoMark, true};
        const auto gap = [](char c) { return c == ' ' || c == '\t' || isLineEnd(c); };
        const qsizetype high = std::count_if(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
        if (bytes.size() >= 6 && bytes.size() % 2 == 0 && 4 * high >= bytes.size()
            && std::none_of(bytes.begin(), bytes.end(), gap)) {
            const auto text = [&](bool le) {
                return strays(bytes, le).isEmpty() && tallyBefore(bytes, le, {}, bytes.size()).faults == 0;
            };
            if (text(true) || text(false))
                return {text(true) ? Kind::Utf16LENoMark : Kind::Utf16BENoMark, false};
        }
        // A control character other than a separator is no text of the
        // code page either: a UTF-16 letter of a script without a NUL may
        // hold it (a line of two Greek letters).
        const bool controls = std::any_of(bytes.begin(), bytes.end(), [](char c) {
            return uchar(c) < 0x20 && c != '\t' && !isLineEnd(c) && c != '\f' && c != '\x1A' && c != '\x1B';
        });
        return {Kind::CodePage, !holdsUtf8Letters(bytes) && !controls};
    }
    // Rule 3.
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
    for (qsizetype p = 0; p < bytes.size(); ++p) {
        const char c = bytes[p];
        // A run of three NULs or more (the padding an earlier version left)
        // is no unit; two are a letter U+xx00 beside a Latin one.
        const auto nulAt = [&](qsizetype q) { return q >= 0 && q < bytes.size() && bytes[q] == '\0'; };
        const bool alone = !(nulAt(p - 1) && nulAt(p + 1)) && !(nulAt(p - 1) && nulAt(p - 2))
                           && !(nulAt(p + 1) && nulAt(p + 2));
        if (c == '\0')
            separated += alone && ((p > 0 && (bytes[p - 1] == '\t' || isLineEnd(bytes[p - 1])))
                                   || (p + 1 < bytes.size() && (bytes[p + 1] == '\t' || isLineEnd(bytes[p + 1]))));
        else if (isLineEnd(c) && !separatorUnitAt(bytes, p))
            ++(p % 2 ? loneOdd : loneEven);
    }
    const bool script = scriptLE || scriptBE;
    if (script || latin || (nuls >= 2 && separated > qMin(loneEven, loneOdd))) {
        Order order = orderOf(bytes);
        // Latin text holds its NULs at one side of its units, the high
        // byte, from the file's start; of words, not of symbols alone.
        const bool latinWords = latin && start != Side::None && 2 * words >= single;
        if (!order.decided && !order.torn && (script || latinWords)) {
            order.le = script ? scriptLE : start == Side::High;
            order.decided = true;
        }
        // Separators alone tell UTF-16 where its reading is text: the units
        // of a reading that is not are no text or without a partner.
        if (script || latin || 8 * order.faults <= units)
            return {order.le ? Kind::Utf16LENoMark : Kind::Utf16BENoMark, order.decided && (script || nuls >= 2)};
    }
    // Rule 7: NULs, no line end of the code page, and one order that reads
    // every unit as text: that order, as the most likely reading.
    if (nuls >= 2 && qMin(loneEven, loneOdd) == 0) {
        const auto clean = [&](bool le) {
            return strays(bytes, le).isEmpty() && tallyBefore(bytes, le, {}, bytes.size()).faults == 0;
        };
        const bool le = clean(true), be = clean(false);
        if (le || be)
            return {le ? Kind::Utf16LENoMark : Kind::Utf16BENoMark, false};
    }
    // Rules 4 and 5: a NUL is damage whatever the kind.
    if (utf8)
        return {Kind::Utf8NoMark, false};
    return {Kind::CodePage, false};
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
    else if (bytes.isEmpty())
        kind = Kind::CodePage;
    else {
        const Verdict verdict = unmarked(bytes);
        kind = verdict.kind;
        decided = verdict.sure;
    }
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
