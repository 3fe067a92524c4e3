#include "costing/GridDataSegment.h"

#include "platform/controls/FlexGridModel.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <cmath>

namespace GridDataSegment {

namespace {

const QString kStart = QStringLiteral("||DATASTART:");
const QString kEnd = QStringLiteral(":DATAEND||");
// The reader looks for the start marker without its colon.
const QString kFind = QStringLiteral("||DATASTART");
constexpr int kLengthField = 6;

qsizetype lengthAt(const QString &block, qsizetype marker)
{
    if (marker < kLengthField)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    const double value = Val(block.mid(marker - kLengthField, kLengthField));
    const double whole = std::nearbyint(value); // halves to even
    if (whole < 0)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    if (whole > static_cast<double>(block.size()))
        return block.size(); // takes the rest of the block
    return static_cast<qsizetype>(whole);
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
    return static_cast<int>(gridText.count(QLatin1Char('\r'))) + 1;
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

QStringList Split(const QString &block, int count, int maxRows)
{
    QStringList texts;
    qsizetype from = 0;
    while (texts.size() < count) {
        const qsizetype marker = block.indexOf(kFind, from, Qt::CaseInsensitive);
        if (marker < 0)
            break;
        const qsizetype length = lengthAt(block, marker);
        const qsizetype start = marker + kMarkerLength;
        const QString text = start < block.size() ? block.mid(start, length) : QString();
        if (RowCount(text) > maxRows)
            throw AppError(6, QStringLiteral("Grid %1 holds more than %2 rows")
                                  .arg(texts.size() + 1)
                                  .arg(maxRows));
        texts.append(text);
        from = start + text.size();
    }
    while (texts.size() < count)
        texts.append(QString());
    return texts;
}

} // namespace GridDataSegment
