#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <optional>

class FlexGridModel;

// The arithmetic of the job-cost and quick-bid grids over their cell texts.
// Cells are read by their leading number (Val); amounts are Currency, so
// products and sums are exact to the cent; texts are written "Fixed" or
// "Currency". A step that fails (a number out of range) raises AppError.
namespace JobCostCells {

// The leading number of a cell's text, 0 when there is none.
double number(const QString &text);

// "Fixed" text of the value; empty when it shows as 0.00.
QString fixedOrEmpty(double value);

// A cell's text re-formatted "Fixed"; empty or non-numeric text unchanged.
QString reformatFixed(const QString &text);

// The smallest whole number not below, over the whole range of money.
using RoundUp = qint64 (*)(double);

// The totals the price rows hand to the measurement object. A step that
// failed leaves its total unset, and the caller's value stands.
struct PriceTotals {
    std::optional<Currency> GrandTotal;
    std::optional<Currency> TotPrice;
    std::optional<Currency> Extras;
};

// Rows 11, 12, 13 and 15 of the job-cost grid from rows 9, 10, 12 and 14,
// each rounded up by itself when roundUp is given. Failing steps are passed
// over and the next one runs.
PriceTotals totalPrice(FlexGridModel &grid, RoundUp roundUp);

// Row totals (column 4) of the quick-bid item rows and the grand total of
// its last row. A total out of range raises AppError at that row, with the
// rows before it already written.
void totalQuickBid(FlexGridModel &grid);

} // namespace JobCostCells
