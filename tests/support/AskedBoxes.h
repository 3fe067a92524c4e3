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
