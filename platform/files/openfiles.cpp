/*
 * Keeps one process-wide list of files as guarded pointers: a file destroyed elsewhere turns null
 * there, and add, remove and list sweep such entries out. closeUnder closes the open ones that
 * liesUnder places below a root, and they stay registered afterwards.
 */
#include "platform/files/openfiles.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QPointer>

namespace OpenFiles {

namespace {
QList<QPointer<QFileDevice>> &registry()
{
    static QList<QPointer<QFileDevice>> files;
    return files;
}

void prune()
{
    registry().removeIf([](const QPointer<QFileDevice> &f) { return f.isNull(); });
}

QString absoluteClean(const QString &path)
{
    // The canonical path has its links resolved but is empty when nothing exists there; the
    // absolute path then stands in, links unresolved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
}
} // namespace

void add(QFileDevice *file)
{
    prune();
    if (file && !registry().contains(file))
        registry().append(file);
}

void remove(QFileDevice *file)
{
    registry().removeAll(file);
    prune();
}

QList<QFileDevice *> list()
{
    prune();
    QList<QFileDevice *> out;
    for (const QPointer<QFileDevice> &f : std::as_const(registry()))
        out.append(f.data());
    return out;
}

bool liesUnder(const QString &path, const QString &root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    const QString p = absoluteClean(path);
    QString r = absoluteClean(root);
    if (p == r)
        return true;
    // With the slash added, "/media/usb" does not match "/media/usb2/a".
    if (!r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return p.startsWith(r);
}

int closeUnder(const QString &root)
{
    int closed = 0;
    for (QFileDevice *file : list()) {
        if (file->isOpen() && liesUnder(file->fileName(), root)) {
            file->close();
            ++closed;
        }
    }
    return closed;
}

} // namespace OpenFiles
