#pragma once

#include <QString>

// The data and root folders of the two layouts, and the small file
// helpers the whole program uses. Paths use "/" and never end in one.
namespace mBasVistaPaths {

QString GetProgramFilesPath();
QString GetCommonDocumentsPath();
// The shared layout's data folder, made with every level above it. Fails
// with an AppError whose description names the data folder, then the level
// that could not be made and the system's reason.
QString GetDataFolderPath();
QString CreateCommonDataFolder();
// The shared layout's root folder; reports a failure and answers "".
QString PathWithOutFolder();

// A file of the data folder. Raises (76, path not found) while there is no
// data folder, so that no path is ever built on the root of the system.
QString DataFile(const QString &name);
// The same for the root folder, beside the data folder.
QString RootFile(const QString &name);

bool CheckDirectory(const QString &path, bool create);
// A regular file is at path. Anything else there (a pipe, a folder) is no
// file, and the user is told of it once in a run.
bool FileExists(const QString &path);
QString FileNameFromPath(const QString &path);

// The start routine's layout decision: portable when a folder "AppFolder"
// stands beside the program, shared otherwise. Sets gMyPath, gDataRoot
// and gProgramFilesPath; answers whether the layout is portable. A data
// folder that cannot be made fails as GetDataFolderPath does and sets
// nothing.
bool DecideFolderLayout();

} // namespace mBasVistaPaths

using mBasVistaPaths::CheckDirectory;
using mBasVistaPaths::DataFile;
using mBasVistaPaths::RootFile;
using mBasVistaPaths::FileExists;
using mBasVistaPaths::FileNameFromPath;
using mBasVistaPaths::GetDataFolderPath;
using mBasVistaPaths::GetProgramFilesPath;
using mBasVistaPaths::PathWithOutFolder;
