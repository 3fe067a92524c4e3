#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The program's help file ("Tegwell.chm") is our own archive, not a Windows
// compiled help file. All numbers are little-endian; texts are UTF-8.
//
//   header, 24 bytes:
//     0  4  magic "TGHA"
//     4  2  format version, 1
//     6  2  reserved, 0
//     8  4  page count          (1 .. 4096)
//    12  4  contents count      (0 .. 4096)
//    16  4  index count         (0 .. 16384)
//    20  4  topic map count     (0 .. 4096)
//   pages:    u16 path length, path, u16 title length, title,
//             u32 body length (at most 1 MiB), body
//   contents: u8 depth (0 .. 7, at most one deeper than the entry before),
//             u16 title length, title, u32 page (0xFFFFFFFF: a heading only)
//   index:    u16 keyword length, keyword, u32 page
//   topics:   u32 topic number, u32 page
//   nothing follows the last topic.
//
// Page 0 is the default page. Paths are relative ("pitch.html", "popups.txt"):
// letters, digits, "-", "_", "." and "/" only, no "..", unique ignoring case.
// Topic numbers are unique. Reading checks every length and count against
// the bytes that are left and refuses anything else with a clear reason.

struct HelpPage {
    QString path;
    QString title;
    QByteArray body;
};

struct HelpContentsEntry {
    int depth = 0;
    QString title;
    int page = -1; // -1: a heading with no page
};

struct HelpIndexEntry {
    QString keyword;
    int page = 0;
};

struct HelpTopic {
    quint32 number = 0;
    int page = 0;
};

class HelpArchive {
public:
    static constexpr qsizetype MaxFileSize = 32 * 1024 * 1024;
    static constexpr qsizetype MaxBodySize = 1024 * 1024;
    static constexpr quint32 MaxPages = 4096;
    static constexpr quint32 MaxContents = 4096;
    static constexpr quint32 MaxIndex = 16384;
    static constexpr quint32 MaxTopics = 4096;
    static constexpr int MaxDepth = 7;

    QList<HelpPage> pages;
    QList<HelpContentsEntry> contents;
    QList<HelpIndexEntry> index;
    QList<HelpTopic> topics;

    // Empty optional and a reason in *error when the bytes are not a valid archive.
    static std::optional<HelpArchive> parse(const QByteArray &bytes, QString *error = nullptr);
    static std::optional<HelpArchive> load(const QString &fileName, QString *error = nullptr);
    // Empty when the archive breaks a rule of the format (reason in *error).
    QByteArray toBytes(QString *error = nullptr) const;
    // The first rule the archive breaks, or an empty text.
    QString check() const;

    // -1 when there is none.
    int pageOfPath(const QString &path) const;
    int pageOfTopic(quint32 number) const;
    // Index entries whose keyword matches exactly (ignoring case), else those
    // that begin with it.
    QList<int> lookupKeyword(const QString &keyword) const;
    // Pages whose text holds every word of the query, most hits first.
    QList<int> search(const QString &query) const;
    // The page's text without its markup.
    static QString plainText(const QByteArray &html);
};
