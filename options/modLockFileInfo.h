#pragma once

#include <QString>

// Releases the program's own open files on a removable drive, so that the
// drive can be taken out after a backup or restore.
namespace modLockFileInfo {

// drivePath: the drive's root (a mount folder). Closes the files the
// program registered as open under it, then flushes the drive's writes.
void UnlockUSB(const QString &drivePath);
// Closes the registered open files under the drive; False when the drive
// text is empty or a step failed. processId must be the program's own.
bool CloseLockFileHandle(const QString &driveText, qint64 processId);

} // namespace modLockFileInfo

using modLockFileInfo::CloseLockFileHandle;
using modLockFileInfo::UnlockUSB;
