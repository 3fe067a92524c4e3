/*
 * Readies a removable drive for being pulled out, in a fixed order: confirm the folder is there,
 * close the program's own files under it, then flush what is still cached. AppErrors raised on the
 * way are reported under the number of the step that was running and go no further to the caller.
 */
#include "options/modLockFileInfo.h"

#include "app/basErrorHandler.h"
#include "platform/files/openfiles.h"
#include "platform/runtime/AppError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace modLockFileInfo {

namespace {
void reportFailure(const QString &procedure, int line, const AppError &e)
{
    ReportError(QStringLiteral("Error"), QStringLiteral("modLockFileInfo"), procedure, line, e.number(),
                e.description());
}

// Writes still cached for the drive reach it before it is pulled out.
void flushDrive(const QString &root)
{
    // syncfs takes any descriptor on the file system, so opening the root folder read-only is
    // enough to flush everything written to that drive.
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        Raise(ErrNo::DiskNotReady, QStringLiteral("The drive could not be opened: ") + root);
    ::syncfs(fd);
    ::close(fd);
}
} // namespace

void UnlockUSB(const QString &drivePath)
{
    int line = 0;
    try {
        line = 10;
        if (!QFileInfo(drivePath).isDir())
            Raise(ErrNo::DiskNotReady, QStringLiteral("Disk not ready"));
        line = 20;
        // The result is not tested: a failed close has already been reported inside the call, and
        // the flush still runs.
        CloseLockFileHandle(drivePath, QCoreApplication::applicationPid());
        line = 30;
        flushDrive(drivePath);
    } catch (const AppError &e) {
        reportFailure(QStringLiteral("Sub UnlockUSB"), line, e);
    }
}

bool CloseLockFileHandle(const QString &driveText, qint64 processId)
{
    int line = 0;
    try {
        line = 10;
        // Only the program's own files can be released.
        if (driveText.isEmpty() || processId != QCoreApplication::applicationPid())
            return false;
        line = 20;
        OpenFiles::closeUnder(driveText);
        return true;
    } catch (const AppError &e) {
        reportFailure(QStringLiteral("Public Function CloseLockFileHandle"), line, e);
        return false;
    }
}

} // namespace modLockFileInfo
