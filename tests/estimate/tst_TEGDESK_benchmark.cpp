/*
 * Takes three timings from one window in a fixed order: loading before it is shown, one
 * synchronous repaint once the show has settled, then 200 moves of the panel. The repaint is the
 * yardstick for the cost of a move.
 */
#include "DeskFixture.h"
#include "support/AppMain.h"

#include "platform/controls/PictureBox.h"

#include <QElapsedTimer>
#include <QtTest>

// The estimate window's load to ready, and a drag of the quick-bid panel
// against one whole-window repaint. A benchmark that reports its figures; it
// asserts none.
class tst_TEGDESK_benchmark : public QObject {
    Q_OBJECT
private slots:
    void loadAndDrag();
};

void tst_TEGDESK_benchmark::loadAndDrag()
{
    DeskFixture fixture;
    QElapsedTimer timer;
    timer.start();
    TEGDESK *desk = Forms::get<TEGDESK>();
    const qint64 loadMs = timer.elapsed();
    desk->show();
    QCoreApplication::processEvents();

    timer.restart();
    desk->repaint();
    const qint64 repaintNs = timer.nsecsElapsed();

    PictureBox *panel = desk->PicQuickBid;
    panel->show();
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(10, 10));
    timer.restart();
    for (int i = 0; i < 200; ++i) {
        // The pointer alternates between x = 9 and x = 11 around the press point at 10, so no two
        // successive moves are alike.
        const QPointF at(10 + (i % 2 ? 1 : -1), 10);
        QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &move);
        // Inside the timed loop, so painting caused by each move is counted.
        QCoreApplication::processEvents();
    }
    const qint64 dragNs = timer.nsecsElapsed();
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(10, 10));
    // Dividing by 200e6 turns nanoseconds for 200 moves into milliseconds per move: 400,000,000 ns
    // gives 2.00 ms. The max avoids dividing by zero.
    qInfo("load to ready: %lld ms; one repaint: %.2f ms; 200 drag moves: %.2f ms (%.2f ms each, %.2fx a repaint)",
          loadMs, repaintNs / 1e6, dragNs / 1e6, dragNs / 200e6, double(dragNs) / 200 / std::max<qint64>(repaintNs, 1));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_benchmark)
#include "tst_TEGDESK_benchmark.moc"
