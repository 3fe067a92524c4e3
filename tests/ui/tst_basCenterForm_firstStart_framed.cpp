// The estimate as the program first starts it, under a real window manager
// on a machine kept busy, so that the manager's answers come late and in any
// order: several starts (a hundred with TEGWELL_BUSY_REPEATS=100), each in a
// fresh home with OK clicked on the quick start guide, and each time the
// estimate's frame, title bar and all, on the work area, as Qt tells it and
// as the X server has it.
#include "app/frmQuickStart.h"
#include "app/globals.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "platform/system/msgbox.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/BusyMachine.h"
#include "support/WindowManagerSync.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <vector>

class tst_basCenterForm_firstStart_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartsOnABusyMachine();

private:
    WindowManagerSync::Openbox m_windowManager;
};

namespace {

QRect workArea()
{
    return Screen::toPixels(Screen::workAreaTwips());
}

// Clicks OK on the quick start guide once it shows, as the user does.
class ClickOkOnTheGuide : public QObject {
public:
    ClickOkOnTheGuide()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *guide = qobject_cast<frmQuickStart *>(QApplication::activeModalWidget());
            // Once it is on the screen and framed, where a user sees it.
            if (guide && (framed(guide) || m_waited.hasExpired(5000))) {
                m_poll.stop();
                QTest::mouseClick(guide->cmdExit, Qt::LeftButton);
            }
        });
        m_poll.start(10);
        m_waited.start();
    }

private:
    QTimer m_poll;
    QElapsedTimer m_waited;

    static bool framed(const QWidget *window)
    {
        const QRect frame = WindowManagerSync::frameOnServer(window);
        return window->windowHandle()->isExposed() && !frame.isNull()
               && frame.top() < qRound(window->geometry().y() * window->devicePixelRatioF());
    }
};

// What is wrong with the estimate's place once the window manager is done
// with it: nothing when its frame lies on the work area.
QStringList misplaced(const QWidget *desk)
{
    // Whether it got framed in time is told by what is checked below.
    static_cast<void>(QTest::qWaitFor([&] { return desk->frameGeometry() != desk->geometry(); }, 10000));
    QStringList wrong;
    if (!WindowManagerSync::settled(desk))
        wrong << QStringLiteral("never settled");
    const QRect frame = desk->frameGeometry();
    if (frame == desk->geometry())
        wrong << QStringLiteral("never framed");
    else if (!workArea().contains(frame))
        wrong << QStringLiteral("frame ") + rectText(frame) + QStringLiteral(" off the work area ") + rectText(workArea());
    const QRect onServer = WindowManagerSync::frameOnServer(desk);
    if (!WindowManagerSync::workAreaOnServer().contains(onServer))
        wrong << QStringLiteral("the X server's frame ") + rectText(onServer) + QStringLiteral(" off the work area ")
                     + rectText(WindowManagerSync::workAreaOnServer());
    // Qt's frame is the one the X server has, not one guessed while framing.
    const qreal scale = desk->windowHandle()->devicePixelRatio();
    if (std::abs(qRound(frame.top() * scale) - onServer.top()) > 1
        || std::abs(qRound(frame.left() * scale) - onServer.left()) > 1)
        wrong << QStringLiteral("Qt's frame ") + rectText(frame) + QStringLiteral(" where the X server has ")
                     + rectText(onServer);
    return wrong;
}

} // namespace

void tst_basCenterForm_firstStart_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
    components::setFolder(TEGWELL_COMPONENTS_DIR);
}

void tst_basCenterForm_firstStart_framed::cleanupTestCase()
{
    startFreshRun();
    components::setFolder(QString());
    m_windowManager.stop();
}

void tst_basCenterForm_firstStart_framed::firstStartsOnABusyMachine()
{
    const int starts = busyRepeats(5);
    QStringList failures;
    QElapsedTimer took;
    took.start();
    {
        BusyMachine busy;
        for (int start = 1; start <= starts; ++start) {
            QTemporaryDir home;
            Folders::FakeFolders folders(home.filePath(QStringLiteral("prog")),
                                         home.filePath(QStringLiteral("Documents")), home.path());
            QDir().mkpath(home.filePath(QStringLiteral("prog")));
            gMyPath.clear();
            gDataRoot.clear();
            ScriptedMessageBoxes boxes;
            ClickOkOnTheGuide ok;
            QStringList wrong;
            if (!Main()) {
                wrong << QStringLiteral("the start failed");
            } else {
                auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
                if (!gFirstRun)
                    wrong << QStringLiteral("not a first start");
                if (!desk || !desk->isVisible())
                    wrong << QStringLiteral("no estimate shown");
                else
                    wrong << misplaced(desk);
            }
            for (const AskedBox &box : boxes.asked())
                wrong << QStringLiteral("asked: ") + box.prompt;
            if (!wrong.isEmpty())
                failures << QStringLiteral("start %1: ").arg(start) + wrong.join(QStringLiteral("; "));
            startFreshRun();
        }
    }
    qInfo("%d first starts took %lld ms", starts, took.elapsed());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

TEGWELL_TEST_MAIN(tst_basCenterForm_firstStart_framed)
#include "tst_basCenterForm_firstStart_framed.moc"
