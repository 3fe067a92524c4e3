// Clear All and Ctrl+R re-measure the open job: the numbers go, the customer
// and the job's documents (a letter with two photos, or documents the file
// holds unread) stay, listed and stored, so a Save over the job writes them
// back byte for byte. Saved under another customer's name, the Save first
// asks whether they go there too: No (the default) writes that file without
// them and nothing else: they stay listed, stored and their own job's, which
// takes them whenever its file is written, and the writer keeps its text.
#include "addressbook/CustomerFile.h"
#include "addressbook/CustomerRecord.h"
#include "addressbook/frmPhone.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListBox.h"
#include "platform/runtime/clock.h"
#include "platform/richtext/RichTextBox.h"
#include "support/AddressBookFolder.h"
#include "support/AddressBookWindow.h"
#include "support/AppMain.h"
#include "support/GridClicks.h"
#include "support/JobDocuments.h"
#include "support/JobRecord.h"
#include "support/DeskTyping.h"

#include <QtEndian>
#include <QtTest>

using namespace JobDocuments;

namespace {

void startOver(TEGDESK *desk, const QString &way)
{
    if (way == QLatin1String("Clear All"))
        QTest::mouseClick(desk->CmdClearAll, Qt::LeftButton);
    else
        QTest::keyClick(desk->txtCity, Qt::Key_R, Qt::ControlModifier);
}

// Clear All's rows save by the tool bar, Ctrl+R's by the File menu.
bool save(TEGDESK *desk, const QString &way)
{
    if (way != QLatin1String("Clear All"))
        return clickMenu(desk, "xxmnuFile", "xxmnuSave");
    QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
    return true;
}

} // namespace

class tst_TEGDESK_clearKeepsDocuments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void documentsStayWithTheJob_data();
    void documentsStayWithTheJob();
    void writersEditSurvivesTheNo_data();
    void writersEditSurvivesTheNo();
    void documentsFollowTheirJob_data();
    void documentsFollowTheirJob();
    void questionCountsTheDocumentsOwnPictures();
    void ctrlRInACustomerBoxChangesNothing();
    void writersCloseKeepsEmptySections_data();
    void writersCloseKeepsEmptySections();

private:
    std::unique_ptr<JobFixture> m_job;
    // The saved notice's pause passes at once.
    Clock::FixedClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(8, 0))};
    QByteArray madeJob();
};

void tst_TEGDESK_clearKeepsDocuments::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_TEGDESK_clearKeepsDocuments::cleanup()
{
    ScriptedMessageBoxes no(QList<MsgBoxResult>(4, MsgBoxResult::No));
    m_job.reset();
}

QByteArray tst_TEGDESK_clearKeepsDocuments::madeJob()
{
    return delgadoJob(*m_job);
}

void tst_TEGDESK_clearKeepsDocuments::documentsStayWithTheJob_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("unread");  // the file's documents kept unread
    // Over the job, by Save As to a copy of the same customer's job, or
    // under another customer's name answered Yes or No.
    QTest::addColumn<QString>("saved");
    for (const char *way : {"Clear All", "Ctrl+R"})
        for (const bool unread : {false, true})
            for (const char *saved : {"over the job", "as a copy", "another customer, Yes", "another customer, No"})
                QTest::addRow("%s, %s, %s", way, unread ? "documents unread" : "letter and photos", saved)
                    << QString::fromLatin1(way) << unread << QString::fromLatin1(saved);
}

void tst_TEGDESK_clearKeepsDocuments::documentsStayWithTheJob()
{
    QFETCH(QString, way);
    QFETCH(bool, unread);
    QFETCH(QString, saved);
    const QByteArray made = madeJob();
    QVERIFY(!made.isEmpty());
    const QByteArray job = unread ? unreadable(made) : made;
    writeFile(jobPath(), job);
    QFile::remove(briscoJob());
    QCOMPARE(openInAFreshRun(jobPath()).size(), unread ? 1 : 0);
    TEGDESK *desk = Forms::get<TEGDESK>();
    const QStringList before = listed(desk);
    QVERIFY2(!desk->DocGrid->TextMatrix(4, 2).isEmpty(), qPrintable(before.join(u'\n')));
    QVERIFY(desk->ListBoxdetail->count() > 0);

    {
        ScriptedMessageBoxes none;
        startOver(desk, way);
        QCOMPARE(prompts(none.asked()), QString());
    }
    // Only the numbers went.
    QCOMPARE(desk->ListBoxdetail->count(), 0);
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
    QCOMPARE(listed(desk), before);
    QCOMPARE(writer()->StoredDocumentKinds(), unread ? QStringList() : QStringList{QStringLiteral("Letter")});
    QCOMPARE(writer()->StoredPictureCount(), unread ? 0 : 2);

    enter(desk->Txtimes1, QStringLiteral("10"));
    enter(desk->Txtimes2, QStringLiteral("5"));
    const bool copy = saved == QLatin1String("as a copy");
    const bool another = saved.startsWith(QLatin1String("another"));
    const bool yes = saved.endsWith(QLatin1String("Yes"));
    const QString copyPath = gDataRoot + QStringLiteral("/Delgado copy.bid");
    QFile::remove(copyPath);
    if (another) {
        typeOver(desk->txtFname, QStringLiteral("Tom"));
        typeOver(desk->txtLname, QStringLiteral("Brisco"));
        typeOver(desk->txtAddress, QStringLiteral("2 B St"));
    }
    // The documents' question, then for documents kept unread the job's
    // read-with-damage question, answered Yes.
    ScriptedMessageBoxes boxes(another ? QList{yes ? MsgBoxResult::Yes : MsgBoxResult::No, MsgBoxResult::Yes}
                                       : QList{MsgBoxResult::Yes});
    if (copy) {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(copyPath)});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSaveAs"));
    } else {
        QVERIFY(save(desk, way));
    }
    const QList<AskedBox> asked = boxes.asked();
    const int damageQuestions = unread && (!another || yes) ? 1 : 0;
    QVERIFY2(asked.size() == (another ? 1 : 0) + damageQuestions, qPrintable(prompts(asked)));
    if (another) {
        const QString which = unread ? QStringLiteral("The Letter, kept unread as the file holds it,")
                                     : QStringLiteral("The Letter (2 pictures)");
        QCOMPARE(asked[0].title, QStringLiteral("Save"));
        QCOMPARE(asked[0].style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2);
        QCOMPARE(asked[0].prompt, which
                                      + QStringLiteral(" belongs to the job \"Delgado 41 Quarry Rd.bid\".\r\n"
                                                       "Save it in \"Brisco 2 B St.bid\" too?\r\n\r\n"
                                                       "No saves \"Brisco 2 B St.bid\" without it; it stays in "
                                                       "\"Delgado 41 Quarry Rd.bid\" only."));
    }
    if (damageQuestions)
        QVERIFY2(asked.last().prompt.contains(QLatin1String("Saving keeps the documents as the file holds them.")),
                 qPrintable(prompts(asked)));

    const QString writtenPath = another ? briscoJob() : copy ? copyPath : jobPath();
    const QByteArray written = fileBytes(writtenPath);
    QVERIFY(written != kMissing);
    QVERIFY(written != job); // the new roof
    if (another || copy)
        QCOMPARE(fileBytes(jobPath()), job);
    if (!another || yes) {
        QCOMPARE(partBytes(written, kDocuments), partBytes(job, kDocuments));
        QVERIFY(!desk->DocGrid->TextMatrix(4, 2).isEmpty());
    } else {
        // No: the file holds no document; the window still lists and
        // stores them, for their own job's file.
        for (const char *text : {"Dear Rosa", "pngblip"})
            QVERIFY2(!written.contains(utf16le(QLatin1String(text))), text);
        QCOMPARE(listed(desk), before);
        QCOMPARE(writer()->StoredPictureCount(), unread ? 0 : 2);
    }
    // Answered once: the next Save asks nothing about the documents (a
    // part still kept unread is asked about at every Save).
    if (!copy) {
        ScriptedMessageBoxes again({MsgBoxResult::Yes});
        QVERIFY(save(desk, way));
        QVERIFY2(again.asked().size() == damageQuestions && !prompts(again.asked()).contains(QLatin1String("belongs")),
                 qPrintable(prompts(again.asked())));
    }
    if (unread)
        return;
    // Opened again, the file shows what the Save wrote.
    QCOMPARE(openInAFreshRun(writtenPath).size(), 0);
    desk = Forms::get<TEGDESK>();
    const bool holds = !another || yes;
    QCOMPARE(listsNone(desk), !holds);
    QCOMPARE(writer()->StoredPictureCount(), holds ? 2 : 0);
    QVERIFY(desk->ListBoxdetail->count() > 0); // the new roof
}

void tst_TEGDESK_clearKeepsDocuments::writersEditSurvivesTheNo_data()
{
    QTest::addColumn<bool>("insert");     // Tom Brisco inserted from the address book, else typed after Clear All
    QTest::addColumn<bool>("fromWriter"); // the writer's own save, else the estimate's
    for (const bool insert : {false, true})
        for (const bool fromWriter : {true, false})
            QTest::addRow("%s, saved from the %s", insert ? "Insert answered Yes" : "Clear All and typed",
                          fromWriter ? "writer" : "estimate")
                << insert << fromWriter;
}

// The letter open in the writer and edited, the customer changed to Tom
// Brisco, the documents' question answered No: the writer keeps the edit,
// and its close still asks about it. From the writer, No writes no file;
// from the estimate, Brisco's file is written without the letter.
void tst_TEGDESK_clearKeepsDocuments::writersEditSurvivesTheNo()
{
    QFETCH(bool, insert);
    QFETCH(bool, fromWriter);
    const QByteArray made = madeJob();
    writeFile(jobPath(), made);
    QFile::remove(briscoJob());
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
    bookHoldsBrisco();
    TEGDESK *desk = Forms::get<TEGDESK>();
    {
        ScriptedMessageBoxes none;
        clickCell(desk->DocGrid, 4, 4); // Letter > Create/See
    }
    QPointer<frmRichText> w = writer();
    QVERIFY(w->isVisible());
    w->myrtf1->setFocus();
    QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->myrtf1, kTyped);
    QVERIFY(showActive(desk));
    if (insert) {
        ScriptedMessageBoxes nameChange({MsgBoxResult::Yes});
        frmPhone *book = openAddressBookFromEstimate();
        QVERIFY(book);
        QTest::keyClicks(book->txtFind, "bri");
        QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
        QCOMPARE(nameChange.asked().value(0).title, QStringLiteral("Name Change ?"));
    } else {
        ScriptedMessageBoxes none;
        QTest::mouseClick(desk->CmdClearAll, Qt::LeftButton);
        typeOver(desk->txtFname, QStringLiteral("Tom"));
        typeOver(desk->txtLname, QStringLiteral("Brisco"));
        typeOver(desk->txtAddress, QStringLiteral("2 B St"));
    }
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Brisco"));
    // The documents' question answered No.
    QString question;
    if (fromWriter) {
        QTest::mouseClick(desk->cmdToolBar[8], Qt::LeftButton); // the pen brings the writer back
        QVERIFY(w && w->isVisible());
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::No});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 2);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this Letter ?"));
        question = boxes.asked()[1].prompt;
        QVERIFY(!QFileInfo::exists(briscoJob()));
    } else {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        question = boxes.asked()[0].prompt;
        const QByteArray written = fileBytes(briscoJob());
        QVERIFY(written != kMissing);
        for (const char *text : {"Dear Rosa", "Gutters", "pngblip"})
            QVERIFY2(!written.contains(utf16le(QLatin1String(text))), text);
        QTest::mouseClick(desk->cmdToolBar[8], Qt::LeftButton); // back to the writer
    }
    QVERIFY2(question.startsWith(QLatin1String("The Letter (2 pictures) belongs to the job \"Delgado 41 Quarry Rd.bid\"."))
                 && question.endsWith(fromWriter
                                          ? QLatin1String("No leaves \"Brisco 2 B St.bid\" unsaved, and the document in "
                                                          "the writer.")
                                          : QLatin1String("No saves \"Brisco 2 B St.bid\" without it; it stays in "
                                                          "\"Delgado 41 Quarry Rd.bid\" only.")),
             qPrintable(question));
    QCOMPARE(fileBytes(jobPath()), made);
    QVERIFY(w && w->isVisible());
    QVERIFY(w->myrtf1->Text().contains(kTyped));
    QVERIFY(w->HoldsUnsavedText());
    // Its close still asks about the edit.
    ScriptedMessageBoxes home({MsgBoxResult::Cancel});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    QCOMPARE(prompts(home.asked()), QStringLiteral("Tegwell: Save this Letter ?"));
    QVERIFY(w && w->isVisible());
    QVERIFY(w->myrtf1->Text().contains(kTyped));
}

void tst_TEGDESK_clearKeepsDocuments::documentsFollowTheirJob_data()
{
    QTest::addColumn<bool>("unread"); // the file's documents kept unread
    // How the writer was shown (the letter, or for documents kept unread
    // the tool bar's pen) and closed before Clear All; or the letter left
    // open in it, edited.
    QTest::addColumn<QString>("writerWas");
    QTest::addColumn<bool>("yes"); // the answer to the documents' question
    for (const bool unread : {false, true})
        for (const char *way : {"never shown", "close box", "home button", "Esc", "left open, edited"})
            for (const bool yes : {true, false})
                if (!unread || qstrcmp(way, "left open, edited") != 0)
                    QTest::addRow("%s, writer %s, %s", unread ? "documents unread" : "letter and photos", way,
                                  yes ? "Yes" : "No")
                        << unread << QString::fromLatin1(way) << yes;
}

// The job opened, the writer shown and closed (or left open, edited), Clear
// All, a new roof, the last name typed over, Save: the documents' question,
// answered; then the name corrected back and the job saved over its own
// file. The documents' own job's file takes them back byte for byte, each
// file's documents part as said after every step, and the writer keeps its
// text and its question.
void tst_TEGDESK_clearKeepsDocuments::documentsFollowTheirJob()
{
    QFETCH(bool, unread);
    QFETCH(QString, writerWas);
    QFETCH(bool, yes);
    const QByteArray made = madeJob();
    QVERIFY(!made.isEmpty());
    const QByteArray job = unread ? unreadable(made) : made;
    const QByteArray documents = partBytes(job, kDocuments);
    const QByteArray none = noDocuments(m_job->file(QStringLiteral("none.bid")));
    QVERIFY(documents != none);
    const QString brisco = gDataRoot + QStringLiteral("/Brisco 41 Quarry Rd.bid");
    writeFile(jobPath(), job);
    QFile::remove(brisco);
    QCOMPARE(openInAFreshRun(jobPath()).size(), unread ? 1 : 0);
    TEGDESK *desk = Forms::get<TEGDESK>();
    const QStringList before = listed(desk);
    const QStringList kinds = unread ? QStringList() : QStringList{QStringLiteral("Letter")};
    const bool edited = writerWas == QLatin1String("left open, edited");

    QPointer<frmRichText> w;
    if (writerWas != QLatin1String("never shown")) {
        ScriptedMessageBoxes quiet;
        if (unread)
            QTest::mouseClick(desk->cmdToolBar[8], Qt::LeftButton);
        else
            clickCell(desk->DocGrid, 4, 4); // Letter > Create/See
        w = writer();
        QVERIFY(w->isVisible());
        if (edited) {
            w->myrtf1->setFocus();
            QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(w->myrtf1, kTyped);
        } else {
            closeWriter(w, writerWas);
        }
        QCOMPARE(prompts(quiet.asked()), QString());
        QVERIFY(showActive(desk));
    }
    {
        ScriptedMessageBoxes quiet;
        QTest::mouseClick(desk->CmdClearAll, Qt::LeftButton);
        QCOMPARE(prompts(quiet.asked()), QString());
    }
    enter(desk->Txtimes1, QStringLiteral("10"));
    enter(desk->Txtimes2, QStringLiteral("5"));
    typeOver(desk->txtLname, QStringLiteral("Brisco"));

    // The documents' question; documents kept unread that go in are asked
    // about as read with damage.
    {
        ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No, MsgBoxResult::Yes});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        const QList<AskedBox> asked = boxes.asked();
        QVERIFY2(asked.size() == (unread && yes ? 2 : 1), qPrintable(prompts(asked)));
        const QString which = unread ? QStringLiteral("The Letter, kept unread as the file holds it,")
                                     : QStringLiteral("The Letter (2 pictures)");
        QCOMPARE(asked[0].prompt, which
                                      + QStringLiteral(" belongs to the job \"Delgado 41 Quarry Rd.bid\".\r\n"
                                                       "Save it in \"Brisco 41 Quarry Rd.bid\" too?\r\n\r\n"
                                                       "No saves \"Brisco 41 Quarry Rd.bid\" without it; it stays "
                                                       "in \"Delgado 41 Quarry Rd.bid\" only."));
    }
    QCOMPARE(fileBytes(jobPath()), job);
    const QByteArray briscoSaved = fileBytes(brisco);
    QCOMPARE(partBytes(briscoSaved, kDocuments), yes ? documents : none);
    // Left out or not, they stay listed, stored and in the writer.
    QCOMPARE(listed(desk), before);
    QCOMPARE(writer()->StoredDocumentKinds(), kinds);
    QCOMPARE(writer()->StoredPictureCount(), unread ? 0 : 2);
    if (edited) {
        QVERIFY(w && w->isVisible());
        QVERIFY(w->myrtf1->Text().contains(kTyped));
        QVERIFY(w->HoldsUnsavedText());
    }

    // The name corrected back: the job's own file takes its documents again.
    typeOver(desk->txtLname, QStringLiteral("Delgado"));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::Yes});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        const QList<AskedBox> asked = boxes.asked();
        QVERIFY2(asked.size() == (unread ? 2 : 1), qPrintable(prompts(asked)));
        QCOMPARE(asked[0].prompt, QStringLiteral("A job file named \"Delgado 41 Quarry Rd.bid\" already exists.\r\n"
                                                 "Do you want to replace it?"));
        if (unread)
            QVERIFY2(asked[1].prompt.startsWith(QStringLiteral("The job \"%1\" cannot be saved as it was read.")
                                                    .arg(QDir::toNativeSeparators(jobPath())))
                         && asked[1].prompt.contains(QLatin1String("Saving keeps the documents as the file holds them.")),
                     qPrintable(asked[1].prompt));
    }
    const QByteArray delgado = fileBytes(jobPath());
    QVERIFY(delgado != job); // the new roof
    QCOMPARE(partBytes(delgado, kDocuments), documents);
    QCOMPARE(fileBytes(brisco), briscoSaved);
    QVERIFY(!desk->DocGrid->TextMatrix(4, 2).isEmpty());
    if (!edited)
        return;
    // The edit, still in the writer, is asked about on its close, and its
    // Yes saves it with the job.
    QVERIFY(w && w->isVisible());
    QVERIFY(w->myrtf1->Text().contains(kTyped));
    ScriptedMessageBoxes home({MsgBoxResult::Yes});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(prompts(home.asked()), QStringLiteral("Tegwell: Save this Letter ?"));
    const QByteArray withEdit = fileBytes(jobPath());
    QVERIFY(withEdit.contains(utf16le(kTyped)));
    QCOMPARE(picturesIn(partBytes(withEdit, kDocuments)), 2);
    QCOMPARE(fileBytes(brisco), briscoSaved);
}

// A letter made from the templates holds their house logo besides its
// photo: the question counts the photo only.
void tst_TEGDESK_clearKeepsDocuments::questionCountsTheDocumentsOwnPictures()
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("Headings.rtf"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    nameTheCustomer(desk);
    {
        ScriptedMessageBoxes quiet;
        clickCell(desk->DocGrid, 4, 4); // Letter > Create/See: made from the templates
        QCOMPARE(prompts(quiet.asked()), QString());
    }
    frmRichText *w = writer();
    QVERIFY(w->isVisible());
    QImage img(24, 18, QImage::Format_RGB32);
    img.fill(qRgb(90, 160, 40));
    const QString photo = m_job->file(QStringLiteral("gutter.png"));
    QVERIFY(img.save(photo, "PNG"));
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    insertPicture(photo);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(prompts(boxes.asked()), QStringLiteral("Tegwell: Save this Letter ?"));
    }
    const QByteArray saved = fileBytes(jobPath());
    QCOMPARE(picturesIn(partBytes(saved, kDocuments)), 2); // the logo and the photo
    QVERIFY(showActive(desk));
    QTest::mouseClick(desk->CmdClearAll, Qt::LeftButton);
    typeOver(desk->txtLname, QStringLiteral("Brisco"));
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
    QVERIFY2(!boxes.asked().isEmpty()
                 && boxes.asked()[0].prompt.startsWith(QStringLiteral(
                     "The Letter (1 picture) belongs to the job \"Delgado 41 Quarry Rd.bid\".")),
             qPrintable(prompts(boxes.asked())));
    QCOMPARE(fileBytes(jobPath()), saved);
}

// Ctrl+R in a customer box clears the numbers as Clear All does: it types
// nothing there, so the job is not changed by it; nor is it by Backspace in
// an empty box or at a box's start.
void tst_TEGDESK_clearKeepsDocuments::ctrlRInACustomerBoxChangesNothing()
{
    writeFile(jobPath(), madeJob());
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(!desk->mIsDirty);
    ScriptedMessageBoxes quiet;
    QTest::keyClick(desk->txtCity, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(desk->ListBoxdetail->count(), 0);
    QVERIFY(!desk->mIsDirty);
    QVERIFY(desk->txtPlanNumber->Text().isEmpty());
    QTest::keyClick(desk->txtPlanNumber, Qt::Key_Backspace);
    const QString last = desk->txtLname->Text();
    QVERIFY(!last.isEmpty());
    desk->txtLname->setFocus();
    QTest::keyClick(desk->txtLname, Qt::Key_Home);
    QTest::keyClick(desk->txtLname, Qt::Key_Backspace);
    QCOMPARE(desk->txtLname->Text(), last);
    QVERIFY(!desk->mIsDirty);
    QTest::keyClick(desk->txtLname, Qt::Key_End);
    QTest::keyClick(desk->txtLname, Qt::Key_Backspace);
    QVERIFY(desk->mIsDirty);
    desk->mIsDirty = false;
    QTest::keyClicks(desk->txtCity, QStringLiteral("x"));
    QVERIFY(desk->mIsDirty);
    QCOMPARE(prompts(quiet.asked()), QString());
}

void tst_TEGDESK_clearKeepsDocuments::writersCloseKeepsEmptySections_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"close box", "home button", "Esc"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// A job whose documents part holds the sections' end marks and nothing in
// them: the writer shown by the pen and closed leaves the part as the file
// held it for the next Save.
void tst_TEGDESK_clearKeepsDocuments::writersCloseKeepsEmptySections()
{
    QFETCH(QString, way);
    BidRecord r = jobRecordFor(QStringLiteral("Delgado"), QStringLiteral("Rosa"), QStringLiteral("41 Quarry Rd"));
    RichTextBox sections;
    sections.setText(QStringLiteral("xxEnd of Proposal\r\nxxEnd of Invoice\r\nxxEnd of Change Order\r\n"
                                    "xxEnd of Letter\r\nxxEnd of Certificate"));
    basRtfRandom::WriteJobFileRichText(jobPath(), r, QString(), sections.TextRTFBinaryBytes(), QString());
    const QByteArray part = partBytes(fileBytes(jobPath()), kDocuments);
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
    TEGDESK *desk = Forms::get<TEGDESK>();
    ScriptedMessageBoxes none;
    QTest::mouseClick(desk->cmdToolBar[8], Qt::LeftButton);
    QVERIFY(writer()->isVisible());
    closeWriter(writer(), way);
    QVERIFY(showActive(desk));
    QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
    QCOMPARE(prompts(none.asked()), QString());
    QCOMPARE(partBytes(fileBytes(jobPath()), kDocuments), part);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_clearKeepsDocuments)
#include "tst_TEGDESK_clearKeepsDocuments.moc"
