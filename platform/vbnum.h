#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The runtime's number functions. Display texts follow US English (the
// program's fixed locale); Str and the plain text of a Currency always use ".".
// Failures raise AppError: 13 type mismatch, 6 overflow.

// A number kept exact as decimal digits: value = digits x 10^exponent.
struct ParsedNumber {
    bool negative = false;
    QByteArray digits; // '0'..'9'; empty means 0
    int exponent = 0;

    double toDouble() const; // error 6 when out of range
    bool isZero() const;
};

// The strict reading behind the conversions: blanks around, "$", ","
// between the whole digits, "." point, a sign in front or behind or
// parentheses for a negative, an E or D exponent, "&H" and "&O" forms.
// False when the text is no number.
bool parseNumber(const QString &text, ParsedNumber &out);
bool IsNumeric(const QString &text);

// The leading number of a text: blanks, tabs and line feeds anywhere are
// skipped, "." is the point, reading stops at the first other character.
double Val(const QString &text);

// Halves to even; out of range is error 6, text that is no number error 13.
qint16 CInt(double value);
qint16 CInt(Currency value);
qint16 CInt(const QString &text);
qint32 CLng(double value);
qint32 CLng(Currency value);
qint32 CLng(const QString &text);
Currency CCur(double value);
Currency CCur(const QString &text);
double CDbl(Currency value);
double CDbl(const QString &text);
float CSng(double value);
float CSng(const QString &text);

// Halves to even at the given number of decimals.
double Round(double value, int decimals = 0);
Currency Round(Currency value, int decimals = 0);
// Int rounds down, Fix towards zero.
double Int(double value);
double Fix(double value);
Currency Int(Currency value);
Currency Fix(Currency value);

// Up to 15 significant digits, "E+nn" beyond; Str adds a leading blank
// to a number that is not negative.
QString CStr(double value);
QString CStr(Currency value);
QString CStr(const QDateTime &value); // short date and long time
QString Str(double value);
QString Str(Currency value);

// Text read as a date and time in US English: "5/12/2011", "05/12/11",
// "2011-05-12", "May 12, 2011", "Thursday, May 12, 2011", "12-May-11", each
// with or without a time ("3:45 PM", "15:45:12"); a time alone falls on
// 12/30/1899. Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
// Error 13 when the text is no date.
QDateTime CDate(const QString &text);
bool IsDate(const QString &text);

// Named formats ("Fixed", "Standard", "Currency", "Percent", "General Number",
// "Yes/No", "True/False", "On/Off", the named date and time forms) and
// patterns ("#,##0.00", "0.00", "$#,##0;($#,##0)", "mm/dd/yyyy", ...).
// Decimals are rounded half away from zero.
QString Format(double value, const QString &format = QString());
QString Format(Currency value, const QString &format = QString());
// Text that reads as a number is formatted as that number, text that reads
// as a date by a date format as that date; other text is returned as it is.
QString Format(const QString &text, const QString &format = QString());
QString Format(const QDateTime &value, const QString &format = QString());
QString Format(QDate value, const QString &format = QString());
QString Format(QTime value, const QString &format = QString());
