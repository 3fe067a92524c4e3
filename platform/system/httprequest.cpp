#include "platform/system/httprequest.h"

#include "platform/system/SystemCertificates.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {
// Each ExtraTrust's certificates, for as long as it lives; lifetimes may
// overlap in any order.
QList<const HttpRequest::ExtraTrust *> &trusts()
{
    static QList<const HttpRequest::ExtraTrust *> list;
    return list;
}

QList<QSslCertificate> extraCertificates()
{
    QList<QSslCertificate> all;
    for (const HttpRequest::ExtraTrust *t : trusts())
        all += t->certificates();
    return all;
}
} // namespace

HttpRequest::ExtraTrust::ExtraTrust(const QList<QSslCertificate> &certificates) : m_certificates(certificates)
{
    trusts().append(this);
}

HttpRequest::ExtraTrust::~ExtraTrust()
{
    trusts().removeOne(this);
}

HttpRequest::HttpRequest(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

HttpRequest::~HttpRequest()
{
    release();
}

void HttpRequest::Open(const QUrl &url)
{
    release();
    m_url = url;
    m_status = 0;
    m_received = 0;
    m_started = false;
    m_headers.clear();
}

void HttpRequest::Send()
{
    release();
    if (m_url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || m_url.host().isEmpty()) {
        // Reported later, like every other failure, so the caller's code
        // after Send runs first.
        QTimer::singleShot(0, this, [this] {
            emit OnError(ErrNotHttps, QStringLiteral("Only https:// addresses are fetched"));
        });
        return;
    }
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_timeoutMs);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> extra = extraCertificates();
    if (!extra.isEmpty())
        tls.setCaCertificates(SystemCaCertificates() + extra);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpRequest::responseStarted);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpRequest::dataArrived);
    connect(m_reply, &QNetworkReply::finished, this, &HttpRequest::replyFinished);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &to) {
        // The policy already refuses https to http; this also keeps out any
        // other scheme.
        if (to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
            fail(ErrNotHttps, QStringLiteral("Redirected to an address that is not https://"));
    });
}

void HttpRequest::Abort()
{
    release();
}

bool HttpRequest::hasResponseHeader(const QByteArray &name) const
{
    for (const auto &h : m_headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray HttpRequest::GetResponseHeader(const QByteArray &name) const
{
    for (const auto &h : m_headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

void HttpRequest::responseStarted()
{
    if (m_started || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    const int code = status.toInt();
    if (code >= 300 && code < 400 && m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return; // followed by the manager; the final answer starts the response
    m_started = true;
    m_status = code;
    m_headers = m_reply->rawHeaderPairs();
    emit OnResponseStart(code, QString::fromLatin1(m_reply->rawHeader("Content-Type")));
}

void HttpRequest::dataArrived()
{
    if (!m_reply)
        return;
    responseStarted();
    if (!m_reply)
        return; // the handler of the start aborted
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    m_received += chunk.size();
    if (m_maxBytes > 0 && m_received > m_maxBytes) {
        fail(ErrTooLarge, QStringLiteral("The answer is longer than %1 bytes").arg(m_maxBytes));
        return;
    }
    emit OnResponseDataAvailable(chunk);
}

void HttpRequest::replyFinished()
{
    if (!m_reply)
        return;
    if (m_reply->error() == QNetworkReply::NoError) {
        responseStarted();
        if (!m_reply)
            return;
        if (m_reply->bytesAvailable() > 0)
            dataArrived();
        if (!m_reply)
            return;
        release();
        emit OnResponseFinished();
        return;
    }
    const int number = int(m_reply->error());
    const QString description = m_reply->errorString();
    // A refused status still tells its number first, so the handler can name it.
    if (!m_started && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        responseStarted();
        if (!m_reply)
            return;
    }
    fail(number, description);
}

void HttpRequest::fail(int number, const QString &description)
{
    release();
    emit OnError(number, description);
}

void HttpRequest::release()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    // Deleting the reply ends its transfer; an abort from inside one of its
    // own signals would have it report a second error.
    reply->deleteLater();
}
