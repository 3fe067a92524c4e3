#include "costing/frmDetailCost.h"

#include "calculators/frmCalculator.h"
#include "costing/basGridToGrid.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"

void frmDetailCost::openCalculatorOn(const QString &grid)
{
    CalculatorTarget target;
    target.mCallingForm = QStringLiteral("Detail Cost");
    target.mGrid = grid;
    const FlexGrid *g = grid == QLatin1String("RightGrid")   ? RightGrid
                        : grid == QLatin1String("LaborGrid") ? LaborGrid
                        : grid.isEmpty()                     ? nullptr
                                                             : GridSubContract;
    if (g) {
        target.mRow = qint16(g->Row());
        target.mCol = qint16(g->Col());
        target.mLine = g->TextMatrix(g->Row(), 2);
        target.mLineKey = g->RowKey(g->Row());
    }
    target.mOpener = this;
    frmCalculator::Open(target);
}

FlexGrid *frmDetailCost::calculatorGrid(const QString &grid) const
{
    return grid == QLatin1String("RightGrid")         ? RightGrid
           : grid == QLatin1String("LaborGrid")       ? LaborGrid
           : grid == QLatin1String("SubContractGrid") ? GridSubContract
                                                      : nullptr;
}

int frmDetailCost::lastItemRow(const FlexGrid *g) const
{
    return g == RightGrid ? FirstTotalRow() - 1 : g == LaborGrid ? FirstLaborTotalRow() - 1 : g->Rows() - 2;
}

int frmDetailCost::rowOfLine(const QString &grid, int, quint64 key, const QString &line) const
{
    const FlexGrid *g = calculatorGrid(grid);
    return g ? basGridToGrid::RowOfLine(*g, key, line, g->FixedRows(), lastItemRow(g)) : -1;
}

// The figure is written as typing it and pressing Enter writes it; then the
// grid moves on as its Transfer always has. An editor still open over the
// cell shows the figure, so that leaving it does not write its old text back.
bool frmDetailCost::receiveCalculatorResult(const QString &grid, int row, int col, const QString &text)
{
    FlexGrid *g = calculatorGrid(grid);
    // The grid may have shrunk while the calculator was open.
    if (!g || row < g->FixedRows() || row >= g->Rows() || col < 1 || col >= g->Cols())
        return false;
    const int last = lastItemRow(g);
    if (!basGridToGrid::unitsOrPriceFits(text, *g, row, col, 1, last))
        return true;
    if (g == RightGrid) {
        // An editor over another cell is emptied: what it held is not written
        // over anything while the calculator's flag stands.
        txtRightGrid->setText(mRightEditRow == row && mRightEditCol == col ? text : QString());
        putRightGridCell(row, col, text);
        markDirty(QStringLiteral("Material Detail Cost"));
        CalcRightGridTotal();
    } else if (g == LaborGrid) {
        if (mLaborEditRow == row && mLaborEditCol == col)
            txtLabor->setText(text);
        putLaborCell(row, col, text);
        markDirty(QStringLiteral("Labor"));
        CalcLaborGridTotal();
        g->setRow(row);
        g->setCol(col);
        if (col == 1) {
            g->setCol(2);
        } else if (col == 3 && row + 1 < g->Rows()) {
            g->setCol(1);
            g->setRow(row + 1);
            ProcessLaborGrid(QStringLiteral("ClickKey"));
            ProcessLaborGrid(QStringLiteral("Enter"));
        }
    } else {
        if (mMiscEditRow == row && mMiscEditCol == col)
            txtSubcontract->setText(text);
        putMiscCell(row, col, text);
        markDirty(QStringLiteral("Misc/Other"));
        CalcSubContractTotal();
        if (row + 1 < g->Rows()) {
            g->setCol(1);
            g->setRow(row + 1);
            ProcessSubContractGrid(QStringLiteral("ClickKey"), QString());
            ProcessSubContractGrid(QStringLiteral("Enter"), QString());
        }
    }
    return true;
}
