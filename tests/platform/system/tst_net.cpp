/*
 * Tests the connection check on three levels: the meaning of a reachability value, the decision
 * from a list of interfaces, and the real probe. The first two feed made-up states to functions of
 * Net, so the machine's own network has no influence. For the third the test program starts itself
 * again inside a network namespace with TEGWELL_NET_PROBE set; main() then prints one word instead
 * of running the tests, and the parent compares that word.
 */
#include "platform/system/net.h"
#include "platform/network/NetworkState.h"
#include "support/TiedProcess.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstdio>

// The connection check asks the machine's network state, never a host
// outside: a network with no way out still counts as a connection.
class tst_net : public QObject {
    Q_OBJECT
private slots:
    void reachabilityDecides_data();
    void reachabilityDecides();
    void interfacesDecideWithoutABackend_data();
    void interfacesDecideWithoutABackend();
    void machineWithoutAndWithANetwork_data();
    void machineWithoutAndWithANetwork();
};

void tst_net::reachabilityDecides_data()
{
    using R = QNetworkInformation::Reachability;
    QTest::addColumn<int>("reachability");
    // Text, because three results must be told apart: true, false and no answer.
    QTest::addColumn<QString>("answer");
    QTest::newRow("unknown: the interfaces decide") << int(R::Unknown) << "none";
    QTest::newRow("disconnected: no way out is no answer") << int(R::Disconnected) << "none";
    QTest::newRow("local network only") << int(R::Local) << "true";
    QTest::newRow("site, no way out") << int(R::Site) << "true";
    QTest::newRow("online") << int(R::Online) << "true";
}

void tst_net::reachabilityDecides()
{
    QFETCH(int, reachability);
    QFETCH(QString, answer);
    const std::optional<bool> known = Net::connectedFromReachability(reachability);
    // The value is read only when there is one; an empty optional becomes "none".
    QCOMPARE(known ? (*known ? "true" : "false") : "none", answer);
}

void tst_net::interfacesDecideWithoutABackend_data()
{
    QTest::addColumn<QList<Net::InterfaceState>>("interfaces");
    QTest::addColumn<bool>("connected");
    const QHostAddress lan("192.168.1.20"), linkLocal("fe80::1"), global6("2001:db8::5"),
        loop("127.0.0.1");
    // Up and running are separate flags: a card can be switched on while its cable is out, which
    // is up but not running and must not count as connected.
    const auto card = [](bool up, bool running, QList<QHostAddress> a) {
        return Net::InterfaceState{up, running, false, a};
    };
    QTest::newRow("none") << QList<Net::InterfaceState>{} << false;
    QTest::newRow("loopback only")
        << QList<Net::InterfaceState>{{true, true, true, {loop}}} << false;
    QTest::newRow("card with a LAN address") << QList<Net::InterfaceState>{card(true, true, {lan})} << true;
    QTest::newRow("card down") << QList<Net::InterfaceState>{card(false, false, {lan})} << false;
    QTest::newRow("cable out") << QList<Net::InterfaceState>{card(true, false, {lan})} << false;
    // An IPv6 link-local address is assigned without any network being there, so it proves
    // nothing. In the next row one global address beside it is enough.
    QTest::newRow("link-local address only") << QList<Net::InterfaceState>{card(true, true, {linkLocal})} << false;
    QTest::newRow("global IPv6") << QList<Net::InterfaceState>{card(true, true, {linkLocal, global6})} << true;
}

void tst_net::interfacesDecideWithoutABackend()
{
    QFETCH(QList<Net::InterfaceState>, interfaces);
    QFETCH(bool, connected);
    QCOMPARE(Net::connectedFromInterfaces(interfaces), connected);
}

// The real check in a network namespace of its own (needs `unshare -n`):
// no network at all, and a network whose router does not exist, so that no
// host outside can be reached.
void tst_net::machineWithoutAndWithANetwork_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("answer");
    // The shell command true changes nothing, so the namespace keeps just its loopback device.
    QTest::newRow("no network") << "true" << QByteArray("disconnected");
    QTest::newRow("a network with no way out")
        << "ip link add v0 type veth peer name v1 && ip addr add 10.9.9.2/24 dev v0 && "
           "ip link set v1 up && ip link set v0 up && ip route add default via 10.9.9.1"
        << QByteArray("connected");
    QTest::newRow("a network with no default route")
        << "ip link add v0 type veth peer name v1 && ip addr add 10.9.9.2/24 dev v0 && "
           "ip link set v1 up && ip link set v0 up"
        << QByteArray("connected");
    // v1 stays down, so v0 is up and has an address but no carrier.
    QTest::newRow("a card whose peer is down")
        << "ip link add v0 type veth peer name v1 && ip addr add 10.9.9.2/24 dev v0 && ip link set v0 up"
        << QByteArray("disconnected");
}

void tst_net::machineWithoutAndWithANetwork()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, answer);
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    // The trial run also catches an unshare that is installed but may not create namespaces.
    if (unshare.isEmpty() || QProcess::execute(unshare, {"-n", "true"}) != 0)
        QSKIP("no network namespaces here (unshare -n is refused)");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TEGWELL_NET_PROBE"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    tieToTest(child);
    // The program's path is passed as $0, so blanks in it do no harm. The && keeps the probe from
    // running after a failed setup, whose exit code then shows below; exec makes the probe's own
    // exit code the child's.
    child.start(unshare, {"-n", "sh", "-c", setup + " && exec \"$0\"", QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(), answer);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Handled before QTest gets control, so the output holds nothing but the answer.
    if (qEnvironmentVariableIsSet("TEGWELL_NET_PROBE")) {
        std::printf("%s\n", Net::probeConnection() ? "connected" : "disconnected");
        return 0;
    }
    tst_net t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_net.moc"
