/*
 * Checks the printed estimate sheet from the estimate window's fields to the page. A test fills
 * the TEGDESK form, builds a frmPrinting on it and lets Form_Load copy the values and place the
 * grids; PrintTegdesk or the window's Print button then sends the page to the device held by
 * Printers. Most checks read the sheet's own labels and grids or the recording printer's
 * transcript, others a real PDF. init fixes the clock and the text measure, so dates and widths
 * come out the same on any machine. TEGDESK's load overwrites the pricing mode, so a test sets
 * that after fetching the form.
 */
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "estimate/cNumber.h"
#include "platform/controls/ComboBox.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "printing/frmPrinting.h"
#include "printing/frmPrnSet.h"
#include "support/PdfText.h"
#include "support/TempFiles.h"

#include <QAction>
#include <QListWidget>
#include <QtTest>

// The estimate sheet: its places in both pricing modes, its values, the
// indenting, the page it prints, and the estimate window's Print.
class tst_frmPrinting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void placesByPricingMode_data();
    void placesByPricingMode();
    void valuesFromTheEstimate();
    void indentBands_data();
    void indentBands();
    void noMeasurementPrintsNone();
    void pageTranscript_data();
    void pageTranscript();
    void printFromTheEstimateWindow();
    void withoutAPrinterToPdf();
    void jobCostCopiedCellByCell();
    void filledJobReadsBackFromPdf_data();
    void filledJobReadsBackFromPdf();
    void chooserFromTheMenuSendsTheNextSheet();

private:
    std::unique_ptr<DeskFixture> m_desk;
    // Holds the date at 12 May 2011 for as long as it lives; the sheet's printed date depends on
    // it.
    std::unique_ptr<Clock::FixedClock> m_clock;
    std::shared_ptr<RecordingPrinterDevice> m_laser;
    // The measure in force before init put fixedWidth in its place; cleanup puts it back.
    frmPrinting::Measure m_measure;
};

namespace {

// The recording printer's fixed widths: half an em a character, a quarter a blank.
double fixedWidth(const PrinterFont &font, const QString &text)
{
    double w = 0;
    // Each character is rounded before adding, halves going to the even number. At 8.25 points a
    // letter is 82.5 and counts 82, a blank 41.25 and counts 41, so "None" is 4 * 82 = 328, where
    // rounding the sum would give 330.
    for (QChar c : text)
        w += std::nearbyint(c == QLatin1Char(' ') ? font.size * 5 : font.size * 10);
    return w;
}

// A priced job in every grid the sheet copies: job cost, pitch and waste,
// documents, quick bid, number details and (detail pricing) the cost totals.
void fillJob(TEGDESK *desk)
{
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("12 Elm St"));
    desk->txtCity->setText(QStringLiteral("Dayton"));
    desk->txtphone->setText(QStringLiteral("937-555-0142"));
    desk->txtNotes->setText(QStringLiteral("Skylight stays"));
    desk->CboTemplates->setListIndex(desk->CboTemplates->findText(QStringLiteral("35yr Certainteed with OSB")));
    cNumber &n = *desk->mNumbers;
    n.setSquares(Currency::fromInt(2450));
    n.setHip(Currency::fromInt(52));
    n.setTopRidge(Currency::fromInt(36));
    n.setGable(Currency::fromInt(64));
    n.setEave(Currency::fromInt(110));
    n.setValley(Currency::fromInt(22));
    n.settotsquares(Currency::fromText(QStringLiteral("30.882")));
    desk->RefreshJobCostGrid();
    // Prices typed into the job cost have to be there before TotalPrice works out the totals from
    // the grid.
    desk->Grid->setTextMatrix(10, 2, QStringLiteral("185"));
    desk->Grid->setTextMatrix(12, 2, QStringLiteral("412.5"));
    desk->Grid->setTextMatrix(14, 2, QStringLiteral("205.50"));
    desk->TotalPrice();
    // Gives 60 different values, from 11.25 in row 1, column 1 to 70.25 in row 6, column 10, so a
    // cell lost on the way to the page can be told from its neighbours.
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 10; ++c)
            desk->GridRecap->setTextMatrix(r, c, QString::number(r * 10 + c) + QStringLiteral(".25"));
    desk->DocGrid->setTextMatrix(1, 1, QStringLiteral("$6,126.00"));
    desk->DocGrid->setTextMatrix(1, 2, QStringLiteral("5/12/2011"));
    desk->DocGrid->setTextMatrix(2, 1, QStringLiteral("$350.00"));
    const QStringList quick[] = {{"Tear off", "42.00", "31", "1,302.00"}, {"Vent boots", "18.50", "3", "55.50"}};
    // Row 0 and column 0 are left alone, hence the + 1. The total in row 16 is written by hand and
    // agrees with the lines: 31 * 42.00 + 3 * 18.50 = 1,357.50.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            desk->GridQuick->setTextMatrix(r + 1, c + 1, quick[r][c]);
    desk->GridQuick->setTextMatrix(16, 4, QStringLiteral("1,357.50"));
    // The last argument is the running total of the column: 24.50, then 24.50 + 6.42 = 30.92.
    desk->UpdateColumnGrid(1, QStringLiteral("24.50"), QStringLiteral("24.50"));
    desk->UpdateColumnGrid(1, QStringLiteral("6.42"), QStringLiteral("30.92"));
    desk->UpdateColumnGrid(4, QStringLiteral("64.00"), QStringLiteral("64.00"));
    // The figures agree with each other: the first three add up to $4,501.18, and that with the
    // next two to $5,626.48.
    const char *const prices[] = {"$2,731.18", "$1,650.00", "$120.00", "$4,501.18", "$675.18", "$450.12",
                                  "$5,626.48", "$310.00"};
    // Without detail pricing the sheet hides the panel of gridMainRecap, so there is nothing to
    // fill.
    if (!gDetailPricingMode)
        return;
    desk->OrderGridMainRecap();
    for (int r = 1; r <= 8; ++r)
        desk->gridMainRecap->setTextMatrix(r, 2, QLatin1String(prices[r - 1]));
}

// Every line of every visible label and grid cell of the sheet, as printed.
QStringList sheetTexts(frmPrinting &sheet)
{
    QStringList texts;
    for (frmPrinting::SheetLabel *l : sheet.labels())
        if (l->visible && (!l->container || static_cast<const frmPrinting::Panel *>(l->container)->visible))
            texts += printedLines(l->caption);
    for (frmPrinting::SheetGrid *g : sheet.grids()) {
        if (!g->visible || (g->container && !static_cast<const frmPrinting::Panel *>(g->container)->visible))
            continue;
        for (int r = 0; r < g->model.Rows(); ++r)
            for (int c = 0; c < g->model.Cols(); ++c)
                if (g->model.ColWidth(c) > 60)
                    texts += printedLines(g->model.TextMatrix(r, c));
    }
    return texts;
}

// Positions on the page rather than inside a panel, so grids in different containers can be
// compared with fixed figures.
QPoint at(const frmPrinting::SheetGrid &g)
{
    return {basPrintMainForm::AbsoluteLeft(g), basPrintMainForm::AbsoluteTop(g)};
}

} // namespace

// The fixture comes first because gDataRoot is taken from gMyPath after it is built. The flags for
// printed documents are cleared so that one test's setting does not show up on the next test's
// sheet.
void tst_frmPrinting::init()
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = gMyPath;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2011, 5, 12), QTime(9, 5)));
    m_laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_laser);
    m_measure = frmPrinting::setMeasure(fixedWidth);
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gProposalPrinted = gChangeOrderPrinted = gInvoicePrinted = gLetterPrinted = gCertificationPrinted = false;
}

// The desk is dropped while the fixed clock is still running, and the printer is replaced last.
void tst_frmPrinting::cleanup()
{
    frmPrinting::setMeasure(m_measure);
    m_desk.reset();
    m_clock.reset();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_frmPrinting::placesByPricingMode_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<int>("saveBy");
    QTest::addColumn<QPoint>("grid");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<QPoint>("numbers");
    // Detail pricing cuts the job cost grid from 16 rows to 9 and moves the number grid g2 down
    // from 8950 to 10260. Saving by company changes neither of these, but moves g2 right by 140.
    QTest::newRow("detail pricing") << true << 1 << QPoint(6510, 5155) << 9 << QPoint(5725, 10260);
    QTest::newRow("per square") << false << 1 << QPoint(6510, 4980) << 16 << QPoint(5725, 8950);
    QTest::newRow("per square, by company") << false << 2 << QPoint(6510, 4980) << 16 << QPoint(5865, 8950);
}

void tst_frmPrinting::placesByPricingMode()
{
    QFETCH(bool, detail);
    QFETCH(int, saveBy);
    QFETCH(QPoint, grid);
    QFETCH(int, gridRows);
    QFETCH(QPoint, numbers);
    TEGDESK *desk = Forms::get<TEGDESK>();   // its load sets both modes from the settings
    gDetailPricingMode = detail;
    gSaveByMode = qint16(saveBy);
    frmPrinting sheet(*desk);
    sheet.Form_Load();
    QCOMPARE(at(sheet.GridRecap), QPoint(210, 3000));
    QCOMPARE(at(sheet.DocGrid), QPoint(360, 5140));
    QCOMPARE(at(sheet.GridQuick), QPoint(300, 6990));
    QCOMPARE(at(sheet.Grid), grid);
    QCOMPARE(sheet.Grid.model.Rows(), gridRows);
    QCOMPARE(at(sheet.g2), numbers);
    QCOMPARE(sheet.PicGridMainRecap.visible, detail);
    // The cost totals have a place to check only in detail pricing; otherwise their panel is
    // hidden.
    if (detail)
        QCOMPARE(at(sheet.gridMainRecap), QPoint(6510, 7775));
    QCOMPARE(sheet.labelAddress.caption, saveBy == 1 ? QStringLiteral("Address:") : QStringLiteral("Job Address:"));
}

void tst_frmPrinting::valuesFromTheEstimate()
{
    auto *desk = Forms::get<TEGDESK>();
    // Text that is no number prints as 0, while "2.5" is printed as typed.
    desk->txtRidgePerSq->setText(QStringLiteral("abc"));
    desk->txtStarterPerSq->setText(QStringLiteral("2.5"));
    // A check value of 2 must read "Yes" just like a plain tick; 0 reads "No".
    desk->ckRidgeOnRakes->setValue(2);
    desk->ckStarterOnRakes->setValue(0);
    desk->txtNotes->setText(QString());
    {
        frmPrinting sheet(*desk);
        sheet.Form_Load();
        QCOMPARE(sheet.lblRidgePerSq.caption, QStringLiteral("0"));
        QCOMPARE(sheet.lblStarterPerSq.caption, QStringLiteral("2.5"));
        QCOMPARE(sheet.lblRidgeOnRakes.caption, QStringLiteral("Yes"));
        QCOMPARE(sheet.lblStOnRakes.caption, QStringLiteral("No"));
        QCOMPARE(sheet.lblNotes.caption, QStringLiteral("None"));
        QCOMPARE(sheet.lblPricingMode.caption, QStringLiteral("Per Square Pricing Mode"));
        QCOMPARE(sheet.lblDatedPrinted.caption, QStringLiteral("5/12/2011"));
    }
    desk->txtNotes->setText(QStringLiteral("Replace 3 vent pipe boots; reflash the chimney\r\nSkylight stays"));
    // The sheet copies the estimate when it loads, so the changed notes need a new one.
    frmPrinting sheet(*desk);
    sheet.Form_Load();
    sheet.PrintTegdesk();
    const QString transcript = m_laser->transcript();
    // A line too long for the notes is cut inside a word and not wrapped: the rest of "the
    // chimney" is gone, and the next line printed is the one after the CRLF. The width follows
    // from fixedWidth at 8.25 points: 30 letters * 82 + 6 blanks * 41 = 2706.
    QVERIFY(transcript.contains("TEXT 8610,1545 \"Replace 3 vent pipe boots; reflash t\" w=2706\n"
                                "TEXT 8610,1735 \"Skylight stays\""));
    QVERIFY(transcript.contains("PAGE 1 paper=1 orient=1 "));
    QCOMPARE(m_laser->jobCount(), 1);
    QCOMPARE(m_laser->jobName(), QStringLiteral("Estimate"));
}

void tst_frmPrinting::indentBands_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("blanks");
    // Both edges of each band are listed. Widths under 90 get no blanks; from 90 on, the wider the
    // text, the fewer blanks go in front: 180 still gets 6 and 181 gets 5. The step at 450 goes
    // from 3 straight to 1.
    for (auto [w, b] : QList<std::pair<int, int>>{{89, 0}, {90, 6}, {180, 6}, {181, 5}, {269, 5}, {270, 4},
                                                 {359, 4}, {360, 3}, {449, 3}, {450, 1}, {451, 1}})
        QTest::newRow(qPrintable(QString::number(w))) << w << b;
}

void tst_frmPrinting::indentBands()
{
    QFETCH(int, width);
    QFETCH(int, blanks);
    QCOMPARE(frmPrinting::IndentBlanks(width), blanks);
}

// No measurement: one row of "None", indented as the last row too.
void tst_frmPrinting::noMeasurementPrintsNone()
{
    auto *desk = Forms::get<TEGDESK>();
    // Makes sure the estimate really has no measurement, or the check below would test another
    // case.
    QVERIFY(desk->g2->Rows() < 3);
    frmPrinting sheet(*desk);
    sheet.Form_Load();
    // The header and the one row of "None".
    QCOMPARE(sheet.g2.model.Rows(), 2);
    // "None" measures 328 at 8.25: four blanks; column 1 six more.
    QCOMPARE(sheet.g2.model.TextMatrix(1, 1), QStringLiteral("          None"));
    QCOMPARE(sheet.g2.model.TextMatrix(1, 2), QStringLiteral("    None"));
}

void tst_frmPrinting::pageTranscript_data()
{
    QTest::addColumn<bool>("detail");
    // The row names are part of the golden files' names, sheet_detail.txt and sheet_persquare.txt,
    // so rename both together.
    QTest::newRow("detail") << true;
    QTest::newRow("persquare") << false;
}

void tst_frmPrinting::pageTranscript()
{
    QFETCH(bool, detail);
    auto *desk = Forms::get<TEGDESK>();   // its load sets the pricing mode from the settings
    gDetailPricingMode = detail;
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Smith"));
    desk->txtAddress->setText(QStringLiteral("12 Elm St"));
    desk->txtCity->setText(QStringLiteral("Dayton"));
    // The tags have to reach the page as plain characters; a label that read them as rich text
    // would lose them.
    desk->txtNotes->setText(QStringLiteral("<b>Not</b> markup"));
    gInvoicePrinted = true;
    frmPrinting sheet(*desk);
    sheet.Form_Load();
    sheet.PrintTegdesk();
    const QString name = QStringLiteral("sheet_%1.txt").arg(QLatin1String(QTest::currentDataTag()));
    const QByteArray actual = m_laser->transcript().toUtf8();
    const QByteArray golden = fileBytes(QStringLiteral(TEGWELL_FIXTURES "/printing/") + name);
    // On a difference the new transcript is left in the temporary folder under the golden file's
    // name, so the two can be compared; the check below still fails.
    if (golden != actual)
        putFile(QDir::temp().filePath(name), actual);
    QCOMPARE(actual, golden);
}

void tst_frmPrinting::printFromTheEstimateWindow()
{
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    ScriptedMessageBoxes boxes;
    // Button 4 of the toolbar is Print.
    QTest::mouseClick(desk->cmdToolBar[4], Qt::LeftButton);
    QCOMPARE(m_laser->jobCount(), 1);
    QVERIFY(m_laser->transcript().trimmed().endsWith("END"));
    QVERIFY(boxes.asked().isEmpty());
    // A device failure discards the job and is reported by the window.
    m_laser->clear();
    // The fifth call on the device fails, which falls in the middle of a job: the transcript must
    // then end in ABORTED instead of END. The same message box script is still in use, so a count
    // of 1 means that the first print said nothing.
    m_laser->failAtOperation(5);
    QTest::mouseClick(desk->cmdToolBar[4], Qt::LeftButton);
    QVERIFY(m_laser->transcript().trimmed().endsWith("ABORTED"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("482"));
}

// CI has no printer: "Print to PDF" alone prints the sheet.
void tst_frmPrinting::withoutAPrinterToPdf()
{
    TempFolder dir;
    QVERIFY(dir.reset());
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    // The recording device adds no printers of its own, so the PDF printer is the one counted.
    QCOMPARE(Printers::Count(), 1);
    auto *desk = Forms::get<TEGDESK>();
    const QString pdf = dir.filePath(QStringLiteral("Estimate.pdf"));
    // Answers are used in turn: the first print gets a file name, the second is cancelled.
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(pdf), Dialogs::Answer::cancel()});
    ScriptedMessageBoxes boxes;
    desk->cmdToolBar_Click(4);
    QCOMPARE(dialogs.asked()[0].file.fileName, QStringLiteral("Estimate.pdf"));
    QVERIFY(fileBytes(pdf).startsWith("%PDF"));
    // Removed so that a file found after the second print could only come from that print.
    QFile::remove(pdf);
    desk->cmdToolBar_Click(4);   // called off: nothing written, nothing said
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(boxes.asked().isEmpty());
}

// A tab or a line break in a cell moves no other cell: the totals stay.
void tst_frmPrinting::jobCostCopiedCellByCell()
{
    auto *desk = Forms::get<TEGDESK>();
    fillJob(desk);
    // In a copy passed as one text with tabs between cells and line breaks between rows, this
    // break would push the later rows down, and the tab in row 4 would shift the rest of that row
    // to the right.
    desk->Grid->setTextMatrix(2, 4, QStringLiteral("bundle\r\n3 per sq"));
    desk->Grid->setTextMatrix(4, 1, QStringLiteral("Felt\t15lb"));
    frmPrinting sheet(*desk);
    sheet.firstloadsub();
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(sheet.Grid.model.TextMatrix(r, c), desk->Grid->TextMatrix(r, c));
    // The loop would also pass with two empty grids; this fixed total, below both odd cells, shows
    // that there was something to copy.
    QCOMPARE(sheet.Grid.model.TextMatrix(13, 2), QStringLiteral("$4,945.00"));
}

void tst_frmPrinting::filledJobReadsBackFromPdf_data()
{
    QTest::addColumn<bool>("detail");
    QTest::newRow("detail pricing") << true;
    QTest::newRow("per square") << false;
}

// Printed as a contractor prints, to "Print to PDF", and read back as a
// reader reads it: every text of the page, in a face that embeds whole.
void tst_frmPrinting::filledJobReadsBackFromPdf()
{
    QFETCH(bool, detail);
    frmPrinting::setMeasure(m_measure);   // the page's own widths, as on paper
    TempFolder dir;
    QVERIFY(dir.reset());
    const QString pdf = dir.filePath(QStringLiteral("Estimate.pdf"));
    // With the path given here the printer has no need to ask for a file, so no scripted dialog is
    // set up.
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    auto *desk = Forms::get<TEGDESK>();
    gDetailPricingMode = detail;
    fillJob(desk);
    ScriptedMessageBoxes boxes;
    desk->cmdToolBar_Click(4);
    QVERIFY(boxes.asked().isEmpty());
    const PdfReadBack back = pdfText(pdf);
    QVERIFY(back.ran);
    QCOMPARE(back.errors, QString());
    // A second sheet loaded from the same estimate supplies the expected texts; the one that
    // printed is not within reach here.
    frmPrinting sheet(*desk);
    sheet.Form_Load();
    QStringList wanted = sheetTexts(sheet);
    // Guards against an empty or nearly empty list, with which nothing could be missing.
    QVERIFY(wanted.size() > 150);
    // These come from the estimate's own grid, so a value that the sheet failed to copy is noticed
    // too.
    if (!detail)   // the job cost through Total Bid, as the estimate shows it
        for (int r = 1; r <= 13; ++r)
            wanted += printedLines(desk->Grid->TextMatrix(r, 2));
    // fillJob writes this sum in detail pricing alone, while the $6,126.00 below goes into DocGrid
    // in both modes.
    QVERIFY(wanted.contains(QStringLiteral("$5,626.48")) || !detail);
    QVERIFY(wanted.contains(QStringLiteral("$6,126.00")));
    const QStringList missing = missingFrom(back.text, wanted);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(" | ")) + QStringLiteral("\n") + back.text));
}

void tst_frmPrinting::chooserFromTheMenuSendsTheNextSheet()
{
    auto shop = std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{
        RecordingPrinterDevice::fake(QStringLiteral("Office Laser")), RecordingPrinterDevice::fake(QStringLiteral("Shop"))});
    Printers::setDevice(shop);
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->findChild<QAction *>(QStringLiteral("xxmnuChoosePrinter"))->trigger();
    frmPrnSet *chooser = nullptr;
    // The menu opens the chooser without handing it back, so it is looked for among the top-level
    // windows; hidden ones are skipped.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<frmPrnSet *>(w); c && c->isVisible())
            chooser = c;
    QVERIFY(chooser);
    QVERIFY(!chooser->isModal());
    // Index 1 is "Shop", the second printer. The S key then confirms the choice and closes the
    // window.
    chooser->List1->setListIndex(1);
    QTest::keyClick(chooser->List1, Qt::Key_S);
    QVERIFY(!chooser->isVisible());
    desk->cmdToolBar_Click(4);
    // This is the first job on the device, so its JOB line opens the transcript and names the
    // printer used.
    QVERIFY(shop->transcript().startsWith("JOB printer=\"Shop\""));
}

TEGWELL_TEST_MAIN(tst_frmPrinting)
#include "tst_frmPrinting.moc"
