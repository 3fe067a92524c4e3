#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/system/MailStream.h"

class MailSocket;

#include <functional>
#include <memory>

// One text part of a mail: "text/plain" or "text/html".
struct MailPart {
    QString contentType = QStringLiteral("text/plain");
    QString text;
};

// A picture that the HTML part shows through "cid:" + contentId.
struct MailInlineImage {
    QString contentId;
    QByteArray contentType;          // "image/png" and the like
    QString fileName;
    QByteArray data;
};

// A file sent along, by its bare name: its bytes, or the file at path, read
// while the message goes out.
struct MailAttachment {
    QString fileName;
    QByteArray data;
    QString path;
    qint64 size = 0;    // of the file at path
    // Names the file and takes its size without reading it; false (and
    // nothing set) when it cannot be opened for reading.
    static bool fromFile(const QString &path, MailAttachment *out);
};

// A mail as the sender composes it.
class MailMessage {
public:
    QString from;
    QStringList to;
    QString replyTo;
    QString subject;
    QList<MailPart> parts;
    QList<MailInlineImage> inlineImages;
    QList<MailAttachment> attachments;

    void setText(const QString &text);
    void setHtml(const QString &html);
    QString text() const;
    QString html() const;
    // The whole message as sent: headers and body, lines ended by CR LF,
    // not yet dot-stuffed. The date comes from platform/clock, boundaries
    // and the Message-ID from MailIds.
    QByteArray render() const;
    // The same message in pieces, attachments read only as they are sent.
    QList<MailSegment> segments() const;
    // Why the message cannot be sent as it stands (a header value with a
    // line break or another control character, no sender or recipient);
    // empty when it can.
    QString headerProblem() const;
    // "Name" <address>, or the address alone when the name is blank.
    static QString mailbox(const QString &name, const QString &address);
};

// Sources of the multipart boundaries and the Message-ID's unique part.
// Tests fix them with a FixedMailIds.
namespace MailIds {
QByteArray nextBoundary();
QByteArray nextUnique();

class FixedMailIds {
public:
    FixedMailIds();
    ~FixedMailIds();
    FixedMailIds(const FixedMailIds &) = delete;
    FixedMailIds &operator=(const FixedMailIds &) = delete;
    int boundaries = 0;
    int uniques = 0;
private:
    FixedMailIds *m_previous;
    friend QByteArray nextBoundary();
    friend QByteArray nextUnique();
};
} // namespace MailIds

namespace Mime {
// An RFC 2047 encoded word list when the text is not plain ASCII.
QByteArray encodeHeader(const QString &text);
QByteArray quotedPrintable(const QByteArray &utf8);
QByteArray dateHeader(const QDateTime &at);
QByteArray base64Lines(const QByteArray &data);
// A header parameter: name="value" for plain ASCII, else the RFC 2231
// form name*=utf-8''percent-encoded.
QByteArray parameter(const char *name, const QString &value);
// An attachment's Content-Type by its name's extension: PDF, JPEG, PNG and
// RTF by their own types, anything else application/octet-stream.
QByteArray attachmentType(const QString &fileName);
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
        AttachmentUnreadable,
    };

    struct Settings {
        QString host;
        int port = 587;                  // 1 to 65535
        Security security = Security::StartTls;
        Auth auth = Auth::Automatic;
        QString user;
        QString password;
        int timeoutMs = 30000;     // for each wait on the server
        QList<QByteArray> caCertificates;   // PEM, trusted besides the system's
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
    // Whether TLS can be used at all on this machine.
    static bool sslAvailable();

    bool isBusy() const { return m_state != State::Idle; }
    Error lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastErrorText; }

signals:
    void connected();
    void authenticated();
    // The message's bytes handed to the server so far, of total; all of
    // them only once the server has accepted the message.
    void sending(qint64 sent, qint64 total);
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
    // The message is handed over in pieces of this size, while less than
    // kQueued bytes wait in the socket.
    static constexpr qint64 kPiece = 64 * 1024;
    static constexpr qint64 kQueued = 256 * 1024;

    void restartWait();
    void clearReply();
    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onReply(int code, const QList<QByteArray> &lines);
    void onSocketError();
    void onTimeout();
    void onBodyWritten(qint64 bytes);
    // Hands the server the next pieces of the message while little waits
    // to be written, so that no step holds the window for long.
    void pump();
    void sendCommand(const QByteArray &command, State next);
    void afterEhlo(const QList<QByteArray> &lines);
    void startAuth();
    void startMail();
    void fail(Error code, const QString &text);
    void finish(bool ok);
    bool isEncrypted() const;

    Settings m_settings;
    MailSocket *m_socket = nullptr;
    QTimer m_timer;
    State m_state = State::Idle;
    QByteArray m_buffer;
    QList<QByteArray> m_replyLines;
    qsizetype m_replyBytes = 0;
    QStringList m_extensions;
    QByteArray m_envelopeFrom;
    QList<QByteArray> m_recipients;
    int m_nextRecipient = 0;
    std::unique_ptr<MailStream> m_stream;
    qint64 m_total = 0;
    qint64 m_bodyWritten = 0;
    Error m_lastError = NoError;
    QString m_lastErrorText;
};
