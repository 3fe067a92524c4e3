#include "app/basErrorHandler.h"

#include "app/APIInfo.h"
#include "app/ErrorMailSettings.h"
#include "app/globals.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "platform/system/smtp.h"
#include "platform/system/sysinfo.h"
#include "ui/basWebConnection.h"

#include <QCoreApplication>
#include <QSet>
#include <QGuiApplication>
#include <QVersionNumber>

namespace basErrorHandler {

namespace {

const QString crlf = QStringLiteral("\r\n");

QString versionText()
{
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3").arg(v.segmentAt(0)).arg(v.segmentAt(1)).arg(v.segmentAt(2));
}

void restoreMousePointer()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

void appendToLog(const QString &entry)
{
    // Without a root folder the name would point at the file-system root.
    if (gDataRoot.isEmpty())
        return;
    AppendToErrorLog(gDataRoot + QStringLiteral("/error.log"), codepage::fromUnicode(entry + crlf));
}

QString logLine(int errNumber, const QString &errDescription, const QString &where, int line)
{
    return Clock::now().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")) + QString::number(errNumber)
           + QLatin1Char(' ') + errDescription + QStringLiteral(" - ") + where + QStringLiteral(" Line Number: ")
           + QString::number(line);
}

// A report never holds the program longer than a minute.
int limitMs(const ErrorMailSettings &cfg)
{
    return qBound(1, cfg.timeoutSeconds, 60) * 1000;
}

SmtpClient::Settings transportOf(const ErrorMailSettings &cfg)
{
    SmtpClient::Settings s;
    s.host = cfg.host;
    s.port = cfg.port;
    s.security = SmtpClient::Security::StartTls;
    if (!cfg.sender.isEmpty() && !cfg.password.isEmpty()) {
        s.user = cfg.sender;
        s.password = cfg.password;
    }
    s.timeoutMs = limitMs(cfg);
    s.caCertificates = cfg.caCertificates;
    return s;
}

} // namespace

void ReportError(const QString &heading, const QString &moduleName, const QString &procedure,
                 int line, int errNumber, const QString &errDescription)
{
    const QString text = heading + crlf
                         + QStringLiteral("Computer/User: ") + GetComputer()
                         + QStringLiteral(" / ") + GetUser() + crlf
                         + QStringLiteral("Module Name: ") + moduleName + crlf
                         + QStringLiteral("Function Name: ") + procedure + crlf
                         + QStringLiteral("Error Number: ") + QString::number(errNumber) + crlf
                         + QStringLiteral("Error Description: ") + errDescription + crlf
                         + QStringLiteral("Line Number: ") + QString::number(line) + crlf
                         + QStringLiteral("Processor Info: ") + SysInfo::current().processor;
    // Also a failure reported without a box of its own leaves a trace.
    appendToLog(logLine(errNumber, errDescription, moduleName + QStringLiteral(": ") + procedure, line));
    // Without a mail server there is nothing to send, so no need to wait
    // for the connection check.
    if (!ErrorMailSettings::current().isConfigured())
        return;
    if (IsConnectedToInternet())
        SendErrorMail(text);
}

void SendErrorMail(const QString &reportText)
{
    // A failure while a report is on its way (windows keep running
    // meanwhile) sends no second mail.
    static bool sending = false;
    const ErrorMailSettings cfg = ErrorMailSettings::current();
    if (sending || !cfg.isConfigured() || !QCoreApplication::instance())
        return;
    sending = true;
    try {
        MailMessage mail;
        mail.from = cfg.sender.isEmpty() ? cfg.mailbox : cfg.sender;
        mail.to = {cfg.mailbox};
        mail.subject = QStringLiteral("From TW Version: ") + versionText() + QLatin1Char(' ')
                       + GetUser();
        mail.setText(reportText);
        SmtpClient client;
        client.setSettings(transportOf(cfg));
        client.sendAndWait(mail, limitMs(cfg));
    } catch (...) {
        // A report that cannot be mailed must not end the caller's failure path.
    }
    sending = false;
}

bool AppendToFile(const QString &path, const QByteArray &bytes)
{
    // Paths told of since they last took a write. Marked before the box
    // shows, so that a failure while it is up stays quiet too.
    static QSet<QString> told;
    savefile::Failure failure;
    if (savefile::appendWhole(path, bytes, failure)) {
        told.remove(path);
        return true;
    }
    if (told.contains(path))
        return false;
    told.insert(path);
    try {
        restoreMousePointer();
        MsgBox(savefile::failureText(path, failure), MsgBoxStyle::vbExclamation);
    } catch (...) {
        // Never reported through the log that just failed.
    }
    return false;
}

bool AppendToErrorLog(const QString &path, const QByteArray &bytes)
{
    savefile::Failure failure;
    return savefile::appendWhole(path, bytes, failure);
}

void WriteErrorLog(int errNumber, const QString &errDescription, const QString &procedure, int line)
{
    appendToLog(logLine(errNumber, errDescription, procedure, line));
}

void LogError(int errNumber, const QString &errDescription, const QString &procedure, int line)
{
    WriteErrorLog(errNumber, errDescription, procedure, line);
    try {
        restoreMousePointer();
        MsgBox(QStringLiteral("Error: ") + QString::number(errNumber) + crlf + errDescription + crlf
                   + procedure,
               MsgBoxStyle::vbExclamation);
    } catch (const AppError &e) {
        restoreMousePointer();
        MsgBox(QStringLiteral("Error: ") + QString::number(e.number()) + crlf + e.description(),
               MsgBoxStyle::vbExclamation);
    }
}

void ShowErrorBox(const QString &location, const QString &errNumber, const QString &errDescription)
{
    MsgBox(QStringLiteral("There was an Error") + crlf + crlf + QStringLiteral("Error Location  ")
               + location + crlf + QStringLiteral("Error Number    ") + errNumber + crlf
               + QStringLiteral("Description     ") + errDescription + crlf,
           MsgBoxStyle::vbOKOnly, QStringLiteral("Warning - Error"));
}

} // namespace basErrorHandler
