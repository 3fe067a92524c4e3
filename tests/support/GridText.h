#pragma once

#include "platform/controls/FlexGrid.h"

#include <QString>

// Every cell of a grid as its Clip gives them, rows parted by CR and cells
// by tab; the selection is left on the first cell.
inline QString wholeGrid(FlexGrid *g)
{
    g->setRow(0);
    g->setCol(0);
    g->setRowSel(g->Rows() - 1);
    g->setColSel(g->Cols() - 1);
    const QString text = g->Clip();
    g->setRowSel(0);
    g->setColSel(0);
    return text;
}
