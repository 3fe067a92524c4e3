// Two running programs at one address book, and one killed while it saves a
// contact. The other program is this test program run again.
#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/net.h"
#include "support/AddressBookFolder.h"
#include "support/ChildProgram.h"
#include "support/SystemCalls.h"
#include "support/TempFiles.h"

#include <QtTest>

#include <cstdio>

namespace {

// Each save copies a book of 3,000 contacts, 2.6 MB: long enough for two
// programs' saves to overlap.
constexpr int kBook = 3000;
constexpr int kPairs = 20;

QString bookName(int n)
{
    return QStringLiteral("Book%1").arg(n, 4, 10, QLatin1Char('0'));
}

void writeBook()
{
    QByteArray bytes;
    for (int n = 0; n < kBook; ++n) {
        CustomerRecord r = CustomerRecord::blank();
        r.Category = QStringLiteral("L");
        r.LastName = bookName(n);
        r.FirstName = QStringLiteral("Ann");
        r.Street = QStringLiteral("%1 Main St").arg(n);
        bytes += r.encode();
    }
    putFile(CustomerFile::DefaultPath(), bytes);
}

void typeInto(TextBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// As the user adds one: New, the names typed, Save.
void addContact(frmPhone *w, const QString &last)
{
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    typeInto(w->txtLastName, last);
    typeInto(w->txtFirstName, QStringLiteral("Bo"));
    typeInto(w->txtStreet, QStringLiteral("1 New St"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
}

// As the user edits one: its name typed in the search box, Edit, the city
// typed, Save.
void editCity(frmPhone *w, const QString &last, const QString &city)
{
    typeInto(w->txtFind, last);
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    typeInto(w->txtCity, city);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
}

frmPhone *openBook(const QString &folder)
{
    useAddressBookFolder(folder);
    frmPhone *w = frmPhone::ShowFrom(QStringLiteral("TEGDESK"));
    if (w)
        (void)QTest::qWaitForWindowExposed(w);
    return w;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The other program of twoProgramsSavingContactsLoseNothing: once told to
// go, it edits a contact and adds one, twenty times.
int editAndAdd(const QStringList &arguments)
{
    Net::FakeConnectionProbe offline(false);
    frmPhone *w = openBook(arguments.value(1));
    if (!w)
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    std::getchar();
    for (int i = 0; i < kPairs; ++i) {
        editCity(w, bookName(i), QStringLiteral("Edited %1").arg(i));
        addContact(w, QStringLiteral("Other%1").arg(i));
    }
    std::puts("done");
    return 0;
}

// The other program of aProgramKilledInASaveLeavesTheBookWhole: it adds the
// contacts named, and says "syncing" and waits to be killed in the save
// of the last one, before its copy of the book reaches the disk.
int addAndStop(const QStringList &arguments)
{
    Net::FakeConnectionProbe offline(false);
    frmPhone *w = openBook(arguments.value(1));
    if (!w)
        return 1;
    const QStringList names = arguments.mid(2);
    for (int i = 0; i < names.size(); ++i) {
        if (i == names.size() - 1)
            calls().beforeFileSync = [] {
                std::puts("syncing");
                std::fflush(stdout);
                std::getchar();
            };
        addContact(w, names[i]);
    }
    return 0;
}

} // namespace

class tst_frmPhone_processes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { Forms::unloadAll(); }
    void twoProgramsSavingContactsLoseNothing();
    void aProgramKilledInASaveLeavesTheBookWhole();

private:
    TempFolder m_dir;
    Net::FakeConnectionProbe m_offline{false};
};

void tst_frmPhone_processes::init()
{
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    writeBook();
}

// While the other program edits twenty contacts and adds twenty, this one
// adds forty: every edit and every contact is in the book afterwards, and
// in the list of a new run.
void tst_frmPhone_processes::twoProgramsSavingContactsLoseNothing()
{
    ChildProgram other(QStringLiteral("edit and add"), {m_dir.path()});
    QCOMPARE(other.readLine(), QByteArray("ready"));
    frmPhone *w = openBook(m_dir.path());
    QVERIFY(w);
    other.say("go");
    for (int i = 0; i < 2 * kPairs; ++i)
        addContact(w, QStringLiteral("This%1").arg(i));
    QCOMPARE(other.readLine(), QByteArray("done"));
    QVERIFY(other.finished());

    const QList<CustomerRecord> all = CustomerFile().ReadAll();
    QStringList names;
    for (const CustomerRecord &r : all)
        names << r.LastName.trimmed();
    QStringList lost;
    for (int i = 0; i < kPairs; ++i) {
        if (all[i].City.trimmed() != QStringLiteral("Edited %1").arg(i))
            lost << QStringLiteral("the edit of ") + bookName(i);
        if (names.count(QStringLiteral("Other%1").arg(i)) != 1)
            lost << QStringLiteral("Other%1").arg(i);
    }
    for (int i = 0; i < 2 * kPairs; ++i)
        if (names.count(QStringLiteral("This%1").arg(i)) != 1)
            lost << QStringLiteral("This%1").arg(i);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(", ")));
    QCOMPARE(all.size(), kBook + 3 * kPairs);
    for (int i = kPairs; i < kBook; ++i)
        QVERIFY(all[i].City.trimmed().isEmpty());

    Forms::unloadAll();
    w = openBook(m_dir.path());
    QVERIFY(w);
    QCOMPARE(w->lstEmployee->ListCount(), kBook + 3 * kPairs);
}

// The other program is killed in the save of a contact, its new copy of the
// book written and not in place, five times. The book holds the contacts
// saved before each kill, whole; beside it lies at most the lock of the
// killed save, and the next save of a new run leaves the book alone.
void tst_frmPhone_processes::aProgramKilledInASaveLeavesTheBookWhole()
{
    QStringList saved;
    for (int kill = 0; kill < 5; ++kill) {
        QStringList names;
        for (int i = 0; i <= kill % 3; ++i)
            names << QStringLiteral("Crash%1x%2").arg(kill).arg(i);
        ChildProgram other(QStringLiteral("add and stop"), QStringList{m_dir.path()} + names);
        QCOMPARE(other.readLine(), QByteArray("syncing"));
        other.kill();
        names.removeLast();
        saved += names;
        const QStringList left = entries(m_dir.path());
        QVERIFY2(left == QStringList{"Customer.dat"} || left == (QStringList{".Customer.dat.lock", "Customer.dat"}),
                 qPrintable(left.join(", ")));
        QCOMPARE(QFileInfo(CustomerFile::DefaultPath()).size(), qint64(kBook + saved.size()) * CustomerRecord::Size);
    }
    frmPhone *w = openBook(m_dir.path());
    QVERIFY(w);
    QCOMPARE(w->lstEmployee->ListCount(), kBook + saved.size());
    addContact(w, QStringLiteral("AfterTheCrashes"));
    QCOMPARE(w->lstEmployee->ListCount(), kBook + saved.size() + 1);
    QCOMPARE(entries(m_dir.path()), QStringList{"Customer.dat"});
    const QList<CustomerRecord> all = CustomerFile().ReadAll(true);
    QStringList names;
    for (int n = kBook; n < all.size(); ++n)
        names << all[n].LastName.trimmed();
    QCOMPARE(names, saved + QStringList{"AfterTheCrashes"});
}

int main(int argc, char **argv)
{
    const QString role = ChildProgram::role();
    QApplication app(argc, argv);
    if (role == QLatin1String("edit and add"))
        return editAndAdd(app.arguments());
    if (role == QLatin1String("add and stop"))
        return addAndStop(app.arguments());
    tst_frmPhone_processes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmPhone_processes.moc"
