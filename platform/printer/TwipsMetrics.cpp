/*
 * Measures fonts against a shared one-pixel image that only lends its resolution; nothing is drawn
 * on it here.
 */
#include "platform/printer/TwipsMetrics.h"

#include <QFontMetricsF>
#include <QImage>

namespace TwipsMetrics {

namespace {

QFontMetricsF metrics(const PrinterFont &font)
{
    return QFontMetricsF(font.toQFont(), layoutDevice());
}

} // namespace

QPaintDevice *layoutDevice()
{
    // Static because callers keep using the returned pointer. QImage stores whole dots per meter:
    // 1440 / 0.0254 is 56692.9, rounded to 56693, which still reads back as 1440 dpi.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

double textWidth(const PrinterFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text);
}

double lineHeight(const PrinterFont &font) { return metrics(font).lineSpacing(); }

double ascent(const PrinterFont &font) { return metrics(font).ascent(); }

double averageCharWidth(const PrinterFont &font) { return metrics(font).averageCharWidth(); }

} // namespace TwipsMetrics
