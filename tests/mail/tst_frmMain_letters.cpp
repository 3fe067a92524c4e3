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

TEGWELL_TEST_MAIN(tst_frmMain_letters)
#include "tst_frmMain_letters.moc"
