#pragma once

#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"

// The detail costing and the estimate forget their changes, then every
// window is unloaded with up to `questions` questions answered No. The
// windows are deleted by the caller's next DeferredDelete.
inline void unloadDetailCostAnsweringNo(int questions = 3)
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mGridsAreDirty = false;
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->setJobFileDirtyFlags(false, false);
    ScriptedMessageBoxes boxes(QList<MsgBoxResult>(questions, MsgBoxResult::No));
    Forms::unloadAll();
}
