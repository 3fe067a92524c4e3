#pragma once

#include "platform/runtime/Currency.h"
#include "platform/runtime/vbdate.h"
#include "platform/runtime/vbformat.h"

#include <QByteArray>
#include <QString>

// The runtime's number functions. Display texts follow US English (the
// program's fixed locale); Str and the plain text of a Currency always use ".".
// Failures raise AppError: 13 type mismatch, 6 overflow. Format and the date
// functions come with this header (platform/vbformat.h, platform/vbdate.h).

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

// Up to 15 significant digits, "E+nn" beyond; a Single keeps 7 (so
// 123456.78 shows as 123456.8). Str adds a leading blank to a number that
// is not negative. The whole-number forms keep int and long arguments
// from being ambiguous.
QString CStr(double value);
QString CStr(float value);
QString CStr(int value);
QString CStr(qint64 value);
QString CStr(Currency value);
QString Str(double value);
QString Str(float value);
QString Str(int value);
QString Str(qint64 value);
QString Str(Currency value);

