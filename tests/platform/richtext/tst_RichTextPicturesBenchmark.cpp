// A box showing a letter with 12-megapixel phone photos, against the same
// letter without them: showing it, ten repaints, ten keys, scrolling
// through and a spell of idling. Decodes are counted; times are printed
// beside the text-only floor.
#include "platform/richtext/RichTextBox.h"
#include "support/AppMain.h"
#include "platform/richtext/RtfPicture.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/JobPhotos.h"

#include <QScrollBar>
#include <QtTest>

class tst_RichTextPicturesBenchmark : public QObject {
    Q_OBJECT
private slots:
    void photosCostLikeText();
};

namespace {

struct Figures {
    qint64 show = 0, repaints = 0, keys = 0, scroll = 0, scrollAgain = 0, idle = 0;
    qint64 decodes = 0;
};

// Thirty paragraphs of text, the photos among the first ones, each shown
// six inches wide as a fitted photo is.
QByteArray letter(const QList<QByteArray> &photos)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < 30; ++i) {
        rtf += "Paragraph " + QByteArray::number(i)
               + ": the flashing along the chimney is replaced and the valley is re-lined.\\par ";
        if (i % 3 == 0 && i / 3 < photos.size())
            rtf += "{\\pict\\jpegblip\\picw4000\\pich3000\\picwgoal8640\\pichgoal6480\\bin"
                   + QByteArray::number(photos[i / 3].size()) + ' ' + photos[i / 3] + "}\\par ";
    }
    return rtf + "}";
}

Figures measure(const QByteArray &rtf)
{
    Figures f;
    RichTextBox box;
    box.resize(820, 620);
    const qint64 decodes = rtf::RtfPicture::decodeCount();
    f.show = wallNsOf([&] {
        box.setTextRTFBytes(rtf);
        box.show();
        if (!QTest::qWaitForWindowExposed(&box))
            qWarning("the box was not shown");
        box.viewport()->repaint();
    });
    box.setFocus();
    box.setSelStart(20);
    const int rounds = benchSize(1, 20);
    f.repaints = nsOf([&] {
        for (int i = 0; i < 10 * rounds; ++i)
            box.viewport()->repaint();
    });
    f.keys = nsOf([&] {
        for (int r = 0; r < rounds; ++r)
            for (const QChar c : QStringLiteral("gutterline")) {
                QTest::keyClick(&box, c.toLatin1());
                box.viewport()->repaint();
            }
    });
    // Half a page a step, to the end and back to the top: the photos'
    // letter is longer, so a step is timed.
    int steps = 0;
    const auto scrollThrough = [&] {
        QScrollBar *bar = box.verticalScrollBar();
        steps = 1;
        for (int v = 0; v <= bar->maximum(); v += bar->pageStep() / 2, ++steps) {
            bar->setValue(v);
            box.viewport()->repaint();
        }
        bar->setValue(0);
        box.viewport()->repaint();
    };
    // the first time through decodes the photos not shown yet
    f.scroll = nsOf(scrollThrough) / steps;
    f.scrollAgain = nsOf([&] {
        for (int r = 0; r < rounds; ++r)
            scrollThrough();
    }) / steps;
    // The caret blinks: two seconds of the idle box, on the processor.
    QElapsedTimer wall;
    wall.start();
    f.idle = nsOf([&] { (void)QTest::qWaitFor([&] { return wall.elapsed() >= 2000; }, 5000); });
    f.decodes = rtf::RtfPicture::decodeCount() - decodes;
    return f;
}

} // namespace

void tst_RichTextPicturesBenchmark::photosCostLikeText()
{
    QList<QByteArray> photos;
    for (quint32 seed = 1; seed <= 5; ++seed)
        photos << JobPhotos::photo(12, seed);
    const Figures text = measure(letter({}));
    const Figures one = measure(letter(photos.mid(0, 1)));
    const Figures five = measure(letter(photos));
    const auto line = [&](const char *what, qint64 Figures::*of) {
        qInfo("%-12s text %8.2f ms | 1 photo %8.2f ms (%5.1fx) | 5 photos %8.2f ms (%5.1fx)", what, text.*of / 1e6,
              one.*of / 1e6, double(one.*of) / double(text.*of), five.*of / 1e6,
              double(five.*of) / double(text.*of));
    };
    line("show", &Figures::show);
    line("10 repaints", &Figures::repaints);
    line("10 keys", &Figures::keys);
    line("scroll step", &Figures::scroll);
    line("again", &Figures::scrollAgain);
    line("idle 2 s", &Figures::idle);
    qInfo("decodes: text %lld, 1 photo %lld, 5 photos %lld", text.decodes, one.decodes, five.decodes);
    QCOMPARE(text.decodes, 0);
    QCOMPARE(one.decodes, 1);
    QCOMPARE(five.decodes, 5);
    // Once shown, a photo is drawn from its kept copy: a fault that decodes
    // it again is counted above; one that scales it again at each paint
    // costs hundreds of times the floor, a benchmark's figure (the suite's
    // ten repaints take milliseconds).
    BENCH_FIGURE("repaints with five photos against text", double(five.repaints) / text.repaints, 10);
    BENCH_FIGURE("keys with five photos against text", double(five.keys) / text.keys, 10);
    BENCH_FIGURE("scrolling again with five photos against text", double(five.scrollAgain) / text.scrollAgain, 10);
}

TEGWELL_TEST_MAIN(tst_RichTextPicturesBenchmark)
#include "tst_RichTextPicturesBenchmark.moc"
