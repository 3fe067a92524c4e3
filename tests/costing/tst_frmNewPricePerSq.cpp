// The price-per-square worksheet on its own: its file, its arithmetic, its
// options and editors, its settings and its close questions.
#include "WorksheetFixture.h"
#include "support/AppMain.h"

#include "app/cInifile.h"
#include "calculators/frmCalculator.h"
#include "calculators/frmCalculatorPricePerSq.h"
#include "costing/GridDataSegment.h"
#include "estimate/CommaTip.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbnum.h"
#include "support/BackColour.h"
#include "support/GlyphInk.h"
#include "support/TextRoom.h"
#include "platform/controls/screen.h"
#include "platform/controls/WindowFrame.h"
#include "support/ScreenFit.h"
#include "support/TypeOverCell.h"
#include "ui/NumberLimit.h"

#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

// Tests one form, frmNewPricePerSq, whose six grids are six text segments in PPSNumbers.dat. Roof
// types stand in columns 2 to 9 of the total-price grid, with a free column 10. Its rows run
// material 2, labour 3, removal 4, clean-up 5, overhead 6, profit 7, price per square 8, squares 9
// and job total 10; row 8 adds up rows 2 to 7. Tests that need the form make their own
// WorksheetFixture, so files, scripted answers and windows are not handed from one test to the
// next.
class tst_frmNewPricePerSq : public QObject {
    Q_OBJECT
private slots:
    void noTextIsCut();
    void boxesShowTheirColourInside_data();
    void boxesShowTheirColourInside();
    void frameAndControlsStayOnTheScreen_data();
    void frameAndControlsStayOnTheScreen();
    void largestTotalsShowWholeAndButtonsFollowTheScroll_data();
    void largestTotalsShowWholeAndButtonsFollowTheScroll();
    void startUpGivesTheShippedPricesAndSavesThemUnchanged();
    void figureThatIsNoNumberFeedsNoTotal_data();
    void figureThatIsNoNumberFeedsNoTotal();
    void anEarlierShippedBidPartIsWorkedOutAgain();
    void readerTable_data();
    void readerTable();
    void readerRefusesMoreThanOneMebibyte();
    void feltSegmentSizesItsGrid();
    void missingOrEmptyFileIsRestoredBeforeItIsRead();
    void unreadableFileIsReportedOnceAndShippedPricesShow();
    void failedSaveKeepsTheFlagsAndShowsNoNotice();
    void shorterSaveLeavesNoTail();
    void rowEndsKept_data();
    void rowEndsKept();
    void saveItsReadWouldRefuseIsRefused();
    void pitchRow_data();
    void pitchRow();
    void layersAndProfitRows_data();
    void layersAndProfitRows();
    void roundUp_data();
    void roundUp();
    void squaresTypedWhereTheCellShows_data();
    void squaresTypedWhereTheCellShows();
    void job1PricesTaxTearOffAndTwoLayers();
    void job2SheathingOsbAndTypedTax();
    void taxRateAboveLimitKeepsTheLastAcceptedRate();
    void taxRateWithoutADigitIsStoredAsTheRateItMeans_data();
    void taxRateWithoutADigitIsStoredAsTheRateItMeans();
    void ctrlCInATextBoxOnlyCopies();
    void osbLoneSignReadsZero();
    void numbersOnly_data();
    void numbersOnly();
    void enterWalks_data();
    void enterWalks();
    void typingReplacesTheCell_data();
    void typingReplacesTheCell();
    void numberTooLargeIsRefusedOnce();
    void refusedNumbersLeaveNothingToAskAbout_data();
    void refusedNumbersLeaveNothingToAskAbout();
    void arrowKeysOverAClosedEditorChangeNoCell();
    void totalPriceLeaveKeepsLostFocusEmptying();
    void freeColumnIsTotalledOnEveryCommit();
    void labourEditKeepsOsbLabourWithSheathing();
    void feltPricesAndLetters();
    void feltNumberOutsideTheFeltRowsMeansNoFelt();
    void settingsAreWrittenAndReadBack();
    void closeQuestions_data();
    void closeQuestions();
    void gridTips_data();
    void gridTips();
    void textsHaveRoom();
    void materialPriceShowsTheNewColumnTotal_data();
    void materialPriceShowsTheNewColumnTotal();
    void pastedMaterialPriceIsTheOneTotalled_data();
    void pastedMaterialPriceIsTheOneTotalled();
};

namespace {

// A CR between rows and none after the last, as the segments of the file have it.
QString joinRows(const QStringList &rows)
{
    return rows.join(QLatin1Char('\r'));
}

// Frames each grid's text with its six-digit length and its markers, then turns the whole into the
// bytes of the file's code page. Lengths are worked out anew, so an edited text still makes a
// readable file.
QByteArray segments(const QStringList &texts)
{
    return codepage::fromUnicode(GridDataSegment::Join(texts));
}

// A key as the user presses it: to whatever has the focus.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // An open cell editor therefore gets the key first, as it would from the keyboard; the window
    // takes it when nothing has the focus.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

void typeInto(TextBox *box, const QString &text)
{
    // With the old text selected the first key replaces it. Typing an empty string would send no
    // key at all, so emptying a box needs Delete.
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// The tab that shows the worksheet's grid of that name.
QString tabOf(const QString &grid)
{
    // Labour and roof removal share the second tab, the fall-through at the end. The last digit of
    // the name also numbers the cmdTab button, which refusedNumbersLeaveNothingToAskAbout relies
    // on.
    if (grid == "GridTotalPrice")
        return QStringLiteral("picTab1");
    if (grid == "gridProfit")
        return QStringLiteral("picTab4");
    if (grid.startsWith("GridMa") || grid == "GridFelts")
        return QStringLiteral("picTab3");
    return QStringLiteral("picTab2");
}

// Squares typed as the user types them: a click where the cell shows
// beside its copy button, the number, Enter.
void setSquares(frmNewPricePerSq *w, int col, const QString &squares)
{
    // A failed check here returns from this helper and not from the test, which goes on to its own
    // comparisons with the failure already recorded.
    QVERIFY2(clickShownCell(w->GridTotalPrice, 9, col), "the squares cell is covered");
    QVERIFY(w->txtTotPrice->isVisible());
    typeInto(w->txtTotPrice, squares);
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
}

} // namespace

// The shipped bid part is what the prices give with no pitch chosen: the
// start shows it and a Save writes the file as it was.
void tst_frmNewPricePerSq::startUpGivesTheShippedPricesAndSavesThemUnchanged()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    // load leaves the window hidden, which is enough for figures; tests that click or type use
    // loadShown.
    QVERIFY(!w->isVisible());
    QCOMPARE(f.boxes.asked().size(), 0);
    // row reads one grid row from the first column given to the last, here the labour of the eight
    // roof types.
    QCOMPARE(::row(w->GridTotalPrice, 3, 2, 9),
             QStringList({"20.00", "65.00", "21.00", "22.00", "25.00", "25.00", "25.00", "28.00"}));
    // The first price is 106.53 for material, 20.00 labour, 8.00 clean-up, 10.00 overhead and
    // 15.00 profit: 159.53. The ninth figure is the free column's.
    QCOMPARE(::row(w->GridTotalPrice, 8),
             QStringList({"159.53", "504.63", "123.32", "182.15", "158.03", "248.24", "270.24", "244.00", "100.00"}));
    // In the order of the segments in the file: labour, removal, material, profit, total price,
    // felts. Tests that edit one segment count from 0 in this order.
    const QList<FlexGrid *> grids = {w->GridLabor, w->GridRoofRemoval, w->GridMaterial, w->gridProfit,
                                     w->GridTotalPrice, w->GridFelts};
    const QList<int> rows = {8, 8, 9, 9, 11, 10};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(grids[i]->Rows(), rows[i]);
    // The roof type names are the same in each grid, but the labour grid has the OSB labour in
    // column 2 and so carries them one column further right.
    for (int c = 2; c <= 9; ++c) {
        QCOMPARE(w->GridMaterial->TextMatrix(1, c), w->GridTotalPrice->TextMatrix(1, c));
        QCOMPARE(w->GridLabor->TextMatrix(1, c + 1), w->GridTotalPrice->TextMatrix(1, c));
    }
    QCOMPARE(w->mCurrentTab, QStringLiteral("picTab1"));
    QCOMPARE(w->Label6->Caption(), QStringLiteral("Roof Pitch  "));
    // The price a worksheet starts with when the settings file gives none.
    QCOMPARE(w->txtOSBPrice->Text(), QStringLiteral("10"));
    // Button 1 of the toolbar is Save. With nothing changed, what is written must equal what was
    // read, down to the last byte.
    w->cmdToolBar[1]->click();
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());
    QCOMPARE(f.bytes("PPSNumbers.dat").size(), 2544);
}

// A file an earlier version shipped holds "Over 8/12" labour in its bid
// part: the start shows what its prices give, and only a Save writes that.
void tst_frmNewPricePerSq::anEarlierShippedBidPartIsWorkedOutAgain()
{
    WorksheetFixture f;
    QByteArray earlier = WorksheetFixture::shipped();
    // The higher labour goes into the bid part and its sums: 159.53 - 20.00 + 25.00 is 164.53. The
    // other segments keep the shipped prices, so the bid part no longer agrees with them.
    earlier.replace("\tInstall roofing\t20.00\t65.00\t21.00\t22.00\t25.00\t25.00\t25.00\t28.00\t\r",
                    "\tInstall roofing\t25.00\t100.00\t34.00\t35.00\t36.00\t36.00\t36.00\t38.00\t\r");
    earlier.replace("\t159.53\t504.63\t123.32\t182.15\t158.03\t248.24\t270.24\t244.00\t",
                    "\t164.53\t539.63\t136.32\t195.15\t169.03\t259.24\t281.24\t254.00\t");
    // "100.00" is one character longer than "65.00", so the segment's length goes from 646 to 647
    // and the file from 2544 to 2545 bytes. The size check also shows that the replacements found
    // their text.
    earlier.replace("000646||", "000647||");
    QCOMPARE(earlier.size(), 2545);
    f.write("PPSNumbers.dat", earlier);
    frmNewPricePerSq *w = f.load();
    QCOMPARE(::row(w->GridTotalPrice, 8, 2, 9),
             QStringList({"159.53", "504.63", "123.32", "182.15", "158.03", "248.24", "270.24", "244.00"}));
    // Opening works the figures out anew on the screen and leaves the file alone.
    QCOMPARE(f.bytes("PPSNumbers.dat"), earlier);
    w->cmdToolBar[1]->click();
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());
    QCOMPARE(f.boxes.asked().size(), 0);
}

void tst_frmNewPricePerSq::readerTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // A null text for a segment that is missing: the reader gives six texts whatever the file
    // holds.
    const QString e;
    QTest::newRow("tag in any case") << "000003||datastart:a\tb:DATAEND||"
                                     << QStringList({"a\tb", e, e, e, e, e});
    // A segment of no characters still takes its place, so the x after it is the second text and
    // not the first.
    QTest::newRow("zero length") << "000000||DATASTART::DATAEND||000001||DATASTART:x:DATAEND||"
                                 << QStringList({e, "x", e, e, e, e});
    // There are just three characters where 99 are promised, and no end marker; what is there
    // counts.
    QTest::newRow("length past the end takes the rest") << "000099||DATASTART:abc"
                                                        << QStringList({"abc", e, e, e, e, e});
    // Without a usable length the end marker decides, and the reader has to go on behind it: y is
    // still found as the second text.
    QTest::newRow("negative length: read to the end marker")
        << "-00003||DATASTART:abc:DATAEND||000001||DATASTART:y" << QStringList({"abc", "y", e, e, e, e});
    QTest::newRow("missing length: read to the end marker") << "||DATASTART:abc:DATAEND||"
                                                            << QStringList({"abc", e, e, e, e, e});
    // The length may have fewer than six digits when the file begins with it.
    QTest::newRow("tag within six characters") << "2||DATASTART:ab:DATAEND||" << QStringList({"ab", e, e, e, e, e});
    QString seven;
    for (int i = 1; i <= 7; ++i)
        seven += GridDataSegment::Segment(QString::number(i));
    QTest::newRow("seventh segment ignored") << seven << QStringList({"1", "2", "3", "4", "5", "6"});
    // 40,000 characters are more than a signed 16-bit count can hold. The z behind them shows that
    // the reader goes on from the right place.
    const QString big = QString(40000, u'x');
    QTest::newRow("40 KB") << GridDataSegment::Segment(big) + GridDataSegment::Segment("z")
                           << QStringList({big, "z", e, e, e, e});
}

// ReadSegments needs no window, so bytes go in and six texts come out without a fixture.
void tst_frmNewPricePerSq::readerTable()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(frmNewPricePerSq::ReadSegments(codepage::fromUnicode(text)), expected);
}

void tst_frmNewPricePerSq::readerRefusesMoreThanOneMebibyte()
{
    // The text alone is 1,048,576 characters, so its length and markers take the whole over the
    // limit.
    const QByteArray big = codepage::fromUnicode(GridDataSegment::Segment(QString(1024 * 1024, u'x')));
    QVERIFY_THROWS_EXCEPTION(AppError, frmNewPricePerSq::ReadSegments(big));
}

void tst_frmNewPricePerSq::feltSegmentSizesItsGrid()
{
    WorksheetFixture f;
    // The sixth text, index 5, is the felts. Two rows are added to the shipped ten, and the grid
    // must grow to twelve with the last one in row 11.
    QStringList texts = GridDataSegment::Split(codepage::toUnicode(WorksheetFixture::shipped()), 6);
    texts[5] += QStringLiteral("\r\tExtra felt\t\t2\t20\t10.00\t\r\tLast felt\t\t4\t8\t2.00\t");
    f.write("PPSNumbers.dat", segments(texts));
    frmNewPricePerSq *w = f.load();
    QCOMPARE(w->GridFelts->Rows(), 12);
    QCOMPARE(w->GridFelts->TextMatrix(11, 1), QStringLiteral("Last felt"));
    QCOMPARE(f.boxes.asked().size(), 0);
}

void tst_frmNewPricePerSq::missingOrEmptyFileIsRestoredBeforeItIsRead()
{
    // Both cases end with the shipped file on disk and its prices in the grids; they differ in
    // whether the user is told.
    for (bool empty : {false, true}) {
        WorksheetFixture f;
        if (empty)
            f.write("PPSNumbers.dat", QByteArray());
        frmNewPricePerSq *w = f.load();
        QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());
        QCOMPARE(w->GridTotalPrice->Rows(), 11);
        QCOMPARE(w->GridTotalPrice->TextMatrix(8, 2), QStringLiteral("159.53"));
        // An empty file is named; a missing one is the first start's.
        QCOMPARE(f.boxes.asked().size(), empty ? 1 : 0);
        if (empty)
            QVERIFY2(f.boxes.asked()[0].prompt.contains(QLatin1String("PPSNumbers.dat")),
                     qPrintable(f.boxes.asked()[0].prompt));
    }
}

void tst_frmNewPricePerSq::unreadableFileIsReportedOnceAndShippedPricesShow()
{
    WorksheetFixture f;
    // The length is true, so the segment itself can be read; it is the 6,001 empty rows it stands
    // for that the grids refuse. That is why the message names ProcessGrids.
    QByteArray block = "006000||DATASTART:" + QByteArray(6000, '\r');
    f.write("PPSNumbers.dat", block);
    frmNewPricePerSq *w = f.load();
    QCOMPARE(f.boxes.asked().size(), 1); // the log's warning, once
    QVERIFY(f.boxes.asked()[0].prompt.contains(QStringLiteral("Sub ProcessGrids")));
    QCOMPARE(w->GridTotalPrice->TextMatrix(8, 2), QStringLiteral("159.53"));
    QCOMPARE(f.bytes("PPSNumbers.dat"), block); // the user's file stays as it was
}

// The path points into a folder that does not exist, so the write fails. The flag has to survive,
// or closing would no longer ask about the unsaved change, and the notice at the bottom must stay
// away.
void tst_frmNewPricePerSq::failedSaveKeepsTheFlagsAndShowsNoNotice()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    w->mProfitDirty = true;
    w->mDataFilePath = f.path("no-such-folder/PPSNumbers.dat");
    w->SaveGridData();
    QVERIFY(w->mProfitDirty);
    QVERIFY(!w->picBtmMsg->isVisible());
    QCOMPARE(f.boxes.asked().size(), 1);
    QVERIFY(f.boxes.asked()[0].prompt.contains(QStringLiteral("Sub SaveGridData")));
}

void tst_frmNewPricePerSq::shorterSaveLeavesNoTail()
{
    WorksheetFixture f;
    // 103 bytes behind the sixth segment are passed over by the read. The save is shorter than the
    // file it replaces, and none of the old bytes may be left at its end.
    f.write("PPSNumbers.dat", WorksheetFixture::shipped() + QByteArray(103, 'T'));
    frmNewPricePerSq *w = f.load();
    w->mProfitDirty = true;
    w->SaveGridData();
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());
    QVERIFY(!w->mProfitDirty);
}

namespace {

// The worksheet file with each grid's rows ended as the pattern says: row
// k of a grid takes the pattern's end k (round), the last row none.
QByteArray withRowEnds(const QByteArray &file, const QStringList &pattern)
{
    QStringList texts = GridDataSegment::Split(codepage::toUnicode(file), 6);
    for (QString &text : texts) {
        const QStringList rows = text.split(u'\r');
        text.clear();
        for (qsizetype k = 0; k < rows.size(); ++k)
            text += rows[k] + (k + 1 < rows.size() ? pattern[k % pattern.size()] : QString());
    }
    return segments(texts);
}

} // namespace

// A row saved as the file held it keeps its row end, and so does a row
// that changed: the bytes are those of the same edit of a file of CR ends,
// each row ended as in the file read.
void tst_frmNewPricePerSq::rowEndsKept_data()
{
    QTest::addColumn<QStringList>("pattern");
    QTest::addColumn<QString>("squares"); // empty: saved as it is
    // Each pattern runs twice, once saved untouched and once with squares typed, so that kept rows
    // and changed rows are both tried.
    for (const auto &[name, pattern] : {std::pair{"LF", QStringList{"\n"}}, std::pair{"CR LF", QStringList{"\r\n"}},
                                        std::pair{"mixed", QStringList{"\r\n", "\n", "\r"}}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, saved as it is").arg(name))) << pattern << QString();
        QTest::newRow(qPrintable(QStringLiteral("%1, squares typed").arg(name))) << pattern << QStringLiteral("18");
    }
}

void tst_frmNewPricePerSq::rowEndsKept()
{
    QFETCH(QStringList, pattern);
    QFETCH(QString, squares);
    // The same edit of the shipped file, whose rows end in CR.
    QByteArray baseline;
    {
        // The inner scope ends this fixture, with its window and folder, before the next one opens
        // the same form on another file.
        WorksheetFixture f;
        frmNewPricePerSq *w = f.loadShown();
        if (!squares.isEmpty())
            setSquares(w, 2, squares);
        w->cmdToolBar[1]->click();
        baseline = f.bytes("PPSNumbers.dat");
    }
    WorksheetFixture f;
    const QByteArray input = withRowEnds(WorksheetFixture::shipped(), pattern);
    f.write("PPSNumbers.dat", input);
    frmNewPricePerSq *w = f.loadShown();
    QCOMPARE(f.boxes.asked().size(), 0);
    QCOMPARE(w->GridTotalPrice->TextMatrix(8, 2), QStringLiteral("159.53"));
    if (!squares.isEmpty())
        setSquares(w, 2, squares);
    w->cmdToolBar[1]->click();
    // What the edit gives with CR ends, with those ends exchanged for the pattern. Any other
    // difference in the saved file would show.
    const QByteArray expected = withRowEnds(baseline, pattern);
    QCOMPARE(f.bytes("PPSNumbers.dat"), expected);
    // An untouched save has to give back the input; after typing, the result must differ from it,
    // or the edit did not reach the file.
    if (squares.isEmpty())
        QCOMPARE(expected, input);
    else
        QVERIFY(expected != input);
    // Saved again: the same bytes.
    w->cmdToolBar[1]->click();
    // A second save starts from the row ends kept in memory, which the first one must not have
    // used up.
    QCOMPARE(f.bytes("PPSNumbers.dat"), expected);
}

// Names a cell by its grid, row and column, so that one list can run across the material and
// total-price grids.
struct At {
    QString grid;
    int row, col;
};

void tst_frmNewPricePerSq::figureThatIsNoNumberFeedsNoTotal_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("typed"); // a number typed in its place
    QTest::addColumn<QString>("written"); // how the save's question says Yes writes it
    const QString materials = QStringLiteral("GridMaterial");
    // A letter O among the digits, a blank and a comma, and an exponent: each begins with digits
    // that a lenient reading would take for the price.
    for (const char *held : {"9O.00", "1 234,50", "1.5e3"})
        QTest::addRow("%s for Field Materials", held)
            << materials << 2 << 2 << held << "95" << QStringLiteral("\"%1\" as the file holds it").arg(held);
    // Column 3 of the labour grid feeds column 2 of the totals, because of the OSB column before
    // it.
    QTest::newRow("2O for the labour") << "GridLabor" << 2 << 3 << "2O" << "20" << "\"2O\" as the file holds it";
    // Here the figure is itself a total, so nothing is typed in its place: it comes out as 188.24
    // from the prices above it.
    QTest::newRow("188.:4 for a material total")
        << materials << 8 << 8 << "188.:4" << QString() << "\"188.:4\" as \"188.24\"";
}

// A figure in the file that is no number feeds no total: each total it
// touches shows "n/a" until a number is typed in its place, and the other
// roof types' totals are as shipped; a total that is no number is worked
// out anew. The save's question says what Yes writes: the figure as the
// file holds it, the totals not worked out empty, a total worked out anew
// as it shows; No leaves the file byte for byte. Before, every total was
// worked out from the figure's leading digits (106.53 read 20.53, 1,245.53
// and 1,511.53), and the question said "as the file holds it" of a total
// it wrote worked out.
void tst_frmNewPricePerSq::figureThatIsNoNumberFeedsNoTotal()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, held);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QStringList shipped = GridDataSegment::Split(codepage::toUnicode(WorksheetFixture::shipped()), 6);
    // The place of the grid's text among the six segments: labour 0, material 2.
    const int part = grid == QLatin1String("GridLabor") ? 0 : 2;
    // Changes one cell in a copy of the segment texts. Rows start with the tab of column 0, so the
    // index after the split is the grid's column.
    const auto withCell = [](QStringList texts, int part, int row, int col, const QString &cell) {
        QStringList rows = texts[part].split(u'\r');
        QStringList cells = rows[row].split(u'\t');
        cells[col] = cell;
        rows[row] = cells.join(u'\t');
        texts[part] = rows.join(u'\r');
        return texts;
    };
    const QByteArray file = segments(withCell(shipped, part, row, col, held));
    // The totals the figure reaches. Labour goes into the labour row, the price per square and the
    // job total; a material price passes through the material grid's own total first and so
    // touches four cells.
    QList<At> notWorkedOut;
    if (typed.isEmpty())
        ;
    else if (part == 0)
        notWorkedOut = {{"GridTotalPrice", 3, 2}, {"GridTotalPrice", 8, 2}, {"GridTotalPrice", 10, 2}};
    else
        notWorkedOut = {{"GridMaterial", 8, 2}, {"GridTotalPrice", 2, 2}, {"GridTotalPrice", 8, 2},
                        {"GridTotalPrice", 10, 2}};
    // The file that Yes should leave: the odd figure as it was held, or the total worked out anew,
    // with the totals that could not be worked out blank.
    QStringList yesTexts = withCell(shipped, part, row, col, typed.isEmpty() ? QStringLiteral("188.24") : held);
    for (const At &at : notWorkedOut)
        yesTexts = withCell(yesTexts, at.grid == QLatin1String("GridMaterial") ? 2 : 4, at.row, at.col, QString());

    // The whole course runs twice, since a file saved with Yes could no longer show what No does.
    for (bool saveAnyway : {false, true}) {
        WorksheetFixture f;
        f.write("PPSNumbers.dat", file);
        // OK answers the message at the opening, so it has to be queued before the form loads; the
        // other answer waits for the save.
        f.boxes.push(MsgBoxResult::OK);
        f.boxes.push(saveAnyway ? MsgBoxResult::Yes : MsgBoxResult::No);
        frmNewPricePerSq *w = f.loadShown();
        auto *g = w->findChild<FlexGrid *>(grid);
        QCOMPARE(g->TextMatrix(row, col), typed.isEmpty() ? QStringLiteral("188.24") : held);
        for (const At &at : notWorkedOut) {
            const FlexGrid *total = w->findChild<FlexGrid *>(at.grid);
            QCOMPARE(total->TextMatrix(at.row, at.col), frmNewPricePerSq::NotWorkedOut);
            QVERIFY(frmNewPricePerSq::GridTip(total, at.row, at.col).contains(QLatin1String("Not worked out")));
        }
        w->SetToolTipsBottomRow();
        // Button 0 copies column 2, so its tip has to say when there is no price to copy.
        QCOMPARE(w->cmdBottomRow[0]->ToolTipText().contains(QLatin1String("not worked out")), !typed.isEmpty());
        // The other roof types' totals are as shipped.
        const QStringList shippedTotals = shipped[4].split(u'\r')[8].split(u'\t');
        // Read from column 3 on: one bad figure in column 2 must leave its neighbours as they
        // were.
        QCOMPARE(::row(w->GridTotalPrice, 8, 3), shippedTotals.mid(3));
        QCOMPARE(::row(w->GridTotalPrice, 8, 2, 2), typed.isEmpty() ? shippedTotals.mid(2, 1)
                                                                  : QStringList{frmNewPricePerSq::NotWorkedOut});
        QCOMPARE(f.boxes.asked().size(), 1);
        QVERIFY2(f.boxes.asked()[0].prompt.contains(QStringLiteral("reads \"%1\", which is no number").arg(held)),
                 qPrintable(f.boxes.asked()[0].prompt));

        w->cmdToolBar[1]->click();
        QCOMPARE(f.boxes.asked().size(), 2);
        const QString question = f.boxes.asked()[1].prompt;
        QVERIFY2(question.contains(QStringLiteral("Saving writes ") + written), qPrintable(question));
        QCOMPARE(question.contains(QLatin1String("are written empty")), !notWorkedOut.isEmpty());
        QVERIFY2(!question.contains(QLatin1String("the totals worked out from it")), qPrintable(question));
        // Compared as whole files, so a change to any other cell or to a length would be seen as
        // well.
        QCOMPARE(f.bytes("PPSNumbers.dat"), saveAnyway ? segments(yesTexts) : file);
        if (typed.isEmpty())
            continue;

        // A number typed in its place: every total is worked out again.
        w->ManagePics(tabOf(grid));
        clickCell(g, row, col);
        auto *box = qobject_cast<TextBox *>(QApplication::focusWidget());
        QVERIFY(box);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        clickCell(g, 1, 2); // the headings: the editor goes
        for (const At &at : notWorkedOut)
            QVERIFY(w->findChild<FlexGrid *>(at.grid)->TextMatrix(at.row, at.col) != frmNewPricePerSq::NotWorkedOut);
        // The number typed is the shipped one, 95 or 20, so the total has to come back to 159.53.
        QCOMPARE(::row(w->GridTotalPrice, 8, 2, 2), shippedTotals.mid(2, 1));
        QCOMPARE(w->GridTotalPrice->TextMatrix(2, 2), shipped[4].split(u'\r')[2].split(u'\t')[2]);
    }
}

// A worksheet file that just fits its read, its cells past the grids'
// columns kept (and named at the open): squares typed make it longer, and
// the save is refused with a box that says by how much; the file stays,
// and reads again as it was.
void tst_frmNewPricePerSq::saveItsReadWouldRefuseIsRefused()
{
    QStringList texts = GridDataSegment::Split(codepage::toUnicode(WorksheetFixture::shipped()), 6);
    // Twenty TABs put the long cell past any grid's columns.
    const qsizetype room = 1024 * 1024 - segments(texts).size() - 40;
    // The filler is shared between two segments, the odd byte going to the first. Each half is
    // some 523,000 characters, which still fits a six-digit length, so the frames do not grow and
    // the file comes out at exactly the limit.
    for (int i = 0; i < 2; ++i) {
        QStringList rows = texts[i].split(u'\r');
        rows[1] += QString(20, u'\t') + QString(room / 2 + (i == 0 ? room % 2 : 0), u'k');
        texts[i] = joinRows(rows);
    }
    const QByteArray input = segments(texts);
    QCOMPARE(input.size(), 1024 * 1024);
    WorksheetFixture f;
    f.write("PPSNumbers.dat", input);
    frmNewPricePerSq *w = f.loadShown();
    QCOMPARE(f.boxes.asked().size(), 1);
    QVERIFY2(f.boxes.asked()[0].prompt.contains(QLatin1String("20 more than the grid's")),
             qPrintable(f.boxes.asked()[0].prompt));
    // "18" and the total it makes need more characters than the cells held, which takes the next
    // save over the limit.
    setSquares(w, 2, "18");
    w->cmdToolBar[1]->click();
    QCOMPARE(f.boxes.asked().size(), 2);
    const QString told = f.boxes.asked()[1].prompt;
    for (const QString &part : {QStringLiteral("was not saved"), QStringLiteral("more than the 1,048,576 bytes"),
                                QDir::toNativeSeparators(f.path("PPSNumbers.dat")), QStringLiteral("Shorten")})
        QVERIFY2(told.contains(part), qPrintable(told));
    QCOMPARE(f.bytes("PPSNumbers.dat"), input);
    // A refused save leaves what was typed on the screen, so the user can shorten the file's text
    // and save again.
    QVERIFY(w->GridTotalPrice->TextMatrix(9, 2).startsWith(QLatin1String("18")));
}

void tst_frmNewPricePerSq::pitchRow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("labourRow");
    QTest::addColumn<QString>("installOf30yr");
    // The labour row for each entry of the pitch list. The first five share row 2, the next four
    // have a row each, 3 to 6, and from index 9 on row 7 serves them all.
    const int rows[] = {2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7};
    // Indexed by labour row less 2: index 6 gives row 4, whose price is 23.00.
    const char *prices[] = {"21.00", "22.00", "23.00", "26.00", "29.00", "34.00"};
    for (int i = 0; i <= 13; ++i)
        QTest::addRow("index %d", i) << i << rows[i] << QString::fromLatin1(prices[rows[i] - 2]);
}

void tst_frmNewPricePerSq::pitchRow()
{
    QFETCH(int, index);
    QFETCH(int, labourRow);
    QFETCH(QString, installOf30yr);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    // Choosing the pitch is enough: the labour row, the install price and the caption follow
    // without another call.
    w->cboPitch->setListIndex(index);
    QCOMPARE(w->PitchRow(), labourRow);
    QCOMPARE(w->GridTotalPrice->TextMatrix(3, 4), installOf30yr);
    QCOMPARE(w->Label6->Caption(), QStringLiteral("Roof Pitch  ") + w->cboPitch->List(index));
}

void tst_frmNewPricePerSq::layersAndProfitRows_data()
{
    QTest::addColumn<bool>("tearoff");
    QTest::addColumn<int>("layers");
    QTest::addColumn<bool>("sheathing");
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("row8Label");
    QTest::newRow("no tear-off") << false << -1 << false << "" << "15.00" << "Total New Work or Recover";
    // The layer list is left alone with -1, so 27.00 can come only from the layer the tear-off box
    // chooses.
    QTest::newRow("first layer chosen for you") << true << -1 << false << "27.00" << "20.00" << "Price with tearoff";
    QTest::newRow("3 layers") << true << 2 << false << "39.00" << "20.00" << "Price with tearoff";
    // Sheathing raises the profit once more, from 20.00 to 30.00, and adds itself to the label.
    QTest::newRow("over 3 with sheathing") << true << 3 << true << "45.00" << "30.00"
                                           << "Price with tearoff and sheathing";
}

void tst_frmNewPricePerSq::layersAndProfitRows()
{
    QFETCH(bool, tearoff);
    QFETCH(int, layers);
    QFETCH(bool, sheathing);
    QFETCH(QString, removal);
    QFETCH(QString, profit);
    QFETCH(QString, row8Label);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    // Tear-off is set first because it is what enables the layers and the sheathing. The layer
    // index counts from 0, so 2 is three layers.
    w->ckTearoff->setValue(tearoff ? 1 : 0);
    if (layers >= 0)
        w->cboLayers->setListIndex(layers);
    w->ckSheathing->setValue(sheathing ? 1 : 0);
    QCOMPARE(w->GridTotalPrice->TextMatrix(4, 2), removal);
    QCOMPARE(w->GridTotalPrice->TextMatrix(7, 2), profit);
    QCOMPARE(w->GridTotalPrice->TextMatrix(8, 1), row8Label);
    QCOMPARE(w->GridTotalPrice->TextMatrix(4, 10), QString()); // no copy writes the free column
    QCOMPARE(w->cboLayers->isEnabled(), tearoff);
    QCOMPARE(w->ckSheathing->isEnabled(), tearoff);
}

void tst_frmNewPricePerSq::roundUp_data()
{
    QTest::addColumn<QString>("squares");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");
    // 25 times 164.53 is 4,113.25, and a started dollar counts as a whole one.
    QTest::newRow("fraction goes up") << "25" << "164.53" << "$4,114";
    // 10 times 150.10 is exactly 1,501. A product that comes out a hair above in binary must not
    // be rounded up to 1,502.
    QTest::newRow("odd whole stays") << "10" << "150.10" << "$1,501";
    QTest::newRow("even whole stays") << "10" << "160" << "$1,600";
    QTest::newRow("blank squares") << "" << "164.53" << "$0";
    QTest::newRow("negative in parentheses") << "-2" << "125" << "($250)";
    // 3,000,300,000 is past 2,147,483,647, the largest signed 32-bit number.
    QTest::newRow("past 32 bits") << "30000000" << "100.01" << "$3,000,300,000";
}

void tst_frmNewPricePerSq::roundUp()
{
    QFETCH(QString, squares);
    QFETCH(QString, price);
    QFETCH(QString, total);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    // Price and squares are put straight into the cells and the sum is called for by hand, so no
    // editor or other row has a part in the result.
    w->GridTotalPrice->setTextMatrix(8, 3, price);
    w->GridTotalPrice->setTextMatrix(9, 3, squares);
    w->SquaresTimesPricePerSquare(3);
    QCOMPARE(w->GridTotalPrice->TextMatrix(10, 3), total);
}

void tst_frmNewPricePerSq::squaresTypedWhereTheCellShows_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("squares");
    QTest::addColumn<QString>("total");
    // The eight roof types at their shipped prices per square: 159.53, 504.63, ... 244.00.
    const char *totals[] = {"$2,872", "$9,084", "$2,220", "$3,279", "$2,845", "$4,469", "$4,865", "$4,392"};
    for (int c = 2; c <= 9; ++c)
        QTest::addRow("column %d", c) << c << QStringLiteral("18") << QString::fromLatin1(totals[c - 2]);
    // 123.32 times 12.5 is 1,541.50, which goes up to 1,542.
    QTest::newRow("fraction of a square") << 4 << QStringLiteral("12.5") << QStringLiteral("$1,542");
    // 244.00 times 125.75 is exactly 30,683, so nothing is rounded.
    QTest::newRow("hundreds and cents") << 9 << QStringLiteral("125.75") << QStringLiteral("$30,683");
    QTest::newRow("thousands") << 2 << QStringLiteral("1250.5") << QStringLiteral("$199,493");
}

namespace {

// The ink the window shows in a squares cell right of its copy button, and
// how wide the glyphs of `text` are in the font of the control that shows it.
QRect inkBesideTheButton(frmNewPricePerSq *w, int col)
{
    FlexGrid *g = w->GridTotalPrice;
    // The grid gives the cell in twips and in its own coordinates; both are turned into window
    // pixels, since the picture searched is that of the whole window.
    const QRect cell = g->wholeCellTwips(9, col);
    QRect area(g->mapTo(w, QPoint(twipsToPixels(cell.x()), twipsToPixels(cell.y()))),
               QSize(twipsToPixels(cell.width()), twipsToPixels(cell.height())));
    ClikpadButton *b = w->cmdBottomRow[col - 2];
    // The area begins at the button's right edge, so the button's own drawing is not taken for
    // digits. Button 0 belongs to column 2.
    area.setLeft(b->mapTo(w, QPoint(b->width(), 0)).x());
    return inkIn(w->grab().toImage(), area);
}

double glyphsWidth(const QWidget *shownBy, const QString &text)
{
    // The bounds of the ink and not the advance, which would add the empty space at the sides of
    // the glyphs and could not be compared with painted pixels.
    return QFontMetricsF(shownBy->font()).tightBoundingRect(text).width();
}

} // namespace

// Each column's squares cell takes a click where it shows beside its copy
// button: the editor opens, the squares typed land in row 9 and row 10 is
// the squares times the price per square, rounded up to the dollar. The
// copy buttons are neither clicked nor moved by it.
void tst_frmNewPricePerSq::squaresTypedWhereTheCellShows()
{
    QFETCH(int, col);
    QFETCH(QString, squares);
    QFETCH(QString, total);
    // A screen that shows the whole window, the free column too.
    const ScreenFit::FramedScreen framed(QSize(1366, 768));
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Nothing may lie off the screen, or the last columns could not be clicked.
    QVERIFY(ScreenFit::offScreen(w, framed.area).isEmpty());
    FlexGrid *g = w->GridTotalPrice;
    QCOMPARE(g->TextMatrix(10, col), QStringLiteral("$0"));
    for (int i = 0; i <= 8; ++i)
        QVERIFY(w->cmdBottomRow[i]->isVisible());
    QVERIFY2(clickShownCell(g, 9, col), "the squares cell is covered");
    // The click has to select the squares cell itself and not a neighbour or the row below.
    QCOMPARE(qMakePair(g->Row(), g->Col()), qMakePair(9, col));
    QVERIFY(w->txtTotPrice->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->txtTotPrice);
    QTest::keyClicks(w->txtTotPrice, squares);
    // What is typed shows whole beside the button while it is typed...
    const QRect typing = inkBesideTheButton(w, col);
    // Two pixels are allowed for smoothed edges; a digit hidden by the button would cost more than
    // that.
    QVERIFY2(std::abs(typing.width() - glyphsWidth(w->txtTotPrice, squares)) <= 2,
             qPrintable(QStringLiteral("ink %1 px").arg(typing.width())));
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QVERIFY(g->TextMatrix(9, col).startsWith(squares));
    QCOMPARE(g->TextMatrix(10, col), total);
    // The button counts its clicks, so one that reached it instead of the cell would show here.
    QCOMPARE(w->mBottomRowClicks, 0);
    QCOMPARE(f.boxes.asked().size(), 0);
    // ...and after, where the grid draws it: no part of it under the button.
    QCoreApplication::processEvents();
    QString why;
    QVERIFY2(cellDrawsEveryGlyph(g, 9, col, &why), qPrintable(why));
    ClikpadButton *b = w->cmdBottomRow[col - 2];
    QVERIFY(b->isVisible());
    // Looks at what the grid paints beneath the button, which a picture of the window cannot show.
    const QString under = inkUnderButton(g, 9, col, b);
    QVERIFY2(under.isEmpty(), qPrintable(under));
    const QRect after = inkBesideTheButton(w, col);
    QVERIFY2(std::abs(after.width() - cellGlyphsWidth(g, 9, col)) <= 2,
             qPrintable(QStringLiteral("ink %1 px").arg(after.width())));
    // The button is still one to click, over its own cell.
    QVERIFY(b->width() >= 16 && b->height() >= 12);
}

void tst_frmNewPricePerSq::job1PricesTaxTearOffAndTwoLayers()
{
    WorksheetFixture f;
    // Tax on at .0775, written before the form loads, so the rate comes in by the settings and not
    // by typing.
    f.write("Appsettings.ini", "[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0775\r\n");
    frmNewPricePerSq *w = f.loadShown();
    QVERIFY(w->mAddTax);
    QCOMPARE(w->txtTaxRate->Text(), QStringLiteral(".0775"));
    // Pitch 6/12, two layers to tear off: index 6 of the pitches, index 1 of the layers.
    w->cboPitch->setListIndex(6);
    w->ckTearoff->setValue(1);
    w->cboLayers->setListIndex(1);
    FlexGrid *m = w->GridMaterial;
    // Tax is taken on field materials, felt and nails and not on loading: (95.00 + 7.53 + 2.00) x
    // .0775 is 8.10.
    QCOMPARE(row(m, 6, 2, 9), QStringList({"8.10", "27.48", "4.91", "9.16", "5.58", "12.73", "14.28", "10.85"}));
    // The same three with the tax and 2.00 for loading: 104.53 + 8.10 + 2.00 = 114.63.
    QCOMPARE(row(m, 8, 2, 9),
             QStringList({"114.63", "384.11", "72.23", "131.31", "83.61", "180.97", "202.52", "158.85"}));
    FlexGrid *t = w->GridTotalPrice;
    QCOMPARE(row(t, 3, 2, 9), QStringList({"14.00", "68.00", "23.00", "24.00", "26.00", "25.00", "25.00", "28.00"}));
    QCOMPARE(row(t, 4, 2, 9), QStringList(8, QStringLiteral("40.00")));
    QCOMPARE(row(t, 7, 2, 9), QStringList({"20.00", "65.00", "22.00", "23.00", "24.00", "25.00", "26.00", "35.00"}));
    // For the first type 114.63 + 14.00 + 40.00 + 8.00 + 10.00 + 20.00 = 206.63. The free column
    // takes no part in the options and stays at 100.00.
    QCOMPARE(row(t, 8), QStringList({"206.63", "590.11", "175.23", "238.31", "203.61", "300.97", "323.52", "299.85",
                                     "100.00"}));
    QCOMPARE(t->TextMatrix(8, 1), QStringLiteral("Price with tearoff"));
    QCOMPARE(w->Label6->Caption(), QStringLiteral(" Roof Pitch 6/12,     Tearoff 2 Layers"));
    // The labels on the other tabs repeat the description of the options.
    for (Label *l : {w->Label19, w->Label4, w->Label25})
        QCOMPARE(l->Caption(), w->Label6->Caption());
    setSquares(w, 2, "18");
    QVERIFY(clickShownCell(t, 9, 4));
    typeInto(w->txtTotPrice, "27.33");
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    // 18 x 206.63 is 3,719.34 and 27.33 x 175.23 is 4,789.04; both go up to the next dollar.
    QCOMPARE(t->TextMatrix(10, 2), QStringLiteral("$3,720"));
    QCOMPARE(t->TextMatrix(10, 4), QStringLiteral("$4,790"));
    // Ctrl+S goes to the editor that still has the focus, so this also shows that the shortcut
    // gets through from there.
    press(w, Qt::Key_S, Qt::ControlModifier);

    // The file as the worksheet writes it: four grids as shipped, the material
    // and total-price grids with Job 1's figures.
    QStringList texts = GridDataSegment::Split(codepage::toUnicode(WorksheetFixture::shipped()), 6);
    // Row 0 holds, for each roof type, the row of the felt it uses: "6" is the felt in row 6 of
    // the felt grid, at 7.53 a square.
    texts[2] = joinRows({"\t\t6\t3\t4\t5\t6\t2\t2\t9",
                         "\tMaterial Price Per Square\tHot mop?\tMetal\t30yr Comp\t40yr Comp\tMetal\tMed Shake\tHvy "
                         "Shake\tTile?",
                         "\tField Materials\t95.00\t343\t57\t108.00\t62.5\t145\t165\t128",
                         "\tOSB Material per square\t\t\t\t\t\t\t\t",
                         "\tFelt \t7.53\t8.63\t4.32\t8.15\t7.53\t17.24\t17.24\t10.00",
                         "\tNails-Staples or ??\t2\t3\t2\t2\t2\t2\t2\t2",
                         "\tTax per square\t8.10\t27.48\t4.91\t9.16\t5.58\t12.73\t14.28\t10.85",
                         "\tLoading or ??\t2\t2\t4\t4\t6\t4\t4\t8",
                         "\tTotal price materials\t114.63\t384.11\t72.23\t131.31\t83.61\t180.97\t202.52\t158.85"});
    // Squares are kept as they were typed, 18 and 27.33, while the totals carry their dollar sign
    // and commas.
    texts[4] = joinRows({"\t\t\t\t\t\t\t\t\t\t",
                         "\tBid Price Per Square\tHot mop?\tMetal\t30yr Comp\t40yr Comp\tMetal\tMed Shake\tHvy "
                         "Shake\tTile?\t????",
                         "\tMaterial-loaded per sq\t114.63\t384.11\t72.23\t131.31\t83.61\t180.97\t202.52\t158.85\t100.00",
                         "\tInstall roofing\t14.00\t68.00\t23.00\t24.00\t26.00\t25.00\t25.00\t28.00\t",
                         "\tRoof Removal Per Sq\t40.00\t40.00\t40.00\t40.00\t40.00\t40.00\t40.00\t40.00\t",
                         "\tClean-up per sq\t8.00\t8.00\t8.00\t8.00\t10.00\t12.00\t12.00\t18.00\t",
                         "\tOverhead per square\t10.00\t25.00\t10.00\t12.00\t20.00\t18.00\t18.00\t20.00\t",
                         "\tProfit per sq\t20.00\t65.00\t22.00\t23.00\t24.00\t25.00\t26.00\t35.00\t",
                         "\tPrice with tearoff\t206.63\t590.11\t175.23\t238.31\t203.61\t300.97\t323.52\t299.85\t100.00",
                         "\tCopy to estimate\t18\t\t27.33\t\t\t\t\t\t$100.00",
                         "\t Total Price\t$3,720\t$0\t$4,790\t$0\t$0\t$0\t$0\t$0\t$0"});
    // The sizes come before the bytes, so a slip in these long texts shows up apart from a wrong
    // save.
    QCOMPARE(texts[2].size(), 453);
    QCOMPARE(texts[4].size(), 694);
    const QByteArray saved = f.bytes("PPSNumbers.dat");
    QCOMPARE(saved.size(), 2596);
    QCOMPARE(saved, segments(texts));
}

void tst_frmNewPricePerSq::job2SheathingOsbAndTypedTax()
{
    // Squares are typed up to column 9: a screen that shows it.
    const ScreenFit::FramedScreen framed(QSize(1366, 768));
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->cboPitch->setListIndex(13);
    // Tear-off comes before sheathing, which it enables, and the OSB price is typed before
    // sheathing is ticked, or the form would ask for the price.
    w->ckTearoff->setValue(1);
    w->cboLayers->setListIndex(3);
    typeInto(w->txtOSBPrice, "12.04");
    w->ckSheathing->setValue(1);
    QCOMPARE(f.boxes.asked().size(), 0);
    // A real click on the tick square near the left edge, where the other options are set from
    // code.
    QTest::mouseClick(w->ckTax, Qt::LeftButton, {}, QPoint(6, w->ckTax->height() / 2));
    QCOMPARE(w->ckTax->Value(), 1);
    typeInto(w->txtTaxRate, ".0825");
    FlexGrid *m = w->GridMaterial;
    // 12.04 a sheet becomes 37.63 a square, which is 3.125 sheets.
    QCOMPARE(m->TextMatrix(3, 2), QStringLiteral("37.63"));
    // OSB is taxed with the rest: (95.00 + 37.63 + 7.53 + 2.00) x .0825 is 11.73. With that and
    // 2.00 for loading the column comes to 155.89.
    QCOMPARE(m->TextMatrix(6, 2), QStringLiteral("11.73"));
    QCOMPARE(m->TextMatrix(8, 2), QStringLiteral("155.89"));
    FlexGrid *t = w->GridTotalPrice;
    QCOMPARE(row(t, 3, 2, 9), QStringList({"65.00", "140.00", "74.00", "75.00", "76.00", "76.00", "76.00", "78.00"}));
    QCOMPARE(row(t, 4, 2, 9), QStringList(8, QStringLiteral("82.00")));
    QCOMPARE(row(t, 7, 2, 9), QStringList({"30.00", "75.00", "32.00", "33.00", "34.00", "35.00", "36.00", "42.00"}));
    // First type: 155.89 + 65.00 + 82.00 + 8.00 + 10.00 + 30.00 = 350.89.
    QCOMPARE(row(t, 8, 2, 9),
             QStringList({"350.89", "756.62", "319.28", "382.63", "346.71", "445.52", "468.17", "440.28"}));
    QCOMPARE(t->TextMatrix(3, 1), QStringLiteral("Install roofing and sheathing"));
    QCOMPARE(w->Label6->Caption(),
             QStringLiteral(" Roof Pitch  Over 12/12,   Tearoff Over 3 Layers,   Install Sheathing"));
    setSquares(w, 7, "31.6");
    setSquares(w, 9, "12.5");
    // 31.6 x 445.52 is 14,078.43, up to 14,079; 12.5 x 440.28 is 5,503.50, up to 5,504.
    QCOMPARE(t->TextMatrix(10, 7), QStringLiteral("$14,079"));
    QCOMPARE(t->TextMatrix(10, 9), QStringLiteral("$5,504"));
    // Unticking tear-off takes sheathing with it.
    w->ckTearoff->setValue(0);
    // Sheathing is possible only on a torn-off roof, so its tick, its material and its words in
    // the caption have to go together.
    QCOMPARE(w->ckSheathing->Value(), 0);
    QCOMPARE(m->TextMatrix(3, 2), QString());
    QCOMPARE(w->Label6->Caption(), QStringLiteral("Roof Pitch  Over 12/12"));
}

void tst_frmNewPricePerSq::taxRateAboveLimitKeepsTheLastAcceptedRate()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->ckTax->setValue(1);
    w->txtTaxRate->setFocus();
    typeInto(w->txtTaxRate, ".13");
    QTest::keyClick(w->txtTaxRate, Qt::Key_Tab);
    // The money type counts in ten-thousandths, so .13 is 1300. This is the highest rate that is
    // taken.
    QCOMPARE(w->mTaxRate, Currency::fromRaw(1300));
    const QString material = w->GridMaterial->TextMatrix(8, 2);
    w->txtTaxRate->setFocus();
    // While 15 is typed the rate in use and the totals stand still and no message appears, as the
    // user may not be done.
    typeInto(w->txtTaxRate, "15");
    QCOMPARE(w->mTaxRate, Currency::fromRaw(1300));
    QCOMPARE(w->GridMaterial->TextMatrix(8, 2), material);
    QCOMPARE(f.boxes.asked().size(), 0);
    // Esc would close the window. With a rate over the limit it tells the user instead, stays open
    // and puts the last accepted rate back in the box.
    QTest::keyClick(w->txtTaxRate, Qt::Key_Escape);
    QCOMPARE(f.boxes.asked().size(), 1);
    QCOMPARE(f.boxes.asked()[0].prompt,
             QStringLiteral("You have entered tax rate of 1500.00%\r\n\r\nEnter a tax rate of .13 or lower"));
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtTaxRate->Text(), QStringLiteral(".13"));
    w->FormUnloadSettings();
    // Read from the file itself, to see that .13 was stored and not the refused 15.
    cInifile ini;
    ini.setPath(f.path("Appsettings.ini"));
    ini.setSection(QStringLiteral("Price Per Square"));
    ini.setKey(QStringLiteral("TaxRate"));
    QCOMPARE(ini.value(), QStringLiteral(".13"));
    // A stored rate above the limit loads as the default.
    Forms::unloadAll();
    // .5 is above the limit, so loading takes .0775 in its place, which is 775 ten-thousandths.
    f.write("Appsettings.ini", "[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.5\r\n");
    w = f.load();
    QCOMPARE(w->txtTaxRate->Text(), QStringLiteral(".0775"));
    QCOMPARE(w->mTaxRate, Currency::fromRaw(775));
}

void tst_frmNewPricePerSq::taxRateWithoutADigitIsStoredAsTheRateItMeans_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A lone point is text that holds no number; stored as it stands it could not be read back, so
    // 0 goes into the file.
    QTest::newRow("a point alone") << "." << "0";
    QTest::newRow("a rate") << ".0825" << ".0825";
}

// The rate typed and the run ended (which writes the worksheet's
// settings): the settings file holds a number a fresh run reads as the
// same rate.
void tst_frmNewPricePerSq::taxRateWithoutADigitIsStoredAsTheRateItMeans()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->ckTax->setValue(1);
    w->txtTaxRate->setFocus();
    typeInto(w->txtTaxRate, typed);
    // Tab commits the rate, and FormUnloadSettings then writes it.
    QTest::keyClick(w->txtTaxRate, Qt::Key_Tab);
    w->FormUnloadSettings();
    // Unloading makes the next load a fresh start, so the rate can come from nowhere but the file.
    Forms::unloadAll();
    cInifile ini;
    ini.setPath(f.path("Appsettings.ini"));
    ini.setSection(QStringLiteral("Price Per Square"));
    ini.setKey(QStringLiteral("TaxRate"));
    QCOMPARE(ini.value(), stored);
    w = f.load();
    QCOMPARE(w->txtTaxRate->Text(), stored);
    // The stored text is turned into money the same way for the comparison, so .0825 must load as
    // exactly that.
    QCOMPARE(w->mTaxRate, Currency::fromDouble(stored.toDouble()));
}

void tst_frmNewPricePerSq::ctrlCInATextBoxOnlyCopies()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    // Emptied first, so a rate left by something else cannot pass for the copy.
    QApplication::clipboard()->clear();
    w->ckTax->setValue(1);
    typeInto(w->txtTaxRate, ".0825");
    w->txtTaxRate->setFocus();
    w->txtTaxRate->selectAll();
    // Typing the rate has set this flag; it is cleared so that a key taken for typing would show
    // afterwards.
    w->mTaxRateTyped = false;
    QTest::keyClick(w->txtTaxRate, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(".0825"));
    QCOMPARE(w->txtTaxRate->Text(), QStringLiteral(".0825"));
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculator")));
    QVERIFY(!w->mTaxRateTyped);
    // Elsewhere Ctrl+C opens the calculator, with nothing to write back.
    w->GridMaterial->setFocus();
    QTest::keyClick(w->GridMaterial, Qt::Key_C, Qt::ControlModifier);
    auto *calculator = qobject_cast<frmCalculator *>(Forms::find(QStringLiteral("frmCalculator")));
    QVERIFY(calculator && calculator->isVisible());
    // Opened from no particular cell: the calculator has no calling form, and its Transfer button
    // is hidden because there is nowhere to put a result.
    QCOMPARE(calculator->mCallingForm, QString());
    QVERIFY(calculator->cmdTransfer->isHidden());
    Forms::unload(calculator);
}

// A sign or a point alone is no price. It counts as zero, so ticking sheathing asks for a price
// and leaves the OSB cell empty.
void tst_frmNewPricePerSq::osbLoneSignReadsZero()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->ckTearoff->setValue(1);
    // Each sign asked about as sheathing is ticked; unticking asks nothing.
    for (const char *text : {"-", "."}) {
        // Unticked first, so that setting the box to 1 below is a change each time round and asks
        // again.
        w->ckSheathing->setValue(0);
        w->txtOSBPrice->setText(QLatin1String(text));
        w->ckSheathing->setValue(1);
        QCOMPARE(w->GridMaterial->TextMatrix(3, 2), QString());
    }
    w->ckSheathing->setValue(0);
    QCOMPARE(f.boxes.asked().size(), 2);
    QCOMPARE(f.boxes.asked()[0].prompt, QStringLiteral("Please enter a material price for OSB"));
    QCOMPARE(f.boxes.asked()[0].title, QStringLiteral("Missing information"));
}

void tst_frmNewPricePerSq::numbersOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digit") << "12" << 2 << 0 << int('5') << true << 0;
    QTest::newRow("letter beeps") << "12" << 2 << 0 << int('a') << false << 1;
    QTest::newRow("first point") << "12" << 2 << 0 << int('.') << true << 0;
    // A key that would be valid elsewhere is dropped without a sound; the beep is for characters
    // that have no place in a number.
    QTest::newRow("second point dropped quietly") << "1.2" << 3 << 0 << int('.') << false << 0;
    // The selected point is about to be replaced, so the new one would not be the second.
    QTest::newRow("point replacing the selected point") << "1.2" << 1 << 1 << int('.') << true << 0;
    QTest::newRow("minus first") << "12" << 0 << 0 << int('-') << true << 0;
    // A minus is taken at the very start alone, and just once.
    QTest::newRow("minus later") << "12" << 1 << 0 << int('-') << false << 0;
    QTest::newRow("second minus") << "-12" << 0 << 0 << int('-') << false << 0;
    QTest::newRow("minus over the selected minus") << "-12" << 0 << 1 << int('-') << true << 0;
    QTest::newRow("comma beeps") << "12" << 2 << 0 << int(',') << false << 1;
    // 8 and 13 are control codes, which must get through or the box could not be corrected or
    // committed.
    QTest::newRow("backspace") << "12" << 2 << 0 << 8 << true << 0;
    QTest::newRow("enter") << "12" << 2 << 0 << 13 << true << 0;
}

void tst_frmNewPricePerSq::numbersOnly()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, key);
    QFETCH(bool, passes);
    QFETCH(int, beeps);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    int beeped = 0;
    // The handler refers to a local counter, so the one before it is put back ahead of the
    // comparisons: a failing one returns at once and would leave the handler pointing at a
    // variable that is gone.
    const auto previous = keys::setBeepHandler([&] { ++beeped; });
    TextBox *box = w->txtOSBPrice;
    box->setText(text);
    box->setSelStart(selStart);
    box->setSelLength(selLength);
    // Passed by reference: numbersOnly sets it to 0 to swallow the key.
    int ascii = key;
    w->numbersOnly(ascii, box);
    keys::setBeepHandler(previous);
    QCOMPARE(ascii != 0, passes);
    QCOMPARE(beeped, beeps);
}

void tst_frmNewPricePerSq::enterWalks_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextCol");
    // Enter goes to the right along a row. From the last column it starts the next row at column
    // 2, and on the grid's last row it goes back to that row's start.
    QTest::newRow("labour to the next row's OSB") << "GridLabor" << 3 << 10 << 4 << 2;
    QTest::newRow("labour's last row stays") << "GridLabor" << 7 << 10 << 7 << 2;
    QTest::newRow("removal to the next row") << "GridRoofRemoval" << 2 << 5 << 3 << 2;
    QTest::newRow("removal's last row stays") << "GridRoofRemoval" << 7 << 5 << 7 << 2;
    QTest::newRow("profit right") << "gridProfit" << 2 << 4 << 2 << 5;
    QTest::newRow("total price heading right") << "GridTotalPrice" << 1 << 4 << 1 << 5;
    QTest::newRow("free column stays") << "GridTotalPrice" << 3 << 10 << 3 << 10;
    // In the material grid Enter goes down a roof type. Rows 3, 4 and 6 hold OSB, felt and tax,
    // which are worked out, so it passes from 2 to 5 and from 7 on to row 2 of the next type.
    QTest::newRow("material field to second") << "GridMaterial" << 2 << 3 << 5 << 3;
    QTest::newRow("material loading to next type") << "GridMaterial" << 7 << 3 << 2 << 4;
    QTest::newRow("material last type stays") << "GridMaterial" << 7 << 9 << 2 << 9;
    // A felt is typed from its description to its price per roll; the price per square behind it
    // is worked out.
    QTest::newRow("felt price per roll to next felt") << "GridFelts" << 3 << 4 << 4 << 1;
    QTest::newRow("last felt back to its description") << "GridFelts" << 9 << 4 << 9 << 1;
}

void tst_frmNewPricePerSq::enterWalks()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, nextRow);
    QFETCH(int, nextCol);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    auto *g = w->findChild<FlexGrid *>(grid);
    // The grid has to be on the tab in front, or the click would not reach it.
    w->ManagePics(tabOf(grid));
    clickCell(g, row, col);
    auto *box = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY(box);
    // The text the editor opened with. Enter with nothing typed must put back the same value and
    // not another format of it.
    const QString typed = box->Text();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(g->Row(), nextRow);
    QCOMPARE(g->Col(), nextCol);
    QCOMPARE(g->TextMatrix(row, col), typed);
    // The editor moves along with the cell and shows the new cell's text, so the next number can
    // be typed without the mouse.
    QVERIFY(box->isVisible());
    QCOMPARE(box->Text(), g->TextMatrix(nextRow, nextCol));
}

// A clicked cell's value is replaced by the digits typed, in every grid.
void tst_frmNewPricePerSq::typingReplacesTheCell_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("labour") << "GridLabor" << 3 << 10;
    QTest::newRow("removal") << "GridRoofRemoval" << 2 << 5;
    QTest::newRow("profit") << "gridProfit" << 2 << 4;
    QTest::newRow("total price") << "GridTotalPrice" << 3 << 10;
    QTest::newRow("material") << "GridMaterial" << 2 << 3;
    QTest::newRow("felt") << "GridFelts" << 3 << 4;
}

void tst_frmNewPricePerSq::typingReplacesTheCell()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    auto *g = w->findChild<FlexGrid *>(grid);
    w->ManagePics(tabOf(grid));
    // The helper is given the way to click, since the squares row of some grids needs another one
    // than the plain cell click used here.
    typeOverCell(g, row, col, clickCell);
}

// A price past what the worksheet's totals can hold is refused as a whole
// when committed, with one message; the boxes keep the numbers they had.
void tst_frmNewPricePerSq::numberTooLargeIsRefusedOnce()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    // With sheathing on, the OSB price feeds the totals, so a price taken by mistake would change
    // them.
    w->ckTearoff->setValue(1);
    w->ckSheathing->setValue(1);
    const QStringList totals = row(w->GridTotalPrice, 8);
    typeInto(w->txtOSBPrice, QString(20, QLatin1Char('9')));
    QCOMPARE(f.boxes.asked().size(), 0);
    // Text() answers with the number last accepted while the digits are still being typed. After
    // Tab, text(), what the box itself holds, has to be back at 10 as well.
    QCOMPARE(w->txtOSBPrice->Text(), QStringLiteral("10"));
    QTest::keyClick(w->txtOSBPrice, Qt::Key_Tab);
    QCOMPARE(f.boxes.asked().size(), 1);
    QCOMPARE(f.boxes.asked()[0].prompt, NumberLimit::message(9999999.99));
    QCOMPARE(w->txtOSBPrice->text(), QStringLiteral("10"));
    QCOMPARE(::row(w->GridTotalPrice, 8), totals);
    // Squares typed into the total-price grid: the same rule.
    const QString squares = w->GridTotalPrice->TextMatrix(9, 3);
    QVERIFY(clickShownCell(w->GridTotalPrice, 9, 3));
    auto *box = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY(box);
    // Twenty sevens are far past the limit of 9,999,999.99; Enter refuses them whole, without
    // cutting them to fit.
    QTest::keyClicks(box, QString(20, QLatin1Char('7')));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.boxes.asked().size(), 2);
    QCOMPARE(w->GridTotalPrice->TextMatrix(9, 3), squares);
    QCOMPARE(::row(w->GridTotalPrice, 8), totals);
}

// A number refused as too large changes no tab: Esc afterwards, also from
// the editor that Enter opened on the next cell, closes without a question.
// Letters are the user's typing and mark their tab.
void tst_frmNewPricePerSq::refusedNumbersLeaveNothingToAskAbout_data()
{
    // Each entry packs five parts with commas between them. For a text box the row and column are
    // not used.
    QTest::addColumn<QStringList>("entries"); // box or grid, row, col, text, commit key
    QTest::addColumn<QStringList>("asked");
    const QString big(20, QLatin1Char('9'));
    const QStringList none;
    QTest::newRow("OSB box, Tab") << QStringList{"txtOSBPrice,0,0," + big + ",Tab"} << none;
    QTest::newRow("labour, Enter") << QStringList{"GridLabor,3,4," + big + ",Return"} << none;
    QTest::newRow("labour, Tab") << QStringList{"GridLabor,3,4," + big + ",Tab"} << none;
    QTest::newRow("removal, Enter") << QStringList{"GridRoofRemoval,3,3," + big + ",Return"} << none;
    QTest::newRow("profit, Enter") << QStringList{"gridProfit,3,3," + big + ",Return"} << none;
    QTest::newRow("felt, Enter") << QStringList{"GridFelts,3,4," + big + ",Return"} << none;
    QTest::newRow("material, Enter") << QStringList{"GridMaterial,2,3," + big + ",Return"} << none;
    QTest::newRow("free column, Enter") << QStringList{"GridTotalPrice,3,10," + big + ",Return"} << none;
    // Two refused numbers leave their tabs unmarked, so the one question is about the tab where
    // letters were typed.
    QTest::newRow("then letters in removal ask") << QStringList{"txtOSBPrice,0,0," + big + ",Tab",
                                                                "GridLabor,3,4," + big + ",Return",
                                                                "GridRoofRemoval,3,3,abc,Return"}
                                                 << QStringList{"Labor Roof-Removal"};
}

void tst_frmNewPricePerSq::refusedNumbersLeaveNothingToAskAbout()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, asked);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    int refused = 0;
    for (const QString &entry : entries) {
        const QStringList part = entry.split(QLatin1Char(','));
        // A text box is found by its name; a grid's name finds none, and then the tab and the cell
        // are clicked to get the editor.
        TextBox *box = w->findChild<TextBox *>(part[0]);
        if (!box) {
            auto *g = w->findChild<FlexGrid *>(part[0]);
            const QString tab = tabOf(part[0]);
            QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("cmdTab") + tab.right(1)), Qt::LeftButton);
            clickCell(g, part[1].toInt(), part[2].toInt());
            box = qobject_cast<TextBox *>(QApplication::focusWidget());
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
        }
        QVERIFY(box);
        QTest::keyClicks(box, part[3]);
        QTest::keyClick(box, part[4] == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
        // An entry that begins with a digit is one of the large numbers and should bring exactly
        // one message; letters bring none.
        refused += part[3].front().isDigit();
        // The user's next key comes after the event loop has run.
        QCoreApplication::processEvents();
    }
    QCOMPARE(f.boxes.asked().size(), refused);
    // The answers are queued after the refusals have been counted, so they can only go to the
    // questions at closing.
    for (int i = 0; i < asked.size(); ++i)
        f.boxes.push(MsgBoxResult::No);
    press(w, Qt::Key_Escape);
    QStringList questions;
    // The refusals come first in the list of boxes; what follows them was asked by Esc.
    for (int i = refused; i < f.boxes.asked().size(); ++i)
        questions << f.boxes.asked()[i].prompt;
    QStringList expected;
    for (const QString &tab : asked)
        expected << QStringLiteral("You  have unsaved changes to ") + tab + QStringLiteral("\r\nSave these changes ?");
    QCOMPARE(questions, expected);
    QVERIFY(!w->isVisible());
}

void tst_frmNewPricePerSq::arrowKeysOverAClosedEditorChangeNoCell()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->ManagePics("picTab3");
    FlexGrid *m = w->GridMaterial;
    // Field materials, nails and loading: the material rows the user types into, taken before and
    // after.
    const QStringList before = {row(m, 2, 2, 9).join(','), row(m, 5, 2, 9).join(','), row(m, 7, 2, 9).join(',')};
    m->setFocus();
    // The cell is chosen from code, so no editor has been opened, and its text could be anything.
    m->setRow(2);
    m->setCol(2);
    // Five steps down, one to the right and three up pass over typed and worked-out rows alike.
    // Moving must not write the closed editor's text into a cell it leaves.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right,
                        Qt::Key_Up, Qt::Key_Up, Qt::Key_Up})
        QTest::keyClick(m, key);
    QCOMPARE(QStringList({row(m, 2, 2, 9).join(','), row(m, 5, 2, 9).join(','), row(m, 7, 2, 9).join(',')}),
             before);
}

void tst_frmNewPricePerSq::totalPriceLeaveKeepsLostFocusEmptying()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    FlexGrid *t = w->GridTotalPrice;
    // Row 1 holds the names of the roof types. Leaving the cell commits the new name, and the
    // other grids take it over, the labour grid one column further right.
    clickCell(t, 1, 3);
    typeInto(w->txtTotPrice, "Steel");
    clickCell(t, 1, 6);
    QCOMPARE(t->TextMatrix(1, 3), QStringLiteral("Steel"));
    QCOMPARE(w->GridLabor->TextMatrix(1, 4), QStringLiteral("Steel"));
    QCOMPARE(w->gridProfit->TextMatrix(1, 3), QStringLiteral("Steel"));
    QCOMPARE(w->GridMaterial->TextMatrix(1, 3), QStringLiteral("Steel"));
    QVERIFY(w->mTotalPriceDirty);
    // Emptied and left: the old name stays; emptied and Enter: the cell empties.
    w->txtTotPrice->setText(QString());
    clickCell(t, 1, 3);
    QCOMPARE(t->TextMatrix(1, 6), QStringLiteral("Metal"));
    w->txtTotPrice->setText(QString());
    // Enter is a deliberate commit, so an empty box does empty the cell.
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QCOMPARE(t->TextMatrix(1, 3), QString());
    // A computed cell opens no editor.
    clickCell(t, 3, 4);
    QVERIFY(!w->txtTotPrice->hasFocus() || t->Col() != 4);
}

void tst_frmNewPricePerSq::freeColumnIsTotalledOnEveryCommit()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    FlexGrid *t = w->GridTotalPrice;
    // Column 10 has no prices behind it: the user types its rows and the grid adds them up.
    clickCell(t, 2, 10);
    typeInto(w->txtTotPrice, "12");
    clickCell(t, 3, 10);
    QCOMPARE(t->TextMatrix(2, 10), QStringLiteral("12.00"));
    QCOMPARE(t->TextMatrix(8, 10), QStringLiteral("12.00"));
    // In this column the squares row shows the total with a dollar sign instead of a number of
    // squares.
    QCOMPARE(t->TextMatrix(9, 10), QStringLiteral("$12.00"));
    typeInto(w->txtTotPrice, "3");
    w->cmdToolBar[1]->setFocus(); // the editor loses the focus
    // 12.00 + 3.00. Leaving the editor for a button has to add up the column just as a click on
    // another cell does.
    QCOMPARE(t->TextMatrix(8, 10), QStringLiteral("15.00"));
    // The last copy button belongs to column 10, and its tip quotes the new total.
    QVERIFY(w->cmdBottomRow[8]->ToolTipText().startsWith(QStringLiteral("Copy 15.00 per square")));
}

void tst_frmNewPricePerSq::labourEditKeepsOsbLabourWithSheathing()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->ckTearoff->setValue(1);
    w->ckSheathing->setValue(1);
    QCOMPARE(w->GridTotalPrice->TextMatrix(3, 2), QStringLiteral("34.50")); // 14.50 + 20
    w->ManagePics("picTab2");
    clickCell(w->GridLabor, 2, 3);
    // Opening the editor on a labour cell must not drop the OSB part from the total.
    QCOMPARE(w->GridTotalPrice->TextMatrix(3, 2), QStringLiteral("34.50"));
    typeInto(w->txtLabor, "30");
    clickCell(w->GridLabor, 5, 5);
    QCOMPARE(w->GridLabor->TextMatrix(2, 3), QStringLiteral("30"));
    // 30.00 + 14.50: the new labour, with the OSB labour of the same pitch row still added.
    QCOMPARE(w->GridTotalPrice->TextMatrix(3, 2), QStringLiteral("44.50"));
    QVERIFY(w->mLaborRemovalDirty);
    // The OSB labour itself, committed by leaving the editor.
    clickCell(w->GridLabor, 2, 2);
    typeInto(w->txtLabor, "10");
    clickCell(w->GridLabor, 4, 4);
    // The OSB labour counts for all roof types, so one edit changes them together: 30.00 + 10.00
    // in column 2 and 28.00 + 10.00 in column 9.
    QCOMPARE(w->GridTotalPrice->TextMatrix(3, 2), QStringLiteral("40.00"));
    QCOMPARE(w->GridTotalPrice->TextMatrix(3, 9), QStringLiteral("38.00"));
}

void tst_frmNewPricePerSq::feltPricesAndLetters()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->ManagePics("picTab3");
    FlexGrid *felts = w->GridFelts;
    struct Case {
        const char *perRoll, *squares, *perSquare;
    } cases[] = {{"17.25", "2", "8.63"}, {"0", "3", "0"}, {"15", "0", ""}, {"15", "5", "3.00"}, {"", "5", ""}};
    // Price per roll over squares per roll: 17.25 / 2 is 8.625, shown as 8.63. With no squares or
    // no price the result is blank, so nothing is divided by 0.
    for (const Case &c : cases) {
        // The squares are set first; typing the price then works out the result at each key, with
        // no Enter needed.
        felts->setTextMatrix(3, 3, QLatin1String(c.squares));
        clickCell(felts, 3, 4);
        typeInto(w->txtFelt, QLatin1String(c.perRoll));
        QCOMPARE(felts->TextMatrix(3, 5), QLatin1String(c.perSquare));
    }
    // Felt E (row 6) is used by "Hot mop?" and the second "Metal".
    clickCell(felts, 6, 4);
    typeInto(w->txtFelt, "22.58");
    QCOMPARE(w->GridMaterial->TextMatrix(4, 2), QStringLiteral("15.05"));
    QCOMPARE(w->GridMaterial->TextMatrix(4, 6), QStringLiteral("15.05"));
    // The shipped 106.53 with 15.05 in place of 7.53 for the felt.
    QCOMPARE(w->GridMaterial->TextMatrix(8, 2), QStringLiteral("114.05"));
    QCOMPARE(w->windowTitle(), QStringLiteral("22.58"));
    // Choosing the third felt for a column writes 4 into its row 0.
    clickCell(w->GridMaterial, 4, 5);
    QVERIFY(w->cboFelt->isVisible());
    QCOMPARE(w->cboFelt->Text(), QStringLiteral("Felts"));
    // Dropping the list down twice widens the box once.
    const int cellWidth = w->GridMaterial->CellWidth();
    for (int i = 0; i < 2; ++i) {
        w->cboFelt->showPopup();
        // Measured from the cell and not from the box's present width, or it would grow by 650
        // twips with each opening.
        QCOMPARE(Width(w->cboFelt), cellWidth + 650);
        w->cboFelt->hidePopup();
    }
    // Felts begin in row 2 of their grid, so list index 2 stands for row 4. That number is kept in
    // row 0 and the price follows from it.
    w->cboFelt->setListIndex(2);
    QCOMPARE(w->GridMaterial->TextMatrix(0, 5), QStringLiteral("4"));
    QCOMPARE(w->GridMaterial->TextMatrix(4, 5), QStringLiteral("4.32"));
    QVERIFY(!w->cboFelt->isVisible());
}

void tst_frmNewPricePerSq::feltNumberOutsideTheFeltRowsMeansNoFelt()
{
    WorksheetFixture f;
    QStringList texts = GridDataSegment::Split(codepage::toUnicode(WorksheetFixture::shipped()), 6);
    // The first line of the material text is exchanged: 15 lies past the ten felt rows and x is no
    // number, while the other columns keep usable rows.
    texts[2].replace(0, texts[2].indexOf(u'\r'), QStringLiteral("\t\t15\t3\tx\t5\t6\t2\t2\t9"));
    f.write("PPSNumbers.dat", segments(texts));
    frmNewPricePerSq *w = f.load();
    QCOMPARE(f.boxes.asked().size(), 0);
    // A blank felt cell, and no message: the column simply has no felt in it.
    QCOMPARE(w->GridMaterial->TextMatrix(4, 2), QString());
    QCOMPARE(w->GridMaterial->TextMatrix(4, 4), QString());
    // Columns with a good row number are not disturbed by the two beside them.
    QCOMPARE(w->GridMaterial->TextMatrix(4, 3), QStringLiteral("8.63"));
    QCOMPARE(w->GridMaterial->TextMatrix(4, 9), QStringLiteral("10.00"));
}

void tst_frmNewPricePerSq::settingsAreWrittenAndReadBack()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    w->ckTax->setValue(1);
    typeInto(w->txtTaxRate, ".0825");
    typeInto(w->txtOSBPrice, "12.50");
    w->FormUnloadSettings();
    // Compared as bytes, so the order of the keys and the line ends count too. The OSB price is
    // stored as it was typed, 12.50.
    QCOMPARE(f.bytes("Appsettings.ini"),
             QByteArray("[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0825\r\nOSBPrice=12.50\r\n"));
    Forms::unloadAll();
    w = f.load();
    // Read back as a number, so the trailing zero is gone while the value is the same.
    QCOMPARE(w->txtOSBPrice->Text(), QStringLiteral("12.5"));
    QCOMPARE(w->ckTax->Value(), 1);
    QCOMPARE(w->txtTaxRate->Text(), QStringLiteral(".0825"));
    // "True" is no number: tax off.
    Forms::unloadAll();
    f.write("Appsettings.ini", "[Price Per Square]\r\nTaxYaNa=True\r\n");
    w = f.load();
    // The setting is a number, 1 for on; a word reads as 0.
    QCOMPARE(w->ckTax->Value(), 0);
    QVERIFY(!w->mAddTax);
}

void tst_frmNewPricePerSq::closeQuestions_data()
{
    QTest::addColumn<QList<int>>("flags"); // tabs whose flag is set, 1 to 4
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<int>>("asked");  // tabs asked about, in order
    QTest::addColumn<bool>("stays");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("tab");
    using R = MsgBoxResult;
    // Turns the named answers into plain integers, which is what the data column holds;
    // closeQuestions turns them back.
    auto a = [](std::initializer_list<R> rs) {
        QList<int> out;
        for (R r : rs)
            out << int(r);
        return out;
    };
    QTest::newRow("nothing changed") << QList<int>{} << QList<int>{} << QList<int>{} << false << false << "picTab1";
    // Yes writes the whole file, so the changes on the other tabs are saved with it and need no
    // question.
    QTest::newRow("yes saves and asks no more") << QList<int>{1, 2} << a({R::Yes}) << QList<int>{1} << false << true
                                                << "picTab1";
    QTest::newRow("no asks the next") << QList<int>{1, 2} << a({R::No, R::No}) << QList<int>{1, 2} << false << false
                                      << "picTab1";
    // Cancel ends the questions here, keeps the window open and brings the tab it was about to the
    // front.
    QTest::newRow("cancel stays on its tab") << QList<int>{2, 4} << a({R::Cancel}) << QList<int>{2} << true << false
                                             << "picTab2";
    // The third tab differs: after Cancel the profit question still comes, and the window stays
    // open with the third tab in front.
    QTest::newRow("cancel on felts still asks profit") << QList<int>{3, 4} << a({R::Cancel, R::No})
                                                       << QList<int>{3, 4} << true << false << "picTab3";
    QTest::newRow("yes to profit saves") << QList<int>{4} << a({R::Yes}) << QList<int>{4} << false << true
                                         << "picTab1";
}

void tst_frmNewPricePerSq::closeQuestions()
{
    QFETCH(QList<int>, flags);
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, asked);
    QFETCH(bool, stays);
    QFETCH(bool, saved);
    QFETCH(QString, tab);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    // Taken away before closing, so that the file being there afterwards means that a save was
    // made.
    QFile::remove(f.path("PPSNumbers.dat"));
    // In tab order, as are the sentences below; flags and asked count from 1, hence the - 1.
    bool *flag[] = {&w->mTotalPriceDirty, &w->mLaborRemovalDirty, &w->mFeltMaterialDirty, &w->mProfitDirty};
    for (int t : flags)
        *flag[t - 1] = true;
    for (int answer : answers)
        f.boxes.push(MsgBoxResult(answer));
    // Esc closes the worksheet the way a user does and sets off the questions.
    press(w, Qt::Key_Escape);
    const char *sentences[] = {"Total Price Per Square", "Labor Roof-Removal", "Felt or Material Prices",
                               "Profit, Overhead of Clean-up"};
    QCOMPARE(f.boxes.asked().size(), asked.size());
    for (int i = 0; i < asked.size(); ++i) {
        QCOMPARE(f.boxes.asked()[i].prompt, QStringLiteral("You  have unsaved changes to ")
                                                + QLatin1String(sentences[asked[i] - 1])
                                                + QStringLiteral("\r\nSave these changes ?"));
        QCOMPARE(f.boxes.asked()[i].style, MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation);
    }
    QCOMPARE(w->isVisible(), stays);
    QVERIFY(Forms::find("frmNewPricePerSq")); // closing only hides
    QCOMPARE(QFile::exists(f.path("PPSNumbers.dat")), saved);
    // Tells which tab a Cancel brought to the front; otherwise the first one is still showing.
    QCOMPARE(w->mCurrentTab, tab);
}

void tst_frmNewPricePerSq::gridTips_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("tip");
    QTest::newRow("total caption") << "GridTotalPrice" << 5 << 1 << "  System maintained  ";
    QTest::newRow("total squares") << "GridTotalPrice" << 9 << 10
                                   << " Enter squares or double-click to open Squares Calculator ";
    QTest::newRow("total free column") << "GridTotalPrice" << 4 << 10
                                       << " Enter numbers in this column and they will be totaled   ";
    // The tip is put together from the column's heading and the pitch of the row, so a renamed
    // roof type shows up in it.
    QTest::newRow("labour 30yr at 6/12") << "GridLabor" << 4 << 5
                                         << " Price per square to install 30yr Comp on 6/12 pitch  ";
    QTest::newRow("labour OSB steep") << "GridLabor" << 7 << 2 << "Price per square to install OSB on pitchs over 8/12 ";
    QTest::newRow("removal") << "GridRoofRemoval" << 7 << 5
                             << " Price per square to remove over 3 layers of roofing on roof pitchs over 8/12 ";
    QTest::newRow("material field") << "GridMaterial" << 2 << 4
                                    << "  Enter the price for 1 square of 30yr Comp Double-click to use calculator ";
    // An empty text for cells that have no tip of their own, here the row past the material total.
    QTest::newRow("material row 9 unchanged") << "GridMaterial" << 9 << 4 << QString();
    QTest::newRow("profit OSB") << "gridProfit" << 4 << 2 << "  Enter your profit per square for Hot mop? with tear-off and OSB ";
    QTest::newRow("profit row 7 unchanged") << "gridProfit" << 7 << 2 << QString();
    QTest::newRow("first felt roll") << "GridFelts" << 2 << 4 << " Enter the price per roll for 18\" shake felt  ";
    QTest::newRow("third felt roll") << "GridFelts" << 4 << 4 << " Enter the price per roll for 36\" 15lb ";
}

void tst_frmNewPricePerSq::gridTips()
{
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, tip);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    // GridTip works from the grid, the row and the column alone, so no mouse has to be moved over
    // the window.
    QCOMPARE(frmNewPricePerSq::GridTip(w->findChild<FlexGrid *>(grid), row, col), tip);
}

// At its normal size, with the longest options description, every caption
// gets the room its font needs.
void tst_frmNewPricePerSq::textsHaveRoom()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.load();
    // The size is given in twips, which at 15 to a pixel makes 965 by 667 pixels.
    w->resize(twipsToPixels(14475), twipsToPixels(10005));
    // The last pitch, the last layer choice and sheathing together give the longest description,
    // the one repeated on the tabs.
    w->cboPitch->setListIndex(13);
    w->ckTearoff->setValue(1);
    w->cboLayers->setListIndex(3);
    w->txtOSBPrice->setText(QStringLiteral("10"));
    w->ckSheathing->setValue(1);
    for (Label *label : w->findChildren<Label *>()) {
        // Captions with line breaks are left out, as horizontalAdvance would measure them as a
        // single line.
        if (label->text().isEmpty() || label->text().contains(u'\n'))
            continue;
        const QFontMetrics m(label->font());
        QVERIFY2(m.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(m.height() <= label->height(), qPrintable(label->objectName()));
    }
    // A check box needs room for its tick square as well as its words, and sizeHint counts both.
    for (CheckBox *box : w->findChildren<CheckBox *>())
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->objectName()));
    QVERIFY(QFontMetrics(w->cmdCancelGeneral->font()).horizontalAdvance(QStringLiteral("Cancel"))
            < w->cmdCancelGeneral->width());
}

void tst_frmNewPricePerSq::frameAndControlsStayOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    // 1280x800 at a 1.25 scale, in device-independent pixels.
    QTest::newRow("1280x800 at 120 dpi") << QSize(1024, 640);
}

// With a window manager's frame the worksheet and its Cancel button lie on
// the work area, on every tab.
void tst_frmNewPricePerSq::frameAndControlsStayOnTheScreen()
{
    QFETCH(QSize, screen);
    // The small screen has to be in place before the form loads, since the window fits itself to
    // the work area then.
    const ScreenFit::FramedScreen framed(screen);
    const QRect &area = framed.area;
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    QCoreApplication::processEvents();
    // Each tab shows other controls, so the whole window is looked at again after every click.
    for (ClikpadButton *tab : {w->cmdTab1, w->cmdTab2, w->cmdTab3, w->cmdTab4}) {
        tab->click();
        const QStringList off = ScreenFit::offScreen(w, area);
        QVERIFY2(off.isEmpty(), qPrintable(tab->objectName() + QLatin1Char(' ') + off.join(QLatin1Char('\n'))));
    }
}

void tst_frmNewPricePerSq::largestTotalsShowWholeAndButtonsFollowTheScroll_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("squares");
    // A twelve-digit job, and every entry at its cap: six rows of 9,999,999.99
    // a square, on 9,999,999.99 squares, the most the money type holds.
    for (const QSize screen : {QSize(1024, 768), QSize(1024, 640)}) {
        const QByteArray at = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
        // Below, the length of the price text tells the two loads apart: 8 characters here, 11 in
        // the other, for which the grid has to scroll.
        QTest::newRow(at + " twelve digits") << screen << "99999.99" << "9999999.99";
        QTest::newRow(at + " every entry at its cap") << screen << "59999999.94" << "9999999.99";
    }
}

namespace {

// The cell of the grid under a point of the grid's view, as the grid finds it.
QPair<int, int> cellUnder(FlexGrid *g, QPoint inView)
{
    // Straight to the grid: a button over the cell would take a real move.
    QMouseEvent move(QEvent::MouseMove, QPointF(inView), QPointF(g->viewport()->mapToGlobal(inView)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The grid notes the row and column under the pointer when it gets a move, so this must come
    // before they are read.
    QApplication::sendEvent(g->viewport(), &move);
    return {g->MouseRow(), g->MouseCol()};
}

// Every copy button shown stands over row 9 of its own column, inside the
// grid's view; the red outline over row 1 of the columns in view.
void verifyOverTheirCells(frmNewPricePerSq *w)
{
    FlexGrid *g = w->GridTotalPrice;
    QWidget *view = g->viewport();
    const QRect inView(QPoint(0, 0), view->size());
    for (int i = 0; i <= 8; ++i) {
        ClikpadButton *b = w->cmdBottomRow[i];
        // A hidden button belongs to a column that is scrolled out of view; there is nothing to
        // check.
        if (!b->isVisible())
            continue;
        // Button and view have different parents, so the button's place is carried over into the
        // view's coordinates first.
        const QRect at(view->mapFrom(b->parentWidget(), b->geometry().topLeft()), b->size());
        QVERIFY2(inView.contains(at), qPrintable(QStringLiteral("button %1").arg(i)));
        // Button 0 is for column 2, hence i + 2. The middle of the button is asked about, so a
        // small shift at its edges does not matter.
        QCOMPARE(cellUnder(g, at.center()), qMakePair(9, i + 2));
    }
    QVERIFY(w->Picture2->isVisible());
    const QRect outline(view->mapFrom(w->Picture2->parentWidget(), w->Picture2->geometry().topLeft()),
                        w->Picture2->size());
    QVERIFY(inView.contains(outline));
    // Three pixels inside each end of the outline must still be row 1, and the left end must be
    // the first column in view.
    QCOMPARE(cellUnder(g, QPoint(outline.left() + 3, outline.center().y())), qMakePair(1, g->LeftCol()));
    QCOMPARE(cellUnder(g, QPoint(outline.right() - 3, outline.center().y())).first, 1);
    // Three pixels past the right end there is either no column or no view any more: the outline
    // covers the columns and goes no further.
    QVERIFY(cellUnder(g, QPoint(outline.right() + 3, outline.center().y())).second == -1
            || outline.right() + 3 >= view->width());
}

} // namespace

// The largest totals a job gives show whole on a small screen: the money
// columns widen to their figures and the grid scrolls sideways past the
// window's edge, its captions fixed, the copy buttons and the outline over
// their columns.
void tst_frmNewPricePerSq::largestTotalsShowWholeAndButtonsFollowTheScroll()
{
    QFETCH(QSize, screen);
    QFETCH(QString, price);
    QFETCH(QString, squares);
    const ScreenFit::FramedScreen framed(screen);
    const QRect &area = framed.area;
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    QCoreApplication::processEvents();
    FlexGrid *g = w->GridTotalPrice;
    // The prices per square the other tabs give.
    for (int c = 2; c <= 9; ++c)
        g->setTextMatrix(8, c, price);
    // The squares typed along row 9, Enter walking from column to column.
    QVERIFY(clickShownCell(g, 9, 2));
    // Enter moves one column to the right, so the loop checks where it stands before it types.
    // After column 9 the editor is on the free column, 10.
    for (int c = 2; c <= 9; ++c) {
        QCOMPARE(g->Col(), c);
        QVERIFY(w->txtTotPrice->isVisible());
        typeInto(w->txtTotPrice, squares);
        QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The editor stands over the cell it opened on, whole in view.
        const QRect editor(g->viewport()->mapFrom(w->txtTotPrice->parentWidget(), w->txtTotPrice->geometry().center()),
                           QSize(1, 1));
        // The grid may have scrolled to bring the next column in, and the editor has to have gone
        // with it.
        QCOMPARE(cellUnder(g, editor.topLeft()), qMakePair(9, c + 1));
    }
    QCOMPARE(f.boxes.asked().size(), 0);
    // A dollar sign, twelve digits and three commas are 16 characters, the shortest total expected
    // here.
    for (int c = 2; c <= 9; ++c)
        QVERIFY2(g->TextMatrix(10, c).size() >= 16, qPrintable(g->TextMatrix(10, c)));
    // Typing along the row has scrolled the grid, so it is brought back to its start before the
    // whole window is measured.
    g->horizontalScrollBar()->setValue(0);
    QCoreApplication::processEvents();

    QStringList cut = TextRoom::cutTexts(w);
    // Label3 has several lines, which this check takes for one; noTextIsCut measures them singly.
    cut.removeIf([](const QString &entry) { return entry.startsWith(QLatin1String("Label3:")); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QStringList off = ScreenFit::offScreen(w, area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    verifyOverTheirCells(w);

    // The user drags the bar to its end: the last column shows with its
    // button, the captions stay.
    QScrollBar *bar = g->horizontalScrollBar();
    const bool scrolls = bar->isVisible();
    // The longer prices are sure to need more width than either screen has. For the shorter ones
    // the bar may or may not appear, and the rest runs if it does.
    if (price.size() > 10)
        QVERIFY(scrolls);
    if (scrolls) {
        // At the start the last column is out of view, and its button must be hidden with it and
        // not float over another column.
        QVERIFY(!w->cmdBottomRow[8]->isVisible());
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QVERIFY(g->LeftCol() > 2);
        QVERIFY(w->cmdBottomRow[8]->isVisible());
        QVERIFY(!w->cmdBottomRow[0]->isVisible());
        // The middle of the caption column. It must still answer as column 1 when the others have
        // been scrolled, as it is fixed.
        const int captions = twipsToPixels(g->ColWidth(0) + g->ColWidth(1) / 2);
        QCOMPARE(cellUnder(g, QPoint(captions, 20)).second, 1);
        verifyOverTheirCells(w);
        QVERIFY(ScreenFit::offScreen(w, area).isEmpty());
        // Back at the start, the first buttons return.
        bar->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(w->cmdBottomRow[0]->isVisible());
        verifyOverTheirCells(w);
    }
}

// Prices per square of four digits and job totals of twelve at the normal
// size: every caption, button and cell shows its whole text.
void tst_frmNewPricePerSq::noTextIsCut()
{
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    // Figures from column 2 on are exchanged for a four-digit price; blanks and texts that begin
    // otherwise are left as they are.
    for (FlexGrid *g : w->findChildren<FlexGrid *>())
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            for (int c = 2; c < g->Cols(); ++c)
                if (!g->TextMatrix(r, c).isEmpty() && g->TextMatrix(r, c).at(0).isDigit())
                    g->setTextMatrix(r, c, QStringLiteral("9,999.99"));
    FlexGrid *totals = w->GridTotalPrice;
    // The job totals stand in the last row and get the longest sum, in the caption column as well.
    for (int c = 1; c < totals->Cols(); ++c)
        totals->setTextMatrix(totals->Rows() - 1, c, QStringLiteral("$9,999,977,619.69"));
    QCoreApplication::processEvents();
    QStringList cut = TextRoom::cutTexts(w);
    // The check measures a caption of several lines as one; its lines are
    // measured here one by one.
    cut.removeIf([](const QString &entry) { return entry.startsWith(QLatin1String("Label3:")); });
    // Written out one by one, so the log names each text that is cut before the check below ends
    // the test.
    for (const QString &c : cut)
        qWarning("%s", qPrintable(c));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    auto *label3 = w->findChild<QLabel *>(QStringLiteral("Label3"));
    QVERIFY(label3);
    // Any kind of line end splits the caption; CR LF is first in the pattern, or it would count as
    // two.
    const QStringList lines = label3->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QCOMPARE(lines.size(), 4);
    for (const QString &line : lines)
        QVERIFY2(label3->fontMetrics().horizontalAdvance(line) <= label3->contentsRect().width(), qPrintable(line));
    // Four lines have to fit in height too, not just each in width.
    QVERIFY(label3->fontMetrics().height() * 4 <= label3->contentsRect().height());
    // The banner under the pitch box is a drawn panel of its own size.
    QCOMPARE(w->Image1->Picture().size(), w->Image1->size());
    // The felt and material pictures fill their places with no box round them.
    for (PictureBox *box : {w->imgFelt, w->imgMaterial}) {
        // A picture as large as its box leaves no strip uncovered, and a clear corner pixel shows
        // that no frame is drawn round it.
        QCOMPARE(box->Picture().size(), box->size());
        QCOMPARE(box->Picture().toImage().pixelColor(0, 0).alpha(), 0);
    }
    // The places without a picture of their own show nothing, no framed block.
    for (PictureBox *box : {w->imgLabor, w->imgMoney, w->imgOverhead, w->imgCleanup, w->ImgTearoff}) {
        const QImage shown = box->grab().toImage();
        // The upper left pixel is taken for the background; the middle and the lower right must
        // match it, which a picture or a frame would prevent.
        const QColor ground = shown.pixelColor(0, 0);
        for (const QPoint at : {QPoint(shown.width() / 2, shown.height() / 2), QPoint(shown.width() - 1, shown.height() - 1)})
            QVERIFY2(shown.pixelColor(at) == ground, qPrintable(box->objectName()));
    }
}

void tst_frmNewPricePerSq::materialPriceShowsTheNewColumnTotal_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("calculator");
    QTest::newRow("Field Materials, calculator Transfer") << 2 << true;
    QTest::newRow("Field Materials, typed and Enter") << 2 << false;
    QTest::newRow("Nails-Staples, typed and Enter") << 5 << false;
}

// A material price put in by the calculator's Transfer or typed and ended
// by Enter: the column's "Total price materials" is worked out at once and
// painted so, and the total-price grid takes it.
void tst_frmNewPricePerSq::materialPriceShowsTheNewColumnTotal()
{
    QFETCH(int, row);
    QFETCH(bool, calculator);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->ManagePics(QStringLiteral("picTab3"));
    FlexGrid *m = w->GridMaterial;
    const int col = 3;
    // With the tax off, a changed price adds its own difference to the total and nothing more.
    QCOMPARE(m->TextMatrix(6, col), QStringLiteral("None")); // no sales tax
    // The column without the price to be changed: for field materials 356.63 - 343 = 13.63, so 120
    // has to give 133.63.
    const double before = Val(m->TextMatrix(8, col)) - Val(m->TextMatrix(row, col));
    clickCell(m, row, col);
    if (calculator) {
        // A double-click on the editor opens the calculator for that cell; 2*60= then makes the
        // 120 that the other rows type.
        QTest::mouseDClick(w->txtMaterialPrice, Qt::LeftButton);
        auto *calc = qobject_cast<frmCalculatorPricePerSq *>(Forms::find(QStringLiteral("frmCalculatorPricePerSq")));
        QVERIFY(calc);
        QApplication::setActiveWindow(calc);
        QTest::keyClicks(calc->focusHolder, "2*60=");
        QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
        // Transfer hands the result over and closes the calculator.
        QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculatorPricePerSq")));
    } else {
        QTest::keyClicks(w->txtMaterialPrice, "120");
        QTest::keyClick(w->txtMaterialPrice, Qt::Key_Return);
    }
    QCOMPARE(m->TextMatrix(row, col), QStringLiteral("120.00"));
    const QString total = QString::number(before + 120, 'f', 2);
    QCOMPARE(m->TextMatrix(8, col), total);
    // Row 2 of the totals carries the material total of the same column, so the new price has to
    // arrive there as well.
    QCOMPARE(Val(w->GridTotalPrice->TextMatrix(2, col)), before + 120);
    // What the window shows is what the grid paints afresh.
    QCoreApplication::processEvents();
    const QRect cell = m->wholeCellTwips(8, col);
    QVERIFY(!cell.isNull());
    const QRect at(m->mapTo(w, QPoint(twipsToPixels(cell.left()), twipsToPixels(cell.top()))),
                   QSize(twipsToPixels(cell.width()), twipsToPixels(cell.height())));
    // One picture is what stands on the screen, the other is painted for the occasion. If the cell
    // had changed without being painted again, the two would differ.
    const QImage shown = w->screen()->grabWindow(w->winId()).toImage();
    const QImage fresh = w->grab().toImage();
    const qreal ratio = fresh.devicePixelRatio();
    // Both pictures are in device pixels, so the cell's place is scaled by the ratio before the
    // pieces are cut out.
    const QRect px(at.topLeft() * ratio, at.size() * ratio);
    QCOMPARE(shown.copy(px), fresh.copy(px));
}

void tst_frmNewPricePerSq::pastedMaterialPriceIsTheOneTotalled_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("copied");
    for (const char *key : {"Ctrl+V", "Shift+Insert"})
        for (const char *copied : {"120", "$12.50", "1e3", "12.5.3", "12,5"})
            QTest::addRow("%s, %s", key, copied) << key << copied;
}

// A price pasted into a material cell is taken as typing gives it, or
// refused whole with a tip: the column's total is made from what shows.
void tst_frmNewPricePerSq::pastedMaterialPriceIsTheOneTotalled()
{
    QFETCH(QString, key);
    QFETCH(QString, copied);
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->ManagePics(QStringLiteral("picTab3"));
    FlexGrid *m = w->GridMaterial;
    const int col = 3;
    const QString was = m->TextMatrix(2, col);
    // The rest of the column, so the expected total can be made up from whichever price is left in
    // the cell.
    const double others = Val(m->TextMatrix(8, col)) - Val(was);
    clickCell(m, 2, col);
    QVERIFY(w->txtMaterialPrice->isVisible());
    // The paste replaces the whole cell, so a refused one must bring nothing in and leave the old
    // text standing.
    w->txtMaterialPrice->selectAll();
    QGuiApplication::clipboard()->setText(copied);
    // A tip left from before would pass for the one this paste should show.
    QToolTip::hideText();
    if (key == "Ctrl+V")
        QTest::keyClick(w->txtMaterialPrice, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(w->txtMaterialPrice, Qt::Key_Insert, Qt::ShiftModifier);
    const bool taken = copied == "120";
    QCOMPARE(w->txtMaterialPrice->text(), taken ? copied : was);
    QCOMPARE(QToolTip::isVisible(), !taken);
    // A comma gets its own explanation, since a decimal comma is easily meant as a point.
    if (copied.contains(u','))
        QCOMPARE(QToolTip::text(), CommaTip::text());
    // After a refused paste Enter commits the old price, and the total has to be the one from
    // before.
    QTest::keyClick(w->txtMaterialPrice, Qt::Key_Return);
    const double price = taken ? 120 : Val(was);
    QCOMPARE(m->TextMatrix(2, col), taken ? QStringLiteral("120.00") : was);
    QCOMPARE(m->TextMatrix(8, col), QString::number(others + price, 'f', 2));
}

void tst_frmNewPricePerSq::boxesShowTheirColourInside_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QColor>("colour");
    // The legend's grey: the boxes to change.
    QTest::newRow("OSB Per Sheet $") << "txtOSBPrice" << QColor(235, 235, 235);
    QTest::newRow("Tax rate %") << "txtTaxRate" << QColor(235, 235, 235);
    QTest::newRow("labour cell editor") << "txtLabor" << QColor(221, 221, 223);
}

// Read as the user sees them: the pixels inside each box, its tax switched
// on and the labour editor open on a price.
void tst_frmNewPricePerSq::boxesShowTheirColourInside()
{
    QFETCH(QString, box);
    WorksheetFixture f;
    // Tax is switched on here because its rate box is looked at too, and the boxes need a text in
    // them.
    f.write("Appsettings.ini", "[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0775\r\nOSBPrice=12.5\r\n");
    frmNewPricePerSq *w = f.loadShown();
    // The labour editor exists on the screen only while a cell is being edited, so its tab and a
    // cell are clicked first.
    if (box == QLatin1String("txtLabor")) {
        QTest::mouseClick(w->cmdTab2, Qt::LeftButton);
        clickCell(w->GridLabor, 3, 3);
    }
    auto *b = w->findChild<TextBox *>(box);
    QVERIFY(b && b->isVisible());
    QTest::keyClick(b, Qt::Key_End); // the editor opens with its text selected
    // The colour that fills most of the box is its background; the few pixels of the digits do not
    // weigh against it.
    QTEST(mostCommonColour(b), "colour");
}

TEGWELL_TEST_MAIN(tst_frmNewPricePerSq)
#include "tst_frmNewPricePerSq.moc"
