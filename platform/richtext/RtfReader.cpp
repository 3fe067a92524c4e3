/*
 * Turns the bytes of a rich text document into paragraphs and tables in a single pass.
 * Parser::run() splits the input into braces, control words, escapes and plain bytes; a brace
 * saves or restores the GroupState, whose destination decides what becomes of the words and bytes
 * that follow. Text is decoded under the code page in force and gathered as runs in the open
 * paragraph, which then goes to a table cell, the footnotes or the document. finished() closes
 * what is still open, so a text that breaks off still gives what was read so far. A Parser serves
 * one document, since its position and tables are not reset.
 */
#include "platform/richtext/RtfReader.h"

#include "platform/richtext/RtfPictureEnds.h"

#include "platform/runtime/WindowsCodePage.h"
#include "platform/runtime/codepage.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <optional>
#include <utility>

namespace rtf {

namespace {

// Where the words and bytes of the current group go. Skip drops them; Outer shows nothing of its
// own and waits for an inner group that does, such as the \result of an \object; the table kinds
// fill the font, colour and list tables. It is part of the group state, so a closing brace brings
// back the destination of the group around it.
enum class Dest { Text, Skip, FontTable, ColorTable, Pict, Outer, Pn, ListText, ListTable, ListOverrides };

// How a list paragraph shows its marker.
enum class Marker { None, Bullet, Hidden, Text };

// Paragraph properties live in the group state like character properties:
// what a group changes is restored when it ends.
struct GroupState {
    Dest dest = Dest::Text;
    CharFormat cf;
    // The number given by \f, looked up when a run is made. -1, like a number missing from the
    // font table, falls back to the \deff font.
    int fontNum = -1;
    bool hidden = false;
    int uc = 1;
    ParaFormat pf;
    bool inTable = false;
    TabStop pendingTab;
    int ls = 0;
    int ilvl = 0;
    // The marker from the \pn kind of numbering; markerOf() uses it when ls names no list.
    Marker pn = Marker::None;
    bool inNote = false; // a footnote's text, kept for the document's end
};

struct FontEntry {
    QString name;
    bool symbol = false;
    int codePage = 0; // 0: the document's
};

struct ListDef {
    QList<int> nfc; // number format of each level
};

// Number formats other than these two leave the marker to the text the writer generated.
constexpr int kNfcBullet = 23;
constexpr int kNfcNone = 255;
// Bounds the lists kept and, separately, the \ls overrides. Definitions past it are ignored, and
// their paragraphs fall back to the generated marker text.
constexpr int kMaxLists = 1024;
constexpr int kMaxLevels = 9;

// Words that start a group whose content is never shown.
const QSet<QByteArray> &skippedDestinations()
{
    // Two of these are halves of a pair whose other half is shown: \fldinst is a field's
    // instruction beside its \fldrslt, and \nonshppict repeats the picture of \shppict for older
    // readers. Reading them as text would show field code or a second copy of the picture.
    static const QSet<QByteArray> s = {
        "info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "rsidtbl",
        "generator", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
        "pgdsctbl", "mmathPr", "bkmkstart", "bkmkend", "pnseclvl", "nonshppict", "objdata",
        "objclass", "fldinst", "shpinst", "panose", "falt", "filetbl",
        "revtbl", "private", "userprops", "docvar", "xe", "tc", "annotation", "atnid",
        "atnauthor", "template", "comment", "title", "subject", "author", "operator",
        "keywords", "doccomm", "company", "manager", "category", "hlinkbase", "buptim",
        "creatim", "printim", "revtim", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
        "aftncn", "formfield", "datafield", "blipuid", "picprop", "shptxt", "pntxtb", "pntxta",
        "nonesttables", "nesttableprops", "wgrffmtfilter", "fchars", "lchars", "listpicture",
        "background", "protusertbl", "txe", "rxe", "object_placeholder",
    };
    return s;
}

// A picture's bytes after \binN, taken from the text read without a copy:
// the picture keeps the text's buffer (a job's documents are mostly their
// photos, which would otherwise be held twice while the job opens). Bytes
// the text does not own are copied.
QByteArray sharedBytes(const QByteArray &in, qsizetype from, qsizetype n)
{
    // The copy holds a reference on the buffer, so moving the slice's pointer leaves `in` as it
    // was. The slice has the text's next byte behind it instead of a closing zero, so it must be
    // read by its size.
    QByteArray owner = in;
    QByteArray::DataPointer slice = owner.data_ptr();
    if (!slice.isMutable())
        return QByteArray(in.constData() + from, n);
    slice.ptr += from;
    slice.size = n;
    return QByteArray(std::move(slice));
}

class Parser {
public:
    Parser(const QByteArray &in, const ReadLimits &lim) : m_in(in), m_lim(lim) {}
    Document run();
    Document finished();

private:
    const QByteArray &m_in;
    const ReadLimits &m_lim;
    qsizetype m_pos = 0;

    QList<GroupState> m_stack;
    GroupState m_st;
    // Opening braces that were ignored and are not closed yet. popGroup() uses up as many closing
    // braces before it touches m_stack, which keeps the two kinds matched.
    int m_overDepth = 0;
    qsizetype m_groups = 0;
    bool m_starPending = false;
    int m_skipChars = 0;
    char16_t m_highSurrogate = 0;

    QMap<int, FontEntry> m_fonts;
    int m_deff = -1;
    int m_fontNum = -1;
    QString m_fontName;
    bool m_fontSymbol = false;
    int m_fontCharsetCodePage = 0; // what the font's \fcharset names
    int m_fontCpg = 0;             // its \cpg

    // The code page of 8-bit text: its font's, else the document's.
    int m_ansiCpg = 1252;
    WindowsCodePage m_decoder;
    // The code page m_decoder was made for. The two must change together, as useCodePageInForce()
    // compares this one to tell when a new decoder is due.
    int m_decoderFor = 1252;

    QList<QColor> m_colors;
    int m_r = 0, m_g = 0, m_b = 0;
    bool m_colorSet = false;

    Picture m_pict;
    // A bad picture is dropped whole when its group ends; an ended one keeps what was read and
    // ignores further data.
    bool m_pictBad = false;
    bool m_pictEnded = false;
    bool m_pictShared = false; // its bytes are the text's own (sharedBytes)
    int m_nibble = -1;
    qsizetype m_totalPict = 0;
    // Counts the \pict groups read as pictures, shown or not, so that a CountDamage can name its
    // picture; 0 there stands for a count outside a picture.
    int m_pictureNo = 0;
    qint64 m_rawParam = 0; // the last word's number before it was clamped

    QList<ListDef> m_lists;
    QHash<int, int> m_listById;  // list id -> index in m_lists, the first definition
    QHash<int, int> m_overrides; // \ls number -> list id
    int m_overrideList = 0;
    bool m_listOpen = false;
    bool m_levelOpen = false;
    QList<Run> m_marker;         // the generated text of the paragraph being read

    bool m_pendingPageBreak = false;
    // A section's end is noted and not acted on at once, because the words that follow \sect, such
    // as \sbknone, may still say that the new section stays on the page. endParagraph() decides
    // when the next paragraph is complete.
    bool m_sectionEnded = false;
    bool m_sectionStartsPage = true; // a section starts a page unless it says otherwise
    Paragraph m_para;
    Paragraph m_bodyPara;    // the body's paragraph while a footnote is read
    QList<Paragraph> m_notes;
    int m_noteNo = 0;
    Document m_doc;
    RowDef m_rowDef;
    // Tables are built from the inside out: paragraphs gather in m_cellParas until \cell, cells in
    // m_cells until \row, and rows in m_table until a paragraph outside the table, or the
    // document's end, closes it.
    QList<QList<Paragraph>> m_cells;
    QList<Paragraph> m_cellParas;
    Table m_table;

    CharFormat defaultChar() const;
    QString fontName(int num) const;
    bool isSymbol(int num) const;
    const FontEntry *fontEntry(int num) const;
    void addFont();
    int codePageInForce() const;
    bool takesText() const;
    void decodeByte(unsigned char b);
    void useCodePageInForce(QString &s);
    void flushLead();
    void startNote();
    void endNote();
    void pushGroup();
    void popGroup();
    void endGroupOf(Dest d);
    void word(const QByteArray &w, bool hasParam, int param);
    void unicodeWord(int param);
    void destinationWord(const QByteArray &w, int param);
    bool charWord(const QByteArray &w, bool hasParam, int param);
    bool paraWord(const QByteArray &w, bool hasParam, int param);
    bool tableWord(const QByteArray &w, int param);
    bool pictWord(const QByteArray &w, bool hasParam, int param);
    void listWord(const QByteArray &w, int param);
    void pnWord(const QByteArray &w);
    void addTab(int pos);
    void setEnclosingPn(Marker m);
    Marker markerOf() const;
    void appendText(QList<Run> &runs, const QString &s) const;
    qsizetype markerLength() const;
    void symbol(char c);
    void text(const QString &s);
    void textByte(unsigned char b);
    void plainRun(qsizetype from, qsizetype n);
    void hexByte(unsigned char b);
    void pictByte(char c);
    void pictRun(qsizetype from, qsizetype n);
    void readBin(qint64 stated);
    // Refers to the same text and expects its questions in rising order, which holds because m_pos
    // moves only forward.
    RtfPictureEnds m_ends{m_in};
    // The count of the picture being read, when it fits its bytes: named
    // should the text end before the picture does.
    std::optional<CountDamage> m_openCount;
    void endParagraph();
    void endCell();
    void endRow();
    void closeTable();
    void finish();
};

CharFormat Parser::defaultChar() const
{
    CharFormat f;
    f.font = fontName(m_deff);
    return f;
}

QString Parser::fontName(int num) const
{
    auto it = m_fonts.constFind(num);
    if (it != m_fonts.constEnd())
        return it->name;
    it = m_fonts.constFind(m_deff);
    return it != m_fonts.constEnd() ? it->name : QString();
}

bool Parser::isSymbol(int num) const
{
    auto it = m_fonts.constFind(num);
    if (it == m_fonts.constEnd())
        it = m_fonts.constFind(m_deff);
    return it != m_fonts.constEnd() && it->symbol;
}

// Null when neither the number nor the \deff font is in the table.
const FontEntry *Parser::fontEntry(int num) const
{
    auto it = m_fonts.constFind(num);
    if (it == m_fonts.constEnd())
        it = m_fonts.constFind(m_deff);
    return it != m_fonts.constEnd() ? &*it : nullptr;
}

// Stores the font whose name has just ended. A name that comes before any \f has no number to go
// under and is dropped; a number already in the table gets the new definition.
void Parser::addFont()
{
    if (m_fontNum < 0)
        return;
    const int codePage = m_fontCharsetCodePage ? m_fontCharsetCodePage : m_fontCpg;
    m_fonts.insert(m_fontNum, {m_fontName.trimmed(), m_fontSymbol, codePage});
}

// The font's character set, else its own code page, else the document's.
int Parser::codePageInForce() const
{
    int codePage = 0;
    // While its name is being read the font is not in m_fonts yet, so the charset and \cpg seen so
    // far decide.
    if (m_st.dest == Dest::FontTable) {
        codePage = m_fontCharsetCodePage ? m_fontCharsetCodePage : m_fontCpg;
    } else if (const FontEntry *f = fontEntry(m_st.fontNum)) {
        codePage = f->codePage;
    }
    return codePage ? codePage : m_ansiCpg;
}

bool Parser::takesText() const
{
    // The colour table counts as well, because text() finds the ";" that ends a colour there.
    return m_st.dest == Dest::Text || m_st.dest == Dest::FontTable || m_st.dest == Dest::ListText
           || m_st.dest == Dest::ColorTable;
}

// One byte of 8-bit text. A pair's trail may come as \'hh or as a plain
// character; anything else between the two ends the lead (flushLead).
void Parser::decodeByte(unsigned char b)
{
    if (!takesText())
        return;
    QString s;
    // Done before the byte is put in, so that a lead byte left from another code page is closed
    // into s first and the order of the text is kept.
    useCodePageInForce(s);
    m_decoder.put(b, s);
    if (!s.isEmpty())
        text(s);
}

// A lead byte left under another code page ends there (U+FFFD into s).
void Parser::useCodePageInForce(QString &s)
{
    const int codePage = codePageInForce();
    if (codePage == m_decoderFor)
        return;
    m_decoder.flush(s);
    m_decoder = WindowsCodePage(codePage);
    m_decoderFor = codePage;
}

// Called before braces, words and most symbols. A lead byte whose trail did not come is given out
// here, so that it lands before what follows and under the format it was read with.
void Parser::flushLead()
{
    if (!m_decoder.waiting())
        return;
    QString s;
    m_decoder.flush(s);
    text(s);
}

void Parser::startNote()
{
    // Set in the note group's own state: when the brace restores a state without it, popGroup()
    // knows that the note is over and calls endNote(). Until then the body's half-read paragraph
    // waits in m_bodyPara.
    m_st.inNote = true;
    ++m_noteNo;
    m_bodyPara = std::exchange(m_para, Paragraph());
}

// Called in the note's own state, before the body's returns.
void Parser::endNote()
{
    // A note that closes with \par has no runs left here, so it gains no empty paragraph.
    if (!m_para.runs.isEmpty())
        endParagraph();
    m_para = std::exchange(m_bodyPara, Paragraph());
}

void Parser::pushGroup()
{
    m_skipChars = 0;
    // Two limits: groups open at once, and groups opened in the whole text. Were maxDepth 100, the
    // 101st nested brace would be ignored, and format changes inside it would last until the group
    // around it ends.
    if (int(m_stack.size()) >= m_lim.maxDepth || ++m_groups > m_lim.maxGroups) {
        ++m_overDepth; // too deep: the brace is ignored, its content read in place
        return;
    }
    m_stack.append(m_st);
}

void Parser::popGroup()
{
    m_skipChars = 0;
    if (m_overDepth > 0) {
        --m_overDepth;
        return;
    }
    if (m_stack.isEmpty())
        return;
    const Dest ending = m_st.dest;
    const bool noteEnds = m_st.inNote && !m_stack.last().inNote;
    if (noteEnds)
        endNote();
    m_st = m_stack.takeLast();
    // An inner group of the same destination, such as the braces around one font in \fonttbl,
    // finishes nothing; a change of destination is what closes a picture or a table.
    if (ending != m_st.dest) {
        if (ending == Dest::Pict)
            m_openCount.reset(); // its picture is closed
        endGroupOf(ending);
    }
}

void Parser::endGroupOf(Dest d)
{
    // A font is normally stored at the ";" after its name. The last one may lack it and is stored
    // here, unless its number is already defined.
    if (d == Dest::FontTable && m_st.dest != Dest::FontTable && !m_fontName.trimmed().isEmpty()
        && m_fontNum >= 0 && !m_fonts.contains(m_fontNum)) {
        addFont();
        m_fontName.clear();
    }
    // A picture becomes a run when its group returns to text. One that stands directly in an
    // \object or \shp returns to Outer and is not shown.
    if (d != Dest::Pict || m_st.dest != Dest::Text)
        return;
    if (m_nibble >= 0)
        m_nibble = -1; // odd digit count: the last half byte is dropped
    Run r;
    r.format = m_st.cf;
    r.format.font = fontName(m_st.fontNum);
    r.format.symbolCharset = isSymbol(m_st.fontNum);
    r.isPicture = true;
    r.text = QString(QChar(kPictureChar));
    // Squeezing a shared slice would detach it from the text's buffer and copy the picture, which
    // sharedBytes() is there to avoid.
    if (!m_pictShared)
        m_pict.data.squeeze(); // what its growth reserved
    r.picture = m_pict;
    // m_st is already the state around the picture, so it is the surrounding text's \v that hides
    // it. A hidden or bad picture leaves no run and does not count towards the total.
    if (!m_st.hidden && !m_pictBad) {
        m_totalPict += m_pict.data.size();
        m_para.runs.append(r);
    }
    m_pict = Picture();
    m_pictBad = false;
}

void Parser::text(const QString &s)
{
    if (m_st.dest == Dest::FontTable) {
        for (QChar c : s) {
            if (c == u';') {
                addFont();
                m_fontName.clear();
            } else {
                m_fontName += c;
            }
        }
        return;
    }
    if (m_st.dest == Dest::ColorTable) {
        // A ";" ends an entry, and one with no component set is kept as an invalid colour, so that
        // the numbers of the later ones stay right. In ";\red255\green0\blue0;" entry 0 has no
        // colour and entry 1 is red.
        for (QChar c : s) {
            if (c == u';') {
                m_colors.append(m_colorSet ? QColor(m_r, m_g, m_b) : QColor());
                m_r = m_g = m_b = 0;
                m_colorSet = false;
            }
        }
        return;
    }
    if (m_st.hidden || s.isEmpty())
        return;
    if (m_st.dest == Dest::Text)
        appendText(m_para.runs, s);
    else if (m_st.dest == Dest::ListText && markerLength() < 256)
        appendText(m_marker, s);
}

// text() asks this before it adds to a marker and stops at 256 characters; the piece that crosses
// the limit is still taken whole.
qsizetype Parser::markerLength() const
{
    qsizetype n = 0;
    for (const Run &r : m_marker)
        n += r.text.size();
    return n;
}

void Parser::appendText(QList<Run> &runs, const QString &s) const
{
    CharFormat f = m_st.cf;
    f.font = fontName(m_st.fontNum);
    f.symbolCharset = isSymbol(m_st.fontNum);
    if (!runs.isEmpty() && !runs.last().isPicture && runs.last().format == f) {
        runs.last().text += s;
        return;
    }
    Run r;
    r.format = f;
    r.text = s;
    runs.append(r);
}

void Parser::textByte(unsigned char b)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    if (m_st.dest == Dest::Pict) {
        pictByte(char(b));
        return;
    }
    if (b < 0x20 && b != '\t')
        return;
    decodeByte(b);
}

void Parser::plainRun(qsizetype from, qsizetype n)
{
    const char *d = m_in.constData();
    QString s;
    useCodePageInForce(s);
    qsizetype i = from;
    // In code page 1252 a byte is a whole character, so a table look-up does. Otherwise the
    // decoder takes the bytes and may hold a lead byte beyond the end of this run, for a \'hh
    // escape to complete.
    const bool ownTable = m_decoderFor == 1252 && !m_decoder.waiting();
    for (; i < n; ++i) {
        const uchar b = uchar(d[i]);
        if (b == '\\' || b == '{' || b == '}')
            break;
        // Line ends in the source are not part of the text, so the run goes on across them.
        if (b < 0x20 && b != '\t')
            continue;
        if (ownTable)
            s += QChar(codepage::byteToChar(b));
        else
            m_decoder.put(b, s);
    }
    // The backslash or brace that stopped the run is left unread, for run() to act on.
    m_pos = i;
    text(s);
}

void Parser::hexByte(unsigned char b)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    if (m_st.dest == Dest::Pict || (b < 0x20 && b != '\t'))
        return;
    decodeByte(b);
}

void Parser::pictByte(char c)
{
    if (m_pictEnded)
        return;
    int v;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c == ' ' || c == '\t')
        return;
    else {
        m_pictEnded = true; // a bad digit: the valid part before it is kept
        return;
    }
    // At a size limit the picture is given up and the document marked as cut, unlike a bad digit,
    // which keeps the part before it.
    if (m_pict.data.size() >= m_lim.maxPictureBytes
        || m_totalPict + m_pict.data.size() >= m_lim.maxTotalPictureBytes) {
        m_pictBad = true;
        m_pictEnded = true;
        m_doc.cut = true;
        return;
    }
    if (m_nibble < 0) {
        m_nibble = v;
    } else {
        // Two digits make a byte, the high half first: "4" then "F" gives 0x4F. m_nibble lasts
        // between calls, so a pair may be split by a line end.
        m_pict.data.append(char(m_nibble << 4 | v));
        m_nibble = -1;
    }
}

void Parser::pictRun(qsizetype from, qsizetype n)
{
    const char *d = m_in.constData();
    qsizetype end = from;
    while (end < n && d[end] != '\\' && d[end] != '{' && d[end] != '}')
        ++end;
    // Grown geometrically: a picture of many short runs reserved to the
    // byte on each would be copied whole once a run.
    const qsizetype needed = m_pict.data.size() + (end - from) / 2 + 1;
    // With a capacity of 1000 and 1010 needed, 2000 is reserved. The doubling stops at
    // maxPictureBytes; beyond that the run's own need is what counts.
    if (!m_pictEnded && needed > m_pict.data.capacity())
        m_pict.data.reserve(qMax(needed, qMin(2 * m_pict.data.capacity(), qsizetype(m_lim.maxPictureBytes))));
    for (qsizetype i = from; i < end && !m_pictEnded; ++i)
        if (d[i] != '\r' && d[i] != '\n')
            pictByte(d[i]);
    m_pos = end;
}

void Parser::readBin(qint64 stated)
{
    // A count that does not fit its bytes is damage: the bytes are taken to
    // where the picture ends, so that the text after it is still read. A
    // count that fits is read as stated, whatever follows it in a group
    // other than a picture; in a picture it is damage only should the text
    // end before the picture does.
    const bool inPicture = m_st.dest == Dest::Pict;
    CountDamage damage;
    damage.picture = inPicture ? m_pictureNo : 0;
    damage.stated = stated;
    damage.room = m_in.size() - m_pos;
    const bool past = stated < 0 || stated > damage.room;
    qsizetype n = past ? -1 : qsizetype(stated);
    m_openCount.reset();
    // In a picture the shared rule places the end; elsewhere only a count
    // past the text is looked past.
    const RtfPictureEnds::Span span = inPicture ? m_ends.picture(m_pos, stated)
                                                : RtfPictureEnds::Span{past ? m_ends.after(m_pos) : m_pos + n, past};
    const qsizetype end = span.damaged ? span.end : -1;
    // A count that is out of range or was corrected is reported at once: stated as 500 with the
    // end 480 bytes on, found is 480. One that holds in a picture waits in m_openCount, which
    // popGroup() clears when the picture closes. One that fits outside a picture is not recorded.
    if (past || end >= 0) {
        damage.found = end >= 0 ? end - m_pos : -1;
        m_doc.damage.append(damage);
    } else if (inPicture) {
        damage.found = n;
        damage.unclosed = true;
        m_openCount = damage;
    }
    if (end >= 0) {
        n = end - m_pos;
    } else if (past) {
        // nowhere to go on from: the picture and the rest stay unread
        if (inPicture)
            m_pictBad = true;
        m_pos = m_in.size();
        return;
    }
    if (inPicture && !m_pictBad && !m_pictEnded) {
        if (m_pict.data.size() + n > m_lim.maxPictureBytes
            || m_totalPict + m_pict.data.size() + n > m_lim.maxTotalPictureBytes) {
            m_pictBad = true;
            m_doc.cut = true;
        } else if (m_pict.data.isEmpty() && n > 0) {
            // The first bytes of a picture can be borrowed from the text. If digits or another
            // \bin came before, the data has to be one continuous array, so the new bytes are
            // copied onto its end.
            m_pict.data = sharedBytes(m_in, m_pos, n);
            m_pictShared = true;
        } else {
            m_pict.data.append(m_in.constData() + m_pos, n);
        }
    }
    // Moves on even when the bytes were not kept, as they would otherwise be read as braces and
    // words.
    m_pos += n;
}

void Parser::endParagraph()
{
    // Taken out of m_para before anything else: closeTable() below can lead to endRow(), which
    // would take runs still lying there for one more cell.
    Paragraph p = m_para;
    m_para = Paragraph();
    p.format = m_st.pf;
    const Marker marker = markerOf();
    p.format.bullet = marker == Marker::Bullet;
    if (marker == Marker::Text) {
        // LibreOffice puts a space of its own before a list's number (" 1.")
        while (!m_marker.isEmpty() && !m_marker.first().isPicture) {
            QString &t = m_marker.first().text;
            qsizetype n = 0;
            while (n < t.size() && t[n] == u' ')
                ++n;
            t.remove(0, n);
            if (!t.isEmpty())
                break;
            m_marker.removeFirst();
        }
        // The generated marker goes in front as ordinary runs. For the other kinds of marker it is
        // dropped by the clear below.
        p.runs = m_marker + p.runs;
    }
    m_marker.clear();
    p.markFormat = m_st.cf;
    p.markFormat.font = fontName(m_st.fontNum);
    p.markFormat.symbolCharset = isSymbol(m_st.fontNum);
    // Leaves before the break flags are looked at, so a page break waiting in the body is not used
    // up by a note.
    if (m_st.inNote) {
        p.format.pageBreakBefore = false;
        m_notes.append(p);
        return;
    }
    if (m_pendingPageBreak || (m_sectionEnded && m_sectionStartsPage))
        p.format.pageBreakBefore = true;
    m_pendingPageBreak = m_sectionEnded = false;
    if (m_st.inTable) {
        m_cellParas.append(p);
        return;
    }
    // A paragraph outside a table is what ends the table before it, and the table's block has to
    // go in first.
    closeTable();
    Block b;
    b.paragraph = p;
    m_doc.blocks.append(b);
}

void Parser::endCell()
{
    // the cell's last paragraph ends at the cell mark, without a \par of its own
    const bool was = m_st.inTable;
    // Sends the paragraph to m_cellParas even where \intbl is missing; otherwise endParagraph()
    // would close the table in the middle of its row.
    m_st.inTable = true;
    endParagraph();
    m_st.inTable = was;
    m_cells.append(m_cellParas);
    m_cellParas.clear();
}

void Parser::endRow()
{
    // Text after the last \cell has no cell mark and becomes a cell of its own.
    if (!m_para.runs.isEmpty() || !m_cellParas.isEmpty())
        endCell();
    if (m_cells.isEmpty())
        return;
    Row row;
    // A copy, because m_rowDef stays in force until the next \trowd: a row that follows without
    // one has the same layout.
    row.def = m_rowDef;
    // A cell without a \cellx ends 1440 twips, one inch, after the edge before it. With three
    // cells and edges at 2000 and 5000, the third edge is set at 6440.
    while (row.def.cellx.size() < m_cells.size() && row.def.cellx.size() < m_lim.maxColumns)
        row.def.cellx.append((row.def.cellx.isEmpty() ? row.def.left : row.def.cellx.last()) + 1440);
    row.cells = m_cells.mid(0, m_lim.maxColumns);
    if (row.def.cellx.isEmpty())
        row.def.cellx.append(row.def.left + 1440);
    // The other way round, an edge without a cell gets a cell with an empty paragraph, so a row
    // has as many cells as edges.
    while (row.cells.size() < row.def.cellx.size())
        row.cells.append(QList<Paragraph>{Paragraph{m_st.pf, defaultChar(), {}}});
    m_cells.clear();
    m_table.rows.append(row);
}

void Parser::closeTable()
{
    // A row that was begun but had no \row is finished first, so that its cells are not lost.
    if (!m_cells.isEmpty() || !m_cellParas.isEmpty())
        endRow();
    if (m_table.rows.isEmpty())
        return;
    Block b;
    b.isTable = true;
    b.table = m_table;
    m_table = Table();
    m_doc.blocks.append(b);
}

void Parser::finish()
{
    flushLead();
    if (m_st.inNote) { // a footnote word in the document's own group
        endNote();
        m_st.inNote = false;
    }
    if (!m_para.runs.isEmpty())
        endParagraph(); // the last paragraph had no mark of its own
    else if (m_st.inTable && (!m_cells.isEmpty() || !m_cellParas.isEmpty()))
        endRow();
    m_st.inTable = false;
    closeTable();
    // an unfinished paragraph without text is the final mark's remainder (R-end)
    // Footnotes follow the text, each with its mark, as the box has no notes.
    for (const Paragraph &note : std::as_const(m_notes)) {
        Block b;
        b.paragraph = note;
        m_doc.blocks.append(b);
    }
    m_notes.clear();
}

void Parser::symbol(char c)
{
    // In double-byte code pages such as 932 a character's second byte may be 0x5C, 0x7B or 0x7D
    // and so arrive as one of these escapes; flushing here would tear the pair apart.
    if (c != '\\' && c != '{' && c != '}')
        flushLead();
    switch (c) {
    case '\\': case '{': case '}':
        if (m_skipChars > 0) { --m_skipChars; return; }
        if (m_st.dest == Dest::Text || m_st.dest == Dest::FontTable)
            decodeByte(uchar(c)); // the trail of a pair may be one of these
        return;
    case '~': text(QString(QChar(0x00A0))); return;
    case '-': text(QString(QChar(0x00AD))); return;
    case '_': text(QString(QChar(0x2011))); return;
    // Holds until the next word, whose group word() skips if it does not know it.
    case '*': m_starPending = true; return;
    // A backslash before a line end is another way to write \par.
    case '\r': case '\n':
        if (m_st.dest == Dest::Text) endParagraph();
        return;
    default: return;
    }
}

bool Parser::charWord(const QByteArray &w, bool hasParam, int param)
{
    // A switch without a number is on: \b and \b1 start bold, \b0 ends it.
    const bool on = !hasParam || param != 0;
    CharFormat &f = m_st.cf;
    if (w == "plain") {
        m_st.cf = defaultChar();
        // Has to be reset along with cf, since appendText() takes a run's font from this number
        // and not from cf.
        m_st.fontNum = m_deff;
        m_st.hidden = false;
    } else if (w == "f") {
        m_st.fontNum = param;
    } else if (w == "fs") {
        f.halfPoints = std::clamp(hasParam ? param : 24, 2, 3276);
    } else if (w == "b") {
        f.bold = on;
    } else if (w == "i") {
        f.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash"
               || w == "ulth" || w == "ulwave" || w == "uldashd" || w == "uldashdd") {
        f.underline = on;
    } else if (w == "ulnone") {
        f.underline = false;
    } else if (w == "strike") {
        f.strike = on;
    } else if (w == "cf") {
        // Entry 0 and numbers past the table give an invalid colour, that is, none set. The
        // colours are looked up now, so the table has to come before the text that uses it.
        f.color = param > 0 && param < m_colors.size() ? m_colors[param] : QColor();
    } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
        f.back = param > 0 && param < m_colors.size() ? m_colors[param] : QColor();
    } else if (w == "up") {
        f.offsetTwips = std::clamp((hasParam ? param : 6) * 10, -32000, 32000);
    } else if (w == "dn") {
        f.offsetTwips = -std::clamp((hasParam ? param : 6) * 10, -32000, 32000);
    } else if (w == "super") {
        // A third of the font size: 24 half-points are 240 twips, so the text rises by 80. The
        // size in force now counts, and a later \fs does not adjust it.
        f.offsetTwips = f.halfPoints * 10 / 3;
    } else if (w == "sub") {
        f.offsetTwips = -(f.halfPoints * 10 / 3);
    } else if (w == "nosupersub") {
        f.offsetTwips = 0;
    } else if (w == "protect") {
        f.protect = on;
    } else if (w == "v") {
        m_st.hidden = on;
    } else {
        return false;
    }
    return true;
}

bool Parser::paraWord(const QByteArray &w, bool hasParam, int param)
{
    const int t = std::clamp(param, -31680, 31680); // lengths within 22 inches
    if (w == "pard") {
        m_st.pf = ParaFormat();
        // \pard takes the paragraph out of its table and list too, so \intbl and \ls have to be
        // given again after it.
        m_st.inTable = false;
        m_st.pendingTab = TabStop();
        m_st.ls = m_st.ilvl = 0;
        m_st.pn = Marker::None;
    } else if (w == "par" || w == "line") {
        // A \line is read as a paragraph's end, so the text after it becomes a new paragraph of
        // the same format.
        endParagraph();
    } else if (w == "sect") {
        // a break after a paragraph mark makes no empty paragraph of its own
        if (!m_para.runs.isEmpty() || m_st.inNote)
            endParagraph();
        m_sectionEnded = !m_st.inNote;
    } else if (w == "sectd" || w == "sbkpage" || w == "sbkodd" || w == "sbkeven") {
        m_sectionStartsPage = true;
    } else if (w == "sbknone" || w == "sbkcol") {
        m_sectionStartsPage = false;
    } else if (w == "page") {
        if (!m_para.runs.isEmpty() || m_st.inNote)
            endParagraph();
        // The break belongs to the paragraph that follows, so text already read is closed first
        // and the flag waits for the next endParagraph().
        m_pendingPageBreak = !m_st.inNote;
    } else if (w == "li") {
        m_st.pf.li = t;
    } else if (w == "ri") {
        m_st.pf.ri = t;
    } else if (w == "fi") {
        m_st.pf.fi = t;
    } else if (w == "ql") {
        m_st.pf.align = Align::Left;
    } else if (w == "qr") {
        m_st.pf.align = Align::Right;
    } else if (w == "qc") {
        m_st.pf.align = Align::Center;
    } else if (w == "qj") {
        m_st.pf.align = Align::Justify;
    } else if (w == "tqr" || w == "tqc" || w == "tqdec") {
        // Kind and leader come before the \tx they describe; they are kept here until addTab()
        // uses and clears them.
        m_st.pendingTab.kind = w == "tqr" ? TabKind::Right : w == "tqc" ? TabKind::Center : TabKind::Decimal;
    } else if (w == "tldot" || w == "tlhyph" || w == "tlul" || w == "tlth" || w == "tleq") {
        static const QByteArray leaders[] = {"tldot", "tlhyph", "tlul", "tlth", "tleq"};
        for (int i = 0; i < 5; ++i)
            if (w == leaders[i]) m_st.pendingTab.leader = i + 1;
    } else if (w == "tx" || w == "tb") {
        addTab(param);
    } else if (w == "sb") {
        m_st.pf.sb = std::max(0, t);
    } else if (w == "sa") {
        m_st.pf.sa = std::max(0, t);
    } else if (w == "sl") {
        m_st.pf.sl = t;
    } else if (w == "slmult") {
        m_st.pf.slmult = hasParam ? param != 0 : 1;
    } else if (w == "pagebb") {
        m_st.pf.pageBreakBefore = !hasParam || param != 0;
    } else if (w == "ls") {
        m_st.ls = param;
    } else if (w == "ilvl") {
        m_st.ilvl = std::clamp(param, 0, kMaxLevels - 1);
    } else if (w == "intbl") {
        m_st.inTable = true;
    } else {
        return false;
    }
    return true;
}

void Parser::addTab(int pos)
{
    TabStop t = m_st.pendingTab;
    t.pos = std::clamp(pos, 0, 31680);
    m_st.pendingTab = TabStop();
    for (TabStop &stop : m_st.pf.tabs) {
        if (stop.pos == t.pos) {
            stop = t; // one stop per position: the later definition holds
            return;
        }
    }
    // With 64 stops set, new positions are ignored, while an existing one can still be redefined
    // above.
    if (m_st.pf.tabs.size() < 64)
        m_st.pf.tabs.append(t);
}

// The numbering group sets the kind of the paragraph it stands in, not its own.
void Parser::setEnclosingPn(Marker m)
{
    m_st.pn = m;
    // The paragraph's state is the one saved at the group's brace. If that brace was ignored for
    // depth, m_st is itself the state the paragraph is read in, and the stack must be left alone.
    if (!m_stack.isEmpty() && m_overDepth == 0)
        m_stack.last().pn = m;
}

// A list level shows a bullet, nothing, or the text the writer generated for it.
Marker Parser::markerOf() const
{
    // The way leads from the \ls number to a list id, to the list, to its level. Where a step is
    // missing the answer is Marker::Text, which shows what \listtext gave, if anything.
    if (m_st.ls <= 0)
        return m_st.pn;
    const auto id = m_overrides.constFind(m_st.ls);
    if (id == m_overrides.constEnd())
        return Marker::Text;
    const auto list = m_listById.constFind(*id);
    if (list == m_listById.constEnd() || m_st.ilvl >= m_lists[*list].nfc.size())
        return Marker::Text;
    const int nfc = m_lists[*list].nfc[m_st.ilvl];
    return nfc == kNfcBullet ? Marker::Bullet : nfc == kNfcNone ? Marker::Hidden : Marker::Text;
}

void Parser::listWord(const QByteArray &w, int param)
{
    if (m_st.dest == Dest::ListOverrides) {
        // \ls files the id read before it, so \listid has to come first in its \listoverride;
        // without one the id is 0.
        if (w == "listoverride")
            m_overrideList = 0;
        else if (w == "listid")
            m_overrideList = param;
        else if (w == "ls" && m_overrides.size() < kMaxLists)
            m_overrides.insert(param, m_overrideList);
        return;
    }
    if (w == "list") {
        m_listOpen = m_lists.size() < kMaxLists;
        if (m_listOpen)
            m_lists.append(ListDef());
        m_levelOpen = false;
    } else if (w == "listlevel") {
        // A level past the ninth, or in a list past the limit, stays closed, as its \levelnfc
        // would otherwise overwrite the format of the last level that was kept.
        m_levelOpen = m_listOpen && m_lists.last().nfc.size() < kMaxLevels;
        if (m_levelOpen)
            m_lists.last().nfc.append(0);
    } else if ((w == "levelnfc" || w == "levelnfcn") && m_levelOpen) {
        m_lists.last().nfc.last() = param;
    } else if (w == "listid" && m_listOpen && !m_listById.contains(param)) {
        m_listById.insert(param, int(m_lists.size()) - 1);
    }
}

void Parser::pnWord(const QByteArray &w)
{
    static const QSet<QByteArray> counted = {"pndec", "pnucrm", "pnlcrm", "pnucltr", "pnlcltr",
                                             "pnord", "pncard", "pnordt", "pncardt"};
    if (w == "pnlvlblt")
        setEnclosingPn(Marker::Bullet);
    else if (counted.contains(w))
        setEnclosingPn(Marker::Text);
}

bool Parser::tableWord(const QByteArray &w, int param)
{
    // Returns before m_rowDef and m_cells can be touched: they may hold a half-read row of the
    // body around the note.
    if (m_st.inNote) { // a table in a footnote reads as lines of cells
        if (w == "cell" || w == "nestcell")
            text(QStringLiteral("\t"));
        else if (w == "row" || w == "nestrow")
            endParagraph();
        return true;
    }
    const int t = std::clamp(param, -31680, 31680);
    if (w == "trowd") {
        m_rowDef = RowDef();
        m_rowDef.gaph = 0;
        m_rowDef.left = 0;
    } else if (w == "trgaph") {
        m_rowDef.gaph = std::max(0, t);
    } else if (w == "trleft") {
        m_rowDef.left = t;
    } else if (w == "trqc" || w == "trql" || w == "trqr") {
        m_rowDef.align = w == "trqc" ? Align::Center : w == "trqr" ? Align::Right : Align::Left;
    } else if (w == "cellx") {
        if (m_rowDef.cellx.size() < m_lim.maxColumns) {
            const int prev = m_rowDef.cellx.isEmpty() ? m_rowDef.left : m_rowDef.cellx.last();
            // After an edge at 3000, a \cellx2500 is set to 3001, so the edges keep rising.
            m_rowDef.cellx.append(std::max(t, prev + 1)); // a cell is never narrower than 1
        }
    } else if (w.startsWith("clbrdr") || w.startsWith("trbrdr")) {
        m_rowDef.borders = true;
    } else if (w == "cell") {
        endCell();
    } else if (w == "row") {
        endRow();
    } else if (w == "nestcell") {
        // A nested table is flattened into the cell around it: a tab after each inner cell and a
        // paragraph for each inner row.
        text(QStringLiteral("\t"));
    } else if (w == "nestrow") {
        endParagraph();
    } else {
        return false;
    }
    return true;
}

bool Parser::pictWord(const QByteArray &w, bool hasParam, int param)
{
    static const QList<QByteArray> kinds = {"pngblip", "jpegblip", "emfblip", "wmetafile",
                                            "dibitmap", "wbitmap", "macpict", "pmmetafile"};
    QByteArray full = "\\" + w;
    if (hasParam)
        full += QByteArray::number(param);
    // The number is part of the kind: \dibitmap0 gives "dibitmap0", which is why RtfPicture
    // compares the start of such names.
    if (kinds.contains(w))
        m_pict.kind = QString::fromLatin1(w + (hasParam ? QByteArray::number(param) : QByteArray()));
    else if (w == "picw") m_pict.picw = std::clamp(param, 0, 1 << 20);
    else if (w == "pich") m_pict.pich = std::clamp(param, 0, 1 << 20);
    else if (w == "picwgoal") m_pict.goalw = std::clamp(param, 0, 1 << 20);
    else if (w == "pichgoal") m_pict.goalh = std::clamp(param, 0, 1 << 20);
    else if (w == "picscalex") m_pict.scalex = std::clamp(param, 1, 1000);
    else if (w == "picscaley") m_pict.scaley = std::clamp(param, 1, 1000);
    // The picture's words are kept as text, up to the one that crosses 4096 bytes. A header that
    // is not empty also tells RtfPicture::fitInto() that the picture was read with its words, and
    // it then leaves the size alone.
    if (m_pict.header.size() < 4096)
        m_pict.header += full;
    return true;
}

void Parser::destinationWord(const QByteArray &w, int param)
{
    Q_UNUSED(param)
    if (w == "fonttbl") m_st.dest = Dest::FontTable;
    else if (w == "colortbl") m_st.dest = Dest::ColorTable;
    else if (w == "pict") {
        m_st.dest = Dest::Pict;
        ++m_pictureNo;
        // Data and flags start afresh; an m_pictEnded left over from an earlier picture would make
        // this one come out empty.
        m_pict = Picture();
        m_pictBad = false;
        m_pictEnded = false;
        m_pictShared = false;
        m_nibble = -1;
    } else if (w == "object" || w == "shp") m_st.dest = Dest::Outer;
    else if (w == "result" || w == "shprslt" || w == "shppict" || w == "fldrslt" || w == "field")
        m_st.dest = Dest::Text;
    else if (w == "pn") {
        m_st.dest = Dest::Pn;
        setEnclosingPn(Marker::Bullet); // a bullet unless the level says it counts
    } else if (w == "listtable") m_st.dest = Dest::ListTable;
    else if (w == "listoverridetable") m_st.dest = Dest::ListOverrides;
    else if (w == "listtext" || w == "pntext") {
        m_st.dest = Dest::ListText;
        // A marker that no paragraph has used yet is replaced, not added to.
        m_marker.clear();
    }
}

void Parser::word(const QByteArray &w, bool hasParam, int param)
{
    flushLead();
    const bool star = m_starPending;
    m_starPending = false;
    // A whole word counts as one fallback character. \bin is let through here, and is handled
    // before the Skip test below, because its raw bytes must be stepped over wherever they stand.
    if (m_skipChars > 0 && w != "bin") {
        --m_skipChars;
        return;
    }
    if (w == "bin") {
        readBin(hasParam ? m_rawParam : 0);
        return;
    }
    if (m_st.dest == Dest::Skip)
        return;
    if (w == "footnote") {
        // A footnote within a footnote, or outside plain text, is skipped with its group.
        if (m_st.dest == Dest::Text && !m_st.inNote)
            startNote();
        else
            m_st.dest = Dest::Skip;
        return;
    }
    static const QSet<QByteArray> dests = {"fonttbl", "colortbl", "pict", "object", "shp",
                                          "result", "shprslt", "shppict", "fldrslt", "field", "pn",
                                          "listtable", "listoverridetable", "listtext", "pntext"};
    if (skippedDestinations().contains(w)) {
        m_st.dest = Dest::Skip;
        return;
    }
    if (dests.contains(w)) {
        // A destination inside another one, such as a \pict in a \listtext, is skipped. Font and
        // colour tables are taken there too.
        if (m_st.dest == Dest::Text || m_st.dest == Dest::Outer || w == "fonttbl" || w == "colortbl")
            destinationWord(w, param);
        else
            m_st.dest = Dest::Skip;
        return;
    }
    // \* marks a group that a reader may drop when it does not know the word. Known destinations
    // were dealt with above, so the star changes nothing for them.
    if (star) {
        m_st.dest = Dest::Skip; // unknown optional destination
        return;
    }
    switch (m_st.dest) {
    case Dest::FontTable:
        if (w == "f") {
            m_fontNum = param;
            m_fontName.clear();
            m_fontSymbol = false;
            m_fontCharsetCodePage = m_fontCpg = 0;
        } else if (w == "fcharset") {
            // Character set 2 is the symbol set, whose codes stand for a font's own signs and not
            // for letters.
            m_fontSymbol = param == 2;
            const int codePage = WindowsCodePage::ofCharset(param);
            m_fontCharsetCodePage = WindowsCodePage::isKnown(codePage) ? codePage : 0;
        } else if (w == "cpg") {
            m_fontCpg = WindowsCodePage::isKnown(param) ? param : 0;
        } else if (w == "u") {
            unicodeWord(param); // a name the program wrote
        }
        return;
    case Dest::ColorTable:
        if (w == "red") m_r = std::clamp(param, 0, 255), m_colorSet = true;
        else if (w == "green") m_g = std::clamp(param, 0, 255), m_colorSet = true;
        else if (w == "blue") m_b = std::clamp(param, 0, 255), m_colorSet = true;
        return;
    case Dest::Pict:
        pictWord(w, hasParam, param);
        return;
    case Dest::Pn:
        pnWord(w);
        return;
    case Dest::ListTable:
    case Dest::ListOverrides:
        listWord(w, param);
        return;
    case Dest::Skip:
        return;
    case Dest::Outer:
    case Dest::Text:
    case Dest::ListText:
        break;
    }
    if (w == "rtf" || w == "ansi") return;
    if (w == "ansicpg" || w == "mac" || w == "pc" || w == "pca") {
        const int codePage = w == "ansicpg" ? param : w == "mac" ? 10000 : w == "pc" ? 437 : 850;
        if (WindowsCodePage::isKnown(codePage))
            m_ansiCpg = codePage;
        return;
    }
    // The current font changes too, so text before the first \f is already in the default font.
    if (w == "deff") { m_deff = param; m_st.fontNum = param; return; }
    if (w == "uc") { m_st.uc = std::clamp(param, 0, 16); return; }
    if (w == "u") {
        unicodeWord(param);
        return;
    }
    if (w == "tab") { text(QStringLiteral("\t")); return; }
    static const QHash<QByteArray, char16_t> specials = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005}};
    if (auto it = specials.constFind(w); it != specials.constEnd()) {
        text(QString(QChar(*it)));
        return;
    }
    // What follows changes formats or ends paragraphs and cells, which words between an object's
    // inner groups must not do to the text around it.
    if (m_st.dest == Dest::Outer)
        return;
    if (w == "chftn") { // a footnote's number, in the text and in the note
        // The mark in the text comes before its \footnote has raised m_noteNo: for the first note
        // the text shows 0 + 1 and the note itself 1.
        text(QString::number(m_st.inNote ? m_noteNo : m_noteNo + 1));
        return;
    }
    if (m_st.dest == Dest::ListText) {
        charWord(w, hasParam, param); // the marker keeps its font, nothing else
        return;
    }
    if (charWord(w, hasParam, param) || paraWord(w, hasParam, param))
        return;
    tableWord(w, param);
}

void Parser::unicodeWord(int param)
{
    char16_t ch = char16_t(param < 0 ? param + 65536 : param);
    m_skipChars = m_st.uc;
    if (QChar::isHighSurrogate(ch)) {
        m_highSurrogate = ch;
        return;
    }
    if (QChar::isLowSurrogate(ch) && m_highSurrogate) {
        const QChar pair[2] = {QChar(m_highSurrogate), QChar(ch)};
        m_highSurrogate = 0;
        text(QString(pair, 2));
        return;
    }
    m_highSurrogate = 0;
    if (QChar::isLowSurrogate(ch) || (ch < 0x20 && ch != '\t'))
        return; // half a pair, or a control character: nothing to show
    text(QString(QChar(ch)));
}

Document Parser::run()
{
    const qsizetype n = std::min(m_in.size(), m_lim.maxInput);
    const char *d = m_in.constData();
    while (m_pos < n) {
        const char c = d[m_pos++];
        if (c == '{') {
            m_highSurrogate = 0;
            flushLead();
            pushGroup();
        } else if (c == '}') {
            flushLead();
            if (m_stack.size() == 1 && m_overDepth == 0) {
                m_openCount.reset(); // whatever is open ends with the document
                return finished(); // the document's final brace: trailing bytes are ignored
            }
            popGroup();
        } else if (c == '\\') {
            if (m_pos >= n)
                break;
            const char c2 = d[m_pos];
            if ((c2 >= 'a' && c2 <= 'z') || (c2 >= 'A' && c2 <= 'Z')) {
                const qsizetype start = m_pos;
                // A word has at most 32 letters; a longer one is split, and the rest is read as
                // text.
                while (m_pos < n && m_pos - start < 32
                       && ((d[m_pos] >= 'a' && d[m_pos] <= 'z') || (d[m_pos] >= 'A' && d[m_pos] <= 'Z')))
                    ++m_pos;
                const QByteArray w(d + start, m_pos - start);
                bool hasParam = false;
                bool neg = false;
                qint64 v = 0;
                // A minus belongs to the word only when a digit follows; otherwise it is left to
                // be read as text.
                if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' && d[m_pos + 1] <= '9') {
                    neg = true;
                    ++m_pos;
                }
                const qsizetype digits = m_pos;
                while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
                    // Ten digits fit easily in 64 bits. Further ones are stepped over without
                    // changing the value.
                    if (m_pos - digits < 10)
                        v = v * 10 + (d[m_pos] - '0');
                    ++m_pos;
                    hasParam = true;
                }
                // One space ends the word and is not text. After \bin this leaves m_pos on the
                // first raw byte.
                if (m_pos < n && d[m_pos] == ' ')
                    ++m_pos;
                m_rawParam = neg ? -v : v;
                // \bin3000000000 keeps its full count in m_rawParam for readBin(), while the param
                // handed on is held to 2147483647.
                v = std::clamp<qint64>(m_rawParam, -2147483647, 2147483647);
                word(w, hasParam, int(v));
            } else if (c2 == '\'') {
                m_pos++;
                if (m_pos + 2 > n)
                    break;
                const QByteArray hex(d + m_pos, 2);
                m_pos += 2;
                bool ok = false;
                const int b = hex.toInt(&ok, 16);
                if (ok)
                    hexByte(uchar(b));
            } else {
                ++m_pos;
                symbol(c2);
            }
        } else if (c == '\r' || c == '\n') {
            // Dropped before the fallback count is looked at, so a line end among fallback
            // characters does not use one up.
            continue;
        } else if (m_skipChars == 0 && m_st.dest == Dest::Text) {
            plainRun(m_pos - 1, n); // a run of plain text in one piece
        } else if (m_skipChars == 0 && m_st.dest == Dest::Pict) {
            pictRun(m_pos - 1, n); // a picture's digits in one piece
        } else {
            textByte(uchar(c));
        }
    }
    // Input past maxInput was not read, so an open picture is no sign of damage there; the
    // document is marked as cut instead.
    if (n < m_in.size())
        m_doc.cut = true;
    else if (m_openCount)
        m_doc.damage.append(*m_openCount); // the text ends inside the picture
    return finished();
}

Document Parser::finished()
{
    // an unbalanced document is closed at the end; the document's own state
    // stays for its last paragraph
    flushLead();
    // Closing through popGroup() finishes an open picture or footnote as its missing brace would
    // have done.
    while (m_stack.size() > 1 || m_overDepth > 0)
        popGroup();
    finish();
    m_doc.defaultFont = m_fonts.contains(m_deff) ? m_fonts[m_deff].name : QString();
    return m_doc;
}

} // namespace

bool RtfReader::isRtf(const QByteArray &bytes)
{
    // It has to stand at the very first byte: a space or byte-order mark before it makes the
    // answer false.
    return bytes.startsWith("{\\rtf");
}

bool RtfReader::isRtf(const QString &text)
{
    return text.startsWith(u"{\\rtf");
}

Document RtfReader::read(const QByteArray &bytes, const ReadLimits &limits)
{
    // The parser refers to the bytes and limits without copying them, and is gone before read()
    // returns. Pictures in the document may outlive the caller's array, as sharedBytes() gives
    // them a hold on its buffer or a copy.
    Parser p(bytes, limits);
    return p.run();
}

} // namespace rtf
