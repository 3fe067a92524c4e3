/*
 * Plays the server's side of an SMTP session inside the test's own event loop, so a client and
 * this peer can share one thread as long as events run. Each accepted socket gets its own reading
 * state, while the counters, the message list and the stall switch are shared by all connections.
 * A test sets the switches before the client connects, then reads port() and the counters.
 */
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <utility>

// A loopback SMTP peer that accepts every mail plainly, except that the
// connections listed in silent get no greeting at all.
class ScriptedPeer : public QObject {
public:
    // Connection numbers counted from 1: {1} keeps the first client waiting and greets the second.
    QList<int> silent;
    int connections = 0;
    // Counts only mails answered with 250, so during a stall messages is one ahead.
    int mails = 0;
    bool stall = false;      // the whole message is taken and never answered
    bool stalled = false;
    QList<QByteArray> messages;      // each taken message as sent, dots unstuffed

    ScriptedPeer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            ++connections;
            if (silent.contains(connections))
                return;
            s->write("220 peer ready\r\n");
            auto data = std::make_shared<bool>(false);
            auto message = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::readyRead, s, [this, s, data, message] {
                // A line that has arrived only in part stays in the socket until a later readyRead
                // completes it.
                while (s->canReadLine()) {
                    const QByteArray line = s->readLine();
                    if (*data) {
                        if (line != ".\r\n") {
                            // A sent line "..a" is kept as ".a"; only a lone dot ends the message.
                            message->append(line.startsWith('.') ? line.mid(1) : line);
                        } else {
                            *data = false;
                            messages.append(std::exchange(*message, QByteArray()));
                            stalled = stall;
                            if (stall) {
                                m_stalled = s;
                                return;
                            }
                            ++mails;
                            s->write("250 queued\r\n");
                        }
                        continue;
                    }
                    const QByteArray verb = line.left(4).toUpper();
                    if (verb == "DATA") {
                        *data = true;
                        s->write("354 go on\r\n");
                    } else if (verb == "QUIT") {
                        s->write("221 bye\r\n");
                        s->disconnectFromHost();
                    } else {
                        // EHLO gets this bare reply too, so no extension such as STARTTLS or AUTH
                        // is offered.
                        s->write("250 ok\r\n");
                    }
                }
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // The stalled message is taken after all.
    void release()
    {
        if (!m_stalled)
            return;
        ++mails;
        m_stalled->write("250 queued\r\n");
    }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_stalled;
};
