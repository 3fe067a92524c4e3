#pragma once

#include <QByteArray>
#include <QChar>
#include <QLatin1String>
#include <QString>
#include <algorithm>

// Rich text in a job file, walked as its reader walks it. Every scanner of
// a job file's documents takes its steps through richTextStep, so that a
// picture's bytes, a control word and a group are told the same way by the
// check, the pass over lost units and the finder of lost lengths.
namespace JobRichTextWalk {

inline constexpr QLatin1StringView kRichTextStart("{\\rtf");

inline bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Rich text is bytes; earlier versions kept its bytes 0x80 to 0x9F as the
// code page's letters, which read back to the same bytes.
bool richTextUnit(char16_t u);

// How many units of one kind of fault, and the first of them.
struct Count {
    qsizetype n = 0;
    qsizetype first = -1;
    qsizetype last = -1;
    char16_t unit = 0;
    void mark(qsizetype at, char16_t u)
    {
        if (n++ == 0) {
            first = at;
            unit = u;
        }
        last = at;
    }
    explicit operator bool() const { return n > 0; }
};

// A picture whose count (\binN) does not hold: where it starts, what it
// gives and where its bytes end.
struct BadCount {
    qsizetype n = 0;
    qsizetype at = -1;
    qint64 stated = 0;
    qint64 found = -1; // -1: no end found
};

// What a walk over rich text finds that its writer never leaves.
struct Faults {
    Count notBytes, zeros;
    // Of notBytes, those in the text rather than in a picture's bytes: a
    // stretch of another file's bytes, whose text cannot be told.
    Count looseNotBytes;
    BadCount counts;
    bool noEnd = false;
};

// One step of rich text as its reader takes it: a group's brace, a control
// word (\binN with its bytes), a control symbol or a character.
struct RtfStep {
    qsizetype next;         // where the next step starts (past a \binN's N bytes)
    qsizetype bytesAt = -1; // a \binN: where its bytes start
    qint64 count = 0;       // and its N, as written
    bool word = false;      // a control word
};

// The step at i; depth is moved by a brace. Units: anything indexed that
// gives UTF-16 units or bytes.
template<typename Units>
RtfStep richTextStep(const Units &u, qsizetype i, qsizetype end, int &depth)
{
    const char16_t c = char16_t(u[i]);
    if (c == u'{')
        ++depth;
    else if (c == u'}')
        --depth;
    if (c != u'\\' || i + 1 >= end)
        return {i + 1};
    qsizetype j = i + 1;
    while (j < end && j - i <= 32 && letter(QChar(char16_t(u[j]))))
        ++j;
    if (j == i + 1)
        return {i + 2}; // a control symbol: its character is no brace
    RtfStep s{0};
    s.word = true;
    const bool bin = j - i == 4 && u[i + 1] == u'b' && u[i + 2] == u'i' && u[i + 3] == u'n';
    const bool negative = j < end && u[j] == u'-';
    if (negative)
        ++j;
    qint64 count = 0;
    for (int digits = 0; j < end && digit(QChar(char16_t(u[j]))); ++j)
        if (++digits <= 18)
            count = count * 10 + (u[j] - u'0');
    if (j < end && u[j] == u' ')
        ++j;
    if (bin) {
        s.bytesAt = j;
        s.count = negative ? -count : count;
        if (!negative)
            j += std::min<qint64>(count, end - j);
    }
    s.next = j;
    return s;
}

// Where rich text that starts at `at` ends: past its outer group's closing
// brace and the line end and zeros a writer leaves after it; -1 when the
// group never closes before end. depth: the groups open before `at`.
template<typename Units>
qsizetype richTextEndAt(const Units &u, qsizetype at, qsizetype end, int depth)
{
    for (qsizetype i = at; i < end;) {
        const char16_t ch = char16_t(u[i]);
        const qsizetype next = richTextStep(u, i, end, depth).next;
        if (ch == u'}' && depth <= 0) {
            qsizetype after = i + 1;
            if (after + 1 < end && u[after] == u'\r' && u[after + 1] == u'\n')
                after += 2;
            while (after < end && u[after] == 0)
                ++after;
            return after;
        }
        i = next;
    }
    return -1;
}

// Whether the units from..end end as a writer ends rich text: its closing
// brace, a line end, and zeros an earlier writer left after them.
template<typename Units>
bool endsAsWritten(const Units &u, qsizetype from, qsizetype end)
{
    while (end > from && u[end - 1] == 0)
        --end;
    if (end - from >= 2 && u[end - 1] == u'\n' && u[end - 2] == u'\r')
        end -= 2;
    return end > from && u[end - 1] == u'}';
}

// Where rich text ends, its trailing line ends, blanks and zeros aside.
template<typename Unit>
qsizetype richTextEnd(const Unit *u, qsizetype size)
{
    qsizetype end = size;
    while (end > 0 && (u[end - 1] == 0 || u[end - 1] == '\r' || u[end - 1] == '\n' || u[end - 1] == ' '))
        --end;
    return end;
}

// The text up to end as the rich-text reader takes it: each unit its byte.
QByteArray richTextBytes(const char16_t *u, qsizetype end);

// Rich text up to end (richTextEnd), walked as its reader walks it: a
// picture's bytes (\binN) end where the rich-text reader ends them. A
// picture's unit that is no byte is put back as its low byte, since its
// high byte is what went wrong; text outside pictures is left as read.
// The units are the file's UTF-16, or its bytes where every unit is one;
// bytes: the text up to end as the rich-text reader takes it.
void walkRichText(char16_t *u, qsizetype end, const QByteArray &bytes, Faults &f);
void walkRichText(uchar *u, qsizetype end, const QByteArray &bytes, Faults &f);

// Rich text with its runs of lost units (zeros, or another file's units
// outside a picture's bytes) passed over, so that what follows a run reads
// as it stands.
QString passOverDamage(const char16_t *u, qsizetype whole);
QByteArray passOverDamage(const uchar *u, qsizetype whole);

} // namespace JobRichTextWalk
