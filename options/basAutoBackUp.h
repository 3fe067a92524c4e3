#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The automatic copy of a data file to the flash drive after each save,
// and the choice of the drive that receives it.
namespace basAutoBackUp {

// Bytes a drive needs free to receive copies.
constexpr double kMinimumFreeBytes = 4000000;

// A chosen drive's root, ending in "/", or empty text when none is usable.
// The ready variant tells the user through the drive status window.
QString FindReadyDataBackupDrive();
QString FindDataBackupDrive();
// The drive for copies of job files ("BidFileBackups"); with no removable
// drive at all it shows the drive-missing view on every call.
QString FindBidBackupDrive();

// One drive search for every chooser of the program. Candidates are the
// removable drives in mount order (with needReady, only the ready ones). The
// one drive holding the folder keeps the copies while it has room; otherwise
// the drive with the most free bytes (the later one on a tie) is chosen when
// it has room. Two holders make the choice ambiguous.
struct DriveSearch {
    QString folder;
    bool needReady = false;
    bool makeFolder = true;                       // make the folder on the chosen drive
    std::function<void()> noCandidate;            // nothing to choose from
    std::function<void(const QString &)> outOfSpace; // default: the out-of-space view
    std::function<void()> severalHolders;         // default: the automatic copies' warning
};
QString FindBackupDrive(const DriveSearch &search);

// Removable drives in mount order, roots ending in "/".
QStringList RemovableDrives(bool needReady);

// Copies the data folder's file fname (a bare name) into "FileBackups"
// of the chosen drive, replacing the copy there.
void SaveDataFileToFlash(const QString &fname);

// Opens the drive status window: showDriveInfo True gives its
// out-of-space view of driveLetterToShow, False its drive-missing view.
// Tests may record the requests instead.
using DriveInfoWindow = std::function<void(bool showDriveInfo, const QString &driveLetterToShow)>;
// Returns the handler it replaces.
DriveInfoWindow setDriveInfoWindow(DriveInfoWindow show);

} // namespace basAutoBackUp

using basAutoBackUp::FindBidBackupDrive;
using basAutoBackUp::FindDataBackupDrive;
using basAutoBackUp::FindReadyDataBackupDrive;
using basAutoBackUp::SaveDataFileToFlash;
