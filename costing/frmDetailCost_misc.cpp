// The Misc/Other grid and its editor, the roof-removal prices and the
// right-button quantity menu of the units editors.
#include "costing/frmDetailCost.h"

#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/CostingSteps.h"
#include "costing/basGridToGrid.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"

using basGridToGrid::ProductFixed;

using CostingSteps::step;

QPixmap costingArrow(bool up);

namespace {

const QString kFixed = QStringLiteral("Fixed");
const QString kMisc = QStringLiteral("Misc/Other");

} // namespace

// Lays the grid out as nine rows: the heading in row 0, entry lines in rows 1 to 7 and the total
// in row 8. The other methods keep to this shape as the grid grows: lines run from 1 to Rows() - 2
// and the last row holds the total.
void frmDetailCost::OrderSubContractGrid()
{
    FlexGrid *g = GridSubContract;
    g->setRows(9);
    g->setCols(5);
    const QStringList headings{QString(), QStringLiteral("Units"), QStringLiteral("Description"),
                               QStringLiteral("Rate"), QStringLiteral("Total")};
    const QList<int> widths{0, 540, 1600, 600, 1065};
    const QList<int> aligns{FlexGridModel::General, FlexGridModel::LeftCenter, FlexGridModel::LeftCenter,
                            FlexGridModel::CenterCenter, FlexGridModel::LeftCenter};
    const int width = CostingControls::headingRow(g, headings, widths, aligns, true) + CostingControls::kGridFrame;
    g->setTextMatrix(8, 3, QStringLiteral("Total"));
    g->setRow(1);
    g->setCol(1);
    place(g, Left(g), Top(g), width, Height(g));
    mMiscGridStartHeight = Height(g);
    mMiscGridTop = Top(g);
}

// Recalculates one line, the one in mSubContractRow, and then the sum of the lines, so a caller
// that changes a cell must set mSubContractRow first. The sum goes on to the job cost grid, whose
// own total is worked out last.
void frmDetailCost::CalcSubContractTotal()
{
    FlexGrid *g = GridSubContract;
    const int r = mSubContractRow;
    if (r >= 1 && r < g->Rows() - 1) {
        const QString units = g->TextMatrix(r, 1), rate = g->TextMatrix(r, 3);
        // Missing or non-numeric units or rate empty the line's total, so that an old product does
        // not stay in the sum.
        if (!IsNumeric(units) || !IsNumeric(rate))
            g->setTextMatrix(r, 4, QString());
        else
            step([&] { g->setTextMatrix(r, 4, basGridToGrid::LineTotal(CCur(units), CCur(rate))); });
    }
    const int last = g->Rows() - 1;
    step([&] {
        // With nine rows, last is 8 and rows 1 to 7 are added up. When the total row follows the
        // heading directly there is no line to add, and the total is a zero Currency.
        const Currency total = last > 1 ? GridColumnCalc(*g, 1, last - 1, 4) : Currency();
        g->setTextMatrix(last, 4, Format(total, kFixed));
        gridJobCostTotal->setTextMatrix(3, 2, Format(total, kFixed));
    });
    CalcJobCostTotal();
}

// Opens the editor over the clicked cell and, when that is on the last row, turns the click into a
// new line. Enter in the editor calls it too, after moving the current cell, so typing can run on
// past the last line.
void frmDetailCost::GridSubContract_Click()
{
    FlexGrid *g = GridSubContract;
    if (g->Col() == 4)
        return;
    mSubContractCol = g->Col();
    mActiveGrid = QStringLiteral("GridSubContract");
    ResetGrids();
    ProcessSubContractGrid(QStringLiteral("ClickKey"));
    // A click on the total row asks for another line. With nine rows, row 8 becomes the blank
    // line, the caption is written to row 9, now the last, and the editor is opened a second time
    // because the cell under it has changed.
    if (g->Row() == g->Rows() - 1) {
        if (!CostingControls::roomForLine(g, QStringLiteral("subcontract list")))
            return;
        txtSubcontract->setText(QString());
        InsertGridRow(*g, g->Row());
        g->setTextMatrix(g->Rows() - 1, 1, QString(17, u' ') + QStringLiteral("Total"));
        ProcessSubContractGrid(QStringLiteral("ClickKey"));
        AdjustSubContractGrid();
    }
    if (g->Rows() > 9) {
        g->setColAlignment(2, FlexGridModel::LeftCenter);
        // Expanded only while it shows more than its start: a panel its
        // arrow compressed stays so, and its arrow's next click expands it.
        if (Height(g) > mMiscGridStartHeight) {
            mMiscExpanded = true;
            PicSubContractUpDown->setPicture(costingArrow(true));
        }
        PicSubContractUpDown->setVisible(true);
    }
}

// Drives the editor box through four actions: ClickKey opens it over the current cell, LeaveCell
// and LostFocus store its text and let go of the cell, and Enter stores it and moves on.
// mMiscEditRow and mMiscEditCol hold the cell the editor was opened over, because the grid's
// current cell may have moved by the time the text is stored.
void frmDetailCost::ProcessSubContractGrid(const QString &action, const QString &RightClick)
{
    Q_UNUSED(RightClick);
    FlexGrid *g = GridSubContract;
    TextBox *t = txtSubcontract;
    auto commit = [&](bool evenEmpty) {
        // A row of -1 means that the editor holds no cell. The heading, the total row and the
        // total column are refused as well, so the editor can be opened over the total row without
        // its text being written there.
        if (mMiscEditRow < 1 || mMiscEditRow >= g->Rows() - 1 || mMiscEditCol < 1 || mMiscEditCol > 3)
            return;
        // Losing the focus with an empty box leaves the cell as it was, whereas leaving the cell
        // or pressing Enter stores the empty text.
        if (!evenEmpty && t->Text().isEmpty())
            return;
        putMiscCell(mMiscEditRow, mMiscEditCol, t->Text());
    };
    if (action == QLatin1String("ClickKey")) {
        if (g->Col() == 0)
            return;
        const int less = (g->Col() == 4 && g->HasVerticalScrollbar()) ? 305 : 10;
        openEditor(g, t, less, 5);
        mMiscEditRow = g->Row();
        mMiscEditCol = g->Col();
    } else if (action == QLatin1String("LeaveCell")) {
        step([&] { commit(true); });
        mMiscEditRow = -1; // the editor holds no cell until it opens again
        step([&] { CalcSubContractTotal(); });
        t->setText(QString());
    } else if (action == QLatin1String("LostFocus")) {
        step([&] { commit(false); });
        t->setVisible(false);
        mMiscEditRow = -1;
        step([&] { CalcSubContractTotal(); });
    } else if (action == QLatin1String("Enter")) {
        step([&] { commit(true); });
        step([&] { CalcSubContractTotal(); });
        // Units lead to the description, that to the rate, and the rate to the units of the row
        // below, except that units in row 1 lead to the units of row 2. From the rate in row 7 of
        // nine, the current cell becomes column 1 of the total row, and the click below then
        // inserts a new line.
        const int row = g->Row(), col = g->Col();
        if (col == 1 && row == 1)
            g->setRow(2);
        else if (col == 1 || col == 2)
            g->setCol(col + 1);
        else if (col == 3) {
            if (row < g->Rows() - 1)
                g->setRow(row + 1);
            g->setCol(1);
        }
        GridSubContract_Click();
    }
}

// The row's total follows with CalcSubContractTotal.
void frmDetailCost::putMiscCell(int row, int col, const QString &text)
{
    basGridToGrid::SetLineCell(*GridSubContract, row, col, Format(text, kFixed));
    mSubContractRow = row;
}

void frmDetailCost::txtSubcontract_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == 13) {
        ProcessSubContractGrid(QStringLiteral("Enter"));
        KeyCode = 0;
        return;
    }
    // Backspace and Delete alter the text too, and Delete produces no character for the KeyPress
    // handler to see.
    if (KeyCode == 8 || KeyCode == 46)
        markDirty(kMisc);
}

void frmDetailCost::txtSubcontract_KeyPress(int &KeyAscii)
{
    const int col = GridSubContract->Col();
    if (col == 1 || col == 3)
        numbersOnly(KeyAscii, txtSubcontract);
    unitsOrPriceKey(KeyAscii, txtSubcontract, *GridSubContract, GridSubContract->Row(), col, 1,
                    GridSubContract->Rows() - 2);
    // Tested after the filters, which can set the key to 0: a refused character changes nothing,
    // and neither does Enter.
    if (KeyAscii != 0 && KeyAscii != 13)
        markDirty(kMisc);
}

void frmDetailCost::txtSubcontract_DblClick()
{
    FlexGrid *g = GridSubContract;
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (g->Col() == 1) {
        if (CellValue(desk->Grid->TextMatrix(1, 2)) == Currency()) {
            ShowNoticePicture(this, picBtmMsg, QStringLiteral("No Roof Squares Found"), false);
            return;
        }
        AddSqsToMiscOther();
        // The squares are in the cell already; opening the editor over it and sending Enter puts
        // them through the same storing and totalling as typed units. Enter also moves the current
        // cell, so the tests below look at the new one.
        ProcessSubContractGrid(QStringLiteral("ClickKey"));
        ProcessSubContractGrid(QStringLiteral("Enter"));
    }
    if (g->Row() == g->Rows() - 1) {
        MsgBox(QStringLiteral("This row is not a Calculator row"), MsgBoxStyle::vbOKOnly, QStringLiteral("Invalid row"));
        return;
    }
    if (g->Col() == 3)
        openCalculatorOn(QStringLiteral("SubContractGrid"));
    if (g->Col() == 2)
        mSubContractRow = g->Row();
    CalcSubContractTotal();
    UpdateGridMainRecap();
}

void frmDetailCost::AddSqsToMiscOther()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    Currency squares = CellValue(desk->Grid->TextMatrix(1, 2));
    if (squares == Currency())
        return;
    if (gRoundUpMaterials) {
        if (const auto up = RoundNumberUp(squares))
            squares = *up;
    }
    FlexGrid *g = GridSubContract;
    if (g->Row() < 1 || g->Row() >= g->Rows() - 1)
        return;
    g->setTextMatrix(g->Row(), 1, squares.toString());
    // The editor gets the same text as the cell, or its older text could be stored over the
    // squares later.
    txtSubcontract->setText(squares.toString());
    mSubContractRow = g->Row();
    markDirty(kMisc);
}

void frmDetailCost::OrderGridRoofRemoval()
{
    FlexGrid *g = GridRoofRemoval;
    g->setRows(8);
    g->setCols(6);
    // Row 0 has no height, so the coloured row 1 serves as the visible heading.
    g->setRowHeight(0, 0);
    g->setColWidth(0, 1);
    g->setColWidth(1, 1800);
    for (int c = 2; c <= 4; ++c)
        g->setColWidth(c, 940);
    g->setColWidth(5, 1180);
    for (int c = 1; c <= 5; ++c) {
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
    fitPopUp(PicTearOff, g, cmdUnloadtearOff);
}

void frmDetailCost::cmdRoofRemoval_Click()
{
    PicTearOff->raise();
    picLaborPrices->hide();
    OrderGridRoofRemoval();
    FlexGrid *g = GridRoofRemoval;
    if (auto *source = Forms::get<frmNewPricePerSq>()->findChild<FlexGrid *>(QStringLiteral("GridRoofRemoval"))) {
        // Row and Col fix one corner of the selection and RowSel and ColSel the opposite one; Clip
        // then returns the text of the whole block, here the entire grid from row 0.
        source->setRow(0);
        source->setCol(0);
        source->setRowSel(source->Rows() - 1);
        source->setColSel(source->Cols() - 1);
        const QString text = source->Clip();
        source->setRowSel(0);
        source->setColSel(0);
        g->setRow(0);
        g->setCol(0);
        // Setting Clip fills just the selected cells, so the selection must cover the grid before
        // the text is assigned.
        g->setRowSel(g->Rows() - 1);
        g->setColSel(g->Cols() - 1);
        g->setClip(text);
        g->setRowSel(0);
        g->setColSel(0);
    }
    PicTearOff->show();
    PicSaveMiscOther->hide();
}

void frmDetailCost::GridRoofRemoval_Click()
{
    FlexGrid *prices = GridRoofRemoval;
    FlexGrid *g = GridSubContract;
    if (prices->Col() == 1)
        return;
    int row = g->Row();
    if (row < 1 || row >= g->Rows() - 1)
        row = 1;
    mSubContractRow = row;
    mSubContractCol = 3;
    g->setTextMatrix(row, 3, prices->TextMatrix(prices->Row(), prices->Col()));
    // The editor no longer holds a cell: a later leave writes nothing over the price.
    mMiscEditRow = -1;
    g->setRow(0);
    g->setCol(0);
    markDirty(kMisc);
    CalcSubContractTotal();
}

// An entry of the right-button menu: one of the estimate's roof quantities
// into the units of the grid the menu was opened on.
void frmDetailCost::popupQuantity(int which)
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    static const QStringList missing{QStringLiteral("No Roof Squares Found"),
                                     QStringLiteral("No Hip Measurements Found"),
                                     QStringLiteral("No Top Ridge Measurements Found"),
                                     QStringLiteral("No Rake Measurements Found"),
                                     QStringLiteral("No Eave Measurements Found"),
                                     QStringLiteral("No Valley Measurements Found")};
    Currency value;
    if (which == 0) {
        value = CellValue(desk->Grid->TextMatrix(1, 2));
        if (gRoundUpMaterials && value != Currency()) {
            if (const auto up = RoundNumberUp(value))
                value = *up;
        }
    } else {
        // Indexed in the same order as the messages above: entry 4 reads LabelEave and, when that
        // is zero, reports that no eave measurements were found. The first slot is null because
        // entry 0 takes the squares from the grid. The index must lie within 0 to 5.
        Label *labels[] = {nullptr, desk->LabelHip, desk->LabelTop, desk->LabelRake, desk->LabelEave, desk->LabelValley};
        value = labels[which] ? CellValue(labels[which]->text()) : Currency();
    }
    if (value == Currency()) {
        ShowNoticePicture(this, picBtmMsg, missing[which], false);
        return;
    }
    const QString text = value.toString();
    if (mActiveGrid == QLatin1String("RightGrid")) {
        FlexGrid *g = RightGrid;
        const int r = g->Row();
        if (r < 1 || r >= FirstTotalRow())
            return;
        g->setTextMatrix(r, 1, text);
        txtRightGrid->setText(text);
        if (!g->TextMatrix(r, 3).isEmpty())
            g->setTextMatrix(r, 4, ProductFixed(value, CellValue(g->TextMatrix(r, 3))));
        markDirty(QStringLiteral("Material Detail Cost"));
        CalcRightGridTotal();
    } else if (mActiveGrid == QLatin1String("LaborGrid")) {
        FlexGrid *g = LaborGrid;
        if (g->Row() < 1 || g->Row() >= FirstLaborTotalRow() || (which == 0 && g->Col() != 1))
            return;
        // Into the cell itself: the menu took the focus, and the editor with
        // it; opening it again over the cell carries the value on as typed.
        g->setTextMatrix(g->Row(), 1, text);
        markDirty(QStringLiteral("Labor"));
        ProcessLaborGrid(QStringLiteral("ClickKey"));
        ProcessLaborGrid(QStringLiteral("Enter"));
        UpdateGridMainRecap();
    } else if (mActiveGrid == QLatin1String("MiscOtherGrid")) {
        FlexGrid *g = GridSubContract;
        if (g->Row() < 1 || g->Row() >= g->Rows() - 1 || (which == 0 && g->Col() != 1))
            return;
        // Kept before Enter moves the current cell, so that the recalculation is for the line that
        // received the quantity.
        const int row = g->Row();
        g->setTextMatrix(row, 1, text);
        markDirty(kMisc);
        ProcessSubContractGrid(QStringLiteral("ClickKey"));
        ProcessSubContractGrid(QStringLiteral("Enter"));
        mSubContractRow = row;
        CalcSubContractTotal();
        UpdateGridMainRecap();
    }
}
