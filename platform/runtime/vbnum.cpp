#include "platform/runtime/vbnum.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/vbinternal.h"

#include <cmath>
#include <limits>

using namespace vbinternal;

namespace {

// Line breaks do not count, so one inside a number makes parseNumber refuse the text; at the ends
// trimmed() has already removed it.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// ASCII digits alone: readDecimal stores each one as a char, which digits of other scripts would
// not survive.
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
        const int d = (u >= u'0' && u <= u'9') ? u - u'0' : (u >= u'A' && u <= u'F') ? u - u'A' + 10 : 99;
        if (d >= radix)
            return false;
        v = v * radix + d;
        // Checked after each digit, so v is at most 32 bits wide before the next multiplication
        // and the 64-bit value cannot wrap.
        if (v > 0xFFFFFFFFull)
            Raise(ErrNo::Overflow);
    }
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
    radix = k == QLatin1Char('H') ? 16 : 8;
    // Without a letter the form is octal and its digits start right after "&".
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
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            out.digits.append(char(t[i].unicode()));
            // The size of the groups is not checked: "1,2,3" reads as 123, but a comma before the
            // first digit ends the reading.
            any = true;
        } else if (!(commas && any && t[i] == QLatin1Char(','))) {
            break;
        }
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        for (++i; i < t.size() && isDigit(t[i]); ++i) {
            out.digits.append(char(t[i].unicode()));
            // The point is not stored, each decimal lowers the exponent instead: "12.50" becomes
            // digits 1250 with exponent -2.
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
        // The cap keeps a very long exponent from overflowing; 100000 is already far beyond the
        // range of a double.
        for (; j < t.size() && isDigit(t[j]); ++j)
            e = std::min<qint64>(e * 10 + t[j].digitValue(), 100000);
        // An "E" without digits is not consumed: for "1E" the end stays at the "E", so parseNumber
        // refuses the text while Val returns 1.
        if (j > start) {
            out.exponent += int(negative ? -e : e);
            i = j;
        }
    }
    return i;
}

// Halves to even; error 6 outside the range of T.
template <typename T>
T roundedTo(double value)
{
    requireFinite(value);
    const double r = std::nearbyint(value);
    // The range is tested after rounding: for qint16, 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and overflows.
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        Raise(ErrNo::Overflow);
    return T(r);
}

template <typename T>
T roundedTo(Currency value)
{
    // Round leaves a whole amount, so the division by Scale has no remainder and cannot undo the
    // rounding to even.
    const qint64 r = Round(value).raw() / Currency::Scale;
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        Raise(ErrNo::Overflow);
    return T(r);
}

// A negative count would make roundDecimal round to tens or hundreds, so both forms of Round
// refuse it here first.
void requireDecimals(int decimals)
{
    if (decimals < 0)
        Raise(5, QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

// ---- ParsedNumber and the readers ----------------------------------------

double ParsedNumber::toDouble() const
{
    // Also covers empty digits, which would not parse as a number below; the sign is kept as -0.0.
    if (isZero())
        return negative ? -0.0 : 0.0;
    bool ok = false;
    double v = (digits + 'e' + QByteArray::number(exponent)).toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        // Too small to tell from zero is zero; too large overflows.
        if (qint64(digits.size()) + exponent > 0)
            Raise(ErrNo::Overflow);
        // For 1E-400 the sum above is 1 - 400 = -399, so the result is zero; for 1E400 it is 401
        // and error 6 is raised.
        v = 0;
    }
    return negative ? -v : v;
}

bool ParsedNumber::isZero() const
{
    return digits.count('0') == digits.size();
}

// When this returns false, out may still hold part of a number and must not be used.
bool parseNumber(const QString &text, ParsedNumber &out)
{
    const QString t = text.trimmed();
    out = ParsedNumber();
    int radix = 0;
    // Such a form has to fill the whole text, so "&H1G" is refused here, where Val would read the
    // "&H1".
    if (const qsizetype n = radixPrefix(t, radix); n > 0)
        return n == t.size() && radixValue(t.mid(t[1].isDigit() ? 1 : 2), radix, out);

    qsizetype i = 0;
    bool paren = false, sign = false, negative = false;
    auto skipBlanks = [&] { while (i < t.size() && isBlank(t[i])) ++i; };
    // Takes "$" and either one sign or one parenthesis, in any order, so "-$5" and "$-5" both read
    // as -5. A sign inside parentheses ends the loop and then fails in readDecimal.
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
    // A sign behind counts if there was none in front and no parenthesis: "5-" is -5, but "-5-"
    // stops at the last sign and is refused below.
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
    // Anything left over, as in "5 kg", means the text is no number.
    return i == t.size();
}

bool IsNumeric(const QString &text)
{
    ParsedNumber n;
    return parseNumber(text, n);
}

double Val(const QString &text)
{
    // Blanks are removed before reading, so "1 2 3" gives 123.
    QString t;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            t.append(c);
    ParsedNumber n;
    int radix = 0;
    if (const qsizetype len = radixPrefix(t, radix); len > 0) {
        radixValue(t.mid(0, len).mid(t[1].isDigit() ? 1 : 2), radix, n);
        return n.toDouble();
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    // Commas are not taken here: "1,234" gives 1. Text without a leading number gives 0 instead of
    // an error.
    if (readDecimal(t, i, false, n) < 0)
        return 0;
    n.negative = negative;
    return n.toDouble();
}

// ---- conversions ---------------------------------------------------------

qint16 CInt(double value)
{
    return roundedTo<qint16>(value);
}

qint16 CInt(Currency value)
{
    return roundedTo<qint16>(value);
}

qint16 CInt(const QString &text)
{
    return CInt(CDbl(text));
}

qint32 CLng(double value)
{
    return roundedTo<qint32>(value);
}

qint32 CLng(Currency value)
{
    return roundedTo<qint32>(value);
}

qint32 CLng(const QString &text)
{
    // Passing through a double loses no whole number, as a double holds all 32-bit integers
    // exactly.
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
    // Tested before the cast, because converting a double beyond the float range is undefined in
    // C++.
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        Raise(ErrNo::Overflow);
    return float(value);
}

float CSng(const QString &text)
{
    return CSng(CDbl(text));
}

// ---- decimal digits of a value and their rounding -------------------------

namespace vbinternal {

ParsedNumber decimalOf(double value, int significant)
{
    ParsedNumber n;
    n.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return n;
    // The "e" format puts one digit before the point, so significant - 1 decimals give the wanted
    // count. 2.675 gives 267500000000000 with exponent -14, and dropping the zeros at the end
    // leaves 2675 with exponent -3.
    const int places = significant - 1;
    const QString e = QString::number(std::fabs(value), 'e', places); // d.ddd...e+XX
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    n.digits = e.left(at).remove(QLatin1Char('.')).toLatin1();
    n.exponent = e.mid(at + 1).toInt() - places;
    while (n.digits.size() > 1 && n.digits.endsWith('0')) {
        n.digits.chop(1);
        ++n.exponent;
    }
    return n;
}

ParsedNumber decimalOf(Currency value)
{
    ParsedNumber n;
    // Widened so that the lowest qint64 can be negated without overflow.
    const __int128 raw = value.raw();
    n.negative = raw < 0;
    n.digits = QByteArray::number(qulonglong(raw < 0 ? -raw : raw));
    // The raw value counts ten-thousandths: 2.5 is raw 25000, that is 25000 x 10^-4.
    n.exponent = -4;
    return n;
}

void roundDecimal(ParsedNumber &n, int decimals, Ties ties)
{
    // How many digits at the end go: 2.675 to two decimals is 2675 with exponent -3, so one digit
    // is dropped.
    const qint64 drop = -qint64(n.exponent) - decimals;
    if (drop <= 0)
        return;
    // Zeros in front put the first dropped digit in its true place. 0.06 to no decimals becomes
    // "06", whose first digit 0 rounds down; a bare "6" would round up to 1.
    if (drop > n.digits.size())
        n.digits.prepend(QByteArray(qsizetype(drop - n.digits.size()), '0'));
    QByteArray kept = n.digits.left(n.digits.size() - qsizetype(drop));
    const QByteArray dropped = n.digits.right(qsizetype(drop));
    const bool rest = dropped.mid(1).count('0') != dropped.size() - 1;
    // With nothing kept the whole part is 0, which is even, so 0.5 goes to 0 with Ties::ToEven.
    const bool odd = !kept.isEmpty() && (kept.back() - '0') % 2 == 1;
    bool up = dropped[0] > '5';
    if (dropped[0] == '5')
        up = ties == Ties::AwayFromZero || rest || odd;
    qsizetype i = kept.size() - 1;
    for (; up && i >= 0; --i) {
        if (kept[i] == '9') {
            kept[i] = '0';
        } else {
            kept[i] = char(kept[i] + 1);
            up = false;
        }
    }
    // The carry ran past the first digit: 9.99 to one decimal keeps "99", turns it into "00" and
    // then "100", which is 10.0. It also makes 0.6 into 1, where nothing was kept.
    if (up)
        kept.prepend('1');
    n.digits = kept;
    n.exponent = -decimals;
}

QByteArray wholeDigits(const ParsedNumber &n)
{
    QByteArray w = n.exponent >= 0 ? n.digits + QByteArray(n.exponent, '0')
                                   : n.digits.left(std::max<qsizetype>(0, n.digits.size() + n.exponent));
    // A number below 1 ends up empty, not "0"; plainText adds that zero itself.
    while (w.startsWith('0'))
        w.remove(0, 1);
    return w;
}

QByteArray decimalDigits(const ParsedNumber &n, int count)
{
    QByteArray d;
    if (n.exponent < 0) {
        d = n.digits.right(std::min<qsizetype>(n.digits.size(), -n.exponent));
        // Restores the zeros after the point: 0.05 is held as 5 with exponent -2 and gives "05".
        // Digits beyond count are not cut, so a caller that needs exactly count decimals must
        // round first.
        d.prepend(QByteArray(std::max<qsizetype>(0, -n.exponent - d.size()), '0'));
    }
    if (d.size() < count)
        d.append(QByteArray(count - d.size(), '0'));
    return d;
}

} // namespace vbinternal

double Round(double value, int decimals)
{
    requireDecimals(decimals);
    requireFinite(value);
    // Ties are judged on the 15 shown digits, not the binary value: 2.675 is stored slightly below
    // the half, yet rounds to 2.68 at two decimals.
    ParsedNumber n = decimalOf(value);
    roundDecimal(n, decimals, Ties::ToEven);
    return n.toDouble();
}

Currency Round(Currency value, int decimals)
{
    requireDecimals(decimals);
    ParsedNumber n = decimalOf(value);
    roundDecimal(n, decimals, Ties::ToEven);
    return Currency::fromDecimal(n.negative, n.digits, n.exponent);
}

double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

Currency Int(Currency value)
{
    qint64 r = value.raw() % Currency::Scale;
    // The remainder takes the sign of the amount, so a negative one is shifted up to make the
    // subtraction go down: -2.5 leaves -5000, then 5000, and -25000 - 5000 gives -3.
    if (r < 0)
        r += Currency::Scale;
    return Currency::fromRaw(value.raw() - r);
}

Currency Fix(Currency value)
{
    // Integer division cuts towards zero, so -2.5 becomes -2.
    return Currency::fromRaw(value.raw() / Currency::Scale * Currency::Scale);
}

// ---- plain text of numbers ----------------------------------------------

namespace {

// A value kept to the given significant digits, as the runtime shows it:
// plain up to that many whole digits and from 0.0001 on, "E+nn" beyond.
QString plainText(double value, int significant)
{
    requireFinite(value);
    // decimalOf gives no digits for zero, and the code below reads the first one.
    if (value == 0)
        return QStringLiteral("0");
    const ParsedNumber n = decimalOf(value, significant);
    const int point = int(n.digits.size()) + n.exponent; // digits before the point
    const int x = point - 1;                             // scientific exponent
    QString text;
    // At 15 digits, 1E14 is still written out and 1E15 is not; 0.0001 stays plain while 0.00001
    // becomes "1E-05".
    if (x >= significant || x < -4) {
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

QString withSignPlace(const QString &text)
{
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char(' ') + text;
}

} // namespace

QString CStr(double value)
{
    return plainText(value, 15);
}

QString CStr(float value)
{
    // Seven digits hide what widening a Single brings in: 0.1 would otherwise show as
    // 0.100000001490116.
    return plainText(double(value), 7);
}

QString CStr(int value)
{
    return QString::number(value);
}

QString CStr(qint64 value)
{
    return QString::number(value);
}

QString CStr(Currency value)
{
    return value.toString();
}

QString Str(double value)
{
    return withSignPlace(CStr(value));
}

QString Str(float value)
{
    return withSignPlace(CStr(value));
}

QString Str(int value)
{
    return withSignPlace(CStr(value));
}

QString Str(qint64 value)
{
    return withSignPlace(CStr(value));
}

QString Str(Currency value)
{
    // The sign comes from the raw value, so a zero amount gets the blank too.
    return value.raw() < 0 ? value.toString() : QLatin1Char(' ') + value.toString();
}
