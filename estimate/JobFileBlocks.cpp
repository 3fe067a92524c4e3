#include "estimate/JobFileBlocks.h"

#include "estimate/JobFileDamage.h"
#include "estimate/JobFileLostLengths.h"
#include "estimate/JobFileParts.h"
#include "platform/runtime/AppError.h"

#include <algorithm>
#include <limits>

using namespace JobFileParts;
using namespace JobFileLostLengths;

namespace {

// The most bytes a damaged block may have gained or lost and still be put
// back between the blocks around it: a long line pasted into the file fits;
// bytes appended by the gigabyte are named as what follows the last block.
constexpr qint64 kMostShift = 64 * 1024 * 1024;

// The most characters after the blocks looked through for parts whose
// lengths the record lost: the most a record's length gives.
constexpr qint64 kMaxFound = std::numeric_limits<qint32>::max();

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
                    JobFileDamage::nameLostLength(b, p, at, damage);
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
        damaged = JobFileDamage::placeAroundDamage(file, start, blocks, l);
    else if (extra > 0 && extra <= kMostShift)
        damaged = JobFileDamage::lastListCutShort(file, blocks, l);
    // Cut inside its last block, which still reads as its kind: that block
    // is named, read as far as the file holds it; cut further, the file is
    // refused, naming where.
    if (damaged < 0 && extra < 0) {
        if (n == 0 || !l.soundUpTo(n - 1) || l.from[n - 1] >= file.size() || l.placed[n - 1].fault.foreign)
            Raise(ErrNo::InputPastEnd, JobFileDamage::cutShort(blocks, l, file.size()));
        damaged = n - 1;
        l.placed[damaged].bytes = file.size() - l.from[damaged];
    }

    if (damaged >= 0) {
        const Block &b = blocks[l.present[damaged]];
        damage << JobFileDamage::lengthAsRead(b, l.placed[damaged].bytes);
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
        JobFileDamage::nameFaults(blocks[l.present[k]], p.fault, p.text, damage);
        if (blocks[l.present[k]].kind == Kind::Documents && (p.fault.zeros || p.fault.looseNotBytes)
            && !p.fault.foreign) {
            // What follows a run of zeros is read as it stands; the file's
            // text is kept for a save while the documents stay unchanged
            // (each damage shown so holds it: one text, shared).
            QString kept;
            if (!p.rich.isEmpty()) {
                kept = QString::fromLatin1(p.rich);
                p.rich = JobRichTextWalk::passOverDamage(reinterpret_cast<const uchar *>(p.rich.constData()), p.rich.size());
            } else {
                kept = p.asRead.isEmpty() ? p.text : std::exchange(p.asRead, QString());
                p.text = JobRichTextWalk::passOverDamage(reinterpret_cast<const char16_t *>(p.text.utf16()), p.text.size());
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
    return JobFileDamage::leftOver(tail);
}
