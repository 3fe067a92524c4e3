// The e-mail window with the keyring's module missing beside the core: one
// box names the module's file where the password is first asked for, and
// the password the user types still logs this send in. On the old code no
// box named the file; only the status line said "No keyring answers", as
// it does when the module is whole and the keyring does not answer.
#include "app/globals.h"
#include "mail/frmMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/system/smtp.h"
#include "support/AddressBookFolder.h"
#include "support/AppMain.h"
#include "support/ChildOnCore.h"
#include "support/SmtpTestServer.h"
#include "support/TempFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class tst_frmMainNoKeyring : public QObject {
    Q_OBJECT
private slots:
    void missingKeyringIsNamedOnceAndTheTypedPasswordSends();
};

namespace {

constexpr char kRole[] = "the e-mail window without the keyring module";

// The child's part: the core it runs is alone in a folder with the network
// library but not the keyring's module. The settings name a server and a
// login, so the window asks the keyring for the password as it opens.
int sendWithoutTheKeyring()
{
    QTextStream out(stdout);
    TempFolder dir;
    if (!dir.reset())
        return 3;
    useAddressBookFolder(dir.path());
    gEmailCallingForm = QStringLiteral("Tegdesk");
    putFile(dir.filePath(QStringLiteral("Appsettings.ini")),
            "[EmailSettings]\r\ntxtServer=127.0.0.1\r\nUserName=me\r\nckAuthenicate=1\r\n");
    SmtpTestServer server;
    if (!server.start(SmtpTestServer::Mode::StartTls, QStringLiteral("me:pw")))
        return 4;
    ScriptedMessageBoxes boxes;
    frmMain *w = frmMain::Load();
    if (!w)
        return 5;
    w->show();
    SmtpClient::Settings s;
    s.caCertificates = {SmtpTestServer::certificatePem()};
    s.timeoutMs = 120000;
    w->smtpClient()->setSettings(s);
    QTest::keyClicks(w->txtFromEmail, QStringLiteral("office@example.test"));
    QTest::keyClicks(w->txtTo, QStringLiteral("client@example.test"));
    QTest::keyClicks(w->txtSubject, QStringLiteral("Estimate 1042"));
    w->txtPort->setText(QString::number(server.port()));
    w->txtStarttlis->setText(QStringLiteral("1"));
    w->textPassword->setFocus();
    QTest::keyClicks(w->textPassword, QStringLiteral("pw"));
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    const QDeadlineTimer deadline(120000);
    while (w->IsSending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (const AskedBox &box : boxes.asked())
        out << "box " << box.title << " / " << box.prompt << Qt::endl;
    const QList<QJsonObject> mails = server.mails();
    out << "mails " << mails.size() << ", login " << mails.value(0)[QStringLiteral("login")].toString() << Qt::endl;
    Forms::unloadAll();
    return 0;
}

} // namespace

void tst_frmMainNoKeyring::missingKeyringIsNamedOnceAndTheTypedPasswordSends()
{
    QTemporaryDir folder;
    const QString core = QStringLiteral(TEGWELL_CORE_LIBRARY);
    for (const QString &file : {QStringLiteral("libtegwell_net.so"), QStringLiteral("libtegwell_net.so.sha256")})
        QVERIFY(QFile::copy(QFileInfo(core).dir().filePath(file), folder.filePath(file)));
    const auto started = childOnCoreIn(folder.path(), core, QString::fromLatin1(kRole), {});
    QVERIFY(started);
    ChildProgram &child = *started;
    QCOMPARE(QString::fromLocal8Bit(child.readLine()),
             QStringLiteral("box Tegwell / The system keyring could not be reached: Cannot load library %1: No such "
                            "file or directory")
                 .arg(folder.filePath(QStringLiteral("libtegwell_keyring.so"))));
    QCOMPARE(child.readLine(), QByteArray("mails 1, login me"));
    QVERIFY(child.finished());
}

int main(int argc, char **argv)
{
    TegwellApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kRole))
        return sendWithoutTheKeyring();
    QTEST_SET_MAIN_SOURCE_PATH
    tst_frmMainNoKeyring t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmMainNoKeyring.moc"
