// Backup and restore by hand: data files, job files and e-mailed documents
// to and from a flash drive, with progress and a log.
#include "options/frmOptions.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "app/modText.h"
#include "options/Backuper.h"
#include "options/basAutoBackUp.h"
#include "options/basFlashUsbFunctions.h"
#include "options/frmShowDriveInfo.h"
#include "options/modLockFileInfo.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QDir>

#include <algorithm>

namespace {
// These names are joined straight onto the drive string, so a drive must already end with its
// separator: "E:/" gives "E:/FileBackups".
const QString kFileBackups = QStringLiteral("FileBackups");
const QString kBidFileBackups = QStringLiteral("BidFileBackups");
const QString kEmailed = QStringLiteral("Emailed Documents");
// Backup and restore of the data files both use this list, so a type added here travels in both
// directions.
const QStringList kDataTypes{QStringLiteral(".ini"), QStringLiteral(".rtf"), QStringLiteral(".dat"),
                             QStringLiteral(".txt")};

// Names for a box: the first ones, then how many more.
QString namesOf(QStringList list, qsizetype shown = 12)
{
    // The boxes put this after a label such as "Restored: ", which would otherwise end in nothing.
    if (list.isEmpty())
        return QStringLiteral("none");
    // With 15 names and shown at 12, more is 3 and the text is the first 12 names followed by "and
    // 3 more". With 12 names or fewer, more is zero or negative and the list stays whole.
    const qsizetype more = list.size() - shown;
    if (more > 0)
        list = list.mid(0, shown) << QStringLiteral("and %1 more").arg(more);
    return list.join(QStringLiteral(", "));
}

// How to take the drive's copies of the files a restore left alone.
QString takeLeftHint(const QString &frame, const QString &what)
{
    // The frame fills %1 and what fills %2: "Restore bid files" and "job files" end the text with:
    // under "Restore bid files" and restore the job files again. The order is the reverse of
    // restoreLeftFiles, which takes what first.
    return QStringLiteral("\"Overwrite changed files\" is not ticked, so a file this computer already has is "
                          "left as it is. To take the flash drive's copies of these files, tick \"Overwrite "
                          "changed files\" under \"%1\" and restore the %2 again.")
        .arg(frame, what);
}

// Each file a restore left is one the user may want back: a long list is
// named further than the other lists.
constexpr qsizetype kLeftShown = 40;

// Only a forward slash counts as the ending: "C:/Jobs" becomes "C:/Jobs/", "C:/Jobs/" stays as it
// is, and an empty folder becomes "/".
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Clears a flag on every way out of a command.
struct FlagGuard {
    // Held by reference, so the global itself is switched. The end sets false and not the value
    // from before, so a second guard on the same flag would clear it for the outer one too. A
    // command may clear the flag earlier by hand; the guard then just sets false again.
    bool &flag;
    explicit FlagGuard(bool &f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

} // namespace

// Shared by the backup search and both restore searches as what they run when no flash drive is
// found.
void frmOptions::driveMissingBox()
{
    MsgBox(QStringLiteral("No flash drive plugged into Usb \r\nPlug in a Flash Drive  "),
           MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, QStringLiteral("Flash drive missing"),
           gHelpFile, 139);
}

// Finds the drive a backup goes to. The search itself is basAutoBackUp's; the callbacks set here
// decide what the user is told. An empty result means there is no drive to use, and both backup
// commands then return before they prepare a copy.
QString frmOptions::GetUsbDriveLetter(const QString &folderName)
{
    try {
        basAutoBackUp::DriveSearch search;
        search.folder = folderName;
        search.needReady = true;
        // The search is not to make the folder: each backup command passes its target to
        // CheckDirectory once it has a drive.
        search.makeFolder = false;
        // The box is left out while gFlashMissingShown is set, but ShowDriveInfo is switched off
        // either way.
        search.noCandidate = [this] {
            frmShowDriveInfo::state().ShowDriveInfo = false;
            if (!gFlashMissingShown)
                driveMissingBox();
        };
        search.outOfSpace = [](const QString &drive) { frmShowDriveInfo::showFor(true, drive); };
        search.severalHolders = [folderName] {
            MsgBox(QStringLiteral("You have more than one flashdrives with the ") + folderName
                       + QStringLiteral(" folders\r\nYou can only have one \r\nFile(s) will not be backedup"),
                   MsgBoxStyle::vbExclamation, QStringLiteral("Unplug flashdrive(s)"));
        };
        return basAutoBackUp::FindBackupDrive(search);
    } catch (const AppError &e) {
        // An error is reported, logged and turned into an empty result, so the caller ends as if
        // no drive had been found.
        ReportError(gSystemInfoText, QStringLiteral("frmOptions"), QStringLiteral("Function GetUsbDriveLetter"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Function GetUsbDriveLetter"), 0);
        return QString();
    }
}

namespace {
// The removable drive that holds folder, or empty after telling the user
// why there is none.
QString restoreDrive(const QString &folder, const QString &notFound, const QString &several,
                     const std::function<void()> &noDrive)
{
    const QStringList drives = basAutoBackUp::RemovableDrives(false);
    // Each way to fail has its own message: no removable drive, none with the folder, or several
    // with it. With E:/ and F:/ plugged in and the folder on F:/ alone, holders has one entry and
    // F:/ is returned.
    if (drives.isEmpty()) {
        noDrive();
        return QString();
    }
    QStringList holders;
    for (const QString &drive : drives) {
        if (frmOptions::DirExists(drive + folder))
            holders.append(drive);
    }
    if (holders.isEmpty()) {
        MsgBox(notFound, MsgBoxStyle::vbExclamation);
        return QString();
    }
    // Nothing here tells which of two drives has the copy the user wants, so neither is picked and
    // the user is asked to leave one.
    if (holders.size() >= 2) {
        MsgBox(several, MsgBoxStyle::vbExclamation);
        return QString();
    }
    return holders[0];
}
} // namespace

// An empty result has already been explained to the user by restoreDrive, so the caller returns
// without a box of its own.
QString frmOptions::GetRestoreUsbDriveLetterDataFiles()
{
    return restoreDrive(kFileBackups,
                        QStringLiteral("The folder (Filebackups) containing data files not found \r\n"
                                       "File(s) will not be restored"),
                        QStringLiteral("You have more than 1 flashdrive with the Filebackups folder\r\n"
                                       "You can only have one, File(s) will not be restored"),
                        [this] { driveMissingBox(); });
}

QString frmOptions::GetRestoreUsbDriveLetterBids()
{
    return restoreDrive(kBidFileBackups,
                        QStringLiteral("The folder BidFilebackups containing .bid files not found \r\n"
                                       "File(s) will not be restored"),
                        QStringLiteral("You have more than 2 flashdrives with the BidFilebackups folder\r\n"
                                       "You can only have one, File(s) will not be restored"),
                        [this] { driveMissingBox(); });
}

// One backuper serves every run, so each run sets its folders, types and switches anew; a setting
// left out here would carry over from the run before. Call it before freeSpaceAllows and runCopy,
// and make a run's own changes after it, since it puts some switches back to their defaults.
void frmOptions::prepareRun(const QString &source, const QString &target, const QStringList &types,
                            bool excludeRecent, bool recursion, CheckBox *overwrite)
{
    backuper->SetFolders(source, target);
    // Without this the data types of an earlier run would still be on the list when job files are
    // copied.
    backuper->ClearFileTypes();
    for (const QString &type : types)
        backuper->AddFileType(type);
    if (excludeRecent)
        backuper->AddDonotBackup(QStringLiteral("recent.ini"));
    backuper->SetRecursion(recursion);
    // Only the value 1 counts as ticked; any other leaves overwriting off.
    backuper->SetOverwrite(overwrite->Value() == 1);
    backuper->SetProgressPerFile(true);
    backuper->SetDryRunMode(false);
    // This and the source drive are the defaults of a backup. The restores set them after
    // prepareRun; set before it, they would be lost here.
    backuper->SetMatchNamesIgnoringCase(false);
    backuper->SetSourceDrive(QString());
}

// BackupSize takes no arguments and has only what prepareRun set to go by, so the run must be
// prepared first. False means the user chose not to go on; a Yes lets the copy start although the
// space is short.
bool frmOptions::freeSpaceAllows(const QString &drive)
{
    const double size = backuper->BackupSize();
    const double free = FreeBytesAvailable(drive);
    // Free space must be larger than the size: 1000 bytes to copy with exactly 1000 free still
    // asks.
    if (size < free)
        return true;
    // The sizes are doubles. Turned into whole numbers first, they show all their digits;
    // QString::number would write a large double in exponent form, such as 4.29497e+09.
    const MsgBoxResult answer =
        MsgBox(QStringLiteral("The free space of Flash Drive (%1) is less than the size of files to backup (%2)\r\n"
                              "Continue Backup?")
                   .arg(QString::number(qint64(free)), QString::number(qint64(size))),
               MsgBoxStyle::vbYesNo | MsgBoxStyle::vbQuestion, QStringLiteral("Not enough free space in FlashDrive"));
    return answer == MsgBoxResult::Yes;
}

// The four go off and on together because their commands share the one backuper and the one set of
// run records.
void frmOptions::setBackupButtonsEnabled(bool on)
{
    for (ClikpadButton *b : {cmdBackUpBidFiles, cmdBackUpDataFiles, cmdRestoreBidFiles, cmdRestoreDataFiles})
        b->setEnabled(on);
}

// Runs what prepareRun set up. The buttons are off while start() runs, so that no second command
// can change the folders and types under the copy. The copy reports through the Backuper_ methods
// below.
bool frmOptions::runCopy()
{
    setBackupButtonsEnabled(false);
    backuper->start();
    setBackupButtonsEnabled(true);
    // The close flag can be set while the copy runs, so it is read after start() returns. False
    // tells the caller to begin no further copy.
    return !mCloseAfterRun;
}

// The commands catch AppError themselves, so the check for a close is reached after a reported
// error as well.
void frmOptions::runCommand(void (frmOptions::*command)())
{
    (this->*command)();
    // The user chose to leave during the copy. The window goes once the
    // command and its boxes are over: a close queued earlier would run in a
    // box's own event loop and take the box with the window.
    if (mCloseAfterRun)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Copies the data files and then the e-mailed documents to the same drive. The order matters: the
// drive gives the target, the target goes into prepareRun, and the space question needs the
// prepared run. The guard clears the running flag on the early returns too.
void frmOptions::cmdBackUpDataFiles_Click()
{
    try {
        FlagGuard running(gOptionsBackupRunning);
        const QString drive = GetUsbDriveLetter(kFileBackups);
        if (drive.isEmpty())
            return;
        const QString target = drive + kFileBackups;
        CheckDirectory(target, true);
        // The two switches leave out recent.ini and keep the copy to the folder itself, without
        // its subfolders.
        prepareRun(gMyPath, target, kDataTypes, true, false, chkOverwriteIfChangeBackupData);
        if (!freeSpaceAllows(drive))
            return;
        // When the user asked to leave during the first copy, the documents are not started, but
        // the drive is still unlocked.
        if (runCopy()) {
            // The flag covers the data files alone: it is already false while the e-mailed
            // documents are copied.
            gOptionsBackupRunning = false;
            BackupEmailedDocuments(drive);
        }
        UnlockUSB(drive);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmOptions"), QStringLiteral("Sub cmdBackUpDataFiles_Click()"), 0,
                    e.number(), e.description());
    }
}

// The documents have no overwrite box of their own and follow the one for the data files. A
// computer without the folder has nothing to copy, and that is no error.
void frmOptions::BackupEmailedDocuments(const QString &drive)
{
    const QString source = RootFile(kEmailed);
    if (!DirExists(source))
        return;
    const QString target = drive + kEmailed;
    CheckDirectory(target, true);
    prepareRun(source, target, {QStringLiteral(".rtf")}, false, false, chkOverwriteIfChangeBackupData);
    // The result is not needed: no copy follows this one, and runCommand reads the close flag
    // itself.
    runCopy();
}

void frmOptions::cmdBackUpBidFiles_Click()
{
    try {
        FlagGuard running(gOptionsBackupRunning);
        const QString drive = GetUsbDriveLetter(kBidFileBackups);
        if (drive.isEmpty())
            return;
        const QString target = drive + kBidFileBackups;
        CheckDirectory(target, true);
        // Unlike the data files, job files are also taken from subfolders.
        prepareRun(withSlash(gDataRoot), target, {QStringLiteral(".bid")}, true, true, chkOverwriteIfChangeBackupBid);
        if (!freeSpaceAllows(drive))
            return;
        gRestoreInProgress = false;
        // Backuper_BackupFinished chooses its log line by this. It must be cleared after the run,
        // in the catch as well, or the next data backup would be logged as bid files.
        mCopyKind = QStringLiteral("bidFile");
        runCopy();
        mCopyKind.clear();
        gOptionsBackupRunning = false;
        UnlockUSB(drive);
    } catch (const AppError &e) {
        mCopyKind.clear();
        ReportError(gSystemInfoText, QStringLiteral("frmOptions"), QStringLiteral("cmdBackUpBidFiles_Click"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("cmdBackUpBidFiles_Click"), 0);
    }
}

// Called once per restore command and not between its copies, so the data files and the e-mailed
// documents add up: 5 and 2 give mRunCopied 7. Backups add to the same counts, which is why a
// restore has to start from zero.
void frmOptions::startRestoreRecord()
{
    mRunCopied = mRunErrors = 0;
    mRunArrived.clear();
    mRunFailed.clear();
    mRunLeft.clear();
}

// Restores the data files, then the e-mailed documents, and only then judges both copies together.
// The outcome is one of four: not whole, whole with some files left alone, whole, or nothing
// copied and nothing left, which ends without a box.
void frmOptions::cmdRestoreDataFiles_Click()
{
    try {
        const QString drive = GetRestoreUsbDriveLetterDataFiles();
        if (drive.isEmpty())
            return;
        const QString source = drive + kFileBackups;
        prepareRun(source, gMyPath, kDataTypes, true, false, chkOverwriteIfChangeRestoreData);
        // Both calls have to come after prepareRun, which has just set the opposite.
        backuper->SetMatchNamesIgnoringCase(true);
        backuper->SetSourceDrive(drive);
        startRestoreRecord();
        const bool goOn = runCopy();
        if (goOn)
            RestoreEmailedDocuments(drive);
        UnlockUSB(drive);
        // With overwrite on, a file left alone is the drive's copy already.
        const QStringList left = chkOverwriteIfChangeRestoreData->Value() == 1 ? QStringList() : mRunLeft;
        // The flag is read again here because goOn speaks for the first copy alone: the user may
        // have stopped the second one.
        if (mCloseAfterRun || mRunErrors > 0) {
            // This sentence is for documents whose copy never began. Once it has begun, its files
            // are in the run's lists and are named there.
            const QString documents = !goOn && DirExists(drive + kEmailed)
                                          ? QStringLiteral("The e-mailed documents were not restored.")
                                          : QString();
            return restoreNotWhole(documents, QStringLiteral("Restore the data files again to bring back the rest."),
                                   left);
        }
        // The program took its settings at start; restored ones count now.
        if (mRunCopied > 0)
            useRestoredSettings();
        // Comes after the settings are reloaded, since a restore that left some files alone may
        // still have brought others.
        if (!left.isEmpty())
            return restoreLeftFiles(QStringLiteral("data files"), QStringLiteral("Restore data files"), left);
        // Nothing came and nothing was left to mention, so there is no restart to announce.
        if (mRunCopied == 0)
            return;
        MsgBox(QStringLiteral("The restored files are fully in use after Tegwell starts again."),
               MsgBoxStyle::vbInformation, QStringLiteral("Data files restored"));
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmOptions"), QStringLiteral("Sub cmdRestoreDataFiles_Click()"), 0,
                    e.number(), e.description());
    }
}

// Serves a restore the user stopped and one with failed files. It builds one text from the run's
// lists, and takes the restored settings into use on the way.
void frmOptions::restoreNotWhole(const QString &documents, const QString &again, const QStringList &left)
{
    const auto names = [](const QStringList &list) { return namesOf(list); };
    QStringList missed = mRunFailed;
    // After a stop, the files never reached join those that failed. If a.dat failed and b.dat was
    // still to come, the box says "Not restored: a.dat, b.dat".
    if (mCloseAfterRun) {
        for (const QString &file : backuper->notReached())
            missed.append(ExtractFileName(file));
    }
    // A stopped restore is described as stopped even when files failed too.
    QString text = mCloseAfterRun ? QStringLiteral("The restore was stopped before it ended.")
                                  : QStringLiteral("Not every file could be restored: the log says why.");
    text += QStringLiteral("\r\n\r\nRestored: ") + names(mRunArrived) + QStringLiteral("\r\nNot restored: ")
            + names(missed);
    if (!documents.isEmpty())
        text += QStringLiteral("\r\n") + documents;
    if (!left.isEmpty())
        text += QStringLiteral("\r\nLeft as this computer has them (\"Overwrite changed files\" is not ticked): ")
                + names(left);
    // Only a settings file that came whole is read; the others wait for
    // the next start, as after a whole restore.
    const bool settings = std::any_of(mRunArrived.cbegin(), mRunArrived.cend(), [](const QString &name) {
        // Case is ignored because the name on the drive may be written differently from the one
        // here.
        return name.compare(QLatin1String("Appsettings.ini"), Qt::CaseInsensitive) == 0;
    });
    // With the program ending, no settings are read into it and the text does not claim they are
    // in use.
    if (settings && !mGoesWithProgram) {
        useRestoredSettings();
        text += QStringLiteral("\r\n\r\nThe restored settings are in use now.");
    }
    text += QStringLiteral("\r\n\r\n") + again;
    MsgBox(text, MsgBoxStyle::vbExclamation, QStringLiteral("Restore not finished"));
}

// The word in what does two jobs: it completes the hint, and it is compared below to decide on the
// last sentence. A caller that changes "data files" must change that comparison as well.
void frmOptions::restoreLeftFiles(const QString &what, const QString &frame, const QStringList &left)
{
    QString text = mRunArrived.isEmpty() ? QStringLiteral("No file was restored.")
                                         : QStringLiteral("Restored: ") + namesOf(mRunArrived);
    // With 45 files left, 40 are named and "and 5 more" follows; the restored ones stop at 12.
    text += QStringLiteral("\r\nLeft as this computer has them, not taken from the flash drive: ")
            + namesOf(left, kLeftShown)
            + QStringLiteral("\r\n\r\n") + takeLeftHint(frame, what);
    if (!mRunArrived.isEmpty() && what == QLatin1String("data files"))
        text += QStringLiteral("\r\n\r\nThe files restored are in use after Tegwell starts again.");
    MsgBox(text, MsgBoxStyle::vbExclamation, QStringLiteral("Not every file restored"));
}

// Restored settings are the defaults from now on; a job opened from its
// file keeps its own rates, switches and waste until another job comes.
void frmOptions::useRestoredSettings()
{
    // The restored file replaced what leaving a box had saved: nothing of
    // it is to be put back over the restored values.
    mLeaveSaves.clear();
    // Taken before anything is changed, because it is needed twice: to give an open job its own
    // values back, and to tell followPutBack what the other windows were working with.
    const OptionValues before = OptionValues::take();
    // The file holds these only while they are switched on: none of the old
    // file's may stay behind to be shown and saved again.
    gSalesTaxAmount = gValleyWaste = gHipWaste = gRakeWaste = Currency();
    LoadGlobalVariables();
    // The start reads this one on its own; the restored file is the one now.
    try {
        gAutoCheckForUpdates = modText::ReadBoolean(
            readSetting(QStringLiteral("Options"), QStringLiteral("AutoCheckForUpdates"), QStringLiteral("False")));
    } catch (const AppError &) {
        // Caught here so that an unreadable switch counts as off. Passed on, the error would skip
        // the steps below and leave the window showing the old settings.
        gAutoCheckForUpdates = false;
    }
    // Loading has put the file's values in force. The job's own are laid over them and the mixture
    // is put back, which must happen before the window shows what is in force.
    if (gJobKeepsCostingSettings) {
        OptionValues now = OptionValues::take();
        now.keepJobValues(before);
        now.putBack();
    }
    showSettingsInForce();
    followPutBack(before);
}

// Adds to the record the data files began and so does not reset it. It catches its own errors, so
// after one the caller still unlocks the drive and tells the user how the restore went.
void frmOptions::RestoreEmailedDocuments(const QString &drivePath)
{
    try {
        const QString source = drivePath + kEmailed;
        if (!DirExists(source))
            return;
        const QString target = RootFile(kEmailed);
        if (!DirExists(target))
            CheckDirectory(target, true);
        prepareRun(source, target, {QStringLiteral(".rtf")}, false, false, chkOverwriteIfChangeRestoreData);
        backuper->SetSourceDrive(drivePath);
        runCopy();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmOptions"),
                    QStringLiteral("RestoreEmailedDocuments(sUsbDriveLetter As String)"), 0, e.number(),
                    e.description());
    }
}

void frmOptions::cmdRestoreBidFiles_Click()
{
    try {
        const QString drive = GetRestoreUsbDriveLetterBids();
        if (drive.isEmpty())
            return;
        prepareRun(drive + kBidFileBackups, withSlash(gDataRoot), {QStringLiteral(".bid")}, true, true,
                   chkOverwriteIfChangeRestoreBid);
        backuper->SetSourceDrive(drive);
        // The flag is set only once a drive has been found, and is cleared again before the boxes
        // appear; the guard covers an error during the copy.
        FlagGuard restoring(gRestoreInProgress);
        mCopyKind = QStringLiteral("bidFile");
        startRestoreRecord();
        runCopy();
        gRestoreInProgress = false;
        UnlockUSB(drive);
        // As with the data files, with overwriting on the files left alone are not worth naming.
        const QStringList left = chkOverwriteIfChangeRestoreBid->Value() == 1 ? QStringList() : mRunLeft;
        if (mCloseAfterRun || mRunErrors > 0)
            restoreNotWhole(QString(), QStringLiteral("Restore the job files again to bring back the rest."), left);
        else if (!left.isEmpty())
            restoreLeftFiles(QStringLiteral("job files"), QStringLiteral("Restore bid files"), left);
        mCopyKind.clear();
    } catch (const AppError &e) {
        mCopyKind.clear();
        ReportError(gSystemInfoText, QStringLiteral("frmOptions"), QStringLiteral("Sub cmdRestoreBidFiles_Click"), 0,
                    e.number(), e.description());
    }
}

// The copy's events.

void frmOptions::Backuper_FilesCounted(int NumberOfFiles)
{
    // A count of zero keeps the total from before.
    if (NumberOfFiles != 0)
        st.mProgressCount = NumberOfFiles;
    picProgressBar->show();
    picProgressBar->raise();
}

// Comes before the file's other events, which carry no name: mRunFile is how
// Backuper_ProgressChange and Backuper_ErrorFound know which file is meant.
void frmOptions::Backuper_FileChange(int FileNumber, const QString &FileName, qint64 FileSize)
{
    // A file number above the counted total raises the total: with 3 counted, file 4 makes it 4.
    if (FileNumber > st.mProgressCount)
        st.mProgressCount = FileNumber;
    SetProgressValue(FileNumber);
    // Size and name, such as "2048 prices.dat"; Backuper_ErrorFound copies this caption into the
    // log.
    lblFile->setCaption(QString::number(FileSize) + QLatin1Char(' ') + ExtractFileName(FileName));
    mRunFile = ExtractFileName(FileName);
}

// Raised once a file has been copied whole.
void frmOptions::Backuper_ProgressChange()
{
    mRunArrived.append(mRunFile);
}

// Ends each copy, so a data restore with e-mailed documents comes through here twice and writes
// two summaries to the log.
void frmOptions::Backuper_BackupFinished(int Copied, int Error, int Ignored)
{
    Log->show();
    SetProgressValue(st.mProgressCount);
    Log->AddItem(QStringLiteral(" =====Process finished====="));
    if (mCopyKind == QLatin1String("bidFile"))
        Log->AddItem(QStringLiteral("Bid Files Copied      : ") + QString::number(Copied));
    else
        Log->AddItem(QStringLiteral("Data Files Copied    :") + QString::number(Copied));
    Log->AddItem(QStringLiteral("Copy Errors             : ") + QString::number(Error));
    Log->AddItem(QStringLiteral("Not overwritten       : ") + QString::number(Ignored));
    Log->clearSelection();
    // Added and not assigned, or the documents' copy would wipe out the results of the data files
    // before the command has judged them.
    mRunCopied += Copied;
    mRunErrors += Error;
    mRunLeft += backuper->notOverwritten();
    picProgressBar->hide();
    setScreenMousePointer(0);
}

// An error raised after the current file has arrived whole is logged, but the file is not listed
// as failed, so it does not appear as both restored and not restored.
void frmOptions::Backuper_ErrorFound(int Number, const QString &Description)
{
    Q_UNUSED(Number)
    if (mRunArrived.isEmpty() || mRunArrived.constLast() != mRunFile)
        mRunFailed.append(mRunFile);
    Log->AddItem(QStringLiteral("====PROBLEM FOUND===="));
    Log->AddItem(QStringLiteral("File : ") + lblFile->Caption());
    Log->AddItem(Description);
}
