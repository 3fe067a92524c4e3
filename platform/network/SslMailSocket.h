/*
 * Declares the mail socket whose calls all end in one QSslSocket that it owns.
 */
#pragma once

#include "platform/system/MailSocket.h"

class QSslSocket;

// The mail connection over a QSslSocket.
class SslMailSocket : public MailSocket {
    Q_OBJECT
public:
    SslMailSocket();
    ~SslMailSocket() override;

    // Applies to handshakes started afterwards, so call it before connectToHost with encryption or
    // startClientEncryption.
    void useTls(const QList<QByteArray> &extraCaPem) override;
    void connectToHost(const QString &host, quint16 port, bool encrypted) override;
    void startClientEncryption(const QString &peerName) override;
    void write(const QByteArray &data) override;
    QByteArray readAll() override;
    qint64 bytesToWrite() const override;
    bool isEncrypted() const override;
    void abort() override;
    std::optional<QString> tlsFailure() const override;
    QString errorString() const override;

private:
    // Made in the constructor as a child of this object, so it is never null and needs no delete.
    QSslSocket *m_socket;
};
