/*
 * Runs one HTTP GET at a time and passes the reply's signals on as the base class's own. Starting
 * a transfer first drops the former reply, and the reading methods answer from the current one, or
 * with empty or zero values when there is none. A finished reply stays readable until the next get
 * or drop.
 */
#include "platform/network/NetworkTransfer.h"

#include "platform/network/SystemCertificates.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

NetworkTransfer::NetworkTransfer(QObject *parent) : HttpTransfer(parent), m_manager(new QNetworkAccessManager(this)) {}

NetworkTransfer::~NetworkTransfer()
{
    drop();
}

void NetworkTransfer::get(const QUrl &url, int timeoutMs, const QList<QByteArray> &extraCaPem)
{
    drop();
    QNetworkRequest request(url);
    // Redirects are followed by Qt itself, at most five, and never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // The limit is on time without any bytes moving, not on the whole transfer, so a slow but
    // steady download may take longer.
    request.setTransferTimeout(timeoutMs);
    request.setSslConfiguration(CheckedTls(extraCaPem));
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpTransfer::metaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::readyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::finished);
    connect(m_reply, &QNetworkReply::redirected, this, &HttpTransfer::redirected);
}

void NetworkTransfer::drop()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Cleared and disconnected before the deferred delete, so a late signal of the old reply
    // cannot be taken for one of the next transfer.
    m_reply = nullptr;
    reply->disconnect(this);
    // Deleting the reply ends its transfer; an abort from inside one of its
    // own signals would have it report a second error.
    reply->deleteLater();
}

QVariant NetworkTransfer::status() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
}

bool NetworkTransfer::isRedirect() const
{
    return m_reply && m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
}

QList<QPair<QByteArray, QByteArray>> NetworkTransfer::headers() const
{
    return m_reply ? m_reply->rawHeaderPairs() : QList<QPair<QByteArray, QByteArray>>();
}

QByteArray NetworkTransfer::header(const QByteArray &name) const
{
    return m_reply ? m_reply->rawHeader(name) : QByteArray();
}

QByteArray NetworkTransfer::readAll()
{
    return m_reply ? m_reply->readAll() : QByteArray();
}

qint64 NetworkTransfer::bytesAvailable() const
{
    return m_reply ? m_reply->bytesAvailable() : 0;
}

// Without a reply this is 0, the same value as QNetworkReply::NoError, so 0 alone does not prove
// that a transfer succeeded.
int NetworkTransfer::error() const
{
    return m_reply ? int(m_reply->error()) : 0;
}

QString NetworkTransfer::errorString() const
{
    return m_reply ? m_reply->errorString() : QString();
}
