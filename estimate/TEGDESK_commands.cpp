// The estimate window's commands: one dispatcher that the toolbar, the menus,
// the keys and other windows share.
#include "estimate/TEGDESK.h"

#include "addressbook/frmPhone.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basSysInfo.h"
#include "app/frmCopyright.h"
#include "app/frmLicenseAgreement.h"
#include "app/frmQuickStart.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "costing/frmPricePerSqCosting.h"
#include "editor/frmCalendar.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "estimate/cNumber.h"
#include "mail/basEmailAttacments.h"
#include "options/frmOptions.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/screen.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/help/helpviewer.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"
#include "printing/frmPrinting.h"
#include "ui/CTooltip.h"
#include "ui/HTMLHelp.h"
#include "ui/basMapWeather.h"
#include "ui/basWebConnection.h"


#include <QFileInfo>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

const QString kNoConnectionTitle = QStringLiteral("No Internet connection");

void noConnectionBox(const QString &provider, const QString &what)
{
    if (TellNetworkSupportMissing())
        return;
    MsgBox(QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo open ") + provider + QStringLiteral(" online ")
               + what + QStringLiteral(", you must be connected    \r\nConnect to the internet and try again"),
           272, kNoConnectionTitle);
}

} // namespace

// Every command reads the grid and the boxes as the screen shows them: what
// is being typed into a cell editor is stored first, as a click elsewhere
// would store it. A menu or a key leaves the focus where it was.
void TEGDESK::menuCommand(void (TEGDESK::*handler)())
{
    commitOpenEditor();
    if (windowFlags() & Qt::WindowStaysOnTopHint) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (visible)
            show();
    }
    (this->*handler)();
}

void TEGDESK::ClickToolBarButtons(int Index)
{
    cmdToolBar_Click(Index);
}

void TEGDESK::cmdToolBar_Click(int Index)
{
    commitOpenEditor();
    try {
        switch (Index) {
        case 0: mnuSaveAs_Click(); break;
        case 1: newEstimate(); break;
        case 2: openEstimate(); break;
        case 3: mnuSave(); break;
        case 4: printEstimate(); break;
        case 5:
            gClearedFieldValue = qint16(mMeasureMode);
            frmPhone::OpenFromEstimate(this);
            break;
        case 6: showPanelClear(PicQuickBid); break;
        case 7: showPanelClear(PicCreateDocuments); break;
        case 8: openDocumentWriter(); break;
        case 9: openDocumentDesigner(); break;
        case 10:
            if (IsConnectedToInternet())
                OpenMap();
            else
                noConnectionBox(gMapProvider, QStringLiteral("maps"));
            break;
        case 11: {
            hide();
            frmOptions *options = Forms::get<frmOptions>();
            options->show();
            options->raise();
            break;
        }
        case 12:
            if (IsConnectedToInternet()) {
                setScreenMousePointer(11);
                basEmailAttacments::OpenEmailWindow(QStringLiteral("Tegdesk"), QString());
                setScreenMousePointer(0);
            } else if (!TellNetworkSupportMissing()) {
                MsgBox(QStringLiteral("You don\u2019t have an active Internet connection!\r\nTo send e-mail, you must be "
                                      "connected\r\nConnect to the internet and try again"),
                       272, kNoConnectionTitle);
            }
            break;
        case 13: {
            auto *worksheet = Forms::get<frmNewPricePerSq>();
            worksheet->setWindowTitle(windowTitle());
            PicDisplayPPs->hide();
            // Already open behind this window or minimized, it comes to the front.
            if (worksheet->isMinimized())
                worksheet->setWindowState(worksheet->windowState() & ~Qt::WindowMinimized);
            worksheet->show();
            worksheet->raise();
            worksheet->activateWindow();
            // Matching the pitch may move the worksheet's figures: the
            // panel takes them with it.
            worksheet->ClipGrid();
            break;
        }
        case 14:
            gCalendarFromMainWindow = true;
            Forms::get<frmCalendar>()->showOwnedBy(nullptr);
            break;
        default:
            return;
        }
        setScreenMousePointer(0);
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Sub cmdToolBar_Click(Index As Integer)"), QStringLiteral("TEGDESK"),
                    QStringLiteral("Sub cmdToolBar_Click(Index As Integer)"), 0, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub cmdToolBar_Click(Index As Integer)"), 0);
        setScreenMousePointer(0);
    }
}

// Empty means exactly "": a box of blanks counts as filled.
bool TEGDESK::requiredFieldsFilled()
{
    if (gSaveByMode == 0) {
        if (!txtCompany->text().isEmpty() && !txtAddress->text().isEmpty() && !txtJobAddress->text().isEmpty())
            return true;
        MsgBox(QStringLiteral("Company Name, Company Address and Job Address  required   "), 272,
               QStringLiteral("Save by Company Name"));
        for (TextBox *t : {txtJobAddress, txtAddress, txtCompany})
            if (t->text().isEmpty())
                t->setFocus();
        return false;
    }
    if (gSaveByMode == 1) {
        if (!txtFname->text().isEmpty() && !txtAddress->text().isEmpty() && !txtLname->text().isEmpty())
            return true;
        MsgBox(QStringLiteral("First Name, Last Name and Address required   "), 272, QStringLiteral("Save by Last Name"));
        for (TextBox *t : {txtFname, txtAddress, txtLname})
            if (t->text().isEmpty())
                t->setFocus();
        return false;
    }
    return true;
}

void TEGDESK::markRequiredFields()
{
    const QColor required(247, 247, 213);
    if (gSaveByMode == 0) {
        for (TextBox *t : {txtCompany, txtJobAddress, txtAddress})
            setBackColor(t, required);
    } else {
        for (TextBox *t : {txtFname, txtLname, txtAddress})
            setBackColor(t, required);
    }
}

bool TEGDESK::clearEstimate()
{
    if (!clearall(StartOver::NewBid))
        return false;
    clearcustomerinfo();
    if (QWidget *writer = Forms::find(QStringLiteral("frmRichText")))
        Forms::unload(writer);
    gDocTextChanged = false;
    gDocChanged = false;
    mNumbers = std::make_unique<cNumber>();
    setWindowTitle(App::Title());
    return true;
}

// The file a Save writes: the open job's own while the boxes still name it,
// or the one they name; empty while they name none.
QString TEGDESK::jobNameForQuestion() const
{
    const bool byCompany = gSaveByMode == 0;
    const bool named = !(byCompany ? txtCompany : txtLname)->Text().trimmed().isEmpty()
                       && !(byCompany ? txtJobAddress : txtAddress)->Text().trimmed().isEmpty();
    const QString built = named ? BuildJobFileName(false) : QString();
    const QString opened = QFileInfo(mJob.jobFile()).fileName();
    if (!mJob.jobFile().isEmpty() && (built.isEmpty() || opened.compare(built, Qt::CaseInsensitive) == 0))
        return opened;
    return built;
}

// Saves when the user says so; false when the command must stop here.
TEGDESK::SaveAnswer TEGDESK::askToSave(const QString &prompt)
{
    const MsgBoxResult answer = MsgBox(prompt, 67, QStringLiteral("Save changes to Tegwell ? "));
    if (answer == MsgBoxResult::Cancel)
        return SaveAnswer::Cancelled;
    if (answer == MsgBoxResult::No)
        return SaveAnswer::No;
    if (!requiredFieldsFilled())
        return SaveAnswer::Cancelled;
    mnuSave();
    // A failed save must not lose the estimate it was meant to keep.
    return gLastSaveSucceeded ? SaveAnswer::Saved : SaveAnswer::Cancelled;
}

bool TEGDESK::newEstimate()
{
    commitOpenEditor();
    // Clearing unloads the writer: its text saved nowhere is asked about
    // first, as Exit asks, whatever the estimate's own state.
    if (!askAboutWritersText())
        return false;
    if (!mIsDirty) {
        if (!askToSaveJobCostGrid() || !clearEstimate())
            return false;
        markRequiredFields();
        focusRequiredField();
        cmdClearAll_Click();
        clearcustomerinfo();
        return true;
    }
    const SaveAnswer answer = askToSave(QStringLiteral("The text in Tegwell has changed.\r\nDo you want to save changes? "));
    if (answer == SaveAnswer::Cancelled || !askToSaveJobCostGrid())
        return false;
    switch (answer) {
    case SaveAnswer::Cancelled:
        return false;
    case SaveAnswer::Saved:
        markJobClean();
        if (!clearEstimate())
            return false;
        markRequiredFields();
        if (gSaveByMode == 0)
            txtAddress->setFocus();
        else
            txtFname->setFocus();
        return true;
    case SaveAnswer::No:
        if (!clearEstimate())
            return false;
        txtdate->setText(Format(Clock::today(), QStringLiteral("m/d/yyyy")));
        markRequiredFields();
        return true;
    }
    return false;
}

void TEGDESK::focusRequiredField()
{
    if (gSaveByMode == 0)
        txtAddress->setFocus();
    else
        txtFname->setFocus();
}

void TEGDESK::openEstimate()
{
    commitOpenEditor();
    if (!askAboutWritersText())
        return;
    if (!mIsDirty) {
        if (askToSaveJobCostGrid())
            mnuOpen();
        return;
    }
    if (askToSave(QStringLiteral("The text in Tegwell has changed.\r\nDo you want to save changes? "))
            == SaveAnswer::Cancelled
        || !askToSaveJobCostGrid())
        return;
    // Opening clears the window itself once the file has been read.
    mnuOpen();
}

void TEGDESK::printEstimate()
{
    // The floating addition calculator would stand over the sheet's values.
    if (QWidget *plan = Forms::find(QStringLiteral("RoofPlan")))
        plan->hide();
    frmPrinting sheet(*this);
    sheet.Form_Load();
    try {
        sheet.PrintTegdesk();
    } catch (const AppError &e) {
        if (!Printers::Cancelled(e))
            throw;
    }
}

void TEGDESK::openDocumentWriter()
{
    // A writer that holds text saved nowhere comes back with it, not emptied.
    auto *loaded = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    if (loaded && loaded->HoldsUnsavedText()) {
        loaded->show();
        loaded->raise();
        hide();
        return;
    }
    gDocumentOpen = false;
    setScreenMousePointer(11);
    auto *writer = Forms::get<frmRichText>();
    writer->myrtf1->clear();
    writer->cboProposal->setListIndex(-1);
    for (QWidget *w : std::initializer_list<QWidget *>{writer->cboProposal, writer->Combo1, writer->Option1.value(0),
                                                       writer->Option1.value(1)})
        if (w)
            w->setEnabled(true);
    setScreenMousePointer(0);
    gDocTextChanged = false;
    gDocChanged = false;
    writer->setWindowTitle(windowTitle());
    writer->show();
    hide();
}

void TEGDESK::openDocumentDesigner()
{
    setScreenMousePointer(11);
    auto *designer = Forms::get<frmHeadFoot>();
    setScreenMousePointer(0);
    designer->show();
    hide();
}

void TEGDESK::GetHelp(int ContextId)
{
    if (ContextId >= 1)
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::HelpContext, quint32(ContextId));
    else
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::DisplayToc, quint32(0));
}

void TEGDESK::cmdToolBar_MouseMove(int Index, int Button, int Shift, int X, int Y)
{
    Q_UNUSED(Button) Q_UNUSED(Shift) Q_UNUSED(X) Q_UNUSED(Y)
    ClikpadButton *button = cmdToolBar.value(Index);
    if (button)
        button->setMousePointer(99);
    if (!gToolTipsOn || Index < 0 || Index > 3 || mTipShown || !button)
        return;
    static const char *tips[] = {"Save to a different folder", "Create a new estimate", "Open a saved estimate",
                                 "Save this estimate"};
    mTipShown = true;
    ShowToolTip(QLatin1String(tips[Index]), button, QStringLiteral("Information"));
}

void TEGDESK::PutButtonsBottomRow()
{
    try {
        // The grid shows all its rows and columns, so that placing a button
        // never scrolls it under the buttons already placed.
        FlexGrid *g = GridTotalPrice;
        int rows = 2 * Screen::toTwips(g->frameWidth());
        int cols = rows + Screen::TwipsPerPixel;
        for (int r = 0; r < g->Rows(); ++r)
            rows += g->RowHeight(r);
        for (int c = 0; c < g->Cols(); ++c)
            cols += g->ColWidth(c);
        const int wider = std::max(0, cols - Width(g));
        const int taller = std::max(0, rows - Height(g));
        if (wider > 0 || taller > 0) {
            place(g, Left(g), Top(g), Width(g) + wider, Height(g) + taller);
            place(PicDisplayPPs, Left(PicDisplayPPs), Top(PicDisplayPPs), Width(PicDisplayPPs) + wider,
                  Height(PicDisplayPPs) + taller);
            place(cmdHidePicDisplayPPs, Left(cmdHidePicDisplayPPs) + wider, Top(cmdHidePicDisplayPPs),
                  Width(cmdHidePicDisplayPPs), Height(cmdHidePicDisplayPPs));
        }
        // The squares the worksheet hands over show at their cells' right
        // ends, beside the buttons.
        MoneyColumns::alignBesideButtons(g, 9, 2, g->Cols() - 1);
        GridTotalPrice->setCol(1);
        for (int i = 0; i <= 8; ++i) {
            ClikpadButton::Load(cmdBottomRow, i + 1);
            GridTotalPrice->setRow(9);
            GridTotalPrice->setCol(2 + i);
            ClikpadButton *b = cmdBottomRow[i];
            const QRect cell(GridTotalPrice->CellLeft(), GridTotalPrice->CellTop(), GridTotalPrice->CellWidth(),
                             GridTotalPrice->CellHeight());
            const QRect at = 2 + i < g->Cols() - 1
                ? MoneyColumns::buttonBesideText(g, cell)
                : QRect(cell.x() - 25, Top(g) + cell.y() - 10, cell.width() - 20, cell.height());
            place(b, at.x(), at.y(), at.width(), at.height());
            b->show();
            b->raise();
        }
        mTotalDesignSize = QSize(Width(g), Height(g));
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Sub PutButtonsBottomRow()"), QStringLiteral("TEGDESK"),
                    QStringLiteral("Sub PutButtonsBottomRow()"), 0, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub PutButtonsBottomRow()"), 0);
    }
    for (int i = 0; i < cmdBottomRow.size(); ++i) {
        ClikpadButton *b = cmdBottomRow[i];
        disconnect(b, &ClikpadButton::Click, this, nullptr);
        connect(b, &ClikpadButton::Click, this, [this, i] { cmdBottomRow_Click(i); });
    }
    // The worksheet's figures arrive by its clip, whatever sent them: the
    // columns are fitted once a new text is drawn.
    static const char *const watched = "tegwellTotalFit";
    if (!GridTotalPrice->property(watched).toBool()) {
        GridTotalPrice->setProperty(watched, true);
        MoneyColumns::fitAfterPaint(this, {GridTotalPrice}, [this] { fitGridTotalPrice(); });
        connect(GridTotalPrice, &FlexGrid::Scroll, this, &TEGDESK::followGridTotalPriceScroll);
    }
}


// The money columns widen to the widest figure they hold; the grid and its
// panel grow with them up to the window's edge, and past it the grid scrolls
// sideways with its captions fixed.
void TEGDESK::fitGridTotalPrice()
{
    FlexGrid *g = GridTotalPrice;
    if (g->Cols() <= 2 || mTotalDesignSize.isEmpty())
        return;
    mTotalColumns.fit(g, 2, MoneyColumns::roomBesideButtons(9, g->Cols() - 1));
    const int frame = 2 * pixelsToTwips(g->frameWidth());
    int content = frame + Screen::TwipsPerPixel;
    for (int c = 0; c < g->Cols(); ++c)
        content += g->ColWidth(c);
    int rows = frame;
    for (int r = 0; r < g->Rows(); ++r)
        rows += g->RowHeight(r);
    // The panel keeps its normal margin right of the grid and below it.
    constexpr int margin = 90;
    const int room = Screen::toTwips(clientArea->width()) - Left(PicDisplayPPs) - Left(g) - margin;
    const int wide = std::max(mTotalDesignSize.width(), std::min(content, room));
    const bool scrolls = MoneyColumns::holdCaptions(g, 2, content > wide);
    const int bar = scrolls ? pixelsToTwips(g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g)) : 0;
    const int high = std::max(mTotalDesignSize.height(), rows + bar);
    if (wide != Width(g) || high != Height(g)) {
        place(g, Left(g), Top(g), wide, high);
        const int panelWidth = Left(g) + wide + margin;
        place(PicDisplayPPs, Left(PicDisplayPPs), Top(PicDisplayPPs), panelWidth, Top(g) + high + margin);
        place(cmdHidePicDisplayPPs, panelWidth - 345, Top(cmdHidePicDisplayPPs), Width(cmdHidePicDisplayPPs),
              Height(cmdHidePicDisplayPPs));
    }
    followGridTotalPriceScroll();
}

// Each copy button stands over row 9 of its column while the whole cell is in
// view, apart from its neighbours: beside the squares of a squares column,
// over the whole cell of the last column, which holds their sum.
void TEGDESK::followGridTotalPriceScroll()
{
    FlexGrid *g = GridTotalPrice;
    const int free = g->Cols() - 1;
    if (free < 2)
        return;
    MoneyColumns::keepOverRow(g, cmdBottomRow.mid(0, free - 2), 9, 2,
                              [g](const QRect &cell) { return MoneyColumns::buttonBesideText(g, cell); });
    MoneyColumns::keepOverRow(g, cmdBottomRow.mid(free - 2, 1), 9, free, 10);
}

void TEGDESK::cmdBottomRow_Click(int Index)
{
    int priceRow = 10, labelRow = 13;
    if (mBottomRowClicks == 1) {
        priceRow = 14;
        labelRow = 15;
    } else if (mBottomRowClicks >= 2) {
        mBottomRowClicks = 0;
    }
    GridTotalPrice->setRow(8);
    // A price per square the worksheet could not work out puts nothing into the job.
    if (!frmNewPricePerSq::IsFigure(GridTotalPrice->TextMatrix(8, Index + 2)))
        return;
    Grid->setTextMatrix(priceRow, 2, GridTotalPrice->TextMatrix(8, Index + 2));
    Grid->setTextMatrix(labelRow, 4, GridTotalPrice->TextMatrix(1, Index + 2));
    ++mBottomRowClicks;
    RefreshJobCostGrid();
    if (gRoundUpMaterials)
        RoundUnitsUp();
    notePriceChange();
}

void TEGDESK::cmdExpandGrid_Click()
{
    place(PicFloatRoofPlan, Left(Picture2) - Width(PicFloatRoofPlan) - 100, Top(picMain) + Height(picMain) + 350,
          Width(PicFloatRoofPlan), Height(PicFloatRoofPlan));
    PicFloatRoofPlan->show();
}

// The costing window loads while the estimate is still on screen: a box
// it shows as it reads its lists stands over the estimate, never alone,
// so that closing it leaves a window up and the costing window then opens.
void TEGDESK::cmdPricingMethod_Click()
{
    if (!gDetailPricingMode) {
        frmPricePerSqCosting *costing = Forms::get<frmPricePerSqCosting>();
        hide();
        costing->FillNamesAddresses();
        costing->SetToolBarMapTips();
        costing->show();
        costing->raise();
        return;
    }
    frmDetailCost *detail = Forms::get<frmDetailCost>();
    hide();
    detail->FillNamesAddresses();
    detail->SetToolBarMapTips();
    detail->show();
    detail->raise();
}

void TEGDESK::Command2_Click()
{
    Picture5->setVisible(Picture5->isHidden());
}

void TEGDESK::Command3_Click()
{
    Picture5->setVisible(Picture5->isHidden());
}
