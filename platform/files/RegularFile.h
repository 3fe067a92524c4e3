#pragma once

#include <QString>

// What a path the user names must be before anything opens it: a regular
// file, or nothing yet. A named pipe, a socket, a device or a folder is
// refused without opening it, since opening a pipe waits for a writer that
// never comes, and the others read as nothing or fail halfway.
namespace RegularFile {

enum class Kind { Regular, Missing, Folder, Pipe, Device, Socket };

// What is at path, links followed, found without opening it. A path the
// system will not reach counts as missing: opening it fails on its own.
Kind kindOf(const QString &path);
// The kind of a file from its stat mode.
Kind kindOfMode(unsigned mode);

// True when something is at path and it is not a regular file.
bool isSpecial(const QString &path);

// "a folder", "a named pipe", "a device", "a socket"; empty otherwise.
QString kindName(Kind kind);

// "not a regular file, but a named pipe"; empty for a regular or missing one.
QString why(Kind kind);

// The one message that names a special file; empty when path is fine:
//   <path>
//   This is not a regular file, but a named pipe.
QString refusal(const QString &path);
QString refusal(const QString &path, Kind kind);

// Raises AppError 75 with refusal(path) when path is special.
void require(const QString &path);

} // namespace RegularFile
