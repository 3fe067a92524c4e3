// The estimate defaults: rounding, waste, sales and payroll tax, profit and
// overhead, in [DetailCost] of Appsettings.ini.
#include "options/frmOptions.h"

#include "app/mBasVistaPaths.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "ui/NumberLimit.h"
#include "platform/controls/forms.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

namespace {
const QString kDetailCost = QStringLiteral("DetailCost");

// Select all and copy change nothing; a cut or a paste shows as a change.
bool editsText(int KeyAscii)
{
    return KeyAscii >= 32 || KeyAscii == 8;
}

// The settings a step writes together go in one rewrite of the file.
QString settingsPath()
{
    return DataFile(QStringLiteral("Appsettings.ini"));
}

TEGDESK *estimateWindow()
{
    return IsFormLoaded(QStringLiteral("TEGDESK")) ? Forms::get<TEGDESK>() : nullptr;
}

template<typename F>
void onEstimate(F &&f)
{
    if (TEGDESK *desk = estimateWindow())
        f(desk);
}

frmDetailCost *detailCostWindow()
{
    return IsFormLoaded(QStringLiteral("frmDetailCost")) ? Forms::get<frmDetailCost>() : nullptr;
}

// The detail costing's totals follow each save at once, while it is loaded.
template<typename F>
void onDetailCost(F &&f)
{
    if (frmDetailCost *w = detailCostWindow())
        f(w);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The leading number of a box's text; a text without one counts as 0.
double valueOf(const TextBox *box)
{
    return Val(box->Text());
}

Currency currencyOf(const TextBox *box)
{
    try {
        return CCur(valueOf(box));
    } catch (const AppError &) {
        return Currency();
    }
}

// A rate times 100, as the labels and questions show it.
QString percentText(double rate)
{
    return CStr(CCur(rate * 100));
}

// A box's rate times 100, read exactly where the box holds a plain number:
// a large rate read through a double shows digits it does not have.
QString percentOf(const TextBox *box)
{
    try {
        return CStr(Currency::fromText(box->Text().trimmed()) * Currency::fromInt(100));
    } catch (const AppError &) {
        return percentText(valueOf(box));
    }
}

bool ticked(const CheckBox *box)
{
    return box->Value() == 1;
}
} // namespace

void frmOptions::connectEstimateDefaults()
{
    for (int k = 0; k < 2; ++k) {
        connect(OptRoundTotalSquares[k], &OptionButton::Click, this, [this, k] { OptRoundTotalSquares_Click(k); });
        connect(OptRoundMaterials[k], &OptionButton::Click, this, [this, k] { OptRoundMaterials_Click(k); });
        connect(OptRoundBidPrice[k], &OptionButton::Click, this, [this, k] { OptRoundBidPrice_Click(k); });
    }
    connect(ckValleyWaste, &CheckBox::Click, this,
            [this] { wasteCheck_Click(ckValleyWaste, txtValleyWaste, gAddForValleyWaste, st.mValleyWasteChanged); });
    connect(ckHipWaste, &CheckBox::Click, this,
            [this] { wasteCheck_Click(ckHipWaste, txtHipWaste, gAddForHipWaste, st.mHipWasteChanged); });
    connect(ckRakeWaste, &CheckBox::Click, this,
            [this] { wasteCheck_Click(ckRakeWaste, txtRakeWaste, gAddForRakeWaste, st.mRakeWasteChanged); });
    connect(txtValleyWaste, &TextBox::KeyPress, this,
            [this](int &k) { wasteKeyPress(k, txtValleyWaste, st.mValleyWasteTextChanged); });
    connect(txtHipWaste, &TextBox::KeyPress, this,
            [this](int &k) { wasteKeyPress(k, txtHipWaste, st.mHipWasteTextChanged); });
    connect(txtRakeWaste, &TextBox::KeyPress, this,
            [this](int &k) { wasteKeyPress(k, txtRakeWaste, st.mRakeWasteTextChanged); });
    connect(txtValleyWaste, &TextBox::Change, this, &frmOptions::txtValleyWaste_Change);
    connect(txtRakeWaste, &TextBox::Change, this, &frmOptions::txtRakeWaste_Change);
    connect(ckSalesTax, &CheckBox::Click, this, &frmOptions::ckSalesTax_Click);
    connect(ckPayrollTax, &CheckBox::Click, this, &frmOptions::ckPayrollTax_Click);
    connect(txtTaxRate, &TextBox::KeyPress, this, [this](int &k) { rateKeyPress(k, txtTaxRate, st.mSalesTaxRateChanged); });
    connect(txtPayRollTaxRate, &TextBox::KeyPress, this,
            [this](int &k) { rateKeyPress(k, txtPayRollTaxRate, st.mPayrollTaxRateChanged); });
    connect(txtProfit, &TextBox::KeyPress, this, [this](int &k) { rateKeyPress(k, txtProfit, st.mProfitChanged); });
    connect(txtOverHead, &TextBox::KeyPress, this, [this](int &k) { rateKeyPress(k, txtOverHead, st.mOverheadChanged); });
    connect(txtTaxRate, &TextBox::Change, this, &frmOptions::txtTaxRate_Change);
    connect(txtPayRollTaxRate, &TextBox::Change, this, &frmOptions::txtPayRollTaxRate_Change);
    connect(txtProfit, &TextBox::Change, this, &frmOptions::txtProfit_Change);
    connect(txtOverHead, &TextBox::Change, this, &frmOptions::txtOverHead_Change);
    connect(txtTaxRate, &TextBox::Validate, this, &frmOptions::txtTaxRate_Validate);
    connect(txtPayRollTaxRate, &TextBox::Validate, this, &frmOptions::txtPayRollTaxRate_Validate);
}

// Rounding.

void frmOptions::OptRoundTotalSquares_Click(int Index)
{
    gRoundUpSquares = Index == 0;
    if (!mLoading)
        st.mSquaresRoundingChanged = true;
}

void frmOptions::OptRoundBidPrice_Click(int Index)
{
    gRoundUpBidPrice = Index == 0;
    if (!mLoading)
        st.mBidPriceRoundingChanged = true;
}

void frmOptions::OptRoundMaterials_Click(int Index)
{
    if (mLoading)
        return;
    if (Index == 1) {
        gRoundUpMaterials = false;
        recalcEstimate();
    } else {
        gRoundUpMaterials = true;
    }
    st.mMaterialRoundingChanged = true;
}

void frmOptions::SaveSquaresRounding()
{
    // A save the file refused put the value in force back; the window keeps the choice.
    gRoundUpSquares = OptRoundTotalSquares[0]->Value();
    writeSetting(kDetailCost, QStringLiteral("RoundUpSquares"), boolText(gRoundUpSquares));
    st.mSavedRoundUpSquares = gRoundUpSquares;
    st.mSquaresRoundingChanged = false;
    recalcEstimate();
    settingsCopy();
}

void frmOptions::SaveRoundMaterials()
{
    if (mLoading)
        return;
    bool units = false;
    onEstimate([&](TEGDESK *d) {
        for (int row = 1; row <= 8 && row < d->Grid->Rows(); ++row)
            units = units || Val(d->Grid->TextMatrix(row, 2)) > 0;
    });
    gRoundUpMaterials = OptRoundMaterials[0]->Value();
    writeSetting(kDetailCost, QStringLiteral("RoundUpMaterials"), boolText(gRoundUpMaterials));
    st.mSavedRoundUpMaterials = gRoundUpMaterials;
    st.mMaterialRoundingChanged = false;
    settingsCopy();
    if (units)
        recalcEstimate();
}

void frmOptions::SaveRoundBidPrice()
{
    bool priced = false;
    onEstimate([&](TEGDESK *d) {
        if (d->Grid->Rows() > 15)
            priced = !d->Grid->TextMatrix(13, 2).isEmpty() || !d->Grid->TextMatrix(15, 2).isEmpty();
    });
    writeSetting(kDetailCost, QStringLiteral("RoundUpBidPrice"), boolText(OptRoundBidPrice[0]->Value()));
    gRoundUpBidPrice = readSetting(kDetailCost, QStringLiteral("RoundUpBidPrice"), QStringLiteral("True"))
                           .trimmed()
                           .compare(QLatin1String("True"), Qt::CaseInsensitive)
                       == 0;
    st.mSavedRoundUpBidPrice = gRoundUpBidPrice;
    st.mBidPriceRoundingChanged = false;
    onDetailCost([](frmDetailCost *w) { w->CalcJobCostTotal(); });
    if (priced)
        recalcEstimate();
    settingsCopy();
}

// Waste.

void frmOptions::wasteCheck_Click(CheckBox *box, TextBox *text, bool &addFlag, bool &mark)
{
    if (ticked(box)) {
        text->setEnabled(true);
        addFlag = true;
        // What is typed next replaces the shown value instead of joining it
        // ("0" and a typed 2 would read as 02, a high waste value).
        text->selectAll();
        if (text->isVisible() && !mLoading)
            text->setFocus();
    } else {
        text->setEnabled(false);
        addFlag = false;
    }
    if (!mLoading)
        mark = true;
}

void frmOptions::wasteKeyPress(int &KeyAscii, TextBox *box, bool &mark)
{
    if (KeyAscii == '.' && !keptText(box).startsWith(QLatin1Char('.')))
        return;
    numberKey(KeyAscii, box, NumberBox::Waste);
    if (editsText(KeyAscii))
        mark = true;
}

void frmOptions::highWasteQuestion(TextBox *box, const QString &kind, const QString &lower)
{
    // Restored values are no entry to question; the window's opening asks
    // about a stored high value as it always has.
    if (mRefilling)
        return;
    const QString text = box->Text();
    const double value = Val(text);
    // A text on its way to a value ("0.", "00") names no figure yet.
    if (value == 0 || value >= 30 || text.size() < 2)
        return;
    const QString prompt = QStringLiteral("You have entered a high value for %1 waste of ").arg(kind) + CStr(value)
                           + QStringLiteral("\r\nThis will add ") + Format(100 / value, QStringLiteral("0.00"))
                           + QStringLiteral(" squares for 100 feet of %1\r\nContinue with this this rate ? ").arg(lower);
    const MsgBoxResult answer = MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation,
                                       QStringLiteral("High value entered for %1 Waste").arg(kind));
    if (answer == MsgBoxResult::No) {
        ManagePics(QStringLiteral("picTab2"));
        box->setText(QString());
        sendBackTo(QStringLiteral("picTab2"), box);
    }
}

void frmOptions::txtValleyWaste_Change()
{
    highWasteQuestion(txtValleyWaste, QStringLiteral("Valley"), QStringLiteral("valley"));
}

void frmOptions::txtRakeWaste_Change()
{
    if (!mLoading)
        st.mRakeWasteTextChanged = true;
    highWasteQuestion(txtRakeWaste, QStringLiteral("Rake"), QStringLiteral("Rake"));
    gRakeWaste = currencyOf(txtRakeWaste);
}

int frmOptions::canSaveWaste(CheckBox *box, TextBox *text, const QString &kind, const QString &title)
{
    if (!ticked(box) || valueOf(text) != 0)
        return 0;
    const MsgBoxResult answer =
        MsgBox(QStringLiteral("You have checked the %1 waste checkbox and not entered a value\r\n"
                              "Click yes to continue without entering a value")
                   .arg(kind),
               MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation, QStringLiteral("No value entered for %1 waste").arg(title));
    if (answer == MsgBoxResult::No) {
        sendBackTo(QStringLiteral("picTab2"), text);
        return 2;
    }
    box->setValue(0);
    return 1;
}

int frmOptions::CanSaveValleyWaste()
{
    return canSaveWaste(ckValleyWaste, txtValleyWaste, QStringLiteral("valley"), QStringLiteral("Valley"));
}

int frmOptions::CanSaveHipWaste()
{
    return canSaveWaste(ckHipWaste, txtHipWaste, QStringLiteral("hip"), QStringLiteral("Hip"));
}

int frmOptions::CanSaveRakeWaste()
{
    return canSaveWaste(ckRakeWaste, txtRakeWaste, QStringLiteral("rake"), QStringLiteral("Rake"));
}

bool frmOptions::SaveValleyWaste()
{
    gAddForValleyWaste = ticked(ckValleyWaste);
    gValleyWaste = ticked(ckValleyWaste) ? currencyOf(txtValleyWaste) : Currency();
    {
        ProfileTransaction batch(settingsPath());
        writeNumberSetting(kDetailCost, QStringLiteral("ValleyWaste"), CStr(gValleyWaste));
        if (gValleyWaste == Currency())
            gAddForValleyWaste = false;
        writeSetting(kDetailCost, QStringLiteral("bAddForValleyWaste"), boolText(gAddForValleyWaste));
    }
    st.mValleyWasteChanged = st.mValleyWasteTextChanged = false;
    if (!gAddForValleyWaste)
        gValleyWaste = Currency();
    st.mSavedAddForValleyWaste = gAddForValleyWaste;
    recalcEstimate();
    settingsCopy();
    return false;
}

bool frmOptions::SaveHipWaste()
{
    bool result = false;
    if (ticked(ckHipWaste) && valueOf(txtHipWaste) == 0) {
        const MsgBoxResult answer = MsgBox(QStringLiteral("You have not entered a value for Hip Waste, Continue ? "),
                                           MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation,
                                           QStringLiteral("No value entered for Hip Waste"));
        if (answer == MsgBoxResult::No) {
            sendBackTo(QStringLiteral("picTab2"), txtHipWaste);
            return false;
        }
        result = true;
    }
    gHipWaste = currencyOf(txtHipWaste);
    gAddForHipWaste = ticked(ckHipWaste);
    if (gHipWaste == Currency())
        gAddForHipWaste = false;
    if (!gAddForHipWaste)
        gHipWaste = Currency();
    {
        ProfileTransaction batch(settingsPath());
        writeSetting(kDetailCost, QStringLiteral("bAddForHipWaste"), boolText(gAddForHipWaste));
        writeNumberSetting(kDetailCost, QStringLiteral("HipWaste"), CStr(gHipWaste));
    }
    st.mHipWasteChanged = st.mHipWasteTextChanged = false;
    st.mSavedAddForHipWaste = gAddForHipWaste;
    recalcEstimate();
    settingsCopy();
    return result;
}

bool frmOptions::SaveRakeWaste()
{
    gAddForRakeWaste = ticked(ckRakeWaste);
    gRakeWaste = currencyOf(txtRakeWaste);
    {
        ProfileTransaction batch(settingsPath());
        writeNumberSetting(kDetailCost, QStringLiteral("RakeWaste"), CStr(gRakeWaste));
        if (gRakeWaste == Currency())
            gAddForRakeWaste = false;
        writeSetting(kDetailCost, QStringLiteral("bAddForRakeWaste"), boolText(gAddForRakeWaste));
    }
    st.mRakeWasteChanged = st.mRakeWasteTextChanged = false;
    if (!gAddForRakeWaste)
        gRakeWaste = Currency();
    st.mSavedAddForRakeWaste = gAddForRakeWaste;
    st.mSavedRakeWaste = gRakeWaste;
    recalcEstimate();
    settingsCopy();
    return false;
}

void frmOptions::SaveWasteRounding()
{
    if (st.mBidPriceRoundingChanged)
        SaveRoundBidPrice();
    if (st.mMaterialRoundingChanged)
        SaveRoundMaterials();
    if (st.mSquaresRoundingChanged)
        SaveSquaresRounding();
    if (st.mValleyWasteChanged || st.mValleyWasteTextChanged) {
        if (CanSaveValleyWaste() == 2)
            return;
        SaveValleyWaste();
    }
    // A hip or rake change dropped here is not asked about again: what its
    // box set at once goes with it.
    auto drop = [this](const std::function<void()> &putBack) {
        const OptionValues before = OptionValues::take();
        putBack();
        followPutBack(before);
    };
    if (st.mHipWasteChanged || st.mHipWasteTextChanged) {
        if (CanSaveHipWaste() == 2) {
            drop([this] {
                st.mHipWasteChanged = st.mHipWasteTextChanged = false;
                gAddForHipWaste = st.mSavedAddForHipWaste;
            });
        } else {
            SaveHipWaste();
        }
    }
    if (st.mRakeWasteChanged || st.mRakeWasteTextChanged) {
        if (CanSaveRakeWaste() == 2) {
            drop([this] {
                st.mRakeWasteChanged = st.mRakeWasteTextChanged = false;
                gAddForRakeWaste = st.mSavedAddForRakeWaste;
                gRakeWaste = st.mSavedRakeWaste;
            });
        } else {
            SaveRakeWaste();
        }
    }
    onDetailCost([](frmDetailCost *w) { w->CalcJobCostTotal(); });
    settingsCopy();
}

// Taxes, profit and overhead.

void frmOptions::ckSalesTax_Click()
{
    txtTaxRate->setEnabled(ticked(ckSalesTax));
    st.mSalesTaxChanged = true;
}

// The tick is a choice in this window: the switch in force changes only
// when the choice is saved (SavePayRollTax).
void frmOptions::ckPayrollTax_Click()
{
    txtPayRollTaxRate->setEnabled(ticked(ckPayrollTax));
    st.mPayrollTaxChanged = true;
    mPayrollMissingDeclined = false;
}

void frmOptions::rateKeyPress(int &KeyAscii, TextBox *box, bool &mark)
{
    numberKey(KeyAscii, box, NumberBox::Rate);
    // The rate is shown as a percentage beside the box.
    NumberLimit::keyFits(KeyAscii, box, {}, NumberLimit::kMost / 100);
    if (editsText(KeyAscii))
        mark = true;
}

void frmOptions::showRate(Label *label, TextBox *box, bool visible)
{
    if (visible)
        label->setCaption(percentOf(box) + QStringLiteral(" %"));
    label->setVisible(visible);
}

void frmOptions::noteRateAnswer(MsgBoxResult answer, TextBox *box, QString &declined)
{
    declined = answer == MsgBoxResult::Yes ? QString() : box->Text();
}

// Asked again by a save when the box still holds a rate declined before:
// true when the user now keeps it.
bool frmOptions::declinedRateKept(TextBox *box, QString &declined, const QString &question)
{
    if (declined.isNull() || declined != box->Text())
        return true;
    const MsgBoxResult answer = MsgBox(question, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbInformation);
    noteRateAnswer(answer, box, declined);
    return answer == MsgBoxResult::Yes;
}

QString frmOptions::highSalesTaxQuestion() const
{
    return QStringLiteral("You have entered a high sales tax rate of: ") + percentText(valueOf(txtTaxRate))
           + QStringLiteral("% for Sales Tax\r\nContinue with this tax rate?");
}

QString frmOptions::highPayrollTaxQuestion() const
{
    return QStringLiteral("You have entered a high payroll tax rate of: ") + percentText(valueOf(txtPayRollTaxRate))
           + QStringLiteral("% for Payroll Tax\r\nContinue with this tax rate?");
}

void frmOptions::txtTaxRate_Change()
{
    const double value = valueOf(txtTaxRate);
    if (!mLoading && value >= 0.1) {
        const MsgBoxResult answer = MsgBox(highSalesTaxQuestion(), MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation,
                                           QStringLiteral("High Sales Tax entered "));
        noteRateAnswer(answer, txtTaxRate, st.mDeclinedSalesTaxRate);
        st.mSalesTaxRateChanged = false;
    }
    showRate(lblTaxRatePercent, txtTaxRate, ticked(ckSalesTax));
}

void frmOptions::txtTaxRate_Validate(bool &Cancel)
{
    const double value = valueOf(txtTaxRate);
    if (value >= 0.1) {
        const MsgBoxResult answer = MsgBox(highSalesTaxQuestion(), MsgBoxStyle::vbYesNo | MsgBoxStyle::vbInformation);
        noteRateAnswer(answer, txtTaxRate, st.mDeclinedSalesTaxRate);
        if (answer != MsgBoxResult::Yes) {
            sendBackTo(QStringLiteral("picTab4"), txtTaxRate);
            Cancel = true;
            return;
        }
    }
    // Marked to be saved (a high rate's question cleared the mark), so that
    // Save saves it when it took the focus, or tries again after a refusal.
    st.mSalesTaxRateChanged = true;
    if (!focusGoesTo(cmdSave))
        saveOnLeaving(LeaveTopic::SalesTax, [this] { SaveSalesTax(); });
}

void frmOptions::SaveSalesTax()
{
    // A declined rate is not written: the file's sales tax stays in force.
    if (ticked(ckSalesTax) && !declinedRateKept(txtTaxRate, st.mDeclinedSalesTaxRate, highSalesTaxQuestion())) {
        st.mSalesTaxChanged = st.mSalesTaxRateChanged = false;
        return;
    }
    const Currency rate = currencyOf(txtTaxRate);
    gAddSalesTax = ticked(ckSalesTax) && rate > Currency();
    {
        ProfileTransaction batch(settingsPath());
        writeSetting(kDetailCost, QStringLiteral("AddSalesTax"), boolText(gAddSalesTax));
        if (gAddSalesTax) {
            writeNumberSetting(kDetailCost, QStringLiteral("SalesTaxAmount"), CStr(rate));
            gSalesTaxAmount = rate;
        }
    }
    st.mSalesTaxChanged = st.mSalesTaxRateChanged = false;
    st.mSavedAddSalesTax = gAddSalesTax;
    onDetailCost([](frmDetailCost *w) {
        w->DisplayRightGridTotalRows();
        w->CalcJobCostTotal();
    });
    settingsCopy();
}

void frmOptions::txtPayRollTaxRate_Change()
{
    showRate(lblPayrollTax, txtPayRollTaxRate, ticked(ckPayrollTax));
    if (!mLoading) {
        st.mPayrollTaxRateChanged = true;
        mPayrollMissingDeclined = false;
    }
}

void frmOptions::txtPayRollTaxRate_Validate(bool &Cancel)
{
    const double value = valueOf(txtPayRollTaxRate);
    if (value >= 0.8) {
        const MsgBoxResult answer =
            MsgBox(highPayrollTaxQuestion(), MsgBoxStyle::vbYesNo | MsgBoxStyle::vbInformation);
        noteRateAnswer(answer, txtPayRollTaxRate, st.mDeclinedPayrollRate);
        if (answer != MsgBoxResult::Yes) {
            sendBackTo(QStringLiteral("picTab4"), txtPayRollTaxRate);
            Cancel = true;
            return;
        }
    }
    if (mPayrollMissingDeclined)
        return;
    // Save, when it took the focus, saves the rate with the rest.
    if (!focusGoesTo(cmdSave))
        saveOnLeaving(LeaveTopic::Payroll, [this] { SavePayRollTax(); });
}

void frmOptions::SavePayRollTax()
{
    const double value = valueOf(txtPayRollTaxRate);
    auto clearMarks = [this] { st.mPayrollTaxChanged = st.mPayrollTaxRateChanged = false; };
    auto stopForUser = [this] {
        st.mPayrollRateRefused = true;
        st.mPayrollSaved = true;
        sendBackTo(QStringLiteral("picTab4"), txtPayRollTaxRate);
    };
    st.mPayrollRateRefused = false;
    if (ticked(ckPayrollTax) && value == 0) {
        const MsgBoxResult answer = MsgBox(
            QStringLiteral("You have not entered a Payroll Tax Rate\r\nContinue without a payroll tax rate ?"),
            MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation, QStringLiteral("Payroll Tax Rate Missing"));
        if (answer == MsgBoxResult::No) {
            mPayrollMissingDeclined = true;
            stopForUser();
            return;
        }
        clearMarks();
    }
    if (value >= 0.9) {
        const MsgBoxResult answer =
            MsgBox(QStringLiteral("You have entered a high payroll tax rate of: ") + percentText(value)
                       + QStringLiteral("% for Payroll Tax\r\nSave this high tax rate?"),
                   MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbExclamation, QStringLiteral("High Payroll Tax entered "));
        if (answer == MsgBoxResult::No) {
            st.mDeclinedPayrollRate = txtPayRollTaxRate->Text();
            clearMarks();
            st.mPayrollSaved = false;
            return;
        }
        if (answer == MsgBoxResult::Cancel) {
            stopForUser();
            return;
        }
        clearMarks();
        st.mPayrollSaved = false;
        st.mPayrollRateRefused = false;
        st.mDeclinedPayrollRate.clear();
    } else if (!declinedRateKept(txtPayRollTaxRate, st.mDeclinedPayrollRate, highPayrollTaxQuestion())) {
        // Declined on leaving the box: not written, as the No above.
        clearMarks();
        st.mPayrollSaved = false;
        return;
    }
    const Currency rate = currencyOf(txtPayRollTaxRate);
    gAddPayRollTax = ticked(ckPayrollTax) && rate > Currency();
    {
        ProfileTransaction batch(settingsPath());
        writeSetting(kDetailCost, QStringLiteral("AddPayRollTax"), boolText(gAddPayRollTax));
        if (gAddPayRollTax) {
            writeNumberSetting(kDetailCost, QStringLiteral("PayRollTaxAmount"), CStr(rate));
            gPayRollTaxAmount = rate;
        } else {
            writeSetting(kDetailCost, QStringLiteral("PayRollTaxAmount"), QString());
        }
    }
    clearMarks();
    st.mPayrollSaved = true;
    onDetailCost([](frmDetailCost *w) {
        w->DisplayLaborGridTotalRows();
        w->CalcJobCostTotal();
    });
    settingsCopy();
}

void frmOptions::txtProfit_Change()
{
    showRate(lblProfit, txtProfit, valueOf(txtProfit) > 0);
    st.mProfitChanged = true;
}

void frmOptions::txtOverHead_Change()
{
    showRate(lbOverHead, txtOverHead, valueOf(txtOverHead) > 0);
    st.mOverheadChanged = true;
}

void frmOptions::recapRate(int row, Currency rate)
{
    if (!gDetailPricingMode)
        return;
    if (frmDetailCost *w = detailCostWindow()) {
        w->CalcJobCostTotal();
        return;
    }
    onEstimate([&](TEGDESK *d) {
        // The recap is laid out when the estimate switches to detail pricing;
        // until then it has no rate rows to write.
        FlexGrid *recap = d->gridMainRecap;
        if (recap->Rows() > row && recap->Cols() > 3)
            recap->setTextMatrix(row, 3, Format(rate, QStringLiteral("Percent")));
    });
}

void frmOptions::SaveProfit()
{
    const Currency rate = currencyOf(txtProfit);
    if (rate == Currency())
        txtProfit->setText(QString());
    writeNumberSetting(kDetailCost, QStringLiteral("Profit"), CStr(rate));
    gProfitRate = rate;
    st.mProfitChanged = false;
    recapRate(5, gProfitRate);
    settingsCopy();
}

void frmOptions::SaveOverHead()
{
    const Currency rate = currencyOf(txtOverHead);
    writeNumberSetting(kDetailCost, QStringLiteral("OverHead"), CStr(rate));
    gOverheadRate = rate;
    st.mOverheadChanged = false;
    recapRate(6, gOverheadRate);
    settingsCopy();
}

// Whatever changed how the estimate counts, it is counted again whole: a
// partial step leaves figures that depend on the one it skipped stale.
void frmOptions::recalcEstimate()
{
    onEstimate([](TEGDESK *d) { d->recountEstimate(); });
    mShownWith = OptionValues::take();
}

void frmOptions::SaveTaxOverheadProfit()
{
    if (st.mSalesTaxChanged)
        SaveSalesTax();
    if (st.mSalesTaxRateChanged)
        SaveSalesTax();
    // The tick and the rate are saved together: one question, one answer.
    if (st.mPayrollTaxRateChanged || st.mPayrollTaxChanged)
        SavePayRollTax();
    if (st.mProfitChanged)
        SaveProfit();
    if (st.mOverheadChanged)
        SaveOverHead();
    // The saves set the rates in force; the file's other rates are defaults
    // for new jobs and stay out of an open job's costing.
    onDetailCost([](frmDetailCost *w) {
        w->DisplayRightGridTotalRows();
        w->DisplayLaborGridTotalRows();
        w->CalcJobCostTotal();
    });
    settingsCopy();
    st.mPayrollTaxChanged = st.mPayrollTaxRateChanged = false;
}

// The estimate defaults as the window shows them, in the words their saves
// write: see takeRead.
void frmOptions::shownEstimateSettings(QList<ShownSetting> &out) const
{
    auto add = [&](const char *key, const QString &value) {
        out.append({kDetailCost, QString::fromLatin1(key), value, false});
    };
    add("RoundUpSquares", boolText(OptRoundTotalSquares[0]->Value()));
    add("RoundUpMaterials", boolText(OptRoundMaterials[0]->Value()));
    add("RoundUpBidPrice", boolText(OptRoundBidPrice[0]->Value()));
    const Currency valley = ticked(ckValleyWaste) ? currencyOf(txtValleyWaste) : Currency();
    add("ValleyWaste", CStr(valley));
    add("bAddForValleyWaste", boolText(ticked(ckValleyWaste) && valley != Currency()));
    const bool hip = ticked(ckHipWaste) && currencyOf(txtHipWaste) != Currency();
    add("HipWaste", CStr(hip ? currencyOf(txtHipWaste) : Currency()));
    add("bAddForHipWaste", boolText(hip));
    add("RakeWaste", CStr(currencyOf(txtRakeWaste)));
    add("bAddForRakeWaste", boolText(ticked(ckRakeWaste) && currencyOf(txtRakeWaste) != Currency()));
    const Currency salesTax = currencyOf(txtTaxRate);
    add("AddSalesTax", boolText(ticked(ckSalesTax) && salesTax > Currency()));
    if (ticked(ckSalesTax) && salesTax > Currency())
        add("SalesTaxAmount", CStr(salesTax));
    const Currency payroll = currencyOf(txtPayRollTaxRate);
    const bool addPayroll = ticked(ckPayrollTax) && payroll > Currency();
    add("AddPayRollTax", boolText(addPayroll));
    add("PayRollTaxAmount", addPayroll ? CStr(payroll) : QString());
    add("Profit", CStr(currencyOf(txtProfit)));
    add("OverHead", CStr(currencyOf(txtOverHead)));
}
