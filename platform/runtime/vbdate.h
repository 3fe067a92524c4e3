#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The runtime's date functions in US English (the program's fixed locale).
// Callers include platform/vbnum.h.

// Short date and long time; a date alone or a time alone shows only that.
QString CStr(const QDateTime &value);

// Text read as a date and time in US English: "5/12/2011", "05/12/11",
// "2011-05-12", "May 12, 2011", "Thursday, May 12, 2011", "12-May-11", each
// with or without a time ("3:45 PM", "15:45:12"); a time alone falls on
// 12/30/1899. Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
// Error 13 when the text is no date.
QDateTime CDate(const QString &text);
bool IsDate(const QString &text);

// "General Date", the named date and time forms ("Long Date", "Medium Date",
// "Short Date", "Long Time", "Medium Time", "Short Time") and patterns
// ("mm/dd/yyyy", "h:mm AM/PM", ...).
QString Format(const QDateTime &value, const QString &format = QString());
QString Format(QDate value, const QString &format = QString());
QString Format(QTime value, const QString &format = QString());
