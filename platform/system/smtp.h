#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSslSocket;

// One part of a mail. Only a text part is rendered so far; HTML and
// attachments will be further parts of the same message.
struct MailPart {
    QString contentType = QStringLiteral("text/plain");
    QString text;
};

// A mail as the sender composes it.
class MailMessage {
public:
    QString from;
    QStringList to;
    QString subject;
    QList<MailPart> parts;

    void setText(const QString &text);
    QString text() const;
    // The whole message as sent: headers and body, lines ended by CR LF,
    // not yet dot-stuffed. The date comes from platform/clock.
    QByteArray render() const;
};

namespace Mime {
// An RFC 2047 encoded word list when the text is not plain ASCII.
QByteArray encodeHeader(const QString &text);
QByteArray quotedPrintable(const QByteArray &utf8);
QByteArray dateHeader(const QDateTime &at);
} // namespace Mime

// An asynchronous SMTP client: plain, STARTTLS or SMTPS, AUTH PLAIN or
// LOGIN, certificate checks always on, a time limit on every wait.
class SmtpClient : public QObject {
    Q_OBJECT
public:
    enum class Security { Plain, StartTls, Ssl };
    enum class Auth { Automatic, Plain, Login };
    enum Error {
        NoError = 0,
        ConnectionFailed,
        TimedOut,
        TlsFailed,
        AuthenticationFailed,
        Refused,
        ProtocolError,
        Aborted,
    };

    struct Settings {
        QString host;
        quint16 port = 587;
        Security security = Security::StartTls;
        Auth auth = Auth::Automatic;
        QString user;
        QString password;
        int timeoutMs = 30000;     // for each wait on the server
        QList<QSslCertificate> caCertificates;   // trusted besides the system's
    };

    explicit SmtpClient(QObject *parent = nullptr);
    ~SmtpClient() override;

    void setSettings(const Settings &settings) { m_settings = settings; }
    const Settings &settings() const { return m_settings; }

    // Starts sending; the outcome comes with finished().
    void send(const MailMessage &message);
    // Sends and waits at most maxMs while windows keep painting.
    bool sendAndWait(const MailMessage &message, int maxMs);
    void abort();

    bool isBusy() const { return m_state != State::Idle; }
    Error lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastErrorText; }

signals:
    void connected();
    void authenticated();
    void sending();
    void error(int code, const QString &text);
    void closed();
    void finished(bool ok);

private:
    enum class State {
        Idle, Greeting, Ehlo, StartTls, Handshake, EhloSecure, AuthPlain, AuthLoginUser,
        AuthLoginPassword, MailFrom, RcptTo, Data, Body, Quit
    };

    // A whole reply, continuation lines included, is bounded as a real
    // client bounds it.
    static constexpr qsizetype kMaxReplyBytes = 64 * 1024;
    static constexpr qsizetype kMaxReplyLines = 1000;

    void restartWait();
    void clearReply();
    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onReply(int code, const QList<QByteArray> &lines);
    void onSocketError();
    void onTimeout();
    void sendCommand(const QByteArray &command, State next);
    void afterEhlo(const QList<QByteArray> &lines);
    void startAuth();
    void startMail();
    void fail(Error code, const QString &text);
    void finish(bool ok);
    bool isEncrypted() const;

    Settings m_settings;
    QSslSocket *m_socket = nullptr;
    QTimer m_timer;
    State m_state = State::Idle;
    QByteArray m_buffer;
    QList<QByteArray> m_replyLines;
    qsizetype m_replyBytes = 0;
    QStringList m_extensions;
    QByteArray m_envelopeFrom;
    QList<QByteArray> m_recipients;
    int m_nextRecipient = 0;
    QByteArray m_data;
    Error m_lastError = NoError;
    QString m_lastErrorText;
};
