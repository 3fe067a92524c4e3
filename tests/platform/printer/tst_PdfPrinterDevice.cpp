/*
 * Prints through Printer onto a PdfPrinterDevice and reads the finished PDFs back, partly from
 * their raw bytes and partly with pdfinfo and pdftotext. Positions are given to the printer in
 * twips and come back from the tools in points, so the checks multiply by 20. The tests share one
 * temporary folder and keep apart by file name. Jobs follow the same path: the first output opens
 * the job, NewPage parts the pages, and EndDoc puts the file in place or KillDoc drops it. Where
 * no path is given, scripted dialogs answer the question for the file.
 */
#include "platform/printer/PdfPrinterDevice.h"
#include "support/AppMain.h"
#include "platform/printer/PrintModule.h"
#include "platform/printer/Printer.h"
#include "platform/printer/TwipsMetrics.h"
#include "platform/runtime/AppError.h"
#include "platform/system/dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A tool that does not start, takes over 30 seconds or ends with an error gives an empty
    // string. The helpers below then find no matches, and the caller's comparison fails.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page objects in the file itself, apart from any tool.
int pageObjects(const QString &path)
{
    QFile f(path);
    // Returning -1 keeps a file that cannot be opened apart from a PDF without pages, which gives
    // 0.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead leaves out /Type /Pages, the node that groups the pages; without it the count
    // would be too high.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // decoding. The search sees only page objects that stand uncompressed in the file.
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// "Page    2 size: 792 x 612 pts" for each page.
QStringList pageSizes(const QString &path, int pages)
{
    // pdfinfo prints the size of each page only when given a page range. A file with fewer pages
    // than asked for gives a shorter list, so comparing the lists checks the number of pages too.
    const QString info = run("pdfinfo", {"-f", "1", "-l", QString::number(pages), path});
    QStringList sizes;
    static const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+ x [\\d.]+) pts"));
    for (auto it = re.globalMatch(info); it.hasNext();)
        sizes << it.next().captured(1);
    return sizes;
}

// Words drawn on page 1 with their left and right edges in points.
QList<std::tuple<QString, double, double>> words(const QString &path)
{
    const QString html = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"});
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<std::tuple<QString, double, double>> list;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the third group in the pattern but comes first in the tuple. pdftotext
        // splits at blanks, so a printed text with a space in it would give two entries.
        list.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return list;
}

} // namespace

class tst_PdfPrinterDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void threePagesWithAHeaderEach();
    void orientationAndPaperChangeFromTheNextPage();
    void jobWithoutOutputWritesNothing();
    void killDocDiscardsTheFile();
    void textWidthMatchesTheDrawnText();
    void marginsAreThePhysicalOffsets();
    void outsideDrawingLaidOutInTwipsLandsInPlace();
    void paperWithoutACodeReadsAsCustom();
    void askedFileIsWrittenWholeAtTheEnd();
    void cancelledFileStartsNoJob();
    void fileNotPutInPlaceIsNamed();
    void suggestedNamesAreSafe_data();
    void suggestedNamesAreSafe();

private:
    // Removed with everything in it when the test object goes. Two tests look through the whole
    // folder for *.part files, so a part left by an earlier test would fail them too.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

void tst_PdfPrinterDevice::initTestCase()
{
    // A failure here stops the other tests from running, so a missing tool is reported once by
    // name and not as many empty results. pdftotext comes in the same package.
    QVERIFY2(!QStandardPaths::findExecutable("pdfinfo").isEmpty(), "poppler-utils missing: run scripts/setup");
}

void tst_PdfPrinterDevice::threePagesWithAHeaderEach()
{
    const QString path = file("three.pdf");
    Printer p(std::make_shared<PdfPrinterDevice>(path), 0);
    QCOMPARE(p.DeviceName(), QStringLiteral("Print to PDF"));
    QCOMPARE(p.PaperSize(), 1);
    for (int page = 1; page <= 3; ++page) {
        // NewPage goes between pages only. Three pages need two calls, and EndDoc finishes the
        // last one.
        if (page > 1)
            p.NewPage();
        p.setCurrentX(1440);
        p.setCurrentY(720);
        p.Print(QStringLiteral("Page %1").arg(page));
        p.Line(1440, 1440, 10800, 1440);
    }
    p.EndDoc();
    QCOMPARE(pageObjects(path), 3);
    QVERIFY(run("pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+3\\n")));
    QCOMPARE(pageSizes(path, 3), QStringList({"612 x 792", "612 x 792", "612 x 792"}));
    const QString page2 = run("pdftotext", {"-f", "2", "-l", "2", path, "-"});
    // Looking for the other page's header as well shows that output does not carry over from one
    // page to the next.
    QVERIFY2(page2.contains("Page 2") && !page2.contains("Page 1"), qPrintable(page2));
}

void tst_PdfPrinterDevice::orientationAndPaperChangeFromTheNextPage()
{
    const QString path = file("turned.pdf");
    Printer p(std::make_shared<PdfPrinterDevice>(path), 0);
    p.Print("portrait");
    // Page 1 already has output, so the turn must wait for NewPage. The first page has to stay 612
    // x 792 and the second becomes 792 x 612.
    p.setOrientation(2);
    p.NewPage();
    p.Print("landscape");
    p.setOrientation(1);
    // Code 9 is A4. Orientation and paper are both changed before a single NewPage, and both must
    // hold on page 3: upright A4, 595 x 842 in whole points.
    p.setPaperSize(9);
    p.NewPage();
    p.Print("A4");
    p.EndDoc();
    QCOMPARE(pageObjects(path), 3);
    QCOMPARE(pageSizes(path, 3), QStringList({"612 x 792", "792 x 612", "595 x 842"}));
}

void tst_PdfPrinterDevice::jobWithoutOutputWritesNothing()
{
    const QString path = file("none.pdf");
    Printer p(std::make_shared<PdfPrinterDevice>(path), 0);
    // A NewPage before anything is drawn does not count as output, so EndDoc has nothing to write.
    p.NewPage();
    p.EndDoc();
    QVERIFY(!QFile::exists(path));
}

void tst_PdfPrinterDevice::killDocDiscardsTheFile()
{
    const QString path = file("killed.pdf");
    Printer p(std::make_shared<PdfPrinterDevice>(path), 0);
    p.Print("draft");
    p.NewPage();
    p.KillDoc();
    QVERIFY(!p.jobOpen());
    QVERIFY(!QFile::exists(path));
    p.Print("again");   // the printer is usable after an abort
    p.EndDoc();
    // One page, not two or three: the page printed before KillDoc must not turn up in the next
    // job.
    QCOMPARE(pageObjects(path), 1);
}

// What TextWidth says is what lands on paper, so cutting and alignment hold.
void tst_PdfPrinterDevice::textWidthMatchesTheDrawnText()
{
    const QString path = file("metrics.pdf");
    Printer p(std::make_shared<PdfPrinterDevice>(path), 0);
    // Each sample is one word without blanks, so pdftotext gives back exactly one entry for each
    // Print. Wide and narrow letters are both there because an error in the measuring shows
    // differently in them.
    const QStringList samples = {"Customer:", "Tear-off", "WWWWWWWWWW", "iiiiiiiiii"};
    QList<double> widths;
    double y = 720;
    for (const QString &font : {QStringLiteral("Arial"), QStringLiteral("Times New Roman")}) {
        p.setFontName(font);
        for (double size : {8.25, 12.0, 24.0}) {
            p.setFontSize(size);
            for (const QString &s : samples) {
                p.setCurrentX(1440);
                p.setCurrentY(y);
                // The width is taken under the same font and size as the Print that follows. Two
                // fonts, three sizes and four samples give 24 widths, in the order the words are
                // drawn.
                widths << p.TextWidth(s);
                p.Print(s);
                // Going on from the printer's own CurrentY puts each sample on a line of its own.
                // All of them must fit on page 1, the only page that words() reads.
                y = p.CurrentY();
            }
        }
    }
    p.EndDoc();
    const auto drawn = words(path);
    QCOMPARE(drawn.size(), widths.size());
    for (int i = 0; i < drawn.size(); ++i) {
        const auto [text, left, right] = drawn.at(i);
        // The samples are the innermost loop, so the remainder finds the text again: entry 5 is
        // sample 1, "Tear-off".
        QCOMPARE(text, samples.at(i % samples.size()));
        // Up to 40 twips, or 2 points, are allowed at the left edge, since a letter's ink or box
        // need not begin exactly at the pen position.
        QVERIFY2(qAbs(left * 20 - 1440) < 40, qPrintable(QString("%1 starts at %2").arg(text).arg(left * 20)));
        const double w = (right - left) * 20;
        // The slack is half a percent plus 2 twips. A text measured at 1000 twips may be drawn
        // between 993 and 1007.
        QVERIFY2(qAbs(w - widths.at(i)) <= widths.at(i) * 0.005 + 2,
                 qPrintable(QString("%1: drawn %2, measured %3").arg(text).arg(w).arg(widths.at(i))));
    }
}

void tst_PdfPrinterDevice::marginsAreThePhysicalOffsets()
{
    const QString path = file("margins.pdf");
    // The margins are in twips, a quarter inch on each side. Width() stays the full sheet of
    // 12240, while ScaleWidth() loses both sides: 12240 - 720 = 11520.
    Printer p(std::make_shared<PdfPrinterDevice>(path, PageSetup{QPageSize(QPageSize::Letter), 1},
                                                 QMarginsF(360, 360, 360, 360)),
              0);
    QCOMPARE(p.PhysicalOffsetTwips(), QPoint(360, 360));
    QCOMPARE(p.Width(), 12240.0);
    QCOMPARE(qRound(p.ScaleWidth()), 12240 - 720);
    QCOMPARE(qRound(p.ScaleHeight()), 15840 - 720);
    p.setCurrentX(0);
    // Y counts from the printable area, 360 twips down the sheet, so this text starts 640 twips
    // above the paper's edge and must be missing from the words read back.
    p.setCurrentY(-1000);   // above the printable area: cut off, not moved
    p.Print("hidden");
    p.setCurrentX(0);
    p.setCurrentY(0);
    p.Print("origin");
    p.EndDoc();
    const auto drawn = words(path);
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(std::get<0>(drawn.at(0)), QStringLiteral("origin"));
    // X 0 must land 360 twips, or 18 points, from the edge of the sheet, which shows that the
    // offset is added to the drawing and not just reported.
    QVERIFY(qAbs(std::get<1>(drawn.at(0)) * 20 - 360) < 40);
}

// How the rich-text pages draw: laid out on the twips device, drawn in twips.
void tst_PdfPrinterDevice::outsideDrawingLaidOutInTwipsLandsInPlace()
{
    const QString path = file("rich.pdf");
    Printer p(std::make_shared<PdfPrinterDevice>(path), 0);
    p.setFontName("Arial");
    p.setFontSize(12);
    const double expected = p.TextWidth("Roofing");
    QTextDocument doc;
    // The layout device is set before the text goes in, so that line widths are worked out in
    // twips. With another device the drawn width would not match the printer's TextWidth.
    doc.documentLayout()->setPaintDevice(TwipsMetrics::layoutDevice());
    // QTextDocument has a margin of its own by default, which would push the word to the right of
    // the translated origin.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(p.font().toQFont());
    doc.setPlainText("Roofing");
    QRectF area;
    p.drawWith("body", [&](QPainter &painter, const QRectF &r) {
        area = r;
        painter.translate(2880, 1440);
        doc.drawContents(&painter);
    });
    p.EndDoc();
    // The callback is given the whole Letter sheet in twips: 612 x 792 points times 20.
    QCOMPARE(area, QRectF(0, 0, 12240, 15840));
    const auto drawn = words(path);
    QCOMPARE(drawn.size(), 1);
    const auto [text, left, right] = drawn.at(0);
    QCOMPARE(text, QStringLiteral("Roofing"));
    QVERIFY2(qAbs(left * 20 - 2880) < 20, qPrintable(QString::number(left * 20)));
    QVERIFY2(qAbs((right - left) * 20 - expected) <= expected * 0.005 + 2,
             qPrintable(QString("%1 vs %2").arg((right - left) * 20).arg(expected)));
}

// A printer whose own paper has no Windows code reports 256, and prints on it.
void tst_PdfPrinterDevice::paperWithoutACodeReadsAsCustom()
{
    const QString path = file("custom.pdf");
    Printer p(std::make_shared<PdfPrinterDevice>(path, PageSetup{QPageSize(QSizeF(100, 150), QPageSize::Millimeter), 1}),
              0);
    QCOMPARE(p.PaperSize(), 256);
    // 100 mm is about 5669 twips; the 20 twips of slack allow for a size held in whole points.
    QVERIFY2(qAbs(p.Width() - 100 * 1440 / 25.4) < 20, qPrintable(QString::number(p.Width())));
    p.Print("custom");
    p.EndDoc();
    const QStringList sizes = pageSizes(path, 1);
    QCOMPARE(sizes.size(), 1);
    // 100 x 150 mm is about 283.5 x 425.2 points. Only the whole points are compared, because the
    // tool may print decimals.
    QVERIFY2(sizes.at(0).startsWith("283") && sizes.at(0).contains(" x 425"), qPrintable(sizes.at(0)));
    // The custom paper is only where the printer starts; choosing Letter afterwards replaces it.
    p.setPaperSize(1);
    QCOMPARE(p.PaperSize(), 1);
}

// The file is asked for at the first output, opens in the start folder and
// then in the last PDF's; until EndDoc the target is untouched.
void tst_PdfPrinterDevice::askedFileIsWrittenWholeAtTheEnd()
{
    QDir(m_dir.path()).mkpath("root");
    QDir(m_dir.path()).mkpath("jobs");
    PrintModule::setPdfStartFolder([this] { return file("root"); });
    const QString target = file("jobs/Invoice.pdf");
    {
        // The block closes the file, so the old text is on disk before the job begins.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old copy");
    }
    // The answers are used in order, one for each job. The second has no extension, and the file
    // is expected as second.pdf further down.
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(target), Dialogs::Answer::file(file("jobs/second"))});
    auto device = std::make_shared<PdfPrinterDevice>();
    Printer p(device, 0);
    p.setDocName("Invoice");
    p.Print("first page");
    QCOMPARE(dialogs.asked().size(), 1);
    const Dialogs::FileRequest &asked = dialogs.asked()[0].file;
    QVERIFY(asked.save);
    QCOMPARE(asked.title, QStringLiteral("Print to PDF"));
    QCOMPARE(asked.filter, QStringLiteral("PDF Files (*.pdf)|*.pdf"));
    QCOMPARE(asked.initDir, file("root"));
    QCOMPARE(asked.fileName, QStringLiteral("Invoice.pdf"));
    p.NewPage();
    p.Print("second page");
    // Still one question after the second page: the file is asked for once in a job, not once for
    // each page.
    QCOMPARE(dialogs.asked().size(), 1);
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old copy"));
    }
    p.EndDoc();
    QCOMPARE(pageObjects(target), 2);
    // Hidden files are listed too, so a working file left beside the finished PDF would show up
    // here.
    QCOMPARE(QDir(file("jobs")).entryList(QDir::Files | QDir::Hidden), QStringList({"Invoice.pdf"}));

    p.Print("again");
    // The second job's dialog opens in "jobs", where the last PDF went, and no longer in the start
    // folder.
    QCOMPARE(dialogs.asked()[1].file.initDir, file("jobs"));
    p.EndDoc();
    QCOMPARE(pageObjects(file("jobs/second.pdf")), 1);
    QCOMPARE(device->lastFile(), file("jobs/second.pdf"));
    // The function set above captures this test object and belongs to PrintModule, not to the
    // device, so it is cleared to keep it from later tests.
    PrintModule::setPdfStartFolder({});
}

void tst_PdfPrinterDevice::cancelledFileStartsNoJob()
{
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel()});
    Printer p(std::make_shared<PdfPrinterDevice>(), 0);
    try {
        p.Print("never");
        // Reached only if Print returns normally. The cancel has to arrive as an AppError thrown
        // out of the very first output.
        QFAIL("no cancel");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 32755);
    }
    QVERIFY(!p.jobOpen());
    QVERIFY(QDir(m_dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The finished job cannot take its file's place (a folder holds the name):
// the failure names the file and the system's reason, and leaves no part.
void tst_PdfPrinterDevice::fileNotPutInPlaceIsNamed()
{
    const QString target = file("Taken.pdf");
    // The folder inside makes the target a folder that is not empty, so a rename cannot simply
    // replace it.
    QVERIFY(QDir().mkpath(target + "/inside"));
    Printer p(std::make_shared<PdfPrinterDevice>(target), 0);
    p.Print("page");
    try {
        // Print goes through although the target is already taken; the clash shows only when
        // EndDoc moves the finished file into place.
        p.EndDoc();
        QFAIL("no failure");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 482);
        QCOMPARE(e.description(), target + QStringLiteral(" could not be written: not a regular file, but a folder"));
    }
    QVERIFY(QDir(m_dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

void tst_PdfPrinterDevice::suggestedNamesAreSafe_data()
{
    // Each row gives a job name and the file name offered for it. An extension such as .rtf or
    // .PDF is replaced by .pdf, characters like slashes, tabs and colons are dropped without a
    // substitute, and leading dots go as well. "../../etc/passwd" thus becomes "etcpasswd.pdf",
    // and a name with nothing left falls back to "Document.pdf".
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("plain") << "Estimate" << "Estimate.pdf";
    QTest::newRow("file name") << "Smith Roof.rtf" << "Smith Roof.pdf";
    QTest::newRow("already pdf") << "Plan.PDF" << "Plan.pdf";
    QTest::newRow("folders dropped") << "../../etc/passwd" << "etcpasswd.pdf";
    QTest::newRow("hidden") << ".profile" << "profile.pdf";
    QTest::newRow("nothing left") << "///" << "Document.pdf";
    QTest::newRow("controls and quotes") << "A\tB\"C:D*?" << "ABCD.pdf";
}

void tst_PdfPrinterDevice::suggestedNamesAreSafe()
{
    QFETCH(QString, job);
    QFETCH(QString, suggested);
    QCOMPARE(PdfPrinterDevice::suggestedFileName(job), suggested);
}

TEGWELL_TEST_MAIN(tst_PdfPrinterDevice)
#include "tst_PdfPrinterDevice.moc"
