#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>

class QWidget;

// A linear two-colour gradient painted as one-pixel lines, each in its own
// colour. Colours are red + 256 * green + 65536 * blue; a value with the
// high bit set and an index 0 to 24 below it names a system colour.
class clsGradient {
public:
    // Paints the target's whole client area into its persistent image (its
    // background). False when nothing was painted.
    bool Draw(QWidget *target);
    // The same over a picture; used for picture boxes and by tests.
    bool Draw(QImage &target);

    int BlendColors(int firstColor, int lastColor, int count, QList<int> &colors);

    int Color1() const { return m_Color1; }
    void setColor1(int color) { m_Color1 = storedColor(color); }
    int Color2() const { return m_Color2; }
    void setColor2(int color) { m_Color2 = storedColor(color); }
    float Angle() const { return m_Angle; }
    void setAngle(double degrees);

private:
    struct PointS {
        float x;
        float y;
    };

    int m_Color1 = 0x00FFFFD0;
    int m_Color2 = 0x00400000;
    float m_Angle = 272;

    int PaintGradient(QImage &image, int width, int height);
    static void RotatePoint(const PointS &centre, PointS &point, float degrees);
    static double SafeDivide(double dividend, double divisor);
    static int storedColor(int color);
};
