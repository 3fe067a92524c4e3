#include "costing/basCostingBlock.h"

#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"

namespace basCostingBlock {

void SaveCostingBlock(bool detail)
{
    if (!detail) {
        frmPricePerSqCosting *w = Forms::get<frmPricePerSqCosting>();
        w->commitOpenEditor();
        w->SaveGridData();
        w->mGridsAreDirty = false;
        return;
    }
    // A job priced in detail whose window was never opened saves the fresh layout.
    frmDetailCost *w = Forms::get<frmDetailCost>();
    w->commitOpenEditor();
    w->SaveGridData();
    w->mGridsAreDirty = false;
}

void ProcessCostingBlock(bool detail)
{
    if (!detail) {
        Forms::get<frmPricePerSqCosting>()->ProcessGrids();
        return;
    }
    frmDetailCost *w = Forms::get<frmDetailCost>();
    w->ProcessGrids();
    w->mGridsAreDirty = false;
}

void UpdateGridMainRecap()
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost"))))
        w->UpdateGridMainRecap();
}

void InstallCostingBlockHooks()
{
    TEGDESK::JobFileHooks &hooks = TEGDESK::jobFileHooks();
    if (!hooks.saveCostingBlock)
        hooks.saveCostingBlock = SaveCostingBlock;
    if (!hooks.processCostingBlock)
        hooks.processCostingBlock = ProcessCostingBlock;
    if (!hooks.updateGridMainRecap)
        hooks.updateGridMainRecap = UpdateGridMainRecap;
}

} // namespace basCostingBlock
