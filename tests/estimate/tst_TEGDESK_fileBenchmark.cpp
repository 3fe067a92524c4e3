/*
 * Times FileOpen and mnuSave on the estimate window with QElapsedTimer and prints the figures
 * through qInfo. Each slot makes its own fixture, scripted message boxes and fixed clock, and runs
 * the job reader and the RTF converter by themselves before it drives the window, so a ratio
 * compares work done in the same process. Order matters: the open leaves in the window the job
 * that the save then writes. No time is held against a limit; the checks look at names, text and
 * message boxes.
 */
#include "DeskFixture.h"
#include "support/AppMain.h"

#include "editor/frmRichText.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/TextBox.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/RewriteCounter.h"

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// Opening and saving a large job through the estimate window, each against
// its floor in the same run: reading the file, turning its RTF into a text
// document, and writing the file; then five opens and five saves of a small
// job, with the rewrites of Appsettings.ini beside the times its bytes
// changed. A benchmark that reports its figures; it asserts only that the
// jobs came back.
class tst_TEGDESK_fileBenchmark : public QObject {
    Q_OBJECT
private slots:
    void openAndSaveALargeJob();
    void openAndSaveASmallJobFiveTimes();
};

namespace {

// About 1 MB of Proposal: paragraphs with some bold and a tab stop.
QString proposal()
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    // The length is tested before each append, so the text runs past 1,000,000 characters by less
    // than one paragraph, and the paragraph count follows from the wording. Numbering starts at 0,
    // which the large test relies on when it looks for "Item 0:".
    for (int i = 0; rtf.size() < 1000000; ++i)
        rtf += QStringLiteral("\\pard\\tx1440 Item %1:\\tab {\\b Remove} the old roof, haul away debris, "
                              "install 30 lb felt and new shingles over the whole area.\\par ")
                   .arg(i);
    return rtf + QStringLiteral("xxEnd of Proposal\\par}");
}

double ms(qint64 ns) { return ns / 1e6; }

// Takes the list by value, so sorting leaves the caller's order alone. Five times 9, 3, 7, 1, 5
// sort to 1, 3, 5, 7, 9 and index 2 gives 5; an even count gives the upper of the middle two, an
// empty list 0.
qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.value(v.size() / 2);
}

// A file that can't be opened gives a marker instead of empty bytes, so a settings file that
// appears or vanishes counts as a change too.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}


} // namespace

void tst_TEGDESK_fileBenchmark::openAndSaveALargeJob()
{
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    // The "has been saved" notice's pause is the user's, not the save's.
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    gDataRoot = fixture.path(QStringLiteral("jobs"));
    QDir().mkpath(gDataRoot);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    const QString rtf = proposal();
    const QString path = gDataRoot + QStringLiteral("/Large.bid");
    {
        BidRecord r;
        r.LayoutMark = QStringLiteral("10");
        r.LastName = QStringLiteral("Large");
        r.FirstName = QStringLiteral("Job");
        r.Address = QStringLiteral("1 Long Rd");
        r.ProposalSaved = true;
        r.SaveByMode = 1;
        basRtfRandom::WriteJobFileStrings(path, r, QString(), rtf, QString());
    }
    QElapsedTimer t;

    // Floors.
    t.start();
    // These stay in scope past the timing: the converter, the codec floor and the last comparison
    // use what was read here.
    BidRecord read;
    QString quick, documents, costing;
    basRtfRandom::ReadJobFileStrings(path, read, quick, documents, costing);
    const qint64 readNs = t.nsecsElapsed();
    t.restart();
    QTextDocument converted;
    QTextCursor cursor(&converted);
    rtf::RtfTextDocument::insert(cursor, rtf::RtfReader::read(documents.toLatin1()), true);
    const qint64 convertNs = t.nsecsElapsed();

    t.restart();
    QVERIFY(desk->FileOpen(path));
    const qint64 openNs = t.nsecsElapsed();
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Large"));
    QVERIFY(Forms::get<frmRichText>()->rtbRoof->Text().contains(QStringLiteral("Item 0:")));

    t.restart();
    // Has to follow FileOpen, since it times the box writing out the Proposal that the open put
    // there.
    const QString written = Forms::get<frmRichText>()->rtbRoof->TextRTF();
    const qint64 rtfWriteNs = t.nsecsElapsed();
    t.restart();
    // Goes to a file of its own, so Large.bid is still as first written when mnuSave is timed.
    basRtfRandom::WriteJobFileStrings(fixture.path(QStringLiteral("Codec.bid")), read, quick, written, costing);
    const qint64 codecNs = t.nsecsElapsed();
    t.restart();
    desk->mnuSave();
    const qint64 saveNs = t.nsecsElapsed();
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    BidRecord saved;
    QString savedQuick, savedDocuments, savedCosting;
    basRtfRandom::ReadJobFileStrings(path, saved, savedQuick, savedDocuments, savedCosting);
    QCOMPARE(savedDocuments, documents); // an untouched Proposal is kept as it was read

    // The open is divided by the conversion alone, without the read; the save by codec and RTF
    // writing together. An open of 300 ms over a conversion of 200 ms prints 1.5x.
    qInfo("open: %.1f ms (read %.2f ms, RTF to document %.1f ms: %.1fx); save: %.1f ms (codec %.1f ms + RTF "
          "writing %.1f ms: %.1fx)",
          ms(openNs), ms(readNs), ms(convertNs), double(openNs) / convertNs, ms(saveNs), ms(codecNs), ms(rtfWriteNs),
          double(saveNs) / (codecNs + rtfWriteNs));
}

void tst_TEGDESK_fileBenchmark::openAndSaveASmallJobFiveTimes()
{
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Remove the old "
                                       "roof.\\par xxEnd of Proposal\\par}");
    const QString path = fixture.smallJob(rtf);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    const QString settings = fixture.path(QStringLiteral("Appsettings.ini"));

    QElapsedTimer t;
    QList<qint64> floors, opens, saves;
    RewriteCounter rewrites(settings);
    int changes = 0; // the steps after which the bytes differ: no fewer rewrites will do
    // Taken once the window is up, so a write made while showing it is not counted as a change.
    QByteArray last = fileBytes(settings);
    // Compares with the bytes after the previous step, not with those at the start: going from A
    // to B and back to A counts 2, while several rewrites inside one step add at most 1.
    const auto changed = [&] {
        const QByteArray now = fileBytes(settings);
        changes += now != last;
        last = now;
    };
    for (int i = 0; i < 5; ++i) {
        t.start();
        BidRecord read;
        QString quick, documents, costing;
        basRtfRandom::ReadJobFileStrings(path, read, quick, documents, costing);
        QTextDocument converted;
        QTextCursor cursor(&converted);
        // Here reading and converting share one floor, taken anew in each round next to the open
        // it is compared with.
        rtf::RtfTextDocument::insert(cursor, rtf::RtfReader::read(documents.toLatin1()), true);
        floors << t.nsecsElapsed();

        t.restart();
        QVERIFY(desk->FileOpen(path));
        opens << t.nsecsElapsed();
        // Called after the time is stored, so reading the settings file adds nothing to the figure
        // for the open.
        changed();
        QCOMPARE(desk->txtLname->Text(), QStringLiteral("Small"));
        t.restart();
        desk->mnuSave();
        saves << t.nsecsElapsed();
        changed();
    }
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    qInfo("small job, median of 5: open %.1f ms (read and RTF to document %.2f ms: %.1fx), save %.1f ms; "
          "Appsettings.ini rewritten %d times in 5 opens and 5 saves (floor: its bytes changed in %d of the 10 steps)",
          ms(median(opens)), ms(median(floors)), double(median(opens)) / median(floors), ms(median(saves)),
          rewrites.count(), changes);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_fileBenchmark)
#include "tst_TEGDESK_fileBenchmark.moc"
