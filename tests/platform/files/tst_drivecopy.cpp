/*
 * Builds small folder trees in a fresh temporary folder, copies files into them or reads them
 * back, then compares names, bytes, times, permissions and error numbers with what is expected. A
 * folder called E plays the drive, and Outside or outside.bid lies beside it as the place a link
 * would lead to. Writing goes through copyInto; reading goes through a Source, which lists entries
 * or opens one as a descriptor that a Writer can copy from. The temporary folder is the state the
 * tests share, and it is reset before each run, so no test depends on another's files.
 */
#include "platform/files/drivecopy.h"
#include "platform/runtime/AppError.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {
// putFile, making the folders on the way.
void putMade(const QString &path, const QByteArray &bytes)
{
    // mkpath also succeeds when the folders already exist, so several files can be put into one
    // folder.
    QDir().mkpath(QFileInfo(path).path());
    putFile(path, bytes);
}
} // namespace

// Copies onto a drive: whole files renamed into place, never through a link;
// reads from a drive from its root down, never through a link.
class tst_drivecopy : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each data row. If the reset fails,
    // the test body is not run.
    void init() { QVERIFY(m_tmp.reset()); }
    void copyMakesFoldersAndKeepsTheTime();
    void refusalsLeaveNothingBehind_data();
    void refusalsLeaveNothingBehind();
    void syncOfTheFileSystem();
    void readingListsLinksWithoutEnteringThem();
    void readingNeverOpensThroughALink();
    void copyIsReadByNoOneTheSourceKeepsOut();
    void copyRemovesTheLeftoversOfItsTarget();

private:
    TempFolder m_tmp;
    // Hidden shows names that begin with a dot, as temporary copies do, and System shows links
    // whose target is gone. Without them a leftover could go unnoticed.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

void tst_drivecopy::copyMakesFoldersAndKeepsTheTime()
{
    const QString source = m_tmp.filePath("job.bid");
    // The length is given because the text holds a zero byte: 3 + 1 + 5 = 9. Without it the array
    // would end after "job".
    putFile(source, QByteArray("job\0bytes", 9));
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 15, 30));
    {
        // setFileTime needs an open file. The block closes it again before the copy reads the
        // source.
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The second pass finds the first pass's copy in place, so it also checks that an existing
    // file is replaced.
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
    // Seen from E, this path names the source file itself, one folder up.
    QTest::newRow("climbing out") << "../job.bid" << ErrNo::BadFileNameOrNumber;
    QTest::newRow("an empty part") << "Jobs//job.bid" << ErrNo::BadFileNameOrNumber;
    QTest::newRow("a folder holds the name") << "Taken/job.bid" << ErrNo::PathFileAccess;
    QTest::newRow("a file stands for a folder") << "Plain.txt/job.bid" << ErrNo::PathFileAccess;
    QTest::newRow("a link to a file holds the name") << "Linked.bid" << ErrNo::PathFileAccess;
}

void tst_drivecopy::refusalsLeaveNothingBehind()
{
    QFETCH(QString, relative);
    QFETCH(int, number);
    const QString drive = m_tmp.filePath("E");
    // mkpath makes job.bid a folder here, so the file's name is already taken by something a file
    // cannot replace.
    QDir().mkpath(drive + "/Taken/job.bid");
    putFile(drive + "/Plain.txt", "plain");
    putFile(m_tmp.filePath("job.bid"), "job");
    putFile(m_tmp.filePath("outside.bid"), "outside");
    QVERIFY(QFile::link(m_tmp.filePath("outside.bid"), drive + "/Linked.bid"));
    // Taken before the copy, hidden names included, so a temporary file left by a refused copy
    // makes the later comparison fail.
    const QStringList before = entries(drive) + entries(drive + "/Taken");
    const drivecopy::Outcome out = drivecopy::copyInto(drive, relative, m_tmp.filePath("job.bid"));
    QVERIFY(!out.ok);
    QCOMPARE(out.number, number);
    QVERIFY(!out.description.isEmpty());
    QCOMPARE(entries(drive) + entries(drive + "/Taken"), before);
    QCOMPARE(entries(drive + "/Taken/job.bid"), QStringList{});
    // The link must still be a link and its target unchanged: this rules out both replacing the
    // link and writing through it.
    QCOMPARE(QFile::symLinkTarget(drive + "/Linked.bid"), m_tmp.filePath("outside.bid"));
    QCOMPARE(fileBytes(m_tmp.filePath("outside.bid")), QByteArray("outside"));
}

void tst_drivecopy::syncOfTheFileSystem()
{
    QVERIFY(drivecopy::syncFileSystem(m_tmp.path()).ok);
    const drivecopy::Outcome gone = drivecopy::syncFileSystem(m_tmp.filePath("missing"));
    QVERIFY(!gone.ok);
    QCOMPARE(gone.number, ErrNo::PathNotFound);
}

void tst_drivecopy::readingListsLinksWithoutEnteringThem()
{
    const QString drive = m_tmp.filePath("E");
    const QString outside = m_tmp.filePath("Outside");
    putMade(outside + "/evil.bid", "outside");
    putMade(drive + "/Bids/b.bid", "bb");
    putMade(drive + "/Bids/a.bid", "a");
    putMade(drive + "/Bids/Jobs/2026/c.bid", "c");
    putMade(drive + "/Bids/.hidden/d.bid", "d");
    QVERIFY(QFile::link(outside, drive + "/Bids/Jobs/Old"));
    QVERIFY(QFile::link(outside + "/evil.bid", drive + "/Bids/Jobs/evil.bid"));
    // Shows each entry as its size or "link" and its relative path. A failure adds its description
    // to the list, so it breaks the comparison instead of passing as a short list.
    auto listed = [&](const QString &folder, bool recursive) {
        drivecopy::Source source(drive + "/", folder);
        drivecopy::Outcome out;
        QStringList shown;
        for (const drivecopy::Source::Entry &e : source.list(recursive, &out))
            shown << (e.link ? "link " : QString("%1 ").arg(e.size)) + e.relative;
        if (!out.ok)
            shown << out.description;
        return shown;
    };
    // A folder's own files and links come before the contents of its subfolders, so
    // Jobs/2026/c.bid is last. Old sorts before evil.bid because capitals come first. Nothing from
    // .hidden is listed.
    QCOMPARE(listed(drive + "/Bids", true), (QStringList{"1 a.bid", "2 b.bid", "link Jobs/Old",
                                                         "link Jobs/evil.bid", "1 Jobs/2026/c.bid"}));
    QCOMPARE(listed(drive + "/Bids", false), (QStringList{"1 a.bid", "2 b.bid"}));
    // When the folder asked for is itself a link, the result is one link entry with an empty
    // relative path.
    QCOMPARE(listed(drive + "/Bids/Jobs/Old", true), QStringList{"link "});
    // A missing folder gives an empty list and no error.
    QCOMPARE(listed(drive + "/Missing", true), QStringList{});
}

// The walk's checks hold when the drive changes between the listing and the
// copy: each part of a file's way is opened without following a link.
void tst_drivecopy::readingNeverOpensThroughALink()
{
    const QString drive = m_tmp.filePath("E");
    const QString outside = m_tmp.filePath("Outside");
    putMade(outside + "/Jobs/a.bid", "outside");
    putMade(drive + "/Bids/Jobs/a.bid", "drive");
    // The same Source is used before and after the folder is swapped for a link, so its checks
    // must hold at each opening.
    drivecopy::Source source(drive, drive + "/Bids");
    drivecopy::Outcome out;
    const int fd = source.openFile("Jobs/a.bid", &out);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(QDir(drive + "/Bids/Jobs").removeRecursively());
    // The link leads to a folder that also holds a.bid, so following it would succeed and give the
    // outside bytes.
    QVERIFY(QFile::link(outside + "/Jobs", drive + "/Bids/Jobs"));
    QCOMPARE(source.openFile("Jobs/a.bid", &out), -1);
    QVERIFY2(out.description.contains("a link"), qPrintable(out.description));
    // This removes the link, not the folder it leads to. Next the last part of the path becomes
    // the link, instead of a folder on the way.
    QVERIFY(QFile::remove(drive + "/Bids/Jobs"));
    QDir().mkpath(drive + "/Bids/Jobs");
    QVERIFY(QFile::link(outside + "/Jobs/a.bid", drive + "/Bids/Jobs/a.bid"));
    QCOMPARE(source.openFile("Jobs/a.bid", &out), -1);
    QCOMPARE(source.openFile("../Outside/Jobs/a.bid", &out), -1);

    // A copy from what was opened writes the drive's bytes.
    putMade(drive + "/Bids/Jobs/b.bid", "drive b");
    const int b = source.openFile("Jobs/b.bid", &out);
    QVERIFY(b >= 0);
    drivecopy::Writer writer(m_tmp.filePath("Data"));
    QVERIFY(writer.copy("Jobs/b.bid", b, drive + "/Bids/Jobs/b.bid", drivecopy::Sync::Later).ok);
    ::close(b);
    QCOMPARE(fileBytes(m_tmp.filePath("Data/Jobs/b.bid")), QByteArray("drive b"));
}

void tst_drivecopy::copyIsReadByNoOneTheSourceKeepsOut()
{
    const QString source = m_tmp.filePath("Appsettings.ini");
    putFile(source, "[EmailSettings]\r\nTextPassWord=pw\r\n");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    const auto all = owner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // A mask of 022 leaves mode 0644 whole, while 077 would cut a new file to 0600. Fixing it
    // keeps the result independent of the caller's mask.
    const mode_t before = ::umask(022);
    // The mask belongs to the whole process, and a failed QVERIFY returns early, so the guard
    // restores it on each way out.
    const auto restore = qScopeGuard([before] { ::umask(before); });
    // The owner-only copy comes first, so the second pass must widen an existing 0600 target to
    // 0644.
    for (const auto mode : {owner, all}) {
        // The source also gets execute bits, which mode lacks; the comparison below therefore
        // expects the copy to drop them.
        QVERIFY(QFile::setPermissions(source, mode | QFileDevice::ExeOwner | QFileDevice::ExeUser));
        QVERIFY(drivecopy::copyInto(m_tmp.filePath("E/FileBackups"), "Appsettings.ini", source).ok);
        const auto copied = QFileInfo(m_tmp.filePath("E/FileBackups/Appsettings.ini")).permissions();
        QCOMPARE(copied & 0x7777, mode & 0x7777);
    }
}

// A copy killed before its rename leaves its hidden copy; the next copy of
// that file removes it, and nothing else: no other file's, no name of
// another pattern, no link or folder, no copy that a running copy holds.
void tst_drivecopy::copyRemovesTheLeftoversOfItsTarget()
{
    const QString drive = m_tmp.path() + "/FileBackups/";
    // The removable names have a dot, the target's name, a dot, eight lower-case hex digits and
    // .tmp.
    const QStringList gone{".Appsettings.ini.0a1b2c3d.tmp", ".Appsettings.ini.ffffffff.tmp"};
    // Each name misses the pattern in one way or more: capitals, seven digits, a further ending,
    // nine digits without .tmp, another file, no leading dot. The first differs from a removable
    // name only in case, so the test needs a case-sensitive file system.
    const QStringList kept{".Appsettings.ini.0A1B2C3D.tmp", ".Appsettings.ini.0a1b2c3.tmp",
                           ".Appsettings.ini.0a1b2c3d.tmp.bak", ".Appsettings.ini.0a1b2c3d4",
                           ".Customer.dat.0a1b2c3d.tmp", "Appsettings.ini.0a1b2c3d.tmp", ".Appsettings.ini.held0000.tmp"};
    for (const QString &name : gone + kept)
        putMade(drive + name, "left");
    QVERIFY(QFile::link(drive + ".Customer.dat.0a1b2c3d.tmp", drive + ".Appsettings.ini.11111111.tmp"));
    QVERIFY(QDir().mkpath(drive + ".Appsettings.ini.22222222.tmp"));
    // A copy running in another program holds its own.
    QVERIFY(QFile::rename(drive + ".Appsettings.ini.held0000.tmp", drive + ".Appsettings.ini.12345678.tmp"));
    const int held = ::open(QFile::encodeName(drive + ".Appsettings.ini.12345678.tmp").constData(), O_RDONLY);
    // A flock lock belongs to the open file description, so a separate open of this file conflicts
    // with it even within one process. That lets this descriptor stand for another program until
    // it is closed after the copy.
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    putFile(m_tmp.filePath("Appsettings.ini"), "settings");

    QVERIFY(drivecopy::copyInto(drive, "Appsettings.ini", m_tmp.filePath("Appsettings.ini")).ok);
    ::close(held);
    // The held file was renamed after the list was made, so its expected name is changed to match.
    QStringList left = kept;
    left.replaceInStrings(".held0000.", ".12345678.");
    left << ".Appsettings.ini.11111111.tmp" << ".Appsettings.ini.22222222.tmp" << "Appsettings.ini";
    left.sort();
    // Listed directly because the sort must respect case, as left.sort() does; the default order
    // used by entries() ignores it.
    QCOMPARE(QDir(drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             left);
    QCOMPARE(fileBytes(drive + "Appsettings.ini"), QByteArray("settings"));
}

QTEST_GUILESS_MAIN(tst_drivecopy)
#include "tst_drivecopy.moc"
