#pragma once

#include "platform/printer/RenderTarget.h"

#include <QImage>
#include <memory>

class Printer;

// A picture-box page for the print preview: the printable area of the
// current printer at the screen's 96 dpi, drawn on in twips like a page.
// A picture made for a printer tells its device what is drawn on it, so a
// recording device's transcript shows the preview's pages too.
class PreviewPicture : public RenderTarget {
public:
    // The printable area of the printer (484 when there is none).
    explicit PreviewPicture(const Printer &printer);
    explicit PreviewPicture(const QSize &pixels);

    const QImage &image() const { return m_image; }
    QSize size() const { return m_image.size(); }
    QSizeF sizeTwips() const { return QSizeF(m_image.size()) * 15.0; }

    // Clears to white.
    void Cls();
    // The painter works in twips from the picture's corner.
    void drawWith(const QString &note, const PageDrawing &draw) override;

    // A smooth, scaled copy; false when it cannot be made.
    static bool StretchCopy(const QImage &source, const QSize &size, QImage &target);

private:
    void record(const QString &event) const;

    QImage m_image;
    QImage m_fine;   // what is drawn, finer than m_image
    std::shared_ptr<PrinterDevice> m_device;   // none for a picture of a given size
};
