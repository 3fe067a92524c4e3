/*
 * Turns the bytes of a help archive into lists of pages, contents, index entries and topics and
 * back again, and answers look-ups over those lists. load() reads a bounded amount of a file and
 * hands it to parse(), which walks the bytes once with a Reader and then runs check() on the
 * result. toBytes() runs the same check() before it writes, so both directions keep one set of
 * rules. A broken rule inside parse() travels as a thrown Failure and leaves as an empty optional
 * with a reason. The look-ups return positions in the page list.
 */
#include "platform/help/helparchive.h"
#include "platform/files/RegularFile.h"
#include "platform/runtime/AppError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr char Magic[4] = {'T', 'G', 'H', 'A'};
constexpr quint16 Version = 1;
constexpr qsizetype HeaderSize = 24;
constexpr quint32 NoPage = 0xFFFFFFFFu;

// Thrown by the reading helpers and by parse() itself, and caught at the end of parse(), so it
// does not reach callers.
struct Failure {
    QString reason;
};

// Reads fields front to back; every read checks what is left first.
class Reader {
public:
    // Keeps a reference, not a copy, so the byte array must outlive the reader.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype left() const { return m_bytes.size() - m_pos; }

    // The size must be 1, 2 or 4, because any size other than 1 and 2 is read as four bytes. The
    // bytes may sit at any alignment.
    quint32 number(int size, const char *what)
    {
        need(size, what);
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + m_pos);
        m_pos += size;
        if (size == 1) return p[0];
        if (size == 2) return qFromLittleEndian<quint16>(p);
        return qFromLittleEndian<quint32>(p);
    }

    QByteArray bytes(quint32 length, const char *what)
    {
        need(length, what);
        QByteArray out = m_bytes.mid(m_pos, length);
        m_pos += length;
        return out;
    }

    QString text(const char *what)
    {
        // The two-byte length counts encoded bytes, not characters.
        const QByteArray raw = bytes(number(2, what), what);
        QStringDecoder decode(QStringDecoder::Utf8);
        QString out = decode(raw);
        // The decoder does its work when its result becomes a QString, so the error can only be
        // asked for after that.
        if (decode.hasError()) throw Failure{QStringLiteral("%1 is not UTF-8 text").arg(QLatin1String(what))};
        return out;
    }

    void need(qsizetype size, const char *what) const
    {
        // Comparing with what is left, rather than adding the size to the position, keeps a huge
        // length from overflowing the sum.
        if (size > left())
            throw Failure{QStringLiteral("the file ends inside %1 (needs %2 bytes at offset %3, %4 left)")
                              .arg(QLatin1String(what)).arg(size).arg(m_pos).arg(left())};
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// Reads a count and refuses it before any loop runs on it. The smallest entry size is that of an
// entry with empty texts: a page needs 2 + 2 + 4 = 8 bytes, so 100 pages cannot fit in 700 bytes.
quint32 count(Reader &r, const char *what, quint32 max, quint32 minEntrySize)
{
    const quint32 n = r.number(4, what);
    if (n > max) throw Failure{QStringLiteral("%1 %2 is above the limit of %3").arg(QLatin1String(what)).arg(n).arg(max)};
    if (qsizetype(n) * minEntrySize > r.left())
        throw Failure{QStringLiteral("%1 %2 cannot fit in the %3 bytes left").arg(QLatin1String(what)).arg(n).arg(r.left())};
    return n;
}

bool validPath(const QString &path)
{
    // Each part between slashes needs at least one character, so an empty path, "/a" and "a//b"
    // fail while "a/b.html" passes.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*$"));
    return path.size() <= 255 && allowed.match(path).hasMatch()
        && !path.split(u'/').contains(QStringLiteral(".."));
}

void putNumber(QByteArray &out, quint32 value, int size)
{
    // Lowest byte first: 0x1234 in two bytes becomes 34 12.
    for (int i = 0; i < size; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

// The length field has two bytes, so check() must have passed first; a longer text would get a
// cut-off length.
void putText(QByteArray &out, const QString &text)
{
    const QByteArray raw = text.toUtf8();
    putNumber(out, quint32(raw.size()), 2);
    out.append(raw);
}

QString textRule(const QString &text, const QString &what)
{
    // The limit is on UTF-8 bytes: 40000 letters of two bytes each make 80000 and are refused.
    return text.toUtf8().size() > 0xFFFF ? what + QStringLiteral(" is longer than 65535 bytes") : QString();
}

} // namespace

std::optional<HelpArchive> HelpArchive::parse(const QByteArray &bytes, QString *error)
{
    try {
        if (bytes.size() > MaxFileSize) throw Failure{QStringLiteral("the file is larger than 32 MiB")};
        // The header is 4 + 2 + 2 + 4 * 4 = 24 bytes. Testing that first gives a short file this
        // plain reason instead of one about a missing field.
        if (bytes.size() < HeaderSize || !bytes.startsWith(QByteArray(Magic, 4)))
            throw Failure{QStringLiteral("the file is not a Tegwell help archive")};
        Reader r(bytes);
        r.bytes(4, "the header");
        if (r.number(2, "the header") != Version) throw Failure{QStringLiteral("the archive's format version is not 1")};
        r.number(2, "the header");
        HelpArchive a;
        const quint32 nPages = count(r, "the page count", MaxPages, 8);
        const quint32 nContents = count(r, "the contents count", MaxContents, 7);
        const quint32 nIndex = count(r, "the index count", MaxIndex, 6);
        const quint32 nTopics = count(r, "the topic count", MaxTopics, 8);
        // Each count was tested alone, but they share the same bytes. With 100 bytes left, 10
        // pages (80) and 5 topics (40) fit singly, yet together they need 120.
        if (qsizetype(nPages) * 8 + qsizetype(nContents) * 7 + qsizetype(nIndex) * 6 + qsizetype(nTopics) * 8 > r.left())
            throw Failure{QStringLiteral("the counts need more bytes than the file holds")};
        for (quint32 i = 0; i < nPages; ++i) {
            HelpPage p;
            p.path = r.text("a page path");
            p.title = r.text("a page title");
            const quint32 size = r.number(4, "a page length");
            // Tested before the body is read, so an oversized page is named by its number rather
            // than reported as a file that ends early.
            if (size > MaxBodySize) throw Failure{QStringLiteral("page %1 is larger than 1 MiB").arg(i)};
            p.body = r.bytes(size, "a page");
            a.pages.append(p);
        }
        // Maps the "no page" mark to -1 and a number past the last page to -2. The two stay apart
        // because check() accepts -1 in the contents but refuses -2 everywhere.
        auto page = [&](const char *what) {
            const quint32 n = r.number(4, what);
            return n == NoPage ? -1 : n >= nPages ? -2 : int(n);
        };
        for (quint32 i = 0; i < nContents; ++i) {
            HelpContentsEntry c;
            c.depth = int(r.number(1, "a contents entry"));
            c.title = r.text("a contents title");
            c.page = page("a contents entry");
            a.contents.append(c);
        }
        for (quint32 i = 0; i < nIndex; ++i) {
            HelpIndexEntry e;
            e.keyword = r.text("an index keyword");
            e.page = page("an index entry");
            a.index.append(e);
        }
        for (quint32 i = 0; i < nTopics; ++i) {
            HelpTopic t;
            t.number = r.number(4, "a topic number");
            t.page = page("a topic entry");
            a.topics.append(t);
        }
        if (r.left() != 0) throw Failure{QStringLiteral("%1 unexpected bytes follow the topic map").arg(r.left())};
        // Rules that span entries, such as unique paths and the steps in depth, are tested once
        // all lists are complete.
        const QString rule = a.check();
        if (!rule.isEmpty()) throw Failure{rule};
        return a;
    } catch (const Failure &f) {
        if (error) *error = f.reason;
        return std::nullopt;
    }
}

std::optional<HelpArchive> HelpArchive::load(const QString &fileName, QString *error)
{
    QFile f(fileName);
    // A non-empty text here ends the load before the file is opened, and becomes the reason given.
    const QString special = RegularFile::reasonToReport(fileName);
    if (!special.isEmpty() || !RegularFile::open(f, QIODevice::ReadOnly)) {
        if (error) *error = special.isEmpty() ? QStringLiteral("the file cannot be opened") : special;
        return std::nullopt;
    }
    if (f.size() > MaxFileSize) {
        if (error) *error = QStringLiteral("the file is larger than 32 MiB");
        return std::nullopt;
    }
    // Read to the bound whatever the size says; parse() refuses what is past it.
    try {
        return parse(RegularFile::readAtMost(f, MaxFileSize), error);
    } catch (const AppError &) {
        // A read error is turned into the same empty optional as a bad archive, so callers have
        // one kind of failure to handle.
        if (error) *error = QStringLiteral("the file cannot be read");
        return std::nullopt;
    }
}

QString HelpArchive::check() const
{
    const auto n = pages.size();
    if (n == 0 || n > qsizetype(MaxPages)) return QStringLiteral("the archive must hold 1 to 4096 pages");
    if (contents.size() > qsizetype(MaxContents) || index.size() > qsizetype(MaxIndex) || topics.size() > qsizetype(MaxTopics))
        return QStringLiteral("the archive has too many entries");
    QSet<QString> paths;
    for (const HelpPage &p : pages) {
        if (!validPath(p.path)) return QStringLiteral("the page path \"%1\" is not allowed").arg(p.path);
        // Compared in lower case because pageOfPath() ignores case; of "A.html" and "a.html" it
        // could only ever find the first.
        if (paths.contains(p.path.toLower())) return QStringLiteral("the page path \"%1\" appears twice").arg(p.path);
        paths.insert(p.path.toLower());
        if (p.body.size() > MaxBodySize) return QStringLiteral("the page \"%1\" is larger than 1 MiB").arg(p.path);
        if (QString r = textRule(p.title, QStringLiteral("a page title")); !r.isEmpty()) return r;
    }
    // Starting at -1 forces the first entry to depth 0. Depths 0, 1, 2, 0 pass, since going back
    // up may skip levels; 0, 2 fails.
    int previous = -1;
    for (const HelpContentsEntry &c : contents) {
        if (c.depth < 0 || c.depth > MaxDepth || c.depth > previous + 1)
            return QStringLiteral("the contents entry \"%1\" has a bad depth").arg(c.title);
        if (c.page < -1 || c.page >= n) return QStringLiteral("the contents entry \"%1\" names no page").arg(c.title);
        if (QString r = textRule(c.title, QStringLiteral("a contents title")); !r.isEmpty()) return r;
        previous = c.depth;
    }
    for (const HelpIndexEntry &e : index) {
        // Unlike a contents entry, an index entry cannot be a mere heading, so -1 is refused too.
        // toBytes() relies on this when it writes the page without a special case.
        if (e.page < 0 || e.page >= n) return QStringLiteral("the index entry \"%1\" names no page").arg(e.keyword);
        if (QString r = textRule(e.keyword, QStringLiteral("an index keyword")); !r.isEmpty()) return r;
    }
    QSet<quint32> numbers;
    for (const HelpTopic &t : topics) {
        if (t.page < 0 || t.page >= n) return QStringLiteral("topic %1 names no page").arg(t.number);
        if (numbers.contains(t.number)) return QStringLiteral("topic %1 appears twice").arg(t.number);
        numbers.insert(t.number);
    }
    return {};
}

QByteArray HelpArchive::toBytes(QString *error) const
{
    const QString rule = check();
    // The empty result cannot be mistaken for an archive, as a valid one has at least its header.
    if (!rule.isEmpty()) {
        if (error) *error = rule;
        return {};
    }
    QByteArray out(Magic, 4);
    putNumber(out, Version, 2);
    putNumber(out, 0, 2);
    // The order of the counts and of the loops below must match the order in which parse() reads.
    for (qsizetype size : {pages.size(), contents.size(), index.size(), topics.size()}) putNumber(out, quint32(size), 4);
    for (const HelpPage &p : pages) {
        putText(out, p.path);
        putText(out, p.title);
        putNumber(out, quint32(p.body.size()), 4);
        out.append(p.body);
    }
    for (const HelpContentsEntry &c : contents) {
        putNumber(out, quint32(c.depth), 1);
        putText(out, c.title);
        // Only contents entries can hold -1 here; parse() turns the mark back into -1.
        putNumber(out, c.page < 0 ? NoPage : quint32(c.page), 4);
    }
    for (const HelpIndexEntry &e : index) {
        putText(out, e.keyword);
        putNumber(out, quint32(e.page), 4);
    }
    for (const HelpTopic &t : topics) {
        putNumber(out, t.number, 4);
        putNumber(out, quint32(t.page), 4);
    }
    return out;
}

int HelpArchive::pageOfPath(const QString &path) const
{
    // Leading slashes are dropped, so the path of a "help:/" address and the stored relative path
    // find the same page.
    QString wanted = path;
    while (wanted.startsWith(u'/')) wanted.remove(0, 1);
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].path.compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int HelpArchive::pageOfTopic(quint32 number) const
{
    for (const HelpTopic &t : topics)
        if (t.number == number) return t.page;
    return -1;
}

QList<int> HelpArchive::lookupKeyword(const QString &keyword) const
{
    const QString wanted = keyword.trimmed();
    QList<int> exact, starts;
    // An empty text begins every keyword, so without this a blank entry would return all indexed
    // pages.
    if (wanted.isEmpty()) return exact;
    for (const HelpIndexEntry &e : index) {
        if (e.keyword.compare(wanted, Qt::CaseInsensitive) == 0) {
            // Several keywords may lead to one page; it is listed once, at its first place in the
            // index.
            if (!exact.contains(e.page)) exact.append(e.page);
        } else if (e.keyword.startsWith(wanted, Qt::CaseInsensitive) && !starts.contains(e.page)) {
            starts.append(e.page);
        }
    }
    // With keywords "pitch" and "pitch bend", "pitch" gives only the first one's page, while "pit"
    // gives the pages of both.
    return exact.isEmpty() ? starts : exact;
}

QList<int> HelpArchive::search(const QString &query) const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = query.split(blanks, Qt::SkipEmptyParts);
    QList<std::pair<int, int>> hits; // (count, page)
    if (words.isEmpty()) return {};
    for (int i = 0; i < pages.size(); ++i) {
        // Other pages, such as the pop-up text files, stay out of the results.
        if (!pages[i].path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) continue;
        // The space keeps the last word of the title from running into the first word of the body.
        const QString text = pages[i].title + u' ' + plainText(pages[i].body);
        int total = 0;
        for (const QString &w : words) {
            const int c = int(text.count(w, Qt::CaseInsensitive));
            // One missing word rules the page out, whatever the others scored. For two words found
            // 2 and 3 times the total is 5. Words match inside longer ones, so "pit" also counts
            // in "pitch".
            if (c == 0) { total = 0; break; }
            total += c;
        }
        if (total > 0) hits.append({total, i});
    }
    // The stable sort leaves pages with equal totals in archive order.
    std::stable_sort(hits.begin(), hits.end(), [](auto a, auto b) { return a.first > b.first; });
    QList<int> out;
    for (auto h : hits) out.append(h.second);
    return out;
}

QString HelpArchive::plainText(const QByteArray &html)
{
    // These elements go with their content, which is not text for the reader. The match runs
    // across lines and ends at the first closing tag of the same name.
    static const QRegularExpression head(QStringLiteral("<(head|script|style)\\b.*?</\\1\\s*>"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = QString::fromUtf8(html);
    text.remove(head);
    // A space, not nothing, so that the words of neighbouring table cells do not join.
    text.replace(tags, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Must come last: "&amp;lt;" has to end as "&lt;", and decoding the ampersand first would turn
    // it into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}
