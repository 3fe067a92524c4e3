/*
 * Carries a mail connection over one QSslSocket, relaying the socket's signals as the base class's
 * and handing calls straight to it. A caller sets the TLS settings first, then connects either
 * encrypted from the start or in plain text with a later switch to TLS. After an error, tlsFailure
 * tells a failed handshake from other socket errors.
 */
#include "platform/network/SslMailSocket.h"

#include "platform/network/SystemCertificates.h"

#include <QSslSocket>

SslMailSocket::SslMailSocket() : m_socket(new QSslSocket(this))
{
    connect(m_socket, &QSslSocket::connected, this, &MailSocket::connected);
    connect(m_socket, &QSslSocket::encrypted, this, &MailSocket::encrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &MailSocket::readyRead);
    connect(m_socket, &QIODevice::bytesWritten, this, &MailSocket::bytesWritten);
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, &MailSocket::encryptedBytesWritten);
    connect(m_socket, &QSslSocket::errorOccurred, this, &MailSocket::errorOccurred);
    connect(m_socket, &QSslSocket::disconnected, this, &MailSocket::disconnected);
}

// The socket is a child and dies only in QObject's destructor; cut off here, its closing signals
// cannot reach an object already half destroyed.
SslMailSocket::~SslMailSocket()
{
    m_socket->disconnect(this);
}

// Must come before the handshake, which takes its certificates and peer check from these settings.
void SslMailSocket::useTls(const QList<QByteArray> &extraCaPem)
{
    m_socket->setSslConfiguration(CheckedTls(extraCaPem));
}

void SslMailSocket::connectToHost(const QString &host, quint16 port, bool encrypted)
{
    if (encrypted)
        m_socket->connectToHostEncrypted(host, port);
    else
        m_socket->connectToHost(host, port);
}

void SslMailSocket::startClientEncryption(const QString &peerName)
{
    // Set before the handshake starts, because the server's certificate is checked against this
    // name.
    m_socket->setPeerVerifyName(peerName);
    m_socket->startClientEncryption();
}

void SslMailSocket::write(const QByteArray &data)
{
    m_socket->write(data);
}

QByteArray SslMailSocket::readAll()
{
    return m_socket->readAll();
}

qint64 SslMailSocket::bytesToWrite() const
{
    return m_socket->bytesToWrite();
}

bool SslMailSocket::isEncrypted() const
{
    return m_socket->isEncrypted();
}

void SslMailSocket::abort()
{
    m_socket->abort();
}

// Certificate errors come first, joined as "first; second". A handshake that failed without any
// gives the socket's own text, and no value means the trouble was not TLS.
std::optional<QString> SslMailSocket::tlsFailure() const
{
    QStringList tlsErrors;
    for (const QSslError &e : m_socket->sslHandshakeErrors())
        tlsErrors.append(e.errorString());
    if (!tlsErrors.isEmpty())
        return tlsErrors.join(QLatin1String("; "));
    if (m_socket->error() == QAbstractSocket::SslHandshakeFailedError)
        return m_socket->errorString();
    return std::nullopt;
}

QString SslMailSocket::errorString() const
{
    return m_socket->errorString();
}
