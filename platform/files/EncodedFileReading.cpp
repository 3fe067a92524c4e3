// The run's one reading of each encoded text file (EncodedFile::reading).
#include "platform/files/EncodedFile.h"

#include "platform/files/RegularFile.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <ctime>
#include <optional>
#include <sys/stat.h>

namespace EncodedFile {

namespace {

// A change within this long of a read may carry the same times as the
// version read (a coarse clock): such a reading is checked again.
constexpr qint64 kRacyNs = 3'000'000'000;
// More files than the program reads as text means something reads many:
// start again rather than grow.
constexpr qsizetype kMaxHeld = 256;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const Identity &) const = default;
};

qint64 ns(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nowNs()
{
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return ns(t);
}

// False when nothing regular is at path.
bool identityOf(const QString &path, Identity &out)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out = {st.st_dev, st.st_ino, qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
    return true;
}

struct Held {
    Identity identity;
    // The program wrote this version itself, or read it long enough after
    // its last change: its identity can only be this version's.
    bool trusted = false;
    Reading reading;
};

struct Store {
    QMutex lock; // the error log is appended to from other threads
    QHash<QString, Held> files;
};

Store &store()
{
    static Store s;
    return s;
}

QString keyOf(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The line end of the file's first line; CR LF, the program's, without one.
QString lineEndOf(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

bool ascii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c.unicode() != 0; });
}

void hold(const QString &key, const Held &held)
{
    Store &s = store();
    const QMutexLocker locker(&s.lock);
    if (s.files.size() >= kMaxHeld && !s.files.contains(key))
        s.files.clear();
    s.files.insert(key, held);
}

std::optional<Held> heldFor(const QString &key)
{
    Store &s = store();
    const QMutexLocker locker(&s.lock);
    const auto it = s.files.constFind(key);
    if (it == s.files.constEnd())
        return std::nullopt;
    return *it;
}

// The file read for its reading: at most kReadingBytes of it.
std::optional<Reading> readFor(const QString &path)
{
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = RegularFile::readAtMost(f, kReadingBytes + 1);
    const bool cut = bytes.size() > kReadingBytes;
    Read read;
    if (cut) {
        bytes.truncate(kReadingBytes);
        read = toldOf(bytes);
        // A character cut by the end of what was read is no fault.
        const TextEncoding::Decoded decoded = TextEncoding::decode(bytes.sliced(read.markSize), read.kind);
        read.text = decoded.text;
        read.clean = decoded.clean;
    } else {
        read = fromBytes(bytes);
    }
    remember(path, read, cut);
    return heldFor(keyOf(path)).value_or(Held{}).reading;
}

} // namespace

namespace {

void keep(const QString &path, const Read &read, const Identity &identity, bool trusted, bool cut)
{
    const QString key = keyOf(path);
    Held held;
    held.identity = identity;
    held.trusted = trusted;
    Reading &r = held.reading;
    r.exists = true;
    r.kind = read.kind;
    // The start of a file a reader stopped in does not tell the code page
    // from UTF-8 while it is plain ASCII: the rest may hold either.
    r.sure = read.sure && !(cut && read.kind == Kind::CodePage && ascii(read.text));
    r.clean = read.clean;
    r.lineEnd = lineEndOf(read.text);
    // Read again as the program left it: a Yes given for it still holds.
    if (const std::optional<Held> was = heldFor(key))
        r.agreed = was->reading.agreed && was->reading.kind == r.kind && was->identity == held.identity;
    hold(key, held);
}

} // namespace

void remember(const QString &path, const Read &read, bool cut)
{
    Identity identity;
    if (!identityOf(path, identity))
        return;
    keep(path, read, identity, nowNs() - std::max(identity.modifiedNs, identity.changedNs) >= kRacyNs, cut);
}

void remember(const QString &path, const Read &read, const Version &version, bool cut)
{
    if (!version.known || !version.exists)
        return;
    // The stat the bytes were read after: a change since is another identity.
    const Identity identity{dev_t(version.device), ino_t(version.inode), version.size, version.modifiedNs,
                            version.changedNs};
    keep(path, read, identity, !version.racy, cut);
}

Reading reading(const QString &path)
{
    const QString key = keyOf(path);
    Identity now;
    if (!identityOf(path, now))
        return Reading{};
    if (const std::optional<Held> held = heldFor(key)) {
        if (held->identity == now && held->trusted)
            return held->reading;
    }
    return readFor(path).value_or(Reading{});
}

Kind kindOfReading(const QString &path)
{
    return reading(path).kind;
}

void wrote(const QString &path, Kind kind, bool whole)
{
    const QString key = keyOf(path);
    const std::optional<Held> was = heldFor(key);
    Held held;
    if (!identityOf(path, held.identity) || (!was && !whole)) {
        // Not known: the next use reads it.
        Store &s = store();
        const QMutexLocker locker(&s.lock);
        s.files.remove(key);
        return;
    }
    held.trusted = true;
    Reading &r = held.reading;
    if (was && was->reading.exists && was->reading.kind == kind) {
        r = was->reading;
        // A file written whole from its text holds no byte that is no text;
        // written whole in the kind read, it was asked about where it had to be.
        r.clean = r.clean || whole;
        r.agreed = r.agreed || whole;
    } else {
        // A file the program wrote whole in a kind of its own choosing.
        r.kind = kind;
        if (was)
            r.lineEnd = was->reading.lineEnd;
    }
    r.exists = true;
    hold(key, held);
}

bool mayWrite(const QString &path, const QString &what)
{
    const Reading r = reading(path);
    if (r.settled())
        return true;
    const QString doubt = !r.sure ? doubtOf(r.kind)
                                  : QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(r.kind));
    const QString prompt = QStringLiteral("The file \"%1\" may not be in the encoding it shows in: %2.\r\n\r\n"
                                          "Write %3 into it in %4? No leaves the file as it is.")
                               .arg(QDir::toNativeSeparators(path), doubt, what, writtenName(r.kind));
    if (MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2)
        != MsgBoxResult::Yes)
        return false;
    const QString key = keyOf(path);
    Store &s = store();
    const QMutexLocker locker(&s.lock);
    const auto it = s.files.find(key);
    if (it != s.files.end() && it->reading.kind == r.kind)
        it->reading.agreed = true;
    return true;
}

LogLine logLine(const QString &path, const QString &entry)
{
    LogLine out;
    out.path = path;
    Reading r = reading(path);
    if (!r.sure && TextEncoding::isUtf16(r.kind)) {
        const QFileInfo info(path);
        out.path = info.dir().filePath(info.completeBaseName() + QStringLiteral(" (continued).") + info.suffix());
        r = reading(out.path);
        // The program's own log beside it: written only as sure as it is.
        if (!r.sure && TextEncoding::isUtf16(r.kind))
            return {};
    }
    out.fresh = !r.exists;
    out.kind = r.kind;
    const bool plain = !r.settled() && !TextEncoding::isUtf16(r.kind);
    QString text = heldIn(entry, plain ? Kind::CodePage : r.kind);
    if (plain) {
        QString codes;
        for (const QChar c : std::as_const(text))
            codes += c.unicode() < 0x80 ? QString(c)
                                        : QStringLiteral("<U+%1>").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        text = codes;
    }
    out.bytes = TextEncoding::encode(text + r.lineEnd, r.kind);
    return out;
}

bool agreed(const QString &path)
{
    Identity now;
    const std::optional<Held> held = heldFor(keyOf(path));
    return held && identityOf(path, now) && held->identity == now && held->reading.agreed;
}

void forgetReadings()
{
    Store &s = store();
    const QMutexLocker locker(&s.lock);
    s.files.clear();
}

} // namespace EncodedFile
