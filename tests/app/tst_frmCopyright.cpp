#include "app/DeploySettings.h"
#include "support/AppMain.h"
#include "app/basWindowsVersion.h"
#include "app/frmCopyright.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/system/shell.h"
#include "platform/system/sysinfo.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtTest>

// Stands in for the Wirebox SimpleHTTP object.
class CountingHttp : public QObject {
    Q_OBJECT
public:
    int clears = 0;
    // Q_INVOKABLE lets Clear be called by name through Qt's meta-object, without the caller
    // knowing this class.
    Q_INVOKABLE void Clear() { ++clears; }
};

class tst_frmCopyright : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsVersionAndInformation();
    void linksAreHiddenWithoutAddresses();
    void mailLinkWritesToSupportAndCloses();
    void homePageOnlineAndOffline_data();
    void homePageOnlineAndOffline();
    void escapeClosesOnlyFromTheWindow();

private:
    // Both fakes are owned here: created in init(), deleted in cleanup() once no window is left to
    // use them.
    SysInfo::FakeSysInfo *m_sys = nullptr;
    Clock::FixedClock *m_clock = nullptr;
    static frmCopyright *open();
    // No event loop runs between the steps of a test, so deferred deletions would stay queued.
    // Naming the event type delivers them at once, and the null receiver means for all objects.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Forms::get registers the window by its class name, which is what IsFormLoaded() is asked about
// later.
frmCopyright *tst_frmCopyright::open()
{
    frmCopyright *w = Forms::get<frmCopyright>();
    w->show();
    return w;
}

void tst_frmCopyright::init()
{
    // These values come back in the expected lines of showsVersionAndInformation(): hostName as
    // "MachineName: office-pc", for example, and administrator as "False". A change here needs the
    // same change there.
    SystemValues v;
    v.osName = QStringLiteral("Debian GNU/Linux");
    v.osVersion = QStringLiteral("12");
    v.osPrettyName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    v.processor = QStringLiteral("Intel64 Family 6 Model 158");
    v.hostName = QStringLiteral("office-pc");
    v.userName = QStringLiteral("jane");
    v.administrator = false;
    m_sys = new SysInfo::FakeSysInfo(v);
    m_clock = new Clock::FixedClock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // Expected twice in the text: as it stands for the App Path, and with "/AppFolder" and two
    // trailing spaces for the AppFolder line.
    gDataRoot = QStringLiteral("/opt/Tegwell");
    DeploySettings d;
    d.supportMailbox = QStringLiteral("support@tegwell.example");
    d.homePage = QStringLiteral("https://www.tegwell.example/");
    DeploySettings::setCurrent(d);
}

// The order matters: windows are unloaded and really deleted before the fakes they may read are
// deleted.
void tst_frmCopyright::cleanup()
{
    Forms::unloadAll();
    flush();
    delete m_sys;
    delete m_clock;
    DeploySettings::setCurrent({});
    // Drops the pointer to a CountingHttp that lived on a test's stack, so the next test starts
    // without one.
    gSimpleHTTP = nullptr;
}

void tst_frmCopyright::showsVersionAndInformation()
{
    CountingHttp http;
    gSimpleHTTP = &http;
    frmCopyright *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tegwell"));
    QCOMPARE(w->Label1->Caption(), QStringLiteral("Tegwell 10.8"));
    QCOMPARE(w->Label7->Caption(), QStringLiteral("Version: 10.8 Revision: 329"));
    QCOMPARE(w->Label8->Caption(), QStringLiteral("Application-Computer Information"));
    QVERIFY(w->Label2->Caption().startsWith(QString(QChar(169)) + QStringLiteral(" 2026 ")));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(w->Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Opening the window must call Clear exactly once.
    QCOMPARE(http.clears, 1);
    // Accepts both kinds of line end, so the comparison is about the lines alone.
    const QStringList lines = w->txtInfo->toPlainText().split(QRegularExpression(QStringLiteral("\r?\n")));
    const QStringList expected = {
        QStringLiteral("Application title: Tegwell"),
        QStringLiteral("App Exey name: Tegwell.exe"),
        QStringLiteral("Major Version: 10"),
        QStringLiteral("Minor version: 8"),
        QStringLiteral("App Path: /opt/Tegwell"),
        QStringLiteral("Path to AppFolder: /opt/Tegwell/AppFolder  "),
        QStringLiteral("MachineName: office-pc"),
        QStringLiteral("User name: jane"),
        QStringLiteral("Windows Version: ") + GetWindowsVersionName(),
        QStringLiteral("Processor: Intel64 Family 6 Model 158"),
        QStringLiteral("User is Administrator: False"),
    };
    // Compares the whole list, order included. A line break after the last entry would already
    // fail, as it adds a twelfth, empty string. The Windows version is taken from the function
    // itself, so that entry checks its place and label rather than its wording.
    QCOMPARE(lines, expected);
    QVERIFY(w->txtInfo->isReadOnly());
    QVERIFY(!w->Clikpad1->Picture().isNull());
}

void tst_frmCopyright::linksAreHiddenWithoutAddresses()
{
    // Replaces the addresses set by init() before the window opens. Without them the mail and home
    // page labels are hidden, while Label6 stays and still closes the window.
    DeploySettings::setCurrent({});
    // No Wirebox object: the window still fills its text.
    frmCopyright *w = open();
    QVERIFY(!w->Label3->isVisible());
    QVERIFY(!w->Label4->isVisible());
    QVERIFY(w->Label6->isVisible());
    QVERIFY(w->txtInfo->toPlainText().startsWith(QLatin1String("Application title: Tegwell")));
    QTest::mouseClick(w->Label6, Qt::LeftButton);
    flush();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCopyright")));
}

void tst_frmCopyright::mailLinkWritesToSupportAndCloses()
{
    // Must exist before the click, so that the opened address is recorded here.
    Shell::RecordingShell shell;
    frmCopyright *w = open();
    QTest::mouseClick(w->Label3, Qt::LeftButton);
    QCOMPARE(shell.opened().size(), 1);
    const QUrl url = shell.opened().first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("support@tegwell.example"));
    const QUrlQuery q(url);
    // FullyDecoded undoes the percent-encoding, so spaces and quotes compare as plain characters.
    // The expected body is one space and one double quote.
    QCOMPARE(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("I have questions about Tegwell 10.8 Revision: 329"));
    QCOMPARE(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral(" \""));
    flush();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCopyright")));
}

void tst_frmCopyright::homePageOnlineAndOffline_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
}

void tst_frmCopyright::homePageOnlineAndOffline()
{
    QFETCH(bool, online);
    // The probe decides the answer to the connection check. Online, the address goes to the shell
    // and no box appears; offline, nothing is opened and one box does. The window closes either
    // way.
    Net::FakeConnectionProbe probe(online);
    Shell::RecordingShell shell;
    ScriptedMessageBoxes boxes;
    frmCopyright *w = open();
    QTest::mouseClick(w->Label4, Qt::LeftButton);
    if (online) {
        QCOMPARE(shell.opened(), QList<QUrl>{QUrl(QStringLiteral("https://www.tegwell.example/"))});
        QVERIFY(boxes.asked().isEmpty());
    } else {
        QVERIFY(shell.opened().isEmpty());
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked().first().prompt, QStringLiteral("No internet connection detected\r\nConnect and try again"));
        QCOMPARE(boxes.asked().first().style, MsgBoxStyle::vbExclamation);
    }
    flush();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCopyright")));
}

void tst_frmCopyright::escapeClosesOnlyFromTheWindow()
{
    frmCopyright *w = open();
    // A widget only receives the focus in the active window, so the window is activated before
    // setFocus().
    QApplication::setActiveWindow(w);
    w->txtInfo->setFocus();
    QTest::keyClick(w->txtInfo, Qt::Key_Escape);
    // Needed even though the window should stay: a deletion that was scheduled by mistake would
    // otherwise go unnoticed by the next check.
    flush();
    QVERIFY(IsFormLoaded(QStringLiteral("frmCopyright")));
    // With the focus taken off the text box, the same key sent to the window itself closes it.
    w->txtInfo->clearFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    flush();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmCopyright")));
}

TEGWELL_TEST_MAIN(tst_frmCopyright)
#include "tst_frmCopyright.moc"
