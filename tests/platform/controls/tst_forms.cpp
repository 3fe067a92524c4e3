#include "platform/runtime/clock.h"
#include "support/AppMain.h"
#include "platform/controls/forms.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/runtime/NestedWait.h"

#include <QCloseEvent>
#include <QDialog>
#include <optional>
#include <stdexcept>
#include <QtTest>

class frmSample : public QDialog {
    Q_OBJECT
};

// Answers the unload question as told and counts the questions.
class frmAsking : public QDialog, public Forms::UnloadQuery {
    Q_OBJECT
public:
    bool answer = true;
    int asked = 0;
    bool queryUnloadByCode() override
    {
        ++asked;
        return answer;
    }
};

// Counts the runs of its unload code.
class frmWithUnloadCode : public QDialog, public Forms::UnloadCode {
    Q_OBJECT
public:
    static inline int runs = 0;
    void runUnloadCode() override { ++runs; }
};

class frmFailingUnload : public QDialog, public Forms::UnloadCode {
    Q_OBJECT
public:
    void runUnloadCode() override { throw std::runtime_error("settings not written"); }
};

// A window whose load finds itself (as the worksheet's load does) and runs
// an unload of every window meanwhile.
class frmLoadingLong : public QDialog {
    Q_OBJECT
public:
    static inline bool foundItself = false;
    static inline bool listedWhileBuilt = true;
    static inline bool unloadByName = false;
    frmLoadingLong()
    {
        setObjectName(QStringLiteral("frmLoadingLong"));
        Forms::registerForm(this);
        foundItself = Forms::find(QStringLiteral("frmLoadingLong")) == this;
        listedWhileBuilt = Forms::loaded().contains(this);
        Forms::unloadAll();
        if (unloadByName)
            Forms::unload(Forms::find(QStringLiteral("frmLoadingLong")));
        // Still whole: the constructor goes on in a live object.
        setWindowTitle(QStringLiteral("Loaded"));
    }
};

// Holds its close while a command of its own waits, and counts the closes
// that went through.
class frmClosing : public QDialog {
    Q_OBJECT
public:
    int closed = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (Forms::holdCloseForCommand(this, event))
            return;
        ++closed;
        QDialog::closeEvent(event);
    }
};

class tst_forms : public QObject {
    Q_OBJECT
private slots:
    void formsAreSingleInstancesFoundByAnyCase();
    void unloadDeletesAndForgets();
    void unloadByCodeAsksTheWindowFirst();
    void unloadAllStopsAtARefusal();
    void windowUnloadedUnderItsOwnEventGoesAfterIt();
    void unloadRunsTheUnloadCode();
    void endOfRunUnloadsEveryWindowWithoutAsking();
    void windowUnloadedDuringAWaitGoesAfterIt();
    void heldDeletionUntilTheWaitEnds();
    void noUnloadReachesAWindowUnderItsConstructor();
    void fixedClockMakesPausesInstant();
    void closeDuringACommandsWaitFollowsIt_data();
    void closeDuringACommandsWaitFollowsIt();
};

void tst_forms::formsAreSingleInstancesFoundByAnyCase()
{
    frmSample *a = Forms::get<frmSample>();
    QCOMPARE(Forms::get<frmSample>(), a);
    QCOMPARE(a->objectName(), QStringLiteral("frmSample"));
    QVERIFY(IsFormLoaded("FRMSAMPLE"));
    QVERIFY(!IsFormLoaded("frmOther"));
    Forms::unloadAll();
}

void tst_forms::unloadDeletesAndForgets()
{
    QPointer<frmSample> a = Forms::get<frmSample>();
    Forms::unload(a);
    QVERIFY(a.isNull());
    QVERIFY(!IsFormLoaded("frmSample"));
    // A window deleted by other means is forgotten too.
    QPointer<frmSample> b = Forms::get<frmSample>();
    delete b.data();
    QVERIFY(!IsFormLoaded("frmSample"));
}

void tst_forms::unloadByCodeAsksTheWindowFirst()
{
    QPointer<frmAsking> a = Forms::get<frmAsking>();
    a->answer = false;
    QVERIFY(!Forms::tryUnload(a));
    QVERIFY(a);
    QCOMPARE(a->asked, 1);
    QVERIFY(IsFormLoaded("frmAsking"));
    a->answer = true;
    QVERIFY(Forms::tryUnload(a));
    QVERIFY(a.isNull());
    QVERIFY(!IsFormLoaded("frmAsking"));
}

void tst_forms::unloadAllStopsAtARefusal()
{
    QPointer<frmSample> older = Forms::get<frmSample>();
    QPointer<frmAsking> newer = Forms::get<frmAsking>();
    newer->answer = false;
    QVERIFY(!Forms::tryUnloadAll());
    // The newest refused first: nothing older went either.
    QVERIFY(newer);
    QVERIFY(older);
    newer->answer = true;
    Forms::unloadAll();
    QVERIFY(newer.isNull());
    QVERIFY(older.isNull());
}

// An event of the window itself, or of a child of it, is being delivered:
// the window leaves the registry and the screen at once, and is deleted
// once the event loop is back.
void tst_forms::windowUnloadedUnderItsOwnEventGoesAfterIt()
{
    QPointer<frmSample> a = Forms::get<frmSample>();
    auto *child = new QObject(a);
    {
        const Forms::Delivery event(child);
        QVERIFY(Forms::underOwnEvent(a));
        a->show();
        Forms::unload(a);
        QVERIFY(a);
        QVERIFY(!a->isVisible());
        QVERIFY(!IsFormLoaded("frmSample"));
        // A new instance is a different window.
        QVERIFY(Forms::get<frmSample>() != a.data());
    }
    QVERIFY(!Forms::underOwnEvent(a));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
    // Another window's event does not hold this one back.
    QPointer<frmSample> b = Forms::get<frmSample>();
    QPointer<frmAsking> other = Forms::get<frmAsking>();
    {
        const Forms::Delivery event(other);
        Forms::unload(b);
        QVERIFY(b.isNull());
    }
    Forms::unloadAll();
}

void tst_forms::unloadRunsTheUnloadCode()
{
    frmWithUnloadCode::runs = 0;
    QPointer<frmWithUnloadCode> a = Forms::get<frmWithUnloadCode>();
    Forms::unload(a);
    QCOMPARE(frmWithUnloadCode::runs, 1);
    QVERIFY(a.isNull());
}

// The end of the run: no question, every window's unload code, every
// window deleted; one failing unload code stops none of the others.
void tst_forms::endOfRunUnloadsEveryWindowWithoutAsking()
{
    frmWithUnloadCode::runs = 0;
    QPointer<frmWithUnloadCode> withCode = Forms::get<frmWithUnloadCode>();
    QPointer<frmAsking> asking = Forms::get<frmAsking>();
    asking->answer = false;
    QPointer<frmSample> plain = Forms::get<frmSample>();
    QPointer<frmFailingUnload> failing = Forms::get<frmFailingUnload>();
    QStringList failures;
    Forms::endRun([&](const std::exception &e) { failures << QString::fromLatin1(e.what()); });
    QCOMPARE(frmWithUnloadCode::runs, 1);
    QCOMPARE(asking ? asking->asked : 0, 0);
    QVERIFY(withCode.isNull());
    QVERIFY(asking.isNull());
    QVERIFY(plain.isNull());
    QVERIFY(failing.isNull());
    QVERIFY(Forms::loaded().isEmpty());
    QCOMPARE(failures, QStringList{"settings not written"});
}

// A wait runs (a box, a pause): the window unloaded meanwhile is hidden and
// no longer loaded at once, and deleted only once the wait has ended.
void tst_forms::windowUnloadedDuringAWaitGoesAfterIt()
{
    QPointer<frmSample> a = Forms::get<frmSample>();
    a->show();
    {
        const NestedWait wait;
        Forms::unload(a);
        QVERIFY(a);
        QVERIFY(!a->isVisible());
        QVERIFY(!IsFormLoaded("frmSample"));
        QCOMPARE(Forms::waitingToGo(), 1);
        // Asked again, it is gone already.
        QVERIFY(Forms::tryUnload(a));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(a);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull());
    QCOMPARE(Forms::waitingToGo(), 0);
    // A wait under the window's own event: it goes once that event is over.
    QPointer<frmSample> b = Forms::get<frmSample>();
    {
        const Forms::Delivery click(new QObject(b));
        {
            const NestedWait wait;
            Forms::unload(b);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(b);
        QCOMPARE(Forms::waitingToGo(), 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(b.isNull());
    Forms::unloadAll();
}

// Qt's own deletion of a window (deleteLater, a close of a window that
// deletes itself on close) waits in the same way.
void tst_forms::heldDeletionUntilTheWaitEnds()
{
    QPointer<frmSample> a = Forms::get<frmSample>();
    QVERIFY(!Forms::holdDeletion(a));
    {
        const NestedWait wait;
        QVERIFY(Forms::holdDeletion(a));
        QVERIFY(!IsFormLoaded("frmSample"));
        QVERIFY(!Forms::holdDeletion(new QObject(a)));
    }
    QTRY_VERIFY(a.isNull());
}

// Forms::get registers a window once its constructor has returned: one that
// registers itself earlier is found (its own load finds it) but no unload
// of every window reaches it; one asked for by name goes once it is whole.
void tst_forms::noUnloadReachesAWindowUnderItsConstructor()
{
    for (bool byName : {false, true}) {
        frmLoadingLong::unloadByName = byName;
        QPointer<frmLoadingLong> w = Forms::get<frmLoadingLong>();
        QVERIFY(w);
        QVERIFY(frmLoadingLong::foundItself);
        QVERIFY(!frmLoadingLong::listedWhileBuilt);
        QCOMPARE(w->windowTitle(), QStringLiteral("Loaded"));
        QCOMPARE(IsFormLoaded("frmLoadingLong"), !byName);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w.isNull(), byName);
        Forms::unloadAll();
        QVERIFY(w.isNull());
    }
}

void tst_forms::fixedClockMakesPausesInstant()
{
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 15));
    Clock::FixedClock clock(at);
    // A real pause waits in an event loop; this one must run no event at all.
    bool eventRan = false;
    QObject pending;
    QTimer::singleShot(0, &pending, [&] { eventRan = true; });
    Clock::pause(600000);
    QVERIFY(!eventRan);
    QCOMPARE(clock.pauses(), QList<int>{600000});
    QCOMPARE(Clock::now(), at.addMSecs(600000));
}

void tst_forms::closeDuringACommandsWaitFollowsIt_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("held");
    QTest::newRow("its own, waiting") << "own" << true;
    QTest::newRow("its own, not waiting") << "own, no wait" << false;
    QTest::newRow("another window's") << "other" << false;
    QTest::newRow("another window's working on it") << "scope" << true;
    QTest::newRow("its own, closing it itself") << "own, closes" << true;
}

// A close asked while a command of the window waits is held until that
// command has returned, then the window closes through its own close; a
// close at the command's own level, or under another window's command,
// goes at once.
void tst_forms::closeDuringACommandsWaitFollowsIt()
{
    QFETCH(QString, command);
    QFETCH(bool, held);
    QPointer<frmClosing> w = Forms::get<frmClosing>();
    w->show();
    frmSample *other = Forms::get<frmSample>();
    {
        const bool own = command.startsWith(QLatin1String("own"));
        const Forms::Delivery click(new QObject(own ? static_cast<QWidget *>(w) : other));
        std::optional<Forms::Command> scope;
        if (command == QLatin1String("scope"))
            scope.emplace(w);
        {
            std::optional<NestedWait> wait;
            if (command != QLatin1String("own, no wait"))
                wait.emplace();
            w->close();
            QCOMPARE(w->closed, held ? 0 : 1);
            QCOMPARE(w->isVisible(), held);
        }
        QCoreApplication::processEvents();
        QCOMPARE(w->closed, held ? 0 : 1);
        // The command itself closes the window after its wait.
        if (command == QLatin1String("own, closes"))
            w->close();
    }
    QTRY_COMPARE(w->closed, 1);
    QCoreApplication::processEvents();
    QCOMPARE(w->closed, 1);
    QVERIFY(!w->isVisible());
    Forms::unloadAll();
}

TEGWELL_TEST_MAIN(tst_forms)
#include "tst_forms.moc"
