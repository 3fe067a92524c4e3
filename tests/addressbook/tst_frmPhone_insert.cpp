// Insert Into Estimate over a job: a job opened or saved in this run is a
// saved job, so another contact's name never goes onto it unasked; "start
// a new bid" is New's start over, its question about unsaved changes first
// and its choices for the job after; only the contact it inserts differs.
#include "addressbook/CustomerFile.h"
#include "addressbook/CustomerRecord.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookWindow.h"
#include "support/AppMain.h"
#include "support/AskedBoxes.h"
#include "support/ComboPick.h"
#include "support/EstimateRun.h"
#include "support/FreshRun.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/DeskTyping.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

class tst_frmPhone_insert : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertOverAJob_data();
    void insertOverAJob();
    void newBidAsksAboutUnsavedChanges_data();
    void newBidAsksAboutUnsavedChanges();
    void olderLayoutJobIsASavedJob();
    void reMeasuredJobIsStillASavedJob_data();
    void reMeasuredJobIsStillASavedJob();

private:
    TEGDESK *workJobA();
    TEGDESK *openJobA();
    QString jobA() const { return m_dir.path() + QStringLiteral("/Reyes 9 Pine Ct.bid"); }
    QString jobB() const { return m_dir.path() + QStringLiteral("/Brisco 2 B St.bid"); }
    TempFolder m_dir;
    EstimateRun m_run;
    QByteArray m_photo;
};

namespace {

const QString kNameChange = QStringLiteral("Name Change ?");
const QString kSaveChanges = QStringLiteral("Save changes to Tegwell ? ");
// What A's documents say, as no other part of a job file does.
const QStringList kJobADocuments{"Dear Ann, our proposal", "$5,000.00", "Thank you for your letter, Ann"};
// 40 x 30 with Add Pitch 6/12 (+0.12): 13.44 squares; a new bid's 10 x 5: 0.50.
const QString kRoofA = QStringLiteral("13.44");

// A small phone photo whose bytes are its own.
QByteArray smallPhoto()
{
    QImage img(96, 72, QImage::Format_RGB32);
    QRandomGenerator rng(4711);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, rng.generate() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray widened(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes)
        out.append(c).append('\0');
    return out;
}

// The text as the job file's record (code page) or its blocks (UTF-16) would hold it.
bool holdsText(const QByteArray &file, const QString &text)
{
    return file.contains(text.toLatin1()) || file.contains(widened(text.toLatin1()));
}

// A stretch from the photo's middle, as bytes or as the documents block's units.
bool holdsPhoto(const QByteArray &file, const QByteArray &photo)
{
    const QByteArray part = photo.mid(photo.size() / 2, 64);
    return file.contains(part) || file.contains(widened(part));
}

CustomerRecord contact(const QString &last, const QString &first, const QString &street)
{
    CustomerRecord r = CustomerRecord::blank();
    r.Category = QStringLiteral("L");
    r.LastName = last;
    r.FirstName = first;
    r.Street = street;
    r.City = QStringLiteral("Fresno");
    return r;
}



// The roof area's squares, as the label under the measurements shows them.
QString squares(const TEGDESK *w)
{
    return w->LabelField->Caption();
}

// Whether the job holds documents: in the store a Save writes and, once
// saved, in the Document Manager's dates.
bool documentsHeld(const TEGDESK *w, bool saved)
{
    bool listed = false;
    for (int r = 1; r <= 5; ++r)
        listed = listed || !w->DocGrid->TextMatrix(r, 2).isEmpty();
    const bool stored = Forms::get<frmRichText>()->StoreHoldsADocument();
    return stored && (listed || !saved);
}

// The address book opened by the estimate's button, Tom Brisco found by
// typing and Insert Into Estimate clicked.
frmPhone *insertBrisco()
{
    frmPhone *book = openAddressBookFromEstimate();
    if (!book)
        return nullptr;
    QTest::keyClicks(book->txtFind, "bri");
    if (book->lstEmployee->ListIndex() < 0)
        return nullptr;
    QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
    return book;
}

QStringList jobFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.bid")}, QDir::Files, QDir::Name);
}

} // namespace

void tst_frmPhone_insert::init()
{
    QVERIFY(m_run.start(m_dir));
    startFreshRun();
    putFile(CustomerFile::DefaultPath(), contact("Reyes", "Ann", "9 Pine Ct").encode()
                                             + contact("Brisco", "Tom", "2 B St").encode());
    if (m_photo.isEmpty())
        m_photo = smallPhoto();
}

void tst_frmPhone_insert::cleanup()
{
    m_run.end();
}

// Ann Reyes's 40 x 30 roof at 6/12 pitch, with her proposal and a letter
// holding a photo, not saved yet.
TEGDESK *tst_frmPhone_insert::workJobA()
{
    TEGDESK *w = shownDesk();
    QTest::keyClicks(w->txtFname, "Ann");
    QTest::keyClicks(w->txtLname, "Reyes");
    QTest::keyClicks(w->txtAddress, "9 Pine Ct");
    enter(w->Txtimes1, "40");
    enter(w->Txtimes2, "30");
    pick(w->cboPitch, QStringLiteral("6/12 Pitch"));
    QTest::mouseClick(w->ckPitch, Qt::LeftButton);
    gProposalSaved = gLetterSaved = true;
    w->DocGrid->setTextMatrix(1, 1, "5000");
    Forms::get<frmRichText>()->rtbRoof->setTextRTFBytes(
        "{\\rtf1\\ansi Dear Ann, our proposal for the roof: $5,000.00\\par xxEnd of Proposal\\par "
        "xxEnd of Invoice\\par xxEnd of Change Order\\par Thank you for your letter, Ann\\par "
        "{\\pict\\jpegblip\\picw96\\pich72\\bin"
        + QByteArray::number(m_photo.size()) + ' ' + m_photo
        + "}\\par xxEnd of Letter\\par xxEnd of Certificate\\par}");
    return w;
}

// Job A saved, the program started again and the job opened by File > Open.
TEGDESK *tst_frmPhone_insert::openJobA()
{
    TEGDESK *w = workJobA();
    {
        ScriptedMessageBoxes none;
        if (!clickMenu(w, "xxmnuFile", "xxmnuSave") || !none.asked().isEmpty())
            return nullptr;
    }
    startFreshRun();
    w = shownDesk();
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(jobA())});
    ScriptedMessageBoxes none;
    if (!clickMenu(w, "xxmnuFile", "xxmnuOpen") || !none.asked().isEmpty())
        return nullptr;
    return w;
}

void tst_frmPhone_insert::insertOverAJob_data()
{
    QTest::addColumn<QString>("job"); // "opened", "saved" or "saved as" (in this run), or "never" saved
    QTest::addColumn<int>("answer");       // at "Name Change ?"
    for (const char *job : {"opened", "saved"})
        for (const auto &[name, answer] : {std::pair{"Yes", MsgBoxResult::Yes}, std::pair{"No", MsgBoxResult::No},
                                           std::pair{"Cancel", MsgBoxResult::Cancel}})
            QTest::addRow("%s, %s", job, name) << QString::fromLatin1(job) << int(answer);
    QTest::newRow("saved as, No") << "saved as" << int(MsgBoxResult::No);
    QTest::newRow("never saved, not asked") << "never" << int(MsgBoxResult::Yes);
}

// Brisco inserted over Ann Reyes's job: asked about whenever the job is
// a saved one, then Saved. Yes renames the job (Ann's file stays hers),
// No starts a new bid that holds nothing of hers, Cancel changes nothing.
void tst_frmPhone_insert::insertOverAJob()
{
    QFETCH(QString, job);
    QFETCH(int, answer);
    const MsgBoxResult said = MsgBoxResult(answer);
    TEGDESK *w = nullptr;
    if (job == QLatin1String("opened")) {
        w = openJobA();
        QVERIFY(w);
    } else {
        w = workJobA();
        if (job.startsWith(QLatin1String("saved"))) {
            const bool as = job == QLatin1String("saved as");
            Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(jobA())});
            ScriptedMessageBoxes none;
            QVERIFY(clickMenu(w, "xxmnuFile", as ? "xxmnuSaveAs" : "xxmnuSave"));
            QCOMPARE(none.asked().size(), 0);
        }
    }
    const bool savedJob = job != QLatin1String("never");
    const QByteArray jobABytes = fileBytes(jobA());
    QCOMPARE(jobABytes != kMissing, savedJob);
    if (savedJob) {
        for (const QString &text : kJobADocuments)
            QVERIFY2(holdsText(jobABytes, text), qPrintable(text));
        QVERIFY(holdsPhoto(jobABytes, m_photo));
    }
    QCOMPARE(squares(w), kRoofA);

    ScriptedMessageBoxes boxes({said});
    frmPhone *book = insertBrisco();
    QVERIFY(book);
    // The job is as it was saved or opened: only the name is asked about.
    QCOMPARE(boxes.asked().size(), savedJob ? 1 : 0);
    if (savedJob)
        QCOMPARE(boxes.asked()[0].title, kNameChange);

    const bool stopped = savedJob && said == MsgBoxResult::Cancel;
    const bool newBid = savedJob && said == MsgBoxResult::No;
    if (stopped) {
        QCOMPARE(w->txtLname->Text(), QStringLiteral("Reyes"));
        QCOMPARE(squares(w), kRoofA);
        QVERIFY(documentsHeld(w, true));
        QVERIFY(!w->isVisible());
        QVERIFY(book->isVisible());
        QVERIFY(gSavedBidLoaded);
        QTest::keyClick(book->txtCity, Qt::Key_Escape);
        QVERIFY(w->isVisible());
    } else {
        QCOMPARE(w->txtLname->Text(), QStringLiteral("Brisco"));
        QCOMPARE(w->txtFname->Text(), QStringLiteral("Tom"));
    QCOMPARE(w->txtCity->Text(), QStringLiteral("Fresno"));
        QCOMPARE(w->windowTitle(), QStringLiteral("  Bid for Brisco"));
        QVERIFY(w->isVisible());
        QVERIFY(!IsFormLoaded("frmPhone") || !Forms::find("frmPhone")->isVisible());
        // A new bid is New's: no roof, no pitch, no documents, not a saved job.
        QCOMPARE(squares(w), newBid ? QStringLiteral("0.00") : kRoofA);
        QCOMPARE(w->ckPitch->Value(), newBid ? 0 : 1);
        QCOMPARE(documentsHeld(w, savedJob), !newBid);
        QCOMPARE(gSavedBidLoaded, savedJob && !newBid);
    }
    QVERIFY(showActive(w));
    if (newBid) {
        enter(w->Txtimes1, "10");
        enter(w->Txtimes2, "5");
        QCOMPARE(squares(w), QStringLiteral("0.50"));
    }

    {
        ScriptedMessageBoxes defaults; // any further box takes its default button
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(countTitled(defaults, kNameChange), 0);
    }
    // Ann's file stays hers, byte for byte, however the insert was answered.
    if (savedJob)
        QCOMPARE(fileBytes(jobA()), jobABytes);
    const QStringList files = stopped    ? QStringList{"Reyes 9 Pine Ct.bid"}
                              : savedJob ? QStringList{"Brisco 2 B St.bid", "Reyes 9 Pine Ct.bid"}
                                         : QStringList{"Brisco 2 B St.bid"};
    QCOMPARE(jobFiles(m_dir.path()), files);
    if (stopped)
        return;
    const QByteArray written = fileBytes(jobB());
    basRtfRandom::BidRecord record;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(jobB(), record, quick, documents, costing);
    QCOMPARE(record.LastName.value_or(QString()).trimmed(), QStringLiteral("Brisco"));
    QCOMPARE(record.AddPitch != 0, !newBid);
    if (newBid) {
        for (const QString &text : kJobADocuments)
            QVERIFY2(!holdsText(written, text), qPrintable(text));
        QVERIFY(!holdsPhoto(written, m_photo));
        QVERIFY(!holdsText(written, QStringLiteral("Reyes")));
    } else {
        // The same roof under Brisco's name, as Yes ("You could have 2 bids
        // with the same information") and a job never saved have it.
        QCOMPARE(record.Box1String.value_or(QString()).trimmed(), QStringLiteral("40,"));
    }
}

void tst_frmPhone_insert::newBidAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer"); // at New's "Save changes" question
    QTest::newRow("Yes saves the change") << int(MsgBoxResult::Yes);
    QTest::newRow("No drops it") << int(MsgBoxResult::No);
    QTest::newRow("Cancel stops the insert") << int(MsgBoxResult::Cancel);
}

// Ann's job opened and its roof changed (hips entered), then Brisco
// inserted and "start a new bid" chosen: New's question comes first.
void tst_frmPhone_insert::newBidAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    const MsgBoxResult said = MsgBoxResult(answer);
    TEGDESK *w = openJobA();
    QVERIFY(w);
    const QByteArray opened = fileBytes(jobA());
    QTest::mouseClick(w->OptHip, Qt::LeftButton);
    QTest::keyClicks(w->TextboxAdd, "22.5");
    QTest::mouseClick(w->CmdCalc, Qt::LeftButton);
    QVERIFY(w->mIsDirty);

    ScriptedMessageBoxes boxes({MsgBoxResult::No, said});
    frmPhone *book = insertBrisco();
    QVERIFY(book);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[0].title, kNameChange);
    QCOMPARE(boxes.asked()[1].title, kSaveChanges);
    QCOMPARE(boxes.asked()[1].prompt, QStringLiteral("The text in Tegwell has changed.\r\nDo you want to save changes? "));

    basRtfRandom::BidRecord record;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(jobA(), record, quick, documents, costing);
    if (said == MsgBoxResult::Yes) {
        QVERIFY(record.HipString.value_or(QString()).startsWith(QStringLiteral("22.5,")));
        for (const QString &text : kJobADocuments)
            QVERIFY2(holdsText(fileBytes(jobA()), text), qPrintable(text));
    } else {
        QCOMPARE(fileBytes(jobA()), opened);
    }
    QCOMPARE(jobFiles(m_dir.path()), QStringList{"Reyes 9 Pine Ct.bid"});

    if (said == MsgBoxResult::Cancel) {
        // Everything as it was: the changed job on the estimate, the book up.
        QVERIFY(book->isVisible());
        QCOMPARE(book->txtLastName->Text(), QStringLiteral("Brisco"));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->txtLname->Text(), QStringLiteral("Reyes"));
        QCOMPARE(squares(w), kRoofA);
        QCOMPARE(w->ckPitch->Value(), 1);
        QVERIFY(w->OptHip->Value());
        QVERIFY(w->mIsDirty);
        QVERIFY(documentsHeld(w, true));
        QVERIFY(gSavedBidLoaded);
        return;
    }
    // A new bid for Brisco, as New leaves the window but for the contact.
    QVERIFY(w->isVisible());
    QVERIFY(!Forms::find("frmPhone") || !Forms::find("frmPhone")->isVisible());
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Brisco"));
    QCOMPARE(w->txtAddress->Text(), QStringLiteral("2 B St"));
    QCOMPARE(squares(w), QStringLiteral("0.00"));
    QVERIFY(!documentsHeld(w, false));
    QVERIFY(!gSavedBidLoaded);
    QCOMPARE(w->ckPitch->Value(), 0);
    QVERIFY(w->OptField->Value());
    QVERIFY(showActive(w));
    enter(w->Txtimes1, "10");
    enter(w->Txtimes2, "5");
    QCOMPARE(squares(w), QStringLiteral("0.50"));
}

// A job of the older layout (2456 bytes, the names first) opened by File >
// Open is asked about as any job read from its file.
void tst_frmPhone_insert::olderLayoutJobIsASavedJob()
{
    QByteArray older(basRtfRandom::OldBidRecord::Size, '\0');
    older.replace(0, 6, "Harlow");
    const QString path = m_dir.path() + QStringLiteral("/Harlow 9 Mill Rd.bid");
    putFile(path, older);
    TEGDESK *w = shownDesk();
    {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(path)});
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
    }
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Harlow"));
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    frmPhone *book = insertBrisco();
    QVERIFY(book);
    QCOMPARE(countTitled(boxes, kNameChange), 1);
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Harlow"));
    QCOMPARE(fileBytes(path), older);
}

void tst_frmPhone_insert::reMeasuredJobIsStillASavedJob_data()
{
    QTest::addColumn<bool>("byKey"); // Ctrl+R, else the Clear All button
    QTest::newRow("Clear All") << false;
    QTest::newRow("Ctrl+R") << true;
}

// Clear All and Ctrl+R re-measure the same job: another contact inserted
// over it is still asked about, and Cancel keeps the job and its documents.
void tst_frmPhone_insert::reMeasuredJobIsStillASavedJob()
{
    QFETCH(bool, byKey);
    TEGDESK *w = workJobA();
    QVERIFY(w);
    {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(jobA())});
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(none.asked().size(), 0);
    }
    const QByteArray saved = fileBytes(jobA());
    {
        ScriptedMessageBoxes defaults;
        if (byKey)
            QTest::keyClick(w->txtCity, Qt::Key_R, Qt::ControlModifier);
        else
            QTest::mouseClick(w->CmdClearAll, Qt::LeftButton);
    }
    QCOMPARE(squares(w), QStringLiteral("0")); // only the numbers went
    QVERIFY(gSavedBidLoaded);
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    QVERIFY(insertBrisco());
    QCOMPARE(countTitled(boxes, kNameChange), 1);
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Reyes"));
    QVERIFY(documentsHeld(w, true));
    QCOMPARE(fileBytes(jobA()), saved);
}

TEGWELL_TEST_MAIN(tst_frmPhone_insert)
#include "tst_frmPhone_insert.moc"
