#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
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

// The sum of the cells of a column over rows first to last, to the cent
// (halves to even). A row or column outside the grid is error 501.
Currency GridColumnCalc(const FlexGridModel &grid, int firstRow, int lastRow, int col,
                        const QString &operation = QStringLiteral("SUM"));
// The first row from startRow down whose cell in col equals value; -1.
int FindInGridColumn(const FlexGridModel &grid, int startRow, int col, const QString &value, int step = 1);
// A new empty row at row; the rows from there on move down one.
void InsertGridRow(FlexGridModel &grid, int row);

// The key filter of the number cells: digits, one ".", a "-" into an empty
// box, Backspace and Enter. A refused key becomes 0; all but a late "-"
// or a second "." beep.
void numbersOnly(int &KeyAscii, const QLineEdit *box);

} // namespace basGridToGrid

using basGridToGrid::CellValue;
using basGridToGrid::FindInGridColumn;
using basGridToGrid::GridColumnCalc;
using basGridToGrid::InsertGridRow;
using basGridToGrid::numbersOnly;
using basGridToGrid::RoundNumberUp;
