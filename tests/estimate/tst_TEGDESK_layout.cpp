#include "DeskFixture.h"
#include "support/AppMain.h"
#include "support/ActiveWindow.h"
#include "support/ComboPick.h"
#include "support/GlyphInk.h"
#include "support/GridClicks.h"
#include "support/ScreenFit.h"
#include "support/TextRoom.h"

#include "costing/frmNewPricePerSq.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbformat.h"
#include "platform/system/msgbox.h"
#include "ui/basFadeMessagePic.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

class tst_TEGDESK_layout : public QObject {
    Q_OBJECT
private slots:
    void sizedAndPlacedForTheScreen_data();
    void sizedAndPlacedForTheScreen();
    void noticeShownInsideTheClientArea();
    void priceRowArrowsStandApartOverTheirColumns();
    void squaresShowBesideThePanelsArrows_data();
    void squaresShowBesideThePanelsArrows();
    void largestWorksheetFiguresShowWholeInThePricePanel_data();
    void largestWorksheetFiguresShowWholeInThePricePanel();
    void frameAndControlsStayOnTheScreen_data();
    void frameAndControlsStayOnTheScreen();
    void smallestScreenEndsTheStart();
    void panelsComeBackWithinTheirLimits_data();
    void panelsComeBackWithinTheirLimits();
    void dragMovesThePanelWithTheMouse();
    void noTextIsCut_data();
    void noTextIsCut();
    void detailWindowsShowWholeAndApart_data();
    void detailWindowsShowWholeAndApart();
    void cellInformationSketchKeepsOffItsTexts();
    void tabWalksTheBlockInDesignOrder();
    void longEmailShowsItsStartOnceLeft();
    void detailPricingKeepsThePricingRowInView_data();
    void detailPricingKeepsThePricingRowInView();
    void pricePanelHideButtonIsWhiteOnRed();
    void pricePanelTitleAndPitchLineInTheirTypeWhole();
};

void tst_TEGDESK_layout::sizedAndPlacedForTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("workArea");
    QTest::addColumn<QRect>("expected");   // pixels; a negative x or y is not checked
    QTest::newRow("1280x1024") << QSize(1280, 1024) << QSize(1280, 984) << QRect(222, 155, 836, 674);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(1920, 1040) << QRect(530, -1, 859, -1);
    QTest::newRow("1366x768 is any other") << QSize(1366, 768) << QSize(1366, 728) << QRect(-1, -1, 859, -1);
    QTest::newRow("800x600") << QSize(800, 600) << QSize(800, 560) << QRect(0, 0, 800, 573);
    QTest::newRow("1024x768") << QSize(1024, 768) << QSize(1024, 728) << QRect(-1, -1, 833, -1);
    QTest::newRow("1152x864") << QSize(1152, 864) << QSize(1152, 824) << QRect(-1, -1, 870, -1);
    QTest::newRow("1280x768") << QSize(1280, 768) << QSize(1280, 728) << QRect(-1, -1, 883, -1);
    QTest::newRow("1524x864") << QSize(1524, 864) << QSize(1524, 824) << QRect(-1, -1, 859, 640);
}

void tst_TEGDESK_layout::sizedAndPlacedForTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, workArea);
    QFETCH(QRect, expected);
    DeskFixture fixture;
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), workArea));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->Started());
    if (expected.x() >= 0)
        QCOMPARE(desk->x(), expected.x());
    if (expected.y() >= 0)
        QCOMPARE(desk->y(), expected.y());
    QCOMPARE(desk->width(), expected.width());
    if (expected.height() >= 0)
        QCOMPARE(desk->height(), expected.height());
    QVERIFY(desk->y() >= 0);

    // No place of the customer block covers another or leaves its panel.
    QList<QWidget *> block;
    for (QWidget *w : desk->picMain->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        block << w;
    QCOMPARE(block.size(), 20 + 1 + 20);
    for (int i = 0; i < block.size(); ++i) {
        QVERIFY2(desk->picMain->rect().contains(block[i]->geometry()), qPrintable(block[i]->objectName()));
        for (int j = i + 1; j < block.size(); ++j)
            QVERIFY2(!block[i]->geometry().intersects(block[j]->geometry()),
                     qPrintable(block[i]->objectName() + QLatin1Char(' ') + block[j]->objectName()));
    }
    QVERIFY(QRect(QPoint(0, 0), desk->size()).contains(desk->picMain->mapTo(desk, desk->picMain->rect().bottomRight())));

    // The bottom notice lies wholly in the client area under the menu bar.
    desk->show();
    QCoreApplication::processEvents();
    const QRect notice(desk->picBtmMsg->mapTo(desk, QPoint(0, 0)), desk->picBtmMsg->size());
    const QRect client(desk->centralWidget()->mapTo(desk, QPoint(0, 0)), desk->centralWidget()->size());
    QVERIFY2(client.contains(notice), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8").arg(notice.x()).arg(notice.y()).arg(client.x()).arg(client.y()).arg(client.width()).arg(client.height())
                                                     .arg(notice.width()).arg(notice.height())));
    QVERIFY(notice.top() >= desk->menuBar()->geometry().bottom());
}

void tst_TEGDESK_layout::detailPricingKeepsThePricingRowInView_data()
{
    QTest::addColumn<QSize>("screen");
    // Device-independent pixels of a screen at a 1.25 scale.
    QTest::newRow("1366x768 at 1.25") << QSize(1093, 614);
    QTest::newRow("1280x800 at 1.25") << QSize(1024, 640);
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

// Detail Pricing chosen with the mouse: the recap of the costing shows, and
// Go, "Add Pitch ?" and the pitch list stay in view under or beside it.
void tst_TEGDESK_layout::detailPricingKeepsThePricingRowInView()
{
    QFETCH(QSize, screen);
    DeskFixture fixture;
    const ScreenFit::FramedScreen framed(screen);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->Started());
    desk->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QVERIFY(desk->PicGridMainRecap->isVisible());
    // The frame on the work area (an empty label under the bid panel may
    // lie past a short window's edge; it shows nothing).
    const QStringList off = ScreenFit::offScreen(desk, framed.area);
    QVERIFY2(off.filter(QRegularExpression(QStringLiteral("^frame "))).isEmpty(), qPrintable(off.join(u' ')));
    const QRect client = desk->centralWidget()->rect();
    const QRect recap = desk->PicGridMainRecap->geometry();
    for (QWidget *w : {static_cast<QWidget *>(desk->cmdPricingMethod), static_cast<QWidget *>(desk->ckPitch),
                       static_cast<QWidget *>(desk->cboPitch), static_cast<QWidget *>(desk->fraPricing)}) {
        const QRect at(w->mapTo(desk->centralWidget(), QPoint(0, 0)), w->size());
        QVERIFY2(client.contains(at), qPrintable(w->objectName()));
        QVERIFY2(!recap.intersects(at), qPrintable(w->objectName() + " over the recap"));
    }
    // The recap shows every row.
    FlexGrid *g = desk->gridMainRecap;
    QVERIFY(!g->verticalScrollBar()->isVisible());
    QVERIFY(client.contains(QRect(g->mapTo(desk->centralWidget(), QPoint(0, 0)), g->size())));
}

void tst_TEGDESK_layout::frameAndControlsStayOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("realTitle");   // 0: the frame is the one guessed
    // 1280x800 at a 1.25 scale, in device-independent pixels.
    const QList<std::pair<const char *, QSize>> screens{
        {"1024x768", QSize(1024, 768)}, {"1280x800 at 120 dpi", QSize(1024, 640)}, {"1366x768", QSize(1366, 768)}};
    for (const auto &[name, size] : screens) {
        QTest::addRow("%s", name) << size << 0;
        QTest::addRow("%s, real title bar taller than guessed", name) << size << 36;
    }
}

// With a window manager's frame, the window and every control of it lie on
// the work area; the job-cost grid gives up rows for it and scrolls.
void tst_TEGDESK_layout::frameAndControlsStayOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, realTitle);
    DeskFixture fixture;
    const ScreenFit::FramedScreen framed(screen);
    const QRect &area = framed.area;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->Started());
    // Sized for the guess; the window manager's frame is known once shown.
    std::optional<WindowFrame::FakeFrame> real;
    if (realTitle)
        real.emplace(QMargins(4, realTitle, 4, 4));
    desk->show();
    QCoreApplication::processEvents();
    const QStringList off = ScreenFit::offScreen(desk, area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    // The grid keeps its headings and several rows in view.
    QVERIFY(desk->Grid->height() >= 8 * desk->Grid->RowHeight(1) / Screen::TwipsPerPixel);
    // The legend under it stays in view: neither covered by the grid nor cut
    // off by the panel that holds both.
    FlexGrid *g = desk->Grid;
    int rowsBottom = g->y() + g->frameWidth();
    for (int r = 0; r < g->Rows(); ++r)
        rowsBottom += g->RowHeight(r) / Screen::TwipsPerPixel;
    rowsBottom = std::min(rowsBottom, g->geometry().bottom());
    for (QWidget *legend : {static_cast<QWidget *>(desk->Label26), static_cast<QWidget *>(desk->cmdExpandGrid)}) {
        QVERIFY2(legend->y() >= rowsBottom, qPrintable(legend->objectName()));
        QVERIFY2(desk->Picture2->rect().contains(legend->geometry()), qPrintable(legend->objectName()));
    }
}

// The row of arrows under the price-per-square grid: one per column, each
// over its own column, none over another, the grid unscrolled.
void tst_TEGDESK_layout::priceRowArrowsStandApartOverTheirColumns()
{
    DeskFixture fixture;
    Screen::FakeScreen fake(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 738));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->PicDisplayPPs->show();
    QCoreApplication::processEvents();
    FlexGrid *g = desk->GridTotalPrice;
    QCOMPARE(g->LeftCol(), g->FixedCols());
    QCOMPARE(g->TopRow(), g->FixedRows());
    QVERIFY(desk->PicDisplayPPs->rect().contains(g->geometry()));
    int columnLeft = 0;
    for (int c = 0; c < 2; ++c)
        columnLeft += g->ColWidth(c);
    for (int i = 0; i < 9; ++i) {
        ClikpadButton *b = desk->cmdBottomRow.value(i);
        QVERIFY(b && b->isVisible());
        // Over its column: its middle lies within the column.
        const int middle = Left(b) + Width(b) / 2 - Left(g);
        QVERIFY2(middle > columnLeft && middle < columnLeft + g->ColWidth(2 + i), qPrintable(QString::number(i)));
        columnLeft += g->ColWidth(2 + i);
        if (i > 0)
            QVERIFY2(!b->geometry().intersects(desk->cmdBottomRow[i - 1]->geometry()), qPrintable(QString::number(i)));
    }
}

void tst_TEGDESK_layout::squaresShowBesideThePanelsArrows_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("squares");
    QTest::newRow("first column") << 2 << QStringLiteral("18");
    QTest::newRow("fraction of a square") << 5 << QStringLiteral("12.5");
    QTest::newRow("last squares column, hundreds and cents") << 9 << QStringLiteral("125.75");
    QTest::newRow("thousands") << 3 << QStringLiteral("1250.5");
}

// The squares typed into the worksheet come to the estimate's price panel
// with its figures: each shows whole at its cell's right end, none of it
// under the column's arrow, which stays one to click.
void tst_TEGDESK_layout::squaresShowBesideThePanelsArrows()
{
    QFETCH(int, col);
    QFETCH(QString, squares);
    DeskFixture fixture;
    const ScreenFit::FramedScreen framed(QSize(1366, 768));
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->Started());
    desk->show();
    QCoreApplication::processEvents();
    // The Bid price cell loads the worksheet; the squares go into it.
    scrollAndClickCell(desk->Grid, 10, 3, false);
    auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
    QVERIFY(sheet);
    QTest::mouseClick(desk->cmdHidePicDisplayPPs, Qt::LeftButton);
    sheet->GridTotalPrice->setTextMatrix(9, col, squares);
    // The Optional price cell takes the worksheet's figures.
    scrollAndClickCell(desk->Grid, 14, 3, false);
    QCoreApplication::processEvents();
    QVERIFY(desk->PicDisplayPPs->isVisible());
    FlexGrid *g = desk->GridTotalPrice;
    QVERIFY(g->TextMatrix(9, col).startsWith(squares));
    QCOMPARE(boxes.asked().size(), 0);

    ClikpadButton *b = desk->cmdBottomRow[col - 2];
    QVERIFY(b->isVisible());
    const QString under = inkUnderButton(g, 9, col, b);
    QVERIFY2(under.isEmpty(), qPrintable(under));
    // What the window shows right of the arrow is the squares, whole.
    const QRect cell = g->wholeCellTwips(9, col);
    QRect beside(g->mapTo(desk, QPoint(twipsToPixels(cell.x()), twipsToPixels(cell.y()))),
                 QSize(twipsToPixels(cell.width()), twipsToPixels(cell.height())));
    beside.setLeft(b->mapTo(desk, QPoint(b->width(), 0)).x());
    const QRect shown = inkIn(desk->grab().toImage(), beside);
    QVERIFY2(std::abs(shown.width() - cellGlyphsWidth(g, 9, col)) <= 2,
             qPrintable(QStringLiteral("ink %1 px of %2").arg(shown.width()).arg(cellGlyphsWidth(g, 9, col))));
    QVERIFY(b->width() >= 16 && b->height() >= 12);
    // The arrow copies that column's price per square into the job, named.
    desk->Grid->setTextMatrix(13, 4, QString());
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(desk->Grid->TextMatrix(13, 4), g->TextMatrix(1, col));
}

void tst_TEGDESK_layout::largestWorksheetFiguresShowWholeInThePricePanel_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("priceDigits");
    QTest::addColumn<bool>("scrolls");
    // Six entries that make a price of 99,999.99 a square, and every entry at
    // its cap; on 9,999,999.99 squares, a job of twelve digits and more.
    for (const QSize screen : {QSize(1024, 768), QSize(1024, 640)}) {
        const QByteArray at = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
        // Squares at their cap beside each column's arrow leave no room for
        // every column on a screen this wide.
        QTest::newRow(at + " twelve digits") << screen << "16666.66" << 5 << true;
        QTest::newRow(at + " every entry at its cap") << screen << "9999999.99" << 8 << true;
    }
}

// The worksheet's largest figures, handed to the estimate by the Optional
// price cell's "$" panel: every figure shows whole, the panel stays in the
// window and the arrows over their columns.
void tst_TEGDESK_layout::largestWorksheetFiguresShowWholeInThePricePanel()
{
    QFETCH(QSize, screen);
    QFETCH(QString, entry);
    QFETCH(int, priceDigits);
    QFETCH(bool, scrolls);
    DeskFixture fixture;
    const ScreenFit::FramedScreen framed(screen);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->Started());
    desk->show();
    QCoreApplication::processEvents();
    // The Bid price cell loads the worksheet; the user closes its panel.
    scrollAndClickCell(desk->Grid, 10, 3, false);
    auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
    QVERIFY(sheet);
    QVERIFY(desk->PicDisplayPPs->isVisible());
    QTest::mouseClick(desk->cmdHidePicDisplayPPs, Qt::LeftButton);
    QVERIFY(!desk->PicDisplayPPs->isVisible());
    FlexGrid *s = sheet->GridTotalPrice;
    for (int c = 2; c <= 9; ++c) {
        for (int r = 2; r <= 7; ++r)
            s->setTextMatrix(r, c, entry);
        s->setTextMatrix(9, c, QStringLiteral("9999999.99"));
    }
    // The Optional price cell takes the worksheet's totals.
    scrollAndClickCell(desk->Grid, 14, 3, false);
    QCoreApplication::processEvents();
    QVERIFY(desk->PicDisplayPPs->isVisible());
    FlexGrid *g = desk->GridTotalPrice;
    for (int c = 2; c <= 9; ++c)
        QVERIFY2(g->TextMatrix(8, c).section(QLatin1Char('.'), 0, 0).size() >= priceDigits, qPrintable(g->TextMatrix(8, c)));
    QCOMPARE(boxes.asked().size(), 0);

    QStringList cut = TextRoom::cutTexts(desk->PicDisplayPPs);
    // The arrows stand over the squares row by design.
    cut.removeIf([](const QString &e) { return e.startsWith(QLatin1String("GridTotalPrice: \"last row under cmdBottomRow")); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QVERIFY(desk->clientArea->rect().contains(desk->PicDisplayPPs->geometry()));
    const QStringList off = ScreenFit::offScreen(desk, framed.area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    // Every column whole in the grid's view, or the grid scrolls sideways.
    int columns = 0;
    for (int c = 0; c < g->Cols(); ++c)
        columns += twipsToPixels(g->ColWidth(c));
    QVERIFY2(columns <= g->viewport()->width() || g->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("%1 of %2").arg(columns).arg(g->viewport()->width())));
    // Each arrow shown stands over its own column, as the grid is scrolled.
    auto arrowsOverTheirColumns = [desk, g] {
        int columnLeft = twipsToPixels(g->ColWidth(0) + g->ColWidth(1));
        for (int i = 0; i < 9; ++i) {
            ClikpadButton *b = desk->cmdBottomRow.value(i);
            QVERIFY(b);
            if (2 + i < g->LeftCol()) {
                QVERIFY2(!b->isVisible(), qPrintable(QString::number(i)));
                continue;
            }
            const int width = twipsToPixels(g->ColWidth(2 + i));
            if (b->isVisible()) {
                const int middle = b->geometry().center().x() - g->geometry().left() - g->viewport()->x();
                QVERIFY2(middle > columnLeft && middle < columnLeft + width, qPrintable(QString::number(i)));
            }
            columnLeft += width;
        }
    };
    arrowsOverTheirColumns();
    QVERIFY(desk->cmdBottomRow[0]->isVisible());
    // The user drags the bar to its end: the last column shows with its
    // arrow, the captions stay.
    QScrollBar *bar = g->horizontalScrollBar();
    QCOMPARE(bar->isVisible(), scrolls);
    if (scrolls) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QVERIFY(g->LeftCol() > 2);
        QCOMPARE(g->FixedCols(), 2);
        QVERIFY(desk->cmdBottomRow[8]->isVisible());
        QVERIFY(!desk->cmdBottomRow[0]->isVisible());
        arrowsOverTheirColumns();
        QVERIFY(TextRoom::cutTexts(desk->PicDisplayPPs).filter(QStringLiteral("(8,")).isEmpty());
        bar->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(desk->cmdBottomRow[0]->isVisible());
        arrowsOverTheirColumns();
    }
}

void tst_TEGDESK_layout::noticeShownInsideTheClientArea()
{
    DeskFixture fixture;
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 7), QTime(9, 0)));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    QCoreApplication::processEvents();
    ShowNoticePicture(desk, desk->picBtmMsg, QStringLiteral("The Smith Job at 12 Elm\n Has been saved"), true);
    const QRect notice(desk->picBtmMsg->mapTo(desk, QPoint(0, 0)), desk->picBtmMsg->size());
    const QRect client(desk->centralWidget()->mapTo(desk, QPoint(0, 0)), desk->centralWidget()->size());
    QVERIFY(client.contains(notice));
    QCOMPARE(client.bottom() - notice.bottom(), 1);
    // The icon button shows the information icon, not an empty face.
    const QImage icon = desk->Clikpad2->Picture().toImage();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.pixelColor(icon.width() / 2, icon.height() * 3 / 4).alpha() > 0);
}

void tst_TEGDESK_layout::smallestScreenEndsTheStart()
{
    DeskFixture fixture;
    Screen::FakeScreen fake(QRect(0, 0, 640, 480), QRect(0, 0, 640, 450));
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(!desk->Started());
    QVERIFY(!desk->isVisible());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"));
    // Ending the start writes no settings.
    QVERIFY(!QFile::exists(fixture.path(QStringLiteral("Appsettings.ini"))));
}

void tst_TEGDESK_layout::panelsComeBackWithinTheirLimits_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QPoint>("released");   // twips
    QTest::addColumn<int>("height");        // twips, 0 keeps the panel's own
    QTest::addColumn<QPoint>("expected");   // pixels
    QTest::newRow("quick bid far left") << "PicQuickBid" << QPoint(-4995, 1500) << 0 << QPoint(-200, 100);
    QTest::newRow("quick bid far right") << "PicQuickBid" << QPoint(11400, 1500) << 0 << QPoint(703, 100);
    QTest::newRow("cell information far left") << "PicFloatRoofPlan" << QPoint(-4995, 1500) << 0 << QPoint(-133, 100);
    QTest::newRow("cell information far right") << "PicFloatRoofPlan" << QPoint(12000, 1500) << 0 << QPoint(769, 100);
    QTest::newRow("price per square low") << "PicDisplayPPs" << QPoint(0, 9000) << 0 << QPoint(0, 455);
    QTest::newRow("price per square high") << "PicDisplayPPs" << QPoint(0, -600) << 0 << QPoint(0, -20);
    QTest::newRow("taller than the window") << "PicCreateDocuments" << QPoint(0, 0) << 10500 << QPoint(0, -26);
    QTest::newRow("number details far left") << "PicNumberColumns" << QPoint(-9000, 0) << 0 << QPoint(-133, 0);
}

void tst_TEGDESK_layout::panelsComeBackWithinTheirLimits()
{
    QFETCH(QString, panel);
    QFETCH(QPoint, released);
    QFETCH(int, height);
    QFETCH(QPoint, expected);
    DeskFixture fixture;
    Screen::FakeScreen fake(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    TEGDESK *desk = Forms::get<TEGDESK>();
    auto *box = desk->findChild<PictureBox *>(panel);
    QVERIFY(box);
    place(box, released.x(), released.y(), Width(box), height ? height : Height(box));
    // The button goes up: the panel is brought back within its limits.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(box->pos(), expected);
}

void tst_TEGDESK_layout::dragMovesThePanelWithTheMouse()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    PictureBox *panel = desk->PicQuickBid;
    panel->show();
    place(panel, 1500, 1500, Width(panel), Height(panel));
    const QPoint start = panel->pos();
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), panel->mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QCOMPARE(panel->pos(), start + QPoint(30, 20));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(panel->pos(), start + QPoint(30, 20));
    QCOMPARE(panel->cursor().shape(), Qt::SizeAllCursor);
}

void tst_TEGDESK_layout::noTextIsCut_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("perSquare");   // detail pricing saves by company
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080),
                             QSize(1280, 1024)}) {
        const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        QTest::newRow(name + " per square") << size << true;
        QTest::newRow(name + " detail") << size << false;
    }
}

// A real job typed in: every caption, box and grid cell shows its whole text.
void tst_TEGDESK_layout::noTextIsCut()
{
    QFETCH(QSize, screen);
    QFETCH(bool, perSquare);
    DeskFixture fixture;
    // A start in company mode captions the address "Company Address".
    gSaveByMode = perSquare ? 1 : 0;
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen - QSize(0, 40)));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->Started());
    const QList<QPair<const char *, QString>> typed{
        {"txtFname", "Christopher"}, {"txtLname", "Vanderbilt"}, {"txtAddress", "1234 Maple Ave"},
        {"txtCity", "Springfield"}, {"txtState", "MA"}, {"txtZip", "01103-4567"}, {"txtdate", "12/14/2026"},
        {"txtphone", "617-555-0142"}, {"txtWPhone", "617-555-0199"}, {"txtCell", "617-555-0123"},
        {"txtPager", "617-555-0100"}, {"txtFax", "617-555-0111"}, {"txtEmail", "jv@acme.com"}, {"txtCompany", "Acme Roofing"},
        {"txtJobAddress", "1234 Maple Ave"},
        {"txtJobCity", "Springfield"}, {"txtJobState", "MA"}, {"txtPlanNumber", "A-1024"}, {"txtLotNumber", "117"}};
    for (const auto &[name, text] : typed)
        if (auto *box = desk->findChild<QLineEdit *>(QLatin1String(name)))
            box->setText(text);
    if (perSquare)
        desk->OptPerSqPricing->setValue(true);
    else
        desk->OptDetailCost->setValue(true);
    // The largest amounts the money type holds, either sign.
    const QString largest = Format(Currency::fromRaw(-Currency::max().raw()), QStringLiteral("Currency"));
    for (int r = 1; !perSquare && r < desk->gridMainRecap->Rows(); ++r)
        desk->gridMainRecap->setTextMatrix(r, 2, largest);
    for (int r = 9; r < desk->Grid->Rows(); ++r)
        desk->Grid->setTextMatrix(r, 2, r % 2 ? largest : Format(Currency::max(), QStringLiteral("Currency")));
    // Quick-bid figures that bring the grand total close to the money type's end.
    const QStringList quick[] = {{"Replace all with yours", "922337203685", "1000"}, {"Ridge cap", "0.0001", "1000000"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            desk->GridQuick->setTextMatrix(r, c, quick[r - 1][c - 1]);
    desk->TotalQuickBid();
    QCOMPARE(desk->GridQuick->TextMatrix(16, 4), QStringLiteral("$922,337,203,685,100.00"));
    desk->show();
    // The two panels a user opens from the toolbar, in either order: shown
    // whole and apart.
    desk->cmdToolBar[perSquare ? 6 : 7]->click();
    desk->cmdToolBar[perSquare ? 7 : 6]->click();
    QCoreApplication::processEvents();
    QVERIFY(!desk->PicQuickBid->geometry().intersects(desk->PicCreateDocuments->geometry()));
    for (QWidget *panel : {desk->PicQuickBid, desk->PicCreateDocuments})
        QVERIFY2(desk->clientArea->rect().contains(panel->geometry()), qPrintable(panel->objectName()));
    // The recap leaves the pitch and the pricing choice in view. (At 1024x768
    // the measurement panel's empty right margin reaches under it by design.)
    for (QWidget *w : desk->clientArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == desk->PicGridMainRecap || !w->isVisible() || w == desk->PicQuickBid || w == desk->PicCreateDocuments
            || w == desk->Picture4)
            continue;
        QVERIFY2(!desk->PicGridMainRecap->isVisible() || !w->geometry().intersects(desk->PicGridMainRecap->geometry()),
                 qPrintable(w->objectName()));
        QVERIFY2(desk->clientArea->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
    // The columns fill each grid: no grey band at the right.
    for (FlexGrid *g : {desk->Grid, desk->gridMainRecap}) {
        if (!g->isVisible())
            continue;
        int columns = 0;
        for (int c = 0; c < g->Cols(); ++c)
            columns += g->ColWidth(c) / Screen::TwipsPerPixel;
        QVERIFY2(columns >= g->viewport()->width() - 1 && columns <= g->viewport()->width(),
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(g->objectName()).arg(columns).arg(g->viewport()->width())));
    }
    QStringList cut = TextRoom::cutTexts(desk);
    // The window's own cuts: the two "Save by" options show only their round
    // buttons, the labels beside them carry the captions; under detail
    // pricing the job-cost grid is cut to its material rows and scrolls, the
    // recap below standing for its price rows.
    cut.removeIf([perSquare](const QString &entry) {
        return entry.startsWith(QLatin1String("optLastName:")) || entry.startsWith(QLatin1String("optCompany:"))
            || (!perSquare && entry.startsWith(QLatin1String("Grid: \"last row")));
    });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The caption over the single entry box, for each lineal measurement.
    for (OptionButton *kind : {desk->OptHip, desk->OptRidge, desk->OptRake, desk->OptEave, desk->OptValley}) {
        kind->setValue(true);
        QStringList captionCut;
        TextRoom::checkLabel(desk->LblEnter, captionCut);
        QVERIFY2(captionCut.isEmpty(), qPrintable(captionCut.join(QLatin1Char('\n'))));
    }
}

static void typeEntry(TextBox *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void tst_TEGDESK_layout::detailWindowsShowWholeAndApart_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("pitchFirst");
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080),
                             QSize(1280, 1024)}) {
        const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        QTest::newRow(name) << size << (size.width() % 2 == 0);
    }
}

// A job's measurements typed, both details windows opened from the toolbar:
// every title, row and total shows whole, and neither window covers the
// other or the estimate window's menu bar.
void tst_TEGDESK_layout::detailWindowsShowWholeAndApart()
{
    QFETCH(QSize, screen);
    QFETCH(bool, pitchFirst);
    DeskFixture fixture;
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen - QSize(0, 40)));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    ClikpadButton *first = pitchFirst ? desk->cmdViewMeasurments : desk->cmdViewNumberColumns;
    ClikpadButton *second = pitchFirst ? desk->cmdViewNumberColumns : desk->cmdViewMeasurments;
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton);
    auto *numbers = qobject_cast<QWidget *>(Forms::find(QStringLiteral("frmNumberDetails")));
    QVERIFY(numbers);
    // The numbers window grows with each entry and never cuts one.
    auto entered = [numbers](TextBox *box, const QString &text) {
        typeEntry(box, text);
        QCoreApplication::processEvents();
        const QStringList cut = TextRoom::cutTexts(numbers);
        QVERIFY2(cut.isEmpty(), qPrintable(text + QLatin1Char(' ') + cut.join(QLatin1Char('\n'))));
    };
    desk->Txtimes1->setFocus();
    for (const auto &[length, width] : {std::pair{"240", "85.5"}, {"32", "18.5"}, {"12.5", "10.8"}}) {
        typeEntry(desk->Txtimes1, QLatin1String(length));
        entered(desk->Txtimes2, QLatin1String(width));
    }
    for (int kind = 1; kind <= 5; ++kind) {
        QTest::mouseClick(desk->CmdNext, Qt::LeftButton);
        for (const char *n : {"118.5", "18.25", "14.25"})
            entered(desk->TextboxAdd, QLatin1String(n));
    }
    auto *pitch = qobject_cast<QWidget *>(Forms::find(QStringLiteral("frmPitchDetails")));
    QVERIFY(pitch && numbers && pitch->isVisible() && numbers->isVisible());
    QCOMPARE(numbers->findChild<FlexGrid *>(QStringLiteral("g2"))->Rows(), 6);
    for (QWidget *w : {pitch, numbers}) {
        const QStringList cut = TextRoom::cutTexts(w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        for (FlexGrid *g : w->findChildren<FlexGrid *>())
            QVERIFY2(!g->horizontalScrollBar()->isVisible() && !g->verticalScrollBar()->isVisible(),
                     qPrintable(g->objectName()));
        QVERIFY(QRect(QPoint(0, 0), screen - QSize(0, 40)).contains(w->frameGeometry()));
        const QRect menu(desk->menuBar()->mapToGlobal(QPoint(0, 0)), desk->menuBar()->size());
        QVERIFY2(!w->frameGeometry().intersects(menu), qPrintable(w->objectName()));
    }
    QVERIFY2(!pitch->frameGeometry().intersects(numbers->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 / %5,%6 %7x%8").arg(pitch->x()).arg(pitch->y()).arg(pitch->width()).arg(pitch->height()).arg(numbers->x()).arg(numbers->y()).arg(numbers->width()).arg(numbers->height())));
}

// The "+" opens the panel; a click on the ridge row's divisor paints the
// sketch and writes the longest hint: no line crosses a text, none is cut.
void tst_TEGDESK_layout::cellInformationSketchKeepsOffItsTexts()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->ckRidgeOnRakes->setValue(1);
    QTest::mouseClick(desk->cmdExpandGrid, Qt::LeftButton);
    PictureBox *panel = desk->PicFloatRoofPlan;
    QVERIFY(panel->isVisible());
    FlexGrid *g = desk->Grid;
    const QPoint cell(Screen::toPixels(g->ColWidth(0) + g->ColWidth(1) + g->ColWidth(2) + g->ColWidth(3) / 2),
                      Screen::toPixels(g->RowHeight(0) + g->RowHeight(1) + g->RowHeight(2) / 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(desk->lblRoofPlan->text().contains(QStringLiteral("Hips + Top Ridges + Rakes total feet")));
    QCoreApplication::processEvents();
    const QStringList cut = TextRoom::cutTexts(panel);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QList<Line *> lines = panel->findChildren<Line *>();
    QCOMPARE(lines.size(), 23);
    for (Line *l : lines) {
        // Twips to pixels; a line's box is one pixel wide at least.
        const QRect box = QRect(Screen::toPixels(std::min(l->X1(), l->X2())), Screen::toPixels(std::min(l->Y1(), l->Y2())),
                                Screen::toPixels(std::abs(l->X2() - l->X1())) + 1,
                                Screen::toPixels(std::abs(l->Y2() - l->Y1())) + 1);
        QVERIFY2(panel->rect().contains(box), qPrintable(l->objectName()));
        for (QLabel *text : panel->findChildren<QLabel *>())
            QVERIFY2(!box.intersects(text->geometry()), qPrintable(l->objectName() + text->objectName()));
    }
    // The panel has an edge: its border pixels differ from its inside.
    const QImage shot = panel->grab().toImage();
    QVERIFY(shot.pixelColor(0, panel->height() / 2) != shot.pixelColor(3, panel->height() / 2));
}

// Tab walks the customer block in its tab order and then leaves it;
// the job's state box and the e-mail button come at the window's end.
void tst_TEGDESK_layout::tabWalksTheBlockInDesignOrder()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    const QStringList expected{"txtFname", "txtLname", "txtAddress", "txtCity", "txtState", "txtZip", "txtdate",
                               "txtphone", "txtWPhone", "txtCell", "txtPager", "txtFax", "txtEmail", "txtCompany",
                               "txtJobAddress", "txtJobCity", "txtJobState", "txtPlanNumber", "txtLotNumber",
                               "txtNotes"};
    desk->txtFname->setFocus(Qt::TabFocusReason);
    QStringList walked;
    for (int i = 0; i <= expected.size(); ++i) {
        QWidget *at = QApplication::focusWidget();
        while (at && !at->parentWidget()->objectName().isEmpty() && at->objectName().isEmpty())
            at = at->parentWidget();
        walked << (at ? at->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(walked.mid(0, expected.size()), expected);
    QCOMPARE(walked.last(), QStringLiteral("optLastName"));
    // The e-mail button, outside the sequence, follows the window's other controls.
    QStringList chain;
    for (QWidget *w = desk->txtNotes->nextInFocusChain(); w != desk->txtNotes; w = w->nextInFocusChain())
        chain << w->objectName();
    QVERIFY(chain.indexOf(QStringLiteral("cmdPricingMethod")) < chain.indexOf(QStringLiteral("cmdEmail")));

    // A state typed after the job city lands in the state box.
    desk->txtJobCity->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(desk->txtJobCity, QStringLiteral("Peoria"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("IL"));
    QCOMPARE(desk->txtJobState->text(), QStringLiteral("IL"));
    QVERIFY(desk->txtPlanNumber->text().isEmpty());
}

static int caretX(QLineEdit *box)
{
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

// A long address typed and left shows its start; nothing of it is lost.
void tst_TEGDESK_layout::longEmailShowsItsStartOnceLeft()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    // As long as the job file keeps.
    const QString address = QStringLiteral("christopher.vanderbilt@acmeroof.com");
    QCOMPARE(address.size(), 35);
    desk->txtEmail->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(desk->txtEmail, address);
    QVERIFY(caretX(desk->txtEmail) > desk->txtEmail->width() / 2);
    QTest::keyClick(desk->txtEmail, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), desk->txtCompany);
    QCOMPARE(desk->txtEmail->text(), address);
    QCOMPARE(desk->txtEmail->cursorPosition(), 0);
    QVERIFY(caretX(desk->txtEmail) < 8);
}

// The price-per-square panel's hide button as the user sees it under the
// program's style: a bold white X on red, its tip naming what it hides; the
// panel's own tip says how to move it. The button hides the panel.
void tst_TEGDESK_layout::pricePanelHideButtonIsWhiteOnRed()
{
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    clickCell(desk->Grid, 10, 3);
    QVERIFY(desk->PicDisplayPPs->isVisible());
    ClikpadButton *hide = desk->cmdHidePicDisplayPPs;
    QVERIFY(hide->isVisible());
    // The style shades the face: most of it is red, the X white.
    const QImage shot = hide->grab().toImage();
    int red = 0, white = 0, inside = 0;
    for (int y = 2; y < shot.height() - 2; ++y)
        for (int x = 2; x < shot.width() - 2; ++x) {
            const QColor c = shot.pixelColor(x, y);
            ++inside;
            red += c.red() > 200 && c.red() - c.green() > 90 && c.red() - c.blue() > 90;
            white += c.red() > 220 && c.green() > 220 && c.blue() > 220;
        }
    QVERIFY2(red * 2 > inside, qPrintable(QStringLiteral("%1 of %2").arg(red).arg(inside)));
    QVERIFY2(white >= 6, qPrintable(QString::number(white)));
    QCOMPARE(hide->Caption(), QStringLiteral("X"));
    QCOMPARE(hide->font().family(), QStringLiteral("Tahoma"));
    QVERIFY(hide->font().bold());
    QCOMPARE(hide->ToolTipText(), QStringLiteral("Hide Price per square"));
    QVERIFY(hide->balloonTip());
    QCOMPARE(hide->balloonTip()->text(), QStringLiteral("Hide Price per square"));
    QCOMPARE(desk->PicDisplayPPs->toolTip(), QStringLiteral("  To reposition drag by the border  "));
    QTest::mouseClick(hide, Qt::LeftButton);
    QVERIFY(!desk->PicDisplayPPs->isVisible());
    QVERIFY(boxes.asked().isEmpty());
}

// The price-per-square panel's title and pitch line as drawn: bold Arial
// in blue, the title on light grey, and the longest pitch line (a steep
// pitch, tear-off of over three layers and sheathing) whole, apart from the
// boxes beside it, and "Over 3 Layers" whole in its list.
void tst_TEGDESK_layout::pricePanelTitleAndPitchLineInTheirTypeWhole()
{
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    clickCell(desk->Grid, 10, 3);
    QVERIFY(desk->PicDisplayPPs->isVisible());
    QTest::mouseClick(desk->ckTearoff, Qt::LeftButton, {}, QPoint(5, desk->ckTearoff->height() / 2));
    pick(desk->cboLayers, QStringLiteral("Over 3 Layers"));
    QTest::mouseClick(desk->ckSheathing, Qt::LeftButton, {}, QPoint(5, desk->ckSheathing->height() / 2));
    pick(desk->cboPitch, QStringLiteral("14/12 Pitch"));
    QCoreApplication::processEvents();
    QCOMPARE(desk->lblPitchTotPrice->Caption(),
             QStringLiteral(" Roof Pitch  Over 12/12,   Tearoff Over 3 Layers,   Install Sheathing"));
    QVERIFY(boxes.asked().isEmpty());

    struct Look {
        Label *label;
        qreal points;
    };
    for (const Look &look : {Look{desk->Label27, 12.0}, Look{desk->lblPitchTotPrice, 9.75}}) {
        Label *l = look.label;
        const QString name = l->objectName();
        QCOMPARE(l->font().family(), QStringLiteral("Arial"));
        QCOMPARE(l->font().pointSizeF(), look.points);
        QVERIFY(l->font().bold());
        const QImage shot = l->grab().toImage();
        const QRect ink = inkIn(shot, shot.rect().adjusted(-2, -2, 3, 3));
        QVERIFY2(!ink.isEmpty(), qPrintable(name));
        // Every glyph drawn: the ink spans the caption's glyphs.
        const double glyphs = QFontMetricsF(DesignFonts::drawable(l->font(), l))
                                  .tightBoundingRect(l->Caption().trimmed()).width();
        QVERIFY2(std::abs(ink.width() - glyphs) <= 2,
                 qPrintable(QStringLiteral("%1: ink %2, glyphs %3").arg(name).arg(ink.width()).arg(glyphs)));
        // The ink is blue.
        int blue = 0, other = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                    ++blue;
                else if (c.red() < 150 && c.green() < 150 && std::abs(c.red() - c.blue()) < 40)
                    ++other; // dark and not blue: black or grey type
            }
        QVERIFY2(blue > 50 && other == 0, qPrintable(QStringLiteral("%1: %2 blue, %3 other").arg(name).arg(blue).arg(other)));
    }
    const QImage title = desk->Label27->grab().toImage();
    QCOMPARE(title.pixelColor(1, 1), QColor(224, 224, 224));
    const QRect line = desk->lblPitchTotPrice->geometry();
    for (QWidget *box : std::initializer_list<QWidget *>{desk->ckTearoff, desk->cboLayers, desk->ckSheathing,
                                                         desk->lblLayers, desk->Label27, desk->GridTotalPrice})
        QVERIFY2(!line.intersects(box->geometry()), qPrintable(box->objectName()));
    // Every box of the panel gives its text the room it needs, the layers
    // list its longest entry; the arrows stand over the squares row by design.
    QStringList cut = TextRoom::cutTexts(desk->PicDisplayPPs);
    cut.removeIf([](const QString &e) { return e.startsWith(QLatin1String("GridTotalPrice: \"last row under cmdBottomRow")); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    auto *sheet = qobject_cast<QWidget *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
    QVERIFY(sheet);
    const QStringList sheetCut = TextRoom::cutTexts(sheet).filter(QStringLiteral("cboLayers"));
    QVERIFY2(sheetCut.isEmpty(), qPrintable(sheetCut.join(QLatin1Char('\n'))));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_layout)
#include "tst_TEGDESK_layout.moc"
