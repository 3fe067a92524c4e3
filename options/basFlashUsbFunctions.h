#pragma once

#include <QString>

// Drive queries. A drive is a mounted volume named by its root folder
// (with or without a trailing "/"); mount order stands in for the letters.
namespace basFlashUsbFunctions {

// "unknown", "non-existent", "removeable", "local", "remote", "CD-ROM" or "RAM".
QString DriveType(const QString &sDrive);
// The drive is mounted and answers its volume and free-space queries.
bool DriveIsReady(const QString &drive);
// Bytes available to the current user on the volume holding path; 0 when unknown.
double FreeBytesAvailable(const QString &path);
bool FolderExists(const QString &path);

} // namespace basFlashUsbFunctions

using basFlashUsbFunctions::DriveIsReady;
using basFlashUsbFunctions::DriveType;
using basFlashUsbFunctions::FolderExists;
using basFlashUsbFunctions::FreeBytesAvailable;
