#pragma once

#include <QString>
#include <QStringList>

// Recent.ini as the recent-files list keeps it: section [Recent], keys File1
// to File8, one path each in the 8-bit code page.
namespace RecentIniFile {

// The path as the file holds it: as it is when the file's encoding holds
// it on one line (every character in a Unicode file, else those of the code
// page), else as a file: address (plain ASCII) that pathOf reads back.
QString storedForm(const QString &path, bool unicodeFile = false);
// The path a stored value stands for.
QString pathOf(const QString &value);

// Why no file can have the path an entry holds: "a NUL, which no file name
// holds" or "a byte that is no character of the file's encoding (shown as
// �)"; empty when one can.
QString whyNoFileName(const QString &path);
// The path for a box: a NUL shown as the sign for one.
QString shown(const QString &path);

// The file's text as the list writes it whole, entries 1 to n in order.
QByteArray wholeText(const QStringList &entries);

// The lines of the file no entry of the list is read from, each described
// for the user: lines before the section, lines of it that are no entry key,
// a second key of an entry, keys past the last entry, other sections.
QStringList strayLines(const QString &path, int entries);

} // namespace RecentIniFile
