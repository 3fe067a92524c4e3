// One limit of pixels for every picture, whatever its depth, named in the
// refusal with the figure applied; a picture within it is one the decoders
// take whole, so that it can be drawn and printed.
#include "platform/richtext/RichTextLimits.h"
#include "platform/richtext/RtfPicture.h"
#include "support/AppMain.h"
#include "support/StatedSizePictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>
#include <zlib.h>

namespace {

// A real PNG of 16 bits a sample with alpha, of one colour: its first row
// as it is, every other row "the same as above", deflated as it is made.
QByteArray deepPng(int width, int height, const QRgba64 &colour)
{
    QByteArray head(13, '\0');
    qToBigEndian<quint32>(quint32(width), head.data());
    qToBigEndian<quint32>(quint32(height), head.data() + 4);
    head[8] = 16;
    head[9] = 6;
    const qsizetype row = qsizetype(width) * 8;
    QByteArray first(row + 1, '\0');
    for (int x = 0; x < width; ++x)
        for (int s = 0; s < 4; ++s) {
            const quint16 v = s == 0 ? colour.red() : s == 1 ? colour.green() : s == 2 ? colour.blue() : colour.alpha();
            qToBigEndian<quint16>(v, first.data() + 1 + x * 8 + s * 2);
        }
    QByteArray same(row + 1, '\0');
    same[0] = 2; // Up
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray data, buffer(1 << 20, Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        const QByteArray &line = y == 0 ? first : same;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(line.constData()));
        z.avail_in = uInt(line.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer.data());
            z.avail_out = uInt(buffer.size());
            deflate(&z, y == height - 1 ? Z_FINISH : Z_NO_FLUSH);
            data.append(buffer.constData(), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + StatedSizePictures::pngChunk("IHDR", head)
           + StatedSizePictures::pngChunk("IDAT", data) + StatedSizePictures::pngChunk("IEND", {});
}

} // namespace

class tst_PicturePixelLimit : public QObject {
    Q_OBJECT
private slots:
    void oneLimitWhateverTheDepth_data();
    void oneLimitWhateverTheDepth();
    void deepestPictureTakenIsDrawn();
};

void tst_PicturePixelLimit::oneLimitWhateverTheDepth_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("width");
    const struct {
        const char *name;
        int bits, colourType;
    } depths[] = {{"grey, 1 bit", 1, 0},    {"grey, 8 bits", 8, 0},   {"grey, 16 bits", 16, 0},
                  {"colour, 1 bit", 1, 3},  {"colour, 8 bits", 8, 2}, {"colour, 16 bits", 16, 6}};
    for (const auto &d : depths)
        for (const int width : {19000, 21000}) // by 10000 rows: 190 and 210 megapixels
            QTest::addRow("%s, %d MP", d.name, width / 100) << d.bits << d.colourType << width;
}

void tst_PicturePixelLimit::oneLimitWhateverTheDepth()
{
    QFETCH(int, bits);
    QFETCH(int, colourType);
    QFETCH(int, width);
    const qint64 pixels = qint64(width) * 10000;
    const QByteArray bytes = StatedSizePictures::png(quint32(width), 10000, bits, colourType, 8 * 1024);
    const QString why = rtf::RtfPicture::statedSizeProblem(bytes);
    if (pixels > RichTextLimits::kMaxPicturePixels) {
        QCOMPARE(why, QStringLiteral("It states %1 x 10000 pixels, more than a picture can have to be shown "
                                     "(200 megapixels at most).")
                          .arg(width));
        return;
    }
    QCOMPARE(why, QString());
    // and the decoder takes it whole, at the depth it decodes it to
    rtf::RtfPicture::allowLargestPicture();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QImage::Format format = reader.imageFormat();
    QVERIFY(format != QImage::Format_Invalid);
    const qint64 decoded = (pixels * QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8;
    QVERIFY2(decoded <= qint64(QImageReader::allocationLimit()) << 20,
             qPrintable(QStringLiteral("%1 MB as %2").arg(decoded >> 20).arg(int(format))));
}

// A PNG of 16 bits a sample with alpha decodes to eight bytes a pixel: one
// of 105 megapixels (840 MB decoded) is drawn whole.
void tst_PicturePixelLimit::deepestPictureTakenIsDrawn()
{
    const QByteArray bytes = deepPng(10240, 10240, QRgba64::fromRgba64(0xffff, 0x8000, 0x0000, 0xffff));
    QCOMPARE(rtf::RtfPicture::statedSizeProblem(bytes), QString());
    rtf::Picture picture;
    picture.kind = QStringLiteral("pngblip");
    picture.data = bytes;
    QImage whole = rtf::RtfPicture::image(picture);
    QCOMPARE(whole.size(), QSize(10240, 10240));
    const QColor c = whole.pixelColor(10239, 10239);
    QVERIFY2(c.red() == 255 && std::abs(c.green() - 128) <= 1 && c.blue() == 0, qPrintable(c.name()));
}

TEGWELL_TEST_MAIN(tst_PicturePixelLimit)
#include "tst_PicturePixelLimit.moc"
