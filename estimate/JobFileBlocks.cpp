#include "estimate/JobFileBlocks.h"

#include "platform/richtext/RtfPictureEnds.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

using Block = JobFileBlocks::Block;
using Kind = JobFileBlocks::Kind;

// The most bytes a damaged block may have gained or lost and still be put
// back between the blocks around it: a long line pasted into the file fits;
// bytes appended by the gigabyte are named as what follows the last block.
constexpr qint64 kMostShift = 64 * 1024 * 1024;

// The most characters after the blocks looked through for parts whose
// lengths the record lost: the most a record's length gives.
constexpr qint64 kMaxFound = std::numeric_limits<qint32>::max();

// A TAB, LF or CR read one byte off.
bool offStepUnit(char16_t u)
{
    return u == 0x0900 || u == 0x0A00 || u == 0x0D00;
}

// Rich text is bytes; earlier versions kept its bytes 0x80 to 0x9F as the
// code page's letters, which read back to the same bytes.
bool richTextUnit(char16_t u)
{
    return u <= 0xFF || codepage::charToByte(u) >= 0;
}

// How many units of one kind of fault, and the first of them.
struct Count {
    qsizetype n = 0;
    qsizetype first = -1;
    qsizetype last = -1;
    char16_t unit = 0;
    void mark(qsizetype at, char16_t u)
    {
        if (n++ == 0) {
            first = at;
            unit = u;
        }
        last = at;
    }
    explicit operator bool() const { return n > 0; }
};

// A picture whose count (\binN) does not hold: where it starts, what it
// gives and where its bytes end.
struct BadCount {
    qsizetype n = 0;
    qsizetype at = -1;
    qint64 stated = 0;
    qint64 found = -1; // -1: no end found
};

struct Fault {
    Count notBytes, zeros, offStep;
    // Of notBytes, those in the text rather than in a picture's bytes: a
    // stretch of another file's bytes, whose text cannot be told.
    Count looseNotBytes;
    // A costing row's end a control character took the place of.
    Count rowEnds;
    // A list row's control character other than the TAB between cells.
    Count control;
    qsizetype controlRow = 0;
    // Length digits before a costing's first mark that its length does not
    // take: gained, since no writer puts them there.
    qsizetype surplus = 0;
    bool noEnd = false;
    // The part is not its kind at all (documents that do not start as
    // rich text, a costing without one segment mark): it is kept as the
    // file holds it.
    bool foreign = false;
    BadCount counts;
    bool any() const
    {
        return notBytes || zeros || offStep || control || rowEnds || noEnd || foreign || counts.n > 0 || surplus > 0;
    }
    // Read where it stands but for length digits it gained.
    bool onlySurplus() const
    {
        return surplus > 0 && !(notBytes || zeros || offStep || control || rowEnds || noEnd || foreign || counts.n > 0);
    }
};

bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

const QLatin1String kRichTextStart("{\\rtf");

// The text as the rich-text reader takes it: each unit its byte.
QByteArray richTextBytes(const char16_t *u, qsizetype end)
{
    QByteArray b(end, Qt::Uninitialized);
    for (qsizetype i = 0; i < end; ++i)
        b[i] = char(u[i] <= 0xFF ? u[i] : codepage::charToByte(u[i]) >= 0 ? codepage::charToByte(u[i]) : u[i] & 0xFF);
    return b;
}

// Where rich text ends, its trailing line ends, blanks and zeros aside.
template<typename Unit>
qsizetype richTextEnd(const Unit *u, qsizetype size)
{
    qsizetype end = size;
    while (end > 0 && (u[end - 1] == 0 || u[end - 1] == '\r' || u[end - 1] == '\n' || u[end - 1] == ' '))
        --end;
    return end;
}

template<typename Unit>
bool startsPicture(const Unit *u, qsizetype at, qsizetype end)
{
    static constexpr char kPict[] = "\\pict";
    if (end - at < 5)
        return false;
    for (int k = 0; k < 5; ++k)
        if (u[at + k] != Unit(uchar(kPict[k])))
            return false;
    return true;
}

// One step of rich text as its reader takes it: a group's brace, a control
// word (\binN with its bytes), a control symbol or a character. depth is
// moved by a brace. Every walk over rich text here takes these steps.
struct RtfStep {
    qsizetype next;         // where the next step starts (past a \binN's N bytes)
    qsizetype bytesAt = -1; // a \binN: where its bytes start
    qint64 count = 0;       // and its N, as written
    bool word = false;      // a control word
};

template<typename Units>
RtfStep richTextStep(const Units &u, qsizetype i, qsizetype end, int &depth)
{
    const char16_t c = char16_t(u[i]);
    if (c == u'{')
        ++depth;
    else if (c == u'}')
        --depth;
    if (c != u'\\' || i + 1 >= end)
        return {i + 1};
    qsizetype j = i + 1;
    while (j < end && j - i <= 32 && letter(QChar(char16_t(u[j]))))
        ++j;
    if (j == i + 1)
        return {i + 2}; // a control symbol: its character is no brace
    RtfStep s{0};
    s.word = true;
    const bool bin = j - i == 4 && u[i + 1] == u'b' && u[i + 2] == u'i' && u[i + 3] == u'n';
    const bool negative = j < end && u[j] == u'-';
    if (negative)
        ++j;
    qint64 count = 0;
    for (int digits = 0; j < end && digit(QChar(char16_t(u[j]))); ++j)
        if (++digits <= 18)
            count = count * 10 + (u[j] - u'0');
    if (j < end && u[j] == u' ')
        ++j;
    if (bin) {
        s.bytesAt = j;
        s.count = negative ? -count : count;
        if (!negative)
            j += std::min<qint64>(count, end - j);
    }
    s.next = j;
    return s;
}

// Read as UTF-16, a unit that is no byte beside another: a stretch of
// another file's bytes, not a character typed in the text.
template<typename Unit>
bool foreignAt(const Unit *u, qsizetype i, qsizetype end)
{
    const auto foreign = [&](qsizetype k) { return k >= 0 && k < end && u[k] != 0 && !richTextUnit(char16_t(u[k])); };
    return sizeof(Unit) > 1 && foreign(i) && (foreign(i - 1) || foreign(i + 1));
}

// A unit no writer leaves in rich text outside a picture's bytes: a zero,
// or another file's.
template<typename Unit>
bool lostUnit(const Unit *u, qsizetype i, qsizetype end)
{
    return u[i] == 0 || foreignAt(u, i, end);
}

// Rich text, walked as its reader walks it: a picture's bytes (\binN) end
// where the rich-text reader ends them (rtf::RtfPictureEnds). A picture's
// unit that is no byte is taken as its low byte, since its high byte is
// what went wrong; text outside pictures is left as read.
// The units are the file's UTF-16, or its bytes where every unit is one;
// bytes: the text up to end as the rich-text reader takes it.
template<typename Unit>
void walkRichText(Unit *u, qsizetype end, const QByteArray &bytes, Fault &f)
{
    f.noEnd = end == 0 || u[end - 1] != '}';
    rtf::RtfPictureEnds ends(bytes);
    // The group depth, and the depth of the picture group open (-1: none).
    int depth = 0, picture = -1;
    for (qsizetype i = 0; i < end;) {
        const char16_t c = u[i];
        if (c == 0) {
            f.zeros.mark(i, c);
            ++i;
            continue;
        }
        if (sizeof(Unit) > 1 && !richTextUnit(c)) {
            f.notBytes.mark(i, c);
            if (foreignAt(u, i, end))
                f.looseNotBytes.mark(i, c);
            ++i;
            continue;
        }
        const int before = depth;
        const RtfStep step = richTextStep(u, i, end, depth);
        if (c == u'{' && picture < 0 && startsPicture(u, i + 1, end))
            picture = depth;
        else if (c == u'}' && before == picture)
            picture = -1;
        if (step.bytesAt < 0) {
            i = step.next;
            continue;
        }
        const qsizetype word = i;
        i = step.bytesAt;
        qsizetype after = -1;
        if (picture >= 0) {
            const rtf::RtfPictureEnds::Span span = ends.picture(i, step.count);
            after = span.end;
            if (span.damaged && f.counts.n++ == 0)
                f.counts = {1, word, step.count, span.end < 0 ? -1 : span.end - i};
        } else if (step.count >= 0 && step.count <= end - i) {
            after = i + step.count;
        }
        // Where the text goes on after it cannot be told.
        if (after < 0)
            break;
        if constexpr (sizeof(Unit) > 1)
            for (qsizetype p = i; p < after; ++p)
                if (u[p] > 0xFF) {
                    f.notBytes.mark(p, u[p]);
                    u[p] &= 0xFF;
                }
        i = after;
    }
}

void appendUnits(QString &out, const char16_t *u, qsizetype n)
{
    out.append(reinterpret_cast<const QChar *>(u), n);
}

void appendUnits(QByteArray &out, const uchar *u, qsizetype n)
{
    out.append(reinterpret_cast<const char *>(u), n);
}

void appendAscii(QString &out, const char *ascii)
{
    out.append(QLatin1String(ascii));
}

void appendAscii(QByteArray &out, const char *ascii)
{
    out.append(ascii);
}

// Rich text with its runs of lost units (outside a picture's bytes) passed
// over, so that what follows a run reads as it stands: each run is left
// out, and the groups are put in step with what follows it. Groups the run
// closed are closed where the run was; closing braces whose opening the run
// held close groups put in for them, which the reader passes over (an
// optional destination it does not know), so that only the text's last
// brace ends it. One pass: what a run cut is known from the step before it.
template<typename Text, typename Unit>
Text passOverDamage(const Unit *u, qsizetype whole)
{
    // Zeros after the last brace are an earlier writer's, kept as they are.
    const qsizetype size = richTextEnd(u, whole);
    const qsizetype last = size > 0 && u[size - 1] == '}' ? size - 1 : size; // the brace that ends the text
    Text out;
    out.reserve(whole + 64);
    int depth = 0;
    bool wordCut = false; // the step before a run is a control word it ends
    for (qsizetype i = 0; i < size;) {
        if (!lostUnit(u, i, size)) {
            // A backslash the run took its character from is left out.
            if (u[i] == u'\\' && i + 1 < size && lostUnit(u, i + 1, size)) {
                ++i;
                wordCut = false;
                continue;
            }
            const RtfStep step = richTextStep(u, i, size, depth);
            appendUnits(out, u + i, step.next - i);
            wordCut = step.word && u[step.next - 1] != u' ';
            i = step.next;
            continue;
        }
        while (i < size && lostUnit(u, i, size))
            ++i;
        // The fewest groups open that keep what follows open to the last brace.
        int rel = 0, lowest = 0;
        for (qsizetype j = i; j < last && !lostUnit(u, j, size);) {
            j = richTextStep(u, j, last, rel).next;
            lowest = std::min(lowest, rel);
        }
        const int want = 1 - lowest;
        // A control word the run cut ends where the run starts.
        if (std::exchange(wordCut, false))
            appendAscii(out, " ");
        for (; depth > want; --depth)
            appendAscii(out, "}");
        for (; depth < want; ++depth)
            appendAscii(out, "{\\*\\lostgroup ");
    }
    appendUnits(out, u + size, whole - size);
    return out;
}

Fault checkDocuments(QString &t)
{
    Fault f;
    if (!t.startsWith(kRichTextStart)) {
        f.foreign = true;
        return f;
    }
    char16_t *u = reinterpret_cast<char16_t *>(t.data());
    const qsizetype end = richTextEnd(u, t.size());
    walkRichText(u, end, richTextBytes(u, end), f);
    return f;
}

// Rich text read as its bytes: every unit was one.
Fault checkDocumentBytes(QByteArray &b)
{
    Fault f;
    auto *u = reinterpret_cast<uchar *>(b.data());
    const qsizetype end = richTextEnd(u, b.size());
    walkRichText(u, end, QByteArray::fromRawData(b.constData(), end), f);
    return f;
}

// A list's rows are joined by CR and its cells by TAB; no cell holds
// another control character (a LF included), so one in a row is damage.
// A costing's rows may also end in LF or CR LF, as its windows read them.
Fault checkList(const QString &t, bool lineFeeds)
{
    Fault f;
    qsizetype row = 1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        // Misread Latin text has its low bytes 0; a Devanagari or Malayalam
        // mark stands after a letter of its own script.
        if (c == 0) {
            f.zeros.mark(i, c);
        } else if (offStepUnit(c) && (i == 0 || (t[i - 1].unicode() & 0xFF) == 0)) {
            f.offStep.mark(i, c);
        } else if (c == u'\r' || (lineFeeds && c == u'\n')) {
            if (c == u'\r' || i == 0 || t[i - 1] != u'\r')
                ++row;
        } else if ((c < 0x20 && c != u'\t') || c == 0x7F) {
            if (!f.control)
                f.controlRow = row;
            f.control.mark(i, c);
        }
    }
    return f;
}

const QString kSegmentStart = QStringLiteral("||DATASTART:");
const QString kSegmentEnd = QStringLiteral(":DATAEND||");

// The digits a length is written with: six, more only for a length that
// needs them.
qsizetype lengthDigits(qint64 length)
{
    return std::max<qsizetype>(6, QString::number(length).size());
}

// A costing of grid segments starts with one whose length field says where
// its end marker stands, and ends with an end marker. Gives how many digits
// before the field it gained (0: none), -1 when the segments are not in
// place however the field is read.
qsizetype segmentsInPlace(const QString &t)
{
    const qsizetype marker = t.indexOf(kSegmentStart, 0, Qt::CaseInsensitive);
    if (marker < 6 || marker > 16 || !t.endsWith(kSegmentEnd, Qt::CaseInsensitive))
        return -1;
    for (qsizetype i = 0; i < marker; ++i)
        if (!digit(t[i]))
            return -1;
    for (qsizetype gained = 0; marker - gained >= 6; ++gained) {
        qint64 length = 0;
        for (qsizetype i = gained; i < marker; ++i)
            length = length * 10 + (t[i].unicode() - u'0');
        if (marker - gained != lengthDigits(length))
            continue;
        const qint64 close = marker + kSegmentStart.size() + length;
        if (close <= t.size() - kSegmentEnd.size()
            && QStringView(t).mid(close, kSegmentEnd.size()).compare(kSegmentEnd, Qt::CaseInsensitive) == 0)
            return gained;
    }
    return -1;
}

// A costing starts with its first segment's length digits and mark: one
// that does not is read by no costing window as written (the windows would
// take a later segment for the first).
bool startsAsSegment(const QString &t)
{
    const qsizetype marker = t.indexOf(QLatin1String("||DATASTART"), 0, Qt::CaseInsensitive);
    if (marker < 6)
        return false;
    for (qsizetype i = 0; i < marker; ++i)
        if (!digit(t[i]))
            return false;
    return true;
}

// A costing row's end that a control character took the place of: in a
// segment's row with more cells than its other rows, the control character
// after as many TABs as they have. Each is put back as a CR, so that no row
// runs into the next; gives how many, and the first's place and unit.
Count rowEndsBack(QString &t)
{
    Count back;
    const auto isControl = [](char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F; };
    qsizetype from = 0;
    while (true) {
        const qsizetype open = t.indexOf(kSegmentStart, from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype begin = open + kSegmentStart.size();
        qsizetype close = t.indexOf(kSegmentEnd, begin, Qt::CaseInsensitive);
        if (close < 0)
            close = t.size();
        from = close;
        // The rows, and how many TABs most of them have.
        QList<std::pair<qsizetype, qsizetype>> rows;
        for (qsizetype r = begin; r < close;) {
            qsizetype e = r;
            while (e < close && t[e] != u'\r' && t[e] != u'\n')
                ++e;
            rows.append({r, e});
            r = e + 1;
        }
        QHash<qsizetype, int> counts;
        for (const auto &[r, e] : rows)
            ++counts[QStringView(t).sliced(r, e - r).count(u'\t')];
        qsizetype usual = -1;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most || (it.value() == most && it.key() < usual)) {
                most = it.value();
                usual = it.key();
            }
        if (most < 2)
            continue;
        for (const auto &[r, e] : rows) {
            qsizetype tabs = 0;
            for (qsizetype i = r; i < e; ++i) {
                const char16_t c = t[i].unicode();
                if (c == u'\t') {
                    ++tabs;
                } else if (isControl(c) && tabs == usual && QStringView(t).sliced(i, e - i).count(u'\t') > 0) {
                    back.mark(i, c);
                    t[i] = u'\r';
                    tabs = 0;
                }
            }
        }
    }
    return back;
}

Fault check(const Block &b, QString &t)
{
    if (b.kind == Kind::Documents)
        return checkDocuments(t);
    const Count rowEnds = b.kind == Kind::Costing ? rowEndsBack(t) : Count{};
    // A costing's segments are lists too: a row of one holds no control
    // character but its TABs either.
    Fault f = checkList(t, b.kind == Kind::Costing);
    if (b.kind == Kind::Costing) {
        const qsizetype gained = segmentsInPlace(t);
        f.noEnd = gained < 0;
        f.surplus = std::max<qsizetype>(0, gained);
        f.foreign = !startsAsSegment(t);
        f.rowEnds = rowEnds;
    }
    return f;
}

// Whether a block starts as its writer starts its kind: rich text with its
// mark, a list with a cell (never a line end), a costing with as many
// length digits as its length takes.
bool startFits(Kind kind, const QString &t)
{
    if (kind == Kind::Documents)
        return t.startsWith(kRichTextStart);
    if (kind == Kind::List)
        return t.isEmpty() || t[0].unicode() >= 0x20 || t[0] == u'\t';
    const qsizetype marker = t.indexOf(QLatin1String("||DATASTART"), 0, Qt::CaseInsensitive);
    if (marker < 6 || marker > 16)
        return false;
    qint64 length = 0;
    for (qsizetype i = 0; i < marker; ++i) {
        if (!digit(t[i]))
            return false;
        length = length * 10 + (t[i].unicode() - u'0');
    }
    return marker == lengthDigits(length);
}

// Whether a block ends as its writer ends its kind: rich text with its
// closing brace and a line end (NULs after it from an earlier writer); a
// list with a cell, its total a sum of money with two decimals or empty; a
// costing with its end mark.
bool endFits(Kind kind, const QString &t)
{
    if (kind == Kind::Costing)
        return t.endsWith(kSegmentEnd, Qt::CaseInsensitive);
    if (kind == Kind::Documents) {
        QStringView v(t);
        while (v.endsWith(u'\0'))
            v.chop(1);
        if (v.endsWith(QLatin1String("\r\n")))
            v.chop(2);
        return v.endsWith(u'}');
    }
    if (t.isEmpty())
        return true;
    // A quick bid never used ends in its empty total: "Total<TAB>".
    if (t.back().unicode() < 0x20 && t.back() != u'\t')
        return false;
    static const QRegularExpression decimals(QStringLiteral("\\.(\\d*)\\)?$"));
    const QString lastCell = t.mid(t.lastIndexOf(u'\t') + 1);
    const QRegularExpressionMatch m = decimals.match(lastCell);
    return !m.hasMatch() || m.capturedLength(1) == 2;
}

QByteArray readBytes(QIODevice &file, qint64 at, qint64 count)
{
    if (!file.seek(at))
        Raise(ErrNo::DeviceIO);
    QByteArray b = file.read(count);
    if (b.size() != count)
        Raise(ErrNo::DeviceIO);
    return b;
}

QString unitsOf(const QByteArray &b)
{
    QString text(b.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(b.constData() + 2 * i));
    return text;
}

// An even count of bytes straight into the text.
QString readUnits(QIODevice &file, qint64 at, qint64 count)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        if (!file.seek(at))
            Raise(ErrNo::DeviceIO);
        QString text(count / 2, Qt::Uninitialized);
        if (file.read(reinterpret_cast<char *>(text.data()), count) != count)
            Raise(ErrNo::DeviceIO);
        return text;
    }
    return unitsOf(readBytes(file, at, count));
}

// An odd count of bytes put back in step: one byte taken out (gained) or a
// zero byte put in (lost) where the units first go wrong, so that the rest
// reads as written. The byte at the place itself cannot be told.
QString inStep(QByteArray b, bool gained, Kind kind)
{
    const qsizetype units = b.size() / 2;
    auto unit = [&](qsizetype i) { return char16_t(uchar(b[2 * i]) | uchar(b[2 * i + 1]) << 8); };
    qsizetype fix = gained ? b.size() - 1 : b.size();
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (kind == Kind::Documents && !richTextUnit(u)) {
            fix = gained ? 2 * i : 2 * i + 1;
            break;
        }
        if (kind != Kind::Documents && offStepUnit(u)) {
            // Latin text one byte off has its low bytes 0: back to where that starts.
            qsizetype w = i;
            while (w > 0 && (unit(w - 1) & 0xFF) == 0 && unit(w - 1) != 0)
                --w;
            fix = std::max<qsizetype>(0, 2 * w - 1);
            break;
        }
    }
    if (gained)
        b.remove(fix, 1);
    else
        b.insert(fix, '\0');
    return unitsOf(b);
}

// Rich text whose every unit is a byte, read as those bytes a piece at a
// time: a job of photos is never held whole as UTF-16. False (nothing
// kept) for any other text, which is read as units.
bool readRichTextBytes(QIODevice &file, qint64 at, qint64 count, QByteArray &out, const QString &lostStart)
{
    constexpr qint64 kPiece = 2 << 20;
    if (!file.seek(at))
        Raise(ErrNo::DeviceIO);
    out.resize(count / 2);
    QByteArray piece;
    for (qint64 done = 0; done < count;) {
        const qint64 n = std::min(kPiece, count - done);
        piece = file.read(n);
        if (piece.size() != n)
            Raise(ErrNo::DeviceIO);
        const auto *in = reinterpret_cast<const uchar *>(piece.constData());
        char *to = out.data() + done / 2;
        uchar high = 0;
        for (qint64 i = 0; i < n / 2; ++i) {
            to[i] = char(in[2 * i]);
            high |= in[2 * i + 1];
        }
        if (done == 0)
            for (qsizetype i = 0; i < std::min<qsizetype>(lostStart.size(), n / 2); ++i)
                to[i] = char(lostStart[i].unicode());
        done += n;
        if (high != 0 || (done == n && !out.startsWith(QByteArrayView(kRichTextStart.data(), kRichTextStart.size())))) {
            out.clear();
            out.squeeze();
            return false;
        }
    }
    return true;
}

struct Placed {
    QString text;
    // The documents' units as the file holds them, where their text holds
    // units that are no byte (text is then read with them passed over).
    QString asRead;
    QByteArray rich; // the documents, when they read as rich text of bytes; text is then empty
    qint64 bytes = 0; // what the block took of the file
    bool whole = false;
    Fault fault;
    bool sound() const { return whole && !fault.any(); }
};

Placed place(QIODevice &file, qint64 at, qint64 bytes, const Block &b)
{
    Placed p;
    p.bytes = bytes;
    p.whole = bytes == 2 * qint64(b.stated);
    if (bytes % 2 == 0 && b.kind == Kind::Documents && bytes > 0
        && readRichTextBytes(file, at, bytes, p.rich, b.lostStart)) {
        p.fault = checkDocumentBytes(p.rich);
        return p;
    }
    if (bytes % 2 == 0)
        p.text = readUnits(file, at, bytes);
    else
        p.text = inStep(readBytes(file, at, bytes), bytes > 2 * qint64(b.stated), b.kind);
    p.text.replace(0, std::min(b.lostStart.size(), p.text.size()), b.lostStart.left(p.text.size()));
    if (b.kind == Kind::Documents)
        p.asRead = p.text;
    p.fault = check(b, p.text);
    if (!p.fault.looseNotBytes)
        p.asRead.clear();
    return p;
}

QString capitalName(const Block &b)
{
    return QStringLiteral("The ") + b.name;
}

QString has(const Block &b)
{
    return b.kind == Kind::Documents ? QStringLiteral("hold") : QStringLiteral("holds");
}

// The first few characters of a text, for a message.
QString printable(QString t)
{
    for (QChar &c : t)
        if (c.unicode() < 0x20 || !c.isPrint())
            c = u'?';
    return t;
}

void nameFaults(const Block &b, const Fault &f, const QString &text, QList<JobReadDamage> &damage)
{
    const QString asShown = b.kind == Kind::Documents ? QStringLiteral("Saving writes the documents as they show.")
                                                      : QStringLiteral("Saving writes the %1 as it shows.").arg(b.name);
    if (f.foreign) {
        // Read as anything else it would be lost at the next save.
        const QString what = b.kind == Kind::Documents
            ? QStringLiteral("The documents do not start as rich text: they start \"%1\" where rich text starts "
                             "\"{\\rtf\". They are not shown.")
                  .arg(printable(text.left(5)))
            : QStringLiteral("The costing does not start as a grid segment (length digits, then \"||DATASTART:\"): "
                             "it starts \"%1\". It is not shown.")
                  .arg(printable(text.left(12)));
        damage << JobReadDamage{what, QStringLiteral("Saving keeps the %1 as the file holds %2.")
                                          .arg(b.name, b.kind == Kind::Documents ? QStringLiteral("them")
                                                                                 : QStringLiteral("it")),
                                b.kind == Kind::Documents ? JobReadDamage::Part::Documents : JobReadDamage::Part::Costing};
        return;
    }
    if (f.counts.n)
        damage << JobReadDamage{QStringLiteral("%1 %2 %L3 picture%4 whose size (\\bin) does not fit its bytes: the "
                                               "first, at character %L5, gives %L6 bytes where %7.")
                                    .arg(capitalName(b), has(b))
                                    .arg(f.counts.n)
                                    .arg(f.counts.n == 1 ? QString() : QStringLiteral("s"))
                                    .arg(f.counts.at + 1)
                                    .arg(f.counts.stated)
                                    .arg(f.counts.found < 0 ? QStringLiteral("no end of its bytes was found")
                                                            : QStringLiteral("its bytes are %L1").arg(f.counts.found)),
                                QStringLiteral("Saving writes each picture with the size its bytes have."),
                                JobReadDamage::Part::None, true};
    if (f.looseNotBytes && b.kind == Kind::Documents) {
        // Another file's bytes over the documents: shown with them passed
        // over, written as read until changed, as with zeros.
        JobReadDamage d{QStringLiteral("The documents hold %L1 characters that are no byte, from character %L2 to "
                                       "character %L3 (the first 0x%4): they are passed over, and the documents "
                                       "after them read as they stand.")
                            .arg(f.looseNotBytes.n)
                            .arg(f.looseNotBytes.first + 1)
                            .arg(f.looseNotBytes.last + 1)
                            .arg(uint(f.looseNotBytes.unit), 4, 16, QLatin1Char('0')),
                        asShown, JobReadDamage::Part::Documents};
        d.shown = true;
        damage << std::move(d);
    } else if (f.notBytes) {
        damage << JobReadDamage{QStringLiteral("%1 %2 %L3 characters that are no byte, the first at character %L4 "
                                               "(0x%5).")
                                    .arg(capitalName(b), has(b))
                                    .arg(f.notBytes.n)
                                    .arg(f.notBytes.first + 1)
                                    .arg(uint(f.notBytes.unit), 4, 16, QLatin1Char('0')),
                                QStringLiteral("Saving writes each in a picture as its low byte, each in the "
                                               "text as \"?\".")};
    }
    if (f.zeros) {
        JobReadDamage d{QStringLiteral("%1 %2 %L3 zero characters%4, the first at character %L5.")
                            .arg(capitalName(b), has(b))
                            .arg(f.zeros.n)
                            .arg(b.kind == Kind::Documents ? QStringLiteral(" outside their pictures") : QString())
                            .arg(f.zeros.first + 1),
                        asShown};
        // Shown with the zeros passed over; written as read until changed.
        if (b.kind == Kind::Documents) {
            d.kept = JobReadDamage::Part::Documents;
            d.shown = true;
        }
        damage << std::move(d);
    }
    if (f.control)
        damage << JobReadDamage{QStringLiteral("%1 %2 %L3 control character%4 in its rows, the first (0x%5) in row "
                                               "%L6 at character %L7: a row holds none but the TABs between its "
                                               "cells.")
                                    .arg(capitalName(b), has(b))
                                    .arg(f.control.n)
                                    .arg(f.control.n == 1 ? QString() : QStringLiteral("s"))
                                    .arg(uint(f.control.unit), 2, 16, QLatin1Char('0'))
                                    .arg(f.controlRow)
                                    .arg(f.control.first + 1),
                                asShown};
    if (f.rowEnds)
        damage << JobReadDamage{QStringLiteral("%1 %2 %L3 row end%4 changed to a control character, the first (0x%5) "
                                               "at character %L6: each is read as a row's end.")
                                    .arg(capitalName(b), has(b))
                                    .arg(f.rowEnds.n)
                                    .arg(f.rowEnds.n == 1 ? QString() : QStringLiteral("s"))
                                    .arg(uint(f.rowEnds.unit), 2, 16, QLatin1Char('0'))
                                    .arg(f.rowEnds.first + 1),
                                QStringLiteral("Saving writes the %1 as it shows, each row on its own.").arg(b.name)};
    if (f.surplus > 0)
        damage << JobReadDamage{QStringLiteral("%1 starts with %L2 length digits where its length takes %L3: the "
                                               "first %4 (\"%5\") %6 not its own.")
                                    .arg(capitalName(b))
                                    .arg(text.indexOf(u'|'))
                                    .arg(text.indexOf(u'|') - f.surplus)
                                    .arg(f.surplus == 1 ? QString() : QString::number(f.surplus))
                                    .arg(text.left(f.surplus))
                                    .arg(f.surplus == 1 ? QStringLiteral("is") : QStringLiteral("are")),
                                QStringLiteral("Saving writes the %1 without %2.")
                                    .arg(b.name, f.surplus == 1 ? QStringLiteral("it") : QStringLiteral("them"))};
    if (f.offStep)
        damage << JobReadDamage{QStringLiteral("%1 is read one byte off from character %L2.")
                                    .arg(capitalName(b))
                                    .arg(f.offStep.first + 1),
                                asShown};
    // A costing's segments out of place are the costing windows' to name,
    // as they read them; told here for one no window reads.
    if (f.noEnd && b.kind == Kind::Documents)
        damage << JobReadDamage{QStringLiteral("%1 do not end with their closing brace.").arg(capitalName(b)), asShown};
    if (f.noEnd && b.kind == Kind::Costing) {
        JobReadDamage d{QStringLiteral("The costing's grids do not end with their end mark \"%1\" where their "
                                       "lengths put it: the costing ends \"%2\".")
                            .arg(kSegmentEnd, printable(text.right(kSegmentEnd.size()))),
                        asShown};
        d.costingMarks = true;
        damage << std::move(d);
    }
}

// The blocks where the record puts them, one after another from start.
struct Layout {
    QList<int> present; // indexes of the blocks whose length is not 0
    QList<qint64> from; // where each starts
    QList<Placed> placed;
    qint64 extra = 0;   // the file's bytes past the blocks; negative: short of them
    bool soundUpTo(qsizetype k) const
    {
        return std::all_of(placed.begin(), placed.begin() + k, [](const Placed &p) { return p.sound(); });
    }
};

// A block that stands where an earlier placing read it, as long, is taken
// from there: the file is read once.
Layout asStated(QIODevice &file, qint64 start, const QList<Block> &blocks, const Layout *earlier = nullptr)
{
    Layout l;
    const qint64 size = file.size();
    qint64 at = start;
    for (int i = 0; i < blocks.size(); ++i) {
        if (blocks[i].stated <= 0)
            continue;
        const qint64 want = 2 * qint64(blocks[i].stated);
        const qint64 bytes = std::clamp<qint64>(size - at, 0, want) & ~qint64(1);
        l.present << i;
        l.from << at;
        const qsizetype k = earlier ? earlier->present.indexOf(i) : -1;
        if (k >= 0 && earlier->from[k] == at && earlier->placed[k].bytes == bytes && blocks[i].lostStart.isEmpty()
            && earlier->placed[k].whole == (bytes == want))
            l.placed << earlier->placed[k];
        else
            l.placed << place(file, at, bytes, blocks[i]);
        at += want;
    }
    l.extra = size - at;
    return l;
}

// Whether a text ends as its writer ends its kind; a list has no end of
// its own.
bool endsAsItsKind(const Block &b, const Placed &p)
{
    const QString &t = p.text;
    if (b.kind == Kind::Documents && !p.rich.isEmpty()) {
        qsizetype end = p.rich.size();
        while (end > 0 && QChar(uchar(p.rich[end - 1])).isSpace())
            --end;
        return end > 0 && p.rich[end - 1] == '}';
    }
    if (b.kind == Kind::Documents)
        return QStringView(t).trimmed().endsWith(u'}');
    return b.kind == Kind::Costing && t.endsWith(QLatin1String(":DATAEND||"), Qt::CaseInsensitive);
}

// Documents read as their bytes are told by the same forms.
bool startFits(Kind kind, const Placed &p)
{
    if (p.rich.isEmpty())
        return startFits(kind, p.text);
    return p.rich.startsWith(QByteArrayView(kRichTextStart.data(), kRichTextStart.size()));
}

bool endFits(Kind kind, const Placed &p)
{
    if (p.rich.isEmpty())
        return endFits(kind, p.text);
    QByteArrayView v(p.rich);
    while (v.endsWith('\0'))
        v.chop(1);
    if (v.endsWith("\r\n"))
        v.chop(2);
    return v.endsWith('}');
}

// How many places where one block meets the next are not as their writers
// leave them, with block k placed as middle and the blocks after it as
// read from the end.
int misfits(const QList<Block> &blocks, const Layout &l, int k, const Placed &middle, const QList<Placed> &fromEnd)
{
    const auto placed = [&](int j) -> const Placed & { return j < k ? l.placed[j] : j == k ? middle : fromEnd[j]; };
    int bad = 0;
    for (int j = 0; j + 1 < l.present.size(); ++j)
        bad += !endFits(blocks[l.present[j]].kind, placed(j)) + !startFits(blocks[l.present[j + 1]].kind, placed(j + 1));
    return bad;
}

// One block took or lost the bytes: the blocks before it read from the
// start, those after it from the end. Where several blocks can be the one,
// the characters where the blocks meet go to the block whose form they
// fit; where that does not decide, the last block is the one (a length
// off by one leaves the block before it sound too). Gives the block's
// place in l.present, -1 when none reads so.
int placeAroundDamage(QIODevice &file, qint64 start, const QList<Block> &blocks, Layout &l)
{
    const int n = int(l.present.size());
    QList<Placed> fromEnd(n);
    std::optional<std::pair<int, Placed>> best, fallback; // read in place; else the first that took the bytes
    int bestMisfits = 0;
    qint64 endAt = file.size(); // where the blocks read from the end start
    for (int k = n - 1; k >= 0; --k) {
        const Block &b = blocks[l.present[k]];
        const qint64 bytes = endAt - l.from[k];
        const bool fits =
            bytes >= 0 && bytes <= 2 * b.most + 1 && (k < n - 1 || bytes >= 2 * qint64(b.stated) - 2);
        if (fits && l.soundUpTo(k)) {
            Placed middle = place(file, l.from[k], bytes, b);
            middle.whole = true;
            // A costing that gained a length digit reads in its place all the same.
            if (middle.sound() || middle.fault.onlySurplus()) {
                const int bad = misfits(blocks, l, k, middle, fromEnd);
                if (!best || bad < bestMisfits) {
                    best.emplace(k, std::move(middle));
                    bestMisfits = bad;
                }
                if (bestMisfits == 0)
                    break;
            } else if (!fallback) {
                // A last block that reads damaged however it is placed
                // keeps its place, and what follows it is named instead,
                // unless it ends as its kind ends only with those bytes:
                // they were put into it.
                const bool tookThem = k == n - 1 && l.extra > 0 && endsAsItsKind(b, middle)
                    && !endsAsItsKind(b, l.placed[k]);
                if (k < n - 1 || l.extra < 0 || tookThem)
                    fallback.emplace(k, std::move(middle));
            }
        }
        endAt -= 2 * qint64(b.stated);
        if (endAt < start)
            break;
        fromEnd[k] = place(file, endAt, 2 * qint64(b.stated), b);
        if (!fromEnd[k].sound())
            break;
    }
    std::optional<std::pair<int, Placed>> &found = best ? best : fallback;
    if (!found)
        return -1;
    const int k = found->first;
    l.placed[k] = std::move(found->second);
    for (int j = k + 1; j < n; ++j)
        l.placed[j] = std::move(fromEnd[j]);
    return k;
}

// ---- Lengths the record lost ----------------------------------------------

// The units of a stretch of the file, read once, for finding where parts
// whose lengths the record lost begin and end.
struct Stretch {
    QByteArray b;
    qsizetype skip = 0; // bytes before the first unit
    qsizetype size() const { return (b.size() - skip) / 2; }
    char16_t operator[](qsizetype i) const
    {
        return char16_t(uchar(b[skip + 2 * i]) | uchar(b[skip + 2 * i + 1]) << 8);
    }
    bool holds(qsizetype at, QLatin1StringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        if (at < 0 || at + s.size() > size())
            return false;
        for (qsizetype k = 0; k < s.size(); ++k)
            if (cs == Qt::CaseSensitive ? (*this)[at + k] != char16_t(uchar(s[k].toLatin1()))
                                        : QChar((*this)[at + k]).toCaseFolded() != QChar(s[k]).toCaseFolded())
                return false;
        return true;
    }
};

// What a lost length's part starts with: rich text starts "{\rtf"; rich
// text whose first characters read as zeros (a sector the disk lost) is
// the writer's when what follows them is the rest of the start the writer
// gives every text, and those characters are put back. nullopt: no rich
// text starts here.
std::optional<QString> richTextStartAt(const Stretch &u, qsizetype at)
{
    if (u.holds(at, kRichTextStart))
        return QString();
    const QLatin1StringView writer(rtf::kWriterStart);
    qsizetype zeros = 0;
    while (at + zeros < u.size() && u[at + zeros] == 0)
        ++zeros;
    if (zeros == 0 || zeros >= writer.size() || !u.holds(at + zeros, writer.sliced(zeros)))
        return std::nullopt;
    return QString(writer.first(zeros));
}

// Where rich text that starts at `at` ends: past its outer group's closing
// brace and the line end and zeros a writer leaves after it; -1 when the
// group never closes before end. A picture's bytes (\binN) are passed over.
// depth: the groups open before `at` (1 when the opening brace was lost).
qsizetype richTextEndAt(const Stretch &u, qsizetype at, qsizetype end, const QString &lostStart, int depth = 0)
{
    // The stretch's units, with the start put back in place of zeros.
    struct Units {
        const Stretch &u;
        qsizetype at;
        const QString &lostStart;
        char16_t operator[](qsizetype i) const
        {
            return i - at < lostStart.size() ? lostStart[i - at].unicode() : u[i];
        }
    } c{u, at, lostStart};
    for (qsizetype i = at; i < end;) {
        const char16_t ch = c[i];
        const qsizetype next = richTextStep(c, i, end, depth).next;
        if (ch == u'}' && depth <= 0) {
            qsizetype after = i + 1;
            if (after + 1 < end && c[after] == u'\r' && c[after + 1] == u'\n')
                after += 2;
            while (after < end && c[after] == 0)
                ++after;
            return after;
        }
        i = next;
    }
    return -1;
}

// Where a costing starts at or after `from`: its length digits, as many as
// its length takes, before its first mark, and its first segment's end mark
// where that length puts it. -1: none.
qsizetype costingStartAt(const Stretch &u, qsizetype from, qsizetype end)
{
    const QLatin1StringView start("||DATASTART:"), close(":DATAEND||");
    for (qsizetype marker = from + 6; marker + start.size() <= end; ++marker) {
        if (!u.holds(marker, start, Qt::CaseInsensitive))
            continue;
        qsizetype run = 0;
        while (marker - run > from && run < 10 && digit(QChar(u[marker - run - 1])))
            ++run;
        for (qsizetype d = 6; d <= run; ++d) {
            qint64 length = 0;
            for (qsizetype k = marker - d; k < marker; ++k)
                length = length * 10 + (u[k] - u'0');
            if (lengthDigits(length) == d && marker + start.size() + length + close.size() <= end
                && u.holds(marker + start.size() + length, close, Qt::CaseInsensitive))
                return marker - d;
        }
    }
    return -1;
}

// Where documents end that a list of cells follows up to `end`: before
// the list's rows, which hold no line feed and no zero, when what comes
// before them ends as rich text ends (its closing brace, a line end and
// zeros). -1: not so.
qsizetype documentsEndBeforeList(const Stretch &u, qsizetype from, qsizetype end)
{
    qsizetype list = end;
    while (list > from && u[list - 1] != 0 && u[list - 1] != u'\n'
           && (u[list - 1] >= 0x20 || u[list - 1] == u'\t' || u[list - 1] == u'\r'))
        --list;
    if (list <= from || list == end)
        return -1;
    qsizetype text = list;
    while (text > from && u[text - 1] == 0)
        --text;
    if (text - from >= 2 && u[text - 1] == u'\n' && u[text - 2] == u'\r')
        text -= 2;
    return text > from && u[text - 1] == u'}' ? list : -1;
}

// A costing whose first characters read as zeros: they were its first
// segment's length digits and the start of its mark, told by where its
// first end mark stands and by what is left of the mark. nullopt when
// what follows the zeros is not the rest of such a start.
std::optional<QString> costingLostStart(const Stretch &u, qsizetype at, qsizetype end)
{
    const QLatin1StringView mark("||DATASTART:"), close(":DATAEND||");
    qsizetype zeros = 0;
    while (at + zeros < end && u[at + zeros] == 0)
        ++zeros;
    if (zeros == 0)
        return std::nullopt;
    for (qsizetype digits = 6; digits <= 10; ++digits) {
        const qsizetype text = at + digits + mark.size();
        if (zeros >= digits + mark.size() || text > end)
            continue;
        qsizetype closeAt = text;
        while (closeAt + close.size() <= end && !u.holds(closeAt, close, Qt::CaseInsensitive))
            ++closeAt;
        if (closeAt + close.size() > end)
            return std::nullopt;
        const qint64 length = closeAt - text;
        if (lengthDigits(length) != digits)
            continue;
        const QString start = QStringLiteral("%1").arg(length, int(digits), 10, QLatin1Char('0')) + mark;
        bool rest = true;
        for (qsizetype i = zeros; i < start.size() && rest; ++i)
            rest = QChar(u[at + i]).toCaseFolded() == start[i].toCaseFolded();
        if (rest)
            return start.left(zeros);
    }
    return std::nullopt;
}

// The most bytes after the record read whole to find where parts whose
// lengths were lost end: as many as the parts can hold, so that every job
// the windows let a user make is looked through; the file is read once.
qint64 mostLooked(const QList<Block> &blocks)
{
    qint64 most = 0;
    for (const Block &b : blocks)
        most += 2 * (b.stated > 0 ? qint64(b.stated) : b.most);
    return most;
}

// A part the record gives no length to, found after the parts it gives.
struct LostPart {
    int block;
    qint64 chars;
    QString lostStart;
    // Found by where it stands, not by its form: what it holds is named
    // as any part's damage is.
    bool byPlace = false;
};

// Where the record's blocks with length 0 take the bytes that follow the
// others, by their forms, in the blocks' order: a part that no later lost
// part follows takes the rest; rich text ends where its outer group closes;
// a list ends where a costing starts. Every block must then read in its
// place and start and end as its kind does, or nothing is found (nullopt):
// the bytes stay what no part takes. A part whose bytes lie right after the
// record and before parts it gives lengths to is those bytes whatever they
// hold, and so is rich text whose start reads as zeros, up to its closing
// brace: what is wrong with them is named as with any part.
struct LostParts {
    QList<LostPart> parts;
    Layout layout; // the blocks placed by the lengths found
};

std::optional<LostParts> lostParts(QIODevice &file, qint64 start, const QList<Block> &blocks, const Layout &earlier)
{
    const qint64 bytes = file.size() - start;
    if (bytes <= 0 || bytes % 2 != 0)
        return std::nullopt;
    const qint64 n = bytes / 2;
    const qint64 kMostLooked = mostLooked(blocks);
    QList<LostPart> found;
    std::optional<Stretch> u; // read only when a part's end is found by its form
    const auto stretch = [&]() -> const Stretch & {
        if (!u)
            u = Stretch{readBytes(file, 0, start + bytes), qsizetype(start)};
        return *u;
    };
    const auto firstUnits = [&](qint64 at, qint64 count) {
        return Stretch{readBytes(file, start + 2 * at, 2 * std::min(count, n - at))};
    };
    qint64 at = 0;
    for (int k = 0; k < blocks.size(); ++k) {
        const Block &b = blocks[k];
        if (b.stated > 0) {
            at += b.stated;
            continue;
        }
        qint64 later = 0;
        bool laterLost = false;
        for (int j = k + 1; j < blocks.size(); ++j) {
            later += std::max<qint32>(0, blocks[j].stated);
            laterLost = laterLost || blocks[j].stated == 0;
        }
        const qint64 rest = n - later - at;
        if (rest < 0)
            return std::nullopt;
        LostPart part{k, laterLost ? 0 : rest, {}};
        // Its start first, from a few characters: bytes of no part's form
        // are never read whole.
        const Stretch head = firstUnits(at, 64);
        std::optional<QString> lostStart;
        bool starts = false;
        if (b.kind == Kind::Documents) {
            lostStart = richTextStartAt(head, 0);
            starts = lostStart.has_value();
        } else {
            const QString t = unitsOf(head.b);
            starts = !t.isEmpty() && startFits(b.kind, t);
        }
        // A start that reads as zeros right after the record (a sector the
        // disk lost): a costing's is told by its first end mark; a list's
        // is lost, and the list is what stands before the costing.
        const bool zeroStart = !starts && at == 0 && head.size() > 0 && head[0] == 0 && bytes <= kMostLooked;
        if (zeroStart && b.kind == Kind::Costing) {
            lostStart = costingLostStart(stretch(), at, at + rest);
            starts = lostStart.has_value();
        }
        if (zeroStart && b.kind == Kind::List && !costingLostStart(stretch(), at, at + rest)) {
            const qsizetype costing = laterLost ? costingStartAt(stretch(), at, at + rest) : -1;
            const qint64 chars = costing > at ? costing - at : costing < 0 ? rest : 0;
            if (chars > 0 && chars <= b.most) {
                found << LostPart{k, chars, {}, true};
                at += chars;
                continue;
            }
        }
        // Right after the record and before parts whose lengths it gives,
        // the bytes are this part's whatever they hold. (After a part it
        // gives they may be that part's, its length off.)
        const bool bounded = at == 0 && !laterLost && later > 0 && rest > 0;
        if (!starts && b.kind == Kind::Documents && laterLost && head.size() > 0 && head[0] == 0
            && bytes <= kMostLooked) {
            // Rich text whose start, its opening brace with it, reads as zeros:
            // it ends where the list after it starts, or else where its group
            // closes. Zeros that take the whole of the writer's start are
            // that start, put back.
            qsizetype zeros = 0;
            while (zeros < head.size() && head[zeros] == 0)
                ++zeros;
            const QLatin1StringView writer(rtf::kWriterStart);
            const qsizetype costing = costingStartAt(stretch(), at, at + rest);
            qsizetype end = documentsEndBeforeList(stretch(), at + zeros, costing < 0 ? at + rest : costing);
            if (end < 0)
                end = richTextEndAt(stretch(), at + zeros, at + rest, {}, 1);
            if (zeros < head.size() && end > at + zeros && end - at <= b.most) {
                found << LostPart{k, end - at, zeros >= writer.size() ? QString(writer) : QString(), true};
                at = end;
                continue;
            }
        }
        if (!starts && !bounded) {
            if (!laterLost && rest > 0)
                return std::nullopt;
            continue; // absent: a later part starts here
        }
        part.byPlace = !starts;
        if (laterLost && bytes > kMostLooked)
            return std::nullopt;
        if (b.kind == Kind::Documents && lostStart) {
            part.lostStart = *lostStart;
            if (laterLost) {
                const qsizetype end = richTextEndAt(stretch(), at, at + rest, part.lostStart);
                if (end < 0)
                    return std::nullopt;
                part.chars = end - at;
            }
        } else if (b.kind == Kind::Costing && lostStart) {
            part.lostStart = *lostStart;
        } else if (laterLost) {
            // A list followed by a costing whose length was lost too.
            const qsizetype costing = costingStartAt(stretch(), at, at + rest);
            part.chars = costing < 0 ? rest : costing - at;
        }
        if (part.chars > b.most)
            return std::nullopt;
        if (part.chars > 0)
            found << part;
        at += part.chars;
    }
    if (at != n || found.isEmpty())
        return std::nullopt;
    // Read where the lengths found put them, every block is its kind.
    QList<Block> as = blocks;
    QList<int> byPlace;
    for (const LostPart &p : found) {
        as[p.block].stated = qint32(p.chars);
        as[p.block].lostStart = p.lostStart;
        if (p.byPlace)
            byPlace << p.block;
    }
    // The whole file read once already is placed from what was read.
    QBuffer read;
    if (u) {
        read.setData(u->b);
        read.open(QIODevice::ReadOnly);
    }
    Layout l = asStated(u ? static_cast<QIODevice &>(read) : file, start, as, &earlier);
    for (int k = 0; k < l.present.size(); ++k) {
        if (byPlace.contains(l.present[k]))
            continue;
        const Kind kind = as[l.present[k]].kind;
        const Placed &p = l.placed[k];
        if (p.fault.foreign || !startFits(kind, p) || !endFits(kind, p))
            return std::nullopt;
        // A list is cells: a few stray characters are none.
        if (kind == Kind::List && (p.fault.zeros || p.fault.offStep || !p.text.contains(u'\t')))
            return std::nullopt;
    }
    return LostParts{found, std::move(l)};
}

// How a found part is told by its form, for the message.
QString formOf(const Block &b, bool byPlace)
{
    if (byPlace)
        return b.kind == Kind::Documents ? QStringLiteral("in their place") : QStringLiteral("in its place");
    switch (b.kind) {
    case Kind::Documents:
        return QStringLiteral("rich text, from its start to its closing brace");
    case Kind::List:
        return QStringLiteral("a list of cells");
    case Kind::Costing:
        break;
    }
    return QStringLiteral("a costing, its marks in place");
}

// Which part the file ends in, or which part no longer reads where the
// record puts it.
QString cutShort(const QList<Block> &blocks, const Layout &l, qint64 size)
{
    for (int k = 0; k < l.present.size(); ++k) {
        const Block &b = blocks[l.present[k]];
        const qint64 to = l.from[k] + 2 * qint64(b.stated);
        if (to > size)
            return QStringLiteral("its %1 (bytes %L2 to %L3) is cut short: the file ends at byte %L4.")
                .arg(b.name)
                .arg(l.from[k] + 1)
                .arg(to)
                .arg(size);
        if (!l.placed[k].sound())
            return QStringLiteral("its %1 (bytes %L2 to %L3) is damaged, and the file ends %L4 bytes before the "
                                  "record's lengths reach.")
                .arg(b.name)
                .arg(l.from[k] + 1)
                .arg(to)
                .arg(-l.extra);
    }
    return QStringLiteral("the file ends at byte %L1, before its parts do.").arg(size);
}

} // namespace

QList<QString> JobFileBlocks::read(QFile &file, qint64 start, const QList<Block> &given, QList<JobReadDamage> &damage,
                                   QByteArray *richText, QList<qint64> *lengths, JobFileTail *leftovers)
{
    const qsizetype foundBefore = damage.size();
    JobFileTail tail;
    qsizetype tailAt = -1;
    QList<Block> blocks = given;
    Layout l = asStated(file, start, blocks);
    // Bytes past the blocks with a part's form are that part, its length lost.
    if (l.extra > 0 && l.extra <= 2 * kMaxFound
        && std::any_of(blocks.begin(), blocks.end(), [](const Block &b) { return b.stated == 0; })) {
        if (std::optional<LostParts> lost = lostParts(file, start, blocks, l)) {
            const QList<LostPart> *found = &lost->parts;
            qint64 at = start;
            for (int k = 0, f = 0; k < blocks.size(); ++k) {
                Block &b = blocks[k];
                if (f < found->size() && (*found)[f].block == k) {
                    const LostPart &p = (*found)[f++];
                    b.stated = qint32(p.chars);
                    b.lostStart = p.lostStart;
                    damage << JobReadDamage{
                        QStringLiteral("%1 %2 lost %3 length: the record gives %4 none (bytes %L5 to %L6), but the "
                                       "%L7 bytes from byte %L8 are %9.")
                            .arg(capitalName(b), b.kind == Kind::Documents ? QStringLiteral("have") : QStringLiteral("has"),
                                 b.kind == Kind::Documents ? QStringLiteral("their") : QStringLiteral("its"),
                                 b.kind == Kind::Documents ? QStringLiteral("them") : QStringLiteral("it"))
                            .arg(b.lengthAt + 1)
                            .arg(b.lengthAt + 4)
                            .arg(2 * p.chars)
                            .arg(at + 1)
                            .arg(formOf(b, p.byPlace)),
                        QStringLiteral("Saving writes %1 as %2 read, with %3 length (%L4 characters) in the record.")
                            .arg(b.kind == Kind::Documents ? QStringLiteral("them") : QStringLiteral("it"),
                                 b.kind == Kind::Documents ? QStringLiteral("they were") : QStringLiteral("it was"),
                                 b.kind == Kind::Documents ? QStringLiteral("their") : QStringLiteral("its"))
                            .arg(p.chars)};
                    if (!p.lostStart.isEmpty() && p.byPlace)
                        damage << JobReadDamage{
                            QStringLiteral("%1' first %L2 characters or more read as zeros; the start every document is "
                                           "written with, which begins \"%3\", is put in place of them.")
                                .arg(capitalName(b))
                                .arg(p.lostStart.size())
                                .arg(p.lostStart.left(12)),
                            QStringLiteral("Saving writes them with that start put back.")};
                    else if (!p.lostStart.isEmpty())
                        damage << JobReadDamage{
                            (b.kind == Kind::Documents
                                 ? QStringLiteral("%1' first %L2 characters read as zeros; what follows them is the rest "
                                                  "of the start every document is written with, which begins \"%3\".")
                                 : QStringLiteral("%1's first %L2 characters read as zeros; they were its first grid's "
                                                  "length and the start of its mark, \"%3\", as its first end mark "
                                                  "and what follows them tell."))
                                .arg(capitalName(b))
                                .arg(p.lostStart.size())
                                .arg(p.lostStart),
                            QStringLiteral("Saving writes %1 with that start put back.")
                                .arg(b.kind == Kind::Documents ? QStringLiteral("them") : QStringLiteral("it"))};
                }
                at += 2 * qint64(std::max<qint32>(0, b.stated));
            }
            l = std::move(lost->layout);
        }
    }
    const qint64 extra = l.extra;
    const int n = int(l.present.size());
    // A file short of its blocks by more than a unit was cut, not damaged
    // inside: it is refused.
    int damaged = -1;
    if (!l.soundUpTo(n) && extra != 0 && extra >= -kMostShift && extra <= kMostShift)
        damaged = placeAroundDamage(file, start, blocks, l);
    // Cut inside its last block, which still reads as its kind: that block
    // is named, read as far as the file holds it; cut further, the file is
    // refused, naming where.
    if (damaged < 0 && extra < 0) {
        if (n == 0 || !l.soundUpTo(n - 1) || l.from[n - 1] >= file.size() || l.placed[n - 1].fault.foreign)
            Raise(ErrNo::InputPastEnd, cutShort(blocks, l, file.size()));
        damaged = n - 1;
        l.placed[damaged].bytes = file.size() - l.from[damaged];
    }

    if (damaged >= 0) {
        const Block &b = blocks[l.present[damaged]];
        damage << JobReadDamage{QStringLiteral("%1 %2 %L3 bytes where the record gives %L4 (%L5 characters).")
                                    .arg(capitalName(b), has(b))
                                    .arg(l.placed[damaged].bytes)
                                    .arg(2 * qint64(b.stated))
                                    .arg(b.stated),
                                QStringLiteral("Saving writes the %1 with the length %2 as read.")
                                    .arg(b.name, b.kind == Kind::Documents ? QStringLiteral("they have")
                                                                           : QStringLiteral("it has"))};
    } else if (extra > 0) {
        tail = {file.fileName(), extra};
        tailAt = damage.size();
    }
    if (lengths) {
        lengths->clear();
        for (const Block &b : blocks)
            lengths->append(b.stated);
    }
    QList<QString> texts(blocks.size());
    for (int k = 0; k < n; ++k) {
        Placed &p = l.placed[k];
        const qsizetype named = damage.size();
        nameFaults(blocks[l.present[k]], p.fault, p.text, damage);
        if (blocks[l.present[k]].kind == Kind::Documents && (p.fault.zeros || p.fault.looseNotBytes)
            && !p.fault.foreign) {
            // What follows a run of zeros is read as it stands; the file's
            // text is kept for a save while the documents stay unchanged
            // (each damage shown so holds it: one text, shared).
            QString kept;
            if (!p.rich.isEmpty()) {
                kept = QString::fromLatin1(p.rich);
                p.rich = passOverDamage<QByteArray>(reinterpret_cast<const uchar *>(p.rich.constData()), p.rich.size());
            } else {
                kept = p.asRead.isEmpty() ? p.text : std::exchange(p.asRead, QString());
                p.text = passOverDamage<QString>(reinterpret_cast<const char16_t *>(p.text.utf16()), p.text.size());
            }
            for (qsizetype i = named; i < damage.size(); ++i)
                if (damage[i].shown)
                    damage[i].keptText = kept;
        }
        if (!p.rich.isEmpty()) {
            if (richText)
                *richText = std::move(p.rich);
            else
                texts[l.present[k]] = QString::fromLatin1(p.rich);
            continue;
        }
        // The digits it gained are left out, so that the windows read its
        // length as written.
        QString text = std::move(p.text);
        text.remove(0, p.fault.surplus);
        texts[l.present[k]] = std::move(text);
    }
    if (tail.bytes > 0) {
        if (leftovers && damage.size() == foundBefore)
            *leftovers = tail;
        else
            damage.insert(tailAt, leftOverDamage(tail));
    }
    return texts;
}

JobReadDamage JobFileBlocks::leftOverDamage(const JobFileTail &tail)
{
    const qint64 extra = tail.bytes;
    const QString bytes = extra == 1 ? QStringLiteral("1 byte") : QStringLiteral("%L1 bytes").arg(extra);
    JobReadDamage d{QStringLiteral("The file holds %1 after the last part of the job, which no part "
                                   "of it takes (an earlier save may have left %2).")
                        .arg(bytes, extra == 1 ? QStringLiteral("it") : QStringLiteral("them")),
                    extra == 1 ? QStringLiteral("Saving keeps it after the job, as the file holds it.")
                               : QStringLiteral("Saving keeps them after the job, as the file holds them."),
                    JobReadDamage::Part::None, false, true};
    // Never dropped by a save over their file: they may be a part whose
    // length was lost.
    d.tail = tail;
    return d;
}
