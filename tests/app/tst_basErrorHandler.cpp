#include "app/ErrorMailSettings.h"
#include "support/AppMain.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/system/sysinfo.h"
#include "platform/files/RegularFile.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/KeyedBoxes.h"
#include "support/SpecialFiles.h"
#include "support/SmtpTestServer.h"
#include "support/EncodedText.h"

#include <QJsonArray>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using Mode = SmtpTestServer::Mode;

class tst_basErrorHandler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void logEntryIsByteExact_data();
    void logEntryIsByteExact();
    void logEntryGoesInTheLogsMarkedEncoding_data();
    void logEntryGoesInTheLogsMarkedEncoding();
    void missingRootFolderStillShowsTheBox();
    void reportsAreLogged();
    void showErrorBoxText();
    void noMailOfflineOrUnconfigured_data();
    void noMailOfflineOrUnconfigured();
    void onlineSendsExactlyOneMailPerReport();
    void failingMailNeverReachesTheCaller();
    void logThatIsAPipeIsNamedOnce();

private:
    static ErrorMailSettings mailTo(quint16 port, const QString &password);
    std::unique_ptr<SysInfo::FakeSysInfo> m_machine;
};

void tst_basErrorHandler::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("10.8.329"));
    SystemValues machine;
    machine.hostName = QStringLiteral("OFFICE-PC");
    machine.userName = QStringLiteral("jsmith");
    // The environment's processor text, or /proc/cpuinfo's model name without it.
    machine.processor = QStringLiteral("x86_64 Family 6 Model 158");
    m_machine = std::make_unique<SysInfo::FakeSysInfo>(machine);
}

void tst_basErrorHandler::cleanup()
{
    ErrorMailSettings::setCurrent({});
    gDataRoot.clear();
}

ErrorMailSettings tst_basErrorHandler::mailTo(quint16 port, const QString &password)
{
    ErrorMailSettings cfg;
    cfg.host = QStringLiteral("127.0.0.1");
    cfg.port = port;
    cfg.mailbox = QStringLiteral("support@example.test");
    cfg.sender = QStringLiteral("reports@example.test");
    cfg.password = password;
    cfg.caCertificates = {SmtpTestServer::certificatePem()};
    return cfg;
}

void tst_basErrorHandler::logEntryIsByteExact_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("seconds and number run together")
        << 91 << "Object variable or With block variable not set"
        << "Sub LoadGlobalVariables()" << 40
        << QByteArray("14-03-2011 09:05:3391 Object variable or With block variable not set"
                      " - Sub LoadGlobalVariables() Line Number: 40\r\n");
    QTest::newRow("negative number, no statement numbers")
        << -2147221504 << "Automation error" << "Function GetWindowsVersion" << 0
        << QByteArray("14-03-2011 09:05:33-2147221504 Automation error - Function "
                      "GetWindowsVersion Line Number: 0\r\n");
    QTest::newRow("procedure text over several lines")
        << 13 << "Type mismatch" << "Sub FormSize\r\nwhile resizing" << 7
        << QByteArray("14-03-2011 09:05:3313 Type mismatch - Sub FormSize\r\nwhile resizing"
                      " Line Number: 7\r\n");
    QTest::newRow("code page text") << 53 << QStringLiteral("Datei „Größe“ fehlt – €")
                                    << "Sub Open" << 10
                                    << QByteArray("14-03-2011 09:05:3353 Datei \x84Gr\xf6\xdf"
                                                  "e\x93 fehlt \x96 \x80 - Sub Open Line "
                                                  "Number: 10\r\n");
}

void tst_basErrorHandler::logEntryIsByteExact()
{
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, procedure);
    QFETCH(int, line);
    QFETCH(QByteArray, entry);

    QTemporaryDir root;
    gDataRoot = root.path();
    const QString path = root.filePath(QStringLiteral("error.log"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier entry\r\n");
    }
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 14), QTime(9, 5, 33)));
    ScriptedMessageBoxes boxes;

    LogError(number, description, procedure, line);

    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), "earlier entry\r\n" + entry);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().at(0).prompt,
             QStringLiteral("Error: %1\r\n%2\r\n%3").arg(number).arg(description, procedure));
    QCOMPARE(boxes.asked().at(0).style, MsgBoxStyle::vbExclamation);
    QCOMPARE(boxes.asked().at(0).title, QStringLiteral("Tegwell"));

    // The same line without a box, for a failure that says itself.
    basErrorHandler::WriteErrorLog(number, description, procedure, line);
    log.seek(0);
    QCOMPARE(log.readAll(), "earlier entry\r\n" + entry + entry);
    QCOMPARE(boxes.asked().size(), 1);
}

void tst_basErrorHandler::logEntryGoesInTheLogsMarkedEncoding_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
    QTest::newRow("UTF-8") << int(QStringConverter::Utf8);
    QTest::newRow("UTF-16LE") << int(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16BE") << int(QStringConverter::Utf16BE);
}

// A log an editor saved with a byte-order mark takes each entry in its
// encoding, after its bytes as they were.
void tst_basErrorHandler::logEntryGoesInTheLogsMarkedEncoding()
{
    QFETCH(int, encoding);
    const auto bytes = [encoding](const QString &text, bool marked) { return encodedIn(encoding, text, marked); };
    QTemporaryDir root;
    gDataRoot = root.path();
    const QString path = root.filePath(QStringLiteral("error.log"));
    const QByteArray earlier = bytes(QStringLiteral("\u0420\u0430\u043d\u0435\u0435 \u2500 earlier entry\r\n"), true);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
    }
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 14), QTime(9, 5, 33)));
    basErrorHandler::WriteErrorLog(53, QStringLiteral("Datei \u201eGr\u00f6\u00dfe\u201c fehlt \u2013 \u20ac"),
                                   QStringLiteral("Sub Open"), 10);
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(),
             earlier + bytes(QStringLiteral("14-03-2011 09:05:3353 Datei \u201eGr\u00f6\u00dfe\u201c fehlt \u2013 \u20ac"
                                            " - Sub Open Line Number: 10\r\n"),
                             false));
}

void tst_basErrorHandler::missingRootFolderStillShowsTheBox()
{
    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("Tegwell"));
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 14), QTime(9, 5, 33)));
    ScriptedMessageBoxes boxes;
    for (const QString &root : {missing, QString()}) {
        gDataRoot = root;
        LogError(75, QStringLiteral("Path/File access error"), QStringLiteral("Sub Save"), 20);
    }
    QVERIFY(!QFileInfo::exists(missing));
    // Each error its box; the log that cannot be written adds none.
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(boxes.asked()[0].prompt.startsWith("Error: 75"));
    QVERIFY(boxes.asked()[1].prompt.startsWith("Error: 75"));
}

// A report leaves an entry naming its module, also where no LogError follows;
// the LogError of the same failure in the same handler shows its box and adds
// no second entry.
void tst_basErrorHandler::reportsAreLogged()
{
    QTemporaryDir root;
    gDataRoot = root.path();
    ErrorMailSettings::setCurrent({});
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 14), QTime(9, 5, 33)));
    ScriptedMessageBoxes boxes;

    ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub OptField_Click"), 20, 13,
                QStringLiteral("Type mismatch"));
    ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub ToArray(YeNa)"), 0, 6,
                QStringLiteral("Overflow"));
    LogError(6, QStringLiteral("Overflow"), QStringLiteral("Sub ToArray(YeNa)"), 0);
    LogError(6, QStringLiteral("Overflow"), QStringLiteral("Sub Other"), 5);

    QFile log(root.filePath(QStringLiteral("error.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("14-03-2011 09:05:3313 Type mismatch - TEGDESK: Sub OptField_Click Line Number: 20\r\n"
                                       "14-03-2011 09:05:336 Overflow - TEGDESK: Sub ToArray(YeNa) Line Number: 0\r\n"
                                       "14-03-2011 09:05:336 Overflow - Sub Other Line Number: 5\r\n"));
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked().at(0).prompt, QStringLiteral("Error: 6\r\nOverflow\r\nSub ToArray(YeNa)"));

    // The same failure again in a later handler is a failure of its own.
    QTest::qWait(1);
    LogError(6, QStringLiteral("Overflow"), QStringLiteral("Sub Other"), 5);
    ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub Other"), 5, 6,
                QStringLiteral("Overflow"));
    QTest::qWait(1);
    LogError(6, QStringLiteral("Overflow"), QStringLiteral("Sub Other"), 5);
    log.seek(0);
    QCOMPARE(log.readAll().count("Overflow"), 5);
}

void tst_basErrorHandler::showErrorBoxText()
{
    ScriptedMessageBoxes boxes;
    ShowErrorBox(QStringLiteral("Sub CheckForDuplicates"), QStringLiteral("13"),
                 QStringLiteral("Type mismatch"));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().at(0).prompt,
             QStringLiteral("There was an Error\r\n\r\nError Location  Sub CheckForDuplicates\r\n"
                            "Error Number    13\r\nDescription     Type mismatch\r\n"));
    QCOMPARE(boxes.asked().at(0).style, MsgBoxStyle::vbOKOnly);
    QCOMPARE(boxes.asked().at(0).title, QStringLiteral("Warning - Error"));
}

void tst_basErrorHandler::noMailOfflineOrUnconfigured_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("mailbox");
    QTest::addColumn<int>("probes");
    QTest::newRow("offline") << false << "127.0.0.1" << "support@example.test" << 1;
    QTest::newRow("no mail host") << true << "" << "support@example.test" << 0;
    QTest::newRow("no support mailbox") << true << "127.0.0.1" << "" << 0;
}

void tst_basErrorHandler::noMailOfflineOrUnconfigured()
{
    QFETCH(bool, online);
    QFETCH(QString, host);
    QFETCH(QString, mailbox);
    QFETCH(int, probes);
    SmtpTestServer server;
    QVERIFY(server.start(Mode::StartTls, QStringLiteral("reports@example.test:pw")));
    ErrorMailSettings cfg = mailTo(server.port(), QStringLiteral("pw"));
    cfg.host = host;
    cfg.mailbox = mailbox;
    ErrorMailSettings::setCurrent(cfg);
    Net::FakeConnectionProbe probe(online);
    ScriptedMessageBoxes boxes;

    ReportError(QStringLiteral("Error"), QStringLiteral("modText"), QStringLiteral("Sub A"), 0, 5,
                QStringLiteral("Invalid procedure call or argument"));

    QCOMPARE(probe.calls(), probes);
    QVERIFY(server.mails().isEmpty());
    QVERIFY(boxes.asked().isEmpty());
}

void tst_basErrorHandler::onlineSendsExactlyOneMailPerReport()
{
    SmtpTestServer server;
    QVERIFY(server.start(Mode::StartTls, QStringLiteral("reports@example.test:pw")));
    ErrorMailSettings::setCurrent(mailTo(server.port(), QStringLiteral("pw")));
    Net::FakeConnectionProbe probe(true);
    ScriptedMessageBoxes boxes;

    ReportError(QStringLiteral("Linux 6.1\r\nDebian GNU/Linux 12"), QStringLiteral("basSysInfo"),
                QStringLiteral("Function GetWindowsVersion"), 0, -2147221504,
                QStringLiteral("Automation error"));
    // Early in the start-up the machine description is still empty. A report
    // made while the first is on its way follows it.
    ReportError(QString(), QStringLiteral("modMain"), QStringLiteral("Sub Main"), 30, 53,
                QStringLiteral("File not found"));
    // The mails go out in the background.
    QVERIFY(basErrorHandler::ReportsOnTheirWay());
    QTRY_VERIFY_WITH_TIMEOUT(!basErrorHandler::ReportsOnTheirWay(), 60000);

    const QList<QJsonObject> mails = server.mails();
    QCOMPARE(mails.size(), 2);
    QCOMPARE(probe.calls(), 2);
    const QString computer = QStringLiteral("OFFICE-PC");
    const QJsonObject &first = mails.at(0);
    QCOMPARE(first["subject"].toString(), QStringLiteral("From TW Version: 10.8.329 jsmith"));
    QCOMPARE(first["mail_from"].toString(), QStringLiteral("reports@example.test"));
    QCOMPARE(first["rcpt_tos"].toArray().toVariantList(), QVariantList({"support@example.test"}));
    QCOMPARE(first["login"].toString(), QStringLiteral("reports@example.test"));
    // The mail's last line break belongs to the transport, not the report.
    QCOMPARE(SmtpTestServer::decoded(first, "body"),
             "Linux 6.1\r\nDebian GNU/Linux 12\r\nComputer/User: " + computer.toUtf8()
                 + " / jsmith\r\nModule Name: basSysInfo\r\n"
                   "Function Name: Function GetWindowsVersion\r\nError Number: -2147221504\r\n"
                   "Error Description: Automation error\r\nLine Number: 0\r\n"
                   "Processor Info: x86_64 Family 6 Model 158\r\n");
    QVERIFY(SmtpTestServer::decoded(mails.at(1), "body").startsWith("\r\nComputer/User: "));
    QVERIFY(boxes.asked().isEmpty());
}

void tst_basErrorHandler::failingMailNeverReachesTheCaller()
{
    Net::FakeConnectionProbe probe(true);
    ScriptedMessageBoxes boxes;
    {
        SmtpTestServer server;
        QVERIFY(server.start(Mode::StartTls, QStringLiteral("reports@example.test:right")));
        ErrorMailSettings::setCurrent(mailTo(server.port(), QStringLiteral("wrong")));
        ReportError(QStringLiteral("Error"), QStringLiteral("APInfo"),
                    QStringLiteral("Function GetUser()"), 0, 5, QStringLiteral("x"));
        QTRY_VERIFY_WITH_TIMEOUT(!basErrorHandler::ReportsOnTheirWay(), 60000);
        QVERIFY(server.mails().isEmpty());
    }
    // A host that accepts and never answers holds the program only for the set time.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    ErrorMailSettings cfg = mailTo(silent.serverPort(), QStringLiteral("pw"));
    cfg.timeoutSeconds = 1;
    ErrorMailSettings::setCurrent(cfg);
    // Against a bare wait of the set time: the default minute would be 60 of them.
    const qint64 setTime = wallNsOf([] {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    });
    const qint64 held = wallNsOf([] {
        ReportError(QStringLiteral("Error"), QStringLiteral("APInfo"),
                    QStringLiteral("Function GetUser()"), 0, 5, QStringLiteral("x"));
    });
    // The caller goes on at once: the report is still on its way when it
    // returns. How long it held against the set time is a benchmark's figure.
    QVERIFY(basErrorHandler::ReportsOnTheirWay());
    BENCH_FIGURE(QStringLiteral("the report held %1 ms against the set time %2 ms").arg(held / 1e6).arg(setTime / 1e6),
                 double(held) / double(setTime), 0.5);
    // The mail gives up in the background within the set time; the default
    // minute would be 60 of them (a bound on a hang, far above any load).
    const qint64 given = wallNsOf([] { QTRY_VERIFY_WITH_TIMEOUT(!basErrorHandler::ReportsOnTheirWay(), 60000); });
    QVERIFY2(given < 30 * setTime, qPrintable(QString::number(given / 1e6)));
    QVERIFY(boxes.asked().isEmpty());
}

// An error log that is a named pipe takes no entry: the user is told once
// in the run which file it is, by a real box answered by key. A failure
// that comes while that box is up (its loop runs what was queued) gets its
// own box and tells nothing again, and nothing waits on the pipe. Before,
// every entry was dropped without a word.
void tst_basErrorHandler::logThatIsAPipeIsNamedOnce()
{
    QTemporaryDir root;
    gDataRoot = root.path();
    const QString path = root.filePath(QStringLiteral("error.log"));
    QVERIFY(SpecialFiles::makeFifo(path));
    KeyedBoxes boxes({Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return});
    QTimer::singleShot(0, [] { LogError(13, QStringLiteral("Type mismatch"), QStringLiteral("Sub Second"), 20); });
    {
        StepDeadline deadline("errors logged to a pipe", 10000);
        LogError(53, QStringLiteral("File not found"), QStringLiteral("Sub First"), 10);
        LogError(6, QStringLiteral("Overflow"), QStringLiteral("Sub Third"), 30);
    }
    // In the order answered: the box that came up over the first is answered first.
    QCOMPARE(boxes.prompts(),
             QStringList({QStringLiteral("Error: 13\r\nType mismatch\r\nSub Second"), RegularFile::refusal(path),
                          QStringLiteral("Error: 53\r\nFile not found\r\nSub First"),
                          QStringLiteral("Error: 6\r\nOverflow\r\nSub Third")}));
    QVERIFY(SpecialFiles::isFifo(path));
}

TEGWELL_TEST_MAIN(tst_basErrorHandler)
#include "tst_basErrorHandler.moc"
