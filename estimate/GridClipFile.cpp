#include "estimate/GridClipFile.h"

#include "platform/files/EncodedFile.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbstring.h"
#include "platform/system/msgbox.h"
#include "platform/runtime/ToldOnce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace GridClipFile {

namespace {

constexpr int kInvalidFileFormat = 321;
// What tells one state of a file from another without reading it whole.
constexpr qint64 kKeyBytes = 4096;

using Rows = codepage::EndedRows;

Rows splitRows(const QString &text)
{
    return codepage::splitKeepingEnds(text);
}

// The file's own row end, which a row new to it takes: the one its first
// row ends with; CR, the grid's own, for a file of one row.
QString rowEndOf(const Rows &rows)
{
    return rows.ends.first().isEmpty() ? QStringLiteral("\r") : rows.ends.first();
}

// Bytes of one code unit: the room a row end needs to begin in.
qint64 unitBytes(TextEncoding::Kind kind)
{
    return TextEncoding::isUtf16(kind) ? 2 : 1;
}

// The file's size, time and first bytes: a file told about once is not
// told again until one of them changes. Never a pass over the whole file.
QByteArray stateKey(const QString &path)
{
    const QFileInfo info(path);
    QByteArray key = QByteArray::number(info.size()) + '/'
                     + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '/';
    QFile file(path);
    if (info.isFile() && RegularFile::open(file, QIODevice::ReadOnly))
        key += file.read(kKeyBytes);
    return key;
}

// What was read of a file: its text, decoded, and how.
struct Head {
    QString text;
    List source;         // encoding, clean, limit, tailFrom, size and time
    bool anyRow = true;  // cut: a row end was read, so row 1 was read whole
};

// The code unit of bytes at i: a byte, or a UTF-16 unit in its order.
char16_t unitAt(const QByteArray &bytes, qsizetype i, TextEncoding::Kind kind)
{
    const auto b = [&](qsizetype k) { return char16_t(uchar(bytes[k])); };
    using K = TextEncoding::Kind;
    if (kind == K::Utf16LE || kind == K::Utf16LENoMark)
        return char16_t(b(i) | b(i + 1) << 8);
    if (kind == K::Utf16BE || kind == K::Utf16BENoMark)
        return char16_t(b(i) << 8 | b(i + 1));
    return b(i);
}

// Where the last row end in bytes (from `from` on) begins, a CR LF at its
// CR, and where it ends; -1 when there is none. Found among the bytes, not
// the decoded text: a byte that is no text does not move it, and UTF-16
// units are counted without the bytes that slipped them.
std::pair<qsizetype, qsizetype> lastRowEnd(const QByteArray &bytes, qsizetype from, TextEncoding::Kind kind)
{
    const bool wide = TextEncoding::isUtf16(kind);
    const qsizetype step = wide ? 2 : 1;
    // The bytes read as units, and where each stands in bytes.
    const QList<qsizetype> strays = TextEncoding::strayBytes(QByteArrayView(bytes).sliced(from), kind);
    QByteArray kept;
    kept.reserve(bytes.size() - from);
    for (qsizetype i = from, next = 0; i < bytes.size(); ++i) {
        if (next < strays.size() && from + strays[next] == i)
            ++next;
        else
            kept += bytes[i];
    }
    const auto origin = [&](qsizetype k) {
        for (qsizetype stray : strays)
            k += stray <= k ? 1 : 0;
        return from + k;
    };
    for (qsizetype i = (kept.size() / step - 1) * step; i >= 0; i -= step) {
        const char16_t unit = unitAt(kept, i, kind);
        if (unit == u'\n' && i - step >= 0 && unitAt(kept, i - step, kind) == u'\r')
            return {origin(i - step), origin(i + step - 1) + 1};
        if (unit == u'\r' || unit == u'\n')
            return {origin(i), origin(i + step - 1) + 1};
    }
    return {-1, -1};
}

// The start of a file the read stopped in, in the kind and doubt of the
// whole file: the rest is written back beside rows typed in that kind, so
// the start alone (plain ASCII before a UTF-8 letter) must not decide it.
EncodedFile::Read cutRead(const QString &path, const QByteArray &bytes)
{
    const EncodedFile::Reading whole = EncodedFile::reading(path);
    EncodedFile::Read read;
    read.kind = whole.kind;
    read.sure = whole.sure;
    read.markSize = qMin(TextEncoding::mark(whole.kind).size(), bytes.size());
    // A character cut by the end of the bytes is left out, not named.
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes.sliced(read.markSize), read.kind);
    read.text = decoded.text;
    read.clean = decoded.clean;
    read.mended = decoded.mended;
    return read;
}

// wholeRows: a list's read. Of a cut file only the rows before the last row
// end read are taken, and every byte taken is text or named as none.
Head readHead(const QString &path, qint64 maxBytes, bool wholeRows)
{
    Head head;
    head.source.limit = maxBytes;
    if (!QFile::exists(path)) {
        head.source.version = EncodedFile::versionOf(path);
        return head;
    }
    RegularFile::require(path);
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    // The bytes and their version from one descriptor: the version is of
    // exactly what the list shows.
    const EncodedFile::Versioned got = EncodedFile::readVersioned(file, maxBytes);
    const QByteArray &bytes = got.bytes;
    head.source.cut = got.cut;
    head.source.version = got.version;
    const EncodedFile::Read read = head.source.cut ? cutRead(path, bytes) : EncodedFile::fromBytes(bytes);
    if (!head.source.cut)
        EncodedFile::remember(path, read, got.version);
    const bool sure = read.sure;
    const TextEncoding::Kind kind = read.kind;
    const qsizetype markSize = read.markSize;
    head.source.encoding = kind;
    head.source.sure = sure;
    if (!wholeRows || !head.source.cut) {
        head.source.clean = read.clean && sure;
        head.source.mended = read.mended;
        head.text = read.text;
        return head;
    }
    // The last row read may be cut: it and what follows stay unread, from
    // the row end before it on; with none, from row 1 on.
    const auto [at, past] = lastRowEnd(bytes, markSize, kind);
    head.anyRow = at >= 0;
    const qsizetype end = at >= 0 ? at : markSize;
    head.source.tailFrom = end;
    // Read with its row end, which tells a slip in the last row from
    // letters whose low byte is a NUL; the row end stays unread.
    if (at >= 0) {
        TextEncoding::Decoded decoded = TextEncoding::decodeWhole(bytes.sliced(markSize, past - markSize), kind);
        decoded.text.chop(decoded.text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        head.source.clean = decoded.clean && sure;
        head.source.mended = decoded.mended;
        head.text = decoded.text;
        return head;
    }
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(bytes.sliced(markSize, end - markSize), kind);
    head.source.clean = decoded.clean && sure;
    head.source.mended = decoded.mended;
    head.text = decoded.text;
    return head;
}

// The blanks the list does not show before its first row and after its
// last stay with those rows as the file holds them: a row written as read
// keeps them, and so does a cell of it left as it was.
void keepBlanks(List &list, const QString &read, const QString &shown)
{
    const qsizetype lead = read.size() - vbstring::LTrim(read).size();
    const qsizetype trail = read.size() - lead - shown.size();
    const auto rowAt = [&list](qsizetype i) -> QString & {
        return i < list.asRead.size() ? list.asRead[i] : list.extraRows[i - list.asRead.size()];
    };
    const qsizetype last = list.asRead.size() + list.extraRows.size() - 1;
    if (last < 0)
        return;
    if (lead > 0)
        rowAt(0).prepend(read.left(lead));
    if (trail > 0) {
        rowAt(last) += read.right(trail);
        if (last < list.extraCells.size() && !list.extraCells[last].isEmpty())
            list.extraCells[last] += read.right(trail);
    }
}

// A list of no rows: a cut file whose row 1 was not read.
void dropRows(List &list)
{
    list.shown.clear();
    list.extraCells.clear();
    list.extraRows.clear();
    list.asRead.clear();
    list.asShown.clear();
    list.shortRows.clear();
    list.longRows.clear();
}

bool emptyRow(const QString &row)
{
    for (QChar c : row)
        if (c != QLatin1Char('\t'))
            return false;
    return true;
}

QString rowNames(const QList<int> &numbers)
{
    QStringList names;
    for (int r : numbers)
        names << QString::number(r);
    const QString last = names.takeLast();
    return names.isEmpty() ? QStringLiteral("row ") + last
                           : QStringLiteral("rows ") + names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Where, in the file at path as it stands, the part after its first `rows`
// rows begins: at the row end that ends row `rows` (from its mark on when
// rows is 0); -1 when the file holds no more rows than that. Scanned in
// kind, block by block: the rows a list read lie near the start.
qint64 tailNow(const QString &path, qsizetype rows, TextEncoding::Kind kind)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess, QDir::toNativeSeparators(path));
    const QByteArray mark = TextEncoding::mark(kind);
    const qint64 step = unitBytes(kind);
    qint64 at = file.peek(mark.size()) == mark ? mark.size() : 0;
    if (rows == 0)
        return file.size() > at ? at : -1;
    file.seek(at);
    qsizetype ended = 0;
    bool afterCr = false;
    QByteArray block;
    qint64 blockAt = at;
    for (;;) {
        if (at + step > blockAt + block.size()) {
            const QByteArray rest = block.sliced(at - blockAt);
            const QByteArray more = RegularFile::readAtMost(file, 1024 * 1024);
            if (more.isEmpty())
                return -1;
            blockAt = at;
            block = rest + more;
            continue;
        }
        const char16_t unit = unitAt(block, at - blockAt, kind);
        // A CR LF is one row end: the LF after a CR begins nothing.
        if (unit == u'\n' && afterCr) {
            afterCr = false;
            at += step;
            continue;
        }
        afterCr = unit == u'\r';
        if (unit == u'\r' || unit == u'\n') {
            if (++ended == rows)
                return at;
        }
        at += step;
    }
}

} // namespace

QString read(const QString &path, qint64 maxBytes)
{
    return readHead(path, maxBytes, false).text;
}

void write(const QString &path, const QString &text, TextEncoding::Kind encoding)
{
    savefile::writeWholeOrRaise(path, EncodedFile::bytesOf(text, encoding));
    EncodedFile::wrote(path, encoding, true);
}

List List::of(const QString &text, int rows, int cols, int cellChars)
{
    List list;
    const Rows split = splitRows(text);
    list.rowEnd = rowEndOf(split);
    list.ends = split.ends;
    QStringList lines = split.rows;
    if (rows < 0)
        rows = 0;
    if (lines.size() > rows) {
        list.extraRows = lines.mid(rows);
        lines = lines.mid(0, rows);
    }
    QStringList shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        qsizetype at = -1;
        for (qsizetype k = 0, tabs = 0; k < line.size() && cols > 0; ++k) {
            if (line[k] == QLatin1Char('\t') && ++tabs == cols) {
                at = k;
                break;
            }
        }
        list.extraCells << (at >= 0 ? line.mid(at) : QString());
        QStringList cells = (at >= 0 ? line.left(at) : line).split(QLatin1Char('\t'));
        if (cells.size() < cols && !line.isEmpty())
            list.shortRows << int(i + 1);
        bool cutCell = false;
        for (QString &cell : cells) {
            if (cellChars > 0 && cell.size() > cellChars) {
                cell.truncate(cellChars);
                cutCell = true;
            }
        }
        if (cutCell)
            list.longRows << int(i + 1);
        shown << cells.join(QLatin1Char('\t'));
        while (cells.size() < cols)
            cells << QString();
        list.asShown << cells.join(QLatin1Char('\t'));
        list.asRead << line;
    }
    list.shown = shown.join(QLatin1Char('\r'));
    return list;
}

QString List::merged(const QString &blockText) const
{
    QStringList lines = FlexGridModel::ClipRows(blockText);
    const qsizetype rowsRead = asRead.size() + extraRows.size();
    if (!extraRows.isEmpty() || cut)
        lines = lines.mid(0, extraCells.size()) + extraRows;
    for (int i = 0; i < extraCells.size() && i < lines.size(); ++i)
        lines[i] = keptRow(i, lines[i]);
    // The block's empty rows past the file's own are no rows of the file.
    while (lines.size() > rowsRead && emptyRow(lines.last()))
        lines.removeLast();
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // A row of the file keeps its own row end, changed or not.
        if (i + 1 < lines.size())
            text += i < ends.size() && !ends[i].isEmpty() ? ends[i] : rowEnd;
    }
    // A file whose last row ended in a row end keeps one after its last
    // row, a row typed there too.
    const QString lastRead = !extraRows.isEmpty() ? extraRows.last() : asRead.value(asRead.size() - 1);
    const bool endedByRowEnd = !cut && ends.size() >= 2 && ends.last().isEmpty() && lastRead.isEmpty();
    if (endedByRowEnd && !lines.isEmpty() && !lines.last().isEmpty())
        text += rowEnd;
    return text;
}

QString List::keptRow(int i, const QString &blockRow) const
{
    if (i >= asShown.size())
        return blockRow + extraCells[i];
    if (blockRow == asShown[i])
        return asRead[i];
    const QStringList shownCells = asShown[i].split(QLatin1Char('\t'));
    const QStringList readCells = asRead[i].left(asRead[i].size() - extraCells[i].size()).split(QLatin1Char('\t'));
    QStringList cells = blockRow.split(QLatin1Char('\t'));
    for (qsizetype k = 0; k < cells.size() && k < shownCells.size() && k < readCells.size(); ++k)
        if (cells[k] == shownCells[k])
            cells[k] = readCells[k];
    return cells.join(QLatin1Char('\t')) + extraCells[i];
}

void List::saved(const QString &written, const QString &blockText, int rows, int cols, int cellChars)
{
    List next = of(written, rows, cols, cellChars);
    // Of a cut file whose row 1 was not read, still nothing is read.
    if (cut && extraCells.isEmpty())
        dropRows(next);
    next.encoding = encoding;
    next.clean = true;
    next.mended = 0;
    next.sure = true;
    next.limit = limit;
    next.cut = cut;
    next.tailFrom = tailFrom;
    next.version = version;
    *this = next;
    const QStringList now = FlexGridModel::ClipRows(blockText);
    for (qsizetype i = 0; i < asShown.size() && i < now.size(); ++i)
        asShown[i] = now[i];
}

bool List::dropsUnread(const QString &path, const QString &blockText) const
{
    (void)path;
    if (!cut)
        return false;
    if (!extraRows.isEmpty())
        return false;
    const QStringList lines = FlexGridModel::ClipRows(blockText);
    for (qsizetype i = extraCells.size(); i < lines.size(); ++i)
        if (!emptyRow(lines[i]))
            return true;
    return false;
}

namespace {

// Of a list whose TABs or row ends lost a byte: what was read in their place.
QString mendedSaid(qsizetype mended)
{
    return mended == 1 ? QStringLiteral("A TAB or row end that lost a byte was mended: it reads, and is saved, "
                                        "as the TAB or row end it was.")
                       : QStringLiteral("%L1 TABs or row ends that lost a byte were mended: each reads, and is "
                                        "saved, as the TAB or row end it was.")
                             .arg(mended);
}

QString byteOrderUntold(TextEncoding::Kind kind)
{
    return EncodedFile::doubtBeforeWrite(kind, QStringLiteral("the list"));
}

} // namespace

QString List::loss(const QString &path, const QString &blockText) const
{
    QStringList lost;
    if (!sure)
        lost << byteOrderUntold(encoding);
    else if (!clean)
        lost << QStringLiteral("It holds bytes that are no %1 text; saving writes each as the sign \uFFFD.")
                    .arg(TextEncoding::name(encoding));
    if (mended > 0)
        lost << mendedSaid(mended);
    if (!cut)
        return lost.join(u' ');
    const QString size = QStringLiteral("%L1 KB").arg(limit / 1024);
    if (dropsUnread(path, blockText)) {
        lost << QStringLiteral("Row %1 of the file and every row after it were not read (the file is larger than "
                               "the list takes, %2). Saving writes the rows typed from row %1 on in their place: "
                               "the rows of the file from row %1 on are lost.")
                    .arg(unreadRow())
                    .arg(size);
    } else if (!lost.isEmpty()) {
        // Asked for the signs alone: the rows not read are not in question.
        lost << QStringLiteral("Row %1 of the file and every row after it, not read, are written back as they are.")
                    .arg(unreadRow());
    }
    return lost.join(u' ');
}

List readList(const QString &path, qint64 maxBytes, int rows, int cols, int cellChars)
{
    const Head head = readHead(path, maxBytes, true);
    // Spaces only: a row end at the end of the part read ends a row read.
    const QString text = head.source.cut ? vbstring::LTrim(head.text) : vbstring::Trim(head.text);
    List list = List::of(text, rows, cols, cellChars);
    keepBlanks(list, head.text, text);
    if (!head.anyRow)
        dropRows(list);
    list.cut = head.source.cut;
    list.encoding = head.source.encoding;
    list.clean = head.source.clean;
    list.mended = head.source.mended;
    list.sure = head.source.sure;
    list.limit = head.source.limit;
    list.tailFrom = head.source.tailFrom;
    list.version = head.source.version;
    return list;
}

namespace {

// The longest row of text: its number and its bytes in the encoding.
std::pair<qsizetype, qsizetype> longestRow(const QString &text, TextEncoding::Kind encoding)
{
    const QStringList rows = splitRows(text).rows;
    std::pair<qsizetype, qsizetype> longest{1, 0};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qsizetype bytes = TextEncoding::encode(rows[i], encoding).size();
        if (bytes > longest.second)
            longest = {i + 1, bytes};
    }
    return longest;
}

// A list writes only what its next read takes back: the whole file within
// the read's limit, or, of a cut file, the rows read with the row end after
// them. Past it the list is refused here, where the user can still shorten
// it, and not cut unseen at the next start.
bool fitsTheRead(const QString &path, const List &list, const QString &text, const QByteArray &head,
                 const QString &kind)
{
    const qint64 limit = list.limit > 0 ? list.limit : kListBytes;
    const qint64 room = limit - (list.cut ? unitBytes(list.encoding) : 0);
    if (head.size() <= room)
        return true;
    const auto [row, rowBytes] = longestRow(text, list.encoding);
    const QString prompt =
        QStringLiteral("The %1 \"%2\" was not saved: saved, %3 would be %L4 bytes, %5 more than the %L6 "
                       "bytes (%L7 KB) a list is read from, and the rows past that would not show when the list is "
                       "read again. The longest row is row %8 (%L9 bytes).\r\n\r\nShorten a long description or "
                       "rate, or clear a row you do not need, and save again. The list keeps what you typed.")
            .arg(kind, QDir::toNativeSeparators(path), list.cut ? QStringLiteral("the rows read") : QStringLiteral("it"))
            .arg(head.size())
            .arg(head.size() - room == 1 ? QStringLiteral("1 byte") : QStringLiteral("%L1 bytes").arg(head.size() - room))
            .arg(room)
            .arg(limit / 1024)
            .arg(row)
            .arg(rowBytes);
    MsgBox(prompt, MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbExclamation, App::Title());
    return false;
}

} // namespace

std::optional<QString> save(const QString &path, List &list, const QString &blockText, const QString &kind)
{
    // What the read could not keep is asked about of the file as read; the
    // file itself is looked at again only right before it is written.
    const QString lost = list.loss(path, blockText);
    // What Yes to that question writes: the signs, and the rest of a cut
    // file only where it was not said lost.
    List next = list;
    if (!lost.isEmpty()) {
        if (next.dropsUnread(path, blockText))
            next.cut = false;
        next.clean = true;
        next.mended = 0;
        next.sure = true;
    }
    // The rows read are written as the list shows them; a cut file's rest
    // follows them as it is.
    const QString text = next.merged(blockText);
    const QByteArray head = TextEncoding::mark(next.encoding) + TextEncoding::encode(text, next.encoding);
    if (!fitsTheRead(path, next, text, head, kind))
        return std::nullopt;
    if (!lost.isEmpty()) {
        const QString prompt = QStringLiteral("The %1 \"%2\" cannot be saved whole. %3\r\n\r\nSave the list anyway?")
                                   .arg(kind, QDir::toNativeSeparators(path), lost);
        if (MsgBox(prompt, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2,
                   App::Title())
            != MsgBoxResult::Yes)
            return std::nullopt;
    }
    // Over another program's change, on the user's Yes: the list as shown,
    // whole, in the kind and row end the file has now.
    List made = next;
    QString madeText = text;
    bool changedSince = false;
    const auto maker = [&](const EncodedFile::Target &target) -> std::optional<QByteArray> {
        made = next;
        madeText = text;
        changedSince = target.changed;
        if (!target.changed)
            return head;
        // The rows not read stay as the file holds them at the write.
        made.encoding = target.kind;
        made.clean = true;
        made.mended = 0;
        made.sure = true;
        madeText = target.ended(made.merged(blockText));
        const QByteArray whole = TextEncoding::mark(made.encoding) + TextEncoding::encode(madeText, made.encoding);
        if (!fitsTheRead(path, made, madeText, whole, kind))
            return std::nullopt;
        return whole;
    };
    // Under the file's lock, right after the look that found it as the
    // question (if any) left it.
    const auto writer = [&](const QByteArray &bytes) {
        if (made.cut && changedSince) {
            // Another program's save moved the rows not read: they begin
            // after as many rows of the file now as this list read.
            const TextEncoding::Kind now = EncodedFile::reading(path).kind;
            const qint64 from = tailNow(path, made.unreadRow() - 1, now);
            if (from < 0) {
                made.cut = false;
            } else if (now == made.encoding) {
                savefile::replaceRangeOrRaise(path, 0, from, bytes);
                return false;
            } else {
                // Written in the kind read (the file's now lacks a letter):
                // the rest follows in it, every character kept.
                const QByteArray rest = EncodedFile::readBytes(path, std::numeric_limits<qint64>::max()).sliced(from);
                savefile::writeWholeOrRaise(path, bytes + TextEncoding::encode(TextEncoding::decode(rest, now).text,
                                                                               made.encoding));
                return false;
            }
        }
        if (!made.cut) {
            savefile::writeWholeOrRaise(path, bytes);
            return true;
        }
        savefile::replaceRangeOrRaise(path, 0, made.tailFrom, bytes);
        return false;
    };
    const EncodedFile::Rewrite written =
        EncodedFile::rewrite(path, list.version, list.encoding, text, QStringLiteral("the list"), maker, writer);
    if (!written.written)
        return std::nullopt;
    list = made;
    list.tailFrom = list.cut ? written.bytes.size() : -1;
    list.version = written.version;
    return madeText;
}

void tellDamaged(const QString &path, const QString &kind, const QString &what, const QString &kept,
                 const QString &procedure)
{
    if (!ToldOnce::first(QStringLiteral("damaged grid file"), path, stateKey(path)))
        return;
    // A reason that is a sentence of its own (a refusal) brings its stop.
    const QString stop = what.endsWith(u'.') ? QString() : QStringLiteral(".");
    basErrorHandler::LogError(kInvalidFileFormat,
                              QStringLiteral("The %1 \"%2\" cannot be read whole: %3%4 %5")
                                  .arg(kind, QDir::toNativeSeparators(path), what, stop, kept),
                              procedure, 0);
}

void tellListDamage(const QString &path, const List &list, const QString &kind, const QString &cells,
                    int cellChars, const QString &procedure)
{
    QStringList what, kept;
    if (!list.sure) {
        what << EncodedFile::doubtOf(list.encoding);
        kept << QStringLiteral("It shows as its most likely reading; saving the list asks first.");
    } else if (!list.clean) {
        what << QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(list.encoding));
        kept << QStringLiteral("Each shows as the sign \uFFFD; saving the list asks first.");
    }
    if (list.mended > 0)
        kept << mendedSaid(list.mended);
    if (!list.shortRows.isEmpty()) {
        what << rowNames(list.shortRows) + QStringLiteral(" without a TAB between ") + cells;
        kept << QStringLiteral("A row without a TAB shows as a description alone. The file keeps each such row as "
                               "it is until you change the row.");
    }
    if (!list.longRows.isEmpty()) {
        what << rowNames(list.longRows) + QStringLiteral(" longer than a cell holds (%L1 characters)").arg(cellChars);
        kept << QStringLiteral("A cell that long shows its first %L1 characters; the file keeps it whole until you "
                               "change that cell.")
                    .arg(cellChars);
    }
    if (list.cut) {
        const int first = list.unreadRow();
        what << QStringLiteral("it is larger than the list takes (%L1 KB): row %2 and the rows after it are not read")
                    .arg(list.limit / 1024)
                    .arg(first);
        kept << (first > 1 ? QStringLiteral("Saving the list writes them back as they are, after row %1.").arg(first - 1)
                           : QStringLiteral("Saving the list writes them back as they are."));
    }
    if (what.isEmpty())
        return;
    tellDamaged(path, kind, what.join(QStringLiteral("; ")), kept.join(u' '), procedure);
}

} // namespace GridClipFile
