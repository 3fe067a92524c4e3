// Phone photos in the writer as a contractor works with them: put in by
// Insert a picture or pasted from another program, shown whole on the page
// and printed whole at the paper's resolution; cut, copied and pasted
// between boxes and into the e-mail body, saved as .rtf, loaded and dropped
// again, byte for byte.
#include "app/globals.h"
#include "support/Bench.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "mail/HtmlEditor.h"
#include "mail/frmMain.h"
#include "platform/controls/forms.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/system/SecretStore.h"
#include "platform/system/smtp.h"
#include "printing/modPrinter.h"
#include "support/AddressBookFolder.h"
#include "support/JobPhotos.h"
#include "support/MemoryUse.h"
#include "support/ProcessorTimer.h"

#include <QClipboard>
#include <QDropEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

using namespace JobPhotos;

namespace {

// A 4000 x 3000 picture of a roof slope: sky over shingles, with lines a
// lossy copy would blur.
QImage slope()
{
    QImage img(4000, 3000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(90, 140, 210));
    sky.setColorAt(1, QColor(120, 70, 40));
    p.fillRect(img.rect(), sky);
    p.setPen(QPen(QColor(30, 30, 30), 3));
    for (int y = 1200; y < 3000; y += 60)
        p.drawLine(0, y, 4000, y + 40);
    return img;
}

// A photo file of 4000 x 3000 pixels, its bytes about the given size: the
// JPEG and, after its end mark, bytes of the camera's own (which decoders
// pass over). Seeds make each photo's bytes its own.
QByteArray photoOfSize(qint64 bytes, quint32 seed)
{
    static QByteArray jpeg;
    if (jpeg.isEmpty()) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        slope().save(&buffer, "JPEG", 60);
    }
    QByteArray out = jpeg;
    QRandomGenerator rng(seed);
    out.resize(std::max<qint64>(bytes, jpeg.size()));
    for (qsizetype i = jpeg.size(); i + 4 <= out.size(); i += 4) {
        const quint32 r = rng.generate();
        memcpy(out.data() + i, &r, 4);
    }
    return out;
}

// The first picture of rich text, as read.
rtf::Picture firstPicture(const QByteArray &rtf)
{
    for (const rtf::Block &b : rtf::RtfReader::read(rtf).blocks)
        for (const rtf::Run &r : b.paragraph.runs)
            if (r.isPicture)
                return r.picture;
    return {};
}

// Drags the file over the writer's box and drops it, as a file manager does.
void dropFile(RichTextBox *box, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box->viewport(), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box->viewport(), &drop);

}

// A photo of the given pixels, sky to ground, as a JPEG of low quality
// (made in well under a second even at 50 megapixels).
QByteArray gradientPhoto(const QSize &pixels)
{
    QImage img(pixels, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const int k = 255 * y / img.height();
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        std::fill(line, line + img.width(), qRgb(90 + k / 3, 140 - k / 3, 210 - k / 2));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 30);
    return bytes;
}

// What the box holds decoded of its pictures, each picture once.
qint64 heldPictureBytes(RichTextBox *box)
{
    QSet<QString> names;
    qint64 n = 0;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                f.isValid() && !names.contains(f.name())) {
                names.insert(f.name());
                n += box->richDocument()->picture(f)->heldBytes();
            }
    return n;
}

// The bounds of what a page of the picture shows that is not paper white.
QRect inkOf(const QImage &page)
{
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 235)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The pictures of a PDF as a reader lists them (pdfimages): pixels and
// pixels an inch, one entry for each time a picture is drawn.
struct PrintedImage {
    QSize pixels;
    double ppiX = 0, ppiY = 0;
};

QList<PrintedImage> printedImages(const QString &pdf)
{
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!images.waitForFinished(60000))
        return {};
    QList<PrintedImage> out;
    const QStringList rows = QString::fromLatin1(images.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &row : rows.mid(2)) {
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        if (f.size() > 13 && f[2] == QLatin1String("image"))
            out.append({QSize(f[3].toInt(), f[4].toInt()), f[12].toDouble(), f[13].toDouble()});
    }
    return out;
}

// Every picture of the PDF at the paper's resolution: 300 pixels an inch,
// or up to a tenth more where a JPEG's decoder gives that for nothing; in
// the proportions of `own`.
bool atThePapersResolution(const QList<PrintedImage> &images, const QSize &own)
{
    for (const PrintedImage &i : images) {
        const double proportion = double(i.pixels.width()) * own.height() / (double(i.pixels.height()) * own.width());
        if (i.ppiX < 295 || i.ppiX > 331 || i.ppiY < 295 || i.ppiY > 331 || std::abs(proportion - 1) > 0.01)
            return false;
    }
    return !images.isEmpty();
}

QString describe(const QList<PrintedImage> &images)
{
    QStringList out;
    for (const PrintedImage &i : images)
        out << QStringLiteral("%1x%2 at %3x%4 ppi").arg(i.pixels.width()).arg(i.pixels.height()).arg(i.ppiX).arg(i.ppiY);
    return out.join(QStringLiteral("; "));
}

} // namespace

class tst_JobPhotoCopies : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertPictureListsEveryKindInEitherCase();
    void photoFitsThePageAndPrintsWhole_data();
    void photoFitsThePageAndPrintsWhole();
    void photoCopiesByteForByte_data();
    void photoCopiesByteForByte();
    void openLetterPhotosCountOnce();
    void photoOfAnySizeGoesIn_data();
    void photoOfAnySizeGoesIn();

private:
    std::unique_ptr<JobFixture> m_job;
    std::unique_ptr<SecretStore::Fake> m_keyring;
    frmRichText *openLetter();
};

void tst_JobPhotoCopies::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
    nameTheCustomer(Forms::get<TEGDESK>());
    useAddressBookFolder(gDataRoot);
    gEmailCallingForm = QStringLiteral("Tegdesk");
    m_keyring = std::make_unique<SecretStore::Fake>();
}

void tst_JobPhotoCopies::cleanup()
{
    m_job.reset();
    m_keyring.reset();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

// The writer holding a new letter, on a Letter page with inch margins.
frmRichText *tst_JobPhotoCopies::openLetter()
{
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    gPaperWidth = 8.5;
    gPaperHeight = 11;
    gPageOrientation = 1;
    gLeftMargin = gTopMargin = gRightMargin = gBottomMargin = 1440;
    w->show();
    return w;
}

// The dialog of Insert a picture lists a camera's photo and every other
// picture kind the writer reads, whatever the case of its name, as the
// dialog matches names (letter case counts).
void tst_JobPhotoCopies::insertPictureListsEveryKindInEitherCase()
{
    openLetter();
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel()});
    QTest::mouseClick(writer()->cmdToolButton[12], Qt::LeftButton);
    QCOMPARE(dialogs.asked().size(), 1);
    const QStringList filters = Dialogs::nameFilters(dialogs.asked()[0].file.filter);
    QCOMPARE(filters.size(), 1);
    const QString patterns = filters[0].section(QLatin1Char('('), 1).chopped(1);
    for (const char *name : {"IMG_2041.JPG", "IMG_2041.JPEG", "ridge.jpg", "ridge.jpeg", "plan.png", "PLAN.PNG",
                             "logo.bmp", "LOGO.BMP", "sign.gif", "SIGN.GIF", "icon.ico", "ICON.ICO"}) {
        bool listed = false;
        for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            listed = listed
                || QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                       .match(QLatin1String(name))
                       .hasMatch();
        QVERIFY2(listed, name);
    }
}

void tst_JobPhotoCopies::photoFitsThePageAndPrintsWhole_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::newRow("Insert a picture") << false;
    QTest::newRow("an image pasted from another program") << true;
}

// A 4000 x 3000 photo goes in at the page's text width, its proportions
// and its bytes (or, pasted, its pixels) kept; printed to PDF it is drawn
// whole inside the margins, at 300 of its pixels an inch (not its own 4000).
void tst_JobPhotoCopies::photoFitsThePageAndPrintsWhole()
{
    QFETCH(bool, pasted);
    frmRichText *w = openLetter();
    w->myrtf1->setText(QStringLiteral("Inspection, north slope:\r\n"));
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    const QImage shot = slope();
    const QByteArray bytes = photoOfSize(0, 1);
    {
        ScriptedMessageBoxes none;
        if (pasted) {
            QGuiApplication::clipboard()->setImage(shot);
            ProcessorTimer took;
            took.start();
            QTest::keyClick(w->myrtf1, Qt::Key_V, Qt::ControlModifier);
            // About a second of processor time.
            PROCESSOR_GUARD("the paste of a photo", took.elapsed(), sanitizedRoom(10'000));
        } else {
            const QString path = m_job->file(QStringLiteral("IMG_2041.JPG"));
            writeFile(path, bytes);
            insertPicture(path);
        }
        QCOMPARE(none.asked().size(), 0);
    }
    const rtf::Picture picture = firstPicture(w->myrtf1->TextRTFBinaryBytes());
    QCOMPARE(QSize(picture.picw, picture.pich), QSize(4000, 3000));
    QCOMPARE(picture.widthTwips(), modPrinter::PrintableWidth());
    QVERIFY(std::abs(picture.heightTwips() * 4 - picture.widthTwips() * 3) <= 4);
    if (pasted)
        QCOMPARE(rtf::RtfPicture::decode(picture).convertToFormat(QImage::Format_RGB32), shot);
    else
        QCOMPARE(picture.data, bytes);

    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{
        std::make_shared<RecordingPrinterDevice>(), std::make_shared<PdfPrinterDevice>()}));
    gDocNeedsSaving = true;
    w->hide();
    const QString out = m_job->file(QStringLiteral("Letter.pdf"));
    {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(out)});
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        w->pPrint();
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(QFileInfo(out).size() > 0);

    const QList<PrintedImage> images = printedImages(out);
    QVERIFY2(images.size() == 1 && atThePapersResolution(images, QSize(4000, 3000)), qPrintable(describe(images)));

    // At 36 dots an inch the page is 306 x 396, its margins 36 each way.
    const QString prefix = m_job->file(QStringLiteral("page"));
    QProcess pages;
    pages.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-f"),
                                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                             QStringLiteral("-png"), QStringLiteral("-singlefile"), out, prefix});
    QVERIFY(pages.waitForFinished(60000));
    const QImage page(prefix + QStringLiteral(".png"));
    QCOMPARE(page.size(), QSize(306, 396));
    const QRect ink = inkOf(page);
    const QRect margins(36, 36, 306 - 72, 396 - 72);
    QVERIFY2(margins.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                                                          .arg(ink.x()).arg(ink.y())
                                                                          .arg(ink.width()).arg(ink.height())));
    QVERIFY2(ink.width() >= margins.width() - 3, qPrintable(QString::number(ink.width())));
    QVERIFY2(ink.height() >= margins.width() * 3 / 4, qPrintable(QString::number(ink.height())));
}

void tst_JobPhotoCopies::photoCopiesByteForByte_data()
{
    QTest::addColumn<qint64>("size");
    for (const int megabytes : {1, 6, 30})
        QTest::addRow("%d MB", megabytes) << qint64(megabytes) * 1000 * 1000;
}

// A photo in a letter, cut by key and pasted into another box, back into
// the letter and into the e-mail body; the other box saved as .rtf, the
// file loaded and dropped on the writer: every copy holds the photo's own
// bytes, and nothing along the way is refused or asked.
void tst_JobPhotoCopies::photoCopiesByteForByte()
{
    QFETCH(qint64, size);
    const QByteArray bytes = photoOfSize(size, quint32(size));
    const QList<QByteArray> photo{bytes};
    const QString path = m_job->file(QStringLiteral("IMG_3001.JPG"));
    writeFile(path, bytes);
    frmRichText *w = openLetter();
    w->myrtf1->setText(QStringLiteral("Before\r\nAfter"));
    w->myrtf1->setSelStart(8);
    ScriptedMessageBoxes none;
    insertPicture(path);
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), photo);

    w->myrtf1->setSelStart(8);
    w->myrtf1->setSelLength(1);
    QTest::keyClick(w->myrtf1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Before\r\nAfter"));
    RichTextBox other;
    other.show();
    QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(picturesOf(other.TextRTFBinaryBytes()), photo);
    w->myrtf1->setSelStart(8);
    QTest::keyClick(w->myrtf1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), photo);

    frmMain *mail = frmMain::Load();
    QVERIFY(mail);
    mail->show();
    QTest::keyClick(mail->htmlEditor, Qt::Key_V, Qt::ControlModifier);
    QList<MailInlineImage> inline_;
    mail->htmlEditor->sendableBodyHtml(&inline_);
    QCOMPARE(inline_.size(), 1);
    QCOMPARE(inline_[0].contentType, QByteArray("image/jpeg"));
    QVERIFY(inline_[0].data == bytes);

    const QString saved = m_job->file(QStringLiteral("North slope.rtf"));
    other.SaveFile(saved);
    RichTextBox loaded;
    loaded.LoadFile(saved);
    QCOMPARE(picturesOf(loaded.TextRTFBinaryBytes()), photo);
    w->myrtf1->setText(QString());
    w->myrtf1->setDataChanged(false);
    dropFile(w->myrtf1, saved);
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), photo);
    QCOMPARE(none.asked().size(), 0);
}

// A letter kept with the job with 135 MB of photos, opened again in the
// writer: its photos count once against the job's room, so a photo more
// goes in without a word (counted twice they came to 270 MB, past the
// 256 MB the job holds).
void tst_JobPhotoCopies::openLetterPhotosCountOnce()
{
    QByteArray letter("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 xxEnd of Proposal\\par\r\nxxEnd of Invoice\\par\r\n"
                      "xxEnd of Change Order\\par\r\nPhotos:");
    for (int i = 0; i < 5; ++i) {
        const QByteArray bytes = photoOfSize(27'000'000, quint32(100 + i));
        letter += "{\\pict\\jpegblip\\picw4000\\pich3000\\picwgoal9360\\pichgoal7020\\bin"
            + QByteArray::number(bytes.size()) + ' ' + bytes + '}';
    }
    letter += "\\par\r\nxxEnd of Letter\\par\r\nxxEnd of Certificate}";
    frmRichText *w = openLetter();
    w->rtbRoof->setTextRTFBytes(letter);
    letter.clear();
    w->LoadSavedDocument(QStringLiteral("Letter"));
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()).size(), 5);
    const QString path = m_job->file(QStringLiteral("IMG_4001.JPG"));
    writeFile(path, photoOfSize(1'000'000, 7));
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    ScriptedMessageBoxes none;
    insertPicture(path);
    QCOMPARE(none.asked().size(), 0);
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()).size(), 6);
}

void tst_JobPhotoCopies::photoOfAnySizeGoesIn_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("12 megapixels") << QSize(4000, 3000);
    QTest::newRow("33 megapixels, past what Qt decodes unasked") << QSize(6720, 5040);
    QTest::newRow("48 megapixels") << QSize(8000, 6000);
    QTest::newRow("50 megapixels") << QSize(8160, 6120);
}

// A phone photo of any size phones take, put in by Insert a picture and
// pasted from another program as its file: fitted to the page without a
// word and shown from a copy of its shown size; back byte for byte when
// the job is saved and opened in a fresh run, and when a saved .rtf of it
// is dropped on the writer; the largest printed to PDF at 300 pixels an inch.
void tst_JobPhotoCopies::photoOfAnySizeGoesIn()
{
    QFETCH(QSize, pixels);
    const QByteArray bytes = gradientPhoto(pixels);
    const QList<QByteArray> two{bytes, bytes};
    const QString path = m_job->file(QStringLiteral("IMG_5001.JPG"));
    writeFile(path, bytes);
    const qint64 heap = heapInUse();
    frmRichText *w = openLetter();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->myrtf1->setText(QStringLiteral("Ridge:\r\n"));
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    gDocNeedsSaving = true;
    {
        ScriptedMessageBoxes none;
        insertPicture(path);
        auto *copied = new QMimeData;
        copied->setData(QStringLiteral("image/jpeg"), bytes);
        QGuiApplication::clipboard()->setMimeData(copied);
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
    }
    const QByteArray letter = w->myrtf1->TextRTFBinaryBytes();
    QCOMPARE(picturesOf(letter), two);
    const rtf::Picture picture = firstPicture(letter);
    QCOMPARE(QSize(picture.picw, picture.pich), pixels);
    QCOMPARE(picture.widthTwips(), modPrinter::PrintableWidth());
    w->myrtf1->verticalScrollBar()->setValue(0);
    w->myrtf1->viewport()->repaint();
    // A whole 50-megapixel photo is 200 MB: the screen holds a copy of its
    // shown size (under 2 MB) however often it is in the letter.
    const qint64 held = heldPictureBytes(w->myrtf1);
    QVERIFY2(held > 0 && held < 4'000'000, qPrintable(QString::number(held)));
    QVERIFY2(heapInUse() - heap < 100'000'000, qPrintable(QString::number(heapInUse() - heap)));

    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(gLastSaveSucceeded);
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    w = openLetter();
    w->LoadSavedDocument(QStringLiteral("Letter"));
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), two);

    const QString saved = m_job->file(QStringLiteral("Ridge.rtf"));
    w->myrtf1->SaveFile(saved);
    w->myrtf1->setText(QString());
    w->myrtf1->setDataChanged(false);
    {
        ScriptedMessageBoxes none;
        dropFile(w->myrtf1, saved);
        QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
    }
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), two);
    if (pixels.width() < 8160)
        return;

    Printers::setDevice(std::make_shared<PdfPrinterDevice>());
    gDocNeedsSaving = true;
    w->hide();
    const QString out = m_job->file(QStringLiteral("Letter.pdf"));
    {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(out)});
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        w->pPrint();
        QCOMPARE(boxes.asked().size(), 1);
    }
    const QList<PrintedImage> images = printedImages(out);
    QVERIFY2(images.size() == 2 && atThePapersResolution(images, pixels), qPrintable(describe(images)));
}

TEGWELL_TEST_MAIN(tst_JobPhotoCopies)
#include "tst_JobPhotoCopies.moc"
