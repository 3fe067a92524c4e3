#include "platform/files/folders.h"

#include "platform/runtime/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {

namespace {
FakeFolders *g_fake = nullptr;

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
} // namespace

QString programFolder()
{
    if (g_fake)
        return g_fake->program;
    return withoutTrailingSlash(QCoreApplication::applicationDirPath());
}

QString documentsFolder(bool create)
{
    QString path = g_fake ? g_fake->documents
                          : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        Raise(ErrNo::PathNotFound, QStringLiteral("The system names no documents folder"));
    path = withoutTrailingSlash(QDir::fromNativeSeparators(path));
    if (create && !QDir().mkpath(path))
        Raise(ErrNo::PathFileAccess, QStringLiteral("Cannot make the folder %1").arg(path));
    return path;
}

QString programFilesFolder()
{
    if (g_fake)
        return g_fake->programFiles;
    return withoutTrailingSlash(QFileInfo(programFolder()).absolutePath());
}

FakeFolders::FakeFolders(QString program, QString documents, QString programFiles)
    : program(std::move(program)), documents(std::move(documents)),
      programFiles(std::move(programFiles)), m_previous(g_fake)
{
    g_fake = this;
}

FakeFolders::~FakeFolders()
{
    g_fake = m_previous;
}

} // namespace Folders
