#pragma once

#include <QString>

// A file's size as the user is told it.
namespace FileSize {

// "8 MB" for a whole number of megabytes, else one decimal: "8.5 MB"; more
// where one would make it read as a whole number ("8.04 MB"), and bytes
// where three would ("8,388,609 bytes").
QString megabytes(qint64 bytes);

// A size against the most a reader takes: "8.5 MB; at most 8 MB". Figures
// that would read alike are given with more decimals, and in bytes where
// even three would not tell them apart ("8,388,609 bytes; at most
// 8,388,608 bytes"), so that a file one byte over is not told "8.0 MB; at
// most 8 MB".
QString againstLimit(qint64 size, qint64 limit);

// The same when only a part of the file was read: "more than 8 MB".
QString pastLimit(qint64 limit);

// againstLimit() for a file whose stated size is past the limit, else
// pastLimit(): a file that reads on past its stated size.
QString overLimit(qint64 statedSize, qint64 limit);

} // namespace FileSize
