#pragma once

#include "platform/system/msgbox.h"
#include "platform/system/shell.h"

#include <QTest>
#include <QUrl>
#include <QWidget>

// Ctrl+L in w with no mail program set up, then with one: the program's one
// "No e-mail program" box the first time, the mail program opened the second.
inline void ctrlLTellsOfNoMailProgram(QWidget *w)
{
    Shell::RecordingShell shell(false);
    ScriptedMessageBoxes boxes;
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(shell.opened(), QList<QUrl>{QUrl(QStringLiteral("mailto:"))});
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QStringLiteral("No e-mail program is set up on this computer")));
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("Install a mail program")));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("No e-mail program"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);

    shell.setAnswer(true);
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(shell.opened().size(), 2);
    QCOMPARE(boxes.asked().size(), 1);
}
