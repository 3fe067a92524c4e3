// The labour grid with its payroll-tax tail and editor, and the labour
// price and sheathing panels.
#include "costing/frmDetailCost.h"

#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/CostingSteps.h"
#include "costing/basGridToGrid.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"

using basGridToGrid::LineTotal;
using basGridToGrid::ProductFixed;
using basGridToGrid::RoundCents;
using basGridToGrid::SetLineCell;
using basGridToGrid::TimesToCents;

using CostingSteps::step;

namespace {

// Keeps the labour grid, whose lines hold units, description, rate and total above a tail of one
// or three total rows. A click opens txtLabor over a cell, and ProcessLaborGrid carries the text
// back, recomputes the line and then the tail, whose last figure goes into the job cost grid. The
// price panel, the OSB button and the roof squares write straight into cells and then run the same
// totals. Because sums are taken from the stored line totals, a line has to be totalled before
// CalcLaborGridTotal runs.
const QString kFixed = QStringLiteral("Fixed");
const QString kLabor = QStringLiteral("Labor");

} // namespace

void frmDetailCost::OrderLaborGrid()
{
    FlexGrid *g = LaborGrid;
    g->setRows(9);
    g->setCols(5);
    const QStringList headings{QString(), QStringLiteral(" Units"), QStringLiteral("  Description"),
                               QStringLiteral(" Rate"), QStringLiteral("Total")};
    const QList<int> widths{0, 580, 1760, 600, 1065};
    const QList<int> aligns{FlexGridModel::General, FlexGridModel::LeftCenter, FlexGridModel::LeftCenter,
                            FlexGridModel::CenterCenter, FlexGridModel::LeftCenter};
    const int width = CostingControls::headingRow(g, headings, widths, aligns) + CostingControls::kGridFrame;
    // Of the nine rows, row 0 holds the headings and rows 1 to 7 the lines, so row 8 is the single
    // total row used without payroll tax.
    g->setTextMatrix(8, 3, QStringLiteral("Total"));
    g->setRow(1);
    g->setCol(0);
    place(g, Left(g), Top(g), width, Height(g));
    place(PicLabor, Left(PicLabor), Top(PicLabor), width - 100, Height(PicLabor));
}

// The tail is found by counting back from the last row: subtotal, tax and total with payroll tax,
// otherwise one total. Nine rows without tax and eleven with it both give row 8. The rows present
// must match gAddPayRollTax, or lines and tail are confused.
int frmDetailCost::FirstLaborTotalRow() const
{
    return gAddPayRollTax ? LaborGrid->Rows() - 3 : LaborGrid->Rows() - 1;
}

void frmDetailCost::DisplayLaborGridTotalRows()
{
    // The tail is written before the sums, since CalcLaborGridTotal places its figures by position
    // within it.
    writeTail(LaborGrid, gAddPayRollTax, gPayRollTaxAmount, false);
    CalcLaborGridTotal();
}

void frmDetailCost::CalcLaborGridTotal()
{
    FlexGrid *g = LaborGrid;
    const int r = FirstLaborTotalRow();
    // With no line rows the range would run from 1 to 0, so the sum is zero instead.
    Currency sum = r > 1 ? GridColumnCalc(*g, 1, r - 1, 4) : Currency();
    g->setTextMatrix(r, 4, Format(sum, kFixed));
    if (gAddPayRollTax) {
        const Currency tax = TimesToCents(sum, gPayRollTaxAmount);
        g->setTextMatrix(r + 1, 4, Format(tax, kFixed));
        sum = RoundCents(sum + tax);
        g->setTextMatrix(r + 2, 4, Format(sum, kFixed));
    }
    // sum includes the tax by now if there is one: a subtotal of 1000.00 with 80.00 tax passes on
    // 1080.00.
    gridJobCostTotal->setTextMatrix(2, 2, Format(sum, kFixed));
    CalcJobCostTotal();
}

void frmDetailCost::CalcLaborRow()
{
    FlexGrid *g = LaborGrid;
    const int r = g->Row();
    const Currency units = CellValue(g->TextMatrix(r, 1));
    const Currency rate = CellValue(g->TextMatrix(r, 3));
    // A zero factor leaves the old line total standing, unlike putLaborCell, which rewrites it
    // after any units or rate edit.
    if (units == Currency() || rate == Currency() || (g->Col() != 1 && g->Col() != 3))
        return;
    g->setTextMatrix(r, 4, ProductFixed(units, rate));
}

void frmDetailCost::LaborGrid_Click()
{
    FlexGrid *g = LaborGrid;
    mLaborRow = g->Row();
    mLaborCol = g->Col();
    // Must be set before ResetGrids, which folds the expanded lists other than the active one and
    // would otherwise fold this panel too.
    mActiveGrid = QStringLiteral("LaborGrid");
    ResetGrids();
    if (g->Col() == 4)
        return;
    ProcessLaborGrid(QStringLiteral("ClickKey"));
    if (g->Rows() > 9)
        g->setColAlignment(4, FlexGridModel::LeftCenter);
    // A click on the first total row asks for a new line. The call above opened nothing there;
    // once the row is inserted the tail moves down, so the same row number is a line and the
    // second call opens the editor. In a nine-row grid without tax, row 8 becomes the new line and
    // row 9 the total.
    if (g->Row() == FirstLaborTotalRow()) {
        if (!CostingControls::roomForLine(g, QStringLiteral("labor list")))
            return;
        txtLabor->setText(QString());
        InsertGridRow(*g, g->Row());
        ProcessLaborGrid(QStringLiteral("ClickKey"));
        // Comes after the editor is open, because fitFootGrid moves a visible editor along with
        // its cell when the panel changes size.
        AdjustLaborGridHeight();
        if (g->Rows() > 9)
            PicLaborUpDown->setVisible(true);
    }
}

// Runs one editing step, named by action. The cell under the editor is remembered in mLaborEditRow
// and mLaborEditCol, apart from the grid's current cell, so the text returns to the cell it was
// opened on even if the current cell has moved.
void frmDetailCost::ProcessLaborGrid(const QString &action)
{
    FlexGrid *g = LaborGrid;
    TextBox *t = txtLabor;
    auto lineTotal = [&](int r) {
        g->setTextMatrix(r, 4, LineTotal(CellValue(g->TextMatrix(r, 1)), CellValue(g->TextMatrix(r, 3))));
    };
    // Rejects the -1 that means no cell is held, and a remembered row that the grid no longer has.
    auto editValid = [&] { return mLaborEditRow >= 1 && mLaborEditRow < g->Rows() && mLaborEditCol >= 1; };
    if (action == QLatin1String("ClickKey")) {
        if (g->Col() == 0 || g->Row() >= FirstLaborTotalRow())
            return;
        openEditor(g, t, 10, 5);
        mLaborEditRow = g->Row();
        mLaborEditCol = g->Col();
    } else if (action == QLatin1String("LeaveCell")) {
        if (!editValid() || mLaborEditRow >= FirstLaborTotalRow())
            return;
        step([&] { putLaborCell(mLaborEditRow, mLaborEditCol, t->Text()); });
        mLaborEditRow = -1; // the editor holds no cell until it opens again
        step([&] { CalcLaborGridTotal(); });
        t->setText(QString());
    } else if (action == QLatin1String("LostFocus")) {
        // Empty text is dropped here and the cell keeps its contents, whereas Enter and LeaveCell
        // write the empty text through.
        if (editValid() && !t->Text().isEmpty())
            step([&] { putLaborCell(mLaborEditRow, mLaborEditCol, t->Text()); });
        t->setVisible(false);
        mLaborEditRow = -1;
        step([&] { CalcLaborGridTotal(); });
    } else if (action == QLatin1String("Enter")) {
        if (editValid()) {
            step([&] { putLaborCell(mLaborEditRow, mLaborEditCol, t->Text()); });
            // putLaborCell totals the line only for units and rate; this covers Enter in the
            // description as well.
            step([&] { lineTotal(mLaborEditRow); });
        }
        step([&] { CalcLaborGridTotal(); });
        if (g->Col() <= 2) {
            g->setCol(g->Col() + 1);
            LaborGrid_Click();
        } else if (g->Col() == 3) {
            // Enter after the rate goes on to the next row's units. From the last line this lands
            // on the first total row, where LaborGrid_Click inserts a fresh line, so a list can be
            // typed without the mouse.
            if (g->Row() < g->Rows() - 1)
                g->setRow(g->Row() + 1);
            g->setCol(1);
            LaborGrid_Click();
            ProcessLaborGrid(QStringLiteral("ClickKey"));
        }
    }
}

void frmDetailCost::putLaborCell(int row, int col, const QString &text)
{
    FlexGrid *g = LaborGrid;
    // Only a rate passes through priceText, which is given the cell's old text along with the new.
    SetLineCell(*g, row, col, col == 3 ? priceText(g->TextMatrix(row, col), text) : text);
    if (col == 1 || col == 3)
        g->setTextMatrix(row, 4, LineTotal(CellValue(g->TextMatrix(row, 1)), CellValue(g->TextMatrix(row, 3))));
}

void frmDetailCost::txtLabor_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == 13) {
        ProcessLaborGrid(QStringLiteral("Enter"));
        KeyCode = 0;
        return;
    }
    // Backspace and Delete change the text too; Delete yields no character, so txtLabor_KeyPress
    // could not mark it.
    if (KeyCode == 8 || KeyCode == 46)
        markDirty(kLabor);
}

void frmDetailCost::txtLabor_KeyPress(int &KeyAscii)
{
    const int col = LaborGrid->Col();
    if (col == 1 || col == 3 || col == 4)
        numbersOnly(KeyAscii, txtLabor);
    unitsOrPriceKey(KeyAscii, txtLabor, *LaborGrid, LaborGrid->Row(), col, 1, FirstLaborTotalRow() - 1);
    // The filters above take KeyAscii by reference, so a key they set to zero leaves the grid
    // unmarked.
    if (KeyAscii != 0 && KeyAscii != 13)
        markDirty(kLabor);
}

void frmDetailCost::txtLabor_DblClick()
{
    FlexGrid *g = LaborGrid;
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (g->Col() == 1) {
        if (CellValue(desk->Grid->TextMatrix(1, 2)) == Currency()) {
            ShowNoticePicture(this, picBtmMsg, QStringLiteral("No Roof Squares Found"), false);
            return;
        }
        AddSqsToLabor();
        // The squares went into the cell, not the editor. Reopening loads them into the editor
        // first; otherwise Enter would write the old text back over them.
        ProcessLaborGrid(QStringLiteral("ClickKey"));
        ProcessLaborGrid(QStringLiteral("Enter"));
    }
    const int limit = gAddPayRollTax ? g->Rows() - 3 : g->Rows() - 1;
    if (g->Row() >= limit) {
        MsgBox(QStringLiteral("This row is not a valid row"), MsgBoxStyle::vbOKOnly, QStringLiteral("Invalid row"));
        return;
    }
    if (g->Col() == 3)
        openCalculatorOn(QStringLiteral("LaborGrid"));
    CalcLaborRow();
    CalcLaborGridTotal();
    UpdateGridMainRecap();
}

void frmDetailCost::OrderLaborPrices()
{
    FlexGrid *g = GridLabor;
    g->setRows(8);
    g->setCols(11);
    g->setColWidth(0, 1);
    g->setColWidth(1, 2100);
    for (int c = 2; c <= 9; ++c)
        g->setColWidth(c, 1000);
    g->setColWidth(10, 960);
    // Row 0 is hidden, so the coloured row 1 serves as the visible heading, which is why
    // GridLabor_Click refuses it.
    g->setRowHeight(0, 0);
    for (int c = 1; c <= 10; ++c) {
        g->setColAlignment(c, FlexGridModel::CenterCenter);
        g->setRow(1);
        g->setCol(c);
        g->setCellBackColor(0xA7FFFF);
    }
    for (int r = 2; r <= 7; ++r) {
        g->setRow(r);
        g->setCol(1);
        g->setCellAlignment(FlexGridModel::LeftCenter);
    }
    fitPopUp(picLaborPrices, g, cmdUnloadPiclaborPrices);
}

// The worksheet's grid of that name, read whole; empty while it has none.
static QString worksheetClip(const char *name)
{
    auto *sheet = qobject_cast<QWidget *>(Forms::get<frmNewPricePerSq>());
    auto *g = sheet ? sheet->findChild<FlexGrid *>(QLatin1String(name)) : nullptr;
    if (!g)
        return QString();
    // Row and Col come before RowSel and ColSel, because setting the current cell collapses the
    // selection that Clip reads.
    g->setRow(0);
    g->setCol(0);
    g->setRowSel(g->Rows() - 1);
    g->setColSel(g->Cols() - 1);
    const QString text = g->Clip();
    g->setRowSel(0);
    g->setColSel(0);
    return text;
}

// Fills the grid from its first cell within its present size, so rows and columns must be set
// beforehand.
static void pasteWhole(FlexGrid *g, const QString &text)
{
    g->setRow(0);
    g->setCol(0);
    g->setRowSel(g->Rows() - 1);
    g->setColSel(g->Cols() - 1);
    g->setClip(text);
    g->setRowSel(0);
    g->setColSel(0);
}

void frmDetailCost::cmdAddLabor_Click()
{
    PicTearOff->hide();
    picLaborPrices->raise();
    OrderLaborPrices();
    const QString text = worksheetClip("GridLabor");
    if (!text.isEmpty())
        pasteWhole(GridLabor, text);
    picLaborPrices->setBackColor(0xF2F2F5);
    picLaborPrices->show();
    PicSaveLabor->hide();
}

void frmDetailCost::GridLabor_Click()
{
    FlexGrid *prices = GridLabor;
    FlexGrid *g = LaborGrid;
    if (prices->Row() == 1) {
        MsgBox(QStringLiteral("Click a row containing a number"), MsgBoxStyle::vbExclamation);
        return;
    }
    // The clicked price goes straight into the remembered row, which stays
    // the target of the next click.
    const int row = (mLaborRow >= 1 && mLaborRow < FirstLaborTotalRow()) ? mLaborRow : 1;
    // A remembered row outside the lines falls back to row 1: with nine rows and no tax, a
    // remembered row 8 is the total, so the price goes to row 1.
    mLaborRow = row;
    mLaborCol = 3;
    g->setTextMatrix(row, 3, prices->TextMatrix(prices->Row(), prices->Col()));
    markDirty(kLabor);
    if (CellValue(g->TextMatrix(row, 3)) != Currency())
        g->setTextMatrix(row, 4, LineTotal(CellValue(g->TextMatrix(row, 1)), CellValue(g->TextMatrix(row, 3))));
    CalcLaborGridTotal();
}

// Returns the first line whose description contains OSB in any case, or 0, which no line can have.
// The message is shown here, so a caller just stops on 0.
int frmDetailCost::OsbLaborRow()
{
    FlexGrid *g = LaborGrid;
    for (int r = 1; r <= g->Rows() - 2 && r < FirstLaborTotalRow(); ++r)
        if (g->TextMatrix(r, 2).contains(QStringLiteral("OSB"), Qt::CaseInsensitive))
            return r;
    MsgBox(QStringLiteral("(OSB) must be in your labor grid"));
    return 0;
}

void frmDetailCost::cmdOSB_Click()
{
    FlexGrid *g = LaborGrid;
    // The selected row only has to pass this check; the row written to is found by its
    // description.
    if (g->Row() == 0 || g->Row() > g->Rows() - 3) {
        MsgBox(QStringLiteral("Choose a valid row for your OSB"), MsgBoxStyle::vbExclamation);
        return;
    }
    const int osbRow = OsbLaborRow();
    if (osbRow == 0)
        return;
    int material = 0;
    for (int r = 1; r <= RightGrid->Rows() - 2 && r < FirstTotalRow(); ++r) {
        if (RightGrid->TextMatrix(r, 2).contains(QStringLiteral("OSB"), Qt::CaseInsensitive)) {
            material = r;
            break;
        }
    }
    if (material == 0) {
        MsgBox(QStringLiteral("Osb not found in your Material Detail Cost"));
        return;
    }
    // The sheets go into the units of the OSB line itself.
    g->setTextMatrix(osbRow, 1, RightGrid->TextMatrix(material, 1));
    markDirty(kLabor);
    const Currency units = CellValue(g->TextMatrix(osbRow, 1));
    const Currency rate = CellValue(g->TextMatrix(osbRow, 3));
    // If either figure is zero the line keeps its former total, and the sum below uses that.
    if (units != Currency() && rate != Currency())
        g->setTextMatrix(osbRow, 4, ProductFixed(units, rate));
    CalcLaborGridTotal();
    UpdateGridMainRecap();
    if (units != Currency() && rate != Currency())
        PicSaveLabor->hide();
}

// Writes only the units of the current row. The line's own total is left to the caller, as
// txtLabor_DblClick does through its Enter step.
void frmDetailCost::AddSqsToLabor()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    Currency squares = CellValue(desk->Grid->TextMatrix(1, 2));
    if (squares == Currency())
        return;
    if (gRoundUpMaterials) {
        // When RoundNumberUp gives no result, the unrounded squares are used.
        if (const auto up = RoundNumberUp(squares))
            squares = *up;
    }
    LaborGrid->setTextMatrix(LaborGrid->Row(), 1, squares.toString());
    markDirty(kLabor);
    CalcLaborGridTotal();
    UpdateGridMainRecap();
}
