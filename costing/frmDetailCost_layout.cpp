// The detail-cost window's layout: editors over cells, the expand and
// compress arrows and the window height that follows from them.
#include "costing/frmDetailCost.h"

#include "costing/CostingControls.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "ui/MoneyColumns.h"
#include "ui/basCenterForm.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>

QPixmap costingArrow(bool up);

namespace {

// Typed text never carries the grid text's separators into a cell.
void keepSeparatorsOut(TextBox *t)
{
    QString text = t->Text();
    if (text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n')) {
        text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        t->setText(text);
    }
}

} // namespace

void frmDetailCost::fitMoneyColumns()
{
    struct Money {
        FlexGrid *grid;
        QList<int> cols;
        QWidget *panel;             // the panel that holds the grid, or null
        QList<QWidget *> followers; // what keeps to the grid's right edge
    };
    const Money money[] = {
        {RightGrid, {1, 3, 4}, nullptr, {cmdAddToMaterialList, cmdClearRightGrid}},
        {gridJobCostTotal, {2, 3}, nullptr, {}},
        {GridSubContract, {1, 3, 4}, PicSubContract, {cmdMisc}},
        {LaborGrid, {1, 3, 4}, PicLabor, {cmdViewLabor}},
    };
    bool changed = false;
    for (const Money &m : money) {
        FlexGrid *g = m.grid;
        int grow = 0;
        for (int c : m.cols) {
            if (c >= g->Cols())
                continue;
            const auto key = qMakePair(static_cast<const QObject *>(g), c);
            const int now = g->ColWidth(c);
            // A width set since the last widening is the new base.
            if (!mFittedColWidth.contains(key) || mFittedColWidth.value(key) != now)
                mDesignColWidth.insert(key, now);
            int need = mDesignColWidth.value(key);
            for (int r = 0; r < g->Rows(); ++r)
                need = std::max(need, g->textWidthTwips(r, c));
            mFittedColWidth.insert(key, need);
            if (need != now) {
                g->setColWidth(c, need);
                grow += need - now;
            }
        }
        if (grow == 0)
            continue;
        changed = true;
        place(g, Left(g), Top(g), Width(g) + grow, Height(g));
        if (m.panel)
            place(m.panel, Left(m.panel), Top(m.panel), Width(m.panel) + grow, Height(m.panel));
        for (QWidget *w : m.followers)
            if (w->x() > g->x()) // buttons moved between the lists stay there
                place(w, Left(w) + grow, Top(w), Width(w), Height(w));
        if (g == gridJobCostTotal)
            place(lblJobCostTotal, Left(lblJobCostTotal), Top(lblJobCostTotal), Width(g), Height(lblJobCostTotal));
    }
    if (!changed)
        return;
    SpaceBottomGrids();
    // The window holds its rightmost grid, within the screen.
    if (mDesignFormWidth == 0)
        mDesignFormWidth = width();
    int right = 0;
    for (QWidget *w : {static_cast<QWidget *>(RightGrid), static_cast<QWidget *>(PicLabor),
                       static_cast<QWidget *>(PicSubContract), static_cast<QWidget *>(gridJobCostTotal)})
        right = std::max(right, w->geometry().right() + 1);
    const QMargins frame = WindowFrame::margins(this);
    const int most = Screen::toPixels(Screen::workAreaTwips()).width() - frame.left() - frame.right();
    const int wanted = std::min(most, std::max(mDesignFormWidth, right + twipsToPixels(120)));
    if (wanted != width()) {
        setFixedWidth(wanted);
        KeepOnWorkArea(this);
    }
}

void frmDetailCost::openEditor(FlexGrid *grid, TextBox *editor, int widthLess, int heightLess)
{
    const int left = Left(grid) + grid->CellLeft() - 20;
    const int top = Top(grid) + grid->CellTop() - 10;
    place(editor, left, top, grid->CellWidth() - widthLess, grid->CellHeight() - heightLess);
    setBackColor(editor, QColor(224, 224, 224));
    editor->setCellText(grid->TextMatrix(grid->Row(), grid->Col()));
    editor->raise();
    editor->setVisible(true);
    if (isVisible())
        editor->setFocus();
}

// A pop-up panel fitted round its grid, so that no column is cut and no grey
// shows below the last row; the close button stays at its top right.
void frmDetailCost::fitPopUp(PictureBox *panel, FlexGrid *grid, ClikpadButton *close)
{
    CostingControls::fitPanelToGrid(panel, grid, 45);
    place(close, Width(panel) - 45 - Width(close), Top(close), Width(close), Height(close));
}

void frmDetailCost::markDirty(const QString &grid)
{
    mGridsAreDirty = true;
    mLastEditedGrid = grid;
}

void frmDetailCost::commitOpenEditor()
{
    if (txtRightGrid->isVisible())
        ProcessRightGrid(QStringLiteral("LostFocus"));
    if (txtLabor->isVisible())
        ProcessLaborGrid(QStringLiteral("LostFocus"));
    if (txtSubcontract->isVisible())
        ProcessSubContractGrid(QStringLiteral("LostFocus"));
    if (txtJobCost->isVisible()) {
        ProcessJobCostGrid(QStringLiteral("LostFocus"));
        CalcJobCostTotal();
    }
}

void frmDetailCost::wireEditors()
{
    // Figures are fitted once the change that wrote them is over.
    MoneyColumns::fitAfterPaint(this, {RightGrid, gridJobCostTotal, GridSubContract, LaborGrid},
                                [this] { fitMoneyColumns(); });
    connect(RightGrid, &FlexGrid::Click, this, &frmDetailCost::RightGrid_Click);
    connect(RightGrid, &FlexGrid::LeaveCell, this, [this] { ProcessRightGrid(QStringLiteral("LeaveCell")); });
    connect(LaborGrid, &FlexGrid::Click, this, &frmDetailCost::LaborGrid_Click);
    connect(LaborGrid, &FlexGrid::LeaveCell, this, [this] { ProcessLaborGrid(QStringLiteral("LeaveCell")); });
    connect(LaborGrid, &FlexGrid::Scroll, txtLabor, &QWidget::hide);
    connect(GridSubContract, &FlexGrid::Click, this, &frmDetailCost::GridSubContract_Click);
    connect(GridSubContract, &FlexGrid::LeaveCell, this,
            [this] { ProcessSubContractGrid(QStringLiteral("LeaveCell")); });
    connect(GridSubContract, &FlexGrid::Scroll, txtSubcontract, &QWidget::hide);
    connect(gridJobCostTotal, &FlexGrid::Click, this, &frmDetailCost::gridJobCostTotal_Click);
    connect(gridJobCostTotal, &FlexGrid::LeaveCell, this, [this] { ProcessJobCostGrid(QStringLiteral("LeaveCell")); });

    for (TextBox *t : {txtRightGrid, txtLabor, txtSubcontract, txtJobCost})
        connect(t, &TextBox::Change, this, [t] { keepSeparatorsOut(t); });
    connect(txtRightGrid, &TextBox::KeyDown, this, &frmDetailCost::txtRightGrid_KeyDown);
    connect(txtRightGrid, &TextBox::KeyPress, this, &frmDetailCost::txtRightGrid_KeyPress);
    connect(txtRightGrid, &TextBox::Change, this, &frmDetailCost::txtRightGrid_Change);
    connect(txtRightGrid, &TextBox::DblClick, this, &frmDetailCost::txtRightGrid_DblClick);
    connect(txtRightGrid, &TextBox::LostFocus, this, [this] {
        if (txtRightGrid->isVisible())
            ProcessRightGrid(QStringLiteral("LostFocus"));
    });
    connect(txtLabor, &TextBox::KeyDown, this, &frmDetailCost::txtLabor_KeyDown);
    connect(txtLabor, &TextBox::KeyPress, this, &frmDetailCost::txtLabor_KeyPress);
    connect(txtLabor, &TextBox::DblClick, this, &frmDetailCost::txtLabor_DblClick);
    connect(txtLabor, &TextBox::LostFocus, this, [this] {
        if (txtLabor->isVisible())
            ProcessLaborGrid(QStringLiteral("LostFocus"));
    });
    connect(txtSubcontract, &TextBox::KeyDown, this, &frmDetailCost::txtSubcontract_KeyDown);
    connect(txtSubcontract, &TextBox::KeyPress, this, &frmDetailCost::txtSubcontract_KeyPress);
    connect(txtSubcontract, &TextBox::DblClick, this, &frmDetailCost::txtSubcontract_DblClick);
    connect(txtSubcontract, &TextBox::LostFocus, this, [this] {
        if (txtSubcontract->isVisible())
            ProcessSubContractGrid(QStringLiteral("LostFocus"));
    });
    connect(txtJobCost, &TextBox::KeyDown, this, &frmDetailCost::txtJobCost_KeyDown);
    connect(txtJobCost, &TextBox::KeyPress, this, &frmDetailCost::txtJobCost_KeyPress);
    connect(txtJobCost, &TextBox::LostFocus, this, [this] {
        if (!txtJobCost->isVisible())
            return;
        ProcessJobCostGrid(QStringLiteral("LostFocus"));
        CalcJobCostTotal();
    });

    txtRightGrid->installEventFilter(new CostingControls::RightPress(this, [this] { txtRightGrid_MouseDown(2); }));
    txtLabor->installEventFilter(new CostingControls::RightPress(this, [this] {
        if (mLaborCol != 1)
            return;
        mActiveGrid = QStringLiteral("LaborGrid");
        TextBoxRightClickMenu(2, txtLabor);
    }));
    txtSubcontract->installEventFilter(new CostingControls::RightPress(this, [this] {
        if (mSubContractCol != 1)
            return;
        mActiveGrid = QStringLiteral("MiscOtherGrid");
        TextBoxRightClickMenu(2, txtSubcontract);
    }));
}

void frmDetailCost::fixHeight(int twips)
{
    setFixedHeight(twipsToPixels(twips));
    KeepOnWorkArea(this);
    // A window held short by the work area leaves the grids at its foot less room.
    if (mLaborExpanded)
        fitFootGrid(PicLabor, LaborGrid, txtLabor, mLaborPanelStartTop);
    if (mMiscExpanded)
        fitFootGrid(PicSubContract, GridSubContract, txtSubcontract, mMiscPanelStartTop);
}

int frmDetailCost::footRowsHeight(const FlexGrid *g)
{
    return g->RowHeight(g->Rows() - 1) * g->Rows() + 90;
}

// The window's height that shows a foot panel round all its grid's rows.
int frmDetailCost::footNeededHeight(const QWidget *panel, const FlexGrid *g) const
{
    return Top(panel) + footRowsHeight(g) + 230 + (Height(this) - Height(centralWidget())) + 250;
}

// A grid at the window's foot shows all its rows while the window holds
// them at the panel's place. Past that the panel rises over the upper grids,
// no higher than the material caption, and ends 200 twips above the
// window's bottom; a list still too long scrolls there, its panel round the
// whole of it, and the row being worked on stays in sight.
void frmDetailCost::fitFootGrid(PictureBox *panel, FlexGrid *g, TextBox *editor, int startTop)
{
    // Scrolling hides the editor; the row being typed in keeps it.
    const bool editing = editor->isVisible();
    const int rows = footRowsHeight(g);
    const int client = Height(centralWidget());
    // Compared as the window's height was set, in whole pixels.
    const bool holds = twipsToPixels(startTop + rows + 230 + 250) <= twipsToPixels(client);
    const int top = holds ? startTop : qMax(Top(lblMaterialDetailCost), qMin(startTop, client - rows - 230 - 200));
    if (twipsToPixels(top + rows + 230) <= twipsToPixels(client - 200)) {
        place(g, Left(g), Top(g), Width(g), rows);
        place(panel, Left(panel), top, Width(panel), rows + 230);
    } else {
        const int shown = qMax(client - 200 - top - Top(g), 3 * g->RowHeight(0) + 90);
        place(g, Left(g), Top(g), Width(g), shown);
        place(panel, Left(panel), top, Width(panel), Top(g) + shown);
    }
    if (top < startTop)
        panel->raise();
    const int cellTop = g->CellTop(); // scrolls the current cell into view
    if (!editing)
        return;
    place(editor, Left(g) + g->CellLeft() - 20, Top(g) + cellTop - 10, Width(editor), Height(editor));
    editor->setVisible(true);
    if (isVisible())
        editor->setFocus();
}

void frmDetailCost::SetFormHeight()
{
    int height = mStartHeight;
    if (mLeftGridExpanded && mRightGridExpanded)
        height = qMax(mLeftGridNeededHeight, mRightGridNeededHeight);
    else if (mLeftGridExpanded)
        height = mLeftGridNeededHeight;
    else if (mRightGridExpanded)
        height = mRightGridNeededHeight;
    fixHeight(qMin(height, qMax(mMaxHeight, mStartHeight)));
}

void frmDetailCost::AdjustRightGridHeight(bool setRowFocus)
{
    Q_UNUSED(setRowFocus);
    FlexGrid *g = RightGrid;
    g->raise();
    txtRightGrid->raise();
    const int rowsHeight = g->RowHeight(1) * g->Rows() + 90;
    const int frame = Height(this) - Height(centralWidget());
    const int needed = Top(g) + rowsHeight + frame + 200;
    if (needed >= mMaxHeight) {
        mRightGridNeededHeight = mMaxHeight;
        mRightGridExpanded = true;
        place(g, Left(g), Top(g), Width(g), mMaxHeight - frame - (Top(g) + 200));
    } else if (needed > mStartHeight) {
        mRightGridNeededHeight = needed;
        mRightGridExpanded = true;
        place(g, Left(g), Top(g), Width(g), rowsHeight);
    } else {
        mRightGridExpanded = false;
        mRightGridNeededHeight = mStartHeight; // the list needs no taller window
        PicDetailCostUpDown->setVisible(true);
        place(g, Left(g), Top(g), Width(g), qMax(rowsHeight, mRightGridStartHeight));
    }
    // Fitted to all its rows, the list is expanded: its arrow compresses it.
    mRightGridCompressed = false;
    PicDetailCostUpDown->setPicture(costingArrow(true));
    SetFormHeight();
}

void frmDetailCost::AdjustRightGridForTax()
{
    ZOrder(RightGrid, 1);
    FlexGrid *g = RightGrid;
    // A window that gave up rows to the screen leaves the list less room:
    // it ends above the Add and Clear buttons, and scrolls.
    const int rows = g->RowHeight(g->Rows() - 1) * g->Rows() + 60;
    const int room = Top(cmdAddToMaterialList) - Top(g);
    place(g, Left(g), Top(g), Width(g), qMin(qMax(rows, mRightGridStartHeight), room));
}

// The rows a short screen took from the material list come back, so that a
// fresh list shows every row and its total at once: first from the free band
// under the foot lists, which move down into it with Add and Clear; then from
// the row of those buttons, which go under ">" between the two lists.
void frmDetailCost::roomForMaterialRows()
{
    FlexGrid *g = RightGrid;
    int rows = 0;
    for (int r = 0; r < g->Rows(); ++r)
        rows += g->RowHeight(r);
    int shortBy = twipsToPixels(rows) + 2 * g->frameWidth() + 1 - g->height();
    if (shortBy <= 0)
        return;
    // The client area of a window not shown yet is not laid out to its height.
    const int client = height() - menuBar()->sizeHint().height();
    const QList<QWidget *> below{cmdAddToMaterialList, cmdClearRightGrid, lblJobCostTotal, gridJobCostTotal,
                                 PicSubContract, PicLabor};
    int lowest = 0;
    for (QWidget *w : below)
        lowest = std::max(lowest, w->geometry().bottom() + 1);
    // The foot lists keep ending 200 twips above the window's bottom.
    const int down = std::clamp(client - twipsToPixels(200) - 1 - lowest, 0, shortBy);
    for (QWidget *w : below)
        w->move(w->x(), w->y() + down);
    for (FlexGrid *list : {RightGrid, LeftGrid})
        list->resize(list->width(), list->height() + down);
    shortBy -= down;
    if (shortBy <= 0)
        return;
    const int gap = twipsToPixels(60);
    cmdAddToMaterialList->move(cmdTransfer->x(), cmdTransfer->geometry().bottom() + 1 + 2 * gap);
    cmdClearRightGrid->move(cmdTransfer->x(), cmdAddToMaterialList->geometry().bottom() + 1 + gap);
    int footTop = std::min({lblJobCostTotal->y(), PicSubContract->y(), PicLabor->y()});
    const int room = footTop - gap - g->y() - g->height();
    g->resize(g->width(), g->height() + std::clamp(room, 0, shortBy));
    shortBy -= std::clamp(room, 0, shortBy);
    if (shortBy <= 0)
        return;
    // Then the band beside the price list's buttons: the material list and
    // its caption rise into it.
    const int up = std::clamp(lblMaterialDetailCost->y() - PicButtons->y(), 0, shortBy);
    for (QWidget *w : std::initializer_list<QWidget *>{lblMaterialDetailCost, PicDetailCostUpDown, RightGrid})
        w->move(w->x(), w->y() - up);
    g->resize(g->width(), g->height() + up);
    shortBy -= up;
    if (shortBy <= 0)
        return;
    // Last, the foot lists close up to the window's bottom edge, a pixel
    // clear of it and of the list above them.
    const int last = std::clamp(client - 1 - lowest - down, 0, shortBy + gap);
    for (QWidget *w : below)
        if (w != cmdAddToMaterialList && w != cmdClearRightGrid)
            w->move(w->x(), w->y() + last);
    LeftGrid->resize(LeftGrid->width(), LeftGrid->height() + last);
    footTop += last;
    g->resize(g->width(), std::min(g->height() + shortBy, footTop - 1 - g->y()));
}

void frmDetailCost::AdjustLaborGridHeight()
{
    const int needed = footNeededHeight(PicLabor, LaborGrid);
    mLaborExpanded = true;
    PicLaborUpDown->setPicture(costingArrow(true));
    mLaborNeededHeight = qMin(needed, qMax(mMaxHeight, mStartHeight));
    if (mLaborNeededHeight > Height(this))
        fixHeight(mLaborNeededHeight);
    fitFootGrid(PicLabor, LaborGrid, txtLabor, mLaborPanelStartTop);
}

void frmDetailCost::AdjustSubContractGrid()
{
    const int needed = footNeededHeight(PicSubContract, GridSubContract);
    if (needed > mStartHeight) {
        mMiscExpanded = true;
        PicSubContractUpDown->setPicture(costingArrow(true));
        mMiscNeededHeight = qMin(needed, qMax(mMaxHeight, mStartHeight));
        if (mMiscNeededHeight > Height(this))
            fixHeight(mMiscNeededHeight);
    }
    fitFootGrid(PicSubContract, GridSubContract, txtSubcontract, mMiscPanelStartTop);
}

void frmDetailCost::CompressRightGrid()
{
    place(RightGrid, Left(RightGrid), Top(RightGrid), Width(RightGrid), mRightGridStartHeight);
    mRightGridExpanded = false;
    if (mLeftGridExpanded)
        SetFormHeight();
    else
        fixHeight(mStartHeight);
    mRightGridCompressed = false;
}

void frmDetailCost::CompressLeftGrid()
{
    place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid), mLeftGridStartHeight);
    mLeftGridExpanded = false;
    if (mRightGridExpanded)
        SetFormHeight();
    else
        fixHeight(mStartHeight);
}

void frmDetailCost::ExpandorCompressLeftGrid()
{
    FlexGrid *g = LeftGrid;
    g->raise();
    const int content = g->RowHeight(1) * g->Rows() + 90;
    const int frame = Height(this) - Height(centralWidget());
    const int needed = Top(g) + content + frame + 200;
    PicPriceListUpDown->setPicture(costingArrow(true));
    if (needed >= mMaxHeight) {
        mLeftGridNeededHeight = mMaxHeight;
        mLeftGridExpanded = true;
        SetFormHeight();
        place(g, Left(g), Top(g), Width(g), Height(centralWidget()) - (Top(g) + 200));
    } else if (needed > mStartHeight) {
        mLeftGridExpanded = true;
        mLeftGridNeededHeight = needed;
        place(g, Left(g), Top(g), Width(g), content);
        PicPriceListUpDown->show();
        SetFormHeight();
    } else {
        mLeftGridExpanded = false;
        SetFormHeight();
        place(g, Left(g), Top(g), Width(g), content);
    }
    mLeftGridArrowExpands = false;
}

void frmDetailCost::PicPriceListUpDown_Click()
{
    if (mLeftGridArrowExpands) {
        ExpandorCompressLeftGrid();
        mPriceListExpanded = true;
        PicPriceListUpDown->setToolTip(QStringLiteral("Compress Grid"));
        return;
    }
    CompressLeftGrid();
    PicPriceListUpDown->setPicture(costingArrow(false));
    PicPriceListUpDown->setToolTip(QStringLiteral("Expand Grid"));
    mLeftGridArrowExpands = true;
    mPriceListExpanded = false;
}

// Compressed by its arrow, and not grown since by lines added to it.
bool frmDetailCost::rightGridShowsCompressed() const
{
    return mRightGridCompressed && Height(RightGrid) <= mRightGridStartHeight;
}

void frmDetailCost::PicDetailCostUpDown_Click()
{
    if (!rightGridShowsCompressed()) {
        place(RightGrid, Left(RightGrid), Top(RightGrid), Width(RightGrid), mRightGridStartHeight);
        PicDetailCostUpDown->setPicture(costingArrow(false));
        CompressRightGrid();
        mRightGridExpanded = false;
        mRightGridCompressed = true;
        return;
    }
    // The expanded list stays in front of the panels it covers, every row
    // and its total readable.
    AdjustRightGridHeight();
    if (mLeftGridExpanded && mLeftGridNeededHeight > mRightGridNeededHeight) {
        fixHeight(mLeftGridNeededHeight);
    } else {
        fixHeight(qMax(mRightGridNeededHeight, mStartHeight));
        mRightGridExpanded = true;
    }
}

void frmDetailCost::PicLaborUpDown_Click()
{
    if (mLaborExpanded) {
        place(LaborGrid, Left(LaborGrid), Top(LaborGrid), Width(LaborGrid), mLaborGridStartHeight);
        PicLaborUpDown->setPicture(costingArrow(false));
        place(PicLabor, Left(PicLabor), mLaborPanelStartTop, Width(PicLabor), mLaborPanelStartHeight);
        mLaborExpanded = false;
        fixHeight(mMiscExpanded ? qMax(mMiscNeededHeight, mStartHeight) : mStartHeight);
        PicLabor->raise();
        return;
    }
    PicLaborUpDown->setPicture(costingArrow(true));
    mLaborExpanded = true;
    AdjustLaborGridHeight();
    PicLabor->raise();
}

void frmDetailCost::PicSubContractUpDown_Click()
{
    if (mMiscExpanded) {
        mMiscExpanded = false;
        fixHeight(mLaborExpanded ? qMax(mLaborNeededHeight, mStartHeight) : mStartHeight);
        PicSubContractUpDown->setPicture(costingArrow(false));
        place(GridSubContract, Left(GridSubContract), mMiscGridTop, Width(GridSubContract), mMiscGridStartHeight);
        place(PicSubContract, Left(PicSubContract), mMiscPanelStartTop, Width(PicSubContract),
              mMiscGridStartHeight + 285);
        return;
    }
    mMiscExpanded = true;
    PicSubContractUpDown->setPicture(costingArrow(true));
    PicSubContract->raise();
    AdjustSubContractGrid();
    if (mLaborExpanded && mLaborNeededHeight > mMiscNeededHeight)
        fixHeight(mLaborNeededHeight);
}

// The upper lists' arrows set the window's height for them: the panels at
// its foot fold back first, each by its own arrow, so that it shows so.
void frmDetailCost::foldFootPanels()
{
    if (mMiscExpanded) {
        PicSubContractUpDown_Click();
        ZOrder(PicSubContract, 1);
    }
    if (mLaborExpanded) {
        PicLaborUpDown_Click();
        ZOrder(PicLabor, 1);
    }
}

void frmDetailCost::ResetGrids()
{
    const bool upper = mActiveGrid == QLatin1String("RightGrid") || mActiveGrid == QLatin1String("LeftGrid");
    // A list grown by lines added to it is expanded as well; its arrow
    // compresses it, so that the arrow shows it compressed.
    if (!upper && !rightGridShowsCompressed()
        && (mRightGridExpanded || Height(RightGrid) > mRightGridStartHeight)) {
        PicDetailCostUpDown_Click();
        ZOrder(RightGrid, 1);
    }
    if (mLeftGridExpanded && !upper) {
        mLeftGridArrowExpands = false;
        PicPriceListUpDown_Click();
        ZOrder(LeftGrid, 1);
    }
    if (mMiscExpanded && mActiveGrid != QLatin1String("GridSubContract")
        && mActiveGrid != QLatin1String("MiscOtherGrid")) {
        PicSubContractUpDown_Click();
        ZOrder(PicSubContract, 1);
    }
    if (mLaborExpanded && mActiveGrid != QLatin1String("LaborGrid")) {
        PicLaborUpDown_Click();
        ZOrder(PicLabor, 1);
    }
}

void frmDetailCost::SpaceBottomGrids()
{
    place(PicSubContract, Left(gridJobCostTotal) + Width(gridJobCostTotal) + 160, Top(PicSubContract),
          Width(PicSubContract), Height(PicSubContract));
    place(PicLabor, Left(PicSubContract) + Width(PicSubContract) + 160, Top(PicLabor), Width(PicLabor),
          Height(PicLabor));
}
