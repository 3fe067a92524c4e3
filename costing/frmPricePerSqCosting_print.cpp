// The work order: the window turns into the printed page, prints a picture
// of itself scaled to one page and is put back, however the print ends.
#include "costing/frmPricePerSqCosting.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/CostingSteps.h"
#include "costing/CostingPrint.h"
#include "costing/PerSqRightGrid.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/printer/Printers.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <cmath>

using CostingSteps::step;

// Adds up the widths of the columns from 1 on, with 18 more for each, and gives the grid the
// running sum as its width. Column 0 is left out, but a column of width 0 still adds its 18. With
// the work order's columns that is 1350 + 7000 + 0 + 1400 + 4 * 18 = 9822. A box, when given, ends
// up 50 narrower than the sum.
void frmPricePerSqCosting::AdjustGridWidth(FlexGrid *grid, QWidget *box)
{
    int width = 0;
    for (int c = 1; c < grid->Cols(); ++c) {
        width += grid->ColWidth(c) + 18;
        place(grid, Left(grid), Top(grid), width, Height(grid));
    }
    if (box)
        place(box, Left(box), Top(box), width - 50, Height(box));
}

// Row 1 stands for the height of every row. It is asked for only when the grid has a row below its
// header; otherwise 0 is passed on.
int frmPricePerSqCosting::AdjustWorkOrderHeight()
{
    const int rows = GridWorkOrder->Rows();
    return PerSqRightGrid::WorkOrderHeight(rows, rows > 1 ? GridWorkOrder->RowHeight(1) : 0);
}

bool frmPricePerSqCosting::PrintFormx(const QString &jobName)
{
    return CostingPrint::PrintFormx(this, PicPrint, jobName);
}

// Changes only what is visible, no position or size. Both header boxes are hidden because the
// print shows one or the other, depending on gSaveByMode.
void frmPricePerSqCosting::RestoreAfterWorkOrderPrint()
{
    for (QWidget *w : std::initializer_list<QWidget *>{picMain, PicCompany, lblWorkOrder, GridWorkOrder})
        w->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{RightGrid, lblMaterialPriceList, LeftGrid, cmdTransfer, PicButtons,
                                                       lblMaterialDetailCost, PicToolBar, cmdAddToMaterialList})
        w->show();
}

void frmPricePerSqCosting::PrintRightGridWorkOrder()
{
    // With no printer the call goes straight to PrintFormx and returns before anything is hidden
    // or moved, so there is nothing to put back.
    if (Printers::Count() == 0) {
        PrintFormx(QStringLiteral("Work Order"));
        return;
    }
    // Has to run before RightGrid's cells are copied and the two text boxes are hidden, so that
    // what it commits is in the printed rows.
    commitOpenEditor();
    FillNamesAddresses();
    {
        // Lives until the end of this inner block, so its destructor runs after the print and
        // before RestoreAfterWorkOrderPrint, and also when an exception leaves the block.
        const CostingPrint::WindowPlaces places(this);
        for (QWidget *w : std::initializer_list<QWidget *>{LeftGrid, cmdTransfer, PicButtons, PicPriceListUpDown,
                                                           lblMaterialDetailCost, PicToolBar, RightGrid,
                                                           lblMaterialPriceList, txtRightGrid, txtLeftGrid,
                                                           cmdAddToMaterialList, picBtmMsg})
            w->hide();
        // The header box and the date label go together: mode 1 takes picMain with lblDate2, any
        // other mode PicCompany with lblDate. Change both choices at once.
        PictureBox *header = gSaveByMode == 1 ? picMain : PicCompany;
        (gSaveByMode == 1 ? lblDate2 : lblDate)->setCaption(Format(Clock::today(), QStringLiteral("Short Date")));
        place(header, 0, 0, pixelsToTwips(centralWidget()->width()), 1275);
        header->show();
        header->raise();
        FlexGrid *g = GridWorkOrder;
        // The page is laid out downwards, each piece placed from the one above. The header ends at
        // 1275, the title starts at 1275 + 180 = 1455, and the grid later at 1455 + 285 - 20 =
        // 1720, overlapping the title by 20.
        place(lblWorkOrder, Left(LeftGrid) + 500, Top(header) + Height(header) + 180, 9000, 285);
        lblWorkOrder->setCaption(QStringLiteral("Job Material List"));
        g->setScrollBars(0);
        g->setFixedCols(0);
        // The same row count as RightGrid, header included, lets row r be copied to row r below.
        g->setRows(RightGrid->Rows());
        g->setCols(5);
        // Columns 0 and 3 get no width and so do not show on the page.
        const int widths[] = {0, 1350, 7000, 0, 1400};
        for (int c = 0; c < 5; ++c)
            g->setColWidth(c, widths[c]);
        g->setColAlignment(1, FlexGridModel::CenterCenter);
        g->setColAlignment(2, FlexGridModel::LeftBottom);
        g->setColAlignment(3, FlexGridModel::CenterCenter);
        g->setColAlignment(4, FlexGridModel::CenterCenter);
        g->setTextMatrix(0, 1, QStringLiteral("Quanity"));
        g->setTextMatrix(0, 2, QStringLiteral("Description"));
        g->setTextMatrix(0, 4, QStringLiteral("   Total"));
        for (int c = 0; c < 5; ++c) {
            // The cell setters below act on the current cell, so row and column are set first.
            g->setRow(0);
            g->setCol(c);
            g->setCellBackColor(0xFF0000);
            g->setCellForeColor(0xFFFFFF);
            g->setCellFontBold(true);
        }
        place(g, Left(LeftGrid) + 500, Top(lblWorkOrder) + Height(lblWorkOrder) - 20, Width(g), Height(g));
        AdjustGridWidth(g);
        for (int r = 1; r < g->Rows(); ++r) {
            g->setTextMatrix(r, 1, RightGrid->TextMatrix(r, 1));
            g->setTextMatrix(r, 2, RightGrid->TextMatrix(r, 2));
            // Columns 3 and 4 are emptied, so the total column prints as a heading over blank
            // cells.
            g->setTextMatrix(r, 3, QString());
            g->setTextMatrix(r, 4, QString());
        }
        // Waits for AdjustGridWidth, since the title takes its width from the grid's.
        place(lblWorkOrder, Left(lblWorkOrder), Top(lblWorkOrder), Width(g) - 40, Height(lblWorkOrder));
        g->setRow(g->Rows() - 1);
        place(g, Left(g), Top(g), Width(g), AdjustWorkOrderHeight());
        step([&] { place(g, Left(g), Top(g), Width(g), g->RowHeight(1) * g->Rows() + 90); });
        // Filler rows run the grid to the foot of the page; a longer list
        // keeps every row and the picture is scaled to the page.
        const double more = RowsToAdd();
        // Rounded to the nearest whole row, so a remainder such as 0.4 adds none.
        if (more > 0)
            g->setRows(g->Rows() + int(std::nearbyint(more)));
        // Measured again because the filler rows count too; growPage then needs this final bottom
        // edge.
        place(g, Left(g), Top(g), Width(g), g->RowHeight(1) * g->Rows() + 90);
        CostingPrint::growPage(this, 0, Top(g) + Height(g));
        g->show();
        lblWorkOrder->show();
        g->raise();
        PrintFormx(QStringLiteral("Work Order"));
    }
    RestoreAfterWorkOrderPrint();
}
