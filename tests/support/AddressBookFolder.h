#pragma once

#include "app/globals.h"

#include <QString>

// The address book's data in a test's own folder, opened by name as the
// estimate window opens it, with no estimate being saved.
inline void useAddressBookFolder(const QString &folder)
{
    gMyPath = folder;
    gDataRoot = folder;
    gSavingEstimate = false;
    gSaveByMode = 1;
    gAddressBookView = 1;
}
