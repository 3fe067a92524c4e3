/*
 * Checks a registry of open QFile objects that can close those lying under a given drive's root
 * folder. The path test is tried alone on a table of paths, then real files in a temporary folder
 * are registered and closed by root. The registry is shared by the whole process, so each test has
 * to leave it empty for the next one's counts to hold.
 */
#include "platform/files/openfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The registry of files the program holds open, and their release by drive.
class tst_openfiles : public QObject {
    Q_OBJECT
private slots:
    void liesUnderIsAPathPrefix_data();
    void liesUnderIsAPathPrefix();
    void closesOnlyRegisteredFilesUnderTheDrive();
    void destroyedFilesLeaveTheRegistry();
};

void tst_openfiles::liesUnderIsAPathPrefix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("under");
    QTest::newRow("in the drive's folder") << "/media/E/FileBackups/a.ini" << "/media/E" << true;
    QTest::newRow("root with slash") << "/media/E/a.ini" << "/media/E/" << true;
    QTest::newRow("the root itself") << "/media/E" << "/media/E" << true;
    // /media/E2 starts with the letters of /media/E, so a bare text prefix would match; the root
    // has to end at a folder boundary.
    QTest::newRow("a longer folder name") << "/media/E2/a.ini" << "/media/E" << false;
    QTest::newRow("the root's name inside another path") << "/home/media/E/a.ini" << "/media/E" << false;
    // The dots are resolved before comparing: this path is really /media/F/a.ini.
    QTest::newRow("dot-dot out of the drive") << "/media/E/../F/a.ini" << "/media/E" << false;
    QTest::newRow("empty root") << "/media/E/a.ini" << "" << false;
}

void tst_openfiles::liesUnderIsAPathPrefix()
{
    QFETCH(QString, path);
    QFETCH(QString, root);
    QTEST(OpenFiles::liesUnder(path, root), "under");
}

void tst_openfiles::closesOnlyRegisteredFilesUnderTheDrive()
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/E/FileBackups");
    QDir().mkpath(tmp.path() + "/E2");
    QFile onDrive(tmp.path() + "/E/FileBackups/Customer.dat");
    QFile besideDrive(tmp.path() + "/E2/Customer.dat");
    QFile unregistered(tmp.path() + "/E/other.dat");
    for (QFile *f : {&onDrive, &besideDrive, &unregistered})
        QVERIFY(f->open(QIODevice::WriteOnly));
    OpenFiles::add(&onDrive);
    // Adding the same file twice keeps one entry, so the list below has 2 and not 3.
    OpenFiles::add(&onDrive);
    OpenFiles::add(&besideDrive);
    QCOMPARE(OpenFiles::list().size(), 2);
    QCOMPARE(OpenFiles::closeUnder(tmp.path() + "/E/"), 1);
    QVERIFY(!onDrive.isOpen());
    QVERIFY(besideDrive.isOpen());
    QVERIFY(unregistered.isOpen());
    OpenFiles::remove(&onDrive);
    OpenFiles::remove(&besideDrive);
    QCOMPARE(OpenFiles::list().size(), 0);
}

void tst_openfiles::destroyedFilesLeaveTheRegistry()
{
    QTemporaryDir tmp;
    {
        // The file goes out of scope still open and without remove(), so its destruction alone
        // must clear the entry.
        QFile f(tmp.path() + "/a.dat");
        QVERIFY(f.open(QIODevice::WriteOnly));
        OpenFiles::add(&f);
        QCOMPARE(OpenFiles::list().size(), 1);
    }
    QCOMPARE(OpenFiles::list().size(), 0);
    QCOMPARE(OpenFiles::closeUnder(tmp.path()), 0);
}

QTEST_GUILESS_MAIN(tst_openfiles)
#include "tst_openfiles.moc"
