/*
 * Runs one GET at a time over a transfer object that Send creates when there is none yet and later
 * Sends reuse. The transfer's signals drive the private slots, which report the start, the chunks
 * and then the end or an error. The slots share m_running as their gate: release() clears it, and
 * they do nothing while it is false, so a handler may abort from inside a signal. Open comes
 * before Send, as it sets the address and resets the response state.
 */
#include "platform/system/httprequest.h"

#include "platform/system/HttpTransfer.h"

#include <QTimer>

namespace {
// Each ExtraTrust's certificates, for as long as it lives; lifetimes may
// overlap in any order.
QList<const HttpRequest::ExtraTrust *> &trusts()
{
    static QList<const HttpRequest::ExtraTrust *> list;
    return list;
}

QList<QByteArray> extraCertificates()
{
    // Gathered anew for each Send, so a trust made or ended later affects only the next one.
    QList<QByteArray> all;
    for (const HttpRequest::ExtraTrust *t : trusts())
        all += t->certificates();
    return all;
}
} // namespace

HttpRequest::ExtraTrust::ExtraTrust(const QList<QByteArray> &certificates) : m_certificates(certificates)
{
    trusts().append(this);
}

HttpRequest::ExtraTrust::~ExtraTrust()
{
    trusts().removeOne(this);
}

HttpRequest::HttpRequest(QObject *parent) : QObject(parent) {}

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
    if (!m_transfer) {
        QString unloaded;
        m_transfer = HttpTransfer::create(this, &unloaded);
        if (!m_transfer) {
            // m_transfer stays null here, so a later Send tries to create it again.
            QTimer::singleShot(0, this, [this, unloaded] { emit OnError(ErrNoNetwork, unloaded); });
            return;
        }
        // Connected only on creation; connecting at each Send would deliver every signal several
        // times.
        connect(m_transfer, &HttpTransfer::metaDataChanged, this, &HttpRequest::responseStarted);
        connect(m_transfer, &HttpTransfer::readyRead, this, &HttpRequest::dataArrived);
        connect(m_transfer, &HttpTransfer::finished, this, &HttpRequest::replyFinished);
        connect(m_transfer, &HttpTransfer::redirected, this, [this](const QUrl &to) {
            // The policy already refuses https to http; this also keeps out any
            // other scheme.
            if (to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
                fail(ErrNotHttps, QStringLiteral("Redirected to an address that is not https://"));
        });
    }
    m_running = true;
    m_transfer->get(m_url, m_timeoutMs, extraCertificates());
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
    // The first of several equal names wins. An empty result can also mean an empty value;
    // hasResponseHeader tells the two apart.
    for (const auto &h : m_headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

void HttpRequest::responseStarted()
{
    if (m_started || !m_running)
        return;
    const QVariant status = m_transfer->status();
    if (!status.isValid())
        return;
    const int code = status.toInt();
    // A 302 being followed leaves m_started false, while a 304 that is no redirect is reported as
    // the start.
    if (code >= 300 && code < 400 && m_transfer->isRedirect())
        return; // followed by the manager; the final answer starts the response
    // Stored before the signal, so the handler can read the status and headers and the start is
    // not announced twice.
    m_started = true;
    m_status = code;
    m_headers = m_transfer->headers();
    emit OnResponseStart(code, QString::fromLatin1(m_transfer->header("Content-Type")));
}

void HttpRequest::dataArrived()
{
    if (!m_running)
        return;
    responseStarted();
    if (!m_running)
        return; // the handler of the start aborted
    const QByteArray chunk = m_transfer->readAll();
    if (chunk.isEmpty())
        return;
    // With a limit of 1000, chunks of 600 and 500 deliver the first, then fail at 1100 without
    // delivering the second; exactly 1000 passes.
    m_received += chunk.size();
    if (m_maxBytes > 0 && m_received > m_maxBytes) {
        fail(ErrTooLarge, QStringLiteral("The answer is longer than %1 bytes").arg(m_maxBytes));
        return;
    }
    emit OnResponseDataAvailable(chunk);
}

void HttpRequest::replyFinished()
{
    if (!m_running)
        return;
    if (m_transfer->error() == 0) {
        responseStarted();
        if (!m_running)
            return;
        // Body bytes still unread go out before the end is reported.
        if (m_transfer->bytesAvailable() > 0)
            dataArrived();
        if (!m_running)
            return;
        release();
        emit OnResponseFinished();
        return;
    }
    // Copied before a handler runs, since it may drop the transfer.
    const int number = m_transfer->error();
    const QString description = m_transfer->errorString();
    // A refused status still tells its number first, so the handler can name it.
    if (!m_started && m_transfer->status().isValid()) {
        responseStarted();
        if (!m_running)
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
    if (!m_running)
        return;
    // Cleared first, so a signal raised during drop() is ignored.
    m_running = false;
    m_transfer->drop();
}
