#pragma once

#include "app/globals.h"
#include "options/frmOptions.h"
#include "options/frmShowDriveInfo.h"
#include "platform/files/volumes.h"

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

// A flash drive at root (its path when mounted): FAT, ready, 16 GB with
// 9 MB free, and the options' FileBackups folder already on it.
inline Volume flashDriveAt(const QString &root)
{
    Volume v;
    v.root = root;
    v.fileSystemType = "vfat";
    v.removable = v.ready = true;
    v.freeBytes = 9000000;
    v.totalBytes = 16000000000LL;
    QDir().mkpath(v.root + "/FileBackups");
    return v;
}
