/*
 * Exercises mailing the writer's document: it is saved as an .rtf under "Emailed Documents",
 * attached in the e-mail window and addressed from the estimate. The globals for root folder,
 * document type and naming mode steer this, so each test starts by resetting them, on an emptied
 * folder with new fakes. Some tests call EmailCurrentDocument directly; the others install the
 * openers and click the real buttons, then check which window comes back once the e-mail window
 * closes.
 */
#include "addressbook/frmPhone.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "mail/basEmailAttacments.h"
#include "mail/frmMain.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/SecretStore.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "estimate/DeskFixture.h"
#include "support/ActiveWindow.h"
#include "support/TempFiles.h"
#include "ui/ScriptedPrompts.h"

#include <QDir>
#include <QWindow>
#include <QtTest>

class tst_basEmailAttacments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uniqueNames_data();
    void uniqueNames();
    void mailsTheDocumentByTheEstimateNames_data();
    void mailsTheDocumentByTheEstimateNames();
    void untitledDocumentAsksForATitle();
    void noTitleMailsNothing();
    void unsavableDocumentLeavesTheEmailWindowAlone();
    void addressBookAndWriterOpenTheEmailWindow();
    void closingReturnsToTheWriter_data();
    void closingReturnsToTheWriter();

private:
    // Reset before each test, so a document saved by one test cannot push the next one's name on
    // to "[1]".
    TempFolder m_dir;
    std::unique_ptr<Net::FakeConnectionProbe> m_online;
    std::unique_ptr<SecretStore::Fake> m_keyring;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    frmRichText *writer(const QString &text);
    // Built from m_dir on each call, so it follows the folder as the last reset left it.
    QString folder() const { return m_dir.filePath(QStringLiteral("Emailed Documents")); }
};

void tst_basEmailAttacments::initTestCase()
{
    // Made once for the whole run: cleanup resets the keyring and the screen but leaves this one
    // standing.
    m_online = std::make_unique<Net::FakeConnectionProbe>(true);
}

void tst_basEmailAttacments::init()
{
    // A failure here makes Qt Test skip the test function, so nothing is written outside the
    // temporary folder.
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    // A title the user accepts ends up in this global. Left over, it would stop the next untitled
    // document from asking for one.
    gDocumentType.clear();
    gSaveByMode = 0;
    m_keyring = std::make_unique<SecretStore::Fake>();
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024),
                                                    QRect(0, 0, 1280, 984));
}

void tst_basEmailAttacments::cleanup()
{
    // The forms go first, while the fakes they were opened under still stand.
    Forms::unloadAll();
    m_keyring.reset();
    m_screen.reset();
}

// Fills the writer without showing it, which is enough for EmailCurrentDocument; tests that click
// its buttons show it themselves. The form belongs to Forms and goes at unloadAll, so callers must
// not delete it.
frmRichText *tst_basEmailAttacments::writer(const QString &text)
{
    auto *w = Forms::get<frmRichText>();
    w->myrtf1->setText(text);
    return w;
}

void tst_basEmailAttacments::uniqueNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("unique");
    QTest::newRow("free") << QStringList{} << "a/Acme Proposal.rtf" << "a/Acme Proposal.rtf";
    QTest::newRow("taken") << QStringList{"a/Acme Proposal.rtf"} << "a/Acme Proposal.rtf"
                           << "a/Acme Proposal[1].rtf";
    // The number is the first one free: x.rtf and x[1].rtf exist, so the answer is x[2].rtf.
    QTest::newRow("two taken") << QStringList{"a/x.rtf", "a/x[1].rtf"} << "a/x.rtf"
                               << "a/x[2].rtf";
    QTest::newRow("hash stays") << QStringList{"a/Unit #4 Proposal.rtf"}
                                << "a/Unit #4 Proposal.rtf" << "a/Unit #4 Proposal[1].rtf";
    // The last dot of the whole path is in the folder's name. The number must go after "name", not
    // into the folder as "a[1].b/name".
    QTest::newRow("dot only in a folder") << QStringList{"a.b/name"} << "a.b/name"
                                          << "a.b/name[1]";
}

void tst_basEmailAttacments::uniqueNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, path);
    QFETCH(QString, unique);
    for (const QString &e : existing) {
        // putFile needs the parent folder. The "free" row makes neither folder nor file, and its
        // path must come back unchanged.
        QDir().mkpath(QFileInfo(m_dir.filePath(e)).path());
        putFile(m_dir.filePath(e), "x");
    }
    QCOMPARE(GetUniqueFileName(m_dir.filePath(path)), m_dir.filePath(unique));
}

void tst_basEmailAttacments::mailsTheDocumentByTheEstimateNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::newRow("company") << 0 << "Acme" << "Proposal" << "Acme 12 Oak Street Proposal.rtf";
    // A slash left in the company would split the file name into a folder and a file, so it
    // becomes an underscore.
    QTest::newRow("slash cleaned") << 0 << "A/B Roofing" << "Proposal"
                                   << "A_B Roofing 12 Oak Street Proposal.rtf";
    QTest::newRow("last name") << 1 << "Acme" << "Proposal" << "Smith 3 Elm Proposal.rtf";
    // Named as the writer and the mail's subject name it.
    QTest::newRow("certification") << 0 << "Acme" << "Certifaction"
                                   << "Acme 12 Oak Street Certification.rtf";
}

void tst_basEmailAttacments::mailsTheDocumentByTheEstimateNames()
{
    QFETCH(int, mode);
    QFETCH(QString, company);
    QFETCH(QString, type);
    QFETCH(QString, file);
    DeskFixture fixture;
    TEGDESK *estimate = Forms::get<TEGDESK>();
    // Both sets of name parts are filled in for each row, so the mode alone decides: 0 gives "Acme
    // 12 Oak Street", 1 gives "Smith 3 Elm". The first name is in neither.
    estimate->txtCompany->setText(company);
    estimate->txtJobAddress->setText(QStringLiteral("12 Oak Street"));
    estimate->txtLname->setText(QStringLiteral("Smith"));
    estimate->txtFname->setText(QStringLiteral("John"));
    estimate->txtAddress->setText(QStringLiteral("3 Elm"));
    estimate->txtEmail->setText(QStringLiteral("cust@x.example"));
    gSaveByMode = qint16(mode);
    gDocumentType = type;
    writer(QStringLiteral("Dear customer"));

    EmailCurrentDocument();
    auto *email = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(email);
    QVERIFY(QFile::exists(folder() + QLatin1Char('/') + file));
    QCOMPARE(email->txtTo->Text(), QStringLiteral("cust@x.example"));
    QCOMPARE(gEmailCallingForm, QStringLiteral("frmRichText"));

    EmailCurrentDocument();     // again: a numbered name, both attached
    QString second = file;
    // The number goes before the last dot: "Acme 12 Oak Street Proposal.rtf" becomes "Acme 12 Oak
    // Street Proposal[1].rtf".
    second.insert(second.lastIndexOf(QLatin1Char('.')), QStringLiteral("[1]"));
    QVERIFY(QFile::exists(folder() + QLatin1Char('/') + second));
    // The list ends with an empty entry after the real paths, so two attachments make three
    // entries.
    QCOMPARE(email->mAttachmentList,
             QStringList({folder() + QLatin1Char('/') + file,
                          folder() + QLatin1Char('/') + second, QString()}));
    QVERIFY(email->txtAttach->Text().endsWith(second));
    // The saved file must be real RTF, not the writer's plain text under an .rtf name.
    QVERIFY(fileBytes(folder() + QLatin1Char('/') + file).startsWith("{\\rtf1"));
}

void tst_basEmailAttacments::untitledDocumentAsksForATitle()
{
    // The proposed title carries the date, month first: 12 May 2011 gives "05_12_2011".
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(10, 0)));
    // The user keeps the proposed title (a script that has run out answers
    // with no text, which is a cancel).
    ScriptedPrompts prompts({QStringLiteral("Untitled 05_12_2011")});
    writer(QStringLiteral("A letter"));
    EmailCurrentDocument();
    QCOMPARE(prompts.asked().value(0).title, QStringLiteral("Add a Document Title?"));
    QVERIFY(QFile::exists(folder() + QStringLiteral("/Untitled 05_12_2011.rtf")));
    QCOMPARE(gDocumentType, QStringLiteral("Untitled 05_12_2011"));
}

void tst_basEmailAttacments::noTitleMailsNothing()
{
    ScriptedPrompts prompts({QString()});
    writer(QStringLiteral("A letter"));
    EmailCurrentDocument();
    // The first prompt asks for the title; the second is the message that follows the cancel.
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(prompts.asked().at(1).box, QStringLiteral("msg_Box"));
    QVERIFY(!IsFormLoaded(QStringLiteral("frmMain")));
    QVERIFY(gDocumentType.isEmpty());
}

void tst_basEmailAttacments::unsavableDocumentLeavesTheEmailWindowAlone()
{
    // A name longer than any file system takes.
    ScriptedPrompts prompts({QString(300, QLatin1Char('x'))});
    // The failed save is reported by a message box rather than a prompt, so it is recorded
    // separately.
    ScriptedMessageBoxes boxes;
    writer(QStringLiteral("A letter"));
    EmailCurrentDocument();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked().at(0).prompt.contains(QStringLiteral("cannot be saved")));
    // The save has to come before the e-mail window is loaded; otherwise a failure would leave an
    // empty mail open.
    QVERIFY(!IsFormLoaded(QStringLiteral("frmMain")));
}

// The openers installed at start-up: the address book's e-mail button and
// the writer's button 28 both reach the e-mail window.
void tst_basEmailAttacments::addressBookAndWriterOpenTheEmailWindow()
{
    basEmailAttacments::InstallEmailOpeners();
    frmPhone *book = frmPhone::Load();
    QVERIFY(book);
    book->show();
    book->txtEmail->setText(QStringLiteral("contact@x.example"));
    QTest::mouseClick(book->cmdEmail, Qt::LeftButton);
    auto *email = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(email && email->isVisible());
    QCOMPARE(email->txtTo->Text(), QStringLiteral("contact@x.example"));
    QCOMPARE(gEmailCallingForm, QStringLiteral("frmPhone"));
    // The address book hides while the e-mail window is open and returns when it closes.
    QVERIFY(!book->isVisible());
    email->close();
    QVERIFY(book->isVisible());

    // With a type set, the document already has its name and no title is asked for.
    gDocumentType = QStringLiteral("Letter");
    frmRichText *w = writer(QStringLiteral("A letter"));
    w->show();
    QVERIFY(w->cmdToolButton[28]->isEnabled());
    QTest::mouseClick(w->cmdToolButton[28], Qt::LeftButton);
    // Looked up again, because the window found earlier has been closed and its pointer may be
    // stale.
    email = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(email && email->isVisible());
    QCOMPARE(gEmailCallingForm, QStringLiteral("frmRichText"));
    // One document and the empty last entry.
    QCOMPARE(email->mAttachmentList.size(), 2);
    QVERIFY(QFile::exists(email->mAttachmentList.at(0)));
    // The hooks are static and cleanup does not touch them, so an empty one is set here to keep
    // them out of later tests.
    frmPhone::setEmailHook({});
    frmRichText::setEmailCommand({});
}

void tst_basEmailAttacments::closingReturnsToTheWriter_data()
{
    QTest::addColumn<bool>("closeBox");   // else the window's Cancel
    QTest::newRow("close box") << true;
    QTest::newRow("Cancel") << false;
}

// The estimate hides while the writer is in front; mailing the document and
// closing the e-mail window however the user closes it puts the writer back
// in front, not the estimate.
void tst_basEmailAttacments::closingReturnsToTheWriter()
{
    QFETCH(bool, closeBox);
    DeskFixture fixture;
    TEGDESK *estimate = Forms::get<TEGDESK>();
    estimate->txtCompany->setText(QStringLiteral("Acme"));
    estimate->txtJobAddress->setText(QStringLiteral("12 Oak Street"));
    QVERIFY(showActive(estimate));
    basEmailAttacments::InstallEmailOpeners();
    gDocumentType = QStringLiteral("Proposal");
    frmRichText *w = writer(QStringLiteral("Dear customer"));
    estimate->hide();
    QVERIFY(showActive(w));
    QTest::mouseClick(w->cmdToolButton[28], Qt::LeftButton);
    // Closing deletes the window, and the QPointer turns null to show it.
    QPointer<frmMain> email = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(email && QTest::qWaitForWindowActive(email, 60000));
    {
        // No answers are scripted: closing must not ask anything, and the count below proves it.
        ScriptedMessageBoxes none;
        if (closeBox)
            email->windowHandle()->close();
        else
            QTest::mouseClick(email->cmdCancel, Qt::LeftButton);
        // Deferred deletion normally waits for the event loop. It is forced here, inside the
        // scope, so a box raised during deletion is counted too and the window is gone before the
        // check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(none.asked().size(), 0);
    }
    QVERIFY(!email);
    QVERIFY(w->isVisible());
    // Activation arrives from the window system later than visibility, so it is waited for.
    QVERIFY(QTest::qWaitForWindowActive(w, 60000));
    QCOMPARE(QApplication::activeWindow(), w);
    frmPhone::setEmailHook({});
    frmRichText::setEmailCommand({});
}

TEGWELL_TEST_MAIN(tst_basEmailAttacments)
#include "tst_basEmailAttacments.moc"
