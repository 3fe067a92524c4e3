// A phone photo stored turned, its EXIF orientation saying so: laid out,
// shown, decoded at a shown size and printed upright, whatever the order of
// its segments and the byte order of its EXIF block, its bytes kept.
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printer.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"
#include "support/AppMain.h"
#include "support/OrientedPhotos.h"
#include "support/PdfText.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using namespace OrientedPhotos;

namespace {

QTextImageFormat firstPicture(const QTextDocument *doc)
{
    for (auto it = doc->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            return it.fragment().charFormat().toImageFormat();
    return {};
}

QString corners(int red)
{
    return red < 0 ? QStringLiteral("no single red corner") : QStringLiteral("red corner %1").arg(red);
}

} // namespace

class tst_PictureOrientation : public QObject {
    Q_OBJECT
private slots:
    void shownAndPrintedUpright_data();
    void shownAndPrintedUpright();
    void earlierLetterLaidOutUpright();
};

void tst_PictureOrientation::shownAndPrintedUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("exifFirst");
    QTest::addColumn<bool>("bigEndian");
    for (const int orientation : {1, 3, 6, 8})
        for (const bool exifFirst : {true, false})
            for (const bool bigEndian : {true, false})
                QTest::addRow("%d, EXIF %s JFIF, %s", orientation, exifFirst ? "before" : "after",
                              bigEndian ? "MM" : "II")
                    << orientation << exifFirst << bigEndian;
}

void tst_PictureOrientation::shownAndPrintedUpright()
{
    QFETCH(int, orientation);
    QFETCH(bool, exifFirst);
    QFETCH(bool, bigEndian);
    const QByteArray bytes = jpeg(orientation, exifFirst, bigEndian);
    QVERIFY(!bytes.isEmpty());

    // inserted as Insert Picture puts a file's picture in
    RichTextBox box;
    box.resize(300, 300);
    const std::optional<rtf::Picture> file = rtf::RtfPicture::fromFileBytes(bytes);
    QVERIFY(file);
    QVERIFY(box.insertPicture(*file, QStringLiteral("The photo")));
    const QTextImageFormat laidOut = firstPicture(box.document());
    QCOMPARE(QSizeF(laidOut.width(), laidOut.height()), QSizeF(kWidth, kHeight));
    const rtf::Document saved = rtf::RtfReader::read(box.TextRTFBytes());
    QCOMPARE(saved.blocks.value(0).paragraph.runs.value(0).picture.data, bytes);

    // on screen
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage screen = box.viewport()->grab().toImage();
    const QRect onScreen = inked(screen);
    QVERIFY2(std::abs(onScreen.width() - kWidth) <= 2 && std::abs(onScreen.height() - kHeight) <= 2,
             qPrintable(QStringLiteral("%1 x %2").arg(onScreen.width()).arg(onScreen.height())));
    QVERIFY2(redCorner(screen, onScreen) == 0, qPrintable(corners(redCorner(screen, onScreen))));

    // decoded at a size it is shown at, as a large photo is
    const rtf::Picture &picture = saved.blocks.value(0).paragraph.runs.value(0).picture;
    QCOMPARE(rtf::RtfPicture::statedSize(picture), QSize(kWidth, kHeight));
    const QImage half = rtf::RtfPicture::imageAt(picture, QSize(kWidth / 2, kHeight / 2));
    QCOMPARE(half.size(), QSize(kWidth / 2, kHeight / 2));
    QVERIFY2(redCorner(half, half.rect()) == 0, qPrintable(corners(redCorner(half, half.rect()))));

    // on paper
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.pdf"));
    {
        Printer printer(std::make_shared<PdfPrinterDevice>(path), 0);
        FormatRangeRequest r;
        r.target = &printer;
        r.rc = QRect(1440, 1440, 6 * 1440, 9 * 1440);
        r.rcPage = QRect(0, 0, 8 * 1440, 11 * 1440);
        box.FormatRange(r, true);
        box.FormatRangeDone();
        printer.EndDoc();
    }
    const QImage page = pdfPage(path, 1, 192);
    QVERIFY(!page.isNull());
    const QRect onPaper = inked(page);
    QVERIFY2(std::abs(onPaper.height() - 2 * onPaper.width()) <= 4,
             qPrintable(QStringLiteral("%1 x %2").arg(onPaper.width()).arg(onPaper.height())));
    QVERIFY2(redCorner(page, onPaper) == 0, qPrintable(corners(redCorner(page, onPaper))));
}

// A letter saved before photos were turned holds one laid out as its
// pixels are stored, sideways: opened now, its box is turned with it.
void tst_PictureOrientation::earlierLetterLaidOutUpright()
{
    const QByteArray bytes = jpeg(6, true, false);
    const auto pict = [&](int goalw, int goalh) {
        return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\pict\\jpegblip\\picw128\\pich64\\picwgoal"
               + QByteArray::number(goalw) + "\\pichgoal" + QByteArray::number(goalh) + " " + bytes.toHex() + "}\\par}";
    };
    RichTextBox box;
    const QByteArray earlier = pict(1920, 960);
    box.setTextRTFBytes(earlier);
    const QTextImageFormat laidOut = firstPicture(box.document());
    QCOMPARE(QSizeF(laidOut.width(), laidOut.height()), QSizeF(64, 128));
    // written back as it was read
    const auto picture = [](const QByteArray &rtf) {
        return rtf::RtfReader::read(rtf).blocks.value(0).paragraph.runs.value(0).picture;
    };
    QVERIFY(picture(box.TextRTFBytes()) == picture(earlier));
    QCOMPARE(picture(earlier).goalw, 1920);
    // a box of other proportions is the writer's own choice
    box.setTextRTFBytes(pict(1440, 1440));
    const QTextImageFormat square = firstPicture(box.document());
    QCOMPARE(QSizeF(square.width(), square.height()), QSizeF(96, 96));
}

TEGWELL_TEST_MAIN(tst_PictureOrientation)
#include "tst_PictureOrientation.moc"
