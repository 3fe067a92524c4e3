/*
 * Works out the outline of a speech balloon as regions and polygons, and paints the same geometry
 * into an image. The shape function joins body, shadow and pointer into the window's mask, while
 * paint draws shadow, body and pointer one over the other. Both take their measurements from
 * mainRegion and outerPointer, so a changed offset there moves mask and picture together. No state
 * is kept between calls; the corner number links placement, mask and pointer painting and must
 * mean the same in all of them.
 */
#include "ui/BalloonShape.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace BalloonShape {

int pointerCorner(QPoint point, QSize screenPixels)
{
    const bool right = screenPixels.width() / 2.0 < point.x();
    const bool lower = screenPixels.height() / 2.0 < point.y();
    if (right)
        return lower ? 1 : 2;
    return lower ? 3 : 4;
}

QPoint windowTopLeft(int corner, QPoint p, QSize w)
{
    // The 42 pairs with the tips in outerPointer: for corner 4 the tip at x 40 lands at p.x() - 2,
    // for corner 1 the tip at W - 36 lands at p.x() + 6. Changing one set of numbers alone pulls
    // the pointer off the point.
    switch (corner) {
    case 1: return {p.x() + 42 - w.width(), p.y() - w.height()};
    case 2: return {p.x() + 42 - w.width(), p.y()};
    case 3: return {p.x() - 42, p.y() - w.height()};
    default: return {p.x() - 42, p.y()};
    }
}

QRegion roundRectRegion(int left, int top, int right, int bottom, int ellipseW, int ellipseH)
{
    QRegion region;
    const int height = bottom - top;
    // The ellipse sizes are whole widths and heights, so 20 gives a radius of 10; the cap keeps
    // two corners from overlapping in a small rectangle.
    const double rx = std::min(ellipseW, right - left) / 2.0;
    const double ry = std::min(ellipseH, height) / 2.0;
    for (int row = 0; row < height; ++row) {
        // Distance of the row's middle from the nearer straight part.
        double dy = 0;
        if (row + 0.5 < ry)
            dy = ry - (row + 0.5);
        else if (height - row - 0.5 < ry)
            dy = ry - (height - row - 0.5);
        int inset = 0;
        // The ellipse equation gives the cut of each row: with both radii 10, row 0 has dy 9.5 and
        // an inset of lround(10 - 3.12) = 7. The max keeps a rounding error from reaching sqrt as
        // a negative number.
        if (dy > 0 && ry > 0)
            inset = int(std::lround(rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)))));
        region += QRect(left + inset, top + row, right - left - 2 * inset, 1);
    }
    return region;
}

QRegion mainRegion(QSize w)
{
    // In a 200 x 100 window the body covers columns 0 to 185 and rows 20 to 67. The rows left free
    // above and below hold the pointer, those below also the shadow.
    return roundRectRegion(0, 20, w.width() - 14, w.height() - 32, 20, 20);
}

QRegion shadowRegion(QSize w)
{
    return roundRectRegion(11, 29, w.width() - 5, w.height() - 23, 45, 35);
}

QPolygon outerPointer(int corner, QSize s)
{
    const int W = s.width(), H = s.height();
    // The lower pointers begin at H - 34, two rows inside the body, so the mask has no gap between
    // them.
    switch (corner) {
    case 1: return QPolygon({{W - 61, H - 34}, {W - 36, H - 34}, {W - 36, H - 9}});
    case 2: return QPolygon({{W - 58, 20}, {W - 38, 20}, {W - 38, 0}});
    case 3: return QPolygon({{41, H - 34}, {66, H - 34}, {41, H - 9}});
    case 4: return QPolygon({{40, 20}, {60, 20}, {40, 0}});
    default: return {};
    }
}

QPolygon innerPointer(int corner, QSize s)
{
    const int W = s.width(), H = s.height();
    // Shifted a little against outerPointer, so the black one beneath stays visible as a line
    // along the sides. The base reaches past the body's edge line, which lets the face colour run
    // from body to pointer.
    switch (corner) {
    case 1: return QPolygon({{W - 62, H - 35}, {W - 37, H - 35}, {W - 37, H - 11}});
    case 2: return QPolygon({{W - 59, 22}, {W - 39, 22}, {W - 39, 2}});
    case 3: return QPolygon({{42, H - 35}, {66, H - 35}, {42, H - 11}});
    case 4: return QPolygon({{41, 21}, {59, 21}, {41, 3}});
    default: return {};
    }
}

QRegion shape(QSize window, bool withShadow, int corner)
{
    QRegion region = mainRegion(window);
    if (withShadow)
        region += shadowRegion(window);
    if (corner >= 1 && corner <= 4)
        region += QRegion(outerPointer(corner, window), Qt::OddEvenFill);
    return region;
}

QRgb ShadePixel(QRgb a, QRgb b, int step, int lightness)
{
    // The masks wrap: step 0 turns the second weight from 256 into 0. shadowAlpha clamps lightness
    // + step instead, so the two darken alike only while that sum stays within 0 to 255.
    const int wa = (lightness + step) & 0xFF;
    const int wb = (256 - step) & 0xFF;
    auto mix = [&](int ca, int cb) { return (ca * wa + cb * wb) / 256; };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

int layerStep(int n)
{
    return 20 * ((17 - n) / 2 + 1);
}

int shadowAlpha(int step, int lightness)
{
    const int keep = std::clamp(lightness + step, 0, 255);
    // With lightness 0, step 20 gives 255 - 19 = 236 and step 180 gives 255 - 179 = 76.
    return 255 - (255 * keep) / 256;
}

void paintShadow(QImage &image, int lightness)
{
    const int W = image.width(), H = image.height();
    auto put = [&](int x, int y, int alpha) {
        // In a small window parts of the lines fall outside the image, where setPixel must not be
        // called.
        if (x >= 0 && y >= 0 && x < W && y < H)
            image.setPixel(x, y, qPremultiply(qRgba(0, 0, 0, alpha)));
    };
    // Each layer is a bottom line and a right line, the innermost and darkest first. Layers do not
    // cross one another; only a layer's own corner is written twice, with the same value.
    for (int n = 17; n >= 0; --n) {
        const int alpha = shadowAlpha(layerStep(n), lightness);
        for (int x = n + 5; x <= W - 5 - n; ++x)
            put(x, H - 23 - n, alpha);
        for (int y = n + 23; y <= H - 23 - n; ++y)
            put(W - 5 - n, y, alpha);
    }
}
void paintShadowOver(QImage &image, int lightness)
{
    // The corner of a layer is visited twice; reading from this untouched copy keeps it from being
    // darkened twice.
    const QImage beneath = image.copy();
    const int W = image.width(), H = image.height();
    auto put = [&](int x, int y, int step) {
        if (x >= 0 && y >= 0 && x < W && y < H)
            image.setPixel(x, y, ShadePixel(beneath.pixel(x, y), qRgb(0, 0, 0), step, lightness) | 0xFF000000u);
    };
    for (int n = 17; n >= 0; --n) {
        const int step = layerStep(n);
        for (int x = n + 5; x <= W - 5 - n; ++x)
            put(x, H - 23 - n, step);
        for (int y = n + 23; y <= H - 23 - n; ++y)
            put(W - 5 - n, y, step);
    }
}

void paintMain(QImage &image, const QColor &face, const QColor &edge)
{
    const QSize window = image.size();
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : mainRegion(window))
        p.fillRect(r, QColor(70, 70, 70));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Where the dark region reaches beyond this rectangle it forms the edge.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(face);
    p.setPen(QPen(edge, 1));
    // The half pixels centre the pen on whole pixels. The outline ends at column W - 16 and row H
    // - 34, one short of mainRegion, so a dark line remains at the right and the bottom.
    p.drawRoundedRect(QRectF(0.5, 20.5, window.width() - 16, window.height() - 54), 12, 12);
}

void paintPointer(QImage &image, int corner, const QColor &face)
{
    if (corner < 1 || corner > 4)
        return;
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(outerPointer(corner, image.size()));
    p.setBrush(face);
    p.drawPolygon(innerPointer(corner, image.size()));
}

QImage paint(QSize window, const QColor &face, const QColor &edge, bool withShadow,
             int corner, int lightness)
{
    // paintShadow stores premultiplied pixels with setPixel, so the format has to stay a
    // premultiplied one.
    QImage image(window, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (withShadow)
        paintShadow(image, lightness);
    paintMain(image, face, edge);
    paintPointer(image, corner, face);
    return image;
}

} // namespace BalloonShape
