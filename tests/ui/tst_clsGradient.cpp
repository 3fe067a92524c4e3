/*
 * Checks a gradient painter that fills an area with parallel one-pixel lines, blending from one
 * colour to another across an angle. The first tests drive a gradient object directly: its angle,
 * colours, blending and pixels. The later ones go through the helpers that take their colours from
 * the current scheme and paint with one gradient shared by the module. That gradient and the
 * global scheme and back colour outlive a test, so a test that depends on them sets them first.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "ui/basGradientNew.h"
#include "ui/clsGradient.h"
#include "platform/system/msgbox.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <QtTest>

class tst_clsGradient : public QObject {
    Q_OBJECT
private slots:
    void angleIsKeptWithinATurn_data();
    void angleIsKeptWithinATurn();
    void systemColoursAreLookedUp();
    void blendColors_data();
    void blendColors();
    void tooSmallAreaPaintsNothing();
    void angleSetsTheDirection_data();
    void angleSetsTheDirection();
    void linesPaintAsDrawnOneByOne_data();
    void linesPaintAsDrawnOneByOne();
    void gradObjPaintsTheSchemeColoursAndClearsFlip_data();
    void gradObjPaintsTheSchemeColoursAndClearsFlip();
    void gradObjPaintsAWindowBackground();
    void paintedAheadAsPaintedOnTheSpot_data();
    void paintedAheadAsPaintedOnTheSpot();
    void tooSmallPaintedAheadIsNoPicture();
};

// Packs a colour with red in the lowest byte, so rgb(1, 2, 3) is 0x030201. Qt's own qRgb keeps red
// above green and blue, so the two forms must not be mixed.
static int rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
static int colourAt(const QImage &img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return rgb(c.red(), c.green(), c.blue());
}

void tst_clsGradient::angleIsKeptWithinATurn_data()
{
    QTest::addColumn<double>("written");
    QTest::addColumn<float>("stored");
    // Whole turns are added or removed until the angle lies from 0 up to but not including 360:
    // -90 becomes 270 and 450 becomes 90.
    QTest::newRow("-90") << -90.0 << 270.0f;
    QTest::newRow("360") << 360.0 << 0.0f;
    QTest::newRow("450") << 450.0 << 90.0f;
    QTest::newRow("720") << 720.0 << 0.0f;
    QTest::newRow("272") << 272.0 << 272.0f;
}

void tst_clsGradient::angleIsKeptWithinATurn()
{
    QFETCH(double, written);
    QFETCH(float, stored);
    clsGradient g;
    QCOMPARE(g.Angle(), 272.0f);
    g.setAngle(written);
    QCOMPARE(g.Angle(), stored);
}

void tst_clsGradient::systemColoursAreLookedUp()
{
    clsGradient g;
    QCOMPARE(g.Color1(), 0x00FFFFD0);
    QCOMPARE(g.Color2(), 0x00400000);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // The top bit marks a system colour and the low byte is its index, here 15, the button face.
    // An index with no colour, such as 25 below, is handed back unchanged.
    g.setColor1(static_cast<int>(0x8000000Fu));
    QCOMPARE(g.Color1(), rgb(face.red(), face.green(), face.blue()));
    g.setColor2(static_cast<int>(0x80000019u));   // no system colour 25
    QCOMPARE(g.Color2(), static_cast<int>(0x80000019u));
}

void tst_clsGradient::blendColors_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected");
    // The step is the difference divided by the count, 255 / 4 = 63.75, which gives 0, 64 and
    // 127.5 rounded to 128. The last entry is then the exact end colour, not the 191 that the step
    // would give.
    QTest::newRow("black to white, halves to even")
        << 0 << rgb(255, 255, 255) << 4
        << QList<int>{0, rgb(64, 64, 64), rgb(128, 128, 128), rgb(255, 255, 255)};
    // The step is 2.5, and the half rounds to the even 2.
    QTest::newRow("black to red 10") << 0 << 10 << 4 << QList<int>{0, 2, 5, 10};
    // Both end colours come back however few are asked for, so the list never has fewer than two
    // entries in these cases and the returned count can exceed the request.
    QTest::newRow("one colour asked") << 0 << 10 << 1 << QList<int>{0, 10};
    QTest::newRow("none asked") << 5 << 7 << 0 << QList<int>{5, 7};
}

void tst_clsGradient::blendColors()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, count);
    QFETCH(QList<int>, expected);
    clsGradient g;
    QList<int> colours;
    QCOMPARE(g.BlendColors(first, last, count, colours), int(expected.size()));
    QCOMPARE(colours, expected);
}

void tst_clsGradient::tooSmallAreaPaintsNothing()
{
    clsGradient g;
    // Either side below 2 pixels makes Draw answer false; 2 by 2 is the smallest area painted.
    for (QSize s : {QSize(1, 50), QSize(50, 1), QSize(0, 0)}) {
        QImage img(s, QImage::Format_RGB32);
        img.fill(Qt::black);
        QVERIFY(!g.Draw(img));
    }
    QImage two(2, 2, QImage::Format_RGB32);
    two.fill(Qt::black);
    QVERIFY(g.Draw(two));
    QWidget *none = nullptr;
    ScriptedMessageBoxes boxes;
    // A missing widget also answers false, but after exactly one message box, which the script
    // answers.
    QVERIFY(!g.Draw(none));
    QCOMPARE(boxes.asked().size(), 1);
}

void tst_clsGradient::angleSetsTheDirection_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPoint>("nearFirst");   // a pixel close to Color1's edge
    QTest::addColumn<QPoint>("nearLast");
    QTest::newRow("0: left to right") << 0.0 << QPoint(1, 50) << QPoint(98, 50);
    QTest::newRow("90: bottom to top") << 90.0 << QPoint(50, 98) << QPoint(50, 1);
    QTest::newRow("180: right to left") << 180.0 << QPoint(98, 50) << QPoint(1, 50);
    QTest::newRow("270: top to bottom") << 270.0 << QPoint(50, 1) << QPoint(50, 98);
    QTest::newRow("272: the program's backgrounds") << 272.0 << QPoint(50, 1) << QPoint(50, 98);
}

void tst_clsGradient::angleSetsTheDirection()
{
    QFETCH(double, angle);
    QFETCH(QPoint, nearFirst);
    QFETCH(QPoint, nearLast);
    clsGradient g;
    g.setColor1(rgb(0, 0, 0));
    g.setColor2(rgb(250, 250, 250));
    g.setAngle(angle);
    QImage img(100, 100, QImage::Format_RGB32);
    // A black to grey blend cannot contain red, so red left behind marks a pixel that no line
    // reached.
    img.fill(Qt::red);
    QVERIFY(g.Draw(img));
    // Every pixel is covered: the lines leave no gaps.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            QVERIFY2(img.pixelColor(x, y) != QColor(Qt::red), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // All three channels are equal in a grey, so the lowest byte is enough to compare.
    const int first = colourAt(img, nearFirst.x(), nearFirst.y()) & 0xFF;
    const int last = colourAt(img, nearLast.x(), nearLast.y()) & 0xFF;
    QVERIFY2(first < 30 && last > 210, qPrintable(QStringLiteral("%1 %2").arg(first).arg(last)));
}

void tst_clsGradient::linesPaintAsDrawnOneByOne_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSize>("size");
    // The angles lie on and around the diagonals, where the sweep changes between sideways and up
    // or down, and the sizes cover wide, tall and tiny pictures: 60 rows in all.
    for (double angle : {0.0, 30.0, 44.9, 45.0, 46.0, 89.0, 135.0, 200.0, 224.0, 272.0, 300.5, 315.0})
        for (QSize size : {QSize(430, 225), QSize(61, 300), QSize(300, 61), QSize(7, 5), QSize(2, 2)})
            QTest::addRow("%g %dx%d", angle, size.width(), size.height()) << angle << size;
}

// Every pixel as the gradient's lines, each a one-pixel line in its own
// colour from one end up to the other, leave it when drawn in turn.
void tst_clsGradient::linesPaintAsDrawnOneByOne()
{
    QFETCH(double, angle);
    QFETCH(QSize, size);
    clsGradient g;
    g.setColor1(rgb(0, 0, 0));
    g.setColor2(rgb(255, 255, 255));
    g.setAngle(angle);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(g.Draw(img));

    // The lines: their ends swept one pixel across the sweep until both lie
    // beyond the picture, as the gradient lays them.
    const int W = size.width(), H = size.height();
    // The halves are whole numbers before they become floats, so a width of 61 has its centre at
    // 30, not 30.5.
    const float cx = float(W / 2), cy = float(H / 2);
    const float d = float(std::max(W, H));
    // Half the diagonal of a square on the longer side, plus one, so a line through the centre
    // reaches past the picture at any angle. A side of 100 gives about 71.7.
    const float r = float((std::sqrt(double(d) * d * 2) + 2) / 2);
    // The lines stand at right angles to the direction of the blend, hence the added 90, wrapped
    // to one turn: 272 becomes 362 and then 2.
    const double a90 = double(g.Angle()) + 90;
    const float turn = float(a90 - 360.0 * std::floor(a90 / 360.0));
    // The narrowing to float matters, because a small difference could round a line end to another
    // pixel and break the exact comparison.
    const float rad = float(turn * 0.017453292519943278);
    const double cs = std::cos(double(rad)), sn = std::sin(double(rad));
    struct Point { float x, y; };
    // Turns a point about the centre. Since y grows downwards, a positive angle turns
    // counterclockwise on screen.
    auto rotated = [&](float px, float py) {
        const float dx = px - cx, dy = py - cy;
        return Point{float(cx + dx * cs + dy * sn), float(cy - dx * sn + dy * cs)};
    };
    const Point p0 = rotated(cx - r, cy), p1 = rotated(cx + r, cy);
    // Steep lines are swept sideways and flat ones up or down, so steps of one pixel leave no
    // gaps. Equal extents count as steep.
    const bool steep = std::abs(p0.y - p1.y) >= std::abs(p0.x - p1.x);
    const float a = g.Angle();
    float ox = 0, oy = 0;
    QPoint step;
    if (steep) {
        // The first line is shifted until it only touches the edge where the sweep starts. Going
        // right, its rightmost end lies at x = 0; going left, its leftmost end lies at x = W.
        const bool rightward = !(a > 90 && a <= 270);
        ox = rightward ? -std::max(p0.x, p1.x) : W - std::min(p0.x, p1.x);
        step = QPoint(rightward ? 1 : -1, 0);
    } else {
        const bool upward = a >= 0 && a <= 180;
        oy = upward ? H - std::min(p0.y, p1.y) : -std::max(p0.y, p1.y);
        step = QPoint(0, upward ? -1 : 1);
    }
    auto round = [](double v) { return int(std::nearbyint(v)); };
    // Ends are stored in pairs, so entries 2i and 2i + 1 belong to line i.
    QList<QPoint> ends{QPoint(round(p0.x + ox), round(p0.y + oy)), QPoint(round(p1.x + ox), round(p1.y + oy))};
    auto beyond = [&](QPoint p) {
        return step.x() > 0 ? p.x() > W : step.x() < 0 ? p.x() < 0 : step.y() > 0 ? p.y() > H : p.y() < 0;
    };
    for (bool done = false; !done;) {
        // Copying the entry two places back moves the first and second end by turns. The check may
        // therefore succeed after only a first end was added, which leaves an odd number of
        // entries.
        ends.append(ends[ends.size() - 2] + step);
        done = beyond(ends[ends.size() - 1]) && beyond(ends[ends.size() - 2]);
    }
    QList<int> colours;
    // An odd number of ends gives a half that rounds to even: 5 ends ask for 2 colours, 7 ends ask
    // for 4. This number sets the blend step, so rounding it differently would change the colours.
    g.BlendColors(g.Color1(), g.Color2(), round(ends.size() / 2.0), colours);
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::red);
    // An unpaired last end is skipped. Later lines paint over earlier ones, so the order counts.
    for (qsizetype i = 0; i + 1 < ends.size(); i += 2) {
        const QPoint from = ends[i], to = ends[i + 1];
        const int dx = std::abs(to.x() - from.x()), dy = -std::abs(to.y() - from.y());
        const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
        const int c = colours[i / 2];
        const QRgb colour = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        int err = dx + dy, x = from.x(), y = from.y();
        // Integer line stepping with dy held negative; the loop stops on the end point without
        // painting it. From (0,0) to (4,2) it paints (0,0), (1,1), (2,1) and (3,2).
        while (x != to.x() || y != to.y()) {
            if (x >= 0 && x < W && y >= 0 && y < H)
                expected.setPixel(x, y, colour);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x += sx; }
            if (e2 <= dx) { err += dx; y += sy; }
        }
    }
    QCOMPARE(img, expected);
}

void tst_clsGradient::gradObjPaintsTheSchemeColoursAndClearsFlip_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    const int back = rgb(10, 20, 30);
    const int white = rgb(255, 255, 255);
    // NormalColor runs from the form's back colour to white and HomeStead the other way round. A
    // name that is not recognised, the empty one included, gets the pale blue pair, and flip swaps
    // the two ends.
    QTest::newRow("NormalColor") << "NormalColor" << false << back << white;
    QTest::newRow("NormalColor flipped") << "NormalColor" << true << white << back;
    QTest::newRow("HomeStead") << "HomeStead" << false << white << back;
    QTest::newRow("Metallic") << "Metallic" << false << rgb(224, 223, 227) << white;
    QTest::newRow("None") << "None" << false << rgb(222, 222, 255) << white;
    QTest::newRow("empty, flipped as the splash paints") << "" << true << white << rgb(222, 222, 255);
    QTest::newRow("case counts") << "normalcolor" << false << rgb(222, 222, 255) << white;
}

void tst_clsGradient::gradObjPaintsTheSchemeColoursAndClearsFlip()
{
    QFETCH(QString, scheme);
    QFETCH(bool, flip);
    QFETCH(int, top);
    QFETCH(int, bottom);
    gColorScheme = scheme;
    gFormBackColor = QColor(10, 20, 30);
    int c1 = 0, c2 = 0;
    // This call must leave flip as it is, since GradObj below still needs it to paint the same
    // order.
    basGradientNew::GradientColors(flip, c1, c2);
    QCOMPARE(c1, top);
    QCOMPARE(c2, bottom);
    QImage img(200, 100, QImage::Format_RGB32);
    GradObj(img, flip);
    // Flip works for one painting only: GradObj takes it by reference and sets it back to false.
    QCOMPARE(flip, false);
    QCOMPARE(basGradientNew::moduleGradient().Angle(), 272.0f);
    // Near the top the colour lies much closer to the first, near the bottom to the last.
    auto distance = [](int a, int b) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d += std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF));
        return d;
    };
    const int atTop = colourAt(img, 100, 2);
    const int atBottom = colourAt(img, 100, 97);
    // The colour must be more than four times closer to its own end than to the other, which
    // allows for the slight tilt at 272 degrees.
    QVERIFY(distance(atTop, top) * 4 < distance(atTop, bottom));
    QVERIFY(distance(atBottom, bottom) * 4 < distance(atBottom, top));
}

void tst_clsGradient::gradObjPaintsAWindowBackground()
{
    gColorScheme = QStringLiteral("Metallic");
    QWidget w;
    w.resize(120, 80);
    bool flip = true;
    GradObj(&w, flip);
    QVERIFY(!flip);
    QVERIFY(w.autoFillBackground());
    const QImage shown = w.grab().toImage();
    // Flipped: white at the top, the scheme's colour at the bottom.
    QVERIFY(shown.pixelColor(60, 1).red() >= 250);
    // Metallic has 224 as its red part, so 230 leaves a little room and still rules out white.
    QVERIFY(shown.pixelColor(60, 78).red() <= 230);
}

void tst_clsGradient::paintedAheadAsPaintedOnTheSpot_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<QSize>("size");
    QTest::newRow("splash, scheme not yet known") << "" << true << QSize(430, 225);
    QTest::newRow("estimate panel, NormalColor") << "NormalColor" << false << QSize(700, 124);
    QTest::newRow("HomeStead, tall") << "HomeStead" << false << QSize(37, 300);
    QTest::newRow("Metallic, flipped, square") << "Metallic" << true << QSize(2, 2);
}

void tst_clsGradient::paintedAheadAsPaintedOnTheSpot()
{
    QFETCH(QString, scheme);
    QFETCH(bool, flip);
    QFETCH(QSize, size);
    gColorScheme = scheme;
    gFormBackColor = QColor(10, 20, 30);
    // Clearing the shared colour makes sure that the value read after painting was set by that
    // painting.
    basGradientNew::moduleGradient().setColor1(0);
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::white);
    // GradObj clears the flag it is given, so it gets a copy and flip keeps its value for the
    // second painting.
    bool flipNow = flip;
    GradObj(expected, flipNow);
    const int schemeColor1 = basGradientNew::moduleGradient().Color1();
    basGradientNew::moduleGradient().setColor1(0);

    std::future<QImage> ahead = basGradientNew::paintAhead(size, Qt::white, flip);
    // The colours are taken at once: the scheme may change before the worker runs.
    QCOMPARE(flip, false);
    // Read before the future is waited for, so the shared gradient must already hold its colour
    // when paintAhead returns.
    QCOMPARE(basGradientNew::moduleGradient().Color1(), schemeColor1);
    gColorScheme = QStringLiteral("Metallic-changed");
    // Waits for the worker, then compares each pixel with the picture painted directly.
    QCOMPARE(ahead.get(), expected);
}

void tst_clsGradient::tooSmallPaintedAheadIsNoPicture()
{
    for (QSize s : {QSize(1, 50), QSize(50, 1), QSize(0, 0)}) {
        bool flip = false;
        // The future still delivers a result for such a size, a null image, so a caller has to
        // test for that before using it.
        QVERIFY(basGradientNew::paintAhead(s, Qt::white, flip).get().isNull());
    }
}

TEGWELL_TEST_MAIN(tst_clsGradient)
#include "tst_clsGradient.moc"
