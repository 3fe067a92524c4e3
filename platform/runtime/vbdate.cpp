/*
 * Writes dates and times as text from patterns and reads such text back, both in US English.
 * Formatting goes from Format through namedDatePattern, which turns a name into a pattern, to
 * formatDatePattern, which walks the pattern and hands each run of one letter to dateToken; CStr
 * picks a fixed pattern by what the value holds. Reading goes through readDate, where takeTime
 * must cut the time out before readDatePart can match the remainder as a whole. Both directions
 * use 12/30/1899 as the day of a time without a date.
 */
#include "platform/runtime/vbnum.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/vbinternal.h"

#include <QRegularExpression>

using namespace vbinternal;

// ---- Format: dates and times ---------------------------------------------

namespace {

const QString ShortDate = QStringLiteral("m/d/yyyy");
const QString LongDate = QStringLiteral("dddd, mmmm d, yyyy");
const QString LongTime = QStringLiteral("h:mm:ss AM/PM");

} // namespace

QString vbinternal::namedDatePattern(const QString &format)
{
    // A format outside the list comes back unchanged and serves as the pattern itself;
    // isDateFormat relies on this, comparing result and argument to recognise a name.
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
    return format;
}

namespace {

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The marker at i ("AM/PM", "am/pm", "A/P", "AMPM"), or an empty text.
QString ampmMarker(const QString &f, qsizetype i)
{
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
    // The half before or after the slash keeps the pattern's own case: "a/p" at 15 hours gives
    // "p".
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

QString formatDatePattern(const QDateTime &value, const QString &f);

// Turns a run of count equal letters into text. Long runs of d and t, and c, go back to
// formatDatePattern with fixed patterns; this ends because those patterns hold no c, no t and no
// run of five d.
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
        // Only one or two m can be minutes; "mmm" and "mmmm" stay month names even after an hour.
        if (minutes && count <= 2)
            return count == 2 ? twoDigits(t.minute()) : QString::number(t.minute());
        if (count >= 4) return us.monthName(d.month(), QLocale::LongFormat);
        if (count == 3) return us.monthName(d.month(), QLocale::ShortFormat);
        return count == 2 ? twoDigits(d.month()) : QString::number(d.month());
    case 'y':
        // A single y is the day of the year, so February 1 gives 32; two or three give the year's
        // last two digits.
        if (count >= 4) return QString::number(d.year());
        if (count >= 2) return twoDigits(d.year() % 100);
        return QString::number(d.dayOfYear());
    case 'h': {
        int h = t.hour();
        // Hours 0 and 12 both show as 12, and 15 shows as 3.
        if (twelve)
            h = h % 12 == 0 ? 12 : h % 12;
        return count >= 2 ? twoDigits(h) : QString::number(h);
    }
    case 'n':
        return count >= 2 ? twoDigits(t.minute()) : QString::number(t.minute());
    case 's':
        return count >= 2 ? twoDigits(t.second()) : QString::number(t.second());
    case 'w':
        // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 + 1 gives 1 and Monday gives 2.
        return QString::number(d.dayOfWeek() % 7 + 1); // Sunday is 1
    case 'q':
        // Month 3 gives 5 / 3 = 1 and month 4 gives 6 / 3 = 2.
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
    // The whole pattern is searched first because a marker may follow the hour it governs: in
    // "h:mm AM/PM" the h must already be counted to twelve.
    bool twelve = false;
    for (qsizetype i = 0; i < f.size(); ++i)
        twelve = twelve || !ampmMarker(f, i).isEmpty();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QChar lower = c.toLower();
        if (const QString marker = ampmMarker(f, i); !marker.isEmpty()) {
            out += ampmText(marker, value.time().hour());
            i += marker.size();
        } else if (c == QLatin1Char('"')) {
            // A quote with no partner makes the rest of the pattern literal text.
            const qsizetype end = f.indexOf(QLatin1Char('"'), i + 1);
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
        } else if (c == QLatin1Char('\\')) {
            out += f.mid(i + 1, 1);
            i += 2;
        } else if (QStringLiteral("dmyhnswqtc").contains(lower)) {
            qsizetype j = i;
            while (j < f.size() && f[j].toLower() == lower)
                ++j;
            // The letter m is ambiguous: in "h:mm" it follows an hour and in "mm:ss" it precedes
            // seconds, so both are minutes, while in "mm/dd" it is the month.
            const bool minutes = lower == QLatin1Char('m') && (afterHour || secondsFollow(f, j));
            out += dateToken(value, lower, int(j - i), minutes, twelve);
            // Literals leave this flag alone, so the colon in "h:mm" does not part the m from its
            // hour; another date letter clears it.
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
    const bool noDate = value.date() == QDate(1899, 12, 30);
    const bool noTime = value.time() == QTime(0, 0);
    // The date is tested first, so midnight on 12/30/1899 is written as a time, "12:00:00 AM".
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
    // Midnight makes CStr leave the time out when no format is given.
    return Format(QDateTime(value, QTime(0, 0)), format);
}

QString Format(QTime value, const QString &format)
{
    return Format(QDateTime(QDate(1899, 12, 30), value), format);
}

// ---- reading dates -------------------------------------------------------

namespace {

int fullYear(const QString &digits)
{
    // The number of digits decides: "29" becomes 2029 and "30" becomes 1930, but "0029" stays 29.
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// 1..count for a name in its long or short form, as nameOf gives them; else 0.
template <typename NameOf>
int numberOfName(const QString &name, int count, NameOf nameOf)
{
    for (int i = 1; i <= count; ++i)
        if (name.compare(nameOf(i, QLocale::LongFormat), Qt::CaseInsensitive) == 0
            || name.compare(nameOf(i, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// 1..12 for a month name or its three-letter abbreviation, else 0.
int monthNumber(const QString &name)
{
    const QLocale us = usEnglish();
    return numberOfName(name, 12, [&](int m, QLocale::FormatType f) { return us.monthName(m, f); });
}

bool isWeekdayName(const QString &name)
{
    const QLocale us = usEnglish();
    return numberOfName(name, 7, [&](int d, QLocale::FormatType f) { return us.dayName(d, f); }) != 0;
}

// Takes the time out of text; false when a time is there but invalid.
bool takeTime(QString &text, QTime &time)
{
    static const QRegularExpression withColon(
        QStringLiteral("(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(am|pm|a|p)?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hourOnly(QStringLiteral("\\b(\\d{1,2})\\s*(am|pm|a|p)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The colon form is tried first, since in "3:45 PM" the hour form would take "45 PM".
    QRegularExpressionMatch m = withColon.match(text);
    if (!m.hasMatch())
        m = hourOnly.match(text);
    if (!m.hasMatch()) {
        // A missing time is no error: the text stays as it is and midnight is used.
        time = QTime(0, 0);
        return true;
    }
    const bool colon = m.regularExpression() == withColon;
    int h = m.captured(1).toInt();
    const int n = colon ? m.captured(2).toInt() : 0;
    const int s = colon ? m.captured(3).toInt() : 0;
    const QString marker = m.captured(colon ? 4 : 2).toLower();
    if (!marker.isEmpty()) {
        // With a marker the hour must be 1 to 12, so "15:45 PM" is refused.
        if (h < 1 || h > 12)
            return false;
        // 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
        h = h % 12 + (marker.startsWith(QLatin1Char('p')) ? 12 : 0);
    }
    time = QTime(h, n, s);
    text.remove(m.capturedStart(), m.capturedLength());
    // The expressions accept any two digits, so "25:10" is refused only here.
    return time.isValid();
}

QDate readDatePart(const QString &text)
{
    using RE = QRegularExpression;
    // The back reference asks for the same separator twice, so "5/12-2011" does not match.
    static const RE numeric(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    static const RE isoLike(QStringLiteral("^(\\d{4})([/.-])(\\d{1,2})\\2(\\d{1,2})$"));
    static const RE monthFirst(QStringLiteral("^(?:([A-Za-z]+),?\\s+)?([A-Za-z]+)\\.?\\s+(\\d{1,2}),?\\s+(\\d{2}|\\d{4})$"));
    static const RE dayFirst(QStringLiteral("^(\\d{1,2})[\\s-]+([A-Za-z]+)\\.?[\\s,-]+(\\d{2}|\\d{4})$"));
    if (const auto m = numeric.match(text); m.hasMatch()) {
        int month = m.captured(1).toInt(), day = m.captured(3).toInt();
        if (month > 12 && day <= 12) // the runtime swaps an impossible month
            std::swap(month, day);
        // 13/5/2011 has become May 13 by now; 13/13/2011 is left as it is and gives an invalid
        // QDate.
        return QDate(fullYear(m.captured(4)), month, day);
    }
    if (const auto m = isoLike.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (const auto m = monthFirst.match(text); m.hasMatch()) {
        // The expression takes any word before the month; only a weekday name is let through.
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

} // namespace

bool vbinternal::readDate(const QString &text, QDateTime &out)
{
    QString rest = text.simplified();
    QTime time;
    if (rest.isEmpty() || !takeTime(rest, time))
        return false;
    rest = rest.trimmed();
    // A shorter text shows that takeTime cut something out. A time alone then gets 12/30/1899, and
    // whatever is left must be a date as a whole.
    const bool timeGiven = rest.size() != text.simplified().size();
    const QDate date = rest.isEmpty() && timeGiven ? QDate(1899, 12, 30) : readDatePart(rest);
    if (!date.isValid())
        return false;
    // The result is written only on success, so the caller's value survives a failed read.
    out = QDateTime(date, time);
    return true;
}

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

