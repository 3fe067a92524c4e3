// The worksheet with the estimate window: loaded hidden when a price first
// needs it, following its options, handing its prices over, printing, and
// closing at the run's end.
#include "WorksheetFixture.h"
#include "support/AppMain.h"
#include "estimate/DeskFixture.h"

#include "calculators/frmCalculatorPricePerSq.h"
#include "costing/GridDataSegment.h"
#include "platform/runtime/codepage.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/system/dialogs.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "support/ComboPick.h"
#include "support/KeyedBoxes.h"

#include <QtTest>

class tst_frmNewPricePerSq_desk : public QObject {
    Q_OBJECT
private slots:
    void firstPriceLoadsTheWorksheetWithTheShippedTable();
    void aLateWorksheetPricesAsOneLoadedAtTheStart_data();
    void aLateWorksheetPricesAsOneLoadedAtTheStart();
    void estimateOptionsReachTheWorksheetAndButtonsFillTheJobCostGrid();
    void userOpensTypesSavesPrintsAndLeaves();
    void noPrinterShowsTheProgramsBox();
    void pdfFileChoiceCancelledIsQuiet();
    void aFailedPrintEndsItsJob_data();
    void aFailedPrintEndsItsJob();
    void endOfRunAsksAboutTheWorksheet();
    void discardedPriceIsGoneWhenReopened();
    void noKeepsTheJobsOptionsAndWhatWasShown_data();
    void noKeepsTheJobsOptionsAndWhatWasShown();
    void refusedTabIsNotSavedByTheNextYes();
    void endOfRunNoWritesTheSettingsShownBeforeTheEdit();
    void transferredMaterialPriceIsAskedAboutAndKept_data();
    void transferredMaterialPriceIsAskedAboutAndKept();
    void refusedTaxRateLeavesTheRateBeforeTheTyping_data();
    void refusedTaxRateLeavesTheRateBeforeTheTyping();
    void calculatorWritesWhereItsLabelSays();
    void sheathingGoesOnlyWithTearOff_data();
    void sheathingGoesOnlyWithTearOff();
    void onePricePerSquareEverywhere_data();
    void onePricePerSquareEverywhere();
    void oneSetOfOptionsInEveryWindow_data();
    void oneSetOfOptionsInEveryWindow();
    void worksheetPitchIsThePrintedPitch_data();
    void worksheetPitchIsThePrintedPitch();
    void priceNotWorkedOutIsNotCopied();
};

namespace {

struct Handlers {
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
};

frmNewPricePerSq *sheet()
{
    return qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
}

// A job with a tear-off, its worksheet opened from the estimate's toolbar on
// the tab that prints a picture.
frmNewPricePerSq *worksheetOnItsSecondTab()
{
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->ckTearoff->setValue(1);
    desk->cmdToolBar[13]->click();
    frmNewPricePerSq *w = sheet();
    QApplication::setActiveWindow(w);
    w->cmdTab2->click();
    return w;
}

void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

// The estimate shown with a field of 30 by 40 feet typed, as the user types it.
TEGDESK *deskWithA30By40Roof()
{
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    desk->OptField->setValue(true);
    QTest::keyClicks(desk->Txtimes1, "30");
    QTest::keyClick(desk->Txtimes1, Qt::Key_Return);
    QTest::keyClicks(desk->Txtimes2, "40");
    QTest::keyClick(desk->Txtimes2, Qt::Key_Return);
    return desk;
}

// The estimate's pitch with "Add Pitch ?" ticked, as the user picks it.
void pickPitch(TEGDESK *desk, int index)
{
    desk->ckPitch->setValue(1);
    desk->cboPitch->setListIndex(index);
}

} // namespace

// The start leaves the hidden worksheet unloaded; the bid price cell loads
// it, and the estimate's panel shows the shipped table worked out for the
// estimate's pitch (none: the lowest band).
void tst_frmNewPricePerSq_desk::firstPriceLoadsTheWorksheetWithTheShippedTable()
{
    DeskFixture f;
    Handlers h;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(!sheet());
    clickCell(desk->Grid, 10, 3);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QVERIFY(desk->PicDisplayPPs->isVisible());
    QCOMPARE(w->ckTearoff->Value(), 0);
    QCOMPARE(row(desk->GridTotalPrice, 8),
             QStringList({"159.53", "504.63", "123.32", "182.15", "158.03", "248.24", "270.24", "244.00", "100.00"}));
    QCOMPARE(row(desk->GridTotalPrice, 1), row(w->GridTotalPrice, 1));
    QCOMPARE(desk->GridTotalPrice->TextMatrix(9, 10), QStringLiteral("$100.00"));
    QCOMPARE(desk->GridTotalPrice->Row(), 8);
    QCOMPARE(desk->GridTotalPrice->Col(), 1);
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());
    QCOMPARE(h.boxes.asked().size(), 0);
}

namespace {

// A job priced through the estimate's price-per-square panel, its worksheet
// loaded at the start (as it once was) or by the first step that needs it;
// every figure the estimate and the worksheet show after that step, after
// the next and at the end.
QList<QStringList> pricedJob(const QByteArray &settings, const QString &firstNeed, bool loadAtStart)
{
    DeskFixture f;
    Handlers h;
    f.write("Appsettings.ini", settings);
    auto *desk = Forms::get<TEGDESK>();
    if (loadAtStart)
        Forms::get<frmNewPricePerSq>();
    desk->show();
    if (!loadAtStart && sheet())
        return {{"loaded by the start"}};
    if (firstNeed == QLatin1String("pitch")) {
        pickPitch(desk, 4);
    } else if (firstNeed == QLatin1String("bid price")) {
        clickCell(desk->Grid, 10, 3);
    } else if (firstNeed == QLatin1String("optional price")) {
        clickCell(desk->Grid, 14, 3);
    } else if (firstNeed == QLatin1String("tear-off")) {
        desk->ckTearoff->setValue(1); // as code sets it, the panel still hidden
    } else {
        desk->cmdToolBar[13]->click();
        sheet()->cmdCancelGeneral->click();
    }
    QList<QStringList> figures;
    auto take = [&] {
        for (FlexGrid *g : {desk->Grid, desk->GridTotalPrice, sheet()->GridTotalPrice})
            for (int r = 0; r < g->Rows(); ++r)
                figures << row(g, r, 0, g->Cols() - 1);
        figures << QStringList{desk->lblPitchTotPrice->Caption(), QString::number(h.boxes.asked().size())};
    };
    take();
    clickCell(desk->Grid, 14, 3); // the estimate takes the worksheet's layers
    take();
    clickCell(desk->Grid, 10, 3);
    desk->ckTearoff->setValue(1);
    desk->cboLayers->setListIndex(2);
    desk->cmdBottomRow[2]->click();
    pickPitch(desk, 9);
    desk->ckSheathing->setValue(1);
    clickCell(desk->Grid, 14, 3);
    desk->cmdBottomRow[5]->click();
    take();
    return figures;
}

} // namespace

void tst_frmNewPricePerSq_desk::aLateWorksheetPricesAsOneLoadedAtTheStart_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("firstNeed");
    const QByteArray restored("[CkPitch]\r\nChecked=1\r\n[Pitch]\r\ncboPitch=7\r\n"
                              "[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0775\r\nOSBPrice=12.5\r\n");
    for (const char *need : {"pitch", "bid price", "optional price", "tear-off", "worksheet window"}) {
        QTest::addRow("%s first", need) << QByteArray() << need;
        QTest::addRow("%s first, pitch and tax kept", need) << restored << need;
    }
}

void tst_frmNewPricePerSq_desk::aLateWorksheetPricesAsOneLoadedAtTheStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, firstNeed);
    const QList<QStringList> atStart = pricedJob(settings, firstNeed, true);
    QVERIFY(atStart.size() > 90);
    QCOMPARE(pricedJob(settings, firstNeed, false), atStart);
}

void tst_frmNewPricePerSq_desk::estimateOptionsReachTheWorksheetAndButtonsFillTheJobCostGrid()
{
    DeskFixture f;
    Handlers h;
    f.write("Appsettings.ini", "[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0775\r\n");
    auto *desk = Forms::get<TEGDESK>();
    pickPitch(desk, 4); // "6/12 Pitch"
    frmNewPricePerSq *w = sheet();
    QCOMPARE(w->cboPitch->ListIndex(), 6);
    desk->ckTearoff->setValue(1);
    desk->cboLayers->setListIndex(1);
    QCOMPARE(w->ckTearoff->Value(), 1);
    QCOMPARE(w->cboLayers->ListIndex(), 1);
    QCOMPARE(row(desk->GridTotalPrice, 8), QStringList({"206.63", "590.11", "175.23", "238.31", "203.61", "300.97",
                                                        "323.52", "299.85", "100.00"}));
    QCOMPARE(desk->lblPitchTotPrice->Caption(), QStringLiteral(" Roof Pitch 6/12,     Tearoff 2 Layers"));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->cmdBottomRow[2]->ToolTipText(), QStringLiteral("Copy 175.23 per square for 30yr Comp\r\nTo Job Cost"));
    for (int button : {2, 0, 8})
        w->cmdBottomRow[button]->click();
    QCOMPARE(desk->Grid->TextMatrix(14, 2), QStringLiteral("206.63"));
    QCOMPARE(desk->Grid->TextMatrix(15, 4), QStringLiteral("Hot mop?"));
    QCOMPARE(desk->Grid->TextMatrix(10, 2), QStringLiteral("100.00"));
    QCOMPARE(desk->Grid->TextMatrix(13, 4), QStringLiteral("????"));
    w->cmdBottomRow[2]->click();
    QCOMPARE(desk->Grid->TextMatrix(14, 2), QStringLiteral("175.23"));
    QCOMPARE(desk->Grid->TextMatrix(15, 4), QStringLiteral("30yr Comp"));
    QCOMPARE(h.boxes.asked().size(), 0);
}

void tst_frmNewPricePerSq_desk::userOpensTypesSavesPrintsAndLeaves()
{
    DeskFixture f;
    Handlers h;
    auto device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(device);
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    pickPitch(desk, 4);
    desk->ckTearoff->setValue(1);
    desk->cmdToolBar[13]->click();
    frmNewPricePerSq *w = sheet();
    QVERIFY(w->isVisible());
    QApplication::setActiveWindow(w);
    QCOMPARE(w->windowTitle(), desk->windowTitle());
    QCOMPARE(w->cboPitch->ListIndex(), 6);
    QVERIFY(clickShownCell(w->GridTotalPrice, 9, 2));
    QTest::keyClicks(w->txtTotPrice, "18");
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QCOMPARE(w->GridTotalPrice->TextMatrix(10, 2), QStringLiteral("$3,394"));
    w->cmdBottomRow[0]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), QStringLiteral("188.53"));
    QCOMPARE(desk->Grid->TextMatrix(13, 4), QStringLiteral("Hot mop?"));
    press(w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.bytes("PPSNumbers.dat").contains("\t18\t"));
    QVERIFY(h.clock.pauses().contains(2200)); // the "saved" notice
    // A refused rate keeps the window open; a good one lets Esc close it.
    w->ckTax->setValue(1);
    w->txtTaxRate->setFocus();
    QTest::keyClicks(w->txtTaxRate, "15");
    press(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QCOMPARE(h.boxes.asked().size(), 1);
    QVERIFY(h.boxes.asked()[0].prompt.startsWith(QStringLiteral("You have entered tax rate of 1500.00%")));
    // Tab 2 prints its print area on a portrait page.
    w->cmdTab2->click();
    QCOMPARE(w->mCurrentTab, QStringLiteral("picTab2"));
    press(w, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(device->jobCount(), 1);
    QVERIFY(device->transcript().contains(QStringLiteral("END")));
    QVERIFY(w->ImgTearoff->isVisibleTo(w->picTab2));
    w->txtTaxRate->setText(QStringLiteral(".07"));
    w->txtTaxRate->setFocus();
    press(w, Qt::Key_Backspace);
    press(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(Forms::find(QStringLiteral("frmNewPricePerSq")));
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_frmNewPricePerSq_desk::noPrinterShowsTheProgramsBox()
{
    DeskFixture f;
    Handlers h;
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    Forms::get<TEGDESK>();
    frmNewPricePerSq *w = Forms::get<frmNewPricePerSq>();
    w->cmdToolBar_Click(2);
    QCOMPARE(h.boxes.asked().size(), 1);
    QCOMPARE(h.boxes.asked()[0].title, QStringLiteral("No printer detected"));
    QCOMPARE(h.boxes.asked()[0].prompt,
             QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"));
}

// With "Print to PDF" alone, the toolbar's Print asks for the file; Cancel
// there is the user's answer: no box, no log, no file, and the tab as it was.
void tst_frmNewPricePerSq_desk::pdfFileChoiceCancelledIsQuiet()
{
    DeskFixture f;
    Handlers h;
    gDataRoot = gMyPath;
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel()});
    frmNewPricePerSq *w = worksheetOnItsSecondTab();
    QTest::mouseClick(w->cmdToolBar[2], Qt::LeftButton);
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.asked()[0].kind, Dialogs::Kind::File);
    QCOMPARE(h.boxes.asked().size(), 0);
    QVERIFY(!QFile::exists(gDataRoot + QStringLiteral("/error.log")));
    QCOMPARE(QDir(gDataRoot).entryList({QStringLiteral("*.pdf")}), QStringList());
    QVERIFY(!Printers::Current().jobOpen());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(w->ImgTearoff->isVisibleTo(w->picTab2));
    gDataRoot.clear();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_frmNewPricePerSq_desk::aFailedPrintEndsItsJob_data()
{
    QTest::addColumn<int>("failAt"); // the printer's operation that fails
    QTest::newRow("job start") << 1;
    QTest::newRow("picture") << 2;
    QTest::newRow("job end") << 3;
}

// A printer that fails part way: the failure is reported, no job is left
// open to take the next print's pages, and the next print is a job of its own.
void tst_frmNewPricePerSq_desk::aFailedPrintEndsItsJob()
{
    QFETCH(int, failAt);
    DeskFixture f;
    Handlers h;
    auto device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(device);
    device->failAtOperation(failAt);
    frmNewPricePerSq *w = worksheetOnItsSecondTab();
    press(w, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(h.boxes.asked().size(), 1);
    QVERIFY(!Printers::Current().jobOpen());
    QVERIFY(!device->transcript().contains(QStringLiteral("OPEN")));
    QVERIFY(!QGuiApplication::overrideCursor());
    const int jobs = device->jobCount();
    const QString failed = device->transcript();
    press(w, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(h.boxes.asked().size(), 1);
    QCOMPARE(device->jobCount(), jobs + 1);
    const QString next = device->transcript();
    QVERIFY(next.startsWith(failed));
    QCOMPARE(next.mid(failed.size()).count(QStringLiteral("PICT")), 1);
    QVERIFY(next.endsWith(QStringLiteral("END\n")));
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_frmNewPricePerSq_desk::endOfRunAsksAboutTheWorksheet()
{
    DeskFixture f;
    Handlers h;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    clickCell(desk->Grid, 10, 3);
    frmNewPricePerSq *w = sheet();
    w->mProfitDirty = true;
    h.boxes.push(MsgBoxResult::Cancel);
    desk->close();
    QVERIFY(desk->isVisible());
    QVERIFY(!desk->mUnLoadPPS);
    QVERIFY(w->isVisible());
    QCOMPARE(w->mCurrentTab, QStringLiteral("picTab4"));
    QCOMPARE(h.boxes.asked().size(), 1);
    QVERIFY(h.boxes.asked()[0].prompt.contains(QStringLiteral("Profit, Overhead of Clean-up")));
    h.boxes.push(MsgBoxResult::No);
    QPointer<frmNewPricePerSq> gone = w;
    desk->close();
    QCOMPARE(h.boxes.asked().size(), 2);
    QVERIFY(!gone);
    const QByteArray settings = f.bytes("Appsettings.ini");
    QVERIFY(settings.contains("[Price Per Square]\r\nTaxYaNa=0\r\n"));
    QVERIFY(settings.contains("OSBPrice=10\r\n"));
}

// Closed with No to its question, the worksheet opens again with the stored
// price, and the estimate's copy of the table follows the file too.
void tst_frmNewPricePerSq_desk::discardedPriceIsGoneWhenReopened()
{
    DeskFixture f;
    Handlers h;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->cmdToolBar[13]->click();
    frmNewPricePerSq *w = sheet();
    QVERIFY(w->isVisible());
    QApplication::setActiveWindow(w);
    auto table = [](FlexGrid *g) {
        QList<QStringList> rows;
        for (int r = 0; r < g->Rows(); ++r)
            rows << row(g, r);
        return rows;
    };
    const QList<QStringList> stored = table(w->GridTotalPrice);
    QVERIFY(clickShownCell(w->GridTotalPrice, 9, 2));
    QTest::keyClicks(w->txtTotPrice, "18");
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QVERIFY(table(w->GridTotalPrice) != stored);
    QVERIFY(w->mTotalPriceDirty);
    h.boxes.push(MsgBoxResult::No);
    w->close();
    QCOMPARE(h.boxes.asked().size(), 1);
    QVERIFY(h.boxes.asked()[0].prompt.contains(QStringLiteral("Total Price Per Square")));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());
    desk->cmdToolBar[13]->click();
    w = sheet();
    QVERIFY(w && w->isVisible());
    QCOMPARE(table(w->GridTotalPrice), stored);
    for (int r = 0; r <= 9; ++r) // the estimate's copy is the stored table too
        QCOMPARE(row(desk->GridTotalPrice, r, 0, 10), row(w->GridTotalPrice, r, 0, 10));
    QVERIFY(!w->mTotalPriceDirty);
    QCOMPARE(h.boxes.asked().size(), 1);
}

namespace {

const QByteArray kSettings("[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0775\r\nOSBPrice=12.5\r\n");

QList<QStringList> wholeGrid(const FlexGrid *g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g->Rows(); ++r)
        rows << row(g, r, 0, g->Cols() - 1);
    return rows;
}

// A job whose options are not the worksheet's own start: tear-off of two
// layers, sheathing and a 6/12 pitch, all set on the estimate; then the
// worksheet opened with F5, as the user opens it.
frmNewPricePerSq *jobWithOptionsInTheWorksheet(TEGDESK *desk)
{
    desk->show();
    QApplication::setActiveWindow(desk);
    pickPitch(desk, 4);
    clickCell(desk->Grid, 10, 3);
    QTest::mouseClick(desk->ckTearoff, Qt::LeftButton, {}, QPoint(5, desk->ckTearoff->height() / 2));
    desk->cboLayers->setListIndex(1);
    QTest::mouseClick(desk->ckSheathing, Qt::LeftButton, {}, QPoint(5, desk->ckSheathing->height() / 2));
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    if (w)
        QApplication::setActiveWindow(w);
    return w;
}

// A number typed into a cell of one tab, with Enter.
void typeIntoTab(frmNewPricePerSq *w, const QString &tab, const QString &grid, int r, int c, const QString &text)
{
    QTest::mouseClick(w->findChild<QWidget *>(tab), Qt::LeftButton);
    FlexGrid *g = w->findChild<FlexGrid *>(grid);
    // The squares row carries the copy buttons: typed where it shows beside them.
    if (g == w->GridTotalPrice && r == 9)
        QVERIFY2(clickShownCell(g, r, c), "the squares cell is covered");
    else
        clickCell(g, r, c);
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void closeBy(frmNewPricePerSq *w, const QString &how)
{
    if (how == QLatin1String("close box"))
        w->close();
    else if (how == QLatin1String("Esc"))
        press(w, Qt::Key_Escape);
    else if (how == QLatin1String("Ctrl+R"))
        press(w, Qt::Key_R, Qt::ControlModifier);
    else
        QTest::mouseClick(w->cmdToolBar[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void tst_frmNewPricePerSq_desk::noKeepsTheJobsOptionsAndWhatWasShown_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("c");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("settingsToo"); // the tax box unticked and an OSB price typed first
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("question");
    const QString total("Total Price Per Square"), labour("Labor Roof-Removal"), felt("Felt or Material Prices"),
        profit("Profit, Overhead of Clean-up");
    for (const char *close : {"close box", "Esc", "Ctrl+R", "home button"})
        QTest::addRow("squares, %s", close) << "cmdTab1" << "GridTotalPrice" << 9 << 3 << "25" << false << close
                                            << total;
    QTest::newRow("roof-type name, tax and OSB") << "cmdTab1" << "GridTotalPrice" << 1 << 3 << "Slate" << true
                                                 << "close box" << total;
    QTest::newRow("squares, tax and OSB") << "cmdTab1" << "GridTotalPrice" << 9 << 4 << "25" << true << "Esc"
                                          << total;
    QTest::newRow("two-layer tear-off") << "cmdTab2" << "GridRoofRemoval" << 5 << 3 << "99" << false << "Esc"
                                        << labour;
    QTest::newRow("labour at the pitch") << "cmdTab2" << "GridLabor" << 4 << 3 << "80" << false << "close box"
                                         << labour;
    QTest::newRow("OSB labour") << "cmdTab2" << "GridLabor" << 4 << 2 << "31" << false << "Ctrl+R" << labour;
    QTest::newRow("material") << "cmdTab3" << "GridMaterial" << 2 << 3 << "150" << false << "home button" << felt;
    QTest::newRow("felt roll") << "cmdTab3" << "GridFelts" << 2 << 4 << "41" << false << "close box" << felt;
    QTest::newRow("profit with sheathing") << "cmdTab4" << "gridProfit" << 4 << 3 << "40" << false << "Ctrl+R"
                                           << profit;
}

// No to the close question: the worksheet and the estimate's per-square
// list show what they showed before the refused edit, under the job's own
// options; nothing reaches a file, and nothing is asked about it again.
void tst_frmNewPricePerSq_desk::noKeepsTheJobsOptionsAndWhatWasShown()
{
    QFETCH(QString, tab);
    QFETCH(QString, grid);
    QFETCH(int, r);
    QFETCH(int, c);
    QFETCH(QString, text);
    QFETCH(bool, settingsToo);
    QFETCH(QString, close);
    QFETCH(QString, question);
    DeskFixture f;
    Handlers h;
    f.write("Appsettings.ini", kSettings);
    auto *desk = Forms::get<TEGDESK>();
    frmNewPricePerSq *w = jobWithOptionsInTheWorksheet(desk);
    QVERIFY(w && w->isVisible());
    const QList<QStringList> list = wholeGrid(desk->GridTotalPrice);
    const QString caption = desk->lblPitchTotPrice->Caption();
    QVERIFY(caption.contains(QStringLiteral("Tearoff 2 Layers")));
    auto grids = [](frmNewPricePerSq *w) {
        QList<QList<QStringList>> all;
        for (FlexGrid *g : {w->GridTotalPrice, w->GridLabor, w->GridRoofRemoval, w->GridMaterial, w->gridProfit,
                            w->GridFelts})
            all << wholeGrid(g);
        return all;
    };
    const QList<QList<QStringList>> shown = grids(w);
    const QByteArray settings = f.bytes("Appsettings.ini");

    if (settingsToo) {
        QTest::mouseClick(w->ckTax, Qt::LeftButton, {}, QPoint(5, w->ckTax->height() / 2));
        w->txtOSBPrice->setFocus();
        w->txtOSBPrice->selectAll();
        QTest::keyClicks(w->txtOSBPrice, "30");
        QCOMPARE(w->ckTax->Value(), 0);
    }
    typeIntoTab(w, tab, grid, r, c, text);
    QVERIFY(grids(w) != shown);
    h.boxes.push(MsgBoxResult::No);
    closeBy(w, close);
    QCOMPARE(h.boxes.asked().size(), 1);
    QVERIFY(h.boxes.asked()[0].prompt.contains(question));

    w = sheet();
    QVERIFY(w && !w->isVisible());
    QCOMPARE(wholeGrid(desk->GridTotalPrice), list);
    QCOMPARE(desk->lblPitchTotPrice->Caption(), caption);
    QCOMPARE(desk->ckTearoff->Value(), 1);
    QCOMPARE(desk->cboLayers->Text(), QStringLiteral("2 Layers"));
    const QList<QList<QStringList>> after = grids(w);
    for (int g = 0; g < shown.size(); ++g)
        QCOMPARE(after[g], shown[g]);
    QCOMPARE(w->ckTearoff->Value(), 1);
    QCOMPARE(w->cboLayers->Text(), QStringLiteral("2 Layers"));
    QCOMPARE(w->ckSheathing->Value(), 1);
    QCOMPARE(w->cboPitch->Text(), QStringLiteral("6/12"));
    QCOMPARE(w->ckTax->Value(), 1);
    QCOMPARE(w->txtTaxRate->Text(), QStringLiteral(".0775"));
    QCOMPARE(w->txtOSBPrice->Text(), QStringLiteral("12.5"));
    QCOMPARE(f.bytes("Appsettings.ini"), settings);
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());

    // Opened again and closed, it asks nothing and shows the same.
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    QVERIFY(w->isVisible());
    closeBy(w, QStringLiteral("close box"));
    QCOMPARE(h.boxes.asked().size(), 1);
    QCOMPARE(wholeGrid(desk->GridTotalPrice), list);
}

// No to the first tab's question and Yes to the second's: the save that
// follows writes the second tab's price and not the refused one, as a
// fresh run shows.
void tst_frmNewPricePerSq_desk::refusedTabIsNotSavedByTheNextYes()
{
    QList<QStringList> inFreshRun;
    {
        DeskFixture f;
        Handlers h;
        f.write("Appsettings.ini", kSettings);
        auto *desk = Forms::get<TEGDESK>();
        frmNewPricePerSq *w = jobWithOptionsInTheWorksheet(desk);
        QVERIFY(w);
        const QString squares = w->GridTotalPrice->TextMatrix(9, 3);
        typeIntoTab(w, "cmdTab1", "GridTotalPrice", 9, 3, "25");
        typeIntoTab(w, "cmdTab2", "GridLabor", 4, 3, "80");
        h.boxes.push(MsgBoxResult::No);
        h.boxes.push(MsgBoxResult::Yes);
        closeBy(w, QStringLiteral("close box"));
        QCOMPARE(h.boxes.asked().size(), 2);
        QCOMPARE(w->GridTotalPrice->TextMatrix(9, 3), squares);
        QCOMPARE(w->GridLabor->TextMatrix(4, 3), QStringLiteral("80"));
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmNewPricePerSq *fresh = Forms::get<frmNewPricePerSq>();
        inFreshRun << QStringList{fresh->GridTotalPrice->TextMatrix(9, 3), squares}
                   << QStringList{fresh->GridLabor->TextMatrix(4, 3)};
    }
    QCOMPARE(inFreshRun[0][0], inFreshRun[0][1]);
    QCOMPARE(inFreshRun[1][0], QStringLiteral("80"));
}

// The run ends with No to the worksheet's question: the settings written at
// the end are the ones shown before the refused edit.
void tst_frmNewPricePerSq_desk::endOfRunNoWritesTheSettingsShownBeforeTheEdit()
{
    DeskFixture f;
    Handlers h;
    f.write("Appsettings.ini", kSettings);
    auto *desk = Forms::get<TEGDESK>();
    frmNewPricePerSq *w = jobWithOptionsInTheWorksheet(desk);
    QVERIFY(w);
    QTest::mouseClick(w->ckTax, Qt::LeftButton, {}, QPoint(5, w->ckTax->height() / 2));
    typeIntoTab(w, "cmdTab1", "GridTotalPrice", 9, 3, "25");
    // Left open with the edit unsaved (Cancel would put it back).
    for (int i = 0; i < 5; ++i) // every question of the run's end
        h.boxes.push(MsgBoxResult::No);
    desk->close();
    QVERIFY(!sheet());
    QVERIFY(std::any_of(h.boxes.asked().cbegin(), h.boxes.asked().cend(), [](const auto &box) {
        return box.prompt.contains(QStringLiteral("Total Price Per Square"));
    }));
    const QByteArray settings = f.bytes("Appsettings.ini");
    QVERIFY2(settings.contains("[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0775\r\nOSBPrice=12.5\r\n"),
             settings.constData());
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());
}

void tst_frmNewPricePerSq_desk::transferredMaterialPriceIsAskedAboutAndKept_data()
{
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("answer");
    QTest::newRow("close box, Yes") << "close box" << int(MsgBoxResult::Yes);
    QTest::newRow("close box, No") << "close box" << int(MsgBoxResult::No);
    QTest::newRow("end of run, Yes") << "end of run" << int(MsgBoxResult::Yes);
    QTest::newRow("end of run, No") << "end of run" << int(MsgBoxResult::No);
}

// A price put into a material cell by the calculator's Transfer is asked
// about at the close as a typed one is; Yes keeps it for the next run, No
// leaves the file as it was.
void tst_frmNewPricePerSq_desk::transferredMaterialPriceIsAskedAboutAndKept()
{
    QFETCH(QString, close);
    QFETCH(int, answer);
    DeskFixture f;
    Handlers h;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    QApplication::setActiveWindow(w);
    QTest::mouseClick(w->cmdTab3, Qt::LeftButton);
    FlexGrid *m = w->GridMaterial;
    int col = 2;
    while (col <= 9 && m->TextMatrix(1, col).trimmed() != QLatin1String("30yr Comp"))
        ++col;
    QVERIFY(col <= 9);
    const QString stored = m->TextMatrix(2, col);
    QVERIFY(Val(stored) != 37);
    const QString storedTotal = w->GridTotalPrice->TextMatrix(8, col);
    clickCell(m, 2, col);
    QTest::mouseDClick(w->txtMaterialPrice, Qt::LeftButton);
    auto *calc = qobject_cast<frmCalculatorPricePerSq *>(Forms::find(QStringLiteral("frmCalculatorPricePerSq")));
    QVERIFY(calc);
    QApplication::setActiveWindow(calc);
    QTest::keyClicks(calc->focusHolder, "37");
    QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
    QCOMPARE(Val(m->TextMatrix(2, col)), 37.0);
    const QString transferredTotal = w->GridTotalPrice->TextMatrix(8, col);
    QVERIFY(transferredTotal != storedTotal);

    h.boxes.push(MsgBoxResult(answer));
    if (close == QLatin1String("close box"))
        w->close();
    else
        desk->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!h.boxes.asked().isEmpty());
    QCOMPARE(h.boxes.asked()[0].prompt,
             QStringLiteral("You  have unsaved changes to Felt or Material Prices\r\nSave these changes ?"));
    const bool yes = MsgBoxResult(answer) == MsgBoxResult::Yes;
    if (close == QLatin1String("close box"))
        QCOMPARE(desk->GridTotalPrice->TextMatrix(8, col), yes ? transferredTotal : storedTotal);
    if (!yes)
        QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());

    // The next run reads the file.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmNewPricePerSq *fresh = Forms::get<frmNewPricePerSq>();
    if (yes)
        QCOMPARE(Val(fresh->GridMaterial->TextMatrix(2, col)), 37.0);
    else
        QCOMPARE(fresh->GridMaterial->TextMatrix(2, col), stored);
    if (yes)
        QCOMPARE(fresh->GridTotalPrice->TextMatrix(8, col), transferredTotal);
}

void tst_frmNewPricePerSq_desk::refusedTaxRateLeavesTheRateBeforeTheTyping_data()
{
    QTest::addColumn<QList<QStringList>>("keys"); // key names or texts, typed into the rate box
    auto k = [](std::initializer_list<const char *> keys) {
        QStringList out;
        for (const char *key : keys)
            out << QString::fromLatin1(key);
        return out;
    };
    QTest::newRow("selected and typed over") << QList<QStringList>{k({"select", ".5", "Tab"})};
    QTest::newRow("Backspace first") << QList<QStringList>{k({"select", "Backspace", ".5", "Tab"})};
    QTest::newRow("emptied key by key")
        << QList<QStringList>{k({"End", "Backspace", "Backspace", "Backspace", "Backspace", "15", "Tab"})};
    QTest::newRow("a lone point first") << QList<QStringList>{k({"select", ".", "Home", "2", "Tab"})};
    QTest::newRow("Esc") << QList<QStringList>{k({"select", ".5", "Esc"})};
    QTest::newRow("refused twice") << QList<QStringList>{k({"select", ".5", "Tab"}), k({"Backspace", ".", "9", "Tab"})};
}

// The tax ticked and .055 accepted; a rate above .13 then typed and refused
// by every keyboard route: the box, the figures and the estimate's panel go
// back to .055, and so do the settings the run's end writes and the next run.
void tst_frmNewPricePerSq_desk::refusedTaxRateLeavesTheRateBeforeTheTyping()
{
    QFETCH(QList<QStringList>, keys);
    DeskFixture f;
    Clock::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    QApplication::setActiveWindow(w);
    const QString untaxed = w->GridMaterial->TextMatrix(8, 2);
    QTest::mouseClick(w->ckTax, Qt::LeftButton, {}, QPoint(5, w->ckTax->height() / 2));
    QCOMPARE(w->ckTax->Value(), 1);
    TextBox *rate = w->txtTaxRate;
    QTest::mouseClick(rate, Qt::LeftButton);
    QTest::keyClicks(rate, ".055");
    QTest::keyClick(rate, Qt::Key_Tab);
    const QStringList taxed = row(w->GridMaterial, 8, 2, w->GridMaterial->Cols() - 1);
    const QStringList panel = row(desk->GridTotalPrice, 8);
    QVERIFY(taxed[0] != untaxed);

    for (const QStringList &attempt : keys) {
        QTest::mouseClick(rate, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), rate);
        KeyedBoxes ok({Qt::Key_Return});
        for (const QString &key : attempt) {
            if (key == QLatin1String("select"))
                rate->selectAll();
            else if (key == QLatin1String("Tab"))
                QTest::keyClick(rate, Qt::Key_Tab);
            else if (key == QLatin1String("Esc"))
                QTest::keyClick(rate, Qt::Key_Escape);
            else if (key == QLatin1String("Backspace"))
                QTest::keyClick(rate, Qt::Key_Backspace);
            else if (key == QLatin1String("End"))
                QTest::keyClick(rate, Qt::Key_End);
            else if (key == QLatin1String("Home"))
                QTest::keyClick(rate, Qt::Key_Home);
            else
                QTest::keyClicks(rate, key);
        }
        QCOMPARE(ok.prompts().size(), 1);
        QVERIFY(ok.prompts()[0].endsWith(QStringLiteral("Enter a tax rate of .13 or lower")));
        QCOMPARE(rate->Text(), QStringLiteral(".055"));
        QCOMPARE(w->ckTax->Value(), 1);
        QCOMPARE(w->mTaxRate, Currency::fromText(QStringLiteral(".055")));
        QCOMPARE(row(w->GridMaterial, 8, 2, w->GridMaterial->Cols() - 1), taxed);
        QCOMPARE(row(desk->GridTotalPrice, 8), panel);
        QVERIFY(w->isVisible());
    }

    // The switch and the accepted rate are unsaved changes of the first
    // tab, kept by Save; the run's end then asks nothing about them.
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    QVERIFY(!w->mTotalPriceDirty);
    // The run's end, then the next run.
    {
        ScriptedMessageBoxes no({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        desk->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(!sheet());
    const QByteArray settings = f.bytes("Appsettings.ini");
    QVERIFY2(settings.contains("[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.055\r\n"), settings.constData());
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    w = sheet();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->ckTax->Value(), 1);
    QCOMPARE(w->txtTaxRate->Text(), QStringLiteral(".055"));
    QCOMPARE(row(w->GridMaterial, 8, 2, w->GridMaterial->Cols() - 1), taxed);
}

// F5, Material Prices: the calculator opened on one roof type's field
// materials; the user then clicks another roof type's cell and types there
// before the Transfer. The figure goes to the cell the calculator names; the
// other cell keeps what was typed into it.
void tst_frmNewPricePerSq_desk::calculatorWritesWhereItsLabelSays()
{
    DeskFixture f;
    Handlers h;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    QApplication::setActiveWindow(w);
    QTest::mouseClick(w->cmdTab3, Qt::LeftButton);
    FlexGrid *m = w->GridMaterial;
    auto columnOf = [m](const QString &roofType) {
        for (int c = 2; c <= 9; ++c)
            if (m->TextMatrix(1, c).trimmed() == roofType)
                return c;
        return -1;
    };
    const int thirty = columnOf(QStringLiteral("30yr Comp"));
    const int forty = columnOf(QStringLiteral("40yr Comp"));
    QVERIFY(thirty > 0 && forty > 0);
    const double fortyOthers = Val(m->TextMatrix(8, forty)) - Val(m->TextMatrix(2, forty));
    const double thirtyOthers = Val(m->TextMatrix(8, thirty)) - Val(m->TextMatrix(2, thirty));
    clickCell(m, 2, thirty);
    QTest::mouseDClick(w->txtMaterialPrice, Qt::LeftButton);
    auto *calc = qobject_cast<frmCalculatorPricePerSq *>(Forms::find(QStringLiteral("frmCalculatorPricePerSq")));
    QVERIFY(calc);
    QCOMPARE(calc->lblTarget->toolTip(), QStringLiteral("Transfer to: 30yr Comp, ") + m->TextMatrix(2, 1).trimmed());
    QApplication::setActiveWindow(calc);
    QTest::keyClicks(calc->focusHolder, "37");

    QApplication::setActiveWindow(w);
    clickCell(m, 2, forty);
    QTest::keyClicks(w->txtMaterialPrice, "50");
    QApplication::setActiveWindow(calc);
    QTest::mouseClick(calc->cmdTransfer, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCalculatorPricePerSq")));
    QCOMPARE(Val(m->TextMatrix(2, thirty)), 37.0);
    QCOMPARE(Val(m->TextMatrix(2, forty)), 50.0);
    QCOMPARE(m->TextMatrix(8, thirty), QString::number(thirtyOthers + 37, 'f', 2));
    QCOMPARE(m->TextMatrix(8, forty), QString::number(fortyOthers + 50, 'f', 2));
    QCOMPARE(Val(w->GridTotalPrice->TextMatrix(2, thirty)), thirtyOthers + 37);
}


namespace {

// A tick box used as the user uses it: a click on its box, or Space with the
// focus in it.
void toggle(CheckBox *box, bool bySpace)
{
    if (bySpace) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    } else {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
}

} // namespace

// "Sheathing?" waits for "Tear off?" and goes with it: no price ever holds
// sheathing without a tear-off, in the panel or in the worksheet, and a job
// opened after one with sheathing starts without it.
void tst_frmNewPricePerSq_desk::sheathingGoesOnlyWithTearOff_data()
{
    QTest::addColumn<bool>("bySpace");
    QTest::newRow("mouse") << false;
    QTest::newRow("Space") << true;
}

void tst_frmNewPricePerSq_desk::sheathingGoesOnlyWithTearOff()
{
    QFETCH(bool, bySpace);
    DeskFixture f;
    Handlers h;
    f.write("Appsettings.ini", kSettings);
    const QString job = f.smallJob(QStringLiteral("{\\rtf1 Proposal}"));
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    pickPitch(desk, 4);
    clickCell(desk->Grid, 10, 3);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && desk->PicDisplayPPs->isVisible());
    const QStringList plain = row(desk->GridTotalPrice, 8);
    auto state = [&] {
        return QList<int>{desk->ckTearoff->Value(), desk->ckSheathing->Value(), desk->ckSheathing->isEnabled(),
                          w->ckTearoff->Value(), w->ckSheathing->Value()};
    };

    // Alone, sheathing cannot be ticked.
    QVERIFY(!desk->ckSheathing->isEnabled());
    toggle(desk->ckSheathing, bySpace);
    QCOMPARE(state(), QList<int>({0, 0, 0, 0, 0}));
    QCOMPARE(row(desk->GridTotalPrice, 8), plain);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 1), QStringLiteral("Total New Work or Recover"));

    toggle(desk->ckTearoff, bySpace);
    QCOMPARE(state(), QList<int>({1, 0, 1, 1, 0}));
    const QStringList tornOff = row(desk->GridTotalPrice, 8);
    QVERIFY(tornOff != plain);
    toggle(desk->ckSheathing, bySpace);
    QCOMPARE(state(), QList<int>({1, 1, 1, 1, 1}));
    QVERIFY(row(desk->GridTotalPrice, 8) != tornOff);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 1), QStringLiteral("Price with tearoff and sheathing"));

    // Clearing the tear-off clears the sheathing with it.
    toggle(desk->ckTearoff, bySpace);
    QCOMPARE(state(), QList<int>({0, 0, 0, 0, 0}));
    QCOMPARE(row(desk->GridTotalPrice, 8), plain);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 1), QStringLiteral("Total New Work or Recover"));
    toggle(desk->ckTearoff, bySpace);
    QCOMPARE(state(), QList<int>({1, 0, 1, 1, 0}));
    QCOMPARE(row(desk->GridTotalPrice, 8), tornOff);

    // A job opened after one with sheathing starts with neither, and its
    // bid price cell hands the worksheet no sheathing.
    toggle(desk->ckSheathing, bySpace);
    QCOMPARE(state(), QList<int>({1, 1, 1, 1, 1}));
    QVERIFY(desk->FileOpen(job));
    QCOMPARE(state(), QList<int>({0, 0, 0, 0, 0}));
    clickCell(desk->Grid, 10, 3);
    QCOMPARE(state(), QList<int>({0, 0, 0, 0, 0}));
    toggle(desk->ckTearoff, bySpace);
    QCOMPARE(state(), QList<int>({1, 0, 1, 1, 0}));
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 1), QStringLiteral("Price with tearoff"));
    QCOMPARE(h.boxes.asked().size(), 0);
}

void tst_frmNewPricePerSq_desk::onePricePerSquareEverywhere_data()
{
    QTest::addColumn<int>("pitch"); // the estimate's pitch entry; -1 for none chosen
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("comp30");  // 30yr Comp's price per square
    QTest::addColumn<QString>("metal");   // the first Metal column's
    // Worked out by hand from the shipped prices: material, the pitch band's
    // labour (and OSB labour and 10 x 3.125 of OSB with sheathing), one
    // layer's removal, clean-up, overhead and the options' profit.
    const struct {
        int pitch;
        const char *band;
        const char *comp[3];
        const char *metal[3];
    } bands[] = {
        {-1, "no pitch", {"123.32", "155.32", "211.07"}, {"504.63", "546.63", "602.38"}},
        {0, "2/12", {"123.32", "155.32", "211.07"}, {"504.63", "546.63", "602.38"}},
        {3, "5/12", {"124.32", "157.32", "214.57"}, {"504.63", "547.63", "604.88"}},
        {4, "6/12", {"125.32", "160.32", "219.57"}, {"507.63", "552.63", "611.88"}},
        {5, "7/12", {"128.32", "166.32", "232.57"}, {"514.63", "562.63", "628.88"}},
        {6, "8/12", {"131.32", "171.32", "247.57"}, {"519.63", "569.63", "645.88"}},
        {7, "9/12", {"136.32", "181.32", "262.57"}, {"539.63", "594.63", "675.88"}},
    };
    const char *options[] = {"none", "tear-off", "tear-off and sheathing"};
    for (const auto &b : bands)
        for (int o = 0; o < 3; ++o)
            QTest::addRow("%s, %s", b.band, options[o]) << b.pitch << QString::fromLatin1(options[o])
                                                       << QString::fromLatin1(b.comp[o])
                                                       << QString::fromLatin1(b.metal[o]);
}

// From a fresh install on, the panel, the worksheet, the copy from each,
// a Save with nothing typed and a Cancel after a typed price all show and
// bid one figure per square: the one the worksheet works out for the job's
// options, whatever the shipped file's bid part holds.
void tst_frmNewPricePerSq_desk::onePricePerSquareEverywhere()
{
    QFETCH(int, pitch);
    QFETCH(QString, options);
    QFETCH(QString, comp30);
    QFETCH(QString, metal);
    DeskFixture f;
    Handlers h;
    TEGDESK *desk = deskWithA30By40Roof();
    if (pitch >= 0)
        pickPitch(desk, pitch);
    clickCell(desk->Grid, 10, 3);
    QVERIFY(desk->PicDisplayPPs->isVisible());
    if (options != QLatin1String("none"))
        QTest::mouseClick(desk->ckTearoff, Qt::LeftButton, {}, QPoint(5, desk->ckTearoff->height() / 2));
    if (options.endsWith(QLatin1String("sheathing")))
        QTest::mouseClick(desk->ckSheathing, Qt::LeftButton, {}, QPoint(5, desk->ckSheathing->height() / 2));
    QCOMPARE(desk->ckSheathing->Value(), options.endsWith(QLatin1String("sheathing")) ? 1 : 0);
    // The shipped file is written once and never rewritten unasked.
    QCOMPARE(f.bytes("PPSNumbers.dat"), WorksheetFixture::shipped());

    auto figures = [&](FlexGrid *g) { return QStringList{g->TextMatrix(8, 4), g->TextMatrix(8, 3)}; };
    const QStringList expected{comp30, metal};
    QCOMPARE(figures(desk->GridTotalPrice), expected);

    // The panel's copy arrow prices the job.
    desk->cmdBottomRow[2]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), comp30);
    const QString bid = desk->Grid->TextMatrix(11, 2);
    QVERIFY(!bid.isEmpty());

    // F5 shows the same figure; the worksheet's own arrow bids the same.
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    QApplication::setActiveWindow(w);
    QCOMPARE(figures(w->GridTotalPrice), expected);
    QCOMPARE(figures(desk->GridTotalPrice), expected);
    desk->Grid->setTextMatrix(10, 2, QString());
    w->cmdBottomRow[2]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), comp30);
    QCOMPARE(desk->Grid->TextMatrix(11, 2), bid);

    // A Save with nothing typed changes no figure.
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    QCOMPARE(figures(w->GridTotalPrice), expected);
    QCOMPARE(figures(desk->GridTotalPrice), expected);
    const QByteArray saved = f.bytes("PPSNumbers.dat");

    // A price typed, then Cancel: the worksheet shows what the file and the
    // panel hold again, and nothing asks about it later.
    typeIntoTab(w, "cmdTab3", "GridMaterial", 2, 4, "250");
    QCOMPARE(w->GridMaterial->TextMatrix(2, 4), QStringLiteral("250.00"));
    QVERIFY(w->GridTotalPrice->TextMatrix(8, 4) != comp30);
    QTest::mouseClick(w->cmdCancelGeneral, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->GridMaterial->TextMatrix(2, 4), QStringLiteral("57"));
    QCOMPARE(figures(w->GridTotalPrice), expected);
    QCOMPARE(figures(desk->GridTotalPrice), expected);
    QCOMPARE(f.bytes("PPSNumbers.dat"), saved);
    QTest::keyClick(desk, Qt::Key_F5);
    QVERIFY(w->isVisible());
    QCOMPARE(figures(w->GridTotalPrice), expected);
    closeBy(w, "close box");
    QCOMPARE(h.boxes.asked().size(), 0);
}

namespace {

// The job's options as both windows show them.
struct Options {
    int pitch = -1;    // the estimate's pitch entry; -1 for none
    int entry = 0;     // the worksheet's
    int tearOff = 0;
    int layers = -1;
    int sheathing = 0;
};

// A 24/12 job priced on the panel with tear-off and sheathing, as the
// user sets it: 30yr Comp 262.57.
TEGDESK *steepJobWithTearOffAndSheathing()
{
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    toggle(desk->ckPitch, false);
    pick(desk->cboPitch, QStringLiteral("24/12 Pitch"));
    clickCell(desk->Grid, 10, 3);
    toggle(desk->ckTearoff, false);
    toggle(desk->ckSheathing, false);
    return desk;
}

// A list entry clicked in the open list, whatever the list shows after.
void clickEntry(ComboBox *box, const QString &name)
{
    const QModelIndex index = box->model()->index(box->findText(name), 0);
    box->showPopup();
    QAbstractItemView *view = box->view();
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

frmNewPricePerSq *openWorksheetByF5(TEGDESK *desk)
{
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    if (w && w->isVisible())
        QApplication::setActiveWindow(w);
    return w;
}

} // namespace

void tst_frmNewPricePerSq_desk::oneSetOfOptionsInEveryWindow_data()
{
    QTest::addColumn<QString>("where");  // the window the option is changed in
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("arrowRow");   // the job-cost row whose price cell opens the panel
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("tearOff");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("sheathing");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("comp30");
    QTest::addColumn<QString>("metal");
    // Worked out from the shipped price tabs: 30yr Comp's material 67.32
    // (98.57 with 10 x 3.125 of OSB), its labour and OSB labour of the pitch
    // band, the layers' removal, clean-up 8, overhead 10 and the options'
    // profit; the first Metal column likewise from 356.63.
    const struct {
        const char *change;
        int pitch, entry, tearOff, layers, sheathing;
        const char *heading, *comp, *metal;
    } changes[] = {
        {"pitch", 4, 6, 1, 0, 1, " Roof Pitch  6/12,   Tearoff 1 Layer,   Install Sheathing", "219.57", "611.88"},
        {"tear-off", 15, 13, 0, 0, 0, "Roof Pitch  Over 12/12", "136.32", "539.63"},
        {"layers", 15, 13, 1, 1, 1, " Roof Pitch  Over 12/12,   Tearoff 2 Layers,   Install Sheathing", "274.57",
         "687.88"},
        {"sheathing", 15, 13, 1, 0, 0, " Roof Pitch Over 12/12,     Tearoff 1 Layer", "181.32", "594.63"},
        {"flat", -1, 0, 1, 0, 1, " Roof Pitch  Flat,   Tearoff 1 Layer,   Install Sheathing", "211.07", "602.38"},
    };
    for (const char *where : {"estimate", "worksheet"})
        for (const auto &c : changes)
            for (int arrow : {10, 14}) {
                // The estimate's list has no flat pitch to pick.
                if (QByteArray(c.change) == "flat" && QByteArray(where) == "estimate")
                    continue;
                QTest::addRow("%s in the %s, %s price", c.change, where, arrow == 10 ? "bid" : "optional")
                    << QString::fromLatin1(where) << QString::fromLatin1(c.change) << arrow << c.pitch << c.entry
                    << c.tearOff << c.layers << c.sheathing << QString::fromLatin1(c.heading)
                    << QString::fromLatin1(c.comp) << QString::fromLatin1(c.metal);
            }
}

// One option changed in one window, the other window looked at, back home
// and the panel opened from a price cell: both windows' boxes, the panel's
// heading and rows and the price its arrow copies describe one set of
// options.
void tst_frmNewPricePerSq_desk::oneSetOfOptionsInEveryWindow()
{
    QFETCH(QString, where);
    QFETCH(QString, change);
    QFETCH(int, arrowRow);
    QFETCH(int, pitch);
    QFETCH(int, entry);
    QFETCH(int, tearOff);
    QFETCH(int, layers);
    QFETCH(int, sheathing);
    QFETCH(QString, heading);
    QFETCH(QString, comp30);
    QFETCH(QString, metal);
    DeskFixture f;
    Handlers h;
    TEGDESK *desk = steepJobWithTearOffAndSheathing();
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 4), QStringLiteral("262.57"));

    frmNewPricePerSq *w = nullptr;
    if (where == QLatin1String("worksheet") || change == QLatin1String("pitch")) {
        w = openWorksheetByF5(desk);
        QVERIFY(w && w->isVisible());
    }
    if (where == QLatin1String("estimate")) {
        if (change == QLatin1String("pitch"))
            pick(desk->cboPitch, QStringLiteral("6/12 Pitch")); // the worksheet open meanwhile
        else if (change == QLatin1String("tear-off"))
            toggle(desk->ckTearoff, false);
        else if (change == QLatin1String("layers"))
            pick(desk->cboLayers, QStringLiteral("2 Layers"));
        else
            toggle(desk->ckSheathing, false);
        w = sheet();
        // An open worksheet stays open and shows the change.
        QCOMPARE(w->isVisible(), change == QLatin1String("pitch"));
        if (!w->isVisible())
            w = openWorksheetByF5(desk);
    } else {
        if (change == QLatin1String("pitch"))
            pick(w->cboPitch, QStringLiteral("6/12"));
        else if (change == QLatin1String("flat"))
            pick(w->cboPitch, QStringLiteral("Flat"));
        else if (change == QLatin1String("tear-off"))
            toggle(w->ckTearoff, false);
        else if (change == QLatin1String("layers"))
            pick(w->cboLayers, QStringLiteral("2 Layers"));
        else
            toggle(w->ckSheathing, false);
        QVERIFY(w->isVisible());
    }
    auto options = [](int p, int e, CheckBox *t, ComboBox *l, CheckBox *s) {
        return QList<int>{p, e, t->Value(), l->ListIndex(), s->Value(), s->isEnabled()};
    };
    const QList<int> wanted{pitch, entry, tearOff, layers, sheathing, tearOff};
    QCOMPARE(options(desk->cboPitch->ListIndex(), entry, desk->ckTearoff, desk->cboLayers, desk->ckSheathing), wanted);
    QCOMPARE(options(pitch, w->cboPitch->ListIndex(), w->ckTearoff, w->cboLayers, w->ckSheathing), wanted);
    QCOMPARE(w->GridTotalPrice->TextMatrix(8, 4), comp30);
    QCOMPARE(w->Label6->Caption(), heading);

    QTest::mouseClick(w->cmdToolBar[0], Qt::LeftButton); // home
    QVERIFY(!w->isVisible());
    QApplication::setActiveWindow(desk);
    clickCell(desk->Grid, arrowRow, 3);
    QVERIFY(desk->PicDisplayPPs->isVisible());
    QCOMPARE(options(desk->cboPitch->ListIndex(), entry, desk->ckTearoff, desk->cboLayers, desk->ckSheathing), wanted);
    QCOMPARE(options(pitch, w->cboPitch->ListIndex(), w->ckTearoff, w->cboLayers, w->ckSheathing), wanted);
    QCOMPARE(desk->lblPitchTotPrice->Caption(), heading);
    const QString totalRow = tearOff == 0   ? QStringLiteral("Total New Work or Recover")
                             : sheathing == 1 ? QStringLiteral("Price with tearoff and sheathing")
                                              : QStringLiteral("Price with tearoff");
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 1), totalRow);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 4), comp30);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 3), metal);
    QCOMPARE(row(desk->GridTotalPrice, 8), row(w->GridTotalPrice, 8));
    // The estimate's pitch line, as printed, names the pitch priced.
    QCOMPARE(desk->lblJobCostPitch->Caption(), pitch == 4 ? QStringLiteral("6/12 Pitch + 0.12")
                                               : pitch < 0 ? QStringLiteral("No pitch selected")
                                                           : QStringLiteral("24/12 Pitch + 1.24"));

    // The panel's arrow and the worksheet's copy the same price.
    desk->cmdBottomRow[2]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), comp30);
    w->cmdBottomRow[2]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), comp30);
    QCOMPARE(h.boxes.asked().size(), 0);
}

void tst_frmNewPricePerSq_desk::worksheetPitchIsThePrintedPitch_data()
{
    QTest::addColumn<QString>("entry");  // picked in the worksheet
    QTest::addColumn<QString>("pitchLine");
    QTest::addColumn<QString>("recapTitle");
    QTest::addColumn<int>("pitch");      // the estimate's entry then
    QTest::newRow("flat") << "Flat" << "No pitch selected" << "No Pitch" << -1;
    QTest::newRow("1/12, no pitch the estimate lists") << "1/12 Pitch" << "No pitch selected" << "No Pitch" << -1;
    QTest::newRow("2/12") << "2/12" << "2/12 Pitch + 0.01" << "Roof Pitch: 2/12" << 0;
    QTest::newRow("6/12") << "6/12" << "6/12 Pitch + 0.12" << "Roof Pitch: 6/12" << 4;
    QTest::newRow("11/12, the next steeper listed") << "11/12" << "12/12 + 0.41" << "Roof Pitch: 12/12" << 9;
    QTest::newRow("over 12/12 keeps 24/12") << "Over 12/12" << "24/12 Pitch + 1.24" << "Roof Pitch:  24/12" << 15;
}

// A pitch picked in the worksheet is the estimate's pitch: its squares, its
// pitch line and the printed estimate say so, and the worksheet shows the
// entry for it.
void tst_frmNewPricePerSq_desk::worksheetPitchIsThePrintedPitch()
{
    QFETCH(QString, entry);
    QFETCH(QString, pitchLine);
    QFETCH(QString, recapTitle);
    QFETCH(int, pitch);
    DeskFixture f;
    Handlers h;
    auto device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(device);
    TEGDESK *desk = deskWithA30By40Roof();
    toggle(desk->ckPitch, false);
    pick(desk->cboPitch, QStringLiteral("24/12 Pitch"));
    const QString steep = desk->GridRecap->TextMatrix(1, 4);
    frmNewPricePerSq *w = openWorksheetByF5(desk);
    QVERIFY(w && w->isVisible());
    clickEntry(w->cboPitch, entry);
    QCOMPARE(desk->cboPitch->ListIndex(), pitch);
    QCOMPARE(w->cboPitch->Text(), pitch < 0 ? QStringLiteral("Flat") : pitch == 9 ? QStringLiteral("12/12") : entry);
    QCOMPARE(desk->lblJobCostPitch->Caption(), pitchLine);
    QCOMPARE(desk->lblPitch->Caption(), recapTitle);
    // The pitched area is the one the pitch line names: 1200 sq ft flat.
    const QString area = desk->GridRecap->TextMatrix(1, 4);
    QCOMPARE(area == steep, pitch == 15);
    if (pitch < 0)
        QCOMPARE(Val(area), 1200.0);
    QTest::mouseClick(w->cmdToolBar[0], Qt::LeftButton);
    QApplication::setActiveWindow(desk);
    QTest::mouseClick(desk->cmdToolBar[4], Qt::LeftButton);
    QCOMPARE(device->jobCount(), 1);
    const QString printed = device->transcript();
    QVERIFY2(printed.contains(u'"' + pitchLine + u'"'), qPrintable(printed));
    QVERIFY(printed.contains(u'"' + recapTitle + u'"'));
    if (pitch != 15)
        QVERIFY(!printed.contains(QStringLiteral("24/12")));
    QCOMPARE(h.boxes.asked().size(), 0);
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

TEGWELL_TEST_MAIN(tst_frmNewPricePerSq_desk)
// A worksheet figure that is no number leaves its roof type's price per
// square not worked out; the estimate's panel shows so, and its arrow
// puts nothing into the job where it once put a price of nothing.
void tst_frmNewPricePerSq_desk::priceNotWorkedOutIsNotCopied()
{
    DeskFixture f;
    Handlers h;
    QStringList parts = GridDataSegment::Split(codepage::toUnicode(WorksheetFixture::shipped()), 6);
    QStringList rows = parts[2].split(u'\r');
    QStringList cells = rows[2].split(u'\t');
    cells[2] = QStringLiteral("9O.00");
    rows[2] = cells.join(u'\t');
    parts[2] = rows.join(u'\r');
    f.write("PPSNumbers.dat", codepage::fromUnicode(GridDataSegment::Join(parts)));
    h.boxes.push(MsgBoxResult::OK);
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    pickPitch(desk, 4);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 2), frmNewPricePerSq::NotWorkedOut);
    const QString before = desk->Grid->TextMatrix(10, 2);
    desk->cmdBottomRow[0]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), before);
    desk->cmdBottomRow[1]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), desk->GridTotalPrice->TextMatrix(8, 3));
    QVERIFY(h.boxes.asked().size() <= 1);
}

#include "tst_frmNewPricePerSq_desk.moc"
