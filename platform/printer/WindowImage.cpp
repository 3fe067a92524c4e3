/*
 * Photographs widgets into images and prints images fitted to the page or centered on it. Captures
 * keep the screen's pixel ratio, so sizes are worked out by dividing pixels by that ratio first. A
 * missing widget gives a null image, which Printer::PaintPicture refuses.
 */
#include "platform/printer/WindowImage.h"

#include "platform/printer/Printer.h"
#include "platform/controls/screen.h"

#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace WindowImage {

namespace {

constexpr int Twips = 1;
constexpr int HiMetric = 8;
constexpr double TwipsPerPixel = Screen::TwipsPerPixel;

// The client area: the window less its menu bar, which the frame owns.
QRect clientRect(QWidget *window)
{
    // QRect::bottom() is the last row inside, hence the + 1: a menu 24 high at the top ends at row
    // 23 and the client area starts at 24.
    QRect client = window->rect();
    if (auto *main = qobject_cast<QMainWindow *>(window))
        if (QWidget *menu = main->menuWidget(); menu && !menu->isHidden())
            client.setTop(menu->geometry().bottom() + 1);
    return client;
}

} // namespace

QImage capture(QWidget *window, const QRect &part)
{
    if (!window || part.isEmpty())
        return QImage();
    return window->grab(part).toImage();
}

QImage capture(QWidget *window)
{
    return window ? capture(window, clientRect(window)) : QImage();
}

QSizeF himetricSize(const QImage &picture)
{
    // 2540 units and 96 logical pixels make an inch: a 192x96 image at ratio 2 is 96x48 logical
    // pixels, or 2540x1270.
    return QSizeF(picture.size()) / picture.devicePixelRatio() * 2540.0 / 96.0;
}

QImage CaptureWindowImage(QWidget *window, bool clientOnly, int left, int top, int width, int height)
{
    if (!window || width <= 0 || height <= 0)
        return QImage();
    QRect part(left, top, width, height);
    // Here the rectangle counts from the client corner; for a whole top-level window it counts
    // from the corner of the frame.
    if (clientOnly || !window->isWindow())
        return capture(window, part.translated(clientRect(window).topLeft()));
    // The frame is drawn by the window manager: only the client area inside the
    // rectangle has pixels of the window's own.
    const QPoint clientCorner = window->geometry().topLeft() - window->frameGeometry().topLeft();
    // With a frame 8 wide at the left and 30 high at the top, a part of 0,0,100,100 becomes
    // -8,-30,100,100 and is cut to 0,0,92,70. It is painted at 8,30 and the frame's strip stays
    // white.
    const QRect client = part.translated(-clientCorner).intersected(window->rect());
    const qreal ratio = window->devicePixelRatioF();
    QImage image(QSize(width, height) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    if (!client.isEmpty()) {
        QPainter painter(&image);
        painter.drawImage(client.topLeft() + clientCorner - part.topLeft(), capture(window, client));
    }
    return image;
}

QImage CaptureForm(QWidget *form)
{
    return form ? capture(form) : QImage();
}

void PrintPictureToFitPage(Printer &printer, const QImage &picture)
{
    // Set before the page is measured, since turning the sheet changes its width and height.
    printer.setOrientation(1);
    const QSizeF own = himetricSize(picture);
    const double ratio = std::round(own.width()) / std::round(own.height());
    const int mode = printer.ScaleMode();
    // Both sides are brought to one unit, because a scale mode may differ across and down and
    // would distort the ratio.
    const double pageWidth = printer.ScaleX(printer.ScaleWidth(), mode, HiMetric);
    const double pageHeight = printer.ScaleY(printer.ScaleHeight(), mode, HiMetric);
    double width = pageWidth;
    double height = pageWidth / ratio;
    // On a page of 20000x27000 a picture of ratio 2 fills the width at 20000x10000, while one of
    // ratio 0.5 would be too tall and is set to 13500x27000.
    if (ratio < pageWidth / pageHeight) {
        height = pageHeight;
        width = pageHeight * ratio;
    }
    printer.PaintPicture(picture, 0, 0, printer.ScaleX(width, HiMetric, mode), printer.ScaleY(height, HiMetric, mode));
}

void PrintPicFromScreen(Printer &target, QWidget *box)
{
    const QImage picture = capture(box);   // none for no box: PaintPicture refuses it
    const QSizeF own = QSizeF(picture.size()) / picture.devicePixelRatio() * TwipsPerPixel;
    const double width = target.ScaleX(own.width(), Twips, target.ScaleMode());
    const double height = target.ScaleY(own.height(), Twips, target.ScaleMode());
    // Half of what is left goes on each side: a width of 3000 on a page of 11000 starts at 4000. A
    // picture larger than the page gets a negative start and stays centered.
    target.PaintPicture(picture, (target.ScaleWidth() - width) / 2, (target.ScaleHeight() - height) / 2, width,
                        height);
}

} // namespace WindowImage
