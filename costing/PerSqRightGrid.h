#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class FlexGridModel;

// The per-square material list's row work, kept apart from the window so the
// import, the costing block and the sizing can be worked without widgets.
namespace PerSqRightGrid {

// The keys of the lines the last "Add from Job Cost" wrote: rows deleted,
// added or moved since cannot make the next import take a user's line for
// one of its own.
inline QSet<quint64> gPerSqImportedLines;

// The row after the last filled cell of col, scanning down from startRow
// (step 1) or up from the last row; 1 when the column is empty. A filled row
// beyond 27 first grows the grid by a row. Error 501 for a row or column
// outside the grid.
int FindEmptyRowInGrid2(FlexGridModel &grid, int startRow, int col, const QString &value, int step);
// An empty row at p, the rows from there on one lower; p past the end only
// appends.
void InsertRowInGrid2(FlexGridModel &grid, int p);

// How many more work-order rows of lastRowHeight fit on the page.
double RowsToAdd(int gridHeight, int companyHeight, int frameHeight, int lastRowHeight);

// The material list as the job's costing block, and back. A block whose list
// is refused (malformed, or more than 5,000 rows) throws and leaves the grid
// as it was.
QString SaveGridData(FlexGridModel &grid);
void ProcessGrids(FlexGridModel &grid, const QString &block);

// The import: the previous import's lines (rows keyed in imported) removed,
// the estimate's materials that a price list holds written as new lines at
// rows 1..M (units, material, price, total), the user's rows following them
// in their order, each with its key. The grid keeps its row count, or grows
// as needed; the heading and the user's lines are never written over or
// lost. imported becomes the keys of the new lines. True when the list
// changed.
bool ImportJobCost(FlexGridModel &list, const FlexGridModel &jobCost, const FlexGridModel &priceLines,
                   bool roundUp, QSet<quint64> &imported);

// What the window's sizing needs to know, in twips.
struct SizingInput {
    int rightRows = 29, rightRowHeight = 240, rightTop = 1350;
    int leftRows = 29, leftRowHeight = 240, leftTop = 1350;
    int leftHeightNow = 0;        // LeftGrid's height before the call
    int leftStartHeight = 0;      // mLeftGridStartHeight
    int frameHeight = 0;          // outer height less client height
    int formHeight = 0;           // the window's height now
    int startFormHeight = 0;      // mStartFormHeight
    int maxFormHeight = 0;        // mMaxFormHeight
    int fullScreenHeight = 0;     // the full-screen client area
};
struct SizingResult {
    int leftHeight = 0, rightHeight = 0;
    bool leftScroll = false, rightScroll = false; // vertical scroll bar only
    bool move = false;                            // the window takes top and height
    int top = 0, height = 0;
    bool arrowUp = false;                         // PicPriceListUpDown shows bitmap 111
    bool arrowHidden = false;
};
// Each grid as tall as its rows; past the screen, capped 200 twips above the
// client area's bottom so the window stays within maxFormHeight.
SizingResult SizeGridsandForm(const SizingInput &in);

} // namespace PerSqRightGrid

namespace PerSqRightGrid {
// The work-order grid's height for n rows of rowHeight: rows 1 to n - 1, each
// with an addition that grows less as the list grows.
int WorkOrderHeight(int n, int rowHeight);
} // namespace PerSqRightGrid

namespace PerSqRightGrid {
// The box of a layout step that failed at a numbered line: "Error ", the
// number, " (", the description, ") in procedure ", the procedure, " of Form
// frmPricePerSqCosting, Line: " and the line.
QString LayoutErrorText(const QString &procedure, int number, const QString &description, int line);
} // namespace PerSqRightGrid
