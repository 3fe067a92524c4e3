#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/files/savefile.h"
#include "support/TempFiles.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

// 10,000 contacts, 7,000 of them in the last-name view and 1,000 in each of
// the other three: loading, opening the window, filling the list for two
// views, one search and one Save (an add), each next to a raw read of the
// same file.
// A benchmark that reports its figures; it asserts none.
class tst_AddressBookBenchmark : public QObject {
    Q_OBJECT
private slots:
    void tenThousandContacts();
};

namespace {

QString word(QRandomGenerator &rng, int length)
{
    QString w;
    for (int i = 0; i < length; ++i)
        w += QChar(char16_t((i == 0 ? 'A' : 'a') + rng.bounded(26)));
    return w;
}

// The median of three runs: the machine is shared, and a first run also
// pays for warming the allocator.
qint64 microseconds(const std::function<void()> &work, const std::function<void()> &setup = {})
{
    qint64 runs[3];
    for (qint64 &run : runs) {
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        work();
        run = t.nsecsElapsed() / 1000;
    }
    std::sort(std::begin(runs), std::end(runs));
    return runs[1];
}

} // namespace

void tst_AddressBookBenchmark::tenThousandContacts()
{
    TempFolder dir;
    QVERIFY(dir.reset());
    gMyPath = dir.path();
    QRandomGenerator rng(17);
    QByteArray bytes;
    const char *categories[] = {"L", "L", "L", "L", "L", "L", "L", "C", "S", "P"};
    for (int i = 0; i < 10000; ++i) {
        CustomerRecord r = CustomerRecord::blank();
        r.Category = categories[i % 10];
        r.LastName = word(rng, 7);
        r.FirstName = word(rng, 5);
        r.Street = QString::number(i) + " " + word(rng, 6) + " St";
        r.Company = word(rng, 8) + " Roofing";
        bytes += r.encode();
    }
    putFile(CustomerFile::DefaultPath(), bytes);

    qint64 loadNames = 0;
    CustomerFile().ReadAll();   // warms the allocator and the file cache
    const qint64 raw = microseconds([] { QVERIFY(fileBytes(CustomerFile::DefaultPath()).size() == 8690000); });
    QList<CustomerRecord> records;
    const qint64 load = microseconds([&] { records = CustomerFile().ReadAll(); },
                                     [&] { records.clear(); });
    QCOMPARE(records.size(), 10000);
    loadNames = microseconds([&] { records = CustomerFile().ReadAll(true); }, [&] { records.clear(); });
    const qint64 loadView = microseconds([&] { records = CustomerFile().ReadNames(QStringLiteral("L")); },
                                         [&] { records.clear(); });

    gSavingEstimate = false;
    gAddressBookView = 1;
    // From nothing loaded to a shown window with its list filled, as a user
    // opens the address book.
    const qint64 open = microseconds([&] {
        frmPhone *shown = frmPhone::ShowFrom(QStringLiteral("TEGDESK"));
        QVERIFY(shown && shown->lstEmployee->ListCount() == 7000);
    }, [] { Forms::unloadAll(); });
    frmPhone *w = frmPhone::Load();
    QVERIFY(w);
    const qint64 lastNames = microseconds([&] { w->LoadMyFile(); });
    QCOMPARE(w->lstEmployee->ListCount(), 7000);
    w->optCompany->setValue(true);
    w->optView_Click(0);
    const qint64 companies = microseconds([&] { w->LoadMyFile(); });
    QCOMPARE(w->lstEmployee->ListCount(), 1000);
    w->optLastName->setValue(true);
    w->optView_Click(1);
    QCOMPARE(w->lstEmployee->ListCount(), 7000);
    const QString prefix = w->lstEmployee->List(5000).left(3);
    const qint64 search = microseconds([&] { w->txtFind->setText(prefix); },
                                       [&] { w->txtFind->setText(QString()); });
    QVERIFY(w->lstEmployee->ListIndex() >= 0);
    // An add keeps the atomic write of the whole file: that is its floor.
    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    const qint64 write = microseconds([&] { savefile::writeWholeOrRaise(copy, bytes); });
    int added = 0;
    const qint64 save = microseconds([&] {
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

    auto report = [raw](const char *what, qint64 us) {
        qInfo("%-44s %8.2f ms  %6.1f x raw read", what, us / 1000.0, raw ? double(us) / raw : 0.0);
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
    qInfo("goal under 50 ms: opening %.1f ms, add %.1f ms (floor: read + atomic write %.1f ms)", open / 1000.0,
          save / 1000.0, (raw + write) / 1000.0);
}

QTEST_MAIN(tst_AddressBookBenchmark)
#include "tst_AddressBookBenchmark.moc"
