#include "app/basErrorHandler.h"

#include "platform/msgbox.h"

// Interim reporter: shows the warning box only; the report mail and the
// log file arrive with the full reporter.
namespace basErrorHandler {

void ReportError(const QString &, const QString &, const QString &, int, int, const QString &) {}

void LogError(int errNumber, const QString &errDescription, const QString &procedure, int)
{
    MsgBox(QStringLiteral("Error: %1\r\n%2\r\n%3").arg(errNumber).arg(errDescription, procedure),
           MsgBoxStyle::vbExclamation);
}

void SendErrorMail(const QString &) {}

void ShowErrorBox(const QString &location, const QString &errNumber, const QString &errDescription)
{
    MsgBox(QStringLiteral("There was an Error\r\n\r\nError Location  %1\r\nError Number    %2\r\n"
                          "Description     %3\r\n")
               .arg(location, errNumber, errDescription),
           MsgBoxStyle::vbOKOnly, QStringLiteral("Warning - Error"));
}

} // namespace basErrorHandler
