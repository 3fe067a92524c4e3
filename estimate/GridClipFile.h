#pragma once

#include "platform/files/EncodedFile.h"
#include "platform/files/TextEncoding.h"

#include <QString>
#include <QStringList>

#include <optional>

// A grid's clip text (TAB between the cells of a row, CR between rows) kept
// as a plain file in the program's code page, or in UTF-8 or UTF-16 when
// the file starts with that byte-order mark. Files written elsewhere may end
// their rows in LF or CR LF; they read alike and are written back with the
// row ends and the encoding they came with.
namespace GridClipFile {

// The first maxBytes bytes of the file, decoded (its byte-order mark left
// off). A missing file reads as empty text; a file that cannot be read
// raises AppError 75.
QString read(const QString &path, qint64 maxBytes);

// Replaces the whole file by the text; a failed write raises AppError 75 and
// leaves the old file as it was.
void write(const QString &path, const QString &text,
           TextEncoding::Kind encoding = TextEncoding::Kind::CodePage);

// The most bytes a list file is read from: the window shows what lies
// within it, and a save writes no more than that back (see save()).
inline constexpr qint64 kListBytes = 1024 * 1024;

// A list file shown in a block of a grid that has room for `rows` rows of
// `cols` cells. What the block cannot show (cells past its columns, rows past
// its rows, rows past what was read) is kept and written back with the
// block's text, so a save changes only what the user changed.
struct List {
    QString shown;                        // the block's rows, ended by CR
    QString rowEnd = QStringLiteral("\r"); // the file's own: as its first row ends, CR for one row
    QStringList ends;                     // per row of the file read (shown, then extra): its row end, none last
    QStringList extraCells;               // per shown row: its cells past the block, with their TABs
    QStringList extraRows;                // rows past the block, as read
    QStringList asRead;                   // per shown row: the row as the file holds it, every cell whole
    QStringList asShown;                  // per shown row: the block's text of it, as Clip gives it
    QList<int> shortRows;                 // 1-based shown rows with fewer cells than the block's columns
    QList<int> longRows;                  // 1-based shown rows with a cell cut to cellChars
    bool cut = false;                     // the file held more than was read; with no row, row 1 was not read

    // How the file was read. A cut read takes the whole rows within the
    // limit; the rest of the file, from the row end before the first row
    // not read (or from row 1 when no row end was read), stays on disk and
    // is written back after the rows read.
    TextEncoding::Kind encoding = TextEncoding::Kind::CodePage;
    bool clean = true;       // every byte read stood for a character
    qsizetype mended = 0;    // TABs and row ends that lost a byte, read as themselves
    bool sure = true;        // the bytes told their encoding (UTF-16 without a mark: its byte order)
    qint64 limit = kListBytes; // the most bytes a read takes
    qint64 tailFrom = -1;    // cut: the byte where the part not read begins
    // The file as read or last saved: a save over another program's change
    // asks first (EncodedFile::rewrite).
    EncodedFile::Version version;

    // cellChars > 0: a longer cell shows its first cellChars characters
    // (what a cell's editor holds); the file keeps the whole row.
    static List of(const QString &text, int rows, int cols, int cellChars = 0);
    // The block's text (as Clip gives it) with what the block could not
    // show; the block's rows past those shown give way to the kept rows.
    // A row the block still shows as it was read is written as read. Of a
    // cut file, only the rows read: the rest follows them from the file.
    // Every row of the file keeps its row end; a row new to the file takes
    // the file's own (rowEnd), and the block's empty rows past the file's
    // last are not written.
    QString merged(const QString &blockText) const;
    // After save() wrote written, the block shows blockText.
    void saved(const QString &written, const QString &blockText, int rows, int cols, int cellChars = 0);
    // The 1-based first row of the file that was not read (cut files).
    int unreadRow() const { return int(extraCells.size() + extraRows.size()) + 1; }
    // What a save of blockText into the file at path cannot keep, said for
    // the user; empty when it keeps everything the file holds.
    QString loss(const QString &path, const QString &blockText) const;
    // Whether a save of blockText cannot write back the part of a cut file
    // not read: rows were typed in its place. (A file changed since the read
    // is the rule's question, EncodedFile::rewrite.)
    bool dropsUnread(const QString &path, const QString &blockText) const;
    // Row i (0-based, a row read) of the block written back: each cell the
    // block still shows as read is written as the file held it.
    QString keptRow(int i, const QString &blockRow) const;
};

// The list in the file at path, read as read() does (blanks at both ends of
// the text dropped) for a block of rows x cols: no more than maxBytes are
// kept, the rest of a larger file read only for its version.
List readList(const QString &path, qint64 maxBytes, int rows, int cols, int cellChars = 0);

// Saves the block's text into the list's file (List::merged), in the file's
// encoding, the part of a cut file that was not read written back after it
// as it was. When the save cannot keep all the file holds, the user is told
// what would be lost and asked first; No leaves the file as it is and gives
// nothing. A list that its next read would not take back whole (past the
// list's limit) is not written: the user is told by how much and what to
// do, and nothing is given. Last, right before the write, a file another
// program changed since the list was read is asked about
// (EncodedFile::rewrite): No gives nothing, Yes writes the list as shown,
// whole, in the kind and row end the file has now. Gives the text written;
// a failed write raises AppError 75.
std::optional<QString> save(const QString &path, List &list, const QString &blockText, const QString &kind);

// Tells the user, once for each state of the file, that the file at path
// could not be read whole: what was wrong and what was kept. The file is
// not touched. kind names the file for the user ("worksheet file").
void tellDamaged(const QString &path, const QString &kind, const QString &what, const QString &kept,
                 const QString &procedure);

// Names once, for a list read by readList, the rows shown otherwise than
// the file holds them and the part not read: what is shown of each and
// what a save keeps. cells names a row's two cells ("description and price").
void tellListDamage(const QString &path, const List &list, const QString &kind, const QString &cells,
                    int cellChars, const QString &procedure);

} // namespace GridClipFile
