/*
 * Gathers name and value pairs in m_query and sends them as one GET request through HttpExchange.
 * Configure() has to come before Send(), and Clear() puts the "?" in front of the pairs. Send()
 * leaves the query as it is, so a second call sends the same pairs again.
 */
#include "weblib/SimpleHTTP.h"

#include "weblib/Cp1252.h"
#include "weblib/URLUtils.h"

using namespace Wirebox;

SimpleHTTP::SimpleHTTP(QObject *parent) : QObject(parent), m_exchange(this)
{
}

QVariant SimpleHTTP::Configure(const QString &cServerAddress, const QString &cEmailPage)
{
    // The request being sent was checked with the server and page it has.
    if (m_exchange.busy())
        return QVariant(short(AlreadyWorking));
    m_serverAddress = cServerAddress;
    m_page = cEmailPage;
    m_configured = true;
    return QVariant();
}

void SimpleHTTP::Clear()
{
    // The query is read only once connected, so emptying it earlier would strip the request under
    // way.
    if (!m_exchange.busy())
        m_query = QStringLiteral("?");
}

void SimpleHTTP::AddParameter(const QString &Name, const QString &Data)
{
    // Data "x y&" under the name "a" adds "a=x+y%26&"; the closing "&" stays in the request.
    m_query += Name + QLatin1Char('=') + URLUtils::URLEncode(Data) + QLatin1Char('&');
}

short SimpleHTTP::Send()
{
    if (!m_configured)
        return NotConfigured;
    if (m_exchange.busy())
        return AlreadyWorking;
    // Encoded values are always safe; the names and the page are not encoded.
    if (!HttpExchange::isSafeToken(m_serverAddress) || !HttpExchange::isSafeToken(m_page + m_query))
        return RequestRefused;

    const QString server = m_serverAddress;
    const QString page = m_page;
    const auto outcome = m_exchange.run(server, [&](const QString &) {
        // A name added while connecting goes into this request, so look
        // again at what is written.
        if (!HttpExchange::isSafeToken(server) || !HttpExchange::isSafeToken(page + m_query))
            return QByteArray();
        // HttpExchange takes the server's close as the end of the reply, so the request asks for
        // it; a connection kept open would run into the time limit.
        return Cp1252::fromUnicode(QStringLiteral("GET ") + page + m_query
                                   + QStringLiteral(" HTTP/1.1\r\nHost: ") + server
                                   + QStringLiteral("\r\nConnection: close\r\n\r\n"));
    });
    if (outcome == HttpExchange::ConnectFailed)
        return ConnectionFailure;
    if (outcome == HttpExchange::NothingSent)
        return RequestRefused;
    if (outcome == HttpExchange::ReceiveFailed)
        return DataReceivingError;
    return Done;
}

QString SimpleHTTP::GetResponse() const
{
    // Empty during an exchange, after a failed one and for a reply without a blank line.
    return m_exchange.body();
}

QVariant SimpleHTTP::ErrorToString(short Response) const
{
    switch (Response) {
    case ConnectionFailure: return QStringLiteral("Connection failure");
    case DataReceivingError: return QStringLiteral("Data receiving error");
    case AlreadyWorking: return QStringLiteral("Already working on last requisition");
    case NotConfigured: return QStringLiteral("Component not configured");
    default: return QStringLiteral("Unknow");
    }
}
