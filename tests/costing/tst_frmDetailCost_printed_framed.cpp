// The detail costing's price list on small screens under a real window
// manager, longer than the window can be: printed to PDF and read back.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "costing/DetailCostLists.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/OptionButton.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/MenuClicks.h"
#include "support/WindowPicture.h"
#include "platform/controls/screen.h"
#include "support/UnloadDetailCost.h"
#include "support/WindowManagerSync.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace DetailCostLists;

class tst_frmDetailCost_printed_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void longPriceListPrintsEveryMaterial();

private:
    WindowManagerSync::Openbox m_windowManager;
};

void tst_frmDetailCost_printed_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_frmDetailCost_printed_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

namespace {

// The pictures a PDF holds, as poppler's pdfimages takes them out.
QList<QImage> pdfPictures(const QString &pdf)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("img"))});
    QList<QImage> out;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return out;
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        out << QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return out;
}

// How far two pictures of one size differ, on average per channel (0-255).
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

// The shipped "All Materials" list, longer than the screen holds, printed
// from the menu by mouse to a PDF. The page is a picture of the window's
// client area: every material's row is whole on the picture, which is the
// one the PDF holds.
void tst_frmDetailCost_printed_framed::longPriceListPrintsEveryMaterial()
{
    DeskFixture f;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("PriceList.ini"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
    QVERIFY(w && showActive(w) && WindowManagerSync::settled(w));
    pickPriceList(w, QStringLiteral("All Materials"));
    QStringList names;
    for (int r = 1; r < w->LeftGrid->Rows(); ++r)
        names << w->LeftGrid->TextMatrix(r, 1);
    QCOMPARE(names.size(), 80);
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    // Its first column alone is longer than the screen.
    QVERIFY(twipsToPixels(Top(w->LeftGrid) + 47 * w->LeftGrid->RowHeight(1)) > area.height());

    // The picture as the window draws it, every row read where it stands.
    auto recorder = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(recorder);
    QImage picture;
    QStringList shown, faults;
    recorder->setPictureObserver([&](const QImage &image) {
        picture = image;
        faults = pictureFaults(w, image);
        // No window manager can cut what the window never asks to hold.
        if (!area.contains(w->frameGeometry()))
            faults << QStringLiteral("window past the work area");
        const QRect page(QPoint(0, 0), image.size() / image.devicePixelRatio());
        for (FlexGrid *g : {w->LeftGrid, w->PrintGrid}) {
            if (!g->isVisible())
                continue;
            const QRect at(g->mapTo(w->centralWidget(), QPoint(0, 0)), g->size());
            if (!page.contains(at))
                faults << g->objectName() + QStringLiteral(" off the picture");
            for (int r = 1; r < g->Rows(); ++r)
                shown << g->TextMatrix(r, 1);
        }
    });
    ScriptedMessageBoxes boxes;
    QVERIFY(clickMenu(w, "xxmnuPrint", "xxmnuPrintPriceList"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(shown, names);

    // The same by the same menu into a PDF, read back.
    const QString pdf = f.path(QStringLiteral("list.pdf"));
    Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
    QVERIFY(clickMenu(w, "xxmnuPrint", "xxmnuPrintPriceList"));
    QCOMPARE(boxes.asked().size(), 0);
    const QList<QImage> inPdf = pdfPictures(pdf);
    QCOMPARE(inPdf.size(), 1);
    QCOMPARE(inPdf[0].size(), picture.size());
    QVERIFY(meanDifference(inPdf[0], picture) < 4); // the file keeps it as a JPEG
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

TEGWELL_TEST_MAIN(tst_frmDetailCost_printed_framed)
#include "tst_frmDetailCost_printed_framed.moc"
