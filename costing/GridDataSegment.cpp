#include "costing/GridDataSegment.h"

#include "platform/controls/FlexGridModel.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <algorithm>
#include <cmath>

namespace GridDataSegment {

namespace {

const QString kStart = QStringLiteral("||DATASTART:");
const QString kEnd = QStringLiteral(":DATAEND||");
// The reader looks for the start marker without its colon.
const QString kFind = QStringLiteral("||DATASTART");
constexpr int kLengthField = 6;
constexpr int kMaxLengthField = 10;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A text of a million characters or more has a longer length field: its
// digits from where the segment starts are all read.
qsizetype lengthFieldAt(const QString &block, qsizetype marker, qsizetype from)
{
    qsizetype digits = 0;
    while (marker - digits > from && digits < kMaxLengthField && isAsciiDigit(block.at(marker - digits - 1)))
        ++digits;
    return std::max<qsizetype>(digits, kLengthField);
}

qsizetype lengthAt(const QString &block, qsizetype marker, qsizetype from)
{
    if (marker < kLengthField)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    const qsizetype field = lengthFieldAt(block, marker, from);
    const double value = Val(block.mid(marker - field, field));
    const double whole = std::nearbyint(value); // halves to even
    if (whole < 0)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    if (whole > static_cast<double>(block.size()))
        return block.size(); // takes the rest of the block
    return static_cast<qsizetype>(whole);
}

struct Piece {
    QString text;
    QString fault;
    qsizetype next = 0; // where the search for the next segment starts
};

bool endMarkerAt(const QString &block, qsizetype at)
{
    return QStringView(block).mid(at, kEnd.size()).compare(kEnd, Qt::CaseInsensitive) == 0;
}

// The fewest characters changed, lost or gained that turn text into the end
// mark (letter case aside); more than `most` once that many are certain.
qsizetype changesToEndMark(QStringView text, qsizetype most)
{
    const qsizetype m = kEnd.size();
    if (std::abs(text.size() - m) > most)
        return most + 1;
    QList<qsizetype> row(m + 1), next(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        next[0] = i;
        for (qsizetype j = 1; j <= m; ++j) {
            const bool same = text[i - 1].toCaseFolded() == kEnd[j - 1].toCaseFolded();
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (same ? 0 : 1)});
        }
        std::swap(row, next);
    }
    return row[m];
}

// The most changes that still leave the mark told from text: fewer than
// half its characters, so that what is left of it is more mark than not.
constexpr qsizetype kMostMarkChanges = 4;
// Filling the mark's room exactly, it keeps at least four of its characters.
constexpr qsizetype kMostChangesInPlace = 6;

// What stands where the count puts the end mark, up to the next segment or
// the block's end, is the mark: found by the fewest changes, or the mark's
// start with the rest cut off.
bool damagedEndMark(QStringView rest)
{
    if (rest.isEmpty())
        return false;
    if (rest.size() < kEnd.size() && QStringView(kEnd).startsWith(rest, Qt::CaseInsensitive))
        return true;
    // Just the mark's room between the count and what follows: its place
    // and its size tell it, with more of its characters changed.
    if (rest.size() == kEnd.size())
        return changesToEndMark(rest, kMostChangesInPlace) <= kMostChangesInPlace;
    return changesToEndMark(rest, kMostMarkChanges) <= kMostMarkChanges;
}

// What follows a count that no mark follows, for a message.
QString keptAsText(QStringView rest)
{
    constexpr qsizetype kShown = 16;
    QString shown = rest.left(kShown).toString();
    for (QChar &c : shown)
        if (c.unicode() < 0x20)
            c = u'?';
    return QStringLiteral("no end mark stands where its count ends it: the %L1 character%2 after that (\"%3%4\") "
                          "%5 kept as text")
        .arg(rest.size())
        .arg(rest.size() == 1 ? QString() : QStringLiteral("s"))
        .arg(shown, rest.size() > kShown ? QStringLiteral("...") : QString(),
             rest.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

// The text from start: as counted when its end marker stands there, else up
// to its own end marker, the next segment or the block's end, and the fault.
Piece pieceAt(const QString &block, qsizetype start, qsizetype length)
{
    const qsizetype counted = std::min(start + length, block.size());
    if (endMarkerAt(block, counted))
        return {block.mid(start, counted - start), QString(), counted + kEnd.size()};
    const qsizetype end = block.indexOf(kEnd, start, Qt::CaseInsensitive);
    const qsizetype nextMarker = block.indexOf(kFind, start, Qt::CaseInsensitive);
    const qsizetype nextStart = nextMarker < 0 ? -1 : std::max(start, nextMarker - kLengthField);
    // A mark with characters changed, lost, gained or cut off, standing
    // where the count says and running to the next segment or the block's
    // end, is the mark: it never becomes a cell.
    const qsizetype limit = nextStart >= 0 ? nextStart : block.size();
    const QStringView rest = QStringView(block).mid(counted, std::max<qsizetype>(0, limit - counted));
    if ((end < 0 || end > limit) && damagedEndMark(rest))
        return {block.mid(start, counted - start), QStringLiteral("has a damaged end mark"), limit};
    if (end >= 0 && (nextStart < 0 || end <= nextStart))
        return {block.mid(start, end - start), QStringLiteral("does not hold as many characters as it says"),
                end + kEnd.size()};
    // What follows the count cannot be told from the text: it stays text.
    if (nextStart >= 0)
        return {block.mid(start, nextStart - start),
                rest.isEmpty() ? QStringLiteral("has lost its end") : QStringLiteral("has lost its end: ") + keptAsText(rest),
                nextStart};
    return {block.mid(start),
            rest.isEmpty() ? QStringLiteral("is cut short") : QStringLiteral("is cut short: ") + keptAsText(rest),
            block.size()};
}

} // namespace

QString Segment(const QString &gridText)
{
    return QStringLiteral("%1").arg(gridText.size(), kLengthField, 10, QLatin1Char('0')) + kStart
        + gridText + kEnd;
}

QString Join(const QStringList &gridTexts)
{
    QString block;
    for (const QString &text : gridTexts)
        block += Segment(text);
    return block;
}

int RowCount(const QString &gridText)
{
    return static_cast<int>(FlexGridModel::ClipRows(gridText).size());
}

QString GridText(const FlexGridModel &grid)
{
    QStringList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\r'));
}

bool Reading::whole() const
{
    return std::all_of(faults.begin(), faults.end(), [](const QString &f) { return f.isEmpty(); });
}

QString Reading::faultList() const
{
    QStringList parts;
    for (int i = 0; i < faults.size(); ++i)
        if (!faults[i].isEmpty())
            parts << QStringLiteral("part %1 of %2 %3").arg(i + 1).arg(faults.size()).arg(faults[i]);
    return parts.join(QStringLiteral("; "));
}

Reading Read(const QString &block, int count, int maxRows)
{
    Reading out;
    qsizetype from = 0;
    while (out.texts.size() < count) {
        const qsizetype marker = block.indexOf(kFind, from, Qt::CaseInsensitive);
        if (marker < 0)
            break;
        const qsizetype start = marker + kMarkerLength;
        const Piece piece = pieceAt(block, start, lengthAt(block, marker, from));
        if (RowCount(piece.text) > maxRows)
            throw AppError(6, QStringLiteral("Grid %1 holds more than %2 rows")
                                  .arg(out.texts.size() + 1)
                                  .arg(maxRows));
        out.texts.append(piece.text);
        out.faults.append(piece.fault);
        from = piece.next;
    }
    while (out.texts.size() < count) {
        out.texts.append(QString());
        out.faults.append(QStringLiteral("is missing"));
    }
    return out;
}

QStringList Split(const QString &block, int count, int maxRows)
{
    return Read(block, count, maxRows).texts;
}

} // namespace GridDataSegment
