/*
 * Raises Scroll for value changes while the thumb is held and Change for others, with a closing
 * Change after a drag.
 */
#include "platform/controls/ScrollBar.h"

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    setRange(0, 32767);
    setSingleStep(1);
    setPageStep(1);
    setTracking(true);
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (isSliderDown())
            emit Scroll();
        else
            emit Change();
    });
    // A drag from 5 back to 5 ends without Change.
    connect(this, &QScrollBar::sliderPressed, this, [this] { m_dragStart = value(); });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (value() != m_dragStart)
            emit Change();
    });
}
