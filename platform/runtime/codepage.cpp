/*
 * Converts between Unicode text and Windows-1252 bytes through one table for 0x80 to 0x9F, and
 * splits text into lines. Reading has a character for each byte; writing puts "?" for a character
 * with no byte and adds to a process-wide counter. charToByte is the one test of what fits, shared
 * by fromUnicode, isRepresentable and firstUnrepresentable, so the three agree.
 */
#include "platform/runtime/codepage.h"

#include <atomic>

namespace codepage {

namespace {
// Relaxed order is enough because the count guards no other data.
std::atomic<qint64> substituted{0};

// 0x80..0x9F, where Windows-1252 differs from Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t byteToChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return char16_t(byte);
}

int charToByte(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // The index of the character gives its byte: 0x2026 sits at index 5, so it yields 0x85.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

QString toUnicode(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(byteToChar(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray fromUnicode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character, one "?"
        // A surrogate half has no byte, so a pair, already stepped over, gives one "?" and counts
        // once.
        const int b = charToByte(ch);
        if (b < 0)
            substituted.fetch_add(1, std::memory_order_relaxed);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

qint64 substitutions()
{
    return substituted.load(std::memory_order_relaxed);
}

bool isRepresentable(const QString &text)
{
    for (QChar c : text) {
        if (charToByte(c.unicode()) < 0)
            return false;
    }
    return true;
}

QString firstUnrepresentable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (charToByte(text[i].unicode()) >= 0)
            continue;
        // An unpaired surrogate is returned alone, one unit long.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return QString();
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // CR LF is one end; without the extra step the LF would add an empty line.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last end is a line, but a closing end adds no empty one: "a" with CR LF gives
    // one line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

EndedRows splitKeepingEnds(const QString &text)
{
    EndedRows out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype width = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        out.rows << text.mid(start, i - start);
        out.ends << text.mid(i, width);
        i += width - 1;
        start = i + 1;
    }
    // Added even when empty, which keeps rows and ends the same length and lets rows joined with
    // their ends give the text back.
    out.rows << text.mid(start);
    out.ends << QString();
    return out;
}

QByteArray joinLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += fromUnicode(line);
        out += "\r\n";
    }
    return out;
}

} // namespace codepage
