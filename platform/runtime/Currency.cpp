/*
 * Does exact decimal arithmetic on integers that hold the value times 10,000. Operations widen to
 * 128 bits, round halves to even where digits are lost, and narrow again through checked(), which
 * raises Overflow instead of wrapping. Conversions from text and digits end there too; fromDouble
 * tests the range itself.
 */
#include "platform/runtime/Currency.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <cmath>

namespace {

using Wide = __int128;

constexpr Wide MaxRaw = std::numeric_limits<qint64>::max();
constexpr Wide MinRaw = std::numeric_limits<qint64>::min();

Currency checked(Wide raw)
{
    if (raw > MaxRaw || raw < MinRaw)
        Raise(ErrNo::Overflow);
    return Currency::fromRaw(qint64(raw));
}

// n / d rounded to the nearest, halves to even (d > 0).
Wide divideToEven(Wide n, Wide d)
{
    // Division truncates toward zero, so a negative n needs the step below: -25 / 10 gives q -2, r
    // -5, which becomes q -3, r 5; that is a tie on an odd q, so the result is -2.
    Wide q = n / d;
    Wide r = n % d;
    if (r < 0) { // make the remainder non-negative: q is then the floor
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1) != 0))
        ++q;
    return q;
}

} // namespace

Currency Currency::fromInt(qint64 whole)
{
    return checked(Wide(whole) * Scale);
}

Currency Currency::fromDouble(double value)
{
    // NaN must be caught here: its comparisons are all false, so it would pass the range test
    // below.
    if (!std::isfinite(value))
        Raise(ErrNo::Overflow);
    const double scaled = std::nearbyint(value * Scale); // ties to even
    // The upper bound is 2^63 itself, excluded, because the largest qint64 has no exact double;
    // -2^63 has one and is allowed.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        Raise(ErrNo::Overflow);
    return fromRaw(qint64(scaled));
}

Currency Currency::fromText(const QString &text)
{
    ParsedNumber n;
    if (!parseNumber(text, n))
        Raise(ErrNo::TypeMismatch);
    return fromDecimal(n.negative, n.digits, n.exponent);
}

Currency Currency::fromDecimal(bool negative, const QByteArray &digits, int exponent)
{
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    const QByteArray d = digits.mid(first);
    // Positive: zeros to append; negative: digits to drop to reach four decimals.
    const qint64 shift = qint64(exponent) + 4;
    if (d.isEmpty())
        return {};
    // The largest raw value has 19 digits. Stopping here also keeps the loops short and the sum
    // within 128 bits; checked() settles the 19-digit cases.
    if (qint64(d.size()) + shift > 19)
        Raise(ErrNo::Overflow);
    // Whole part of value x 10^4, and the digits dropped below it.
    const qsizetype keep = qsizetype(std::max<qint64>(0, std::min<qint64>(d.size(), d.size() + shift)));
    Wide whole = 0;
    for (qsizetype i = 0; i < keep; ++i)
        whole = whole * 10 + (d[i] - '0');
    for (qint64 i = 0; i < shift; ++i)
        whole *= 10;
    // 1.23456 is "123456" with exponent -5: shift -1 keeps 12345 and drops "6", giving 1.2346. The
    // zeros in front hold the place: 0.000009 drops "09", not "9", and rounds to 0.
    const QByteArray dropped = QByteArray(qsizetype(std::max<qint64>(0, -(d.size() + shift))), '0')
                               + d.mid(keep);
    if (!dropped.isEmpty()) {
        const bool rest = dropped.mid(1).count('0') != dropped.size() - 1;
        if (dropped[0] > '5' || (dropped[0] == '5' && (rest || (whole & 1) != 0)))
            ++whole;
    }
    return checked(negative ? -whole : whole);
}

QString Currency::toString() const
{
    const Wide v = m_raw;
    // Widened before the sign is removed, as the magnitude of min() does not fit in 64 signed
    // bits.
    const Wide a = v < 0 ? -v : v;
    QString text = QString::number(qulonglong(a / Scale));
    QString decimals = QStringLiteral("%1").arg(qulonglong(a % Scale), 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += QLatin1Char('.') + decimals;
    return v < 0 ? QLatin1Char('-') + text : text;
}

Currency Currency::operator-() const
{
    // Negating min() raises Overflow.
    return checked(-Wide(m_raw));
}

Currency Currency::operator+(Currency other) const
{
    return checked(Wide(m_raw) + other.m_raw);
}

Currency Currency::operator-(Currency other) const
{
    return checked(Wide(m_raw) - other.m_raw);
}

Currency Currency::operator*(Currency other) const
{
    // The product carries the scale twice, so one is divided out: 1.5 x 2 is 15000 x 20000 / 10000
    // = 30000, or 3.
    return checked(divideToEven(Wide(m_raw) * other.m_raw, Scale));
}

Currency Currency::operator/(Currency other) const
{
    if (other.m_raw == 0)
        Raise(ErrNo::DivisionByZero);
    // Scaled up before dividing, or the decimals would be lost: 1 / 3 is 100000000 / 30000 = 3333,
    // or 0.3333.
    Wide n = Wide(m_raw) * Scale;
    Wide d = other.m_raw;
    // divideToEven needs a positive divisor, so the sign moves to n.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return checked(divideToEven(n, d));
}
