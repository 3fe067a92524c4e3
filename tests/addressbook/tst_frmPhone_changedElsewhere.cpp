// A contact the address book shows, saved by another copy of the program
// on the same data folder (or deleted there) between the book's read and
// its Save. The Save writes only the boxes the user changed and keeps what
// the other copy saved beside them; the same field changed both ways, or
// the record deleted, is asked about first, No by default: No writes
// nothing and keeps the boxes, Yes writes them (a deleted contact as a new
// one; the deleted record stays deleted).
#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "estimate/DeskFixture.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "support/AddressBookWindow.h"
#include "support/AppMain.h"
#include "support/FreshRun.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"

#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace {

// What the other copy did to Able's record.
const QString kOtherField = QStringLiteral("saved another city");
const QString kSameField = QStringLiteral("saved other notes");
const QString kSameValue = QStringLiteral("saved the same notes");
const QString kDeleted = QStringLiteral("deleted it");

const QString kTyped = QStringLiteral("Gate code 4512");

CustomerRecord contact(const QString &last, const QString &first, const QString &street)
{
    CustomerRecord r = CustomerRecord::blank();
    r.Category = QStringLiteral("L");
    r.EntryDate = QStringLiteral("12/1/2026");
    r.LastName = last;
    r.FirstName = first;
    r.Street = street;
    r.City = QStringLiteral("Fresno");
    r.Phone = QStringLiteral("555-0100");
    return r;
}

QByteArray bookBytes()
{
    return contact("Able", "Ann", "1 Elm St").encode() + contact("Brisco", "Tom", "2 B St").encode()
           + contact("Cole", "Cy", "3 C St").encode();
}

QByteArray recordBytes(const QByteArray &file, int n)
{
    return file.mid(qsizetype(n - 1) * CustomerRecord::Size, CustomerRecord::Size);
}

// Able's record as the other copy leaves it; the file's bytes.
QByteArray otherCopy(const QString &change)
{
    const CustomerFile file;
    if (change == kDeleted) {
        file.MarkDeleted(1);
    } else {
        CustomerRecord r = file.Read(1);
        if (change == kOtherField)
            r.City = QStringLiteral("Dallas");
        else
            r.Notes = change == kSameField ? QStringLiteral("Dog in yard") : kTyped;
        file.Write(1, r);
    }
    return fileBytes(CustomerFile::DefaultPath());
}

// Typed at the end of what the box holds; a box of several lines takes
// keys in its page of lines.
void typeAtEnd(TextBox *box, const QString &text)
{
    if (auto *lines = box->findChild<QPlainTextEdit *>()) {
        QTest::mouseClick(lines->viewport(), Qt::LeftButton);
        QTest::keyClick(lines, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(lines, text);
        return;
    }
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, text);
}

QString checkQuestion(const KeyedBoxes &boxes, const QString &change)
{
    if (boxes.seen().size() != 1)
        return QStringLiteral("%1 boxes").arg(boxes.seen().size());
    const QString said = boxes.seen()[0].text;
    QStringList parts{QStringLiteral("Able Ann, 1 Elm St"), QDir::toNativeSeparators(CustomerFile::DefaultPath()),
                      QStringLiteral("No leaves the file as it is")};
    parts << (change == kDeleted ? QStringLiteral("has been deleted from the file")
                                 : QStringLiteral("Notes \"Dog in yard\""));
    for (const QString &part : parts)
        if (!said.contains(part))
            return QStringLiteral("\"%1\" not in: %2").arg(part, said);
    return QString();
}

} // namespace

class tst_frmPhone_changedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void shownContactSavedOverAnotherCopysSave_data();
    void shownContactSavedOverAnotherCopysSave();
    void contactTypedAnewIsNotFiledInADeletedRecord();
    void changeLandingWhileTheQuestionIsOpen();
    void contactDeletedAfterAnotherCopysSave_data();
    void contactDeletedAfterAnotherCopysSave();

private:
    std::unique_ptr<DeskFixture> m_desk;
};

void tst_frmPhone_changedElsewhere::init()
{
    m_desk = std::make_unique<DeskFixture>();
    gDataRoot = gMyPath;
    startFreshRun();
    gSavingEstimate = false;
    gAddressBookCaller.clear();
    gAddressBookView = 1;
    putFile(CustomerFile::DefaultPath(), bookBytes());
}

void tst_frmPhone_changedElsewhere::cleanup()
{
    unloadAllAnsweringNo();
    m_desk.reset();
}

void tst_frmPhone_changedElsewhere::shownContactSavedOverAnotherCopysSave_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    for (const QString &change : {kSameField, kDeleted})
        for (const bool yes : {false, true})
            QTest::addRow("%s, %s", qPrintable(change), yes ? "Yes" : "No") << change << yes << true;
    QTest::addRow("%s", qPrintable(kOtherField)) << kOtherField << true << false;
    QTest::addRow("%s", qPrintable(kSameValue)) << kSameValue << true << false;
}

// Able's row clicked, Edit; the other copy saves or deletes Able; notes
// typed; Save.
void tst_frmPhone_changedElsewhere::shownContactSavedOverAnotherCopysSave()
{
    QFETCH(QString, change);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    // Return takes the default button; Esc cancels the question at Exit.
    KeyedBoxes boxes({yes ? Qt::Key_Y : Qt::Key_Return, Qt::Key_Escape});
    QPointer<frmPhone> w = openAddressBookFromEstimate();
    QVERIFY(w);
    QVERIFY(clickAddressBookRow(w, 1));
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    QCOMPARE(w->txtStreet->Text(), QStringLiteral("1 Elm St"));
    const QByteArray theirs = otherCopy(change);
    typeAtEnd(w->txtNotes, kTyped);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);

    if (asked) {
        const QString fault = checkQuestion(boxes, change);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    } else {
        QVERIFY2(boxes.seen().isEmpty(), qPrintable(boxes.prompts().join("\n")));
    }
    const QByteArray after = fileBytes(CustomerFile::DefaultPath());
    if (!yes) {
        QCOMPARE(after, theirs);
        // The boxes keep what was typed, still unsaved: leaving asks about it.
        QCOMPARE(w->txtNotes->Text(), kTyped);
        QCOMPARE(w->txtCity->Text(), QStringLiteral("Fresno"));
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
        QCOMPARE(boxes.seen().size(), 2);
        QVERIFY(boxes.seen()[1].text.contains("The contact in the Address Book has changed"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(fileBytes(CustomerFile::DefaultPath()), theirs);
        return;
    }
    CustomerRecord want = contact("Able", "Ann", "1 Elm St");
    want.Notes = kTyped;
    QString shownRow = frmPhone::RowText(want, 1);
    if (change == kDeleted) {
        // The deleted record stays as the other copy left it; the contact
        // comes after the last one.
        QCOMPARE(after, theirs + want.encode());
    } else {
        if (change == kOtherField)
            want.City = QStringLiteral("Dallas");
        QCOMPARE(after.size(), theirs.size());
        QCOMPARE(recordBytes(after, 1), want.encode());
        QCOMPARE(after.mid(CustomerRecord::Size), theirs.mid(CustomerRecord::Size));
    }
    // The boxes show what the file holds, and the row is listed once.
    QCOMPARE(w->txtCity->Text(), want.City);
    QCOMPARE(w->txtNotes->Text(), kTyped);
    QCOMPARE(addressBookRows(w).count(shownRow), 1);

    // A second Save writes nothing more, and asks nothing more.
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), after);
    QCOMPARE(boxes.seen().size(), asked ? 1 : 0);

    // A fresh run lists the contact once.
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    startFreshRun();
    w = openAddressBookFromEstimate();
    QVERIFY(w);
    QCOMPARE(addressBookRows(w).count(shownRow), 1);
    QCOMPARE(boxes.seen().size(), asked ? 1 : 0);
}

// A new contact typed with the name of one the other copy deleted while
// this book listed it: Save adds it, unasked, and leaves the deleted record.
void tst_frmPhone_changedElsewhere::contactTypedAnewIsNotFiledInADeletedRecord()
{
    KeyedBoxes boxes({});
    QPointer<frmPhone> w = openAddressBookFromEstimate();
    QVERIFY(w);
    QCOMPARE(addressBookRows(w).count(QStringLiteral("Able Ann, 1 Elm St")), 1);
    const QByteArray theirs = otherCopy(kDeleted);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    typeAtEnd(w->txtLastName, QStringLiteral("Able"));
    typeAtEnd(w->txtFirstName, QStringLiteral("Ann"));
    typeAtEnd(w->txtStreet, QStringLiteral("1 Elm St"));
    typeAtEnd(w->txtNotes, kTyped);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QVERIFY2(boxes.seen().isEmpty(), qPrintable(boxes.prompts().join("\n")));
    CustomerRecord want = CustomerRecord::blank();
    want.Category = QStringLiteral("L");
    want.EntryDate = w->txtDate->Text();
    want.LastName = QStringLiteral("Able");
    want.FirstName = QStringLiteral("Ann");
    want.Street = QStringLiteral("1 Elm St");
    want.Notes = kTyped;
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), theirs + want.encode());
    QCOMPARE(addressBookRows(w).count(QStringLiteral("Able Ann, 1 Elm St")), 1);
}

// Asked about the notes the other copy saved, the user reads the question
// while that copy saves the city as well; Yes: the notes asked about are
// written over without a second question, the city is kept.
void tst_frmPhone_changedElsewhere::changeLandingWhileTheQuestionIsOpen()
{
    KeyedBoxes boxes({Qt::Key_Y});
    QPointer<frmPhone> w = openAddressBookFromEstimate();
    QVERIFY(w);
    QVERIFY(clickAddressBookRow(w, 1));
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    otherCopy(kSameField);
    typeAtEnd(w->txtNotes, kTyped);
    QString openWhenItLanded;
    QByteArray theirs;
    QTimer::singleShot(0, w, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            openWhenItLanded = box->text();
        theirs = otherCopy(kOtherField);
    });
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QVERIFY2(openWhenItLanded.contains("Notes \"Dog in yard\""), qPrintable(openWhenItLanded));
    QCOMPARE(boxes.seen().size(), 1);
    CustomerRecord want = contact("Able", "Ann", "1 Elm St");
    want.Notes = kTyped;
    want.City = QStringLiteral("Dallas");
    const QByteArray after = fileBytes(CustomerFile::DefaultPath());
    QCOMPARE(recordBytes(after, 1), want.encode());
    QCOMPARE(after.mid(CustomerRecord::Size), theirs.mid(CustomerRecord::Size));
    QCOMPARE(w->txtCity->Text(), QStringLiteral("Dallas"));
}

void tst_frmPhone_changedElsewhere::contactDeletedAfterAnotherCopysSave_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    for (const bool yes : {false, true})
        QTest::addRow("%s, %s", qPrintable(kOtherField), yes ? "Yes" : "No") << kOtherField << yes << true;
    QTest::addRow("%s", qPrintable(kDeleted)) << kDeleted << true << false;
}

// Able's row clicked, Edit; the other copy saves or deletes Able; Delete.
// A record the other copy changed is deleted only on the user's Yes.
void tst_frmPhone_changedElsewhere::contactDeletedAfterAnotherCopysSave()
{
    QFETCH(QString, change);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    KeyedBoxes boxes({yes ? Qt::Key_Y : Qt::Key_Return});
    QPointer<frmPhone> w = openAddressBookFromEstimate();
    QVERIFY(w);
    QVERIFY(clickAddressBookRow(w, 1));
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    QCOMPARE(w->txtCity->Text(), QStringLiteral("Fresno"));
    const QByteArray theirs = otherCopy(change);
    QTest::mouseClick(w->cmdDelete, Qt::LeftButton);

    const QString row = QStringLiteral("Able Ann, 1 Elm St");
    if (asked) {
        QCOMPARE(boxes.seen().size(), 1);
        const QString said = boxes.seen()[0].text;
        for (const QString &part : {row, QDir::toNativeSeparators(CustomerFile::DefaultPath()),
                                    QStringLiteral("City \"Dallas\""), QStringLiteral("Delete the contact anyway?"),
                                    QStringLiteral("No leaves the file as it is")})
            QVERIFY2(said.contains(part), qPrintable(said));
    } else {
        QVERIFY2(boxes.seen().isEmpty(), qPrintable(boxes.prompts().join("\n")));
    }
    const QByteArray after = fileBytes(CustomerFile::DefaultPath());
    if (!yes) {
        // The file as the other copy left it, shown: the row stays, the
        // boxes take its city, and Delete now deletes it unasked.
        QCOMPARE(after, theirs);
        QCOMPARE(addressBookRows(w).count(row), 1);
        QCOMPARE(w->txtCity->Text(), QStringLiteral("Dallas"));
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(boxes.seen().size(), 1);
    }
    QByteArray want = theirs;
    want[213] = 'Y';
    QCOMPARE(fileBytes(CustomerFile::DefaultPath()), want);
    QCOMPARE(addressBookRows(w).count(row), 0);
}

TEGWELL_TEST_MAIN(tst_frmPhone_changedElsewhere)
#include "tst_frmPhone_changedElsewhere.moc"
