#pragma once

#include "platform/controls/ComboBox.h"

#include <QAbstractItemView>
#include <QtTest>

// An entry of a drop-down list picked as the user picks it: the list opened
// and the entry clicked.
inline void pick(ComboBox *box, const QString &name)
{
    const int k = box->findText(name);
    QVERIFY2(k >= 0, qPrintable(name));
    box->showPopup();
    QAbstractItemView *view = box->view();
    // An entry below a long list's fold is scrolled to first, as the user would.
    view->scrollTo(box->model()->index(k, 0));
    const QPoint at = view->visualRect(box->model()->index(k, 0)).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(box->Text(), name);
    QVERIFY2(!view->isVisible(), qPrintable(name));
}
