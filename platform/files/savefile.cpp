#include "platform/files/savefile.h"

#include "platform/runtime/AppError.h"

#include <QSaveFile>

namespace savefile {

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Qt learns of a failed write only when its buffer is flushed, and
    // commit() does not look at that, so flush and check first.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void writeWholeOrRaise(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!writeWhole(path, bytes, &error))
        Raise(ErrNo::PathFileAccess, error.isEmpty() ? QString() : error);
}

} // namespace savefile
