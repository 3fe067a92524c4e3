#pragma once

#include <QString>

#include <memory>

// The Windows code pages of other languages (Cyrillic, Greek, Japanese...),
// read through the C library's converters: Qt has none of them. Windows-1252
// itself is read as `codepage` reads it, so that its text reads the same
// whichever way it comes in.
class WindowsCodePage {
public:
    // The code page a font's character set (RTF \fcharset) names; 0 when it
    // names none (the default set, or one the program does not read).
    static int ofCharset(int charset);
    // Whether text in the code page can be read here; 1252 always can.
    static bool isKnown(int codePage);

    // A code page that cannot be read is read as 1252.
    explicit WindowsCodePage(int codePage = 1252);
    int codePage() const { return m_codePage; }
    bool isDoubleByte() const;

    // Takes one byte and appends the character it completes: nothing for the
    // lead byte of a pair, whose trail comes next. A byte that is no
    // character becomes U+FFFD; a lead byte whose trail makes no pair
    // becomes U+FFFD and the trail is read again on its own.
    void put(unsigned char byte, QString &out);
    // A lead byte still waiting for its trail becomes U+FFFD.
    void flush(QString &out);
    bool waiting() const { return m_lead >= 0; }

    static QString toUnicode(int codePage, const QByteArray &bytes);

    struct Table;

private:
    int m_codePage = 1252;
    std::shared_ptr<const Table> m_table; // null for 1252
    int m_lead = -1;
};
