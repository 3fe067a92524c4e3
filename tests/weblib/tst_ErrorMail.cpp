/*
 * Runs ErrorMail against a server on the local machine and checks the exact request bytes, the
 * numeric result of SendError and the busy flag. A test scripts the reply through server.pieces,
 * points the object at the server's port, calls Configure and then SendError, and afterwards reads
 * what the server recorded. SendError returns only when the exchange is over, yet events still run
 * meanwhile; the tests for nested calls depend on that. The processor text comes from environment
 * variables, so these are set before Configure is called.
 */
#include "support/LoopbackServer.h"

#include "weblib/APIInfo.h"
#include "weblib/ErrorMail.h"
#include "weblib/URLUtils.h"

#include <QRegularExpression>
#include <QtTest>
#include <QTimer>

using namespace Wirebox;

class tst_ErrorMail : public QObject {
    Q_OBJECT
private slots:
    void init();
    void notConfiguredSendsNothing();
    void requestBytesAreExact();
    void processorTextFollowsTheEnvironment();
    void replyBodyGivesTheCode_data();
    void replyBodyGivesTheCode();
    void refusedConnectionClearsBusy();
    void silentServerTimesOut();
    void unsafeHostOrPageIsRefused_data();
    void unsafeHostOrPageIsRefused();
    void secondSendWhileWaitingIsRefused();
    void configureWhileSendingIsRefused();
    void errorToStringTexts_data();
    void errorToStringTexts();

private:
    static void configure(ErrorMail &mail, quint16 port, const QString &page = "/report.asp");
    static QStringList fieldsOf(const QByteArray &request);
};

void tst_ErrorMail::init()
{
    // Qt Test calls init before each test function and each data row, so the changes made in
    // processorTextFollowsTheEnvironment cannot leak into another test that expects these values.
    qputenv("PROCESSOR_IDENTIFIER", "x86 Family 6, GenuineIntel");
    qputenv("NUMBER_OF_PROCESSORS", "2");
}

void tst_ErrorMail::configure(ErrorMail &mail, quint16 port, const QString &page)
{
    mail.setPort(port);
    mail.Configure("127.0.0.1", page, "Tegwell", "tegwell", "10.8.329", "Tegwell 10");
}

// The encoded fields of the K parameter.
QStringList tst_ErrorMail::fieldsOf(const QByteArray &request)
{
    // Takes the text between "?K=" and the blank before the HTTP version. In "GET
    // /report.asp?K=a%03b HTTP/1.1" the value starts at 18 and the last blank is at 23, so five
    // characters are cut out and split into "a" and "b". The fields stay URL encoded, and empty
    // ones are kept by split.
    const QByteArray line = request.left(request.indexOf("\r\n"));
    const qsizetype start = line.indexOf("?K=") + 3;
    return QString::fromLatin1(line.mid(start, line.lastIndexOf(' ') - start)).split("%03");
}

void tst_ErrorMail::notConfiguredSendsNothing()
{
    LoopbackServer server;
    ErrorMail mail;
    // The port is valid, so an attempt to send would show up in server.connections. Setting a port
    // does not count as configuring.
    mail.setPort(server.port());
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), short(4));
    QCOMPARE(server.connections, 0);
}

void tst_ErrorMail::requestBytesAreExact()
{
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"};
    ErrorMail mail;
    configure(mail, server.port());
    QCOMPARE(mail.SendError("a,b", "basMain", "Sub Main", 0, -1, "Type mismatch"), short(0));
    QCOMPARE(server.requests.size(), 1);
    const QByteArray request = server.requests.first();

    // The time is the one field that cannot be known beforehand.
    const QString time = fieldsOf(request).value(6);
    // Day and month may have one or two digits, minutes and seconds always have two, and the clock
    // has twelve hours with AM or PM. A time such as 9:05:07 AM therefore ends the field as
    // 9%3A05%3A07+AM.
    QVERIFY2(QRegularExpression(R"(^\d{1,2}%2F\d{1,2}%2F\d{4}\+\d{1,2}%3A\d\d%3A\d\d\+[AP]M$)")
                 .match(time).hasMatch(), qPrintable(time));
    // The order differs from that of the arguments: the sixth argument of Configure comes second,
    // and the function name "Sub Main" comes before the module "basMain". The receiver can tell
    // fields apart only by position, so a reordering must show here. Values that depend on the
    // machine are computed with the same calls, which lets the test run anywhere.
    const QStringList fields = {
        "Tegwell", "Tegwell+10", "tegwell", "10%2E8%2E329", URLUtils::URLEncode(APIInfo::GetWindowsVersion()),
        "a%2Cb", time, "0", "%2D1", "Type+mismatch", "Sub+Main", "basMain",
        URLUtils::URLEncode(APIInfo::GetComputer()), URLUtils::URLEncode(APIInfo::GetUser()),
        "127%2E0%2E0%2E1", "x86+Family+6%2C+GenuineIntel+%2D+Cores+%3A+2",
    };
    const QByteArray expected = "GET /report.asp?K=" + fields.join("%03").toLatin1()
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    QCOMPARE(request, expected);
}

void tst_ErrorMail::processorTextFollowsTheEnvironment()
{
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\nOK"};
    ErrorMail mail;

    // NUMBER_OF_PROCESSORS is still "2" from init, yet the field stays empty: the core count is
    // added only to an existing identifier.
    qunsetenv("PROCESSOR_IDENTIFIER");
    configure(mail, server.port());
    mail.SendError("", "", "", 0, 0, "");
    // value(15) also returns an empty string when the index is out of range, so the size check
    // below is what proves that the sixteenth field was sent.
    QCOMPARE(fieldsOf(server.requests.last()).value(15), QString());
    QCOMPARE(fieldsOf(server.requests.last()).size(), 16);   // empty fields keep their place

    // Without a processor count the " - Cores : 2" ending is left out and the identifier stands
    // alone.
    qputenv("PROCESSOR_IDENTIFIER", "arm");
    qunsetenv("NUMBER_OF_PROCESSORS");
    configure(mail, server.port());
    mail.SendError("", "", "", 0, 0, "");
    QCOMPARE(fieldsOf(server.requests.last()).value(15), QString("arm"));

    // An unset identifier keeps the text of the last Configure.
    qunsetenv("PROCESSOR_IDENTIFIER");
    configure(mail, server.port());
    mail.SendError("", "", "", 0, 0, "");
    QCOMPARE(fieldsOf(server.requests.last()).value(15), QString("arm"));
}

void tst_ErrorMail::replyBodyGivesTheCode_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<short>("code");
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n";
    // A body of exactly "OK" gives 0, "ERR;" with a digit gives 10 plus that digit in the rows
    // here, so "ERR;4" becomes 14, and other text gives 15.
    QTest::newRow("OK") << QList<QByteArray>{head + "OK"} << short(0);
    // Content-Length says 2, but the line end still reaches the comparison and spoils the match.
    // The body runs until the connection closes; the header does not cut it.
    QTest::newRow("OK with line end") << QList<QByteArray>{head + "OK\r\n"} << short(15);
    QTest::newRow("ERR;0") << QList<QByteArray>{head + "ERR;0"} << short(10);
    QTest::newRow("ERR;4") << QList<QByteArray>{head + "ERR;4"} << short(14);
    QTest::newRow("lower case") << QList<QByteArray>{head + "err;4"} << short(15);
    QTest::newRow("other text") << QList<QByteArray>{head + "Hello"} << short(15);
    QTest::newRow("bare LF") << QList<QByteArray>{"HTTP/1.1 200 OK\nX: y\n\nOK"} << short(0);
    QTest::newRow("bare CR") << QList<QByteArray>{"HTTP/1.1 200 OK\rX: y\r\rOK"} << short(0);
    // LF LF comes first in the bytes, but CR LF CR LF is preferred wherever it stands. Splitting
    // at LF LF would leave "X\r\n\r\nOK" as the body and give 15.
    QTest::newRow("CR LF wins over LF LF") << QList<QByteArray>{"H\n\nX\r\n\r\nOK"} << short(0);
    QTest::newRow("no header end") << QList<QByteArray>{"OK"} << short(15);
    QTest::newRow("closed without reply") << QList<QByteArray>{} << short(15);
    QTest::newRow("body in its own piece") << QList<QByteArray>{head, "OK"} << short(0);
    // Both the blank line and the code are spread over several pieces, so neither may be searched
    // for in a single piece alone.
    QTest::newRow("split everywhere")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r", "\n\r", "\nE", "RR;", "0"} << short(10);
}

void tst_ErrorMail::replyBodyGivesTheCode()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(short, code);
    LoopbackServer server;
    server.pieces = pieces;
    ErrorMail mail;
    configure(mail, server.port());
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), code);
    QVERIFY(!mail.busy());
}

void tst_ErrorMail::refusedConnectionClearsBusy()
{
    ErrorMail mail;
    configure(mail, closedPort());
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), short(1));
    QVERIFY(!mail.busy());
    // Not stuck: the next report is tried again.
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), short(1));
}

void tst_ErrorMail::silentServerTimesOut()
{
    LoopbackServer server;
    server.silent = true;
    ErrorMail mail;
    configure(mail, server.port());
    mail.setTimeouts(5000, 100);
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), short(2));
    QVERIFY(!mail.busy());
    // The request did arrive, so code 2 stands for a missing answer after a working connection; a
    // refused connection gives 1.
    QCOMPARE(server.requests.size(), 1);
}

void tst_ErrorMail::unsafeHostOrPageIsRefused_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("page");
    // A line break in the page would end the request line early and let the rest pass as a header
    // of its own.
    QTest::newRow("CR LF in page") << "127.0.0.1" << "/r.asp HTTP/1.1\r\nX-Injected: 1\r\n";
    QTest::newRow("blank in page") << "127.0.0.1" << "/r .asp";
    QTest::newRow("tab in page") << "127.0.0.1" << "/r\t.asp";
    QTest::newRow("LF in host") << "127.0.0.1\nX: 1" << "/r.asp";
    QTest::newRow("blank in host") << "127.0.0.1 " << "/r.asp";
    // 0x85 lies above the ASCII range, so a test for codes below 0x20 and for DEL would miss it.
    QTest::newRow("C1 control in host") << QString("127.0.0.1") + QChar(0x85) << "/r.asp";
}

void tst_ErrorMail::unsafeHostOrPageIsRefused()
{
    QFETCH(QString, host);
    QFETCH(QString, page);
    LoopbackServer server;
    ErrorMail mail;
    mail.setPort(server.port());
    mail.Configure(host, page, "p", "e", "1", "a");
    // The bad text is reported by SendError as 5, before any connection is opened.
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), short(5));
    QCOMPARE(server.connections, 0);
    QVERIFY(!mail.busy());
}

void tst_ErrorMail::secondSendWhileWaitingIsRefused()
{
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\nOK"};
    ErrorMail mail;
    configure(mail, server.port());
    // No expected result is -1, so the comparison below fails if the callback never runs.
    short inner = -1;
    bool busyMeanwhile = false;
    // Runs inside the outer SendError, after the request has arrived and before that call returns.
    // The nested call must give 3 without opening a second connection or disturbing the outer
    // result.
    server.onRequest = [&] {
        busyMeanwhile = mail.busy();
        inner = mail.SendError("m", "mod", "fn", 1, 2, "d");
    };
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), short(0));
    QVERIFY(busyMeanwhile);
    QCOMPARE(inner, short(3));
    QCOMPARE(server.connections, 1);
}

void tst_ErrorMail::configureWhileSendingIsRefused()
{
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\nOK"};
    ErrorMail mail;
    configure(mail, server.port());
    QVariant answer;
    // runs while SendError waits for the connection
    QTimer::singleShot(0, &mail, [&] {
        // If this page were accepted, its line breaks would add an X-Injected header, and
        // "X-Rest:" would absorb what follows the page in the request line.
        answer = mail.Configure("127.0.0.1", "/r HTTP/1.1\r\nX-Injected: 1\r\nX-Rest:", "p", "e",
                                "1", "a");
    });
    QCOMPARE(mail.SendError("m", "mod", "fn", 1, 2, "d"), short(0));
    QCOMPARE(answer, QVariant(short(3)));
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests[0].startsWith("GET /report.asp?K="));
    QVERIFY(!server.requests[0].contains("X-Injected"));
}

void tst_ErrorMail::errorToStringTexts_data()
{
    QTest::addColumn<short>("code");
    QTest::addColumn<QString>("text");
    // Texts are compared letter for letter, so the spelling is part of the expected result. Code
    // 5, which SendError returns for refused text, has no message of its own and gets the same one
    // as 0 and -1.
    QTest::newRow("0") << short(0) << "Unknow";
    QTest::newRow("1") << short(1) << "Connection failure";
    QTest::newRow("2") << short(2) << "Data receiving error";
    QTest::newRow("3") << short(3) << "Already working on last requisition";
    QTest::newRow("4") << short(4) << "Component not configured";
    QTest::newRow("5") << short(5) << "Unknow";
    QTest::newRow("10") << short(10) << "Parameters rejected";
    QTest::newRow("14") << short(14) << "Failed to send email";
    QTest::newRow("15") << short(15) << "Server failure";
    QTest::newRow("-1") << short(-1) << "Unknow";
}

void tst_ErrorMail::errorToStringTexts()
{
    QFETCH(short, code);
    QFETCH(QString, text);
    QCOMPARE(ErrorMail().ErrorToString(code), QVariant(text));
}

// The socket work needs an event loop but no window system, so a core application is enough. The
// moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_ErrorMail)
#include "tst_ErrorMail.moc"
