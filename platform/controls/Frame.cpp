/*
 * Turns a left button release within the box's bounds into Click, after the base class has handled
 * it.
 */
#include "platform/controls/Frame.h"

#include <QMouseEvent>

Frame::Frame(QWidget *parent, const QString &caption) : QGroupBox(caption, parent)
{
}

void Frame::mouseReleaseEvent(QMouseEvent *event)
{
    QGroupBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}
