/*
 * Sets up files held open in temporary folders, registers them with OpenFiles, and checks which
 * ones a release by path closes and which it leaves open. One test goes through UnlockUSB, one
 * calls CloseLockFileHandle with a process id, and the last names a folder that isn't there.
 * Scripted message boxes count what would have been asked.
 */
#include "options/modLockFileInfo.h"
#include "support/AppMain.h"
#include "platform/files/openfiles.h"
#include "platform/system/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The release of the program's own open files on a flash drive.
class tst_modLockFileInfo : public QObject {
    Q_OBJECT
private slots:
    void releasesTheProgramsFilesOnTheDrive();
    void someoneElsesProcessIsNeverTouched();
    void missingDriveIsReportedWithoutABox();
};

void tst_modLockFileInfo::releasesTheProgramsFilesOnTheDrive()
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/E/FileBackups");
    QDir().mkpath(tmp.path() + "/F");
    QFile onDrive(tmp.path() + "/E/FileBackups/APPSETTINGS.INI");
    QFile elsewhere(tmp.path() + "/F/Customer.dat");
    QVERIFY(onDrive.open(QIODevice::WriteOnly));
    QVERIFY(elsewhere.open(QIODevice::WriteOnly));
    OpenFiles::add(&onDrive);
    OpenFiles::add(&elsewhere);
    ScriptedMessageBoxes boxes;
    UnlockUSB(tmp.path() + "/E/");
    QVERIFY(!onDrive.isOpen());
    QVERIFY(elsewhere.isOpen());
    QCOMPARE(boxes.asked().size(), 0);
    // This file is still open and is a local object, so its entry is taken out before it goes out
    // of scope.
    OpenFiles::remove(&elsewhere);
}

void tst_modLockFileInfo::someoneElsesProcessIsNeverTouched()
{
    QTemporaryDir tmp;
    QFile f(tmp.path() + "/a.dat");
    QVERIFY(f.open(QIODevice::WriteOnly));
    OpenFiles::add(&f);
    // Path and process id must both fit. Here the folder is right but the id is one too high; next
    // the id is right but the path is null. Either way the answer is false and the file stays
    // open.
    QVERIFY(!CloseLockFileHandle(tmp.path(), QCoreApplication::applicationPid() + 1));
    QVERIFY(!CloseLockFileHandle(QString(), QCoreApplication::applicationPid()));
    QVERIFY(f.isOpen());
    QVERIFY(CloseLockFileHandle(tmp.path(), QCoreApplication::applicationPid()));
    QVERIFY(!f.isOpen());
}

void tst_modLockFileInfo::missingDriveIsReportedWithoutABox()
{
    ScriptedMessageBoxes boxes;
    UnlockUSB("/nonexistent-drive-for-test/");
    QCOMPARE(boxes.asked().size(), 0);
}

TEGWELL_TEST_MAIN(tst_modLockFileInfo)
#include "tst_modLockFileInfo.moc"
