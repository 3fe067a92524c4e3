#pragma once

#include <QByteArray>


namespace rtf {

// Where the bytes of a picture whose count (\binN) may be wrong end. Outside
// a picture's bytes rich text is plain characters (the others are written
// as escapes), so an end is a "}" followed by plain characters up to the
// next picture's count or the text's end.
//
// The reader asks for every count, each time further on: what one answer
// looked through is kept for the next, so that a text of any number of
// wrong counts is looked through a bounded number of times.
class RtfPictureEnds {
public:
    explicit RtfPictureEnds(const QByteArray &text) : m_text(text) {}

    // The one rule for where a picture's bytes end, for every reader of
    // rich text: a count (\binN) given at `at` holds when a "}" follows its
    // bytes (after a line end at most), or the text ends; otherwise they run
    // to the first "}" that ends a picture. `damaged` tells a count that
    // did not hold; `end` is -1 when no end was found (the count then
    // stands when it fits the text).
    struct Span {
        qsizetype end = -1;
        bool damaged = false;
    };
    Span picture(qsizetype at, qint64 stated);

    // The first "}" at or after `from` that ends a picture; -1 when there
    // is none. Asked with `from` never going back.
    qsizetype after(qsizetype from);

private:
    const QByteArray &m_text;

    // The plain run after the last "}" looked at: it ends at m_runEnd, and
    // its last count starts at m_lastCount (-1: none).
    qsizetype m_runBrace = -1;
    qsizetype m_runEnd = -1;
    qsizetype m_lastCount = -1;
    void runAfter(qsizetype brace);

    // The last answer and the start it was asked from: it stands for
    // every start up to it (or for every later start, when none was found).
    qsizetype m_askedFrom = -1;
    qsizetype m_answer = -1;
};

} // namespace rtf
