// What the detail-cost window keeps on disk: the costing block of the job,
// the standing labour and Misc/Other lists, and its settings.
#include "costing/frmDetailCost.h"
#include "app/mBasVistaPaths.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/ComboBox.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/cInifile.h"
#include "platform/files/ProfileTransaction.h"
#include "app/globals.h"
#include "costing/CostingSteps.h"
#include "costing/basCostingBlock.h"
#include "costing/GridDataSegment.h"
#include "estimate/GridClipFile.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/runtime/vbstring.h"
#include "platform/system/msgbox.h"

#include <functional>

using CostingSteps::step;

namespace {

// What a cell's editor holds: a longer cell shows its first part, and the
// file keeps the whole row until the row is changed.
constexpr int kListCellChars = 32767;

// The order of this list is the order of the segments in the saved block. SaveGridData and
// keepLoadedLayout join by it and showBlock splits by it, so a changed order would put the lists
// of existing jobs into the wrong grids. The window keeps ownership of the grids.
QList<FlexGrid *> blockGrids(const frmDetailCost *w)
{
    return {w->RightGrid, w->LaborGrid, w->GridSubContract, w->gridJobCostTotal};
}

// Spans the selection from cell (0, 0) to the last cell, headings included, because Clip and
// setClip work on the selected range. The grid needs at least one row and one column, or the far
// corner would be -1.
void selectAll(FlexGrid *g)
{
    g->setRow(0);
    g->setCol(0);
    g->setRowSel(g->Rows() - 1);
    g->setColSel(g->Cols() - 1);
}

// Undoes selectAll by drawing the selection back to a single cell in column 0, so that a later
// clip operation does not take in the whole grid.
void shrink(FlexGrid *g)
{
    g->setRowSel(g->Row());
    g->setColSel(0);
    g->setCol(0);
}

// Accepts True and False in any letter case, and otherwise a number, where zero is false and
// anything else true: "-1" gives true. Other text throws a type mismatch, which the flag helper in
// LoadSettings turns into true.
bool toBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!IsNumeric(t))
        throw AppError(13, QStringLiteral("Type mismatch"));
    return CDbl(t) != 0;
}

// One remembered coordinate of one panel. The pointer to member lets a constant table name the
// panel before any window exists; top picks between the vertical and the horizontal coordinate,
// and fallback is in twips.
struct PanelPlace {
    const char *key;
    PictureBox *frmDetailCost::*panel;
    bool top;
    int fallback;
};

// The keys are the names in the settings file, read by LoadSettings and written by Form_Unload.
// Respelling one, even PicPicTearOffTop with its doubled start, would orphan the value users have
// stored and send the panel back to its fallback.
const PanelPlace kPlaces[] = {
    {"PicSaveLaborTop", &frmDetailCost::PicSaveLabor, true, 5910},
    {"PicSaveLaborLeft", &frmDetailCost::PicSaveLabor, false, 6000},
    {"PicSaveMiscOtherTop", &frmDetailCost::PicSaveMiscOther, true, 5880},
    {"PicSaveMiscOtherLeft", &frmDetailCost::PicSaveMiscOther, false, 2190},
    {"PicLaborPricesLeft", &frmDetailCost::picLaborPrices, false, 330},
    {"PicLaborPricesTop", &frmDetailCost::picLaborPrices, true, 3870},
    {"PicTearOffLeft", &frmDetailCost::PicTearOff, false, 3540},
    {"PicPicTearOffTop", &frmDetailCost::PicTearOff, true, 3960},
};

} // namespace

// Bitmap 111 is the up arrow, 112 the down arrow.
QPixmap costingArrow(bool up)
{
    return QPixmap(up ? QStringLiteral(":/bitmap/111") : QStringLiteral(":/bitmap/112"));
}

// Collects the four grids into gDetailCostData, in memory. The global is assigned after the texts
// have been read, so an AppError while reading leaves the former block in place.
void frmDetailCost::SaveGridData()
{
    int line = 10;
    try {
        QStringList texts;
        line = 20;
        for (FlexGrid *g : blockGrids(this)) {
            selectAll(g);
            texts << g->Clip();
            // The line counter tells the error report which grid failed: 20, 90, 160 and 230 stand
            // for the four grids in blockGrids order, so a report of 160 points to
            // GridSubContract.
            line += 70;
        }
        line = 300;
        gDetailCostData = GridDataSegment::Join(texts);
        line = 310;
        for (FlexGrid *g : blockGrids(this))
            shrink(g);
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("Sub SaveGridData()");
        ReportError(QStringLiteral("Error"), objectName(), heading, line, e.number(), e.description());
        MsgBox(QStringLiteral("Error %1 %2 %3%4, Line: %5")
                   .arg(e.number())
                   .arg(objectName(), e.description(), heading)
                   .arg(line));
    }
}

void frmDetailCost::ProcessGrids()
{
    showBlock(gDetailCostData);
}

void frmDetailCost::showBlock(const QString &block)
{
    // Everything is read and checked first; a refusal changes no grid.
    const QStringList texts = GridDataSegment::Split(block, 4);
    // The job's lists come in with the foot panels at their places.
    foldFootPanels();
    const QList<FlexGrid *> grids = blockGrids(this);
    // Rows are about to be replaced, so a remembered edit row would point into the old list; -1
    // means that no row is being edited.
    mRightEditRow = mLaborEditRow = mMiscEditRow = mJobEditRow = -1;
    // Rows are set before any text goes in, since a clip fills the cells that are there and adds
    // none.
    for (int k = 0; k < 4; ++k)
        grids[k]->setRows(GridDataSegment::RowCount(texts[k]));
    for (int k = 0; k < 4; ++k) {
        selectAll(grids[k]);
        grids[k]->setClip(texts[k]);
        shrink(grids[k]);
        for (int r = 0; r < grids[k]->Rows(); ++r)
            grids[k]->renewRowKey(r); // the job's lines are other lines

    }
    if (RightGrid->Rows() > 18) {
        PicDetailCostUpDown->setPicture(costingArrow(true));
        PicDetailCostUpDown->setVisible(true);
    }
    // Beyond 9 rows the list gets its folding arrow. CheckIfOldGrid ties the same left alignment
    // to a vertical scroll bar, which takes its room from the right edge of the last column.
    if (LaborGrid->Rows() > 9) {
        LaborGrid->setColAlignment(4, FlexGridModel::LeftCenter);
        PicLaborUpDown->setPicture(costingArrow(false)); // folded, as Misc/Other
        PicLaborUpDown->setVisible(true);
        mLaborExpanded = false;
    }
    if (GridSubContract->Rows() > 9) {
        GridSubContract->setColAlignment(2, FlexGridModel::LeftCenter);
        PicSubContractUpDown->setPicture(costingArrow(false));
        PicSubContractUpDown->setVisible(true);
    }
    gImportedMaterialLines.clear();
    // Has to follow the filling of the cells, because the old layout is recognised by what stands
    // in them.
    CheckIfOldGrid();
    // A job saved before the tail named its lines without units.
    noteUncountedLines();
}

// Takes a copy of the grids' text for revertToJobCosting to fall back on. It reads through const
// pointers, so the user's selection is not disturbed as it is by selectAll. It is of use while the
// grids still show the loaded layout, before any editing.
void frmDetailCost::keepLoadedLayout()
{
    QStringList texts;
    for (const FlexGrid *g : blockGrids(this))
        texts << GridDataSegment::GridText(*g);
    mLoadedBlock = GridDataSegment::Join(texts);
}

// Goes back to the job's own block if it holds one, and otherwise to the copy from
// keepLoadedLayout. That copy carries totals from the time it was taken, hence the recalculation
// in that branch; the recap is renewed either way.
void frmDetailCost::revertToJobCosting()
{
    if (basCostingBlock::JobHoldsBlock(true)) {
        ProcessGrids();
    } else {
        showBlock(mLoadedBlock);
        CalcJobCostTotal(); // the rates of now
    }
    UpdateGridMainRecap();
}

// Converts a Misc/Other list that has its description in column 1, where units stand now. Text in
// the first line's column 1 marks such a list; a blank or a number there leaves the grid alone,
// which also keeps a converted list from being converted twice.
void frmDetailCost::CheckIfOldGrid()
{
    FlexGrid *g = GridSubContract;
    if (g->Rows() < 2 || g->Cols() < 5)
        return;
    const QString first = g->TextMatrix(1, 1);
    if (first.isEmpty() || IsNumeric(first))
        return;
    gridJobCostTotal->setTextMatrix(0, 3, QStringLiteral("Info"));
    // Copies from right to left so that no cell is overwritten before it is read. A line of
    // Dumpster and 350 becomes 1, Dumpster, 350, 350: one unit, with the old amount as both rate
    // and total. The last row holds the total and is handled apart.
    for (int r = 1; r <= g->Rows() - 2; ++r) {
        g->setTextMatrix(r, 3, g->TextMatrix(r, 2));
        g->setTextMatrix(r, 4, g->TextMatrix(r, 2));
        g->setTextMatrix(r, 2, g->TextMatrix(r, 1));
        g->setTextMatrix(r, 1, QStringLiteral("1"));
    }
    g->setTextMatrix(0, 1, QStringLiteral("Units"));
    g->setTextMatrix(0, 2, QStringLiteral("Description"));
    const int last = g->Rows() - 1;
    g->setTextMatrix(last, 4, g->TextMatrix(last, 2));
    g->setTextMatrix(last, 3, QStringLiteral("Total"));
    g->setTextMatrix(last, 2, QString());
    if (g->HasVerticalScrollbar())
        g->setColAlignment(4, FlexGridModel::LeftCenter);
}

// Writes columns 2 and 3 of the list lines to a file, leaving out heading and totals. The open
// editor is committed first, so that text still being typed is saved too. After a failed or
// declined save the panel stays open and no flash copy is made.
void frmDetailCost::saveList(FlexGrid *g, const QString &fileName, PictureBox *panel)
{
    commitOpenEditor();
    const int last = g == LaborGrid ? FirstLaborTotalRow() - 1 : g->Rows() - 2;
    QString text;
    if (last >= 1) {
        g->setRow(1);
        g->setCol(2);
        g->setRowSel(last);
        g->setColSel(3);
        text = g->Clip();
    }
    g->setRow(0);
    g->setCol(0);
    g->setRowSel(0);
    g->setColSel(0);
    std::optional<QString> written;
    try {
        written = GridClipFile::save(DataFile(fileName), mListFiles[fileName], text, QStringLiteral("list"));
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("The list could not be saved to ") + fileName + QStringLiteral(".\r\n") + e.description(),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation);
        return;
    }
    // Kept as it is on the user's word: the panel stays open.
    if (!written)
        return;
    mListFiles[fileName].saved(*written, text, last, 2, kListCellChars);
    // Saved in the kind the file has now: its cells take what that holds.
    (g == LaborGrid ? txtLabor : txtSubcontract)
        ->setCodePageOnly(mListFiles[fileName].encoding == TextEncoding::Kind::CodePage);
    panel->hide();
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(fileName);
}

void frmDetailCost::cmdaborSave_Click()
{
    saveList(LaborGrid, QStringLiteral("LaborData.dat"), PicSaveLabor);
}

void frmDetailCost::cmdMiscSave_Click()
{
    saveList(GridSubContract, QStringLiteral("MiscOther.dat"), PicSaveMiscOther);
}

// Fills the same range that saveList writes, columns 2 and 3 down to the last line before the
// totals. What was learned about the file is kept in mListFiles, which saveList hands back to
// GridClipFile when it writes.
void frmDetailCost::loadList(FlexGrid *g, const QString &fileName)
{
    const int last = g == LaborGrid ? FirstLaborTotalRow() - 1 : g->Rows() - 2;
    const QString path = DataFile(fileName);
    GridClipFile::List list;
    try {
        // Spaces only: a tab or line end at either end is an empty cell or row.
        list = GridClipFile::readList(path, GridClipFile::kListBytes, last, 2, kListCellChars);
    } catch (const AppError &e) {
        // Drops what was remembered from an earlier read, so that a later save does not work from
        // a record that no longer matches the file.
        mListFiles.remove(fileName);
        GridClipFile::tellDamaged(path, QStringLiteral("list"), e.description(),
                                  QStringLiteral("The list stays empty and the file is left as it is."),
                                  QStringLiteral("Sub loadList"));
        return;
    }
    mListFiles.insert(fileName, list);
    // Its cells take any letter the list's encoding holds.
    (g == LaborGrid ? txtLabor : txtSubcontract)->setCodePageOnly(list.encoding == TextEncoding::Kind::CodePage);
    GridClipFile::tellListDamage(path, list, QStringLiteral("list"), QStringLiteral("description and rate"),
                                 kListCellChars, QStringLiteral("Sub loadList"));
    // Leaves after the file's record is stored, so that a grid without lines still knows its file
    // when it is saved.
    if (last < 1)
        return;
    g->setRow(1);
    g->setCol(2);
    g->setRowSel(last);
    g->setColSel(3);
    g->setClip(list.shown);
    g->setRow(0);
    g->setCol(0);
    g->setRowSel(0);
    g->setColSel(0);
}

// The payroll tax rows are written after the list has come in. LoadSettings must have run before
// this, as it sets both the switch and the rate used here.
void frmDetailCost::LoadSavedLabor()
{
    loadList(LaborGrid, QStringLiteral("LaborData.dat"));
    if (gAddPayRollTax)
        writeTail(LaborGrid, true, gPayRollTaxAmount, false);
}

void frmDetailCost::LoadSavedMiscOther()
{
    loadList(GridSubContract, QStringLiteral("MiscOther.dat"));
}

void frmDetailCost::LoadSettings()
{
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(QStringLiteral("DetailCost"));
    // The helper reads from whichever section was set last on the shared ini object, so the order
    // of the setSection calls and the reads matters.
    auto read = [&](const char *key, const QString &def) {
        ini.setKey(QLatin1String(key));
        ini.setDefault(def);
        return ini.value();
    };
    step([&] { gAddSalesTax = toBoolean(read("AddSalesTax", QStringLiteral("False"))); });
    // The rate is read when its switch is on; with the switch off, the global keeps the value it
    // had. The switch must therefore be read first, and payroll tax follows the same pattern.
    if (gAddSalesTax)
        step([&] { gSalesTaxAmount = CCur(read("SalesTaxAmount", QStringLiteral("0.05"))); });
    step([&] { gAddPayRollTax = toBoolean(read("AddPayRollTax", QStringLiteral("False"))); });
    if (gAddPayRollTax)
        step([&] { gPayRollTaxAmount = CCur(read("PayRollTaxAmount", QStringLiteral("0.45"))); });
    step([&] { gProfitRate = CCur(read("Profit", QString())); });
    step([&] { gOverheadRate = CCur(read("OverHead", QString())); });
    // A switch that reads as no Boolean is on.
    auto flag = [&](const char *key) {
        try {
            return toBoolean(read(key, QStringLiteral("True")));
        } catch (const AppError &) {
            return true;
        }
    };
    gRoundUpMaterials = flag("RoundUpMaterials");
    gRoundUpBidPrice = flag("RoundUpBidPrice");
    ini.setSection(QStringLiteral("ScreenPositions"));
    for (const PanelPlace &p : kPlaces) {
        PictureBox *panel = this->*(p.panel);
        step([&] {
            const int v = qRound(CSng(read(p.key, QString::number(p.fallback))));
            // A panel stored out of sight comes back 300 twips inside the window.
            const int span = p.top ? Height(this) : Width(this);
            const int size = p.top ? Height(panel) : Width(panel);
            // Keeps 300 twips of the panel in view on either side. For a panel 1425 wide in a
            // window 11730 wide, the left may run from -1125 to 11430, so a stored 20000 becomes
            // 11430.
            const int at = qBound(300 - size, v, span - 300);
            if (p.top)
                place(panel, Left(panel), at, Width(panel), Height(panel));
            else
                place(panel, at, Top(panel), Width(panel), Height(panel));
            // Keeps the value from the file beside the place the panel really got, which may
            // differ through the limits or through rounding to pixels. Form_Unload needs both to
            // tell whether the user has moved the panel.
            mStoredPlaces.insert(QLatin1String(p.key), {v, p.top ? Top(panel) : Left(panel)});
        });
    }
}

void frmDetailCost::Form_Unload()
{
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(QStringLiteral("ScreenPositions"));
    ProfileTransaction batch(ini.Path());
    for (const PanelPlace &p : kPlaces) {
        PictureBox *panel = this->*(p.panel);
        int value = p.top ? Top(panel) : Left(panel);
        const auto stored = mStoredPlaces.constFind(QLatin1String(p.key));
        // A panel still where LoadSettings put it gets its original value written back. A stored
        // 20000 shown at 11430 thus stays 20000, and opening the window once does not alter the
        // settings.
        if (stored != mStoredPlaces.constEnd() && stored->second == value)
            value = stored->first;
        step([&] {
            ini.setKey(QLatin1String(p.key));
            ini.setValue(QString::number(value));
        });
    }
    ini.setSection(QStringLiteral("PriceList"));
    // With no list chosen the remembered one stays.
    if (CboTemplates->ListIndex() >= 0)
        step([&] {
            ini.setKey(QStringLiteral("PriceListIndex"));
            ini.setValue(QString::number(CboTemplates->ListIndex()));
        });
    // The commit comes before the flash copy, so that the copied settings file already holds the
    // new values.
    batch.commit();
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        step([] { SaveDataFileToFlash(QStringLiteral("Appsettings.ini")); });
}
