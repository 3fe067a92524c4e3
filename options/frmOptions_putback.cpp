// Settings put back: a save the settings file refused counts for nothing,
// and a change the user declined leaves no value of it in force.
#include "options/frmOptions.h"

#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/system/msgbox.h"
#include "ui/basMapWeather.h"

#include <QScopeGuard>
#include <utility>

bool frmOptions::saveAsOneRewrite(const std::function<void()> &steps)
{
    if (mBatchOpen) {
        steps();
        return true;
    }
    const OptionValues values = OptionValues::take();
    const State marks = st;
    const QString path = DataFile(QStringLiteral("Appsettings.ini"));
    savefile::Failure failure;
    bool written = false;
    {
        ProfileTransaction batch(path);
        mCopyDue = false;
        mBatchOpen = true;
        auto closeBatch = qScopeGuard([this] { mBatchOpen = false; });
        steps();
        closeBatch.dismiss();
        mBatchOpen = false;
        written = batch.commit(failure);
    }
    if (written) {
        if (std::exchange(mCopyDue, false))
            settingsCopy();
        return true;
    }
    const OptionValues refused = OptionValues::take();
    values.putBack();
    st = marks;
    putBackUnsaved();
    followPutBack(refused);
    MsgBox(savefile::failureText(path, failure)
               + QStringLiteral("\r\n\r\nYour options were not saved. They stay in this window: "
                                "once the file can be written, save them again."),
           MsgBoxStyle::vbExclamation, QStringLiteral("Options not saved"));
    return false;
}

void frmOptions::putBackUnsaved()
{
    gAddSalesTax = st.mSavedAddSalesTax;
    gAddPayRollTax = st.mSavedAddPayRollTax;
    gRoundUpMaterials = st.mSavedRoundUpMaterials;
    gRoundUpBidPrice = st.mSavedRoundUpBidPrice;
    gRoundUpSquares = st.mSavedRoundUpSquares;
    gAddForValleyWaste = st.mSavedAddForValleyWaste;
    gAddForHipWaste = st.mSavedAddForHipWaste;
    gAddForRakeWaste = st.mSavedAddForRakeWaste;
    gRakeWaste = st.mSavedRakeWaste;
    gMapProvider = st.mSavedMapProvider;
    gWeatherProvider = st.mSavedWeatherProvider;
    gDefaultCity = st.mSavedDefaultCity;
    gMapStateText = st.mSavedMapStateText;
    gAutoFlashBidUpdates = st.mSavedAutoFlashBid;
    gAutoFlashDataUpdates = st.mSavedAutoFlashData;
    gAutoCheckForUpdates = st.mSavedAutoCheck;
    gFixedWidthFontName = st.mSavedFixedFontName;
}

void frmOptions::followPutBack(const OptionValues &before)
{
    const OptionValues now = OptionValues::take();
    followEstimate(before);
    followCosting(before);
    if (!now.sameMapWeather(before)) {
        SetToolBarMapCaptions();
        SetToolBarWeatherCaptions();
    }
}

void frmOptions::followEstimate(const OptionValues &before)
{
    const OptionValues now = OptionValues::take();
    const OptionValues &shown = mShownWith;
    TEGDESK *desk = IsFormLoaded(QStringLiteral("TEGDESK")) ? Forms::get<TEGDESK>() : nullptr;
    const bool squares = !now.sameSquares(before) || !now.sameSquares(shown);
    const bool materials = now.roundUpMaterials != before.roundUpMaterials
                           || now.roundUpMaterials != shown.roundUpMaterials;
    const bool bid = now.roundUpBidPrice != before.roundUpBidPrice || now.roundUpBidPrice != shown.roundUpBidPrice;
    if (desk && (squares || materials || bid))
        desk->recountEstimate();
    mShownWith = now;
}

void frmOptions::followCosting(const OptionValues &before)
{
    if (OptionValues::take().sameCosting(before))
        return;
    if (IsFormLoaded(QStringLiteral("frmDetailCost"))) {
        frmDetailCost *costing = Forms::get<frmDetailCost>();
        costing->DisplayRightGridTotalRows();
        costing->DisplayLaborGridTotalRows();
        costing->CalcJobCostTotal();
    } else {
        recapRate(5, gProfitRate);
        recapRate(6, gOverheadRate);
    }
}

void frmOptions::forgetTaxes()
{
    const OptionValues before = OptionValues::take();
    gAddSalesTax = st.mSavedAddSalesTax;
    gAddPayRollTax = st.mSavedAddPayRollTax;
    mLoading = true;
    showTaxes();
    mLoading = false;
    st.mSalesTaxRateChanged = st.mSalesTaxChanged = false;
    st.mPayrollTaxRateChanged = st.mPayrollTaxChanged = false;
    // The estimate follows once the close has asked about the rest.
    followCosting(before);
}
