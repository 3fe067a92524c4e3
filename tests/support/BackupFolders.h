#pragma once

#include "app/globals.h"
#include "options/frmOptions.h"
#include "options/frmShowDriveInfo.h"

#include <QDir>
#include <QString>

// A root and data folder under root for the options' back-up and restore,
// with no copy running, no drive notice shown and no automatic copies.
inline void useBackupFolders(const QString &root)
{
    gDataRoot = root + "/Tegwell";
    gMyPath = gDataRoot + "/Data";
    QDir().mkpath(gMyPath);
    gFlashMissingShown = gFlashFullShown = gOptionsBackupRunning = gRestoreInProgress = false;
    gAutoFlashDataUpdates = gAutoFlashBidUpdates = false;
    frmShowDriveInfo::state() = {};
    frmOptions::state() = {};
}
