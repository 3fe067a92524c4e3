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

bool damagedEndMark(QStringView rest)
{
    if (rest.isEmpty() || rest.size() > kEnd.size() || rest.size() < kEnd.size() - 2)
        return false;
    qsizetype wrong = kEnd.size() - rest.size();
    for (qsizetype i = 0; i < rest.size(); ++i)
        wrong += rest[i].toCaseFolded() != kEnd[i].toCaseFolded();
    return wrong <= 2;
}

// The text from start: as counted when its end marker stands there, else up
// to its own end marker, the next segment or the block's end.
Piece pieceAt(const QString &block, qsizetype start, qsizetype length)
{
    const qsizetype counted = std::min(start + length, block.size());
    if (endMarkerAt(block, counted))
        return {block.mid(start, counted - start), QString(), counted + kEnd.size()};
    const qsizetype end = block.indexOf(kEnd, start, Qt::CaseInsensitive);
    const qsizetype nextMarker = block.indexOf(kFind, start, Qt::CaseInsensitive);
    const qsizetype nextStart = nextMarker < 0 ? -1 : std::max(start, nextMarker - kLengthField);
    // A mark with a character or two changed or cut off, standing where the
    // count says and running to the next segment or the block's end, is
    // the mark: it never becomes a cell.
    const qsizetype limit = nextStart >= 0 ? nextStart : block.size();
    if ((end < 0 || end > limit) && damagedEndMark(QStringView(block).mid(counted, limit - counted)))
        return {block.mid(start, counted - start), QStringLiteral("has a damaged end mark"), limit};
    if (end >= 0 && (nextStart < 0 || end <= nextStart))
        return {block.mid(start, end - start), QStringLiteral("does not hold as many characters as it says"),
                end + kEnd.size()};
    if (nextStart >= 0)
        return {block.mid(start, nextStart - start), QStringLiteral("has lost its end"), nextStart};
    return {block.mid(start), QStringLiteral("is cut short"), block.size()};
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
