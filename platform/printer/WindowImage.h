#pragma once

#include <QImage>
#include <QRect>

class Printer;
class QWidget;

// Pictures of windows for printing: the window's own rendering, not a read of
// the screen, so a covered, off-screen or hidden window prints as it draws.
// A picture's own size is its logical pixels at 96 dpi; extra pixels of a
// high-density screen stay in the image for quality.
namespace WindowImage {

// The part (logical pixels) of the window's client area; the window frame
// belongs to the window manager and is never part of the picture.
QImage capture(QWidget *window, const QRect &part);
// The whole client area.
QImage capture(QWidget *window);
// The picture's own size in HiMetric (0.01 mm).
QSizeF himetricSize(const QImage &picture);

// The rectangle (l, t, w, h) in pixels of the client area or, when clientOnly
// is false, counted from the frame's corner; the frame itself draws as white.
QImage CaptureWindowImage(QWidget *window, bool clientOnly, int left, int top, int width, int height);
// The whole client area of a window.
QImage CaptureForm(QWidget *form);
// Turns the printer to portrait and paints the picture at the printable
// corner as large as the page allows with its proportions kept. The job is
// left open for the caller to end.
void PrintPictureToFitPage(Printer &printer, const QImage &picture);
// Paints the box's client area at its own size, centred on the target's
// printable area. The box is rendered directly: the clipboard is not touched.
void PrintPicFromScreen(Printer &target, QWidget *box);

} // namespace WindowImage
