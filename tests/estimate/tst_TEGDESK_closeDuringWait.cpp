// A window closed while a command that saved the job shows its "Has been
// saved" notice: the close arrives through the window's own close (its close
// box, Esc, its Exit) inside the notice's wait. The command ends first, on
// whole windows; the window then closes as it was asked to, and the job file
// holds what the Save wrote.
#include "addressbook/CustomerFile.h"
#include "addressbook/CustomerRecord.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/EstimateRun.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/DeskTyping.h"
#include "support/AddressBookFolder.h"

#include <QWindow>
#include <QtTest>

class tst_TEGDESK_closeDuringWait : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closedDuringTheSavedNotice_data();
    void closedDuringTheSavedNotice();
    void estimateClosedDuringTheWorksheetsSave_data();
    void estimateClosedDuringTheWorksheetsSave();

private:
    TempFolder m_dir;
    EstimateRun m_run;
};

namespace {

const char kJob[] = "/Reyes 9 Pine Ct.bid";



void measure(TEGDESK *w, const char *length, const char *width)
{
    enter(w->Txtimes1, QLatin1String(length));
    enter(w->Txtimes2, QLatin1String(width));
}

// A material line typed into the detail costing the estimate opens.
frmDetailCost *changeCosting(TEGDESK *w)
{
    gDetailPricingMode = true;
    w->OptDetailCost->setValue(true);
    w->cmdPricingMethod_Click();
    auto *cost = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    if (!cost)
        return nullptr;
    scrollAndClickCell(cost->RightGrid, 1, 1, false);
    enter(cost->txtRightGrid, QStringLiteral("3"));
    return cost->mGridsAreDirty ? cost : nullptr;
}

// The platform's close, as the title bar's close button and Alt+F4 send
// it; Esc; the window's own Exit (the estimate's File › Exit, the address
// book's Exit button).
void closeAs(QWidget *w, const QString &how)
{
    w->activateWindow();
    if (how == QLatin1String("close box"))
        w->windowHandle()->close();
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(w, Qt::Key_Escape);
    else if (auto *desk = qobject_cast<TEGDESK *>(w))
        desk->findChild<QAction *>(QStringLiteral("xxmnuExit"))->trigger();
    else
        QTest::mouseClick(qobject_cast<frmPhone *>(w)->cmdExit, Qt::LeftButton);
}

} // namespace

void tst_TEGDESK_closeDuringWait::init()
{
    QVERIFY(m_run.start(m_dir));
    startFreshRun();
    emptyLaborAndMiscLists();
}

void tst_TEGDESK_closeDuringWait::cleanup()
{
    m_run.clock->setDuringPause({});
    m_run.end();
}

void tst_TEGDESK_closeDuringWait::closedDuringTheSavedNotice_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("close");
    const struct {
        const char *command, *window;
    } cases[] = {{"New Yes", "estimate"}, {"Clear All Yes", "estimate"}, {"Insert No", "address book"}};
    for (const auto &c : cases)
        for (const char *close : {"close box", "Esc", "Exit"})
            QTest::addRow("%s, %s, %s", c.command, c.window, close) << c.command << c.window << close;
    // The costing window asked the question and is on its way out.
    QTest::newRow("Clear All Yes, costing, close box") << "Clear All Yes" << "costing" << "close box";
    QTest::newRow("Insert No, costing, close box") << "Insert No" << "costing" << "close box";
}

// A window on screen during the notice is closed: the estimate, the address
// book (the estimate is hidden while the book is open) or the costing window
// whose question led to the Save.
void tst_TEGDESK_closeDuringWait::closedDuringTheSavedNotice()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, close);
    const QString job = m_dir.path() + QLatin1String(kJob);
    TEGDESK *w = shownDesk();
    w->txtFname->setText(QStringLiteral("Ann"));
    w->txtLname->setText(QStringLiteral("Reyes"));
    w->txtAddress->setText(QStringLiteral("9 Pine Ct"));
    measure(w, "20", "10");
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
    }
    startFreshRun();
    emptyLaborAndMiscLists();
    w = shownDesk();
    QVERIFY(w->FileOpen(job));
    const QByteArray opened = fileBytes(job);

    // The change the Save writes: more roof, or the costing.
    const bool costing = command != QLatin1String("New Yes");
    if (costing)
        QVERIFY(changeCosting(w));
    else
        measure(w, "30", "10");
    QVERIFY(showActive(w));

    const bool insert = command == QLatin1String("Insert No");
    QPointer<frmPhone> book;
    if (insert) {
        bookHoldsBrisco();
        book = frmPhone::OpenFromEstimate(w);
        QVERIFY(book);
        QTest::keyClicks(book->txtFind, "bri");
    }
    const QPointer<TEGDESK> desk(w);
    QPointer<QWidget> closed;
    bool closeAsked = false, shownAfterClose = false;
    m_run.clock->setDuringPause([&](int ms) {
        if (ms != 2200 || closeAsked)
            return;
        // The save loads the book afresh.
        closed = window == QLatin1String("estimate") ? desk.data()
                 : window == QLatin1String("costing") ? Forms::find(QStringLiteral("frmDetailCost"))
                                                      : Forms::find(QStringLiteral("frmPhone"));
        if (!closed || !closed->isVisible())
            return;
        closeAsked = true;
        closeAs(closed, close);
        QCoreApplication::processEvents();
        shownAfterClose = closed && closed->isVisible();
    });
    ScriptedMessageBoxes boxes;
    if (command == QLatin1String("New Yes")) {
        boxes.push(MsgBoxResult::Yes); // Save changes?
        QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    } else if (command == QLatin1String("Clear All Yes")) {
        boxes.push(MsgBoxResult::Yes); // save the job with its costing
        QTest::mouseClick(w->CmdClearAll, Qt::LeftButton);
    } else {
        boxes.push(MsgBoxResult::No);  // Name Change ? No starts a new bid
        boxes.push(MsgBoxResult::Yes); // save the job with its costing
        QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
    }
    QVERIFY(closeAsked);
    // A window the command works on waited with its close; the command
    // ended on whole windows.
    if (window != QLatin1String("address book"))
        QVERIFY(shownAfterClose);
    QVERIFY(desk);
    QCOMPARE(desk->GridRecap->TextMatrix(1, 1), QString());
    if (command != QLatin1String("Clear All Yes"))
        QCOMPARE(desk->txtLname->Text(), insert ? QStringLiteral("Brisco") : QString());
    // Then the window closes as it was asked to, asking nothing more: the
    // job is clean and the costing gone with its own answer.
    QTRY_VERIFY(!closed || !closed->isVisible());
    if (window == QLatin1String("address book"))
        QTRY_VERIFY(!IsFormLoaded(QStringLiteral("frmPhone")));
    QVERIFY(!IsFormLoaded(QStringLiteral("frmDetailCost")));
    QCOMPARE(desk->isVisible(), window != QLatin1String("estimate"));
    QCOMPARE(boxes.asked().size(), insert ? 2 : 1);

    // The job file holds what the Save wrote.
    QVERIFY(fileBytes(job) != opened);
    startFreshRun();
    emptyLaborAndMiscLists();
    w = shownDesk();
    QVERIFY(w->FileOpen(job));
    QCOMPARE(w->GridRecap->TextMatrix(1, 1), QLatin1String(costing ? "200.00" : "500.00"));
    if (costing) {
        gDetailPricingMode = true;
        w->OptDetailCost->setValue(true);
        w->cmdPricingMethod_Click();
        auto *cost = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
        QVERIFY(cost);
        QCOMPARE(cost->RightGrid->TextMatrix(1, 1), QStringLiteral("3"));
    }
}

void tst_TEGDESK_closeDuringWait::estimateClosedDuringTheWorksheetsSave_data()
{
    QTest::addColumn<QString>("close");
    for (const char *close : {"close box", "Esc", "Exit"})
        QTest::newRow(close) << QString::fromLatin1(close);
}

// The worksheet's Save shows its notice, then copies its prices to the
// estimate: the estimate's close, which takes the worksheet with it, waits.
void tst_TEGDESK_closeDuringWait::estimateClosedDuringTheWorksheetsSave()
{
    QFETCH(QString, close);
    const QPointer<TEGDESK> desk = shownDesk();
    QPointer<frmNewPricePerSq> sheet = Forms::get<frmNewPricePerSq>();
    sheet->show();
    const QString prices = gMyPath + QStringLiteral("/PPSNumbers.dat");
    QFile::remove(prices);
    bool closeAsked = false, shownAfterClose = false, sheetThere = false;
    m_run.clock->setDuringPause([&](int ms) {
        if (ms != 2200 || closeAsked)
            return;
        closeAsked = true;
        closeAs(desk, close);
        QCoreApplication::processEvents();
        shownAfterClose = desk && desk->isVisible();
        sheetThere = IsFormLoaded(QStringLiteral("frmNewPricePerSq"));
    });
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(sheet->cmdToolBar[1], Qt::LeftButton);
    QVERIFY(closeAsked);
    QVERIFY(shownAfterClose);
    QVERIFY(sheetThere);
    QVERIFY(fileBytes(prices) != kMissing);
    QTRY_VERIFY(!desk || !desk->isVisible());
    QVERIFY(!IsFormLoaded(QStringLiteral("frmNewPricePerSq")));
    QCOMPARE(boxes.asked().size(), 0);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_closeDuringWait)
#include "tst_TEGDESK_closeDuringWait.moc"
