/*
 * Checks which mounted volumes count as removable, which volume a path belongs to, and what is
 * read from the real machine. The removable test runs row by row against a small device tree built
 * in a temporary folder, so it does not depend on the disks present. The path test puts a made-up
 * list in place of the machine's own, and the last test asks the machine itself.
 */
#include "platform/files/volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_volumes : public QObject {
    Q_OBJECT
private slots:
    void removableByKernelFlagOrMountPlace_data();
    void removableByKernelFlagOrMountPlace();
    void pathBelongsToTheDeepestMount();
    void theMachinesOwnVolumesAreListed();
};

namespace {
// A sysfs-like tree: disk sda (fixed) with partition sda1, disk sdb
// (removable) with partition sdb1, reached through links as in /sys/class/block.
void makeSysBlock(const QString &base)
{
    QDir d(base);
    d.mkpath("devices/sda/sda1");
    d.mkpath("devices/sdb/sdb1");
    d.mkpath("class");
    auto write = [&](const QString &file, const QByteArray &text) {
        QFile f(base + '/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("devices/sda/removable", "0\n");
    write("devices/sdb/removable", "1\n");
    // The flag file exists for the whole disks alone. For sdb1 the flag is found by following the
    // link to devices/sdb/sdb1 and looking in the folder above, sdb.
    for (const char *name : {"sda", "sdb"})
        QFile::link(base + "/devices/" + name, base + "/class/" + name);
    QFile::link(base + "/devices/sda/sda1", base + "/class/sda1");
    QFile::link(base + "/devices/sdb/sdb1", base + "/class/sdb1");
}
} // namespace

void tst_volumes::removableByKernelFlagOrMountPlace_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<bool>("removable");
    QTest::newRow("fixed disk") << QByteArray("/dev/sda") << "/" << false;
    QTest::newRow("fixed partition") << QByteArray("/dev/sda1") << "/home" << false;
    QTest::newRow("removable disk") << QByteArray("/dev/sdb") << "/mnt/x" << true;
    QTest::newRow("partition of removable disk") << QByteArray("/dev/sdb1") << "/mnt/x" << true;
    QTest::newRow("under /media") << QByteArray("/dev/sda1") << "/media/ann/STICK" << true;
    // The tree has no sdc, so the mount place alone must decide here.
    QTest::newRow("under /run/media") << QByteArray("/dev/sdc1") << "/run/media/ann/S" << true;
    QTest::newRow("unknown device") << QByteArray("/dev/sdz1") << "/mnt/z" << false;
    QTest::newRow("not a device") << QByteArray("tmpfs") << "/tmp" << false;
    // /mediaX begins with the text /media but is not a folder below it, so the fixed disk's flag 0
    // stands.
    QTest::newRow("name that only starts alike") << QByteArray("/dev/sda1") << "/mediaX" << false;
}

void tst_volumes::removableByKernelFlagOrMountPlace()
{
    QFETCH(QByteArray, device);
    QFETCH(QString, mountPoint);
    QFETCH(bool, removable);
    QTemporaryDir tmp;
    makeSysBlock(tmp.path());
    QCOMPARE(Volumes::isRemovable(device, mountPoint, tmp.path() + "/class"), removable);
}

void tst_volumes::pathBelongsToTheDeepestMount()
{
    Volumes::FakeVolumes fake({{"/", "", "ext4", true, false, 100, 1000},
                               {"/media/a", "A", "vfat", true, true, 7, 10},
                               {"/media/ab", "AB", "vfat", true, true, 9, 10}});
    QCOMPARE(Volumes::holding("/media/a/FileBackups/x.ini")->label, QStringLiteral("A"));
    QCOMPARE(Volumes::holding("/media/ab/")->label, QStringLiteral("AB"));
    // As text, /media/abc starts with both /media/a and /media/ab, but neither is a whole folder
    // name in it, so the root volume holds it.
    QCOMPARE(Volumes::holding("/media/abc")->root, QStringLiteral("/"));
    QCOMPARE(Volumes::find("/media/a")->freeBytes, 7);
    // find wants the exact root, so a trailing slash misses, while holding accepts one.
    QVERIFY(!Volumes::find("/media/a/"));
    QCOMPARE(Volumes::list().size(), 3);
}

void tst_volumes::theMachinesOwnVolumesAreListed()
{
    QTemporaryDir tmp;
    const std::optional<Volume> v = Volumes::holding(tmp.path());
    QVERIFY(v);
    QVERIFY(v->ready);
    QVERIFY(v->totalBytes > 0);
    QVERIFY(Volumes::find(v->root));
}

QTEST_GUILESS_MAIN(tst_volumes)
#include "tst_volumes.moc"
