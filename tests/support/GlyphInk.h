#pragma once

// Where a caption's glyphs left ink, to check that every glyph of it is drawn:
// the ink spans as wide as the face's glyphs of the caption.

#include "platform/controls/DesignFonts.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/controls.h"

#include <QFontMetricsF>
#include <QImage>
#include <QWidget>

// The ink inside `area` of a picture: pixels far from the area's own
// background, read at its inner corner.
inline QRect inkIn(const QImage &picture, const QRect &area)
{
    const QRect inner = area.adjusted(2, 2, -3, -3) & picture.rect();
    const QColor ground = picture.pixelColor(inner.topLeft());
    QRect ink;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue()) > 200)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The ink of a grid cell, in the grid's viewport pixels.
inline QRect cellInk(FlexGrid *g, int row, int col)
{
    g->setRow(row);
    g->setCol(col);
    const int frame = g->frameWidth();
    const QRect cell(twipsToPixels(g->CellLeft()) - frame, twipsToPixels(g->CellTop()) - frame,
                     twipsToPixels(g->CellWidth()), twipsToPixels(g->CellHeight()));
    return inkIn(g->viewport()->grab().toImage(), cell);
}

// How wide the glyphs of a grid cell's text are in the face that draws them.
inline double cellGlyphsWidth(FlexGrid *g, int row, int col)
{
    QFont font = g->Font();
    font.setBold(g->FontBold() || g->boldAt(row, col));
    return QFontMetricsF(DesignFonts::drawable(font, g->viewport())).tightBoundingRect(g->TextMatrix(row, col).trimmed()).width();
}

// Every glyph of the cell's text left ink: the ink spans the glyphs' width.
// A cell with a picture is not read: the picture is ink too.
inline bool cellDrawsEveryGlyph(FlexGrid *g, int row, int col, QString *why = nullptr)
{
    if (!g->pictureAt(row, col).isNull())
        return true;
    const QRect ink = cellInk(g, row, col);
    const double glyphs = cellGlyphsWidth(g, row, col);
    const bool whole = std::abs(ink.width() - glyphs) <= 2;
    if (!whole && why)
        *why += QStringLiteral("%1(%2,%3) \"%4\": ink %5, glyphs %6; ")
                    .arg(g->objectName()).arg(row).arg(col).arg(g->TextMatrix(row, col))
                    .arg(ink.width()).arg(glyphs);
    return whole;
}

// What is wrong with a cell whose text must show beside a button over the
// grid: no ink, or ink under the button; empty when it shows clear of it.
inline QString inkUnderButton(FlexGrid *g, int row, int col, QWidget *button)
{
    const QRect over(g->viewport()->mapFrom(button->parentWidget(), button->geometry().topLeft()), button->size());
    const QRect text = cellInk(g, row, col);
    if (!text.isEmpty() && !text.intersects(over))
        return QString();
    return QStringLiteral("text %1,%2 %3 wide, button %4 to %5")
        .arg(text.x()).arg(text.y()).arg(text.width()).arg(over.left()).arg(over.right());
}
