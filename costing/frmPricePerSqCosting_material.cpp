// What reaches the per-square material list: transfers from the price list,
// the import from the estimate's job-cost grid and the quantity pop-up; and
// the list's trip to and from the job file as the costing block.
#include "costing/frmPricePerSqCosting.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/PerSqRightGrid.h"
#include "costing/basGridToGrid.h"
#include "estimate/ListRowText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"

#include <QMenu>

namespace {

void reportFailure(const QString &where, const AppError &e)
{
    ShowErrorBox(where, QString::number(e.number()), e.description());
}

} // namespace

void frmPricePerSqCosting::cmdTransfer_Click()
{
    try {
        MoveItemToMaterialList();
    } catch (const AppError &e) {
        reportFailure(QStringLiteral("Sub cmdTransfer_Click"), e);
    }
    mGridsAreDirty = true;
    if (RightGrid->Rows() > 18)
        SizeGridsandForm();
}

// Moves the selected price line across: quantity 1 and the material name go to the right grid,
// then the line's row leaves the left one. Each early return comes before the left grid is
// touched, so a refused duplicate or a full material list costs no price line.
void frmPricePerSqCosting::MoveItemToMaterialList()
{
    FlexGrid *g = LeftGrid;
    const int r = g->Row();
    // Row 0 is not a price line, so a selection counts from row 1. The cell is read last, once r
    // is known to be inside the grid.
    if (r < 1 || r >= g->Rows() || g->TextMatrix(r, 1).isEmpty()) {
        MsgBox(QStringLiteral("No Item Selected"), MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbInformation,
               QStringLiteral("Select Item"));
        return;
    }
    // The trimmed name serves the duplicate search and the question; the new row gets the cell
    // text as it stands.
    const QString name = g->TextMatrix(r, 1).trimmed();
    if (IsTextInGridColumn(*RightGrid, name)
        && MsgBox(name + QStringLiteral(" has been added to your Material List.\r\nDo you want to add it again? "),
                  MsgBoxStyle::vbYesNo | MsgBoxStyle::vbInformation, QStringLiteral("Add duplicate item to material list?"))
            == MsgBoxResult::No)
        return;
    if (!AddMaterialListRow(QStringLiteral("1"), g->TextMatrix(r, 1)))
        return;
    RightGrid->raise();
    AdjustRightGridHeight(false);
    // The line leaves the view only; a save writes it back in its place.
    txtLeftGrid->hide();
    // The edit cell is forgotten before the row goes, because the rows below r move up by one and
    // a kept row number would then point at another line.
    txtLeftGrid->setText(QString());
    mLeftEditRow = mLeftEditCol = -1;
    // Has to run while r still names the line being taken; after the removal r is the next line or
    // lies past the end.
    mTakenLines.take(*LeftGrid, r);
    // With two rows r can only be 1, so cutting the count to 1 drops exactly that line and leaves
    // row 0.
    if (g->Rows() > 2)
        g->RemoveItem(r);
    else
        g->setRows(1);
    if (g->Rows() <= 18)
        PicPriceListUpDown->hide();
    SizeGridsandForm();
    if (RightGrid->Rows() >= 30)
        mMaterialListFormHeight = Top(RightGrid) + Height(RightGrid) + Height(lblMaterialDetailCost) + 350;
}

// Returns false with nothing written when there is no room, so the caller must then leave the
// source line where it is.
bool frmPricePerSqCosting::AddMaterialListRow(const QString &units, const QString &material)
{
    if (!CostingControls::roomForLine(RightGrid, QStringLiteral("material list")))
        return false;
    const int row = FindEmptyRowInGrid2(*RightGrid, 1, 2, QString(), -1);
    // A new line, though a line of the same name held the row before.
    RightGrid->renewRowKey(row);
    // Here column 1 is the quantity and column 2 the material, whereas the price list keeps the
    // material in column 1.
    RightGrid->setTextMatrix(row, 1, units);
    RightGrid->setTextMatrix(row, 2, material);
    return true;
}

// Puts the list as text into gDetailCostData, the same global that ProcessGrids rebuilds the grid
// from. If building the text throws, the assignment does not happen and the earlier block stays;
// the error is shown here and not passed on.
void frmPricePerSqCosting::SaveGridData()
{
    try {
        gDetailCostData = PerSqRightGrid::SaveGridData(*RightGrid);
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("Sub SaveGridData"), 0, e.number(), e.description());
        MsgBox(QStringLiteral("Error %1 %2 %3 Sub SaveGridData, Line: 0").arg(e.number()).arg(objectName(), e.description()));
    }
}

// Errors go to the job file's open, which reports them; the list is unchanged.
void frmPricePerSqCosting::ProcessGrids()
{
    showList(gDetailCostData);
}

void frmPricePerSqCosting::showList(const QString &block)
{
    hide();
    txtRightGrid->hide();
    // These would otherwise still name a cell of the old list once the new rows are in.
    mRightEditRow = mRightEditCol = -1;
    PerSqRightGrid::ProcessGrids(*RightGrid, block);
    // Every line read is another than the one its row held.
    for (int r = 0; r < RightGrid->Rows(); ++r)
        RightGrid->renewRowKey(r);
    // ImportJobCost is handed this record on each import. It belongs to the list just replaced, so
    // the new list starts with an empty one.
    PerSqRightGrid::gPerSqImportedLines.clear();
    if (RightGrid->Rows() >= 30)
        SizeGridsandForm();
}

void frmPricePerSqCosting::cmdAddToMaterialList_Click()
{
    // Must come before the import, which hides the edit box and forgets its cell.
    commitOpenEditor();
    try {
        loadFromJobCost();
    } catch (const AppError &e) {
        reportFailure(QStringLiteral("Sub cmdAddToMaterialList_Click"), e);
    }
    // Runs after a failure too. While column 0 is current, popupQuantity writes no hip, ridge,
    // rake, eave or valley length.
    RightGrid->setCol(0);
}

// Gathers the lines of all sections into a scratch grid and hands it, with the job-cost grid, to
// ImportJobCost.
void frmPricePerSqCosting::loadFromJobCost()
{
    // Every list as the file holds it, so that edits on screen stay put.
    cLeftGridClass store;
    store.setPath(mPriceListIni->Path());
    QStringList sections;
    int count = 0;
    store.EnumerateAllSections(sections, count);
    FlexGridModel prices;
    prices.setCols(4);
    // Row 0 stays blank and lines start at row 1: two sections with three lines between them fill
    // rows 1 to 3 and give a row count of 4.
    prices.setRows(1);
    for (const QString &section : sections) {
        store.setSection(section);
        QList<std::pair<QString, QString>> keys;
        int n = 0;
        store.EnumerateCurrentSectionValues(keys, n);
        for (const auto &kv : keys) {
            const QStringList fields = ListRowText::split(kv.second);
            const int r = prices.Rows();
            prices.setRows(r + 1);
            // QStringList::value gives an empty string past the end, so a line with one field gets
            // an empty column 2 instead of failing.
            prices.setTextMatrix(r, 1, fields.value(0));
            prices.setTextMatrix(r, 2, fields.value(1));
        }
    }
    TEGDESK *desk = Forms::get<TEGDESK>();
    txtRightGrid->hide();
    mRightEditRow = mRightEditCol = -1;
    const bool changed = PerSqRightGrid::ImportJobCost(*RightGrid, *desk->Grid, prices, gRoundUpMaterials,
                                                       PerSqRightGrid::gPerSqImportedLines);
    // The flag is only ever raised here; an import that changes nothing must not hide earlier
    // unsaved edits.
    if (changed)
        mGridsAreDirty = true;
}

// True means the right click was dealt with, even if the menu was closed without a choice; other
// buttons and errors give false.
bool frmPricePerSqCosting::TextBoxRightClickMenu(int Button, TextBox *box)
{
    if (Button != 2)
        return false;
    try {
        // The box is frozen and disabled, so its own edit menu stays shut.
        const WindowUpdateLock lock(box);
        box->setEnabled(false);
        // The bottom left corner of the box, so the menu opens just beneath it.
        const QPoint at = box->mapToGlobal(QPoint(0, box->height()));
        // The entry the menu returns runs once, here.
        if (const QAction *chosen = MiscPopUp->exec(at))
            popupQuantity(CostingControls::entryIndex(chosen));
        return true;
    } catch (const AppError &) {
        return false;
    }
}

void frmPricePerSqCosting::AddSqsToRightGrid()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    const Currency squares = CellValue(desk->Grid->TextMatrix(1, 2));
    if (squares == Currency()) {
        notice(QStringLiteral("No Roof Squares Found"));
        return;
    }
    Currency units = squares;
    // When rounding yields no value, the quantity becomes zero.
    if (gRoundUpMaterials)
        units = RoundNumberUp(squares).value_or(Currency());
    // Writes to the quantity column of the current row whichever column is current, unlike the
    // lengths in popupQuantity.
    RightGrid->setTextMatrix(RightGrid->Row(), 1, units.toString());
    mGridsAreDirty = true;
}

// Entry 0 is the roof squares; entries 1 to 5 pick a label and its notice by position, so 3 reads
// index 2, the rake. Both arrays must keep the menu's order, and which must lie between 0 and 5.
void frmPricePerSqCosting::popupQuantity(int which)
{
    try {
        if (which == 0) {
            AddSqsToRightGrid();
            return;
        }
        TEGDESK *desk = Forms::get<TEGDESK>();
        const Label *sources[] = {desk->LabelHip, desk->LabelTop, desk->LabelRake, desk->LabelEave, desk->LabelValley};
        const QString notices[] = {QStringLiteral("No Hip Measurements Found"),
                                   QStringLiteral("No Top Ridge Measurements Found"),
                                   QStringLiteral("No Rake Measurements Found"),
                                   QStringLiteral("No Eave Measurements Found"),
                                   QStringLiteral("No Valley Measurements Found")};
        const Currency value = CellValue(sources[which - 1]->Caption());
        // A zero length ends with the notice, and the cell keeps the quantity it had.
        if (value == Currency()) {
            notice(notices[which - 1]);
            return;
        }
        if (RightGrid->Col() == 1) {
            RightGrid->setTextMatrix(RightGrid->Row(), 1, value.toString());
            mGridsAreDirty = true;
        }
    } catch (const AppError &e) {
        reportFailure(QStringLiteral("Sub MiscPopUp"), e);
    }
}
