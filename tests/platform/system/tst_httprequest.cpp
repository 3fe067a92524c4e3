/*
 * Runs HttpRequest against an HTTPS server on this machine and compares the exact order of what it
 * reports. A test starts its own HttpsTestServer, sets answers by path where it needs them, and
 * passes a URL to fetch(), which waits in a nested event loop and returns the recorded events,
 * body and error number. Tests that need the connection to succeed hold an ExtraTrust for the
 * server's certificate while they fetch; the others rely on its absence or never get as far as
 * TLS.
 */
#include "platform/system/httprequest.h"
#include "support/AppMain.h"

#include "support/HttpsTestServer.h"

#include <QtTest>

#include <memory>

namespace {
// What one request reported, in order.
struct Run {
    QStringList events;
    QByteArray body;
    int errorNumber = 0;
    QByteArray contentLength;
};

// A request that never ends gives back a Run without a closing event after 120 seconds, so the
// comparison fails instead of the test hanging. The handlers write into locals by reference, which
// works because they run inside loop.exec().
Run fetch(const QUrl &url, qint64 cap = 0, bool abortOnStart = false)
{
    HttpRequest request;
    request.setTimeout(120000);
    request.setMaxBytes(cap);
    Run run;
    QEventLoop loop;
    QObject::connect(&request, &HttpRequest::OnResponseStart, [&](int status) {
        run.events << QStringLiteral("start %1").arg(status);
        run.contentLength = request.GetResponseHeader("content-length");
        // An aborted request is expected to send neither finished nor error, so nothing else would
        // end the loop. The 200 ms also give a late signal the time to be recorded.
        if (abortOnStart) {
            request.Abort();
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
        }
    });
    QObject::connect(&request, &HttpRequest::OnResponseDataAvailable, [&](const QByteArray &d) {
        // The network may split a body anywhere. Neighbouring pieces count as one "data", so the
        // event list is the same for one piece or twenty.
        if (run.events.isEmpty() || run.events.last() != QLatin1String("data"))
            run.events << QStringLiteral("data");
        run.body += d;
    });
    QObject::connect(&request, &HttpRequest::OnResponseFinished, [&] {
        run.events << QStringLiteral("finished");
        loop.quit();
    });
    QObject::connect(&request, &HttpRequest::OnError, [&](int number, const QString &) {
        run.events << QStringLiteral("error");
        run.errorNumber = number;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    request.Open(url);
    request.Send();
    loop.exec();
    return run;
}
} // namespace

class tst_httprequest : public QObject {
    Q_OBJECT
private slots:
    void reportsStartDataAndEnd();
    void refusedStatusStartsThenFails();
    void onlyHttpsIsFetched();
    void untrustedCertificateFails();
    void trustEndsWithTheLastHolder();
    void redirectToPlainHttpFails();
    void bodyOverTheCapFails();
    void abortedRequestReportsNothingMore();
};

void tst_httprequest::reportsStartDataAndEnd()
{
    HttpsTestServer server;
    HttpRequest::ExtraTrust trust({HttpsTestServer::certificatePem()});
    server.set("/Textfiles/QZV.txt", {200, QByteArray("1009\r\n")});
    const Run run = fetch(QUrl(server.base() + QStringLiteral("/Textfiles/QZV.txt")));
    QCOMPARE(run.events, (QStringList{"start 200", "data", "finished"}));
    QCOMPARE(run.body, QByteArray("1009\r\n"));
    // Four digits, CR and LF make the 6 bytes.
    QCOMPARE(run.contentLength, QByteArray("6"));
}

void tst_httprequest::refusedStatusStartsThenFails()
{
    HttpsTestServer server;
    HttpRequest::ExtraTrust trust({HttpsTestServer::certificatePem()});
    // No answer is set for this path. The status must be reported before the error; events between
    // the two are left open.
    const Run run = fetch(QUrl(server.base() + QStringLiteral("/missing")));
    QCOMPARE(run.events.first(), QStringLiteral("start 404"));
    QCOMPARE(run.events.last(), QStringLiteral("error"));
}

void tst_httprequest::onlyHttpsIsFetched()
{
    HttpsTestServer server;
    // The address names the port the TLS server really listens on, so an attempted request would
    // have somewhere to go.
    const Run run = fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/a").arg(server.port())));
    QCOMPARE(run.events, QStringList{"error"});
    QCOMPARE(run.errorNumber, HttpRequest::ErrNotHttps);
    QVERIFY(server.requests.isEmpty());
}

void tst_httprequest::untrustedCertificateFails()
{
    HttpsTestServer server;
    server.set("/a", {200, QByteArray("x")});
    // Without an ExtraTrust the handshake fails before there is any HTTP status, so no "start"
    // comes before the error.
    const Run run = fetch(QUrl(server.base() + QStringLiteral("/a")));
    QCOMPARE(run.events, QStringList{"error"});
    QVERIFY(run.body.isEmpty());
}

void tst_httprequest::trustEndsWithTheLastHolder()
{
    HttpsTestServer server;
    server.set("/a", {200, QByteArray("x")});
    const QUrl url(server.base() + QStringLiteral("/a"));
    auto first = std::make_unique<HttpRequest::ExtraTrust>(QList<QByteArray>{HttpsTestServer::certificatePem()});
    // A replacement made before the old one ends: the old one's end must not
    // take the replacement's trust with it.
    first = std::make_unique<HttpRequest::ExtraTrust>(QList<QByteArray>{HttpsTestServer::certificatePem()});
    QCOMPARE(fetch(url).events.last(), QStringLiteral("finished"));
    // The same address that has just been fetched must now fail, so an earlier success leaves no
    // trust behind.
    first.reset();
    QCOMPARE(fetch(url).events, QStringList{"error"});
}

void tst_httprequest::redirectToPlainHttpFails()
{
    HttpsTestServer server;
    HttpRequest::ExtraTrust trust({HttpsTestServer::certificatePem()});
    HttpsTestServer::Answer moved{302, QByteArray()};
    moved.location = QStringLiteral("http://127.0.0.1:%1/b").arg(server.port()).toLatin1();
    server.set("/a", moved);
    server.set("/b", {200, QByteArray("plain")});
    const Run run = fetch(QUrl(server.base() + QStringLiteral("/a")));
    // Just the last event is fixed: whether the 302 itself reports a start is left open.
    QCOMPARE(run.events.last(), QStringLiteral("error"));
    QVERIFY(!run.body.contains("plain"));
}

void tst_httprequest::bodyOverTheCapFails()
{
    HttpsTestServer server;
    HttpRequest::ExtraTrust trust({HttpsTestServer::certificatePem()});
    server.set("/big", {200, QByteArray(5000, 'x')});
    server.set("/fits", {200, QByteArray(4096, 'x')});
    // The cap is inclusive: 5000 bytes exceed 4096 and fail, while a body of exactly 4096 bytes
    // finishes.
    const Run big = fetch(QUrl(server.base() + QStringLiteral("/big")), 4096);
    QCOMPARE(big.events.last(), QStringLiteral("error"));
    QCOMPARE(big.errorNumber, HttpRequest::ErrTooLarge);
    // Pieces handed out before the failure are allowed, but together they stay within the cap.
    QVERIFY(big.body.size() <= 4096);
    const Run fits = fetch(QUrl(server.base() + QStringLiteral("/fits")), 4096);
    QCOMPARE(fits.events.last(), QStringLiteral("finished"));
    QCOMPARE(fits.body.size(), 4096);
}

void tst_httprequest::abortedRequestReportsNothingMore()
{
    HttpsTestServer server;
    HttpRequest::ExtraTrust trust({HttpsTestServer::certificatePem()});
    server.set("/a", {200, QByteArray(100000, 'x')});
    // The body is large so that there is still much to deliver when Abort() is called from the
    // start handler.
    const Run run = fetch(QUrl(server.base() + QStringLiteral("/a")), 0, true);
    QCOMPARE(run.events, QStringList{"start 200"});
}

TEGWELL_TEST_MAIN(tst_httprequest)
#include "tst_httprequest.moc"
