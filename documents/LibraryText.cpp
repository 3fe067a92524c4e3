/*
 * Finds end markers in plain text and splits it into lines, giving places as character offsets
 * into the string passed in. Nothing found is kept between calls, so offsets hold only until the
 * caller changes the text. Marker searches ignore letter case and go on one character after each
 * hit. lineOf counts on the result of lines, so both number lines alike.
 */
#include "documents/LibraryText.h"

namespace LibraryText {

int findMarker(const QString &text, const QString &name)
{
    const QString needle = markerText(name);
    for (qsizetype p = text.indexOf(needle, 0, Qt::CaseInsensitive); p >= 0;
         p = text.indexOf(needle, p + 1, Qt::CaseInsensitive)) {
        const qsizetype after = p + needle.size();
        // The name must end here, or a search for "Roof" would stop at "xxEnd of Roof tiles".
        if (after == text.size() || text.at(after) == u'\r' || text.at(after) == u'\n')
            return int(p);
    }
    return -1;
}

bool holdsEndWord(const QString &text)
{
    return text.contains(kEndWord, Qt::CaseInsensitive);
}

QList<Marker> markers(const QString &text)
{
    static const QString word = QStringLiteral("xxEnd of");
    QList<Marker> out;
    for (qsizetype p = text.indexOf(word, 0, Qt::CaseInsensitive); p >= 0;
         p = text.indexOf(word, p + 1, Qt::CaseInsensitive)) {
        const qsizetype after = p + word.size();
        if (after < text.size() && text.at(after) != u' ' && text.at(after) != u'\r'
            && text.at(after) != u'\n')
            continue;
        // In "xxEnd of xxEnd of A" the second hit lies inside the first marker, so one marker
        // named "xxEnd of A" results.
        if (!out.isEmpty() && p < out.last().position + out.last().length)
            continue; // part of the name before it
        qsizetype end = text.indexOf(u'\n', p);
        if (end < 0)
            end = text.size();
        if (end > p && text.at(end - 1) == u'\r')
            --end;
        QString name = text.mid(after, end - after);
        name.remove(u'\r');
        if (name.startsWith(u' '))
            name.remove(0, 1);
        out.append({int(p), int(end - p), name});
    }
    return out;
}

QList<Line> lines(const QString &text)
{
    QList<Line> out;
    qsizetype start = 0;
    // There is at least one line: an empty text gives one of length 0, and a closing CR LF is
    // followed by an empty last line.
    for (;;) {
        const qsizetype br = text.indexOf(QStringLiteral("\r\n"), start);
        if (br < 0) {
            out.append({int(start), int(text.size() - start)});
            return out;
        }
        out.append({int(start), int(br - start)});
        start = br + 2;
    }
}

int lineOf(const QString &text, int p)
{
    const QList<Line> ls = lines(text);
    for (int i = 0; i < ls.size(); ++i) {
        if (p <= ls[i].start + ls[i].length + 1)
            return i;
    }
    return int(ls.size()) - 1;
}

int leadingBlanks(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == u' ')
        ++n;
    return n;
}

} // namespace LibraryText
