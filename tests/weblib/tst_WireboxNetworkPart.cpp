// The library's network part is loaded when the first request is sent.
// Missing, the request fails to connect and says why; the object keeps what
// it was given, and sends it once the part is there.
#include "support/ChildProgram.h"
#include "support/LoopbackServer.h"

#include "weblib/SimpleHTTP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_WireboxNetworkPart : public QObject {
    Q_OBJECT
private slots:
    void missingPartIsToldAndLosesNothing();
};

namespace {

constexpr char kSendRole[] = "send without the network part";

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The child's part: its library path is an empty folder. It sends, puts the
// network part in that folder, and sends again; it prints what it saw.
int sendWithoutThenWith(const QString &folder)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        out() << "told: " << text << Qt::endl;
    });
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\nthanks"};
    SimpleHTTP http;
    http.setPort(server.port());
    http.Configure(QStringLiteral("127.0.0.1"), QStringLiteral("/p"));
    http.Clear();
    http.AddParameter(QStringLiteral("job"), QStringLiteral("12 Oak St"));
    const short first = http.Send();
    out() << "first " << first << " connections " << server.connections << " busy " << http.busy() << Qt::endl;
    if (!QFile::copy(QStringLiteral(TEGWELL_WIREBOX_NET), QDir(folder).filePath(QStringLiteral("libwirebox_net.so"))))
        return 3;
    const short second = http.Send();
    out() << "second " << second << " " << http.GetResponse() << Qt::endl;
    out() << server.requests.value(0).split('\r').value(0) << Qt::endl;
    return 0;
}

} // namespace

void tst_WireboxNetworkPart::missingPartIsToldAndLosesNothing()
{
    QTemporaryDir folder;
    const QByteArray before = qgetenv("LD_LIBRARY_PATH");
    qputenv("LD_LIBRARY_PATH", folder.path().toLocal8Bit());
    ChildProgram child(QString::fromLatin1(kSendRole), {folder.path()});
    qputenv("LD_LIBRARY_PATH", before);

    const QByteArray told = child.readLine();
    QVERIFY2(told.startsWith("told: Wirebox: no connection can be made: the network part did not load")
                 && told.contains("libwirebox_net.so"),
             told.constData());
    QCOMPARE(child.readLine(), QByteArray("first 1 connections 0 busy 0"));
    QCOMPARE(child.readLine(), QByteArray("second 0 thanks"));
    QCOMPARE(child.readLine(), QByteArray("GET /p?job=12+Oak+St& HTTP/1.1"));
    QVERIFY(child.finished());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kSendRole))
        return sendWithoutThenWith(app.arguments().value(1));
    QTEST_SET_MAIN_SOURCE_PATH
    tst_WireboxNetworkPart t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_WireboxNetworkPart.moc"
