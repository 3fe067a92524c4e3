/*
 * Runs the writer's pPrint against printing devices that record jobs or write a PDF, and checks
 * what the user is asked and what is left behind. init builds a fresh desk, a fixed clock and a
 * one-printer recording device. A test then sets the document globals, puts text in myrtf1 and
 * scripts the message boxes before it prints, because boxes and dialogs are answered from the
 * script in scope at that moment. Results are read from four places: the device's jobs, the boxes
 * asked, the tick in the desk's DocGrid and the *.bid files in gDataRoot. Document state lives in
 * globals, so init clears it for each test.
 */
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/DocumentFlags.h"
#include "support/ReadOnlyFile.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

// The writer's Print: copies per kind, the question after it, the printed
// mark and the job save; and what stops it.
class tst_frmRichText_print : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nothingToPrint();
    void noPrinterIsAMessage();
    void copiesThenTheQuestion_data();
    void copiesThenTheQuestion();
    void unreadableCopiesAreReported();
    void printWhilePrintingIsIgnored();
    void failedCopyIsNotCountedAsPrinted();
    void refusedDocumentIsNeitherMarkedNorSaved();
    void withoutAQueueOnePdfIsWritten();
    void pdfIntoAReadOnlyFolderNamesTheFile();

private:
    std::unique_ptr<DeskFixture> m_desk;
    std::unique_ptr<Clock::FixedClock> m_clock;
    // Shared with Printers, so a test can still count jobs after handing the device over. Tests
    // that install another device leave this one out of the printing.
    std::shared_ptr<RecordingPrinterDevice> m_laser;
    // Borrowed from Forms and fetched again by each init; the test class does not delete it.
    frmRichText *w = nullptr;
    // Writes an ini holding just the [Options] section and the one line given. The form already
    // exists by then, so these tests also need pPrint to pick up a setting written after the form
    // was created.
    void setCopies(const QByteArray &line) { putFile(gMyPath + "/Appsettings.ini", "[Options]\r\n" + line + "\r\n"); }
    static QStringList jobFiles() { return QDir(gDataRoot).entryList({QStringLiteral("*.bid")}, QDir::Files); }
    // Tells whether the document row carries a picture in column 3, the mark for a printed
    // document. CellPicture reads the current cell, so this moves the grid's row and column and
    // leaves them there.
    static bool ticked(int row)
    {
        FlexGrid *grid = Forms::get<TEGDESK>()->DocGrid;
        grid->setRow(row);
        grid->setCol(3);
        return !grid->CellPicture().isNull();
    }
};

namespace {

// A printing system that is asked to print again while its first job starts,
// as a second Print pressed while the first one waits would.
class ReenteringDevice : public RecordingPrinterDevice {
public:
    using RecordingPrinterDevice::RecordingPrinterDevice;
    // Called once for each job begun; may be empty.
    std::function<void()> onJob;
    // The base class records the job first, so the callback runs with a job already under way. The
    // check on onJob matters because calling an empty std::function throws.
    void beginJob(int printer, int copies, const PageSetup &firstPage) override
    {
        RecordingPrinterDevice::beginJob(printer, copies, firstPage);
        if (onJob)
            onJob();
    }
};

// Used as the text for every document type, since the tests care about flags and counts and not
// the wording. It ends in a line break, so text appended to it starts a line of its own.
const QString kInvoice = QStringLiteral("INVOICE\r\n3/7/2025\r\n\r\nDana Whitfield\r\nAmount due: $12,480.00\r\n");

} // namespace

void tst_frmRichText_print::init()
{
    m_desk = std::make_unique<DeskFixture>();
    // Jobs, error.log and the ini all land in one folder, which jobFiles and the log check rely
    // on.
    gDataRoot = gMyPath;
    gAutoFlashBidUpdates = false;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
    // The flags are globals, so without this a document left open or marked printed by one test
    // would change the next.
    clearDocumentFlags();
    m_laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_laser);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    w = Forms::get<frmRichText>();
    gLeftMargin = gTopMargin = gRightMargin = gBottomMargin = 1440;
}

// The desk goes while the clock is still fixed. The last device has no printers, so nothing
// printed between tests can reach m_laser.
void tst_frmRichText_print::cleanup()
{
    m_desk.reset();
    m_clock.reset();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

// myrtf1 is left untouched, so the document is empty. It is open and needs saving, yet one box is
// all that comes: the empty check ends the print before any question about saving.
void tst_frmRichText_print::nothingToPrint()
{
    gDocumentType = QStringLiteral("Proposal");
    gDocumentOpen = true;
    gDocNeedsSaving = true;
    ScriptedMessageBoxes boxes;
    w->pPrint();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Nothing to print"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
    QCOMPARE(m_laser->jobCount(), 0);
}

// A recording device built without a list has no printers, which is how an absent printer is
// played here.
void tst_frmRichText_print::noPrinterIsAMessage()
{
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    gDocumentType = QStringLiteral("Invoice");
    w->myrtf1->setText(kInvoice);
    ScriptedMessageBoxes boxes;
    w->pPrint();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("No printer detected"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
    // A missing printer is the user's to fix, not a failure to log.
    QVERIFY(!QFile::exists(gDataRoot + QStringLiteral("/error.log")));
}

void tst_frmRichText_print::copiesThenTheQuestion_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QList<bool>>("state"); // open, needs saving, changed, opened from the store
    QTest::addColumn<int>("answer");        // 0: no question expected
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("row");           // the grid row that gets the tick, 0 none
    QTest::addColumn<bool>("jobSaved");

    // The answer column is an int so that 0 can stand for no question; both results are cast to
    // fit it.
    const int yes = int(MsgBoxResult::Yes), no = int(MsgBoxResult::No);
    // Three jobs are sent and the question is answered No, so no row is ticked and no job file
    // appears.
    QTest::newRow("new invoice, three copies, No")
        << "Invoice" << QByteArray("PrintInvoiceCopies=3") << QList<bool>{true, true, false, false} << no << 3 << 0
        << false;
    // With no setting written one copy is printed. Yes ticks row 1 and saves the job.
    QTest::newRow("new proposal, Yes") << "Proposal" << QByteArray() << QList<bool>{true, true, false, false} << yes
                                       << 1 << 1 << true;
    // The document needs no saving but has changed, and that alone is enough to bring the
    // question. Two copies go out, then Yes ticks row 2.
    QTest::newRow("changed change order, Yes") << "Change Order" << QByteArray("PrintChangeOrderCopies=2")
                                               << QList<bool>{true, false, true, false} << yes << 2 << 2 << true;
    QTest::newRow("copies 0 print one") << "Letter" << QByteArray("PrintLetterCopies=0")
                                        << QList<bool>{true, true, false, false} << no << 1 << 0 << false;
    QTest::newRow("copies below 0 print one") << "Letter" << QByteArray("PrintLetterCopies=-2")
                                              << QList<bool>{true, true, false, false} << no << 1 << 0 << false;
    // The first flag is false, so the copies setting of 3 is passed over and one copy is printed.
    // The other three flags are true and still cause no question, tick or save.
    QTest::newRow("no estimate document: one copy, nothing asked")
        << "Invoice" << QByteArray("PrintInvoiceCopies=3") << QList<bool>{false, true, true, true} << 0 << 1 << 0
        << false;
    // Opened from the store and otherwise unchanged: row 5 is ticked and the job saved without
    // asking. The next row differs in that last flag being false, and there nothing beyond the
    // print happens.
    QTest::newRow("stored certification, unchanged: marked and saved")
        << "Certifaction" << QByteArray() << QList<bool>{true, false, false, true} << 0 << 1 << 5 << true;
    QTest::newRow("nothing new: printed only") << "Proposal" << QByteArray() << QList<bool>{true, false, false, false}
                                               << 0 << 1 << 0 << false;
}

void tst_frmRichText_print::copiesThenTheQuestion()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, setting);
    QFETCH(QList<bool>, state);
    QFETCH(int, answer);
    QFETCH(int, jobs);
    QFETCH(int, row);
    QFETCH(bool, jobSaved);
    if (!setting.isEmpty())
        setCopies(setting);
    gDocumentType = type;
    gDocumentOpen = state[0];
    gDocNeedsSaving = state[1];
    gDocChanged = state[2];
    gDocTextChanged = state[3];
    w->myrtf1->setText(kInvoice);
    // Hidden first, so that a visible window at the end can only come from the print itself.
    w->hide();
    // Scripts one answer or none; 0 converts to false and gives the empty list.
    ScriptedMessageBoxes boxes(answer ? QList<MsgBoxResult>{MsgBoxResult(answer)} : QList<MsgBoxResult>{});
    w->pPrint();

    QCOMPARE(m_laser->jobCount(), jobs);
    // Counts finished jobs as well as started ones. MultilineOption makes ^ and $ match at each
    // line of the transcript instead of only at its ends.
    QCOMPARE(m_laser->transcript().count(QRegularExpression(QStringLiteral("^END$"), QRegularExpression::MultilineOption)),
             jobs);
    // Picks the question out by its title, so other boxes shown during the print do not upset the
    // count.
    QList<AskedBox> questions;
    for (const AskedBox &b : boxes.asked())
        if (b.title.startsWith(QLatin1String("Print Information")))
            questions << b;
    QCOMPARE(questions.size(), answer ? 1 : 0);
    if (answer) {
        // The number is the count of jobs, while the word stays "Copy" for any number: three
        // invoices give "3 Copy sent to your printer". The trailing spaces are part of the
        // expected text.
        QCOMPARE(questions[0].prompt, QString::number(jobs) + QStringLiteral(" Copy sent to your printer     \r\n\r\n"
                                                                             "Save this Printed ")
                                          + type + QStringLiteral(" ?"));
        QCOMPARE(questions[0].title, QStringLiteral("Print Information               "));
        QCOMPARE(questions[0].style, MsgBoxStyle::vbYesNo + MsgBoxStyle::vbExclamation);
        // Either answer settles the change, so a second print would not ask again on its account.
        QCOMPARE(gDocChanged, false);
    }
    if (answer == int(MsgBoxResult::No))
        QCOMPARE(gDocNeedsSaving, false);
    // Looks at all five rows, so a tick on the wrong document fails too. With row 0 none may be
    // ticked.
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(ticked(r), r == row);
    QCOMPARE(jobFiles().size(), jobSaved ? 1 : 0);
    // After a Yes the printed document is the stored one.
    QCOMPARE(w->rtbRoof->Text().contains(kInvoice), answer == int(MsgBoxResult::Yes));
    // The writer stays up unless the print ended early.
    QCOMPARE(w->isVisible(), state[0] && answer != int(MsgBoxResult::No));
}

// "two" cannot be read as a number. The error ends pPrint before the first job, and the single box
// is the handler's report, not the question about saving.
void tst_frmRichText_print::unreadableCopiesAreReported()
{
    setCopies("PrintProposalCopies=two");
    gDocumentType = QStringLiteral("Proposal");
    gDocumentOpen = true;
    gDocNeedsSaving = true;
    w->myrtf1->setText(kInvoice);
    ScriptedMessageBoxes boxes;
    w->pPrint();
    QCOMPARE(m_laser->jobCount(), 0);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QLatin1String("Error: 13\r\n")));
    QVERIFY(boxes.asked()[0].prompt.endsWith(QLatin1String("Public Sub pPrint(Error Handler)")));
}

void tst_frmRichText_print::printWhilePrintingIsIgnored()
{
    auto device = std::make_shared<ReenteringDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(device);
    int asked = 0;
    // If the nested call were not ignored it would begin a job, which would call this again
    // without end.
    device->onJob = [&] {
        ++asked;
        w->pPrint();
    };
    setCopies("PrintInvoiceCopies=2");
    gDocumentType = QStringLiteral("Invoice");
    gDocumentOpen = true;
    w->myrtf1->setText(kInvoice);
    ScriptedMessageBoxes boxes;
    w->pPrint();
    // One nested attempt for each of the two copies, and neither adds a job. No flag asks for
    // saving, so no box is due either.
    QCOMPARE(asked, 2);
    QCOMPARE(device->jobCount(), 2);
    QVERIFY(boxes.asked().isEmpty());
    // Once it is done, Print works again.
    device->onJob = {};
    // Two more copies bring the total to 4, which shows that the guard is released when a print
    // ends.
    w->pPrint();
    QCOMPARE(device->jobCount(), 4);
}

void tst_frmRichText_print::failedCopyIsNotCountedAsPrinted()
{
    setCopies("PrintInvoiceCopies=3");
    gDocumentType = QStringLiteral("Invoice");
    gDocumentOpen = true;
    gDocNeedsSaving = true;
    w->myrtf1->setText(kInvoice);
    // The device fails partway through a three-copy print. The scripted Yes is there to expose a
    // mistake: were the question still asked, the invoice would be ticked and saved and the checks
    // below would fail.
    m_laser->failAtOperation(2);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    w->pPrint();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QLatin1String("Error: 482\r\n")));
    QVERIFY(!ticked(3));
    QVERIFY(!gInvoicePrinted);
    QVERIFY(jobFiles().isEmpty());
    // The flag survives the failure, so a later print still asks about saving.
    QCOMPARE(gDocNeedsSaving, true);
}

void tst_frmRichText_print::refusedDocumentIsNeitherMarkedNorSaved()
{
    gDocumentType = QStringLiteral("Invoice");
    gDocumentOpen = true;
    gDocNeedsSaving = true;
    // The text contains "xxEnd of Invoice", which the save refuses. Printing comes before saving,
    // so the copy is already out; the first box is the question, answered Yes, and the second
    // reports the refusal.
    w->myrtf1->setText(kInvoice + QStringLiteral("see xxEnd of Invoice"));
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    w->pPrint();
    QCOMPARE(m_laser->jobCount(), 1);
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].title, QStringLiteral("Document not saved"));
    QVERIFY(!ticked(3));
    QVERIFY(!gInvoiceSaved && !gInvoicePrinted);
    QVERIFY(jobFiles().isEmpty());
    // The stored text stays empty, unlike after a Yes that succeeds.
    QCOMPARE(w->rtbRoof->Text(), QString());
}

int main(int argc, char **argv)
{
    // A bind mount makes a folder read-only for root too.
    FullDisk::enterOwnMountNamespace(argc, argv);
    // Built after the namespace call, so the application and its tests run inside that namespace.
    // The test object comes later still and is therefore destroyed before the application.
    QApplication app(argc, argv);
    tst_frmRichText_print t;
    return QTest::qExec(&t, argc, argv);
}

void tst_frmRichText_print::withoutAQueueOnePdfIsWritten()
{
    // No printing system queue: "Print to PDF" is the only printer.
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    QCOMPARE(Printers::Count(), 1);
    // Three copies are set, but a PDF is written once: one file dialog, and a question that says
    // "1 Copy".
    setCopies("PrintInvoiceCopies=3");
    gDocumentType = QStringLiteral("Invoice");
    gDocumentOpen = true;
    gDocNeedsSaving = true;
    w->myrtf1->setText(kInvoice);
    w->hide();
    const QString out = gDataRoot + QStringLiteral("/Invoice.pdf");
    {
        // The scripts live in this block so that they are gone before the second print installs
        // its own.
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(out)});
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        w->pPrint();
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked()[0].file.fileName, QStringLiteral("Invoice.pdf"));
        QFile pdf(out);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file opens with these five bytes, so this tells a real document from an empty or
        // foreign file.
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(boxes.asked()[0].prompt.startsWith(QLatin1String("1 Copy sent to your printer")));
    }
    // Removed so that the later check for a missing file proves something. The No above also
    // cleared the saving flag, which is why it is set again before the next print.
    QVERIFY(QFile::remove(out));
    // Cancel in the file dialog: nothing written, asked or marked.
    gDocNeedsSaving = true;
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel()});
    ScriptedMessageBoxes boxes;
    w->pPrint();
    QVERIFY(!QFile::exists(out));
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(!gInvoicePrinted);
    QVERIFY(!ticked(3));
    QCOMPARE(gDocNeedsSaving, true);
}

// Print to PDF into a folder that may not be written: the box names the
// file and the reason, nothing is marked printed and nothing is left there.
void tst_frmRichText_print::pdfIntoAReadOnlyFolderNamesTheFile()
{
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    const QString folder = gDataRoot + QStringLiteral("/Handed out");
    QVERIFY(QDir().mkpath(folder));
    ReadOnlyFile readOnly(folder);
    // Some users can write in spite of the protection; the test would then prove nothing, so it is
    // skipped.
    if (!readOnly.holds())
        QSKIP("nothing stops this user's writes");
    gDocumentType = QStringLiteral("Invoice");
    gDocumentOpen = true;
    gDocNeedsSaving = true;
    w->myrtf1->setText(kInvoice);
    w->show();
    const QString out = folder + QStringLiteral("/Invoice.pdf");
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(out)});
    ScriptedMessageBoxes boxes;
    // Prints through the tool button, so the click's path to the print is covered as well.
    QTest::mouseClick(w->cmdToolButton[8], Qt::LeftButton);
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.contains(QDir::toNativeSeparators(out) + QStringLiteral(" could not be written: ")), qPrintable(prompt));
    // The wording depends on whether a read-only mount or the folder's permissions stopped the
    // write.
    QVERIFY2(prompt.contains(QLatin1String("Read-only file system")) || prompt.contains(QLatin1String("Permission denied")),
             qPrintable(prompt));
    // Hidden entries are listed too, so a partial file under a dotted name would be found.
    QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QVERIFY(!gInvoicePrinted);
    QVERIFY(!ticked(3));
    QVERIFY(gDocNeedsSaving);
    QVERIFY(w->isVisible());
}

#include "tst_frmRichText_print.moc"
