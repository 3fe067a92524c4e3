// A named pipe, socket or device chosen to be attached to an e-mail: it
// was dropped without a word (a pipe, when opened to be sent, waited for
// good). The choice is now refused by name, the dialog stays open for
// another, and the attachments are what the user chose after it. The mail
// log that is no file is named too.
#include "app/globals.h"
#include "support/AppMain.h"
#include "mail/frmMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/SecretStore.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/AddressBookFolder.h"
#include "support/LinkedTargets.h"
#include "support/ModalDriver.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

class tst_frmMainSpecialFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void specialAttachmentIsRefused_data();
    void specialAttachmentIsRefused();
    void mailLogThatIsNoFileIsNamedOnce_data();
    void mailLogThatIsNoFileIsNamedOnce();

private:
    TempFolder m_dir;
    std::unique_ptr<SecretStore::Fake> m_keyring;
};

void tst_frmMainSpecialFiles::init()
{
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    gDocumentType.clear();
    gEmailCallingForm = QStringLiteral("Tegdesk");
    m_keyring = std::make_unique<SecretStore::Fake>();
}

void tst_frmMainSpecialFiles::cleanup()
{
    Forms::unloadAll();
    m_keyring.reset();
}

void tst_frmMainSpecialFiles::specialAttachmentIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("realDialog"); // else answered from a script
    QTest::addColumn<QString>("told");
    QTest::newRow("pipe, typed") << "pipe" << true << "a named pipe";
    QTest::newRow("socket, typed") << "socket" << true << "a socket";
    QTest::newRow("device, typed") << "device" << true << "a device";
    QTest::newRow("pipe, scripted") << "pipe" << false << "a named pipe";
    QTest::newRow("folder, scripted") << "folder" << false << "a folder";
}

void tst_frmMainSpecialFiles::specialAttachmentIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, realDialog);
    QFETCH(QString, told);
    const QString special = SpecialFiles::make(kind, m_dir.filePath(QStringLiteral("Proposal.rtf")));
    QVERIFY(!special.isEmpty());
    const QString letter = m_dir.filePath(QStringLiteral("Letter.rtf"));
    putFile(letter, "{\\rtf1 Hi}");
    frmMain *w = frmMain::Load();
    QVERIFY(w);
    w->show();
    ScriptedMessageBoxes boxes;
    std::unique_ptr<Dialogs::ScriptedDialogs> script;
    bool stayedOpen = false;
    if (realDialog) {
        whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(special);
            QTest::keyClick(name, Qt::Key_Return);
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
    } else {
        script = std::make_unique<Dialogs::ScriptedDialogs>(
            QList<Dialogs::Answer>{Dialogs::Answer::file(special), Dialogs::Answer::file(letter)});
        stayedOpen = true;
    }
    {
        StepDeadline deadline("attaching a special file");
        QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    }
    QVERIFY(stayedOpen);
    if (script)
        QCOMPARE(script->asked().size(), 1);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, special + QStringLiteral("\r\nThis is not a regular file, but ") + told + '.');
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Select a File to attach"));
    // Cancelled after the refusal, or the letter chosen next.
    QCOMPARE(w->txtAttach->Text(), realDialog ? QString() : QStringLiteral("Letter.rtf; "));
}

void tst_frmMainSpecialFiles::mailLogThatIsNoFileIsNamedOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");
    QTest::newRow("pipe") << "pipe" << "not a regular file, but a named pipe";
    QTest::newRow("socket") << "socket" << "not a regular file, but a socket";
    QTest::newRow("folder") << "folder" << "not a regular file, but a folder";
    QTest::newRow("device") << "link to a device" << "not a regular file, but a device";
    QTest::newRow("link to a pipe") << "link to a pipe" << "not a regular file, but a named pipe";
    QTest::newRow("link to nothing") << "link to nothing" << "a link to nothing";
    QTest::newRow("link into /proc") << "link into /proc" << "not a regular file, but a file the system makes as it is read";
}

// Two mails that failed: EmailError.log takes neither line, the user is
// told once which file it is and why, and the folder is as it was.
// Before, the lines were dropped without a word.
void tst_frmMainSpecialFiles::mailLogThatIsNoFileIsNamedOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    const QString log = m_dir.filePath(QStringLiteral("EmailError.log"));
    QVERIFY(SpecialFiles::makeAt(kind, log));
    const auto tree = LinkedTargets::tree(m_dir.path());
    ScriptedMessageBoxes boxes;
    {
        StepDeadline deadline("a failed mail's line logged to a special file");
        frmMain::WriteToErrorLog(QStringLiteral("550 mailbox unavailable"));
        frmMain::WriteToErrorLog(QStringLiteral("421 try again later"));
    }
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, log + QStringLiteral("\r\nThis is ") + named + u'.');
    QCOMPARE(LinkedTargets::tree(m_dir.path()), tree);
}

TEGWELL_TEST_MAIN(tst_frmMainSpecialFiles)
#include "tst_frmMainSpecialFiles.moc"
