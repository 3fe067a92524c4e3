/*
 * Finds where a picture's raw bytes stop when the count given for them may be wrong. picture()
 * accepts a count that lands on a closing brace or the text's end, and otherwise asks after() for
 * a brace with plain text behind it, as measured by runAfter(). What was measured and answered
 * stays in the members for the next call.
 */
#include "platform/richtext/RtfPictureEnds.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

namespace rtf {

namespace {

bool plainByte(char c)
{
    return (uchar(c) >= 0x20 && uchar(c) < 0x7F) || c == '\r' || c == '\n' || c == '\t';
}

bool countFollows(QByteArrayView text, qsizetype at)
{
    // A "\bin" at the very end of the run, or one followed by a letter, is not taken for a count.
    if (at + 4 >= text.size())
        return false;
    const char c = text[at + 4];
    return (c >= '0' && c <= '9') || c == '-';
}

} // namespace

void RtfPictureEnds::runAfter(qsizetype brace)
{
    const char *d = m_text.constData();
    qsizetype q = brace + 1;
    while (q < m_text.size() && plainByte(d[q]))
        ++q;
    const QByteArrayView run(d + brace + 1, q - brace - 1);
    const qsizetype last = run.lastIndexOf(QByteArrayView("\\bin"));
    m_runBrace = brace;
    m_runEnd = q;
    // In "}ab\bin5" with the brace at 10, last is 2 and the count starts at 13.
    m_lastCount = last >= 0 && countFollows(run, last) ? brace + 1 + last : -1;
}

RtfPictureEnds::Span RtfPictureEnds::picture(qsizetype at, qint64 stated)
{
    const qsizetype room = m_text.size() - at;
    const bool fits = stated >= 0 && stated <= room;
    // The group's "}" follows the bytes, at most after a line end: a count
    // that lands elsewhere, even on other plain text, is not the picture's.
    if (fits) {
        qsizetype next = at + qsizetype(stated);
        while (next < m_text.size() && (m_text[next] == '\r' || m_text[next] == '\n'))
            ++next;
        if (next == m_text.size() || m_text[next] == '}')
            return {at + qsizetype(stated), false};
    }
    const qsizetype end = after(at);
    if (end >= 0)
        return {end, true};
    return {fits ? at + qsizetype(stated) : -1, !fits};
}

qsizetype RtfPictureEnds::after(qsizetype from)
{
    if (m_askedFrom >= 0 && from >= m_askedFrom && (m_answer < 0 || m_answer >= from))
        return m_answer;
    m_askedFrom = from;
    m_answer = -1;
    const char *d = m_text.constData();
    const qsizetype size = m_text.size();
    qsizetype p = from;
    while (p < size) {
        if (p < m_runBrace || p >= m_runEnd) {
            const void *brace = std::memchr(d + p, '}', size_t(size - p));
            if (!brace)
                return -1;
            p = static_cast<const char *>(brace) - d;
            runAfter(p);
        }
        // Every brace of the run runs to its end; those before its last
        // count run to that count.
        const qsizetype limit = m_runEnd == size ? size : std::max(p, m_lastCount);
        if (const void *brace = std::memchr(d + p, '}', size_t(limit - p)))
            return m_answer = static_cast<const char *>(brace) - d;
        // A brace left in this run has a raw byte behind it before any count or the text's end, so
        // it belongs to the picture's data and the search resumes past the run.
        p = m_runEnd;
    }
    return -1;
}

} // namespace rtf
