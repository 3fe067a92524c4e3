#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The connection under the SMTP client: plain, or TLS from the start or
// after STARTTLS, with the server's certificate always checked. Made by the
// network library, loaded when the first mail is sent.
class MailSocket : public QObject {
    Q_OBJECT
public:
    // A new socket; nullptr, with the loader's words in *error, when the
    // network library cannot be loaded.
    static MailSocket *create(QString *error);
    // Whether TLS can be used at all on this machine.
    static bool sslAvailable();

    // Checks the server against the system's certificates and the PEM
    // certificates given (the system's alone when none are).
    virtual void useTls(const QList<QByteArray> &extraCaPem) = 0;
    virtual void connectToHost(const QString &host, quint16 port, bool encrypted) = 0;
    virtual void startClientEncryption(const QString &peerName) = 0;
    virtual void write(const QByteArray &data) = 0;
    virtual QByteArray readAll() = 0;
    virtual qint64 bytesToWrite() const = 0;
    virtual bool isEncrypted() const = 0;
    virtual void abort() = 0;
    // The words for a failed TLS handshake; none when the failure was another.
    virtual std::optional<QString> tlsFailure() const = 0;
    virtual QString errorString() const = 0;

signals:
    void connected();
    void encrypted();
    void readyRead();
    void bytesWritten(qint64 bytes);
    void encryptedBytesWritten(qint64 bytes);
    void errorOccurred();
    void disconnected();

protected:
    MailSocket() = default;
};
