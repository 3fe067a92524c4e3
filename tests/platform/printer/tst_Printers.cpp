/*
 * Covers the static Printers class, which holds one device and one current Printer for the whole
 * run. A test installs its device with setDevice, reads the list or picks a printer by index, and
 * then works through Current(). Joined devices present several printer lists as one, numbered in
 * the order of their parts. Because this state is shared, it has to be reset between tests.
 */
#include "PrinterTestUtil.h"
#include "support/AppMain.h"
#include "platform/printer/Printer.h"
#include "platform/printer/JoinedPrinterDevice.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"

#include <QtTest>

using namespace printertest;

// The printer list, the run-wide current printer and the choice of another.
class tst_Printers : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one, so
    // no device carries over into the next.
    void cleanup() { Printers::setDevice(nullptr); }
    void printerListAndChoice();
    void noPrinterFailsEveryMemberWith484();
    void choosingAnotherPrinterSendsAnOpenJob();
    void printToPdfJoinsTheQueuesLast_data();
    void printToPdfJoinsTheQueuesLast();
    void joinedJobGoesToItsOwnPart();
};

void tst_Printers::printerListAndChoice()
{
    auto device = threePrinters();
    Printers::setDevice(device);
    QCOMPARE(Printers::Count(), 3);
    QStringList names;
    for (int i = 0; i < Printers::Count(); ++i)
        names << Printers::Item(i).deviceName;
    QCOMPARE(names, QStringList({"Front Desk", "Office Laser", "Shop"}));
    QCOMPARE(Printers::Item(2).driverName, QStringLiteral("Generic"));
    QCOMPARE(Printers::Item(1).port, QStringLiteral("LPT1:"));

    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Office Laser"));
    // Paper and orientation start from the printer's own setup: 5 here, and paper 1 with
    // orientation 2 for Shop below.
    QCOMPARE(Printers::Current().PaperSize(), 5);
    Printers::Current().setFontName("Courier New");
    Printers::Current().setFontSize(12);

    // The font set above belongs to the Office Laser and must not follow to the newly chosen
    // printer.
    Printers::SetPrinter(2);
    Printer &shop = Printers::Current();
    QCOMPARE(shop.DeviceName(), QStringLiteral("Shop"));
    QCOMPARE(shop.FontName(), QStringLiteral("Arial"));   // a new printer's own defaults
    QCOMPARE(shop.FontSize(), 10.0);
    QCOMPARE(shop.Orientation(), 2);
    QCOMPARE(shop.PaperSize(), 1);
    shop.Print(" ");
    shop.EndDoc();
    QVERIFY(device->transcript().startsWith("JOB printer=\"Shop\" copies=1\nPAGE 1 paper=1 orient=2"));
    QCOMPARE(device->defaultPrinter(), 1);   // the system's default is not changed

    QCOMPARE(errorOf([] { Printers::Item(3); }), ErrNo::InvalidPropertyArrayIndex);
    QCOMPARE(errorOf([] { Printers::Item(-1); }), ErrNo::InvalidPropertyArrayIndex);
    QCOMPARE(errorOf([] { Printers::SetPrinter(3); }), ErrNo::InvalidPropertyArrayIndex);
    // The refused index leaves the earlier choice in place.
    QCOMPARE(Printers::Current().DeviceName(), QStringLiteral("Shop"));
}

void tst_Printers::noPrinterFailsEveryMemberWith484()
{
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    QCOMPARE(Printers::Count(), 0);
    // Current() still returns an object when the list is empty; the error comes only when a member
    // is used.
    Printer &p = Printers::Current();
    try {
        p.DeviceName();
        QFAIL("no failure");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 484);
        QCOMPARE(e.description(), QStringLiteral("Problem getting printer information from the system. "
                                                 "Make sure the printer is set up correctly."));
    }
    // The arguments are ones a working printer accepts, so 484 cannot be confused with a complaint
    // about a value. EndDoc, KillDoc and NewPage do nothing without a job on a working printer,
    // yet fail here too. The empty callback for drawWith is not reached.
    const QList<std::function<void()>> members = {
        [&] { p.DriverName(); }, [&] { p.Port(); }, [&] { p.Width(); }, [&] { p.Height(); },
        [&] { p.ScaleMode(); }, [&] { p.setScaleMode(1); }, [&] { p.ScaleWidth(); }, [&] { p.ScaleHeight(); },
        [&] { p.ScaleLeft(); }, [&] { p.ScaleX(1); }, [&] { p.ScaleY(1); }, [&] { p.PhysicalOffsetTwips(); },
        [&] { p.ResolutionDpi(); }, [&] { p.PaperSize(); }, [&] { p.setPaperSize(1); },
        [&] { p.Orientation(); }, [&] { p.setOrientation(1); }, [&] { p.Copies(); }, [&] { p.CurrentX(); },
        [&] { p.setCurrentY(0); }, [&] { p.FontName(); }, [&] { p.setFontSize(10); },
        [&] { p.setFontBold(true); }, [&] { p.FontItalic(); }, [&] { p.ForeColor(); },
        [&] { p.DrawWidth(); }, [&] { p.DrawStyle(); }, [&] { p.FillStyle(); },
        [&] { p.Print(" "); }, [&] { p.TextWidth("a"); }, [&] { p.TextHeight("a"); },
        [&] { p.Line(0, 0, 1, 1); }, [&] { p.PaintPicture(picture(2, 2), 0, 0); }, [&] { p.NewPage(); },
        [&] { p.EndDoc(); }, [&] { p.KillDoc(); }, [&] { p.drawWith("x", {}); },
    };
    // The message gives the index because the lambdas have no names; count from 0 in the list
    // above.
    for (int i = 0; i < members.size(); ++i)
        QVERIFY2(errorOf(members.at(i)) == 484, qPrintable(QString("member %1").arg(i)));
}

void tst_Printers::choosingAnotherPrinterSendsAnOpenJob()
{
    auto device = threePrinters();
    Printers::setDevice(device);
    Printers::Current().Print("left open");
    // The open job is finished, not thrown away: the transcript closes with END and not ABORTED.
    // The width is 8 * 100 + 50 = 850.
    Printers::SetPrinter(0);
    QVERIFY(!Printers::Current().jobOpen());
    QVERIFY(device->transcript().endsWith("TEXT 0,0 \"left open\" w=850\nEND\n"));
}

void tst_Printers::printToPdfJoinsTheQueuesLast_data()
{
    QTest::addColumn<int>("queues");
    QTest::addColumn<int>("systemDefault");
    QTest::addColumn<QString>("current");
    QTest::newRow("the system's default") << 3 << 1 << "Office Laser";
    // A default of -1 means that the system names none, and the first printer in the joined list
    // is taken.
    QTest::newRow("no default: the first queue") << 3 << -1 << "Front Desk";
    QTest::newRow("no queue: the PDF printer") << 0 << -1 << "Print to PDF";
}

void tst_Printers::printToPdfJoinsTheQueuesLast()
{
    QFETCH(int, queues);
    QFETCH(int, systemDefault);
    QFETCH(QString, current);
    QList<Fake> fakes;
    // Takes the first so many names, which leaves the list empty for the row with 0 queues.
    for (const char *name : {"Front Desk", "Office Laser", "Shop"})
        if (fakes.size() < queues)
            fakes << RecordingPrinterDevice::fake(name);
    auto cups = std::make_shared<RecordingPrinterDevice>(fakes, systemDefault);
    // The order of the parts sets the numbering. With the PDF device last, its index equals the
    // number of queues, 3 or 0.
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(
        QList<std::shared_ptr<PrinterDevice>>{cups, std::make_shared<PdfPrinterDevice>()}));
    QCOMPARE(Printers::Count(), queues + 1);
    QCOMPARE(Printers::Item(queues).deviceName, QStringLiteral("Print to PDF"));
    QCOMPARE(Printers::Current().DeviceName(), current);
}

void tst_Printers::joinedJobGoesToItsOwnPart()
{
    auto first = officeLaser();
    auto second = threePrinters();
    Printers::setDevice(std::make_shared<JoinedPrinterDevice>(QList<std::shared_ptr<PrinterDevice>>{first, second}));
    // The first part has one printer, so joined index 3 is index 3 - 1 = 2 in the second part,
    // which is Shop.
    Printers::SetPrinter(3);
    // The name is set before Print, because that first output opens the job that carries it.
    Printers::Current().setDocName("Estimate");
    Printers::Current().Print("shop copy");
    QCOMPARE(second->jobName(), QStringLiteral("Estimate"));
    Printers::Current().EndDoc();
    // The other part must see nothing at all, not even a job without pages.
    QVERIFY(first->transcript().isEmpty());
    QVERIFY(second->transcript().startsWith("JOB printer=\"Shop\" copies=1\nPAGE 1 paper=1 orient=2"));
    QVERIFY(second->transcript().endsWith("TEXT 0,0 \"shop copy\" w=850\nEND\n"));
}

TEGWELL_TEST_MAIN(tst_Printers)
#include "tst_Printers.moc"
