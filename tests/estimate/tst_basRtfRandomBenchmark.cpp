/*
 * Times saving and loading one large job at two levels and prints the figures. One test calls the
 * string-level job-file functions and compares them with plain file access; the other drives the
 * estimate window. The builder functions make fixed content, so separate runs can be compared, and
 * a shared timing helper keeps the fastest of several runs. In both tests a save comes first,
 * because the reads need the file it leaves.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/savefile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/TempFiles.h"

#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>

using namespace basRtfRandom;

// A full job file (every field, about 1 MB of documents, a 16-row quick
// bid, four costing segments) read and written through the job-file layer
// beside the raw baseline: the same bytes read whole and written through
// the atomic save. A benchmark that reports its figures; it asserts none.
class tst_basRtfRandomBenchmark : public QObject {
    Q_OBJECT
private slots:
    void readAndWrite();
    void windowOpenAndSave();
};

namespace {

QString documents()
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n");
    // The text is pure ASCII, so the loop stops at the first paragraph that reaches 1,048,576
    // characters. The accented letter and the euro sign are RTF escapes, not raw characters.
    for (int i = 0; rtf.size() < (1 << 20); ++i)
        rtf += QStringLiteral("\\pard Paragraph %1 of the proposal: tear off, felt, drip edge, caf\\'e9 \\u8364?.\\par\n").arg(i);
    return rtf + QStringLiteral("xxEnd of Certificate\\par}");
}

QString quickBid()
{
    QStringList rows;
    // Row 3 becomes Item 3, 6, $30.00 and $60.00 with tabs between.
    for (int r = 1; r <= 16; ++r)
        rows << QStringLiteral("Item %1\t%2\t$%3.00\t$%4.00").arg(r).arg(r * 2).arg(r * 10).arg(r * 20);
    return rows.join(QLatin1Char('\r'));
}

QString segment(int rows)
{
    QStringList lines;
    for (int r = 0; r < rows; ++r)
        lines << QStringLiteral("Line %1\t%2\t%3.25\t$1,234.50").arg(r).arg(r * 3).arg(r);
    const QString text = lines.join(QLatin1Char('\r'));
    // The six-digit prefix counts the characters of the text alone, without the markers:
    // segment(1) holds 23 characters and starts with 000023. The text goes in with the last arg
    // call, so a percent sign in it would not be taken for a placeholder.
    return QStringLiteral("%1||DATASTART:%2:DATAEND||").arg(text.size(), 6, 10, QLatin1Char('0')).arg(text);
}

BidRecord fullRecord()
{
    BidRecord r;
    r.LayoutMark = "10";
    for (RecordText *t : {&r.LastName, &r.FirstName, &r.Address, &r.City, &r.State, &r.Zip, &r.Phone,
                          &r.WorkPhone, &r.Notes, &r.CellPhone, &r.Pager, &r.Email, &r.BidDate,
                          &r.LotNumber, &r.PlanNumber, &r.Fax, &r.CompanyName, &r.JobAddress,
                          &r.JobCity, &r.HipString, &r.TopString, &r.RakeString, &r.EaveString,
                          &r.ValleyString, &r.Box1String, &r.Box2String, &r.ColTotalString,
                          &r.TemplateName})
        *t = QStringLiteral("Filled text of a fair length, with ü and €");
    // Slots 1 to 15 are filled; index 0 stays as constructed.
    for (int row = 1; row <= 15; ++row) {
        r.JobCostMaterial[row] = QStringLiteral("Material %1").arg(row);
        r.JobCostDescription[row] = QStringLiteral("Description %1").arg(row);
        r.JobCostUnits[row] = Currency::fromInt(row);
        r.JobCostDivisorText[row] = QStringLiteral("ea");
    }
    return r;
}

// Returns the shortest run in nanoseconds. Other load on the machine lengthens a run, so the
// minimum is steadier than a mean, and a slow first run with cold caches drops out. With zero runs
// the result is the largest qint64.
qint64 best(const std::function<void()> &work, int runs = 15)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        fastest = std::min(fastest, t.nsecsElapsed());
    }
    return fastest;
}

} // namespace

void tst_basRtfRandomBenchmark::readAndWrite()
{
    TempFolder dir;
    QVERIFY(dir.reset());
    const QString path = dir.filePath("Full.bid");
    const QString copy = dir.filePath("Raw.bid");
    const QString docs = documents();
    const QString quick = quickBid();
    const QString costing = segment(40) + segment(30) + segment(20) + segment(8);
    BidRecord record = fullRecord();
    // This untimed write creates the file that both read timings need and that supplies the bytes
    // for the raw write.
    WriteJobFileStrings(path, record, quick, docs, costing);
    const QByteArray bytes = fileBytes(path);

    const qint64 rawRead = best([&] {
        // The file object lives inside the timed body, so opening and closing count as well as
        // reading.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().size(), bytes.size());
    });
    const qint64 jobRead = best([&] {
        // Fresh targets in each run keep an earlier result from being reused.
        BidRecord r;
        QString q, d, c;
        ReadJobFileStrings(path, r, q, d, c);
    });
    const qint64 rawWrite = best([&] { QVERIFY(savefile::writeWhole(copy, bytes)); });
    const qint64 jobWrite = best([&] { WriteJobFileStrings(path, record, quick, docs, costing); });

    qInfo("job file of %lld bytes", qint64(bytes.size()));
    // Nanoseconds divided by 1e6 give milliseconds; 2 ms against a raw 0.5 ms would print a ratio
    // of 4.00.
    qInfo("read:  raw %.3f ms, job file %.3f ms, ratio %.2f", rawRead / 1e6, jobRead / 1e6,
          double(jobRead) / double(rawRead));
    qInfo("write: raw %.3f ms, job file %.3f ms, ratio %.2f", rawWrite / 1e6, jobWrite / 1e6,
          double(jobWrite) / double(rawWrite));
}

// The same job through the offscreen estimate window: FileSave gathers it
// from the boxes, grids and documents box; FileOpen spreads it back.
void tst_basRtfRandomBenchmark::windowOpenAndSave()
{
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini"}));
    gSaveByMode = 1;
    ScriptedMessageBoxes boxes;
    TEGDESK *w = Forms::get<TEGDESK>();
    w->txtLname->setText(QStringLiteral("Brennan"));
    w->txtFname->setText(QStringLiteral("Zoe"));
    w->txtAddress->setText(QStringLiteral("12 Oak St"));
    for (int row = 1; row <= 15; ++row) {
        w->Grid->setTextMatrix(row, 1, QStringLiteral("Material %1").arg(row));
        w->Grid->setTextMatrix(row, 4, QStringLiteral("Description %1").arg(row));
    }
    gDetailCostData = segment(40) + segment(30) + segment(20) + segment(8);
    Forms::get<frmRichText>()->rtbRoof->setTextRTF(documents());

    QString file;
    const qint64 save = best([&] {
        // The name is set anew before each save, so the runs start from the same argument;
        // FileOpen below uses the value left after the last one.
        file = QStringLiteral("Brennan 12 Oak St.bid");
        QVERIFY(w->FileSave(file, false));
    }, 3);
    const qint64 open = best([&] { QVERIFY(w->FileOpen(file)); }, 3);
    qInfo("window: FileSave %.1f ms, FileOpen %.1f ms (job file of %lld bytes)", save / 1e6, open / 1e6,
          qint64(fileBytes(file).size()));
    Forms::unloadAll();
}

TEGWELL_TEST_MAIN(tst_basRtfRandomBenchmark)
#include "tst_basRtfRandomBenchmark.moc"
