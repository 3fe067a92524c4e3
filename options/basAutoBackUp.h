#pragma once

#include <QString>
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

// Copies the data folder's file fname (a bare name) into "FileBackups"
// of the chosen drive, replacing the copy there.
void SaveDataFileToFlash(const QString &fname);

// Opens the drive status window: showDriveInfo True gives its
// out-of-space view of driveLetterToShow, False its drive-missing view.
// The window registers itself here; tests record the requests.
using DriveInfoWindow = std::function<void(bool showDriveInfo, const QString &driveLetterToShow)>;
// Returns the handler it replaces.
DriveInfoWindow setDriveInfoWindow(DriveInfoWindow show);

} // namespace basAutoBackUp

using basAutoBackUp::FindBidBackupDrive;
using basAutoBackUp::FindDataBackupDrive;
using basAutoBackUp::FindReadyDataBackupDrive;
using basAutoBackUp::SaveDataFileToFlash;
