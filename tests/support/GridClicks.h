#pragma once

#include "platform/controls/FlexGrid.h"
#include "platform/controls/controls.h"

#include <QWindow>
#include <QtTest>

// A row's height as drawn: a row never sized has the grid's default.
inline int shownRowHeight(FlexGrid *g, int row)
{
    return g->RowHeight(row) < 0 ? g->defaultRowHeight() : g->RowHeight(row);
}

// The centre of a cell in the viewport of an unscrolled grid.
inline QPoint cellCentre(FlexGrid *g, int row, int col)
{
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += g->ColWidth(c);
    for (int r = 0; r < row; ++r)
        y += shownRowHeight(g, r);
    return {twipsToPixels(x + g->ColWidth(col) / 2), twipsToPixels(y + shownRowHeight(g, row) / 2)};
}

// A click on a cell as the user makes it, for an unscrolled grid.
inline void clickCell(FlexGrid *g, int row, int col)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

// The centre of a cell in the viewport of a grid that may be scrolled; its
// heading row stays above the scrolled rows.
inline QPoint scrolledCellCentre(FlexGrid *g, int row, int col)
{
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += g->ColWidth(c);
    for (int r = g->TopRow(); r < row; ++r)
        y += shownRowHeight(g, r);
    if (g->TopRow() > 0)
        y += shownRowHeight(g, 0);
    return {twipsToPixels(x + g->ColWidth(col) / 2), twipsToPixels(y + shownRowHeight(g, row) / 2)};
}

// Scrolls a long list so that the row shows, as the user does, then clicks
// the cell; pointFirst moves the pointer there before the click, which the
// windows' mouse-move handlers see.
inline void scrollAndClickCell(FlexGrid *g, int row, int col, bool pointFirst)
{
    g->setTopRow(row > 8 ? row - 8 : 0);
    const QPoint at = scrolledCellCentre(g, row, col);
    if (pointFirst)
        QTest::mouseMove(g->viewport(), at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
}

// A click on a cell where the user sees it: at the middle of the widest
// stretch of the cell's middle line that nothing covers, handed to the
// shown window as the platform hands it, so whatever lies on top there
// takes it. False, and no click, when no stretch of 4 pixels is free.
inline bool clickShownCell(FlexGrid *g, int row, int col)
{
    QWidget *window = g->window();
    const QRect cell = g->cellTwips(row, col);
    if (cell.isNull() || !window->isVisible() || !window->windowHandle())
        return false;
    const int left = twipsToPixels(cell.x()), right = twipsToPixels(cell.x() + cell.width()) - 1;
    const int y = twipsToPixels(cell.y() + cell.height() / 2);
    int bestFrom = 0, bestLength = 0;
    for (int x = left + 1, from = -1; x <= right; ++x) {
        const bool free = x < right && window->childAt(g->mapTo(window, QPoint(x, y))) == g->viewport();
        if (free && from < 0)
            from = x;
        if (!free && from >= 0) {
            if (x - from > bestLength) {
                bestFrom = from;
                bestLength = x - from;
            }
            from = -1;
        }
    }
    if (bestLength < 4)
        return false;
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      g->mapTo(window, QPoint(bestFrom + bestLength / 2, y)));
    return true;
}
