/*
 * Runs the address book window and the estimate window against a real Customer.dat in a temporary
 * folder, and checks what passes between them in both directions. Towards the estimate, a picked
 * contact fills the customer fields; towards the book, a save loads the book hidden and updates a
 * matching record or adds one. The windows share state through globals such as gSavingEstimate,
 * gSaveByMode and gAddressBookView, so tests set these before the call that depends on them.
 * Expected results are mostly record numbers counted from 1 in file order, with 0 for no match, so
 * the order of the sample records matters.
 */
#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/frmPhone.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "estimate/basEveryProject.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "estimate/DeskFixture.h"
#include "support/FreshRun.h"
#include "support/RewriteCounter.h"
#include "support/TempFiles.h"

#include <QtTest>

// The address book and the estimate window together: a contact put into
// the estimate, and a saved estimate's customer filed in the address book.
class tst_frmPhone_estimate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertIntoEstimate_data();
    void insertIntoEstimate();
    void doubleClickInsertsInTheCustomerViewsOnly();
    void toolbarOpensTheAddressBook();
    void saveFilesTheCustomer_data();
    void saveFilesTheCustomer();
    void hiddenSaveFilesTheContactTheListWouldPick_data();
    void hiddenSaveFilesTheContactTheListWouldPick();
    void hiddenLookupComparesAsTheListDoes_data();
    void hiddenLookupComparesAsTheListDoes();
    void jobSaveWritesTheBookOnlyForAChange_data();
    void jobSaveWritesTheBookOnlyForAChange();

private:
    TempFolder m_dir;
    static int pickedBy(bool saving, int view, const QStringList &typed);
    // Reports no connection for as long as the test object lives, so results do not depend on the
    // machine's network.
    Net::FakeConnectionProbe m_offline{false};
};

namespace {

// City, notes and entry date are the same in every sample contact. A save that types Reno
// therefore shows up against Fresno in the records it should have left alone, and the notes and
// date show whether an update kept what was already filed.
CustomerRecord contact(const QString &category, const QString &last, const QString &first,
                       const QString &street, const QString &company = QString())
{
    CustomerRecord r = CustomerRecord::blank();
    r.Category = category;
    r.LastName = last;
    r.FirstName = first;
    r.Street = street;
    r.Company = company;
    r.City = "Fresno";
    r.Notes = "kept notes";
    r.EntryDate = "1/2/2003";
    return r;
}

void writeBook(const QList<CustomerRecord> &records)
{
    QByteArray bytes;
    for (const CustomerRecord &r : records)
        bytes += r.encode();
    putFile(CustomerFile::DefaultPath(), bytes);
}

// Tests refer to these by position: 1 and 2 are the Smiths, 3 Brisco, 4 Acme Roofing, 5 Mom.
// Record 2's street "12 Elm" is the beginning of record 1's "12 Elm St", so a lookup that accepts
// partial matches picks the wrong Smith. Add new contacts at the end, and adjust the counts of 5
// and 6 that tests expect.
QList<CustomerRecord> book()
{
    return {contact("L", "Smith", "John", "12 Elm St"), contact("L", "Smith", "John", "12 Elm"),
            contact("L", "Brisco", "Tom", "2 B St"), contact("C", "", "", "5 Oak", "Acme Roofing"),
            contact("P", "Mom", "", "Home")};
}

// A user's double-click: the first click presses the row, the second is the double-click.
void doubleClick(ListBox *list, QPoint at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// QtTest runs this before each data row, not just each test function, so every row starts from the
// same five records and cannot see what an earlier row filed.
void tst_frmPhone_estimate::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("JCGrid.ini") || file.name == QLatin1String("rtfTemp.rtf"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    gFirstRun = false;
    gSavingEstimate = false;
    gSavedBidLoaded = false;
    // 1 is the last name view and 0 the company view; tests of the company view set 0 themselves.
    gSaveByMode = 1;
    gAddressBookView = 1;
    writeBook(book());
}

void tst_frmPhone_estimate::cleanup()
{
    Forms::unloadAll();
    // No event loop runs between tests, so deletions queued with deleteLater are delivered here;
    // otherwise an old window could live on into the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gSavingEstimate = false;
}

void tst_frmPhone_estimate::insertIntoEstimate_data()
{
    QTest::addColumn<bool>("savedBid");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("inserted");
    // The answer 0 is a filler: this row expects no box at all, which the count of asked boxes
    // checks.
    QTest::newRow("new estimate, no question") << false << 0 << true;
    QTest::newRow("saved estimate, Cancel") << true << int(MsgBoxResult::Cancel) << false;
    QTest::newRow("saved estimate, No starts anew") << true << int(MsgBoxResult::No) << true;
    QTest::newRow("saved estimate, Yes") << true << int(MsgBoxResult::Yes) << true;
}

void tst_frmPhone_estimate::insertIntoEstimate()
{
    QFETCH(bool, savedBid);
    QFETCH(int, answer);
    QFETCH(bool, inserted);
    // The insert dates the estimate, so the clock is held at March 7, 2011 for the comparison with
    // "3/7/2011" below.
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 7), QTime(9, 0)));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtNotes->setText("estimate notes");
    gSavedBidLoaded = savedBid;
    frmPhone *w = frmPhone::ShowFrom("TEGDESK");
    QVERIFY(w);
    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    QTest::keyClicks(w->txtFind, "bri");
    QTest::mouseClick(w->cmdInsert, Qt::LeftButton);

    QCOMPARE(boxes.asked().size(), savedBid ? 1 : 0);
    if (savedBid) {
        QCOMPARE(boxes.asked()[0].title, QString("Name Change ?"));
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbExclamation);
        QCOMPARE(boxes.asked()[0].prompt, QString("Do you want to change the name on this saved bid ?      \r\n\r\n"
                                                  "Select Yes to change the name\r\n"
                                                  "(You could have 2 bids with the same information)\r\n\r\n"
                                                  "Select No to start a new bid"));
    }
    // The address book shows the chosen contact either way.
    QCOMPARE(w->txtLastName->Text(), QString("Brisco"));
    // After Cancel the estimate keeps its empty name and its own notes, and the book stays open,
    // so the user can pick again.
    if (!inserted) {
        QCOMPARE(desk->txtLname->Text(), QString());
        QCOMPARE(desk->txtNotes->Text(), QString("estimate notes"));
        QVERIFY(w->isVisible());
        return;
    }
    QCOMPARE(desk->txtLname->Text(), QString("Brisco"));
    QCOMPARE(desk->txtFname->Text(), QString("Tom"));
    QCOMPARE(desk->txtAddress->Text(), QString("2 B St"));
    QCOMPARE(desk->txtCity->Text(), QString("Fresno"));
    QCOMPARE(desk->txtdate->Text(), QString("3/7/2011"));
    QCOMPARE(desk->windowTitle(), QString("  Bid for Brisco"));
    QVERIFY(desk->optLastName->Value());
    QVERIFY(!w->isVisible());
    QVERIFY(desk->isVisible());
}

void tst_frmPhone_estimate::doubleClickInsertsInTheCustomerViewsOnly()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    gSaveByMode = 0;
    // With gSaveByMode at 0 the book opens on the companies, where Acme Roofing is the one record
    // of category C and so row 0.
    frmPhone *w = frmPhone::OpenFromEstimate(desk);
    QVERIFY(w);
    // The row's rectangle is taken from the list as laid out on screen, so the window has to be
    // exposed before it is asked for.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect row = w->lstEmployee->visualItemRect(w->lstEmployee->item(0));
    doubleClick(w->lstEmployee, row.center());
    QCOMPARE(desk->txtCompany->Text(), QString("Acme Roofing"));
    QCOMPARE(desk->windowTitle(), QString("  Bid for Acme Roofing"));
    QVERIFY(desk->optCompany->Value());
    QVERIFY(!w->isVisible());

    // The insert hid the book but did not unload it, so the same window is shown again for the
    // second half, with the inserted company cleared from the estimate.
    desk->txtCompany->setText(QString());
    w->show();
    // QTest clicks the centre of a widget unless given a point; this one is near the left edge, so
    // the click does not depend on how wide the option is.
    QTest::mouseClick(w->optPersonal, Qt::LeftButton, {}, QPoint(8, w->optPersonal->height() / 2));
    doubleClick(w->lstEmployee, w->lstEmployee->visualItemRect(w->lstEmployee->item(0)).center());
    QCOMPARE(w->txtLastName->Text(), QString("Mom"));
    // The double-click in the Personal view still shows Mom in the book's own fields, but nothing
    // reaches the estimate and the book stays open.
    QCOMPARE(desk->txtLname->Text(), QString());
    QVERIFY(w->isVisible());
}

void tst_frmPhone_estimate::toolbarOpensTheAddressBook()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->Show();
    gSaveByMode = 1;
    desk->cmdToolBar_Click(5);
    auto *w = qobject_cast<frmPhone *>(Forms::find("frmPhone"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->optLastName->Value());
    QVERIFY(!desk->isVisible());
    // Escape goes to a text box inside the book, not to the window itself, so this also covers
    // leaving while a field has the keyboard.
    QTest::keyClick(w->txtCity, Qt::Key_Escape);
    QVERIFY(desk->isVisible());
}

void tst_frmPhone_estimate::saveFilesTheCustomer_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("customer");   // last, first, address, company
    QTest::addColumn<int>("updated");            // record number, 0: added
    // "12 Elm" equals record 2's street and only begins record 1's, so record 2 is updated and the
    // file stays at five records.
    QTest::newRow("exact contact updated") << 1 << QStringList{"Smith", "John", "12 Elm", ""} << 2;
    // "12 Elm S" lies inside record 1's "12 Elm St" and contains record 2's "12 Elm", but equals
    // neither, so a sixth record is added.
    QTest::newRow("contained key is another contact")
        << 1 << QStringList{"Smith", "John", "12 Elm S", ""} << 0;
    QTest::newRow("letter case ignored") << 1 << QStringList{"smith", "JOHN", "12 elm st", ""} << 1;
    // The address differs from record 4's "5 Oak", yet record 4 is updated: customers filed by
    // company are matched on the company alone.
    QTest::newRow("company exact") << 0 << QStringList{"", "", "99 New Rd", "acme roofing"} << 4;
    // The reverse case: the address is record 4's, but "Acme" is only part of its company name, so
    // a new record is added.
    QTest::newRow("company prefix is another contact") << 0 << QStringList{"", "", "5 Oak", "Acme"} << 0;
}

void tst_frmPhone_estimate::saveFilesTheCustomer()
{
    QFETCH(int, mode);
    QFETCH(QStringList, customer);
    QFETCH(int, updated);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtLname->setText(customer[0]);
    desk->txtFname->setText(customer[1]);
    desk->txtAddress->setText(customer[2]);
    desk->txtCompany->setText(customer[3]);
    desk->txtCity->setText("Reno");
    desk->txtphone->setText("555-0100");

    // Set before Load, so that the book is loaded as part of a save and stays hidden.
    gSavingEstimate = true;
    gSaveByMode = qint16(mode);
    frmPhone *w = frmPhone::Load();
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    gAddressBookView = qint16(mode);
    if (mode == 1)
        basEveryProject::saveCustomerInfo(customer[0], customer[1], customer[2]);
    else
        basEveryProject::CustomerInfoByCompany(customer[3], customer[2]);
    // The filing call is expected to unload the hidden book itself, leaving no window behind after
    // a save.
    QVERIFY(!IsFormLoaded("frmPhone"));

    const QList<CustomerRecord> all = CustomerFile().ReadAll();
    QCOMPARE(all.size(), updated ? 5 : 6);
    // An added record goes to the end of the file, so it is the last of six; an updated one keeps
    // its place, such as all[1] for record 2.
    const CustomerRecord &filed = updated ? all[updated - 1] : all.last();
    QCOMPARE(filed.City.trimmed(), QString("Reno"));
    QCOMPARE(filed.Phone.trimmed(), QString("555-0100"));
    QCOMPARE(filed.Category, QString(mode == 1 ? "L" : "C"));
    // An update must leave in place what the book holds beyond the customer's details, here the
    // notes and the original entry date.
    if (updated) {
        QCOMPARE(filed.Notes.trimmed(), QString("kept notes"));
        QCOMPARE(filed.EntryDate.trimmed(), QString("1/2/2003"));
    }
    // The other original records must be untouched. When the customer was added, updated is 0, no
    // n is skipped and all five are checked.
    for (int n = 0; n < 5; ++n)
        if (n + 1 != updated)
            QCOMPARE(all[n].City.trimmed(), QString("Fresno"));
}

void tst_frmPhone_estimate::hiddenSaveFilesTheContactTheListWouldPick_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("typed");   // last, first, street or company
    QTest::addColumn<int>("picked");          // record number, 0: none
    // Records 1 and 2 give equal rows apart from letter case, and the later one wins. Record 3 is
    // later still in the file, but its leading blanks sort its row ahead of theirs.
    QTest::newRow("equal rows: the later record") << 1 << QStringList{"smith", "JOHN", "12 elm st"} << 2;
    QTest::newRow("deleted and other lists pass") << 1 << QStringList{"Brisco", "Tom", "2 B St"} << 6;
    // The rows sort by the street after the company: record 9 with none, record 8 at "1 Main",
    // record 7 at "5 Oak". The last row is thus record 7, although 8 and 9 follow it in the file.
    QTest::newRow("company: the last row in the list's order") << 0 << QStringList{"acme"} << 7;
    QTest::newRow("no such contact") << 1 << QStringList{"Smith", "John", "12 Elm"} << 0;
}

// A save's hidden window reads no list, yet files the contact the shown
// list would: the last matching row in the list's order.
void tst_frmPhone_estimate::hiddenSaveFilesTheContactTheListWouldPick()
{
    QFETCH(int, view);
    QFETCH(QStringList, typed);
    QFETCH(int, picked);
    QList<CustomerRecord> records{contact("L", "Smith", "John", "12 Elm St"),
                                  contact("L", "SMITH", "john", "12 elm st"),
                                  contact("L", "Smith", "John", "  12 Elm St"),
                                  contact("L", "smith", "John", "12 Elm St"),
                                  contact("C", "Brisco", "Tom", "2 B St", "Brisco Co"),
                                  contact("L", "Brisco", "Tom", "2 B St"), contact("C", "", "", "5 Oak", "ACME"),
                                  contact("C", "", "", "1 Main", "acme"), contact("C", "", "", "", "Acme")};
    // Without this mark record 4 would be the last equal Smith and be picked instead of record 2.
    records[3].Deleted = "Y";
    writeBook(records);
    QCOMPARE(pickedBy(false, view, typed), picked);
    QCOMPARE(pickedBy(true, view, typed), picked);
}

void tst_frmPhone_estimate::hiddenLookupComparesAsTheListDoes_data()
{
    QTest::addColumn<QString>("stored");   // the last name in Customer.dat
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("letter case") << "O'Brien" << "o'BRIEN" << true;
    QTest::newRow("blanks, tabs and a no-break space around") << "\t Lee\u00A0 " << "  lee" << true;
    // Text after a zero byte in the stored name does not count, so "xyz" must not prevent the
    // match with "LEE".
    QTest::newRow("the name ends at a zero byte") << QString("Lee") + QChar(0) + "xyz" << "LEE" << true;
    QTest::newRow("accented letter, other case") << "\u00C9mile" << "\u00E9MILE" << true;
    QTest::newRow("accented against plain") << "Emile" << "\u00C9mile" << false;
    // The stored name has 25 letters and the typed one 30; they match because the typed name
    // counts only up to the field's width.
    QTest::newRow("typed past the field's width") << QString(25, 'k') << QString(25, 'K') + "extra" << true;
    QTest::newRow("one letter differs") << "Leeds" << "Leeks" << false;
    QTest::newRow("a letter more") << "Lee" << "Leeb" << false;
}

// The hidden lookup passes records over by their bytes; it still finds
// what the shown list's comparison finds.
void tst_frmPhone_estimate::hiddenLookupComparesAsTheListDoes()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    // Record 1 shares the first name and street with record 2, so the last name alone decides, and
    // a hit must give 2 rather than the first record.
    writeBook({contact("L", "Other", "Ann", "1 A St"), contact("L", stored, "Ann", "1 A St")});
    const QStringList key{typed, " ann", "1 a st "};
    QCOMPARE(pickedBy(false, 1, key), found ? 2 : 0);
    QCOMPARE(pickedBy(true, 1, key), found ? 2 : 0);
}

// The record the address book's Save would file the typed contact in: in a
// shown window from its list, in a save's hidden one by its lookup.
int tst_frmPhone_estimate::pickedBy(bool saving, int view, const QStringList &typed)
{
    gSavingEstimate = saving;
    gSaveByMode = qint16(view);
    gAddressBookView = qint16(view);
    frmPhone *w = frmPhone::Load();
    if (!w)
        return -1;
    // Fills the list for the shown case. The hidden case skips this, so a match there can only
    // come from the lookup's own reading of the file.
    if (!saving)
        w->optView_Click(view);
    (view == 1 ? w->txtLastName : w->txtCompany)->setText(typed[0]);
    // Company rows pass a single typed value, so reading typed[1] or typed[2] is limited to the
    // last name view.
    if (view == 1) {
        w->txtFirstName->setText(typed[1]);
        w->txtStreet->setText(typed[2]);
    }
    // Clears any selection first, so that a row selected earlier cannot pass for the result of the
    // lookup.
    w->lstEmployee->setListIndex(-1);
    w->SelectAddressBookEntry();
    const int row = w->lstEmployee->ListIndex();
    const int n = row < 0 ? 0 : w->lstEmployee->ItemData(row);
    Forms::unload(w);
    gSavingEstimate = false;
    return n;
}

void tst_frmPhone_estimate::jobSaveWritesTheBookOnlyForAChange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("record");   // the customer's record in Customer.dat
    QTest::addColumn<int>("records");  // in the file once the customer is filed
    // The small job's customer is not among the five, so the first save adds record 6. Acme
    // Roofing is already record 4, so the file stays at five.
    QTest::newRow("by last name, a new customer") << 1 << 6 << 6;
    QTest::newRow("by company, a filed customer") << 0 << 4 << 5;
}

// A job saved through the menu three times, each in a run of its own: the
// first files its customer, the second finds it filed as it stands and
// writes nothing to Customer.dat, the third writes the changed city into
// the customer's own record.
void tst_frmPhone_estimate::jobSaveWritesTheBookOnlyForAChange()
{
    QFETCH(int, mode);
    QFETCH(int, record);
    QFETCH(int, records);
    DeskFixture fixture;
    ScriptedMessageBoxes boxes;
    // Written again once the fixture exists, so that the five records are at the path DefaultPath
    // gives from here on.
    writeBook(book());
    QString job = fixture.smallJob(QStringLiteral("{\\rtf1\\ansi Remove the old roof.\\par}"));
    if (mode == 0) {
        basRtfRandom::BidRecord r;
        r.LayoutMark = QStringLiteral("10");
        r.CompanyName = QStringLiteral("Acme Roofing");
        r.Address = QStringLiteral("5 Oak");
        r.JobAddress = QStringLiteral("99 New Rd");
        r.ProposalSaved = true;
        r.SaveByMode = 0;
        // The small job is removed so that the folder holds a single .bid file, which each save
        // below checks for.
        QFile::remove(job);
        job = gDataRoot + QStringLiteral("/Acme Roofing 99 New Rd.bid");
        basRtfRandom::WriteJobFileStrings(job, r, QString(), QStringLiteral("{\\rtf1 Roof.\\par}"), QString());
    }
    const QString customers = CustomerFile::DefaultPath();
    // Counts writes to the file, because comparing bytes would not reveal a save that wrote the
    // same contents again.
    RewriteCounter rewrites(customers);
    QVERIFY(rewrites.isValid());
    // A null city means the field is left alone; otherwise the old city is selected so that typing
    // replaces it. QVERIFY returns only from this lambda, so the caller's own checks still run
    // after a failure here.
    auto saveInANewRun = [&](const QString &city) {
        startFreshRun();
        TEGDESK *desk = Forms::get<TEGDESK>();
        desk->show();
        QVERIFY(desk->FileOpen(job));
        if (!city.isNull()) {
            desk->txtCity->setFocus();
            desk->txtCity->selectAll();
            QTest::keyClicks(desk->txtCity, city);
        }
        desk->findChild<QAction *>(QStringLiteral("xxmnuSave"))->trigger();
        QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
        // The save must go back into the job's own file; a second .bid here would mean it was
        // saved under another name.
        QCOMPARE(QDir(gDataRoot).entryList({QStringLiteral("*.bid")}), QStringList{QFileInfo(job).fileName()});
    };
    saveInANewRun(QString());
    // The first save writes even when the company is already filed, so the later saves are
    // compared with the file as it stands now, not with the sample book.
    QCOMPARE(rewrites.count(), 1);
    QCOMPARE(CustomerFile().RecordCount(), records);
    const QByteArray filed = fileBytes(customers);

    saveInANewRun(QString());
    QCOMPARE(rewrites.count(), 1);
    QVERIFY(fileBytes(customers) == filed);

    saveInANewRun(QStringLiteral("Reno"));
    QCOMPARE(rewrites.count(), 2);
    const QList<CustomerRecord> all = CustomerFile().ReadAll();
    QCOMPARE(all.size(), records);
    QCOMPARE(all[record - 1].City.trimmed(), QStringLiteral("Reno"));
    QCOMPARE(all[record - 1].Category, QString(mode == 1 ? "L" : "C"));
    // Each other record is compared with its bytes after the first save, found at n times the
    // record size: record 3 (n = 2) starts at 2 * 869 = 1738. Both sides go through encode, so
    // they are compared in the same form.
    for (int n = 0; n < records; ++n)
        if (n != record - 1)
            QVERIFY(all[n].encode() == CustomerRecord::decode(filed.mid(qsizetype(n) * CustomerRecord::Size)).encode());
}

TEGWELL_TEST_MAIN(tst_frmPhone_estimate)
#include "tst_frmPhone_estimate.moc"
