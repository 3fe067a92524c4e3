/*
 * Exercises the path of a document from the editing box myrtf1 into the store box rtbRoof, on into
 * the job file, and back. CopyMyrtf1_To_rtbRoof files the text under the kind named in
 * gDocumentType, LoadSavedDocument brings a kind back into myrtf1, and SaveDocument stores and
 * writes the job. The first tests call these directly; the later ones go through menus, keys and
 * grid clicks, with message boxes answered from a script. The kind and the saved flags are
 * globals, so a test sets the kind before it stores, and init clears the flags.
 */
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfModel.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/DocumentFlags.h"
#include "support/ActiveWindow.h"
#include "support/FreshRun.h"
#include "support/FullDisk.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/ParagraphLooks.h"
#include "support/ReadOnlyFile.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QDir>
#include <QMenuBar>
#include <QtTest>

// The job's documents store inside the writer: its layout, storing and
// reopening each kind, refusals, the job save and the printed marks.
class tst_frmRichText_store : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void letterIntoAnEmptyStore();
    void kindsSideBySide();
    void formattingAndPicturesGoAlong();
    void refusesADocumentHoldingAMarker_data();
    void refusesADocumentHoldingAMarker();
    void lostMarkersAreReported_data();
    void lostMarkersAreReported();
    void savingStoresAndSavesTheJob();
    void printedMarks_data();
    void printedMarks();
    void storeTestsForTheClose_data();
    void storeTestsForTheClose();
    void failedSaveLeavesTheDocumentUnsaved();
    void newAsksAboutTheWritersDocument();
    void lastLineKeepsItsFormat_data();
    void lastLineKeepsItsFormat();
    void jobCommandsAskAboutTheWritersDocument_data();
    void jobCommandsAskAboutTheWritersDocument();
    void createSeeAsksAboutTheWritersDocument_data();
    void createSeeAsksAboutTheWritersDocument();
    void gridClickKeepsAReopenedEditAsked();
    void editAfterARefusedPrintedSaveIsAsked_data();
    void editAfterARefusedPrintedSaveIsAsked();

private:
    std::unique_ptr<DeskFixture> m_desk;
    // Holds the time at which the documents are saved and printed, so the expected dates can be
    // written as plain text.
    std::unique_ptr<Clock::FixedClock> m_clock;
    // Not owned here. It has to be fetched again from Forms after a step that may unload the
    // writer, such as File > New, opening a job or a fresh run.
    frmRichText *w = nullptr;
    RichTextBox *store() const { return w->rtbRoof; }
    // The kind goes in first because the copy picks its section by it. This stores without
    // SaveDocument, so no job file is written.
    void storeAs(const QString &type, const QString &text)
    {
        gDocumentType = type;
        w->myrtf1->setText(text);
        w->CopyMyrtf1_To_rtbRoof();
    }
    // Replaces whatever myrtf1 holds; the result is the box's text after the load, empty when
    // nothing was stored for the kind.
    QString reopened(const QString &type)
    {
        w->LoadSavedDocument(type);
        return w->myrtf1->Text();
    }
    // The order is that of the rows 1 to 5 in the documents grid, not of the store, where Invoice
    // comes before Change Order.
    static QList<bool> savedFlags()
    {
        return {gProposalSaved, gChangeOrderSaved, gInvoiceSaved, gLetterSaved, gCertificationSaved};
    }
    // Gives bare file names; callers put gDataRoot in front to open one.
    static QStringList jobFiles() { return QDir(gDataRoot).entryList({QStringLiteral("*.bid")}, QDir::Files); }
    // Comparing the whole list of titles also shows that no further box came up.
    static QStringList titles(const ScriptedMessageBoxes &boxes)
    {
        QStringList asked;
        for (const AskedBox &b : boxes.asked())
            asked << b.title;
        return asked;
    }
    // The job saved by File > Save, as the user saves it; its file's path.
    QString savedJob();
    // A new Proposal made from the Document Manager, a line typed in it.
    void proposalWithALine();
};

namespace {
// A marker closes its section. A letter thus lies between the line end after "xxEnd of Change
// Order" and the "xxEnd of Letter" that follows it, and the last marker has no line end.
const QString kEmpty = QStringLiteral(
    "xxEnd of Proposal\r\nxxEnd of Invoice\r\nxxEnd of Change Order\r\nxxEnd of Letter\r\nxxEnd of Certificate");
}

void tst_frmRichText_store::init()
{
    m_desk = std::make_unique<DeskFixture>();
    // jobFiles looks under gDataRoot, so the jobs these tests save are counted in this folder.
    gDataRoot = gMyPath;
    gAutoFlashBidUpdates = false;
    // This day shows up as 3/7/2025 in the grid's saved column and as 03/07/2025 in the printed
    // dates.
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
    clearDocumentFlags();
    Forms::get<TEGDESK>();
    w = Forms::get<frmRichText>();
}

void tst_frmRichText_store::cleanup()
{
    // The desk goes before the clock, so its teardown still runs at the fixed time.
    m_desk.reset();
    m_clock.reset();
}

void tst_frmRichText_store::letterIntoAnEmptyStore()
{
    storeAs(QStringLiteral("Letter"), QStringLiteral("Dear Dana,\r\nThanks."));
    // The first copy lays down the five markers by itself. "Thanks." runs straight into its
    // marker: a line break put between them would come back as part of the letter.
    QCOMPARE(store()->Text(), QStringLiteral("xxEnd of Proposal\r\nxxEnd of Invoice\r\nxxEnd of Change Order\r\n"
                                             "Dear Dana,\r\nThanks.xxEnd of Letter\r\nxxEnd of Certificate"));
    QCOMPARE(savedFlags(), (QList<bool>{false, false, false, true, false}));
    // The RTF bytes are compared as well, since equal plain text could hide changed fonts or
    // paragraph settings.
    QCOMPARE(store()->TextRTFBytes(), fileBytes(QStringLiteral(TEGWELL_FIXTURES "/documents/StoreLetter.rtf")));
    // Copying leaves the caret at the start of the document with nothing selected.
    QCOMPARE(w->myrtf1->SelStart(), 0);
    QCOMPARE(w->myrtf1->SelLength(), 0);
    // Reopening and storing, again and again, leaves the store as it was.
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(reopened(QStringLiteral("Letter")), QStringLiteral("Dear Dana,\r\nThanks."));
        w->CopyMyrtf1_To_rtbRoof();
        QCOMPARE(store()->TextRTFBytes(), fileBytes(QStringLiteral(TEGWELL_FIXTURES "/documents/StoreLetter.rtf")));
    }
}

void tst_frmRichText_store::kindsSideBySide()
{
    // The kinds are stored out of store order, so their places must come from the markers.
    // "Certifaction" is the spelling the store knows; the end of this test shows the other one
    // being ignored.
    storeAs(QStringLiteral("Certifaction"), QStringLiteral("Cert"));
    storeAs(QStringLiteral("Proposal"), QStringLiteral("P one\r\nP two\r\n"));
    // An empty document still counts as saved: its flag goes up although its section holds no
    // text.
    storeAs(QStringLiteral("Letter"), QString());
    storeAs(QStringLiteral("Invoice"), QStringLiteral("I\r\n\r\nI2"));
    storeAs(QStringLiteral("Change Order"), QStringLiteral("C"));
    // The proposal's own final line break is kept, so its marker starts a line, while "I2" and the
    // invoice's marker share one.
    QCOMPARE(store()->Text(), QStringLiteral("P one\r\nP two\r\nxxEnd of Proposal\r\nI\r\n\r\nI2xxEnd of Invoice\r\n"
                                             "CxxEnd of Change Order\r\nxxEnd of Letter\r\nCertxxEnd of Certificate"));
    QCOMPARE(savedFlags(), (QList<bool>{true, true, true, true, true}));
    QCOMPARE(reopened(QStringLiteral("Proposal")), QStringLiteral("P one\r\nP two\r\n"));
    QCOMPARE(reopened(QStringLiteral("Invoice")), QStringLiteral("I\r\n\r\nI2"));
    QCOMPARE(reopened(QStringLiteral("Change Order")), QStringLiteral("C"));
    QCOMPARE(reopened(QStringLiteral("Letter")), QString());
    QCOMPARE(reopened(QStringLiteral("Certifaction")), QStringLiteral("Cert"));
    // This test does not show the writer itself; after the reopenings it is expected on screen.
    QVERIFY(w->isVisible());

    // A second copy replaces the first; the others stay as they were.
    storeAs(QStringLiteral("Invoice"), QStringLiteral("Paid in full"));
    QCOMPARE(store()->Text(), QStringLiteral("P one\r\nP two\r\nxxEnd of Proposal\r\nPaid in fullxxEnd of Invoice\r\n"
                                             "CxxEnd of Change Order\r\nxxEnd of Letter\r\nCertxxEnd of Certificate"));
    // The shown spelling is no stored kind: nothing goes in, nothing comes out.
    const QByteArray before = store()->TextRTFBytes();
    storeAs(QStringLiteral("Certification"), QStringLiteral("shown name"));
    QCOMPARE(store()->TextRTFBytes(), before);
    QCOMPARE(reopened(QStringLiteral("Certification")), QString());
}

void tst_frmRichText_store::formattingAndPicturesGoAlong()
{
    // A centred bold heading, a picture and a line with italic words, in two fonts and two sizes.
    // \fs counts half points, so \fs28 is 14 pt and \fs20 is 10 pt.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
        "\\pard\\qc\\f1\\fs28\\b PROPOSAL\\b0\\par{\\pict\\pngblip\\picwgoal720\\pichgoal480 "
        "89504e470d0a1a0a0000000d4948445200000030000000200802000000dbb66c4b000000964944415478daedd3b10d80300c"
        "44d13f496a6a6a6a866030c6a1660d6a8680820e1420b19d4860ebeae8e962b369ccd88423f2a750d4a89850a14c7d7b44ce"
        "4251a36242fe47f73107c58ab926cf840545c2c2549361427763e45b855d3179555186f29e4561cda309eb8d49dd2a4a16f3"
        "a62a6a51622caa6b4ea6e895adcb6c9ae4b37790837e091aba708d831ce420077d15546b76fc20b656e8e0da690000000049"
        "454e44ae426082}\\par\\pard\\f0\\fs20\\i Tear off\\i0  and reroof\\par}");
    gDocumentType = QStringLiteral("Proposal");
    w->myrtf1->setTextRTF(rtf);
    // Taken from the box after loading, because the box writes its own RTF, which need not match
    // the string above. The round trip is held against this.
    const QByteArray made = w->myrtf1->TextRTFBytes();
    // storeAs would go through setText and lose the formatting, so the copy is called directly
    // here.
    w->CopyMyrtf1_To_rtbRoof();
    // What looks like RTF in typed text stays text.
    storeAs(QStringLiteral("Letter"), QStringLiteral("{\\rtf1\\b Smith}\\par Co"));
    // A picture stands in the plain text as one character, kPictureChar, on its own line.
    QCOMPARE(reopened(QStringLiteral("Proposal")), QStringLiteral("PROPOSAL\r\n") + QChar(rtf::kPictureChar)
                                                       + QStringLiteral("\r\nTear off and reroof"));
    QCOMPARE(w->myrtf1->TextRTFBytes(), made);
    QCOMPARE(reopened(QStringLiteral("Letter")), QStringLiteral("{\\rtf1\\b Smith}\\par Co"));
    // The first five characters are "{\rtf". They must be plain, which shows that the typed \b was
    // kept as letters and not carried out.
    w->myrtf1->setSelLength(5);
    QCOMPARE(w->myrtf1->SelBold(), std::optional<bool>(false));
}

void tst_frmRichText_store::refusesADocumentHoldingAMarker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("its own marker") << "see xxEnd of Letter above" << true;
    // The marker of a different kind is refused too, and capitals make no difference.
    QTest::newRow("another kind's, in capitals") << "XXEND OF PROPOSAL" << true;
    QTest::newRow("the last marker") << "Done.\r\nxxEnd of Certificate" << true;
    // The words "xxEnd of" alone are no reason to refuse; the text has to name one of the store's
    // five markers.
    QTest::newRow("a designer's unnamed marker") << "xxEnd of Section 2" << false;
}

void tst_frmRichText_store::refusesADocumentHoldingAMarker()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    TEGDESK *desk = Forms::get<TEGDESK>();
    // With the customer filled in, the save cannot stop at the "Save by Last Name" box, so a
    // refusal here comes from the text.
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    // A document already in the store gives the refused save something it could damage.
    storeAs(QStringLiteral("Proposal"), QStringLiteral("Kept proposal\r\n"));
    const QByteArray before = store()->TextRTFBytes();
    gProposalSaved = false;
    gDocumentType = QStringLiteral("Letter");
    w->myrtf1->setText(text);
    ScriptedMessageBoxes boxes;
    w->SaveDocument();
    QCOMPARE(gLastSaveSucceeded, !refused);
    QCOMPARE(gLetterSaved, !refused);
    // An accepted text reaches the job file in the same call; a refused one leaves no file behind.
    QCOMPARE(jobFiles().size(), refused ? 0 : 1);
    if (!refused)
        return;
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Document not saved"));
    QVERIFY(boxes.asked()[0].prompt.contains(QLatin1String("xxEnd of")));
    // The store must be unchanged to the byte, and the text stays in the writer for the user to
    // correct.
    QCOMPARE(store()->TextRTFBytes(), before);
    QCOMPARE(w->myrtf1->Text(), text);
    QVERIFY(w->isVisible());
}

void tst_frmRichText_store::lostMarkersAreReported_data()
{
    QTest::addColumn<QString>("storeText");
    QTest::addColumn<QString>("type");
    QTest::newRow("end marker lost") << QString(kEmpty).replace("xxEnd of Letter", "End of Letter") << "Letter";
    // A letter begins after the change order's marker, so losing that one hides where the letter
    // starts.
    QTest::newRow("start marker lost") << QString(kEmpty).replace("xxEnd of Change Order", "Change") << "Letter";
    // The invoice's end comes before the proposal's marker that should open its section, so the
    // section would end before it begins.
    QTest::newRow("markers out of order") << "xxEnd of Invoice\r\nxxEnd of Proposal" << "Invoice";
}

void tst_frmRichText_store::lostMarkersAreReported()
{
    QFETCH(QString, storeText);
    QFETCH(QString, type);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    // The damaged text is put straight into the store, as the copy itself would write whole
    // markers.
    store()->setText(storeText);
    const QByteArray before = store()->TextRTFBytes();
    gDocumentType = type;
    w->myrtf1->setText(QStringLiteral("Dear Dana,"));
    ScriptedMessageBoxes boxes;
    // With a marker missing or misplaced, the store, the flags and the folder must all stay as
    // they were.
    w->SaveDocument();
    QCOMPARE(gLastSaveSucceeded, false);
    QCOMPARE(store()->TextRTFBytes(), before);
    QVERIFY(jobFiles().isEmpty());
    QCOMPARE(savedFlags(), (QList<bool>{false, false, false, false, false}));
    w->LoadSavedDocument(type);
    // The box held "Dear Dana," before the load; a failed load leaves it empty and does not pass
    // that text off as the stored document.
    QCOMPARE(w->myrtf1->Text(), QString());
    // Saving and loading report once apiece, in that order, and the end of the prompt names the
    // routine that failed.
    QCOMPARE(boxes.asked().size(), 2);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QLatin1String("Error: 380\r\n")));
    QVERIFY(boxes.asked()[0].prompt.endsWith(QLatin1String("Sub SaveDocument")));
    QVERIFY(boxes.asked()[1].prompt.startsWith(QLatin1String("Error: 380\r\n")));
    QVERIFY(boxes.asked()[1].prompt.endsWith(QLatin1String("Sub LoadSavedDocument")));
}

void tst_frmRichText_store::savingStoresAndSavesTheJob()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    gDocumentType = QStringLiteral("Certifaction");
    w->myrtf1->setText(QStringLiteral("The roof at 22 Canyon Rd is complete."));
    w->show();
    // Hidden here so that its being visible further down can be put down to the successful save.
    desk->hide();
    {
        // Without the customer's names the job is not saved; the document
        // is not saved either: the writer keeps it for the next try.
        ScriptedMessageBoxes boxes;
        w->SaveDocument();
        QCOMPARE(gLastSaveSucceeded, false);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save by Last Name"));
        QVERIFY(jobFiles().isEmpty());
        QVERIFY(!gCertificationSaved);
        // Nothing of the text may stay in the store after the job save fails, or a later save
        // could write a document that is flagged as unsaved.
        QVERIFY(!store()->Text().contains(QLatin1String("22 Canyon Rd")));
        QVERIFY(w->isVisible());
        QCOMPARE(w->myrtf1->Text(), QStringLiteral("The roof at 22 Canyon Rd is complete."));
    }
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    ScriptedMessageBoxes boxes;
    w->SaveDocument();
    QCOMPARE(gLastSaveSucceeded, true);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(desk->isVisible());
    QCOMPARE(jobFiles().size(), 1);

    // The job opened again brings the certification back.
    const QString job = gDataRoot + QLatin1Char('/') + jobFiles().first();
    // With the store emptied, the certification can come back from nowhere but the job file.
    store()->setText(QString());
    QVERIFY(desk->FileOpen(job));
    // Opening a job may replace the writer, so the old pointer is not used again.
    w = Forms::get<frmRichText>();
    QCOMPARE(reopened(QStringLiteral("Certifaction")), QStringLiteral("The roof at 22 Canyon Rd is complete."));
    QVERIFY(gCertificationSaved);
}

void tst_frmRichText_store::printedMarks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("row");
    QTest::newRow("Proposal") << "Proposal" << 1;
    // The grid and the store number the kinds differently: Change Order is row 2 here but the
    // third section there.
    QTest::newRow("Change Order, the store's third") << "Change Order" << 2;
    QTest::newRow("Invoice") << "Invoice" << 3;
    QTest::newRow("Letter") << "Letter" << 4;
    QTest::newRow("Certifaction") << "Certifaction" << 5;
    // Row 0 means that no row gets a mark, since this spelling is not a stored kind.
    QTest::newRow("shown spelling") << "Certification" << 0;
}

void tst_frmRichText_store::printedMarks()
{
    QFETCH(QString, type);
    QFETCH(int, row);
    FlexGrid *grid = Forms::get<TEGDESK>()->DocGrid;
    gDocumentType = type;
    // Called directly, so the marks are tested without a printer.
    w->FillPrintedDocuments();
    const QList<bool> printed = {gProposalPrinted, gChangeOrderPrinted, gInvoicePrinted, gLetterPrinted,
                                 gCertificationPrinted};
    const QStringList dates = {gProposalPrintedDate, gChangeOrderPrintedDate, gInvoicePrintedDate,
                               gLetterPrintedDate, gCertificationPrintedDate};
    // The five rows are checked on every run, so a mark in the wrong row fails as surely as a
    // missing one. For Invoice, row 3 must have picture, flag and date, and rows 1, 2, 4 and 5
    // none of them.
    for (int r = 1; r <= 5; ++r) {
        // CellPicture reads the current cell, so row and column are set before it is asked.
        grid->setRow(r);
        grid->setCol(3);
        QCOMPARE(!grid->CellPicture().isNull(), r == row);
        QCOMPARE(printed[r - 1], r == row);
        QCOMPARE(dates[r - 1], r == row ? QStringLiteral("03/07/2025") : QString());
    }
    if (row) {
        grid->setRow(row);
        QCOMPARE(grid->CellPictureAlignment(), 4);
        QCOMPARE(grid->CellPicture().size(), QSize(16, 16));
    }
}

void tst_frmRichText_store::storeTestsForTheClose_data()
{
    QTest::addColumn<QString>("type"); // stored with "Dear Dana," first; empty: nothing stored
    QTest::addColumn<QString>("storeText"); // replaces the store's text when given
    QTest::addColumn<bool>("holds");
    QTest::addColumn<bool>("hasText");
    QTest::newRow("nothing yet") << QString() << QString() << false << false;
    // The markers by themselves are text but not a document, which is where the two tests differ.
    QTest::newRow("five empty sections") << QString() << kEmpty << false << true;
    QTest::newRow("a letter") << "Letter" << QString() << true << true;
    QTest::newRow("a proposal") << "Proposal" << QString() << true << true;
    QTest::newRow("a certificate") << "Certifaction" << QString() << true << true;
    // One blank line ahead of a marker is enough to count as a document.
    QTest::newRow("an empty line") << QString() << QString(kEmpty).replace("xxEnd of Invoice", "\r\nxxEnd of Invoice")
                                   << true << true;
    // A store that lacks a marker does not match the empty layout, so it counts as holding a
    // document even with no words in it.
    QTest::newRow("a marker lost") << QString() << QString(kEmpty).remove("xxEnd of Letter") << true << true;
}

void tst_frmRichText_store::storeTestsForTheClose()
{
    QFETCH(QString, type);
    QFETCH(QString, storeText);
    QFETCH(bool, holds);
    QFETCH(bool, hasText);
    // The row without a text leaves the store untouched, which is the state before anything was
    // ever stored.
    if (!storeText.isEmpty())
        store()->setText(storeText);
    if (!type.isEmpty())
        storeAs(type, QStringLiteral("Dear Dana,"));
    QCOMPARE(w->StoreHoldsADocument(), holds);
    QCOMPARE(w->StoreHasText(), hasText);
}

// Returns an empty string when a step fails, because the QVERIFY macros cannot be used in a
// function with a result; callers check for it.
QString tst_frmRichText_store::savedJob()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    basNewFileName::UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
    if (!showActive(desk))
        return QString();
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    ScriptedMessageBoxes none;
    // The order of the conditions matters: the menu click does the saving, and the boxes and files
    // are looked at after it.
    if (!clickMenu(desk, "xxmnuFile", "xxmnuSave") || !none.asked().isEmpty() || jobFiles().size() != 1)
        return QString();
    return gDataRoot + QLatin1Char('/') + jobFiles().first();
}

void tst_frmRichText_store::proposalWithALine()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(desk->PicCreateDocuments->isVisible());
    {
        ScriptedMessageBoxes noPrice({MsgBoxResult::Yes});
        // Column 4 holds the Create/See cells and row 1 is the Proposal. No price has been
        // entered, so a box asks first, and Yes goes on.
        clickCell(desk->DocGrid, 1, 4);
        QCOMPARE(titles(noPrice), QStringList{QStringLiteral("Price missing")});
    }
    // The click may have made a new writer, so w is fetched again.
    w = Forms::get<frmRichText>();
    QVERIFY(w->isVisible());
    // A new document counts as unsaved even before a key is pressed.
    QVERIFY(gDocNeedsSaving);
    w->myrtf1->setFocus();
    QTest::keyClicks(w->myrtf1, QStringLiteral("Price good for 30 days."));
}

// The job file is read-only: the writer's Save Document reports the failure
// and leaves the document unsaved in the writer, where File > New asks
// about it; No there is final.
void tst_frmRichText_store::failedSaveLeavesTheDocumentUnsaved()
{
    const QString job = savedJob();
    QVERIFY(!job.isEmpty());
    const QByteArray saved = fileBytes(job);
    ReadOnlyFile readOnly(job);
    // Where the file can still be written to, the save would succeed and the test would prove
    // nothing, so it is skipped.
    if (!readOnly.holds())
        QSKIP("nothing stops this user's writes");
    proposalWithALine();
    TEGDESK *desk = Forms::get<TEGDESK>();
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);   // Main: "Save this Proposal ?"
        QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("Save this Proposal ?"));
        // The first box is the question; at least one more must tell of the failure.
        QVERIFY(boxes.asked().size() >= 2);   // the failure is told
    }
    QCOMPARE(fileBytes(job), saved);
    // The writer is in front again with the text; the estimate waits behind
    // it for the customer boxes a save may ask for.
    QVERIFY(w->isVisible());
    // Windows become active some time after the call that raises them, so this is tried again
    // until it holds.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
    QVERIFY(desk->isVisible());
    QVERIFY(w->myrtf1->Text().contains(QLatin1String("Price good for 30 days.")));
    QVERIFY(!gProposalSaved);
    // The failed save must leave the line in the writer alone: neither the store nor the saved
    // column of the grid may show it.
    QVERIFY(!store()->Text().contains(QLatin1String("Price good")));
    QCOMPARE(desk->DocGrid->TextMatrix(1, 2), QString());
    desk->DocGrid->setRow(1);
    desk->DocGrid->setCol(4);
    QCOMPARE(desk->DocGrid->CellPicture(), TEGDESK::documentPicture(182));

    // The estimate in front again, as the e-mail window's close leaves it.
    QVERIFY(showActive(desk));
    {
        // Cancel gives up File > New altogether, so the customer and the text must both still be
        // there.
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuNew"));
        QCOMPARE(titles(boxes), QStringList{QStringLiteral("Save Document ?")});
        QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("Save this new Proposal?"));
    }
    QVERIFY(w->isVisible());
    QVERIFY(w->myrtf1->Text().contains(QLatin1String("Price good for 30 days.")));
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Whitfield"));
    QVERIFY(showActive(desk));
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuNew"));
    // Qt deletes such a form when the event loop next runs. Delivering the deletions now means the
    // check for a loaded writer sees the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(titles(boxes), QStringList{QStringLiteral("Save Document ?")});
    // An empty last name shows that File > New went through this time.
    QVERIFY(desk->txtLname->Text().isEmpty());
    QVERIFY(!IsFormLoaded(QStringLiteral("frmRichText")));
    // Answering No must not touch the job file either.
    QCOMPARE(fileBytes(job), saved);
}

// A document never saved is asked about by File > New; Yes saves it with the
// job, and the job opened again shows it saved today.
void tst_frmRichText_store::newAsksAboutTheWritersDocument()
{
    const QString job = savedJob();
    QVERIFY(!job.isEmpty());
    proposalWithALine();
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuNew"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(titles(boxes), QStringList{QStringLiteral("Save Document ?")});
    }
    QVERIFY(desk->txtLname->Text().isEmpty());
    // The new estimate starts with the flag down although the Proposal was saved a moment ago; it
    // belongs to the job that was left.
    QVERIFY(!gProposalSaved);
    QVERIFY(desk->FileOpen(job));
    QCOMPARE(desk->DocGrid->TextMatrix(1, 2), QStringLiteral("3/7/2025"));
    // The flag comes back from the job file, as File > New had cleared it.
    QVERIFY(gProposalSaved);
    w = Forms::get<frmRichText>();
    QCOMPARE(reopened(QStringLiteral("Proposal")).contains(QLatin1String("Price good for 30 days.")), true);
}

enum class LineFormat { Centred, Indented, Bulleted, TabStops };
// Lets the enum be a column of test data and be read by QFETCH.
Q_DECLARE_METATYPE(LineFormat)

void tst_frmRichText_store::lastLineKeepsItsFormat_data()
{
    QTest::addColumn<LineFormat>("format");
    QTest::addColumn<QString>("shown"); // part of the line's look
    // The blank after "align 2" and the slash after "indent 1440" close the number, so a longer
    // one such as 14400 does not match.
    QTest::newRow("centred") << LineFormat::Centred << "align 2 ";
    // Measured in twips, 1440 to the inch: the indent is one inch, and the tab stops below lie at
    // half an inch and two inches.
    QTest::newRow("indented") << LineFormat::Indented << "indent 1440/";
    QTest::newRow("bulleted") << LineFormat::Bulleted << "bullet 1";
    QTest::newRow("tab stops") << LineFormat::TabStops << "tabs 720,2880";
}

// A line added at the end of a saved job's Proposal and formatted, stored
// by Main and Yes: the job opened in a fresh run shows every line of the
// document with its own format, the last one too.
void tst_frmRichText_store::lastLineKeepsItsFormat()
{
    QFETCH(LineFormat, format);
    QFETCH(QString, shown);
    const QString job = savedJob();
    QVERIFY(!job.isEmpty());
    proposalWithALine();
    // The caret goes to the end before Return, so the formatting below falls on the last paragraph
    // of the document.
    QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w->myrtf1, Qt::Key_Return);
    QTest::keyClicks(w->myrtf1, QStringLiteral("Indented"));
    switch (format) {
    case LineFormat::Centred: w->myrtf1->setSelAlignment(2); break;
    case LineFormat::Indented: w->myrtf1->setSelIndent(1440); break;
    case LineFormat::Bulleted: w->myrtf1->setSelBullet(true); break;
    case LineFormat::TabStops:
        // The number of stops is set first, so that stops 0 and 1 exist when their places are
        // given.
        w->myrtf1->setSelTabCount(2);
        w->myrtf1->setSelTabs(0, 720);
        w->myrtf1->setSelTabs(1, 2880);
        break;
    }
    // Taken before saving, as the measure for what the job gives back.
    const QStringList looks = paragraphLooks(w->myrtf1);
    // Shows that the format took hold at all; otherwise two equally plain documents would compare
    // as equal.
    QVERIFY2(looks.last().contains(shown), qPrintable(looks.last()));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QMenu *file = w->menuBar()->actions().first()->menu();
        QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("xxmnuMain"))));
        QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("Save this Proposal ?"));
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(gLastSaveSucceeded);

    // The forms start afresh, so the formats compared below are read from the file and not left
    // over in memory.
    startFreshRun();
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(desk->FileOpen(job));
    w = Forms::get<frmRichText>();
    w->LoadSavedDocument(QStringLiteral("Proposal"));
    QCOMPARE(paragraphLooks(w->myrtf1), looks);
}

void tst_frmRichText_store::jobCommandsAskAboutTheWritersDocument_data()
{
    QTest::addColumn<QString>("entry"); // empty: the job in the recent list
    QTest::newRow("New") << QStringLiteral("xxmnuNew");
    QTest::newRow("Open") << QStringLiteral("xxmnuOpen");
    QTest::newRow("recent job") << QString();
}

// Every File entry that unloads the writer asks about its unsaved document
// first; Cancel leaves the estimate and the document as they were.
void tst_frmRichText_store::jobCommandsAskAboutTheWritersDocument()
{
    QFETCH(QString, entry);
    QVERIFY(!savedJob().isEmpty());
    proposalWithALine();
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    auto *file = desk->findChild<QMenu *>(QStringLiteral("xxmnuFile"));
    // No answers are given, and its list must be empty afterwards: the question about the document
    // comes before the file dialog.
    Dialogs::ScriptedDialogs noDialog;
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    if (!entry.isEmpty()) {
        QVERIFY(clickMenu(desk, file, desk->findChild<QAction *>(entry)));
    } else {
        // File > Recent Files, then the job in its list.
        auto *recent = desk->findChild<QMenu *>(QStringLiteral("xxmnuRFilesRecent"));
        QVERIFY(clickMenu(desk, file, recent->menuAction()));
        // A submenu opens after a short delay, so its being visible is waited for.
        QTRY_VERIFY(recent->isVisible());
        QAction *job = desk->findChild<QAction *>(QStringLiteral("mnuRecentFiles(1)"));
        QVERIFY(job->data().toString().endsWith(QLatin1String(".bid")));
        const QPoint at = recent->actionGeometry(job).center();
        // The pointer is moved over the entry in small steps, from two pixels above its middle to
        // two below, so that the menu has it as the current entry when the click comes.
        for (int dy = -2; dy <= 2; ++dy)
            QTest::mouseMove(recent, at + QPoint(0, dy));
        QTest::mouseClick(recent, Qt::LeftButton, {}, at);
    }
    QCOMPARE(titles(boxes), QStringList{QStringLiteral("Save Document ?")});
    QVERIFY(noDialog.asked().isEmpty());
    QVERIFY(w->isVisible());
    QVERIFY(w->myrtf1->Text().contains(QLatin1String("Price good for 30 days.")));
    // Cancel must not settle the question: the document still counts as unsaved and will be asked
    // about again.
    QVERIFY(gDocNeedsSaving);
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Whitfield"));
}

void tst_frmRichText_store::createSeeAsksAboutTheWritersDocument_data()
{
    QTest::addColumn<int>("row");          // the Create/See clicked: 1 Proposal, 2 Change Order
    QTest::addColumn<int>("answer");       // to "Save this new Proposal?"
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("replaced");    // the writer shows the clicked kind afterwards
    // Answers travel through the table as int and are turned back into MsgBoxResult where they are
    // used.
    const int yes = int(MsgBoxResult::Yes), no = int(MsgBoxResult::No), cancel = int(MsgBoxResult::Cancel);
    QTest::newRow("Change Order, Cancel") << 2 << cancel << false << false;
    QTest::newRow("Change Order, No") << 2 << no << false << true;
    QTest::newRow("Change Order, Yes") << 2 << yes << false << true;
    // Yes alone does not let the Change Order in; the save has to succeed too.
    QTest::newRow("Change Order, Yes, read-only job") << 2 << yes << true << false;
    QTest::newRow("Proposal again, Cancel") << 1 << cancel << false << false;
    // The kind stays the same, but the writer now shows the stored Proposal, so this counts as
    // replaced.
    QTest::newRow("Proposal again, Yes") << 1 << yes << false << true;
}

// The writer holds a new Proposal with a typed line, the estimate is in
// front: a Create/See asks about the Proposal before anything replaces it.
// Cancel, or a save that fails, keeps it; No drops it; Yes keeps it with the
// job, as a fresh run reads the file back.
void tst_frmRichText_store::createSeeAsksAboutTheWritersDocument()
{
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(bool, readOnly);
    QFETCH(bool, replaced);
    const QString job = savedJob();
    QVERIFY(!job.isEmpty());
    const QByteArray saved = fileBytes(job);
    // Held until the test ends, so the file stays read-only through the failed save and the checks
    // after it.
    std::unique_ptr<ReadOnlyFile> locked;
    if (readOnly) {
        locked = std::make_unique<ReadOnlyFile>(job);
        if (!locked->holds())
            QSKIP("nothing stops this user's writes");
    }
    proposalWithALine();
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QVERIFY(desk->PicCreateDocuments->isVisible());
    {
        // The first answer goes to the question about the Proposal. The second serves the box that
        // may follow: the missing price of a Change Order, or the report of a failed save.
        ScriptedMessageBoxes boxes({MsgBoxResult(answer), MsgBoxResult::Yes});
        clickCell(desk->DocGrid, row, 4);
        QCOMPARE(boxes.asked().value(0).title, QStringLiteral("Save Document ?"));
        QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("Save this new Proposal?"));
        // The new Change Order's price is asked only once the Proposal is settled.
        const bool priceAsked = replaced && row == 2;
        QCOMPARE(titles(boxes).contains(QStringLiteral("Price missing")), priceAsked);
        if (readOnly)
            QCOMPARE(boxes.asked().size(), 2);   // the failed save is told
    }
    QVERIFY(w->isVisible());
    const bool kept = w->myrtf1->Text().contains(QLatin1String("Price good for 30 days."));
    // No drops the line and a read-only job refuses it, so Yes on a writable file is the one case
    // that leaves it in the job.
    const bool savedWithJob = MsgBoxResult(answer) == MsgBoxResult::Yes && !readOnly;
    if (!replaced) {
        QVERIFY(kept);
        QCOMPARE(gDocumentType, QStringLiteral("Proposal"));
        QVERIFY(gDocNeedsSaving);
        // The Change Order must not count as made when the Proposal stays.
        QVERIFY(!gChangeOrderMade);
        QCOMPARE(fileBytes(job), saved);
        if (readOnly)
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
        // Still asked about: the writer's close box asks again.
        ScriptedMessageBoxes again({MsgBoxResult::Cancel});
        // close() returns false when the window refuses to go, which is what Cancel asks for.
        QVERIFY(!w->close());
        QCOMPARE(titles(again), QStringList{QStringLiteral("Save Document ?")});
        QVERIFY(kept);
        return;
    }
    // A Proposal saved with the job comes back as stored, with its line.
    QCOMPARE(kept, row == 1);
    QCOMPARE(gDocumentType, row == 1 ? QStringLiteral("Proposal") : QStringLiteral("Change Order"));
    QCOMPARE(gProposalSaved, savedWithJob);
    if (!savedWithJob)
        QCOMPARE(fileBytes(job), saved);

    // A fresh run opens the job by File > Open.
    unloadAllAnsweringNo();
    TEGDESK *next = Forms::get<TEGDESK>();
    QVERIFY(showActive(next));
    {
        // The scripted file dialog picks the job, so the file is opened the way a user would do
        // it.
        Dialogs::ScriptedDialogs files({Dialogs::Answer::file(job)});
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(next, "xxmnuFile", "xxmnuOpen"));
        QCOMPARE(titles(none), QStringList());
    }
    QCOMPARE(gProposalSaved, savedWithJob);
    // Column 2 carries the day of saving, and stays empty for a Proposal that was dropped.
    QCOMPARE(next->DocGrid->TextMatrix(1, 2), savedWithJob ? QStringLiteral("3/7/2025") : QString());
    if (savedWithJob) {
        w = Forms::get<frmRichText>();
        QVERIFY(reopened(QStringLiteral("Proposal")).contains(QLatin1String("Price good for 30 days.")));
    }
}

// A stored Invoice reopened and typed in, the estimate in front: clicks on
// the documents grid leave the edit counted, and a Create/See asks about it.
void tst_frmRichText_store::gridClickKeepsAReopenedEditAsked()
{
    QVERIFY(!savedJob().isEmpty());
    TEGDESK *desk = Forms::get<TEGDESK>();
    // The Invoice is put in the job directly, without the grid; savedJob has already filled in the
    // customer that the save needs.
    gDocumentType = QStringLiteral("Invoice");
    w->myrtf1->setText(QStringLiteral("Invoice for the reroof."));
    {
        ScriptedMessageBoxes none;
        w->SaveDocument();
        QVERIFY(gLastSaveSucceeded && gInvoiceSaved);
    }
    QVERIFY(showActive(desk));
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    // Row 3 is the Invoice. As one is stored, the click reopens it, and its text is checked before
    // typing.
    clickCell(desk->DocGrid, 3, 4);
    QVERIFY(w->isVisible());
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Invoice for the reroof."));
    w->myrtf1->setFocus();
    QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->myrtf1, QStringLiteral(" Net 30."));

    QVERIFY(showActive(desk));
    // Neither of these clicks is on a Create/See cell: one lands in the saved column, the other
    // opens txtDocGrid, where a price is typed for the Change Order.
    clickCell(desk->DocGrid, 1, 2);
    clickCell(desk->DocGrid, 2, 1);
    QTest::keyClicks(desk->txtDocGrid, QStringLiteral("250"));
    QTest::keyClick(desk->txtDocGrid, Qt::Key_Return);
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    clickCell(desk->DocGrid, 4, 4);
    // The title speaks of changes because this Invoice was saved before; a document not yet saved
    // gets "Save Document ?".
    QCOMPARE(titles(boxes), QStringList{QStringLiteral("Save Document Changes ?")});
    QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("Save changes to this saved Invoice?"));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Invoice for the reroof. Net 30."));
    QCOMPARE(gDocumentType, QStringLiteral("Invoice"));
    // Cancel stops the Letter before it is begun.
    QVERIFY(!gLetterMade);
    // Cancel leaves it counted: the estimate's New still asks.
    ScriptedMessageBoxes again({MsgBoxResult::Cancel});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuNew"));
    QCOMPARE(titles(again), QStringList{QStringLiteral("Save Document Changes ?")});
}

int main(int argc, char **argv)
{
    // A bind mount makes a job file read-only for root too.
    FullDisk::enterOwnMountNamespace(argc, argv);
    QApplication app(argc, argv);
    tst_frmRichText_store t;
    // qExec returns the number of failed tests, and that becomes the exit code, so 0 means
    // success.
    return QTest::qExec(&t, argc, argv);
}
void tst_frmRichText_store::editAfterARefusedPrintedSaveIsAsked_data()
{
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("typed"); // a line typed after the refusal
    // Five ways to leave the document, all with a line typed after the refusal, so that no way out
    // loses the line unasked.
    for (const char *close : {"close box", "Esc", "File > Exit", "File > Main", "Create/See"})
        QTest::newRow(close) << QString::fromLatin1(close) << true;
    // The counterpart: with nothing typed, the earlier No still holds.
    QTest::newRow("close box, nothing typed") << QStringLiteral("close box") << false;
}

// A new Proposal printed, its save refused: the No covers the text as
// printed. A line typed afterwards is asked about by every close, and Yes
// keeps it with the job, as a fresh run reads it back.
void tst_frmRichText_store::editAfterARefusedPrintedSaveIsAsked()
{
    QFETCH(QString, close);
    QFETCH(bool, typed);
    const QString job = savedJob();
    QVERIFY(!job.isEmpty());
    proposalWithALine();
    // A recording device with one pretend printer, so printing succeeds without paper.
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))}));
    // Puts back a device without printers however the test is left, also when a failed check
    // returns early, so later tests do not inherit this one.
    const auto noPrinter = qScopeGuard([] { Printers::setDevice(std::make_shared<RecordingPrinterDevice>()); });
    QMenu *file = w->menuBar()->actions().first()->menu();
    {
        // The No declines the save offered with printing. The title is compared with its trailing
        // blanks.
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("xxxmnuPrint"))));
        QCOMPARE(titles(boxes), QStringList{QStringLiteral("Print Information               ")});
    }
    QVERIFY(w->isVisible());
    if (typed) {
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w->myrtf1, Qt::Key_Return);
        QTest::keyClicks(w->myrtf1, QStringLiteral("Gutters included."));
    }
    TEGDESK *desk = Forms::get<TEGDESK>();
    // The first Yes answers the save question; the second is there for a box that may follow it.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::Yes});
    if (close == QLatin1String("close box")) {
        w->close();
    } else if (close == QLatin1String("Esc")) {
        QTest::keyClick(w->myrtf1, Qt::Key_Escape);
    } else if (close == QLatin1String("File > Exit")) {
        QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("xxxmnuExit"))));
    } else if (close == QLatin1String("File > Main")) {
        QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("xxmnuMain"))));
    } else {
        QVERIFY(showActive(desk));
        // The Proposal's own Create/See cell, so the kind asked about and the kind clicked are the
        // same.
        clickCell(desk->DocGrid, 1, 4);
    }
    if (!typed) {
        // The No stands for the document as printed.
        QCOMPARE(titles(boxes), QStringList());
        QVERIFY(!gProposalSaved);
        return;
    }
    // File > Main words its question differently from the other four ways out.
    QCOMPARE(boxes.asked().value(0).prompt, close == QLatin1String("File > Main")
                                                ? QStringLiteral("Save this Proposal ?")
                                                : QStringLiteral("Save this new Proposal?"));
    QVERIFY(gLastSaveSucceeded);
    QVERIFY(gProposalSaved);

    // From here on the text can come from the job file alone, so both lines are proved to be in
    // it.
    startFreshRun();
    QVERIFY(Forms::get<TEGDESK>()->FileOpen(job));
    w = Forms::get<frmRichText>();
    const QString text = reopened(QStringLiteral("Proposal"));
    QVERIFY(text.contains(QLatin1String("Price good for 30 days.")));
    // The typed line must be the very end, with no line break added after it; on failure the last
    // 80 characters are printed.
    QVERIFY2(text.endsWith(QLatin1String("\r\nGutters included.")), qPrintable(text.right(80)));
}

#include "tst_frmRichText_store.moc"
