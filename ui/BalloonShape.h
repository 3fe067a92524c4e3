#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRegion>
#include <QSize>

// The speech-balloon look of the drawn boxes: balloon, soft shadow and
// pointer, in pixels of the window's drawing area (size W x H).
namespace BalloonShape {

// The pointer's corner for a screen point: 1 bottom right, 2 top right,
// 3 bottom left, 4 top left. The middle of the screen counts as left and upper.
int pointerCorner(QPoint point, QSize screenPixels);
// Where the window's top left goes (pixels) so that the pointer reaches point.
QPoint windowTopLeft(int corner, QPoint point, QSize windowPixels);

// A region as the platform's rounded-rectangle region: left/top inclusive,
// right/bottom exclusive, corners cut by an ellipse of the given size.
QRegion roundRectRegion(int left, int top, int right, int bottom, int ellipseW, int ellipseH);

QRegion mainRegion(QSize window);
QRegion shadowRegion(QSize window);
QPolygon outerPointer(int corner, QSize window);
QPolygon innerPointer(int corner, QSize window);
// The window's shape: balloon, and the shadow and the pointer when asked for
// (corner 0: no pointer).
QRegion shape(QSize window, bool withShadow, int corner);

// Mixes two colours: each channel (A * (lightness + step) + B * (256 - step)) \ 256,
// both weights taken as bytes.
QRgb ShadePixel(QRgb a, QRgb b, int step, int lightness);
// The step of shadow layer n (17 down to 0): 20 for 17 and 16, up to 180 for 1 and 0.
int layerStep(int n);
// Opacity of a black shadow pixel that darkens what lies beneath as
// ShadePixel(beneath, black, step, lightness) would over white.
int shadowAlpha(int step, int lightness);

// The three layers, painted in this order on the window's image.
void paintShadow(QImage &image, int lightness);
// The shadow for a window that cannot be translucent: image holds what the
// screen shows beneath the window, and each layer pixel becomes
// ShadePixel(that pixel, black, step, lightness), opaque.
void paintShadowOver(QImage &image, int lightness);
void paintMain(QImage &image, const QColor &face, const QColor &edge);
void paintPointer(QImage &image, int corner, const QColor &face);

// Paints the whole balloon on a transparent image: shadow (when asked for),
// balloon with its dark edge and the pointer (corner 0: none).
QImage paint(QSize window, const QColor &face, const QColor &edge, bool withShadow,
             int corner, int lightness);

} // namespace BalloonShape
