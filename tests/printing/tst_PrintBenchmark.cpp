/*
 * Times the printing, previewing and conversion of one generated RTF document, and skips itself
 * unless an environment variable asks for it. The helpers build the document as text, and the test
 * writes it to a temporary folder, loads it into the editor's text box, prints it and opens a
 * preview on the same editor. The page count left by printing is checked against the preview's, so
 * the two timings cover the same work. The set-up step has to come first, because it points the
 * program's folders at the temporary one.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "printing/frmPrintPreview.h"
#include "printing/modPrinter.h"
#include "support/TempFiles.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

// Timings of a 20-page document: load and print to PDF, against
// LibreOffice's conversion of the same file; the preview's opening and its
// last page. Runs only with TEGWELL_BENCH=1; it prints its figures.
class tst_PrintBenchmark : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void twentyPages();

private:
    TempFolder m_dir;
};

namespace {

QString pictureHex()
{
    // The 120 by 80 pixels must agree with \picw120\pich80 in jobDocument(). The goal size there,
    // 2880 by 1920 twips, is 2 by 1.33 inches and keeps the 3:2 shape.
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(0x60, 0x80, 0xA0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // RTF carries picture bytes as hex digits, so the PNG can be set straight into the document
    // text.
    return QString::fromLatin1(png.toHex());
}

// Two fonts, headings, price tables and pictures: about half a page a section.
QByteArray jobDocument(int sections)
{
    const QString pict = pictureHex();
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n");
    for (int s = 1; s <= sections; ++s) {
        rtf += QStringLiteral("\\pard\\f0\\fs32\\b Section %1: Tear-off and re-roof\\b0\\fs20\\par\n").arg(s);
        for (int p = 0; p < 4; ++p)
            rtf += QStringLiteral("\\f1\\fs22 The existing shingles are removed down to the deck, rotten sheathing is "
                                  "replaced, ice and water shield goes along the eaves and valleys, and new felt is "
                                  "laid before the architectural shingles are nailed six to a shingle.\\par\n");
        // The rows differ only in their figures: r = 0 gives Item 1, 2 sq, $80.00 and r = 5 gives
        // Item 6, 17 sq, $705.00.
        for (int r = 0; r < 6; ++r)
            rtf += QStringLiteral("\\trowd\\cellx3000\\cellx5000\\cellx7000\\intbl\\f0\\fs18 Item %1\\cell %2 sq\\cell "
                                  "$%3.00\\cell\\row\n")
                       .arg(r + 1)
                       .arg(r * 3 + 2)
                       .arg(r * 125 + 80);
        rtf += QStringLiteral("\\pard{\\pict\\pngblip\\picw120\\pich80\\picwgoal2880\\pichgoal1920 %1}\\par\n").arg(pict);
    }
    rtf += QLatin1Char('}');
    return rtf.toLatin1();
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty. Three
// values give index 1, the middle one; four would give index 2, the upper of the middle pair.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

void tst_PrintBenchmark::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so twentyPages() does not run either.
    if (qEnvironmentVariable("TEGWELL_BENCH") != QLatin1String("1"))
        QSKIP("set TEGWELL_BENCH=1 to time printing");
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
}

void tst_PrintBenchmark::twentyPages()
{
    const QString rtfPath = m_dir.filePath(QStringLiteral("job.rtf"));
    putFile(rtfPath, jobDocument(38));   // about twenty pages
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    gLeftMargin = gTopMargin = gRightMargin = gBottomMargin = 1440;
    gPaperSize = 1;
    gPageOrientation = 1;
    gHeaderText = QStringLiteral("&lSmith roof");
    gFooterText = QStringLiteral("&cPage &p");
    gEditorFileName = rtfPath;
    gEditorFormName = QStringLiteral("frmRichText");

    auto *editor = Forms::get<frmHeadFoot>();
    QList<double> prints, previews, lastPages;
    int pages = 0;
    for (int run = 0; run < 4; ++run) {
        const QString pdf = m_dir.filePath(QStringLiteral("out%1.pdf").arg(run));
        // The answer is in place before printing starts, so that no file dialog waits for a user.
        // Each run names its own PDF.
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(pdf)});
        QElapsedTimer t;
        t.start();
        editor->rftHeaderFooter->LoadFile(rtfPath);
        QVERIFY(modPrinter::PrintRTF(*editor->rftHeaderFooter, 1440, 1440, 1440, 1440));
        const double print = t.nsecsElapsed() / 1e6;
        // After the job gPrintPageNo stands one past the last page, hence the 1 taken off.
        pages = gPrintPageNo - 1;
        t.restart();
        auto *preview = new frmPrintPreview(editor);
        const double open = t.nsecsElapsed() / 1e6;
        t.restart();
        preview->cboPageNo->setListIndex(preview->cboPageNo->ListCount() - 1);
        const double last = t.nsecsElapsed() / 1e6;
        QCOMPARE(int(preview->mTotalPages), pages);
        delete preview;
        // Run 0 also pays for whatever is loaded or cached on first use, so only runs 1 to 3 enter
        // the medians.
        if (run > 0) {
            prints << print;
            previews << open;
            lastPages << last;
        }
    }
    qInfo("pages: %d", pages);
    qInfo("LoadFile + PrintRTF to PDF, median of 3: %.1f ms", median(prints));
    qInfo("preview open: %.1f ms; last page: %.1f ms", median(previews), median(lastPages));

    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        qInfo("soffice: not installed, no baseline");
        return;
    }
    QList<double> office;
    for (int run = 0; run < 4; ++run) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("soffice"), {"--headless", "--convert-to", "pdf", "--outdir", m_dir.filePath("lo"), rtfPath});
        // The limit is in milliseconds, five minutes in all; Qt's default of 30 seconds could cut
        // off a slow first start.
        QVERIFY(p.waitForFinished(300000));
        if (run > 0)
            office << t.nsecsElapsed() / 1e6;
    }
    // The factor divides LibreOffice's median by ours: 3000 ms against 500 ms prints 6.0x. Its
    // time includes starting the process on each run.
    qInfo("soffice --convert-to pdf, median of 3: %.1f ms (%.1fx)", median(office), median(office) / median(prints));
}

TEGWELL_TEST_MAIN(tst_PrintBenchmark)
#include "tst_PrintBenchmark.moc"
