/*
 * Settles which block of a job file gained or lost bytes, and words what does not fit for the
 * user: what is wrong and what a save writes instead. JobFileBlocks::read asks lastListCutShort or
 * placeAroundDamage first; on success they put the new reading into the Layout and return the
 * damaged block's index in l.present, else they return -1 and leave the Layout as it was. The
 * naming functions change no block: they append to the damage list, or return one entry or a text.
 * Offsets count from 0 in the data and from 1 in the messages, and a character takes two bytes.
 */
#include "estimate/JobFileDamage.h"

#include <algorithm>
#include <utility>

namespace JobFileDamage {

using namespace JobFileParts;

namespace {

QString capitalName(const Block &b)
{
    return QStringLiteral("The ") + b.name;
}

// The documents are plural in the messages and the other kinds singular, so a text built around a
// block's name has to pick its verb and pronoun by kind.
QString has(const Block &b)
{
    return b.kind == Kind::Documents ? QStringLiteral("hold") : QStringLiteral("holds");
}

// The first few characters of a text, for a message.
QString printable(QString t)
{
    // The text keeps its length, one "?" for each unit that cannot be shown, so a character
    // outside the 16-bit range becomes two. The callers cut the text first; nothing is shortened
    // here.
    for (QChar &c : t)
        if (c.unicode() < 0x20 || !c.isPrint())
            c = u'?';
    return t;
}

// How many places where one block meets the next are not as their writers
// leave them, with block k placed as middle and the blocks after it as
// read from the end.
int misfits(const QList<Block> &blocks, const Layout &l, int k, const Placed &middle, const QList<Placed> &fromEnd)
{
    // Blocks before k come from the reading by the record's lengths and blocks after k from the
    // reading back from the file's end, so fromEnd must be filled above k before this is called.
    const auto placed = [&](int j) -> const Placed & { return j < k ? l.placed[j] : j == k ? middle : fromEnd[j]; };
    int bad = 0;
    // A meeting counts up to 2: one when the earlier block does not end as its kind ends, one when
    // the later does not start as its kind starts. Three blocks therefore give 0 to 4.
    for (int j = 0; j + 1 < l.present.size(); ++j)
        bad += !endFits(blocks[l.present[j]].kind, placed(j)) + !startFits(blocks[l.present[j + 1]].kind, placed(j + 1));
    return bad;
}

// How a found part is told by its form, for the message.
QString formOf(const Block &b, bool byPlace)
{
    // A part found by its place was not told by its form, so the message must not claim a form for
    // it.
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

// Whether a list's rows all hold as many cells (a CR after the last row
// aside) and it ends as a list ends.
bool listWhole(const Placed &p)
{
    // Line feeds are not looked at: a row ends at its CR, and its cells are counted by their TABs.
    if (!endFits(Kind::List, p))
        return false;
    // cells is the TAB count of the last finished row, -1 until the first CR, so the first row has
    // nothing to differ from.
    qsizetype cells = -1, tabs = 0;
    for (qsizetype i = 0; i < p.text.size(); ++i) {
        const QChar c = p.text[i];
        if (c == u'\t') {
            ++tabs;
        } else if (c == u'\r') {
            if (cells >= 0 && tabs != cells)
                return false;
            cells = std::exchange(tabs, 0);
        }
    }
    // Text after the last CR is a row of its own and must match too, unless the text ends with
    // that CR. With one TAB in the first row, "a TAB b CR c" fails (0 TABs against 1), while "a
    // TAB b CR c TAB d CR" passes. A text without a CR is one row and passes.
    return cells < 0 || tabs == cells || (tabs == 0 && p.text.endsWith(u'\r'));
}

} // namespace

// Looks for a last list whose recorded length is too short, so that the bytes after it are its own
// rest. Every block must read sound at its stated length, with bytes left over. Say the record
// gives 5 characters, "a TAB b CR c", and the file holds 8, "a TAB b CR c TAB d CR": the 6 extra
// bytes complete the row, and the list is read again over 16 bytes.
int lastListCutShort(QIODevice &file, const QList<Block> &blocks, Layout &l)
{
    const int k = int(l.present.size()) - 1;
    if (k < 0 || l.extra <= 0 || !l.soundUpTo(k + 1))
        return -1;
    const Block &b = blocks[l.present[k]];
    const qint64 bytes = file.size() - l.from[k];
    // A list already whole at its stated length keeps it, and what follows is left for the caller
    // to name as bytes no part takes. The 1 allows for a stray odd byte beyond the largest size.
    if (b.kind != Kind::List || bytes > 2 * b.most + 1 || listWhole(l.placed[k]))
        return -1;
    Placed all = place(file, l.from[k], bytes, b);
    all.whole = true;
    // The longer reading counts only if it mends the list; bytes that leave it unsound or its rows
    // uneven are not taken in.
    if (!all.sound() || !listWhole(all))
        return -1;
    l.placed[k] = std::move(all);
    return k;
}

// Tries each block, last to first, as the one that changed size: the blocks before it stay at
// their stated lengths from the start, those after it at theirs from the end, and it gets the
// bytes between. With 100 and 50 characters stated from byte 0 and a file of 304 bytes, the second
// block is tried with 104 bytes (304 - 200), then the first with 204 (304 - 100). l.from is not
// changed, so after success it still gives the places by the record's lengths.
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
        // An earlier block may have lost any number of its bytes, since sound blocks after it show
        // that the file goes on. The last block may lack 2 bytes at most; a file shorter than that
        // was cut, which the caller handles.
        const bool fits =
            bytes >= 0 && bytes <= 2 * b.most + 1 && (k < n - 1 || bytes >= 2 * qint64(b.stated) - 2);
        if (fits && l.soundUpTo(k)) {
            Placed middle = place(file, l.from[k], bytes, b);
            middle.whole = true;
            // A costing that gained a length digit reads in its place all the same.
            if (middle.sound() || middle.fault.onlySurplus()) {
                const int bad = misfits(blocks, l, k, middle, fromEnd);
                // The comparison is strict, so on a tie the block nearer the file's end, tried
                // first, is kept.
                if (!best || bad < bestMisfits) {
                    best.emplace(k, std::move(middle));
                    bestMisfits = bad;
                }
                // No reading can have fewer than 0 misfits, so the search ends here.
                if (bestMisfits == 0)
                    break;
            } else if (!fallback) {
                // A last block that reads damaged however it is placed
                // keeps its place, and what follows it is named instead,
                // unless it ends as its kind ends only with those bytes:
                // they were put into it.
                const bool tookThem = k == n - 1 && l.extra > 0 && endsAsItsKind(b, middle)
                    && !endsAsItsKind(b, l.placed[k]);
                // Only the first such reading is kept, and it is used only if no block reads sound
                // in its place.
                if (k < n - 1 || l.extra < 0 || tookThem)
                    fallback.emplace(k, std::move(middle));
            }
        }
        // Steps back over block k at its stated length, so that the next round can try the block
        // before it.
        endAt -= 2 * qint64(b.stated);
        if (endAt < start)
            break;
        fromEnd[k] = place(file, endAt, 2 * qint64(b.stated), b);
        // An earlier block can be the damaged one only if every block after it reads sound from
        // the end, so one that does not ends the search.
        if (!fromEnd[k].sound())
            break;
    }
    std::optional<std::pair<int, Placed>> &found = best ? best : fallback;
    if (!found)
        return -1;
    const int k = found->first;
    l.placed[k] = std::move(found->second);
    // The search reaches k only by passing the blocks after it, so their readings from the end are
    // filled in and sound.
    for (int j = k + 1; j < n; ++j)
        l.placed[j] = std::move(fromEnd[j]);
    return k;
}

// Adds one entry for each fault found, so one block can add several. text must still hold the
// digits a costing gained: read calls this before it removes them, and the message quotes them.
void nameFaults(const Block &b, const Fault &f, const QString &text, QList<JobReadDamage> &damage)
{
    const QString asShown = b.kind == Kind::Documents ? QStringLiteral("Saving writes the documents as they show.")
                                                      : QStringLiteral("Saving writes the %1 as it shows.").arg(b.name);
    // A foreign block is named once and nothing more is said of it, since the other messages speak
    // of a block that is shown. The part set in the entry marks the bytes to be kept by a save.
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
    // A found size below 0 stands for no end found and gets words instead of a number. The closing
    // true sets pictureCounts.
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
    // Takes the place of the general message below, so the same characters are not reported twice.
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
        // read gives keptText only to entries marked shown; without the mark the file's own text
        // would not be kept with this entry.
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
    // Zeros in documents are passed over and the file's text kept; in a list or costing the entry
    // carries no kept text, and a save writes what shows.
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
    // The digits before the first "|" are the length as it stands, and surplus says how many
    // leading ones are extra. For "91234||" with a surplus of 1 the message gives 5 digits where 4
    // belong and quotes "9".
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
    // A list with noEnd set gets no entry; just the documents and the costing are named for it.
    if (f.noEnd && b.kind == Kind::Costing) {
        // Both texts go into one arg call, which fills its places in a single pass, so a "%1"
        // among the costing's last characters is not taken for a place to fill.
        JobReadDamage d{QStringLiteral("The costing's grids do not end with their end mark \"%1\" where their "
                                       "lengths put it: the costing ends \"%2\".")
                            .arg(kSegmentEnd, printable(text.right(kSegmentEnd.size()))),
                        asShown};
        d.costingMarks = true;
        damage << std::move(d);
    }
}


// at is the byte where the part begins, counted from 0. The record's length field takes four
// bytes, so a lengthAt of 20 is told as bytes 21 to 24; the block must have its lengthAt set for
// this to be right. A part whose start was lost as well gets a second entry.
void nameLostLength(const Block &b, const JobFileLostLengths::LostPart &p, qint64 at, QList<JobReadDamage> &damage)
{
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
    // For a part found by its place the number of zeros is a lower bound, hence "or more", and the
    // start is quoted by its first 12 characters; otherwise the lost characters are quoted in
    // full.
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

// bytes is the size the block was finally placed with and may be odd: 243 bytes where 120
// characters are stated reads as 243 against 240. Doubling is done in 64 bits, as a stated length
// near the 32-bit limit would overflow.
JobReadDamage lengthAsRead(const Block &b, qint64 bytes)
{
    return JobReadDamage{QStringLiteral("%1 %2 %L3 bytes where the record gives %L4 (%L5 characters).")
                             .arg(capitalName(b), has(b))
                             .arg(bytes)
                             .arg(2 * qint64(b.stated))
                             .arg(b.stated),
                         QStringLiteral("Saving writes the %1 with the length %2 as read.")
                             .arg(b.name, b.kind == Kind::Documents ? QStringLiteral("they have")
                                                                    : QStringLiteral("it has"))};
}

// Names the first block that runs past the file's end or reads damaged, as the reason a file is
// refused. A block from byte 400 with 100 characters stated should reach 600; in a file of 500
// bytes it is told as bytes 401 to 600, cut short at 500.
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
        // Tested after the size, so a block reported as damaged lies wholly inside the file.
        // l.extra is negative when read calls this, and the minus sign turns it into the number of
        // bytes lacking.
        if (!l.placed[k].sound())
            return QStringLiteral("its %1 (bytes %L2 to %L3) is damaged, and the file ends %L4 bytes before the "
                                  "record's lengths reach.")
                .arg(b.name)
                .arg(l.from[k] + 1)
                .arg(to)
                .arg(-l.extra);
    }
    // Reached when no block is cut or damaged, as when the record gives none a length and the file
    // ends before they would start.
    return QStringLiteral("the file ends at byte %L1, before its parts do.").arg(size);
}

// The two closing values leave pictureCounts false and set leftOver. The entry holds the file's
// name and the number of bytes, not the bytes themselves.
JobReadDamage leftOver(const JobFileTail &tail)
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

} // namespace JobFileDamage
