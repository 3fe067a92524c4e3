#include "platform/system/SessionBusAhead.h"
#include "support/ChildProgram.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QtTest>

// The session bus opened on a worker before the application object exists:
// the application still runs on the thread main() runs on, and the bus it
// finds answers there, or is found missing without holding the start.
class tst_SessionBusAhead : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void busOpenedAheadAnswersOnTheMainThread();
    void missingBusLetsTheStartGoOn();
    void busToBeStartedIsOpenedOnTheSpot_data();
    void busToBeStartedIsOpenedOnTheSpot();

private:
    QStringList childLines(const QString &busAddress);
    QProcess m_daemon;
    QString m_address;
};

namespace {

constexpr char kAheadRole[] = "bus ahead";

QStringList g_warnings;

// Qt's word when the application is made on another thread than the first.
void collectWarning(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (text.contains(QLatin1String("thread"), Qt::CaseInsensitive))
        g_warnings << text;
}

// The child's part: the start's order (the bus, then the application), then
// one call on the bus answered through this thread's event loop.
int busAheadThenApplication(int argc, char **argv)
{
    qInstallMessageHandler(collectWarning);
    const std::future<void> bus = SessionBusAhead::start();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    out << "ahead " << (bus.valid() ? "yes" : "no") << '\n';
    out << "main thread " << (app.thread() == QThread::currentThread() ? "kept" : "lost") << '\n';
    if (bus.valid())
        bus.wait();
    QDBusConnection c = QDBusConnection::sessionBus();
    out << "connected " << (c.isConnected() ? "yes" : "no") << '\n';
    if (c.isConnected()) {
        QDBusPendingCallWatcher watcher(c.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"))));
        QString answeredOn = QStringLiteral("none");
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &app, [&] {
            answeredOn = QThread::currentThread() == app.thread() ? QStringLiteral("main") : QStringLiteral("other");
            app.quit();
        });
        QTimer::singleShot(20000, &app, &QApplication::quit);
        app.exec();
        out << "answered on " << answeredOn << (watcher.isError() ? " with an error" : "") << '\n';
    }
    out << "thread warnings: " << (g_warnings.isEmpty() ? QStringLiteral("none") : g_warnings.join(QLatin1Char('|'))) << '\n' << "end" << Qt::endl;
    return 0;
}

} // namespace

void tst_SessionBusAhead::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("needs dbus-daemon");
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address")});
    QVERIFY(m_daemon.waitForStarted());
    while (!m_daemon.canReadLine())
        QVERIFY2(m_daemon.waitForReadyRead(10000), "the test's bus gave no address");
    m_address = QString::fromLatin1(m_daemon.readLine().trimmed());
    QVERIFY(!m_address.isEmpty());
}

void tst_SessionBusAhead::cleanupTestCase()
{
    m_daemon.kill();
    m_daemon.waitForFinished();
}

QStringList tst_SessionBusAhead::childLines(const QString &busAddress)
{
    if (busAddress.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toLatin1());
    ChildProgram child(QString::fromLatin1(kAheadRole), {});
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QStringList lines;
    for (QByteArray line = child.readLine(); !line.isEmpty() && line != "end"; line = child.readLine())
        lines << QString::fromUtf8(line);
    return lines;
}

void tst_SessionBusAhead::busOpenedAheadAnswersOnTheMainThread()
{
    const QStringList expected{QStringLiteral("ahead yes"), QStringLiteral("main thread kept"), QStringLiteral("connected yes"),
                               QStringLiteral("answered on main"), QStringLiteral("thread warnings: none")};
    QCOMPARE(childLines(m_address), expected);
}

void tst_SessionBusAhead::missingBusLetsTheStartGoOn()
{
    const QString nowhere = QStringLiteral("unix:path=") + QDir::tempPath() + QStringLiteral("/no-such-bus-socket");
    const QStringList expected{QStringLiteral("ahead yes"), QStringLiteral("main thread kept"),
                               QStringLiteral("connected no"), QStringLiteral("thread warnings: none")};
    QCOMPARE(childLines(nowhere), expected);
}

// A bus that must be started is started by a process forked from Qt's bus
// thread: not while the application is being made on another thread, but
// on the spot, before it.
void tst_SessionBusAhead::busToBeStartedIsOpenedOnTheSpot_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("none named") << QString();
    QTest::newRow("named to be started") << QStringLiteral("autolaunch:");
}

void tst_SessionBusAhead::busToBeStartedIsOpenedOnTheSpot()
{
    QFETCH(QString, address);
    const QStringList lines = childLines(address);
    QCOMPARE(lines.value(0), QStringLiteral("ahead no"));
    QCOMPARE(lines.value(1), QStringLiteral("main thread kept"));
}

int main(int argc, char **argv)
{
    if (ChildProgram::role() == QLatin1String(kAheadRole))
        return busAheadThenApplication(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_SessionBusAhead t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_SessionBusAhead.moc"
