/*
 * Checks how documents are made, refused, reopened, stored and printed when a row of the estimate
 * window's document table is used. A test opens the estimate through open(), sets customer fields,
 * prices and globals, then calls ClickButtons(row) or clicks the table as a user would. Scripted
 * message boxes and prompts supply the answers and record what was asked, so they have to exist
 * before the action that asks. The outcome is read back from the global document flags, from which
 * of the two windows is visible, and from the writer's text. Those globals outlive a single test,
 * which is why the fixture is rebuilt for each opened estimate and some values are put back by
 * hand.
 */
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "documents/LibraryFile.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/PdfText.h"
#include "support/ScreenFit.h"
#include "support/TempFiles.h"
#include "ui/ScriptedPrompts.h"

#include <QtTest>

namespace {

// Indexed by table row minus one and compared character for character with gDocumentType, so the
// spelling is a stored value and not display text. The fifth entry differs from the word the user
// sees, which eachKindIsMade takes from its row name instead.
const char *const kTypes[] = {"Proposal", "Change Order", "Invoice", "Letter", "Certifaction"};

// Nothing of a new document: no flags, the estimate still in front.
bool nothingMade(TEGDESK *desk)
{
    // All five made flags are tested, not just the one for the row that was clicked, so a flag set
    // for the wrong kind is caught too. The windows count as well: a refusal has to leave the
    // estimate showing and the writer hidden.
    return !gDocumentOpen && !gDocNeedsSaving && !gProposalMade && !gChangeOrderMade && !gInvoiceMade
           && !gLetterMade && !gCertificationMade && gDocumentType.isEmpty() && desk->isVisible()
           && !Forms::get<frmRichText>()->isVisible();
}

// Rows count from 1 while the slots and kTypes count from 0: row 3 reads slot 2 and expects
// "Invoice". A row of 0 would index before both arrays.
bool made(TEGDESK *desk, int row)
{
    // The slot holds a pointer to the kind's flag, so the flag is read at the time of the call. A
    // making also has to swap the windows, the estimate going out of sight as the writer appears.
    return gDocumentOpen && gDocNeedsSaving && *TEGDESK::documentSlots()[std::size_t(row - 1)].made
           && gDocumentType == QLatin1String(kTypes[row - 1]) && !desk->isVisible()
           && Forms::get<frmRichText>()->isVisible();
}

} // namespace

// Qt Test calls the private slots itself, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The private helpers are not slots, so they are not
// run as tests.
class tst_TEGDESK_make : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every data row as well as after every plain test, including those
    // that failed part way.
    void cleanup();
    void requiredFields_data();
    void requiredFields();
    void eachKindIsMade_data();
    void eachKindIsMade();
    void missingPrice_data();
    void missingPrice();
    void proposalHeldAgainstTheTotalBid_data();
    void proposalHeldAgainstTheTotalBid();
    void storedDocumentReopened_data();
    void storedDocumentReopened();
    void invoiceAmountShownInCurrency();
    void failedMakeSetsNoFlags();
    void damagedTemplatesMakeNothing_data();
    void damagedTemplatesMakeNothing();
    void proposalFromTheDocumentManager();
    void proposalMadeFilledAndStored();
    void writerFrameStaysOnTheWorkArea_data();
    void writerFrameStaysOnTheWorkArea();
    void printedDocumentHoldsTheJobsOwnValues_data();
    void printedDocumentHoldsTheJobsOwnValues();

private:
    // Returns the window handed out by Forms, which callers use but must not delete. Each call
    // replaces the fixture, so pointers from an earlier call should not be kept.
    TEGDESK *open();
    void fillCustomer(TEGDESK *desk);
    // Owns the surroundings of the current test from open() until cleanup().
    std::unique_ptr<DeskFixture> m_fixture;
};

// The counter is put back here because eachKindIsMade sets it to 3 and relies on the making to
// clear it; a row that fails before that would pass the 3 on to the next test.
void tst_TEGDESK_make::cleanup()
{
    m_fixture.reset();
    gParagraphInserted = 0;
}

// Gives a test a fresh estimate window with an empty document table. The fixture comes first, then
// the data root, then the unpacked files, and only then the window, so that the window starts with
// its folders and templates in place.
TEGDESK *tst_TEGDESK_make::open()
{
    m_fixture = std::make_unique<DeskFixture>();
    // Job files go beside the data files, never into the real folders.
    gDataRoot = gMyPath;
    // The start unpacks every default file; the writer reads these.
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("Headings.rtf") || file.name == QLatin1String("Paragraphs.rtf")
            || file.name == QLatin1String("Sentences.dat"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    // An inactive window only warns here. Tests that ask hasFocus() can still fail because of it,
    // since Qt gives keyboard focus only within the active window.
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        qWarning("estimate window not active");
    desk->ClearDocGrid();
    return desk;
}

// Fills just enough for any row to be made without a question: the five name and address fields,
// and prices for rows 1 to 3. Rows 4 and 5, Letter and Certification, need no price. A test that
// wants something missing clears it after this call.
void tst_TEGDESK_make::fillCustomer(TEGDESK *desk)
{
    for (TextBox *t : {desk->txtFname, desk->txtLname, desk->txtAddress, desk->txtCompany, desk->txtJobAddress})
        t->setText(QStringLiteral("x"));
    for (int r = 1; r <= 3; ++r)
        desk->DocGrid->setTextMatrix(r, 1, QStringLiteral("$100.00"));
    // This cell is the total bid that a Proposal's price is held against. It equals the $100.00 in
    // row 1, so no question about a difference comes up.
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$100.00"));
}

// An empty message means that the document must be made without a box. saveBy 1 files by last name
// and asks for both names and the address; 0 files by company and asks for the company and both
// addresses; 2 and 3 ask for nothing. The focus column shows which empty field wins: last name
// before first name, and company before address before job address.
void tst_TEGDESK_make::requiredFields_data()
{
    QTest::addColumn<int>("saveBy");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("empty");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString byName = QStringLiteral("First Name, Last Name and Address required");
    // The double space before "required" belongs to the expected text, because the prompt is
    // compared exactly.
    const QString byCompany = QStringLiteral("Company Name, Company Address and Job Address  required");
    const QStringList all{"txtFname", "txtLname", "txtAddress", "txtCompany", "txtJobAddress"};
    QTest::newRow("last name, all empty") << 1 << 1 << all << byName << "Save by Last Name" << "txtLname";
    QTest::newRow("last name, names empty") << 1 << 2 << QStringList{"txtFname", "txtLname"} << byName
                                            << "Save by Last Name" << "txtLname";
    QTest::newRow("last name, first name empty") << 1 << 5 << QStringList{"txtFname"} << byName
                                                 << "Save by Last Name" << "txtFname";
    // Filing by last name must not look at the company fields, so leaving them empty changes
    // nothing.
    QTest::newRow("last name, company empty") << 1 << 3 << QStringList{"txtCompany", "txtJobAddress"} << ""
                                              << "" << "";
    QTest::newRow("company, all empty") << 0 << 3 << all << byCompany << "Save by Company Name" << "txtCompany";
    QTest::newRow("company, job address empty") << 0 << 1 << QStringList{"txtJobAddress"} << byCompany
                                                << "Save by Company Name" << "txtJobAddress";
    QTest::newRow("company, addresses empty") << 0 << 5 << QStringList{"txtJobAddress", "txtAddress"} << byCompany
                                              << "Save by Company Name" << "txtAddress";
    // A Letter is made even with all five fields empty, in the same mode that refuses a Proposal
    // in the first row.
    QTest::newRow("letter needs nothing") << 1 << 4 << all << "" << "" << "";
    QTest::newRow("suppliers need nothing") << 2 << 5 << all << "" << "" << "";
    QTest::newRow("personal needs nothing") << 3 << 2 << all << "" << "" << "";
    QTest::newRow("blanks are text") << 1 << 1 << QStringList{} << "" << "" << "";
}

void tst_TEGDESK_make::requiredFields()
{
    QFETCH(int, saveBy);
    QFETCH(int, row);
    QFETCH(QStringList, empty);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TEGDESK *desk = open();
    fillCustomer(desk);
    // The blanks depend on the row's name. If that row were renamed without changing this test,
    // the fields would keep their "x" and the row would pass without trying a blank.
    if (QTest::currentDataTag() == QLatin1String("blanks are text"))
        for (TextBox *t : {desk->txtFname, desk->txtLname, desk->txtAddress})
            t->setText(QStringLiteral(" "));
    // The strings are Qt object names. findChild() returns null for a name it doesn't find, so a
    // new row must use names that exist in the window.
    for (const QString &name : empty)
        desk->findChild<TextBox *>(name)->setText(QString());
    gSaveByMode = qint16(saveBy);
    ScriptedMessageBoxes boxes;
    desk->ClickButtons(row);
    if (message.isEmpty()) {
        QVERIFY(boxes.asked().isEmpty());
        QVERIFY(made(desk, row));
        return;
    }
    // QCOMPARE leaves the test function when it fails, so this count also protects the reads of
    // element 0 below.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, message);
    QCOMPARE(boxes.asked()[0].title, title);
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical);
    // Asks the window for its own focus widget, which Qt remembers even while the window is
    // inactive, so this check doesn't depend on activation.
    QCOMPARE(desk->focusWidget()->objectName(), focus);
    QVERIFY(nothingMade(desk));
}

// refreshLeft tells whether the writer's refresh button stays enabled after the making: it does
// for Proposal and Letter and is switched off for the other three. The row names double as the
// words expected in the closing question.
void tst_TEGDESK_make::eachKindIsMade_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("refreshLeft");
    QTest::newRow("Proposal") << 1 << true;
    QTest::newRow("Change Order") << 2 << false;
    QTest::newRow("Invoice") << 3 << false;
    QTest::newRow("Letter") << 4 << true;
    QTest::newRow("Certification") << 5 << false;
}

// The writer's close asks about the new document by the name the user
// knows it by, whatever its type is stored as.

void tst_TEGDESK_make::eachKindIsMade()
{
    QFETCH(int, row);
    QFETCH(bool, refreshLeft);
    TEGDESK *desk = open();
    fillCustomer(desk);
    gSaveByMode = 1;
    frmRichText *writer = Forms::get<frmRichText>();
    // These values are set to the opposite of what most kinds must leave behind, so a making that
    // forgets to reset one is noticed instead of passing on a default.
    writer->cmdSave->setEnabled(true);
    writer->cmdRefresh->setEnabled(true);
    gDocChanged = true;
    gParagraphInserted = 3;
    gParagraphMarkerUsed = true;
    desk->setWindowTitle(QStringLiteral("Tegwell - Whitfield"));
    ScriptedMessageBoxes boxes;
    desk->ClickButtons(row);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(made(desk, row));
    QVERIFY(!gDocChanged);
    QCOMPARE(gParagraphInserted, qint16(0));
    // Only the Proposal clears this flag; for the other kinds the value set above has to survive.
    QCOMPARE(gParagraphMarkerUsed, row != 1);
    QVERIFY(!writer->cmdSave->isEnabled());
    QCOMPARE(writer->cmdRefresh->isEnabled(), refreshLeft);
    QCOMPARE(writer->windowTitle(), QStringLiteral("Tegwell - Whitfield"));
    // Qt stacks override cursors, so one left over here would mean a busy cursor was set during
    // the making and not restored.
    QVERIFY(!QGuiApplication::overrideCursor());
    // The answer is queued only now because the making must not ask anything. No lets the writer
    // close without storing the document.
    boxes.push(MsgBoxResult::No);
    writer->close();
    QCOMPARE(boxes.asked().size(), 1);
    // For row 5 the expected text is "Save this new Certification?", taken from the row's name and
    // not from the stored type.
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this new %1?").arg(QTest::currentDataTag()));
}

// No has to lead back to the empty price cell, and Yes has to make the document without one.
void tst_TEGDESK_make::missingPrice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<MsgBoxResult>("answer");
    QTest::newRow("Proposal, No") << 1 << MsgBoxResult::No;
    QTest::newRow("Change Order, No") << 2 << MsgBoxResult::No;
    QTest::newRow("Invoice, Yes") << 3 << MsgBoxResult::Yes;
    QTest::newRow("Proposal, Yes skips the total-bid check") << 1 << MsgBoxResult::Yes;
}

void tst_TEGDESK_make::missingPrice()
{
    QFETCH(int, row);
    QFETCH(MsgBoxResult, answer);
    TEGDESK *desk = open();
    desk->cmdToolBar_Click(7);
    fillCustomer(desk);
    // Has to follow fillCustomer, which writes $100.00 to the same cell. With a total of $4,000.00
    // and no Proposal price the two differ, so the empty prompts list further down shows that Yes
    // really skips the total-bid question.
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$4,000.00"));
    gSaveByMode = 1;
    desk->DocGrid->setTextMatrix(row, 1, QString());
    ScriptedMessageBoxes boxes({answer});
    ScriptedPrompts prompts;
    desk->ClickButtons(row);
    QCOMPARE(boxes.asked().size(), 1);
    // The space before the question mark is part of the expected text, and the kind is named as it
    // is stored.
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("Continue without entering a price for this %1 ?").arg(QLatin1String(kTypes[row - 1])));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Price missing"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation);
    QVERIFY(prompts.asked().isEmpty());
    if (answer == MsgBoxResult::Yes) {
        QVERIFY(made(desk, row));
        // Going on without a price must leave the cell empty; neither a zero nor the total bid may
        // be filled in.
        QCOMPARE(desk->DocGrid->TextMatrix(row, 1), QString());
        return;
    }
    QVERIFY(nothingMade(desk));
    // After No the table stands on the missing price with its cell editor open and focused, so the
    // user can type the amount at once.
    QCOMPARE(desk->DocGrid->Row(), row);
    QCOMPARE(desk->DocGrid->Col(), 1);
    QVERIFY(desk->txtDocGrid->isVisible());
    QVERIFY(desk->txtDocGrid->hasFocus());
}

// The answers are 1 to keep the typed amount, 2 to take the calculated total and 3 to cancel. One
// cent is enough to be asked: $12,480.00 against $12,480.01. With answer 2 the cell becomes
// $12,480.01 and the Proposal is made; with 3 the cell stays and nothing is made.
void tst_TEGDESK_make::proposalHeldAgainstTheTotalBid_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("answer"); // 0: not asked
    QTest::addColumn<QString>("amountAfter");
    QTest::addColumn<bool>("isMade");
    QTest::newRow("equal") << false << "$12,480.00" << 0 << "$12,480.00" << true;
    QTest::newRow("a cent apart, OK keeps") << false << "$12,480.01" << 1 << "$12,480.00" << true;
    QTest::newRow("job cost price replaces") << false << "$12,480.01" << 2 << "$12,480.01" << true;
    QTest::newRow("cancel makes nothing") << false << "$9,000.00" << 3 << "$12,480.00" << false;
    QTest::newRow("detail: recap total replaces") << true << "$11,000.00" << 2 << "$11,000.00" << true;
    QTest::newRow("detail: equal") << true << "$12,480.00" << 0 << "$12,480.00" << true;
}

void tst_TEGDESK_make::proposalHeldAgainstTheTotalBid()
{
    QFETCH(bool, detail);
    QFETCH(QString, total);
    QFETCH(int, answer);
    QFETCH(QString, amountAfter);
    QFETCH(bool, isMade);
    TEGDESK *desk = open();
    fillCustomer(desk);
    gSaveByMode = 1;
    gDetailPricingMode = detail;
    // The recap has its rows only once detail pricing was chosen.
    if (detail) {
        // Grid rows and columns count from 0, so cell (7, 2) needs at least 8 rows and 3 columns.
        // Taking the larger value enlarges the grid without ever shrinking it.
        desk->gridMainRecap->setRows(std::max(desk->gridMainRecap->Rows(), 8));
        desk->gridMainRecap->setCols(std::max(desk->gridMainRecap->Cols(), 3));
        desk->gridMainRecap->setTextMatrix(7, 2, total);
    } else {
        // Confirms that row 7 doesn't exist outside detail pricing, so these rows also show that
        // the comparison works without a recap total.
        QVERIFY(desk->gridMainRecap->Rows() < 8);
    }
    // In detail mode the ordinary total is a decoy of $1.00. If the comparison used it instead of
    // the recap, the "detail: equal" row would be asked a question it doesn't expect.
    desk->Grid->setTextMatrix(13, 2, detail ? QStringLiteral("$1.00") : total);
    desk->DocGrid->setTextMatrix(1, 1, QStringLiteral("$12,480.00"));
    ScriptedPrompts prompts(answer ? QList<QVariant>{answer} : QList<QVariant>{});
    ScriptedMessageBoxes boxes;
    desk->ClickButtons(1);
    // Switched back before the first check, because a failing check returns at once and would
    // leave detail pricing on for later tests.
    gDetailPricingMode = false;
    QCOMPARE(prompts.asked().size(), answer ? 1 : 0);
    if (answer)
        QCOMPARE(prompts.asked()[0].box, QStringLiteral("MessageAction"));
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(desk->DocGrid->TextMatrix(1, 1), amountAfter);
    QCOMPARE(isMade ? made(desk, 1) : nothingMade(desk), true);
}

// librariesLeft tells whether the writer keeps its proposal list and refresh button enabled. That
// takes both a Proposal and a paragraph marker in its text; the Change Order row has the marker
// and still loses them.
void tst_TEGDESK_make::storedDocumentReopened_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("librariesLeft");
    QTest::newRow("Proposal with its paragraph marker") << 1 << true << true;
    QTest::newRow("Proposal without") << 1 << false << false;
    QTest::newRow("Change Order") << 2 << true << false;
    QTest::newRow("Letter") << 4 << false << false;
    QTest::newRow("Certification") << 5 << false << false;
}

// Sets the kind's saved flag, so that ClickButtons brings back the stored text instead of making a
// new document. The made flag therefore has to stay false although a document is open.
void tst_TEGDESK_make::storedDocumentReopened()
{
    QFETCH(int, row);
    QFETCH(bool, marker);
    QFETCH(bool, librariesLeft);
    TEGDESK *desk = open();
    fillCustomer(desk);
    gSaveByMode = 1;
    *TEGDESK::documentSlots()[std::size_t(row - 1)].saved = true;
    frmRichText *writer = Forms::get<frmRichText>();
    // The job's store holds the document in its kind's section.
    const QString document = marker ? QStringLiteral("Scope:\r\n#Paragraph_Marker\r\nThanks\r\n")
                                    : QStringLiteral("Scope:\r\nThanks\r\n");
    const QStringList ends{"xxEnd of Proposal", "xxEnd of Invoice", "xxEnd of Change Order", "xxEnd of Letter",
                           "xxEnd of Certificate"};
    // The store keeps its sections in another order than the table: Invoice comes before Change
    // Order. Row 2 therefore uses ends[2] and row 3 uses ends[1], while rows 4 and 5 use ends[3]
    // and ends[4].
    const QString ownEnd = ends[row == 1 ? 0 : row == 2 ? 2 : row == 3 ? 1 : row - 1];
    // A section is the text in front of its own end marker. For row 2 the store reads Proposal
    // marker, Invoice marker, document, Change Order marker, and then the last two markers, so
    // reading the wrong section would give no text.
    QString store;
    for (const QString &end : ends)
        store += (end == ownEnd ? document : QString()) + end + QStringLiteral("\r\n");
    writer->rtbRoof->setText(store);
    // An empty writer: text it held would be asked about first.
    writer->myrtf1->setText(QString());
    writer->cboProposal->setEnabled(true);
    writer->cmdRefresh->setEnabled(true);
    // The two windows get different titles, so the check below can tell a title taken over from
    // the estimate from one left alone.
    writer->setWindowTitle(QStringLiteral("before"));
    desk->setWindowTitle(QStringLiteral("Tegwell - Whitfield"));
    gDocNeedsSaving = true;
    gDocChanged = true;
    ScriptedMessageBoxes boxes;
    desk->ClickButtons(row);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(gDocumentType, QLatin1String(kTypes[row - 1]));
    QVERIFY(gDocumentOpen);
    QVERIFY(gDocTextChanged);
    QVERIFY(!gDocChanged);
    // The flag was set to true beforehand: reopening a Proposal leaves it so, while the other
    // kinds clear it.
    QCOMPARE(gDocNeedsSaving, row == 1);
    QVERIFY(!*TEGDESK::documentSlots()[std::size_t(row - 1)].made);
    QVERIFY(!desk->isVisible());
    QVERIFY(writer->isVisible());
    QCOMPARE(writer->cboProposal->isEnabled(), librariesLeft);
    QCOMPARE(writer->cmdRefresh->isEnabled(), librariesLeft);
    QCOMPARE(writer->windowTitle(), librariesLeft ? QStringLiteral("before") : QStringLiteral("Tegwell - Whitfield"));
    QVERIFY(writer->myrtf1->Text().contains(QStringLiteral("Scope:")));
    if (marker && row == 1)
        QCOMPARE(writer->myrtf1->SelText(), QStringLiteral("#Paragraph_Marker"));
}

// An amount typed as a bare number is written back to the table as currency once the Invoice is
// made: "1200" becomes "$1,200.00".
void tst_TEGDESK_make::invoiceAmountShownInCurrency()
{
    TEGDESK *desk = open();
    fillCustomer(desk);
    gSaveByMode = 1;
    desk->DocGrid->setTextMatrix(3, 1, QStringLiteral("1200"));
    desk->ClickButtons(3);
    QVERIFY(made(desk, 3));
    QCOMPARE(desk->DocGrid->TextMatrix(3, 1), QStringLiteral("$1,200.00"));
}

// An Invoice amount too large for Currency stops the making: the box says
// so, the estimate stays in front and no flag claims a document.
void tst_TEGDESK_make::damagedTemplatesMakeNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("cutAt"); // the file ends just before this
    QTest::addColumn<QByteArray>("lost");  // or this marker is spelled otherwise
    QTest::addColumn<QString>("said");     // what the box says after the file's name
    // Stops before the byte offset, so the rows don't depend on the exact length of the templates.
    const QString cut = QStringLiteral("\" cannot be read: the file is damaged or incomplete: it is cut short: it ends "
                                       "at byte ");
    QTest::newRow("Proposal, file cut before its marker") << 1 << QByteArray("xxEnd of Proposal") << QByteArray() << cut;
    QTest::newRow("Invoice, file cut before its marker") << 3 << QByteArray("xxEnd of Invoice") << QByteArray() << cut;
    QTest::newRow("Letter, its marker edited") << 4 << QByteArray() << QByteArray("xxEnd of Letter")
                                               << " is damaged: the marker \"xxEnd of Letter\" is missing";
    // The Certification's text follows the Letter's end marker, so losing that marker spoils the
    // Certification although its own marker is intact.
    QTest::newRow("Certification, the marker before it edited")
        << 5 << QByteArray() << QByteArray("xxEnd of Letter") << " is damaged: the marker \"xxEnd of Letter\" is missing";
    // Neither: the file grows past what a box takes, with paragraph breaks.
    QTest::newRow("Proposal, file too large") << 1 << QByteArray() << QByteArray()
                                              << "\" cannot be read: it is too large to open (41.01 MB; at most 41 MB).";
}

void tst_TEGDESK_make::damagedTemplatesMakeNothing()
{
    QFETCH(int, row);
    QFETCH(QByteArray, cutAt);
    QFETCH(QByteArray, lost);
    QFETCH(QString, said);
    TEGDESK *desk = open();
    fillCustomer(desk);
    gSaveByMode = 1;
    // The copy that open() unpacked is altered on disk, and this has to happen before the click
    // that makes the document.
    const QString headings = gMyPath + QStringLiteral("/Headings.rtf");
    QByteArray file = fileBytes(headings);
    if (!cutAt.isEmpty())
        file.truncate(file.indexOf(cutAt));
    else if (!lost.isEmpty())
        file.replace(lost, "End of it");
    else
        file.insert(file.lastIndexOf('}'), QByteArray("\\par\r\n").repeated(LibraryFile::kMaxBytes / 6 + 1));
    putFile(headings, file);
    const QString log = gDataRoot + QStringLiteral("/error.log");
    // An earlier log is removed, so the text found at the end can only come from this click.
    QFile::remove(log);
    ScriptedMessageBoxes boxes;
    clickCell(desk->DocGrid, row, 4);
    QCOMPARE(boxes.asked().size(), 1);
    // A file cut short is not read at all; a marker lost is found missing.
    const QString name = said.startsWith(QLatin1Char(' ')) ? headings : QLatin1Char('"') + headings;
    QVERIFY2(boxes.asked()[0].prompt.contains(QStringLiteral("The templates file ") + name + said),
             qPrintable(boxes.asked()[0].prompt));
    QVERIFY(nothingMade(desk));
    QVERIFY(fileBytes(log).contains(said.startsWith(QLatin1Char(' ')) ? "damaged" : "cannot be read"));
}

// The 20-digit amount fails in the middle of making an Invoice. The error box must be the only
// one, no flag may stay set, and the cell keeps the digits as typed instead of being turned into
// currency.
void tst_TEGDESK_make::failedMakeSetsNoFlags()
{
    TEGDESK *desk = open();
    fillCustomer(desk);
    gSaveByMode = 1;
    desk->DocGrid->setTextMatrix(3, 1, QStringLiteral("99999999999999999999"));
    ScriptedMessageBoxes boxes;
    desk->ClickButtons(3);
    QCOMPARE(boxes.asked().size(), 1);
    // Only the beginning is compared, which ties the test to the routine that failed but not to
    // the wording of the error.
    QVERIFY(boxes.asked()[0].prompt.startsWith(QStringLiteral("Sub MakeInvoice6 ")));
    QVERIFY(nothingMade(desk));
    QCOMPARE(desk->DocGrid->TextMatrix(3, 1), QStringLiteral("99999999999999999999"));
}

// Document Manager -> Proposal -> writer, as the user does it.
void tst_TEGDESK_make::proposalFromTheDocumentManager()
{
    TEGDESK *desk = open();
    gSaveByMode = 1;
    QTest::keyClicks(desk->txtFname, QStringLiteral("Dana"));
    QTest::keyClicks(desk->txtLname, QStringLiteral("Whitfield"));
    QTest::keyClicks(desk->txtAddress, QStringLiteral("418 Alder Lane"));
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$12,480.00"));
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(desk->PicCreateDocuments->isVisible());
    // Clicking the first column of the Proposal row brings the total bid into its price cell. The
    // two amounts are then equal, so the click on column 4 makes the document without a question.
    clickCell(desk->DocGrid, 1, 0);
    QCOMPARE(desk->DocGrid->TextMatrix(1, 1), QStringLiteral("$12,480.00"));
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    clickCell(desk->DocGrid, 1, 4);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(prompts.asked().isEmpty());
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(made(desk, 1));
    QCOMPARE(writer->windowTitle(), desk->windowTitle());
    // The writer's starting copy has to match the text just made; otherwise a new document would
    // already differ from its own starting point.
    QVERIFY(writer->mStartLengthMyrtf1 == writer->myrtf1->TextModel());
}

// The user's whole path: fill the customer, make the Proposal from the
// shipped headings, and keep it with the job on closing the writer.
void tst_TEGDESK_make::proposalMadeFilledAndStored()
{
    TEGDESK *desk = open();
    gSaveByMode = 1;
    const QList<QPair<TextBox *, QString>> typed{
        {desk->txtFname, "Dana"},         {desk->txtLname, "Whitfield"},     {desk->txtCompany, "Whitfield Property Group"},
        {desk->txtAddress, "418 Alder Lane"}, {desk->txtCity, "Medford"},   {desk->txtState, "OR"},
        {desk->txtZip, "97501"},          {desk->txtJobAddress, "22 Canyon Rd"}, {desk->txtJobCity, "Ashland"},
        {desk->txtPlanNumber, "P-14"},    {desk->txtLotNumber, "Lot 7"}};
    for (const auto &[box, text] : typed)
        QTest::keyClicks(box, text);
    // Set directly because setText replaces what the box holds, while typed keys would be added to
    // it.
    desk->txtdate->setText(QStringLiteral("3/7/2025"));
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$12,480.00"));
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    clickCell(desk->DocGrid, 1, 0);
    // The one Yes is meant for the question on closing. The check after the making confirms that
    // it hasn't been used up by then.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    ScriptedPrompts prompts;
    clickCell(desk->DocGrid, 1, 4);
    QVERIFY(boxes.asked().isEmpty());
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(made(desk, 1));
    const QString text = writer->myrtf1->Text();
    // Filed by last name, the job location is the customer's own address, 418 Alder Lane in
    // Medford, although 22 Canyon Rd was typed as the job address.
    QVERIFY2(text.contains(QStringLiteral("PROPOSAL\r\n3/7/2025\r\n\r\nDana Whitfield\r\n418 Alder Lane\r\n"
                                          "Medford,OR 97501\r\n\r\nJob location: 418 Alder Lane, Medford,OR 97501\r\n"
                                          "Plan / Lot: P-14 Lot 7")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("for the sum of: $12,480.00")));
    // A new Proposal keeps its paragraph marker in the text; it is the place that a reopened
    // Proposal selects.
    QVERIFY(text.contains(QStringLiteral("#paragraph_marker"), Qt::CaseInsensitive));
    QVERIFY(!gProposalSaved);

    writer->close();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this new Proposal?"));
    QVERIFY(gProposalSaved);
    QVERIFY(!gDocNeedsSaving);
    const QString store = writer->rtbRoof->Text();
    // The Proposal is the first section of the store, so everything in front of its end marker
    // belongs to it. The position must be above 0: -1 would mean no marker and 0 an empty section.
    const int end = int(store.indexOf(QStringLiteral("xxEnd of Proposal")));
    QVERIFY(end > 0);
    QVERIFY(store.left(end).contains(QStringLiteral("Dana Whitfield\r\n418 Alder Lane")));
    QVERIFY(store.left(end).contains(QStringLiteral("for the sum of: $12,480.00")));
}

// Combines three screens with nine ways of opening the writer, 27 rows in all. The path text is
// more than a label, since the test works out from it what to press or click.
void tst_TEGDESK_make::writerFrameStaysOnTheWorkArea_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("path");
    const QList<std::pair<const char *, QSize>> screens{
        {"1024x768", QSize(1024, 768)},
        // 1280x800 at a 1.25 scale, in device-independent pixels.
        {"1280x800 at 120 dpi", QSize(1024, 640)},
        {"1366x768", QSize(1366, 768)}};
    const QStringList paths{"Ctrl+Z",  "writer button", "Proposal",          "Change Order",
                            "Invoice", "Letter",        "Certification",     "Invoice, price missing, Yes",
                            "stored Proposal reopened"};
    for (const auto &[name, size] : screens)
        for (const QString &path : paths)
            QTest::addRow("%s, %s", name, qPrintable(path)) << size << path;
}

// Whichever way the writer opens, its frame, title bar and close box
// included, lies on the work area; the estimate is out of sight.
void tst_TEGDESK_make::writerFrameStaysOnTheWorkArea()
{
    QFETCH(QSize, screen);
    QFETCH(QString, path);
    // Set up before open(), so both windows are shown and placed with this screen in force, and
    // kept until the end because its area is what the writer is measured against.
    const ScreenFit::FramedScreen framed(screen);
    TEGDESK *desk = open();
    gSaveByMode = 1;
    QTest::keyClicks(desk->txtFname, QStringLiteral("Dana"));
    QTest::keyClicks(desk->txtLname, QStringLiteral("Whitfield"));
    QTest::keyClicks(desk->txtAddress, QStringLiteral("418 Alder Lane"));
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$12,480.00"));
    // The Yes is used only by the path with the missing price. The other paths have prices equal
    // to the total bid and must ask nothing.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    ScriptedPrompts prompts;
    if (path == QLatin1String("Ctrl+Z")) {
        QTest::keyClick(desk, Qt::Key_Z, Qt::ControlModifier);
    } else if (path == QLatin1String("writer button")) {
        QTest::mouseClick(desk->cmdToolBar[8], Qt::LeftButton);
    } else {
        QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(desk->PicCreateDocuments->isVisible());
        const QStringList rows{"Proposal", "Change Order", "Invoice", "Letter", "Certification"};
        // The part before the first comma picks the row: "Invoice, price missing, Yes" gives
        // "Invoice", index 2, row 3. An unknown text gives -1 + 1 = 0, which the check below
        // rejects; the stored path isn't in the list either, so it sets its row itself.
        int row = int(rows.indexOf(path.section(QLatin1Char(','), 0, 0))) + 1;
        if (path.startsWith(QLatin1String("stored"))) {
            row = 1;
            gProposalSaved = true;
            Forms::get<frmRichText>()->rtbRoof->setText(QStringLiteral("Scope:\r\nThanks\r\nxxEnd of Proposal\r\n"));
        }
        QVERIFY(row >= 1);
        const bool priced = !path.contains(QLatin1String("price missing"));
        for (int r = 1; r <= 3; ++r)
            desk->DocGrid->setTextMatrix(r, 1, priced ? QStringLiteral("$12,480.00") : QString());
        clickCell(desk->DocGrid, row, 4);
        QCOMPARE(boxes.asked().size(), priced ? 0 : 1);
    }
    // Lets pending show, resize and layout events run, so the geometry read below is final.
    QCoreApplication::processEvents();
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(writer->isVisible());
    QVERIFY(!desk->isVisible());
    const QStringList off = ScreenFit::offScreen(writer, framed.area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    // Both rectangles are mapped into the writer's coordinates first. QRect::right() and bottom()
    // name the last pixel inside, so in a window 1000 wide the margin has to end at column 999.
    const QRect shade(writer->imgMargin->mapTo(writer, QPoint(0, 0)), writer->imgMargin->size());
    QCOMPARE(shade.right(), writer->width() - 1);
    // The document ends above the window's bottom edge, clear of the notice strip's row.
    const QRect box(writer->myrtf1->mapTo(writer, QPoint(0, 0)), writer->myrtf1->size());
    QVERIFY2(box.bottom() < writer->height(), qPrintable(QStringLiteral("box ends at %1 in %2").arg(box.bottom()).arg(writer->height())));
}

// The amounts belong together: a Proposal of $5,000.00 and a change order of $300.00 make a new
// contract amount of $5,300.00, which is also what the Invoice asks for. Filed by company, the
// certification names the job address and the company; filed by last name, it names the customer's
// address and full name.
void tst_TEGDESK_make::printedDocumentHoldsTheJobsOwnValues_data()
{
    QTest::addColumn<bool>("byCompany");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("fileName"); // the one the PDF's file dialog suggests
    const QStringList invoice{"Amount due: $5,300.00"};
    const QStringList proposal{"for the sum of: $5,000.00"};
    const QStringList changeOrder{"Original contract amount: $5,000.00", "Amount of this change order: $300.00",
                                  "New contract amount: $5,300.00"};
    QTest::newRow("invoice, filed by company") << true << 3 << invoice << "Invoice.pdf";
    QTest::newRow("invoice, filed by last name") << false << 3 << invoice << "Invoice.pdf";
    QTest::newRow("proposal, filed by company") << true << 1 << proposal << "Proposal.pdf";
    QTest::newRow("change order, filed by company") << true << 2 << changeOrder << "Change Order.pdf";
    QTest::newRow("change order, filed by last name") << false << 2 << changeOrder << "Change Order.pdf";
    // The default certification names where the work was done.
    QTest::newRow("certification, filed by company")
        << true << 5 << QStringList{"the roofing work at 22 Canyon Rd, Ashland for Whitfield Property Group,"}
        << "Certification.pdf";
    QTest::newRow("certification, filed by last name")
        << false << 5 << QStringList{"the roofing work at 418 Alder Lane, Medford,OR 97501 for Dana Whitfield,"}
        << "Certification.pdf";
}

// Amounts typed in the Document Manager, the document made by its
// Create/See cell and printed to PDF from the writer's File menu: what
// reaches paper is the document's own amount and the job's own place,
// however the job is filed, and no marker.
void tst_TEGDESK_make::printedDocumentHoldsTheJobsOwnValues()
{
    QFETCH(bool, byCompany);
    QFETCH(int, row);
    QFETCH(QStringList, printed);
    QFETCH(QString, fileName);
    TEGDESK *desk = open();
    // The filing mode is chosen with the option button, as a user would, and the next line
    // confirms which number it sets: 0 for company, 1 for last name.
    QTest::mouseClick(byCompany ? desk->optCompany : desk->optLastName, Qt::LeftButton);
    QCOMPARE(gSaveByMode, qint16(byCompany ? 0 : 1));
    const QList<QPair<TextBox *, QString>> typed{
        {desk->txtFname, "Dana"},     {desk->txtLname, "Whitfield"},       {desk->txtCompany, "Whitfield Property Group"},
        {desk->txtAddress, "418 Alder Lane"}, {desk->txtJobAddress, "22 Canyon Rd"},
        {desk->txtCity, "Medford"},           {desk->txtState, "OR"},
        {desk->txtZip, "97501"},              {desk->txtJobCity, "Ashland"}};
    for (const auto &[box, text] : typed)
        QTest::keyClicks(box, text);
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$5,000.00"));
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(desk->PicCreateDocuments->isVisible());
    // The amounts go through the cell editor as bare digits and are taken over with Return. Both
    // have to be in place before the Invoice row is clicked, because its amount is their sum: 5000
    // + 300 gives $5,300.00.
    for (const auto &[r, amount] : {std::pair{1, "5000"}, std::pair{2, "300"}}) {
        clickCell(desk->DocGrid, r, 1);
        QTest::keyClicks(desk->txtDocGrid, QLatin1String(amount));
        QTest::keyClick(desk->txtDocGrid, Qt::Key_Return);
    }
    clickCell(desk->DocGrid, 3, 0);
    QCOMPARE(desk->DocGrid->TextMatrix(3, 1), QStringLiteral("$5,300.00"));
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    ScriptedPrompts prompts;
    clickCell(desk->DocGrid, row, 4);
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(made(desk, row));

    // The folder and the PDF in it are deleted when this object goes out of scope, so the file has
    // to be read back before the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    Printers::setDevice(std::make_shared<PdfPrinterDevice>());
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(pdf)});
    const bool chosen = clickMenu(writer, writer->menuBar()->actions().at(0)->menu(),
                                    writer->findChild<QAction *>(QStringLiteral("xxxmnuPrint")));
    // The recording device is put back before the result is checked. A failing check returns at
    // once and would otherwise leave the PDF device in place for later tests.
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    QVERIFY(chosen);
    QCOMPARE(dialogs.asked().size(), 1);
    // The scripted answer decides where the PDF goes; this checks the name that the dialog
    // suggested, which follows the kind of document.
    QCOMPARE(dialogs.asked()[0].file.fileName, fileName);
    const PdfReadBack back = pdfText(pdf);
    QVERIFY2(back.ran && back.errors.isEmpty(), qPrintable(back.errors));
    // Collects the expected strings that are absent from the PDF's text, so a failure lists all of
    // them together with what was printed.
    const QStringList missing = missingFrom(back.text, printed);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'|') + QStringLiteral("\n") + back.text));
    // The placeholder must have been replaced by the job's place before printing, in whatever
    // letter case the template spells it.
    QVERIFY2(!back.text.contains(QStringLiteral("#JobAddressCity"), Qt::CaseInsensitive), qPrintable(back.text));
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// here, after the class it refers to.
TEGWELL_TEST_MAIN(tst_TEGDESK_make)
#include "tst_TEGDESK_make.moc"
