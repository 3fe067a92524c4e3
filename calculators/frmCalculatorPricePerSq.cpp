#include "calculators/frmCalculatorPricePerSq.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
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
    calc->showTarget(target.mCellName);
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
    cmdTransfer->setEnabled(!mFromTegdesk);
    engine.mNumberFormat = QStringLiteral("#0.00");
    centerOnScreen(this);
    show();
    focusHolder->setFocus(Qt::OtherFocusReason);
}

// The title is the desk calculator's; a line under the buttons says which
// cell Transfer fills. The window is as high as its panel.
void frmCalculatorPricePerSq::showTarget(const QString &cellName)
{
    // A label retyped long ends in "..."; its tip holds the whole line.
    const QString line = cellName.isEmpty() ? QString() : QStringLiteral("Transfer to: ") + cellName;
    lblTarget->setText(lblTarget->fontMetrics().elidedText(line, Qt::ElideRight, lblTarget->contentsRect().width()));
    lblTarget->setToolTip(line);
    lblTarget->setVisible(!cellName.isEmpty());
    place(PicAll, 0, 0, Width(PicAll), cellName.isEmpty() ? Top(cmdExit) + Height(cmdExit) + 150 : Top(lblTarget) + Height(lblTarget) + 90);
    setFixedSize(twipsToPixels(Width(PicAll)), twipsToPixels(Height(PicAll)));
}

// The worksheet takes the display as it stands, "." and "0." included, into
// the cell under its editor at this moment.
void frmCalculatorPricePerSq::cmdTransfer_Click()
{
    if (auto *receiver = dynamic_cast<CalculatorReceiver *>(Forms::find(QStringLiteral("frmNewPricePerSq"))))
        receiver->receiveCalculatorResult(QStringLiteral("txtMaterialPrice"), mRow, mCol, engine.display);
    close();
}
