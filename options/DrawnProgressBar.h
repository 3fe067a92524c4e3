#pragma once

#include <QtGlobal>

class QWidget;

// The progress bar the options and update windows draw themselves: a face
// label that grows across a back label inside a frame. Counts are 64-bit so
// that a byte count of a large download still gives the right share.
class DrawnProgressBar {
public:
    DrawnProgressBar(QWidget *frame, QWidget *back, QWidget *face);

    // Colours the face and fits the face and the frame to the back.
    void Format();
    // A minimum of 1 gives maximum steps; any other gives |maximum - minimum|
    // steps, one more when the minimum is 0 or less. The bar starts at step 1.
    void SetRange(qint64 minimum, qint64 maximum);
    // The face covers value's share of the back (never more than all of it).
    void SetValue(qint64 value);
    // The face covers nothing, as before the first value.
    void Empty();

    qint64 steps() const { return m_steps; }
    // The options window's backup events change the step count between runs.
    void setSteps(qint64 steps) { m_steps = steps; }
    qint64 step() const { return m_step; }
    // The whole percentage the face shows.
    qint64 percent() const;

private:
    qint64 divisor() const { return m_steps > 0 ? m_steps : 1; }

    QWidget *m_frame;
    QWidget *m_back;
    QWidget *m_face;
    qint64 m_fullWidth = 0;
    qint64 m_minimum = 0;
    qint64 m_step = 0;
    qint64 m_steps = 1;
};
