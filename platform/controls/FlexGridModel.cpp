/*
 * Holds the grid's state in parallel vectors: cells, row heights and row keys have one entry per
 * row, column widths and alignments one per column, so whatever adds or removes a row or column
 * must change all of its vectors together. Setters check their arguments first, then change the
 * state, then call modelChanged, with true when the layout may differ and false when a redraw is
 * enough. The Cell... accessors work on the current cell, whose indices are kept in range so that
 * it can be read unchecked. The methods that reassign row keys do not notify.
 */
#include "platform/controls/FlexGridModel.h"

#include "platform/runtime/AppError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// The counter is shared by all models, so a key is not repeated between two grids either. Keys
// start at 1; 0 is never given to a row.
quint64 newRowKey()
{
    static quint64 last = 0;
    return ++last;
}

// Accepts 0 to 9. The -1 that marks a cell without its own alignment is refused, so a setter
// cannot put that mark back.
void checkAlignment(int alignment)
{
    if (alignment < FlexGridModel::LeftTop || alignment > FlexGridModel::General)
        Raise(ErrNo::InvalidPropertyValue);
}

} // namespace

// Starts as two rows by two columns; with one fixed row and one fixed column, the current cell (1,
// 1) is the only one not fixed.
FlexGridModel::FlexGridModel()
    : m_cells(2, std::vector<Cell>(2)),
      m_colWidth(2, -1),
      m_colAlignment(2, General),
      m_rowHeight(2, -1),
      m_font(QStringLiteral("MS Sans Serif"))
{
    m_rowKey = {newRowKey(), newRowKey()};
    m_font.setPointSizeF(8.25);
}

void FlexGridModel::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        Raise(ErrNo::InvalidPropertyArrayIndex);
}

void FlexGridModel::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        Raise(ErrNo::InvalidPropertyArrayIndex);
}

const FlexGridModel::Cell &FlexGridModel::cell(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_cells[row][col];
}

// Indexes without a check: moveCurrent and clampCurrent are what keep m_row and m_col inside the
// grid.
FlexGridModel::Cell &FlexGridModel::current()
{
    return m_cells[m_row][m_col];
}

const FlexGridModel::Cell &FlexGridModel::current() const
{
    return m_cells[m_row][m_col];
}

// A smaller count leaves the current cell and the selection on the last row or column.
void FlexGridModel::clampCurrent()
{
    m_row = std::min(m_row, Rows() - 1);
    m_rowSel = std::min(m_rowSel, Rows() - 1);
    m_col = std::min(m_col, Cols() - 1);
    m_colSel = std::min(m_colSel, Cols() - 1);
}

void FlexGridModel::setRows(int rows)
{
    if (rows < 1 || rows < m_fixedRows)
        Raise(ErrNo::InvalidPropertyValue);
    // Cols() counts m_colWidth, not the cells, so new rows come out as wide as the existing ones.
    m_cells.resize(rows, std::vector<Cell>(Cols()));
    m_rowHeight.resize(rows, -1);
    // Going from 5 rows to 3 and back to 5 gives the last two rows new keys: they are not the rows
    // that were cut.
    while (int(m_rowKey.size()) > rows)
        m_rowKey.pop_back();
    while (int(m_rowKey.size()) < rows)
        m_rowKey.push_back(newRowKey());
    // Comes before the notification, so that an override of modelChanged finds the current cell
    // inside the new size.
    clampCurrent();
    modelChanged(true);
}

void FlexGridModel::setCols(int cols)
{
    if (cols < 1 || cols < m_fixedCols)
        Raise(ErrNo::InvalidPropertyValue);
    for (auto &row : m_cells)
        row.resize(cols);
    m_colWidth.resize(cols, -1);
    m_colAlignment.resize(cols, General);
    clampCurrent();
    modelChanged(true);
}

void FlexGridModel::setFixedRows(int n)
{
    if (n < 0 || n > Rows())
        Raise(ErrNo::InvalidPropertyValue);
    m_fixedRows = n;
    modelChanged(true);
}

void FlexGridModel::setFixedCols(int n)
{
    if (n < 0 || n > Cols())
        Raise(ErrNo::InvalidPropertyValue);
    m_fixedCols = n;
    modelChanged(true);
}

QString FlexGridModel::TextMatrix(int row, int col) const
{
    return cell(row, col).text;
}

void FlexGridModel::setTextMatrix(int row, int col, const QString &text)
{
    // Called only for its range checks; the next line indexes unchecked.
    cell(row, col);
    m_cells[row][col].text = text;
    modelChanged(false);
}

QString FlexGridModel::Text() const
{
    return current().text;
}

void FlexGridModel::setText(const QString &text)
{
    current().text = text;
    modelChanged(false);
}

QString FlexGridModel::Clip() const
{
    // The selection may extend either way from the current cell: Row 4 with RowSel 2 copies rows 2
    // to 4. Separators go only between items, so two rows of two cells give a, tab, b, CR, c, tab,
    // d, with no row end after the last.
    const int top = std::min(m_row, m_rowSel), bottom = std::max(m_row, m_rowSel);
    const int left = std::min(m_col, m_colSel), right = std::max(m_col, m_colSel);
    QString out;
    for (int r = top; r <= bottom; ++r) {
        if (r > top)
            out += QLatin1Char('\r');
        for (int c = left; c <= right; ++c) {
            if (c > left)
                out += QLatin1Char('\t');
            out += m_cells[r][c].text;
        }
    }
    return out;
}

QStringList FlexGridModel::ClipRows(const QString &text)
{
    // CR LF is tried first so that the pair counts as one row end; otherwise it would yield an
    // empty row in between. A text that ends in a row end gives a last, empty row.
    static const QRegularExpression rowEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(rowEnd);
}

// Fills the selection from its top-left corner; text past the selection is dropped
// and cells the text does not reach keep theirs.
void FlexGridModel::setClip(const QString &text)
{
    const int top = std::min(m_row, m_rowSel), bottom = std::max(m_row, m_rowSel);
    const int left = std::min(m_col, m_colSel), right = std::max(m_col, m_colSel);
    const QStringList lines = ClipRows(text);
    for (int i = 0; i < lines.size() && top + i <= bottom; ++i) {
        // An empty line still splits into one empty field, so it clears the first selected cell of
        // its row.
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < fields.size() && left + j <= right; ++j)
            m_cells[top + i][left + j].text = fields[j];
    }
    modelChanged(false);
}

// Both indices are checked before either is stored, so a bad column does not leave a half-made
// move. As setRow and setCol come through here, they collapse the selection: set RowSel and ColSel
// after them.
void FlexGridModel::moveCurrent(int row, int col)
{
    checkRow(row);
    checkCol(col);
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    modelChanged(false);
}

void FlexGridModel::setRow(int row)
{
    moveCurrent(row, m_col);
}

void FlexGridModel::setCol(int col)
{
    moveCurrent(m_row, col);
}

void FlexGridModel::setRowSel(int row)
{
    checkRow(row);
    m_rowSel = row;
    modelChanged(false);
}

void FlexGridModel::setColSel(int col)
{
    checkCol(col);
    m_colSel = col;
    modelChanged(false);
}

int FlexGridModel::ColWidth(int col) const
{
    checkCol(col);
    // Only a negative entry means the default; a width of 0 is a real width and is returned as 0.
    return m_colWidth[col] < 0 ? DefaultColWidth : m_colWidth[col];
}

void FlexGridModel::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < 0)
        Raise(ErrNo::InvalidPropertyValue);
    m_colWidth[col] = twips;
    modelChanged(true);
}

int FlexGridModel::RowHeight(int row) const
{
    checkRow(row);
    // Rows without a height of their own follow the font, so their height changes with the font
    // size.
    return m_rowHeight[row] < 0 ? defaultRowHeight() : m_rowHeight[row];
}

void FlexGridModel::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < 0)
        Raise(ErrNo::InvalidPropertyValue);
    m_rowHeight[row] = twips;
    modelChanged(true);
}

// Measured from the point size rather than the installed font, so that the
// 8.25-point windows get the 240-twip rows their layouts were computed with.
int FlexGridModel::defaultRowHeight() const
{
    // Points become pixels at 96 to the inch, and 15 twips make one pixel. For 8.25 points that is
    // 11 pixels, plus 5, times 15: 240. Subtracting 0.01 keeps a tiny floating-point excess over
    // 11 from being rounded up to 12. A 10-point font gives 14 pixels and 285 twips.
    const double pixels = std::ceil(m_font.pointSizeF() * 96.0 / 72.0 - 0.01);
    return (int(pixels) + 5) * 15;
}

int FlexGridModel::ColAlignment(int col) const
{
    checkCol(col);
    return m_colAlignment[col];
}

void FlexGridModel::setColAlignment(int col, int alignment)
{
    checkCol(col);
    checkAlignment(alignment);
    m_colAlignment[col] = alignment;
    modelChanged(false);
}

int FlexGridModel::CellAlignment() const
{
    return alignmentAt(m_row, m_col);
}

void FlexGridModel::setCellAlignment(int alignment)
{
    checkAlignment(alignment);
    current().alignment = alignment;
    modelChanged(false);
}

int FlexGridModel::CellBackColor() const
{
    return backColorAt(m_row, m_col);
}

void FlexGridModel::setCellBackColor(int color)
{
    // Not range-checked: storing DefaultColor gives the cell its default background again.
    current().backColor = color;
    modelChanged(false);
}

int FlexGridModel::CellForeColor() const
{
    return foreColorAt(m_row, m_col);
}

void FlexGridModel::setCellForeColor(int color)
{
    current().foreColor = color;
    modelChanged(false);
}

bool FlexGridModel::CellFontBold() const
{
    return current().bold;
}

void FlexGridModel::setCellFontBold(bool bold)
{
    current().bold = bold;
    modelChanged(false);
}

QImage FlexGridModel::CellPicture() const
{
    return current().picture;
}

void FlexGridModel::setCellPicture(const QImage &picture)
{
    current().picture = picture;
    modelChanged(false);
}

int FlexGridModel::CellPictureAlignment() const
{
    return current().pictureAlignment;
}

void FlexGridModel::setCellPictureAlignment(int alignment)
{
    checkAlignment(alignment);
    current().pictureAlignment = alignment;
    modelChanged(false);
}

void FlexGridModel::setFontName(const QString &name)
{
    m_font.setFamily(name);
    modelChanged(true);
}

void FlexGridModel::setFontSize(double points)
{
    if (points <= 0)
        Raise(ErrNo::InvalidPropertyValue);
    m_font.setPointSizeF(points);
    modelChanged(true);
}

void FlexGridModel::setFontBold(bool bold)
{
    m_font.setBold(bold);
    // No new layout: the default row height depends on the point size alone.
    modelChanged(false);
}

void FlexGridModel::setFont(const QFont &font)
{
    m_font = font;
    modelChanged(true);
}

void FlexGridModel::setScrollBars(int mode)
{
    if (mode < 0 || mode > 3)
        Raise(ErrNo::InvalidPropertyValue);
    m_scrollBars = mode;
    modelChanged(true);
}

void FlexGridModel::RemoveItem(int row)
{
    checkRow(row);
    // Fixed rows cannot be removed, nor can the last row below them: with one fixed row, removal
    // works at 3 rows and is refused at 2.
    if (row < m_fixedRows || Rows() - 1 <= m_fixedRows)
        Raise(ErrNo::InvalidPropertyValue);
    m_cells.erase(m_cells.begin() + row);
    m_rowHeight.erase(m_rowHeight.begin() + row);
    m_rowKey.erase(m_rowKey.begin() + row);
    // The current row keeps its number, so after its own removal it is the row that moved up, or
    // the new last row if there was none below.
    clampCurrent();
    modelChanged(true);
}

void FlexGridModel::AddItem(const QString &item, int index)
{
    if (index == -1)
        index = Rows();
    // An index equal to Rows() is valid and appends, which is what -1 has just been turned into.
    if (index < 0 || index > Rows())
        Raise(ErrNo::InvalidPropertyArrayIndex);
    // Made at full width whatever the item holds: missing fields leave empty cells, and extra ones
    // are dropped.
    std::vector<Cell> row(Cols());
    const QStringList fields = item.split(QLatin1Char('\t'));
    for (int c = 0; c < fields.size() && c < Cols(); ++c)
        row[c].text = fields[c];
    m_cells.insert(m_cells.begin() + index, std::move(row));
    m_rowHeight.insert(m_rowHeight.begin() + index, -1);
    m_rowKey.insert(m_rowKey.begin() + index, newRowKey());
    modelChanged(true);
}

quint64 FlexGridModel::RowKey(int row) const
{
    checkRow(row);
    return m_rowKey[row];
}

void FlexGridModel::carryRowKey(int from, int to)
{
    checkRow(from);
    checkRow(to);
    // Without this return, a row carried onto itself would lose its key to a new one.
    if (from == to)
        return;
    // The key that row to had before is gone from the grid, and rowOfKey answers -1 for it. The
    // copy must come before from is renewed.
    m_rowKey[to] = m_rowKey[from];
    m_rowKey[from] = newRowKey();
}

void FlexGridModel::renewRowKey(int row)
{
    checkRow(row);
    m_rowKey[row] = newRowKey();
}

int FlexGridModel::rowOfKey(quint64 key) const
{
    const auto it = std::find(m_rowKey.begin(), m_rowKey.end(), key);
    return it == m_rowKey.end() ? -1 : int(it - m_rowKey.begin());
}

int FlexGridModel::alignmentAt(int row, int col) const
{
    const Cell &c = cell(row, col);
    // General set on the cell itself counts as a choice and overrides the column; only -1 falls
    // through to it.
    return c.alignment >= 0 ? c.alignment : m_colAlignment[col];
}

int FlexGridModel::backColorAt(int row, int col) const
{
    const Cell &c = cell(row, col);
    if (c.backColor != DefaultColor)
        return c.backColor;
    return isFixedCell(row, col) ? ButtonFaceColor : WhiteColor;
}

int FlexGridModel::foreColorAt(int row, int col) const
{
    const Cell &c = cell(row, col);
    return c.foreColor != DefaultColor ? c.foreColor : 0;
}

bool FlexGridModel::boldAt(int row, int col) const
{
    return cell(row, col).bold;
}

QImage FlexGridModel::pictureAt(int row, int col) const
{
    return cell(row, col).picture;
}

int FlexGridModel::pictureAlignmentAt(int row, int col) const
{
    return cell(row, col).pictureAlignment;
}
