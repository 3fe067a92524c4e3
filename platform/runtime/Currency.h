#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <limits>

// The runtime's Currency: a 64-bit integer holding the value times 10,000.
// Every result is stored rounded to four decimals, halves to even; a result
// outside the range raises error 6 (overflow).
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromInt(qint64 whole);
    static Currency fromDouble(double value);
    // Strict text conversion (CCur): blanks, "$", group separators and
    // parentheses allowed; anything else is error 13.
    static Currency fromText(const QString &text);
    // Exact decimal digits: value = digits x 10^exponent, rounded to even.
    static Currency fromDecimal(bool negative, const QByteArray &digits, int exponent);

    static constexpr Currency max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Currency min() { return fromRaw(std::numeric_limits<qint64>::min()); }

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Plain decimal text with "." and no trailing zeros: "1.5", "-0.0001", "0".
    QString toString() const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(Currency other) const;
    // Division by zero is error 11.
    Currency operator/(Currency other) const;
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }
    Currency &operator*=(Currency other) { return *this = *this * other; }
    Currency &operator/=(Currency other) { return *this = *this / other; }

    constexpr auto operator<=>(const Currency &) const = default;

private:
    qint64 m_raw = 0;
};
