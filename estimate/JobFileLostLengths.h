#pragma once

#include "estimate/JobFileParts.h"

#include <optional>

// Parts whose lengths a job file's record lost (given as 0), found after
// the parts it gives by their forms.
namespace JobFileLostLengths {

// A part the record gives no length to, found after the parts it gives.
struct LostPart {
    int block;
    qint64 chars;
    QString lostStart;
    // Found by where it stands, not by its form: what it holds is named
    // as any part's damage is.
    bool byPlace = false;
};

struct LostParts {
    QList<LostPart> parts;
    JobFileParts::Layout layout; // the blocks placed by the lengths found
};

// Where the record's blocks with length 0 take the bytes that follow the
// others, by their forms, in the blocks' order: a part that no later lost
// part follows takes the rest; rich text ends where its outer group closes;
// a list ends where a costing starts. Every block must then read in its
// place and start and end as its kind does, or nothing is found (nullopt):
// the bytes stay what no part takes. A part whose bytes lie right after the
// record and before parts it gives lengths to is those bytes whatever they
// hold, and so is rich text whose start reads as zeros, up to its closing
// brace: what is wrong with them is named as with any part. earlier: the
// blocks as the record placed them, taken where they stand unchanged.
std::optional<LostParts> lostParts(QIODevice &file, qint64 start, const QList<JobFileParts::Block> &blocks,
                                   const JobFileParts::Layout &earlier);

} // namespace JobFileLostLengths
