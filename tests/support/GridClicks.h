#pragma once

#include "platform/controls/FlexGrid.h"
#include "platform/controls/controls.h"

#include <QtTest>

// The centre of a cell in the viewport of an unscrolled grid.
inline QPoint cellCentre(FlexGrid *g, int row, int col)
{
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += g->ColWidth(c);
    for (int r = 0; r < row; ++r)
        y += g->RowHeight(r);
    return {twipsToPixels(x + g->ColWidth(col) / 2), twipsToPixels(y + g->RowHeight(row) / 2)};
}

// A click on a cell as the user makes it, for an unscrolled grid.
inline void clickCell(FlexGrid *g, int row, int col)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}
