// The job-cost totals grid: sub total, profit, overhead and the rounded
// total price, copied to the estimate window's recap.
#include "costing/frmDetailCost.h"

#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/CostingSteps.h"
#include "costing/basGridToGrid.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

using basGridToGrid::RoundCents;
using basGridToGrid::TimesToCents;

using CostingSteps::step;

namespace {

const QString kFixed = QStringLiteral("Fixed");

// The smallest whole amount not below the value.
Currency roundUpWhole(Currency value)
{
    // Int rounds towards the lower whole number, so negating before and after turns it into
    // rounding up: 12.30 becomes -12.30, then -13, then 13. A whole 12.00 stays 12.
    return -Int(-value);
}

} // namespace

// Lays down the fixed rows that the rest of the code addresses by number: 1 to 3 are the amounts
// put in, 4 the sub total, 5 profit, 6 overhead, 7 the total and 8 the optional price. Moving a
// label means changing CalcJobCostTotal, ProcessJobCostGrid and JobCostTip too.
void frmDetailCost::OrderJobCostTotal()
{
    FlexGrid *g = gridJobCostTotal;
    g->setRows(9);
    g->setCols(4);
    g->setColAlignment(2, FlexGridModel::CenterCenter);
    g->setColAlignment(3, FlexGridModel::LeftCenter);
    const QStringList headings{QString(), QStringLiteral("Description"), QStringLiteral("Price"), QStringLiteral("Info")};
    const QStringList labels{QStringLiteral("Material"), QStringLiteral("Labor"), QStringLiteral("Misc/Other"),
                             QStringLiteral("Sub Total"), QStringLiteral("Profit"), QStringLiteral("Overhead"),
                             QStringLiteral("Total Price"), QStringLiteral("Optional Price")};
    for (int c = 0; c < 4; ++c)
        g->setTextMatrix(0, c, headings[c]);
    for (int r = 1; r <= 8; ++r)
        g->setTextMatrix(r, 1, labels[r - 1]);
    // The rates are fractions, as CalcJobCostTotal multiplies by them directly: 0.15 is shown as
    // 15.00%.
    g->setTextMatrix(5, 3, Format(gProfitRate, QStringLiteral("Percent")));
    g->setTextMatrix(6, 3, Format(gOverheadRate, QStringLiteral("Percent")));
    const int widths[] = {0, 1260, 1380, 600};
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        g->setColWidth(c, widths[c]);
        // Each column takes 7 more than its set width, so the four add up to 1260 + 1380 + 600 +
        // 28 = 3268 before the frame is added.
        width += widths[c] + 7;
    }
    for (int c = 0; c < 4; ++c) {
        // The cell setters work on the current cell, so the row and column have to be set before
        // any of them.
        g->setRow(0);
        g->setCol(c);
        g->setCellBackColor(0xFF0000);
        g->setCellForeColor(0xFFFFFF);
        g->setCellFontBold(true);
        g->setCellAlignment(FlexGridModel::CenterCenter);
    }
    width += CostingControls::kGridFrame;
    place(g, Left(g), Top(g), width, Height(g));
    place(lblJobCostTotal, Left(lblJobCostTotal), Top(lblJobCostTotal), width, Height(lblJobCostTotal));
    // The picture marks the cell that acts as a button: a click on row 7, column 1 copies the
    // total price to row 8.
    g->setRow(7);
    g->setCol(1);
    g->setCellPicture(QImage(QStringLiteral(":/bitmap/226")));
    g->setCellPictureAlignment(FlexGridModel::RightCenter);
}

// Reads rows 1 to 3 and writes rows 4 to 7. The optional price in row 8 is the user's and is left
// alone.
void frmDetailCost::CalcJobCostTotal()
{
    FlexGrid *g = gridJobCostTotal;
    g->setTextMatrix(5, 3, Format(gProfitRate, QStringLiteral("Percent")));
    g->setTextMatrix(6, 3, Format(gOverheadRate, QStringLiteral("Percent")));
    const Currency material = CellValue(g->TextMatrix(1, 2));
    const Currency labor = CellValue(g->TextMatrix(2, 2));
    const Currency other = CellValue(g->TextMatrix(3, 2));
    const Currency sub = RoundCents(labor + material + other);
    // Profit and overhead are both taken from the sub total, not one on top of the other. With a
    // sub total of 1600, 10% profit and 5% overhead give 160 and 80, and a total of 1840.
    const Currency profit = TimesToCents(sub, gProfitRate);
    const Currency overhead = TimesToCents(sub, gOverheadRate);
    Currency total = RoundCents(profit + sub + overhead);
    // Only the total is rounded up, so the rows above it can add up to less than the price shown:
    // parts making 1840.25 give a total of 1841.
    if (gRoundUpBidPrice)
        total = roundUpWhole(total);
    g->setTextMatrix(4, 2, Format(sub, kFixed));
    g->setTextMatrix(5, 2, Format(profit, kFixed));
    g->setTextMatrix(6, 2, Format(overhead, kFixed));
    g->setTextMatrix(7, 2, Format(total, QStringLiteral("Currency")));
    // Only a nothing is blanked: a negative amount shows and counts.
    for (int r = 1; r <= 6; ++r) {
        if (CellValue(g->TextMatrix(r, 2)) == Currency())
            g->setTextMatrix(r, 2, QString());
    }
    if (total == Currency())
        g->setTextMatrix(7, 2, QString());
    if (gDetailPricingMode)
        UpdateGridMainRecap();
}

void frmDetailCost::UpdateGridMainRecap()
{
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    // The estimate window may not be open, or may not have its recap grid yet. There is then
    // nothing to copy to.
    if (!desk || !desk->gridMainRecap)
        return;
    FlexGrid *recap = desk->gridMainRecap;
    for (int r = 1; r <= 8; ++r) {
        step([&] { recap->setTextMatrix(r, 3, gridJobCostTotal->TextMatrix(r, 3)); });
        step([&] { recap->setTextMatrix(r, 2, gridJobCostTotal->TextMatrix(r, 2)); });
    }
}

void frmDetailCost::gridJobCostTotal_Click()
{
    mActiveGrid = QStringLiteral("Job Cost");
    ProcessJobCostGrid(QStringLiteral("ClickKey"));
}

// One handler for the editor's whole life, chosen by the action's name. mJobEditRow and
// mJobEditCol remember the cell the editor was opened on, and a row of -1 means none. Commits go
// to that cell, as the grid's current cell may have moved on by then.
void frmDetailCost::ProcessJobCostGrid(const QString &action)
{
    FlexGrid *g = gridJobCostTotal;
    TextBox *t = txtJobCost;
    auto commit = [&](bool evenEmpty) {
        if (mJobEditRow < 0 || mJobEditRow >= g->Rows())
            return;
        const QString text = t->Text();
        // Enter passes true, so an emptied editor clears its cell. Leaving the cell or losing the
        // focus passes false, and an empty editor then changes nothing.
        if (evenEmpty || !text.isEmpty())
            g->setTextMatrix(mJobEditRow, mJobEditCol, text);
    };
    if (action == QLatin1String("ClickKey")) {
        const int row = g->Row(), col = g->Col();
        if (col == 2 && row < 8)
            return;
        if (col == 1 && row == 7) {
            g->setTextMatrix(8, 2, g->TextMatrix(7, 2));
            markDirty(QStringLiteral("Job Cost Totals"));
            return;
        }
        openEditor(g, t, 10, 10);
        mJobEditRow = row;
        mJobEditCol = col;
    } else if (action == QLatin1String("Enter")) {
        step([&] { commit(true); });
        // On the last row the current cell stays where it is, and the editor opens there again.
        if (g->Row() < g->Rows() - 1)
            g->setRow(g->Row() + 1);
        // The row moved to is treated as if it had been clicked, so the same rules hold: in column
        // 2 no editor opens above row 8.
        step([&] { ProcessJobCostGrid(QStringLiteral("ClickKey")); });
        step([&] { CalcSubContractTotal(); });
    } else if (action == QLatin1String("LeaveCell")) {
        step([&] { commit(false); });
        mJobEditRow = -1; // the editor holds no cell until it opens again
        t->setText(QString());
    } else if (action == QLatin1String("LostFocus")) {
        step([&] { commit(false); });
        t->setVisible(false);
        mJobEditRow = -1;
    }
}

void frmDetailCost::txtJobCost_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == 13) {
        ProcessJobCostGrid(QStringLiteral("Enter"));
        // The key is passed by reference, and zeroing it uses up the Enter that has just been
        // handled.
        KeyCode = 0;
        return;
    }
    // Backspace and Delete change the text, so they count as an edit here.
    if (KeyCode == 8 || KeyCode == 46)
        markDirty(QStringLiteral("Job Cost Totals"));
}

void frmDetailCost::txtJobCost_KeyPress(int &KeyAscii)
{
    if (gridJobCostTotal->Col() == 2)
        numbersOnly(KeyAscii, txtJobCost);
    // Tested after numbersOnly has had the key: one that was set to 0 there leaves the text as it
    // was and must not mark the totals as changed.
    if (KeyAscii != 0 && KeyAscii != 13)
        markDirty(QStringLiteral("Job Cost Totals"));
}
