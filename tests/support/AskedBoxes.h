#pragma once

#include "platform/system/msgbox.h"

#include <QString>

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
