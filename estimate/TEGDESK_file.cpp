// Unsaved work and closing the estimate window: the close questions, the
// check before an update, and the unload that takes every window down.
#include "estimate/TEGDESK.h"

#include "addressbook/frmPhone.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "costing/frmNewPricePerSq.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "mail/frmMain.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QCloseEvent>
#include <QDir>

namespace {
constexpr int kYesNoCancelInfo = 67;
constexpr int kYesNoExclamation = 52;
constexpr int kYesNoInfo = 68;
const QString kDoYouWantToSave = QStringLiteral("\r\nDo you want to save changes? ");
// The windows whose commands wait (notices, DoEvents) and hold their own close meanwhile.
const QStringList kWaitingWindows{"frmNewPricePerSq", "frmDetailCost", "frmPricePerSqCosting", "frmRichText",
                                  "frmHeadFoot", "frmPhone", "frmCamera"};
} // namespace

TEGDESK::JobFileHooks &TEGDESK::jobFileHooks()
{
    static JobFileHooks hooks;
    return hooks;
}

void TEGDESK::saveCostingBlock(bool detail)
{
    if (jobFileHooks().saveCostingBlock)
        jobFileHooks().saveCostingBlock(detail);
}

void TEGDESK::costingBlockWritten(bool detail)
{
    if (jobFileHooks().costingBlockWritten)
        jobFileHooks().costingBlockWritten(detail);
}

void TEGDESK::processCostingBlock(bool detail)
{
    if (jobFileHooks().processCostingBlock)
        jobFileHooks().processCostingBlock(detail);
}

void TEGDESK::updateGridMainRecap()
{
    if (jobFileHooks().updateGridMainRecap)
        jobFileHooks().updateGridMainRecap();
}

void TEGDESK::showDownloadWindow(bool visible)
{
    if (jobFileHooks().downloadWindow)
        jobFileHooks().downloadWindow(visible);
}

void TEGDESK::closeEvent(QCloseEvent *event)
{
    // A command still waiting (a notice) goes on first: this window's, or
    // one of a window this close takes down whose command comes back here.
    if (Forms::holdCloseForCommand(this, event, kWaitingWindows))
        return;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void TEGDESK::Form_QueryUnload(bool &Cancel)
{
    try {
        auto ask = [](const QString &text, const QString &title) {
            return MsgBox(text + kDoYouWantToSave, kYesNoCancelInfo, title);
        };
        auto keepOpen = [&] {
            Show();
            Cancel = true;
        };
        commitOpenEditor();
        // The writer's text saved nowhere is asked about first, as its close
        // box asks: the end of the run would otherwise drop it unasked, and
        // its save saves the job too.
        if (!askAboutWritersText()) {
            Cancel = true;
            return;
        }
        if (mQuickGridDirty) {
            const MsgBoxResult a = ask(QStringLiteral("The text in Quick Grid has changed.    "),
                                       QStringLiteral("Save changes to Quick Grid ?"));
            if (a == MsgBoxResult::Cancel)
                return keepOpen();
            if (a == MsgBoxResult::Yes) {
                cmdSaveQuickGrid_Click();
                // Not saved (a No to a question of the Save, a failure): the
                // Exit is called off, the rows still on screen.
                if (mQuickGridDirty) {
                    showPanelClear(PicQuickBid);
                    return keepOpen();
                }
            }
        }
        if (mIsDirty) {
            const MsgBoxResult a = ask(QStringLiteral("The text in Tegwell has changed.    "),
                                       QStringLiteral("Save changes to Tegwell ?"));
            if (a == MsgBoxResult::Cancel)
                return keepOpen();
            if (a == MsgBoxResult::Yes) {
                // Saved or not, the window stays: the user closes again to leave.
                mnuSave();
                Cancel = true;
                return;
            }
        }
        if (!askToSaveJobCostGrid())
            return keepOpen();
        // The detail costing asks its own questions; its Cancel keeps this window too.
        if (!Forms::tryUnload(Forms::find(QStringLiteral("frmDetailCost")))) {
            Cancel = true;
            return;
        }
        if (!Forms::tryUnload(Forms::find(QStringLiteral("frmPricePerSqCosting")))) {
            Cancel = true;
            return;
        }
        // The worksheet's own unsaved prices are asked about before the run
        // may end; a Cancel there keeps both windows.
        if (auto *worksheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")))) {
            bool refused = false;
            worksheet->mClosingRun = true;
            worksheet->Form_QueryUnload(refused);
            worksheet->mClosingRun = false;
            if (refused) {
                Cancel = true;
                mUnLoadPPS = false;
                return;
            }
        }
        // A heading left unsaved behind the designer's Main is asked about
        // now, once; the run would otherwise end without it.
        if (auto *designer = qobject_cast<frmHeadFoot *>(Forms::find(QStringLiteral("frmHeadFoot")))) {
            if (!designer->QueryUnloadAtEnd()) {
                Cancel = true;
                return;
            }
        }
        // So is a contact typed in the address book.
        if (auto *book = qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")))) {
            if (!book->askToSaveContact()) {
                Cancel = true;
                return;
            }
        }
        // A message typed in the e-mail window and not sent is asked about
        // last, as its own close box asks; No keeps both windows.
        if (auto *mail = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")))) {
            if (!mail->mayDropMessage()) {
                Cancel = true;
                return;
            }
        }
        FormUnloadSettings();
        mUnLoadPPS = true;
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Form_QueryUnload"), 0, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Form_QueryUnload"), 0);
    }
}

bool TEGDESK::askAboutWritersText()
{
    auto *writer = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    return !writer || writer->QueryUnsavedText();
}

// The template's typed changes: Yes saves it; false when the user cancels.
bool TEGDESK::askToSaveJobCostGrid()
{
    if (!mJobCostGridDirty)
        return true;
    const MsgBoxResult a = MsgBox(QStringLiteral("The text in Job Cost Grid has changed.   ") + kDoYouWantToSave,
                                  kYesNoCancelInfo, QStringLiteral("Save changes to Job Cost grid ? "));
    if (a == MsgBoxResult::Cancel)
        return false;
    if (a == MsgBoxResult::Yes) {
        Grid_LeaveCell();
        cmdSaveGrid_Click();
        // Not saved (a No to writing over another program's change, a
        // failed write): the rows stay on screen, and what asked is called off.
        return !mJobCostGridDirty;
    } else {
        // No is final: the rows stay as shown, and the next New or Open
        // does not ask about them again.
        mJobCostGridDirty = false;
        mNameMarkedGrid = false;
    }
    return true;
}

// Each step on its own: one that fails is told, and the others still run
// so that every window goes and the program ends.
void TEGDESK::Form_Unload()
{
    auto step = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const AppError &e) {
            MsgBox(QStringLiteral("FormUnload %1 %2").arg(e.number()).arg(e.description()));
        }
    };
    step([&] { mUnLoadPPS = true; });
    step([&] {
        if (!QDir::setCurrent(gMyPath))
            Raise(ErrNo::PathNotFound);
    });
    step([&] { gDocWindowMayClose = true; });
    step([&] { mIni.reset(); });
    // Guarded: an earlier window's unload may take a later one with it.
    const QList<QPointer<QWidget>> windows = Forms::loaded();
    for (const QPointer<QWidget> &w : windows)
        if (w && w != this && Forms::isLoaded(w))
            step([&] { Forms::unload(w); });
    // A cell editor left open answers its focus leaving while the job's
    // numbers still exist, not once the window is gone.
    step([&] {
        for (TextBox *editor : {txtOne, txtColTwo, txtColThree, txtColFour})
            editor->setVisible(false);
        if (QWidget *focus = focusWidget())
            focus->clearFocus();
    });
    step([&] { TEGDESKUnload(); });
}

bool TEGDESK::CheckForDirt()
{
    if (mIsDirty) {
        const MsgBoxResult a = MsgBox(QStringLiteral("You have made changes to ") + App::Title()
                                          + QStringLiteral(".   \r\nTo save your changes click Yes  \r\n"
                                                           "To continue with out saving click No"),
                                      kYesNoExclamation, QStringLiteral("Save changes to Tegwell ?"));
        if (a == MsgBoxResult::Yes) {
            mnuSave();
            if (mIsDirty) {
                Show();
                showDownloadWindow(false);
                gSaveCancelled = true;
                return false;
            }
        }
    }
    // The update ends the program: a contact typed in the address book,
    // shown or hidden, is asked about as the estimate's close asks.
    if (auto *book = qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")))) {
        if (!book->askToSaveContact()) {
            showDownloadWindow(false);
            gSaveCancelled = true;
            return false;
        }
    }
    if (mJobCostGridDirty) {
        if (MsgBox(QStringLiteral("The text in the Job Cost Grid has changed.  "), kYesNoInfo,
                   QStringLiteral("Save changes to Job Cost grid ? "))
            == MsgBoxResult::Yes) {
            Grid_LeaveCell();
            cmdSaveGrid_Click();
            if (mJobCostGridDirty) { // not saved: the rows stay, and so does the program
                Show();
                showDownloadWindow(false);
                gSaveCancelled = true;
                return false;
            }
        }
    }
    if (mQuickGridDirty) {
        if (MsgBox(QStringLiteral("The text in Quick Bid Grid has changed.   "), kYesNoInfo,
                   QStringLiteral("Save changes to Quick Bid Grid ? "))
            != MsgBoxResult::Yes)
            return true;
        cmdSaveQuickGrid_Click();
        if (mQuickGridDirty) {
            showPanelClear(PicQuickBid);
            Show();
            showDownloadWindow(false);
            gSaveCancelled = true;
            return false;
        }
    }
    FormUnloadSettings();
    return true;
}
