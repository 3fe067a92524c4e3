#include "calculators/frmCalculatorPricePerSq.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/forms.h"

frmCalculatorPricePerSq::frmCalculatorPricePerSq() : CalculatorWindow(QStringLiteral("frmCalculatorPricePerSq")) {}

frmCalculatorPricePerSq *frmCalculatorPricePerSq::Open(const CalculatorTarget &target)
{
    auto *calc = qobject_cast<frmCalculatorPricePerSq *>(Forms::find(QStringLiteral("frmCalculatorPricePerSq")));
    const bool fresh = !calc;
    if (fresh) {
        calc = new frmCalculatorPricePerSq();
        Forms::registerForm(calc);
    }
    calc->mGrid = target.mGrid;
    calc->mRow = target.mRow;
    calc->mCol = target.mCol;
    calc->mFromTegdesk = target.mFromTegdesk;
    calc->mPicTimesVisible = false;
    if (fresh) {
        calc->Form_Load();
    } else {
        calc->cmdTransfer->setEnabled(!calc->mFromTegdesk);
        calc->showNormal();
        calc->raise();
        calc->activateWindow();
    }
    return calc;
}

void frmCalculatorPricePerSq::Form_Load()
{
    createTooltip();
    PicAll->show();
    setFixedSize(twipsToPixels(Width(PicAll)), twipsToPixels(Height(PicAll) + 400));
    cmdTransfer->setEnabled(!mFromTegdesk);
    engine.mNumberFormat = QStringLiteral("#0.00");
    centerOnScreen(this);
    show();
    focusHolder->setFocus(Qt::OtherFocusReason);
}

// The worksheet takes the display as it stands, "." and "0." included, into
// the cell under its editor at this moment.
void frmCalculatorPricePerSq::cmdTransfer_Click()
{
    if (auto *receiver = dynamic_cast<CalculatorReceiver *>(Forms::find(QStringLiteral("frmNewPricePerSq"))))
        receiver->receiveCalculatorResult(QStringLiteral("txtMaterialPrice"), mRow, mCol, engine.display);
    close();
}
