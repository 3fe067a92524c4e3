#pragma once

#include "app/globals.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"

#include <QtTest>

// Keys as a user types them into a calculator, one at a time; "\n" is Enter.
inline void type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClicks(w, QString(c));
    }
}

// Each calculator test starts on the plain calculator without beeps and
// ends with every window unloaded.
inline void startCalculatorTest()
{
    gCalculatorQuickSquares = false;
    keys::setBeepHandler([] {});
}

inline void endCalculatorTest()
{
    Forms::unloadAll();
    keys::setBeepHandler({});
}
