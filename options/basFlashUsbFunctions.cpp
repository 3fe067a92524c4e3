#include "options/basFlashUsbFunctions.h"

#include "app/basErrorHandler.h"
#include "platform/runtime/AppError.h"
#include "platform/files/volumes.h"

#include <QFileInfo>

namespace basFlashUsbFunctions {

namespace {
QString rootOf(QString drive)
{
    while (drive.size() > 1 && drive.endsWith(QLatin1Char('/')))
        drive.chop(1);
    return drive;
}

QString kindOf(const Volume &v)
{
    static const QStringList remote = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs",
                                       "fuse.sshfs", "9p", "ceph", "glusterfs", "afs"};
    const QString fs = v.fileSystemType.toLower();
    if (v.removable)
        return QStringLiteral("removeable");
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf"))
        return QStringLiteral("CD-ROM");
    if (remote.contains(fs))
        return QStringLiteral("remote");
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("ramfs"))
        return QStringLiteral("RAM");
    if (fs.isEmpty())
        return QStringLiteral("unknown");
    return QStringLiteral("local");
}
} // namespace

QString DriveType(const QString &sDrive)
{
    try {
        const std::optional<Volume> v = Volumes::find(rootOf(sDrive));
        return v ? kindOf(*v) : QStringLiteral("non-existent");
    } catch (const AppError &e) {
        ReportError(QString(), QStringLiteral("basFlashUsbFunctions"),
                    QStringLiteral("Function DriveType(sDrive As String)"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Function DriveType(sDrive As String)"),
                 0);
        return QString();
    }
}

bool DriveIsReady(const QString &drive)
{
    const std::optional<Volume> v = Volumes::find(rootOf(drive));
    return v && v->ready;
}

double FreeBytesAvailable(const QString &path)
{
    const std::optional<Volume> v = Volumes::holding(path);
    return v && v->ready ? static_cast<double>(v->freeBytes) : 0.0;
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace basFlashUsbFunctions
