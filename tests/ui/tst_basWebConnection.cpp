#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "ui/basWebConnection.h"

#include <QTcpServer>
#include <QtTest>

class tst_basWebConnection : public QObject {
    Q_OBJECT
private slots:
    void everyCallAsksAnewAndShowsNothing();
    void realProbeReachesListeningHost();
    void realProbeAnswersFalseWhenRefused();
};

void tst_basWebConnection::everyCallAsksAnewAndShowsNothing()
{
    ScriptedMessageBoxes boxes;
    Net::FakeConnectionProbe probe(false);
    QVERIFY(!IsConnectedToInternet());
    probe.setOnline(true);
    QVERIFY(IsConnectedToInternet());
    QCOMPARE(probe.calls(), 2);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_basWebConnection::realProbeReachesListeningHost()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const Net::ProbeTarget saved = Net::probeTarget();
    // A long bound: a loaded machine may be slow to connect, and success ends the wait.
    Net::setProbeTarget({QStringLiteral("127.0.0.1"), server.serverPort(), 60000});
    QVERIFY(IsConnectedToInternet());
    Net::setProbeTarget(saved);
}

void tst_basWebConnection::realProbeAnswersFalseWhenRefused()
{
    quint16 port;
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        port = server.serverPort();
    }
    const Net::ProbeTarget saved = Net::probeTarget();
    // The refusal ends the probe, not its time limit.
    Net::setProbeTarget({QStringLiteral("127.0.0.1"), port, 120000});
    QElapsedTimer t;
    t.start();
    QVERIFY(!IsConnectedToInternet());
    QVERIFY(t.elapsed() < 60000);
    Net::setProbeTarget(saved);
}

QTEST_MAIN(tst_basWebConnection)
#include "tst_basWebConnection.moc"
