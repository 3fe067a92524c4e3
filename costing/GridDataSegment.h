#pragma once

#include <QString>
#include <QStringList>

class FlexGridModel;

// The framing that keeps grid texts (cells joined by TAB, rows by CR) one
// after another in a single text: six length digits, "||DATASTART:", the
// text, ":DATAEND||". The detail costing block and the worksheet file both
// use it.
namespace GridDataSegment {

inline constexpr int kMarkerLength = 12; // "||DATASTART:"
inline constexpr int kOverhead = 28;     // length field and both markers
inline constexpr int kMaxRows = 5000;    // rows a grid text may hold when read

// One segment; a text of 1,000,000 characters or more gets all its digits.
QString Segment(const QString &gridText);

// The segments of the texts, back to back.
QString Join(const QStringList &gridTexts);

// What a block held: the texts of its segments and what was wrong with each
// (empty when it was whole).
struct Reading {
    QStringList texts;
    QStringList faults;
    bool whole() const;
    // The faults, each with the number of its segment, for a message.
    QString faultList() const;
};

// The first `count` segments of a block. Markers are found without regard to
// case, each one after the text the previous segment took, so a marker
// inside a cell of a whole segment stays text. A segment is whole when its
// end marker stands where its length field says; otherwise its text runs to
// its own end marker, or, when that is missing, to the next segment or the
// block's end, and the fault is noted. A missing segment gives an empty text
// and a fault. Everything is checked before anything is returned: a marker
// with no room for its length field, a negative length or a text of more
// than `maxRows` rows throws AppError.
Reading Read(const QString &block, int count, int maxRows = kMaxRows);

// The texts of Read.
QStringList Split(const QString &block, int count, int maxRows = kMaxRows);

// Rows of a grid text: each CR, LF or CR LF ends one.
int RowCount(const QString &gridText);

// Every cell of the grid as a Clip over the whole grid gives it; the current
// cell and the selection stay.
QString GridText(const FlexGridModel &grid);

} // namespace GridDataSegment
