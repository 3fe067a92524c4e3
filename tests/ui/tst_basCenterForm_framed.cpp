// Windows placed by the shared rule, opened the way a user opens them, on an
// X server with a real window manager, which frames a window only after it
// is shown.
#include "estimate/DeskFixture.h"

#include "addressbook/frmPhone.h"
#include "app/frmQuickStart.h"
#include "mail/frmCamera.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/screen.h"
#include "platform/help/HelpWindow.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookFolder.h"
#include "support/MenuClicks.h"
#include "support/ScreenFit.h"

#include <QProcess>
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

private:
    TEGDESK *openDesk();
    QProcess m_windowManager;
    std::unique_ptr<DeskFixture> m_fixture;
};

namespace {
QRect workArea()
{
    return Screen::toPixels(Screen::workAreaTwips());
}

// Framed, placed again for the real frame, and whole: frame and controls.
QStringList settledOffTheWorkArea(QWidget *window)
{
    QTest::qWaitFor([&] {
        return window->frameGeometry() != window->geometry() && workArea().contains(window->frameGeometry());
    }, 5000);
    QCoreApplication::processEvents();
    QStringList off = ScreenFit::offScreen(window, workArea());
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
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY2(m_windowManager.waitForStarted(), "openbox did not start");
    QWidget probe;
    probe.resize(200, 100);
    probe.show();
    QVERIFY(QTest::qWaitFor([&] { return !probe.windowHandle()->frameMargins().isNull(); }, 10000));
}

void tst_basCenterForm_framed::cleanupTestCase()
{
    m_windowManager.terminate();
    m_windowManager.waitForFinished();
}

void tst_basCenterForm_framed::cleanup()
{
    HelpWindow::closeAll();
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
    QVERIFY(QTest::qWaitForWindowExposed(camera));
    QVERIFY2(workArea().contains(camera->frameGeometry()), qPrintable(QStringLiteral("%1,%2").arg(camera->x()).arg(camera->y())));
    QVERIFY(desk->frameGeometry().intersects(camera->frameGeometry()));
}

QTEST_MAIN(tst_basCenterForm_framed)
#include "tst_basCenterForm_framed.moc"
