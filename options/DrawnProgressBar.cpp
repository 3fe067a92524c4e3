/*
 * Shows progress by resizing the face over the back; SetRange has to come before SetValue, because
 * it stores the back's width and the step count that the face's width is worked out from.
 */
#include "options/DrawnProgressBar.h"

#include "platform/controls/controls.h"

#include <QColor>
#include <QWidget>

#include <algorithm>

DrawnProgressBar::DrawnProgressBar(QWidget *frame, QWidget *back, QWidget *face)
    : m_frame(frame), m_back(back), m_face(face)
{
}

void DrawnProgressBar::Format()
{
    m_face->setAutoFillBackground(true);
    setBackColor(m_face, QColor(0, 253, 64));
    place(m_back, 0, 0, Width(m_back), Height(m_back));
    place(m_face, 0, Top(m_face), Width(m_face), Height(m_back));
    place(m_frame, Left(m_frame), Top(m_frame), Width(m_back), Height(m_back) - 100);
}

void DrawnProgressBar::SetRange(qint64 minimum, qint64 maximum)
{
    m_fullWidth = Width(m_back);
    m_minimum = minimum;
    m_step = 1;
    if (minimum == 1)
        m_steps = maximum;
    else
        m_steps = qAbs(maximum - minimum) + (minimum <= 0 ? 1 : 0);
}

void DrawnProgressBar::SetValue(qint64 value)
{
    m_step = qAbs(value - m_minimum) + 1;
    // With a back 3000 wide and SetRange(1, 200), value 50 gives 3000 * 50 / 200 = 750. Dividing
    // first would round the share down to 0.
    const qint64 width = std::min(m_fullWidth, m_fullWidth * m_step / divisor());
    place(m_face, 0, Top(m_face), int(width), Height(m_face));
}

void DrawnProgressBar::Empty()
{
    m_step = 0;
    place(m_face, 0, Top(m_face), 0, Height(m_face));
}

qint64 DrawnProgressBar::percent() const
{
    return m_step * 100 / divisor();
}
