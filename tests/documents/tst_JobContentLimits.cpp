// What a job takes, it saves and opens again: a picture file or pictures
// the job cannot hold refused when they are chosen, with the box; a job
// file written the way the previous version wrote it opens whole; a quick
// list at its read limit makes a job that saves; a costing as long as its
// window lets a list grow saves and opens again, and one line more is
// refused with the box.
#include "app/globals.h"
#include "costing/GridDataSegment.h"
#include "costing/frmPricePerSqCosting.h"
#include "support/Bench.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/richtext/RichTextLimits.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "support/GridClicks.h"
#include "support/JobPhotos.h"
#include "support/OversizedFiles.h"
#include "support/JobRecord.h"

#include <QtTest>

using namespace JobPhotos;

class tst_JobContentLimits : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pictureFileTooLargeIsNamedUnread_data();
    void pictureFileTooLargeIsNamedUnread();
    void picturesPastTheJobsRoomAreRefusedAtInsert();
    void jobOfThePreviousVersionOpensWhole();
    void quickListAtItsLimitMakesAJobThatSaves();
    void longCostingOfAnEarlierVersionOpensSavesAndOpens();

private:
    std::unique_ptr<JobFixture> m_job;
};

void tst_JobContentLimits::init()
{
    m_job = std::make_unique<JobFixture>();
    QVERIFY(m_job->ready());
}

void tst_JobContentLimits::cleanup()
{
    m_job.reset();
}

void tst_JobContentLimits::pictureFileTooLargeIsNamedUnread_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : OversizedFiles::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// A picture file larger than a picture holds is named with its size, the
// limit and what to do, at once and without being read; nothing goes in.
void tst_JobContentLimits::pictureFileTooLargeIsNamedUnread()
{
    QFETCH(QString, kind);
    const QString path = m_job->file(QStringLiteral("drone survey.jpg"));
    QVERIFY(OversizedFiles::make(kind, path, RichTextLimits::kMaxPictureBytes, photo(1, 7)));
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true; // as making the letter leaves it
    w->show();
    w->myrtf1->setText(QStringLiteral("Before and after."));
    ScriptedMessageBoxes boxes;
    const qint64 ms = insertPicture(path);
    PROCESSOR_GUARD("Insert a picture of an oversized file", ms, sanitizedRoom(5000));
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Before and after."));
    if (kind == QLatin1String("reads on past its stated size")) {
        // A link into /proc: named as what it is, as a pipe is, never read.
        QVERIFY2(prompt.startsWith(path) && prompt.contains(QLatin1String("a file the system makes as it is read")),
                 qPrintable(prompt));
        return;
    }
    QVERIFY2(prompt.startsWith(QStringLiteral("The picture \"%1\" is too large to insert (").arg(path)),
             qPrintable(prompt));
    QVERIFY2(prompt.contains(QRegularExpression(QStringLiteral("\\((4096 MB; at most 32 MB|33,554,433 bytes; at most "
                                                               "33,554,432 bytes|more than 32 MB)\\)"))),
             qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String("Save a smaller copy of it")), qPrintable(prompt));
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("Before and after."));
}

// The pictures kept with the job's documents fit in what a job file holds
// and opens again: one that would pass it is refused when it is inserted,
// with how much too much and what to do, counting the stored documents'.
void tst_JobContentLimits::picturesPastTheJobsRoomAreRefusedAtInsert()
{
    frmRichText *w = writer();
    // A stored proposal holding, with its survey pictures, nearly all the
    // room: 31 MB short of it.
    const qint64 stored = RichTextLimits::kMaxPicturesBytes - 31 * 1024 * 1024;
    QByteArray survey = photo(1, 11);
    survey.resize(stored, '\0');
    QByteArray rtf = "{\\rtf1{\\pict\\jpegblip\\picw100\\pich75\\bin" + QByteArray::number(survey.size()) + ' ';
    rtf += survey;
    rtf += "}\\par xxEnd of Proposal\\par xxEnd of Invoice\\par xxEnd of Change Order\\par xxEnd of Letter\\par "
           "xxEnd of Certificate}";
    w->rtbRoof->setTextRTFBytes(rtf);
    rtf.clear();
    QCOMPARE(w->rtbRoof->pictureBytes(), stored);

    const QByteArray small = photo(12, 3);
    QByteArray large = small;
    large.resize(30 * 1024 * 1024, '\0'); // a JPEG with 26 MB of trailing bytes
    writeFile(m_job->file(QStringLiteral("small.jpg")), small);
    writeFile(m_job->file(QStringLiteral("large.jpg")), large);
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true; // as making the letter leaves it
    w->show();
    w->myrtf1->setText(QStringLiteral("Photos:"));
    w->myrtf1->setSelStart(7);
    ScriptedMessageBoxes boxes;
    insertPicture(m_job->file(QStringLiteral("small.jpg")));
    QCOMPARE(boxes.asked().size(), 0);
    insertPicture(m_job->file(QStringLiteral("large.jpg")));
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    QVERIFY2(prompt.startsWith(QStringLiteral("The picture \"%1\" (30 MB) does not fit: the pictures of the "
                                              "documents would come to ")
                                   .arg(m_job->file(QStringLiteral("large.jpg")))),
             qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String("where at most 256 MB fit")), qPrintable(prompt));
    QVERIFY2(prompt.contains(QLatin1String("Remove pictures that are no longer needed")), qPrintable(prompt));
    QCOMPARE(picturesOf(w->myrtf1->TextRTFBytes()), QList<QByteArray>{small});
}

// A job the previous version saved: its record, then the documents as one
// text of rich text with the photo as PNG hex digits (past the 8 MiB
// characters the last version read), then a quick bid past 500,000
// characters, each cell as long as its editor holds. It opens whole, and
// saves again without a question.
void tst_JobContentLimits::jobOfThePreviousVersionOpensWhole()
{
    QImage img(2400, 1800, QImage::Format_RGB32);
    QRandomGenerator rng(5);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, rng.generate() | 0xFF000000);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG", 0);
    }
    QString hex;
    const QByteArray digits = png.toHex();
    for (qsizetype i = 0; i < digits.size(); i += 64)
        hex += QString::fromLatin1(digits.mid(i, 64)) + QStringLiteral("\r\n");
    const QString documents = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Roof photo:\\par "
                                             "{\\pict\\pngblip\\picw2400\\pich1800\\picwgoal36000\\pichgoal27000 ")
        + hex + QStringLiteral("}\\par xxEnd of Proposal\\par xxEnd of Invoice\\par xxEnd of Change Order\\par "
                               "Dear Rosa,\\par xxEnd of Letter\\par xxEnd of Certificate\\par}");
    QVERIFY(documents.size() > 8 * 1024 * 1024);
    QStringList rows;
    for (int r = 1; r <= 15; ++r)
        rows << QString(40000, QChar(u'a' + r)) + QStringLiteral("\t12.50\t2\t25.00");
    rows << QStringLiteral("\t\t\t25.00");
    const QString quick = rows.join(u'\r') + u'\r';
    QVERIFY(quick.size() > 500'000);

    basRtfRandom::BidRecord record;
    record.LayoutMark = QStringLiteral("10");
    record.LastName = QStringLiteral("Delgado");
    record.FirstName = QStringLiteral("Rosa");
    record.Address = QStringLiteral("41 Quarry Rd");
    record.LetterSaved = true;
    record.SaveByMode = 1; // by last name
    record.DocumentsLength = qint32(documents.size());
    record.QuickBidLength = qint32(quick.size());
    QByteArray file = basRtfRandom::EncodeBidRecord(record);
    for (const QString *text : {&documents, &quick})
        file.append(reinterpret_cast<const char *>(text->utf16()), text->size() * 2);
    writeFile(jobPath(), file);

    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    frmRichText *w = writer();
    QCOMPARE(picturesOf(w->rtbRoof->TextRTFBytes()), QList<QByteArray>{png});
    TEGDESK *desk = Forms::get<TEGDESK>();
    QCOMPARE(desk->GridQuick->TextMatrix(15, 1), QString(40000, QChar(u'a' + 15)));
    ScriptedMessageBoxes none;
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    QCOMPARE(picturesOf(writer()->rtbRoof->TextRTFBytes()), QList<QByteArray>{png});
    QCOMPARE(Forms::get<TEGDESK>()->GridQuick->TextMatrix(1, 1), QString(40000, QChar(u'b')));
}

// A quick list as long as its file is read (1 MiB, each description as long
// as a cell holds, rows past the grid's kept in the file): a new job shows
// it, saves without a question and opens again with it.
void tst_JobContentLimits::quickListAtItsLimitMakesAJobThatSaves()
{
    QByteArray list;
    for (int r = 0; list.size() < 1024 * 1024 - 40'000; ++r)
        list += QByteArray(32767, char('a' + r % 26)) + '\t' + QByteArray::number(r + 1) + ".25\r";
    QVERIFY(list.size() <= 1024 * 1024);
    writeFile(gMyPath + QStringLiteral("/QuickGrid.dat"), list);
    startFreshRun();
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QCOMPARE(desk->GridQuick->TextMatrix(15, 1), QString(32767, QChar(u'o')));
    const QString price = desk->GridQuick->TextMatrix(1, 2);
    QVERIFY(price.contains(QLatin1String("1.25")));
    nameTheCustomer(desk);
    ScriptedMessageBoxes none;
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(none.asked().size(), 0);
    QVERIFY(QFile::exists(jobPath()));
    writeFile(gMyPath + QStringLiteral("/QuickGrid.dat"), QByteArray());
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    QCOMPARE(Forms::get<TEGDESK>()->GridQuick->TextMatrix(15, 1), QString(32767, QChar(u'o')));
    QCOMPARE(Forms::get<TEGDESK>()->GridQuick->TextMatrix(1, 2), price);
}

// A job the previous version saved, priced by the square: a material list
// of as many lines as a costing keeps, its materials past the 8 MiB
// characters that version read, some as long as a cell's editor holds. It
// opens whole in a fresh run; a line more is refused with the box, by a
// click and by Enter after typing; it saves without a question and opens
// again with every cell.
void tst_JobContentLimits::longCostingOfAnEarlierVersionOpensSavesAndOpens()
{
    const int rows = basRtfRandom::kCostingGridRows;
    auto material = [](int r) {
        return r % 500 == 1 ? QString(basRtfRandom::kCostingCellChars, QChar(u'a' + r % 26))
                            : QStringLiteral("Ridge vent %1 ").arg(r) + QString(2600, QChar(u'a' + r % 26));
    };
    QStringList lines{QStringLiteral("\tUnits\tMaterial\t\t")};
    for (int r = 1; r < rows; ++r)
        lines << QStringLiteral("\t%1\t%2\t\t").arg(r).arg(material(r));
    const QString list = lines.join(u'\r');
    const QString costing =
        QStringLiteral("%1||DATASTART:").arg(list.size(), 6, 10, QChar(u'0')) + list + QStringLiteral(":DATAEND||");
    QVERIFY(costing.size() > 8 * 1024 * 1024);

    basRtfRandom::BidRecord record =
        jobRecordFor(QStringLiteral("Delgado"), QStringLiteral("Rosa"), QStringLiteral("41 Quarry Rd"));
    record.CostingLength = qint32(costing.size());
    QByteArray file = basRtfRandom::EncodeBidRecord(record);
    file.append(reinterpret_cast<const char *>(costing.utf16()), costing.size() * 2);
    writeFile(jobPath(), file);

    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    auto *w = Forms::get<frmPricePerSqCosting>();
    FlexGrid *g = w->RightGrid;
    QCOMPARE(g->Rows(), rows);
    for (int r = 1; r < rows; ++r) {
        QCOMPARE(g->TextMatrix(r, 1), QString::number(r));
        QCOMPARE(g->TextMatrix(r, 2), material(r));
    }
    const QString opened = GridDataSegment::GridText(*g);

    // A click on the last line's Material would add a line.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::OK});
        scrollAndClickCell(g, rows - 1, 2, false);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt,
                 QStringLiteral("The material list cannot take another line: it holds 3,276 lines where a job's "
                                "costing keeps at most 3,276 (1 too many). Remove lines that are no longer needed, "
                                "or put the rest of the work in a second job."));
    }
    QCOMPARE(g->Rows(), rows);
    QVERIFY(GridDataSegment::GridText(*g) == opened);
    // The material typed there goes in; the line Enter would add is refused.
    QVERIFY(w->txtRightGrid->isVisible());
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::OK});
        w->txtRightGrid->selectAll();
        QTest::keyClicks(w->txtRightGrid, QStringLiteral("Ridge cap"));
        QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(boxes.asked()[0].prompt.startsWith(QLatin1String("The material list cannot take another line")));
    }
    QCOMPARE(g->Rows(), rows);
    QCOMPARE(g->TextMatrix(rows - 1, 2), QStringLiteral("Ridge cap"));
    const QString typed = GridDataSegment::GridText(*g);

    TEGDESK *desk = Forms::get<TEGDESK>();
    {
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QVERIFY2(none.asked().isEmpty(), qPrintable(none.asked().value(0).prompt));
    }
    QVERIFY(reopenInAFreshRun(jobPath(), QStringLiteral("Delgado")));
    QVERIFY(GridDataSegment::GridText(*Forms::get<frmPricePerSqCosting>()->RightGrid) == typed);
}

TEGWELL_TEST_MAIN(tst_JobContentLimits)
#include "tst_JobContentLimits.moc"
