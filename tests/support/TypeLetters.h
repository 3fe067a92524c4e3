#pragma once

#include <QString>
#include <QtTest>

// Types text as a keyboard with those letters would, one key each; unlike
// QTest::keyClicks it also types characters outside Latin-1 ("ł", "€").
inline void typeLetters(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}
