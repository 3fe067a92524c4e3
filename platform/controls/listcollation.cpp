#include "platform/controls/listcollation.h"

#include <QList>

namespace listcollation {

namespace {

// One weight per character that counts: its class, then its value.
QList<quint32> weights(const QString &text, bool keepAccents)
{
    QList<quint32> out;
    out.reserve(text.size());
    const QString folded = text.toCaseFolded();
    const QString source = keepAccents ? folded : folded.normalized(QString::NormalizationForm_D);
    for (QChar ch : source) {
        if (ch == u'-' || ch == u'\'')
            continue;
        if (!keepAccents && ch.isMark())
            continue;
        const quint32 cls = ch.isLetter() ? 2 : ch.isDigit() ? 1 : 0;
        out.append((cls << 16) | ch.unicode());
    }
    return out;
}

int compareWeights(const QList<quint32> &a, const QList<quint32> &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

Key key(const QString &text)
{
    return {weights(text, false), weights(text, true)};
}

int compare(const Key &a, const Key &b)
{
    if (const int base = compareWeights(a.base, b.base))
        return base;
    return compareWeights(a.accents, b.accents);
}

int compare(const QString &a, const QString &b)
{
    if (const int base = compareWeights(weights(a, false), weights(b, false)))
        return base;
    return compareWeights(weights(a, true), weights(b, true));
}

} // namespace listcollation
