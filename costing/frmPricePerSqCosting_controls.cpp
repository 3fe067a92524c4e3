// The per-square costing window's controls at their home places, its menus
// and the wiring of their events.
#include "costing/frmPricePerSqCosting.h"

#include "app/globals.h"
#include "calculators/frmCalculator.h"
#include "costing/CostingControls.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/help/helpviewer.h"

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

using namespace CostingControls;

// Builds the client widget first, since it is the parent of the rest, then each container before
// the controls inside it. Positions and sizes are in twips and relative to the parent.
// createPrintControls and wireControls both use what is made here, so this must run before them.
void frmPricePerSqCosting::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    setBackColor(client, Qt::white);
    QWidget *c = client;

    PicToolBar = box(c, "PicToolBar");
    place(PicToolBar, 0, 0, 12555, 555);
    const QStringList tips{QStringLiteral("Back to main form"), QStringLiteral("Print a material List"),
                           QStringLiteral("Open Help for per square costing"),
                           QStringLiteral("Display a map to this job"), QStringLiteral("Open an online weather report"),
                           QStringLiteral("Open your address book")};
    const QStringList captions{QStringLiteral("Back"), QStringLiteral("Print"),   QStringLiteral("Help"),
                               QStringLiteral("Map"),  QStringLiteral("Weather"), QStringLiteral("Contacts")};
    // The index k is the command number that cmdToolBar_Event9 receives, so captions, tips and
    // button order must stay in step. Buttons are 1000 apart and 960 wide: number 5 starts at 5060
    // and ends at 6020, which leaves the title at 6300 free.
    for (int k = 0; k < 6; ++k) {
        auto *b = named(new ClikpadButton(PicToolBar, captions[k]), QStringLiteral("cmdToolBar(%1)").arg(k));
        b->setToolTipText(tips[k]);
        b->setTipTitle(QStringLiteral("Information"));
        b->setTipStyle(1);
        place(b, 60 + k * 1000, 45, 960, 465);
        cmdToolBar.push_back(b);
    }
    Label2 = label(PicToolBar, "Label2", QStringLiteral("Create a Work Order  (Per Square Pricing)"));
    Label2->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    setForeColor(Label2, Qt::red);
    place(Label2, 6300, 120, 6000, 360);

    // As wide as LeftGrid below it, 5390. The children count from the left edge of this box, so
    // the last button ends flush with it: 4620 + 770 = 5390.
    PicButtons = box(c, "PicButtons");
    place(PicButtons, 150, 600, 5390, 435);
    CboTemplates = named(new ComboBox(PicButtons), QStringLiteral("CboTemplates"));
    CboTemplates->setCodePageOnly(true); // a typed name heads a price list section
    place(CboTemplates, 0, 60, 2900, 315);
    cmdRefreshPriceList = button(PicButtons, "cmdRefreshPriceList", QStringLiteral("Refresh"),
                                 QStringLiteral("Reload your price list"));
    place(cmdRefreshPriceList, 2960, 60, 780, 315);
    cmdSaveGrid = button(PicButtons, "cmdSaveGrid", QStringLiteral("Save"), QStringLiteral("Save your price list"));
    place(cmdSaveGrid, 3790, 60, 780, 315);
    cmdClearLeftGrid = button(PicButtons, "cmdClearLeftGrid", QStringLiteral("Clear"), QStringLiteral("Clear the grid"));
    place(cmdClearLeftGrid, 4620, 60, 770, 315);

    lblMaterialPriceList = label(c, "lblMaterialPriceList", QStringLiteral("Material Price List"));
    place(lblMaterialPriceList, 150, 1050, 5350, 285);
    // The caption starts right of the sort arrow that shows on the label.
    lblMaterialPriceList->setIndent(twipsToPixels(210 + 315 + 60 - 150));
    LeftGrid = grid(c, "LeftGrid");
    // Width and height agree with what orderleftGrid works out later: 300 + 2200 + 900 + 1900 + 90
    // = 5390, and 29 rows of 240 plus 89 make 7049. Change the column widths there and this home
    // place no longer matches.
    place(LeftGrid, 150, 1350, 5390, 7049);
    PicPriceListUpDown = box(c, "PicPriceListUpDown");
    // Lies on the price list label: 210 to 525 across, inside the label's 150 to 5500, and 1080 to
    // 1305 down, inside its 1050 to 1335. It is a sibling made after the label, so it stacks above
    // it.
    place(PicPriceListUpDown, 210, 1080, 315, 225);
    setBackColor(PicPriceListUpDown, toQColor(0x0080FFFF));
    PicPriceListUpDown->setVisible(false);
    // One text box serves every cell of the grid. The place given here is only provisional,
    // because openEditor moves the box over the current cell each time.
    txtLeftGrid = editor(c, "txtLeftGrid");
    place(txtLeftGrid, 0, 0, 1275, 285);

    cmdTransfer = button(c, "cmdTransfer", QStringLiteral(">"), QStringLiteral("Move the selected item to the material list"));
    // Stands in the gap between the grids: the price list ends at 5540, the button covers 5700 to
    // 6255, and the material list starts at 6450.
    place(cmdTransfer, 5700, 2430, 555, 525);

    lblMaterialDetailCost = label(c, "lblMaterialDetailCost", QStringLiteral(" Material List"));
    place(lblMaterialDetailCost, 6450, 1050, 4750, 285);
    RightGrid = grid(c, "RightGrid");
    // The width is the sum that OrderRightGrid uses, 900 + 3800 + 90 = 4790. Only the Units and
    // Material columns count towards it, as the other columns have no width.
    place(RightGrid, 6450, 1350, 4790, 7049);
    txtRightGrid = editor(c, "txtRightGrid");
    place(txtRightGrid, 0, 0, 1155, 285);
    cmdAddToMaterialList = button(c, "cmdAddToMaterialList", QStringLiteral("Add from Job Cost"),
                                  QStringLiteral("Add materials from Job Cost"));
    place(cmdAddToMaterialList, 9500, 600, 1740, 375);

    picBtmMsg = box(c, "picBtmMsg");
    // Overlaps the lower part of the material list, which reaches down to 8399, so it has to stay
    // hidden until it has something to say.
    place(picBtmMsg, 7110, 6480, 5235, 1215);
    picBtmMsg->setVisible(false);
    picTipBorder = box(picBtmMsg, "picTipBorder");
    place(picTipBorder, 0, 0, 5235, 135);
    lblMsg = label(picBtmMsg, "lblMsg", QString());
    place(lblMsg, 300, 450, 4600, 300);
    // The normal height less the title bar: the material list's last row stays in view.
    setFixedSize(twipsToPixels(12555), twipsToPixels(9480 - 300));
}

// Makes the heading fields and the grid for the printed work order, all of them hidden. The parent
// is taken from centralWidget(), which is null until createControls has set it, so the order of
// the two calls matters.
void frmPricePerSqCosting::createPrintControls()
{
    QWidget *c = centralWidget();
    // Puts a caption of 240 directly above a box of 285, so a field takes 525 in height. With tops
    // at 60 and 660 the first row ends at 585, and the second ends at 1185, inside the panel's
    // 1275.
    auto headingBox = [](PictureBox *panel, const char *name, const QString &caption, int left, int top, int width) {
        // The joined name is a temporary that lives until the end of this whole statement, so the
        // pointer from constData() is good for the label call but must not be kept in a variable.
        place(label(panel, (QByteArray(name) + "Caption").constData(), caption), left, top, width, 240);
        auto *t = named(new TextBox(panel), QLatin1String(name));
        place(t, left, top + 240, width, 285);
        return t;
    };
    picMain = box(c, "picMain");
    place(picMain, 150, 600, 9800, 1275);
    picMain->setVisible(false);
    txtFname = headingBox(picMain, "txtFname", QStringLiteral("First Name"), 60, 60, 2000);
    txtLname = headingBox(picMain, "txtLname", QStringLiteral("Last Name"), 2160, 60, 2400);
    txtAddress = headingBox(picMain, "txtAddress", QStringLiteral("Addresss"), 60, 660, 3200);
    txtCity = headingBox(picMain, "txtCity", QStringLiteral("City"), 3360, 660, 2200);
    txtState = headingBox(picMain, "txtState", QStringLiteral("State"), 5660, 660, 800);
    txtZip = headingBox(picMain, "txtZip", QStringLiteral("Zip"), 6560, 660, 1200);
    // Has the same place as picMain, and both lie over the button row at 150, 600. Showing either
    // one covers those buttons. The height of this panel also goes into RowsToAdd.
    PicCompany = box(c, "PicCompany");
    place(PicCompany, 150, 600, 9800, 1275);
    PicCompany->setVisible(false);
    txtCompany = headingBox(PicCompany, "txtCompany", QStringLiteral("Company Name"), 60, 60, 4000);
    txtJobAddress = headingBox(PicCompany, "txtJobAddress", QStringLiteral("Job Address"), 4160, 60, 3600);
    txtJobCity = headingBox(PicCompany, "txtJobCity", QStringLiteral("Job City"), 60, 660, 2600);
    txtPlanNumber = headingBox(PicCompany, "txtPlanNumber", QStringLiteral("Plan #"), 2760, 660, 1500);
    txtLotNumber = headingBox(PicCompany, "txtLotNumber", QStringLiteral("Lot #"), 4360, 660, 1500);
    // Each panel gets its own date label at the same spot. The test on p picks both the object
    // name and the member, and the two choices must agree: lblDate2 belongs to picMain, lblDate to
    // PicCompany.
    for (PictureBox *p : {picMain, PicCompany}) {
        auto *d2 = label(p, p == picMain ? "lblDate2" : "lblDate", QString());
        place(d2, 8000, 60, 1700, 285);
        if (p == picMain)
            lblDate2 = d2;
        else
            lblDate = d2;
    }
    // PicPrint, the work order title and its grid get no position here. RowsToAdd measures
    // GridWorkOrder's height and last row, so the grid has to be laid out before that call means
    // anything.
    PicPrint = box(c, "PicPrint");
    PicPrint->setVisible(false);
    lblWorkOrder = label(c, "lblWorkOrder", QStringLiteral("Work Order"));
    lblWorkOrder->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    lblWorkOrder->setVisible(false);
    GridWorkOrder = grid(c, "GridWorkOrder");
    GridWorkOrder->setVisible(false);
}

// Builds the menu bar and the quantity pop-up. Print, Map, Weather and Address Book pass the
// toolbar's own numbers (1, 3, 4 and 5) to cmdToolBar_Event9, so menu and button run the same
// code; renumbering the toolbar means changing these calls too.
void frmPricePerSqCosting::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("xxmnuFile"));
    QAction *main = entry(file, "xxmnuMain", QStringLiteral("Main"), QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction *print = entry(file, "xxmnuPrintWorkOrder", QStringLiteral("Print Work Order"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction *exit = entry(file, "xxmnuExit", QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_X));
    QMenu *view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("xxmnuView"));
    QAction *map = entry(view, "xxmnuMap", QStringLiteral("Map"), QKeySequence(Qt::CTRL | Qt::Key_M));
    QAction *weather = entry(view, "xxmnuWeather", QStringLiteral("Weather"), QKeySequence(Qt::CTRL | Qt::Key_W));
    QAction *book = entry(view, "xxmnuAddressBook", QStringLiteral("Address Book"), QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction *calc = entry(view, "xxmnuCalculator", QStringLiteral("Calculator"), QKeySequence(Qt::CTRL | Qt::Key_C));
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("xxmnuHelp"));
    // The F1 is part of the caption text, pushed to the right with spaces. No key sequence is
    // passed here, unlike the entries above that have a shortcut.
    QAction *contents = entry(help, "xxmnuhelpMain",
                              QStringLiteral("Help main                                              F1"));
    QAction *index = entry(help, "xxmnuHelpIndex", QStringLiteral("Help Index"));
    QAction *search = entry(help, "xxmnuSearchHelp", QStringLiteral("Search Help"));

    connect(main, &QAction::triggered, this, [this] { hideToEstimate(); });
    connect(print, &QAction::triggered, this, [this] { cmdToolBar_Event9(1); });
    connect(exit, &QAction::triggered, this, [this] {
        // Text still standing in a cell editor goes into its grid first, so that the questions of
        // the unload and a save that follows work on what the user sees.
        commitOpenEditor();
        // The estimate comes up whether or not the unload went ahead; the
        // window itself goes only once the click is over.
        Forms::tryUnload(this);
        Forms::get<TEGDESK>()->Show();
    });
    connect(map, &QAction::triggered, this, [this] { cmdToolBar_Event9(3); });
    connect(weather, &QAction::triggered, this, [this] { cmdToolBar_Event9(4); });
    connect(book, &QAction::triggered, this, [this] { cmdToolBar_Event9(5); });
    // Opened from the menu, the calculator is told no grid, row or column. Only
    // txtRightGrid_DblClick names a cell that a result can go back to.
    connect(calc, &QAction::triggered, this, [] { frmCalculator::Open({QStringLiteral("Per Sq Pricing")}); });
    connect(contents, &QAction::triggered, this, [this] { GetHelp(0); });
    // Index and search open the same help pane; only the flag tells them apart.
    connect(index, &QAction::triggered, this, [this] { showHelpPane(false); });
    connect(search, &QAction::triggered, this, [this] { showHelpPane(true); });

    // The members are filled by position, in the order quantityMenu returns them. Entries of the
    // same type could change places without a compile error, and a quantity would then come from
    // the wrong menu line.
    std::tie(MiscPopUp, xxmscPopSqs, xxmscPopHip, xxmscPopTopRidge, xxmscPopRakes, xxmscPopEaves, xxmscPopValley) =
        quantityMenu(this);
}

// Connects the events of the controls made in createControls, which must exist by now. Call it
// once only: a second call would connect the lambdas again and run each of those handlers twice
// per event.
void frmPricePerSqCosting::wireControls()
{
    for (int k = 0; k < int(cmdToolBar.size()); ++k)
        connect(cmdToolBar[k], &ClikpadButton::Click, this, [this, k] { cmdToolBar_Event9(k); });
    connect(RightGrid, &FlexGrid::Click, this, &frmPricePerSqCosting::RightGrid_Click);
    // The grid may already stand on another cell when the text is written, so ProcessRightGrid
    // goes by the cell it remembered on opening and not by the grid's current one.
    connect(RightGrid, &FlexGrid::LeaveCell, this, [this] { ProcessRightGrid(QStringLiteral("LeaveCell")); });
    // Loads the entered cell's text without opening the editor. This cannot write anything back,
    // because LeaveCell has set the remembered cell to -1 and only a click or Enter opens a new
    // one.
    connect(RightGrid, &FlexGrid::EnterCell, this,
            [this] { txtRightGrid->setText(RightGrid->TextMatrix(RightGrid->Row(), RightGrid->Col())); });
    connect(RightGrid, &FlexGrid::MouseMove, this, [this](int, int, int, int) {
        if (!gToolTipsOn)
            return;
        if (RightGrid->MouseCol() == 1)
            RightGrid->setToolTipText(QStringLiteral("Enter your quanities of material"));
        else if (RightGrid->MouseCol() == 2)
            RightGrid->setToolTipText(QStringLiteral("Enter your material description"));
    });
    connect(txtRightGrid, &TextBox::LostFocus, this, [this] { ProcessRightGrid(QStringLiteral("LostFocus")); });
    // The key handlers take the key by reference and set it to 0 to swallow it. The connections
    // must therefore stay direct, as a queued call could not hand the change back.
    connect(txtRightGrid, &TextBox::KeyDown, this, &frmPricePerSqCosting::txtRightGrid_KeyDown);
    connect(txtRightGrid, &TextBox::KeyPress, this, &frmPricePerSqCosting::txtRightGrid_KeyPress);
    connect(txtRightGrid, &TextBox::DblClick, this, &frmPricePerSqCosting::txtRightGrid_DblClick);
    // The filter reports right presses only, so the button number 2 is fixed here; it is the value
    // txtRightGrid_MouseDown tests for.
    txtRightGrid->installEventFilter(new RightPress(txtRightGrid, [this] { txtRightGrid_MouseDown(2); }));

    connect(LeftGrid, &FlexGrid::Click, this, &frmPricePerSqCosting::LeftGrid_Click);
    connect(LeftGrid, &FlexGrid::LeaveCell, this, [this] { ProcessLeftGrid(QStringLiteral("LeaveCell")); });
    connect(LeftGrid, &FlexGrid::MouseMove, this, [this](int, int, int, int) {
        // The list index is the grid column, 0 to 3. The range check below keeps a mouse position
        // outside the columns from reading past the list.
        static const QStringList tips{QStringLiteral("Click to move row information to Material List"),
                                      QStringLiteral("Enter the name of your material"),
                                      QStringLiteral("Enter your price per unit"),
                                      QStringLiteral("Enter a Description for your material")};
        const int col = LeftGrid->MouseCol();
        if (gToolTipsOn && col >= 0 && col < tips.size())
            LeftGrid->setToolTipText(tips[col]);
    });
    connect(txtLeftGrid, &TextBox::LostFocus, this, [this] { ProcessLeftGrid(QStringLiteral("LostFocus")); });
    connect(txtLeftGrid, &TextBox::KeyDown, this, &frmPricePerSqCosting::txtLeftGrid_KeyDown);
    connect(txtLeftGrid, &TextBox::KeyPress, this, &frmPricePerSqCosting::txtLeftGrid_KeyPress);
    connect(PicPriceListUpDown, &PictureBox::Click, this, &frmPricePerSqCosting::PicPriceListUpDown_Click);

    connect(CboTemplates, &ComboBox::Click, this, &frmPricePerSqCosting::CboTemplates_Click);
    connect(CboTemplates, &ComboBox::Change, this, &frmPricePerSqCosting::CboTemplates_Change);
    connect(CboTemplates, &ComboBox::KeyDown, this, &frmPricePerSqCosting::CboTemplates_KeyDown);
    connect(CboTemplates, &ComboBox::KeyPress, this, &frmPricePerSqCosting::CboTemplates_KeyPress);
    // These click handlers are also called directly: the unload runs the refresh and the save, and
    // ProcessLeftGrid runs cmdTransfer_Click for a click in column 0. A change to one of them
    // reaches those paths too.
    connect(cmdRefreshPriceList, &ClikpadButton::Click, this, &frmPricePerSqCosting::cmdRefreshPriceList_Click);
    connect(cmdSaveGrid, &ClikpadButton::Click, this, &frmPricePerSqCosting::cmdSaveGrid_Click);
    connect(cmdClearLeftGrid, &ClikpadButton::Click, this, &frmPricePerSqCosting::cmdClearLeftGrid_Click);
    connect(cmdTransfer, &ClikpadButton::Click, this, &frmPricePerSqCosting::cmdTransfer_Click);
    connect(cmdAddToMaterialList, &ClikpadButton::Click, this, &frmPricePerSqCosting::cmdAddToMaterialList_Click);
}
