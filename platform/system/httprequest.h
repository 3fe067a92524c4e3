#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

class HttpTransfer;

// One asynchronous GET that reports as it goes: the response's start with its
// status, each chunk of the body, the end, or an error. Only https://
// addresses are fetched, with the server's certificate checked; a redirect may
// only lead to another https:// address. Once aborted it reports nothing more.
class HttpRequest : public QObject {
    Q_OBJECT
public:
    // Numbers of the failures this object finds itself (others carry Qt's
    // network error number).
    static constexpr int ErrNotHttps = 12006;
    static constexpr int ErrTooLarge = 12007;
    // The network library could not be loaded: no connection can be made.
    static constexpr int ErrNoNetwork = 12029;

    explicit HttpRequest(QObject *parent = nullptr);
    ~HttpRequest() override;

    // A transfer that makes no progress for this long fails.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    // A body longer than this fails (0: no limit).
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

    void Open(const QUrl &url);
    void Send();
    void Abort();

    int Status() const { return m_status; }
    bool hasResponseHeader(const QByteArray &name) const;
    QByteArray GetResponseHeader(const QByteArray &name) const;
    qint64 bytesReceived() const { return m_received; }
    bool isRunning() const { return m_running; }

    // Certificates trusted besides the system's, for as long as it lives.
    // Each object withdraws only its own, whatever the order they end in.
    class ExtraTrust {
    public:
        // PEM certificates.
        explicit ExtraTrust(const QList<QByteArray> &certificates);
        ~ExtraTrust();
        ExtraTrust(const ExtraTrust &) = delete;
        ExtraTrust &operator=(const ExtraTrust &) = delete;
        QList<QByteArray> certificates() const { return m_certificates; }

    private:
        QList<QByteArray> m_certificates;
    };

signals:
    void OnResponseStart(int status, const QString &contentType);
    void OnResponseDataAvailable(const QByteArray &data);
    void OnResponseFinished();
    void OnError(int number, const QString &description);

private:
    void responseStarted();
    void dataArrived();
    void replyFinished();
    void fail(int number, const QString &description);
    void release();

    HttpTransfer *m_transfer = nullptr;   // made by the first Send
    bool m_running = false;
    QUrl m_url;
    int m_timeoutMs = 30000;
    qint64 m_maxBytes = 0;
    qint64 m_received = 0;
    int m_status = 0;
    bool m_started = false;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};
