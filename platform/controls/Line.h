#pragma once

#include <QObject>

class QPainter;
class QWidget;

// A line drawn on its container (a picture box), ends in twips relative to
// the container. It has no window of its own: the container paints it.
class Line : public QObject {
    Q_OBJECT
public:
    explicit Line(QWidget *container, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);

    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x2; }
    int Y2() const { return m_y2; }
    void setX1(int v);
    void setY1(int v);
    void setX2(int v);
    void setY2(int v);
    // Colours are red + 256 * green + 65536 * blue; black at start.
    int BorderColor() const { return m_borderColor; }
    void setBorderColor(int color);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);

    void paint(QPainter &painter) const;

private:
    int m_x1, m_y1, m_x2, m_y2;
    int m_borderColor = 0;
    int m_borderWidth = 1;
    bool m_visible = true;
    void changed();
};
