// A job whose documents are not rich text (and whose costing may be
// unreadable too), opened by File > Open in a fresh run and worked on as a
// user works: the Save's question says, part by part, what Yes writes, and
// Yes writes just that; No writes nothing. A stored document asked for by
// Create/See is named in one box, with no error number, and a letter made
// and dropped leaves the documents as the file holds them.
#include "app/globals.h"
#include "costing/basCostingBlock.h"
#include "costing/frmDetailCost.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/richtext/RichTextBox.h"
#include "support/AppMain.h"
#include "support/DetailLines.h"
#include "support/GridClicks.h"
#include "support/JobPhotos.h"

#include <QtEndian>
#include <array>

#include <QtTest>

using namespace JobPhotos;

namespace {

enum Part { Documents = 0, QuickBid = 1, Costing = 2 };

const QString kLetter = QStringLiteral("Dear Rosa,\r\nThe deck before the tear-off: \r\nYours, Sam");
const QString kKeepsDocuments = QStringLiteral("Saving keeps the documents as the file holds them.");
const QString kReplacesDocuments = QStringLiteral("Saving replaces them with the Letter stored since the job was opened");
const QString kKeepsCosting = QStringLiteral("Saving keeps the costing as the file holds it.");
const QString kReplacesCosting = QStringLiteral("Saving replaces it with the costing typed since the job was opened");

QString textOf(const QByteArray &utf16)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16.constData()), utf16.size() / 2);
}

// A part's bytes, where the record's lengths put it.
QByteArray partBytes(const QByteArray &job, int part)
{
    qint64 at = BidRecord::Size;
    for (int k = 0;; ++k) {
        const qint64 end = at + 2 * qint64(qFromLittleEndian<qint32>(job.constData() + 3040 + 4 * k));
        if (k == part)
            return job.mid(at, end - at);
        at = end;
    }
}

// The documents no longer start as rich text; with the costing, its first
// start mark broken too: neither is read as its kind.
QByteArray damaged(QByteArray job, bool costingToo)
{
    const qint64 documents = BidRecord::Size;
    if (costingToo) {
        const qint64 costing = job.indexOf(utf16le(QStringLiteral("||DATASTART:")),
                                           documents + partBytes(job, Documents).size());
        job.replace(costing + 2 * 4, 2, utf16le(QStringLiteral("X")));
    }
    return job.replace(documents, 6, utf16le(QStringLiteral("z\\q")));
}

QString prompts(const QList<AskedBox> &asked)
{
    QStringList all;
    for (const AskedBox &b : asked)
        all << b.title + QStringLiteral(": ") + b.prompt;
    return all.join(QStringLiteral("\n----\n"));
}

// Letter > Create/See with the documents unreadable: the one box it shows.
QList<AskedBox> createSeeLetter(TEGDESK *desk)
{
    ScriptedMessageBoxes boxes;
    clickCell(desk->DocGrid, 4, 4);
    return boxes.asked();
}

} // namespace

class tst_JobSavePlan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void questionSaysWhatYesWrites_data();
    void questionSaysWhatYesWrites();
    void storedDocumentAskedForIsNamed();
    void savedUnderAnotherJobsName();

private:
    std::unique_ptr<JobFixture> m_job;
    QByteArray madeJob();
};

void tst_JobSavePlan::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_JobSavePlan::cleanup()
{
    // A costing typed and refused is still open: its close asks, No.
    ScriptedMessageBoxes no(QList<MsgBoxResult>(4, MsgBoxResult::No));
    m_job.reset();
}

// The job, made once as a user makes it: a quick-bid row, a costing priced
// in detail, and a letter with a photo.
QByteArray tst_JobSavePlan::madeJob()
{
    static QByteArray made;
    if (!made.isEmpty())
        return made;
    basCostingBlock::InstallCostingBlockHooks();
    ScriptedMessageBoxes none;
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return {};
    desk->OptDetailCost->setValue(true);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    if (auto *costing = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost"))))
        costing->cmdToolBar[0]->click(); // Back
    typeTearOffRow(desk);
    frmRichText *w = customersLetter(kLetter);
    QImage img(24, 18, QImage::Format_RGB32);
    img.fill(qRgb(200, 120, 40));
    const QString photo = m_job->file(QStringLiteral("photo.png"));
    img.save(photo, "PNG");
    w->myrtf1->setSelStart(int(kLetter.indexOf(QStringLiteral("tear-off: ")) + 10));
    insertPicture(photo);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    made = fileBytes(jobPath());
    return made;
}

void tst_JobSavePlan::questionSaysWhatYesWrites_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("documentsKept"); // what the question says Yes writes
    QTest::addColumn<bool>("costingKept");
    const struct {
        const char *work;
        bool documentsKept, costingKept;
    } rows[] = {{"nothing", true, true},
                {"a letter stored", false, true},
                {"a costing typed", true, false},
                {"saved, then a letter stored", false, true}};
    for (const auto &r : rows)
        for (const bool yes : {true, false})
            QTest::addRow("%s, %s", r.work, yes ? "Yes" : "No")
                << QString::fromLatin1(r.work) << yes << r.documentsKept << r.costingKept;
}

// Documents not rich text and a costing without its start mark: each part
// is kept as the file holds it unless the window holds the user's own in
// its place, and the question says which before Yes writes it.
void tst_JobSavePlan::questionSaysWhatYesWrites()
{
    QFETCH(QString, work);
    QFETCH(bool, yes);
    QFETCH(bool, documentsKept);
    QFETCH(bool, costingKept);
    const QByteArray bytes = damaged(madeJob(), true);
    writeFile(jobPath(), bytes);
    const QList<AskedBox> atOpen = openInAFreshRun(jobPath());
    QCOMPARE(atOpen.size(), 1);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QByteArray before = bytes;
    if (work.startsWith(QLatin1String("saved"))) {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), 1);
        before = fileBytes(jobPath());
        QCOMPARE(partBytes(before, Documents), partBytes(bytes, Documents));
    }

    const MsgBoxResult answer = yes ? MsgBoxResult::Yes : MsgBoxResult::No;
    QList<AskedBox> asked;
    if (work.contains(QLatin1String("letter"))) {
        // Named once at Create/See; "Save this Letter ?" Yes, then the job's Save.
        ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::Yes, answer});
        clickCell(desk->DocGrid, 4, 4);
        frmRichText *w = writer();
        QVERIFY(w->isVisible());
        w->myrtf1->setFocus();
        QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w->myrtf1, QStringLiteral("Gutters next week."));
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        QCOMPARE(w->isVisible(), !yes);
        asked = boxes.asked();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].title, QStringLiteral("Document not shown"));
    } else {
        if (work.contains(QLatin1String("costing"))) {
            ScriptedMessageBoxes none;
            QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
            auto *costing = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
            QVERIFY(costing);
            typeOneLineOfEach(costing);
            QCOMPARE(none.asked().size(), 0);
        }
        ScriptedMessageBoxes boxes({answer});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        asked = boxes.asked();
        QCOMPARE(asked.size(), 1);
    }
    const QString question = asked.last().prompt;
    QVERIFY2(question.endsWith(QLatin1String("Save the job anyway?")), qPrintable(prompts(asked)));
    QCOMPARE(asked.last().style, MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2);
    QVERIFY2(question.startsWith(QStringLiteral("The job \"%1\" cannot be saved as it was read.\r\n").arg(jobPath())),
             qPrintable(question));
    QVERIFY2(question.contains(QLatin1String("do not start as rich text")), qPrintable(question));
    QVERIFY2(question.contains(QLatin1String("does not start as a grid segment")), qPrintable(question));
    QVERIFY2(question.contains(kKeepsDocuments) == documentsKept, qPrintable(question));
    QVERIFY2(question.contains(kReplacesDocuments) == !documentsKept, qPrintable(question));
    QVERIFY2(question.contains(kKeepsCosting) == costingKept, qPrintable(question));
    QVERIFY2(question.contains(kReplacesCosting) == !costingKept, qPrintable(question));

    const QByteArray saved = fileBytes(jobPath());
    if (!yes) {
        QCOMPARE(saved, before);
        return;
    }
    // What the question said, part by part.
    if (documentsKept) {
        QCOMPARE(partBytes(saved, Documents), partBytes(bytes, Documents));
    } else {
        const QString documents = textOf(partBytes(saved, Documents));
        QVERIFY(documents.startsWith(QLatin1String("{\\rtf")));
        QVERIFY(documents.contains(QLatin1String("Gutters next week.")));
    }
    if (costingKept) {
        QCOMPARE(partBytes(saved, Costing), partBytes(bytes, Costing));
    } else {
        const QString costing = textOf(partBytes(saved, Costing));
        QVERIFY2(costing.contains(QLatin1String("Install roofing")), qPrintable(costing.left(200)));
    }
    QCOMPARE(partBytes(saved, QuickBid), partBytes(bytes, QuickBid));
    // Opened again, only a part kept as it was read is named.
    const QList<AskedBox> again = openInAFreshRun(jobPath());
    QCOMPARE(again.size(), 1);
    QVERIFY2(again[0].prompt.contains(QLatin1String("do not start as rich text")) == documentsKept,
             qPrintable(again[0].prompt));
    QVERIFY2(again[0].prompt.contains(QLatin1String("The costing")) == costingKept, qPrintable(again[0].prompt));
}

// Letter > Create/See while the documents are not rich text: one box names
// them, with no error number, and a new letter is made. The writer closed
// answering No leaves the documents to the next Save as the file holds them.
void tst_JobSavePlan::storedDocumentAskedForIsNamed()
{
    const QByteArray bytes = damaged(madeJob(), false);
    writeFile(jobPath(), bytes);
    QCOMPARE(openInAFreshRun(jobPath()).size(), 1);
    TEGDESK *desk = Forms::get<TEGDESK>();
    const QList<AskedBox> asked = createSeeLetter(desk);
    QCOMPARE(asked.size(), 1);
    const QString &said = asked[0].prompt;
    QVERIFY2(said.contains(QStringLiteral("The Letter stored with the job \"%1\" cannot be shown.").arg(jobPath()))
                 && said.contains(QLatin1String("The documents do not start as rich text"))
                 && !said.contains(QLatin1String("Error")) && !said.contains(QLatin1String("380")),
             qPrintable(said));
    frmRichText *w = writer();
    QVERIFY(w->isVisible());
    QVERIFY(!w->myrtf1->Text().isEmpty()); // the template's letter
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        w->close();
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this new Letter?"));
    }
    QCOMPARE(fileBytes(jobPath()), bytes);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(kKeepsDocuments), qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(partBytes(fileBytes(jobPath()), Documents), partBytes(bytes, Documents));
}

// The damaged job opened from a copy of its own, and saved under the name
// its fields give, where another file is: the Replace question names that
// file, and the Save's question names both the file read and the one
// written. No to either leaves both files as they are.
void tst_JobSavePlan::savedUnderAnotherJobsName()
{
    const QByteArray correct = madeJob();
    const QByteArray bytes = damaged(correct, false);
    writeFile(jobPath(), correct);
    const QString copy = gDataRoot + QStringLiteral("/Delgado copy.bid");
    writeFile(copy, bytes);
    QCOMPARE(openInAFreshRun(copy).size(), 1);
    TEGDESK *desk = Forms::get<TEGDESK>();
    for (const MsgBoxResult answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, answer});
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), 2);
        QVERIFY2(boxes.asked()[0].prompt.startsWith(
                     QStringLiteral("A job file named \"Delgado 41 Quarry Rd.bid\" already exists.")),
                 qPrintable(boxes.asked()[0].prompt));
        const QString question = boxes.asked()[1].prompt;
        QVERIFY2(question.startsWith(QStringLiteral("The job read from \"%1\" cannot be saved to \"%2\" as it was read.")
                                         .arg(copy, jobPath()))
                     && question.contains(kKeepsDocuments),
                 qPrintable(question));
        QCOMPARE(fileBytes(copy), bytes);
        if (answer == MsgBoxResult::No)
            QCOMPARE(fileBytes(jobPath()), correct);
    }
    QCOMPARE(partBytes(fileBytes(jobPath()), Documents), partBytes(bytes, Documents));
    QCOMPARE(desk->JobFilePath(), jobPath());
}

TEGWELL_TEST_MAIN(tst_JobSavePlan)
#include "tst_JobSavePlan.moc"
