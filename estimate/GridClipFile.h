#pragma once

#include <QString>
#include <QStringList>

// A grid's clip text (TAB between the cells of a row, CR between rows) kept
// as a plain 8-bit file in the program's code page. Files written elsewhere
// may end their rows in LF or CR LF; they read alike and are written back
// with the row ends they came with.
namespace GridClipFile {

// The first maxBytes bytes of the file, as they are. A missing file reads as
// empty text; a file that cannot be read raises AppError 75.
QString read(const QString &path, qint64 maxBytes);

// Replaces the whole file by the text; a failed write raises AppError 75 and
// leaves the old file as it was.
void write(const QString &path, const QString &text);

// A list file shown in a block of a grid that has room for `rows` rows of
// `cols` cells. What the block cannot show (cells past its columns, rows past
// its rows) is kept and written back with the block's text, so a save
// changes only what the user changed.
struct List {
    QString shown;                        // the block's rows, ended by CR
    QString rowEnd = QStringLiteral("\r"); // as the file ends its rows
    QStringList extraCells;               // per shown row: its cells past the block, with their TABs
    QStringList extraRows;                // rows past the block, as read
    QStringList asRead;                   // per shown row: the row as the file holds it
    QStringList asShown;                  // per shown row: the block's text of it, as Clip gives it
    QList<int> shortRows;                 // 1-based shown rows with fewer cells than the block's columns
    QList<int> longRows;                  // 1-based shown rows with a cell cut to cellChars
    bool cut = false;                     // the file held more than was read

    // cellChars > 0: a longer cell shows its first cellChars characters
    // (what a cell's editor holds); the file keeps the whole row.
    static List of(const QString &text, int rows, int cols, int cellChars = 0);
    // The block's text (as Clip gives it) with what the block could not
    // show; the block's rows past those shown give way to the kept rows.
    // A row the block still shows as it was read is written as read.
    QString merged(const QString &blockText) const;
    // After the block's text was saved as written, the block shows blockText.
    void saved(const QString &written, const QString &blockText, int rows, int cols, int cellChars = 0);
};

// The list in the file at path, read as read() does (blanks at both ends of
// the text dropped) for a block of rows x cols.
List readList(const QString &path, qint64 maxBytes, int rows, int cols, int cellChars = 0);

// Tells the user, once for each content of the file, that the file at path
// could not be read whole: what was wrong and what was kept. The file is
// not touched. kind names the file for the user ("worksheet file").
void tellDamaged(const QString &path, const QString &kind, const QString &what, const QString &kept,
                 const QString &procedure);

} // namespace GridClipFile
