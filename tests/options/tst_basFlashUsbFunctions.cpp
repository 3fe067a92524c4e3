/*
 * Tests the helpers that answer questions about drives, folders, file names and file times. Drive
 * questions are put to a FakeVolumes list, so the volumes named there need not be mounted, while
 * folder and file-time checks work on real files in a temporary directory. Opening a drive's
 * folder goes to a RecordingShell, which notes the address and returns a preset answer. The two
 * kinds of state are separate: a volume in the list does not create a folder on disk.
 */
#include "app/basFlashPluggedIn.h"
#include "support/AppMain.h"
#include "options/basFlashUsbFunctions.h"
#include "platform/files/volumes.h"
#include "platform/system/shell.h"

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
    void makeFoldersAlongAPath();
    void extractFileName_data();
    void extractFileName();
    void lastModifiedToTheSecond();
    void fileTimeToDate();
    void drivePropertiesOpenTheDrivesFolder();
};

namespace {
// Takes the free space and makes the total twice that, so the two differ for any drive with room:
// 5000000 free gives a total of 10000000, and mixing them up would fail.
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
    // The names in the last column are compared letter for letter, so "removeable" has to keep
    // this spelling.
    QTest::newRow("stick") << "vfat" << true << "removeable";
    QTest::newRow("disk") << "ext4" << false << "local";
    QTest::newRow("network") << "nfs4" << false << "remote";
    QTest::newRow("disc") << "iso9660" << false << "CD-ROM";
    QTest::newRow("memory") << "tmpfs" << false << "RAM";
    // A file system that gives no type and is not removable is still an existing drive: it is
    // "unknown", while a path that is not in the list gives "non-existent".
    QTest::newRow("unsaid") << "" << false << "unknown";
}

void tst_basFlashUsbFunctions::driveTypeNamesEachKind()
{
    QFETCH(QString, fs);
    QFETCH(bool, removable);
    Volumes::FakeVolumes fake({volume("/mnt/v", fs, true, removable, 1)});
    QTEST(DriveType("/mnt/v"), "type");
    // The volume's root has no slash at the end; the question may have one.
    QTEST(DriveType("/mnt/v/"), "type");
    QCOMPARE(DriveType("/mnt/w"), QStringLiteral("non-existent"));
}

void tst_basFlashUsbFunctions::readinessAndFreeSpace()
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/E/FileBackups");
    // F is listed but not ready, and G, asked about below, is not listed at all; neither counts as
    // ready.
    Volumes::FakeVolumes fake({volume(tmp.path() + "/E", "vfat", true, true, 5000000),
                               volume(tmp.path() + "/F", "vfat", false, true, 0)});
    QVERIFY(DriveIsReady(tmp.path() + "/E/"));
    QVERIFY(!DriveIsReady(tmp.path() + "/F"));
    QVERIFY(!DriveIsReady(tmp.path() + "/G"));
    // The file need not exist: its path is matched to the volume it lies on, and that volume's
    // free space is the answer.
    QCOMPARE(FreeBytesAvailable(tmp.path() + "/E/FileBackups/x.ini"), 5000000.0);
    QCOMPARE(FreeBytesAvailable(tmp.path() + "/F/"), 0.0);
    // No volume in the list contains this path, and the answer is then 0 rather than an error.
    QCOMPARE(FreeBytesAvailable("/not/mounted"), 0.0);
    // FolderExists looks at the disk and not at the list of volumes, which is why the folder was
    // really created above.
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
    // The disk comes first in the list, so the search must go on past a volume that does not
    // qualify.
    QTest::newRow("ready removable after a disk")
        << QList<Volume>{disk, volume("/media/a/S", "vfat", true, true, 10)} << true;
}

void tst_basFlashUsbFunctions::flashPluggedInNeedsAReadyRemovableDrive()
{
    QFETCH(QList<Volume>, volumes);
    Volumes::FakeVolumes fake(volumes);
    QTEST(CheckIfFlashPluggedIn(), "pluggedIn");
}

void tst_basFlashUsbFunctions::makeFoldersAlongAPath()
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    // With true the last part is taken as a file name, so only a and b are made.
    QVERIFY(MakeFolders(root + "/a/b/c.txt", true));
    QVERIFY(QFileInfo(root + "/a/b").isDir());
    QVERIFY(!QFileInfo::exists(root + "/a/b/c.txt"));
    // With false every part is a folder, so c.txt becomes one too. The folders a and b exist by
    // now, which is no failure.
    QVERIFY(MakeFolders(root + "/a/b/c.txt", false));
    QVERIFY(QFileInfo(root + "/a/b/c.txt").isDir());
    // A bare name without a slash gives no path to walk and is refused.
    QVERIFY(!MakeFolders("nofolder", false));
    QVERIFY(FolderExists(root + "/a"));
    QVERIFY(!FolderExists(root + "/missing"));
    QFile file(root + "/plain.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The path exists but is a file, so it does not count as a folder.
    QVERIFY(!FolderExists(root + "/plain.txt"));
    // A file where a folder should go stops the walk.
    QVERIFY(!MakeFolders(root + "/plain.txt/x/y.txt", true));
}

void tst_basFlashUsbFunctions::extractFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/media/E/a/b.txt" << "b.txt";
    QTest::newRow("bare name") << "b.txt" << "b.txt";
    // Nothing follows the last slash, so the name is empty and the folder's own name is not used
    // instead.
    QTest::newRow("folder") << "/media/E/a/" << "";
    // Once the compiler has read the escapes, two backslashes stand at each separator; the name
    // still starts after the last one.
    QTest::newRow("backslashes") << "C:\\\\a\\\\b.txt" << "b.txt";
}

void tst_basFlashUsbFunctions::extractFileName()
{
    QFETCH(QString, path);
    QTEST(ExtractFileName(path), "name");
}

void tst_basFlashUsbFunctions::lastModifiedToTheSecond()
{
    QTemporaryDir tmp;
    QCOMPARE(GetLastModified(tmp.path() + "/missing.ini"), QString());
    QFile f(tmp.path() + "/a.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QDateTime when(QDate(2026, 3, 2), QTime(14, 5, 7, 450));
    // The time is set while the file is open, as Qt requires, and nothing is written, so closing
    // does not change it again.
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    // The hour 14 becomes 2 PM, month and day have no leading zero, and the 450 milliseconds are
    // dropped, not rounded.
    QCOMPARE(GetLastModified(f.fileName()), QString("3/2/2026 2:05:07 PM"));
    QCOMPARE(LastModified(f.fileName()), QDateTime(QDate(2026, 3, 2), QTime(14, 5, 7)));
}

void tst_basFlashUsbFunctions::fileTimeToDate()
{
    // File times counted from 1601 in UTC; the date is local.
    auto fileTimeOf = [](const QDateTime &local) {
        // 11644473600000 is the number of milliseconds from 1601 to 1970. A file time counts steps
        // of 100 nanoseconds, 10000 to the millisecond.
        return (local.toMSecsSinceEpoch() + 11644473600000LL) * 10000;
    };
    // Day 0 is 30 December 1899, so noon on the 31st is 1.5. Dates before day 0 are negative, as
    // the next line shows, and 6:00 in the last one adds a quarter of a day.
    QCOMPARE(FileTimeToDate(fileTimeOf(QDateTime(QDate(1899, 12, 31), QTime(12, 0)))), 1.5);
    QCOMPARE(FileTimeToDate(fileTimeOf(QDateTime(QDate(1601, 1, 1), QTime(0, 0)))), -109205.0);
    QCOMPARE(FileTimeToDate(fileTimeOf(QDateTime(QDate(2026, 3, 2), QTime(6, 0)))), 46083.25);
}

void tst_basFlashUsbFunctions::drivePropertiesOpenTheDrivesFolder()
{
    Shell::RecordingShell shell(true);
    QVERIFY(ShowDriveProperties("/media/E/"));
    QCOMPARE(shell.opened().size(), 1);
    // The path is handed over as a file address, with its final slash kept.
    QCOMPARE(shell.opened()[0], QUrl::fromLocalFile("/media/E/"));
    // The shell's answer is passed on, so a folder that could not be opened gives false.
    shell.setAnswer(false);
    QVERIFY(!ShowDriveProperties("/media/E/"));
    QVERIFY(!ShowDriveProperties(QString()));
}

TEGWELL_TEST_MAIN(tst_basFlashUsbFunctions)
#include "tst_basFlashUsbFunctions.moc"
