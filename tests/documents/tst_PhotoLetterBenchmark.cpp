// A letter of thirty pages with five phone photos: the writer's Save beside
// the job file's own write; its print to PDF beside the same letter without
// them; the job saved and opened beside converting and writing (reading) its
// blocks, and opened in a fresh run beside the run that made it. Prints its
// figures.
#include "app/globals.h"
#include "support/AppMain.h"
#include "support/Bench.h"
#include "platform/files/savefile.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "printing/modPrinter.h"
#include "support/ChildProgram.h"
#include "support/Floor.h"
#include "support/JobPhotos.h"
#include "support/MemoryUse.h"
#include "support/Sanitized.h"

#include <QtTest>

#include <ctime>
#include <limits>
#include <malloc.h>

using namespace JobPhotos;

namespace {

constexpr char kReopenRole[] = "reopen";

// Processor nanoseconds of the whole program (a large image is scaled on
// several threads).
template<typename Work>
qint64 processNsOf(Work &&work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    const qint64 start = now();
    work();
    return std::max<qint64>(now() - start, 1);
}

// `count` photos of one encoding, each its own bytes (a comment after the
// start of the file tells them apart), so that no two share a decode.
QList<QByteArray> photos(int megapixels, int count)
{
    const QByteArray one = photo(megapixels, 1);
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i) {
        const QByteArray note = "photo " + QByteArray::number(i + 1);
        QByteArray segment("\xFF\xFE", 2);
        segment += char((note.size() + 2) >> 8);
        segment += char((note.size() + 2) & 0xFF);
        out << one.left(2) + segment + note + one.mid(2);
    }
    return out;
}

QString thirtyPages()
{
    QString text;
    for (int page = 1; page <= 30; ++page)
        for (int line = 1; line <= 40; ++line)
            text += QStringLiteral("Page %1, line %2: the decking is sound under the old shingles.\r\n").arg(page).arg(line);
    return text;
}

// The customer's letter of thirty pages in the writer, shown.
frmRichText *showLetter()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    nameTheCustomer(desk);
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    w->myrtf1->setText(thirtyPages());
    return w;
}

// Each photo at the start of a page's second line, spread over the thirty
// pages, by Insert a picture's own path.
bool insertPhotos(frmRichText *w, const QList<QByteArray> &bytes)
{
    const QString text = w->myrtf1->Text();
    const qsizetype step = 30 / std::max<qsizetype>(bytes.size(), 1);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        w->myrtf1->setSelStart(int(text.indexOf(QStringLiteral("Page %1, line 2:").arg(i * step + 1)) + i));
        const std::optional<rtf::Picture> picture = rtf::RtfPicture::fromFileBytes(bytes[i]);
        if (!picture || !w->myrtf1->insertPicture(*picture, QStringLiteral("photo")))
            return false;
    }
    return true;
}

// The letter printed to a PDF file: processor time and the peak resident
// memory above what the program held before.
struct PrintFigures {
    qint64 ns = 0;
    long peakKiB = 0;
    int pages = 0;
    bool printed = false;
};

PrintFigures printLetter(frmRichText *w, const QString &pdf)
{
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    malloc_trim(0);
    const long before = startMemoryMeasure();
    PrintFigures f;
    f.ns = processNsOf([&] { f.printed = modPrinter::PrintRTF(*w->myrtf1, 1440, 1440, 1440, 1440); });
    f.peakKiB = peakMemoryKiB() - before;
    f.pages = gPrintPageNo - 1;
    return f;
}

long residentKiB()
{
    malloc_trim(0);
    return statusKiB("VmRSS:");
}

// In a fresh run: the job opened by File > Open and its letter shown as
// See shows it. Prints the decodes after the open, the processor time of
// the open, and the resident memory with the letter shown.
int reopenAndShow(const QString &job)
{
    JobFixture fixture;
    if (!fixture.ready())
        return 1;
    QTextStream out(stdout);
    qint64 opened = 0;
    malloc_trim(0);
    const long before = startMemoryMeasure();
    const qint64 took = processNsOf([&] { opened = reopenInAFreshRun(job, QStringLiteral("Delgado")); });
    const long peak = peakMemoryKiB() - before;
    out << "decodes " << rtf::RtfPicture::decodeCount() << " opened " << opened << " ns " << took << " peak " << peak
        << Qt::endl;
    ScriptedMessageBoxes none;
    Forms::get<TEGDESK>()->ClickButtons(4);
    frmRichText *w = writer();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    w->myrtf1->viewport()->repaint();
    out << "photos " << picturesOf(w->myrtf1->TextRTFBinaryBytes()).size() << " boxes " << none.asked().size()
        << Qt::endl;
    out << "resident " << residentKiB() << Qt::endl;
    return 0;
}

QList<QByteArray> words(ChildProgram &child)
{
    return child.readLine(600000).split(' ');
}

} // namespace

class tst_PhotoLetterBenchmark : public QObject {
    Q_OBJECT
private slots:
    void saveAndPrint();
    void printsNearTheSpeedOfText();
    void reopenedInTheMemoryItWasMadeIn();
};

void tst_PhotoLetterBenchmark::saveAndPrint()
{
    JobFixture job;
    QVERIFY(job.ready());
    frmRichText *w = showLetter();
    QVERIFY(w);
    QList<QByteArray> bytes;
    for (quint32 i = 0; i < 5; ++i)
        bytes << photo(12, i + 1);
    QVERIFY(insertPhotos(w, bytes));
    TEGDESK *desk = Forms::get<TEGDESK>();
    ScriptedMessageBoxes none;
    const auto save = [&] {
        gDocChanged = true;
        return nsOf([&] { w->SaveDocument(); });
    };
    QVERIFY(save() > 0);
    QVERIFY(gLastSaveSucceeded);
    const FloorAndWork saving = bestOfEach([&] { return nsOf([&] { desk->mnuSave(); }); }, save);
    QVERIFY(gLastSaveSucceeded);
    qInfo("writer's Save against the job file's write: %s", qPrintable(saving.text()));

    const QString pdf = job.file(QStringLiteral("letter.pdf"));
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    const qint64 decodes = rtf::RtfPicture::decodeCount();
    const qint64 print = wallNsOf([&] { QVERIFY(modPrinter::PrintRTF(*w->myrtf1, 1440, 1440, 1440, 1440)); });
    const QByteArray pdfBytes = fileBytes(pdf);
    const qint64 write = wallNsOf([&] { putFile(job.file(QStringLiteral("copy.pdf")), pdfBytes); });
    qInfo("print to PDF: %.0f ms for %d pages, %lld decodes; writing its %lld bytes: %.0f ms", print / 1e6,
          gPrintPageNo - 1, rtf::RtfPicture::decodeCount() - decodes, qint64(pdfBytes.size()), write / 1e6);
    QVERIFY(none.asked().isEmpty());
    QVERIFY(rtf::RtfPicture::decodeCount() - decodes <= 5);
}

// Five 48-megapixel photos print at the paper's resolution: the letter in
// no more than two and a half times the processor time of the same letter
// without them and reading each photo once (the decoder reads all of a
// JPEG's 14 MB whatever size it makes), its peak memory below one photo's
// whole pixels (192 MB).
void tst_PhotoLetterBenchmark::printsNearTheSpeedOfText()
{
    if (qEnvironmentVariable("TEGWELL_BENCH") != QLatin1String("1"))
        QSKIP("set TEGWELL_BENCH=1 to print five 48-megapixel photos");
    JobFixture job;
    QVERIFY(job.ready());
    frmRichText *w = showLetter();
    QVERIFY(w);
    ScriptedMessageBoxes none;
    const PrintFigures text = printLetter(w, job.file(QStringLiteral("text.pdf")));
    const QList<QByteArray> bytes = photos(48, 5);
    QVERIFY(insertPhotos(w, bytes));
    const QString pdf = job.file(QStringLiteral("photos.pdf"));
    const PrintFigures withPhotos = printLetter(w, pdf);
    QVERIFY(text.printed && withPhotos.printed);
    // What no print of them can save: reading each photo's 14 MB once.
    qint64 decodes = 0;
    for (const QByteArray &b : bytes) {
        const rtf::Picture p = *rtf::RtfPicture::fromFileBytes(b);
        decodes += processNsOf([&] { rtf::RtfPicture::imageAt(p, QSize(2000, 1500)); });
    }
    const double ratio = double(withPhotos.ns) / double(text.ns);
    const double overFloor = double(withPhotos.ns) / double(text.ns + decodes);
    constexpr long kWholePhotoKiB = 4 * 8000 * 6000 / 1024;
    qInfo("text of %d pages %.0f ms, with five 48-MP photos (%d pages) %.0f ms: ratio %.2f; the photos' decodes alone "
          "%.0f ms, the print against text and decodes %.2f (bound 2.5); peak memory of the print %ld MB (bound %ld MB); "
          "the PDF %lld MB",
          text.pages, text.ns / 1e6, withPhotos.pages, withPhotos.ns / 1e6, ratio, decodes / 1e6, overFloor,
          withPhotos.peakKiB / 1024, kWholePhotoKiB / 1024, QFileInfo(pdf).size() >> 20);
    QVERIFY(none.asked().isEmpty());
    QVERIFY2(overFloor <= 2.5, qPrintable(QString::number(overFloor)));
    QVERIFY2(withPhotos.peakKiB < kWholePhotoKiB, qPrintable(QString::number(withPhotos.peakKiB)));
}

// The job of its opening: the processor time of the open, its peak memory
// above what the fresh run held before it, and the words the fresh run said
// of it (decodes, opened, photos shown, boxes, resident).
struct Reopened {
    qint64 openNs = 0;
    long peakKiB = 0;
    QList<QByteArray> opened, shown;
    long residentKiB = 0;
    bool finished = false;
};

Reopened reopen(const QString &job)
{
    ChildProgram child(QString::fromLatin1(kReopenRole), {job});
    Reopened r;
    r.opened = words(child);
    r.shown = words(child);
    r.residentKiB = words(child).value(1).toLong();
    r.finished = child.finished();
    r.openNs = r.opened.value(5).toLongLong();
    r.peakKiB = r.opened.value(7).toLong();
    return r;
}

// Runs of each figure: a loaded machine only adds to a run, so the least of
// several is the work's own, for numerator and denominator alike.
constexpr int kRuns = 3;

// The least of kRuns runs of each, taken in turns so that a spell of load
// weighs on both alike.
template<typename Work, typename Floor>
std::pair<qint64, qint64> leastOfEach(Work &&work, Floor &&floor)
{
    qint64 w = std::numeric_limits<qint64>::max(), f = w;
    for (int i = 0; i < kRuns; ++i) {
        w = std::min(w, work());
        f = std::min(f, floor());
    }
    return {w, f};
}

// What no save of the documents can beat: their bytes made into the job
// file's UTF-16 and written as every save writes a file.
qint64 convertAndWrite(const QByteArray &documents, const QString &path)
{
    return processNsOf([&] {
        const QString units = QString::fromLatin1(documents);
        savefile::writeWholeOrRaise(path, QByteArray::fromRawData(reinterpret_cast<const char *>(units.utf16()),
                                                                  units.size() * 2));
    });
}

// What no open can beat: the file's bytes read and its UTF-16 made back
// into the documents' bytes.
qint64 readAndConvert(const QString &path)
{
    return processNsOf([&] {
        const QByteArray file = fileBytes(path);
        const QByteArray documents = QStringView(reinterpret_cast<const char16_t *>(file.constData()),
                                                 file.size() / 2)
                                         .toLatin1();
        volatile qsizetype kept = documents.size();
        Q_UNUSED(kept);
    });
}

// Opened in a fresh run, no photo is decoded before it is drawn, and the
// letter shown holds no more memory than the run that inserted its photos;
// the memory the photos add to the save and to the open is under two copies
// of their bytes. The time they add to the save and the open against what
// they add to converting and writing, or reading and converting, the blocks
// is a benchmark's figure (within twice and three times): a few milliseconds
// decide it with the suite's five 12-megapixel photos, so it is held only
// with TEGWELL_BENCH=1, on ten 48-megapixel ones.
void tst_PhotoLetterBenchmark::reopenedInTheMemoryItWasMadeIn()
{
    JobFixture job;
    QVERIFY(job.ready());
    frmRichText *w = showLetter();
    QVERIFY(w);
    ScriptedMessageBoxes none;
    long savePeakKiB = 0;
    const auto save = [&] {
        gDocChanged = true;
        malloc_trim(0);
        const long before = startMemoryMeasure();
        const qint64 ns = processNsOf([&] { w->SaveDocument(); });
        savePeakKiB = std::max(savePeakKiB, peakMemoryKiB() - before);
        return ns;
    };
    const QList<QByteArray> bytes = photos(benchSize(12, 48), benchSize(5, 10));
    qint64 photoBytes = 0;
    for (const QByteArray &b : bytes)
        photoBytes += b.size();
    QVERIFY(insertPhotos(w, bytes));
    w->myrtf1->viewport()->repaint();
    QVERIFY(save() > 0);
    QVERIFY(gLastSaveSucceeded);
    const QString floorFile = job.file(QStringLiteral("floor.bid"));
    const QByteArray photoDocuments = Forms::get<frmRichText>()->rtbRoof->TextRTFBinaryBytes();
    const auto [savePhotos, writePhotos] = leastOfEach(save, [&] { return convertAndWrite(photoDocuments, floorFile); });
    QVERIFY(gLastSaveSucceeded);
    QVERIFY(none.asked().isEmpty());
    const long savePhotosPeakKiB = savePeakKiB;
    const long made = residentKiB();
    const QString photoJob = job.file(QStringLiteral("photos.bid"));
    QVERIFY(QFile::copy(jobPath(), photoJob));
    const qint64 fileSize = QFileInfo(photoJob).size();

    w->myrtf1->setText(thirtyPages());
    QVERIFY(save() > 0);
    const QByteArray textDocuments = Forms::get<frmRichText>()->rtbRoof->TextRTFBinaryBytes();
    savePeakKiB = 0;
    const auto [saveText, writeText] = leastOfEach(save, [&] { return convertAndWrite(textDocuments, floorFile); });
    const long saveTextPeakKiB = savePeakKiB;
    QVERIFY(gLastSaveSucceeded);
    QVERIFY(none.asked().isEmpty());

    Reopened text, withPhotos;
    text.openNs = withPhotos.openNs = std::numeric_limits<qint64>::max();
    qint64 readPhotos = std::numeric_limits<qint64>::max(), readText = readPhotos;
    for (int i = 0; i < kRuns; ++i) {
        Reopened t = reopen(jobPath()), p = reopen(photoJob);
        QVERIFY(t.finished && p.finished);
        text.openNs = std::min(text.openNs, t.openNs);
        text.peakKiB = std::max(text.peakKiB, t.peakKiB);
        if (p.openNs < withPhotos.openNs)
            withPhotos = p;
        withPhotos.peakKiB = std::max(withPhotos.peakKiB, p.peakKiB);
        readText = std::min(readText, readAndConvert(jobPath()));
        readPhotos = std::min(readPhotos, readAndConvert(photoJob));
    }
    const double saving = double(savePhotos - saveText) / double(std::max<qint64>(writePhotos - writeText, 1));
    const double opening = double(withPhotos.openNs - text.openNs) / double(std::max<qint64>(readPhotos - readText, 1));
    // The memory the photos add, against twice their bytes (the sanitizers'
    // quarantine and red zones given room).
    const long mostKiB = long(sanitizedRoom(2) * double(photoBytes) / 1024);
    const long savePhotosKiB = savePhotosPeakKiB - saveTextPeakKiB, openPhotosKiB = withPhotos.peakKiB - text.peakKiB;
    qInfo("job of %lld MB, photos of %lld MB: save %.0f ms (%.0f ms without its photos) against converting and "
          "writing its blocks %.0f ms (%.0f ms): %.2f; open %.0f ms (%.0f ms) against reading and "
          "converting them %.0f ms (%.0f ms): %.2f; peak memory of the save %ld MB (%ld MB), of the open "
          "%ld MB (%ld MB): the photos add %ld MB and %ld MB (bound %ld MB)",
          fileSize >> 20, photoBytes >> 20, savePhotos / 1e6, saveText / 1e6, writePhotos / 1e6, writeText / 1e6,
          saving, withPhotos.openNs / 1e6, text.openNs / 1e6, readPhotos / 1e6, readText / 1e6, opening,
          savePhotosPeakKiB / 1024, saveTextPeakKiB / 1024, withPhotos.peakKiB / 1024, text.peakKiB / 1024,
          savePhotosKiB / 1024, openPhotosKiB / 1024, mostKiB / 1024);
    qInfo("resident with the letter shown: %ld MB where its photos were inserted, %ld MB opened in a fresh run",
          made / 1024, withPhotos.residentKiB / 1024);
    QCOMPARE(withPhotos.opened.value(0), QByteArray("decodes"));
    QCOMPARE(withPhotos.opened.value(1), QByteArray("0"));
    QCOMPARE(withPhotos.opened.value(3), QByteArray("1"));
    QCOMPARE(withPhotos.shown, (QList<QByteArray>{"photos", QByteArray::number(bytes.size()), "boxes", "0"}));
    QVERIFY2(withPhotos.residentKiB <= made,
             qPrintable(QStringLiteral("%1 KiB against %2 KiB").arg(withPhotos.residentKiB).arg(made)));
    QVERIFY2(savePhotosKiB < mostKiB && openPhotosKiB < mostKiB,
             qPrintable(QStringLiteral("%1 KiB, %2 KiB").arg(savePhotosKiB).arg(openPhotosKiB)));
    BENCH_FIGURE("the time the photos add to the save against converting and writing them", saving, 2);
    BENCH_FIGURE("the time the photos add to the open against reading and converting them", opening, 3);
}

int main(int argc, char **argv)
{
    TegwellApplication app(argc, argv);
    if (ChildProgram::role() == QLatin1String(kReopenRole))
        return reopenAndShow(QString::fromLocal8Bit(argv[argc - 1]));
    QTEST_SET_MAIN_SOURCE_PATH
    tst_PhotoLetterBenchmark t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_PhotoLetterBenchmark.moc"
