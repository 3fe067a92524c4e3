// Pictures in a box: decoded once however often drawn, shared by the copies
// the box makes, freed when they leave, and a picture whose header states a
// size no decoder takes is named and laid out small.
#include "platform/richtext/RichTextBox.h"
#include "support/AppMain.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextPager.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"
#include "support/MemoryUse.h"
#include "support/StatedSizePictures.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray photo(int width, int height, QColor color = QColor(90, 120, 160))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return encoded(image, "JPEG");
}

QByteArray documentWith(const QList<QByteArray> &pictures, int lines = 40)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (const QByteArray &p : pictures) {
        const QSize size = QImage::fromData(p).size();
        rtf += "{\\pict\\jpegblip\\picw" + QByteArray::number(size.width()) + "\\pich"
               + QByteArray::number(size.height()) + "\\picwgoal2880\\pichgoal2160 " + p.toHex() + "}\\par ";
    }
    for (int i = 0; i < lines; ++i)
        rtf += "The ridge vent runs the whole length of the roof.\\par ";
    return rtf + "}";
}

} // namespace

class tst_RichTextPictures : public QObject {
    Q_OBJECT
private slots:
    void decodedOnceWhateverDrawsIt();
    void printedAtThePapersResolution_data();
    void printedAtThePapersResolution();
    void freedWhenItLeavesTheDocument();
    void statedSizeProblem_data();
    void statedSizeProblem();
    void pictureNoDecoderTakesIsKeptAndDrawnSmall_data();
    void pictureNoDecoderTakesIsKeptAndDrawnSmall();
    void memoryProblem_data();
    void memoryProblem();
    void largePhotoHeldAtItsShownSize();
};

// Showing, repainting, typing, scrolling, copying, the pager's preview and
// a PDF all draw from the one decode of each picture; the same picture
// twice is decoded once.
void tst_RichTextPictures::decodedOnceWhateverDrawsIt()
{
    RichTextBox box;
    box.resize(500, 400);
    const QByteArray a = photo(640, 480), b = photo(320, 240, Qt::darkGreen);
    box.setTextRTFBytes(documentWith({a, b, a}));
    const qint64 before = rtf::RtfPicture::decodeCount();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (int i = 0; i < 10; ++i)
        box.viewport()->repaint();
    QCOMPARE(rtf::RtfPicture::decodeCount() - before, 2);
    // the shown copy sits where the picture is laid out, whole
    const QImage shown = box.viewport()->grab().toImage();
    for (const QPoint at : {QPoint(12, 12), QPoint(176, 128)}) {
        const QColor c = shown.pixelColor(at);
        QVERIFY2(std::abs(c.red() - 90) < 12 && std::abs(c.blue() - 160) < 12, qPrintable(c.name()));
    }

    box.setFocus();
    box.setSelStart(int(box.Text().size()));
    QTest::keyClicks(&box, QStringLiteral("gutters"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    box.setSelStart(0);
    QTest::keyClicks(&box, QStringLiteral("x"));
    box.Undo();
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    box.viewport()->repaint();
    box.verticalScrollBar()->setValue(0);
    box.viewport()->repaint();

    RichTextPager pager(box.richDocument(), 6 * 1440);
    QImage preview(600, 900, QImage::Format_RGB32);
    QPainter onPreview(&preview);
    pager.drawPage(&onPreview, QRectF(0, 0, 600, 900), pager.paginate(9 * 1440).first(), 9 * 1440);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    QPainter onPaper(&writer);
    pager.drawPage(&onPaper, QRectF(0, 0, writer.width(), writer.height()), pager.paginate(9 * 1440).first(),
                   9 * 1440);
    onPaper.end();
    QCOMPARE(rtf::RtfPicture::decodeCount() - before, 2);
}

void tst_RichTextPictures::printedAtThePapersResolution_data()
{
    QTest::addColumn<QSize>("own");
    QTest::addColumn<QSize>("printed");
    QTest::newRow("more than 300 an inch, proportions its own") << QSize(1234, 987) << QSize(600, 479);
    QTest::newRow("a 48-megapixel photo") << QSize(8000, 6000) << QSize(600, 450);
    // an eighth a side, a tenth over 300 an inch: read so for nothing
    QTest::newRow("a JPEG its decoder reads at an eighth") << QSize(4900, 3675) << QSize(613, 460);
    QTest::newRow("fewer than 300 an inch: all of them") << QSize(400, 300) << QSize(400, 300);
}

// Paper gets a photo's pixels up to 300 an inch at the size it is printed
// (two inches wide), whatever copy the screen shows.
void tst_RichTextPictures::printedAtThePapersResolution()
{
    QFETCH(QSize, own);
    QFETCH(QSize, printed);
    RichTextBox box;
    box.resize(300, 200);
    box.setTextRTFBytes(documentWith({photo(own.width(), own.height())}, 0));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    RichTextPager pager(box.richDocument(), 6 * 1440);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        QCOMPARE(writer.logicalDpiX(), 1200);
        QPainter p(&writer);
        pager.drawPage(&p, QRectF(0, 0, 6 * 1200, 9 * 1200), pager.paginate(9 * 1440).first(), 9 * 1440);
    }
    QStringList images;
    static const QRegularExpression image(QStringLiteral("/Width (\\d+)\\s*/Height (\\d+)"));
    for (const QRegularExpressionMatch &m : image.globalMatch(QString::fromLatin1(pdf.data())))
        images << m.captured(1) + QLatin1Char('x') + m.captured(2);
    QCOMPARE(images, QStringList{QStringLiteral("%1x%2").arg(printed.width()).arg(printed.height())});
}

void tst_RichTextPictures::freedWhenItLeavesTheDocument()
{
    RichTextBox box;
    box.resize(400, 300);
    box.setTextRTFBytes(documentWith({photo(200, 100)}, 2));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    RichTextDocument *doc = box.richDocument();
    QTRY_COMPARE(doc->heldPictures(), 1);
    box.setText(QStringLiteral("no pictures now"));
    QTRY_COMPARE(doc->heldPictures(), 0);
    // drawn again, it is decoded again: nothing kept it
    const qint64 before = rtf::RtfPicture::decodeCount();
    box.setTextRTFBytes(documentWith({photo(200, 100)}, 2));
    box.viewport()->repaint();
    QCOMPARE(rtf::RtfPicture::decodeCount() - before, 1);
}

void tst_RichTextPictures::statedSizeProblem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem"); // a word the reason holds, or empty
    QTest::newRow("PNG 60000 x 60000 in a few bytes") << StatedSizePictures::png(60000, 60000) << "shown";
    QTest::newRow("JPEG 60000 x 60000 in a few bytes") << StatedSizePictures::jpeg(60000, 60000) << "shown";
    QTest::newRow("PNG 2000 x 2000 in a few bytes") << StatedSizePictures::png(2000, 2000) << "damaged";
    QTest::newRow("JPEG 5000 x 5000 in a few bytes") << StatedSizePictures::jpeg(5000, 5000) << "damaged";
    QImage white(4000, 3000, QImage::Format_Mono);
    white.fill(1);
    QTest::newRow("white 12 MP PNG, packed tight") << encoded(white, "PNG") << QString();
    QTest::newRow("a photo") << photo(640, 480) << QString();
    QTest::newRow("no picture") << QByteArray("not a picture") << QString();
}

void tst_RichTextPictures::statedSizeProblem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const QString why = rtf::RtfPicture::statedSizeProblem(bytes);
    if (problem.isEmpty()) {
        QCOMPARE(why, QString());
        return;
    }
    QVERIFY2(why.contains(problem), qPrintable(why));
    QVERIFY2(why.contains(QLatin1String("pixels")), qPrintable(why));
}

void tst_RichTextPictures::pictureNoDecoderTakesIsKeptAndDrawnSmall_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("PNG") << StatedSizePictures::png(60000, 60000) << QByteArray("pngblip");
    QTest::newRow("JPEG") << StatedSizePictures::jpeg(60000, 60000) << QByteArray("jpegblip");
}

// A saved document holding one: its bytes go back out as they came in, it
// takes a small box's room and draws without decoding at each paint.
void tst_RichTextPictures::pictureNoDecoderTakesIsKeptAndDrawnSmall()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, kind);
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                           "\\viewkind4\\uc1\\pard\\f0\\fs20 "
                           + StatedSizePictures::pict(bytes, kind) + "\\par\r\n}\r\n";
    RichTextBox box;
    box.resize(400, 300);
    box.setTextRTFBytes(rtf);
    const rtf::Document saved = rtf::RtfReader::read(box.TextRTFBytes());
    QCOMPARE(saved.blocks.value(0).paragraph.runs.value(0).picture.data, bytes);
    QCOMPARE(saved.blocks.value(0).paragraph.runs.value(0).picture.goalw, 900000);
    const qint64 before = rtf::RtfPicture::decodeCount();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (int i = 0; i < 5; ++i)
        box.viewport()->repaint();
    QVERIFY(rtf::RtfPicture::decodeCount() - before <= 1);
    const QSizeF laidOut = box.document()->documentLayout()->blockBoundingRect(box.document()->begin()).size();
    QVERIFY2(laidOut.height() < 2 * rtf::RtfPicture::kProblemSide, qPrintable(QString::number(laidOut.height())));
    QVERIFY(box.document()->size().width() < 1000);
}

void tst_RichTextPictures::memoryProblem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<bool>("refused");
    const QByteArray fifty = StatedSizePictures::jpeg(8160, 6120); // 200 MB decoded
    QTest::newRow("50 MP, 2 GB free") << fifty << qint64(2000) * 1000 * 1000 << false;
    QTest::newRow("50 MP, 300 MB free") << fifty << qint64(300) * 1000 * 1000 << true;
    QTest::newRow("50 MP, free memory not known") << fifty << qint64(-1) << false;
    QTest::newRow("12 MP, 300 MB free") << StatedSizePictures::jpeg(4000, 3000) << qint64(300) * 1000 * 1000 << false;
    QTest::newRow("no picture") << QByteArray("not a picture") << qint64(0) << false;
}

// A photo memory cannot hold, decoded and beside the printer's copy of it,
// is refused in words that name its pixels and the memory free.
void tst_RichTextPictures::memoryProblem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, freeBytes);
    QFETCH(bool, refused);
    const QString why = rtf::RtfPicture::memoryProblem(bytes, freeBytes);
    QCOMPARE(!why.isEmpty(), refused);
    if (refused) {
        QVERIFY2(why.contains(QLatin1String("8160 x 6120 pixels")), qPrintable(why));
        QVERIFY2(why.contains(QLatin1String("286 MB free")), qPrintable(why));
    }
    // Plenty free here: what comes in is refused only for its stated size.
    QCOMPARE(rtf::RtfPicture::insertProblem(bytes), rtf::RtfPicture::statedSizeProblem(bytes));
}

// A 48-megapixel photo shown two inches wide is decoded once, at about its
// shown size, and held so (whole it is 192 MB); the box's pager preview at
// a larger size decodes it once more at that size.
void tst_RichTextPictures::largePhotoHeldAtItsShownSize()
{
    const QByteArray big = photo(8000, 6000);
    RichTextBox box;
    box.resize(500, 400);
    box.setTextRTFBytes(documentWith({big}, 2));
    const qint64 heap = heapInUse();
    const qint64 before = rtf::RtfPicture::decodeCount();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (int i = 0; i < 5; ++i)
        box.viewport()->repaint();
    QCOMPARE(rtf::RtfPicture::decodeCount() - before, 1);
    const QTextImageFormat format = box.document()->begin().begin().fragment().charFormat().toImageFormat();
    QVERIFY(format.isValid());
    const std::shared_ptr<DecodedPicture> held = box.richDocument()->picture(format);
    QVERIFY2(held->heldBytes() > 0 && held->heldBytes() < 1'000'000, qPrintable(QString::number(held->heldBytes())));
    QVERIFY2(heapInUse() - heap < 32'000'000, qPrintable(QString::number(heapInUse() - heap)));
    const QColor shown = box.viewport()->grab().toImage().pixelColor(96, 72);
    QVERIFY2(std::abs(shown.red() - 90) < 12 && std::abs(shown.blue() - 160) < 12, qPrintable(shown.name()));

    RichTextPager pager(box.richDocument(), 6 * 1440);
    QImage preview(1200, 1800, QImage::Format_RGB32);
    {
        QPainter onPreview(&preview);
        pager.drawPage(&onPreview, QRectF(0, 0, 1200, 1800), pager.paginate(9 * 1440).first(), 9 * 1440);
    }
    QCOMPARE(rtf::RtfPicture::decodeCount() - before, 2);
    QVERIFY2(held->heldBytes() < 4'000'000, qPrintable(QString::number(held->heldBytes())));
    QCOMPARE(held->image().size(), QSize(8000, 6000));
}

TEGWELL_TEST_MAIN(tst_RichTextPictures)
#include "tst_RichTextPictures.moc"
