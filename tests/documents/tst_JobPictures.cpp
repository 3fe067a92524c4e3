// Photos and long texts in a job, as a contractor keeps them: inserted by
// Insert a picture, saved with the job, the program closed, and the job
// opened again in a fresh run with every picture back byte for byte. A job
// whose picture count was damaged names it and saves only when told to.
#include "app/globals.h"
#include "estimate/basRtfRandom.h"
#include "support/GridClicks.h"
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

// A small photo of its own bytes, as PNG.
QByteArray smallPhoto(quint32 seed)
{
    QImage img(48, 36, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, rng.generate() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

const QString kLetter = QStringLiteral("Dear Rosa,\r\nThe deck before the tear-off: \r\nThe new ridge: \r\nYours, Sam");

// The job's documents with the first picture's count (\binN) damaged as named.
QString withDamagedCount(const QString &documents, const QString &damage)
{
    const auto countAt = [&](qsizetype from, qsizetype *digits, qsizetype *data) {
        const qsizetype at = documents.indexOf(QLatin1String("\\bin"), from);
        qsizetype end = at + 4;
        while (documents[end].isDigit())
            ++end;
        *digits = end - at - 4;
        *data = end + 1;
        return at;
    };
    qsizetype digits = 0, data = 0, digits2 = 0, data2 = 0;
    const qsizetype at = countAt(0, &digits, &data);
    countAt(data + documents.mid(at + 4, digits).toLongLong(), &digits2, &data2);
    QString count;
    if (damage == QLatin1String("past the end"))
        count = QString::number(documents.size() - data + 1000);
    else if (damage == QLatin1String("negative"))
        count = QStringLiteral("-5");
    else if (damage == QLatin1String("2^31"))
        count = QStringLiteral("2147483648");
    else if (damage == QLatin1String("0"))
        count = QStringLiteral("0");
    else // overlapping: into the second picture's bytes, wherever the count's own digits move them
        for (int i = 0; i < 2; ++i)
            count = QString::number(data2 - data + 4 + count.size() - digits);
    return documents.left(at + 4) + count + documents.mid(at + 4 + digits);
}

} // namespace

class tst_JobPictures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void photosComeBackByteForByte_data();
    void photosComeBackByteForByte();
    void damagedPictureCount_data();
    void damagedPictureCount();
    void manyDamagedCountsAreNamedInAShortBox();
    void pictureWithoutAnEndIsNamedAndAskedAtSave();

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

void tst_JobPictures::damagedPictureCount_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said"); // what is wrong, as the box says it
    QTest::addColumn<QString>("action");
    QTest::newRow("right counts") << QString() << QString() << QStringLiteral("open");
    const QList<std::pair<const char *, QString>> damages{
        {"past the end", QStringLiteral(" bytes, more than the ")},
        {"negative", QStringLiteral("as -5 bytes, which nothing has")},
        {"2^31", QStringLiteral("as 2,147,483,648 bytes, more than the ")},
        {"0", QStringLiteral("as 0 bytes, where it holds ")},
        {"overlapping", QStringLiteral(" bytes, where it holds ")},
    };
    for (const auto &[damage, said] : damages)
        for (const char *action : {"open", "Save No", "Save Yes"})
            QTest::addRow("%s, %s", damage, action) << QString::fromLatin1(damage) << said << QString::fromLatin1(action);
    QTest::newRow("0, the writer's Save No twice") << QStringLiteral("0") << damages[3].second
                                                   << QStringLiteral("writer's Save No");
}

// A letter with two photos saved with the job; the job file then damaged in
// its first photo's count. Opened in a fresh run, the letter names what is
// wrong and shows both photos and all its text; the job's Save asks first:
// No leaves the file byte for byte, Yes writes the job as it was before the
// damage. Right counts open without a word.
void tst_JobPictures::damagedPictureCount()
{
    QFETCH(QString, damage);
    QFETCH(QString, said);
    QFETCH(QString, action);
    const QList<QByteArray> photos{smallPhoto(1), smallPhoto(2)};
    TEGDESK *desk = Forms::get<TEGDESK>();
    nameTheCustomer(desk);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->show();
    w->myrtf1->setText(kLetter);
    gDocNeedsSaving = true;
    for (int i = 0; i < 2; ++i) {
        const QString path = m_job->file(QStringLiteral("photo%1.png").arg(i + 1));
        writeFile(path, photos[i]);
        const QString line = i == 0 ? QStringLiteral("tear-off: ") : QStringLiteral("ridge: ");
        w->myrtf1->setSelStart(int(w->myrtf1->Text().indexOf(line) + line.size()));
        ScriptedMessageBoxes none;
        insertPicture(path);
        QCOMPARE(none.asked().size(), 0);
    }
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(gLastSaveSucceeded);
    const QByteArray correct = fileBytes(jobPath());

    if (!damage.isEmpty()) {
        BidRecord record;
        QString quick, documents, costing;
        ReadJobFileStrings(jobPath(), record, quick, documents, costing);
        WriteJobFileStrings(jobPath(), record, quick, withDamagedCount(documents, damage), costing);
    }
    const QByteArray damaged = fileBytes(jobPath());

    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    desk = Forms::get<TEGDESK>();
    w = writer();
    {
        ScriptedMessageBoxes boxes;
        clickCell(desk->DocGrid, 4, 4);
        QVERIFY(w->isVisible());
        if (damage.isEmpty()) {
            QCOMPARE(boxes.asked().size(), 0);
        } else {
            QCOMPARE(boxes.asked().size(), 1);
            const QString prompt = boxes.asked()[0].prompt;
            QVERIFY2(prompt.contains(QStringLiteral("The job \"%1\" was read with damage.\r\nThe Letter is damaged: "
                                                    "picture 1 gives its size as ")
                                         .arg(jobPath()))
                         && prompt.contains(said)
                         && prompt.contains(QStringLiteral("were found where it ends, and the text after it is shown.")),
                     qPrintable(prompt));
        }
    }
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBinaryBytes()), photos);
    QString shown = w->myrtf1->Text();
    shown.remove(QChar(rtf::kPictureChar));
    QCOMPARE(shown, kLetter);
    QCOMPARE(fileBytes(jobPath()), damaged);
    if (action == QLatin1String("open"))
        return;
    const QString question = QStringLiteral("The job \"%1\" cannot be saved as it was read.\r\n").arg(jobPath());
    if (action == QLatin1String("writer's Save No")) {
        // A word typed and the letter saved: No keeps the file, and the job
        // the writer puts back still asks at the next save.
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->myrtf1, QStringLiteral(" Thanks."));
        for (int attempt = 0; attempt < 2; ++attempt) {
            ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::No});
            QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
            QCOMPARE(boxes.asked().size(), 2);
            QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this Letter ?"));
            QVERIFY2(boxes.asked()[1].prompt.startsWith(question), qPrintable(boxes.asked()[1].prompt));
            QCOMPARE(fileBytes(jobPath()), damaged);
            QVERIFY(w->isVisible());
        }
        return;
    }

    {
        ScriptedMessageBoxes none;
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton); // back to the estimate
        QCOMPARE(none.asked().size(), 0);
    }
    const bool yes = action == QLatin1String("Save Yes");
    {
        ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), 1);
        const AskedBox &asked = boxes.asked()[0];
        QVERIFY2(asked.prompt.startsWith(question + QStringLiteral("The Letter is damaged: picture 1 gives its size as "))
                     && asked.prompt.contains(said)
                     && asked.prompt.endsWith(QStringLiteral(". Saving writes the picture with the size its bytes "
                                                             "have.\r\n\r\nSave the job anyway?")),
                 qPrintable(asked.prompt));
        QCOMPARE(asked.style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2);
    }
    QCOMPARE(fileBytes(jobPath()), yes ? correct : damaged);
    if (!yes)
        return;
    // Saved whole: nothing is said or asked again.
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    ScriptedMessageBoxes none;
    clickCell(Forms::get<TEGDESK>()->DocGrid, 4, 4);
    QCOMPARE(none.asked().size(), 0);
    QCOMPARE(picturesOf(writer()->myrtf1->TextRTFBinaryBytes()), photos);
}

// A letter of thirty pages whose job holds thousands of pictures with
// counts past the text's end before its text: the letter opens with all its
// text, and the box at open and the question at Save name the first few
// damages and count the others, each found in one look through the text.
void tst_JobPictures::manyDamagedCountsAreNamedInAShortBox()
{
    constexpr int kDamaged = 5000;
    TEGDESK *desk = Forms::get<TEGDESK>();
    nameTheCustomer(desk);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->show();
    const QString text = thirtyPages();
    w->myrtf1->setText(text);
    gDocNeedsSaving = true;
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
    }
    QVERIFY(gLastSaveSucceeded);
    BidRecord record;
    QString quick, documents, costing;
    ReadJobFileStrings(jobPath(), record, quick, documents, costing);
    const qsizetype at = documents.indexOf(QStringLiteral("Page 1, line 1"));
    QVERIFY(at > 0);
    documents.insert(at, QStringLiteral("{\\pict\\pngblip\\picw1\\pich1\\bin999999999 ab}").repeated(kDamaged));
    WriteJobFileStrings(jobPath(), record, quick, documents, costing);
    const QByteArray damaged = fileBytes(jobPath());

    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    desk = Forms::get<TEGDESK>();
    w = writer();
    const QString more = QStringLiteral("The same kind of damage was found in %L1 more places.").arg(kDamaged - 3);
    {
        ScriptedMessageBoxes boxes;
        clickCell(desk->DocGrid, 4, 4);
        QCOMPARE(boxes.asked().size(), 1);
        const QString prompt = boxes.asked()[0].prompt;
        QVERIFY2(prompt.contains(QStringLiteral("The Letter is damaged: picture 3 gives its size as 999,999,999 bytes"))
                     && !prompt.contains(QStringLiteral("picture 4 ")) && prompt.contains(more)
                     && prompt.size() < 2000,
                 qPrintable(prompt.left(3000)));
    }
    QString shown = w->myrtf1->Text();
    shown.remove(QChar(rtf::kPictureChar));
    QCOMPARE(shown, text);
    QElapsedTimer took;
    took.start();
    const QString saying = w->StoreDamage(QString(), true);
    // A few milliseconds; once a look through the text for each damage, seconds.
    QVERIFY2(took.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(took.elapsed())));
    QCOMPARE(saying.count(QStringLiteral("\r\n")), 3);
    QVERIFY(saying.endsWith(more));
    {
        ScriptedMessageBoxes none;
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton); // back to the estimate
        QCOMPARE(none.asked().size(), 0);
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(more) && boxes.asked()[0].prompt.size() < 2000,
             qPrintable(boxes.asked()[0].prompt.left(3000)));
    QCOMPARE(fileBytes(jobPath()), damaged);
}

// The job's documents stopping right after a photo's bytes: the count fits,
// but the picture never ends. Named at open; the job's Save asks, and No
// leaves the file byte for byte.
void tst_JobPictures::pictureWithoutAnEndIsNamedAndAskedAtSave()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    nameTheCustomer(desk);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->show();
    w->myrtf1->setText(kLetter);
    gDocNeedsSaving = true;
    const QByteArray photo = smallPhoto(1);
    const QString path = m_job->file(QStringLiteral("photo1.png"));
    writeFile(path, photo);
    w->myrtf1->setSelStart(int(kLetter.indexOf(QStringLiteral("tear-off: ")) + 10));
    {
        ScriptedMessageBoxes none;
        insertPicture(path);
        QCOMPARE(none.asked().size(), 0);
    }
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
    }
    BidRecord record;
    QString quick, documents, costing;
    ReadJobFileStrings(jobPath(), record, quick, documents, costing);
    const qsizetype count = documents.indexOf(QStringLiteral("\\bin%1 ").arg(photo.size()));
    QVERIFY(count > 0);
    documents.truncate(count + QStringLiteral("\\bin%1 ").arg(photo.size()).size() + photo.size());
    WriteJobFileStrings(jobPath(), record, quick, documents, costing);
    const QByteArray damaged = fileBytes(jobPath());

    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    desk = Forms::get<TEGDESK>();
    w = writer();
    // Its markers went with the text: the damage is the documents'.
    const QString said = QStringLiteral("The documents kept with the job are damaged: picture 1 gives its size as %L1 "
                                        "bytes, but the text ends "
                                        "before the picture does. ")
                             .arg(photo.size());
    {
        // the lost end markers are told of after it
        ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::OK});
        clickCell(desk->DocGrid, 4, 4);
        QVERIFY(!boxes.asked().isEmpty());
        QVERIFY2(boxes.asked()[0].prompt.contains(said + QStringLiteral("Its %L1 bytes are shown; no text after it "
                                                                        "could be read.")
                                                             .arg(photo.size())),
                 qPrintable(boxes.asked()[0].prompt));
    }
    QCOMPARE(picturesOf(w->rtbRoof->TextRTFBinaryBytes()), QList<QByteArray>{photo});
    if (w->isVisible()) {
        ScriptedMessageBoxes any({MsgBoxResult::No, MsgBoxResult::No});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton); // back to the estimate
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(said + QStringLiteral("Saving writes the picture with those bytes, and "
                                                                    "nothing that followed it.")),
             qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(fileBytes(jobPath()), damaged);
}

TEGWELL_TEST_MAIN(tst_JobPictures)
#include "tst_JobPictures.moc"
