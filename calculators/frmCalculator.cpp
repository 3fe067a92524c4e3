/*
 * Opens the calculator, aims it at a cell and delivers its figure there. Open() either aims the
 * running window anew or builds, registers, aims and loads one; the target is set before
 * Form_Load() because the Transfer buttons' state depends on it. On Transfer the calling form and
 * grid name select a window, which is looked up by name and written to through CalculatorReceiver.
 */
#include "calculators/frmCalculator.h"

#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"

namespace {
const QStringList kReceivingGrids = {QStringLiteral("RightGrid"), QStringLiteral("LaborGrid"),
                                     QStringLiteral("SubContractGrid")};
} // namespace

frmCalculator::frmCalculator() : CalculatorWindow(QStringLiteral("frmCalculator"))
{
    buildSquaresPanel();
}

// With closeFirst a running calculator is unloaded, so the load steps run again and choose the
// panel afresh. Without it, the running one keeps its figures and only its target changes.
frmCalculator *frmCalculator::Open(const CalculatorTarget &target, bool closeFirst)
{
    if (closeFirst) {
        if (QWidget *open = Forms::find(QStringLiteral("frmCalculator")))
            Forms::unload(open);
    }
    if (auto *open = qobject_cast<frmCalculator *>(Forms::find(QStringLiteral("frmCalculator")))) {
        // Load steps do not run again: the panel stays as it is.
        open->setTarget(target);
        open->setTransferState();
        open->bringForward();
        return open;
    }
    auto *calc = new frmCalculator();
    Forms::registerForm(calc);
    calc->setTarget(target);
    calc->Form_Load();
    return calc;
}

// The target given counts only when no calculator is open; an open one keeps the target it had.
frmCalculator *frmCalculator::ShowAsItIs(const CalculatorTarget &fresh)
{
    if (auto *open = qobject_cast<frmCalculator *>(Forms::find(QStringLiteral("frmCalculator")))) {
        open->bringForward();
        return open;
    }
    return Open(fresh);
}

void frmCalculator::bringForward()
{
    showNormal();
    raise();
    activateWindow();
}

void frmCalculator::setTarget(const CalculatorTarget &target)
{
    mCallingForm = target.mCallingForm;
    mGrid = target.mGrid;
    mRow = target.mRow;
    mCol = target.mCol;
    mFromTegdesk = target.mFromTegdesk;
    // Noted now because mOpener turns null by itself when its window is deleted; the flag then
    // still tells a lost opener from one never named.
    mFollowsLine = !target.mOpener.isNull();
    mOpener = target.mOpener;
    mLine = target.mLine;
    mLineKey = target.mLineKey;
}

void frmCalculator::setTransferState()
{
    // The menu openings name no grid: their Transfer has nowhere to go. The
    // detail window's double clicks name it "Detail Cost" too, with a grid.
    const bool menuOpening = (mCallingForm == QLatin1String("Detail Cost")
                              || mCallingForm == QLatin1String("Per Sq Pricing"))
                             && !kReceivingGrids.contains(mGrid);
    cmdTransfer->setEnabled(!mFromTegdesk && !menuOpening);
    cmdTransferTimes->setEnabled(!mFromTegdesk);
}

void frmCalculator::Form_Load()
{
    createTooltip();
    if (gCalculatorQuickSquares) {
        PicTimes->show();
        PicAll->hide();
        place(PicTimes, 0, Top(PicAll), Width(PicTimes), Height(PicTimes));
        setWindowTitle(QStringLiteral(" Quick Squares"));
        // The window is as high as its panel: no grey band below the buttons.
        setFixedSize(twipsToPixels(Width(PicTimes)), twipsToPixels(Top(PicTimes) + Height(PicTimes)));
    } else {
        PicAll->show();
        PicTimes->hide();
        setFixedSize(twipsToPixels(Width(PicAll)), twipsToPixels(Height(PicAll)));
    }
    engine.mNumberFormat = QStringLiteral("#0.00");
    FillPitch();
    setTransferState();
    centerOnScreen(this);
    show();
    if (!PicTimes->isHidden())
        Txtimes1->setFocus(Qt::OtherFocusReason);
    else
        focusHolder->setFocus(Qt::OtherFocusReason);
}

void frmCalculator::cmdTransfer_Click()
{
    // A display worth zero sends nothing, and the window stays open.
    if (CalculatorEngine::lenientValue(engine.display) == 0)
        return;
    QString window;
    QString grid = mGrid;
    if (mCallingForm == QLatin1String("frmPricePerSqCosting")) {
        window = QStringLiteral("frmPricePerSqCosting");
        // This form's figure goes to RightGrid whatever grid the target named.
        grid = QStringLiteral("RightGrid");
    } else if (kReceivingGrids.contains(mGrid)) {
        window = QStringLiteral("frmDetailCost");
    }
    if (!window.isEmpty()) {
        QWidget *form = Forms::find(window);
        auto *receiver = dynamic_cast<CalculatorReceiver *>(form);
        int row = mRow;
        if (mFollowsLine) {
            // The row is asked for only when the window found by name is the very one that opened
            // the calculator; another of the same name gives -1. A line opened at row 5, with one
            // row since added above it, is written at row 6.
            row = receiver && mOpener == form ? receiver->rowOfLine(grid, mRow, mLineKey, mLine) : -1;
            if (row < 0) {
                // Written anywhere else, the figure would price another line or job.
                MsgBox(QStringLiteral("The line this figure was for is no longer in the list.\r\n"
                                      "Nothing was transferred."),
                       MsgBoxStyle::vbExclamation, QStringLiteral("Calculator"));
                return;
            }
        }
        if (receiver)
            receiver->receiveCalculatorResult(grid, row, mCol, engine.display);
    }
    close();
}
