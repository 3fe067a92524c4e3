/*
 * Trims the address in the caller's own string, then tests it in stages: length, a single "@", and
 * the dot-separated pieces on either side. One splitter serves both sides and is handed the rule
 * for a piece as a function. The wording of a refusal is built separately and depends only on the
 * lengths.
 */
#include "ui/basEmailValidation.h"

#include <QStringList>

namespace {

bool isAtext(QChar c)
{
    // isLetterOrNumber accepts letters and digits of other scripts too, so the range is cut to
    // ASCII first.
    if (c.unicode() > 127)
        return false;
    return c.isLetterOrNumber() || QStringLiteral("!#$%&'*+/=?^_`{|}~-").contains(c);
}

// Atoms separated by single dots, none empty.
bool isDotAtom(const QString &text, bool (*allowed)(const QString &))
{
    if (text.isEmpty())
        return false;
    // The split keeps empty pieces: "a..b" gives "a", "" and "b", and a dot at either end gives an
    // empty end piece.
    const QStringList atoms = text.split(QLatin1Char('.'));
    for (const QString &atom : atoms)
        if (atom.isEmpty() || !allowed(atom))
            return false;
    return true;
}

bool isLocalAtom(const QString &atom)
{
    for (QChar c : atom)
        if (!isAtext(c))
            return false;
    return true;
}

bool isDomainLabel(const QString &label)
{
    if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
        return false;
    for (QChar c : label)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('-')))
            return false;
    return true;
}

} // namespace

bool IsValidEmail(QString &address)
{
    // Trim removes blanks only, as the runtime's Trim does.
    qsizetype start = 0, end = address.size();
    while (start < end && address[start] == QLatin1Char(' '))
        ++start;
    while (end > start && address[end - 1] == QLatin1Char(' '))
        --end;
    // The caller's text stays trimmed even when the address is then refused.
    address = address.mid(start, end - start);
    if (address.size() < 5)
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0 || at != address.lastIndexOf(QLatin1Char('@')))
        return false;
    const QString domain = address.mid(at + 1);
    // isDotAtom also accepts a single label, so the dot in the domain is asked for separately.
    return isDotAtom(address.left(at), isLocalAtom) && isDotAtom(domain, isDomainLabel)
        && domain.contains(QLatin1Char('.'));
}

QString InvalidEmailMessage(const QString &message, const QString &address, int maxLength)
{
    // With a limit of 50, an address of 49 characters gets the plain message and one of 50 the
    // longer one; a limit of zero or less adds nothing.
    if (maxLength <= 0 || address.size() < maxLength)
        return message;
    return message
        + QStringLiteral("\r\nThis box holds at most %1 characters: a longer address is cut at that length.")
              .arg(maxLength);
}
