#include "app/globals.h"
#include "options/Backuper.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QtTest>

// The copy of one saved job file into the flash drive's backup folder.
class tst_Backuper : public QObject {
    Q_OBJECT
private slots:
    void init();
    void copiesUnderTheRelativePath_data();
    void copiesUnderTheRelativePath();
    void missingFileCopiesNothing();
    void fileOutsideTheInputFolderIsReported_data();
    void fileOutsideTheInputFolderIsReported();

private:
    TempFolder m_tmp;
    QString root() const { return m_tmp.path() + "/Tegwell"; }
    QString backups() const { return m_tmp.path() + "/E/BidFileBackups"; }
};

void tst_Backuper::init()
{
    QVERIFY(m_tmp.reset());
    QDir().mkpath(root() + "/Jobs/2026");
    QDir().mkpath(backups());
    gDataRoot = root();
}

void tst_Backuper::copiesUnderTheRelativePath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("in the root folder") << "Smith 12 Oak St.bid";
    QTest::newRow("below it") << "Jobs/2026/Smith 12 Oak St.bid";
}

void tst_Backuper::copiesUnderTheRelativePath()
{
    QFETCH(QString, relative);
    putFile(root() + '/' + relative, "new job");
    QDir().mkpath(QFileInfo(backups() + '/' + relative).path());
    putFile(backups() + '/' + relative, "an older but longer copy");
    ScriptedMessageBoxes boxes;
    Backuper b;
    b.SetFolders(root(), backups());
    QCOMPARE(b.inputFolder(), root() + '/');
    QCOMPARE(b.outputFolder(), backups() + '/');
    b.BackupOneFile(root() + '/' + relative);
    QCOMPARE(fileBytes(backups() + '/' + relative), QByteArray("new job"));
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_Backuper::missingFileCopiesNothing()
{
    ScriptedMessageBoxes boxes;
    Backuper b;
    b.SetFolders(root(), backups() + '/');
    b.BackupOneFile(root() + "/Gone.bid");
    QVERIFY(QDir(backups()).isEmpty());
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_Backuper::fileOutsideTheInputFolderIsReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("another folder") << "/Elsewhere/Job.bid";
    QTest::newRow("climbing out") << "/Tegwell/../Elsewhere/Job.bid";
    QTest::newRow("a sibling sharing the prefix") << "/TegwellOld/Job.bid";
}

void tst_Backuper::fileOutsideTheInputFolderIsReported()
{
    QFETCH(QString, file);
    QDir().mkpath(m_tmp.path() + "/Elsewhere");
    QDir().mkpath(m_tmp.path() + "/TegwellOld");
    putFile(m_tmp.path() + "/Elsewhere/Job.bid", "job");
    putFile(m_tmp.path() + "/TegwellOld/Job.bid", "job");
    ScriptedMessageBoxes boxes;
    Backuper b;
    b.SetFolders(root(), backups());
    b.BackupOneFile(m_tmp.path() + file);
    QCOMPARE(boxes.asked().size(), 1); // the error reporter's box
    QVERIFY(boxes.asked()[0].prompt.contains("Public Sub BackupOneFile(ByVal fname As String)"));
    QVERIFY(QDir(backups()).isEmpty());
    QCOMPARE(QDir(m_tmp.path() + "/E").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"BidFileBackups"});
}

QTEST_MAIN(tst_Backuper)
#include "tst_Backuper.moc"
