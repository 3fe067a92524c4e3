#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// The rich-text subset that the RTF reader produces and the writer consumes.
// Lengths are twips; font sizes half-points, as RTF has them.
namespace rtf {

struct CharFormat {
    QString font;          // empty: the box's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor color;          // invalid: automatic
    QColor back;           // invalid: none
    int offsetTwips = 0;   // baseline offset, positive up
    bool protect = false;
    bool symbolCharset = false; // read with \fcharset2
    bool operator==(const CharFormat &) const = default;
};

enum class TabKind { Left, Right, Center, Decimal };

struct TabStop {
    int pos = 0;
    TabKind kind = TabKind::Left;
    int leader = 0; // 0 none, 1 dots, 2 hyphens, 3 underline, 4 thick, 5 equals
    bool operator==(const TabStop &) const = default;
};

enum class Align { Left, Right, Center, Justify };

struct ParaFormat {
    int li = 0; // RTF \li: I + H
    int ri = 0;
    int fi = 0; // RTF \fi: -H
    Align align = Align::Left;
    QList<TabStop> tabs;
    int sb = 0;
    int sa = 0;
    int sl = 0;
    int slmult = 0;
    bool bullet = false;
    bool pageBreakBefore = false;
    bool operator==(const ParaFormat &) const = default;
};

// A picture as read; `kind` and `header` keep the source form so that an
// unchanged picture is written back with its original words and bytes.
struct Picture {
    QString kind;         // "pngblip", "jpegblip", "emfblip", "wmetafile8", "dibitmap0", ...
    QByteArray header;    // the other control words of the group, as read
    QByteArray data;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int widthTwips() const;
    int heightTwips() const;
    bool operator==(const Picture &) const = default;
};

struct Run {
    CharFormat format;
    QString text;           // a picture run holds U+FFFC
    bool isPicture = false;
    Picture picture;
    bool operator==(const Run &) const = default;
};

struct Paragraph {
    ParaFormat format;
    CharFormat markFormat;  // format of the paragraph mark (shown by empty paragraphs)
    QList<Run> runs;
    QString plainText() const;
    bool operator==(const Paragraph &) const = default;
};

struct RowDef {
    int gaph = 10;
    int left = 36;
    Align align = Align::Left;
    QList<int> cellx;       // right edges
    bool borders = false;
    bool operator==(const RowDef &) const = default;
};

struct Row {
    RowDef def;
    QList<QList<Paragraph>> cells;
    bool operator==(const Row &) const = default;
};

struct Table {
    QList<Row> rows;
    bool operator==(const Table &) const = default;
};

struct Block {
    bool isTable = false;
    Paragraph paragraph;
    Table table;
    bool operator==(const Block &) const = default;
};

// A picture whose byte count (\binN) does not fit its bytes, or whose bytes
// fit but whose group the text never closes.
struct CountDamage {
    int picture = 0;      // its place among the document's pictures, from 1; 0 outside one
    qint64 stated = 0;    // the count as written
    qint64 room = 0;      // the bytes after the count, to the end of the text
    qint64 found = -1;    // its bytes, found where the picture ends; -1: not found, the rest unread
    bool unclosed = false; // its count fits, but the text ends inside the picture
    bool operator==(const CountDamage &) const = default;
};

struct Document {
    QString defaultFont;    // \deff's name, empty when the font table is missing
    QList<Block> blocks;
    // Read past a limit: input or pictures were left out.
    bool cut = false;
    QList<CountDamage> damage;
    bool operator==(const Document &) const = default;
};

constexpr char16_t kPictureChar = 0xFFFC;

// Calls each with every paragraph of d in order, a table's cell by cell.
template <class Each> void forEachParagraph(const Document &d, Each &&each)
{
    for (const Block &b : d.blocks) {
        if (!b.isTable) {
            each(b.paragraph);
            continue;
        }
        for (const Row &row : b.table.rows)
            for (const QList<Paragraph> &cell : row.cells)
                for (const Paragraph &p : cell)
                    each(p);
    }
}

bool isSymbolFont(const QString &name);

// What is wrong with a damaged count, and what the reading made of it.
QString describeDamage(const CountDamage &d);
QString describeDamageRead(const CountDamage &d);

} // namespace rtf
