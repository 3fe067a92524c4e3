#pragma once

#include "platform/runtime/Currency.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class FlexGridModel;
class QLineEdit;

// Helpers shared by the costing grids.
namespace basGridToGrid {

// The value rounded up to a whole number; no value below 0.01.
std::optional<Currency> RoundNumberUp(Currency value);

// A cell's value: the leading number of its text; none, or one out of
// range, is 0.
Currency CellValue(const QString &text);
// Money to the cent, halves to even, from an exact value.
Currency RoundCents(Currency value);
// a x b exact, rounded once to the cent, halves to even.
Currency TimesToCents(Currency a, Currency b);
// a x b exact as "Fixed" text (two decimals, halves away from zero); the
// plain form has every decimal of the product.
QString ProductFixed(Currency a, Currency b);
QString ProductPlain(Currency a, Currency b);
// A line's total as every costing grid shows it: the "Fixed" product, and
// nothing while the line prices nothing (no units, no price).
QString LineTotal(Currency units, Currency price);

// The sum of the cells of a column over rows first to last, to the cent
// (halves to even). A row or column outside the grid is error 501.
Currency GridColumnCalc(const FlexGridModel &grid, int firstRow, int lastRow, int col,
                        const QString &operation = QStringLiteral("SUM"));
// The first row from startRow down whose cell in col equals value; -1.
int FindInGridColumn(const FlexGridModel &grid, int startRow, int col, const QString &value, int step = 1);
// A new empty row at row; the rows from there on move down one.
void InsertGridRow(FlexGridModel &grid, int row);

// The row below the last non-empty cell of col, searching up from the last
// row (from Rows - 3 when taxRows, passing over the tax and total rows); 1
// when the column is empty.
int FindRowAfterLastEntry(const FlexGridModel &grid, int col, bool taxRows);
// Does some cell of column 2 (Material), rows 1 on, equal text exactly?
bool IsTextInGridColumn(const FlexGridModel &grid, const QString &text);

// Add from Job Cost's one matching rule: each estimate material (job-cost
// rows 1 to 8 with a name and units above 0) paired with every price-list
// line of the same name, case ignored, and blanks around both names ignored
// when trimmed; in job-cost order, then price-list order. name is the
// job-cost name as an import writes it (trimmed when trimmed).
// A counted material that no price-list line names is a match too, with
// priceRow -1: it is listed unpriced rather than left out. A material whose
// row has no divisor is matched as a counted one, and listed without units.
struct JobCostMatch {
    int jobRow = 0;
    int priceRow = 0;
    QString name;
};
QList<JobCostMatch> JobCostMatches(const FlexGridModel &jobCost, const FlexGridModel &priceList, bool trimmed);
// The last import's lines (rows from first on keyed in imported) taken out
// of a list, with the empty rows (columns 1 to 4) among them; every other
// row moves up with its key. imported is emptied. Returns the rows removed.
int RemoveImportedLines(FlexGridModel &list, int first, QSet<quint64> &imported);

// The estimate's counted materials, written from row 1 of the material grid:
// units (rounded up when roundUp), name, price, total; one that no price-list
// line names without price and total; one without units without total.
// afterRow runs after each row. Returns the rows written.
int LoadJobCostMaterials(const FlexGridModel &jobCost, const FlexGridModel &priceList, FlexGridModel &materials,
                         bool roundUp, const std::function<void()> &afterRow = {});
// The same for the per-square window: names compared and written trimmed,
// no totals.
int LoadPerSqJobCostMaterials(const FlexGridModel &jobCost, const FlexGridModel &priceList,
                              FlexGridModel &materials, bool roundUp);
// Room for an import of n lines at rows 1..n of a material grid whose item
// rows end above firstTotal: the last import's lines (rows keyed in
// imported) go, with the empty rows among them; every other line follows
// the n new empty rows in its order, with its key, and the rows from
// firstTotal on move with them. The grid keeps its row count, or grows by
// what the lines need: the new rows take the first empty rows below them,
// and empty rows come at the end as needed. imported
// becomes the keys of the new rows. Returns the rows the grid grew by.
int MakeRoomForImport(FlexGridModel &materials, int firstTotal, int n, QSet<quint64> &imported);

// The key filter of the number cells: digits, one ".", a "-" into an empty
// box, Backspace and Enter. A refused key becomes 0; all but a late "-"
// or a second "." beep. A digit that makes a number too large to hold is
// refused with the shared message.
void numbersOnly(int &KeyAscii, const QLineEdit *box);
// The units-and-price cells of a list (units in column 1, price in 3, the
// row's total in 4, item rows first to last): lets a digit typed into row,
// col through only when the row's total and the list's total it makes are
// held.
void unitsOrPriceKey(int &KeyAscii, const QLineEdit *box, const FlexGridModel &grid, int row, int col, int first,
                     int last);
// The same check for a whole number put into row, col without typing (a
// calculator's Transfer): false, with the shared message, when refused.
bool unitsOrPriceFits(const QString &text, const FlexGridModel &grid, int row, int col, int first, int last);
// The row of rows first..last that is still the line the row keyed key was:
// the same row, its description (column 2) still reading line; -1 when that
// row is gone or holds another line. A twin line of the same name is
// another line.
int RowOfLine(const FlexGridModel &grid, quint64 key, const QString &line, int first, int last);
// A cell of a line written from its editor: a description (column 2) that
// changes ends the row's line, and the row becomes a new one (a new key),
// also when the same description is typed back later.
void SetLineCell(FlexGridModel &grid, int row, int col, const QString &text);
// A price cell's text from its editor: an entered price reads with its
// cents; the text the cell already held (an editor only passed through)
// stays as it is.
QString priceText(const QString &held, const QString &entered);

} // namespace basGridToGrid

using basGridToGrid::CellValue;
using basGridToGrid::priceText;
using basGridToGrid::FindInGridColumn;
using basGridToGrid::FindRowAfterLastEntry;
using basGridToGrid::IsTextInGridColumn;
using basGridToGrid::GridColumnCalc;
using basGridToGrid::InsertGridRow;
using basGridToGrid::numbersOnly;
using basGridToGrid::unitsOrPriceKey;
using basGridToGrid::RoundNumberUp;
