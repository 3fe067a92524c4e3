// The worksheet's frame: tabs, toolbar, keys, printing, help, the close path
// and its settings; its size, pictures and colours.
#include "costing/frmNewPricePerSq.h"

#include "app/mBasVistaPaths.h"
#include "calculators/frmCalculator.h"

#include "app/App.h"
#include "app/GetResolutation.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "platform/files/ProfileTransaction.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/printer/Printers.h"
#include "platform/printer/WindowImage.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/HTMLHelp.h"
#include "ui/MoneyColumns.h"
#include "ui/basCenterForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace {

// Scheme names are compared exactly, so an empty or unknown gColorScheme falls through to the last
// line and gets the pale blue.
QColor schemeColor()
{
    if (gColorScheme == QLatin1String("NormalColor"))
        return QColor(235, 234, 219);
    if (gColorScheme == QLatin1String("HomeStead"))
        return QColor(234, 234, 216);
    if (gColorScheme == QLatin1String("Metallic"))
        return QColor(224, 223, 227);
    return QColor(215, 215, 255);
}

// The desk is looked up afresh on each call and may be null, when no form of that name is found or
// it is of another type. Callers test the result before using it.
TEGDESK *desk()
{
    return qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
}

// The grid takes its cell colour as one number with red in the lowest byte: 235 + 60160 + 15400960
// = 15461355. It is the same grey that ColorCells gives the text boxes as a QColor.
constexpr int kGrey = 235 + 256 * 235 + 65536 * 235;

// The banner under the pitch box: a sunken panel with a plain roof outline,
// drawn here rather than shipped as a picture.
QPixmap roofBanner(QSize size)
{
    // The 40 by 20 floor keeps the sums below positive when the box has no size yet: a height of
    // 20 still leaves 12 for the house.
    QPixmap banner(size.expandedTo(QSize(40, 20)));
    banner.fill(QColor(244, 244, 240));
    QPainter p(&banner);
    const QRect r = banner.rect();
    // Grey along the top and left with white along the bottom and right is what makes the panel
    // look sunken.
    p.setPen(QColor(160, 160, 160));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 110, 110), 1.5));
    // The house is twice as wide as it is high, with 4 pixels free above and below. In a 200 by 60
    // banner h is 52, w is 104 and x is 99 - 52 = 47.
    const int h = r.height() - 8, w = h * 2, x = r.center().x() - w / 2, y = r.top() + 4;
    const QPointF roof[] = {{double(x), y + h * 0.55}, {x + w / 2.0, double(y)}, {double(x + w), y + h * 0.55}};
    p.drawPolyline(roof, 3);
    p.drawRect(QRectF(x + w * 0.18, y + h * 0.45, w * 0.64, h * 0.55));
    p.drawRect(QRectF(x + w * 0.44, y + h * 0.68, w * 0.12, h * 0.32));
    return banner;
}

// A clear picture of that size, drawn with smooth edges inside a margin.
QPixmap drawnOnClear(QSize size, double margin, const std::function<void(QPainter &, const QRectF &)> &draw)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin keeps pen strokes, which spread to both sides of a line, from being cut at the
    // picture's edge. A 60 by 100 picture with margin 3 gives the drawing 54 by 94.
    draw(p, QRectF(picture.rect()).adjusted(margin, margin, -margin, -margin));
    return picture;
}

// A roll of felt standing on its end, its wound edge at the top.
QPixmap feltRoll(QSize size)
{
    return drawnOnClear(size, 3, [](QPainter &p, const QRectF &r) {
        // The cap is the height of the end ellipses. Limiting it to a sixth of the height stops a
        // wide, low box from getting ends that swallow the body: for 54 by 94 it is 15.7 rather
        // than 24.3.
        const double cap = std::min(r.width() * 0.45, r.height() / 6);
        QLinearGradient side(r.topLeft(), r.topRight());
        side.setColorAt(0, QColor(40, 40, 40));
        side.setColorAt(0.45, QColor(95, 95, 95));
        side.setColorAt(1, QColor(30, 30, 30));
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.setBrush(side);
        // The body starts and stops half a cap inside the area, so its ends run through the
        // middles of the two ellipses.
        p.drawRect(QRectF(r.left(), r.top() + cap / 2, r.width(), r.height() - cap));
        p.drawEllipse(QRectF(r.left(), r.bottom() - cap, r.width(), cap));
        p.setPen(Qt::NoPen);
        // Painted without a pen over the far half of the lower ellipse, so that only its near edge
        // shows. One pixel is left free on either side to keep the body's outline.
        p.drawRect(QRectF(r.left() + 1, r.bottom() - cap, r.width() - 2, cap / 2));
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.setBrush(QColor(120, 120, 115));
        const QRectF top(r.left(), r.top(), r.width(), cap);
        p.drawEllipse(top);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(70, 70, 70), 1));
        // Each ring is the top ellipse shrunk about its own centre; k = 0.3 takes 15% off every
        // side and leaves a ring 70% as large.
        for (double k = 0.3; k < 0.9; k += 0.3)
            p.drawEllipse(top.adjusted(top.width() * k / 2, top.height() * k / 2, -top.width() * k / 2,
                                       -top.height() * k / 2));
    });
}

// Three bundles of shingles stacked on a pallet.
QPixmap shingleBundles(QSize size)
{
    return drawnOnClear(size, 6, [](QPainter &p, const QRectF &r) {
        const double pallet = r.height() * 0.14;
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(176, 130, 80));
        p.drawRect(QRectF(r.left(), r.bottom() - pallet, r.width(), pallet));
        // The bundles share what the pallet leaves of the height, and each is drawn 2 pixels lower
        // than its share so a gap shows between them.
        const double bundle = (r.height() - pallet) / 3;
        const QColor colours[] = {QColor(92, 82, 78), QColor(110, 98, 90), QColor(100, 88, 82)};
        for (int k = 0; k < 3; ++k) {
            // Each higher bundle starts 3 pixels further in and is 6 narrower, so the stack tapers
            // evenly: the bottom one is inset by 4 on each side, the top one by 10. Counting k up
            // from the pallet puts bundle 0 at the bottom.
            const QRectF b(r.left() + 4 + k * 3, r.bottom() - pallet - (k + 1) * bundle, r.width() - 8 - k * 6,
                           bundle - 2);
            p.setPen(QPen(QColor(40, 35, 32), 1));
            p.setBrush(colours[k]);
            p.drawRect(b);
            p.setPen(QPen(QColor(60, 52, 48), 1));
            // The cuts stand at sixths of the width, in the lower half only. The 2 pixel allowance
            // stops rounding from adding a sixth line on top of the right edge.
            for (double x = b.left() + b.width() / 6; x < b.right() - 2; x += b.width() / 6)
                p.drawLine(QPointF(x, b.center().y()), QPointF(x, b.bottom()));
            p.drawLine(QPointF(b.left(), b.center().y()), QPointF(b.right(), b.center().y()));
            p.setPen(QPen(QColor(215, 215, 210), 2));
            p.drawLine(QPointF(b.left() + b.width() * 0.25, b.top()), QPointF(b.left() + b.width() * 0.25, b.bottom()));
            p.drawLine(QPointF(b.left() + b.width() * 0.75, b.top()), QPointF(b.left() + b.width() * 0.75, b.bottom()));
        }
    });
}

} // namespace

// ---- tabs and toolbar ------------------------------------------------------------

void frmNewPricePerSq::ManagePics(const QString &name)
{
    // The tabs lie on top of each other and the one asked for is raised, then fitted between
    // toolbar, tab buttons and bottom strip. A name that matches no tab leaves mCurrentTab and the
    // stacking of the tabs as they were.
    PictureBox *tabs[] = {picTab1, picTab2, picTab3, picTab4};
    for (PictureBox *tab : tabs) {
        if (tab->objectName() != name)
            continue;
        tab->raise();
        place(tab, Width(picLeft), Height(picToolBar), pixelsToTwips(width()) - Width(picLeft),
              pixelsToTwips(height()) - Height(picToolBar) - Height(picBottom));
        mCurrentTab = name;
    }
    // These must come after the tab is raised, or the tab would cover them.
    Picture1->raise();
    picToolBar->raise();
}

// The toolbar keeps to the top, the bottom strip to the bottom and the tab
// buttons to the left, whatever the window's size.
void frmNewPricePerSq::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // All positions here are in twips, the unit place works in.
    const int w = pixelsToTwips(width());
    const int h = pixelsToTwips(height());
    place(picToolBar, 0, 0, w, 555);
    place(picBottom, 0, h - 795, w, 795);
    // What the toolbar (555) and the strip (795) leave goes to the tab buttons. A window lower
    // than 1350 twips gives them a height of 0 rather than a negative one.
    place(picLeft, 0, 555, 2145, std::max(0, h - 555 - 795));
    // The button's left edge is 1875 twips from the window's right edge; being 1335 wide, it keeps
    // 540 free beside it.
    place(cmdCancelGeneral, std::max(0, w - 1875), 180, 1335, 435);
    // The window's width limits how far the total-price grid may widen, so a new size calls for a
    // new fit.
    scheduleTotalPriceFit();
}

void frmNewPricePerSq::cmdTab1_Click()
{
    ManagePics(QStringLiteral("picTab1"));
}

// Shared by the toolbar buttons and the keys in Form_KeyUp, so an index must keep its meaning in
// both places. An index without a case, such as 4, does nothing.
void frmNewPricePerSq::cmdToolBar_Click(int Index)
{
    switch (Index) {
    case 0:
        // This goes through closeEvent, so unsaved changes are asked about, and the window may end
        // up hidden rather than closed.
        close();
        break;
    case 1:
        // What is being typed is part of what the user saves.
        if (txtTotPrice->isVisible())
            ProcessGridTotalPrice(QStringLiteral("LostFocus"));
        if (txtLabor->isVisible())
            txtLabor_LostFocus();
        if (txtRemoval->isVisible())
            txtRemoval_LostFocus();
        if (txtProfit->isVisible()) {
            ProcessGridProfit(QStringLiteral("LostFocus"));
            txtProfit_Change();
        }
        if (txtFelt->isVisible()) {
            bool cancel = false;
            txtFelt_Validate(cancel);
        }
        if (txtMaterialPrice->isVisible())
            txtMaterialPrice_LostFocus();
        SaveGridData();
        ClipGrid();
        break;
    case 2: {
        if (mCurrentTab.isEmpty())
            break;
        ManagePics(mCurrentTab);
        // The picture is taken from the screen, so images lying over the print area are hidden
        // first. PrintPic handles an AppError itself, so they are shown again after a failed or
        // cancelled print too.
        QList<QWidget *> hidden;
        if (mCurrentTab == QLatin1String("picTab2"))
            hidden = {ImgTearoff};
        else if (mCurrentTab == QLatin1String("picTab3"))
            hidden = {imgFelt, imgMaterial, Picture1};
        for (QWidget *w : hidden)
            w->hide();
        // The last character of the tab's name picks the area: "picTab3" gives 3, thus index 2,
        // the material prices. The order of this array and the names of the tabs depend on each
        // other.
        QWidget *areas[] = {picPrintTotalPrice, PicPrintLabor, picPrintMaterialPrices, picPrintProfit};
        PrintPic(areas[mCurrentTab.right(1).toInt() - 1]);
        for (QWidget *w : hidden)
            w->show();
        break;
    }
    case 3: {
        // Help topics in tab order, picked in the same way as the print areas: "picTab2" takes
        // index 1, topic 46.
        const int contexts[] = {48, 46, 45, 47};
        if (!mCurrentTab.isEmpty())
            GetHelp(contexts[mCurrentTab.right(1).toInt() - 1]);
        break;
    }
    case 5:
        // The toolbar's calculator has no cell to send a result to; one
        // already open keeps its own.
        frmCalculator::ShowAsItIs()->cmdTransfer->setVisible(false);
        break;
    default:
        break;
    }
}

void frmNewPricePerSq::Form_KeyUp(int &KeyCode, int Shift)
{
    // Escape first settles a tax rate still being typed. If CheckTaxRate leaves mTaxRateTyped set,
    // the rate is not settled and the window stays open.
    if (KeyCode == 27) {
        if (mTaxRateTyped)
            CheckTaxRate();
        if (!mTaxRateTyped)
            cmdToolBar_Click(0);
        return;
    }
    // The mask must be Ctrl by itself; Ctrl together with Shift or Alt gives another value and is
    // ignored.
    if (Shift != 2)
        return;
    switch (KeyCode) {
    case 'R': cmdToolBar_Click(0); break;
    case 'S': cmdToolBar_Click(1); break;
    case 'P': cmdToolBar_Click(2); break;
    case 'H': cmdToolBar_Click(3); break;
    case 'C':
        // In a text box Ctrl+C copies and nothing more.
        if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            cmdToolBar_Click(5);
        break;
    default:
        break;
    }
}

void frmNewPricePerSq::keyReleaseEvent(QKeyEvent *event)
{
    // Keys of the window's own controls have reached Form_KeyUp already.
    if (controlOf(QApplication::focusWidget()) == nullptr) {
        int code = keys::keyCode(event);
        // A key without a code gives 0 and is not passed on. The code goes into a local variable
        // because Form_KeyUp takes it by reference.
        if (code)
            Form_KeyUp(code, keys::shiftMask(event->modifiers()));
    }
    QWidget::keyReleaseEvent(event);
}

void frmNewPricePerSq::GetHelp(int context)
{
    HTMLHelp help;
    help.setCHMFile(gHelpFile);
    // A context below 1 names no topic, so the help opens at its contents instead.
    if (context >= 1) {
        help.setHHTopicID(context);
        help.HHDisplayTopicID(this);
    } else {
        help.HHDisplayContents(this);
    }
}

void frmNewPricePerSq::PrintPic(QWidget *box)
{
    // Checked before anything else, so the code below can count on a current printer and the
    // pointer is not changed for nothing.
    if (Printers::Count() == 0) {
        MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
               MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
        return;
    }
    try {
        setScreenMousePointer(11);
        // Lets the window repaint before its picture is taken; otherwise the images that
        // cmdToolBar_Click has just hidden could still be on the screen.
        DoEvents();
        Printer &printer = Printers::Current();
        printer.setOrientation(1);
        WindowImage::PrintPicFromScreen(printer, box);
        printer.EndDoc();
        setScreenMousePointer(0);
    } catch (const AppError &e) {
        // Put back before any message is shown, as the normal path has not reached its own reset.
        setScreenMousePointer(0);
        // A job left open would take the next print's pages.
        try {
            // KillDoc may fail as well, for instance with no job begun. That second error is
            // dropped so that the first one gets reported.
            Printers::Current().KillDoc();
        } catch (const AppError &) {
        }
        // A print the user cancelled is no error and ends without a message.
        if (Printers::Cancelled(e))
            return;
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("Sub PrintPic"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub PrintPic"), 0);
    }
}

// ---- the close path ------------------------------------------------------------------

void frmNewPricePerSq::hideBalloonsAndShowDesk()
{
    // The window is only hidden, so its grids, flags and kept states live on until it is shown
    // again. While mClosingRun is set the desk is not brought up.
    hide();
    if (TEGDESK *d = desk(); d && !mClosingRun)
        d->Show();
}

// Cancel drops every edit since the window was last shown clean or saved,
// however it left the screen meanwhile: the prices, the tax and OSB boxes,
// the felt choices and the flags go back to what they were then, the
// options changed here go back, and the estimate's panel follows. Options
// the job was saved or opened with, or the estimate's user set, stay.
void frmNewPricePerSq::cmdCancelGeneral_Click()
{
    // The flags stand in tab order, 0 to 3, the same order as Kept::dirty, tabGrids and the
    // questions in Form_QueryUnload. A new tab has to be added in all of them.
    bool *dirty[] = {&mTotalPriceDirty, &mLaborRemovalDirty, &mFeltMaterialDirty, &mProfitDirty};
    // A differing count means no whole clean state has been kept yet. Then only the tabs with
    // unsaved changes go back, each to its own last clean state in mKept.
    if (mShown.grids.size() != fileGrids().size()) {
        for (int tab = 0; tab < 4; ++tab) {
            closeTabEditors(tab);
            if (*dirty[tab]) {
                *dirty[tab] = false;
                putBackTab(tab);
            }
        }
        putBackOptions();
    } else {
        for (int tab = 0; tab < 4; ++tab) {
            // Every tab goes back here, even one whose flag is clear now, because its flag may
            // have been cleared since mShown was taken.
            restoreTab(tab, mShown);
            *dirty[tab] = mShown.dirty[tab];
        }
        // The options must be back before the totals are worked out, because workOutFromParts
        // reads the sheathing and tear-off boxes as they stand.
        putBackOptions();
        recomputeFromParts();
    }
    hideBalloonsAndShowDesk();
}

void frmNewPricePerSq::closeEvent(QCloseEvent *event)
{
    // A command of this window still waiting (a notice) goes on first.
    if (Forms::holdCloseForCommand(this, event))
        return;
    // Two steps may each refuse: the questions about unsaved changes, then Form_Unload, which
    // turns an ordinary close into a hide. An ignored event keeps the window in existence.
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (!cancel)
        Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frmNewPricePerSq::showEvent(QShowEvent *event)
{
    // What Cancel returns to is taken only from a clean window: one hidden
    // with unsaved edits (by another window) keeps the state before them.
    keepCleanTabs();
    QWidget::showEvent(event);
}

// ---- what a No puts back ------------------------------------------------------

namespace {

// Takes the text of all cells, heading row and first column included, so names typed there are
// kept as well. Colours and column widths are not part of it.
QList<QStringList> textsOf(const FlexGrid *g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->Cols(); ++c)
            cells << g->TextMatrix(r, c);
        rows << cells;
    }
    return rows;
}

// Both the grid and the kept rows limit the loops. Cells beyond the kept ones retain their text,
// and an empty list changes nothing.
void putTexts(FlexGrid *g, const QList<QStringList> &rows)
{
    for (int r = 0; r < g->Rows() && r < rows.size(); ++r)
        for (int c = 0; c < g->Cols() && c < rows[r].size(); ++c)
            g->setTextMatrix(r, c, rows[r][c]);
}

} // namespace

QList<FlexGrid *> frmNewPricePerSq::tabGrids(int tab) const
{
    // Tabs count from 0 here, so picTab1 is tab 0. Each grid returned must also be in fileGrids(),
    // since callers use its index there to find its texts.
    switch (tab) {
    case 0:
        return {GridTotalPrice};
    case 1:
        return {GridLabor, GridRoofRemoval};
    case 2:
        return {GridMaterial, GridFelts};
    default:
        return {gridProfit};
    }
}

frmNewPricePerSq::Kept frmNewPricePerSq::wholeState() const
{
    Kept state;
    // The texts are stored by position in fileGrids(), so that order must not change between
    // taking a state and putting it back.
    for (const FlexGrid *g : fileGrids())
        state.grids << textsOf(g);
    state.tax = ckTax->Value();
    state.taxRate = txtTaxRate->Text();
    // Two rates are kept: the text standing in the box, which may be half typed, and the last one
    // accepted.
    state.taxRateAccepted = mTaxRateText;
    state.osbPrice = txtOSBPrice->Text();
    const bool dirty[] = {mTotalPriceDirty, mLaborRemovalDirty, mFeltMaterialDirty, mProfitDirty};
    std::copy(std::begin(dirty), std::end(dirty), state.dirty);
    return state;
}

// A tab without unsaved changes is what a later No on it goes back to; the
// tax and OSB boxes belong to the first tab. With none, it is also what a
// Cancel goes back to.
void frmNewPricePerSq::keepCleanTabs()
{
    const Kept now = wholeState();
    // On the first call the lists are made but left empty. A tab that is already dirty then keeps
    // its empty list, and putTexts later writes nothing for it.
    if (mKept.grids.size() != now.grids.size())
        mKept.grids = QList<QList<QStringList>>(now.grids.size());
    const QList<FlexGrid *> grids = fileGrids();
    for (int tab = 0; tab < 4; ++tab) {
        // A dirty tab keeps its older entry. With only tab 1 dirty, tabs 0, 2 and 3 are refreshed
        // in mKept while tab 1 still holds the prices from before its edits.
        if (now.dirty[tab])
            continue;
        for (FlexGrid *g : tabGrids(tab))
            mKept.grids[grids.indexOf(g)] = now.grids[grids.indexOf(g)];
    }
    if (!mTotalPriceDirty) {
        mKept.tax = now.tax;
        mKept.taxRate = now.taxRate;
        mKept.taxRateAccepted = now.taxRateAccepted;
        mKept.osbPrice = now.osbPrice;
    }
    // mShown is one state for the whole window, so a single dirty tab is enough to leave it alone,
    // unlike mKept, which moves on tab by tab.
    if (std::none_of(std::begin(now.dirty), std::end(now.dirty), [](bool d) { return d; }))
        mShown = now;
}

void frmNewPricePerSq::settingChanged()
{
    // Values written by the load or by restoreTab are not the user's edits. Without this test,
    // putting a tab back could mark it dirty again at once.
    if (!mLoading && !mPuttingBack)
        mTotalPriceDirty = true;
}

void frmNewPricePerSq::closeTabEditors(int tab)
{
    // Untied first: an editor losing the focus as it hides stores nothing.
    switch (tab) {
    case 0:
        mTotTie = {};
        txtTotPrice->hide();
        break;
    case 1:
        mLaborTie = mRemovalTie = {};
        txtLabor->hide();
        txtRemoval->hide();
        break;
    case 2:
        mFeltTie = mMaterialTie = {};
        txtFelt->hide();
        txtMaterialPrice->hide();
        cboFelt->hide();
        break;
    default:
        mProfitTie = {};
        txtProfit->hide();
        break;
    }
}

// The refused prices go; the job's options (pitch, layers, tear-off,
// sheathing) stay as they are and the totals follow them.
void frmNewPricePerSq::putBackTab(int tab)
{
    // Texts first, totals second: the sums are worked out from the grids that have just been put
    // back.
    restoreTab(tab, mKept);
    recomputeFromParts();
}

void frmNewPricePerSq::restoreTab(int tab, const Kept &from)
{
    // The editors are closed even if there turns out to be nothing to restore; an open one could
    // otherwise write its text over the restored cell.
    closeTabEditors(tab);
    const QList<FlexGrid *> grids = fileGrids();
    if (from.grids.size() != grids.size())
        return;
    // The earlier value is put back at the end instead of plain false, so a call made during a
    // larger put-back does not end that one's protection.
    const bool wasPuttingBack = mPuttingBack;
    mPuttingBack = true;
    for (FlexGrid *g : tabGrids(tab))
        putTexts(g, from.grids[grids.indexOf(g)]);
    if (tab == 0) {
        txtTaxRate->setText(from.taxRate);
        txtOSBPrice->setText(from.osbPrice);
        ckTax->setValue(from.tax);
        // Set after the box's text, so that whatever the box's change handling does to these two
        // is overwritten. The restored rate counts as accepted, not as typed.
        mTaxRateText = from.taxRateAccepted;
        mTaxRateTyped = false;
    }
    mPuttingBack = wasPuttingBack;
}

// Every figure the option handlers and the load work out from the price
// tabs, with the options as they stand.
void frmNewPricePerSq::recomputeFromParts()
{
    workOutFromParts();
    // The totals inside the window need no desk, but ClipGrid is called only when there is one.
    if (desk())
        ClipGrid();
}

// The order matters: labour is copied before the sheathing and tear-off steps act on it, the
// material grid is completed and totalled before it is copied, and AddUpTotalPriceColumns comes
// last so that it sees every part.
void frmNewPricePerSq::workOutFromParts()
{
    int line = 0;
    copyHeadings(line);
    displaybidinfo();
    CopyLaborPriceToTotalPrice();
    if (ckSheathing->Value() == 1)
        AddOSBLaborToLayLabor();
    // With tear-off unticked the price is actively removed, as the grid may still hold one from an
    // earlier calculation.
    if (ckTearoff->Value() == 1)
        CopyTearOffPriceToTotalPrice();
    else
        RemoveTearoffPrice();
    CopyProfitToTotalPrice();
    CopyOverHeadCleanUpToTotalPrice();
    AddOSBMaterialToMaterialGrid();
    LoadlettersFromSavedGrid();
    TotalMaterialColumnsGrid();
    CopyMaterialToBidPrice();
    AddUpTotalPriceColumns();
}

void frmNewPricePerSq::Form_QueryUnload(bool &Cancel)
{
    struct Question {
        bool *flag;
        const char *sentence;
        const char *tab;
    };
    // The order is the tab order, so q serves both as the index here and as the tab number for
    // putBackTab.
    const Question questions[] = {
        {&mTotalPriceDirty, "You  have unsaved changes to Total Price Per Square", "picTab1"},
        {&mLaborRemovalDirty, "You  have unsaved changes to Labor Roof-Removal", "picTab2"},
        {&mFeltMaterialDirty, "You  have unsaved changes to Felt or Material Prices", "picTab3"},
        {&mProfitDirty, "You  have unsaved changes to Profit, Overhead of Clean-up", "picTab4"},
    };
    // The leave under way ends it: the worksheet stays until it has.
    if (mAskingToLeave) {
        Cancel = true;
        return;
    }
    // The flag falls back on every way out of the method, exceptions included. A flag left set
    // would make the window refuse each later close.
    QScopedValueRollback asking(mAskingToLeave, true);
    try {
        for (int q = 0; q < 4; ++q) {
            if (!*questions[q].flag)
                continue;
            const MsgBoxResult answer =
                MsgBox(QLatin1String(questions[q].sentence) + QStringLiteral("\r\nSave these changes ?"),
                       MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation, App::Title());
            // Cancel brings the tab in question to the front and shows the window, which an
            // earlier No may have hidden already.
            if (answer == MsgBoxResult::Cancel) {
                Cancel = true;
                ManagePics(QLatin1String(questions[q].tab));
                show();
                if (q == 2)
                    continue;
                return;
            }
            // No clears the flag and puts back this tab alone, then goes on to the next question,
            // as other tabs may have changes of their own.
            if (answer == MsgBoxResult::No) {
                *questions[q].flag = false;
                putBackTab(q);
                if (!Cancel)
                    hideBalloonsAndShowDesk();
                continue;
            }
            // Yes: commit what the tab's editor holds, then save everything.
            if (q == 0) {
                // Events still waiting run first, so the test below sees the editor as they leave
                // it.
                DoEvents();
                if (txtTotPrice->isVisible() || mTotTie.set())
                    ProcessGridTotalPrice(QStringLiteral("LostFocus"));
                txtTotPrice->hide();
                if (GridTotalPrice->Col() == 10 && GridTotalPrice->Row() > 0)
                    TotalUpOneTotalPriceColumn(10);
            } else if (q == 1) {
                txtLabor_LostFocus();
                txtRemoval_LostFocus();
            } else if (q == 3) {
                // The same pair of calls as in the toolbar's Save; here the totals are added up as
                // well, because the new profit is part of them.
                ProcessGridProfit(QStringLiteral("LostFocus"));
                txtProfit_Change();
                AddUpTotalPriceColumns();
            }
            // Not saved (a No to a question of the Save, a refusal, a
            // failure): the close is called off, the changes still shown.
            if (!SaveGridData()) {
                Cancel = true;
                ManagePics(QLatin1String(questions[q].tab));
                show();
                return;
            }
            ClipGrid();
            if (!Cancel)
                hideBalloonsAndShowDesk();
            // The save covers all tabs, so one Yes ends the questions; the remaining flags are not
            // asked about.
            return;
        }
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub Form_QueryUnload "), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub Form_QueryUnload"), 0);
    }
}

void frmNewPricePerSq::Form_Unload(bool &Cancel)
{
    TEGDESK *d = desk();
    // The window really goes only when the desk has set mUnLoadPPS. Otherwise, or without a desk,
    // the close is refused and the window hidden, which keeps its contents for the next time it is
    // shown.
    if (!d || !d->mUnLoadPPS) {
        Cancel = true;
        hideBalloonsAndShowDesk();
        return;
    }
    FormUnloadSettings();
}

// ---- settings ------------------------------------------------------------------------

void frmNewPricePerSq::FormLoadSettings()
{
    // Carries the number of the step reached, so that an error report tells which setting was
    // being read.
    int line = 0;
    try {
        line = 10;
        mIniFile->setPath(DataFile(QStringLiteral("Appsettings.ini")));
        mIniFile->setSection(QStringLiteral("Price Per Square"));
        mIniFile->setKey(QStringLiteral("TaxYaNa"));
        mIniFile->setDefault(QStringLiteral("0"));
        line = 20;
        // The stored text is read as a number and rounded, so "1" turns the tax on and text
        // without a number counts as 0. Only with the tax on is the stored rate read; otherwise
        // the rate fields stay as they were.
        if (std::nearbyint(Val(mIniFile->value())) == 1) {
            ckTax->setValue(1);
            mAddTax = true;
            line = 30;
            mIniFile->setKey(QStringLiteral("TaxRate"));
            mIniFile->setDefault(QStringLiteral(".0775"));
            QString rate = mIniFile->value();
            // A stored rate that is not allowed, from a file edited by hand for example, is
            // replaced by the default of 7.75 percent before it reaches the box or the field.
            if (!TaxRateAllowed(rate))
                rate = QStringLiteral(".0775");
            mTaxRateText = rate;
            txtTaxRate->setText(rate);
            mTaxRate = Currency::fromDouble(Val(rate));
        }
        line = 40;
        mIniFile->setKey(QStringLiteral("OSBPrice"));
        mIniFile->setDefault(QStringLiteral("10"));
        // Going through a number tidies the text: "10.50" is shown as 10.5.
        txtOSBPrice->setText(CStr(Val(mIniFile->value())));
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub FormLoadSettings"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Form Load"), line);
    }
}

void frmNewPricePerSq::FormUnloadSettings()
{
    // The settings are written once in the window's life. The flag is set before the writing
    // starts, so a failed write is not tried again by a second call.
    if (mSettingsWritten)
        return;
    try {
        mSettingsWritten = true;
        cInifile ini;
        ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
        ini.setSection(QStringLiteral("Price Per Square"));
        // The values are gathered in one batch that takes effect at commit. An error before that
        // leaves the batch uncommitted instead of half of the settings changed.
        ProfileTransaction batch(ini.Path());
        ini.setKey(QStringLiteral("TaxYaNa"));
        ini.setValue(ckTax->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setKey(QStringLiteral("TaxRate"));
        // A rate typed without a digit ("." alone) is written as the rate it means.
        const QString rate = TaxRateAllowed(txtTaxRate->Text()) ? txtTaxRate->Text() : mTaxRateText;
        ini.setValue(rate.isEmpty() || IsNumeric(rate) ? rate : CStr(Val(rate)));
        ini.setKey(QStringLiteral("OSBPrice"));
        ini.setValue(txtOSBPrice->Text());
        batch.commit();
        // This comes after the commit, so the copy holds the new values.
        if (gAutoFlashDataUpdates)
            SaveDataFileToFlash(QStringLiteral("Appsettings.ini"));
    } catch (const AppError &) {
        MsgBox(QStringLiteral("error"), MsgBoxStyle::vbOKOnly, App::Title());
    }
}

// ---- size, pictures and colours -----------------------------------------------------------

void frmNewPricePerSq::LoadResources()
{
    try {
        // The default picture, kept for any scheme other than the two tested below.
        int toolbar = 125;
        if (gColorScheme == QLatin1String("HomeStead"))
            toolbar = 126;
        else if (gColorScheme == QLatin1String("Metallic"))
            toolbar = 127;
        picToolBar->setPicture(QPixmap(QStringLiteral(":/bitmap/%1").arg(toolbar)));
        imgCalculator->setPicture(QPixmap(QStringLiteral(":/bitmap/227")));
        imgFelt->raise();
        // The labour, tear-off, money, overhead and clean-up places have no
        // picture of their own: they stay empty, without a frame, rather than
        // show blocks that read as missing pictures.
        for (PictureBox *box : {imgLabor, imgMoney, imgOverhead, imgCleanup, ImgTearoff})
            box->setPicture(QPixmap());
        // Drawn for the size the box has at this moment, so the boxes must have been laid out
        // before this runs.
        Image1->setPicture(roofBanner(Image1->size()));
        // The felt and material pictures are drawn, each at its box's size.
        imgFelt->setPicture(feltRoll(imgFelt->size()));
        imgMaterial->setPicture(shingleBundles(imgMaterial->size()));
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub LoadResources"), QStringLiteral("Sub LoadResources"), 0, e.number(),
                   e.description());
    }
}

void frmNewPricePerSq::ColorStuff()
{
    try {
        const QColor back = schemeColor();
        PicTotalPrice->setBackColor(fromQColor(back));
        // The check boxes take the panel's colour so that they do not stand out as blocks on it.
        for (CheckBox *box : {ckTax, ckTearoff, ckSheathing})
            setBackColor(box, back);
        setBackColor(lblLegendColor, QColor(235, 235, 235));
        setBackColor(lbllegendYellow, QColor(255, 255, 167));
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub ColorStuff"), QStringLiteral("Sub ColorStuff"), 0, e.number(),
                   e.description());
    }
}

void frmNewPricePerSq::ColorCells()
{
    int line = 0;
    try {
        line = 10;
        for (TextBox *box : {txtOSBPrice, txtTaxRate})
            setBackColor(box, QColor(235, 235, 235));
        // Both column ends are included, and rows or columns the grid does not have are skipped.
        // Colouring goes through the current cell, so the grid's selection moves along; that is
        // why each grid is set back to row 0 afterwards.
        auto paint = [](FlexGrid *g, const QList<int> &rows, int firstCol, int lastCol) {
            for (int r : rows) {
                if (r >= g->Rows())
                    continue;
                for (int c = firstCol; c <= lastCol && c < g->Cols(); ++c) {
                    g->setRow(r);
                    g->setCol(c);
                    g->setCellBackColor(kGrey);
                }
            }
        };
        line = 20;
        paint(GridMaterial, {2, 4, 5, 7}, 1, 9);
        if (GridMaterial->Rows() > 4) {
            // Row 4 was painted from column 1 on with the others; its first cell is turned white
            // again, so this must follow the paint call.
            GridMaterial->setRow(4);
            GridMaterial->setCol(1);
            GridMaterial->setCellBackColor(FlexGridModel::WhiteColor);
        }
        GridMaterial->setRow(0);
        line = 30;
        paint(GridFelts, {2, 3, 4, 5, 6, 7, 8, 9}, 1, 4);
        GridFelts->setRow(0);
        line = 40;
        paint(GridLabor, {2, 3, 4, 5, 6, 7}, 2, 10);
        GridLabor->setRow(0);
        line = 50;
        paint(GridRoofRemoval, {2, 3, 4, 5, 6, 7}, 2, 5);
        GridRoofRemoval->setRow(0);
        line = 60;
        paint(gridProfit, {2, 3, 4, 5, 6}, 2, gridProfit->Cols() - 1);
        gridProfit->setRow(0);
        line = 70;
        // First and last column are the same here: of the total-price grid only column 10 is
        // greyed, in rows 2 to 7.
        paint(GridTotalPrice, {2, 3, 4, 5, 6, 7}, 10, 10);
        GridTotalPrice->setRow(0);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub ColorCells"), QStringLiteral("Sub ColorCells"), line, e.number(),
                   e.description());
    }
}

void frmNewPricePerSq::FormSize()
{
    QString resolution;
    try {
        // If the resolution cannot be read, the window keeps the size and place it has.
        resolution = GetScreenResolution();
    } catch (const AppError &) {
        return;
    }
    auto setWidth = [this](int twips) { resize(twipsToPixels(twips), height()); };
    auto toCorner = [this] { move(0, 0); };
    // Each step is guarded by itself, so a move or resize that fails does not keep the following
    // ones from being tried.
    auto quietly = [](auto f) {
        try {
            f();
        } catch (const AppError &) {
        }
    };
    if (resolution == QLatin1String("640x480")) {
        MsgBox(QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"),
               MsgBoxStyle::vbOKOnly, App::Title());
        close();
        return;
    }
    if (resolution == QLatin1String("800x600")) {
        quietly(toCorner);
        quietly([&] { setWidth(11500); });
        quietly([&] { CenterFormFullHeight(this); });
        return;
    }
    if (resolution == QLatin1String("1024x768") || resolution == QLatin1String("1280x768")
        || resolution == QLatin1String("1280x800")) {
        quietly(toCorner);
        quietly([&] { setWidth(resolution == QLatin1String("1024x768") ? 14000 : 14200); });
        quietly([&] { CenterFormFullHeight(this); });
        quietly([&] { CenterForm(this); });
        return;
    }
    static const QStringList wide = {QStringLiteral("1360x768"),  QStringLiteral("1366x768"),
                                     QStringLiteral("1280x1024"), QStringLiteral("1440x900"),
                                     QStringLiteral("1524x864"),  QStringLiteral("1600x900"),
                                     QStringLiteral("1600x1024"), QStringLiteral("1680x1050")};
    // A resolution in neither test, such as 1920x1080, keeps the window's width and is only
    // centred.
    if (resolution == QLatin1String("1152x864"))
        quietly([&] { setWidth(14000); });
    else if (wide.contains(resolution))
        quietly([&] { setWidth(14200); });
    quietly([&] { CenterForm(this); });
}

// The outline frames the renamable roof-type names: row 1 from column 2 to
// the free column, taken from the cells themselves.
void frmNewPricePerSq::MakePicTransparent()
{
    try {
        FlexGrid *g = GridTotalPrice;
        // CellLeft, CellTop and the cell sizes refer to the current cell, so row and column have
        // to be set before each reading.
        g->setRow(1);
        g->setCol(2);
        const int left = Left(g) + g->CellLeft();
        const int top = Top(g) + g->CellTop();
        const int height = g->CellHeight();
        g->setCol(g->Cols() - 1);
        const int right = Left(g) + g->CellLeft() + g->CellWidth();
        place(Picture2, left, top, right - left, height);
        // From here on followTotalPriceScroll may move the outline; until then it leaves Picture2
        // alone.
        mOutlineMade = true;
        // The outline lies over the name cells, so clicks have to pass through it to the grid.
        Picture2->setAttribute(Qt::WA_TransparentForMouseEvents);
        Picture2->setStyleSheet(QStringLiteral("QFrame#Picture2 { border: 2px solid rgb(255, 0, 0); "
                                               "background: transparent; }"));
        Picture2->show();
        Picture2->raise();
        g->setRow(0);
        g->setCol(0);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub MakePicTransparent"), QStringLiteral("Sub MakePicTransparent"), 0, e.number(),
                   e.description());
    }
}

// ---- the total-price grid's money columns ------------------------------------------

// Figures are fitted once the change that wrote them is over.
void frmNewPricePerSq::scheduleTotalPriceFit()
{
    // One change can ask for the fit many times, once per figure written; all requests made before
    // the timer fires end in a single fit.
    if (mTotalFitPending)
        return;
    mTotalFitPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the fit, so a change that the fit itself causes can schedule another one.
        mTotalFitPending = false;
        fitTotalPriceColumns();
    });
}

void frmNewPricePerSq::fitTotalPriceColumns()
{
    FlexGrid *g = GridTotalPrice;
    if (g->Cols() <= 2)
        return;
    // Remembered on the first fit, before the grid has ever been widened. It is the width the grid
    // never goes below, so reading it later would lock in a widened one.
    if (mTotalDesignGridWidth == 0)
        mTotalDesignGridWidth = Width(g);
    mTotalColumns.fit(g, 2, MoneyColumns::roomBesideButtons(9, g->Cols() - 1));
    // The grid widens up to the window's right edge, then scrolls.
    int content = 0;
    for (int c = 0; c < g->Cols(); ++c)
        content += g->ColWidth(c);
    content += 2 * pixelsToTwips(g->frameWidth());
    const int gridLeft = pixelsToTwips(g->mapTo(this, QPoint(0, 0)).x());
    // 120 twips stay free between the grid and the window's right edge.
    const int room = pixelsToTwips(width()) - gridLeft - 120;
    // With a design width of 9000 and room for 10500, content of 12000 gives 10500 and scrolls,
    // while content of 8000 gives 9000. The design width wins even if the room is smaller still.
    const int wanted = std::max(mTotalDesignGridWidth, std::min(content, room));
    MoneyColumns::holdCaptions(g, 2, content > wanted);
    if (wanted != Width(g)) {
        place(g, Left(g), Top(g), wanted, Height(g));
        // The panel grows with the grid and keeps 120 twips beside it, but is never narrower than
        // 11900: a grid ending at 10600 leaves it at 11900, one ending at 12000 makes it 12120.
        const int panel = std::max(11900, Left(g) + wanted + 120);
        if (panel != Width(picPrintTotalPrice))
            place(picPrintTotalPrice, Left(picPrintTotalPrice), Top(picPrintTotalPrice), panel,
                  Height(picPrintTotalPrice));
    }
    // A column widened to the left of an open editor keeps its cell in view.
    if (mTotTie.set() && txtTotPrice->isVisible() && g->Row() == mTotTie.row && g->Col() == mTotTie.col)
        g->CellLeft();
    // Done last, once the column widths and the grid's own place are settled.
    followTotalPriceScroll();
}

// The copy buttons, the outline and an open editor keep to their cells; a
// cell scrolled out of view takes its button and editor with it.
void frmNewPricePerSq::followTotalPriceScroll()
{
    FlexGrid *g = GridTotalPrice;
    if (cmdBottomRow.size() > 1) {
        // The last column is the free one and its button is placed by a different rule. With 11
        // columns, buttons 0 to 7 belong to columns 2 to 9 and button 8 to column 10.
        const int free = g->Cols() - 1;
        MoneyColumns::keepOverRow(g, cmdBottomRow.mid(0, free - 2), 9, 2,
                                  [this](const QRect &cell) { return bottomRowButtonAt(cell, true); });
        MoneyColumns::keepOverRow(g, cmdBottomRow.mid(free - 2, 1), 9, free,
                                  [this](const QRect &cell) { return bottomRowButtonAt(cell, false); });
    }
    if (mOutlineMade && g->Rows() > 1) {
        // A left of -1 means that no column in view has been found yet; a real one cannot be
        // negative after the cut to the client area.
        int left = -1, right = -1, top = 0, height = 0;
        for (int c = 2; c < g->Cols(); ++c) {
            // A column partly in view is outlined as far as it shows.
            const QRect cell = g->cellTwips(1, c) & g->clientTwips();
            if (cell.isEmpty())
                continue;
            if (left < 0)
                left = cell.left();
            // x plus width is used because QRect::right() is one less than the true edge. The last
            // visible column leaves its value here.
            right = cell.x() + cell.width();
            top = cell.y();
            height = cell.height();
        }
        if (left < 0) {
            Picture2->hide();
        } else {
            // Cell positions count from the grid's corner, so the grid's own place is added.
            place(Picture2, Left(g) + left, Top(g) + top, right - left, height);
            // Raised only when it comes back into view, so ordinary scrolling does not change the
            // stacking.
            if (Picture2->isHidden()) {
                Picture2->show();
                Picture2->raise();
            }
        }
    }
    if (mTotTie.set() && txtTotPrice->isVisible()) {
        // A null rectangle means the cell is no longer in view. The typed text is then stored as
        // if the editor had lost the focus, so scrolling away does not drop it.
        const QRect cell = g->wholeCellTwips(mTotTie.row, mTotTie.col);
        if (cell.isNull())
            ProcessGridTotalPrice(QStringLiteral("LostFocus"));
        else
            place(txtTotPrice, Left(g) + cell.x() - 20, Top(g) + cell.y() - 10, cell.width(), cell.height());
    }
}
