// Print to PDF onto a named pipe, socket or folder, chosen in the file
// dialog or reached by the ".pdf" the writer adds: the user is told once
// which file it is, nothing is printed or marked, and what was there stays.
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QtTest>

// Each data row puts one special file at Invoice.pdf in the data folder, prints an invoice through
// the tool button and compares the folder, the flags and the single message with what is expected.
class tst_frmRichText_printSpecialFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pdfOntoASpecialFileIsRefused_data();
    void pdfOntoASpecialFileIsRefused();

private:
    std::unique_ptr<DeskFixture> m_desk;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

void tst_frmRichText_printSpecialFiles::init()
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = gMyPath;
    gAutoFlashBidUpdates = false;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
    // These are globals, so a flag left by one row would otherwise decide how the next one prints.
    for (bool *flag : {&gInvoiceSaved, &gInvoicePrinted, &gLastSaveSucceeded, &gDocumentOpen, &gDocNeedsSaving,
                       &gDocChanged, &gDocTextChanged})
        *flag = false;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    gLeftMargin = gTopMargin = gRightMargin = gBottomMargin = 1440;
    // The recording device has no printers of its own, which leaves the PDF printer as the one to
    // print to.
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
}

// The desk is taken down before the fixed clock is released, and a device without printers
// replaces the PDF one.
void tst_frmRichText_printSpecialFiles::cleanup()
{
    m_desk.reset();
    m_clock.reset();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_frmRichText_printSpecialFiles::pdfOntoASpecialFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answered"); // in the dialog, below the data folder
    // Says which of two messages is due: "chosen" when the dialog's answer is itself the special
    // file, "written" when it is met only at writing.
    QTest::addColumn<QString>("told");
    QTest::newRow("pipe chosen") << "pipe" << "Invoice.pdf" << "chosen";
    QTest::newRow("socket chosen") << "socket" << "Invoice.pdf" << "chosen";
    QTest::newRow("folder chosen") << "folder" << "Invoice.pdf" << "chosen";
    // The dialog answers "Invoice", which is not there. Adding .pdf leads to the pipe at
    // Invoice.pdf, so the refusal comes from the writing step and has that step's wording.
    QTest::newRow("pipe behind the .pdf added") << "pipe" << "Invoice" << "written";
}

void tst_frmRichText_printSpecialFiles::pdfOntoASpecialFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, answered);
    QFETCH(QString, told);
    // An empty result means the file could not be made, and the row stops at the next check.
    const QString special = SpecialFiles::make(kind, gDataRoot + QStringLiteral("/Invoice.pdf"));
    QVERIFY(!special.isEmpty());
    // Read before printing, for two uses: it supplies the wording expected in the message, and it
    // is compared with the kind found afterwards.
    const RegularFile::Kind before = RegularFile::kindOf(special);
    frmRichText *w = Forms::get<frmRichText>();
    gDocumentType = QStringLiteral("Invoice");
    gDocumentOpen = true;
    gDocNeedsSaving = true;
    w->myrtf1->setText(QStringLiteral("INVOICE\r\nAmount due: $12,480.00\r\n"));
    w->show();
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(gDataRoot + QLatin1Char('/') + answered)});
    ScriptedMessageBoxes boxes;
    {
        // Opening a named pipe for writing can wait for a reader that never comes. The deadline
        // covers just the click, so such a wait is tied to this step.
        StepDeadline deadline("printing to PDF onto a special file");
        QTest::mouseClick(w->cmdToolButton[8], Qt::LeftButton);
    }
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(boxes.asked().size(), 1);
    const QString why = QStringLiteral("not a regular file, but ") + RegularFile::kindName(before);
    if (told == QLatin1String("chosen")) {
        QCOMPARE(boxes.asked()[0].prompt, special + QStringLiteral("\r\nThis is ") + why + QLatin1Char('.'));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Print to PDF"));
    } else {
        // The reason is the same as for a chosen file, but here it follows the full path and
        // "could not be written".
        QVERIFY2(boxes.asked()[0].prompt.contains(special + QStringLiteral(" could not be written: ") + why),
                 qPrintable(boxes.asked()[0].prompt));
    }
    // The same kind must still be there: a pipe replaced by a regular PDF would fail here.
    QCOMPARE(RegularFile::kindOf(special), before);
    // QDir leaves out pipes and sockets unless System is given, and dotted names unless Hidden is.
    // The one entry allowed is the special file itself, so a leftover .part file fails the
    // comparison.
    QCOMPARE(QDir(gDataRoot).entryList({QStringLiteral("*.pdf*"), QStringLiteral(".*.part")},
                                       QDir::AllEntries | QDir::System | QDir::Hidden),
             QStringList{QStringLiteral("Invoice.pdf")});
    // A refused print counts as no print: the invoice is not marked and still needs saving.
    QVERIFY(!gInvoicePrinted);
    QVERIFY(gDocNeedsSaving);
}

TEGWELL_TEST_MAIN(tst_frmRichText_printSpecialFiles)
#include "tst_frmRichText_printSpecialFiles.moc"
