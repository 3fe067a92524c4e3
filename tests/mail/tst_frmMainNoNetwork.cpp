// The e-mail window with the network library missing: it names what is
// missing, not the connection or TLS. On the old code its caption said "Not
// connected to the internet" on a connected machine, and Send with SSL
// ticked said "Failed to load SSL library!".
#include "app/globals.h"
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
#include "support/TempFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_frmMainNoNetwork : public QObject {
    Q_OBJECT
private slots:
    void missingNetworkSupportIsNamed();
};

namespace {

constexpr char kRole[] = "the e-mail window without the network library";

// The child's part: the core library it runs is alone in a folder. It
// opens the window, sends over SSL, then sends with no server named.
int mailWithoutTheLibrary()
{
    QTextStream out(stdout);
    TempFolder dir;
    if (!dir.reset())
        return 3;
    useAddressBookFolder(dir.path());
    gEmailCallingForm = QStringLiteral("Tegdesk");
    SecretStore::Fake keyring;
    frmMain *w = frmMain::Load();
    if (!w)
        return 4;
    w->show();
    out << "caption " << w->windowTitle() << Qt::endl;
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtFromEmail, QStringLiteral("office@example.test"));
    QTest::keyClicks(w->txtTo, QStringLiteral("client@example.test"));
    w->textServer->setText(QStringLiteral("127.0.0.1"));
    w->chkSSL->setValue(1);
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    w->textServer->setText(QString());
    w->chkSSL->setValue(0);
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    for (const AskedBox &box : boxes.asked())
        out << "box " << box.prompt.simplified() << Qt::endl;
    out << (w->IsSending() ? "sending" : "idle") << Qt::endl;
    Forms::unloadAll();
    return 0;
}

} // namespace

void tst_frmMainNoNetwork::missingNetworkSupportIsNamed()
{
    QTemporaryDir folder;
    const auto started = childOnCoreIn(folder.path(), QStringLiteral(TEGWELL_CORE_LIBRARY), QString::fromLatin1(kRole), {});
    QVERIFY(started);
    ChildProgram &child = *started;

    const QByteArray missing = "The network support could not be loaded (Cannot load library "
                               + QFile::encodeName(folder.filePath(QStringLiteral("libtegwell_net.so"))) + ": ";
    const QByteArray caption = child.readLine();
    QVERIFY2(caption.startsWith("caption " + missing), caption.constData());
    for (int send = 0; send < 2; ++send) {
        const QByteArray box = child.readLine();
        QVERIFY2(box.startsWith("box " + missing), box.constData());
    }
    QCOMPARE(child.readLine(), QByteArray("idle"));
    QVERIFY(child.finished());
}

int main(int argc, char **argv)
{
    TegwellApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kRole))
        return mailWithoutTheLibrary();
    QTEST_SET_MAIN_SOURCE_PATH
    tst_frmMainNoNetwork t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmMainNoNetwork.moc"
