/*
 * Checks the preview a file-open dialog shows beside its list, both by calling the preview
 * functions directly and by driving ShowOpen with scripted answers or a real modal dialog. The
 * tests share global state: gPicPrev holds the dialog's settings and last choice,
 * gPicPreviewTarget names the text box to draw in, gPicPreviewPath holds the path last previewed,
 * and the clipboard receives previewed pictures. A test sets the target before a preview and reads
 * the result from the box, the clipboard or those globals. The input files are made once in a
 * temporary folder, so initTestCase must run before the rest.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "platform/runtime/AppError.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/clipboard.h"
#include "platform/system/dialogs.h"
#include "support/GradientPhotos.h"
#include "support/MemoryUse.h"
#include "support/OversizedFiles.h"
#include "support/SpecialFiles.h"
#include "support/StatedSizePictures.h"
#include "ui/basPicPrev.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QImageWriter>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace Dialogs;

namespace {
// The last pattern, "*.", lists names without an extension, which the test with the file
// "roofplan" relies on.
const QString editorsFilter = "Graphic Files|*.bmp;*.gif;*.jpg;*.ico;*.";

// Replaces whatever the file held. A failed open records a test failure but returns from this
// helper only, so the caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void setUpLikeTheEditors()
{
    // A fresh object drops the file name, folder and cancel setting left by an earlier test, since
    // gPicPrev outlives each of them.
    gPicPrev = PicPrev();
    gPicPrev.setLeft(200);
    gPicPrev.setTop(200);
    gPicPrev.setOKText("Insert");
    gPicPrev.setCancelText("Cancel");
    gPicPrev.setFilter(editorsFilter);
    gPicPrev.setFlags(16);
}
} // namespace

// Qt Test runs initTestCase first and then the other slots in the order declared here; a slot
// ending in _data supplies the rows for its namesake, which runs once per row.
class tst_PicPrev : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void preview_data();
    void preview();
    void folderLeavesPreview();
    void rtfShowsAsRichText_data();
    void rtfShowsAsRichText();
    void showOpenAsTheEditorsDo();
    void cancelKeepsEarlierChoice();
    void cancelErrorRaises32755();
    void realDialogShowsPreviewBesideList();
    void previewNamesAFileTooLarge_data();
    void previewNamesAFileTooLarge();
    void phonePhotoShowsAtTheBoxSizeAndIsCopiedAsItsBytes();

private:
    // Removed with its contents when the test object goes. Files that one test adds stay for those
    // after it unless the test deletes them.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

// The 20 x 10 size is what preview() and showOpenAsTheEditorsDo() later look for on the clipboard.
void tst_PicPrev::initTestCase()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path("pic.bmp"), "BMP"));
    // Where file names ignore case this overwrites pic.bmp with the same image, so both names work
    // either way.
    QVERIFY(image.save(path("PIC.BMP"), "BMP"));
    // Writing JPEG and ICO depends on the installed image plugins; preview_data() adds their rows
    // only if the files were made.
    if (QImageWriter::supportedImageFormats().contains("jpeg"))
        QVERIFY(image.save(path("photo.jpeg"), "JPEG"));
    if (QImageWriter::supportedImageFormats().contains("ico"))
        QVERIFY(image.save(path("icon.ico"), "ICO"));
    // The lone byte E9 is not valid UTF-8, so it reads as U+00E9 only through an 8-bit code page.
    writeBytes(path("notes.txt"), "Roof notes \xe9");
    writeBytes(path("broken.bmp"), "not a picture");
    // At 4 bytes a pixel, 60000 x 60000 would take 14.4 GB once decoded; the preview is expected
    // to refuse it with the same text as a damaged picture.
    writeBytes(path("stated.png"), StatedSizePictures::png(60000, 60000));
    writeBytes(path("stated.jpg"), StatedSizePictures::jpeg(60000, 60000));
    writeBytes(path("letter.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Dear {\\b Ann}\\par}");
    writeBytes(path("plain.rtf"), "Dear Ann");
    QDir(m_dir.path()).mkdir("sub");
}

void tst_PicPrev::preview_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shows"); // "picture" or the text
    QTest::newRow("bmp") << "pic.bmp" << "picture";
    QTest::newRow("capital extension") << "PIC.BMP" << "picture";
    if (QFile::exists(path("photo.jpeg")))
        QTest::newRow("jpeg") << "photo.jpeg" << "picture";
    if (QFile::exists(path("icon.ico")))
        QTest::newRow("ico") << "icon.ico" << "picture";
    QTest::newRow("text in the 8-bit code page") << "notes.txt" << "Roof notes \u00e9";
    QTest::newRow("damaged picture") << "broken.bmp" << "This format is not supported";
    QTest::newRow("PNG stating 60000 x 60000") << "stated.png" << "This format is not supported";
    QTest::newRow("JPEG stating 60000 x 60000") << "stated.jpg" << "This format is not supported";
}

void tst_PicPrev::preview()
{
    QFETCH(QString, file);
    QFETCH(QString, shows);
    QTextEdit box;
    gPicPreviewTarget = &box;
    // Without this, a picture left by an earlier row could pass for this row's, or fail the text
    // rows, which need a clipboard without an image.
    QGuiApplication::clipboard()->clear();
    basPicPrev::PreviewSelection(path(file));
    QCOMPARE(gPicPreviewPath, path(file));
    QVERIFY(box.isReadOnly());
    QCOMPARE(box.font().pointSize(), 8);
    // "picture" is a marker rather than expected text: such rows check the clipboard image and the
    // box's HTML, the others the exact text.
    if (shows == "picture") {
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(20, 10));
        QVERIFY(box.toHtml().contains("<img"));
    } else {
        QCOMPARE(box.toPlainText(), shows);
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
    }
    gPicPreviewTarget = nullptr;
}

// Neither a folder nor a missing file may clear what the box already shows.
void tst_PicPrev::folderLeavesPreview()
{
    QTextEdit box;
    box.setPlainText("earlier");
    gPicPreviewTarget = &box;
    basPicPrev::PreviewFile(path("sub"));
    basPicPrev::PreviewFile(path("missing.bmp"));
    QCOMPARE(box.toPlainText(), QString("earlier"));
    gPicPreviewTarget = nullptr;
}

void tst_PicPrev::rtfShowsAsRichText_data()
{
    QTest::addColumn<bool>("editorsBox"); // the editors' rich-text box, or a plain one
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("boldName");
    QTest::newRow("editors' box") << true << "letter.rtf" << "Dear Ann" << true;
    QTest::newRow("plain box") << false << "letter.rtf" << "Dear Ann" << true;
    // The extension alone does not make a file RTF: without the RTF header its text shows as it
    // is, with no bold.
    QTest::newRow("no RTF inside") << true << "plain.rtf" << "Dear Ann" << false;
}

// The preview shows what the letter reads, in its formats, not its code.
void tst_PicPrev::rtfShowsAsRichText()
{
    QFETCH(bool, editorsBox);
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(bool, boldName);
    std::unique_ptr<QTextEdit> box(editorsBox ? new RichTextBox : new QTextEdit);
    gPicPreviewTarget = box.get();
    basPicPrev::PreviewSelection(path(file));
    // Cleared before the checks, because a failing one returns at once.
    gPicPreviewTarget = nullptr;
    // The letter's closing \par can leave an empty last paragraph, which trimmed() removes.
    QCOMPARE(box->toPlainText().trimmed(), text);
    QTextCursor at(box->document());
    // charFormat() describes the character before the cursor. "Ann" starts at 5 in "Dear Ann", so
    // position 6 gives the format of the "A".
    at.setPosition(text.indexOf("Ann") + 1);
    QCOMPARE(at.charFormat().fontWeight() == QFont::Bold, boldName);
    QVERIFY(box->isReadOnly());
}

void tst_PicPrev::showOpenAsTheEditorsDo()
{
    setUpLikeTheEditors();
    // No initial folder is set on gPicPrev, so the dialog is expected to start in gMyPath.
    gMyPath = m_dir.path();
    auto *box = new QTextEdit;
    gPicPreviewTarget = box;
    // The first path is the final choice; the list holds the selections made on the way, with a
    // folder between two files to show that it does not disturb the preview.
    ScriptedDialogs script({Answer::file(path("pic.bmp"), {path("notes.txt"), path("sub"), path("pic.bmp")})});
    gPicPrev.ShowOpen();
    const FileRequest &r = script.asked()[0].file;
    QCOMPARE(r.initDir, m_dir.path());
    QCOMPARE(r.filter, editorsFilter);
    QCOMPARE(r.helpText, QString("&Help"));
    QVERIFY(!r.save);
    QCOMPARE(gPicPrev.FileName(), path("pic.bmp"));
    QCOMPARE(gPicPrev.FileTitle(), QString("pic.bmp"));
    QCOMPARE(gPicPreviewPath, path("pic.bmp"));
    // Checked while the box still exists, so it is ShowOpen that lets go of the target and not the
    // box's deletion.
    QVERIFY(gPicPreviewTarget.isNull());
    QVERIFY(box->toHtml().contains("<img")); // the picture last selected
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(20, 10));
    delete box;
}

// The first answer picks a file and the second cancels. The second request must offer the earlier
// name, and the cancel must leave it in place without raising an error.
void tst_PicPrev::cancelKeepsEarlierChoice()
{
    setUpLikeTheEditors();
    ScriptedDialogs script({Answer::file(path("pic.bmp")), Answer::cancel()});
    gPicPrev.ShowOpen();
    gPicPrev.ShowOpen();
    QCOMPARE(script.asked()[1].file.fileName, path("pic.bmp"));
    QCOMPARE(gPicPrev.FileName(), path("pic.bmp"));
}

void tst_PicPrev::cancelErrorRaises32755()
{
    // With no answers scripted, the dialog ends as a cancel. A local PicPrev keeps the
    // cancel-error setting out of the shared one.
    ScriptedDialogs script;
    PicPrev p;
    p.setCancelError(true);
    try {
        p.ShowOpen();
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 32755);
    }
}

void tst_PicPrev::realDialogShowsPreviewBesideList()
{
    setUpLikeTheEditors();
    gPicPrev.setLeft(0);
    gPicPrev.setInitDir(m_dir.path());
    gPicPrev.setFileName(QString());
    auto *box = new QTextEdit;
    gPicPreviewTarget = box;
    QPoint where;
    QString okText, helpText, preview;
    bool boxInDialog = false;
    // ShowOpen blocks in the dialog's own event loop, so this is queued beforehand and runs inside
    // it. It copies what it sees into locals, which are checked once the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        where = d->pos();
        okText = d->labelText(QFileDialog::Accept);
        if (auto *help = d->findChild<QPushButton *>("cmdHelp"))
            helpText = help->text();
        boxInDialog = box->window() == d && box->isVisible();
        // Beside the preview, the folder path and the filter read whole.
        for (const char *name : {"lookInCombo", "fileTypeCombo"}) {
            auto *combo = d->findChild<QComboBox *>(name);
            QVERIFY(combo);
            const int textWidth = combo->fontMetrics().horizontalAdvance(combo->currentText());
            QVERIFY2(combo->width() >= textWidth + 20,
                     qPrintable(QString("%1 %2 < %3").arg(name).arg(combo->width()).arg(textWidth)));
        }
        QVERIFY(d->geometry().width() <= QGuiApplication::primaryScreen()->availableGeometry().width());
        emit d->currentChanged(path("notes.txt")); // the user selects a file
        // The signal's direct handlers have finished when emit returns, so the text can be read
        // here, before selecting pic.bmp can replace it.
        preview = box->toPlainText();
        d->selectFile(path("pic.bmp"));
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the file
        // dialog's own version still runs.
        static_cast<QDialog *>(d)->accept();
    });
    gPicPrev.ShowOpen();
    // Left was changed to 0 above, while top keeps the 200 from setUpLikeTheEditors().
    QCOMPARE(where, QPoint(0, 200));
    QCOMPARE(okText, QString("Insert"));
    QCOMPARE(helpText, QString("&Help"));
    QVERIFY(boxInDialog);
    QCOMPARE(preview, QString("Roof notes \u00e9"));
    QCOMPARE(gPicPrev.FileName(), path("pic.bmp"));
    QCOMPARE(gPicPreviewDialog.data(), nullptr); // the dialog is gone
    QVERIFY(box->parent() == nullptr);           // the caller gets its box back
    delete box;
}

void tst_PicPrev::previewNamesAFileTooLarge_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("figures");
    QTest::newRow("4 GB sparse") << "4 GB sparse" << "4096 MB; at most 576 MB";
    // 576 MB is 576 x 1,048,576 = 603,979,776 bytes. One byte more would also round to 576 MB, so
    // this row expects both figures in bytes.
    QTest::newRow("limit + 1") << "limit + 1" << "603,979,777 bytes; at most 603,979,776 bytes";
    // Made by the kernel as it is read: not opened, as a pipe is not.
    QTest::newRow("link into /proc") << "reads on past its stated size" << QString();
}

// A file the editors' "*." pattern lists, larger than the preview takes:
// a click on it in the real dialog names it in the preview at once, and
// the file is left as it was. Before, a 4 GB file was read whole.
void tst_PicPrev::previewNamesAFileTooLarge()
{
    QFETCH(QString, kind);
    QFETCH(QString, figures);
    const QString file = path("roofplan");
    // The row's kind selects how the file is made, so its wording must match what
    // OversizedFiles::make accepts.
    QVERIFY(OversizedFiles::make(kind, file, RichTextBox::kMaxPasteBytes, "Roof plan\r\n"));
    const QByteArray before = OversizedFiles::state(file);
    setUpLikeTheEditors();
    gPicPrev.setInitDir(m_dir.path());
    gPicPrev.setFileName(QString());
    // The caller owns the box and gets it back, parentless, when the dialog closes.
    const std::unique_ptr<RichTextBox> owned = std::make_unique<RichTextBox>();
    RichTextBox *box = owned.get();
    gPicPreviewTarget = box;
    QString preview;
    // Stays -1 if the queued step never gets as far as measuring, which the check on growth then
    // reports.
    long grew = -1;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        const long residentBefore = startMemoryMeasure();
        {
            // The inner block confines the deadline to the preview itself, leaving out the
            // dialog's opening and closing.
            const StepDeadline deadline("the preview of a file too large", 10000);
            emit d->currentChanged(file); // the user selects the file
        }
        grew = peakMemoryKiB() - residentBefore;
        preview = box->toPlainText();
        d->reject();
    });
    // How the dialog ends is not under test; an error from the cancel must not skip the clean-up
    // below.
    try {
        gPicPrev.ShowOpen();
    } catch (const AppError &) {
    }
    // Removed before the checks, so that a failure leaves no huge file behind and the next row can
    // make its own.
    QFile::remove(file);
    gPicPreviewTarget = nullptr;
    // Empty figures mean that no message is expected and the box stays blank.
    QCOMPARE(preview, figures.isEmpty() ? QString()
                                        : QStringLiteral("%1 is too large to preview (%2).")
                                              .arg(QDir::toNativeSeparators(file), figures));
    // Growth is in KiB, so the bound is 64 MiB, far below the smallest size refused for being over
    // the limit.
    QVERIFY2(grew >= 0 && grew < 64 * 1024, qPrintable(QString::number(grew)));
    QVERIFY(box->isReadOnly() || figures.isEmpty());
}

// A 48-megapixel photo is previewed decoded at the box's size, never whole
// (192 MB), and goes on the clipboard as its own bytes, whole when pasted;
// in a letter, decoded at the size it is laid out.
void tst_PicPrev::phonePhotoShowsAtTheBoxSizeAndIsCopiedAsItsBytes()
{
    const QSize pixels(8000, 6000);
    const QByteArray photo = GradientPhotos::jpeg(pixels);
    writeBytes(path("phone.jpg"), photo);
    QTextEdit box;
    box.resize(300, 300);
    gPicPreviewTarget = &box;
    const long before = startMemoryMeasure();
    basPicPrev::PreviewSelection(path("phone.jpg"));
    const qint64 peak = (peakMemoryKiB() - before) * 1024;
    gPicPreviewTarget = nullptr;
    // Allows three copies of the JPEG bytes plus 24 MB, which a full decode at 192 MB would be
    // expected to exceed.
    QVERIFY2(peak < 3 * photo.size() + 24'000'000, qPrintable(QString::number(peak)));
    const QImage shown =
        qvariant_cast<QImage>(box.document()->resource(QTextDocument::ImageResource, QUrl("preview://picture")));
    QVERIFY2(shown.width() > 0 && shown.width() <= qMax(16, box.viewport()->width() - 8),
             qPrintable(QString::number(shown.width())));
    // 8000 x 6000 is 4:3, so three widths equal four heights: 280 x 210 gives 840 - 840 = 0. The
    // tolerance of 4 lets the height be one pixel out from rounding.
    QVERIFY(qAbs(shown.width() * 3 - shown.height() * 4) <= 4);
    QVERIFY(box.toHtml().contains("<img"));
    QVERIFY(QGuiApplication::clipboard()->mimeData()->data("image/jpeg") == photo);
    // The editors paste it after the dialog: as its own bytes, still not
    // decoded whole (the box is not drawn), nor when text joins it.
    RichTextBox writer;
    const long beforePaste = startMemoryMeasure();
    // Setting text must not push the photo off the clipboard: the paste below still has to bring
    // it in as the first run.
    Clipboard::SetText("Roof");
    QTest::keyClick(&writer, Qt::Key_V, Qt::ControlModifier);
    const qint64 pastePeak = (peakMemoryKiB() - beforePaste) * 1024;
    QVERIFY2(pastePeak < 6 * photo.size() + 24'000'000, qPrintable(QString::number(pastePeak)));
    const rtf::Document pasted = rtf::RtfReader::read(writer.TextRTFBytes());
    QVERIFY(!pasted.blocks.isEmpty() && !pasted.blocks[0].paragraph.runs.isEmpty());
    QVERIFY(pasted.blocks[0].paragraph.runs[0].picture.data == photo);
    // image() decodes all 48 million pixels, so it is asked for only after the paste's peak has
    // been taken.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), pixels);

    // A letter holding it, laid out at 600 x 450 in a plain box.
    writeBytes(path("photo letter.rtf"),
               "{\\rtf1\\ansi Roof:{\\pict\\jpegblip\\picw8000\\pich6000\\picwgoal9000\\pichgoal6750 "
                   + photo.toHex() + "}}");
    QTextEdit letter;
    gPicPreviewTarget = &letter;
    const long beforeLetter = startMemoryMeasure();
    basPicPrev::PreviewSelection(path("photo letter.rtf"));
    const qint64 letterPeak = (peakMemoryKiB() - beforeLetter) * 1024;
    gPicPreviewTarget = nullptr;
    QVERIFY2(letterPeak < 6 * photo.size() + 24'000'000, qPrintable(QString::number(letterPeak)));
    QTextCursor at(letter.document());
    // "Roof:" fills positions 0 to 4 and the picture is the character at 5, so the cursor at 6
    // reads the picture's format, whose name is the key to its image.
    at.setPosition(6);
    const QImage inLetter =
        qvariant_cast<QImage>(letter.document()->resource(QTextDocument::ImageResource, QUrl(at.charFormat().toImageFormat().name())));
    // The goal sizes are in twips, 15 to a pixel at 96 dpi: 9000 / 15 = 600 and 6750 / 15 = 450.
    QCOMPARE(inLetter.size(), QSize(600, 450));
}

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not a header.
TEGWELL_TEST_MAIN(tst_PicPrev)
#include "tst_PicPrev.moc"
