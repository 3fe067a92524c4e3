#pragma once

#include <QList>
#include <QString>
#include <optional>

// A mounted volume: what the program calls a drive.
struct Volume {
    QString root;               // mount point, no trailing "/" (except "/" itself)
    QString label;
    QString fileSystemType;     // "ext4", "vfat", "iso9660", "nfs", ...
    bool ready = false;         // mounted and answering
    bool removable = false;
    qint64 freeBytes = 0;       // available to the current user
    qint64 totalBytes = 0;
};

namespace Volumes {

// Every mounted volume, in mount order (which stands in for drive letters).
QList<Volume> list();
// The volume mounted exactly at root.
std::optional<Volume> find(const QString &root);
// The volume that holds path (the longest mount point above it).
std::optional<Volume> holding(const QString &path);

// Decides removability for a block device such as "/dev/sdb1" mounted
// at mountPoint; exposed for its test.
bool isRemovable(const QByteArray &device, const QString &mountPoint,
                 const QString &sysBlock = QStringLiteral("/sys/class/block"));

// Replaces the enumerator with a fixed list for as long as it lives;
// tests give it folders as volume roots.
class FakeVolumes {
public:
    explicit FakeVolumes(QList<Volume> volumes);
    ~FakeVolumes();
    FakeVolumes(const FakeVolumes &) = delete;
    FakeVolumes &operator=(const FakeVolumes &) = delete;

    QList<Volume> volumes;

private:
    FakeVolumes *m_previous;
};

} // namespace Volumes
