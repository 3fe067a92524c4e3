/*
 * Prints the detail costing window's three reports, the detail cost, the price list and the work
 * order, and checks both the page and the window afterwards. init puts a recording printer in
 * place of a real one; a test opens the window through open, may fill its grids, notes places,
 * prints, and compares places again. The print layout stands just while the picture is taken, so
 * picture observers look at the window then and leave what they find for the test to assert.
 * cleanup clears the dirty flags before it unloads the window.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "costing/PriceListSections.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/system/dialogs.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "DetailCostLists.h"
#include "support/AppFolder.h"
#include "support/MenuClicks.h"
#include "support/PdfText.h"
#include "support/TempFiles.h"
#include "support/WindowPicture.h"

#include <QAction>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Print-only controls keep their page places while hidden.
const QStringList kPrintOnly{"GridWorkOrder", "lblWorkOrder", "PrintGrid", "lblPrintGrid", "lblPrintTitle", "picMain",
                             "PicCompany"};

// Where and how large each control of the window is, and whether it shows.
QStringList places(QWidget *window)
{
    QStringList out;
    // Walks up the parents, so a control inside a print-only container is left out along with the
    // container itself.
    auto printOnly = [](QWidget *w) {
        for (; w; w = w->parentWidget())
            if (kPrintOnly.contains(w->objectName()))
                return true;
        return false;
    };
    // Unnamed widgets and Qt's own qt_ helpers are passed over, as they can come and go without
    // the form changing. isHidden reads the control's own state, so a control on a hidden parent
    // still counts as shown.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && !printOnly(w))
            out << QStringLiteral("%1 %2,%3 %4x%5 %6")
                       .arg(w->objectName())
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(w->isHidden() ? "hidden" : "shown");
    out.sort(); // raising a control changes the order of the children
    // Put in after the sort, so the window's size stays the first entry.
    out.prepend(QStringLiteral("window %1x%2").arg(window->width()).arg(window->height()));
    return out;
}

// The size the picture takes on the page, as the transcript gives it, and its size in image
// pixels. Zeros mean that no picture line could be read.
struct Picture {
    double dstWidth = 0, dstHeight = 0;
    int width = 0, height = 0;
};

// The one picture of the one page that was printed.
Picture printed(const RecordingPrinterDevice &device)
{
    const QString t = device.transcript();
    // QCOMPARE and QVERIFY return from the function they stand in, without a value, so they need a
    // void lambda here. A failure leaves the lambda alone: the reading below still runs, and the
    // test is already marked failed.
    [&] {
        QCOMPARE(device.jobCount(), 1);
        QCOMPARE(t.count(QStringLiteral("PICT ")), 1);
        QVERIFY(t.trimmed().endsWith(QStringLiteral("END")));
    }();
    // Takes the numbers with or without parentheses, parted by commas or blanks. From "PICT
    // dst=(0,0,600,800) img=1200x1600" groups 3 and 4 give 600 and 800, and groups 5 and 6 give
    // 1200 and 1600.
    const QRegularExpression re(QStringLiteral("PICT dst=\\(?([-\\d.]+)[ ,]+([-\\d.]+)[ ,]+([-\\d.]+)[ ,]+([-\\d.]+)\\)?.* img=(\\d+)x(\\d+)"));
    const QRegularExpressionMatch m = re.match(t);
    Picture p;
    if (!m.hasMatch())
        return p;
    p.dstWidth = m.captured(3).toDouble();
    p.dstHeight = m.captured(4).toDouble();
    p.width = m.captured(5).toInt();
    p.height = m.captured(6).toInt();
    return p;
}

// With sales tax on, the right grid ends in three rows that the work order leaves without a price,
// instead of one; see the tail in workOrder.
const QByteArray kTaxSettings = "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0725\r\n";

} // namespace

class tst_frmDetailCost_print : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void workOrder_data();
    void workOrder();
    void detailCostHoldsEveryRow();
    void priceListHoldsEveryLineAndComesBack();
    void priceListAtTheColumnBreakPrints_data();
    void priceListAtTheColumnBreakPrints();
    void priceListAfterMovesPrintsTheWholeList_data();
    void priceListAfterMovesPrintsTheWholeList();
    void noPrinterChangesNothing();
    void pdfFileChoiceCancelledIsQuiet();
    void failedPrintIsReportedAndRestores();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    // Held here as well as by Printers, so a test can put another device in and later bring this
    // one back with its observer.
    std::shared_ptr<RecordingPrinterDevice> m_device;
    frmDetailCost *open(const QByteArray &settings = {});
    // Checks each picture printed from the window as it is drawn.
    void watchPictures(frmDetailCost *w);
    // Filled inside the picture observer and asserted after the print, because a QVERIFY in the
    // callback would end the callback and not the test.
    QStringList m_faults;
    int m_pictures = 0;
    void materials(frmDetailCost *w, int count);
    void fullLabourAndMisc(frmDetailCost *w);
};

// Runs before each test and each data row. The folder comes first, since open writes its settings
// file there; the clock is held at one moment so that two prints of a list can be compared pixel
// by pixel.
void tst_frmDetailCost_print::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    startInDetailPricing();
    gImportedMaterialLines.clear();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    m_device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_device);
}

// Both change flags are cleared so that unloading has nothing to ask about, and three No answers
// stand ready should a form ask after all. Deferred deletes are then run by hand, as no event loop
// turns here, and the clock goes last.
void tst_frmDetailCost_print::cleanup()
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mGridsAreDirty = false;
    gPriceListChanged = false;
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// The settings are written before the form is made, so it loads with them. Without an argument the
// file is empty, which workOrder's data uses as tax off.
frmDetailCost *tst_frmDetailCost_print::open(const QByteArray &settings)
{
    putFile(gMyPath + "/Appsettings.ini", settings);
    auto *w = Forms::get<frmDetailCost>();
    w->show();
    return w;
}

// Starts the count and the faults afresh, then has the device hand over each picture while the
// window still stands in its print layout.
void tst_frmDetailCost_print::watchPictures(frmDetailCost *w)
{
    QVERIFY(w->menuWidget() && w->menuWidget()->isVisible());
    m_faults.clear();
    m_pictures = 0;
    m_device->setPictureObserver([this, w](const QImage &picture) {
        ++m_pictures;
        m_faults += pictureFaults(w, picture);
    });
}

void tst_frmDetailCost_print::materials(frmDetailCost *w, int count)
{
    FlexGrid *g = w->RightGrid;
    // FirstTotalRow moves down only when the total rows are laid out again, so that call belongs
    // in the loop. For 60 materials it stops once the first total row is 61 or lower down the
    // grid.
    while (w->FirstTotalRow() <= count)
        g->setRows(g->Rows() + 1), w->DisplayRightGridTotalRows();
    // Quantity r at 1.00 makes r.00, so the lines agree with their own figures: three rows come to
    // 6.00.
    for (int r = 1; r <= count; ++r) {
        g->setTextMatrix(r, 1, QString::number(r));
        g->setTextMatrix(r, 2, QStringLiteral("Material %1").arg(r));
        g->setTextMatrix(r, 3, "1.00");
        g->setTextMatrix(r, 4, QString::number(r) + ".00");
    }
    w->CalcRightGridTotal();
}

// As many labour and other-cost rows as a large job takes, with large sums.
void tst_frmDetailCost_print::fullLabourAndMisc(frmDetailCost *w)
{
    FlexGrid *g = w->LaborGrid;
    while (w->FirstLaborTotalRow() <= 12)
        g->setRows(g->Rows() + 1), w->DisplayLaborGridTotalRows();
    // 1,250 at 85.00 is 106,250.00, wide enough to try the money column.
    for (int r = 1; r <= 12; ++r) {
        g->setTextMatrix(r, 1, QStringLiteral("1,250"));
        g->setTextMatrix(r, 2, QStringLiteral("Tear off and haul away layer %1").arg(r));
        g->setTextMatrix(r, 3, QStringLiteral("85.00"));
        g->setTextMatrix(r, 4, QStringLiteral("106,250.00"));
    }
    w->CalcLaborGridTotal();
    FlexGrid *m = w->GridSubContract;
    // At least nine rows, of which the last is left alone: with nine, rows 1 to 7 are filled.
    m->setRows(std::max(m->Rows(), 9));
    for (int r = 1; r < m->Rows() - 1; ++r) {
        m->setTextMatrix(r, 1, QStringLiteral("1"));
        m->setTextMatrix(r, 2, QStringLiteral("Dumpster and permit %1").arg(r));
        m->setTextMatrix(r, 3, QStringLiteral("1,185.00"));
        m->setTextMatrix(r, 4, QStringLiteral("1,185.00"));
    }
}

void tst_frmDetailCost_print::workOrder_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("count");
    QTest::newRow("tax on, few") << kTaxSettings << 3;
    QTest::newRow("tax off, few") << QByteArray() << 3;
    QTest::newRow("longer than the page") << kTaxSettings << 70;
}

// Worked example 6, and a list longer than a page keeps every row.
void tst_frmDetailCost_print::workOrder()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, count);
    frmDetailCost *w = open(settings);
    materials(w, count);
    // The name is put on the desk window, and must still be there after the print.
    Forms::get<TEGDESK>()->txtLname->setText("Smith");
    const QStringList before = places(w);
    watchPictures(w);
    ScriptedMessageBoxes boxes;
    w->cmdToolBar_Click(3);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(m_pictures, 1);
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1String("; "))));
    const Picture p = printed(*m_device);
    QVERIFY(p.width > 0);
    // Width over height, to two decimals, has to be the same on the page and in the image: the
    // picture may be scaled but not stretched.
    QCOMPARE(qRound(p.dstWidth / p.dstHeight * 100), qRound(double(p.width) / p.height * 100));
    FlexGrid *g = w->GridWorkOrder;
    // 9822 and 9782 twips, kept to the pixel
    QCOMPARE(Width(g), pixelsToTwips(twipsToPixels(9822)));
    QCOMPARE(Width(w->lblWorkOrder), pixelsToTwips(twipsToPixels(9782)));
    QCOMPARE((QStringList{g->TextMatrix(0, 1), g->TextMatrix(0, 2), g->TextMatrix(0, 4)}),
             (QStringList{"Quanity", "Description", "   Total"}));
    // The work order keeps a line's description and drops its amount: for three materials, row 3
    // reads "Material 3" while its 3.00 is gone.
    QCOMPARE(g->TextMatrix(count, 2), QStringLiteral("Material %1").arg(count));
    QCOMPARE(g->TextMatrix(count, 4), QString());
    // The rows below the materials: three with tax, one without. Their price column has to be
    // blank too.
    const int tail = w->RightGrid->Rows() - (settings.isEmpty() ? 1 : 3);
    for (int r = tail; r < w->RightGrid->Rows(); ++r)
        QCOMPARE(g->TextMatrix(r, 3), QString());
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Smith"));
    // every row of the list is on the picture
    QVERIFY(p.height * 15 >= Top(g) + g->RowHeight(1) * (count + 1));
    QCOMPARE(places(w), before);
}

// Sixty materials beside twelve labour rows make the right grid the longest part, so the page must
// reach down to that grid's last row.
void tst_frmDetailCost_print::detailCostHoldsEveryRow()
{
    frmDetailCost *w = open(kTaxSettings);
    materials(w, 60);
    fullLabourAndMisc(w);
    const QStringList before = places(w);
    watchPictures(w);
    w->PrintDetailCost();
    QCOMPARE(m_pictures, 1);
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1String("; "))));
    const Picture p = printed(*m_device);
    // Worked out in twips from the bottom of the grid's label. The picture's height is in pixels,
    // and 15 twips to a pixel brings the two together below.
    const int gridBottom = Top(w->lblMaterialDetailCost) + Height(w->lblMaterialDetailCost)
        + w->RightGrid->RowHeight(1) * w->RightGrid->Rows();
    QVERIFY2(p.height * 15 >= gridBottom, qPrintable(QString::number(p.height)));
    QCOMPARE(qRound(p.dstWidth / p.dstHeight * 100), qRound(double(p.width) / p.height * 100));
    QCOMPARE(places(w), before);
    // The money column is back at its own width after the print.
    QCOMPARE(w->RightGrid->ColWidth(4), 1380);
}

void tst_frmDetailCost_print::priceListHoldsEveryLineAndComesBack()
{
    frmDetailCost *w = open();
    // The window is left on a short list with one line moved, a state the print must replace by
    // the whole list and then bring back.
    w->CboTemplates->setListIndex(w->CboTemplates->findText("Felts"));
    // Two pixels in from the left edge, halfway down the first line under the heading: a click
    // there moves the line to the job. Six rows of the seven remain, heading included.
    QTest::mouseClick(w->LeftGrid->viewport(), Qt::LeftButton, {},
                      QPoint(2, twipsToPixels(w->LeftGrid->RowHeight(0) + w->LeftGrid->RowHeight(1) / 2)));
    QCOMPARE(w->LeftGrid->Rows(), 6); // one line taken by a transfer
    const QStringList before = places(w);
    QAction *menu = w->findChild<QAction *>("xxmnuPrintPriceList");
    QVERIFY(menu);
    QCOMPARE(menu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    watchPictures(w);
    bool clearShown = true;
    // Takes the place of the observer from watchPictures, with the same checks and a look at the
    // clear button, which has to be hidden while the picture is taken.
    m_device->setPictureObserver([&](const QImage &picture) {
        ++m_pictures;
        m_faults += pictureFaults(w, picture);
        clearShown = w->cmdClearRightGrid->isVisible();
    });
    menu->trigger();
    QCOMPARE(m_pictures, 1);
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1String("; "))));
    QVERIFY(!clearShown);
    QVERIFY(w->cmdClearRightGrid->isVisible());
    const Picture p = printed(*m_device);
    // 80 lines: 46 in the first column, 34 in the second
    QCOMPARE(w->PrintGrid->Rows(), 35);
    QCOMPARE(w->PrintGrid->TextMatrix(25, 1), QStringLiteral("Headwall flashing"));
    QCOMPARE(w->PrintGrid->TextMatrix(34, 1), QStringLiteral("Rake trim"));
    QVERIFY(p.height * 15 >= Top(w->LeftGrid) + w->LeftGrid->RowHeight(1) * 47);
    QCOMPARE(places(w), before);
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Felts"));
    QCOMPARE(w->LeftGrid->Rows(), 6);
    QCOMPARE(w->LeftGrid->ColWidth(0), 300);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 1), QStringLiteral("#30lb Felt"));
}

void tst_frmDetailCost_print::priceListAtTheColumnBreakPrints_data()
{
    QTest::addColumn<int>("items");
    // Counts the heading, so 1 is a heading with no line under it.
    QTest::addColumn<int>("secondColumnRows"); // 0: one column, no second grid
    QTest::newRow("45, one column") << 45 << 0;
    QTest::newRow("46, an empty second column") << 46 << 1;
    QTest::newRow("47, one line in the second column") << 47 << 2;
}

// Around the 46 lines of the first column, chosen from the menu with the
// mouse: one job is printed and the window comes back as it was.
void tst_frmDetailCost_print::priceListAtTheColumnBreakPrints()
{
    QFETCH(int, items);
    QFETCH(int, secondColumnRows);
    QByteArray ini = "[All Materials]\r\n[Felts]\r\n";
    // arg fills the lowest marker, %1, and leaves "%2" as it stands: there it is the separator
    // "~%" followed by 2.50. Row 1 becomes "Felt 1~%2.50~%roll".
    for (int k = 1; k <= 5; ++k)
        ini += QStringLiteral("Row%1=Felt %1~%2.50~%roll\r\n").arg(k).toLatin1();
    ini += "[Shingles]\r\n";
    // The same with "~%3" before the number, so Shingle 7 costs 37.00. Five felts and items - 5
    // shingles bring the whole list to items lines.
    for (int k = 1; k <= items - 5; ++k)
        ini += QStringLiteral("Row%1=Shingle %1~%3%1.00~%square\r\n").arg(k).toLatin1();
    putFile(gMyPath + "/PriceList.ini", ini);
    frmDetailCost *w = open();
    w->CboTemplates->setListIndex(w->CboTemplates->findText("Felts"));
    // The money columns fit their figures once the window has painted.
    w->grab();
    QCoreApplication::processEvents();
    // The menus' own places change once they have been opened.
    const auto windowPlaces = [w] { return places(w).filter(QRegularExpression(QStringLiteral("^(?!xxmnu)"))); };
    const QStringList before = windowPlaces();
    int firstColumn = 0, secondColumn = 0;
    m_pictures = 0;
    m_device->setPictureObserver([&](const QImage &) {
        ++m_pictures;
        // The first count leaves out the heading and the second keeps it, so that 0 can mean that
        // the second grid did not show.
        firstColumn = w->LeftGrid->Rows() - 1;
        secondColumn = w->PrintGrid->isVisible() ? w->PrintGrid->Rows() : 0;
    });
    ScriptedMessageBoxes boxes;
    QVERIFY(clickMenuItem(w, "xxmnuPrint", "xxmnuPrintPriceList"));
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(m_pictures, 1);
    // Called for its checks of one job and one picture; the sizes are not needed.
    printed(*m_device);
    QCOMPARE(firstColumn, std::min(items, 46));
    QCOMPARE(secondColumn, secondColumnRows);
    // With 47 items the one line that runs over is the last, Shingle 42.
    if (secondColumnRows == 2)
        QCOMPARE(w->PrintGrid->TextMatrix(1, 1), QStringLiteral("Shingle %1").arg(items - 5));
    QCOMPARE(windowPlaces(), before);
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Felts"));
}

void tst_frmDetailCost_print::priceListAfterMovesPrintsTheWholeList_data()
{
    QTest::addColumn<int>("moved");
    QTest::newRow("six moved") << 6;
    QTest::newRow("every line moved") << 80;
}

// "All Materials" with lines moved to the job by ">": Print Price List
// prints the 80 lines of the price list, the same page as when it is
// started from another list, and the window keeps its moves.
void tst_frmDetailCost_print::priceListAfterMovesPrintsTheWholeList()
{
    QFETCH(int, moved);
    frmDetailCost *w = open();
    QStringList lines;
    // Reads both columns in page order while they are laid out. Each print starts the list anew,
    // so lines holds the latest print.
    m_device->setPictureObserver([&](const QImage &) {
        lines.clear();
        for (int r = 1; r < w->LeftGrid->Rows(); ++r)
            lines << w->LeftGrid->TextMatrix(r, 1);
        if (w->PrintGrid->isVisible())
            for (int r = 1; r < w->PrintGrid->Rows(); ++r)
                lines << w->PrintGrid->TextMatrix(r, 1);
        lines.removeAll(QString());
    });
    // Lends the printer's place to a PDF file for one print and puts the recorder back. A menu
    // item not found or a message box gives a null image, which the callers check for.
    const auto printToPdf = [&](const QString &name) {
        const QString pdf = m_dir.filePath(name);
        auto recorder = m_device;
        Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
        ScriptedMessageBoxes boxes;
        const bool chosen = clickMenuItem(w, "xxmnuPrint", "xxmnuPrintPriceList");
        Printers::setDevice(recorder);
        return chosen && boxes.asked().isEmpty() ? pdfPage(pdf, 1, 72) : QImage();
    };
    DetailCostLists::pickPriceList(w, QStringLiteral("Felts"));
    QCoreApplication::processEvents();
    // The observer sees the page of a recording printer; print once there
    // for the lines, once to PDF for the page.
    QVERIFY(clickMenuItem(w, "xxmnuPrint", "xxmnuPrintPriceList"));
    const QStringList whole = lines;
    QCOMPARE(whole.size(), 80);
    const QImage fromFelts = printToPdf(QStringLiteral("felts.pdf"));
    QVERIFY(!fromFelts.isNull());

    DetailCostLists::pickPriceList(w, PriceListSections::kAllMaterials);
    // A click on a line's left edge moves it; ">" then moves the line that
    // took its place.
    clickCell(w->LeftGrid, 1, 0);
    // Starts at 2 because the click has already moved the first line: for six moves ">" is pressed
    // five times.
    for (int k = 2; k <= moved; ++k)
        QTest::mouseClick(w->cmdTransfer, Qt::LeftButton);
    QCOMPARE(w->LeftGrid->Rows() - 1, moved == 80 ? 0 : 80 - moved);
    lines.clear();
    QVERIFY(clickMenuItem(w, "xxmnuPrint", "xxmnuPrintPriceList"));
    QCOMPARE(lines, whole);
    const QImage fromAll = printToPdf(QStringLiteral("all.pdf"));
    QVERIFY(!fromAll.isNull());
    // Equal pixel for pixel, so neither the list chosen nor the moves leave a trace on the page.
    QVERIFY(fromAll == fromFelts);
    // The moves stay: the list shows what is left, the job what was moved.
    QCOMPARE(w->CboTemplates->Text(), PriceListSections::kAllMaterials);
    QCOMPARE(w->LeftGrid->Rows() - 1, moved == 80 ? 0 : 80 - moved);
    QCOMPARE(w->RightGrid->TextMatrix(moved, 2).isEmpty(), false);
}

void tst_frmDetailCost_print::noPrinterChangesNothing()
{
    // A device with an empty printer list stands for a computer without a printer.
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{}));
    frmDetailCost *w = open();
    const QStringList before = places(w);
    ScriptedMessageBoxes boxes;
    w->PrintDetailCost();
    w->PrintPriceList();
    w->PrintRightGridWorkOrder();
    QCOMPARE(boxes.asked().size(), 3);
    for (const AskedBox &b : boxes.asked()) {
        QCOMPARE(b.prompt, QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"));
        QCOMPARE(b.title, QStringLiteral("No printer detected"));
        // The style is masked, so the icon is checked whatever buttons go with it.
        QCOMPARE(b.style & MsgBoxStyle::vbExclamation, MsgBoxStyle::vbExclamation);
    }
    QCOMPARE(places(w), before);
}

// "Print to PDF" alone, its file choice cancelled by each of the three
// prints: nothing said, logged or written, and the window as it was.
void tst_frmDetailCost_print::pdfFileChoiceCancelledIsQuiet()
{
    // No printer from the first device, so the PDF one is all there is. It was given no file and
    // has to ask; no answer is scripted, which counts as a cancel.
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{}),
        std::make_shared<PdfPrinterDevice>()}));
    frmDetailCost *w = open();
    const QStringList before = places(w);
    // Listed before and after, so a log entry in a new file would show as well as a PDF.
    const QStringList files = QDir(gDataRoot).entryList(QDir::Files);
    Dialogs::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    w->PrintDetailCost();
    w->PrintPriceList();
    w->PrintRightGridWorkOrder();
    QCOMPARE(dialogs.asked().size(), 3);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(QDir(gDataRoot).entryList(QDir::Files), files);
    QVERIFY(!Printers::Current().jobOpen());
    QCOMPARE(places(w), before);
}

void tst_frmDetailCost_print::failedPrintIsReportedAndRestores()
{
    frmDetailCost *w = open();
    w->CboTemplates->setListIndex(w->CboTemplates->findText("Felts"));
    const QStringList before = places(w);
    // The device fails at its first operation, when the window is already laid out for the page;
    // the restoring has to run on that path too.
    m_device->failAtOperation(1);
    ScriptedMessageBoxes boxes;
    w->PrintPriceList();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("PrintFormx"));
    QCOMPARE(places(w), before);
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Felts"));
    // A heading and the six felts, none of them moved.
    QCOMPARE(w->LeftGrid->Rows(), 7);
}

TEGWELL_TEST_MAIN(tst_frmDetailCost_print)
#include "tst_frmDetailCost_print.moc"
