#include "addressbook/CustomerFile.h"
#include "support/AppMain.h"
#include "addressbook/frmPhone.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/frmDetailCost.h"
#include "editor/frmRichText.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "mail/basEmailAttacments.h"
#include "mail/frmMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "platform/richtext/RichTextBox.h"
#include "support/ActiveWindow.h"
#include "support/AddressBookWindow.h"
#include "support/DocumentFlags.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QDir>
#include <QPointer>
#include <QtTest>

// A contact typed in the address book while the book is hidden (its Send
// Email hid it behind the e-mail window, or the e-mail window waits hidden
// behind it): every save of the estimate asks about it before the book
// goes, Cancel stops the command that saved, and the book and the window
// behind it come back as they were.
class tst_frmPhone_hidden : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everySaveAsksAboutTheHiddenContact_data();
    void everySaveAsksAboutTheHiddenContact();
    void emailWindowComesBackAfterItsBookGoes();
    void updateCheckAsksAboutTheHiddenContact_data();
    void updateCheckAsksAboutTheHiddenContact();
    void contactIsFiledInTheViewItWasTypedIn_data();
    void contactIsFiledInTheViewItWasTypedIn();
    void recentFilesLeavesNoWriterBehindTheEmailWindow_data();
    void recentFilesLeavesNoWriterBehindTheEmailWindow();

private:
    std::unique_ptr<DeskFixture> m_desk;
    std::unique_ptr<Net::FakeConnectionProbe> m_online;
    QString m_otherJob;
};

namespace {

const QString kBookQuestion = QStringLiteral("Save changes to Address Book ?");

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

QByteArray bookBytes()
{
    return contact("L", "Smith", "Ann", "12 Main St", "").encode()
        + contact("C", "", "", "5 Oak", "Acme Roofing").encode();
}

QStringList lastNames()
{
    QStringList names;
    for (const CustomerRecord &r : CustomerFile().ReadAll())
        names << r.LastName.trimmed();
    return names;
}

void typeInto(TextBox *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, text);
}

frmPhone *book()
{
    return qobject_cast<frmPhone *>(Forms::find(QStringLiteral("frmPhone")));
}

frmMain *emailWindow()
{
    return qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
}

Qt::Key keyOf(MsgBoxResult answer)
{
    return answer == MsgBoxResult::Yes ? Qt::Key_Y : answer == MsgBoxResult::No ? Qt::Key_N : Qt::Key_Escape;
}

} // namespace

void tst_frmPhone_hidden::init()
{
    m_desk = std::make_unique<DeskFixture>();
    m_online = std::make_unique<Net::FakeConnectionProbe>(true);
    startFreshRun();
    clearDocumentFlags();
    // The writer makes a Proposal from its templates.
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("Headings.rtf"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    m_otherJob = m_desk->smallJob(QString());   // the jobs folder is the root
    gSavingEstimate = false;
    gAddressBookCaller.clear();
    gAddressBookView = 1;
    gEmailCallingForm.clear();
    gAutoFlashBidUpdates = gAutoFlashDataUpdates = false;
    putFile(CustomerFile::DefaultPath(), bookBytes());
    basEmailAttacments::InstallEmailOpeners();
}

void tst_frmPhone_hidden::cleanup()
{
    unloadAllAnsweringNo();
    frmPhone::setEmailHook({});
    frmRichText::setEmailCommand({});
    m_online.reset();
    m_desk.reset();
}

void tst_frmPhone_hidden::everySaveAsksAboutTheHiddenContact_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<int>("answer");   // to the address book's question
    for (const char *caller : {"Ctrl+S", "close box", "New", "Open", "Recent Files", "writer"})
        for (const auto &[name, answer] : {std::pair{"Yes", MsgBoxResult::Yes}, std::pair{"No", MsgBoxResult::No},
                                           std::pair{"Cancel", MsgBoxResult::Cancel}})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(caller, name)))
                << QString::fromLatin1(caller) << int(answer);
}

// The customer typed in the estimate; the detail costing's Contacts; a
// contact typed in the book and Send Email, which hides the book; the
// detail costing's way back to the estimate; then the command that saves,
// its own question answered Yes and the book's by a key.
void tst_frmPhone_hidden::everySaveAsksAboutTheHiddenContact()
{
    QFETCH(QString, caller);
    QFETCH(int, answer);
    const MsgBoxResult a = MsgBoxResult(answer);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    typeInto(desk->txtFname, QStringLiteral("Dana"));
    typeInto(desk->txtLname, QStringLiteral("Whitfield"));
    typeInto(desk->txtAddress, QStringLiteral("418 Alder Lane"));
    desk->AddToRecentFileList(m_otherJob);

    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    auto *detail = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(detail && showActive(detail));
    QTest::mouseClick(detail->cmdToolBar[5], Qt::LeftButton);   // Contacts
    QPointer<frmPhone> w = book();
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    typeInto(w->txtLastName, QStringLiteral("Quinn"));
    typeInto(w->txtFirstName, QStringLiteral("Ray"));
    typeInto(w->txtStreet, QStringLiteral("8 Fir Ln"));
    typeInto(w->txtEmail, QStringLiteral("ray@quinn.example"));
    QTest::mouseClick(w->cmdEmail, Qt::LeftButton);
    QPointer<frmMain> mail = emailWindow();
    QVERIFY(mail && mail->isVisible());
    QVERIFY(!w->isVisible());
    QTest::mouseClick(detail->cmdToolBar[0], Qt::LeftButton);   // back to the estimate
    QVERIFY(showActive(desk));

    frmRichText *writer = nullptr;
    if (caller == QLatin1String("writer")) {
        QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
        KeyedBoxes noPrice({Qt::Key_Y});
        clickCell(desk->DocGrid, 1, 4);   // a new Proposal
        QCOMPARE(noPrice.titles(), QStringList{QStringLiteral("Price missing")});
        writer = Forms::get<frmRichText>();
        QVERIFY(writer->isVisible());
        writer->myrtf1->setFocus();
        QTest::keyClicks(writer->myrtf1, QStringLiteral("Price good for 30 days."));
    }

    const QByteArray before = fileBytes(CustomerFile::DefaultPath());
    const QString job = gDataRoot + QStringLiteral("/Whitfield 418 Alder Lane.bid");
    Dialogs::ScriptedDialogs noDialog;   // Open's file dialog, cancelled
    // The command's own question, if it asks one, is answered Yes.
    const bool asksFirst = caller != QLatin1String("Ctrl+S");
    KeyedBoxes boxes(asksFirst ? QList<Qt::Key>{Qt::Key_Y, keyOf(a)} : QList<Qt::Key>{keyOf(a)});
    if (caller == QLatin1String("Ctrl+S"))
        QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
    else if (caller == QLatin1String("close box"))
        desk->close();
    else if (caller == QLatin1String("New"))
        QTest::mouseClick(desk->cmdToolBar[1], Qt::LeftButton);
    else if (caller == QLatin1String("Open"))
        QTest::mouseClick(desk->cmdToolBar[2], Qt::LeftButton);
    else if (caller == QLatin1String("Recent Files"))
        desk->mnuRecentFiles[1]->trigger();
    else
        QTest::mouseClick(writer->cmdToolButton[0], Qt::LeftButton);   // Main: "Save this Proposal ?"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(boxes.titles().count(kBookQuestion), 1);
    QCOMPARE(boxes.titles().last(), kBookQuestion);
    QStringList expected{QStringLiteral("Smith"), QString()};
    if (a == MsgBoxResult::Cancel) {
        // Nothing saved, nothing lost: the command stopped where it asked.
        QCOMPARE(fileBytes(CustomerFile::DefaultPath()), before);
        QVERIFY(!QFile::exists(job));
        QVERIFY(w && !w->isVisible());
        QCOMPARE(w->txtLastName->Text(), QStringLiteral("Quinn"));
        QCOMPARE(desk->txtLname->Text(), QStringLiteral("Whitfield"));
        QVERIFY(desk->isVisible() || (writer && writer->isVisible()));
        QVERIFY(noDialog.asked().isEmpty());
    } else {
        QVERIFY(QFile::exists(job));
        if (a == MsgBoxResult::Yes)
            expected << QStringLiteral("Quinn");
        expected << QStringLiteral("Whitfield");
        // The book is back where it was, hidden behind its e-mail window.
        QVERIFY(book() && !book()->isVisible());
    }
    QCOMPARE(lastNames(), expected);

    // The e-mail window closed: the book comes back with the file's list.
    QVERIFY(mail);
    mail->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(book() && book()->isVisible());
    QCOMPARE(addressBookRows(book()).contains(QStringLiteral("Quinn Ray, 8 Fir Ln")), a == MsgBoxResult::Yes);
    QCOMPARE(boxes.titles().count(kBookQuestion), 1);
}

// The e-mail window's Address Book hides the e-mail window behind the book;
// a contact typed there, then Ctrl+S in the estimate: the book is asked
// about, stays, and its Exit brings the e-mail window back.
void tst_frmPhone_hidden::emailWindowComesBackAfterItsBookGoes()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    typeInto(desk->txtFname, QStringLiteral("Dana"));
    typeInto(desk->txtLname, QStringLiteral("Whitfield"));
    typeInto(desk->txtAddress, QStringLiteral("418 Alder Lane"));
    QTest::mouseClick(desk->cmdToolBar[12], Qt::LeftButton);   // e-mail
    QPointer<frmMain> mail = emailWindow();
    QVERIFY(mail && mail->isVisible());
    QTest::mouseClick(mail->cmdAddressBook, Qt::LeftButton);
    QVERIFY(!mail->isVisible());
    QPointer<frmPhone> w = book();
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    typeInto(w->txtLastName, QStringLiteral("Quinn"));
    typeInto(w->txtStreet, QStringLiteral("8 Fir Ln"));

    QVERIFY(showActive(desk));
    KeyedBoxes boxes({Qt::Key_Y});
    QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.titles(), QStringList{kBookQuestion});
    QVERIFY(lastNames().contains(QStringLiteral("Quinn")));
    QVERIFY(lastNames().contains(QStringLiteral("Whitfield")));
    QVERIFY(!mail->isVisible());
    QVERIFY(book() && book()->isVisible());
    QVERIFY(addressBookRows(book()).contains(QStringLiteral("Quinn , 8 Fir Ln")));

    QTest::mouseClick(book()->cmdExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!book());
    QVERIFY(mail && mail->isVisible());
    QCOMPARE(boxes.titles().size(), 1);
}

void tst_frmPhone_hidden::updateCheckAsksAboutTheHiddenContact_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MsgBoxResult::Yes);
    QTest::newRow("No") << int(MsgBoxResult::No);
    QTest::newRow("Cancel") << int(MsgBoxResult::Cancel);
}

// The check before an update, which ends the program: a contact typed in
// the book that Send Email hid is asked about; Cancel puts the update off.
void tst_frmPhone_hidden::updateCheckAsksAboutTheHiddenContact()
{
    QFETCH(int, answer);
    const MsgBoxResult a = MsgBoxResult(answer);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QPointer<frmPhone> w = openAddressBookFromEstimate();
    QVERIFY(w);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    typeInto(w->txtLastName, QStringLiteral("Quinn"));
    typeInto(w->txtEmail, QStringLiteral("ray@quinn.example"));
    QTest::mouseClick(w->cmdEmail, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    desk->setJobFileDirtyFlags(false, false);
    gSaveCancelled = false;
    KeyedBoxes boxes({keyOf(a)});
    QCOMPARE(desk->CheckForDirt(), a != MsgBoxResult::Cancel);
    QCOMPARE(boxes.titles(), QStringList{kBookQuestion});
    QCOMPARE(gSaveCancelled, a == MsgBoxResult::Cancel);
    QCOMPARE(lastNames().contains(QStringLiteral("Quinn")), a == MsgBoxResult::Yes);
    QCOMPARE(w->txtLastName->Text(), QStringLiteral("Quinn"));
    gSaveCancelled = false;
}

void tst_frmPhone_hidden::contactIsFiledInTheViewItWasTypedIn_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("save");
    const char *views[] = {"Company Name", "Last Name", "Suppliers", "Personal"};
    for (int v = 0; v < 4; ++v)
        for (const char *save : {"book's Save", "estimate's Ctrl+S"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(views[v], save))) << v << QString(save);
}

// A view ticked by mouse in the book, New, a contact typed, Send Email: the
// e-mail window's own list is in the estimate's view. The contact saved by
// the book's Save (after the e-mail window's Cancel) or by the estimate's
// Ctrl+S answered Yes is filed in the view it was typed in, and the book
// comes back in that view, listing it.
void tst_frmPhone_hidden::contactIsFiledInTheViewItWasTypedIn()
{
    QFETCH(int, view);
    QFETCH(QString, save);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    typeInto(desk->txtFname, QStringLiteral("Dana"));
    typeInto(desk->txtLname, QStringLiteral("Whitfield"));
    typeInto(desk->txtAddress, QStringLiteral("418 Alder Lane"));
    QCOMPARE(gSaveByMode, qint16(1));
    QPointer<frmPhone> w = openAddressBookFromEstimate();
    QVERIFY(w);
    OptionButton *options[] = {w->optCompany, w->optLastName, w->optSupplier, w->optPersonal};
    QTest::mouseClick(options[view], Qt::LeftButton, {}, QPoint(6, options[view]->height() / 2));
    QVERIFY(options[view]->Value());
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    typeInto(w->txtCompany, QStringLiteral("Quinn Gutters"));
    typeInto(w->txtLastName, QStringLiteral("Quinn"));
    typeInto(w->txtFirstName, QStringLiteral("Ray"));
    typeInto(w->txtStreet, QStringLiteral("8 Fir Ln"));
    typeInto(w->txtEmail, QStringLiteral("ray@quinn.example"));
    QTest::mouseClick(w->cmdEmail, Qt::LeftButton);
    QPointer<frmMain> mail = emailWindow();
    QVERIFY(mail && mail->isVisible());
    QVERIFY(mail->optLastName->Value());   // the e-mail window's list: the estimate's view
    QVERIFY(!w->isVisible());

    KeyedBoxes boxes({Qt::Key_Y});
    if (save == QLatin1String("book's Save")) {
        QTest::mouseClick(mail->cmdCancel, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!mail);
        QVERIFY(w && w->isVisible());
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY(boxes.titles().isEmpty());
    } else {
        QVERIFY(showActive(desk));
        QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(boxes.titles(), QStringList{kBookQuestion});
        QVERIFY(book() && !book()->isVisible());
        QVERIFY(mail);
        QTest::mouseClick(mail->cmdCancel, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = book();
        QVERIFY(w && w->isVisible());
    }

    QStringList categories;
    for (const CustomerRecord &r : CustomerFile().ReadAll())
        if (r.LastName.trimmed() == QLatin1String("Quinn"))
            categories << r.Category;
    QCOMPARE(categories, QStringList{frmPhone::CategoryOf(view)});
    OptionButton *shown[] = {w->optCompany, w->optLastName, w->optSupplier, w->optPersonal};
    for (int v = 0; v < 4; ++v)
        QCOMPARE(shown[v]->Value(), v == view);
    const QString row = view == 0 || view == 2 ? QStringLiteral("Quinn Gutters, 8 Fir Ln")
                                               : QStringLiteral("Quinn Ray, 8 Fir Ln");
    QVERIFY2(addressBookRows(w).contains(row), qPrintable(addressBookRows(w).join(" | ")));

    // Closed and opened again: the book opens in that view and lists the contact there.
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!book());
    unloadAllAnsweringNo();
    frmPhone *again = frmPhone::ShowFrom(QStringLiteral("TEGDESK"));
    QVERIFY(again);
    QVERIFY(addressBookRows(again).contains(row));
}

// The book's Send Email, then Recent Files opens a job, which unloads the
// hidden writer and loads another: the e-mail window's close shows the
// estimate, and no writer that nobody opened.
void tst_frmPhone_hidden::recentFilesLeavesNoWriterBehindTheEmailWindow_data()
{
    QTest::addColumn<QString>("close");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("close box") << "close box";
}

void tst_frmPhone_hidden::recentFilesLeavesNoWriterBehindTheEmailWindow()
{
    QFETCH(QString, close);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    desk->AddToRecentFileList(m_otherJob);
    // A job opened before: its documents wait in a hidden writer.
    desk->mnuRecentFiles[1]->trigger();
    QCOMPARE(desk->JobFilePath(), m_otherJob);
    QVERIFY(Forms::find(QStringLiteral("frmRichText")));
    QPointer<frmPhone> w = openAddressBookFromEstimate();
    QVERIFY(w);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    typeInto(w->txtLastName, QStringLiteral("Quinn"));
    typeInto(w->txtEmail, QStringLiteral("ray@quinn.example"));
    QTest::mouseClick(w->cmdEmail, Qt::LeftButton);
    QPointer<frmMain> mail = emailWindow();
    QVERIFY(mail && mail->isVisible());
    QVERIFY(showActive(desk));
    {
        KeyedBoxes boxes({});
        desk->mnuRecentFiles[1]->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(boxes.titles().isEmpty(), qPrintable(boxes.titles().join(" | ")));
    }
    QCOMPARE(desk->JobFilePath(), m_otherJob);
    QVERIFY(mail && mail->isVisible());
    if (close == QLatin1String("Cancel"))
        QTest::mouseClick(mail->cmdCancel, Qt::LeftButton);
    else
        mail->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!mail);
    QVERIFY(desk->isVisible());
    QWidget *writer = Forms::find(QStringLiteral("frmRichText"));
    QVERIFY(!writer || !writer->isVisible());
}

TEGWELL_TEST_MAIN(tst_frmPhone_hidden)
#include "tst_frmPhone_hidden.moc"
