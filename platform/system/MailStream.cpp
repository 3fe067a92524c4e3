/*
 * Turns a list of mail segments into SMTP data, one piece per call, with leading dots doubled and
 * the closing line added. The constructor works out the total by the same rules next() follows
 * later, so a change on one side needs the same change on the other. next() takes the segments in
 * order and carries the line state between pieces. After a read error it gives nothing more.
 */
#include "platform/system/MailStream.h"

#include "platform/files/RegularFile.h"
#include "platform/system/smtp.h"

namespace {

// 57 bytes make one base64 line of 76 characters.
constexpr qint64 kLineBytes = 57;

} // namespace

MailStream::MailStream(QList<MailSegment> segments) : m_segments(std::move(segments))
{
    // Counted as next() makes it, without reading a file.
    bool lineStart = true;
    char previous = 0;
    QByteArray lastTwo;
    for (const MailSegment &s : std::as_const(m_segments)) {
        if (s.base64) {
            if (s.size > 0) {
                m_size += base64Size(s.size);
                lineStart = true;
                previous = '\n';
                lastTwo = "\r\n";
            }
            continue;
        }
        for (char c : s.text) {
            if (lineStart && c == '.')
                ++m_size;
            ++m_size;
            lineStart = previous == '\r' && c == '\n';
            previous = c;
        }
        lastTwo = (lastTwo + s.text.right(2)).right(2);
    }
    // The closing dot line takes 3 bytes, and 2 more go before it unless the data ends in CR LF:
    // the text "a" goes out as 1 + 2 + 3 = 6 bytes.
    m_size += (lastTwo == "\r\n" ? 0 : 2) + 3;
}

MailStream::~MailStream() = default;

qint64 MailStream::base64Size(qint64 n)
{
    // Each started group of 3 bytes makes 4 characters, and each started line adds CR LF: 58 bytes
    // make 80 characters on 2 lines, so 84.
    const qint64 characters = (n + 2) / 3 * 4;
    return characters + (characters + 75) / 76 * 2;
}

QByteArray MailStream::stuffed(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    // A CR that ended the piece before and an LF that begins this one still count as a line end.
    char previous = m_lastTwo.isEmpty() ? 0 : m_lastTwo.back();
    for (char c : text) {
        if (m_lineStart && c == '.')
            out += '.';
        out += c;
        m_lineStart = previous == '\r' && c == '\n';
        previous = c;
    }
    return out;
}

QByteArray MailStream::nextText(const MailSegment &segment, qint64 maxBytes)
{
    const QByteArray piece = segment.text.mid(m_offset, maxBytes);
    m_offset += piece.size();
    return stuffed(piece);
}

QByteArray MailStream::nextBase64(const MailSegment &segment, qint64 maxBytes)
{
    // Whole 57-byte lines keep padding to the segment's end. With maxBytes 1000, 12 lines of 78
    // characters take 684 bytes; below 78, one line still goes out.
    const qint64 n = qMin(qMax<qint64>(1, maxBytes / 78) * kLineBytes, segment.size - m_offset);
    if (n <= 0)
        return {};
    QByteArray raw;
    if (segment.path.isEmpty()) {
        raw = segment.data.mid(m_offset, n);
    } else {
        if (!m_file) {
            m_file = std::make_unique<QFile>(segment.path);
            if (!RegularFile::open(*m_file, QIODevice::ReadOnly)) {
                m_error = QObject::tr("The attachment %1 cannot be read.").arg(segment.path);
                return {};
            }
        }
        raw = m_file->read(n);
    }
    if (raw.size() != n) {
        m_error = QObject::tr("The attachment %1 could not be read to its end.").arg(segment.path);
        return {};
    }
    m_offset += n;
    m_lineStart = true;
    return Mime::base64Lines(raw);
}

QByteArray MailStream::next(qint64 maxBytes)
{
    if (m_done || !m_error.isEmpty())
        return {};
    while (m_index < m_segments.size()) {
        const MailSegment &s = m_segments.at(m_index);
        const qint64 length = s.base64 ? s.size : s.text.size();
        if (m_offset >= length) {
            ++m_index;
            m_offset = 0;
            m_file.reset();
            continue;
        }
        const QByteArray out = s.base64 ? nextBase64(s, maxBytes) : nextText(s, maxBytes);
        if (!m_error.isEmpty())
            return {};
        m_lastTwo = (m_lastTwo + out.right(2)).right(2);
        return out;
    }
    m_done = true;
    return (m_lastTwo == "\r\n" ? QByteArray() : QByteArrayLiteral("\r\n")) + QByteArrayLiteral(".\r\n");
}
