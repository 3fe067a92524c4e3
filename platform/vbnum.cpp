/*
 * Reads numbers and dates from text, converts between numeric types with range checks, rounds, and
 * writes values out by format patterns. The common currency is ParsedNumber, a sign with decimal
 * digits and a power of ten: parseNumber() and decimalOf() produce it, roundDecimal() shortens it,
 * and CStr() and applySection() lay it out, so rounding and printing work on decimal digits and
 * not on binary fractions. Dates take a separate path through formatDatePattern() and readDate().
 * Format() on text joins the two, trying a number first and then a date. Unusable input and
 * overflow are reported through Raise().
 */
#include "platform/vbnum.h"

#include "platform/AppError.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// ASCII digits only, unlike QChar::isDigit(); the casts to char in readDecimal() rely on that.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits of "&H" / "&O" text; up to 16 bits the value is an Integer,
// up to 32 bits a Long (so "&HFFFF" is -1), anything wider overflows.
bool radixValue(const QString &digits, int radix, ParsedNumber &out)
{
    if (digits.isEmpty())
        return false;
    quint64 v = 0;
    for (QChar c : digits) {
        const char16_t u = QChar(c).toUpper().unicode();
        // 99 lies above either radix, so a character that is no digit at all fails the same test
        // as an 8 in octal text.
        const int d = (u >= u'0' && u <= u'9') ? u - u'0' : (u >= u'A' && u <= u'F') ? u - u'A' + 10 : 99;
        if (d >= radix)
            return false;
        v = v * radix + d;
        // Testing after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit v cannot wrap however long the text is.
        if (v > 0xFFFFFFFFull)
            Raise(ErrNo::Overflow);
    }
    // The value and not the count of digits picks the width: &H8000 is -32768, &H10000 is 65536
    // and &HFFFFFFFF is -1.
    const qint64 s = v <= 0xFFFF ? qint64(qint16(quint16(v))) : qint64(qint32(quint32(v)));
    out.negative = s < 0;
    out.digits = QByteArray::number(s < 0 ? -s : s);
    out.exponent = 0;
    return true;
}

// "&H1F", "&O17" or "&17" at the start of text: the length of the longest
// such prefix, 0 when there is none.
qsizetype radixPrefix(const QString &t, int &radix)
{
    if (t.size() < 2 || t[0] != QLatin1Char('&'))
        return 0;
    const QChar k = t[1].toUpper();
    // Without an H the text is octal, with or without the O: "&17" is 15. A bare "&H" has no
    // digits and gives 0 below, which sends the callers on to readDecimal().
    radix = k == QLatin1Char('H') ? 16 : 8;
    qsizetype i = (k == QLatin1Char('H') || k == QLatin1Char('O')) ? 2 : 1;
    const QString valid = radix == 16 ? QStringLiteral("0123456789ABCDEFabcdef")
                                      : QStringLiteral("01234567");
    const qsizetype start = i;
    while (i < t.size() && valid.contains(t[i]))
        ++i;
    return i > start ? i : 0;
}

// Mantissa and exponent from position i: digits, "." and digits, then an
// optional E/D exponent with at least one digit. Commas between whole digits
// are taken when allowed. Returns the end position, or -1 without digits.
qsizetype readDecimal(const QString &t, qsizetype i, bool commas, ParsedNumber &out)
{
    bool any = false;
    out.digits.clear();
    out.exponent = 0;
    // The point is kept as an exponent: "12.5" gives the digits 125 and the exponent -1. Commas
    // are skipped only once a digit has been seen, and their spacing is not checked.
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            out.digits.append(char(t[i].unicode()));
            any = true;
        } else if (!(commas && any && t[i] == QLatin1Char(','))) {
            break;
        }
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        for (++i; i < t.size() && isDigit(t[i]); ++i) {
            out.digits.append(char(t[i].unicode()));
            --out.exponent;
            any = true;
        }
    }
    if (!any)
        return -1;
    if (i < t.size() && QStringLiteral("EeDd").contains(t[i])) {
        qsizetype j = i + 1;
        bool negative = false;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            negative = t[j++] == QLatin1Char('-');
        qint64 e = 0;
        const qsizetype start = j;
        // The cap keeps a long exponent from overflowing the int it is added to.
        for (; j < t.size() && isDigit(t[j]); ++j)
            e = std::min<qint64>(e * 10 + t[j].digitValue(), 100000);
        // An E without digits after it is not consumed. The end position then stays on the E, so
        // parseNumber() refuses "1E" while Val() reads it as 1.
        if (j > start) {
            out.exponent += int(negative ? -e : e);
            i = j;
        }
    }
    return i;
}

QLocale usEnglish()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Callers run this before their range tests, because every comparison with NaN is false and NaN
// would pass them.
void requireFinite(double v)
{
    if (!std::isfinite(v))
        Raise(ErrNo::Overflow);
}

} // namespace

// ---- ParsedNumber and the readers ----------------------------------------

double ParsedNumber::toDouble() const
{
    if (isZero())
        return negative ? -0.0 : 0.0;
    bool ok = false;
    // The digits and exponent are put together as text, such as "125e-1" for 12.5. When that
    // fails, the digit count plus the exponent tells where the point lies: 1e400 gives 401 and
    // overflows, 1e-400 gives -399 and becomes zero.
    double v = (digits + 'e' + QByteArray::number(exponent)).toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        // Too small to tell from zero is zero; too large overflows.
        if (qint64(digits.size()) + exponent > 0)
            Raise(ErrNo::Overflow);
        v = 0;
    }
    return negative ? -v : v;
}

bool ParsedNumber::isZero() const
{
    // No digits at all count as zero too.
    return digits.count('0') == digits.size();
}

// Takes an optional leading sign or opening parenthesis, dollar signs, digits with commas, and a
// trailing sign or closing parenthesis. "$1,234.50", "5-" and "(5)" are read as 1234.5, -5 and -5.
// On false, out may be partly filled and must not be used.
bool parseNumber(const QString &text, ParsedNumber &out)
{
    const QString t = text.trimmed();
    out = ParsedNumber();
    int radix = 0;
    // The prefix has to cover the whole text, so "&H1G" is refused. The digits start after one
    // character in "&17" and after two in "&H1F".
    if (const qsizetype n = radixPrefix(t, radix); n > 0)
        return n == t.size() && radixValue(t.mid(t[1].isDigit() ? 1 : 2), radix, out);

    qsizetype i = 0;
    bool paren = false, sign = false, negative = false;
    auto skipBlanks = [&] { while (i < t.size() && isBlank(t[i])) ++i; };
    // Each round takes one leading mark and the blanks after it; the first other character ends
    // the loop without being consumed. A sign and a parenthesis exclude each other, so "(-5)"
    // stops at the minus and then fails in readDecimal().
    for (bool more = true; more && i < t.size();) {
        const QChar c = t[i];
        if (c == QLatin1Char('(') && !paren && !sign) {
            paren = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !sign && !paren) {
            sign = true;
            negative = c == QLatin1Char('-');
        } else if (c != QLatin1Char('$')) {
            more = false;
            continue;
        }
        ++i;
        skipBlanks();
    }
    i = readDecimal(t, i, true, out);
    if (i < 0)
        return false;
    skipBlanks();
    // A trailing sign counts only when nothing in front has set the sign already; in "-5-" it is
    // left over and the final length test refuses the text.
    if (i < t.size() && !sign && !paren && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i++] == QLatin1Char('-');
        skipBlanks();
    }
    if (paren) {
        if (i >= t.size() || t[i] != QLatin1Char(')'))
            return false;
        ++i;
        negative = true;
    }
    out.negative = negative;
    // Anything left unread makes the text no number, as in "12abc".
    return i == t.size();
}

bool IsNumeric(const QString &text)
{
    ParsedNumber n;
    return parseNumber(text, n);
}

double Val(const QString &text)
{
    // Blanks, tabs and line feeds are dropped wherever they stand, so "1 2 3abc" reads as 123.
    // Val() takes the longest number at the start and ignores the rest; with commas off, "1,234"
    // gives 1, and text without a number gives 0.
    QString t;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            t.append(c);
    ParsedNumber n;
    int radix = 0;
    if (const qsizetype len = radixPrefix(t, radix); len > 0) {
        // The prefix holds valid digits only, so the result of radixValue() needs no test; a value
        // too wide still raises the overflow.
        radixValue(t.mid(0, len).mid(t[1].isDigit() ? 1 : 2), radix, n);
        return n.toDouble();
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    if (readDecimal(t, i, false, n) < 0)
        return 0;
    n.negative = negative;
    return n.toDouble();
}

// ---- conversions ---------------------------------------------------------

qint16 CInt(double value)
{
    requireFinite(value);
    // In the default rounding mode nearbyint() sends ties to the even neighbour: 2.5 becomes 2 and
    // 3.5 becomes 4. The range is tested after rounding, so 32767.4 fits and 32767.5 overflows.
    const double r = std::nearbyint(value);
    if (r < -32768.0 || r > 32767.0)
        Raise(ErrNo::Overflow);
    return qint16(r);
}

qint16 CInt(Currency value)
{
    // Once rounded to whole units, raw() is a multiple of Scale and the division loses nothing.
    const qint64 r = Round(value).raw() / Currency::Scale;
    if (r < -32768 || r > 32767)
        Raise(ErrNo::Overflow);
    return qint16(r);
}

qint16 CInt(const QString &text)
{
    // Going through CDbl() accepts the forms parseNumber() knows, so "(2.5)" gives -2; other text
    // is a type mismatch and not 0 as in Val().
    return CInt(CDbl(text));
}

qint32 CLng(double value)
{
    requireFinite(value);
    const double r = std::nearbyint(value);
    // Both bounds are exact as doubles, so the comparison itself brings in no rounding.
    if (r < -2147483648.0 || r > 2147483647.0)
        Raise(ErrNo::Overflow);
    return qint32(r);
}

qint32 CLng(Currency value)
{
    const qint64 r = Round(value).raw() / Currency::Scale;
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        Raise(ErrNo::Overflow);
    return qint32(r);
}

qint32 CLng(const QString &text)
{
    return CLng(CDbl(text));
}

Currency CCur(double value)
{
    return Currency::fromDouble(value);
}

Currency CCur(const QString &text)
{
    return Currency::fromText(text);
}

double CDbl(Currency value)
{
    return value.toDouble();
}

// Empty text is a type mismatch as well, since parseNumber() finds no digit in it.
double CDbl(const QString &text)
{
    ParsedNumber n;
    if (!parseNumber(text, n))
        Raise(ErrNo::TypeMismatch);
    return n.toDouble();
}

float CSng(double value)
{
    requireFinite(value);
    // The test comes before the cast because converting a double beyond the range of float is
    // undefined in C++.
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        Raise(ErrNo::Overflow);
    return float(value);
}

float CSng(const QString &text)
{
    return CSng(CDbl(text));
}

// ---- decimal digits of a value and their rounding -------------------------

namespace {

// A double as the runtime shows it: 15 significant digits.
ParsedNumber decimalOf(double value)
{
    ParsedNumber n;
    // Negative zero loses its sign here, so it is never shown with a minus.
    n.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return n;
    // Cutting to 15 digits hides binary noise: 0.1 + 0.2 prints as 3.00000000000000e-01, which
    // gives the digits 300000000000000 with exponent -15 and, after the zeros are trimmed, 3 with
    // exponent -1.
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    n.digits = e.left(at).remove(QLatin1Char('.')).toLatin1();
    n.exponent = e.mid(at + 1).toInt() - 14;
    while (n.digits.size() > 1 && n.digits.endsWith('0')) {
        n.digits.chop(1);
        ++n.exponent;
    }
    return n;
}

ParsedNumber decimalOf(Currency value)
{
    ParsedNumber n;
    // The wider type lets the most negative 64-bit amount be negated without overflow.
    const __int128 raw = value.raw();
    n.negative = raw < 0;
    n.digits = QByteArray::number(qulonglong(raw < 0 ? -raw : raw));
    // raw() counts ten-thousandths, so 12.3456 is held as 123456 with exponent -4.
    n.exponent = -4;
    return n;
}

// Round() uses ToEven and the number formats use AwayFromZero: 2.5 rounds to 2 but shows as 3
// under "0".
enum class Ties { ToEven, AwayFromZero };

// Rounds to the given number of decimals (the exponent becomes -decimals
// when digits were dropped).
void roundDecimal(ParsedNumber &n, int decimals, Ties ties)
{
    // The number of trailing digits to go: 2.345 is 2345 with exponent -3, so two decimals drop
    // one digit.
    const qint64 drop = -qint64(n.exponent) - decimals;
    if (drop <= 0)
        return;
    // Zeros in front make the first dropped digit the one right after the rounding place. For
    // 0.004 to no decimals the digits become 004, all dropped, and nothing is kept.
    if (drop > n.digits.size())
        n.digits.prepend(QByteArray(qsizetype(drop - n.digits.size()), '0'));
    QByteArray kept = n.digits.left(n.digits.size() - qsizetype(drop));
    const QByteArray dropped = n.digits.right(qsizetype(drop));
    // True when something other than zero follows the first dropped digit; then a leading 5 is
    // more than a tie and goes up in both modes.
    const bool rest = dropped.mid(1).count('0') != dropped.size() - 1;
    // An empty kept part counts as even, so 0.5 goes to 0 under ToEven.
    const bool odd = !kept.isEmpty() && (kept.back() - '0') % 2 == 1;
    bool up = dropped[0] > '5';
    // For 2.345 to two decimals the kept 234 ends in an even digit: ToEven gives 2.34,
    // AwayFromZero 2.35.
    if (dropped[0] == '5')
        up = ties == Ties::AwayFromZero || rest || odd;
    qsizetype i = kept.size() - 1;
    // Carries through nines from the right. 9.99 to one decimal keeps 99, which turns to 00 with
    // up still set, and the 1 put in front makes 100 with exponent -1, that is 10.0.
    for (; up && i >= 0; --i) {
        if (kept[i] == '9') {
            kept[i] = '0';
        } else {
            kept[i] = char(kept[i] + 1);
            up = false;
        }
    }
    if (up)
        kept.prepend('1');
    n.digits = kept;
    n.exponent = -decimals;
}

// Whole and decimal digits of a rounded number; decimals padded to count.
QByteArray wholeDigits(const ParsedNumber &n)
{
    QByteArray w = n.exponent >= 0 ? n.digits + QByteArray(n.exponent, '0')
                                   : n.digits.left(std::max<qsizetype>(0, n.digits.size() + n.exponent));
    // Without leading zeros a value below 1 has no whole digits at all; CStr() and applySection()
    // take the empty result as their sign to write a 0 or leave it out.
    while (w.startsWith('0'))
        w.remove(0, 1);
    return w;
}

QByteArray decimalDigits(const ParsedNumber &n, int count)
{
    QByteArray d;
    if (n.exponent < 0) {
        // Takes the digits behind the point and restores the zeros that the exponent implies: 5
        // with exponent -3 gives 005. A count of 0 asks for no padding and returns the decimals as
        // they are.
        d = n.digits.right(std::min<qsizetype>(n.digits.size(), -n.exponent));
        d.prepend(QByteArray(std::max<qsizetype>(0, -n.exponent - d.size()), '0'));
    }
    if (d.size() < count)
        d.append(QByteArray(count - d.size(), '0'));
    return d;
}

} // namespace

double Round(double value, int decimals)
{
    if (decimals < 0)
        Raise(5, QStringLiteral("Invalid procedure call or argument"));
    requireFinite(value);
    // Rounding starts from the 15-digit decimal form, so 2.675 to two decimals is a true tie and
    // gives 2.68 although its binary value lies slightly below. The result has at most 15
    // significant digits even when no decimals are dropped.
    ParsedNumber n = decimalOf(value);
    roundDecimal(n, decimals, Ties::ToEven);
    return n.toDouble();
}

Currency Round(Currency value, int decimals)
{
    if (decimals < 0)
        Raise(5, QStringLiteral("Invalid procedure call or argument"));
    ParsedNumber n = decimalOf(value);
    roundDecimal(n, decimals, Ties::ToEven);
    return Currency::fromDecimal(n.negative, n.digits, n.exponent);
}

double Int(double value)
{
    // Goes down for negatives, unlike Fix(): Int(-2.5) is -3, Fix(-2.5) is -2.
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

Currency Int(Currency value)
{
    qint64 r = value.raw() % Currency::Scale;
    // The remainder takes the sign of the dividend, so it is moved up to be positive before it is
    // subtracted. For -2.5 the raw -25000 leaves -5000, which becomes 5000, and the result is
    // -30000, or -3.
    if (r < 0)
        r += Currency::Scale;
    return Currency::fromRaw(value.raw() - r);
}

Currency Fix(Currency value)
{
    // Integer division cuts toward zero, which is what sets this apart from Int().
    return Currency::fromRaw(value.raw() / Currency::Scale * Currency::Scale);
}

// ---- plain text of numbers ----------------------------------------------

QString CStr(double value)
{
    requireFinite(value);
    // Zero has no digits in decimalOf(), and the code below reads digits[0].
    if (value == 0)
        return QStringLiteral("0");
    const ParsedNumber n = decimalOf(value);
    const int point = int(n.digits.size()) + n.exponent; // digits before the point
    const int x = point - 1;                             // scientific exponent
    QString text;
    // Plain notation covers scientific exponents from -4 to 14: 0.0001 stays as it is, 0.00001
    // becomes 1E-05, and 1000000000000000 becomes 1E+15.
    if (x >= 15 || x < -4) {
        text = QLatin1Char(n.digits[0]);
        if (n.digits.size() > 1)
            text += QLatin1Char('.') + QString::fromLatin1(n.digits.mid(1));
        text += QStringLiteral("E%1%2").arg(x < 0 ? '-' : '+').arg(std::abs(x), 2, 10, QLatin1Char('0'));
    } else {
        const QByteArray whole = wholeDigits(n);
        const QByteArray decimals = decimalDigits(n, 0);
        text = whole.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(whole);
        if (!decimals.isEmpty())
            text += QLatin1Char('.') + QString::fromLatin1(decimals);
    }
    return n.negative ? QLatin1Char('-') + text : text;
}

QString CStr(Currency value)
{
    return value.toString();
}

QString Str(double value)
{
    const QString text = CStr(value);
    // The space holds the place where a minus would stand, so 5 gives " 5" and -5 gives "-5".
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char(' ') + text;
}

QString Str(Currency value)
{
    return value.raw() < 0 ? value.toString() : QLatin1Char(' ') + value.toString();
}

// ---- Format: numbers -----------------------------------------------------

namespace {

// Sections of a pattern, split at ";" outside quotes and escapes.
QStringList splitSections(const QString &format)
{
    // The list starts with one empty section, so sections[0] exists even for an empty pattern.
    // Quotes and backslashes stay in the text, because analyse() and applySection() read them
    // again.
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char('\\') && !quoted && i + 1 < format.size()) {
            sections.last() += c;
            sections.last() += format[++i];
        } else if (c == QLatin1Char(';') && !quoted) {
            sections.append(QString());
        } else {
            sections.last() += c;
        }
    }
    return sections;
}

// What one section asks for.
struct NumberPattern {
    int wholePlaceholders = 0;
    int wholeZeros = 0;      // whole digits always shown
    int decimalPlaceholders = 0;
    int lastDecimalZero = 0; // decimals always shown
    int percent = 0;
    int scaleCommas = 0;     // each "," just before the point divides by 1000
    bool grouping = false;
};

// Counts the placeholders before any digit is written. It must step over quotes and escapes just
// as the loop in applySection() does, or the digits would land on the wrong placeholders.
// "#,##0.00" gives four whole placeholders, one whole zero, two decimals and grouping.
NumberPattern analyse(const QString &section)
{
    NumberPattern p;
    bool point = false, quoted = false;
    // What follows a comma decides its meaning: another whole placeholder makes it grouping, while
    // the point or the end of the section makes it scaling. Under "0,," 1234567 shows as 1.
    int pendingCommas = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (point) {
                ++p.decimalPlaceholders;
                // Holds the position of the last "0", so the "#" in front of it shows its digit
                // too: "0.#0" has two fixed decimals.
                if (c == QLatin1Char('0'))
                    p.lastDecimalZero = p.decimalPlaceholders;
            } else {
                p.grouping = p.grouping || (pendingCommas > 0 && p.wholePlaceholders > 0);
                pendingCommas = 0;
                ++p.wholePlaceholders;
                p.wholeZeros += c == QLatin1Char('0');
            }
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            p.scaleCommas = pendingCommas;
            pendingCommas = 0;
        } else if (c == QLatin1Char(',') && !point && p.wholePlaceholders > 0) {
            ++pendingCommas;
        } else if (c == QLatin1Char('%')) {
            ++p.percent;
        }
    }
    if (!point)
        p.scaleCommas = pendingCommas;
    return p;
}

QByteArray grouped(const QByteArray &digits)
{
    QByteArray out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits from it to the end are a multiple of three:
        // 1234567 gives 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(',');
        out.append(digits[i]);
    }
    return out;
}

// The magnitude of n laid out by one section; a minus goes in front when
// asked for and the rounded value is not zero.
QString applySection(ParsedNumber n, const QString &section, bool minus)
{
    const NumberPattern p = analyse(section);
    // Percent and scaling only shift the exponent, which is exact, and must come before the
    // rounding: 0.256 under "0%" becomes 25.6 and then 26.
    n.exponent += 2 * p.percent - 3 * p.scaleCommas;
    roundDecimal(n, p.decimalPlaceholders, Ties::AwayFromZero);
    QByteArray whole = wholeDigits(n);
    QByteArray decimals = decimalDigits(n, p.decimalPlaceholders);
    // Judged after rounding, so -0.001 under "0.00" shows as 0.00 without a minus.
    const bool zero = whole.isEmpty() && decimals.count('0') == decimals.size();
    // Trailing zeros go down to the last fixed decimal: 1.5 under "0.0##" has the decimals 500 and
    // keeps 5.
    while (decimals.size() > p.lastDecimalZero && decimals.endsWith('0'))
        decimals.chop(1);
    // The zeros are filled in before grouping so that they get commas as well: 5 under "0,000"
    // gives 0,005.
    if (p.grouping)
        whole = grouped(whole.rightJustified(p.wholeZeros, '0'));

    // The minus stands before the whole section, literals included: -5 under "$0.00" gives -$5.00.
    QString out = minus && !zero ? QStringLiteral("-") : QString();
    bool point = false, quoted = false, wholeDone = false;
    int wholeIndex = 0, decimalIndex = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            out += c;
        } else if (c == QLatin1Char('\\')) {
            if (++i < section.size())
                out += section[i];
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !point) {
            // Digits fill the placeholders from the right; the first takes any excess.
            const qsizetype fromRight = p.wholePlaceholders - wholeIndex++;
            // The index of the digit for this placeholder, negative when the number is too short.
            // For 1234 under "00" the first placeholder has at 2 and writes 123, the second writes
            // 4; for 5 under "000" the first two are negative and write zeros.
            const qsizetype at = whole.size() - fromRight;
            if (p.grouping) {
                // Grouped digits are written in one go at the first placeholder; the later ones
                // write nothing.
                if (!wholeDone)
                    out += QString::fromLatin1(whole);
                wholeDone = true;
            } else if (wholeIndex == 1 && at > 0) {
                out += QString::fromLatin1(whole.left(at + 1));
            } else if (at >= 0) {
                out += QLatin1Char(whole[at]);
            } else if (c == QLatin1Char('0')) {
                out += QLatin1Char('0');
            }
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (decimalIndex < decimals.size())
                out += QLatin1Char(decimals[decimalIndex]);
            ++decimalIndex;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            out += c;
        } else if (c != QLatin1Char(',') || point) {
            // Other characters, the percent sign among them, are copied. Commas before the point
            // are left out, since analyse() has already turned them into grouping or scaling.
            out += c;
        }
    }
    return out;
}

QString formatNumber(const ParsedNumber &value, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    ParsedNumber magnitude = value;
    magnitude.negative = false;
    // A negative or zero section gets no automatic minus, because the pattern shows the sign its
    // own way: -5 as Currency gives ($5.00). An empty section falls back to the first one, and the
    // choice goes by the value before rounding.
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty())
        return applySection(magnitude, sections[1], false);
    if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return applySection(magnitude, sections[2], false);
    return applySection(magnitude, sections[0], value.negative);
}

// The named number formats as patterns; an empty result for other names.
QString namedNumberPattern(const QString &format)
{
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("currency"), QStringLiteral("$#,##0.00;($#,##0.00)")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
    };
    for (const auto &[name, pattern] : names)
        if (format.compare(name, Qt::CaseInsensitive) == 0)
            return pattern;
    return QString();
}

// "Yes/No", "True/False", "On/Off"; false when the format is none of them.
bool namedTruth(const ParsedNumber &value, const QString &format, QString &out)
{
    static const QStringList names = {QStringLiteral("Yes/No"), QStringLiteral("True/False"),
                                      QStringLiteral("On/Off")};
    for (const QString &name : names) {
        if (format.compare(name, Qt::CaseInsensitive) == 0) {
            const QStringList words = name.split(QLatin1Char('/'));
            // Any value but zero takes the first word.
            out = value.isZero() ? words[1] : words[0];
            return true;
        }
    }
    return false;
}

QString formatDecimal(const ParsedNumber &value, const QString &format, const QString &plain)
{
    QString truth;
    if (format.isEmpty() || format.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return plain;
    // The truth names have to be tried before the patterns, or their letters would be copied out
    // as literal text.
    if (namedTruth(value, format, truth))
        return truth;
    const QString named = namedNumberPattern(format);
    return formatNumber(value, named.isEmpty() ? format : named);
}

} // namespace

QString Format(double value, const QString &format)
{
    // Must come first: infinity and NaN print as words, which decimalOf() cannot split into
    // digits.
    requireFinite(value);
    return formatDecimal(decimalOf(value), format, CStr(value));
}

QString Format(Currency value, const QString &format)
{
    return formatDecimal(decimalOf(value), format, value.toString());
}

// ---- Format: dates and times ---------------------------------------------

namespace {

// These forms serve the named formats, the long runs of d and t in dateToken(), and CStr() for
// dates.
const QString ShortDate = QStringLiteral("m/d/yyyy");
const QString LongDate = QStringLiteral("dddd, mmmm d, yyyy");
const QString LongTime = QStringLiteral("h:mm:ss AM/PM");

QString namedDatePattern(const QString &format)
{
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("long date"), LongDate},
        {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")},
        {QStringLiteral("short date"), ShortDate},
        {QStringLiteral("long time"), LongTime},
        {QStringLiteral("medium time"), QStringLiteral("hh:mm AM/PM")},
        {QStringLiteral("short time"), QStringLiteral("hh:mm")},
    };
    for (const auto &[name, pattern] : names)
        if (format.compare(name, Qt::CaseInsensitive) == 0)
            return pattern;
    // Unknown names come back unchanged, unlike in namedNumberPattern(); isDateFormat() compares
    // the result with its input to tell whether a name was found.
    return format;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The marker at i ("AM/PM", "am/pm", "A/P", "AMPM"), or an empty text.
QString ampmMarker(const QString &f, qsizetype i)
{
    // The marker is returned as the pattern spells it, so ampmText() can keep its case: "am/pm"
    // gives pm, "A/P" gives P. Only the form without a slash is always in capitals.
    for (const QLatin1String m : {QLatin1String("am/pm"), QLatin1String("a/p"), QLatin1String("ampm")})
        if (f.mid(i, m.size()).compare(m, Qt::CaseInsensitive) == 0)
            return f.mid(i, m.size());
    return QString();
}

QString ampmText(const QString &marker, int hour)
{
    const bool pm = hour >= 12;
    if (marker.compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0)
        return pm ? QStringLiteral("PM") : QStringLiteral("AM");
    const qsizetype slash = marker.indexOf(QLatin1Char('/'));
    return pm ? marker.mid(slash + 1) : marker.left(slash);
}

// True when the next date letter after position i is "s" (so "mm" before
// it means minutes).
bool secondsFollow(const QString &f, qsizetype i)
{
    for (; i < f.size(); ++i) {
        const QChar c = f[i].toLower();
        if (QStringLiteral("dmyhnswqtc").contains(c))
            return c == QLatin1Char('s');
    }
    return false;
}

// Declared ahead because dateToken() calls back into it for ddddd, dddddd and ttttt. The patterns
// used there hold no run longer than four letters, so the recursion ends after one level.
QString formatDatePattern(const QDateTime &value, const QString &f);

QString dateToken(const QDateTime &value, QChar letter, int count, bool minutes, bool twelve)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const QLocale us = usEnglish();
    switch (letter.unicode()) {
    case 'd':
        if (count >= 6) return formatDatePattern(value, LongDate);
        if (count == 5) return formatDatePattern(value, ShortDate);
        if (count == 4) return us.dayName(d.dayOfWeek(), QLocale::LongFormat);
        if (count == 3) return us.dayName(d.dayOfWeek(), QLocale::ShortFormat);
        return count == 2 ? twoDigits(d.day()) : QString::number(d.day());
    case 'm':
        // Three or more m name the month even where minutes would be possible.
        if (minutes && count <= 2)
            return count == 2 ? twoDigits(t.minute()) : QString::number(t.minute());
        if (count >= 4) return us.monthName(d.month(), QLocale::LongFormat);
        if (count == 3) return us.monthName(d.month(), QLocale::ShortFormat);
        return count == 2 ? twoDigits(d.month()) : QString::number(d.month());
    case 'y':
        if (count >= 4) return QString::number(d.year());
        if (count >= 2) return twoDigits(d.year() % 100);
        return QString::number(d.dayOfYear());
    case 'h': {
        int h = t.hour();
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelve)
            h = h % 12 == 0 ? 12 : h % 12;
        return count >= 2 ? twoDigits(h) : QString::number(h);
    }
    case 'n':
        return count >= 2 ? twoDigits(t.minute()) : QString::number(t.minute());
    case 's':
        return count >= 2 ? twoDigits(t.second()) : QString::number(t.second());
    case 'w':
        // Qt counts Monday as 1 and Sunday as 7, so Monday becomes 2 and Saturday 7.
        return QString::number(d.dayOfWeek() % 7 + 1); // Sunday is 1
    case 'q':
        // Months 1 to 3 give 1, month 4 gives 2 and month 12 gives 4.
        return QString::number((d.month() + 2) / 3);
    case 't':
        return count >= 5 ? formatDatePattern(value, LongTime) : QString(count, letter);
    case 'c':
        return CStr(value);
    }
    return QString();
}

QString formatDatePattern(const QDateTime &value, const QString &f)
{
    bool twelve = false;
    // A first pass is needed because the marker mostly stands behind the hour that it switches to
    // the 12-hour clock.
    for (qsizetype i = 0; i < f.size(); ++i)
        twelve = twelve || !ampmMarker(f, i).isEmpty();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QChar lower = c.toLower();
        // Tested before the date letters, or the M of the marker would be taken for a month.
        if (const QString marker = ampmMarker(f, i); !marker.isEmpty()) {
            out += ampmText(marker, value.time().hour());
            i += marker.size();
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = f.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
        } else if (c == QLatin1Char('\\')) {
            out += f.mid(i + 1, 1);
            i += 2;
        } else if (QStringLiteral("dmyhnswqtc").contains(lower)) {
            qsizetype j = i;
            while (j < f.size() && f[j].toLower() == lower)
                ++j;
            // An m means minutes right after an hour or right before seconds, as in "h:mm" and
            // "mm:ss"; in "m/d/yyyy" it is the month. Separators leave afterHour alone, and the
            // next date letter resets it.
            const bool minutes = lower == QLatin1Char('m') && (afterHour || secondsFollow(f, j));
            out += dateToken(value, lower, int(j - i), minutes, twelve);
            afterHour = lower == QLatin1Char('h');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

QString CStr(const QDateTime &value)
{
    // 30 December 1899 is day zero and stands for a time without a date. It is tested first, so
    // day zero at midnight shows as 12:00:00 AM.
    const bool noDate = value.date() == QDate(1899, 12, 30);
    const bool noTime = value.time() == QTime(0, 0);
    if (noDate)
        return formatDatePattern(value, LongTime);
    if (noTime)
        return formatDatePattern(value, ShortDate);
    return formatDatePattern(value, ShortDate + QLatin1Char(' ') + LongTime);
}

QString Format(const QDateTime &value, const QString &format)
{
    if (format.isEmpty() || format.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0)
        return CStr(value);
    return formatDatePattern(value, namedDatePattern(format));
}

QString Format(QDate value, const QString &format)
{
    // Midnight makes the general format show the date alone.
    return Format(QDateTime(value, QTime(0, 0)), format);
}

QString Format(QTime value, const QString &format)
{
    // Day zero makes the general format show the time alone.
    return Format(QDateTime(QDate(1899, 12, 30), value), format);
}

// ---- reading dates -------------------------------------------------------

namespace {

int fullYear(const QString &digits)
{
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    // Two-digit years turn at 30: 29 is 2029 and 30 is 1930. Longer text is taken as written.
    return y < 30 ? 2000 + y : 1900 + y;
}

// 1..12 for a month name or its three-letter abbreviation, else 0.
int monthNumber(const QString &name)
{
    const QLocale us = usEnglish();
    for (int m = 1; m <= 12; ++m)
        if (name.compare(us.monthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0
            || name.compare(us.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

bool isWeekdayName(const QString &name)
{
    const QLocale us = usEnglish();
    for (int d = 1; d <= 7; ++d)
        if (name.compare(us.dayName(d, QLocale::LongFormat), Qt::CaseInsensitive) == 0
            || name.compare(us.dayName(d, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Takes the time out of text; false when a time is there but invalid.
bool takeTime(QString &text, QTime &time)
{
    static const QRegularExpression withColon(
        QStringLiteral("(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(am|pm|a|p)?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // An hour without minutes needs a marker, or the day of a date would pass for an hour. The
    // closing \b keeps "5 April" from matching as "5 a".
    static const QRegularExpression hourOnly(QStringLiteral("\\b(\\d{1,2})\\s*(am|pm|a|p)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The colon form goes first, since in "10:30 pm" the other pattern would find only "30 pm".
    QRegularExpressionMatch m = withColon.match(text);
    if (!m.hasMatch())
        m = hourOnly.match(text);
    if (!m.hasMatch()) {
        // Without a time the text stays as it was; readDate() tells from the unchanged length that
        // none was given.
        time = QTime(0, 0);
        return true;
    }
    const bool colon = m.regularExpression() == withColon;
    int h = m.captured(1).toInt();
    const int n = colon ? m.captured(2).toInt() : 0;
    const int s = colon ? m.captured(3).toInt() : 0;
    const QString marker = m.captured(colon ? 4 : 2).toLower();
    if (!marker.isEmpty()) {
        if (h < 1 || h > 12)
            return false;
        // 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13.
        h = h % 12 + (marker.startsWith(QLatin1Char('p')) ? 12 : 0);
    }
    time = QTime(h, n, s);
    text.remove(m.capturedStart(), m.capturedLength());
    return time.isValid();
}

QDate readDatePart(const QString &text)
{
    using RE = QRegularExpression;
    // The \2 asks for the same separator twice, so "1/2-2020" is refused. The month is read first:
    // "3/4/2020" is 4 March.
    static const RE numeric(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    static const RE isoLike(QStringLiteral("^(\\d{4})([/.-])(\\d{1,2})\\2(\\d{1,2})$"));
    static const RE monthFirst(QStringLiteral("^(?:([A-Za-z]+),?\\s+)?([A-Za-z]+)\\.?\\s+(\\d{1,2}),?\\s+(\\d{2}|\\d{4})$"));
    static const RE dayFirst(QStringLiteral("^(\\d{1,2})[\\s-]+([A-Za-z]+)\\.?[\\s,-]+(\\d{2}|\\d{4})$"));
    if (const auto m = numeric.match(text); m.hasMatch()) {
        int month = m.captured(1).toInt(), day = m.captured(3).toInt();
        // "25/12/2020" is read as 25 December; with both numbers above 12 the QDate is invalid and
        // readDate() refuses it.
        if (month > 12 && day <= 12) // the runtime swaps an impossible month
            std::swap(month, day);
        return QDate(fullYear(m.captured(4)), month, day);
    }
    if (const auto m = isoLike.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (const auto m = monthFirst.match(text); m.hasMatch()) {
        // A word before the month must be the name of a weekday, but it is not checked against the
        // date.
        if (!m.captured(1).isEmpty() && !isWeekdayName(m.captured(1)))
            return QDate();
        const int month = monthNumber(m.captured(2));
        return month ? QDate(fullYear(m.captured(4)), month, m.captured(3).toInt()) : QDate();
    }
    if (const auto m = dayFirst.match(text); m.hasMatch()) {
        const int month = monthNumber(m.captured(2));
        return month ? QDate(fullYear(m.captured(3)), month, m.captured(1).toInt()) : QDate();
    }
    return QDate();
}

bool readDate(const QString &text, QDateTime &out)
{
    QString rest = text.simplified();
    QTime time;
    if (rest.isEmpty() || !takeTime(rest, time))
        return false;
    rest = rest.trimmed();
    const bool timeGiven = rest.size() != text.simplified().size();
    // A time alone, such as "3:30 pm", is placed on day zero, where CStr() shows it without a
    // date.
    const QDate date = rest.isEmpty() && timeGiven ? QDate(1899, 12, 30) : readDatePart(rest);
    if (!date.isValid())
        return false;
    // out is written only on success.
    out = QDateTime(date, time);
    return true;
}

} // namespace

QDateTime CDate(const QString &text)
{
    QDateTime value;
    if (!readDate(text, value))
        Raise(ErrNo::TypeMismatch);
    return value;
}

bool IsDate(const QString &text)
{
    QDateTime value;
    return readDate(text, value);
}

// ---- Format: text --------------------------------------------------------

namespace {

// A named date or time form, or a pattern with date letters and no digit
// placeholders.
bool isDateFormat(const QString &format)
{
    if (format.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0
        || namedDatePattern(format) != format)
        return true;
    bool quoted = false, letters = false;
    // A 0 or # outside quotes marks a number pattern at once, whatever letters stand beside it.
    for (QChar c : format) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            return false;
        else if (!quoted && QStringLiteral("dmyhns").contains(c.toLower()))
            letters = true;
    }
    // Names such as Fixed and Standard contain date letters and have to be ruled out here.
    return letters && namedNumberPattern(format).isEmpty();
}

} // namespace

QString Format(const QString &text, const QString &format)
{
    ParsedNumber n;
    // A number wins over a date, whatever the format. Other text is formatted only when both the
    // pattern and the text are dates: "1/2/2020" under "0.00" comes back unchanged.
    if (parseNumber(text, n))
        return Format(n.toDouble(), format);
    QDateTime when;
    if (isDateFormat(format) && readDate(text, when))
        return Format(when, format);
    return text;
}
