// Rates and rounding saved in the options window reach the open detail
// costing at once: its totals, the estimate's recap, and the job file the
// next save writes, which a fresh run opens with the same price. Settings
// restored from a flash drive are the defaults for new jobs only.
#include "OptionsControls.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "app/modText.h"
#include "costing/frmDetailCost.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "options/Backuper.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/volumes.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/BackupFolders.h"
#include "support/FreshRun.h"
#include "support/DetailLines.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QClipboard>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

namespace {

// Sales tax 7.25 %, no payroll tax, profit 10 %, overhead 8 %, no bid rounding.
const QByteArray kSettings = "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0725\r\nAddPayRollTax=False\r\n"
                             "Profit=0.10\r\nOverHead=0.08\r\nRoundUpMaterials=False\r\nRoundUpBidPrice=False\r\n";
// The defaults for new jobs saved after the job: every rate and the bid
// rounding differ from the job's own.
const QByteArray kNewDefaults = "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.09\r\nAddPayRollTax=True\r\n"
                                "PayRollTaxAmount=0.2\r\nProfit=0.15\r\nOverHead=0.12\r\nRoundUpMaterials=False\r\n"
                                "RoundUpBidPrice=True\r\n";
// The settings a flash drive brings back: other rates, no sales tax, no
// rounding, other map and weather providers.
const QByteArray kDriveSettings = "[DetailCost]\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\nProfit=0.15\r\n"
                                  "OverHead=0.12\r\nRoundUpMaterials=False\r\nRoundUpBidPrice=False\r\n"
                                  "MapProvider=Yahoo\r\nWeatherProvider=Yahoo\r\n";
// 26 squares of shingles at 32.50 with tax, 26 of labour at 18, a permit
// of 185: 1559.26, and 155.93 profit and 124.74 overhead on top.
const QString kOldTotal = QStringLiteral("$1,839.93");

QByteArray utf16(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out += char(c.unicode() & 0xFF), out += char(c.unicode() >> 8);
    return out;
}

// A rate box's text typed over, as a user replaces it.
void retype(QWidget *options, const char *box, const QString &text)
{
    auto *t = child<TextBox>(options, QLatin1String(box));
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, text);
}

// A grid's tax line below its total, or nothing when it has none.
QString taxLine(FlexGrid *g, int row)
{
    const QString text = row < g->Rows() ? g->TextMatrix(row, 2) : QString();
    return text.contains(QLatin1String("Tax Rate")) ? text : QString();
}

// Profit and overhead rates and the total price of a costing totals grid
// or of the estimate's recap (the same rows).
QStringList ratesAndTotal(FlexGrid *g)
{
    return {g->TextMatrix(5, 3), g->TextMatrix(6, 3), g->TextMatrix(7, 2)};
}

// The file's lines of the options' estimate and company sections, as they
// stand: the other windows' sections left out.
QByteArray optionsSections(const QByteArray &file)
{
    QByteArray out;
    bool kept = false;
    for (const QByteArray &line : file.split('\n')) {
        if (line.startsWith('['))
            kept = line.startsWith("[DetailCost]") || line.startsWith("[RegCustomerSettings]");
        if (kept && !line.isEmpty())
            out += line + '\n';
    }
    return out;
}

} // namespace

class tst_frmOptionsDetailCost : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savedSettingReachesTheOpenCosting_data();
    void savedSettingReachesTheOpenCosting();
    void savedRateLeavesTheJobsOtherRates_data();
    void savedRateLeavesTheJobsOtherRates();
    void cancelledPayrollTaxLeavesTheLabourTotals();
    void rateTypedThenCancelledStaysOut_data();
    void rateTypedThenCancelledStaysOut();
    void declinedRateIsNeverInForce_data();
    void declinedRateIsNeverInForce();
    void everyWayOutLeavesTheSavedSwitchAndTheCosting_data();
    void everyWayOutLeavesTheSavedSwitchAndTheCosting();
    void restoredSettingsLeaveTheOpenJob_data();
    void restoredSettingsLeaveTheOpenJob();
    void commaInARateIsTold_data();
    void commaInARateIsTold();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString jobFile() const { return m_dir.path() + QStringLiteral("/Delgado 41 Quarry Rd.bid"); }
    TEGDESK *desk();
    frmDetailCost *go(TEGDESK *w);
    frmDetailCost *priceDetailJob();
    void saveDetailJob(const QString &total = kOldTotal);
    void change(QWidget *options, const QString &setting);
};

void tst_frmOptionsDetailCost::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    putFile(gMyPath + "/Appsettings.ini", kSettings);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    startFreshRun();
    frmOptions::state() = {};
}

void tst_frmOptionsDetailCost::cleanup()
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mGridsAreDirty = false;
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->mIsDirty = false;
    unloadAllAnsweringNo();
    m_clock.reset();
}

TEGDESK *tst_frmOptionsDetailCost::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

// Detail Pricing and Go, as the estimate window's button opens the costing.
frmDetailCost *tst_frmOptionsDetailCost::go(TEGDESK *w)
{
    w->OptDetailCost->setValue(true);
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    auto *d = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    if (d)
        showActive(d);
    return d;
}

// The customer typed, Go, one line of each kind in the detail costing.
frmDetailCost *tst_frmOptionsDetailCost::priceDetailJob()
{
    TEGDESK *w = desk();
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    frmDetailCost *d = go(w);
    if (d)
        typeOneLineOfEach(d);
    return d;
}

// A job priced in detail, one line of each kind, saved.
void tst_frmOptionsDetailCost::saveDetailJob(const QString &total)
{
    TEGDESK *w = desk();
    frmDetailCost *d = priceDetailJob();
    QVERIFY(d);
    QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2), total);
    d->cmdToolBar[0]->click(); // Back
    QVERIFY(showActive(w));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(jobFile()));
}

// Settings: "profit", "overhead", "salestax", "payroll" type a rate on the
// taxes page, "salestaxoff" unticks sales tax, "city" types the company's
// city, anything else changes nothing; "bidrounding" chooses the next full
// dollar; "waste" also ticks valley waste at 40 feet a square.
void tst_frmOptionsDetailCost::change(QWidget *options, const QString &setting)
{
    const bool rounding = setting == "bidrounding" || setting == "waste";
    click(child<ClikpadButton>(options, rounding ? "cmdTab2" : setting == "city" ? "cmdTab1" : "cmdTab4"));
    if (setting == "city")
        retype(options, "txtCity2", "Sparks");
    else if (setting == "profit")
        retype(options, "txtProfit", ".2");
    else if (setting == "overhead")
        retype(options, "txtOverHead", ".05");
    else if (setting == "salestax")
        retype(options, "txtTaxRate", ".08");
    else if (setting == "salestaxoff")
        click(child<CheckBox>(options, "ckSalesTax"));
    else if (setting == "payroll") {
        click(child<CheckBox>(options, "ckPayrollTax"));
        retype(options, "txtPayRollTaxRate", ".1");
    }
    if (setting == "waste") {
        click(child<CheckBox>(options, "ckValleyWaste"));
        retype(options, "txtValleyWaste", "40");
    }
    if (rounding)
        click(child<OptionButton>(options, "OptRoundBidPrice(0)"));
}

void tst_frmOptionsDetailCost::savedSettingReachesTheOpenCosting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("rateRow"); // of the totals: 5 profit, 6 overhead
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("taxRow"); // the grid's tax rate line
    QTest::addColumn<QString>("total");
    QTest::newRow("profit") << "profit" << 5 << "20.00%" << QString() << "$1,995.85";
    QTest::newRow("overhead") << "overhead" << 6 << "5.00%" << QString() << "$1,793.15";
    QTest::newRow("sales tax") << "salestax" << 5 << "10.00%" << "    Tax Rate: 8.00%" << "$1,847.41";
    QTest::newRow("payroll tax") << "payroll" << 5 << "10.00%" << "Tax Rate: 10.00%" << "$1,895.15";
    QTest::newRow("round bid price") << "bidrounding" << 5 << "10.00%" << QString() << "$1,840.00";
    QTest::newRow("rounding and waste") << "waste" << 5 << "10.00%" << QString() << "$1,840.00";
}

void tst_frmOptionsDetailCost::savedSettingReachesTheOpenCosting()
{
    QFETCH(QString, setting);
    QFETCH(int, rateRow);
    QFETCH(QString, rate);
    QFETCH(QString, taxRow);
    QFETCH(QString, total);
    ScriptedMessageBoxes boxes;
    saveDetailJob();

    // The saved job opened in a new run, Go, and the costing's Options.
    startFreshRun();
    TEGDESK *w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    frmDetailCost *d = go(w);
    QVERIFY(d);
    QCOMPARE(w->gridMainRecap->TextMatrix(7, 2), kOldTotal);
    d->cmdToolBar[2]->click();
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && options->isVisible());
    change(options, setting);
    click(child<ClikpadButton>(options, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(boxes.asked().size(), 0);

    // At once, with no cell typed: the costing's totals and the recap.
    QCOMPARE(d->gridJobCostTotal->TextMatrix(rateRow, 3), rate);
    QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2), total);
    if (taxRow.startsWith(" "))
        QCOMPARE(d->RightGrid->TextMatrix(d->FirstTotalRow() + 1, 2), taxRow);
    else if (!taxRow.isEmpty())
        QCOMPARE(d->LaborGrid->TextMatrix(d->FirstLaborTotalRow() + 1, 2), taxRow);
    QCOMPARE(w->gridMainRecap->TextMatrix(rateRow, 3), rate);
    QCOMPARE(w->gridMainRecap->TextMatrix(7, 2), total);

    // Back and Ctrl+S: the job's costing block holds the new price.
    d->cmdToolBar[0]->click();
    QVERIFY(showActive(w));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    const QByteArray file = fileBytes(jobFile());
    QVERIFY(file.contains(utf16(total)));
    QVERIFY(file.contains(utf16('\t' + rate + '\r')));
    QVERIFY(!file.contains(utf16(kOldTotal)));

    // A fresh run opens the job with that price.
    startFreshRun();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    QCOMPARE(w->gridMainRecap->TextMatrix(rateRow, 3), rate);
    QCOMPARE(w->gridMainRecap->TextMatrix(7, 2), total);
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_frmOptionsDetailCost::savedRateLeavesTheJobsOtherRates_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("overhead");
    QTest::addColumn<QString>("taxRow"); // the material grid's tax line
    QTest::addColumn<QString>("payrollRow"); // the labour grid's tax line
    QTest::addColumn<QString>("total");
    QTest::addColumn<QByteArray>("settings"); // the file after the save
    const QString tax = QStringLiteral("    Tax Rate: 7.25%");
    const auto with = [](const char *from, const char *to) { return QByteArray(kNewDefaults).replace(from, to); };
    QTest::newRow("profit only") << "profit" << "20.00%" << "8.00%" << tax << "" << "$1,995.85"
                                 << with("Profit=0.15", "Profit=0.2");
    QTest::newRow("overhead only") << "overhead" << "10.00%" << "5.00%" << tax << "" << "$1,793.15"
                                   << with("OverHead=0.12", "OverHead=0.05");
    QTest::newRow("tax rate only") << "salestax" << "10.00%" << "8.00%" << "    Tax Rate: 8.00%" << ""
                                   << "$1,847.41" << with("SalesTaxAmount=0.09", "SalesTaxAmount=0.08");
    QTest::newRow("payroll only") << "payroll" << "10.00%" << "8.00%" << tax << "Tax Rate: 10.00%" << "$1,895.15"
                                  << with("PayRollTaxAmount=0.2", "PayRollTaxAmount=0.1");
    QTest::newRow("sales tax off") << "salestaxoff" << "10.00%" << "8.00%" << "" << "" << "$1,767.64"
                                   << with("AddSalesTax=True", "AddSalesTax=False");
    QTest::newRow("nothing changed") << "" << "10.00%" << "8.00%" << tax << "" << kOldTotal << kNewDefaults;
    // Another page's key: its page's keys the file lacks come with it.
    QTest::newRow("the company's city") << "city" << "10.00%" << "8.00%" << tax << "" << kOldTotal
                                        << kNewDefaults + "[RegCustomerSettings]\r\nFirst Name=\r\nLast Name=\r\n"
                                                          "Company Name=\r\nStreet=\r\nCity=Sparks\r\nState=\r\n"
                                                          "Zip2=\r\nFromEmail=\r\n";
}

// A job saved with its rates, the defaults changed since: the options window
// opened from its costing shows the job's rates, and a save changes only what
// was typed. The costing, the recap, the job file and a fresh run agree.
void tst_frmOptionsDetailCost::savedRateLeavesTheJobsOtherRates()
{
    QFETCH(QString, setting);
    QFETCH(QString, profit);
    QFETCH(QString, overhead);
    QFETCH(QString, taxRow);
    QFETCH(QString, payrollRow);
    QFETCH(QString, total);
    QFETCH(QByteArray, settings);
    ScriptedMessageBoxes boxes;
    saveDetailJob();
    putFile(gMyPath + "/Appsettings.ini", kNewDefaults);

    startFreshRun();
    TEGDESK *w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    frmDetailCost *d = go(w);
    QVERIFY(d);
    QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2), kOldTotal);
    d->cmdToolBar[2]->click();
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && options->isVisible());
    QCOMPARE(child<TextBox>(options, "txtProfit")->Text(), QStringLiteral("0.1"));
    change(options, setting);
    click(child<ClikpadButton>(options, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(boxes.asked().size(), 0);
    // What was not typed stays a default for new jobs only.
    QCOMPARE(optionsSections(fileBytes(gMyPath + "/Appsettings.ini")), settings);

    QCOMPARE(d->gridJobCostTotal->TextMatrix(5, 3), profit);
    QCOMPARE(d->gridJobCostTotal->TextMatrix(6, 3), overhead);
    QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2), total);
    QCOMPARE(taxLine(d->RightGrid, d->FirstTotalRow() + 1), taxRow);
    QCOMPARE(taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1), payrollRow);
    const QStringList shown{w->gridMainRecap->TextMatrix(5, 3), w->gridMainRecap->TextMatrix(6, 3),
                            w->gridMainRecap->TextMatrix(7, 2)};
    QCOMPARE(shown, (QStringList{profit, overhead, total}));

    d->cmdToolBar[0]->click();
    QVERIFY(showActive(w));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    const QByteArray file = fileBytes(jobFile());
    QVERIFY(file.contains(utf16(total)));
    QVERIFY(file.contains(utf16('\t' + profit + '\r')));

    startFreshRun();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    QCOMPARE((QStringList{w->gridMainRecap->TextMatrix(5, 3), w->gridMainRecap->TextMatrix(6, 3),
                          w->gridMainRecap->TextMatrix(7, 2)}),
             shown);
    QCOMPARE(boxes.asked().size(), 0);
}

// Add Payroll Tax ticked and cancelled while the costing is loaded: the
// costing's next labour total is written as before, on the last row.
void tst_frmOptionsDetailCost::cancelledPayrollTaxLeavesTheLabourTotals()
{
    ScriptedMessageBoxes boxes;
    TEGDESK *w = desk();
    frmDetailCost *d = go(w);
    QVERIFY(d);
    d->cmdToolBar[0]->click(); // Back; the costing stays loaded
    QVERIFY(showActive(w));
    QVERIFY(clickMenu(w, "xxmnuTools", "xxmnuOptions"));
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && options->isVisible());
    click(child<ClikpadButton>(options, "cmdTab4"));
    click(child<CheckBox>(options, "ckPayrollTax"));
    click(child<ClikpadButton>(options, "cmdCancel"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(fileBytes(gMyPath + "/Appsettings.ini"), kSettings);

    QVERIFY(showActive(w));
    QCOMPARE(go(w), d);
    typeOneLineOfEach(d);
    QCOMPARE(d->LaborGrid->Rows(), 9);
    QCOMPARE(d->LaborGrid->TextMatrix(8, 4), QString("468.00"));
    for (int row : {6, 7})
        QCOMPARE(d->LaborGrid->TextMatrix(row, 4), QString());
    QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2), kOldTotal);

    // Opened again, the options show the box as it is in force.
    d->cmdToolBar[2]->click();
    options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options);
    QCOMPARE(child<CheckBox>(options, "ckPayrollTax")->Value(), 0);
}

void tst_frmOptionsDetailCost::rateTypedThenCancelledStaysOut_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("tick"); // clicked before the rate is typed
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");  // how the box is left first: "", "Tab" or a box clicked
    // "Cancel", "close box", "Esc" (the Cancel button's key) or "program end"
    QTest::addColumn<QString>("close");
    QTest::addColumn<QStringList>("asked"); // each answered No
    QByteArray payroll = kSettings;
    payroll.replace("AddPayRollTax=False", "AddPayRollTax=True\r\nPayRollTaxAmount=0.1");
    QByteArray noSalesTax = kSettings;
    noSalesTax.replace("AddSalesTax=True", "AddSalesTax=False");
    const QString payrollAsked = QStringLiteral("payroll Tax has changed ");
    const QString salesAsked = QStringLiteral("Sales Tax has changed ");
    QTest::newRow("payroll rate, Cancel") << payroll << "" << "txtPayRollTaxRate" << ".2" << "" << "Cancel"
                                          << QStringList{};
    QTest::newRow("payroll ticked and typed, Cancel")
        << kSettings << "ckPayrollTax" << "txtPayRollTaxRate" << ".2" << "" << "Cancel" << QStringList{};
    QTest::newRow("sales tax rate, Cancel") << kSettings << "" << "txtTaxRate" << ".07" << "" << "Cancel"
                                            << QStringList{};
    QTest::newRow("sales tax ticked and typed, Cancel")
        << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".07" << "" << "Cancel" << QStringList{};
    QTest::newRow("payroll rate, close box") << payroll << "" << "txtPayRollTaxRate" << ".2" << "" << "close box"
                                             << QStringList{payrollAsked};
    QTest::newRow("sales tax ticked and typed, close box")
        << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".07" << "" << "close box"
        << QStringList{salesAsked, "Sales tax status changed"};
    // Off, with the rate of an earlier save still in the file.
    QByteArray payrollOff = kSettings;
    payrollOff.replace("AddPayRollTax=False", "AddPayRollTax=False\r\nPayRollTaxAmount=0.1");
    // Leaving the box saves the rate; no Save keeps it. A tick box sets its
    // switch at once; no Save keeps that either.
    for (const char *close : {"Cancel", "close box", "Esc", "program end"}) {
        const bool asks = QLatin1String(close) == QLatin1String("close box");
        for (const char *leave : {"Tab", "txtOverHead"}) {
            QTest::addRow("sales tax ticked and typed, %s, %s", leave, close)
                << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".05" << leave << close
                << (asks ? QStringList{salesAsked} : QStringList{});
            QTest::addRow("payroll rate, %s, %s", leave, close)
                << payroll << "" << "txtPayRollTaxRate" << ".2" << leave << close
                << (asks ? QStringList{payrollAsked} : QStringList{});
            QTest::addRow("payroll ticked and typed, %s, %s", leave, close)
                << payrollOff << "ckPayrollTax" << "txtPayRollTaxRate" << ".1" << leave << close
                << (asks ? QStringList{payrollAsked} : QStringList{});
        }
        QTest::addRow("payroll ticked, %s", close) << payrollOff << "ckPayrollTax" << "" << "" << "" << close
                                                   << (asks ? QStringList{payrollAsked} : QStringList{});
        QTest::addRow("payroll unticked, %s", close) << payroll << "ckPayrollTax" << "" << "" << "" << close
                                                     << (asks ? QStringList{payrollAsked} : QStringList{});
        QTest::addRow("sales tax unticked, %s", close)
            << kSettings << "ckSalesTax" << "" << "" << "" << close
            << (asks ? QStringList{"Sales tax status changed"} : QStringList{});
        QTest::addRow("sales tax ticked, %s", close)
            << noSalesTax << "ckSalesTax" << "" << "" << "" << close
            << (asks ? QStringList{"Sales tax status changed"} : QStringList{});
    }
}

// A rate typed and left for Cancel, the close box or Esc, or saved by
// leaving its box and then closed so, is no save; nor is a tick box set or
// cleared: the costing, the recap, the settings file, the job saved
// afterwards, a fresh run and the options opened again all keep the rates
// the window opened with.
void tst_frmOptionsDetailCost::rateTypedThenCancelledStaysOut()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, tick);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, close);
    QFETCH(QStringList, asked);
    putFile(gMyPath + "/Appsettings.ini", settings);
    startFreshRun();
    LoadGlobalVariables();
    QList<Qt::Key> no;
    for (int k = 0; k < asked.size(); ++k)
        no << Qt::Key_N;
    KeyedBoxes boxes(no);
    TEGDESK *w = desk();
    frmDetailCost *d = priceDetailJob();
    QVERIFY(d);
    const QStringList shown = ratesAndTotal(d->gridJobCostTotal);
    const QString labourTax = taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1);
    const QString materialTax = taxLine(d->RightGrid, d->FirstTotalRow() + 1);

    // The taxes page as the options window shows it.
    auto taxesShown = [&d]() -> QStringList {
        d->cmdToolBar[2]->click();
        auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
        if (!options || !showActive(options))
            return {"no options window"};
        click(child<ClikpadButton>(options, "cmdTab4"));
        return {QString::number(child<CheckBox>(options, "ckSalesTax")->Value()),
                child<TextBox>(options, "txtTaxRate")->Text(),
                QString::number(child<CheckBox>(options, "ckPayrollTax")->Value()),
                child<TextBox>(options, "txtPayRollTaxRate")->Text()};
    };
    const QStringList taxes = taxesShown();
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options);
    if (!tick.isEmpty())
        click(child<CheckBox>(options, tick));
    if (!box.isEmpty()) {
        auto *rate = child<TextBox>(options, box);
        QTest::mouseClick(rate, Qt::LeftButton);
        QVERIFY(rate->hasFocus());
        QTest::keyClicks(rate, typed);
        QVERIFY(rate->Text().endsWith(typed));
        if (leave == QLatin1String("Tab"))
            QTest::keyClick(rate, Qt::Key_Tab);
        else if (!leave.isEmpty())
            QTest::mouseClick(child<TextBox>(options, leave), Qt::LeftButton);
    }
    QCOMPARE(boxes.titles(), QStringList());
    if (close == QLatin1String("close box"))
        options->windowHandle()->close();
    if (close == QLatin1String("program end")) {
        d->mGridsAreDirty = false;
        w->mIsDirty = false;
        unloadAllAnsweringNo();
        QCOMPARE(boxes.titles(), asked);
        // The windows' places follow the settings as the program ends.
        const QByteArray after = fileBytes(gMyPath + "/Appsettings.ini");
        QCOMPARE(after.left(after.indexOf("\r\n[") + 2), settings);
        // The next run prices the job as before.
        startFreshRun();
        LoadGlobalVariables();
        w = desk();
        d = priceDetailJob();
        QVERIFY(d);
        QCOMPARE(ratesAndTotal(d->gridJobCostTotal), shown);
        QCOMPARE(taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1), labourTax);
        QCOMPARE(taxLine(d->RightGrid, d->FirstTotalRow() + 1), materialTax);
        QCOMPARE(taxesShown(), taxes);
        return;
    }
    if (close == QLatin1String("Esc"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (close != QLatin1String("close box"))
        QTest::mouseClick(child<ClikpadButton>(options, "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(boxes.titles(), asked);
    QCOMPARE(optionsSections(fileBytes(gMyPath + "/Appsettings.ini")), settings);
    QCOMPARE(ratesAndTotal(d->gridJobCostTotal), shown);
    QCOMPARE(taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1), labourTax);
    QCOMPARE(taxLine(d->RightGrid, d->FirstTotalRow() + 1), materialTax);
    // Opened again, the options show the rates in force.
    QCOMPARE(taxesShown(), taxes);
    QTest::mouseClick(child<ClikpadButton>(Forms::find("frmOptions"), "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    // A cell typed again works the costing out with the rates in force.
    typeOneLineOfEach(d);
    QCOMPARE(ratesAndTotal(d->gridJobCostTotal), shown);

    d->cmdToolBar[0]->click();
    QVERIFY(showActive(w));
    QCOMPARE(ratesAndTotal(w->gridMainRecap), shown);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(fileBytes(jobFile()).contains(utf16(shown[2])), qPrintable(QDir(m_dir.path()).entryList().join('|')));

    startFreshRun();
    LoadGlobalVariables();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    QCOMPARE(ratesAndTotal(w->gridMainRecap), shown);
    d = go(w);
    QVERIFY(d);
    QCOMPARE(ratesAndTotal(d->gridJobCostTotal), shown);
    QCOMPARE(taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1), labourTax);
    QCOMPARE(boxes.titles(), asked);
    QCOMPARE(taxesShown(), taxes);
}

void tst_frmOptionsDetailCost::declinedRateIsNeverInForce_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("tick");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // "Save", "close box", "Esc" (the Cancel button's key) or "Cancel"; a
    // window still open afterwards is left by Cancel
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("keys"); // the boxes' answers in order, Y or N
    QTest::addColumn<QStringList>("asked");
    QByteArray noSalesTax = kSettings;
    noSalesTax.replace("AddSalesTax=True", "AddSalesTax=False");
    // Off, with the rate of an earlier save still in the file and in force.
    QByteArray payrollOff = kSettings;
    payrollOff.replace("AddPayRollTax=False", "AddPayRollTax=False\r\nPayRollTaxAmount=0.1");
    const QString high = QStringLiteral("High Sales Tax entered ");
    const QString leaving = QStringLiteral("Tegwell"); // the question on leaving the box
    const QString payrollHigh = QStringLiteral("High Payroll Tax entered ");
    // Typed, the sales tax asks at once and again as the box is left by Tab;
    // the payroll tax asks as the box is left.
    QTest::newRow("sales tax, Save") << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".5" << "Save" << "NNN"
                                     << QStringList{high, leaving, leaving};
    QTest::newRow("sales tax, close box, Yes")
        << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".5" << "close box" << "NNYN"
        << QStringList{high, leaving, "Sales tax status changed", leaving};
    QTest::newRow("sales tax, close box, No") << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".5" << "close box"
                                              << "NNN" << QStringList{high, leaving, "Sales tax status changed"};
    QTest::newRow("sales tax, Esc") << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".5" << "Esc" << "NN"
                                    << QStringList{high, leaving};
    QTest::newRow("sales tax, Cancel") << noSalesTax << "ckSalesTax" << "txtTaxRate" << ".5" << "Cancel" << "NN"
                                       << QStringList{high, leaving};
    const QString payrollAsked = QStringLiteral("payroll Tax has changed ");
    QTest::newRow("payroll, Save") << payrollOff << "ckPayrollTax" << "txtPayRollTaxRate" << ".95" << "Save" << "NYN"
                                   << QStringList{leaving, leaving, payrollHigh};
    QTest::newRow("payroll, close box, Yes") << payrollOff << "ckPayrollTax" << "txtPayRollTaxRate" << ".95"
                                             << "close box" << "NYN" << QStringList{leaving, payrollAsked, payrollHigh};
    QTest::newRow("payroll below 90 %, close box, Yes")
        << payrollOff << "ckPayrollTax" << "txtPayRollTaxRate" << ".85" << "close box" << "NYN"
        << QStringList{leaving, payrollAsked, leaving};
    QTest::newRow("payroll, close box, No") << payrollOff << "ckPayrollTax" << "txtPayRollTaxRate" << ".95"
                                            << "close box" << "NN" << QStringList{leaving, payrollAsked};
    QTest::newRow("payroll, Esc") << payrollOff << "ckPayrollTax" << "txtPayRollTaxRate" << ".95" << "Esc" << "N"
                                  << QStringList{leaving};
    QTest::newRow("payroll, Cancel") << payrollOff << "ckPayrollTax" << "txtPayRollTaxRate" << ".95" << "Cancel"
                                     << "N" << QStringList{leaving};
}

// A tax ticked and a high rate typed, the rate declined; then every way out
// of the options. The rate is never written, and what the file holds stays
// in force: the settings file, the costing's next line and the options
// opened again.
void tst_frmOptionsDetailCost::declinedRateIsNeverInForce()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, tick);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, close);
    QFETCH(QString, keys);
    QFETCH(QStringList, asked);
    putFile(gMyPath + "/Appsettings.ini", settings);
    startFreshRun();
    LoadGlobalVariables();
    KeyedBoxes boxes(KeyedBoxes::yesNo(keys));
    frmDetailCost *d = priceDetailJob();
    QVERIFY(d);
    const QStringList shown = ratesAndTotal(d->gridJobCostTotal);
    const QString labourTax = taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1);
    const QString materialTax = taxLine(d->RightGrid, d->FirstTotalRow() + 1);
    const QString labour = d->LaborGrid->TextMatrix(d->FirstLaborTotalRow(), 4);
    auto taxesShown = [&d]() -> QStringList {
        d->cmdToolBar[2]->click();
        auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
        if (!options || !showActive(options))
            return {"no options window"};
        click(child<ClikpadButton>(options, "cmdTab4"));
        return {QString::number(child<CheckBox>(options, "ckSalesTax")->Value()),
                child<TextBox>(options, "txtTaxRate")->Text(),
                QString::number(child<CheckBox>(options, "ckPayrollTax")->Value()),
                child<TextBox>(options, "txtPayRollTaxRate")->Text()};
    };
    const QStringList taxes = taxesShown();
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options);
    click(child<CheckBox>(options, tick));
    auto *rate = child<TextBox>(options, box);
    QTest::mouseClick(rate, Qt::LeftButton);
    QVERIFY(rate->hasFocus());
    QTest::keyClicks(rate, typed);
    QTest::keyClick(rate, Qt::Key_Tab);
    QVERIFY(rate->hasFocus()); // declined: the focus went back
    if (close == QLatin1String("Save"))
        QTest::mouseClick(child<ClikpadButton>(options, "cmdSave"), Qt::LeftButton);
    else if (close == QLatin1String("close box"))
        options->windowHandle()->close();
    else if (close == QLatin1String("Esc"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (IsFormLoaded("frmOptions") && options->isVisible())
        QTest::mouseClick(child<ClikpadButton>(options, "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(boxes.titles(), asked);
    QCOMPARE(optionsSections(fileBytes(gMyPath + "/Appsettings.ini")), settings);
    // The costing's next line is worked out with the rates the file holds.
    typeOneLineOfEach(d);
    QCOMPARE(ratesAndTotal(d->gridJobCostTotal), shown);
    QCOMPARE(d->LaborGrid->TextMatrix(d->FirstLaborTotalRow(), 4), labour);
    QCOMPARE(taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1), labourTax);
    QCOMPARE(taxLine(d->RightGrid, d->FirstTotalRow() + 1), materialTax);
    // Opened again, the options show them.
    QCOMPARE(taxesShown(), taxes);
    QTest::mouseClick(child<ClikpadButton>(Forms::find("frmOptions"), "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.titles(), asked);
}

void tst_frmOptionsDetailCost::restoredSettingsLeaveTheOpenJob_data()
{
    QTest::addColumn<bool>("job");     // a saved job opened, or a new estimate typed
    QTest::addColumn<bool>("stopped"); // the options' close box at the drive's second file
    QTest::newRow("opened job, whole restore, Cancel") << true << false;
    QTest::newRow("opened job, restore stopped after the settings") << true << true;
    QTest::newRow("new estimate, whole restore, Cancel") << false << false;
    QTest::newRow("new estimate, restore stopped after the settings") << false << true;
}

// A detail job saved with 10 % profit, 8 % overhead, 7.25 % sales tax and
// its bid rounded up, open on the estimate; Options > Restore data files
// brings back settings with other rates, no tax and no rounding. The job
// keeps its own in its costing, recap, saved file and a fresh run; File
// New, and a new estimate that was on the screen, take the restored ones.
void tst_frmOptionsDetailCost::restoredSettingsLeaveTheOpenJob()
{
    QFETCH(bool, job);
    QFETCH(bool, stopped);
    const QStringList jobs{"10.00%", "8.00%", "$1,840.00"};
    const QStringList restored{"15.00%", "12.00%", "$1,902.46"};
    const QString jobTax = QStringLiteral("    Tax Rate: 7.25%");
    QByteArray jobSettings = kSettings;
    jobSettings.replace("RoundUpBidPrice=False", "RoundUpBidPrice=True");
    putFile(gMyPath + "/Appsettings.ini", jobSettings);
    auto startRun = [] {
        startFreshRun();
        LoadGlobalVariables();
    };
    auto openJob = [this](TEGDESK *w) {
        Dialogs::ScriptedDialogs files({Dialogs::Answer::file(jobFile())});
        return clickMenu(w, "xxmnuFile", "xxmnuOpen");
    };
    ScriptedMessageBoxes boxes;
    startRun();
    TEGDESK *w = nullptr;
    if (job) {
        saveDetailJob(jobs[2]);
        startRun();
        w = desk();
        QVERIFY(openJob(w));
        QCOMPARE(ratesAndTotal(w->gridMainRecap), jobs);
    } else {
        w = desk();
        frmDetailCost *d = go(w);
        QVERIFY(d);
        typeOneLineOfEach(d);
        QCOMPARE(ratesAndTotal(d->gridJobCostTotal), jobs);
        d->cmdToolBar[0]->click(); // Back; the costing stays loaded
        QVERIFY(showActive(w));
    }

    // The flash drive, its copy of the settings newer than the computer's.
    TempFolder stick;
    QVERIFY(stick.reset());
    const Volume v = flashDriveAt(stick.path() + "/E");
    putFile(v.root + "/FileBackups/Appsettings.ini", kDriveSettings);
    putFile(v.root + "/FileBackups/Words.ini", "drive");
    putFile(v.root + "/FileBackups/Zip.txt", "drive");
    Volumes::FakeVolumes fake({v});
    QFile local(gMyPath + "/Appsettings.ini");
    QVERIFY(local.open(QIODevice::ReadWrite));
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    local.close();

    QVERIFY(clickMenu(w, "xxmnuTools", "xxmnuOptions"));
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && options->isVisible());
    click(child<ClikpadButton>(options, "cmdTab5"));
    click(child<CheckBox>(options, "chkOverwriteIfChangeRestoreData"));
    QCOMPARE(child<CheckBox>(options, "chkOverwriteIfChangeRestoreData")->Value(), 1);
    if (stopped) {
        connect(options->findChild<Backuper *>(), &Backuper::FileChange, options, [options](int number) {
            if (number == 2)
                QTimer::singleShot(0, options, [options] { options->windowHandle()->close(); });
        });
        boxes.push(MsgBoxResult::Yes); // leave while the copy runs
    }
    QTest::mouseClick(child<ClikpadButton>(options, "cmdRestoreDataFiles"), Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!stopped) {
        // The window, still open, shows the rates the estimate now uses.
        QCOMPARE(child<TextBox>(options, "txtProfit")->Text(), QString(job ? "0.1" : "0.15"));
        QCOMPARE(child<CheckBox>(options, "ckSalesTax")->Value(), job ? 1 : 0);
        click(child<ClikpadButton>(options, "cmdCancel"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(gMyPath + "/Appsettings.ini"), kDriveSettings);
    QCOMPARE(QFileInfo::exists(gMyPath + "/Zip.txt"), !stopped);
    QVERIFY(!boxes.asked().isEmpty());
    QCOMPARE(boxes.asked().last().title, stopped ? QString("Restore not finished") : QString("Data files restored"));
    // Settings that are not a job's are the restored ones at once.
    QCOMPARE(child<ClikpadButton>(w, "cmdToolBar(10)")->ToolTipText(), QStringLiteral("Open Yahoo for an online map"));

    // Go: the costing the user sees, then its recap.
    const QStringList expected = job ? jobs : restored;
    QVERIFY(showActive(w));
    frmDetailCost *d = go(w);
    QVERIFY(d);
    QCOMPARE(child<ClikpadButton>(d, "cmdToolBar(4)")->ToolTipText(), QStringLiteral("Open Yahoo for an online weather forcast"));
    QCOMPARE(ratesAndTotal(d->gridJobCostTotal), expected);
    QCOMPARE(taxLine(d->RightGrid, d->FirstTotalRow() + 1), job ? jobTax : QString());
    d->cmdToolBar[0]->click();
    QVERIFY(showActive(w));
    QCOMPARE(ratesAndTotal(w->gridMainRecap), expected);
    if (!job)
        return;

    // Ctrl+S stores the job's own; File New takes the restored ones.
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    const QByteArray file = fileBytes(jobFile());
    QVERIFY(file.contains(utf16(jobs[2])));
    QVERIFY(file.contains(utf16('\t' + jobs[0] + '\r')));
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
    QCOMPARE(w->txtLname->Text(), QString());
    d = go(w);
    QVERIFY(d);
    typeOneLineOfEach(d);
    QCOMPARE(ratesAndTotal(d->gridJobCostTotal), restored);
    QCOMPARE(taxLine(d->RightGrid, d->FirstTotalRow() + 1), QString());
    d->mGridsAreDirty = false;
    w->mIsDirty = false;

    // A fresh run, with the restored settings, opens the job as saved.
    startRun();
    w = desk();
    QVERIFY(openJob(w));
    QCOMPARE(ratesAndTotal(w->gridMainRecap), jobs);
    d = go(w);
    QVERIFY(d);
    QCOMPARE(ratesAndTotal(d->gridJobCostTotal), jobs);
    QCOMPARE(taxLine(d->RightGrid, d->FirstTotalRow() + 1), jobTax);
}

void tst_frmOptionsDetailCost::everyWayOutLeavesTheSavedSwitchAndTheCosting_data()
{
    QTest::addColumn<bool>("byMenu");   // Ctrl+O in the costing, else its toolbar button
    QTest::addColumn<QString>("typed"); // the payroll rate typed after the tick
    // "Save", "Cancel", "close box", "Esc" (the Cancel button's key) or
    // "program end"
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("keys"); // the boxes' answers in order, Y or N
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("saved"); // the switch the file holds afterwards
    const QString asked = QStringLiteral("payroll Tax has changed ");
    const QString missing = QStringLiteral("Payroll Tax Rate Missing");
    QTest::newRow("Save") << false << ".1" << "Save" << "" << QStringList{} << true;
    QTest::newRow("Save, by the menu") << true << ".1" << "Save" << "" << QStringList{} << true;
    QTest::newRow("Cancel") << false << ".1" << "Cancel" << "" << QStringList{} << false;
    QTest::newRow("Cancel, by the menu") << true << "" << "Cancel" << "" << QStringList{} << false;
    QTest::newRow("close box, Yes") << false << ".1" << "close box" << "Y" << QStringList{asked} << true;
    QTest::newRow("close box, No") << false << ".1" << "close box" << "N" << QStringList{asked} << false;
    QTest::newRow("Esc") << false << "" << "Esc" << "" << QStringList{} << false;
    // No rate: Save asks once, and a No saves no switch and keeps Options.
    QTest::newRow("rate missing declined, Save") << false << "" << "Save" << "N" << QStringList{missing} << false;
    QTest::newRow("rate missing declined, close box")
        << false << "" << "close box" << "YN" << QStringList{asked, missing} << false;
    QTest::newRow("program end") << false << ".1" << "program end" << "" << QStringList{} << false;
}

// The payroll tick in Options is a choice until it is saved: the costing
// works with the saved switch while Options is open and after every way
// out of it, and the costing it was opened from comes back to the front.
void tst_frmOptionsDetailCost::everyWayOutLeavesTheSavedSwitchAndTheCosting()
{
    QFETCH(bool, byMenu);
    QFETCH(QString, typed);
    QFETCH(QString, close);
    QFETCH(QString, keys);
    QFETCH(QStringList, asked);
    QFETCH(bool, saved);
    putFile(gMyPath + "/Appsettings.ini", kSettings);
    startFreshRun();
    LoadGlobalVariables();
    KeyedBoxes boxes(KeyedBoxes::yesNo(keys));
    TEGDESK *w = desk();
    frmDetailCost *d = priceDetailJob();
    QVERIFY(d);
    auto labourTax = [&d] { return taxLine(d->LaborGrid, d->FirstLaborTotalRow() + 1); };
    QCOMPARE(labourTax(), QString());
    if (byMenu)
        QTest::keyClick(d, Qt::Key_O, Qt::ControlModifier);
    else
        QTest::mouseClick(d->cmdToolBar[2], Qt::LeftButton);
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && showActive(options));
    click(child<ClikpadButton>(options, "cmdTab4"));
    click(child<CheckBox>(options, "ckPayrollTax"));
    if (!typed.isEmpty()) {
        auto *rate = child<TextBox>(options, "txtPayRollTaxRate");
        QTest::mouseClick(rate, Qt::LeftButton);
        QTest::keyClicks(rate, typed);
    }
    // Ticked, not saved: nothing is in force yet.
    QVERIFY(!gAddPayRollTax);
    QCOMPARE(labourTax(), QString());

    if (close == QLatin1String("program end")) {
        d->mGridsAreDirty = false;
        w->mIsDirty = false;
        unloadAllAnsweringNo();
        QCOMPARE(boxes.titles(), asked);
        QCOMPARE(gAddPayRollTax, saved);
        QVERIFY(fileBytes(gMyPath + "/Appsettings.ini").contains("AddPayRollTax=False"));
        return;
    }
    if (close == QLatin1String("Save"))
        QTest::mouseClick(child<ClikpadButton>(options, "cmdSave"), Qt::LeftButton);
    else if (close == QLatin1String("close box"))
        options->windowHandle()->close();
    else if (close == QLatin1String("Esc"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::mouseClick(child<ClikpadButton>(options, "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A Save or a close whose save stopped for the missing rate at one No
    // closes nothing; the switch is still only a choice.
    QCOMPARE(IsFormLoaded("frmOptions"), asked.contains(QStringLiteral("Payroll Tax Rate Missing")));
    if (IsFormLoaded("frmOptions")) {
        QCOMPARE(gAddPayRollTax, false);
        QTest::mouseClick(child<ClikpadButton>(options, "cmdCancel"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(boxes.titles(), asked);
    QCOMPARE(gAddPayRollTax, saved);
    QCOMPARE(fileBytes(gMyPath + "/Appsettings.ini").contains("AddPayRollTax=True"), saved);
    QCOMPARE(labourTax().isEmpty(), !saved);
    // The costing, not the estimate, is in front again.
    QVERIFY(d->isVisible());
    QVERIFY(!w->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(d));
}

void tst_frmOptionsDetailCost::commaInARateIsTold_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("pasted");
    for (const char *box : {"txtProfit", "txtTaxRate"})
        for (bool pasted : {false, true})
            QTest::addRow("%s, %s", box, pasted ? "pasted" : "typed") << QString::fromLatin1(box) << pasted;
}

// A comma typed or "12,5" pasted into a rate: it is refused with the tip
// every number box gives, and the rate stays as it was.
void tst_frmOptionsDetailCost::commaInARateIsTold()
{
    QFETCH(QString, box);
    QFETCH(bool, pasted);
    frmDetailCost *d = go(desk());
    QVERIFY(d);
    d->cmdToolBar[2]->click();
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && showActive(options));
    click(child<ClikpadButton>(options, "cmdTab4"));
    auto *t = child<TextBox>(options, box);
    QVERIFY(t && t->isVisible());
    const QString before = t->Text();
    t->setFocus();
    t->selectAll();
    QToolTip::hideText();
    ScriptedMessageBoxes boxes;
    if (pasted) {
        QGuiApplication::clipboard()->setText(QStringLiteral("12,5"));
        QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t->Text(), before);
    } else {
        QTest::keyClicks(t, QStringLiteral(".05,"));
        QCOMPARE(t->Text(), QStringLiteral(".05"));
    }
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), CommaTip::text());
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
}

TEGWELL_TEST_MAIN(tst_frmOptionsDetailCost)
#include "tst_frmOptionsDetailCost.moc"
