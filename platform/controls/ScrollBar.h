#pragma once

#include <QScrollBar>

// A scroll bar with the Windows scroll bar's events: Change when the value changes by
// code, a click on an arrow or the track, or the end of a thumb drag; Scroll
// while the thumb is dragged.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    int Min() const { return minimum(); }
    void setMin(int value) { setMinimum(value); }
    int Max() const { return maximum(); }
    void setMax(int value) { setMaximum(value); }
    int Value() const { return value(); }
    void setValue(int value) { QScrollBar::setValue(value); }
    int SmallChange() const { return singleStep(); }
    void setSmallChange(int value) { setSingleStep(value); }
    int LargeChange() const { return pageStep(); }
    void setLargeChange(int value) { setPageStep(value); }

signals:
    void Change();
    void Scroll();

private:
    int m_dragStart = 0;
};
