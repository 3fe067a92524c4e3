/*
 * Runs short sequences of output and job calls on a Printer and checks which jobs and pages the
 * recording device saw. A job begins with the first output and ends by EndDoc, KillDoc or a failed
 * send; page settings belong to the Printer and outlive it. The transcript shows how a job ended
 * through its last line: END, ABORTED, FAILED, or OPEN while it is still running. Calls that fail
 * are caught by errorOf, which gives back the error number for comparison.
 */
#include "PrinterTestUtil.h"
#include "support/AppMain.h"
#include "platform/printer/Printer.h"

#include <QtTest>

using namespace printertest;

// Jobs, pages and the printer's own page setup: paper codes, orientation,
// settings kept between jobs, device failures and invalid values.
class tst_PrinterJobs : public QObject {
    Q_OBJECT
private slots:
    void jobRules_data();
    void jobRules();
    void deviceFailureLeavesTheJobOpen();
    void failureWhenSendingEndsTheJob();
    void settingsPersistBetweenJobs();
    void paperCodesAreSetAndReadBack();
    void refusedPaperKeepsThePrintersOwn();
    void geometryFollowsPaperAndOrientation();
    void invalidValuesRaise380();
};

// Steps: P print " ", L line, N new page, O orientation 2, E EndDoc, K KillDoc.
void tst_PrinterJobs::jobRules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("expected");
    const QString job = "JOB printer=\"Office Laser\" copies=1";
    const QString line = "LINE 0,0 100,100 #000000";
    // Landscape swaps the sheet's sides, and the border of 288 comes off both ends of each: 15840
    // - 576 = 15264 and 12240 - 576 = 11664.
    const QString landscape = "PAGE 2 paper=1 orient=2 sheet=15840x12240 printable=15264x11664 offset=288,288";
    QTest::newRow("EndDoc alone: no job") << "E" << QStringList();
    // NewPage starts no job and leaves no blank page behind; it counts only after output.
    QTest::newRow("NewPage before output: nothing") << "NNE" << QStringList();
    // A single blank is output enough to open a job. Its width is half a character, 50 twips.
    QTest::newRow("blank print: one page") << "PE" << QStringList({job, Letter, "FONT \"Arial\" 10 bold=0",
                                                                     "TEXT 0,0 \" \" w=50", "END"});
    // The replace works on a copy, so the shared Letter text stays as it is for the other rows.
    QTest::newRow("two pages") << "LNLE"
                               << QStringList({job, Letter, line, QString(Letter).replace("PAGE 1", "PAGE 2"), line, "END"});
    // Page 1 is already begun, so it stays portrait; the change shows in the PAGE line of page 2,
    // within the same job.
    QTest::newRow("orientation after output: next page")
        << "LONLE" << QStringList({job, Letter, line, landscape, line, "END"});
    QTest::newRow("KillDoc discards") << "LK" << QStringList({job, Letter, line, "ABORTED"});
    QTest::newRow("KillDoc without a job: nothing") << "KE" << QStringList();
    QTest::newRow("unended job shows as open") << "L" << QStringList({job, Letter, line, "OPEN"});
    QTest::newRow("two jobs") << "LELE" << QStringList({job, Letter, line, "END", job, Letter, line, "END"});
}

void tst_PrinterJobs::jobRules()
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
    // For an empty list the index is -1 and value() returns an empty string, so rows without a job
    // expect jobOpen() to be false.
    QCOMPARE(p.jobOpen(), expected.value(expected.size() - 1) == "OPEN");
}

void tst_PrinterJobs::deviceFailureLeavesTheJobOpen()
{
    auto device = officeLaser();
    // The count covers starting a job, drawing and sending. PAGE and FONT lines do not use up a
    // number, which makes the Line call below the third operation.
    device->failAtOperation(3);
    Printer p(device, 0);
    p.Print("a");                                 // 1 job, 2 text
    QCOMPARE(errorOf([&] { p.Line(0, 0, 1, 1); }), 482);
    QVERIFY(p.jobOpen());
    // The failed line leaves no trace, and the job can still be discarded afterwards.
    QVERIFY(device->transcript().endsWith("TEXT 0,0 \"a\" w=100\nOPEN\n"));
    p.KillDoc();
    QVERIFY(device->transcript().endsWith("ABORTED\n"));
}

// A job the device could not send is over: the next output starts a new one
// and the failed one stays in the record.
void tst_PrinterJobs::failureWhenSendingEndsTheJob()
{
    auto device = officeLaser();
    // With one Print before it, EndDoc is the third operation, so here the sending itself fails.
    device->failAtOperation(3);
    Printer p(device, 0);
    p.Print("a");
    QCOMPARE(errorOf([&] { p.EndDoc(); }), 482);
    QVERIFY(!p.jobOpen());
    // The new job starts from a clean page: "b" is at 0,0 although the first Print had moved down
    // a line, and the FONT line is written again. The failure strikes once, so this job ends
    // normally.
    p.Print("b");
    p.EndDoc();
    const QString job = "JOB printer=\"Office Laser\" copies=1";
    QCOMPARE(lines(device->transcript()),
             QStringList({job, Letter, "FONT \"Arial\" 10 bold=0", "TEXT 0,0 \"a\" w=100", "FAILED", job, Letter,
                          "FONT \"Arial\" 10 bold=0", "TEXT 0,0 \"b\" w=100", "END"}));
    // The failed job is counted as well.
    QCOMPARE(device->jobCount(), 2);
}

void tst_PrinterJobs::settingsPersistBetweenJobs()
{
    auto device = officeLaser();
    Printer p(device, 0);
    p.setOrientation(2);
    p.setFontName("Times New Roman");
    p.Print("a");
    p.EndDoc();
    p.Print("b");
    p.EndDoc();
    // Each job has one page and one text, so two matches mean that both jobs used the setting.
    QCOMPARE(lines(device->transcript()).filter("orient=2").size(), 2);
    QCOMPARE(lines(device->transcript()).filter("FONT \"Times New Roman\"").size(), 2);
    QCOMPARE(p.Copies(), 1);
}

void tst_PrinterJobs::paperCodesAreSetAndReadBack()
{
    Printer p(officeLaser(), 0);
    // Code 8 has to stay last, since the check after the loop expects it to survive the unknown
    // code.
    for (int code : {9, 20, 34, 28, 27, 37, 7, 5, 1, 8 /* A3, not offered but known */}) {
        p.setPaperSize(code);
        QCOMPARE(p.PaperSize(), code);
    }
    p.setPaperSize(9999);   // no such paper: kept, no error
    QCOMPARE(p.PaperSize(), 8);
}

void tst_PrinterJobs::refusedPaperKeepsThePrintersOwn()
{
    Fake f = RecordingPrinterDevice::fake("Label");
    // This printer takes only two papers. Code 5 is known elsewhere but refused here without an
    // error, so reading the value back is the only way to notice.
    f.acceptedPapers = {1, 9};
    f.defaultPaper = 9;
    Printer p(std::make_shared<RecordingPrinterDevice>(QList<Fake>{f}), 0);
    QCOMPARE(p.PaperSize(), 9);
    p.setPaperSize(5);
    QCOMPARE(p.PaperSize(), 9);
    p.setPaperSize(1);
    QCOMPARE(p.PaperSize(), 1);
}

void tst_PrinterJobs::geometryFollowsPaperAndOrientation()
{
    Printer p(officeLaser(), 0);
    QCOMPARE(p.PhysicalOffsetTwips(), QPoint(288, 288));
    QCOMPARE(p.ResolutionDpi(), 600);
    p.setOrientation(2);
    QCOMPARE(p.Width(), 15840.0);
    QCOMPARE(p.Height(), 12240.0);
    QCOMPARE(p.ScaleWidth(), 15264.0);
    // Back to portrait first, because the widths below are those of the upright sheet.
    p.setOrientation(1);
    p.setPaperSize(20);   // envelope #10 is 4.125 in wide, not 4.12
    // 4.125 * 1440 = 5940, while 4.12 would give 5932.8; the height is 9.5 * 1440 = 13680.
    QCOMPARE(p.Width(), 5940.0);
    QCOMPARE(p.Height(), 13680.0);
    p.setPaperSize(9);
    // A4 is 210 mm wide: 210 / 25.4 * 1440 = 11905.51 twips. Comparing hundredths shows that the
    // width is not rounded to whole twips.
    QCOMPARE(qRound(p.Width() * 100), 1190551);
}

void tst_PrinterJobs::invalidValuesRaise380()
{
    Printer p(officeLaser(), 0);
    QCOMPARE(errorOf([&] { p.setOrientation(3); }), 380);
    QCOMPARE(errorOf([&] { p.setScaleMode(9); }), 380);
    QCOMPARE(errorOf([&] { p.setCopies(0); }), 380);
    QCOMPARE(errorOf([&] { p.setFontSize(0); }), 380);
    // An empty image has its own number, 481, and is turned down before a job is opened, as the
    // last check confirms.
    QCOMPARE(errorOf([&] { p.PaintPicture(QImage(), 0, 0); }), 481);
    QCOMPARE(p.Orientation(), 1);
    QVERIFY(!p.jobOpen());
}

TEGWELL_TEST_MAIN(tst_PrinterJobs)
#include "tst_PrinterJobs.moc"
