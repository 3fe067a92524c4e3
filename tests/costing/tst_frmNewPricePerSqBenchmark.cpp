// How long one key takes in the worksheet's tax-rate and labour editors,
// each against one Clip write of the 11 x 11 grid in the same run. Prints
// its figures; asserts no time.
#include "WorksheetFixture.h"
#include "support/AppMain.h"
#include "estimate/DeskFixture.h"

#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"

#include <QElapsedTimer>
#include <QtTest>

// Runs one test that opens the worksheet from the desk's toolbar and times three actions through
// msEach, which averages many rounds. The Clip write comes first, as both editor figures are
// printed as multiples of it.
class tst_frmNewPricePerSqBenchmark : public QObject {
    Q_OBJECT
private slots:
    void keysAgainstOneClipWrite();
};

namespace {

constexpr int kRounds = 200;

template<typename F>
double msEach(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i)
        f(i);
    // Nanoseconds to milliseconds, then the mean: 50,000,000 ns over 200 rounds gives 0.25 ms.
    return double(timer.nsecsElapsed()) / 1e6 / kRounds;
}

} // namespace

void tst_frmNewPricePerSqBenchmark::keysAgainstOneClipWrite()
{
    DeskFixture f;
    ScriptedMessageBoxes boxes;
    Forms::get<TEGDESK>()->cmdToolBar[13]->click(); // the worksheet loads when first opened
    auto *w = qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
    w->show();
    QApplication::setActiveWindow(w);
    w->ckTax->setValue(1);
    const QString text = w->GridTotalPrice->Clip();
    // A separate grid, so the yardstick is the write without the worksheet's own handlers.
    FlexGrid grid;
    grid.setRows(11);
    grid.setCols(11);
    const double clip = msEach([&](int) {
        // The selection is set again in each round, so its cost is part of the Clip figure.
        grid.setRow(0);
        grid.setCol(0);
        grid.setRowSel(10);
        grid.setColSel(10);
        grid.setClip(text);
    });
    w->txtTaxRate->setFocus();
    const double tax = msEach([&](int i) {
        // Alternating rates keep a round from setting the text the previous one left.
        w->txtTaxRate->setText(i % 2 ? QStringLiteral(".07") : QStringLiteral(".075"));
    });
    w->ManagePics(QStringLiteral("picTab2"));
    clickCell(w->GridLabor, 3, 4);
    // Even rounds delete and odd rounds type a 5, so the text doesn't grow over the run.
    const double labour = msEach([&](int i) { QTest::keyClick(w->txtLabor, i % 2 ? Qt::Key_5 : Qt::Key_Backspace); });
    qInfo("one Clip write of 11 x 11: %.4f ms", clip);
    qInfo("one key in txtTaxRate: %.4f ms (%.1f x the Clip write)", tax, tax / clip);
    qInfo("one key in txtLabor: %.4f ms (%.1f x the Clip write)", labour, labour / clip);
    QCOMPARE(boxes.asked().size(), 0);
}

TEGWELL_TEST_MAIN(tst_frmNewPricePerSqBenchmark)
#include "tst_frmNewPricePerSqBenchmark.moc"
