#pragma once

// The costing windows as a user reaches them: the estimate's pricing option
// chosen and F6 pressed; the desk calculator a costing cell opened.
#include "calculators/frmCalculator.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/forms.h"
#include "support/ActiveWindow.h"

#include <QtTest>

inline frmCalculator *openCalculator()
{
    return qobject_cast<frmCalculator *>(Forms::find(QStringLiteral("frmCalculator")));
}

// The estimate brought to the front, as a click on it brings it.
inline TEGDESK *estimateInFront()
{
    auto *desk = Forms::get<TEGDESK>();
    return showActive(desk) ? desk : nullptr;
}

// The costing window of the estimate's pricing mode, chosen by its option
// and opened by its key.
inline QWidget *costingByItsKey(bool detail)
{
    TEGDESK *desk = estimateInFront();
    if (!desk)
        return nullptr;
    QTest::mouseClick(detail ? desk->OptDetailCost : desk->OptPerSqPricing, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    QWidget *w = Forms::find(detail ? QStringLiteral("frmDetailCost") : QStringLiteral("frmPricePerSqCosting"));
    return w && showActive(w) ? w : nullptr;
}
