#pragma once

#include "app/globals.h"

#include <QString>

// The document writer's data in a test's own folder, with no document open
// or changed and no copy to a drive.
inline void useWriterFolder(const QString &folder)
{
    gMyPath = folder;
    gDataRoot = folder;
    gAutoFlashDataUpdates = false;
    gDocumentOpen = false;
    gDocTextChanged = false;
    gDocChanged = false;
    gParagraphsChanged = false;
    gDocWindowMayClose = false;
}
