/*
 * Drives the print preview window through its buttons, lists, keys and scroll bars and reads back
 * titles, picture sizes and page images. Before each test, init sets up an empty folder, a
 * recording printer, the header and footer form and fixed page globals; cleanup unloads the forms
 * and installs a device without printers. A test puts text into a form, builds a frmPrintPreview
 * on it and compares what it shows with fixed figures or the recorded job. The last test prints
 * the same text to PDF and compares the rows holding ink on page 2; it needs pdfinfo, pdftotext
 * and pdftoppm on the path.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "printing/frmPrintPreview.h"
#include "printing/modPrinter.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The preview's pictures, pages, zoom and scrolling, and that it shows
// what prints.
class tst_frmPrintPreview : public QObject {
    Q_OBJECT
private slots:
    void captionNamesTheDocument_data();
    void captionNamesTheDocument();
    void designerCaptionNamesItsOwnDocument();
    void init();
    void cleanup();
    void picturesAndScrollRanges();
    void fixedFrameWithoutMinimiseOrMaximise();
    void pagesZoomAndPrint();
    void emptyDocumentIsOneBlankPage();
    void previewIsWhatPrints();

private:
    TempFolder m_dir;
    // Shared with Printers, so the jobs the window sends can be read back here.
    std::shared_ptr<RecordingPrinterDevice> m_laser;
    // Fetched from Forms again for each test, as cleanup unloads the forms; nothing here deletes
    // it.
    frmHeadFoot *m_editor = nullptr;
};

namespace {

// Numbers are padded to three digits, so paragraphs(2) gives "Para001 ..." and "Para002 ..."
// joined by one CRLF, with none at the end. The padding lets a test find one paragraph by its
// number without hitting another, up to 999. A count of 0 gives an empty string.
QString paragraphs(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Para%1 the old shingles come off down to the deck").arg(i, 3, 10, QChar('0'));
    return lines.join(QStringLiteral("\r\n"));
}

// Waits up to 60 seconds and returns standard output. A program that cannot start, overruns or
// exits with a code other than 0 gives an empty string, the same as one that prints nothing, so
// callers check for the text or file they expect.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Rows holding ink: a pixel clearly darker than white.
QList<int> inkedRows(const QImage &image)
{
    QList<int> rows;
    // One byte per pixel after this, so line[x] is the brightness of column x whatever format the
    // image came in.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 160) {
                // One dark pixel settles the row; the break keeps it from being listed twice, and
                // the list comes out in rising order.
                rows << y;
                break;
            }
    }
    return rows;
}

// True when each row has a partner in others at most one pixel away, which allows for rounding
// between two renderers: 100 matches 99, 100 or 101, but not 102. Empty rows match anything, so
// callers must first make sure there is ink, and ask both ways round to notice ink missing from
// either picture.
bool within(const QList<int> &rows, const QList<int> &others)
{
    for (int y : rows)
        if (!others.contains(y) && !others.contains(y - 1) && !others.contains(y + 1))
            return false;
    return true;
}

} // namespace

// The globals are set again each time because tests overwrite several of them, and the expected
// page counts depend on this paper and these margins.
void tst_frmPrintPreview::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gAutoFlashDataUpdates = false;
    m_laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_laser);
    m_editor = Forms::get<frmHeadFoot>();
    gLeftMargin = gTopMargin = gRightMargin = gBottomMargin = 1440;
    gPaperSize = 1;
    gPageOrientation = 1;
    gHeaderText.clear();
    gFooterText.clear();
    gEditorFormName = QStringLiteral("frmHeadFoot");
    gEditorFileName = QStringLiteral("/home/dana/Jobs/Smith.rtf");
}

// The forms are unloaded while the test's own printer is still installed; only then does a device
// that lists no printers replace it.
void tst_frmPrintPreview::cleanup()
{
    unloadAllAnsweringNo();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

// A saved file gives its name without the folder, even when a document type is set. "Untitled"
// gives way to the type, trimmed ("Proposal " becomes "Proposal"), and stays when the type is
// empty. The leading blank belongs to the title.
void tst_frmPrintPreview::captionNamesTheDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("saved") << "/home/dana/Jobs/Smith.rtf" << "Proposal" << " Smith.rtf Print Preview";
    QTest::newRow("made, not saved") << "Untitled" << "Proposal " << " Proposal Print Preview";
    QTest::newRow("no name at all") << "Untitled" << "" << " Untitled Print Preview";
    QTest::newRow("no file") << "" << "" << " Untitled Print Preview";
}

void tst_frmPrintPreview::captionNamesTheDocument()
{
    QFETCH(QString, file);
    QFETCH(QString, type);
    QFETCH(QString, caption);
    gEditorFileName = file;
    gDocumentType = type;
    gEditorFormName = QStringLiteral("frmRichText");
    // The title is compared without show(), so the constructor has to set it.
    frmPrintPreview w(Forms::get<frmRichText>());
    QCOMPARE(w.windowTitle(), caption);
    gDocumentType.clear();
}

// The writer's file and the kind of the document made last name another
// document than the one the designer previews.
void tst_frmPrintPreview::designerCaptionNamesItsOwnDocument()
{
    gDocumentType = QStringLiteral("Proposal");
    gEditorFileName = QStringLiteral("Untitled");
    {
        // For the writer this same pair of globals gives " Proposal Print Preview"; the designer
        // must use neither.
        frmPrintPreview w(m_editor);
        QCOMPARE(w.windowTitle(), QStringLiteral(" Untitled Print Preview"));
    }
    ScriptedMessageBoxes boxes;
    m_editor->cboHeader->AddItem(QStringLiteral("Invoice"));
    m_editor->cboHeader->setListIndex(m_editor->cboHeader->ListCount() - 1);
    frmPrintPreview w(m_editor);
    QCOMPARE(w.windowTitle(), QStringLiteral(" Invoice Print Preview"));
    gDocumentType.clear();
}

void tst_frmPrintPreview::picturesAndScrollRanges()
{
    m_editor->rftHeaderFooter->setText(QStringLiteral("Ridge vent"));
    frmPrintPreview w(m_editor);
    // The pictures and bars report isVisible() only while their window is shown, so the checks
    // below need this.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral(" Untitled Print Preview"));
    QCOMPARE(w.PicX->size(), QSize(778, 1018));
    // These are 100, 75, 50, 40 and 25 % of 778 by 1018 with the fraction dropped: 75 % of 778 is
    // 583.5 and gives 583. Pic and mZoomState count from 1, so 40 % is number 4, while the list in
    // cboScale counts from 0.
    const QList<QSize> sizes = {{778, 1018}, {583, 763}, {389, 509}, {311, 407}, {194, 254}};
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(w.Pic[i]->size(), sizes[i - 1]);
    QCOMPARE(w.PicZ->size(), QSize(713, 567));
    QCOMPARE(w.cboScale->Text(), QStringLiteral("40"));
    QCOMPARE(w.mZoomState, qint16(4));
    QVERIFY(w.Pic[4]->isVisible());
    // Centred in PicZ: (713 - 311) / 2 = 201.
    QCOMPARE(w.Pic[4]->x(), 201);
    QCOMPARE(w.HScroll1->Max(), 0);
    QCOMPARE(w.VScroll1->Max(), 0);
    QVERIFY(w.cmdZoomIn->isEnabled() && w.cmdZoomOut->isEnabled());
    // A bar only where the page does not fit: none at 40 %, the vertical one
    // at 75 %, both at 100 %.
    QVERIFY(!w.HScroll1->isVisible() && !w.VScroll1->isVisible());
    QTest::mouseClick(w.cmdZoomIn, Qt::LeftButton);
    QTest::mouseClick(w.cmdZoomIn, Qt::LeftButton);
    QCOMPARE(w.cboScale->Text(), QStringLiteral("75"));
    // At 75 % the page is 583 by 763 in a frame of 713 by 567: narrow enough, but too tall.
    QVERIFY(!w.HScroll1->isVisible() && w.VScroll1->isVisible());

    w.cboScale->setListIndex(0);
    QVERIFY(w.HScroll1->isVisible() && w.VScroll1->isVisible());
    QCOMPARE(w.Pic[1]->x(), 0);
    // The range is the part of the page that does not fit: 778 - 713 = 65 across, and 1018 - 567 =
    // 451 down.
    QCOMPARE(w.HScroll1->Max(), 65);
    QCOMPARE(w.HScroll1->SmallChange(), 11);
    QCOMPARE(w.HScroll1->LargeChange(), 11);
    QCOMPARE(w.VScroll1->Max(), 451);
    QCOMPARE(w.VScroll1->SmallChange(), 1);
    QCOMPARE(w.VScroll1->LargeChange(), 23);
    QVERIFY(!w.cmdZoomIn->isEnabled());
    QTest::mouseClick(w.cmdZoomIn, Qt::LeftButton);   // at 100 % nothing happens
    QCOMPARE(w.mZoomState, qint16(1));
    // The bar's value is the picture's offset with the sign turned, so 100 puts its top at -100.
    w.VScroll1->setValue(100);
    QCOMPARE(w.Pic[1]->y(), -100);
    // A page step adds LargeChange, 11 here, to a bar still at 0.
    w.HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(w.Pic[1]->x(), -11);
}

// A fixed single border at the normal size: no minimise or maximise button,
// and no size for the window manager to change.
void tst_frmPrintPreview::fixedFrameWithoutMinimiseOrMaximise()
{
    frmPrintPreview w(m_editor);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(w.minimumSize(), w.maximumSize());
    // The form's size is given in twips; at 96 dpi, 15 twips to a pixel, it is 735 by 618 pixels.
    QCOMPARE(w.size(), QSize(twipsToPixels(11025), twipsToPixels(9270)));
}

// One window goes through paging, zooming and printing, and each step starts from the state the
// last one left, so steps cannot be moved or dropped without changing the figures after them.
void tst_frmPrintPreview::pagesZoomAndPrint()
{
    m_editor->rftHeaderFooter->setText(paragraphs(130));
    frmPrintPreview w(m_editor);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.mTotalPages, qint16(3));
    QCOMPARE(w.lblTotalPages->text(), QStringLiteral("of 3 pages"));
    QCOMPARE(w.cboPageNo->ListCount(), 3);
    QVERIFY(!w.cmdPrevPage->isEnabled());
    QVERIFY(w.cmdNextPage->isEnabled());
    // Kept to show that paging redraws the image and does not just change the number in the list.
    const QImage first = w.fullPage()->image();
    QTest::mouseClick(w.cmdNextPage, Qt::LeftButton);
    QCOMPARE(w.cboPageNo->Text(), QStringLiteral("2"));
    QVERIFY(w.cmdPrevPage->isEnabled() && w.cmdNextPage->isEnabled());
    QVERIFY(w.fullPage()->image() != first);
    QTest::keyClick(w.cmdNextPage, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.cboPageNo->Text(), QStringLiteral("3"));
    QVERIFY(!w.cmdNextPage->isEnabled());
    // The shortcut goes to cmdPrint because cmdNextPage is disabled by now, and a disabled widget
    // takes no keys.
    QTest::keyClick(w.cmdPrint, Qt::Key_N, Qt::ControlModifier);   // past the last page: nothing
    QCOMPARE(w.cboPageNo->Text(), QStringLiteral("3"));
    QTest::keyClick(w.cmdPrint, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.cboPageNo->Text(), QStringLiteral("2"));

    QTest::mouseClick(w.cmdZoomOut, Qt::LeftButton);
    QCOMPARE(w.cboScale->Text(), QStringLiteral("25"));
    QVERIFY(!w.cmdZoomOut->isEnabled());
    // From 25 % two steps up pass 40 % and end at 50 %.
    QTest::mouseClick(w.cmdZoomIn, Qt::LeftButton);
    QTest::mouseClick(w.cmdZoomIn, Qt::LeftButton);
    QCOMPARE(w.cboScale->Text(), QStringLiteral("50"));
    QVERIFY(w.Pic[3]->isVisible() && !w.Pic[4]->isVisible());
    QCOMPARE(w.Pic[3]->x(), (713 - 389) / 2);
    // Typed as users type: the first digits of an entry, then Enter.
    w.cboScale->setFocus();
    QTest::keyClicks(w.cboScale, "7");
    QTest::keyClick(w.cboScale, Qt::Key_Return);
    QCOMPARE(w.cboScale->Text(), QStringLiteral("75"));
    QVERIFY(w.Pic[2]->isVisible() && !w.Pic[3]->isVisible());
    w.cboPageNo->setFocus();
    QTest::keyClicks(w.cboPageNo, "1");
    QTest::keyClick(w.cboPageNo, Qt::Key_Return);
    QCOMPARE(w.cboPageNo->Text(), QStringLiteral("1"));
    QVERIFY(!w.cmdPrevPage->isEnabled());

    // Drops what was recorded so far, so the counts below cover this one print.
    m_laser->clear();
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(m_laser->jobCount(), 1);
    // The transcript opens with a JOB line, so a page's line follows a line break; matching the
    // break keeps printed text that contains PAGE out of the count.
    QCOMPARE(m_laser->transcript().count(QStringLiteral("\nPAGE ")), 3);
    QVERIFY(!gPrintFromPreview);
}

// Even without text there is a page 1 of 1, so the page list has an entry to show and both page
// buttons are off. The page image is available before the window is shown.
void tst_frmPrintPreview::emptyDocumentIsOneBlankPage()
{
    m_editor->rftHeaderFooter->setText(QString());
    frmPrintPreview w(m_editor);
    QCOMPARE(w.mTotalPages, qint16(1));
    QVERIFY(!w.cmdPrevPage->isEnabled());
    QVERIFY(!w.cmdNextPage->isEnabled());
    QCOMPARE(w.cboPageNo->ListCount(), 1);
    const QImage page = w.fullPage()->image();
    QVERIFY(inkedRows(page).isEmpty());
    // Esc closes.
    w.show();
    QTest::keyClick(w.cboScale, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

// A three-page writer document with header and footer on "Print to PDF":
// the preview's page count, texts and ink are the PDF's.
void tst_frmPrintPreview::previewIsWhatPrints()
{
    // The recording device lists no printers, so the PDF printer is the one left to print on.
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    gEditorFormName = QStringLiteral("frmRichText");
    // On each page &p turns into the page number: page 2 reads "Roof job 2" and "Foot 2".
    gHeaderText = QStringLiteral("&lRoof job &p");
    gFooterText = QStringLiteral("&cFoot &p");
    m_editor->rftHeaderFooter->setText(paragraphs(140));
    frmPrintPreview w(m_editor);
    w.show();
    QCOMPARE(w.mTotalPages, qint16(3));
    // Index 1 is page 2, the page that pdftoppm draws below.
    w.cboPageNo->setListIndex(1);
    const QImage preview = w.fullPage()->image();

    const QString pdf = m_dir.filePath(QStringLiteral("job.pdf"));
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(pdf)});
    QVERIFY(modPrinter::PrintRTF(*m_editor->rftHeaderFooter, gLeftMargin, gTopMargin, gRightMargin, gBottomMargin));
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    for (int page = 1; page <= 3; ++page) {
        const QString text = run(QStringLiteral("pdftotext"), {"-f", QString::number(page), "-l", QString::number(page),
                                                               "-layout", pdf, "-"});
        QVERIFY2(text.contains(QStringLiteral("Roof job %1").arg(page)), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("Foot %1").arg(page)));
    }
    const QString page2 = run(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", pdf, "-"});
    QVERIFY(page2.contains(QStringLiteral("Para061")) || page2.contains(QStringLiteral("Para060")));
    QVERIFY(!page2.contains(QStringLiteral("Para001 ")));

    // No extension here, since pdftoppm adds .png itself, and -singlefile keeps it from adding a
    // page number. The call's result is not looked at: if it fails there is no file, and the image
    // loads as null.
    const QString png = m_dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {"-r", "96", "-f", "2", "-l", "2", "-png", "-singlefile", pdf, png});
    const QImage printed(png + QStringLiteral(".png"));
    QVERIFY(!printed.isNull());
    QCOMPARE(preview.size(), printed.size());
    const QList<int> a = inkedRows(preview), b = inkedRows(printed);
    QVERIFY(!a.isEmpty());
    QVERIFY(within(a, b));
    QVERIFY(within(b, a));
}

// The .moc included below holds the meta-object code of the Q_OBJECT class declared in this .cpp;
// without it the test does not link.
TEGWELL_TEST_MAIN(tst_frmPrintPreview)
#include "tst_frmPrintPreview.moc"
