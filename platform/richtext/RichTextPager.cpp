/*
 * Cuts a private copy of a document into units, a text line or a table row each, and fills pages
 * with them. The constructor changes the copy's formats, lays it out, then takes positions and
 * units from it; the order matters, as both are snapshots that a later change would make stale.
 * Measuring and drawing share formatRange(), so both place the same units. Callers give box
 * positions, units carry document positions, and RichTextPositions converts between them.
 */
#include "platform/richtext/RichTextPager.h"

#include "platform/controls/DesignFonts.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextPositions.h"
#include "platform/richtext/RtfTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <climits>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

namespace {
constexpr double kDpi = 96.0; // 15 twips a unit, as the document's own lengths
constexpr double kEpsilon = 0.01;
constexpr double kEdge = 0.5;
} // namespace

// At least 15 twips, one unit: a zero width would have formatRange() divide by zero, and
// QTextDocument takes a negative one as no wrapping.
RichTextPager::RichTextPager(const QTextDocument *source, int widthTwips)
    : m_doc(RichTextDocument::copyOf(source)), m_device(1, 1, QImage::Format_RGB32),
      m_widthTwips(std::max(15, widthTwips))
{
    m_device.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
    m_device.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    hideEditingOutlines();
    outlineFaces();
    m_doc->setUseDesignMetrics(true);
    m_doc->setDocumentMargin(0);
    m_doc->documentLayout()->setPaintDevice(&m_device);
    m_doc->setTextWidth(m_widthTwips / rtf::kTwipsPerPixel);
    m_positions = std::make_unique<RichTextPositions>(m_doc.get());
    buildUnits();
}

// Defined here, where the classes the header only declares are complete, as unique_ptr needs to
// delete them.
RichTextPager::~RichTextPager() = default;

int RichTextPager::length() const
{
    return m_positions->length();
}

// A table with a border but without the TableBorders property loses the border in the copy. Its
// later blocks lead here again, find 0 and skip it.
void RichTextPager::hideEditingOutlines()
{
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        QTextTable *t = QTextCursor(b).currentTable();
        if (!t || t->format().boolProperty(rtf::TableBorders) || t->format().border() == 0)
            continue;
        QTextTableFormat f = t->format();
        f.setBorder(0);
        t->setFormat(f);
    }
}

void RichTextPager::outlineFaces()
{
    m_doc->setDefaultFont(DesignFonts::scalable(m_doc->defaultFont()));
    // Runs are collected first: merging a format can split or join fragments under the iterator,
    // while positions stay good because no characters move.
    QList<std::pair<int, int>> runs;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextFragment f = it.fragment(); f.isValid())
                runs.append({f.position(), f.length()});
    for (const auto &[position, length] : runs) {
        QTextCursor c(m_doc.get());
        c.setPosition(position);
        c.setPosition(position + length, QTextCursor::KeepAnchor);
        QTextCharFormat format = c.charFormat();
        const QFont outline = DesignFonts::scalable(format.font());
        if (outline.family() == format.font().family())
            continue;   // already an outline face
        QTextCharFormat change;
        change.setFontFamilies(QStringList{outline.family()});
        if (outline.pointSizeF() > 0)
            change.setFontPointSize(outline.pointSizeF());
        change.setFontStyleStrategy(outline.styleStrategy());
        c.mergeCharFormat(change);
    }
}

void RichTextPager::buildUnits()
{
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    // Asking for the size makes Qt finish its lazy layout, so the rectangles read below are final.
    layout->documentSize();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const bool breakBefore = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        if (QTextTable *t = QTextCursor(b).currentTable()) {
            // The row's unit is made at the first block of its first cell; the row's other blocks
            // are skipped.
            const QTextTableCell cell = t->cellAt(b.position());
            if (cell.column() != 0 || cell.firstCursorPosition().block() != b)
                continue;
            // a table row is one unit, as high as its highest cell
            const double pad = t->format().cellPadding() + t->format().border();
            double top = 1e18, bottom = -1e18;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell k = t->cellAt(cell.row(), c);
                top = std::min(top, layout->blockBoundingRect(k.firstCursorPosition().block()).top() - pad);
                bottom = std::max(bottom, layout->blockBoundingRect(k.lastCursorPosition().block()).bottom() + pad);
            }
            // A break is taken from the first row alone, so the same policy in later rows does not
            // split the table.
            m_units.append({b.position(), top, bottom, breakBefore && cell.row() == 0});
            continue;
        }
        const QRectF rect = layout->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        const double origin = rect.top() - tl->boundingRect().top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            double top = origin + line.y();
            if (i == 0)
                top = std::min(top, rect.top()) - b.blockFormat().topMargin(); // space before is kept
            m_units.append({b.position() + line.textStart(), top, origin + line.y() + line.height(),
                            breakBefore && i == 0});
        }
    }
}

// The last unit starting at or before docPos: with units at 0, 40 and 85, position 50 gives unit
// 1. Needs m_units in document order, as buildUnits() adds them.
int RichTextPager::unitAt(int docPos) const
{
    auto it = std::upper_bound(m_units.begin(), m_units.end(), docPos,
                               [](int v, const Unit &u) { return v < u.docStart; });
    return std::max(0, int(it - m_units.begin()) - 1);
}

// Heights count from the first unit's top, so gaps between units use up room too. A break before
// `first` itself is ignored, as the page already starts there.
int RichTextPager::placeFrom(int first, double height) const
{
    const double pageTop = m_units[first].top;
    int i = first + 1; // the first unit is always placed
    while (i < m_units.size() && !m_units[i].breakBefore && m_units[i].bottom - pageTop <= height + kEpsilon)
        ++i;
    return i;
}

int RichTextPager::formatRange(int cpMin, int heightTwips) const
{
    return formatRange(cpMin, heightTwips, nullptr, {});
}

int RichTextPager::formatRange(int cpMin, int heightTwips, QPainter *painter, const QRectF &target) const
{
    const int n = length();
    if (cpMin >= n || m_units.isEmpty())
        return n;
    const int first = unitAt(m_positions->toDocument(std::max(0, cpMin)));
    const int end = placeFrom(first, heightTwips / rtf::kTwipsPerPixel);
    const double top = m_units[first].top;
    // Runs to the next unit's top, so the space between belongs to this page; drawing caps it at
    // the page height.
    const double bottom = end < m_units.size() ? m_units[end].top : m_units[end - 1].bottom;
    if (painter) {
        const double scale = target.width() / (m_widthTwips / rtf::kTwipsPerPixel);
        const double h = std::min(bottom - top, heightTwips / rtf::kTwipsPerPixel);
        painter->save();
        // The clip is set before the transform, in the target's coordinates. Document height `top`
        // then lands on the target's top edge: 9000 twips are 600 units, so a target 2400 wide
        // scales by 4.
        painter->setClipRect(QRectF(target.topLeft(), QSizeF(target.width(), h * scale)), Qt::IntersectClip);
        painter->translate(target.topLeft());
        painter->scale(scale, scale);
        painter->translate(0, -top);
        drawUnits(painter, first, end, h);
        painter->restore();
    }
    if (end >= m_units.size())
        return n;
    // At least one position on, so that a loop over pages ends.
    return std::max(cpMin + 1, m_positions->fromDocument(m_units[end].docStart));
}

void RichTextPager::drawUnits(QPainter *painter, int first, int end, double height) const
{
    const double top = m_units[first].top;
    double clipTop = top + kEdge;
    // The layout draws a paragraph's line just above the clip as well:
    // hidden by the painter's clip, it would still sit in a PDF's text. A
    // paragraph the page starts inside gets its own lines drawn one by one.
    const QTextBlock split = m_doc->findBlock(m_units[first].docStart);
    if (split.isValid() && m_units[first].docStart > split.position() && !QTextCursor(split).currentTable()) {
        const QTextLayout *tl = split.layout();
        const int stop = end < m_units.size() ? m_units[end].docStart : INT_MAX;
        painter->setPen(Qt::black);
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const int at = split.position() + line.textStart();
            if (at >= m_units[first].docStart && at < stop)
                line.draw(painter, tl->position());
        }
        // The layout takes over below the split paragraph, whose lines are already drawn; if that
        // fills the page, nothing is left to draw.
        clipTop = std::max(clipTop, m_doc->documentLayout()->blockBoundingRect(split).bottom() + kEdge);
    }
    // Lines that only touch the page's edges belong to the pages around it.
    const double clipBottom = top + height - kEdge;
    if (clipBottom <= clipTop)
        return;
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, clipTop, m_widthTwips / rtf::kTwipsPerPixel, clipBottom - clipTop);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(painter, ctx);
}

// The loop runs once even for an empty document, which gives one page from 0 to 0.
QList<RichTextPager::Page> RichTextPager::paginate(int heightTwips) const
{
    QList<Page> pages;
    int p = 0;
    do {
        const int next = formatRange(p, heightTwips);
        pages.append({p, next});
        p = next;
    } while (p < length());
    return pages;
}

// Places the units again from page.start and does not use page.end, so heightTwips must be the one
// paginate() had, or other lines are drawn.
void RichTextPager::drawPage(QPainter *painter, const QRectF &target, const Page &page, int heightTwips) const
{
    formatRange(page.start, heightTwips, painter, target);
}
