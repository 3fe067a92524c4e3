#include "ui/clsGradient.h"

#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Halves to the even neighbour, as the runtime rounds.
int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

QRgb rgbOf(int color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The system colours by their Windows index, from the desktop's palette.
int systemColor(int index)
{
    static const QPalette::ColorRole roles[25] = {
        QPalette::Dark,       QPalette::Window,   QPalette::Highlight,  QPalette::Window,
        QPalette::Window,     QPalette::Base,     QPalette::Shadow,     QPalette::WindowText,
        QPalette::WindowText, QPalette::HighlightedText, QPalette::Mid,   QPalette::Midlight,
        QPalette::Dark,       QPalette::Highlight, QPalette::HighlightedText, QPalette::Button,
        QPalette::Mid,        QPalette::PlaceholderText, QPalette::ButtonText, QPalette::WindowText,
        QPalette::Light,      QPalette::Shadow,   QPalette::Midlight,   QPalette::ToolTipText,
        QPalette::ToolTipBase,
    };
    const QColor c = QApplication::palette().color(roles[index]);
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

// The pixels of a one-pixel line from a up to but not including b.
QList<QPoint> linePixels(QPoint a, QPoint b)
{
    const int dx = std::abs(b.x() - a.x());
    const int dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    QList<QPoint> pixels;
    pixels.reserve(std::max(dx, -dy) + 1);
    int err = dx + dy;
    int x = a.x();
    int y = a.y();
    while (x != b.x() || y != b.y()) {
        pixels.append(QPoint(x, y));
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    return pixels;
}

constexpr int kNoPixel = std::numeric_limits<int>::min();

// Where each lane (a column when the sweep runs down or up, a row when it
// runs across) holds the first line's one pixel; empty when a lane holds two,
// as a line near the diagonal may.
std::vector<int> laneStarts(const QList<QPoint> &pixels, bool down, int lanes)
{
    std::vector<int> starts(lanes, kNoPixel);
    for (const QPoint &p : pixels) {
        int &start = starts[down ? p.x() : p.y()];
        if (start != kNoPixel)
            return {};
        start = down ? p.y() : p.x();
    }
    return starts;
}

// Every pixel in one pass, each lit by the one line that reaches it: rows of
// equal colour are filled at once instead of pixel by pixel.
bool paintSwept(QImage &image, const QList<QPoint> &pixels, QPoint step, const QList<QRgb> &rgbs)
{
    const int W = image.width(), H = image.height();
    const bool down = step.y() != 0;
    const std::vector<int> starts = laneStarts(pixels, down, down ? W : H);
    if (starts.empty())
        return false;
    const int lines = int(rgbs.size());
    if (down) {
        struct Run { int from, to, start; };
        std::vector<Run> runs;
        for (int x = 0; x < W; ++x) {
            if (runs.empty() || runs.back().start != starts[x])
                runs.push_back({x, x, starts[x]});
            runs.back().to = x + 1;
        }
        for (int y = 0; y < H; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (const Run &run : runs) {
                if (run.start == kNoPixel)
                    continue;
                const int k = (y - run.start) * step.y();
                if (k >= 0 && k < lines)
                    std::fill(row + run.from, row + run.to, rgbs[k]);
            }
        }
        return true;
    }
    const int sx = step.x();
    for (int y = 0; y < H; ++y) {
        const int b = starts[y];
        if (b == kNoPixel)
            continue;
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int from = std::max(0, sx > 0 ? -b : b - (W - 1));
        const int to = std::min(lines - 1, sx > 0 ? W - 1 - b : b);
        for (int k = from; k <= to; ++k)
            row[b + k * sx] = rgbs[k];
    }
    return true;
}

// The lines one by one, later ones over earlier ones.
void paintLineByLine(QImage &image, const QList<QPoint> &pixels, QPoint step, const QList<QRgb> &rgbs)
{
    const bool down = step.y() != 0;
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb *const bits = reinterpret_cast<QRgb *>(image.bits());
    // Across the sweep a line's pixels run one way, so those a move keeps
    // inside the picture lie together: only they are visited.
    const auto across = [&](const QPoint &p) { return down ? p.y() : p.x(); };
    const int limit = down ? image.height() : image.width();
    const bool rising = pixels.isEmpty() || across(pixels.first()) <= across(pixels.last());
    for (int k = 0; k < rgbs.size(); ++k) {
        const QPoint moved = step * k;
        const int shift = down ? moved.y() : moved.x();
        const auto before = [&](const QPoint &p) { return across(p) + shift < 0; };
        const auto beforeEnd = [&](const QPoint &p) { return across(p) + shift < limit; };
        const auto first = rising ? std::partition_point(pixels.cbegin(), pixels.cend(), before)
                                  : std::partition_point(pixels.cbegin(), pixels.cend(),
                                                         [&](const QPoint &p) { return !beforeEnd(p); });
        const auto last = rising ? std::partition_point(first, pixels.cend(), beforeEnd)
                                 : std::partition_point(first, pixels.cend(), [&](const QPoint &p) { return !before(p); });
        for (auto p = first; p != last; ++p)
            bits[(p->y() + moved.y()) * stride + p->x() + moved.x()] = rgbs[k];
    }
}

} // namespace

int clsGradient::storedColor(int color)
{
    const int index = color & 0x7FFFFFFF;
    if (color < 0 && index <= 24)
        return systemColor(index);
    return color;
}

void clsGradient::setAngle(double degrees)
{
    m_Angle = static_cast<float>(degrees - 360.0 * std::floor(degrees / 360.0));
}

bool clsGradient::Draw(QWidget *target)
{
    try {
        if (!target)
            Raise(ErrNo::InvalidPropertyValue, QStringLiteral("Object required"));
        QImage image(target->size(), QImage::Format_RGB32);
        image.fill(target->palette().color(QPalette::Window));
        if (!Draw(image))
            return false;
        // The widget keeps the picture as its background, as a window with a
        // persistent image keeps what was drawn on it.
        QPalette pal = target->palette();
        pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(std::move(image))));   // kept, not copied
        target->setPalette(pal);
        target->setAutoFillBackground(true);
        target->update();
        return true;
    } catch (const AppError &e) {
        MsgBox(e.description(), MsgBoxStyle::vbExclamation, QApplication::applicationName());
        return false;
    }
}

bool clsGradient::Draw(QImage &target)
{
    if (target.width() <= 1 || target.height() <= 1)
        return false;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    return PaintGradient(target, target.width(), target.height()) > 0;
}

int clsGradient::PaintGradient(QImage &image, int W, int H)
{
    const PointS c{static_cast<float>(W / 2), static_cast<float>(H / 2)};
    const float d = static_cast<float>(std::max(W, H));
    const float r = static_cast<float>((std::sqrt(double(d) * d + double(d) * d) + 2) / 2);
    PointS p0{c.x - r, c.y};
    PointS p1{c.x + r, c.y};
    const double a90 = double(m_Angle) + 90;
    const float turn = static_cast<float>(a90 - 360.0 * std::floor(a90 / 360.0));
    RotatePoint(c, p0, turn);
    RotatePoint(c, p1, turn);
    const bool steep = std::abs(p0.y - p1.y) >= std::abs(p0.x - p1.x);

    float ox = 0, oy = 0;
    int sx = 0, sy = 0;
    const float a = m_Angle;
    const bool rightward = !(a > 90 && a <= 270);   // steep sweep direction
    const bool upward = a >= 0 && a <= 180;          // flat sweep direction
    if (steep) {
        ox = rightward ? -std::max(p0.x, p1.x) : W - std::min(p0.x, p1.x);
        sx = rightward ? 1 : -1;
    } else {
        oy = upward ? H - std::min(p0.y, p1.y) : -std::max(p0.y, p1.y);
        sy = upward ? -1 : 1;
    }

    QList<QPoint> points;
    points.reserve(1000);
    points.append(QPoint(roundEven(p0.x + ox), roundEven(p0.y + oy)));
    points.append(QPoint(roundEven(p1.x + ox), roundEven(p1.y + oy)));
    auto beyond = [&](const QPoint &p) {
        if (sx > 0) return p.x() > W;
        if (sx < 0) return p.x() < 0;
        if (sy > 0) return p.y() > H;
        return p.y() < 0;
    };
    bool done = false;
    while (!done) {
        const qsizetype n = points.size();
        points.append(points[n - 2] + QPoint(sx, sy));
        done = beyond(points[n]) && beyond(points[n - 1]);
        if (points.size() % 1000 == 0)
            points.reserve(points.size() + 1000);
    }

    const int n = static_cast<int>(points.size());
    QList<int> colors;
    BlendColors(m_Color1, m_Color2, roundEven(n / 2.0), colors);
    // Line k, in colour k, is the first line moved on by k pixels across the
    // sweep, so the first line's pixels serve them all. Most of a line lies
    // outside the picture: along the line's own way only the pixels inside
    // are kept.
    QList<QPoint> pixels = linePixels(points[0], points[1]);
    pixels.removeIf([&](const QPoint &p) { return sy ? unsigned(p.x()) >= unsigned(W) : unsigned(p.y()) >= unsigned(H); });
    const int lines = (n - 2) / 2 + 1;
    QList<QRgb> rgbs(lines);
    for (int k = 0; k < lines; ++k)
        rgbs[k] = rgbOf(colors[k]);
    if (!paintSwept(image, pixels, QPoint(sx, sy), rgbs))
        paintLineByLine(image, pixels, QPoint(sx, sy), rgbs);
    return 2 * lines;
}

int clsGradient::BlendColors(int c1, int c2, int n, QList<int> &colors)
{
    if (n < 2)
        n = 2;
    const int r1 = c1 & 0xFF, g1 = (c1 >> 8) & 0xFF, b1 = (c1 >> 16) & 0xFF;
    const int r2 = c2 & 0xFF, g2 = (c2 >> 8) & 0xFF, b2 = (c2 >> 16) & 0xFF;
    const float dr = static_cast<float>(SafeDivide(r2 - r1, n));
    const float dg = static_cast<float>(SafeDivide(g2 - g1, n));
    const float db = static_cast<float>(SafeDivide(b2 - b1, n));
    colors.resize(n);
    colors[0] = c1;
    colors[n - 1] = c2;
    for (int k = 1; k <= n - 2; ++k) {
        const float fk = static_cast<float>(k);
        colors[k] = roundEven(static_cast<float>(r1 + fk * dr))
                    + 256 * roundEven(static_cast<float>(g1 + fk * dg))
                    + 65536 * roundEven(static_cast<float>(b1 + fk * db));
    }
    return n;
}

void clsGradient::RotatePoint(const PointS &centre, PointS &point, float degrees)
{
    const float radians = static_cast<float>(degrees * 0.017453292519943278);
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    const double cs = std::cos(double(radians));
    const double sn = std::sin(double(radians));
    point.x = static_cast<float>(centre.x + dx * cs + dy * sn);
    point.y = static_cast<float>(centre.y - dx * sn + dy * cs);
}

double clsGradient::SafeDivide(double dividend, double divisor)
{
    return divisor == 0 ? 0 : dividend / divisor;
}
