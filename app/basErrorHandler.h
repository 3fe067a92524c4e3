#pragma once

#include <QByteArray>
#include <QString>

// Where every trapped failure ends: a mailed report, a line in error.log
// and a warning box. Each returns to its caller; a mailed report goes out in
// the background, so that no failure waits for the mail server (not even one
// in a window's load). One failure is one line in error.log: a LogError right
// after the ReportError of the same failure (same number, description and
// line, in the same handler) shows its box and writes nothing more.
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
// Queues the report and returns: it is mailed in the background, one report
// at a time, each within the configured time.
void SendErrorMail(const QString &reportText);
// Whether a mailed report is still on its way.
bool ReportsOnTheirWay();
void ShowErrorBox(const QString &location, const QString &errNumber, const QString &errDescription);

} // namespace basErrorHandler

using basErrorHandler::LogError;
using basErrorHandler::ReportError;
using basErrorHandler::ShowErrorBox;
