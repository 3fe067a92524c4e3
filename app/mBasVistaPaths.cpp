/*
 * Works out where the program keeps its data and answers paths inside that place.
 * DecideFolderLayout picks one of two layouts: the portable one beside the program, or the shared
 * one beneath documents, whose folders are made when missing. It stores the outcome in gMyPath and
 * gDataRoot, and DataFile and RootFile build on those two globals, so it has to run before either
 * is used. Failures travel as AppError; CheckDirectory and PathWithOutFolder catch them and answer
 * false or an empty path instead.
 */
#include "app/mBasVistaPaths.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/files/RegularFile.h"
#include "platform/files/folders.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QFileInfo>

namespace mBasVistaPaths {

namespace {
// The shared layout's root and data folders beneath documents.
QString rootIn(const QString &documents) { return Folders::inFolder(documents, QStringLiteral("Tegwell")); }
QString dataFolderIn(const QString &documents) { return Folders::inFolder(rootIn(documents), QStringLiteral("AppFolder")); }

// Makes the data folder with every level above it; a failure names the
// data folder first, then the level that could not be made and why.
QString makeDataFolder(const QString &documents)
{
    const QString data = dataFolderIn(documents);
    try {
        Folders::makePath(data);
    } catch (const AppError &e) {
        // The number is passed on unchanged, so a caller can still tell the kinds of failure
        // apart; only the text gains a line in front.
        Raise(e.number(), data + QStringLiteral("\r\n") + e.description());
    }
    return data;
}

// Makes one level only, unlike Folders::makePath: a missing parent raises PathNotFound. mkdir also
// fails when something already stands at path, and that raises PathFileAccess.
void makeFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        Raise(ErrNo::PathNotFound);
    if (!QDir().mkdir(path))
        Raise(ErrNo::PathFileAccess);
}
} // namespace

QString GetProgramFilesPath()
{
    return Folders::programFilesFolder();
}

QString GetCommonDocumentsPath()
{
    return Folders::documentsFolder(true);
}

QString GetDataFolderPath()
{
    return makeDataFolder(Folders::documentsFolder(false));
}

QString CreateCommonDataFolder()
{
    return makeDataFolder(Folders::documentsFolder(false));
}

QString DataFile(const QString &name)
{
    return Folders::inFolder(gMyPath, name);
}

QString RootFile(const QString &name)
{
    return Folders::inFolder(gDataRoot, name);
}

QString PathWithOutFolder()
{
    try {
        return rootIn(Folders::documentsFolder(true));
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("mBasVistaPaths"),
                    QStringLiteral("Function PathWithOutFolder "), 0, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Function PathWithOutFolder"), 0);
        return QString();
    }
}

// Only a folder counts: a plain file of the name would make every later
// write into "the folder" fail.
bool CheckDirectory(const QString &path, bool create)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    try {
        if (QFileInfo(trimmed).isDir())
            return true;
        if (create)
            makeFolder(trimmed);
        return false;
    } catch (const AppError &e) {
        // This number is what makeFolder raises when mkdir fails. A missing parent carries another
        // number and is logged without a box.
        if (e.number() == ErrNo::PathFileAccess) {
            MsgBox(QStringLiteral("The device in your usb drive is not writable \r\n"
                                  "Put in a writabe flash drivew and try again"),
                   MsgBoxStyle::vbExclamation, QStringLiteral("Usb is not a writable flash drive"));
        } else {
            LogError(e.number(), e.description(), QStringLiteral("Function CheckDirectory"), 0);
        }
        return false;
    }
}

bool FileExists(const QString &path)
{
    if (path.isEmpty() || RegularFile::refused(path))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString FileNameFromPath(const QString &path)
{
    const QString trimmed = path.trimmed();
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole text. "data/a.ini" has its
    // slash at 4 and gives "a.ini"; a path ending in a slash gives an empty name.
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

bool DecideFolderLayout()
{
    const QString program = Folders::programFolder();
    const QString besideProgram = Folders::inFolder(program, QStringLiteral("AppFolder"));
    // Passing false keeps this a mere look: creating the folder here would turn a shared
    // installation into a portable one.
    const bool portable = CheckDirectory(besideProgram, false);
    if (portable) {
        gMyPath = besideProgram;
        gDataRoot = program;
    } else {
        const QString documents = Folders::documentsFolder(false);
        // The right side is finished before gMyPath is assigned, so a raise from makeDataFolder
        // leaves the globals as they were.
        gMyPath = makeDataFolder(documents);
        gDataRoot = rootIn(documents);
    }
    gProgramFilesPath = GetProgramFilesPath();
    return portable;
}

} // namespace mBasVistaPaths
