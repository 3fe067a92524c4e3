/*
 * Picks a removable drive for backup copies and puts a saved data file on it. FindBackupDrive
 * holds the rules of the choice; the named finders differ in the folder, the readiness test and
 * what happens when there is no drive. SaveDataFileToFlash uses the ready variant and stops
 * without a message of its own when it gets empty text, since telling the user belongs to the
 * search.
 */
#include "options/basAutoBackUp.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "options/basFlashUsbFunctions.h"
#include "options/frmShowDriveInfo.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "platform/files/drivecopy.h"
#include "platform/files/volumes.h"

#include <QFile>

namespace basAutoBackUp {

namespace {
const QString kFileBackups = QStringLiteral("FileBackups");
const QString kBidFileBackups = QStringLiteral("BidFileBackups");

// The handler is made at first use, so it does not depend on the order in which files are
// initialised. Returning a reference lets setDriveInfoWindow exchange it.
DriveInfoWindow &driveInfoWindow()
{
    static DriveInfoWindow show = frmShowDriveInfo::showFor;
    return show;
}

void showDriveInfo(bool outOfSpace, const QString &drive)
{
    if (driveInfoWindow())
        driveInfoWindow()(outOfSpace, drive);
}

QString withSlash(const QString &root)
{
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

void warnSeveralHolders()
{
    MsgBox(QStringLiteral("You have more than 2 flashdrives with the filebackup folder\r\n"
                          "You can only have one \r\n"
                          "File will not be backedup\r\n"
                          "Or\r\n"
                          "Unselect automatic backups in Options"),
           MsgBoxStyle::vbExclamation, QStringLiteral("Unplug flashdrive(s)"));
}

// Replaces name in folder on the drive; a link there is replaced, never
// followed, and a linked folder refuses the copy.
void copyReplacing(const QString &from, const QString &folder, const QString &name)
{
    // Tested before the copy, so a missing source is raised as file-not-found and leaves the copy
    // on the drive alone.
    if (!QFile::exists(from))
        Raise(ErrNo::FileNotFound);
    const drivecopy::Outcome done = drivecopy::copyInto(folder, name, from);
    if (!done.ok)
        Raise(done.number, done.description);
}
} // namespace

QStringList RemovableDrives(bool needReady)
{
    QStringList candidates;
    for (const Volume &v : Volumes::list()) {
        // The spelling must match the text DriveType returns.
        if (DriveType(v.root) != QLatin1String("removeable"))
            continue;
        if (needReady && !DriveIsReady(v.root))
            continue;
        // Folder names are joined to the root by plain concatenation, so the slash has to be
        // there.
        candidates.append(withSlash(v.root));
    }
    return candidates;
}

// Example: drive A has 9,000,000 bytes free and B 6,000,000. If B alone holds the folder, B is
// chosen although A has more room. With 3,000,000 free on B, A is chosen instead. If both hold the
// folder, the answer is empty text.
QString FindBackupDrive(const DriveSearch &search)
{
    const QStringList candidates = RemovableDrives(search.needReady);
    if (candidates.isEmpty()) {
        if (search.noCandidate)
            search.noCandidate();
        return QString();
    }
    QStringList holders;
    // Starting below zero lets a drive with 0 bytes free be picked too, so the out-of-space view
    // has a drive to name.
    double best = -1;
    QString chosen;
    for (const QString &drive : candidates) {
        if (FolderExists(drive + search.folder))
            holders.append(drive);
        const double free = FreeBytesAvailable(drive);
        if (free >= best) {
            best = free;
            chosen = drive;
        }
    }
    if (holders.size() == 1 && FreeBytesAvailable(holders[0]) >= kMinimumFreeBytes)
        chosen = holders[0];
    else if (best < kMinimumFreeBytes) {
        // Space is judged before the number of holders: when no drive has room, two holders are
        // reported as out of space and not as ambiguous.
        if (search.outOfSpace)
            search.outOfSpace(chosen);
        else
            showDriveInfo(true, chosen);
        return QString();
    }
    if (holders.size() >= 2) {
        if (search.severalHolders)
            search.severalHolders();
        else
            warnSeveralHolders();
        return QString();
    }
    // Done last, so that a refused search makes no folder.
    if (search.makeFolder)
        CheckDirectory(chosen + search.folder, true);
    return chosen;
}

QString FindReadyDataBackupDrive()
{
    DriveSearch search;
    search.folder = kFileBackups;
    search.needReady = true;
    search.noCandidate = [] {
        // While gFlashMissingShown is set, a missing drive gives empty text without a window.
        if (!gFlashMissingShown)
            showDriveInfo(false, QString());
    };
    return FindBackupDrive(search);
}

// Has no noCandidate handler, so a missing drive is silent, and drives are taken without the
// readiness test.
QString FindDataBackupDrive()
{
    DriveSearch search;
    search.folder = kFileBackups;
    return FindBackupDrive(search);
}

QString FindBidBackupDrive()
{
    DriveSearch search;
    search.folder = kBidFileBackups;
    search.noCandidate = [] { showDriveInfo(false, QString()); };
    // A job is already saved when this runs: a failing step only costs the copy.
    try {
        return FindBackupDrive(search);
    } catch (const AppError &) {
        return QString();
    }
}

// An AppError is reported and logged here and does not reach the caller, so a failed copy does not
// look like a failed save.
void SaveDataFileToFlash(const QString &fname)
{
    try {
        const QString drive = FindReadyDataBackupDrive();
        if (drive.isEmpty())
            return;
        copyReplacing(DataFile(fname), drive + kFileBackups, fname);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("basAutoBackUp"),
                    QStringLiteral("Sub SaveDataFileToFlash(fname As String) "), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub SaveDataFileToFlash(fname As String)"),
                 0);
    }
}

// Passing the returned handler back in restores it. With an empty handler showDriveInfo does
// nothing.
DriveInfoWindow setDriveInfoWindow(DriveInfoWindow show)
{
    return std::exchange(driveInfoWindow(), std::move(show));
}

} // namespace basAutoBackUp
