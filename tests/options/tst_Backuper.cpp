/*
 * Runs the backup control against real files in a temporary folder, both for single job files and
 * for whole runs, and checks what lands on the drive, what is counted and which events come out.
 * init() lays out a data folder and, beside it, a backup folder; a test fills them, sets folders,
 * types and options on a Backuper, and calls BackupOneFile() or start(). Whole runs are followed
 * through Events, which turns the signals into text lines, and through tree(), which lists what
 * was copied. Both folders lie under one parent, so tests can put files outside either of them.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "options/Backuper.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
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
    // Whole runs.
    void filterSelects_data();
    void filterSelects();
    void minuteRuleDecidesTheOverwrite_data();
    void minuteRuleDecidesTheOverwrite();
    void overwriteOffKeepsExistingCopies();
    void dryRunCountsAndCopiesNothing();
    void recursionWalksThreeLevelsOnce();
    void recursionOffCountsAndCopiesTheTopOnly();
    void emptyTypeListWarnsAndRaisesNothing();
    void restoreWordsTheNoFilesWarning();
    void eventsComeInOrder();
    void symbolicLinksAreNotFollowed();
    void linksOnTheDriveAreNeverWrittenThrough_data();
    void linksOnTheDriveAreNeverWrittenThrough();
    void oneFileCopyNeverWritesThroughALink_data();
    void oneFileCopyNeverWritesThroughALink();
    void copyKeepsTheSourceTime();
    void cancelStopsAfterTheCurrentFile();
    void setFoldersAndBufferSize();
    void controlKeepsItsSize();

private:
    // Input and output are siblings below this folder: Tegwell stands for the data folder and E
    // for the drive.
    TempFolder m_tmp;
    QString root() const { return m_tmp.path() + "/Tegwell"; }
    QString backups() const { return m_tmp.path() + "/E/BidFileBackups"; }
};

void tst_Backuper::init()
{
    // Both folders must exist before a row starts: tests link, remove or list the backup folder
    // without creating it, and several expect it to be empty.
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
    // The old copy is 24 bytes and the new one 7. A copy that wrote over the start without cutting
    // the rest would leave old text behind and fail the comparison below.
    putFile(backups() + '/' + relative, "an older but longer copy");
    ScriptedMessageBoxes boxes;
    Backuper b;
    b.SetFolders(root(), backups());
    // SetFolders() ends both paths with one slash whether or not the caller gave it; the next test
    // passes the output folder with a slash already there.
    QCOMPARE(b.inputFolder(), root() + '/');
    QCOMPARE(b.outputFolder(), backups() + '/');
    b.BackupOneFile(root() + '/' + relative);
    QCOMPARE(fileBytes(backups() + '/' + relative), QByteArray("new job"));
    QCOMPARE(boxes.asked().size(), 0);
}

// A source that does not exist is passed over in silence, with no box and no empty folder left in
// the backup. This differs from a file outside the input folder, which is reported.
void tst_Backuper::missingFileCopiesNothing()
{
    ScriptedMessageBoxes boxes;
    Backuper b;
    b.SetFolders(root(), backups() + '/');
    b.BackupOneFile(root() + "/Gone.bid");
    QVERIFY(QDir(backups()).isEmpty());
    QCOMPARE(boxes.asked().size(), 0);
}

// Comparing path beginnings is not enough. "/Tegwell/../Elsewhere" begins with the input folder
// but leads out of it, and "/TegwellOld" shares its letters but not its closing slash.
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
    // The files really exist, so the box can only come from where they lie and not from their
    // being missing.
    putFile(m_tmp.path() + "/Elsewhere/Job.bid", "job");
    putFile(m_tmp.path() + "/TegwellOld/Job.bid", "job");
    ScriptedMessageBoxes boxes;
    Backuper b;
    b.SetFolders(root(), backups());
    b.BackupOneFile(m_tmp.path() + file);
    QCOMPARE(boxes.asked().size(), 1); // the error reporter's box
    QVERIFY(boxes.asked()[0].prompt.contains("Public Sub BackupOneFile(ByVal fname As String)"));
    QVERIFY(QDir(backups()).isEmpty());
    // Looks one level above the backup folder as well: "../Elsewhere/Job.bid" joined to the backup
    // path would land in E/Elsewhere, where the check above would not see it.
    QCOMPARE(QDir(m_tmp.path() + "/E").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"BidFileBackups"});
}

namespace {
// Makes the parent folders and writes one byte unless told otherwise, which is why sizes of 1 turn
// up in the expected figures. Without a valid time the file keeps the present one. QVERIFY here
// leaves only this helper; the calling test runs on, though it is marked as failed.
void touch(const QString &path, const QByteArray &bytes = "x", const QDateTime &time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The buffered bytes would otherwise reach the file at close, after the
    // time is set, and stamp it with the present.
    QVERIFY(f.flush());
    if (time.isValid())
        QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// Lists files below a folder as sorted relative paths. Hidden ones are included so that leftovers
// show up, linked folders are not entered, and links to existing files are listed like files.
// Sorting puts capitals before small letters, which the expected lists follow.
QStringList tree(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(root).relativeFilePath(it.next()));
    out.sort();
    return out;
}

// Records the five events as text lines.
struct Events {
    QStringList lines;
    // Construct it before start(), or the early events are missed. The connections capture this
    // object's address and have no receiver to end them, so it must stay in place for as long as
    // the Backuper may still emit.
    explicit Events(Backuper &b)
    {
        QObject::connect(&b, &Backuper::FilesCounted, [this](int n) { lines << QString("counted %1").arg(n); });
        QObject::connect(&b, &Backuper::FileChange, [this](int n, const QString &f, qint64 size) {
            lines << QString("file %1 %2 %3").arg(n).arg(QFileInfo(f).fileName()).arg(size);
        });
        QObject::connect(&b, &Backuper::ProgressChange, [this](qint64 size) { lines << QString("progress %1").arg(size); });
        // The three figures are the files copied, the errors and the files left alone, in that
        // order; tests compare the line as a whole.
        QObject::connect(&b, &Backuper::BackupFinished, [this](int c, int e, int i) {
            lines << QString("finished %1 %2 %3").arg(c).arg(e).arg(i);
        });
        // Only the number is kept, since the message text would tie the tests to its wording.
        QObject::connect(&b, &Backuper::ErrorFound, [this](int n, const QString &) { lines << QString("error %1").arg(n); });
    }
};
} // namespace

// Types and excluded texts match without regard to case. An excluded text is looked for in the
// path and not just the name, so a folder called "recent.ini" rules out what lies in it, while
// "Recent Files.ini" does not contain the text and passes. A leading "~" rules a file out although
// its type is listed.
void tst_Backuper::filterSelects_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("selected");
    QTest::newRow("listed type") << "Appsettings.ini" << true;
    QTest::newRow("type in capitals") << "AppSettings.INI" << true;
    QTest::newRow("excluded name") << "recent.ini" << false;
    QTest::newRow("excluded in capitals") << "Recent.ini" << false;
    QTest::newRow("longer name holding no excluded text") << "Recent Files.ini" << true;
    QTest::newRow("under a folder named as the excluded text") << "recent.ini/Other.ini" << false;
    QTest::newRow("other type") << "Picture.bmp" << false;
    QTest::newRow("Office lock file") << "~Appsettings.ini" << false;
}

void tst_Backuper::filterSelects()
{
    QFETCH(QString, file);
    QFETCH(bool, selected);
    touch(root() + "/" + file);
    Backuper b;
    b.SetFolders(root(), backups());
    b.AddFileType(".INI");
    b.AddDonotBackup("RECENT.INI");
    // Recursion must be on for the row with the subfolder; otherwise that file would be left out
    // for its depth and the exclusion would go untested.
    b.SetRecursion(true);
    QCOMPARE(b.GetFilesCount(), selected ? 1 : 0);
    QCOMPARE(b.BackupSize(), selected ? 1.0 : 0.0);
    // A run that finds nothing raises a warning box, so rows that select no file need something to
    // answer it.
    ScriptedMessageBoxes boxes;
    b.start();
    QCOMPARE(tree(backups()), selected ? QStringList{file} : QStringList{});
}

// What counts is how many times the clock passes a full minute between the two times, not the
// seconds. From 10:00:30 to 10:01:10 it passes 10:01 only, and the copy stays; up to 10:02:00 it
// passes two, and the copy is replaced. The direction does not matter: a target two minutes newer
// is replaced too.
void tst_Backuper::minuteRuleDecidesTheOverwrite_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("40 seconds, one boundary") << "10:00:30" << "10:01:10" << false;
    QTest::newRow("two boundaries") << "10:00:30" << "10:02:00" << true;
    QTest::newRow("same minute") << "10:00:00" << "10:00:59" << false;
    QTest::newRow("target newer by two minutes") << "14:05:00" << "14:03:00" << true;
}

void tst_Backuper::minuteRuleDecidesTheOverwrite()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(bool, replaced);
    const QDate day(2026, 3, 2);
    // The contents differ as well as the times, so the bytes on the drive tell which of the two
    // files survived.
    touch(root() + "/job.bid", "new", QDateTime(day, QTime::fromString(source)));
    touch(backups() + "/job.bid", "old", QDateTime(day, QTime::fromString(target)));
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    b.AddFileType(".bid");
    b.SetOverwrite(true);
    b.start();
    QCOMPARE(fileBytes(backups() + "/job.bid"), replaced ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(ev.lines.last(), replaced ? QString("finished 1 0 0") : QString("finished 0 0 1"));
}

void tst_Backuper::overwriteOffKeepsExistingCopies()
{
    touch(root() + "/job.bid", "new", QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    touch(backups() + "/job.bid", "old", QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    touch(root() + "/other.bid", "other");
    // SetOverwrite() is not called, so this also fixes the default: an existing copy stays even
    // when the source is years newer, and counts as left alone.
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    b.AddFileType(".bid");
    b.start();
    QCOMPARE(fileBytes(backups() + "/job.bid"), QByteArray("old"));
    QCOMPARE(fileBytes(backups() + "/other.bid"), QByteArray("other"));
    QCOMPARE(ev.lines.last(), QString("finished 1 0 1"));
}

void tst_Backuper::dryRunCountsAndCopiesNothing()
{
    touch(root() + "/a.bid");
    touch(root() + "/Jobs/b.bid");
    // This folder is never created, so a dry run that made even its output folder would be caught.
    const QString target = m_tmp.path() + "/F/Nothing";
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), target);
    b.AddFileType(".bid");
    b.SetRecursion(true);
    b.SetDryRunMode(true);
    b.SetProgressPerFile(true);
    b.start();
    QVERIFY(!QFileInfo::exists(target));
    // A dry run reports the files as copied and sends progress for them, so a listener sees the
    // same course of events as in a real run.
    QCOMPARE(ev.lines.last(), QString("finished 2 0 0"));
    QCOMPARE(ev.lines.filter("progress").size(), 2);
}

void tst_Backuper::recursionWalksThreeLevelsOnce()
{
    const QStringList files{"top.bid", "Jobs/one.bid", "Jobs/2026/two.bid", "Jobs/2026/March/three.bid",
                            "Jobs/2026/March/note.txt"};
    for (const QString &f : files)
        touch(root() + "/" + f);
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    b.AddFileType(".bid");
    b.SetRecursion(true);
    b.start();
    // The trailing space in the filter keeps "finished" lines out. Four files of the listed type
    // must give four events; a fifth would mean a folder was walked twice or the text file was
    // taken.
    QCOMPARE(ev.lines.filter("file ").size(), 4);
    QCOMPARE(ev.lines.first(), QString("counted 4"));
    QCOMPARE(tree(backups()), (QStringList{"Jobs/2026/March/three.bid", "Jobs/2026/two.bid", "Jobs/one.bid", "top.bid"}));
}

void tst_Backuper::recursionOffCountsAndCopiesTheTopOnly()
{
    touch(root() + "/top.bid");
    touch(root() + "/Jobs/below.bid");
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    b.AddFileType(".bid");
    // The count and the free-space figure match what the run copies.
    QCOMPARE(b.GetFilesCount(), 1);
    b.start();
    QCOMPARE(ev.lines, (QStringList{"counted 1", "file 1 top.bid 1", "finished 1 0 0"}));
    QCOMPARE(tree(backups()), QStringList{"top.bid"});
}

void tst_Backuper::emptyTypeListWarnsAndRaisesNothing()
{
    touch(root() + "/a.bid");
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    ScriptedMessageBoxes boxes;
    gRestoreInProgress = false;
    b.start();
    // Without types the run stops before counting, so not even "counted 0" is raised.
    QCOMPARE(ev.lines, QStringList{});
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("You have no files to backup"));
    QCOMPARE(boxes.asked()[0].title, QString("No files to copy"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
}

void tst_Backuper::restoreWordsTheNoFilesWarning()
{
    Backuper b;
    b.SetFolders(m_tmp.path() + "/missing", backups());
    b.AddFileType(".bid");
    ScriptedMessageBoxes boxes;
    gRestoreInProgress = true;
    b.start();
    // The flag is global and is put back before the comparisons, because a failing QCOMPARE leaves
    // the function at once and would hand a set flag to the tests after it.
    gRestoreInProgress = false;
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("You have no files to restore"));
    QCOMPARE(boxes.asked()[0].title, QString("No files to restore"));
}

void tst_Backuper::eventsComeInOrder()
{
    touch(root() + "/a.dat", "12345");
    touch(root() + "/b.dat", "123");
    touch(backups() + "/b.dat", "old");
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    b.AddFileType(".dat");
    b.SetProgressPerFile(true);
    b.start();
    // An existing copy still gets its "file" event but no "progress", as overwriting is off and no
    // bytes are written. Here b.dat is announced as number 2 and then ends up as the last figure,
    // the file left alone.
    QCOMPARE(ev.lines, (QStringList{"counted 2", "file 1 a.dat 5", "progress 5", "file 2 b.dat 3", "finished 1 0 1"}));
}

void tst_Backuper::symbolicLinksAreNotFollowed()
{
    const QString outside = m_tmp.path() + "/Outside";
    touch(outside + "/secret.ini", "secret");
    touch(root() + "/real.ini", "real");
    // One link leads to a folder and one to a single file, because a walk that refuses to enter
    // linked folders could still pick up a linked file.
    QVERIFY(QFile::link(outside, root() + "/linked"));
    QVERIFY(QFile::link(outside + "/secret.ini", root() + "/alias.ini"));
    Backuper b;
    b.SetFolders(root(), backups());
    b.AddFileType(".ini");
    b.SetRecursion(true);
    QCOMPARE(b.GetFilesCount(), 1);
    b.start();
    QCOMPARE(tree(backups()), QStringList{"real.ini"});
}

// The drive is outside input: a link there, to a file, to nothing or to a
// folder, is never written through nor replaced: it refuses the copies meant
// for it, each counted and announced as an error.
void tst_Backuper::linksOnTheDriveAreNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("link");      // made on the drive, pointing outside
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("finished");
    QTest::addColumn<QStringList>("onDrive"); // regular files on the drive afterwards
    QTest::newRow("file link, overwrite on") << "a.bid>file" << true << "finished 1 1 0" << QStringList{"Jobs/b.bid"};
    QTest::newRow("file link, overwrite off") << "a.bid>file" << false << "finished 1 1 0" << QStringList{"Jobs/b.bid"};
    QTest::newRow("dangling file link") << "a.bid>nowhere" << false << "finished 1 1 0" << QStringList{"Jobs/b.bid"};
    QTest::newRow("linked folder below") << "Jobs>folder" << true << "finished 1 1 0" << QStringList{"a.bid"};
    QTest::newRow("the backup folder itself") << ">folder" << true << "finished 0 2 0" << QStringList{};
}

void tst_Backuper::linksOnTheDriveAreNeverWrittenThrough()
{
    QFETCH(QString, link);
    QFETCH(bool, overwrite);
    QFETCH(QString, finished);
    QFETCH(QStringList, onDrive);
    const QString outside = m_tmp.path() + "/Outside";
    const QDateTime old(QDate(2020, 1, 1), QTime(8, 0));
    touch(outside + "/Customer.bid", "the outside file", old);
    touch(outside + "/Folder/keep.txt", "kept");
    touch(root() + "/a.bid", "job a");
    touch(root() + "/Jobs/b.bid", "job b");
    const auto [name, kind] = std::pair{link.section('>', 0, 0), link.section('>', 1)};
    const QString at = name.isEmpty() ? backups() : backups() + '/' + name;
    // The real folder has to go first, since a link cannot be made under a name already in use.
    if (name.isEmpty())
        QVERIFY(QDir(backups()).removeRecursively());
    const QString to = kind == "file" ? outside + "/Customer.bid"
                       : kind == "folder" ? outside + "/Folder" : outside + "/missing.bid";
    QVERIFY(QFile::link(to, at));

    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    b.AddFileType(".bid");
    b.SetRecursion(true);
    b.SetOverwrite(overwrite);
    b.start();

    QCOMPARE(ev.lines.last(), finished);
    // The second figure of the "finished" line must equal the number of error events, so for
    // "finished 0 2 0" two are expected. The pattern is tied to the start of the line so that
    // other events cannot match.
    QCOMPARE(int(ev.lines.filter(QRegularExpression("^error ")).size()), int(finished.section(' ', 2, 2).toInt()));
    QCOMPARE(fileBytes(outside + "/Customer.bid"), QByteArray("the outside file"));
    // The bytes could be the same after a rewrite; the old date shows that the file was not
    // touched either.
    QCOMPARE(QFileInfo(outside + "/Customer.bid").lastModified(), old);
    // No new file may appear outside, neither missing.bid made through the dangling link nor a job
    // inside Folder.
    QCOMPARE(tree(outside), (QStringList{"Customer.bid", "Folder/keep.txt"}));
    QStringList regular;
    for (const QString &f : tree(QFileInfo(backups()).isSymLink() ? QString() : backups()))
        if (!QFileInfo(backups() + '/' + f).isSymLink())
            regular << f;
    QCOMPARE(regular, onDrive);
    // The link must still lead to the same place, so it was neither replaced by a copy nor
    // removed.
    QCOMPARE(QFile::symLinkTarget(at), to);
}

void tst_Backuper::oneFileCopyNeverWritesThroughALink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("copied");
    QTest::newRow("the job file's copy is a link") << "Jobs/Job.bid" << false;
    QTest::newRow("its folder is a link") << "Jobs" << false;
    QTest::newRow("the backup folder is a link") << "" << false;
}

void tst_Backuper::oneFileCopyNeverWritesThroughALink()
{
    QFETCH(QString, link);
    QFETCH(bool, copied);
    const QString outside = m_tmp.path() + "/Outside";
    touch(outside + "/Job.bid", "outside");
    touch(root() + "/Jobs/Job.bid", "saved job");
    const QString at = link.isEmpty() ? backups() : backups() + '/' + link;
    // Clears the way for the link: the backup folder is removed when the link takes its place, and
    // Jobs is made when the link goes inside it. For a linked Jobs folder nothing is needed, as
    // init() makes no such folder on the drive.
    if (link.isEmpty())
        QVERIFY(QDir(backups()).removeRecursively());
    else if (link.endsWith(".bid"))
        QDir().mkpath(backups() + "/Jobs");
    QVERIFY(QFile::link(link.endsWith(".bid") ? outside + "/Job.bid" : outside, at));
    ScriptedMessageBoxes boxes;
    Backuper b;
    b.SetFolders(root(), backups());
    b.BackupOneFile(root() + "/Jobs/Job.bid");
    QCOMPARE(tree(outside), QStringList{"Job.bid"});
    QCOMPARE(fileBytes(outside + "/Job.bid"), QByteArray("outside"));
    QCOMPARE(boxes.asked().size(), copied ? 0 : 1);
    if (copied) {
        QVERIFY(!QFileInfo(backups() + "/Jobs/Job.bid").isSymLink());
        QCOMPARE(fileBytes(backups() + "/Jobs/Job.bid"), QByteArray("saved job"));
    } else {
        // The refusal is reported through the same box as a file outside the input folder, named
        // after the routine.
        QVERIFY(boxes.asked()[0].prompt.contains("Public Sub BackupOneFile(ByVal fname As String)"));
    }
    // However the copy ends, the link itself must still be there.
    QVERIFY(QFileInfo(at).isSymLink());
}

void tst_Backuper::copyKeepsTheSourceTime()
{
    const QDateTime when(QDate(2025, 6, 1), QTime(8, 30, 0));
    touch(root() + "/job.bid", "job", when);
    Backuper b;
    b.SetFolders(root(), backups());
    b.AddFileType(".bid");
    b.start();
    QCOMPARE(QFileInfo(backups() + "/job.bid").lastModified(), when);
    // Hidden files are listed as well, so a partial or temporary file left beside the finished
    // copy would show.
    QCOMPARE(QDir(backups()).entryList(QDir::Files | QDir::Hidden), QStringList{"job.bid"});
}

void tst_Backuper::cancelStopsAfterTheCurrentFile()
{
    for (int k = 0; k < 5; ++k)
        touch(root() + QString("/job%1.bid").arg(k));
    Backuper b;
    Events ev(b);
    b.SetFolders(root(), backups());
    b.AddFileType(".bid");
    // The handler runs inside start(), while the second file is being announced. That file is
    // still copied and the remaining three are not, so the run ends normally with two copied and
    // no error.
    QObject::connect(&b, &Backuper::FileChange, &b, [&b](int n) {
        if (n == 2)
            b.Cancel();
    });
    b.start();
    QCOMPARE(ev.lines.last(), QString("finished 2 0 0"));
    QVERIFY(!b.running());
}

void tst_Backuper::setFoldersAndBufferSize()
{
    Backuper b;
    // Neither folder has to exist for this; only the text of the paths is changed.
    b.SetFolders("/data/Tegwell", "/media/E/FileBackups/");
    QCOMPARE(b.inputFolder(), QString("/data/Tegwell/"));
    QCOMPARE(b.outputFolder(), QString("/media/E/FileBackups/"));
    b.SetBufferSize(4096);
    ScriptedMessageBoxes boxes;
    // A negative size is refused with one box and the earlier 4096 stays in force.
    b.SetBufferSize(-1);
    QCOMPARE(b.bufferSize(), qint64(4096));
    QCOMPARE(boxes.asked().size(), 1); // the error log's warning
    QVERIFY(boxes.asked()[0].prompt.contains("Public Sub SetBufferSize(size As Long) "));
    b.AddFileType("");
    b.AddFileType(".BID");
    b.AddFileType(".bid");
    // An empty type is dropped, types are stored in small letters, and a repeated type is kept
    // twice.
    QCOMPARE(b.fileTypes(), (QStringList{".bid", ".bid"}));
    QCOMPARE(b.GetFiles(m_tmp.path() + "/empty-nowhere"), QStringList{});
}

void tst_Backuper::controlKeepsItsSize()
{
    Backuper b;
    b.resize(300, 300);
    // The control springs back to its fixed size whatever size it is given.
    QCOMPARE(b.size(), QSize(24, 29));
    QCOMPARE(b.findChild<QLabel *>("lblLogo")->text(), QString("B"));
}

TEGWELL_TEST_MAIN(tst_Backuper)
#include "tst_Backuper.moc"
