// The library's network part is loaded when the first request is sent,
// from beside the library itself. Missing or damaged, the request fails to
// connect and says why; the object keeps what it was given, and sends it
// once the part is put back.
#include "support/ChildProgram.h"
#include "support/DamagedLibrary.h"
#include "support/LoopbackServer.h"

#include "weblib/SimpleHTTP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_WireboxNetworkPart : public QObject {
    Q_OBJECT
private slots:
    void damagedPartIsToldAndLosesNothing();
};

namespace {

constexpr char kSendRole[] = "send with the network part damaged, then put back";

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The child's part: a copy of this program alone in a folder, where the
// network part is put damaged in each way in turn and the request sent,
// then put back and the request sent again; it prints what it saw.
int sendDamagedThenPutBack(const QString &folder)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        out() << "told: " << text << Qt::endl;
    });
    QFile source(QStringLiteral(TEGWELL_WIREBOX_NET));
    if (!source.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray whole = source.readAll();
    const QString part = QDir(folder).filePath(QStringLiteral("libwirebox_net.so"));
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\nthanks"};
    SimpleHTTP http;
    http.setPort(server.port());
    http.Configure(QStringLiteral("127.0.0.1"), QStringLiteral("/p"));
    http.Clear();
    http.AddParameter(QStringLiteral("job"), QStringLiteral("12 Oak St"));
    for (const LibraryDamage &damage : libraryDamages()) {
        if (!placeDamaged(part, damage, whole))
            return 4;
        out() << damage.name << Qt::endl;
        const short sent = http.Send();
        out() << "sent " << sent << " connections " << server.connections << " busy " << http.busy() << Qt::endl;
    }
    if (!placeWhole(part, whole))
        return 5;
    const short sent = http.Send();
    out() << "put back: sent " << sent << " " << http.GetResponse() << Qt::endl;
    out() << server.requests.value(0).split('\r').value(0) << Qt::endl;
    return 0;
}

} // namespace

// On the old code the part was looked for by its bare name (the system's
// library folders too), and a part cut short ended the program.
void tst_WireboxNetworkPart::damagedPartIsToldAndLosesNothing()
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("sender"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    ChildProgram child(QString::fromLatin1(kSendRole), {folder.path()}, program);

    const QByteArray told = "told: Wirebox: no connection can be made: the network part did not load: Cannot load library "
                            + QFile::encodeName(folder.filePath(QStringLiteral("libwirebox_net.so"))) + ": ";
    for (const LibraryDamage &damage : libraryDamages()) {
        QCOMPARE(child.readLine(), damage.name.toUtf8());
        const QByteArray line = child.readLine();
        QVERIFY2(line.startsWith(told), line.constData());
        QCOMPARE(child.readLine(), QByteArray("sent 1 connections 0 busy 0"));
    }
    QCOMPARE(child.readLine(), QByteArray("put back: sent 0 thanks"));
    QCOMPARE(child.readLine(), QByteArray("GET /p?job=12+Oak+St& HTTP/1.1"));
    QVERIFY(child.finished());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kSendRole))
        return sendDamagedThenPutBack(app.arguments().value(1));
    QTEST_SET_MAIN_SOURCE_PATH
    tst_WireboxNetworkPart t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_WireboxNetworkPart.moc"
