// Windows placed by the shared rule, opened the way a user opens them, on an
// X server with a real window manager, which frames a window only after it
// is shown.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "addressbook/frmPhone.h"
#include "app/cInifile.h"
#include "app/frmQuickStart.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/frmNumberDetails.h"
#include "estimate/frmPitchDetails.h"
#include "mail/frmCamera.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/screen.h"
#include "platform/help/HelpWindow.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookFolder.h"
#include "support/MenuClicks.h"
#include "support/ScreenFit.h"
#include "support/UnloadDetailCost.h"
#include "support/WindowManagerSync.h"

#include <QWindow>
#include <QtTest>

class tst_basCenterForm_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void addressBookByItsKey();
    void quickStartFromTheHelpMenu();
    void helpIndexFromTheHelpMenu();
    void cameraFromTheToolsMenu();
    void detailCostingByItsKey();
    void pricePerSquareByThePricingButton();
    void detailWindowsAtASavedPlaceOffTheWorkArea_data();
    void detailWindowsAtASavedPlaceOffTheWorkArea();
    void savedPlaceNearTheTopComesBackWhole_data();
    void savedPlaceNearTheTopComesBackWhole();

private:
    TEGDESK *openDesk();
    WindowManagerSync::Openbox m_windowManager;
    std::unique_ptr<DeskFixture> m_fixture;
};

namespace {
QRect workArea()
{
    return Screen::toPixels(Screen::workAreaTwips());
}

// Framed, placed again for the real frame, and whole: frame and controls.
// A place seen on the way there proves nothing: the window manager's answers
// to earlier moves may still be coming.
QStringList settledOffTheWorkArea(QWidget *window)
{
    // Whether it got there in time is told by what is checked below.
    static_cast<void>(QTest::qWaitFor([&] {
        return window->frameGeometry() != window->geometry() && workArea().contains(window->frameGeometry());
    }, 60000));
    QStringList off;
    if (!WindowManagerSync::settled(window))
        off << QStringLiteral("never settled");
    off << ScreenFit::offScreen(window, workArea());
    const QRect frame = window->frameGeometry();
    if (frame == window->geometry())
        off << QStringLiteral("never framed");
    else if (!workArea().contains(frame))
        off << QStringLiteral("real frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    return off;
}
} // namespace

void tst_basCenterForm_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_basCenterForm_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

void tst_basCenterForm_framed::cleanup()
{
    HelpWindow::closeAll();
    if (m_fixture)
        unloadDetailCostAnsweringNo();
    m_fixture.reset();
}

TEGDESK *tst_basCenterForm_framed::openDesk()
{
    m_fixture = std::make_unique<DeskFixture>();
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        qWarning("estimate window not active");
    return desk;
}

void tst_basCenterForm_framed::addressBookByItsKey()
{
    TEGDESK *desk = openDesk();
    useAddressBookFolder(gMyPath);
    Net::FakeConnectionProbe offline(false);
    QTest::keyClick(desk, Qt::Key_B, Qt::ControlModifier);
    auto *book = qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")));
    QVERIFY(book && book->isVisible());
    const QStringList off = settledOffTheWorkArea(book);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

void tst_basCenterForm_framed::quickStartFromTheHelpMenu()
{
    TEGDESK *desk = openDesk();
    QVERIFY(clickMenu(desk, desk->xxmnuHelp, desk->xxmnuQuickStart));
    auto *guide = qobject_cast<frmQuickStart *>(Forms::find(QStringLiteral("frmQuickStart")));
    QVERIFY(guide && guide->isVisible());
    const QStringList off = settledOffTheWorkArea(guide);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    // OK stays above the window's bottom edge.
    QVERIFY(guide->cmdExit->geometry().bottom() < guide->height());
}

void tst_basCenterForm_framed::helpIndexFromTheHelpMenu()
{
    TEGDESK *desk = openDesk();
    gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
    basNewFileName::UnPackFileFromResource(QStringLiteral("Tegwell.chm"), 119);
    QVERIFY(clickMenu(desk, desk->xxmnuHelp, desk->xxmnuHelpIndex));
    HelpWindow *help = HelpWindow::instance(false);
    QVERIFY(help && help->isVisible());
    const QStringList off = settledOffTheWorkArea(help);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

// The button has no frame; it stands wholly on the work area, near the
// estimate's top right.
void tst_basCenterForm_framed::cameraFromTheToolsMenu()
{
    TEGDESK *desk = openDesk();
    QVERIFY(clickMenu(desk, desk->xxmnuTools, desk->xxmnuFloatCamera));
    auto *camera = qobject_cast<frmCamera *>(Forms::find(QStringLiteral("frmCamera")));
    QVERIFY(camera && camera->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(camera, 60000));
    QVERIFY2(workArea().contains(camera->frameGeometry()), qPrintable(QStringLiteral("%1,%2").arg(camera->x()).arg(camera->y())));
    QVERIFY(desk->frameGeometry().intersects(camera->frameGeometry()));
}

// The arrow over a grid grows the window and shrinks it back: to the height
// the rule left, with the frame still on the work area.
void tst_basCenterForm_framed::detailCostingByItsKey()
{
    TEGDESK *desk = openDesk();
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QVERIFY(gDetailPricingMode);
    QTest::keyClick(desk, Qt::Key_F6);
    auto *costing = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(costing && costing->isVisible());
    QStringList off = settledOffTheWorkArea(costing);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    QCOMPARE(costing->frameGeometry().top(), workArea().top());
    const int placed = costing->height();
    costing->RightGrid->setRows(costing->RightGrid->Rows() + 60);
    // Compressed, expanded past what the work area holds, compressed again.
    QTest::mouseClick(costing->PicDetailCostUpDown, Qt::LeftButton);
    QCOMPARE(costing->height(), placed);
    QTest::mouseClick(costing->PicDetailCostUpDown, Qt::LeftButton);
    QVERIFY(costing->height() >= placed);
    off = settledOffTheWorkArea(costing);
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("expanded: ") + off.join(QLatin1Char('\n'))));
    QTest::mouseClick(costing->PicDetailCostUpDown, Qt::LeftButton);
    QCOMPARE(costing->height(), placed);
}

// A long price list: its arrow grows the window and shrinks it back to the
// height the rule left.
void tst_basCenterForm_framed::pricePerSquareByThePricingButton()
{
    TEGDESK *desk = openDesk();
    QByteArray prices = "[Long]\r\n";
    for (int k = 1; k <= 70; ++k)
        prices += QStringLiteral("Row%1=Item %1~%%2.00~%each\r\n").arg(k).toLatin1();
    m_fixture->write(QStringLiteral("PriceList.ini"), prices);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    auto *costing = qobject_cast<frmPricePerSqCosting *>(Forms::find(QStringLiteral("frmPricePerSqCosting")));
    QVERIFY(costing && costing->isVisible());
    const QStringList off = settledOffTheWorkArea(costing);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    // The list's last row stays above the window's bottom edge.
    const QRect list(costing->RightGrid->mapTo(costing, QPoint(0, 0)), costing->RightGrid->size());
    QVERIFY(list.bottom() < costing->height());
    const int placed = costing->height();
    QVERIFY(costing->PicPriceListUpDown->isVisible());
    QTest::mouseClick(costing->PicPriceListUpDown, Qt::LeftButton);
    const QStringList grown = settledOffTheWorkArea(costing);
    QVERIFY2(grown.isEmpty(), qPrintable(QStringLiteral("expanded: ") + grown.join(QLatin1Char('\n'))));
    QTest::mouseClick(costing->PicPriceListUpDown, Qt::LeftButton);
    QCOMPARE(costing->height(), placed);
}

void tst_basCenterForm_framed::detailWindowsAtASavedPlaceOffTheWorkArea_data()
{
    QTest::addColumn<QByteArray>("top");
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("above the screen") << QByteArray("-3000") << QByteArray("-9000");
    QTest::newRow("under the foot") << QByteArray("60000") << QByteArray("200");
    QTest::newRow("on a larger screen") << QByteArray("20000") << QByteArray("40000");
}

// A place saved in an earlier run, the windows opened from the toolbar.
void tst_basCenterForm_framed::detailWindowsAtASavedPlaceOffTheWorkArea()
{
    QFETCH(QByteArray, top);
    QFETCH(QByteArray, left);
    m_fixture = std::make_unique<DeskFixture>();
    m_fixture->write(QStringLiteral("Appsettings.ini"),
                     "[frmPitchDetails]\r\nTop=" + top + "\r\nLeft=" + left + "\r\n[frmNumberDetails]\r\nTop=" + top
                         + "\r\nLeft=" + left + "\r\n");
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::mouseClick(desk->cmdViewMeasurments, Qt::LeftButton);
    QTest::mouseClick(desk->cmdViewNumberColumns, Qt::LeftButton);
    for (const char *name : {"frmPitchDetails", "frmNumberDetails"}) {
        auto *w = qobject_cast<QWidget *>(Forms::find(QLatin1String(name)));
        QVERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w, 60000));
        // Frameless: the window is its frame. (Its grid's border lies past
        // the panel's edge by design.)
        const QRect at = w->frameGeometry();
        QVERIFY2(workArea().contains(at), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(QLatin1String(name))
                                                         .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
    }
}

void tst_basCenterForm_framed::savedPlaceNearTheTopComesBackWhole_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("at the screen's top") << QByteArray("Left=0\r\nTop=0\r\nWidth=6000\r\nHeight=4500\r\n");
    QTest::newRow("above the screen, larger than it")
        << QByteArray("Left=-3000\r\nTop=-3000\r\nWidth=40000\r\nHeight=40000\r\n");
    QTest::newRow("on a larger screen") << QByteArray("Left=30000\r\nTop=20000\r\nWidth=6000\r\nHeight=4500\r\n");
}

// A place kept in Appsettings.ini by an earlier run comes back whole, frame
// and all; saved again and read in a fresh window, it comes back unmoved.
void tst_basCenterForm_framed::savedPlaceNearTheTopComesBackWhole()
{
    QFETCH(QByteArray, stored);
    m_fixture = std::make_unique<DeskFixture>();
    m_fixture->write(QStringLiteral("Appsettings.ini"), "[Saved]\r\nMaximised=0\r\n" + stored);
    cInifile ini;
    ini.setPath(m_fixture->path(QStringLiteral("Appsettings.ini")));
    ini.setSection(QStringLiteral("Saved"));
    QRect first;
    {
        QWidget w;
        ini.LoadFormPosition(&w, 3000, 2000);
        w.show();
        const QStringList off = settledOffTheWorkArea(&w);
        QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
        first = w.geometry();
        ini.SaveFormPosition(&w);
    }
    QWidget again;
    ini.LoadFormPosition(&again, 3000, 2000);
    again.show();
    const QStringList off = settledOffTheWorkArea(&again);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    QCOMPARE(again.geometry(), first);
}

TEGWELL_TEST_MAIN(tst_basCenterForm_framed)
#include "tst_basCenterForm_framed.moc"
