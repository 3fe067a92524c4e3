#include "costing/basCostingBlock.h"

#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"

namespace basCostingBlock {

void SaveCostingBlock(bool detail)
{
    if (!detail)
        return;
    // A job priced in detail whose window was never opened saves the fresh layout.
    frmDetailCost *w = Forms::get<frmDetailCost>();
    w->commitOpenEditor();
    w->SaveGridData();
    w->mGridsAreDirty = false;
}

void ProcessCostingBlock(bool detail)
{
    if (!detail)
        return;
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
