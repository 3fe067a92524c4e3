#pragma once

#include <QFile>
#include <QList>
#include <QString>

// Bytes a job file holds after its parts, which no part takes: its last
// `bytes` bytes, read from the file only when a save writes them.
struct JobFileTail {
    QString file;
    qint64 bytes = 0;
    bool operator==(const JobFileTail &) const = default;
};

// What a job file's reading found that does not fit: what is wrong, named
// by its part, and what a save writes in its place.
struct JobReadDamage {
    // A part that reads as nothing of its kind: a save keeps the bytes the
    // file held for it.
    enum class Part { None, Documents, Costing };
    QString what;
    QString saving;
    Part kept = Part::None;
    // Pictures whose counts do not fit: the writer names each in its own
    // words once the documents it holds are opened.
    bool pictureCounts = false;
    // Bytes after the last part that no part takes: a save writes them
    // after the job as the file holds them (tail).
    bool leftOver = false;
    // A part shown with its damage passed over, whose text a save writes
    // as the file holds it while it is unchanged (keptText).
    bool shown = false;
    JobFileTail tail;
    QString keptText;
    // A costing whose marks are out of place: a costing window that reads
    // it names that in its own words; one that no window reads is kept.
    bool costingMarks = false;
    bool operator==(const JobReadDamage &) const = default;
};

// The UTF-16 text blocks after a job file's record, read so that the record
// and the blocks account for every byte of the file. Each block is checked
// for what its writer never leaves: rich text holds bytes (a picture's byte
// is a unit whose high byte is 0) and no zero character outside a picture,
// and ends with its closing brace; a list holds no zero character, its
// TABs and line ends are whole units and a row holds no other control
// character; a costing of grid segments starts and ends with their marks in
// place (told only to place the blocks: its segments are the costing
// windows' to name). When the blocks do not end where the file ends, the
// damaged block is the one between the blocks that read whole from the
// start and those that read whole from the end; where more than one can
// be, the characters where blocks meet go to the block whose form they
// fit. A block with one byte more or less is put back in step where its
// units go wrong.
class JobFileBlocks {
public:
    enum class Kind { Documents, List, Costing };
    struct Block {
        qint32 stated; // characters, as the record gives them; 0: absent
        qint64 most;
        Kind kind;
        QString name; // "documents", "quick-bid list", "costing"
        int lengthAt = -1; // where the record gives its length, from byte 0
        // Characters put over the block's first ones, which read as zeros
        // (found by read when the record lost the block's length).
        QString lostStart = {};
    };

    // The texts of the blocks (an absent one empty), read from start on.
    // What does not fit is added to damage. Raises 62 when the file is cut
    // short and no placing of the blocks reads whole. Where richText is
    // given, documents of rich text whose every unit is a byte come there
    // as those bytes, their text left empty: a job of photos is never held
    // as UTF-16.
    // Bytes after the last block that no block takes: where every block
    // read whole and nothing else was found, they are an older writer's
    // leftovers and come in leftovers (when given), not in damage.
    // Bytes after the last block that have the form of a block whose
    // length the record gives as 0 (rich text, a list of cells, a costing's
    // marks) are that block, its length lost: it is read from them and
    // named, and lengths (when given) gets each block's length as read.
    // Documents holding runs of zeros come with each run passed over, so
    // that what follows it reads as it stands; their damage keeps the text
    // as the file holds it (keptText). The file is read once.
    static QList<QString> read(QFile &file, qint64 start, const QList<Block> &blocks,
                               QList<JobReadDamage> &damage, QByteArray *richText = nullptr,
                               QList<qint64> *lengths = nullptr, JobFileTail *leftovers = nullptr);

    // The bytes after the last part named as damage, kept after the job by
    // a save over their own file.
    static JobReadDamage leftOverDamage(const JobFileTail &tail);
};
