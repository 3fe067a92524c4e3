// A run whose data folder cannot be made: one box names the folder and the
// system's reason, the run ends with exit code 1, and nothing is written
// anywhere, the root of the file system included.
#include "app/RunProgram.h"
#include "app/globals.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/help/helpviewer.h"
#include "platform/system/components.h"
#include "platform/system/msgbox.h"
#include "support/AppMain.h"
#include "support/TempFiles.h"

#include <QApplication>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

class tst_RunProgram : public QObject {
    Q_OBJECT
private slots:
    void dataFolderThatCannotBeMadeEndsTheRun_data();
    void dataFolderThatCannotBeMadeEndsTheRun();
    void boxHelpOpensBeforeTheEstimateLoads();
};

namespace {

// Every name under a folder, files and folders alike.
QStringList tree(const QString &folder)
{
    // Sorted because QDirIterator promises no order, and two snapshots are compared as lists.
    // Hidden and System bring in dot files, pipes and broken links, so a stray entry of those
    // kinds counts too.
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

QStringList rootEntries()
{
    // Looks at the top level only. A path built on an empty folder name starts at the root, so a
    // file written that way would appear here.
    return QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// The level that fails is not always the folder that was wanted. With Tegwell a plain file, its
// parent exists and AppFolder is the first level to fail; with home a plain file, Documents
// already fails.
void tst_RunProgram::dataFolderThatCannotBeMadeEndsTheRun_data()
{
    QTest::addColumn<QString>("blocked");   // made before the run: "file NAME" or "read-only NAME"
    QTest::addColumn<QString>("documents"); // the documents folder, under the scratch tree
    QTest::addColumn<QString>("failed");    // the level that could not be made
    QTest::addColumn<QString>("reason");
    QTest::newRow("home is a plain file") << "file home" << "home/Documents" << "home/Documents"
                                          << "Not a directory";
    QTest::newRow("Tegwell is a plain file") << "file home/Documents/Tegwell" << "home/Documents"
                                             << "home/Documents/Tegwell/AppFolder" << "Not a directory";
    QTest::newRow("documents are read-only") << "read-only home/Documents" << "home/Documents"
                                             << "home/Documents/Tegwell" << "Permission denied";
}

void tst_RunProgram::dataFolderThatCannotBeMadeEndsTheRun()
{
    QFETCH(QString, blocked);
    QFETCH(QString, documents);
    QFETCH(QString, failed);
    QFETCH(QString, reason);
    // The superuser may write despite the permission bits, so the read-only row could not block
    // the run.
    const bool readOnly = blocked.startsWith(QLatin1String("read-only "));
    if (readOnly && geteuid() == 0)
        QSKIP("permissions do not stop the superuser");
    QTemporaryDir scratch;
    // Takes everything after the first space: "read-only home/Documents" gives home/Documents.
    const QString blockedPath = scratch.filePath(blocked.section(QLatin1Char(' '), 1));
    QDir().mkpath(QFileInfo(blockedPath).path());
    if (readOnly) {
        QDir().mkpath(blockedPath);
        // Read and execute stay, so the folder can still be listed and entered; without write no
        // entry can be made in it.
        QFile::setPermissions(blockedPath, QFile::ReadOwner | QFile::ExeOwner);
    } else {
        putFile(blockedPath, "x");
    }
    // Made before the snapshot, so that it does not count as something the run wrote.
    QDir().mkpath(scratch.filePath(QStringLiteral("prog")));
    const QStringList scratchBefore = tree(scratch.path());
    const QStringList rootBefore = rootEntries();
    Folders::FakeFolders folders(scratch.filePath(QStringLiteral("prog")), scratch.filePath(documents),
                                 scratch.path());
    components::setFolder(TEGWELL_COMPONENTS_DIR);
    // Both are globals shared by the tests of this program. A value left from an earlier row would
    // defeat the check below that gMyPath is still empty after the run.
    gMyPath.clear();
    gDataRoot.clear();
    ScriptedMessageBoxes boxes;

    // The code is kept and compared later, because a failing QCOMPARE returns at once and would
    // leave the folder read-only.
    const int exitCode = RunProgram();

    // Gives write access back before the first check, so the scratch tree can be removed whatever
    // the run left in it.
    if (readOnly)
        QFile::setPermissions(blockedPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(exitCode, 1);
    QCOMPARE(boxes.asked().size(), 1);
    // The first path is the whole folder wanted, the second the level that failed. In the first
    // row they are home/Documents/Tegwell/AppFolder and home/Documents, the latter followed by
    // "Not a directory".
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("Tegwell could not make its data folder:\r\n") + scratch.filePath(documents)
                 + QStringLiteral("/Tegwell/AppFolder\r\n") + scratch.filePath(failed) + QStringLiteral(": ")
                 + reason + QStringLiteral("\r\n\r\nTegwell will close now."));
    QCOMPARE(boxes.asked()[0].style, int(MsgBoxStyle::vbCritical));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell"));
    QCOMPARE(Forms::loaded().size(), 0);
    QVERIFY(gMyPath.isEmpty());
    // A run that ends early must still clear the start-up flag, as other code in the process reads
    // it.
    QVERIFY(!gStartingUp);
    QCOMPARE(tree(scratch.path()), scratchBefore);
    QCOMPARE(rootEntries(), rootBefore);
    components::setFolder(QString());
}

// The run ends at its first box, before any window loads: a later box's
// Help button still opens the topic in the program's help viewer.
void tst_RunProgram::boxHelpOpensBeforeTheEstimateLoads()
{
    // A plain file named home blocks home/Documents, which is the quickest way to make the run end
    // at its first box.
    QTemporaryDir scratch;
    putFile(scratch.filePath(QStringLiteral("home")), "x");
    QDir().mkpath(scratch.filePath(QStringLiteral("prog")));
    Folders::FakeFolders folders(scratch.filePath(QStringLiteral("prog")), scratch.filePath(QStringLiteral("home/Documents")),
                                 scratch.path());
    components::setFolder(TEGWELL_COMPONENTS_DIR);
    gMyPath.clear();
    gDataRoot.clear();
    {
        // The inner block ends the scripted boxes before the next MsgBox call, which has to show a
        // real QMessageBox for the timer to find.
        ScriptedMessageBoxes boxes;
        QCOMPARE(RunProgram(), 1);
    }
    components::setFolder(QString());
    // Help is tested with no estimate window loaded, so it cannot lean on anything that window
    // sets up.
    QVERIFY(!Forms::find(QStringLiteral("TEGDESK")));

    RecordingHelpViewer viewer;
    // Queued before the box opens, since MsgBox does not return until it is answered; the timer
    // fires inside the box's own event loop. Help is clicked first, then Ok ends the box.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->button(QMessageBox::Help)->click();
        box->button(QMessageBox::Ok)->click();
    });
    MsgBox(QStringLiteral("You must be connected"), MsgBoxStyle::vbCritical | MsgBoxStyle::vbMsgBoxHelpButton,
           QStringLiteral("Tegwell"), QStringLiteral("/data/Tegwell.chm"), 93);
    // One click must give exactly one call, carrying the file and topic number 93 passed to MsgBox
    // unchanged.
    QCOMPARE(viewer.calls().size(), 1);
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(QStringLiteral("/data/Tegwell.chm")));
    QCOMPARE(viewer.calls()[0].command, int(HelpCommand::HelpContext));
    QCOMPARE(std::get<quint32>(viewer.calls()[0].data), quint32(93));
}

TEGWELL_TEST_MAIN(tst_RunProgram)
#include "tst_RunProgram.moc"
