// The window's help: balloon tips on the arrow boxes, removed when the mouse
// reaches the background or the toolbar, and the grids' cell tips.
#include "costing/frmDetailCost.h"

#include "app/globals.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "ui/CTooltip.h"

#include <QEvent>

namespace {

// Mouse moves over the window's own background.
class BackgroundMoves : public QObject {
public:
    // The parent owns the filter, as with any QObject child, so wireTips can create one with new
    // and keep no pointer to it.
    BackgroundMoves(QObject *parent, std::function<void()> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_handler();
        // The move is only watched: the base class's answer lets the event go on to the background
        // widget as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void frmDetailCost::wireTips()
{
    mTooltip = std::make_unique<CTooltip>();
    mTooltip->setStyle(1);
    mTooltip->setIcon(1);
    // The box and the text are captured by value because the connection outlives wireTips and its
    // local variables.
    const auto arrow = [this](PictureBox *box, const QString &text) {
        connect(box, &PictureBox::MouseMove, this, [this, box, text] { showArrowTip(box, text); });
    };
    arrow(PicDetailCostUpDown, QStringLiteral("Select to expand detail cost grid"));
    arrow(PicPriceListUpDown, QStringLiteral("Select to expand your price list"));
    arrow(PicSubContractUpDown, QStringLiteral("Click to expand contract Misc/Other"));
    connect(PicToolBar, &PictureBox::MouseMove, this, &frmDetailCost::removeTip);
    QWidget *background = centralWidget();
    // Without tracking, Qt sends move events only while a button is held, and a balloon would stay
    // up when the mouse merely passed over the background.
    background->setMouseTracking(true);
    background->installEventFilter(new BackgroundMoves(this, [this] { removeTip(); }));
    connect(gridJobCostTotal, &FlexGrid::MouseMove, this, &frmDetailCost::gridJobCostTotal_MouseMove);
    const auto cellTips = [this](FlexGrid *g, std::function<QString(int, int)> tip) {
        connect(g, &FlexGrid::MouseMove, this, [g, tip] {
            // Tested at each move and not at wiring time, so a change of the setting takes effect
            // on grids that are already connected.
            if (!gToolTipsOn)
                return;
            const QString text = tip(g->MouseRow(), g->MouseCol());
            // Null and empty differ here. A null text means the tip function has nothing to say
            // for the cell, and the grid keeps the tip it had.
            if (!text.isNull())
                g->setToolTipText(text);
        });
    };
    cellTips(RightGrid, [this](int row, int col) { return MaterialTip(row, col, FirstTotalRow(), gAddSalesTax); });
    cellTips(LaborGrid, [this](int row, int col) { return LaborTip(row, col, FirstLaborTotalRow()); });
    // The last row holds the total. Its index is worked out at each move, because the row count
    // can change after wiring.
    cellTips(GridSubContract, [this](int row, int col) { return MiscTip(row, col, GridSubContract->Rows() - 1); });
}

void frmDetailCost::showArrowTip(PictureBox *box, const QString &text)
{
    // Mouse moves arrive in a stream, and only the first one creates a balloon. The flag stays set
    // until removeTip clears it, so each Create is paired with one Destroy.
    if (!gToolTipsOn || mTipShown)
        return;
    mTipShown = true;
    mTooltip->setTitle(QStringLiteral("Information"));
    mTooltip->setTipText(text);
    mTooltip->Create(box);
}

void frmDetailCost::removeTip()
{
    // This runs for every move over the background or the toolbar, mostly with no balloon up, so
    // Destroy is reached only after a Create.
    if (!mTipShown)
        return;
    mTipShown = false;
    mTooltip->Destroy();
}

QString frmDetailCost::JobCostTip(int row, int col)
{
    switch (col) {
    case 1:
        return row == 7 ? QStringLiteral("Click to copy price to bottom row") : QStringLiteral("");
    case 2:
        // Rows below 8 hold calculated amounts, and ProcessJobCostGrid refuses to open an editor
        // on them in this column. Row 8 is the one price the user may type. The two places must
        // agree.
        return row < 8 ? QStringLiteral("System Maintained") : QStringLiteral("Enter an optional price");
    case 3:
        return row == 5 || row == 6 ? QStringLiteral("") : QStringLiteral("Enter anything");
    default:
        return {}; // the tip stays as it was
    }
}

QString frmDetailCost::MaterialTip(int row, int col, int limit, bool salesTax)
{
    // The limit is the first total row and is itself excluded: with a limit of 10, row 9 still
    // gets a tip and row 10 gets null.
    if (row < 0 || row >= limit)
        return {};
    switch (col) {
    case 1:
        return salesTax ? QStringLiteral("Double Click for Calculator") : QStringLiteral("Enter units");
    case 2:
        return QStringLiteral("Enter material descriptions");
    case 3:
        return QStringLiteral("Enter your price per unit");
    case 4:
        return QStringLiteral("System maintained");
    default:
        return {};
    }
}

QString frmDetailCost::LaborTip(int row, int col, int limit)
{
    if (row < 0 || row >= limit)
        return {};
    switch (col) {
    case 1:
        return QStringLiteral("Double-click to enter squares or Right-Click for menu");
    case 2:
        return QStringLiteral("Enter labor descriptions");
    case 3:
        return QStringLiteral("Enter your labor price per unit");
    case 4:
        return QStringLiteral("System maintained");
    default:
        return {};
    }
}

QString frmDetailCost::MiscTip(int row, int col, int totalRow)
{
    // Row 0 is excluded as well as the total row: with the total in row 6, rows 1 to 5 have tips.
    if (row < 1 || row >= totalRow)
        return {};
    switch (col) {
    case 1:
        return QStringLiteral("Double-click to enter squares or Right-Click for menu");
    case 2:
        return QStringLiteral("Enter a description");
    case 3:
        return QStringLiteral("Enter your Price per unit");
    default:
        return {};
    }
}

void frmDetailCost::gridJobCostTotal_MouseMove()
{
    if (!gToolTipsOn)
        return;
    const QString tip = JobCostTip(gridJobCostTotal->MouseRow(), gridJobCostTotal->MouseCol());
    if (!tip.isNull())
        gridJobCostTotal->setToolTipText(tip);
}
