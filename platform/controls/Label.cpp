/*
 * Raises Click, DblClick and Change for a text label, after Qt has handled each mouse event
 * itself.
 */
#include "platform/controls/Label.h"

#include <QMouseEvent>

Label::Label(QWidget *parent, const QString &caption) : QLabel(caption, parent)
{
    // Captions show names the user typed: "<b>" is text, not markup.
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    emit Change();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off and released outside the label is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a release after each press, so a left double click raises Click, DblClick, Click.
    QLabel::mouseDoubleClickEvent(event);
    emit DblClick();
}
