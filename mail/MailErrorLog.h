#pragma once

#include <QByteArray>
#include <QString>

// EmailError.log, a line for each mail that could not be sent. It is kept
// to what its reader takes, Alt+F12 in the Ideas window: past that, the
// oldest lines give way to the newest.
namespace MailErrorLog {

// The most the log holds, and the most of it that Alt+F12 adds.
inline constexpr qint64 kMaxBytes = 4 << 20;

// In the data root; empty without one.
QString path();

// Adds line, its line end included, in the encoding the log's byte-order
// mark names (else the code page), under the lock every running copy of
// the program takes for the log (savefile::FileLock), so that a trim loses
// no line another copy adds. A log that is not a regular file, or a link to
// nothing, takes nothing and is named once a run; any other failure leaves
// the log as it was and says nothing, as error.log does.
void append(const QString &line);

// The newest whole lines of the log at path, at most kMaxBytes of them, and
// its size as stated (more than kMaxBytes when lines were left out). The
// caller opens the log; a failed read raises AppError 57.
struct Newest {
    QByteArray lines;
    qint64 size = 0;
};
Newest newest(class QFile &log);

} // namespace MailErrorLog
