#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <memory>

class QPainter;
class QTextDocument;
class RichTextDocument;
class RichTextPositions;

// Page-by-page layout of rich text for printing and preview. The text is
// laid out once, at one fixed logical resolution with fixed metrics, so a
// preview and a print of the same width break their pages identically
// whatever device draws them. Positions are the box's (a break counts two).
class RichTextPager {
public:
    struct Page {
        int start = 0; // first position on the page
        int end = 0;   // first position not on it
    };

    // Copies `source`; lines are broken for a text area `widthTwips` wide.
    RichTextPager(const QTextDocument *source, int widthTwips);
    ~RichTextPager();

    int length() const; // N, the box's Len(Text)
    int widthTwips() const { return m_widthTwips; }

    // Places lines (pictures, table rows as units) from `cpMin` into a text
    // area `heightTwips` high and returns the first position not placed, or
    // N when everything fits. A unit taller than the area is placed alone.
    int formatRange(int cpMin, int heightTwips) const;
    // The same, drawing the placed units into `target` (device coordinates,
    // its width the text area's width).
    int formatRange(int cpMin, int heightTwips, QPainter *painter, const QRectF &target) const;

    QList<Page> paginate(int heightTwips) const;
    void drawPage(QPainter *painter, const QRectF &target, const Page &page, int heightTwips) const;

private:
    struct Unit {
        int docStart;
        double top;
        double bottom;
        bool breakBefore;
    };
    std::unique_ptr<RichTextDocument> m_doc;
    std::unique_ptr<RichTextPositions> m_positions;
    QImage m_device; // the fixed resolution the lines are broken for
    int m_widthTwips;
    QList<Unit> m_units;

    void hideEditingOutlines();
    // Text in a bitmap face takes its outline stand-in: paper has no strike.
    void outlineFaces();
    void buildUnits();
    // [first, last) units placed from unit `first`
    int placeFrom(int first, double height) const;
    int unitAt(int docPos) const;
    // Draws the page [first, end) of units; the painter is in document units.
    void drawUnits(QPainter *painter, int first, int end, double height) const;
};
