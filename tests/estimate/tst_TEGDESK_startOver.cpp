// Every way to start over leaves the pitch and waste details as a new
// window has them: on screen, in the calculation details and on the
// printed estimate sheet nothing of the last roof remains; the next job's
// file holds none of the last job's documents, and takes no other job's
// file for its own unasked.
#include "addressbook/CustomerRecord.h"
#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "estimate/frmPitchDetails.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "printing/frmPrinting.h"
#include "platform/richtext/RichTextBox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/EstimateRun.h"
#include "support/FreshRun.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/DeskTyping.h"
#include "support/AddressBookFolder.h"

#include <QDir>
#include <QtTest>

class tst_TEGDESK_startOver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startingOverLeavesANewWindowsRecap_data();
    void startingOverLeavesANewWindowsRecap();
    void nextJobHoldsNoDocumentOfTheLastOne_data();
    void nextJobHoldsNoDocumentOfTheLastOne();

private:
    void saveJobWithDocuments();
    TempFolder m_dir;
    EstimateRun m_run;
    // What a new window shows: its recap, the details window's copy and the
    // printed sheet's copy.
    QStringList m_newRecap, m_newDetails, m_newSheet;
};

namespace {

// Rows 1 to 6, every column: the labels, the "na" cells and the figures.
template <typename Grid> QStringList texts(const Grid &g)
{
    QStringList rows;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.Cols(); ++c)
            row << g.TextMatrix(r, c);
        rows << row.join(u'|');
    }
    return rows;
}

QStringList detailsTexts(TEGDESK *w)
{
    if (!clickMenu(w, "xxmnuView", "xxmnuCalculationDetails"))
        return {QStringLiteral("<no menu>")};
    auto *details = qobject_cast<frmPitchDetails *>(Forms::find(QStringLiteral("frmPitchDetails")));
    return details ? texts(*details->GridRecap) : QStringList{QStringLiteral("<no window>")};
}

QStringList sheetTexts(TEGDESK *w)
{
    frmPrinting sheet(*w);
    sheet.Form_Load();
    return texts(sheet.GridRecap.model);
}



// What the last job's documents say, as no other part of a job file does.
const QStringList kLastJobsDocuments{"Dear Ann, our proposal", "$7,049.00", "Amount due: $7,461.35",
                                     "Thank you for your letter", "Certified watertight"};

// The text as the job file's record (code page) or its blocks (UTF-16) would hold it.
bool holds(const QByteArray &file, const QString &text)
{
    const QByteArray wide(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return file.contains(text.toLatin1()) || file.contains(wide);
}

void typeOver(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, text);
}

void typeCustomer(TEGDESK *w, const QString &first, const QString &last, const QString &street)
{
    typeOver(w->txtFname, first);
    typeOver(w->txtLname, last);
    typeOver(w->txtAddress, street);
}

CustomerRecord contact(const QString &last, const QString &first, const QString &street)
{
    CustomerRecord r = CustomerRecord::blank();
    r.Category = QStringLiteral("L");
    r.LastName = last;
    r.FirstName = first;
    r.Street = street;
    return r;
}

} // namespace

void tst_TEGDESK_startOver::initTestCase()
{
    init();
    TEGDESK *w = shownDesk();
    m_newRecap = texts(*w->GridRecap);
    m_newSheet = sheetTexts(w);
    m_newDetails = detailsTexts(w);
    QCOMPARE(m_newRecap.size(), 6);
    cleanup();
}

void tst_TEGDESK_startOver::init()
{
    QVERIFY(m_run.start(m_dir));
    startFreshRun();
}

void tst_TEGDESK_startOver::cleanup()
{
    m_run.end();
}

void tst_TEGDESK_startOver::startingOverLeavesANewWindowsRecap_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("saved"); // the roof from a saved job reopened, or only typed
    for (const char *way : {"Clear All", "Ctrl+R", "New"})
        for (bool saved : {false, true})
            QTest::addRow("%s, %s", way, saved ? "saved job" : "typed") << QString::fromLatin1(way) << saved;
    // The address book asks only about a job read from its file.
    QTest::newRow("Insert Into Estimate answered No, saved job") << "Insert No" << true;
}

void tst_TEGDESK_startOver::startingOverLeavesANewWindowsRecap()
{
    QFETCH(QString, way);
    QFETCH(bool, saved);
    TEGDESK *w = shownDesk();
    for (const auto &[box, text] : {std::pair{w->txtFname, "Ann"}, std::pair{w->txtLname, "Reyes"},
                                    std::pair{w->txtAddress, "9 Pine Ct"}})
        QTest::keyClicks(box, QLatin1String(text));
    enter(w->Txtimes1, "20");
    enter(w->Txtimes2, "10");
    QTest::mouseClick(w->OptHip, Qt::LeftButton);
    QTest::keyClicks(w->TextboxAdd, "22.5");
    QTest::mouseClick(w->CmdCalc, Qt::LeftButton);
    if (saved) {
        w->findChild<QAction *>("xxmnuSave")->trigger();
        const QStringList jobs = QDir(m_dir.path()).entryList({"*.bid"}, QDir::Files);
        QCOMPARE(jobs.size(), 1);
        startFreshRun();
        w = shownDesk();
        QVERIFY(w->FileOpen(m_dir.path() + u'/' + jobs[0]));
    }
    QCOMPARE(w->GridRecap->TextMatrix(1, 1), QStringLiteral("200.00"));
    QCOMPARE(w->GridRecap->TextMatrix(2, 1), QStringLiteral("22.50"));

    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    if (way == QLatin1String("Clear All")) {
        QTest::mouseClick(w->CmdClearAll, Qt::LeftButton);
    } else if (way == QLatin1String("Ctrl+R")) {
        QTest::keyClick(w->txtCity, Qt::Key_R, Qt::ControlModifier);
    } else if (way == QLatin1String("New")) {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
    } else {
        bookHoldsBrisco();
        frmPhone *book = frmPhone::OpenFromEstimate(w);
        QVERIFY(book);
        QTest::keyClicks(book->txtFind, "bri");
        QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Name Change ?"));
        QCOMPARE(w->txtLname->Text(), QStringLiteral("Brisco"));
        QVERIFY(showActive(w));
    }
    QCoreApplication::processEvents();
    QCOMPARE(w->ListBoxdetail->count(), 0);
    QCOMPARE(texts(*w->GridRecap), m_newRecap);
    QCOMPARE(sheetTexts(w), m_newSheet);
    QCOMPARE(detailsTexts(w), m_newDetails);
}

// Ann Reyes's 40 x 30 roof, saved with a proposal, an invoice, a letter and
// a certification.
void tst_TEGDESK_startOver::saveJobWithDocuments()
{
    TEGDESK *w = shownDesk();
    typeCustomer(w, "Ann", "Reyes", "9 Pine Ct");
    enter(w->Txtimes1, "40");
    enter(w->Txtimes2, "30");
    for (bool *saved : {&gProposalSaved, &gInvoiceSaved, &gLetterSaved, &gCertificationSaved})
        *saved = true;
    w->DocGrid->setTextMatrix(1, 1, "7049");
    w->DocGrid->setTextMatrix(3, 1, "7461.35");
    Forms::get<frmRichText>()->rtbRoof->setTextRTF(
        "{\\rtf1\\ansi Dear Ann, our proposal for the roof: $7,049.00\\par xxEnd of Proposal\\par "
        "Amount due: $7,461.35\\par xxEnd of Invoice\\par xxEnd of Change Order\\par Thank you for your letter\\par "
        "xxEnd of Letter\\par Certified watertight\\par xxEnd of Certificate\\par}");
    ScriptedMessageBoxes boxes;
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_TEGDESK_startOver::nextJobHoldsNoDocumentOfTheLastOne_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("sameCustomer");
    // Clear All and Ctrl+R keep the job's documents (tst_TEGDESK_clearKeepsDocuments).
    for (const char *way : {"Insert No", "New"})
        for (bool same : {false, true})
            QTest::addRow("%s, %s", way, same ? "same customer" : "another customer")
                << QString::fromLatin1(way) << same;
}

// The next job's Save writes none of the last job's documents. A new bid
// of the same customer meets the last job's file as any other job's: the
// Save asks, and its default No keeps the file byte for byte.
void tst_TEGDESK_startOver::nextJobHoldsNoDocumentOfTheLastOne()
{
    QFETCH(QString, way);
    QFETCH(bool, sameCustomer);
    saveJobWithDocuments();
    if (QTest::currentTestFailed())
        return;
    const QString lastJob = m_dir.path() + QStringLiteral("/Reyes 9 Pine Ct.bid");
    const QByteArray lastJobBytes = fileBytes(lastJob);
    for (const QString &text : kLastJobsDocuments)
        QVERIFY2(holds(lastJobBytes, text), qPrintable(text));
    startFreshRun();
    TEGDESK *w = shownDesk();
    QVERIFY(w->FileOpen(lastJob));
    QVERIFY(!w->DocGrid->TextMatrix(1, 2).isEmpty());

    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        if (way == QLatin1String("Clear All")) {
            QTest::mouseClick(w->CmdClearAll, Qt::LeftButton);
        } else if (way == QLatin1String("Ctrl+R")) {
            QTest::keyClick(w->txtCity, Qt::Key_R, Qt::ControlModifier);
        } else if (way == QLatin1String("New")) {
            QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
        } else {
            putFile(CustomerFile::DefaultPath(),
                    contact("Brisco", "Tom", "2 B St").encode() + contact("Reyes", "Ann", "9 Pine Ct").encode());
            gAddressBookView = 1;
            frmPhone *book = frmPhone::OpenFromEstimate(w);
            QVERIFY(book);
            QTest::keyClicks(book->txtFind, sameCustomer ? "rey" : "bri");
            QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
            QCOMPARE(boxes.asked().size(), 1);
            QCOMPARE(boxes.asked()[0].title, QStringLiteral("Name Change ?"));
            QVERIFY(showActive(w));
        }
        QCoreApplication::processEvents();
    }
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(w->DocGrid->TextMatrix(r, 2), QString());
    // The address book brings its contact; Clear All keeps the customer.
    const bool typed = way == QLatin1String("New") || (!sameCustomer && way != QLatin1String("Insert No"));
    if (typed) {
        if (sameCustomer)
            typeCustomer(w, "Ann", "Reyes", "9 Pine Ct");
        else
            typeCustomer(w, "Tom", "Brisco", "2 B St");
    }
    QCOMPARE(w->txtLname->Text(), QLatin1String(sameCustomer ? "Reyes" : "Brisco"));
    enter(w->Txtimes1, "10");
    enter(w->Txtimes2, "5");

    const QString saved = sameCustomer ? lastJob : m_dir.path() + QStringLiteral("/Brisco 2 B St.bid");
    const bool newBid = way == QLatin1String("New") || way == QLatin1String("Insert No");
    const bool asks = sameCustomer && newBid;
    auto replaceQuestions = [](const ScriptedMessageBoxes &boxes) {
        int n = 0;
        for (const AskedBox &b : boxes.asked())
            n += b.prompt.contains(QStringLiteral("\"Reyes 9 Pine Ct.bid\" already exists"));
        return n;
    };
    {
        ScriptedMessageBoxes boxes; // every box takes its default button
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(replaceQuestions(boxes), asks ? 1 : 0);
    }
    if (asks || !sameCustomer)
        QCOMPARE(fileBytes(lastJob), lastJobBytes);
    if (asks) {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(replaceQuestions(boxes), 1);
    }
    const QByteArray written = fileBytes(saved);
    QVERIFY(written != kMissing);
    QVERIFY(written != lastJobBytes);
    for (const QString &text : kLastJobsDocuments)
        QVERIFY2(!holds(written, text), qPrintable(text));

    // Opened again, the job shows no document.
    startFreshRun();
    w = shownDesk();
    QVERIFY(w->FileOpen(saved));
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(w->DocGrid->TextMatrix(r, 2), QString());
    QVERIFY(!Forms::get<frmRichText>()->StoreHoldsADocument());
}

TEGWELL_TEST_MAIN(tst_TEGDESK_startOver)
#include "tst_TEGDESK_startOver.moc"
