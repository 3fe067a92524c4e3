// Settings saves on a full disk, as the user meets them: the options
// window's Save and its close questions, and the estimate's Exit. A save
// the disk refused is told once, names the file and counts for nothing.
// A restore into the full data folder says which files did not come.
#include "MeasuredEstimate.h"
#include "OptionsControls.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "app/modText.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "options/OptionValues.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/volumes.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/FreshRun.h"
#include "support/FullDisk.h"
#include "support/KeyedBoxes.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

#include <QWindow>
#include <QtTest>

#include <cerrno>

namespace {
// The baseline every refused save is measured against. init writes it to the settings file and the
// tests compare the file with it byte for byte, so a partial write would show. RoundUpMaterials is
// the only True here: a test that changes a flag turns that one to False and the others to True.
// It has no Profit, tax amount or name line, so those can only get into the file through a test.
const QByteArray kSettings = "[DetailCost]\r\nRoundUpSquares=False\r\nRoundUpMaterials=True\r\n"
                             "RoundUpBidPrice=False\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\n";

// Titles in the order the boxes were asked. Comparing the whole list checks which boxes came, how
// many and in what sequence, all at once.
QStringList titles(const ScriptedMessageBoxes &boxes)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        out << b.title;
    return out;
}
} // namespace

// Every test starts with a full disk and ends with the windows gone. init builds a data folder on
// a new volume and fills it; the test then works the real windows with their message boxes
// answered for it, and compares box texts, file bytes, globals and displayed figures. Without a
// mount namespace the refusals still happen but room cannot be made, so the later half of most
// tests is skipped there, and the restore test skips entirely.
class tst_frmOptionsFullDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusedSaveKeepsTheWindowUntilThereIsRoom();
    void refusedSaveThenCancelLeavesTheOldValue();
    void exitSaysOnceThatTheSettingsWereNotSaved();
    void restoreIntoAFullDiskSaysWhatDidNotCome_data();
    void restoreIntoAFullDiskSaysWhatDidNotCome();
    void refusedSaveLeavesTheEstimatesFigures_data();
    void refusedSaveLeavesTheEstimatesFigures();
    void refusedSaveOnLeavingABoxIsToldAndTriedAgain_data();
    void refusedSaveOnLeavingABoxIsToldAndTriedAgain();

private:
    // Holds the disk that gDataRoot and gMyPath point into. init replaces it for each test, so a
    // filler that one test removed or shrank is whole again for the next.
    std::unique_ptr<FullDisk::Volume> m_disk;
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    QString ini() const { return DataFile(QStringLiteral("Appsettings.ini")); }
    // The beginning of the prompt for a refused write: the settings file in the platform's own
    // path form, then the system's text for ENOSPC. Asking the system for that text keeps the
    // check right in other languages. Callers use it with startsWith, because the prompt may go on
    // after it.
    QString refusal() const
    {
        return QDir::toNativeSeparators(ini()) + " could not be written: " + qt_error_string(ENOSPC);
    }
    TEGDESK *desk();
    frmOptions *squaresRoundedUpAndSaved(ScriptedMessageBoxes &boxes);
    frmOptions *options(QWidget *opener, const QString &tab);
    bool makeRoom();
};

void tst_frmOptionsFullDisk::initTestCase()
{
    // Logged so that a reader of the results can tell why some tests were skipped.
    qInfo("%s", FullDisk::real() ? "a tmpfs filled to the brim in a mount namespace of its own"
                                 : "no mount namespace here: the savefile seam stands in for the full disk");
    m_offline = std::make_unique<Net::FakeConnectionProbe>(false);
}

void tst_frmOptionsFullDisk::init()
{
    m_disk = std::make_unique<FullDisk::Volume>(0, 8 << 20);
    QVERIFY(m_disk->isValid());
    // Both globals must point into the new volume before anything below unpacks or writes a file.
    gDataRoot = m_disk->path();
    gMyPath = gDataRoot + QStringLiteral("/AppFolder");
    QDir().mkpath(gMyPath);
    // Only these three of the default data files are unpacked; the rest of the list is passed
    // over. The settings file is written separately below, with known contents.
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (QStringList{"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}.contains(file.name))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    emptyLaborAndMiscLists();
    putFile(ini(), kSettings);
    startFreshRun();
    // This state belongs to the class and not to a window, so it would carry over from one test to
    // the next if it were not cleared.
    frmOptions::state() = {};
    // Filling comes last, because every file written above needs room on this same volume.
    QVERIFY(m_disk->fill());
}

void tst_frmOptionsFullDisk::cleanup()
{
    // The windows go before the volume, since closing one may ask a question or reach for the data
    // folder. A test that stops at a failed check leaves its windows open, and this clears them
    // away too.
    unloadAllAnsweringNo();
    m_disk.reset();
}

TEGDESK *tst_frmOptionsFullDisk::desk()
{
    // A window that does not become active only gives a warning, and the test goes on with it.
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

// Tools > Options, "Round Total Squares up to: Next Full Total Square", Save.
frmOptions *tst_frmOptionsFullDisk::squaresRoundedUpAndSaved(ScriptedMessageBoxes &boxes)
{
    TEGDESK *w = desk();
    if (!clickMenu(w, "xxmnuTools", "xxmnuOptions"))
        return nullptr;
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    if (!options)
        return nullptr;
    click(child<ClikpadButton>(options, "cmdTab2"));
    click(child<OptionButton>(options, "OptRoundTotalSquares(0)"));
    // Counted before the click, so that only boxes raised by this Save matter. Exactly one more
    // gives the window back; none, or two, gives nullptr and the caller's QVERIFY fails.
    const qsizetype before = boxes.asked().size();
    click(child<ClikpadButton>(options, "cmdSave"));
    // A window closed with deleteLater lives on until its deferred delete is handled. Handling it
    // here makes a later Forms::find or IsFormLoaded tell whether the window really stayed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return boxes.asked().size() == before + 1 ? options : nullptr;
}

// The options window, from the estimate's menu or the costing's toolbar,
// active on a tab.
frmOptions *tst_frmOptionsFullDisk::options(QWidget *opener, const QString &tab)
{
    // The opener's type decides the way in. Each failure on the way returns nullptr, so callers
    // check the result before using it.
    if (auto *w = qobject_cast<TEGDESK *>(opener)) {
        if (!showActive(w) || !clickMenu(w, "xxmnuTools", "xxmnuOptions"))
            return nullptr;
    } else if (auto *d = qobject_cast<frmDetailCost *>(opener)) {
        d->cmdToolBar[2]->click();
    }
    auto *w = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    if (!w || !showActive(w))
        return nullptr;
    click(child<ClikpadButton>(w, tab));
    return w;
}

bool tst_frmOptionsFullDisk::makeRoom()
{
    // Under the seam nothing is removed and the answer is false, which callers take as the sign to
    // skip the rest. On a real disk the whole filler goes, not just a part of it.
    return FullDisk::real() && QFile::remove(m_disk->filePath(m_disk->fillerName()));
}

void tst_frmOptionsFullDisk::refusedSaveKeepsTheWindowUntilThereIsRoom()
{
    ScriptedMessageBoxes boxes;
    frmOptions *options = squaresRoundedUpAndSaved(boxes);
    QVERIFY(options);
    // The refusal box needs no scripted answer; only the questions further on have one pushed.
    QCOMPARE(titles(boxes), QStringList{"Options not saved"});
    QVERIFY2(boxes.asked()[0].prompt.startsWith(refusal()), qPrintable(boxes.asked()[0].prompt));
    // The same pointer as before, so the window was kept and not closed and opened anew.
    QCOMPARE(Forms::find("frmOptions"), options);
    QVERIFY(options->isVisible());
    // The window still holds the user's choice while the file holds the old value. That difference
    // is what a later Save has to write.
    QVERIFY(child<OptionButton>(options, "OptRoundTotalSquares(0)")->Value());
    QCOMPARE(fileBytes(ini()), kSettings);

    // The close box asks about the change; its Yes is refused the same way.
    boxes.push(MsgBoxResult::Yes);
    options->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The list runs from the start of the test: the first entry is from the Save button, the other
    // two from the close. The space at the end of the middle title is part of it.
    QCOMPARE(titles(boxes),
             (QStringList{"Options not saved", "Squares rounding has changed ", "Options not saved"}));
    QCOMPARE(Forms::find("frmOptions"), options);
    QCOMPARE(fileBytes(ini()), kSettings);
    if (!FullDisk::real())
        QSKIP("room cannot be made under the seam");

    // Room made, Save again: written, closed, and a fresh run reads it.
    QVERIFY(QFile::remove(m_disk->filePath(m_disk->fillerName())));
    click(child<ClikpadButton>(options, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still the three boxes from before: a save that succeeds says nothing.
    QCOMPARE(boxes.asked().size(), 3);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QVERIFY(fileBytes(ini()).contains("RoundUpSquares=True\r\n"));
    startFreshRun();
    LoadGlobalVariables();
    QVERIFY(gRoundUpSquares);
}

void tst_frmOptionsFullDisk::refusedSaveThenCancelLeavesTheOldValue()
{
    ScriptedMessageBoxes boxes;
    frmOptions *options = squaresRoundedUpAndSaved(boxes);
    QVERIFY(options);
    // Pushed before the click, because the question is asked and answered while the click is being
    // handled.
    boxes.push(MsgBoxResult::No);
    click(child<ClikpadButton>(options, "cmdCancel"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(titles(boxes), (QStringList{"Options not saved", "Squares rounding has changed "}));
    QVERIFY(!IsFormLoaded("frmOptions"));
    // The refused Save must not leave its value behind in memory either, or the run would go on
    // rounding squares while the file says False.
    QVERIFY(!gRoundUpSquares);
    QCOMPARE(fileBytes(ini()), kSettings);
}

void tst_frmOptionsFullDisk::exitSaysOnceThatTheSettingsWereNotSaved()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuExit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(titles(boxes), QStringList{"Settings not saved"});
    const QString prompt = boxes.asked()[0].prompt;
    // Only the start and the end of the prompt are fixed here; the wording between them is free to
    // change.
    QVERIFY2(prompt.startsWith(refusal()), qPrintable(prompt));
    QVERIFY(prompt.endsWith("The estimate window's settings were not saved."));
    QVERIFY(!w->isVisible()); // the run ends all the same
    QCOMPARE(fileBytes(ini()), kSettings);
}

// Tools > Options > Backup Restore, Restore data files with "Overwrite
// changed files" ticked, the data folder's disk holding 256 KiB more and the
// drive a file of 1 MiB: the log tells the copy error, the box names what
// came and what did not, and only settings that came whole are read.
void tst_frmOptionsFullDisk::restoreIntoAFullDiskSaysWhatDidNotCome_data()
{
    // tooBig is the one file that does not fit. restored is the list as the box prints it, with
    // the names in alphabetical order and a comma between them.
    QTest::addColumn<QString>("tooBig");
    QTest::addColumn<QString>("restored");
    QTest::newRow("a data file") << "Big.dat" << "Appsettings.ini, Words.txt";
    QTest::newRow("the settings") << "Appsettings.ini" << "Big.dat, Words.txt";
}

void tst_frmOptionsFullDisk::restoreIntoAFullDiskSaysWhatDidNotCome()
{
    QFETCH(QString, tooBig);
    QFETCH(QString, restored);
    if (!FullDisk::real())
        QSKIP("a copy onto the drive's own files needs a real full disk");
    QFile filler(m_disk->filePath(m_disk->fillerName()));
    // Frees 262,144 bytes: plenty for the small files, too little for the one with 1,048,576 bytes
    // of padding.
    QVERIFY(filler.resize(filler.size() - 256 * 1024));
    QFile local(ini());
    // ReadWrite opens the file without emptying it, and setFileTime needs it open. Two days back
    // makes the drive's copies, written below, clearly newer than this one.
    QVERIFY(local.open(QIODevice::ReadWrite));
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    local.close();
    LoadGlobalVariables();
    // The file has no Profit line, so this is the rate the program uses without one. It must still
    // be in force if the settings do not come.
    const Currency profit = gProfitRate;

    TempFolder drive;
    QVERIFY(drive.reset());
    // The only drive the program can find: a removable one, ready, whose root is really the
    // temporary folder.
    Volume v;
    v.root = drive.path();
    v.fileSystemType = "vfat";
    v.removable = v.ready = true;
    v.freeBytes = v.totalBytes = 16000000000LL;
    Volumes::FakeVolumes fake({v});
    const QString backups = drive.path() + "/FileBackups/";
    QDir().mkpath(backups);
    const QByteArray settings = "[DetailCost]\r\nProfit=0.2\r\n";
    const QByteArray big = "[Pad]\r\nPad=" + QByteArray(1 << 20, 'x') + "\r\n";
    // In the oversized settings the Profit line stands after the padding, so a copy cut short by
    // the full disk would have lost it.
    putFile(backups + "Appsettings.ini", tooBig == "Appsettings.ini" ? big + settings : settings);
    putFile(backups + "Big.dat", tooBig == "Big.dat" ? big : QByteArray("small"));
    putFile(backups + "Words.txt", "roof\r\n");

    TEGDESK *w = desk();
    QVERIFY(clickMenu(w, "xxmnuTools", "xxmnuOptions"));
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options);
    click(child<QWidget>(options, "cmdTab5"));
    click(child<QWidget>(options, "chkOverwriteIfChangeRestoreData"));
    KeyedBoxes boxes({Qt::Key_Return});
    click(child<QWidget>(options, "cmdRestoreDataFiles"));

    auto *log = child<ListBox>(options, "Log");
    QStringList lines;
    for (int k = 0; k < log->ListCount(); ++k)
        lines << log->List(k);
    QVERIFY2(lines.contains("Copy Errors             : 1"), qPrintable(lines.join('\n')));
    // The reason stands in exactly one log line, matching the single copy error counted above.
    QVERIFY2(lines.filter(qt_error_string(ENOSPC)).size() == 1, qPrintable(lines.join('\n')));
    QCOMPARE(boxes.titles(), QStringList{"Restore not finished"});
    // Only the first four lines of the box are compared; text after them is left open.
    QCOMPARE(boxes.seen()[0].text.split("\r\n").mid(0, 4),
             (QStringList{"Not every file could be restored: the log says why.", "", "Restored: " + restored,
                          "Not restored: " + tooBig}));
    QVERIFY(options->isVisible());
    // Big.dat was never in the data folder, so a failed copy leaves none. Appsettings.ini was
    // there beforehand and must survive its own failed restore, with its old bytes.
    QCOMPARE(QFileInfo::exists(DataFile(tooBig)), tooBig == "Appsettings.ini");
    QCOMPARE(fileBytes(ini()), tooBig == "Appsettings.ini" ? kSettings : settings);
    QCOMPARE(gProfitRate, tooBig == "Appsettings.ini" ? profit : Currency::fromText("0.2"));
    // Nothing half written stays behind.
    QCOMPARE(QDir(gMyPath).entryList(QDir::Files | QDir::Hidden).filter(tooBig).size(),
             tooBig == "Appsettings.ini" ? 1 : 0);
}

void tst_frmOptionsFullDisk::refusedSaveLeavesTheEstimatesFigures_data()
{
    QTest::addColumn<QStringList>("actions"); // "click:<control>" or "type:<box>:<text>"
    QTest::addColumn<QByteArray>("key");      // written once there is room
    QTest::addColumn<QStringList>("saved");   // the figures then
    // The prices in these rows follow from 99.99 a square: 11.50 squares give 1,149.885, shown as
    // $1,149.89, and 12.00 give $1,199.88. Rounding the bid takes the same 11.50 squares to
    // $1,150.00.
    const QStringList rounded{"11.50", "$1,149.89"};
    QTest::newRow("full squares") << QStringList{"click:OptRoundTotalSquares(0)"} << QByteArray("RoundUpSquares=True")
                                  << QStringList{"12.00", "$1,199.88"};
    QTest::newRow("rakes") << QStringList{"click:ckRakeWaste", "type:txtRakeWaste:2"} << QByteArray("RakeWaste=2")
                           << QStringList{"61.50", "$6,149.39"};
    QTest::newRow("valleys") << QStringList{"click:ckValleyWaste", "type:txtValleyWaste:40"}
                             << QByteArray("ValleyWaste=40") << QStringList{"14.00", "$1,399.86"};
    QTest::newRow("hips") << QStringList{"click:ckHipWaste", "type:txtHipWaste:40"} << QByteArray("HipWaste=40")
                          << QStringList{"14.00", "$1,399.86"};
    QTest::newRow("units not rounded") << QStringList{"click:OptRoundMaterials(1)"}
                                       << QByteArray("RoundUpMaterials=False") << rounded;
    QTest::newRow("bid rounded") << QStringList{"click:OptRoundBidPrice(0)"} << QByteArray("RoundUpBidPrice=True")
                                 << QStringList{"11.50", "$1,150.00"};
}

// A waste or rounding Save the full disk refused: the estimate shows the
// figures of the values in force, the file's; Save again once there is
// room brings the window's choice.
void tst_frmOptionsFullDisk::refusedSaveLeavesTheEstimatesFigures()
{
    QFETCH(QStringList, actions);
    QFETCH(QByteArray, key);
    QFETCH(QStringList, saved);
    // Loaded before the roof is measured, so that the first figures already rest on the values in
    // the file.
    LoadGlobalVariables();
    TEGDESK *w = desk();
    measureRoof(w);
    QCOMPARE(figures(w), kMeasuredFigures);
    const QStringList unitsShown = units(w);
    frmOptions *o = options(w, "cmdTab2");
    QVERIFY(o);
    for (const QString &action : actions) {
        // For "type:txtRakeWaste:2" section 1 is the box, txtRakeWaste, and section 2 the text, 2.
        // A click action ends after its control.
        const QString control = action.section(':', 1, 1);
        if (action.startsWith("click:")) {
            click(child<QWidget>(o, control));
        } else {
            // The box is not clicked first: ticking the waste option has to have put the cursor
            // there. keyClicks would type into it regardless, so the focus is checked separately.
            QVERIFY(child<TextBox>(o, control)->hasFocus());
            QTest::keyClicks(child<TextBox>(o, control), action.section(':', 2));
        }
    }
    {
        // One Return for the one box expected. The braces end this answering before another
        // KeyedBoxes is made further down.
        KeyedBoxes answers({Qt::Key_Return});
        click(child<ClikpadButton>(o, "cmdSave"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(answers.titles(), QStringList{"Options not saved"});
        QVERIFY2(answers.prompts()[0].startsWith(refusal()), qPrintable(answers.prompts()[0]));
    }
    QCOMPARE(Forms::find("frmOptions"), o);
    QCOMPARE(fileBytes(ini()), kSettings);
    QCOMPARE(figures(w), kMeasuredFigures);
    QCOMPARE(units(w), unitsShown);
    if (!makeRoom())
        QSKIP("room cannot be made under the seam");

    // No keys at all, since no box is expected now.
    KeyedBoxes none({});
    click(child<ClikpadButton>(o, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(none.titles(), QStringList());
    QVERIFY(!IsFormLoaded("frmOptions"));
    QVERIFY2(fileBytes(ini()).contains(key + "\r\n"), fileBytes(ini()).constData());
    QCOMPARE(figures(w), saved);
}

void tst_frmOptionsFullDisk::refusedSaveOnLeavingABoxIsToldAndTriedAgain_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("tick");
    // A flat list read in pairs, so its length must be even. An empty tick means the tab has no
    // box to tick first.
    QTest::addColumn<QStringList>("typed"); // box, text, box, text ...
    QTest::addColumn<QString>("next");      // the box or button clicked to leave
    QTest::addColumn<QStringList>("written"); // lines of the file once there is room
    // The rate is typed as .05 and expected in the file as 0.05, so the row also covers how the
    // number is written out.
    QTest::newRow("sales tax") << "cmdTab4" << "ckSalesTax" << QStringList{"txtTaxRate", ".05"} << "txtProfit"
                               << QStringList{"AddSalesTax=True", "SalesTaxAmount=0.05"};
    QTest::newRow("payroll tax") << "cmdTab4" << "ckPayrollTax" << QStringList{"txtPayRollTaxRate", ".2"}
                                 << "txtProfit" << QStringList{"AddPayRollTax=True", "PayRollTaxAmount=0.2"};
    QTest::newRow("personal information")
        << "cmdTab1" << ""
        << QStringList{"txtFirstName", "Ann", "txtCompanyName", "Cole Roofing", "txtEmail", "ann@example.com"}
        << "txtFirstName" << QStringList{"First Name=Ann", "Company Name=Cole Roofing", "FromEmail=ann@example.com"};
    // Left for Save: Save's own box, once.
    QTest::newRow("sales tax, left for Save") << "cmdTab4" << "ckSalesTax" << QStringList{"txtTaxRate", ".05"}
                                              << "cmdSave" << QStringList{"AddSalesTax=True", "SalesTaxAmount=0.05"};
    QTest::newRow("payroll tax, left for Save")
        << "cmdTab4" << "ckPayrollTax" << QStringList{"txtPayRollTaxRate", ".2"} << "cmdSave"
        << QStringList{"AddPayRollTax=True", "PayRollTaxAmount=0.2"};
    QTest::newRow("personal information, left for Save")
        << "cmdTab1" << "" << QStringList{"txtFirstName", "Ann", "txtEmail", "ann@example.com"} << "cmdSave"
        << QStringList{"First Name=Ann", "FromEmail=ann@example.com"};
}

// A save made on leaving a box, refused by the full disk: said once, with
// the file and the reason; nothing of it in force; the change still marked,
// so that Save tries again and says again, and writes once there is room.
void tst_frmOptionsFullDisk::refusedSaveOnLeavingABoxIsToldAndTriedAgain()
{
    QFETCH(QString, tab);
    QFETCH(QString, tick);
    QFETCH(QStringList, typed);
    QFETCH(QString, next);
    QFETCH(QStringList, written);
    LoadGlobalVariables();
    TEGDESK *w = desk();
    w->OptDetailCost->setValue(true);
    QTest::mouseClick(w->cmdPricingMethod, Qt::LeftButton);
    auto *d = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    QVERIFY(d && showActive(d));
    // The costing needs amounts in it, or a tax put in force would not move the total.
    typeOneLineOfEach(d);
    // Read before the options window opens; a refused tax must leave this cell exactly as it is.
    const QString total = d->gridJobCostTotal->TextMatrix(7, 2);
    frmOptions *o = options(d, tab);
    QVERIFY(o);
    const OptionValues inForce = OptionValues::take();
    if (!tick.isEmpty())
        click(child<CheckBox>(o, tick));
    // For the personal information row k is 0, 2 and 4: first name, company name, email. The last
    // box typed into is the one left afterwards.
    for (int k = 0; k + 1 < typed.size(); k += 2) {
        auto *box = child<TextBox>(o, typed[k]);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, typed[k + 1]);
    }
    // Does one attempt and returns the prompts it raised. With leave true it clicks the next box,
    // unless the row leaves for Save; otherwise it presses Save. The answers are made anew on each
    // call, so boxes from an earlier attempt are not counted.
    auto leaveAndSave = [&](bool leave) {
        KeyedBoxes answers({Qt::Key_Return});
        if (leave && next != "cmdSave")
            QTest::mouseClick(child<TextBox>(o, next), Qt::LeftButton);
        else
            click(child<ClikpadButton>(o, "cmdSave"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answers.prompts();
    };
    // The first pass leaves the box, the second presses Save. Each must be told once, which shows
    // that the first refusal did not drop the change. In the rows left for Save both passes press
    // the button.
    for (bool leave : {true, false}) {
        const QStringList told = leaveAndSave(leave);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(refusal()), qPrintable(told[0]));
        QCOMPARE(Forms::find("frmOptions"), o);
        QCOMPARE(fileBytes(ini()), kSettings);
        QVERIFY(OptionValues::take() == inForce);
        QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2), total);
        // The last but one entry names the last box typed into, and the last entry is its text:
        // txtTaxRate must still show .05 after the refusal.
        QCOMPARE(child<TextBox>(o, typed[typed.size() - 2])->Text(), typed.last());
    }
    if (!makeRoom())
        QSKIP("room cannot be made under the seam");

    QCOMPARE(leaveAndSave(false), QStringList());
    QVERIFY(!IsFormLoaded("frmOptions"));
    // Split into lines so that each expected entry must match a complete line and not just part of
    // a longer one.
    const QStringList lines = QString::fromLatin1(fileBytes(ini())).split("\r\n");
    for (const QString &line : written)
        QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
    // A name or an address does not touch the price, so on cmdTab1 the total stays. On the tax tab
    // it must have changed, now that the tax is in force.
    QCOMPARE(d->gridJobCostTotal->TextMatrix(7, 2) == total, tab == "cmdTab1");
    // The next start reads what was saved.
    auto kept = [] {
        // Just the seven values these rows can change.
        const OptionValues v = OptionValues::take();
        return std::tuple(v.addSalesTax, v.salesTaxAmount, v.addPayRollTax, v.payRollTaxAmount, v.companyFirstName,
                          v.companyName, v.fromEmail);
    };
    const auto saved = kept();
    // Guards the comparison at the end: if nothing had been taken into force, both sides would be
    // empty and would match without proving anything.
    QVERIFY(saved != decltype(saved)());
    startFreshRun();
    // Emptied by hand so that text left in memory cannot pass for text read from the file.
    gCompanyFirstName = gCompanyName = gFromEmail = QString();
    LoadGlobalVariables();
    QVERIFY(kept() == saved);
}

int main(int argc, char **argv)
{
    // Comes before the QApplication, so that everything Qt sets up and each file the tests open
    // belongs to the new namespace.
    FullDisk::enterOwnMountNamespace(argc, argv);
    QApplication app(argc, argv);
    tst_frmOptionsFullDisk t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmOptionsFullDisk.moc"
