/*
 * Checks the drive status window by opening it, reading its labels and clicking its buttons,
 * without needing a real flash drive. Tests that need drives describe them as Volume records over
 * folders in a temporary directory and hand them to a FakeVolumes that stays in scope while the
 * window is used. The window is then opened through openFor, or by the backup code itself, and
 * found again by its form name. The global flags and the window's static state outlive a test, so
 * init resets them and cleanup unloads the forms. Message boxes and the shell are replaced by
 * recorders whose contents the tests compare.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "options/basAutoBackUp.h"
#include "options/frmOptions.h"
#include "options/frmShowDriveInfo.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/files/volumes.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The drive status window: its two views, the sizes, and its buttons.
class tst_frmShowDriveInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sizeToText_data();
    void sizeToText();
    void outOfSpaceViewShowsTheDrive();
    void driveMissingView();
    void emptyDriveShowsNoPercentages();
    void openedFromABackupHidesChangeSettings();
    void automaticCopiesOpenIt();
    void flashReady_data();
    void flashReady();
    void fullAgainRebuildsInPlace();
    void changeSettingsOpensTheBackupTab();
    void viewOpensTheDrive();

private:
    QTemporaryDir *m_tmp = nullptr;
    Volume drive(const QString &name, qint64 free, qint64 total = 16000000000LL) const;
    frmShowDriveInfo *openFor(bool outOfSpace, const QString &root);
    // The name must be the object name of a Label inside the window, because findChild returns
    // null for anything else and the result is used at once.
    QString label(frmShowDriveInfo *w, const char *name) const
    {
        return w->findChild<Label *>(name)->Caption();
    }
};

// Describes a ready, removable drive and creates its root folder, so that code which accepts the
// drive can really make a FileBackups folder there. The root has no trailing slash, while the
// tests name the same drive with one, as in "/E/". Used space is not stored, so what the window
// shows for it has to come from total less free.
Volume tst_frmShowDriveInfo::drive(const QString &name, qint64 free, qint64 total) const
{
    Volume v;
    v.root = m_tmp->path() + "/" + name;
    QDir().mkpath(v.root);
    v.label = "STICK-" + name;
    v.fileSystemType = "vfat";
    v.removable = true;
    v.ready = true;
    v.freeBytes = free;
    v.totalBytes = total;
    return v;
}

// Opens the window by the program's own entry point and then looks it up by name. The result is
// null if no such form is loaded or it is of another type.
frmShowDriveInfo *tst_frmShowDriveInfo::openFor(bool outOfSpace, const QString &root)
{
    frmShowDriveInfo::showFor(outOfSpace, root);
    return qobject_cast<frmShowDriveInfo *>(Forms::find("frmShowDriveInfo"));
}

void tst_frmShowDriveInfo::init()
{
    m_tmp = new QTemporaryDir;
    // Opening the window sets one of the first two flags and the third hides its change buttons,
    // so a value left from an earlier test or data row would alter what the next one sees.
    gFlashFullShown = gFlashMissingShown = gOptionsBackupRunning = false;
    gMyPath = m_tmp->path() + "/Data";
    gDataRoot = m_tmp->path();
    QDir().mkpath(gMyPath);
    frmShowDriveInfo::state() = {};
}

void tst_frmShowDriveInfo::cleanup()
{
    // The forms go first, while the temporary folders they may refer to still exist.
    Forms::unloadAll();
    delete m_tmp;
}

void tst_frmShowDriveInfo::sizeToText_data()
{
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("999") << 999.0 << "999 bytes";
    QTest::newRow("1000") << 1000.0 << "0.98 KB";
    QTest::newRow("1024") << 1024.0 << "1.00 KB";
    QTest::newRow("10239") << 10239.0 << "10.00 KB";
    QTest::newRow("10240") << 10240.0 << "10.0 KB";
    QTest::newRow("102400") << 102400.0 << "100 KB";
    // 102912 / 1024 is exactly 100.5, which goes to the even 100 rather than up to 101.
    QTest::newRow("102912, halves to even") << 102912.0 << "100 KB";
    QTest::newRow("999 x 1024") << 1022976.0 << "999 KB";
    QTest::newRow("one above") << 1022977.0 << "0.98 MB";
    QTest::newRow("4,000,000") << 4000000.0 << "3.81 MB";
    QTest::newRow("1,047,527,425") << 1047527425.0 << "0.98 GB";
    QTest::newRow("5,000,000,000") << 5000000000.0 << "4.66 GB";
    QTest::newRow("0") << 0.0 << "0 bytes";
}

void tst_frmShowDriveInfo::sizeToText()
{
    QFETCH(double, bytes);
    QTEST(frmShowDriveInfo::SizeToText(bytes), "text");
    // The low 32 bits come first, then the high ones: 1 x 4294967296 + 705032704 = 5000000000.
    QCOMPARE(frmShowDriveInfo::LargeIntToDouble(705032704u, 1u), 5000000000.0);
}

void tst_frmShowDriveInfo::outOfSpaceViewShowsTheDrive()
{
    Volumes::FakeVolumes fake({drive("E", 4000000000LL)});
    frmShowDriveInfo *w = openFor(true, m_tmp->path() + "/E/");
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString(" Drive Information"));
    QVERIFY(w->findChild<PictureBox *>("picFlashFull")->isVisible());
    QVERIFY(!w->findChild<PictureBox *>("picFlashMissing")->isVisible());
    QCOMPARE(w->height(), twipsToPixels(4095 + 500));
    QCOMPARE(label(w, "lblVolName"), QString("STICK-E"));
    // Sizes count in powers of 1024: 16000000000 / 1073741824 is 14.90, free 4000000000 gives
    // 3.73, and the 12000000000 left as used gives 11.18, shown with one decimal as 11.2.
    QCOMPARE(label(w, "lblTotal"), QString("14.9 GB"));
    QCOMPARE(label(w, "lblFree"), QString("3.73 GB"));
    QCOMPARE(label(w, "lblUsed"), QString("11.2 GB"));
    QCOMPARE(label(w, "lblPercentTotal"), QString("100.00%"));
    QCOMPARE(label(w, "lblPercentFree"), QString("25.00%"));
    QCOMPARE(label(w, "lblPercentUsed"), QString("75.00%"));
    QCOMPARE(label(w, "Label4"), QString("Files will not be backed up\r\nDelete some files or insert another flash drive"));
    QVERIFY(gFlashFullShown);
    QVERIFY(!gFlashMissingShown);
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
}

void tst_frmShowDriveInfo::driveMissingView()
{
    frmShowDriveInfo *w = openFor(false, QString());
    QCOMPARE(w->windowTitle(), QString(" Flash Drive Missing"));
    QVERIFY(w->findChild<PictureBox *>("picFlashMissing")->isVisible());
    QVERIFY(!w->findChild<PictureBox *>("picFlashFull")->isVisible());
    QCOMPARE(w->height(), twipsToPixels(4155 + 500));
    QCOMPARE(label(w, "Label6"), QString("Flash Drive is unplugged  ( Backup failed )"));
    QCOMPARE(label(w, "lblUnplugged"),
             QString("You have selected to automatically back-up files\r\n\r\nTo change this option Select Change\r\n"
                     "Or\r\nPlug in a flash drive and select Flash Ready\r\nOr\r\nselect Exit (Files will not be backed up)"));
    QVERIFY(gFlashMissingShown);
    QVERIFY(w->findChild<ClikpadButton *>("cmdChange2")->isVisible());
    QTest::mouseClick(w->findChild<ClikpadButton *>("Clikpad6"), Qt::LeftButton);
    // A closed form is deleted by a posted event. Sending it here makes the deletion happen before
    // the check, and w must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmShowDriveInfo"));
}

void tst_frmShowDriveInfo::emptyDriveShowsNoPercentages()
{
    // A total of zero leaves nothing to divide by, so the percentages stay blank while the sizes
    // still read 0 bytes.
    Volumes::FakeVolumes fake({drive("E", 0, 0)});
    frmShowDriveInfo *w = openFor(true, m_tmp->path() + "/E/");
    QCOMPARE(label(w, "lblTotal"), QString("0 bytes"));
    QCOMPARE(label(w, "lblPercentFree"), QString());
    QCOMPARE(label(w, "lblPercentTotal"), QString());
}

void tst_frmShowDriveInfo::openedFromABackupHidesChangeSettings()
{
    gOptionsBackupRunning = true;
    frmShowDriveInfo *w = openFor(false, QString());
    QVERIFY(!w->findChild<ClikpadButton *>("cmdChange2")->isVisible());
    // isHidden asks about the button itself. isVisible would also be false if only a parent of the
    // button were hidden, and so would prove nothing about it.
    QVERIFY(w->findChild<ClikpadButton *>("cmdChange")->isHidden());
    gOptionsBackupRunning = false;
}

void tst_frmShowDriveInfo::automaticCopiesOpenIt()
{
    Volumes::FakeVolumes fake({drive("E", 100)});
    ScriptedMessageBoxes boxes;
    // With only 100 bytes free the drive is turned down, so the search returns an empty path and
    // opens the out of space view for that drive by itself.
    QCOMPARE(FindBidBackupDrive(), QString());
    auto *w = qobject_cast<frmShowDriveInfo *>(Forms::find("frmShowDriveInfo"));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString(" Drive Information"));
    QCOMPARE(frmShowDriveInfo::state().mDriveLetterToShow, m_tmp->path() + "/E/");
}

void tst_frmShowDriveInfo::flashReady_data()
{
    QTest::addColumn<QList<qint64>>("free");
    QTest::addColumn<int>("accepted"); // index of the accepted drive, -1 for none
    QTest::addColumn<QString>("box");
    QTest::newRow("no drive") << QList<qint64>{} << -1 << "No Flash Usb drives found, files will not be backed-up";
    QTest::newRow("exactly the minimum") << QList<qint64>{4000000} << 0 << "Valid Flash drive found, backups enabled";
    // An empty box text means that no message is expected. The window stays open, and nothing is
    // asked because init left gFlashFullShown false.
    QTest::newRow("one short") << QList<qint64>{3999999} << -1 << "";
    // A full first drive no longer hides a roomy later one.
    QTest::newRow("first full, second roomy") << QList<qint64>{100, 9000000} << 1
                                              << "Valid Flash drive found, backups enabled";
}

void tst_frmShowDriveInfo::flashReady()
{
    QFETCH(QList<qint64>, free);
    QFETCH(int, accepted);
    QFETCH(QString, box);
    QList<Volume> drives;
    // The drives are named by letter in list order, E for index 0 and F for index 1, so accepted
    // can index the same list below.
    for (int k = 0; k < free.size(); ++k)
        drives.append(drive(QString(QChar('E' + k)), free[k]));
    Volumes::FakeVolumes fake(drives);
    frmShowDriveInfo *w = openFor(false, QString());
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->findChild<ClikpadButton *>("cmdFlashReady"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(boxes.asked()[0].prompt, box);
    // Accepting a drive closes the window and makes the backup folder on it; otherwise the window
    // stays for another try.
    QCOMPARE(IsFormLoaded("frmShowDriveInfo"), accepted < 0);
    if (accepted >= 0)
        QVERIFY(QFileInfo(drives[accepted].root + "/FileBackups").isDir());
}

void tst_frmShowDriveInfo::fullAgainRebuildsInPlace()
{
    Volumes::FakeVolumes fake({drive("E", 100)});
    // Stands for a full drive having been reported before. With the flag set, finding the drive
    // still full asks a message box, unlike the "one short" row of flashReady.
    gFlashFullShown = true;
    frmShowDriveInfo *w = openFor(false, QString());
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->findChild<ClikpadButton *>("cmdFlashReady"), Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QString("Flash Drive is full"));
    // The same window object must change from the missing view to the out of space view, rather
    // than a second one being opened, so w is still valid here.
    QCOMPARE(Forms::find("frmShowDriveInfo"), static_cast<QWidget *>(w));
    QCOMPARE(w->windowTitle(), QString(" Drive Information"));
    QCOMPARE(label(w, "lblVolName"), QString("STICK-E"));
}

void tst_frmShowDriveInfo::changeSettingsOpensTheBackupTab()
{
    frmShowDriveInfo *w = openFor(false, QString());
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->findChild<ClikpadButton *>("cmdChange2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmShowDriveInfo"));
    // The options window is a separate form that outlives the one just closed; cleanup unloads it.
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(options && options->isVisible());
    QCOMPARE(options->currentTab(), QString("picTab5"));
}

void tst_frmShowDriveInfo::viewOpensTheDrive()
{
    Volumes::FakeVolumes fake({drive("E", 100)});
    frmShowDriveInfo *w = openFor(true, m_tmp->path() + "/E/");
    // Keeps the address the button asks to open, so the test can compare it as a local path.
    Shell::RecordingShell shell;
    QTest::mouseClick(w->findChild<ClikpadButton *>("cmdPieChart"), Qt::LeftButton);
    QCOMPARE(shell.opened().size(), 1);
    QCOMPARE(shell.opened()[0].toLocalFile(), m_tmp->path() + "/E/");
    QVERIFY(w->isVisible());
}

TEGWELL_TEST_MAIN(tst_frmShowDriveInfo)
#include "tst_frmShowDriveInfo.moc"
