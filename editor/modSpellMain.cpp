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
#include <QStringDecoder>

#include <algorithm>
#include <optional>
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
    // Read as every list is: in the encoding the one reader tells from its
    // bytes (UTF-16 without a mark and UTF-8 too), its lines ended by CR LF,
    // LF or CR as the editor that saved it left them. In blocks: a line a
    // block cuts, or a CR LF split between blocks, waits in the carry, and
    // only the new text is searched, so a long line costs its length once.
    const EncodedFile::Kind kind = EncodedFile::kindOf(path);
    std::optional<QStringDecoder> decoder;
    if (kind != EncodedFile::Kind::CodePage)
        decoder.emplace(TextEncoding::isUtf16(kind) ? (kind == EncodedFile::Kind::Utf16LE || kind == EncodedFile::Kind::Utf16LENoMark
                                                           ? QStringConverter::Utf16LE : QStringConverter::Utf16BE)
                                                    : QStringConverter::Utf8,
                        QStringConverter::Flag::Default); // the mark left out
    QString carry;
    bool overlong = false; // inside a line far longer than any word: skipped
    qint64 taken = 0;      // a file that grows while it is read stops at the bound
    for (;;) {
        const QByteArray block = f.read(std::min(kBlockSize, kMaxWordListBytes - taken));
        taken += block.size();
        if (block.isEmpty()) {
            if (f.error() != QFileDevice::NoError)
                throw AppError(ErrNo::DeviceIO, AppError::standardDescription(ErrNo::DeviceIO));
            break;
        }
        const qsizetype searchFrom = std::max<qsizetype>(0, carry.size() - 1);
        carry += decoder ? QString(decoder->decode(block)) : codepage::toUnicode(block);
        qsizetype from = 0;
        for (qsizetype at = lineEndIn(carry, searchFrom); at >= 0; at = lineEndIn(carry, from)) {
            // A CR last in the carry may have its LF in the next block.
            if (carry[at] == u'\r' && at + 1 == carry.size())
                break;
            if (!std::exchange(overlong, false) && at - from <= kLongestEntry)
                indexLine(*index, carry.mid(from, at - from));
            from = at + (carry[at] == u'\r' && carry[at + 1] == u'\n' ? 2 : 1);
        }
        carry.remove(0, from);
        if (carry.size() > kLongestEntry) {
            overlong = true;
            carry = carry.right(1); // a CR here may still end the line
        }
    }
    if (carry.endsWith(u'\r'))
        carry.chop(1);
    if (!carry.isEmpty() && !overlong && carry.size() <= kLongestEntry)
        indexLine(*index, carry);
}

void AppendAddedWords(const QString &path)
{
    if (gWordListMissing)
        return;
    if (!gAddedWords.isEmpty()) {
        // The words go in the encoding the list is read in.
        const TextEncoding::Kind kind = EncodedFile::appendKind(path);
        QString text;
        // A list of an earlier version ends in NUL bytes and a user's list
        // may lack its last CR LF: the first word must not join that line.
        if (lacksLastLineBreak(path, kind))
            text = QStringLiteral("\r\n");
        for (const QString &w : std::as_const(gAddedWords))
            text += w + QStringLiteral("\r\n");
        const QByteArray bytes = TextEncoding::encode(text, kind);
        // Words that did not reach the file stay pending for the next append.
        if (basErrorHandler::AppendToFile(path, bytes))
            gAddedWords.clear();
    }
    try {
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("Dictionary.txt"));
    } catch (const AppError &) {
        // The drive's copy is a convenience; the file itself is written.
    }
}

} // namespace modSpellMain
