// The sentence list of 1, 2, 4 and 8 MB of roofing sentences, read and
// shown sorted, against its floor: the same file read and its lines sorted
// in the list's order with no list. Prints time per MB side by side and
// asserts none: times vary with the machine and its load.
#include "app/globals.h"
#include "documents/SentencesFile.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/listcollation.h"
#include "platform/files/textfile.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

class tst_frmRichText_sentencesBenchmark : public QObject {
    Q_OBJECT
private slots:
    // The four sizes share one slot because the larger ones are judged against the figure taken at
    // 1 MB.
    void sortedListAgainstItsFloor();
};

namespace {
// Twelve starts, fifteen things and ten ends make 12 * 15 * 10 = 1800 different sentences, far
// fewer than a megabyte needs.
const char *const kStarts[] = {"Remove", "Install", "Replace", "Clean-up and haul away", "Inspect", "Seal",
                               "Tear off", "Re-nail", "Flash", "Cover", "Repair", "Furnish and install"};
const char *const kThings[] = {"all scrap roofing materials", "the existing shingles", "new drip edge",
                               "ice and water shield at the eaves", "the chimney flashing", "ridge vents",
                               "the valley metal", "30 lb felt underlayment", "step flashing at the walls",
                               "the skylight curb", "damaged decking", "pipe boots", "starter strip",
                               "the gutters and downspouts", "the satellite dish"};
// An ending brings its own leading space, so the empty one leaves no trailing blank on the line.
const char *const kEnds[] = {"", " as needed", " on the north slope", " over the garage", " per code",
                             " at no extra charge", " with 1 1/4\" nails", " and dispose of the debris",
                             " to the owner's approval", " before the new roof goes on"};

// Sentences as a contractor's list holds them: a verb, a part and a
// place, numbered where the same words come again.
QByteArray sentencesOf(qint64 bytes)
{
    // The fixed seed gives the same bytes on every run, and a larger file begins with the same
    // sentences as a smaller one.
    QRandomGenerator random(1999);
    QByteArray file;
    // The size is tested before a line is added, so the file ends on a whole line and may run past
    // the wanted size by part of one.
    for (int n = 0; file.size() < bytes; ++n) {
        QByteArray line = QByteArray(kStarts[random.bounded(int(std::size(kStarts)))]) + ' '
            + kThings[random.bounded(int(std::size(kThings)))] + kEnds[random.bounded(int(std::size(kEnds)))];
        // From the line with n = 1000 on, the number makes the sentence unique; the first thousand
        // may hold repeats.
        if (n >= 1000)
            line += " (item " + QByteArray::number(n) + ')';
        file += line + "\r\n";
    }
    return file;
}

// What cannot be saved: read the lines, key and sort them.
qint64 floorMs(const QString &path)
{
    QElapsedTimer t;
    t.start();
    const QStringList lines = textfile::readTextLines(path, SentencesFile::kMaxBytes);
    QList<std::pair<listcollation::Key, QString>> keyed;
    keyed.reserve(lines.size());
    // Blank lines get no key, so they add nothing to the sort.
    for (const QString &line : lines)
        if (!line.isEmpty())
            keyed.append({listcollation::key(line), line});
    // The keys are made once per line beforehand, so a comparison works on ready keys; equal lines
    // stay in file order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return listcollation::compare(a.first, b.first) < 0; });
    // An empty read would pass as a floor of almost no time. QVERIFY returns no value, so it
    // cannot stand in a function that returns one.
    if (keyed.isEmpty())
        qFatal("no lines read");
    return t.elapsed();
}
} // namespace

void tst_frmRichText_sentencesBenchmark::sortedListAgainstItsFloor()
{
    TempFolder dir;
    QVERIFY(dir.reset());
    gMyPath = dir.path();
    gDataRoot = dir.path();
    gAutoFlashDataUpdates = false;
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    w->mSentencesPath = dir.filePath(QStringLiteral("Sentences.dat"));
    w->show();
    // Waiting here keeps the window's first appearance out of the 1 MB timing.
    QVERIFY(QTest::qWaitForWindowExposed(w));

    double perMbAtOne = 0;
    // 1 has to come first: its round sets the base that the printed comparison divides by.
    for (int mb : {1, 2, 4, 8}) {
        const QByteArray bytes = sentencesOf(qint64(mb) << 20);
        putFile(w->mSentencesPath, bytes);
        const qint64 lines = bytes.count('\n');
        const qint64 floor = floorMs(w->mSentencesPath);
        QElapsedTimer t;
        t.start();
        w->ReloadCombo1();
        w->Combo1->showPopup();
        // Pending paint events are handled inside the timed part, so drawing the popup counts too.
        QCoreApplication::processEvents();
        const qint64 shown = t.elapsed();
        w->Combo1->hidePopup();
        // Repeated sentences must keep their own entries, since the count is of line ends in the
        // file.
        QCOMPARE(w->Combo1->ListCount(), int(lines));
        const QString first = w->Combo1->List(0), last = w->Combo1->List(int(lines) - 1);
        QVERIFY2(listcollation::compare(first, last) <= 0, qPrintable(first + " / " + last));
        const double perMb = double(shown) / mb;
        if (mb == 1)
            perMbAtOne = perMb;
        // Both divisors are held to at least 1, so a floor of 0 ms divides by 1. The printed goal
        // is not enforced.
        qInfo("%d MB (%lld sentences): list read and shown %lld ms, %.0f ms per MB | floor, lines read and "
              "sorted %lld ms, %.0f ms per MB | ratio %.2f | per MB against 1 MB %.2f (goal <= 1.50)",
              mb, lines, shown, perMb, floor, double(floor) / mb, double(shown) / double(std::max<qint64>(floor, 1)),
              perMb / std::max(perMbAtOne, 1.0));
    }
    QVERIFY(boxes.asked().isEmpty());
    gDocWindowMayClose = true;
    Forms::unloadAll();
    gDocWindowMayClose = false;
}

TEGWELL_TEST_MAIN(tst_frmRichText_sentencesBenchmark)
#include "tst_frmRichText_sentencesBenchmark.moc"
