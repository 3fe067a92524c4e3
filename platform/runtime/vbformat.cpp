/*
 * Formats numbers, and text that reads as a number or a date, by patterns. The number overloads
 * turn their value into decimal digits for formatDecimal, which settles the named forms and leaves
 * the rest to formatNumber. That picks a section by sign, and applySection lays it out in two
 * passes: analyse counts what the section asks for, so the digits can be scaled and rounded before
 * the second pass puts them in place. The quote and backslash rules must stay the same in
 * splitSections, analyse and applySection. MoneyText works on plain number text, with no pattern.
 */
#include "platform/runtime/vbnum.h"

#include "platform/runtime/vbinternal.h"

#include <QRegularExpression>

using namespace vbinternal;

// ---- Format: numbers -----------------------------------------------------

namespace {

// Sections of a pattern, split at ";" outside quotes and escapes.
QStringList splitSections(const QString &format)
{
    // Starts with one empty section, so sections[0] exists even for an empty format.
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char('\\') && !quoted && i + 1 < format.size()) {
            // The backslash is kept, as quotes are, because analyse and applySection read the
            // section again and need both.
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

NumberPattern analyse(const QString &section)
{
    NumberPattern p;
    bool point = false, quoted = false;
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
                // The last 0 sets the shortest length: ".0#0#" shows at least three decimals.
                if (c == QLatin1Char('0'))
                    p.lastDecimalZero = p.decimalPlaceholders;
            } else {
                // What a comma means is known only from what follows. A later whole placeholder
                // makes it grouping; commas still pending at the point or at the end are scaling,
                // so "0,," divides by 1,000,000.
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
        // Commas are placed by the digits still to come: in 1234567 they fall before the second
        // digit (six left) and the fifth (three left).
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
    // Percent and scaling shift the exponent before rounding, so 0.256 under "0%" becomes 25.6 and
    // then 26, and 12345 under "0," becomes 12.345 and then 12.
    n.exponent += 2 * p.percent - 3 * p.scaleCommas;
    roundDecimal(n, p.decimalPlaceholders, Ties::AwayFromZero);
    QByteArray whole = wholeDigits(n);
    QByteArray decimals = decimalDigits(n, p.decimalPlaceholders);
    // Judged after rounding, so -0.001 under "0.00" shows no minus.
    const bool zero = whole.isEmpty() && decimals.count('0') == decimals.size();
    // Only decimals past the last 0 may go: 1.50 under "0.0#" keeps "5" and shows 1.5.
    while (decimals.size() > p.lastDecimalZero && decimals.endsWith('0'))
        decimals.chop(1);
    // Zeros are filled in before grouping so that they get commas too: 12 under "0,000" gives
    // "0,012".
    if (p.grouping)
        whole = grouped(whole.rightJustified(p.wholeZeros, '0'));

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
            // The index of the digit for this placeholder, negative when the number is too short:
            // 7 under "000" gives -2, -1 and 0, which writes "007".
            const qsizetype at = whole.size() - fromRight;
            if (p.grouping) {
                if (!wholeDone)
                    out += QString::fromLatin1(whole);
                // Grouped digits are already complete and go out at the first placeholder; the
                // later ones write nothing.
                wholeDone = true;
            } else if (wholeIndex == 1 && at > 0) {
                // 12345 under "00-00" has at = 1 here and writes "12"; the other placeholders then
                // make it "123-45".
                out += QString::fromLatin1(whole.left(at + 1));
            } else if (at >= 0) {
                out += QLatin1Char(whole[at]);
            } else if (c == QLatin1Char('0')) {
                out += QLatin1Char('0');
            }
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // Decimals trimmed above leave their placeholders empty.
            if (decimalIndex < decimals.size())
                out += QLatin1Char(decimals[decimalIndex]);
            ++decimalIndex;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            out += c;
        } else if (c != QLatin1Char(',') || point) {
            // The percent sign is copied here; a comma before the point has done its work in
            // analyse and is dropped.
            out += c;
        }
    }
    return out;
}

QString formatNumber(const ParsedNumber &value, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    ParsedNumber magnitude = value;
    // The sign is taken off because a section for negatives brings its own mark: -5 under the
    // currency form gives "($5.00)". With no such section the first one is used and a minus added.
    magnitude.negative = false;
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
    if (namedTruth(value, format, truth))
        return truth;
    const QString named = namedNumberPattern(format);
    return formatNumber(value, named.isEmpty() ? format : named);
}

} // namespace

QString Format(double value, const QString &format)
{
    requireFinite(value);
    return formatDecimal(decimalOf(value), format, CStr(value));
}

QString Format(Currency value, const QString &format)
{
    return formatDecimal(decimalOf(value), format, value.toString());
}

// A Single is formatted from its seven significant digits, as its text shows it.
QString Format(float value, const QString &format)
{
    requireFinite(value);
    // Widened to double, 0.1f is about 0.1000000015; seven digits bring it back to 0.1.
    return formatDecimal(decimalOf(double(value), 7), format, CStr(value));
}

QString Format(int value, const QString &format)
{
    return Format(qint64(value), format);
}

QString Format(qint64 value, const QString &format)
{
    ParsedNumber n;
    n.negative = value < 0;
    // Negating as unsigned also works for the smallest qint64, whose magnitude does not fit a
    // qint64.
    const quint64 magnitude = n.negative ? 0 - quint64(value) : quint64(value);
    if (magnitude != 0)
        n.digits = QByteArray::number(magnitude);
    return formatDecimal(n, format, QString::number(value));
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
    for (QChar c : format) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            return false;
        else if (!quoted && QStringLiteral("dmyhns").contains(c.toLower()))
            letters = true;
    }
    // Names such as "Standard" and "Fixed" hold date letters too and must not be taken for date
    // patterns.
    return letters && namedNumberPattern(format).isEmpty();
}

} // namespace

QString Format(const QString &text, const QString &format)
{
    ParsedNumber n;
    // A number is tried first and a date only under a date format; text that is neither comes back
    // unchanged.
    if (parseNumber(text, n))
        return Format(n.toDouble(), format);
    QDateTime when;
    if (isDateFormat(format) && readDate(text, when))
        return Format(when, format);
    return text;
}

QString MoneyText(const QString &plainNumber)
{
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    // Thousands commas or an exponent fail the expression, and such text is returned as it came.
    if (!plain.match(plainNumber).hasMatch())
        return plainNumber;
    QString text = plainNumber;
    qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        dot = text.size();
        text += QLatin1Char('.');
    }
    // Puts a zero before a bare point: ".5" becomes "0.5" and "-.5" becomes "-0.5".
    if (dot == 0 || (dot == 1 && text.startsWith(QLatin1Char('-'))))
        text.insert(dot, QLatin1Char('0'));
    // Pads to two decimals but cuts none: "5." becomes "5.00" and "1.2345" stays.
    while (text.size() - text.indexOf(QLatin1Char('.')) - 1 < 2)
        text += QLatin1Char('0');
    return text;
}

QString MoneyText(Currency value)
{
    return MoneyText(value.toString());
}
