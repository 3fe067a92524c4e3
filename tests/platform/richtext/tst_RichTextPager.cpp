/*
 * Checks where a rich text box's content is cut into pages, and that the cuts are the same whether
 * a page is measured, drawn small or drawn large. Most tests go through the box's FormatRange,
 * feeding each returned position back in as the next start; the others drive a RichTextPager over
 * the box's document. Positions are character offsets into the box's text, and page sizes are in
 * twips, 1440 to the inch.
 */
#include "platform/richtext/RichTextBox.h"
#include "support/AppMain.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextPager.h"

#include <QPainter>
#include <QtTest>

namespace {
constexpr int kInch = 1440;
constexpr int kWidth = 6 * kInch;
constexpr int kHeight = 9 * kInch;

// A paragraph holding one picture `inches` high: page counts that do not depend on fonts.
QString picture(double inches)
{
    return QStringLiteral("{\\pict\\pngblip\\picwgoal1440\\pichgoal%1 00}").arg(int(inches * kInch));
}

QString doc(const QStringList &paragraphs)
{
    return "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + paragraphs.join("\\par ") + "\\par}";
}

// Gives the start of each page followed by the end of the last one, so two pages make three
// entries. An empty list means paging stalled before the end of the text.
QList<int> pageStarts(RichTextBox &box, bool render)
{
    QImage page(600, 900, QImage::Format_RGB32);
    QPainter painter(&page);
    QList<int> starts;
    FormatRangeRequest r;
    r.painter = &painter;
    r.rc = QRect(0, 0, kWidth, kHeight);
    r.rcPage = QRect(0, 0, 8.5 * kInch, 11 * kInch);
    int p = 0;
    const int n = int(box.Text().size());
    // The body runs once even when n is 0, which is why an empty box gives {0, 0}.
    do {
        starts << p;
        r.cpMin = p;
        const int next = box.FormatRange(r, render);
        if (next <= p && p < n)
            return {}; // no progress
        p = next;
    } while (p < n);
    starts << p;
    return starts;
}
} // namespace

class tst_RichTextPager : public QObject {
    Q_OBJECT
private slots:
    void pageCounts_data();
    void pageCounts();
    void renderingDoesNotMoveBreaks();
    void previewAndPrintBreakAlike();
    void cacheIsDroppedAfterAChange();
    void drawsOntoAnyPainter();
};

void tst_RichTextPager::pageCounts_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QList<int>>("starts"); // page starts, then N
    QTest::newRow("empty box") << QString() << QList<int>{0, 0};
    // A picture is one character and a paragraph break two, so the second picture starts at 0 + 1
    // + 2 = 3 and the text ends at 4. Together they need 10 inches of the 9.
    QTest::newRow("two 5-inch pictures") << doc({picture(5), picture(5)}) << QList<int>{0, 3, 4};
    QTest::newRow("three 3-inch fill exactly") << doc({picture(3), picture(3), picture(3)}) << QList<int>{0, 7};
    // A picture taller than the page still gets a page to itself, so paging moves on.
    QTest::newRow("11-inch picture alone") << doc({picture(11), picture(1)}) << QList<int>{0, 3, 4};
    // The page break counts as two characters: a, break, b, break puts c at 1 + 2 + 1 + 2 = 6.
    QTest::newRow("page break") << doc({"a", "b\\page c"}) << QList<int>{0, 6, 7};
}

void tst_RichTextPager::pageCounts()
{
    QFETCH(QString, rtf);
    RichTextBox box;
    if (!rtf.isEmpty())
        box.setTextRTF(rtf);
    QTEST(pageStarts(box, false), "starts");
}

void tst_RichTextPager::renderingDoesNotMoveBreaks()
{
    RichTextBox box;
    QStringList paras;
    for (int i = 0; i < 300; ++i)
        paras << QStringLiteral("Paragraph %1 with some words to wrap across the line now and then.").arg(i);
    box.setTextRTF(doc(paras));
    const QList<int> measured = pageStarts(box, false);
    QVERIFY(measured.size() > 3);
    QCOMPARE(pageStarts(box, true), measured);
    for (int p : measured.mid(1, measured.size() - 2)) // a page starts a line, never inside a break
        QVERIFY(box.Text().mid(p - 1, 1) != "\r");
}

void tst_RichTextPager::previewAndPrintBreakAlike()
{
    RichTextBox box;
    box.setText(QString("word ").repeated(5000));
    RichTextPager print(box.richDocument(), kWidth);
    // Each pager has its own target, one twelve times the other a side; both keep the 6 by 9
    // proportions.
    RichTextPager preview(box.richDocument(), kWidth);
    QImage small(200, 300, QImage::Format_RGB32);
    QImage large(2400, 3600, QImage::Format_RGB32);
    QPainter ps(&small), pl(&large);
    int a = 0, b = 0;
    while (a < print.length()) {
        const int na = print.formatRange(a, kHeight, &pl, QRectF(0, 0, 2400, 3600));
        const int nb = preview.formatRange(b, kHeight, &ps, QRectF(0, 0, 200, 300));
        QCOMPARE(na, nb);
        a = na;
        b = nb;
    }
    QCOMPARE(a, box.Text().size());
}

void tst_RichTextPager::cacheIsDroppedAfterAChange()
{
    RichTextBox box;
    box.setTextRTF(doc({picture(5), picture(5)}));
    FormatRangeRequest r;
    r.rc = QRect(0, 0, kWidth, kHeight);
    QCOMPARE(box.FormatRange(r, false), 3);
    box.setSelStart(0);
    box.setSelLength(1);
    box.setSelText("x"); // the first picture goes
    // The letter and the remaining 5-inch picture fit one page, so the call reaches the end of the
    // text; pages kept from before the edit would give 3 again.
    QCOMPARE(box.FormatRange(r, false), int(box.Text().size()));
    box.FormatRangeDone();
}

void tst_RichTextPager::drawsOntoAnyPainter()
{
    RichTextBox box;
    box.setTextRTF("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs96 MMMM\\par}");
    RichTextPager pager(box.richDocument(), kWidth);
    QImage img(600, 900, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    pager.drawPage(&p, QRectF(0, 0, 600, 900), pager.paginate(kHeight).first(), kHeight);
    p.end();
    int red = 0;
    // At 100 pixels an inch, 48-point letters are about 67 pixels high, so the top 200 rows hold
    // the line.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x)
            red += QColor(img.pixel(x, y)).red() > 200 && QColor(img.pixel(x, y)).green() < 80;
    QVERIFY(red > 100);
}

TEGWELL_TEST_MAIN(tst_RichTextPager)
#include "tst_RichTextPager.moc"
