// The floating panels the user drags and closes, and the window's one
// balloon tip.
#include "estimate/TEGDESK.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/screen.h"
#include "platform/runtime/AppError.h"
#include "ui/CTooltip.h"
#include "ui/modComboBoxToolTips.h"

#include <QMouseEvent>

namespace {

// Lets the user drag five floating panels and runs the window's shared balloon tip. wirePanels
// connects each panel's mouse signals: a press stores the grab point in mDragX and mDragY, a move
// shifts the panel by the distance from it, and a release pulls the panel back within limits. Tips
// pass through showTip, which checks gToolTipsOn, to ShowToolTip, where mTipServed and mTipShown
// decide whether the balloon is created again. Positions and sizes given to place are in twips.
// The tips of the three combo boxes are set up separately in LoadToolTips.
QString padded(const char *title, int blanks)
{
    return QLatin1String(title) + QString(blanks, QLatin1Char(' '));
}

} // namespace

QList<QWidget *> TEGDESK::panels() const
{
    return {PicCreateDocuments, PicDisplayPPs, PicFloatRoofPlan, PicNumberColumns, PicQuickBid};
}

// Meant to run once per window. Lambda connections are not merged by Qt, so a second call would
// run each handler twice and a drag would move the panel twice as far as the pointer.
void TEGDESK::wirePanels()
{
    for (QWidget *w : panels()) {
        // The cast is unchecked, so whatever is added to panels() has to be a PictureBox.
        auto *panel = static_cast<PictureBox *>(w);
        // Without tracking, Qt sends moves only while a button is held, and the hover work in
        // panelMouseMove would not run.
        panel->setMouseTracking(true);
        connect(panel, &PictureBox::MouseDown, this,
                [this, panel](int button, int, int x, int y) { panelMouseDown(panel, button, x, y); });
        connect(panel, &PictureBox::MouseMove, this,
                [this, panel](int button, int, int x, int y) { panelMouseMove(panel, button, x, y); });
        connect(panel, &PictureBox::MouseUp, this, [this, panel](int, int, int, int) { panelMouseUp(panel); });
    }
    // Background areas let the next tip show.
    for (PictureBox *background : {picMain, picOptionButtons, PicPricingBy, Picture4, PicBidInformation}) {
        background->setMouseTracking(true);
        // This clears the flag alone and leaves any balloon as it is; the next ShowToolTip then
        // goes on to Create, even for the same control and text.
        connect(background, &PictureBox::MouseMove, this, [this] { mTipShown = false; });
    }
    picRoofPlan->setMouseTracking(true);
    connect(picRoofPlan, &PictureBox::MouseMove, this,
            [this] { showTip(picRoofPlan, QStringLiteral("Information"), QStringLiteral("Roof plan for display only")); });
    for (QWidget *w : std::initializer_list<QWidget *>{lblCustomerInfo[20], lblCustomerInfo[21], optLastName, optCompany,
                                                       OptDetailCost, OptPerSqPricing}) {
        w->setMouseTracking(true);
        // These controls are followed through the window's event filter instead of a MouseMove
        // signal; tipMouseMove maps each of them to its tip.
        w->installEventFilter(this);
    }
}

void TEGDESK::showPanelClear(QWidget *panel)
{
    // PicQuickBid is checked against PicCreateDocuments, and a panel other than PicQuickBid is
    // checked against PicQuickBid.
    QWidget *other = panel == PicQuickBid ? PicCreateDocuments : PicQuickBid;
    panel->raise();
    panel->show();
    if (!other->isVisible() || !panel->geometry().intersects(other->geometry()))
        return;
    // Below the other, above it (under the toolbar), right of it, left of it:
    // the first place that lies wholly in the window.
    const int gap = 60;
    // Converted to twips because the candidate places below are worked out from Left, Top, Width
    // and Height, which are in twips.
    const QRect room(0, 0, Screen::toTwips(clientArea->width()), Screen::toTwips(clientArea->height()));
    const auto clear = [&](QWidget *moved, const QWidget *fixed) {
        const int above = Top(fixed) - Height(moved) - gap;
        const QPoint places[] = {{Left(moved), Top(fixed) + Height(fixed) + gap},
                                 {Left(moved), above >= Top(Picture7) + Height(Picture7) ? above : -room.height()},
                                 {Left(fixed) + Width(fixed) + gap, Top(moved)},
                                 {Left(fixed) - Width(moved) - gap, Top(moved)}};
        for (const QPoint &at : places) {
            if (room.contains(QRect(at, QSize(Width(moved), Height(moved))))) {
                place(moved, at.x(), at.y(), Width(moved), Height(moved));
                return true;
            }
        }
        return false;
    };
    // A panel grown for its figures may find no such place: the other one
    // makes way for it.
    if (!clear(panel, other))
        clear(other, panel);
}

// Mouse moves over the explained controls that raise no event of their own.
bool TEGDESK::tipMouseMove(QObject *watched)
{
    // Both labels hang their tip on picMain, so going from one to the other does not change the
    // served control; ShowToolTip notices the change by the different text.
    if (watched == lblCustomerInfo[20])
        showTip(picMain, QStringLiteral("Information"), QStringLiteral("Save estimate by Last Name-Address"));
    else if (watched == lblCustomerInfo[21])
        showTip(picMain, padded("Information", 33), QStringLiteral("Save estimate by Company Name-Job Address"));
    else if (watched == optLastName)
        showTip(optLastName, padded("Information", 26), QStringLiteral("Save estimate by Last Name-Address"));
    else if (watched == optCompany)
        showTip(optCompany, padded("Information", 32), QStringLiteral("Save estimate by Company Name-Job Address"));
    else if (watched == OptDetailCost)
        showTip(OptDetailCost, QStringLiteral("Detail Pricing Mode"), QStringLiteral("Select for Detail Pricing mode"));
    else if (watched == OptPerSqPricing)
        showTip(OptPerSqPricing, QStringLiteral("Per Square Pricing Mode"),
                QStringLiteral("Select for Per Square Pricing mode"));
    else
        return false;
    return true;
}

void TEGDESK::panelMouseDown(QWidget *panel, int Button, float X, float Y)
{
    // Any button raises these three panels, while the drag below starts with button 1 alone.
    if (panel == PicCreateDocuments || panel == PicDisplayPPs || panel == PicFloatRoofPlan)
        panel->raise();
    if (Button == 1) {
        mDragX = X;
        mDragY = Y;
    }
}

void TEGDESK::panelMouseMove(QWidget *panel, int Button, float X, float Y)
{
    if (panel == PicQuickBid || panel == PicCreateDocuments)
        setPointerShape(panel, 5, QCursor());
    if (panel == PicDisplayPPs)
        mTipShown = false;
    // X and Y are relative to the panel, so the grab point stays valid as the panel moves. Grabbed
    // at 300 with the pointer now at 420, a panel at left 1000 goes to 1120, which puts the
    // pointer back over 300. No limit applies during the drag; panelMouseUp sets that right on
    // release.
    if (Button == 1)
        place(panel, Left(panel) + int(X - mDragX), Top(panel) + int(Y - mDragY), Width(panel), Height(panel));
    update();
    if (panel == PicCreateDocuments) {
        mTipShown = false;
        // Destroy is called directly because ToolTipOff returns at once when mTipShown is already
        // clear.
        if (mTooltip)
            mTooltip->Destroy();
    }
}

void TEGDESK::panelMouseUp(QWidget *panel)
{
    keepPanelWithinLimits(panel);
}

void TEGDESK::keepPanelWithinLimits(QWidget *panel)
{
    const int minLeft = (panel == PicFloatRoofPlan || panel == PicNumberColumns) ? -2000 : -3000;
    // Keeps the panel's left edge at least this far inside the right side of the form: at a form
    // width of 15000, PicFloatRoofPlan stops at 14000 and the others at 13000.
    const int maxLeft = formWidth() - (panel == PicFloatRoofPlan ? 1000 : 2000);
    const int maxTop = formHeight() - Height(panel);
    int left = Left(panel), top = Top(panel);
    if (left <= minLeft)
        left = minLeft;
    if (left > maxLeft)
        left = maxLeft;
    if (top < -300)
        top = -300;
    // Tested after the upper limit, so the bottom edge wins for a panel taller than the form. With
    // a form 8000 high and a panel of 9000, maxTop is -1000 and the panel goes there instead of to
    // -300.
    if (top > maxTop)
        top = maxTop;
    place(panel, left, top, Width(panel), Height(panel));
}

void TEGDESK::cmdCloseDocManager_Click()
{
    // Hiding keeps the panel object with its contents and position, so it can be shown again as it
    // was.
    PicCreateDocuments->hide();
}

void TEGDESK::cmdHidePicDisplayPPs_Click()
{
    PicDisplayPPs->hide();
}

void TEGDESK::cmdCloseFloatRoofPlan_Click()
{
    PicFloatRoofPlan->hide();
}

void TEGDESK::cmdHideQuickBid_Click()
{
    PicQuickBid->hide();
}

void TEGDESK::showTip(QWidget *control, const QString &title, const QString &text)
{
    if (gToolTipsOn)
        ShowToolTip(text, control, title);
}

// The tip moves to each control the pointer comes onto, from wherever it
// came; on its own control it shows again at every entry.
void TEGDESK::ShowToolTip(const QString &ToolTip, QWidget *lhwnd, const QString &Title)
{
    // A new control or a new text drops the current tip, which clears mTipShown and lets the code
    // below create the next one. The same control with the same text stops at the next test while
    // its tip counts as shown.
    if (lhwnd != mTipServed || (mTooltip && ToolTip != mTooltip->TipText())) {
        mTipServed = lhwnd;
        ToolTipOff();
    }
    if (mTipShown || !mTooltip)
        return;
    mTipShown = true;
    mTooltip->setTitle(Title);
    mTooltip->setTipText(ToolTip);
    mTooltip->Create(lhwnd);
}

void TEGDESK::ToolTipOff()
{
    if (!mTipShown)
        return;
    if (mTooltip)
        mTooltip->Destroy();
    mTipShown = false;
}

void TEGDESK::LoadToolTips()
{
    // With tips switched off nothing is touched, so combo tips already registered are not deleted
    // here either.
    if (!gToolTipsOn)
        return;
    try {
        const QString key = QStringLiteral("TEGDESK");
        // Tips an earlier load of the window left under the same keys go first.
        for (ComboBox *combo : {cboPitch, CboTemplates, cboLayers})
            DeleteComboBoxToolTips(combo, key);
        CreateComboBoxToolTip(cboPitch, key, padded("Roof pitch Information", 31),
                              QStringLiteral("Click to select your roof pitch\r\n(Optional) If you are not adding for pitch"));
        CreateComboBoxToolTip(CboTemplates, key, padded("Job Cost Template information", 46),
                              QStringLiteral("This manages the job cost grid below.\r\n"
                                             "Add your roof types names here and reconfigure the Job Cost Grid for each "
                                             "roof type\r\nYou can rename, delete or add new types.\r\n"
                                             "Click the combobox Press F1 for detailed help."));
        CreateComboBoxToolTip(cboLayers, key, padded("Information", 19),
                              QStringLiteral("Click and select the number of layers of roofing to tear-off"));
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Sub LoadToolTips"), QStringLiteral("TEGDESK"), QStringLiteral("Sub LoadToolTips"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub LoadToolTips"), 0);
    }
}
