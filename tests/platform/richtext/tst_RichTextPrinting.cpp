#include "platform/printer/PdfPrinterDevice.h"
#include "support/AppMain.h"
#include "platform/printer/PreviewPicture.h"
#include "platform/printer/Printer.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextPager.h"
#include "support/GlyphInk.h"
#include "support/PdfText.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int kInch = 1440;

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Numbered paragraphs of text, a forced page break and a picture of known
// height: text pages depend on fonts, so the test takes its expectations from
// the paging engine and checks that the printer got the same pages.
QString document()
{
    QString body;
    for (int i = 1; i <= 120; ++i) {
        if (i == 90)
            body += "\\page ";
        if (i == 100)
            body += "{\\pict\\pngblip\\picwgoal1440\\pichgoal2880 00}\\par ";
        body += QStringLiteral("Para%1 the roof is torn off down to the deck and new felt is laid\\par ").arg(i, 3, 10, QChar('0'));
    }
    return "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + body + "}";
}

// Pages the box onto a target as print and preview do: one FormatRange call
// per page, inside a one-inch margin, until the whole text is placed. Gives
// the page starts and N.
QList<int> pageOnto(RichTextBox &box, RenderTarget &target, const QRect &rc, const std::function<void()> &newPage)
{
    const int n = int(box.Text().size());
    QList<int> starts;
    int p = 0;
    do {
        if (!starts.isEmpty())
            newPage();
        starts << p;
        FormatRangeRequest r;
        r.target = &target;
        r.rc = rc;
        r.rcPage = QRect(QPoint(0, 0), rc.bottomRight() + QPoint(kInch, kInch));
        r.cpMin = p;
        const int next = box.FormatRange(r, true);
        if (next <= p)
            return {}; // no progress
        p = next;
    } while (p < n);
    box.FormatRangeDone();
    return starts << p;
}

QRect textArea(const Printer &printer)
{
    const PageGeometry g = printer.pageGeometry();
    return QRect(kInch, kInch, int(g.printable.width()) - 2 * kInch, int(g.printable.height()) - 2 * kInch);
}

int printBox(RichTextBox &box, Printer &printer, QRect &rc)
{
    rc = textArea(printer);
    const QList<int> starts = pageOnto(box, printer, rc, [&] { printer.NewPage(); });
    printer.EndDoc();
    return int(starts.size()) - 1;
}

QStringList tokens(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("Para\\d{3}"));
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    return out;
}
} // namespace

class tst_RichTextPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printedPagesArePreviewPages();
    void bitmapFaceTextPrintsWhole();
    void lineAcrossAPageBreakPrintsOnce();
    void recordedJobHasOnePagePerCall();
    void previewPicturesBreakAsThePrinterDoes();

private:
    QTemporaryDir m_dir;
};

void tst_RichTextPrinting::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "poppler-utils missing: run scripts/setup");
}

void tst_RichTextPrinting::printedPagesArePreviewPages()
{
    RichTextBox box;
    box.setTextRTF(document());
    const QString path = m_dir.filePath("rich.pdf");
    Printer printer(std::make_shared<PdfPrinterDevice>(path), 0);
    QRect rc;
    const int printed = printBox(box, printer, rc);

    // the preview's engine, on its own copy of the document
    const RichTextPager preview(box.richDocument(), rc.width());
    const QList<RichTextPager::Page> pages = preview.paginate(rc.height());
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QCOMPARE(printed, pages.size());
    QVERIFY(run("pdfinfo", {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages.size()))));

    // page 2 holds exactly the paragraphs that the preview puts there
    const QString text = box.Text();
    const QStringList expected = tokens(text.mid(pages[1].start, pages[1].end - pages[1].start));
    QVERIFY(expected.size() > 5);
    const QStringList page2 = tokens(run("pdftotext", {"-f", "2", "-l", "2", path, "-"}));
    QCOMPARE(page2, expected); // nothing of the pages around it, not even clipped away
    // the forced break starts a page with its paragraph
    const int breakPage = int(std::find_if(pages.begin(), pages.end(), [&](const RichTextPager::Page &pg) {
                                  return text.mid(pg.start, 7) == "Para090";
                              }) - pages.begin());
    QVERIFY(breakPage < pages.size());
    const QStringList broken = tokens(run("pdftotext", {"-f", QString::number(breakPage + 1), "-l",
                                                        QString::number(breakPage + 1), path, "-"}));
    QVERIFY(!broken.isEmpty());
    QCOMPARE(broken.first(), QString("Para090"));
}

// A page break inside a paragraph: each page's text holds its own lines
// only, so every word is in the PDF once, in order.
void tst_RichTextPrinting::lineAcrossAPageBreakPrintsOnce()
{
    QString words;
    for (int i = 1; i <= 900; ++i)
        words += QStringLiteral("Para%1 ").arg(i, 3, 10, QChar('0'));
    RichTextBox box;
    box.setTextRTF("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + words + "\\par}");
    const QString path = m_dir.filePath("long.pdf");
    Printer printer(std::make_shared<PdfPrinterDevice>(path), 0);
    QRect rc;
    const int printed = printBox(box, printer, rc);
    QVERIFY2(printed >= 2, qPrintable(QString::number(printed)));
    QStringList all;
    for (int page = 1; page <= printed; ++page) {
        const QStringList onPage =
            tokens(run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), path, "-"}));
        QVERIFY2(!onPage.isEmpty(), qPrintable(QString::number(page)));
        all << onPage;
    }
    QCOMPARE(all, tokens(words));
    // On paper too: page 2 starts at the top of its text area, nothing above.
    const QImage page2 = pdfPage(path, 2);
    QVERIFY(!page2.isNull());
    QVERIFY(inkIn(page2, QRect(0, 0, page2.width(), 90)).isEmpty());
    QVERIFY(!inkIn(page2, QRect(0, 90, page2.width(), 40)).isEmpty());
}

// Text a user set in "MS Sans Serif", a bitmap face, reaches the PDF whole.
void tst_RichTextPrinting::bitmapFaceTextPrintsWhole()
{
    RichTextBox box;
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 MS Sans Serif;}}\\f0\\fs17 "
                                  "Bid price per square 185.00\\par Total Bid $5,172.55\\par}"));
    const QString path = m_dir.filePath("sans.pdf");
    Printer printer(std::make_shared<PdfPrinterDevice>(path), 0);
    QRect rc;
    QCOMPARE(printBox(box, printer, rc), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains("Bid price per square 185.00") && text.contains("Total Bid $5,172.55"), qPrintable(text));
}

void tst_RichTextPrinting::recordedJobHasOnePagePerCall()
{
    RichTextBox box;
    box.setTextRTF(document());
    auto device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake("Laser")});
    Printer printer(device, 0);
    QRect rc;
    const int printed = printBox(box, printer, rc);
    const RichTextPager preview(box.richDocument(), rc.width());
    QCOMPARE(printed, preview.paginate(rc.height()).size());
    const QString transcript = device->transcript();
    QCOMPARE(transcript.count(QRegularExpression("^PAGE ", QRegularExpression::MultilineOption)), printed);
    QCOMPARE(transcript.count(QRegularExpression("^RICH rich text from ", QRegularExpression::MultilineOption)), printed);
}

void tst_RichTextPrinting::previewPicturesBreakAsThePrinterDoes()
{
    RichTextBox box;
    box.setTextRTF(document());
    auto device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake("Laser")});
    Printer printer(device, 0);
    const QRect rc = textArea(printer);
    const QList<int> printed = pageOnto(box, printer, rc, [&] { printer.NewPage(); });
    printer.EndDoc();
    PreviewPicture page(printer);
    page.Cls();
    int inked = 0; // pages with text inside the area and none in the top margin
    auto look = [&] {
        const QImage img = page.image();
        bool inArea = false, inMargin = false;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) {
                const bool dark = img.pixelColor(x, y).value() < 128;
                (y * 15 < rc.top() ? inMargin : inArea) |= dark;
            }
        inked += inArea && !inMargin;
        page.Cls();
    };
    const QList<int> previewed = pageOnto(box, page, rc, look);
    look();
    QVERIFY(printed.size() > 3);
    QCOMPARE(previewed, printed);
    QCOMPARE(inked, int(printed.size()) - 1);
}

TEGWELL_TEST_MAIN(tst_RichTextPrinting)
#include "tst_RichTextPrinting.moc"
