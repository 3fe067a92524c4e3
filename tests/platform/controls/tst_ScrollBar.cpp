#include "platform/controls/ScrollBar.h"
#include "support/AppMain.h"

#include <QtTest>

// The Windows scroll bar's events: Change for code, arrows and track; Scroll while dragging.
class tst_ScrollBar : public QObject {
    Q_OBJECT
private slots:
    void changeAndScroll();
};

void tst_ScrollBar::changeAndScroll()
{
    ScrollBar bar(Qt::Horizontal);
    bar.resize(200, 17);
    QCOMPARE(bar.Max(), 32767);
    QCOMPARE(bar.SmallChange(), 1);
    QCOMPARE(bar.LargeChange(), 1);
    bar.setMax(65);
    bar.setSmallChange(11);
    bar.setLargeChange(11);
    QSignalSpy change(&bar, &ScrollBar::Change);
    QSignalSpy scroll(&bar, &ScrollBar::Scroll);
    bar.setValue(20);
    QCOMPARE(change.size(), 1);
    bar.setValue(20);   // the same value again: no change
    QCOMPARE(change.size(), 1);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(bar.Value(), 31);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(bar.Value(), 42);
    QCOMPARE(change.size(), 3);
    bar.setMax(30);   // a smaller range moves the value with it
    QCOMPARE(bar.Value(), 30);
    QCOMPARE(change.size(), 4);

    bar.setSliderDown(true);
    bar.setSliderPosition(10);
    bar.setSliderPosition(5);
    QCOMPARE(scroll.size(), 2);
    QCOMPARE(change.size(), 4);
    bar.setSliderDown(false);
    QCOMPARE(change.size(), 5);
    QCOMPARE(bar.Value(), 5);
    QCOMPARE(scroll.size(), 2);
}

TEGWELL_TEST_MAIN(tst_ScrollBar)
#include "tst_ScrollBar.moc"
