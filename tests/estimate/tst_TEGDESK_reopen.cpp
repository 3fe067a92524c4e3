/*
 * Drives the estimate window with typed keys, clicks and direct calls, and checks that a job comes
 * back from its .bid file as it was shown. The usual path is to fill the window through desk(),
 * save it, unload the forms, fetch a new window, open the file and compare texts, grid cells or
 * raw bytes. init() puts the program's global settings and the data folder into a known state
 * before a test, and cleanup() destroys the forms after it. Scripted message boxes and file
 * dialogs stand in for the user's answers, and their recorded questions show what was asked and
 * how often.
 */
#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/CustomerRecord.h"
#include "app/App.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/basGridToGrid.h"
#include "costing/frmNewPricePerSq.h"
#include "costing/frmPricePerSqCosting.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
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
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"
#include "support/AppFolder.h"
#include "support/ComboPick.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"
#include "support/JobRecord.h"
#include "platform/controls/CodePageGuard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>

#include <cmath>

using Dialogs::Answer;
using Dialogs::ScriptedDialogs;

// A contractor's day with the estimate window, typed as a user types: jobs
// saved, reopened and replaced, the customer filed in the address book,
// and the failures on the way told once and logged.
class tst_TEGDESK_reopen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each row of
    // its data table. A slot whose name ends in _data is not a test itself: it fills the table for
    // the slot of the same name without the ending.
    void init();
    void cleanup();
    void typedJobReopensExactly();
    void longTextsAreKeptAsShown();
    void saveFilesTheCustomerOnce_data();
    void saveFilesTheCustomerOnce();
    void lettersTheFilesCannotHoldAreRefused();
    void olderJobHoldingQuestionMarksKeepsItsName();
    void storedSaveByModeHolds();
    void newJobDoesNotReplaceTheLastOne();
    void captionFollowsTheOpenJob();
    void reopenedListsKeepEveryEntry();
    void foreignFilesAreRefused_data();
    void foreignFilesAreRefused();
    void tooLongNumberIsToldOnce();
    void typedDivisorAsksBeforeItIsLost();
    void jobCostGridNoAtNewIsFinal();
    void refusedRemovalKeepsTheJobsRows_data();
    void refusedRemovalKeepsTheJobsRows();
    void singleBoxTakesDigitsAfterRoofArea_data();
    void singleBoxTakesDigitsAfterRoofArea();
    void hipUnitsKeepTwoDecimals();
    void localEmailWithoutMailProgram();
    void unpitchedRecapTitleReopensAsShown();
    void emptiedWasteDivisorReopensAsShown_data();
    void emptiedWasteDivisorReopensAsShown();
    void typedPricesShowAndReopenWithTheirCents_data();
    void typedPricesShowAndReopenWithTheirCents();
    void anotherJobsTickLeavesTheJobsMaterials_data();
    void anotherJobsTickLeavesTheJobsMaterials();
    void jobReopensWithItsOwnOptions_data();
    void jobReopensWithItsOwnOptions();

private:
    // The folder the tests use as the program's data folder. Paths built from root() point into
    // it, so a job saved by the window is looked for here.
    TempFolder m_dir;
    // Held from init() to cleanup(), so forms built, saved and unloaded during a test see the same
    // fixed time.
    std::unique_ptr<Clock::FixedClock> m_clock;
    // A pointer from desk() is good only until the forms are unloaded. The tests call it again
    // after Forms::unloadAll() or startFreshRun() and assign the result to w before they touch the
    // window.
    TEGDESK *desk();
    QString root() const { return m_dir.path(); }
    // Reads the file again at each call, so a test sees what has been logged so far. Latin-1 turns
    // each byte into one character, so no byte can make the conversion fail.
    QString errorLog() const { return QString::fromLatin1(fileBytes(root() + "/error.log")); }
};

namespace {

// Return is what hands the entry over, to a measurement list or a grid cell. Nothing is cleared or
// selected first, so a test that has to replace a text calls selectAll() and sends the keys
// itself.
void type(QWidget *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The list index is set by code, as opposed to pick(), which other tests use. A failing QVERIFY2
// returns from this helper alone: the calling test runs on, already marked as failed, with the
// template it had before.
void chooseTemplate(TEGDESK *w, const QString &name)
{
    const int at = w->CboTemplates->findText(name);
    QVERIFY2(at >= 0, qPrintable(name));
    w->CboTemplates->setListIndex(at);
}

// Picking a pitch does not yet apply it: the recap title goes on saying "No Pitch" until ckPitch
// is ticked, as unpitchedRecapTitleReopensAsShown() checks. This helper therefore does both, the
// pick first.
void choosePitch(TEGDESK *w, const QString &name)
{
    const int at = w->cboPitch->findText(name);
    QVERIFY2(at >= 0, qPrintable(name));
    w->cboPitch->setListIndex(at);
    w->ckPitch->setValue(1);
}

// Everything a user reads in the window after a job is in it.
QStringList shown(TEGDESK *w)
{
    // Each entry carries its name before its value, so a mismatch between two snapshots tells
    // which box or cell differs. The order is fixed, which lets a test compare two snapshots index
    // by index.
    QStringList out;
    for (TextBox *box : {w->txtFname, w->txtLname, w->txtAddress, w->txtCity, w->txtState, w->txtZip, w->txtdate,
                         w->txtphone, w->txtWPhone, w->txtCell, w->txtPager, w->txtFax, w->txtEmail, w->txtCompany,
                         w->txtJobAddress, w->txtJobCity, w->txtPlanNumber, w->txtLotNumber, w->txtNotes,
                         w->txtJobState, w->txtRidgePerSq, w->txtStarterPerSq})
        out << box->objectName() + "=" + box->Text();
    // Takes 15 rows of 4 columns, 60 cells, so material names, units, divisors and descriptions
    // are compared as well as the totals.
    for (int row = 1; row <= 15; ++row)
        for (int col = 1; col <= 4; ++col)
            out << QStringLiteral("Grid(%1,%2)=%3").arg(row).arg(col).arg(w->Grid->TextMatrix(row, col));
    for (Label *l : {w->LabelField, w->LabelHip, w->LabelTop, w->LabelRake, w->LabelEave, w->LabelValley})
        out << l->objectName() + "=" + l->Caption();
    // The text of a measurement column lists its entries one by one, as in "44.5,30,12.25,". Two
    // jobs with equal sums but different entries therefore still differ here.
    for (int col = 0; col < MeasurementTable::Cols; ++col)
        out << QStringLiteral("column %1=%2").arg(col).arg(w->mMeasurements.columnText(col));
    // The squares come from the calculating object and not from a label, so a snapshot also
    // catches a window that shows the right text over a wrong figure.
    out << "pitch=" + w->cboPitch->Text() << "addPitch=" + QString::number(w->ckPitch->Value())
        << "template=" + w->CboTemplates->Text() << "byLastName=" + QString::number(w->optLastName->Value())
        << "totsquares=" + w->mNumbers->totsquares().toString()
        << "proposal=" + w->DocGrid->TextMatrix(1, 1);
    return out;
}

// Builds a valid PNG and appends 4000 bytes counting up in steps of 37 modulo 256: 0, 37, 74 and
// so on, with 259 wrapping to 3. As 37 is odd, each run of 256 steps meets every byte value once,
// zero and control characters included.
QByteArray pngBytes()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A photo is larger than a job record; its pixels are anything at all.
    for (int i = 0; i < 4000; ++i)
        bytes += char((i * 37) % 256);
    return bytes;
}

} // namespace

// The globals set here outlive the forms, so a test that changes one, as hipUnitsKeepTwoDecimals()
// does with the rounding of materials, would otherwise pass its setting on to the next test.
void tst_TEGDESK_reopen::init()
{
    // The folder is laid out before a form is created, because the estimate's templates come from
    // JCGrid.ini in it. Tests that need more of the data files call useAppFolder() again with a
    // longer list.
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    gFirstRun = false;
    // 1 files a job under last name and address, 0 under company and job address. Tests that
    // expect a file named after the last name without choosing the option themselves rest on this
    // value.
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gAutoFlashBidUpdates = false;
    gRoundUpMaterials = true; // the settings' default
    gRoundUpBidPrice = gRoundUpSquares = false;
    gToolTipsOn = false;
    gDetailCostData.clear();
    gQuickGridText.clear();
    gProposalSaved = false;
    // These totals are global too. Left alone, the lengths and areas of one test's roof would
    // still be there when the next test computes its materials.
    for (Currency *measure : {&gRoofArea, &gRoofAreaPitched, &gHipLength, &gHipLengthPitched, &gRakeLength,
                              &gRakeLengthPitched, &gValleyLength, &gValleyLengthPitched})
        *measure = Currency();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

// The order matters: the forms are unloaded while the clock is still fixed, then the deletions
// they posted are carried out, and only then is the clock released.
void tst_TEGDESK_reopen::cleanup()
{
    Forms::unloadAll();
    // deleteLater() only posts an event, and no event loop is sure to run between two tests.
    // Sending the DeferredDelete events here destroys the old widgets now, so the next test cannot
    // meet them half alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// Fetches the estimate window and brings it up if it is hidden, so it serves both as the first
// start and as the return after an unload. Calling it while the window is visible changes nothing.
TEGDESK *tst_TEGDESK_reopen::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!w->isVisible()) {
        w->Show();
        w->activateWindow();
        // Clicks and keys that depend on focus need an active window. A miss is only warned of,
        // because QVERIFY leaves with a bare return and cannot be used in a function that returns
        // a pointer.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("estimate window not active");
    }
    return w;
}

// ---- The whole job ---------------------------------------------------------

void tst_TEGDESK_reopen::typedJobReopensExactly()
{
    TEGDESK *w = desk();
    // No answers are scripted, since this job should be typed, saved and reopened without a
    // question. The object records whatever is asked, and the count is checked on the way and at
    // the end.
    ScriptedMessageBoxes boxes;
    chooseTemplate(w, "Heavy shake");
    // Five bundles of ridge make a square here.
    w->txtRidgePerSq->setFocus();
    // The box may already hold a number, so it is selected for the 5 to replace it and not join
    // it.
    w->txtRidgePerSq->selectAll();
    QTest::keyClicks(w->txtRidgePerSq, "5");
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    QTest::keyClicks(w->txtCity, "Bend");
    QTest::keyClicks(w->txtState, "OR");
    QTest::keyClicks(w->txtJobState, "OR");
    QTest::keyClicks(w->txtphone, "541-555-0188");
    choosePitch(w, "6/12 Pitch");
    w->OptField->setValue(true);
    // Return in the second box completes a pair. The areas are 44.5 x 26 = 1157, 30 x 18.5 = 555
    // and 12.25 x 10 = 122.5, together 1834.5 square feet. The fractions make a rounding on the
    // way to the file visible.
    for (const auto &[length, width] : {std::pair{"44.5", "26"}, std::pair{"30", "18.5"}, std::pair{"12.25", "10"}}) {
        type(w->Txtimes1, length);
        type(w->Txtimes2, width);
    }
    QTest::mouseClick(w->CmdNext, Qt::LeftButton); // Hip
    // The same length is entered twice on purpose: the two entries add up to 69 ft, and the list
    // has to keep both of them when the job is reopened.
    type(w->TextboxAdd, "34.5");
    type(w->TextboxAdd, "34.5");
    QTest::mouseClick(w->CmdNext, Qt::LeftButton); // Top Ridge
    type(w->TextboxAdd, "39");
    QTest::mouseClick(w->CmdNext, Qt::LeftButton); // Rakes
    type(w->TextboxAdd, "22.75");
    QTest::mouseClick(w->CmdNext, Qt::LeftButton); // Eave
    type(w->TextboxAdd, "61");
    QTest::mouseClick(w->CmdNext, Qt::LeftButton); // Valley
    type(w->TextboxAdd, "16.4");
    // A click on a cell of column 2 brings up the editor txtColTwo over it, and Return then puts
    // the price into the grid. Without the click there would be no cell for the text to go to.
    clickCell(w->Grid, 10, 2);
    QVERIFY(w->txtColTwo->isVisible());
    type(w->txtColTwo, "385");
    // Row 9 holds the total squares. It is read here and compared below with a sum built from the
    // parts, not with a fixed number.
    const QString totalSquares = w->Grid->TextMatrix(9, 2);
    // The ridge bundles count as the grid shows them, rounded up.
    const double ridgeSquares = w->Grid->TextMatrix(2, 2).toDouble() / 5;
    // The rounding to whole bundles comes before the division by 5. If the cell showed 14 bundles
    // they would count as 2.8 squares, even where the unrounded need was 13.8 bundles, or 2.76
    // squares.
    QCOMPARE(w->Grid->TextMatrix(2, 2), QString::number(std::ceil(w->Grid->TextMatrix(2, 2).toDouble())));
    QCOMPARE(totalSquares, Format(w->mNumbers->Squares() + w->mTotalWasteSq + CCur(ridgeSquares), QStringLiteral("Fixed")));
    // With the rounding of materials on, as init() sets it, the units of rows 1 to 8 are whole
    // numbers. An empty cell is allowed, for a material this roof does not use.
    for (int row = 1; row <= 8; ++row) {
        const QString units = w->Grid->TextMatrix(row, 2);
        QVERIFY2(units.isEmpty() || !units.contains('.'), qPrintable(QString("row %1: %2").arg(row).arg(units)));
    }
    // The Proposal stored with the job.
    gProposalSaved = true;
    // The proposal's grid and text are filled by code, so the save has a proposal to store without
    // the editor being used. shown() reads this same cell again after the reopening.
    w->DocGrid->setTextMatrix(1, 1, w->Grid->TextMatrix(11, 2));
    Forms::get<frmRichText>()->rtbRoof->setText("Proposal for Rosa Delgado");
    QCOMPARE(boxes.asked().size(), 0);
    QStringList typedGrid;
    for (int row = 1; row <= 15; ++row)
        typedGrid << w->Grid->TextMatrix(row, 2);

    w->mnuSave();
    const QString path = root() + "/Delgado 41 Quarry Rd.bid";
    QVERIFY(QFile::exists(path));
    for (int row = 1; row <= 15; ++row) // saving recomputes the same figures
        QCOMPARE(w->Grid->TextMatrix(row, 2), typedGrid[row - 1]);
    // The snapshot is taken after the save, so it holds what the window shows once saving has done
    // its own recomputing. That is the state the reopened job has to match.
    const QStringList before = shown(w);
    const QByteArray saved = fileBytes(path);

    // Unloading the forms and dropping the proposal flag removes what the program remembers in
    // memory, so the window opened next has to take the job from the file.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gProposalSaved = false;
    w = desk();
    QVERIFY(w->FileOpen(path));
    QStringList after = shown(w);
    // value(i) gives an empty string past the end, where an index would be out of range. The sizes
    // are compared only afterwards, so a difference is reported first by the name of the entry.
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(after.value(i), before[i]);
    QCOMPARE(after.size(), before.size());
    // Saved again unchanged, it is the same job to the byte.
    w->mnuSave();
    // This second save goes to the same path, so equal bytes mean that neither the opening nor the
    // saving altered a field, a length or a padding blank.
    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(boxes.asked().size(), 0);

    // Two saves of one customer must leave a single entry in the address book. The fields are
    // trimmed because they are stored padded with blanks to a fixed width.
    const QList<CustomerRecord> contacts = CustomerFile().ReadAll();
    QCOMPARE(contacts.size(), 1);
    QCOMPARE(contacts[0].LastName.trimmed(), QStringLiteral("Delgado"));
    QCOMPARE(contacts[0].Phone.trimmed(), QStringLiteral("541-555-0188"));
}

// Every box the job file keeps in a fixed field takes only what the field
// holds: a long name typed is what the caption, the save and the reopened
// job show.
void tst_TEGDESK_reopen::longTextsAreKeptAsShown()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    // The number beside each box is how many characters it may hold. The reopened list further
    // down must name the boxes in this same order, because the two lists of texts are compared
    // position by position.
    const std::pair<TextBox *, int> widths[] = {
        {w->txtLname, 25}, {w->txtFname, 20},   {w->txtAddress, 45},    {w->txtCity, 20},      {w->txtState, 3},
        {w->txtZip, 12},   {w->txtphone, 20},   {w->txtWPhone, 20},     {w->txtNotes, 250},    {w->txtCell, 20},
        {w->txtPager, 20}, {w->txtEmail, 35},   {w->txtLotNumber, 5},   {w->txtPlanNumber, 10}, {w->txtFax, 20},
        {w->txtCompany, 25}, {w->txtJobAddress, 50}, {w->txtJobCity, 25}, {w->txtJobState, 3}};
    QStringList typed;
    for (const auto &[box, width] : widths) {
        // Types two characters too many and expects the first width characters to stay: 27 letters
        // into the last name leave 25. Each of the 19 boxes gets a letter of its own, from the
        // count of texts so far, so two fields exchanged in the file would show.
        const QString text = QString(width + 2, QLatin1Char('a' + typed.size() % 26));
        QTest::keyClicks(box, text);
        QCOMPARE(box->Text(), text.left(width));
        typed << box->Text();
    }
    clickCell(w->Grid, 2, 1);
    QVERIFY(w->txtOne->isVisible());
    // These are 27 characters, and the material name stops at 20, whatever the cell held before.
    QTest::keyClicks(w->txtOne, QStringLiteral("Ridge cap 30 year laminated"));
    QCOMPARE(w->txtOne->Text().size(), 20);
    typed << w->txtOne->Text();
    // Clicking another cell closes the editor and moves its text into the grid. The save takes the
    // name from there, and so does the check after the reopening.
    clickCell(w->Grid, 3, 1);
    w->mnuSave();
    // The name built from such long texts is not spelled out here. The test takes the single .bid
    // file in the folder and checks only that it begins with the shortened last name.
    const QStringList jobs = QDir(root()).entryList({QStringLiteral("*.bid")});
    QCOMPARE(jobs.size(), 1);
    const QString path = root() + QLatin1Char('/') + jobs[0];
    QVERIFY(jobs[0].startsWith(w->txtLname->Text()));

    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = desk();
    QVERIFY(w->FileOpen(path));
    const TextBox *reopened[] = {w->txtLname, w->txtFname, w->txtAddress, w->txtCity, w->txtState, w->txtZip,
                                 w->txtphone, w->txtWPhone, w->txtNotes, w->txtCell, w->txtPager, w->txtEmail,
                                 w->txtLotNumber, w->txtPlanNumber, w->txtFax, w->txtCompany, w->txtJobAddress,
                                 w->txtJobCity, w->txtJobState};
    QStringList after;
    for (const TextBox *box : reopened)
        after << box->Text();
    after << w->Grid->TextMatrix(2, 1);
    QCOMPARE(after, typed);
    QCOMPARE(boxes.asked().size(), 0);
}

// ---- The address book ------------------------------------------------------

void tst_TEGDESK_reopen::saveFilesTheCustomerOnce_data()
{
    // The mode decides which boxes make the file name: last name and address for 1, company and
    // job address for 0.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("file");
    QTest::newRow("by last name") << 1 << "Okafor 9 Birch Way.bid";
    QTest::newRow("by company") << 0 << "Summit Homes 77 Lot Ln.bid";
}

void tst_TEGDESK_reopen::saveFilesTheCustomerOnce()
{
    QFETCH(int, mode);
    QFETCH(QString, file);
    TEGDESK *w = desk();
    (mode == 1 ? w->optLastName : w->optCompany)->setValue(true);
    QTest::keyClicks(w->txtFname, "Chidi");
    QTest::keyClicks(w->txtLname, "Okafor");
    QTest::keyClicks(w->txtAddress, "9 Birch Way");
    QTest::keyClicks(w->txtCity, "Tulsa");
    if (mode == 0) {
        QTest::keyClicks(w->txtCompany, "Summit Homes");
        QTest::keyClicks(w->txtJobAddress, "77 Lot Ln");
    }
    ScriptedMessageBoxes boxes;
    w->mnuSave();
    QVERIFY(QFile::exists(root() + "/" + file));
    QList<CustomerRecord> contacts = CustomerFile().ReadAll();
    QCOMPARE(contacts.size(), 1);
    QCOMPARE(contacts[0].City.trimmed(), QStringLiteral("Tulsa"));
    // The address book entry keeps how the job was filed: L for last name, C for company.
    QCOMPARE(contacts[0].Category, QString(mode == 1 ? "L" : "C"));

    // Only the city changes, while the texts that make up the file name stay. The second save must
    // find the entry it made before and update it, leaving one contact with the new city.
    w->txtCity->setText("Tulsa West");
    w->mnuSave();
    contacts = CustomerFile().ReadAll();
    QCOMPARE(contacts.size(), 1);
    QCOMPARE(contacts[0].City.trimmed(), QStringLiteral("Tulsa West"));
    QCOMPARE(boxes.asked().size(), 0);
    // Filing the customer must not bring the address book's window up. find() is reached only when
    // the form is loaded, so its result can be used at once.
    QVERIFY(!IsFormLoaded("frmPhone") || !Forms::find("frmPhone")->isVisible());
}

// The job file and the address book hold 8-bit text: a letter without a
// byte there is refused where it is typed or pasted, with the box's tip,
// so the job is saved, filed and reopened under what the user sees.
void tst_TEGDESK_reopen::lettersTheFilesCannotHoldAreRefused()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtLname, "Wa");
    // This letter has no byte in the code page and is dropped, leaving "Wa", while the letters
    // typed after it go in as usual. The accented letter given to the first name below does have a
    // byte, 0xEB, and is kept.
    typeLetters(w->txtLname, QStringLiteral("\u0142"));
    QCOMPARE(w->txtLname->Text(), QString("Wa"));
    QCOMPARE(QToolTip::text(), CodePageGuard::tip(QStringLiteral("\u0142")));
    QTest::keyClicks(w->txtLname, "lesa");
    QTest::keyClicks(w->txtFname, "Zo");
    typeLetters(w->txtFname, QStringLiteral("\u00EB"));
    for (TextBox *box : {w->txtAddress, w->txtNotes}) {
        // The letter is refused on the way in by paste as well, and the address still takes the
        // plain spelling pasted next. The notes get nothing else, which is why their 250 bytes are
        // expected blank in the file.
        QVERIFY(pasteIsRefused(box, QStringLiteral("1 Gda\u0144sk St"), QStringLiteral("\u0144")));
    }
    pasteInto(w->txtAddress, "1 Gdansk St");
    // A material name goes to the same record.
    clickCell(w->Grid, 2, 1);
    QVERIFY(w->txtOne->isVisible());
    const QString material = w->txtOne->Text();
    typeLetters(w->txtOne, QStringLiteral("\u0141"));
    QCOMPARE(w->txtOne->Text(), material);
    clickCell(w->Grid, 3, 1);

    w->mnuSave();
    QCOMPARE(QDir(root()).entryList({"*.bid"}), QStringList{"Walesa 1 Gdansk St.bid"});
    const QString path = root() + "/Walesa 1 Gdansk St.bid";
    const QByteArray saved = fileBytes(path);
    // The record starts with a two-byte mark, and the fields follow without gaps: last name at 2
    // for 25 bytes, first name at 27 for 20, address at 47 for 45. Short texts are padded with
    // blanks, so a character taking two bytes would move everything after it.
    QCOMPARE(saved.mid(2, 25), QByteArray("Walesa").leftJustified(25, ' '));
    QCOMPARE(saved.mid(27, 20), QByteArray("Zo\xEB").leftJustified(20, ' '));
    QCOMPARE(saved.mid(47, 45), QByteArray("1 Gdansk St").leftJustified(45, ' '));
    QCOMPARE(saved.mid(167, 250), QByteArray(250, ' '));
    const QByteArray contact = fileBytes(CustomerFile::DefaultPath());
    // The size is that of one contact in the address book file. Its last name starts at 13 and the
    // first name at 38, which is 13 plus the 25 bytes of the field before.
    QCOMPARE(contact.size(), 869);
    QCOMPARE(contact.mid(13, 25), QByteArray("Walesa").leftJustified(25, ' '));
    QCOMPARE(contact.mid(38, 20), QByteArray("Zo\xEB").leftJustified(20, ' '));

    // A new run opens and saves the same job, to the byte.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = desk();
    QVERIFY(w->FileOpen(path));
    QCOMPARE(w->txtFname->Text(), QStringLiteral("Zo\u00EB"));
    w->mnuSave();
    QCOMPARE(QDir(root()).entryList({"*.bid"}), QStringList{"Walesa 1 Gdansk St.bid"});
    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(CustomerFile().ReadAll().size(), 1);
    QCOMPARE(boxes.asked().size(), 0);
}

// An older save stored such letters as "?", which a name built from the boxes
// turns into "_": the job is still saved under the name it was opened from.
void tst_TEGDESK_reopen::olderJobHoldingQuestionMarksKeepsItsName()
{
    // The file's name has the real letters and the fields inside have question marks, so a name
    // rebuilt from the boxes cannot equal the one on disk. The save has to remember where the job
    // was opened from.
    const QString name = QStringLiteral("Wa\u0142\u0119sa 1 Gda\u0144sk St.bid");
    basRtfRandom::BidRecord r =
        jobRecordFor(QStringLiteral("Wa??sa"), QStringLiteral("Lech"), QStringLiteral("1 Gda?sk St"));
    WriteJobFileStrings(root() + "/" + name, r, QString(), QString(), QString());
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QVERIFY(w->FileOpen(root() + "/" + name));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Wa??sa"));
    // The city takes no part in the file name, so this edit has to go into the opened file. It is
    // looked for at offset 92, which is 2 + 25 + 20 + 45.
    QTest::keyClicks(w->txtCity, "Gdynia");
    w->mnuSave();
    QCOMPARE(QDir(root()).entryList({"*.bid"}), QStringList{name});
    QCOMPARE(fileBytes(root() + "/" + name).mid(92, 20), QByteArray("Gdynia").leftJustified(20, ' '));
    // A name typed anew is a new job file, as ever.
    w->txtLname->setText("Walesa");
    // With another last name the job no longer belongs to the file it came from. The save makes a
    // second file beside the first, and the address, still holding its question mark, gives the
    // underscore in the new name.
    w->mnuSave();
    QCOMPARE(QDir(root()).entryList({"*.bid"}, QDir::Files, QDir::Name),
             (QStringList{"Walesa 1 Gda_sk St.bid", name}));
    QCOMPARE(boxes.asked().size(), 0);
}

// ---- Reopening ---------------------------------------------------------------

void tst_TEGDESK_reopen::storedSaveByModeHolds()
{
    TEGDESK *w = desk();
    w->optLastName->setValue(true);
    QTest::keyClicks(w->txtFname, "Ines");
    QTest::keyClicks(w->txtLname, "Moreau");
    QTest::keyClicks(w->txtAddress, "5 Hill St");
    // A job address is typed but no company. Were this job saved by company after the reopening,
    // it would lack the name it needs, and the program would ask for it.
    QTest::keyClicks(w->txtJobAddress, "12 Site Rd");
    ScriptedMessageBoxes boxes;
    w->mnuSave();
    const QString path = root() + "/Moreau 5 Hill St.bid";
    QVERIFY(QFile::exists(path));
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gSaveByMode = 0; // another job was saved by company meanwhile
    w = desk();
    QVERIFY(w->FileOpen(path));
    // Opening the job brings back the mode it was saved with, in the global as well as in the
    // option button, over the value left by the other job.
    QCOMPARE(gSaveByMode, qint16(1));
    QVERIFY(w->optLastName->Value());
    QCOMPARE(w->windowTitle(), QStringLiteral("Bid for Moreau 5 Hill St"));
    w->txtNotes->setText("second visit");
    w->mnuSave();
    QCOMPARE(boxes.asked().size(), 0); // no "Company Name ... required"
    QCOMPARE(QDir(root()).entryList({"*.bid"}), QStringList{"Moreau 5 Hill St.bid"});
}

void tst_TEGDESK_reopen::newJobDoesNotReplaceTheLastOne()
{
    TEGDESK *w = desk();
    // Last name and address are the same for both jobs and only first name and city differ. Both
    // therefore lead to one file name, which is the clash this test is about.
    auto typeJob = [&](const char *first, const char *city) {
        QTest::keyClicks(w->txtLname, "Same");
        QTest::keyClicks(w->txtFname, first);
        QTest::keyClicks(w->txtAddress, "7 Oak");
        QTest::keyClicks(w->txtCity, city);
    };
    typeJob("Al", "Austin");
    // The first save is expected to use none of these answers. The first No then declines the
    // replacing of the existing file, and the second stays unused, as the count of one box further
    // down shows.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No});
    QTest::mouseClick(w->cmdToolBar[3], Qt::LeftButton);
    const QString path = root() + "/Same 7 Oak.bid";
    const QByteArray first = fileBytes(path);
    // A file in the current layout begins with the mark "10".
    QVERIFY(first.startsWith("10"));
    QCOMPARE(boxes.asked().size(), 0);

    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton); // New
    QCOMPARE(w->txtLname->Text(), QString());
    typeJob("Bo", "Dallas");
    QTest::mouseClick(w->cmdToolBar[3], Qt::LeftButton);
    // One question in all, and it names the file. After the No, the first job's bytes are still
    // there: the second customer was not written over them.
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("Same 7 Oak.bid"));
    QCOMPARE(fileBytes(path), first);
}

void tst_TEGDESK_reopen::captionFollowsTheOpenJob()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtLname, "Pike");
    QTest::keyClicks(w->txtFname, "Jo");
    QTest::keyClicks(w->txtAddress, "1 Elm");
    w->mnuSave();
    QCOMPARE(w->windowTitle(), QStringLiteral("Bid for Pike 1 Elm"));
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton); // New
    QCOMPARE(w->windowTitle(), App::Title());
    QTest::keyClicks(w->txtLname, "Ruiz");
    QTest::keyClicks(w->txtFname, "Ana");
    QTest::keyClicks(w->txtAddress, "2 Ash");
    w->mnuSave();
    QCOMPARE(w->windowTitle(), QStringLiteral("Bid for Ruiz 2 Ash"));
    // The address is changed before Save As. The caption afterwards comes from the boxes, with the
    // new address, and not from the name chosen in the dialog.
    w->txtAddress->setText("2 Ash Ct");
    ScriptedDialogs dialogs({Answer::file(root() + "/Ruiz copy.bid")});
    w->mnuSaveAs_Click();
    QVERIFY(QFile::exists(root() + "/Ruiz copy.bid"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Bid for Ruiz 2 Ash Ct"));
}

void tst_TEGDESK_reopen::reopenedListsKeepEveryEntry()
{
    BidRecord r = jobRecordFor(QStringLiteral("Vale"), QStringLiteral("Kit"), QStringLiteral("3 Rue"));
    // The lists are stored as numbers with a comma after each. This one has a zero between two
    // equal lengths: the zero is dropped and both 16.4 entries stay, giving 32.80.
    r.ValleyString = QStringLiteral("16.4,0,16.4,");
    // Box1 and Box2 belong together by position, so the third pair is 0 x 7. It has to be dropped
    // as a pair: taking the zero out of the first list alone would slide 12.25 up against 7
    // instead of 10.
    r.Box1String = QStringLiteral("44.5,30,0,12.25,");
    r.Box2String = QStringLiteral("26,18.5,7,10,");
    const QString path = root() + "/Vale 3 Rue.bid";
    basRtfRandom::WriteJobFileStrings(path, r, QString(), QString(), QString());
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QVERIFY(w->FileOpen(path));
    // 44.5 x 26 + 30 x 18.5 + 12.25 x 10: the pair with a zero is left out,
    // the pairs after it count.
    QCOMPARE(w->mNumbers->RoofTotSqFt(), CCur(QStringLiteral("1834.5")));
    QCOMPARE(w->mMeasurements.pairs().size(), 3);
    QCOMPARE(w->mMeasurements.columnText(MeasurementTable::LengthCol), QStringLiteral("44.5,30,12.25,"));
    QCOMPARE(w->LabelValley->Caption(), QStringLiteral("32.80"));
    QCOMPARE(w->mMeasurements.columnSum(4), CCur(QStringLiteral("32.8")));
    // What the user reads when recalling each list.
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    // Three lines are listed for four stored pairs, and the last is 12.25 x 10 = 122.5, so the
    // pair after the dropped one kept its own width.
    QCOMPARE(w->ListBoxdetail->ListCount(), 3);
    QCOMPARE(w->ListBoxdetail->List(2), QStringLiteral("12.25 x 10 = 122.5"));
    QCOMPARE(w->Labeltotal->Caption(), QStringLiteral("1834.5"));
    QTest::mouseClick(w->OptValley, Qt::LeftButton);
    QCOMPARE(w->ListBoxdetail->ListCount(), 2);
}

void tst_TEGDESK_reopen::foreignFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a photo named .bid") << pngBytes();
    BidRecord r;
    r.LayoutMark = QStringLiteral("10");
    r.LastName = QStringLiteral("Vale");
    QByteArray control = basRtfRandom::EncodeBidRecord(r);
    // The last name starts at offset 2, so offset 4 is its third letter. The rest of the record
    // stays as encoded, and the single control character has to be enough for the refusal.
    control[4] = '\x01';
    QTest::newRow("control character in a name") << control;
    r.LastName = QStringLiteral("Vale");
    QByteArray longBlocks = basRtfRandom::EncodeBidRecord(r);
    // The four bytes that start twelve before the record's end are overwritten, so that the file
    // announces more than it holds. The length 4 is passed because the literal contains zero
    // bytes, at which a QByteArray made from the bare text would end.
    longBlocks.replace(BidRecord::Size - 12, 4, QByteArray("\x10\x00\x00\x00", 4));
    QTest::newRow("blocks longer than the file") << longBlocks;
}

void tst_TEGDESK_reopen::foreignFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    const QString path = root() + "/roof photo.bid";
    putFile(path, bytes);
    TEGDESK *w = desk();
    // A text already in the window shows whether the refusal comes before anything is loaded: it
    // must still be there afterwards. The list of recent files is kept for the same reason, as a
    // refused file must not enter it.
    w->txtLname->setText("Kept");
    const QByteArray recent = fileBytes(gMyPath + "/Recent.ini");
    ScriptedMessageBoxes boxes;
    QVERIFY(!w->FileOpen(path));
    QCOMPARE(boxes.asked().size(), 1);
    // The path has to be in the message and also in the error log, so both the user and someone
    // reading the log learn which file was turned down.
    QVERIFY(boxes.asked()[0].prompt.contains(path));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Kept"));
    QCOMPARE(fileBytes(gMyPath + "/Recent.ini"), recent);
    QCOMPARE(fileBytes(path), bytes);
    QVERIFY(errorLog().contains(path));
}

// ---- Typing ----------------------------------------------------------------

void tst_TEGDESK_reopen::tooLongNumberIsToldOnce()
{
    TEGDESK *w = desk();
    QTest::mouseClick(w->OptHip, Qt::LeftButton);
    QVERIFY(w->TextboxAdd->isVisible());
    ScriptedMessageBoxes boxes;
    // Eighteen nines lie far above the limit of 922,337,203,685,477 that the message names. The
    // entry is refused whole: the box is emptied and nothing joins the list.
    type(w->TextboxAdd, "999999999999999999");
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("999999999999999999"));
    QCOMPARE(w->TextboxAdd->Text(), QString());
    QCOMPARE(w->ListBoxdetail->ListCount(), 0);
    // Going back to the box, pressing CE and leaving for another field are the moments at which a
    // refused number could be complained about again. The count of boxes has to stay at one.
    QTest::mouseClick(w->TextboxAdd, Qt::LeftButton);
    QTest::mouseClick(w->CmdCe, Qt::LeftButton);
    QTest::mouseClick(w->txtCity, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    // A number refused in words is the user's, not a failure of the program.
    QVERIFY(boxes.asked()[0].prompt.contains("922,337,203,685,477"));
    QCOMPARE(errorLog().count("999999999999999999"), 0);
    // After the refusal the box works as before, and a sensible length is added and shown with two
    // decimals.
    type(w->TextboxAdd, "20");
    QCOMPARE(w->LabelHip->Caption(), QStringLiteral("20.00"));
}

void tst_TEGDESK_reopen::typedDivisorAsksBeforeItIsLost()
{
    TEGDESK *w = desk();
    chooseTemplate(w, "Heavy shake");
    const QString ini = gMyPath + "/JCGrid.ini";
    const QByteArray before = fileBytes(ini);
    clickCell(w->Grid, 2, 3);
    QVERIFY(w->txtColThree->isVisible());
    w->txtColThree->selectAll();
    QTest::keyClicks(w->txtColThree, "16");
    // A click on another cell ends the editing and puts the 16 into the grid, which leaves both
    // the job and the template with an unsaved change.
    clickCell(w->Grid, 4, 4);
    QCOMPARE(w->Grid->TextMatrix(2, 3), QStringLiteral("16"));

    // The divisor is the job's as well as the template's: the job is asked
    // about first.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::Cancel});
    // The answers run in order: No to saving the job, then Cancel to saving the grid. Cancel at
    // the second question stops New altogether, so the 16 must still be in the cell.
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton); // New
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to Tegwell ? "));
    QCOMPARE(boxes.asked()[1].title, QStringLiteral("Save changes to Job Cost grid ? "));
    QCOMPARE(w->Grid->TextMatrix(2, 3), QStringLiteral("16"));

    boxes.push(MsgBoxResult::No);
    boxes.push(MsgBoxResult::Cancel);
    // Closing asks the same two questions again, because the cancelled New settled neither. Cancel
    // keeps the window open and close() returns false. The count is running, hence 4 here and 6 at
    // the end.
    QVERIFY(!w->close());
    QCOMPARE(boxes.asked().size(), 4);
    QCOMPARE(boxes.asked()[3].title, QStringLiteral("Save changes to Job Cost grid ? "));
    QVERIFY(w->isVisible());
    QCOMPARE(fileBytes(ini), before);

    boxes.push(MsgBoxResult::No);
    boxes.push(MsgBoxResult::Yes);
    w->close();
    QCOMPARE(boxes.asked().size(), 6);
    // Only the Yes to the grid question writes the template file. The line in it holds name,
    // divisor and unit with ~% between them, and 16 is now the divisor.
    QVERIFY(fileBytes(ini).contains("Hip and ridge shakes~%16~%bundle"));
}

// The template's edit refused at New is not asked about again at the next
// Open, nor at the end of the run; the template file stays as it was.
void tst_TEGDESK_reopen::jobCostGridNoAtNewIsFinal()
{
    TEGDESK *w = desk();
    chooseTemplate(w, "Heavy shake");
    const QString ini = gMyPath + "/JCGrid.ini";
    const QByteArray before = fileBytes(ini);
    clickCell(w->Grid, 2, 3);
    QVERIFY(w->txtColThree->isVisible());
    w->txtColThree->selectAll();
    QTest::keyClicks(w->txtColThree, "16");
    clickCell(w->Grid, 4, 4);

    // Both questions get a No, so New goes through. From here on no answer is left in the script,
    // and none should be needed.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No});
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton); // New
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].title, QStringLiteral("Save changes to Job Cost grid ? "));
    QCOMPARE(w->txtLname->Text(), QString());

    // Open goes straight to the file dialog, with no question before it. Cancelling the dialog
    // leaves the window as New made it, and it then closes without asking.
    ScriptedDialogs dialogs({Answer::cancel()});
    QTest::mouseClick(w->cmdToolBar[2], Qt::LeftButton); // Open
    QCOMPARE(dialogs.asked().size(), 1);
    QVERIFY(w->close());
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(fileBytes(ini), before);
}

void tst_TEGDESK_reopen::refusedRemovalKeepsTheJobsRows_data()
{
    QTest::addColumn<QString>("roofType");
    QTest::addColumn<Qt::Key>("erase");
    // When true, the grid is already marked as changed before the name is erased. The refusal must
    // then leave that mark set, where in the other rows it must leave it clear.
    QTest::addColumn<bool>("rowTyped"); // an unsaved row edit before the name is erased
    QTest::newRow("Backspace") << "Heavy shake" << Qt::Key_Backspace << false;
    QTest::newRow("Delete") << "Heavy shake" << Qt::Key_Delete << false;
    QTest::newRow("Backspace after a row edit") << "Heavy shake" << Qt::Key_Backspace << true;
    // Not the roof type the start chooses: the question names the job's.
    QTest::newRow("another roof type") << "Tile roof" << Qt::Key_Backspace << false;
}

// A saved job whose felt row is its own, reopened in a fresh run: the roof
// type's name erased, Save grid and No to the removal leave the job's rows
// as shown and nothing marked changed that was not.
void tst_TEGDESK_reopen::refusedRemovalKeepsTheJobsRows()
{
    QFETCH(QString, roofType);
    QFETCH(Qt::Key, erase);
    QFETCH(bool, rowTyped);
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    chooseTemplate(w, roofType);
    QTest::keyClicks(w->txtFname, "Ann");
    QTest::keyClicks(w->txtLname, "Holt");
    QTest::keyClicks(w->txtAddress, "9 Elm St");
    // Gives row 4 a name and a divisor that belong to this job and not to the template. If the
    // refused removal reloaded the template, these two cells would show it.
    clickCell(w->Grid, 4, 1);
    w->txtOne->selectAll();
    QTest::keyClicks(w->txtOne, "Job own felt");
    clickCell(w->Grid, 4, 3);
    w->txtColThree->selectAll();
    QTest::keyClicks(w->txtColThree, "7");
    clickCell(w->Grid, 6, 4);
    w->mnuSave();
    const QString path = root() + "/Holt 9 Elm St.bid";
    const QByteArray saved = fileBytes(path);
    QVERIFY(!saved.isEmpty());
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = desk();
    QVERIFY(w->FileOpen(path));
    QCOMPARE(w->Grid->TextMatrix(4, 1), QStringLiteral("Job own felt"));
    QCOMPARE(w->Grid->TextMatrix(4, 3), QStringLiteral("7"));
    QCOMPARE(w->CboTemplates->Text(), roofType);
    if (rowTyped) {
        // Adds to a description and leaves the cell, which marks the job-cost grid as changed. The
        // rows are recorded after this, so the comparison below includes the edit.
        clickCell(w->Grid, 5, 4);
        QTest::keyClicks(w->txtColFour, " cut");
        clickCell(w->Grid, 6, 4);
    }
    QStringList rows;
    for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 4; ++col)
            rows << w->Grid->TextMatrix(row, col);
    // Both marks and the template file are recorded just before the name is erased, so the checks
    // afterwards measure the effect of the refused removal alone.
    const bool wasDirty = w->mIsDirty;
    QCOMPARE(w->mJobCostGridDirty, rowTyped);
    const QByteArray templates = fileBytes(gMyPath + "/JCGrid.ini");

    w->CboTemplates->setFocus();
    // The whole name is selected, so one Backspace or one Delete empties the box.
    w->CboTemplates->lineEdit()->selectAll();
    QTest::keyClick(w->CboTemplates, erase);
    QCOMPARE(w->CboTemplates->Text(), QString());
    boxes.push(MsgBoxResult::No);
    // Saving the grid under an empty name is taken as a request to remove the template. The
    // question has to name the roof type that was there before, since the box no longer shows it.
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Confirm Template Removal"));
    QCOMPARE(boxes.asked()[0].prompt, "Do you want to really delete " + roofType + " ?");

    QStringList after;
    for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 4; ++col)
            after << w->Grid->TextMatrix(row, col);
    QCOMPARE(after, rows);
    // After the No the name is back in the box, so a later save of the grid does not meet the
    // empty name again.
    QCOMPARE(w->CboTemplates->Text(), roofType);
    QCOMPARE(w->mJobCostGridDirty, rowTyped);
    QCOMPARE(w->mIsDirty, wasDirty);
    QCOMPARE(fileBytes(gMyPath + "/JCGrid.ini"), templates);
    if (!rowTyped) { // saved again, it is the same job to the byte
        w->mnuSave();
        QCOMPARE(fileBytes(path), saved);
    }
    // Closing asks about the job-cost grid only when a row was typed.
    boxes.push(MsgBoxResult::No);
    boxes.push(MsgBoxResult::No);
    w->close();
    // The first recorded box is the removal question, so mid(1) starts with those that came from
    // closing.
    QStringList titles;
    for (const auto &box : boxes.asked().mid(1))
        titles << box.title;
    QCOMPARE(titles.contains(QStringLiteral("Save changes to Job Cost grid ? ")), rowTyped);
    QCOMPARE(fileBytes(gMyPath + "/JCGrid.ini"), templates);
}

void tst_TEGDESK_reopen::singleBoxTakesDigitsAfterRoofArea_data()
{
    // The two columns hold object names, and findChild() turns them into the option button to
    // click and the label to read.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::newRow("Hip") << "OptHip" << "LabelHip";
    QTest::newRow("Top Ridge") << "OptRidge" << "LabelTop";
}

void tst_TEGDESK_reopen::singleBoxTakesDigitsAfterRoofArea()
{
    QFETCH(QString, kind);
    QFETCH(QString, label);
    TEGDESK *w = desk();
    // The roof area shows two boxes, for length and width. Switching to a single length has to
    // hide both, show TextboxAdd and move the focus there.
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    QVERIFY(w->Txtimes1->isVisible());
    QTest::mouseClick(w->findChild<OptionButton *>(kind), Qt::LeftButton);
    QVERIFY(w->TextboxAdd->isVisible());
    QVERIFY(!w->Txtimes1->isVisible());
    QVERIFY(!w->Txtimes2->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->TextboxAdd));
    // The keys go to whatever widget has the focus, not to TextboxAdd by name. Digits that ended
    // up in a hidden box would be missed if the test addressed the right one itself.
    QTest::keyClicks(QApplication::focusWidget(), "42");
    QCOMPARE(w->TextboxAdd->Text(), QStringLiteral("42"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w->findChild<Label *>(label)->Caption(), QStringLiteral("42.00"));
}

void tst_TEGDESK_reopen::hipUnitsKeepTwoDecimals()
{
    TEGDESK *w = desk();
    chooseTemplate(w, "35yr Certainteed with OSB");
    // With ridge on rakes clear, the ridge row depends here on the hip length alone, and the
    // divisor 33 gives the number of feet per unit.
    QCOMPARE(w->ckRidgeOnRakes->Value(), 0);
    QCOMPARE(w->Grid->TextMatrix(2, 3), QStringLiteral("33"));
    QTest::mouseClick(w->OptHip, Qt::LeftButton);
    gRoundUpMaterials = false; // the units as computed, not rounded up
    // 34.814 / 33 is 1.05497, shown as 1.05. Rounding first to three decimals would give 1.055,
    // and from there 1.06, so the length tells one rounding from two.
    type(w->TextboxAdd, "34.814");
    QCOMPARE(w->Grid->TextMatrix(2, 2), QStringLiteral("1.05"));
}

void tst_TEGDESK_reopen::localEmailWithoutMailProgram()
{
    TEGDESK *w = desk();
    // The recording shell notes the address it is asked to open and answers false, as if no
    // program had taken it. No mail program is started by the test.
    Shell::RecordingShell shell(false);
    ScriptedMessageBoxes boxes;
    w->xxmnuLocalEmail_Click();
    QCOMPARE(shell.opened(), QList<QUrl>{QUrl("mailto:")});
    QCOMPARE(boxes.asked().size(), 1);
    // Words that say what is missing and what to do, not an error number.
    QVERIFY(boxes.asked()[0].prompt.startsWith("No e-mail program is set up on this computer"));
    QVERIFY(boxes.asked()[0].prompt.contains("Install a mail program"));
    QVERIFY(!boxes.asked()[0].prompt.contains("429"));
    QCOMPARE(boxes.asked()[0].title, QString("No e-mail program"));
    QVERIFY(errorLog().contains("No e-mail program"));

    // With the shell now answering true, the same menu entry raises no further box, so the count
    // stays at one.
    shell.setAnswer(true);
    w->xxmnuLocalEmail_Click();
    QCOMPARE(boxes.asked().size(), 1);
}

// A pitch picked, ticked and unticked: the recap's title says "No Pitch",
// and says it again when the job is opened in a fresh run.
void tst_TEGDESK_reopen::unpitchedRecapTitleReopensAsShown()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    w->OptField->setValue(true);
    type(w->Txtimes1, "40");
    type(w->Txtimes2, "30");
    // The pitch is only picked here. The title must not change until the box beside it is ticked.
    w->cboPitch->setListIndex(w->cboPitch->findText("6/12 Pitch"));
    QCOMPARE(w->lblPitch->Caption(), QStringLiteral("No Pitch"));
    QTest::mouseClick(w->ckPitch, Qt::LeftButton);
    QCOMPARE(w->lblPitch->Caption(), QStringLiteral("Roof Pitch: 6/12"));
    QTest::mouseClick(w->ckPitch, Qt::LeftButton);
    QCOMPARE(w->lblPitch->Caption(), QStringLiteral("No Pitch"));
    w->mnuSave();
    const QString path = root() + "/Delgado 41 Quarry Rd.bid";
    QVERIFY(QFile::exists(path));

    // The picked pitch and its tick are stored apart: the file has to bring back "6/12 Pitch" in
    // the list and the box still clear, and the title has to follow the box.
    startFreshRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = desk();
    QVERIFY(w->FileOpen(path));
    QCOMPARE(w->cboPitch->Text(), QStringLiteral("6/12 Pitch"));
    QCOMPARE(w->ckPitch->Value(), 0);
    QCOMPARE(w->lblPitch->Caption(), QStringLiteral("No Pitch"));
    QCOMPARE(boxes.asked().size(), 0);
}

// The roof area typed, then the waste divisor emptied: the sheathing row
// has no units, a price never typed stays empty, and the label under the
// measurements says no pitch is added; the job opened from Recent Files in
// a fresh run shows the same.
void tst_TEGDESK_reopen::emptiedWasteDivisorReopensAsShown_data()
{
    // Both orders must end in the same window, whether the units were worked out and then lost
    // their divisor or could not be worked out from the start.
    QTest::addColumn<bool>("divisorFirst");
    QTest::newRow("area, then the divisor emptied") << false;
    QTest::newRow("divisor emptied, then the area") << true;
}

void tst_TEGDESK_reopen::emptiedWasteDivisorReopensAsShown()
{
    QFETCH(bool, divisorFirst);
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    chooseTemplate(w, "35yr Certainteed with OSB");
    QCOMPARE(w->Grid->TextMatrix(6, 1), QStringLiteral("7/16 osb"));
    QCOMPARE(w->ckPitch->Value(), 0);
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    // The roof is 45.945 x 25 = 1148.625 square feet. While the waste divisor is in place, that
    // gives 36 units in the sheathing row.
    const auto typeArea = [w] {
        QTest::mouseClick(w->OptField, Qt::LeftButton);
        type(w->Txtimes1, "45.945");
        type(w->Txtimes2, "25");
    };
    if (!divisorFirst) {
        typeArea();
        QCOMPARE(w->Grid->TextMatrix(6, 2), QStringLiteral("36"));
    }
    // Row 1, column 3 holds the waste divisor. It is emptied with Backspace and not set to zero,
    // and Return hands the empty text to the grid.
    clickCell(w->Grid, 1, 3);
    QVERIFY(w->txtColThree->isVisible());
    w->txtColThree->selectAll();
    QTest::keyClick(w->txtColThree, Qt::Key_Backspace);
    QTest::keyClick(w->txtColThree, Qt::Key_Return);
    if (divisorFirst)
        typeArea();
    // Makes sure that the roof area did reach the calculation. The empty units in row 6 then come
    // from the missing divisor and not from a missing area.
    QVERIFY(w->mNumbers->RoofTotSqFt() != Currency());
    QCOMPARE(w->Grid->TextMatrix(1, 3), QString());
    // Collects the sheathing units, the bid price, the pitch label and the pitch tick, the four
    // things to be equal before the save, after it and after the reopening.
    const auto seen = [](TEGDESK *d) {
        return QStringList{d->Grid->TextMatrix(6, 2), d->Grid->TextMatrix(10, 2), d->lblJobCostPitch->Caption(),
                           QString::number(d->ckPitch->Value())};
    };
    const QStringList before = seen(w);
    QCOMPARE(before, (QStringList{"", "", "No pitch being added", "0"}));
    // Saves through the key the user would press, so the shortcut is part of the test.
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    const QString path = root() + "/Delgado 41 Quarry Rd.bid";
    QVERIFY(QFile::exists(path));
    QCOMPARE(seen(w), before);

    startFreshRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = desk();
    // The saved job has to stand in entry 1 of the recent files, with its full path as the
    // action's data. The job is opened from there, without a file dialog.
    QCOMPARE(w->mnuRecentFiles[1]->data().toString(), path);
    w->mnuRecentFiles[1]->trigger();
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Delgado"));
    QCOMPARE(seen(w), before);
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_TEGDESK_reopen::typedPricesShowAndReopenWithTheirCents_data()
{
    QTest::addColumn<QString>("price");    // typed into Bid Price Per Sq
    QTest::addColumn<QString>("optional"); // typed into Optional Price Per Sq
    QTest::addColumn<QString>("priceShown");
    QTest::addColumn<QString>("optionalShown");
    QTest::newRow("typed with cents") << "250.00" << "280.40" << "250.00" << "280.40";
    QTest::newRow("typed without cents") << "250" << "280.4" << "250.00" << "280.40";
    // Two decimals are the least shown, not the most: 250 becomes 250.00, while 250.125 and
    // 280.4075 keep their further digits and are not rounded to cents.
    QTest::newRow("finer than cents") << "250.125" << "280.4075" << "250.125" << "280.4075";
}

// The prices per square show with their cents once typed, and the job
// saved and opened in a fresh run shows them the same.
void tst_TEGDESK_reopen::typedPricesShowAndReopenWithTheirCents()
{
    QFETCH(QString, price);
    QFETCH(QString, optional);
    QFETCH(QString, priceShown);
    QFETCH(QString, optionalShown);
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    chooseTemplate(w, "35yr Certainteed with OSB");
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    type(w->Txtimes1, "40");
    type(w->Txtimes2, "30");
    // Row 10 takes the bid price per square and row 14 the optional one. Each needs its own click,
    // because Return closes the entry for one cell.
    for (const auto &[row, text] : {std::pair{10, price}, std::pair{14, optional}}) {
        clickCell(w->Grid, row, 2);
        QVERIFY(w->txtColTwo->isVisible());
        type(w->txtColTwo, text);
    }
    const auto prices = [](TEGDESK *d) { return QStringList{d->Grid->TextMatrix(10, 2), d->Grid->TextMatrix(14, 2)}; };
    QCOMPARE(prices(w), (QStringList{priceShown, optionalShown}));
    w->mnuSave();
    const QString path = root() + "/Delgado 41 Quarry Rd.bid";
    QVERIFY(QFile::exists(path));
    startFreshRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = desk();
    QVERIFY(w->FileOpen(path));
    QCOMPARE(prices(w), (QStringList{priceShown, optionalShown}));
    QCOMPARE(boxes.asked().size(), 0);
}

// ---- The options a job was priced with --------------------------------------

namespace {

// The options a job is priced with, as the estimate's boxes hold them.
struct Options {
    bool tearOff = false;
    // The index in cboLayers: 0 for 1 Layer, 1 for 2 Layers, 2 for 3 Layers and 3 for Over 3
    // Layers.
    int layers = 0; // the list's entry
    bool sheathing = false;
    bool starter = false; // "Roll Starter On Rakes"
    bool ridge = false;   // "Ridge On Rakes"
};

// The tests compare these sentences and not the structs, so a failure prints every option in
// words, and Options needs no comparison operator.
QString describe(const Options &o)
{
    return QStringLiteral("tear-off %1, layers entry %2, sheathing %3, starter on rakes %4, ridge on rakes %5")
        .arg(o.tearOff)
        .arg(o.layers)
        .arg(o.sheathing)
        .arg(o.starter)
        .arg(o.ridge);
}

Options shownOptions(TEGDESK *w)
{
    return {w->ckTearoff->Value() == 1, w->cboLayers->ListIndex(), w->ckSheathing->Value() == 1,
            w->ckStarterOnRakes->Value() == 1, w->ckRidgeOnRakes->Value() == 1};
}

// The boxes set as code sets them, each box's own handling run.
void setBoxes(TEGDESK *w, const Options &o)
{
    // Tear-off is set before layers and sheathing, and sheathing is ticked only together with it.
    // Options that ask for sheathing without tear-off thus end with the sheathing box clear.
    w->ckTearoff->setValue(o.tearOff ? 1 : 0);
    w->cboLayers->setListIndex(o.layers);
    w->ckSheathing->setValue(o.tearOff && o.sheathing ? 1 : 0);
    w->ckStarterOnRakes->setValue(o.starter ? 1 : 0);
    w->ckRidgeOnRakes->setValue(o.ridge ? 1 : 0);
}

void clickBox(CheckBox *box)
{
    // Clicks 5 pixels from the left edge at half height, at the tick's side of the box, and not in
    // the middle, where QTest would click if no point were given.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

// A customer and a gable roof of 24 squares: 40 ft of ridge, 80 ft of
// eaves, 120 ft of rakes, typed as a user types them.
void typeGableJob(TEGDESK *w)
{
    QTest::keyClicks(w->txtLname, "Reyes");
    QTest::keyClicks(w->txtFname, "Ana");
    QTest::keyClicks(w->txtAddress, "4 Birch Ln");
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    // 60 x 40 is 2400 square feet, and a square is 100 of them. The lengths that follow go through
    // the single box, each after its own option button has been clicked.
    type(w->Txtimes1, "60");
    type(w->Txtimes2, "40");
    const std::pair<OptionButton *, const char *> lengths[] = {
        {w->OptRidge, "40"}, {w->OptEave, "80"}, {w->OptRake, "120"}};
    for (const auto &[kind, feet] : lengths) {
        QTest::mouseClick(kind, Qt::LeftButton);
        type(w->TextboxAdd, QString::fromLatin1(feet));
    }
}

QStringList unitsColumn(TEGDESK *w)
{
    QStringList units;
    for (int row = 1; row <= 8; ++row)
        units << w->Grid->TextMatrix(row, 2);
    return units;
}

QString onlyJobIn(const QString &folder)
{
    // Gives an empty string both when there is no job and when there are several, so a caller's
    // check for an empty path covers the two cases.
    const QStringList jobs = QDir(folder).entryList({"*.bid"}, QDir::Files);
    return jobs.size() == 1 ? folder + "/" + jobs[0] : QString();
}

// The older layout of the same job: its shared fields, no mark, no blocks,
// and its reserved field 0 as the older program wrote it.
QByteArray olderLayoutOf(const QByteArray &current)
{
    // Leaves out the two-byte mark and keeps the next 2448 bytes, so each field lies two bytes
    // lower than before: the one at 746 in the current layout is at 744 here. The eight bytes
    // added make 2456 in all.
    QByteArray old = current.mid(2, 2448);
    old.replace(744, 2, QByteArray(2, '\0'));
    return old + QByteArray(8, '\0');
}

} // namespace

// Lets Options be a column type for addColumn() and QFETCH. The macro specializes a Qt template,
// so it has to stand outside a namespace, after the struct is complete and before the first use.
Q_DECLARE_METATYPE(Options)

void tst_TEGDESK_reopen::anotherJobsTickLeavesTheJobsMaterials_data()
{
    QTest::addColumn<bool>("fresh");
    QTest::newRow("same run") << false;
    QTest::newRow("fresh run") << true;
}

// A 35yr Certainteed job saved with "Roll Starter On Rakes" clear; Hot Mop
// picked after it, in the same run or a new one, ticks the box. The job
// opens clear, its roll starter counted on the eaves alone, and Add from
// Job Cost prices the 3 rolls it had.
void tst_TEGDESK_reopen::anotherJobsTickLeavesTheJobsMaterials()
{
    QFETCH(bool, fresh);
    QStringList shipped;
    for (const auto &file : basNewFileName::DefaultDataFiles())
        shipped << file.name;
    // Lays the folder out again with the full set of data files, as the two that init() provides
    // are not enough for the costing step at the end.
    QVERIFY(useAppFolder(m_dir, shipped));
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    pick(w->CboTemplates, QStringLiteral("35yr Certainteed with OSB"));
    typeGableJob(w);
    // With the box clear only the 80 ft of eaves count. Adding the 120 ft of rakes would make 200
    // / 36, or 6 rolls, so the figure 3 tells whether the other job's tick crept in.
    QCOMPARE(w->ckStarterOnRakes->Value(), 0);
    QCOMPARE(w->Grid->TextMatrix(3, 1), QStringLiteral("Roll Starter"));
    QCOMPARE(w->Grid->TextMatrix(3, 2), QStringLiteral("3")); // 80 / 36, rounded up
    w->mnuSave();
    const QString job = onlyJobIn(gDataRoot);
    QVERIFY(!job.isEmpty());
    // Picking this template ticks the box as a side effect, after the job was saved. That is the
    // foreign state the reopening has to undo.
    pick(w->CboTemplates, QStringLiteral("Hot Mop with cap sheet"));
    QCOMPARE(w->ckStarterOnRakes->Value(), 1);
    if (fresh) {
        startFreshRun();
        w = desk();
        // The fresh run has a new window, so the template is picked again to have the box ticked
        // before the job is opened.
        pick(w->CboTemplates, QStringLiteral("Hot Mop with cap sheet"));
        QCOMPARE(w->ckStarterOnRakes->Value(), 1);
    }
    {
        // The block ends the life of the scripted dialog as soon as the file has been chosen.
        ScriptedDialogs dialogs({Answer::file(job)});
        w->mnuOpen();
    }
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Reyes"));
    QCOMPARE(w->ckStarterOnRakes->Value(), 0);
    QCOMPARE(w->Grid->TextMatrix(3, 2), QStringLiteral("3"));
    QTest::keyClick(w, Qt::Key_F6);
    auto *costing = qobject_cast<frmPricePerSqCosting *>(Forms::find(QStringLiteral("frmPricePerSqCosting")));
    QVERIFY(costing && costing->isVisible());
    QTest::mouseClick(costing->cmdAddToMaterialList, Qt::LeftButton);
    FlexGrid *g = costing->RightGrid;
    // The row is looked up by name because its place in the list is not fixed. A result above 0
    // means that it was found below the heading.
    const int row = FindInGridColumn(*g, 1, 2, QStringLiteral("Roll Starter"));
    QVERIFY(row > 0);
    // 3 rolls at 29.00 make 87.00. Quantity, price and total are compared together, so a wrong
    // count cannot hide behind a right price.
    QCOMPARE((QStringList{g->TextMatrix(row, 1), g->TextMatrix(row, 3), g->TextMatrix(row, 4)}),
             (QStringList{"3", "29.00", "87.00"}));
    QCOMPARE(boxes.asked().size(), 0);
    unloadAllAnsweringNo();
}

void tst_TEGDESK_reopen::jobReopensWithItsOwnOptions_data()
{
    QTest::addColumn<QString>("kind"); // the file the job is opened from
    QTest::addColumn<Options>("saved");
    QTest::addColumn<bool>("otherWay"); // the boxes before the open: each the other way, else as saved
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<QString>("byHand"); // 30yr Comp at 6/12, where worked out by hand
    // The prices worked out by hand differ by 35.00 between the first two entries. The last entry
    // lists 3 Layers without tear-off and still costs 125.32 like the first, so the list alone
    // must not add to the price. An empty text means that no figure was worked out.
    const struct {
        const char *name;
        Options options;
        const char *byHand;
    } saved[] = {
        {"nothing", {false, 0, false, false, false}, "125.32"},
        {"tear-off, 1 Layer, ridge on rakes", {true, 0, false, false, true}, "160.32"},
        {"tear-off, 2 Layers, sheathing, both on rakes", {true, 1, true, true, true}, ""},
        {"tear-off, Over 3 Layers, starter on rakes", {true, 3, false, true, false}, ""},
        {"3 Layers listed without tear-off", {false, 2, false, false, true}, "125.32"},
    };
    // Five sets of options, two states of the boxes and two kinds of run give 20 rows. The older
    // files below add 2 x 2 x 2, or 8.
    for (const auto &s : saved)
        for (const bool otherWay : {false, true})
            for (const bool fresh : {false, true})
                QTest::addRow("%s; boxes %s; %s", s.name, otherWay ? "the other way" : "as saved",
                              fresh ? "fresh run" : "same run")
                    << "saved" << s.options << otherWay << fresh << QString::fromLatin1(s.byHand);
    // Written by an earlier version (the field 0) or in the older layout:
    // the on-rakes ticks are the job's, tear-off and sheathing come clear
    // as the open's clear leaves them, and the layers list keeps its entry.
    for (const char *kind : {"field 0", "older layout"})
        for (const int s : {0, 2})
            for (const bool otherWay : {false, true})
                QTest::addRow("%s: %s; boxes %s", kind, saved[s].name, otherWay ? "the other way" : "as saved")
                    << kind << saved[s].options << otherWay << false << QString::fromLatin1(saved[s].byHand);
}

// A job priced through the panel with its options, saved, the boxes then
// set as saved or each the other way (after Hot Mop, which ticks "Roll
// Starter On Rakes"), in the same run or a new one, and opened: the boxes,
// the worksheet, the units and the panel's price are the job's, and the
// panel prices the roof at the bid price per square saved.
void tst_TEGDESK_reopen::jobReopensWithItsOwnOptions()
{
    QFETCH(QString, kind);
    QFETCH(Options, saved);
    QFETCH(bool, otherWay);
    QFETCH(bool, fresh);
    QFETCH(QString, byHand);
    QStringList shipped;
    for (const auto &file : basNewFileName::DefaultDataFiles())
        shipped << file.name;
    QVERIFY(useAppFolder(m_dir, shipped));
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    pick(w->CboTemplates, QStringLiteral("35yr Certainteed with OSB"));
    typeGableJob(w);
    choosePitch(w, QStringLiteral("6/12 Pitch"));
    // The on-rakes ticks are set before the panel is opened, so the units, and the price taken
    // from the panel later, already rest on them.
    w->ckStarterOnRakes->setValue(saved.starter ? 1 : 0);
    w->ckRidgeOnRakes->setValue(saved.ridge ? 1 : 0);
    // A click in row 10, column 3 opens the panel for the price per square, in which tear-off,
    // layers and sheathing are chosen.
    clickCell(w->Grid, 10, 3);
    QVERIFY(w->PicDisplayPPs->isVisible());
    if (saved.tearOff)
        clickBox(w->ckTearoff);
    // The layers are picked even when tear-off is clear, because one set of options wants exactly
    // that. Sheathing is clicked after tear-off, on which it depends.
    pick(w->cboLayers, w->cboLayers->List(saved.layers));
    if (saved.sheathing)
        clickBox(w->ckSheathing);
    QCOMPARE(describe(shownOptions(w)), describe(saved));
    w->cmdBottomRow[2]->click(); // 30yr Comp
    const QString price = w->Grid->TextMatrix(10, 2);
    // The price bid in the grid has to be the panel's own total, in its row 8, column 4. Later
    // checks compare against this one value.
    QCOMPARE(price, w->GridTotalPrice->TextMatrix(8, 4));
    if (!byHand.isEmpty())
        QCOMPARE(price, byHand);
    const QStringList units = unitsColumn(w);
    w->mnuSave();
    QString job = onlyJobIn(gDataRoot);
    QVERIFY(!job.isEmpty());
    QByteArray bytes = fileBytes(job);
    // A job saved now has something other than zero in these two bytes. Were they zero already,
    // blanking them below would change nothing, and the "field 0" rows would test the current
    // file.
    QVERIFY(bytes.mid(746, 2) != QByteArray(2, '\0'));
    if (kind == "field 0") {
        bytes.replace(746, 2, QByteArray(2, '\0'));
        putFile(job, bytes);
    } else if (kind == "older layout") {
        // The older copy gets a name of its own beside the saved job. The single file was looked
        // up before this, while there was still only one.
        job = gDataRoot + "/Older.bid";
        putFile(job, olderLayoutOf(bytes));
    }

    Options before = saved;
    pick(w->CboTemplates, QStringLiteral("Hot Mop with cap sheet"));
    // Adding 2 modulo 4 picks a different layers entry in each case: 0 and 2 change places, and so
    // do 1 and 3. The other options are simply inverted.
    if (otherWay)
        before = {!saved.tearOff, (saved.layers + 2) % 4, !saved.sheathing, !saved.starter, !saved.ridge};
    if (fresh) {
        startFreshRun();
        w = desk();
    }
    // Comes after the Hot Mop pick and after a possible fresh run, both of which can alter the
    // boxes. The state before the opening is then exactly the one described by before.
    setBoxes(w, before);
    {
        ScriptedDialogs dialogs({Answer::file(job)});
        w->mnuOpen();
    }
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Reyes"));
    QCOMPARE(w->Grid->TextMatrix(10, 2), price);
    // Putting the options back runs the boxes' own handling, but the job just opened must not
    // count as changed by it.
    QVERIFY(!w->mIsDirty);
    Options expected = saved;
    // In these files only the on-rakes ticks are the job's. For the job saved with 2 Layers and
    // the boxes set the other way, before holds entry 3, and entry 3 is what has to remain after
    // the opening.
    if (kind != "saved")
        expected = {false, before.layers, false, saved.starter, saved.ridge};
    QCOMPARE(describe(shownOptions(w)), describe(expected));
    if (kind != "older layout")
        QCOMPARE(unitsColumn(w), units);

    // The Bid arrow's panel: the worksheet takes the job's options, and its
    // price is the one bid.
    clickCell(w->Grid, 10, 3);
    QVERIFY(w->PicDisplayPPs->isVisible());
    // The worksheet is a form of its own with its own boxes, so its tear-off, layers and sheathing
    // are read separately from those of the estimate.
    auto *sheet = Forms::get<frmNewPricePerSq>();
    QCOMPARE(sheet->ckTearoff->Value(), expected.tearOff ? 1 : 0);
    // Layers and sheathing matter to the worksheet only with tear-off, so they are not compared
    // without it.
    if (expected.tearOff) {
        QCOMPARE(sheet->cboLayers->ListIndex(), expected.layers);
        QCOMPARE(sheet->ckSheathing->Value(), expected.sheathing ? 1 : 0);
    }
    // An older file opens with tear-off clear. A job priced with tear-off then gets a different
    // panel price from the one saved, so equality is asked for only where tear-off was kept or had
    // not been chosen.
    if (kind == "saved" || !saved.tearOff)
        QCOMPARE(w->GridTotalPrice->TextMatrix(8, 4), price);
    // Checked a second time because opening the panel hands the options to the worksheet, and this
    // must not alter the estimate's own boxes.
    QCOMPARE(describe(shownOptions(w)), describe(expected));
    QCOMPARE(boxes.asked().size(), 0);
    unloadAllAnsweringNo();
}

// Supplies the program's main function for this test class. The .moc include after it is needed
// because a class with Q_OBJECT is declared in a .cpp file, where its generated code has to be
// compiled in the same unit.
TEGWELL_TEST_MAIN(tst_TEGDESK_reopen)
#include "tst_TEGDESK_reopen.moc"
