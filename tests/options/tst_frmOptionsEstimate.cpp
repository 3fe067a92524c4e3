// Waste and rounding changed in the options window and refused by Cancel or
// the close box and No: the estimate's figures are worked out from the
// values in force, at once and after anything recalculates, and neither the
// settings file nor the window opened again keeps the change.
#include "MeasuredEstimate.h"
#include "OptionsControls.h"
#include "app/globals.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/FreshRun.h"
#include "support/MenuClicks.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"

#include <QWindow>
#include <QtTest>

namespace {
const QByteArray kSettings = "[DetailCost]\r\nRoundUpSquares=False\r\nRoundUpMaterials=True\r\n"
                             "RoundUpBidPrice=False\r\nbAddForRakeWaste=False\r\nRakeWaste=0\r\n";
} // namespace

class tst_frmOptionsEstimate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusedChangeLeavesTheFigures_data();
    void refusedChangeLeavesTheFigures();

private:
    TempFolder m_dir;
    QString ini() const { return gMyPath + QStringLiteral("/Appsettings.ini"); }
    TEGDESK *measuredEstimate();
    frmOptions *openOptions(TEGDESK *w);
};

void tst_frmOptionsEstimate::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    putFile(ini(), kSettings);
    startFreshRun();
    LoadGlobalVariables();
    frmOptions::state() = {};
}

void tst_frmOptionsEstimate::cleanup()
{
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->mIsDirty = false;
    unloadAllAnsweringNo();
}

TEGDESK *tst_frmOptionsEstimate::measuredEstimate()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        return nullptr;
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    measureRoof(w);
    return w;
}

frmOptions *tst_frmOptionsEstimate::openOptions(TEGDESK *w)
{
    if (!showActive(w) || !clickMenu(w, "xxmnuTools", "xxmnuOptions"))
        return nullptr;
    auto *options = qobject_cast<frmOptions *>(Forms::find("frmOptions"));
    if (!options || !showActive(options))
        return nullptr;
    click(child<ClikpadButton>(options, "cmdTab2"));
    return options;
}

void tst_frmOptionsEstimate::refusedChangeLeavesTheFigures_data()
{
    // "click:<control>" or "type:<box>:<text>", in order
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("closeBox"); // else Cancel
    QTest::addColumn<QStringList>("asked"); // each answered No
    const QString materials = "Material rounding has changed ", bid = "Bid Price rounding has changed ",
                  squares = "Squares rounding has changed ", valley = "The text in Valley Waste has changed ",
                  hip = "The text in Hip Waste has changed ", rake = "The text in Rake Waste has changed ";
    const QString none = "click:OptRoundMaterials(1)";
    const QStringList rakes{"click:ckRakeWaste", "type:txtRakeWaste:2"};
    QTest::newRow("units not rounded, rakes") << QStringList{none} + rakes << false << QStringList{materials, rake};
    QTest::newRow("rakes, units not rounded") << rakes + QStringList{none} << false << QStringList{materials, rake};
    QTest::newRow("full squares, units not rounded, rakes")
        << QStringList{"click:OptRoundTotalSquares(0)", none} + rakes << false
        << QStringList{materials, squares, rake};
    QTest::newRow("bid rounded, rakes, units not rounded")
        << QStringList{"click:OptRoundBidPrice(0)"} + rakes + QStringList{none} << false
        << QStringList{materials, bid, rake};
    QTest::newRow("valleys, units not rounded")
        << QStringList{"click:ckValleyWaste", "type:txtValleyWaste:40", none} << false
        << QStringList{materials, valley};
    QTest::newRow("hips, units not rounded") << QStringList{"click:ckHipWaste", "type:txtHipWaste:40", none}
                                             << false << QStringList{materials, hip};
    QTest::newRow("full squares only") << QStringList{"click:OptRoundTotalSquares(0)"} << false
                                       << QStringList{squares};
    QTest::newRow("close box: full squares, rakes, units not rounded")
        << QStringList{"click:OptRoundTotalSquares(0)"} + rakes + QStringList{none} << true
        << QStringList{materials, squares, rake};
}

void tst_frmOptionsEstimate::refusedChangeLeavesTheFigures()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, closeBox);
    QFETCH(QStringList, asked);
    TEGDESK *w = measuredEstimate();
    QVERIFY(w);
    const QStringList shown = kMeasuredFigures;
    QCOMPARE(figures(w), shown);
    const QStringList unitsShown = units(w);

    frmOptions *options = openOptions(w);
    QVERIFY(options);
    for (const QString &action : actions) {
        const QString control = action.section(':', 1, 1);
        if (action.startsWith("click:")) {
            click(child<QWidget>(options, control));
        } else {
            auto *box = child<TextBox>(options, control);
            QVERIFY(box->hasFocus());
            QTest::keyClicks(box, action.section(':', 2));
        }
    }
    QList<Qt::Key> keys;
    for (int k = 0; k < asked.size(); ++k)
        keys << Qt::Key_N;
    KeyedBoxes answers(keys);
    if (closeBox)
        options->windowHandle()->close();
    else
        QTest::mouseClick(child<ClikpadButton>(options, "cmdCancel"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(answers.titles(), asked);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(figures(w), shown);
    QCOMPARE(units(w), unitsShown);
    QCOMPARE(fileBytes(ini()), kSettings);

    // Something recalculated: the same figures.
    clickCell(w->Grid, 10, 2);
    w->txtColTwo->selectAll();
    enterInCell(w->txtColTwo, "99.99");
    QCOMPARE(figures(w), shown);

    // Opened again, the window shows what is in force, and closes asking nothing.
    options = openOptions(w);
    QVERIFY(options);
    QVERIFY(child<OptionButton>(options, "OptRoundMaterials(0)")->Value());
    QVERIFY(child<OptionButton>(options, "OptRoundTotalSquares(1)")->Value());
    QVERIFY(child<OptionButton>(options, "OptRoundBidPrice(1)")->Value());
    for (const char *box : {"ckValleyWaste", "ckHipWaste", "ckRakeWaste"})
        QCOMPARE(child<CheckBox>(options, box)->Value(), 0);
    KeyedBoxes none({});
    click(child<ClikpadButton>(options, "cmdCancel"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(figures(w), shown);

    // The job saved and opened in a fresh run: the same figures.
    QVERIFY(showActive(w));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    const QString job = m_dir.path() + QStringLiteral("/Delgado 41 Quarry Rd.bid");
    QVERIFY(QFile::exists(job));
    startFreshRun();
    LoadGlobalVariables();
    w = Forms::get<TEGDESK>();
    QVERIFY(showActive(w));
    QVERIFY(w->FileOpen(job));
    QCOMPARE(figures(w), shown);
    QCOMPARE(units(w), unitsShown);
    QCOMPARE(none.titles(), QStringList());
}

QTEST_MAIN(tst_frmOptionsEstimate)
#include "tst_frmOptionsEstimate.moc"
