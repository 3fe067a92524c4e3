#pragma once

#include <QDateTime>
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
// Opens the drive's folder with the desktop; True when the request was accepted.
bool ShowDriveProperties(const QString &path);
// Makes the missing folders along path ("/" separated); with lastIsFile the
// last part is a file name and is not made. False when path holds no "/"
// or a folder could not be made (folders made so far stay).
bool MakeFolders(const QString &path, bool lastIsFile);
// The text after the last "/" (or "\\"); the whole text when it holds none.
QString ExtractFileName(const QString &path);
// Last-write time of a file, to the second; invalid when there is no file.
QDateTime LastModified(const QString &path);
// The same as date-and-time text ("M/d/yyyy h:mm:ss AP"); empty when not found.
QString GetLastModified(const QString &path);
// A file time (100-nanosecond steps since 1 January 1601, UTC) as a date
// value in local time: days since 30 December 1899 with the time as fraction.
double FileTimeToDate(qint64 fileTime);

} // namespace basFlashUsbFunctions

using basFlashUsbFunctions::DriveIsReady;
using basFlashUsbFunctions::DriveType;
using basFlashUsbFunctions::FolderExists;
using basFlashUsbFunctions::ExtractFileName;
using basFlashUsbFunctions::FileTimeToDate;
using basFlashUsbFunctions::FreeBytesAvailable;
using basFlashUsbFunctions::GetLastModified;
using basFlashUsbFunctions::LastModified;
using basFlashUsbFunctions::MakeFolders;
using basFlashUsbFunctions::ShowDriveProperties;
