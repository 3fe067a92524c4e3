/*
 * Types letters that an 8-bit code page may lack into a writer document and follows them through a
 * save, a restart and a print to PDF. The job is saved from the desk first, and clicking a grid
 * cell then opens the writer on that job's document. After the fresh run the same job file is
 * opened and the same cell clicked, and the text must equal what was there before the save. The
 * form pointers are fetched again after the restart, and message boxes and file dialogs are
 * answered by scripted objects that live for one step each.
 */
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/DocumentFlags.h"
#include "support/ActiveWindow.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/PdfText.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"
#include "support/UnloadAll.h"

#include <QDir>
#include <QMenuBar>
#include <QtTest>

// Letters of other scripts typed into a document: kept by the job file and
// printed as typed.
class tst_frmRichText_letters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedLettersComeBackInAFreshRun();

private:
    std::unique_ptr<DeskFixture> m_desk;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmRichText *w = nullptr;
    // Gives bare file names, so a caller puts gDataRoot in front to get a path.
    static QStringList jobFiles() { return QDir(gDataRoot).entryList({QStringLiteral("*.bid")}, QDir::Files); }
};

void tst_frmRichText_letters::init()
{
    m_desk = std::make_unique<DeskFixture>();
    // Set after the desk fixture is built; jobFiles() and the PDF path both start from it.
    gDataRoot = gMyPath;
    gAutoFlashBidUpdates = false;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
    clearDocumentFlags();
    Forms::get<TEGDESK>();
    w = Forms::get<frmRichText>();
}

void tst_frmRichText_letters::cleanup()
{
    // The desk goes first, so that its teardown still runs under the fixed clock.
    m_desk.reset();
    m_clock.reset();
}

void tst_frmRichText_letters::typedLettersComeBackInAFreshRun()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    basNewFileName::UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
    QVERIFY(showActive(desk));
    desk->txtFname->setText(QStringLiteral("Dana"));
    desk->txtLname->setText(QStringLiteral("Whitfield"));
    desk->txtAddress->setText(QStringLiteral("418 Alder Lane"));
    {
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QVERIFY(none.asked().isEmpty());
    }
    QCOMPARE(jobFiles().size(), 1);
    const QString job = gDataRoot + QLatin1Char('/') + jobFiles().first();
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    {
        ScriptedMessageBoxes noPrice({MsgBoxResult::Yes});
        clickCell(desk->DocGrid, 1, 4);
    }
    w = Forms::get<frmRichText>();
    QVERIFY(w->isVisible());
    w->myrtf1->setFocus();
    QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
    const QString typed = QStringLiteral("Ω Łódź ł \U0001F600 € done");
    QTest::keyClick(w->myrtf1, Qt::Key_Return);
    typeLetters(w->myrtf1, QStringLiteral("Ω Łódź ł "));
    // This letter lies beyond U+FFFF and takes two UTF-16 units in a QString. One key event
    // carries the pair, so neither half arrives alone.
    QTest::sendKeyEvent(QTest::Click, w->myrtf1, Qt::Key_unknown, QStringLiteral("\U0001F600"), Qt::NoModifier);
    typeLetters(w->myrtf1, QStringLiteral(" € done"));
    QVERIFY(w->myrtf1->Text().contains(typed));
    const QString before = w->myrtf1->Text();
    // The counter is read just before the save and compared after it, so substitutions made
    // earlier in the process do not count.
    const qint64 lost = codepage::substitutions();
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QMenu *file = w->menuBar()->actions().first()->menu();
        QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("xxmnuMain"))));
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(gLastSaveSucceeded);
    // The job file is 8-bit but its documents are RTF: nothing became "?".
    QCOMPARE(codepage::substitutions(), lost);

    startFreshRun();
    // The restart ends the use of the old pointers: the desk is fetched here and the writer after
    // its cell has been clicked.
    desk = Forms::get<TEGDESK>();
    QVERIFY(desk->FileOpen(job));
    QVERIFY(showActive(desk));
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    {
        ScriptedMessageBoxes none;
        clickCell(desk->DocGrid, 1, 4);
        QCOMPARE(none.asked().size(), 0);
    }
    w = Forms::get<frmRichText>();
    QVERIFY(w->isVisible());
    QCOMPARE(w->myrtf1->Text(), before);

    // Printed to PDF from the writer's File menu and read back.
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    // A failed QVERIFY or QCOMPARE returns from the test at once. The guard puts a recording
    // device back on that path too, so the PDF device does not stay set for later code.
    const auto noPrinter = qScopeGuard([] { Printers::setDevice(std::make_shared<RecordingPrinterDevice>()); });
    const QString out = gDataRoot + QStringLiteral("/Proposal.pdf");
    {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(out)});
        ScriptedMessageBoxes boxes;
        QMenu *file = w->menuBar()->actions().first()->menu();
        QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("xxxmnuPrint"))));
        QCOMPARE(dialogs.asked().size(), 1);
    }
    const PdfReadBack pdf = pdfText(out);
    QVERIFY(pdf.ran);
    QCOMPARE(pdf.errors, QString());
    // Each letter that a printed face holds is on the paper as typed, once.
    QCOMPARE(pdf.text.count(QStringLiteral("Ω Łódź ł ")), 1);
    // The line is looked for in two pieces, before and after the U+1F600 letter, which itself is
    // not checked on paper. A count of 1 fails both for a lost piece and for one printed twice.
    QCOMPARE(pdf.text.count(QStringLiteral(" € done")), 1);
}

TEGWELL_TEST_MAIN(tst_frmRichText_letters)
#include "tst_frmRichText_letters.moc"
