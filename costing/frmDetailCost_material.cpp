// The material grid: layout, its tax tail, totals and its cell editor.
#include "costing/frmDetailCost.h"

#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/CostingSteps.h"
#include "costing/basGridToGrid.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

using basGridToGrid::LineTotal;
using basGridToGrid::RoundCents;
using basGridToGrid::SetLineCell;
using basGridToGrid::TimesToCents;

using CostingSteps::step;

namespace {

// The named format with two decimals and no thousands separator: 1234.5 becomes 1234.50.
const QString kFixed = QStringLiteral("Fixed");

} // namespace

void frmDetailCost::OrderRightGrid()
{
    FlexGrid *g = RightGrid;
    g->setRows(18);
    g->setCols(5);
    const QStringList headings{QString(), QStringLiteral(" Units"), QStringLiteral("         Material"),
                               QStringLiteral("  Price"), QStringLiteral("   Total")};
    // Column 0 has width 0 and stays out of sight, so the visible columns are numbered 1 to 4
    // throughout.
    const QList<int> widths{0, 650, 2000, 840, 1380};
    const QList<int> aligns{FlexGridModel::General, FlexGridModel::CenterCenter, FlexGridModel::LeftBottom,
                            FlexGridModel::CenterCenter, FlexGridModel::CenterCenter};
    CostingControls::headingRow(g, headings, widths, aligns);
    // Row 17 is the last of the 18 rows. With tax on, writeTail writes this label together with
    // the other two of the tail.
    if (!gAddSalesTax)
        g->setTextMatrix(17, 3, QStringLiteral("Total"));
}

// The border between material lines and totals: the lines are rows 1 to this row less one. With 18
// rows it is 17 without tax and 15 with tax, for sub total, tax and total. It counts from the
// bottom and does not look at the labels, so the tail has to be in place before totals are
// written.
int frmDetailCost::FirstTotalRow() const
{
    return gAddSalesTax ? RightGrid->Rows() - 3 : RightGrid->Rows() - 1;
}

// Writes or clears a tax tail, recognised by its labels: tax off empties
// only a tail that is there; tax on takes two more rows above "Total" when
// a row it would take holds text.
void frmDetailCost::writeTail(FlexGrid *g, bool taxOn, Currency rate, bool material)
{
    const int subCol = material ? 3 : 2;
    // Both labels must match, so a material line that happens to hold one of them is not taken for
    // a tail.
    auto hasTail = [&] {
        const int n = g->Rows();
        return n >= 4 && g->TextMatrix(n - 3, subCol) == QLatin1String("Sub Total")
            && g->TextMatrix(n - 2, 3) == QLatin1String("Tax");
    };
    auto rowHoldsText = [&](int r) {
        for (int c = 1; c < g->Cols(); ++c)
            if (!g->TextMatrix(r, c).isEmpty())
                return true;
        return false;
    };
    if (!taxOn) {
        if (!hasTail())
            return;
        const int n = g->Rows();
        if (material) {
            // The rows stay and become ordinary lines again. The Material cell of the sub total
            // row is left out here and is emptied below only when it holds the uncounted note, so
            // other text there survives.
            for (auto [r, c] : {std::pair{n - 3, 3}, {n - 2, 3}, {n - 3, 4}, {n - 2, 4}, {n - 2, 2}})
                g->setTextMatrix(r, c, QString());
            if (isUncountedNote(g->TextMatrix(n - 3, 2)))
                g->setTextMatrix(n - 3, 2, QString());
        } else {
            for (int r : {n - 3, n - 2})
                for (int c = 2; c <= 4; ++c)
                    g->setTextMatrix(r, c, QString());
        }
        return;
    }
    if (!hasTail()) {
        const int n = g->Rows();
        // Two empty rows above the total are reused; otherwise rows are added. With 18 rows and
        // text in row 15, the new rows become 17 and 18 and "Total" moves to 19.
        if (n < 4 || rowHoldsText(n - 3) || rowHoldsText(n - 2)) {
            InsertGridRow(*g, n - 1);
            InsertGridRow(*g, n);
        }
    }
    // Counted again, since rows may have been added. The labels are written even when the tail was
    // already there, which brings a changed rate up to date.
    const int n = g->Rows();
    const QString ratePrefix = material ? QStringLiteral("    Tax Rate: ") : QStringLiteral("Tax Rate: ");
    g->setTextMatrix(n - 3, subCol, QStringLiteral("Sub Total"));
    g->setTextMatrix(n - 2, 3, QStringLiteral("Tax"));
    // The rate is a fraction, and the Percent format multiplies it by 100: 0.07 is shown as 7.00%.
    g->setTextMatrix(n - 2, 2, ratePrefix + Format(rate, QStringLiteral("Percent")));
    g->setTextMatrix(n - 1, 3, QStringLiteral("Total"));
}

void frmDetailCost::DisplayRightGridTotalRows()
{
    // Comes before the totals, because CalcRightGridTotal finds its rows by position and would
    // otherwise write over material lines.
    writeTail(RightGrid, gAddSalesTax, gSalesTaxAmount, true);
    if (gAddSalesTax)
        RightGrid->setRow(1);
    CalcRightGridTotal();
}

// Adds up the line totals in column 4 and carries the result into the job cost grid. With a sub
// total of 200.00 and a rate of 0.07, rows t to t + 2 get 200.00, 14.00 and 214.00, and the job
// cost grid gets 214.00; without tax it gets the 200.00. CalcJobCostTotal runs last, once the new
// figure is in place.
void frmDetailCost::CalcRightGridTotal()
{
    FlexGrid *g = RightGrid;
    const int t = FirstTotalRow();
    const Currency sub = t > 1 ? GridColumnCalc(*g, 1, t - 1, 4) : Currency();
    g->setTextMatrix(t, 4, Format(sub, kFixed));
    Currency material = sub;
    if (gAddSalesTax) {
        const Currency tax = TimesToCents(sub, gSalesTaxAmount);
        material = RoundCents(tax + sub);
        g->setTextMatrix(t + 1, 4, Format(tax, kFixed));
        g->setTextMatrix(t + 2, 4, Format(material, kFixed));
    }
    gridJobCostTotal->setTextMatrix(1, 2, Format(material, kFixed));
    noteUncountedLines();
    CalcJobCostTotal();
}

namespace {
// Used both to build the note and to recognise it, so a change of wording keeps the two in step.
// Three lines give "3 without units left out".
const QString kUncounted = QStringLiteral(" without units left out");
}

QString frmDetailCost::uncountedNote(int lines)
{
    return QString::number(lines) + kUncounted;
}

bool frmDetailCost::isUncountedNote(const QString &text)
{
    return text.endsWith(kUncounted);
}

void frmDetailCost::noteUncountedLines()
{
    FlexGrid *g = RightGrid;
    const int t = FirstTotalRow();
    if (t < 1)
        return;
    // Run on every key in the list: a units text with a digit other than 0
    // counts, read without a conversion.
    auto counted = [](const QString &units) {
        // "0.00" and an empty text do not count, while "0.5" does because of its 5.
        for (QChar c : units)
            if (c >= u'1' && c <= u'9')
                return true;
        return false;
    };
    int lines = 0;
    // A row without a material name is taken as blank and is not reported, whatever its units
    // hold.
    for (int r = 1; r < t; ++r)
        if (!counted(g->TextMatrix(r, 1)) && !g->TextMatrix(r, 2).trimmed().isEmpty())
            ++lines;
    g->setTextMatrix(t, 2, lines > 0 ? uncountedNote(lines) : QString());
    // The total row below a sub total says nothing of its own.
    if (gAddSalesTax && t + 2 < g->Rows() && isUncountedNote(g->TextMatrix(t + 2, 2)))
        g->setTextMatrix(t + 2, 2, QString());
}

void frmDetailCost::cmdClearRightGrid_Click()
{
    FlexGrid *g = RightGrid;
    // The last material line, so that the labels of the tail survive: of 18 rows, 14 with tax and
    // 16 without.
    const int last = gAddSalesTax ? g->Rows() - 4 : g->Rows() - 2;
    for (int r = 1; r <= last; ++r) {
        for (int c = 1; c <= 4; ++c)
            g->setTextMatrix(r, c, QString());
        g->renewRowKey(r); // a line added here later is another line
    }
    g->setTextMatrix(g->Rows() - 1, 4, QString());
    gImportedMaterialLines.clear();
    markDirty(QStringLiteral("Material Detail Cost"));
    CalcRightGridTotal();
}

// A click on the first totals row, outside its Total column, adds a line: the new row takes the
// clicked position and the totals move down by one. Without tax and with 18 rows, a click in row
// 17 puts the new line there and "Total" in row 18.
void frmDetailCost::RightGrid_Click()
{
    FlexGrid *g = RightGrid;
    mActiveGrid = QStringLiteral("RightGrid");
    ResetGrids();
    ProcessRightGrid(QStringLiteral("ClickKey"));
    mRightGridRow = g->Row();
    mRightGridCol = g->Col();
    if (g->Row() == FirstTotalRow() && g->Col() != 4) {
        if (!CostingControls::roomForLine(g, QStringLiteral("material list")))
            return;
        // The editor was just opened over the totals row. It is emptied so that a LeaveCell raised
        // by setCol below cannot commit that row's label into the new line.
        txtRightGrid->setText(QString());
        InsertGridRow(*g, g->Row());
        if (g->Col() == 3)
            g->setCol(1);
        ProcessRightGrid(QStringLiteral("ClickKey"));
        mRightGridCol = g->Col();
    }
}

void frmDetailCost::ProcessRightGrid(const QString &action)
{
    FlexGrid *g = RightGrid;
    TextBox *t = txtRightGrid;
    auto commit = [&] {
        // A tie of -1 means that the editor holds no cell, which makes a repeated commit harmless;
        // column 4 is calculated and not typed.
        if (mRightEditRow < 0 || mRightEditRow >= g->Rows() || mRightEditCol < 1 || mRightEditCol > 3)
            return;
        putRightGridCell(mRightEditRow, mRightEditCol, t->Text());
    };
    if (action == QLatin1String("ClickKey")) {
        if (g->Col() == 4 || g->Col() == 0)
            return;
        g->raise();
        // The live total reads the tie: it names the new cell before the
        // editor shows it.
        mRightEditRow = g->Row();
        mRightEditCol = g->Col();
        openEditor(g, t, 0, 5);
        t->setAlignment(IsNumeric(t->Text()) ? Qt::AlignRight : Qt::AlignLeft);
    } else if (action == QLatin1String("LeaveCell")) {
        // While the calculator works on the cell, the tie and the text must stay as they are, so
        // nothing is committed or cleared.
        if (gRightGridEditByCalculator)
            return;
        step(commit);
        // Dropped after the commit, which needs it, and before the text is cleared, so that
        // txtRightGrid_Change ignores the clearing.
        mRightEditRow = -1; // the editor holds no cell until it opens again
        step([&] { CalcRightGridTotal(); });
        t->setText(QString());
    } else if (action == QLatin1String("LostFocus")) {
        step(commit);
        t->setVisible(false);
        mRightEditRow = -1;
        step([&] { CalcRightGridTotal(); });
    } else if (action == QLatin1String("Enter")) {
        step(commit);
        step([&] { CalcRightGridTotal(); });
        if (g->Col() == 1 || g->Col() == 2) {
            g->setCol(g->Col() + 1);
            RightGrid_Click();
        } else if (g->Col() == 3) {
            // From the last material line this reaches the first totals row, where RightGrid_Click
            // adds a new line. Enter in the last Price therefore extends the list.
            if (g->Row() < g->Rows() - 1)
                g->setRow(g->Row() + 1);
            g->setCol(1);
            RightGrid_Click();
            AdjustRightGridHeight(true);
        }
    }
}

void frmDetailCost::putRightGridCell(int row, int col, const QString &text)
{
    FlexGrid *g = RightGrid;
    // The cell is written before the line total, which is read back from the grid: 3 units at 2.50
    // give 7.50. Heading and totals rows stop at the next test, so their column 4 is not
    // overwritten.
    SetLineCell(*g, row, col, col == 3 ? priceText(g->TextMatrix(row, col), text) : text);
    if (row < 1 || row >= FirstTotalRow())
        return;
    // The row's total from its units and price; empty for none.
    g->setTextMatrix(row, 4, LineTotal(CellValue(g->TextMatrix(row, 1)), CellValue(g->TextMatrix(row, 3))));
}

void frmDetailCost::txtRightGrid_KeyDown(int &KeyCode, int Shift)
{
    FlexGrid *g = RightGrid;
    constexpr int kAlt = 4;
    if (KeyCode == 46 && Shift == kAlt) {
        const int row = g->Row();
        // More than one material line has to exist, since a first totals row of 2 means that row 1
        // is the only one left.
        const bool material = row >= 1 && row < FirstTotalRow() && FirstTotalRow() > 2;
        if (material && MsgBox(QStringLiteral("Remove this row?"), MsgBoxStyle::vbYesNo) == MsgBoxResult::Yes) {
            // Untied first, so that moving the current row cannot commit the removed line's text
            // to the line that takes its place.
            mRightEditRow = -1;
            // The key belongs to the row and has to be read before the row is removed.
            gImportedMaterialLines.remove(g->RowKey(row));
            g->RemoveItem(row);
            // FirstTotalRow is asked again after the removal: without tax, removing row 16 of 18
            // puts the total in row 16 and the current row in 15.
            g->setRow(qMin(row, FirstTotalRow() - 1));
            place(g, Left(g), Top(g), Width(g), Height(g) - 245);
            ProcessRightGrid(QStringLiteral("ClickKey"));
            markDirty(QStringLiteral("Material Detail Cost"));
            CalcRightGridTotal();
            UpdateGridMainRecap();
            KeyCode = 0;
            return;
        }
    }
    if (KeyCode == 13) {
        ProcessRightGrid(QStringLiteral("Enter"));
        KeyCode = 0;
        return;
    }
    if (KeyCode == 8 || KeyCode == 46)
        markDirty(QStringLiteral("Material Detail Cost"));
}

void frmDetailCost::txtRightGrid_KeyPress(int &KeyAscii)
{
    const int col = RightGrid->Col();
    if (col == 1 || col == 3 || col == 4)
        numbersOnly(KeyAscii, txtRightGrid);
    unitsOrPriceKey(KeyAscii, txtRightGrid, *RightGrid, RightGrid->Row(), col, 1, FirstTotalRow() - 1);
    if (KeyAscii != 0 && KeyAscii != 13)
        markDirty(QStringLiteral("Material Detail Cost"));
    // A typed key ends the calculator's hold on the cell, so the next LeaveCell commits again.
    gRightGridEditByCalculator = false;
}

// The total follows each key; the cell itself is written when left.
void frmDetailCost::txtRightGrid_Change()
{
    FlexGrid *g = RightGrid;
    const int r = mRightEditRow;
    if (r < 1 || r >= FirstTotalRow() || !txtRightGrid->isVisible())
        return;
    // An emptied editor or a line without a material keeps its shown total for now;
    // putRightGridCell works it out when the cell is left.
    if (g->TextMatrix(r, 2).isEmpty() || txtRightGrid->Text().isEmpty())
        return;
    const Currency typed = CellValue(txtRightGrid->Text());
    // The typed value stands in for its own cell, which still holds the old text, and the other
    // factor comes from the grid. Typing 12 at a price of 2.50 shows 2.50 and then 30.00.
    if (mRightEditCol == 1)
        g->setTextMatrix(r, 4, LineTotal(typed, CellValue(g->TextMatrix(r, 3))));
    else if (mRightEditCol == 3)
        g->setTextMatrix(r, 4, LineTotal(typed, CellValue(g->TextMatrix(r, 1))));
    CalcRightGridTotal();
}

void frmDetailCost::txtRightGrid_DblClick()
{
    if (!CostingControls::isCalculatorCell(
            RightGrid, QStringLiteral("Invalid column for calculator\r\nOpen calculator from Units or Price columns")))
        return;
    // Set before the calculator opens, so that a LeaveCell raised by its opening already finds the
    // flag.
    gRightGridEditByCalculator = true;
    openCalculatorOn(QStringLiteral("RightGrid"));
}

void frmDetailCost::txtRightGrid_MouseDown(int Button)
{
    if (Button != 2 || RightGrid->Col() != 1)
        return;
    TextBoxRightClickMenu(Button, txtRightGrid);
    FlexGrid *g = RightGrid;
    const int r = g->Row();
    for (int c : {3, 4})
        if (!g->TextMatrix(r, c).isEmpty())
            g->setTextMatrix(r, c, Format(g->TextMatrix(r, c), kFixed));
    ProcessRightGrid(QStringLiteral("ClickKey"));
    // On to the next line's units; the totals rows take no editor.
    if (r + 1 < FirstTotalRow()) {
        ProcessRightGrid(QStringLiteral("LeaveCell"));
        g->setRow(r + 1);
        ProcessRightGrid(QStringLiteral("ClickKey"));
    }
    txtRightGrid->setEnabled(true);
    txtRightGrid->show();
}
