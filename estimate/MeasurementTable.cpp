/*
 * Keeps the measurements as typed cells in one fixed grid and converts them to and from
 * comma-separated texts. Two different marks carry the list structure: an Empty cell was never
 * written, while a Blank one is stored as the end of a lineal list. The store methods write that
 * end mark, and the readers differ in which mark stops them, so a change to one side has to be
 * checked against the other. Parsing closes gaps before the entries are stored, because a gap
 * would cut a list short.
 */
#include "estimate/MeasurementTable.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

namespace {
bool inside(int row, int col)
{
    return row >= 0 && row < MeasurementTable::Rows && col >= 0 && col < MeasurementTable::Cols;
}

// A stored entry's number, or nothing when its text is no number.
std::optional<Currency> strictValue(const MeasureCell &c)
{
    if (c.kind == MeasureCell::Number)
        return CCur(c.number);
    // Empty and Blank cells have no number either, so callers see them just like unreadable text.
    if (c.kind != MeasureCell::Text)
        return std::nullopt;
    try {
        return CCur(c.text);
    } catch (const AppError &e) {
        // Only a type mismatch (13) means the text is no number. Other errors, such as the
        // overflow 6, go on to the caller.
        if (e.number() != 13)
            throw;
        return std::nullopt;
    }
}
} // namespace

QString MeasureCell::savedText() const
{
    switch (kind) {
    case Number:
        return CStr(number);
    case Text:
        return text;
    default:
        return QString();
    }
}

MeasureCell MeasurementTable::cell(int row, int col) const
{
    return inside(row, col) ? m_cells[row][col] : MeasureCell();
}

void MeasurementTable::setCell(int row, int col, const MeasureCell &cell)
{
    if (!inside(row, col))
        throw AppError(9, QStringLiteral("Subscript out of range"));
    m_cells[row][col] = cell;
}

void MeasurementTable::setText(int row, int col, const QString &text)
{
    MeasureCell c;
    // An empty text becomes Blank, not Empty, so storing one writes a list end.
    c.kind = text.isEmpty() ? MeasureCell::Blank : MeasureCell::Text;
    c.text = text;
    setCell(row, col, c);
}

void MeasurementTable::setNumber(int row, int col, double value)
{
    MeasureCell c;
    c.kind = MeasureCell::Number;
    c.number = value;
    setCell(row, col, c);
}

void MeasurementTable::clear()
{
    m_cells = {};
}

void MeasurementTable::storeLineal(int col, const QStringList &items)
{
    // One row must stay free for the end mark, so 50 items fit and 51 are refused.
    if (col < 0 || col > 4 || items.size() >= Rows)
        throw AppError(9, QStringLiteral("Subscript out of range"));
    // With two items, rows 0 and 1 get the texts, row 2 becomes Blank and rows 3 to 50 become
    // Empty, which removes what a longer list left behind.
    for (int row = 0; row < Rows; ++row) {
        if (row < items.size())
            setText(row, col, items[row]);
        else if (row == items.size())
            setText(row, col, QString());
        else
            m_cells[row][col] = MeasureCell();
    }
}

void MeasurementTable::storePairs(const QList<MeasurePair> &pairs)
{
    if (pairs.size() > Rows)
        throw AppError(9, QStringLiteral("Subscript out of range"));
    // Rows are checked before the columns are cleared, so a refused list leaves the table as it
    // was.
    for (const MeasurePair &p : pairs)
        if (p.row >= Rows)
            throw AppError(9, QStringLiteral("Subscript out of range"));
    for (int row = 0; row < Rows; ++row)
        for (int col = LengthCol; col <= AreaCol; ++col)
            m_cells[row][col] = MeasureCell();
    for (int i = 0; i < pairs.size(); ++i) {
        const MeasurePair &p = pairs[i];
        // A pair with a negative row takes its index in the list. Two pairs that name the same row
        // share it, and the later one stays.
        const int row = p.row >= 0 ? p.row : i;
        setNumber(row, LengthCol, p.length);
        setNumber(row, WidthCol, p.width);
        setNumber(row, AreaCol, p.area);
    }
}

void MeasurementTable::storeEntries(int col, const QList<Entry> &entries)
{
    if (col < 0 || col > 4)
        throw AppError(9, QStringLiteral("Subscript out of range"));
    int end = 0;
    for (const Entry &e : entries) {
        if (e.row < 0 || e.row >= Rows - 1)
            throw AppError(9, QStringLiteral("Subscript out of range"));
        // The end mark goes below the highest row used, whatever the order of the entries: rows 3
        // and 0 give end 4, with rows 1 and 2 left Empty.
        end = qMax(end, e.row + 1);
    }
    for (int row = 0; row < Rows; ++row)
        m_cells[row][col] = MeasureCell();
    for (const Entry &e : entries)
        setText(e.row, col, e.text);
    setText(end, col, QString());
}

QList<MeasurePair> MeasurementTable::pairs() const
{
    QList<MeasurePair> out;
    for (int row = 0; row < Rows; ++row) {
        const MeasureCell &len = m_cells[row][LengthCol];
        if (len.endsList())
            break;
        MeasurePair p;
        p.length = valueOf(len.savedText()).toDouble();
        p.width = valueOf(m_cells[row][WidthCol].savedText()).toDouble();
        p.area = valueOf(m_cells[row][AreaCol].savedText()).toDouble();
        // valueOf passes through Currency, which keeps four decimals; a cell that holds a number
        // gives its full double back here.
        if (len.kind == MeasureCell::Number)
            p.length = len.number;
        if (m_cells[row][WidthCol].kind == MeasureCell::Number)
            p.width = m_cells[row][WidthCol].number;
        out.append(p);
    }
    return out;
}

Currency MeasurementTable::recallLineal(int col, QStringList *listed) const
{
    Currency sum;
    for (int row = 0; row < Rows && inside(row, col); ++row) {
        const MeasureCell &c = m_cells[row][col];
        // Only Empty stops this loop. A Blank has no strict value and is passed over, unlike in
        // columnSum, where it ends the list.
        if (c.isEmpty())
            break;
        const std::optional<Currency> v = strictValue(c);
        if (!v)
            continue;
        sum += *v;
        if (*v != Currency() && listed)
            listed->append(CStr(*v));
    }
    return sum;
}

Currency MeasurementTable::columnSum(int col) const
{
    Currency sum;
    for (int row = 0; row < Rows && inside(row, col); ++row) {
        const MeasureCell &c = m_cells[row][col];
        if (col == AreaCol) {
            const std::optional<Currency> v = strictValue(c);
            // For areas a zero ends the column just as a cell without a number does, so rows below
            // it are not added.
            if (!v || *v == Currency())
                break;
            sum += *v;
            continue;
        }
        if (c.endsList())
            break;
        if (const std::optional<Currency> v = strictValue(c))
            sum += *v;
    }
    return sum;
}

QString MeasurementTable::columnText(int col) const
{
    QString out;
    for (int row = 0; row < Rows && inside(row, col); ++row) {
        const MeasureCell &c = m_cells[row][col];
        // A Blank still adds its comma. The entries 3 and 4 with their end mark give "3,4,,", the
        // same text linealText builds.
        if (!c.isEmpty())
            out += c.savedText() + QLatin1Char(',');
    }
    return out;
}

QString MeasurementTable::pairsText() const
{
    QString out;
    for (int row = 0; row < Rows; ++row) {
        const MeasureCell &len = m_cells[row][LengthCol];
        const MeasureCell &wid = m_cells[row][WidthCol];
        if (len.isEmpty() || wid.isEmpty())
            continue;
        // The area is worked out again from length and width; the stored area column is not read.
        const Currency area = CCur(valueOf(len.savedText()).toDouble() * valueOf(wid.savedText()).toDouble());
        out += len.savedText() + QStringLiteral(" x ") + wid.savedText() + QStringLiteral(" = ") + CStr(area)
            + QLatin1Char(',');
    }
    return out;
}

QString MeasurementTable::linealText(const QStringList &items)
{
    QString out;
    for (const QString &item : items)
        out += item + QLatin1Char(',');
    // The extra comma stands for the Blank that storeLineal puts after the last item.
    return out + QLatin1Char(',');
}

QString MeasurementTable::numbersText(const QList<double> &values)
{
    QString out;
    for (double v : values)
        out += CStr(v) + QLatin1Char(',');
    return out;
}

Currency MeasurementTable::valueOf(const QString &text)
{
    // Val takes the leading number, so "12.5 ft" gives 12.5 and text without one gives 0, where
    // strictValue would report no number.
    return CCur(Val(text));
}

QList<MeasurementTable::Entry> MeasurementTable::parseLineal(const QString &saved)
{
    QList<Entry> out;
    const QStringList elements = saved.split(QLatin1Char(','));
    // Skipped elements leave no gap: a list ends at its first empty row, so
    // a gap would drop every entry after it. The last row stays free for the
    // list's end.
    for (int k = 0; k < elements.size() && out.size() < Rows - 1; ++k) {
        const Currency v = valueOf(elements[k]);
        // The element's own text is kept beside its value. "3,0,4,," gives 3 in row 0 and 4 in row
        // 1.
        if (v != Currency())
            out.append({elements[k], v, int(out.size())});
    }
    return out;
}

QList<MeasurePair> MeasurementTable::parsePairs(const QString &lengths, const QString &widths)
{
    const QStringList l = lengths.split(QLatin1Char(','));
    const QStringList w = widths.split(QLatin1Char(','));
    QList<MeasurePair> out;
    for (int i = 0; i < qMin(l.size(), w.size()) && out.size() < Rows; ++i) {
        const Currency len = valueOf(l[i]);
        const Currency wid = valueOf(w[i]);
        // Zero is judged after rounding to Currency, so a length of 0.00001 drops the pair. The
        // pair itself is built from the unrounded Val results.
        if (len == Currency() || wid == Currency())
            continue;
        MeasurePair p;
        p.length = Val(l[i]);
        p.width = Val(w[i]);
        p.area = p.length * p.width;
        // Next row, as for lineal entries: a gap would end the list there.
        p.row = int(out.size());
        out.append(p);
    }
    return out;
}
