#include "ui/MoneyColumns.h"

#include "platform/controls/FlexGrid.h"

#include <algorithm>

void MoneyColumns::fit(FlexGrid *g, int firstCol)
{
    m_design.resize(g->Cols(), -1);
    m_fitted.resize(g->Cols(), -1);
    for (int c = firstCol; c < g->Cols(); ++c) {
        const int now = g->ColWidth(c);
        if (m_fitted[c] != now)
            m_design[c] = now;
        int need = m_design[c];
        for (int r = 0; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, c).isEmpty() && g->RowHeight(r) > 0)
                need = std::max(need, g->textWidthTwips(r, c));
        m_fitted[c] = need;
        if (need != now)
            g->setColWidth(c, need);
    }
}

bool MoneyColumns::holdCaptions(FlexGrid *g, int captionCols, bool scrolls)
{
    if ((g->FixedCols() == captionCols) == scrolls)
        return scrolls;
    if (scrolls) {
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
