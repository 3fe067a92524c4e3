#include "estimate/JobFileLostLengths.h"

#include "platform/richtext/RtfWriter.h"

#include <QBuffer>

namespace JobFileLostLengths {

using namespace JobFileParts;
using namespace JobRichTextWalk;

namespace {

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

// Where rich text that starts at `at` ends (JobRichTextWalk::richTextEndAt),
// with lostStart put back in place of the zeros it starts with. depth: the
// groups open before `at` (1 when the opening brace was lost).
qsizetype richTextEndAt(const Stretch &u, qsizetype at, qsizetype end, const QString &lostStart, int depth = 0)
{
    struct Units {
        const Stretch &u;
        qsizetype at;
        const QString &lostStart;
        char16_t operator[](qsizetype i) const
        {
            return i - at < lostStart.size() ? lostStart[i - at].unicode() : u[i];
        }
    } c{u, at, lostStart};
    return JobRichTextWalk::richTextEndAt(c, at, end, depth);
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
    return endsAsWritten(u, from, list) ? list : -1;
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


} // namespace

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

} // namespace JobFileLostLengths
