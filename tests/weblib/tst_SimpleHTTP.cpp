/*
 * Checks SimpleHTTP against a server on the local machine: how the query is built, which text is
 * refused, how the reply body is cut out and what each failure returns. The usual path is setPort
 * and Configure, then Clear and AddParameter to build the query, then Send, which returns a code,
 * and GetResponse for the body. The query belongs to the object and survives Send, so a second
 * request repeats it unless Clear is called. Send lets events run while it waits, and some tests
 * call back into the object at that moment.
 */
#include "support/LoopbackServer.h"

#include "weblib/SimpleHTTP.h"

#include <QtTest>

#include <functional>

using Steps = std::function<void(SimpleHTTP &)>;
// Lets a data row carry a function, so that each row can build its query with its own sequence of
// calls.
Q_DECLARE_METATYPE(Steps)

class tst_SimpleHTTP : public QObject {
    Q_OBJECT
private slots:
    void requestBytesAreExact_data();
    void requestBytesAreExact();
    void unsafeTextIsRefused_data();
    void unsafeTextIsRefused();
    void replyBodyIsReadUntilClose_data();
    void replyBodyIsReadUntilClose();
    void queryChangesDuringARequest();
    void configureWhileSendingIsRefused();
    void failuresClearBusy();
    void oversizedReplyIsAnError();
    void notConfiguredSendsNothing();
    void errorToStringTexts_data();
    void errorToStringTexts();

private:
    static void configure(SimpleHTTP &http, quint16 port, const QString &page = "/p");
};

void tst_SimpleHTTP::configure(SimpleHTTP &http, quint16 port, const QString &page)
{
    http.setPort(port);
    http.Configure("127.0.0.1", page);
}

void tst_SimpleHTTP::requestBytesAreExact_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QByteArray>("line");
    // Clear puts the "?" and each AddParameter appends name, "=", encoded value and "&". The calls
    // give "?", then "?a=1+2&", then "?a=1+2&b=x%26y&"; the last "&" is sent as well.
    QTest::newRow("two parameters") << Steps([](SimpleHTTP &h) {
        h.Clear();
        h.AddParameter("a", "1 2");
        h.AddParameter("b", "x&y");
    }) << QByteArray("GET /p?a=1+2&b=x%26y& HTTP/1.1");
    // AddParameter never adds the "?" itself, so the query is joined straight to the page. A
    // caller who wants a normal query has to call Clear first.
    QTest::newRow("parameter without Clear") << Steps([](SimpleHTTP &h) {
        h.AddParameter("a", "1");
    }) << QByteArray("GET /pa=1& HTTP/1.1");
    QTest::newRow("Clear alone") << Steps([](SimpleHTTP &h) { h.Clear(); })
                                 << QByteArray("GET /p? HTTP/1.1");
    QTest::newRow("nothing") << Steps([](SimpleHTTP &) {}) << QByteArray("GET /p HTTP/1.1");
    QTest::newRow("Clear starts again") << Steps([](SimpleHTTP &h) {
        h.AddParameter("a", "1");
        h.Clear();
        h.AddParameter("b", "2");
    }) << QByteArray("GET /p?b=2& HTTP/1.1");
    // Values are turned into Windows-1252 bytes and then encoded: the euro sign becomes %80, and a
    // character outside the code page becomes a question mark, %3F. CR and LF are allowed in a
    // value because they travel as %0D%0A.
    QTest::newRow("values in the code page") << Steps([](SimpleHTTP &h) {
        h.Clear();
        h.AddParameter("v", QString::fromUtf8("é€中-._~\r\n"));
        h.AddParameter("w", "");
    }) << QByteArray("GET /p?v=%E9%80%3F%2D%2E%5F%7E%0D%0A&w=& HTTP/1.1");
    // Names are sent as given, without encoding, so the brackets stay. This is why
    // unsafeTextIsRefused tests names but not values.
    QTest::newRow("name with marks is kept") << Steps([](SimpleHTTP &h) {
        h.Clear();
        h.AddParameter("a[1]", "x");
    }) << QByteArray("GET /p?a[1]=x& HTTP/1.1");
}

void tst_SimpleHTTP::requestBytesAreExact()
{
    QFETCH(Steps, steps);
    QFETCH(QByteArray, line);
    LoopbackServer server;
    // The reply has headers and no body, which still counts as success.
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\n"};
    SimpleHTTP http;
    configure(http, server.port());
    steps(http);
    QCOMPARE(http.Send(), short(0));
    QCOMPARE(server.requests.value(0), line + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

void tst_SimpleHTTP::unsafeTextIsRefused_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank in name") << "127.0.0.1" << "/p" << "a b";
    QTest::newRow("CR LF in name") << "127.0.0.1" << "/p" << "a HTTP/1.1\r\nX-Injected: 1\r\n\r\nGET /";
    QTest::newRow("LF in name") << "127.0.0.1" << "/p" << "a\nb";
    // The NUL is appended as a QChar because a string literal converted to QString would end at
    // it.
    QTest::newRow("NUL in name") << "127.0.0.1" << "/p" << QString("a") + QChar(0);
    QTest::newRow("DEL in name") << "127.0.0.1" << "/p" << "a\x7f";
    QTest::newRow("blank in page") << "127.0.0.1" << "/p q" << "a";
    QTest::newRow("CR in page") << "127.0.0.1" << "/p\r" << "a";
    QTest::newRow("CR LF in host") << "127.0.0.1\r\nX: 1" << "/p" << "a";
}

void tst_SimpleHTTP::unsafeTextIsRefused()
{
    QFETCH(QString, host);
    QFETCH(QString, page);
    QFETCH(QString, name);
    LoopbackServer server;
    SimpleHTTP http;
    http.setPort(server.port());
    http.Configure(host, page);
    http.Clear();
    // AddParameter reports nothing about the bad name here; the refusal comes from Send, as 5 and
    // before any connection.
    http.AddParameter(name, "v");
    QCOMPARE(http.Send(), short(5));
    QCOMPARE(server.connections, 0);
    QVERIFY(!http.busy());
}

void tst_SimpleHTTP::replyBodyIsReadUntilClose_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("body");
    // The body is handed over as it is. The same text makes ErrorMail return 10, while Send still
    // returns 0.
    QTest::newRow("ERR;0") << QList<QByteArray>{"HTTP/1.1 200 OK\r\n\r\nERR;0"} << "ERR;0";
    // The blank line after the headers is completed only by the second piece, which also holds the
    // start of the body.
    QTest::newRow("several pieces")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 11\r\n", "\r\nhello", " world"}
        << "hello world";
    // Without CR LF CR LF in the reply, LF LF ends the headers. The line ends inside the body are
    // kept unchanged.
    QTest::newRow("bare LF") << QList<QByteArray>{"HTTP/1.1 200 OK\n\nline1\r\nline2\r\n"}
                             << "line1\r\nline2\r\n";
    QTest::newRow("code page") << QList<QByteArray>{"H\r\n\r\n\x80\xe9"} << QString::fromUtf8("€é");
    // A reply without a blank line is no error: Send returns 0 and the body is empty.
    QTest::newRow("no header end") << QList<QByteArray>{"HTTP/1.1 200 OK"} << "";
    QTest::newRow("nothing") << QList<QByteArray>{} << "";
}

void tst_SimpleHTTP::replyBodyIsReadUntilClose()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, body);
    LoopbackServer server;
    server.pieces = pieces;
    SimpleHTTP http;
    configure(http, server.port());
    QCOMPARE(http.Send(), short(0));
    QCOMPARE(http.GetResponse(), body);
}

void tst_SimpleHTTP::queryChangesDuringARequest()
{
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\nfirst"};
    SimpleHTTP http;
    configure(http, server.port());
    http.Clear();
    http.AddParameter("a", "1");
    // A starting text that differs from the expected empty answer shows whether the callback ran
    // at all.
    QString responseMeanwhile = "not asked";
    // Runs while the first Send is waiting, after its request has gone out. The parameter added
    // here therefore cannot appear in request 0, which stays "?a=1&".
    server.onRequest = [&] {
        responseMeanwhile = http.GetResponse();
        http.Clear();                 // ignored while busy
        http.AddParameter("c", "3");  // waits for the next request
        // Removes the callback so that the second Send does not add c=3 again. It must stay the
        // last statement, since the assignment may destroy the lambda and its captures.
        server.onRequest = nullptr;
    };
    QCOMPARE(http.Send(), short(0));
    QCOMPARE(responseMeanwhile, QString());
    QCOMPARE(http.GetResponse(), QString("first"));
    QCOMPARE(http.Send(), short(0));   // the query is not cleared by Send
    QVERIFY(server.requests.value(0).startsWith("GET /p?a=1& HTTP/1.1\r\n"));
    // The ignored Clear left "?a=1&" in place and the late parameter was appended to it, giving
    // "?a=1&c=3&".
    QVERIFY(server.requests.value(1).startsWith("GET /p?a=1&c=3& HTTP/1.1\r\n"));
    // The object is idle again, so this Clear takes effect and leaves just the "?".
    http.Clear();
    QCOMPARE(http.Send(), short(0));
    QVERIFY(server.requests.value(2).startsWith("GET /p? HTTP/1.1\r\n"));
}

void tst_SimpleHTTP::configureWhileSendingIsRefused()
{
    LoopbackServer server;
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\nok"};
    SimpleHTTP http;
    configure(http, server.port());
    http.Clear();
    QVariant answer;
    // runs while Send waits for the connection
    QTimer::singleShot(0, &http, [&] {
        answer = http.Configure("127.0.0.1", "/p HTTP/1.1\r\nX-Injected: 1\r\nX-Rest:");
    });
    QCOMPARE(http.Send(), short(0));
    // A refused Configure answers with the short 3, an accepted one with an invalid QVariant. The
    // page of the refused call must not reach the request below.
    QCOMPARE(answer, QVariant(short(3)));
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests[0].startsWith("GET /p? HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    QVERIFY(!server.requests[0].contains("X-Injected"));
    QCOMPARE(http.Configure("127.0.0.1", "/q"), QVariant()); // once done, accepted again
}

void tst_SimpleHTTP::failuresClearBusy()
{
    // One object goes through all the failures in turn. A busy flag left set by one of them would
    // make the next Send return 3.
    SimpleHTTP http;
    configure(http, closedPort());
    QCOMPARE(http.Send(), short(1));
    QVERIFY(!http.busy());

    // A host that fails at once, without a lookup on the network.
    http.Configure("", "/p");
    QCOMPARE(http.Send(), short(1));
    QVERIFY(!http.busy());

    LoopbackServer server;
    server.silent = true;
    // Sets port, host and page again, because the object still holds the values of the failed
    // attempts.
    configure(http, server.port());
    http.setTimeouts(5000, 100);
    QCOMPARE(http.Send(), short(2));
    QVERIFY(!http.busy());
    QCOMPARE(http.GetResponse(), QString());
}

void tst_SimpleHTTP::oversizedReplyIsAnError()
{
    LoopbackServer server;
    // The status line and blank line add 19 bytes, so the whole reply is 19 bytes over kMaxReply
    // although the body alone equals it.
    server.pieces = {"HTTP/1.1 200 OK\r\n\r\n" + QByteArray(Wirebox::HttpExchange::kMaxReply, 'x')};
    SimpleHTTP http;
    configure(http, server.port());
    QCOMPARE(http.Send(), short(2));
    // Nothing of the part already received is handed out.
    QCOMPARE(http.GetResponse(), QString());
}

void tst_SimpleHTTP::notConfiguredSendsNothing()
{
    LoopbackServer server;
    SimpleHTTP http;
    http.setPort(server.port());
    // Neither a port nor a started query replaces Configure, so Send returns 4.
    http.Clear();
    QCOMPARE(http.Send(), short(4));
    QCOMPARE(server.connections, 0);
}

void tst_SimpleHTTP::errorToStringTexts_data()
{
    QTest::addColumn<short>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << short(0) << "Unknow";
    QTest::newRow("1") << short(1) << "Connection failure";
    QTest::newRow("2") << short(2) << "Data receiving error";
    QTest::newRow("3") << short(3) << "Already working on last requisition";
    QTest::newRow("4") << short(4) << "Component not configured";
    // ErrorMail has texts of its own for 10, 14 and 15, which it derives from the reply body. Here
    // they are unknown codes.
    QTest::newRow("10") << short(10) << "Unknow";
    QTest::newRow("14") << short(14) << "Unknow";
    QTest::newRow("15") << short(15) << "Unknow";
}

void tst_SimpleHTTP::errorToStringTexts()
{
    QFETCH(short, code);
    QFETCH(QString, text);
    QCOMPARE(SimpleHTTP().ErrorToString(code), QVariant(text));
}

QTEST_GUILESS_MAIN(tst_SimpleHTTP)
#include "tst_SimpleHTTP.moc"
