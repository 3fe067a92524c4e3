/*
 * Pins the stored picture format from two sides: small pictures built in memory are checked
 * against hand-written bytes in both directions, and the resources under :/picture are checked
 * against the PNGs they were made from. The reader takes an address and a length, and the picture
 * it gives back can use the bytes at that address as its pixels, so a buffer has to outlive the
 * picture read from it. Equality of two QImages covers neither texts nor resolution, which is why
 * those are compared separately.
 */
#include "app/ProgramPicture.h"
#include "app/ProgramPictureFormat.h"
#include "support/AppMain.h"

#include <QDirIterator>
#include <QResource>
#include <QtTest>

class tst_ProgramPicture : public QObject {
    Q_OBJECT
private slots:
    void storedBytesAreExact_data();
    void storedBytesAreExact();
    void damagedBytesReadAsNothing_data();
    void damagedBytesReadAsNothing();
    void everyConvertedPictureIsItsPng();
    void pictureNotConvertedIsReadFromPng();
};

namespace {

// Pixels are given row by row: in a picture 2 wide, entry 3 lands in column 1 of row 1. The list
// has to cover the whole picture, because a new QImage starts with uninitialised pixels.
QImage picture(QSize size, QImage::Format format, const QList<QRgb> &pixels)
{
    QImage image(size, format);
    for (int i = 0; i < pixels.size(); ++i)
        image.setPixel(i % size.width(), i / size.width(), pixels[i]);
    // The two resolutions differ so that an exchange of X and Y would show; they are the c40e0000
    // and 130b0000 of the expected bytes, lowest byte first.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(2835);
    return image;
}

// Kept 4-aligned, as the program's resources are.
struct Aligned {
    // Rounds up to whole words and adds one, so 44 bytes take 12 words and even an empty array has
    // a buffer to point to.
    explicit Aligned(const QByteArray &bytes) : words((bytes.size() + 3) / 4 + 1, 0)
    {
        std::memcpy(words.data(), bytes.constData(), bytes.size());
    }
    const uchar *data() const { return reinterpret_cast<const uchar *>(words.data()); }
    std::vector<quint32> words;
};

} // namespace

void tst_ProgramPicture::storedBytesAreExact_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QByteArray>("bytes");
    // Half-transparent red is kept premultiplied, as a pixmap holds it.
    QImage translucent = picture(QSize(2, 1), QImage::Format_ARGB32, {0x80FF0000, 0xFF00FF00});
    translucent.setText(QStringLiteral("K"), QStringLiteral("v"));
    // Red 0xFF at alpha 0x80 is scaled to 0x80, and the bytes run blue, green, red, alpha: 00 00
    // 80 80. Key and value each end in a zero byte, which makes 4 bytes here and needs no padding.
    QTest::newRow("alpha, one text") << translucent
        << QByteArray::fromHex("54475058" "02000000" "01000000" "06000000" "08000000" "04000000" "c40e0000" "130b0000"
                               "00008080" "00ff00ff" "4b007600");
    // An opaque picture loses its alpha channel; texts are padded to 4 bytes.
    QImage opaque = picture(QSize(1, 2), QImage::Format_ARGB32, {0xFF102030, 0xFFFFFFFF});
    opaque = opaque.convertToFormat(QImage::Format_RGB888);
    // Key b is set before a, yet a comes first in the bytes, since QImage hands out its keys
    // sorted. The texts take 9 bytes, é being two in UTF-8; the header says 9 while 12 are stored.
    opaque.setText(QStringLiteral("b"), QStringLiteral("\u00e9"));
    opaque.setText(QStringLiteral("a"), QStringLiteral("1"));
    QTest::newRow("opaque, texts in order") << opaque
        << QByteArray::fromHex("54475058" "01000000" "02000000" "04000000" "04000000" "09000000" "c40e0000" "130b0000"
                               "302010ff" "ffffffff" "61003100" "6200c3a9" "00000000");
}

void tst_ProgramPicture::storedBytesAreExact()
{
    QFETCH(QImage, image);
    QFETCH(QByteArray, bytes);
    // The encoder and the decoder are each held to the same fixed bytes, so a mistake made alike
    // in both cannot cancel out.
    QCOMPARE(ProgramPictureFormat::encode(image).toHex(), bytes.toHex());
    const Aligned stored(bytes);
    const QImage read = ProgramPictureFormat::decode(stored.data(), bytes.size());
    QCOMPARE(read, image.convertToFormat(ProgramPictureFormat::storedFormat(image)));
    QCOMPARE(read.textKeys(), image.textKeys());
    for (const QString &key : image.textKeys())
        QCOMPARE(read.text(key), image.text(key));
    QCOMPARE(read.dotsPerMeterX(), 3780);
    QCOMPARE(read.dotsPerMeterY(), 2835);
}

// Offsets refer to a picture of 44 bytes: header 0 to 31, two pixels 32 to 39, texts 40 to 43.
// Three rows of 8 bytes would end at 56, and byte 43 is the zero that closes the last value.
void tst_ProgramPicture::damagedBytesReadAsNothing_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("with");   // empty: cut there
    QTest::newRow("magic") << 0 << QByteArray("X");
    QTest::newRow("format") << 12 << QByteArray::fromHex("05");
    QTest::newRow("rows beyond the file") << 8 << QByteArray::fromHex("03");
    QTest::newRow("bytes per line") << 16 << QByteArray::fromHex("0c");
    QTest::newRow("texts longer than the file") << 20 << QByteArray::fromHex("40");
    QTest::newRow("text without its end") << 43 << QByteArray("x");
    QTest::newRow("cut in the header") << 31 << QByteArray();
    QTest::newRow("cut in the pixels") << 39 << QByteArray();
}

void tst_ProgramPicture::damagedBytesReadAsNothing()
{
    QFETCH(int, at);
    QFETCH(QByteArray, with);
    QImage image = picture(QSize(2, 1), QImage::Format_ARGB32, {0x80FF0000, 0xFF00FF00});
    image.setText(QStringLiteral("K"), QStringLiteral("v"));
    QByteArray bytes = ProgramPictureFormat::encode(image);
    // The undamaged bytes must read first, or a null picture below would prove nothing about the
    // damage. The unnamed buffer lives until the end of the statement, long enough for isNull.
    QVERIFY(!ProgramPictureFormat::decode(Aligned(bytes).data(), bytes.size()).isNull());
    if (with.isEmpty())
        bytes.truncate(at);
    else
        bytes.replace(at, with.size(), with);
    QVERIFY(ProgramPictureFormat::decode(Aligned(bytes).data(), bytes.size()).isNull());
}

// Every converted picture shows what its PNG shows, pixel for pixel, and
// reading it leaves its pixels where the program carries them.
void tst_ProgramPicture::everyConvertedPictureIsItsPng()
{
    QStringList names;
    // Cutting the prefix leaves names such as bitmap/173, which serve both for the PNG under :/
    // and for the converted picture under :/picture/.
    for (QDirIterator it(QStringLiteral(":/picture"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        names << it.next().mid(QStringLiteral(":/picture/").size());
    // The pictures the start shows are among them.
    for (const char *shown : {"bitmap/SplashLogo", "bitmap/SplashTitles", "bitmap/SplashYears", "toolbar/new.png",
                              "toolbar/copyprice.png", "bitmap/173", "bitmap/DocGridPointer"})
        QVERIFY2(names.contains(QLatin1String(shown)), shown);
    for (const QString &name : std::as_const(names)) {
        // The format is named because many of these resources carry no file extension.
        const QImage png(QStringLiteral(":/") + name, "png");
        QVERIFY2(!png.isNull(), qPrintable(name));
        const QImage read = ProgramPicture::read(name);
        QCOMPARE(read.format(), ProgramPictureFormat::storedFormat(png));
        QVERIFY2(read == png.convertToFormat(read.format()), qPrintable(name));
        QCOMPARE(read.textKeys(), png.textKeys());
        for (const QString &key : png.textKeys())
            QCOMPARE(read.text(key), png.text(key));
        // An equal address proves that the pixels were not copied. Pictures with texts are left
        // out, as QImage::setText detaches and so moves the pixels to a copy.
        if (png.textKeys().isEmpty())
            QCOMPARE(read.constBits(), QResource(QStringLiteral(":/picture/") + name).data() + ProgramPictureFormat::kHeaderSize);
    }
}

void tst_ProgramPicture::pictureNotConvertedIsReadFromPng()
{
    // Makes sure that this picture has no converted form; otherwise the read below would not reach
    // the PNG.
    QVERIFY(!QResource(QStringLiteral(":/picture/bitmap/111")).isValid());
    const QImage read = ProgramPicture::read(QStringLiteral("bitmap/111"));
    QVERIFY(!read.isNull());
    QCOMPARE(read, QImage(QStringLiteral(":/bitmap/111")));
    QVERIFY(ProgramPicture::read(QStringLiteral("bitmap/none")).isNull());
}

TEGWELL_TEST_MAIN(tst_ProgramPicture)
#include "tst_ProgramPicture.moc"
