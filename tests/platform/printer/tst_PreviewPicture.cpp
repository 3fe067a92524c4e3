/*
 * Checks the picture that stands in for a printed page in the preview. Its size comes from a
 * printer's printable area at 96 dpi, it is drawn on in twips at 15 to the pixel, and StretchCopy
 * makes the zoomed copies from its image. WindowImage, which renders a widget into an image, is
 * checked beside it. The last test follows a picture made from a printer into the recording
 * device's transcript, where it must show up without counting as a job.
 */
#include "platform/runtime/AppError.h"
#include "support/AppMain.h"
#include "platform/printer/PreviewPicture.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/printer/WindowImage.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {

// Letter with a quarter inch unprintable on every side: 8 x 10.5 in printable.
std::shared_ptr<RecordingPrinterDevice> quarterInchPrinter()
{
    auto fake = RecordingPrinterDevice::fake("Office Laser");
    // The fake printer has 600 dots to the inch, so 150 dots are a quarter inch.
    fake.offsetDots = QPoint(150, 150);
    return std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{fake});
}

} // namespace

class tst_PreviewPicture : public QObject {
    Q_OBJECT
private slots:
    void pictureIsThePrintableAreaAt96Dpi();
    void noPrinterNoPicture();
    void drawsInTwipsAndClears();
    void zoomCopies_data();
    void zoomCopies();
    void failedStretchReturnsFalse();
    void windowImageIsTheWindowsOwnRendering();
    void previewPagesShowInTheTranscript();
};

void tst_PreviewPicture::pictureIsThePrintableAreaAt96Dpi()
{
    Printer p(quarterInchPrinter(), 0);
    // Letter is 12240 x 15840 twips; less 360 on each side that leaves 11520 x 15120, and at 15
    // twips to the pixel 768 x 1008.
    QCOMPARE(PreviewPicture(p).size(), QSize(768, 1008));
    p.setOrientation(2);
    QCOMPARE(PreviewPicture(p).size(), QSize(1008, 768));
    const Printer defaultOffsets(std::make_shared<RecordingPrinterDevice>(
                                     QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake("x")}),
                                 0);
    // 11664 / 15 is 777.6 and 15264 / 15 is 1017.6; both go to the nearest whole pixel, not down.
    QCOMPARE(PreviewPicture(defaultOffsets).size(), QSize(778, 1018));   // 11664 x 15264 twips
    // Measuring the printer for a picture must not open a print job on it.
    QVERIFY(!p.jobOpen());
}

void tst_PreviewPicture::noPrinterNoPicture()
{
    // A device without printers, and -1 for no printer chosen: there is no page to measure, so the
    // constructor throws and no empty picture is made.
    Printer none(std::make_shared<RecordingPrinterDevice>(), -1);
    try {
        PreviewPicture picture(none);
        QFAIL("no failure");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 484);
    }
}

void tst_PreviewPicture::drawsInTwipsAndClears()
{
    PreviewPicture picture(QSize(200, 100));
    QRectF area;
    picture.drawWith("page", [&](QPainter &painter, const QRectF &r) {
        area = r;
        painter.fillRect(QRectF(0, 0, 1500, 1500), Qt::black);   // 100 x 100 px
    });
    // The area is the picture's size in twips: 200 x 15 by 100 x 15.
    QCOMPARE(area, QRectF(0, 0, 3000, 1500));
    QCOMPARE(picture.image().pixelColor(50, 50), QColor(Qt::black));
    // This pixel lies to the right of the black square, so it shows that the picture starts out
    // white.
    QCOMPARE(picture.image().pixelColor(150, 50), QColor(Qt::white));
    picture.Cls();
    QCOMPARE(picture.image().pixelColor(50, 50), QColor(Qt::white));
}

void tst_PreviewPicture::zoomCopies_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("size");
    // Sizes are cut to whole pixels by integer division: at 40 percent, 768 x 1008 gives 307 x
    // 403.
    for (int percent : {100, 75, 50, 40, 25})
        QTest::newRow(qPrintable(QString::number(percent)))
            << percent << QSize(768 * percent / 100, 1008 * percent / 100);
}

void tst_PreviewPicture::zoomCopies()
{
    QFETCH(int, percent);
    QFETCH(QSize, size);
    PreviewPicture page(QSize(768, 1008));
    page.drawWith("page", [](QPainter &painter, const QRectF &r) { painter.fillRect(r, Qt::blue); });
    QImage copy;
    QVERIFY(PreviewPicture::StretchCopy(page.image(), size, copy));
    QCOMPARE(copy.size(), size);
    // The page is one flat colour, so scaling must leave the middle pixel exactly blue.
    QCOMPARE(copy.pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::blue));
    Q_UNUSED(percent);
}

void tst_PreviewPicture::failedStretchReturnsFalse()
{
    // Starts at 3 x 3, a size neither call asks for, so any change to the target would show.
    QImage copy(3, 3, QImage::Format_RGB32);
    QVERIFY(!PreviewPicture::StretchCopy(QImage(), QSize(10, 10), copy));
    // The source is good here, but a width of zero leaves nothing to copy into.
    QVERIFY(!PreviewPicture::StretchCopy(PreviewPicture(QSize(10, 10)).image(), QSize(0, 10), copy));
    QCOMPARE(copy.size(), QSize(3, 3));   // the target is left as it was
}

// A hidden window still gives its picture; its own size counts 96 dpi pixels.
void tst_PreviewPicture::windowImageIsTheWindowsOwnRendering()
{
    // The label is never shown. The style sheet gives it a known colour, so the test can tell a
    // real rendering from a blank image.
    QLabel window;
    window.resize(200, 100);
    window.setAutoFillBackground(true);
    window.setStyleSheet("background: red");
    window.move(-12000, 0);
    const QImage whole = WindowImage::capture(&window);
    // On a screen with a pixel ratio of 2 the image would hold 400 x 200 pixels; dividing by the
    // ratio gives the window's own size again.
    QCOMPARE(whole.size() / whole.devicePixelRatio(), QSize(200, 100));
    QCOMPARE(whole.pixelColor(10, 10), QColor(Qt::red));
    const QImage part = WindowImage::capture(&window, QRect(50, 20, 30, 40));
    QCOMPARE(part.size() / part.devicePixelRatio(), QSize(30, 40));
    // There are 2540 himetric units to the inch, so 200 pixels at 96 dpi come to about 5291.7.
    QCOMPARE(WindowImage::himetricSize(whole), QSizeF(200 * 2540 / 96.0, 100 * 2540 / 96.0));
    QVERIFY(WindowImage::capture(nullptr).isNull());
}

// The preview walks its pages on a picture of the printer's printable area;
// the recorder shows that between the jobs, and none of it is a job.
void tst_PreviewPicture::previewPagesShowInTheTranscript()
{
    auto device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake("Office Laser")});
    Printer p(device, 0);
    // A real job runs first and is ended, so the transcript can show the picture's lines after END
    // and outside any job.
    p.Line(0, 0, 100, 0);
    p.EndDoc();
    PreviewPicture page(p);
    // The callback draws nothing: the recorder writes the given name on a RICH line, so the name
    // alone is enough to follow the page.
    page.drawWith("cp=0..1732 rc=1152,1152,10512,14112", [](QPainter &, const QRectF &) {});
    page.Cls();
    page.drawWith("cp=1732..2010 rc=1152,1152,10512,14112", [](QPainter &, const QRectF &) {});
    // Made from a bare size, this picture has no printer to report to, so its Cls and drawWith
    // must add no lines to the transcript.
    PreviewPicture unrecorded(QSize(20, 20));   // made for no printer
    unrecorded.Cls();
    unrecorded.drawWith("none", [](QPainter &, const QRectF &) {});

    const QStringList expected = {
        "JOB printer=\"Office Laser\" copies=1",
        "PAGE 1 paper=1 orient=1 sheet=12240x15840 printable=11664x15264 offset=288,288",
        "LINE 0,0 100,0 #000000",
        "END",
        "TARGET picture 778x1018",
        "RICH cp=0..1732 rc=1152,1152,10512,14112",
        "CLS",
        "RICH cp=1732..2010 rc=1152,1152,10512,14112",
    };
    QCOMPARE(device->transcript().split('\n', Qt::SkipEmptyParts), expected);
    // Only the Line and EndDoc at the top make a job; the two preview pages leave the count at 1.
    QCOMPARE(device->jobCount(), 1);
    QVERIFY(!p.jobOpen());
}

TEGWELL_TEST_MAIN(tst_PreviewPicture)
#include "tst_PreviewPicture.moc"
