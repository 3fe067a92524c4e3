// The estimate sheet's grids: rows, columns, headings, places, and the
// indenting that stands in for centring on paper.
#include "printing/frmPrinting.h"

#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// The widths list also fixes the column count, so a grid gets exactly as many columns as widths
// are given. Callers run this first, because the row heights and texts need the rows and columns
// in place.
void Columns(FlexGridModel &g, int rows, const QList<int> &widths)
{
    g.setRows(rows);
    g.setCols(int(widths.size()));
    for (int c = 0; c < widths.size(); ++c)
        g.setColWidth(c, widths[c]);
}

void RowHeights(FlexGridModel &g, int height)
{
    for (int r = 0; r < g.Rows(); ++r)
        g.setRowHeight(r, height);
}

void Texts(FlexGridModel &g, int row, int firstCol, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        g.setTextMatrix(row, firstCol + i, texts[i]);
}

void ColumnTexts(FlexGridModel &g, int col, int firstRow, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        g.setTextMatrix(firstRow + i, col, texts[i]);
}

// Starting from a later column leaves out the leading ones, as the number grid does with its
// one-twip first column.
int WidthSum(const FlexGridModel &g, int from = 0)
{
    int sum = 0;
    for (int c = from; c < g.Cols(); ++c)
        sum += g.ColWidth(c);
    return sum;
}

// Both layouts of Grid put these eight names in rows 1 to 8, so the totals of the longer layout
// start at row 9. Adding a name means moving those rows and raising both row counts.
const QStringList Materials = {"35 yr elk",    "Ridge",    "Roll Starter",  "#30lb Felt",
                               "Valley Metal", "7/16 OSB", "Eave dripedge", "Rake dripedge"};

} // namespace

// Lays out the pitch and waste recap. The other panels are placed from this panel's height, so
// this comes before orderDocGrid and OrderShortGrid. The widths add up to 8740 and the height is
// 200 * 7 + 250 = 1650, which makes the panel 8720 by 1940.
void frmPrinting::orderGridRecap()
{
    FlexGridModel &g = GridRecap.model;
    Columns(g, 7, {1100, 750, 800, 760, 750, 760, 760, 760, 760, 760, 780});
    g.setRowHeight(0, 400);
    for (int r = 1; r < 7; ++r)
        g.setRowHeight(r, 200);
    // The two arrays are the upper and lower lines of one heading and need an entry for each of
    // the eleven columns. An empty upper entry still leaves its line break, so the lower words
    // stand level across the row.
    static const char *const upper[] = {"", "", "   Pitch", "  Feet", "  Sub ", "  Valley", "  Hip", "  Rake",
                                        "  Roof", "  Total", ""};
    static const char *const lower[] = {"  Description", "  Amount", "  Amount", "  Added", "  Total", "  Waste",
                                        "  Waste", "  Waste", "  Waste", "  Waste", "   Total"};
    for (int c = 0; c < 11; ++c)
        g.setTextMatrix(0, c, QLatin1String(upper[c]) + QStringLiteral("\r\n") + QLatin1String(lower[c]));
    ColumnTexts(g, 0, 1, {"Roof Area", "Hip", "Top", "Rake", "Eave", "Valley"});
    GridRecap.left = 0;
    GridRecap.top = 300;
    GridRecap.width = WidthSum(g);
    GridRecap.height = g.RowHeight(6) * 7 + 250;
    PicDisplayJCRecap.width = GridRecap.width - 20;
    PicDisplayJCRecap.height = GridRecap.top + GridRecap.height - 10;
}

// Runs once the figures are in the cells, since it measures them in the grid's own font. Columns
// only grow, and a second run with the same figures changes nothing. The heading row and column 0
// are not measured.
void frmPrinting::FitGridRecap()
{
    FlexGridModel &g = GridRecap.model;
    PrinterFont font;
    font.name = g.FontName();
    font.size = g.FontSize();
    font.bold = g.FontBold();
    const int inset = 2 * 30; // the room the page keeps inside each cell
    int grow = 0;
    for (int c = 1; c < g.Cols(); ++c) {
        int need = g.ColWidth(c);
        // A figure measuring 850.3 in a column of 800 needs 851 + 60 = 911, so the column, the
        // grid and the panel each gain 111.
        for (int r = 1; r < g.Rows(); ++r)
            need = std::max(need, int(std::ceil(measure(font, g.TextMatrix(r, c)))) + inset);
        grow += need - g.ColWidth(c);
        g.setColWidth(c, need);
    }
    GridRecap.width += grow;
    PicDisplayJCRecap.width += grow;
}

void frmPrinting::orderDocGrid()
{
    FlexGridModel &g = DocGrid.model;
    Columns(g, 6, {1280, 1140, 960, 960});
    RowHeights(g, 240);
    Texts(g, 0, 0, {"  Description", "   Amount", "    Date", "  Printed"});
    ColumnTexts(g, 0, 1, {"Proposal", "Change Order", "Invoice", "Letter", "Certification"});
    // Rows 4 and 5, Letter and Certification, carry no amount. AlignDocGrid starts at column 2, so
    // this text stays unindented.
    g.setTextMatrix(4, 1, QStringLiteral("na"));
    g.setTextMatrix(5, 1, QStringLiteral("na"));
    DocGrid.left = 0;
    DocGrid.top = 300;
    DocGrid.width = WidthSum(g);
    DocGrid.height = 240 * 6;
    PicCreateDocuments.top = PicDisplayJCRecap.top + PicDisplayJCRecap.height + 200;
    PicCreateDocuments.width = DocGrid.width - 20;
    PicCreateDocuments.height = DocGrid.height + 300;
}

// Sets no width for GridQuick itself: the panel is sized from the width the grid already has,
// which must be set before this runs.
void frmPrinting::OrderQuickGrid()
{
    FlexGridModel &g = GridQuick.model;
    Columns(g, 17, {1, 1700, 900, 1000, 1100});
    RowHeights(g, 220);
    Texts(g, 0, 1, {"    Description", " $ Per Unit", "     Units", "     Total"});
    g.setTextMatrix(16, 3, QStringLiteral("Total-->"));
    GridQuick.height = 220 * 17 + 90;
    PicQuickBid.width = GridQuick.width - 20;
    PicQuickBid.height = GridQuick.height + 180;
}

// The short layout of Grid, with a heading and eight materials. It hangs below the recap panel:
// the frame label goes 200 under it, and the grid starts where the frame ends, so the frame's
// height must be settled first.
void frmPrinting::OrderShortGrid()
{
    FlexGridModel &g = Grid.model;
    Columns(g, 9, {1, 1600, 900, 800, 1300});
    RowHeights(g, 230);
    Texts(g, 0, 1, {"            Material", "    Units", " Divisor", "  Description"});
    ColumnTexts(g, 1, 1, Materials);
    Grid.height = 230 * 9 + 140;
    Grid.width = WidthSum(g) - 20;
    lblJCFrame.top = PicDisplayJCRecap.top + PicDisplayJCRecap.height + 200;
    Grid.top = lblJCFrame.top + lblJCFrame.height;
    lblJobCost.top = lblJCFrame.top + 60;
    lblJobCostPitch.top = lblJCFrame.top + 50;
    lblJCFrame.width = Grid.width;
}

// The long layout of the same Grid, with seven total rows after the materials, in rows 9 to 15. It
// leaves Grid.top and the frame's top as they stand.
void frmPrinting::OrderPerSquareGrid()
{
    FlexGridModel &g = Grid.model;
    Columns(g, 16, {1, 1670, 1000, 680, 1250});
    RowHeights(g, 220);
    Texts(g, 0, 1, {"           Material", "       Units", " Divisor", "    Description"});
    ColumnTexts(g, 1, 1, Materials);
    ColumnTexts(g, 1, 9, {"Total Squares", "Bid price per square", "Bid Price", "Extras", "Total Bid $",
                          "Optional Price Per Sq", "Total Optional Price"});
    Grid.height = 220 * 16 + 80;
    Grid.width = WidthSum(g) - 30;
    lblJCFrame.width = Grid.width + 15;
}

// Goes below Grid, so one of Grid's two layouts has to run first. Column 0 has no width and the
// texts start in column 1.
void frmPrinting::OrderGridMainRecap()
{
    FlexGridModel &g = gridMainRecap.model;
    Columns(g, 9, {0, 1500, 1050, 1900});
    RowHeights(g, 220);
    Texts(g, 0, 1, {"    Description", "   Price", "   Information"});
    ColumnTexts(g, 1, 1, {"Material", "Labor", "Misc/Other", "Sub Total", "Profit", "Overhead", "Total Price",
                          "Optional Price"});
    gridMainRecap.left = 0;
    gridMainRecap.top = 210;
    gridMainRecap.width = WidthSum(g);
    gridMainRecap.height = 220 * 9;
    PicGridMainRecap.visible = true;
    PicGridMainRecap.left = lblJCFrame.left;
    PicGridMainRecap.top = Grid.top + Grid.height + 200;
    PicGridMainRecap.height = gridMainRecap.height + 245;
}

void frmPrinting::orderGridNumberColumns()
{
    FlexGridModel &g = g2.model;
    // The estimate's own number grid less its hidden row: headings,
    // measurements and totals.
    Columns(g, std::max(2, mEstimate.g2->Rows() - 1), {1, 1600, 680, 880, 710, 710, 720});
    Texts(g, 0, 1, {"      Roof Area", "  Hip", " Top Ridge", "  Rake", "  Eave", "  Valley"});
    g2.left = 30;
    g2.top = 270;
    g2.width = WidthSum(g, 1) + 50;
    PicNumberColumns.width = g2.width - 50;
    PicNumberColumns.left = GridQuick.left + GridQuick.width + 1000;
    // Needs the places of GridQuick and Grid, and in detail mode that of PicGridMainRecap, under
    // which the panel then stands.
    PicNumberColumns.top = gDetailPricingMode ? PicGridMainRecap.top + PicGridMainRecap.height + 200
                                              : Grid.top + Grid.height + 100;
}

// Puts blanks before each filled cell below the heading row. The blanks become part of the text,
// so a second run would measure the longer text and indent again; it belongs after the values are
// copied, once per fill.
void frmPrinting::Indent(SheetGrid &grid, int firstCol, int lastCol)
{
    FlexGridModel &g = grid.model;
    PrinterFont pageFont;
    pageFont.name = QStringLiteral("Microsoft Sans Serif");
    pageFont.size = 8.25;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = firstCol; c <= lastCol && c < g.Cols(); ++c) {
            const QString text = g.TextMatrix(r, c);
            if (text.isEmpty())
                continue;
            const int width = int(std::nearbyint(measure(pageFont, text)));
            g.setTextMatrix(r, c, QString(IndentBlanks(width), QLatin1Char(' ')) + text);
        }
}

void frmPrinting::AlignNumberDetails()
{
    FlexGridModel &g = g2.model;
    Indent(g2, 1, g.Cols() - 1);
    const int last = g.Rows() - 1;
    // The last row's first text goes six blanks further in. This follows Indent so that the extra
    // blanks are not measured.
    if (last >= 1 && g.Cols() > 1)
        g.setTextMatrix(last, 1, QStringLiteral("      ") + g.TextMatrix(last, 1));
}

// Works on gridMainRecap; GridRecap gets its room from FitGridRecap instead.
void frmPrinting::AlignGridRecap() { Indent(gridMainRecap, 1, gridMainRecap.model.Cols() - 1); }
void frmPrinting::AlignDocGrid() { Indent(DocGrid, 2, DocGrid.model.Cols() - 1); }
void frmPrinting::AlignQuickGrid() { Indent(GridQuick, 2, GridQuick.model.Cols() - 1); }
// Stops one column short of the end, so with five columns only 2 and 3 are indented and the
// descriptions stay at the left.
void frmPrinting::AlignGrid() { Indent(Grid, 2, Grid.model.Cols() - 2); }
