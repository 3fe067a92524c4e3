// A damaged PriceList.ini through the per-square window: what the window can
// read it shows, what it cannot read stays in the file and is named once, and
// a save writes the user's change and nothing else.
#include "app/globals.h"
#include "support/AppMain.h"
#include "costing/PerSqRightGrid.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/ActiveWindow.h"
#include "support/TempFiles.h"
#include "costing/frmDetailCost.h"
#include "platform/controls/OptionButton.h"

#include <QMessageBox>
#include <QtTest>

namespace {

QByteArray replacedOnce(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from);
    return at < 0 ? QByteArray() : bytes.replace(at, from.size(), to);
}

QStringList prompts(const ScriptedMessageBoxes &boxes)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        out << b.prompt;
    return out;
}

} // namespace

class tst_DamagedPriceList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keepsWhatItCannotRead_data();
    void keepsWhatItCannotRead();
    void movedItemStaysThroughSaves();
    void goShowsTheBoxThenTheWindow();

private:
    TempFolder m_dir;
    QByteArray m_shipped; // as the first run unpacks it
    const QByteArray &shipped() const { return m_shipped; }
    QString listFile() const { return gMyPath + "/PriceList.ini"; }
    frmPricePerSqCosting *open();
};

void tst_DamagedPriceList::init()
{
    startFreshRun();
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    m_shipped = fileBytes(listFile());
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=0\r\n");
}

void tst_DamagedPriceList::cleanup()
{
    PerSqCostingState::instance() = {};
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmPricePerSqCosting *tst_DamagedPriceList::open()
{
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    return w;
}

void tst_DamagedPriceList::keepsWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");  // materials of the list shown, in order
    QTest::addColumn<QString>("told");       // in the one message; empty: none
    QVERIFY(useAppFolder(m_dir, {"PriceList.ini"}));
    const QByteArray list = fileBytes(listFile());
    QCOMPARE(list.size(), 3122);
    const QStringList pipes{"1-1/2 Pipe vent", "2-1/2 Pipe vent", "3\" Pipe vent", "4\" Pipe vent",
                            "Lead pipe flashing 2\"", "Roof jack 4\"", "Turtle vent", "Ridge vent 4 ft",
                            "Power attic fan"};
    QStringList noThree = pipes;
    noThree.removeAt(2);
    QByteArray byte101 = list;
    byte101[101] = 'J';
    QTest::newRow("byte 101") << byte101 << noThree << "JRow3=3\" Pipe vent";
    QTest::newRow("key name") << replacedOnce(list, "Row3=3\"", "Rox3=3\"") << noThree << "Rox3=";
    QTest::newRow("line without =") << replacedOnce(list, "Row3=3\"", "Row3 3\"") << noThree << "Row3 3\"";
    QTest::newRow("header without [") << replacedOnce(list, "[Felts]", "Felts]") << pipes << "Felts]";
    QTest::newRow("comment") << replacedOnce(list, "Row3=3\"", "; prices of May\r\nRow3=3\"") << pipes << "";
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + list << pipes << "";
    // Rows another editor left odd but readable: a tab and blanks about "=",
    // keys in other letter case, numbers with gaps, trailing blanks, quotes
    // and a NUL. The one row changed is the only one rewritten.
    QByteArray odd = replacedOnce(list, "Row2=", "row2\t=\t");
    odd = replacedOnce(odd, "Row3=3\" Pipe vent~%5.25~%comp base\r\n", "ROW30 = 3\" Pipe vent~%5.25~%comp base \t \r\n");
    for (const char *n : {"4", "5", "6", "7", "8", "9"})
        odd = replacedOnce(odd, QByteArray("Row") + n + '=', QByteArray("Row") + n + "0=");
    odd = replacedOnce(odd, "Row60=Roof jack 4\"~%12.40~%each", "Row60=\"Roof jack 4\"~%12.40~%each\"");
    odd = replacedOnce(odd, "~%piece", QByteArray("~%pie\0ce", 8));
    QTest::newRow("odd but readable rows") << odd << pipes << "";
}

// Opening the window reads the list (and the estimate window's start reads it
// too): the file stays as it is. One price changed and saved twice: the file
// is the damaged one with that price, and nothing else.
void tst_DamagedPriceList::keepsWhatItCannotRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    QFETCH(QString, told);
    putFile(listFile(), file);
    ScriptedMessageBoxes boxes;
    frmPricePerSqCosting *w = open();
    QCOMPARE(fileBytes(listFile()), file);
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Pipe flashings-vents"));
    QStringList materials;
    for (int r = 1; r < w->LeftGrid->Rows(); ++r)
        if (!w->LeftGrid->TextMatrix(r, 1).isEmpty())
            materials << w->LeftGrid->TextMatrix(r, 1);
    QCOMPARE(materials, shown);
    if (told.isEmpty()) {
        QCOMPARE(prompts(boxes), QStringList());
    } else {
        QCOMPARE(boxes.asked().size(), 1);
        const QString prompt = boxes.asked()[0].prompt;
        QVERIFY2(prompt.contains(listFile()) && prompt.contains(told) && prompt.contains("kept in the file"),
                 qPrintable(prompt));
    }

    // Refresh reads the list again and says nothing more.
    QTest::mouseClick(w->cmdRefreshPriceList, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);
    QCOMPARE(fileBytes(listFile()), file);

    scrollAndClickCell(w->LeftGrid, 1, 2, true);
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "4.50");
    // A stray NUL leaves the file's encoding in doubt: the Save asks first,
    // No (the default) writing nothing, and asks once.
    const bool inDoubt = file.contains('\0');
    qsizetype asked = boxes.asked().size();
    if (inDoubt) {
        QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), asked + 1);
        QVERIFY2(boxes.asked().last().prompt.contains(QStringLiteral("Windows-1252")), qPrintable(boxes.asked().last().prompt));
        QVERIFY(boxes.asked().last().style & MsgBoxStyle::vbDefaultButton2);
        QCOMPARE(fileBytes(listFile()), file);
        boxes.push(MsgBoxResult::Yes);
        asked += 2;
    }
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    const QByteArray expected = replacedOnce(file, "Pipe vent~%3.87~%", "Pipe vent~%4.50~%");
    QCOMPARE(fileBytes(listFile()), expected);
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(listFile()), expected);
    QCOMPARE(boxes.asked().size(), asked);

    // A fresh run shows the same list from the saved file.
    startFreshRun();
    w = open();
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("4.50"));
    QCOMPARE(fileBytes(listFile()), expected);
}

// An item moved to the material list leaves the price list's view, not the
// price list: every save writes it, also the one of Yes to the question on
// leaving the list.
void tst_DamagedPriceList::movedItemStaysThroughSaves()
{
    putFile(listFile(), shipped());
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=2\r\n");
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    frmPricePerSqCosting *w = open();
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Accessories"));
    QCOMPARE(w->LeftGrid->TextMatrix(3, 1), QStringLiteral("Cap nails"));
    scrollAndClickCell(w->LeftGrid, 3, 1, true);
    QTest::mouseClick(w->cmdTransfer, Qt::LeftButton);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("Cap nails"));
    QVERIFY(w->LeftGrid->TextMatrix(3, 1) != QStringLiteral("Cap nails"));
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(listFile()), shipped());
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(listFile()), shipped());

    // A price changed, then another list chosen: Yes saves the list whole.
    scrollAndClickCell(w->LeftGrid, 1, 2, true);
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "44");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    w->CboTemplates->setListIndex(0);
    QCOMPARE(prompts(boxes).size(), 1);
    QCOMPARE(fileBytes(listFile()), replacedOnce(shipped(), "Coil nails 1-1/4\"~%43.00~%", "Coil nails 1-1/4\"~%44~%"));
}

// Detail Pricing > Go with a row edited by hand in the list the window
// opens on, in the program's own event loop: the box that names it stands
// over the estimate, and closing it ends nothing; the window then opens at
// the first Go.
void tst_DamagedPriceList::goShowsTheBoxThenTheWindow()
{
    putFile(listFile(), replacedOnce(shipped(), "Row3=3\"", "Row3 3\""));
    // The estimate starts priced in detail: the detail window loads at Go.
    putFile(gMyPath + "/Appsettings.ini",
            "[PriceList]\r\nPriceListIndex=0\r\n[CostingMode]\r\nDetailCostingMode=True\r\n");
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QVERIFY(desk->OptDetailCost->Value());
    QVERIFY(!Forms::find(QStringLiteral("frmDetailCost")));
    // Each box the program shows is answered as a user answers it: what it
    // said, and whether a window of the program stood behind it.
    QStringList told;
    QList<bool> overAWindow;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told << box->text();
            overAWindow << (box->parentWidget() && box->parentWidget()->window()->isVisible());
            box->close();
        }
    });
    answer.start(10);
    bool runEnded = false;
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [&] { runEnded = true; });
    QTimer::singleShot(0, desk, [desk] {
        QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
        QTimer::singleShot(50, qApp, [] { QCoreApplication::exit(0); });
    });
    QCoreApplication::exec();
    answer.stop();
    disconnect(qApp, &QGuiApplication::lastWindowClosed, this, nullptr);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains("Row3 3\""), qPrintable(told[0]));
    QCOMPARE(overAWindow, QList<bool>{true});
    QVERIFY(!runEnded);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!desk->isVisible());
}

TEGWELL_TEST_MAIN(tst_DamagedPriceList)
#include "tst_DamagedPriceList.moc"
