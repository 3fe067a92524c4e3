// A file's version as a window read it, and the one rule every rewrite of
// a file from an earlier read goes through (EncodedFile::rewrite).
#include "platform/files/EncodedFile.h"
#include "platform/files/FileLock.h"

#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <ctime>
#include <sys/stat.h>

namespace EncodedFile {

namespace {

// As the run's readings reckon it: a change within this long of a stat may
// share its times with one before it.
constexpr qint64 kRacyNs = 3'000'000'000;

qint64 ns(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nowNs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ns(now);
}

// What one stat says of a file; not there (or not a regular file): exists
// stays false.
Version fromStat(int result, const struct stat &st)
{
    Version v;
    v.known = true;
    if (result != 0 || !S_ISREG(st.st_mode))
        return v;
    v.exists = true;
    v.device = qint64(st.st_dev);
    v.inode = qint64(st.st_ino);
    v.size = qint64(st.st_size);
    v.modifiedNs = ns(st.st_mtim);
    v.changedNs = ns(st.st_ctim);
    v.racy = nowNs() - std::max(v.modifiedNs, v.changedNs) < kRacyNs;
    return v;
}

Version statOf(const QString &path)
{
    struct stat st {};
    const int result = ::stat(QFile::encodeName(path).constData(), &st);
    return fromStat(result, st);
}

Version statOfDescriptor(int fd)
{
    struct stat st {};
    const int result = fd < 0 ? -1 : ::fstat(fd, &st);
    return fromStat(result, st);
}

std::function<void(const QString &)> &readSeam()
{
    static std::function<void(const QString &)> seam;
    return seam;
}

bool sameStat(const Version &a, const Version &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs
           && a.changedNs == b.changedNs;
}

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The row end the file's first row ends with; empty when it has none.
QString firstLineEnd(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QString();
}

// The first letter of text kind cannot hold, empty when it holds them all.
QString firstLetterLacking(const QString &text, Kind kind)
{
    if (kind != Kind::CodePage || codepage::isRepresentable(text))
        return QString();
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!codepage::isRepresentable(one))
            return one;
    }
    return QString();
}

} // namespace

Versioned readVersioned(QFile &file, qint64 maxBytes)
{
    constexpr qint64 kBlock = 1024 * 1024;
    Versioned out;
    // Before the first byte: whatever lands after it shows in the bytes, or
    // later against their digest.
    out.version = statOfDescriptor(file.handle());
    out.bytes = RegularFile::readAtMost(file, maxBytes);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(out.bytes);
    qint64 total = out.bytes.size();
    bool whole = total <= kReadingBytes;
    if (total > maxBytes) {
        out.cut = true;
        out.bytes.truncate(maxBytes);
        while (whole) {
            const QByteArray more = RegularFile::readAtMost(file, kBlock - 1);
            if (more.isEmpty())
                break;
            total += more.size();
            whole = total <= kReadingBytes;
            hash.addData(more);
        }
    }
    if (whole) {
        out.version.size = total;
        out.version.digest = hash.result();
    }
    if (readSeam())
        readSeam()(file.fileName());
    return out;
}

Versioned readVersioned(const QString &path, qint64 maxBytes)
{
    if (RegularFile::kindOf(path) == RegularFile::Kind::Missing) {
        Versioned out;
        out.version.known = true;
        return out;
    }
    RegularFile::require(path);
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    return readVersioned(file, maxBytes);
}

void setReadSeam(std::function<void(const QString &path)> seam)
{
    readSeam() = std::move(seam);
}

Version versionOf(const QString &path, const QByteArray *bytes)
{
    Version v;
    QByteArray now;
    if (RegularFile::kindOf(path) != RegularFile::Kind::Regular) {
        v = statOf(path);
        // Gone since the reader's read: the version is still of its bytes.
        if (bytes && !v.exists) {
            v.exists = true;
            v.size = bytes->size();
            v.digest = digestOf(*bytes);
            v.racy = true;
        }
    } else {
        QFile f(path);
        try {
            if (!RegularFile::open(f, QIODevice::ReadOnly))
                return statOf(path);
            Versioned read = readVersioned(f, bytes ? bytes->size() : kReadingBytes);
            v = read.version;
            now = std::move(read.bytes);
            // Another program's bytes since the reader's: the version is of
            // the reader's, and its stat tells nothing of them.
            if (bytes && (read.cut || now != *bytes)) {
                v.size = bytes->size();
                v.digest = digestOf(*bytes);
                v.racy = true;
            }
        } catch (const AppError &) {
            return statOf(path);
        }
    }
    return v;
}

Version stampOf(const QString &path)
{
    Version v = statOf(path);
    v.racy = false;
    return v;
}

Version stampOf(const QFile &file)
{
    Version v = statOfDescriptor(file.handle());
    v.racy = false;
    return v;
}

Version streamedVersionOf(const QString &path)
{
    // What is no file is left unopened, and unnamed: its writer names it.
    if (RegularFile::kindOf(path) != RegularFile::Kind::Regular)
        return stampOf(path);
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return stampOf(path);
    Version v = stampOf(f);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(1024 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = f.read(piece.data(), piece.size());
        if (n < 0)
            return stampOf(path);
        if (n == 0)
            break;
        hash.addData(QByteArrayView(piece.constData(), n));
        total += n;
    }
    v.size = total;
    v.digest = hash.result();
    return v;
}

bool changedSince(const QString &path, const Version &asRead, Version *now)
{
    if (!asRead.known)
        return false;
    const Version stat = statOf(path);
    bool changed = false;
    Version streamed;
    if (stat.exists != asRead.exists) {
        changed = true;
    } else if (!stat.exists || (sameStat(stat, asRead) && !asRead.racy)) {
        return false;
    } else if (stat.size != asRead.size) {
        // Times alone do not decide: the same bytes written again lose
        // nothing, and a change in the tick of the read shows in its bytes.
        changed = true;
    } else if (asRead.digest.isEmpty()) {
        changed = !sameStat(stat, asRead);
    } else {
        streamed = streamedVersionOf(path);
        changed = streamed.digest.isEmpty() ? !sameStat(stat, asRead) : streamed.digest != asRead.digest;
    }
    if (changed && now)
        *now = streamed.digest.isEmpty() ? streamedVersionOf(path) : streamed;
    return changed;
}

Overwrite overwrite(const QString &path, const Version &asRead, Kind kindRead, const QString &text,
                    const QString &what)
{
    Overwrite out;
    out.kind = kindRead;
    // Nothing another program wrote stands there to be lost: a file removed
    // is written anew, and what is no file is refused by the writer, named.
    if (RegularFile::kindOf(path) != RegularFile::Kind::Regular || !changedSince(path, asRead))
        return out;
    out.changed = true;
    // The file as it stands now, read again for its kind and row end; the
    // question is about these bytes, and a Yes holds for them alone.
    Read now;
    try {
        const Versioned read = readVersioned(path, kReadingBytes);
        out.now = read.version;
        if (read.cut) {
            now = toldOf(read.bytes);
            const TextEncoding::Decoded decoded = TextEncoding::decode(read.bytes.sliced(now.markSize), now.kind);
            now.text = decoded.text;
            now.clean = decoded.clean;
        } else {
            now = fromBytes(read.bytes);
        }
        remember(path, now, out.now, read.cut);
    } catch (const AppError &) {
        // Not readable now: it is asked about as changed, in the kind read.
        now.kind = kindRead;
        out.now = statOf(path);
    }
    out.lineEnd = firstLineEnd(now.text);
    const QString lacking = firstLetterLacking(text, now.kind);
    QString kindSaid;
    if (!lacking.isEmpty()) {
        kindSaid = QStringLiteral(" It is in %1 now, which cannot hold every letter of %2 (\"%3\"): Yes writes it "
                                  "in %4, as it was read.")
                       .arg(TextEncoding::name(now.kind), what, lacking, writtenName(kindRead));
    } else {
        out.kind = now.kind;
        if (!now.settled()) {
            QString doubt = !now.sure ? doubtOf(now.kind)
                                      : QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(now.kind));
            doubt[0] = doubt[0].toUpper();
            kindSaid = QStringLiteral(" %1: Yes writes %2 in %3 as it shows.").arg(doubt, what, writtenName(now.kind));
        } else {
            kindSaid = QStringLiteral(" Yes writes %1 in %2, the file's encoding now.").arg(what, writtenName(now.kind));
        }
    }
    out.go = mayWriteOverChange(
        path, what + QStringLiteral(" was read"),
        QStringLiteral(": what it holds now is not shown here, and saving writes %1 as shown over it.%2").arg(what, kindSaid),
        what);
    return out;
}

bool mayWriteOverChange(const QString &path, const QString &since, const QString &said, const QString &what,
                        const QString &noAlso)
{
    const QString asked = QStringLiteral("The file \"%1\" has changed since %2 (another program may have saved it)%3"
                                         "\r\n\r\nSave %4 anyway? No leaves the file as it is%5.")
                              .arg(QDir::toNativeSeparators(path), since, said, what, noAlso);
    return MsgBox(asked, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2)
           == MsgBoxResult::Yes;
}

QString Target::ended(const QString &text) const
{
    if (lineEnd.isEmpty())
        return text;
    static const QRegularExpression rowEnd(QStringLiteral("\r\n|\r|\n"));
    return QString(text).replace(rowEnd, lineEnd);
}

Rewrite rewrite(const QString &path, const Version &asRead, Kind kindRead, const QString &text, const QString &what,
                const Maker &make, const Writer &writer)
{
    Rewrite out;
    out.target.kind = kindRead;
    Version against = asRead;
    for (;;) {
        const std::optional<QByteArray> bytes = make(out.target);
        if (!bytes)
            return out;
        // The moment of writing: nothing runs between this look and the
        // write, and another copy of the program that rewrites the file
        // waits its turn. A file removed is written anew, and what is no
        // file is refused by the writer, named.
        std::optional<savefile::FileLock> turn;
        try {
            turn.emplace(path);
        } catch (const savefile::LockCancelled &) {
            // The user let the busy file be: the Save ends as on No.
            return out;
        }
        if (RegularFile::kindOf(path) == RegularFile::Kind::Regular && changedSince(path, against)) {
            // Not held while the user answers.
            turn.reset();
            const Overwrite over = overwrite(path, against, kindRead, text, what);
            if (!over.go)
                return out;
            // Yes is for the file the question named: made again for it,
            // and looked at again before it is written over.
            if (over.changed) {
                out.target = {over.kind, true, over.lineEnd};
                against = over.now;
            }
            continue;
        }
        const bool whole = writer ? writer(*bytes) : (savefile::writeWholeOrRaise(path, *bytes), true);
        wrote(path, out.target.kind, whole);
        out.written = true;
        out.bytes = *bytes;
        if (whole) {
            // Of the bytes written: a change landing after the rename shows
            // against them, whatever its times.
            out.version = statOf(path);
            out.version.size = bytes->size();
            out.version.digest = digestOf(*bytes);
            out.version.racy = true;
        } else {
            // The start replaced: the file as it stands, its start the bytes
            // written, or it changed meanwhile and the next Save asks.
            Versioned now;
            try {
                now = readVersioned(path, bytes->size());
            } catch (const AppError &) {
                now.version = statOf(path);
            }
            out.version = now.version;
            if (now.bytes != *bytes) {
                out.version.digest = digestOf(*bytes);
                out.version.racy = true;
            }
        }
        return out;
    }
}

} // namespace EncodedFile
