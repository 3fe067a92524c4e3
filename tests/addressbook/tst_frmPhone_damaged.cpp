#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookWindow.h"
#include "support/FreshRun.h"
#include "mail/frmMain.h"
#include "support/KeyedBoxes.h"
#include "support/MemoryUse.h"
#include "support/OversizedFiles.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QtTest>

// A Customer.dat that is damaged or cut short, met as a user meets it: the
// address book opened from the estimate, and the estimate's save filing its
// customer. The user is told once, the window lists what could be read,
// and nothing of the file is lost, neither by opening nor by a later save.
class tst_frmPhone_damaged : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void damagedFileIsToldAndKept_data();
    void damagedFileIsToldAndKept();
    void estimateSaveKeepsACutLastRecord();
    void tooLargeFileIsNamedAtOnce_data();
    void tooLargeFileIsNamedAtOnce();
    void fileReadPastItsLimitIsNamed_data();
    void fileReadPastItsLimitIsNamed();

private:
    std::unique_ptr<DeskFixture> m_desk;
};

namespace {

constexpr int Size = CustomerRecord::Size;

// Fifty customers, Name0 to Name49, each on his own Main St number.
QByteArray fiftyContacts()
{
    QByteArray bytes;
    for (int i = 0; i < 50; ++i) {
        CustomerRecord r = CustomerRecord::blank();
        r.Category = QStringLiteral("L");
        r.LastName = QStringLiteral("Name%1").arg(i);
        r.FirstName = QStringLiteral("Ann");
        r.Street = QStringLiteral("%1 Main St").arg(i);
        bytes += r.encode();
    }
    return bytes;
}

QString customers()
{
    return CustomerFile::DefaultPath();
}

QStringList rows(const frmPhone *w)
{
    return addressBookRows(w);
}

frmPhone *openFromEstimate()
{
    return openAddressBookFromEstimate();
}

void closeByExit(frmPhone *w)
{
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void tst_frmPhone_damaged::init()
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = gMyPath;
    startFreshRun();
    gSavingEstimate = false;
    gAddressBookCaller.clear();
}

void tst_frmPhone_damaged::cleanup()
{
    unloadAllAnsweringNo();
    m_desk.reset();
}

void tst_frmPhone_damaged::damagedFileIsToldAndKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("told");   // what the one message says beside the file's name
    QTest::addColumn<int>("listed");
    const QByteArray whole = fiftyContacts();
    QByteArray file = whole;
    file[6 * Size] = 'y';
    QTest::newRow("one damaged byte in a mark")
        << file << QStringList{"Record 7 is not laid out as a contact, so it is not listed."} << 49;
    file = whole;
    file.replace(19 * Size, 3 * Size, QByteArray(3 * Size, '\0'));
    QTest::newRow("records zeroed")
        << file << QStringList{"Records 20, 21 and 22 are not laid out as contacts, so they are not listed."} << 47;
    file = whole;
    file.replace(0, 3, "X1O");
    QTest::newRow("the first mark damaged")
        << file << QStringList{"Record 1 is not laid out as a contact, so it is not listed."} << 49;
    QTest::newRow("cut inside a record")
        << whole.left(10862)
        << QStringList{"Record 13, the last, is cut short: only 434 of its 869 bytes are in the file."} << 12;
    QTest::newRow("cut inside the last mark")
        << whole.left(12 * Size + 2)
        << QStringList{"Record 13, the last, is cut short: only 2 of its 869 bytes are in the file."} << 12;
    file = whole.left(10862);
    file[3 * Size + 1] = '2';
    QTest::newRow("cut and a damaged mark")
        << file
        << QStringList{"Record 13, the last, is cut short: only 434 of its 869 bytes are in the file.",
                       "Record 4 is not laid out as a contact, so it is not listed."}
        << 11;
}

// The address book opened on the file: one message that names the file and
// says what was kept; the readable contacts listed; the file untouched by
// opening, closing, opening again and a fresh run; a contact the user then
// saves goes after every byte of it.
void tst_frmPhone_damaged::damagedFileIsToldAndKept()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, told);
    QFETCH(int, listed);
    putFile(customers(), file);
    {
        KeyedBoxes boxes({Qt::Key_Return});
        frmPhone *w = openFromEstimate();
        QVERIFY(w);
        QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Address Book")});
        const QString said = boxes.prompts()[0];
        QVERIFY2(said.contains(QDir::toNativeSeparators(customers())), qPrintable(said));
        for (const QString &line : told)
            QVERIFY2(said.contains(line), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Nothing in the file has been changed")), qPrintable(said));
        QCOMPARE(rows(w).size(), listed);
        closeByExit(w);
    }
    QCOMPARE(fileBytes(customers()), file);
    {
        // Told once: opening again says nothing.
        KeyedBoxes none({});
        frmPhone *w = openFromEstimate();
        QVERIFY(w);
        QCOMPARE(none.titles(), QStringList());
        QCOMPARE(rows(w).size(), listed);
        closeByExit(w);
    }
    startFreshRun();
    KeyedBoxes boxes({Qt::Key_Return, Qt::Key_Return});
    frmPhone *w = openFromEstimate();
    QVERIFY(w);
    QCOMPARE(rows(w).size(), listed);
    QCOMPARE(fileBytes(customers()), file);

    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    QTest::keyClicks(w->txtLastName, QStringLiteral("Newman"));
    QTest::keyClicks(w->txtStreet, QStringLiteral("1 New St"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    const QByteArray after = fileBytes(customers());
    const qsizetype at = (file.size() + Size - 1) / Size * Size;
    QCOMPARE(after.size(), at + Size);
    QCOMPARE(after.left(file.size()), file);
    QCOMPARE(after.mid(file.size(), at - file.size()), QByteArray(at - file.size(), ' '));
    QCOMPARE(CustomerRecord::decode(after.mid(at)).LastName.trimmed(), QStringLiteral("Newman"));
    QCOMPARE(w->lstEmployee->Text(), QStringLiteral("Newman , 1 New St"));
    QCOMPARE(rows(w).size(), listed + 1);
}

// Fifty customers cut to 10,862 bytes; a new customer typed in the estimate
// and saved by Ctrl+S: the user is told once, the remaining bytes of
// "Name12" are kept, and the customer is filed whole after them. The next
// save and a fresh run's address book find the file whole.
void tst_frmPhone_damaged::estimateSaveKeepsACutLastRecord()
{
    const QByteArray cut = fiftyContacts().left(10862);
    putFile(customers(), cut);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::keyClicks(desk->txtFname, QStringLiteral("Rosa"));
    QTest::keyClicks(desk->txtLname, QStringLiteral("Delgado"));
    QTest::keyClicks(desk->txtAddress, QStringLiteral("41 Quarry Rd"));
    ScriptedMessageBoxes boxes;
    QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(gDataRoot + QStringLiteral("/Delgado 41 Quarry Rd.bid")));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Address Book"));
    QVERIFY(boxes.asked()[0].prompt.contains(QDir::toNativeSeparators(customers())));
    QVERIFY(boxes.asked()[0].prompt.contains(
        QStringLiteral("Record 13, the last, is cut short: only 434 of its 869 bytes are in the file.")));

    const QByteArray after = fileBytes(customers());
    QCOMPARE(after.size(), 14 * Size);
    QCOMPARE(after.left(cut.size()), cut);
    QCOMPARE(after.mid(cut.size(), 13 * Size - cut.size()), QByteArray(13 * Size - cut.size(), ' '));
    const CustomerRecord filed = CustomerRecord::decode(after.mid(13 * Size));
    QCOMPARE(filed.LastName.trimmed(), QStringLiteral("Delgado"));
    QCOMPARE(filed.FirstName.trimmed(), QStringLiteral("Rosa"));
    QCOMPARE(filed.Category, QStringLiteral("L"));

    QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(fileBytes(customers()), after);

    startFreshRun();
    frmPhone *w = openFromEstimate();
    QVERIFY(w);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(rows(w).contains(QStringLiteral("Delgado Rosa, 41 Quarry Rd")));
    QVERIFY(rows(w).contains(QStringLiteral("Name11 Ann, 11 Main St")));
    QCOMPARE(rows(w).size(), 13);
}

void tst_frmPhone_damaged::tooLargeFileIsNamedAtOnce_data()
{
    QTest::addColumn<bool>("contactsFirst");
    QTest::addColumn<QString>("path");
    for (const char *path : {"address book", "e-mail window", "estimate's Ctrl+S"}) {
        QTest::newRow(qPrintable(QStringLiteral("empty, %1").arg(path))) << false << QString(path);
        QTest::newRow(qPrintable(QStringLiteral("fifty contacts first, %1").arg(path))) << true << QString(path);
    }
}

// A Customer.dat of 4 GB, all but its first records a hole in the file:
// the book, the e-mail window's list and the estimate's save each refuse it
// by its length within seconds, the box names it as too large, and the
// file is neither read through nor changed.
void tst_frmPhone_damaged::tooLargeFileIsNamedAtOnce()
{
    QFETCH(bool, contactsFirst);
    QFETCH(QString, path);
    constexpr qint64 FourGB = qint64(4) << 30;
    const QByteArray head = contactsFirst ? fiftyContacts() : QByteArray();
    putFile(customers(), head);
    {
        QFile f(customers());
        QVERIFY(f.resize(FourGB));   // truncate -s 4G
    }
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    if (path == QLatin1String("estimate's Ctrl+S")) {
        QTest::keyClicks(desk->txtFname, QStringLiteral("Rosa"));
        QTest::keyClicks(desk->txtLname, QStringLiteral("Delgado"));
        QTest::keyClicks(desk->txtAddress, QStringLiteral("41 Quarry Rd"));
    }
    Net::FakeConnectionProbe online(true);   // the fixture's is offline
    KeyedBoxes boxes({Qt::Key_Return});
    {
        const StepDeadline deadline("the 4 GB address book", 5000);
        if (path == QLatin1String("address book")) {
            QVERIFY(!openFromEstimate());
        } else if (path == QLatin1String("e-mail window")) {
            QTest::mouseClick(desk->cmdToolBar[12], Qt::LeftButton);
            auto *mail = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
            QVERIFY(mail && mail->isVisible());
            QCOMPARE(mail->lstEmployee->ListCount(), 0);
        } else {
            QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(QFile::exists(gDataRoot + QStringLiteral("/Delgado 41 Quarry Rd.bid")));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Address Book")});
    const QString said = boxes.prompts()[0];
    QVERIFY2(said.contains(QDir::toNativeSeparators(customers()) + QStringLiteral(" is too large: 4,294,967,296 bytes, "
                                                                                  "more than the 173,800,000 bytes of "
                                                                                  "200,000 contacts.")),
             qPrintable(said));
    QVERIFY(!Forms::find(QStringLiteral("frmPhone")));
    QCOMPARE(QFileInfo(customers()).size(), FourGB);
    QFile f(customers());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(head.size() + Size), head + QByteArray(Size, '\0'));
}

void tst_frmPhone_damaged::fileReadPastItsLimitIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("limit + 1") << "limit + 1"
                               << " is too large: 173,800,001 bytes, more than the 173,800,000 bytes of 200,000 "
                                  "contacts.";
}

// The address book on a Customer.dat a byte past the most it holds: one box
// names the file, the book does not open, and the file is left as it was.
// (One that reads on past its stated size of 0, a link into /proc, is named
// as what it is, like a pipe: tst_SpecialDataFiles.)
void tst_frmPhone_damaged::fileReadPastItsLimitIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QVERIFY(OversizedFiles::make(kind, customers(), CustomerFile::MaxBytes, fiftyContacts()));
    const QByteArray before = OversizedFiles::state(customers());
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    KeyedBoxes boxes({Qt::Key_Return});
    const long residentBefore = startMemoryMeasure();
    {
        const StepDeadline deadline("the address book on a file past its limit", 60000);
        QVERIFY(!openFromEstimate());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(peakMemoryKiB() - residentBefore < sanitizedRoom(64 * 1024), qPrintable(QString::number(peakMemoryKiB() - residentBefore)));
    QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Address Book")});
    QVERIFY2(boxes.prompts()[0].contains(QDir::toNativeSeparators(customers()) + said), qPrintable(boxes.prompts()[0]));
    QVERIFY(!Forms::find(QStringLiteral("frmPhone")));
    QCOMPARE(OversizedFiles::state(customers()), before);
}

TEGWELL_TEST_MAIN(tst_frmPhone_damaged)
#include "tst_frmPhone_damaged.moc"
