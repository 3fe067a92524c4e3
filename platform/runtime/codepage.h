#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Windows-1252, the 8-bit code page every text file of the program is in.
namespace codepage {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned; they map to the C1
// control characters of the same value so that any byte survives a round trip.
QString toUnicode(const QByteArray &bytes);
// Characters outside the code page become "?", as the system conversion does.
QByteArray fromUnicode(const QString &text);
// How many characters fromUnicode has turned into "?" since the program
// started: a text that reaches a file with one has lost a letter.
qint64 substitutions();
char16_t byteToChar(unsigned char byte);
// -1 when the character has no byte in the code page.
int charToByte(char16_t ch);
bool isRepresentable(const QString &text);
// The first character of text that has no byte in the code page (both
// halves of a surrogate pair); empty when every character has one.
QString firstUnrepresentable(const QString &text);

// Lines of an 8-bit text file: split on CR LF, lone LF or lone CR.
QStringList splitLines(const QString &text);
// Lines joined with CR LF after each line.
QByteArray joinLines(const QStringList &lines);

// The rows of a text and the end after each (CR LF, lone CR or lone LF), so
// that a row written back keeps its own end. There is always a last row,
// empty when the text ends in a row end, and no end after it.
struct EndedRows {
    QStringList rows;
    QStringList ends;
};
EndedRows splitKeepingEnds(const QString &text);

} // namespace codepage
