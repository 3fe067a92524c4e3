#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// An HTTP peer on loopback: records each request and answers with the
// scripted pieces, written one event-loop turn apart, then closes (unless
// told to stay silent).
class LoopbackServer {
public:
    LoopbackServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    quint16 port() const { return m_server.serverPort(); }

    QList<QByteArray> pieces;       // the reply
    bool silent = false;            // accept, read, never answer
    std::function<void()> onRequest; // runs while the client waits
    QList<QByteArray> requests;
    int connections = 0;

private:
    void accept()
    {
        while (QTcpSocket *sock = m_server.nextPendingConnection()) {
            ++connections;
            requests.append(QByteArray());
            const qsizetype index = requests.size() - 1;
            QObject::connect(sock, &QTcpSocket::readyRead, sock, [this, sock, index] {
                QByteArray &request = requests[index];
                const bool complete = request.contains("\r\n\r\n");
                request += sock->readAll();
                if (!complete && request.contains("\r\n\r\n"))
                    answer(sock);
            });
        }
    }

    void answer(QTcpSocket *sock)
    {
        if (onRequest)
            onRequest();
        if (!silent)
            writePiece(sock, 0);
    }

    void writePiece(QPointer<QTcpSocket> sock, qsizetype i)
    {
        if (!sock)
            return;
        if (i >= pieces.size()) {
            sock->disconnectFromHost();
            return;
        }
        sock->write(pieces.at(i));
        sock->flush();
        QTimer::singleShot(20, sock, [this, sock, i] { writePiece(sock, i + 1); });
    }

    QTcpServer m_server;
};

// A loopback port that nothing listens on.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
