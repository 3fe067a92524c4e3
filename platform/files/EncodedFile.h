#pragma once

#include "platform/files/TextEncoding.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFile;

// The one reader of an encoded text file: every list, log and settings
// file is read through it, so that all of them agree on a file's kind,
// on whether its bytes decided that kind, and on what was mended. A write
// into such a file goes in the kind read (bytesOf): no write mixes two
// encodings or byte orders in one file.
namespace EncodedFile {

using Kind = TextEncoding::Kind;

struct Version;

struct Read {
    QString text;               // the characters, the mark left off
    Kind kind = Kind::CodePage; // its encoding: the best reading where not sure
    bool sure = true;           // the bytes decided the kind (TextEncoding::detect)
    bool clean = true;          // every byte stood for a character
    qsizetype mended = 0;       // TABs, CRs and LFs that lost their NUL, read as themselves
    qsizetype markSize = 0;     // bytes of the byte-order mark at the start

    // What a user is told once, before the first write: the doubt about
    // the kind (doubtOf), or the bytes that are no text; empty when neither.
    QString doubt() const;
    // Nothing to ask before a write: sure and clean.
    bool settled() const { return sure && clean; }
};

// The bytes of a whole text file (a character cut by their end is named as
// no text).
Read fromBytes(const QByteArray &bytes);

// bytes' kind, doubt and mark as fromBytes tells them, the text left
// empty: for a reader that keeps 8-bit text as its bytes and decodes UTF-16
// its own way (the settings engine).
Read toldOf(const QByteArray &bytes);

// The bytes of the file at path, whole. Raises 53 for a missing file, 75
// for one that cannot be read or is not a regular file, 7 for one larger
// than maxBytes, with a text that names it.
QByteArray readBytes(const QString &path, qint64 maxBytes);

// The file at path, whole, told as fromBytes tells it; raises as readBytes.
// The run keeps it as the file's reading (see reading()).
Read read(const QString &path, qint64 maxBytes);
// The same, with the version of exactly the bytes read (readVersioned): for
// a window that saves the file back over them (rewrite).
Read read(const QString &path, qint64 maxBytes, Version &version);

// What the run knows of a file it read: its kind and doubt, told once from
// every byte a reader took, and kept for every later use in the run (an
// append, a save, a cell's check, the settings engine) while the file
// stands as it was read or last written by the program.
struct Reading {
    bool exists = false;
    Kind kind = Kind::CodePage; // a missing file: the code page, as the program writes
    bool sure = true;
    bool clean = true;
    QString lineEnd = QStringLiteral("\r\n"); // as the file's first line ends; CR LF without one
    bool agreed = false;        // the user said Yes to writing it in kind this run

    // Nothing to ask before a write: missing, sure and clean, or agreed.
    bool settled() const { return !exists || agreed || (sure && clean); }
};

// The most of a file a reading is told from when no reader has read it
// yet: past it the reading is of its start, and not sure unless that
// start decides.
inline constexpr qint64 kReadingBytes = 16 * 1024 * 1024;

// read, just taken of the file at path by a reader of its own (cut: the
// read stopped before the file's end), kept as the file's reading.
void remember(const QString &path, const Read &read, bool cut = false);
// The same for a read whose version was taken from its descriptor: the
// reading is kept for that version, not for a stat taken after the read.
void remember(const QString &path, const Read &read, const Version &version, bool cut = false);
// The run's reading of the file at path; a file no reader read as it now
// stands is read for it once (at most kReadingBytes). A file that cannot
// be read reads as missing.
Reading reading(const QString &path);
// The kind of the run's reading of the file at path: the one a letter
// typed for it is checked against.
Kind kindOfReading(const QString &path);
// After the program wrote the file at path in kind through the one writer
// (whole: the file is that text alone now, written after any question its
// reading needed), the reading it keeps.
void wrote(const QString &path, Kind kind, bool whole);
// Before a write into the file at path of `what` ("the word list"): when
// its reading is not settled, the user is asked, No by default, with the
// doubt and the kind the write goes in. True when the write may go.
bool mayWrite(const QString &path, const QString &what);
// Whether the user said Yes (mayWrite) to writing the file at path as it
// now stands, without a look at its bytes.
bool agreed(const QString &path);
// The kind a write goes in, as the user is told it ("UTF-16 little-endian
// without a byte-order mark").
QString writtenName(Kind kind);
// A line added to a log: the file it goes to and its bytes.
struct LogLine {
    QString path;
    QByteArray bytes;
    Kind kind = Kind::CodePage;
    bool fresh = false; // the file is not there yet
};
// entry (no line end) as the log at path takes it: in the kind of the
// run's reading, a letter the code page lacks as its code, ended as the
// log's lines end. A log is added to from a failure path, which must not
// wait on a question, so a log read not sure is never asked about: in
// 8-bit text it takes the entry in plain ASCII, every other letter as its
// code ("<U+00E9>"), bytes that read alike in the code page and UTF-8;
// UTF-16 whose byte order its bytes did not tell is left as it is, and the
// entry goes to a log beside it, "<name> (continued).<ext>".
LogLine logLine(const QString &path, const QString &entry);

// For tests: the run forgets every reading.
void forgetReadings();

// One version of a file as a window read it (or last wrote it): what one
// stat of the open descriptor told of it before its bytes were read, and a
// digest of those bytes. A window keeps it with its rows, so that its Save
// finds a change another program (a second copy of the program, an editor
// left open) made meanwhile.
struct Version {
    bool known = false;  // taken: a window that read nothing asks nothing
    bool exists = false;
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = -1;    // of the bytes the digest is of
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    // Taken within a clock tick of its last change (or of bytes the
    // program wrote): a second change in that tick may carry the same
    // times, so the bytes decide.
    bool racy = true;
    QByteArray digest; // of the whole file; empty past kReadingBytes
};

// A file's bytes and the version that describes exactly them, both taken
// through one open descriptor: its stat before the first byte is read, the
// digest of every byte read. A change landing at any moment after the open
// shows either in the bytes or, later, against them; none is missed.
struct Versioned {
    QByteArray bytes;  // the file's first maxBytes bytes
    bool cut = false;  // it holds more: read on only for the digest
    Version version;
};
// file, open for reading and not yet read from, read through its
// descriptor: at most maxBytes kept, the rest (to kReadingBytes) read for
// the digest. A failed read raises AppError 57.
Versioned readVersioned(QFile &file, qint64 maxBytes);
// The file at path, read so. A missing file gives no bytes and the version
// of nothing there; one refused or not opened raises 75 (RegularFile's
// refusal names it).
Versioned readVersioned(const QString &path, qint64 maxBytes);
// For tests: called with the path right after a versioned read took its
// bytes from the descriptor, before it returns, so that a test can change
// the file at the one moment a version taken after the read would miss.
void setReadSeam(std::function<void(const QString &path)> seam);

// The version of the file at path as it stands, read through a descriptor
// now. bytes: what a reader took of it whole; when the file holds other
// bytes by now, the version is of bytes, and the next look decides by the
// bytes alone, so that a change landing after that reader's read is seen.
Version versionOf(const QString &path, const QByteArray *bytes = nullptr);
// The version of a file too large to be read again for a digest (a job of
// many photos), from one stat: while its times, size and inode stay, the
// file is taken as unchanged; once they move, its bytes decide.
Version stampOf(const QString &path);
// The same of a file its reader holds open, through its descriptor: taken
// before the first byte is read, a change landing during the read is seen.
Version stampOf(const QFile &file);
// The version of the file at path as it stands, whatever its size: one
// stat of its descriptor, then the digest of every byte, read a piece at a
// time (a job of many photos is never held whole). Not readable: the stat
// alone.
Version streamedVersionOf(const QString &path);
// Whether the file at path is no longer the version a window took: another
// program wrote other bytes, made it or removed it. A file written again
// with the same bytes is the same, whatever its times, mode or inode. When
// it changed and now is given, *now is the version of the file as it
// stands (streamedVersionOf): a Yes to writing over it holds for those
// bytes alone.
bool changedSince(const QString &path, const Version &asRead, Version *now = nullptr);

// The question the rule asks (see rewrite): whether the Save of `what`
// ("the list", "the worksheet"), text, may go over the file at path, read
// as asRead in kindRead.
struct Overwrite {
    bool go = true;       // false: the user said No, and nothing is written
    bool changed = false; // another program changed the file since the read
    Kind kind = Kind::CodePage; // the kind the Save writes in
    QString lineEnd;      // changed: the file's row end now; empty when it has none
    Version now;          // changed: the file the question was about
};
// A file as it was read gives kindRead, unasked, and so does one removed
// since or replaced by what is no file (the writer names that). A file
// another program changed since is asked about first, named, No by
// default: Yes writes the window's text over it in the kind the file has
// now, its rows ended as they end now, so a file re-saved in another kind
// is not turned back; where that kind cannot hold a letter of text, the
// question says so and Yes writes in kindRead; where its bytes do not tell
// it for sure, the question names the doubt.
Overwrite overwrite(const QString &path, const Version &asRead, Kind kindRead, const QString &text,
                    const QString &what);

// ---- The one rule every rewrite of a file from an earlier read goes through

// What the bytes of a rewrite are made in.
struct Target {
    Kind kind = Kind::CodePage;
    bool changed = false; // written over another program's change, on the user's Yes
    QString lineEnd;      // changed: the row end every row takes; empty: the window's own
    // text with its row ends (CR LF, CR, LF) made lineEnd's; text itself without one.
    QString ended(const QString &text) const;
};
// The bytes for a target; nothing when they may not be written (the maker
// told the user why, e.g. past the next read's limit).
using Maker = std::function<std::optional<QByteArray>(const Target &target)>;
// Writes bytes (raising as savefile does); true when the file is then those
// bytes alone, false when they replaced only its start.
using Writer = std::function<bool(const QByteArray &bytes)>;

struct Rewrite {
    bool written = false;
    Target target;      // what was written in
    QByteArray bytes;   // as written
    Version version;    // of the file as written: the next Save's asRead
};
// The rule, called once every other question of the Save is answered:
// makes the bytes in kindRead, and compares the file with asRead right
// before the write, with no event between the two. A file changed since is
// asked about (overwrite): No writes nothing; Yes makes the bytes again in
// the file's kind and row end now and compares again with the file the
// question was about, asking anew should it change once more. The write is
// writer's (default: the whole file, atomically); the run's reading learns
// it (wrote).
Rewrite rewrite(const QString &path, const Version &asRead, Kind kindRead, const QString &text, const QString &what,
                const Maker &make, const Writer &writer = {});

// The one question before a save writes over another program's change:
// "The file "<path>" has changed since <since> (another program may have
// saved it)<said>", then "Save <what> anyway? No leaves the file as it
// is<noAlso>." No by default; true on Yes.
bool mayWriteOverChange(const QString &path, const QString &since, const QString &said, const QString &what,
                        const QString &noAlso = QString());

// The doubt about a kind read not for sure, as a clause, in the words
// every reader uses ("it is UTF-16 without a byte-order mark, and its bytes
// do not tell their byte order").
QString doubtOf(Kind kind);
// The same before a write, as a sentence: what saving `what` (e.g. "the
// list") does with it.
QString doubtBeforeWrite(Kind kind, const QString &what);

// text as kind can hold it: a character the code page lacks stands as its
// code, "<U+041A>", so that an entry of a log in the code page loses no
// letter silently (a "?" would).
QString heldIn(const QString &text, Kind kind);

// text in kind, its mark first: a whole file.
QByteArray bytesOf(const QString &text, Kind kind);

} // namespace EncodedFile
