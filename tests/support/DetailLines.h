#pragma once
// Types one line of each kind into the detail costing as a user does: a
// material, a labour line and a Misc/Other line, each ended with Enter, then
// leaves the last editor by clicking the totals.
#include "costing/frmDetailCost.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "support/GridClicks.h"

#include <QtTest>

inline void enterInCell(QWidget *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

inline void typeOneLineOfEach(frmDetailCost *d)
{
    scrollAndClickCell(d->RightGrid, 1, 1, false);
    enterInCell(d->txtRightGrid, "26");
    enterInCell(d->txtRightGrid, "Shingles");
    enterInCell(d->txtRightGrid, "32.50");
    scrollAndClickCell(d->LaborGrid, 1, 1, false);
    enterInCell(d->txtLabor, "26");
    enterInCell(d->txtLabor, "Install roofing");
    enterInCell(d->txtLabor, "18");
    scrollAndClickCell(d->GridSubContract, 1, 1, false);
    enterInCell(d->txtSubcontract, "1");
    scrollAndClickCell(d->GridSubContract, 1, 2, false);
    enterInCell(d->txtSubcontract, "Permit");
    enterInCell(d->txtSubcontract, "185");
    scrollAndClickCell(d->gridJobCostTotal, 8, 3, false);
}
