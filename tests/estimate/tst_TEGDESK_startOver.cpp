// Every way to start over leaves the pitch and waste details as a new
// window has them: on screen, in the calculation details and on the
// printed estimate sheet nothing of the last roof remains.
#include "addressbook/CustomerRecord.h"
#include "addressbook/CustomerFile.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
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
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/EstimateRun.h"
#include "support/FreshRun.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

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

private:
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

void enter(QWidget *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

TEGDESK *shownDesk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!w->isVisible() && !showActive(w))
        qWarning("estimate window not active");
    return w;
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
        CustomerRecord r = CustomerRecord::blank();
        r.Category = QStringLiteral("L");
        r.LastName = QStringLiteral("Brisco");
        r.FirstName = QStringLiteral("Tom");
        r.Street = QStringLiteral("2 B St");
        putFile(CustomerFile::DefaultPath(), r.encode());
        gAddressBookView = 1;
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

TEGWELL_TEST_MAIN(tst_TEGDESK_startOver)
#include "tst_TEGDESK_startOver.moc"
