#include "app/mBasVistaPaths.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/files/folders.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QFileInfo>

namespace mBasVistaPaths {

namespace {
const QString kTegwell = QStringLiteral("/Tegwell");
const QString kAppFolder = QStringLiteral("/AppFolder");

// Makes the two levels of the shared layout beneath documents.
QString dataFolderIn(const QString &documents, int &line)
{
    line = 60;
    CheckDirectory(documents + kTegwell, true);
    line = 70;
    CheckDirectory(documents + kTegwell + kAppFolder, true);
    line = 80;
    return documents + kTegwell + kAppFolder;
}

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
    int line = 40;
    try {
        return dataFolderIn(Folders::documentsFolder(true), line);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("mBasVistaPaths"), QStringLiteral("xzx"), line,
                    e.number(), e.description());
        return QString();
    }
}

QString CreateCommonDataFolder()
{
    int line = 40;
    return dataFolderIn(Folders::documentsFolder(false), line);
}

QString PathWithOutFolder()
{
    try {
        return Folders::documentsFolder(true) + kTegwell;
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
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString FileNameFromPath(const QString &path)
{
    const QString trimmed = path.trimmed();
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

bool DecideFolderLayout()
{
    const QString program = Folders::programFolder();
    const bool portable = CheckDirectory(program + kAppFolder, false);
    if (portable) {
        gMyPath = program + kAppFolder;
        gDataRoot = program;
    } else {
        gMyPath = GetDataFolderPath();
        gDataRoot = PathWithOutFolder();
    }
    gProgramFilesPath = GetProgramFilesPath();
    return portable;
}

} // namespace mBasVistaPaths
