/*
 * Answers where the program, the user's documents and the installed programs lie, and joins,
 * checks and creates paths. The answers come from the system unless a FakeFolders object is alive,
 * which g_fake then points to. When asked to create, documentsFolder passes its path to makePath;
 * failures in either leave through Raise.
 */
#include "platform/files/folders.h"

#include "platform/runtime/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace Folders {

namespace {
FakeFolders *g_fake = nullptr;

// A lone "/" stays, since cutting it would leave an empty path.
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
    if (create)
        makePath(path);
    return path;
}

QString programFilesFolder()
{
    if (g_fake)
        return g_fake->programFiles;
    return withoutTrailingSlash(QFileInfo(programFolder()).absolutePath());
}

QString inFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        Raise(ErrNo::PathNotFound, QStringLiteral("No folder to hold %1").arg(name));
    return folder + QLatin1Char('/') + name;
}

bool unreachable(const QString &path, QString *reason)
{
    struct stat st {};
    // ENOENT and ENOTDIR are clear answers that nothing is there; other errors, such as EACCES,
    // leave the question open.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 || errno == ENOENT || errno == ENOTDIR)
        return false;
    if (reason)
        *reason = qt_error_string(errno);
    return true;
}

void makePath(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (path.isEmpty())
        Raise(ErrNo::PathNotFound, QStringLiteral("No folder named"));
    // The levels below the nearest one that exists, made from the top down:
    // a plain file on the way then fails as "Not a directory".
    QStringList missing;
    // With only /a there, /a/b/c gives the list /a/b, /a/b/c.
    for (QString level = clean; !QFileInfo::exists(level); level = QFileInfo(level).path()) {
        missing.prepend(level);
        if (QFileInfo(level).path() == level)
            break;
    }
    // Something at the path that is no folder is queued too, so that mkdir fails on it and the
    // error names it.
    if (missing.isEmpty() && !QFileInfo(clean).isDir())
        missing.append(clean);
    for (const QString &level : missing) {
        if (::mkdir(QFile::encodeName(level).constData(), 0777) == 0)
            continue;
        // Kept at once, as the Qt calls below may change errno.
        const int reason = errno;
        // Another process may have made this level since the check above.
        if (reason == EEXIST && QFileInfo(level).isDir())
            continue;
        Raise(ErrNo::PathFileAccess, level + QStringLiteral(": ") + qt_error_string(reason));
    }
}

FakeFolders::FakeFolders(QString program, QString documents, QString programFiles)
    : program(std::move(program)), documents(std::move(documents)),
      programFiles(std::move(programFiles)), m_previous(g_fake)
{
    g_fake = this;
}

// Fakes nest, so they must go in the reverse order of their making.
FakeFolders::~FakeFolders()
{
    g_fake = m_previous;
}

} // namespace Folders
