#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

// The transfers under HttpRequest, one at a time: a GET that follows at most
// five redirects that keep it as safe, fails when it makes no progress for
// the time given, and checks the server's certificate. Made by the network
// library, loaded when the first address is fetched.
class HttpTransfer : public QObject {
    Q_OBJECT
public:
    // A new transfer object; nullptr, with the loader's words in *error,
    // when the network library cannot be loaded.
    static HttpTransfer *create(QObject *parent, QString *error);

    // Starts a GET, checked against the system's certificates and the PEM
    // certificates given; a transfer still open is dropped first.
    virtual void get(const QUrl &url, int timeoutMs, const QList<QByteArray> &extraCaPem) = 0;
    // Drops the open transfer: it reports nothing more.
    virtual void drop() = 0;

    // The HTTP status once known (invalid before).
    virtual QVariant status() const = 0;
    // True when the answer is a redirect that is being followed.
    virtual bool isRedirect() const = 0;
    virtual QList<QPair<QByteArray, QByteArray>> headers() const = 0;
    virtual QByteArray header(const QByteArray &name) const = 0;
    virtual QByteArray readAll() = 0;
    virtual qint64 bytesAvailable() const = 0;
    // Qt's network error number; 0 when none.
    virtual int error() const = 0;
    virtual QString errorString() const = 0;

signals:
    void metaDataChanged();
    void readyRead();
    void finished();
    void redirected(const QUrl &to);

protected:
    explicit HttpTransfer(QObject *parent) : QObject(parent) {}
};
