#include "costing/basCostingBlock.h"

#include "app/globals.h"
#include "costing/GridDataSegment.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/GridClipFile.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"

namespace basCostingBlock {

namespace {

template <typename W> W *loaded(const char *name)
{
    return qobject_cast<W *>(Forms::find(QLatin1String(name)));
}

template <typename W> void takeBlock(W *w, bool detail)
{
    w->commitOpenEditor();
    w->SaveGridData();
    gDetailCostDataIsDetail = detail;
}

// A block whose counts do not match its text is read by its markers; the
// user hears once which job it is. The estimate takes the job's file name
// when its open is through, so the telling waits for that; an open that
// fails clears the block and says nothing of it.
void tellDamagedBlock(bool detail)
{
    GridDataSegment::Reading reading;
    try {
        reading = GridDataSegment::Read(gDetailCostData, detail ? 4 : 1);
    } catch (const AppError &) {
        return; // the window refuses the block itself
    }
    for (QString &fault : reading.faults)
        if (fault == QLatin1String("is missing"))
            fault.clear();
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    if (reading.whole() || !desk)
        return;
    const QString block = gDetailCostData;
    const QString faults = reading.faultList();
    if (desk->takeCostingDamage(faults))
        return;
    QMetaObject::invokeMethod(
        desk,
        [desk, block, faults] {
            if (gDetailCostData != block || desk->JobFilePath().isEmpty())
                return;
            GridClipFile::tellDamaged(desk->JobFilePath(), QStringLiteral("job file"),
                                      QStringLiteral("its costing %1").arg(faults),
                                      QStringLiteral("What could be read is shown; the file is left as it is until "
                                                     "you save the job."),
                                      QStringLiteral("Sub ProcessCostingBlock"));
        },
        Qt::QueuedConnection);
}

} // namespace

// A material list's block of 185 characters or fewer holds no list.
bool JobHoldsBlock(bool detail)
{
    if (gDetailCostDataIsDetail != detail)
        return false;
    return detail ? !gDetailCostData.isEmpty() : gDetailCostData.size() > 185;
}

void SaveCostingBlock(bool detail)
{
    if (!detail) {
        if (auto *w = loaded<frmPricePerSqCosting>("frmPricePerSqCosting"))
            return takeBlock(w, false);
        if (!JobHoldsBlock(false))
            takeBlock(Forms::get<frmPricePerSqCosting>(), false);
        return;
    }
    if (auto *w = loaded<frmDetailCost>("frmDetailCost"))
        return takeBlock(w, true);
    // A job priced in detail whose window was never opened saves the fresh layout.
    if (!JobHoldsBlock(true))
        takeBlock(Forms::get<frmDetailCost>(), true);
}

void CostingBlockWritten(bool detail)
{
    if (!detail) {
        if (auto *w = loaded<frmPricePerSqCosting>("frmPricePerSqCosting"))
            w->mGridsAreDirty = false;
        return;
    }
    if (auto *w = loaded<frmDetailCost>("frmDetailCost"))
        w->mGridsAreDirty = false;
}

void ProcessCostingBlock(bool detail)
{
    gDetailCostDataIsDetail = detail;
    tellDamagedBlock(detail);
    // A window that loads now reads the job's block itself.
    if (!detail) {
        frmPricePerSqCosting *w = loaded<frmPricePerSqCosting>("frmPricePerSqCosting");
        if (w)
            w->ProcessGrids();
        else
            w = Forms::get<frmPricePerSqCosting>();
        w->mGridsAreDirty = false;
        return;
    }
    frmDetailCost *w = loaded<frmDetailCost>("frmDetailCost");
    if (w)
        w->ProcessGrids();
    else
        w = Forms::get<frmDetailCost>();
    w->mGridsAreDirty = false;
}

// A detail costing that is not loaded loads hidden first, so that the
// recap never keeps the totals of one that was unloaded.
void UpdateGridMainRecap()
{
    Forms::get<frmDetailCost>()->UpdateGridMainRecap();
}

CostingSettings CostingSettings::current()
{
    return {gAddSalesTax,  gSalesTaxAmount,  gAddPayRollTax,     gPayRollTaxAmount,
            gProfitRate,   gOverheadRate,    gRoundUpMaterials,  gRoundUpBidPrice};
}

void CostingSettings::apply() const
{
    gAddSalesTax = addSalesTax;
    gSalesTaxAmount = salesTaxAmount;
    gAddPayRollTax = addPayRollTax;
    gPayRollTaxAmount = payRollTaxAmount;
    gProfitRate = profitRate;
    gOverheadRate = overheadRate;
    gRoundUpMaterials = roundUpMaterials;
    gRoundUpBidPrice = roundUpBidPrice;
}

std::optional<CostingSettings> JobSettings()
{
    if (!gJobKeepsCostingSettings)
        return std::nullopt;
    return CostingSettings::current();
}

void InstallCostingBlockHooks()
{
    TEGDESK::JobFileHooks &hooks = TEGDESK::jobFileHooks();
    if (!hooks.saveCostingBlock)
        hooks.saveCostingBlock = SaveCostingBlock;
    if (!hooks.costingBlockWritten)
        hooks.costingBlockWritten = CostingBlockWritten;
    if (!hooks.processCostingBlock)
        hooks.processCostingBlock = ProcessCostingBlock;
    if (!hooks.updateGridMainRecap)
        hooks.updateGridMainRecap = UpdateGridMainRecap;
}

} // namespace basCostingBlock
