/*
 * Prints pictures and widgets through a recording printer device and compares the lines it writes
 * with the page and picture rectangles expected, in twips. Each print test makes a fresh device,
 * gives it to a Printer, sets scale mode and orientation, calls WindowImage and reads the
 * transcript. The capture test needs no printer: it checks the size and content of images taken of
 * a label.
 */
#include "PrinterTestUtil.h"
#include "support/AppMain.h"
#include "platform/printer/Printer.h"
#include "platform/printer/WindowImage.h"

#include <QClipboard>
#include <QLabel>
#include <QtTest>

using namespace printertest;

namespace {

// Letter with a quarter inch unprintable on every side: 8 x 10.5 in printable.
std::shared_ptr<RecordingPrinterDevice> quarterInchPrinter()
{
    auto fake = RecordingPrinterDevice::fake("Office Laser");
    // The unprintable edge is 360 twips a side, so Letter leaves 12240 - 720 = 11520 by 15840 -
    // 720 = 15120, the area the expected rectangles are worked out on.
    fake.offsetDots = QPoint(150, 150);
    return std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{fake});
}

} // namespace

class tst_WindowImage : public QObject {
    Q_OBJECT
private slots:
    void pictureFitsThePage_data();
    void pictureFitsThePage();
    void formIsCapturedWholeAtItsOwnSize();
    void boxPrintsCentredAtItsOwnSize_data();
    void boxPrintsCentredAtItsOwnSize();
};

void tst_WindowImage::pictureFitsThePage_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("scaleMode");
    QTest::addColumn<QString>("drawn");
    // 800 x 600 px on 8 x 10.5 in prints 8 x 6 in; the own sizes are whole
    // HiMetric (21167 x 15875), so the height falls a hair short of 8640.
    QTest::newRow("wide: full width") << QSize(800, 600) << 1 << "dst=0,0,11520,8639.86";
    // Here the height is the limit: 15120 * 15875 / 21167 = 11339.82, where the pixel ratio alone
    // would give 11340.
    QTest::newRow("tall: full height") << QSize(600, 800) << 1 << "dst=0,0,11339.82,15120";
    QTest::newRow("the page's own ratio") << QSize(768, 1008) << 1 << "dst=0,0,11520,15120";
    // Scale mode 3 counts in pixels, yet the rectangle equals that of the first row: the caller's
    // units must not reach the drawn size.
    QTest::newRow("printer in pixels") << QSize(800, 600) << 3 << "dst=0,0,11520,8639.86";
}

// Landscape is turned to portrait before the page opens, and the job stays
// open for the caller to end.
void tst_WindowImage::pictureFitsThePage()
{
    QFETCH(QSize, pixels);
    QFETCH(int, scaleMode);
    QFETCH(QString, drawn);
    auto device = quarterInchPrinter();
    Printer p(device, 0);
    p.setOrientation(2);
    p.setScaleMode(scaleMode);
    WindowImage::PrintPictureToFitPage(p, picture(pixels.width(), pixels.height()));
    QCOMPARE(p.Orientation(), 1);
    QVERIFY(p.jobOpen());
    // The page line is checked as well as the Printer's property, since it shows the orientation
    // the page was really opened with.
    const QStringList lines = device->transcript().split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.at(1).startsWith("PAGE 1 paper=1 orient=1 "), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).startsWith("PICT " + drawn + " src=0,0,"), qPrintable(lines.at(2)));
    QCOMPARE(lines.last(), QStringLiteral("OPEN"));
}

void tst_WindowImage::formIsCapturedWholeAtItsOwnSize()
{
    QLabel form;
    form.resize(201, 99);
    form.setAutoFillBackground(true);
    form.setStyleSheet("background: blue");
    const QImage whole = WindowImage::CaptureForm(&form);
    // A dense screen gives more pixels than the widget's size, so the size is compared after
    // dividing by the image's pixel ratio.
    QCOMPARE(whole.size() / whole.devicePixelRatio(), QSize(201, 99));
    QCOMPARE(whole.pixelColor(200, 98), QColor(Qt::blue));
    const QImage part = WindowImage::CaptureWindowImage(&form, true, 10, 10, 40, 30);
    QCOMPARE(part.size() / part.devicePixelRatio(), QSize(40, 30));
    const QImage framed = WindowImage::CaptureWindowImage(&form, false, 0, 0, 40, 30);
    QCOMPARE(framed.size() / framed.devicePixelRatio(), QSize(40, 30));
    QVERIFY(WindowImage::CaptureForm(nullptr).isNull());
    QVERIFY(WindowImage::CaptureWindowImage(&form, true, 0, 0, 0, 10).isNull());
}

void tst_WindowImage::boxPrintsCentredAtItsOwnSize_data()
{
    QTest::addColumn<int>("scaleMode");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("drawn");
    // 200 x 100 px is 3000 x 1500 twips, centred on 11520 x 15120.
    QTest::newRow("portrait") << 1 << 1 << "PICT dst=4260,6810,3000,1500 src=0,0,3000,1500 img=200x100";
    QTest::newRow("printer in pixels") << 3 << 1 << "PICT dst=4260,6810,3000,1500 src=0,0,3000,1500 img=200x100";
    // The page's sides swap and the box stays unturned: (15120 - 3000) / 2 = 6060 and (11520 -
    // 1500) / 2 = 5010.
    QTest::newRow("landscape") << 1 << 2 << "PICT dst=6060,5010,3000,1500 src=0,0,3000,1500 img=200x100";
}

// A worksheet tab, rendered rather than read from the screen, so the
// clipboard keeps what it held.
void tst_WindowImage::boxPrintsCentredAtItsOwnSize()
{
    QFETCH(int, scaleMode);
    QFETCH(int, orientation);
    QFETCH(QString, drawn);
    QGuiApplication::clipboard()->setText("kept");
    QLabel box;
    box.resize(200, 100);
    auto device = quarterInchPrinter();
    Printer p(device, 0);
    p.setScaleMode(scaleMode);
    p.setOrientation(orientation);
    WindowImage::PrintPicFromScreen(p, &box);
    p.EndDoc();
    const QStringList picts = device->transcript().split('\n').filter("PICT");
    QCOMPARE(picts.size(), 1);
    QVERIFY2(picts.at(0).startsWith(drawn), qPrintable(picts.at(0)));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(errorOf([&] { WindowImage::PrintPicFromScreen(p, nullptr); }), 481);
}

TEGWELL_TEST_MAIN(tst_WindowImage)
#include "tst_WindowImage.moc"
