#include "app/basFlashPluggedIn.h"
#include "options/basFlashUsbFunctions.h"
#include "platform/files/volumes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_basFlashUsbFunctions : public QObject {
    Q_OBJECT
private slots:
    void driveTypeNamesEachKind_data();
    void driveTypeNamesEachKind();
    void readinessAndFreeSpace();
    void flashPluggedInNeedsAReadyRemovableDrive_data();
    void flashPluggedInNeedsAReadyRemovableDrive();
};

namespace {
Volume volume(const QString &root, const QString &fs, bool ready, bool removable, qint64 free)
{
    Volume v;
    v.root = root;
    v.fileSystemType = fs;
    v.ready = ready;
    v.removable = removable;
    v.freeBytes = free;
    v.totalBytes = free * 2;
    return v;
}
} // namespace

void tst_basFlashUsbFunctions::driveTypeNamesEachKind_data()
{
    QTest::addColumn<QString>("fs");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<QString>("type");
    QTest::newRow("stick") << "vfat" << true << "removeable";
    QTest::newRow("disk") << "ext4" << false << "local";
    QTest::newRow("network") << "nfs4" << false << "remote";
    QTest::newRow("disc") << "iso9660" << false << "CD-ROM";
    QTest::newRow("memory") << "tmpfs" << false << "RAM";
    QTest::newRow("unsaid") << "" << false << "unknown";
}

void tst_basFlashUsbFunctions::driveTypeNamesEachKind()
{
    QFETCH(QString, fs);
    QFETCH(bool, removable);
    Volumes::FakeVolumes fake({volume("/mnt/v", fs, true, removable, 1)});
    QTEST(DriveType("/mnt/v"), "type");
    QTEST(DriveType("/mnt/v/"), "type");
    QCOMPARE(DriveType("/mnt/w"), QStringLiteral("non-existent"));
}

void tst_basFlashUsbFunctions::readinessAndFreeSpace()
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/E/FileBackups");
    Volumes::FakeVolumes fake({volume(tmp.path() + "/E", "vfat", true, true, 5000000),
                               volume(tmp.path() + "/F", "vfat", false, true, 0)});
    QVERIFY(DriveIsReady(tmp.path() + "/E/"));
    QVERIFY(!DriveIsReady(tmp.path() + "/F"));
    QVERIFY(!DriveIsReady(tmp.path() + "/G"));
    QCOMPARE(FreeBytesAvailable(tmp.path() + "/E/FileBackups/x.ini"), 5000000.0);
    QCOMPARE(FreeBytesAvailable(tmp.path() + "/F/"), 0.0);
    QCOMPARE(FreeBytesAvailable("/not/mounted"), 0.0);
    QVERIFY(FolderExists(tmp.path() + "/E/FileBackups"));
    QVERIFY(!FolderExists(tmp.path() + "/E/BidFileBackups"));
}

void tst_basFlashUsbFunctions::flashPluggedInNeedsAReadyRemovableDrive_data()
{
    QTest::addColumn<QList<Volume>>("volumes");
    QTest::addColumn<bool>("pluggedIn");
    const Volume disk = volume("/", "ext4", true, false, 1 << 30);
    QTest::newRow("no drives") << QList<Volume>{} << false;
    QTest::newRow("fixed disk only") << QList<Volume>{disk} << false;
    QTest::newRow("removable not ready")
        << QList<Volume>{disk, volume("/media/a/S", "vfat", false, true, 0)} << false;
    QTest::newRow("ready removable after a disk")
        << QList<Volume>{disk, volume("/media/a/S", "vfat", true, true, 10)} << true;
}

void tst_basFlashUsbFunctions::flashPluggedInNeedsAReadyRemovableDrive()
{
    QFETCH(QList<Volume>, volumes);
    Volumes::FakeVolumes fake(volumes);
    QTEST(CheckIfFlashPluggedIn(), "pluggedIn");
}

QTEST_MAIN(tst_basFlashUsbFunctions)
#include "tst_basFlashUsbFunctions.moc"
