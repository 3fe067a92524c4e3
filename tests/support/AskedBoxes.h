#pragma once

#include "platform/system/msgbox.h"

#include <QString>
#include <QStringList>

// How many of the boxes asked bore that title.
inline int countTitled(const ScriptedMessageBoxes &boxes, const QString &title)
{
    int n = 0;
    for (const AskedBox &b : boxes.asked())
        n += b.title == title;
    return n;
}

// How many of the boxes asked said a text that starts so.
inline int countStarting(const ScriptedMessageBoxes &boxes, const QString &start)
{
    int n = 0;
    for (const AskedBox &b : boxes.asked())
        n += b.prompt.startsWith(start);
    return n;
}

// What is wrong with a save's question about a file changed since it was
// read: a part of its prompt missing, or not Yes/No with No by default.
// Empty when the box is right.
inline QString faultOfChangedFileBox(const AskedBox &box, const QStringList &parts)
{
    for (const QString &part : parts)
        if (!box.prompt.contains(part))
            return QStringLiteral("\"%1\" not in: %2").arg(part, box.prompt);
    if (!(box.style & MsgBoxStyle::vbDefaultButton2) || !(box.style & MsgBoxStyle::vbYesNo))
        return QStringLiteral("not Yes/No with No by default: %1").arg(box.style);
    return QString();
}
