#pragma once

#include "weblib/HttpExchange.h"

#include <QObject>
#include <QString>
#include <QVariant>

// A minimal HTTP GET client for one server and one page: a query of name
// and value pairs, one request, the reply's body.
class SimpleHTTP : public QObject {
    Q_OBJECT
public:
    enum Result : short {
        Done = 0,
        ConnectionFailure = 1,
        DataReceivingError = 2,
        AlreadyWorking = 3,
        NotConfigured = 4,
        RequestRefused = 5,     // server, page or a name would change the request's lines
    };

    explicit SimpleHTTP(QObject *parent = nullptr);

    Q_INVOKABLE QVariant Configure(const QString &cServerAddress, const QString &cEmailPage);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void AddParameter(const QString &Name, const QString &Data);
    Q_INVOKABLE short Send();
    Q_INVOKABLE QString GetResponse() const;
    Q_INVOKABLE QVariant ErrorToString(short Response) const;

    // The server's port (80 unless a test says otherwise) and the time limits.
    void setPort(quint16 port) { m_exchange.setPort(port); }
    void setTimeouts(int connectMs, int replyMs) { m_exchange.setTimeouts(connectMs, replyMs); }
    bool busy() const { return m_exchange.busy(); }

private:
    Wirebox::HttpExchange m_exchange;
    QString m_serverAddress;
    QString m_page;
    QString m_query;
    bool m_configured = false;
};
