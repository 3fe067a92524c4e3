#include "addressbook/CustomerFile.h"
#include "support/Bench.h"
#include "support/AppMain.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "estimate/basEveryProject.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/savefile.h"
#include "support/Floor.h"
#include "support/RewriteCounter.h"
#include "support/Sanitized.h"
#include "support/TempFiles.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/resource.h>

// 10,000 contacts, 7,000 of them in the last-name view and 1,000 in each of
// the other three: loading, opening the window, filling the list for two
// views, one search and one Save (an add), each next to a raw read of the
// same file; then the cost of a save as the book grows, which it bounds.
class tst_AddressBookBenchmark : public QObject {
    Q_OBJECT
private slots:
    void tenThousandContacts();
    void saveGrowsWithTheBook();
    void jobSaveOfAFiledCustomer();
};

namespace {

QString word(QRandomGenerator &rng, int length)
{
    QString w;
    for (int i = 0; i < length; ++i)
        w += QChar(char16_t((i == 0 ? 'A' : 'a') + rng.bounded(26)));
    return w;
}

// Wall time, and the processor time of the process: on a busy machine the
// wall time also counts the waits for a processor.
struct Timing {
    qint64 wall = 0;
    qint64 cpu = 0;
};

qint64 cpuMicroseconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// The median of three runs: the machine is shared, and a first run also
// pays for warming the allocator.
Timing microseconds(const std::function<void()> &work, const std::function<void()> &setup = {})
{
    qint64 walls[3], cpus[3];
    for (int i = 0; i < 3; ++i) {
        if (setup)
            setup();
        QElapsedTimer t;
        const qint64 cpu = cpuMicroseconds();
        t.start();
        work();
        walls[i] = t.nsecsElapsed() / 1000;
        cpus[i] = cpuMicroseconds() - cpu;
    }
    std::sort(std::begin(walls), std::end(walls));
    std::sort(std::begin(cpus), std::end(cpus));
    return {walls[1], cpus[1]};
}

// count contacts, seven in ten of them in the last-name view.
QByteArray contacts(int count)
{
    QRandomGenerator rng(17);
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * CustomerRecord::Size);
    const char *categories[] = {"L", "L", "L", "L", "L", "L", "L", "C", "S", "P"};
    for (int i = 0; i < count; ++i) {
        CustomerRecord r = CustomerRecord::blank();
        r.Category = categories[i % 10];
        r.LastName = word(rng, 7);
        r.FirstName = word(rng, 5);
        r.Street = QString::number(i) + " " + word(rng, 6) + " St";
        r.Company = word(rng, 8) + " Roofing";
        bytes += r.encode();
    }
    return bytes;
}

} // namespace

void tst_AddressBookBenchmark::tenThousandContacts()
{
    TempFolder dir;
    QVERIFY(dir.reset());
    gMyPath = dir.path();
    const QByteArray bytes = contacts(10000);
    putFile(CustomerFile::DefaultPath(), bytes);

    fileBytes(CustomerFile::DefaultPath());   // warms the file cache
    const Timing raw = microseconds([] { QVERIFY(fileBytes(CustomerFile::DefaultPath()).size() == 8690000); });

    gSavingEstimate = false;
    gAddressBookView = 1;
    // From nothing loaded to a shown window with its list filled, as a user
    // opens the address book: first, before the loads below have churned
    // through the heap with 40,000 records, as in a running program.
    const Timing open = microseconds([&] {
        frmPhone *shown = frmPhone::ShowFrom(QStringLiteral("TEGDESK"));
        QVERIFY(shown && shown->lstEmployee->ListCount() == 7000);
    }, [] { Forms::unloadAll(); });
    Forms::unloadAll();

    QList<CustomerRecord> records;
    const Timing load = microseconds([&] { records = CustomerFile().ReadAll(); },
                                     [&] { records.clear(); });
    QCOMPARE(records.size(), 10000);
    const Timing loadNames = microseconds([&] { records = CustomerFile().ReadAll(true); }, [&] { records.clear(); });
    const Timing loadView = microseconds([&] { records = CustomerFile().ReadNames(QStringLiteral("L")); },
                                         [&] { records.clear(); });
    records.clear();

    frmPhone *w = frmPhone::Load();
    QVERIFY(w);
    const Timing lastNames = microseconds([&] { w->LoadMyFile(); });
    QCOMPARE(w->lstEmployee->ListCount(), 7000);
    w->optCompany->setValue(true);
    w->optView_Click(0);
    const Timing companies = microseconds([&] { w->LoadMyFile(); });
    QCOMPARE(w->lstEmployee->ListCount(), 1000);
    w->optLastName->setValue(true);
    w->optView_Click(1);
    QCOMPARE(w->lstEmployee->ListCount(), 7000);
    const QString prefix = w->lstEmployee->List(5000).left(3);
    const Timing search = microseconds([&] { w->txtFind->setText(prefix); },
                                       [&] { w->txtFind->setText(QString()); });
    QVERIFY(w->lstEmployee->ListIndex() >= 0);
    // An add keeps the atomic write of the whole file: that is its floor.
    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    const Timing write = microseconds([&] { savefile::writeWholeOrRaise(copy, bytes); });
    int added = 0;
    const Timing save = microseconds([&] {
        w->cmdNew_click();
        w->txtLastName->setText(QStringLiteral("Benchmark%1").arg(++added));
        w->txtFirstName->setText(QStringLiteral("Ann"));
        w->txtStreet->setText(QStringLiteral("1 Main St"));
        w->cmdSave_Click();
    });
    QCOMPARE(CustomerFile().RecordCount(), 10003);
    QCOMPARE(w->lstEmployee->ListCount(), 7003);
    QCOMPARE(w->lstEmployee->Text(), QStringLiteral("Benchmark3 Ann, 1 Main St"));
    Forms::unloadAll();

    auto report = [&raw](const char *what, const Timing &t) {
        qInfo("%-44s %8.2f ms (cpu %7.2f)  %6.1f x raw read", what, t.wall / 1000.0, t.cpu / 1000.0,
              raw.wall ? double(t.wall) / raw.wall : 0.0);
    };
    report("raw read of 8,690,000 bytes", raw);
    report("atomic write of 8,690,000 bytes", write);
    report("loading the records, every field", load);
    report("loading the records, the list's fields", loadNames);
    report("loading the records, the last-name list's", loadView);
    report("opening the address book to 7,000 names", open);
    report("filling the list, last-name view (7,000)", lastNames);
    report("filling the list, company view (1,000)", companies);
    report("search, three-letter prefix", search);
    report("Save (add) at 10,000 contacts", save);
    qInfo("goal under 50 ms: opening %.1f ms (cpu %.1f), add %.1f ms (cpu %.1f); add's floor, read and atomic "
          "write: %.1f ms",
          open.wall / 1000.0, open.cpu / 1000.0, save.wall / 1000.0, save.cpu / 1000.0, (raw.wall + write.wall) / 1000.0);
}

// A contact added and one edited through the window at 10,000 and at
// 100,000 contacts, each beside a plain write of the same bytes through the
// one atomic writer, in the same run: a save writes the whole file, so that
// write is its floor. Processor time, so that a busy disk weighs on neither.
// A save that read the file whole into memory twice took 16 to 26 times its
// floor at 100,000 contacts, and 50 to 80 times its time at 10,000; one
// that copies it once takes about 3 times its floor at both.
void tst_AddressBookBenchmark::saveGrowsWithTheBook()
{
    struct Figures {
        FloorAndWork add, edit;
    };
    auto measure = [](int count, Figures &f) {
        TempFolder dir;
        QVERIFY(dir.reset());
        gMyPath = dir.path();
        gSavingEstimate = false;
        gAddressBookView = 1;
        putFile(CustomerFile::DefaultPath(), contacts(count));
        frmPhone *w = frmPhone::Load();
        QVERIFY(w);
        const QString copy = dir.filePath(QStringLiteral("copy.dat"));
        auto plainWrite = [&] {
            const QByteArray same = fileBytes(CustomerFile::DefaultPath());
            return nsOf([&] { savefile::writeWholeOrRaise(copy, same); });
        };
        RewriteCounter rewrites(CustomerFile::DefaultPath());
        int added = 0;
        f.add = bestOfEach(plainWrite, [&] {
            w->cmdNew_click();
            w->txtLastName->setText(QStringLiteral("Benchmark%1").arg(++added));
            w->txtFirstName->setText(QStringLiteral("Ann"));
            w->txtStreet->setText(QStringLiteral("1 Main St"));
            return nsOf([&] { w->cmdSave_Click(); });
        });
        int edited = 0;
        f.edit = bestOfEach(plainWrite, [&] {
            w->lstEmployee->setListIndex(w->lstEmployee->ListCount() / 2);
            w->update();
            w->txtStreet->setText(QStringLiteral("%1 Elm St").arg(++edited));
            return nsOf([&] { w->cmdSave_Click(); });
        });
        // Each of the six saves puts the book in place once.
        QCOMPARE(rewrites.count(), 6);
        QCOMPARE(CustomerFile().RecordCount(), count + 3);
        QCOMPARE(w->lstEmployee->ListCount(), count * 7 / 10 + 3);
        const QList<CustomerRecord> saved = CustomerFile().ReadAll(true);
        QVERIFY(std::any_of(saved.begin(), saved.end(),
                            [](const CustomerRecord &r) { return r.Street.trimmed() == QLatin1String("3 Elm St"); }));
        Forms::unloadAll();
    };
    Figures small, large;
    measure(10000, small);
    if (QTest::currentTestFailed())
        return;
    measure(100000, large);
    if (QTest::currentTestFailed())
        return;
    for (const auto &[what, figures] : {std::pair{"add", &Figures::add}, std::pair{"edit", &Figures::edit}}) {
        const FloorAndWork &s = small.*figures, &l = large.*figures;
        const double growth = double(l.work) / double(s.work);
        qInfo("%s at 10,000 contacts: plain write %.2f ms, save %.2f ms, %.2f times", what, s.floor / 1e6,
              s.work / 1e6, s.ratio());
        qInfo("%s at 100,000 contacts: plain write %.2f ms, save %.2f ms, %.2f times; ten times the contacts, "
              "%.1f times the time", what, l.floor / 1e6, l.work / 1e6, l.ratio(), growth);
        BENCH_FIGURE(QStringLiteral("%1 at 10,000 contacts against its plain write").arg(what), s.ratio(), sanitizedRoom(8));
        BENCH_FIGURE(QStringLiteral("%1 at 100,000 contacts against its plain write").arg(what), l.ratio(),
                     sanitizedRoom(8));
        BENCH_FIGURE(QStringLiteral("%1, ten times the contacts").arg(what), growth, linearBound(10));
    }
}

// What a job save does to the address book, at 1,000 and at 100,000
// contacts, beside a plain write of the book through the one atomic writer:
// the hidden window loaded, the estimate's customer looked up and filed.
// A customer filed already as the estimate has it costs no write, and no
// list of the book: about half the plain write at 100,000 (it was 0.7 to
// 1.0 s there, a whole rewrite and a list of them all, 50 times or more).
// That no write happens is counted, not timed; the times are a benchmark's
// figures (a loaded machine's runs gave up to 1.4 against the bound of 4). A changed one is written as
// an edit is, a few times its floor.
void tst_AddressBookBenchmark::jobSaveOfAFiledCustomer()
{
    struct Figures {
        FloorAndWork same, changed;
    };
    auto measure = [](int count, Figures &f) {
        TempFolder dir;
        QVERIFY(dir.reset());
        gMyPath = dir.path();
        gSaveByMode = 1;
        const QByteArray bytes = contacts(count);
        putFile(CustomerFile::DefaultPath(), bytes);
        const CustomerRecord filed = CustomerRecord::decode(bytes.mid(qsizetype(count / 2) * CustomerRecord::Size));
        TEGDESK *desk = Forms::get<TEGDESK>();
        desk->txtLname->setText(filed.LastName.trimmed());
        desk->txtFname->setText(filed.FirstName.trimmed());
        desk->txtAddress->setText(filed.Street.trimmed());
        desk->txtCompany->setText(filed.Company.trimmed());
        auto jobSave = [] {
            gSavingEstimate = true;
            frmPhone::Load();
            gAddressBookView = 1;
            basEveryProject::saveCustomerInfo(QString(), QString(), QString());
            gSavingEstimate = false;
        };
        const QString copy = dir.filePath(QStringLiteral("copy.dat"));
        auto plainWrite = [&] { return nsOf([&] { savefile::writeWholeOrRaise(copy, bytes); }); };
        RewriteCounter rewrites(CustomerFile::DefaultPath());
        f.same = bestOfEach(plainWrite, [&] { return nsOf(jobSave); });
        QCOMPARE(rewrites.count(), 0);
        QVERIFY(fileBytes(CustomerFile::DefaultPath()) == bytes);
        int changed = 0;
        f.changed = bestOfEach(plainWrite, [&] {
            desk->txtCity->setText(QStringLiteral("Town %1").arg(++changed));
            return nsOf(jobSave);
        });
        QCOMPARE(rewrites.count(), 3);
        QCOMPARE(CustomerFile().RecordCount(), count);
        QCOMPARE(CustomerFile().Read(count / 2 + 1).City.trimmed(), QStringLiteral("Town 3"));
        Forms::unloadAll();
    };
    Figures small, large;
    measure(1000, small);
    if (QTest::currentTestFailed())
        return;
    measure(100000, large);
    if (QTest::currentTestFailed())
        return;
    for (const auto &[what, figures] : {std::pair{"same customer", &Figures::same},
                                        std::pair{"changed customer", &Figures::changed}}) {
        for (const auto &[count, f] : {std::pair{"1,000", &(small.*figures)}, std::pair{"100,000", &(large.*figures)}})
            qInfo("job save, %s, at %s contacts: plain write %.2f ms, job save %.2f ms, %.2f times", what, count,
                  f->floor / 1e6, f->work / 1e6, f->ratio());
    }
    BENCH_FIGURE("job save of the same customer at 100,000 contacts against a plain write", large.same.ratio(),
                 sanitizedRoom(4));
    BENCH_FIGURE("job save of a changed customer at 100,000 contacts against a plain write", large.changed.ratio(),
                 sanitizedRoom(8));
}

TEGWELL_TEST_MAIN(tst_AddressBookBenchmark)
#include "tst_AddressBookBenchmark.moc"
