#include "app/basErrorHandler.h"

#include "platform/files/EncodedFile.h"
#include "app/APIInfo.h"
#include "app/ErrorMailSettings.h"
#include "app/globals.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/textfile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/NestedWait.h"
#include "platform/system/msgbox.h"
#include "platform/system/smtp.h"
#include "platform/system/sysinfo.h"
#include "platform/runtime/ToldOnce.h"
#include "ui/basWebConnection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QVersionNumber>

#include <utility>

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

// The failure ReportError has just written down, for the LogError of the
// same handler that follows it: one failure, one entry.
struct Reported {
    bool set = false;
    int number = 0;
    QString description;
    int line = 0;
};

// Entries come from other threads too (a failure in Qt's network thread).
QMutex &logLock()
{
    static QMutex lock;
    return lock;
}

Reported &lastReported()
{
    static Reported reported;
    return reported;
}

void appendToLog(const QString &entry, const Reported &reported = {})
{
    QString refusedLog;
    {
        const QMutexLocker locker(&logLock());
        lastReported() = reported;
        // Without a root folder the name would point at the file-system root.
        if (gDataRoot.isEmpty())
            return;
        // In the log's own encoding as the run read it (UTF-8 as a Linux
        // editor left it too), ended as its lines end.
        const EncodedFile::LogLine line = EncodedFile::logLine(gDataRoot + QStringLiteral("/error.log"), entry);
        if (line.path.isEmpty())
            return;
        if (AppendToErrorLog(line.path, line.bytes))
            EncodedFile::wrote(line.path, line.kind, line.fresh);
        else
            refusedLog = line.path;
    }
    // A log that is no file, or a link to nothing, loses every entry: the
    // user is told once a run, by the box every refused file has, which
    // logs nothing itself. Told outside the lock, since a failure in the
    // box's own loop logs again.
    if (!refusedLog.isEmpty())
        RegularFile::writeRefused(refusedLog);
}

// Whether the failure was the one ReportError has just written down; the
// mark is used up either way.
bool takeReported(int number, const QString &description, int line)
{
    const QMutexLocker locker(&logLock());
    const Reported r = std::exchange(lastReported(), {});
    return r.set && r.number == number && r.description == description && r.line == line;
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
    // Also a failure reported without a box of its own leaves a trace; the
    // LogError that usually follows in the same handler adds no second one.
    appendToLog(logLine(errNumber, errDescription, moduleName + QStringLiteral(": ") + procedure, line),
                {true, errNumber, errDescription, line});
    // The mark lasts for the handler that reported, not for a later failure
    // that happens to read the same.
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] {
            const QMutexLocker locker(&logLock());
            lastReported() = {};
        });
    // Without a mail server there is nothing to send, so no need to wait
    // for the connection check.
    if (!ErrorMailSettings::current().isConfigured())
        return;
    if (IsConnectedToInternet())
        SendErrorMail(text);
}

namespace {

// Reports on their way, oldest first. One is sent at a time, in the
// background: no report holds the code that failed (a window's load among
// them) in a wait of its own.
struct Outbox {
    QList<QString> waiting;
    QPointer<SmtpClient> sending;
};

// A burst of failures mails its first few.
constexpr int kMaxWaiting = 5;

Outbox &outbox()
{
    static Outbox o;
    return o;
}

void sendNext()
{
    Outbox &o = outbox();
    while (!o.sending && !o.waiting.isEmpty()) {
        const QString text = o.waiting.takeFirst();
        const ErrorMailSettings cfg = ErrorMailSettings::current();
        QCoreApplication *app = QCoreApplication::instance();
        if (!cfg.isConfigured() || !app) {
            o.waiting.clear();
            return;
        }
        try {
            MailMessage mail;
            mail.from = cfg.sender.isEmpty() ? cfg.mailbox : cfg.sender;
            mail.to = {cfg.mailbox};
            mail.subject = QStringLiteral("From TW Version: ") + versionText() + QLatin1Char(' ') + GetUser();
            mail.setText(text);
            auto *client = new SmtpClient(app);
            client->setSettings(transportOf(cfg));
            o.sending = client;
            // Whatever the server does, a report is over within its limit.
            auto *limit = new QTimer(client);
            limit->setSingleShot(true);
            QObject::connect(limit, &QTimer::timeout, client, &SmtpClient::abort);
            QObject::connect(client, &SmtpClient::finished, app, [client] {
                if (outbox().sending == client)
                    outbox().sending = nullptr;
                client->deleteLater();
                QMetaObject::invokeMethod(QCoreApplication::instance(), &sendNext, Qt::QueuedConnection);
            });
            limit->start(limitMs(cfg));
            client->send(mail);
        } catch (...) {
            // A report that cannot be mailed must not end the caller's failure path.
            if (o.sending)
                o.sending->deleteLater();
            o.sending = nullptr;
        }
    }
}

} // namespace

void SendErrorMail(const QString &reportText)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !ErrorMailSettings::current().isConfigured())
        return;
    // The mail goes out from the GUI thread, whichever thread failed.
    if (!NestedWait::onGuiThread()) {
        QMetaObject::invokeMethod(app, [reportText] { SendErrorMail(reportText); }, Qt::QueuedConnection);
        return;
    }
    Outbox &o = outbox();
    if (o.waiting.size() >= kMaxWaiting)
        return;
    o.waiting.append(reportText);
    sendNext();
}

bool ReportsOnTheirWay()
{
    return outbox().sending || !outbox().waiting.isEmpty();
}

bool AppendToFile(const QString &path, const QByteArray &bytes)
{
    // Paths told of since they last took a write. Marked before the box
    // shows, so that a failure while it is up stays quiet too.
    const QString what = QStringLiteral("log not written");
    savefile::Failure failure;
    if (savefile::appendWhole(path, bytes, failure)) {
        ToldOnce::forget(what, path);
        return true;
    }
    if (!ToldOnce::first(what, path))
        return false;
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
    // Written down already by the ReportError just before it.
    if (!takeReported(errNumber, errDescription, line))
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
