/*
 * Paints a background colour, the picture and the child lines, and turns Qt mouse events into
 * signals. A picture arrives ready or as a future, and picture() collects the future when painting
 * or a caller first needs it. Press, move and release share raiseMouse.
 */
#include "platform/controls/PictureBox.h"

#include "platform/controls/controls.h"
#include "platform/controls/keys.h"
#include "platform/controls/Line.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    // Dropping the future keeps an earlier pending picture from replacing this one.
    m_pending = {};
    m_picture = picture;
    update();
}

void PictureBox::setPicture(std::future<QImage> pending)
{
    m_pending = std::move(pending);
    m_picture = QPixmap();
    update();
}

const QPixmap &PictureBox::picture() const
{
    // get() blocks until the image is ready and leaves the future invalid, so later calls return
    // the stored pixmap.
    if (m_pending.valid()) {
        m_picture = QPixmap::fromImage(m_pending.get());   // handed over, not copied
    }
    return m_picture;
}

void PictureBox::setBackColor(int color)
{
    m_backColor = color;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_backColor));
    // picture() must run before m_picture is read, as it fills it.
    if (!picture().isNull())
        p.drawPixmap(0, 0, m_picture);
    // Lines are drawn by their container, over the picture, in creation order.
    for (Line *line : findChildren<Line *>(QString(), Qt::FindDirectChildrenOnly))
        line->paint(p);
}

void PictureBox::raiseMouse(void (PictureBox::*signal)(int, int, int, int), QMouseEvent *event)
{
    // A move has no button of its own, so the held ones are sent: left and right give 1 | 2 = 3.
    const Qt::MouseButtons b = signal == &PictureBox::MouseMove ? event->buttons() : event->button();
    const int buttons = (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0)
        | (b & Qt::MiddleButton ? 4 : 0);
    const QPoint pos = event->position().toPoint();
    emit(this->*signal)(buttons, keys::shiftMask(event->modifiers()),
                        pixelsToTwips(pos.x()), pixelsToTwips(pos.y()));
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    raiseMouse(&PictureBox::MouseDown, event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouse(&PictureBox::MouseMove, event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouse(&PictureBox::MouseUp, event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *)
{
    emit DblClick();
}
