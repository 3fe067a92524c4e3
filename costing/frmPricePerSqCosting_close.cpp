// Closing the per-square costing window: the questions about unsaved price
// lists and the material list. The close box may only hide the window; an
// unload by code asks without the hiding rules and stops on a refusal.
#include "costing/frmPricePerSqCosting.h"

#include "app/globals.h"
#include "costing/CostingClose.h"
#include "costing/basCostingBlock.h"
#include "app/basErrorHandler.h"
#include "platform/runtime/AppError.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"

#include <QCloseEvent>

namespace {

using CostingClose::kFromCode;
using CostingClose::kFromUser;

MsgBoxResult ask(const QString &text, const QString &title)
{
    return MsgBox(text, MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbQuestion, title);
}

} // namespace

void frmPricePerSqCosting::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    const bool byUser = UnloadMode == kFromUser;
    auto keepShown = [&] {
        show();
        Cancel = 1;
    };
    // After a No the price list shows its file: no refused price stays on
    // screen unmarked, and the lines moved across to a refused list are
    // back in it.
    bool listFromFile = false;
    auto showListFromFile = [&] {
        if (!listFromFile)
            cmdRefreshPriceList_Click();
        listFromFile = true;
    };
    if (mSectionNamesChanged) {
        const MsgBoxResult a = ask(QStringLiteral("Changes have been made to your Price List Section Names.  \r\nDo you want to save changes? "),
                                   QStringLiteral("Save changes to your Price List Sections ? "));
        if (a == MsgBoxResult::Cancel) {
            Cancel = 1;
            return;
        }
        if (a == MsgBoxResult::Yes)
            cmdSaveGrid_Click();
        else
            mSectionNamesChanged = false;
        Cancel = 0;
    }
    if (!mGridsAreDirty && byUser && gSavedBidLoaded) {
        Cancel = 1;
        hide();
        desk->Show();
        return;
    }
    if (mPriceListChanged) {
        const MsgBoxResult a = ask(QStringLiteral("Changes have been made to your Price List.\r\nDo you want to save changes? "),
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
            // Not written ("All Materials" or a failed write): the edits stay on screen.
            if (mPriceListChanged && !RetainGrid) {
                keepShown();
                return;
            }
        } else {
            showListFromFile();
        }
        mPriceListChanged = false;
        Cancel = 0;
    }
    if (mGridsAreDirty) {
        const MsgBoxResult a = ask(QStringLiteral("Changes have been made to your material list\r\nDo you want to save this material list? "),
                                   QStringLiteral("Save work order ?"));
        if (a == MsgBoxResult::Cancel) {
            keepShown();
            return;
        }
        if (a == MsgBoxResult::Yes) {
            gLastSaveSucceeded = false;
            desk->ClickToolBarButtons(3);
            if (byUser) {
                hide();
                Cancel = 1;
                desk->Show();
                return;
            }
            if (!gLastSaveSucceeded) {
                keepShown();
                return;
            }
        } else {
            // The No is final: the list shows the job's again, and the next
            // window starts unchanged.
            mGridsAreDirty = false;
            revertToJobList();
            showListFromFile();
            if (byUser && gSavedBidLoaded) {
                hide();
                Cancel = 1;
                desk->Show();
                return;
            }
        }
    }
    if (byUser)
        desk->Show();
}

void frmPricePerSqCosting::revertToJobList()
{
    try {
        showList(basCostingBlock::JobHoldsBlock(false) ? gDetailCostData : mLoadedList);
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("frmPricePerSqCosting.Form_QueryUnload"), QString::number(e.number()),
                     e.description());
    }
}

void frmPricePerSqCosting::Form_Unload()
{
    SaveIniSettings();
}

CostingClose::Steps frmPricePerSqCosting::closeSteps()
{
    return {[this] { commitOpenEditor(); }, [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); },
            [this] { Form_Unload(); }, mCloseAccepted};
}

bool frmPricePerSqCosting::queryUnloadByCode()
{
    if (mCloseAccepted)
        return true;
    return CostingClose::Ask(closeSteps(), kFromCode);
}

void frmPricePerSqCosting::closeEvent(QCloseEvent *event)
{
    // A command of this window still waiting (a notice) goes on first.
    if (Forms::holdCloseForCommand(this, event))
        return;
    if (mCloseAccepted) {
        event->accept();
        return;
    }
    CostingClose::CloseByUser(this, event, closeSteps());
}
