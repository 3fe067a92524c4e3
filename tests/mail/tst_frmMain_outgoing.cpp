// What the e-mail window puts on the wire besides the text: the sender it
// opens with, and each attached file as a mail reader is told of it.
#include "app/globals.h"
#include "support/AppMain.h"
#include "mail/frmMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/SecretStore.h"
#include "platform/system/dialogs.h"
#include "platform/system/net.h"
#include "support/AddressBookFolder.h"
#include "support/SmtpTestServer.h"
#include "support/TempFiles.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QtTest>

// Each test opens the real e-mail window on a fresh folder and judges it by what leaves it. One
// test writes Appsettings.ini, reads the sender box, closes the window and reads the file back.
// The other drives Browse and Send against a local SMTP server and compares the parts that arrive
// with what was written to disk. The folder and the fake keyring are renewed for every data row,
// so no row sees the settings another one saved.
class tst_frmMain_outgoing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void senderComesFromOptions_data();
    void senderComesFromOptions();
    void attachmentsGoByTheirTypes();

private:
    TempFolder m_dir;
    std::unique_ptr<Net::FakeConnectionProbe> m_online;
    std::unique_ptr<SecretStore::Fake> m_keyring;
    // Worked out at each call, since init() resets the folder it points into.
    QString settings() const { return m_dir.filePath(QStringLiteral("Appsettings.ini")); }
};

void tst_frmMain_outgoing::initTestCase()
{
    m_online = std::make_unique<Net::FakeConnectionProbe>(true);
}

void tst_frmMain_outgoing::init()
{
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    // These globals outlive a window, so they are set again before each row calls Load().
    gDocumentType.clear();
    gEmailCallingForm = QStringLiteral("Tegdesk");
    m_keyring = std::make_unique<SecretStore::Fake>();
}

void tst_frmMain_outgoing::cleanup()
{
    // The windows go first, so that whatever they do while unloading still finds the fake keyring
    // in place.
    Forms::unloadAll();
    m_keyring.reset();
}

void tst_frmMain_outgoing::senderComesFromOptions_data()
{
    QTest::addColumn<QByteArray>("file");   // Appsettings.ini; empty: none
    QTest::addColumn<QString>("sender");
    QTest::newRow("only Options has one")
        << QByteArray("[RegCustomerSettings]\r\nCompany Name=Acme\r\nFromEmail=office@acme.example\r\n")
        << "office@acme.example";
    // Two spaces count as no address, so the one from the other section is taken. Both sections
    // use the key FromEmail; only the section tells them apart.
    QTest::newRow("the window's own is blank")
        << QByteArray("[EmailSettings]\r\nFromEmail=  \r\n[RegCustomerSettings]\r\nFromEmail=office@acme.example\r\n")
        << "office@acme.example";
    QTest::newRow("the window's own wins")
        << QByteArray("[EmailSettings]\r\nFromEmail=me@home.example\r\n[RegCustomerSettings]\r\nFromEmail=office@acme.example\r\n")
        << "me@home.example";
    QTest::newRow("neither") << QByteArray("[RegCustomerSettings]\r\nCompany Name=Acme\r\n") << "";
    QTest::newRow("no settings file") << QByteArray() << "";
}

// The sender box as the window opens, and what its close keeps: the
// address shown is the window's own from then on.
void tst_frmMain_outgoing::senderComesFromOptions()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, sender);
    if (!file.isEmpty())
        putFile(settings(), file);
    frmMain *w = frmMain::Load();
    QVERIFY(w);
    w->show();
    QCOMPARE(w->txtFromEmail->Text(), sender);
    w->close();
    // No event loop runs here to carry out a deferred delete, so it is delivered by hand before
    // the file is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray saved = fileBytes(settings());
    // The key must follow its section header directly, and an empty sender must still be saved, as
    // "FromEmail=".
    QVERIFY2(saved.contains("[EmailSettings]\r\nFromEmail=" + sender.toUtf8() + "\r\n"), saved.constData());
    // Everything from the Options section to the end must survive byte for byte. The window's own
    // section, where a row has one, is cut off first because the close may rewrite it.
    if (!file.isEmpty())
        QVERIFY2(saved.contains(file.mid(file.indexOf("[RegCustomerSettings]"))), saved.constData());
}

// Each file attached through Browse reaches a loopback server with the type
// a mail reader opens it by, its name in both headers and its bytes whole.
void tst_frmMain_outgoing::attachmentsGoByTheirTypes()
{
    // The order matters: arriving parts are matched to this table by index. The last row shows
    // that an inner ".pdf" does not decide the type.
    const struct {
        const char *name;
        const char *type;
    } files[] = {{"Acme 12 Oak Street Proposal.pdf", "application/pdf"},
                 {"Roof front.JPG", "image/jpeg"},
                 {"Ridge.jpeg", "image/jpeg"},
                 {"Valley.png", "image/png"},
                 {"Acme 12 Oak Street Certification.rtf", "application/rtf"},
                 {"Dachfl\u00e4che Gr\u00fc\u00dfe.rtf", "application/rtf"},
                 {"Survey.dat", "application/octet-stream"},
                 {"notes", "application/octet-stream"},
                 {"Proposal.pdf.txt", "application/octet-stream"}};
    SmtpTestServer server;
    QVERIFY(server.start(SmtpTestServer::Mode::Plain));
    frmMain *w = frmMain::Load();
    QVERIFY(w);
    w->show();
    SmtpClient::Settings s;
    s.timeoutMs = 120000;
    w->smtpClient()->setSettings(s);
    w->txtFromEmail->setText(QStringLiteral("me@example.test"));
    w->textServer->setText(QStringLiteral("127.0.0.1"));
    w->txtPort->setText(QString::number(server.port()));
    // Zero goes with the server's Plain mode above.
    w->txtStarttlis->setText(QStringLiteral("0"));
    w->txtTo->setText(QStringLiteral("cust@x.example"));
    w->txtSubject->setText(QStringLiteral("Your papers"));
    QList<Dialogs::Answer> chosen;
    QMap<QString, QByteArray> digests;
    int n = 0;
    for (const auto &f : files) {
        const QString name = QString::fromUtf8(f.name);
        // Every byte value, so that nothing on the way may read it as text.
        QByteArray bytes;
        // 7 shares no factor with 256, so any 256 steps in a row give every byte value once.
        // Lengths run from 600 bytes for the first file to 896 for the ninth, and n shifts the
        // pattern, so no two files share a digest.
        for (int i = 0; i < 600 + 37 * n; ++i)
            bytes += char((i * 7 + n) & 0xFF);
        ++n;
        putFile(m_dir.filePath(name), bytes);
        // Taken from the bytes in memory, to be compared with the digest the server reports.
        digests[name] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        chosen << Dialogs::Answer::file(m_dir.filePath(name));
    }
    Dialogs::ScriptedDialogs dialogs(chosen);
    // One click for each scripted answer, so the files are attached in table order.
    for (qsizetype i = 0; i < chosen.size(); ++i)
        QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    // The list holds one entry more than the files attached: ten for these nine.
    QCOMPARE(w->mAttachmentList.size(), chosen.size() + 1);
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 0, 0)));
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    // The wait keeps events running, which the send needs to make progress.
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsSending(), 120000);
    QCOMPARE(w->lblStatus->Caption(), QStringLiteral("Message(s) sent"));

    const QList<QJsonObject> mails = server.mails();
    QCOMPARE(mails.size(), 1);
    QJsonArray parts = mails.at(0)["parts"].toArray();
    // The text parts come first, the files in the order they were attached.
    while (!parts.isEmpty() && parts.first()["type"].toString().startsWith(QLatin1String("text/")))
        parts.removeFirst();
    // Checked before the loop, which uses the same index for the table and the parts.
    QCOMPARE(parts.size(), qsizetype(std::size(files)));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString name = QString::fromUtf8(files[i].name);
        const QJsonValue part = parts.at(i);
        QCOMPARE(part["type"].toString(), QString::fromLatin1(files[i].type));
        QCOMPARE(part["filename"].toString(), name);
        QCOMPARE(part["name"].toString(), name);
        QCOMPARE(part["sha256"].toString().toLatin1(), digests.value(name));
    }
}

TEGWELL_TEST_MAIN(tst_frmMain_outgoing)
#include "tst_frmMain_outgoing.moc"
