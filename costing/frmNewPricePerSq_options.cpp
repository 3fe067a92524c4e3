// The job options of the first tab: pitch, layers, tear-off, sheathing, OSB
// price and sales tax, their description and the order of the arithmetic
// each change runs.
#include "costing/frmNewPricePerSq.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QApplication>

#include <utility>

namespace {

Currency rateOf(const QString &text)
{
    return Currency::fromDouble(Val(text));
}

void showRateMessage(const QString &text)
{
    MsgBox(QStringLiteral("You have entered tax rate of ") + Format(Val(text), QStringLiteral("Percent"))
               + QStringLiteral("\r\n\r\nEnter a tax rate of .13 or lower"),
           MsgBoxStyle::vbOKOnly, App::Title());
    QApplication::restoreOverrideCursor();
}

} // namespace

bool frmNewPricePerSq::TaxRateAllowed(const QString &text)
{
    return Val(text) <= 0.13;
}

void frmNewPricePerSq::fillPitch()
{
    cboPitch->Clear();
    cboPitch->AddItem(QStringLiteral("Flat"));
    cboPitch->AddItem(QStringLiteral("1/12 Pitch"));
    for (int i = 2; i <= 12; ++i)
        cboPitch->AddItem(QStringLiteral("%1/12").arg(i));
    cboPitch->AddItem(QStringLiteral("Over 12/12"));
}

void frmNewPricePerSq::displaybidinfo()
{
    try {
        const QString p = cboPitch->ListIndex() >= 0 ? cboPitch->Text() : QString();
        const QString y = cboLayers->ListIndex() >= 0 ? cboLayers->Text() : QString();
        QString text = QStringLiteral("Roof Pitch  ") + p;
        QString row3 = QStringLiteral("Install roofing");
        QString row8 = QStringLiteral("Total New Work or Recover");
        if (ckTearoff->Value() == 1 && ckSheathing->Value() == 1) {
            text = QStringLiteral(" Roof Pitch  ") + p + QStringLiteral(",   Tearoff ") + y
                + QStringLiteral(",   Install Sheathing");
            row3 = QStringLiteral("Install roofing and sheathing");
            row8 = QStringLiteral("Price with tearoff and sheathing");
        } else if (ckTearoff->Value() == 1) {
            text = QStringLiteral(" Roof Pitch ") + p + QStringLiteral(",     Tearoff ") + y;
            row8 = QStringLiteral("Price with tearoff");
        }
        GridTotalPrice->setTextMatrix(3, 1, row3);
        GridTotalPrice->setTextMatrix(8, 1, row8);
        for (Label *label : {Label25, Label6, Label19, Label4})
            label->setCaption(text);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub displaybidinfo"), QStringLiteral("Sub displaybidinfo"), 0, e.number(),
                   e.description(), rowCountsHeading());
    }
}

void frmNewPricePerSq::cboPitch_Click()
{
    if (mLoading)
        return;
    displaybidinfo();
    CopyTearOffPriceToTotalPrice();
    CopyLaborPriceToTotalPrice();
    if (ckSheathing->Value() == 1)
        AddOSBLaborToLayLabor();
    AddUpTotalPriceColumns();
    handOptionsToEstimate();
}

void frmNewPricePerSq::cboLayers_Click()
{
    displaybidinfo();
    CopyTearOffPriceToTotalPrice();
    AddUpTotalPriceColumns();
    handOptionsToEstimate();
}

// The job's options are the estimate's: a change made here is made there.
// A change the estimate is handing over is the estimate's, not this window's.
void frmNewPricePerSq::handOptionsToEstimate()
{
    if (mLoading)
        return;
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    if (!desk || desk->takeWorksheetOptions())
        mSeen = currentOptions();
}

frmNewPricePerSq::Options frmNewPricePerSq::currentOptions() const
{
    Options now;
    now.tearOff = ckTearoff->Value() == 1 ? 1 : 0;
    now.layers = cboLayers->ListIndex();
    now.sheathing = ckSheathing->Value() == 1 ? 1 : 0;
    now.pitch = cboPitch->ListIndex();
    if (TEGDESK *d = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK"))))
        now.deskPitch = d->cboPitch->ListIndex();
    return now;
}

void frmNewPricePerSq::settleOptions()
{
    mSettled = currentOptions();
    mSeen = *mSettled;
}

// Each choice on its own: one changed here keeps its settled value while
// the estimate changes another.
void frmNewPricePerSq::keepEstimateOptions()
{
    if (!mSettled) {
        settleOptions();
        return;
    }
    const Options now = currentOptions();
    if (now.tearOff != mSeen.tearOff)
        mSettled->tearOff = now.tearOff;
    if (now.layers != mSeen.layers)
        mSettled->layers = now.layers;
    if (now.sheathing != mSeen.sheathing)
        mSettled->sheathing = now.sheathing;
    if (now.pitch != mSeen.pitch || now.deskPitch != mSeen.deskPitch) {
        mSettled->pitch = now.pitch;
        mSettled->deskPitch = now.deskPitch;
    }
    mSeen = now;
}

// The options go back through the estimate, which owns them: its squares,
// material rows and panel follow, and so do this window's boxes. Only the
// choices changed here go back; what the estimate changed stands, however
// it was changed there.
void frmNewPricePerSq::putBackOptions()
{
    keepEstimateOptions();
    if (currentOptions() == *mSettled)
        return;
    const Options was = *mSettled;
    const bool wasPuttingBack = std::exchange(mPuttingBack, true);
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")))) {
        d->putBackOptions({was.tearOff == 1, was.layers, was.sheathing == 1}, was.deskPitch);
    } else {
        ckTearoff->setValue(was.tearOff);
        if (was.layers >= 0)
            cboLayers->setListIndex(was.layers);
        ckSheathing->setValue(was.tearOff == 1 ? was.sheathing : 0);
        if (was.pitch >= 0)
            cboPitch->setListIndex(was.pitch);
    }
    mPuttingBack = wasPuttingBack;
    settleOptions();
}

void frmNewPricePerSq::ckTearoff_Click()
{
    if (ckTearoff->Value() == 1) {
        if (cboLayers->ListIndex() < 0)
            cboLayers->setListIndex(0);
        cboLayers->setEnabled(true);
        ckSheathing->setEnabled(true);
        CopyTearOffPriceToTotalPrice();
    } else {
        RemoveTearoffPrice();
        ckSheathing->setValue(0);
        cboLayers->setEnabled(false);
        ckSheathing->setEnabled(false);
    }
    displaybidinfo();
    CopyProfitToTotalPrice();
    AddUpTotalPriceColumns();
    SetToolTipsBottomRow();
    handOptionsToEstimate();
}

// Asked when sheathing is ticked; a job being opened is told once it is on
// screen, by the estimate.
bool frmNewPricePerSq::osbPriceWanted() const
{
    if (mPuttingBack || ckSheathing->Value() != 1 || Val(txtOSBPrice->Text()) != 0)
        return false;
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    return !desk || !desk->openingJob();
}

void frmNewPricePerSq::ckSheathing_Click()
{
    if (osbPriceWanted()) {
        MsgBox(QStringLiteral("Please enter a material price for OSB"), MsgBoxStyle::vbOKOnly,
               QStringLiteral("Missing information"));
        ManagePics(QStringLiteral("picTab1"));
        // A hidden worksheet cannot take the focus; the box is in front for when it shows.
        if (isVisible() && txtOSBPrice->isEnabled())
            txtOSBPrice->setFocus();
    }
    CopyProfitToTotalPrice();
    CopyTearOffPriceToTotalPrice();
    if (ckSheathing->Value() == 1)
        AddOSBLaborToLayLabor();
    else
        CopyLaborPriceToTotalPrice();
    displaybidinfo();
    AddOSBMaterialToMaterialGrid();
    TotalMaterialColumnsGrid();
    CopyMaterialToBidPrice();
    AddUpTotalPriceColumns();
    SetToolTipsBottomRow();
    handOptionsToEstimate();
}

// A rate above .13 is refused: the grids, the estimate and the saved setting
// go back to the rate accepted before the typing began. The keys typed on
// the way (an empty box, a lone ".") only show their figures meanwhile.
void frmNewPricePerSq::ckTax_Click()
{
    if (ckTax->Value() == 1) {
        mAddTax = true;
        txtTaxRate->setEnabled(true);
        if (TaxRateAllowed(txtTaxRate->Text())) {
            mTaxRate = rateOf(txtTaxRate->Text());
            mTaxRateText = txtTaxRate->Text();
        }
    } else {
        mAddTax = false;
        mTaxRate = Currency();
    }
    TotalMaterialColumnsGrid();
    CopyMaterialToBidPrice();
    AddUpTotalPriceColumns();
    ClipGrid();
    SetToolTipsBottomRow();
}

void frmNewPricePerSq::txtTaxRate_Change()
{
    if (ckTax->Value() != 1)
        return;
    mAddTax = true;
    mTaxRate = rateOf(TaxRateAllowed(txtTaxRate->Text()) ? txtTaxRate->Text() : mTaxRateText);
    TotalMaterialColumnsGrid();
    CopyMaterialToBidPrice();
    AddUpTotalPriceColumns();
    ClipGrid();
}

// What the box holds as the user comes to it is the rate in force, also when
// it was typed and left without a check (the window hidden meanwhile).
void frmNewPricePerSq::txtTaxRate_GotFocus()
{
    if (TaxRateAllowed(txtTaxRate->Text()))
        mTaxRateText = txtTaxRate->Text();
}

void frmNewPricePerSq::txtTaxRate_KeyPress(int &KeyAscii)
{
    numbersOnly(KeyAscii, txtTaxRate);
    if (KeyAscii != 0 && KeyAscii != 3) // a copy types nothing
        mTaxRateTyped = true;
}

void frmNewPricePerSq::txtTaxRate_Validate(bool &Cancel)
{
    if (!TaxRateAllowed(txtTaxRate->Text())) {
        refuseTaxRate();
        Cancel = true;
        return;
    }
    mTaxRateText = txtTaxRate->Text();
    if (ckTax->Value() == 1)
        mTaxRate = rateOf(txtTaxRate->Text());
    TotalMaterialColumnsGrid();
    CopyMaterialToBidPrice();
    AddUpTotalPriceColumns();
}

void frmNewPricePerSq::CheckTaxRate()
{
    if (!TaxRateAllowed(txtTaxRate->Text())) {
        refuseTaxRate();
        return;
    }
    mTaxRateText = txtTaxRate->Text();
    mTaxRateTyped = false;
}

// The box shows the rate in force again, selected for the next try.
void frmNewPricePerSq::refuseTaxRate()
{
    showRateMessage(txtTaxRate->Text());
    txtTaxRate->setText(mTaxRateText);
    txtTaxRate->selectAll();
    if (isVisible() && txtTaxRate->isEnabled())
        txtTaxRate->setFocus();
}

void frmNewPricePerSq::txtOSBPrice_KeyPress(int &KeyAscii)
{
    numbersOnly(KeyAscii, txtOSBPrice);
}

void frmNewPricePerSq::txtOSBPrice_Change()
{
    AddOSBMaterialToMaterialGrid();
    TotalMaterialColumnsGrid();
    CopyMaterialToBidPrice();
    AddUpTotalPriceColumns();
    ClipGrid();
}
