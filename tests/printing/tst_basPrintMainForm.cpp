/*
 * Checks where grids and labels land on a page, by reading back the text transcript of a recording
 * printer. Each test fills a grid or label, prints it through the current printer, ends the job
 * and looks for exact lines in the transcript. The job must be ended before the transcript is
 * read, because the helper that strips the framing lines counts on a closing line being there.
 * Positions and sizes are in twips.
 */
#include "platform/controls/FlexGridModel.h"
#include "support/AppMain.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "printing/basPrintMainForm.h"

#include <QtTest>

using namespace basPrintMainForm;

// Grids and labels on the recording printer at their page places.
class tst_basPrintMainForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void gridAsARuledTable();
    void narrowColumnsAreHidden_data();
    void narrowColumnsAreHidden();
    void labelsAtTheirPlaceCutToWidth();

private:
    std::shared_ptr<RecordingPrinterDevice> m_laser;
    // Drops two lines at the front and one at the back: of 10 lines, mid(2, 7) keeps the third to
    // the ninth. This fits a finished job of one page; a second page would leave its own framing
    // lines inside the result.
    QStringList body() const
    {
        QStringList lines = m_laser->transcript().split('\n', Qt::SkipEmptyParts);
        return lines.mid(2, lines.size() - 3);   // without JOB, PAGE and END
    }
};

void tst_basPrintMainForm::init()
{
    // A new device for each test function and data row, so no transcript carries over.
    m_laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_laser);
}

void tst_basPrintMainForm::gridAsARuledTable()
{
    FlexGridModel grid;
    grid.setRows(6);
    grid.setCols(4);
    // The widths add up to 4340, so a grid printed at 360 ends at 4700. Six rows of 240 take it
    // from 5140 down to 6580.
    const int widths[] = {1280, 1140, 960, 960};
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, widths[c]);
    for (int r = 0; r < 6; ++r)
        grid.setRowHeight(r, 240);
    grid.setFontName(QStringLiteral("MS Sans Serif"));
    grid.setFontSize(8.25);
    grid.setTextMatrix(0, 0, QStringLiteral("  Description"));
    grid.setTextMatrix(0, 3, QStringLiteral("  Printed"));
    grid.setTextMatrix(1, 0, QStringLiteral("Proposal"));
    Printer &p = Printers::Current();
    PrintFlexGrid(p, grid, 360, 5140);
    p.EndDoc();
    const QStringList lines = body();
    QCOMPARE(lines.value(0), QStringLiteral("FONT \"MS Sans Serif\" 8.25 bold=0"));
    // Text sits 30 twips in from the cell's corner: 360 + 30 and 5140 + 30. The fourth column
    // starts at 360 + 1280 + 1140 + 960 = 3740, so its text is at 3770.
    QVERIFY(lines.contains("TEXT 390,5170 \"  Description\" w=984"));
    QVERIFY(lines.contains("TEXT 3770,5170 \"  Printed\" w=656"));
    QVERIFY(lines.contains("TEXT 390,5410 \"Proposal\" w=656"));
    // Five rules lie between the six rows, from 5140 + 240 to 6580 - 240.
    for (int y = 5380; y <= 6340; y += 240)
        QVERIFY(lines.contains(QStringLiteral("LINE 360,%1 4700,%1 #000000").arg(y)));
    // The outer edges belong to the box alone; a rule there as well would draw the edge twice.
    QVERIFY(!lines.contains("LINE 360,5140 4700,5140 #000000"));
    QVERIFY(lines.contains("BOX 360,5140 4700,6580 #000000"));
    for (int x : {1640, 2780, 3740})
        QVERIFY(lines.contains(QStringLiteral("LINE %1,5140 %1,6580 #000000").arg(x)));
    QVERIFY(!lines.contains("LINE 4700,5140 4700,6580 #000000"));
}

void tst_basPrintMainForm::narrowColumnsAreHidden_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    // The two rows stand on either side of the limit: 60 twips is still hidden, 61 is shown.
    QTest::newRow("60 hidden") << 60 << false;
    QTest::newRow("61 shown") << 61 << true;
}

void tst_basPrintMainForm::narrowColumnsAreHidden()
{
    QFETCH(int, width);
    QFETCH(bool, shown);
    FlexGridModel grid;
    grid.setRows(1);
    grid.setCols(2);
    grid.setColWidth(0, width);
    grid.setColWidth(1, 1000);
    grid.setRowHeight(0, 240);
    grid.setFontSize(6);   // "x" is 60 twips: it fits a 61-twip column uncut
    grid.setTextMatrix(0, 0, QStringLiteral("x"));
    grid.setTextMatrix(0, 1, QStringLiteral("Ridge cap"));
    Printer &p = Printers::Current();
    PrintFlexGrid(p, grid, 0, 0);
    p.EndDoc();
    const QStringList lines = body();
    QCOMPARE(lines.filter("TEXT").size(), shown ? 2 : 1);
    // The second column's text: after the first when it shows, else in its place.
    QVERIFY(lines.filter("\"Ridge cap\"").value(0).startsWith(QStringLiteral("TEXT %1,30 ").arg(shown ? 30 + width : 30)));
    QCOMPARE(lines.filter("LINE").size(), shown ? 1 : 0);   // one row: no row rule
    // A hidden column still counts in the outer box: at width 60 the box ends at 1060, although
    // the second column's text has moved to the left edge.
    QVERIFY(lines.contains(QStringLiteral("BOX 0,0 %1,240 #000000").arg(width + 1000)));
}

void tst_basPrintMainForm::labelsAtTheirPlaceCutToWidth()
{
    PrintControl panel;
    panel.left = 8400;
    panel.top = 1300.5;
    PrintLabel notes;
    // The label's place is relative to its container, so the page position is the sum of both:
    // 8400 + 210 = 8610 across.
    notes.container = &panel;
    notes.left = 210;
    notes.top = 245;
    notes.width = 2600;
    notes.font.name = QStringLiteral("Arial");
    notes.font.size = 8.25;
    notes.caption = QStringLiteral("Replace 3 vent pipe boots; reflash the chimney\r\nSkylight stays");
    QCOMPARE(AbsoluteLeft(notes), 8610);
    QCOMPARE(AbsoluteTop(notes), 1546);   // 1545.5, halves to even
    Printer &p = Printers::Current();
    PrintControlText(notes, p);
    p.EndDoc();
    const QStringList lines = body();
    QCOMPARE(lines.filter("TEXT"), QStringList({"TEXT 8610,1546 \"Replace 3 vent pipe boots; reflash t\" w=2706",
                                               "TEXT 8610,1736 \"Skylight stays\" w=1107"}));
    m_laser->clear();
    // The return value is the top of the next line, and an empty text moves down by a full line
    // all the same.
    QCOMPARE(PrintClippedText(p, QString(), 100, 200, 500), 200.0 + 190);
    p.EndDoc();
}

TEGWELL_TEST_MAIN(tst_basPrintMainForm)
#include "tst_basPrintMainForm.moc"
