#pragma once

// One of the quick, labour and Misc/Other lists opened in its window, as the
// user opens, edits and saves it: its grid, the editor of its cells and
// where its description and price stand.
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"

#include <QtTest>

struct OpenList {
    TEGDESK *desk = nullptr;
    frmDetailCost *costing = nullptr;
    FlexGrid *g = nullptr;
    TextBox *editor = nullptr;
    int descCol = 1;

    bool open(const QString &file)
    {
        if (file == QLatin1String("QuickGrid.dat")) {
            desk = Forms::get<TEGDESK>();
            if (!showActive(desk))
                return false;
            QTest::keyClick(desk, Qt::Key_Q, Qt::ControlModifier);
            g = desk->GridQuick;
            editor = desk->txtQuickBid;
            return desk->PicQuickBid->isVisible();
        }
        const bool labour = file == QLatin1String("LaborData.dat");
        costing = Forms::get<frmDetailCost>();
        if (!showActive(costing))
            return false;
        g = labour ? costing->LaborGrid : costing->GridSubContract;
        editor = labour ? costing->txtLabor : costing->txtSubcontract;
        descCol = 2;
        return true;
    }
    // The price of a row typed over as the user types it.
    void typePrice(int row, const QString &price)
    {
        scrollAndClickCell(g, row, descCol + 1, false);
        editor->selectAll();
        QTest::keyClicks(editor, price);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void save()
    {
        if (desk) {
            QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);
            return;
        }
        const bool labour = g == costing->LaborGrid;
        QTest::mouseClick(labour ? costing->cmdViewLabor : costing->cmdMisc, Qt::LeftButton);
        QTest::mouseClick(labour ? costing->cmdaborSave : costing->cmdMiscSave, Qt::LeftButton);
    }
};
