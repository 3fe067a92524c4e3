// A file's version as a window read it, and the check every Save of a
// whole list or worksheet makes against it (EncodedFile::overwrite).
#include "platform/files/EncodedFile.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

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

// What one stat says of the file at path; not there (or not a regular
// file): exists stays false.
Version statOf(const QString &path)
{
    Version v;
    v.known = true;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return v;
    v.exists = true;
    v.device = qint64(st.st_dev);
    v.inode = qint64(st.st_ino);
    v.size = qint64(st.st_size);
    v.modifiedNs = ns(st.st_mtim);
    v.changedNs = ns(st.st_ctim);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    v.racy = ns(now) - std::max(v.modifiedNs, v.changedNs) < kRacyNs;
    return v;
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

// The digest of the file at path, read whole; empty past kReadingBytes or
// when it cannot be read.
QByteArray digestOfFile(const QString &path)
{
    // What is no file is left unopened, and unnamed: its writer names it.
    if (RegularFile::kindOf(path) != RegularFile::Kind::Regular)
        return QByteArray();
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly) || f.size() > kReadingBytes)
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QByteArray();
    return hash.result();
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

Version versionOf(const QString &path, const QByteArray *bytes)
{
    Version v = statOf(path);
    if (v.exists)
        v.digest = bytes && bytes->size() == v.size ? digestOf(*bytes) : digestOfFile(path);
    return v;
}

bool changedSince(const QString &path, const Version &asRead)
{
    if (!asRead.known)
        return false;
    const Version now = statOf(path);
    if (now.exists != asRead.exists)
        return true;
    if (!now.exists)
        return false;
    if (sameStat(now, asRead) && !asRead.racy)
        return false;
    // Times alone do not decide: the same bytes written again lose nothing,
    // and a change in the tick of the read shows in its bytes.
    if (now.size != asRead.size)
        return true;
    const QByteArray digest = digestOfFile(path);
    return digest.isEmpty() || asRead.digest.isEmpty() ? !sameStat(now, asRead) : digest != asRead.digest;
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
    // The file as it stands now, read again for its kind.
    const Reading now = reading(path);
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
    const QString said = QStringLiteral("The file \"%1\" has changed since %2 was read (another program may have "
                                        "saved it): what it holds now is not shown here, and saving writes %2 as "
                                        "shown over it.%3\r\n\r\nSave %2 anyway? No leaves the file as it is.")
                             .arg(QDir::toNativeSeparators(path), what, kindSaid);
    if (MsgBox(said, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2)
        != MsgBoxResult::Yes)
        out.go = false;
    return out;
}

} // namespace EncodedFile
