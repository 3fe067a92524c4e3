// Switching the pricing method as the user does it: the estimate's costing
// recap and the Proposal's amount always show the detail costing's totals,
// never what an unloaded detail costing showed before.
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/AskedBoxes.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

#include <QAction>
#include <QDirIterator>
#include <QtTest>

namespace {

const QByteArray kSettings = "[DetailCost]\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\nProfit=0.10\r\n"
                             "OverHead=0.05\r\nRoundUpMaterials=False\r\nRoundUpBidPrice=True\r\n";
// The detail costing's close question, whichever job it names.
const QString kMaterialQuestion = QStringLiteral("Changes have been made to Material Detail Cost in the costing of ");
const QString kChangeMethod = QStringLiteral("Change price methods ?");

void menu(QWidget *window, const char *name)
{
    auto *action = window->findChild<QAction *>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

// Every file under the folder with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path, fileBytes(path));
    }
    return out;
}

// Columns 2 and 3 of rows 1 to 8, where the recap and the totals grid agree.
QStringList prices(FlexGrid *g)
{
    QStringList out;
    for (int r = 1; r <= 8; ++r)
        out << g->TextMatrix(r, 2) + u'|' + g->TextMatrix(r, 3);
    return out;
}

frmDetailCost *detailWindow()
{
    return qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
}

} // namespace

class tst_TEGDESK_pricing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recapFollowsTheDetailCosting_data();
    void recapFollowsTheDetailCosting();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    TEGDESK *desk();
    frmDetailCost *goAndMove(TEGDESK *w, const QString &item);
    void typeCustomer(TEGDESK *w);
    void saveAndOpen(TEGDESK *w);
};

void tst_TEGDESK_pricing::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    putFile(gMyPath + "/Appsettings.ini", kSettings);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    startFreshRun();
}

void tst_TEGDESK_pricing::cleanup()
{
    if (frmDetailCost *d = detailWindow())
        d->mGridsAreDirty = false;
    if (auto *w = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        w->mIsDirty = false;
    unloadAllAnsweringNo();
    TEGDESK::jobFileHooks() = {};
    m_clock.reset();
}

TEGDESK *tst_TEGDESK_pricing::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!w->isVisible() && !showActive(w))
        qWarning("estimate window not active");
    return w;
}

void tst_TEGDESK_pricing::typeCustomer(TEGDESK *w)
{
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    QTest::keyClicks(w->txtCity, "Bend");
}

// Go, the price-list line clicked across into the material list, Back.
frmDetailCost *tst_TEGDESK_pricing::goAndMove(TEGDESK *w, const QString &item)
{
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    frmDetailCost *d = detailWindow();
    if (!d || !showActive(d))
        return nullptr;
    int row = 1;
    while (row < d->LeftGrid->Rows() && d->LeftGrid->TextMatrix(row, 1) != item)
        ++row;
    if (row == d->LeftGrid->Rows())
        return nullptr;
    scrollAndClickCell(d->LeftGrid, row, 0, true);
    QTest::mouseClick(d->cmdToolBar[0], Qt::LeftButton); // Back
    return d;
}

// Saved, then opened again by File Open: the job is now a saved one.
void tst_TEGDESK_pricing::saveAndOpen(TEGDESK *w)
{
    menu(w, "xxmnuSave");
    const QString job = m_dir.path() + QStringLiteral("/Delgado 41 Quarry Rd.bid");
    QVERIFY(QFile::exists(job));
    Dialogs::ScriptedDialogs files({Dialogs::Answer::file(job)});
    menu(w, "xxmnuOpen");
    QVERIFY(gSavedBidLoaded);
}

void tst_TEGDESK_pricing::recapFollowsTheDetailCosting_data()
{
    QTest::addColumn<QString>("between"); // what the user does while pricing per square
    QTest::addColumn<bool>("savedDetail"); // the job was saved priced in detail first
    QTest::addColumn<QString>("total");    // the detail costing's Total Price at the end
    QTest::newRow("detail, per square, detail") << "" << false << "";
    QTest::newRow("detail, per square, New, detail") << "New" << false << "";
    QTest::newRow("saved per-square job, detail") << "Save, Open" << false << "";
    // 11.95 plus 10% and 5%, rounded up to the whole dollar.
    QTest::newRow("saved detail job edited, per square, detail") << "" << true << "$14.00";
}

// A price-list line moved across in detail pricing, then per square with No
// to the costing's question (the detail costing is unloaded), then detail
// again: the recap shows what the detail costing holds now (nothing, or the
// saved job's), loaded hidden without a question, a write or a change mark;
// the Proposal takes that Total Price and Go shows that same costing.
void tst_TEGDESK_pricing::recapFollowsTheDetailCosting()
{
    QFETCH(QString, between);
    QFETCH(bool, savedDetail);
    QFETCH(QString, total);
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    typeCustomer(w);
    QTest::mouseClick(w->OptDetailCost, Qt::LeftButton);
    if (savedDetail) {
        QVERIFY(goAndMove(w, "Turtle vent"));
        saveAndOpen(w);
    }
    frmDetailCost *d = goAndMove(w, savedDetail ? "Ridge vent 4 ft" : "Turtle vent");
    QVERIFY(d);
    QVERIFY(d->mGridsAreDirty);
    const QStringList edited = prices(w->gridMainRecap);
    QCOMPARE(edited, prices(d->gridJobCostTotal));
    QVERIFY(!w->gridMainRecap->TextMatrix(7, 2).isEmpty());
    {
        ScriptedMessageBoxes boxes;
        if (savedDetail)
            boxes.push(MsgBoxResult::Yes); // change the method
        boxes.push(MsgBoxResult::No); // drop the costing's edit
        QTest::mouseClick(w->OptPerSqPricing, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(countTitled(boxes, kChangeMethod), savedDetail ? 1 : 0);
        QCOMPARE(countStarting(boxes, kMaterialQuestion), 1);
    }
    QVERIFY(!detailWindow());
    QVERIFY(w->OptPerSqPricing->Value());
    if (between == QLatin1String("New")) {
        ScriptedMessageBoxes no({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        menu(w, "xxmnuNew");
    } else if (between == QLatin1String("Save, Open")) {
        saveAndOpen(w);
        QVERIFY(!gDetailPricingMode);
    }
    const bool saved = savedDetail || between == QLatin1String("Save, Open");
    const bool dirty = w->mIsDirty;
    const QMap<QString, QByteArray> files = filesUnder(m_dir.path());
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->OptDetailCost, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), saved ? 1 : 0);
        if (saved)
            QCOMPARE(boxes.asked()[0].title, kChangeMethod);
    }
    QVERIFY(gDetailPricingMode);
    d = detailWindow();
    QVERIFY2(d, "the switch loads the detail costing");
    QVERIFY(!d->isVisible());
    QVERIFY(!d->mGridsAreDirty);
    QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2), total);
    QCOMPARE(w->mIsDirty, dirty);
    QCOMPARE(filesUnder(m_dir.path()), files);
    QCOMPARE(prices(w->gridMainRecap), prices(d->gridJobCostTotal));
    QVERIFY(prices(w->gridMainRecap) != edited);

    QVERIFY(clickMenu(w, "xxmnuView", "xxmnuDocumentManager"));
    QVERIFY(w->PicCreateDocuments->isVisible());
    clickCell(w->DocGrid, 1, 0);
    QCOMPARE(w->DocGrid->TextMatrix(1, 1), d->gridJobCostTotal->TextMatrix(7, 2));

    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    QCOMPARE(detailWindow(), d);
    QVERIFY(d->isVisible());
    QCOMPARE(prices(w->gridMainRecap), prices(d->gridJobCostTotal));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_pricing)
#include "tst_TEGDESK_pricing.moc"
