/*
 * Sends an error report as one HTTP GET and turns the server's reply into a status code. Configure
 * must come first: it stores the address, page and program details and reads the machine facts
 * once, for later reports to reuse. SendError then checks its preconditions, has the exchange run
 * a request built around record, and maps the outcome and body to a code that ErrorToString can
 * put into words. Both Configure and SendError refuse while the exchange is busy.
 */
#include "weblib/ErrorMail.h"

#include "weblib/APIInfo.h"
#include "weblib/Cp1252.h"
#include "weblib/URLUtils.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

using namespace Wirebox;

ErrorMail::ErrorMail(QObject *parent) : QObject(parent), m_exchange(this)
{
}

// Returns an empty QVariant on success and the AlreadyWorking code otherwise; a refused call
// changes no field.
QVariant ErrorMail::Configure(const QString &cServerAddress, const QString &cEmailPage,
                              const QString &cProgram, const QString &cExe,
                              const QString &cVersion, const QString &cAppPath)
{
    // The report being sent was checked with the server and page it has.
    if (m_exchange.busy())
        return QVariant(short(AlreadyWorking));
    m_serverAddress = cServerAddress;
    m_page = cEmailPage;
    m_program = cProgram;
    m_exe = cExe;
    m_version = cVersion;
    m_appPath = cAppPath;
    m_computer = APIInfo::GetComputer();
    m_user = APIInfo::GetUser();
    m_windows = APIInfo::GetWindowsVersion();
    // Both variables are optional: without an identifier m_processor keeps its earlier value, and
    // without a core count the suffix is dropped.
    const QString identifier = qEnvironmentVariable("PROCESSOR_IDENTIFIER");
    if (!identifier.isEmpty()) {
        m_processor = identifier;
        const QString cores = qEnvironmentVariable("NUMBER_OF_PROCESSORS");
        if (!cores.isEmpty())
            m_processor += QStringLiteral(" - Cores : ") + cores;
    }
    m_configured = true;
    return QVariant();
}

short ErrorMail::SendError(const QString &Message, const QString &ModuleName,
                           const QString &FunctionName, short LineNumber, int ErrorNumber,
                           const QString &ErrorDescription)
{
    if (!m_configured)
        return NotConfigured;
    if (m_exchange.busy())
        return AlreadyWorking;
    if (!HttpExchange::isSafeToken(m_serverAddress) || !HttpExchange::isSafeToken(m_page))
        return RequestRefused;

    const QString server = m_serverAddress;
    const QString page = m_page;
    // The request is built in a callback because the record carries the local address, which run
    // supplies. URLEncode covers the record alone, leaving "?K=" literal.
    const auto outcome = m_exchange.run(server, [&](const QString &localAddress) {
        m_query = QStringLiteral("?K=")
            + URLUtils::URLEncode(record(Message, ModuleName, FunctionName, LineNumber,
                                         ErrorNumber, ErrorDescription,
                                         localAddress));
        return Cp1252::fromUnicode(QStringLiteral("GET ") + page + m_query
                                   + QStringLiteral(" HTTP/1.1\r\nHost: ") + server
                                   + QStringLiteral("\r\nConnection: close\r\n\r\n"));
    });
    if (outcome == HttpExchange::ConnectFailed)
        return ConnectionFailure;
    if (outcome == HttpExchange::ReceiveFailed)
        return DataReceivingError;
    const QString &body = m_exchange.body();
    // The match is exact: a body other than these three, an empty one included, ends as
    // ServerFailure.
    if (body == QLatin1String("OK"))
        return Sent;
    if (body == QLatin1String("ERR;0"))
        return ParametersRejected;
    if (body == QLatin1String("ERR;4"))
        return EmailFailed;
    return ServerFailure;
}

QVariant ErrorMail::ErrorToString(short Response) const
{
    // Sent and RequestRefused have no case of their own and take the default text.
    switch (Response) {
    case ConnectionFailure: return QStringLiteral("Connection failure");
    case DataReceivingError: return QStringLiteral("Data receiving error");
    case AlreadyWorking: return QStringLiteral("Already working on last requisition");
    case NotConfigured: return QStringLiteral("Component not configured");
    case ParametersRejected: return QStringLiteral("Parameters rejected");
    case EmailFailed: return QStringLiteral("Failed to send email");
    case ServerFailure: return QStringLiteral("Server failure");
    default: return QStringLiteral("Unknow");
    }
}

QString ErrorMail::record(const QString &Message, const QString &ModuleName,
                          const QString &FunctionName, short LineNumber, int ErrorNumber,
                          const QString &ErrorDescription, const QString &socketText) const
{
    // A fixed locale keeps AM and PM in English whatever the user's settings: 14:05:09 becomes
    // 2:05:09 PM.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString now = us.toString(QDateTime::currentDateTime(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
    const QStringList fields = {
        m_program, m_appPath, m_exe, m_version, m_windows, Message, now,
        QString::number(LineNumber), QString::number(ErrorNumber), ErrorDescription,
        FunctionName, ModuleName, m_computer, m_user, socketText, m_processor,
    };
    // An empty field still gets its separator, so the 16 fields are joined by 15 separators and
    // keep their places.
    return fields.join(QChar(3));
}
