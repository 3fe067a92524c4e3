// Stretches of a job's file that are not the job's. Bytes an older writer
// left after a job whose parts all read whole are no damage: nothing is
// said of them, a save over their own file keeps them and no other file
// is ever given them. Another file's bytes over the documents are named by
// where they stand, and Yes writes the documents as the file holds them:
// never less than the open read.
#include "app/globals.h"
#include "estimate/JobFileBlocks.h"
#include "estimate/basRtfRandom.h"
#include "support/AppMain.h"
#include "support/JobDocuments.h"
#include "support/ProcessorTimer.h"

#include <QtEndian>
#include <QtTest>

using namespace JobDocuments;

namespace {

// An earlier, longer save's last bytes.
const QByteArray kLeftovers("Dear Rosa, about your roof at 41 Quarry Rd: the valley flashing and the ridge vents are "
                            "done.\r\n");

// A block of another file's text, as a power cut leaves it in a file
// being extended.
QByteArray anotherFilesBlock()
{
    QByteArray b;
    while (b.size() < 4096)
        b += "Invoice 2231 for Brisco, 2 B St: 14 bundles of shingles, felt and drip edge. ";
    return b.left(4096);
}

qint64 partsEnd(const QByteArray &job)
{
    qint64 end = BidRecord::Size;
    for (int k = 0; k < 3; ++k)
        end += 2 * qint64(qFromLittleEndian<qint32>(job.constData() + 3040 + 4 * k));
    return end;
}

} // namespace

class tst_JobFileStretches : public QObject {
    Q_OBJECT
private slots:
    void init() { m_job = std::make_unique<JobFixture>(); QVERIFY(m_job->ready()); }
    void cleanup() { m_job.reset(); }
    void leftoversStayInTheirOwnFile_data();
    void leftoversStayInTheirOwnFile();
    void anotherFilesBytesKeepTheRest_data();
    void anotherFilesBytesKeepTheRest();
    void lostLengthOfAJobOver256MiB();
    void passOverLostUnitsIsLinear();

private:
    std::unique_ptr<JobFixture> m_job;
    // The photo job: a letter with two photos; the plain job: its letter only.
    QByteArray madeJob(bool photos);
};

// Made once each, as a user makes it: a letter of two pages, with two
// photos after its first lines for the photo job.
QByteArray tst_JobFileStretches::madeJob(bool photos)
{
    static QHash<bool, QByteArray> made;
    if (!made.contains(photos)) {
        startFreshRun();
        ScriptedMessageBoxes none;
        if (!showActive(Forms::get<TEGDESK>()))
            return {};
        QString letter = kLetter;
        for (int i = 1; i <= 60; ++i)
            letter.insert(12, QStringLiteral("Line %1 of the notes: felt, drip edge and ridge vents.\r\n").arg(i));
        frmRichText *w = customersLetter(letter);
        for (int i = 0; photos && i < 2; ++i) {
            QImage img(24, 18, QImage::Format_RGB32);
            img.fill(i ? qRgb(40, 90, 160) : qRgb(200, 120, 40));
            const QString photo = m_job->file(QStringLiteral("photo%1.png").arg(i));
            img.save(photo, "PNG");
            w->myrtf1->setSelStart(int(w->myrtf1->Text().indexOf(QStringLiteral("Line 5 ")) + 7));
            insertPicture(photo);
        }
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        made[photos] = fileBytes(jobPath());
    }
    return made[photos];
}

void tst_JobFileStretches::leftoversStayInTheirOwnFile_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"Save", "Save again", "Save As", "Clear All, another customer, Save Yes"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void tst_JobFileStretches::leftoversStayInTheirOwnFile()
{
    QFETCH(QString, way);
    const QByteArray job = madeJob(true) + kLeftovers;
    QVERIFY(job.size() > kLeftovers.size());
    writeFile(jobPath(), job);
    const QString copy = gDataRoot + QStringLiteral("/Delgado copy.bid");
    QFile::remove(copy);
    QFile::remove(briscoJob());
    QCOMPARE(prompts(openInAFreshRun(jobPath())), QString());
    TEGDESK *desk = Forms::get<TEGDESK>();

    QString other;
    QList<AskedBox> asked;
    if (way.startsWith(QLatin1String("Save As"))) {
        other = copy;
        ScriptedMessageBoxes boxes;
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(copy)});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSaveAs"));
        asked = boxes.asked();
    } else if (way.startsWith(QLatin1String("Clear All"))) {
        other = briscoJob();
        {
            ScriptedMessageBoxes none;
            QTest::mouseClick(desk->CmdClearAll, Qt::LeftButton);
            typeOver(desk->txtFname, QStringLiteral("Tom"));
            typeOver(desk->txtLname, QStringLiteral("Brisco"));
            typeOver(desk->txtAddress, QStringLiteral("2 B St"));
        }
        // The letter's own question, answered Yes: the letter goes, the
        // leftovers do not.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::mouseClick(desk->cmdToolBar[3], Qt::LeftButton);
        asked = boxes.asked();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].prompt.contains(QLatin1String("belongs to the job")), qPrintable(prompts(asked)));
        asked.clear();
    } else {
        for (int n = way == QLatin1String("Save again") ? 2 : 1; n > 0; --n) {
            ScriptedMessageBoxes boxes;
            QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
            asked << boxes.asked();
        }
    }
    QCOMPARE(prompts(asked), QString());
    // Their own file keeps them, the job written over it as it was read.
    QCOMPARE(fileBytes(jobPath()), job);
    if (!other.isEmpty()) {
        const QByteArray written = fileBytes(other);
        QVERIFY(written.size() > BidRecord::Size);
        QCOMPARE(written.size(), partsEnd(written));
        QVERIFY(!written.contains(kLeftovers.left(40)));
    }
    // Opened again, the job is as silent as before.
    QCOMPARE(prompts(openInAFreshRun(other.isEmpty() ? jobPath() : other)), QString());
}

void tst_JobFileStretches::anotherFilesBytesKeepTheRest_data()
{
    QTest::addColumn<bool>("photos");
    QTest::addColumn<QString>("over");
    QTest::addColumn<bool>("yes");
    for (const bool photos : {false, true})
        for (const char *over : {"text", "a picture", "end marks", "an odd offset"})
            for (const bool yes : {false, true}) {
                if (!photos && QByteArray(over) == "a picture")
                    continue;
                QTest::addRow("%s, over %s, %s", photos ? "photo job" : "plain job", over, yes ? "Yes" : "No")
                    << photos << QString::fromLatin1(over) << yes;
            }
}

void tst_JobFileStretches::anotherFilesBytesKeepTheRest()
{
    QFETCH(bool, photos);
    QFETCH(QString, over);
    QFETCH(bool, yes);
    const QByteArray correct = madeJob(photos);
    QVERIFY(!correct.isEmpty());
    const qint64 documentsEnd = BidRecord::Size + 2 * qint64(qFromLittleEndian<qint32>(correct.constData() + 3040));
    qint64 at = -1;
    if (over == QLatin1String("a picture"))
        at = correct.indexOf(utf16le(QStringLiteral("{\\pict")), BidRecord::Size) + 40;
    else if (over == QLatin1String("end marks"))
        at = correct.lastIndexOf(utf16le(QStringLiteral("xxEnd of")), documentsEnd) - 2048;
    else
        at = correct.indexOf(utf16le(QStringLiteral("Line 3")), BidRecord::Size)
            + (over == QLatin1String("an odd offset") ? 1 : 0);
    QVERIFY(at > BidRecord::Size);
    at = std::min(at, documentsEnd - 4096 - 64);
    QVERIFY(at > BidRecord::Size);
    QByteArray bytes = correct;
    bytes.replace(at, 4096, anotherFilesBlock());
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    QVERIFY2(atOpen[0].prompt.contains(QLatin1String(" characters that are no byte, from character ")),
             qPrintable(atOpen[0].prompt));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
    // What follows a stretch over text shows (one over a picture's count
    // or the marks between documents leaves where they end untold).
    if (over == QLatin1String("text") || over == QLatin1String("an odd offset"))
            QVERIFY2(writer()->rtbRoof->Text().contains(QLatin1String("Yours, Sam")),
                 qPrintable(writer()->rtbRoof->Text().right(300)));

    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    const QString question = boxes.asked()[0].prompt;
    QVERIFY2(question.contains(QLatin1String(" characters that are no byte, from character "))
                 && question.contains(QLatin1String("Saving keeps the documents as the file holds them.")),
             qPrintable(question));
    // Yes never writes less than the open read: the stretch as read, every
    // part and photo after it byte for byte.
    const QByteArray saved = fileBytes(jobPath());
    QCOMPARE(saved.size(), bytes.size());
    QVERIFY(saved.mid(BidRecord::Size) == bytes.mid(BidRecord::Size));
    QCOMPARE(saved.left(3040), bytes.left(3040));
}

// A job larger than any fixture (a letter of many photos), made sparse in
// the test: the record lost its documents' length, and the documents are
// found by their form however large they are.
void tst_JobFileStretches::lostLengthOfAJobOver256MiB()
{
    const qint64 pictureBytes = 140LL * 1024 * 1024; // 280 MB as UTF-16
    const QByteArray head = utf16le(QStringLiteral("{\\rtf1\\ansi{\\pict\\pngblip\\bin%1 ").arg(pictureBytes));
    const QByteArray end = utf16le(QStringLiteral("}}\r\n"));
    const QByteArray quick = utf16le(QStringLiteral("Tear-off\t12\t$25.00\t$300.00"));
    QByteArray record = madeJob(false).left(BidRecord::Size);
    qToLittleEndian<qint32>(0, record.data() + 3040);
    qToLittleEndian<qint32>(qint32(quick.size() / 2), record.data() + 3044);
    qToLittleEndian<qint32>(0, record.data() + 3048);
    const QString path = m_job->file(QStringLiteral("large.bid"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(record + head);
        // The picture's bytes are a hole: zeros the disk never stores.
        QVERIFY(f.seek(f.pos() + 2 * pictureBytes));
        f.write(end + quick);
    }
    QVERIFY(QFileInfo(path).size() > 256LL * 1024 * 1024);
    BidRecord r;
    QString quickText, documents, costing;
    QByteArray rich;
    QList<JobReadDamage> damage;
    JobFileTail leftovers;
    ReadJobFileStrings(path, r, quickText, documents, costing, &damage, &rich, &leftovers);
    QCOMPARE(leftovers.bytes, 0);
    QCOMPARE(rich.size(), (head.size() + end.size()) / 2 + pictureBytes);
    QCOMPARE(quickText, QStringLiteral("Tear-off\t12\t$25.00\t$300.00"));
    QCOMPARE(damage.size(), 1);
    QVERIFY2(damage[0].what.startsWith(QLatin1String("The documents have lost their length")), qPrintable(damage[0].what));
}

// Documents with a zero, and with two units that are no byte, after every
// character: passing over them takes time in step with their length.
void tst_JobFileStretches::passOverLostUnitsIsLinear()
{
    const auto readTime = [&](int chars, const QString &lost) {
        QString text = QStringLiteral("{\\rtf1 ");
        for (int i = 0; i < chars / 2; ++i) {
            text += QLatin1Char('a');
            text += lost;
        }
        text += QStringLiteral("}");
        QByteArray bytes = madeJob(false).left(BidRecord::Size);
        qToLittleEndian<qint32>(qint32(text.size()), bytes.data() + 3040);
        qToLittleEndian<qint32>(0, bytes.data() + 3044);
        qToLittleEndian<qint32>(0, bytes.data() + 3048);
        const QString path = m_job->file(QStringLiteral("zeros.bid"));
        writeFile(path, bytes + utf16le(text));
        BidRecord r;
        QString quick, documents, costing;
        QList<JobReadDamage> damage;
        ProcessorTimer took;
        took.start();
        ReadJobFileStrings(path, r, quick, documents, costing, &damage);
        const qint64 ms = took.elapsed();
        [&] { QVERIFY(documents.contains(QLatin1String("aaaa"))); }();
        return std::max<qint64>(ms, 1);
    };
    for (const QString &lost : {QString(QChar(u'\0')), QStringLiteral("\u6548\u6548")}) {
        readTime(20000, lost); // warmed
        const qint64 small = readTime(100000, lost), large = readTime(800000, lost);
        // Quadratic would take 64 times as long; linear 8.
        QVERIFY2(large < 24 * small + 50, qPrintable(QStringLiteral("%1 ms, %2 ms").arg(small).arg(large)));
    }
}

TEGWELL_TEST_MAIN(tst_JobFileStretches)
#include "tst_JobFileStretches.moc"
