// Every write whose name is a symbolic link, done as the user does it: a
// job's Save As in the real dialog, the paragraph library's Save, the
// camera's Tmp.bmp, the writer's replace, a Print to PDF named in the real
// dialog, the back-up copy to a drive, the restore of the data files from
// one and an entry in error.log. A link to
// nothing, and a link another account made in a shared folder, are refused
// and named, and the folders are as they were; a link to a file has that
// file written and stays a link, and a question whether to replace names
// that file. The drive is outside input: its copy follows no link and
// replaces none, but names it. Before, a link to nothing had its file made
// wherever it pointed, without a word, and a PDF or a drive's copy replaced
// the link itself, and a restore refused a data file that was a link.
#include "app/basErrorHandler.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "capture/FakeScreen.h"
#include "capture/frmCaptureManual.h"
#include "editor/frmRichText.h"
#include "estimate/DeskFixture.h"
#include "mail/frmCamera.h"
#include "mail/frmMain.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/files/folders.h"
#include "platform/files/savefile.h"
#include "platform/files/volumes.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/SecretStore.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/AppMain.h"
#include "support/BackupFolders.h"
#include "support/LinkedTargets.h"
#include "support/MenuClicks.h"
#include "support/ModalDriver.h"
#include "support/SelectorDrag.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"
#include "ui/ScriptedPrompts.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QByteArray kOld("the other file's bytes");

// Why the drive's copy refuses a link to a file.
const QString kDriveLink = QStringLiteral("a link, which a copy onto a drive never follows or replaces");

QStringList prompts(const ScriptedMessageBoxes &boxes)
{
    QStringList all;
    for (const AskedBox &b : boxes.asked())
        all << b.prompt;
    return all;
}

} // namespace

class tst_LinkedWrites : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writeThroughALink_data();
    void writeThroughALink();
    void backupCopyRefusesWhatIsNoFile_data();
    void backupCopyRefusesWhatIsNoFile();
    void saveAsksAboutTheFileALinkEndsAt();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<DeskFixture> m_desk;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    QString m_told; // what a write without a box of its own gave back

    QString path(const QString &name) const { return m_root->filePath(name); }
    QString linkFor(const QString &target) const;
    QStringList write(const QString &target, const QString &link, const QString &kind);
    QStringList saveAs(const QString &link, const QString &kind);
    QStringList printToPdf(const QString &link, const QString &kind);
    QStringList answeredInTheDialog(const QString &link, const QString &kind, const std::function<void()> &ask,
                                    const QList<MsgBoxResult> &answers);
    QStringList libraryFileSave(const QString &link);
    QStringList cameraTmpBmp();
    QStringList backupCopy();
    QStringList restoreDataFiles();
};

void tst_LinkedWrites::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_told.clear();
    gAutoFlashDataUpdates = gAutoFlashBidUpdates = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
}

void tst_LinkedWrites::cleanup()
{
    {
        ScriptedMessageBoxes quiet;
        m_desk.reset();
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_screen.reset();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    gDocChanged = gDocNeedsSaving = gParagraphsChanged = false;
    m_root.reset();
}

// Where each write's file goes.
QString tst_LinkedWrites::linkFor(const QString &target) const
{
    if (target == "job Save As")
        return path("Chosen/Jones 4 Pine Rd.bid");
    if (target == "paragraph library Save")
        return path("Library/Paragraphs.rtf");
    if (target == "camera Tmp.bmp")
        return path("docs/Tegwell/Tmp.bmp");
    if (target == "writer's replace")
        return path("Saved/Settings.ini");
    if (target == "backup copy")
        return path("E/BidFileBackups/Jobs/Kent.bid");
    if (target == "restore data files")
        return path("Tegwell/Data/Customer.dat");
    if (target == "print to PDF")
        return path("Printed/Invoice.pdf");
    return path("Tegwell/error.log");
}

void tst_LinkedWrites::writeThroughALink_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("kind");
    for (const char *target : {"job Save As", "paragraph library Save", "camera Tmp.bmp", "writer's replace",
                               "print to PDF", "backup copy", "restore data files", "error.log"})
        for (const QString &kind : LinkedTargets::kinds())
            QTest::addRow("%s, %s", target, qPrintable(kind)) << QString(target) << kind;
}

void tst_LinkedWrites::writeThroughALink()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    if (const QString why = LinkedTargets::cannotMake(kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString link = linkFor(target);
    const QString name = QFileInfo(link).fileName();
    const QString end = path((kind == "shared folder link" ? "Owner/" : "Elsewhere/") + name);
    const QString linkFolder = QFileInfo(link).absolutePath();
    const QString endFolder = QFileInfo(end).absolutePath();
    QVERIFY(LinkedTargets::make(kind, link, end, kOld));
    const auto linkTree = LinkedTargets::tree(linkFolder);
    const auto endTree = LinkedTargets::tree(endFolder);

    const QStringList told = write(target, link, kind);
    if (QTest::currentTestFailed())
        return;

    const QString reason =
        target == "backup copy" && kind == "link to a file" ? kDriveLink : LinkedTargets::reason(kind);
    auto afterLink = LinkedTargets::tree(linkFolder);
    auto afterEnd = LinkedTargets::tree(endFolder);
    if (!reason.isEmpty()) {
        QCOMPARE(afterLink, linkTree);
        QCOMPARE(afterEnd, endTree);
        const QStringList naming = told.filter(link).filter(reason);
        QVERIFY2(naming.size() == 1, qPrintable(told.join("\n----\n")));
        return;
    }
    QVERIFY2(told.filter(QRegularExpression("could not|not a regular|link")).isEmpty(),
             qPrintable(told.join("\n----\n")));
    QCOMPARE(fileBytes(end).isEmpty(), false);
    if (target == "print to PDF")
        QVERIFY(fileBytes(end).startsWith("%PDF-"));
    // Written at the link's end; the link stays a link, pointing there.
    QCOMPARE(afterLink, linkTree);
    QVERIFY(afterEnd.value(name) != endTree.value(name));
    QVERIFY(afterEnd.value(name).startsWith("file: "));
    if (target == "error.log")
        QVERIFY(fileBytes(end).startsWith(kOld));
    afterEnd.remove(name);
    auto before = endTree;
    before.remove(name);
    QCOMPARE(afterEnd, before);
}

// Does the write as the user does; what the user was told (and what a
// write with no box of its own gave back).
QStringList tst_LinkedWrites::write(const QString &target, const QString &link, const QString &kind)
{
    if (target == "job Save As")
        return saveAs(link, kind);
    if (target == "print to PDF")
        return printToPdf(link, kind);
    if (target == "paragraph library Save")
        return libraryFileSave(link);
    if (target == "camera Tmp.bmp")
        return cameraTmpBmp();
    if (target == "backup copy")
        return backupCopy();
    if (target == "restore data files")
        return restoreDataFiles();
    if (target == "writer's replace") {
        savefile::Failure failure;
        if (!savefile::writeWhole(link, "[Settings]\r\nNew=1\r\n", failure))
            return {savefile::failureText(link, failure)};
        return {};
    }
    gDataRoot = QFileInfo(link).absolutePath();
    ScriptedMessageBoxes boxes;
    LogError(53, QStringLiteral("File not found"), QStringLiteral("Sub First"), 10);
    LogError(6, QStringLiteral("Overflow"), QStringLiteral("Sub Second"), 20);
    return prompts(boxes);
}

// File > Save As, the link's name typed into the real dialog and Return
// pressed.
QStringList tst_LinkedWrites::saveAs(const QString &link, const QString &kind)
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = m_desk->path(QStringLiteral("jobs"));
    gAutoFlashBidUpdates = false;
    QDir().mkpath(gDataRoot);
    TEGDESK *w = Forms::get<TEGDESK>();
    w->show();
    w->txtFname->setText(QStringLiteral("Ann"));
    w->txtLname->setText(QStringLiteral("Kept"));
    w->txtAddress->setText(QStringLiteral("1 Elm St"));
    return answeredInTheDialog(link, kind, [&] { QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSaveAs")); },
                               {MsgBoxResult::Yes});
}

// The writer's Print with "Print to PDF" the only printer: an invoice
// printed to the link's name, typed into the real dialog. The printed
// copy is not counted (No).
QStringList tst_LinkedWrites::printToPdf(const QString &link, const QString &kind)
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = gMyPath;
    gAutoFlashBidUpdates = false;
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    frmRichText *w = Forms::get<frmRichText>();
    gDocumentType = QStringLiteral("Invoice");
    gDocumentOpen = gDocNeedsSaving = true;
    w->myrtf1->setText(QStringLiteral("INVOICE\r\nAmount due: $12,480.00\r\n"));
    w->show();
    const QStringList told = answeredInTheDialog(
        link, kind,
        [&] {
            StepDeadline deadline("printing to PDF over a link");
            QTest::mouseClick(w->cmdToolButton[8], Qt::LeftButton);
        },
        {MsgBoxResult::Yes, MsgBoxResult::No});
    gDocumentOpen = gDocNeedsSaving = false;
    return told;
}

// Does ask, which opens the real save dialog: the link's name is typed into
// it and Return pressed. A question whether to replace a file is answered
// Yes, then the other answers are given; the question must name the file
// replaced, where the link ends. A refused name keeps the dialog open, and
// it is cancelled. What the user was told past that question.
QStringList tst_LinkedWrites::answeredInTheDialog(const QString &link, const QString &kind,
                                                  const std::function<void()> &ask,
                                                  const QList<MsgBoxResult> &answers)
{
    ScriptedMessageBoxes boxes(answers);
    bool stayedOpen = false;
    QStringList qtBoxes; // asked by the dialog itself, past the program's boxes
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(link);
        whenModalOpens<QMessageBox>([&](QMessageBox *box) {
            qtBoxes << box->text();
            box->close();
        });
        QTest::keyClick(name, Qt::Key_Return);
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            dialog->reject();
    });
    ask();
    [&] { QCOMPARE(qtBoxes, QStringList()); }();
    const QStringList told = prompts(boxes);
    if (kind == "link to a file") {
        const QString end = QFileInfo(link).symLinkTarget();
        [&] {
            QVERIFY(!stayedOpen);
            QVERIFY2(!told.isEmpty(), "nothing asked");
            QCOMPARE(told.first(), QDir::toNativeSeparators(end) + " already exists.\r\nDo you want to replace it?");
        }();
        return told.mid(1);
    }
    [&] { QVERIFY(stayedOpen); }();
    return told;
}

// The writer on the library, its first paragraph changed and saved.
QStringList tst_LinkedWrites::libraryFileSave(const QString &link)
{
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    gMyPath = gDataRoot = path("Data");
    QDir().mkpath(gMyPath);
    basNewFileName::UnPackFileFromResource(QStringLiteral("Paragraphs.rtf"), 121);
    basNewFileName::UnPackFileFromResource(QStringLiteral("Sentences.dat"), 120);
    const QString library = path("Data/Paragraphs.rtf");
    auto *w = Forms::get<frmRichText>();
    w->mParagraphsPath = link;
    w->mSentencesPath = path("Data/Sentences.dat");
    w->connectLibraries();
    w->rtfHide->LoadFile(library);
    w->cboProposal->Clear();
    w->LoadcboProposal();
    w->show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(w)); }();
    w->cboProposal->setListIndex(1);
    w->myrtf1->setSelStart(0);
    QTest::keyClicks(w->myrtf1, "Revised ");
    // The library was read from Data, not from the file the link leads to:
    // the save asks before it writes over that file, and is told Yes.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    ScriptedPrompts prompts({QString("Yes")});
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    return ::prompts(boxes);
}

// The e-mail window's camera button, then the camera's capture button; a
// region is dragged if the selector comes up.
QStringList tst_LinkedWrites::cameraTmpBmp()
{
    gMyPath = gDataRoot = m_root->path();
    const Folders::FakeFolders folders(m_root->path(), path("docs"), m_root->path());
    const Net::FakeConnectionProbe online(true);
    const SecretStore::Fake keyring;
    const FakeScreen screen;
    frmCamera::captureCount() = 0;
    frmMain *email = frmMain::Load();
    email->show();
    QTest::mouseClick(email->cmdCamera, Qt::LeftButton);
    auto *camera = qobject_cast<frmCamera *>(Forms::find(QStringLiteral("frmCamera")));
    [&] { QVERIFY(camera); }();
    if (!camera)
        return {};
    [&] { QCOMPARE(frmCamera::captureFile(), path("docs/Tegwell/Tmp.bmp")); }();
    ScriptedMessageBoxes boxes;
    whenSelectorShows(true);
    QTest::mouseClick(camera->Clikpad1, Qt::LeftButton);
    const QStringList told = prompts(boxes);
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return told;
}

// Options > Backup, "Back up job files" clicked with a drive in and the
// copies to be replaced when changed: Kent.bid is copied to the drive's job
// folder. What the log and the boxes said.
QStringList tst_LinkedWrites::backupCopy()
{
    useBackupFolders(m_root->path());
    Volume v;
    v.root = path("E");
    v.fileSystemType = "vfat";
    v.removable = true;
    v.ready = true;
    v.freeBytes = 9000000;
    v.totalBytes = 16000000000LL;
    QDir().mkpath(v.root + "/FileBackups");
    QDir().mkpath(v.root + "/BidFileBackups/Jobs");
    QDir().mkpath(gDataRoot + "/Jobs");
    putFile(gDataRoot + "/Jobs/Kent.bid", "Kent's job");
    const Volumes::FakeVolumes fake({v});
    const Net::FakeConnectionProbe offline(false);
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    w->ManagePics("picTab5");
    // Copied over what is there when it changed: what stands at the name is looked at.
    auto *overwrite = w->findChild<CheckBox *>("chkOverwriteIfChangeBackupBid");
    [&] { QVERIFY(overwrite); }();
    if (overwrite && overwrite->Value() != 1)
        QTest::mouseClick(overwrite, Qt::LeftButton);
    [&] { QCOMPARE(overwrite->Value(), 1); }();
    ScriptedMessageBoxes boxes;
    {
        StepDeadline deadline("a back-up onto a drive");
        QTest::mouseClick(w->findChild<ClikpadButton *>("cmdBackUpBidFiles"), Qt::LeftButton);
    }
    auto *list = w->findChild<ListBox *>("Log");
    QStringList shown;
    for (int k = 0; list && k < list->ListCount(); ++k)
        shown << list->List(k);
    return shown + prompts(boxes);
}

// Tools > Options > Backup Restore, Restore data files from the drive's
// FileBackups into the data folder, where the name is the link.
QStringList tst_LinkedWrites::restoreDataFiles()
{
    useBackupFolders(m_root->path());
    Volume v;
    v.root = path("E");
    v.fileSystemType = "vfat";
    v.removable = true;
    v.ready = true;
    v.freeBytes = 9000000;
    v.totalBytes = 16000000000LL;
    QDir().mkpath(v.root + "/FileBackups");
    putFile(v.root + "/FileBackups/Customer.dat", "the drive's copy");
    const Volumes::FakeVolumes fake({v});
    const Net::FakeConnectionProbe offline(false);
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    w->ManagePics("picTab5");
    ScriptedMessageBoxes boxes;
    {
        StepDeadline deadline("a restore from a drive");
        QTest::mouseClick(w->findChild<ClikpadButton *>("cmdRestoreDataFiles"), Qt::LeftButton);
    }
    auto *list = w->findChild<ListBox *>("Log");
    QStringList shown;
    for (int k = 0; list && k < list->ListCount(); ++k)
        shown << list->List(k);
    return shown + prompts(boxes);
}

void tst_LinkedWrites::backupCopyRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");
    QTest::newRow("folder") << "folder" << "a folder";
    QTest::newRow("pipe") << "pipe" << "a named pipe";
    QTest::newRow("link to a pipe") << "link to a pipe" << "a named pipe";
    QTest::newRow("link to a device") << "link to a device" << "a device";
}

// A pipe, a device or a folder where the drive's copy goes is refused and
// named, and stays; before, all but the folder were replaced silently.
void tst_LinkedWrites::backupCopyRefusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    const QString at = linkFor("backup copy");
    QVERIFY(QDir().mkpath(QFileInfo(at).absolutePath()));
    QVERIFY(SpecialFiles::makeAt(kind, at));
    const QString jobs = QFileInfo(at).absolutePath();
    const auto before = LinkedTargets::tree(jobs);
    QStringList told;
    {
        StepDeadline deadline("a back-up onto a special file");
        told = backupCopy();
    }
    QCOMPARE(LinkedTargets::tree(jobs), before);
    QVERIFY2(told.filter(at).filter("not a regular file, but " + named).size() == 1,
             qPrintable(told.join("\n----\n")));
}

// File > Save where another job's file of the name the save builds is a link:
// the question names the file the link ends at, and Yes writes that file.
void tst_LinkedWrites::saveAsksAboutTheFileALinkEndsAt()
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = m_desk->path(QStringLiteral("jobs"));
    QDir().mkpath(gDataRoot);
    TEGDESK *w = Forms::get<TEGDESK>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->txtFname->setText(QStringLiteral("Ann"));
    w->txtLname->setText(QStringLiteral("Kept"));
    w->txtAddress->setText(QStringLiteral("1 Elm St"));
    const QString link = gDataRoot + '/' + w->BuildJobFileName(false);
    const QString end = path("Elsewhere/Other job.bid");
    QVERIFY(LinkedTargets::make("link to a file", link, end, kOld));
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
    const QStringList told = prompts(boxes);
    QVERIFY2(!told.isEmpty(), "nothing asked");
    QCOMPARE(told.first(), "A job file named \"" + QDir::toNativeSeparators(end)
                               + "\" already exists.\r\nDo you want to replace it?");
    QCOMPARE(QFile::symLinkTarget(link), end);
    QVERIFY(fileBytes(end) != kOld);
}

TEGWELL_TEST_MAIN(tst_LinkedWrites)
#include "tst_LinkedWrites.moc"
