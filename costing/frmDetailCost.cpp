// The detail-cost window's frame: its controls, loading, toolbar and keys.
#include "costing/frmDetailCost.h"

#include "app/mBasVistaPaths.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "costing/CostingControls.h"
#include "costing/basCostingBlock.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/ChangeMarks.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/help/helpviewer.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/basCenterForm.h"
#include "ui/basMapWeather.h"
#include "ui/CTooltip.h"
#include "ui/HTMLHelp.h"
#include "ui/basWebConnection.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

namespace {

const QString kNoConnectionTitle = QStringLiteral("No Internet connection");

// Two messages are possible for a failed connection. When TellNetworkSupportMissing returns true,
// the advice to connect and try again is left out. Otherwise provider and what are joined round
// the word "online", so what has to be a noun such as "maps" or "weather".
void noConnection(const QString &provider, const QString &what)
{
    if (TellNetworkSupportMissing())
        return;
    MsgBox(QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo open ") + provider
               + QStringLiteral(" online ") + what + QStringLiteral(", you must be connected    \r\n")
               + QStringLiteral("Connect to the internet and try again"),
           MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, kNoConnectionTitle);
}

} // namespace

// The order matters. The control pointers have no initial value in the class, so the create calls
// must come before anything that wires or reads a control. Form_Load comes last because it fills
// and measures the finished controls.
frmDetailCost::frmDetailCost(QWidget *parent) : CostingWindow(parent)
{
    setObjectName(QStringLiteral("frmDetailCost"));
    setWindowTitle(QStringLiteral(" Detail Cost"));
    for (bool *mark : {&mGridsAreDirty, &mSectionNamesChanged, &gPriceListChanged})
        ChangeMarks::keep(this, mark);
    ChangeMarks::keep(this, &mLastEditedGrid);
    createControls();
    createPanels();
    createPrintControls();
    buildMenus();
    wireControls();
    wireEditors();
    wirePriceList();
    wireTips();
    Form_Load();
}

// Defaulted here and not in the header, because the header only forward-declares CTooltip and
// HTMLHelp, and their unique_ptr members need the complete types to delete them.
frmDetailCost::~frmDetailCost() = default;

void frmDetailCost::Form_Load()
{
    mLoading = true;
    gToolTipsOn = true;
    gCostingFormName = QStringLiteral("frmDetailCost");
    mPriceListIni = std::make_unique<cLeftGridClass>(this, LeftGrid);
    mPriceListIni->setPath(DataFile(QStringLiteral("PriceList.ini")));
    // The job's settings are taken before LoadSettings runs and applied after it, so where both
    // set the same value the job's stands. Both are done before LoadGrids lays the grids out. A
    // job without settings leaves those of LoadSettings as they are.
    const std::optional<basCostingBlock::CostingSettings> jobSettings = basCostingBlock::JobSettings();
    LoadSettings();
    if (jobSettings)
        jobSettings->apply();
    LoadGrids();
    PositionGridLabels();
    // Step 10: top of the work area, centred across it, with its frame on it
    // at any scale (the material grids give up rows).
    mStartHeight = Height(this);
    // mStartHeight has to be set before this call, since TakePlacedHeights compares the window's
    // height with it to see whether placing made the window shorter.
    CenterFormAtTop(this, RightGrid, [this] { TakePlacedHeights(); }, {LeftGrid});
    LoadAllGridStartPositions();
    DisplayRightGridTotalRows();
    DisplayLaborGridTotalRows();
    for (PictureBox *box : {PicDetailCostUpDown, PicLaborUpDown, PicSubContractUpDown}) {
        box->setPicture(QPixmap(QStringLiteral(":/bitmap/111")));
        if (box != PicLaborUpDown) // the labour arrow keeps the plain pointer
            box->setCursor(QCursor(QPixmap(QStringLiteral(":/cursor/101")), 5, 0));
    }
    PicPriceListUpDown->setCursor(QCursor(QPixmap(QStringLiteral(":/cursor/101")), 5, 0));
    LoadPriceListNames();
    gDetailPricingMode = true;
    mLoading = false;
    SetToolBarMapTips();
    FillNamesAddresses();
    RightGrid->setRow(RightGrid->Rows() - 1);
    RightGrid->setCol(0);
    cmdToolBar[4]->setToolTipText(QStringLiteral("Open ") + gWeatherProvider
                                  + QStringLiteral(" for an online weather forcast"));
    LoadSavedLabor();
    LoadSavedMiscOther();
    SpaceBottomGrids();
    GetLastSavedIndex();
    place(lblMaterialPriceList, Left(lblMaterialPriceList), Top(lblMaterialPriceList),
          Width(lblMaterialPriceList) - 50, Height(lblMaterialPriceList));
    ManageLeftGridArrow();
    // Tax is recognised by the text in column 3 of the next-to-last row, not by a setting, so the
    // total rows have to be in the grid by now.
    if (RightGrid->TextMatrix(RightGrid->Rows() - 2, 3).contains(QStringLiteral("Tax")))
        AdjustRightGridForTax();
    // The layout is kept after the standing labour and Misc/Other lists are in, but before
    // ProcessGrids brings in a job's costing. Taken any later, it would hold this job's lines, and
    // a job without costing would be shown them.
    keepLoadedLayout();
    // The job's costing, when it holds one, is what the window shows, and
    // the recap with it: the totals the steps above copied were the layout's.
    if (basCostingBlock::JobHoldsBlock(true))
        ProcessGrids();
    UpdateGridMainRecap();
    gImportedMaterialLines.clear();
    // Cleared last, so that nothing set while loading makes Form_QueryUnload ask about saving a
    // costing the user has not touched.
    mGridsAreDirty = false;
}

// The rule takes rows once the real frame is known: the start height is the
// one it left, and the grids grow only as far as keeps the frame on the work area.
void frmDetailCost::TakePlacedHeights()
{
    const QMargins frame = WindowFrame::margins(this);
    // The tallest the window may become, in twips. For example, a work area 15000 high with a
    // frame taking 600 at top and bottom together gives 15000 - 600 - 160 = 14240. It is set even
    // when the method returns just below.
    mMaxHeight = Screen::workAreaTwips().height() - pixelsToTwips(frame.top() + frame.bottom()) - 160;
    if (Height(this) >= mStartHeight)
        return;
    mStartHeight = Height(this);
    // With a grid expanded, the present heights are not the resting ones, so they must not be
    // recorded as start positions. With none expanded, the positions are measured again, because
    // making room for the material rows can change them.
    if (!(mLeftGridExpanded || mRightGridExpanded || mLaborExpanded || mMiscExpanded)) {
        roomForMaterialRows();
        LoadAllGridStartPositions();
    }
}

void frmDetailCost::LoadGrids()
{
    orderleftGrid();
    OrderRightGrid();
    OrderJobCostTotal();
    OrderSubContractGrid();
    OrderLaborGrid();
}

// Labels and panels take their left edge or width from the grids, so LoadGrids must have run
// first.
void frmDetailCost::PositionGridLabels()
{
    place(lblMaterialPriceList, Left(LeftGrid), Top(lblMaterialPriceList), Width(LeftGrid),
          Height(lblMaterialPriceList));
    place(lblJobCostTotal, Left(gridJobCostTotal), Top(lblJobCostTotal), Width(gridJobCostTotal) - 30,
          Height(lblJobCostTotal));
    place(lblLabor, Left(LaborGrid), Top(lblLabor), Width(LaborGrid), Height(lblLabor));
    // The panel is sized from its grid: 53 narrower and 265 taller, so a grid 2000 high gets a
    // panel of 2265.
    place(PicSubContract, Left(PicSubContract), Top(PicSubContract), Width(GridSubContract) - 53,
          Height(GridSubContract) + 265);
    ZOrder(PicSubContract, 1);
    place(PicLabor, Left(PicLabor), Top(PicLabor), Width(LaborGrid) - 60, Height(LaborGrid) + 265);
    place(lblMaterialDetailCost, Left(RightGrid), Top(lblMaterialDetailCost), Width(RightGrid) - 30,
          Height(lblMaterialDetailCost));
}

// Records the present sizes and places as the resting layout. Call it only while nothing is
// expanded, or the expanded sizes become the start values.
void frmDetailCost::LoadAllGridStartPositions()
{
    mLeftGridStartHeight = Height(LeftGrid);
    mRightGridStartHeight = Height(RightGrid);
    // This one takes the height of the window, while the lines around it measure grids and panels.
    mRightGridNeededHeight = Height(this);
    mMiscPanelStartTop = Top(PicSubContract);
    mMiscGridStartHeight = Height(GridSubContract);
    mLaborPanelStartHeight = Height(PicLabor);
    mLaborPanelStartTop = Top(PicLabor);
    mLaborGridStartHeight = Height(LaborGrid);
}

// The open editor is committed first, so that text still being typed reaches its cell. Hiding
// sends no close event, so no question about saving is asked here and mGridsAreDirty keeps its
// value for a later close.
void frmDetailCost::hideToEstimate()
{
    commitOpenEditor();
    hide();
    Forms::get<TEGDESK>()->Show();
}

// Index is the button's place in cmdToolBar; the tips set on buttons 1 and 4 belong to the map and
// weather cases here. An index outside 0 to 6 does nothing.
void frmDetailCost::cmdToolBar_Click(int Index)
{
    switch (Index) {
    case 0:
        hideToEstimate();
        break;
    case 1:
        if (IsConnectedToInternet())
            basMapWeather::OpenMap();
        else
            noConnection(gMapProvider, QStringLiteral("maps"));
        break;
    case 2:
        showOptions();
        break;
    case 3:
        // Copied again just before printing, since the names on the estimate may have changed
        // after this window loaded.
        FillNamesAddresses();
        PrintRightGridWorkOrder();
        break;
    case 4:
        if (IsConnectedToInternet())
            basMapWeather::OpenWeatherForecast();
        else
            noConnection(gWeatherProvider, QStringLiteral("weather"));
        break;
    case 5:
        frmPhone::ShowFrom(QStringLiteral("frmDetailCost"));
        break;
    case 6:
        GetHelp(120);
        break;
    default:
        break;
    }
}

void frmDetailCost::showOptions()
{
    // Button and menu alike: closing Options brings the costing back.
    frmOptions::state().mCallingForm = QStringLiteral("frmDetailCost");
    frmOptions *options = Forms::get<frmOptions>();
    options->show();
    // show() alone does not bring an Options window that is already open behind others to the
    // front.
    options->raise();
}

// A context of 1 or more opens that topic, as the toolbar does with 120. Zero or a negative number
// opens the table of contents, which also keeps a negative from turning into a huge unsigned topic
// number.
void frmDetailCost::GetHelp(int context)
{
    if (context >= 1)
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::HelpContext, quint32(context));
    else
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::DisplayToc, quint32(0));
}

// Naming modes other than by last name (1) and by company (0) leave both alone.
void frmDetailCost::SetToolBarMapTips()
{
    if (gSaveByMode != 0 && gSaveByMode != 1)
        return;
    TEGDESK *desk = Forms::get<TEGDESK>();
    const bool byName = gSaveByMode == 1;
    const QString who = byName ? desk->txtLname->Text() : desk->txtCompany->Text();
    // These defaults stand when the last name or company is empty, even if an address has been
    // entered.
    QString title = QStringLiteral("Detail Cost");
    QString tip = QStringLiteral("Open ") + gMapProvider + QStringLiteral(" maps");
    if (!who.isEmpty() && byName) {
        const QString where = desk->txtAddress->Text() + QStringLiteral(", ") + desk->txtCity->Text();
        title = desk->txtFname->Text() + u' ' + who + QStringLiteral(",  ") + where;
        tip = QStringLiteral("Get a map to:\r\n") + where;
    } else if (!who.isEmpty()) {
        // By company, the title and tip use the job address without its city; by last name, they
        // use both address and city.
        title = who + QStringLiteral(",  ") + desk->txtJobAddress->Text();
        tip = QStringLiteral("Get a map to:\r\n") + desk->txtJobAddress->Text();
    }
    setWindowTitle(title);
    cmdToolBar[1]->setToolTipText(tip);
}

// By last name the customer's boxes, otherwise the company's; the other set
// keeps what it had.
void frmDetailCost::FillNamesAddresses()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Each pair is written destination first: this window's box, then the estimate's box it is
    // filled from.
    const std::pair<TextBox *, TextBox *> byName[] = {{txtFname, desk->txtFname}, {txtLname, desk->txtLname},
                                                      {txtAddress, desk->txtAddress}, {txtCity, desk->txtCity},
                                                      {txtState, desk->txtState}, {txtZip, desk->txtZip}};
    const std::pair<TextBox *, TextBox *> byCompany[] = {{txtCompany, desk->txtCompany},
                                                         {txtJobAddress, desk->txtJobAddress},
                                                         {txtJobCity, desk->txtJobCity},
                                                         {txtPlanNumber, desk->txtPlanNumber},
                                                         {txtLotNumber, desk->txtLotNumber}};
    // The parameter is generic because the two arrays differ in length, six pairs against five. A
    // pair with a null box on either side is skipped.
    const auto copy = [](const auto &fields) {
        for (const auto &[mine, theirs] : fields)
            if (mine && theirs)
                mine->setText(theirs->Text());
    };
    // Any mode other than 1 copies the company's boxes, whereas SetToolBarMapTips does nothing for
    // modes other than 0 and 1.
    if (gSaveByMode == 1)
        copy(byName);
    else
        copy(byCompany);
}

// Escape acts as the first toolbar button: the open editor is committed, not discarded, and the
// estimate is shown.
void frmDetailCost::escapePressed()
{
    cmdToolBar_Click(0);
}

// The entry the menu returns runs once, after the box takes input again.
bool frmDetailCost::TextBoxRightClickMenu(int Button, TextBox *box)
{
    // Only button 2 opens the menu. False tells the caller that nothing was done; true means the
    // menu was shown, even if it was dismissed without a choice.
    if (Button != 2)
        return false;
    box->setEnabled(false);
    // exec waits until the menu closes and returns null when nothing was picked. The menu opens at
    // the box's lower left corner, so it does not cover the text.
    const QAction *chosen = MiscPopUp->exec(box->mapToGlobal(QPoint(0, box->height())));
    box->setEnabled(true);
    if (chosen)
        popupQuantity(CostingControls::entryIndex(chosen));
    return true;
}
