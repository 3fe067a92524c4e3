// Photos and long texts in a job, as a contractor keeps them: inserted by
// Insert a picture, saved with the job, the program closed, and the job
// opened again in a fresh run with every picture back byte for byte.
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "support/JobPhotos.h"

#include <QtTest>

using namespace JobPhotos;

namespace {

// Thirty pages of a letter's text.
QString thirtyPages()
{
    QString text;
    for (int page = 1; page <= 30; ++page)
        for (int line = 1; line <= 46; ++line)
            text += QStringLiteral("Page %1, line %2: tear off to the deck, new felt, drip edge and 30-year shingles.\r\n")
                        .arg(page)
                        .arg(line);
    return text;
}

} // namespace

class tst_JobPictures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void photosComeBackByteForByte_data();
    void photosComeBackByteForByte();

private:
    std::unique_ptr<JobFixture> m_job;
};

void tst_JobPictures::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_JobPictures::cleanup()
{
    m_job.reset();
}

void tst_JobPictures::photosComeBackByteForByte_data()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("megapixels");
    for (const int megapixels : {2, 12})
        for (const int photos : {1, 5, 10})
            QTest::addRow("%d photos of %d megapixels", photos, megapixels) << photos << megapixels;
}

// A letter of thirty pages with phone photos, each inserted by Insert a
// picture, saved with the job by the writer's Main (Yes to "Save this
// Letter ?"), the program closed and the job opened in a fresh run: every
// photo is back byte for byte, in its place, and the job file is about
// the photos' own size twice over.
void tst_JobPictures::photosComeBackByteForByte()
{
    QFETCH(int, photos);
    QFETCH(int, megapixels);
    QList<QByteArray> bytes;
    qint64 photoBytes = 0;
    for (int i = 0; i < photos; ++i) {
        // Two photos made, the others differing in their last bytes.
        static QHash<int, QByteArray> made; // the two of each size, made once
        const int key = megapixels * 100 + i;
        if (i < 2 && !made.contains(key))
            made.insert(key, photo(megapixels, quint32(key)));
        if (i < 2)
            bytes << made.value(key);
        else
            bytes << bytes[i % 2] + QByteArray::number(i);
        const QString path = m_job->file(QStringLiteral("IMG_%1.jpg").arg(1000 + i));
        writeFile(path, bytes.last());
        photoBytes += bytes.last().size();
    }
    if (megapixels == 12)
        QVERIFY2(bytes[0].size() > 2'500'000 && bytes[0].size() < 6'000'000, QByteArray::number(bytes[0].size()));

    TEGDESK *desk = Forms::get<TEGDESK>();
    nameTheCustomer(desk);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true; // as making the letter leaves it
    w->show();
    const QString text = thirtyPages();
    w->myrtf1->setText(text);
    gDocNeedsSaving = true;
    {
        ScriptedMessageBoxes none;
        for (int i = 0; i < photos; ++i) {
            // Each photo after its page's first line.
            w->myrtf1->setSelStart(int(text.indexOf(QStringLiteral("Page %1, line 2:").arg(i + 1))) + i);
            const qint64 ms = insertPicture(m_job->file(QStringLiteral("IMG_%1.jpg").arg(1000 + i)));
            // Under a second on a quiet machine; this one is shared.
            QVERIFY2(ms < 4000, qPrintable(QStringLiteral("inserting photo %1 took %2 ms").arg(i + 1).arg(ms)));
        }
        QCOMPARE(none.asked().size(), 0);
    }
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), bytes);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this Letter ?"));
    }
    QVERIFY(gLastSaveSucceeded);
    const qint64 size = QFileInfo(jobPath()).size();
    QVERIFY2(size <= 2 * photoBytes + 4 * text.size() + 100'000,
             qPrintable(QStringLiteral("%1 bytes for %2 of photos").arg(size).arg(photoBytes)));

    QElapsedTimer took;
    took.start();
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    QVERIFY2(took.elapsed() < 30'000, qPrintable(QStringLiteral("the open took %1 ms").arg(took.elapsed())));
    w = writer();
    w->LoadSavedDocument(QStringLiteral("Letter"));
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), bytes);
    QString shown = w->myrtf1->Text();
    shown.remove(QChar(rtf::kPictureChar));
    QCOMPARE(shown, text);
}

TEGWELL_TEST_MAIN(tst_JobPictures)
#include "tst_JobPictures.moc"
