// What the worksheet's cells and options say when the mouse rests on them.
#include "costing/frmNewPricePerSq.h"

#include "app/globals.h"
#include "platform/controls/FlexGrid.h"
#include "ui/CTooltip.h"

namespace {

// Differs from kSystemCap only in the capital M of "Maintained". The total price tips use this
// one, and the other four grid helpers use kSystemCap.
const QString kSystem = QStringLiteral("  System maintained  ");
const QString kSystemCap = QStringLiteral("  System Maintained  ");

// The tests run from the narrowest cell to the widest, so their order decides the text. A null
// string means the cell has nothing to say.
QString totalPriceTip(int row, int col)
{
    // Tested ahead of the range check, so column 1 answers on row 0 as well.
    if (col == 1)
        return kSystem;
    if (col < 2 || col > 10 || row < 1)
        return {};
    if (row == 1)
        return QStringLiteral("  Enter your roofing type ");
    if (row == 9)
        return QStringLiteral(" Enter squares or double-click to open Squares Calculator ");
    // In column 10 only rows 2 to 7 are for typing. Row 8 of that column falls through to the
    // system text, as does row 5, column 4.
    if (col == 10 && row >= 2 && row <= 7)
        return QStringLiteral(" Enter numbers in this column and they will be totaled   ");
    return kSystem;
}

// Row 1 of the grid holds the roofing names. They are read on each call, so a tip follows the name
// the heading shows at that moment.
QString laborTip(const FlexGrid *g, int row, int col)
{
    if (row == 1 || col == 1)
        return kSystemCap;
    // Must stay ahead of the table lookups: both tables have six entries indexed by row - 2, so
    // only rows 2 to 7 are in bounds.
    if (row < 2 || row > 7)
        return {};
    static const char *osb[] = {"Price per square to install OSB on pitches flat to 4/12  ",
                                "Price per square to install OSB on 5/12 pitch ",
                                "Price per square to install OSB on 6/12 pitch ",
                                "Price per square to install OSB on 7/12 pitch ",
                                "Price per square to install OSB on 8/12 pitch ",
                                "Price per square to install OSB on pitchs over 8/12 "};
    static const char *words[] = {" on pitches flat to 4/12  ", " on 5/12 pitch  ", " on 6/12 pitch  ",
                                  " on 7/12 pitch  ",           " on 8/12 pitch  ", " on pitchs over 8/12  "};
    if (col == 2)
        return QLatin1String(osb[row - 2]);
    // Row 3, column 4 joins the heading of column 4 with words[1], " on 5/12 pitch  ".
    if (col >= 3 && col <= 10)
        return QStringLiteral(" Price per square to install ") + g->TextMatrix(1, col) + QLatin1String(words[row - 2]);
    return {};
}

QString removalTip(int row, int col)
{
    if (row == 1 || col == 1)
        return kSystemCap;
    // Keeps both indexes inside their tables: columns 2 to 5 give 0 to 3 for the layers, rows 2 to
    // 7 give 0 to 5 for the pitches.
    if (row < 2 || row > 7 || col < 2 || col > 5)
        return {};
    static const char *layers[] = {"1 layer", "2 layers", "3 layers", "over 3 layers"};
    static const char *pitches[] = {"pitches flat to 4/12", "5/12 pitch", "6/12 pitch",
                                    "7/12 pitch",           "8/12 pitch", "roof pitchs over 8/12"};
    // For row 3, column 4 this picks layers[2] and pitches[1]: " Price per square to remove 3
    // layers of roofing on 5/12 pitch ".
    return QStringLiteral(" Price per square to remove ") + QLatin1String(layers[col - 2])
        + QStringLiteral(" of roofing on ") + QLatin1String(pitches[row - 2]) + QStringLiteral(" ");
}

QString materialTip(const FlexGrid *g, int row, int col)
{
    if (col == 1)
        return kSystemCap;
    if (col < 2 || col > 9)
        return {};
    // Row 1 has no case here, so beyond column 1 the heading row gives no tip, unlike in the
    // labor, removal and profit grids.
    switch (row) {
    case 2:
        return QStringLiteral("  Enter the price for 1 square of ") + g->TextMatrix(1, col)
            + QStringLiteral(" Double-click to use calculator ");
    case 3:
    case 6:
        return QStringLiteral("  Set this price in Total Price Per Square   ");
    case 4:
        return QStringLiteral("  Click and select your felt from the list  ");
    case 5:
        return QStringLiteral("  Enter a price per square for any material you want (Taxable) ");
    case 7:
        return QStringLiteral("  Enter a price per square for anything (Non-Taxable)   ");
    case 8:
        return kSystemCap;
    default:
        return {};
    }
}

QString profitTip(const FlexGrid *g, int row, int col)
{
    if (col == 1 || row == 1)
        return kSystemCap;
    if (col < 2 || col > 9)
        return {};
    // The roofing name in the heading row goes into each of the five texts below, so renaming a
    // column changes its tips too.
    const QString heading = g->TextMatrix(1, col);
    switch (row) {
    case 2:
        return QStringLiteral("  Enter your profit per square for ") + heading + QStringLiteral(" for new work or recover ");
    case 3:
        return QStringLiteral("  Enter your profit per square for ") + heading + QStringLiteral(" with tear-off ");
    case 4:
        return QStringLiteral("  Enter your profit per square for ") + heading
            + QStringLiteral(" with tear-off and OSB ");
    case 5:
        return QStringLiteral("  Enter your clean-up per square price for ") + heading;
    case 6:
        return QStringLiteral("  Enter your overhead per square price for ") + heading;
    default:
        return {};
    }
}

QString feltTip(const FlexGrid *g, int row, int col)
{
    if (row == 1)
        return kSystemCap;
    if (row < 1)
        return {};
    if (col == 1)
        return QStringLiteral("  Enter a description for your felt  ");
    if (col == 5 || col == 6)
        return kSystemCap;
    // Placed after the tests for columns 1, 5 and 6, so those answer on rows past 9 too. Only the
    // weight, coverage and price tips stop at row 9.
    if (row > 9)
        return {};
    const QString description = g->TextMatrix(row, 1);
    switch (col) {
    case 2:
        return QStringLiteral("  Enter the weight of ") + description + QStringLiteral(" (Optional) ");
    case 3:
        return QStringLiteral(" Enter the number of squares ") + description + QStringLiteral(" will cover  ");
    case 4:
        return QStringLiteral(" Enter the price per roll for ") + description
            + (row == 2 ? QStringLiteral("  ") : QStringLiteral(" "));
    default:
        return {};
    }
}

} // namespace

// Picks the helper by the grid's object name, so a renamed grid loses its tips without any error.
// The comparison is case-sensitive: "gridProfit" starts with a small g.
QString frmNewPricePerSq::GridTip(const FlexGrid *grid, int row, int col)
{
    // The helpers read cells without checking the grid's size, so a position outside it has to end
    // here.
    if (row < 0 || col < 0 || row >= grid->Rows() || col >= grid->Cols())
        return {};
    // Comes before the choice of helper, so a cell showing the NotWorkedOut mark explains itself
    // in whichever grid it stands.
    if (row >= 2 && col >= 2 && grid->TextMatrix(row, col) == NotWorkedOut)
        return QStringLiteral("  Not worked out: a figure it is worked out from is no number. Put a number there "
                              "and this is worked out again  ");
    const QString name = grid->objectName();
    if (name == QLatin1String("GridTotalPrice"))
        return totalPriceTip(row, col);
    if (name == QLatin1String("GridLabor"))
        return laborTip(grid, row, col);
    if (name == QLatin1String("GridRoofRemoval"))
        return removalTip(row, col);
    if (name == QLatin1String("GridMaterial"))
        return materialTip(grid, row, col);
    if (name == QLatin1String("gridProfit"))
        return profitTip(grid, row, col);
    if (name == QLatin1String("GridFelts"))
        return feltTip(grid, row, col);
    return {};
}

void frmNewPricePerSq::gridMouseMove(FlexGrid *grid)
{
    const QString tip = GridTip(grid, grid->MouseRow(), grid->MouseCol());
    // Null means no text for this cell, and the tooltip set earlier then stays on the grid.
    if (!tip.isNull())
        grid->setToolTipText(tip);
}

// One balloon at a time: while mTipShown is set, further calls do nothing, even for another
// control, until removeBalloon clears it.
void frmNewPricePerSq::balloonTip(QWidget *control, const QString &text)
{
    if (!gToolTipsOn || mTipShown)
        return;
    mTipShown = true;
    mTip->setTitle(QStringLiteral("Information"));
    mTip->setTipText(text);
    mTip->Create(control);
}

// Does not look at gToolTipsOn, so a balloon already up can still be taken down after tips are
// switched off.
void frmNewPricePerSq::removeBalloon()
{
    if (!mTipShown)
        return;
    mTipShown = false;
    mTip->Destroy();
}
