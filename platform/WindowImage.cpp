/*
 * Grabs a window, or part of it, as an image and measures pictures in hundredths of a millimetre.
 */
#include "platform/WindowImage.h"

#include <QPixmap>
#include <QWidget>

namespace WindowImage {

QImage capture(QWidget *window, const QRect &part)
{
    if (!window || part.isEmpty())
        return QImage();
    return window->grab(part).toImage();
}

QImage capture(QWidget *window)
{
    return window ? capture(window, window->rect()) : QImage();
}

// At 96 logical pixels an inch, 96 pixels at ratio 1 and 192 at ratio 2 both give 2540.
QSizeF himetricSize(const QImage &picture)
{
    return QSizeF(picture.size()) / picture.devicePixelRatio() * 2540.0 / 96.0;
}

} // namespace WindowImage
