/*
 * Carries rich text from the RTF model into a QTextDocument and back. insert() turns paragraphs,
 * runs, tables and pictures into blocks, formatted text, Qt tables and image characters; extract()
 * walks a range of blocks and rebuilds the model. Paragraph and table measures are stored twice,
 * in twips as user properties and in pixels for layout, and the way back prefers the stored twips,
 * so that display clamps and rounding do not creep into the model. A stored property therefore
 * needs its writer and its reader changed together. insert() ends with syncBullets(), because list
 * membership follows from the block formats.
 */
#include "platform/richtext/RtfTextDocument.h"

#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RtfPicture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <cmath>

namespace rtf {

namespace {

// Packs the stops into one string so that they fit a single block property. A stop at 720 of kind
// 1 with leader 0, then one at 1440 of kind 0 with leader 2, gives 720:1:0;1440:0:2.
QString tabsToString(const QList<TabStop> &tabs)
{
    QStringList parts;
    for (const TabStop &t : tabs)
        parts << QStringLiteral("%1:%2:%3").arg(t.pos).arg(int(t.kind)).arg(t.leader);
    return parts.join(u';');
}

// Inverse of tabsToString. A part without exactly three fields is skipped, a field that is no
// number reads as 0, and an empty string gives no stops.
QList<TabStop> tabsFromString(const QString &s)
{
    QList<TabStop> tabs;
    for (const QString &part : s.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = part.split(u':');
        // The kind is clamped because applyPara uses it as an index into a table of four.
        if (f.size() == 3)
            tabs.append({f[0].toInt(), TabKind(std::clamp(f[1].toInt(), 0, 3)), f[2].toInt()});
    }
    return tabs;
}

// Text from a file never carries Qt's structure characters.
QString cleanText(const QString &s)
{
    QString out = s;
    // A blank keeps the words on either side apart. A newline or paragraph separator left in would
    // make insertText start a block that the model does not know of.
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u == 0x2028 || u == 0x2029 || u == '\r' || u == '\n' || u == 0xFDD0 || u == 0xFDD1
            || u == 0xFDEF)
            c = QChar(u' ');
    }
    // Dropped, not blanked: paragraphOf uses this character as the text of a picture run, so plain
    // text must not hold it.
    out.remove(QChar(kPictureChar));
    return out;
}

// The cursor moves on past each insertion, so the order of the runs becomes the order of the text.
// Block formats are the caller's business.
void insertRuns(QTextCursor &c, const Paragraph &p)
{
    for (const Run &r : p.runs) {
        if (r.isPicture)
            c.insertImage(RtfTextDocument::pictureFormat(c.document(), r.picture, r.format));
        else
            c.insertText(cleanText(r.text), RtfTextDocument::toQt(r.format));
    }
}

QTextBlockFormat blockFormat(const ParaFormat &f)
{
    QTextBlockFormat b;
    RtfTextDocument::applyPara(b, f);
    return b;
}

// A new cell already holds one empty block, so the first paragraph formats that block and only
// later ones insert their own. Inserting for the first as well would leave an empty line at the
// top of the cell.
void fillCell(QTextCursor c, const QList<Paragraph> &paras)
{
    for (qsizetype i = 0; i < paras.size(); ++i) {
        if (i == 0) {
            c.setBlockFormat(blockFormat(paras[i].format));
            c.setBlockCharFormat(RtfTextDocument::toQt(paras[i].markFormat));
        } else {
            c.insertBlock(blockFormat(paras[i].format), RtfTextDocument::toQt(paras[i].markFormat));
        }
        insertRuns(c, paras[i]);
    }
}

// Builds the display format from one row definition and keeps the definition itself in user
// properties, from which rowDefFromQt restores it.
QTextTableFormat tableFormat(const RowDef &def, int columns)
{
    QTextTableFormat tf;
    tf.setCellSpacing(0);
    tf.setCellPadding(def.gaph / kTwipsPerPixel);
    // a table without borders shows a light dotted outline for editing; it prints none
    tf.setBorder(1);
    tf.setBorderStyle(def.borders ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_Dotted);
    tf.setBorderBrush(def.borders ? QColor(Qt::black) : QColor(192, 192, 192));
    tf.setBorderCollapse(true);
    // Shown from 0 up only; a negative left edge survives in TableLeft.
    tf.setLeftMargin(std::max(0, def.left) / kTwipsPerPixel);
    if (def.align == Align::Center)
        tf.setAlignment(Qt::AlignHCenter);
    else if (def.align == Align::Right)
        tf.setAlignment(Qt::AlignRight);
    QList<QTextLength> widths;
    QStringList cellx;
    int prev = def.left;
    for (int i = 0; i < columns; ++i) {
        // cellx holds right edges, so a width is the distance from the edge before. With left 0,
        // cellx 2000 and three columns the edges are 2000, 3440 and 4880, and the widths 2000,
        // 1440 and 1440 twips. An edge that does not advance still gives one twip of width.
        const int x = i < def.cellx.size() ? def.cellx[i] : prev + 1440;
        widths.append(QTextLength(QTextLength::FixedLength, std::max(1, x - prev) / kTwipsPerPixel));
        cellx << QString::number(x);
        prev = x;
    }
    tf.setColumnWidthConstraints(widths);
    tf.setProperty(TableGaph, def.gaph);
    tf.setProperty(TableLeft, def.left);
    tf.setProperty(TableCellX, cellx.join(u','));
    tf.setProperty(TableBorders, def.borders);
    tf.setProperty(TableAlign, int(def.align));
    return tf;
}

// Reads the stored twips where present and falls back on Qt's padding and margin for a table that
// tableFormat did not make. Such a table counts as having no borders, since an absent TableBorders
// reads as false.
RowDef rowDefFromQt(const QTextTableFormat &tf, int columns)
{
    RowDef def;
    def.gaph = tf.hasProperty(TableGaph) ? tf.intProperty(TableGaph) : int(tf.cellPadding() * kTwipsPerPixel);
    def.left = tf.hasProperty(TableLeft) ? tf.intProperty(TableLeft) : int(tf.leftMargin() * kTwipsPerPixel);
    def.borders = tf.boolProperty(TableBorders);
    def.align = Align(std::clamp(tf.intProperty(TableAlign), 0, 3));
    for (const QString &x : tf.stringProperty(TableCellX).split(u',', Qt::SkipEmptyParts))
        def.cellx.append(x.toInt());
    // The column count may differ from the stored edges. Missing edges continue in steps of 1440
    // from the last one, as in tableFormat, and surplus ones are cut off, so that cellx ends with
    // one entry per column.
    int prev = def.cellx.isEmpty() ? def.left : def.cellx.last();
    while (def.cellx.size() < columns)
        def.cellx.append(prev += 1440);
    def.cellx.resize(columns);
    return def;
}

// A Qt table is rectangular, while rows of the model may differ in their number of cells.
// Neighbouring rows of equal count therefore form one Qt table, formatted by the first row's
// definition: rows of 2, 2 and 3 cells become a 2 by 2 table followed by a 1 by 3 table.
void insertTable(QTextCursor &c, const Table &t)
{
    qsizetype i = 0;
    while (i < t.rows.size()) {
        const qsizetype cols = t.rows[i].cells.size();
        qsizetype j = i;
        while (j < t.rows.size() && t.rows[j].cells.size() == cols)
            ++j;
        QTextTable *table = c.insertTable(int(j - i), int(cols), tableFormat(t.rows[i].def, int(cols)));
        for (qsizetype r = i; r < j; ++r)
            for (qsizetype k = 0; k < cols; ++k)
                fillCell(table->cellAt(int(r - i), int(k)).firstCursorPosition(), t.rows[r].cells[k]);
        // Steps out of the table to the block after it. Without this the next table or paragraph
        // would land inside the last cell.
        c.setPosition(table->lastPosition() + 1);
        i = j;
    }
}

// Reads the part of a block that lies in positions from up to but not including to. The paragraph
// and mark formats are those of the whole block, even when only a piece of its text is taken.
Paragraph paragraphOf(const QTextBlock &b, int from, int to, const CharFormat &defaults)
{
    Paragraph p;
    p.format = RtfTextDocument::paraFromQt(b.blockFormat());
    p.markFormat = RtfTextDocument::fromQt(b.charFormat(), defaults);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        // Clips the fragment to the range. A fragment at 10 of length 5 with a range of 12 to 20
        // gives 12 to 15, that is three characters from offset 2.
        const int s = std::max(from, frag.position());
        const int e = std::min(to, frag.position() + frag.length());
        if (s >= e)
            continue;
        const QTextCharFormat cf = frag.charFormat();
        const CharFormat f = RtfTextDocument::fromQt(cf, defaults);
        if (cf.isImageFormat()) {
            // Qt joins neighbouring images of equal format into one fragment, so each character in
            // it is a picture of its own.
            for (int k = s; k < e; ++k) {
                Run r;
                r.format = f;
                r.isPicture = true;
                r.text = QString(QChar(kPictureChar));
                r.picture = RtfTextDocument::pictureFromQt(cf);
                p.runs.append(r);
            }
            continue;
        }
        const QString text = frag.text().mid(s - frag.position(), e - s);
        // Fragments can differ in Qt properties that the model does not hold. Once converted they
        // may be equal, and joining them spares needless runs.
        if (!p.runs.isEmpty() && !p.runs.last().isPicture && p.runs.last().format == f)
            p.runs.last().text += text;
        else
            p.runs.append(Run{f, text, false, {}});
    }
    return p;
}

// Takes whole rows: one that the range touches comes with its full cells, however little of it was
// selected. If no row is touched the result has no rows, and extract() leaves the table out.
Table tableOf(QTextTable *t, int from, int to, const CharFormat &defaults)
{
    Table out;
    const RowDef def = rowDefFromQt(t->format(), t->columns());
    for (int r = 0; r < t->rows(); ++r) {
        const int rowStart = t->cellAt(r, 0).firstPosition();
        const int rowEnd = t->cellAt(r, t->columns() - 1).lastPosition();
        if (rowEnd < from || rowStart >= to)
            continue;
        Row row;
        row.def = def;
        for (int k = 0; k < t->columns(); ++k) {
            const QTextTableCell cell = t->cellAt(r, k);
            QList<Paragraph> paras;
            QTextBlock b = cell.firstCursorPosition().block();
            const QTextBlock last = cell.lastCursorPosition().block();
            while (b.isValid()) {
                // A block's length counts its separator, which is no text, hence the minus one.
                paras.append(paragraphOf(b, b.position(), b.position() + b.length() - 1, defaults));
                if (b == last)
                    break;
                b = b.next();
            }
            row.cells.append(paras);
        }
        out.rows.append(row);
    }
    return out;
}

} // namespace

// Unset values, such as an empty font or an invalid colour, are left out of the Qt format instead
// of written as blanks, because fromQt tells set from unset by the presence of the property.
QTextCharFormat RtfTextDocument::toQt(const CharFormat &f)
{
    QTextCharFormat q;
    if (!f.font.isEmpty())
        q.setFontFamilies(QStringList{f.font});
    q.setFontPointSize(f.halfPoints / 2.0);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    q.setFontStrikeOut(f.strike);
    if (f.color.isValid())
        q.setForeground(f.color);
    if (f.back.isValid())
        q.setBackground(f.back);
    if (f.offsetTwips != 0) {
        q.setProperty(CharOffsetTwips, f.offsetTwips);
        // Qt wants the offset as a percentage of the font height. A half-point is 10 twips, so at
        // 24 half-points the height is 240 twips and an offset of 60 gives 25 percent. The lower
        // bound of 1 prevents a division by zero.
        q.setBaselineOffset(100.0 * f.offsetTwips / std::max(1, f.halfPoints * 10));
    }
    if (f.protect)
        q.setProperty(CharProtected, true);
    if (f.symbolCharset)
        q.setProperty(CharSymbolCharset, true);
    return q;
}

// Font, size, weight and slant fall back on the defaults when the format does not state them. The
// other attributes read as off or unset.
CharFormat RtfTextDocument::fromQt(const QTextCharFormat &q, const CharFormat &defaults)
{
    CharFormat f;
    const QStringList families = q.fontFamilies().toStringList();
    f.font = families.isEmpty() ? defaults.font : families.first();
    // Rounded to the nearest half-point and at least 2, which is one point: 8.25 points becomes 17
    // half-points.
    f.halfPoints = q.hasProperty(QTextFormat::FontPointSize)
        ? std::max(2, int(std::lround(q.fontPointSize() * 2))) : defaults.halfPoints;
    f.bold = q.hasProperty(QTextFormat::FontWeight) ? q.fontWeight() >= QFont::DemiBold : defaults.bold;
    f.italic = q.hasProperty(QTextFormat::FontItalic) ? q.fontItalic() : defaults.italic;
    f.underline = q.fontUnderline();
    f.strike = q.fontStrikeOut();
    if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush)
        f.color = q.foreground().color();
    if (q.hasProperty(QTextFormat::BackgroundBrush) && q.background().style() != Qt::NoBrush)
        f.back = q.background().color();
    f.offsetTwips = q.intProperty(CharOffsetTwips);
    f.protect = q.boolProperty(CharProtected);
    f.symbolCharset = q.boolProperty(CharSymbolCharset);
    return f;
}

// Stores the model's values untouched and then derives what Qt lays out. paraFromQt reads the
// stored ones, so a change to a margin or alignment made on the Qt side alone is not seen there;
// paragraph edits have to come through here.
void RtfTextDocument::applyPara(QTextBlockFormat &b, const ParaFormat &f)
{
    b.setProperty(ParaLi, f.li);
    b.setProperty(ParaRi, f.ri);
    b.setProperty(ParaFi, f.fi);
    b.setProperty(ParaAlign, int(f.align));
    b.setProperty(ParaTabs, tabsToString(f.tabs));
    b.setProperty(ParaSb, f.sb);
    b.setProperty(ParaSa, f.sa);
    b.setProperty(ParaSl, f.sl);
    b.setProperty(ParaSlMult, f.slmult);
    b.setProperty(ParaBullet, f.bullet);
    b.setLeftMargin(std::max(0, f.li) / kTwipsPerPixel);
    b.setRightMargin(std::max(0, f.ri) / kTwipsPerPixel);
    // a bullet stands in the first-line indent; its text follows 360 twips on
    b.setTextIndent((f.fi + (f.bullet ? 360 : 0)) / kTwipsPerPixel);
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    // The order of this table must match the values of Align, as that of the tab types below must
    // match TabKind.
    b.setAlignment(aligns[int(f.align)]);
    QList<QTextOption::Tab> tabs;
    for (const TabStop &t : f.tabs) {
        static const QTextOption::TabType types[] = {QTextOption::LeftTab, QTextOption::RightTab,
                                                     QTextOption::CenterTab, QTextOption::DelimiterTab};
        // Qt's tab has no leader, so that part lives on in ParaTabs only.
        tabs.append(QTextOption::Tab(t.pos / kTwipsPerPixel, types[int(t.kind)], QChar(u'.')));
    }
    b.setTabPositions(tabs);
    b.setTopMargin(f.sb / kTwipsPerPixel);
    b.setBottomMargin(f.sa / kTwipsPerPixel);
    // A value of 0 means single spacing. With slmult it counts in 240ths of a line, so 360 gives
    // 150 percent. Otherwise it is a height in twips: a least height when positive, an exact one
    // when negative.
    if (f.sl == 0)
        b.setLineHeight(0, QTextBlockFormat::SingleHeight);
    else if (f.slmult)
        b.setLineHeight(std::abs(f.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (f.sl > 0)
        b.setLineHeight(f.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else
        b.setLineHeight(-f.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    // The page break has no property of its own; paraFromQt reads it back from this policy.
    b.setPageBreakPolicy(f.pageBreakBefore ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
}

// Counterpart of applyPara. An absent property reads as 0, false or empty, so a block that never
// went through applyPara comes back without indents, tabs or bullet.
ParaFormat RtfTextDocument::paraFromQt(const QTextBlockFormat &b)
{
    ParaFormat f;
    f.li = b.intProperty(ParaLi);
    f.ri = b.intProperty(ParaRi);
    f.fi = b.intProperty(ParaFi);
    f.align = Align(std::clamp(b.intProperty(ParaAlign), 0, 3));
    f.tabs = tabsFromString(b.stringProperty(ParaTabs));
    f.sb = b.intProperty(ParaSb);
    f.sa = b.intProperty(ParaSa);
    f.sl = b.intProperty(ParaSl);
    f.slmult = b.intProperty(ParaSlMult);
    f.bullet = b.boolProperty(ParaBullet);
    f.pageBreakBefore = b.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    return f;
}

// Makes the image format that stands for a picture. The name from addPicture is what Qt draws by,
// while the complete picture also travels in the properties, so that pictureFromQt can return its
// bytes without decoding or encoding anything.
QTextImageFormat RtfTextDocument::pictureFormat(QTextDocument *doc, const Picture &p, const CharFormat &f)
{
    QTextImageFormat img;
    // Merged first, so that the picture's own alignment and size are set on top of the character
    // format.
    img.merge(toQt(f));
    img.setVerticalAlignment(QTextCharFormat::AlignBottom); // a line is as high as its picture
    img.setName(RichTextDocument::addPicture(doc, p));
    if ((p.kind == u"pngblip" || p.kind == u"jpegblip") && !RtfPicture::statedSizeProblem(p.data).isEmpty()) {
        // never laid out (or drawn) at the size its header claims
        img.setWidth(RtfPicture::kProblemSide);
        img.setHeight(RtfPicture::kProblemSide);
    } else {
        const QSize shown = RtfPicture::shownTwips(p);
        img.setWidth(std::max(1, shown.width()) / kTwipsPerPixel);
        img.setHeight(std::max(1, shown.height()) / kTwipsPerPixel);
    }
    img.setProperty(PictKind, p.kind);
    img.setProperty(PictHeader, p.header);
    img.setProperty(PictData, p.data);
    img.setProperty(PictPicW, p.picw);
    img.setProperty(PictPicH, p.pich);
    img.setProperty(PictGoalW, p.goalw);
    img.setProperty(PictGoalH, p.goalh);
    img.setProperty(PictScaleX, p.scalex);
    img.setProperty(PictScaleY, p.scaley);
    return img;
}

Picture RtfTextDocument::pictureFromQt(const QTextCharFormat &f)
{
    Picture p;
    p.kind = f.stringProperty(PictKind);
    p.header = f.property(PictHeader).toByteArray();
    p.data = f.property(PictData).toByteArray();
    p.picw = f.intProperty(PictPicW);
    p.pich = f.intProperty(PictPicH);
    p.goalw = f.intProperty(PictGoalW);
    p.goalh = f.intProperty(PictGoalH);
    // An absent scale would read as 0, so full size is put in its place.
    p.scalex = f.hasProperty(PictScaleX) ? f.intProperty(PictScaleX) : 100;
    p.scaley = f.hasProperty(PictScaleY) ? f.intProperty(PictScaleY) : 100;
    return p;
}

// Puts the model's blocks in at the cursor. The first paragraph continues the block the cursor is
// in, later ones open new blocks, and a table is followed by the block behind it.
void RtfTextDocument::insert(QTextCursor &c, const Document &doc, bool whole)
{
    // Taken before anything is inserted, since the steps below change the format of the cursor's
    // block.
    const QTextBlockFormat target = c.blockFormat();
    // Text put into a paragraph takes that paragraph's format; so does the
    // last of several paragraphs when the text after the caret joins it.
    // Otherwise each pasted paragraph keeps its own (alignment, breaks), as
    // does a document put in place of everything: what is left of the box
    // then is no paragraph of the user's, only the first one's format.
    const bool replacesAll = c.document()->characterCount() <= 1;
    const bool joinsTarget = !whole && !replacesAll && (doc.blocks.size() == 1 || !c.atBlockEnd());
    bool first = true;
    bool afterTable = false;
    for (qsizetype i = 0; i < doc.blocks.size(); ++i) {
        const Block &b = doc.blocks[i];
        if (b.isTable) {
            insertTable(c, b.table);
            afterTable = true;
            first = false;
            continue;
        }
        const Paragraph &p = b.paragraph;
        // With three paragraphs pasted into the middle of a line, the first two bring their own
        // formats and the third, which the rest of the line joins, gets the target's.
        const bool keepTarget = joinsTarget && i + 1 == doc.blocks.size();
        const QTextBlockFormat bf = keepTarget ? target : blockFormat(p.format);
        if (first || afterTable) {
            if (!keepTarget)
                c.setBlockFormat(bf);
            // Length 1 is the separator alone. Only an empty block takes the new mark format; one
            // with text keeps its own.
            if (c.block().length() == 1)
                c.setBlockCharFormat(toQt(p.markFormat));
        } else {
            c.insertBlock(bf, toQt(p.markFormat));
        }
        insertRuns(c, p);
        first = false;
        afterTable = false;
    }
    syncBullets(c.document());
}

// Walks the blocks from the one holding from. A table is taken in one step by tableOf, after which
// the walk goes on behind it.
Document RtfTextDocument::extract(const QTextDocument *doc, int from, int to, const CharFormat &defaults)
{
    Document out;
    out.defaultFont = defaults.font;
    QTextBlock b = doc->findBlock(from);
    // A block that begins exactly at to is included and gives an empty paragraph. That keeps the
    // final paragraph break of a selection that ends at the start of the next line.
    while (b.isValid() && b.position() <= to) {
        QTextTable *t = QTextCursor(b).currentTable();
        if (t) {
            Block tb;
            tb.isTable = true;
            tb.table = tableOf(t, from, to, defaults);
            if (!tb.table.rows.isEmpty())
                out.blocks.append(tb);
            b = doc->findBlock(t->lastPosition() + 1);
            // If no block lies behind the table the search cannot move forward, and going on would
            // loop for ever.
            if (b.position() <= t->lastPosition())
                break;
            continue;
        }
        Block pb;
        pb.paragraph = paragraphOf(b, std::max(from, b.position()),
                                   std::min(to, b.position() + b.length() - 1), defaults);
        out.blocks.append(pb);
        b = b.next();
    }
    return out;
}

// Brings list membership into line with ParaBullet over the whole document. Neighbouring bullet
// blocks share a list, an existing list is kept and extended, and a block without a bullet ends
// the sequence, so that the next bullet without a list starts a new one.
void RtfTextDocument::syncBullets(QTextDocument *doc)
{
    QTextList *prev = nullptr;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const bool bullet = b.blockFormat().boolProperty(ParaBullet);
        QTextList *list = b.textList();
        if (bullet) {
            if (list) {
                prev = list;
            } else if (prev) {
                prev->add(b);
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                // No indent from the list itself; the margins set by applyPara already place the
                // text.
                lf.setIndent(0);
                prev = QTextCursor(b).createList(lf);
            }
        } else {
            if (list)
                list->remove(b);
            prev = nullptr;
        }
    }
}

} // namespace rtf
