#pragma once

#include "estimate/JobFileLostLengths.h"

// What is wrong with a job file's parts: which part took or lost bytes,
// and each fault named to the user with what a save writes for it.
namespace JobFileDamage {

using JobFileParts::Block;
using JobFileParts::Layout;

// One block took or lost the bytes: the blocks before it read from the
// start, those after it from the end. Where several blocks can be the one,
// the characters where the blocks meet go to the block whose form they
// fit; where that does not decide, the last block is the one (a length
// off by one leaves the block before it sound too). Gives the block's
// place in l.present, -1 when none reads so; l then holds the blocks so
// placed.
int placeAroundDamage(QIODevice &file, qint64 start, const QList<Block> &blocks, Layout &l);

// The last block a list whose length the record gives short: as given it
// ends in a cut row, and with the bytes after it every row is whole. Gives
// its place in l.present, read to the file's end, -1 when not so: bytes
// after a whole list are an older writer's, never the list's.
int lastListCutShort(QIODevice &file, const QList<Block> &blocks, Layout &l);

// The faults a block was read with; text: the block as read.
void nameFaults(const Block &b, const JobFileParts::Fault &f, const QString &text, QList<JobReadDamage> &damage);

// A block found with the length the record lost, at byte `at`.
void nameLostLength(const Block &b, const JobFileLostLengths::LostPart &p, qint64 at, QList<JobReadDamage> &damage);

// A block that took or lost bytes, read with the length it has.
JobReadDamage lengthAsRead(const Block &b, qint64 bytes);

// Which part the file ends in, or which part no longer reads where the
// record puts it.
QString cutShort(const QList<Block> &blocks, const Layout &l, qint64 size);

// The bytes after the last part, kept after the job by a save over their
// own file.
JobReadDamage leftOver(const JobFileTail &tail);

} // namespace JobFileDamage
