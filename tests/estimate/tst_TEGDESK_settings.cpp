#include "DeskFixture.h"
#include "support/AppMain.h"

#include "estimate/basRtfRandom.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/system/dialogs.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/RewriteCounter.h"

#include <QAction>
#include <QtTest>

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending, which then runs once per
// row, so the two names must stay paired.
class tst_TEGDESK_settings : public QObject {
    Q_OBJECT
private slots:
    void defaultsWrittenBackAtClosing();
    void storedValuesComeBack_data();
    void storedValuesComeBack();
    void badValuesSpoilOnlyTheirOwnKey();
    void damagedByteIsNamedInOneMessage_data();
    void damagedByteIsNamedInOneMessage();
    void recentFilesKeptInOrder();
    void recentFilesKeepWhatTheFileCannotHoldAsItIs();
    void recentPathWithSemicolonComesBackWhole();
    void pickingAMissingRecentFileSaysSoAndOffersTheDialog();
    void recentFullPath_data();
    void recentFullPath();
    void opensAndSavesRewriteTheSettingsOnlyWhenTheyChange();
};

// No Appsettings.ini: the window comes up with the defaults and writes them
// back, each place rounded to the pixel it lay at.
void tst_TEGDESK_settings::defaultsWrittenBackAtClosing()
{
    // The fixture has to come before the window: with no settings file written into it, what the
    // checks below see can only be defaults.
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->PicCreateDocuments->isHidden());
    QCOMPARE(gSaveByMode, qint16(1));
    QVERIFY(desk->optLastName->Value());
    QCOMPARE(desk->CboTemplates->ListIndex(), 2);
    QCOMPARE(desk->CboTemplates->currentText(), QStringLiteral("Heavy shake"));
    QVERIFY(desk->OptPerSqPricing->Value());
    QVERIFY(!gDetailPricingMode);
    // The pitch list may be empty here, and then no entry is selected and the index is -1;
    // otherwise the first entry is chosen. The expected file below takes the index from the same
    // control, so it holds in both cases.
    QCOMPARE(desk->cboPitch->ListIndex(), desk->cboPitch->count() ? 0 : -1);
    desk->FormUnloadSettings();
    // The whole file is compared byte for byte, so section order, key spelling and CRLF line ends
    // are all part of the format. The places are multiples of 15, the units in one pixel: 495 is
    // 33 pixels and 1335 is 89.
    const QByteArray expected =
        "[CboTemplatesIndex]\r\nSelection=2\r\n"
        "[PicQuickBidTop]\r\nTop=495\r\n"
        "[PicQuickBidLeft]\r\nLeft=495\r\n"
        "[CkPitch]\r\nChecked=0\r\n"
        // The ridge and starter boxes come from the chosen template (the
        // shipped third one, "Heavy shake": 0 and 0), not from this file.
        "[RidgePerSquare]\r\nBundles=0\r\n"
        "[StarterPerSquare]\r\nRolls=0\r\n"
        "[Ridge on Rakes]\r\nRidgeOnRakes=0\r\n"
        "[Roll starter on Rakes]\r\nStarterOnakes=0\r\n"
        "[SaveBy]\r\nOptionSavedBy=1\r\n"
        "[Pitch]\r\ncboPitch=" + QByteArray::number(desk->cboPitch->ListIndex()) + "\r\n"
        "[PicDisplayPPs]\r\nPicDisplayPPsLeft=495\r\nPicDisplayPPsTop=495\r\n"
        "[PicFloatRoofPlan]\r\nPicFloatRoofPlanTop=495\r\nPicFloatRoofPlanLeft=495\r\n"
        "[PicCreateDocuments]\r\nPicCreateDocumentsLeft=1335\r\nPicCreateDocumentsTop=4995\r\nKeepVisible=0\r\n"
        "[CostingMode]\r\nDetailCostingMode=False\r\n"
        "[MyRTF1]\r\nSentencesToCursor=True\r\n";
    QCOMPARE(fixture.bytes(QStringLiteral("Appsettings.ini")), expected);
}

void tst_TEGDESK_settings::storedValuesComeBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("check");
    // 1234.5 / 15 is 82.3 pixels, which rounds to 82, and 82 * 15 gives 1230.
    QTest::newRow("fraction rounds to the pixel")
        << QByteArray("[PicQuickBidLeft]\r\nLeft=1234.5\r\n") << "quickLeft=1230";
    // The number in the file is not the mode in memory: 1 goes with mode 1, by last name, while 2
    // selects the company button and mode 0.
    QTest::newRow("save by 2 is company") << QByteArray("[SaveBy]\r\nOptionSavedBy=2\r\n") << "company";
    QTest::newRow("detail pricing reads the rates")
        << QByteArray("[CostingMode]\r\nDetailCostingMode=True\r\n[DetailCost]\r\nProfit=0.15\r\nOverHead=0.1\r\n")
        << "detail";
    QTest::newRow("document manager kept visible")
        << QByteArray("[PicCreateDocuments]\r\nKeepVisible=1\r\n") << "documents";
    // The template gives 0 and 0, so 9 and 7 are values that would show at once if the boxes were
    // filled from the file.
    QTest::newRow("ridge and starter come from the template, not the file")
        << QByteArray("[RidgePerSquare]\r\nBundles=9\r\n[StarterPerSquare]\r\nRolls=7\r\n") << "ridgeFromTemplate";
    QTest::newRow("template past the list is the last")
        << QByteArray("[CboTemplatesIndex]\r\nSelection=40\r\n") << "lastTemplate";
}

// The check column picks the branch that looks at the result. A name matching none of the
// comparisons lands in the final else, the template check, so a new kind of row needs a branch of
// its own above it.
void tst_TEGDESK_settings::storedValuesComeBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, check);
    DeskFixture fixture;
    fixture.write(QStringLiteral("Appsettings.ini"), file);
    // The rate is a global that outlives a window. Clearing it first means the 0.15 seen in the
    // detail row was read from this row's file.
    gProfitRate = Currency();
    // Created before the window so that a box raised while the settings load is recorded; good
    // values must raise none.
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(boxes.asked().isEmpty());
    if (check == QLatin1String("quickLeft=1230")) {
        // The rounded place is checked through the file, by writing the settings out again and
        // looking for the new number.
        desk->FormUnloadSettings();
        QVERIFY(fixture.bytes(QStringLiteral("Appsettings.ini")).contains("[PicQuickBidLeft]\r\nLeft=1230\r\n"));
    } else if (check == QLatin1String("company")) {
        QVERIFY(desk->optCompany->Value());
        QCOMPARE(gSaveByMode, qint16(0));
    } else if (check == QLatin1String("detail")) {
        QVERIFY(desk->OptDetailCost->Value());
        QVERIFY(gDetailPricingMode);
        QCOMPARE(gProfitRate, Currency::fromText(QStringLiteral("0.15")));
    } else if (check == QLatin1String("documents")) {
        QVERIFY(!desk->PicCreateDocuments->isHidden());
    } else if (check == QLatin1String("ridgeFromTemplate")) {
        QCOMPARE(desk->txtRidgePerSq->text(), QStringLiteral("0"));
        QCOMPARE(desk->txtStarterPerSq->text(), QStringLiteral("0"));
    } else {
        QCOMPARE(desk->CboTemplates->ListIndex(), desk->CboTemplates->count() - 1);
    }
    // The detail row turns this global on, so it is put back before the next row or test builds a
    // window.
    gDetailPricingMode = false;
}

// One bad value is reported once; the keys after it still apply.
void tst_TEGDESK_settings::badValuesSpoilOnlyTheirOwnKey()
{
    DeskFixture fixture;
    // Two values are not numbers, abc and xyz, and two places are numbers that need adjusting:
    // 2000 lies between pixels and -90000 far outside the window. KeepVisible=1 sits after the bad
    // keys to show that reading went on.
    fixture.write(QStringLiteral("Appsettings.ini"),
                  "[PicQuickBidTop]\r\nTop=abc\r\n[CkPitch]\r\nChecked=xyz\r\n"
                  "[PicCreateDocuments]\r\nPicCreateDocumentsLeft=2000\r\nKeepVisible=1\r\n"
                  "[PicFloatRoofPlan]\r\nPicFloatRoofPlanLeft=-90000\r\n");
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    // Only prompts that begin with "Error" are counted, and there must be exactly one although two
    // values are unreadable. The first box has to name the Top key.
    int errors = 0;
    for (const AskedBox &b : boxes.asked())
        errors += b.prompt.startsWith(QLatin1String("Error")) ? 1 : 0;
    QCOMPARE(errors, 1);
    QVERIFY(boxes.asked().first().prompt.contains(QStringLiteral("Top in section [PicQuickBidTop]")));
    // 2000 / 15 is 133.3, so the panel lies at pixel 133, which reads back as 1995.
    QCOMPARE(Left(desk->PicCreateDocuments), 1995);
    QVERIFY(!desk->PicCreateDocuments->isHidden());
    // A restored panel lands where the user can still reach it.
    QCOMPARE(Left(desk->PicFloatRoofPlan), -1995);
}

void tst_TEGDESK_settings::damagedByteIsNamedInOneMessage_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("named");
    // The length is given because a QByteArray built from a plain C string would stop at the NUL.
    // The literal is split after \x00 because the digits that follow would otherwise be read as
    // part of the hex escape.
    QTest::newRow("NUL in a place") << QByteArray("Top=495") << QByteArray("Top=4\x00" "95", 7)
                                    << "Top in section [PicQuickBidTop]";
    QTest::newRow("control byte in a check box") << QByteArray("Checked=0") << QByteArray("Checked=\x01")
                                                 << "Checked in section [CkPitch]";
    QTest::newRow("high byte in the template") << QByteArray("Selection=2") << QByteArray("Selection=\xff")
                                               << "Selection in section [CboTemplatesIndex]";
}

// A settings file saved by the program, then one byte damaged: the start
// says which file and which key in one message, and the other keys apply.
void tst_TEGDESK_settings::damagedByteIsNamedInOneMessage()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, named);
    DeskFixture fixture;
    {
        // This recorder lives only inside the inner block, so boxes from the first window are not
        // mixed into the count taken from the second.
        ScriptedMessageBoxes quiet;
        Forms::get<TEGDESK>()->FormUnloadSettings();
        Forms::unloadAll();
        // No event loop is running between the two windows, so objects waiting on deleteLater()
        // are destroyed here by hand before the next window is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QByteArray bytes = fixture.bytes(QStringLiteral("Appsettings.ini"));
    // If the saved file no longer held this text, the replace would change nothing and the test
    // would go on with an undamaged file.
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    // Hidden is the default, so a visible document panel proves this key was read. Its section
    // comes after the sections named in the rows, which makes it the witness that loading
    // continued.
    bytes.replace("KeepVisible=0", "KeepVisible=1");
    fixture.write(QStringLiteral("Appsettings.ini"), bytes);
    ScriptedMessageBoxes boxes;
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked().first().prompt;
    QVERIFY2(prompt.contains(QLatin1Char('"') + fixture.path(QStringLiteral("Appsettings.ini")) + QLatin1Char('"')),
             qPrintable(prompt));
    QVERIFY2(prompt.contains(named), qPrintable(prompt));
    // The message must name the file and key, not carry a bare "Type mismatch" on a line of its
    // own.
    QVERIFY(!prompt.contains(QStringLiteral("\r\nType mismatch\r\n")));
    // A key after the damaged one still applies.
    QVERIFY(!desk->PicCreateDocuments->isHidden());
}

void tst_TEGDESK_settings::recentFilesKeptInOrder()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    // A file already in the list moves to the front and is not entered twice: A, B, C, B leaves B,
    // C, A.
    for (const char *path : {"/jobs/A.bid", "/jobs/B.bid", "/jobs/C.bid", "/jobs/B.bid"})
        desk->AddToRecentFileList(QLatin1String(path));
    // The eight keys are written even when the list is shorter, with empty values for the unused
    // places.
    QCOMPARE(fixture.bytes(QStringLiteral("Recent.ini")),
             QByteArray("[Recent]\r\nFile1=/jobs/B.bid\r\nFile2=/jobs/C.bid\r\nFile3=/jobs/A.bid\r\n"
                        "File4=\r\nFile5=\r\nFile6=\r\nFile7=\r\nFile8=\r\n"));
    QStringList captions;
    // Places count from 1, and menu entry 0 stays hidden. The captions show the path without its
    // leading slash.
    for (int i = 1; i <= 8; ++i)
        if (desk->mnuRecentFiles[i]->isVisible())
            captions << desk->mnuRecentFiles[i]->text();
    QCOMPARE(captions, (QStringList{"jobs/B.bid", "jobs/C.bid", "jobs/A.bid"}));
    QVERIFY(!desk->mnuRecentFiles[0]->isVisible());

    // A restart reads the same list; a ninth file drops the oldest; letter
    // case makes another file here.
    Forms::unloadAll();
    desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->mnuRecentFiles[1]->text(), QStringLiteral("jobs/B.bid"));
    // Three files plus six make nine for eight places. The order becomes N6 down to N1, then B,
    // then C in place 8, and A falls off the end.
    for (int i = 1; i <= 6; ++i)
        desk->AddToRecentFileList(QStringLiteral("/jobs/N%1.bid").arg(i));
    QCOMPARE(desk->mRecentList.value(8), QStringLiteral("/jobs/C.bid"));
    desk->AddToRecentFileList(QStringLiteral("/jobs/n6.bid"));
    QCOMPARE(desk->mRecentList.value(1), QStringLiteral("/jobs/n6.bid"));
    QCOMPARE(desk->mRecentList.value(2), QStringLiteral("/jobs/N6.bid"));
}

// A path the 8-bit file cannot hold on one line as it is goes in as an
// address of plain ASCII: it adds no line to the file and comes back whole.
void tst_TEGDESK_settings::recentFilesKeepWhatTheFileCannotHoldAsItIs()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->AddToRecentFileList(QStringLiteral("/jobs/A.bid"));
    // The first path has line breaks that, written raw, would begin a second [Recent] section. The
    // others hold a letter outside the file's 8 bits, and the last adds a space and a percent
    // sign.
    const QStringList odd{QStringLiteral("/jobs/x\r\n[Recent]\r\nFile1=/etc/passwd"), QStringLiteral("/jobs/\u0416.bid"),
                          QStringLiteral("/jobs/\u0416 100%.bid")};
    for (const QString &path : odd)
        desk->AddToRecentFileList(path);
    // The newest path comes first, so the odd ones appear in reverse. The percent sign itself
    // becomes %25, otherwise decoding could not tell it from an escape. A.bid needs no encoding
    // and stays a plain path.
    QCOMPARE(fixture.bytes(QStringLiteral("Recent.ini")),
             QByteArray("[Recent]\r\nFile1=file:///jobs/%D0%96%20100%25.bid\r\nFile2=file:///jobs/%D0%96.bid\r\n"
                        "File3=file:///jobs/x%0D%0A[Recent]%0D%0AFile1=/etc/passwd\r\nFile4=/jobs/A.bid\r\n"
                        "File5=\r\nFile6=\r\nFile7=\r\nFile8=\r\n"));
    Forms::unloadAll();
    desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->mRecentList.mid(1, 4), (QStringList{odd[2], odd[1], odd[0], QStringLiteral("/jobs/A.bid")}));
}

// Many INI readers take a semicolon as the start of a comment, which would cut this path short at
// "Smith". Only a restart shows it, since the first window still has the path in memory.
void tst_TEGDESK_settings::recentPathWithSemicolonComesBackWhole()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->AddToRecentFileList(QStringLiteral("/jobs/Smith; Jones.bid"));
    Forms::unloadAll();
    desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->mRecentList.value(1), QStringLiteral("/jobs/Smith; Jones.bid"));
}

void tst_TEGDESK_settings::pickingAMissingRecentFileSaysSoAndOffersTheDialog()
{
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    // No file of this name is created, so the entry is in the list but cannot be opened.
    desk->AddToRecentFileList(fixture.path(QStringLiteral("gone.bid")));
    ScriptedMessageBoxes boxes;
    Dialogs::ScriptedDialogs dialogs; // the open dialog is cancelled
    desk->mnuRecentFiles[1]->trigger();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("This file has been deleted, renamed or moved since it was last saved"));
    // "(Empty)" takes the same path.
    Forms::unloadAll();
    // Removed between the two windows, so the second one starts without a stored list and shows
    // "(Empty)".
    QFile::remove(fixture.path(QStringLiteral("Recent.ini")));
    desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->mnuRecentFiles[1]->text(), QStringLiteral("(Empty)"));
    desk->mnuRecentFiles[1]->trigger();
    QCOMPARE(boxes.asked().size(), 2);
    // With changes, Cancel keeps the estimate and opens nothing.
    desk->mIsDirty = true;
    // The answer is queued before the click that needs it. The count of boxes runs on through the
    // test, so a total of 3 means the save question came alone, with no missing-file message after
    // it.
    boxes.push(MsgBoxResult::Cancel);
    desk->mnuRecentFiles[1]->trigger();
    QCOMPARE(boxes.asked().size(), 3);
    QCOMPARE(boxes.asked()[2].title, QStringLiteral("Save changes to Tegwell ? "));
    QVERIFY(desk->mIsDirty);
}

void tst_TEGDESK_settings::recentFullPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");   // "~" stands for the data folder
    QTest::newRow("absolute") << "/jobs/A.bid" << "/jobs/A.bid";
    QTest::newRow("relative") << "A.bid" << "~/A.bid";
    // Backslashes are ordinary characters in this path, and it does not begin with a slash, so it
    // is joined to the data folder like a relative name.
    QTest::newRow("network style") << "\\\\server\\A.bid" << "~/\\\\server\\A.bid";
}

void tst_TEGDESK_settings::recentFullPath()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    DeskFixture fixture;
    TEGDESK *desk = Forms::get<TEGDESK>();
    // The rows are built before the fixture exists, so the folder is filled in here. The expected
    // text puts a slash between gMyPath and the name.
    QCOMPARE(desk->RecentFullPath(name), expected.replace(QLatin1Char('~'), gMyPath));
}

// Five opens and five saves from the toolbar: the writer's settings, written
// at each open, reach the file when they are new, and never again.
void tst_TEGDESK_settings::opensAndSavesRewriteTheSettingsOnlyWhenTheyChange()
{
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    const QString job =
        fixture.smallJob(QStringLiteral("{\\rtf1\\ansi Remove the old roof.\\par xxEnd of Proposal\\par}"));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    const QString settings = fixture.path(QStringLiteral("Appsettings.ini"));
    // Counting starts once the window is up, so rewrites during its start are not part of the
    // total.
    RewriteCounter rewrites(settings);
    QVERIFY(rewrites.isValid());
    QDateTime stamp;
    for (int i = 0; i < 5; ++i) {
        // Each round gets a fresh script with one answer, the job file for the open dialog.
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(job)});
        QTest::mouseClick(desk->cmdToolBar[2], Qt::LeftButton);
        QCOMPARE(desk->txtLname->Text(), QStringLiteral("Small"));
        // The city differs in every round, so there is a real change to save. The cleared dirty
        // flag then shows the save went through, and the next open has no reason to ask about
        // unsaved changes.
        desk->txtCity->setText(QStringLiteral("Boise %1").arg(i));
        desk->mIsDirty = true;
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        QVERIFY(!desk->mIsDirty);
        // The first two rounds may still bring new settings into the file. The time is noted after
        // the second, and the three rounds that follow must leave it unchanged.
        if (i == 1)
            stamp = QFileInfo(settings).lastModified();
    }
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    // The writer's section and the costing window's list, each new once.
    QVERIFY2(rewrites.count() <= 2, qPrintable(QString::number(rewrites.count())));
    QCOMPARE(QFileInfo(settings).lastModified(), stamp);
}

// The macro supplies the program's entry point. The class is declared in a source file, not a
// header, so the meta-object code that Q_OBJECT needs is included at the end, after the class is
// complete.
TEGWELL_TEST_MAIN(tst_TEGDESK_settings)
#include "tst_TEGDESK_settings.moc"
