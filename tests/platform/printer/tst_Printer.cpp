/*
 * Checks what a Printer hands to its device by letting a recording device write the output down as
 * text. A typical test sets position, font or scale mode on a fresh Printer, draws, and compares
 * lines of device->transcript(); the measuring and conversion tests read return values instead.
 * Transcript positions are twips from the corner of the printable area, which lies 288 twips
 * inside the sheet. The first output opens the job by itself, so JOB and PAGE lines appear without
 * a call asking for them. Except in the last test, widths follow fixed metrics and do not depend
 * on installed fonts.
 */
#include "PrinterTestUtil.h"
#include "support/AppMain.h"
#include "platform/printer/Printer.h"
#include "platform/printer/TwipsMetrics.h"

#include <QPainter>
#include <QtTest>

using namespace printertest;

// The printer object's drawing members as the recording device writes them:
// text and its metrics, lines, pictures, scale modes and outside drawing.
class tst_Printer : public QObject {
    Q_OBJECT
private slots:
    void transcriptOfEachMember();
    // Qt Test runs the slot ending in _data first and then calls its partner once for each row, so
    // the two names must stay paired.
    void printMovesThePosition_data();
    void printMovesThePosition();
    void textMetrics_data();
    void textMetrics();
    void clippedLineFitsItsWidth();
    void headerAndFooterPlacement_data();
    void headerAndFooterPlacement();
    void scaleConversions_data();
    void scaleConversions();
    void pixelScaleModeConvertsPositions();
    void pictureSourceRectangleAndDensity();
    void outsideDrawingGetsThePrintableArea();
    void realMetricsComeFromTheFontEngine();
};

// The transcript of a sample page, member by member.
void tst_Printer::transcriptOfEachMember()
{
    auto device = officeLaser();
    Printer p(device, 0);
    p.setFontName("Arial");
    p.setFontSize(8.25);
    // Position changes leave no line of their own; the values show up in the next TEXT line. A
    // FONT line comes just before text whose font differs from the last one written, which is why
    // turning bold on gives a second one.
    p.setCurrentX(1530);
    p.setCurrentY(2730);
    p.Print("Customer:");
    p.setFontBold(true);
    p.setCurrentX(1530);
    p.setCurrentY(-100);   // beyond the printable area: kept, the device clips
    // At 8.25 points a character is 82 twips wide and a blank 41, so seven characters and one
    // blank give 574 + 41 = 615; bold does not widen them. Quotes inside the text are doubled in
    // the transcript.
    p.Print("Job \"12\"");
    p.Line(6510, 4980, 11021, 4980, Qt::black);
    p.Line(6510, 4980, 11021, 8580, Qt::black, Printer::LineShape::Box);
    // The corners are given lower right first. The FILL line has them in order, 50,100 before
    // 100,200.
    p.Line(100, 200, 50, 100, Qt::red, Printer::LineShape::FilledBox);
    // Without a source rectangle the whole picture is taken, measured at 96 dpi: 800 pixels * 15
    // twips = 12000 and 600 * 15 = 9000.
    p.PaintPicture(picture(800, 600), 0, 0, 11664, 8748);
    // The new page repeats the PAGE line but no FONT line, because no text follows on it.
    p.NewPage();
    // The string is the caller's own description of the drawing and lands unchanged after RICH, so
    // the callback can stay empty here.
    p.drawWith("cp=0..1732 rc=1152,1152,10512,14112", [](QPainter &, const QRectF &) {});
    p.EndDoc();

    // The two-argument arg() fills %1 and %2 in one pass. The raw string has to begin right after
    // its opening bracket and end with a line break, since the whole text is compared too.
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
    // Comparing the lists first makes a failure name the first differing line; the second
    // comparison also covers the line breaks.
    QCOMPARE(lines(device->transcript()), lines(expected));
    QCOMPARE(device->transcript(), expected);
}

void tst_Printer::printMovesThePosition_data()
{
    QTest::addColumn<QString>("text");
    // The PrintEnd value travels through the table as an int and is cast back in the test.
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QStringList>("drawn");
    // Arial 10 under the fixed metrics: 100 twips a character, lines 230, zones 1400.
    const int newLine = int(Printer::PrintEnd::NewLine);
    const int semi = int(Printer::PrintEnd::Semicolon);
    const int comma = int(Printer::PrintEnd::Comma);
    // The rows start from 300,500. A new line returns x to 0 and adds one line height: 500 + 230 =
    // 730.
    QTest::newRow("new line") << "ab" << newLine << 0.0 << 730.0 << QStringList({"TEXT 300,500 \"ab\" w=200"});
    QTest::newRow("semicolon") << "ab" << semi << 500.0 << 500.0 << QStringList({"TEXT 300,500 \"ab\" w=200"});
    // The text ends at 300 + 200 = 500, and the comma moves on to the next multiple of 1400.
    QTest::newRow("comma: next zone") << "ab" << comma << 1400.0 << 500.0 << QStringList({"TEXT 300,500 \"ab\" w=200"});
    // Here the text ends at 300 + 1200 = 1500, already past the first zone, so the position goes
    // to 2 * 1400 = 2800.
    QTest::newRow("comma past a zone") << QString(12, 'x') << comma << 2800.0 << 500.0
                                       << QStringList({"TEXT 300,500 \"xxxxxxxxxxxx\" w=1200"});
    QTest::newRow("empty line draws nothing") << "" << newLine << 0.0 << 730.0 << QStringList();
    // Only the first part keeps the starting x. The break moves down to 730 and back to 0, and
    // with the semicolon the position stays behind "bc" at 200.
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
    // The filter drops the JOB, PAGE and FONT lines, so a row tests the drawn text alone; an empty
    // list means that no text was sent.
    QCOMPARE(lines(device->transcript()).filter("TEXT"), drawn);
}

void tst_Printer::textMetrics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("empty") << "" << 10.0 << 0.0 << 230.0;
    QTest::newRow("W") << "W" << 10.0 << 100.0 << 230.0;
    // A character is half the font size and a blank half of that, each rounded before adding: 10.5
    // points are 210 twips, so 105 + 52 (from 52.5) + 105 = 262. The height is 1.15 * 210 = 241.5,
    // which goes to the even 242.
    QTest::newRow("blanks: halves to even") << "a b" << 10.5 << 262.0 << 242.0;
    // Rounding per character matters: 82.5 becomes 82 and 9 * 82 = 738, whereas rounding only the
    // sum of 742.5 would give 742.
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
    // "Roof tea" still measures 7 * 100 + 50 = 750. Dropping one more character gives 650, the
    // first width within 700.
    while (p.TextWidth(line) > 700)
        line.chop(1);
    p.Print(line);
    QCOMPARE(line, QStringLiteral("Roof te"));
    QVERIFY(device->transcript().contains("TEXT 0,0 \"Roof te\" w=650"));
}

void tst_Printer::headerAndFooterPlacement_data()
{
    QTest::addColumn<bool>("footer");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("topMargin");
    QTest::addColumn<QString>("drawn");
    // One-inch margins on the 0.2-inch unprintable border: a = 1152; "Page 1"
    // in 8.25 is 451 twips wide, so a centred line falls on a half twip.
    QTest::newRow("header left") << false << 0 << 1440 << "TEXT 1152,792 \"Page 1\" w=451";
    QTest::newRow("header centred") << false << 1 << 1440 << "TEXT 4742.5,792 \"Page 1\" w=451";
    QTest::newRow("header right") << false << 2 << 1440 << "TEXT 10061,792 \"Page 1\" w=451";
    QTest::newRow("footer left") << true << 0 << 1440 << "TEXT 1152,14472 \"Page 1\" w=451";
    QTest::newRow("footer centred, half a margin right") << true << 1 << 1440 << "TEXT 5318.5,14472 \"Page 1\" w=451";
    QTest::newRow("footer right") << true << 2 << 1440 << "TEXT 10061,14472 \"Page 1\" w=451";
    // 360 - 288 - 360 = -288, which is the top edge of the sheet itself. The negative position
    // must reach the device unclamped.
    QTest::newRow("header above the printable area stays there")
        << false << 0 << 360 << "TEXT 1152,-288 \"Page 1\" w=451";
}

// The rich-text printout's header and footer lines, placed from the
// printer's geometry and text width in floating point.
void tst_Printer::headerAndFooterPlacement()
{
    QFETCH(bool, footer);
    QFETCH(int, align);
    QFETCH(int, topMargin);
    QFETCH(QString, drawn);
    auto device = officeLaser();
    Printer p(device, 0);
    p.setFontSize(8.25);
    const QPoint off = p.PhysicalOffsetTwips();
    const double a = 1440 - off.x();
    // Width() is the full sheet, not the printable width, so room = 12240 - 2 * 1152 = 9936.
    const double room = p.Width() - 2 * a;
    const double tw = p.TextWidth("Page 1");
    double x = a;
    // Centred: (9936 - 451) / 2 = 4742.5, and the footer adds 576 to reach 5318.5. Right: 9485 +
    // 1152 - 576 = 10061. Rounding to whole twips anywhere on the way would break the centred
    // rows.
    if (align == 1)
        x = (room - tw) / 2 + (footer ? a / 2 : 0);
    else if (align == 2)
        x = (room - tw) + a - a / 2;
    p.setCurrentX(x);
    // The header sits 360 twips above the top margin, 1440 - 288 - 360 = 792; the footer 360 below
    // the bottom one, 15840 - 1440 - 288 + 360 = 14472.
    p.setCurrentY(footer ? p.Height() - 1440 - off.y() + 360 : topMargin - off.y() - 360);
    p.Print("Page 1");
    QCOMPARE(lines(device->transcript()).filter("TEXT"), QStringList{drawn});
}

void tst_Printer::scaleConversions_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    QTest::newRow("twips to inches") << 1440.0 << 1 << 5 << 1.0;
    QTest::newRow("twips to HiMetric") << 1440.0 << 1 << 8 << 2540.0;
    QTest::newRow("twips to mm") << 1440.0 << 1 << 6 << 25.4;
    QTest::newRow("twips to cm") << 1440.0 << 1 << 7 << 2.54;
    QTest::newRow("twips to points") << 1440.0 << 1 << 2 << 72.0;
    // Mode 3 counts the printer's own dots, 600 to the inch here, so 300 dots are half an inch or
    // 720 twips.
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
    // These last checks do not use the row's data and simply run again with each row. The static
    // convert takes the resolution as an argument, so 800 * 1440 / 96 = 12000 needs no printer;
    // mode 0 is refused as a source unit.
    QCOMPARE(p.ScaleX(2540), 1440.0);                              // HiMetric to the scale mode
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
    // Print ends with a new line by default, and the 230 twips of line height are added in dots,
    // about 95.83, without rounding.
    QCOMPARE(p.CurrentY(), 300 + 230 * 600 / 1440.0);
    QCOMPARE(p.TextWidth("a"), 100 * 600 / 1440.0);
    p.Line(0, 0, 600, 600);
    // The device still gets twips: 600 dots become 1440 and 300 become 720. Only the Printer's own
    // interface changes with the scale mode.
    QVERIFY(device->transcript().contains("TEXT 1440,720 \"a\" w=100\nLINE 0,0 1440,1440"));
}

// A worksheet tab: part of a capture at its own size, centred; a 2x capture
// has the same own size as a 1x one.
void tst_Printer::pictureSourceRectangleAndDensity()
{
    auto device = officeLaser();
    Printer p(device, 0);
    QImage dense = picture(1600, 1200);
    dense.setDevicePixelRatio(2);
    // Both rectangles are in twips. A source offset of 1500 is 100 picture pixels at 96 dpi.
    p.PaintPicture(picture(800, 600), 100, 200, 6000, 4500, 1500, 1500, 6000, 4500);
    p.PaintPicture(dense, 0, 0);
    p.PaintPicture(picture(800, 600), 0, 0);
    const QStringList picts = lines(device->transcript()).filter("PICT");
    QCOMPARE(picts.size(), 3);
    QVERIFY(picts.at(0).startsWith("PICT dst=100,200,6000,4500 src=1500,1500,6000,4500 img=800x600"));
    // The pixel ratio of 2 halves 1600 pixels to 800 before the conversion, so the size is again
    // 12000 by 9000, while img still gives the real pixel count.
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
    QCOMPARE(seen, QRectF(0, 0, 11664, 15264));
    QVERIFY(p.jobOpen());   // an outside render is output too
    // Index 2 follows the JOB and PAGE lines.
    QCOMPARE(lines(device->transcript()).at(2), QStringLiteral("RICH page 1"));
}

void tst_Printer::realMetricsComeFromTheFontEngine()
{
    auto device = officeLaser();
    // From here widths depend on the fonts of the machine, so the checks below compare
    // measurements with each other and use no fixed width.
    device->setRealMetrics(true);
    Printer p(device, 0);
    p.setFontName("Arial");
    p.setFontSize(12);
    const double narrow = p.TextWidth("iiii");
    const double wide = p.TextWidth("WWWW");
    // Under the fixed metrics both strings would be equally wide; only real glyph widths can pass
    // this.
    QVERIFY(narrow > 0 && wide > 2 * narrow);
    QCOMPARE(p.TextWidth("WWWW"), TwipsMetrics::textWidth(p.font(), "WWWW"));
    QVERIFY(p.TextHeight("W") > 12 * 20);   // a line is taller than the em
    p.Print("WWWW");
    QVERIFY(device->transcript().contains(QString("w=%1").arg(RecordingPrinterDevice::num(wide))));
}

TEGWELL_TEST_MAIN(tst_Printer)
#include "tst_Printer.moc"
