#pragma once

#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "support/DetailLines.h"
#include "support/GridClicks.h"

#include <QtTest>

// A roof of 30 x 35 (10.50 squares, one more of ridge: 5 bundles at 5 a
// square), 100 feet each of valley, hip and rake, bid at 99.99 a square,
// typed as a user types it.
inline void measureRoof(TEGDESK *w)
{
    QTest::mouseClick(w->txtRidgePerSq, Qt::LeftButton);
    w->txtRidgePerSq->selectAll();
    QTest::keyClicks(w->txtRidgePerSq, "5");
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    enterInCell(w->Txtimes1, "30");
    enterInCell(w->Txtimes2, "35");
    for (OptionButton *kind : {w->OptValley, w->OptHip, w->OptRake}) {
        QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(5, 5));
        enterInCell(w->TextboxAdd, "100");
    }
    clickCell(w->Grid, 10, 2);
    enterInCell(w->txtColTwo, "99.99");
}

inline const QStringList kMeasuredFigures{"11.50", "$1,149.89"};

// Total squares and the bid, as the estimate shows them.
inline QStringList figures(TEGDESK *w)
{
    return {w->Grid->TextMatrix(9, 2), w->Grid->TextMatrix(11, 2)};
}

// The material units of the job-cost grid.
inline QStringList units(TEGDESK *w)
{
    QStringList out;
    for (int row = 1; row <= 8; ++row)
        out << w->Grid->TextMatrix(row, 2);
    return out;
}
