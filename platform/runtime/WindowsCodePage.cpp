/*
 * Turns bytes of a Windows code page into UTF-16, one byte at a time. The tables come from iconv,
 * built when a code page is first asked for and shared by all decoders after that; 1252, and any
 * page without a table, goes through codepage::byteToChar instead. In a double-byte page put()
 * holds a lead byte back until the next byte comes, so a run of bytes must end with flush(), as
 * toUnicode does.
 */
#include "platform/runtime/WindowsCodePage.h"

#include "platform/runtime/codepage.h"

#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <cerrno>
#include <iconv.h>
#include <vector>

// Read-only once built. pairs stays empty unless some byte is a lead, so it may be indexed only
// after a lead was seen.
struct WindowsCodePage::Table {
    char16_t single[256] = {};
    bool lead[256] = {};
    std::vector<char16_t> pairs; // lead << 8 | trail -> its character; 0: no pair
    bool doubleByte = false;
};

namespace {

// Null means that no table can be built. 1252 is missing on purpose: it is decoded without one.
const char *converterName(int codePage)
{
    switch (codePage) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    default: return nullptr;
    }
}

// Incomplete means that the bytes begin a longer character, which is how build() finds the lead
// bytes.
enum class Got { Char, Incomplete, None };

// One character from bytes that should make exactly one. The converters
// of 1255 and 1258 hold a letter back for the marks that may follow it: the
// flush gives it.
Got convertOne(iconv_t cd, const unsigned char *bytes, size_t n, char16_t &ch)
{
    // Back to the initial state, so that nothing held from the previous bytes, or left by a
    // failure, leaks into this character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(const_cast<unsigned char *>(bytes));
    size_t inLeft = n;
    char buf[16];
    char *out = buf;
    size_t outLeft = sizeof buf;
    // EINVAL is iconv's report of input that ends inside a character; other errors mean that the
    // bytes stand for nothing.
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1))
        return errno == EINVAL ? Got::Incomplete : Got::None;
    if (inLeft != 0 || iconv(cd, nullptr, nullptr, &out, &outLeft) == size_t(-1))
        return Got::None;
    // Two bytes are one UTF-16 unit, all that a table entry can hold; a surrogate pair would take
    // four.
    if (sizeof buf - outLeft != 2)
        return Got::None; // no character, or more than one unit
    ch = qFromLittleEndian<char16_t>(buf);
    return Got::Char;
}

std::shared_ptr<const WindowsCodePage::Table> build(int codePage)
{
    const char *name = converterName(codePage);
    if (!name)
        return nullptr;
    // The byte order is named so that iconv writes no byte order mark, which would spoil the
    // two-byte test in convertOne.
    const iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == iconv_t(-1))
        return nullptr;
    auto t = std::make_shared<WindowsCodePage::Table>();
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        char16_t ch = 0;
        switch (convertOne(cd, &byte, 1, ch)) {
        case Got::Char: t->single[b] = ch; break;
        // A single lead byte makes the whole page double-byte. Its own entry is only a filler,
        // since put() asks lead first.
        case Got::Incomplete: t->lead[b] = t->doubleByte = true; t->single[b] = 0xFFFD; break;
        case Got::None: t->single[b] = 0xFFFD; break;
        }
    }
    if (t->doubleByte) {
        // One entry for each lead and trail, 128 KB in all, spent only on double-byte pages. Lead
        // 0x81 with trail 0x40 is entry 0x8140.
        t->pairs.assign(size_t(1) << 16, 0);
        for (int lead = 0; lead < 256; ++lead) {
            if (!t->lead[lead])
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                char16_t ch = 0;
                // A pair that gives the character 0 is left out, because 0 marks an entry without
                // a pair.
                if (convertOne(cd, pair, 2, ch) == Got::Char && ch != 0)
                    t->pairs[size_t(lead) << 8 | size_t(trail)] = ch;
            }
        }
    }
    iconv_close(cd);
    return t;
}

// Built once a run for each code page met, read by every reader after.
std::shared_ptr<const WindowsCodePage::Table> tableOf(int codePage)
{
    // Answered before the lock, and without an entry in the map, so odd numbers from a document
    // cannot make it grow.
    if (codePage == 1252 || !converterName(codePage))
        return nullptr;
    static QMutex lock;
    static QHash<int, std::shared_ptr<const WindowsCodePage::Table>> tables;
    // Held while building, so a second thread waits for the table rather than building it again.
    const QMutexLocker locked(&lock);
    auto it = tables.constFind(codePage);
    // A null from build() is stored as well: a converter that iconv lacks is not tried again.
    if (it == tables.constEnd())
        it = tables.insert(codePage, build(codePage));
    return *it;
}

} // namespace

// 0 means that the charset names no code page here, and the caller must choose one itself.
int WindowsCodePage::ofCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;    // ANSI
    case 2: return 1252;    // symbol: its bytes are read as they are
    case 77: return 10000;  // Mac
    case 128: return 932;   // Shift-JIS
    case 129: return 949;   // Hangul
    case 130: return 1361;  // Johab
    case 134: return 936;   // GB2312
    case 136: return 950;   // Big5
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    case 254: return 437;   // PC 437
    case 255: return 850;   // OEM
    default: return 0;      // 1 (default) and what the program does not read
    }
}

// Builds the table if need be, so true means that iconv really has the converter, not just that
// the number is listed.
bool WindowsCodePage::isKnown(int codePage)
{
    return codePage == 1252 || tableOf(codePage) != nullptr;
}

WindowsCodePage::WindowsCodePage(int codePage) : m_table(tableOf(codePage))
{
    // Falls back together with the table, so the number tells how the bytes are in fact decoded.
    m_codePage = m_table ? codePage : 1252;
}

bool WindowsCodePage::isDoubleByte() const
{
    return m_table && m_table->doubleByte;
}

void WindowsCodePage::put(unsigned char byte, QString &out)
{
    if (!m_table) {
        out += QChar(codepage::byteToChar(byte));
        return;
    }
    const Table &t = *m_table;
    // A pair without a character costs only its lead: U+FFFD is written for it and the byte goes
    // on below, where it may be a plain character or a new lead. In 932, 0x81 then a space gives
    // U+FFFD and the space.
    if (m_lead >= 0) {
        const char16_t ch = t.pairs[size_t(m_lead) << 8 | byte];
        m_lead = -1;
        if (ch) {
            out += QChar(ch);
            return;
        }
        out += QChar(0xFFFD); // the trail is read again on its own
    }
    if (t.lead[byte]) {
        m_lead = byte;
        return;
    }
    out += QChar(t.single[byte]);
}

// A lead still waiting at the end has no trail to come and becomes U+FFFD; a second call adds
// nothing.
void WindowsCodePage::flush(QString &out)
{
    if (m_lead < 0)
        return;
    m_lead = -1;
    out += QChar(0xFFFD);
}

QString WindowsCodePage::toUnicode(int codePage, const QByteArray &bytes)
{
    WindowsCodePage d(codePage);
    QString out;
    // Enough for any input, since no byte adds more than one character on average: a broken pair
    // gives at most two for its two bytes.
    out.reserve(bytes.size());
    for (const char c : bytes)
        d.put(static_cast<unsigned char>(c), out);
    d.flush(out);
    return out;
}
