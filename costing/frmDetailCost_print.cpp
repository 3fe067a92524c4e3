// The detail-cost printouts: the window arranges itself into a page, renders
// its client area, prints that picture scaled to the page and is put back.
#include "costing/frmDetailCost.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/CostingPrint.h"
#include "costing/PriceListSections.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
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
#include <limits>

namespace {

QString todayShort()
{
    return Format(Clock::today(), QStringLiteral("Short Date"));
}


// The grid without scroll bars and with room for every row and column, its
// box grown to hold it: a picture shows nothing that is scrolled away.
void showWhole(FlexGrid *g, QWidget *box = nullptr)
{
    g->setScrollBars(0);
    // Two frames and a spare 15 twips, then the columns: with a frame of 15 twips, columns of 540,
    // 1600, 600 and 1065 need 45 + 3805 = 3850. The height starts from the same sum.
    int width = 2 * pixelsToTwips(g->frameWidth()) + 15, height = width;
    for (int c = 0; c < g->Cols(); ++c)
        width += g->ColWidth(c);
    for (int r = 0; r < g->Rows(); ++r)
        height += g->RowHeight(r);
    // The larger value is used, so a grid that is already roomy enough keeps its size.
    place(g, Left(g), Top(g), std::max(Width(g), width), std::max(Height(g), height));
    // A grid of its fixed rows or columns alone has nothing to scroll to.
    if (g->Rows() > g->FixedRows())
        g->setTopRow(g->FixedRows());
    if (g->Cols() > g->FixedCols())
        g->setLeftCol(g->FixedCols());
    // A child is clipped at its parent's edge, so the box must reach past the grid, here by 60.
    if (box)
        place(box, Left(box), Top(box), std::max(Width(box), Left(g) + Width(g) + 60),
              std::max(Height(box), Top(g) + Height(g) + 60));
}

// Everything shown moved down under the header, so that it covers no grid's
// headings; the picture grows by as much.
void clearHeader(QWidget *client, QWidget *header)
{
    const QList<QWidget *> shown = [&] {
        QList<QWidget *> list;
        // Direct children suffice, because what lies inside a panel moves with it. isHidden asks
        // for the control's own state; isVisible would also be false when the window itself is not
        // shown.
        for (QWidget *w : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != header && !w->isHidden())
                list.append(w);
        return list;
    }();
    int top = std::numeric_limits<int>::max();
    for (QWidget *w : shown)
        top = std::min(top, Top(w));
    // A header from 0 to 1455 and a highest control at 900 give 1455 + 60 - 900 = 615 for
    // everything shown. Zero or less means that the header covers nothing, and an empty list ends
    // here too.
    const int shift = Top(header) + Height(header) + 60 - top;
    if (shown.isEmpty() || shift <= 0)
        return;
    for (QWidget *w : shown)
        place(w, Left(w), Top(w) + shift, Width(w), Height(w));
}

} // namespace

// Handed to WindowPlaces by the three printing methods. A further control made just for a page
// belongs in this list.
QList<QWidget *> frmDetailCost::printOnlyControls() const
{
    return {PicPrint, lblPrintTitle, PrintGrid, lblPrintGrid, GridWorkOrder, lblWorkOrder, picMain, PicCompany};
}

// Builds the controls used for printing, hidden until a print shows them. picMain, PicCompany and
// txtCompany must exist beforehand, since they are placed here without being created.
void frmDetailCost::createPrintControls()
{
    QWidget *c = centralWidget();
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        w->setVisible(false);
        return w;
    };
    PicPrint = named(new PictureBox(c), "PicPrint");
    place(PicPrint, 11010, 8400, 675, 525);
    lblPrintTitle = named(new Label(c, QStringLiteral("Material Price List")), "lblPrintTitle");
    lblPrintTitle->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    lblPrintTitle->setTextFormat(Qt::PlainText); // it shows a list's name
    place(lblPrintTitle, 5370, 750, 1725, 240);
    PrintGrid = named(new FlexGrid(c), "PrintGrid");
    PrintGrid->setFontName(QStringLiteral("Arial"));
    place(PrintGrid, 6120, 1350, 5100, 525);
    lblPrintGrid = named(new Label(c, QStringLiteral("Material Price List")), "lblPrintGrid");
    lblPrintGrid->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    lblPrintGrid->setAlignment(Qt::AlignCenter);
    setBackColor(lblPrintGrid, QColor(255, 255, 128));
    place(lblPrintGrid, 6330, 1110, 4845, 255);
    GridWorkOrder = named(new FlexGrid(c), "GridWorkOrder");
    GridWorkOrder->setFontName(QStringLiteral("Arial"));
    place(GridWorkOrder, 10920, 1800, 885, 375);
    lblWorkOrder = named(new Label(c, QStringLiteral("WorkOrder")), "lblWorkOrder");
    lblWorkOrder->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    lblWorkOrder->setAlignment(Qt::AlignCenter);
    setBackColor(lblWorkOrder, Qt::white);
    place(lblWorkOrder, 11130, 2370, 765, 285);

    // One header field. box is the address of the form's own pointer, so that addFields can store
    // the new text box in it; the positions are relative to the header panel.
    struct Field {
        TextBox **box;
        const char *name, *caption;
        int labelLeft, labelTop, left, top, width;
    };
    const Field customer[] = {{&txtFname, "txtFname", "First Name", 480, 735, 405, 930, 1065},
                              {&txtLname, "txtLname", "Last Name", 1575, 735, 1515, 930, 1335},
                              {&txtAddress, "txtAddress", "Addresss", 3045, 735, 2895, 930, 2475},
                              {&txtCity, "txtCity", "City", 5535, 720, 5445, 930, 2475},
                              {&txtState, "txtState", "State", 8010, 720, 7995, 945, 465},
                              {&txtZip, "txtZip", "Zip", 8610, 720, 8520, 930, 1110}};
    const Field company[] = {{&txtJobAddress, "txtJobAddress", "Job Address", 2700, 780, 2670, 990, 2445},
                             {&txtJobCity, "txtJobCity", "Job City", 5130, 780, 5130, 990, 1395},
                             {&txtPlanNumber, "txtPlanNumber", "Plan #", 6570, 780, 6540, 990, 825},
                             {&txtLotNumber, "txtLotNumber", "Lot #", 7470, 780, 7440, 990, 615}};
    auto addFields = [](PictureBox *box, const Field *fields, int n) {
        for (int k = 0; k < n; ++k) {
            const Field &f = fields[k];
            auto *l = new Label(box, QLatin1String(f.caption));
            l->setFont(QFont(QStringLiteral("Tahoma"), 8));
            place(l, f.labelLeft, f.labelTop, f.width, 195);
            *f.box = new TextBox(box);
            (*f.box)->setObjectName(QLatin1String(f.name));
            (*f.box)->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
            place(*f.box, f.left, f.top, f.width, 255);
        }
    };
    place(picMain, 0, 0, 11730, 1455);
    setBackColor(picMain, Qt::white);
    // The count must equal the length of the table: fewer would leave form pointers unset, more
    // would read past its end.
    addFields(picMain, customer, 6);
    lblDate2 = new Label(picMain, QStringLiteral("Label2"));
    lblDate2->setObjectName(QStringLiteral("lblDate2"));
    place(lblDate2, 9870, 930, 1500, 255);
    place(PicCompany, 0, 0, 12075, 1455);
    auto *companyLabel = new Label(PicCompany, QStringLiteral("Company Name"));
    companyLabel->setFont(QFont(QStringLiteral("Tahoma"), 8));
    place(companyLabel, 450, 780, 2235, 195);
    place(txtCompany, 420, 990, 2235, 255);
    addFields(PicCompany, company, 4);
    lblDate = new Label(PicCompany, QStringLiteral("Label2"));
    lblDate->setObjectName(QStringLiteral("lblDate"));
    place(lblDate, 8460, 960, 1500, 255);
    for (QWidget *w : {static_cast<QWidget *>(picMain), static_cast<QWidget *>(PicCompany)})
        for (TextBox *t : w->findChildren<TextBox *>()) {
            // Clearing the key refuses typed characters, so the boxes serve for display.
            connect(t, &TextBox::KeyPress, this, [](int &KeyAscii) { KeyAscii = 0; });
            PasteGuard::takeAsPasted(t);
        }
}

// The page head: the customer when jobs are filed by last name, else the
// company, with today's date.
void frmDetailCost::showHeader()
{
    if (gSaveByMode == 1) {
        lblDate2->setCaption(todayShort());
        picMain->show();
        // Raised because the header lies across the top of the window, over controls that may
        // still be shown there.
        picMain->raise();
    } else {
        lblDate->setCaption(todayShort());
        PicCompany->show();
        PicCompany->raise();
    }
}

bool frmDetailCost::PrintFormx(const QString &jobName)
{
    return CostingPrint::PrintFormx(this, PicPrint, jobName);
}

// Turns the window into one wide page: materials at the left where the price list was, job costs
// beside them, Misc/Other below those and labor at the right. The grids are then grown to their
// full content, which can upset that layout, so panels are placed again before the header is
// cleared and the picture sized.
void frmDetailCost::PrintDetailCost()
{
    // Without a printer PrintFormx is called straight away, before the window is rearranged.
    if (Printers::Count() == 0) {
        PrintFormx(QStringLiteral("Detail Cost"));
        return;
    }
    // Typed text must be in the grid before the editors are hidden, or the page would lack it.
    commitOpenEditor();
    const CostingPrint::WindowPlaces places(this, printOnlyControls());
    const int col4 = RightGrid->ColWidth(4);
    // Column 4 is narrowed for the page and set back from col4 at the end.
    RightGrid->setColWidth(4, col4 - 200);
    int width = 0;
    for (int c = 0; c < RightGrid->Cols(); ++c)
        width += RightGrid->ColWidth(c) + 7;
    place(RightGrid, Left(RightGrid), Top(RightGrid), width, Height(RightGrid));
    place(lblMaterialDetailCost, Left(lblMaterialDetailCost), Top(lblMaterialDetailCost), width - 20,
          Height(lblMaterialDetailCost));
    FillNamesAddresses();
    showHeader();
    // An expanded panel starts again from the normal height; showWhole then makes it as tall as
    // its rows need.
    place(GridSubContract, Left(GridSubContract), Top(GridSubContract), Width(GridSubContract), mMiscGridStartHeight);
    for (QWidget *w : std::initializer_list<QWidget *>{PicDetailCostUpDown, PicLaborUpDown, PicSubContractUpDown,
                                                       LeftGrid, lblMaterialPriceList, cmdTransfer, PicToolBar,
                                                       cmdAddToMaterialList, cmdClearRightGrid, PicButtons,
                                                       PicPriceListUpDown, PicSaveLabor, PicSaveMiscOther, txtRightGrid,
                                                       txtLabor, txtSubcontract, txtJobCost, txtLeftGrid, cmdMisc,
                                                       cmdViewLabor})
        w->hide();
    // A hidden control still has its position, so LeftGrid can mark where the materials go.
    const int left = Left(LeftGrid);
    place(lblMaterialDetailCost, left, Top(lblMaterialDetailCost), Width(lblMaterialDetailCost),
          Height(lblMaterialDetailCost));
    place(RightGrid, left, Top(lblMaterialDetailCost) + Height(lblMaterialDetailCost), Width(RightGrid),
          Height(RightGrid));
    place(lblJobCostTotal, Left(RightGrid) + Width(RightGrid) + 290, Top(lblMaterialDetailCost), Width(lblJobCostTotal),
          Height(lblJobCostTotal));
    place(gridJobCostTotal, Left(lblJobCostTotal), Top(RightGrid), Width(gridJobCostTotal), Height(gridJobCostTotal));
    place(PicSubContract, Left(gridJobCostTotal) - 160, Top(gridJobCostTotal) + Height(gridJobCostTotal) + 100,
          Width(PicSubContract), Height(PicSubContract));
    place(PicLabor, Left(gridJobCostTotal) + Width(gridJobCostTotal) + 400, Top(lblJobCostTotal), Width(PicLabor),
          Height(PicLabor));
    setFixedWidth(this->width() + twipsToPixels(700));
    showWhole(RightGrid);
    showWhole(gridJobCostTotal);
    showWhole(LaborGrid, PicLabor);
    showWhole(GridSubContract, PicSubContract);
    // Repeated after showWhole, since the job cost grid above may have grown downwards.
    place(PicSubContract, Left(PicSubContract), Top(gridJobCostTotal) + Height(gridJobCostTotal) + 100,
          Width(PicSubContract), Height(PicSubContract));
    // Labor moves right when the Misc/Other panel has grown into its place: a panel at 6000 that
    // is 4200 wide puts it at 10320 at the least.
    place(PicLabor, std::max(Left(PicLabor), Left(PicSubContract) + Width(PicSubContract) + 120), Top(PicLabor),
          Width(PicLabor), Height(PicLabor));
    // Comes after the last change of size and before the page is measured, as it shifts whatever
    // is shown.
    clearHeader(centralWidget(), gSaveByMode == 1 ? picMain : PicCompany);
    // Every row and column is on the page: the picture grows with the lists.
    CostingPrint::growPage(this, Left(PicLabor) + Width(PicLabor),
                           qMax(Top(RightGrid) + Height(RightGrid),
                                qMax(Top(PicSubContract) + Height(PicSubContract), Top(PicLabor) + Height(PicLabor))));
    PrintFormx(QStringLiteral("Detail Cost"));
    RightGrid->setColWidth(4, col4);
}

// An AppError in laying out the heading is reported and not passed on, so printing continues.
void frmDetailCost::orderPrintGrid()
{
    try {
        FlexGrid *g = PrintGrid;
        // Cutting the grid to its heading drops the lines of an earlier printout; PrintPriceList
        // appends the new ones.
        g->setRows(1);
        g->setCols(4);
        g->setFixedCols(0);
        CostingControls::headingColours(g, 4);
        g->setTextMatrix(0, 1, QStringLiteral("           Material"));
        g->setTextMatrix(0, 2, QStringLiteral("  Price"));
        g->setTextMatrix(0, 3, QStringLiteral("  Description"));
        const int widths[] = {23, 2200, 900, 1900};
        for (int c = 0; c < 4; ++c)
            g->setColWidth(c, widths[c]);
        g->setColAlignment(1, FlexGridModel::LeftCenter);
        g->setColAlignment(2, FlexGridModel::CenterCenter);
        g->setColAlignment(3, FlexGridModel::LeftCenter);
        g->setCol(0);
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("Sub orderPrintGrid"), QString::number(e.number()), e.description());
    }
}

void frmDetailCost::ArrangeControlsForPriceListPrinting()
{
    lblPrintTitle->setCaption(CboTemplates->Text() + QStringLiteral(" Price List ") + todayShort());
    // The label is fitted to its text at once, because PrintPriceList centres it by its width.
    lblPrintTitle->adjustSize();
    for (QWidget *w : std::initializer_list<QWidget *>{cmdAddToMaterialList, RightGrid, LaborGrid, GridSubContract,
                                                       PicLabor, PicSubContract, lblMaterialDetailCost, lblJobCostTotal,
                                                       gridJobCostTotal, PicToolBar, PicButtons, picMain, cmdTransfer,
                                                       txtLeftGrid, PicSaveLabor, PicSaveMiscOther})
        w->hide();
    // Column 0 takes no room on paper, and the grid gives up 230 in width. The heading follows the
    // reduced width: from 5000 the grid goes to 4770 and the heading to 4740.
    LeftGrid->setColWidth(0, 0);
    place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid) - 230, Height(LeftGrid));
    place(lblMaterialPriceList, Left(lblMaterialPriceList), Top(lblMaterialPriceList), Width(LeftGrid) - 30,
          Height(lblMaterialPriceList));
}

// Shows the job's grids and panels again and hides the page's own controls. The editor box is left
// out, since it appears when a cell is opened.
void frmDetailCost::PutPriceListControlsBack()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdAddToMaterialList, LaborGrid, GridSubContract, PicLabor,
                                                       PicSubContract, lblMaterialDetailCost, lblJobCostTotal,
                                                       gridJobCostTotal, PicToolBar, PicButtons, cmdTransfer, RightGrid})
        w->show();
    for (QWidget *w : std::initializer_list<QWidget *>{picMain, lblPrintGrid, lblPrintTitle, PrintGrid})
        w->hide();
}

// Prints the list in one column or, when it is too long, in two, the second being PrintGrid.
// Because the rows of LeftGrid are changed on the way, the list view is copied first and restored
// last, after the inner block has ended the life of WindowPlaces.
void frmDetailCost::PrintPriceList()
{
    if (Printers::Count() == 0) {
        PrintFormx(QStringLiteral("Price List"));
        return;
    }
    commitOpenEditor();
    const ListViewCopy copy = copyListView();
    {
        const CostingPrint::WindowPlaces places(this, printOnlyControls());
        cmdClearRightGrid->hide();
        // The whole list as the file holds it: lines moved to the job left
        // only the shown grid, not the price list.
        if (!showAllMaterials() && CboTemplates->ListIndex() >= 0
            && CboTemplates->ListIndex() == CboTemplates->findText(PriceListSections::kAllMaterials, Qt::MatchExactly)) {
            // Keeps ClickLeftGrid from asking about unsaved changes while it reads the lists
            // again.
            mSwitchingView = true;
            ClickLeftGrid();
            mSwitchingView = false;
        }
        // Follows the reload, which can show controls and resize the grid.
        ArrangeControlsForPriceListPrinting();
        // The page shows the list, not the window's arrows.
        for (QWidget *w : std::initializer_list<QWidget *>{PicPriceListUpDown, PicDetailCostUpDown, PicLaborUpDown,
                                                           PicSubContractUpDown})
            w->hide();
        lblPrintTitle->show();
        constexpr int kFirstColumn = 47; // heading row and 46 lines
        const int centre = LeftGrid->Rows() < kFirstColumn ? (Left(LeftGrid) + Width(LeftGrid)) / 2 : Width(this) / 2;
        int bottom = 0;
        if (LeftGrid->Rows() < kFirstColumn) {
            lblPrintTitle->setCaption(QStringLiteral("Material Price List ") + todayShort());
            lblPrintTitle->adjustSize();
            lblPrintGrid->hide();
        } else {
            orderPrintGrid();
            place(PrintGrid, Left(LeftGrid) + Width(LeftGrid) + 300, Top(LeftGrid), Width(LeftGrid), Height(PrintGrid));
            AdjustGridWidth(PrintGrid);
            place(lblPrintGrid, Left(PrintGrid), Top(lblMaterialPriceList), Width(PrintGrid) - 30,
                  Height(lblMaterialPriceList));
            lblPrintGrid->show();
            PrintGrid->setColWidth(0, 0);
            // Row 47 of the list becomes row 1 of the second column, so a list of 60 rows sends
            // rows 47 to 59 to rows 1 to 13.
            for (int j = kFirstColumn; j < LeftGrid->Rows(); ++j) {
                PrintGrid->setRows(PrintGrid->Rows() + 1);
                for (int c = 1; c <= 3; ++c)
                    PrintGrid->setTextMatrix(j - kFirstColumn + 1, c, LeftGrid->TextMatrix(j, c));
            }
            showWhole(PrintGrid);
            PrintGrid->show();
            PrintGrid->raise();
            // Cut after the copying, which reads these rows. The copy restored at the end brings
            // them back.
            LeftGrid->setRows(kFirstColumn);
            bottom = Top(PrintGrid) + Height(PrintGrid);
        }
        place(lblPrintTitle, centre - Width(lblPrintTitle) / 2, Top(lblPrintTitle), Width(lblPrintTitle),
              Height(lblPrintTitle));
        // Measured after the cut, so the height covers the first column's rows and not the whole
        // list.
        showWhole(LeftGrid);
        LeftGrid->raise();
        // Every line is on the page: the picture grows with the list.
        CostingPrint::growPage(this, 0, qMax(bottom, Top(LeftGrid) + Height(LeftGrid)));
        PrintFormx(QStringLiteral("Price List"));
        PutPriceListControlsBack();
    }
    restoreListView(copy);
}

// Sets the width to the columns from 1 on, with 18 extra for each; column 0 is left out because
// the printed grids give it no width. The work order's 1350, 7000, 0 and 1400 come to 9750 + 72 =
// 9822.
void frmDetailCost::AdjustGridWidth(FlexGrid *grid, QWidget *box)
{
    int width = 0;
    for (int c = 1; c < grid->Cols(); ++c)
        width += grid->ColWidth(c) + 18;
    place(grid, Left(grid), Top(grid), width, Height(grid));
    if (box)
        place(box, Left(box), Top(box), width - 50, Height(box));
}

// Works out how many more rows fit under the work order, as a fraction that the caller rounds. It
// is negative when the list is already too long, and the grid must have been sized to its rows
// beforehand.
double frmDetailCost::RowsToAdd()
{
    const int b = GridWorkOrder->RowHeight(GridWorkOrder->Rows() - 1) + 35;
    const int frame = pixelsToTwips(frameGeometry().height() - geometry().height());
    // With rows of 240, a grid of 4890, a header of 1455 and a frame of 435, 6900 remains, and
    // 6900 / 275 is about 25 rows. PicCompany serves for either header, as both are placed 1455
    // high.
    const int d = 13680 - (Height(GridWorkOrder) + Height(PicCompany) + frame);
    return double(d) / double(b);
}

void frmDetailCost::RestoreAfterWorkOrderPrint()
{
    for (QWidget *w : std::initializer_list<QWidget *>{picMain, PicCompany, lblWorkOrder, GridWorkOrder})
        w->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{RightGrid, lblMaterialPriceList, LeftGrid, cmdTransfer, PicButtons,
                                                       lblMaterialDetailCost, PicToolBar, gridJobCostTotal,
                                                       lblJobCostTotal, PicLabor, PicSubContract})
        w->show();
}

// Copies quantities and descriptions out of RightGrid into a grid of its own and fills the page
// with empty rows. No price is copied, and the Total column has a heading but no figures.
void frmDetailCost::PrintRightGridWorkOrder()
{
    if (Printers::Count() == 0) {
        PrintFormx(QStringLiteral("Work Order"));
        return;
    }
    commitOpenEditor();
    const CostingPrint::WindowPlaces places(this, printOnlyControls());
    for (QWidget *w : std::initializer_list<QWidget *>{cmdAddToMaterialList, cmdClearRightGrid, LeftGrid, cmdTransfer,
                                                       PicButtons, PicPriceListUpDown, lblMaterialDetailCost, PicToolBar,
                                                       gridJobCostTotal, lblJobCostTotal, PicLabor, PicSubContract,
                                                       PicSaveLabor, PicSaveMiscOther, PicDetailCostUpDown, RightGrid,
                                                       lblMaterialPriceList, txtRightGrid, txtLeftGrid})
        w->hide();
    showHeader();
    // The same test as in showHeader, so that the panel placed here is the one shown there.
    PictureBox *header = gSaveByMode == 1 ? picMain : PicCompany;
    place(header, 0, 0, pixelsToTwips(centralWidget()->width()), Height(header));
    place(lblWorkOrder, Left(LeftGrid), Top(header) + Height(header) + 180, Width(lblWorkOrder), Height(lblWorkOrder));
    FlexGrid *g = GridWorkOrder;
    g->setScrollBars(0);
    g->setFixedCols(0);
    g->setRows(RightGrid->Rows());
    g->setCols(5);
    for (int r = 1; r < g->Rows(); ++r) // nothing of an earlier work order stays
        for (int c = 0; c < 5; ++c)
            g->setTextMatrix(r, c, QString());
    g->setColAlignment(1, FlexGridModel::CenterCenter);
    g->setColAlignment(3, FlexGridModel::CenterCenter);
    g->setColAlignment(2, FlexGridModel::LeftBottom);
    g->setColAlignment(4, FlexGridModel::CenterCenter);
    g->setTextMatrix(0, 1, QStringLiteral("Quanity"));
    g->setTextMatrix(0, 2, QStringLiteral("Description"));
    g->setTextMatrix(0, 4, QStringLiteral("   Total"));
    // Width 0 hides columns 0 and 3; the copied text sits in columns 1 and 2.
    const int widths[] = {0, 1350, 7000, 0, 1400};
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
    place(g, Left(LeftGrid), Top(lblWorkOrder) + Height(lblWorkOrder) - 20, Width(g), Height(g));
    AdjustGridWidth(g);
    CostingControls::headingColours(g, 5);
    // The rows at the foot are not materials: three with sales tax, otherwise one. Of 20 rows, 1
    // to 16 are copied with tax and 1 to 18 without.
    const int materialRows = RightGrid->Rows() - (gAddSalesTax ? 3 : 1);
    for (int r = 1; r < materialRows; ++r) {
        g->setTextMatrix(r, 1, RightGrid->TextMatrix(r, 1));
        g->setTextMatrix(r, 2, RightGrid->TextMatrix(r, 2));
    }
    place(lblWorkOrder, Left(lblWorkOrder), Top(lblWorkOrder), Width(g) - 40, Height(lblWorkOrder));
    // RowsToAdd measures this height, so it has to be right before the call.
    place(g, Left(g), Top(g), Width(g), g->RowHeight(1) * g->Rows() + 90);
    // Filler rows run the grid to the foot of the page; a list longer than
    // the page keeps every row and the picture grows instead.
    const double more = RowsToAdd();
    // nearbyint goes to the nearest whole number, with halves to the even one in the default mode:
    // 2.5 adds 2 rows. Zero or a negative result adds none.
    if (more > 0)
        g->setRows(g->Rows() + int(std::nearbyint(more)));
    place(g, Left(g), Top(g), Width(g), g->RowHeight(1) * g->Rows() + 90);
    g->show();
    lblWorkOrder->show();
    g->raise();
    CostingPrint::growPage(this, 0, Top(g) + Height(g));
    PrintFormx(QStringLiteral("Work Order"));
    RestoreAfterWorkOrderPrint();
}
