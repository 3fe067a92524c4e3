// A price list saved over another writer's change: the window's rows and
// the file's, each lined up with the rows the window read.
#include "costing/PriceListSections.h"

#include "app/cInifile.h"
#include "estimate/RowsChangedElsewhere.h"

#include <algorithm>
#include <vector>

namespace PriceListSections {

namespace {

using Rows = QList<QStringList>;

// Past this many pairs of rows to weigh, rows pair by their places: a list
// rewritten whole on one side.
constexpr qint64 kMostPairs = 4'000'000;

// The same row changed: its material kept, or its price and description.
bool sameRow(const QStringList &a, const QStringList &b)
{
    return a.value(0) == b.value(0) || (a.value(1) == b.value(1) && a.value(2) == b.value(2));
}

// For each row of base, the row of other it became (-1: removed), in
// rising order: the fewest rows removed and added, a row changed in place
// counting as one step where it stays recognisably the same row.
std::vector<qsizetype> lineUp(const Rows &base, const Rows &other)
{
    const qsizetype b = base.size(), o = other.size();
    std::vector<qsizetype> match(size_t(b), -1);
    qsizetype head = 0;
    while (head < b && head < o && base[head] == other[head]) {
        match[size_t(head)] = head;
        ++head;
    }
    qsizetype tail = 0;
    while (tail < b - head && tail < o - head && base[b - 1 - tail] == other[o - 1 - tail]) {
        match[size_t(b - 1 - tail)] = o - 1 - tail;
        ++tail;
    }
    const qsizetype n = b - head - tail, m = o - head - tail;
    if (n == 0 || m == 0)
        return match;
    if (qint64(n) * qint64(m) > kMostPairs) {
        for (qsizetype i = 0; i < std::min(n, m); ++i)
            match[size_t(head + i)] = head + i;
        return match;
    }
    // Steps: 0 pair, 1 base row removed, 2 other row added.
    const qsizetype w = m + 1;
    std::vector<quint8> step(size_t((n + 1) * w), 0);
    std::vector<int> previous(static_cast<size_t>(w)), current(static_cast<size_t>(w));
    for (qsizetype j = 0; j <= m; ++j) {
        previous[size_t(j)] = int(j);
        step[size_t(j)] = 2;
    }
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = int(i);
        step[size_t(i * w)] = 1;
        for (qsizetype j = 1; j <= m; ++j) {
            const QStringList &x = base[head + i - 1], &y = other[head + j - 1];
            const int pair = previous[size_t(j - 1)] + (x == y ? 0 : sameRow(x, y) ? 1 : 2);
            const int removed = previous[size_t(j)] + 1;
            const int added = current[size_t(j - 1)] + 1;
            int best = pair;
            quint8 how = 0;
            if (removed < best) {
                best = removed;
                how = 1;
            }
            if (added < best) {
                best = added;
                how = 2;
            }
            current[size_t(j)] = best;
            step[size_t(i * w + j)] = how;
        }
        std::swap(previous, current);
    }
    for (qsizetype i = n, j = m; i > 0 || j > 0;) {
        const quint8 how = step[size_t(i * w + j)];
        if (how == 0) {
            match[size_t(head + i - 1)] = head + j - 1;
            --i, --j;
        } else if (how == 1) {
            --i;
        } else {
            --j;
        }
    }
    return match;
}

// The rows of other that no base row became, by the place among base's
// rows they stand before (base.size(): after the last).
std::vector<std::vector<qsizetype>> addedRows(qsizetype baseSize, const std::vector<qsizetype> &match, qsizetype otherSize)
{
    std::vector<std::vector<qsizetype>> added(size_t(baseSize + 1));
    qsizetype j = 0;
    for (qsizetype i = 0; i < baseSize; ++i) {
        if (match[size_t(i)] < 0)
            continue;
        while (j < match[size_t(i)])
            added[size_t(i)].push_back(j++);
        j = match[size_t(i)] + 1;
    }
    while (j < otherSize)
        added[size_t(baseSize)].push_back(j++);
    return added;
}

QString rowName(const QStringList &row)
{
    return QStringLiteral("the row \"%1\"").arg(cInifile::ShortName(row.value(0)));
}

} // namespace

Merged MergeRows(const Rows &base, const Rows &mine, const Rows &theirs)
{
    Merged out;
    const std::vector<qsizetype> mineMatch = lineUp(base, mine);
    const std::vector<qsizetype> theirMatch = lineUp(base, theirs);
    const auto mineAdded = addedRows(base.size(), mineMatch, mine.size());
    const auto theirAdded = addedRows(base.size(), theirMatch, theirs.size());
    for (qsizetype k = 0; k <= base.size(); ++k) {
        // Rows added here: theirs, then the window's that theirs do not hold alike.
        Rows theirsHere;
        for (qsizetype j : theirAdded[size_t(k)])
            theirsHere.append(theirs[j]);
        out.rows.append(theirsHere);
        for (qsizetype j : mineAdded[size_t(k)])
            if (!theirsHere.contains(mine[j]))
                out.rows.append(mine[j]);
        if (k == base.size())
            break;
        const QStringList &was = base[k];
        const QStringList *m = mineMatch[size_t(k)] >= 0 ? &mine[mineMatch[size_t(k)]] : nullptr;
        const QStringList *t = theirMatch[size_t(k)] >= 0 ? &theirs[theirMatch[size_t(k)]] : nullptr;
        const bool mineKept = m && *m == was;
        const bool theirsKept = t && *t == was;
        if (mineKept) {
            if (t)
                out.rows.append(*t);
        } else if (theirsKept || (!m && !t) || (m && t && *m == *t)) {
            if (m)
                out.rows.append(*m);
        } else {
            out.clashes.append(rowName(m ? *m : was));
            if (m && t) {
                bool clash = false;
                out.rows.append(RowsChangedElsewhere::merged(was, *m, *t, clash));
            } else if (m) {
                out.rows.append(*m);
            }
        }
    }
    return out;
}

} // namespace PriceListSections
