/*
 * Does the material grid's row work, its saving and loading as one text, and the height arithmetic
 * for the window, on values and grids passed in. SaveGridData and ProcessGrids mirror each other
 * through GridDataSegment, each selecting the whole grid and using its Clip. ImportJobCost finds
 * its earlier lines by row key, so the caller must hand the same set of keys to the next import.
 * The sizing functions only compute; applying the result is left to the caller.
 */
#include "costing/PerSqRightGrid.h"

#include "costing/GridDataSegment.h"
#include "costing/basGridToGrid.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <algorithm>
#include <cmath>

namespace PerSqRightGrid {

namespace {

constexpr int kFirstCol = 1, kLastCol = 4;

bool rowHasText(const FlexGridModel &g, int r)
{
    for (int c = kFirstCol; c <= kLastCol && c < g.Cols(); ++c)
        if (!g.TextMatrix(r, c).isEmpty())
            return true;
    return false;
}

QStringList rowCells(const FlexGridModel &g, int r)
{
    QStringList cells;
    for (int c = kFirstCol; c <= kLastCol; ++c)
        cells << g.TextMatrix(r, c);
    return cells;
}

// A list of fewer than four cells clears the columns it does not reach, as value() gives an empty
// text past the end.
void setRowCells(FlexGridModel &g, int r, const QStringList &cells)
{
    for (int c = kFirstCol; c <= kLastCol; ++c)
        g.setTextMatrix(r, c, cells.value(c - kFirstCol));
}

void selectAll(FlexGridModel &g)
{
    g.setRow(0);
    g.setCol(0);
    g.setRowSel(g.Rows() - 1);
    g.setColSel(g.Cols() - 1);
}

// Every cell, so that a change anywhere in the list shows.
QStringList allCells(const FlexGridModel &g)
{
    QStringList cells;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
    return cells;
}

int fullHeight(int rows, int rowHeight)
{
    return rowHeight * rows + 90;
}

} // namespace

int FindEmptyRowInGrid2(FlexGridModel &grid, int startRow, int col, const QString &, int step)
{
    if (startRow >= grid.Rows())
        throw AppError(501, QStringLiteral("Invalid Row Specified"));
    if (col >= grid.Cols())
        throw AppError(501, QStringLiteral("Invalid Col Specified"));
    const int last = grid.Rows() - 1;
    auto found = [&](int r) {
        // A filled row 28 in a grid of 29 rows gives 29, which exists only because the grid grew
        // first; a filled row 27 gives 28 and adds nothing.
        if (r > 27) {
            grid.setRows(grid.Rows() + 1);
            grid.setCol(0);
        }
        return r + 1;
    };
    if (step == 1) {
        for (int r = startRow; r <= last; ++r)
            if (!grid.TextMatrix(r, col).isEmpty())
                return found(r);
    } else {
        // Any step but 1 scans upward: 0 counts as -1 and 3 as -3, so the loop always moves
        // towards startRow and ends.
        const int by = step == 0 ? -1 : -std::abs(step);
        for (int r = last; r >= startRow; r += by)
            if (!grid.TextMatrix(r, col).isEmpty())
                return found(r);
    }
    return 1;
}

void InsertRowInGrid2(FlexGridModel &grid, int p)
{
    grid.setRows(grid.Rows() + 1);
    grid.setRow(grid.Rows() - 1);
    // Tested after the grid has grown, so p equal to the old row count is accepted and names the
    // new last row.
    if (p < 0 || p >= grid.Rows())
        return;
    // Works from the bottom up so that no row is overwritten before it is copied: with 5 rows and
    // p = 2, row 4 goes to 5, 3 to 4 and 2 to 3, then row 2 is cleared.
    for (int r = grid.Rows() - 1; r > p; --r) {
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setTextMatrix(r, c, grid.TextMatrix(r - 1, c));
        grid.carryRowKey(r - 1, r);
    }
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setTextMatrix(p, c, QString());
}

double RowsToAdd(int gridHeight, int companyHeight, int frameHeight, int lastRowHeight)
{
    const double room = 13680.0 - (double(gridHeight) + companyHeight + frameHeight);
    const int perRow = lastRowHeight + 35;
    // The result keeps its fraction and is negative when the heights exceed the page: room 7000
    // with a last row of 240 gives 7000 / 275, about 25.45.
    return double(std::nearbyint(room)) / perRow;
}

QString SaveGridData(FlexGridModel &grid)
{
    selectAll(grid);
    const QString block = GridDataSegment::Segment(grid.Clip());
    grid.setRowSel(grid.Row());
    grid.setColSel(0);
    grid.setCol(0);
    return block;
}

void ProcessGrids(FlexGridModel &grid, const QString &block)
{
    // Split checks the whole block before the grid is touched.
    const QString text = GridDataSegment::Split(block, 1).value(0);
    // The row count must be set before selectAll, which takes the far corner from Rows().
    grid.setRows(GridDataSegment::RowCount(text));
    selectAll(grid);
    grid.setClip(text);
    grid.setRow(0);
    grid.setCol(0);
    grid.setRowSel(0);
    grid.setColSel(0);
}

bool ImportJobCost(FlexGridModel &list, const FlexGridModel &jobCost, const FlexGridModel &priceLines, bool roundUp,
                   QSet<quint64> &imported)
{
    const QStringList before = allCells(list);
    FlexGridModel found;
    found.setCols(5);
    found.setRows(1 + 8 * std::max(1, priceLines.Rows()));
    const int M = basGridToGrid::LoadPerSqJobCostMaterials(jobCost, priceLines, found, roundUp);

    // The last import's lines go, known by their keys wherever they stand,
    // with the empty rows among them; every other row moves with its key.
    const int rows = list.Rows();
    list.setRows(rows + 1); // RemoveItem keeps one row below the heading
    basGridToGrid::RemoveImportedLines(list, list.FixedRows(), imported);
    for (int b = 1; b <= M; ++b) {
        QStringList cells = rowCells(found, b);
        // A line unpriced or uncounted has no total until the user prices
        // or counts it.
        cells[3] = cells[2].isEmpty() || cells[0].isEmpty() ? QString()
                                      : basGridToGrid::ProductFixed(CellValue(cells[0]), CellValue(cells[2]));
        // Inserting at b puts the found lines at rows 1, 2, 3 in order and pushes the user's rows
        // down instead of overwriting them.
        list.AddItem(QString(), b);
        setRowCells(list, b, cells);
        imported.insert(list.RowKey(b));
    }
    // As many rows as before, or as the lines need: empty rows at the end
    // come and go.
    int needed = rows;
    // Stops at the lowest row with text beyond the old count: with 29 rows before and text last at
    // row 31, needed becomes 32. Without such text the old count is restored.
    for (int r = list.Rows() - 1; r >= rows && needed == rows; --r)
        if (rowHasText(list, r))
            needed = r + 1;
    list.setRows(needed);
    return allCells(list) != before;
}

SizingResult SizeGridsandForm(const SizingInput &in)
{
    SizingResult out;
    const int hR = fullHeight(in.rightRows, in.rightRowHeight);
    const int hL = fullHeight(in.leftRows, in.leftRowHeight);
    const int needR = in.rightTop + hR + in.frameHeight;
    const int needL = in.leftTop + hL + in.frameHeight;
    out.arrowUp = in.leftHeightNow > in.leftStartHeight;
    const int need = std::max(needL, needR);
    const bool stretched = need > in.maxFormHeight;
    int formHeight = in.formHeight;
    out.leftHeight = hL;
    out.rightHeight = hR;
    if (stretched) {
        formHeight = in.maxFormHeight;
        const int client = formHeight - in.frameHeight;
        // With maxFormHeight 9000, frameHeight 400 and leftTop 1350 the cap is 7050: 29 rows of
        // 240 just fit, while 30 rows need 7290 and are cut to 7050.
        const int capL = client - (in.leftTop + 200);
        const int capR = client - (in.rightTop + 200);
        // Set whenever the form is stretched, even if only the right grid is too tall; the right
        // bar depends on its own cap.
        out.leftScroll = true;
        if (hL > capL)
            out.leftHeight = capL;
        if (hR > capR) {
            out.rightScroll = true;
            out.rightHeight = capR;
        }
    }
    const int bottom = std::max(in.rightTop + out.rightHeight, in.leftTop + out.leftHeight);
    int top = int(std::nearbyint(in.fullScreenHeight / 2.0 - formHeight / 2.0));
    if (top < 0)
        top = 0;
    // Otherwise move stays false and top and height stay 0, so they mean something only when move
    // is set.
    if (need > in.startFormHeight) {
        out.move = true;
        out.top = top;
        out.height = std::min(bottom + in.frameHeight + 100, std::max(in.maxFormHeight, in.startFormHeight));
    }
    if (in.leftRows < 29)
        out.arrowHidden = true;
    else if (out.leftHeight > in.leftStartHeight)
        out.arrowUp = true;
    return out;
}

} // namespace PerSqRightGrid

namespace PerSqRightGrid {

int WorkOrderHeight(int n, int rowHeight)
{
    // The addition applies to every counted row, not just those past the threshold: at rowHeight
    // 240, n = 18 gives 17 * 240 = 4080 and n = 19 gives 18 * 258 = 4644. With n of 1 or less the
    // height is 0.
    const int extra = n <= 18 ? 0 : n <= 26 ? 18 : n <= 35 ? 16 : 14;
    return std::max(0, n - 1) * (rowHeight + extra);
}

} // namespace PerSqRightGrid

namespace PerSqRightGrid {

QString LayoutErrorText(const QString &procedure, int number, const QString &description, int line)
{
    return QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" (") + description
        + QStringLiteral(") in procedure ") + procedure + QStringLiteral(" of Form frmPricePerSqCosting, Line: ")
        + QString::number(line);
}

} // namespace PerSqRightGrid
