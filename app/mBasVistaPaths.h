#pragma once

#include <QString>

// The data and root folders of the two layouts, and the small file
// helpers the whole program uses. Paths use "/" and never end in one.
namespace mBasVistaPaths {

QString GetProgramFilesPath();
QString GetCommonDocumentsPath();
QString GetDataFolderPath();
QString CreateCommonDataFolder();
QString PathWithOutFolder();

bool CheckDirectory(const QString &path, bool create);
bool FileExists(const QString &path);
QString FileNameFromPath(const QString &path);

// The start routine's layout decision: portable when a folder "AppFolder"
// stands beside the program, shared otherwise. Sets gMyPath, gDataRoot
// and gProgramFilesPath; answers whether the layout is portable.
bool DecideFolderLayout();

} // namespace mBasVistaPaths

using mBasVistaPaths::CheckDirectory;
using mBasVistaPaths::FileExists;
using mBasVistaPaths::FileNameFromPath;
using mBasVistaPaths::GetDataFolderPath;
using mBasVistaPaths::GetProgramFilesPath;
using mBasVistaPaths::PathWithOutFolder;
