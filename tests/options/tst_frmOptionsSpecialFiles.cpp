// Backup and restore walk whole folders: a named pipe, socket or device
// found there that the run would copy is never opened (a pipe would hold
// the run for good), it is counted and named in the log, and the rest of
// the folder is copied as usual.
#include "app/globals.h"
#include "support/AppMain.h"
#include "options/frmOptions.h"
#include "options/frmShowDriveInfo.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/forms.h"
#include "platform/files/volumes.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/BackupFolders.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QtTest>

// Runs one backup or restore button of the options window per data row, against a real folder tree
// holding one special file and one plain file. init gives each row a fresh tree, the test slot
// adds the files and a fake removable drive, clicks, then checks the log, the message boxes and
// the disk, and cleanup unloads the window. A restore row has its special file under E/ and a
// backup row under Tegwell/.
class tst_frmOptionsSpecialFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void specialFileIsNamedNotCopied_data();
    void specialFileIsNamedNotCopied();

private:
    TempFolder m_tmp;
    Net::FakeConnectionProbe m_offline{false};
    QString drive() const { return m_tmp.path() + "/E/"; }
};

void tst_frmOptionsSpecialFiles::init()
{
    QVERIFY(m_tmp.reset());
    useBackupFolders(m_tmp.path());
}

void tst_frmOptionsSpecialFiles::cleanup()
{
    // Declared first so that it is still in place while the forms unload.
    ScriptedMessageBoxes boxes;
    Forms::unloadAll();
    // deleteLater only takes effect when its event is handled, so the events are sent here to keep
    // a window of one row from living into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_frmOptionsSpecialFiles::specialFileIsNamedNotCopied_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("special"); // where it is: on the drive, else in the data folder
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("plain");   // a file beside it, copied
    QTest::addColumn<QString>("copy");    // where that lands
    QTest::newRow("data restore, pipe") << "cmdRestoreDataFiles" << "E/FileBackups/Customer.ini" << "pipe"
                                        << "E/FileBackups/A.ini" << "Tegwell/Data/A.ini";
    QTest::newRow("data restore, socket") << "cmdRestoreDataFiles" << "E/FileBackups/Customer.ini" << "socket"
                                          << "E/FileBackups/A.ini" << "Tegwell/Data/A.ini";
    QTest::newRow("job restore, pipe") << "cmdRestoreBidFiles" << "E/BidFileBackups/Jobs/Smith.bid" << "pipe"
                                       << "E/BidFileBackups/Jobs/Kent.bid" << "Tegwell/Jobs/Kent.bid";
    QTest::newRow("data backup, pipe") << "cmdBackUpDataFiles" << "Tegwell/Data/Customer.ini" << "pipe"
                                       << "Tegwell/Data/A.ini" << "E/FileBackups/A.ini";
    QTest::newRow("job backup, pipe") << "cmdBackUpBidFiles" << "Tegwell/Jobs/Smith.bid" << "pipe"
                                      << "Tegwell/Jobs/Kent.bid" << "E/BidFileBackups/Jobs/Kent.bid";
}

void tst_frmOptionsSpecialFiles::specialFileIsNamedNotCopied()
{
    QFETCH(QString, button);
    QFETCH(QString, special);
    QFETCH(QString, kind);
    QFETCH(QString, plain);
    QFETCH(QString, copy);
    Volume v;
    v.root = m_tmp.path() + "/E";
    v.fileSystemType = "vfat";
    v.removable = true;
    v.ready = true;
    v.freeBytes = 9000000;
    v.totalBytes = 16000000000LL;
    for (const char *folder : {"FileBackups", "BidFileBackups/Jobs"})
        QVERIFY(QDir().mkpath(v.root + "/" + folder));
    QVERIFY(QDir().mkpath(gDataRoot + "/Jobs"));
    // Stands before the window is made and stays in scope to the end of the row.
    Volumes::FakeVolumes fake({v});
    const QString specialPath = m_tmp.path() + "/" + special;
    // An empty result stops the row here; otherwise a pipe that was never made could pass for one
    // that was skipped.
    QVERIFY(!SpecialFiles::make(kind, specialPath).isEmpty());
    putFile(m_tmp.path() + "/" + plain, "plain");

    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    w->ManagePics("picTab5");
    ScriptedMessageBoxes boxes;
    {
        // Opening a pipe with no writer blocks, and the click would then not return, so the
        // deadline has a block of its own that spans just the click.
        StepDeadline deadline("a backup or restore of a folder with a special file in it");
        QTest::mouseClick(w->findChild<ClikpadButton *>(button), Qt::LeftButton);
    }
    auto *list = w->findChild<ListBox *>("Log");
    QStringList shown;
    for (int k = 0; k < list->ListCount(); ++k)
        shown << list->List(k);
    // The prefix keeps a box's text from matching the whole-line checks on the log below.
    for (const AskedBox &b : boxes.asked())
        shown << "box: " + b.prompt;
    QVERIFY2(fileBytes(m_tmp.path() + "/" + copy) == "plain", qPrintable(shown.join('\n')));
    const QString kindName = kind == "pipe" ? "a named pipe" : "a socket";
    // contains compares whole entries, so both the wording and the full source path must agree.
    QVERIFY2(shown.contains("Not copied: not a regular file, but " + kindName + ": " + specialPath),
             qPrintable(shown.join('\n')));
    // One special file gives one heading and an error count of 1; the plain file adds to neither.
    QCOMPARE(shown.count("====PROBLEM FOUND===="), 1);
    QVERIFY2(shown.contains("Copy Errors             : 1"), qPrintable(shown.join('\n')));
    // Still what it was; nothing of its name made on the other side.
    QCOMPARE(SpecialFiles::isFifo(specialPath), kind == "pipe");
    // Swaps the file name in the plain file's destination: Tegwell/Data/A.ini becomes
    // Tegwell/Data/Customer.ini. replace changes every match, so a row's plain file name must not
    // also occur in its folders.
    const QString counterpart = m_tmp.path() + "/" + QString(copy).replace(QFileInfo(copy).fileName(),
                                                                              QFileInfo(special).fileName());
    QVERIFY2(!QFileInfo::exists(counterpart), qPrintable(counterpart));
}

TEGWELL_TEST_MAIN(tst_frmOptionsSpecialFiles)
#include "tst_frmOptionsSpecialFiles.moc"
