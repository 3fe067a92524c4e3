/*
 * Puts a QTcpSocket behind WireLine: calls go straight to the socket, and its signals come back
 * through the callbacks in Events. The C entry at the end creates the object for the loader, which
 * finds it by name.
 */
#include "weblib/TcpWireLine.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace Wirebox {

TcpWireLine::TcpWireLine(const Events &events) : m_sock(new QTcpSocket)
{
    QObject::connect(m_sock, &QTcpSocket::connected, m_sock, events.connected);
    QObject::connect(m_sock, &QTcpSocket::readyRead, m_sock, events.readyRead);
    QObject::connect(m_sock, &QTcpSocket::errorOccurred, m_sock,
                     [error = events.error](QAbstractSocket::SocketError e) {
                         // Qt reports a close by the server as an error; the flag keeps it apart
                         // from real failures.
                         error(e == QAbstractSocket::RemoteHostClosedError);
                     });
    QObject::connect(m_sock, &QTcpSocket::disconnected, m_sock, events.disconnected);
}

TcpWireLine::~TcpWireLine()
{
    // Nothing is told once the owner lets go.
    m_sock->disconnect();
    // abort() can emit disconnected, so the signals are cut off first.
    m_sock->abort();
    delete m_sock;
}

void TcpWireLine::connectToHost(const QString &host, quint16 port)
{
    m_sock->connectToHost(host, port);
}

bool TcpWireLine::isConnected() const
{
    return m_sock->state() == QAbstractSocket::ConnectedState;
}

void TcpWireLine::write(const QByteArray &bytes)
{
    m_sock->write(bytes);
}

QByteArray TcpWireLine::readAll()
{
    return m_sock->readAll();
}

void TcpWireLine::abort()
{
    m_sock->abort();
}

QString TcpWireLine::localAddress() const
{
    return m_sock->localAddress().toString();
}

} // namespace Wirebox

// Defined against its one declaration (WireLine.h): a change of either
// type does not compile.
extern "C" Q_DECL_EXPORT Wirebox::WireLine *wirebox_net_open_line(const Wirebox::WireLine::Events *events)
{
    // The callbacks are copied, so *events may end after the call; the caller owns the object.
    return new Wirebox::TcpWireLine(*events);
}
