#include "documents/LibraryFile.h"

#include "app/basErrorHandler.h"
#include "estimate/basRtfRandom.h"
#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/ToldOnce.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>

#include <sys/stat.h>

namespace LibraryFile {

namespace {

// The line a library's part ends with, named as its own.
const QByteArray kPartEnd("xxEnd of ");

// The byte count of a \binN word at i (its data is skipped unread), or -1.
qsizetype binaryLength(const QByteArray &bytes, qsizetype &i)
{
    if (bytes.mid(i + 1, 3) != "bin")
        return -1;
    qsizetype p = i + 4;
    qint64 length = 0;
    while (p < bytes.size() && bytes[p] >= '0' && bytes[p] <= '9' && length <= bytes.size())
        length = length * 10 + (bytes[p++] - '0');
    if (p < bytes.size() && bytes[p] == ' ')
        ++p;
    i = p - 1;
    return qsizetype(length);
}

// Whether nothing but what editors leave after a document (blanks, line
// ends, NULs) follows from. A group that closes before that is a brace lost
// or added: reading up to it would take a part of the file for the whole.
bool endingByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

bool onlyEndingAfter(const QByteArray &bytes, qsizetype from)
{
    for (qsizetype i = from; i < bytes.size(); ++i)
        if (!endingByte(bytes[i]))
            return false;
    return true;
}

// What the file at path holds within most bytes, read again to say why it
// could not be opened; more than most when it holds more. notOpened says
// why the system would not open it, empty when it opened.
QByteArray readAgain(const QString &path, qint64 most, QString &notOpened)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly)) {
        notOpened = file.errorString();
        return {};
    }
    return RegularFile::readAtMost(file, most);
}

// Whether the file at path has changed since the user was last told of it:
// its size, its time and its first and last bytes, all had without reading
// it whole.
bool notToldYet(const QString &path)
{
    constexpr qint64 kEnds = 4096;
    struct stat st {};
    QByteArray state;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        state = QByteArray::number(qint64(st.st_size)) + ':' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ':';
    QFile file(path);
    if (RegularFile::open(file, QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(file.read(kEnds));
        if (file.size() > kEnds && file.seek(file.size() - kEnds))
            hash.addData(file.read(kEnds));
        state += hash.result();
    }
    return ToldOnce::first(QStringLiteral("unreadable library"), path, state);
}

// Where the rich text's outer group closes, walked as its reader walks it
// (a picture's bytes skipped); -1 when it never does. depth: the groups
// still open where the walk ended.
qsizetype outerGroupEnd(const QByteArray &bytes, int &depth)
{
    depth = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\\') {
            const qsizetype data = binaryLength(bytes, i);
            if (data >= 0)
                i += data;
            else if (i + 1 < bytes.size() && (bytes[i + 1] == '{' || bytes[i + 1] == '}' || bytes[i + 1] == '\\'))
                ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

bool isWhole(const QByteArray &bytes)
{
    if (!rtf::RtfReader::isRtf(bytes))
        return false;
    int depth = 0;
    const qsizetype end = outerGroupEnd(bytes, depth);
    return end >= 0 && onlyEndingAfter(bytes, end + 1);
}

QString whereBroken(const QByteArray &bytes)
{
    // at: the byte's place, counted from 0.
    const auto place = [&](qsizetype at) {
        const qsizetype before = bytes.lastIndexOf(kPartEnd, std::max<qsizetype>(0, at - 1));
        QString part = QStringLiteral("in its first part");
        if (before >= 0) {
            // The line's text runs to the next control word or group; line
            // ends in rich text are no text.
            QByteArray name;
            for (qsizetype to = before; to < bytes.size() && name.size() < 80; ++to) {
                const char c = bytes[to];
                if (c == '\\' || c == '{' || c == '}')
                    break;
                if (c != '\r' && c != '\n')
                    name += c;
            }
            part = QStringLiteral("in the part after \"%1\"").arg(QString::fromLatin1(name).trimmed());
        }
        const qsizetype lines = std::count(bytes.cbegin(), bytes.cbegin() + at, '\n');
        return QStringLiteral("byte %L1 (line %L2), %3").arg(at + 1).arg(lines + 1).arg(part);
    };
    if (!rtf::RtfReader::isRtf(bytes))
        return QStringLiteral("it does not start as rich text (\"{\\rtf\"): reading stopped at byte 1 (line 1)");
    int depth = 0;
    const qsizetype i = outerGroupEnd(bytes, depth);
    if (i >= 0) {
        qsizetype more = i + 1;
        while (more < bytes.size() && endingByte(bytes[more]))
            ++more;
        if (more < bytes.size())
            return QStringLiteral("its rich text closes at %1, and more follows from byte %L2 (a brace lost or "
                                  "added)")
                .arg(place(i))
                .arg(more + 1);
    }
    return QStringLiteral("it is cut short: it ends at %1, with %L2 group%3 of its rich text still open")
        .arg(place(bytes.size() - 1))
        .arg(depth)
        .arg(depth == 1 ? QString() : QStringLiteral("s"));
}

void tellUnreadable(const QString &path, const QString &kind, const QString &procedure, qint64 most)
{
    const qint64 size = QFileInfo(path).size();
    QString why = QStringLiteral("the file is damaged or incomplete");
    int number = basRtfRandom::InvalidFileFormat;
    bool tooLarge = size > most;
    bool whole = false;
    QString notOpened;
    try {
        if (!tooLarge) {
            const QByteArray bytes = readAgain(path, most, notOpened);
            tooLarge = bytes.size() > most;
            whole = isWhole(bytes);
            if (!whole && !tooLarge && notOpened.isEmpty())
                why += QStringLiteral(": ") + whereBroken(bytes);
        }
    } catch (const std::bad_alloc &) {
        whole = true;
    } catch (const AppError &) {
        // Not read again: said as damaged.
    }
    if (!notOpened.isEmpty()) {
        why = notOpened;
        why[0] = why[0].toLower();
        number = ErrNo::PathFileAccess;
    } else if (tooLarge) {
        why = QStringLiteral("it is too large to open (%1)").arg(FileSize::overLimit(size, most));
        number = ErrNo::OutOfMemory;
    } else if (whole) {
        why = QStringLiteral("there was not enough memory to open it (%1)").arg(FileSize::megabytes(size));
        number = ErrNo::OutOfMemory;
    }
    basErrorHandler::LogError(number,
                              QStringLiteral("The %1 \"%2\" cannot be read: %3. It was left unchanged.")
                                  .arg(kind, QDir::toNativeSeparators(path), why),
                              procedure, 0);
}

bool fits(const QString &path, qint64 most)
{
    return QFileInfo(path).size() <= most;
}

bool load(RichTextBox *box, const QString &path, const QString &kind, const QString &procedure,
          EncodedFile::Version *version)
{
    QFile file(path);
    // A missing file fails as the box's own load does; so does a pipe,
    // never opened. A file the system will not open is named with its reason.
    if (RegularFile::kindOf(path) == RegularFile::Kind::Missing || RegularFile::isSpecial(path)) {
        box->setFileName(path);
        return true;
    }
    if (!RegularFile::open(file, QIODevice::ReadOnly)) {
        box->setText(QString());
        if (notToldYet(path))
            tellUnreadable(path, kind, procedure);
        return false;
    }
    // Measured before a byte is read: the time and memory go in the reading.
    try {
        if (file.size() <= kMaxBytes) {
            const EncodedFile::Versioned read = EncodedFile::readVersioned(file, kMaxBytes);
            // An empty file holds nothing to lose: an empty library.
            const bool empty = read.bytes.isEmpty();
            if (empty || (!read.cut && isWhole(read.bytes))) {
                if (empty)
                    box->setText(QString());
                else
                    box->setTextRTFBytes(read.bytes);
                if (version)
                    *version = read.version;
                return true;
            }
        }
    } catch (const std::bad_alloc &) {
        // What the reading held is freed by now; nothing of it is kept.
    } catch (const AppError &) {
        // A read that failed halfway: said as damaged.
    }
    file.close();
    box->setText(QString());
    if (notToldYet(path))
        tellUnreadable(path, kind, procedure);
    return false;
}

std::optional<EncodedFile::Version> save(RichTextBox *box, const QString &path, const EncodedFile::Version &asRead,
                                         const QString &what)
{
    const QByteArray bytes = box->TextRTFBytes();
    if (bytes.size() > kMaxBytes)
        Raise(ErrNo::OutOfMemory,
              QStringLiteral("%1 would be too large to open again (%2). Nothing was saved.\r\nTake a picture or "
                             "some text out of what you save, or use a smaller copy of a picture (fewer pixels, or "
                             "saved as JPEG), then save again.")
                  .arg(QDir::toNativeSeparators(path), FileSize::againstLimit(bytes.size(), kMaxBytes)));
    // Rich text is its own bytes in whatever kind the rule would write text.
    const EncodedFile::Rewrite written = EncodedFile::rewrite(
        path, asRead, EncodedFile::Kind::CodePage, QString(), what,
        [&](const EncodedFile::Target &) { return std::optional<QByteArray>(bytes); },
        [&](const QByteArray &made) {
            savefile::saveDocumentOrRaise(path, made);
            return true;
        });
    if (!written.written)
        return std::nullopt;
    return written.version;
}

} // namespace LibraryFile
