/*
 * Times a load, a save and twenty edits in a RichTextBox on generated rich text. The document
 * function grows a model in batches until the writer's output is large enough, the data function
 * hands that output to each row, and the test puts it through the box and prints the times.
 */
#include "platform/richtext/RichTextBox.h"
#include "support/AppMain.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfWriter.h"

#include <QElapsedTimer>
#include <QtTest>

// Loads and saves a template-sized document (1 MB, and the 4 MB of the
// quick-start guide). A benchmark that reports its figures; it asserts none.
class tst_RtfBenchmark : public QObject {
    Q_OBJECT
private slots:
    void loadAndSave_data();
    void loadAndSave();
};

namespace {
QByteArray document(qsizetype bytes)
{
    rtf::Document d;
    QImage img(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256)); // little to compress
    int i = 0;
    QByteArray out;
    // The whole model is written again after each batch of 200 paragraphs, so the result
    // overshoots the wanted size by less than what the last batch added. Five paragraphs in a
    // batch carry a picture.
    while (out.size() < bytes) {
        for (int k = 0; k < 200; ++k, ++i) {
            rtf::Block b;
            rtf::Run r;
            r.format.font = "Arial";
            r.format.halfPoints = 20;
            r.format.bold = i % 7 == 0;
            r.text = QStringLiteral("Paragraph %1: replace this and everything below with your data, café €.").arg(i);
            b.paragraph.runs.append(r);
            if (i % 40 == 0) {
                rtf::Run p;
                p.isPicture = true;
                p.text = QString(QChar(rtf::kPictureChar));
                p.picture = rtf::RtfPicture::fromImage(img);
                b.paragraph.runs.append(p);
            }
            d.blocks.append(b);
        }
        out = rtf::RtfWriter::write(d, rtf::CharFormat{});
    }
    return out;
}
} // namespace

void tst_RtfBenchmark::loadAndSave_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("1 MB") << document(1 << 20);
    QTest::newRow("4 MB") << document(4 << 20);
}

void tst_RtfBenchmark::loadAndSave()
{
    QFETCH(QByteArray, rtf);
    RichTextBox box;
    QElapsedTimer t;
    t.start();
    box.setTextRTFBytes(rtf);
    const qint64 load = t.restart();
    const QByteArray saved = box.TextRTFBytes();
    const qint64 save = t.elapsed();
    // Moving to the middle of the text stays out of the edit time: the restart below drops what
    // has run so far.
    box.setSelStart(int(box.Text().size() / 2));
    t.restart();
    for (int i = 0; i < 20; ++i)
        box.setSelText(QStringLiteral("marker")); // each one an undo step
    const qint64 edits = t.elapsed();
    qInfo("%lld bytes: load %lld ms, save %lld ms, 20 code edits %lld ms", qint64(rtf.size()), load, save, edits);
    // A box that lost most of the document would make the times above meaningless.
    QCOMPARE(saved.size() > rtf.size() / 2, true);
}

TEGWELL_TEST_MAIN(tst_RtfBenchmark)
#include "tst_RtfBenchmark.moc"
