#include "platform/files/drivecopy.h"
#include "platform/runtime/AppError.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QtTest>

// Copies onto a drive: whole files renamed into place, never through a link.
class tst_drivecopy : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_tmp.reset()); }
    void copyMakesFoldersAndKeepsTheTime();
    void refusalsLeaveNothingBehind_data();
    void refusalsLeaveNothingBehind();
    void syncOfTheFileSystem();

private:
    TempFolder m_tmp;
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

void tst_drivecopy::copyMakesFoldersAndKeepsTheTime()
{
    const QString source = m_tmp.filePath("job.bid");
    putFile(source, QByteArray("job\0bytes", 9));
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 15, 30));
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    for (const auto sync : {drivecopy::Sync::EachFile, drivecopy::Sync::Later}) {
        QVERIFY(drivecopy::copyInto(m_tmp.filePath("E/BidFileBackups/"), "Jobs/2026/job.bid", source, sync).ok);
        const QString copy = m_tmp.filePath("E/BidFileBackups/Jobs/2026/job.bid");
        QCOMPARE(fileBytes(copy), QByteArray("job\0bytes", 9));
        QCOMPARE(QFileInfo(copy).lastModified(), when);
        QCOMPARE(entries(m_tmp.filePath("E/BidFileBackups/Jobs/2026")), QStringList{"job.bid"});
    }
}

void tst_drivecopy::refusalsLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("number");
    QTest::newRow("climbing out") << "../job.bid" << ErrNo::BadFileNameOrNumber;
    QTest::newRow("an empty part") << "Jobs//job.bid" << ErrNo::BadFileNameOrNumber;
    QTest::newRow("a folder holds the name") << "Taken/job.bid" << ErrNo::PathFileAccess;
    QTest::newRow("a file stands for a folder") << "Plain.txt/job.bid" << ErrNo::PathFileAccess;
}

void tst_drivecopy::refusalsLeaveNothingBehind()
{
    QFETCH(QString, relative);
    QFETCH(int, number);
    const QString drive = m_tmp.filePath("E");
    QDir().mkpath(drive + "/Taken/job.bid");
    putFile(drive + "/Plain.txt", "plain");
    putFile(m_tmp.filePath("job.bid"), "job");
    const QStringList before = entries(drive) + entries(drive + "/Taken");
    const drivecopy::Outcome out = drivecopy::copyInto(drive, relative, m_tmp.filePath("job.bid"));
    QVERIFY(!out.ok);
    QCOMPARE(out.number, number);
    QVERIFY(!out.description.isEmpty());
    QCOMPARE(entries(drive) + entries(drive + "/Taken"), before);
    QCOMPARE(entries(drive + "/Taken/job.bid"), QStringList{});
}

void tst_drivecopy::syncOfTheFileSystem()
{
    QVERIFY(drivecopy::syncFileSystem(m_tmp.path()).ok);
    const drivecopy::Outcome gone = drivecopy::syncFileSystem(m_tmp.filePath("missing"));
    QVERIFY(!gone.ok);
    QCOMPARE(gone.number, ErrNo::PathNotFound);
}

QTEST_GUILESS_MAIN(tst_drivecopy)
#include "tst_drivecopy.moc"
