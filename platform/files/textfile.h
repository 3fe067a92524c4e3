#pragma once

#include <QString>
#include <QStringList>

// Whole 8-bit text files in the program's code page; failures raise
// AppError (53 file not found, 75 access). Writes are atomic.
namespace textfile {

QString readTextFile(const QString &path);
QStringList readTextLines(const QString &path);
void writeTextFile(const QString &path, const QString &text);
void writeTextLines(const QString &path, const QStringList &lines);

} // namespace textfile
