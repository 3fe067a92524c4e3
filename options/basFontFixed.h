#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed-pitch fonts offered for underline typing, and the start-up
// reading of the chosen font and size.
namespace basFontFixed {

// The system's fixed-pitch families, in the font database's order.
QStringList FixedPitchFamilies();
// The sizes of the size list, in order.
const QList<int> &FontSizes();
// The list position a stored index selects: the index when it is a number
// inside the list, otherwise position 2, or the last entry of a shorter
// list; -1 for an empty list.
int ListPosition(const QString &stored, int count);
// Reads [Options] FixedWidthFontIndex and CboFontIndex into
// gFixedWidthFontIndex, gFixedWidthFontName and gFixedWidthFontSize.
void LoadFixedWidthFont();

} // namespace basFontFixed
