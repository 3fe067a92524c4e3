// The detail costing's material list under a real window manager, which
// frames the window only after it is shown and answers its resizes late.
#include "estimate/DeskFixture.h"

#include "costing/DetailCostLists.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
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

private:
    WindowManagerSync::Openbox m_windowManager;
    std::unique_ptr<DeskFixture> m_fixture;
};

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

QTEST_MAIN(tst_frmDetailCost_framed)
#include "tst_frmDetailCost_framed.moc"
