// Photos and long texts in a job, as a contractor keeps them: inserted by
// Insert a picture, saved with the job, the program closed, and the job
// opened again in a fresh run with every picture back byte for byte. A job
// whose picture count or whose file was damaged names it and saves only
// when told to.
#include "app/globals.h"
#include "estimate/basRtfRandom.h"
#include "support/Bench.h"
#include "support/GridClicks.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "support/JobPhotos.h"
#include "support/ProcessorTimer.h"

#include <QtEndian>
#include <array>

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

qint32 lengthAt(const QByteArray &job, int offset)
{
    return qFromLittleEndian<qint32>(job.constData() + offset);
}

// Where the job file's blocks start: documents, quick-bid list, costing.
std::array<qint64, 3> blockStarts(const QByteArray &job)
{
    const qint64 docs = BidRecord::Size;
    const qint64 quick = docs + 2 * qint64(lengthAt(job, 3040));
    return {docs, quick, quick + 2 * qint64(lengthAt(job, 3044))};
}

// Where a text of a block stands in the file: its first character's byte.
qint64 textAt(const QByteArray &job, int block, const QString &text)
{
    const std::array<qint64, 3> starts = blockStarts(job);
    const qint64 at = job.indexOf(utf16le(text), starts[block]);
    return (at - starts[block]) % 2 == 0 ? at : -1;
}

// Picture n's first byte in the file, at a unit whose byte is not 0.
qint64 pictureByteAt(const QByteArray &job, int n)
{
    qint64 at = blockStarts(job)[0];
    for (int i = 0; i < n; ++i)
        at = job.indexOf(utf16le(QStringLiteral("\\bin")), at + 1);
    qint64 count = 0;
    for (at += 8; job[at] != ' '; at += 2)
        count = count * 10 + (job[at] - '0');
    at += 2 + 2 * (count / 2); // the middle of the picture
    while (job[at] == 0)
        at += 2;
    return at;
}

void putLength(QByteArray &job, int offset, qint32 value)
{
    qToLittleEndian(value, job.data() + offset);
}

// The job file with the damage named put in.
QByteArray damagedJob(QByteArray job, const QString &damage)
{
    const qint64 letter = textAt(job, 0, QStringLiteral("Dear Rosa"));
    const qint64 quick = textAt(job, 1, QStringLiteral("Tear-off"));
    const qint64 costing = textAt(job, 2, QStringLiteral("||DATASTART:"));
    if (damage == QLatin1String("a byte put into the letter"))
        return job.insert(letter + 4, 'Z');
    if (damage == QLatin1String("a byte taken from the letter"))
        return job.remove(letter + 5, 1);
    if (damage == QLatin1String("a byte put into photo 1"))
        return job.insert(pictureByteAt(job, 1), 'A');
    if (damage == QLatin1String("a byte taken from photo 2"))
        return job.remove(pictureByteAt(job, 2) + 1, 1);
    if (damage == QLatin1String("a byte put into the quick-bid list"))
        return job.insert(quick + 5, 'Z');
    if (damage == QLatin1String("a byte taken from the quick-bid list"))
        return job.remove(quick + 5, 1);
    if (damage == QLatin1String("a byte put into the costing"))
        return job.insert(costing + 5, 'Z');
    if (damage == QLatin1String("a byte taken from the costing"))
        return job.remove(costing + 5, 1);
    if (damage == QLatin1String("photo 1's byte given a high byte"))
        return job.replace(pictureByteAt(job, 1) + 1, 1, "\x12");
    if (damage == QLatin1String("a zeroed 4 KB page"))
        return job.replace(4096, 4096, QByteArray(4096, '\0'));
    if (damage == QLatin1String("a 1 MiB line in the letter"))
        return job.insert(letter + 2 * 10, utf16le(QString(512 * 1024, QLatin1Char('x'))));
    if (damage == QLatin1String("3 MB of rows after the last block")) {
        QByteArray rows;
        for (int r = 0; rows.size() < 3'000'000; ++r)
            rows += "Row " + QByteArray::number(r) + "\tShingles\t$25.00\r\n";
        return job + rows;
    }
    if (damage == QLatin1String("the documents' length one more"))
        putLength(job, 3040, lengthAt(job, 3040) + 1);
    else if (damage == QLatin1String("the quick-bid list's length one less"))
        putLength(job, 3044, lengthAt(job, 3044) - 1);
    else if (damage == QLatin1String("the costing's length one more"))
        putLength(job, 3048, lengthAt(job, 3048) + 1);
    return job;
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
    void damagedJobFile_data();
    void damagedJobFile();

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

    const QString text = thirtyPages();
    frmRichText *w = customersLetter(text);
    {
        ScriptedMessageBoxes none;
        for (int i = 0; i < photos; ++i) {
            // Each photo after its page's first line.
            w->myrtf1->setSelStart(int(text.indexOf(QStringLiteral("Page %1, line 2:").arg(i + 1))) + i);
            const qint64 ms = insertPicture(m_job->file(QStringLiteral("IMG_%1.jpg").arg(1000 + i)));
            // Under a second of processor time.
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

    ProcessorTimer took;
    took.start();
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    PROCESSOR_GUARD("the open in a fresh run", took.elapsed(), sanitizedRoom(30'000));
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
        for (const char *action : {"open, Save No", "open, Save Yes"})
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
    frmRichText *w = customersLetter(kLetter);
    TEGDESK *desk = Forms::get<TEGDESK>();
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

    {
        // The job's open names the count; the letter names it again in its
        // own words when it opens.
        const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
        QCOMPARE(atOpen.size(), damage.isEmpty() ? 0 : 1);
        if (!damage.isEmpty())
            QVERIFY2(atOpen[0].prompt.contains(QLatin1String("The documents hold 1 picture whose size (\\bin) does "
                                                             "not fit its bytes")),
                     qPrintable(atOpen[0].prompt));
    }
    desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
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
    const QString text = thirtyPages();
    frmRichText *w = customersLetter(text);
    TEGDESK *desk = Forms::get<TEGDESK>();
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

    {
        const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
        QCOMPARE(atOpen.size(), 1);
        QVERIFY2(atOpen[0].prompt.contains(QStringLiteral("The documents hold %L1 pictures whose size (\\bin) does not "
                                                          "fit its bytes")
                                               .arg(kDamaged))
                     && atOpen[0].prompt.size() < 2000,
                 qPrintable(atOpen[0].prompt.left(3000)));
    }
    desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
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
    ProcessorTimer took;
    took.start();
    const QString saying = w->StoreDamage(QString(), true);
    // A few milliseconds; once a look through the text for each damage, seconds.
    PROCESSOR_GUARD("StoreDamage", took.elapsed(), sanitizedRoom(1000));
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
    frmRichText *w = customersLetter(kLetter);
    TEGDESK *desk = Forms::get<TEGDESK>();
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

    startFreshRun();
    desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    {
        // The job's reader names the documents' lost end at the open.
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(jobPath())});
        ScriptedMessageBoxes boxes({MsgBoxResult::OK});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuOpen"));
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY2(boxes.asked()[0].prompt.contains(QLatin1String("do not end with their closing brace")),
                 qPrintable(boxes.asked()[0].prompt));
        QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
    }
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

void tst_JobPictures::damagedJobFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said");  // what the box at open names
    // What Yes writes: the job as it was before the damage, the file as it
    // was read (damage and all), or the job as it shows.
    QTest::addColumn<int>("yesWrites");
    enum { Shown, Whole, AsRead };
    QTest::newRow("undamaged, Save") << QString() << QString() << int(Whole);
    const QString docs = QStringLiteral("The documents hold "), quick = QStringLiteral("The quick-bid list holds "),
                  costing = QStringLiteral("The costing holds ");
    const QList<std::tuple<const char *, QString, int>> damages{
        {"a byte put into the letter", docs, Whole},
        {"a byte taken from the letter", docs, Whole},
        {"a byte put into photo 1", docs, Whole},
        {"a byte taken from photo 2", docs, Whole},
        {"a byte put into the quick-bid list", quick, Whole},
        {"a byte taken from the quick-bid list", quick, Whole},
        {"a byte put into the costing", costing, Whole},
        {"a byte taken from the costing", costing, Whole},
        {"photo 1's byte given a high byte", QStringLiteral(" characters that are no byte"), Whole},
        // The documents unchanged since the open are written as read.
        {"a zeroed 4 KB page", QStringLiteral(" zero characters outside their pictures"), AsRead},
        {"a 1 MiB line in the letter", docs, Shown},
        // An older writer's, after a job read whole: said nowhere, and a
        // save over their own file keeps them.
        {"3 MB of rows after the last block", QString(), AsRead},
        {"the documents' length one more", docs, Whole},
        {"the quick-bid list's length one less", quick, Whole},
        {"the costing's length one more", costing, Whole},
    };
    for (const auto &[damage, said, yesWrites] : damages)
        for (const char *action : {"open, Save No", "open, Save Yes"})
            QTest::addRow("%s, %s", damage, action) << QString::fromLatin1(damage) << said << yesWrites;
}

// The photo job (a letter with two photos, a quick-bid list and a costing)
// damaged in its file. Opened in a fresh run, the damage is named with the
// job; the job's Save asks first: No leaves the file byte for byte, Yes
// writes the job as it was before the damage where the blocks around the
// damage tell it, and otherwise a job that reads whole with every block the
// damage did not touch. The undamaged job opens and saves without a word.
void tst_JobPictures::damagedJobFile()
{
    QFETCH(QString, damage);
    QFETCH(QString, said);
    QFETCH(int, yesWrites);
    const bool whole = yesWrites == 1;
    const bool named = !said.isEmpty();
    const QString action = QString::fromLatin1(QTest::currentDataTag()).section(QStringLiteral(", "), -1);
    static QByteArray correct; // made once, as a user makes it
    if (correct.isEmpty()) {
        TEGDESK *desk = Forms::get<TEGDESK>();
        nameTheCustomer(desk);
        const QStringList row1{QStringLiteral("Tear-off"), QStringLiteral("12"), QStringLiteral("$25.00"),
                               QStringLiteral("$300.00")};
        for (int c = 0; c < 4; ++c)
            desk->GridQuick->setTextMatrix(1, c + 1, row1[c]);
        desk->GridQuick->setTextMatrix(2, 1, QStringLiteral("Drip edge"));
        desk->GridQuick->setTextMatrix(16, 4, QStringLiteral("$307.00"));
        frmRichText *w = writer();
        gDocumentType = QStringLiteral("Letter");
        gDocumentOpen = true;
        w->show();
        // Two pages of text before the photos, where a zeroed page of the file falls.
        QString letter = kLetter;
        for (int i = 1; i <= 40; ++i)
            letter.insert(12, QStringLiteral("Line %1 of the notes: felt, drip edge and ridge vents.\r\n").arg(i));
        w->myrtf1->setText(letter);
        gDocNeedsSaving = true;
        for (int i = 0; i < 2; ++i) {
            const QString path = m_job->file(QStringLiteral("photo%1.png").arg(i + 1));
            writeFile(path, smallPhoto(quint32(i + 1)));
            const QString line = i == 0 ? QStringLiteral("tear-off: ") : QStringLiteral("ridge: ");
            w->myrtf1->setSelStart(int(w->myrtf1->Text().indexOf(line) + line.size()));
            insertPicture(path);
        }
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        correct = fileBytes(jobPath());
        QVERIFY(lengthAt(correct, 3040) > 0 && lengthAt(correct, 3044) > 0 && lengthAt(correct, 3048) > 0);
        QVERIFY(textAt(correct, 1, QStringLiteral("Tear-off")) > 0 && textAt(correct, 2, "||DATASTART:") > 0);
    }
    const QByteArray bytes = damagedJob(correct, damage);
    writeFile(jobPath(), bytes);
    QCOMPARE(bytes == correct, damage.isEmpty());

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
    if (!named) {
        QCOMPARE(atOpen.size(), 0);
    } else {
        QCOMPARE(atOpen.size(), 1);
        const QString prompt = atOpen[0].prompt;
        QVERIFY2(prompt.startsWith(QStringLiteral("Error: 321\r\nThe job \"%1\" was read with damage.\r\n").arg(jobPath()))
                     && prompt.contains(said) && prompt.size() < 1000,
                 qPrintable(prompt));
    }
    // What the damage did not touch shows as it was saved.
    if (!damage.contains(QLatin1String("quick")) && !damage.contains(QLatin1String("page")))
        QCOMPARE(desk->GridQuick->TextMatrix(1, 1), QStringLiteral("Tear-off"));
    QCOMPARE(fileBytes(jobPath()), bytes);
    const bool yes = action != QLatin1String("Save No");
    {
        ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), named ? 1 : 0);
        if (named) {
            const AskedBox &asked = boxes.asked()[0];
            QVERIFY2(asked.prompt.startsWith(
                         QStringLiteral("The job \"%1\" cannot be saved as it was read.\r\n").arg(jobPath()))
                         && asked.prompt.contains(said) && asked.prompt.endsWith(QStringLiteral("Save the job anyway?")),
                     qPrintable(asked.prompt));
            QCOMPARE(asked.style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2);
        }
    }
    const QByteArray saved = fileBytes(jobPath());
    if (!yes) {
        QCOMPARE(saved, bytes);
        return;
    }
    if (whole) {
        QCOMPARE(saved.size(), correct.size());
        QVERIFY(saved == correct);
        return;
    }
    if (yesWrites == 2) {
        QCOMPARE(saved.size(), bytes.size());
        QVERIFY(saved == bytes);
        // Still damaged: named again.
        const QList<AskedBox> again = openInAFreshRun(jobPath());
        QCOMPARE(again.size(), named ? 1 : 0);
        if (named)
            QVERIFY2(again[0].prompt.contains(said), qPrintable(again[0].prompt));
        return;
    }
    // Written as it showed: the file reads whole, the blocks the damage did
    // not touch as they were.
    BidRecord record;
    QString quickText, documents, costingText, wasQuick, wasDocuments, wasCosting;
    QList<JobReadDamage> found;
    ReadJobFileStrings(jobPath(), record, quickText, documents, costingText, &found);
    QVERIFY(found.isEmpty());
    writeFile(m_job->file(QStringLiteral("correct.bid")), correct);
    ReadJobFileStrings(m_job->file(QStringLiteral("correct.bid")), record, wasQuick, wasDocuments, wasCosting);
    QCOMPARE(quickText, wasQuick);
    QCOMPARE(costingText, wasCosting);
    if (damage.contains(QLatin1String("line")))
        QVERIFY(documents.contains(QString(512 * 1024, QLatin1Char('x'))));
}

TEGWELL_TEST_MAIN(tst_JobPictures)
#include "tst_JobPictures.moc"
