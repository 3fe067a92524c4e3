// Saving and closing: Save stores every changed topic; every close asks
// about the topics still changed, one question each, in a fixed order.
#include "options/frmOptions.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "estimate/TEGDESK.h"
#include "options/Backuper.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/basMapWeather.h"

#include <QCloseEvent>
#include <algorithm>
#include <utility>

namespace {
using namespace MsgBoxStyle;

// Carries what an answer decides back to the close. refused is a reference to the caller's Cancel,
// so writing it decides at once whether the window stays; stop only ends the round of questions.
// The two are separate because most answers leave the window free to go while more questions
// follow.
struct Outcome {
    bool &refused;
    bool stop = false;
};

// One close question: asked while its condition holds; each answer may
// save, put a setting back, lead the user to a box, and allow or refuse.
struct Question {
    // Read when the question's turn comes, not when the list is built, so an answer that clears
    // another topic's flag also removes that topic's question.
    std::function<bool()> condition;
    QString title;
    // A function and not a fixed string, since some texts name the provider, city or state chosen
    // at the moment of asking.
    std::function<QString()> text;
    int style;
    // Help topic number; 0 means no help file is handed to the message box.
    int help;
    // cancel also takes whatever answer is neither Yes nor No, so it must be set even for a
    // question that shows no Cancel button.
    std::function<void(Outcome &)> yes, no, cancel;
    bool saves = true; // asks whether to save a topic
};
} // namespace

// Runs the save of each topic whose flag is set. False means the user chose to stay: what was
// stored before that point is not undone here, and the steps after it have not run. Callers that
// close on success must look at the result.
bool frmOptions::saveSteps()
{
    // The checks stand alone, with no else between them, so one press of Save can store several
    // topics.
    if (st.mPersonalInfoChanged)
        SaveCustomerInfoSettings();
    if (st.mMapProviderChanged)
        SaveMapSetting();
    if (st.mWeatherProviderChanged)
        SaveWeatherProvider();
    if (st.mDefaultCityChanged)
        SaveDefaultCity();
    if (st.mStateChanged)
        SaveCboState();
    // Taken before the save and kept, so the later rounding check still knows whether
    // SaveWasteRounding has run, whatever that save does to the flags. With valley waste and
    // material rounding both changed, waste is true and the one call happens here; with material
    // rounding alone, waste is false and the call waits until after the taxes.
    const bool waste = st.mSquaresRoundingChanged || st.mValleyWasteChanged || st.mValleyWasteTextChanged
                       || st.mHipWasteChanged || st.mHipWasteTextChanged || st.mRakeWasteChanged
                       || st.mRakeWasteTextChanged;
    if (waste)
        SaveWasteRounding();
    // One call covers sales tax, payroll tax, profit and overhead, so a change to a single one of
    // the six flags is enough to run it.
    if (st.mSalesTaxChanged || st.mSalesTaxRateChanged || st.mPayrollTaxChanged || st.mPayrollTaxRateChanged
        || st.mProfitChanged || st.mOverheadChanged) {
        // Cleared first, because the test after the call must see this attempt's answer. A true
        // left from an earlier attempt would otherwise keep the window open again.
        st.mPayrollRateRefused = false;
        SaveTaxOverheadProfit();
        // No to going on without a payroll rate: the window stays, at the rate.
        if (st.mPayrollRateRefused)
            return false;
    }
    // The waste test keeps SaveWasteRounding from running twice in one Save. Standing after the
    // taxes, this call is skipped when the missing payroll rate sends the user back.
    if (!waste && (st.mMaterialRoundingChanged || st.mBidPriceRoundingChanged))
        SaveWasteRounding();
    if (st.mCheckUpdatesChanged)
        SaveAutoProgramUpdates();
    if (st.mFixedFontChanged)
        SaveFixedWidthFont();
    if (st.mFontSizeChanged)
        SaveFixedWidthFontIndex();
    if (st.mAutoFlashBidChanged || st.mAutoFlashDataChanged) {
        // The drive matters only if at least one of the two boxes is ticked. With both at 0 the
        // test short-circuits, the drive is not looked for, and switching the updates off is saved
        // without a question.
        if ((ckAutoUpDateBidFiles->Value() == 1 || CkAutoUpdateDataFiles->Value() == 1) && !CheckIfFlashPluggedIn()) {
            const MsgBoxResult answer =
                MsgBox(QStringLiteral("No Flash drive plugged in to your usb port\r\n"
                                      "To contine without as flash drive plugged it select   OK\r\n"
                                      "To change this selection select  Cancel"),
                       vbOKCancel | vbExclamation, QStringLiteral("No flash drive found"));
            // Cancel leaves before SaveFlashDriveData and before the print copies; OK goes on and
            // stores the choice although no drive was found.
            if (answer == MsgBoxResult::Cancel)
                return false;
        }
        SaveFlashDriveData();
    }
    if (st.mPrintCopiesChanged)
        SavePrintCopies();
    return true;
}

// Closes the window only when saving went through. close() leads to closeEvent and its questions,
// so a topic whose flag is still set after the save would be asked about there.
void frmOptions::cmdSave_Click()
{
    try {
        // Nothing changed: nothing to write, nor to ask about the file.
        if (!topicChanged()) {
            // Emptied before close(), because Form_Unload puts back whatever is still listed. An
            // empty list leaves it nothing to undo.
            mLeaveSaves.clear();
            close();
            return;
        }
        // Starts as false so that a rewrite which ends without running the steps does not count as
        // saved.
        bool done = false;
        // Two results must agree: the rewrite has to succeed, and saveSteps inside it must not
        // have been stopped by the user. If either is false the window stays open and mLeaveSaves
        // keeps its entries, so a later cancel can still put them back.
        if (saveAsOneRewrite([&] { done = saveSteps(); }) && done) {
            // Saved: what leaving a box saved stays with the rest.
            mLeaveSaves.clear();
            close();
        }
    } catch (const AppError &e) {
        // The window stays open with what was saved so far.
        ReportError(gSystemInfoText, QStringLiteral("frmOptions"), QStringLiteral("Sub cmdSave_Click()"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub cmdSave_Click()"), 0);
    }
}

// Tests the same flags that saveSteps acts on. A new topic has to be added to both: missing here,
// a change to it alone would make Save take the path that writes nothing.
bool frmOptions::topicChanged() const
{
    return st.mPersonalInfoChanged || st.mMapProviderChanged || st.mWeatherProviderChanged || st.mDefaultCityChanged
           || st.mStateChanged || st.mSquaresRoundingChanged || st.mValleyWasteChanged || st.mValleyWasteTextChanged
           || st.mHipWasteChanged || st.mHipWasteTextChanged || st.mRakeWasteChanged || st.mRakeWasteTextChanged
           || st.mSalesTaxChanged || st.mSalesTaxRateChanged || st.mPayrollTaxChanged || st.mPayrollTaxRateChanged
           || st.mProfitChanged || st.mOverheadChanged || st.mMaterialRoundingChanged || st.mBidPriceRoundingChanged
           || st.mCheckUpdatesChanged || st.mFixedFontChanged || st.mFontSizeChanged || st.mAutoFlashBidChanged
           || st.mAutoFlashDataChanged || st.mPrintCopiesChanged;
}

// Undoes the saves made on leaving a box before it closes, so the close questions start from the
// state put back. Cancel does not skip those questions: a topic still flagged as changed is asked
// about.
void frmOptions::cmdCancel_Click()
{
    putBackLeaveSaves();
    forgetTaxes();
    close();
}

// Decides whether the window may go, and leaves the result in Cancel. The questions are first laid
// out as a list, then asked by one loop, so their place in the list is the order the user meets
// them. Settings are put back one by one by the answers, and what depends on them is brought up to
// date once at the end.
void frmOptions::Form_QueryUnload(bool &Cancel)
{
    // Builds the answer that keeps the window open. It sets stop along with refused, so no later
    // question can overwrite the refusal. The inner function copies tab and box, because it runs
    // long after this call has returned.
    auto refuseAt = [this](const QString &tab, QWidget *box) {
        return [this, tab, box](Outcome &o) {
            o.refused = true;
            o.stop = true;
            // An empty tab name means the user stays on whatever tab is showing.
            if (!tab.isEmpty())
                sendBackTo(tab, box);
        };
    };
    // Clears a refusal. This is harmless to earlier answers, since each one that refuses also ends
    // the loop.
    auto allow = [](Outcome &o) { o.refused = false; };
    auto tab2 = QStringLiteral("picTab2"), tab3 = QStringLiteral("picTab3"), tab4 = QStringLiteral("picTab4");
    const int info = vbInformation | vbYesNoCancel, question = vbQuestion | vbYesNoCancel;
    // Many entries capture local variables by reference, so the list must not outlive this call.
    // Yes on the first entry runs saveSteps, which goes through all changed topics and not just
    // the bid files.
    const QList<Question> questions = {
        {[&] { return st.mAutoFlashBidChanged; }, QStringLiteral("Save change(s) ?"),
         [] { return QStringLiteral("You have made changes to auto update bid files.\r\nSave these changes ?"); },
         question, 0, [this](Outcome &) { saveSteps(); },
         [&](Outcome &o) {
             // The pattern for No on most topics: the setting in force returns to the value last
             // saved, and the flag is cleared so the topic no longer counts as changed.
             gAutoFlashBidUpdates = st.mSavedAutoFlashBid;
             st.mAutoFlashBidChanged = false;
             allow(o);
         },
         refuseAt(QString(), nullptr)},
        {[&] { return st.mPersonalInfoChanged; }, QStringLiteral("Save changes ?"),
         [] { return QStringLiteral("You have made changes to personal information\r\nSave these changes ?"); },
         vbExclamation | vbYesNoCancel, 0,
         [this](Outcome &) {
             // The box's leave handler runs before the save, so whatever it does to the email is
             // done by the time the details are stored.
             if (st.mEmailChanged)
                 txtEmail_LostFocus();
             SaveCustomerInfoSettings();
             // Marks what was saved on leaving the box as wanted. Without it, Form_Unload would
             // put the earlier details back after the user had said Yes.
             keepLeaveSave(LeaveTopic::Personal);
         },
         [&](Outcome &o) {
             st.mPersonalInfoChanged = st.mEmailChanged = false;
             putBackLeaveSave(LeaveTopic::Personal);
             allow(o);
         },
         refuseAt(QStringLiteral("picTab1"), nullptr)},
        {[&] { return st.mWeatherProviderChanged; }, QStringLiteral("Change weather provider ? "),
         [this] { return QStringLiteral("Use ") + chosenWeatherProvider() + QStringLiteral(" for future weather?"); },
         info, 0,
         [this](Outcome &) { SaveWeatherProvider(); },
         [&](Outcome &o) {
             gWeatherProvider = st.mSavedWeatherProvider;
             st.mWeatherProviderChanged = false;
             // Follows the put-back, because the captions have to show the provider that is in
             // force again.
             SetToolBarWeatherCaptions();
             allow(o);
         },
         refuseAt(tab3, nullptr)},
        {[&] { return st.mDefaultCityChanged; }, QStringLiteral("Change default city ? "),
         [this] {
             return QStringLiteral("Use ") + txtMapCity->Text()
                    + QStringLiteral(" for your default city for weather and maps?");
         },
         info, 0, [this](Outcome &) { SaveDefaultCity(); },
         [&](Outcome &o) {
             gDefaultCity = st.mSavedDefaultCity;
             st.mDefaultCityChanged = false;
             allow(o);
         },
         refuseAt(tab3, txtMapCity)},
        {[&] { return st.mMapProviderChanged; }, QStringLiteral("Change map provider ? "),
         [this] { return QStringLiteral("Use ") + chosenMapProvider() + QStringLiteral(" for future maps ?"); },
         info, 0,
         [&](Outcome &o) {
             SaveMapSetting();
             allow(o);
         },
         [&](Outcome &o) {
             gMapProvider = st.mSavedMapProvider;
             st.mMapProviderChanged = false;
             // The toolbar is refreshed after gMapProvider is back, not before, or it would go on
             // showing the declined provider.
             SetToolBarMapCaptions();
             allow(o);
         },
         refuseAt(tab3, nullptr)},
        {[&] { return st.mStateChanged; }, QStringLiteral("Change default state to use for maps ? "),
         [this] { return QStringLiteral("Use ") + cboState->Text().left(18).trimmed() + QStringLiteral(" for future maps ?"); },
         info, 0, [this](Outcome &) { SaveCboState(); },
         [&](Outcome &) {
             gMapStateText = st.mSavedMapStateText;
             st.mStateChanged = false;
             // The default state takes part in the map captions too, so declining it also needs
             // the refresh.
             SetToolBarMapCaptions();
         },
         refuseAt(tab3, nullptr)},
        {[&] { return st.mSalesTaxRateChanged; }, QStringLiteral("Sales Tax has changed "),
         [] { return QStringLiteral("You have made changes to Sales Tax rate, Save Changes ?"); }, info, 0,
         [&](Outcome &o) {
             // The rate and the on/off status have separate questions but share this save. The
             // status question comes next and reads its own flag afresh.
             SaveSalesTax();
             keepLeaveSave(LeaveTopic::SalesTax);
             allow(o);
         },
         [&](Outcome &o) {
             gAddSalesTax = st.mSavedAddSalesTax;
             st.mSalesTaxRateChanged = false;
             // Declining also undoes a rate that was already stored when the user left the box.
             putBackLeaveSave(LeaveTopic::SalesTax);
             allow(o);
         },
         refuseAt(tab4, txtTaxRate)},
        {[&] { return st.mSalesTaxChanged; }, QStringLiteral("Sales tax status changed"),
         [] { return QStringLiteral("A change to the status of sales tax has changed, Save this change ?"); }, info, 0,
         [&](Outcome &o) {
             SaveSalesTax();
             allow(o);
         },
         [&](Outcome &o) {
             gAddSalesTax = st.mSavedAddSalesTax;
             st.mSalesTaxChanged = false;
             allow(o);
         },
         refuseAt(tab4, nullptr)},
        {[&] { return (st.mPayrollTaxRateChanged || st.mPayrollTaxChanged) && !st.mPayrollSaved; },
         QStringLiteral("payroll Tax has changed "),
         [] { return QStringLiteral("You have made changes to Payroll Tax, Save Changes ?"); }, info, 0,
         [this](Outcome &o) {
             SavePayRollTax();
             // Going on without a payroll rate was declined inside the save, so Yes turns into a
             // refusal: the window stays and the questions end. Only a save that was not refused
             // is kept against the put-back at unload.
             if (st.mPayrollRateRefused) {
                 o.refused = true;
                 o.stop = true;
             } else {
                 keepLeaveSave(LeaveTopic::Payroll);
             }
         },
         [&](Outcome &o) {
             // One question covers both the rate and the switch, so both flags go together; one
             // left set would count as a change again.
             st.mPayrollTaxRateChanged = st.mPayrollTaxChanged = false;
             putBackLeaveSave(LeaveTopic::Payroll);
             allow(o);
         },
         [this](Outcome &o) {
             o.refused = o.stop = true;
             // The refusal holds either way, but a disabled box cannot take the focus, so the user
             // is led there only when it is enabled.
             if (txtPayRollTaxRate->isEnabled())
                 sendBackTo(QStringLiteral("picTab4"), txtPayRollTaxRate);
         }},
        {[&] { return st.mProfitChanged; }, QStringLiteral("Profit amount has changed "),
         [] { return QStringLiteral("You have made changes to Profit Amount, Save Changes ?"); }, info, 0,
         [this](Outcome &) { SaveProfit(); }, [&](Outcome &) { st.mProfitChanged = false; },
         refuseAt(tab4, txtProfit)},
        {[&] { return st.mOverheadChanged; }, QStringLiteral("Overhead amount has changed "),
         [] { return QStringLiteral("You have made changes to Overhead Amount, Save Changes ?"); }, info, 0,
         [this](Outcome &) { SaveOverHead(); },
         [&](Outcome &o) {
             // Unlike the rounding topics, there is no setting to put back here; dropping the flag
             // is the whole of No.
             st.mOverheadChanged = false;
             allow(o);
         },
         refuseAt(tab4, txtOverHead)},
        {[&] { return st.mMaterialRoundingChanged; }, QStringLiteral("Material rounding has changed "),
         [] { return QStringLiteral("You have made changes to Material Rounding, Save Changes ?"); }, info, 0,
         [this](Outcome &) { SaveRoundMaterials(); },
         [&](Outcome &o) {
             gRoundUpMaterials = st.mSavedRoundUpMaterials;
             st.mMaterialRoundingChanged = false;
             allow(o);
         },
         refuseAt(tab2, nullptr)},
        {[&] { return st.mBidPriceRoundingChanged; }, QStringLiteral("Bid Price rounding has changed "),
         [] { return QStringLiteral("You have made changes to Bid Price Rounding, Save Changes ?"); }, info, 0,
         [this](Outcome &) { SaveRoundBidPrice(); },
         [&](Outcome &o) {
             gRoundUpBidPrice = st.mSavedRoundUpBidPrice;
             st.mBidPriceRoundingChanged = false;
             allow(o);
         },
         refuseAt(QString(), nullptr)},
        {[&] { return st.mSquaresRoundingChanged; }, QStringLiteral("Squares rounding has changed "),
         [] { return QStringLiteral("You have made changes to Squares Rounding, Save Changes ?"); }, info, 0,
         [&](Outcome &o) {
             SaveSquaresRounding();
             allow(o);
         },
         [&](Outcome &o) {
             gRoundUpSquares = st.mSavedRoundUpSquares;
             st.mSquaresRoundingChanged = false;
             allow(o);
         },
         refuseAt(tab2, nullptr)},
        {[&] { return st.mValleyWasteChanged || st.mValleyWasteTextChanged; },
         QStringLiteral("The text in Valley Waste has changed "),
         [] { return QStringLiteral("Changes have been made to Valley Waste, Save changes ?"); }, info, 0,
         [this](Outcome &) { SaveValleyWaste(); },
         [&](Outcome &o) {
             gAddForValleyWaste = st.mSavedAddForValleyWaste;
             st.mValleyWasteChanged = st.mValleyWasteTextChanged = false;
             allow(o);
         },
         refuseAt(tab2, txtValleyWaste)},
        {[&] { return st.mHipWasteChanged || st.mHipWasteTextChanged; },
         QStringLiteral("The text in Hip Waste has changed "),
         [] { return QStringLiteral("Changes have been made to Hip Waste, Save changes ?"); }, info, 0,
         [&](Outcome &o) {
             // A false result leaves the outcome as it was and the loop goes on to the next
             // question.
             if (SaveHipWaste())
                 allow(o);
         },
         [&](Outcome &o) {
             // The switch and the typed amount have a flag each but share one question, so No
             // clears both.
             gAddForHipWaste = st.mSavedAddForHipWaste;
             st.mHipWasteChanged = st.mHipWasteTextChanged = false;
             allow(o);
         },
         refuseAt(tab2, txtHipWaste)},
        {[&] { return st.mRakeWasteChanged || st.mRakeWasteTextChanged; },
         QStringLiteral("The text in Rake Waste has changed "),
         [] { return QStringLiteral("Changes have been made to Rake Waste, Save changes ?"); }, info, 0,
         [this](Outcome &) { SaveRakeWaste(); },
         [&](Outcome &o) {
             // Rake waste puts back two settings, where valley and hip waste put back one each.
             gAddForRakeWaste = st.mSavedAddForRakeWaste;
             gRakeWaste = st.mSavedRakeWaste;
             st.mRakeWasteChanged = st.mRakeWasteTextChanged = false;
             allow(o);
         },
         refuseAt(tab2, txtRakeWaste)},
        {[&] { return picProgressBar->isVisible() || backuper->running(); }, QStringLiteral("File copy in progress  "),
         [] { return QStringLiteral("Files were not done copying, Exit program ?"); }, vbInformation | vbYesNo, 0,
         [&](Outcome &o) {
             // This entry has saves set to false, so a running copy is asked about even when the
             // changes are dropped without questions. Yes only requests the stop; closeEvent waits
             // for the copy to end.
             stopCopy();
             allow(o);
         },
         refuseAt(QString(), nullptr), refuseAt(QString(), nullptr), false},
        {[&] { return st.mAutoFlashDataChanged; }, QStringLiteral("Saves changes ?"),
         [] { return QStringLiteral("Save your changes to auto update ?"); }, question | vbMsgBoxHelpButton, 139,
         [this](Outcome &) { saveSteps(); },
         [&](Outcome &o) {
             gAutoFlashDataUpdates = st.mSavedAutoFlashData;
             st.mAutoFlashDataChanged = false;
             allow(o);
         },
         refuseAt(QString(), nullptr)},
        {[&] { return st.mCheckUpdatesChanged; }, App::Title(),
         [] {
             return QStringLiteral("You have made changes to check for program updates.\r\n"
                                   "Do you want to save these changes ?");
         },
         question, 0,
         [this](Outcome &) {
             SaveAutoProgramUpdates();
             // Cleared after the save, so if the save throws, the topic stays marked as changed.
             st.mCheckUpdatesChanged = false;
         },
         [&](Outcome &o) {
             gAutoCheckForUpdates = st.mSavedAutoCheck;
             st.mCheckUpdatesChanged = false;
             allow(o);
         },
         refuseAt(QString(), nullptr)},
        {[&] { return st.mFixedFontChanged; }, App::Title(),
         [] { return QStringLiteral("You have made changes to you fixed width font name\r\nSave these changes ?"); },
         question | vbMsgBoxHelpButton, 126,
         [&](Outcome &o) {
             SaveFixedWidthFont();
             allow(o);
         },
         [&](Outcome &o) {
             gFixedWidthFontName = st.mSavedFixedFontName;
             st.mFixedFontChanged = false;
             allow(o);
         },
         refuseAt(QString(), nullptr)},
        {[&] { return st.mFontSizeChanged; }, App::Title(),
         [] { return QStringLiteral("You have made changes to you fixed width font Size\r\nSave these changes ?"); },
         question | vbMsgBoxHelpButton, 126,
         [&](Outcome &o) {
             SaveFixedWidthFontIndex();
             allow(o);
         },
         [&](Outcome &o) {
             st.mFontSizeChanged = false;
             allow(o);
         },
         refuseAt(QString(), nullptr)},
        {[&] { return st.mPrintCopiesChanged; }, QStringLiteral("Save changes ?"),
         [] { return QStringLiteral("You have made changes to your # of Print Copies\r\nSave these changes ?"); },
         vbExclamation | vbYesNoCancel, 0, [this](Outcome &) { SavePrintCopies(); },
         [&](Outcome &o) {
             st.mPrintCopiesChanged = false;
             allow(o);
         },
         refuseAt(QString(), nullptr)},
    };
    markLeaveSavesForClosing();
    Outcome outcome{Cancel};
    // Taken before the first answer, so followPutBack can compare the settings as they were with
    // those the answers leave.
    const OptionValues before = OptionValues::take();
    // Goes through the questions in order until one sets stop. With dropChanges true, each changed
    // topic gets its No without a message box, so with city and profit changed both are dropped
    // silently, while a running copy is still asked about.
    auto ask = [&](bool dropChanges) {
        for (int k = 0; k < questions.size() && !outcome.stop; ++k) {
            const Question &q = questions[k];
            try {
                if (!q.condition())
                    continue;
                if (dropChanges && q.saves) {
                    q.no(outcome);
                    continue;
                }
                // The text is built here, at the moment of asking.
                const MsgBoxResult answer =
                    MsgBox(q.text(), q.style, q.title, q.help ? gHelpFile : QString(), q.help);
                // An AppError thrown by an answer skips the rest of that answer, including its
                // allow, but not the questions after it.
                if (answer == MsgBoxResult::Yes)
                    q.yes(outcome);
                else if (answer == MsgBoxResult::No)
                    q.no(outcome);
                else
                    q.cancel(outcome);
            } catch (const AppError &) {
                // A failing step is skipped; the next question is asked.
            }
        }
    };
    // A close with no change to save writes nothing, so it asks nothing
    // about the file either.
    const bool changes = std::any_of(questions.cbegin(), questions.cend(),
                                     [](const Question &q) { return q.saves && q.condition(); });
    // Three ways from here: with no change to save, only the copy question can come up; if the
    // options file may not be written, the changes are dropped; otherwise the questions run inside
    // one rewrite, so the saves they cause belong together. A close with only a copy running takes
    // the first way.
    if (!changes) {
        ask(false);
    } else if (!privateprofile::MayWrite(DataFile(QStringLiteral("Appsettings.ini")), QStringLiteral("your options"))) {
        // No leaves the file as it is: every change is dropped as its own
        // No would drop it, and the window goes.
        ask(true);
    } else if (!saveAsOneRewrite([&] { ask(false); })) {
        // The answers saved nothing: the window stays with what it showed.
        Cancel = true;
        // Returns before the sales tax switch and the estimate's figures are touched, since the
        // window is staying.
        return;
    }
    // Leaving, a sales tax switch whose save was declined goes back to the
    // one the file holds, as No and Save put it back.
    if (!Cancel)
        gAddSalesTax = st.mSavedAddSalesTax;
    // The estimate's figures follow what the answers left in force, once
    // every answer is given.
    followPutBack(before);
}

// May run twice for one closing. The first event asks the questions and, if a copy is still
// running, is ignored with mCloseConfirmed set; the next one finds the flag, skips the questions
// and unloads.
void frmOptions::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    if (!mCloseConfirmed)
        Form_QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    // A copy still running is told to stop; the window goes once it has.
    if (backuper->running()) {
        // Both flags are needed: mCloseConfirmed spares the user a second round of questions, and
        // mCloseAfterRun records that a close is waiting for the copy.
        mCloseConfirmed = true;
        mCloseAfterRun = true;
        event->ignore();
        return;
    }
    runUnloadCode();
    QWidget::closeEvent(event);
}

// Asks the copy to stop but does not wait for it, so running() can still be true afterwards.
// Callers must check it before letting the window go.
void frmOptions::stopCopy()
{
    setScreenMousePointer(0);
    backuper->Cancel();
}

// Closes on behalf of the program, without questions. True means the unload code has run and the
// window can go now; false means a copy was still running and the close is left for when it ends.
bool frmOptions::queryUnloadByCode()
{
    if (!backuper->running()) {
        runUnloadCode();
        return true;
    }
    stopCopy();
    // Set together so that the later close asks nothing, and so that Form_Unload does not bring
    // another window to the front while the program is going.
    mCloseConfirmed = mCloseAfterRun = mGoesWithProgram = true;
    return false;
}

void frmOptions::runUnloadCode()
{
    // The unload code can be reached from closeEvent and from queryUnloadByCode, but must run
    // once. The flag is set before Form_Unload starts, so a call arriving during the unload does
    // nothing.
    if (!std::exchange(mUnloadCodeRan, true))
        Form_Unload();
}

void frmOptions::Form_Unload()
{
    hideTip();
    // Closed without Save and without a Yes: nothing saved on leaving a box stays.
    putBackLeaveSaves();
    // The put-back comes first, and only then are the marks of changed topics and declined rates
    // wiped, so they are not taken for new changes later.
    st.mWeatherProviderChanged = st.mDefaultCityChanged = st.mMapProviderChanged = st.mStateChanged = false;
    st.mSalesTaxChanged = st.mSalesTaxRateChanged = st.mPayrollTaxChanged = st.mPayrollTaxRateChanged = false;
    st.mProfitChanged = st.mOverheadChanged = st.mMaterialRoundingChanged = st.mBidPriceRoundingChanged = false;
    st.mSquaresRoundingChanged = false;
    st.mValleyWasteChanged = st.mValleyWasteTextChanged = st.mHipWasteChanged = st.mHipWasteTextChanged = false;
    st.mRakeWasteChanged = st.mRakeWasteTextChanged = false;
    st.mPayrollSaved = false;
    st.mDeclinedSalesTaxRate.clear();
    st.mDeclinedPayrollRate.clear();
    // Read and emptied in one step, so an old opener's name is not used for a later close.
    const QString opener = std::exchange(st.mCallingForm, QString());
    if (!mGoesWithProgram)
        backToOpener(opener);
}

// Brings back the window that opened the options. An empty name, or one that is no longer found,
// falls back to TEGDESK; if that is not found either, nothing is shown.
void frmOptions::backToOpener(const QString &opener)
{
    QWidget *back = opener.isEmpty() ? nullptr : Forms::find(opener);
    if (!back)
        back = Forms::find(QStringLiteral("TEGDESK"));
    if (!back)
        return;
    // Shown first, because a hidden window can be neither raised nor activated to any effect.
    back->show();
    back->raise();
    back->activateWindow();
}
