#pragma once
// Types one line of each kind into the detail costing as a user does: a
// material, a labour line and a Misc/Other line, each ended with Enter, then
// leaves the last editor by clicking the totals.
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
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

// The job priced in detail from the estimate: the detail costing chosen,
// one line of each kind typed into it and Back; nothing typed where the
// costing did not open.
inline void priceOneLineOfEachInDetail(TEGDESK *desk)
{
    desk->OptDetailCost->setValue(true);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    if (auto *costing = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")))) {
        typeOneLineOfEach(costing);
        costing->cmdToolBar[0]->click(); // Back
    }
}
