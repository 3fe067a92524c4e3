/*
 * Reads a sentence list into lines, keeping each line's own ending, the encoding and the file's
 * version, and turns lines or finished text back into bytes. Files that are missing, too large or
 * cannot be opened raise an error instead of giving an empty list. To keep the file's blank lines
 * and line ends, a caller passes what read returned through merged and then to encodeText or
 * writeText; encode and write build the text from the lines alone.
 */
#include "documents/SentencesFile.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbstring.h"
#include "platform/controls/listcollation.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace SentencesFile {

namespace {

// The lines as codepage::splitLines gives them, and the end after each.
void splitLines(const QString &text, Contents &contents)
{
    codepage::EndedRows split = codepage::splitKeepingEnds(text);
    // A text ending in a line end has no line after it.
    if (split.rows.last().isEmpty()) {
        // Both lists are shortened together because merged uses one index for a line and its end.
        // An empty text comes down to no lines at all.
        split.rows.removeLast();
        split.ends.removeLast();
    }
    contents.lines = split.rows;
    contents.ends = split.ends;
}

} // namespace

Contents read(const QString &path)
{
    QFile file(path);
    // Tested first so that a missing file gets its own error number.
    if (RegularFile::kindOf(path) == RegularFile::Kind::Missing)
        Raise(ErrNo::FileNotFound);
    RegularFile::require(path);
    // Measured before a byte is read: the time and memory go in the reading.
    if (file.size() > kMaxBytes)
        Raise(ErrNo::OutOfMemory, QStringLiteral("The sentence list \"%1\" cannot be read: it is too large to open "
                                                 "(%2). It was left unchanged.")
                                      .arg(QDir::toNativeSeparators(path), FileSize::againstLimit(file.size(), kMaxBytes)));
    if (!RegularFile::open(file, QIODevice::ReadOnly)) {
        QString why = file.errorString();
        // The reason must hold at least one character, as its first letter is changed just below.
        if (why.isEmpty())
            why = QStringLiteral("the system would not open it");
        why[0] = why[0].toLower();
        Raise(ErrNo::PathFileAccess, QStringLiteral("The sentence list \"%1\" cannot be read: %2. It was left unchanged.")
                                         .arg(QDir::toNativeSeparators(path), why));
    }
    // The bytes and their version from one descriptor.
    const EncodedFile::Versioned got = EncodedFile::readVersioned(file, kMaxBytes);
    const EncodedFile::Read read = EncodedFile::fromBytes(got.bytes);
    EncodedFile::remember(path, read, got.version);
    Contents contents;
    contents.version = got.version;
    contents.encoding = read.kind;
    contents.sure = read.sure;
    splitLines(read.text, contents);
    // Clean needs both: a text that read cleanly in an encoding that was only guessed does not
    // count.
    contents.clean = read.clean && contents.sure;
    return contents;
}

QByteArray encode(const QStringList &lines, Encoding encoding)
{
    if (encoding == Encoding::CodePage)
        return codepage::joinLines(lines);
    QString text;
    // The last line gets a line end too, and an empty list gives an empty text.
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return EncodedFile::bytesOf(text, encoding);
}

void write(const QString &path, const QStringList &lines, Encoding encoding)
{
    savefile::writeWholeOrRaise(path, encode(lines, encoding));
    // Reached only once the write has succeeded, so a raised error leaves the noted encoding as it
    // was.
    EncodedFile::wrote(path, encoding, true);
}

// Counts how often each entry is wanted, keeps that many matching file lines in their old order,
// then inserts what is left. With file lines A, B, A and entries A, C, the first A stays, B and
// the second A go, and C is put in after A. Lines are trimmed for the comparison but kept as
// written; entries are looked up as given.
QString merged(const Contents &file, const QStringList &entries)
{
    QHash<QString, int> left;
    for (const QString &entry : entries)
        ++left[entry];
    struct Line {
        QString text, end;
        bool entry;
    };
    QList<Line> out;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString &line = file.lines[i];
        const QString entry = vbstring::Trim(line);
        // Empty lines are kept without being counted, and marked as no entry so that the sorting
        // below passes over them.
        if (!line.isEmpty()) {
            auto it = left.find(entry);
            if (it == left.end() || *it == 0)
                continue;
            --*it;
        }
        out.append({line, file.ends.value(i), !line.isEmpty()});
    }
    // New lines take the first line's ending, or CR LF when there is no first line or it has no
    // ending.
    const QString ownEnd = file.ends.value(0).isEmpty() ? QStringLiteral("\r\n") : file.ends.value(0);
    for (const QString &entry : entries) {
        auto it = left.find(entry);
        if (*it == 0)
            continue;
        --*it;
        // After the last entry that sorts with it or before it; before the
        // first entry when none does. A sorted file stays sorted.
        const listcollation::Key key = listcollation::key(entry);
        // The scan runs to the end, so the last fitting place wins. Entries already inserted take
        // part, which puts equal ones one after another.
        qsizetype at = -1, first = -1;
        for (qsizetype k = 0; k < out.size(); ++k) {
            if (!out[k].entry)
                continue;
            if (first < 0)
                first = k;
            if (listcollation::compare(listcollation::key(vbstring::Trim(out[k].text)), key) <= 0)
                at = k + 1;
        }
        out.insert(at >= 0 ? at : first >= 0 ? first : out.size(), {entry, ownEnd, true});
    }
    QString text;
    for (qsizetype k = 0; k < out.size(); ++k) {
        const bool last = k + 1 == out.size();
        // A line that ended the file without a line end needs one once something follows it:
        // "A\r\nB" with C added becomes "A\r\nB\r\nC\r\n".
        text += out[k].text + (out[k].end.isEmpty() && !last ? ownEnd : out[k].end);
    }
    return text;
}

QByteArray encodeText(const QString &text, Encoding encoding)
{
    return EncodedFile::bytesOf(text, encoding);
}

// The text goes out with the line ends it already has; none are added here.
void writeText(const QString &path, const QString &text, Encoding encoding)
{
    savefile::writeWholeOrRaise(path, encodeText(text, encoding));
    EncodedFile::wrote(path, encoding, true);
}

} // namespace SentencesFile
