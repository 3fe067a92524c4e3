// The detail costing's material list under a real window manager, which
// frames the window only after it is shown and answers its resizes late.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "costing/DetailCostLists.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/screen.h"
#include "support/ActiveWindow.h"
#include "support/ScreenFit.h"
#include "support/UnloadDetailCost.h"
#include "support/WindowManagerSync.h"

#include <QtTest>

using namespace DetailCostLists;

class tst_frmDetailCost_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void expandedMaterialListReadsInFront_data();
    void expandedMaterialListReadsInFront();
    void freshMaterialListShowsItsTotal_data();
    void freshMaterialListShowsItsTotal();
    void footListsShowWholeOnTheScreen_data();
    void footListsShowWholeOnTheScreen();

private:
    WindowManagerSync::Openbox m_windowManager;
    std::unique_ptr<DeskFixture> m_fixture;
    frmDetailCost *openedByItsKey(bool byGo = false);
};

// Opened from the estimate by its option and key (or its Go button), as
// the window manager leaves it.
frmDetailCost *tst_frmDetailCost_framed::openedByItsKey(bool byGo)
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return nullptr;
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    if (byGo)
        QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    else
        QTest::keyClick(desk, Qt::Key_F6);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    return w && showActive(w) && WindowManagerSync::settled(w) ? w : nullptr;
}

void tst_frmDetailCost_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_frmDetailCost_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

void tst_frmDetailCost_framed::cleanup()
{
    if (m_fixture)
        unloadDetailCostAnsweringNo();
    m_fixture.reset();
}

void tst_frmDetailCost_framed::expandedMaterialListReadsInFront_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("lines");
    QTest::newRow("twenty metals") << QStringLiteral("Metals-Flashings") << 20;
    QTest::newRow("sixty lines") << QStringLiteral("Long") << 60;
}

// Opened by its option and key, a price list picked and its lines moved
// across by ">": the arrow compresses the list and expands it again, click
// after click. Expanded, once the window manager has settled the window,
// every row and the total row read in front of the panels below (a list
// the screen cannot hold scrolls) and the frame stays on the work area.
void tst_frmDetailCost_framed::expandedMaterialListReadsInFront()
{
    QFETCH(QString, list);
    QFETCH(int, lines);
    m_fixture = std::make_unique<DeskFixture>();
    usePriceLists();
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w && showActive(w));
    QVERIFY(WindowManagerSync::settled(w));
    const int opened = w->height();
    pickPriceList(w, list);
    moveLinesAcross(w, lines);
    if (QTest::currentTestFailed())
        return;
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    for (int click = 1; click <= 4; ++click) {
        const QString at = QStringLiteral("click %1").arg(click);
        QTest::mouseClick(w->PicDetailCostUpDown, Qt::LeftButton);
        QVERIFY2(WindowManagerSync::settled(w), qPrintable(at));
        const bool expanded = click % 2 == 0;
        QVERIFY2(showsArrow(w->PicDetailCostUpDown, expanded), qPrintable(at));
        if (expanded) {
            const QString bad = unreadableRows(w, w->RightGrid, {2, 4});
            QVERIFY2(bad.isEmpty(), qPrintable(at + QStringLiteral(": ") + bad));
        } else {
            QCOMPARE(w->height(), opened);
        }
        const QStringList off = ScreenFit::offScreen(w, area);
        QVERIFY2(off.isEmpty(), qPrintable(at + QStringLiteral(": ") + off.join(u' ')));
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(at));
    }
}

void tst_frmDetailCost_framed::freshMaterialListShowsItsTotal_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("no sales tax") << QByteArray();
    QTest::newRow("sales tax") << QByteArray("[DetailCost]\r\nAddSalesTax=True\r\n");
}

// A fresh window on a screen that holds it short: every row of the material
// list, its total included, reads at once, above the Add and Clear buttons,
// which cover no list; the foot lists show every row of theirs.
void tst_frmDetailCost_framed::freshMaterialListShowsItsTotal()
{
    QFETCH(QByteArray, settings);
    m_fixture = std::make_unique<DeskFixture>();
    m_fixture->write(QStringLiteral("Appsettings.ini"), settings);
    frmDetailCost *w = openedByItsKey();
    QVERIFY(w);
    const QString faults = freshListFaults(w);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    QVERIFY(w->RightGrid->geometry().bottom() < w->cmdAddToMaterialList->y());
    QVERIFY(Screen::toPixels(Screen::workAreaTwips()).contains(w->frameGeometry()));
}

void tst_frmDetailCost_framed::footListsShowWholeOnTheScreen_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("whole");
    QTest::newRow("Misc/Other, 11 lines") << QStringLiteral("GridSubContract") << 11 << true;
    QTest::newRow("labour, 13 lines") << QStringLiteral("LaborGrid") << 13 << true;
    QTest::newRow("Misc/Other, 40 lines") << QStringLiteral("GridSubContract") << 40 << false;
    QTest::newRow("labour, 40 lines") << QStringLiteral("LaborGrid") << 40 << false;
}

// Lines typed into a foot list where the window cannot grow to hold them:
// the window stops at the work area and the panel rises over the upper
// grids, no higher than the material caption, so that every row of a list
// the screen holds shows at once; a longer one scrolls inside a panel that
// ends above the window's bottom. Its arrow folds the panel back to its
// place and the window to the height it opened at, and unfolds it again.
void tst_frmDetailCost_framed::footListsShowWholeOnTheScreen()
{
    QFETCH(QString, grid);
    QFETCH(int, lines);
    QFETCH(bool, whole);
    m_fixture = std::make_unique<DeskFixture>();
    m_fixture->write(QStringLiteral("Appsettings.ini"), "[DetailCost]\r\nAddSalesTax=True\r\nAddPayRollTax=True\r\n");
    frmDetailCost *w = openedByItsKey(true);
    QVERIFY(w);
    const bool labour = grid == QLatin1String("LaborGrid");
    FlexGrid *g = labour ? w->LaborGrid : w->GridSubContract;
    QWidget *panel = labour ? static_cast<QWidget *>(w->PicLabor) : w->PicSubContract;
    PictureBox *arrow = labour ? w->PicLaborUpDown : w->PicSubContractUpDown;
    const int opened = w->height();
    const int startTop = panel->y();
    typeLines(g, labour ? w->txtLabor : w->txtSubcontract, lines);
    if (QTest::currentTestFailed())
        return;
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    QWidget *client = w->centralWidget();
    const auto check = [&](const char *when) {
        QVERIFY2(WindowManagerSync::settled(w), when);
        QVERIFY2(area.contains(w->frameGeometry()), when);
        QVERIFY2(panel->geometry().bottom() < client->height(), when);
        QVERIFY2(panel->y() >= w->lblMaterialDetailCost->y(), when);
        QVERIFY2(g->verticalScrollBar()->isVisible() != whole, when);
        const QString bad = unreadableRows(w, g, {2, 4});
        QVERIFY2(bad.isEmpty(), qPrintable(QString::fromLatin1(when) + QStringLiteral(": ") + bad));
        QVERIFY2(showsArrow(arrow, true), when);
    };
    check("typed");
    if (QTest::currentTestFailed())
        return;
    // Where it keeps its place, the window grew to hold it.
    QVERIFY(panel->y() < startTop || w->height() > opened);
    QTest::mouseClick(arrow, Qt::LeftButton);
    QVERIFY(WindowManagerSync::settled(w));
    QVERIFY(showsArrow(arrow, false));
    QCOMPARE(panel->y(), startTop);
    QCOMPARE(w->height(), opened);
    QTest::mouseClick(arrow, Qt::LeftButton);
    check("unfolded");
    if (QTest::currentTestFailed())
        return;
    // Hidden by Esc and shown again by Go, it stands as it was left.
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    QVERIFY(showActive(w));
    check("shown again");
}

TEGWELL_TEST_MAIN(tst_frmDetailCost_framed)
#include "tst_frmDetailCost_framed.moc"
