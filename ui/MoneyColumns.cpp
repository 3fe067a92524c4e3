/*
 * Widens grid columns to their figures, switches a caption column between fixed and scrolling, and
 * keeps buttons lying over the cells of one row. The fitting remembers two widths per column
 * between calls, so an object belongs to one grid; the other functions are static and keep
 * nothing. A fit can be tied to painting through filters on the grids' viewports. Button places
 * start as a cell rectangle in the grid's twips and are shifted by the grid's Left and Top into
 * its container's.
 */
#include "ui/MoneyColumns.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/controls.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

class PaintFilter : public QObject {
public:
    PaintFilter(QObject *owner, std::shared_ptr<bool> pending, std::function<void()> fit)
        : QObject(owner), m_pending(std::move(pending)), m_fit(std::move(fit))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The flag is shared by the filters of one fitAfterPaint call, so several grids painting
        // together queue a single fit.
        if (event->type() != QEvent::Paint || *m_pending)
            return false;
        *m_pending = true;
        // The owner is the timer's context object, so a fit still queued when the owner is
        // destroyed never runs.
        QTimer::singleShot(0, parent(), [pending = m_pending, fit = m_fit] {
            *pending = false;
            fit();
        });
        return false;
    }

private:
    std::shared_ptr<bool> m_pending;
    std::function<void()> m_fit;
};

} // namespace

void MoneyColumns::fit(FlexGrid *g, int firstCol, const std::function<int(int row, int col)> &beside)
{
    m_design.resize(g->Cols(), -1);
    m_fitted.resize(g->Cols(), -1);
    for (int c = firstCol; c < g->Cols(); ++c) {
        const int now = g->ColWidth(c);
        // A width other than the last fitted one was set from outside and becomes the new floor.
        // With a floor of 1000, text needing 1200 widens the column to 1200; when the text shrinks
        // to 900, the column returns to 1000.
        if (m_fitted[c] != now)
            m_design[c] = now;
        int need = m_design[c];
        for (int r = 0; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, c).isEmpty() && g->RowHeight(r) > 0)
                need = std::max(need, g->textWidthTwips(r, c) + (beside ? beside(r, c) : 0));
        m_fitted[c] = need;
        if (need != now)
            g->setColWidth(c, need);
    }
}

bool MoneyColumns::holdCaptions(FlexGrid *g, int captionCols, bool scrolls)
{
    // Nothing is touched when the grid is already in the wanted state, so repeated calls are
    // cheap.
    if ((g->FixedCols() == captionCols) == scrolls)
        return scrolls;
    if (scrolls) {
        // Colouring goes through the current cell, so the user's row and column are kept and put
        // back.
        const int row = g->Row(), col = g->Col();
        for (int r = 2; r < g->Rows(); ++r) {
            g->setRow(r);
            g->setCol(captionCols - 1);
            g->setCellBackColor(FlexGridModel::WhiteColor);
        }
        g->setRow(row);
        g->setCol(col);
    }
    g->setFixedCols(scrolls ? captionCols : captionCols - 1);
    return scrolls;
}

void MoneyColumns::fitAfterPaint(QObject *owner, const QList<FlexGrid *> &grids, std::function<void()> fit)
{
    auto pending = std::make_shared<bool>(false);
    for (FlexGrid *g : grids)
        g->viewport()->installEventFilter(new PaintFilter(owner, pending, fit));
}

QRect MoneyColumns::buttonBesideText(const FlexGrid *g, const QRect &cell)
{
    // The button takes at most half the cell: 250 twips in a cell of 500, the full 330 from 660
    // up.
    const QRect at(Left(g) + cell.x() + kBesideButtonInset, Top(g) + cell.y() + kBesideButtonInset,
                   std::min(kBesideButtonWidth, cell.width() / 2), cell.height() - 2 * kBesideButtonInset);
    return at & cell.translated(Left(g), Top(g));
}

std::function<int(int row, int col)> MoneyColumns::roomBesideButtons(int row, int endCol)
{
    return [row, endCol](int r, int c) { return r == row && c < endCol ? kBesideButtonInset + kBesideButtonWidth : 0; };
}

void MoneyColumns::alignBesideButtons(FlexGrid *g, int row, int firstCol, int endCol)
{
    const int wasRow = g->Row(), wasCol = g->Col();
    g->setRow(row);
    for (int c = firstCol; c < endCol && c < g->Cols(); ++c) {
        g->setCol(c);
        g->setCellAlignment(FlexGridModel::RightCenter);
    }
    g->setRow(wasRow);
    g->setCol(wasCol);
}

void MoneyColumns::keepOverRow(FlexGrid *g, const QList<ClikpadButton *> &buttons, int row, int firstCol, int inset)
{
    keepOverRow(g, buttons, row, firstCol, [g, inset](const QRect &cell) {
        return QRect(Left(g) + cell.x() + inset, Top(g) + cell.y(), cell.width() - 2 * inset, cell.height());
    });
}

void MoneyColumns::keepOverRow(FlexGrid *g, const QList<ClikpadButton *> &buttons, int row, int firstCol,
                               const std::function<QRect(const QRect &cell)> &at)
{
    // Buttons past the last column or row are left as they are, neither placed nor hidden.
    for (int i = 0; i < buttons.size() && firstCol + i < g->Cols() && row < g->Rows(); ++i) {
        const QRect cell = g->wholeCellTwips(row, firstCol + i);
        ClikpadButton *b = buttons[i];
        if (cell.isNull()) {
            b->hide();
            continue;
        }
        const QRect r = at(cell);
        place(b, r.x(), r.y(), r.width(), r.height());
        // Only a change: raising repaints the grid under it, which fits again.
        if (b->isHidden()) {
            b->show();
            b->raise();
        }
    }
}
