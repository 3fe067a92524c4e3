#include "platform/files/ProfileCache.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProfileCache {

namespace {

// Files larger than this are read every time rather than held.
constexpr qint64 kMaxHeld = 1024 * 1024;
// More files than the program has settings files means something reads
// many: start again rather than grow.
constexpr qsizetype kMaxFiles = 64;
// A change within this long of a read may carry the same times as the
// read's version (a coarse clock, a FAT disk's two seconds).
constexpr qint64 kRacyNs = 3'000'000'000;

std::atomic<qint64> g_aheadNs{0};

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const Identity &) const = default;
};

qint64 ns(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

Identity identityOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

qint64 nowNs()
{
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return ns(t) + g_aheadNs.load();
}

struct Held {
    Identity identity;
    qint64 readNs = 0;
    Content content;

    // Whether a file of this identity can only be the one read: its last
    // change was long enough before the read.
    bool stands(const Identity &now) const
    {
        return identity == now && readNs - std::max(identity.modifiedNs, identity.changedNs) >= kRacyNs;
    }
};

struct Store {
    QMutex lock; // the error log reads and writes files on another thread
    QHash<QString, Held> files;
};

Store &store()
{
    static Store s;
    return s;
}

const Held *heldFor(const QString &path, const Identity &identity, Held &copy)
{
    Store &s = store();
    const QMutexLocker locker(&s.lock);
    const auto it = s.files.constFind(path);
    if (it == s.files.constEnd() || !it->stands(identity))
        return nullptr;
    copy = *it;
    return &copy;
}

void hold(const QString &path, const Held &held)
{
    Store &s = store();
    const QMutexLocker locker(&s.lock);
    if (s.files.size() >= kMaxFiles)
        s.files.clear();
    s.files.insert(path, held);
}

Content unreadable()
{
    Content c;
    c.exists = true;
    c.readable = false;
    return c;
}

// Reads the open file whole; false when it is larger than the engine takes
// or a read fails.
bool readAll(int fd, qint64 size, QByteArray &bytes)
{
    bytes.resize(qsizetype(std::min(size, kMaxFileSize) + 1));
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            return false;
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return true;
}

// Reads the file; held is filled when it was read and may be held.
Content readFile(const QString &path, Held &held, bool &holdIt)
{
    holdIt = false;
    const int fd = RegularFile::openDescriptor(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? Content{} : unreadable();
    struct stat st {};
    QByteArray bytes;
    const bool read = ::fstat(fd, &st) == 0 && st.st_size <= kMaxFileSize && readAll(fd, st.st_size, bytes);
    ::close(fd);
    if (!read)
        return unreadable();
    Content c;
    c.exists = true;
    // The kind and its doubt as every reader tells them. The text is the
    // engine's own: 8-bit text its bytes, UTF-16 decoded with an odd last
    // byte left out, which the file's one message names (as a line it
    // would be named again).
    EncodedFile::Read told = EncodedFile::toldOf(bytes);
    c.encoding = told.kind;
    c.sure = told.sure;
    c.working = c.encoding == IniEncoding::Kind::CodePage ? bytes : IniEncoding::toWorking(c.encoding, bytes, c.exact);
    c.exactBytes = c.exact;
    // The run's one reading of the file, which every other use of it takes.
    told.clean = !IniEncoding::holdsNoText(c.encoding, c.working) && c.exact;
    if (c.encoding != IniEncoding::Kind::CodePage)
        told.text = QString::fromUtf8(c.working.left(4096));
    else
        told.text = QString::fromLatin1(bytes.left(4096));
    EncodedFile::remember(path, told, bytes.size() < st.st_size);
    held.identity = identityOf(st);
    held.readNs = nowNs();
    held.content = c;
    holdIt = st.st_size <= kMaxHeld && bytes.size() == st.st_size;
    return c;
}

} // namespace

// A file read not sure is written only in the kind read, and only once the
// user said Yes to that (EncodedFile::mayWrite).
Content withConsent(const QString &path, Content c)
{
    if (c.exists && c.readable && !c.sure)
        c.exact = c.exactBytes && EncodedFile::agreed(path);
    return c;
}

Content read(const QString &path)
{
    if (path.isEmpty())
        return {};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode)) {
        // Named once by the opener, and never opened.
        if (RegularFile::refused(path))
            return unreadable();
    } else {
        Held copy;
        if (const Held *held = heldFor(path, identityOf(st), copy))
            return withConsent(path, held->content);
    }
    Held held;
    bool holdIt = false;
    const Content c = readFile(path, held, holdIt);
    if (holdIt)
        hold(path, held);
    return withConsent(path, c);
}

bool missingOrReadable(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return true; // nothing there, not even a link
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0) // a link to nothing is told of
        return false;
    if (!S_ISREG(st.st_mode))
        return false;
    Held copy;
    const Held *held = heldFor(path, identityOf(st), copy);
    return held && held->content.readable;
}

void forget()
{
    Store &s = store();
    const QMutexLocker locker(&s.lock);
    s.files.clear();
}

ClockAhead::ClockAhead(int seconds) : m_previous(g_aheadNs.load())
{
    g_aheadNs = m_previous + qint64(seconds) * 1'000'000'000;
    forget();
}

ClockAhead::~ClockAhead()
{
    g_aheadNs = m_previous;
    forget();
}

} // namespace ProfileCache
