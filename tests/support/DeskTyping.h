#pragma once
// The estimate as a user types into it: a box's text ended with Enter, and
// the window shown and active before it is driven.

#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "support/ActiveWindow.h"

#include <QtTest>

inline void enter(QWidget *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

inline TEGDESK *shownDesk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!w->isVisible() && !showActive(w))
        qWarning("estimate window not active");
    return w;
}
