#pragma once

#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/vbnum.h"

#include <QApplication>
#include <QtTest>

// A cell holding 7 is clicked (by the window's own way of clicking a
// cell); the editor that takes the focus shows 7, and 21 typed with Enter
// replaces it.
inline void typeOverCell(FlexGrid *g, int row, int col, void (*click)(FlexGrid *, int, int))
{
    g->setTextMatrix(row, col, QStringLiteral("7"));
    click(g, row, col);
    auto *box = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY(box);
    QCOMPARE(box->Text(), QStringLiteral("7"));
    QTest::keyClicks(box, QStringLiteral("21"));
    QCOMPARE(box->Text(), QStringLiteral("21"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Val(g->TextMatrix(row, col)), 21.0);
}
