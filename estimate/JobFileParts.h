#pragma once

#include "estimate/JobFileBlocks.h"
#include "estimate/JobRichTextWalk.h"

#include <QIODevice>
#include <QList>
#include <QString>

// A job file's parts read where the record puts them: each part's bytes,
// the check of each against what its writer never leaves, and whether it
// starts and ends as its kind does.
namespace JobFileParts {

using Block = JobFileBlocks::Block;
using Kind = JobFileBlocks::Kind;
using JobRichTextWalk::Count;

inline const QString kSegmentStart = QStringLiteral("||DATASTART:");
inline const QString kSegmentEnd = QStringLiteral(":DATAEND||");

struct Fault : JobRichTextWalk::Faults {
    Count offStep;
    // A costing row's end a control character took the place of.
    Count rowEnds;
    // A list row's control character other than the TAB between cells.
    Count control;
    qsizetype controlRow = 0;
    // Length digits before a costing's first mark that its length does not
    // take: gained, since no writer puts them there.
    qsizetype surplus = 0;
    // The part is not its kind at all (documents that do not start as
    // rich text, a costing without one segment mark): it is kept as the
    // file holds it.
    bool foreign = false;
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

// A part read at a place of the file.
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

// The blocks where the record puts them, one after another from start.
struct Layout {
    QList<int> present; // indexes of the blocks whose length is not 0
    QList<qint64> from; // where each starts
    QList<Placed> placed;
    qint64 extra = 0;   // the file's bytes past the blocks; negative: short of them
    bool soundUpTo(qsizetype k) const;
};

// The digits a length is written with: six, more only for a length that
// needs them.
qsizetype lengthDigits(qint64 length);

QByteArray readBytes(QIODevice &file, qint64 at, qint64 count);
// Little-endian UTF-16 units of bytes.
QString unitsOf(const QByteArray &b);

// Block b read from `bytes` bytes at `at` (an odd count put back in step)
// and checked.
Placed place(QIODevice &file, qint64 at, qint64 bytes, const Block &b);

// A block that stands where an earlier placing read it, as long, is taken
// from there: the file is read once.
Layout asStated(QIODevice &file, qint64 start, const QList<Block> &blocks, const Layout *earlier = nullptr);

// Whether a block starts as its writer starts its kind: rich text with its
// mark, a list with a cell (never a line end), a costing with as many
// length digits as its length takes.
bool startFits(Kind kind, const QString &t);
bool startFits(Kind kind, const Placed &p);
// Whether a block ends as its writer ends its kind: rich text with its
// closing brace and a line end (NULs after it from an earlier writer); a
// list with a cell, its total a sum of money with two decimals or empty; a
// costing with its end mark.
bool endFits(Kind kind, const Placed &p);
// Whether a text ends as its writer ends its kind, blanks after it aside;
// a list has no end of its own.
bool endsAsItsKind(const Block &b, const Placed &p);

} // namespace JobFileParts
