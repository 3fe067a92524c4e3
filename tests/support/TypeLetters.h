#pragma once

#include "platform/controls/CodePageGuard.h"
#include "platform/controls/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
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

// Pastes text into a one-line box by its own menu's Paste, as a user does
// where a key filter takes Ctrl+V as a key it refuses.
inline void pasteByMenu(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QGuiApplication::clipboard()->setText(text);
    const QPoint center = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, center, box->mapToGlobal(center));
    QApplication::sendEvent(box, &event);
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no menu opened");
    QAction *paste = nullptr;
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") || a->text().startsWith(QLatin1String("&Paste")))
            paste = a;
    QVERIFY2(paste, "no Paste in the menu");
    // The menu takes a release as a choice only once the pointer moved.
    const QPoint at = menu->actionGeometry(paste).center();
    for (int dy = -2; dy <= 2; ++dy)
        QTest::mouseMove(menu, at + QPoint(0, dy));
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    if (menu && menu->isVisible())
        menu->close();
}

// A paste holding a letter the box's file cannot hold leaves the box as it
// was, and the box's tip names that letter.
inline bool pasteIsRefused(TextBox *box, const QString &text, const QString &letter, bool byMenu = false)
{
    QToolTip::hideText();
    const QString was = box->Text();
    if (byMenu)
        pasteByMenu(box, text);
    else
        pasteInto(box, text);
    return box->Text() == was
           && QTest::qWaitFor([&] { return QToolTip::text() == CodePageGuard::tip(letter); });
}
