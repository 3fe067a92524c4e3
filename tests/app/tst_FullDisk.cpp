// Every file the program writes, written on a full file system: the old
// file keeps every byte, nothing is left beside it, and one box names it.
#include "addressbook/CustomerFile.h"
#include "addressbook/CustomerRecord.h"
#include "addressbook/frmPhone.h"
#include "app/basErrorHandler.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "capture/FakeScreen.h"
#include "capture/Grabpane.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "editor/modSpellMain.h"
#include "estimate/GridClipFile.h"
#include "estimate/TEGDESK.h"
#include "mail/basEmailAttacments.h"
#include "mail/frmMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/files/drivecopy.h"
#include "platform/files/privateprofile.h"
#include "platform/files/textfile.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printer.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/FullDisk.h"
#include "ui/ScriptedPrompts.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Past any page a file's last bytes leave free, so an append needs a page
// of its own and part of it may land before the disk is full.
QByteArray oldLog(int size) { return QByteArray(size - 2, 'o') + "\r\n"; }

// Joins the prompts so that an empty string means no box was shown, and a failed comparison prints
// the text of each one.
QString boxesText(const QList<AskedBox> &boxes)
{
    QStringList all;
    for (const AskedBox &b : boxes)
        all << b.prompt;
    return all.join(QStringLiteral(" | "));
}

} // namespace

// Each row of the main test makes a volume, lets prepare write the old file while there is room,
// fills the disk down to the bytes the row allows, and runs the writer through save. It then
// compares the old bytes, the files beside the target and the messages raised. The order matters:
// prepare after fill could not write the old file.
class tst_FullDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oldFileKeepsEveryByte_data();
    void oldFileKeepsEveryByte();
    void ownWritersKeepTheOldFile_data();
    void ownWritersKeepTheOldFile();
    void aWriteThatFitsStillWrites();

private:
    // The disk, screen and clock are set up for each test and released in cleanup; m_offline is
    // made once and serves the whole run.
    std::unique_ptr<FullDisk::Volume> m_disk;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    QStringList m_told;   // what a writer with no box of its own raised
    // Bytes left free once the disk is filled. oldFileKeepsEveryByte sets it from its row before
    // save calls bulk().
    qint64 m_room = 0;
    // Text that outgrows the room left; on a full disk a small edit shows
    // what a buffered write hides until it is flushed.
    QString bulk() const { return m_room > 0 ? QString(20000, u'x') : QString(); }

    // Each sets up the old file (or none) and returns the file the save writes.
    QString prepare(const QString &what);
    // Runs the writer that "what" names. A failed QVERIFY inside returns only from save, so the
    // caller has to ask currentTestFailed().
    void save(const QString &what, const QString &target);
    frmRichText *writerOnLibrary(const QString &paragraphs);
};

void tst_FullDisk::initTestCase()
{
    // The log tells which kind of full disk the run had, because ownWritersKeepTheOldFile is
    // skipped without the real one.
    qInfo("%s", FullDisk::real() ? "a tmpfs filled to the brim in a mount namespace of its own"
                                 : "no mount namespace here: the savefile seam stands in for the full disk");
    m_offline = std::make_unique<Net::FakeConnectionProbe>(false);
}

void tst_FullDisk::init()
{
    // These globals outlive the forms and some rows change them: "e-mailed document" sets
    // gSaveByMode to 0 and "Dictionary.txt" fills gAddedWords. Setting them all here keeps the
    // rows independent of their order.
    gAutoFlashDataUpdates = gAutoFlashBidUpdates = false;
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gToolTipsOn = false;
    gPastePending = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gDocWindowMayClose = false;
    gWordListMissing = false;
    gAddedWords.clear();
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
    // A runner that does nothing: a modal dialog would otherwise wait for a user who is not there.
    TEGDESK::setModalRunner([](QDialog *) {});
    // Left uncleared, messages of the row before would count as boxes of this one.
    m_told.clear();
}

void tst_FullDisk::cleanup()
{
    // The forms go first, while the disk, the clock and the modal runner they may still use are in
    // place.
    unloadAllAnsweringNo();
    TEGDESK::setModalRunner({});
    m_disk.reset();
    m_clock.reset();
    m_screen.reset();
}

QString tst_FullDisk::prepare(const QString &what)
{
    const QString root = m_disk->path();
    // Both roots point at the volume, so files the program places under them meet the full disk
    // too.
    gDataRoot = gMyPath = root;
    if (what == "designer Save") {
        basNewFileName::UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
        return m_disk->filePath("Headings.rtf");
    }
    // The writer needs both libraries: writerOnLibrary points mSentencesPath at Sentences.dat even
    // though only Paragraphs.rtf is the target.
    if (what == "writer paragraph Save" || what == "writer paragraph delete") {
        basNewFileName::UnPackFileFromResource(QStringLiteral("Paragraphs.rtf"), 121);
        basNewFileName::UnPackFileFromResource(QStringLiteral("Sentences.dat"), 120);
        return m_disk->filePath("Paragraphs.rtf");
    }
    // Covers "editor Save" and "editor Save As"; the two differ only in save.
    if (what.startsWith("editor Save")) {
        putFile(m_disk->filePath("Letter.rtf"), "{\\rtf1\\ansi Old letter\\par}");
        return m_disk->filePath("Letter.rtf");
    }
    // No old file here: only the path is returned, and the save must leave nothing at it. The name
    // has to match the company, address and document type that save enters.
    if (what == "e-mailed document")
        return basEmailAttacments::EmailedDocumentsFolder() + "/Acme 12 Oak Street Proposal.rtf";
    if (what == "job file") {
        // Each file is looked up in DefaultDataFiles by name to get its resource id. The loop's
        // names must therefore be spelled as in that list, or nothing is unpacked.
        for (const char *name : {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat", "Paragraphs.rtf"})
            for (const auto &file : basNewFileName::DefaultDataFiles())
                if (file.name == QLatin1String(name))
                    basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
        // Not a readable job, just 5,000 known bytes; the row only compares them before and after.
        putFile(m_disk->filePath("Smith.bid"), QByteArray(5000, 'j'));
        return m_disk->filePath("Smith.bid");
    }
    // One contact, whose last name and street save later looks for in the boxes. Change them in
    // both places.
    if (what == "address book delete") {
        CustomerRecord r = CustomerRecord::blank();
        r.Category = QStringLiteral("L");
        r.LastName = QStringLiteral("Aldridge");
        r.FirstName = QStringLiteral("Ann");
        r.Street = QStringLiteral("1 A St");
        putFile(m_disk->filePath("Customer.dat"), r.encode());
        return m_disk->filePath("Customer.dat");
    }
    if (what == "Customer.dat") {
        putFile(m_disk->filePath("Customer.dat"), CustomerRecord().encode());
        return m_disk->filePath("Customer.dat");
    }
    // Row1 is the key that save overwrites, so a write that went through would show in the bytes.
    if (what == "PriceList.ini") {
        putFile(m_disk->filePath("PriceList.ini"), "[Shingles]\r\nRow1=old\r\n");
        return m_disk->filePath("PriceList.ini");
    }
    if (what == "Sentences.dat" || what == "QuickGrid.dat") {
        putFile(m_disk->filePath(what), "old\r\n");
        return m_disk->filePath(what);
    }
    // Nothing is written first: the unpacking creates this file, and on failure none may be left.
    if (what == "unpacked default")
        return m_disk->filePath("Dictionary.txt");
    // oldLog(4090) is 4,088 letters and a line end, six bytes short of a 4,096-byte page. An entry
    // longer than six bytes runs into a new page, which the full disk cannot give.
    if (what == "error.log" || what == "EmailError.log" || what == "Dictionary.txt") {
        putFile(m_disk->filePath(what), oldLog(4090));
        return m_disk->filePath(what);
    }
    // Every name in the rows is handled above. A new row needs a branch here and one in save.
    return QString();
}

// The writer shown on the paragraph library on the full disk, its first
// paragraph picked.
frmRichText *tst_FullDisk::writerOnLibrary(const QString &paragraphs)
{
    auto *w = Forms::get<frmRichText>();
    // The paths are set before connectLibraries so that it works on the volume. The list is
    // cleared before it is loaded, so names from an earlier load do not appear twice.
    w->mParagraphsPath = paragraphs;
    w->mSentencesPath = m_disk->filePath("Sentences.dat");
    w->connectLibraries();
    w->rtfHide->LoadFile(paragraphs);
    w->cboProposal->Clear();
    w->LoadcboProposal();
    w->show();
    // QVERIFY cannot be used in a function that returns a value, so a null pointer carries the
    // failure and the callers verify it.
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    w->cboProposal->setListIndex(1);
    return w;
}

void tst_FullDisk::save(const QString &what, const QString &target)
{
    if (what == "designer Save") {
        auto *w = Forms::get<frmHeadFoot>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->cboHeader->setListIndex(1);
        w->rftHeaderFooter->setSelStart(0);
        // Empty on a disk with no room, where this changes nothing. With 8 KB left it inserts
        // 20,000 characters, more than the 8,192 bytes free.
        w->rftHeaderFooter->setSelText(bulk());
        QTest::keyClicks(w->rftHeaderFooter, "Revised ");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        // A failed save must leave the edit marked as unsaved, or the user could close the window
        // and lose it.
        QVERIFY(w->mTextChanged);
    } else if (what == "writer paragraph Save") {
        frmRichText *w = writerOnLibrary(target);
        QVERIFY(w);
        w->myrtf1->setSelStart(0);
        w->myrtf1->setSelText(bulk());
        QTest::keyClicks(w->myrtf1, "Revised ");
        ScriptedPrompts prompts({QString("Yes")});
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    } else if (what == "writer paragraph delete") {
        // The name cleared and the delete confirmed: on a full disk the
        // paragraph stays in the list, with the text as the user left it.
        frmRichText *w = writerOnLibrary(target);
        QVERIFY(w);
        const QString name = w->cboProposal->Text();
        const int count = w->cboProposal->ListCount();
        w->myrtf1->setSelStart(0);
        QTest::keyClicks(w->myrtf1, "Revised ");
        // Taken after the typing, so the comparison below proves that the unsaved "Revised " is
        // still there and not just the library's text.
        const QString shown = w->myrtf1->Text();
        w->cboProposal->setFocus();
        w->cboProposal->setText(QString());
        {
            // While this object lives it receives the boxes instead of the one in
            // oldFileKeepsEveryByte. What follows the confirmation is therefore copied to m_told,
            // from index 1 on, or the caller would not count it.
            ScriptedMessageBoxes answers({MsgBoxResult::Yes});
            QTest::mouseClick(w->cmdSave, Qt::LeftButton);
            QVERIFY(!answers.asked().isEmpty());
            QCOMPARE(answers.asked()[0].prompt, "Do you want to delete " + name + " ?");
            for (qsizetype i = 1; i < answers.asked().size(); ++i)
                m_told << answers.asked()[i].prompt;
        }
        // The text, the list and the current name must all be as before the delete, since the
        // paragraph is still in the file.
        QCOMPARE(w->myrtf1->Text(), shown);
        QCOMPARE(w->cboProposal->ListCount(), count);
        QCOMPARE(w->cboProposal->List(1), name);
        QCOMPARE(w->mParagraphName, name);
    } else if (what == "address book delete") {
        // The contact picked, shown and deleted: it stays in the list and the boxes.
        gAddressBookView = 1;
        frmPhone *w = frmPhone::Load();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->lstEmployee->ListCount(), 1);
        QListWidgetItem *row = w->lstEmployee->item(0);
        // An item view takes mouse events on its viewport, and visualItemRect gives the row in the
        // viewport's coordinates.
        QTest::mouseClick(w->lstEmployee->viewport(), Qt::LeftButton, {},
                          w->lstEmployee->visualItemRect(row).center());
        QTest::mouseClick(w->findChild<QWidget *>("cmdEdit"), Qt::LeftButton);
        QCOMPARE(w->txtLastName->Text(), QStringLiteral("Aldridge"));
        QTest::mouseClick(w->findChild<QWidget *>("cmdDelete"), Qt::LeftButton);
        // The list must not run ahead of the file: the record is still on disk, so the contact
        // stays listed and shown.
        QCOMPARE(w->lstEmployee->ListCount(), 1);
        QCOMPARE(w->txtLastName->Text(), QStringLiteral("Aldridge"));
        QCOMPARE(w->txtStreet->Text(), QStringLiteral("1 A St"));
    } else if (what.startsWith("editor Save")) {
        auto *w = Forms::get<frmRichText>();
        w->show();
        w->myrtf1->setText(QString(20000, u'x'));
        // With the target as its name the editor saves straight to it. "Untitled" makes it ask for
        // a name, and the scripted dialog below answers with the same target.
        gEditorFileName = what == "editor Save" ? target : QStringLiteral("Untitled");
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(target)});
        QVERIFY(!w->SaveCurrentFile());
        // Besides answering false, the save must leave the text marked as changed.
        QVERIFY(w->myrtf1->DataChanged());
    } else if (what == "e-mailed document") {
        auto *estimate = Forms::get<TEGDESK>();
        // "Acme", "12 Oak Street" and "Proposal" make up the file name that prepare returned.
        estimate->txtCompany->setText(QStringLiteral("Acme"));
        estimate->txtJobAddress->setText(QStringLiteral("12 Oak Street"));
        gSaveByMode = 0;
        gDocumentType = QStringLiteral("Proposal");
        QDir().mkpath(basEmailAttacments::EmailedDocumentsFolder());
        Forms::get<frmRichText>()->myrtf1->setText(QString(20000, u'x'));
        basEmailAttacments::EmailCurrentDocument();
        // With no document written there is nothing to attach, so the mail window must not open.
        QVERIFY(!IsFormLoaded(QStringLiteral("frmMain")));
    } else if (what == "job file") {
        auto *w = Forms::get<TEGDESK>();
        w->txtLname->setText(QStringLiteral("Smith"));
        // Makes the job outgrow the 8 KB row as well as the full one.
        Forms::get<frmRichText>()->rtbRoof->setText(QString(20000, u'n'));
        QString file = QStringLiteral("Smith.bid");
        QVERIFY(!w->FileSave(file, false));
    } else if (what == "Customer.dat") {
        CustomerRecord r;
        r.LastName = QStringLiteral("Smith");
        try {
            // Add reports by exception, not by a box. Its description goes into m_told, where the
            // caller counts it like a box; QFAIL covers the case that nothing is thrown.
            CustomerFile(target).Add(r);
            QFAIL("the write went through");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrNo::DiskFull);
            m_told << e.description();
        }
    } else if (what == "PriceList.ini") {
        // Its callers say so; the engine answers false.
        QVERIFY(!privateprofile::WritePrivateProfileString("Shingles", "Row1", QString(9000, u'n'), target));
        // The call gives no text of its own, so the path stands in for the message its callers
        // show and satisfies the one-message count.
        m_told << target;
    } else if (what == "Sentences.dat" || what == "QuickGrid.dat") {
        // Both writers throw AppError as CustomerFile does, so number and description are handled
        // the same way.
        try {
            if (what == "Sentences.dat")
                textfile::writeTextLines(target, QStringList(2000, QStringLiteral("A sentence")));
            else
                GridClipFile::write(target, QString(9000, u'g'));
            QFAIL("the write went through");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrNo::DiskFull);
            m_told << e.description();
        }
    } else if (what == "unpacked default") {
        basNewFileName::UnPackFileFromResource(QStringLiteral("Dictionary.txt"), 114);
    } else if (what == "error.log") {
        // Besides the log entry this shows the error's own box, which the caller compares word for
        // word.
        LogError(61, QStringLiteral("Disk full"), QStringLiteral("Sub Test"), 10);
    } else if (what == "EmailError.log") {
        // Written twice, because a second append after a failed one must not add to the old bytes
        // either.
        frmMain::WriteToErrorLog(QStringLiteral("the server said no"));
        frmMain::WriteToErrorLog(QStringLiteral("and again"));
    } else if (what == "Dictionary.txt") {
        gAddedWords = {QStringLiteral("Tegwell"), QStringLiteral("ridgecap")};
        modSpellMain::AppendAddedWords(target);
        QCOMPARE(gAddedWords.size(), 2); // kept for the next try
    }
}

void tst_FullDisk::oldFileKeepsEveryByte_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<qint64>("room");   // bytes the disk has left
    // The names are keys as well as row titles: prepare and save compare them letter for letter.
    for (const char *what : {"designer Save", "writer paragraph Save", "writer paragraph delete",
                             "address book delete", "editor Save", "editor Save As",
                             "e-mailed document", "job file", "Customer.dat", "PriceList.ini", "Sentences.dat",
                             "QuickGrid.dat", "unpacked default", "error.log", "EmailError.log", "Dictionary.txt"})
        QTest::addRow("%s, full", what) << QString(what) << qint64(0);
    // Room for a part of the new file: the part must not replace the old one.
    for (const char *what : {"designer Save", "writer paragraph Save", "editor Save", "e-mailed document", "job file"})
        QTest::addRow("%s, 8 KB left", what) << QString(what) << qint64(8192);
}

void tst_FullDisk::oldFileKeepsEveryByte()
{
    QFETCH(QString, what);
    QFETCH(qint64, room);
    m_disk = std::make_unique<FullDisk::Volume>(room);
    m_room = room;
    QVERIFY(m_disk->isValid());
    const QString target = prepare(what);
    // Read before the disk is filled and the writer runs. For a row without an old file this is
    // kMissing, and the same value is expected afterwards.
    const QByteArray old = fileBytes(target);
    QVERIFY(m_disk->fill());
    // Created after prepare, so only boxes raised by the save are collected.
    ScriptedMessageBoxes boxes;
    save(what, target);
    // Checks inside save return from save alone; without this the test would go on and report
    // follow-up failures.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fileBytes(target), old);
    // No part-written copy beside it (other files may be written where
    // they fit, error.log above all).
    const QString name = QFileInfo(target).fileName();
    // Hidden files are listed too, since a part-written copy may have a name that begins with a
    // dot.
    QStringList beside = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    beside.removeAll(m_disk->fillerName());
    // The pattern keeps names that begin with a dot or with the target's name. For Smith.bid it
    // would catch ".Smith.bid.x" and "Smith.bid.tmp" but let error.log pass.
    QCOMPARE(beside.filter(QRegularExpression("^\\.|^" + QRegularExpression::escape(name))),
             old == kMissing ? QStringList() : QStringList{name});
    // One box names the file, and no other box is shown. The editor's Save
    // shows the name before it writes, as it always has. A log of errors says
    // nothing of itself: the error it records has its own box.
    QStringList told = m_told;
    for (const AskedBox &b : boxes.asked())
        if (!(what == "editor Save" && b.prompt == target))
            told << b.prompt;
    const bool errorLog = what == "error.log" || what == "EmailError.log";
    // The one message that names the file is found and taken out of the list; whatever is left
    // over is a box too many.
    const QStringList naming = told.filter(name);
    QVERIFY2(naming.size() == (errorLog ? 0 : 1), qPrintable(told.join(" | ")));
    if (!errorLog)
        told.removeOne(naming[0]);
    if (what == "error.log")
        QCOMPARE(told, QStringList{"Error: 61\r\nDisk full\r\nSub Test"});
    else
        QVERIFY2(told.isEmpty(), qPrintable(told.join(" | ")));
}

void tst_FullDisk::ownWritersKeepTheOldFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("PDF print") << "PDF print";
    QTest::newRow("screen capture") << "screen capture";
    QTest::newRow("drive copy") << "drive copy";
}

// Writers of their own, not savefile's: only a real full disk shows them.
void tst_FullDisk::ownWritersKeepTheOldFile()
{
    QFETCH(QString, what);
    if (!FullDisk::real())
        QSKIP("no mount namespace here, and these writers have no seam");
    m_disk = std::make_unique<FullDisk::Volume>(0);
    QVERIFY(m_disk->isValid());
    // The source lies off the full disk, so only the writing of the copy can fail for want of
    // room.
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("Customer.dat");
    putFile(source, QByteArray(20000, 'c'));
    const QString target = m_disk->filePath(what == "PDF print" ? "Roof.pdf"
                                            : what == "screen capture" ? "shot.bmp" : "Customer.dat");
    // Written before fill, while the volume still takes it.
    putFile(target, "old file");
    QVERIFY(m_disk->fill());
    QString told;
    if (what == "PDF print") {
        Printer p(std::make_shared<PdfPrinterDevice>(target), 0);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                p.NewPage();
            p.Print(QString(200, u'R'));
        }
        try {
            // Only EndDoc is inside the try: an error thrown earlier, by Print or NewPage, would
            // fail the test.
            p.EndDoc();
        } catch (const AppError &e) {
            told = e.description();
        }
    } else if (what == "screen capture") {
        // The capture module's own FakeScreen, a different class from the Screen::FakeScreen held
        // in m_screen.
        FakeScreen screen;
        Grabpane g;
        g.setSendToDisk(true);
        g.setFilename(target);
        g.setRegionWidth(200);
        g.setRegionHeight(200);
        // Grabpane reports through its Error signal, whose first argument is the text checked
        // below. The spy must be connected before the capture starts.
        QSignalSpy errors(&g, &Grabpane::Error);
        g.CaptureRegionAuto();
        QCOMPARE(errors.size(), 1);
        told = errors[0][0].toString();
    } else {
        const drivecopy::Outcome out = drivecopy::copyInto(m_disk->path(), "Customer.dat", source);
        QVERIFY(!out.ok);
        QCOMPARE(out.number, ErrNo::DiskFull);
        told = out.description;
    }
    // A writer that reported nothing leaves "told" empty and fails here, so silence does not pass
    // as success.
    QVERIFY2(told.contains(QFileInfo(target).fileName()), qPrintable(told));
    QCOMPARE(fileBytes(target), QByteArray("old file"));
    QCOMPARE(m_disk->files(), QStringList{QFileInfo(target).fileName()});
}

// The fixture itself: with room to spare the same saves go through, and
// an append lands whole.
void tst_FullDisk::aWriteThatFitsStillWrites()
{
    // Leaves 256 KB free after fill. If these saves failed too, the failures in the other tests
    // would prove nothing about a full disk.
    m_disk = std::make_unique<FullDisk::Volume>(256 * 1024);
    QVERIFY(m_disk->isValid());
    const QString target = prepare("designer Save");
    const QString log = prepare("error.log");
    QVERIFY(m_disk->fill());
    ScriptedMessageBoxes boxes;
    auto *w = Forms::get<frmHeadFoot>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->cboHeader->setListIndex(1);
    w->rftHeaderFooter->setSelStart(0);
    QTest::keyClicks(w->rftHeaderFooter, "Revised ");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(boxesText(boxes.asked()), QString());
    QVERIFY(!w->mTextChanged);
    // A fresh box reads the file back, so the check sees what reached the disk and not what the
    // editor holds in memory.
    RichTextBox reread;
    reread.LoadFile(target);
    QVERIFY(reread.Text().contains("Revised "));
    basErrorHandler::WriteErrorLog(61, QStringLiteral("Disk full"), QStringLiteral("Sub Test"), 10);
    // The old 4,090 bytes must still lead the log and the new entry must end it, though the append
    // crosses a page boundary.
    QVERIFY(fileBytes(log).startsWith(oldLog(4090)));
    QVERIFY(fileBytes(log).endsWith("Sub Test Line Number: 10\r\n"));
}

int main(int argc, char **argv)
{
    // Has to come before QApplication: on Linux a thread enters a mount namespace for itself, and
    // threads already started would stay in the old one.
    FullDisk::enterOwnMountNamespace(argc, argv);
    QApplication app(argc, argv);
    tst_FullDisk t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_FullDisk.moc"
