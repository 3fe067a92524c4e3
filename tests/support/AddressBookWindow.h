#pragma once

#include "addressbook/frmPhone.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/forms.h"

#include <QStringList>
#include <QtTest>

// The address book as the user reaches it: the estimate's address-book
// button, clicked; null when the book did not show.
inline frmPhone *openAddressBookFromEstimate()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!desk->isVisible())
        desk->Show();
    QTest::mouseClick(desk->cmdToolBar[5], Qt::LeftButton);
    auto *w = qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")));
    if (w && !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// The rows the book's list shows, top to bottom.
inline QStringList addressBookRows(const frmPhone *w)
{
    QStringList out;
    for (int i = 0; i < w->lstEmployee->ListCount(); ++i)
        out << w->lstEmployee->List(i);
    return out;
}

// A click on the row of a record, as the user picks a contact.
inline bool clickAddressBookRow(frmPhone *w, int recordNumber)
{
    for (int i = 0; i < w->lstEmployee->ListCount(); ++i)
        if (w->lstEmployee->ItemData(i) == recordNumber) {
            const QPoint at = w->lstEmployee->visualItemRect(w->lstEmployee->item(i)).center();
            QTest::mouseClick(w->lstEmployee->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    return false;
}
