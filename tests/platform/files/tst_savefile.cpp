// The one writer every save goes through: the new copy beside the old file,
// its bytes synced to the disk once, then renamed over the old one.
#include "estimate/DeskFixture.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/ReplacementFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/controls/TextBox.h"
#include "support/ChildProgram.h"
#include "support/HeldLock.h"
#include "support/FuseFatDrive.h"
#include "support/SystemCalls.h"
#include "support/TempFiles.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

constexpr qsizetype kKilledFileSize = 8 << 20;

// The second program of aKilledSaveLeavesNothingThatPilesUp: it saves path
// whole in one letter a given number of times, and once more, where it
// says "syncing" and waits to be killed before its copy reaches the disk.
int saveAndStop(const QStringList &arguments)
{
    calls().unnamedFiles = arguments.value(2) != QLatin1String("named");
    const int saves = arguments.value(3).toInt();
    for (int n = 0;; ++n) {
        if (n == saves)
            calls().beforeFileSync = [] {
                std::puts("syncing");
                std::fflush(stdout);
                std::getchar();
            };
        savefile::writeWholeOrRaise(arguments.value(1), QByteArray(kKilledFileSize, char('a' + n % 26)));
    }
}


} // namespace

class tst_savefile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.reset()); }
    void eachWriteSyncsOnce_data();
    void eachWriteSyncsOnce();
    void aJobSyncsEachSavedFileOnce();
    void aFailedSyncKeepsTheOldFile();
    void replaceRangeWritesTheGoldenBytes_data();
    void replaceRangeWritesTheGoldenBytes();
    void replaceRangeOutsideTheFileChangesNothing();
    void aFullDiskKeepsTheOldFile_data();
    void aFullDiskKeepsTheOldFile();
    void theOldFilesPermissionsAndLinkStay();
    void aLinkIsFollowedOnlyToAFile_data();
    void aLinkIsFollowedOnlyToAFile();
    void aFileSystemWithoutModesKeepsTheSave_data();
    void aFileSystemWithoutModesKeepsTheSave();
    void aJobSavedTwiceOntoAFatDriveThroughFuse();
    void aReadOnlyFileOrAFolderIsRefused();
    void aSavesCopyHasNoNameUntilItIsComplete_data();
    void aSavesCopyHasNoNameUntilItIsComplete();
    void aSaveRemovesOnlyItsFilesLeftovers();
    void aFileLockLeavesNothingBehind();
    void aLockHeldByAStoppedProgramIsNamed_data();
    void aLockHeldByAStoppedProgramIsNamed();
    void aKilledSaveLeavesNothingThatPilesUp_data();
    void aKilledSaveLeavesNothingThatPilesUp();

private:
    TempFolder m_dir;
    QString file(const QString &name = QStringLiteral("Customer.dat")) const { return m_dir.filePath(name); }
};

void tst_savefile::eachWriteSyncsOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("oldFile");
    for (const char *how : {"whole", "range"})
        for (const bool old : {false, true})
            if (old || QLatin1String(how) == QLatin1String("whole"))
                QTest::addRow("%s, %s", how, old ? "over an old file" : "new file") << QString(how) << old;
}

// One sync of the copy's data before the rename, and the folder's after it.
void tst_savefile::eachWriteSyncsOnce()
{
    QFETCH(QString, how);
    QFETCH(bool, oldFile);
    if (oldFile)
        putFile(file(), "old bytes");
    CountedCalls counted;
    savefile::Failure failure;
    QVERIFY(how == "whole" ? savefile::writeWhole(file(), "new bytes", failure)
                           : savefile::replaceRange(file(), 0, 3, "new", failure));
    QCOMPARE(fileBytes(file()), QByteArray("new bytes"));
    QCOMPARE(counted.renamed(), (QList<std::pair<QString, int>>{{file(), 1}}));
    QCOMPARE(counted.syncsOfFilesInPlace(), 0);
    QCOMPARE(counted.folderSyncs(), 1);
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

// Three opens and saves of a job through the estimate window's menu: every
// file a save puts in place (the job, Customer.dat, settings...) is synced
// once, an appended one once per append.
void tst_savefile::aJobSyncsEachSavedFileOnce()
{
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    const QString job = fixture.smallJob(QStringLiteral("{\\rtf1\\ansi Remove the old roof.\\par}"));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    CountedCalls counted;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(desk->FileOpen(job));
        desk->txtCity->setText(QStringLiteral("Town %1").arg(i));
        desk->xxmnuSave->trigger();
    }
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    basRtfRandom::BidRecord read;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(job, read, quick, documents, costing);
    QCOMPARE(read.City.value_or(QString()).trimmed(), QStringLiteral("Town 2"));
    QStringList targets, twice;
    for (const auto &[target, syncs] : counted.renamed()) {
        targets << QFileInfo(target).fileName();
        if (syncs != 1)
            twice << QStringLiteral("%1 synced %2 times").arg(target).arg(syncs);
    }
    qInfo("%lld files saved in three opens and saves: %s", qlonglong(targets.size()), qPrintable(targets.join(", ")));
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join("\n")));
    QCOMPARE(targets.count(QFileInfo(job).fileName()), 3);
    QVERIFY(targets.contains(QStringLiteral("Customer.dat")));
    QCOMPARE(counted.syncsOfFilesInPlace(), 0);
}

// A disk that reports its failure only at the sync: no rename, the old
// bytes stay, the copy goes, and the failure names the file.
void tst_savefile::aFailedSyncKeepsTheOldFile()
{
    for (const bool whole : {true, false}) {
        putFile(file(), "old bytes");
        CountedCalls counted;
        calls().failSyncs = 1;
        try {
            if (whole)
                savefile::writeWholeOrRaise(file(), "new bytes");
            else
                savefile::replaceRangeOrRaise(file(), 0, 3, "new");
            QFAIL("the save went through");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrNo::PathFileAccess);
            QCOMPARE(e.description(), QDir::toNativeSeparators(file()) + " could not be written: "
                                          + qt_error_string(EIO));
        }
        QCOMPARE(counted.renamed(), (QList<std::pair<QString, int>>{}));
        QCOMPARE(fileBytes(file()), QByteArray("old bytes"));
        QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
    }
}

void tst_savefile::replaceRangeWritesTheGoldenBytes_data()
{
    QTest::addColumn<bool>("kernelCopies");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    // Past the 1 MB the copy through memory takes at a time.
    QByteArray large(3 * 1024 * 1024 + 17, 'a');
    for (qsizetype i = 0; i < large.size(); i += 4093)
        large[i] = char('0' + i % 10);
    const qint64 at = 2 * 1024 * 1024 - 2;
    const QByteArray replaced = QByteArray(large).replace(at, 5, "HELLO");
    const QByteArray digits("0123456789");
    for (const bool kernel : {true, false}) {
        const char *way = kernel ? "kernel copy" : "copy through memory";
        QTest::addRow("%s, middle", way) << kernel << digits << qint64(3) << qint64(3) << QByteArray("XYZ")
                                         << QByteArray("012XYZ6789");
        QTest::addRow("%s, first byte", way) << kernel << digits << qint64(0) << qint64(1) << QByteArray("X")
                                             << QByteArray("X123456789");
        QTest::addRow("%s, shorter", way) << kernel << digits << qint64(2) << qint64(6) << QByteArray("-")
                                          << QByteArray("01-89");
        QTest::addRow("%s, longer past the end", way) << kernel << digits << qint64(8) << qint64(2)
                                                      << QByteArray("ABCD") << QByteArray("01234567ABCD");
        QTest::addRow("%s, appended", way) << kernel << digits << qint64(10) << qint64(0) << QByteArray("AB")
                                           << QByteArray("0123456789AB");
        QTest::addRow("%s, empty file", way) << kernel << QByteArray() << qint64(0) << qint64(0) << QByteArray("AB")
                                             << QByteArray("AB");
        QTest::addRow("%s, 3 MB", way) << kernel << large << at << qint64(5) << QByteArray("HELLO") << replaced;
    }
}

void tst_savefile::replaceRangeWritesTheGoldenBytes()
{
    QFETCH(bool, kernelCopies);
    QFETCH(QByteArray, old);
    QFETCH(qint64, offset);
    QFETCH(qint64, length);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    putFile(file(), old);
    CountedCalls counted;
    calls().kernelCopies = kernelCopies;
    savefile::replaceRangeOrRaise(file(), offset, length, bytes);
    QVERIFY(fileBytes(file()) == expected);
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

void tst_savefile::replaceRangeOutsideTheFileChangesNothing()
{
    putFile(file(), "0123456789");
    for (const auto &[offset, length] : {std::pair<qint64, qint64>{11, 0}, {8, 3}, {-1, 1}, {2, -1}}) {
        savefile::Failure failure;
        QVERIFY(!savefile::replaceRange(file(), offset, length, "X", failure));
        QCOMPARE(failure.code, EINVAL);
    }
    savefile::Failure failure;
    QVERIFY(!savefile::replaceRange(file("Missing.dat"), 0, 0, "X", failure));
    QCOMPARE(failure.code, ENOENT);
    QCOMPARE(fileBytes(file()), QByteArray("0123456789"));
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

void tst_savefile::aFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<qint64>("room");
    for (const qint64 room : {0, 4, 12})
        for (const char *how : {"whole", "range", "range through memory"})
            QTest::addRow("%s, %lld bytes left", how, room) << QString(how) << room;
}

void tst_savefile::aFullDiskKeepsTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(qint64, room);
    const QByteArray old(20, 'o');
    putFile(file(), old);
    CountedCalls counted;
    calls().kernelCopies = how != "range through memory";
    savefile::FullDiskSeam full(m_dir.path(), room);
    savefile::Failure failure;
    QVERIFY(how == "whole" ? !savefile::writeWhole(file(), QByteArray(20, 'n'), failure)
                           : !savefile::replaceRange(file(), 8, 4, "news", failure));
    QCOMPARE(failure.code, ENOSPC);
    QCOMPARE(savefile::errorNumber(failure), ErrNo::DiskFull);
    QCOMPARE(fileBytes(file()), old);
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

// The copy takes the old file's place, not its rights: those, and a link
// to it, stay as they were.
void tst_savefile::theOldFilesPermissionsAndLinkStay()
{
    const QString real = file("Real.bin");
    putFile(real, "old");
    const auto rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                        | QFile::ExeUser;
    QVERIFY(QFile::setPermissions(real, rights));
    QVERIFY(QFile::link(real, file("Link.bin")));
    QVERIFY(savefile::writeWhole(file("Link.bin"), "new"));
    savefile::Failure failure;
    QVERIFY(savefile::replaceRange(file("Link.bin"), 3, 0, "er", failure));
    QCOMPARE(fileBytes(real), QByteArray("newer"));
    QVERIFY(QFileInfo(file("Link.bin")).isSymLink());
    QCOMPARE(QFile::permissions(real) & ~(QFile::ReadGroup | QFile::ReadOther), rights);
    // A new file gets the rights any new file gets.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    QVERIFY(savefile::writeWhole(file("New.bin"), "x"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file("New.bin")).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
    QCOMPARE(entries(m_dir.path()), (QStringList{"Link.bin", "New.bin", "Real.bin"}));
}

void tst_savefile::aLinkIsFollowedOnlyToAFile_data()
{
    QTest::addColumn<QStringList>("links");  // "name>where it points", made in order
    QTest::addColumn<QString>("written");    // the file that takes the bytes; empty when refused
    QTest::newRow("relative, to a folder beside") << QStringList{"Saved/Settings.ini>../Real/Settings.ini"}
                                                  << "Real/Settings.ini";
    QTest::newRow("to a link to a file") << QStringList{"Saved/Other.ini>../Real/Settings.ini",
                                                        "Saved/Settings.ini>Other.ini"}
                                         << "Real/Settings.ini";
    QTest::newRow("to a link to nothing") << QStringList{"Saved/Other.ini>../Real/Gone.ini",
                                                         "Saved/Settings.ini>Other.ini"}
                                          << "";
    QTest::newRow("into a folder that is not there") << QStringList{"Saved/Settings.ini>../Nowhere/Settings.ini"}
                                                     << "";
    QTest::newRow("round in a circle") << QStringList{"Saved/Other.ini>Settings.ini", "Saved/Settings.ini>Other.ini"}
                                       << "";
}

// A link, or a chain of them, that ends at a file has that file written
// and stays as it was; one that ends nowhere is refused, whether the file
// is replaced or added to, and nothing is made where it points.
void tst_savefile::aLinkIsFollowedOnlyToAFile()
{
    QFETCH(QStringList, links);
    QFETCH(QString, written);
    QVERIFY(QDir().mkpath(file("Saved")));
    QVERIFY(QDir().mkpath(file("Real")));
    putFile(file("Real/Settings.ini"), "old");
    for (const QString &link : links)
        QVERIFY(QFile::link(link.section('>', 1), file(link.section('>', 0, 0))));
    const QString name = file("Saved/Settings.ini");
    savefile::Failure failure;
    const bool replaced = savefile::writeWhole(name, "new", failure);
    const bool appended = savefile::appendWhole(name, "er", failure);
    QCOMPARE(replaced, !written.isEmpty());
    QCOMPARE(appended, !written.isEmpty());
    QVERIFY(QFileInfo(name).isSymLink());
    if (written.isEmpty()) {
        QCOMPARE(failure.reason, QStringLiteral("a link to nothing"));
        QCOMPARE(savefile::failureText(name, failure), name + " could not be written: a link to nothing");
        QCOMPARE(entries(file("Saved")).size(), links.size());
        QCOMPARE(entries(file("Real")), QStringList{"Settings.ini"});
        QCOMPARE(fileBytes(file("Real/Settings.ini")), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(file("Nowhere")));
        return;
    }
    QCOMPARE(fileBytes(file(written)), QByteArray("newer"));
    QCOMPARE(entries(file("Real")), QStringList{"Settings.ini"});
}

// A save over a file where the mode change fails: where the file system
// keeps no modes the copy already has the old file's mode and the save goes
// on; a copy whose mode differs, or another failure, keeps the old file.
void tst_savefile::aFileSystemWithoutModesKeepsTheSave_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<bool>("saved");
    QTest::newRow("not implemented, as FAT through FUSE") << ENOSYS << 0600 << true;
    QTest::newRow("not permitted, as the kernel's FAT") << EPERM << 0600 << true;
    QTest::newRow("not supported") << EOPNOTSUPP << 0600 << true;
    QTest::newRow("not implemented, copy of another mode") << ENOSYS << 0640 << false;
    QTest::newRow("a failing disk") << EIO << 0600 << false;
}

void tst_savefile::aFileSystemWithoutModesKeepsTheSave()
{
    QFETCH(int, error);
    QFETCH(int, oldMode);
    QFETCH(bool, saved);
    putFile(file(), "old");
    QCOMPARE(::chmod(QFile::encodeName(file()).constData(), mode_t(oldMode)), 0);
    CountedCalls counted;
    calls().modeChangeError = error;
    savefile::Failure failure;
    QCOMPARE(savefile::writeWhole(file(), "new", failure), saved);
    QCOMPARE(fileBytes(file()), QByteArray(saved ? "new" : "old"));
    QCOMPARE(failure.code, saved ? 0 : error);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), oldMode);
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

// A job Saved As onto a FAT flash drive mounted through FUSE, then Saved As
// over itself: both saves land, and nothing else is left on the drive.
void tst_savefile::aJobSavedTwiceOntoAFatDriveThroughFuse()
{
    FuseFatDrive drive(m_dir.path());
    if (!drive.isValid())
        QSKIP("no FUSE or no fusefat here: the failing mode change is injected above");
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    desk->txtFname->setText(QStringLiteral("Ann"));
    desk->txtLname->setText(QStringLiteral("Brennan"));
    desk->txtAddress->setText(QStringLiteral("12 Oak St"));
    desk->txtCity->setText(QStringLiteral("Fresno"));
    const QString job = drive.root() + QStringLiteral("/Brennan.bid");
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(job)});
    desk->xxmnuSaveAs->trigger();
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    QVERIFY(QFileInfo::exists(job));

    desk->txtCity->setText(QStringLiteral("Clovis"));
    dialogs.push(Dialogs::Answer::file(job));
    desk->xxmnuSaveAs->trigger();
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    basRtfRandom::BidRecord read;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(job, read, quick, documents, costing);
    QCOMPARE(read.City.value_or(QString()).trimmed(), QStringLiteral("Clovis"));
    QCOMPARE(QDir(drive.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brennan.bid"});
}

void tst_savefile::aReadOnlyFileOrAFolderIsRefused()
{
    putFile(file(), "old");
    QVERIFY(QFile::setPermissions(file(), QFile::ReadOwner | QFile::ReadUser));
    if (QFileInfo(file()).isWritable())
        QSKIP("running with rights that ignore permissions");
    savefile::Failure failure;
    QVERIFY(!savefile::writeWhole(file(), "new", failure));
    QCOMPARE(failure.code, EACCES);
    QVERIFY(!savefile::replaceRange(file(), 0, 1, "n", failure));
    QCOMPARE(failure.code, EACCES);
    QCOMPARE(fileBytes(file()), QByteArray("old"));
    QVERIFY(QDir().mkpath(file("Folder")));
    QVERIFY(!savefile::writeWhole(file("Folder"), "new", failure));
    QCOMPARE(failure.code, EISDIR);
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

void tst_savefile::aSavesCopyHasNoNameUntilItIsComplete_data()
{
    QTest::addColumn<bool>("unnamedFiles");
    QTest::newRow("unnamed copy") << true;
    QTest::newRow("a file system without unnamed files") << false;
}

void tst_savefile::aSavesCopyHasNoNameUntilItIsComplete()
{
    QFETCH(bool, unnamedFiles);
    putFile(file(), "old");
    CountedCalls counted;
    calls().unnamedFiles = unnamedFiles;
    {
        savefile::ReplacementFile copy(file());
        QVERIFY(copy.open());
        QVERIFY(copy.write("new"));
        const QStringList during = entries(m_dir.path());
        QCOMPARE(during.size(), unnamedFiles ? 1 : 2);
        QVERIFY(unnamedFiles || during.first().startsWith(".Customer.dat."));
        QVERIFY(copy.commit());
    }
    QCOMPARE(counted.renamed(), (QList<std::pair<QString, int>>{{file(), 1}}));
    QCOMPARE(fileBytes(file()), QByteArray("new"));
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

// Copies a crashed save left, named as its copies are, go at the next save
// of their file; nothing else does: not another file's copies, not a
// running save's (it holds its copy locked), not what only looks alike.
void tst_savefile::aSaveRemovesOnlyItsFilesLeftovers()
{
    const QStringList leftovers{".Customer.dat.3w5e11264sgsf", ".Customer.dat.abcdefgh", ".Customer.dat.0k2x9q7z1m4p"};
    const QStringList kept{".Customer.dat.bak",          ".Customer.dat.lock",         ".Customer.dat.ABCDEFGH",
                           ".Customer.dat.3w5e11264sgsg", ".Customer.dat.abcdefghijklmn", ".Customer.dat.abc-defgh",
                           ".Customer.dat.",             "Customer.dat.abcdefgh",      ".Other.dat.abcdefgh",
                           ".Customer.datx.abcdefgh"};
    putFile(file(), "old");
    for (const QString &name : leftovers + kept)
        putFile(file(name), QByteArray(4096, 'l'));
    const QString running = ".Customer.dat.runningsave1";
    putFile(file(running), "being written");
    QFile held(file(running));
    QVERIFY(held.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
    QVERIFY(QFile::link(file("Elsewhere.dat"), file(".Customer.dat.linklinkl")));
    QVERIFY(QDir().mkpath(file(".Customer.dat.folderfold")));

    QVERIFY(savefile::writeWhole(file(), "new"));
    QStringList expected = kept + QStringList{"Customer.dat", running, ".Customer.dat.linklinkl"};
    expected.sort();
    QCOMPARE(entries(m_dir.path()), expected);
    QVERIFY(QFileInfo(file(".Customer.dat.linklinkl")).isSymLink());
    QVERIFY(QFileInfo(file(".Customer.dat.folderfold")).isDir());
    // Once the save that held it is gone, its copy is a leftover too.
    held.close();
    savefile::Failure failure;
    QVERIFY(savefile::replaceRange(file(), 3, 0, "er", failure));
    expected.removeOne(running);
    QCOMPARE(entries(m_dir.path()), expected);
    QCOMPARE(fileBytes(file()), QByteArray("newer"));
}

// The lock of a file is a hidden file beside it while it is held: one a
// crash left is taken over, a second lock in the same program waits for
// nothing, and none is left once it is let go.
void tst_savefile::aFileLockLeavesNothingBehind()
{
    putFile(file(), "contacts");
    putFile(file(".Customer.dat.lock"), QByteArray());
    {
        const savefile::FileLock lock(file());
        QVERIFY(lock.isHeld());
        const savefile::FileLock again(QDir(m_dir.path() + "/.").filePath("Customer.dat"));
        QVERIFY(!again.isHeld());
        QVERIFY(savefile::writeWhole(file(), "new contacts"));
        QCOMPARE(entries(m_dir.path()), (QStringList{".Customer.dat.lock", "Customer.dat"}));
    }
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
    QCOMPARE(fileBytes(file()), QByteArray("new contacts"));
    const savefile::FileLock fresh(file());
    QVERIFY(fresh.isHeld());
}

void tst_savefile::aLockHeldByAStoppedProgramIsNamed_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("Cancel writes nothing") << false;
    QTest::newRow("Retry once the holder is gone writes") << true;
}

// A copy of the program that stopped while it held a file's lock: a save of
// that file waits a few seconds (the clock's), then names the file, with no
// lock of its own held while the box waits. Cancel leaves the file as it
// is; Retry, once the holder was killed, takes the lock at once and writes.
void tst_savefile::aLockHeldByAStoppedProgramIsNamed()
{
    QFETCH(bool, retry);
    const MsgBoxResult answer = retry ? MsgBoxResult::Retry : MsgBoxResult::Cancel;
    putFile(file(), "old list\r");
    ChildProgram holder(QStringLiteral("hold and stop"), {file()});
    QCOMPARE(holder.readLine(), QByteArray("held"));
    Clock::FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ScriptedMessageBoxes boxes({answer});
    bool lockFreeOfOurs = false;
    boxes.setMeanwhile([&](const AskedBox &) {
        lockFreeOfOurs = !savefile::FileLock::anyHeld();
        if (answer == MsgBoxResult::Retry)
            holder.kill();
    });
    const EncodedFile::Versioned read = EncodedFile::readVersioned(file(), 1 << 20);
    const QString text = QStringLiteral("new list\r");
    const EncodedFile::Rewrite written = EncodedFile::rewrite(
        file(), read.version, EncodedFile::Kind::CodePage, text, QStringLiteral("the list"),
        [&](const EncodedFile::Target &target) -> std::optional<QByteArray> {
            return EncodedFile::bytesOf(target.ended(text), target.kind);
        });
    QCOMPARE(boxes.asked().size(), 1);
    const AskedBox &box = boxes.asked().first();
    QVERIFY2(box.prompt.startsWith(QStringLiteral("The file \"%1\" is in use by another program").arg(file())),
             qPrintable(box.prompt));
    QCOMPARE(box.style & 7, MsgBoxStyle::vbRetryCancel);
    QVERIFY(lockFreeOfOurs);
    int waited = 0;
    for (const int ms : clock.pauses())
        waited += ms;
    QCOMPARE(waited, savefile::FileLock::kWaitMs);
    const bool retried = answer == MsgBoxResult::Retry;
    QCOMPARE(written.written, retried);
    QCOMPARE(fileBytes(file()), retried ? QByteArray("new list\r") : QByteArray("old list\r"));
    // The killed holder's lock file is taken over and goes with the lock.
    QCOMPARE(entries(m_dir.path()), retried ? QStringList{"Customer.dat"}
                                            : QStringList({".Customer.dat.lock", "Customer.dat"}));
    // A writer that must not ask (a log from a failure path) gives up
    // quietly after the same wait.
    if (!retried) {
        ScriptedMessageBoxes none;
        const savefile::FileLock quiet(file(), savefile::FileLock::Busy::GiveUp);
        QVERIFY(quiet.gaveUp());
        QVERIFY(!quiet.isHeld());
        QVERIFY(none.asked().isEmpty());
    }
}

void tst_savefile::aKilledSaveLeavesNothingThatPilesUp_data()
{
    QTest::addColumn<bool>("unnamedFiles");
    QTest::newRow("unnamed copies") << true;
    QTest::newRow("a file system without unnamed files") << false;
}

// A second program is killed inside a save, its copy written and not yet
// in place, ten times over. The file stays whole; no copy is left where
// copies have no name, and otherwise only the last kill's, which the next
// save removes.
void tst_savefile::aKilledSaveLeavesNothingThatPilesUp()
{
    QFETCH(bool, unnamedFiles);
    putFile(file(), QByteArray(kKilledFileSize, 'o'));
    for (int kill = 0; kill < 10; ++kill) {
        ChildProgram saver(QStringLiteral("save and stop"),
                           {file(), unnamedFiles ? QStringLiteral("unnamed") : QStringLiteral("named"),
                            QString::number(kill % 3)});
        QCOMPARE(saver.readLine(), QByteArray("syncing"));
        saver.kill();
        const QStringList left = entries(m_dir.path());
        QCOMPARE(left.size(), unnamedFiles ? 1 : 2);
        QCOMPARE(left.last(), QStringLiteral("Customer.dat"));
        const QByteArray bytes = fileBytes(file());
        QCOMPARE(bytes.size(), kKilledFileSize);
        QCOMPARE(bytes.count(bytes.front()), kKilledFileSize);
    }
    QVERIFY(savefile::writeWhole(file(), "after the crashes"));
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
}

int main(int argc, char **argv)
{
    if (ChildProgram::role() == QLatin1String("hold and stop")) {
        QCoreApplication app(argc, argv);
        return holdLockAndStop(app.arguments());
    }
    if (ChildProgram::role() == QLatin1String("save and stop")) {
        QCoreApplication app(argc, argv);
        return saveAndStop(app.arguments());
    }
    QApplication app(argc, argv);
    tst_savefile t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_savefile.moc"
