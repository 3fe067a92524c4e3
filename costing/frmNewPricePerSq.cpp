// The worksheet's controls, its load and grid set-up, and the hand-over of
// its total-price grid to the estimate window.
#include "costing/frmNewPricePerSq.h"
#include "costing/frmNewPricePerSq_cells.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basNewFileName.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ChangeMarks.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/NestedWait.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/basFadeMessagePic.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QScrollBar>

namespace {

// Creates a control, names it and places it in one call. Any further arguments go to the control's
// constructor after the parent. The parent owns the result, so the members that keep these
// pointers must not delete them.
template<typename T, typename... Args>
T *make(QWidget *parent, const QString &name, int left, int top, int width, int height, Args &&...args)
{
    T *w = new T(parent, std::forward<Args>(args)...);
    w->setObjectName(name);
    place(w, left, top, width, height);
    return w;
}

// Red is the lowest byte, as in the grid's own colour numbers: 221, 221, 223 gives 221 + 56576 +
// 14614528 = 14671325. The result is text, and LoadAllGrids turns it back into a number with
// toInt.
QString decimalColor(int r, int g, int b)
{
    return QString::number(r + 256 * g + 65536 * b);
}

// Built like decimalColor, with red lowest: 255, 255, 167 gives 11010047.
constexpr int kYellow = 255 + 256 * 255 + 65536 * 167;

// One entry for each price grid. LoadAllGrids pairs the entries with the grids by position alone.
struct GridShape {
    int rows, cols;
    std::vector<int> widths; // column 0 upward; the last repeats
    int headingLast;          // heading row coloured from column 1 to this
    // The rows, both ends included, whose text in column 1 is aligned to the left.
    int captionFirst, captionLast;
    const char *font;         // null: unchanged
    int headingColor;
};

} // namespace

// The order matters. The controls must exist before they are wired, as the connections use their
// pointers, and the window is registered before Form_Load so that code called by the load can
// already find it through Forms.
frmNewPricePerSq::frmNewPricePerSq(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmNewPricePerSq"));
    setWindowTitle(QStringLiteral("Price Per Square"));
    setKeyPreview(true);
    for (bool *mark : {&mTotalPriceDirty, &mLaborRemovalDirty, &mFeltMaterialDirty, &mProfitDirty})
        ChangeMarks::keep(this, mark);
    setFont(QFont(QStringLiteral("Arial"), 8));
    createControls();
    wireControls();
    wireEditors();
    resize(twipsToPixels(14475), twipsToPixels(10005));
    setVisible(false);
    Forms::registerForm(this);
    Form_Load();
}

frmNewPricePerSq::~frmNewPricePerSq()
{
    // Only the end of the run unloads the worksheet for real; its settings go then.
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    // Closing the estimate sets mUnLoadPPS. Without that window or that mark the settings are left
    // as they are.
    if (desk && desk->mUnLoadPPS)
        FormUnloadSettings();
    // The controls go after this object's own part: none of their last
    // events may reach its handlers.
    for (QObject *child : findChildren<QObject *>()) {
        disconnect(child, nullptr, this, nullptr);
        // An event filter is not a connection, so disconnect does not stop it. Both have to go, or
        // a child's last events would still call eventFilter on an object whose own part is
        // already destroyed.
        child->removeEventFilter(this);
    }
}

void frmNewPricePerSq::createControls()
{
    // The frame comes first because it makes picTab1 to picTab4, the parents of everything the
    // four tab functions create.
    createFrame();
    createTab1();
    createTab2();
    createTab3();
    createTab4();
    // The settings are 8-bit text; the worksheet's cells until its file
    // is read and tells its encoding.
    for (Control *c : std::initializer_list<Control *>{txtOSBPrice, txtTaxRate, txtTotPrice, txtLabor, txtRemoval,
                                                        txtFelt, txtMaterialPrice, cboFelt, txtProfit})
        c->setCodePageOnly(true);
    Picture1 = make<PictureBox>(this, QStringLiteral("Picture1"), 10740, 1140, 2625, 1125);
    make<Label>(Picture1, QStringLiteral("lblLegend"), 60, 30, 2400, 225, QStringLiteral("Cell editing legend:"))
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    make<Label>(Picture1, QStringLiteral("lblLegendCells"), 60, 300, 1800, 225,
                QStringLiteral(" Cells you can change:"));
    lblLegendColor = make<Label>(Picture1, QStringLiteral("lblLegendColor"), 2190, 300, 300, 195);
    make<Label>(Picture1, QStringLiteral("lblLegendSystem"), 60, 570, 1800, 225,
                QStringLiteral(" System maintainted:"));
    lblLegendWhite = make<Label>(Picture1, QStringLiteral("lblLegendWhite"), 1890, 570, 300, 195);
    lbllegendYellow = make<Label>(Picture1, QStringLiteral("lbllegendYellow"), 2190, 570, 300, 195);
    make<Label>(Picture1, QStringLiteral("lblLegendCalc"), 60, 840, 1800, 225, QStringLiteral(" Calculator:"));
    imgCalculator = make<PictureBox>(Picture1, QStringLiteral("imgCalculator"), 2190, 840, 270, 255);
    for (Label *swatch : {lblLegendColor, lblLegendWhite, lbllegendYellow}) {
        // A label does not paint its own background unless told to, and the swatch's colour would
        // not show.
        swatch->setAutoFillBackground(true);
        swatch->setFrameShape(QFrame::Box);
    }
    setBackColor(lblLegendWhite, Qt::white);
    lblLegendColor->setToolTip(QStringLiteral("Gray cells can be changed"));
    lblLegendWhite->setToolTip(QStringLiteral("White cells cannot be changed"));
    lbllegendYellow->setToolTip(QStringLiteral("Yellow cells cannot be changed"));
    picBtmMsg = basFadeMessagePic::makeNoticePanel(this, 4140, 60);
}

void frmNewPricePerSq::createFrame()
{
    picToolBar = make<PictureBox>(this, QStringLiteral("picToolBar"), 0, 0, 14475, 555);
    // These positions, the tips and the picture names run in parallel: the index i is also the
    // number that cmdToolBar_Click receives.
    const int lefts[] = {150, 780, 1380, 1920};
    const char *tips[] = {"Tegwell Main", "Save project", "Print", "Open Help"};
    const char *pictures[] = {"home", "save", "print", "ppshelp"};
    for (int i = 0; i < 4; ++i) {
        auto *b = make<ClikpadButton>(picToolBar, QStringLiteral("cmdToolBar(%1)").arg(i), lefts[i], 45, 480, 465);
        b->setPicture(QPixmap(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(pictures[i]))));
        b->setTipTitle(QStringLiteral("Information"));
        b->setToolTipText(QLatin1String(tips[i]));
        cmdToolBar.append(b);
    }
    // The areas fill a window of 14475 by 10005 with no gap. The tool bar takes 555 at the top and
    // this bar 795 at the bottom, which leaves 10005 - 555 - 795 = 8655 for the left panel and the
    // pages.
    picBottom = make<PictureBox>(this, QStringLiteral("picBottom"), 0, 10005 - 795, 14475, 795);
    cmdCancelGeneral = make<ClikpadButton>(picBottom, QStringLiteral("cmdCancelGeneral"), 12600, 180, 1335, 435,
                                           QStringLiteral("&Cancel"));
    cmdCancelGeneral->setToolTipText(QStringLiteral("Cancel and close"));
    // Moving to this button does not set off the Validate event of the box being left, so a
    // half-typed value cannot hold up a cancel.
    cmdCancelGeneral->setCausesValidation(false);
    picLeft = make<PictureBox>(this, QStringLiteral("picLeft"), 0, 555, 2145, 10005 - 555 - 795);
    lblChangePrices = make<Label>(picLeft, QStringLiteral("Label1"), 90, 180, 1965, 255,
                                  QStringLiteral("Change to your prices"));
    lblChangePrices->setAlignment(Qt::AlignCenter);
    const int tops[] = {600, 1710, 2820, 3990};
    const char *captions[] = {"Total Price Per Square", "Labor Prices, Removal", "Material Prices",
                              "Profit, Overhead, Cleanup"};
    const char *tabTips[] = {"Total Price Per Square", "Enter your prices for labor and roof removal",
                             "Enter your material prices", "Taxes, Overhead, Profit and Cleanup"};
    // The arrays hold the addresses of the members, so that one loop can create the buttons and
    // fill cmdTab1 to cmdTab4.
    ClikpadButton **tabs[] = {&cmdTab1, &cmdTab2, &cmdTab3, &cmdTab4};
    for (int i = 0; i < 4; ++i) {
        *tabs[i] = make<ClikpadButton>(picLeft, QStringLiteral("cmdTab%1").arg(i + 1), 90, tops[i], 2010, 915,
                                       QLatin1String(captions[i]));
        (*tabs[i])->setToolTipText(QLatin1String(tabTips[i]));
    }
    // All four pages have the same place, 2145 + 12330 = 14475 reaching the right edge, so only
    // one can be seen at a time. Their object names matter: the tab buttons pass picTab1 to
    // picTab4 to ManagePics.
    PictureBox **pics[] = {&picTab1, &picTab2, &picTab3, &picTab4};
    for (int i = 0; i < 4; ++i)
        *pics[i] = make<PictureBox>(this, QStringLiteral("picTab%1").arg(i + 1), 2145, 555, 12330, 8655);
}

void frmNewPricePerSq::createTab1()
{
    PicTotalPrice = make<PictureBox>(picTab1, QStringLiteral("PicTotalPrice"), 150, 120, 8300, 2300);
    Label6 = make<Label>(PicTotalPrice, QStringLiteral("Label6"), 120, 60, 8000, 285,
                         QStringLiteral("No pitch Selected"));
    Label6->setStyleSheet(QStringLiteral("font-weight: bold"));
    make<Label>(PicTotalPrice, QStringLiteral("lblRoofPitch"), 120, 480, 1500, 225, QStringLiteral("Roof Pitch"));
    cboPitch = make<ComboBox>(PicTotalPrice, QStringLiteral("cboPitch"), 120, 720, 1500, 315, false);
    make<Label>(PicTotalPrice, QStringLiteral("lblLayers"), 1800, 480, 2000, 225,
                QStringLiteral("Roof Layers to remove"));
    cboLayers = make<ComboBox>(PicTotalPrice, QStringLiteral("cboLayers"), 1800, 720, 1700, 315, false);
    for (const char *item : {"1 Layer", "2 Layers", "3 Layers", "Over 3 Layers"})
        cboLayers->AddItem(QLatin1String(item));
    ckTearoff = make<CheckBox>(PicTotalPrice, QStringLiteral("ckTearoff"), 3720, 720, 1300, 315,
                               QStringLiteral("Tear off?"));
    // Set before wireControls connects the box, so ckTearoff_Click does not run for this first
    // value.
    ckTearoff->setValue(1);
    ckSheathing = make<CheckBox>(PicTotalPrice, QStringLiteral("ckSheathing"), 5160, 720, 1500, 315,
                                 QStringLiteral("Sheathing?"));
    ckSheathing->setEnabled(false);
    make<Label>(PicTotalPrice, QStringLiteral("lblOSB"), 120, 1260, 1700, 225, QStringLiteral("OSB Per Sheet $"));
    txtOSBPrice = make<TextBox>(PicTotalPrice, QStringLiteral("txtOSBPrice"), 1800, 1230, 900, 315);
    txtOSBPrice->setAlignment(Qt::AlignCenter);
    make<Label>(PicTotalPrice, QStringLiteral("lblSheets"), 2820, 1260, 1900, 225,
                QStringLiteral("3.13 sheets per sq"));
    ckTax = make<CheckBox>(PicTotalPrice, QStringLiteral("ckTax"), 120, 1740, 1000, 315, QStringLiteral("Tax ?"));
    make<Label>(PicTotalPrice, QStringLiteral("lblTaxRate"), 1260, 1770, 1000, 225, QStringLiteral("Tax rate %"));
    txtTaxRate = make<TextBox>(PicTotalPrice, QStringLiteral("txtTaxRate"), 2280, 1740, 900, 315);
    txtTaxRate->setAlignment(Qt::AlignCenter);
    make<Label>(PicTotalPrice, QStringLiteral("lblApplicable"), 3300, 1770, 1800, 225,
                QStringLiteral("( If applicabile )"));

    Image1 = make<PictureBox>(picTab1, QStringLiteral("Image1"), 1560, 2550, 6540, 540);
    picPrintTotalPrice = make<PictureBox>(picTab1, QStringLiteral("picPrintTotalPrice"), 150, 3240, 11900, 4800);
    make<Label>(picPrintTotalPrice, QStringLiteral("lblTitleTotalPrice"), 120, 60, 6000, 285,
                QStringLiteral("Total Price Per Square"))
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    GridTotalPrice = make<FlexGrid>(picPrintTotalPrice, QStringLiteral("GridTotalPrice"), 120, 420, 11370, 2730);
    // The editor for this grid's cells. Its place here is only a start, and wireEditors hides it
    // until a cell is edited. The other tabs' editors are made in the same way.
    txtTotPrice = make<TextBox>(picPrintTotalPrice, QStringLiteral("txtTotPrice"), 0, 0, 980, 240);
    cmdBottomRow = {make<ClikpadButton>(picPrintTotalPrice, QStringLiteral("cmdBottomRow(0)"), 0, 0, 960, 240)};
    cmdBottomRow[0]->setPicture(QPixmap(QStringLiteral(":/toolbar/copyprice.png")));
    cmdBottomRow[0]->setTipTitle(QStringLiteral("Information"));
    // Hidden from the start. Form_Load calls PutButtonsBottomRow later, once the grid has its
    // content.
    cmdBottomRow[0]->hide();
    Picture2 = new QFrame(picPrintTotalPrice);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    place(Picture2, 0, 0, 8925, 345);
    Picture2->hide();
    make<Label>(picPrintTotalPrice, QStringLiteral("lblRedOutline"), 120, 3240, 8000, 225,
                QStringLiteral("*  Change the red outline above to your material types"));
    Label3 = make<Label>(picPrintTotalPrice, QStringLiteral("Label3"), 120, 3600, 8000, 1000);
}

void frmNewPricePerSq::createTab2()
{
    imgLabor = make<PictureBox>(picTab2, QStringLiteral("imgLabor"), 2700, 510, 3780, 1305);
    PicPrintLabor = make<PictureBox>(picTab2, QStringLiteral("PicPrintLabor"), 150, 1950, 11900, 5400);
    Label19 = make<Label>(PicPrintLabor, QStringLiteral("Label19"), 120, 60, 8000, 285, QStringLiteral("Here"));
    Label19->setStyleSheet(QStringLiteral("font-weight: bold"));
    // Both of this tab's grids and their editors are children of this one panel, so an editor's
    // position is measured in the same coordinates as its grid's.
    Piclabor = make<PictureBox>(PicPrintLabor, QStringLiteral("Piclabor"), 0, 360, 11900, 5000);
    make<Label>(Piclabor, QStringLiteral("lblLaborTitle"), 120, 0, 3000, 255, QStringLiteral("Labor Prices"));
    GridLabor = make<FlexGrid>(Piclabor, QStringLiteral("GridLabor"), 120, 270, 11140, 2000);
    txtLabor = make<TextBox>(Piclabor, QStringLiteral("txtLabor"), 0, 0, 1000, 240);
    make<Label>(Piclabor, QStringLiteral("lblRemovalTitle"), 120, 2460, 3000, 255, QStringLiteral("Roof Removal"));
    GridRoofRemoval = make<FlexGrid>(Piclabor, QStringLiteral("GridRoofRemoval"), 120, 2730, 5880, 2000);
    txtRemoval = make<TextBox>(Piclabor, QStringLiteral("txtRemoval"), 0, 0, 940, 240);
    ImgTearoff = make<PictureBox>(Piclabor, QStringLiteral("ImgTearoff"), 7170, 2800, 1710, 1455);
}

void frmNewPricePerSq::createTab3()
{
    picPrintMaterialPrices = make<PictureBox>(picTab3, QStringLiteral("picPrintMaterialPrices"), 150, 120, 11900,
                                              7900);
    Label4 = make<Label>(picPrintMaterialPrices, QStringLiteral("Label4"), 120, 60, 8000, 285, QStringLiteral("here"));
    Label4->setStyleSheet(QStringLiteral("font-weight: bold"));
    imgFelt = make<PictureBox>(picPrintMaterialPrices, QStringLiteral("imgFelt"), 150, 1200, 555, 1440);
    PicFelts = make<PictureBox>(picPrintMaterialPrices, QStringLiteral("PicFelts"), 840, 480, 7100, 3000);
    make<Label>(PicFelts, QStringLiteral("lblFeltTitle"), 60, 0, 3000, 255, QStringLiteral("Felt Prices"));
    GridFelts = make<FlexGrid>(PicFelts, QStringLiteral("GridFelts"), 60, 270, 6840, 2480);
    txtFelt = make<TextBox>(PicFelts, QStringLiteral("txtFelt"), 0, 0, 1100, 240);
    imgMaterial = make<PictureBox>(picPrintMaterialPrices, QStringLiteral("imgMaterial"), 8130, 2220, 3000, 1605);
    PicMaterial = make<PictureBox>(picPrintMaterialPrices, QStringLiteral("PicMaterial"), 120, 3960, 11600, 3000);
    make<Label>(PicMaterial, QStringLiteral("lblMaterialTitle"), 60, 0, 3000, 255, QStringLiteral("Material Prices"));
    GridMaterial = make<FlexGrid>(PicMaterial, QStringLiteral("GridMaterial"), 60, 270, 11120, 2620);
    txtMaterialPrice = make<TextBox>(PicMaterial, QStringLiteral("txtMaterialPrice"), 0, 0, 1105, 280);
    cboFelt = make<ComboBox>(PicMaterial, QStringLiteral("cboFelt"), 0, 0, 1105, 315, true);
    // Hidden here because the loop at the end of wireEditors covers only the text boxes.
    cboFelt->hide();
}

void frmNewPricePerSq::createTab4()
{
    imgMoney = make<PictureBox>(picTab4, QStringLiteral("imgMoney"), 1320, 2340, 1650, 1395);
    imgOverhead = make<PictureBox>(picTab4, QStringLiteral("imgOverhead"), 4200, 2340, 2700, 2025);
    imgCleanup = make<PictureBox>(picTab4, QStringLiteral("imgCleanup"), 8010, 2730, 795, 1365);
    picPrintProfit = make<PictureBox>(picTab4, QStringLiteral("picPrintProfit"), 150, 4500, 11900, 3000);
    Label25 = make<Label>(picPrintProfit, QStringLiteral("Label25"), 120, 60, 8000, 285, QStringLiteral("Here"));
    Label25->setStyleSheet(QStringLiteral("font-weight: bold"));
    PicProfit = make<PictureBox>(picPrintProfit, QStringLiteral("PicProfit"), 0, 360, 11900, 2600);
    gridProfit = make<FlexGrid>(PicProfit, QStringLiteral("gridProfit"), 120, 60, 11220, 2260);
    txtProfit = make<TextBox>(PicProfit, QStringLiteral("txtProfit"), 0, 0, 1030, 240);
}

// ---- load -------------------------------------------------------------------

void frmNewPricePerSq::reportLoad(const QString &procedure, const QString &logText, int line, int number,
                                  const QString &description, const QString &heading)
{
    // Shows the error to the user and then writes it to the log. The line is the step number the
    // caller was counting, not a line of source.
    ReportError(heading, objectName(), procedure, line, number, description);
    LogError(number, description, logText, line);
}

// Brings the worksheet up in numbered steps, and an error report names the step it stopped at. The
// order carries the data: the grids are shaped, then filled, then the settings are read, then the
// parts are added up, and only then are the totals handed to the estimate. A new step has to go
// after those whose results it reads.
void frmNewPricePerSq::Form_Load()
{
    int line = 0;
    try {
        line = 1;
        mIniFile = std::make_unique<cInifile>();
        line = 2;
        // Marks the whole of the set-up. It is cleared in step 23 and again in the error branch,
        // so a failed load does not leave the window marked as loading.
        mLoading = true;
        gToolTipsOn = true;
        line = 3;
        mTip = std::make_unique<CTooltip>();
        mTip->setStyle(1);
        mTip->setIcon(1);
        line = 4;
        // The colours have to be set before LoadAllGrids, which reads mEditableCellColor for the
        // calculator cells. An empty text would turn into 0, which is black.
        mEditBackColor = decimalColor(221, 221, 223);
        mEditableCellColor = decimalColor(235, 235, 235);
        line = 5;
        LoadResources();
        // Each step once: a step that fails has reported itself, and the
        // grids then hold what the step left or the shipped content.
        line = 6;
        // Cleared before each stage so that a success left over from an earlier one cannot be
        // taken for this one's.
        mLoaded = false;
        // The load may run inside a click on the estimate: no other click
        // may reach this window half loaded.
        LoadAllGrids();
        {
            // A wait like any other: a close asked meanwhile follows the command.
            const NestedWait wait;
            // Lets painting and other waiting events run while clicks and keys stay queued. The
            // braces end the NestedWait as soon as this is done, before the next step begins.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        line = 7;
        mLoaded = false;
        // Runs after LoadAllGrids has given the grids their rows and columns. ReloadGrids keeps
        // the same order.
        ProcessGrids();
        {
            const NestedWait wait;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        line = 8;
        mLoaded = false;
        line = 9;
        // createTab1 makes the pitch box empty, so it has to be filled before step 21 takes its
        // text for the caption.
        fillPitch();
        line = 10;
        CopyHeadingsToGrids();
        line = 11;
        FormLoadSettings();
        line = 12;
        LoadlettersFromSavedGrid();
        line = 13;
        // The parts go into the total-price grid first and AddUpTotalPriceColumns comes last,
        // since it would otherwise add up old values.
        CopyProfitToTotalPrice();
        TotalMaterialColumnsGrid();
        CopyOverHeadCleanUpToTotalPrice();
        CopyMaterialToBidPrice();
        AddUpTotalPriceColumns();
        line = 14;
        ColorCells();
        line = 15;
        GridMaterial->setCol(0);
        line = 16;
        setVisible(false);
        line = 17;
        GridTotalPrice->setRow(9);
        GridTotalPrice->setCol(1);
        GridTotalPrice->setCellAlignment(FlexGridModel::LeftBottom);
        GridTotalPrice->setCol(0);
        line = 18;
        PutButtonsBottomRow();
        SetToolTipsBottomRow();
        line = 19;
        ColorStuff();
        update();
        line = 20;
        // The worksheet can load without the estimate window. The cast then gives null and the
        // matching is left out.
        if (auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK"))))
            desk->MatchPitches();
        line = 21;
        Label6->setCaption(cboPitch->Text());
        line = 22;
        picToolBar->raise();
        line = 23;
        mLoading = false;
        line = 24;
        {
            auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
            // The job's options are the estimate's, whatever this window last showed.
            if (desk)
                desk->handOptionsToWorksheet(this);
            else
                ckTearoff->setValue(0);
            // The file's bid part was worked out for options of its own.
            workOutFromParts();
            // Handed over after workOutFromParts, so that the estimate receives totals that fit
            // its own options.
            if (desk)
                ClipGrid();
        }
        line = 25;
        Label3->setCaption(QStringLiteral("The Total Price Per Square reflects your totals you have made for:\r\n"
                                          "Labor Prices, Roof Removal\r\nMaterial Prices\r\n"
                                          "Profit, Overhead and Cleanup"));
        line = 26;
        FormSize();
        line = 27;
        cmdTab1_Click();
        line = 28;
        MakePicTransparent();
        line = 29;
        fitTotalPriceColumns();
        // Back to the first columns once the widths are settled. followTotalPriceScroll is called
        // directly as well, because setting a scroll bar to the value it already has gives no
        // scroll event.
        GridTotalPrice->horizontalScrollBar()->setValue(0);
        followTotalPriceScroll();
        line = 30;
        keepCleanTabs();
        settleOptions();
    } catch (const AppError &e) {
        // The remaining steps are skipped after an error, and the window keeps what was done so
        // far.
        mLoading = false;
        reportLoad(QStringLiteral("Sub Form_Load"), QStringLiteral(" Sub Form_Load "), line, e.number(),
                   e.description());
    }
}

void frmNewPricePerSq::LoadAllGrids()
{
    int line = 0;
    try {
        // The colour is kept as decimal text, but the cell setter wants a number: 235, 235, 235 is
        // 15461355.
        const int editable = mEditableCellColor.toInt();
        const GridShape shapes[] = {
            {9, 11, {1, 2500, 980, 980, 980, 980, 980, 980, 980, 980, 940}, 10, 2, 8, "Tahoma", 0xEBEBEB},
            {8, 11, {1, 2100, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 960}, 10, 2, 7, nullptr, kYellow},
            {8, 6, {1, 1800, 940, 940, 940, 1180}, 5, 2, 7, "Arial", kYellow},
            {10, 10, {1, 2200, 1105}, 9, 2, 9, "Arial", kYellow},
            {9, 10, {1, 2900, 1030}, 9, 2, 8, "Arial", kYellow},
            {10, 7, {1, 1760, 1100, 1100, 1100, 1100, 600}, 6, 2, 9, nullptr, kYellow},
        };
        // In the same order as the shapes above: the first shape belongs to GridTotalPrice and the
        // last to GridFelts. Putting a grid into one list without its partner in the other would
        // give the grids after it the wrong shape.
        FlexGrid *grids[] = {GridTotalPrice, GridLabor, GridRoofRemoval, GridMaterial, gridProfit, GridFelts};
        for (int g = 0; g < 6; ++g) {
            // The number tells which grid failed: 10 is GridTotalPrice, 13 is GridMaterial and 15
            // is GridFelts.
            line = 10 + g;
            FlexGrid *grid = grids[g];
            const GridShape &s = shapes[g];
            grid->setRows(s.rows);
            grid->setCols(s.cols);
            // Columns past the end of the list take its last width. GridMaterial has ten columns
            // and three widths, so column 5 looks up min(5, 2) = 2 and gets 1105, as do all
            // columns from 2 to 9.
            for (int c = 0; c < s.cols; ++c)
                grid->setColWidth(c, s.widths[std::min<size_t>(c, s.widths.size() - 1)]);
            // Row 0 is shut to nothing, or nearly so for GridMaterial. The headings the user sees
            // are in row 1, which is why the code treats row 1 as the heading row throughout.
            grid->setRowHeight(0, grid == GridMaterial ? 1 : 0);
            if (grid == GridMaterial)
                for (int r = 1; r <= 9; ++r)
                    grid->setRowHeight(r, 280);
            // Starts at column 1 because column 0 is only 1 wide and is not meant to be seen.
            for (int c = 1; c <= s.headingLast; ++c) {
                grid->setRow(1);
                grid->setCol(c);
                grid->setCellBackColor(s.headingColor);
                // A null font leaves the grid's own as it is, as the shapes for GridLabor and
                // GridFelts ask.
                if (s.font)
                    grid->setFontName(QLatin1String(s.font));
                grid->setColAlignment(c, FlexGridModel::CenterCenter);
            }
            // Runs after the heading loop, which centred column 1 as a whole. The captions are
            // then set to the left cell by cell, while the heading in row 1 stays centred.
            for (int r = s.captionFirst; r <= s.captionLast; ++r) {
                grid->setRow(r);
                grid->setCol(1);
                grid->setCellAlignment(FlexGridModel::LeftBottom);
            }
            // What only one grid needs comes after the common part, so that it overrides it: here
            // the corner cell at row 1, column 1 goes back from the heading colour to white.
            if (grid == GridTotalPrice) {
                grid->setRow(8);
                grid->setCol(1);
                grid->setCellAlignment(FlexGridModel::LeftBottom);
                grid->setRow(1);
                grid->setCol(1);
                grid->setCellBackColor(FlexGridModel::WhiteColor);
            } else if (grid == GridMaterial) {
                const QImage calculator(QStringLiteral(":/bitmap/227"));
                // Row 2 has a calculator picture under each of the eight roof types and is
                // coloured as a row that can be changed.
                for (int c = 2; c <= 9; ++c) {
                    grid->setRow(2);
                    grid->setCol(c);
                    grid->setCellPicture(calculator);
                    grid->setCellPictureAlignment(FlexGridModel::RightCenter);
                    grid->setCellBackColor(editable);
                }
            } else if (grid == GridFelts) {
                // The felt pictures are numbered in row order: row 2 takes 218 and row 9, the
                // last, takes 225. An eleventh row would go on to 226, which the job-cost totals
                // grid uses for its copy button, so the numbering cannot simply be extended.
                int picture = 218;
                for (int r = 2; r < grid->Rows(); ++r) {
                    grid->setRow(r);
                    grid->setCol(6);
                    grid->setCellPicture(QImage(QStringLiteral(":/bitmap/%1").arg(picture)));
                    grid->setCellPictureAlignment(FlexGridModel::CenterCenter);
                    ++picture;
                }
            }
        }
        // Reached only when all six grids are shaped. After an error the flag stays as the caller
        // left it, and Form_Load clears it beforehand.
        mLoaded = true;
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub LoadAllGrids"), QStringLiteral(" Sub LoadAllGrids "), line, e.number(),
                   e.description());
    }
}

// Shapes the grids anew and then fills them. Values worked out from the parts are not renewed
// here, which is why ClipGrid calls workOutFromParts straight after it.
void frmNewPricePerSq::ReloadGrids()
{
    LoadAllGrids();
    ProcessGrids();
}

// Writes the shipped data files that are not there yet. A file that exists is kept, so the user's
// own prices are not replaced by the shipped ones.
void frmNewPricePerSq::UnPackfiles()
{
    int line = 0;
    try {
        for (const auto &file : basNewFileName::DefaultDataFiles()) {
            if (file.resourceId == 127)
                continue; // written by the writer, not by the worksheet
            // Counts in tens over the files the worksheet uses, so a failure at the third of them
            // is reported as 30. The one skipped above does not count.
            line += 10;
            if (!QFileInfo::exists(DataFile(file.name)))
                UnPackFileFromResource(file.name, file.resourceId);
        }
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub UnPackfiles "), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub UnPackfiles"), line);
    }
}

// Tries the copy up to three times. Error 381 leads to another UnPackfiles and another try, while
// any other error is reported and ends the attempts.
void frmNewPricePerSq::CopyHeadingsToGrids()
{
    int line = 0;
    UnPackfiles();
    for (int retries = 0; retries <= 2; ++retries) {
        try {
            // The step counter is passed by reference, so the report below can tell how far the
            // copy had come when it failed.
            copyHeadings(line);
            return;
        } catch (const AppError &e) {
            if (e.number() != 381) {
                ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub CopyHeadingsToGrids"), line,
                            e.number(), e.description());
                LogError(e.number(), e.description(), QStringLiteral("Sub CopyHeadingsToGrids"), line);
                return;
            }
            UnPackfiles();
        }
    }
}

// The roof-type names of the total-price grid head the other price grids.
void frmNewPricePerSq::copyHeadings(int &line)
{
    // With this flag set, the price grids keep the headings they were loaded with.
    if (mKeepFileHeadings)
        return;
    line = 10;
    // Columns 2 to 9 are the eight roof types. GridMaterial and gridProfit have them in the same
    // columns as the total-price grid.
    for (int c = 2; c <= 9; ++c) {
        const QString heading = GridTotalPrice->TextMatrix(1, c);
        GridMaterial->setTextMatrix(1, c, heading);
        gridProfit->setTextMatrix(1, c, heading);
    }
    line = 20;
    // GridLabor has one more column before its roof types, so everything moves right by one:
    // total-price column 2 heads labor column 3, and column 9 heads column 10, the last of its
    // eleven.
    for (int c = 2; c <= 9; ++c)
        GridLabor->setTextMatrix(1, c + 1, GridTotalPrice->TextMatrix(1, c));
}

void frmNewPricePerSq::DisplayAllGridsRowsCount()
{
    // Only builds the text and keeps it in mRowCountText; nothing is shown from here.
    mRowCountText = gSystemInfoText + QStringLiteral("\r\nGridLabor rows ") + QString::number(GridLabor->Rows())
        + QStringLiteral("\r\nGridRoofRemoval rows ") + QString::number(GridRoofRemoval->Rows())
        + QStringLiteral("\r\nGridMaterial rows ") + QString::number(GridMaterial->Rows())
        + QStringLiteral("\r\ngridProfit rows ") + QString::number(gridProfit->Rows())
        + QStringLiteral("\r\nGridTotalPrice rows ") + QString::number(GridTotalPrice->Rows())
        + QStringLiteral("\r\nGridFelts rows ") + QString::number(GridFelts->Rows());
}

QString frmNewPricePerSq::rowCountsHeading() const
{
    // Lists the row counts of the same six grids, but returns the text to the caller and leaves
    // mRowCountText alone.
    return QStringLiteral("\r\nTotalPrice Rows: ") + QString::number(GridTotalPrice->Rows())
        + QStringLiteral("\r\nLabor grid ") + QString::number(GridLabor->Rows()) + QStringLiteral("\r\nFelt grid ")
        + QString::number(GridFelts->Rows()) + QStringLiteral("\r\nMaterial grid ")
        + QString::number(GridMaterial->Rows()) + QStringLiteral("\r\nProfit grid ")
        + QString::number(gridProfit->Rows()) + QStringLiteral("\r\nTearoff grid ")
        + QString::number(GridRoofRemoval->Rows()) + QStringLiteral("\r\n");
}

// ---- hand-over --------------------------------------------------------------

void frmNewPricePerSq::ClipGrid()
{
    // Copies the whole total-price grid to the estimate's grid of the same name through the grids'
    // Clip text. The counter moves in tens, and the message at the end names the step that failed.
    int line = 0;
    QString heading;
    try {
        line = 10;
        const QString path = DataFile(QStringLiteral("PPSNumbers.dat"));
        // An empty file counts as a missing one, unlike in UnPackfiles, which asks only whether
        // the file exists.
        if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0)
            UnPackFileFromResource(QStringLiteral("PPSNumbers.dat"), 122);
        line = 20;
        // With fewer than 9 rows the grid has lost its shape. The reload restores the file's
        // content only, so the totals have to be worked out again before they are copied.
        if (GridTotalPrice->Rows() < 9) {
            ReloadGrids();
            workOutFromParts();
        }
        line = 30;
        auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
        // Without an estimate window there is nowhere to copy to, and this is not treated as an
        // error.
        if (!desk)
            return;
        desk->MatchPitches();
        line = 40;
        FlexGrid *target = desk->GridTotalPrice;
        // Put together before the copy starts, so that a failure in the steps below is reported
        // with the row counts of both grids.
        heading = QStringLiteral("frmNewPricePersqGridTotalPrice rows: ") + QString::number(GridTotalPrice->Rows())
            + QStringLiteral("\r\nTEGDESK ") + QString::number(target->Rows());
        line = 50;
        // Selects the whole grid, since Clip returns the selected cells. The row and column come
        // first because setting them shrinks the selection to one cell; set last, they would undo
        // RowSel and ColSel.
        GridTotalPrice->setRow(0);
        GridTotalPrice->setCol(0);
        GridTotalPrice->setRowSel(GridTotalPrice->Rows() - 1);
        GridTotalPrice->setColSel(GridTotalPrice->Cols() - 1);
        const QString text = GridTotalPrice->Clip();
        // Moving to a single cell ends the selection, so the grid is not left marked from corner
        // to corner.
        GridTotalPrice->setRow(8);
        GridTotalPrice->setCol(1);
        line = 60;
        // The target is selected in full in the same way, as setting Clip writes into the selected
        // cells only. The text is laid out by position, so both grids need the same order of rows
        // and columns.
        target->setRow(0);
        target->setCol(0);
        target->setRowSel(target->Rows() - 1);
        target->setColSel(target->Cols() - 1);
        target->setClip(text);
        target->setRow(8);
        target->setCol(1);
    } catch (const AppError &e) {
        ReportError(heading, objectName(), QStringLiteral("Sub ClipGrid"), line, e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" (") + e.description()
                   + QStringLiteral(")") + objectName() + QStringLiteral(" Sub ClipGrid, Line: ")
                   + QString::number(line),
               MsgBoxStyle::vbOKOnly, App::Title());
    }
}

// ---- wiring -------------------------------------------------------------------

void frmNewPricePerSq::wireControls()
{
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    for (int i = 0; i < cmdToolBar.size(); ++i)
        connect(cmdToolBar[i], &ClikpadButton::Click, this, [this, i] { cmdToolBar_Click(i); });
    ClikpadButton *tabs[] = {cmdTab1, cmdTab2, cmdTab3, cmdTab4};
    // The name is made from the button's position: the first one asks for picTab1. It must match
    // the object names that createFrame gives the pages.
    for (int i = 0; i < 4; ++i)
        connect(tabs[i], &ClikpadButton::Click, this, [this, i] { ManagePics(QStringLiteral("picTab%1").arg(i + 1)); });
    connect(cmdCancelGeneral, &ClikpadButton::Click, this, &frmNewPricePerSq::cmdCancelGeneral_Click);
    connect(cboPitch, &ComboBox::Click, this, &frmNewPricePerSq::cboPitch_Click);
    connect(cboLayers, &ComboBox::Click, this, &frmNewPricePerSq::cboLayers_Click);
    connect(ckTearoff, &CheckBox::Click, this, &frmNewPricePerSq::ckTearoff_Click);
    connect(ckSheathing, &CheckBox::Click, this, &frmNewPricePerSq::ckSheathing_Click);
    connect(ckTax, &CheckBox::Click, this, &frmNewPricePerSq::ckTax_Click);
    connect(txtTaxRate, &TextBox::Change, this, &frmNewPricePerSq::txtTaxRate_Change);
    connect(txtTaxRate, &TextBox::KeyPress, this, &frmNewPricePerSq::txtTaxRate_KeyPress);
    connect(txtTaxRate, &TextBox::Validate, this, &frmNewPricePerSq::txtTaxRate_Validate);
    connect(txtTaxRate, &TextBox::GotFocus, this, &frmNewPricePerSq::txtTaxRate_GotFocus);
    connect(txtOSBPrice, &TextBox::Change, this, &frmNewPricePerSq::txtOSBPrice_Change);
    connect(txtOSBPrice, &TextBox::KeyPress, this, &frmNewPricePerSq::txtOSBPrice_KeyPress);
    // A second connection on top of each box's own handler. Qt calls them in the order they were
    // made, so settingChanged runs after txtOSBPrice_Change or txtTaxRate_Change has finished. The
    // same goes for ckTax below.
    for (TextBox *box : {txtOSBPrice, txtTaxRate})
        connect(box, &TextBox::Change, this, &frmNewPricePerSq::settingChanged);
    connect(ckTax, &CheckBox::Click, this, &frmNewPricePerSq::settingChanged);
    for (FlexGrid *grid : {GridTotalPrice, GridLabor, GridRoofRemoval, GridMaterial, gridProfit, GridFelts})
        connect(grid, &FlexGrid::MouseMove, this, [this, grid] { gridMouseMove(grid); });
    // These panels surround the controls that have balloons, so the mouse crosses one of them on
    // leaving a control, and the balloon goes.
    for (PictureBox *box : {PicTotalPrice, PicFelts, Piclabor, PicProfit, Picture1})
        connect(box, &PictureBox::MouseMove, this, &frmNewPricePerSq::removeBalloon);
    // The same five controls are told apart by pointer in eventFilter. One added here without a
    // branch there would get no balloon.
    for (QWidget *w : std::initializer_list<QWidget *>{ckSheathing, ckTax, ckTearoff, txtOSBPrice, txtTaxRate})
        w->installEventFilter(this);
}

bool frmNewPricePerSq::eventFilter(QObject *watched, QEvent *event)
{
    // Painting is used as the sign that the total-price grid may need its columns fitted again.
    // The fit is scheduled and not done here, since changing the grid in the middle of its own
    // paint would ask for yet another one.
    if (event->type() == QEvent::Paint) {
        if (watched == GridTotalPrice->viewport())
            scheduleTotalPriceFit();
        return QWidget::eventFilter(watched, event);
    }
    // Enter is taken as well as MouseMove because a widget without mouse tracking gets move events
    // only while a button is held.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == ckSheathing)
            balloonTip(ckSheathing, QStringLiteral("Ckeck to include sheathing in your price"));
        else if (watched == ckTax)
            balloonTip(ckTax, QStringLiteral("Ckeck to add sales tax to materials"));
        else if (watched == ckTearoff)
            balloonTip(ckTearoff, QStringLiteral("Check to include Roof Removal"));
        else if (watched == txtOSBPrice)
            balloonTip(txtOSBPrice, QStringLiteral("Enter a price for 1 sheet of OSB or plywood"));
        else if (watched == txtTaxRate)
            balloonTip(txtTaxRate, QStringLiteral("Enter a your sales tax rate\r\nDo not add a Percent sign (%)"));
    }
    // The filter never takes an event for itself: the control still receives it and works as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void frmNewPricePerSq::wireEditors()
{
    // Total price
    connect(GridTotalPrice, &FlexGrid::Click, this, &frmNewPricePerSq::GridTotalPrice_Click);
    // The grid reports the move away from a cell, which is the moment to take over the editor's
    // text. The actions have the same names in each grid's handler.
    connect(GridTotalPrice, &FlexGrid::LeaveCell, this, [this] { ProcessGridTotalPrice(QStringLiteral("LeaveCell")); });
    connect(GridTotalPrice, &FlexGrid::Scroll, this, &frmNewPricePerSq::followTotalPriceScroll);
    // A scrolling widget is painted through its viewport, so the filter has to sit there. On the
    // grid itself it would miss the paint events.
    GridTotalPrice->viewport()->installEventFilter(this);
    connect(txtTotPrice, &TextBox::KeyDown, this, [this](int &code, int) { txtTotPrice_KeyDown(code); });
    connect(txtTotPrice, &TextBox::KeyPress, this, &frmNewPricePerSq::txtTotPrice_KeyPress);
    connect(txtTotPrice, &TextBox::LostFocus, this, [this] { ProcessGridTotalPrice(QStringLiteral("LostFocus")); });
    connect(txtTotPrice, &TextBox::Change, this, &frmNewPricePerSq::txtTotPrice_Change);
    connect(txtTotPrice, &TextBox::DblClick, this, &frmNewPricePerSq::txtTotPrice_DblClick);
    // Labour
    connect(GridLabor, &FlexGrid::Click, this, [this] { ProcessLaborGrid(QStringLiteral("ClickKey")); });
    connect(GridLabor, &FlexGrid::LeaveCell, this, [this] { ProcessLaborGrid(QStringLiteral("LeaveCell")); });
    connect(txtLabor, &TextBox::KeyDown, this, [this](int &code, int) {
        if (code == 13)
            ProcessLaborGrid(QStringLiteral("Enter"));
        // This sees keys at KeyDown, and the KeyPress handler below sees characters. Both feed the
        // same mark, which the labor and roof-removal grids share because they are on one tab.
        if (WorksheetCells::marksChange(code))
            mLaborRemovalDirty = true;
    });
    connect(txtLabor, &TextBox::KeyPress, this, [this](int &key) {
        // Taken before numbersOnly, which receives the key by reference and may change it. The
        // mark therefore goes by the key that was pressed.
        const bool marks = WorksheetCells::marksChange(key);
        // Row 1 holds the headings and column 1 the captions, where any text may be typed. Numbers
        // are enforced only in the cells outside both: row 3, column 4 is filtered, row 3, column
        // 1 is not.
        if (GridLabor->Row() != 1 && GridLabor->Col() != 1)
            numbersOnly(key, txtLabor);
        if (marks)
            mLaborRemovalDirty = true;
    });
    connect(txtLabor, &TextBox::LostFocus, this, &frmNewPricePerSq::txtLabor_LostFocus);
    connect(txtLabor, &TextBox::Change, this, &frmNewPricePerSq::txtLabor_Change);
    // Roof removal
    connect(GridRoofRemoval, &FlexGrid::Click, this, [this] { ProcessGridRoofRemoval(QStringLiteral("ClickKey")); });
    connect(GridRoofRemoval, &FlexGrid::LeaveCell, this,
            [this] { ProcessGridRoofRemoval(QStringLiteral("LeaveCell")); });
    connect(txtRemoval, &TextBox::KeyDown, this, [this](int &code, int) { txtRemoval_KeyDown(code); });
    connect(txtRemoval, &TextBox::KeyPress, this, [this](int &key) {
        // The same order and the same cell rule as for the labor editor above, applied to this
        // grid's current cell.
        const bool marks = WorksheetCells::marksChange(key);
        if (GridRoofRemoval->Row() != 1 && GridRoofRemoval->Col() != 1)
            numbersOnly(key, txtRemoval);
        if (marks)
            mLaborRemovalDirty = true;
    });
    connect(txtRemoval, &TextBox::LostFocus, this, &frmNewPricePerSq::txtRemoval_LostFocus);
    connect(txtRemoval, &TextBox::Click, txtRemoval, [this] { txtRemoval->raise(); });
    // Profit
    connect(gridProfit, &FlexGrid::Click, this, [this] { ProcessGridProfit(QStringLiteral("ClickKey")); });
    connect(gridProfit, &FlexGrid::LeaveCell, this, [this] { ProcessGridProfit(QStringLiteral("LeaveCell")); });
    connect(txtProfit, &TextBox::KeyDown, this, [this](int &code, int) {
        // Enter is acted on before the key is checked as a change, so ProcessGridProfit has
        // already run when the mark is set.
        if (code == 13)
            ProcessGridProfit(QStringLiteral("Enter"));
        if (WorksheetCells::marksChange(code))
            mProfitDirty = true;
    });
    connect(txtProfit, &TextBox::KeyPress, this, [this](int &key) {
        const bool marks = WorksheetCells::marksChange(key);
        if (gridProfit->Row() != 1 && gridProfit->Col() != 1)
            numbersOnly(key, txtProfit);
        if (marks)
            mProfitDirty = true;
    });
    // The cell is dealt with first, and txtProfit_Change is then called once more by hand, as
    // losing the focus does not by itself raise a Change event.
    connect(txtProfit, &TextBox::LostFocus, this, [this] {
        ProcessGridProfit(QStringLiteral("LostFocus"));
        txtProfit_Change();
    });
    connect(txtProfit, &TextBox::Change, this, &frmNewPricePerSq::txtProfit_Change);
    // Felts and materials
    connect(GridFelts, &FlexGrid::Click, this, [this] { ProcessGridFelts(QStringLiteral("ClickKey")); });
    connect(txtFelt, &TextBox::Change, this, &frmNewPricePerSq::txtFelt_Change);
    connect(txtFelt, &TextBox::KeyDown, this, [this](int &code, int) {
        if (code == 13)
            ProcessGridFelts(QStringLiteral("Enter"));
        if (WorksheetCells::marksChange(code))
            mFeltMaterialDirty = true;
    });
    connect(txtFelt, &TextBox::KeyPress, this, [this](int &key) {
        const bool marks = WorksheetCells::marksChange(key);
        // The rule here goes by column and not by heading row: only columns 3 and 4 are limited to
        // numbers, and the other columns take free text.
        if (GridFelts->Col() == 3 || GridFelts->Col() == 4)
            numbersOnly(key, txtFelt);
        if (marks)
            mFeltMaterialDirty = true;
    });
    // Validate comes before the focus leaves the box, and only if the control that is to receive
    // it asks for validation. The Cancel button does not.
    connect(txtFelt, &TextBox::Validate, this, &frmNewPricePerSq::txtFelt_Validate);
    connect(GridMaterial, &FlexGrid::Click, this, &frmNewPricePerSq::GridMaterial_Click);
    connect(GridMaterial, &FlexGrid::LeaveCell, this, &frmNewPricePerSq::GridMaterial_LeaveCell);
    connect(txtMaterialPrice, &TextBox::Change, this, &frmNewPricePerSq::txtMaterialPrice_Change);
    connect(txtMaterialPrice, &TextBox::KeyDown, this, [this](int &code, int) {
        if (code == 13)
            ProcessGridMaterial(QStringLiteral("Enter"));
        if (WorksheetCells::marksChange(code))
            mFeltMaterialDirty = true;
    });
    connect(txtMaterialPrice, &TextBox::KeyPress, this, &frmNewPricePerSq::txtMaterialPrice_KeyPress);
    connect(txtMaterialPrice, &TextBox::LostFocus, this, &frmNewPricePerSq::txtMaterialPrice_LostFocus);
    connect(txtMaterialPrice, &TextBox::DblClick, this, &frmNewPricePerSq::txtMaterialPrice_DblClick);
    // The felt list is a second editor over the material grid, beside txtMaterialPrice. Choosing
    // an entry is its way of giving a value.
    connect(cboFelt, &ComboBox::Click, this, &frmNewPricePerSq::cboFelt_Click);
    connect(cboFelt, &ComboBox::DropDown, this, &frmNewPricePerSq::cboFelt_DropDown);
    // The six editors lie directly over grid cells, so they have no frame of their own. They start
    // hidden, as no cell is being edited when the window opens.
    for (TextBox *box : {txtTotPrice, txtLabor, txtRemoval, txtProfit, txtFelt, txtMaterialPrice}) {
        box->setFrame(false);
        box->hide();
    }
}
