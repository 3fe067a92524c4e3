// A job (a costing, a letter, a proposal with two photos, a quick bid) whose
// record lost the lengths of its parts, one, all three or a whole sector of
// the disk over the record's end, opened by File > Open in a fresh run and
// saved answering No or Yes. The open names each part whose length was
// lost; No keeps every byte; Yes writes every part as it was, with its
// length, and the job opens again without a word.
#include "app/globals.h"
#include "costing/basCostingBlock.h"
#include "costing/frmDetailCost.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/richtext/RichTextBox.h"
#include "support/AppMain.h"
#include "support/DetailLines.h"
#include "support/JobPhotos.h"

#include <QtEndian>
#include <array>

#include <QtTest>

using namespace JobPhotos;

namespace {

enum Part { Documents = 0, QuickBid = 1, Costing = 2 };
const QStringList kNames{QStringLiteral("The documents"), QStringLiteral("The quick-bid list"),
                         QStringLiteral("The costing")};
constexpr int kLengths = 3040;

qint32 lengthAt(const QByteArray &job, int part)
{
    return qFromLittleEndian<qint32>(job.constData() + kLengths + 4 * part);
}

QByteArray partBytes(const QByteArray &job, int part)
{
    qint64 at = BidRecord::Size;
    for (int k = 0; k < part; ++k)
        at += 2 * qint64(lengthAt(job, k));
    return job.mid(at, 2 * qint64(lengthAt(job, part)));
}

// A small photo of its own bytes.
QString photoFile(const JobFixture &job, const QString &name, QRgb colour)
{
    QImage img(20, 14, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = job.file(name);
    img.save(path, "PNG");
    return path;
}

// A cell of the detail costing's grids that holds what is left of a mark
// or a control character other than TAB.
QString cellWithMarkRemains()
{
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    if (!w)
        return QStringLiteral("no costing window");
    for (FlexGrid *g : {w->RightGrid, w->LaborGrid, w->GridSubContract, w->gridJobCostTotal})
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (const QString t = g->TextMatrix(r, c); t.contains(QLatin1String(":D"), Qt::CaseInsensitive)
                    || t.contains(QLatin1String("D|")) || t.contains(QLatin1String("||")))
                    return t;
    return {};
}

} // namespace

class tst_JobFileLostLengths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lostLengthIsTheFollowingPart_data();
    void lostLengthIsTheFollowingPart();
    void damagedCostingIsNamedAndAsked_data();
    void damagedCostingIsNamedAndAsked();
    void documentsNotOfTheirFormAreKept_data();
    void documentsNotOfTheirFormAreKept();
    void documentsNotHeldAreNotListed();
    void sectorOverAJobWithoutDocuments_data();
    void sectorOverAJobWithoutDocuments();

private:
    std::unique_ptr<JobFixture> m_job;
    QByteArray madeJob();
};

void tst_JobFileLostLengths::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_JobFileLostLengths::cleanup()
{
    m_job.reset();
}

QByteArray tst_JobFileLostLengths::madeJob()
{
    static QByteArray made;
    if (!made.isEmpty())
        return made;
    basCostingBlock::InstallCostingBlockHooks();
    ScriptedMessageBoxes none;
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return {};
    nameTheCustomer(desk);
    priceOneLineOfEachInDetail(desk);
    typeTearOffRow(desk, QStringLiteral("$300.00"));
    storeDocument(QStringLiteral("Letter"), QStringLiteral("Dear Rosa,\r\nThe roof is done.\r\nYours, Sam"), {});
    storeDocument(QStringLiteral("Proposal"), QStringLiteral("Proposal for 41 Quarry Rd: the deck and the ridge."),
                  {photoFile(*m_job, QStringLiteral("deck.png"), qRgb(200, 120, 40)),
                   photoFile(*m_job, QStringLiteral("ridge.png"), qRgb(40, 90, 160))});
    made = fileBytes(jobPath());
    return made;
}

void tst_JobFileLostLengths::lostLengthIsTheFollowingPart_data()
{
    QTest::addColumn<QList<int>>("zeroed"); // the parts whose lengths are 0
    QTest::addColumn<bool>("sector");        // the 512 bytes over the record's end zeroed
    QTest::addColumn<bool>("yes");
    const std::pair<const char *, QList<int>> cases[] = {
        {"costing's length", {Costing}},
        {"documents' length", {Documents}},
        {"quick-bid list's length", {QuickBid}},
        {"all three lengths", {Documents, QuickBid, Costing}},
    };
    for (const bool yes : {false, true}) {
        const char *answer = yes ? "Yes" : "No";
        for (const auto &[name, parts] : cases)
            QTest::addRow("%s zeroed, %s", name, answer) << parts << false << yes;
        QTest::addRow("sector over the record's end zeroed, %s", answer)
            << QList<int>{Documents, QuickBid, Costing} << true << yes;
    }
}

void tst_JobFileLostLengths::lostLengthIsTheFollowingPart()
{
    QFETCH(QList<int>, zeroed);
    QFETCH(bool, sector);
    QFETCH(bool, yes);
    const QByteArray correct = madeJob();
    QVERIFY(!correct.isEmpty());
    for (int k = 0; k < 3; ++k)
        QVERIFY(lengthAt(correct, k) > 0);
    QByteArray bytes = correct;
    if (sector)
        bytes.replace(2560, 512, QByteArray(512, '\0'));
    for (int k : zeroed)
        qToLittleEndian<qint32>(0, bytes.data() + kLengths + 4 * k);
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    const QString prompt = atOpen[0].prompt;
    for (int k = 0; k < 3; ++k)
        QVERIFY2(prompt.contains(kNames[k] + QStringLiteral(" ha")) == zeroed.contains(k), qPrintable(prompt));
    QVERIFY2(!prompt.contains(QLatin1String("after the last part")), qPrintable(prompt));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
    QCOMPARE(desk->GridQuick->TextMatrix(1, 1), QStringLiteral("Tear-off"));
    QVERIFY(gLetterSaved && gProposalSaved);
    QVERIFY(writer()->rtbRoof->Text().contains(QLatin1String("The roof is done.")));

    const QByteArray saved = saveAnswering(desk, yes, bytes);
    if (!yes || QTest::currentTestFailed())
        return;
    QCOMPARE(saved.left(sector ? 2560 : kLengths), correct.left(sector ? 2560 : kLengths));
    // Priced in detail, as the costing's four grids tell.
    constexpr int kDetailPricingMode = 2966;
    QCOMPARE(saved.mid(kDetailPricingMode, 2), correct.mid(kDetailPricingMode, 2));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(partBytes(saved, k), partBytes(correct, k));
    QCOMPARE(saved.size(), correct.size());
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
    QVERIFY(gLetterSaved && gProposalSaved);
    QCOMPARE(picturesOf(writer()->rtbRoof->TextRTFBinaryBytes()).size(), 2);
}

void tst_JobFileLostLengths::damagedCostingIsNamedAndAsked_data()
{
    QTest::addColumn<QString>("mark");    // the costing's end mark as damaged; empty: its mark kept
    QTest::addColumn<QString>("control"); // put in place of the costing's "Shingles"
    QTest::addColumn<QString>("said");
    // Five and six of the mark's ten characters changed, standing in its room.
    for (const char *mark : {":DATAxyzuv", ":xyzuvwD||", ":DAxyzuvw|"})
        QTest::addRow("end mark \"%s\"", mark) << QString::fromLatin1(mark) << QString()
                                               << QStringLiteral("part 4 of 4 has a damaged end mark");
    QTest::newRow("0x0B in a costing row") << QString() << QStringLiteral("Shin\x0Bles")
                                           << QStringLiteral("The costing holds 1 control character in its rows, "
                                                             "the first (0x0b) in row ");
}

// What is left of an end mark is never a cell, and a costing read with
// damage is written only on the user's word: No keeps every byte.
void tst_JobFileLostLengths::damagedCostingIsNamedAndAsked()
{
    QFETCH(QString, mark);
    QFETCH(QString, control);
    QFETCH(QString, said);
    const QByteArray correct = madeJob();
    QByteArray bytes = correct;
    const qint64 costingAt = BidRecord::Size + 2 * qint64(lengthAt(correct, Documents) + lengthAt(correct, QuickBid));
    const qint64 costingEnd = costingAt + 2 * qint64(lengthAt(correct, Costing));
    if (!mark.isEmpty())
        bytes.replace(costingEnd - 20, 20, utf16le(mark));
    if (!control.isEmpty())
        bytes.replace(bytes.indexOf(utf16le(QStringLiteral("Shingles")), costingAt), 2 * control.size(),
                      utf16le(control));
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    QVERIFY2(atOpen[0].prompt.contains(said), qPrintable(atOpen[0].prompt));
    QVERIFY2(!atOpen[0].prompt.contains(kNames[Documents]) && !atOpen[0].prompt.contains(kNames[QuickBid]),
             qPrintable(atOpen[0].prompt));
    QCOMPARE(fileBytes(jobPath()), bytes);
    if (!mark.isEmpty())
        QCOMPARE(cellWithMarkRemains(), QString());
    TEGDESK *desk = Forms::get<TEGDESK>();
    for (const MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        ScriptedMessageBoxes boxes({answer});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY2(boxes.asked()[0].prompt.contains(said), qPrintable(boxes.asked()[0].prompt));
        if (answer == MsgBoxResult::No)
            QCOMPARE(fileBytes(jobPath()), bytes);
    }
    // Yes writes the costing as it shows: the mark whole again, the control
    // character where it stood.
    const QByteArray saved = fileBytes(jobPath());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(partBytes(saved, k), partBytes(mark.isEmpty() ? bytes : correct, k));
}

void tst_JobFileLostLengths::documentsNotOfTheirFormAreKept_data()
{
    QTest::addColumn<bool>("sector");
    QTest::addColumn<int>("changedAt"); // the documents' character changed
    QTest::newRow("documents' length zeroed, their first character changed") << false << 0;
    // The rest of the start is not the writer's: the zeros are not put back.
    QTest::newRow("sector zeroed, the documents' start not the writer's") << true << 20;
}

// Documents whose length was lost and that do not read as rich text are
// found by where they stand, named, and kept as the file holds them.
void tst_JobFileLostLengths::documentsNotOfTheirFormAreKept()
{
    QFETCH(bool, sector);
    QFETCH(int, changedAt);
    const QByteArray correct = madeJob();
    QByteArray bytes = correct;
    if (sector)
        bytes.replace(2560, 512, QByteArray(512, '\0'));
    qToLittleEndian<qint32>(0, bytes.data() + kLengths + 4 * Documents);
    bytes[BidRecord::Size + 2 * changedAt] = 'x';
    writeFile(jobPath(), bytes);
    const QByteArray heldDocuments = bytes.mid(BidRecord::Size, partBytes(correct, Documents).size());

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    QVERIFY2(atOpen[0].prompt.contains(QLatin1String("The documents have lost their length"))
                 && atOpen[0].prompt.contains(QLatin1String("The documents do not start as rich text")),
             qPrintable(atOpen[0].prompt));
    QVERIFY(gLetterSaved && gProposalSaved);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->GridQuick->TextMatrix(1, 1), QStringLiteral("Tear-off"));
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(QLatin1String("Saving keeps the documents as the file holds them.")),
             qPrintable(boxes.asked()[0].prompt));
    const QByteArray saved = fileBytes(jobPath());
    QCOMPARE(partBytes(saved, Documents), heldDocuments);
    QCOMPARE(partBytes(saved, QuickBid), partBytes(correct, QuickBid));
    QCOMPARE(partBytes(saved, Costing), partBytes(correct, Costing));
    // Still no rich text: named again, and still kept.
    const QList<AskedBox> again = openInAFreshRun(jobPath());
    QCOMPARE(again.size(), 1);
    QVERIFY2(again[0].prompt.contains(QLatin1String("The documents do not start as rich text"))
                 && !again[0].prompt.contains(QLatin1String("lost")),
             qPrintable(again[0].prompt));
}

// Bytes after the last part that do not read as the parts whose lengths
// were lost (the documents' start changed) are kept after the job by the
// save, as the open says: documents the record lists as stored that are
// among them are not listed as stored meanwhile, and the save writes the
// record without them. Opened again, the job reads whole: the bytes after
// it are an older writer's, said nowhere and still kept.
void tst_JobFileLostLengths::documentsNotHeldAreNotListed()
{
    const QByteArray correct = madeJob();
    QByteArray bytes = correct;
    for (int k = 0; k < 3; ++k)
        qToLittleEndian<qint32>(0, bytes.data() + kLengths + 4 * k);
    bytes[BidRecord::Size] = 'x'; // "{\rtf" no more
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    QVERIFY2(atOpen[0].prompt.contains(QLatin1String("The record lists the Proposal and the Letter as stored, but "
                                                     "the file holds no documents")),
             qPrintable(atOpen[0].prompt));
    QVERIFY(!gLetterSaved && !gProposalSaved);
    TEGDESK *desk = Forms::get<TEGDESK>();
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(QLatin1String("Saving writes the job without them."))
                 && boxes.asked()[0].prompt.contains(QLatin1String("Saving keeps them after the job")),
             qPrintable(boxes.asked()[0].prompt));
    // The bytes no part took are still there, after the job, and named.
    QVERIFY(fileBytes(jobPath()).endsWith(bytes.mid(BidRecord::Size)));
    const QByteArray saved = fileBytes(jobPath());
    QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
    QVERIFY(!gLetterSaved && !gProposalSaved);
    {
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(Forms::get<TEGDESK>(), "xxmnuFile", "xxmnuSave"));
        QCOMPARE(none.asked().size(), 0);
    }
    QCOMPARE(fileBytes(jobPath()), saved);
}

void tst_JobFileLostLengths::sectorOverAJobWithoutDocuments_data()
{
    QTest::addColumn<bool>("quickBid"); // the job keeps its quick-bid list
    QTest::newRow("a quick-bid list and a costing") << true;
    QTest::newRow("a costing alone") << false;
}

// The sector over the record's end takes the first characters of the part
// after it: a costing's are told by its marks and put back; a list's are
// lost, and the list is what stands before the costing.
void tst_JobFileLostLengths::sectorOverAJobWithoutDocuments()
{
    QFETCH(bool, quickBid);
    QByteArray job = madeJob();
    for (const int part : quickBid ? QList<int>{Documents} : QList<int>{QuickBid, Documents}) {
        job.remove(BidRecord::Size + 2 * (part == QuickBid ? qint64(lengthAt(job, Documents)) : 0),
                   2 * qint64(lengthAt(job, part)));
        qToLittleEndian<qint32>(0, job.data() + kLengths + 4 * part);
    }
    QByteArray bytes = job;
    bytes.replace(2560, 512, QByteArray(512, '\0'));
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    const QString prompt = atOpen[0].prompt;
    QVERIFY2(prompt.contains(QLatin1String("The record's last 492 bytes")) && prompt.contains(kNames[Costing])
                 && prompt.contains(kNames[QuickBid]) == quickBid && !prompt.contains(kNames[Documents])
                 && !prompt.contains(QLatin1String("after the last part")),
             qPrintable(prompt));
    QVERIFY2(prompt.contains(quickBid ? QStringLiteral("The quick-bid list holds 10 zero characters")
                                      : QStringLiteral("The costing's first 10 characters read as zeros")),
             qPrintable(prompt));
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(clickMenu(Forms::get<TEGDESK>(), "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    const QByteArray saved = fileBytes(jobPath());
    QCOMPARE(partBytes(saved, Costing), partBytes(job, Costing));
    if (quickBid) {
        // Its rows after the first are as they were.
        const QByteArray list = partBytes(job, QuickBid);
        const QByteArray rows = list.mid(list.indexOf(utf16le(QStringLiteral("\r\t"))));
        QVERIFY(partBytes(saved, QuickBid).endsWith(rows));
    } else {
        QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
    }
}

TEGWELL_TEST_MAIN(tst_JobFileLostLengths)
#include "tst_JobFileLostLengths.moc"
