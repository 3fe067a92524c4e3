/*
 * Checks a speech balloon's geometry and colours as bare numbers and pixels, without showing a
 * window. A screen point picks a pointer corner from 1 to 4, the corner places the window and its
 * two pointer triangles, and the regions, shadow layers and mixing rule come together in the
 * painted image. Corner 0 stands for a balloon without a pointer. The geometry and paint tests
 * share one window size, 341 x 183, so their numbers can be compared with each other.
 */
#include "ui/BalloonShape.h"
#include "support/AppMain.h"

#include <QPainter>
#include <QtTest>

using namespace BalloonShape;

class tst_BalloonShape : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first to fill the table, then runs the slot of the
    // same name once per row.
    void cornerAndPlace_data();
    void cornerAndPlace();
    void regionSizes();
    void pointerTriangles_data();
    void pointerTriangles();
    void shadeAndLayers();
    void alphaShadowOverWhite();
    void paintedBalloon();
};

void tst_BalloonShape::cornerAndPlace_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("topLeft");
    // Screen 1024 x 768, window 341 x 183.
    QTest::newRow("middle counts as left upper") << QPoint(512, 384) << 4 << QPoint(470, 384);
    // On the left side the window starts 42 pixels before the point, 100 - 42 = 58. On the right
    // side it ends 42 pixels past it, so it starts at 900 + 42 - 341 = 601. Upper corners put the
    // window's top at the point, lower ones its bottom.
    QTest::newRow("left upper") << QPoint(100, 100) << 4 << QPoint(58, 100);
    QTest::newRow("right upper") << QPoint(900, 100) << 2 << QPoint(900 + 42 - 341, 100);
    QTest::newRow("right lower") << QPoint(900, 700) << 1 << QPoint(900 + 42 - 341, 700 - 183);
    QTest::newRow("left lower") << QPoint(100, 700) << 3 << QPoint(58, 700 - 183);
    QTest::newRow("just right of middle") << QPoint(513, 384) << 2 << QPoint(513 + 42 - 341, 384);
    // The result is not pulled back onto the screen: -50 - 42 = -92 and 5000 - 183 = 4817.
    QTest::newRow("off the screen") << QPoint(-50, 5000) << 3 << QPoint(-92, 5000 - 183);
}

void tst_BalloonShape::cornerAndPlace()
{
    QFETCH(QPoint, point);
    QFETCH(int, corner);
    QFETCH(QPoint, topLeft);
    const QSize window(341, 183);
    QCOMPARE(pointerCorner(point, QSize(1024, 768)), corner);
    const QPoint placed = windowTopLeft(corner, point, window);
    QCOMPARE(placed, topLeft);
    // The tip of the outer triangle lands next to the point.
    const QPolygon outer = outerPointer(corner, window).translated(placed);
    // Offset from the point to the tip, indexed by corner; entry 0 only fills the gap. QPolygon
    // takes contains() from QList, so the tip must be an exact vertex, not just lie inside. For
    // corner 1 the point is at (299, 183) in the window, and (6, -9) leads to the vertex (305,
    // 174).
    const QPoint tips[5] = {{}, {6, -9}, {4, 0}, {-1, -9}, {-2, 0}};
    QVERIFY(outer.contains(point + tips[corner]));
}

void tst_BalloonShape::regionSizes()
{
    const QSize w(341, 183);
    QCOMPARE(mainRegion(w).boundingRect(), QRect(0, 20, 327, 131));
    QCOMPARE(shadowRegion(w).boundingRect(), QRect(11, 29, 325, 131));
    // Rounded corners are cut off, the middle is filled.
    QVERIFY(!mainRegion(w).contains(QPoint(0, 20)));
    // The last pixel of the bounding box: 0 + 327 - 1 = 326 and 20 + 131 - 1 = 150.
    QVERIFY(!mainRegion(w).contains(QPoint(326, 150)));
    QVERIFY(mainRegion(w).contains(QPoint(0, 85)));
    QVERIFY(mainRegion(w).contains(QPoint(160, 20)));
    QVERIFY(!shadowRegion(w).contains(QPoint(11, 29)));
    QVERIFY(shadowRegion(w).contains(QPoint(335, 95)));
    // Without a pointer nothing reaches above the balloon's top.
    QCOMPARE(shape(w, true, 0).boundingRect(), QRect(0, 20, 336, 140));
    QVERIFY(shape(w, true, 4).boundingRect().top() <= 1);
    // The outer pointer's lowest vertex is at 183 - 9 = 174, and the filled region ends one row
    // above it, at 173.
    QCOMPARE(shape(w, true, 1).boundingRect().bottom(), 183 - 9 - 1);
    QCOMPARE(shape(w, false, 0), mainRegion(w));
}

void tst_BalloonShape::pointerTriangles_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("inner");
    const int W = 341, H = 183;
    // Both corner points of these rectangles are inclusive, as in QPolygon::boundingRect(), so the
    // numbers are the outermost vertices themselves.
    QTest::newRow("1 bottom right") << 1 << QRect(QPoint(W - 61, H - 34), QPoint(W - 36, H - 9))
                                    << QRect(QPoint(W - 62, H - 35), QPoint(W - 37, H - 11));
    QTest::newRow("2 top right") << 2 << QRect(QPoint(W - 58, 0), QPoint(W - 38, 20))
                                 << QRect(QPoint(W - 59, 2), QPoint(W - 39, 22));
    QTest::newRow("3 bottom left") << 3 << QRect(QPoint(41, H - 34), QPoint(66, H - 9))
                                   << QRect(QPoint(42, H - 35), QPoint(66, H - 11));
    QTest::newRow("4 top left") << 4 << QRect(QPoint(40, 0), QPoint(60, 20))
                                << QRect(QPoint(41, 3), QPoint(59, 21));
    QTest::newRow("none") << 0 << QRect() << QRect();
}

void tst_BalloonShape::pointerTriangles()
{
    QFETCH(int, corner);
    QFETCH(QRect, outer);
    QFETCH(QRect, inner);
    const QSize w(341, 183);
    QCOMPARE(outerPointer(corner, w).boundingRect(), outer);
    QCOMPARE(innerPointer(corner, w).boundingRect(), inner);
}

void tst_BalloonShape::shadeAndLayers()
{
    // The expected steps change once per pair of layers and fit 180 - 20 * (layer / 2) in whole
    // numbers: layers 17 and 16 give 20, 15 gives 40, 9 gives 100, and 1 and 0 give 180.
    QCOMPARE(layerStep(17), 20);
    QCOMPARE(layerStep(16), 20);
    QCOMPARE(layerStep(15), 40);
    QCOMPARE(layerStep(9), 100);
    QCOMPARE(layerStep(1), 180);
    QCOMPARE(layerStep(0), 180);
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // Lightness 60 over white: 159 next to the balloon, 239 at the outer edge.
    QCOMPARE(ShadePixel(white, black, layerStep(9), 60), qRgb(159, 159, 159));
    QCOMPARE(ShadePixel(white, black, layerStep(1), 60), qRgb(239, 239, 239));
    // Over black the expected values fit channel * (step + lightness) / 256, cut to a whole
    // number: 200 * 160 / 256 = 125, and 100 * 160 / 256 = 62.5 becomes 62.
    QCOMPARE(ShadePixel(qRgb(200, 100, 0), black, 100, 60), qRgb(125, 62, 0));
    // Two real colours mix by both weights.
    QCOMPARE(ShadePixel(qRgb(100, 100, 100), qRgb(200, 200, 200), 128, 0), qRgb(150, 150, 150));
}

void tst_BalloonShape::alphaShadowOverWhite()
{
    const QSize w(341, 183);
    const QImage balloon = paint(w, QColor(0xE0, 0xE0, 0xE0), Qt::black, true, 0, 60);
    QImage onWhite(w, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // The temporary painter ends with this statement, so the pixels read below are finished.
    QPainter(&onWhite).drawImage(0, 0, balloon);
    // Layer 9 (next to the balloon) and layer 1 (outer edge) of the bottom band.
    const int H = w.height();
    // Row 183 - 23 - 9 = 151 is the first below the balloon's body, and row 159 is the shadow's
    // last. The translucent image laid over white must give the same 159 and 239 as ShadePixel.
    QCOMPARE(qRed(onWhite.pixel(150, H - 23 - 9)), 159);
    QCOMPARE(qRed(onWhite.pixel(150, H - 23 - 1)), 239);
    // Right band alike.
    QCOMPARE(qRed(onWhite.pixel(w.width() - 5 - 9, 90)), 159);
    // A lighter shadow with a higher lightness.
    const QImage lighter = paint(w, Qt::white, Qt::black, true, 0, 75);
    QVERIFY(qAlpha(lighter.pixel(150, H - 32)) < qAlpha(balloon.pixel(150, H - 32)));
}

void tst_BalloonShape::paintedBalloon()
{
    const QSize w(341, 183);
    const QColor face(0xE0, 0xE0, 0xE0);
    const QImage image = paint(w, face, Qt::black, true, 4, 60);
    QCOMPARE(image.pixelColor(160, 80), face);
    // The balloon's dark edge along its right and bottom.
    QCOMPARE(image.pixelColor(326, 80), QColor(70, 70, 70));
    // The pointer: black outside, face inside, transparent beside it.
    QCOMPARE(image.pixelColor(40, 1).rgb(), qRgb(0, 0, 0));
    // Row 18 is above the body, which starts at row 20, so the face colour here can only come from
    // the inner triangle.
    QCOMPARE(image.pixelColor(44, 18), face);
    QCOMPARE(qAlpha(image.pixel(100, 5)), 0);
}

TEGWELL_TEST_MAIN(tst_BalloonShape)
#include "tst_BalloonShape.moc"
