#pragma once

#include "weblib/HttpExchange.h"

#include <QObject>
#include <QString>
#include <QVariant>

// Sends one error report to the maker's report server as one HTTP GET
// request and maps the server's answer to a result code.
class ErrorMail : public QObject {
    Q_OBJECT
public:
    enum Result : short {
        Sent = 0,
        ConnectionFailure = 1,
        DataReceivingError = 2,
        AlreadyWorking = 3,
        NotConfigured = 4,
        RequestRefused = 5,     // server or page would change the request's lines
        ParametersRejected = 10,
        EmailFailed = 14,
        ServerFailure = 15,
    };

    explicit ErrorMail(QObject *parent = nullptr);

    Q_INVOKABLE QVariant Configure(const QString &cServerAddress, const QString &cEmailPage,
                                   const QString &cProgram, const QString &cExe,
                                   const QString &cVersion, const QString &cAppPath);
    Q_INVOKABLE short SendError(const QString &Message, const QString &ModuleName,
                                const QString &FunctionName, short LineNumber, int ErrorNumber,
                                const QString &ErrorDescription);
    Q_INVOKABLE QVariant ErrorToString(short Response) const;

    // The server's port (80 unless a test says otherwise) and the time limits.
    void setPort(quint16 port) { m_exchange.setPort(port); }
    void setTimeouts(int connectMs, int replyMs) { m_exchange.setTimeouts(connectMs, replyMs); }
    bool busy() const { return m_exchange.busy(); }

private:
    QString record(const QString &Message, const QString &ModuleName, const QString &FunctionName,
                   short LineNumber, int ErrorNumber, const QString &ErrorDescription,
                   const QString &socketText) const;

    Wirebox::HttpExchange m_exchange;
    QString m_serverAddress;
    QString m_page;
    QString m_program;
    QString m_appPath;
    QString m_exe;
    QString m_version;
    QString m_computer;
    QString m_windows;
    QString m_user;
    QString m_processor;
    QString m_query;
    bool m_configured = false;
};
