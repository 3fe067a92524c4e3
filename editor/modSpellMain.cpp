#include "editor/modSpellMain.h"

#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "options/basAutoBackUp.h"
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
    const QByteArray lineEnd = TextEncoding::encode(QStringLiteral("\r\n"), kind);
    return f.size() < lineEnd.size() || !f.seek(f.size() - lineEnd.size()) || f.read(lineEnd.size()) != lineEnd;
}

// The characters of a list's blocks in turn: in the encoding its
// byte-order mark names, the mark left out; else in the code page.
class BlockDecoder {
public:
    QString operator()(const QByteArray &block)
    {
        if (m_first) {
            m_first = false;
            for (auto [kind, encoding] : {std::pair{TextEncoding::Kind::Utf8, QStringConverter::Utf8},
                                          std::pair{TextEncoding::Kind::Utf16LE, QStringConverter::Utf16LE},
                                          std::pair{TextEncoding::Kind::Utf16BE, QStringConverter::Utf16BE}})
                if (block.startsWith(TextEncoding::mark(kind))) {
                    m_decoder = QStringDecoder(encoding, QStringConverter::Flag::Default);
                    return m_decoder->decode(block.mid(TextEncoding::mark(kind).size()));
                }
        }
        return m_decoder ? QString(m_decoder->decode(block)) : codepage::toUnicode(block);
    }

private:
    bool m_first = true;
    std::optional<QStringDecoder> m_decoder;
};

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
    // A line a block cuts, or a CR LF split between blocks, waits in the
    // carry for the rest of it. Only the new text is searched (and the CR
    // that may end the carry), so a long line costs its length once.
    QString carry;
    BlockDecoder decoded;
    bool overlong = false; // inside a line far longer than any word: skipped
    qint64 taken = 0; // a file that grows while it is read stops at the bound
    for (;;) {
        const QByteArray block = f.read(std::min(kBlockSize, kMaxWordListBytes - taken));
        taken += block.size();
        if (block.isEmpty()) {
            if (f.error() != QFileDevice::NoError)
                throw AppError(ErrNo::DeviceIO, AppError::standardDescription(ErrNo::DeviceIO));
            break;
        }
        const qsizetype searchFrom = std::max<qsizetype>(0, carry.size() - 1);
        carry += decoded(block);
        qsizetype from = 0;
        for (qsizetype at = carry.indexOf(QLatin1String("\r\n"), searchFrom); at >= 0;
             at = carry.indexOf(QLatin1String("\r\n"), from)) {
            if (!std::exchange(overlong, false) && at - from <= kLongestEntry)
                indexLine(*index, carry.mid(from, at - from));
            from = at + 2;
        }
        carry.remove(0, from);
        if (carry.size() > kLongestEntry) {
            overlong = true;
            carry = carry.right(1); // a CR here may still end the line
        }
    }
    if (!carry.isEmpty() && !overlong && carry.size() <= kLongestEntry)
        indexLine(*index, carry);
}

void AppendAddedWords(const QString &path)
{
    if (gWordListMissing)
        return;
    if (!gAddedWords.isEmpty()) {
        // The words go in the encoding the list is read in.
        const TextEncoding::Kind kind = textfile::markedEncoding(path);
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
