// The detail-cost window's controls at their home places, its menus and
// the wiring of their events.
#include "costing/frmDetailCost.h"

#include "costing/CostingControls.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/forms.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "app/globals.h"
#include "ui/HTMLHelp.h"

#include <QMenu>
#include <QMenuBar>

using namespace CostingControls;

// Builds the window body on a new central widget, in twips measured from whichever parent a
// control is created on. It has to run first: createPanels asks for the central widget set here,
// buildMenus adds to the height fixed at the end, and wireControls connects the pointers filled in
// here. Creation order matters too, because Qt stacks a later sibling above an earlier one.
void frmDetailCost::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    QWidget *c = client;

    PicToolBar = box(c, "PicToolBar");
    place(PicToolBar, 0, 0, 11730, 555);
    // Tips and captions are parallel lists read with the same index k. A new tool button needs an
    // entry at the same position in both, and the loop count of 7 must grow with them, since a
    // shorter list would be read past its end.
    const QStringList tips{QStringLiteral("Back to main form"), QStringLiteral("Display a map to this job"),
                           QStringLiteral("Open Options"), QStringLiteral("Print a detail cost report"),
                           QStringLiteral("Open weather forcast"), QStringLiteral("Open your address book"),
                           QStringLiteral("Open Help")};
    const QStringList captions{QStringLiteral("Back"), QStringLiteral("Map"), QStringLiteral("Options"),
                               QStringLiteral("Print"), QStringLiteral("Weather"), QStringLiteral("Contacts"),
                               QStringLiteral("Help")};
    // The position k becomes the command number: wireControls passes it to cmdToolBar_Click, and
    // buildMenus calls the same method with fixed numbers such as 1 for Map and 4 for Weather.
    // Reordering the buttons therefore also changes what those menu entries do.
    for (int k = 0; k < 7; ++k) {
        auto *b = named(new ClikpadButton(PicToolBar, captions[k]), QStringLiteral("cmdToolBar(%1)").arg(k));
        b->setToolTipText(tips[k]);
        // Buttons sit 1000 twips apart and are 960 wide, which leaves a gap of 40. The last one, k
        // = 6, runs from 6060 to 7020 and so ends well before the mode label at 8400.
        place(b, 60 + k * 1000, 45, 960, 465);
        cmdToolBar.push_back(b);
    }
    auto *mode = label(PicToolBar, "lblMode", QStringLiteral("Detail Costing Mode"));
    place(mode, 8400, 150, 3000, 300);

    PicButtons = box(c, "PicButtons");
    place(PicButtons, 150, 570, 5355, 495);
    CboTemplates = named(new ComboBox(PicButtons), QStringLiteral("CboTemplates"));
    CboTemplates->setCodePageOnly(true); // a typed name heads a price list section
    place(CboTemplates, 60, 90, 3000, 315);
    CboTemplates->setToolTip(QStringLiteral(" Click to select a template"));
    cmdSaveGrid = button(PicButtons, "cmdSaveGrid", QStringLiteral("Save"), QStringLiteral("Save grid changes"));
    place(cmdSaveGrid, 3120, 90, 700, 315);
    cmdClearLeftGrid = button(PicButtons, "cmdClearLeftGrid", QStringLiteral("Clear"), QStringLiteral("Clear the grid"));
    place(cmdClearLeftGrid, 3870, 90, 700, 315);
    cmdRefreshPriceList = button(PicButtons, "cmdRefreshPriceList", QStringLiteral("Refresh"),
                                 QStringLiteral("Reload your price list"));
    place(cmdRefreshPriceList, 4620, 90, 700, 315);
    lblMaterialPriceList = label(c, "lblMaterialPriceList", QStringLiteral("Material Price List"));
    place(lblMaterialPriceList, 180, 1050, 5325, 315);
    // The caption starts right of the sort arrow that shows on the label.
    lblMaterialPriceList->setIndent(twipsToPixels(300 + 315 + 60 - 180));
    LeftGrid = grid(c, "LeftGrid");
    place(LeftGrid, 180, 1350, 5325, 4395);
    PicPriceListUpDown = box(c, "PicPriceListUpDown");
    // The arrow spans 300 to 615 on top of a label that begins at 180. The label's indent of 495
    // is that right edge plus a gap of 60, less the label's own left, so moving either control
    // means working the indent out again.
    place(PicPriceListUpDown, 300, 1110, 315, 225);
    PicPriceListUpDown->setVisible(false);
    cmdTransfer = button(c, "cmdTransfer", QStringLiteral(">"));
    place(cmdTransfer, 5700, 2430, 555, 525);
    txtLeftGrid = editor(c, "txtLeftGrid");

    lblMaterialDetailCost = label(c, "lblMaterialDetailCost", QStringLiteral(" Material Detail Cost"));
    place(lblMaterialDetailCost, 6390, 1050, 5000, 315);
    // The caption starts right of the arrow that sits on the label.
    lblMaterialDetailCost->setIndent(twipsToPixels(6450 + 315 - 6390));
    RightGrid = grid(c, "RightGrid");
    place(RightGrid, 6390, 1350, 4970, 4395);
    PicDetailCostUpDown = box(c, "PicDetailCostUpDown");
    // Here the arrow ends at 6765 and the label starts at 6390, which gives the indent of 375 set
    // above. Unlike the arrows of the other lists, this one is not hidden at creation.
    place(PicDetailCostUpDown, 6450, 1110, 315, 225);
    cmdAddToMaterialList = button(c, "cmdAddToMaterialList", QStringLiteral("Add"));
    place(cmdAddToMaterialList, 9900, 5760, 600, 300);
    cmdClearRightGrid = button(c, "cmdClearRightGrid", QStringLiteral("Clear"));
    place(cmdClearRightGrid, 10560, 5760, 675, 300);
    txtRightGrid = editor(c, "txtRightGrid");

    lblJobCostTotal = label(c, "lblJobCostTotal", QStringLiteral("Detail Cost Totals"));
    place(lblJobCostTotal, 150, 6090, 3375, 315);
    gridJobCostTotal = grid(c, "gridJobCostTotal");
    place(gridJobCostTotal, 90, 6390, 3405, 2385);
    txtJobCost = editor(c, "txtJobCost");

    // Children of this panel are placed from its own corner, so they travel with it when the panel
    // is moved or resized. The top 265 twips form a heading strip for arrow, caption and button,
    // and the grid takes the other 2420 of the 2685.
    PicSubContract = box(c, "PicSubContract");
    place(PicSubContract, 3810, 6120, 3765, 2685);
    GridSubContract = grid(PicSubContract, "GridSubContract");
    place(GridSubContract, 0, 265, 3765, 2420);
    PicSubContractUpDown = box(PicSubContract, "PicSubContractUpDown");
    place(PicSubContractUpDown, 60, 20, 315, 225);
    PicSubContractUpDown->setVisible(false);
    auto *lblMisc = label(PicSubContract, "lblSubContract", QStringLiteral("Misc/Other"));
    place(lblMisc, 420, 20, 1800, 225);
    cmdMisc = button(PicSubContract, "cmdMisc", QStringLiteral("..."), QStringLiteral("View Misc/Other Options"));
    place(cmdMisc, 3300, 0, 400, 255);
    txtSubcontract = editor(PicSubContract, "txtSubcontract");

    PicLabor = box(c, "PicLabor");
    place(PicLabor, 7440, 6120, 3945, 2685);
    // Same split as the Misc/Other panel: a heading strip of 265 twips, then a grid of 2420. A
    // change to one panel's strip height needs the same change in the other to keep the two
    // headings level.
    LaborGrid = grid(PicLabor, "LaborGrid");
    place(LaborGrid, 0, 265, 3945, 2420);
    lblLabor = label(PicLabor, "lblLabor", QStringLiteral("Labor"));
    place(lblLabor, 0, 20, 3000, 225);
    // The caption starts where Misc/Other's does, right of the arrow.
    lblLabor->setIndent(twipsToPixels(420));
    // Created after lblLabor on purpose of stacking: the label covers 0 to 3000 of the strip and
    // the arrow 60 to 375, so an arrow made earlier would lie under the label.
    PicLaborUpDown = box(PicLabor, "PicLaborUpDown");
    place(PicLaborUpDown, 60, 20, 315, 225);
    PicLaborUpDown->setVisible(false);
    cmdViewLabor = button(PicLabor, "cmdViewLabor", QStringLiteral("..."), QStringLiteral("View Labor Options"));
    place(cmdViewLabor, 3450, 0, 400, 255);
    txtLabor = editor(PicLabor, "txtLabor");

    // The room below a grid's last row reads as empty grid, so that its
    // lower frame line shows.
    for (FlexGrid *g : {gridJobCostTotal, GridSubContract, LaborGrid}) {
        // The widget hands out its palette as a constant reference, so a copy is changed and set
        // back. Only the Dark role differs afterwards; the other colours stay as the grid had
        // them.
        QPalette pal = g->palette();
        pal.setColor(QPalette::Dark, Qt::white);
        g->setPalette(pal);
    }

    picMain = box(c, "picMain");
    picMain->setVisible(false);
    // Hiding the box also hides txtCompany, which is its child, so the text box needs no hiding of
    // its own.
    PicCompany = box(c, "PicCompany");
    PicCompany->setVisible(false);
    txtCompany = named(new TextBox(PicCompany), QStringLiteral("txtCompany"));
    picBtmMsg = box(c, "picBtmMsg");
    picBtmMsg->setVisible(false);
    place(picBtmMsg, 0, 0, 5235, 1215);
    place(box(picBtmMsg, "picTipBorder"), 0, 0, 5235, 135); // the notice's strip
    lblMsg = label(picBtmMsg, "lblMsg", QString());
    place(lblMsg, 600, 600, 4500, 300);
    // Fixes the size without a menu bar. buildMenus later replaces the height with this one plus
    // the bar's, so calling it before this method would lose the extra room and cut off the foot
    // of the window.
    setFixedSize(twipsToPixels(11730), twipsToPixels(9255));
}

// The pop-up panels at their home places, raised, each with its caption
// and its close button at the top right.
void frmDetailCost::createPanels()
{
    // This is null until createControls has set the central widget. Since the panels become its
    // children after the grids, they open above them; they start hidden, and their captions,
    // buttons and grids show and hide with them.
    QWidget *c = centralWidget();
    PicSaveLabor = box(c, "PicSaveLabor");
    place(PicSaveLabor, 3660, 4470, 1425, 2325);
    PicSaveLabor->setVisible(false);
    place(label(PicSaveLabor, "Label4", QStringLiteral("Labor")), 90, 90, 900, 255);
    place(label(PicSaveLabor, "Label8", QStringLiteral("Description- Rate")), 90, 420, 1290, 255);
    cmdaborSave = button(PicSaveLabor, "cmdaborSave", QStringLiteral("Save"),
                         QStringLiteral("Save changes to labor for future use"));
    place(cmdaborSave, 90, 810, 1245, 330);
    Clikpad4 = button(PicSaveLabor, "Clikpad4", QStringLiteral("X"), QStringLiteral("Close"));
    // The close button's left is the panel width less a margin of 45 and the button's width of
    // 330, here 1050. The panel width is repeated as a plain number, so widening a panel means
    // changing it in both places.
    place(Clikpad4, 1425 - 45 - 330, 45, 330, 300);
    cmdAddLabor = button(PicSaveLabor, "cmdAddLabor", QStringLiteral("Add labor"), QStringLiteral("Open labor prices"));
    place(cmdAddLabor, 90, 1290, 1245, 330);
    cmdOSB = button(PicSaveLabor, "cmdOSB", QStringLiteral("Add OSB"), QStringLiteral("Add OSB units"));
    place(cmdOSB, 90, 1770, 1245, 330);

    picLaborPrices = box(c, "picLaborPrices");
    place(picLaborPrices, 90, 3990, 11175, 2055);
    picLaborPrices->setVisible(false);
    place(label(picLaborPrices, "Label12", QStringLiteral("Install roofing per square")), 90, 90, 4000, 255);
    place(label(picLaborPrices, "Label7", QStringLiteral("(Click a number to add to labor Rate column)")), 4200, 90,
          5000, 255);
    GridLabor = grid(picLaborPrices, "GridLabor");
    place(GridLabor, 45, 390, 11085, 1620);
    cmdUnloadPiclaborPrices = button(picLaborPrices, "cmdUnloadPiclaborPrices", QStringLiteral("X"),
                                     QStringLiteral("Close labor"));
    place(cmdUnloadPiclaborPrices, 11175 - 45 - 330, 45, 330, 300);

    PicSaveMiscOther = box(c, "PicSaveMiscOther");
    place(PicSaveMiscOther, 2190, 5880, 1425, 1545);
    PicSaveMiscOther->setVisible(false);
    place(label(PicSaveMiscOther, "lblSaveMiscOther", QStringLiteral("Misc/Other")), 90, 90, 900, 255);
    cmdMiscSave = button(PicSaveMiscOther, "cmdMiscSave", QStringLiteral("Save"),
                         QStringLiteral("Save changes for future use"));
    place(cmdMiscSave, 90, 480, 1245, 330);
    cmdHideQuickBid = button(PicSaveMiscOther, "cmdHideQuickBid", QStringLiteral("X"), QStringLiteral("Close"));
    place(cmdHideQuickBid, 1425 - 45 - 330, 45, 330, 300);
    cmdRoofRemoval = button(PicSaveMiscOther, "cmdRoofRemoval", QStringLiteral("Roof removal"),
                            QStringLiteral("Open roof removal prices"));
    place(cmdRoofRemoval, 90, 960, 1245, 330);

    PicTearOff = box(c, "PicTearOff");
    // The negative left puts the first 660 twips outside the client area. LoadSettings moves the
    // panel to the remembered place, with 3540 as the default left, so the home place matters just
    // until the settings are read.
    place(PicTearOff, -660, 1770, 5865, 2100);
    PicTearOff->setVisible(false);
    place(label(PicTearOff, "lblTearOff", QStringLiteral("Roof Removal Prices")), 90, 90, 2200, 255);
    place(label(PicTearOff, "lblTearOffHint", QStringLiteral("(Click numbers to copy prices)")), 2340, 90, 3000, 255);
    GridRoofRemoval = grid(PicTearOff, "GridRoofRemoval");
    place(GridRoofRemoval, 45, 390, 5775, 1665);
    cmdUnloadtearOff = button(PicTearOff, "cmdUnloadtearOff", QStringLiteral("X"), QStringLiteral("Close Roof Removal"));
    place(cmdUnloadtearOff, 5865 - 45 - 330, 45, 330, 300);

    // The same four panels appear in the dragging loop of wireControls and in the kPlaces table
    // that remembers positions. A new pop-up panel has to join those lists as well, or it will
    // lack the border, the dragging or the remembered place.
    for (PictureBox *panel : {PicSaveLabor, picLaborPrices, PicSaveMiscOther, PicTearOff})
        raisedBorder(panel);
}

// Fills the menu bar and connects its entries in the same method, since the actions are kept just
// in local pointers; Qt's menus keep the actions alive after it returns. Several entries go
// through cmdToolBar_Click, so that a menu entry and its tool button share one path.
void frmDetailCost::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("xxmnuFile"));
    QAction *main = entry(file, "xxmnuMain", QStringLiteral("Main"), QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction *exit = entry(file, "xxmnuExit", QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_X));
    QMenu *print = menuBar()->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("xxmnuPrint"));
    QAction *detailCost =
        entry(print, "xxmnuPrintDetailCost", QStringLiteral("Print Detail Cost"), QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction *workOrder =
        entry(print, "xxmnuPrintWorkOrder", QStringLiteral("Print Work Order"), QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction *priceList =
        entry(print, "xxmnuPrintPriceList", QStringLiteral("Print Price List"), QKeySequence(Qt::CTRL | Qt::Key_L));
    QMenu *tools = menuBar()->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("xxmnuTools"));
    QAction *options = entry(tools, "xxmnuOptions", QStringLiteral("Options"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("xxmnuView"));
    QAction *map = entry(view, "xxmnuMap", QStringLiteral("Map"), QKeySequence(Qt::CTRL | Qt::Key_M));
    QAction *weather = entry(view, "xxmnuWeather", QStringLiteral("Weather Report"), QKeySequence(Qt::CTRL | Qt::Key_W));
    QAction *book = entry(view, "xxmnuAddressBook", QStringLiteral("Address Book"), QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction *calculator =
        entry(view, "xxmnuCalculator", QStringLiteral("Calculator"), QKeySequence(Qt::CTRL | Qt::Key_C));
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("xxmnuHelp"));
    // The F1 in this entry is part of its text, pushed to the right by 54 spaces to look like a
    // shortcut column. No key sequence is passed here, so changing the text does not change what
    // the key does.
    QAction *contents = entry(help, "xxmnuHelpContents", QStringLiteral("Help") + QString(54, u' ') + QStringLiteral("F1"));
    QAction *index = entry(help, "xxmnuHelpIndex", QStringLiteral("Help Index"));
    QAction *search = entry(help, "xxmnuSearchHelp", QStringLiteral("Search Help"));
    QAction *detailHelp =
        entry(help, "xxmnuHelpDetailCost", QStringLiteral("Help Detail Costing"), QKeySequence(Qt::CTRL | Qt::Key_H));

    connect(main, &QAction::triggered, this, [this] { hideToEstimate(); });
    // Text still being typed in a grid is committed before the unload is tried, because
    // Form_Unload and whatever follows work from the cells and not from the open editor.
    connect(exit, &QAction::triggered, this, [this] {
        commitOpenEditor();
        // The estimate comes up whether or not the unload went ahead; the
        // window itself goes only once the click is over.
        Forms::tryUnload(this);
        Forms::get<TEGDESK>()->Show();
    });
    connect(workOrder, &QAction::triggered, this, [this] { cmdToolBar_Click(3); });
    connect(detailCost, &QAction::triggered, this, [this] { PrintDetailCost(); });
    connect(priceList, &QAction::triggered, this, [this] { PrintPriceList(); });
    connect(options, &QAction::triggered, this, [this] { showOptions(); });
    // Index and search differ in the last argument alone: false opens the index and true the
    // search page.
    connect(index, &QAction::triggered, this, [this] { ShowHelpIndexOrSearch(mHelp, gHelpFile, false); });
    connect(search, &QAction::triggered, this, [this] { ShowHelpIndexOrSearch(mHelp, gHelpFile, true); });
    connect(map, &QAction::triggered, this, [this] { cmdToolBar_Click(1); });
    connect(weather, &QAction::triggered, this, [this] { cmdToolBar_Click(4); });
    connect(book, &QAction::triggered, this, [this] { cmdToolBar_Click(5); });
    connect(calculator, &QAction::triggered, this, [this] { openCalculatorOn(QString()); });
    connect(contents, &QAction::triggered, this, [this] { GetHelp(0); });
    connect(detailHelp, &QAction::triggered, this, [this] { cmdToolBar_Click(6); });

    // The client area keeps its normal height under the menu bar.
    setFixedHeight(twipsToPixels(9255) + menuBar()->sizeHint().height());

    // The tuple is unpacked by position, so the members must stand in the order in which
    // quantityMenu returns them. Two swapped names of the same type would compile and quietly
    // exchange two menu entries.
    std::tie(MiscPopUp, xxmscPopSqs, xxmscPopHip, xxmscPopTopRidge, xxmscPopRakes, xxmscPopEaves, xxmscPopValley) =
        quantityMenu(this);
}

// Connects events to their handlers, so the controls and panels must already exist. It should run
// once per window: a second run would connect the lambdas again, and one click would then be
// handled twice.
void frmDetailCost::wireControls()
{
    // The index is captured by value, which gives each button its own number. A captured reference
    // would refer to a loop variable that is gone by the time of the click.
    for (int k = 0; k < int(cmdToolBar.size()); ++k)
        connect(cmdToolBar[k], &ClikpadButton::Click, this, [this, k] { cmdToolBar_Click(k); });
    // The foot panels return to their places before the material list changes size, so the list's
    // handler starts from a known layout. showBlock makes the same call before it loads a job.
    connect(PicDetailCostUpDown, &PictureBox::Click, this, [this] {
        foldFootPanels();
        PicDetailCostUpDown_Click();
    });
    connect(PicLaborUpDown, &PictureBox::Click, this, &frmDetailCost::PicLaborUpDown_Click);
    connect(PicSubContractUpDown, &PictureBox::Click, this, &frmDetailCost::PicSubContractUpDown_Click);
    connect(cmdClearRightGrid, &ClikpadButton::Click, this, &frmDetailCost::cmdClearRightGrid_Click);
    // Opening this panel closes the Misc/Other one, and cmdMisc does the reverse. The raise is
    // needed because dragging raises panels too, so another panel may by now lie above this one in
    // the stacking order.
    connect(cmdViewLabor, &ClikpadButton::Click, this, [this] {
        PicSaveLabor->show();
        PicSaveLabor->raise();
        PicSaveMiscOther->hide();
    });
    // Closing merely hides the panel. It keeps its place and contents, so it opens again where it
    // was last dragged to.
    connect(Clikpad4, &ClikpadButton::Click, PicSaveLabor, &QWidget::hide);
    connect(cmdaborSave, &ClikpadButton::Click, this, &frmDetailCost::cmdaborSave_Click);
    connect(cmdAddLabor, &ClikpadButton::Click, this, &frmDetailCost::cmdAddLabor_Click);
    connect(cmdOSB, &ClikpadButton::Click, this, &frmDetailCost::cmdOSB_Click);
    connect(cmdUnloadPiclaborPrices, &ClikpadButton::Click, picLaborPrices, &QWidget::hide);
    connect(GridLabor, &FlexGrid::Click, this, &frmDetailCost::GridLabor_Click);
    connect(cmdMisc, &ClikpadButton::Click, this, [this] {
        PicSaveMiscOther->show();
        PicSaveMiscOther->raise();
        PicSaveLabor->hide();
    });
    connect(cmdHideQuickBid, &ClikpadButton::Click, PicSaveMiscOther, &QWidget::hide);
    connect(cmdMiscSave, &ClikpadButton::Click, this, &frmDetailCost::cmdMiscSave_Click);
    connect(cmdRoofRemoval, &ClikpadButton::Click, this, &frmDetailCost::cmdRoofRemoval_Click);
    connect(cmdUnloadtearOff, &ClikpadButton::Click, PicTearOff, &QWidget::hide);
    connect(GridRoofRemoval, &FlexGrid::Click, this, &frmDetailCost::GridRoofRemoval_Click);
    // The print header's company box takes no typing.
    connect(txtCompany, &TextBox::KeyPress, this, [](int &KeyAscii) { KeyAscii = 0; });
    PasteGuard::takeAsPasted(txtCompany);
    // Pop-up panels move with the left button.
    for (PictureBox *panel : {PicSaveLabor, PicSaveMiscOther, picLaborPrices, PicTearOff}) {
        // A drag is handled in two parts: the press stores the grab point and brings the panel to
        // the front, and the move handler shifts the panel by the difference. The panel pointer is
        // captured by value, so these handlers serve their own panel although the loop variable
        // has moved on.
        connect(panel, &PictureBox::MouseDown, this, [this, panel](int Button, int, int X, int Y) {
            if (Button != 1)
                return;
            // The point is measured inside the panel, not the window. One field is enough for the
            // four panels, because the mouse drags one at a time.
            mDrag = QPoint(X, Y);
            panel->raise();
        });
        // Moves the panel until the grab point is under the pointer again. Grabbed at X 200 with
        // its left at 3660, a panel whose pointer reaches X 260 goes to 3720; the pointer is then
        // back at 200 within it, so mDrag must stay unchanged during the drag. Form_Unload later
        // stores the place reached.
        connect(panel, &PictureBox::MouseMove, this, [this, panel](int Button, int, int X, int Y) {
            if (Button == 1)
                place(panel, Left(panel) + X - mDrag.x(), Top(panel) + Y - mDrag.y(), Width(panel), Height(panel));
        });
    }
}
