#include "estimate/GridClipFile.h"

#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"

#include <QFile>

namespace GridClipFile {

QString read(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.exists())
        return QString();
    RegularFile::require(path);
    if (!file.open(QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    QByteArray bytes = file.read(qMax<qint64>(0, maxBytes));
    bytes.replace("\r\n", "\r");
    return codepage::toUnicode(bytes);
}

void write(const QString &path, const QString &text)
{
    savefile::writeWholeOrRaise(path, codepage::fromUnicode(text));
}

} // namespace GridClipFile
