// The e-mail window with the network library missing: it names what is
// missing, not the connection or TLS, in the window itself. On the old code
// its caption said "Not connected to the internet" on a connected machine,
// and Send with SSL ticked said "Failed to load SSL library!". Damaged, the library fails
// each send the same way; put back, the next send goes out.
#include "app/globals.h"
#include "platform/controls/Label.h"
#include "mail/frmMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/SecretStore.h"
#include "platform/system/msgbox.h"
#include "support/AddressBookFolder.h"
#include "support/AppMain.h"
#include "support/ChildOnCore.h"
#include "support/DamagedLibrary.h"
#include "support/ScriptedSmtpPeer.h"
#include "support/TempFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_frmMainNoNetwork : public QObject {
    Q_OBJECT
private slots:
    void missingNetworkSupportIsNamedThenPutBackSends();
};

namespace {

constexpr char kRole[] = "the e-mail window without the network library";

void waitWhileSending(frmMain *w)
{
    const QDeadlineTimer deadline(60000);
    while (w->IsSending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The child's part: the core library it runs is alone in a folder, without
// the network library. It opens the window, sends over SSL, then with no
// server named; then to a server with the library beside the core damaged
// in each way in turn, and once more with it put back.
int mailWithoutTheLibrary(const QString &module, const QString &whole)
{
    QTextStream out(stdout);
    QFile source(whole);
    TempFolder dir;
    if (!source.open(QIODevice::ReadOnly) || !dir.reset())
        return 3;
    const QByteArray bytes = source.readAll();
    useAddressBookFolder(dir.path());
    gEmailCallingForm = QStringLiteral("Tegdesk");
    SecretStore::Fake keyring;
    frmMain *w = frmMain::Load();
    if (!w)
        return 4;
    w->show();
    out << "caption " << w->windowTitle() << Qt::endl;
    out << "status " << w->lblStatus->Caption() << Qt::endl;
    out << "fits " << (w->lblStatus->fontMetrics().horizontalAdvance(w->lblStatus->Caption())
                       <= w->lblStatus->contentsRect().width())
        << Qt::endl;
    out << "tip " << w->lblStatus->toolTip() << Qt::endl;
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtFromEmail, QStringLiteral("office@example.test"));
    QTest::keyClicks(w->txtTo, QStringLiteral("client@example.test"));
    QTest::keyClicks(w->txtSubject, QStringLiteral("Estimate 1042"));
    w->textServer->setText(QStringLiteral("127.0.0.1"));
    w->chkSSL->setValue(1);
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    w->textServer->setText(QString());
    w->chkSSL->setValue(0);
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    for (const AskedBox &box : boxes.asked())
        out << "box " << box.prompt.simplified() << Qt::endl;

    ScriptedPeer peer;
    w->textServer->setText(QStringLiteral("127.0.0.1"));
    w->txtPort->setText(QString::number(peer.port()));
    w->txtStarttlis->setText(QStringLiteral("0"));
    auto send = [&](const QString &what) {
        QTest::mouseClick(w->cmdSend, Qt::LeftButton);
        waitWhileSending(w);
        out << what << ": " << w->lblStatus->Caption() << "; " << gStatusMessageText.simplified() << Qt::endl;
    };
    for (const LibraryDamage &damage : libraryDamages()) {
        if (!placeDamaged(module, damage, bytes))
            return 5;
        send(damage.name);
    }
    if (!placeWhole(module, bytes))
        return 6;
    send(QStringLiteral("put back"));
    out << "caption " << w->windowTitle() << "; tip " << w->lblStatus->toolTip() << Qt::endl;
    out << "mails " << peer.mails << ", boxes " << boxes.asked().size() << ", subject " << w->txtSubject->Text()
        << Qt::endl;
    Forms::unloadAll();
    return 0;
}

} // namespace

void tst_frmMainNoNetwork::missingNetworkSupportIsNamedThenPutBackSends()
{
    QTemporaryDir folder;
    const QString core = QStringLiteral(TEGWELL_CORE_LIBRARY);
    const QString module = folder.filePath(QStringLiteral("libtegwell_net.so"));
    const QString whole = QFileInfo(core).dir().filePath(QStringLiteral("libtegwell_net.so"));
    const auto started = childOnCoreIn(folder.path(), core, QString::fromLatin1(kRole), {module, whole});
    QVERIFY(started);
    ChildProgram &child = *started;

    const QByteArray missing = "The network support could not be loaded (Cannot load library " + QFile::encodeName(module)
                               + ": ";
    // Said in the window, where no window manager cuts it; the reason
    // whole at the status, and in the box of each send.
    QCOMPARE(child.readLine(), QByteArray("caption  Send Email"));
    QCOMPARE(child.readLine(), QByteArray("status No mail can be sent: the network support could not be loaded."));
    QCOMPARE(child.readLine(), QByteArray("fits 1"));
    const QByteArray tip = child.readLine();
    QVERIFY2(tip.startsWith("tip " + missing), tip.constData());
    for (int send = 0; send < 2; ++send) {
        const QByteArray box = child.readLine();
        QVERIFY2(box.startsWith("box " + missing), box.constData());
    }
    for (const LibraryDamage &damage : libraryDamages()) {
        const QByteArray line = child.readLine();
        QVERIFY2(line.startsWith(damage.name.toUtf8()
                                 + ": Message(s) not sent; Failed delivery to client@example.test:" + missing),
                 line.constData());
    }
    const QByteArray sent = child.readLine();
    QVERIFY2(sent.startsWith("put back: Message(s) sent; Message was delivered to client@example.test successfully"),
             sent.constData());
    QCOMPARE(child.readLine(), QByteArray("caption  Send Email; tip"));
    QCOMPARE(child.readLine(), QByteArray("mails 1, boxes 2, subject Estimate 1042"));
    QVERIFY(child.finished());
}

int main(int argc, char **argv)
{
    TegwellApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kRole))
        return mailWithoutTheLibrary(app.arguments().value(1), app.arguments().value(2));
    QTEST_SET_MAIN_SOURCE_PATH
    tst_frmMainNoNetwork t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmMainNoNetwork.moc"
