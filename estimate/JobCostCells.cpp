/*
 * Reads numbers out of grid cells, computes in Currency and writes formatted text back into the
 * same cells. The price rows run as separate guarded steps in a fixed order, since later steps use
 * amounts and cells left by earlier ones. The quick-bid rows run unguarded, so a failure there
 * reaches the caller.
 */
#include "estimate/JobCostCells.h"

#include "platform/controls/FlexGridModel.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

namespace {

const QString kFixed = QStringLiteral("Fixed");
const QString kCurrency = QStringLiteral("Currency");

// Runs one step of a recalculation; a failure ends only that step.
template <typename F>
void step(F &&f)
{
    // Only AppError is swallowed; a variable the step was to assign keeps its earlier value.
    try {
        f();
    } catch (const AppError &) {
    }
}

Currency amount(const QString &text)
{
    return CCur(JobCostCells::number(text));
}

QString currencyOrEmpty(Currency value)
{
    return value == Currency() ? QString() : Format(value, kCurrency);
}

} // namespace

namespace JobCostCells {

double number(const QString &text)
{
    return Val(text);
}

QString fixedOrEmpty(double value)
{
    // Zero is judged on the rounded text, so 0.004 becomes "0.00" and then empty.
    const QString text = Format(value, kFixed);
    return Val(text) == 0 ? QString() : text;
}

QString reformatFixed(const QString &text)
{
    return Format(text, kFixed);
}

PriceTotals totalPrice(FlexGridModel &grid, RoundUp roundUp)
{
    PriceTotals out;
    Currency extras;
    Currency bid;
    Currency total;
    step([&] { extras = amount(grid.TextMatrix(12, 2)); });
    step([&] { bid = amount(grid.TextMatrix(9, 2)) * amount(grid.TextMatrix(10, 2)); });
    // Summed before the bid is rounded, so nothing is rounded twice: bid 100.40 and extras 10.40
    // give 110.80, shown as 111, while row 11 shows 101.
    step([&] { total = bid + extras; });
    if (roundUp)
        step([&] { bid = Currency::fromInt(roundUp(bid.toDouble())); });
    step([&] { grid.setTextMatrix(11, 2, currencyOrEmpty(bid)); });
    out.GrandTotal = total;
    Currency shown = total;
    if (roundUp)
        step([&] { shown = Currency::fromInt(roundUp(total.toDouble())); });
    step([&] { grid.setTextMatrix(13, 2, currencyOrEmpty(shown)); });
    // Extras were taken from row 12 before this rewrites it with two decimals.
    step([&] {
        const QString row12 = grid.TextMatrix(12, 2);
        grid.setTextMatrix(12, 2, number(row12) == 0 ? QString() : reformatFixed(row12));
    });
    // The prices per square show their cents, as the job file gives them
    // back: 280.40, not 280.4; a finer price keeps its every decimal.
    for (int row : {10, 14})
        step([&] {
            const QString price = grid.TextMatrix(row, 2);
            if (number(price) != 0)
                grid.setTextMatrix(row, 2, MoneyText(price));
        });
    // The return leaves this step only. Without an optional price, row 15 is cleared even when
    // there are extras; price 2, quantity 10 and extras 5 give 25.
    step([&] {
        const Currency optional = amount(grid.TextMatrix(14, 2));
        if (optional == Currency()) {
            grid.setTextMatrix(15, 2, QString());
            return;
        }
        Currency value = optional * amount(grid.TextMatrix(9, 2)) + extras;
        if (roundUp)
            value = Currency::fromInt(roundUp(value.toDouble()));
        grid.setTextMatrix(15, 2, currencyOrEmpty(value));
    });
    // Read back from the cell, this total carries row 13's rounding, unlike GrandTotal.
    step([&] {
        const QString row13 = grid.TextMatrix(13, 2);
        out.TotPrice = row13.isEmpty() ? Currency() : CCur(row13);
    });
    out.Extras = extras;
    return out;
}

void totalQuickBid(FlexGridModel &grid)
{
    Currency sum;
    const int last = grid.Rows() - 1;
    for (int r = 1; r < last; ++r) {
        const double product = number(grid.TextMatrix(r, 2)) * number(grid.TextMatrix(r, 3));
        grid.setTextMatrix(r, 4, CStr(product));
        // The sum takes the product before it is cut to cents: two rows of 0.124 show 0.12 each
        // but total 0.25.
        sum += CCur(number(grid.TextMatrix(r, 4)));
        if (number(grid.TextMatrix(r, 4)) == 0)
            grid.setTextMatrix(r, 4, QString());
        // A row emptied just above stays empty, as reformatting leaves empty text alone.
        grid.setTextMatrix(r, 4, reformatFixed(grid.TextMatrix(r, 4)));
    }
    grid.setTextMatrix(last, 4, Format(CStr(sum), kCurrency));
}

} // namespace JobCostCells
