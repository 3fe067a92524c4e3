// Rosa Delgado's job, her letter with two photos (or documents the file
// holds unread), left by the other ways a user leaves a job: File Open of
// another customer's job, Save As or the address book's Insert under another
// customer, New and the book's new bid, and a job saved but never opened.
// Her documents go into no other customer's file without its Yes, never
// leave her own file, and a letter edited in the writer is asked about.
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "platform/controls/ListBox.h"
#include "platform/runtime/clock.h"
#include "support/AddressBookFolder.h"
#include "support/AddressBookWindow.h"
#include "support/AppMain.h"
#include "support/GridClicks.h"
#include "support/JobDocuments.h"
#include "support/JobRecord.h"

#include <QtTest>

using namespace JobDocuments;

namespace {

const QString kTomsLetter = QStringLiteral("Dear Tom,\r\nThe gutters are in.");

// Tom Brisco's job at 2 B St, with his own letter or with no document.
QByteArray writeBriscoJob(bool letter)
{
    BidRecord r = jobRecordFor(QStringLiteral("Brisco"), QStringLiteral("Tom"), QStringLiteral("2 B St"));
    RichTextBox store;
    if (letter) {
        r.LetterSaved = true;
        r.LetterDate = QStringLiteral("12/1/2026");
        store.setText(QStringLiteral("xxEnd of Proposal\r\nxxEnd of Invoice\r\nxxEnd of Change Order\r\n") + kTomsLetter
                      + QStringLiteral("\r\nxxEnd of Letter\r\nxxEnd of Certificate"));
    }
    basRtfRandom::WriteJobFileRichText(briscoJob(), r, QString(), store.TextRTFBinaryBytes(), QString());
    return fileBytes(briscoJob());
}

// The writer shown and closed as `way` says, or left open with the letter
// edited ("edited"); no box on the way.
QPointer<frmRichText> useWriter(TEGDESK *desk, bool unread, const QString &way)
{
    if (way == QLatin1String("never shown"))
        return nullptr;
    ScriptedMessageBoxes quiet;
    if (unread)
        QTest::mouseClick(desk->cmdToolBar[8], Qt::LeftButton);
    else
        clickCell(desk->DocGrid, 4, 4); // Letter > Create/See
    QPointer<frmRichText> w = writer();
    if (way.startsWith(QLatin1String("edited"))) {
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->myrtf1, kTyped);
    } else {
        closeWriter(w, way);
    }
    if (!quiet.asked().isEmpty())
        qWarning() << prompts(quiet.asked());
    showActive(desk);
    return w;
}

// The boxes asked while the estimate, standing behind them, could not draw.
void noteUndrawn(ScriptedMessageBoxes &boxes, QStringList &undrawn)
{
    boxes.setMeanwhile([&undrawn](const AskedBox &box) {
        if (QWidget *desk = Forms::find(QStringLiteral("TEGDESK")); desk && !desk->updatesEnabled())
            undrawn << box.prompt;
    });
}

void typeCustomer(TEGDESK *desk, const QString &first, const QString &last, const QString &address)
{
    typeOver(desk->txtFname, first);
    typeOver(desk->txtLname, last);
    typeOver(desk->txtAddress, address);
}

} // namespace

class tst_TEGDESK_documentsOwner : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void anotherJobOpened_data();
    void anotherJobOpened();
    void savedUnderAnotherCustomer_data();
    void savedUnderAnotherCustomer();
    void newBidKeepsNoDocuments_data();
    void newBidKeepsNoDocuments();
    void savedJobNeverOpened_data();
    void savedJobNeverOpened();
    void newBidOfTheSameCustomerNamesWhatReplacingDeletes_data();
    void newBidOfTheSameCustomerNamesWhatReplacingDeletes();
    void editAskedAfterTheNo_data();
    void editAskedAfterTheNo();

private:
    std::unique_ptr<JobFixture> m_job;
    Clock::FixedClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(8, 0))};
    // The job file, its documents unread when asked; opened in a fresh run.
    QByteArray openDelgado(bool unread);
};

void tst_TEGDESK_documentsOwner::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_TEGDESK_documentsOwner::cleanup()
{
    ScriptedMessageBoxes no(QList<MsgBoxResult>(4, MsgBoxResult::No));
    m_job.reset();
}

QByteArray tst_TEGDESK_documentsOwner::openDelgado(bool unread)
{
    const QByteArray made = delgadoJob(*m_job);
    if (made.isEmpty())
        return {};
    const QByteArray job = unread ? unreadable(made) : made;
    writeFile(jobPath(), job);
    if (openInAFreshRun(jobPath()).size() != (unread ? 1 : 0))
        return {};
    return job;
}

void tst_TEGDESK_documentsOwner::anotherJobOpened_data()
{
    QTest::addColumn<bool>("unread");
    QTest::addColumn<QString>("writerWas");
    QTest::addColumn<bool>("tomsLetter"); // Tom's job holds a letter of its own
    for (const bool unread : {false, true})
        for (const char *way : {"never shown", "close box", "Alt+F4", "home button", "Esc", "edited, Yes", "edited, No"})
            for (const bool letter : {false, true})
                if (!unread || !QByteArray(way).startsWith("edited"))
                    QTest::addRow("%s, writer %s, Tom's job %s", unread ? "documents unread" : "letter and photos",
                                  way, letter ? "with a letter" : "without documents")
                        << unread << QString::fromLatin1(way) << letter;
}

// File > Open of Tom's job: the writer's edit is asked about first; Tom's
// documents (or none) replace Rosa's, whose file keeps hers; Tom's Save
// writes his own.
void tst_TEGDESK_documentsOwner::anotherJobOpened()
{
    QFETCH(bool, unread);
    QFETCH(QString, writerWas);
    QFETCH(bool, tomsLetter);
    const QByteArray tom = writeBriscoJob(tomsLetter);
    const QByteArray job = openDelgado(unread);
    QVERIFY(!job.isEmpty());
    TEGDESK *desk = Forms::get<TEGDESK>();
    QPointer<frmRichText> w = useWriter(desk, unread, writerWas);
    const bool edited = writerWas.startsWith(QLatin1String("edited"));
    const bool keepEdit = writerWas.endsWith(QLatin1String("Yes"));
    {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(briscoJob())});
        ScriptedMessageBoxes boxes({keepEdit ? MsgBoxResult::Yes : MsgBoxResult::No});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuOpen"));
        const QList<AskedBox> asked = boxes.asked();
        if (edited)
            QVERIFY2(asked.size() == 1 && asked[0].prompt.contains(QLatin1String("Letter")), qPrintable(prompts(asked)));
        else
            QCOMPARE(prompts(asked), QString());
    }
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Brisco"));
    const QByteArray rosa = fileBytes(jobPath());
    if (keepEdit) {
        QVERIFY(rosa.contains(utf16le(kTyped)));
        QCOMPARE(picturesIn(partBytes(rosa, kDocuments)), 2);
    } else {
        QCOMPARE(rosa, job);
    }
    QCOMPARE(listsNone(desk), !tomsLetter);
    QCOMPARE(writer()->StoredDocumentKinds(), tomsLetter ? QStringList{QStringLiteral("Letter")} : QStringList());
    QCOMPARE(writer()->StoredPictureCount(), 0);
    QVERIFY(!writer()->rtbRoof->Text().contains(QLatin1String("Dear Rosa")));
    QVERIFY(!writer()->myrtf1->Text().contains(QLatin1String("Dear Rosa")));
    {
        ScriptedMessageBoxes none;
        enter(desk->Txtimes1, QStringLiteral("10"));
        enter(desk->Txtimes2, QStringLiteral("5"));
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QCOMPARE(prompts(none.asked()), QString());
    }
    QVERIFY(fileBytes(briscoJob()) != tom);
    QCOMPARE(partBytes(fileBytes(briscoJob()), kDocuments), partBytes(tom, kDocuments));
    QCOMPARE(fileBytes(jobPath()), rosa);
}

void tst_TEGDESK_documentsOwner::savedUnderAnotherCustomer_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("unread");
    QTest::addColumn<bool>("yes");
    for (const char *way : {"Save As", "Insert"})
        for (const bool unread : {false, true})
            for (const bool yes : {true, false})
                QTest::addRow("%s, %s, %s", way, unread ? "documents unread" : "letter and photos", yes ? "Yes" : "No")
                    << QString::fromLatin1(way) << unread << yes;
}

// Tom Brisco named over Rosa's job by the address book's Insert (its name
// change answered Yes) or typed and saved by Save As: the documents'
// question; then Rosa's name typed back and her file replaced.
void tst_TEGDESK_documentsOwner::savedUnderAnotherCustomer()
{
    QFETCH(QString, way);
    QFETCH(bool, unread);
    QFETCH(bool, yes);
    QFile::remove(briscoJob());
    const QByteArray job = openDelgado(unread);
    QVERIFY(!job.isEmpty());
    const QByteArray documents = partBytes(job, kDocuments);
    const QByteArray none = noDocuments(m_job->file(QStringLiteral("none.bid")));
    TEGDESK *desk = Forms::get<TEGDESK>();
    const QStringList before = listed(desk);
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No, MsgBoxResult::Yes});
    QStringList undrawn;
    noteUndrawn(boxes, undrawn);
    if (way == QLatin1String("Insert")) {
        bookHoldsBrisco();
        {
            ScriptedMessageBoxes nameChange({MsgBoxResult::Yes});
            frmPhone *book = openAddressBookFromEstimate();
            QVERIFY(book);
            QTest::keyClicks(book->txtFind, "bri");
            QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
            QCOMPARE(nameChange.asked().value(0).title, QStringLiteral("Name Change ?"));
        }
        QVERIFY(showActive(desk));
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
    } else {
        typeCustomer(desk, QStringLiteral("Tom"), QStringLiteral("Brisco"), QStringLiteral("2 B St"));
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(briscoJob())});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSaveAs"));
    }
    const QList<AskedBox> asked = boxes.asked();
    QVERIFY2(asked.size() == (unread && yes ? 2 : 1)
                 && asked[0].prompt.contains(QLatin1String("belongs to the job \"Delgado 41 Quarry Rd.bid\".\r\n"
                                                           "Save it in \"Brisco 2 B St.bid\" too?")),
             qPrintable(prompts(asked)));
    QCOMPARE(undrawn, QStringList());
    QCOMPARE(fileBytes(jobPath()), job);
    const QByteArray tom = fileBytes(briscoJob());
    QCOMPARE(partBytes(tom, kDocuments), yes ? documents : none);
    QCOMPARE(listed(desk), before);

    typeCustomer(desk, QStringLiteral("Rosa"), QStringLiteral("Delgado"), QStringLiteral("41 Quarry Rd"));
    {
        ScriptedMessageBoxes replace({MsgBoxResult::Yes, MsgBoxResult::Yes});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QVERIFY2(replace.asked().size() == (unread ? 2 : 1)
                     && replace.asked()[0].prompt.startsWith(
                         QLatin1String("A job file named \"Delgado 41 Quarry Rd.bid\" already exists.")),
                 qPrintable(prompts(replace.asked())));
    }
    QCOMPARE(partBytes(fileBytes(jobPath()), kDocuments), documents);
    QCOMPARE(fileBytes(briscoJob()), tom);
}

void tst_TEGDESK_documentsOwner::newBidKeepsNoDocuments_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("unread");
    QTest::addColumn<QString>("writerWas");
    for (const char *way : {"New", "start a new bid"})
        for (const bool unread : {false, true})
            for (const char *writerWas : {"never shown", "home button", "edited, No"})
                if (!unread || qstrcmp(writerWas, "edited, No") != 0)
                    QTest::addRow("%s, %s, writer %s", way, unread ? "documents unread" : "letter and photos",
                                  writerWas)
                        << QString::fromLatin1(way) << unread << QString::fromLatin1(writerWas);
}

// New, or the address book's Insert answered No to its name change: the
// writer's edit is asked about; the new bid lists and stores nothing, and
// Tom's Save writes no document of Rosa's.
void tst_TEGDESK_documentsOwner::newBidKeepsNoDocuments()
{
    QFETCH(QString, way);
    QFETCH(bool, unread);
    QFETCH(QString, writerWas);
    QFile::remove(briscoJob());
    const QByteArray job = openDelgado(unread);
    QVERIFY(!job.isEmpty());
    const QByteArray none = noDocuments(m_job->file(QStringLiteral("none.bid")));
    TEGDESK *desk = Forms::get<TEGDESK>();
    useWriter(desk, unread, writerWas);
    const bool edited = writerWas.startsWith(QLatin1String("edited"));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        if (way == QLatin1String("New")) {
            QTest::mouseClick(desk->cmdToolBar[1], Qt::LeftButton);
            typeCustomer(desk, QStringLiteral("Tom"), QStringLiteral("Brisco"), QStringLiteral("2 B St"));
        } else {
            bookHoldsBrisco();
            frmPhone *book = openAddressBookFromEstimate();
            QVERIFY(book);
            QTest::keyClicks(book->txtFind, "bri");
            QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
        }
        const QList<AskedBox> asked = boxes.asked();
        const qsizetype nameChange = way == QLatin1String("New") ? 0 : 1;
        QVERIFY2(asked.size() == nameChange + (edited ? 1 : 0), qPrintable(prompts(asked)));
        if (edited)
            QVERIFY2(asked.last().prompt.contains(QLatin1String("Letter")), qPrintable(prompts(asked)));
    }
    QVERIFY(showActive(desk));
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Brisco"));
    QVERIFY(listsNone(desk));
    QCOMPARE(writer()->StoredDocumentKinds(), QStringList());
    enter(desk->Txtimes1, QStringLiteral("10"));
    enter(desk->Txtimes2, QStringLiteral("5"));
    {
        ScriptedMessageBoxes quiet;
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QCOMPARE(prompts(quiet.asked()), QString());
    }
    QCOMPARE(partBytes(fileBytes(briscoJob()), kDocuments), none);
    QCOMPARE(fileBytes(jobPath()), job);
}

void tst_TEGDESK_documentsOwner::savedJobNeverOpened_data()
{
    QTest::addColumn<QString>("writerWas");
    QTest::addColumn<bool>("yes");
    for (const char *way : {"never shown", "close box", "Alt+F4", "home button", "Esc"})
        for (const bool yes : {true, false})
            QTest::addRow("writer %s, %s", way, yes ? "Yes" : "No") << QString::fromLatin1(way) << yes;
}

// Rosa's letter made and saved in this run, her job never opened: Clear
// All, Tom's name, Save; the documents' question names her file; her name
// typed back and her file replaced keeps them; a fresh run's open of her
// file finds them.
void tst_TEGDESK_documentsOwner::savedJobNeverOpened()
{
    QFETCH(QString, writerWas);
    QFETCH(bool, yes);
    QFile::remove(briscoJob());
    startFreshRun();
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    enter(desk->Txtimes1, QStringLiteral("40"));
    enter(desk->Txtimes2, QStringLiteral("30"));
    frmRichText *made = customersLetter(kLetter);
    const QString photo = m_job->file(QStringLiteral("gutter.png"));
    QImage img(24, 18, QImage::Format_RGB32);
    img.fill(qRgb(90, 160, 40));
    QVERIFY(img.save(photo, "PNG"));
    made->myrtf1->setSelStart(int(kLetter.indexOf(QStringLiteral("after: ")) + 7));
    insertPicture(photo);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(made->cmdToolButton[0], Qt::LeftButton);
    }
    const QByteArray job = fileBytes(jobPath());
    QVERIFY(job != kMissing);
    const QByteArray documents = partBytes(job, kDocuments);
    QCOMPARE(picturesIn(documents), 1);
    QVERIFY(showActive(desk));
    useWriter(desk, false, writerWas);
    QTest::mouseClick(desk->CmdClearAll, Qt::LeftButton);
    enter(desk->Txtimes1, QStringLiteral("10"));
    enter(desk->Txtimes2, QStringLiteral("5"));
    typeCustomer(desk, QStringLiteral("Tom"), QStringLiteral("Brisco"), QStringLiteral("2 B St"));
    {
        ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QCOMPARE(prompts(boxes.asked()),
                 QStringLiteral("Save: The Letter (1 picture) belongs to the job \"Delgado 41 Quarry Rd.bid\".\r\n"
                                "Save it in \"Brisco 2 B St.bid\" too?\r\n\r\n"
                                "No saves \"Brisco 2 B St.bid\" without it; it stays in "
                                "\"Delgado 41 Quarry Rd.bid\" only."));
    }
    QCOMPARE(fileBytes(jobPath()), job);
    QCOMPARE(picturesIn(partBytes(fileBytes(briscoJob()), kDocuments)), yes ? 1 : 0);
    typeCustomer(desk, QStringLiteral("Rosa"), QStringLiteral("Delgado"), QStringLiteral("41 Quarry Rd"));
    {
        ScriptedMessageBoxes replace({MsgBoxResult::Yes});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QCOMPARE(replace.asked().size(), 1);
    }
    QCOMPARE(partBytes(fileBytes(jobPath()), kDocuments), documents);
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
    QCOMPARE(writer()->StoredPictureCount(), 1);
    QVERIFY(!Forms::get<TEGDESK>()->DocGrid->TextMatrix(4, 2).isEmpty());
}

void tst_TEGDESK_documentsOwner::newBidOfTheSameCustomerNamesWhatReplacingDeletes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// New, Rosa typed again and saved: her file is another job's now, and the
// question before replacing it names the letter and photos it would lose,
// No by default. No keeps the file byte for byte; Yes writes the new bid.
void tst_TEGDESK_documentsOwner::newBidOfTheSameCustomerNamesWhatReplacingDeletes()
{
    QFETCH(bool, yes);
    const QByteArray job = openDelgado(false);
    QVERIFY(!job.isEmpty());
    const QByteArray none = noDocuments(m_job->file(QStringLiteral("none.bid")));
    TEGDESK *desk = Forms::get<TEGDESK>();
    {
        ScriptedMessageBoxes quiet;
        QTest::mouseClick(desk->cmdToolBar[1], Qt::LeftButton);
        QCOMPARE(prompts(quiet.asked()), QString());
    }
    typeCustomer(desk, QStringLiteral("Rosa"), QStringLiteral("Delgado"), QStringLiteral("41 Quarry Rd"));
    enter(desk->Txtimes1, QStringLiteral("10"));
    enter(desk->Txtimes2, QStringLiteral("5"));
    {
        ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QCOMPARE(prompts(boxes.asked()),
                 QStringLiteral("Save: A job file named \"Delgado 41 Quarry Rd.bid\" already exists.\r\n"
                                "It holds a Letter with 2 pictures: replacing it deletes it.\r\n"
                                "Do you want to replace it?"));
        QVERIFY(boxes.asked()[0].style & MsgBoxStyle::vbDefaultButton2);
    }
    if (!yes) {
        QCOMPARE(fileBytes(jobPath()), job);
        return;
    }
    QCOMPARE(partBytes(fileBytes(jobPath()), kDocuments), none);
    // The file is the new bid's own now: its next Save asks nothing.
    {
        ScriptedMessageBoxes boxes;
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QCOMPARE(prompts(boxes.asked()), QString());
    }
}

void tst_TEGDESK_documentsOwner::editAskedAfterTheNo_data()
{
    QTest::addColumn<QString>("how"); // Tom named over the job
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("yes"); // the documents' question at the letter's save
    for (const char *how : {"Clear All", "Insert", "Save As"})
        for (const char *way : {"home button", "close box", "Alt+F4", "Esc", "estimate's Exit"})
            for (const bool yes : {true, false})
                QTest::addRow("%s, %s, %s", how, way, yes ? "Yes" : "No")
                    << QString::fromLatin1(how) << QString::fromLatin1(way) << yes;
}

// Rosa's letter edited in the writer, Tom's name over the job (typed after
// Clear All, inserted from the book, or typed and saved by Save As), his
// Save answered No: the writer closed by each way asks about the edit; its Yes saves the letter, asking again whether it goes into Tom's
// file. No there keeps the writer in front with the edit, nothing written.
void tst_TEGDESK_documentsOwner::editAskedAfterTheNo()
{
    QFETCH(QString, how);
    QFETCH(QString, way);
    QFETCH(bool, yes);
    QFile::remove(briscoJob());
    const QByteArray job = openDelgado(false);
    QVERIFY(!job.isEmpty());
    TEGDESK *desk = Forms::get<TEGDESK>();
    QPointer<frmRichText> w = useWriter(desk, false, QStringLiteral("edited"));
    if (how == QLatin1String("Insert")) {
        bookHoldsBrisco();
        ScriptedMessageBoxes nameChange({MsgBoxResult::Yes});
        frmPhone *book = openAddressBookFromEstimate();
        QVERIFY(book);
        QTest::keyClicks(book->txtFind, "bri");
        QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
        QCOMPARE(prompts(nameChange.asked()).left(13), QStringLiteral("Name Change ?"));
        QVERIFY(showActive(desk));
    } else {
        if (how == QLatin1String("Clear All"))
            QTest::mouseClick(desk->CmdClearAll, Qt::LeftButton);
        typeCustomer(desk, QStringLiteral("Tom"), QStringLiteral("Brisco"), QStringLiteral("2 B St"));
    }
    {
        ScriptedMessageBoxes no({MsgBoxResult::No});
        if (how == QLatin1String("Save As")) {
            Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(briscoJob())});
            QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSaveAs"));
        } else {
            QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        }
        QCOMPARE(no.asked().size(), 1);
    }
    const QByteArray tom = fileBytes(briscoJob());
    QVERIFY(!tom.contains(utf16le(QStringLiteral("Dear Rosa"))));
    QVERIFY(w && w->isVisible());
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, yes ? MsgBoxResult::Yes : MsgBoxResult::No, MsgBoxResult::Cancel});
    QStringList undrawn;
    noteUndrawn(boxes, undrawn);
    if (way == QLatin1String("estimate's Exit"))
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuExit"));
    else
        closeWriter(w, way);
    const QList<AskedBox> asked = boxes.asked();
    QVERIFY2(asked.size() >= 2 && asked[0].prompt.contains(QLatin1String("Letter"))
                 && asked[1].prompt.startsWith(QLatin1String("The Letter (2 pictures) belongs to the job "
                                                             "\"Delgado 41 Quarry Rd.bid\".")),
             qPrintable(prompts(asked)));
    QCOMPARE(undrawn, QStringList());
    QCOMPARE(fileBytes(jobPath()), job);
    if (yes) {
        const QByteArray written = fileBytes(briscoJob());
        QVERIFY(written.contains(utf16le(kTyped)));
        QCOMPARE(picturesIn(partBytes(written, kDocuments)), 2);
        return;
    }
    QCOMPARE(fileBytes(briscoJob()), tom);
    QVERIFY(w && w->isVisible());
    QVERIFY(w->myrtf1->Text().contains(kTyped));
    QVERIFY(w->HoldsUnsavedText());
}

TEGWELL_TEST_MAIN(tst_TEGDESK_documentsOwner)
#include "tst_TEGDESK_documentsOwner.moc"
