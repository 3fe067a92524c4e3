#pragma once

#include "platform/printer/PrinterDevice.h"

class QPaintDevice;

// Text measured by the font engine on a device of 1440 dots per inch, so that
// one device pixel is one twip. Printer pages that draw text in twips use the
// same device for layout, which keeps measuring and drawing in step.
namespace TwipsMetrics {

QPaintDevice *layoutDevice();
double textWidth(const PrinterFont &font, const QString &text);
double lineHeight(const PrinterFont &font);
double ascent(const PrinterFont &font);
double averageCharWidth(const PrinterFont &font);

} // namespace TwipsMetrics
