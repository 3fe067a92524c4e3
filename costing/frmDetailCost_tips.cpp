// The window's help: balloon tips on the arrow boxes, removed when the mouse
// reaches the background or the toolbar, and the totals grid's cell tips.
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
    BackgroundMoves(QObject *parent, std::function<void()> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_handler();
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
    const auto arrow = [this](PictureBox *box, const QString &text) {
        connect(box, &PictureBox::MouseMove, this, [this, box, text] { showArrowTip(box, text); });
    };
    arrow(PicDetailCostUpDown, QStringLiteral("Select to expand detail cost grid"));
    arrow(PicPriceListUpDown, QStringLiteral("Select to expand your price list"));
    arrow(PicSubContractUpDown, QStringLiteral("Click to expand contract Misc/Other"));
    connect(PicToolBar, &PictureBox::MouseMove, this, &frmDetailCost::removeTip);
    QWidget *background = centralWidget();
    background->setMouseTracking(true);
    background->installEventFilter(new BackgroundMoves(this, [this] { removeTip(); }));
    connect(gridJobCostTotal, &FlexGrid::MouseMove, this, &frmDetailCost::gridJobCostTotal_MouseMove);
}

void frmDetailCost::showArrowTip(PictureBox *box, const QString &text)
{
    if (!gToolTipsOn || mTipShown)
        return;
    mTipShown = true;
    mTooltip->setTitle(QStringLiteral("Information"));
    mTooltip->setTipText(text);
    mTooltip->Create(box);
}

void frmDetailCost::removeTip()
{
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
        return row < 8 ? QStringLiteral("System Maintained") : QStringLiteral("Enter an optional price");
    case 3:
        return row == 5 || row == 6 ? QStringLiteral("") : QStringLiteral("Enter anything");
    default:
        return {}; // the tip stays as it was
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
