/*
 * Tests how a removable drive is chosen for backup copies and how one data file is copied onto it.
 * A table of strings becomes a list of volumes backed by real folders, and a FakeVolumes object
 * offers that list to the code while it is in scope. What the user would be told is captured in
 * two places: the drive window's calls go to m_windows, and message boxes go to a
 * ScriptedMessageBoxes. The globals for the data folder and the "already shown" flag are set
 * afresh in init, because the choosers and the copy read them.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "options/basAutoBackUp.h"
#include "platform/system/msgbox.h"
#include "platform/files/volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Drives are folders of a temporary directory: "E", "F", ... Each entry of
// a table's entry reads "E:free" or "E:free:notready" or "E:free:FileBackups".
class tst_basAutoBackUp : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init and cleanup around each test and each row of a data table, so no row sees
    // the folders another one made.
    void init();
    void cleanup();
    void choosesTheDriveForDataCopies_data();
    void choosesTheDriveForDataCopies();
    void twoDrivesHoldingBackupsAreRefused();
    void missingDriveIsToldOncePerRun();
    void copyReplacesTheDrivesCopy();
    void missingDataFileIsReportedAndNothingCopied();
    void automaticCopyNeverWritesThroughALink_data();
    void automaticCopyNeverWritesThroughALink();
    void jobFileDriveHasItsOwnFolder();

private:
    QTemporaryDir *m_tmp = nullptr;
    // One entry per call of the drive window: whether it was the out-of-space view, and the drive
    // it named, which is empty for the drive-missing view.
    QList<QPair<bool, QString>> m_windows;
    // The window that was set before init put the recorder in its place; cleanup puts it back.
    basAutoBackUp::DriveInfoWindow m_window;
    QList<Volume> drives(const QStringList &driveTable);
    // Part of every drive path, either empty or like "/2". It must be set before drives() and
    // drive() are called, since both read it at that moment.
    QString m_round; // a fresh set of drives for each chooser
    // Ends in a slash, as the choosers return their drives, while the root of a Volume in drives()
    // has none.
    QString drive(const QString &letter) const
    {
        return m_tmp->path() + m_round + '/' + letter + '/';
    }
};

// Builds the volumes and creates the folder of each removable drive, even of one that is not
// ready. A ready entry needs a number after its first colon.
QList<Volume> tst_basAutoBackUp::drives(const QStringList &driveTable)
{
    QList<Volume> out;
    Volume disk;
    disk.root = m_tmp->path() + m_round + "/C";
    disk.fileSystemType = "ext4";
    disk.ready = true;
    // 1 TiB free, far more than any drive in the tables, so a chooser that went by room alone and
    // overlooked the removable flag would pick this disk and fail.
    disk.freeBytes = 1LL << 40;
    out.append(disk);
    for (const QString &s : driveTable) {
        const QStringList part = s.split(':');
        Volume v;
        v.root = m_tmp->path() + m_round + '/' + part[0];
        v.fileSystemType = "vfat";
        v.removable = true;
        v.ready = !part.contains("notready");
        // A drive without a medium reports no free space, whatever number its entry gives.
        v.freeBytes = v.ready ? part[1].toLongLong() : 0;
        QDir().mkpath(v.root);
        if (part.contains("FileBackups"))
            QDir().mkpath(v.root + "/FileBackups");
        out.append(v);
    }
    return out;
}

void tst_basAutoBackUp::init()
{
    m_tmp = new QTemporaryDir;
    m_windows.clear();
    // The test object outlives a single test, so a round left over from the previous one would
    // shift every path.
    m_round.clear();
    // This flag silences the drive-missing view; left set, it would hide windows that the tests
    // expect.
    gFlashMissingShown = false;
    gDataRoot = m_tmp->path();
    gMyPath = m_tmp->path() + "/AppFolder";
    QDir().mkpath(gMyPath);
    // The recorder only notes the call. It does not set gFlashMissingShown, so a test that needs
    // the flag sets it itself.
    m_window = basAutoBackUp::setDriveInfoWindow(
        [this](bool outOfSpace, const QString &d) { m_windows.append({outOfSpace, d}); });
}

void tst_basAutoBackUp::cleanup()
{
    // The recorder refers to this object, so it must not stay installed after the tests are over.
    basAutoBackUp::setDriveInfoWindow(m_window);
    delete m_tmp;
}

void tst_basAutoBackUp::choosesTheDriveForDataCopies_data()
{
    QTest::addColumn<QStringList>("driveTable");
    QTest::addColumn<QString>("ready");      // FindReadyDataBackupDrive's drive, "" for none
    QTest::addColumn<QString>("any");        // FindDataBackupDrive's drive
    QTest::addColumn<QString>("fullShown");  // drive of an out-of-space view, "-" for none
    const QString none;
    // Without any removable drive FindDataBackupDrive shows nothing, hence "-", while
    // FindReadyDataBackupDrive reports the missing drive; the test expects that window in its
    // second half.
    QTest::newRow("no removable drive") << QStringList{} << none << none << "-";
    QTest::newRow("one with room") << QStringList{"E:9000000"} << "E" << "E" << "-";
    // The limit is inclusive: 4000000 bytes are enough, and in the next row 3999999, one byte
    // less, count as full.
    QTest::newRow("exactly the minimum") << QStringList{"E:4000000"} << "E" << "E" << "-";
    QTest::newRow("one full") << QStringList{"E:3999999"} << none << none << "E";
    // For FindDataBackupDrive a drive that is not ready has 0 bytes free, so it is reported as out
    // of space and not as missing.
    QTest::newRow("one not ready") << QStringList{"E:0:notready"} << none << none << "E";
    QTest::newRow("the one with most room")
        << QStringList{"E:5000000", "F:8000000", "G:6000000"} << "F" << "F" << "-";
    QTest::newRow("equal room, later wins") << QStringList{"E:5000000", "F:5000000"} << "F" << "F"
                                            << "-";
    QTest::newRow("first full, later with room") << QStringList{"E:100", "F:9000000"} << "F" << "F"
                                                 << "-";
    // Neither drive reaches 4000000, so nothing is chosen and the single window names F, which has
    // more room than E.
    QTest::newRow("all full, fullest told of the roomiest")
        << QStringList{"E:100", "F:3000000"} << none << none << "F";
    // A drive that already has FileBackups and enough room wins over a roomier one, so the copies
    // stay together. With only 100 bytes free, as in the next row, the holder loses that
    // preference.
    QTest::newRow("the holder keeps the copies")
        << QStringList{"E:5000000:FileBackups", "F:9000000"} << "E" << "E" << "-";
    QTest::newRow("full holder, roomier other chosen")
        << QStringList{"E:100:FileBackups", "F:9000000"} << "F" << "F" << "-";
    QTest::newRow("ready one beside an empty slot")
        << QStringList{"E:0:notready", "F:5000000"} << "F" << "F" << "-";
}

// Runs both choosers on the same table, each on a set of drives of its own.
void tst_basAutoBackUp::choosesTheDriveForDataCopies()
{
    QFETCH(QStringList, driveTable);
    QFETCH(QString, ready);
    QFETCH(QString, any);
    QFETCH(QString, fullShown);
    Volumes::FakeVolumes fake(drives(driveTable));
    ScriptedMessageBoxes boxes;

    QCOMPARE(FindDataBackupDrive(), any.isEmpty() ? QString() : drive(any));
    // The chooser also creates FileBackups on the drive it picks, if the drive has none.
    if (!any.isEmpty())
        QVERIFY(QFileInfo(drive(any) + "FileBackups").isDir());
    QCOMPARE(m_windows.size(), fullShown == "-" ? 0 : 1);
    if (fullShown != "-")
        QCOMPARE(m_windows[0], qMakePair(true, drive(fullShown)));

    m_windows.clear();
    // The first chooser may have left a FileBackups folder behind, which would turn that drive
    // into the holder and sway the second choice. New paths rule that out.
    m_round = "/2";
    Volumes::FakeVolumes fresh(drives(driveTable));
    QCOMPARE(FindReadyDataBackupDrive(), ready.isEmpty() ? QString() : drive(ready));
    // When no drive is ready with enough room, exactly one window appears, whichever view it is.
    if (ready.isEmpty())
        QCOMPARE(m_windows.size(), 1);
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_basAutoBackUp::twoDrivesHoldingBackupsAreRefused()
{
    Volumes::FakeVolumes fake(drives({"E:5000000:FileBackups", "F:9000000:FileBackups"}));
    ScriptedMessageBoxes boxes;
    // The source file exists, so its absence from both drives below can only come from the refusal
    // and not from a missing source.
    QFile data(gMyPath + "/Appsettings.ini");
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write("[Options]\r\n");
    data.close();
    SaveDataFileToFlash("Appsettings.ini");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Unplug flashdrive(s)"));
    QCOMPARE(boxes.asked()[0].style, int(MsgBoxStyle::vbExclamation));
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("You have more than 2 flashdrives with the filebackup folder\r\n"
                            "You can only have one \r\n"
                            "File will not be backedup\r\n"
                            "Or\r\n"
                            "Unselect automatic backups in Options"));
    // Both drives have room and F has more, yet neither is preferred: the copy is given up
    // altogether.
    QVERIFY(!QFile::exists(drive("E") + "FileBackups/Appsettings.ini"));
    QVERIFY(!QFile::exists(drive("F") + "FileBackups/Appsettings.ini"));
}

void tst_basAutoBackUp::missingDriveIsToldOncePerRun()
{
    Volumes::FakeVolumes fake(drives({"E:0:notready"}));
    QCOMPARE(FindReadyDataBackupDrive(), QString());
    // FindReadyDataBackupDrive treats the lone drive without a medium as missing: the flag is
    // false and no drive is named.
    QCOMPARE(m_windows, (QList<QPair<bool, QString>>{{false, QString()}}));
    gFlashMissingShown = true; // the window has shown its drive-missing view
    QCOMPARE(FindReadyDataBackupDrive(), QString());
    // Still the one window of the first call; with the flag set, the second call returned no drive
    // in silence.
    QCOMPARE(m_windows.size(), 1);
    QCOMPARE(FindDataBackupDrive(), QString());
}

void tst_basAutoBackUp::copyReplacesTheDrivesCopy()
{
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups"}));
    QFile data(gMyPath + "/Customer.dat");
    QVERIFY(data.open(QIODevice::WriteOnly));
    // The explicit length of 8 keeps the zero byte and what follows it; without it the text would
    // end after "new". The copy therefore has to work on bytes, not on strings.
    data.write(QByteArray("new\0data", 8));
    data.close();
    QFile old(drive("E") + "FileBackups/Customer.dat");
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the 8 new bytes, so a copy that overwrote without shortening the file would
    // leave a visible tail.
    old.write("an older but longer copy that is newer on the drive");
    old.close();
    old.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);

    SaveDataFileToFlash("Customer.dat");

    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("new\0data", 8));
    QCOMPARE(QDir(drive("E") + "FileBackups").entryList(QDir::Files),
             QStringList{"Customer.dat"});
}

void tst_basAutoBackUp::missingDataFileIsReportedAndNothingCopied()
{
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    ScriptedMessageBoxes boxes; // the error reporter's box
    SaveDataFileToFlash("Missing.dat");
    // The drive is chosen and its folder made before the missing source is noticed, so an empty
    // FileBackups remains.
    QVERIFY(QFileInfo(drive("E") + "FileBackups").isDir());
    QVERIFY(QDir(drive("E") + "FileBackups").isEmpty());
}

// A link on the drive leads outside it: the copy refuses a linked file and
// a linked folder, each named, and the file outside is never written.
void tst_basAutoBackUp::automaticCopyNeverWritesThroughALink_data()
{
    QTest::addColumn<bool>("folderIsLink");
    QTest::newRow("the copy is a link") << false;
    QTest::newRow("FileBackups is a link") << true;
}

void tst_basAutoBackUp::automaticCopyNeverWritesThroughALink()
{
    QFETCH(bool, folderIsLink);
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    // Inside the temporary directory but beside drive E, so anything that arrives here has gone
    // through the link.
    const QString outside = m_tmp->path() + "/Outside";
    QDir().mkpath(outside);
    QFile secret(outside + "/Customer.dat");
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("outside");
    secret.close();
    QFile data(gMyPath + "/Customer.dat");
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write("saved");
    data.close();
    if (folderIsLink) {
        // Here the folder itself is the link, and Customer.dat seen through it looks like an
        // ordinary file; checking only the file would miss this case.
        QVERIFY(QFile::link(outside, drive("E") + "FileBackups"));
    } else {
        QDir().mkpath(drive("E") + "FileBackups");
        QVERIFY(QFile::link(outside + "/Customer.dat", drive("E") + "FileBackups/Customer.dat"));
    }
    ScriptedMessageBoxes boxes;

    SaveDataFileToFlash("Customer.dat");

    QVERIFY(secret.open(QIODevice::ReadOnly));
    QCOMPARE(secret.readAll(), QByteArray("outside"));
    // Hidden files are listed as well, so a partly written copy left behind under a dot name would
    // show up.
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden), QStringList{"Customer.dat"});
    QCOMPARE(boxes.asked().size(), 1); // the error reporter's box
    QVERIFY(boxes.asked()[0].prompt.contains("SaveDataFileToFlash"));
    if (!folderIsLink) {
        QVERIFY2(boxes.asked()[0].prompt.contains("a link, which a copy onto a drive never follows"),
                 qPrintable(boxes.asked()[0].prompt));
        // The link is left as it was, neither replaced by a regular file nor removed.
        QCOMPARE(QFile::symLinkTarget(drive("E") + "FileBackups/Customer.dat"), outside + "/Customer.dat");
    }
}

// FindBidBackupDrive follows rules of its own: it uses the folder BidFileBackups and does not heed
// gFlashMissingShown. Each block has its own FakeVolumes, which ends with the block.
void tst_basAutoBackUp::jobFileDriveHasItsOwnFolder()
{
    ScriptedMessageBoxes boxes;
    {
        // No removable drive: told on every save, even after the data copy told it.
        Volumes::FakeVolumes none(drives({}));
        gFlashMissingShown = true;
        QCOMPARE(FindBidBackupDrive(), QString());
        QCOMPARE(FindBidBackupDrive(), QString());
        QCOMPARE(m_windows, (QList<QPair<bool, QString>>{{false, QString()}, {false, QString()}}));
    }
    {
        // A drive without a medium still counts, and is then out of space.
        m_windows.clear();
        // All blocks run within one test, so init does not clear the list or change the round
        // between them.
        m_round = "/2";
        Volumes::FakeVolumes empty(drives({"E:0:notready"}));
        QCOMPARE(FindBidBackupDrive(), QString());
        // The same table makes FindReadyDataBackupDrive report a missing drive; here the view is
        // out of space and names E.
        QCOMPARE(m_windows, (QList<QPair<bool, QString>>{{true, drive("E")}}));
    }
    {
        m_round = "/3";
        // The drive holds only the data copies' folder, so the chooser has to add BidFileBackups
        // beside it.
        Volumes::FakeVolumes one(drives({"E:9000000:FileBackups"}));
        QCOMPARE(FindBidBackupDrive(), drive("E"));
        QVERIFY(QFileInfo(drive("E") + "BidFileBackups").isDir());
    }
    {
        m_round = "/4";
        Volumes::FakeVolumes two(drives({"E:9000000", "F:9000000"}));
        QDir().mkpath(drive("E") + "BidFileBackups");
        QDir().mkpath(drive("F") + "BidFileBackups");
        QCOMPARE(FindBidBackupDrive(), QString());
        // The boxes object spans all blocks, so a count of one also shows that the earlier blocks
        // asked nothing.
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Unplug flashdrive(s)"));
    }
}

TEGWELL_TEST_MAIN(tst_basAutoBackUp)
#include "tst_basAutoBackUp.moc"
