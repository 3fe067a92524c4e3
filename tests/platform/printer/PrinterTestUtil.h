#pragma once

#include "support/ErrorOf.h"
#include "platform/runtime/AppError.h"
#include "platform/printer/RecordingPrinterDevice.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

// Fake printers and transcript helpers shared by the printer object's tests.
namespace printertest {

using Fake = RecordingPrinterDevice::FakePrinter;

// "Office Laser": Letter, 600 dpi, 0.2 in unprintable on every side.
inline std::shared_ptr<RecordingPrinterDevice> officeLaser()
{
    return std::make_shared<RecordingPrinterDevice>(QList<Fake>{RecordingPrinterDevice::fake("Office Laser")});
}

inline std::shared_ptr<RecordingPrinterDevice> threePrinters()
{
    Fake a = RecordingPrinterDevice::fake("Front Desk", "HP PCL", "USB001");
    Fake b = RecordingPrinterDevice::fake("Office Laser", "PostScript", "LPT1:");
    b.defaultPaper = 5;
    Fake c = RecordingPrinterDevice::fake("Shop", "Generic", "IP_10.0.0.9");
    c.defaultOrientation = 2;
    return std::make_shared<RecordingPrinterDevice>(QList<Fake>{a, b, c}, 1);
}

inline QStringList lines(const QString &transcript) { return transcript.split('\n', Qt::SkipEmptyParts); }

// The error number f raises; 0 when it raises none.
inline QImage picture(int w, int h, QColor color = Qt::darkCyan)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The first page of Office Laser in portrait.
inline const QString Letter = "PAGE 1 paper=1 orient=1 sheet=12240x15840 printable=11664x15264 offset=288,288";

} // namespace printertest
