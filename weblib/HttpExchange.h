#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Wirebox {

class WireLine;

// One HTTP exchange at a time over a plain TCP connection, shared by both
// classes of the library: connect, send, read the reply until the server
// closes, each wait letting the event loop run and bounded in time.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    enum Outcome { Done = 0, ConnectFailed = 1, ReceiveFailed = 2, NothingSent = 3 };
    // Given this end's address.
    using RequestBuilder = std::function<QByteArray(const QString &localAddress)>;

    explicit HttpExchange(QObject *parent = nullptr);
    ~HttpExchange() override;

    // The request is built once connected, from the caller's state as it
    // stands then; an empty request closes the connection unsent. Busy from the start to the end of the call, whatever the
    // outcome. The first call loads the library's network part; when it
    // cannot be loaded, the call fails to connect and says why on the
    // program's error output.
    Outcome run(const QString &host, const RequestBuilder &request);

    bool busy() const { return m_busy; }
    const QString &body() const { return m_body; }

    void setPort(quint16 port) { m_port = port; }
    void setTimeouts(int connectMs, int replyMs);

    // Text that may stand in a request line or header: no blank, no control
    // character.
    static bool isSafeToken(const QString &text);
    // What follows the first CR LF CR LF, else LF LF, else CR CR; empty when
    // there is none.
    static QString bodyOf(const QByteArray &reply);

    static constexpr qsizetype kMaxReply = 1024 * 1024;

signals:
    void progressed();

private:
    bool openLine();
    void Sock_DataArrival();
    void Sock_Error(bool remoteClosed);
    void Sock_Close();
    bool waitUntil(int ms, const std::function<bool()> &done);

    std::unique_ptr<WireLine> m_sock;   // made by the first run
    quint16 m_port = 80;
    int m_connectMs = 15000;
    int m_replyMs = 30000;
    bool m_busy = false;
    bool m_socketError = false;
    bool m_replyEnded = false;
    QByteArray m_received;
    QString m_body;
};

} // namespace Wirebox
