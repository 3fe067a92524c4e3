/*
 * Checks printing by reading it back as text: a recording device writes a transcript of each job,
 * which the tests compare with page breaks computed by RichTextPager or with positions in twips,
 * 1440 to the inch. Paper, orientation, header and footer reach the printing code through globals,
 * so init() puts them back to known values before each test. Message boxes, dialogs and the clock
 * are replaced by local objects, which have to be created before the call under test. Copy counts
 * and the printable width are checked as plain return values.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextPager.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "printing/modPrinter.h"
#include "support/ErrorOf.h"
#include "support/TempFiles.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>

// Copies per document type, and a rich-text box paged onto the printer.
class tst_modPrinter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copiesFromTheSettings_data();
    void copiesFromTheSettings();
    void pagesAsTheBoxLaysThemOut_data();
    void pagesAsTheBoxLaysThemOut();
    void textThatFillsItsPagesGetsNoBlankOne();
    void noPrinterPrintsNothing();
    void deviceFailureIsReportedAndTheJobDropped();
    void headerAndFooterCodes_data();
    void headerAndFooterCodes();
    void headerAndFooterOnEveryPage();
    void emptyBoxPrintsOnePageWithItsLines();
    void failureAtEachOperationDiscardsTheJob();
    void theDocumentKeepsItsPageOnAnyPrinter();
    void cancelledPdfPrintsNothing();
    void printableWidthIsRoundedOnce_data();
    void printableWidthIsRoundedOnce();

private:
    // Holds both the settings file and error.log. init() empties it, so a test that counts log
    // entries starts from none.
    TempFolder m_dir;
    std::shared_ptr<RecordingPrinterDevice> m_laser;
};

namespace {

// Numbers are padded to three digits, Para001 to Para150, which keeps the paragraphs equally long.
// They are joined by CR LF and the last one has none after it, so the text ends without an empty
// paragraph.
QString paragraphs(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Para%1 the roof is torn off down to the deck and new felt is laid").arg(i, 3, 10, QChar('0'));
    return lines.join(QStringLiteral("\r\n"));
}

// Works out the expected breaks from the box's document without printing. Width and height are
// those of the text area in twips, not of the sheet; each result is the offset at which a page
// starts.
QList<int> pageStarts(RichTextBox &box, int width, int height)
{
    QList<int> starts;
    for (const RichTextPager::Page &p : RichTextPager(box.document(), width).paginate(height))
        starts << p.start;
    return starts;
}

// A paragraph of one square picture, inches on a side.
QString picturePara(double inches)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Inches to twips: 4 inches give 5760. The first arg() fills both %1 places, which makes the
    // picture square, and the second adds the PNG bytes as hex.
    const int goal = int(inches * 1440);
    return QStringLiteral("{\\pict\\pngblip\\picw8\\pich8\\picwgoal%1\\pichgoal%1 %2}\\par\n")
        .arg(goal)
        .arg(QString::fromLatin1(png.toHex()));
}

// Keeps the transcript's TEXT lines in printing order but drops those that draw a single blank, so
// the callers compare only visible headers and footers.
QStringList textLines(const QString &transcript)
{
    QStringList lines;
    for (const QString &line : transcript.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("TEXT ")) && !line.contains(QLatin1String("\" \"")))
            lines << line;
    return lines;
}

// Collects the start offset of each rich-text body in the transcript, in a form that compares
// directly with pageStarts(). MultilineOption lets ^ match at every line, not just at the start of
// the transcript.
QList<int> printedStarts(const QString &transcript)
{
    QList<int> starts;
    static const QRegularExpression re(QStringLiteral("^RICH rich text from (\\d+)"), QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(transcript); it.hasNext();)
        starts << it.next().captured(1).toInt();
    return starts;
}

} // namespace

void tst_modPrinter::init()
{
    // A failure here makes QtTest skip the test function, so no test runs on a folder left over
    // from another.
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    m_laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_laser);
    // One inch on each side; printableWidthIsRoundedOnce() relies on these values.
    gLeftMargin = gTopMargin = gRightMargin = gBottomMargin = 1440;
    gHeaderText.clear();
    gFooterText.clear();
    gPaperSize = 1;
    gPaperWidth = 8.5;
    gPaperHeight = 11;
    gPageOrientation = 1;
    gEditorFileName = QStringLiteral("Untitled");
}

void tst_modPrinter::cleanup()
{
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_modPrinter::copiesFromTheSettings_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("options"); // lines of [Options]; "-": no file
    QTest::addColumn<int>("copies");
    // The error number expected from the call, 0 for none. When it is not 0, the copies column is
    // not compared.
    QTest::addColumn<int>("error");
    QTest::newRow("no file") << "Invoice" << "-" << 1 << 0;
    // A missing key gives one copy, whereas a key that is present with 0 gives none, as the "zero"
    // row shows.
    QTest::newRow("no key") << "Invoice" << "PrintProposalCopies=4" << 1 << 0;
    QTest::newRow("invoice 3") << "Invoice" << "PrintInvoiceCopies=3" << 3 << 0;
    QTest::newRow("proposal") << "Proposal" << "PrintProposalCopies=2" << 2 << 0;
    QTest::newRow("change order") << "Change Order" << "PrintChangeOrderCopies=5" << 5 << 0;
    // A half goes to the even neighbour: 2.5 becomes 2, while 3.5 in a later row becomes 4.
    QTest::newRow("letter, half to even") << "Letter" << "PrintLetterCopies=2.5" << 2 << 0;
    QTest::newRow("letter, in the user's format") << "Letter" << "PrintLetterCopies=1,000" << 1000 << 0;
    QTest::newRow("zero") << "Proposal" << "PrintProposalCopies=0" << 0 << 0;
    // The certificate count is read more leniently than the others: "2 copies" gives 2 and an
    // empty value gives 0, where the same values for a proposal raise error 13.
    QTest::newRow("certificate, leading number") << "Certifaction" << "PrintCertCopies=2 copies" << 2 << 0;
    QTest::newRow("certificate, empty") << "Certifaction" << "PrintCertCopies=" << 0 << 0;
    QTest::newRow("certificate, half to even") << "Certifaction" << "PrintCertCopies=3.5" << 4 << 0;
    QTest::newRow("proposal, not a number") << "Proposal" << "PrintProposalCopies=2 copies" << 0 << 13;
    QTest::newRow("proposal, empty") << "Proposal" << "PrintProposalCopies=" << 0 << 13;
    // 40000 is above 32767, the largest signed 16-bit number, so the call raises error 6 instead
    // of wrapping round.
    QTest::newRow("beyond 16 bits") << "Change Order" << "PrintChangeOrderCopies=40000" << 0 << 6;
    // Only the spelling "Certifaction" finds the certificate key. With this one the 3 in the file
    // is ignored and the answer is the default of 1.
    QTest::newRow("shown spelling") << "Certification" << "PrintCertCopies=3" << 1 << 0;
    QTest::newRow("other type, file unread") << "Quote" << "-" << 1 << 0;
}

void tst_modPrinter::copiesFromTheSettings()
{
    QFETCH(QString, type);
    QFETCH(QString, options);
    QFETCH(int, copies);
    QFETCH(int, error);
    const QString ini = gMyPath + QStringLiteral("/Appsettings.ini");
    if (options != QLatin1String("-"))
        putFile(ini, "[Options]\r\n" + options.toLatin1() + "\r\n");
    // No row expects -1, so a call that returns without an error but sets nothing cannot pass.
    int got = -1;
    QCOMPARE(errorOf([&] { got = GetDocumentPrintCopies(type); }), error);
    if (!error)
        QCOMPARE(got, copies);
    // Reading the settings must not create the file: it exists afterwards only if this test wrote
    // it.
    QCOMPARE(QFile::exists(ini), options != QLatin1String("-"));
}

void tst_modPrinter::pagesAsTheBoxLaysThemOut_data()
{
    QTest::addColumn<QList<int>>("margins"); // left, top, right, bottom
    QTest::newRow("an inch all round") << QList<int>{1440, 1440, 1440, 1440};
    // Uneven margins show up a mix-up of sides: the text area becomes 12240 - 1440 - 720 = 10080
    // wide and 15840 - 1440 - 2160 = 12240 high.
    QTest::newRow("narrow right, deep bottom") << QList<int>{1440, 1440, 720, 2160};
}

void tst_modPrinter::pagesAsTheBoxLaysThemOut()
{
    QFETCH(QList<int>, margins);
    RichTextBox box;
    box.setText(paragraphs(150));
    ScriptedMessageBoxes boxes;
    QVERIFY(PrintRTF(box, margins[0], margins[1], margins[2], margins[3]));
    QVERIFY(boxes.asked().isEmpty());
    // Office Laser: a Letter sheet of 12240 x 15840 twips.
    const QList<int> expected = pageStarts(box, 12240 - margins[0] - margins[2], 15840 - margins[1] - margins[3]);
    // Guards the test itself: with fewer pages the comparison would say little about the breaks.
    QVERIFY(expected.size() >= 3);
    const QString transcript = m_laser->transcript();
    QCOMPARE(m_laser->jobCount(), 1);
    QCOMPARE(printedStarts(transcript), expected);
    QCOMPARE(transcript.count(QRegularExpression(QStringLiteral("^PAGE "), QRegularExpression::MultilineOption)),
             expected.size());
    QVERIFY(transcript.trimmed().endsWith(QLatin1String("END")));
}

void tst_modPrinter::textThatFillsItsPagesGetsNoBlankOne()
{
    RichTextBox box;
    box.setText(paragraphs(150));
    // 9360 x 12960 is Letter less an inch on each side. Cutting at starts[2] - 2 also removes the
    // CR LF before page three, which would otherwise leave an empty paragraph at the end and could
    // call for another page.
    const QList<int> starts = pageStarts(box, 9360, 12960);
    // Exactly the paragraphs of the first two pages.
    box.setText(box.Text().left(starts[2] - 2));
    // Confirms that the shortened text still needs exactly two pages before the printed result is
    // judged.
    QCOMPARE(pageStarts(box, 9360, 12960).size(), 2);
    QVERIFY(PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(printedStarts(m_laser->transcript()), starts.mid(0, 2));
}

void tst_modPrinter::noPrinterPrintsNothing()
{
    auto none = std::make_shared<RecordingPrinterDevice>();
    Printers::setDevice(none);
    RichTextBox box;
    box.setText(QStringLiteral("Valley flashing"));
    ScriptedMessageBoxes boxes;
    QVERIFY(!PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("No printer detected"));
    // The missing printer is noticed before any job is started.
    QCOMPARE(none->jobCount(), 0);
}

void tst_modPrinter::deviceFailureIsReportedAndTheJobDropped()
{
    RichTextBox box;
    box.setText(paragraphs(150));
    // Operations are counted from the start of the job, so the failure strikes after a page has
    // already been printed.
    m_laser->failAtOperation(6);   // the second page's body
    ScriptedMessageBoxes boxes;
    QVERIFY(!PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.startsWith(QLatin1String("Error: 482\r\n")), qPrintable(boxes.asked()[0].prompt));
    QVERIFY(boxes.asked()[0].prompt.endsWith(QLatin1String("PrintRTF")));
    QVERIFY(!m_laser->transcript().trimmed().endsWith(QLatin1String("OPEN")));
    // One failure, one entry: the report's, which names the module.
    const QString log = QString::fromLatin1(fileBytes(gDataRoot + QStringLiteral("/error.log")));
    QVERIFY(log.contains(QLatin1String("modPrinter: Sub PrintRTF(RTF As RichTextBox)  Line Number: 80")));
    QCOMPARE(log.count(QLatin1String("Line Number: 80")), 1);
    QVERIFY(m_laser->transcript().trimmed().endsWith(QLatin1String("ABORTED")));
    // The next print is a job of its own.
    m_laser->failAtOperation(0);
    // Empties the record of the failed job, so that the count of 1 below belongs to the new print
    // alone.
    m_laser->clear();
    QVERIFY(PrintRTF(box, 1440, 1440, 1440, 1440));
    QCOMPARE(m_laser->jobCount(), 1);
}

void tst_modPrinter::headerAndFooterCodes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expanded");
    QTest::addColumn<int>("align");
    // Each code is replaced once, at its first occurrence; the second &p stays as text.
    QTest::newRow("first page code only") << "Page &p of &p" << "Page 3 of &p" << 0;
    QTest::newRow("upper case is text") << "&P&F&D" << "&P&F&D" << 0;
    // Alignment does not depend on the order of the codes: left beats centre and right, and centre
    // beats right. All alignment codes found are removed from the text.
    QTest::newRow("left wins") << "&rRight&lLeft" << "RightLeft" << 0;
    QTest::newRow("centre wins over right") << "&r&cX" << "X" << 1;
    QTest::newRow("centre alone") << "&c" << "" << 1;
    // The file name goes in before the date is looked for. "&f &d" becomes "a&d.rtf &d", and the
    // date then replaces the first &d, the one inside the name, leaving the typed one as text.
    QTest::newRow("file brings a code") << "&f &d" << "aThursday, May 12, 2011.rtf &d" << 0;
    QTest::newRow("time") << "&t&r" << "9:05 AM" << 2;
    QTest::newRow("afternoon date") << "&d" << "Thursday, May 12, 2011" << 0;
}

void tst_modPrinter::headerAndFooterCodes()
{
    QFETCH(QString, line);
    QFETCH(QString, expanded);
    QFETCH(int, align);
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(9, 5)));
    gEditorFileName = QStringLiteral("/home/dana/Jobs/a&d.rtf");
    // The alignment comes back through this global, so it is cleared first to keep one row's
    // result out of the next.
    gHeaderFooterAlign = 0;
    // Rewrites the line in place; 3 is the page number that &p turns into.
    modPrinter::ExpandHeaderFooterCodes(line, 3);
    QCOMPARE(line, expanded);
    QCOMPARE(int(gHeaderFooterAlign), align);
}

// Centred on the text area, right-aligned to its right edge; page numbers
// count up; two pages of pictures make no third.
void tst_modPrinter::headerAndFooterOnEveryPage()
{
    Clock::FixedClock clock(QDateTime(QDate(2011, 5, 12), QTime(14, 30)));
    gEditorFileName = QStringLiteral("/home/dana/Jobs/a&d.rtf");
    gHeaderText = QStringLiteral("&cPage &p of &p");
    gFooterText = QStringLiteral("&f &d&r");
    RichTextBox box;
    // Each picture is 5760 twips high and the text area is 15840 - 1440 - 720 = 13680, so two fit
    // on the first page and the third goes to the second.
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi ") + picturePara(4) + picturePara(4) + picturePara(4) + QLatin1Char('}'));
    QVERIFY(PrintRTF(box, 1800, 1440, 1080, 720));
    const QString transcript = m_laser->transcript();
    QCOMPARE(transcript.count(QRegularExpression(QStringLiteral("^PAGE "), QRegularExpression::MultilineOption)), 2);
    // Positions lie 288 twips nearer the corner than on the sheet. The text area runs from 1800 -
    // 288 = 1512 to 12240 - 1080 - 288 = 10872, so its centre is 6192 and the header starts at
    // 6192 - 861 / 2 = 5761.5. The footer starts at 10872 - 2296 = 8576. Vertically, the header is
    // 360 above the area's top of 1152, and the footer 360 below its bottom of 14832.
    QCOMPARE(textLines(transcript), QStringList({
        "TEXT 5761.5,792 \"Page 1 of &p\" w=861",
        "TEXT 8576,15192 \"aThursday, May 12, 2011.rtf &d\" w=2296",
        "TEXT 5761.5,792 \"Page 2 of &p\" w=861",
        "TEXT 8576,15192 \"aThursday, May 12, 2011.rtf &d\" w=2296",
    }));
    QVERIFY(transcript.contains("FONT \"Arial\" 8.25 bold=0\nTEXT 5761.5,792"));
    // The counter is left one past the last page printed.
    QCOMPARE(gPrintPageNo, 3);
}

// With no text there is no body to page, yet one sheet must still come out with its header and
// footer. The header has no alignment code and so starts at the left edge, 1152; the footer ends
// at the right edge, 10512 - 451 = 10061.
void tst_modPrinter::emptyBoxPrintsOnePageWithItsLines()
{
    gHeaderText = QStringLiteral("Smith roof");
    gFooterText = QStringLiteral("&rPage &p");
    RichTextBox box;
    QVERIFY(PrintRTF(box, 1440, 1440, 1440, 1440));
    const QString transcript = m_laser->transcript();
    QCOMPARE(transcript.count(QRegularExpression(QStringLiteral("^PAGE "), QRegularExpression::MultilineOption)), 1);
    // Text area 1152..10512 across, 1152..14112 down.
    QCOMPARE(textLines(transcript), QStringList({"TEXT 1152,792 \"Smith roof\" w=779",
                                                 "TEXT 10061,14472 \"Page 1\" w=451"}));
    QVERIFY(transcript.trimmed().endsWith(QLatin1String("END")));
}

void tst_modPrinter::failureAtEachOperationDiscardsTheJob()
{
    RichTextBox box;
    box.setText(paragraphs(150));
    gHeaderText = QStringLiteral("H");
    // Moves the failure one operation further each time round. A new ScriptedMessageBoxes per pass
    // makes the count of one box apply to that pass alone.
    for (int n = 1; n <= 8; ++n) {
        m_laser->clear();
        m_laser->failAtOperation(n);
        ScriptedMessageBoxes boxes;
        QVERIFY2(!PrintRTF(box, 1440, 1440, 1440, 1440), qPrintable(QString::number(n)));
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(!Printers::Current().jobOpen());
        // When the very first operation fails, no job was opened, so there is nothing to abort;
        // from the second on, the open job must end as ABORTED.
        if (n > 1)
            QVERIFY(m_laser->transcript().trimmed().endsWith(QLatin1String("ABORTED")));
        else
            QCOMPARE(m_laser->jobCount(), 0);
    }
}

// Whatever paper and orientation the printer starts with, the document's page holds.
void tst_modPrinter::theDocumentKeepsItsPageOnAnyPrinter()
{
    auto legal = RecordingPrinterDevice::fake(QStringLiteral("Plotter"));
    legal.defaultPaper = 5;
    legal.defaultOrientation = 2;
    auto envelopesOnly = RecordingPrinterDevice::fake(QStringLiteral("Envelopes"));
    // This printer takes paper 20 and refuses the document's 9, which is set further down.
    envelopesOnly.acceptedPapers = {20};
    envelopesOnly.defaultPaper = 20;
    auto device = std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{legal, envelopesOnly});
    Printers::setDevice(device);
    RichTextBox box;
    box.setText(QStringLiteral("Ridge vent"));
    gPaperSize = 9;
    QVERIFY(PrintRTF(box, 1440, 1440, 1440, 1440));
    // The document's paper 9 and orientation 1 override the printer's own 5 and 2.
    QVERIFY(device->transcript().contains("PAGE 1 paper=9 orient=1 "));
    Printers::SetPrinter(1);
    gPageOrientation = 2;
    device->clear();
    // Refusing the paper does not fail the print, and the orientation is still applied: the page
    // comes out with paper 20 but orientation 2.
    QVERIFY(PrintRTFPlain(box));   // a paper the printer refuses: it keeps its own
    QVERIFY(device->transcript().contains("PAGE 1 paper=20 orient=2 "));
}

void tst_modPrinter::cancelledPdfPrintsNothing()
{
    auto pdf = std::make_shared<PdfPrinterDevice>();
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(
        QList<std::shared_ptr<PrinterDevice>>{std::make_shared<RecordingPrinterDevice>(), pdf}));
    // The recording device brings no printers, so the PDF printer is the only one and therefore
    // the current one.
    QCOMPARE(Printers::Count(), 1);
    RichTextBox box;
    box.setText(QStringLiteral("Drip edge"));
    gDocumentType = QStringLiteral("Invoice");
    // One cancel for each of the two print calls; each must ask for a file exactly once.
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel(), Dialogs::Answer::cancel()});
    ScriptedMessageBoxes boxes;
    QVERIFY(!PrintRTF(box, 1440, 1440, 1440, 1440));
    QVERIFY(!PrintRTFPlain(box));
    QCOMPARE(dialogs.asked().size(), 2);
    // The suggested file name is built from gDocumentType.
    QCOMPARE(dialogs.asked()[0].file.fileName, QStringLiteral("Invoice.pdf"));
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(!Printers::Current().jobOpen());
    // Cancelling counts as the user's choice, not as an error: both calls return false, but
    // nothing is shown or logged.
    QVERIFY(!QFile::exists(gDataRoot + QStringLiteral("/error.log")));
}

void tst_modPrinter::printableWidthIsRoundedOnce_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("printable");
    QTest::newRow("Letter portrait") << 8.5 << 11.0 << 1 << 9360;
    // Orientation 2 takes the paper's height as the width: 11 x 1440 - 2880 = 12960.
    QTest::newRow("Letter landscape") << 8.5 << 11.0 << 2 << 12960;
    QTest::newRow("A4 portrait") << 8.2 << 11.7 << 1 << 8928;
    // The row with a fraction: 9.02 x 1440 = 12988.8, less 2880 for the margins is 10108.8, which
    // rounds to 10109. Cutting off the fraction would give 10108.
    QTest::newRow("Envelope C5 landscape") << 6.4 << 9.02 << 2 << 10109;
}

void tst_modPrinter::printableWidthIsRoundedOnce()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, orientation);
    QFETCH(int, printable);
    gPaperWidth = width;
    gPaperHeight = height;
    gPageOrientation = qint16(orientation);
    QCOMPARE(modPrinter::PrintableWidth(), printable);
}

TEGWELL_TEST_MAIN(tst_modPrinter)
#include "tst_modPrinter.moc"
