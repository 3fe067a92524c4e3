#include "options/Backuper.h"

#include "app/basErrorHandler.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The file's path below the folder, from canonical paths so that neither
// ".." nor a link can carry the copy outside the output folder.
QString relativeBelow(const QString &folder, const QString &file)
{
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    if (base.isEmpty() || path.isEmpty() || !path.startsWith(withSlash(base)))
        Raise(ErrNo::PathNotFound, QStringLiteral("The file lies outside the folder it is copied from: ") + file);
    return path.mid(withSlash(base).size());
}
} // namespace

void Backuper::SetFolders(const QString &InF, const QString &OutF)
{
    m_in = withSlash(InF);
    m_out = withSlash(OutF);
}

void Backuper::BackupOneFile(const QString &fname)
{
    try {
        if (!QFileInfo(fname).isFile())
            return;
        const QString target = m_out + relativeBelow(m_in, fname);
        if (!QDir().mkpath(QFileInfo(target).path()))
            Raise(ErrNo::PathNotFound);
        QFile source(fname);
        if (!source.open(QIODevice::ReadOnly))
            Raise(ErrNo::PermissionDenied);
        const QByteArray bytes = source.readAll();
        // Written beside the old copy and renamed over it.
        savefile::writeWhole(target, bytes);
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("Backupper"), QStringLiteral("BackupOneFile"), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Public Sub BackupOneFile(ByVal fname As String) "), 0);
    }
}
