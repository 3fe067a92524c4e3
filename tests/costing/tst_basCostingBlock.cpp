// The job's costing block as the user meets it: a job priced either way is
// saved, closed by every path and reopened in a fresh run, and shows what was
// saved; no costing window that is not loaded writes over it.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/PerSqRightGrid.h"
#include "costing/basCostingBlock.h"
#include "costing/frmDetailCost.h"
#include "costing/frmPricePerSqCosting.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/AskedBoxes.h"
#include "support/FreshRun.h"
#include "support/ActiveWindow.h"
#include "support/DetailLines.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/GridText.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "support/DeskTyping.h"
#include "ui/ScriptedPrompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWindow>
#include <QtTest>

namespace {

const QByteArray kTaxOn = "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0725\r\nAddPayRollTax=False\r\n"
                          "Profit=0.10\r\nOverHead=0.08\r\nRoundUpMaterials=False\r\nRoundUpBidPrice=False\r\n";
const QByteArray kTaxOff = "[DetailCost]\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\n"
                           "Profit=0.10\r\nOverHead=0.08\r\nRoundUpMaterials=False\r\nRoundUpBidPrice=True\r\n";

QByteArray utf16(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out += char(c.unicode() & 0xFF), out += char(c.unicode() >> 8);
    return out;
}

// The job file can no longer be written: a folder holding a file stands in
// its place (permissions do not stop every user).
void blockJobFile(const QString &path)
{
    QFile::remove(path);
    QDir().mkpath(path);
    putFile(path + "/keep", "x");
}


void menu(QWidget *window, const char *name)
{
    auto *action = window->findChild<QAction *>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

// Everything a user reads of the job: the estimate window's boxes, grids,
// lists and totals, and the grids of the costing window of its pricing.
QStringList shown(TEGDESK *desk, QWidget *costing)
{
    QStringList out;
    for (TextBox *t : desk->findChildren<TextBox *>())
        if (t->objectName().startsWith(QLatin1String("txt")) && t->objectName() != QLatin1String("txtColTwo"))
            out << t->objectName() + '=' + t->Text();
    auto rows = [&](FlexGrid *g) {
        const QStringList lines = wholeGrid(g).split(u'\r');
        for (int r = 0; r < lines.size(); ++r)
            out << QStringLiteral("%1(%2)=%3").arg(g->objectName()).arg(r).arg(lines[r]);
    };
    for (FlexGrid *g : {desk->Grid, desk->gridMainRecap})
        rows(g);
    // The running total and its list follow the kind chosen, not the job.
    for (Label *l : {desk->LabelField, desk->LabelHip})
        out << l->objectName() + '=' + l->Caption();
    out << "detailPricing=" + QString::number(gDetailPricingMode);
    // A job priced per square stores no tax switch.
    if (gDetailPricingMode)
        out << "tax=" + QString::number(gAddSalesTax) << "roundUpBid=" + QString::number(gRoundUpBidPrice);
    QList<FlexGrid *> grids = costing->findChildren<FlexGrid *>();
    std::sort(grids.begin(), grids.end(), [](FlexGrid *a, FlexGrid *b) { return a->objectName() < b->objectName(); });
    for (FlexGrid *g : grids)
        if (g->objectName() != QLatin1String("LeftGrid"))
            rows(g);
    return out;
}

// The costing window's own grids, the price list left out.
QStringList costingGrids(QWidget *costing)
{
    QStringList out;
    QList<FlexGrid *> grids = costing->findChildren<FlexGrid *>();
    std::sort(grids.begin(), grids.end(), [](FlexGrid *a, FlexGrid *b) { return a->objectName() < b->objectName(); });
    for (FlexGrid *g : grids)
        if (g->objectName() != QLatin1String("LeftGrid"))
            out << g->objectName() + '=' + wholeGrid(g);
    return out;
}

} // namespace

class tst_basCostingBlock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void jobComesBackAfterEveryClose_data();
    void jobComesBackAfterEveryClose();
    void openedJobKeepsItsSettings();
    void refusedCostingStopsNew_data();
    void refusedCostingStopsNew();
    void failedSaveKeepsTheChangeMark();
    void closedWindowReopensWithTheJob();
    void declinedListLeavesTheNextJobUnchanged();
    void costingWindowClosesByEveryPath_data();
    void costingWindowClosesByEveryPath();
    void refusedCostingLeavesNothing_data();
    void refusedCostingLeavesNothing();
    void refusedPriceListShowsTheFile_data();
    void refusedPriceListShowsTheFile();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString root() const { return m_dir.path(); }
    QString jobFile() const { return root() + QStringLiteral("/Delgado 41 Quarry Rd.bid"); }
    TEGDESK *desk();
    void freshRun();
    void typeMeasuresAndCustomer(TEGDESK *w);
    frmDetailCost *priceInDetail(TEGDESK *w);
    frmDetailCost *savedDetailJobWithALabourEdit(TEGDESK *w);
    frmPricePerSqCosting *pricePerSquare(TEGDESK *w);
    void typeListLine(frmPricePerSqCosting *c, int row, const QString &units, const QString &name,
                      const QString &price);
    void savedAndReopened(TEGDESK *&w, const QString &job);
    void dropWithNo(TEGDESK *w, QMainWindow *costing, const QString &path, bool saved);
};

void tst_basCostingBlock::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini", "Headings.rtf", "Paragraphs.rtf",
                                 "Sentences.dat"}));
    emptyLaborAndMiscLists();
    putFile(gMyPath + "/Appsettings.ini", kTaxOn);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    freshRun();
    basCostingBlock::InstallCostingBlockHooks();
}

void tst_basCostingBlock::cleanup()
{
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mGridsAreDirty = false;
    PerSqCostingState::instance() = {};
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->mIsDirty = false;
    unloadAllAnsweringNo();
    TEGDESK::jobFileHooks() = {};
    m_clock.reset();
}

// What a new run of the program starts from: no window, no job, the
// settings the start reads.
void tst_basCostingBlock::freshRun()
{
    startFreshRun();
}

TEGDESK *tst_basCostingBlock::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!w->isVisible() && !showActive(w))
        qWarning("estimate window not active");
    return w;
}

void tst_basCostingBlock::typeMeasuresAndCustomer(TEGDESK *w)
{
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    QTest::keyClicks(w->txtCity, "Bend");
    w->OptField->setValue(true);
    for (const auto &[length, width] : {std::pair{"44.5", "26"}, std::pair{"30", "18.5"}}) {
        enter(w->Txtimes1, length);
        enter(w->Txtimes2, width);
    }
    QTest::mouseClick(w->CmdNext, Qt::LeftButton); // Hip
    enter(w->TextboxAdd, "34.5");
    clickCell(w->Grid, 10, 2); // bid price per square
    QVERIFY(w->txtColTwo->isVisible());
    enter(w->txtColTwo, "385");
}

// Detail Pricing, Go; one line each of material, labour and Misc/Other; Back.
frmDetailCost *tst_basCostingBlock::priceInDetail(TEGDESK *w)
{
    w->OptDetailCost->setValue(true);
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    auto *d = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    if (!d)
        return nullptr;
    showActive(d);
    typeOneLineOfEach(d);
    d->cmdToolBar[0]->click(); // Back
    return d;
}

// A detail job saved, then a labour line's units typed: the costing holds
// a change the file does not.
frmDetailCost *tst_basCostingBlock::savedDetailJobWithALabourEdit(TEGDESK *w)
{
    typeMeasuresAndCustomer(w);
    frmDetailCost *d = priceInDetail(w);
    if (!d)
        return nullptr;
    menu(w, "xxmnuSave");
    scrollAndClickCell(d->LaborGrid, 2, 1, false);
    enter(d->txtLabor, "4");
    d->cmdToolBar[0]->click();
    return d;
}

void tst_basCostingBlock::typeListLine(frmPricePerSqCosting *c, int row, const QString &units, const QString &name,
                                       const QString &price)
{
    scrollAndClickCell(c->RightGrid, row, 1, false);
    QVERIFY(c->txtRightGrid->isVisible());
    enter(c->txtRightGrid, units);
    enter(c->txtRightGrid, name);
    enter(c->txtRightGrid, price);
}

// Per Square, Go; two lines of the material list; Back.
frmPricePerSqCosting *tst_basCostingBlock::pricePerSquare(TEGDESK *w)
{
    w->OptPerSqPricing->setValue(true);
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    auto *c = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    if (!c)
        return nullptr;
    showActive(c);
    typeListLine(c, 1, "26", "Shingles", "32.50");
    typeListLine(c, 2, "3", "Ridge cap", "58");
    c->cmdToolBar[0]->click(); // Back
    return c;
}

void tst_basCostingBlock::jobComesBackAfterEveryClose_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("path");
    for (bool detail : {true, false})
        for (const char *path : {"File Exit", "close box", "File New", "File Open"})
            QTest::newRow(qPrintable(QString(detail ? "detail, " : "per square, ") + path)) << detail << QString(path);
}

// Every close asks "Save work order ?" about the material list: in a detail
// job the list typed before the job went over to detail pricing (the job
// does not keep it), in a per-square job a line typed after the save. Yes
// saves the job as it holds it.
void tst_basCostingBlock::jobComesBackAfterEveryClose()
{
    QFETCH(bool, detail);
    QFETCH(QString, path);
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    typeMeasuresAndCustomer(w);
    frmPricePerSqCosting *list = pricePerSquare(w);
    QVERIFY(list);
    QWidget *costing = list;
    if (detail) {
        costing = priceInDetail(w);
        QVERIFY(costing);
    }
    QCOMPARE(gDetailPricingMode, detail);
    menu(w, "xxmnuSave");
    QVERIFY(QFile::exists(jobFile()));
    const QByteArray saved = fileBytes(jobFile());
    if (detail) {
        QVERIFY(saved.contains(utf16("Install roofing")));
        QCOMPARE(qobject_cast<frmDetailCost *>(costing)->gridJobCostTotal->TextMatrix(7, 2),
                 w->gridMainRecap->TextMatrix(7, 2));
    } else {
        QVERIFY(saved.contains(utf16("Ridge cap")));
        QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
        QVERIFY(list->isVisible());
        typeListLine(list, 3, "9", "Drip edge", "7");
        list->cmdToolBar[0]->click();
    }
    QVERIFY(list->mGridsAreDirty);
    const QStringList before = shown(w, costing);

    ScriptedMessageBoxes yes({MsgBoxResult::Yes, MsgBoxResult::Yes, MsgBoxResult::Yes});
    const QString other = root() + "/Other.bid";
    QFile::copy(jobFile(), other);
    if (path == QLatin1String("File Exit")) {
        menu(w, "xxmnuExit");
    } else if (path == QLatin1String("close box")) {
        w->windowHandle()->close();
    } else if (path == QLatin1String("File New")) {
        menu(w, "xxmnuNew");
    } else {
        Dialogs::ScriptedDialogs files({Dialogs::Answer::file(other)});
        menu(w, "xxmnuOpen");
    }
    QCoreApplication::processEvents();
    QCOMPARE(yes.asked().size(), 1);
    QCOMPARE(yes.asked()[0].title, QStringLiteral("Save work order ?"));
    // Yes saved the job as it holds it: a detail job has not one figure changed.
    if (detail)
        QCOMPARE(fileBytes(jobFile()), saved);
    else
        QVERIFY(fileBytes(jobFile()).contains(utf16("Drip edge")));

    freshRun();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    QWidget *back = Forms::find(detail ? "frmDetailCost" : "frmPricePerSqCosting");
    QVERIFY(back);
    const QStringList after = shown(w, back);
    for (int i = 0; i < std::min(before.size(), after.size()); ++i)
        QCOMPARE(after[i], before[i]);
    QCOMPARE(after.size(), before.size());
}

// A job saved with sales tax on and "round up bid price" off opens so, what
// ever the program's own settings say now.
void tst_basCostingBlock::openedJobKeepsItsSettings()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    typeMeasuresAndCustomer(w);
    frmDetailCost *d = priceInDetail(w);
    QVERIFY(d);
    const int tax = d->FirstTotalRow() + 1;
    QCOMPARE(d->RightGrid->TextMatrix(tax, 2), QStringLiteral("    Tax Rate: 7.25%"));
    const QString total = w->gridMainRecap->TextMatrix(7, 2);
    menu(w, "xxmnuSave");

    putFile(gMyPath + "/Appsettings.ini", kTaxOff);
    freshRun();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    QVERIFY(gAddSalesTax);
    QVERIFY(!gRoundUpBidPrice);
    QCOMPARE(gSalesTaxAmount, CCur(QStringLiteral("0.0725")));
    d = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    QVERIFY(d);
    QCOMPARE(d->RightGrid->TextMatrix(tax, 2), QStringLiteral("    Tax Rate: 7.25%"));
    QCOMPARE(w->gridMainRecap->TextMatrix(7, 2), total);
    // A change in the grid computes with the job's settings.
    scrollAndClickCell(d->LaborGrid, 2, 1, false);
    enter(d->txtLabor, "1");
    enter(d->txtLabor, "Cleanup");
    enter(d->txtLabor, "10");
    QCOMPARE(d->RightGrid->TextMatrix(tax, 2), QStringLiteral("    Tax Rate: 7.25%"));
    QVERIFY(gAddSalesTax);

    // A new job takes the program's settings again.
    d->mGridsAreDirty = false;
    menu(w, "xxmnuNew");
    QVERIFY(!IsFormLoaded("frmDetailCost"));
    w->OptDetailCost->setValue(true);
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    QVERIFY(!gAddSalesTax);
    QVERIFY(gRoundUpBidPrice);
}

void tst_basCostingBlock::refusedCostingStopsNew_data()
{
    QTest::addColumn<bool>("readOnly"); // Yes, and the save fails
    QTest::addColumn<int>("answer");
    QTest::newRow("Cancel") << false << int(MsgBoxResult::Cancel);
    QTest::newRow("Yes, save fails") << true << int(MsgBoxResult::Yes);
}

// New, Open and Exit stop at the detail costing's refusal: nothing is
// cleared and its question is asked once.
void tst_basCostingBlock::refusedCostingStopsNew()
{
    QFETCH(bool, readOnly);
    QFETCH(int, answer);
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    frmDetailCost *d = savedDetailJobWithALabourEdit(w);
    QVERIFY(d);
    QVERIFY(d->mGridsAreDirty);
    const QStringList before = shown(w, d);
    const QString other = root() + "/Other.bid";
    QVERIFY(QFile::copy(jobFile(), other));
    if (readOnly)
        blockJobFile(jobFile());
    for (const char *command : {"xxmnuNew", "xxmnuOpen", "xxmnuExit"}) {
        ScriptedMessageBoxes boxes({MsgBoxResult(answer), MsgBoxResult::OK, MsgBoxResult::OK, MsgBoxResult::OK});
        Dialogs::ScriptedDialogs files({Dialogs::Answer::file(other)});
        menu(w, command);
        QCoreApplication::processEvents();
        QVERIFY2(countTitled(boxes, "Save changes to Delgado 41 Quarry Rd.bid ?") == 1, command);
        QVERIFY2(IsFormLoaded("frmDetailCost"), command);
        QVERIFY2(w->isVisible(), command);
        QCOMPARE(shown(w, d), before);
    }
}

// A save that cannot write the file leaves the costing edit marked, so
// closing still asks.
void tst_basCostingBlock::failedSaveKeepsTheChangeMark()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    frmDetailCost *d = savedDetailJobWithALabourEdit(w);
    QVERIFY(d);
    blockJobFile(jobFile());
    menu(w, "xxmnuSave");
    QVERIFY(QFileInfo(jobFile()).isDir());
    QVERIFY(d->mGridsAreDirty);
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    menu(w, "xxmnuExit");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to Delgado 41 Quarry Rd.bid ?"));
    QVERIFY(IsFormLoaded("frmDetailCost"));
}

// A detail-cost window closed (and unloaded) while a new job is open comes
// back showing the job's saved costing, not a blank layout; the job's file
// is not written over with one.
void tst_basCostingBlock::closedWindowReopensWithTheJob()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    typeMeasuresAndCustomer(w);
    frmDetailCost *d = priceInDetail(w);
    QVERIFY(d);
    menu(w, "xxmnuSave");
    const QByteArray saved = fileBytes(jobFile());
    const QString material = wholeGrid(d->RightGrid);
    QVERIFY(Forms::tryUnload(d));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmDetailCost"));
    menu(w, "xxmnuSave");
    QCOMPARE(fileBytes(jobFile()), saved);
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    d = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    QVERIFY(d);
    QCOMPARE(wholeGrid(d->RightGrid), material);
    QVERIFY(!d->mGridsAreDirty);
}

// No to "Save work order ?" drops the list with its window: the next job's
// list starts unchanged and New asks nothing about it.
void tst_basCostingBlock::declinedListLeavesTheNextJobUnchanged()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    typeMeasuresAndCustomer(w);
    QVERIFY(pricePerSquare(w));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        menu(w, "xxmnuNew");
        QCOMPARE(countTitled(boxes, "Save work order ?"), 1);
    }
    QVERIFY(!IsFormLoaded("frmPricePerSqCosting"));
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    auto *list = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->RightGrid->TextMatrix(1, 2), QString());
    QVERIFY(!list->mGridsAreDirty);
    list->cmdToolBar[0]->click();
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
    menu(w, "xxmnuNew");
    QCOMPARE(countTitled(boxes, "Save work order ?"), 0);
}

void tst_basCostingBlock::costingWindowClosesByEveryPath_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("yes");
    for (bool detail : {true, false})
        for (const char *path : {"File Exit", "close box", "Esc", "Main"})
            for (bool yes : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                             .arg(detail ? "detail" : "per square", path, yes ? "Yes" : "No")))
                    << detail << QString(path) << yes;
}

// A saved job opened, its costing window shown and one line changed, then the
// window closed by its own menu (clicked with the mouse), its close box, Esc
// or Main. Every way out shows the estimate. Exit and the close box ask
// about the change; Esc and Main keep it for the estimate's Exit to ask. A
// Yes writes it; after a No the windows show what the file holds, nothing
// asks about the edit again and a save writes the file as it was. A fresh
// run opens what the file holds.
void tst_basCostingBlock::costingWindowClosesByEveryPath()
{
    QFETCH(bool, detail);
    QFETCH(QString, path);
    QFETCH(bool, yes);
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    typeMeasuresAndCustomer(w);
    QMainWindow *costing = nullptr;
    frmDetailCost *d = nullptr;
    frmPricePerSqCosting *list = nullptr;
    if (detail)
        costing = d = priceInDetail(w);
    else
        costing = list = pricePerSquare(w);
    QVERIFY(costing);
    const QString name = costing->objectName();
    menu(w, "xxmnuSave");
    const QByteArray saved = fileBytes(jobFile());
    freshRun();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    costing = qobject_cast<QMainWindow *>(Forms::find(name));
    QVERIFY(costing);
    d = qobject_cast<frmDetailCost *>(costing);
    list = qobject_cast<frmPricePerSqCosting *>(costing);
    const QStringList asSaved = shown(w, costing);

    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    QVERIFY(showActive(costing));
    if (detail) {
        scrollAndClickCell(d->LaborGrid, 2, 1, false);
        enter(d->txtLabor, "4");
        QVERIFY(d->mGridsAreDirty);
    } else {
        typeListLine(list, 3, "9", "Drip edge", "7");
        QVERIFY(list->mGridsAreDirty);
    }
    const QStringList edited = shown(w, costing);
    QVERIFY(edited != asSaved);
    const QString question = detail ? QStringLiteral("Save changes to Delgado 41 Quarry Rd.bid ?") : QStringLiteral("Save work order ?");
    const MsgBoxResult answer = yes ? MsgBoxResult::Yes : MsgBoxResult::No;
    const bool asks = path == QLatin1String("File Exit") || path == QLatin1String("close box");
    {
        ScriptedMessageBoxes boxes({answer, MsgBoxResult::No, MsgBoxResult::No});
        if (path == QLatin1String("File Exit"))
            QVERIFY(clickMenuItem(costing, "xxmnuFile", "xxmnuExit"));
        else if (path == QLatin1String("close box"))
            costing->windowHandle()->close();
        else if (path == QLatin1String("Esc"))
            QTest::keyClick(costing, Qt::Key_Escape);
        else
            QVERIFY(clickMenuItem(costing, "xxmnuFile", "xxmnuMain"));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.asked().size(), asks ? 1 : 0);
        if (asks)
            QCOMPARE(boxes.asked()[0].title, question);
    }
    QVERIFY(w->isVisible());
    QWidget *still = Forms::find(name);
    QVERIFY(!still || !still->isVisible());
    if (asks) {
        if (yes) {
            QVERIFY(fileBytes(jobFile()) != saved);
        } else {
            QCOMPARE(fileBytes(jobFile()), saved);
            if (still)
                QCOMPARE(shown(w, still), asSaved);
            ScriptedMessageBoxes none;
            menu(w, "xxmnuSave");
            QCOMPARE(fileBytes(jobFile()), saved);
        }
    } else {
        // Kept for the estimate's own Exit to ask about.
        QCOMPARE(still, costing);
        QCOMPARE(shown(w, costing), edited);
        QCOMPARE(fileBytes(jobFile()), saved);
    }
    {
        ScriptedMessageBoxes boxes({answer, MsgBoxResult::No, MsgBoxResult::No});
        menu(w, "xxmnuExit");
        QCoreApplication::processEvents();
        QCOMPARE(countTitled(boxes, question), asks ? 0 : 1);
    }
    QCOMPARE(fileBytes(jobFile()) == saved, !yes);

    freshRun();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
    QWidget *back = Forms::find(name);
    QVERIFY(back);
    QCOMPARE(shown(w, back), yes ? edited : asSaved);
}

void tst_basCostingBlock::refusedCostingLeavesNothing_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("path");
    const QStringList detailJobs{"new job", "saved per square", "saved in detail"};
    const QStringList listJobs{"new job", "saved without a list", "saved with a list", "saved in detail"};
    for (bool detail : {true, false}) {
        QStringList paths{"File Exit", "Ctrl+X", "close box", "New"};
        // Going over to detail pricing only hides the material list, asking nothing.
        if (detail)
            paths.insert(3, "pricing switch");
        for (const QString &job : detail ? detailJobs : listJobs)
            for (const QString &path : paths)
                QTest::addRow("%s, %s, %s", detail ? "detail" : "per square", qPrintable(job), qPrintable(path))
                    << detail << job << path;
    }
}

// A new job, or one saved with the named pricing and costing and opened in
// a fresh run.
void tst_basCostingBlock::savedAndReopened(TEGDESK *&w, const QString &job)
{
    typeMeasuresAndCustomer(w);
    if (job == QLatin1String("new job"))
        return;
    if (job == QLatin1String("saved in detail")) {
        QVERIFY(priceInDetail(w));
    } else if (job == QLatin1String("saved without a list")) {
        QTest::mouseClick(w->OptPerSqPricing, Qt::LeftButton);
    } else {
        QVERIFY(pricePerSquare(w));
    }
    menu(w, "xxmnuSave");
    QVERIFY(QFile::exists(jobFile()));
    freshRun();
    w = desk();
    QVERIFY(w->FileOpen(jobFile()));
}

// The costing window goes by the path, its question answered No; a saved
// job's change of pricing is answered Yes.
void tst_basCostingBlock::dropWithNo(TEGDESK *w, QMainWindow *costing, const QString &path, bool saved)
{
    const bool detail = costing->objectName() == QLatin1String("frmDetailCost");
    const QString question =
        detail ? QStringLiteral("Save changes to Delgado 41 Quarry Rd.bid ?") : QStringLiteral("Save work order ?");
    const bool switching = path == QLatin1String("pricing switch");
    ScriptedMessageBoxes boxes(switching && saved ? QList{MsgBoxResult::Yes, MsgBoxResult::No, MsgBoxResult::No}
                                                  : QList{MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
    if (path == QLatin1String("File Exit")) {
        QVERIFY(clickMenuItem(costing, "xxmnuFile", "xxmnuExit"));
    } else if (path == QLatin1String("Ctrl+X")) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && costing->isAncestorOf(focus) ? focus : costing, Qt::Key_X, Qt::ControlModifier);
    } else if (path == QLatin1String("close box")) {
        costing->windowHandle()->close();
    } else {
        QTest::keyClick(costing, Qt::Key_Escape); // back to the estimate
        QVERIFY(showActive(w));
        if (switching)
            QTest::mouseClick(w->OptPerSqPricing, Qt::LeftButton);
        else
            QVERIFY(clickMenuItem(w, "xxmnuFile", "xxmnuNew"));
    }
    QCoreApplication::processEvents();
    QVERIFY(w->isVisible());
    QStringList titles;
    for (const AskedBox &b : boxes.asked())
        titles << b.title;
    QVERIFY2(countTitled(boxes, question) == 1, qPrintable(titles.join(" | ")));
}

// A costing changed, then dropped with No by every way its window goes: the
// price or line refused stays nowhere, neither in the costing window when it
// comes back, the estimate's recap, the Document Manager, a proposal made
// now, nor the job file. A saved job's own costing comes back; a job that
// holds none (new, or saved with the other pricing) shows none, as a new
// job does.
void tst_basCostingBlock::refusedCostingLeavesNothing()
{
    QFETCH(bool, detail);
    QFETCH(QString, job);
    QFETCH(QString, path);
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    savedAndReopened(w, job);
    const bool saved = job != QLatin1String("new job");
    const QByteArray savedBytes = saved ? fileBytes(jobFile()) : QByteArray();
    if (!(detail ? w->OptDetailCost : w->OptPerSqPricing)->Value()) {
        ScriptedMessageBoxes yes({MsgBoxResult::Yes}); // "Change price methods ?"
        QTest::mouseClick(detail ? w->OptDetailCost : w->OptPerSqPricing, Qt::LeftButton);
    }
    QCOMPARE(gDetailPricingMode, detail);
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    auto *costing = qobject_cast<QMainWindow *>(Forms::find(detail ? "frmDetailCost" : "frmPricePerSqCosting"));
    QVERIFY(costing && showActive(costing));
    const QString recapBefore = wholeGrid(w->gridMainRecap);
    const QStringList before = costingGrids(costing);
    const QString refused = detail ? QStringLiteral("1-1/2 Pipe vent") : QStringLiteral("Dropped shingles");
    if (auto *d = qobject_cast<frmDetailCost *>(costing)) {
        d->CboTemplates->setListIndex(d->CboTemplates->findText(QStringLiteral("Pipe flashings-vents")));
        scrollAndClickCell(d->LeftGrid, 1, 0, true);
        QVERIFY(d->mGridsAreDirty);
        QCOMPARE(w->gridMainRecap->TextMatrix(7, 2), d->gridJobCostTotal->TextMatrix(7, 2));
        QVERIFY(wholeGrid(w->gridMainRecap) != recapBefore);
    } else {
        typeListLine(qobject_cast<frmPricePerSqCosting *>(costing), 1, "7", refused, "12");
    }
    QVERIFY(costingGrids(costing).join('\n').contains(refused));

    dropWithNo(w, costing, path, saved);
    if (QTest::currentTestFailed())
        return;
    if (path == QLatin1String("pricing switch")) {
        ScriptedMessageBoxes yes({MsgBoxResult::Yes});
        QTest::mouseClick(w->OptDetailCost, Qt::LeftButton);
    }
    // New starts a job of its own: nothing of the old one is asked about or shown.
    const bool cleared = path == QLatin1String("New");
    const QString total = cleared ? QString() : recapBefore.split('\r').value(7).section('\t', 2, 2);
    if (detail && !cleared)
        QCOMPARE(wholeGrid(w->gridMainRecap), recapBefore);
    if (detail)
        QCOMPARE(w->gridMainRecap->TextMatrix(7, 2), total);

    // Go shows the job's costing again, unchanged, and nothing asks about it.
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    costing = qobject_cast<QMainWindow *>(Forms::find(detail ? "frmDetailCost" : "frmPricePerSqCosting"));
    QVERIFY(costing && costing->isVisible());
    QVERIFY(!costingGrids(costing).join('\n').contains(refused));
    if (!cleared)
        QCOMPARE(costingGrids(costing), before);
    {
        ScriptedMessageBoxes none;
        costing->windowHandle()->close();
        QCoreApplication::processEvents();
        QCOMPARE(none.asked().size(), 0);
    }
    QVERIFY(showActive(w));

    // What a save writes: the saved job as it was, or a job without the line.
    if (!cleared) {
        menu(w, "xxmnuSave");
        QVERIFY(!fileBytes(jobFile()).contains(utf16(refused)));
        const bool ownPricing = job == QLatin1String(detail ? "saved in detail" : "saved with a list")
                                || (!detail && job == QLatin1String("saved without a list"));
        if (ownPricing)
            QCOMPARE(fileBytes(jobFile()), savedBytes);
    } else if (saved) {
        QCOMPARE(fileBytes(jobFile()), savedBytes);
    }
    if (!detail || cleared)
        return;

    // The Document Manager and the proposal made from it take the job's total.
    QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(w->PicCreateDocuments->isVisible());
    clickCell(w->DocGrid, 1, 0);
    QCOMPARE(w->DocGrid->TextMatrix(1, 1), total);
    ScriptedMessageBoxes yes({MsgBoxResult::Yes}); // to go on without a price
    ScriptedPrompts prompts;
    clickCell(w->DocGrid, 1, 4);
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(writer->isVisible());
    const QString text = writer->myrtf1->Text();
    QVERIFY2(text.contains(QStringLiteral("for the sum of: ") + total + QStringLiteral("\r\n")), qPrintable(text));
}

void tst_basCostingBlock::refusedPriceListShowsTheFile_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("priceEdited"); // else a line moved across
    for (bool detail : {true, false})
        for (bool edited : {true, false})
            QTest::addRow("%s, %s", detail ? "detail" : "per square", edited ? "price edited" : "line moved across")
                << detail << edited;
}

// A saved job's costing window closed by its close box only hides. After No
// to every question it shows the price list as the file holds it: a refused
// price is not shown again unmarked, where a later save would write it, and
// a line moved across to the refused costing is back in the list.
void tst_basCostingBlock::refusedPriceListShowsTheFile()
{
    QFETCH(bool, detail);
    QFETCH(bool, priceEdited);
    TEGDESK *w = desk();
    ScriptedMessageBoxes quiet;
    savedAndReopened(w, detail ? QStringLiteral("saved in detail") : QStringLiteral("saved with a list"));
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    auto *costing = qobject_cast<QMainWindow *>(Forms::find(detail ? "frmDetailCost" : "frmPricePerSqCosting"));
    QVERIFY(costing && showActive(costing));
    auto *templates = costing->findChild<ComboBox *>("CboTemplates");
    auto *list = costing->findChild<FlexGrid *>("LeftGrid");
    auto *editor = costing->findChild<TextBox *>("txtLeftGrid");
    QVERIFY(templates && list && editor);
    templates->setListIndex(templates->findText(QStringLiteral("Pipe flashings-vents")));
    const QString asFiled = wholeGrid(list);
    const QByteArray listBytes = fileBytes(gMyPath + "/PriceList.ini");
    if (priceEdited) {
        scrollAndClickCell(list, 1, 2, true);
        QVERIFY(editor->isVisible());
        editor->selectAll();
        enter(editor, "18");
        QCOMPARE(list->TextMatrix(1, 2), QStringLiteral("18"));
        // The material list asks only with a change of its own.
        if (auto *perSq = qobject_cast<frmPricePerSqCosting *>(costing))
            typeListLine(perSq, 3, "9", "Drip edge", "7");
    } else {
        scrollAndClickCell(list, 1, 0, true);
        QVERIFY(list->TextMatrix(1, 1) != QStringLiteral("1-1/2 Pipe vent"));
    }
    {
        ScriptedMessageBoxes no({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        costing->windowHandle()->close();
        QCoreApplication::processEvents();
        QCOMPARE(countTitled(no, "Save changes to your Price List ? "), priceEdited ? 1 : 0);
    }
    QCOMPARE(Forms::find(costing->objectName()), costing);
    QVERIFY(!costing->isVisible());
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    QVERIFY(costing->isVisible());
    QCOMPARE(wholeGrid(list), asFiled);
    // Nothing asks about the list again, and its save writes the file as it was.
    QTest::mouseClick(costing->findChild<ClikpadButton *>("cmdSaveGrid"), Qt::LeftButton);
    QCOMPARE(fileBytes(gMyPath + "/PriceList.ini"), listBytes);
    ScriptedMessageBoxes none;
    costing->windowHandle()->close();
    QCoreApplication::processEvents();
    QCOMPARE(none.asked().size(), 0);
}

TEGWELL_TEST_MAIN(tst_basCostingBlock)
#include "tst_basCostingBlock.moc"
