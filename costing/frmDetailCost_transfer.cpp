// Adding materials to the job's material list: one price-list line at a
// time, or the estimate's job-cost materials priced from the lists.
#include "costing/frmDetailCost.h"

#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/PriceListSections.h"
#include "costing/additional_function.h"
#include "costing/basGridToGrid.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

using namespace additional_function;

void frmDetailCost::cmdTransfer_Click()
{
    TransferSelectedMaterial();
    // A short list is shrunk to fit its lines, taking the last row's height for all of them: 10
    // rows of 240 give 2490. From 19 rows on the height is left alone.
    if (LeftGrid->Rows() < 19)
        place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid),
              LeftGrid->RowHeight(LeftGrid->Rows() - 1) * LeftGrid->Rows() + 90);
    markDirty(QStringLiteral("Material Detail Cost"));
}

void frmDetailCost::TransferSelectedMaterial()
{
    FlexGrid *g = LeftGrid;
    const int row = g->Row();
    // Row 0 is the heading. A last mouse row of exactly 0 is refused even if a line is still
    // selected, while a negative one does not count against the selection.
    if (row < 1 || row >= g->Rows() || g->TextMatrix(row, 1).isEmpty() || (mLeftMouseRow >= 0 && mLeftMouseRow < 1)) {
        MsgBox(QStringLiteral("No Item Selected"), MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbInformation,
               QStringLiteral("Select Item"));
        return;
    }
    const QString material = g->TextMatrix(row, 1);
    // The trimmed name is for the duplicate check and the question only. The line is added under
    // the name as the list has it.
    const QString item = material.trimmed();
    if (IsTextInGridColumn(*RightGrid, item)
        && MsgBox(item + QStringLiteral(" has been added to your Material List.\r\nDo you want to add it again? "),
                  MsgBoxStyle::vbYesNo | MsgBoxStyle::vbInformation,
                  QStringLiteral("Add duplicate item to material list?"))
            == MsgBoxResult::No)
        return;
    float price = 0;
    try {
        price = CSng(Val(g->TextMatrix(row, 2)));
    } catch (const AppError &) {
        price = 0; // a price beyond a Single's range is no price
    }
    // A refusal for lack of room returns here, before anything is taken from the price list, so
    // the line remains there to be tried again.
    if (!AddMaterialRow(1, material, price))
        return;
    RightGrid->raise();
    cmdSaveGrid->setEnabled(false);
    // Out of the view only: the list keeps the line for its next save.
    mTakenLines.take(*LeftGrid, row);
    // The line leaves the view only after mTakenLines has read it, as the row number means another
    // line afterwards. When it is the only line under the heading, the grid is cut down to the
    // heading instead of removing a row.
    if (g->Rows() > 2)
        g->RemoveItem(row);
    else
        g->setRows(1);
    if (g->Rows() > 18)
        ExpandorCompressLeftGrid();
    else
        PicPriceListUpDown->hide();
}

// Puts one line after the last entry of the material list, growing the list if it is full. False
// means that no row was added and nothing was changed.
bool frmDetailCost::AddMaterialRow(int units, const QString &material, float price)
{
    FlexGrid *g = RightGrid;
    // The greatest height the grid may have reached and still grow, in twips. On a screen 16200
    // high with the grid's top at 2000 it is 16200 - 500 - 2000 - 500 = 13200.
    const int limit = (Screen::screenTwips().height() - 500) - Top(g) - 500;
    int r = FindRowAfterLastEntry(*g, 2, gAddSalesTax);
    // With every line in use, the row after the last entry is already the first total row. Writing
    // there would overwrite the total, so a row is put in first.
    if (r >= FirstTotalRow()) {
        if (!CostingControls::roomForLine(g, QStringLiteral("material list")))
            return false;
        r = FirstTotalRow();
        InsertGridRow(*g, r);
        // The height follows the row count at 244 a row, so 20 rows make 4880. Past the limit the
        // grid keeps its height and the added row has to be scrolled to.
        if (Height(g) <= limit && g->Rows() > 18) {
            place(g, Left(g), Top(g), Width(g), 244 * g->Rows());
            AdjustRightGridHeight();
        }
        PicDetailCostUpDown->show();
        mRightGridCompressed = true;
    }
    // A price shows its cents: 16.50, not 16.5.
    const QString priceText = MoneyText(Format(price));
    // A new line, though a line of the same name held the row before.
    g->renewRowKey(r);
    g->setTextMatrix(r, 1, QString::number(units));
    g->setTextMatrix(r, 2, material);
    g->setTextMatrix(r, 3, priceText);
    g->setTextMatrix(r, 4, Format(priceText, QStringLiteral("Fixed")));
    // The totals are worked out once the new line's cells are all filled.
    CalcRightGridTotal();
    return true;
}

// Takes down what showing another list can alter, for restoreListView to put back. The two are a
// pair: a field added to one has to be added to the other.
frmDetailCost::ListViewCopy frmDetailCost::copyListView() const
{
    ListViewCopy c;
    for (int r = 0; r < LeftGrid->Rows(); ++r)
        c.cells.append({LeftGrid->TextMatrix(r, 1), LeftGrid->TextMatrix(r, 2), LeftGrid->TextMatrix(r, 3)});
    c.taken = mTakenLines;
    c.index = CboTemplates->ListIndex();
    c.lastTemplate = mLastTemplateIndex;
    c.retain = RetainGrid;
    c.changed = gPriceListChanged;
    c.saveEnabled = cmdSaveGrid->isEnabled();
    // isHidden tells the arrow's own state. isVisible would also be false whenever a parent is not
    // on the screen, and the arrow would then be restored as hidden.
    c.arrow = !PicPriceListUpDown->isHidden();
    c.existing = ExistingRows;
    c.maxRows = MAX_DATA_ROWS;
    c.height = Height(LeftGrid);
    c.width = Width(LeftGrid);
    c.col0 = LeftGrid->ColWidth(0);
    c.typed = CboTemplates->Text();
    return c;
}

// The list is chosen first and the cells and flags follow, so that whatever the selection changes
// is overwritten by the copied state.
void frmDetailCost::restoreListView(const ListViewCopy &c)
{
    selectListQuietly(c.index);
    // The box can hold typed text that is not the chosen entry's, which the index alone would not
    // bring back.
    if (CboTemplates->Text() != c.typed)
        CboTemplates->setText(c.typed);
    // The row count is set before the cells are written, since the list shown meanwhile may have
    // fewer rows than the copy.
    LeftGrid->setRows(int(c.cells.size()));
    for (int r = 0; r < c.cells.size(); ++r)
        for (int col = 1; col <= 3; ++col)
            LeftGrid->setTextMatrix(r, col, c.cells[r][col - 1]);
    LeftGrid->setColWidth(0, c.col0);
    mTakenLines = c.taken;
    mLastTemplateIndex = c.lastTemplate;
    RetainGrid = c.retain;
    ExistingRows = c.existing;
    MAX_DATA_ROWS = c.maxRows;
    gPriceListChanged = c.changed;
    cmdSaveGrid->setEnabled(c.saveEnabled);
    PicPriceListUpDown->setVisible(c.arrow);
    place(LeftGrid, Left(LeftGrid), Top(LeftGrid), c.width, c.height);
}

// Shows every list; false when there is no "All Materials" entry or it is
// already shown.
bool frmDetailCost::showAllMaterials()
{
    const int all = CboTemplates->findText(PriceListSections::kAllMaterials, Qt::MatchExactly);
    // findText gives -1 when there is no such entry. The false return also tells the caller that
    // there is no view to restore.
    if (all < 0 || all == CboTemplates->ListIndex())
        return false;
    selectListQuietly(all);
    mSwitchingView = true;
    ClickLeftGrid();
    mSwitchingView = false;
    return true;
}

void frmDetailCost::cmdAddToMaterialList_Click()
{
    // An open editor is committed before the copy is made, so that the copy already contains its
    // text.
    commitOpenEditor();
    const ListViewCopy copy = copyListView();
    const bool switched = showAllMaterials();
    // The error is caught here and not passed on, so that the user's own list is put back below
    // even when the load stops half way.
    try {
        loadFromJobCost();
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + u' ' + e.description(),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation);
    }
    if (switched)
        restoreListView(copy);
}

void frmDetailCost::loadFromJobCost()
{
    FlexGrid *g = RightGrid;
    const FlexGridModel &jobCost = *Forms::get<TEGDESK>()->Grid;
    const int N = CountJobCostMatches(jobCost, *LeftGrid) - 1;
    // Flattens columns 1 to 4 of each line above the totals into one list, so that the grid before
    // and after the import can be compared as a whole.
    auto items = [this, g] {
        QStringList cells;
        for (int r = 1; r < FirstTotalRow(); ++r)
            for (int c = 1; c <= 4; ++c)
                cells << g->TextMatrix(r, c);
        return cells;
    };
    const QStringList before = items();
    // Room is made before the load writes its lines. The result is the number of rows gained, and
    // the height is adjusted only if there were any.
    const int grown = basGridToGrid::MakeRoomForImport(*g, FirstTotalRow(), N, gImportedMaterialLines);
    basGridToGrid::LoadJobCostMaterials(jobCost, *LeftGrid, *g, gRoundUpMaterials, [this] { CalcRightGridTotal(); });
    if (grown > 0)
        AdjustRightGridHeight();
    CalcRightGridTotal();
    // Lines of the last import that went are a change too.
    if (N != 0 || items() != before)
        markDirty(QStringLiteral("Material Detail Cost"));
}
