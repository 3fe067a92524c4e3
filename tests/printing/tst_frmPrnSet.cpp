/*
 * Drives the form with simulated clicks and keys against a recording device holding made-up
 * printers, then compares what the form shows with what Printers reports as current. The device is
 * installed through a static call, so init() sets a known one before each test and cleanup()
 * leaves one without printers. Selecting a row changes only the label; Set, S or a double click
 * makes the choice and closes the form.
 */
#include "platform/controls/ClikpadButton.h"
#include "support/AppMain.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/system/msgbox.h"
#include "printing/frmPrnSet.h"

#include <QtTest>

// "Set Printer": the list, Set, Exit, S and X, and the failures.
class tst_frmPrnSet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { Printers::setDevice(std::make_shared<RecordingPrinterDevice>()); }
    void listsThePrintersWithTheCurrentOneSelected();
    void clickingOnlyNamesExitKeepsThePrinter();
    void setChoosesForTheRun_data();
    void setChoosesForTheRun();
    void setWithNothingSelectedSaysSo();
    void noPrinterFailsTheLoad();

private:
    // Kept besides the copy handed to Printers, so that a test can read the transcript and default
    // printer of the very device the form worked on.
    std::shared_ptr<RecordingPrinterDevice> m_device;
};

void tst_frmPrnSet::init()
{
    // The trailing 1 is a zero-based index: Office Laser starts as the current printer, and Shop
    // is row 2.
    m_device = std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{
        RecordingPrinterDevice::fake(QStringLiteral("Front Desk")), RecordingPrinterDevice::fake(QStringLiteral("Office Laser")),
        RecordingPrinterDevice::fake(QStringLiteral("Shop"))}, 1);
    Printers::setDevice(m_device);
}

void tst_frmPrnSet::listsThePrintersWithTheCurrentOneSelected()
{
    frmPrnSet w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Set Printer"));
    QCOMPARE(w.List1->ListCount(), 3);
    QCOMPARE(w.List1->List(2), QStringLiteral("Shop"));
    QCOMPARE(w.List1->ListIndex(), 1);
    QCOMPARE(w.lblPrintername->text(), QStringLiteral("Office Laser"));
    QCOMPARE(w.cmdOkay->text(), QStringLiteral("&Set"));
    QCOMPARE(w.cmdCancel->text(), QStringLiteral("E&xit"));
}

void tst_frmPrnSet::clickingOnlyNamesExitKeepsThePrinter()
{
    frmPrnSet w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // visualItemRect() answers in viewport coordinates, so the click must go to the viewport and
    // not to the list widget.
    const QRect shop = w.List1->visualItemRect(w.List1->item(2));
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, shop.center());
    QCOMPARE(w.lblPrintername->text(), QStringLiteral("Shop"));
    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Office Laser"));
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Office Laser"));
}

void tst_frmPrnSet::setChoosesForTheRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Set") << "button";
    QTest::newRow("S in the list") << "S";
    QTest::newRow("double click") << "double";
}

void tst_frmPrnSet::setChoosesForTheRun()
{
    QFETCH(QString, how);
    frmPrnSet w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect shop = w.List1->visualItemRect(w.List1->item(2));
    // Selects Shop first, because the button and the S key act on the selected row. Office Laser
    // was current, so ending on Shop proves that the choice took effect.
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, shop.center());
    if (how == "button")
        QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    else if (how == "S")
        QTest::keyClick(w.List1, Qt::Key_S);
    else
        QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, shop.center());
    QVERIFY(!w.isVisible());
    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Shop"));
    // The device's own default stays at index 1; only the program's current printer moves.
    QCOMPARE(m_device->defaultPrinter(), 1);
    Printers::Current().Print(QStringLiteral("x"));
    Printers::Current().EndDoc();
    QVERIFY(m_device->transcript().startsWith("JOB printer=\"Shop\""));
}

void tst_frmPrnSet::setWithNothingSelectedSaysSo()
{
    frmPrnSet w;
    w.show();
    // Clears the selection that loading the form made, so that Set later finds no row.
    w.List1->setListIndex(-1);
    ScriptedMessageBoxes boxes;
    QTest::keyClick(w.List1, Qt::Key_X);   // X closes: shown first that it works
    QVERIFY(!w.isVisible());
    w.show();
    QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Error!"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbCritical);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QLatin1String("381 ")));
    QVERIFY(!w.isVisible());
    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Office Laser"));
}

void tst_frmPrnSet::noPrinterFailsTheLoad()
{
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    // Must exist before the form is built, since the constructor itself raises the box.
    ScriptedMessageBoxes boxes;
    frmPrnSet w;
    QVERIFY(w.loadFailed());
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QLatin1String("484 ")));
    w.show();
    // Polls with events running, because the form need not be hidden at the moment show() returns.
    QTRY_VERIFY(!w.isVisible());
}

TEGWELL_TEST_MAIN(tst_frmPrnSet)
#include "tst_frmPrnSet.moc"
