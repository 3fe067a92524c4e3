// The estimate window's menu entries and keys.
#include "estimate/TEGDESK.h"

#include "calculators/frmCalculator.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/DeploySettings.h"
#include "app/basSysInfo.h"
#include "app/frmCopyright.h"
#include "app/frmLicenseAgreement.h"
#include "app/frmQuickStart.h"
#include "app/globals.h"
#include "printing/frmPrnSet.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "mail/basEmailAttacments.h"
#include "mail/frmCamera.h"
#include "mail/frmWishList.h"
#include "options/frmOptions.h"
#include "options/frmDownLoad.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/HTMLHelp.h"
#include "ui/basLocalEmail.h"
#include "ui/basMapWeather.h"
#include "ui/basWebConnection.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

// Connects the estimate window's menu entries, Ctrl keys and Escape to the actions behind them.
// Many menu handlers only pass a button number to cmdToolBar_Click, so a toolbar button and its
// menu entry share one path; others open a window or switch this one. Ctrl+letter commands run in
// Form_KeyUp when the key is released, while menu shortcuts fire on the press. eventFilter links
// the two: it notes in mMenuKeyTaken the key a menu shortcut used, and Form_KeyUp then ignores
// that key's release, so one keystroke does not run two commands.
void TEGDESK::xxmnuNew_Click() { cmdToolBar_Click(1); }
void TEGDESK::xxmnuOpen_Click() { cmdToolBar_Click(2); }
void TEGDESK::xxmnuSave_Click() { cmdToolBar_Click(3); }
void TEGDESK::xxmnuSaveAs_Click() { mnuSaveAs_Click(); }
void TEGDESK::xxmnurint_Click() { cmdToolBar_Click(4); }
void TEGDESK::xxmnuAddressBook_Click() { cmdToolBar_Click(5); }
void TEGDESK::xxmnuDocumentDesigner_Click() { cmdToolBar_Click(9); }
void TEGDESK::xxmnuParagraphSentences_Click() { cmdToolBar_Click(8); }
void TEGDESK::xxmnuNumberDetails_Click() { cmdViewNumberColumns_Click(); }
void TEGDESK::xxmnuCalculationDetails_Click() { cmdViewMeasurments_Click(); }
void TEGDESK::xxmnuQuickBid_Click() { cmdToolBar_Click(6); }
void TEGDESK::xxmnuDocumentManager_Click() { cmdToolBar_Click(7); }
void TEGDESK::xxmnuPricePerSq_Click() { cmdToolBar_Click(13); }
void TEGDESK::xxmnuMap_Click() { cmdToolBar_Click(10); }
void TEGDESK::xxCalendar_Click() { cmdToolBar_Click(14); }
void TEGDESK::xxmnuHelpContents_Click() { GetHelp(1); }

void TEGDESK::xxmnuLocalEmail_Click()
{
    basLocalEmail::OpenLocalEmail(QStringLiteral(" Sub xxmnuLocalEmail_Click"));
}

void TEGDESK::xxmnuChoosePrinter_Click()
{
    // A new chooser is made on each call. WA_DeleteOnClose frees it when it is closed, and this
    // window, as its parent, frees one that is still open at the end.
    auto *chooser = new frmPrnSet(this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
}

void TEGDESK::xxmnuExit_Click()
{
    close();
}

void TEGDESK::xxmnuSysInformation_Click()
{
    RunSystemInformation();
}

// The windows these entries open come with their subsystems.
void TEGDESK::xxmnuFloatCamera_Click()
{
    // Above this window, which would otherwise stay on top of it.
    if (windowFlags() & Qt::WindowStaysOnTopHint) {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        // Changing a window flag hides the window in Qt, so it has to be shown again before the
        // camera opens.
        show();
    }
    Forms::get<frmCamera>()->OpenFromTegdesk(this);
}
void TEGDESK::xxmnuOptions_Click()
{
    frmOptions *options = Forms::get<frmOptions>();
    options->show();
    options->raise();
}
void TEGDESK::xxmnuWishList_Click()
{
    hide();
    Forms::get<frmWishList>()->show();
}

void TEGDESK::xxmnuCalculator_Click()
{
    // The two calculator entries set this flag to opposite values, each before the calculator is
    // opened; leaving it out here would keep the true that xxmnuQuickSqs_Click set earlier.
    gCalculatorQuickSquares = false;
    CalculatorTarget target;
    target.mFromTegdesk = true;
    frmCalculator::Open(target, true);
}

void TEGDESK::xxmnuQuickSqs_Click()
{
    gCalculatorQuickSquares = true;
    CalculatorTarget fresh;
    fresh.mFromTegdesk = true;
    // A calculator the user has open keeps the cell it was opened for.
    frmCalculator::ShowAsItIs(fresh)->cmdTransferTimes->setEnabled(false);
}

void TEGDESK::xxmnuCheckForUpdates_Click()
{
    // The checks run from the cheapest on: an installation without an update configuration ends
    // here, before the connection is tested.
    if (!DeploySettings::current().updatesConfigured()) {
        MsgBox(QStringLiteral("Program updates are not configured for this installation."),
               MsgBoxStyle::vbInformation, App::Title());
        return;
    }
    if (IsConnectedToInternet()) {
        hide();
        setScreenMousePointer(11);
        // Set before the form is fetched. The form is not shown from here, and this window stays
        // hidden when the handler returns.
        gCheckUpdatesNow = true;
        Forms::get<frmDownLoad>();
        return;
    }
    // A true result ends the handler, so the general message about the connection is left out.
    if (TellNetworkSupportMissing())
        return;
    MsgBox(QStringLiteral("You must be connected to the internet to check for updates"), 16400, App::Title(), gHelpFile,
           93);
}

void TEGDESK::xxmnuWeather_Click()
{
    if (IsConnectedToInternet())
        OpenWeatherForecast();
    else
        noConnectionForWeather();
}

void TEGDESK::noConnectionForWeather()
{
    if (TellNetworkSupportMissing())
        return;
    MsgBox(QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo open ") + gWeatherProvider
               + QStringLiteral(" online weather, you must be connected    \r\nConnect to the internet and try again"),
           272, QStringLiteral("No Internet connection"));
}

void TEGDESK::xxmnuDetaiCosting_Click()
{
    if (!gDetailPricingMode) {
        frmPricePerSqCosting *costing = Forms::get<frmPricePerSqCosting>();
        costing->show();
        costing->raise();
        return;
    }
    frmDetailCost *detail = Forms::get<frmDetailCost>();
    detail->show();
    detail->raise();
}

void TEGDESK::mnuWriteEmail_Click()
{
    basEmailAttacments::OpenEmailWindow(QStringLiteral("Tegdesk"), QString());
}

void TEGDESK::xxmnuHelpIndex_Click()
{
    showHelpPage(false);
}

void TEGDESK::xxmnuSearhHelp_Click()
{
    showHelpPage(true);
}

void TEGDESK::showHelpPage(bool search)
{
    ShowHelpIndexOrSearch(mHelp, gHelpFile, search);
}

void TEGDESK::xxmnuAbout_Click()
{
    Forms::get<frmCopyright>()->show();
}

void TEGDESK::xxmnuLicenseAgreement_Click()
{
    frmLicenseAgreement *w = Forms::get<frmLicenseAgreement>();
    // Set before show(), so that the form already has the value when its show handling runs.
    w->mNotOnFormLoad = true;
    w->show();
}

void TEGDESK::xxmnuQuickStart_Click()
{
    // Load() can return null, and then the entry opens nothing.
    if (frmQuickStart *w = frmQuickStart::Load())
        w->show();
}

// Ctrl+letter commands act on the key's release, with Ctrl alone held.
void TEGDESK::Form_KeyUp(int &KeyCode, int Shift)
{
    // Read and cleared before any test, so a noted key holds for one release at most. With Ctrl+S
    // as a menu shortcut, the press notes S and the release of S returns below; if Ctrl comes up
    // first, its release clears the note, and S then arrives without Ctrl and is ignored as well.
    const int taken = mMenuKeyTaken;
    mMenuKeyTaken = 0;
    if (Shift != 2 || KeyCode == taken)
        return;
    // Copy, paste and cut in a text box stay editing there, except in the
    // measurement boxes, where they are the entry keys.
    if (KeyCode == 67 || KeyCode == 86 || KeyCode == 88) {
        QWidget *focus = focusWidget();
        if (qobject_cast<QLineEdit *>(focus) && focus != TextboxAdd && focus != Txtimes1 && focus != Txtimes2)
            return;
    }
    // The codes are those of the capital letters, 65 for A up to 88 for X. Setting an option to
    // true selects that kind of measurement just as a click on it does.
    switch (KeyCode) {
    case 65: mnuSaveAs_Click(); break;
    case 66: cmdToolBar_Click(5); break;
    case 67: cmdCalc_Click(); break;
    case 69: OptEave->setValue(true); break;
    case 70: OptField->setValue(true); break;
    case 72: OptHip->setValue(true); break;
    case 75: OptRake->setValue(true); break;
    case 77: CmdCe_Click(); break;
    case 82: cmdClearAll_Click(); break;
    case 84: OptRidge->setValue(true); break;
    case 86: OptValley->setValue(true); break;
    case 88: CmdNext_Click(); break;
    default: break;
    }
}

void TEGDESK::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 27) {
        // Zero tells keyPressEvent that the key has been used.
        KeyAscii = 0;
        close();
    }
}

// Keys that reach the window itself (no control of ours has the focus).
void TEGDESK::keyPressEvent(QKeyEvent *event)
{
    int ascii = keys::keyAscii(event);
    if (ascii)
        Form_KeyPress(ascii);
    // Form_KeyPress zeroes the Escape it acts on, and a zero is not handed on to the base class.
    if (!ascii)
        return;
    QMainWindow::keyPressEvent(event);
}

void TEGDESK::keyReleaseEvent(QKeyEvent *event)
{
    // A key held down sends repeated releases; without this test one long press would run its
    // command many times.
    if (!event->isAutoRepeat()) {
        int code = keys::keyCode(event);
        if (code)
            Form_KeyUp(code, keys::shiftMask(event->modifiers()));
    }
    QMainWindow::keyReleaseEvent(event);
}

bool TEGDESK::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == txtdate) {
        txtdate_DblClick();
    } else if (event->type() == QEvent::MouseMove) {
        tipMouseMove(watched);
    } else if (event->type() == QEvent::Shortcut) {
        // A menu shortcut took this key press: its release is not a key command.
        if (auto *action = qobject_cast<QAction *>(watched)) {
            const QKeyCombination combo = action->shortcut()[0];
            // Only the key is kept, without its modifiers. For letters Qt's key value equals the
            // code Form_KeyUp compares it with: Qt::Key_S and the code of S are both 83.
            mMenuKeyTaken = int(combo.key());
        }
    } else if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit *>(watched)) {
        // A text box must not keep a key the menus use (Ctrl+A, Ctrl+Z ...).
        auto *key = static_cast<QKeyEvent *>(event);
        // The whole combination is compared, modifiers included. Returning true keeps the event
        // from the text box, which therefore cannot accept the key for its own editing, and Qt
        // goes on to run the menu shortcut.
        const QKeySequence pressed(key->keyCombination());
        for (QAction *a : findChildren<QAction *>())
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed)
                return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
