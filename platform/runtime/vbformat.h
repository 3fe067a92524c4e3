#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

// The runtime's Format for numbers and text; the date forms are in
// platform/vbdate.h. Callers include platform/vbnum.h.

// Named formats ("Fixed", "Standard", "Currency", "Percent", "General Number",
// "Yes/No", "True/False", "On/Off", the named date and time forms) and
// patterns ("#,##0.00", "0.00", "$#,##0;($#,##0)", "mm/dd/yyyy", ...).
// Decimals are rounded half away from zero.
QString Format(double value, const QString &format = QString());
QString Format(Currency value, const QString &format = QString());
// A Single keeps seven significant digits (2.675 stays 2.675 and shows as
// 2.68 in "Fixed"); whole numbers are exact.
QString Format(float value, const QString &format = QString());
QString Format(int value, const QString &format = QString());
QString Format(qint64 value, const QString &format = QString());
// Text that reads as a number is formatted as that number, text that reads
// as a date by a date format as that date; other text is returned as it is.
QString Format(const QString &text, const QString &format = QString());

// Money as the program shows it: at least two decimals, and every further
// decimal the amount holds (280.4 shows 280.40, 0.125 stays 0.125). Text
// that is not a plain decimal number ("", "$5") is returned as it is.
QString MoneyText(const QString &plainNumber);
QString MoneyText(Currency value);
