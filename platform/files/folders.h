#pragma once

#include <QString>

// The well-known folders the program places itself and its data in.
// Paths use "/" and never end in one.
namespace Folders {

// The folder that holds the running program file.
QString programFolder();
// The user's documents folder, under which the shared layout lives. With
// create set it is made when missing. Fails with AppError 76 when the
// system names no such folder.
QString documentsFolder(bool create);
// The folder that holds installed programs: the folder above the
// program's own folder (for /opt/Tegwell/tegwell it is /opt).
QString programFilesFolder();

// name inside folder. An empty folder fails with AppError 76: a path built
// on it would name a file at the root of the file system.
QString inFolder(const QString &folder, const QString &name);
// Makes the folder and every missing folder above it. Fails with AppError 75
// whose description names the level that could not be made and the system's
// reason ("/home/ann/Documents: Permission denied").
void makePath(const QString &path);

// True when the system will not say whether path exists (a folder on
// the way may not be searched): a name that is there but cannot be
// reached, not a missing one. reason: the system's word for it.
bool unreachable(const QString &path, QString *reason = nullptr);

// Replaces the three answers for as long as it lives.
class FakeFolders {
public:
    FakeFolders(QString program, QString documents, QString programFiles);
    ~FakeFolders();
    FakeFolders(const FakeFolders &) = delete;
    FakeFolders &operator=(const FakeFolders &) = delete;

    QString program;
    QString documents;
    QString programFiles;

private:
    FakeFolders *m_previous;
};

} // namespace Folders
