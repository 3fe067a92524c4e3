#include "platform/controls/listcollation.h"

#include <QList>

#include <algorithm>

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

// Decomposition takes time growing with the square of a long run, so a run
// is decomposed a piece at a time. Each character decomposes on its own;
// only the order of marks can depend on a neighbour, and the base drops
// marks, so the pieces give the same base as the whole run.
constexpr qsizetype kPiece = 256;
constexpr qsizetype kKeyLength = 4096;

void appendPiece(QList<quint32> &base, QList<quint32> &accents, QStringView piece)
{
    const QString folded = piece.toString().toCaseFolded();
    for (QChar ch : folded)
        if (!skipped(ch.unicode()))
            accents.append(weight(ch));
    for (QChar ch : folded.normalized(QString::NormalizationForm_D))
        if (!skipped(ch.unicode()) && !ch.isMark())
            base.append(weight(ch));
}

// Other characters go through folding (and, for the base, decomposition):
// ASCII never combines with what follows it, so cutting the text at ASCII
// characters changes neither result; a piece never splits a surrogate pair.
void appendRun(QList<quint32> &base, QList<quint32> &accents, QStringView run)
{
    for (qsizetype from = 0; from < run.size();) {
        qsizetype to = std::min(from + kPiece, run.size());
        if (to < run.size() && run[to - 1].isHighSurrogate())
            ++to;
        appendPiece(base, accents, run.mid(from, to - from));
        from = to;
    }
}

// One weight per character that counts: its class, then its value. Only
// the first kKeyLength characters count: no list needs more to place a
// sentence, and a key of a whole 100 MB line would take gigabytes. An ASCII
// text (nearly every entry) is weighed straight into lists of its length.
Key weights(const QString &text)
{
    Key k;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype n = std::min(text.size(), kKeyLength);
    if (n < text.size() && QChar::isHighSurrogate(p[n - 1]))
        ++n;
    k.base.resize(n);
    quint32 *out = k.base.data();
    qsizetype i = 0;
    for (; i < n && p[i] < 0x80; ++i) {
        if (!skipped(p[i]))
            *out++ = asciiWeight(p[i]);
    }
    k.base.resize(out - k.base.data());
    k.accents = k.base;
    if (i == n)
        return k;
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
