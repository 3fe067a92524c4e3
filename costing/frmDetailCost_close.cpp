// Closing the detail-cost window: the questions about unsaved price lists
// and grids, asked alike when the user closes it and when code unloads it.
#include "costing/frmDetailCost.h"

#include "app/globals.h"
#include "costing/CostingClose.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"

#include <QCloseEvent>

namespace {

using CostingClose::kFromCode;
using CostingClose::kFromUser;

MsgBoxResult askSave(const QString &first, const QString &title)
{
    return MsgBox(first + QStringLiteral("\r\nDo you want to save changes? "),
                  MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion, title);
}

} // namespace

void frmDetailCost::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    auto keepShown = [&] {
        show();
        Cancel = 1;
    };
    // After a No the price list shows its file: no refused price stays on
    // screen unmarked, and the lines moved across to a refused costing are
    // back in it.
    bool listFromFile = false;
    auto showListFromFile = [&] {
        if (!listFromFile && CboTemplates->ListIndex() >= 0)
            cmdRefreshPriceList_Click();
        listFromFile = true;
    };
    if (mSectionNamesChanged) {
        const MsgBoxResult a = askSave(QStringLiteral("Changes have been made to your Price List Section Names."),
                                       QStringLiteral("Save changes to your Price List Sections ? "));
        if (a == MsgBoxResult::Cancel) {
            Cancel = 1;
            return;
        }
        if (a == MsgBoxResult::Yes)
            cmdSaveGrid_Click();
        else
            mSectionNamesChanged = false;
    }
    if (gPriceListChanged) {
        const MsgBoxResult a = askSave(QStringLiteral("Changes have been made to your Price List."),
                                       QStringLiteral("Save changes to your Price List ? "));
        if (a == MsgBoxResult::Cancel) {
            keepShown();
            ProcessLeftGrid(QStringLiteral("LeaveCell"));
            LeftGrid_Click();
            return;
        }
        if (a == MsgBoxResult::Yes) {
            if (txtLeftGrid->isVisible())
                ProcessLeftGrid(QStringLiteral("LostFocus"));
            cmdSaveGrid_Click();
            if (gPriceListChanged) { // not written: the edits stay on screen
                keepShown();
                return;
            }
        } else {
            showListFromFile();
        }
        gPriceListChanged = false;
        if (UnloadMode == kFromUser)
            desk->Show();
    }
    if (mGridsAreDirty) {
        // Yes saves the whole job, its pricing method with its costing: the
        // question names the job, not only the grid typed in last.
        const QString job = desk->jobNameForQuestion();
        const QString title = job.isEmpty() ? QStringLiteral("the new job") : job;
        const QString said = job.isEmpty() ? title : u'"' + job + u'"';
        const MsgBoxResult a = MsgBox(QStringLiteral("Changes have been made to %1 in the costing of %2.\r\n"
                                                     "Do you want to save the job with them? ")
                                          .arg(mLastEditedGrid, said),
                                      MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion,
                                      QStringLiteral("Save changes to %1 ?").arg(title));
        if (a == MsgBoxResult::Cancel) {
            keepShown();
            if (mLastEditedGrid == QLatin1String("Job Cost Totals")) {
                ProcessJobCostGrid(QStringLiteral("LeaveCell"));
                gridJobCostTotal_Click();
            } else if (mLastEditedGrid == QLatin1String("Material Detail Cost")) {
                ProcessRightGrid(QStringLiteral("LeaveCell"));
            } else if (mLastEditedGrid == QLatin1String("Misc/Other")) {
                ProcessSubContractGrid(QStringLiteral("LeaveCell"));
                GridSubContract_Click();
            } else if (mLastEditedGrid == QLatin1String("Labor")) {
                ProcessLaborGrid(QStringLiteral("LeaveCell"));
                LaborGrid_Click();
            }
            return;
        }
        if (a == MsgBoxResult::Yes) {
            gLastSaveSucceeded = false;
            desk->ClickToolBarButtons(3);
            if (UnloadMode == kFromUser) {
                hide();
                Cancel = 1;
                desk->Show();
                return;
            }
            // An unload by code goes on only when the job was saved.
            if (!gLastSaveSucceeded) {
                keepShown();
                return;
            }
        } else {
            mGridsAreDirty = false;
            // The No is final: the grids and the estimate's totals show the
            // job's costing again, or none, never the refused edit.
            revertToJobCosting();
            showListFromFile();
        }
    }
    if (UnloadMode != kFromCode && gSavedBidLoaded) {
        Cancel = 1;
        hide();
        desk->Show();
        return;
    }
    if (UnloadMode == kFromUser)
        desk->Show();
}

CostingClose::Steps frmDetailCost::closeSteps()
{
    return {[this] { commitOpenEditor(); }, [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); },
            [this] { Form_Unload(); }, mCloseAccepted};
}

bool frmDetailCost::queryUnloadByCode()
{
    if (mCloseAccepted && !mGridsAreDirty)
        return true;
    return CostingClose::Ask(closeSteps(), kFromCode);
}

void frmDetailCost::closeEvent(QCloseEvent *event)
{
    // A command of this window still waiting (a notice) goes on first.
    if (Forms::holdCloseForCommand(this, event))
        return;
    // Code unloads through Forms::tryUnload, which asks queryUnloadByCode and
    // sends no close event; a close event is the user's.
    if (mCloseAccepted && !mGridsAreDirty) {
        event->accept();
        return;
    }
    // Closed by the user with no saved job: the window is unloaded.
    CostingClose::CloseByUser(this, event, closeSteps());
}
