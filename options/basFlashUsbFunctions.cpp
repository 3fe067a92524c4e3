/*
 * Answers questions about mounted volumes, folders and files through the Volumes list and Qt's
 * file classes. DriveType and DriveIsReady look a volume up by its root, which rootOf first strips
 * of trailing slashes, while FreeBytesAvailable takes a path anywhere on the volume. Failure comes
 * back as an ordinary value such as empty text, false, 0 or an invalid date, so callers have to
 * test for it.
 */
#include "options/basFlashUsbFunctions.h"

#include "app/basErrorHandler.h"
#include "platform/runtime/AppError.h"
#include "platform/files/volumes.h"

#include "platform/system/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

namespace basFlashUsbFunctions {

namespace {
QString rootOf(QString drive)
{
    // The size test keeps "/" itself from becoming empty text.
    while (drive.size() > 1 && drive.endsWith(QLatin1Char('/')))
        drive.chop(1);
    return drive;
}

QString kindOf(const Volume &v)
{
    static const QStringList remote = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs",
                                       "fuse.sshfs", "9p", "ceph", "glusterfs", "afs"};
    const QString fs = v.fileSystemType.toLower();
    // Tested first, so a removable drive with an iso9660 or udf file system counts as removeable
    // and not as CD-ROM.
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
        // Empty text matches none of the kinds, so a caller's comparison with a kind fails after
        // an error.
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

bool ShowDriveProperties(const QString &path)
{
    if (path.isEmpty())
        return false;
    return Shell::openFile(path);
}

// Example: "/media/usb/a.txt" with lastIsFile splits into an empty part, media, usb and a.txt.
// built grows from "/" to "/media/" and "/media/usb/", and the file name ends the loop before
// mkdir. Doubled slashes give empty parts, which are skipped.
bool MakeFolders(const QString &path, bool lastIsFile)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return false;
    QString built = parts[0] + QLatin1Char('/');
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        built += parts[i] + QLatin1Char('/');
        if (lastIsFile && i == parts.size() - 1)
            break;
        if (!FolderExists(built) && !QDir().mkdir(built))
            return false;
    }
    return true;
}

QString ExtractFileName(const QString &path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Without a separator both searches give -1, so the cut at 0 returns the whole text.
    return path.mid(cut + 1);
}

QDateTime LastModified(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return QDateTime();
    QDateTime t = info.lastModified();
    // Whole seconds, as the comparison of copies counts them.
    t.setMSecsSinceEpoch(t.toMSecsSinceEpoch() / 1000 * 1000);
    return t;
}

QString GetLastModified(const QString &path)
{
    const QDateTime t = LastModified(path);
    return t.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).toString(t, QStringLiteral("M/d/yyyy h:mm:ss AP"))
                       : QString();
}

// Example: 116444736000000000 divided by 10,000 is 11644473600000 ms; less the shift that is 0,
// the start of 1970 in UTC. Where local time is UTC, the result is 25569.0, and noon of that day
// is 25569.5.
double FileTimeToDate(qint64 fileTime)
{
    // 11,644,473,600 seconds lie between 1601 and 1970.
    constexpr qint64 kEpochShiftMs = 11644473600000LL;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(fileTime / 10000 - kEpochShiftMs, QTimeZone::utc());
    // An invalid date gives 0, the same value as midnight on 30 December 1899.
    if (!utc.isValid())
        return 0;
    const QDateTime local = utc.toLocalTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
    return double(days) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace basFlashUsbFunctions
