/*
 * Declares the HTTP transfer that keeps one current reply, which get replaces and the const
 * readers look at.
 */
#pragma once

#include "platform/system/HttpTransfer.h"

class QNetworkAccessManager;
class QNetworkReply;

// HttpRequest's transfers through one QNetworkAccessManager.
class NetworkTransfer : public HttpTransfer {
    Q_OBJECT
public:
    explicit NetworkTransfer(QObject *parent);
    ~NetworkTransfer() override;

    void get(const QUrl &url, int timeoutMs, const QList<QByteArray> &extraCaPem) override;
    void drop() override;

    QVariant status() const override;
    bool isRedirect() const override;
    QList<QPair<QByteArray, QByteArray>> headers() const override;
    QByteArray header(const QByteArray &name) const override;
    QByteArray readAll() override;
    qint64 bytesAvailable() const override;
    int error() const override;
    QString errorString() const override;

private:
    QNetworkAccessManager *m_manager;
    // Null before the first get and after drop, so each reader tests it. Give it up only through
    // drop, which also cuts its signals.
    QNetworkReply *m_reply = nullptr;
};
