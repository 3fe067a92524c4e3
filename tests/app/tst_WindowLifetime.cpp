// Windows and the events of every thread, through the program's own
// application object: events of Qt's own threads pass it safely while the
// GUI thread's pass it too; a window closed or unloaded while a wait runs
// for it (a message box, a pause, a mail wait) goes only once the code that
// waits has returned; the estimate's close takes every other window, also
// those whose unload takes others; a window is never unloaded under its own
// constructor, and an error report mailed from there holds nothing.
#include "app/DeploySettings.h"
#include "app/ErrorMailSettings.h"
#include "app/TegwellApplication.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "addressbook/frmPhone.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "mail/frmMain.h"
#include "options/frmDownLoad.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/system/httprequest.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/system/smtp.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/HttpsTestServer.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"

#include <QPushButton>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstring>

namespace {

// An object of a worker thread that keeps its own timer busy.
class Busy : public QObject {
public:
    std::atomic<int> events{0};
    bool throwOnce = false;

protected:
    void timerEvent(QTimerEvent *) override
    {
        ++events;
        if (std::exchange(throwOnce, false))
            throw AppError(6, QStringLiteral("Overflow in a worker"));
    }
};

// Records which threads an application-wide filter runs on.
class ThreadRecorder : public QObject {
public:
    std::atomic<int> offGui{0};
    std::atomic<int> calls{0};

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++calls;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offGui;
        return false;
    }
};

// What the code that waited found when its wait returned.
struct AfterWait {
    bool returned = false;
    bool windowThere = false;
    bool windowLoaded = true;
};

} // namespace

// A window of the program's kind: loaded by name, deleted when closed (as
// the writer, the e-mail and the ideas windows are), Esc closes it. Its
// button runs a wait; what comes after the wait reads the window again.
class frmWaiting : public QWidget {
    Q_OBJECT
public:
    QPushButton *cmdGo;
    std::function<void()> wait;
    AfterWait after;

    frmWaiting() : QWidget(nullptr, Qt::Window)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        cmdGo = new QPushButton(QStringLiteral("Go"), this);
        cmdGo->setObjectName(QStringLiteral("cmdGo"));
        connect(cmdGo, &QPushButton::clicked, this, [this] {
            const QPointer<frmWaiting> self(this);
            AfterWait *record = &after;
            const std::function<void()> run = wait;
            run();
            // Only through the guard: on a deleted window this is the fault.
            record = self ? &self->after : nullptr;
            if (record) {
                record->returned = true;
                record->windowThere = true;
                record->windowLoaded = Forms::isLoaded(self);
            } else {
                ++s_deletedUnderWait;
            }
        });
        resize(300, 200);
    }
    static inline int s_deletedUnderWait = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }
};

class tst_WindowLifetime : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void otherThreadsEventsPassTheApplication();
    void updateCheckRepeatedAndClosedMidway();
    void windowClosedDuringItsWait_data();
    void windowClosedDuringItsWait();
    void estimateCloseTakesWindowsThatUnloadEachOther_data();
    void estimateCloseTakesWindowsThatUnloadEachOther();
    void worksheetLoadErrorMailedWhileTheEstimateCloses_data();
    void worksheetLoadErrorMailedWhileTheEstimateCloses();

private:
    TempFolder m_dir;
    TEGDESK *openEstimate();
};

void tst_WindowLifetime::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat", "Paragraphs.rtf"}));
    gFirstRun = false;
    gSaveByMode = 1;
    gToolTipsOn = false;
    gDocWindowMayClose = false;
    gStartingUp = false;
    frmWaiting::s_deletedUnderWait = 0;
    TEGDESK::setModalRunner([](QDialog *) {});
}

void tst_WindowLifetime::cleanup()
{
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY_WITH_TIMEOUT(!basErrorHandler::ReportsOnTheirWay(), 60000);
    ErrorMailSettings::setCurrent({});
    DeploySettings::setCurrent({});
    TEGDESK::setModalRunner({});
    gDocWindowMayClose = false;
}

TEGDESK *tst_WindowLifetime::openEstimate()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    return desk;
}

// Threads with event loops of their own deliver through the application
// object for seconds while the GUI thread does the same; a handler that
// fails on a worker is written down and shown on the GUI thread. The
// application-wide filters never run for another thread's events.
void tst_WindowLifetime::otherThreadsEventsPassTheApplication()
{
    auto *recorder = new ThreadRecorder;
    qApp->installEventFilter(recorder);
    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<Busy *> workers;
    for (int i = 0; i < 4; ++i) {
        auto thread = std::make_unique<QThread>();
        auto *busy = new Busy;
        busy->moveToThread(thread.get());
        QObject::connect(thread.get(), &QThread::finished, busy, &QObject::deleteLater);
        thread->start();
        QMetaObject::invokeMethod(busy, [busy] { busy->startTimer(0); }, Qt::QueuedConnection);
        workers.push_back(busy);
        threads.push_back(std::move(thread));
    }
    workers.front()->throwOnce = true;
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    // The GUI thread meanwhile: timers, and windows loaded and unloaded
    // under their own events.
    int guiEvents = 0;
    QTimer gui;
    QObject::connect(&gui, &QTimer::timeout, &gui, [&] {
        ++guiEvents;
        frmWaiting *w = Forms::get<frmWaiting>();
        QTimer::singleShot(0, w, [w] { Forms::unload(w); });
    });
    gui.start(0);
    // Seconds of it, and on a slow machine on until enough has passed both
    // ways: what is checked is what happened, not how fast.
    const auto deliveredNow = [&] {
        int n = 0;
        for (Busy *busy : workers)
            n += busy->events;
        return n;
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2500 || ((deliveredNow() <= 1000 || guiEvents <= 100) && clock.elapsed() < 120'000))
        QTest::qWait(20);
    gui.stop();
    const int delivered = deliveredNow();
    for (auto &thread : threads) {
        thread->quit();
        QVERIFY(thread->wait(10000));
    }
    qApp->removeEventFilter(recorder);
    const int filtered = recorder->calls;
    const int filteredOffGui = recorder->offGui;
    delete recorder;
    qInfo("%d events on the workers, %d on the GUI thread", delivered, guiEvents);
    QVERIFY(delivered > 1000);
    QVERIFY(guiEvents > 100);
    QVERIFY(filtered > 0);
    QCOMPARE(filteredOffGui, 0);
    // The worker's failure: a line in error.log, its box on the GUI thread.
    QTRY_COMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked().first().prompt.contains(QStringLiteral("Overflow in a worker")));
    QVERIFY(fileBytes(gDataRoot + QStringLiteral("/error.log")).contains("6 Overflow in a worker"));
    QTRY_VERIFY(!IsFormLoaded(QStringLiteral("frmWaiting")));
}

// The update window checks the version against a real HTTPS server again
// and again, its answers coming from Qt's network thread; some of the times
// the window is closed while the server is slow to answer.
void tst_WindowLifetime::updateCheckRepeatedAndClosedMidway()
{
    HttpsTestServer server;
    const HttpRequest::ExtraTrust trust({HttpsTestServer::certificatePem()});
    DeploySettings d;
    d.updateHost = server.base();
    DeploySettings::setCurrent(d);
    gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
    ScriptedMessageBoxes boxes;
    for (int round = 0; round < 12; ++round) {
        const bool slow = round % 3 == 2;
        HttpsTestServer::Answer version(200, "1009\r\n");
        version.stallMidBody = slow;
        server.set("/Textfiles/QZV.txt", version);
        gNewVersionAvailable = false;
        gCheckUpdatesNow = true;
        QPointer<frmDownLoad> w = Forms::get<frmDownLoad>();
        w->show();
        if (slow) {
            QTRY_VERIFY_WITH_TIMEOUT(server.requests.size() == round + 1, 30000);
            QTest::qWait(50);
            w->close();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(w->cmdDownloadMinor->isVisibleTo(w), 30000);
            QTest::mouseClick(w->cmdExit, Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!IsFormLoaded(QStringLiteral("frmDownLoad")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 30000);
    }
    QCOMPARE(server.requests.size(), 12);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_WindowLifetime::windowClosedDuringItsWait_data()
{
    QTest::addColumn<QString>("wait");
    QTest::addColumn<QString>("close");
    for (const char *wait : {"message box", "pause", "mail"})
        for (const char *close : {"close box", "Esc", "estimate's File Exit", "unloaded by code"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(wait, close))) << wait << close;
}

// The window's own click runs the wait; the window is closed meanwhile. It
// leaves the screen and the loaded windows at once, the code after the wait
// still finds it, and it is deleted once the click is over.
void tst_WindowLifetime::windowClosedDuringItsWait()
{
    QFETCH(QString, wait);
    QFETCH(QString, close);
    TEGDESK *desk = openEstimate();
    QPointer<frmWaiting> w = Forms::get<frmWaiting>();
    w->show();
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Real boxes, answered by key; one beyond the first is answered by Esc.
    KeyedBoxes keys(wait == QLatin1String("message box") ? QList<Qt::Key>{Qt::Key_Return} : QList<Qt::Key>{});
    // Set as the pause or the mail begins: a timer fires from then on only
    // in the wait's own event loop.
    bool waiting = false;
    if (wait == QLatin1String("message box")) {
        w->wait = [] { MsgBox(QStringLiteral("Carry on?"), MsgBoxStyle::vbOKOnly); };
    } else if (wait == QLatin1String("pause")) {
        w->wait = [&waiting] {
            waiting = true;
            Clock::pause(600);
        };
    } else {
        w->wait = [&silent, &waiting] {
            waiting = true;
            SmtpClient client;
            SmtpClient::Settings s;
            s.host = QStringLiteral("127.0.0.1");
            s.port = silent.serverPort();
            s.timeoutMs = 600;
            client.setSettings(s);
            MailMessage mail;
            mail.from = QStringLiteral("a@example.test");
            mail.to = {QStringLiteral("b@example.test")};
            mail.setText(QStringLiteral("x"));
            client.sendAndWait(mail, 600);
        };
    }
    bool closedDuringWait = false;
    bool hiddenAtOnce = false;
    bool unloadedAtOnce = false;
    // Once the wait runs: the box is up, or the pause or the mail has begun.
    QTimer during;
    during.setInterval(0);
    connect(&during, &QTimer::timeout, w, [&, w] {
        const bool boxUp = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!boxUp && !waiting)
            return;
        during.stop();
        closedDuringWait = w && !w->after.returned;
        if (close == QLatin1String("close box"))
            w->close();
        else if (close == QLatin1String("Esc"))
            QTest::keyClick(w, Qt::Key_Escape);
        else if (close == QLatin1String("estimate's File Exit"))
            desk->findChild<QAction *>(QStringLiteral("xxmnuExit"))->trigger();
        else
            Forms::unload(w);
        hiddenAtOnce = w && !w->isVisible();
        unloadedAtOnce = !IsFormLoaded(QStringLiteral("frmWaiting"));
    });
    during.start();
    QTest::mouseClick(w->cmdGo, Qt::LeftButton);
    QVERIFY(closedDuringWait);
    QCOMPARE(frmWaiting::s_deletedUnderWait, 0);
    QVERIFY(hiddenAtOnce);
    // An unload leaves the loaded windows at once; a close box leaves them
    // when Qt asks for the window's deletion.
    if (close == QLatin1String("estimate's File Exit") || close == QLatin1String("unloaded by code"))
        QVERIFY(unloadedAtOnce);
    QVERIFY(w);
    QVERIFY(w->after.returned);
    QVERIFY(!w->after.windowLoaded);
    // Once the click is over, the window goes.
    QTRY_VERIFY(w.isNull());
    QCOMPARE(Forms::waitingToGo(), 0);
}

void tst_WindowLifetime::estimateCloseTakesWindowsThatUnloadEachOther_data()
{
    QTest::addColumn<bool>("menu"); // File › Exit, otherwise the close box
    QTest::newRow("close box") << false;
    QTest::newRow("File Exit") << true;
}

// The detail costing, the worksheet, the writer, the address book and the
// e-mail window are open when the estimate closes; an earlier window's unload
// takes later ones with it.
void tst_WindowLifetime::estimateCloseTakesWindowsThatUnloadEachOther()
{
    QFETCH(bool, menu);
    TEGDESK *desk = openEstimate();
    QList<QPointer<QWidget>> windows{Forms::get<frmNewPricePerSq>(), Forms::get<frmDetailCost>(),
                                     Forms::get<frmRichText>(), Forms::get<frmPhone>(), Forms::get<frmMain>()};
    // The worksheet (the oldest, the first the estimate's unload reaches)
    // takes all the others still loaded when it goes; what they leave in
    // memory is taken by other data at once, as it would be in a busy
    // program, so that a loop that still holds one of them fails.
    std::vector<std::unique_ptr<char[]>> reused;
    const std::vector<size_t> sizes{sizeof(frmDetailCost), sizeof(frmRichText), sizeof(frmPhone), sizeof(frmMain)};
    bool taken = false;
    for (const QPointer<QWidget> &w : windows)
        QVERIFY(w);
    connect(windows.first(), &QObject::destroyed, this, [&] {
        taken = true;
        for (const QPointer<QWidget> &other : Forms::loaded())
            if (other && other->objectName() != QLatin1String("TEGDESK"))
                Forms::unload(other);
        for (size_t size : sizes) {
            reused.emplace_back(new char[size]);
            std::memset(reused.back().get(), 0x5a, size);
        }
    });
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
    const QPointer<TEGDESK> estimate(desk);
    if (menu)
        desk->findChild<QAction *>(QStringLiteral("xxmnuExit"))->trigger();
    else
        desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(taken);
    for (const QPointer<QWidget> &w : windows)
        QVERIFY(w.isNull());
    QVERIFY(Forms::loaded().isEmpty() || Forms::loaded() == QList<QPointer<QWidget>>{estimate.data()});
}

void tst_WindowLifetime::worksheetLoadErrorMailedWhileTheEstimateCloses_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("close box") << false;
    QTest::newRow("File Exit") << true;
}

// The worksheet's load fails (its grid file cannot be read) and the failure
// is reported to a mail server that does not answer; the estimate closes
// while the load's error box is up. The load is not held by the mail, and
// the worksheet is never unloaded under its constructor.
void tst_WindowLifetime::worksheetLoadErrorMailedWhileTheEstimateCloses()
{
    QFETCH(bool, menu);
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    ErrorMailSettings cfg;
    cfg.host = QStringLiteral("127.0.0.1");
    cfg.port = silent.serverPort();
    cfg.mailbox = QStringLiteral("support@example.test");
    // Longer than the load takes on a loaded machine: a load that waited
    // for the mail would find it over.
    cfg.timeoutSeconds = 20;
    ErrorMailSettings::setCurrent(cfg);
    Net::FakeConnectionProbe online(true);
    // A folder where the grid file should be: it cannot be read.
    QVERIFY(QDir().mkpath(gMyPath + QStringLiteral("/PPSNumbers.dat")));
    TEGDESK *desk = openEstimate();
    // The load's error box is a real one, answered by key once the estimate
    // has been closed under it.
    KeyedBoxes keys({Qt::Key_Return});
    bool loading = false;
    bool closedUnderItsLoad = false;
    bool sheetGoneUnderItsLoad = false;
    bool closed = false;
    QTimer during;
    during.setInterval(0);
    connect(&during, &QTimer::timeout, desk, [&] {
        if (!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            return;
        during.stop();
        const QPointer<QWidget> sheet = Forms::find(QStringLiteral("frmNewPricePerSq"));
        closedUnderItsLoad = loading && sheet;
        if (menu)
            desk->findChild<QAction *>(QStringLiteral("xxmnuExit"))->trigger();
        else
            desk->close();
        closed = true;
        sheetGoneUnderItsLoad = closedUnderItsLoad && sheet.isNull();
    });
    during.start();
    loading = true;
    desk->xxmnuPricePerSq->trigger();
    loading = false;
    // The load went on without waiting for the mail server: a report is
    // still on its way, or none reached the server (one the load waited for
    // would be over, the server holding its connection).
    const bool mailOnItsWay = basErrorHandler::ReportsOnTheirWay();
    QCoreApplication::processEvents();
    const bool waitedForTheServer = !mailOnItsWay && silent.hasPendingConnections();
    QVERIFY(closed);
    QVERIFY(closedUnderItsLoad);
    QVERIFY(!sheetGoneUnderItsLoad);
    QCOMPARE(keys.seen().size(), 1);
    // The one message names the file and what the window shows instead.
    QVERIFY(keys.seen().first().text.contains(QStringLiteral("PPSNumbers.dat\" cannot be read whole")));
    QVERIFY(!waitedForTheServer);
    QVERIFY(fileBytes(gDataRoot + QStringLiteral("/error.log")).contains("Sub ProcessGrids"));
    QCOMPARE(fileBytes(gDataRoot + QStringLiteral("/error.log")).count("Sub ProcessGrids"), 1);
}

TEGWELL_TEST_MAIN(tst_WindowLifetime)

#include "tst_WindowLifetime.moc"
