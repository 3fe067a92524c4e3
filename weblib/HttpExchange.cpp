/*
 * Runs one request and reply over a WireLine, holding its caller in a nested event loop until the
 * reply ends, fails or runs out of time. run() drives the steps; the connection's events only add
 * bytes or set m_replyEnded and m_socketError, then emit progressed so that waitUntil() tests its
 * condition again. Other code can run during these waits, so callers have to check busy() first,
 * as run() does not.
 */
#include "weblib/HttpExchange.h"

#include "weblib/Cp1252.h"
#include "weblib/WireLine.h"

#include <QEventLoop>
#include <QTimer>

namespace Wirebox {

namespace {

// Clears the flag on each return path of run().
class BusyGuard {
public:
    explicit BusyGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    bool &m_flag;
};

} // namespace

HttpExchange::HttpExchange(QObject *parent) : QObject(parent) {}

HttpExchange::~HttpExchange() = default;

bool HttpExchange::openLine()
{
    if (m_sock)
        return true;
    WireLine::Events events;
    events.connected = [this] { emit progressed(); };
    events.readyRead = [this] { Sock_DataArrival(); };
    events.error = [this](bool remoteClosed) { Sock_Error(remoteClosed); };
    events.disconnected = [this] { Sock_Close(); };
    QString why;
    m_sock = WireLine::open(events, &why);
    if (!m_sock)
        qWarning("Wirebox: no connection can be made: the network part did not load: %s", qUtf8Printable(why));
    return m_sock != nullptr;
}

void HttpExchange::setTimeouts(int connectMs, int replyMs)
{
    m_connectMs = connectMs;
    m_replyMs = replyMs;
}

HttpExchange::Outcome HttpExchange::run(const QString &host, const RequestBuilder &request)
{
    BusyGuard guard(m_busy);
    m_received.clear();
    m_body.clear();
    if (!openLine())
        return ConnectFailed;
    // Comes before the flags are reset: dropping a connection still open can report a disconnect,
    // which would set m_replyEnded for the new exchange.
    m_sock->abort();
    m_socketError = false;
    m_replyEnded = false;

    m_sock->connectToHost(host, m_port);
    const auto connected = [this] { return m_sock->isConnected(); };
    waitUntil(m_connectMs, [&] { return connected() || m_socketError; });
    if (!connected() || m_socketError) {
        m_sock->abort();
        return ConnectFailed;
    }

    const QByteArray bytes = request(m_sock->localAddress());
    if (bytes.isEmpty()) {
        m_sock->abort();
        return NothingSent;
    }
    m_sock->write(bytes);
    if (!waitUntil(m_replyMs, [this] { return m_replyEnded || m_socketError; }))
        m_socketError = true;   // no end of the reply in time
    if (!m_socketError)
        Sock_DataArrival();     // whatever was still buffered at the close
    m_sock->abort();
    // Tested again because the last read can pass kMaxReply; m_body then stays empty, as cleared
    // at the start.
    if (m_socketError)
        return ReceiveFailed;
    m_body = bodyOf(m_received);
    return Done;
}

bool HttpExchange::waitUntil(int ms, const std::function<bool()> &done)
{
    // An event that has already come would not emit again, so the condition is tested before the
    // loop starts.
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &HttpExchange::progressed, &loop, [&] {
        if (done())
            loop.quit();
    });
    // One limit for the whole wait; progress does not restart it.
    timer.start(ms);
    loop.exec();
    return done();
}

void HttpExchange::Sock_DataArrival()
{
    m_received += m_sock->readAll();
    // Exactly 1048576 bytes pass; one more ends the wait as a failure.
    if (m_received.size() > kMaxReply)
        m_socketError = true;
    emit progressed();
}

void HttpExchange::Sock_Error(bool remoteClosed)
{
    // The server closing the connection is the normal end of a reply.
    if (remoteClosed)
        m_replyEnded = true;
    else
        m_socketError = true;
    emit progressed();
}

void HttpExchange::Sock_Close()
{
    m_replyEnded = true;
    emit progressed();
}

bool HttpExchange::isSafeToken(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.isSpace() || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString HttpExchange::bodyOf(const QByteArray &reply)
{
    const QString text = Cp1252::toUnicode(reply);
    struct Mark { const char *text; int length; };
    // The order of the marks decides, not their place in the reply: "a\n\nb\r\n\r\nc" gives "c".
    for (const Mark mark : {Mark{"\r\n\r\n", 4}, Mark{"\n\n", 2}, Mark{"\r\r", 2}}) {
        const qsizetype at = text.indexOf(QLatin1String(mark.text));
        if (at >= 0)
            return text.mid(at + mark.length);
    }
    return QString();
}

} // namespace Wirebox
