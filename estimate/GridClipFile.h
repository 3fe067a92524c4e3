#pragma once

#include <QString>

// A grid's clip text (TAB between the cells of a row, CR between rows) kept
// as a plain 8-bit file in the program's code page.
namespace GridClipFile {

// The first maxBytes bytes of the file, an LF after a CR dropped so that a
// file edited with CR LF line ends reads the same. A missing file reads as
// empty text; a file that cannot be read raises AppError 75.
QString read(const QString &path, qint64 maxBytes);

// Replaces the whole file by the text; a failed write raises AppError 75 and
// leaves the old file as it was.
void write(const QString &path, const QString &text);

} // namespace GridClipFile
