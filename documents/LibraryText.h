#pragma once

#include <QList>
#include <QString>

// Reading the plain text of the paragraph library and of the documents it
// goes into: end markers, and lines as paragraphs (CR LF between them),
// however the box wraps them.
namespace LibraryText {

// The letters that close a library paragraph; its name follows them.
inline const QString kEndWord = QStringLiteral("xxEnd");
inline const QString kEndOf = QStringLiteral("xxEnd of ");

inline QString markerText(const QString &name) { return kEndOf + name; }

// The first "xxEnd of " + name, letter case ignored, that stands right
// before a line end or the end of the text; -1 when there is none.
int findMarker(const QString &text, const QString &name);

// Whether text holds the end word anywhere, letter case ignored.
bool holdsEndWord(const QString &text);

struct Marker {
    int position; // of "xxEnd"
    int length;   // to the end of its line, the name included
    QString name; // as listed: carriage returns and one leading blank removed
};
// The end markers of a library text in file order: every "xxEnd of" that is
// followed by a blank, a line end or the end of the text.
QList<Marker> markers(const QString &text);

struct Line {
    int start;
    int length; // without its line break
};
// Paragraph lines, counted from 0.
QList<Line> lines(const QString &text);
// The line that holds position p (a position past the end is on the last).
int lineOf(const QString &text, int p);
// Blanks that begin the line.
int leadingBlanks(const QString &line);

} // namespace LibraryText
