// Settings saves on a full disk, as the user meets them: the options
// window's Save and its close questions, and the estimate's Exit. A save
// the disk refused is told once, names the file and counts for nothing.
// A restore into the full data folder says which files did not come.
#include "OptionsControls.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ListBox.h"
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

#include <QtTest>

#include <cerrno>

namespace {
const QByteArray kSettings = "[DetailCost]\r\nRoundUpSquares=False\r\nRoundUpMaterials=True\r\n"
                             "RoundUpBidPrice=False\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\n";

QStringList titles(const ScriptedMessageBoxes &boxes)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        out << b.title;
    return out;
}
} // namespace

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

private:
    std::unique_ptr<FullDisk::Volume> m_disk;
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    QString ini() const { return DataFile(QStringLiteral("Appsettings.ini")); }
    QString refusal() const
    {
        return QDir::toNativeSeparators(ini()) + " could not be written: " + qt_error_string(ENOSPC);
    }
    TEGDESK *desk();
    frmOptions *squaresRoundedUpAndSaved(ScriptedMessageBoxes &boxes);
};

void tst_frmOptionsFullDisk::initTestCase()
{
    qInfo("%s", FullDisk::real() ? "a tmpfs filled to the brim in a mount namespace of its own"
                                 : "no mount namespace here: the savefile seam stands in for the full disk");
    m_offline = std::make_unique<Net::FakeConnectionProbe>(false);
}

void tst_frmOptionsFullDisk::init()
{
    m_disk = std::make_unique<FullDisk::Volume>(0, 8 << 20);
    QVERIFY(m_disk->isValid());
    gDataRoot = m_disk->path();
    gMyPath = gDataRoot + QStringLiteral("/AppFolder");
    QDir().mkpath(gMyPath);
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (QStringList{"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}.contains(file.name))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    emptyLaborAndMiscLists();
    putFile(ini(), kSettings);
    startFreshRun();
    frmOptions::state() = {};
    QVERIFY(m_disk->fill());
}

void tst_frmOptionsFullDisk::cleanup()
{
    unloadAllAnsweringNo();
    m_disk.reset();
}

TEGDESK *tst_frmOptionsFullDisk::desk()
{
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
    const qsizetype before = boxes.asked().size();
    click(child<ClikpadButton>(options, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return boxes.asked().size() == before + 1 ? options : nullptr;
}

void tst_frmOptionsFullDisk::refusedSaveKeepsTheWindowUntilThereIsRoom()
{
    ScriptedMessageBoxes boxes;
    frmOptions *options = squaresRoundedUpAndSaved(boxes);
    QVERIFY(options);
    QCOMPARE(titles(boxes), QStringList{"Options not saved"});
    QVERIFY2(boxes.asked()[0].prompt.startsWith(refusal()), qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(Forms::find("frmOptions"), options);
    QVERIFY(options->isVisible());
    QVERIFY(child<OptionButton>(options, "OptRoundTotalSquares(0)")->Value());
    QCOMPARE(fileBytes(ini()), kSettings);

    // The close box asks about the change; its Yes is refused the same way.
    boxes.push(MsgBoxResult::Yes);
    options->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    boxes.push(MsgBoxResult::No);
    click(child<ClikpadButton>(options, "cmdCancel"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(titles(boxes), (QStringList{"Options not saved", "Squares rounding has changed "}));
    QVERIFY(!IsFormLoaded("frmOptions"));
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
    QVERIFY(filler.resize(filler.size() - 256 * 1024));
    QFile local(ini());
    QVERIFY(local.open(QIODevice::ReadWrite));
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    local.close();
    LoadGlobalVariables();
    const Currency profit = gProfitRate;

    TempFolder drive;
    QVERIFY(drive.reset());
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
    QVERIFY2(lines.filter(qt_error_string(ENOSPC)).size() == 1, qPrintable(lines.join('\n')));
    QCOMPARE(boxes.titles(), QStringList{"Restore not finished"});
    QCOMPARE(boxes.seen()[0].text.split("\r\n").mid(0, 4),
             (QStringList{"Not every file could be restored: the log says why.", "", "Restored: " + restored,
                          "Not restored: " + tooBig}));
    QVERIFY(options->isVisible());
    QCOMPARE(QFileInfo::exists(DataFile(tooBig)), tooBig == "Appsettings.ini");
    QCOMPARE(fileBytes(ini()), tooBig == "Appsettings.ini" ? kSettings : settings);
    QCOMPARE(gProfitRate, tooBig == "Appsettings.ini" ? profit : Currency::fromText("0.2"));
    // Nothing half written stays behind.
    QCOMPARE(QDir(gMyPath).entryList(QDir::Files | QDir::Hidden).filter(tooBig).size(),
             tooBig == "Appsettings.ini" ? 1 : 0);
}

int main(int argc, char **argv)
{
    FullDisk::enterOwnMountNamespace(argc, argv);
    QApplication app(argc, argv);
    tst_frmOptionsFullDisk t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmOptionsFullDisk.moc"
