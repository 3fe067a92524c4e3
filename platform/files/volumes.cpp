/*
 * Describes the mounted volumes and finds the one at or above a path. find() and holding() both go
 * through list(), so a living FakeVolumes replaces the system's volumes for all three.
 * isRemovable() does not consult the fake; it judges by mount point and by the kernel's block
 * device entries.
 */
#include "platform/files/volumes.h"

#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace Volumes {

namespace {
FakeVolumes *g_fake = nullptr;

bool readsOne(const QString &file)
{
    QFile f(file);
    return RegularFile::openSystemFile(f) && f.read(4096).trimmed() == "1";
}

Volume fromStorage(const QStorageInfo &s)
{
    Volume v;
    v.root = s.rootPath();
    v.label = s.name();
    v.fileSystemType = QString::fromUtf8(s.fileSystemType());
    // A negative count means the space could not be told; such a volume is not ready and shows 0
    // bytes.
    v.ready = s.isValid() && s.isReady() && s.bytesAvailable() >= 0;
    v.removable = isRemovable(s.device(), v.root);
    v.freeBytes = v.ready ? s.bytesAvailable() : 0;
    v.totalBytes = v.ready ? s.bytesTotal() : 0;
    return v;
}

bool isUnder(const QString &path, const QString &root)
{
    // "/" is a special case because adding a slash to it would give "//"; elsewhere the slash
    // keeps /media/ab out of /media/a.
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}
} // namespace

bool isRemovable(const QByteArray &device, const QString &mountPoint, const QString &sysBlock)
{
    if (mountPoint.startsWith(QLatin1String("/media/"))
        || mountPoint.startsWith(QLatin1String("/run/media/")))
        return true;
    if (!device.startsWith("/dev/"))
        return false;
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).fileName();
    const QString node = sysBlock + QLatin1Char('/') + name;
    if (readsOne(node + QStringLiteral("/removable")))
        return true;
    // A partition carries no flag of its own; its disk is the folder above it.
    const QString real = QFileInfo(node).canonicalFilePath();
    // The entry is a link, so it is resolved first: sdb1 leads to .../sdb/sdb1, and the flag read
    // is .../sdb/removable.
    return !real.isEmpty() && readsOne(QFileInfo(real).absolutePath() + QStringLiteral("/removable"));
}

QList<Volume> list()
{
    if (g_fake)
        return g_fake->volumes;
    QList<Volume> out;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes())
        out.append(fromStorage(s));
    return out;
}

std::optional<Volume> find(const QString &root)
{
    for (const Volume &v : list()) {
        if (v.root == root)
            return v;
    }
    return std::nullopt;
}

std::optional<Volume> holding(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    std::optional<Volume> best;
    for (const Volume &v : list()) {
        // The longest root wins: for /home/a/x, a volume at /home beats the one at "/".
        if (isUnder(clean, v.root) && (!best || v.root.size() > best->root.size()))
            best = v;
    }
    return best;
}

// Fakes nest, each remembering the one before, so they have to be destroyed in reverse order.
FakeVolumes::FakeVolumes(QList<Volume> volumes) : volumes(std::move(volumes)), m_previous(g_fake)
{
    g_fake = this;
}

FakeVolumes::~FakeVolumes()
{
    g_fake = m_previous;
}

} // namespace Volumes
