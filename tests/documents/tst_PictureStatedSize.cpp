// A picture whose header states more pixels than a decoder takes, or than
// its few bytes can hold, or whose file is cut short: refused where it would
// come into a document, with the picture-error box saying why; kept byte for byte in a job that holds
// it already, and shown there as a small box.
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/clipboard.h"
#include "support/JobPhotos.h"
#include "support/StatedSizePictures.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QMimeData>
#include <QtTest>

using namespace JobPhotos;

// Qt calls init and cleanup around each data row, so each row works on a fixture of its own. Two
// tests bring a picture into the letter and read the box it raises; the third sends one through
// save, reopen and save again.
class tst_PictureStatedSize : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusedWhereItComesIn_data();
    void refusedWhereItComesIn();
    void cutPictureNamedWhereItComesIn_data();
    void cutPictureNamedWhereItComesIn();
    void keptByteForByteInASavedJob_data();
    void keptByteForByteInASavedJob();

private:
    std::unique_ptr<JobFixture> m_job;
};

namespace {
// 60000 x 60000 is 3,600 megapixels, 18 times the 200 that the box names as the most. A kind other
// than "PNG" falls to the JPEG side, so a misspelt row would still run, as a JPEG.
QByteArray statedBytes(const QString &kind)
{
    return kind == QLatin1String("PNG") ? StatedSizePictures::png(60000, 60000)
                                        : StatedSizePictures::jpeg(60000, 60000);
}

// The RTF control word that tells a reader how the picture bytes are encoded. It has to agree with
// statedBytes, as both results go into the same pict group.
QByteArray blip(const QString &kind)
{
    return kind == QLatin1String("PNG") ? "pngblip" : "jpegblip";
}
} // namespace

// When the check in init fails, QtTest skips the test function for that row, so the tests can use
// m_job without checking it.
void tst_PictureStatedSize::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_PictureStatedSize::cleanup()
{
    m_job.reset();
}

// Two kinds by four ways make eight rows. The test names the first three ways and takes whatever
// is left as a drop, so a new way needs a branch of its own there.
void tst_PictureStatedSize::refusedWhereItComesIn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    for (const char *kind : {"PNG", "JPEG"})
        for (const char *way : {"insert", "paste", "paste from another program", "drop"})
            QTest::addRow("%s, %s", kind, way) << QString::fromLatin1(kind) << QString::fromLatin1(way);
}

void tst_PictureStatedSize::refusedWhereItComesIn()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    const QByteArray bytes = statedBytes(kind);
    // The refusal has to come from the stated size: the file itself is tiny, so its length cannot
    // be what sets it off.
    QVERIFY(bytes.size() < 1000);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true; // as making the letter leaves it
    w->show();
    w->myrtf1->setText(QStringLiteral("Photos:"));
    // The caret stands after the seven characters of "Photos:", so whatever slipped in would
    // lengthen the text compared below.
    w->myrtf1->setSelStart(7);
    w->myrtf1->setDataChanged(false);
    // The word Roof travels with the picture. As the text must stay "Photos:", a paste or drop
    // that left out the picture but kept its words would fail too.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Roof " + StatedSizePictures::pict(bytes, blip(kind))
                           + "\\par}";
    // Has to exist before the picture comes in, as the checks below read the box from its list.
    ScriptedMessageBoxes boxes;
    if (way == QLatin1String("insert")) {
        const QString path = m_job->file(QStringLiteral("roof.") + kind.toLower());
        writeFile(path, bytes);
        insertPicture(path);
    } else if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setMimeData(Clipboard::richTextMime(rtf, QStringLiteral("Roof")));
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("paste from another program")) {
        // the picture file itself, as a browser's Copy Image offers it
        auto *copied = new QMimeData;
        copied->setData(kind == QLatin1String("PNG") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"), bytes);
        // The clipboard takes ownership of the mime data, hence the new without a delete. The drop
        // below lends its data for the length of the signal and can keep it on the stack.
        QGuiApplication::clipboard()->setMimeData(copied);
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_V, Qt::ControlModifier);
    } else {
        const QString path = m_job->file(QStringLiteral("roof.rtf"));
        writeFile(path, rtf);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        int effect = 1;
        // The drop is the signal emitted by hand, with no drag behind it. effect is a named
        // variable because the handler may be given it by reference.
        emit w->myrtf1->OLEDragDrop(&data, effect, 1, 0, 10, 10);
    }
    // A failed QCOMPARE returns from the test, so the list is known to hold one entry before it is
    // indexed.
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.startsWith(QLatin1String("Picture Error!\r\n")), qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String("60000 x 60000 pixels")), qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String("(200 megapixels at most)")), qPrintable(prompt));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Photos:"));
    // The next edit is the user's own, not the refused paste again.
    QTest::keyClick(w->myrtf1, Qt::Key_A);
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Photos:a"));
    // Still the one box from before: the keystroke raised no second one.
    QCOMPARE(boxes.asked().size(), 1);
}

namespace {
// Encodes a picture in memory. The colours change from pixel to pixel, so the coded data is long
// enough for a cut at half to land inside it and not in the header.
QByteArray encodedPhoto(const char *format, bool progressive)
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}
} // namespace

void tst_PictureStatedSize::cutPictureNamedWhereItComesIn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("refused");
    const QByteArray jpeg = encodedPhoto("JPEG", false), progressive = encodedPhoto("JPEG", true),
                     png = encodedPhoto("PNG", false);
    QTest::newRow("JPEG cut at half, inserted") << jpeg.left(jpeg.size() / 2) << "insert" << true;
    // The JPEG end marker is two bytes long, so all the picture data is still there and only the
    // marker is gone.
    QTest::newRow("JPEG short of its end mark, inserted") << jpeg.chopped(2) << "insert" << true;
    // A progressive JPEG holds the whole picture coarsely in its early scans, so losing the last
    // tenth can still leave a full-sized image. The cut has to be noticed all the same.
    QTest::newRow("progressive JPEG cut, inserted") << progressive.left(progressive.size() * 9 / 10) << "insert"
                                                    << true;
    // The closing IEND chunk of a PNG takes 12 bytes; 20 removes it and the last 8 bytes of the
    // chunk before it.
    QTest::newRow("PNG cut, inserted") << png.chopped(20) << "insert" << true;
    QTest::newRow("JPEG cut, pasted from another program") << jpeg.left(jpeg.size() / 2) << "paste" << true;
    // A phone may keep more after the picture's end: the picture is whole.
    QTest::newRow("JPEG with bytes after its end, inserted") << jpeg + QByteArray(300, 'x') << "insert" << false;
    // The uncut partner of the progressive row above: it is the cut that gets refused, not the
    // progressive form.
    QTest::newRow("progressive JPEG, inserted") << progressive << "insert" << false;
}

// A picture file cut short goes in with no grey part: the picture-error box
// names it as cut, and nothing comes in; a whole one goes in without a word.
void tst_PictureStatedSize::cutPictureNamedWhereItComesIn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, way);
    QFETCH(bool, refused);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->show();
    w->myrtf1->setText(QStringLiteral("Photos:"));
    w->myrtf1->setSelStart(7);
    ScriptedMessageBoxes boxes;
    if (way == QLatin1String("insert")) {
        // JPEG and PNG rows share this name, whose ending fits neither, so the kind has to be read
        // from the bytes.
        const QString path = m_job->file(QStringLiteral("ridge.pic"));
        writeFile(path, bytes);
        insertPicture(path);
    } else {
        auto *copied = new QMimeData;
        // The type is fixed, so only JPEG rows can go by way of paste.
        copied->setData(QStringLiteral("image/jpeg"), bytes);
        QGuiApplication::clipboard()->setMimeData(copied);
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_V, Qt::ControlModifier);
    }
    if (!refused) {
        QCOMPARE(boxes.asked().size(), 0);
        // The document holds the file's own bytes and not a new encoding; in the row with 300
        // bytes after the end, those are kept as well.
        QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), QList<QByteArray>{bytes});
        return;
    }
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.startsWith(QLatin1String("Picture Error!\r\n")), qPrintable(prompt));
    // %L1 writes the number with the locale's digit grouping, for example 12,345 for 12345 in
    // English. The count is that of the cut bytes.
    QVERIFY2(prompt.contains(QStringLiteral("Its %L1 bytes end before the picture does: the file is cut short")
                                 .arg(bytes.size())),
             qPrintable(prompt));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Photos:"));
}

void tst_PictureStatedSize::keptByteForByteInASavedJob_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("PNG") << QStringLiteral("PNG");
    QTest::newRow("JPEG") << QStringLiteral("JPEG");
}

// The letter of a saved job holds one: the job opens without a word, the
// letter shows it as a small box, and the writer's Save writes the job file
// as it was.
void tst_PictureStatedSize::keptByteForByteInASavedJob()
{
    QFETCH(QString, kind);
    const QByteArray bytes = statedBytes(kind);
    frmRichText *w = writer();
    // One text box holds all the documents in a row, each closed by its own end mark. The picture
    // lies between the marks of the change order and the letter, so it belongs to the letter.
    w->rtbRoof->setTextRTFBytes("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 xxEnd of Proposal\\par xxEnd of Invoice\\par "
                                "xxEnd of Change Order\\par Dear Rosa,\\par "
                                + StatedSizePictures::pict(bytes, blip(kind))
                                + "\\par xxEnd of Letter\\par xxEnd of Certificate}");
    gLetterSaved = true;
    TEGDESK *desk = Forms::get<TEGDESK>();
    nameTheCustomer(desk);
    {
        ScriptedMessageBoxes none;
        QVERIFY(showActive(desk));
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        // value(0) gives an empty entry when no box was asked, which is the expected case;
        // indexing with [0] would not allow that.
        QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
    }
    // Taken after the first save, so the last check compares one save with another and not with
    // the RTF typed above.
    const QByteArray saved = fileBytes(jobPath());
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    // Fetched again, as the earlier pointer dates from before the reopen.
    w = writer();
    QCOMPARE(picturesOf(w->rtbRoof->TextRTFBytes()), QList<QByteArray>{bytes});

    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->LoadSavedDocument(QStringLiteral("Letter"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Laid out at its stated size, the picture alone would make the document 60000 high; under 400
    // leaves room for a small box and a few lines.
    const QSizeF shown = w->myrtf1->document()->documentLayout()->documentSize();
    QVERIFY2(shown.height() < 400, qPrintable(QString::number(shown.height())));
    gDocChanged = true; // saved again as the user saves it
    ScriptedMessageBoxes none;
    w->SaveDocument();
    QVERIFY(gLastSaveSucceeded);
    QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
    QCOMPARE(fileBytes(jobPath()), saved);
}

TEGWELL_TEST_MAIN(tst_PictureStatedSize)
#include "tst_PictureStatedSize.moc"
