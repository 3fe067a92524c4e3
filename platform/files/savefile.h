#pragma once

#include <QByteArray>
#include <QString>

// Every file the program saves is written beside the old one and renamed
// over it, so a failed save never damages the previous copy.
namespace savefile {

// False (with the system's reason in *error) when the file could not be
// written; the old file is then untouched.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same, raising AppError 75 (path/file access) on failure.
void writeWholeOrRaise(const QString &path, const QByteArray &bytes);

} // namespace savefile
