// The network library is loaded when the network is first used. Missing, a
// mail, a fetch and the connection check say so each time they are tried,
// and leave the mail client and the request ready for the next try.
#include "platform/system/httprequest.h"
#include "platform/system/net.h"
#include "platform/system/smtp.h"
#include "support/ChildOnCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_NetworkModuleMissing : public QObject {
    Q_OBJECT
private slots:
    void missingLibraryIsToldEachTime();
};

namespace {

constexpr char kRole[] = "network library missing";

// What one fetch reported: "finished" or "error <number> <words>".
QString fetch(HttpRequest &request)
{
    QString result = QStringLiteral("nothing");
    QEventLoop loop;
    const auto done = QObject::connect(&request, &HttpRequest::OnResponseFinished, [&] {
        result = QStringLiteral("finished");
        loop.quit();
    });
    const auto failed = QObject::connect(&request, &HttpRequest::OnError, [&](int number, const QString &words) {
        result = QStringLiteral("error %1 %2").arg(number).arg(words);
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    request.Send();
    loop.exec();
    QObject::disconnect(done);
    QObject::disconnect(failed);
    return result;
}

// The child's part: the core library it runs is a copy alone in a folder.
// It checks, then mails and fetches twice with the same objects.
int withoutTheLibrary()
{
    QTextStream out(stdout);
    out << "probe " << Net::probeConnection() << Qt::endl;
    SmtpClient::Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = 9;
    s.security = SmtpClient::Security::StartTls;
    SmtpClient client;
    client.setSettings(s);
    MailMessage m;
    m.from = QStringLiteral("Reporter <errors@example.test>");
    m.to = {QStringLiteral("support@example.test")};
    m.subject = QStringLiteral("Estimate 1042");
    m.setText(QStringLiteral("Hello"));
    HttpRequest request;
    request.Open(QUrl(QStringLiteral("https://127.0.0.1:9/Textfiles/QZV.txt")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool sent = client.sendAndWait(m, 60000);
        out << "mail " << sent << ' ' << client.isBusy() << ' ' << client.lastError() << ' '
            << client.lastErrorText() << Qt::endl;
        const QString fetched = fetch(request);
        out << "fetch " << request.isRunning() << ' ' << fetched << Qt::endl;
    }
    return 0;
}

} // namespace

// On the old code a missing library blamed TLS for the mail ("Failed to
// load SSL library!").
void tst_NetworkModuleMissing::missingLibraryIsToldEachTime()
{
    QTemporaryDir folder;
    const auto started = childOnCoreIn(folder.path(), QStringLiteral(TEGWELL_CORE_LIBRARY), QString::fromLatin1(kRole), {});
    QVERIFY(started);
    ChildProgram &child = *started;

    const QByteArray told = "The network support could not be loaded (Cannot load library "
                            + folder.filePath(QStringLiteral("libtegwell_net.so")).toLocal8Bit();
    QCOMPARE(child.readLine(), QByteArray("probe 0"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QByteArray mail = child.readLine();
        QVERIFY2(mail.startsWith("mail 0 0 " + QByteArray::number(SmtpClient::ConnectionFailed) + ' ' + told), mail);
        const QByteArray fetched = child.readLine();
        QVERIFY2(fetched.startsWith("fetch 0 error " + QByteArray::number(HttpRequest::ErrNoNetwork) + ' ' + told),
                 fetched);
    }
    QVERIFY(child.finished());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kRole))
        return withoutTheLibrary();
    QTEST_SET_MAIN_SOURCE_PATH
    tst_NetworkModuleMissing t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_NetworkModuleMissing.moc"
