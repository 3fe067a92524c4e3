#include "platform/files/RegularFile.h"

#include "platform/runtime/AppError.h"

#include <QFile>

#include <sys/stat.h>

namespace RegularFile {

Kind kindOf(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Missing;
    return kindOfMode(st.st_mode);
}

Kind kindOfMode(unsigned mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::Device;
}

bool isSpecial(const QString &path)
{
    const Kind kind = kindOf(path);
    return kind != Kind::Regular && kind != Kind::Missing;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return QStringLiteral("a folder");
    case Kind::Pipe:
        return QStringLiteral("a named pipe");
    case Kind::Device:
        return QStringLiteral("a device");
    case Kind::Socket:
        return QStringLiteral("a socket");
    default:
        return QString();
    }
}

QString refusal(const QString &path)
{
    return refusal(path, kindOf(path));
}

QString why(Kind kind)
{
    const QString name = kindName(kind);
    return name.isEmpty() ? name : QStringLiteral("not a regular file, but ") + name;
}

QString refusal(const QString &path, Kind kind)
{
    const QString reason = why(kind);
    if (reason.isEmpty())
        return reason;
    return path + QStringLiteral("\r\nThis is ") + reason + QLatin1Char('.');
}

void require(const QString &path)
{
    const QString message = refusal(path);
    if (!message.isEmpty())
        Raise(ErrNo::PathFileAccess, message);
}

} // namespace RegularFile
