#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookWindow.h"
#include "support/FreshRun.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"

#include <QPointer>
#include <QtTest>

// The contact in the address book's boxes, opened from the estimate as the
// program opens it: a save files it in its own record or a new one, never
// in the row the user merely clicked, and no command puts another contact
// in the boxes before a typed one is asked about.
class tst_frmPhone_contact : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveFilesTheShownContactInItsOwnRecord_data();
    void saveFilesTheShownContactInItsOwnRecord();
    void newContactIsAddedWhateverRowIsClicked_data();
    void newContactIsAddedWhateverRowIsClicked();
    void typedContactIsAskedAboutBeforeItIsReplaced_data();
    void typedContactIsAskedAboutBeforeItIsReplaced();
    void typedContactIsAskedAboutAtTheRunsEnd_data();
    void typedContactIsAskedAboutAtTheRunsEnd();

private:
    std::unique_ptr<DeskFixture> m_desk;
};

namespace {

CustomerRecord contact(const QString &category, const QString &last, const QString &first, const QString &street,
                       const QString &company)
{
    CustomerRecord r = CustomerRecord::blank();
    r.Category = category;
    r.LastName = last;
    r.FirstName = first;
    r.Street = street;
    r.Company = company;
    r.City = QStringLiteral("Fresno");
    return r;
}

// Per view, the contact edited first (A) and the one clicked next (B).
struct Pair {
    int a, b;
};
constexpr Pair kPairs[] = {{4, 3}, {2, 1}, {6, 5}, {8, 7}};

QList<CustomerRecord> book()
{
    return {contact("L", "Smith", "Ann", "12 Main St", "Smith Co"),
            contact("L", "Pe\u00f1a", "Luis", "7 Calle Sol", "Pe\u00f1a Hnos"),
            contact("C", "Roy", "Guy", "40 Rue Laval", "Toiture Qu\u00e9bec Lt\u00e9e"),
            contact("C", "D'Angelo", "Rita", "1 Via Roma", "D'Angelo & Fils"),
            contact("S", "Bates", "Bo", "6 Pine", "Beta"),
            contact("S", "Adams", "Al", "5 Oak", "Acme"),
            contact("P", "M\u00fcller", "J\u00f6rg", "9 Bergstr", "M\u00fcller GmbH"),
            contact("P", "Lef\u00e8vre", "H\u00e9l\u00e8ne", "3 Rue Haute", "Atelier L"),
            contact("L", "Zorn", "Zed", "1 Z St", "")};
}

QByteArray bookBytes()
{
    QByteArray bytes;
    for (const CustomerRecord &r : book())
        bytes += r.encode();
    return bytes;
}

QByteArray recordBytes(const QByteArray &file, int n)
{
    return file.mid(qsizetype(n - 1) * CustomerRecord::Size, CustomerRecord::Size);
}

QStringList rows(const frmPhone *w)
{
    return addressBookRows(w);
}

frmPhone *openFromEstimate()
{
    return openAddressBookFromEstimate();
}

OptionButton *optionOf(frmPhone *w, int view)
{
    OptionButton *options[] = {w->optCompany, w->optLastName, w->optSupplier, w->optPersonal};
    return options[view];
}

// An option takes clicks on its circle and caption only.
void clickView(frmPhone *w, int view)
{
    OptionButton *o = optionOf(w, view);
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
}

QPoint rowCentre(frmPhone *w, int recordNumber)
{
    for (int i = 0; i < w->lstEmployee->ListCount(); ++i)
        if (w->lstEmployee->ItemData(i) == recordNumber)
            return w->lstEmployee->visualItemRect(w->lstEmployee->item(i)).center();
    return {-1, -1};
}

void clickRow(frmPhone *w, int recordNumber)
{
    QTest::mouseClick(w->lstEmployee->viewport(), Qt::LeftButton, {}, rowCentre(w, recordNumber));
}

void doubleClickRow(frmPhone *w, int recordNumber)
{
    const QPoint at = rowCentre(w, recordNumber);
    QTest::mouseClick(w->lstEmployee->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->lstEmployee->viewport(), Qt::LeftButton, {}, at);
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Typed at the end of what the box holds.
void typeAtEnd(TextBox *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, text);
}

} // namespace

void tst_frmPhone_contact::init()
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = gMyPath;
    startFreshRun();
    gSavingEstimate = false;
    gAddressBookCaller.clear();
    putFile(CustomerFile::DefaultPath(), bookBytes());
}

void tst_frmPhone_contact::cleanup()
{
    unloadAllAnsweringNo();
    m_desk.reset();
}

void tst_frmPhone_contact::saveFilesTheShownContactInItsOwnRecord_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("field");   // the box typed into after B's row is clicked; empty: none
    const char *views[] = {"company", "last name", "suppliers", "personal"};
    for (int view = 0; view < 4; ++view)
        for (const char *field : {"txtLastName", "txtFirstName", "txtStreet", "txtCompany", ""})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(views[view], *field ? field : "nothing")))
                << view << QString::fromLatin1(field);
}

// A: Edit, Save; B's row clicked (the boxes still show A); a field of A
// changed, or none; Save. B's record keeps its bytes and its row; A's
// record holds what the boxes show, in this run and the next.
void tst_frmPhone_contact::saveFilesTheShownContactInItsOwnRecord()
{
    QFETCH(int, view);
    QFETCH(QString, field);
    const Pair pair = kPairs[view];
    const QByteArray before = bookBytes();
    KeyedBoxes boxes({});
    QPointer<frmPhone> w = openFromEstimate();
    QVERIFY(w);
    if (view != 1)
        clickView(w, view);
    QVERIFY(optionOf(w, view)->Value());

    clickRow(w, pair.a);
    click(w->cmdEdit);
    QCOMPARE(w->txtStreet->Text(), book()[pair.a - 1].Street);
    click(w->cmdSave);
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), before);
    clickRow(w, pair.b);
    QCOMPARE(w->lstEmployee->ItemData(w->lstEmployee->ListIndex()), pair.b);
    QCOMPARE(w->txtStreet->Text(), book()[pair.a - 1].Street);
    CustomerRecord want = CustomerRecord::decode(recordBytes(before, pair.a));
    if (!field.isEmpty()) {
        auto *box = w->findChild<TextBox *>(field);
        typeAtEnd(box, QStringLiteral(" 2"));
        want = CustomerRecord::decode(recordBytes(before, pair.a));
        QString CustomerRecord::*fields[] = {&CustomerRecord::LastName, &CustomerRecord::FirstName,
                                             &CustomerRecord::Street, &CustomerRecord::Company};
        const int which = int(QStringList({"txtLastName", "txtFirstName", "txtStreet", "txtCompany"}).indexOf(field));
        want.*fields[which] = box->Text();
    }
    click(w->cmdSave);
    QVERIFY(boxes.seen().isEmpty());

    const QByteArray after = fileBytes(CustomerFile::DefaultPath());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(recordBytes(after, pair.b), recordBytes(before, pair.b));
    QCOMPARE(recordBytes(after, pair.a), want.encode());
    for (int n = 1; n <= book().size(); ++n)
        if (n != pair.a)
            QCOMPARE(recordBytes(after, n), recordBytes(before, n));
    const QString rowB = frmPhone::RowText(book()[pair.b - 1], view);
    const QString rowA = frmPhone::RowText(want, view);
    QVERIFY(rows(w).contains(rowB));
    QVERIFY(rows(w).contains(rowA));

    // A fresh run lists both as the file holds them.
    click(w->cmdExit);
    startFreshRun();
    w = openFromEstimate();
    QVERIFY(w);
    if (view != 1)
        clickView(w, view);
    QVERIFY(rows(w).contains(rowB));
    QVERIFY(rows(w).contains(rowA));
    QVERIFY(boxes.seen().isEmpty());
}

void tst_frmPhone_contact::newContactIsAddedWhateverRowIsClicked_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("company") << 0;
    QTest::newRow("last name") << 1;
    QTest::newRow("suppliers") << 2;
    QTest::newRow("personal") << 3;
}

// New, a contact typed, Edit with no row chosen, B's row clicked, Save: the
// contact is added and B keeps its record.
void tst_frmPhone_contact::newContactIsAddedWhateverRowIsClicked()
{
    QFETCH(int, view);
    const Pair pair = kPairs[view];
    const QByteArray before = bookBytes();
    KeyedBoxes boxes({Qt::Key_Return});
    frmPhone *w = openFromEstimate();
    QVERIFY(w);
    if (view != 1)
        clickView(w, view);
    click(w->cmdNew);
    typeAtEnd(view == 0 || view == 2 ? w->txtCompany : w->txtLastName, QStringLiteral("Quinn"));
    typeAtEnd(w->txtStreet, QStringLiteral("8 Fir Ln"));
    // An Edit without a row leaves an update pending.
    click(w->cmdEdit);
    QCOMPARE(boxes.titles(), QStringList{QStringLiteral("No record selected")});
    clickRow(w, pair.b);
    click(w->cmdSave);
    QCOMPARE(boxes.titles().size(), 1);
    const QByteArray after = fileBytes(CustomerFile::DefaultPath());
    QCOMPARE(after.left(before.size()), before);
    QCOMPARE(after.size(), before.size() + CustomerRecord::Size);
    const CustomerRecord added = CustomerRecord::decode(recordBytes(after, int(book().size()) + 1));
    QCOMPARE((view == 0 || view == 2 ? added.Company : added.LastName).trimmed(), QStringLiteral("Quinn"));
    QCOMPARE(added.Category, frmPhone::CategoryOf(view));
    QVERIFY(rows(w).contains(frmPhone::RowText(book()[pair.b - 1], view)));
}

void tst_frmPhone_contact::typedContactIsAskedAboutBeforeItIsReplaced_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    for (const char *path : {"double-click", "Edit", "New", "view", "Delete"})
        for (const auto &[name, answer] :
             {std::pair{"Yes", MsgBoxResult::Yes}, std::pair{"No", MsgBoxResult::No},
              std::pair{"Cancel", MsgBoxResult::Cancel}})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(path, name))) << QString::fromLatin1(path)
                                                                               << int(answer);
}

// New, a contact typed; then a command that would put another contact (or
// none) in the boxes asks first, as closing does. Yes saves the typed
// contact and goes on, No goes on without it, Cancel leaves everything as
// it was; only after Cancel does closing ask again.
void tst_frmPhone_contact::typedContactIsAskedAboutBeforeItIsReplaced()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    const MsgBoxResult a = MsgBoxResult(answer);
    const int b = 1;   // Smith, in the last-name view
    const QByteArray before = bookBytes();
    const Qt::Key key = a == MsgBoxResult::Yes ? Qt::Key_Y : a == MsgBoxResult::No ? Qt::Key_N : Qt::Key_Escape;
    KeyedBoxes boxes({key, Qt::Key_N});
    QPointer<frmPhone> w = openFromEstimate();
    QVERIFY(w);
    TEGDESK *desk = Forms::get<TEGDESK>();
    click(w->cmdNew);
    typeAtEnd(w->txtLastName, QStringLiteral("Quinn"));
    typeAtEnd(w->txtFirstName, QStringLiteral("Ray"));
    typeAtEnd(w->txtStreet, QStringLiteral("8 Fir Ln"));

    if (path == QLatin1String("double-click")) {
        doubleClickRow(w, b);
    } else if (path == QLatin1String("view")) {
        clickView(w, 0);
    } else if (path == QLatin1String("New")) {
        click(w->cmdNew);
    } else {
        clickRow(w, b);
        click(path == QLatin1String("Edit") ? w->cmdEdit : w->cmdDelete);
    }
    QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Save changes to Address Book ?")});

    const QByteArray after = fileBytes(CustomerFile::DefaultPath());
    QByteArray kept = before;
    if (path == QLatin1String("Delete") && a != MsgBoxResult::Cancel)
        kept[213] = 'Y';
    QCOMPARE(after.left(before.size()), kept);
    if (a == MsgBoxResult::Yes) {
        QCOMPARE(after.size(), before.size() + CustomerRecord::Size);
        const CustomerRecord saved = CustomerRecord::decode(recordBytes(after, int(book().size()) + 1));
        QCOMPARE(saved.LastName.trimmed(), QStringLiteral("Quinn"));
        QCOMPARE(saved.Street.trimmed(), QStringLiteral("8 Fir Ln"));
    } else {
        QCOMPARE(after.size(), before.size());
    }

    if (a == MsgBoxResult::Cancel) {
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtLastName->Text(), QStringLiteral("Quinn"));
        QVERIFY(w->optLastName->Value());
        QCOMPARE(rows(w).size(), 3);
        QCOMPARE(desk->txtLname->Text(), QString());
    } else if (path == QLatin1String("double-click")) {
        QVERIFY(!w->isVisible());
        QCOMPARE(desk->txtLname->Text(), QStringLiteral("Smith"));
    } else if (path == QLatin1String("Edit")) {
        QCOMPARE(w->txtLastName->Text(), QStringLiteral("Smith"));
    } else {
        QCOMPARE(w->txtLastName->Text(), QString());
        QCOMPARE(w->optCompany->Value(), path == QLatin1String("view"));
    }

    // Closing asks again only about a contact that Cancel kept.
    if (w->isVisible()) {
        click(w->cmdExit);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!IsFormLoaded("frmPhone"));
    }
    QCOMPARE(boxes.titles().size(), a == MsgBoxResult::Cancel ? 2 : 1);
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), after);
}

void tst_frmPhone_contact::typedContactIsAskedAboutAtTheRunsEnd_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MsgBoxResult::Yes);
    QTest::newRow("No") << int(MsgBoxResult::No);
    QTest::newRow("Cancel") << int(MsgBoxResult::Cancel);
}

// A contact typed, then the estimate closed as the desktop closes it at the
// session's end (the estimate is hidden behind the book): the contact is
// asked about before every window goes.
void tst_frmPhone_contact::typedContactIsAskedAboutAtTheRunsEnd()
{
    QFETCH(int, answer);
    const MsgBoxResult a = MsgBoxResult(answer);
    const QByteArray before = bookBytes();
    const Qt::Key key = a == MsgBoxResult::Yes ? Qt::Key_Y : a == MsgBoxResult::No ? Qt::Key_N : Qt::Key_Escape;
    KeyedBoxes boxes({key, Qt::Key_N, Qt::Key_N, Qt::Key_N});
    QPointer<frmPhone> w = openFromEstimate();
    QVERIFY(w);
    click(w->cmdNew);
    typeAtEnd(w->txtLastName, QStringLiteral("Quinn"));
    typeAtEnd(w->txtStreet, QStringLiteral("8 Fir Ln"));
    QPointer<TEGDESK> desk = Forms::get<TEGDESK>();
    desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.titles().value(0), QStringLiteral("Save changes to Address Book ?"));
    const QByteArray after = fileBytes(CustomerFile::DefaultPath());
    QCOMPARE(after.left(before.size()), before);
    if (a == MsgBoxResult::Cancel) {
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->txtLastName->Text(), QStringLiteral("Quinn"));
        QCOMPARE(after, before);
        return;
    }
    QVERIFY(!IsFormLoaded("frmPhone"));
    if (a == MsgBoxResult::Yes) {
        QCOMPARE(after.size(), before.size() + CustomerRecord::Size);
        QCOMPARE(CustomerRecord::decode(recordBytes(after, int(book().size()) + 1)).LastName.trimmed(),
                 QStringLiteral("Quinn"));
    } else {
        QCOMPARE(after, before);
    }
}

TEGWELL_TEST_MAIN(tst_frmPhone_contact)
#include "tst_frmPhone_contact.moc"
