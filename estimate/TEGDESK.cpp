// The estimate window's start and release.
#include "estimate/TEGDESK.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "app/cRecentFiles.h"
#include "app/frmQuickStart.h"
#include "app/globals.h"
#include "costing/basCostingBlock.h"
#include "estimate/cNumber.h"
#include "platform/controls/ChangeMarks.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/runtime/vbnum.h"
#include "platform/help/helpviewer.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/HTMLHelp.h"
#include "ui/basMapWeather.h"

#include <QDialog>
#include <QPointer>

namespace {

// The program shows its modal dialogs itself; a test may take its place.
void execDialog(QDialog *dialog)
{
    dialog->exec();
}

// Returns a reference to a single runner, created at first use, so setModalRunner can replace it
// for every window.
TEGDESK::ModalRunner &modalRunner()
{
    static TEGDESK::ModalRunner runner = execDialog;
    return runner;
}

} // namespace

// The whole start runs in here: controls and menus are built and wired first, because
// Form_Initialize goes straight on to Form_Load, which fills them.
TEGDESK::TEGDESK(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TEGDESK"));
    // Windows the start opens (the first-start guide) find this one loaded.
    Forms::registerForm(this);
    setWindowTitle(App::Title());
    setKeyPreview(true);
    for (bool *mark : {&mIsDirty, &mJobCostGridDirty, &mNameMarkedGrid, &mQuickGridDirty})
        ChangeMarks::keep(this, mark);
    createControls();
    buildMenus();
    wireControls();
    setFormSize(12450, 9330 + menuBarTwips());
    Form_Initialize();
    basCostingBlock::InstallCostingBlockHooks();
}

// Defined here, where the classes the unique_ptr members own are complete types.
TEGDESK::~TEGDESK() = default;

void TEGDESK::setModalRunner(ModalRunner runner)
{
    // An empty runner gives the program's own back.
    modalRunner() = runner ? std::move(runner) : TEGDESK::ModalRunner(execDialog);
}

void TEGDESK::runModal(QDialog *dialog)
{
    modalRunner()(dialog);
}

void TEGDESK::Form_Initialize()
{
    gMainFormInitializing = true;
    gPitchIndex = 99;
    // The window's first use loads it.
    Form_Load();
    // When mStarted is not set, Form_Load has stopped early as well, and the grid position,
    // measure mode and restored pitch are left alone.
    if (!mStarted)
        return;
    Grid->setRow(0);
    Grid->setCol(0);
    mMeasureMode = 14;
    // firstloadsub raised this flag. It comes down after the load and before the restored pitch is
    // applied.
    mStartingUp = false;
    applyRestoredPitch();
}

void TEGDESK::Form_Load()
{
    // Holds the number of the step under way, for the error report. Set it before each new step,
    // or a failure is reported under the step before it.
    int line = 0;
    try {
        line = 10;
        // Both flags go up before any control is filled. firstloadsub fills the pitches only while
        // mLoading is still set.
        mLoading = true;
        mFormLoading = true;
        line = 20;
        // The Help buttons of message boxes open the program's help file.
        HelpViewer::OpenBoxHelpHere();
        line = 30;
        gToolTipsOn = true;
        line = 40;
        mHelp = std::make_unique<HTMLHelp>();
        line = 50;
        mTooltip = std::make_unique<CTooltip>();
        mTooltip->setStyle(1);
        mTooltip->setIcon(1);
        line = 80;
        LoadToolTips();
        line = 90;
        mJobCostIniPath = DataFile(QStringLiteral("JCGrid.ini"));
        line = 100;
        mIni = std::make_unique<cInifile>();
        mIni->setPath(mJobCostIniPath);
        line = 120;
        mRecentFiles = std::make_unique<cRecentFiles>();
        line = 130;
        FillTemplateCombo();
        line = 140;
        FillPpsPitch();
        line = 150;
        orderDocGrid();
        line = 160;
        OrderQuickGrid();
        line = 170;
        OrderGridTotalPrice();
        line = 180;
        PutButtonsBottomRow();
        line = 250;
        OrderGrid();
        line = 260;
        orderGridNumberColumns();
        if (gFirstRun)
            OldDivisionNumbers();
        line = 280;
        txtOne->hide();
        txtColTwo->hide();
        txtColThree->hide();
        line = 310;
        FormSize();
        // Without mStarted the load ends after the layout steps, so neither the first-start guide
        // nor firstloadsub runs.
        if (!mStarted)
            return;
        line = 320;
        AddFromResource();
        if (gFirstRun)
            FirstStart();
        line = 380;
        cmdToolBar[9]->setToolTipText(QStringLiteral("Design custom headings and documents\nOpen Document Designer"));
        line = 390;
        cmdToolBar[7]->setToolTipText(
            QStringLiteral("Create-View Invoices, Proposals\nChange Orders, Letters and Certifactions"));
        line = 430;
        // It catches its own AppError, so a failure in there is reported and the load still
        // continues from here.
        firstloadsub();
        line = 440;
        // firstloadsub normally clears this flag itself; clearing it again covers a run that an
        // error ended before that step.
        mLoading = false;
        line = 450;
        ColorStuff();
        line = 460;
        // A window placed above the top of the screen is moved down to 0, keeping its horizontal
        // position.
        if (y() < 0)
            move(x(), 0);
        line = 470;
        gToolTipsOn = true;
        line = 480;
        // The hidden worksheet is not loaded here: it shows nothing at the
        // start, and whatever first needs a price loads it.
        line = 510;
        AddFromResource();
        line = 520;
        gPitchIndex = 99;
        line = 530;
        Grid->setRow(0);
        Grid->setCol(0);
        OptField->setValue(true);
        setBackColor(Txtimes1, Qt::white);
        // Comes down only after the grid position and OptField are set, so what those changes
        // trigger still sees a form being loaded.
        mFormLoading = false;
        if (gFirstRun)
            MakeCompCurrentInCbo();
    } catch (const AppError &e) {
        // The error is reported and logged but not thrown again, so the constructor carries on
        // after a failed load. Exceptions other than AppError pass through.
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Form_Load"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Form_Load"), line);
    }
}

void TEGDESK::firstloadsub()
{
    int line = 0;
    try {
        line = 20;
        OrderGrid();
        line = 30;
        mIsNewBid = true;
        line = 40;
        // Must exist before the divisor is set further down.
        mNumbers = std::make_unique<cNumber>();
        line = 50;
        CmdRecall->hide();
        line = 90;
        txtdate->setText(Format(Clock::today(), QStringLiteral("m/d/yyyy")));
        line = 100;
        // True when Form_Load calls this. A call made after the load skips the refill.
        if (mLoading)
            FillPitch();
        line = 110;
        mStartingUp = true;
        line = 120;
        orderGridRecap();
        line = 130;
        // The divisor is read from the grid's text in row 1, column 3, so the grid has to be laid
        // out first. A cell with no leading number gives 0.
        mNumbers->Divisor = CCur(Val(Grid->TextMatrix(1, 3)));
        line = 140;
        Grid->setColAlignment(1, 3);
        Grid->setColAlignment(4, 3);
        Grid->setColAlignment(2, 4);
        Grid->setColAlignment(3, 4);
        line = 210;
        // Comes after the date and the grids are set up, so that filling the form does not count
        // as a change to the job.
        markJobClean();
        line = 220;
        mLoading = false;
        line = 230;
        lastNameorCompany();
        line = 240;
        if (gSaveByMode == 0)
            lblCustomerInfo[2]->setCaption(QStringLiteral("Company Address"));
        line = 250;
        setBackColor(Txtimes1, Qt::white);
        line = 260;
        FormStartSettings();
        line = 270;
        GetRecent();
        line = 280;
        // Form_Initialize raised this flag before the load. The weather captions and the quick
        // grid refresh below run with it down.
        gMainFormInitializing = false;
        line = 290;
        SetToolBarWeatherCaptions();
        line = 300;
        cmdRefreshQuickGrid_Click();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("firstloadsub"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("firstloadsub"), line);
    }
}

void TEGDESK::TEGDESKUnload()
{
    // Releases the number object only; the other helpers live until the window is destroyed. A
    // second call does nothing.
    mNumbers.reset();
}

void TEGDESK::Show()
{
    // A window already visible is still raised and activated.
    if (!isVisible())
        setVisible(true);
    raise();
    activateWindow();
}

void TEGDESK::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
}

// Hides the window while the guide runs and brings it back only if it was visible before. During
// construction it is not yet visible, so it stays hidden.
void TEGDESK::FirstStart()
{
    m_firstStartDone = true;
    const bool wasVisible = isVisible();
    hide();
    // The guide may be deleted while it runs. QPointer then turns null, and the second check keeps
    // it from being unloaded again.
    if (QPointer<frmQuickStart> guide = frmQuickStart::Load()) {
        runModal(guide);
        if (guide)
            Forms::unload(guide);
    }
    if (wasVisible)
        Show();
}
