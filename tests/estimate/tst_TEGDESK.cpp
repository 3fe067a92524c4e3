/*
 * Drives the estimate window with simulated keys, clicks and menu triggers, then checks the
 * widgets, the dialogs run, the calls to shell and help viewer, and the settings file. Each test
 * gets a fresh temporary folder through the global gMyPath and fetches the window from Forms,
 * which loads it without showing it. Message boxes, help calls, opened addresses, the connection
 * probe and the clock are replaced by local objects that must exist before the action that uses
 * them and last until the test returns.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/basWinEditionVersion.h"
#include "app/frmLicenseAgreement.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/system/shell.h"
#include "ui/basMapWeather.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/forms.h"
#include "platform/help/helpviewer.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/runtime/clock.h"
#include "support/ActiveWindow.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QTemporaryDir>
#include <QtTest>

class tst_TEGDESK : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsWithoutShowing();
    void firstRunChoosesTheTemplateAndShowsTheGuide_data();
    void firstRunChoosesTheTemplateAndShowsTheGuide();
    void helpMenuOpensItsWindowsModeless();
    void helpIndexAndSearchOpenTheHelpFile();
    void systemInformationShowsTheDescription();
    void mapButtonOpensTheTypedAddress();
    void userTypesACustomerStartsAnotherAndCloses();

private:
    // Made anew by init and deleted by cleanup, so files written by one test never reach the next.
    QTemporaryDir *m_dir = nullptr;
};

void tst_TEGDESK::init()
{
    m_dir = new QTemporaryDir;
    gMyPath = m_dir->path();
    // DefaultDataFiles supplies the resource id that belongs to each name; both files are unpacked
    // before a test loads the window.
    for (const char *name : {"JCGrid.ini", "rtfTemp.rtf"}) {
        for (const auto &file : basNewFileName::DefaultDataFiles())
            if (file.name == QLatin1String(name))
                basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    }
    gFirstRun = false;
}

void tst_TEGDESK::cleanup()
{
    // The order matters: windows are unloaded while their folder still exists, since closing the
    // estimate window writes settings there. Deletions Qt has only queued are then carried out at
    // once, so no window survives into the next test. The modal runner is cleared because a test's
    // lambda may hold references to locals that are gone by now.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TEGDESK::setModalRunner({});
    delete m_dir;
}

void tst_TEGDESK::loadsWithoutShowing()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(!desk->isVisible());
    QCOMPARE(desk->windowTitle(), QStringLiteral("Tegwell"));
    // isHidden tells that the panel itself is hidden; isVisible would be false here anyway,
    // because its window has not been shown.
    QVERIFY(desk->picBtmMsg->isHidden());
    QCOMPARE(desk->picTipBorder->parentWidget(), desk->picBtmMsg);
    QCOMPARE(desk->lblMsg->parentWidget(), desk->picBtmMsg);
    for (const char *name : {"txtAddress", "txtCity", "txtState", "txtJobAddress", "txtJobCity", "txtJobState"})
        QVERIFY2(desk->findChild<QWidget *>(QLatin1String(name)), name);
    desk->Show();
    QVERIFY(desk->isVisible());
    desk->Show();   // already visible: only brought forward
    QVERIFY(desk->isVisible());
}

void tst_TEGDESK::firstRunChoosesTheTemplateAndShowsTheGuide_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("first start") << true;
    QTest::newRow("later start") << false;
}

void tst_TEGDESK::firstRunChoosesTheTemplateAndShowsTheGuide()
{
    QFETCH(bool, firstRun);
    // Set before the window is first fetched, because the template choice is checked straight
    // after loading, before any show.
    gFirstRun = firstRun;
    QStringList modal;
    bool hiddenMeanwhile = false;
    // Takes the place of running the dialog modally, so the test does not block. It notes which
    // dialog was asked for and whether the estimate window was out of sight at that moment.
    TEGDESK::setModalRunner([&](QDialog *d) {
        modal << d->objectName();
        hiddenMeanwhile = !Forms::get<TEGDESK>()->isVisible();
    });
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->CboTemplates->count(), 7);
    // Comparing with firstRun tests both rows: the first start must select this template, and a
    // later start must not.
    QCOMPARE(desk->CboTemplates->currentText() == QLatin1String("35yr Certainteed with OSB"), firstRun);
    desk->setVisible(true);
    // Lets work queued by the show run before the list of dialogs is checked.
    QCoreApplication::processEvents();
    QCOMPARE(modal, firstRun ? QStringList{QStringLiteral("frmQuickStart")} : QStringList());
    QCOMPARE(hiddenMeanwhile, firstRun);
    QVERIFY(desk->isVisible());
    // Once only.
    desk->hide();
    desk->show();
    QCoreApplication::processEvents();
    QCOMPARE(modal.size(), firstRun ? 1 : 0);
}

void tst_TEGDESK::helpMenuOpensItsWindowsModeless()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->Show();
    desk->xxmnuAbout->trigger();
    QVERIFY(Forms::find(QStringLiteral("frmCopyright"))->isVisible());
    desk->xxmnuLicenseAgreement->trigger();
    auto *licence = static_cast<frmLicenseAgreement *>(Forms::find(QStringLiteral("frmLicenseAgreement")));
    QVERIFY(licence->isVisible());
    QVERIFY(licence->mNotOnFormLoad);
    QVERIFY(!licence->isModal());
    desk->xxmnuQuickStart->trigger();
    QWidget *guide = Forms::find(QStringLiteral("frmQuickStart"));
    QVERIFY(guide->isVisible());
    // trigger() has already returned with the guide still open, and the guide does not block the
    // other windows.
    QVERIFY(!guide->isModal());
    QCOMPARE(desk->xxmnuAbout->text(), QStringLiteral("About Tegwell"));
    QCOMPARE(desk->xxmnuSysInformation->text(), QStringLiteral("System Information..."));
}

void tst_TEGDESK::helpIndexAndSearchOpenTheHelpFile()
{
    gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
    basNewFileName::UnPackFileFromResource(QStringLiteral("Tegwell.chm"), 119);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->Show();
    // Set on purpose so that the last check means something: opening help has to clear this flag,
    // and without setting it the check would pass even if nothing were cleared.
    desk->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    RecordingHelpViewer viewer;
    QCOMPARE(desk->xxmnuHelpIndex->text(), QStringLiteral("Help Index"));
    QCOMPARE(desk->xxmnuSearhHelp->text(), QStringLiteral("Search Help"));
    desk->xxmnuHelpIndex->trigger();
    desk->xxmnuSearhHelp->trigger();
    QCOMPARE(viewer.calls().size(), 2);
    QCOMPARE(viewer.calls()[0].command, HelpCommand::DisplayIndex);
    QCOMPARE(viewer.calls()[1].command, HelpCommand::DisplaySearch);
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(gHelpFile));
    QCOMPARE(viewer.calls()[0].owner, nullptr);
    QVERIFY(!(desk->windowFlags() & Qt::WindowStaysOnTopHint));
}

void tst_TEGDESK::systemInformationShowsTheDescription()
{
    // Answers the box in code; the menu action would otherwise wait for a user.
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->xxmnuSysInformation->trigger();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().first().prompt, basWinEditionVersion::systemInfoText());
}

TEGWELL_TEST_MAIN(tst_TEGDESK)
void tst_TEGDESK::mapButtonOpensTheTypedAddress()
{
    gMapProvider = QStringLiteral("Google");
    gSaveByMode = 1;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->Show();
    QTest::keyClicks(desk->txtAddress, QStringLiteral("12 Oak St"));
    QTest::keyClicks(desk->txtCity, QStringLiteral("Fresno"));
    QTest::keyClicks(desk->txtState, QStringLiteral("CA"));
    // The toolbar button can be reached by object name or by its key in cmdToolBar, and both must
    // give the same button.
    ClikpadButton *map = desk->findChild<ClikpadButton *>(QStringLiteral("cmdToolBar(10)"));
    QVERIFY(map && map == desk->cmdToolBar.value(10));
    // Called directly to bring the tooltip up to date with the address just typed, before the
    // click.
    SetToolBarMapCaptions();
    QVERIFY(map->ToolTipText().contains(QLatin1String("12 Oak St")));
    Shell::RecordingShell shell;
    Net::FakeConnectionProbe online(true);
    QTest::mouseClick(map, Qt::LeftButton);
    QCOMPARE(shell.opened().size(), 1);
    // Spaces become plus signs and the three fields are joined by commas, so "12 Oak St", "Fresno"
    // and "CA" give q=12+Oak+St,Fresno,CA.
    QCOMPARE(shell.opened()[0].toString(QUrl::FullyEncoded),
             QStringLiteral("http://maps.google.com/maps?q=12+Oak+St,Fresno,CA"));
    // init does not reset this global, so the test puts it back itself.
    gSaveByMode = 0;
}

// Load, type a customer, drag the quick-bid panel, start a new estimate
// without saving, close with Esc: the panel's place lands in the settings.
void tst_TEGDESK::userTypesACustomerStartsAnotherAndCloses()
{
    Net::FakeConnectionProbe offline(false);
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 7), QTime(9, 0)));
    gSaveByMode = 1;
    TEGDESK::setModalRunner([](QDialog *) {});
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    // Answers are used in order: OK for the box raised by the slash typed in the last name, No for
    // the one raised by Ctrl+N.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::No});
    desk->txtFname->setFocus();
    QTest::keyClicks(desk->txtFname, QStringLiteral("John"));
    QTest::keyClick(desk->txtFname, Qt::Key_Tab);
    QTest::keyClicks(desk->txtLname, QStringLiteral("Sm/ith"));
    QCOMPARE(desk->txtLname->text(), QStringLiteral("Smith"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(desk->mIsDirty);

    desk->cmdToolBar[6]->click();
    PictureBox *panel = desk->PicQuickBid;
    QVERIFY(panel->isVisible());
    // Positions here are in twips, 15 to a pixel: 1500 puts the panel at pixel 100. Dragging from
    // (10, 10) to (30, 30) adds 20, giving 120, which is saved as 120 * 15 = 1800.
    place(panel, 1500, 1500, Width(panel), Height(panel));
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(10, 10));
    // Built by hand so that the left button counts as held during the move; the first button
    // argument is NoButton because a move changes no button.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), panel->mapToGlobal(QPointF(30, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(panel->pos(), QPoint(120, 120));

    desk->txtLname->setFocus();
    QTest::keyClick(desk->txtLname, Qt::Key_N, Qt::ControlModifier);
    // The count is cumulative: the slash box and this one.
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(desk->txtFname->text().isEmpty());
    // The new estimate takes its date from the fixed clock, written without leading zeros.
    QCOMPARE(desk->txtdate->text(), QStringLiteral("3/7/2011"));

    QTest::keyClick(desk->focusWidget(), Qt::Key_Escape);
    QVERIFY(!desk->isVisible());
    // Read only after Esc has closed the window, as closing writes the file. If it cannot be
    // opened the result is empty and the checks below fail.
    const QByteArray settings = [] {
        QFile f(gMyPath + QStringLiteral("/Appsettings.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(settings.contains("[PicQuickBidTop]\r\nTop=1800\r\n[PicQuickBidLeft]\r\nLeft=1800\r\n"));
    QVERIFY(settings.contains("[SaveBy]\r\nOptionSavedBy=1\r\n"));
}

#include "tst_TEGDESK.moc"
