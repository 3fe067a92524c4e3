#include "platform/files/privateprofile.h"

#include "platform/files/EncodedFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/IniEncoding.h"
#include "platform/files/ProfileCache.h"
#include "platform/files/RegularFile.h"
#include "platform/runtime/codepage.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <optional>

namespace privateprofile {

namespace {

// Settings files are small; a larger one is outside input and is refused
// like an unreadable file.
constexpr qint64 kMaxFileSize = ProfileCache::kMaxFileSize;

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

enum class Kind { Blank, Other, Header, Key, Comment };

// One line of the file as offsets into its bytes: [start, end) is its text,
// the next line starts at next. Nothing is copied until a caller asks for a
// name or value.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    Kind kind = Kind::Blank;
    qsizetype nameFrom = 0, nameTo = 0;   // header or key name, blanks trimmed
    qsizetype valueFrom = 0, valueTo = 0; // key value, blanks trimmed
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

QString trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// The file's text for the engine (IniEncoding), as ProfileCache holds it: a
// file in the code page or UTF-8 as its bytes, UTF-16 as UTF-8. The byte
// order mark is left out, and a change writes it back with the text in the
// file's own encoding.
class Bytes {
public:
    bool exists = false;
    bool readable = true;
    const char *data = nullptr;
    qsizetype size = 0;
    IniEncoding::Kind encoding = IniEncoding::Kind::CodePage;
    bool exact = true; // the file can be written back from the text
    bool sure = true;  // the file's bytes told their encoding
    bool awaitsYes = false; // written back once the user agrees (EncodedFile::mayWrite)

    // The text of a transaction open on the file, when there is one.
    ProfileTransaction::Text *pending = nullptr;

    explicit Bytes(const QString &path) : Bytes(path, ProfileTransaction::pending(path)) {}

    // The file on disk with text null, else the transaction's text.
    Bytes(const QString &path, ProfileTransaction::Text *text) : pending(text)
    {
        if (path.isEmpty())
            return;
        if (pending) {
            if (!pending->loaded)
                load(*pending, path);
            exists = pending->exists;
            readable = pending->readable;
            encoding = pending->encoding;
            exact = pending->exact;
            sure = pending->sure;
            m_copy = pending->bytes;
            data = m_copy.constData();
            size = m_copy.size();
            return;
        }
        const ProfileCache::Content c = ProfileCache::read(path);
        exists = c.exists;
        readable = c.readable;
        encoding = c.encoding;
        exact = c.exact;
        sure = c.sure;
        awaitsYes = !c.exact && c.exactBytes;
        m_copy = c.working;
        data = m_copy.constData();
        size = m_copy.size();
    }
    QString text(qsizetype from, qsizetype to) const
    {
        return IniEncoding::decode(encoding, QByteArrayView(data + from, to - from));
    }
    QByteArray encoded(const QString &text) const { return IniEncoding::encode(encoding, text); }
    // A value in place of old (empty for a new key): see valueBytes.
    QByteArray encodedValue(const QString &value, QByteArrayView old = {}) const;

    // Does [from, to) spell name, ignoring case?
    bool spells(qsizetype from, qsizetype to, const QString &name) const
    {
        if (encoding != IniEncoding::Kind::CodePage)
            return SameName(text(from, to), name);
        if (to - from != name.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (!sameLetter(QChar(codepage::byteToChar(uchar(data[from + i]))), name[i]))
                return false;
        return true;
    }

    Line lineAt(qsizetype pos) const;

    // The line of the file that the byte at pos stands in, from 1. Counted
    // on from the last call, so a pass through the file in order counts
    // each byte once.
    qsizetype lineNumber(qsizetype pos) const
    {
        if (pos < m_numberedTo)
            m_numberedTo = m_endsBefore = 0;
        for (qsizetype i = m_numberedTo; i < pos && i < size; ++i)
            if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n')))
                ++m_endsBefore;
        m_numberedTo = pos;
        return m_endsBefore + 1;
    }

    // The end of a line added to the file: the one its first line ends in,
    // so that a file an editor saved with LF or CR stays so; CR LF in a
    // file without one.
    QByteArray lineEnd() const
    {
        for (qsizetype i = 0; i < size; ++i) {
            if (data[i] == '\n')
                return QByteArrayLiteral("\n");
            if (data[i] == '\r')
                return i + 1 < size && data[i + 1] == '\n' ? kCrLf : QByteArrayLiteral("\r");
        }
        return kCrLf;
    }

    // Whether bytes are the file's text as it is.
    bool holds(const QByteArray &bytes) const
    {
        return exists && QByteArrayView(data, size) == QByteArrayView(bytes);
    }

private:
    static void load(ProfileTransaction::Text &text, const QString &path);

    QByteArray m_copy;
    mutable qsizetype m_numberedTo = 0;
    mutable qsizetype m_endsBefore = 0;
};

// The bytes of a value of text that reads as value and holds bytes that
// are no text, if there is one.
std::optional<QByteArray> heldValue(IniEncoding::Kind kind, QByteArrayView text, const QString &value)
{
    if (!IniEncoding::holdsNoText(kind, text))
        return std::nullopt;
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        QByteArrayView line = text.sliced(pos, end - pos);
        pos = end + 1;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        line = line.sliced(eq + 1);
        while (!line.isEmpty() && isBlank(line.front()))
            line = line.sliced(1);
        while (!line.isEmpty() && isBlank(line.back()))
            line.chop(1);
        if (IniEncoding::holdsNoText(kind, line) && IniEncoding::decode(kind, line) == value)
            return line.toByteArray();
    }
    return std::nullopt;
}

// A byte that is no text stays only where it stood: in the value as read
// (changed elsewhere or not), or in a value of this file written unchanged
// under another key (a list's entries moving down). Anywhere else it is the
// sign.
QByteArray Bytes::encodedValue(const QString &value, QByteArrayView old) const
{
    if (encoding == IniEncoding::Kind::CodePage || !value.contains(QChar::ReplacementCharacter))
        return encoded(value);
    const QByteArray over = IniEncoding::encodeOver(encoding, value, old);
    if (IniEncoding::holdsNoText(encoding, old) && !over.contains("\xEF\xBF\xBD"))
        return over;
    if (auto held = heldValue(encoding, QByteArrayView(data, size), value))
        return *held;
    if (pending)
        if (auto held = heldValue(encoding, pending->original, value))
            return *held;
    return over;
}

void Bytes::load(ProfileTransaction::Text &text, const QString &path)
{
    text.loaded = true;
    const Bytes onDisk(path, nullptr);
    text.existed = text.exists = onDisk.exists;
    text.readable = onDisk.readable;
    text.refused = onDisk.exists && !QFileInfo(path).isWritable();
    text.encoding = onDisk.encoding;
    text.exact = onDisk.exact;
    text.sure = onDisk.sure;
    if (onDisk.readable)
        text.original = text.bytes = QByteArray(onDisk.data, onDisk.size);
}

Line Bytes::lineAt(qsizetype pos) const
{
    Line l;
    l.start = pos;
    qsizetype i = pos;
    while (i < size && data[i] != '\r' && data[i] != '\n')
        ++i;
    l.end = i;
    l.next = i;
    if (i < size)
        l.next = (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? i + 2 : i + 1;
    qsizetype b = l.start;
    qsizetype e = l.end;
    while (b < e && isBlank(data[b]))
        ++b;
    while (e > b && isBlank(data[e - 1]))
        --e;
    const auto trimmed = [&](qsizetype &from, qsizetype &to) {
        while (from < to && isBlank(data[from]))
            ++from;
        while (to > from && isBlank(data[to - 1]))
            --to;
    };
    if (b == e) {
        l.kind = Kind::Blank;
    } else if (data[b] == '[') {
        l.kind = Kind::Header;
        qsizetype close = b + 1;
        while (close < e && data[close] != ']')
            ++close;
        l.nameFrom = b + 1;
        l.nameTo = close;
        trimmed(l.nameFrom, l.nameTo);
    } else if (data[b] == ';') {
        l.kind = Kind::Comment;
    } else {
        qsizetype eq = b;
        while (eq < e && data[eq] != '=')
            ++eq;
        l.nameFrom = b;
        if (eq == e) {
            l.kind = Kind::Other; // a line of the section without a value
            l.nameTo = e;
            return l;
        }
        l.kind = Kind::Key;
        l.nameTo = eq;
        trimmed(l.nameFrom, l.nameTo);
        l.valueFrom = eq + 1;
        l.valueTo = e;
        trimmed(l.valueFrom, l.valueTo);
    }
    return l;
}

// The first header named section; nullopt when there is none.
std::optional<Line> findSection(const Bytes &f, const QString &section)
{
    for (qsizetype pos = 0; pos < f.size;) {
        const Line l = f.lineAt(pos);
        if (l.kind == Kind::Header && f.spells(l.nameFrom, l.nameTo, section))
            return l;
        pos = l.next;
    }
    return std::nullopt;
}

// Calls visit(line) for each line of the section after its header, up to
// the next header; visit returns false to stop.
template <typename Visit>
void forEachInSection(const Bytes &f, const Line &header, Visit visit)
{
    for (qsizetype pos = header.next; pos < f.size;) {
        const Line l = f.lineAt(pos);
        if (l.kind == Kind::Header || !visit(l))
            return;
        pos = l.next;
    }
}

std::optional<Line> findKey(const Bytes &f, const Line &header, const QString &key)
{
    std::optional<Line> found;
    forEachInSection(f, header, [&](const Line &l) {
        if (l.kind == Kind::Key && f.spells(l.nameFrom, l.nameTo, key))
            found = l;
        return !found;
    });
    return found;
}

// Calls open(name) at the first header of each name, then visit(line) for
// each line of that section. A section without a name, or one after another
// of its name, is one that no read reaches: its lines are passed over.
template <typename Open, typename Visit>
void forEachReadSection(const Bytes &f, Open open, Visit visit)
{
    QSet<QString> seen;
    bool reached = false;
    for (qsizetype pos = 0; pos < f.size;) {
        const Line l = f.lineAt(pos);
        pos = l.next;
        if (l.kind != Kind::Header) {
            if (reached)
                visit(l);
            continue;
        }
        const QString name = f.text(l.nameFrom, l.nameTo);
        const QString folded = name.toCaseFolded();
        reached = !name.isEmpty() && !seen.contains(folded);
        if (reached) {
            seen.insert(folded);
            open(name);
        }
    }
}

// Gathers a section's keys as a read gives them: AsRead gives a name that
// stands twice the value of its first line, as a read of it finds.
class KeyGatherer {
public:
    KeyGatherer(const Bytes &f, Values values) : m_f(f), m_values(values) {}

    void startSection(KeyValues *keys)
    {
        m_keys = keys;
        m_first.clear();
    }
    void add(const Line &l)
    {
        if (l.kind != Kind::Key)
            return;
        const QString name = m_f.text(l.nameFrom, l.nameTo);
        const QString value = unquotedValue(l);
        if (m_values == Values::OfEachLine) {
            m_keys->append({name, value});
            return;
        }
        const QString folded = name.toCaseFolded();
        auto it = m_first.constFind(folded);
        if (it == m_first.constEnd())
            it = m_first.insert(folded, value);
        m_keys->append({name, *it});
    }

private:
    QString unquotedValue(const Line &l) const;

    const Bytes &m_f;
    const Values m_values;
    KeyValues *m_keys = nullptr;
    QHash<QString, QString> m_first; // folded name -> the value a read finds
};

// The section's last key line, or its header when it has none.
Line lastKeyLine(const Bytes &f, const Line &header)
{
    Line last = header;
    forEachInSection(f, header, [&](const Line &l) {
        if (l.kind == Kind::Key)
            last = l;
        return true;
    });
    return last;
}

// Arguments are C strings to the platform: they end at the first NUL. CR and
// LF would start a new line in the file, so they become blanks.
QString argument(const QString &s)
{
    QString out = s.left(s.indexOf(QChar(u'\0')));
    out.replace(u'\r', u' ').replace(u'\n', u' ');
    return out;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString KeyGatherer::unquotedValue(const Line &l) const
{
    return unquoted(m_f.text(l.valueFrom, l.valueTo));
}

// The first n units of text, one fewer where the nth would be the first
// half of a pair: a cut never leaves half a character, which no file can
// hold and which would come back as U+FFFD.
QString leftWhole(const QString &text, qsizetype n)
{
    if (n <= 0)
        return QString();
    if (n < text.size() && text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n);
}

QString cutValue(const QString &text, int bufferSize)
{
    return leftWhole(text, bufferSize - 1);
}

// A list and its closing NUL must fit; otherwise the platform keeps
// bufferSize - 2 characters.
QString cutList(const QString &list, int bufferSize)
{
    if (bufferSize <= 0)
        return QString();
    if (list.size() + 1 <= bufferSize)
        return list;
    return leftWhole(list, bufferSize - 2);
}

QString sectionNames(const Bytes &f)
{
    QString list;
    for (qsizetype pos = 0; pos < f.size;) {
        const Line l = f.lineAt(pos);
        if (l.kind == Kind::Header)
            list += f.text(l.nameFrom, l.nameTo) + QChar(u'\0');
        pos = l.next;
    }
    return list;
}

// The key names of a section; with values, its lines as name=value, and a
// line without "=" as it stands.
QString keyList(const Bytes &f, const QString &section, bool withValues)
{
    const std::optional<Line> header = findSection(f, section);
    if (!header)
        return QString();
    QString list;
    forEachInSection(f, *header, [&](const Line &l) {
        if (l.kind == Kind::Key) {
            list += f.text(l.nameFrom, l.nameTo);
            if (withValues)
                list += u'=' + f.text(l.valueFrom, l.valueTo);
            list += QChar(u'\0');
        } else if (l.kind == Kind::Other && withValues) {
            list += f.text(l.nameFrom, l.nameTo) + QChar(u'\0');
        }
        return true;
    });
    return list;
}

// The bytes with [from, to) replaced by text.
QByteArray spliced(const Bytes &f, qsizetype from, qsizetype to, const QByteArray &text)
{
    QByteArray out;
    out.reserve(f.size - (to - from) + text.size());
    out.append(f.data, from);
    out.append(text);
    out.append(f.data + to, f.size - to);
    return out;
}

// A new line at pos, which is the start of a line or the end of the file;
// the line before it gets a line end if it has none.
QByteArray withLineAt(const Bytes &f, qsizetype pos, const QByteArray &line)
{
    const bool open = pos > 0 && f.data[pos - 1] != '\r' && f.data[pos - 1] != '\n';
    const QByteArray end = f.lineEnd();
    return spliced(f, pos, pos, (open ? end : QByteArray()) + line + end);
}

QByteArray withKey(const Bytes &f, const QString &section, const QString &key, const QString &value)
{
    const std::optional<Line> header = findSection(f, section);
    if (!header)
        return withLineAt(f, f.size, f.encoded(u'[' + section + u']') + f.lineEnd()
                                       + f.encoded(key + u'=') + f.encodedValue(value));
    if (const std::optional<Line> at = findKey(f, *header, key)) {
        const QByteArray name(f.data + at->nameFrom, at->nameTo - at->nameFrom);
        return spliced(f, at->start, at->end,
                       name + '=' + f.encodedValue(value, QByteArrayView(f.data + at->valueFrom,
                                                                        at->valueTo - at->valueFrom)));
    }
    return withLineAt(f, lastKeyLine(f, *header).next, f.encoded(key + u'=') + f.encodedValue(value));
}

// A change outside a transaction reads and writes the file at a moment no
// other copy of the program writes it; one inside waits for the commit.
// A file another program keeps busy, let be by the user (Cancel), is not
// changed: the change fails, its reason naming the file.
class Turn {
public:
    explicit Turn(const QString &path)
    {
        if (ProfileTransaction::pending(path))
            return;
        try {
            m_lock.emplace(path);
        } catch (const savefile::LockCancelled &e) {
            m_cancelled = e.description();
        }
    }
    bool cancelled() const { return !m_cancelled.isEmpty(); }
    const QString &reason() const { return m_cancelled; }

private:
    std::optional<savefile::FileLock> m_lock;
    QString m_cancelled;
};

savefile::Failure &lastFailure()
{
    thread_local savefile::Failure failure;
    return failure;
}

// Every change asked starts with no reason to fail.
void changeAsked()
{
    lastFailure() = {};
}

bool failed(int code, const QString &reason)
{
    lastFailure() = {code, reason};
    return false;
}

// A file that cannot be read is never changed.
bool unreadable(const QString &path)
{
    return failed(EIO, UnreadableReason(path));
}

// A file whose bytes would not change is not rewritten; in a transaction
// the change waits for its end.
bool save(const QString &path, const Bytes &f, const QByteArray &bytes)
{
    if (f.pending) {
        if (f.pending->refused || !f.exact) {
            f.pending->writeRefused = true;
            return false;
        }
        f.pending->bytes = bytes;
        f.pending->exists = true;
        return true;
    }
    if (f.exists && !QFileInfo(path).isWritable())
        return failed(EACCES, qt_error_string(EACCES));
    if (f.holds(bytes))
        return true;
    if (!f.exact) // no change may mix encodings or lose a byte of the file
        return failed(EILSEQ, IniEncoding::notExactReason(f.encoding, f.sure));
    ProfileCache::forget();
    const bool written = savefile::writeWhole(path, IniEncoding::toFile(f.encoding, bytes), lastFailure());
    ProfileCache::forget(); // a read during the write holds nothing either
    if (written)
        EncodedFile::wrote(path, f.encoding, true);
    return written;
}

// Windows strips the default text's trailing blanks.
QString defaultValue(const QString &text)
{
    QString d = argument(text);
    qsizetype e = d.size();
    while (e > 0 && d[e - 1] == u' ')
        --e;
    d.truncate(e);
    return d;
}

SectionLine sectionLine(const Bytes &f, const Line &l)
{
    SectionLine out;
    out.number = f.lineNumber(l.start);
    if (l.kind == Kind::Key) {
        out.name = f.text(l.nameFrom, l.nameTo);
        out.value = unquoted(f.text(l.valueFrom, l.valueTo));
    } else {
        out.kind = l.kind == Kind::Comment ? SectionLine::Kind::Comment : SectionLine::Kind::Other;
        qsizetype b = l.start;
        qsizetype e = l.end;
        while (b < e && isBlank(f.data[b]))
            ++b;
        while (e > b && isBlank(f.data[e - 1]))
            --e;
        out.name = f.text(b, e);
    }
    return out;
}

} // namespace

bool SameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameLetter(a[i], b[i]))
            return false;
    return true;
}

QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultText, int bufferSize, const QString &path)
{
    const QString s = trimBlanks(argument(section));
    const QString k = trimBlanks(argument(key));
    const Bytes f(path);
    if (!f.readable)
        return s.isEmpty() || k.isEmpty() ? QString() : cutValue(defaultValue(defaultText), bufferSize);
    if (s.isEmpty())
        return cutList(sectionNames(f), bufferSize);
    if (k.isEmpty())
        return cutList(keyList(f, s, false), bufferSize);
    const std::optional<Line> header = findSection(f, s);
    const std::optional<Line> at = header ? findKey(f, *header, k) : std::nullopt;
    if (!at)
        return cutValue(defaultValue(defaultText), bufferSize);
    return cutValue(unquoted(f.text(at->valueFrom, at->valueTo)), bufferSize);
}

QString GetPrivateProfileSection(const QString &section, int bufferSize, const QString &path)
{
    const Bytes f(path);
    if (!f.readable)
        return QString();
    return cutList(keyList(f, trimBlanks(argument(section)), true), bufferSize);
}

QString GetPrivateProfileSectionNames(int bufferSize, const QString &path)
{
    const Bytes f(path);
    if (!f.readable)
        return QString();
    const QString list = sectionNames(f);
    // A buffer that just holds the list is counted as too small: the list
    // is all there, its count lacks the final NUL.
    if (!list.isEmpty() && list.size() + 1 == bufferSize)
        return list.left(list.size() - 1);
    return cutList(list, bufferSize);
}

std::optional<QString> PrivateProfileValue(const QString &section, const QString &key, const QString &path)
{
    const Bytes f(path);
    if (!f.readable)
        return std::nullopt;
    const std::optional<Line> header = findSection(f, trimBlanks(argument(section)));
    const std::optional<Line> at = header ? findKey(f, *header, trimBlanks(argument(key))) : std::nullopt;
    if (!at)
        return std::nullopt;
    return unquoted(f.text(at->valueFrom, at->valueTo));
}

namespace {
bool writeString(const QString &s, const QString &k, const std::optional<QString> &value, const QString &path)
{
    changeAsked();
    const Turn turn(path);
    if (turn.cancelled())
        return failed(ECANCELED, turn.reason());
    const Bytes f(path);
    if (!f.readable)
        return unreadable(path);
    if (k.isEmpty() || !value) {
        if (!f.exists)
            return save(path, f, QByteArray()); // the platform leaves an empty file
        const std::optional<Line> header = findSection(f, s);
        if (!header)
            return true; // nothing to remove
        if (k.isEmpty()) {
            // the section runs from its header to its last key; blank and
            // comment lines after that usually introduce what follows
            return save(path, f, spliced(f, header->start, lastKeyLine(f, *header).next, {}));
        }
        const std::optional<Line> at = findKey(f, *header, k);
        if (!at)
            return true;
        return save(path, f, spliced(f, at->start, at->next, {}));
    }
    return save(path, f, withKey(f, s, k, argument(*value)));
}
} // namespace

bool WritePrivateProfileString(const QString &section, const QString &key,
                               const std::optional<QString> &value, const QString &path)
{
    const QString s = trimBlanks(argument(section));
    const QString k = trimBlanks(argument(key));
    if (s.isEmpty() || path.isEmpty()) {
        ProfileCache::forget(); // also the flush: the next read looks again
        return false;
    }
    auto change = [=] { WritePrivateProfileString(section, key, value, path); };
    const ProfileTransaction::Text *text = ProfileTransaction::pending(path);
    if (!text || text->replaying || k.isEmpty()) {
        ProfileTransaction::keepChange(path, change);
        return writeString(s, k, value, path);
    }
    // A transaction makes again, over another writer's change, only what
    // this change really changed: it keeps the key's value before and after.
    const std::optional<QString> before = PrivateProfileValue(s, k, path);
    const bool written = writeString(s, k, value, path);
    ProfileTransaction::keepKeyChange(path, s, k, before, PrivateProfileValue(s, k, path), change);
    return written;
}

QList<std::pair<QString, QString>> GetPrivateProfileKeyValues(const QString &section, const QString &path,
                                                              Values values)
{
    KeyValues out;
    const Bytes f(path);
    if (!f.readable)
        return out;
    const std::optional<Line> header = findSection(f, trimBlanks(argument(section)));
    if (!header)
        return out;
    KeyGatherer keys(f, values);
    keys.startSection(&out);
    forEachInSection(f, *header, [&](const Line &l) {
        keys.add(l);
        return true;
    });
    return out;
}

QList<std::pair<QString, KeyValues>> GetPrivateProfileAllKeyValues(const QString &path, Values values)
{
    QList<std::pair<QString, KeyValues>> out;
    const Bytes f(path);
    if (!f.readable)
        return out;
    KeyGatherer keys(f, values);
    forEachReadSection(
        f,
        [&](const QString &name) {
            out.append({name, {}});
            keys.startSection(&out.last().second);
        },
        [&](const Line &l) { keys.add(l); });
    return out;
}

bool RemovePrivateProfileKeys(const QList<std::pair<QString, QStringList>> &keys, const QString &path)
{
    QHash<QString, QSet<QString>> removed; // folded section -> folded key names
    for (const auto &[section, names] : keys) {
        const QString s = trimBlanks(argument(section));
        for (const QString &k : names) {
            const QString key = trimBlanks(argument(k));
            if (!s.isEmpty() && !key.isEmpty())
                removed[s.toCaseFolded()].insert(key.toCaseFolded());
        }
    }
    if (removed.isEmpty())
        return true;
    if (path.isEmpty())
        return false;
    ProfileTransaction::keepChange(path, [=] { RemovePrivateProfileKeys(keys, path); });
    changeAsked();
    const Turn turn(path);
    if (turn.cancelled())
        return failed(ECANCELED, turn.reason());
    const Bytes f(path);
    if (!f.readable)
        return unreadable(path);
    if (!f.exists)
        return true;
    QByteArray out;
    out.reserve(f.size);
    QSet<QString> seen;
    const QSet<QString> *inSection = nullptr;
    qsizetype kept = 0; // bytes from here on are copied unless a line goes
    bool any = false;
    for (qsizetype pos = 0; pos < f.size;) {
        const Line l = f.lineAt(pos);
        pos = l.next;
        if (l.kind == Kind::Header) {
            const QString name = f.text(l.nameFrom, l.nameTo).toCaseFolded();
            const bool firstOfName = !seen.contains(name);
            seen.insert(name);
            const auto it = removed.constFind(name);
            inSection = firstOfName && it != removed.constEnd() ? &*it : nullptr;
            continue;
        }
        if (!inSection || l.kind != Kind::Key
            || !inSection->contains(f.text(l.nameFrom, l.nameTo).toCaseFolded()))
            continue;
        out.append(f.data + kept, l.start - kept);
        kept = l.next;
        any = true;
    }
    if (!any)
        return true;
    out.append(f.data + kept, f.size - kept);
    return save(path, f, out);
}

bool RenamePrivateProfileSection(const QString &oldName, const QString &newName, const QString &path)
{
    const QString from = trimBlanks(argument(oldName));
    const QString to = trimBlanks(argument(newName));
    if (from.isEmpty() || to.isEmpty() || path.isEmpty())
        return false;
    ProfileTransaction::keepChange(path, [=] { RenamePrivateProfileSection(oldName, newName, path); });
    changeAsked();
    const Turn turn(path);
    if (turn.cancelled())
        return failed(ECANCELED, turn.reason());
    const Bytes f(path);
    if (!f.exists || !f.readable)
        return unreadable(path);
    const std::optional<Line> header = findSection(f, from);
    if (!header)
        return false;
    return save(path, f, spliced(f, header->start, header->end, f.encoded(u'[' + to + u']')));
}

bool ReplacePrivateProfileSectionKeys(const QString &section, const QList<std::pair<QString, QString>> &keys,
                                      const QString &path)
{
    const QString s = trimBlanks(argument(section));
    if (s.isEmpty() || path.isEmpty())
        return false;
    ProfileTransaction::keepChange(path, [=] { ReplacePrivateProfileSectionKeys(section, keys, path); });
    changeAsked();
    const Turn turn(path);
    if (turn.cancelled())
        return failed(ECANCELED, turn.reason());
    const Bytes f(path);
    if (!f.readable)
        return unreadable(path);
    const std::optional<Line> header = findSection(f, s);
    const QByteArray end = f.lineEnd();
    QByteArray lines;
    for (const auto &[key, value] : keys) {
        const std::optional<Line> was = header ? findKey(f, *header, trimBlanks(argument(key))) : std::nullopt;
        const QByteArrayView old = was ? QByteArrayView(f.data + was->valueFrom, was->valueTo - was->valueFrom)
                                       : QByteArrayView();
        lines += f.encoded(trimBlanks(argument(key)) + u'=') + f.encodedValue(argument(value), old) + end;
    }
    if (!header) {
        QByteArray added = f.encoded(u'[' + s + u']');
        if (!lines.isEmpty())
            added += end + lines.chopped(end.size());
        return save(path, f, withLineAt(f, f.size, added));
    }
    const Line last = lastKeyLine(f, *header);
    const qsizetype from = header->next;
    const qsizetype to = last.start == header->start ? header->next : last.next;
    const bool open = header->next == header->end; // a header at the end of the file without a line end
    return save(path, f, spliced(f, from, to, (open && !lines.isEmpty() ? end : QByteArray()) + lines));
}

QString UnreadableReason(const QString &path)
{
    if (ProfileCache::missingOrReadable(path))
        return QString();
    QFile file(path);
    // A pipe or a folder is named by the opener, once.
    if (RegularFile::refused(path))
        return QString();
    if (!RegularFile::open(file, QIODevice::ReadOnly)) {
        const QFileInfo link(path);
        if (link.isSymLink() && !QFileInfo::exists(link.symLinkTarget()))
            return QStringLiteral("it is a link to nothing (%1 is not there)")
                .arg(QDir::toNativeSeparators(link.symLinkTarget()));
        return file.errorString();
    }
    if (file.size() > kMaxFileSize)
        return QStringLiteral("it is larger than %1 MB, more than a settings file holds").arg(kMaxFileSize >> 20);
    return QString();
}

savefile::Failure LastWriteFailure()
{
    return lastFailure();
}

QString WriteRefusal(const QString &path)
{
    const Bytes f(path);
    // A file read not sure is written once the user agrees, which the
    // window that saves it asks; it is no file that is never written.
    return f.exists && f.readable && !f.exact && !f.awaitsYes ? IniEncoding::notExactReason(f.encoding, f.sure)
                                                               : QString();
}

bool MayWrite(const QString &path, const QString &what)
{
    const Bytes f(path);
    return !(f.exists && f.readable && f.awaitsYes) || EncodedFile::mayWrite(path, what);
}

QList<SectionLine> LinesWithBytesNoText(const QString &path)
{
    QList<SectionLine> out;
    const Bytes f(path);
    if (!f.readable || !IniEncoding::holdsNoText(f.encoding, QByteArrayView(f.data, f.size)))
        return out;
    for (qsizetype pos = 0; pos < f.size;) {
        const Line l = f.lineAt(pos);
        pos = l.next;
        if (IniEncoding::holdsNoText(f.encoding, QByteArrayView(f.data + l.start, l.end - l.start)))
            out.append({SectionLine::Kind::Other, f.text(l.start, l.end), QString(), f.lineNumber(l.start)});
    }
    return out;
}

QList<SectionLine> GetPrivateProfileSectionLines(const QString &section, const QString &path)
{
    QList<SectionLine> out;
    const Bytes f(path);
    if (!f.readable)
        return out;
    const std::optional<Line> header = findSection(f, trimBlanks(argument(section)));
    if (!header)
        return out;
    forEachInSection(f, *header, [&](const Line &l) {
        if (l.kind != Kind::Blank)
            out.append(sectionLine(f, l));
        return true;
    });
    return out;
}

QList<std::pair<QString, QList<SectionLine>>> GetPrivateProfileAllSectionLines(const QString &path)
{
    QList<std::pair<QString, QList<SectionLine>>> out;
    const Bytes f(path);
    if (!f.readable)
        return out;
    forEachReadSection(
        f, [&](const QString &name) { out.append({name, {}}); },
        [&](const Line &l) {
            if (l.kind != Kind::Blank)
                out.last().second.append(sectionLine(f, l));
        });
    return out;
}

QList<SectionLine> GetPrivateProfileLinesBeforeSections(const QString &path)
{
    QList<SectionLine> out;
    const Bytes f(path);
    if (!f.readable)
        return out;
    for (qsizetype pos = 0; pos < f.size;) {
        const Line l = f.lineAt(pos);
        pos = l.next;
        if (l.kind == Kind::Header)
            break;
        if (l.kind != Kind::Blank)
            out.append(sectionLine(f, l));
    }
    return out;
}

bool ReplacePrivateProfileKeysInPlace(const QString &section, const QList<std::pair<QString, QString>> &keys,
                                      const std::function<bool(const QString &name)> &replaced,
                                      const std::function<bool(const SectionLine &line)> &ends,
                                      const QString &path)
{
    const QString s = trimBlanks(argument(section));
    if (s.isEmpty() || path.isEmpty())
        return false;
    ProfileTransaction::keepChange(path, [=] { ReplacePrivateProfileKeysInPlace(section, keys, replaced, ends, path); });
    changeAsked();
    const Turn turn(path);
    if (turn.cancelled())
        return failed(ECANCELED, turn.reason());
    const Bytes f(path);
    if (!f.readable)
        return unreadable(path);
    QList<QByteArray> lines;
    for (const auto &[key, value] : keys)
        lines.append(f.encoded(trimBlanks(argument(key)) + u'=') + f.encodedValue(argument(value)));
    const QByteArray end = f.lineEnd();
    const std::optional<Line> header = findSection(f, s);
    if (!header) {
        QByteArray added = f.encoded(u'[' + s + u']');
        for (const QByteArray &line : lines)
            added += end + line;
        return save(path, f, withLineAt(f, f.size, added));
    }
    QByteArray out;
    out.reserve(f.size + 64);
    qsizetype copied = 0; // bytes before this are in out
    qsizetype next = 0;   // the next key to place
    qsizetype after = header->next; // where keys left over go
    bool open = header->next == header->end; // the line before `after` lacks its line end
    forEachInSection(f, *header, [&](const Line &l) {
        if (l.kind == Kind::Blank)
            return true;
        if (ends && ends(sectionLine(f, l)))
            return false;
        if (l.kind != Kind::Key || !replaced(f.text(l.nameFrom, l.nameTo)))
            return true;
        out.append(f.data + copied, l.start - copied);
        if (next < lines.size()) {
            // A line that already reads as its key and value stays as it is.
            const auto &[key, value] = keys[next];
            if (SameName(f.text(l.nameFrom, l.nameTo), trimBlanks(argument(key)))
                && unquoted(f.text(l.valueFrom, l.valueTo)) == value)
                out.append(f.data + l.start, l.end - l.start);
            else
                out.append(f.encoded(trimBlanks(argument(key)) + u'=')
                           + f.encodedValue(argument(value), QByteArrayView(f.data + l.valueFrom,
                                                                            l.valueTo - l.valueFrom)));
            ++next;
            out.append(f.data + l.end, l.next - l.end);
            open = l.next == l.end;
        }
        copied = after = l.next;
        return true;
    });
    out.append(f.data + copied, after - copied);
    if (next < lines.size()) {
        if (open)
            out.append(end);
        for (; next < lines.size(); ++next)
            out.append(lines[next] + end);
    }
    out.append(f.data + after, f.size - after);
    return save(path, f, out);
}

} // namespace privateprofile
