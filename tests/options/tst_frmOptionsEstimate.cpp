// Waste and rounding changed in the options window and refused by Cancel or
// the close box and No: the estimate's figures are worked out from the
// values in force, at once and after anything recalculates, and neither the
// settings file nor the window opened again keeps the change.
#include "MeasuredEstimate.h"
#include "support/AppMain.h"
#include "OptionsControls.h"
#include "app/globals.h"
#include "app/modText.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/FreshRun.h"
#include "support/MenuClicks.h"
#include "support/PdfText.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>

namespace {
// What init() writes to the settings file before a row runs, compared byte for byte after a
// refused change, so the CRLF ends and the order of the keys count. Materials are rounded up;
// squares and bid price are not; rake waste is off.
const QByteArray kSettings = "[DetailCost]\r\nRoundUpSquares=False\r\nRoundUpMaterials=True\r\n"
                             "RoundUpBidPrice=False\r\nbAddForRakeWaste=False\r\nRakeWaste=0\r\n";
} // namespace

// Two table-driven tests over the same windows: measuredEstimate() or mansard() fills in an
// estimate by mouse and keyboard, openOptions() brings up the options window over it, and the
// row's actions are played on that window. One test refuses the change and expects nothing to
// move; the other saves it and expects screen, paper and reopened job to agree. Qt Test runs
// init() and cleanup() around each row of the tables, so a row doesn't depend on the one before.
class tst_frmOptionsEstimate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusedChangeLeavesTheFigures_data();
    void refusedChangeLeavesTheFigures();
    void savedChangeRecountsTheEstimate_data();
    void savedChangeRecountsTheEstimate();

private:
    // Lives as long as the test object, so the rows share one folder, and init() writes the
    // settings file afresh.
    TempFolder m_dir;
    // Worked out from gMyPath at the time of the call, so it is of use once init() has set up the
    // application folder.
    QString ini() const { return gMyPath + QStringLiteral("/Appsettings.ini"); }
    TEGDESK *measuredEstimate();
    TEGDESK *mansard();
    frmOptions *openOptions(TEGDESK *w);
    void act(frmOptions *options, const QStringList &actions);
};

// The order matters: the folder comes first, then the settings file in it, and
// LoadGlobalVariables() after both, so that the run starts from kSettings.
void tst_frmOptionsEstimate::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    putFile(ini(), kSettings);
    startFreshRun();
    LoadGlobalVariables();
    // This state is static and outlives the window, so it is put back to its defaults or one row's
    // choices would reach the next.
    frmOptions::state() = {};
}

void tst_frmOptionsEstimate::cleanup()
{
    // Find may give nothing when a row failed before the estimate was up; the cast then yields
    // null and the step is skipped. The flag is cleared before the forms are unloaded, so the
    // estimate isn't closed as unsaved work.
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->mIsDirty = false;
    unloadAllAnsweringNo();
}

// Gives null when the window can't be made active. QVERIFY can't be used here, as it leaves with a
// plain return and this method returns a pointer, so the caller checks the result.
TEGDESK *tst_frmOptionsEstimate::measuredEstimate()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        return nullptr;
    // The last name and the address come back later as the job's file name, "Delgado 41 Quarry
    // Rd.bid".
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    measureRoof(w);
    return w;
}

// A mansard of 2,427.2 sq ft with 36.8 ft of hip, 50 ft each of valley and
// rake, ridge by 15 ft at 3 a square: 24.27 squares and 2.45 units of ridge,
// shown as 3, one square more: 25.27, at 186.65 $4,716.65.
TEGDESK *tst_frmOptionsEstimate::mansard()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        return nullptr;
    QTest::keyClicks(w->txtFname, "Rosa");
    QTest::keyClicks(w->txtLname, "Delgado");
    QTest::keyClicks(w->txtAddress, "41 Quarry Rd");
    ComboBox *roofTypes = w->CboTemplates;
    // The two spaces before "with" belong to the entry's text. A missing entry gives -1 and ends
    // the set-up, rather than measuring some other roof type.
    const int k = roofTypes->findText(QStringLiteral("35 yr Gaf  with OSB"));
    if (k < 0)
        return nullptr;
    // The entry is picked from the open list as a user would do it. visualRect() answers in the
    // viewport's coordinates, which is why the mouse events go to the viewport and not to the
    // view.
    roofTypes->showPopup();
    QAbstractItemView *view = roofTypes->view();
    const QPoint at = view->visualRect(roofTypes->model()->index(k, 0)).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    enterInCell(w->Txtimes1, "2427.2");
    enterInCell(w->Txtimes2, "1");
    // One box, TextboxAdd, takes the lengths of all three kinds, so the kind has to be chosen
    // before its feet are entered.
    const std::pair<OptionButton *, const char *> lengths[] = {{w->OptHip, "36.8"}, {w->OptValley, "50"},
                                                               {w->OptRake, "50"}};
    for (const auto &[kind, feet] : lengths) {
        QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(5, 5));
        enterInCell(w->TextboxAdd, feet);
    }
    QTest::mouseClick(w->txtRidgePerSq, Qt::LeftButton);
    // Selected first so that the 3 replaces what the box holds instead of being added to it.
    w->txtRidgePerSq->selectAll();
    QTest::keyClicks(w->txtRidgePerSq, "3");
    clickCell(w->Grid, 2, 3);
    w->txtColThree->selectAll();
    enterInCell(w->txtColThree, "15");
    // The price per square. The expected total fits squares already cut to two places: 25.27 x
    // 186.65 = 4,716.6455, shown as $4,716.65, where 25.272 would have given $4,717.02.
    clickCell(w->Grid, 10, 2);
    enterInCell(w->txtColTwo, "186.65");
    return w;
}

// Goes through the Tools menu and then looks for the window by name, so a menu that opened nothing
// shows up as null. The second tab is brought forward before the row's actions are played.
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

// The questions expected don't follow the order of the clicks: materials come first, then squares
// or bid price, then the waste boxes. The first two rows make the same changes in opposite order
// and expect the same list.
void tst_frmOptionsEstimate::refusedChangeLeavesTheFigures_data()
{
    // "click:<control>" or "type:<box>:<text>", in order
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("closeBox"); // else Cancel
    QTest::addColumn<QStringList>("asked"); // each answered No
    // The space at the end of these titles is part of them, as they are compared whole.
    const QString materials = "Material rounding has changed ", bid = "Bid Price rounding has changed ",
                  squares = "Squares rounding has changed ", valley = "The text in Valley Waste has changed ",
                  hip = "The text in Hip Waste has changed ", rake = "The text in Rake Waste has changed ";
    const QString none = "click:OptRoundMaterials(1)";
    // The tick comes before the typing because the test doesn't click the text box: it requires
    // that the box already has the focus.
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
        // For "type:txtRakeWaste:2" this gives "txtRakeWaste", and section(':', 2) below gives
        // "2". In "click:OptRoundMaterials(1)" the index in brackets stays part of the control's
        // name.
        const QString control = action.section(':', 1, 1);
        if (action.startsWith("click:")) {
            click(child<QWidget>(options, control));
        } else {
            auto *box = child<TextBox>(options, control);
            QVERIFY(box->hasFocus());
            QTest::keyClicks(box, action.section(':', 2));
        }
    }
    // One N for each question the row expects.
    QList<Qt::Key> keys;
    for (int k = 0; k < asked.size(); ++k)
        keys << Qt::Key_N;
    // Set up before the window is closed, because the questions come up while the close is still
    // under way.
    KeyedBoxes answers(keys);
    // Closing the native window sends the close event down the path the frame's close box takes,
    // without touching Cancel.
    if (closeBox)
        options->windowHandle()->close();
    else
        QTest::mouseClick(child<ClikpadButton>(options, "cmdCancel"), Qt::LeftButton);
    // Deferred deletes wait for an event loop, and the test function hasn't returned to one, so
    // they are delivered by hand before asking whether the form is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(answers.titles(), asked);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(figures(w), shown);
    QCOMPARE(units(w), unitsShown);
    QCOMPARE(fileBytes(ini()), kSettings);

    // Something recalculated: the same figures.
    clickCell(w->Grid, 10, 2);
    // Typed to set off a recalculation, not to change the result: a refused option still held
    // somewhere would show up in the figures here.
    w->txtColTwo->selectAll();
    enterInCell(w->txtColTwo, "99.99");
    QCOMPARE(figures(w), shown);

    // Opened again, the window shows what is in force, and closes asking nothing.
    options = openOptions(w);
    QVERIFY(options);
    // Index 0 is the rounding choice and 1 the other, so these match kSettings: True for
    // materials, False for squares and bid price. The three waste boxes are unticked.
    QVERIFY(child<OptionButton>(options, "OptRoundMaterials(0)")->Value());
    QVERIFY(child<OptionButton>(options, "OptRoundTotalSquares(1)")->Value());
    QVERIFY(child<OptionButton>(options, "OptRoundBidPrice(1)")->Value());
    for (const char *box : {"ckValleyWaste", "ckHipWaste", "ckRakeWaste"})
        QCOMPARE(child<CheckBox>(options, box)->Value(), 0);
    // Holds no keys and lives to the end of the test, so the check of its titles on the last line
    // also covers the save and the reopening.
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
    // The fresh run has its own estimate window, so the pointer is fetched again before anything
    // is read from it.
    w = Forms::get<TEGDESK>();
    QVERIFY(showActive(w));
    QVERIFY(w->FileOpen(job));
    QCOMPARE(figures(w), shown);
    QCOMPARE(units(w), unitsShown);
    QCOMPARE(none.titles(), QStringList());
}

// Plays actions written as in the tables. It returns nothing so that QVERIFY can be used inside; a
// failed check is recorded and ends this method.
void tst_frmOptionsEstimate::act(frmOptions *options, const QStringList &actions)
{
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
}

void tst_frmOptionsEstimate::savedChangeRecountsTheEstimate_data()
{
    // "click:<control>" or "type:<box>:<text>": the option switched one way,
    // saved, then the other way, saved.
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::newRow("units not rounded, then rounded")
        << QStringList{"click:OptRoundMaterials(1)"} << QStringList{"click:OptRoundMaterials(0)"};
    QTest::newRow("bid rounded, then not") << QStringList{"click:OptRoundBidPrice(0)"}
                                           << QStringList{"click:OptRoundBidPrice(1)"};
    QTest::newRow("squares rounded, then not") << QStringList{"click:OptRoundTotalSquares(0)"}
                                               << QStringList{"click:OptRoundTotalSquares(1)"};
    // Switching off only unticks the box; the 40 typed earlier isn't cleared, and the estimate
    // must still come back to its measured figures.
    QTest::newRow("valley waste on, then off")
        << QStringList{"click:ckValleyWaste", "type:txtValleyWaste:40"} << QStringList{"click:ckValleyWaste"};
    QTest::newRow("hip waste on, then off")
        << QStringList{"click:ckHipWaste", "type:txtHipWaste:40"} << QStringList{"click:ckHipWaste"};
    QTest::newRow("rake waste on, then off")
        << QStringList{"click:ckRakeWaste", "type:txtRakeWaste:2"} << QStringList{"click:ckRakeWaste"};
}

// Each saved switch of how the estimate counts leaves the figures a save and
// a fresh run work out from the same settings; switched back, the estimate
// is as it was measured.
void tst_frmOptionsEstimate::savedChangeRecountsTheEstimate()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    TEGDESK *w = mansard();
    QVERIFY(w);
    const QStringList measured{"25.27", "$4,716.65"};
    QCOMPARE(figures(w), measured);
    const QStringList unitsMeasured = units(w);
    const QString job = m_dir.path() + QStringLiteral("/Delgado 41 Quarry Rd.bid");
    // The second pass starts from the window, job and settings that the first pass left behind, so
    // it undoes a change that has been through a save and a fresh run.
    for (const QStringList &actions : {first, second}) {
        frmOptions *options = openOptions(w);
        QVERIFY(options);
        act(options, actions);
        {
            // Kept to this block so that it watches the saving of the options and is gone before
            // printing starts.
            KeyedBoxes none({});
            QTest::mouseClick(child<ClikpadButton>(options, "cmdSave"), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(none.titles(), QStringList());
        }
        QVERIFY(!IsFormLoaded("frmOptions"));
        // Read off the screen rather than written into the table; the paper, the saved job and the
        // reopened job are all held to these values.
        const QStringList shown = figures(w);
        const QStringList unitsShown = units(w);
        QVERIFY(showActive(w));
        // On paper as on the screen.
        const QString pdf = m_dir.path() + QStringLiteral("/Estimate.pdf");
        // The PDF device is in place just for this one print; the recording device goes back
        // before the paper is read. Both passes write to the same path.
        Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnurint"));
        Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
        const PdfReadBack paper = pdfText(pdf);
        QVERIFY2(paper.ran && paper.errors.isEmpty(), qPrintable(paper.errors));
        for (const auto &[label, figure] : {std::pair{QStringLiteral("Total Squares"), shown[0]},
                                            std::pair{QStringLiteral("Bid Price"), shown[1]}}) {
            // The figure is escaped because "$" and "." mean something else in a pattern. The
            // white space required after it keeps 25.27 from matching the start of a longer number
            // such as 25.275.
            const QRegularExpression row(QRegularExpression::escape(label) + QStringLiteral("\\s+")
                                         + QRegularExpression::escape(figure) + QStringLiteral("\\s"));
            QVERIFY2(row.match(paper.text).hasMatch(), qPrintable(paper.text));
        }
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(job));
        QCOMPARE(figures(w), shown);
        QCOMPARE(units(w), unitsShown);
        startFreshRun();
        LoadGlobalVariables();
        // Cleared as in init(), so that the reopened job is worked out from the saved settings and
        // not from choices left in memory.
        frmOptions::state() = {};
        w = Forms::get<TEGDESK>();
        QVERIFY(showActive(w));
        QVERIFY(w->FileOpen(job));
        QCOMPARE(figures(w), shown);
        QCOMPARE(units(w), unitsShown);
    }
    // Both switches have now been made and undone, so the estimate is held to the written figures
    // and to the units taken before the first change.
    QCOMPARE(figures(w), measured);
    QCOMPARE(units(w), unitsMeasured);
}

// The class is declared in a .cpp file, so its moc output has to be included after it, as the next
// line does.
TEGWELL_TEST_MAIN(tst_frmOptionsEstimate)
#include "tst_frmOptionsEstimate.moc"
