/*
 * Drives the options window's backup and restore commands against pretend flash drives, which are
 * folders below a temporary folder, and checks the message boxes, the log, the files on both sides
 * and the settings in force. A test lays out files, installs a FakeVolumes built by drives(),
 * opens the window on tab 5 with open(), clicks a command and then compares. Program settings and
 * flags are globals that outlive a window, so tests that depend on one set it first, and cleanup()
 * unloads the forms between rows. Message boxes are answered by a script, or by real key presses
 * where the close box is used in the middle of a copy. Expected counts and name lists follow from
 * the files laid out, which the drive hands over in name order.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "app/modText.h"
#include "app/basNewFileName.h"
#include "estimate/TEGDESK.h"
#include "options/Backuper.h"
#include "options/frmOptions.h"
#include "options/frmShowDriveInfo.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/volumes.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/BackupFolders.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/KeyedBoxes.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTimer>
#include <QWindow>
#include <QtTest>


namespace {
// putFile, making the folders on the way.
void putMade(const QString &path, const QByteArray &bytes)
{
    // Only the folder part of the path is made, so no folder ever takes the file's own name;
    // mkpath also succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(path).path());
    putFile(path, bytes);
}

// The computer's settings, and the drive's, which differ in every topic.
const QByteArray kOwnSettings =
    "[RegCustomerSettings]\r\nFirst Name=Ann\r\nLast Name=Ortiz\r\nCompany Name=Ortiz Roofing\r\n"
    "Street=1 Elm St\r\nCity=Fresno\r\nState=CA\r\nZip2=93650\r\nFromEmail=ann@example.com\r\n"
    "[DetailCost]\r\nMapProvider=Google\r\nWeatherProvider=Google\r\nDefaultCity=Fresno\r\n"
    "MapStateIndex=4\r\nMapStateText=CA\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\nProfit=0.1\r\n"
    "OverHead=0.08\r\nRoundUpMaterials=True\r\nRoundUpBidPrice=True\r\nRoundUpSquares=False\r\n"
    "bAddForValleyWaste=False\r\nbAddForHipWaste=False\r\nbAddForRakeWaste=True\r\nRakeWaste=50\r\n"
    "[Options]\r\nAutoCheckForUpdates=False\r\nAutoFlashBidUpdates=False\r\nAutoFlashDataUpdates=True\r\n"
    "FixedWidthFontIndex=0\r\nCboFontIndex=2\r\nPrintProposalCopies=1\r\nPrintChangeOrderCopies=1\r\n"
    "PrintInvoiceCopies=1\r\nPrintLetterCopies=1\r\nPrintCertCopies=1\r\n";
// The text is also the expected end state of several rows, compared byte for byte, so a changed
// value here must be changed too in the literal list in restoredSettingsFillTheOpenWindow(). For
// example the five Print...Copies values 2, 3, 3, 2, 2 are what that list shows as "copies 23322".
const QByteArray kDriveSettings =
    "[RegCustomerSettings]\r\nFirst Name=Ben\r\nLast Name=Shaw\r\nCompany Name=Shaw Bros\r\n"
    "Street=9 Oak Ave\r\nCity=Austin\r\nState=TX\r\nZip2=73301\r\nFromEmail=ben@example.com\r\n"
    "[DetailCost]\r\nMapProvider=Yahoo\r\nWeatherProvider=Weatherbug\r\nDefaultCity=Austin\r\n"
    "MapStateIndex=44\r\nMapStateText=TX\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0825\r\n"
    "AddPayRollTax=True\r\nPayRollTaxAmount=0.2\r\nProfit=0.15\r\nOverHead=0.12\r\n"
    "RoundUpMaterials=False\r\nRoundUpBidPrice=False\r\nRoundUpSquares=True\r\n"
    "bAddForValleyWaste=True\r\nValleyWaste=40\r\nbAddForHipWaste=True\r\nHipWaste=35\r\n"
    "bAddForRakeWaste=False\r\n"
    "[Options]\r\nAutoCheckForUpdates=True\r\nAutoFlashBidUpdates=False\r\nAutoFlashDataUpdates=False\r\n"
    "FixedWidthFontIndex=0\r\nCboFontIndex=4\r\nPrintProposalCopies=2\r\nPrintChangeOrderCopies=3\r\n"
    "PrintInvoiceCopies=3\r\nPrintLetterCopies=2\r\nPrintCertCopies=2\r\n";

// kDriveSettings with one line changed.
QByteArray driveWith(const QByteArray &from, const QByteArray &to)
{
    // The copy leaves the shared constant alone. Every occurrence of the text is replaced, and
    // none if it is not found, so callers pass enough of the key to match once: "City=Austin"
    // would hit both the street address and DefaultCity, while "DefaultCity=Austin" hits one line.
    QByteArray out = kDriveSettings;
    return out.replace(from, to);
}

// What the options window shows of each topic, one line each.
QStringList shown(frmOptions *w)
{
    // Controls are found by object name and used without a null check, so a renamed control
    // crashes the test here instead of failing a comparison.
    auto text = [w](const QString &name) { return w->findChild<TextBox *>(name)->Text(); };
    auto tick = [w](const QString &name) { return QString::number(w->findChild<CheckBox *>(name)->Value()); };
    auto chosen = [w](const QString &name) {
        // The buttons of one group are named like "OptWeather(3)", with the index inside the
        // object name. Indexes that do not exist are skipped, so groups of two and of four share
        // this loop, and the first button that is on gives the answer.
        for (int k = 0; k < 4; ++k) {
            auto *o = w->findChild<OptionButton *>(QStringLiteral("%1(%2)").arg(name).arg(k));
            if (o && o->Value())
                return QString::number(k);
        }
        return QStringLiteral("none");
    };
    // Seven lines come out, in the order of the literal list in
    // restoredSettingsFillTheOpenWindow(). Of the state box only the last two characters are kept,
    // the abbreviation such as "TX", and the copy counts are run together without separators.
    return {text("txtFirstName") + ' ' + text("txtLastName") + ", " + text("txtCompanyName") + ", "
                + text("txtAddress") + ", " + text("txtCity2") + ' ' + text("txtState") + ' ' + text("txtZip2")
                + ", " + text("txtEmail"),
            "map " + chosen("OptMapToUse") + ", weather " + chosen("OptWeather") + ", " + text("txtMapCity") + ' '
                + w->findChild<ComboBox *>("cboState")->Text().right(2),
            "sales " + tick("ckSalesTax") + ' ' + text("txtTaxRate") + ", payroll " + tick("ckPayrollTax") + ' '
                + text("txtPayRollTaxRate") + ", profit " + text("txtProfit") + ", overhead " + text("txtOverHead"),
            "round squares " + chosen("OptRoundTotalSquares") + ", materials " + chosen("OptRoundMaterials")
                + ", bid " + chosen("OptRoundBidPrice"),
            "valley " + tick("ckValleyWaste") + ' ' + text("txtValleyWaste") + ", hip " + tick("ckHipWaste") + ' '
                + text("txtHipWaste") + ", rake " + tick("ckRakeWaste") + ' ' + text("txtRakeWaste"),
            "auto copy " + tick("ckAutoUpDateBidFiles") + tick("CkAutoUpdateDataFiles") + ", updates "
                + tick("ckCheckForUpdates") + ", size " + w->findChild<ComboBox *>("cboSize")->Text(),
            "copies " + text("txtProposalCopies") + text("txtChangerOrderCopies") + text("txtInvoiceCopies")
                + text("txtLetterCopies") + text("txtCertCopies")};
}

// The settings in force, as text.
QStringList inForce()
{
    // Flags become one character each so that several can be packed into one entry of the list.
    auto b = [](bool v) { return QString(v ? "1" : "0"); };
    // The entries are only compared with another result of this same function, before and after
    // the settings are read again. That is why numbers and flags can be joined without separators,
    // and a setting added here needs no expected text anywhere.
    return {gCompanyFirstName, gCompanyLastName, gCompanyName, gCompanyStreet, gCompanyCity, gCompanyState,
            gCompanyZip, gFromEmail, gMapProvider, gWeatherProvider, gDefaultCity,
            QString::number(gMapStateIndex) + gMapStateText,
            b(gAddSalesTax) + CStr(gSalesTaxAmount) + b(gAddPayRollTax) + CStr(gPayRollTaxAmount),
            CStr(gProfitRate) + ' ' + CStr(gOverheadRate),
            b(gRoundUpSquares) + b(gRoundUpMaterials) + b(gRoundUpBidPrice),
            b(gAddForValleyWaste) + CStr(gValleyWaste) + b(gAddForHipWaste) + CStr(gHipWaste)
                + b(gAddForRakeWaste) + CStr(gRakeWaste),
            b(gAutoFlashBidUpdates) + b(gAutoFlashDataUpdates) + b(gAutoCheckForUpdates),
            gFixedWidthFontName + ' ' + QString::number(gFixedWidthFontSize)};
}
} // namespace

// Tab 5 of the options window: the drive searches, the four commands and
// what they leave in the log, on the drive and in the data folder.
class tst_frmOptionsBackup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each row, not just each function, and a slot
    // ending in _data supplies the rows for the slot of the same name.
    void init();
    void cleanup();
    void backupDriveChoice_data();
    void backupDriveChoice();
    void restoreDriveChoice_data();
    void restoreDriveChoice();
    void dataBackupCopiesAndLogs();
    void dataBackupOntoADriveFullOfLinks_data();
    void dataBackupOntoADriveFullOfLinks();
    void emailedDocumentsFollowTheDataFiles();
    void freeSpaceQuestion_data();
    void freeSpaceQuestion();
    void jobBackupKeepsTheFolders();
    void dataRestoreReplacesWhateverTheCase();
    void restoreIntoAFirstStartFolder_data();
    void restoreIntoAFirstStartFolder();
    void restoreOfEmptyFolders_data();
    void restoreOfEmptyFolders();
    void filesLikeTheDrivesAreNotLeft_data();
    void filesLikeTheDrivesAreNotLeft();
    void twoRunsLeaveTwoSummaries();
    void restoreRefusesLinks_data();
    void restoreRefusesLinks();
    void savedOptionsReachTheDriveAsWritten();
    void stoppedRestoreSaysWhatCameBack_data();
    void stoppedRestoreSaysWhatCameBack();
    void stoppedJobRestoreSaysWhatDidNotCome();
    void estimateClosedDuringARestore();
    void restoredSettingsFillTheOpenWindow_data();
    void restoredSettingsFillTheOpenWindow();

private:
    // One folder object serves the whole class; init() resets it, so a row never finds files left
    // by the row before.
    TempFolder m_tmp;
    // A member, so that it is in place for the whole run and not just for one test.
    Net::FakeConnectionProbe m_offline{false};
    QList<Volume> drives(const QStringList &driveTable);
    // The path ends in a slash, unlike the root given to a Volume. The window's drive searches are
    // expected to answer in this form, so results are compared with it directly.
    QString drive(const QString &letter) const { return m_tmp.path() + "/" + letter + "/"; }
    frmOptions *open();
    QStringList log(frmOptions *w) const;
    // The click is delivered synchronously: when this returns, the command's handler has run to
    // its end, and the log and files can be checked at once.
    void click(frmOptions *w, const char *name) const
    {
        QTest::mouseClick(w->findChild<ClikpadButton *>(name), Qt::LeftButton);
    }
    // The same from inside an event loop, as the program runs: what a
    // handler queues may then run inside a box's own loop.
    void clickInLoop(frmOptions *w, const char *name) const
    {
        // The timer fires only once the loop runs, so the command starts inside exec(). The loop
        // is told to quit after the click has returned, which makes this call last as long as the
        // command; the references captured by the lambda therefore stay valid.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            click(w, name);
            loop.quit();
        });
        loop.exec();
    }
    // The close box at the drive's file number k.
    void closeAtFile(frmOptions *w, int k) const
    {
        // The close is queued, not called from the signal, so it arrives when the running copy
        // next lets events through, as a user's click would. It goes through the native window
        // handle, which exists only once the window has been shown. The connection has the window
        // as its context and ends with it.
        connect(w->findChild<Backuper *>(), &Backuper::FileChange, w, [w, k](int number) {
            if (number == k)
                QTimer::singleShot(0, w, [w] { w->windowHandle()->close(); });
        });
    }
};

// "E:free", "E:free:notready", "E:free:FileBackups" and so on.
QList<Volume> tst_frmOptionsBackup::drives(const QStringList &driveTable)
{
    // An entry is a letter, the free bytes and then optional words.
    // "E:0:notready:FileBackups:BidFileBackups" gives a root ending in /E, no free bytes, not
    // ready, and both backup folders. The free bytes may not be left out, because the second part
    // is read without a check.
    QList<Volume> out;
    for (const QString &s : driveTable) {
        const QStringList part = s.split(':');
        Volume v;
        v.root = m_tmp.path() + '/' + part[0];
        v.fileSystemType = "vfat";
        v.removable = true;
        v.ready = !part.contains("notready");
        v.freeBytes = part[1].toLongLong();
        v.totalBytes = 16000000000LL;
        // The folder is made even for a drive that is not ready, so its contents can still be laid
        // out and found.
        QDir().mkpath(v.root);
        // The list is searched for whole words, so "BidFileBackups" does not also count as
        // "FileBackups" although it contains that text.
        for (const QString &folder : {"FileBackups", "BidFileBackups"})
            if (part.contains(folder))
                QDir().mkpath(v.root + "/" + folder);
        out.append(v);
    }
    return out;
}

// The window belongs to Forms, so callers never delete it; cleanup() unloads it. Tests install
// their FakeVolumes before calling this, so that the window does not open on the machine's own
// drives.
frmOptions *tst_frmOptionsBackup::open()
{
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    // The backup controls are on this tab, and click() sends mouse events to them, so the tab has
    // to be brought up after the window is shown.
    w->ManagePics("picTab5");
    return w;
}

QStringList tst_frmOptionsBackup::log(frmOptions *w) const
{
    auto *list = w->findChild<ListBox *>("Log");
    QStringList out;
    for (int k = 0; k < list->ListCount(); ++k)
        out << list->List(k);
    return out;
}

void tst_frmOptionsBackup::init()
{
    // A failure here makes Qt Test skip the row, so no test runs against a folder that was not
    // emptied.
    QVERIFY(m_tmp.reset());
    useBackupFolders(m_tmp.path());
}

void tst_frmOptionsBackup::cleanup()
{
    // Created before the windows are unloaded, so that a question asked while one closes meets the
    // script and does not wait for a user.
    ScriptedMessageBoxes boxes;
    Forms::unloadAll();
    // Windows deleted with deleteLater() go only when this event is delivered, and no event loop
    // is running at this point to do it. Without the call a window from one row could still be
    // alive in the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The rows pin down how a backup picks its drive: a drive that already has the folder wins,
// otherwise the one with the most room, and one below 4,000,000 free bytes is not chosen.
void tst_frmOptionsBackup::backupDriveChoice_data()
{
    QTest::addColumn<QStringList>("driveTable");
    QTest::addColumn<bool>("missingShown");
    QTest::addColumn<QString>("chosen");   // "" for none
    QTest::addColumn<QString>("fullView"); // drive of the out-of-space view, "" for none
    QTest::addColumn<QString>("box");      // the one box asked, "" for none
    // The spaces at the ends of both lines belong to the prompt, which is compared whole.
    const QString missing = "No flash drive plugged into Usb \r\nPlug in a Flash Drive  ";
    QTest::newRow("no drive") << QStringList{} << false << "" << "" << missing;
    // With the flag already set, the same search ends without a box; the user is told once.
    QTest::newRow("no drive, missing view shown before") << QStringList{} << true << "" << "" << "";
    QTest::newRow("only a drive that is not ready") << QStringList{"E:9000000:notready"} << false << "" << "" << missing;
    // The limit itself is enough: 3,999,999 opens the out-of-space view for E, while 4,000,000 and
    // 4,000,001 choose E without any message.
    QTest::newRow("3,999,999") << QStringList{"E:3999999"} << false << "" << "E" << "";
    QTest::newRow("4,000,000") << QStringList{"E:4000000"} << false << "E" << "" << "";
    QTest::newRow("4,000,001") << QStringList{"E:4000001"} << false << "E" << "" << "";
    // The full drive comes first in the table, so a search that gave up at the first drive lacking
    // room would show the out-of-space view here.
    QTest::newRow("a full first drive hides no roomy one") << QStringList{"E:100", "F:9000000"} << false << "F" << ""
                                                          << "";
    QTest::newRow("first at the limit, second roomy") << QStringList{"E:4000000", "F:9000000"} << false << "F" << ""
                                                     << "";
    // F has 4,000,000 bytes more than E, but E already holds FileBackups, so the copies stay
    // together on E.
    QTest::newRow("the one holder keeps the copies") << QStringList{"E:5000000:FileBackups", "F:9000000"} << false
                                                    << "E" << "" << "";
    QTest::newRow("three drives, most room") << QStringList{"E:5000000", "F:8000000", "G:6000000"} << false << "F"
                                            << "" << "";
    // Two drives with the folder leave no way to tell which set of copies is meant, so nothing is
    // chosen, whatever the free space.
    QTest::newRow("two holders")
        << QStringList{"E:5000000:FileBackups", "F:9000000:FileBackups"} << false << "" << ""
        << "You have more than one flashdrives with the FileBackups folders\r\nYou can only have one \r\n"
           "File(s) will not be backedup";
}

void tst_frmOptionsBackup::backupDriveChoice()
{
    QFETCH(QStringList, driveTable);
    QFETCH(bool, missingShown);
    QFETCH(QString, chosen);
    QFETCH(QString, fullView);
    QFETCH(QString, box);
    // The flag is a global that the search itself may set, so each row gives it a starting value
    // and does not inherit the last row's.
    gFlashMissingShown = missingShown;
    Volumes::FakeVolumes fake(drives(driveTable));
    frmOptions *w = open();
    // Installed after the window is open, so the count below covers the drive search and nothing
    // from the opening.
    ScriptedMessageBoxes boxes;
    QCOMPARE(w->GetUsbDriveLetter("FileBackups"), chosen.isEmpty() ? QString() : drive(chosen));
    QCOMPARE(boxes.asked().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        // A failed comparison leaves the function, so the size check above is what makes the index
        // 0 valid here.
        QCOMPARE(boxes.asked()[0].prompt, box);
        if (box.startsWith("No flash"))
            QCOMPARE(boxes.asked()[0].context, 139);
    }
    // The view is looked up, not created: a null result means the search never opened it, which
    // must agree with the row having no drive in fullView.
    auto *info = qobject_cast<frmShowDriveInfo *>(Forms::find("frmShowDriveInfo"));
    QCOMPARE(info != nullptr, !fullView.isEmpty());
    if (info) {
        QVERIFY(frmShowDriveInfo::state().ShowDriveInfo);
        QCOMPARE(frmShowDriveInfo::state().mDriveLetterToShow, drive(fullView));
    }
}

// A one-letter value names the drive expected, and a longer one is the start of the box expected;
// the test tells them apart by length.
void tst_frmOptionsBackup::restoreDriveChoice_data()
{
    QTest::addColumn<QStringList>("driveTable");
    QTest::addColumn<QString>("data"); // drive for the data restore, or the box's first words
    QTest::addColumn<QString>("bids");
    // The test sets gFlashMissingShown for all rows, and this one still expects both boxes: a
    // restore says that the drive is missing every time, where a backup says it once.
    QTest::newRow("no drive, even after the missing view") << QStringList{} << "No flash drive plugged into Usb "
                                                           << "No flash drive plugged into Usb ";
    QTest::newRow("no folder") << QStringList{"E:100"} << "The folder (Filebackups) containing data files not found "
                               << "The folder BidFilebackups containing .bid files not found ";
    // Reading needs no room, so a drive with 0 free bytes is accepted, and being reported as not
    // ready does not rule it out either.
    QTest::newRow("one holder, not ready, full")
        << QStringList{"E:0:notready:FileBackups:BidFileBackups"} << "E" << "E";
    QTest::newRow("two holders") << QStringList{"E:1:FileBackups:BidFileBackups", "F:1:FileBackups:BidFileBackups"}
                                 << "You have more than 1 flashdrive with the Filebackups folder"
                                 << "You have more than 2 flashdrives with the BidFilebackups folder";
}

void tst_frmOptionsBackup::restoreDriveChoice()
{
    QFETCH(QStringList, driveTable);
    QFETCH(QString, data);
    QFETCH(QString, bids);
    gFlashMissingShown = true;
    Volumes::FakeVolumes fake(drives(driveTable));
    frmOptions *w = open();
    ScriptedMessageBoxes boxes;
    // The data search runs first and the bid search second, so in the rows that fail, box 0 is
    // compared with the data text and box 1 with the bid text.
    const QString d = w->GetRestoreUsbDriveLetterDataFiles();
    const QString b = w->GetRestoreUsbDriveLetterBids();
    if (data.size() == 1) {
        QCOMPARE(d, drive(data));
        QCOMPARE(b, drive(bids));
        QCOMPARE(boxes.asked().size(), 0);
        return;
    }
    QCOMPARE(d, QString());
    QCOMPARE(b, QString());
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(boxes.asked()[0].prompt.startsWith(data));
    QVERIFY(boxes.asked()[1].prompt.startsWith(bids));
}

// Tools > Options > Backup Restore, Backup data files: what is copied and
// logged, and the hidden copies that killed backups left on the drive.
void tst_frmOptionsBackup::dataBackupCopiesAndLogs()
{
    // Eight small files and Customer.dat make nine to back up. A1.ini and A2.rtf are already on
    // the drive with other contents, which gives the two "Not overwritten", and the remaining
    // seven are the "Copied".
    for (const char *name : {"A1.ini", "A2.rtf", "A3.dat", "A4.txt", "A5.ini", "A6.ini", "B1.dat", "B2.dat"})
        putFile(gMyPath + "/" + name, "data");
    putFile(gMyPath + "/Customer.dat", QByteArray(1536, 'c'));
    // Neither this file nor the bitmap may turn up on the drive; the exact listing further down
    // would show them.
    putFile(gMyPath + "/recent.ini", "recent");
    putFile(gMyPath + "/Picture.bmp", "bmp");
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    QDir().mkpath(drive("E") + "FileBackups");
    // The contents differ from the computer's "data", so the later check for "old" proves that the
    // file was left alone while the overwrite box is not ticked.
    putFile(drive("E") + "FileBackups/A1.ini", "old");
    putFile(drive("E") + "FileBackups/A2.rtf", "old");
    // Left by backups killed before their renames.
    putFile(drive("E") + "FileBackups/.Customer.dat.0c1d2e3f.tmp", QByteArray(1000, 'c'));
    // A leftover is a hidden file named after its target: a dot, the file name, eight hex digits
    // and ".tmp". This one belongs to B1.dat, which is copied in this run, so the copy clears it
    // away.
    putFile(drive("E") + "FileBackups/.B1.dat.0a1b2c3d.tmp", "da");
    // No Gone.dat exists on the computer, so no copy in this run owns this leftover and it has to
    // remain.
    putFile(drive("E") + "FileBackups/.Gone.dat.0a1b2c3d.tmp", "gone");
    frmOptions *w = open();
    ScriptedMessageBoxes boxes;
    click(w, "cmdBackUpDataFiles");
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(log(w), (QStringList{" =====Process finished=====", "Data Files Copied    :7",
                                  "Copy Errors             : 0", "Not overwritten       : 2"}));
    // The label keeps the size and name of the last file handled. Names go in order, so that is
    // Customer.dat with its 1536 bytes.
    QCOMPARE(w->findChild<Label *>("lblFile")->Caption(), QString("1536 Customer.dat"));
    // Without QDir::Hidden the listing passes over names starting with a dot, so the .tmp files
    // are checked separately below.
    QCOMPARE(QDir(drive("E") + "FileBackups").entryList(QDir::Files, QDir::Name),
             (QStringList{"A1.ini", "A2.rtf", "A3.dat", "A4.txt", "A5.ini", "A6.ini", "B1.dat", "B2.dat",
                          "Customer.dat"}));
    QCOMPARE(fileBytes(drive("E") + "FileBackups/A1.ini"), QByteArray("old"));
    // Each copy removed its own leftovers; another file's stays.
    QCOMPARE(QDir(drive("E") + "FileBackups").entryList(QDir::Files | QDir::Hidden).filter(".tmp"),
             QStringList{".Gone.dat.0a1b2c3d.tmp"});
    QVERIFY(!gOptionsBackupRunning);
    QVERIFY(w->findChild<ListBox *>("Log")->isVisible());
    QVERIFY(!w->findChild<QWidget *>("picProgressBar")->isVisible());
    // The three one-digit counts stand in one column, in the list's own font.
    auto *list = w->findChild<ListBox *>("Log");
    // The tab is brought up again so that the list is laid out and painted before its picture is
    // taken.
    w->ManagePics(QStringLiteral("picTab5"));
    QCoreApplication::processEvents();
    const QImage shown = list->viewport()->grab().toImage();
    QList<int> ends;
    // Row 0 is the "Process finished" line, so rows 1 to 3 are the counts 7, 0 and 2.
    for (int row = 1; row <= 3; ++row) {
        // Both the item's rectangle and the picture are relative to the viewport, so the
        // coordinates can be used as pixels directly, as long as the picture has one pixel per
        // unit.
        const QRect r = list->visualItemRect(list->item(row));
        int end = -1;
        // The background colour is taken from the row's top right corner, where no text reaches. A
        // pixel of any other colour counts as text, and the largest x found is where the last
        // digit ends.
        const QRgb paper = shown.pixel(r.right() - 1, r.top());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right() && x < shown.width(); ++x)
                if (shown.pixel(x, y) != paper)
                    end = std::max(end, x);
        ends << end;
    }
    // The test for more than 0 matters: three rows without any text would each give -1 and would
    // otherwise pass as aligned.
    QVERIFY2(ends[0] > 0 && ends[0] == ends[1] && ends[1] == ends[2],
             qPrintable(QStringLiteral("%1 %2 %3").arg(ends[0]).arg(ends[1]).arg(ends[2])));
}

// The drive is outside input: its links are refused, never written
// through nor replaced, and the log names each file refused and why.
void tst_frmOptionsBackup::dataBackupOntoADriveFullOfLinks_data()
{
    // Both layouts give two errors for the two files, whether each file's place on the drive is a
    // link or the whole folder is one.
    QTest::addColumn<bool>("folderIsLink");
    QTest::addColumn<QStringList>("summary");
    QTest::newRow("linked files") << false
                                  << QStringList{" =====Process finished=====", "Data Files Copied    :0",
                                                 "Copy Errors             : 2", "Not overwritten       : 0"};
    QTest::newRow("FileBackups a linked folder")
        << true << QStringList{" =====Process finished=====", "Data Files Copied    :0",
                               "Copy Errors             : 2", "Not overwritten       : 0"};
}

void tst_frmOptionsBackup::dataBackupOntoADriveFullOfLinks()
{
    QFETCH(bool, folderIsLink);
    QFETCH(QStringList, summary);
    putFile(gMyPath + "/Appsettings.ini", "settings");
    putFile(gMyPath + "/Customer.dat", "customers");
    const QString outside = m_tmp.path() + "/Outside";
    QDir().mkpath(outside);
    // The contents serve as a mark: if a copy had been written through the link, these bytes would
    // have changed.
    putFile(outside + "/Customer.dat", "outside");
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    if (folderIsLink) {
        // Here no file on the drive is itself a link. The files are refused because the folder
        // they would go into is one.
        QVERIFY(QFile::link(outside, drive("E") + "FileBackups"));
    } else {
        QDir().mkpath(drive("E") + "FileBackups");
        // One link leads to a file that exists and the other to a name that does not. An existence
        // check follows links and so reports the second as missing, yet a copy written there would
        // create the file outside.
        QVERIFY(QFile::link(outside + "/Customer.dat", drive("E") + "FileBackups/Customer.dat"));
        QVERIFY(QFile::link(outside + "/gone.ini", drive("E") + "FileBackups/Appsettings.ini"));
    }
    frmOptions *w = open();
    // With overwriting allowed, a file already present is no reason to skip a copy, so it must be
    // the link itself that stops it.
    w->findChild<CheckBox *>("chkOverwriteIfChangeBackupData")->setValue(1);
    ScriptedMessageBoxes boxes;
    click(w, "cmdBackUpDataFiles");
    // The refusals are logged before the summary, so only the last four lines are compared here.
    QCOMPARE(log(w).mid(log(w).size() - 4), summary);
    QCOMPARE(log(w).count("====PROBLEM FOUND===="), 2);
    // One name in the folder shows that nothing was created through the linked folder or the
    // dangling link.
    QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{"Customer.dat"});
    QCOMPARE(fileBytes(outside + "/Customer.dat"), QByteArray("outside"));
    if (!folderIsLink) {
        const QString linked = drive("E") + "FileBackups/Customer.dat";
        // The link still has its old target, so it was not swapped for an ordinary file either.
        QCOMPARE(QFile::symLinkTarget(linked), outside + "/Customer.dat");
        QCOMPARE(log(w).filter(linked + ": a link, which a copy onto a drive never follows").size(), 1);
        const QString dangling = drive("E") + "FileBackups/Appsettings.ini";
        QCOMPARE(QFile::symLinkTarget(dangling), outside + "/gone.ini");
        QVERIFY(!QFileInfo::exists(outside + "/gone.ini"));
        QCOMPARE(log(w).filter(dangling + ": a link to nothing").size(), 1);
    }
}

void tst_frmOptionsBackup::emailedDocumentsFollowTheDataFiles()
{
    putFile(gMyPath + "/Appsettings.ini", "[Options]\r\n");
    QDir().mkpath(gDataRoot + "/Emailed Documents");
    putFile(gDataRoot + "/Emailed Documents/Proposal Smith.rtf", "{\\rtf1}");
    // A text file is not among the documents taken, so the listing of the drive's folder has to
    // show the .rtf alone.
    putFile(gDataRoot + "/Emailed Documents/notes.txt", "no");
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    frmOptions *w = open();
    ScriptedMessageBoxes boxes;
    click(w, "cmdBackUpDataFiles");
    QCOMPARE(log(w).size(), 8);
    QCOMPARE(log(w)[5], QString("Data Files Copied    :1"));
    QCOMPARE(QDir(drive("E") + "Emailed Documents").entryList(QDir::Files), QStringList{"Proposal Smith.rtf"});

    // Back on a computer that lacks the folder, the restore makes it.
    QDir(gDataRoot + "/Emailed Documents").removeRecursively();
    // With both the settings file and the documents folder gone, what is found after the restore
    // can only have come from the drive.
    QFile::remove(gMyPath + "/Appsettings.ini");
    click(w, "cmdRestoreDataFiles");
    QCOMPARE(fileBytes(gDataRoot + "/Emailed Documents/Proposal Smith.rtf"), QByteArray("{\\rtf1}"));
    QCOMPARE(fileBytes(gMyPath + "/Appsettings.ini"), QByteArray("[Options]\r\n"));
    // The backup asked nothing, so this single box comes from the restore.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("The restored files are fully in use after Tegwell starts again."));
}

// The file has 4,000,000 bytes. A drive with less free space than that would not be chosen at all,
// so the question is tested with exactly 4,000,000 free, where equal sizes already raise it.
void tst_frmOptionsBackup::freeSpaceQuestion_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<MsgBoxResult>("answer");
    QTest::addColumn<bool>("copied");
    // No box is expected in this row, so its answer stays unused.
    QTest::newRow("room enough") << qint64(9000000) << false << MsgBoxResult::Yes << true;
    QTest::newRow("No") << qint64(4000000) << true << MsgBoxResult::No << false;
    QTest::newRow("Yes") << qint64(4000000) << true << MsgBoxResult::Yes << true;
}

void tst_frmOptionsBackup::freeSpaceQuestion()
{
    QFETCH(qint64, free);
    QFETCH(bool, asked);
    QFETCH(MsgBoxResult, answer);
    QFETCH(bool, copied);
    putFile(gMyPath + "/Big.dat", QByteArray(4000000, 'b'));
    Volumes::FakeVolumes fake(drives({QString("E:%1").arg(free)}));
    frmOptions *w = open();
    ScriptedMessageBoxes boxes({answer});
    click(w, "cmdBackUpDataFiles");
    QCOMPARE(boxes.asked().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(boxes.asked()[0].prompt,
                 QString("The free space of Flash Drive (4000000) is less than the size of files to backup (4000000)"
                         "\r\nContinue Backup?"));
        QCOMPARE(boxes.asked()[0].title, QString("Not enough free space in FlashDrive"));
    }
    // "No" must leave no copy behind, and "Yes" goes ahead in spite of the count of free bytes;
    // the pretend drive is a plain folder, so the copy itself can succeed.
    QCOMPARE(QFileInfo::exists(drive("E") + "FileBackups/Big.dat"), copied);
    // The running flag has to be cleared on the refused path as well as after a finished copy.
    QVERIFY(!gOptionsBackupRunning);
}

void tst_frmOptionsBackup::jobBackupKeepsTheFolders()
{
    QDir().mkpath(gDataRoot + "/Jobs/2026");
    // Even numbers go into Jobs and odd ones into Jobs/2026, six in each. Job 1 and Job 0 below
    // stand for the two levels.
    for (int k = 0; k < 12; ++k)
        putFile(QString("%1/%2/Job %3.bid").arg(gDataRoot, k % 2 ? "Jobs/2026" : "Jobs").arg(k), "job");
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    frmOptions *w = open();
    ScriptedMessageBoxes boxes;
    click(w, "cmdBackUpBidFiles");
    QCOMPARE(log(w)[1], QString("Bid Files Copied      : 12"));
    QVERIFY(QFileInfo::exists(drive("E") + "BidFileBackups/Jobs/2026/Job 1.bid"));
    QVERIFY(QFileInfo::exists(drive("E") + "BidFileBackups/Jobs/Job 0.bid"));

    // The restore puts them back where they were.
    QDir(gDataRoot + "/Jobs").removeRecursively();
    // The folders were removed first, so the restore has to make Jobs and Jobs/2026 again before
    // it can copy.
    click(w, "cmdRestoreBidFiles");
    // The backup's four lines are still in the log, so the restore's count is at 4 + 1.
    QCOMPARE(log(w)[5], QString("Bid Files Copied      : 12"));
    QVERIFY(QFileInfo::exists(gDataRoot + "/Jobs/2026/Job 11.bid"));
    QVERIFY(!gRestoreInProgress);
    // A jobs restore that brings everything closes without a box, unlike a data restore, which
    // tells the user about starting again.
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_frmOptionsBackup::dataRestoreReplacesWhateverTheCase()
{
    putFile(gMyPath + "/Appsettings.ini", "[DetailCost]\r\nProfit=0.1\r\n");
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups"}));
    // The name differs from the computer's in case alone. Where the file system tells case apart,
    // a plain copy would make a second file next to the first.
    putFile(drive("E") + "FileBackups/APPSETTINGS.INI", "[DetailCost]\r\nProfit=0.2\r\n");
    QFile local(gMyPath + "/Appsettings.ini");
    QVERIFY(local.open(QIODevice::ReadWrite));
    // Setting the time needs an open file, hence the ReadWrite open above. Two days back makes the
    // computer's file clearly older than the drive's.
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    local.close();
    frmOptions *w = open();
    w->findChild<CheckBox *>("chkOverwriteIfChangeRestoreData")->setValue(1);
    ScriptedMessageBoxes boxes;
    click(w, "cmdRestoreDataFiles");
    // One name, spelled as the computer had it: the restored contents took the place of the
    // existing file.
    QCOMPARE(QDir(gMyPath).entryList(QDir::Files), QStringList{"Appsettings.ini"});
    QVERIFY(fileBytes(gMyPath + "/Appsettings.ini").startsWith("[DetailCost]\r\nProfit=0.2\r\n"));
    // The new rate is in force without a restart, so the restore read the settings file after
    // copying it.
    QCOMPARE(gProfitRate, Currency::fromText("0.2"));
    QCOMPARE(log(w)[1], QString("Data Files Copied    :1"));
}

// A new computer's data folder holds the defaults the first start wrote;
// the drive holds the user's own copies of them, older, and two files the
// computer lacks. Unticked, "Overwrite changed files" leaves the defaults,
// and the closing box names each one left and how to take it.
void tst_frmOptionsBackup::restoreIntoAFirstStartFolder_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Overwrite changed files unticked") << false;
    QTest::newRow("Overwrite changed files ticked") << true;
}

void tst_frmOptionsBackup::restoreIntoAFirstStartFolder()
{
    QFETCH(bool, overwrite);
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups"}));
    const QString backups = drive("E") + "FileBackups/";
    QStringList defaults;
    QHash<QString, QByteArray> shipped;
    // The expected files come from the program's own table of defaults, limited to those whose
    // contents are built in, so the test follows the table and does not repeat its names.
    for (const auto &file : basNewFileName::DefaultDataFiles()) {
        // The help file is no data file: a restore never takes it.
        if (!QFile::exists(QStringLiteral(":/custom/%1").arg(file.resourceId)) || file.name.endsWith(".chm"))
            continue;
        defaults << file.name;
        shipped[file.name] = basNewFileName::ResourceBytes(file.resourceId);
        putFile(gMyPath + "/" + file.name, shipped[file.name]);
        putFile(backups + file.name, "the user's own " + file.name.toLatin1());
    }
    // Guards the loop above: if the table or the resources change, this fails first and explains
    // why the counts 13 and 11 below no longer fit.
    QCOMPARE(defaults.size(), 11);
    // These two are the files the computer lacks. They are copied in both rows, and
    // Appsettings.ini brings the company name checked below.
    putFile(backups + "Appsettings.ini", kDriveSettings);
    putFile(backups + "Customer.dat", "customers");
    for (const QString &name : QDir(backups).entryList(QDir::Files)) {
        QFile f(backups + name);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The drive's copies become older than the defaults just written, so in the ticked row the
        // files are replaced even though the computer's are newer.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    frmOptions *w = open();
    w->findChild<CheckBox *>("chkOverwriteIfChangeRestoreData")->setValue(overwrite ? 1 : 0);
    ScriptedMessageBoxes boxes;
    click(w, "cmdRestoreDataFiles");
    QCOMPARE(boxes.asked().size(), 1);
    const QString said = boxes.asked()[0].prompt;
    QCOMPARE(fileBytes(gMyPath + "/Customer.dat"), QByteArray("customers"));
    QCOMPARE(gCompanyName, QString("Shaw Bros"));
    if (overwrite) {
        QCOMPARE(said, QString("The restored files are fully in use after Tegwell starts again."));
        // Eleven defaults and the two missing files make 13; nothing is left over.
        QCOMPARE(log(w).mid(1), (QStringList{"Data Files Copied    :13", "Copy Errors             : 0",
                                             "Not overwritten       : 0"}));
        for (const QString &name : defaults)
            QCOMPARE(fileBytes(gMyPath + "/" + name), "the user's own " + name.toLatin1());
        return;
    }
    // Unticked, the two missing files come and the 11 defaults stay, so both numbers add up to the
    // same 13.
    QCOMPARE(log(w).mid(1), (QStringList{"Data Files Copied    :2", "Copy Errors             : 0",
                                         "Not overwritten       : 11"}));
    QVERIFY2(!said.contains("fully in use"), qPrintable(said));
    QVERIFY2(said.startsWith("Restored: Appsettings.ini, Customer.dat\r\n"), qPrintable(said));
    for (const QString &name : defaults) {
        QVERIFY2(said.contains(name), qPrintable(name));
        // The defaults are compared with their built-in contents, which shows that none was
        // touched, not even in part.
        QCOMPARE(fileBytes(gMyPath + "/" + name), shipped[name]);
    }
    QVERIFY2(said.contains("tick \"Overwrite changed files\" under \"Restore data files\" and restore the data files "
                           "again"),
             qPrintable(said));

    // Done so, every file left comes from the drive.
    w->findChild<CheckBox *>("chkOverwriteIfChangeRestoreData")->setValue(1);
    click(w, "cmdRestoreDataFiles");
    // The script keeps the boxes of both runs, so the second restore's box is at index 1.
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].prompt, QString("The restored files are fully in use after Tegwell starts again."));
    for (const QString &name : defaults)
        QCOMPARE(fileBytes(gMyPath + "/" + name), "the user's own " + name.toLatin1());
}

// "Overwrite changed files" unticked: a file this computer holds with the
// drive's very bytes is not among those left and to be taken again; one
// that differs, even at the same size, still is.
void tst_frmOptionsBackup::filesLikeTheDrivesAreNotLeft_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("onDrive");    // name=bytes
    QTest::addColumn<QStringList>("onComputer"); // name=bytes
    QTest::addColumn<QStringList>("said");
    const QString data = QStringLiteral("cmdRestoreDataFiles");
    // "drive" and "mine!" both have five bytes, so a comparison by size would wrongly count
    // Other.dat as the same. Same.dat matches in full and must not appear in the box.
    QTest::newRow("data: one the same, one changed")
        << data << "FileBackups" << QStringList{"New.dat=new", "Other.dat=drive", "Same.dat=same"}
        << QStringList{"Other.dat=mine!", "Same.dat=same"}
        << QStringList{"Restored: New.dat\r\nLeft as this computer has them, not taken from the flash drive: "
                       "Other.dat\r\n\r\n\"Overwrite changed files\" is not ticked, so a file this computer already has is "
                       "left as it is. To take the flash drive's copies of these files, tick \"Overwrite changed "
                       "files\" under \"Restore data files\" and restore the data files again.\r\n\r\n"
                       "The files restored are in use after Tegwell starts again."};
    // With nothing left that differs, the box is the plain one, although Same.dat was not copied.
    QTest::newRow("data: every file there the same")
        << data << "FileBackups" << QStringList{"New.dat=new", "Same.dat=same"} << QStringList{"Same.dat=same"}
        << QStringList{"The restored files are fully in use after Tegwell starts again."};
    // An empty list means that no box at all may be shown.
    QTest::newRow("jobs: every file there the same")
        << "cmdRestoreBidFiles" << "BidFileBackups" << QStringList{"Same.bid=same job"}
        << QStringList{"Same.bid=same job"} << QStringList{};
}

void tst_frmOptionsBackup::filesLikeTheDrivesAreNotLeft()
{
    QFETCH(QString, command);
    QFETCH(QString, folder);
    QFETCH(QStringList, onDrive);
    QFETCH(QStringList, onComputer);
    QFETCH(QStringList, said);
    Volumes::FakeVolumes fake(drives({"E:9000000:" + folder}));
    // Data files live in gMyPath, while job files are restored relative to gDataRoot, so the
    // computer's side of the row depends on the folder named.
    const QString home = folder == QLatin1String("FileBackups") ? gMyPath : gDataRoot;
    // The part before the first "=" is the name and everything after it the contents.
    for (const QString &file : onDrive)
        putFile(drive("E") + folder + "/" + file.section('=', 0, 0), file.section('=', 1).toLatin1());
    for (const QString &file : onComputer)
        putFile(home + "/" + file.section('=', 0, 0), file.section('=', 1).toLatin1());
    frmOptions *w = open();
    // The rows rely on both boxes starting unticked, so that is checked and not assumed.
    QCOMPARE(w->findChild<CheckBox *>("chkOverwriteIfChangeRestoreData")->Value(), 0);
    QCOMPARE(w->findChild<CheckBox *>("chkOverwriteIfChangeRestoreBid")->Value(), 0);
    ScriptedMessageBoxes boxes;
    click(w, qPrintable(command));
    QStringList prompts;
    for (const AskedBox &b : boxes.asked())
        prompts << b.prompt;
    QCOMPARE(prompts, said);
    // What was there stays as it was; what was missing came.
    for (const QString &file : onComputer)
        QCOMPARE(fileBytes(home + "/" + file.section('=', 0, 0)), file.section('=', 1).toLatin1());
    for (const QString &file : onDrive)
        QVERIFY(QFileInfo::exists(home + "/" + file.section('=', 0, 0)));
    // The log counts by what was already there, equal or not. In the first row it says 2, for
    // Other.dat and Same.dat, while the box names Other.dat alone.
    QVERIFY(log(w).contains(QStringLiteral("Not overwritten       : %1").arg(onComputer.size())));
}

void tst_frmOptionsBackup::restoreOfEmptyFolders_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    // The texts are matched as the restore command shows them, word for word.
    QTest::newRow("data") << "cmdRestoreDataFiles" << "You have no files to backup" << "No files to copy";
    QTest::newRow("jobs") << "cmdRestoreBidFiles" << "You have no files to restore" << "No files to restore";
}

void tst_frmOptionsBackup::restoreOfEmptyFolders()
{
    QFETCH(QString, button);
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups:BidFileBackups"}));
    frmOptions *w = open();
    ScriptedMessageBoxes boxes;
    click(w, button.toLatin1().constData());
    QCOMPARE(boxes.asked().size(), 1);
    // QTEST compares with the row's column of that name, so prompt and title need no QFETCH.
    QTEST(boxes.asked()[0].prompt, "prompt");
    QTEST(boxes.asked()[0].title, "title");
    // A run that finds no files ends before the summary, so the log stays empty.
    QCOMPARE(log(w), QStringList{});
}

void tst_frmOptionsBackup::twoRunsLeaveTwoSummaries()
{
    putFile(gMyPath + "/Appsettings.ini", "[Options]\r\n");
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    frmOptions *w = open();
    ScriptedMessageBoxes boxes;
    click(w, "cmdBackUpDataFiles");
    click(w, "cmdBackUpDataFiles");
    // The second run finds the file already on the drive and counts it as not overwritten, and its
    // lines go below those of the first.
    QCOMPARE(log(w), (QStringList{" =====Process finished=====", "Data Files Copied    :1",
                                  "Copy Errors             : 0", "Not overwritten       : 0",
                                  " =====Process finished=====", "Data Files Copied    :0",
                                  "Copy Errors             : 0", "Not overwritten       : 1"}));
}

// A restore reads the drive from its root down and never follows a link
// there: a linked folder or file is refused, counted and named, and the rest
// is restored as usual.
void tst_frmOptionsBackup::restoreRefusesLinks_data()
{
    // An empty target points the link at the outside folder itself, and an empty kept means that
    // the refused link leaves nothing beside it to check.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("link");    // on the drive
    QTest::addColumn<QString>("target");  // below the outside folder
    QTest::addColumn<QString>("kept");    // a file beside the link, restored
    QTest::newRow("data folder") << "cmdRestoreDataFiles" << "FileBackups" << "" << "";
    QTest::newRow("data file") << "cmdRestoreDataFiles" << "FileBackups/Customer.ini" << "Customer.ini"
                               << "Data/A.ini";
    QTest::newRow("bid folder") << "cmdRestoreBidFiles" << "BidFileBackups" << "" << "";
    QTest::newRow("bid sub-folder") << "cmdRestoreBidFiles" << "BidFileBackups/Old" << ""
                                    << "Jobs/real.bid";
    QTest::newRow("bid file") << "cmdRestoreBidFiles" << "BidFileBackups/Jobs/evil.bid" << "evil.bid"
                              << "Jobs/real.bid";
    // The data files come from another folder on the drive, so A.ini must still arrive when the
    // documents folder is refused.
    QTest::newRow("emailed folder") << "cmdRestoreDataFiles" << "Emailed Documents" << "" << "Data/A.ini";
    QTest::newRow("emailed file") << "cmdRestoreDataFiles" << "Emailed Documents/letter.rtf" << "letter.rtf"
                                  << "Emailed Documents/real.rtf";
}

void tst_frmOptionsBackup::restoreRefusesLinks()
{
    QFETCH(QString, button);
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, kept);
    const QString outside = m_tmp.path() + "/Outside";
    // There is one file for each kind of restore, all with the same contents, so that anything
    // that leaks in can be recognised by its bytes under any name.
    for (const char *name : {"Customer.ini", "keep.txt", "evil.bid", "letter.rtf"})
        putMade(outside + "/" + name, "outside");
    putMade(gMyPath + "/Customer.ini", "mine");
    QFile local(gMyPath + "/Customer.ini");
    QVERIFY(local.open(QIODevice::ReadWrite));
    // The computer's file is made older than the drive's, and overwriting is ticked below, so
    // nothing but the refusal of the link keeps "mine" in place.
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    local.close();
    Volumes::FakeVolumes fake(drives({"E:9000000"}));
    putMade(drive("E") + "FileBackups/A.ini", "drive");
    putMade(drive("E") + "BidFileBackups/Jobs/real.bid", "drive");
    putMade(drive("E") + "Emailed Documents/real.rtf", "drive");
    const QString linkPath = drive("E") + link;
    // A link cannot be made where a name already exists. In the rows that replace a whole folder,
    // the real one with its contents is removed first; in the others the path is not a folder and
    // nothing happens.
    if (QFileInfo(linkPath).isDir())
        QVERIFY(QDir(linkPath).removeRecursively());
    QVERIFY(QFile::link(target.isEmpty() ? outside : outside + "/" + target, linkPath));

    frmOptions *w = open();
    for (const char *box : {"chkOverwriteIfChangeRestoreData", "chkOverwriteIfChangeRestoreBid"})
        w->findChild<CheckBox *>(box)->setValue(1);
    ScriptedMessageBoxes boxes;
    click(w, button.toLatin1().constData());

    // Nothing from outside reached the data: no new file, no changed one.
    QDirIterator it(gDataRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QVERIFY2(fileBytes(file) != "outside", qPrintable(file));
    }
    QCOMPARE(fileBytes(gMyPath + "/Customer.ini"), QByteArray("mine"));
    // Paths in kept start at gDataRoot, so "Data/A.ini" is a data file and "Jobs/real.bid" a job.
    if (!kept.isEmpty())
        QCOMPARE(fileBytes(gDataRoot + "/" + kept), QByteArray("drive"));
    // Refused, counted and named.
    const QStringList shown = log(w);
    QCOMPARE(shown.count("====PROBLEM FOUND===="), 1);
    QVERIFY2(shown.contains("Not copied: a link on the drive is never followed: " + linkPath),
             qPrintable(shown.join('\n')));
    QVERIFY(shown.contains("Copy Errors             : 1"));
    // A data restore can write two summaries, one of them for the documents. The refused link may
    // be counted in one and must not be counted again as a larger number.
    for (const QString &line : shown)
        QVERIFY2(!line.startsWith("Copy Errors") || line.endsWith(": 1") || line.endsWith(": 0"), qPrintable(line));
    // Links are not followed for writing either, so the file outside keeps its contents.
    QCOMPARE(fileBytes(outside + "/Customer.ini"), QByteArray("outside"));
}

// With automatic data copies on, Save copies the settings file once it has
// been written, never the file as it was before the save.
void tst_frmOptionsBackup::savedOptionsReachTheDriveAsWritten()
{
    putFile(gMyPath + "/Appsettings.ini", "[DetailCost]\r\nProfit=0.1\r\n");
    // Set before the window opens, so that the window starts with automatic copies on and Save
    // keeps them on.
    gAutoFlashDataUpdates = true;
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups"}));
    frmOptions *w = open();
    ScriptedMessageBoxes boxes;
    click(w, "cmdTab4");
    auto *profit = w->findChild<QLineEdit *>("txtProfit");
    profit->setFocus();
    // Selecting the old text first makes the typed ".2" replace it and not add to it.
    profit->selectAll();
    QTest::keyClicks(profit, ".2");
    click(w, "cmdSave");
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(fileBytes(gMyPath + "/Appsettings.ini").startsWith("[DetailCost]\r\nProfit=0.2\r\n"));
    // A copy made before the save would hold Profit=0.1 here. The old file is not on the drive at
    // the start, so these bytes were written by this save.
    QCOMPARE(fileBytes(drive("E") + "FileBackups/Appsettings.ini"), QByteArray("[DetailCost]\r\nProfit=0.2\r\n"));
}

// A data restore of twelve files, six of them lost on the computer, left
// by the close box at the ninth (the drive's files go in name order), both
// boxes real and answered by key: the program lives on, the box names what
// came back and what did not, and only a settings file that came back whole
// is read.
void tst_frmOptionsBackup::stoppedRestoreSaysWhatCameBack_data()
{
    // Files in lost are missing on the computer and split into back, which come before the stop,
    // and left, which do not. Files in kept exist on both sides and are not overwritten.
    QTest::addColumn<QStringList>("lost");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<QStringList>("left");
    // In name order the first nine are Appsettings, Bids, Customer, Heads, JCGrid, LaborData,
    // Letter, MiscOther and Notes. The three lost ones among them are back, and Terms, Words and
    // Zip lie beyond the stop.
    QTest::newRow("settings among the first")
        << QStringList{"Appsettings.ini", "Bids.dat", "Customer.dat", "Terms.txt", "Words.ini", "Zip.txt"}
        << QStringList{"Heads.rtf", "JCGrid.ini", "LaborData.dat", "Letter.rtf", "MiscOther.dat", "Notes.txt"}
        << QStringList{"Appsettings.ini", "Bids.dat", "Customer.dat"} << QStringList{"Terms.txt", "Words.ini", "Zip.txt"};
    // A1.dat to A9.dat fill the first nine places, so the settings file is tenth and never
    // reached.
    QTest::newRow("settings not reached")
        << QStringList{"A1.dat", "A2.dat", "A3.dat", "Appsettings.ini", "Customer.dat", "Words.ini"}
        << QStringList{"A4.dat", "A5.dat", "A6.dat", "A7.dat", "A8.dat", "A9.dat"}
        << QStringList{"A1.dat", "A2.dat", "A3.dat"} << QStringList{"Appsettings.ini", "Customer.dat", "Words.ini"};
}

void tst_frmOptionsBackup::stoppedRestoreSaysWhatCameBack()
{
    QFETCH(QStringList, lost);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, back);
    QFETCH(QStringList, left);
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups"}));
    const QString backups = drive("E") + "FileBackups/";
    // Contents carry the side and the file name, so a file that was mixed up or replaced would
    // show in the comparisons below.
    for (const QString &name : lost + kept)
        putFile(backups + name, name == "Appsettings.ini" ? "[DetailCost]\r\nProfit=0.2\r\n" : "drive " + name.toLatin1());
    for (const QString &name : kept)
        putFile(gMyPath + "/" + name, "local " + name.toLatin1());
    // Neither the old default nor the drive's 0.2, so the last check can tell a file that was read
    // from one that was not.
    gProfitRate = Currency::fromText("0.3");
    frmOptions *w = open();
    QVERIFY(showActive(w)); // the boxes' parent, as in use
    // Files left as they are count too: the ninth file is reached after three copies and six files
    // skipped.
    closeAtFile(w, 9);
    // Y answers the question whether to exit, and Return closes the box that reports what came
    // back.
    KeyedBoxes boxes({Qt::Key_Y, Qt::Key_Return});
    clickInLoop(w, "cmdRestoreDataFiles");
    QCoreApplication::processEvents();
    // The window is deleted with a delay, so its deletion is delivered here before the test asks
    // whether the form is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));

    const bool settings = back.contains("Appsettings.ini");
    // The computer's own files reached before the stop stay, and are named.
    QStringList said{"The restore was stopped before it ended.", "", "Restored: " + back.join(", "),
                     "Not restored: " + left.join(", "),
                     "Left as this computer has them (\"Overwrite changed files\" is not ticked): " + kept.join(", ")};
    // The line about settings in use appears only if Appsettings.ini was among the files that
    // came.
    if (settings)
        said << "" << "The restored settings are in use now.";
    said << "" << "Restore the data files again to bring back the rest.";
    QCOMPARE(boxes.titles(), (QStringList{"File copy in progress  ", "Restore not finished"}));
    QCOMPARE(boxes.seen()[0].text, QString("Files were not done copying, Exit program ?"));
    QCOMPARE(boxes.seen()[1].text.split("\r\n"), said);

    for (const QString &name : lost)
        QCOMPARE(QFileInfo::exists(gMyPath + "/" + name), back.contains(name));
    for (const QString &name : back)
        QCOMPARE(fileBytes(gMyPath + "/" + name), fileBytes(backups + name));
    for (const QString &name : kept)
        QCOMPARE(fileBytes(gMyPath + "/" + name), "local " + name.toLatin1());
    QCOMPARE(gProfitRate, Currency::fromText(settings ? "0.2" : "0.3"));
}

// Twenty job files, the close box at the seventh: the box names the seven
// that came and the thirteen that did not.
void tst_frmOptionsBackup::stoppedJobRestoreSaysWhatDidNotCome()
{
    Volumes::FakeVolumes fake(drives({"E:9000000:BidFileBackups"}));
    QStringList names;
    for (int k = 1; k <= 20; ++k) {
        // Two digits, as in "Job 01.bid", make name order the same as number order; without the
        // zero, Job 10 would come before Job 2.
        names << QString("Job %1.bid").arg(k, 2, 10, QChar('0'));
        putMade(drive("E") + "BidFileBackups/Jobs/" + names.last(), "job");
    }
    frmOptions *w = open();
    QVERIFY(showActive(w));
    closeAtFile(w, 7);
    KeyedBoxes boxes({Qt::Key_Y, Qt::Key_Return});
    clickInLoop(w, "cmdRestoreBidFiles");
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));

    QCOMPARE(boxes.titles(), (QStringList{"File copy in progress  ", "Restore not finished"}));
    // A list in the box stops after twelve names. Thirteen files did not come, so it ends with ",
    // and 1 more".
    QCOMPARE(boxes.seen()[1].text.split("\r\n"),
             (QStringList{"The restore was stopped before it ended.", "", "Restored: " + names.mid(0, 7).join(", "),
                          "Not restored: " + names.mid(7, 12).join(", ") + ", and 1 more", "",
                          "Restore the job files again to bring back the rest."}));
    // Indexes start at 0, so k < 7 means Job 01 to Job 07, the file at which the window was closed
    // included.
    for (int k = 0; k < 20; ++k)
        QCOMPARE(QFileInfo::exists(gDataRoot + "/Jobs/" + names[k]), k < 7);
    QVERIFY(!gRestoreInProgress);
}

// The estimate window's close box during a data restore ends the run: the
// options window is never taken from under its copy. The copy stops after
// its file, the box says what came, and the window goes without bringing
// the estimate back or reading the settings that came into it.
void tst_frmOptionsBackup::estimateClosedDuringARestore()
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (QStringList{"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}.contains(file.name))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    emptyLaborAndMiscLists();
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups"}));
    // Appsettings.ini sorts before F01.dat to F19.dat, so it is the first of twenty files and has
    // certainly been copied when the run stops at the third.
    QStringList names{"Appsettings.ini"};
    putFile(drive("E") + "FileBackups/Appsettings.ini", "[DetailCost]\r\nProfit=0.2\r\n");
    for (int k = 1; k < 20; ++k) {
        names << QString("F%1.dat").arg(k, 2, 10, QChar('0'));
        putFile(drive("E") + "FileBackups/" + names.last(), "drive");
    }
    gProfitRate = Currency::fromText("0.3");
    auto *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    // The options window is opened from the estimate window's own menu, so that the two are linked
    // as they are in use.
    QVERIFY(clickMenu(desk, "xxmnuTools", "xxmnuOptions"));
    auto *w = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    QVERIFY(w);
    QVERIFY(showActive(w));
    w->ManagePics("picTab5");
    // Like closeAtFile(), but it is the estimate window that gets the close, while the options
    // window is the one copying.
    connect(w->findChild<Backuper *>(), &Backuper::FileChange, w, [desk](int number) {
        if (number == 3)
            QTimer::singleShot(0, desk, [desk] { desk->windowHandle()->close(); });
    });
    // A single key, because the question whether to exit is not asked here; only the report has to
    // be closed.
    KeyedBoxes boxes({Qt::Key_Return});
    clickInLoop(w, "cmdRestoreDataFiles");
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(boxes.titles(), QStringList{"Restore not finished"});
    // Three files came and 17 did not: twelve are named and the other five counted.
    QCOMPARE(boxes.seen()[0].text.split("\r\n"),
             (QStringList{"The restore was stopped before it ended.", "", "Restored: " + names.mid(0, 3).join(", "),
                          "Not restored: " + names.mid(3, 12).join(", ") + ", and 5 more", "",
                          "Restore the data files again to bring back the rest."}));
    QVERIFY(!IsFormLoaded("frmOptions"));
    QVERIFY(!desk->isVisible());
    // The third file was finished before the stop, so F01.dat and F02.dat are there next to the
    // settings file.
    QCOMPARE(QDir(gMyPath).entryList({"F*.dat"}).size(), 2);
    QCOMPARE(gProfitRate, Currency::fromText("0.3")); // the next run reads the file
    QVERIFY(fileBytes(gMyPath + "/Appsettings.ini").startsWith("[DetailCost]\r\nProfit=0.2\r\n"));
}

// The options window stays open through a data restore: it shows the
// settings the drive brought, and Save, No and Cancel act on those. A restore
// stopped before the settings file leaves the window and the settings as
// they were.
void tst_frmOptionsBackup::restoredSettingsFillTheOpenWindow_data()
{
    QTest::addColumn<int>("stopAt");       // the close box at the drive's file k (of three), 0 for none
    QTest::addColumn<QString>("first");    // what the user typed before the restore
    QTest::addColumn<QString>("then");     // what the user does after it
    QTest::addColumn<QString>("close");    // cmdSave, cmdCancel, or the close box ("box")
    QTest::addColumn<QStringList>("asked"); // the boxes' titles
    QTest::addColumn<QByteArray>("file");  // Appsettings.ini at the end
    const QString restored = "Data files restored";
    // The end file is the drive's text with the one line the user changed after the restore, which
    // shows that Save started from the restored settings and not from the computer's old ones.
    QTest::newRow("city, Save") << 0 << "" << "city" << "cmdSave" << QStringList{restored}
                                << driveWith("DefaultCity=Austin", "DefaultCity=Round Rock");
    QTest::newRow("company, Save") << 0 << "" << "company" << "cmdSave" << QStringList{restored}
                                   << driveWith("Company Name=Shaw Bros", "Company Name=Shaw Roofing");
    QTest::newRow("proposal copies, Save") << 0 << "" << "copies" << "cmdSave" << QStringList{restored}
                                           << driveWith("PrintProposalCopies=2", "PrintProposalCopies=1");
    QTest::newRow("bid file copies, Save") << 0 << "" << "bidcopies" << "cmdSave" << QStringList{restored}
                                           << driveWith("AutoFlashBidUpdates=False", "AutoFlashBidUpdates=True");
    // The name typed before the restore is overwritten when the window is filled again, so Save
    // writes the drive's text unchanged.
    QTest::newRow("company typed before, Save") << 0 << "company" << "" << "cmdSave" << QStringList{restored}
                                                << kDriveSettings;
    // Cancel asks about the changed city. The answer No drops the change, and the restored
    // settings remain, not those from before the restore.
    QTest::newRow("city, Cancel, No") << 0 << "" << "city" << "cmdCancel"
                                      << QStringList{restored, "Change default city ? "} << kDriveSettings;
    QTest::newRow("map clicked, close box, No") << 0 << "" << "map" << "box"
                                                << QStringList{restored, "Change map provider ? "} << kDriveSettings;
    QTest::newRow("squares rounding, Cancel, No")
        << 0 << "" << "squares" << "cmdCancel" << QStringList{restored, "Squares rounding has changed "}
        << kDriveSettings;
    QTest::newRow("data file copies, close box, No")
        << 0 << "" << "datacopies" << "box" << QStringList{restored, "Saves changes ?"} << kDriveSettings;
    // No question about the typed name is expected: after the refill the window no longer differs
    // from the settings.
    QTest::newRow("company typed before, close box") << 0 << "company" << "" << "box" << QStringList{restored}
                                                     << kDriveSettings;
    // A1.dat is the first file and the settings the second, so stopping at 1 leaves the computer's
    // own settings in force.
    QTest::newRow("stopped before the settings")
        << 1 << "" << "" << "" << QStringList{"File copy in progress  ", "Restore not finished"} << kOwnSettings;
    QTest::newRow("stopped after the settings")
        << 3 << "" << "" << "" << QStringList{"File copy in progress  ", "Restore not finished"} << kDriveSettings;
}

void tst_frmOptionsBackup::restoredSettingsFillTheOpenWindow()
{
    QFETCH(int, stopAt);
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(QString, close);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, file);
    const QString ini = gMyPath + "/Appsettings.ini";
    putFile(ini, kOwnSettings);
    QFile local(ini);
    QVERIFY(local.open(QIODevice::ReadWrite));
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    local.close();
    // The texts do not hold every amount: the computer's has no ValleyWaste and the drive's no
    // RakeWaste. Zeroing them keeps an amount from an earlier row from passing for one that was
    // read.
    gValleyWaste = gHipWaste = gRakeWaste = gSalesTaxAmount = Currency();
    gAutoCheckForUpdates = false;
    LoadGlobalVariables();
    Volumes::FakeVolumes fake(drives({"E:9000000:FileBackups"}));
    // In name order: the settings are the second file.
    putFile(drive("E") + "FileBackups/A1.dat", "drive");
    putFile(drive("E") + "FileBackups/Appsettings.ini", kDriveSettings);
    putFile(drive("E") + "FileBackups/Zip.txt", "drive");

    frmOptions *w = open();
    const QStringList own = shown(w);
    // The click lands near the top left corner and not in the middle, so that it hits the
    // control's own box or button even when the control is wide.
    auto mouse = [w](const QString &name) {
        QTest::mouseClick(w->findChild<QWidget *>(name), Qt::LeftButton, {}, QPoint(5, 5));
    };
    auto retype = [w](const char *name, const char *text) {
        auto *box = w->findChild<TextBox *>(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    ScriptedMessageBoxes boxes;
    if (first == "company") {
        mouse("cmdTab1");
        retype("txtCompanyName", "Ortiz & Daughters");
    }
    mouse("cmdTab5");
    // The box starts unticked, so one click ticks it; the computer's settings file exists and
    // would otherwise be left as it is.
    mouse("chkOverwriteIfChangeRestoreData");
    if (stopAt) {
        connect(w->findChild<Backuper *>(), &Backuper::FileChange, w, [w, stopAt](int number) {
            if (number == stopAt)
                QTimer::singleShot(0, w, [w] { w->windowHandle()->close(); });
        });
        // This answers the question whether to exit, so the restore stops after the file at which
        // the close arrived.
        boxes.push(MsgBoxResult::Yes); // leave while the copy runs
    }
    mouse("cmdRestoreDataFiles");
    // The drive's settings, or the window as it was when they did not come.
    const bool settingsCame = stopAt == 0 || stopAt > 2;
    QStringList expected = own;
    // Worked out from kDriveSettings: Yahoo is map button 1 and Weatherbug weather button 3;
    // RoundUpSquares=True selects button 0 and the two False values button 1; font index 4 shows
    // as size 12. RakeWaste is not in the file, so with its box off it shows 0.
    if (settingsCame)
        expected = {"Ben Shaw, Shaw Bros, 9 Oak Ave, Austin TX 73301, ben@example.com",
                    "map 1, weather 3, Austin TX",
                    "sales 1 .0825, payroll 1 .2000, profit 0.15, overhead 0.12",
                    "round squares 0, materials 1, bid 1",
                    "valley 1 40, hip 1 35, rake 0 0",
                    "auto copy 00, updates 1, size 12",
                    "copies 23322"};
    QCOMPARE(shown(w), expected);

    // In the stopped rows the window has already closed itself, so there is nothing left to type
    // into or click.
    if (stopAt == 0) {
        // Meant for the question asked on leaving with changes; rows that end with Save never use
        // it.
        boxes.push(MsgBoxResult::No);
        if (then == "city") {
            mouse("cmdTab3");
            retype("txtMapCity", "Round Rock");
        } else if (then == "company") {
            mouse("cmdTab1");
            retype("txtCompanyName", "Shaw Roofing");
        } else if (then == "copies") {
            mouse("cmdTab6");
            retype("txtProposalCopies", "1");
        } else if (then == "bidcopies") {
            mouse("ckAutoUpDateBidFiles");
        } else if (then == "datacopies") {
            mouse("CkAutoUpdateDataFiles");
        } else if (then == "map") {
            mouse("cmdTab3");
            // The restored provider is button 1, so choosing button 2 is a real change and raises
            // the question on closing.
            mouse("OptMapToUse(2)");
        } else if (then == "squares") {
            mouse("cmdTab2");
            mouse("OptRoundTotalSquares(1)");
        }
        if (close == "box")
            w->windowHandle()->close();
        else
            mouse(close);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QStringList titles;
    for (const AskedBox &b : boxes.asked())
        titles << b.title;
    QCOMPARE(titles, asked);
    QCOMPARE(fileBytes(ini), file);
    // What is in force is what the file holds, as the next run reads it.
    const QStringList now = inForce();
    gValleyWaste = gHipWaste = gRakeWaste = gSalesTaxAmount = Currency();
    LoadGlobalVariables();
    // This flag is set from the file's text by hand and not left to LoadGlobalVariables(), so that
    // it too is compared with what the file says.
    gAutoCheckForUpdates = file.contains("AutoCheckForUpdates=True");
    QCOMPARE(now, inForce());
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc file has to be included
// here, after the class, for its slots to be found.
TEGWELL_TEST_MAIN(tst_frmOptionsBackup)
#include "tst_frmOptionsBackup.moc"
