// Settings saves on a full disk, as the user meets them: the options
// window's Save and its close questions, and the estimate's Exit. A save
// the disk refused is told once, names the file and counts for nothing.
#include "OptionsControls.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/FreshRun.h"
#include "support/FullDisk.h"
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

int main(int argc, char **argv)
{
    FullDisk::enterOwnMountNamespace(argc, argv);
    QApplication app(argc, argv);
    tst_frmOptionsFullDisk t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmOptionsFullDisk.moc"
