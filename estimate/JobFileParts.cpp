#include "estimate/JobFileParts.h"

#include "platform/runtime/AppError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>

namespace JobFileParts {

using namespace JobRichTextWalk;

namespace {

// A TAB, LF or CR read one byte off.
bool offStepUnit(char16_t u)
{
    return u == 0x0900 || u == 0x0A00 || u == 0x0D00;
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
// after as many TABs as they have, or the TAB after them where the row has
// the cells of whole rows. Each is put back as a CR, so that no row runs
// into the next; gives how many, and the first's place and unit.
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
            // Rows joined by a TAB where a row end was: every row has as
            // many cells, so each (usual + 1)th TAB of such a row is one.
            const qsizetype rowTabs = QStringView(t).sliced(r, e - r).count(u'\t');
            if (rowTabs > usual && (rowTabs + 1) % (usual + 1) == 0) {
                qsizetype tabs = 0;
                for (qsizetype i = r; i < e; ++i)
                    if (t[i] == u'\t' && ++tabs % (usual + 1) == 0) {
                        back.mark(i, u'\t');
                        t[i] = u'\r';
                    }
                continue;
            }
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

bool endFits(Kind kind, const QString &t)
{
    if (kind == Kind::Costing)
        return t.endsWith(kSegmentEnd, Qt::CaseInsensitive);
    if (kind == Kind::Documents)
        return endsAsWritten(reinterpret_cast<const char16_t *>(t.utf16()), 0, t.size());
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

} // namespace

qsizetype lengthDigits(qint64 length)
{
    return std::max<qsizetype>(6, QString::number(length).size());
}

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

Layout asStated(QIODevice &file, qint64 start, const QList<Block> &blocks, const Layout *earlier)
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
    return endsAsWritten(reinterpret_cast<const uchar *>(p.rich.constData()), 0, p.rich.size());
}

bool Layout::soundUpTo(qsizetype k) const
{
    return std::all_of(placed.begin(), placed.begin() + k, [](const Placed &p) { return p.sound(); });
}

} // namespace JobFileParts
