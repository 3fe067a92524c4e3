/*
 * Keeps a line's ends, colour and width, and draws them when the container passes its painter to
 * paint. The setters store a value and ask for a repaint of the container, which Qt does later, so
 * several changes in a row can share one.
 */
#include "platform/controls/Line.h"

#include "platform/controls/controls.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

Line::Line(QWidget *container, int x1, int y1, int x2, int y2)
    : QObject(container), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2)
{
}

void Line::changed()
{
    if (auto *container = qobject_cast<QWidget *>(parent()))
        container->update();
}

void Line::setX1(int v) { m_x1 = v; changed(); }
void Line::setY1(int v) { m_y1 = v; changed(); }
void Line::setX2(int v) { m_x2 = v; changed(); }
void Line::setY2(int v) { m_y2 = v; changed(); }

void Line::setBorderColor(int color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    changed();
}

void Line::setBorderWidth(int pixels)
{
    // Zero and negative widths become 1.
    m_borderWidth = qMax(1, pixels);
    changed();
}

void Line::setVisible(bool on)
{
    m_visible = on;
    changed();
}

void Line::paint(QPainter &painter) const
{
    if (!m_visible)
        return;
    // Saved so that the pen does not carry over to whatever is painted next.
    painter.save();
    painter.setPen(QPen(toQColor(m_borderColor), m_borderWidth));
    // Divided as double, so an end between two pixels keeps its fraction.
    painter.drawLine(QPointF(m_x1 / double(TwipsPerPixel), m_y1 / double(TwipsPerPixel)),
                     QPointF(m_x2 / double(TwipsPerPixel), m_y2 / double(TwipsPerPixel)));
    painter.restore();
}
