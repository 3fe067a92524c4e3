/*
 * Runs the contact window frmPhone against a Customer.dat written into a temporary folder, and
 * judges the result by the rows listed, the globals set and the bytes in the file. A typical test
 * encodes records into the file, opens the window, sends it clicks and keys, then reads the file
 * back. The globals and the registered windows are shared by the whole process, so init sets a
 * fresh folder and known defaults before a test, and cleanup unloads the windows after it. Globals
 * that select a view or a save mode have to be set before the window is loaded. Message boxes,
 * clock, network, drives, screen, shell and help viewer are replaced by scoped objects that act
 * from their construction on.
 */
#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "platform/controls/BalloonTip.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/files/volumes.h"
#include "platform/help/helpviewer.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/system/shell.h"
#include "platform/controls/CodePageGuard.h"
#include "support/AddressBookFolder.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

// Lets a CustomerRecord travel through a test data column: addColumn and QFETCH store it in a
// QVariant. The declaration has to stand at global scope and ahead of its first use in
// rowTexts_data.
Q_DECLARE_METATYPE(CustomerRecord)

namespace {

// Starts from a blank record, so the fields not passed in, such as City, Phone and Deleted, stay
// blank. Tests rely on this: saveLookup recognises an untouched record by its empty City.
CustomerRecord contact(const QString &category, const QString &last, const QString &first,
                       const QString &street, const QString &company = QString())
{
    CustomerRecord r = CustomerRecord::blank();
    r.Category = category;
    r.LastName = last;
    r.FirstName = first;
    r.Street = street;
    r.Company = company;
    return r;
}

// Joins the encoded records without a separator, so a contact's place in the list is its record
// number, counted from 1. In sampleBook, Brisco is third and is read back with Read(3).
void writeFile(const QList<CustomerRecord> &records)
{
    QByteArray bytes;
    for (const CustomerRecord &r : records)
        bytes += r.encode();
    putFile(CustomerFile::DefaultPath(), bytes);
}

// Copies the rows in the order the list shows them, so comparing the result with a QStringList
// checks the sorting as well as the texts.
QStringList rows(const frmPhone &w)
{
    QStringList out;
    for (int i = 0; i < w.lstEmployee->ListCount(); ++i)
        out << w.lstEmployee->List(i);
    return out;
}

// Gives -1 when no row has exactly this text, case included. As a list index, -1 stands for no
// selection.
int rowOf(const frmPhone &w, const QString &text)
{
    return int(rows(w).indexOf(text));
}

// Clicks the middle of the widget, which is where QTest aims when no position is given. The
// overload below is picked by the static type of the pointer, so an OptionButton has to be passed
// as such and not as a QWidget.
void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// An option button takes clicks on its circle and caption only.
void click(OptionButton *option)
{
    // Aims 8 pixels from the left edge at half height, which is on the circle. The default aim,
    // the middle of a wide button, could fall to the right of a short caption and do nothing.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// The three contacts of the worked search example and two companies.
QList<CustomerRecord> sampleBook()
{
    // File order differs from list order on purpose: bryant is record 1 but the last row of the
    // last-name view, and Aldridge is record 2 but the first row. A test that mixed up row index
    // and record number would fail. "Acme" is also a prefix of "Acme Roofing", which the lookup
    // tests need.
    return {contact("L", "bryant", "Lee", "3 C St"), contact("L", "Aldridge", "Ann", "1 A St"),
            contact("L", "Brisco", "Tom", "2 B St"), contact("C", "", "", "5 Oak", "Acme Roofing"),
            contact("C", "", "", "9 Elm", "Acme")};
}

} // namespace

// QtTest runs the private slots in the order declared, with init before and cleanup after each
// run. A slot whose name ends in _data fills the table for the slot of the same name, which then
// runs once per row, again with init and cleanup around each row.
class tst_frmPhone : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowTexts_data();
    void rowTexts();
    void search_data();
    void search();
    void saveLookup_data();
    void saveLookup();
    void userEditsSavesAddsAndDeletes();
    void longTextsAreKeptAsShown();
    void viewsChangeOnlyTheListShown();
    void commandsWithoutARowSayWhy();
    void failedWriteIsReportedAndListKept();
    void fileOfUnknownLayoutClosesTheWindow();
    void hiddenDriveUpdatesOrAddsWithoutShowing();
    void keyFilters();
    void lettersTheFileCannotHoldAreRefused();
    void ctrlShortcutsActOnRelease();
    void closingShowsTheOpener_data();
    void closingShowsTheOpener();
    void editedContactIsAskedAboutOnClose_data();
    void editedContactIsAskedAboutOnClose();
    void closingCopiesTheSettingsToTheFlashDrive();
    void estimateCommandShowsItsSaveByView();
    void sendEmailGoesThroughTheHook();
    void mapAndHelp();
    void dateBox();
    void tooSmallAScreenClosesTheWindow();
    void formSize_data();
    void formSize();

private:
    // Holds Customer.dat, error.log and the settings file of the running test, and is reset by
    // init.
    TempFolder m_dir;
    // Kept as a member so that the offline answer lasts for the whole run. A test that needs a
    // connection constructs its own probe, as mapAndHelp does.
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    // Returns the shown window, or null when the form refused to load, so callers check it before
    // use. The pointer is not owned by the caller, and it dangles once the window is closed and
    // its deferred delete has run.
    frmPhone *open();
};

void tst_frmPhone::initTestCase()
{
    // Makes the network look absent from the start, so that no result depends on the connection of
    // the machine running the tests.
    m_offline = std::make_unique<Net::FakeConnectionProbe>(false);
}

void tst_frmPhone::init()
{
    // The folder has to be renewed before its path is handed on. If this check fails, QtTest skips
    // the test function, so no test runs on the files of the one before.
    QVERIFY(m_dir.reset());
    useAddressBookFolder(m_dir.path());
    gAddressBookCaller.clear();
    // These three values show up in expected texts: the provider in the map button's tip, and the
    // city and state in the address that mapAndHelp expects when the City and State boxes are
    // empty.
    gMapProvider = "Google";
    gDefaultCity = "Sacramento";
    gMapStateText = "CA";
}

void tst_frmPhone::cleanup()
{
    Forms::unloadAll();
    // The hook set by sendEmailGoesThroughTheHook captures that test's local variables by
    // reference. They are gone once it returns, so the hook must not outlive the test.
    frmPhone::setEmailHook({});
}

frmPhone *tst_frmPhone::open()
{
    // Opens the window as if called from the estimate, whose form name is TEGDESK. Tests that need
    // another opener, or a window that is never shown, call ShowFrom or Load themselves.
    frmPhone *w = frmPhone::ShowFrom("TEGDESK");
    if (w)
        (void)QTest::qWaitForWindowExposed(w);
    return w;
}

void tst_frmPhone::rowTexts_data()
{
    // View numbers follow the option buttons: 0 lists category C, 1 lists L, 2 lists S and 3 lists
    // P. Each view lists only its own category, and only records whose name field is not blank.
    QTest::addColumn<CustomerRecord>("record");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("row");   // empty: not listed
    const CustomerRecord tremblay = contact("L", "Tremblay ", "", "41 Alder Ct");
    // The name part is last name, blank, first name, so an empty first name leaves a blank before
    // the comma: "Tremblay" + " " + "" + ", " + "41 Alder Ct".
    QTest::newRow("last name, no first name") << tremblay << 1 << "Tremblay , 41 Alder Ct";
    QTest::newRow("L not in company view") << tremblay << 0 << "";
    CustomerRecord harbor = contact("C", "", "", "760 Quay St  ", " Harbor Shingle Co");
    QTest::newRow("company trimmed") << harbor << 0 << "Harbor Shingle Co, 760 Quay St";
    CustomerRecord inner = contact("P", "  Roy", "Al", " 7  Bay Rd ");
    // The last name loses its leading blanks, but the street loses only its trailing ones. " 7
    // Bay Rd " becomes " 7  Bay Rd", and after ", " that gives two blanks before the 7.
    QTest::newRow("personal keeps the street's inner blanks") << inner << 3 << "Roy Al,  7  Bay Rd";
    CustomerRecord supplier = contact("S", "", "", "1 Mill", "ABC Supply");
    QTest::newRow("supplier") << supplier << 2 << "ABC Supply, 1 Mill";
    supplier.Company = "  ";
    QTest::newRow("supplier without company") << supplier << 2 << "";
    QTest::newRow("L without last name") << contact("L", " ", "Ann", "1 A St") << 1 << "";
    CustomerRecord deleted = tremblay;
    // Only the flag differs from the listed record above, so a failure here points at the deleted
    // check alone. The same variable is reused below with a blank flag, which counts as live.
    deleted.Deleted = "Y";
    QTest::newRow("deleted Y") << deleted << 1 << "";
    deleted.Deleted = " ";
    QTest::newRow("deleted blank is live") << deleted << 1 << "Tremblay , 41 Alder Ct";
    QTest::newRow("blank category") << contact(" ", "Smith", "Jo", "1 St") << 1 << "";
    QTest::newRow("lower-case category") << contact("l", "Smith", "Jo", "1 St") << 1 << "";
    QTest::newRow("no such view") << tremblay << 4 << "";
}

void tst_frmPhone::rowTexts()
{
    QFETCH(CustomerRecord, record);
    QFETCH(int, view);
    QFETCH(QString, row);
    // Through the file, so the stored bytes are what is judged.
    writeFile({record});
    // Record numbers start at 1, so this is the single record just written.
    const CustomerRecord read = CustomerFile().Read(1);
    // An empty expected row means the record must not be listed. RowText is then not checked,
    // because its result for an unlisted record is not part of the rule.
    QCOMPARE(frmPhone::Listed(read, view), !row.isEmpty());
    if (!row.isEmpty())
        QCOMPARE(frmPhone::RowText(read, view), row);
}

void tst_frmPhone::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    // Rows are Aldridge 0, Brisco 1 and bryant 2. "br" fits both Brisco and bryant and takes the
    // first of them; "bry" moves on to 2. Case does not count, and a text that starts no row, such
    // as "brx", leaves nothing selected.
    QTest::newRow("br") << "br" << 1;
    QTest::newRow("bry") << "bry" << 2;
    QTest::newRow("BRY upper") << "BRY" << 2;
    QTest::newRow("brx") << "brx" << -1;
    QTest::newRow("a") << "a" << 0;
}

void tst_frmPhone::search()
{
    QFETCH(QString, typed);
    QFETCH(int, index);
    // The view is not set here, so the window opens in the last-name view and the two companies of
    // the sample book are left out of the rows.
    writeFile(sampleBook());
    frmPhone *w = open();
    QVERIFY(w);
    QCOMPARE(rows(*w), QStringList({"Aldridge Ann, 1 A St", "Brisco Tom, 2 B St", "bryant Lee, 3 C St"}));
    // Typed key by key, so the search runs after each letter. For "brx" the selection found for
    // "br" has to be taken back when the x arrives.
    QTest::keyClicks(w->txtFind, typed);
    QCOMPARE(w->lstEmployee->ListIndex(), index);
    // Selecting shows nothing yet.
    QCOMPARE(w->txtLastName->Text(), QString());
}

void tst_frmPhone::saveLookup_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("selected");   // row selected before Save, or empty
    QTest::addColumn<QStringList>("typed");  // company or last, first, street
    QTest::addColumn<QString>("rewritten");  // row whose record is rewritten; empty: added
    // Lookup compares the whole company name, trimmed and without regard to case. "acme "
    // therefore finds Acme, record 5, and passes over Acme Roofing, although that one comes first
    // both in the file and in the list.
    QTest::newRow("company exact") << 0 << "" << QStringList{"acme "} << "Acme, 9 Elm";
    QTest::newRow("prefix of a longer company is not it")
        << 0 << "" << QStringList{"Acme Roof"} << "";
    QTest::newRow("longer company") << 0 << "" << QStringList{"Acme Roofing"} << "Acme Roofing, 5 Oak";
    // The list holds one empty string and is not itself empty, because saveLookup reads typed[0]
    // in the company view.
    QTest::newRow("empty company matches nothing") << 0 << "" << QStringList{""} << "";
    QTest::newRow("name, first, street case ignored")
        << 1 << "" << QStringList{"BRISCO", "tom", "2 b st"} << "Brisco Tom, 2 B St";
    QTest::newRow("other street is another contact")
        << 1 << "" << QStringList{"Brisco", "Tom", "2 B St Apt 1"} << "";
    QTest::newRow("a last name that ends alike is another")
        << 1 << "" << QStringList{"risco", "Tom", "2 B St"} << "";
    QTest::newRow("selected row that matches stays")
        << 1 << "Aldridge Ann, 1 A St" << QStringList{"Aldridge", "Ann", "1 A St"} << "Aldridge Ann, 1 A St";
    // The typed text equals Aldridge, which is record 2, but bryant was shown for editing, so
    // record 1 is rewritten. The loop at the end of saveLookup then proves that record 2 kept its
    // blank City.
    QTest::newRow("a shown contact typed over as another stays in its own record")
        << 1 << "bryant Lee, 3 C St" << QStringList{"Aldridge", "Ann", "1 A St"} << "bryant Lee, 3 C St";
}

void tst_frmPhone::saveLookup()
{
    QFETCH(int, view);
    QFETCH(QString, selected);
    QFETCH(QStringList, typed);
    QFETCH(QString, rewritten);
    writeFile(sampleBook());
    // Has to be set before open, since the window picks its view and fills its list while loading.
    gAddressBookView = qint16(view);
    frmPhone *w = open();
    QVERIFY(w);
    const int before = CustomerFile().RecordCount();
    const QStringList rowsBefore = rows(*w);
    if (!selected.isEmpty()) {
        // Selecting a row only highlights it. The update call below is what puts the contact in
        // the boxes and so ties the following Save to that record.
        w->lstEmployee->setListIndex(rowOf(*w, selected));
        QVERIFY(w->update());
    }
    if (view == 0) {
        w->txtCompany->setText(typed[0]);
        w->txtLastName->setText("Filled");   // Save needs a name
    } else {
        w->txtLastName->setText(typed[0]);
        w->txtFirstName->setText(typed[1]);
        w->txtStreet->setText(typed[2]);
    }
    // City takes no part in the lookup, so it can mark the record that was written without
    // affecting which one is found.
    w->txtCity->setText("Changed City");
    int expectedRecord = -1;
    if (!rewritten.isEmpty())
        expectedRecord = w->lstEmployee->ItemData(rowOf(*w, rewritten));
    click(w->cmdSave);
    const QList<CustomerRecord> all = CustomerFile().ReadAll();
    if (rewritten.isEmpty()) {
        QCOMPARE(all.size(), before + 1);
        QCOMPARE(all.last().City.trimmed(), QString("Changed City"));
        QCOMPARE(gAddressBookAction, QString("A"));
    } else {
        QCOMPARE(all.size(), before);
        QCOMPARE(all[expectedRecord - 1].City.trimmed(), QString("Changed City"));
        QCOMPARE(gAddressBookAction, QString("U"));
        // After an update the selection is cleared, unlike after an add, where the new row is
        // selected.
        QCOMPARE(w->lstEmployee->ListIndex(), -1);
        QCOMPARE(rows(*w).size(), rowsBefore.size());
    }
    // Checks the records that existed before the save, except the one expected to change. An added
    // record sits at index before and is not reached. With expectedRecord at -1 no record is
    // skipped.
    for (int n = 0; n < before; ++n)
        if (n + 1 != expectedRecord)
            QVERIFY(all[n].City.trimmed().isEmpty());
}

void tst_frmPhone::userEditsSavesAddsAndDeletes()
{
    writeFile(sampleBook());
    // Fixes today's date for the New command, which fills the date box. The text has no leading
    // zeros: 3/7/2011.
    Clock::FixedClock clock(QDateTime(QDate(2011, 3, 7), QTime(9, 0)));
    frmPhone *w = open();
    QVERIFY(w);
    QVERIFY(w->optLastName->Value());
    QVERIFY(w->cmdInsert->isEnabled());

    // Find Brisco, Edit, change the phone and notes, Save.
    QTest::keyClicks(w->txtFind, "bri");
    click(w->cmdEdit);
    QCOMPARE(w->txtLastName->Text(), QString("Brisco"));
    QCOMPARE(w->txtStreet->Text(), QString("2 B St"));
    // The tip is built from the contact's address. Brisco has no city, so the text ends at the
    // comma after the street.
    QCOMPARE(w->cmdMap->ToolTipText(), QString("Get a map to:\r\n2 B St,"));
    QTest::keyClicks(w->txtPhone, "555-0101");
    // Keys go to whatever widget has the focus after this call, not to txtNotes itself, so the
    // test does not need to know which widget inside the box does the editing.
    w->txtNotes->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "roof");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "gutters");
    click(w->cmdSave);
    // "bri" picked row 1, but Brisco is the third record in the file, so the edit has to land in
    // record 3.
    CustomerRecord stored = CustomerFile().Read(3);
    QCOMPARE(stored.Phone.trimmed(), QString("555-0101"));
    // The Return key is stored as carriage return and line feed, two characters of the notes
    // field.
    QCOMPARE(stored.Notes.trimmed(), QString("roof\r\ngutters"));
    QCOMPARE(stored.Category, QString("L"));
    QCOMPARE(w->lstEmployee->ListIndex(), -1);

    // New + Save adds record 6 and selects its row.
    click(w->cmdNew);
    QCOMPARE(w->txtDate->Text(), QString("3/7/2011"));
    QCOMPARE(w->txtLastName->Text(), QString());
    QTest::keyClicks(w->txtLastName, "Carver");
    QTest::keyClicks(w->txtFirstName, "Mo");
    QTest::keyClicks(w->txtStreet, "8 D St");
    click(w->cmdSave);
    QCOMPARE(CustomerFile().RecordCount(), 6);
    QCOMPARE(CustomerFile().Read(6).EntryDate.trimmed(), QString("3/7/2011"));
    QCOMPARE(w->lstEmployee->Text(), QString("Carver Mo, 8 D St"));
    QCOMPARE(w->lstEmployee->ItemData(w->lstEmployee->ListIndex()), 6);

    // Delete the selected contact: one byte changes.
    const QByteArray before = fileBytes(CustomerFile::DefaultPath());
    click(w->cmdDelete);
    QByteArray want = before;
    // Records are 869 bytes long and the deleted flag is the byte at offset 213. Record 6 starts
    // at 5 * 869 = 4345, so the byte that changes is 4558. Deleting moves and shortens nothing, so
    // the other record numbers stay valid.
    want[5 * 869 + 213] = 'Y';
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), want);
    QVERIFY(!rows(*w).contains("Carver Mo, 8 D St"));
    QCOMPARE(w->lstEmployee->ListIndex(), -1);
    QCOMPARE(w->txtLastName->Text(), QString());
    // The action is back to "A", so a Save after a delete adds a contact and does not rewrite the
    // deleted one.
    QCOMPARE(gAddressBookAction, QString("A"));
}

// Each box takes only what its field in Customer.dat holds: what is shown
// is what is saved, notes with their line breaks included.
void tst_frmPhone::longTextsAreKeptAsShown()
{
    writeFile(sampleBook());
    frmPhone *w = open();
    QVERIFY(w);
    click(w->cmdNew);
    // Pairs each box with the number of characters it must accept. For the boxes whose stored text
    // is compared below, that number is the full width of the field, so the text comes back
    // without padding and needs no trimming.
    const std::pair<TextBox *, int> widths[] = {
        {w->txtCompany, 25}, {w->txtLastName, 25}, {w->txtFirstName, 20}, {w->txtStreet, 45}, {w->txtCity, 25},
        {w->txtState, 3},    {w->txtZip, 12},      {w->txtPhone, 21},     {w->txtWPhone, 35}, {w->txtCell, 35},
        {w->txtPager, 35},   {w->txtFax, 35},      {w->txtEmail, 35}};
    // The home phone keeps its own shorter limit of 21 typed characters.
    const QList<TextBox *> phones{w->txtPhone, w->txtWPhone, w->txtCell, w->txtPager, w->txtFax};
    for (const auto &[box, width] : widths) {
        // Types three characters more than fit, so the last three must be dropped. Phone boxes get
        // digits and the others a letter.
        QTest::keyClicks(box, QString(width + 3, QLatin1Char(phones.contains(box) ? '5' : 'k')));
        QVERIFY2(box->Text().size() == width, qPrintable(box->objectName() + ": " + box->Text()));
    }
    w->txtNotes->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QString(240, QLatin1Char('n')));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QString(20, QLatin1Char('m')));
    // The line break counts as two characters, so 240 + 2 leaves room for 8 of the 20 letters
    // typed after it: 250 in all.
    const QString notes = QString(240, QLatin1Char('n')) + "\r\n" + QString(8, QLatin1Char('m'));
    QCOMPARE(w->txtNotes->Text(), notes);
    click(w->cmdSave);
    // The new contact is the last record, since adding appends to the file.
    const CustomerRecord stored = CustomerFile().Read(CustomerFile().RecordCount());
    QCOMPARE(stored.LastName, w->txtLastName->Text());
    QCOMPARE(stored.Street, w->txtStreet->Text());
    QCOMPARE(stored.Email, w->txtEmail->Text());
    QCOMPARE(stored.Notes, notes);
}

void tst_frmPhone::viewsChangeOnlyTheListShown()
{
    QList<CustomerRecord> book = sampleBook();
    // These become records 6 and 7, so the contacts saved further down are records 8 and 9.
    book << contact("S", "", "", "1 Mill", "ABC Supply") << contact("P", "Mom", "", "Home");
    writeFile(book);
    // Save-by mode and view both start at 2, so the later checks can show that changing the view
    // moves one and leaves the other.
    gSaveByMode = 2;
    gAddressBookView = 2;
    frmPhone *w = open();
    QVERIFY(w);
    QVERIFY(w->optSupplier->Value());
    QCOMPARE(rows(*w), QStringList{"ABC Supply, 1 Mill"});
    QVERIFY(!w->cmdInsert->isEnabled());

    click(w->optCompany);
    // Rows are sorted by their whole text, and a blank comes before a comma. "Acme Roofing, 5 Oak"
    // therefore stands ahead of "Acme, 9 Elm".
    QCOMPARE(rows(*w), QStringList({"Acme Roofing, 5 Oak", "Acme, 9 Elm"}));
    QVERIFY(w->cmdInsert->isEnabled());
    click(w->optPersonal);
    QCOMPARE(rows(*w), QStringList{"Mom , Home"});
    QCOMPARE(gAddressBookView, qint16(3));
    // Saving in the personal view files the contact as "P".
    click(w->cmdNew);
    QTest::keyClicks(w->txtLastName, "Aunt");
    click(w->cmdSave);
    QCOMPARE(CustomerFile().Read(8).Category, QString("P"));
    // The estimate's save-by mode is not the address book's.
    QCOMPARE(gSaveByMode, qint16(2));
    click(w->optLastName);
    QCOMPARE(gSaveByMode, qint16(2));

    // A contact saved with a company but no last name in the last-name view
    // is listed at once, and not after the list is loaded again.
    click(w->cmdNew);
    QTest::keyClicks(w->txtCompany, "Solo Co");
    click(w->cmdSave);
    // With no last name, first name or street, only the comma of the row is left. Save adds the
    // row directly, but loading the list applies the last-name rule and leaves the record out.
    // Switching the view away and back forces that load.
    QVERIFY(rows(*w).contains(","));
    QCOMPARE(CustomerFile().Read(9).Category, QString("L"));
    click(w->optCompany);
    click(w->optLastName);
    QVERIFY(!rows(*w).contains(","));
}

void tst_frmPhone::commandsWithoutARowSayWhy()
{
    writeFile(sampleBook());
    frmPhone *w = open();
    QVERIFY(w);
    ScriptedMessageBoxes boxes;
    // Taken before the commands so that the file can be compared byte for byte afterwards: none of
    // the four may write.
    const QByteArray before = fileBytes(CustomerFile::DefaultPath());
    click(w->cmdEdit);
    click(w->cmdDelete);
    click(w->cmdInsert);
    // Save with both names empty does nothing and says nothing.
    click(w->cmdSave);
    // Four commands were clicked but three messages came, in the order of the clicks. The silent
    // one is Save.
    QCOMPARE(boxes.asked().size(), 3);
    QCOMPARE(boxes.asked()[0].prompt, QString("Select record from the list"));
    QCOMPARE(boxes.asked()[0].title, QString("No record selected"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbInformation);
    QCOMPARE(boxes.asked()[1].prompt, QString("Select record to delete"));
    QCOMPARE(boxes.asked()[1].title, QString("Delete"));
    QCOMPARE(boxes.asked()[2].prompt, QString("You must select a record"));
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), before);
    QCOMPARE(gAddressBookAction, QString("A"));
}

void tst_frmPhone::failedWriteIsReportedAndListKept()
{
    // The process folder takes no new file, root or not.
    gMyPath = "/proc/self";
    ScriptedMessageBoxes boxes;
    // Uses Load and not open, so the window is never shown, and Save is called through its handler
    // because there is nothing visible to click.
    frmPhone *w = frmPhone::Load();
    QVERIFY(w);
    boxes.push(MsgBoxResult::OK);
    w->txtLastName->setText("Lost");
    w->cmdSave_Click();
    // The contact must not appear in the list when its write failed, or the user would take it for
    // saved.
    QCOMPARE(rows(*w), QStringList());
    QVERIFY(!boxes.asked().isEmpty());
    QVERIFY(boxes.asked().last().prompt.contains("75"));
    // The log is written to the test's own folder although gMyPath now points elsewhere.
    QVERIFY(QFile::exists(m_dir.filePath("error.log")));
}

void tst_frmPhone::fileOfUnknownLayoutClosesTheWindow()
{
    // A usable file is made of whole records of 869 bytes, and 100 bytes cannot be that. The load
    // has to be refused and the file left as it is, both for the user and for the estimate's
    // hidden save.
    putFile(CustomerFile::DefaultPath(), QByteArray(100, 'z'));
    ScriptedMessageBoxes boxes;
    QVERIFY(!frmPhone::ShowFrom("TEGDESK"));
    QVERIFY(!IsFormLoaded("frmPhone"));
    QCOMPARE(boxes.asked().size(), 1);
    gSavingEstimate = true;
    QVERIFY(!frmPhone::Load());
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), QByteArray(100, 'z'));
}

void tst_frmPhone::hiddenDriveUpdatesOrAddsWithoutShowing()
{
    writeFile(sampleBook());
    // With this flag on, Load neither shows the window nor fills the list, and the view comes from
    // gSaveByMode. It has to be set before Load.
    gSavingEstimate = true;
    gSaveByMode = 1;
    gAddressBookView = 0;   // the estimate's mode decides while it saves
    frmPhone *w = frmPhone::Load();
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->cmdMap->ToolTipText(), QString("Open Online Google Map"));   // no first-load work
    // The save reads no list: it lists the one contact it looks up.
    QCOMPARE(rows(*w), QStringList());
    QCOMPARE(gAddressBookAction, QString("A"));
    w->txtLastName->setText("aldridge");
    w->txtFirstName->setText("Ann");
    w->txtStreet->setText("1 A St");
    // Looks up the contact typed into the boxes, ignoring case. When found, it becomes the only
    // row, is selected, and the action turns from "A" to "U", so the next Save rewrites it.
    w->SelectAddressBookEntry();
    QCOMPARE(rows(*w), QStringList{"Aldridge Ann, 1 A St"});
    QCOMPARE(w->lstEmployee->ListIndex(), 0);
    QCOMPARE(gAddressBookAction, QString("U"));
    w->clickCommandButtons("Update");
    QCOMPARE(w->txtFirstName->Text(), QString("Ann"));
    w->txtCity->setText("Fresno");
    w->clickCommandButtons("Save");
    // Aldridge is record 2. The count of 5 below shows that the record was rewritten and not added
    // again.
    QCOMPARE(CustomerFile().Read(2).City.trimmed(), QString("Fresno"));
    QCOMPARE(CustomerFile().RecordCount(), 5);

    w->clickCommandButtons("New");
    w->txtLastName->setText("Zane");
    w->txtStreet->setText("4 Z St");
    w->clickCommandButtons("Save");
    // An unknown command name is ignored; the count stays at the 6 reached by the Save before it.
    w->clickCommandButtons("Bogus");
    QCOMPARE(CustomerFile().RecordCount(), 6);
    QCOMPARE(CustomerFile().Read(6).LastName.trimmed(), QString("Zane"));
    QVERIFY(!w->isVisible());
    // Closing during a save shows no other window.
    gAddressBookCaller = "frmMain";
    w->close();
    // A normal close shows the caller and clears this name. Here it is still set, which shows that
    // the closing code did not go looking for an opener.
    QCOMPARE(gAddressBookCaller, QString("frmMain"));
}

void tst_frmPhone::keyFilters()
{
    frmPhone *w = open();
    QVERIFY(w);
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtCompany, "A?b*c:d");
    QCOMPARE(w->txtCompany->Text(), QString("Abcd"));
    // One message for each refused key: ?, * and :. The letters around them still arrive, so the
    // text is "Abcd".
    QCOMPARE(boxes.asked().size(), 3);
    QCOMPARE(boxes.asked()[0].prompt, QString(" These symbols not allowed:  (<) (>) (:) (/) (\\) (?) (*)      "));
    QCOMPARE(boxes.asked()[0].title, QString("Invalid entry"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
    QTest::keyClicks(w->txtZip, "9/1|");
    QCOMPARE(w->txtZip->Text(), QString("91|"));
    QTest::keyClicks(w->txtEmail, "a/b?c");
    QCOMPARE(w->txtEmail->Text(), QString("a/b?c"));
    // Pasted text is not filtered.
    QGuiApplication::clipboard()->setText("x?y");
    w->txtCompany->setFocus();
    QTest::keyClick(w->txtCompany, Qt::Key_End);
    w->txtCompany->paste();
    QCOMPARE(w->txtCompany->Text(), QString("Abcdx?y"));
    // The three from the company box and one for the slash in the zip box. Neither the e-mail box,
    // which accepts / and ?, nor the paste added another.
    QCOMPARE(boxes.asked().size(), 4);

    // The phone box takes 21 typed characters; Backspace still corrects it.
    QTest::keyClicks(w->txtPhone, "1234567890123456789012345");
    QCOMPARE(w->txtPhone->Text(), QString("123456789012345678901"));
    QTest::keyClick(w->txtPhone, Qt::Key_Backspace);
    // Backspace left 20 characters, so the X fills the last place and the Y is refused. Home and
    // Delete then take the leading 1 away, which shows that editing keys still work in a full box.
    QTest::keyClicks(w->txtPhone, "XY");
    QCOMPARE(w->txtPhone->Text(), QString("12345678901234567890X"));
    QTest::keyClick(w->txtPhone, Qt::Key_Home);
    QTest::keyClick(w->txtPhone, Qt::Key_Delete);
    QCOMPARE(w->txtPhone->Text(), QString("2345678901234567890X"));
}

// Customer.dat holds 8-bit text: a letter without a byte there is refused
// in every contact box, typed or pasted, with the box's tip saying why; a
// letter it holds ("ë") is stored as its byte and read back in a new run.
void tst_frmPhone::lettersTheFileCannotHoldAreRefused()
{
    frmPhone *w = open();
    QVERIFY(w);
    click(w->cmdNew);
    QTest::keyClicks(w->txtLastName, "Wa");
    // Sent through a helper as U+0142, a letter with no byte in the file's 8-bit text. The letters
    // typed before and after it stay, giving "Walesa".
    typeLetters(w->txtLastName, QStringLiteral("\u0142"));
    QCOMPARE(w->txtLastName->Text(), QString("Wa"));
    QCOMPARE(QToolTip::text(), CodePageGuard::tip(QStringLiteral("\u0142")));
    QTest::keyClicks(w->txtLastName, "lesa");
    QTest::keyClicks(w->txtFirstName, "Zo");
    typeLetters(w->txtFirstName, QStringLiteral("\u00EB"));
    QCOMPARE(w->txtFirstName->Text(), QStringLiteral("Zo\u00EB"));
    // A paste holding one such letter is refused whole, in the notes too.
    for (TextBox *box : {w->txtStreet, w->txtNotes}) {
        QVERIFY(pasteIsRefused(box, QStringLiteral("1 Gda\u0144sk St"), QStringLiteral("\u0144")));
    }
    pasteInto(w->txtStreet, "1 Gdansk St");
    click(w->cmdSave);

    QCOMPARE(CustomerFile().RecordCount(), 1);
    const QByteArray record = fileBytes(CustomerFile::DefaultPath());
    // Fields have fixed places and are padded with blanks: last name at 13 for 25 bytes, first
    // name at 38 for 20, street at 58 for 45, notes at 354 for 250. The accented letter takes one
    // byte, so the padding still fills the field exactly.
    QCOMPARE(record.mid(13, 25), QByteArray("Walesa").leftJustified(25, ' '));
    QCOMPARE(record.mid(38, 20), QByteArray("Zo\xEB").leftJustified(20, ' '));
    QCOMPARE(record.mid(58, 45), QByteArray("1 Gdansk St").leftJustified(45, ' '));
    QCOMPARE(record.mid(354, 250), QByteArray(250, ' '));
    // Unloading first makes open load a new window, so the row below comes from the file and not
    // from what was left in memory.
    Forms::unloadAll();
    w = open();
    QVERIFY(w);
    QCOMPARE(rows(*w), QStringList{QStringLiteral("Walesa Zo\u00EB, 1 Gdansk St")});
}

void tst_frmPhone::ctrlShortcutsActOnRelease()
{
    writeFile(sampleBook());
    frmPhone *w = open();
    QVERIFY(w);
    QTest::keyClicks(w->txtFind, "ald");
    // Press and release are sent apart to show that the press alone does nothing and the command
    // runs on the release. The keyClick calls below send both.
    QTest::keyPress(w->txtFind, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(w->txtLastName->Text(), QString());
    QTest::keyRelease(w->txtFind, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(w->txtLastName->Text(), QString("Aldridge"));
    QCOMPARE(w->txtFind->Text(), QString("ald"));   // the box did not act on Ctrl+E

    // Ctrl with Shift is not a shortcut.
    QTest::keyClick(w->txtCity, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->txtLastName->Text(), QString("Aldridge"));
    QTest::keyClick(w->txtCity, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w->txtLastName->Text(), QString());
    QTest::keyClicks(w->txtLastName, "Keyed");
    QTest::keyClick(w->txtLastName, Qt::Key_S, Qt::ControlModifier);
    // Five sample contacts and the one saved by Ctrl+S. Ctrl+N had cleared the form, so Save added
    // a record and left Aldridge alone.
    QCOMPARE(CustomerFile().RecordCount(), 6);

    // Ctrl+I does nothing where Insert Into Estimate is disabled.
    click(w->optPersonal);
    QTest::keyClick(w->lstEmployee, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(w->isVisible());
    QTest::keyClick(w->lstEmployee, Qt::Key_X, Qt::ControlModifier);
    // A closed window is removed by a deferred delete, which otherwise waits for the event loop.
    // Running it here makes the check below see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmPhone"));
}

void tst_frmPhone::closingShowsTheOpener_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("byEsc");
    // Gives the name passed to ShowFrom, the window that must appear, and whether to leave by Esc
    // or by Exit. An unknown or empty name falls back to the estimate, TEGDESK.
    QTest::newRow("e-mail window, Exit") << "frmMain" << "frmMain" << false;
    QTest::newRow("detail cost, Esc") << "frmDetailCost" << "frmDetailCost" << true;
    QTest::newRow("per-square costing, Exit") << "frmPricePerSqCosting" << "frmPricePerSqCosting" << false;
    QTest::newRow("estimate, Esc") << "TEGDESK" << "TEGDESK" << true;
    QTest::newRow("anyone else is the estimate") << "" << "TEGDESK" << false;
}

void tst_frmPhone::closingShowsTheOpener()
{
    QFETCH(QString, caller);
    QFETCH(QString, shown);
    QFETCH(bool, byEsc);
    for (const char *name : {"frmMain", "frmDetailCost", "frmPricePerSqCosting", "TEGDESK"}) {
        // Plain hidden widgets are enough, because openers are found by their registered object
        // name. All four are registered, so showing the wrong one would be noticed.
        auto *other = new QWidget;
        other->setObjectName(name);
        Forms::registerForm(other);
    }
    frmPhone *w = frmPhone::ShowFrom(caller);
    QVERIFY(w);
    if (byEsc)
        QTest::keyClick(w->txtCity, Qt::Key_Escape);
    else
        click(w->cmdExit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmPhone"));
    QVERIFY(Forms::find(shown)->isVisible());
    for (const char *name : {"frmMain", "frmDetailCost", "frmPricePerSqCosting", "TEGDESK"})
        if (shown != QLatin1String(name))
            QVERIFY(!Forms::find(name)->isVisible());
    // The name is cleared on close, so it cannot decide which window a later close shows.
    QCOMPARE(gAddressBookCaller, QString());
}

void tst_frmPhone::editedContactIsAskedAboutOnClose_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<int>("answer");
    const std::pair<const char *, MsgBoxResult> answers[] = {
        {"Cancel", MsgBoxResult::Cancel}, {"No", MsgBoxResult::No}, {"Yes", MsgBoxResult::Yes}};
    // Two ways to close times three answers gives six rows, named like "close box, No".
    for (bool box : {false, true})
        for (const auto &[name, a] : answers)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(box ? "close box" : "Exit", name))) << box << int(a);
}

// A contact typed over and not saved is asked about once by Exit and by the
// close box; an untouched one closes without a word.
void tst_frmPhone::editedContactIsAskedAboutOnClose()
{
    QFETCH(bool, byCloseBox);
    QFETCH(int, answer);
    writeFile(sampleBook());
    const QByteArray before = fileBytes(CustomerFile::DefaultPath());
    // A QPointer turns null when the window is deleted. The test closes the window and goes on, so
    // a plain pointer could not be tested afterwards.
    QPointer<frmPhone> w = open();
    QVERIFY(w);
    QTest::keyClicks(w->txtFind, "bri");
    click(w->cmdEdit);
    {
        ScriptedMessageBoxes none;
        w->close(); // shown, not typed over
        QVERIFY(none.asked().isEmpty());
    }
    // Finishes the first window before the next open, so that the second round starts with a new
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = open();
    QTest::keyClicks(w->txtFind, "bri");
    click(w->cmdEdit);
    QTest::keyClicks(w->txtPhone, "555-0101");
    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    if (byCloseBox)
        w->windowHandle()->close();
    else
        click(w->cmdExit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exit also ends in closing the window, so asking in both places would show up here as two
    // messages.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to Address Book ?"));
    const bool cancelled = answer == int(MsgBoxResult::Cancel);
    QCOMPARE(IsFormLoaded("frmPhone"), cancelled);
    if (cancelled) {
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->txtPhone->Text(), QStringLiteral("555-0101"));
    }
    if (answer == int(MsgBoxResult::Yes))
        QCOMPARE(CustomerFile().Read(3).Phone.trimmed(), QStringLiteral("555-0101"));
    else
        QCOMPARE(fileBytes(CustomerFile::DefaultPath()), before);
}

void tst_frmPhone::closingCopiesTheSettingsToTheFlashDrive()
{
    QTemporaryDir drives;
    // Describes two drives as folders: a fixed ext4 disk and a removable vfat drive. Only the
    // second one has a FileBackups folder, and that is where the copy is expected.
    Volume disk;
    disk.root = drives.path() + "/C";
    disk.fileSystemType = "ext4";
    disk.ready = true;
    // The LL suffix is needed: 1 << 40 would overflow a 32-bit int.
    disk.freeBytes = 1LL << 40;
    Volume flash = disk;
    flash.root = drives.path() + "/E";
    flash.fileSystemType = "vfat";
    flash.removable = true;
    flash.freeBytes = 9000000;
    QDir().mkpath(disk.root);
    QDir().mkpath(flash.root + "/FileBackups");
    Volumes::FakeVolumes fake({disk, flash});
    putFile(m_dir.filePath("Appsettings.ini"), "[Options]\r\n");
    const QString copy = flash.root + "/FileBackups/Appsettings.ini";

    // The switch is off for the first close, so no copy may appear. The second close, with it on,
    // then shows that the switch alone makes the difference.
    gAutoFlashDataUpdates = false;
    click(open()->cmdExit);
    QVERIFY(!QFile::exists(copy));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gAutoFlashDataUpdates = true;
    click(open()->cmdExit);
    // Turned off before the comparison, because a failing QCOMPARE leaves the function at once and
    // would leave the switch on for later tests.
    gAutoFlashDataUpdates = false;
    QCOMPARE(fileBytes(copy), QByteArray("[Options]\r\n"));
    // The settings file itself is not written.
    QCOMPARE(fileBytes(m_dir.filePath("Appsettings.ini")), QByteArray("[Options]\r\n"));
}

void tst_frmPhone::estimateCommandShowsItsSaveByView()
{
    writeFile(sampleBook());
    auto *desk = new QWidget;
    desk->setObjectName("TEGDESK");
    Forms::registerForm(desk);
    desk->show();
    // The two globals disagree on purpose: mode 0 is the company view and view 3 the personal one.
    // Opened from the estimate, the window has to follow the mode.
    gSaveByMode = 0;
    gAddressBookView = 3;   // what a costing window left shown
    frmPhone *w = frmPhone::OpenFromEstimate(desk);
    QVERIFY(w);
    QVERIFY(w->optCompany->Value());
    QCOMPARE(rows(*w), QStringList({"Acme Roofing, 5 Oak", "Acme, 9 Elm"}));
    QVERIFY(!desk->isVisible());
    QVERIFY(w->isVisible());
    click(w->cmdExit);
    QVERIFY(desk->isVisible());

    // A file the address book cannot use leaves the estimate shown.
    putFile(CustomerFile::DefaultPath(), "junk");
    ScriptedMessageBoxes boxes;
    // Removes the closed window first, so that the next call loads a new one and has to read the
    // unusable file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPhone::OpenFromEstimate(desk));
    QVERIFY(desk->isVisible());
}

void tst_frmPhone::sendEmailGoesThroughTheHook()
{
    frmPhone *w = open();
    QVERIFY(w);
    ScriptedMessageBoxes boxes;
    click(w->cmdEmail);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("Please enter a Email address"));
    w->txtEmail->setText("ann@example.com");
    click(w->cmdEmail);   // no e-mail window: nothing opens
    QVERIFY(w->isVisible());
    QString to;
    QWidget *owner = nullptr;
    // Takes the place of the e-mail window and records what it is given: the address from the box,
    // and the contact window as owner. The window hides itself once a hook has taken the message.
    frmPhone::setEmailHook([&](const QString &recipient, QWidget *o) { to = recipient, owner = o; });
    click(w->cmdEmail);
    QCOMPARE(to, QString("ann@example.com"));
    QCOMPARE(owner, w);
    QCOMPARE(gEmailCallingForm, QString("frmPhone"));
    QVERIFY(!w->isVisible());
}

void tst_frmPhone::mapAndHelp()
{
    frmPhone *w = open();
    QVERIFY(w);
    QCOMPARE(w->cmdMap->ToolTipText(), QString("Get an online Google map"));
    Shell::RecordingShell shell;
    ScriptedMessageBoxes boxes;
    w->txtStreet->setText("12 Oak St");
    w->txtZip->setText("95814");
    click(w->cmdMap);
    QCOMPARE(shell.opened().size(), 0);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QString("No Internet connection"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbCritical);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QString::fromUtf8("You don\u2019t have")));
    // Takes over from the offline probe for the rest of this test, so the same click that gave a
    // message now opens the map.
    Net::FakeConnectionProbe online(true);
    click(w->cmdMap);
    QCOMPARE(shell.opened().size(), 1);
    // Blanks in the street become plus signs and the parts are joined by commas. City and State
    // were left empty, so the defaults Sacramento and CA from init fill their places.
    QCOMPARE(shell.opened()[0].toString(QUrl::FullyEncoded),
             QString("http://maps.google.com/maps?q=12+Oak+St,Sacramento,CA,95814"));

    putFile(m_dir.filePath("Tegwell.chm"), "help");
    gHelpFile = m_dir.filePath("Tegwell.chm");
    RecordingHelpViewer help;
    click(w->cmdHelp);
    QTest::keyClick(w->txtCity, Qt::Key_H, Qt::ControlModifier);
    // One call from the button and one from Ctrl+H, so both routes reach the same help.
    QCOMPARE(help.calls().size(), 2);
    QCOMPARE(help.calls()[0].command, HelpCommand::HelpContext);
    QCOMPARE(std::get<quint32>(help.calls()[0].data), 27u);
}

void tst_frmPhone::dateBox()
{
    Clock::FixedClock clock(QDateTime(QDate(2012, 11, 30), QTime(9, 0)));
    gToolTipsOn = true;
    frmPhone *w = open();
    QVERIFY(w);
    QTest::mouseDClick(w->txtDate, Qt::LeftButton);
    QCOMPARE(w->txtDate->Text(), QString("11/30/2012"));
    // Searches the top-level windows, since a balloon tip is a window of its own and not a child
    // of the date box. The text filter leaves out tips that belong to other controls.
    auto dateTips = [] {
        QList<BalloonTip *> tips;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *tip = qobject_cast<BalloonTip *>(top); tip && tip->text().contains("todays date"))
                tips << tip;
        return tips;
    };
    QVERIFY(dateTips().isEmpty());
    // Sends the move twice, because moving on over the box must not open a second tip. The events
    // are sent directly, so the result does not depend on where the real pointer is.
    for (int i = 0; i < 2; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->txtDate->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->txtDate, &move);
    }
    const auto tips = dateTips();
    QCOMPARE(tips.size(), 1);
    QCOMPARE(tips[0]->text(), QString("Double-Click to enter todays date"));
    QCOMPARE(tips[0]->title(), QString("Information"));
    gToolTipsOn = false;
}

void tst_frmPhone::tooSmallAScreenClosesTheWindow()
{
    // The first rectangle is the whole screen and the second the part left free by the desktop.
    // The object has to exist before ShowFrom, which measures the screen while loading.
    Screen::FakeScreen fake(QRect(0, 0, 640, 480), QRect(0, 0, 640, 440));
    ScriptedMessageBoxes boxes;
    QVERIFY(!frmPhone::ShowFrom("TEGDESK"));
    QVERIFY(!IsFormLoaded("frmPhone"));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QString("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbOKOnly);
    // The estimate's hidden save needs no screen.
    gSavingEstimate = true;
    QVERIFY(frmPhone::Load());
}

void tst_frmPhone::formSize_data()
{
    // Sizes are in twips, 1440 to the inch. Width and height vary separately: 1280x800 gets the
    // wider form but keeps the lower height. The left edge of Exit goes with the height, 7930 in
    // the tall rows and 7530 in the others.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("width");    // twips
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("exitLeft");
    QTest::addColumn<int>("boxWidth");
    QTest::newRow("1024x768 wider") << QSize(1024, 768) << 9560 << 8625 << 7930 << 2565;
    QTest::newRow("1152x864") << QSize(1152, 864) << 9560 << 8625 << 7930 << 2565;
    QTest::newRow("1280x800 wider, height kept") << QSize(1280, 800) << 9560 << 8190 << 7530 << 2565;
    QTest::newRow("800x600") << QSize(800, 600) << 8760 << 8190 << 7530 << 2265;
    QTest::newRow("1920x1080 designed") << QSize(1920, 1080) << 8760 << 8190 << 7530 << 2265;
}

void tst_frmPhone::formSize()
{
    QFETCH(QSize, screen);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, exitLeft);
    QFETCH(int, boxWidth);
    Screen::FakeScreen fake(QRect(QPoint(0, 0), screen), QRect(0, 0, screen.width(), screen.height() - 40));
    frmPhone *w = frmPhone::Load();
    QVERIFY(w);
    // The form and the Exit button are compared in pixels, so the expected twips go through the
    // same conversion. The checks that use Width, Left, Top and Height stay in twips.
    QCOMPARE(w->width(), Screen::toPixels(width));
    QCOMPARE(w->height(), Screen::toPixels(height));
    QCOMPARE(w->cmdExit->x(), Screen::toPixels(exitLeft));
    QCOMPARE(Width(w->txtCity), boxWidth);
    // The search box is 360 twips narrower than the contact boxes: 2205 on the wider form and 1905
    // on the other.
    QCOMPARE(Width(w->txtFind), boxWidth - 360);
    // Every contact box stays inside its panel, the panel inside the window.
    for (TextBox *box : w->Picture1[2]->findChildren<TextBox *>())
        QVERIFY(Left(box) + Width(box) <= Width(w->Picture1[2]));
    QVERIFY(Left(w->Picture1[2]) + Width(w->Picture1[2]) <= width);
    QVERIFY(Top(w->cmdExit) + Height(w->cmdExit) <= height);
    if (screen == QSize(800, 600))
        QCOMPARE(w->pos(), QPoint(0, 0));
    if (screen == QSize(1280, 800))
        QCOMPARE(w->pos().y(), 0);
}

TEGWELL_TEST_MAIN(tst_frmPhone)
#include "tst_frmPhone.moc"
