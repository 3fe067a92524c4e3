/*
 * Serves screen pictures and window rectangles through Qt alone, from the primary screen and this
 * program's own widgets; an empty size or rectangle means there is none.
 */
#include "capture/QtScreenSource.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

QSize QtScreenSource::screenSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QImage QtScreenSource::grab(const QRect &area)
{
    // Black stays wherever the shot covers nothing, and fills the whole picture when there is no
    // screen.
    QImage out(area.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return out;
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QPainter p(&out);
    p.drawPixmap(0, 0, shot);
    return out;
}

QRect QtScreenSource::foregroundWindowRect()
{
    const QWidget *w = QApplication::activeWindow();
    return w ? w->frameGeometry() : QRect();
}

QRect QtScreenSource::windowRect(qint64 handle)
{
    const QWidget *w = QWidget::find(static_cast<WId>(handle));
    // A child widget's handle gives the frame of its top-level window.
    return w && w->isVisible() ? w->window()->frameGeometry() : QRect();
}

void QtScreenSource::processEvents()
{
    QCoreApplication::processEvents();
}
