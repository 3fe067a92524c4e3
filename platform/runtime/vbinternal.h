#pragma once

#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <QLocale>
#include <cmath>

// Pieces the runtime's number, format and date files share; callers use
// platform/vbnum.h.
namespace vbinternal {

inline void requireFinite(double v)
{
    if (!std::isfinite(v))
        Raise(ErrNo::Overflow);
}

inline QLocale usEnglish()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// ---- decimal digits of a value and their rounding (vbnum.cpp) ----

// A double as the runtime shows it: 15 significant digits (a Single: 7).
ParsedNumber decimalOf(double value, int significant = 15);
ParsedNumber decimalOf(Currency value);

enum class Ties { ToEven, AwayFromZero };

// Rounds to the given number of decimals (the exponent becomes -decimals
// when digits were dropped).
void roundDecimal(ParsedNumber &n, int decimals, Ties ties);

// Whole and decimal digits of a rounded number; decimals padded to count.
QByteArray wholeDigits(const ParsedNumber &n);
QByteArray decimalDigits(const ParsedNumber &n, int count);

// ---- dates (vbdate.cpp) ----

// The named date and time formats as patterns; other text as it is.
QString namedDatePattern(const QString &format);

// The date and time of text, as CDate reads it; false when it is no date.
bool readDate(const QString &text, QDateTime &out);

} // namespace vbinternal
