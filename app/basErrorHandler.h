#pragma once

#include <QByteArray>
#include <QString>

// Where every trapped failure ends: a mailed report, a line in error.log
// and a warning box. Each returns to its caller.
namespace basErrorHandler {

void ReportError(const QString &heading, const QString &moduleName, const QString &procedure,
                 int line, int errNumber, const QString &errDescription);
void LogError(int errNumber, const QString &errDescription, const QString &procedure, int line);
// The line of error.log alone, for a failure that its own box explains.
void WriteErrorLog(int errNumber, const QString &errDescription, const QString &procedure, int line);
// Appends to a log or a list the program keeps adding to. A failure leaves
// the file as it was and says so in one box that names it; the same file
// says nothing more until it takes a write again.
bool AppendToFile(const QString &path, const QByteArray &bytes);
// The same for a log of errors whose own boxes the user has seen: a failure
// leaves the log as it was and says nothing, so that a failed save on a full
// disk gives one box, the one naming the file saved.
bool AppendToErrorLog(const QString &path, const QByteArray &bytes);
void SendErrorMail(const QString &reportText);
void ShowErrorBox(const QString &location, const QString &errNumber, const QString &errDescription);

} // namespace basErrorHandler

using basErrorHandler::LogError;
using basErrorHandler::ReportError;
using basErrorHandler::ShowErrorBox;
