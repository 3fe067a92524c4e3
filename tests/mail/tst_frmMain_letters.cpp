// The e-mail window keeps the sender and the server in Appsettings.ini,
// 8-bit text: those boxes refuse a letter the file has no byte for, typed
// or pasted, and the file written at the close holds no "?".
#include "app/globals.h"
#include "support/AppMain.h"
#include "mail/frmMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/codepage.h"
#include "platform/system/SecretStore.h"
#include "support/AddressBookFolder.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"

#include <QTimer>
#include <QtTest>

class tst_frmMain_letters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingBoxRefusesTheLetter_data();
    void settingBoxRefusesTheLetter();
    void badByteOfTheSenderKeptWhereItStood_data();
    void badByteOfTheSenderKeptWhereItStood();

private:
    TempFolder m_dir;
    std::unique_ptr<SecretStore::Fake> m_keyring;
};

void tst_frmMain_letters::init()
{
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    gDocumentType.clear();
    gEmailCallingForm = QStringLiteral("Tegdesk");
    m_keyring = std::make_unique<SecretStore::Fake>();
}

void tst_frmMain_letters::cleanup()
{
    Forms::unloadAll();
    m_keyring.reset();
}

void tst_frmMain_letters::settingBoxRefusesTheLetter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("sender name") << "txtFromName" << QStringLiteral("J\u00FCrgen \u0141ukasz")
                                 << QByteArray("TxtFromName=J\xFCrgen ukasz\r\n");
    QTest::newRow("sender e-mail") << "txtFromEmail" << QStringLiteral("j\u0142@a.example")
                                   << QByteArray("FromEmail=j@a.example\r\n");
    QTest::newRow("reply to") << "txtReplyTo" << QStringLiteral("r\u03A9@a.example")
                              << QByteArray("txtReplyTo=r@a.example\r\n");
    QTest::newRow("server") << "textServer" << QStringLiteral("smtp.\u0142a.example")
                            << QByteArray("txtServer=smtp.a.example\r\n");
    QTest::newRow("user") << "textUser" << QStringLiteral("\u0141me") << QByteArray("UserName=me\r\n");
    QTest::newRow("port") << "txtPort" << QStringLiteral("58\u03A97") << QByteArray("Port=587\r\n");
}

void tst_frmMain_letters::settingBoxRefusesTheLetter()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QByteArray, line);
    frmMain *w = frmMain::Load();
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const qint64 lost = codepage::substitutions();
    // The server panel slides in; the log-in boxes open with Authenticate.
    w->cmdSMTP_Click();
    while (w->Timer2->isActive())
        w->Timer2_Timer();
    if (w->chkAuth->Value() == 0)
        QTest::mouseClick(w->chkAuth, Qt::LeftButton, {}, QPoint(5, 5));
    auto *t = w->findChild<TextBox *>(box);
    QVERIFY(t && t->isVisible() && t->isEnabled());
    t->setFocus();
    QCoreApplication::processEvents();
    t->selectAll();
    QToolTip::hideText();
    typeLetters(t, typed);
    QTRY_VERIFY(QToolTip::text().startsWith(QStringLiteral("This box cannot hold")));
    QVERIFY(pasteIsRefused(t, QStringLiteral("\u0141"), QStringLiteral("\u0141")));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray saved = fileBytes(m_dir.filePath(QStringLiteral("Appsettings.ini")));
    QVERIFY2(saved.contains(line), saved.constData());
    QVERIFY2(!saved.contains('?'), saved.constData());
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_frmMain_letters::badByteOfTheSenderKeptWhereItStood_data()
{
    QTest::addColumn<QString>("typed"); // over the name; empty: left as it is
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("left as it is") << QString() << QByteArray("TxtFromName=J\xFCrgen Roofer\r\n");
    QTest::newRow("typed over") << QStringLiteral("Jan Roofer") << QByteArray("TxtFromName=Jan Roofer\r\n");
}

// Appsettings.ini saved by an editor as UTF-8 with a byte that is no UTF-8
// in the sender's name: the box, and the mail sent with it, show the sign;
// the close writes the byte back only where it stood, in the name as read.
void tst_frmMain_letters::badByteOfTheSenderKeptWhereItStood()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, line);
    const QString path = m_dir.filePath(QStringLiteral("Appsettings.ini"));
    putFile(path, "\xEF\xBB\xBF[EmailSettings]\r\nFromEmail=j@a.example\r\nTxtFromName=J\xFCrgen Roofer\r\n");
    frmMain *w = frmMain::Load();
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->txtFromName->Text(), QStringLiteral("J\uFFFDrgen Roofer"));
    if (!typed.isEmpty()) {
        w->cmdSMTP_Click();
        while (w->Timer2->isActive())
            w->Timer2_Timer();
        w->txtFromName->setFocus();
        w->txtFromName->selectAll();
        QTest::keyClicks(w->txtFromName, typed);
    }
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray saved = fileBytes(path);
    QVERIFY2(saved.startsWith("\xEF\xBB\xBF[EmailSettings]\r\nFromEmail=j@a.example\r\n" + line), saved.constData());
    QVERIFY2(!saved.contains("\xEF\xBF\xBD"), saved.constData());
}

TEGWELL_TEST_MAIN(tst_frmMain_letters)
#include "tst_frmMain_letters.moc"
