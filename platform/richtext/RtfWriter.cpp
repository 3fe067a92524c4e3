/*
 * Turns the document model into RTF bytes. Writer goes over the document twice: collect() numbers
 * the fonts and colours and adds up sizes, then the body is written through Emitter, which sees to
 * escapes and word ends. While writing, the last character and paragraph formats are remembered
 * and only changes are put out, so whatever writes formatting must keep that memory true. The
 * header is made last, from the finished tables, and put in front of the body.
 */
#include "platform/richtext/RtfWriter.h"

#include "platform/runtime/codepage.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace rtf {

namespace {

constexpr const char *kCrLf = "\r\n";

// Collects output and remembers whether it ends in a control word that the next character could
// run into. After the word b, the text old must come out as \b old, while an opening bracket can
// follow directly.
class Emitter {
public:
    QByteArray out;
    void word(const char *w, std::optional<int> param = std::nullopt)
    {
        out += '\\';
        out += w;
        if (param)
            out += QByteArray::number(*param);
        m_wordOpen = true;
    }
    // Puts bytes out as they are, without a separating space. After a control word they must
    // therefore begin with something that ends it, such as a backslash, a brace or a question
    // mark.
    void raw(const QByteArray &s)
    {
        out += s;
        m_wordOpen = false;
    }
    // Room for n bytes more at the end, to be written in place.
    char *grow(qsizetype n)
    {
        const qsizetype at = out.size();
        out.resize(at + n);
        m_wordOpen = false;
        // The pointer holds only until out is next changed, since growth may move the buffer.
        return out.data() + at;
    }
    void text(const QString &s);

private:
    bool m_wordOpen = false;
    void literal(char c)
    {
        // Letters would lengthen the word, and digits or a minus would read as its parameter. A
        // space would be swallowed as the word's end, so a real one needs a second in front of it.
        const bool continues = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == ' ' || c == '-';
        if (m_wordOpen && continues)
            out += ' ';
        out += c;
        m_wordOpen = false;
    }
};

// Writes text in 7-bit form. Tab, no-break space, soft hyphen and no-break hyphen have RTF forms
// of their own; other control characters and the picture character are left out.
void Emitter::text(const QString &s)
{
    static const char hex[] = "0123456789abcdef";
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            raw(QByteArray("\\") + char(c));
        } else if (c == '\t') {
            word("tab");
        } else if (c == 0x00A0) {
            raw("\\~");
        } else if (c == 0x00AD) {
            raw("\\-");
        } else if (c == 0x2011) {
            raw("\\_");
        } else if (c == kPictureChar || c < 0x20) {
            continue;
        } else if (c < 0x80) {
            literal(char(c));
        } else if (const int b = codepage::charToByte(c); b >= 0) {
            // A character that the code page has goes out as two hex digits: byte 233 becomes
            // \'e9.
            raw(QByteArray("\\'") + hex[b >> 4] + hex[b & 15]);
        } else {
            word("u", int(qint16(c)));
            raw("?");
        }
    }
}

// Serves for one document and one call of run(), which moves the buffer out at the end. The
// document is held by reference and must outlive the writer.
class Writer {
public:
    Writer(const Document &doc, const CharFormat &box, RtfWriter::PictureData data)
        : m_doc(doc), m_box(box), m_default(box.font), m_pictureData(data)
    {
    }
    QByteArray run();

private:
    const Document &m_doc;
    CharFormat m_box;
    QString m_default;
    RtfWriter::PictureData m_pictureData;
    qint64 m_pictureBytes = 0; // of all the pictures, and the characters of all the text
    qint64 m_textChars = 0;
    QStringList m_fonts;
    // Runs parallel to m_fonts: entry i tells whether font i gets the symbol charset in the
    // header.
    QList<bool> m_fontSymbol;
    QList<QColor> m_colors;
    Emitter m_e;
    // The formats last written, empty while nothing is known of the reader's state. charFormat and
    // paraFormat compare against them.
    std::optional<CharFormat> m_cf;
    std::optional<ParaFormat> m_pf;
    bool m_pfInTable = false;

    QString nameOf(const CharFormat &f) const { return f.font.isEmpty() ? m_default : f.font; }
    int fontIndex(const QString &name, bool symbol = false);
    int colorIndex(const QColor &c);
    void collect(const Paragraph &p);
    void collect(const CharFormat &f);
    void charFormat(const CharFormat &f);
    void paraFormat(const ParaFormat &f, bool inTable);
    void paragraph(const Paragraph &p, bool inTable, const char *end);
    void picture(const Picture &p);
    void table(const Table &t);
    QByteArray header() const;
};

// Returns the font's number, adding it when new. Numbers never change once given, since the body
// refers to them. The symbol mark can be set by a later use but is not taken back.
int Writer::fontIndex(const QString &name, bool symbol)
{
    int i = m_fonts.indexOf(name);
    if (i < 0) {
        m_fonts.append(name);
        m_fontSymbol.append(symbol || isSymbolFont(name));
        i = int(m_fonts.size()) - 1;
    } else if (symbol) {
        m_fontSymbol[i] = true;
    }
    return i;
}

// Numbers start at 1, because 0 stands for no colour: the header's colour table opens with an
// empty entry. The colour is rebuilt from red, green and blue, so shades that differ only in
// opacity share a number.
int Writer::colorIndex(const QColor &c)
{
    if (!c.isValid())
        return 0;
    const QColor rgb = QColor(c.red(), c.green(), c.blue());
    int i = m_colors.indexOf(rgb);
    if (i < 0) {
        m_colors.append(rgb);
        i = int(m_colors.size()) - 1;
    }
    return i + 1;
}

void Writer::collect(const CharFormat &f)
{
    fontIndex(nameOf(f), f.symbolCharset);
    colorIndex(f.color);
    colorIndex(f.back);
}

void Writer::collect(const Paragraph &p)
{
    for (const Run &r : p.runs) {
        collect(r.format);
        m_textChars += r.text.size();
        if (r.isPicture)
            m_pictureBytes += r.picture.data.size();
    }
    // The mark format counts only for a paragraph without runs, just as paragraph() writes it only
    // then.
    if (p.runs.isEmpty())
        collect(p.markFormat);
    if (p.format.bullet) // after the text's fonts, so that \deff0 stays a text font
        fontIndex(QStringLiteral("Symbol"), true);
}

// Writes the words that lead from the last format to this one. For the first, font and size are
// always stated and the rest only where it differs from plain text.
void Writer::charFormat(const CharFormat &f)
{
    const std::optional<CharFormat> was = m_cf;
    auto changed = [&](auto member) { return !was || (*was).*member != f.*member; };
    const int fi = fontIndex(nameOf(f));
    // Compared by number, so that an empty font name and the default's own name count as the same
    // font.
    if (!was || fontIndex(nameOf(*was)) != fi)
        m_e.word("f", fi);
    if (changed(&CharFormat::halfPoints))
        m_e.word("fs", f.halfPoints);
    if (was ? was->bold != f.bold : f.bold)
        m_e.word(f.bold ? "b" : "b0");
    if (was ? was->italic != f.italic : f.italic)
        m_e.word(f.italic ? "i" : "i0");
    if (was ? was->underline != f.underline : f.underline)
        m_e.word(f.underline ? "ul" : "ulnone");
    if (was ? was->strike != f.strike : f.strike)
        m_e.word(f.strike ? "strike" : "strike0");
    if (was ? was->color != f.color : f.color.isValid())
        m_e.word("cf", colorIndex(f.color));
    if (was ? was->back != f.back : f.back.isValid())
        m_e.word("highlight", colorIndex(f.back));
    const int halfPts = int(std::lround(f.offsetTwips / 10.0));
    const int wasHalf = was ? int(std::lround(was->offsetTwips / 10.0)) : 0;
    if (halfPts != wasHalf) {
        if (halfPts >= 0)
            m_e.word("up", halfPts);
        else
            m_e.word("dn", -halfPts);
    }
    if (was ? was->protect != f.protect : f.protect)
        m_e.word(f.protect ? "protect" : "protect0");
    // Stays valid across paragraphs and rows, because \pard resets paragraph properties only.
    m_cf = f;
}

void Writer::paraFormat(const ParaFormat &f, bool inTable)
{
    const int symbol = f.bullet ? fontIndex(QStringLiteral("Symbol"), true) : 0;
    // The braces confine the font change to the bullet, so that the text's font and m_cf still
    // agree after it.
    const QByteArray bulletText = "{\\pntext\\f" + QByteArray::number(symbol) + "\\'b7\\tab}";
    // RTF carries paragraph properties on to the next paragraph, so an equal format in the same
    // place needs no words.
    if (m_pf && *m_pf == f && m_pfInTable == inTable) {
        if (f.bullet)
            m_e.raw(bulletText); // generated text, repeated for readers without bullets
        return;
    }
    m_pf = f;
    m_pfInTable = inTable;
    // Any difference starts again from the defaults. This is why the lines below can leave out
    // zero values.
    m_e.word("pard");
    if (inTable)
        m_e.word("intbl");
    if (f.bullet) {
        m_e.raw(bulletText);
        m_e.raw("{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(symbol) + "\\pnindent0{\\pntxtb\\'b7}}");
    }
    if (f.fi) m_e.word("fi", f.fi);
    if (f.li) m_e.word("li", f.li);
    if (f.ri) m_e.word("ri", f.ri);
    if (f.align == Align::Right) m_e.word("qr");
    if (f.align == Align::Center) m_e.word("qc");
    if (f.align == Align::Justify) m_e.word("qj");
    if (f.sb) m_e.word("sb", f.sb);
    if (f.sa) m_e.word("sa", f.sa);
    if (f.sl) m_e.word("sl", f.sl);
    if (f.slmult) m_e.word("slmult", f.slmult);
    if (f.pageBreakBefore) m_e.word("pagebb");
    static const char *leaders[] = {nullptr, "tldot", "tlhyph", "tlul", "tlth", "tleq"};
    // Kind and leader words apply to the \tx that follows them, so the position has to come last.
    // A leader outside 1 to 5 is written as none.
    for (const TabStop &t : f.tabs) {
        if (t.kind == TabKind::Right) m_e.word("tqr");
        if (t.kind == TabKind::Center) m_e.word("tqc");
        if (t.kind == TabKind::Decimal) m_e.word("tqdec");
        if (t.leader > 0 && t.leader < 6) m_e.word(leaders[t.leader]);
        m_e.word("tx", t.pos);
    }
}

// Writes the picture as one group. Header words that came with the picture go out as they stand;
// without them they are made from its kind and sizes.
void Writer::picture(const Picture &p)
{
    m_e.raw("{\\pict");
    if (!p.header.isEmpty()) {
        m_e.raw(p.header);
    } else {
        m_e.raw(p.kind == u"jpegblip" ? "\\jpegblip" : "\\pngblip");
        m_e.raw("\\picw" + QByteArray::number(p.picw) + "\\pich" + QByteArray::number(p.pich)
                + "\\picwgoal" + QByteArray::number(p.goalw) + "\\pichgoal" + QByteArray::number(p.goalh));
    }
    if (m_pictureData == RtfWriter::PictureData::Binary) {
        // The reader takes exactly the stated number of bytes after the one space, so the data may
        // hold braces and backslashes and must not be escaped.
        m_e.raw("\\bin" + QByteArray::number(p.data.size()) + ' ');
        m_e.raw(p.data);
        m_e.raw("}");
        return;
    }
    // Hex digits, 64 to a line, written in place: a photo is millions.
    static const char digits[] = "0123456789abcdef";
    const qsizetype n = p.data.size();
    // Line ends stand between lines, not after the last: 32 bytes need none, 33 need one. The room
    // below is a space, the digits, two bytes for each line end and the brace, so 33 bytes take 1
    // + 66 + 2 + 1 = 70. The loop must break lines by the same rule, or it would miss the end of
    // that room.
    const qsizetype lineEnds = n > 0 ? (n - 1) / 32 : 0;
    char *o = m_e.grow(1 + 2 * n + 2 * lineEnds + 1);
    *o++ = ' ';
    const auto *src = reinterpret_cast<const uchar *>(p.data.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && i % 32 == 0) {
            *o++ = '\r';
            *o++ = '\n';
        }
        *o++ = digits[src[i] >> 4];
        *o++ = digits[src[i] & 15];
    }
    *o = '}';
}

void Writer::paragraph(const Paragraph &p, bool inTable, const char *end)
{
    paraFormat(p.format, inTable);
    for (const Run &r : p.runs) {
        charFormat(r.format);
        if (r.isPicture)
            picture(r.picture);
        else
            m_e.text(r.text);
    }
    // An empty paragraph has no run to give it a font and size, so its mark's format sets the
    // height of the line.
    if (p.runs.isEmpty())
        charFormat(p.markFormat);
    m_e.word(end);
}

void Writer::table(const Table &t)
{
    // RTF has no table as such, only rows, so each one states its full definition again before its
    // cells.
    for (const Row &row : t.rows) {
        m_e.word("trowd");
        if (row.def.align == Align::Center) m_e.word("trqc");
        if (row.def.align == Align::Right) m_e.word("trqr");
        m_e.word("trgaph", row.def.gaph);
        m_e.word("trleft", row.def.left);
        for (int x : row.def.cellx) {
            // Border words belong to the cell whose \cellx follows, so they are repeated for each
            // one.
            if (row.def.borders)
                m_e.raw("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs");
            m_e.word("cellx", x);
        }
        m_pf.reset(); // each row starts its cells with \pard\intbl
        for (const QList<Paragraph> &cell : row.cells) {
            for (qsizetype i = 0; i < cell.size(); ++i) {
                const bool last = i + 1 == cell.size();
                // \cell itself ends the last paragraph of a cell; a \par before it would add an
                // empty line.
                paragraph(cell[i], true, last ? "cell" : "par");
                if (!last)
                    m_e.raw(kCrLf);
            }
        }
        m_e.word("row");
        m_e.raw(kCrLf);
    }
    // Makes the paragraph after the table start with \pard, which also ends \intbl.
    m_pf.reset();
}

QByteArray Writer::header() const
{
    QByteArray h = kWriterStart;
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        // A separate emitter escapes the name without disturbing the state of the body's.
        Emitter name;
        name.text(m_fonts[i]);
        h += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (m_fontSymbol[i] ? "2" : "0")
            + " " + name.out + ";}";
    }
    // Closes the font table begun in kWriterStart.
    h += "}";
    h += kCrLf;
    if (!m_colors.isEmpty()) {
        h += "{\\colortbl ;";
        for (const QColor &c : m_colors)
            h += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                + "\\blue" + QByteArray::number(c.blue()) + ";";
        h += "}";
        h += kCrLf;
    }
    return h;
}

// Collects first and writes second, so that fonts are numbered in the order of the text and the
// buffer can be sized beforehand.
QByteArray Writer::run()
{
    for (const Block &b : m_doc.blocks) {
        if (!b.isTable) {
            collect(b.paragraph);
            continue;
        }
        for (const Row &r : b.table.rows)
            for (const auto &cell : r.cells)
                for (const Paragraph &p : cell)
                    collect(p);
    }
    // Without any blocks nothing was collected, yet the header needs a font 0.
    if (m_fonts.isEmpty())
        fontIndex(m_default);
    // Made in one buffer of about its size: a document of photos is tens of
    // megabytes, and every new stretch of memory costs.
    // The header (fonts and colours as the text uses them) is known only
    // at the end: with photos it goes into room left before the text, which
    // is then cut from the front without moving their megabytes.
    const qsizetype headRoom = m_pictureBytes >= (1 << 20) ? 64 * 1024 : 0;
    // Only an estimate, and a wrong one costs time, not correctness. In hex a byte takes two
    // digits, and each 64 digits bring two bytes of line end, which is the factor 33/32.
    m_e.out.reserve(4096 + headRoom
                    + m_pictureBytes * (m_pictureData == RtfWriter::PictureData::Hex ? 2 : 1) * 33 / 32
                    + m_textChars * 8);
    m_e.out.resize(headRoom);
    m_e.word("viewkind", 4);
    m_e.word("uc", 1);
    // An empty document still gets one paragraph, which carries the box's font and size.
    if (m_doc.blocks.isEmpty()) {
        Paragraph empty;
        empty.markFormat = m_box;
        paragraph(empty, false, "par");
        m_e.raw(kCrLf);
    }
    for (const Block &b : m_doc.blocks) {
        if (b.isTable) {
            table(b.table);
            continue;
        }
        paragraph(b.paragraph, false, "par");
        m_e.raw(kCrLf);
    }
    // Made after the body, because writing can still add entries, such as the box's colours for an
    // empty document.
    const QByteArray head = header();
    if (head.size() <= headRoom) {
        // The header is set flush against the body: 300 bytes in 65536 of room start at 65236, and
        // the unused front is cut off.
        std::memcpy(m_e.out.data() + headRoom - head.size(), head.constData(), size_t(head.size()));
        m_e.out.remove(0, headRoom - head.size());
    } else {
        // Without room, or with a header too large for it, the header takes the place of the room
        // and the body moves.
        m_e.out.replace(0, headRoom, head);
    }
    m_e.out += '}';
    m_e.out += kCrLf;
    return std::move(m_e.out);
}

} // namespace

QByteArray RtfWriter::write(const Document &doc, const CharFormat &box, PictureData data)
{
    Writer w(doc, box, data);
    return w.run();
}

} // namespace rtf
