// The per-square costing window's frame: controls, loading, toolbar, menus,
// keys, caption and tips, help.
#include "costing/frmPricePerSqCosting.h"

#include "app/mBasVistaPaths.h"
#include "addressbook/frmPhone.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "costing/GridDataSegment.h"
#include "costing/basCostingBlock.h"
#include "ui/HTMLHelp.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ChangeMarks.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/help/helpviewer.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basMapWeather.h"
#include "platform/controls/WindowFrame.h"
#include "ui/basCenterForm.h"
#include "ui/basWebConnection.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// One set of values shared by all windows of this class. It is built on first use, so setMetrics
// can run before any window exists.
frmPricePerSqCosting::Metrics &metrics()
{
    static frmPricePerSqCosting::Metrics m;
    return m;
}

void noConnection(const QString &provider, const QString &what)
{
    // A true answer ends it here, and the box about the connection is not shown on top.
    if (TellNetworkSupportMissing())
        return;
    MsgBox(QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo open ") + provider
               + QStringLiteral(" online ") + what + QStringLiteral(", you must be connected    \r\n")
               + QStringLiteral("Connect to the internet and try again"),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical | MsgBoxStyle::vbDefaultButton2,
           QStringLiteral("No Internet connection"));
}

// Reading and saving the chosen list both start from here, so they cannot drift apart on file,
// section or key. The caller adds the default or the value.
cInifile settings()
{
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(QStringLiteral("PriceList"));
    ini.setKey(QStringLiteral("PriceListIndex"));
    return ini;
}

} // namespace

// The window's int and bool members of the same names are references into this one object, so a
// value written by one window is what the next one starts with.
PerSqCostingState &PerSqCostingState::instance()
{
    static PerSqCostingState state;
    return state;
}

// Replaces the whole set: a field left out returns to its default. The maximized height is read
// only while a window loads, so set it before constructing one; the frame height is read at each
// call.
void frmPricePerSqCosting::setMetrics(const Metrics &m)
{
    metrics() = m;
}

frmPricePerSqCosting::frmPricePerSqCosting(QWidget *parent) : CostingWindow(parent)
{
    setObjectName(QStringLiteral("frmPricePerSqCosting"));
    setWindowTitle(QStringLiteral(" Price Per Square Pricing"));
    // These members are references into PerSqCostingState, so the addresses handed over point at
    // the shared state and not into this window.
    for (bool *mark : {&mGridsAreDirty, &mSectionNamesChanged, &mPriceListChanged})
        ChangeMarks::keep(this, mark);
    // The order matters: the control pointers have no starting value, and Form_Load uses the
    // grids, the list box and the menu bar, so it has to come last.
    createControls();
    createPrintControls();
    buildMenus();
    wireControls();
    Form_Load();
}

// Defined here and not in the header, which only forward-declares HTMLHelp: unique_ptr needs the
// complete type to delete it.
frmPricePerSqCosting::~frmPricePerSqCosting() = default;

int frmPricePerSqCosting::frameHeight() const
{
    // Zero counts as a given height, and a given height is returned as it stands, without the menu
    // bar added.
    if (metrics().frameHeight >= 0)
        return metrics().frameHeight;
    const QMargins frame = WindowFrame::margins(this);
    return pixelsToTwips(frame.top() + frame.bottom()) + menuHeight();
}

// The start height is the one the rule left once it took rows for the real frame.
void frmPricePerSqCosting::TakePlacedHeights()
{
    // Only a shrink is taken over. A window as high as before, or higher, keeps its recorded start
    // height.
    if (clientHeight() >= mStartFormHeight)
        return;
    mStartFormHeight = clientHeight();
    // An expanded price list is not at its start height, so its present height must not be
    // recorded as such.
    if (!mLeftGridExpanded)
        mLeftGridStartHeight = Height(LeftGrid);
}

int frmPricePerSqCosting::menuHeight() const
{
    return pixelsToTwips(menuBar()->sizeHint().height());
}

// The window's own height holds the menu bar; the sizing counts the client
// area under it, as frameHeight counts the menu bar with the frame.
int frmPricePerSqCosting::clientHeight() const
{
    // A window 9000 twips high with a 330 twip menu bar gives 8670. setClientHeight(8670) adds the
    // menu bar back and restores the same window.
    return Height(this) - menuHeight();
}

// Every change of the window's height goes through here: a grown window stays
// on the work area.
void frmPricePerSqCosting::setClientHeight(int twips)
{
    // The menu bar is added in pixels, after the conversion, so its height isn't rounded to twips
    // and back. A fixed height also keeps the user from dragging the window taller or shorter.
    setFixedHeight(twipsToPixels(twips) + menuBar()->sizeHint().height());
    KeepOnWorkArea(this);
}

// Runs once per window, from the constructor. The value in line marks the step reached, and the
// error box reports it; a new step needs its own number to be told apart.
void frmPricePerSqCosting::Form_Load()
{
    int line = 0;
    mLoading = true;
    try {
        line = 10;
        gToolTipsOn = true;
        gCostingFormName = QStringLiteral("frmPricePerSqCosting");
        line = 20;
        mPriceListIni = std::make_unique<cLeftGridClass>(this, LeftGrid);
        mPriceListIni->setPath(DataFile(QStringLiteral("PriceList.ini")));
        line = 30;
        FormSize();
        line = 40;
        LoadGrids();
        // Must follow LoadGrids and precede ProcessGrids: it keeps the list as it was before any
        // job's list replaced it.
        mLoadedList = GridDataSegment::Segment(GridDataSegment::GridText(*RightGrid));
        line = 50;
        // Centred with its frame on the work area at any scale: the grids give
        // up rows, again once the real frame is known.
        mStartFormHeight = clientHeight();
        line = 60;
        // The start height is recorded before this call. If placing the window costs it rows, the
        // callback lowers the recorded heights to match.
        CenterForm(this, RightGrid, [this] { TakePlacedHeights(); });
        line = 70;
        // Read after the placing, which may already have shortened the grid.
        mLeftGridStartHeight = Height(LeftGrid);
        line = 80;
        LoadTemplateNames();
        line = 90;
        // A metric of 0 means none was given, and the work area's height stands in. With 12000
        // twips the limit becomes 12000 - 160 = 11840.
        const int maximized = metrics().maximizedHeight ? metrics().maximizedHeight : Screen::workAreaTwips().height();
        mMaxFormHeight = maximized - 160;
        line = 100;
        gDetailPricingMode = false;
        line = 110;
        RightGrid->setRow(RightGrid->Rows() - 1);
        line = 300;
        // Needs the names loaded at step 80, because the stored position is checked against the
        // number of entries in the box.
        GetLastSavedIndex();
        // The job's material list, when it holds one, is what the window shows.
        if (basCostingBlock::JobHoldsBlock(false))
            ProcessGrids();
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("Error %1 (%2) in procedure Form_Load of Form frmPricePerSqCosting").arg(e.number()).arg(e.description())
               + QStringLiteral("Line :%1").arg(line));
    }
    // Reached after a caught AppError as well, so a failed load does not leave the window marked
    // as loading.
    mLoading = false;
}

void frmPricePerSqCosting::FormSize()
{
    const QRect work = Screen::workAreaTwips();
    // In a work area 15000 twips wide, a window of 12000 starts 1500 from the left. One of 16000
    // would come to -500, which the max turns into 0 so that its left edge stays in view.
    move(twipsToPixels(work.left() + std::max(0, (work.width() - Width(this)) / 2)), twipsToPixels(work.top()));
}

void frmPricePerSqCosting::LoadGrids()
{
    orderleftGrid();
    OrderRightGrid();
    PositionGridLabels();
}

void frmPricePerSqCosting::GetLastSavedIndex()
{
    cInifile ini = settings();
    ini.setDefault(QString());
    int index = 0;
    try {
        // Text that CInt refuses with an AppError counts as position 0 instead of stopping the
        // load.
        index = CInt(Val(ini.value()));
    } catch (const AppError &) {
        index = 0;
    }
    // A stored position outside the box (lists removed since) chooses the first.
    if (index < -1 || index >= CboTemplates->ListCount())
        index = CboTemplates->ListCount() > 0 ? 0 : -1;
    // A stored -1 passes the check and leaves nothing chosen. With three lists a stored 5 becomes
    // 0; with no lists it becomes -1.
    CboTemplates->setListIndex(index);
}

void frmPricePerSqCosting::SaveIniSettings()
{
    // With no list chosen the remembered one stays.
    if (CboTemplates->ListIndex() < 0)
        return;
    cInifile ini = settings();
    // What is kept is the position, not the name, so adding or removing lists can make it point at
    // a different one.
    ini.setValue(QString::number(CboTemplates->ListIndex()));
}

// Mode 1 captions the window by customer name, mode 0 by company. In any other mode the caption
// and the map tip stay as they were, and only the weather tip is set.
void frmPricePerSqCosting::SetToolBarMapTips()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    QString mapTip;
    const QString plain = QStringLiteral("Price Per Sq Pricing mode");
    if (gSaveByMode == 1) {
        // The last name alone decides: without it the plain caption is used, even if a first name
        // or an address is filled in.
        if (!desk->txtLname->Text().isEmpty()) {
            setWindowTitle(desk->txtFname->Text() + u' ' + desk->txtLname->Text() + QStringLiteral(",  ")
                           + desk->txtAddress->Text() + QStringLiteral(",  ") + desk->txtCity->Text());
            mapTip = QStringLiteral("Get a map to:\r\n") + desk->txtAddress->Text() + QStringLiteral(",  ")
                + desk->txtCity->Text();
        } else {
            setWindowTitle(plain);
            mapTip = QStringLiteral("Open ") + gMapProvider + QStringLiteral(" maps");
        }
    } else if (gSaveByMode == 0) {
        if (!desk->txtCompany->Text().isEmpty()) {
            setWindowTitle(desk->txtCompany->Text() + QStringLiteral(",  ") + desk->txtJobAddress->Text());
            mapTip = QStringLiteral("Get a map to:\r\n") + desk->txtJobAddress->Text();
        } else {
            setWindowTitle(plain);
            mapTip = QStringLiteral("Open ") + gMapProvider + QStringLiteral(" maps");
        }
    }
    // Empty only when neither mode matched; the button then keeps its earlier tip.
    if (!mapTip.isEmpty())
        cmdToolBar[3]->setToolTipText(mapTip);
    cmdToolBar[4]->setToolTipText(QStringLiteral("Open ") + gWeatherProvider
                                  + QStringLiteral(" for an online weather forcast"));
}

void frmPricePerSqCosting::FillNamesAddresses()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Each pair is this window's box and the estimate's box it copies from. The pairs hold
    // pointers, so the text is read when the loop runs.
    const std::pair<TextBox *, TextBox *> byName[] = {
        {txtFname, desk->txtFname}, {txtLname, desk->txtLname}, {txtAddress, desk->txtAddress},
        {txtCity, desk->txtCity},   {txtState, desk->txtState}, {txtZip, desk->txtZip}};
    const std::pair<TextBox *, TextBox *> byCompany[] = {{txtCompany, desk->txtCompany},
                                                         {txtJobAddress, desk->txtJobAddress},
                                                         {txtJobCity, desk->txtJobCity},
                                                         {txtPlanNumber, desk->txtPlanNumber},
                                                         {txtLotNumber, desk->txtLotNumber}};
    // Any mode but 1 copies the company set here, whereas the caption asks for mode 0 exactly. The
    // boxes of the set not copied keep their old text.
    if (gSaveByMode == 1) {
        for (const auto &[mine, theirs] : byName)
            mine->setText(theirs->Text());
    } else {
        for (const auto &[mine, theirs] : byCompany)
            mine->setText(theirs->Text());
    }
}

void frmPricePerSqCosting::GetHelp(int context)
{
    // Zero and negative numbers open the table of contents, so the cast to unsigned only sees
    // positive values.
    if (context >= 1)
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::HelpContext, quint32(context));
    else
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::DisplayToc, quint32(0));
}

void frmPricePerSqCosting::showHelpPane(bool search)
{
    ShowHelpIndexOrSearch(mHelp, gHelpFile, search);
}

void frmPricePerSqCosting::hideToEstimate()
{
    // Has to come before hiding, so that text still in an open editor reaches its cell. The window
    // is hidden and not closed, so its lists are still there when it is shown again.
    commitOpenEditor();
    hide();
    Forms::get<TEGDESK>()->Show();
}

// Index is the button's place in cmdToolBar; 3 and 4 are the map and weather buttons whose tips
// SetToolBarMapTips writes. Reordering the buttons means changing both methods.
void frmPricePerSqCosting::cmdToolBar_Event9(int Index)
{
    try {
        switch (Index) {
        case 0:
            hideToEstimate();
            break;
        case 1:
            PrintRightGridWorkOrder();
            break;
        case 2:
            GetHelp(106);
            break;
        case 3:
            // The connection is tested at each click, so a user who has since connected only needs
            // to click again.
            if (IsConnectedToInternet())
                basMapWeather::OpenMap();
            else
                noConnection(gMapProvider, QStringLiteral("maps"));
            break;
        case 4:
            if (IsConnectedToInternet())
                basMapWeather::OpenWeatherForecast();
            else
                noConnection(gWeatherProvider, QStringLiteral("weather"));
            break;
        case 5:
            frmPhone::ShowFrom(QStringLiteral("frmPricePerSqCosting"));
            break;
        default:
            break;
        }
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("frmPricePerSqCosting.cmdToolBar_Event9"), QString::number(e.number()), e.description());
    }
}

void frmPricePerSqCosting::escapePressed()
{
    // Goes through the toolbar handler, so Escape commits the open editor and reports errors just
    // as the first button does.
    cmdToolBar_Event9(0);
}
