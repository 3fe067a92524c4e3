#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// How a text file's bytes stand for its characters: the program's 8-bit
// code page, or Unicode marked by a byte-order mark at the file's start (as
// an editor that saves "Unicode" or "UTF-8 with BOM" leaves it), or UTF-8
// without a mark (as every Linux editor saves), or UTF-16 without a mark,
// told from the whole file by the rules stated at detect() in the .cpp. A
// file is written back in the encoding it came in, its mark first when it
// had one and never added when it had none.
namespace TextEncoding {

// Utf8NoMark is last so that the values stored or compared before it came
// keep their meaning.
enum class Kind { CodePage, Utf8, Utf16LE, Utf16BE, Utf16LENoMark, Utf16BENoMark, Utf8NoMark };

// Whether the kind is UTF-16, with or without a mark (two bytes a unit).
bool isUtf16(Kind kind);

// The encoding of a file's bytes (all of them, or all a reader takes; a
// character cut by their end does not count against UTF-8). sure, when
// given, is true only where the bytes decide by one of the rules stated at
// its definition; else the kind returned is the most likely reading, and a
// reader shows the file, names the doubt and asks before writing it.
Kind detect(QByteArrayView bytes, bool *sure = nullptr);

// The rule that decided a kind: each is stated at the rules of unmarked()
// in the .cpp, under its name here.
enum class Rule {
    Mark,                // a byte-order mark
    NoBytes,             // an empty file: the code page
    ScriptShape,         // UTF-16 letters of U+0100 to U+1FFF in one order
    LatinNuls,           // a NUL in nearly every unit
    SeparatorNuls,       // NULs beside TABs and line ends
    Utf8,                // valid UTF-8 with a letter of two bytes or more
    CodePage,            // none of the others
    WideLine,            // one line of UTF-16 without a NUL or a gap
    NulsWithoutLineEnds, // NULs, no code page line end, every unit text
};

// What detect() tells, with the rule that decided.
struct Verdict {
    Kind kind = Kind::CodePage;
    bool sure = true;
    Rule rule = Rule::NoBytes;
};
Verdict verdictOf(QByteArrayView bytes);
// The rule's name, as the rules name it ("separator NULs").
const char *ruleName(Rule rule);

// The mark that starts a file of that kind (empty for the code page and for
// UTF-16 without a mark).
QByteArray mark(Kind kind);
// "UTF-8", "UTF-16", or "Windows-1252", as the user knows them.
// (UTF-8 with and without a mark alike.)
QString name(Kind kind);

struct Decoded {
    QString text;
    bool clean = true;    // every byte stood for a character
    qsizetype mended = 0; // TABs, CRs and LFs that lost their NUL, read as themselves
};

// Where in UTF-16 bytes (the mark left off) a byte was lost or gained: the
// byte without a partner, which the units are read without. Such bytes are
// the fewest that let the units around them read as text, their TABs and
// line ends as units; characters whose low byte is a NUL (U+2500, U+0400,
// U+3000, U+4E00 ...) are text, not a slip. Each reads as the sign U+FFFD
// and makes the text unclean; a TAB, CR or LF whose NUL was lost reads as
// itself (mended), and makes the text unclean too.
QList<qsizetype> strayBytes(QByteArrayView bytes, Kind kind);

// The characters of bytes (the mark left off). A character cut by the end
// of bytes (a read that stopped inside it) is left out, not replaced; half
// a UTF-16 pair inside them shows as U+FFFD and makes them unclean.
Decoded decode(const QByteArray &bytes, Kind kind);
// The bytes of text in that kind, without the mark.
QByteArray encode(const QString &text, Kind kind);
// True when every character of text has bytes in that kind.
bool holds(const QString &text, Kind kind);

// The characters of bytes that are a whole text (the mark left off). Unlike
// decode, a character cut by the end, and in UTF-16 half a pair without its
// other half, are bytes that are no text like any other: each shows as the
// sign U+FFFD and the text is not clean.
Decoded decodeWhole(const QByteArray &bytes, Kind kind);

} // namespace TextEncoding
