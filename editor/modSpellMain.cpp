#include "editor/modSpellMain.h"

#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "options/basAutoBackUp.h"
#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/textfile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace modSpellMain {

namespace {
constexpr qint64 kBlockSize = 65536;
// Far longer than any word; a longer line is no entry and is skipped.
constexpr qsizetype kLongestEntry = 1000;

// Where the next CR or LF in text stands from `from` on; -1 when none.
qsizetype lineEndIn(const QString &text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
            return i;
    return -1;
}

QChar digitOf(QChar c)
{
    switch (c.unicode()) {
    case 'B': case 'F': case 'P': case 'V':
        return u'1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        return u'2';
    case 'D': case 'T':
        return u'3';
    case 'L':
        return u'4';
    case 'M': case 'N':
        return u'5';
    case 'R':
        return u'6';
    default:
        return QChar();
    }
}

int openErrorNumber(const QFile &f)
{
    return f.error() == QFileDevice::PermissionsError ? ErrNo::PermissionDenied : ErrNo::PathFileAccess;
}

// A file with text and no CR LF (in its encoding) after its last line.
bool lacksLastLineBreak(const QString &path, TextEncoding::Kind kind)
{
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly) || f.size() <= TextEncoding::mark(kind).size())
        return false;
    // Its last line ended by CR LF, LF or CR, as the editor left it.
    const QByteArray lf = TextEncoding::encode(QStringLiteral("\n"), kind), cr = TextEncoding::encode(QStringLiteral("\r"), kind);
    if (f.size() < lf.size() || !f.seek(f.size() - lf.size()))
        return true;
    const QByteArray last = f.read(lf.size());
    return last != lf && last != cr;
}

void indexLine(clsWordTree &index, QString line)
{
    // Lists written by earlier versions end in NUL bytes, with words added
    // after them: the NULs are no part of any word.
    if (line.contains(QChar(u'\0'))) {
        line.remove(QChar(u'\0'));
        if (line.isEmpty())
            return;
    }
    index.Add(SoundCode(line), line);
}
} // namespace

// Character by character, so that no letter turns into two (simple mapping).
QString upperCased(const QString &s)
{
    QString out(s);
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

QString lowerCased(const QString &s)
{
    QString out(s);
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

QString SoundCode(const QString &word)
{
    if (word.isEmpty())
        return QStringLiteral("000 ");
    const QChar first = word.at(0).toUpper();
    QString code = QString(first) + QStringLiteral("000");
    QChar previous = first;
    int next = 1;
    for (int i = 1; i < word.size() && next < 4; ++i) {
        const QChar c = word.at(i).toUpper();
        if (c == previous)
            continue;
        const QChar d = digitOf(c);
        if (!d.isNull())
            code[next++] = d;
        previous = c;
    }
    return code;
}

void LoadWordList(const QString &path)
{
    gWordListMissing = false;
    auto index = std::make_shared<clsWordTree>();
    gWordIndex = index;
    QFile f(path);
    if (!f.exists()) {
        gWordListMissing = true;
        throw AppError(ErrNo::FileNotFound, AppError::standardDescription(ErrNo::FileNotFound));
    }
    RegularFile::require(path);
    // Measured before a byte is read: the time and memory go in the reading.
    if (f.size() > kMaxWordListBytes)
        throw AppError(ErrNo::OutOfMemory,
                       QStringLiteral("The word list \"%1\" cannot be read: it is too large to open (%2). "
                                      "It was left unchanged.")
                           .arg(QDir::toNativeSeparators(path), FileSize::againstLimit(f.size(), kMaxWordListBytes)));
    if (!RegularFile::openOrRaise(f, QIODevice::ReadOnly)) {
        const int n = openErrorNumber(f);
        throw AppError(n, AppError::standardDescription(n));
    }
    // Read as every list is, by the one reader: its kind and doubt told from
    // every byte taken (UTF-16 without a mark and UTF-8 too), kept for the
    // run, and its lines ended by CR LF, LF or CR as the editor left them.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(f.size(), kMaxWordListBytes)));
    while (bytes.size() < kMaxWordListBytes) { // a file that grows while it is read stops at the bound
        const QByteArray block = f.read(std::min(kBlockSize, kMaxWordListBytes - bytes.size()));
        if (block.isEmpty()) {
            if (f.error() != QFileDevice::NoError)
                throw AppError(ErrNo::DeviceIO, AppError::standardDescription(ErrNo::DeviceIO));
            break;
        }
        bytes += block;
    }
    const bool cut = !f.atEnd();
    const EncodedFile::Read read = EncodedFile::fromBytes(bytes);
    EncodedFile::remember(path, read, cut);
    bytes.clear();
    const QString &text = read.text;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype at = lineEndIn(text, from);
        if (at < 0)
            at = text.size();
        // A line far longer than any word is no entry.
        if (at - from <= kLongestEntry)
            indexLine(*index, text.mid(from, at - from));
        from = at + (at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n' ? 2 : 1);
    }
}

void AppendAddedWords(const QString &path)
{
    if (gWordListMissing)
        return;
    if (!gAddedWords.isEmpty()) {
        // The words go in the kind the run read the list in, ended as its
        // lines end; a list read not sure is asked about first, and No
        // leaves it as it is (the words stay in this run's index).
        const EncodedFile::Reading list = EncodedFile::reading(path);
        if (!EncodedFile::mayWrite(path, QStringLiteral("the words you added"))) {
            gAddedWords.clear();
        } else {
            QString text;
            // A list of an earlier version ends in NUL bytes and a user's list
            // may lack its last line end: the first word must not join that line.
            if (lacksLastLineBreak(path, list.kind))
                text = list.lineEnd;
            for (const QString &w : std::as_const(gAddedWords))
                text += w + list.lineEnd;
            const QByteArray bytes = TextEncoding::encode(text, list.kind);
            // Words that did not reach the file stay pending for the next append.
            if (basErrorHandler::AppendToFile(path, bytes)) {
                EncodedFile::wrote(path, list.kind, !list.exists);
                gAddedWords.clear();
            }
        }
    }
    try {
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("Dictionary.txt"));
    } catch (const AppError &) {
        // The drive's copy is a convenience; the file itself is written.
    }
}

} // namespace modSpellMain
