/*
 * Drives Printer and the global Printers list against a RecordingPrinterDevice, which writes each
 * job as text lines (JOB, PAGE, FONT, TEXT and so on) instead of printing. Most tests build a
 * device, call Printer members and compare the transcript or the values read back. Output opens a
 * job by itself, and EndDoc or KillDoc closes it, so the calls before the first output only
 * prepare settings. Positions in the transcript are in twips, 1440 to the inch, whatever scale
 * mode the caller uses. Widths come from fixed metrics unless a test switches to real fonts, which
 * keeps the expected numbers the same on every machine.
 */
#include "platform/AppError.h"
#include "platform/Printer.h"
#include "platform/Printers.h"
#include "platform/RecordingPrinterDevice.h"
#include "platform/TwipsMetrics.h"

#include <QPainter>
#include <QtTest>

using Fake = RecordingPrinterDevice::FakePrinter;

namespace {

// "Office Laser": Letter, 600 dpi, 0.2 in unprintable on every side.
std::shared_ptr<RecordingPrinterDevice> officeLaser()
{
    // Each call makes a new device, so a test starts with an empty transcript and its edits to the
    // device reach no other test.
    return std::make_shared<RecordingPrinterDevice>(QList<Fake>{RecordingPrinterDevice::fake("Office Laser")});
}

std::shared_ptr<RecordingPrinterDevice> threePrinters()
{
    // The printers differ in driver, port, default paper and default orientation, so a value taken
    // from the wrong entry shows up. The last argument, 1, makes Office Laser the system default,
    // which is deliberately not the first in the list.
    Fake a = RecordingPrinterDevice::fake("Front Desk", "HP PCL", "USB001");
    Fake b = RecordingPrinterDevice::fake("Office Laser", "PostScript", "LPT1:");
    b.defaultPaper = 5;
    Fake c = RecordingPrinterDevice::fake("Shop", "Generic", "IP_10.0.0.9");
    c.defaultOrientation = 2;
    return std::make_shared<RecordingPrinterDevice>(QList<Fake>{a, b, c}, 1);
}

// Skipping empty parts drops the empty piece after the final newline, and turns an empty
// transcript into an empty list that equals QStringList().
QStringList lines(const QString &transcript) { return transcript.split('\n', Qt::SkipEmptyParts); }

// Runs f and returns the number of the AppError it throws, or 0 if it throws nothing. Other
// exception types pass through and fail the test.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

// A single flat colour gives the same pixels on every call; the picture hash expected in
// transcriptOfEachMember depends on this colour, size and format.
QImage picture(int w, int h, QColor color = Qt::darkCyan)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Letter is 8.5 x 11 in, so 12240 x 15840 twips. The 0.2 in margin is 288 twips, and taking it off
// both sides leaves 11664 x 15264.
const QString Letter = "PAGE 1 paper=1 orient=1 sheet=12240x15840 printable=11664x15264 offset=288,288";

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row and fetches its columns by name.
class tst_Printer : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and every data row. The device in Printers is global, so without this
    // a test's printers and chosen printer would carry over into the next.
    void cleanup() { Printers::setDevice(nullptr); }
    void transcriptOfEachMember();
    void printerListAndChoice();
    void noPrinterFailsEveryMemberWith484();
    void jobRules_data();
    void jobRules();
    void deviceFailureLeavesTheJobOpen();
    void printMovesThePosition_data();
    void printMovesThePosition();
    void textMetrics_data();
    void textMetrics();
    void clippedLineFitsItsWidth();
    void scaleConversions_data();
    void scaleConversions();
    void pixelScaleModeConvertsPositions();
    void paperCodesAreSetAndReadBack();
    void refusedPaperKeepsThePrintersOwn();
    void geometryFollowsPaperAndOrientation();
    void settingsPersistBetweenJobs();
    void invalidValuesRaise380();
    void pictureSourceRectangleAndDensity();
    void outsideDrawingGetsThePrintableArea();
    void realMetricsComeFromTheFontEngine();
    void choosingAnotherPrinterSendsAnOpenJob();
};

// The transcript of the issue's example page, member by member.
void tst_Printer::transcriptOfEachMember()
{
    auto device = officeLaser();
    Printer p(device, 0);
    p.setFontName("Arial");
    p.setFontSize(8.25);
    p.setCurrentX(1530);
    p.setCurrentY(2730);
    p.Print("Customer:");
    p.setFontBold(true);
    p.setCurrentX(1530);
    p.setCurrentY(-100);   // beyond the printable area: kept, the device clips
    p.Print("Job \"12\"");
    p.Line(6510, 4980, 11021, 4980, Qt::black);
    p.Line(6510, 4980, 11021, 8580, Qt::black, Printer::LineShape::Box);
    // The corners are given from bottom right to top left; the transcript has them sorted, as
    // 50,100 100,200.
    p.Line(100, 200, 50, 100, Qt::red, Printer::LineShape::FilledBox);
    // The target keeps the picture's 4:3 shape, since 11664 x 3/4 is 8748. No source rectangle is
    // given, so the whole picture is used: 800 x 600 pixels at 96 dpi are 12000 x 9000 twips, 15
    // to a pixel.
    p.PaintPicture(picture(800, 600), 0, 0, 11664, 8748);
    p.NewPage();
    p.drawWith("cp=0..1732 rc=1152,1152,10512,14112", [](QPainter &, const QRectF &) {});
    p.EndDoc();

    // Quotes inside printed text are doubled in the transcript. The widths follow from the fixed
    // metrics at 8.25 points: 82 twips a character and 41 a blank, so nine characters make 738,
    // and seven characters with one blank make 615. Bold adds nothing to them.
    const QString expected = QString(R"(JOB printer="Office Laser" copies=1
%1
FONT "Arial" 8.25 bold=0
TEXT 1530,2730 "Customer:" w=738
FONT "Arial" 8.25 bold=1
TEXT 1530,-100 "Job ""12""" w=615
LINE 6510,4980 11021,4980 #000000
BOX 6510,4980 11021,8580 #000000
FILL 50,100 100,200 #FF0000
PICT dst=0,0,11664,8748 src=0,0,12000,9000 img=800x600 sha1=%2
PAGE 2 paper=1 orient=1 sheet=12240x15840 printable=11664x15264 offset=288,288
RICH cp=0..1732 rc=1152,1152,10512,14112
END
)").arg(Letter, "5a8f29c41890");
    // The list comparison comes first because it reports the index of the line that differs. The
    // full comparison after it also catches stray blank lines or a missing last newline, which
    // lines() hides.
    QCOMPARE(lines(device->transcript()), lines(expected));
    QCOMPARE(device->transcript(), expected);
}

void tst_Printer::printerListAndChoice()
{
    auto device = threePrinters();
    Printers::setDevice(device);
    QCOMPARE(Printers::Count(), 3);
    QStringList names;
    for (int i = 0; i < Printers::Count(); ++i)
        names << Printers::Item(i).deviceName;
    QCOMPARE(names, QStringList({"Front Desk", "Office Laser", "Shop"}));
    QCOMPARE(Printers::Item(2).driverName, QStringLiteral("Generic"));
    QCOMPARE(Printers::Item(1).port, QStringLiteral("LPT1:"));

    // No printer has been chosen yet, so this is the system default at index 1, with its own
    // default paper 5.
    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Office Laser"));
    QCOMPARE(Printers::Current().PaperSize(), 5);
    // Set on Office Laser only to show below that the next printer does not inherit them.
    Printers::Current().setFontName("Courier New");
    Printers::Current().setFontSize(12);

    Printers::SetPrinter(2);
    Printer &shop = Printers::Current();
    QCOMPARE(shop.DeviceName(), QStringLiteral("Shop"));
    QCOMPARE(shop.FontName(), QStringLiteral("Arial"));   // a new printer's own defaults
    QCOMPARE(shop.FontSize(), 10.0);
    QCOMPARE(shop.Orientation(), 2);
    QCOMPARE(shop.PaperSize(), 1);
    // Nothing was printed on Office Laser, so the job opened here is the first in the shared
    // transcript and startsWith can find it.
    shop.Print(" ");
    shop.EndDoc();
    QVERIFY(device->transcript().startsWith("JOB printer=\"Shop\" copies=1\nPAGE 1 paper=1 orient=2"));
    QCOMPARE(device->defaultPrinter(), 1);   // the system's default is not changed

    QCOMPARE(errorOf([] { Printers::Item(3); }), ErrNo::InvalidPropertyArrayIndex);
    QCOMPARE(errorOf([] { Printers::Item(-1); }), ErrNo::InvalidPropertyArrayIndex);
    QCOMPARE(errorOf([] { Printers::SetPrinter(3); }), ErrNo::InvalidPropertyArrayIndex);
    // A refused index leaves the earlier choice in place.
    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Shop"));
}

void tst_Printer::noPrinterFailsEveryMemberWith484()
{
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    QCOMPARE(Printers::Count(), 0);
    // Current() still returns a Printer when the device has none; the failure comes from the
    // members called on it.
    Printer &p = Printers::Current();
    try {
        p.DeviceName();
        QFAIL("no failure");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 484);
        QCOMPARE(e.description(), QStringLiteral("Problem getting printer information from the system. "
                                                 "Make sure the printer is set up correctly."));
    }
    // The arguments are ones a working printer would accept, such as a picture that is not null,
    // so that 484 cannot be mistaken for 380 or 481. A new member that needs a printer belongs in
    // this list; a failure names its entry counted from 0.
    const QList<std::function<void()>> members = {
        [&] { p.DriverName(); }, [&] { p.Port(); }, [&] { p.Width(); }, [&] { p.Height(); },
        [&] { p.ScaleMode(); }, [&] { p.setScaleMode(1); }, [&] { p.ScaleWidth(); }, [&] { p.ScaleHeight(); },
        [&] { p.ScaleLeft(); }, [&] { p.ScaleX(1); }, [&] { p.ScaleY(1); }, [&] { p.PhysicalOffsetTwips(); },
        [&] { p.ResolutionDpi(); }, [&] { p.PaperSize(); }, [&] { p.setPaperSize(1); },
        [&] { p.Orientation(); }, [&] { p.setOrientation(1); }, [&] { p.Copies(); }, [&] { p.CurrentX(); },
        [&] { p.setCurrentY(0); }, [&] { p.FontName(); }, [&] { p.setFontSize(10); },
        [&] { p.setFontBold(true); }, [&] { p.FontItalic(); }, [&] { p.ForeColor(); },
        [&] { p.Print(" "); }, [&] { p.TextWidth("a"); }, [&] { p.TextHeight("a"); },
        [&] { p.Line(0, 0, 1, 1); }, [&] { p.PaintPicture(picture(2, 2), 0, 0); }, [&] { p.NewPage(); },
        [&] { p.EndDoc(); }, [&] { p.KillDoc(); }, [&] { p.drawWith("x", {}); },
    };
    for (int i = 0; i < members.size(); ++i)
        QVERIFY2(errorOf(members.at(i)) == 484, qPrintable(QString("member %1").arg(i)));
}

// Steps: P print " ", L line, N new page, O orientation 2, E EndDoc, K KillDoc.
void tst_Printer::jobRules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("expected");
    const QString job = "JOB printer=\"Office Laser\" copies=1";
    const QString line = "LINE 0,0 100,100 #000000";
    // Landscape swaps the sides of the sheet and of the printable area. The offset stays 288,288
    // because all margins are equal.
    const QString landscape = "PAGE 2 paper=1 orient=2 sheet=15840x12240 printable=15264x11664 offset=288,288";
    QTest::newRow("EndDoc alone: no job") << "E" << QStringList();
    QTest::newRow("NewPage before output: nothing") << "NNE" << QStringList();
    // A blank counts as output and opens a job, although it marks nothing on the paper. Its width
    // is 50 twips, half that of a letter. The rows with lines have no FONT entry, since the font
    // is written only when text is drawn.
    QTest::newRow("blank print: one page") << "PE" << QStringList({job, Letter, "FONT \"Arial\" 10 bold=0",
                                                                     "TEXT 0,0 \" \" w=50", "END"});
    QTest::newRow("two pages") << "LNLE"
                               << QStringList({job, Letter, line, QString(Letter).replace("PAGE 1", "PAGE 2"), line, "END"});
    // Page 1 is already recorded as portrait and stays so; the new orientation first appears on
    // page 2.
    QTest::newRow("orientation after output: next page")
        << "LONLE" << QStringList({job, Letter, line, landscape, line, "END"});
    QTest::newRow("KillDoc discards") << "LK" << QStringList({job, Letter, line, "ABORTED"});
    QTest::newRow("KillDoc without a job: nothing") << "KE" << QStringList();
    QTest::newRow("unended job shows as open") << "L" << QStringList({job, Letter, line, "OPEN"});
    // The page number starts again at 1 in the second job.
    QTest::newRow("two jobs") << "LELE" << QStringList({job, Letter, line, "END", job, Letter, line, "END"});
}

void tst_Printer::jobRules()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, expected);
    auto device = officeLaser();
    Printer p(device, 0);
    for (QChar step : steps) {
        switch (step.toLatin1()) {
        case 'P': p.Print(" "); break;
        case 'L': p.Line(0, 0, 100, 100); break;
        case 'N': p.NewPage(); break;
        case 'O': p.setOrientation(2); break;
        case 'E': p.EndDoc(); break;
        case 'K': p.KillDoc(); break;
        }
    }
    QCOMPARE(lines(device->transcript()), expected);
    // For an empty list the index is -1, and value() then returns an empty string instead of
    // failing, so the rows without a job expect a closed one.
    QCOMPARE(p.jobOpen(), expected.value(expected.size() - 1) == "OPEN");
}

void tst_Printer::deviceFailureLeavesTheJobOpen()
{
    auto device = officeLaser();
    // The device counts operations from 1 and has to be told before the first output: opening the
    // job is 1, the text is 2, and the line drawn next is the one that fails.
    device->failAtOperation(3);
    Printer p(device, 0);
    p.Print("a");                                 // 1 job, 2 text
    QCOMPARE(errorOf([&] { p.Line(0, 0, 1, 1); }), 482);
    QVERIFY(p.jobOpen());
    // The failed line leaves no LINE entry, and what was recorded before it is kept. KillDoc can
    // still discard the job after the error.
    QVERIFY(device->transcript().endsWith("TEXT 0,0 \"a\" w=100\nOPEN\n"));
    p.KillDoc();
    QVERIFY(device->transcript().endsWith("ABORTED\n"));
}

void tst_Printer::printMovesThePosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QStringList>("drawn");
    // Arial 10 under the fixed metrics: 100 twips a character, lines 230, zones 1400.
    const int newLine = int(Printer::PrintEnd::NewLine);
    const int semi = int(Printer::PrintEnd::Semicolon);
    const int comma = int(Printer::PrintEnd::Comma);
    // Every row starts at 300,500. A new line returns x to 0 and adds the line height: 500 + 230 =
    // 730.
    QTest::newRow("new line") << "ab" << newLine << 0.0 << 730.0 << QStringList({"TEXT 300,500 \"ab\" w=200"});
    QTest::newRow("semicolon") << "ab" << semi << 500.0 << 500.0 << QStringList({"TEXT 300,500 \"ab\" w=200"});
    // The text ends at 300 + 200 = 500, so the comma moves on to the zone at 1400. In the next row
    // it ends at 300 + 1200 = 1500, already past 1400, so the position goes to 2800.
    QTest::newRow("comma: next zone") << "ab" << comma << 1400.0 << 500.0 << QStringList({"TEXT 300,500 \"ab\" w=200"});
    QTest::newRow("comma past a zone") << QString(12, 'x') << comma << 2800.0 << 500.0
                                       << QStringList({"TEXT 300,500 \"xxxxxxxxxxxx\" w=1200"});
    QTest::newRow("empty line draws nothing") << "" << newLine << 0.0 << 730.0 << QStringList();
    // A break inside the text acts like a new line, whatever the end argument is: the second part
    // starts at x 0, and the semicolon then leaves the position after its two characters, at
    // 200,730.
    QTest::newRow("CR LF inside: lines from the left edge")
        << "a\r\nbc" << semi << 200.0 << 730.0 << QStringList({"TEXT 300,500 \"a\" w=100", "TEXT 0,730 \"bc\" w=200"});
}

void tst_Printer::printMovesThePosition()
{
    QFETCH(QString, text);
    QFETCH(int, end);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QStringList, drawn);
    auto device = officeLaser();
    Printer p(device, 0);
    p.setCurrentX(300);
    p.setCurrentY(500);
    p.Print(text, Printer::PrintEnd(end));
    QCOMPARE(p.CurrentX(), x);
    QCOMPARE(p.CurrentY(), y);
    // Keeps only the TEXT lines, since the JOB, PAGE and FONT lines are the same concern in no row
    // here.
    QCOMPARE(lines(device->transcript()).filter("TEXT"), drawn);
}

void tst_Printer::textMetrics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Empty text has no width but still the height of one line.
    QTest::newRow("empty") << "" << 10.0 << 0.0 << 230.0;
    QTest::newRow("W") << "W" << 10.0 << 100.0 << 230.0;
    // At 10.5 points a letter is 105 twips and a blank 52.5, which rounds to the even 52: 105 + 52
    // + 105 = 262. The height, 241.5, rounds to the even 242.
    QTest::newRow("blanks: halves to even") << "a b" << 10.5 << 262.0 << 242.0;
    QTest::newRow("Customer: in 8.25") << "Customer:" << 8.25 << 738.0 << 190.0;
    QTest::newRow("two lines: widest, both heights") << "ab\r\nabcd" << 10.0 << 400.0 << 460.0;
}

void tst_Printer::textMetrics()
{
    QFETCH(QString, text);
    QFETCH(double, size);
    QFETCH(double, width);
    QFETCH(double, height);
    Printer p(officeLaser(), 0);
    p.setFontSize(size);
    QCOMPARE(p.TextWidth(text), width);
    QCOMPARE(p.TextHeight(text), height);
    QVERIFY(!p.jobOpen());   // measuring is no output
}

// How the estimate page cuts a label: drop characters while wider than the limit.
void tst_Printer::clippedLineFitsItsWidth()
{
    auto device = officeLaser();
    Printer p(device, 0);
    QString line = "Roof tear-off";
    // The full text is 1250 twips wide. "Roof tea" is still 750, so one more character goes and
    // "Roof te" fits with 650. The loop is sure to end because empty text has width 0.
    while (p.TextWidth(line) > 700)
        line.chop(1);
    p.Print(line);
    QCOMPARE(line, QStringLiteral("Roof te"));
    QVERIFY(device->transcript().contains("TEXT 0,0 \"Roof te\" w=650"));
}

void tst_Printer::scaleConversions_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // The unit codes used in the rows are 1 twips, 2 points, 3 printer dots, 5 inches, 6
    // millimetres, 7 centimetres and 8 HiMetric, which has 2540 to the inch.
    QTest::newRow("twips to inches") << 1440.0 << 1 << 5 << 1.0;
    QTest::newRow("twips to HiMetric") << 1440.0 << 1 << 8 << 2540.0;
    QTest::newRow("twips to mm") << 1440.0 << 1 << 6 << 25.4;
    QTest::newRow("twips to cm") << 1440.0 << 1 << 7 << 2.54;
    QTest::newRow("twips to points") << 1440.0 << 1 << 2 << 72.0;
    QTest::newRow("inch to printer dots") << 1.0 << 5 << 3 << 600.0;
    QTest::newRow("printer dots to twips") << 300.0 << 3 << 1 << 720.0;
    QTest::newRow("HiMetric to twips") << 2540.0 << 8 << 1 << 1440.0;
    QTest::newRow("no rounding") << 1.0 << 1 << 8 << 2540.0 / 1440.0;
}

void tst_Printer::scaleConversions()
{
    QFETCH(double, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    Printer p(officeLaser(), 0);
    QCOMPARE(p.ScaleX(value, from, to), expected);
    QCOMPARE(p.ScaleY(value, from, to), expected);
    // Without units the value is taken as HiMetric and converted to the current scale mode, here
    // still twips.
    QCOMPARE(p.ScaleX(2540), 1440.0);                              // HiMetric to the scale mode
    // The static convert takes its resolution as an argument, so dots here are 96 to the inch: 800
    // x 1440 / 96 = 12000. ScaleX and ScaleY use the printer's 600 instead.
    QCOMPARE(Printer::convert(800, 3, 1, 96), 12000.0);            // picture pixels at 96 dpi
    QCOMPARE(errorOf([&] { p.ScaleX(1, 0, 1); }), ErrNo::InvalidPropertyValue);
}

void tst_Printer::pixelScaleModeConvertsPositions()
{
    auto device = officeLaser();
    Printer p(device, 0);
    p.setScaleMode(3);
    QCOMPARE(p.ScaleWidth(), 4860.0);   // 11664 twips at 600 dpi
    QCOMPARE(p.ScaleHeight(), 6360.0);
    QCOMPARE(p.Width(), 12240.0);       // always twips
    p.setCurrentX(600);
    p.setCurrentY(300);
    p.Print("a");
    // The line height of 230 twips is about 95.83 dots, and the position keeps the fraction;
    // rounding it to whole dots would let an error build up from line to line.
    QCOMPARE(p.CurrentY(), 300 + 230 * 600 / 1440.0);
    QCOMPARE(p.TextWidth("a"), 100 * 600 / 1440.0);
    p.Line(0, 0, 600, 600);
    // The transcript stays in twips: 600 dots are 1440 and 300 dots are 720.
    QVERIFY(device->transcript().contains("TEXT 1440,720 \"a\" w=100\nLINE 0,0 1440,1440"));
}

void tst_Printer::paperCodesAreSetAndReadBack()
{
    Printer p(officeLaser(), 0);
    // Code 8 has to stay last, because the check after the loop expects it to be the paper still
    // set.
    for (int code : {9, 20, 34, 28, 27, 37, 7, 5, 1, 8 /* A3, not offered but known */}) {
        p.setPaperSize(code);
        QCOMPARE(p.PaperSize(), code);
    }
    p.setPaperSize(9999);   // no such paper: kept, no error
    QCOMPARE(p.PaperSize(), 8);
}

void tst_Printer::refusedPaperKeepsThePrintersOwn()
{
    Fake f = RecordingPrinterDevice::fake("Label");
    f.acceptedPapers = {1, 9};
    f.defaultPaper = 9;
    Printer p(std::make_shared<RecordingPrinterDevice>(QList<Fake>{f}), 0);
    QCOMPARE(p.PaperSize(), 9);
    // Paper 5 is not among the accepted ones, so the call changes nothing and raises no error. At
    // this point 9 is both the default and the current paper.
    p.setPaperSize(5);
    QCOMPARE(p.PaperSize(), 9);
    p.setPaperSize(1);
    QCOMPARE(p.PaperSize(), 1);
}

void tst_Printer::geometryFollowsPaperAndOrientation()
{
    Printer p(officeLaser(), 0);
    QCOMPARE(p.PhysicalOffsetTwips(), QPoint(288, 288));
    QCOMPARE(p.ResolutionDpi(), 600);
    p.setOrientation(2);
    QCOMPARE(p.Width(), 15840.0);
    QCOMPARE(p.Height(), 12240.0);
    QCOMPARE(p.ScaleWidth(), 15264.0);
    // Back to portrait first; in landscape the envelope's width and height would be swapped.
    p.setOrientation(1);
    p.setPaperSize(20);   // envelope #10 is 4.125 in wide, not 4.12
    QCOMPARE(p.Width(), 5940.0);
    QCOMPARE(p.Height(), 13680.0);
    p.setPaperSize(9);
    // A4 is 210 mm wide, which is 11905.51 twips. Comparing hundredths shows that the width is not
    // rounded to whole twips.
    QCOMPARE(qRound(p.Width() * 100), 1190551);
}

void tst_Printer::settingsPersistBetweenJobs()
{
    auto device = officeLaser();
    Printer p(device, 0);
    p.setOrientation(2);
    p.setFontName("Times New Roman");
    p.Print("a");
    p.EndDoc();
    p.Print("b");
    p.EndDoc();
    // One PAGE line and one FONT line per job: the settings survive EndDoc, and the font is
    // written again in the second job although nobody set it anew.
    QCOMPARE(lines(device->transcript()).filter("orient=2").size(), 2);
    QCOMPARE(lines(device->transcript()).filter("FONT \"Times New Roman\"").size(), 2);
    QCOMPARE(p.Copies(), 1);
}

void tst_Printer::invalidValuesRaise380()
{
    Printer p(officeLaser(), 0);
    QCOMPARE(errorOf([&] { p.setOrientation(3); }), 380);
    QCOMPARE(errorOf([&] { p.setScaleMode(9); }), 380);
    QCOMPARE(errorOf([&] { p.setCopies(0); }), 380);
    QCOMPARE(errorOf([&] { p.setFontSize(0); }), 380);
    QCOMPARE(errorOf([&] { p.PaintPicture(QImage(), 0, 0); }), 481);
    // A refused value leaves the old one in place, and a refused picture opens no job.
    QCOMPARE(p.Orientation(), 1);
    QVERIFY(!p.jobOpen());
}

// A worksheet tab: part of a capture at its own size, centred; a 2x capture
// has the same own size as a 1x one.
void tst_Printer::pictureSourceRectangleAndDensity()
{
    auto device = officeLaser();
    Printer p(device, 0);
    QImage dense = picture(1600, 1200);
    dense.setDevicePixelRatio(2);
    // The target rectangle comes first, then the source, both in twips: 1500 is 100 pixels in, and
    // 6000 x 4500 is 400 x 300 pixels.
    p.PaintPicture(picture(800, 600), 100, 200, 6000, 4500, 1500, 1500, 6000, 4500);
    p.PaintPicture(dense, 0, 0);
    p.PaintPicture(picture(800, 600), 0, 0);
    const QStringList picts = lines(device->transcript()).filter("PICT");
    QCOMPARE(picts.size(), 3);
    QVERIFY(picts.at(0).startsWith("PICT dst=100,200,6000,4500 src=1500,1500,6000,4500 img=800x600"));
    QVERIFY(picts.at(1).startsWith("PICT dst=0,0,12000,9000 src=0,0,12000,9000 img=1600x1200"));
    QVERIFY(picts.at(2).startsWith("PICT dst=0,0,12000,9000 src=0,0,12000,9000 img=800x600"));
}

void tst_Printer::outsideDrawingGetsThePrintableArea()
{
    auto device = officeLaser();
    Printer p(device, 0);
    QRectF seen;
    p.drawWith("page 1", [&](QPainter &painter, const QRectF &area) {
        seen = area;
        painter.drawLine(0, 0, 10, 10);
    });
    // The origin is the corner of the printable area, not of the sheet, so the 288 twip offset
    // does not appear.
    QCOMPARE(seen, QRectF(0, 0, 11664, 15264));
    QVERIFY(p.jobOpen());   // an outside render is output too
    QCOMPARE(lines(device->transcript()).at(2), QStringLiteral("RICH page 1"));
}

void tst_Printer::realMetricsComeFromTheFontEngine()
{
    auto device = officeLaser();
    device->setRealMetrics(true);
    Printer p(device, 0);
    p.setFontName("Arial");
    p.setFontSize(12);
    const double narrow = p.TextWidth("iiii");
    const double wide = p.TextWidth("WWWW");
    // Under the fixed metrics both texts would be equally wide, so this can pass only with real,
    // proportional glyph widths.
    QVERIFY(narrow > 0 && wide > 2 * narrow);
    QCOMPARE(p.TextWidth("WWWW"), TwipsMetrics::textWidth(p.font(), "WWWW"));
    QVERIFY(p.TextHeight("W") > 12 * 20);   // a line is taller than the em
    p.Print("WWWW");
    QVERIFY(device->transcript().contains(QString("w=%1").arg(RecordingPrinterDevice::num(wide))));
}

void tst_Printer::choosingAnotherPrinterSendsAnOpenJob()
{
    auto device = threePrinters();
    Printers::setDevice(device);
    Printers::Current().Print("left open");
    Printers::SetPrinter(0);
    QVERIFY(!Printers::Current().jobOpen());
    // The open job is finished with END rather than ABORTED, although nobody called EndDoc.
    QVERIFY(device->transcript().endsWith("TEXT 0,0 \"left open\" w=850\nEND\n"));
}

// Fonts need a GUI application object, which QTEST_MAIN creates when Qt Gui is in use.
QTEST_MAIN(tst_Printer)
#include "tst_Printer.moc"
