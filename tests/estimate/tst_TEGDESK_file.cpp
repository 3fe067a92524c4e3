/*
 * Drives the estimate window through its job-file work and checks the results byte by byte in the
 * files and box by box on screen. Tests either click and type as a user would or call the window's
 * methods directly, while scripted message boxes and dialogs answer in place of a person. Expected
 * files are built by hand from fixed offsets with the small byte helpers, so a moved field shows
 * up as a failed comparison. The window, the save mode and the other settings are program-wide
 * state, which is why they are put back before a test row runs and the windows are unloaded after
 * it.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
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
#include "platform/files/volumes.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/KeyedBoxes.h"
#include "support/MemoryUse.h"
#include "support/MenuClicks.h"
#include "support/ModalDriver.h"
#include "support/OversizedFiles.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QtEndian>
#include <QtTest>

using Dialogs::Answer;
using Dialogs::ScriptedDialogs;

// The estimate window's job files: Save, Save As, Open (both layouts),
// the close questions and the check before an update.
class tst_TEGDESK_file : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs the private slots as tests, except that init() and cleanup() run around every
    // test row, and a slot ending in _data fills the table for the test of the same name. A new
    // test needs its slot declared here, or QtTest won't find it.
    void init();
    void cleanup();
    void fileNames_data();
    void fileNames();
    void requiredBoxes_data();
    void requiredBoxes();
    void saveByOptionsTintTheRequiredBoxes_data();
    void saveByOptionsTintTheRequiredBoxes();
    void saveTellsAndAsksBeforeReplacingAnotherJob();
    void saveStopsOnABadPerSquareBox();
    void longMeasurementListsKeepWholeEntries();
    void refusedEntryStaysWithItsKind_data();
    void refusedEntryStaysWithItsKind();
    void savedJobOpensAsItWasAndSavesTheSameBytes();
    void openingShowsTheStoredJob();
    void costingBlockThresholds_data();
    void costingBlockThresholds();
    void olderJobOpensAndSavesInTheCurrentLayout_data();
    void olderJobOpensAndSavesInTheCurrentLayout();
    void damagedFilesChangeNothing_data();
    void damagedFilesChangeNothing();
    void zeroFilledJobIsNamedDamaged_data();
    void zeroFilledJobIsNamedDamaged();
    void jobTooLargeIsNamedAtOnce_data();
    void jobTooLargeIsNamedAtOnce();
    void closeQuestions_data();
    void closeQuestions();
    void checkForDirt_data();
    void checkForDirt();
    void flashCopyLandsInBidFileBackups();
    void typedJobSavedAndOpenedThroughTheToolbar();

private:
    TempFolder m_dir;
    // Held by pointer so that cleanup() can end the fixed time and init() can start it afresh.
    // Tests reach through it to move the time within one test, as the round-trip test does.
    std::unique_ptr<Clock::FixedClock> m_clock;
    TEGDESK *desk();
    QString root() const { return m_dir.path(); }
    void typeCustomer(const QString &lname, const QString &fname, const QString &address);
};

namespace {

// Stored numbers are little-endian whatever machine runs the test, so the bytes are written
// through qToLittleEndian. For example 3 becomes 03 00, and -1, the stored form of a set flag,
// becomes FF FF.
QByteArray le16(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Eight-byte fields hold amounts as whole ten-thousandths: 12.5 is stored as 125000 and shown as
// "12.50", and 20 is stored as 200000. Callers pass the scaled number, as no scaling happens here.
QByteArray le64(qint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Text fields in the record have a fixed width filled up with spaces. Longer text is cut to the
// width, and qMax keeps the number of spaces from going below zero in that case. Widths count
// bytes, so padded("Smith", 25) is 5 letters and 20 spaces.
QByteArray padded(const QByteArray &text, int width)
{
    return text.left(width) + QByteArray(qMax(0, width - int(text.size())), ' ');
}

// The blocks after the record are UTF-16, two bytes for each QChar, while the record states their
// lengths in characters. A test that states a length of n must therefore append 2n bytes.
QByteArray utf16le(const QString &s)
{
    QByteArray out;
    for (QChar c : s)
        out += le16(qint16(c.unicode()));
    return out;
}

// Hidden files count too, so a leftover temporary file with a leading dot would also fail an exact
// comparison. Folders are left out, and the names come in name order, the order in which expected
// lists have to be written.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void tst_TEGDESK_file::init()
{
    // A failed QVERIFY returns from init() at once, so the settings below would not be reached.
    // The app folder comes first because the window reads its files from there.
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "Paragraphs.rtf"}));
    gFirstRun = false;
    // 1 is saving by last name and 0 saving by company. The mode decides which boxes are required
    // and which ones make up the file name, so tests that don't set it rely on the last-name form,
    // such as "Smith 12 Oak St.bid".
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gAutoFlashBidUpdates = false;
    gSaveCancelled = false;
    gDownloadInProgress = false;
    gDetailCostData.clear();
    gQuickGridText.clear();
    // The program-wide copies of the measurements start at 0, as at a start.
    for (Currency *measure : {&gRoofArea, &gRoofAreaPitched, &gHipLength, &gHipLengthPitched, &gRakeLength,
                              &gRakeLengthPitched, &gValleyLength, &gValleyLengthPitched})
        *measure = Currency();
    // Saving stamps the current day into the record, so the expected "12/13/2026" comes from this
    // fixed moment. With the real clock, comparing the bytes of two saves would depend on the day
    // of the run.
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

void tst_TEGDESK_file::cleanup()
{
    // The hooks are shared by all windows and may hold lambdas that capture a finished test's
    // local lists by reference. They are emptied before the windows are unloaded, so unloading
    // cannot call into a list that is gone.
    TEGDESK::jobFileHooks() = {};
    Forms::unloadAll();
    // Objects handed to deleteLater() go away only when a DeferredDelete event is delivered, which
    // would normally wait for an event loop. Sending those events here finishes the deletion
    // before the next test makes its own window, and the clock is let go only afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// Tests call this again and again and count on getting the same window back: typeCustomer() fills
// the boxes through it while the test holds its own pointer. The first call in a test creates the
// window, so settings that matter at its start must be in place by then.
TEGDESK *tst_TEGDESK_file::desk()
{
    return Forms::get<TEGDESK>();
}

// Fills exactly the three boxes that saving by last name requires. The order is last name, first
// name, address, and the first name does not show up in the file name.
void tst_TEGDESK_file::typeCustomer(const QString &lname, const QString &fname, const QString &address)
{
    desk()->txtLname->setText(lname);
    desk()->txtFname->setText(fname);
    desk()->txtAddress->setText(address);
}

// ---- Save and Save As ---------------------------------------------------

void tst_TEGDESK_file::fileNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("who");   // last name or company, as typed
    QTest::addColumn<QString>("where"); // address or job address
    QTest::addColumn<QString>("name");
    // The rows in this loop expect the same name from Save and Save As. The rows for saving by
    // company follow one by one, because there the two commands word the lot differently.
    for (bool saveAs : {false, true}) {
        const char *cmd = saveAs ? "Save As" : "Save";
        QTest::addRow("%s, last name, plan only", cmd) << 1 << saveAs << "" << "C3" << "O'Hara" << "88 Pine Ave"
                                                       << "O'Hara Plan C3, 88 Pine Ave.bid";
        // With neither lot nor plan the last name is used as typed, spaces included: " Smith "
        // plus the joining space gives " Smith  12 Oak St.bid", with two spaces in the middle.
        QTest::addRow("%s, last name, neither", cmd) << 1 << saveAs << "" << "" << " Smith " << "12 Oak St"
                                                     << " Smith  12 Oak St.bid";
        QTest::addRow("%s, last name, lot only", cmd) << 1 << saveAs << "7" << "" << "Smith" << "12 Oak St"
                                                      << "Smith Lot 7, 12 Oak St.bid";
        QTest::addRow("%s, last name, both", cmd) << 1 << saveAs << "7" << "B2" << "Smith" << "12 Oak St"
                                                  << "Smith Lot 7, Plan B2, 12 Oak St.bid";
        // Characters that a file name may not hold turn into one underscore each, while dots stay.
        // Thus "Smith\..\x" becomes "Smith_.._x", which cannot lead out of the folder, and the
        // three characters >|? at the end become three underscores.
        QTest::addRow("%s, unsafe characters", cmd) << 1 << saveAs << "" << "a/b" << "Smith\\..\\x" << "1 \"A\" <St>|?"
                                                    << "Smith_.._x Plan a_b, 1 _A_ _St___.bid";
    }
    // With a lot and no plan, Save writes "Lot# 12" where Save As offers "Lot 12". With both, Save
    // writes "Lot 12, Plan 4B" where Save As offers "12, Plan 4B" without the word. Existing jobs
    // are found by these names, so making the two alike would change where a save lands.
    QTest::newRow("Save, company, lot only") << 0 << false << "12" << "" << "Summit Homes" << "9 Ridge Ct"
                                             << "Summit Homes Lot# 12, 9 Ridge Ct.bid";
    QTest::newRow("Save As, company, lot only") << 0 << true << "12" << "" << "Summit Homes" << "9 Ridge Ct"
                                                << "Summit Homes Lot 12, 9 Ridge Ct.bid";
    QTest::newRow("Save, company, both") << 0 << false << "12" << "4B" << " Summit Homes " << "9 Ridge Ct "
                                         << "Summit Homes Lot 12, Plan 4B, 9 Ridge Ct.bid";
    QTest::newRow("Save As, company, both") << 0 << true << "12" << "4B" << "Summit Homes" << "9 Ridge Ct"
                                            << "Summit Homes 12, Plan 4B, 9 Ridge Ct.bid";
    // Two spaces count as a lot having been typed, yet they are trimmed in the name. That leaves
    // "Lot# " followed directly by the comma.
    QTest::newRow("Save, company, blank lot") << 0 << false << "  " << "" << "Summit Homes" << "9 Ridge Ct"
                                              << "Summit Homes Lot# , 9 Ridge Ct.bid";
    QTest::newRow("Save, company, plan only") << 0 << false << "" << "4B" << "Summit Homes" << "9 Ridge Ct"
                                              << "Summit Homes Plan 4B, 9 Ridge Ct.bid";
}

void tst_TEGDESK_file::fileNames()
{
    QFETCH(int, mode);
    QFETCH(bool, saveAs);
    QFETCH(QString, lot);
    QFETCH(QString, plan);
    QFETCH(QString, who);
    QFETCH(QString, where);
    QFETCH(QString, name);
    TEGDESK *w = desk();
    gSaveByMode = qint16(mode);
    w->txtFname->setText(QStringLiteral("Ann"));
    // The boxes of the mode not under test hold other text or nothing. In company mode the address
    // box reads "1 Office Rd", so a name built from it instead of the job address would fail the
    // comparison.
    w->txtAddress->setText(mode == 1 ? where : QStringLiteral("1 Office Rd"));
    w->txtLname->setText(mode == 1 ? who : QStringLiteral("Lee"));
    w->txtCompany->setText(mode == 0 ? who : QString());
    w->txtJobAddress->setText(mode == 0 ? where : QString());
    w->txtLotNumber->setText(lot);
    w->txtPlanNumber->setText(plan);
    ScriptedMessageBoxes boxes;
    // The chosen name differs on purpose from the offered one. The offered name is read from the
    // recorded request, while the file on disk has to be "Chosen.bid", which proves that the
    // user's choice wins. Plain Save does not use this answer.
    ScriptedDialogs dialogs({Answer::file(root() + QStringLiteral("/Chosen.bid"))});
    if (saveAs) {
        w->mnuSaveAs_Click();
        QCOMPARE(dialogs.asked().size(), 1);
        const Dialogs::FileRequest &asked = dialogs.asked()[0].file;
        QCOMPARE(asked.fileName, name);
        QVERIFY(asked.save);
        QCOMPARE(asked.title, QStringLiteral("Select a Bid File to save"));
        QCOMPARE(asked.initDir, gDataRoot);
        QCOMPARE(asked.filter, QStringLiteral("Bid Files (*.bid)|*.bid|All Files(*.*)|*.*"));
        QVERIFY(asked.defaultExt.isEmpty());
        QCOMPARE(filesIn(root()), QStringList{"Chosen.bid"});
    } else {
        w->mnuSave();
        QCOMPARE(filesIn(root()), QStringList{name});
        QVERIFY(gLastSaveSucceeded);
        QVERIFY(!w->mIsDirty);
    }
}

void tst_TEGDESK_file::requiredBoxes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saveAs");
    // A bare name gets "x" and a name ending in "=" gets three spaces, so "txtCompany=" stands for
    // a box that looks empty but holds text. Such a box must count as missing.
    QTest::addColumn<QStringList>("filled"); // names of the boxes holding text
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString company = QStringLiteral("Company Name, Company Address and Job Address  required");
    const QString person = QStringLiteral("First Name, Last Name and Address required");
    // The texts differ by command: Save adds three spaces after the message and Save As does not.
    // The focus column names the box the user is sent to, here the company although the job
    // address is missing as well.
    QTest::newRow("Save, company missing") << 0 << false << QStringList{"txtAddress"} << company + "   "
                                           << "Save by Company Name" << "txtCompany";
    QTest::newRow("Save As, job address missing")
        << 0 << true << QStringList{"txtCompany", "txtAddress"} << company << "Save by Company Name"
        << "txtJobAddress";
    QTest::newRow("Save, blanks are no company")
        << 0 << false << QStringList{"txtAddress", "txtJobAddress", "txtCompany="} << company + "   "
        << "Save by Company Name" << "txtCompany";
    QTest::newRow("Save, last name missing") << 1 << false << QStringList{"txtFname"} << person + "   "
                                             << "Save by Last Name" << "txtLname";
    QTest::newRow("Save As, first name missing")
        << 1 << true << QStringList{"txtLname", "txtAddress"} << person << "Save by Last Name" << "txtFname";
}

void tst_TEGDESK_file::requiredBoxes()
{
    QFETCH(int, mode);
    QFETCH(bool, saveAs);
    QFETCH(QStringList, filled);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TEGDESK *w = desk();
    w->Show();
    gSaveByMode = qint16(mode);
    for (const QString &box : filled) {
        const bool blanks = box.endsWith('=');
        w->findChild<TextBox *>(blanks ? box.chopped(1) : box)->setText(blanks ? "   " : "x");
    }
    // Both values are set to what a refused save must not leave or must not touch. The dirty mark
    // has to survive, and Save has to turn the success flag to false.
    w->mIsDirty = true;
    gLastSaveSucceeded = true;
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    if (saveAs)
        w->mnuSaveAs_Click();
    else
        w->mnuSave();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, message);
    QCOMPARE(boxes.asked()[0].title, title);
    QCOMPARE(boxes.asked()[0].style, 272);
    QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), focus);
    // Save As checks the boxes before it asks for a file, so no dialog may appear and no file may
    // be made.
    QCOMPARE(dialogs.asked().size(), 0);
    QCOMPARE(filesIn(root()), QStringList());
    QVERIFY(w->mIsDirty);
    QCOMPARE(gLastSaveSucceeded, saveAs); // Save As leaves it alone
}

void tst_TEGDESK_file::saveByOptionsTintTheRequiredBoxes_data()
{
    QTest::addColumn<bool>("byLastName");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("tinted");
    QTest::addColumn<QString>("label");
    QTest::newRow("last name, all filled") << true << QStringList{"txtFname", "txtLname", "txtAddress"}
                                           << QStringList{} << "Address";
    // One empty box tints the whole required group, filled ones included: with only the address
    // missing, the two name boxes are tinted too. The tint goes away for the group as a whole once
    // the last one is filled.
    QTest::newRow("last name, one empty") << true << QStringList{"txtFname", "txtLname"}
                                          << QStringList{"txtFname", "txtLname", "txtAddress"} << "Address";
    QTest::newRow("company, all filled") << false << QStringList{"txtCompany", "txtAddress", "txtJobAddress"}
                                         << QStringList{} << "Company Address";
    QTest::newRow("company, all empty") << false << QStringList{}
                                        << QStringList{"txtCompany", "txtAddress", "txtJobAddress"}
                                        << "Company Address";
}

void tst_TEGDESK_file::saveByOptionsTintTheRequiredBoxes()
{
    QFETCH(bool, byLastName);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, tinted);
    QFETCH(QString, label);
    TEGDESK *w = desk();
    for (const QString &box : filled)
        w->findChild<TextBox *>(box)->setText("x");
    // The window opens with one mode chosen already: choose the other first,
    // as a user switching modes does, so the option's handler runs.
    (byLastName ? w->optCompany : w->optLastName)->setValue(true);
    // All five boxes are tinted first, so a white box at the end can only have been whitened by
    // the option's handler. Otherwise a handler that left the other mode's boxes alone could still
    // pass.
    for (const char *box : {"txtFname", "txtLname", "txtAddress", "txtCompany", "txtJobAddress"})
        setBackColor(w->findChild<TextBox *>(box), TEGDESK::RequiredFieldColor);
    (byLastName ? w->optLastName : w->optCompany)->setValue(true);
    QCOMPARE(gSaveByMode, qint16(byLastName ? 1 : 0));
    QCOMPARE(w->lblCustomerInfo[2]->Caption(), label);
    // The other mode's boxes turn white; so does the whole block once filled.
    for (const char *box : {"txtFname", "txtLname", "txtAddress", "txtCompany", "txtJobAddress"}) {
        const QColor c = w->findChild<TextBox *>(box)->palette().color(QPalette::Window);
        QCOMPARE(c, tinted.contains(box) ? TEGDESK::RequiredFieldColor : QColor(255, 255, 255));
    }
}

void tst_TEGDESK_file::saveTellsAndAsksBeforeReplacingAnotherJob()
{
    TEGDESK *w = desk();
    typeCustomer("Smith", "Ann", "12 Oak St");
    const QString path = root() + "/Smith 12 Oak St.bid";
    // The file is in place before the window has saved anything, so the window cannot take it for
    // its own. Its text is no job at all, which makes it easy to see whether it was replaced.
    putFile(path, "another Smith's job");
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    w->mnuSave();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("Smith 12 Oak St.bid"));
    QCOMPARE(fileBytes(path), QByteArray("another Smith's job"));
    QVERIFY(!gLastSaveSucceeded);

    // The second answer is added to the same script, so the counts below run on: 1 box after the
    // No, 2 after the Yes. The third save has no answer waiting and must leave the count at 2.
    boxes.push(MsgBoxResult::Yes);
    w->mnuSave();
    QCOMPARE(boxes.asked().size(), 2);
    // "10" is the mark that opens a record in the current layout, so two bytes are enough to tell
    // that the job took the place of the old text.
    QCOMPARE(fileBytes(path).left(2), QByteArray("10"));
    QVERIFY(gLastSaveSucceeded);
    QCOMPARE(w->lblMsg->Caption(), QStringLiteral("The Smith Job at 12 Oak St\r\n Has been saved"));
    QVERIFY(w->picBtmMsg->isHidden());

    // Its own file again: no question.
    w->mnuSave();
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(gLastSaveSucceeded);
}

void tst_TEGDESK_file::saveStopsOnABadPerSquareBox()
{
    TEGDESK *w = desk();
    typeCustomer("Smith", "Ann", "12 Oak St");
    w->txtdate->setText(" next week ");
    // The box is stored in two bytes, whose highest signed value is 32767, so 70000 has no place
    // there. The save has to stop before the file is made, rather than store a number that has
    // wrapped round.
    w->txtRidgePerSq->setText("70000");
    ScriptedMessageBoxes boxes;
    w->mnuSave();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith("Ridge per square"));
    QCOMPARE(filesIn(root()), QStringList());
    QVERIFY(!gLastSaveSucceeded);

    w->txtRidgePerSq->setText("3");
    w->txtStarterPerSq->setText(QString()); // the template's value, cleared by the user
    w->mnuSave();
    const QByteArray bytes = fileBytes(root() + "/Smith 12 Oak St.bid");
    // The date field is 15 bytes of text, so words that are no date can be kept. The spaces typed
    // around them are trimmed before the padding is added.
    QCOMPARE(bytes.mid(492, 15), padded("next week", 15)); // no date: kept as typed
    QCOMPARE(bytes.mid(530, 2), le16(3));
    QCOMPARE(bytes.mid(532, 2), le16(0)); // an empty box is not filled
}

void tst_TEGDESK_file::longMeasurementListsKeepWholeEntries()
{
    // Typed as a user types them: the entry refuses what the record cannot
    // keep, so the saved lists hold whole entries and their end markers.
    TEGDESK *w = desk();
    w->Show();
    typeCustomer("Smith", "Ann", "12 Oak St");
    ScriptedMessageBoxes boxes;
    auto type = [&](const QString &text) {
        QTest::keyClicks(w->TextboxAdd, text);
        QTest::keyClick(w->TextboxAdd, Qt::Key_Return);
    };
    auto next = [&] { QTest::mouseClick(w->CmdNext, Qt::LeftButton); };
    next(); // Roof Area to Hip
    QVERIFY(w->OptHip->Value());
    // The list has 75 bytes and one comma more at its end as a marker. Each "16.75," takes 6, so
    // twelve take 72 and the marker makes 73, while a thirteenth would need 79.
    for (int i = 0; i < 13; ++i)
        type("16.75");
    QCOMPARE(boxes.asked().size(), 1); // the thirteenth does not fit
    QVERIFY(boxes.asked()[0].prompt.startsWith("This list is full"));
    w->TextboxAdd->setText(QString()); // the refused entry, given up
    next();
    next();
    next(); // Top Ridge, Rakes, Eave
    QVERIFY(w->OptEave->Value());
    // Thirty entries of "1," take 60 bytes and the marker makes 61, so this list fits although it
    // has more entries than the refused one. The limit lies in the bytes, not in the number of
    // entries.
    for (int i = 0; i < 30; ++i)
        type("1");
    // FileSave() takes the name by reference and changes it to the full path, which the next check
    // and the reading of the bytes rely on. It therefore has to be a variable and not a literal.
    QString file = "Smith 12 Oak St.bid";
    QVERIFY(w->FileSave(file, false));
    QCOMPARE(file, root() + "/Smith 12 Oak St.bid");
    const QByteArray bytes = fileBytes(file);
    // The hip list starts at 1850 and the eave list at 2075, both 75 bytes wide. The doubled comma
    // at the end is the last entry's own comma followed by the end marker.
    QCOMPARE(bytes.mid(1850, 75), padded(QByteArray("16.75,").repeated(12) + ",", 75));
    QCOMPARE(bytes.mid(2075, 75), padded(QByteArray("1,").repeated(30) + ",", 75));
    QCOMPARE(boxes.asked().size(), 1); // nothing shortened at the save
}

void tst_TEGDESK_file::refusedEntryStaysWithItsKind_data()
{
    QTest::addColumn<QString>("route");   // how another kind is chosen after the refusal
    // From the rakes Next leads to the eave, a kind that already holds an entry. An entry carried
    // along would therefore alter a total that is known, 1234.50.
    QTest::newRow("Next") << "Next";
    QTest::newRow("a kind's button") << "Valley";
    // Roof Area takes its measurements in other boxes, Txtimes1 and Txtimes2. Going through it to
    // Hip checks that the text left in TextboxAdd does not come back once a kind that uses this
    // box is chosen again.
    QTest::newRow("Roof Area, then Hip") << "Field";
    QTest::newRow("Tab, then Next") << "Tab";
}

// Eave holds 1234.5; ten rakes of 1234.5 fill their list; 999.5 and Enter
// are refused in a real box answered by a key, the text staying typed.
// Another kind chosen, a click in First Name, Ctrl+S: the refused entry is
// in no kind, on screen or in the job file.
void tst_TEGDESK_file::refusedEntryStaysWithItsKind()
{
    QFETCH(QString, route);
    TEGDESK *w = desk();
    QVERIFY(showActive(w));
    typeCustomer("Smith", "Ann", "12 Oak St");
    auto type = [&](const QString &text) {
        QTest::keyClicks(w->TextboxAdd, text);
        QTest::keyClick(w->TextboxAdd, Qt::Key_Return);
    };
    auto choose = [](OptionButton *kind) { QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(5, 5)); };
    choose(w->OptEave);
    type("1234.5");
    choose(w->OptRake);
    KeyedBoxes boxes({Qt::Key_Return});
    // Each "1234.5," takes 7 bytes, so ten take 70 and the end marker makes 71 of the 75. A
    // further "999.5," would need 77, which is why the next entry is the one refused and no box
    // may have appeared before it.
    for (int i = 0; i < 10; ++i)
        type("1234.5");
    QVERIFY(boxes.seen().isEmpty());
    // The other kinds' totals, shown as "0" until a kind is visited, "0.00" after.
    auto others = [&] {
        // The captions are compared as numbers, since visiting a kind changes "0" to "0.00"
        // without any entry having been made.
        return QList<double>{w->LabelHip->Caption().toDouble(), w->LabelTop->Caption().toDouble(),
                             w->LabelValley->Caption().toDouble()};
    };
    const QList<double> othersBefore = others();
    type("999.5");
    QCOMPARE(boxes.seen().size(), 1);
    QVERIFY(boxes.seen()[0].text.startsWith("This list is full"));
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("999.5"));

    if (route == "Next") {
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    } else if (route == "Valley") {
        choose(w->OptValley);
    } else if (route == "Field") {
        choose(w->OptField);
        choose(w->OptHip);
    } else {
        // Tab leaves the box without choosing another kind, so the rakes stay chosen and the
        // refused text stays for correction. Only the Next that follows may give it up.
        QTest::keyClick(w->TextboxAdd, Qt::Key_Tab);
        QVERIFY(w->OptRake->Value());
        QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("999.5"));
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    }
    QVERIFY(!w->OptRake->Value());
    QCOMPARE(w->TextboxAdd->Text(), QString());
    // The click moves the focus out of the measurement boxes, which gives a late handler its
    // chance to add the text. The totals are read after it for that reason.
    QTest::mouseClick(w->txtFname, Qt::LeftButton);
    QCOMPARE(w->LabelEave->Caption(), QStringLiteral("1234.50"));
    QCOMPARE(others(), othersBefore);

    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    const QString job = root() + "/Smith 12 Oak St.bid";
    QVERIFY(QFile::exists(job));
    // The record is decoded from its own bytes, cut off from the documents and grids behind it.
    // Checking the file as well as the screen catches an entry that reached the stored list but
    // not the total.
    const basRtfRandom::BidRecord saved = basRtfRandom::DecodeBidRecord(fileBytes(job).left(basRtfRandom::BidRecord::Size));
    QCOMPARE(saved.RakeString.value_or(QString()).trimmed(), QString("1234.5,").repeated(10) + ",");
    QCOMPARE(saved.EaveString.value_or(QString()).trimmed(), QStringLiteral("1234.5,,"));
    for (const basRtfRandom::RecordText &list : {saved.HipString, saved.TopString, saved.ValleyString})
        QVERIFY(!list.value_or(QString()).contains("999.5"));
    // Still the one box from the refusal: neither changing the kind nor saving may ask again.
    QCOMPARE(boxes.seen().size(), 1);
}

// ---- Open -------------------------------------------------------------------

void tst_TEGDESK_file::savedJobOpensAsItWasAndSavesTheSameBytes()
{
    TEGDESK *w = desk();
    typeCustomer("Brennan", "Zoë", "12 Oak St");
    w->txtCity->setText("Austin");
    // The ë, the ellipsis and the trademark sign are outside ASCII, so they come back whole only
    // if saving and opening use the same encoding for the record's one-line and longer texts.
    w->txtNotes->setText("Two layers … steep™");
    w->txtdate->setText("12/1/2026");
    w->txtLotNumber->setText("7");
    w->Grid->setTextMatrix(10, 2, "245.5");
    w->Grid->setTextMatrix(1, 1, "Shingles");
    w->Grid->setTextMatrix(1, 4, "3 tab");
    w->Grid->setTextMatrix(12, 3, "ea");
    // Measurements typed as a user types them: a roof-area pair, then hips.
    w->Show();
    auto type = [](TextBox *box, const QString &text) {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    // The pair is stored as two lists, one for each factor, and multiplied again on opening: 30 x
    // 20.5 = 615. The two hips are single lengths that add up to 22.50.
    type(w->Txtimes1, "30");
    type(w->Txtimes2, "20.5");
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    QVERIFY(w->OptHip->Value());
    type(w->TextboxAdd, "10");
    type(w->TextboxAdd, "12.5");
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    gProposalSaved = true;
    gProposalPrinted = true;
    // The date is 11 characters with its trailing space, the width of the printed-date field. The
    // later check of the grid expects the day of the save instead, as a stored date goes before a
    // printed one.
    gProposalPrintedDate = "11/30/2026 ";
    w->DocGrid->setTextMatrix(1, 1, "1250");
    Forms::get<frmRichText>()->rtbRoof->setTextRTF("{\\rtf1\\ansi Proposal text\\par xxEnd of Proposal\\par}");
    ScriptedMessageBoxes boxes;
    w->mnuSave();
    const QString path = root() + "/Brennan Lot 7, 12 Oak St.bid";
    const QByteArray first = fileBytes(path);
    QCOMPARE(first.mid(2, 25), padded("Brennan", 25));
    QCOMPARE(first.mid(1684, 15), padded("12/13/2026", 15));
    QCOMPARE(first.mid(1850, 75), padded("10,12.5,,", 75));
    // The list of first factors holds "30," with a single comma, whereas the hip list just above
    // ends in two. The reader has to cope with both endings.
    QCOMPARE(first.mid(2225, 75), padded("30,", 75));

    // Opened into a window that holds another job, then saved again.
    typeCustomer("Other", "Bob", "1 Elm");
    // The saved job has no state, so opening must clear this box rather than skip an empty field.
    // A leftover "TX" would show up in the comparison of the bytes at the end.
    w->txtJobState->setText("TX");
    ScriptedDialogs dialogs({Answer::file(path)});
    w->mnuOpen();
    QCOMPARE(dialogs.asked()[0].file.title, QStringLiteral("Select a Bid File to Open"));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Brennan"));
    QCOMPARE(w->txtFname->Text(), QStringLiteral("Zoë"));
    QCOMPARE(w->txtNotes->Text(), QStringLiteral("Two layers … steep™"));
    QCOMPARE(w->txtdate->Text(), QStringLiteral("12/1/2026"));
    // Amounts come back formatted: 245.5 as "245.50" in the grid and 1250 as "$1,250.00" in the
    // document list. Saving has to read the formatted text back to the same stored number, or the
    // bytes would change.
    QCOMPARE(w->Grid->TextMatrix(10, 2), QStringLiteral("245.50"));
    QCOMPARE(w->Grid->TextMatrix(12, 3), QStringLiteral("ea"));
    QCOMPARE(w->DocGrid->TextMatrix(1, 1), QStringLiteral("$1,250.00"));
    QCOMPARE(w->DocGrid->TextMatrix(1, 2), QStringLiteral("12/13/2026"));
    QVERIFY(Forms::get<frmRichText>()->rtbRoof->Text().contains("Proposal text"));
    QVERIFY(!w->mIsDirty);
    QVERIFY(gSavedBidLoaded);
    QCOMPARE(w->LabelHip->Caption(), QStringLiteral("22.50"));
    QVERIFY(w->OptField->Value());
    QCOMPARE(w->ListBoxdetail->ListCount(), 1);
    QCOMPARE(w->ListBoxdetail->List(0), QStringLiteral("30 x 20.5 = 615"));

    // Five hours later on the same day: the record keeps dates without times, so the second save
    // must give the same bytes. On another day the stamped date would differ.
    m_clock->set(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
    w->mnuSave();
    QCOMPARE(filesIn(root()), QStringList{"Brennan Lot 7, 12 Oak St.bid"});
    QCOMPARE(fileBytes(path), first);
}

void tst_TEGDESK_file::openingShowsTheStoredJob()
{
    // Stored by last name with a company on file; Letter printed and saved,
    // Invoice printed only, Proposal saved with amount 0.
    QByteArray b(3052, '\0');
    // Writes over the bytes at a fixed offset. The replaced length equals the length put in, so
    // the record keeps its 3052 bytes and the offsets after it stay right.
    auto put = [&](int off, const QByteArray &v) { b.replace(off, v.size(), v); };
    put(0, "10");
    put(2, padded("Smith", 25));
    put(27, padded("John", 20));
    put(47, padded("12 Elm", 45));
    put(522, le64(125000));                                 // 12.5 per square
    // Units are 8 bytes a row from 1052 and row 10 is the tenth, hence 8 * 9. The field holds 99,
    // but the price at 522 is applied after it, and row 10 shows "12.50".
    put(1052 + 8 * 9, le64(990000));                        // units row 10, replaced by the price
    // Labels are 20 bytes a row from 752, so this is row 3 at 792. The text fills all 20 with no
    // space at the end, which shows that reading does not stop a character early or run into the
    // next label.
    put(752 + 20 * 2, "A label of twenty ch");              // full width
    put(644, padded("Acme", 25));
    put(744, le16(2));                                      // a view the address book left: derived
    put(1785, le16(-1));                                   // Proposal saved
    put(1684, padded("12/1/2026", 15));
    put(1777, le16(-1));                                   // Invoice printed
    put(1806, padded("11/2/2026", 11));
    put(1781, le16(-1));                                   // Letter printed
    put(1791, le16(-1));                                   // and saved
    put(1828, padded("11/3/2026", 11));
    put(1745, padded("12/2/2026", 15));
    put(614, le64(990000));                                 // pitch 99: refused, passed over
    const QString path = root() + "/Stored.bid";
    putFile(path, b);

    TEGDESK *w = desk();
    const int pitchBefore = w->cboPitch->ListIndex(); // as the settings left it
    ScriptedMessageBoxes boxes;
    QVERIFY(w->FileOpen(path));
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Bid for Smith 12 Elm"));
    // init() set the mode to 1 for this test, so 0 can only come from opening the job. The text at
    // 644 decides it, although the window title is still made from the last name and the address.
    QCOMPARE(gSaveByMode, qint16(0)); // the company box holds text
    QVERIFY(w->optCompany->Value());
    QVERIFY(fileBytes(gMyPath + "/Recent.ini").contains("Stored.bid"));
    QCOMPARE(w->Grid->TextMatrix(10, 2), QStringLiteral("12.50"));
    QCOMPARE(w->Grid->TextMatrix(3, 1), QStringLiteral("A label of twenty ch"));
    QCOMPARE(w->DocGrid->TextMatrix(1, 1), QStringLiteral("$0.00"));
    QCOMPARE(w->DocGrid->TextMatrix(1, 2), QStringLiteral("12/1/2026"));
    QCOMPARE(w->DocGrid->TextMatrix(3, 2), QStringLiteral("11/2/2026")); // Invoice is row 3
    // The letter has both dates, 11/3 for printing and 12/2 for saving, and the saved one is
    // shown. The invoice was only printed, so row 3 shows its printing date.
    QCOMPARE(w->DocGrid->TextMatrix(4, 2), QStringLiteral("12/2/2026")); // stored over printed
    QCOMPARE(w->DocGrid->ColAlignment(2), 4);
    QVERIFY(!w->DocGrid->pictureAt(3, 3).isNull());
    QCOMPARE(w->DocGrid->pictureAt(3, 4), TEGDESK::documentPicture(182)); // still to create
    QCOMPARE(w->DocGrid->pictureAt(4, 4), TEGDESK::documentPicture(179));
    QVERIFY(gLetterSaved && gInvoicePrinted && !gInvoiceSaved);
    // The global keeps the field's full width of 11, so the nine characters of "11/2/2026" are
    // followed by two spaces. The grid shows the same date trimmed.
    QCOMPARE(gInvoicePrintedDate, QStringLiteral("11/2/2026  "));
    QCOMPARE(w->cboPitch->ListIndex(), pitchBefore); // a refused pitch leaves the list as it was
}

void tst_TEGDESK_file::costingBlockThresholds_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("handedOn");
    QTest::newRow("detail empty") << true << 0 << false;
    // Every non-empty block is read: a costing with empty lists is shorter than 600.
    QTest::newRow("detail 541") << true << 541 << true;
    QTest::newRow("per square 185") << false << 185 << false;
    QTest::newRow("per square 186") << false << 186 << true;
}

void tst_TEGDESK_file::costingBlockThresholds()
{
    QFETCH(bool, detail);
    QFETCH(int, length);
    QFETCH(bool, handedOn);
    QList<bool> handed;
    // The hook records the calls with the detail flag they were given. An empty list means that
    // the block was not processed, which is different from being called with false.
    TEGDESK::jobFileHooks().processCostingBlock = [&](bool d) { handed << d; };
    QByteArray b(3052, '\0');
    b.replace(0, 2, "10");
    b.replace(2966, 2, le16(detail ? -1 : 0));
    b.replace(3048, 4, le32(length));
    const QString path = root() + "/Costing.bid";
    // One grid segment of that length: a costing without its marks is damage.
    const QString costing = length == 0 ? QString()
                                        : QStringLiteral("%1||DATASTART:%2:DATAEND||")
                                              .arg(length - 28, 6, 10, QLatin1Char('0'))
                                              .arg(QString(length - 28, 'c'));
    QCOMPARE(costing.size(), length);
    putFile(path, b + utf16le(costing));
    ScriptedMessageBoxes none;
    QVERIFY(desk()->FileOpen(path));
    QCOMPARE(none.asked().size(), 0);
    // A per-square block of 185 characters is read but not processed, and one of 186 is. A detail
    // block has no such limit beyond being non-empty. In either case the text is kept, as the size
    // check that follows shows.
    QCOMPARE(handed, handedOn ? QList<bool>{detail} : QList<bool>{});
    QCOMPARE(gDetailCostData.size(), length);
    QCOMPARE(gDetailPricingMode, detail);
}

void tst_TEGDESK_file::olderJobOpensAndSavesInTheCurrentLayout_data()
{
    QTest::addColumn<int>("quickLength");
    QTest::addColumn<bool>("panelShown");
    QTest::newRow("quick bid of 44") << 44 << false;
    QTest::newRow("quick bid of 45") << 45 << true;
}

void tst_TEGDESK_file::olderJobOpensAndSavesInTheCurrentLayout()
{
    QFETCH(int, quickLength);
    QFETCH(bool, panelShown);
    // The older record is 2456 bytes and has no "10" at its start, so the last name begins at 0.
    // The fields used here lie two bytes lower than in the current layout: the price is at 520 and
    // not 522, the Proposal date at 1682 and not 1684.
    QByteArray b(2456, '\0');
    auto put = [&](int off, const QByteArray &v) { b.replace(off, v.size(), v); };
    put(0, padded("O'Hara", 25));
    put(25, padded("Pat", 20));
    put(45, padded("88 Pine Ave", 45));
    put(510, padded("C3", 10));
    put(520, le64(200000)); // 20 per square
    put(742, le16(1));
    put(746, le16(-1));     // starter on rakes
    put(750, padded("Shingles", 20));
    put(1783, le16(-1));    // Proposal saved
    put(1682, padded("5/6/2007", 15));
    const QString docs = "{\\rtf1 old proposal\\par}";
    const QString quick = QString(quickLength, 'q');
    // Both lengths are in characters, although the blocks take two bytes for each. The quick bid
    // is found only by passing over the documents first, so a wrong first length would also spoil
    // the second block.
    put(2448, le32(qint32(docs.size())));
    put(2452, le32(qint32(quick.size())));
    const QString path = root() + "/Old.bid";
    putFile(path, b + utf16le(docs) + utf16le(quick) + "tail");

    TEGDESK *w = desk();
    {
        // The tail an older save left after a whole job is no damage.
        ScriptedMessageBoxes boxes;
        // This script ends with its block, so the boxes of the save below are counted from zero by
        // the next one.
        QVERIFY(w->FileOpen(path));
        QCOMPARE(boxes.asked().size(), 0);
    }
    ScriptedMessageBoxes boxes;
    QCOMPARE(w->txtLname->Text(), QStringLiteral("O'Hara"));
    QCOMPARE(w->txtPlanNumber->Text(), QStringLiteral("C3"));
    QCOMPARE(w->Grid->TextMatrix(10, 2), QStringLiteral("20.00"));
    QCOMPARE(w->Grid->TextMatrix(1, 1), QStringLiteral("Shingles"));
    QCOMPARE(w->ckStarterOnRakes->Value(), 1);
    QCOMPARE(w->DocGrid->TextMatrix(1, 2), QStringLiteral("5/6/2007"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Bid for O'Hara 88 Pine Ave"));
    // The window is never shown in this test, so isVisible() is false for everything in it.
    // isHidden() still tells whether the panel itself was hidden, which is the difference between
    // 44 and 45 characters.
    QCOMPARE(w->PicQuickBid->isVisible() || !w->PicQuickBid->isHidden(), panelShown);
    QCOMPARE(gQuickGridText, quick);
    QVERIFY(Forms::get<frmRichText>()->rtbRoof->Text().contains("old proposal"));
    QVERIFY(!w->mIsDirty);

    // Saved in the current layout under the customer's name: another file,
    // which is never given the old file's tail.
    w->mnuSave();
    QCOMPARE(boxes.asked().size(), 0);
    const QByteArray saved = fileBytes(root() + "/O'Hara Plan C3, 88 Pine Ave.bid");
    QCOMPARE(saved.left(2), QByteArray("10"));
    QCOMPARE(saved.mid(2, 25), padded("O'Hara", 25));
    QCOMPARE(saved.mid(522, 8), le64(200000));
    // The record states its three block lengths at 3040, 3044 and 3048, in characters, hence the
    // doubling. The equality leaves no room for a single byte beyond the blocks.
    QCOMPARE(saved.size(), 3052 + 2 * qFromLittleEndian<qint32>(saved.constData() + 3040)
                               + 2 * qFromLittleEndian<qint32>(saved.constData() + 3044)
                               + 2 * qFromLittleEndian<qint32>(saved.constData() + 3048));
    QVERIFY(!saved.endsWith("tail"));
}

void tst_TEGDESK_file::damagedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray current(3052, '\0');
    current.replace(0, 2, "10");
    QByteArray pastEnd = current;
    // The documents claim 1000 characters, 2000 bytes, while the file has just the 4 bytes of
    // "abcd" after its record. The length must be checked against the file before it is used.
    pastEnd.replace(3040, 4, le32(1000));
    QByteArray negative = current;
    negative.replace(3044, 4, le32(-2));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut inside the record") << current.left(1000);
    QTest::newRow("a block past the end") << pastEnd + "abcd";
    QTest::newRow("a negative length") << negative;
    // Without the "10" the bytes are taken for the older layout, which needs 2456, so 2000 fall
    // short there as well. Spaces rather than zeros make it a cut record and not a blanked file.
    QTest::newRow("older, cut inside the record") << QByteArray(2000, ' ');
}

void tst_TEGDESK_file::damagedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    const QString path = root() + "/Damaged.bid";
    putFile(path, bytes);
    TEGDESK *w = desk();
    typeCustomer("Kept", "As", "Typed");
    // The window holds unsaved changes when the open fails. The mark must still be set afterwards,
    // or a later close would drop the typed job without asking.
    w->mIsDirty = true;
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs({Answer::file(path)});
    w->mnuOpen();
    // One box in all, naming the file. Opening over a changed job asks nothing of its own here, so
    // a second box would mean that the refusal was reported twice or that a question was added.
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains(path));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Kept"));
    QVERIFY(w->mIsDirty);
    QCOMPARE(fileBytes(path), bytes);
    // The refusal is logged; no other file is made.
    QCOMPARE(filesIn(root()), QStringList({"Damaged.bid", "error.log"}));
    QVERIFY(fileBytes(root() + "/error.log").contains("Damaged.bid"));
    // A file joins the recent list only once it has opened, so a refused one must not leave even
    // the list's file behind.
    QVERIFY(!filesIn(gMyPath).contains("Recent.ini"));
}

void tst_TEGDESK_file::zeroFilledJobIsNamedDamaged_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("recent"); // else File > Open
    for (const bool recent : {false, true}) {
        const char *route = recent ? "Recent Files" : "File > Open";
        // 4,084 bytes are more than a whole 3,052-byte record, so the file cannot be refused for
        // being short. The zeros themselves have to be noticed.
        QTest::addRow("4,084 bytes, %s", route) << qint64(4084) << recent;
        // The cast comes before the shift: 4 << 30 does not fit in an int. At this size the file
        // also shows whether opening tries to read all of it.
        QTest::addRow("4 GB sparse, %s", route) << (qint64(4) << 30) << recent;
    }
}

// A job file blanked to zero bytes (a crash, a bad copy) once opened as an
// empty job, "Bid for ", which a Save then put over the blank file. It is
// named as damaged, and the job on screen stays with its own file.
void tst_TEGDESK_file::zeroFilledJobIsNamedDamaged()
{
    QFETCH(qint64, size);
    QFETCH(bool, recent);
    // The Open dialog starts in this folder, so the bare file name typed into it further down is
    // found here.
    gDataRoot = root();
    const QString blank = root() + "/Blank 3 Oak Rd.bid";
    {
        QFile f(blank);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size)); // no byte written: sparse where the file system can
    }
    TEGDESK *w = desk();
    QVERIFY(showActive(w));
    QTest::keyClicks(w->txtLname, "Kept");
    QTest::keyClicks(w->txtFname, "Ann");
    QTest::keyClicks(w->txtAddress, "1 Elm St");
    const QString kept = root() + "/Kept 1 Elm St.bid";
    {
        ScriptedMessageBoxes none;
        // This first save gives the window a file of its own. Without it, the save at the end
        // could not show that a refused open leaves the window tied to that file.
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(none.asked().size(), 0);
    }
    const QByteArray keptBytes = fileBytes(kept);
    QCOMPARE(keptBytes.mid(2, 4), QByteArray("Kept"));
    w->AddToRecentFileList(blank); // listed when it was still a job
    const QString title = w->windowTitle();
    ScriptedMessageBoxes boxes;
    QStringList qtBoxes;
    auto *file = w->findChild<QMenu *>(QStringLiteral("xxmnuFile"));
    if (recent) {
        Dialogs::ScriptedDialogs noDialog;
        auto *list = w->findChild<QMenu *>(QStringLiteral("xxmnuRFilesRecent"));
        QVERIFY(clickMenu(w, file, list->menuAction()));
        QTRY_VERIFY(list->isVisible());
        QAction *job = w->findChild<QAction *>(QStringLiteral("mnuRecentFiles(1)"));
        // The entry's stored path has spaces around it, hence the trimming. Being added last, the
        // blank file is expected first in the list.
        QCOMPARE(job->data().toString().trimmed(), blank);
        const QPoint at = list->actionGeometry(job).center();
        // The mouse is moved over the entry in small steps before the click, as a menu marks its
        // current entry from mouse moves and a click alone may come before any entry is marked.
        for (int dy = -2; dy <= 2; ++dy)
            QTest::mouseMove(list, at + QPoint(0, dy));
        QTest::mouseClick(list, Qt::LeftButton, {}, at);
        QCOMPARE(noDialog.asked().size(), 0);
    } else {
        // The file dialog runs its own event loop, so clickMenu() does not return until it closes.
        // What to do in it has to be set up before the menu is clicked.
        whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, QStringLiteral("Blank 3 Oak Rd.bid"));
            // Watches for a message box that the file dialog itself might put up over the typed
            // name. Its text is kept and the box closed so the test can go on, and the list is
            // expected to stay empty.
            whenModalOpens<QMessageBox>([&](QMessageBox *box) {
                qtBoxes << box->text();
                box->close();
            });
            QTest::keyClick(name, Qt::Key_Return);
            // A dialog still open after Enter has not accepted the name. Rejecting it ends its
            // event loop, so the test fails on a later check instead of hanging.
            if (dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
    }
    QCOMPARE(qtBoxes, QStringList());
    QCOMPARE(boxes.asked().size(), 1);
    // Named with where reading stopped.
    QVERIFY2(boxes.asked()[0].prompt.contains(
                 QStringLiteral("The job file \"%1\" cannot be opened: its record holds zero bytes only, where a "
                                "job's record starts \"10\": the zeros run from byte 1 %2, and reading stopped at "
                                "byte 1. The estimate was not changed.")
                     .arg(blank, size > (1 << 20) ? QStringLiteral("past byte 1,048,576")
                                                  : QStringLiteral("to byte %L1").arg(size))),
             qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Kept"));
    QCOMPARE(w->txtAddress->Text(), QStringLiteral("1 Elm St"));
    QVERIFY(!w->mIsDirty);

    // Save writes the job to its own file without a question; the blank
    // file stays as it was.
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 1);
    // The clock has not moved and nothing was typed since the first save, so the bytes must be
    // equal. A single field taken over from the zeros would show here.
    QCOMPARE(fileBytes(kept), keptBytes);
    QCOMPARE(QFileInfo(blank).size(), size);
    QFile f(blank);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Only the first 4,084 bytes are read back, since reading 4 GB would cost far too much.
    // Together with the unchanged size they show that no record was written over the blank file.
    QCOMPARE(f.read(4084), QByteArray(4084, '\0'));
}

void tst_TEGDESK_file::jobTooLargeIsNamedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("documents"); // the length the record states
    // One character above what the writer takes is the smallest length that must be refused, so
    // this row catches a limit that is off by one.
    const qint64 over = basRtfRandom::kMaxDocumentsChars + 1;
    QTest::newRow("4 GB sparse, a billion characters of documents") << "4 GB sparse" << qint64(1'000'000'000);
    QTest::newRow("limit + 1 characters of documents") << "limit + 1" << over;
    // Made by the kernel as it is read: refused by name in the dialog, unread.
    QTest::newRow("link into /proc") << "reads on past its stated size" << qint64(0);
}

// File > Open of a job whose documents say they are longer than the writer
// takes, or that reads on past its stated size: named as damaged at once,
// before the text is made, and the estimate and the file stay as they
// were. Before, the 4 GB job took 3 GB and half a minute, then opened.
void tst_TEGDESK_file::jobTooLargeIsNamedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(qint64, documents);
    gDataRoot = root();
    const QString job = root() + "/Large 9 Ash Rd.bid";
    basRtfRandom::BidRecord record;
    record.LayoutMark = QStringLiteral("10");
    record.LastName = QStringLiteral("Large");
    // The cast is sound for the rows above: one billion is below 2,147,483,647, the most the
    // four-byte field can state.
    record.DocumentsLength = qint32(documents);
    const QByteArray head = basRtfRandom::EncodeBidRecord(record);
    // One byte past the limit in the file is the block's length in bytes.
    QVERIFY(OversizedFiles::make(kind, job, head.size() + documents * 2 - 1, head));
    const QByteArray before = OversizedFiles::state(job);
    TEGDESK *w = desk();
    QVERIFY(showActive(w));
    const QString title = w->windowTitle();
    ScriptedMessageBoxes boxes;
    // Measured after the window is up, so its own memory is not counted as that of the opening.
    const long residentBefore = startMemoryMeasure();
    {
        const StepDeadline deadline("File > Open of a job too large", 10000);
        whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, QFileInfo(job).fileName());
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
    }
    // The limit is 96 MiB, given in KiB. A billion characters in UTF-16 take 2 GB, so reading the
    // block or making its text would go far past it.
    QVERIFY2(peakMemoryKiB() - residentBefore < sanitizedRoom(96 * 1024), qPrintable(QString::number(peakMemoryKiB() - residentBefore)));
    QCOMPARE(boxes.asked().size(), 1);
    // There are two ways to be refused: a file made by the system is named by the dialog as not
    // regular, a stated length by the reader. Bytes 3,041 to 3,044 are offset 3040 counted from
    // one.
    QVERIFY2(boxes.asked()[0].prompt.contains(
                 kind == "reads on past its stated size"
                     ? job + QStringLiteral("\r\nThis is not a regular file, but a file the system makes as it is read.")
                     : QStringLiteral("The job file \"%1\" cannot be opened: its record gives the documents a "
                                      "length of %L2 characters (bytes 3,041 to 3,044) where at most %L3 fit, and "
                                      "reading stopped there. The estimate was not changed.")
                           .arg(job)
                           .arg(documents)
                           .arg(basRtfRandom::kMaxDocumentsChars)),
             qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(w->windowTitle(), title);
    // The record holds the last name "Large", so an empty box proves that no field was shown
    // before the length was refused.
    QCOMPARE(w->txtLname->Text(), QString());
    QCOMPARE(OversizedFiles::state(job), before);
}

// ---- Closing ------------------------------------------------------------------

void tst_TEGDESK_file::closeQuestions_data()
{
    QTest::addColumn<bool>("quickDirty");
    QTest::addColumn<bool>("estimateDirty");
    QTest::addColumn<bool>("jobCostDirty");
    QTest::addColumn<QList<MsgBoxResult>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("settingsWritten"); // the steps after the questions ran
    using R = MsgBoxResult;
    QTest::newRow("nothing changed") << false << false << false << QList<R>{} << QStringList{} << true << true;
    QTest::newRow("all No") << true << true << true << QList<R>{R::No, R::No, R::No}
                            << QStringList{"Save changes to Quick Grid ?", "Save changes to Tegwell ?",
                                           "Save changes to Job Cost grid ? "}
                            << true << true;
    // Yes leads to a save, which fails because the first name is empty, and a failed save must
    // keep the window open. The job-cost question is then no longer reached.
    QTest::newRow("Yes to the estimate keeps it open")
        << true << true << true << QList<R>{R::No, R::Yes}
        << QStringList{"Save changes to Quick Grid ?", "Save changes to Tegwell ?"} << false << false;
    // Cancel ends the questions at once: the estimate is changed too, yet its question does not
    // come, and the settings are not written.
    QTest::newRow("Cancel at the first") << true << true << false << QList<R>{R::Cancel}
                                         << QStringList{"Save changes to Quick Grid ?"} << false << false;
    QTest::newRow("Yes to the job-cost grid still writes settings")
        << false << false << true << QList<R>{R::Yes} << QStringList{"Save changes to Job Cost grid ? "} << true
        << true;
}

void tst_TEGDESK_file::closeQuestions()
{
    QFETCH(bool, quickDirty);
    QFETCH(bool, estimateDirty);
    QFETCH(bool, jobCostDirty);
    QFETCH(QList<MsgBoxResult>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, closes);
    QFETCH(bool, settingsWritten);
    TEGDESK *w = desk();
    w->Show();
    typeCustomer("Smith", "", "12 Oak St"); // a Yes to save meets the required check
    w->mIsDirty = estimateDirty;
    w->setJobFileDirtyFlags(jobCostDirty, quickDirty);
    // Removed so that finding the file afterwards proves that this close wrote it, not the start
    // of the window.
    QFile::remove(gMyPath + "/Appsettings.ini");
    ScriptedMessageBoxes boxes(answers);
    const bool closed = w->close();
    QCOMPARE(closed, closes);
    QStringList asked;
    // Goes no further than the expected titles, because the refused save adds a box of its own
    // after the questions. The comparison below still fails when a question is missing, as the
    // collected list is then shorter.
    for (int i = 0; i < titles.size() && i < boxes.asked().size(); ++i) {
        asked << boxes.asked()[i].title;
        QCOMPARE(boxes.asked()[i].style, 67);
        QVERIFY(boxes.asked()[i].prompt.endsWith("\r\nDo you want to save changes? "));
    }
    QCOMPARE(asked, titles);
    // The window is still read after close(), which works because closing does not delete it
    // before cleanup().
    QCOMPARE(w->mUnLoadPPS, settingsWritten);
    QCOMPARE(QFile::exists(gMyPath + "/Appsettings.ini"), settingsWritten);
    if (closes)
        QVERIFY(gDocWindowMayClose && w->mUnLoadPPS);
    else
        QVERIFY(w->isVisible());
    // init() does not put this flag back, so a test that leaves it set would let the next test's
    // document window close.
    gDocWindowMayClose = false;
}

void tst_TEGDESK_file::checkForDirt_data()
{
    QTest::addColumn<bool>("estimateDirty");
    QTest::addColumn<bool>("requiredFilled");
    QTest::addColumn<bool>("quickDirty");
    QTest::addColumn<QList<MsgBoxResult>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("cancelled");
    using R = MsgBoxResult;
    QTest::newRow("no change") << false << true << false << QList<R>{} << true << false;
    QTest::newRow("saved") << true << true << false << QList<R>{R::Yes} << true << false;
    // Answering Yes with the required boxes empty makes the save fail. The check then returns
    // false and marks the save as cancelled, so the update does not go ahead over unsaved work.
    QTest::newRow("save refused") << true << false << false << QList<R>{R::Yes} << false << true;
    QTest::newRow("not saved") << true << true << false << QList<R>{R::No} << true << false;
    QTest::newRow("quick grid No") << false << true << true << QList<R>{R::No} << true << false;
}

void tst_TEGDESK_file::checkForDirt()
{
    QFETCH(bool, estimateDirty);
    QFETCH(bool, requiredFilled);
    QFETCH(bool, quickDirty);
    QFETCH(QList<MsgBoxResult>, answers);
    QFETCH(bool, result);
    QFETCH(bool, cancelled);
    QList<bool> download;
    // Records each showing (true) and hiding (false) of the update window in order. That order
    // matters: hidden when the save is refused, shown again after the save that succeeds.
    TEGDESK::jobFileHooks().downloadWindow = [&](bool visible) { download << visible; };
    TEGDESK *w = desk();
    if (requiredFilled)
        typeCustomer("Smith", "Ann", "12 Oak St");
    w->mIsDirty = estimateDirty;
    w->setJobFileDirtyFlags(false, quickDirty);
    QFile::remove(gMyPath + "/Appsettings.ini");
    ScriptedMessageBoxes boxes(answers);
    QCOMPARE(w->CheckForDirt(), result);
    // The settings are written unless the save was refused or the quick grid's No ended it.
    QCOMPARE(QFile::exists(gMyPath + "/Appsettings.ini"), result && !quickDirty);
    QCOMPARE(bool(gSaveCancelled), cancelled);
    QCOMPARE(boxes.asked().size(), answers.size() + (cancelled ? 1 : 0)); // the required box
    if (estimateDirty) {
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to Tegwell ?"));
        QCOMPARE(boxes.asked()[0].style, 52);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You have made changes to Tegwell.   \r\n"
                                                         "To save your changes click Yes  \r\n"
                                                         "To continue with out saving click No"));
    }
    if (quickDirty) {
        // The last box rather than the second, since the estimate's question appears only when the
        // estimate has changed too.
        QCOMPARE(boxes.asked().last().title, QStringLiteral("Save changes to Quick Bid Grid ? "));
        QCOMPARE(boxes.asked().last().style, 68);
    }
    QCOMPARE(download, cancelled ? QList<bool>{false} : QList<bool>{});
    if (cancelled) {
        // The next good save takes the user back to the update window.
        typeCustomer("Smith", "Ann", "12 Oak St");
        // The good save clears the mark as well as showing the window. If the mark stayed set,
        // later ordinary saves would bring the update window up again.
        w->mnuSave();
        QVERIFY(!gSaveCancelled);
        QCOMPARE(download, (QList<bool>{false, true}));
    }
}

void tst_TEGDESK_file::flashCopyLandsInBidFileBackups()
{
    const QString drive = root() + "/media/E";
    // Only the drive's own folder is made here. BidFileBackups is missing, so the copy has to
    // create it first.
    QDir().mkpath(drive);
    Volume v;
    v.root = drive;
    v.fileSystemType = "vfat";
    // A made-up drive that is removable, ready and has 1 GiB free stands in for a real stick, so
    // the result does not depend on what is plugged into the machine.
    v.removable = true;
    v.ready = true;
    v.freeBytes = 1LL << 30;
    Volumes::FakeVolumes fake({v});
    gAutoFlashBidUpdates = true;
    typeCustomer("Smith", "Ann", "12 Oak St");
    ScriptedMessageBoxes boxes;
    desk()->mnuSave();
    QCOMPARE(fileBytes(drive + "/BidFileBackups/Smith 12 Oak St.bid"), fileBytes(root() + "/Smith 12 Oak St.bid"));
}

void tst_TEGDESK_file::typedJobSavedAndOpenedThroughTheToolbar()
{
    TEGDESK *w = desk();
    w->Show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->optLastName->setValue(true);
    QTest::keyClicks(w->txtLname, "Nakamura");
    QTest::keyClicks(w->txtFname, "Aiko");
    QTest::keyClicks(w->txtAddress, "3 Cedar Ln");
    QTest::keyClicks(w->txtCity, "Boise");
    // Set by hand so that the false checked after the click must come from the save itself.
    w->mIsDirty = true;
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdToolBar[3], Qt::LeftButton);
    const QString path = root() + "/Nakamura 3 Cedar Ln.bid";
    QVERIFY(QFile::exists(path));
    QVERIFY(!w->mIsDirty);

    // Changes the box without saving, so "Boise" can only come back from the file. A toolbar
    // button that did nothing would leave "Elsewhere" on screen.
    w->txtCity->setText("Elsewhere");
    w->mIsDirty = false;
    ScriptedDialogs dialogs({Answer::file(path)});
    QTest::mouseClick(w->cmdToolBar[2], Qt::LeftButton);
    QCOMPARE(w->txtCity->Text(), QStringLiteral("Boise"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Bid for Nakamura 3 Cedar Ln"));
    QVERIFY(w->isVisible());
}

// The moc file has to be included after the class, because a class with Q_OBJECT that is declared
// in a .cpp gets its meta-object code compiled in that same file. Without it the test would not
// link.
TEGWELL_TEST_MAIN(tst_TEGDESK_file)
#include "tst_TEGDESK_file.moc"
