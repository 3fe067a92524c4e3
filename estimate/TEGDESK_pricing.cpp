// The pricing method: detail pricing with its costing recap under the
// job-cost grid, or per-square pricing from the grid's own price rows.
#include "estimate/TEGDESK.h"

#include "app/globals.h"
#include "costing/basCostingBlock.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/controls/forms.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QAction>

namespace {

// Switches the estimate between detail pricing and per-square pricing and lays out the window to
// match. The two option handlers first ask about a saved bid whose method would change, and leave
// early if the user declines. After that they set gDetailPricingMode, the option buttons, the
// captions and the grid height. Detail pricing also rebuilds the recap grid through
// OrderGridMainRecap before its amounts are filled, while per-square pricing must first get the
// detail window unloaded and then hides the recap.
const QString kCrLf = QStringLiteral("\r\n");
const QString kDetailCaption = QStringLiteral("Open Detail Pricing");
const QString kPerSquareCaption = QStringLiteral("Create a material list");
const QString kChangeTitle = QStringLiteral("Change price methods ?");

QString percent(Currency rate)
{
    // The rate is a fraction: 0.15 becomes "15.00%".
    return Format(rate * Currency::fromInt(100), QStringLiteral("0.00")) + u'%';
}

} // namespace

void TEGDESK::centreQuickBidTitle(const QString &caption)
{
    lblQuickBid->setCaption(caption);
    // The label has to take the size of its new caption before its width is read. A 1500 twip
    // label in a 6000 twip panel lands at 2250 twips, converted to pixels for move.
    lblQuickBid->adjustSize();
    lblQuickBid->move(twipsToPixels((Width(PicQuickBid) - Width(lblQuickBid)) / 2), lblQuickBid->y());
}

void TEGDESK::OptDetailCost_Click()
{
    // gDetailPricingMode still holds the old method here, so choosing the method already in use
    // asks nothing and just lays the window out again.
    if (gSavedBidLoaded && !gDetailPricingMode) {
        const auto answer = MsgBox(
            QStringLiteral("Do you want to change this saved bid from Price Per Square Pricing to Detail Pricing ?")
                + kCrLf + QStringLiteral("Your saved price will not be the same"),
            MsgBoxStyle::vbYesNo | MsgBoxStyle::vbInformation, kChangeTitle);
        if (answer == MsgBoxResult::No) {
            // The refusal comes before any layout change, so putting back the option, the flag and
            // the menu text is enough.
            OptPerSqPricing->setValue(true);
            gDetailPricingMode = false;
            xxmnuDetaiCosting->setText(kPerSquareCaption);
            return;
        }
    }
    // A local object, so the lock lasts until the handler returns, over the whole relayout.
    WindowUpdateLock lock(this);
    if (QWidget *costing = Forms::find(QStringLiteral("frmPricePerSqCosting")))
        costing->hide();
    fitJobCostGrid(2345);
    OrderGridMainRecap();
    gDetailPricingMode = true;
    // Has to follow OrderGridMainRecap, which blanks the amounts. During start-up they stay blank,
    // and the recap shows just its labels and rates.
    if (!mStartingUp)
        updateDetailCostRecap();
    OptDetailCost->setValue(true);
    OptPerSqPricing->setValue(false);
    cmdPricingMethod->setToolTipText(kDetailCaption);
    cmdQuickBidExtras->setEnabled(false);
    centreQuickBidTitle(QStringLiteral("Quick Bid"));
    xxmnuDetaiCosting->setText(kDetailCaption);
}

void TEGDESK::OptPerSqPricing_Click()
{
    if (gSavedBidLoaded && gDetailPricingMode) {
        const auto answer = MsgBox(
            QStringLiteral("Do you want to change this saved bid from Detail Pricing to Price Per Square Pricing ? ")
                + kCrLf + QStringLiteral("Your saved price will not be the same"),
            MsgBoxStyle::vbYesNo | MsgBoxStyle::vbInformation, kChangeTitle);
        if (answer == MsgBoxResult::No) {
            OptDetailCost->setValue(true);
            gDetailPricingMode = true;
            xxmnuDetaiCosting->setText(kDetailCaption);
            return;
        }
    }
    if (QWidget *detail = Forms::find(QStringLiteral("frmDetailCost"))) {
        // Its own questions can keep it open; detail pricing then stays.
        if (!Forms::tryUnload(detail)) {
            // The return leaves the recap and the grid untouched, so detail pricing goes on as
            // before.
            OptDetailCost->setValue(true);
            gDetailPricingMode = true;
            return;
        }
    }
    PicGridMainRecap->setVisible(false);
    placePricingRow();
    OptDetailCost->setValue(false);
    gDetailPricingMode = false;
    OptPerSqPricing->setValue(true);
    Grid->setRow(8);
    Grid->setCol(3);
    // Set before the height is worked out, which reads the row count back: 16 * 248 + 180 = 4148.
    // The 16 rows also include row 12, where cmdQuickBidExtras_Click puts the quick-bid total.
    Grid->setRows(16);
    fitJobCostGrid(Grid->Rows() * 248 + 180);
    cmdPricingMethod->setToolTipText(kPerSquareCaption);
    centreQuickBidTitle(QStringLiteral("Quick Bid or Extras"));
    cmdQuickBidExtras->setEnabled(true);
    xxmnuDetaiCosting->setText(kPerSquareCaption);
}

void TEGDESK::updateDetailCostRecap()
{
    basCostingBlock::UpdateGridMainRecap();
}

void TEGDESK::showRecapRates()
{
    // Laid out once detail pricing is first chosen; until then it has no rate rows.
    if (gridMainRecap->Rows() <= 6 || gridMainRecap->Cols() <= 3)
        return;
    // Rows 5 and 6 are Profit and Overhead by the order of the labels in OrderGridMainRecap; a
    // change to that list has to be made here too.
    gridMainRecap->setTextMatrix(5, 3, percent(gProfitRate));
    gridMainRecap->setTextMatrix(6, 3, percent(gOverheadRate));
}

void TEGDESK::OrderGridMainRecap()
{
    PicGridMainRecap->setVisible(true);
    place(PicGridMainRecap, Left(Picture2), Top(Picture2) + Height(Picture2) + 50, Width(PicGridMainRecap),
          Height(PicGridMainRecap));
    FlexGrid *g = gridMainRecap;
    g->setRows(9);
    g->setCols(4);
    g->setColAlignment(2, FlexGridModel::CenterCenter);
    g->setColAlignment(3, FlexGridModel::LeftCenter);
    // The empty first heading lets the index match the column number, while labels has no such
    // entry and is read with r - 1.
    const QStringList headings{QString(), "Description", "Price", "Information"};
    const QStringList labels{"Material", "Labor", "Misc/Other", "Sub Total", "Profit", "Overhead",
                             "Total Price", "Optional Price"};
    for (int c = 1; c <= 3; ++c)
        g->setTextMatrix(0, c, headings[c]);
    // Amounts of an earlier costing go: only the detail costing fills them.
    for (int r = 1; r <= 8; ++r) {
        g->setTextMatrix(r, 1, labels[r - 1]);
        g->setTextMatrix(r, 2, QString());
        g->setTextMatrix(r, 3, QString());
    }
    // Comes after the loop, which blanks column 3, and after the row and column counts are set,
    // without which showRecapRates would return at once.
    showRecapRates();
    const int widths[] = {0, 1500, 1050, 1900};
    for (int c = 0; c <= 3; ++c)
        g->setColWidth(c, widths[c]);
    for (int c = 0; c <= 3; ++c) {
        // Cell formatting applies to the current cell, so the loop moves the selection along the
        // heading row; it is put on the Total Price row afterwards.
        g->setRow(0);
        g->setCol(c);
        g->setCellBackColor(0xFF0000);
        g->setCellForeColor(0xFFFFFF);
        g->setCellFontBold(true);
        g->setCellAlignment(FlexGridModel::CenterCenter);
    }
    g->setRow(7);
    g->setCol(1);
    int height = Height(lblJobCostTotal) + 340;
    // Adds rows 1 to 8 with 3 twips each. With a 300 twip label and rows of 240 the panel becomes
    // 300 + 340 + 8 * 243 = 2584 high.
    for (int r = 1; r <= 8; ++r)
        height += g->RowHeight(r) + 3;
    place(PicGridMainRecap, Left(PicGridMainRecap), Top(PicGridMainRecap), Width(PicGridMainRecap), height);
    fitMainRecapGrid();
    placePricingRow();
}
