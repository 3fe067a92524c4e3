/*
 * Opens the calculator windows, fills them with long figures and checks that nothing they show is
 * cut, along with frame buttons, window heights, tape alignment and the line naming the target
 * cell. The checks for cut text share one path: open a window, wait until it is exposed, enter the
 * figures if the test has some, then expect an empty list from cutTexts. Entries in that list
 * become the failure message. The quick squares flag is a global, so a test that needs that panel
 * sets it before opening the window.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "calculators/RoofPlan.h"
#include "calculators/frmCalculator.h"
#include "calculators/frmCalculatorPricePerSq.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/controls/screen.h"
#include "support/CalculatorTest.h"
#include "support/TextRoom.h"

#include <QListWidget>
#include <QtTest>

namespace {

// Every line of every list shows whole, beside the texts TextRoom checks.
QStringList cutTexts(QWidget *window)
{
    QStringList cut = TextRoom::cutTexts(window);
    for (QListWidget *list : window->findChildren<QListWidget *>()) {
        // A list hidden inside the window is passed over, since its rows are not on show and its
        // width need not be laid out.
        if (!list->isVisibleTo(window))
            continue;
        const int room = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i) {
            const int need = list->fontMetrics().horizontalAdvance(list->item(i)->text()) + 6;
            if (need > room)
                cut << TextRoom::entry(list, list->item(i)->text(), QSize(need, 0), QSize(room, 0));
        }
    }
    return cut;
}

} // namespace

class tst_frmCalculator_layout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tapeShowsLongFigures_data();
    void tapeShowsLongFigures();
    void quickSquaresShowLongFigures();
    void pricePerSquareShowsLongFigures();
    void additionCalculatorShowsLongFigures();
    void framesHaveOnlyTheirButtons();
    void windowsEndWithTheirPanels();
    void tapeFiguresLineUpAtTheRight();
    void pricePerSquareNamesTheCellItFills_data();
    void pricePerSquareNamesTheCellItFills();
};

void tst_frmCalculator_layout::init()
{
    startCalculatorTest();
}

void tst_frmCalculator_layout::cleanup()
{
    endCalculatorTest();
}

void tst_frmCalculator_layout::tapeShowsLongFigures_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("typical") << "12.5*4=";
    // The product is 1111111101114.75, one digit longer than the figure typed, so the result is
    // the widest text here.
    QTest::newRow("twelve digits") << "123456789012.75*9=";
    // The difference is -999999999974.99, which adds a minus sign to twelve digits.
    QTest::newRow("negative total") << "25-999999999999.99=";
}

// The display, the result box and the tape show whole figures of a job's size.
void tst_frmCalculator_layout::tapeShowsLongFigures()
{
    QFETCH(QString, keys);
    frmCalculator *w = frmCalculator::Open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    type(w->focusHolder, keys);
    // Pending events run first, so that layout and text changes still queued are done before the
    // widths are measured.
    QCoreApplication::processEvents();
    const QStringList cut = cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_frmCalculator_layout::quickSquaresShowLongFigures()
{
    // Set before Open, so the window is built with the quick squares panel.
    gCalculatorQuickSquares = true;
    frmCalculator *w = frmCalculator::Open({QString(), QString(), 0, 0, true});
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    type(w->Txtimes1, "32\n");
    type(w->Txtimes2, "18.5\n");
    type(w->Txtimes1, "1234.75");
    type(w->Txtimes2, "987\n");
    w->ckAddPitch->setValue(true);
    w->cboPitch->setListIndex(w->cboPitch->ListCount() - 1);
    // This last pair ends without a newline, so the boxes are measured while an entry is still
    // being typed.
    type(w->Txtimes1, "1234.5");
    type(w->Txtimes2, "678.25");
    QCoreApplication::processEvents();
    const QStringList cut = cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_frmCalculator_layout::pricePerSquareShowsLongFigures()
{
    frmCalculatorPricePerSq *w = frmCalculatorPricePerSq::Open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    type(w->focusHolder, "123456789012.75*9=");
    QCoreApplication::processEvents();
    const QStringList cut = cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_frmCalculator_layout::additionCalculatorShowsLongFigures()
{
    RoofPlan *w = RoofPlan::Open();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The three entries add up to 1012394.24, so a total needs more digits than the longest entry.
    for (const char *entry : {"48.5", "12345.75", "999999.99"}) {
        QTest::keyClicks(w->TextboxAdd, QLatin1String(entry));
        QTest::keyClick(w->TextboxAdd, Qt::Key_Return);
    }
    // No Return follows, so the box still holds this text when it is measured.
    QTest::keyClicks(w->TextboxAdd, QStringLiteral("123456.78"));
    QCoreApplication::processEvents();
    const QStringList cut = cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Fixed borders: minimise and close, never maximise.
void tst_frmCalculator_layout::framesHaveOnlyTheirButtons()
{
    QList<QWidget *> windows{frmCalculator::Open(), frmCalculatorPricePerSq::Open(), RoofPlan::Open()};
    for (QWidget *w : windows) {
        QVERIFY2(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), qPrintable(w->objectName()));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // Equal smallest and largest sizes leave the user no way to resize the window.
        QCOMPARE(w->minimumSize(), w->maximumSize());
    }
}

// No empty band below the Transfer, Copy and Exit row.
void tst_frmCalculator_layout::windowsEndWithTheirPanels()
{
    // A failed check returns from this lambda only, so the panels after it are still tested while
    // the test counts as failed.
    const auto endsWith = [](QWidget *panel) {
        QVERIFY2(panel->isVisibleTo(panel->window()), qPrintable(panel->objectName()));
        // QRect::bottom() is the last row inside the panel, hence the 1: a panel from row 0 to row
        // 299 needs a window 300 high.
        QCOMPARE(panel->window()->height(), panel->geometry().bottom() + 1);
    };
    endsWith(frmCalculator::Open()->PicAll);
    endsWith(frmCalculatorPricePerSq::Open()->PicAll);
    // The windows opened above go first, so the next Open does not meet a calculator already laid
    // out without quick squares.
    Forms::unloadAll();
    gCalculatorQuickSquares = true;
    endsWith(frmCalculator::Open({QString(), QString(), 0, 0, true})->PicTimes);
}

// A line without an operator and one with it end at the same place.
void tst_frmCalculator_layout::tapeFiguresLineUpAtTheRight()
{
    frmCalculator *w = frmCalculator::Open();
    type(w->focusHolder, "123456789.01*1000=");
    // The leading blank stands where the next line has its operator.
    QCOMPARE(w->lstTape->List(0), QStringLiteral(" 123456789.01"));
    QCOMPARE(w->lstTape->List(1), QStringLiteral("x 1000.00"));
    // The alignment is tested as a bit, because it may be combined with a vertical flag.
    for (int i = 0; i < w->lstTape->count(); ++i)
        QVERIFY(w->lstTape->item(i)->textAlignment() & Qt::AlignRight);
}

void tst_frmCalculator_layout::pricePerSquareNamesTheCellItFills_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    QTest::newRow("shipped") << "Metal, Field Materials" << "Transfer to: Metal, Field Materials";
    // Eighty wide letters cannot be expected to fit, so the empty text tells the test to skip the
    // exact comparison and rely on the tooltip and the check for cut text.
    QTest::newRow("retyped long") << "Hvy Shake, " + QString(80, QLatin1Char('W')) << "";
}

// The title stays the desk calculator's; a line under the buttons names the cell.
void tst_frmCalculator_layout::pricePerSquareNamesTheCellItFills()
{
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    CalculatorTarget target;
    target.mCellName = cell;
    frmCalculatorPricePerSq *w = frmCalculatorPricePerSq::Open(target);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QStringLiteral(" Multi-function Calculator"));
    QVERIFY(w->lblTarget->isVisible());
    if (!shown.isEmpty())
        QCOMPARE(w->lblTarget->text(), shown);
    // The tooltip holds the full name even where the label has to shorten it.
    QCOMPARE(w->lblTarget->toolTip(), QStringLiteral("Transfer to: ") + cell);
    QVERIFY(w->lblTarget->geometry().top() > w->cmdExit->geometry().bottom());
    QCOMPARE(w->height(), w->PicAll->geometry().bottom() + 1);
    const QStringList cut = cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

TEGWELL_TEST_MAIN(tst_frmCalculator_layout)
#include "tst_frmCalculator_layout.moc"
