/*
 * Drives the documents grid of the estimate window with clicks, keys and pointer moves, then reads
 * back cells, tips, cursors and globals. Most tests start with open(), which builds a fresh
 * fixture, shows the window and brings up the panel holding the grid. Cells are addressed by
 * number: rows 1 to 5 are Proposal, Change Order, Invoice, Letter and Certification, and columns 0
 * to 4 are label, amount, date, printed and Create/See. One text box serves as the editor for the
 * amounts of rows 1 to 3, and its text reaches the cell on Enter or on a click elsewhere. The
 * state of the documents lives in globals that outlast a fixture, so it has to be cleared between
 * tests.
 */
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"
#include "app/globals.h"

#include "editor/frmRichText.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/keys.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/GlyphInk.h"
#include "support/GridClicks.h"

#include <QScrollBar>
#include <QtTest>

namespace {

// Rows 1 to 3 are the ones with an amount; rows 4 and 5 hold "na" in that column.
QStringList amounts(FlexGrid *g)
{
    return {g->TextMatrix(1, 1), g->TextMatrix(2, 1), g->TextMatrix(3, 1)};
}

} // namespace

class tst_TEGDESK_docgrid : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void gridLaidOut();
    void everyCaptionDrawsEveryGlyph();
    void pictures();
    void clearingResetsTheDocuments();
    void formatToCurrency_data();
    void formatToCurrency();
    void amountsTypedInTheGrid();
    void editorTakesNumbersOnly();
    void proposalTakesTheTotalBid_data();
    void proposalTakesTheTotalBid();
    void unusedAmountsOpenNoEditor();
    void clearedGridKeepsTheEditorsAmountOut();
    void namesStayInView();
    void tips_data();
    void tips();
    void pointerOverCells_data();
    void pointerOverCells();
    void writerStartTextRecorded();
    void freeWritingOpensTheLibraries();

private:
    // Returns the window with the documents panel up. The pointer comes from Forms and is not the
    // caller's to delete.
    TEGDESK *open();
    // Null until a test makes it, and dropped again by cleanup after each test or data row.
    std::unique_ptr<DeskFixture> m_fixture;
};

void tst_TEGDESK_docgrid::cleanup()
{
    // Goes before the flags are cleared, so whatever its teardown does to them is wiped as well.
    m_fixture.reset();
    // A document made by one test is not the next test's.
    gDocNeedsSaving = gDocChanged = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gLetterMade = false;
}

TEGDESK *tst_TEGDESK_docgrid::open()
{
    // cleanup has left the pointer null. A second call within one test would build the new fixture
    // before the old one was destroyed, as the assignment comes last.
    m_fixture = std::make_unique<DeskFixture>();
    TEGDESK *desk = Forms::get<TEGDESK>();
    // QVERIFY returns without a value and so cannot be used in a function that returns a pointer.
    // A window that fails to become active gives a warning and the test goes on.
    if (!showActive(desk))
        qWarning("estimate window not active");
    // This button brings up the documents panel; gridLaidOut checks that it shows.
    desk->cmdToolBar_Click(7);
    return desk;
}

void tst_TEGDESK_docgrid::gridLaidOut()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->DocGrid;
    QVERIFY(desk->PicCreateDocuments->isVisible());
    QCOMPARE(g->Rows(), 6);
    QCOMPARE(g->Cols(), 5);
    QCOMPARE(g->FixedRows(), 1);
    QCOMPARE(g->FixedCols(), 0);
    const QStringList headings{"Description", "Amount", "Date", "Printed", "Create/See"};
    const QStringList labels{"Proposal", "Change Order", "Invoice", "Letter", "Certification"};
    // Widths are in twips, 5450 in all. namesStayInView holds the grid's inner width against that
    // sum, so widening a column here may call for a wider grid.
    const int widths[] = {1280, 1200, 1060, 790, 1120};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(g->TextMatrix(0, c), headings[c]);
        QVERIFY(g->boldAt(0, c));
        QCOMPARE(g->alignmentAt(0, c), int(FlexGridModel::CenterCenter));
        QCOMPARE(g->ColWidth(c), widths[c]);
    }
    for (int r = 1; r <= 5; ++r) {
        QCOMPARE(g->TextMatrix(r, 0), labels[r - 1]);
        QCOMPARE(g->alignmentAt(r, 0), int(FlexGridModel::LeftCenter));
        QCOMPARE(g->alignmentAt(r, 2), int(FlexGridModel::CenterCenter));
        QCOMPARE(g->RowHeight(r), 260);
    }
    QCOMPARE(g->RowHeight(0), 260);
    // The letter and the certification carry no price, and their amount cells say so from the
    // start.
    QCOMPARE(g->TextMatrix(4, 1), QStringLiteral("na"));
    QCOMPARE(g->TextMatrix(5, 1), QStringLiteral("na"));
    QVERIFY(!desk->txtDocGrid->isVisible());
}

// Covers the heading row and then the label column from row 1 down, so the corner cell is drawn
// once: ten cells in all. The verdict is read from why after both loops, where it must still be
// empty.
void tst_TEGDESK_docgrid::everyCaptionDrawsEveryGlyph()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->DocGrid;
    QString why;
    for (int c = 0; c < g->Cols(); ++c)
        cellDrawsEveryGlyph(g, 0, c, &why);
    for (int r = 1; r < g->Rows(); ++r)
        cellDrawsEveryGlyph(g, r, 0, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// A picture that failed to load would be a null image of size 0 x 0, so the sizes also prove that
// each one is there. Number 182 is the one a cleared grid shows under Create/See.
void tst_TEGDESK_docgrid::pictures()
{
    QCOMPARE(TEGDESK::documentPicture(173).size(), QSize(16, 16));
    QCOMPARE(TEGDESK::documentPicture(179).size(), QSize(22, 15));
    QCOMPARE(TEGDESK::documentPicture(182).size(), QSize(13, 13));
    QVERIFY(!QPixmap(QStringLiteral(":/bitmap/DocGridPointer")).isNull());
}

void tst_TEGDESK_docgrid::clearingResetsTheDocuments()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->DocGrid;
    // Fills the 20 cells outside the label column, so one that the clearing passes over keeps its
    // x and is caught.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c)
            g->setTextMatrix(r, c, QStringLiteral("x"));
    // setCellPicture works on the current cell, so the row and column have to be set first.
    g->setRow(1);
    g->setCol(0);
    // A picture in the label column has to outlive the clearing, unlike the one put under Printed
    // in row 2.
    const QImage subsystemPicture = TEGDESK::documentPicture(173);
    g->setCellPicture(subsystemPicture);
    g->setRow(2);
    g->setCol(3);
    g->setCellPicture(TEGDESK::documentPicture(173));
    // The list holds addresses so that the loop can write to the globals. The loop after the
    // clearing only reads, and lists the same names by value; a flag added here belongs there too.
    for (bool *flag : {&gProposalMade, &gChangeOrderSaved, &gInvoicePrinted, &gLetterSaved, &gCertificationMade,
                       &gDocumentOpen, &gDocNeedsSaving, &gDocTextChanged, &gDocChanged, &gParagraphsChanged,
                       &gParagraphMarkerUsed})
        *flag = true;
    gProposalPrintedDate = QStringLiteral("3/7/2025");
    gDocumentType = QStringLiteral("Invoice");

    desk->ClearDocGrid();

    for (int r = 1; r <= 5; ++r) {
        // Amounts go back to what a new grid shows: blank for rows 1 to 3 and "na" for rows 4 and
        // 5.
        QCOMPARE(g->TextMatrix(r, 1), r >= 4 ? QStringLiteral("na") : QString());
        QCOMPARE(g->TextMatrix(r, 2), QString());
        QCOMPARE(g->TextMatrix(r, 3), QString());
        QVERIFY(g->pictureAt(r, 3).isNull());
        QCOMPARE(g->pictureAt(r, 4), TEGDESK::documentPicture(182));
        QCOMPARE(g->pictureAlignmentAt(r, 4), int(FlexGridModel::CenterCenter));
    }
    QCOMPARE(g->pictureAt(1, 0), subsystemPicture);
    for (bool flag : {gProposalMade, gChangeOrderSaved, gInvoicePrinted, gLetterSaved, gCertificationMade,
                      gDocumentOpen, gDocNeedsSaving, gDocTextChanged, gDocChanged, gParagraphsChanged,
                      gParagraphMarkerUsed})
        QVERIFY(!flag);
    QVERIFY(gProposalPrintedDate.isEmpty());
    QVERIFY(gDocumentType.isEmpty());
}

void tst_TEGDESK_docgrid::formatToCurrency_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "1500" << "$1,500.00";
    QTest::newRow("negative") << "-300" << "($300.00)";
    QTest::newRow("cents") << "1150.5" << "$1,150.50";
    // Formatting has to leave its own output alone, because it runs over all three amounts each
    // time and meets cells it has already done.
    QTest::newRow("already formatted") << "$1,500.00" << "$1,500.00";
    QTest::newRow("negative formatted") << "($300.00)" << "($300.00)";
    // Zero is kept as typed and does not become $0.00.
    QTest::newRow("zero stays") << "0" << "0";
    QTest::newRow("zero with point stays") << "0.00" << "0.00";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("lone point") << "." << ".";
    QTest::newRow("lone minus") << "-" << "-";
}

// Each of the three amounts; an unreadable one is left as typed without
// stopping the others.
void tst_TEGDESK_docgrid::formatToCurrency()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Builds the fixture without open(): FormatToCurrency is called directly, so the window need
    // not be shown.
    m_fixture = std::make_unique<DeskFixture>();
    TEGDESK *desk = Forms::get<TEGDESK>();
    ScriptedMessageBoxes boxes;
    for (int r = 1; r <= 3; ++r) {
        // Sets all three cells back to a plain 25, as the pass before left them formatted. With
        // -300 typed in row 2, the expected column is $25.00, ($300.00), $25.00.
        for (int other = 1; other <= 3; ++other)
            desk->DocGrid->setTextMatrix(other, 1, QStringLiteral("25"));
        desk->DocGrid->setTextMatrix(r, 1, typed);
        desk->FormatToCurrency();
        QStringList expected{"$25.00", "$25.00", "$25.00"};
        expected[r - 1] = shown;
        QCOMPARE(amounts(desk->DocGrid), expected);
    }
    // An amount that cannot be read, such as a lone point, is passed over without a message.
    QVERIFY(boxes.asked().isEmpty());
}

// Typing an amount and Enter, leaving a cell by a click, and the Invoice
// filled from the other two.
void tst_TEGDESK_docgrid::amountsTypedInTheGrid()
{
    TEGDESK *desk = open();
    FlexGrid *g = desk->DocGrid;
    TextBox *editor = desk->txtDocGrid;
    clickCell(g, 1, 1);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("1500"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("$1,500.00"));

    clickCell(g, 2, 1);
    // The editor is shared between the cells, so it must open with this cell's empty text and not
    // the 1500 typed in row 1.
    QCOMPARE(editor->Text(), QString());
    QTest::keyClicks(editor, QStringLiteral("-300"));
    // One click does two things, and in this order: it stores the -300 still in the editor, then
    // fills the Invoice from the two amounts above, 1500 - 300 = 1200. Adding first would miss the
    // change order.
    clickCell(g, 3, 0);
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("($300.00)"));
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("$1,200.00"));
    QVERIFY(!editor->isVisible());

    // With both sources blank, the click on the Invoice label leaves a blank and not $0.00, and
    // the old $1,200.00 goes.
    g->setTextMatrix(1, 1, QString());
    g->setTextMatrix(2, 1, QString());
    clickCell(g, 3, 0);
    QCOMPARE(g->TextMatrix(3, 1), QString());

    clickCell(g, 1, 1);
    // A typed zero stays a bare 0 through the editor too, as in the formatting table.
    QTest::keyClicks(editor, QStringLiteral("0"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("0"));

    // A reopened amount shows in the editor as the cell holds it.
    g->setTextMatrix(2, 1, QStringLiteral("$250.00"));
    clickCell(g, 2, 1);
    QCOMPARE(editor->Text(), QStringLiteral("$250.00"));
}

void tst_TEGDESK_docgrid::editorTakesNumbersOnly()
{
    TEGDESK *desk = open();
    int beeps = 0;
    const keys::BeepHandler previous = keys::setBeepHandler([&] { ++beeps; });
    clickCell(desk->DocGrid, 2, 1);
    // Two of the seven keys are dropped, the a and the second point, which leaves 12.34. Only one
    // beep is counted for the two.
    QTest::keyClicks(desk->txtDocGrid, QStringLiteral("1a2.3.4"));
    QCOMPARE(desk->txtDocGrid->Text(), QStringLiteral("12.34"));
    QCOMPARE(beeps, 1);
    desk->txtDocGrid->setText(QStringLiteral("5"));
    desk->txtDocGrid->end(false);
    // A minus is taken as the first character, as in the -300 typed in the test above, but not
    // after a digit.
    QTest::keyClicks(desk->txtDocGrid, QStringLiteral("-"));
    QCOMPARE(desk->txtDocGrid->Text(), QStringLiteral("5"));
    keys::setBeepHandler(previous);
}

void tst_TEGDESK_docgrid::proposalTakesTheTotalBid_data()
{
    QTest::addColumn<bool>("detail");
    QTest::newRow("per square: job-cost grid") << false;
    QTest::newRow("detail: recap grid") << true;
}

// The pricing mode decides which grid the total bid is read from: row 13 of the job-cost grid or
// row 7 of the recap. Both are filled, with different amounts, so reading the wrong one shows up.
void tst_TEGDESK_docgrid::proposalTakesTheTotalBid()
{
    QFETCH(bool, detail);
    TEGDESK *desk = open();
    gDetailPricingMode = detail;
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$9,876.00"));
    // Row 7 and column 2 need at least 8 rows and 3 columns; taking the larger value grows the
    // recap where needed and never shrinks it.
    desk->gridMainRecap->setRows(std::max(desk->gridMainRecap->Rows(), 8));
    desk->gridMainRecap->setCols(std::max(desk->gridMainRecap->Cols(), 3));
    desk->gridMainRecap->setTextMatrix(7, 2, QStringLiteral("$5,432.10"));
    // A click on the Proposal label is what copies the total into the amount beside it, without
    // opening the editor.
    clickCell(desk->DocGrid, 1, 0);
    QCOMPARE(desk->DocGrid->TextMatrix(1, 1), detail ? QStringLiteral("$5,432.10") : QStringLiteral("$9,876.00"));
    QVERIFY(!desk->txtDocGrid->isVisible());
    gDetailPricingMode = false;
}

void tst_TEGDESK_docgrid::unusedAmountsOpenNoEditor()
{
    TEGDESK *desk = open();
    // Put in unformatted on purpose: clicks on the unused cells still run the formatting over the
    // other amounts, so 75 ends as $75.00.
    desk->DocGrid->setTextMatrix(1, 1, QStringLiteral("75"));
    clickCell(desk->DocGrid, 4, 1);
    clickCell(desk->DocGrid, 5, 1);
    QVERIFY(!desk->txtDocGrid->isVisible());
    QCOMPARE(desk->DocGrid->TextMatrix(4, 1), QStringLiteral("na"));
    QCOMPARE(desk->DocGrid->TextMatrix(5, 1), QStringLiteral("na"));
    QCOMPARE(desk->DocGrid->TextMatrix(1, 1), QStringLiteral("$75.00"));
}

// An amount being typed when the documents are cleared (New, Open) does
// not come back into the cleared grid when the editor loses the focus.
void tst_TEGDESK_docgrid::clearedGridKeepsTheEditorsAmountOut()
{
    TEGDESK *desk = open();
    clickCell(desk->DocGrid, 1, 1);
    QTest::keyClicks(desk->txtDocGrid, QStringLiteral("1500"));
    desk->ClearDocGrid();
    // Moving the focus and then clicking another cell gives the typed 1500 two occasions to be
    // written back; neither may use it.
    desk->txtFname->setFocus();
    clickCell(desk->DocGrid, 2, 2);
    QCOMPARE(amounts(desk->DocGrid), (QStringList{"", "", ""}));
}

void tst_TEGDESK_docgrid::tips_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("flag");   // printed for column 3, stored for column 4
    QTest::addColumn<QString>("tip");
    // Tips are compared letter for letter, with their spelling and the spaces at both ends. A tip
    // of "before" means that the move left the old text in place.
    QTest::newRow("proposal label") << 1 << 0 << false << " Add Price from Job Cost, Total Bid ";
    QTest::newRow("invoice label") << 3 << 0 << false << " Add Proposal and Change Order Prices to Invoice ";
    QTest::newRow("letter label: none") << 4 << 0 << false << "before";
    QTest::newRow("change order amount") << 2 << 1 << false << " Enter the price for your Change order ";
    QTest::newRow("letter amount") << 4 << 1 << false << " Unused ";
    QTest::newRow("date") << 5 << 2 << false << " System maintained ";
    QTest::newRow("proposal printed") << 1 << 3 << true << " Proposal Printed 3/7/2025";
    QTest::newRow("certificate printed") << 5 << 3 << true << "Certificate Printed 3/7/2025";
    // Without the printed flag, the column falls back to the date column's text, even though the
    // test has set a printed date.
    QTest::newRow("not printed") << 2 << 3 << false << " System maintained ";
    QTest::newRow("invoice stored") << 3 << 4 << true << " Click to edit or view the Invoice for this estimate ";
    QTest::newRow("letter stored") << 4 << 4 << true << " Click to edit or view the Letter for this customer ";
    QTest::newRow("certification stored")
        << 5 << 4 << true << " Click to edit or view the Inspection Report or Roof Certifaction for this estimate/job ";
    QTest::newRow("invoice to create") << 3 << 4 << false << " Click to create a Invoice ";
    QTest::newRow("letter to write") << 4 << 4 << false << " Click to write a Letter ";
    QTest::newRow("headings: none") << 0 << 2 << false << "before";
}

void tst_TEGDESK_docgrid::tips()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, flag);
    QFETCH(QString, tip);
    TEGDESK *desk = open();
    // Slots count from 0 and rows from 1, so row 3 is slot 2. The heading row is raised to 1
    // first: 0 - 1 turned into a size_t would be a huge index.
    const TEGDESK::DocumentSlot &slot = TEGDESK::documentSlots()[std::size_t(std::max(row, 1) - 1)];
    *slot.printed = col == 3 && flag;
    *slot.printedDate = QStringLiteral("3/7/2025");
    *slot.saved = col == 4 && flag;
    // A marker text, so that a cell without a tip can be told from one that sets an empty tip.
    desk->DocGrid->setToolTipText(QStringLiteral("before"));
    QTest::mouseMove(desk->DocGrid->viewport(), cellCentre(desk->DocGrid, row, col));
    QCOMPARE(desk->DocGrid->ToolTipText(), tip);
    desk->ClearDocGrid();
}

// The grid is as wide as its columns: no click and no make scrolls it sideways.
void tst_TEGDESK_docgrid::namesStayInView()
{
    TEGDESK *desk = open();
    // The writer reads these for each make.
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("Headings.rtf") || file.name == QLatin1String("Paragraphs.rtf")
            || file.name == QLatin1String("Sentences.dat"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    FlexGrid *g = desk->DocGrid;
    for (TextBox *t : {desk->txtFname, desk->txtLname, desk->txtAddress, desk->txtCompany, desk->txtJobAddress})
        t->setText(QStringLiteral("x"));
    gSaveByMode = 1;
    for (int r = 1; r <= 3; ++r)
        g->setTextMatrix(r, 1, QStringLiteral("$100.00"));
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$100.00"));
    // Five rows of four clicks make 20 clicks, so 40 answers allow two boxes for each.
    ScriptedMessageBoxes boxes(QList<MsgBoxResult>(40, MsgBoxResult::No));
    // A click on Create/See makes the document and hides the estimate; back
    // in front, the names are still in view.
    for (int row = 1; row <= 5; ++row) {
        // Create/See comes first and again last, so the second click meets a document that has
        // already been made.
        for (int col : {4, 3, 2, 4}) {
            // Making a document hides the estimate window, and a hidden grid takes no clicks, so
            // the window and its panel are brought back first.
            if (!desk->isVisible()) {
                desk->Show();
                desk->cmdToolBar_Click(7);
            }
            clickCell(g, row, col);
            QCOMPARE(g->LeftCol(), 0);
            QCOMPARE(g->horizontalScrollBar()->value(), 0);
        }
    }
    int columns = 0;
    for (int c = 0; c < g->Cols(); ++c)
        columns += g->ColWidth(c);
    // The frame takes space on both sides, so it comes off twice before the inner width is
    // compared with the columns.
    QVERIFY(pixelsToTwips(g->width() - 2 * g->frameWidth()) >= columns);
}

// The hand shows where a click does something at once: the two labels that fill in an amount, and
// Create/See. The change order label has nothing to fill from and keeps the plain pointer.
void tst_TEGDESK_docgrid::pointerOverCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("hand");
    QTest::newRow("proposal label") << 1 << 0 << true;
    QTest::newRow("invoice label") << 3 << 0 << true;
    QTest::newRow("change order label") << 2 << 0 << false;
    QTest::newRow("amount") << 1 << 1 << false;
    QTest::newRow("printed") << 3 << 3 << false;
    QTest::newRow("create") << 2 << 4 << true;
}

void tst_TEGDESK_docgrid::pointerOverCells()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, hand);
    TEGDESK *desk = open();
    FlexGrid *g = desk->DocGrid;
    // Qt sends a widget moves without a pressed button only when mouse tracking is on.
    desk->PicCreateDocuments->setMouseTracking(true);
    // Lands on the panel itself, near its lower right corner. With the move cursor set there
    // first, the checks below show that the grid and the check box do not inherit it.
    QTest::mouseMove(desk->PicCreateDocuments, QPoint(desk->PicCreateDocuments->width() - 10, desk->PicCreateDocuments->height() - 6));
    QCOMPARE(desk->PicCreateDocuments->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(g->viewport(), cellCentre(g, row, col));
    // 99 goes with a cursor drawn from a picture and 0 with the plain arrow, as the viewport's
    // cursor shape confirms.
    QCOMPARE(g->MousePointer(), hand ? 99 : 0);
    // The panel's move pointer never shows over the grid or the check box.
    QCOMPARE(g->viewport()->cursor().shape(), hand ? Qt::BitmapCursor : Qt::ArrowCursor);
    QCOMPARE(desk->ckKeepVisible->cursor().shape(), Qt::BitmapCursor);
}

// Only a Create/See that puts a document in the writer moves the mark its
// close measures changes from: other clicks would hide an edit.
void tst_TEGDESK_docgrid::writerStartTextRecorded()
{
    TEGDESK *desk = open();
    frmRichText *writer = Forms::get<frmRichText>();
    writer->myrtf1->setText(QStringLiteral("Dear Dana,"));
    // Differs from the text in the writer, so if a click recorded the current text as the new
    // mark, the comparison would catch it.
    const rtf::Document asOpened = rtf::RtfReader::read("{\\rtf1 as opened\\par}");
    writer->mStartLengthMyrtf1 = asOpened;
    // A date cell and the Proposal label: neither opens the writer, so the mark has to stay as it
    // was.
    clickCell(desk->DocGrid, 2, 2);
    clickCell(desk->DocGrid, 1, 0);
    QVERIFY(writer->mStartLengthMyrtf1 == asOpened);
    QVERIFY(!writer->isVisible());
    writer->myrtf1->setText(QString());
    basNewFileName::UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
    ScriptedMessageBoxes boxes;
    clickCell(desk->DocGrid, 4, 4);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(writer->isVisible());
    // Despite its name, the field holds a whole document model and not a length. Right after the
    // letter is made it equals the writer's text, so closing without an edit finds no change.
    QVERIFY(writer->mStartLengthMyrtf1 == writer->myrtf1->TextModel());
}

void tst_TEGDESK_docgrid::freeWritingOpensTheLibraries()
{
    TEGDESK *desk = open();
    frmRichText *writer = Forms::get<frmRichText>();
    // Disabled beforehand, so finding them enabled below proves that the button did it. The list
    // type is spelled out because the controls are of different classes and share only QWidget.
    for (QWidget *w : std::initializer_list<QWidget *>{writer->cboProposal, writer->Combo1, writer->Option1[0],
                                                       writer->Option1[1]})
        w->setEnabled(false);
    writer->cboProposal->addItem(QStringLiteral("Torch Down"));
    // Selects an entry first, so the -1 below shows that the button cleared the choice and not
    // that none was ever made.
    writer->cboProposal->setListIndex(0);
    // Set to see that it survives: the button opens the writer with no document open and leaves
    // the recorded type alone.
    gDocumentType = QStringLiteral("Invoice");
    desk->cmdToolBar_Click(8);
    QVERIFY(writer->isVisible());
    QVERIFY(!desk->isVisible());
    QCOMPARE(writer->cboProposal->ListIndex(), -1);
    for (QWidget *w : std::initializer_list<QWidget *>{writer->cboProposal, writer->Combo1, writer->Option1[0],
                                                       writer->Option1[1]})
        QVERIFY(w->isEnabled());
    QCOMPARE(gDocumentType, QStringLiteral("Invoice"));
    QVERIFY(!gDocumentOpen);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_docgrid)
#include "tst_TEGDESK_docgrid.moc"
