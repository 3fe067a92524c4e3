#pragma once

#include "platform/controls/CodePageGuard.h"
#include "platform/controls/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <QToolTip>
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

// Pastes text into a box by Ctrl+V, as a user does.
inline void pasteInto(QWidget *box, const QString &text)
{
    box->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
}

// A paste holding a letter the box's file cannot hold leaves the box as it
// was, and the box's tip names that letter.
inline bool pasteIsRefused(TextBox *box, const QString &text, const QString &letter)
{
    QToolTip::hideText();
    const QString was = box->Text();
    pasteInto(box, text);
    return box->Text() == was
           && QTest::qWaitFor([&] { return QToolTip::text() == CodePageGuard::tip(letter); });
}
