// The worksheet's Cancel and Save, with the estimate's panel beside it: a
// cancelled input is in force nowhere (the panel, the next showing, the
// files the run's end writes); a saved one is everywhere, a fresh run too.
#include "WorksheetFixture.h"
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"
#include "support/ComboPick.h"

#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"

#include <QtTest>

class tst_frmNewPricePerSq_cancel : public QObject {
    Q_OBJECT
private slots:
    void cancelPutsBackAndSaveKeeps_data();
    void cancelPutsBackAndSaveKeeps();
    void closeBoxAsksAboutATypedSetting();
    void cancelAfterAnotherWindowHidItPutsBack_data();
    void cancelAfterAnotherWindowHidItPutsBack();
    void cancelPutsBackOnlyTheWorksheetsChoices_data();
    void cancelPutsBackOnlyTheWorksheetsChoices();
    void arrowYesSavesAndShowsThePanel_data();
    void arrowYesSavesAndShowsThePanel();
    void f5BringsBackAMinimizedWorksheet();
};

namespace {

const QByteArray kSettings("[Price Per Square]\r\nTaxYaNa=1\r\nTaxRate=.0775\r\nOSBPrice=12.5\r\n");

frmNewPricePerSq *sheet()
{
    return qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
}

// A job with tear-off and sheathing (so the OSB price counts), priced on
// the estimate's panel; the worksheet then opened with F5.
frmNewPricePerSq *openOnAJobWithSheathing(TEGDESK *desk)
{
    desk->show();
    QApplication::setActiveWindow(desk);
    clickCell(desk->Grid, 10, 3);
    QTest::mouseClick(desk->ckTearoff, Qt::LeftButton, {}, QPoint(5, desk->ckTearoff->height() / 2));
    QTest::mouseClick(desk->ckSheathing, Qt::LeftButton, {}, QPoint(5, desk->ckSheathing->height() / 2));
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    if (w)
        QApplication::setActiveWindow(w);
    return w;
}

void retype(TextBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The felt of the 30yr Comp column, as the row-0 number the file keeps.
QString feltOf(const frmNewPricePerSq *w)
{
    return w->GridMaterial->TextMatrix(0, 4);
}

// One input changed as the user changes it.
void change(frmNewPricePerSq *w, const QString &input)
{
    if (input == QLatin1String("OSB price")) {
        retype(w->txtOSBPrice, QStringLiteral("30"));
    } else if (input == QLatin1String("tax switch")) {
        QTest::mouseClick(w->ckTax, Qt::LeftButton, {}, QPoint(5, w->ckTax->height() / 2));
    } else if (input == QLatin1String("tax rate")) {
        retype(w->txtTaxRate, QStringLiteral(".12"));
    } else if (input == QLatin1String("labour cell")) {
        QTest::mouseClick(w->cmdTab2, Qt::LeftButton);
        clickCell(w->GridLabor, 2, 4);
        QTest::keyClicks(w->txtLabor, "95");
        QTest::keyClick(w->txtLabor, Qt::Key_Tab); // left: the totals take it
    } else if (input == QLatin1String("sheathing")) {
        QTest::mouseClick(w->ckSheathing, Qt::LeftButton, {}, QPoint(5, w->ckSheathing->height() / 2));
    } else if (input == QLatin1String("layers")) {
        pick(w->cboLayers, QStringLiteral("3 Layers"));
    } else {
        QTest::mouseClick(w->cmdTab3, Qt::LeftButton);
        clickCell(w->GridMaterial, 4, 4);
        const int now = feltOf(w).toInt() - 2;
        w->cboFelt->setListIndex(now == 0 ? 1 : 0);
    }
}

// What each input shows in the worksheet.
QString shown(const frmNewPricePerSq *w, const QString &input)
{
    if (input == QLatin1String("OSB price"))
        return w->txtOSBPrice->Text();
    if (input == QLatin1String("tax switch"))
        return QString::number(w->ckTax->Value());
    if (input == QLatin1String("tax rate"))
        return w->txtTaxRate->Text();
    if (input == QLatin1String("labour cell"))
        return w->GridLabor->TextMatrix(2, 4);
    if (input == QLatin1String("sheathing"))
        return QString::number(w->ckSheathing->Value());
    if (input == QLatin1String("layers"))
        return w->cboLayers->Text();
    return feltOf(w);
}

QByteArray worksheetSection(const QByteArray &ini)
{
    const qsizetype at = ini.indexOf("[Price Per Square]");
    if (at < 0)
        return {};
    const qsizetype next = ini.indexOf("\r\n[", at);
    return ini.mid(at, next < 0 ? -1 : next - at).trimmed();
}

bool askedAboutTheWorksheet(const QList<AskedBox> &asked)
{
    for (const auto &box : asked)
        if (box.prompt.contains(QStringLiteral("have unsaved changes to")))
            return true;
    return false;
}

} // namespace

void tst_frmNewPricePerSq_cancel::cancelPutsBackAndSaveKeeps_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("save");
    for (const char *input : {"OSB price", "tax switch", "tax rate", "labour cell", "felt choice"})
        for (bool save : {false, true})
            QTest::addRow("%s, %s", input, save ? "Save" : "Cancel") << QString::fromLatin1(input) << save;
}

// After Cancel the panel prices the job as before, the next F5 shows the
// input as before, nothing is asked at the run's end and neither file
// changes; after Save the new price stays on the panel and a fresh run
// starts with the input as saved.
void tst_frmNewPricePerSq_cancel::cancelPutsBackAndSaveKeeps()
{
    QFETCH(QString, input);
    QFETCH(bool, save);
    DeskFixture f;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    f.write("Appsettings.ini", kSettings);
    auto *desk = Forms::get<TEGDESK>();
    frmNewPricePerSq *w = openOnAJobWithSheathing(desk);
    QVERIFY(w && w->isVisible());
    const QStringList panel = row(desk->GridTotalPrice, 8);
    QCOMPARE(row(w->GridTotalPrice, 8), panel);
    const QString before = shown(w, input);
    const QByteArray settings = worksheetSection(f.bytes("Appsettings.ini"));
    const QByteArray numbers = f.bytes("PPSNumbers.dat");
    QVERIFY(!settings.isEmpty());
    QVERIFY(!numbers.isEmpty());

    change(w, input);
    const QString after = shown(w, input);
    QVERIFY2(after != before, qPrintable(after));
    const QStringList changed = row(w->GridTotalPrice, 8);
    QVERIFY(changed != panel);

    QTest::mouseClick(save ? w->cmdToolBar[1] : w->cmdCancelGeneral, Qt::LeftButton);
    QCOMPARE(row(desk->GridTotalPrice, 8), save ? changed : panel);
    QCOMPARE(row(w->GridTotalPrice, 8), save ? changed : panel);
    QCOMPARE(w->isVisible(), save);
    if (!save) {
        QApplication::setActiveWindow(desk);
        QTest::keyClick(desk, Qt::Key_F5);
        QVERIFY(w->isVisible());
        QCOMPARE(shown(w, input), before);
        QCOMPARE(row(w->GridTotalPrice, 8), panel);
    }

    for (int i = 0; i < 6; ++i) // every question of the run's end
        boxes.push(MsgBoxResult::No);
    desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!sheet());
    QVERIFY(!askedAboutTheWorksheet(boxes.asked()));
    if (!save) {
        QCOMPARE(worksheetSection(f.bytes("Appsettings.ini")), settings);
        QCOMPARE(f.bytes("PPSNumbers.dat"), numbers);
        return;
    }
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    desk = Forms::get<TEGDESK>();
    w = openOnAJobWithSheathing(desk);
    QVERIFY(w);
    QCOMPARE(shown(w, input), after);
    QCOMPARE(row(desk->GridTotalPrice, 8), changed);
}

// A setting typed and the window closed by its close box: asked about as a
// typed price is; No puts it back.
void tst_frmNewPricePerSq_cancel::closeBoxAsksAboutATypedSetting()
{
    DeskFixture f;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    f.write("Appsettings.ini", kSettings);
    auto *desk = Forms::get<TEGDESK>();
    frmNewPricePerSq *w = openOnAJobWithSheathing(desk);
    QVERIFY(w);
    const QStringList panel = row(desk->GridTotalPrice, 8);
    retype(w->txtOSBPrice, QStringLiteral("30"));
    QVERIFY(row(desk->GridTotalPrice, 8) != panel);
    boxes.push(MsgBoxResult::No);
    w->close();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("Total Price Per Square")));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->txtOSBPrice->Text(), QStringLiteral("12.5"));
    QCOMPARE(row(desk->GridTotalPrice, 8), panel);
}

void tst_frmNewPricePerSq_cancel::cancelAfterAnotherWindowHidItPutsBack_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("arrowRow"); // the job-cost row clicked; 0: the estimate activated
    QTest::addColumn<MsgBoxResult>("answer"); // to the arrow's question about unsaved prices
    struct Route {
        const char *name;
        int row;
        MsgBoxResult answer;
    };
    const Route routes[] = {{"Bid arrow, No", 10, MsgBoxResult::No},
                            {"Bid arrow, Cancel", 10, MsgBoxResult::Cancel},
                            {"Optional arrow, No", 14, MsgBoxResult::No},
                            {"estimate activated", 0, MsgBoxResult::No}};
    for (const Route &route : routes)
        for (const char *input : {"OSB price", "tax rate", "labour cell", "sheathing", "layers"})
            QTest::addRow("%s, %s", route.name, input) << QString::fromLatin1(input) << route.row << route.answer;
}

// An input changed, the worksheet left behind by the estimate (its Bid or
// Optional price arrow, or the window itself activated), F5 and Cancel: the
// worksheet, the estimate's options and panel and a price copied from it
// are as before the input, and neither file changes. An arrow asks about
// unsaved prices as the worksheet's close does; an option is no price and
// is not asked about.
void tst_frmNewPricePerSq_cancel::cancelAfterAnotherWindowHidItPutsBack()
{
    QFETCH(QString, input);
    QFETCH(int, arrowRow);
    QFETCH(MsgBoxResult, answer);
    DeskFixture f;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    f.write("Appsettings.ini", kSettings);
    auto *desk = Forms::get<TEGDESK>();
    frmNewPricePerSq *w = openOnAJobWithSheathing(desk);
    QVERIFY(w && w->isVisible());
    const QStringList panel = row(desk->GridTotalPrice, 8);
    const QString before = shown(w, input);
    const QList<int> options{desk->ckTearoff->Value(), desk->cboLayers->ListIndex(), desk->ckSheathing->Value()};
    const QByteArray settings = worksheetSection(f.bytes("Appsettings.ini"));
    const QByteArray numbers = f.bytes("PPSNumbers.dat");

    change(w, input);
    QVERIFY(shown(w, input) != before);
    QVERIFY(row(w->GridTotalPrice, 8) != panel);
    const bool price = input != QLatin1String("sheathing") && input != QLatin1String("layers");
    QApplication::setActiveWindow(desk);
    if (arrowRow) {
        if (price)
            boxes.push(answer);
        clickCell(desk->Grid, arrowRow, 3);
        QCOMPARE(askedAboutTheWorksheet(boxes.asked()), price);
        const bool kept = price && answer == MsgBoxResult::Cancel;
        QCOMPARE(w->isVisible(), kept);
        QCOMPARE(desk->PicDisplayPPs->isVisible(), !kept);
        if (price && answer == MsgBoxResult::No)
            QCOMPARE(row(desk->GridTotalPrice, 8), panel);
        QApplication::setActiveWindow(desk);
    }
    QTest::keyClick(desk, Qt::Key_F5);
    QVERIFY(w->isVisible());
    QTest::mouseClick(w->cmdCancelGeneral, Qt::LeftButton);
    QVERIFY(!w->isVisible());

    QCOMPARE(shown(w, input), before);
    QCOMPARE(row(w->GridTotalPrice, 8), panel);
    QCOMPARE(row(desk->GridTotalPrice, 8), panel);
    QCOMPARE((QList<int>{desk->ckTearoff->Value(), desk->cboLayers->ListIndex(), desk->ckSheathing->Value()}),
             options);
    desk->cmdBottomRow[2]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), panel[2]);

    const qsizetype asked = boxes.asked().size();
    for (int i = 0; i < 6; ++i) // every question of the run's end
        boxes.push(MsgBoxResult::No);
    desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!sheet());
    QVERIFY(!askedAboutTheWorksheet(QList<AskedBox>(boxes.asked().mid(asked))));
    QCOMPARE(worksheetSection(f.bytes("Appsettings.ini")), settings);
    QCOMPARE(f.bytes("PPSNumbers.dat"), numbers);
}

namespace {

void click(CheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

// The job's options as a window's boxes show them.
QStringList optionsOf(CheckBox *tearOff, ComboBox *layers, CheckBox *sheathing, ComboBox *pitch)
{
    return {QString::number(tearOff->Value()), layers->Text(), QString::number(sheathing->Value()), pitch->Text()};
}

} // namespace

void tst_frmNewPricePerSq_cancel::cancelPutsBackOnlyTheWorksheetsChoices_data()
{
    QTest::addColumn<QString>("here");     // the choice changed on the worksheet
    QTest::addColumn<QString>("there");    // then the one changed on the estimate
    QTest::addColumn<QString>("changed");  // 30yr Comp with both changes in force
    QTest::addColumn<QString>("cancelled"); // with the worksheet's put back
    QTest::addColumn<QStringList>("options"); // tear-off, layers, sheathing, the estimate's pitch
    // By hand from the shipped tabs, OSB at 10 and no tax: material 67.32
    // (98.57 with 3.125 sheets of OSB), labour 21 and OSB labour 14.50 to
    // 4/12 (23 and 18 at 6/12, 29 and 35 at 8/12), removal by pitch and
    // layers (2 layers 34, over 3 45; 40 at 6/12, over 3 71 at 8/12),
    // clean-up 8, overhead 10, profit 17 / 22 / 32 (recover / tear-off /
    // with OSB).
    const QStringList over3{"1", "Over 3 Layers", "1", "2/12 Pitch"};
    const QStringList pitch6{"1", "2 Layers", "1", "6/12 Pitch"};
    QTest::newRow("sheathing, then pitch") << "sheathing" << "pitch" << "170.32" << "229.57" << pitch6;
    QTest::newRow("sheathing, then layers") << "sheathing" << "layers" << "173.32" << "229.07" << over3;
    QTest::newRow("tear-off, then pitch") << "tear-off" << "pitch" << "125.32" << "229.57" << pitch6;
    QTest::newRow("tear-off, then layers") << "tear-off" << "layers" << "123.32" << "229.07" << over3;
    QTest::newRow("layers, then pitch") << "layers" << "pitch" << "239.57" << "229.57" << pitch6;
    QTest::newRow("pitch, then layers") << "pitch" << "layers" << "283.57" << "229.07" << over3;
    QTest::newRow("layers, then sheathing") << "layers" << "sheathing" << "167.32" << "162.32"
                                            << QStringList{"1", "2 Layers", "0", "2/12 Pitch"};
    // The estimate changes the choice the worksheet changed: its change stands.
    QTest::newRow("sheathing, then sheathing back") << "sheathing" << "sheathing" << "218.07" << "218.07"
                                                    << QStringList{"1", "2 Layers", "1", "2/12 Pitch"};
}

// A job with tear-off of 2 layers and sheathing at 2/12 (218.07); the
// worksheet (F5) changes one choice, the estimate another, F5 and Cancel:
// every choice changed on the worksheet goes back, the estimate's stands,
// in both windows, on the panel and in the price its arrow copies.
void tst_frmNewPricePerSq_cancel::cancelPutsBackOnlyTheWorksheetsChoices()
{
    QFETCH(QString, here);
    QFETCH(QString, there);
    QFETCH(QString, changed);
    QFETCH(QString, cancelled);
    QFETCH(QStringList, options);
    DeskFixture f;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    f.write("Appsettings.ini", "[Price Per Square]\r\nTaxYaNa=0\r\nOSBPrice=10\r\n");
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    clickCell(desk->Grid, 10, 3);
    click(desk->ckTearoff);
    pick(desk->cboLayers, QStringLiteral("2 Layers"));
    click(desk->ckSheathing);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 4), QStringLiteral("218.07"));

    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    QApplication::setActiveWindow(w);
    if (here == QLatin1String("sheathing"))
        click(w->ckSheathing);
    else if (here == QLatin1String("tear-off"))
        click(w->ckTearoff);
    else if (here == QLatin1String("layers"))
        pick(w->cboLayers, QStringLiteral("3 Layers"));
    else
        pick(w->cboPitch, QStringLiteral("8/12"));

    QApplication::setActiveWindow(desk);
    if (there == QLatin1String("pitch")) {
        click(desk->ckPitch);
        pick(desk->cboPitch, QStringLiteral("6/12 Pitch"));
    } else {
        // The panel's boxes: its arrow leaves the worksheet, unasked, as
        // only options changed there.
        clickCell(desk->Grid, 10, 3);
        QVERIFY(desk->PicDisplayPPs->isVisible());
        if (there == QLatin1String("layers"))
            pick(desk->cboLayers, QStringLiteral("Over 3 Layers"));
        else
            click(desk->ckSheathing);
    }
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 4), changed);

    QTest::keyClick(desk, Qt::Key_F5);
    QVERIFY(w->isVisible());
    QCOMPARE(w->GridTotalPrice->TextMatrix(8, 4), changed);
    QTest::mouseClick(w->cmdCancelGeneral, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(optionsOf(desk->ckTearoff, desk->cboLayers, desk->ckSheathing, desk->cboPitch), options);
    QCOMPARE(optionsOf(w->ckTearoff, w->cboLayers, w->ckSheathing, desk->cboPitch), options);
    QCOMPARE(w->cboPitch->Text(), QString(options[3]).remove(QStringLiteral(" Pitch")));
    QCOMPARE(w->GridTotalPrice->TextMatrix(8, 4), cancelled);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 4), cancelled);
    QCOMPARE(row(desk->GridTotalPrice, 8), row(w->GridTotalPrice, 8));
    desk->cmdBottomRow[2]->click();
    QCOMPARE(desk->Grid->TextMatrix(10, 2), cancelled);
    // Cancelled for good: the next showing does not bring it back.
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    QTest::mouseClick(w->cmdCancelGeneral, Qt::LeftButton);
    QCOMPARE(desk->GridTotalPrice->TextMatrix(8, 4), cancelled);
    QVERIFY(boxes.asked().isEmpty());
}

namespace {

// A click the user made while the program still waited (its box, its
// notice): queued, it reaches the window when the wait lets events in.
void queueClick(QWidget *on, QPoint at)
{
    const QPoint global = on->mapToGlobal(at);
    QCoreApplication::postEvent(
        on, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(
        on, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {}));
}

QPoint cellCentre(const FlexGrid *g, int r, int c)
{
    int x = 0, y = 0;
    for (int i = 0; i < c; ++i)
        x += g->ColWidth(i);
    for (int i = 0; i < r; ++i)
        y += g->RowHeight(i) < 0 ? g->defaultRowHeight() : g->RowHeight(i);
    const int h = g->RowHeight(r) < 0 ? g->defaultRowHeight() : g->RowHeight(r);
    return {twipsToPixels(x + g->ColWidth(c) / 2), twipsToPixels(y + h / 2)};
}

} // namespace

void tst_frmNewPricePerSq_cancel::arrowYesSavesAndShowsThePanel_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("arrowRow");
    QTest::addColumn<QString>("meanwhile"); // what the user does while the Yes is saved
    for (const char *input : {"OSB price", "labour cell"})
        for (int arrow : {10, 14})
            for (const char *meanwhile : {"nothing", "the arrow again", "the close box"})
                QTest::addRow("%s, %s arrow, %s", input, arrow == 10 ? "Bid" : "Optional", meanwhile)
                    << QString::fromLatin1(input) << arrow << QString::fromLatin1(meanwhile);
}

// A price changed, the estimate's arrow, Yes: the prices are saved, the
// worksheet leaves and the panel shows the saved price, every time; a click
// made while the Yes is saved asks nothing more and changes none of that.
void tst_frmNewPricePerSq_cancel::arrowYesSavesAndShowsThePanel()
{
    QFETCH(QString, input);
    QFETCH(int, arrowRow);
    QFETCH(QString, meanwhile);
    DeskFixture f;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    f.write("Appsettings.ini", kSettings);
    auto *desk = Forms::get<TEGDESK>();
    frmNewPricePerSq *w = openOnAJobWithSheathing(desk);
    QVERIFY(w && w->isVisible());
    QByteArray numbers = f.bytes("PPSNumbers.dat");
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            QApplication::setActiveWindow(desk);
            QTest::keyClick(desk, Qt::Key_F5);
            QVERIFY(w->isVisible());
            QApplication::setActiveWindow(w);
        }
        const QString typed = QString::number(31 + attempt);
        if (input == QLatin1String("OSB price")) {
            retype(w->txtOSBPrice, typed);
        } else {
            QTest::mouseClick(w->cmdTab2, Qt::LeftButton);
            clickCell(w->GridLabor, 2, 4);
            QTest::keyClicks(w->txtLabor, typed);
            QTest::keyClick(w->txtLabor, Qt::Key_Tab);
        }
        const QStringList changed = row(w->GridTotalPrice, 8);
        QApplication::setActiveWindow(desk);
        if (meanwhile == QLatin1String("the arrow again"))
            queueClick(desk->Grid->viewport(), cellCentre(desk->Grid, arrowRow, 3));
        else if (meanwhile == QLatin1String("the close box"))
            QCoreApplication::postEvent(w, new QCloseEvent);
        const qsizetype asked = boxes.asked().size();
        boxes.push(MsgBoxResult::Yes);
        clickCell(desk->Grid, arrowRow, 3);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.asked().size(), asked + 1);
        QVERIFY(boxes.asked().last().prompt.startsWith(QStringLiteral("You  have unsaved changes to")));
        QVERIFY2(!w->isVisible(), qPrintable(QString::number(attempt)));
        QVERIFY2(desk->PicDisplayPPs->isVisible(), qPrintable(QString::number(attempt)));
        QCOMPARE(row(desk->GridTotalPrice, 8), changed);
        QVERIFY(!w->mTotalPriceDirty && !w->mLaborRemovalDirty);
        // Saved: the file holds the figures worked out from the new price.
        QVERIFY(f.bytes("PPSNumbers.dat") != numbers);
        numbers = f.bytes("PPSNumbers.dat");
    }
}

// F5 brings a worksheet the user minimized back on screen, in front.
void tst_frmNewPricePerSq_cancel::f5BringsBackAMinimizedWorksheet()
{
    DeskFixture f;
    ScriptedMessageBoxes boxes;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QApplication::setActiveWindow(desk);
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    for (Qt::WindowStates before : {Qt::WindowStates(Qt::WindowMinimized), Qt::WindowMinimized | Qt::WindowMaximized}) {
        w->setWindowState(before);
        QVERIFY(w->isMinimized());
        QApplication::setActiveWindow(desk);
        QTest::keyClick(desk, Qt::Key_F5);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        // A maximized worksheet comes back maximized.
        QCOMPARE(w->isMaximized(), bool(before & Qt::WindowMaximized));
        QVERIFY(!desk->PicDisplayPPs->isVisible());
    }
    QVERIFY(boxes.asked().isEmpty());
}

TEGWELL_TEST_MAIN(tst_frmNewPricePerSq_cancel)
#include "tst_frmNewPricePerSq_cancel.moc"
