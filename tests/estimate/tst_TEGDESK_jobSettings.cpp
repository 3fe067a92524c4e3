// An open job keeps its own rates and rounding switches while the user does
// anything that leaves it open: a refused recent file, a cancelled open or
// New, a switch of the pricing method and back. Only another job (or a new
// one) brings the settings file's defaults.
#include "app/globals.h"
#include "app/modText.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/AskedBoxes.h"
#include "support/DetailLines.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/KeyedBoxes.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

QByteArray settings(const char *profit, bool roundUp, const char *overhead = "")
{
    const QByteArray round = roundUp ? "True" : "False";
    return "[DetailCost]\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\nProfit=" + QByteArray(profit)
        + "\r\nOverHead=" + QByteArray(overhead) + "\r\nRoundUpMaterials=" + round + "\r\nRoundUpBidPrice=" + round
        + "\r\n";
}

const QString kChangeMethod = QStringLiteral("Change price methods ?");
// The detail costing's close question, whichever job it names.
const QString kMiscQuestion = QStringLiteral("Changes have been made to Misc/Other in the costing of ");

frmDetailCost *detailWindow()
{
    return qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
}

// A new run of the program: its start reads the settings file.
void startRun()
{
    startFreshRun();
    LoadGlobalVariables();
}

// Profit amount, profit rate and total price of a costing totals grid or
// of the estimate's recap (the same rows).
QStringList profitAndTotal(FlexGrid *g)
{
    return {g->TextMatrix(5, 2), g->TextMatrix(5, 3), g->TextMatrix(7, 2)};
}

void typeInCell(FlexGrid *g, int row, int col, TextBox *editor, const QString &text)
{
    clickCell(g, row, col);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

class tst_TEGDESK_jobSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void jobKeepsItsRatesWhileItStaysOpen_data();
    void jobKeepsItsRatesWhileItStaysOpen();
    void perSquareJobKeepsItsRoundingAcrossDetailPricing_data();
    void perSquareJobKeepsItsRoundingAcrossDetailPricing();
    void recapShowsTheRatesInForce_data();
    void recapShowsTheRatesInForce();
    void recentEntryMovesOnlyWhenOpened_data();
    void recentEntryMovesOnlyWhenOpened();
    void recentEntryClickedIsTheJobOpened_data();
    void recentEntryClickedIsTheJobOpened();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString jobFile() const { return m_dir.path() + QStringLiteral("/Delgado 41 Quarry Rd.bid"); }
    TEGDESK *desk();
    void typeCustomer(TEGDESK *w);
    frmDetailCost *go(TEGDESK *w);
    void typeMiscPrice(frmDetailCost *d, const QString &price);
    bool pricedInDetail(TEGDESK *w);
    bool savedInDetail(TEGDESK *w);
    void openByMenu(TEGDESK *w, const QString &path);
    // File > Recent Files, then its entry at index, by mouse.
    void pickRecent(TEGDESK *w, int index);
};

void tst_TEGDESK_jobSettings::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
}

void tst_TEGDESK_jobSettings::cleanup()
{
    if (frmDetailCost *d = detailWindow())
        d->mGridsAreDirty = false;
    if (auto *w = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        w->mIsDirty = false;
    unloadAllAnsweringNo();
    m_clock.reset();
}

TEGDESK *tst_TEGDESK_jobSettings::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!w->isVisible() && !showActive(w))
        qWarning("estimate window not active");
    return w;
}

void tst_TEGDESK_jobSettings::typeCustomer(TEGDESK *w)
{
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
}

// The estimate's Go button: the detail costing shown.
frmDetailCost *tst_TEGDESK_jobSettings::go(TEGDESK *w)
{
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    frmDetailCost *d = detailWindow();
    if (d)
        showActive(d);
    return d;
}

// The first Misc/Other line: 1 of the price typed, then the totals clicked.
void tst_TEGDESK_jobSettings::typeMiscPrice(frmDetailCost *d, const QString &price)
{
    scrollAndClickCell(d->GridSubContract, 1, 1, false);
    enterInCell(d->txtSubcontract, "1");
    scrollAndClickCell(d->GridSubContract, 1, 2, false);
    enterInCell(d->txtSubcontract, "Tear-off");
    enterInCell(d->txtSubcontract, price);
    scrollAndClickCell(d->gridJobCostTotal, 8, 3, false);
}

// Detail Pricing, Go, a Misc/Other line of 1,500, Back to the estimate.
bool tst_TEGDESK_jobSettings::pricedInDetail(TEGDESK *w)
{
    QTest::mouseClick(w->OptDetailCost, Qt::LeftButton);
    frmDetailCost *d = go(w);
    if (!d)
        return false;
    typeMiscPrice(d, "1500");
    QTest::mouseClick(d->cmdToolBar[0], Qt::LeftButton); // Back
    return showActive(w);
}

// The customer typed, priced in detail, saved by Ctrl+S.
bool tst_TEGDESK_jobSettings::savedInDetail(TEGDESK *w)
{
    typeCustomer(w);
    if (!pricedInDetail(w))
        return false;
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    return QFile::exists(jobFile());
}

void tst_TEGDESK_jobSettings::openByMenu(TEGDESK *w, const QString &path)
{
    Dialogs::ScriptedDialogs files({Dialogs::Answer::file(path)});
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
}

void tst_TEGDESK_jobSettings::pickRecent(TEGDESK *w, int index)
{
    auto *file = w->findChild<QMenu *>(QStringLiteral("xxmnuFile"));
    auto *recent = w->findChild<QMenu *>(QStringLiteral("xxmnuRFilesRecent"));
    QVERIFY(clickMenu(w, file, recent->menuAction()));
    QTRY_VERIFY(recent->isVisible());
    const QPoint at = recent->actionGeometry(w->mnuRecentFiles[index]).center();
    for (int dy = -2; dy <= 2; ++dy)
        QTest::mouseMove(recent, at + QPoint(0, dy));
    QTest::mouseClick(recent, Qt::LeftButton, {}, at);
}

void tst_TEGDESK_jobSettings::jobKeepsItsRatesWhileItStaysOpen_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("price"); // the Misc/Other price typed before the action
    QTest::addColumn<QStringList>("shown"); // profit amount and rate, total price
    const QStringList saved{"150.00", "10.00%", "$1,650.00"};
    const QStringList edited{"160.00", "10.00%", "$1,760.00"};
    QTest::newRow("recent file damaged") << "damaged" << "" << saved;
    QTest::newRow("recent file deleted, Open cancelled") << "deleted" << "" << saved;
    QTest::newRow("recent job, costing question cancelled") << "other" << "1600" << edited;
    QTest::newRow("File Open cancelled") << "open" << "" << saved;
    QTest::newRow("New, costing question cancelled") << "new" << "1600" << edited;
    QTest::newRow("per square and back to detail") << "switch" << "" << saved;
}

// A detail job saved at 10 % profit, the default 15 % since: after the
// action the job is still the open one, and the next recalculation, File
// Save and a fresh run all keep its 10 %.
void tst_TEGDESK_jobSettings::jobKeepsItsRatesWhileItStaysOpen()
{
    QFETCH(QString, action);
    QFETCH(QString, price);
    QFETCH(QStringList, shown);
    putFile(gMyPath + "/Appsettings.ini", settings("0.10", false));
    startRun();
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    QVERIFY(savedInDetail(w));
    const QString other = m_dir.path() + QStringLiteral("/Other job.bid");
    QVERIFY(QFile::copy(jobFile(), other));

    putFile(gMyPath + "/Appsettings.ini", settings("0.15", false));
    startRun();
    w = desk();
    openByMenu(w, jobFile());
    QCOMPARE(profitAndTotal(w->gridMainRecap), (QStringList{"150.00", "10.00%", "$1,650.00"}));
    if (!price.isEmpty()) {
        frmDetailCost *d = go(w);
        QVERIFY(d);
        typeMiscPrice(d, price);
        QTest::mouseClick(d->cmdToolBar[0], Qt::LeftButton);
    }

    const QString damaged = m_dir.path() + QStringLiteral("/Damaged job.bid");
    ScriptedMessageBoxes boxes;
    if (action == "damaged") {
        QByteArray bytes = fileBytes(jobFile());
        bytes[basRtfRandom::BidRecord::Size - 9] = '\x10'; // a block far longer than the file
        putFile(damaged, bytes);
        w->AddToRecentFileList(damaged);
        w->mnuRecentFiles[1]->trigger();
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(boxes.asked()[0].prompt.contains("The estimate was not changed."));
    } else if (action == "deleted") {
        w->AddToRecentFileList(damaged);
        Dialogs::ScriptedDialogs cancelled;
        w->mnuRecentFiles[1]->trigger();
        QCOMPARE(cancelled.asked().size(), 1);
        QCOMPARE(boxes.asked().size(), 1);
    } else if (action == "other") {
        w->AddToRecentFileList(other);
        boxes.push(w->mIsDirty ? MsgBoxResult::No : MsgBoxResult::Cancel);
        boxes.push(MsgBoxResult::Cancel);
        w->mnuRecentFiles[1]->trigger();
        QCOMPARE(countStarting(boxes, kMiscQuestion), 1);
    } else if (action == "open") {
        Dialogs::ScriptedDialogs cancelled;
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
        QCOMPARE(cancelled.asked().size(), 1);
    } else if (action == "new") {
        boxes.push(w->mIsDirty ? MsgBoxResult::No : MsgBoxResult::Cancel);
        boxes.push(MsgBoxResult::Cancel);
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
        QCOMPARE(countStarting(boxes, kMiscQuestion), 1);
    } else {
        boxes.push(MsgBoxResult::Yes);
        QTest::mouseClick(w->OptPerSqPricing, Qt::LeftButton);
        boxes.push(MsgBoxResult::Yes);
        QTest::mouseClick(w->OptDetailCost, Qt::LeftButton);
        QCOMPARE(countTitled(boxes, kChangeMethod), 2);
    }
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Delgado"));

    // The next recalculation: the Misc/Other price typed again.
    frmDetailCost *d = go(w);
    QVERIFY(d);
    typeMiscPrice(d, price.isEmpty() ? QStringLiteral("1500") : price);
    QCOMPARE(profitAndTotal(d->gridJobCostTotal), shown);
    QTest::mouseClick(d->cmdToolBar[0], Qt::LeftButton);
    QCOMPARE(profitAndTotal(w->gridMainRecap), shown);
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
    QVERIFY(!w->mIsDirty);

    startRun();
    w = desk();
    openByMenu(w, jobFile());
    QCOMPARE(profitAndTotal(w->gridMainRecap), shown);
}

void tst_TEGDESK_jobSettings::perSquareJobKeepsItsRoundingAcrossDetailPricing_data()
{
    QTest::addColumn<bool>("jobRoundsUp"); // the defaults then say the opposite
    QTest::addColumn<bool>("switched");    // to detail pricing and back, Yes to both
    QTest::addColumn<QString>("bid");
    QTest::addColumn<QString>("shingles"); // the first material's units
    QTest::newRow("rounds up, not switched") << true << false << "$1,297.00" << "11";
    QTest::newRow("rounds up, switched") << true << true << "$1,297.00" << "11";
    QTest::newRow("no rounding, switched") << false << true << "$1,296.23" << "10.50";
}

// A job priced per square, 10.5 squares at $123.45, saved with its own
// rounding of the bid and the material units: a trip through detail pricing
// leaves both as the job has them, in the window and in the saved job.
void tst_TEGDESK_jobSettings::perSquareJobKeepsItsRoundingAcrossDetailPricing()
{
    QFETCH(bool, jobRoundsUp);
    QFETCH(bool, switched);
    QFETCH(QString, bid);
    QFETCH(QString, shingles);
    putFile(gMyPath + "/Appsettings.ini", settings("0.10", jobRoundsUp));
    startRun();
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    typeCustomer(w);
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    enterInCell(w->Txtimes1, "30");
    enterInCell(w->Txtimes2, "35");
    typeInCell(w->Grid, 10, 2, w->txtColTwo, "123.45");
    QCOMPARE(w->Grid->TextMatrix(11, 2), bid);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(jobFile()));

    putFile(gMyPath + "/Appsettings.ini", settings("0.10", !jobRoundsUp));
    startRun();
    w = desk();
    openByMenu(w, jobFile());
    auto units = [&w] {
        QStringList out;
        for (int r = 1; r <= 8; ++r)
            out << w->Grid->TextMatrix(r, 2);
        return out;
    };
    const QStringList opened = units();
    QCOMPARE(opened.first(), shingles);
    if (switched) {
        ScriptedMessageBoxes yes({MsgBoxResult::Yes, MsgBoxResult::Yes});
        QTest::mouseClick(w->OptDetailCost, Qt::LeftButton);
        QTest::mouseClick(w->OptPerSqPricing, Qt::LeftButton);
        QCOMPARE(countTitled(yes, kChangeMethod), 2);
    }
    QVERIFY(w->OptPerSqPricing->Value());
    typeInCell(w->Grid, 10, 2, w->txtColTwo, "123.45");
    QCOMPARE(w->Grid->TextMatrix(11, 2), bid);
    // A measurement typed again works the units out with the job's switch.
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    enterInCell(w->Txtimes1, "0");
    enterInCell(w->Txtimes2, "0");
    QCOMPARE(units(), opened);
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));

    startRun();
    w = desk();
    openByMenu(w, jobFile());
    typeInCell(w->Grid, 10, 2, w->txtColTwo, "123.45");
    QCOMPARE(w->Grid->TextMatrix(11, 2), bid);
    QCOMPARE(units(), opened);
}

void tst_TEGDESK_jobSettings::recapShowsTheRatesInForce_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("File New") << "new";
    QTest::newRow("an older job by File Open") << "older";
}

// A detail job saved at 10 % profit and 5 % overhead, the settings at 15 % and
// 8 % since: after New, or after opening an older job (whose rates are the
// settings file's), the recap shows 15 % and 8 % at once, as Go then works.
void tst_TEGDESK_jobSettings::recapShowsTheRatesInForce()
{
    QFETCH(QString, action);
    putFile(gMyPath + "/Appsettings.ini", settings("0.10", false, "0.05"));
    startRun();
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    QVERIFY(savedInDetail(w));

    putFile(gMyPath + "/Appsettings.ini", settings("0.15", false, "0.08"));
    startRun();
    w = desk();
    openByMenu(w, jobFile());
    auto rates = [](FlexGrid *g) { return QStringList{g->TextMatrix(5, 3), g->TextMatrix(6, 3)}; };
    QCOMPARE(rates(w->gridMainRecap), (QStringList{"10.00%", "5.00%"}));
    if (action == "new") {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
    } else {
        // The older layout: 2456 bytes, the names first, no job state.
        QByteArray older(basRtfRandom::OldBidRecord::Size, '\0');
        older.replace(0, 6, "Harlow");
        const QString path = m_dir.path() + QStringLiteral("/Harlow 9 Mill Rd.bid");
        putFile(path, older);
        openByMenu(w, path);
        QCOMPARE(w->txtLname->Text(), QStringLiteral("Harlow"));
    }
    QVERIFY(w->gridMainRecap->isVisible());
    QCOMPARE(rates(w->gridMainRecap), (QStringList{"15.00%", "8.00%"}));
    frmDetailCost *d = go(w);
    QVERIFY(d);
    QCOMPARE(rates(d->gridJobCostTotal), (QStringList{"15.00%", "8.00%"}));
}

void tst_TEGDESK_jobSettings::recentEntryMovesOnlyWhenOpened_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("opened");
    QTest::newRow("damaged file refused") << "damaged" << false;
    QTest::newRow("costing question cancelled") << "cancelled" << false;
    QTest::newRow("opened") << "opened" << true;
}

// Two jobs in File > Recent Files, the second picked by mouse: only an open
// that went through moves it to the top, in the menu and in Recent.ini as
// the next run reads it.
void tst_TEGDESK_jobSettings::recentEntryMovesOnlyWhenOpened()
{
    QFETCH(QString, action);
    QFETCH(bool, opened);
    putFile(gMyPath + "/Appsettings.ini", settings("0.10", false));
    startRun();
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    typeCustomer(w);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(jobFile()));
    const QString other = m_dir.path() + QStringLiteral("/Other job.bid");
    if (action == "damaged") {
        QByteArray bytes = fileBytes(jobFile());
        bytes[basRtfRandom::BidRecord::Size - 9] = '\x10'; // a block far longer than the file
        putFile(other, bytes);
    } else {
        QVERIFY(QFile::copy(jobFile(), other));
    }
    w->AddToRecentFileList(other);
    w->AddToRecentFileList(jobFile());
    QCOMPARE(w->mnuRecentFiles[2]->data().toString(), other);
    if (action == "cancelled") {
        QVERIFY(pricedInDetail(w));
    }
    const QByteArray recent = fileBytes(gMyPath + "/Recent.ini");
    ScriptedMessageBoxes boxes;
    if (action == "cancelled") {
        boxes.push(w->mIsDirty ? MsgBoxResult::No : MsgBoxResult::Cancel);
        boxes.push(MsgBoxResult::Cancel);
    }
    pickRecent(w, 2);
    if (action == "damaged")
        QVERIFY(boxes.asked().value(0).prompt.contains("The estimate was not changed."));
    if (action == "cancelled")
        QCOMPARE(countStarting(boxes, kMiscQuestion), 1);
    const QString top = opened ? other : jobFile();
    QCOMPARE(w->mnuRecentFiles[1]->data().toString(), top);
    if (!opened)
        QCOMPARE(fileBytes(gMyPath + "/Recent.ini"), recent);

    startRun();
    w = desk();
    QCOMPARE(w->mnuRecentFiles[1]->data().toString(), top);
    QCOMPARE(w->mnuRecentFiles[2]->data().toString(), opened ? jobFile() : other);
}

void tst_TEGDESK_jobSettings::recentEntryClickedIsTheJobOpened_data()
{
    QTest::addColumn<Qt::Key>("answer"); // to "Save changes to Tegwell ?"
    QTest::addColumn<QString>("shown");  // the last name on the estimate afterwards
    QTest::addColumn<bool>("newSaved");
    QTest::newRow("Yes") << Qt::Key_Y << "Alpha" << true;
    QTest::newRow("No") << Qt::Key_N << "Alpha" << false;
    QTest::newRow("Cancel") << Qt::Key_Escape << "Gamma" << false;
}

// Alpha saved, then Beta; New, a customer typed; Alpha clicked under
// File > Recent Files and the question answered: the job opened is the
// one clicked, though saving the new one puts it above the others.
void tst_TEGDESK_jobSettings::recentEntryClickedIsTheJobOpened()
{
    QFETCH(Qt::Key, answer);
    QFETCH(QString, shown);
    QFETCH(bool, newSaved);
    putFile(gMyPath + "/Appsettings.ini", settings("0.10", false));
    startRun();
    TEGDESK *w = desk();
    auto customer = [w](const char *last) {
        QTest::keyClicks(w->txtFname, "Rosa");
        QTest::keyClicks(w->txtLname, last);
        QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    };
    const QString gamma = m_dir.path() + QStringLiteral("/Gamma 41 Quarry Rd.bid");
    {
        ScriptedMessageBoxes quiet;
        for (const char *last : {"Alpha", "Beta"}) {
            QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
            customer(last);
            QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(QFile::exists(m_dir.path() + QStringLiteral("/%1 41 Quarry Rd.bid").arg(last)));
        }
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
    }
    customer("Gamma");
    QVERIFY(w->mIsDirty);
    QVERIFY(w->mnuRecentFiles[2]->text().endsWith(QStringLiteral("/Alpha 41 Quarry Rd.bid")));
    KeyedBoxes boxes({answer});
    pickRecent(w, 2);
    QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Save changes to Tegwell ? ")});
    QCOMPARE(w->txtLname->Text(), shown);
    QCOMPARE(QFile::exists(gamma), newSaved);
    if (answer == Qt::Key_Escape)
        return;
    QVERIFY(!w->mIsDirty);
    QVERIFY(w->mnuRecentFiles[1]->text().endsWith(QStringLiteral("/Alpha 41 Quarry Rd.bid")));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_jobSettings)
#include "tst_TEGDESK_jobSettings.moc"
