// Every shape of job the program writes, its quick bid never used: a plain
// job with a letter, a job priced in detail, a job whose letter holds two
// photos, and the same job in the older layout. Its record's lengths or a
// sector of its file zeroed, as a failing disk leaves them, it is opened by
// File > Open in a fresh run and saved answering No or Yes. No keeps every
// byte; Yes never writes less than the open read: every part the damage
// left whole byte for byte, a part read with zeros as the file held it,
// every photo with it; and the next open is silent or names what is still
// damaged.
#include "app/globals.h"
#include "costing/basCostingBlock.h"
#include "costing/frmDetailCost.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/OptionButton.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfWriter.h"
#include "support/AppMain.h"
#include "support/DetailLines.h"
#include "support/JobPhotos.h"

#include <QtEndian>

#include <QtTest>

using namespace JobPhotos;

namespace {

enum Shape { Plain, Detail, Photos, Older };
enum Damage { DocumentsLength, QuickBidLength, CostingLength, AllLengths, LengthsSector, HeaderSector, EndMarkSector };
enum Part { Documents = 0, QuickBid = 1, Costing = 2 };
const QStringList kNames{QStringLiteral("The documents"), QStringLiteral("The quick-bid list"),
                         QStringLiteral("The costing")};
constexpr int kSector = 512;

// Where the record gives the lengths, and where it ends, in each layout.
int lengthsAt(Shape shape)
{
    return shape == Older ? 2448 : 3040;
}

int recordSize(Shape shape)
{
    return shape == Older ? OldBidRecord::Size : BidRecord::Size;
}

qint32 lengthOf(const QByteArray &job, Shape shape, int part)
{
    if (shape == Older && part == Costing)
        return 0;
    return qFromLittleEndian<qint32>(job.constData() + lengthsAt(shape) + 4 * part);
}

qint64 partAt(const QByteArray &job, Shape shape, int part)
{
    qint64 at = recordSize(shape);
    for (int k = 0; k < part; ++k)
        at += 2 * qint64(lengthOf(job, shape, k));
    return at;
}

// A part's bytes, found by the lengths of `lengths` (the job before damage).
QByteArray partBytes(const QByteArray &job, Shape shape, int part, const QByteArray &lengths = {})
{
    const QByteArray &by = lengths.isEmpty() ? job : lengths;
    return job.mid(partAt(by, shape, part), 2 * qint64(lengthOf(by, shape, part)));
}

// A phone's photo of a few bytes: a real JPEG.
QByteArray tinyJpeg(QRgb colour)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    img.setPixel(3, 2, qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 80);
    return bytes;
}

// The older layout of a job: its shared fields, no mark, the documents
// and the quick-bid list, as the older program wrote them.
QByteArray olderLayoutOf(const QByteArray &current)
{
    QByteArray old = current.mid(2, 2448);
    old.replace(744, 2, QByteArray(2, '\0'));
    for (int part : {Documents, QuickBid}) {
        QByteArray length(4, '\0');
        qToLittleEndian<qint32>(lengthOf(current, Plain, part), length.data());
        old += length;
    }
    return old + partBytes(current, Plain, Documents) + partBytes(current, Plain, QuickBid);
}

// Long enough for a sector of the file to fall inside it; its photos
// close after the end mark before it.
const QString kLetter = QStringLiteral("Dear Rosa,\r\nThe roof is done: \r\n")
    + QStringLiteral("The felt, the drip edge and the ridge vents are in; the gutters are clean.\r\n").repeated(8)
    + QStringLiteral("Yours, Sam");

} // namespace

class tst_JobFileShapes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void damagedShapeOpensAndSaves_data();
    void damagedShapeOpensAndSaves();
    void costingDamageIsAsked_data();
    void costingDamageIsAsked();

private:
    std::unique_ptr<JobFixture> m_job;
    QByteArray madeJob(Shape shape);
    // The quick-bid list a Save writes of the older job opened whole.
    QByteArray m_olderQuickSaved;
    QList<QByteArray> m_photos;
};

void tst_JobFileShapes::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_JobFileShapes::cleanup()
{
    m_job.reset();
}

// Made once for each shape, as a user makes it; the quick bid never typed.
QByteArray tst_JobFileShapes::madeJob(Shape shape)
{
    static QHash<int, QByteArray> made;
    const Shape as = shape == Older ? Photos : shape;
    if (!made.contains(as)) {
        startFreshRun();
        basCostingBlock::InstallCostingBlockHooks();
        ScriptedMessageBoxes none;
        TEGDESK *desk = Forms::get<TEGDESK>();
        if (!showActive(desk))
            return {};
        nameTheCustomer(desk);
        if (as == Detail)
            priceOneLineOfEachInDetail(desk);
        QStringList photos;
        if (as == Photos) {
            for (const QRgb colour : {qRgb(200, 120, 40), qRgb(40, 90, 160)}) {
                photos << m_job->file(QStringLiteral("photo%1.jpg").arg(photos.size() + 1));
                writeFile(photos.last(), tinyJpeg(colour));
            }
            storeDocument(QStringLiteral("Proposal"), QStringLiteral("Proposal for 41 Quarry Rd: the deck."), {});
        }
        storeDocument(QStringLiteral("Letter"), kLetter, photos);
        made[as] = fileBytes(jobPath());
    }
    return shape == Older ? olderLayoutOf(made[as]) : made[as];
}

void tst_JobFileShapes::damagedShapeOpensAndSaves_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("yes");
    const char *shapes[] = {"plain job", "detail job", "photo job", "older layout"};
    const char *damages[] = {"documents' length zeroed",    "quick-bid list's length zeroed",
                             "costing's length zeroed",     "all lengths zeroed",
                             "the sector over the lengths", "a sector over the documents' header",
                             "a run over an end mark"};
    for (int shape = Plain; shape <= Older; ++shape)
        for (int damage = DocumentsLength; damage <= EndMarkSector; ++damage)
            for (const bool yes : {false, true}) {
                if (shape == Older && damage == CostingLength)
                    continue; // no costing in that layout
                QTest::addRow("%s, %s, %s", shapes[shape], damages[damage], yes ? "Yes" : "No")
                    << shape << damage << yes;
            }
}

void tst_JobFileShapes::damagedShapeOpensAndSaves()
{
    QFETCH(int, shape);
    QFETCH(int, damage);
    QFETCH(bool, yes);
    const auto s = Shape(shape);
    const QByteArray correct = madeJob(s);
    QVERIFY(!correct.isEmpty());
    if (s == Older && m_olderQuickSaved.isEmpty()) {
        writeFile(jobPath(), correct);
        QCOMPARE(openInAFreshRun(jobPath()).size(), 0);
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(Forms::get<TEGDESK>(), "xxmnuFile", "xxmnuSave"));
        QCOMPARE(none.asked().size(), 0);
        m_olderQuickSaved = partBytes(fileBytes(jobPath()), Plain, QuickBid);
    }
    const int parts = s == Older ? 2 : 3;
    // The quick bid never used ends in its empty total.
    QVERIFY(partBytes(correct, s, QuickBid).endsWith(utf16le(QStringLiteral("Total\t"))));
    if (damage == CostingLength && lengthOf(correct, s, Costing) == 0)
        QSKIP("the job holds no costing");
    const QByteArray documents = partBytes(correct, s, Documents);
    QVERIFY(documents.size() > 2 * kSector);

    QByteArray bytes = correct;
    const int lengths = lengthsAt(s), record = recordSize(s);
    qint64 zeroedFrom = -1, zeroedTo = -1;
    const auto zero = [&](qint64 at, qint64 n) {
        bytes.replace(at, n, QByteArray(n, '\0'));
        zeroedFrom = at;
        zeroedTo = at + n;
    };
    QList<int> lost; // the parts whose lengths read as 0
    switch (Damage(damage)) {
    case DocumentsLength:
    case QuickBidLength:
    case CostingLength:
        lost << damage;
        break;
    case AllLengths:
        lost << Documents << QuickBid << Costing;
        break;
    case LengthsSector:
        lost << Documents << QuickBid << Costing;
        zero(lengths / kSector * kSector, kSector);
        break;
    case HeaderSector:
        zero((record / kSector + 1) * kSector, kSector);
        break;
    case EndMarkSector: {
        // From just before an end mark, over the first picture's header
        // where it follows close enough.
        const qint64 mark = bytes.indexOf(utf16le(QStringLiteral("xxEnd of Change Order")), record);
        const qint64 picture = bytes.indexOf(utf16le(QStringLiteral("{\\pict")), record);
        QVERIFY(mark > 0);
        if (s == Photos || s == Older)
            QVERIFY(picture > mark && picture - mark < kSector - 60);
        zero(picture > mark && picture - mark < kSector - 60 ? picture + 60 - kSector : mark - 8, kSector);
        break;
    }
    }
    lost.removeIf([&](int part) { return part >= parts; });
    for (int k : lost)
        qToLittleEndian<qint32>(0, bytes.data() + lengths + 4 * k);
    writeFile(jobPath(), bytes);
    const bool zerosInDocuments = damage == HeaderSector || damage == EndMarkSector
        || (s == Older && damage == LengthsSector);

    // The open names what it found, and finds each part.
    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    const QString prompt = atOpen[0].prompt;
    for (int k = 0; k < parts; ++k)
        QVERIFY2(prompt.contains(kNames[k] + QStringLiteral(" ha")) == lost.contains(k), qPrintable(prompt));
    QVERIFY2(!prompt.contains(QLatin1String("after the last part")), qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String(" zero characters outside their pictures")) == zerosInDocuments,
             qPrintable(prompt));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Delgado"));
    QCOMPARE(desk->GridQuick->TextMatrix(16, 3), QStringLiteral("Total"));
    QVERIFY(gLetterSaved);
    // What follows a run of zeros is read as it stands.
    QVERIFY2(writer()->rtbRoof->Text().contains(QLatin1String("Yours, Sam")),
             qPrintable(writer()->rtbRoof->Text().left(400)));

    const QByteArray saved = saveAnswering(desk, yes, bytes);
    if (!yes || QTest::currentTestFailed())
        return;
    // Read with zeros, the documents are written as the file held them
    // (the writer's start put back where the zeros took all of it).
    QByteArray wasDocuments = zerosInDocuments ? partBytes(bytes, s, Documents, correct) : documents;
    if (s == Older && damage == LengthsSector)
        wasDocuments.replace(0, 2 * qsizetype(qstrlen(rtf::kWriterStart)), utf16le(QLatin1String(rtf::kWriterStart)));
    QCOMPARE(partBytes(saved, Plain, Documents), wasDocuments);
    // An older job's quick bid is totalled again as it opens, damaged or not.
    QCOMPARE(partBytes(saved, Plain, QuickBid), s == Older ? m_olderQuickSaved : partBytes(correct, s, QuickBid));
    if (s != Older)
        QCOMPARE(partBytes(saved, Plain, Costing), partBytes(correct, s, Costing));
    // Nothing after the job, the lengths as the parts have them.
    QCOMPARE(saved.size(), partAt(saved, Plain, Costing) + 2 * qint64(lengthOf(saved, Plain, Costing)));

    // Opened again: silent, or naming the zeros still there; every photo
    // whose group the zeros did not touch shows byte for byte.
    const QList<AskedBox> again = openInAFreshRun(jobPath());
    QCOMPARE(again.size(), zerosInDocuments ? 1 : 0);
    if (zerosInDocuments)
        QVERIFY2(again[0].prompt.contains(QLatin1String(" zero characters outside their pictures")),
                 qPrintable(again[0].prompt));
    QVERIFY(gLetterSaved);
    const QList<QByteArray> shown = picturesOf(writer()->rtbRoof->TextRTFBinaryBytes());
    for (const QByteArray &photo : picturesOf(QString::fromUtf16(reinterpret_cast<const char16_t *>(documents.constData()),
                                                                 documents.size() / 2)
                                                  .toLatin1())) {
        const QByteArray inFile = utf16le(QString::fromLatin1(photo));
        const qint64 at = correct.indexOf(inFile, record);
        const qint64 group = correct.lastIndexOf(utf16le(QStringLiteral("{\\pict")), at);
        QVERIFY(at > 0 && group > 0);
        const bool touched = zeroedFrom < at + inFile.size() && zeroedTo > group;
        QVERIFY(touched || shown.contains(photo));
    }
    if (s == Photos || s == Older)
        QVERIFY(!shown.isEmpty());
}

void tst_JobFileShapes::costingDamageIsAsked_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("control"); // put in place of a row's CR; 0: the end mark damaged
    for (const int shape : {Plain, Detail}) {
        const char *name = shape == Plain ? "plain job" : "detail job";
        QTest::addRow("%s, end mark damaged", name) << shape << 0;
        for (int c = 1; c < 0x20; ++c)
            if (c != '\t' && c != '\n' && c != '\r')
                QTest::addRow("%s, a row's end 0x%02x", name, c) << shape << c;
        QTest::addRow("%s, a row's end 0x7f", name) << shape << 0x7F;
    }
}

// A costing's row whose CR a control character took the place of is still
// a row's end: named, and Yes writes every row on its own. A damaged end
// mark is named and asked about, the costing used or not: one no window
// read is never rewritten unasked.
void tst_JobFileShapes::costingDamageIsAsked()
{
    QFETCH(int, shape);
    QFETCH(int, control);
    const auto s = Shape(shape);
    const QByteArray correct = madeJob(s);
    const QByteArray costing = partBytes(correct, s, Costing);
    QVERIFY(!costing.isEmpty());
    const qint64 at = partAt(correct, s, Costing);
    QByteArray bytes = correct;
    if (control == 0) {
        bytes.replace(at + costing.size() - 20, 20, utf16le(QStringLiteral(":DAxyzuvw|")));
    } else {
        // The CR that ends the first row holding cells of its own.
        const qint64 row = costing.indexOf(utf16le(QStringLiteral("\t")));
        const qint64 cr = costing.indexOf(utf16le(QStringLiteral("\r")), row);
        QVERIFY(row > 0 && cr > row);
        bytes[at + cr] = char(control);
    }
    writeFile(jobPath(), bytes);

    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    QVERIFY2(atOpen[0].prompt.contains(control == 0 ? QStringLiteral("end mark") : QStringLiteral("row end")),
             qPrintable(atOpen[0].prompt));
    TEGDESK *desk = Forms::get<TEGDESK>();
    for (const MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        ScriptedMessageBoxes boxes({answer});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), 1);
        if (answer == MsgBoxResult::No)
            QCOMPARE(fileBytes(jobPath()), bytes);
    }
    // A costing no window read is written as the file held it, and named
    // again; one a window read is written as it shows, its mark whole.
    const bool keptAsRead = control == 0 && s == Plain;
    const QByteArray saved = fileBytes(jobPath());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(partBytes(saved, s, k), partBytes(keptAsRead && k == Costing ? bytes : correct, s, k));
    QCOMPARE(openInAFreshRun(jobPath()).size(), keptAsRead ? 1 : 0);
}

TEGWELL_TEST_MAIN(tst_JobFileShapes)
#include "tst_JobFileShapes.moc"
