// Typing into a long document in the writer, against a bare box: figures
// for the record, no limits enforced.
#include "app/globals.h"
#include "support/AppMain.h"
#include "app/basNewFileName.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/Bench.h"
#include "support/Floor.h"

#include <QAction>
#include <QElapsedTimer>
#include <QtTest>

class tst_frmRichTextBenchmark : public QObject {
    Q_OBJECT
private slots:
    void typingIntoTwentyPages();
    void longWordsOpenQuickly_data();
    void longWordsOpenQuickly();
};

namespace {
// About ten thousand words in twenty pages, with an underlined form line.
QString twentyPages()
{
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += (i % 12 == 11 ? QStringLiteral("roof\r\n") : QStringLiteral("shingle "));
    return text;
}

double msPerKey(RichTextBox *b, bool underlined)
{
    b->setText(twentyPages());
    b->setSelStart(40000);
    if (underlined) {
        b->setSelText(QString(60, QLatin1Char(' ')));
        b->setSelStart(40000);
        b->setSelLength(60);
        b->setSelUnderline(true);
        b->setSelStart(40001);
    }
    b->setFocus();
    const QString keys = QStringLiteral("valley flashing ridge cap drip edge starter strip");
    QElapsedTimer t;
    t.start();
    QTest::keyClicks(b, keys);
    return double(t.nsecsElapsed()) / keys.size() / 1e6;
}
} // namespace

void tst_frmRichTextBenchmark::typingIntoTwentyPages()
{
    TempFolder dir;
    QVERIFY(dir.reset());
    gMyPath = dir.path();
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    QWidget bare;
    auto *plain = new RichTextBox(&bare);
    plain->resize(w->myrtf1->size());
    bare.show();
    const double baseline = msPerKey(plain, false);
    const double writer = msPerKey(w->myrtf1, false);
    w->xxmnuUnderlineTyping->trigger();
    const double overtyping = msPerKey(w->myrtf1, true);
    qInfo("typing 50 keys in 20 pages: bare box %.2f ms a key, writer %.2f ms (%.1fx), "
          "underline typing %.2f ms (%.1fx)",
          baseline, writer, writer / baseline, overtyping, overtyping / baseline);
    QVERIFY(w->myrtf1->Text().contains(QLatin1String("valley flashing")));
    gDocWindowMayClose = true;
    Forms::unloadAll();
    gDocWindowMayClose = false;
}

void tst_frmRichTextBenchmark::longWordsOpenQuickly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("length");
    QTest::newRow("job's documents, 100,000") << "documents" << 100000;
    QTest::newRow("job's documents, 1,000,000") << "documents" << 1000000;
    QTest::newRow("Paragraphs.rtf, 100,000") << "Paragraphs.rtf" << 100000;
    QTest::newRow("Headings.rtf, 100,000") << "Headings.rtf" << 100000;
}

// A word without a break, in each file whose text goes into a rich-text
// box: the job's documents (a hidden store, filled when the job opens), the paragraph library (read at
// every writer load) and the templates (cut into the shown writer). The
// files are made here; each opens about as fast as the same file in short
// words: a figure of the wall's time, held only as a benchmark.
void tst_frmRichTextBenchmark::longWordsOpenQuickly()
{
    QFETCH(QString, file);
    QFETCH(int, length);
    const auto open = [&](const QByteArray &word, qint64 &ns) {
        TempFolder dir;
        QVERIFY(dir.reset());
        gMyPath = dir.path();
        gDataRoot = dir.path();
        Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
        ScriptedMessageBoxes boxes;
        QElapsedTimer t;
        if (file == QLatin1String("documents")) {
            // A job saved by the estimate window, its documents block replaced.
            gMyPath = dir.filePath(QStringLiteral("AppFolder"));
            QDir().mkpath(gMyPath);
            for (const auto &data : basNewFileName::DefaultDataFiles())
                if (data.name == QLatin1String("JCGrid.ini"))
                    basNewFileName::UnPackFileFromResource(data.name, data.resourceId);
            gSaveByMode = 1;
            TEGDESK *desk = Forms::get<TEGDESK>();
            desk->txtLname->setText(QStringLiteral("Brennan"));
            desk->txtAddress->setText(QStringLiteral("12 Oak St"));
            QString job = QStringLiteral("Brennan 12 Oak St.bid");
            QVERIFY(desk->FileSave(job, false));
            BidRecord record;
            QString quick, documents, costing;
            ReadJobFileStrings(job, record, quick, documents, costing);
            // Rich text, as the writer stores it: other text is damage, never shown.
            WriteJobFileStrings(job, record, quick, QString::fromLatin1("{\\rtf1\\ansi " + word + "}"), costing);
            t.start();
            QVERIFY(desk->FileOpen(job));
            QCOMPARE(Forms::get<frmRichText>()->rtbRoof->Text().size(), length);
            QCOMPARE(desk->txtLname->Text(), QStringLiteral("Brennan"));
            QVERIFY(boxes.asked().isEmpty());
        } else if (file == QLatin1String("Paragraphs.rtf")) {
            putFile(dir.filePath(file), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Gutters " + word
                                            + "\\par xxEnd of Gutters\\par}");
            t.start();
            frmRichText *w = Forms::get<frmRichText>();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY(w->rtfHide->Text().contains(QLatin1String("xxEnd of Gutters")));
        } else {
            putFile(dir.filePath(file), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Roof " + word
                                            + "\\par\\pard xxEnd of Proposal \\par Invoice " + word
                                            + "\\par xxEnd of Invoice\\par}");
            frmRichText *w = Forms::get<frmRichText>();
            t.start();
            QVERIFY(w->LoadHeadings(QStringLiteral("Proposal")));
            QVERIFY(w->LoadHeadings(QStringLiteral("Invoice")));
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY(w->myrtf1->Text().startsWith(QLatin1String("Invoice AAA")));
        }
        ns = std::max<qint64>(t.nsecsElapsed(), 1);
        gDocWindowMayClose = true;
        Forms::unloadAll();
        gDocWindowMayClose = false;
    };
    const auto opened = [&](const QByteArray &word) {
        qint64 ns = std::numeric_limits<qint64>::max();
        open(word, ns);
        return ns;
    };
    // The floor: the same file with its text in words of ten letters.
    QByteArray words;
    while (words.size() < length)
        words += "AAAAAAAAA ";
    words.truncate(length);
    const FloorAndWork figures = bestOfEach([&] { return opened(words); },
                                            [&] { return opened(QByteArray(length, 'A')); }, benchSize(2, 5));
    if (QTest::currentTestFailed())
        return;
    BENCH_FIGURE(QStringLiteral("%1 with a %2-character word against words: %3").arg(file).arg(length).arg(figures.text()),
                 figures.ratio(), 5);
}

TEGWELL_TEST_MAIN(tst_frmRichTextBenchmark)
#include "tst_frmRichTextBenchmark.moc"
