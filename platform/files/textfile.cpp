#include "platform/files/textfile.h"

#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"

#include <QFile>

namespace textfile {

QString readTextFile(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        Raise(ErrNo::FileNotFound);
    RegularFile::require(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    return codepage::toUnicode(f.readAll());
}

QStringList readTextLines(const QString &path)
{
    return codepage::splitLines(readTextFile(path));
}

void writeTextFile(const QString &path, const QString &text)
{
    savefile::writeWholeOrRaise(path, codepage::fromUnicode(text));
}

void writeTextLines(const QString &path, const QStringList &lines)
{
    savefile::writeWholeOrRaise(path, codepage::joinLines(lines));
}

} // namespace textfile
