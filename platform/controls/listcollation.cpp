#include "platform/controls/listcollation.h"

#include <QList>

namespace listcollation {

namespace {

quint32 weight(QChar ch)
{
    const quint32 cls = ch.isLetter() ? 2 : ch.isDigit() ? 1 : 0;
    return (cls << 16) | ch.unicode();
}

// Plain ASCII needs neither case folding tables nor decomposition.
quint32 asciiWeight(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return (2u << 16) | (c + 32u);
    if (c >= u'a' && c <= u'z')
        return (2u << 16) | c;
    if (c >= u'0' && c <= u'9')
        return (1u << 16) | c;
    return c;
}

bool skipped(char16_t c) { return c == u'-' || c == u'\''; }

// Other characters go through folding (and, for the base, decomposition)
// a run at a time: ASCII never combines with what follows it, so cutting
// the text at ASCII characters changes neither result.
void appendRun(QList<quint32> &base, QList<quint32> &accents, QStringView run)
{
    const QString folded = run.toString().toCaseFolded();
    for (QChar ch : folded)
        if (!skipped(ch.unicode()))
            accents.append(weight(ch));
    for (QChar ch : folded.normalized(QString::NormalizationForm_D))
        if (!skipped(ch.unicode()) && !ch.isMark())
            base.append(weight(ch));
}

// One weight per character that counts: its class, then its value. An ASCII
// text (nearly every entry) is weighed straight into lists of its length.
Key weights(const QString &text)
{
    Key k;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    k.base.resize(n);
    quint32 *out = k.base.data();
    qsizetype i = 0;
    for (; i < n && p[i] < 0x80; ++i) {
        if (!skipped(p[i]))
            *out++ = asciiWeight(p[i]);
    }
    k.base.resize(out - k.base.data());
    if (i == n) {
        k.accents = k.base;
        return k;
    }
    k.accents = k.base;
    while (i < n) {
        if (p[i] < 0x80) {
            if (!skipped(p[i])) {
                const quint32 w = asciiWeight(p[i]);
                k.base.append(w);
                k.accents.append(w);
            }
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && p[end] >= 0x80)
            ++end;
        appendRun(k.base, k.accents, QStringView(p + i, end - i));
        i = end;
    }
    return k;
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
    return weights(text);
}

int compare(const Key &a, const Key &b)
{
    if (const int base = compareWeights(a.base, b.base))
        return base;
    return compareWeights(a.accents, b.accents);
}

int compare(const QString &a, const QString &b)
{
    return compare(key(a), key(b));
}

} // namespace listcollation
