// The detail-cost window's frame as the user meets it: menus and toolbar,
// the right-button quantity menu, cell tips, title and the pop-up panels.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/basCostingBlock.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "options/frmOptions.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/help/helpviewer.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/GlyphInk.h"
#include "support/TextRoom.h"
#include "support/ScreenFit.h"
#include "support/UnloadDetailCost.h"
#include "costing/DetailCostLists.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/WindowFrame.h"

#include <QMenu>
#include <QScrollBar>
#include <QtTest>

using namespace DetailCostLists;

class tst_frmDetailCost_frame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quantityMenuFillsEveryGrid_data();
    void quantityMenuFillsEveryGrid();
    void optionsOpenFromButtonAndMenu();
    void cellTipsFollowTheMouse_data();
    void cellTipsFollowTheMouse();
    void helpMenusReachTheHelpFile();
    void titleAndMapTipFollowTheNamingMode_data();
    void titleAndMapTipFollowTheNamingMode();
    void popUpPanelsLeaveTheirCellsInSight_data();
    void popUpPanelsLeaveTheirCellsInSight();
    void bottomGridsEndAboveTheWindowEdge();
    void unreadablePlacesKeepTheDesignPlaces();
    void anAddedMiscLineFitsThePanelToItsGrid();
    void menuKeysReachTheMenuFromACellEditor();
    void expandedGridKeepsTheFrameOnTheWorkArea_data();
    void expandedGridKeepsTheFrameOnTheWorkArea();
    void growingAtTheFootKeepsTheFrameOnTheWorkArea_data();
    void growingAtTheFootKeepsTheFrameOnTheWorkArea();
    void longFootGridsScrollInsideTheWindow_data();
    void longFootGridsScrollInsideTheWindow();
    void expandedMaterialListIsReadableInFront_data();
    void expandedMaterialListIsReadableInFront();
    void arrowsShowThePanelsAfterEditsElsewhere();
    void footGridsShowTheirRowsWhereTheWindowHoldsThem_data();
    void footGridsShowTheirRowsWhereTheWindowHoldsThem();
    void captionsStandClearOfTheirArrows();
    void upperArrowsFoldTheFootPanels_data();
    void upperArrowsFoldTheFootPanels();
    void anOpenedJobBringsItsListsFolded();
    void freshMaterialListShowsEveryRow_data();
    void freshMaterialListShowsEveryRow();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmDetailCost *window() { return Forms::get<frmDetailCost>(); }
    void settings(const QByteArray &ini) { putFile(gMyPath + "/Appsettings.ini", ini); }
};

void tst_frmDetailCost_frame::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    emptyLaborAndMiscLists();
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = true;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gAutoFlashBidUpdates = false;
    gDetailCostData.clear();
    gPriceListChanged = false;
    gToolTipsOn = true;
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

void tst_frmDetailCost_frame::cleanup()
{
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// Each entry of the right-button menu, from the Units editor of each grid of
// an active window: the value lands in the Units cell of the row edited.
void tst_frmDetailCost_frame::quantityMenuFillsEveryGrid_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("units");
    const struct {
        const char *entry, *material, *labor, *misc;
    } rows[] = {{"xxmscPopSqs", "26", "26", "26.00"},
                {"xxmscPopHip", "40", "40", "40.00"},
                {"xxmscPopTopRidge", "32.5", "32.5", "32.50"},
                {"xxmscPopRakes", "123.5", "123.5", "123.50"},
                {"xxmscPopEaves", "88", "88", "88.00"},
                {"xxmscPopValley", "17", "17", "17.00"}};
    for (const auto &r : rows) {
        QTest::addRow("material %s", r.entry) << "RightGrid" << r.entry << r.material;
        QTest::addRow("labour %s", r.entry) << "LaborGrid" << r.entry << r.labor;
        QTest::addRow("misc %s", r.entry) << "GridSubContract" << r.entry << r.misc;
    }
}

void tst_frmDetailCost_frame::quantityMenuFillsEveryGrid()
{
    QFETCH(QString, grid);
    QFETCH(QString, entry);
    QFETCH(QString, units);
    settings("[DetailCost]\r\nRoundUpMaterials=True\r\n");
    gRoundUpMaterials = true;
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->Grid->setTextMatrix(1, 2, "25.33");
    desk->LabelHip->setText("40");
    desk->LabelTop->setText("32.5");
    desk->LabelRake->setText("123.5");
    desk->LabelEave->setText("88");
    desk->LabelValley->setText("17");
    frmDetailCost *w = window();
    QVERIFY(showActive(w));
    auto *g = w->findChild<FlexGrid *>(grid);
    TextBox *editor = grid == QLatin1String("RightGrid") ? w->txtRightGrid
                      : grid == QLatin1String("LaborGrid") ? w->txtLabor
                                                            : w->txtSubcontract;
    clickCell(g, 2, 1);
    QVERIFY(editor->isVisible());
    QTRY_VERIFY(editor->hasFocus());
    w->mGridsAreDirty = false;
    const PopupEntryClicker user(entry);
    QTest::mouseClick(editor, Qt::RightButton);
    QVERIFY(user.clicked());
    QCOMPARE(g->TextMatrix(2, 1), units);
    QVERIFY(w->mGridsAreDirty);
    // The entry ran once: the editor went on once, to the next line's units
    // in the material list, to the description in the other two.
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isEnabled());
    if (grid == QLatin1String("RightGrid")) {
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->Col(), 1);
        QCOMPARE(g->TextMatrix(3, 1), QString());
    } else {
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 2);
    }
}

// The pointer over a cell, as the grid sees a mouse move.
void moveOver(FlexGrid *g, int row, int col)
{
    QPoint at = cellCentre(g, row, col);
    if (row > 8) {
        g->setTopRow(row - 8);
        at = scrolledCellCentre(g, row, col);
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(at), g->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &move);
}

void tst_frmDetailCost_frame::cellTipsFollowTheMouse_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("tax");
    QTest::addColumn<int>("row"); // below 0: counted from the last row
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("tip"); // "-": the tip is left as it was
    const QString squares = QStringLiteral("Double-click to enter squares or Right-Click for menu");
    QTest::newRow("material units, sales tax") << "RightGrid" << true << 1 << 1 << "Double Click for Calculator";
    QTest::newRow("material units, no tax") << "RightGrid" << false << 1 << 1 << "Enter units";
    QTest::newRow("material heading") << "RightGrid" << true << 0 << 2 << "Enter material descriptions";
    QTest::newRow("material price") << "RightGrid" << true << 3 << 3 << "Enter your price per unit";
    QTest::newRow("material total") << "RightGrid" << true << 2 << 4 << "System maintained";
    QTest::newRow("material last line, tax") << "RightGrid" << true << -4 << 2 << "Enter material descriptions";
    QTest::newRow("material tail, tax") << "RightGrid" << true << -3 << 2 << "-";
    QTest::newRow("material line above Total") << "RightGrid" << false << -2 << 3 << "Enter your price per unit";
    QTest::newRow("material Total") << "RightGrid" << false << -1 << 3 << "-";
    QTest::newRow("labour units") << "LaborGrid" << true << 1 << 1 << squares;
    QTest::newRow("labour description") << "LaborGrid" << true << 2 << 2 << "Enter labor descriptions";
    QTest::newRow("labour rate") << "LaborGrid" << false << 2 << 3 << "Enter your labor price per unit";
    QTest::newRow("labour total") << "LaborGrid" << true << 2 << 4 << "System maintained";
    QTest::newRow("labour tail, payroll tax") << "LaborGrid" << true << -3 << 2 << "-";
    QTest::newRow("labour line above Total") << "LaborGrid" << false << -2 << 2 << "Enter labor descriptions";
    QTest::newRow("misc units") << "GridSubContract" << true << 1 << 1 << squares;
    QTest::newRow("misc description") << "GridSubContract" << true << 4 << 2 << "Enter a description";
    QTest::newRow("misc rate") << "GridSubContract" << true << -2 << 3 << "Enter your Price per unit";
    QTest::newRow("misc total column") << "GridSubContract" << true << 2 << 4 << "-";
    QTest::newRow("misc total row") << "GridSubContract" << true << -1 << 2 << "-";
}

void tst_frmDetailCost_frame::cellTipsFollowTheMouse()
{
    QFETCH(QString, grid);
    QFETCH(bool, tax);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, tip);
    settings(tax ? "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0725\r\nAddPayRollTax=True\r\n"
                   "PayRollTaxAmount=0.45\r\n"
                 : "[DetailCost]\r\nAddSalesTax=False\r\nAddPayRollTax=False\r\n");
    frmDetailCost *w = window();
    w->show();
    auto *g = w->findChild<FlexGrid *>(grid);
    if (row < 0)
        row += g->Rows();
    g->setToolTipText(QStringLiteral("as it was"));
    gToolTipsOn = false;
    moveOver(g, row, col);
    QCOMPARE(g->ToolTipText(), QStringLiteral("as it was"));
    gToolTipsOn = true;
    moveOver(g, row, col);
    QCOMPARE(g->MouseRow(), row);
    QCOMPARE(g->MouseCol(), col);
    QCOMPARE(g->ToolTipText(), tip == QLatin1String("-") ? QStringLiteral("as it was") : tip);
}

// The button and the menu both name the costing as the window Options
// returns to.
void tst_frmDetailCost_frame::optionsOpenFromButtonAndMenu()
{
    frmDetailCost *w = window();
    QVERIFY(showActive(w));
    frmOptions::state().mCallingForm.clear();
    QVERIFY(!Forms::find(QStringLiteral("frmOptions")));
    QTest::mouseClick(w->cmdToolBar[2], Qt::LeftButton);
    QWidget *options = Forms::find(QStringLiteral("frmOptions"));
    QVERIFY(options && options->isVisible());
    QCOMPARE(frmOptions::state().mCallingForm, QStringLiteral("frmDetailCost"));
    Forms::unload(options);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find(QStringLiteral("frmOptions")));

    frmOptions::state().mCallingForm.clear();
    QVERIFY(showActive(w));
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    options = Forms::find(QStringLiteral("frmOptions"));
    QVERIFY(options && options->isVisible());
    QCOMPARE(frmOptions::state().mCallingForm, QStringLiteral("frmDetailCost"));
}

// Index and Search go through the window's help object with no calling
// window; the topics go straight to the help file.
void tst_frmDetailCost_frame::helpMenusReachTheHelpFile()
{
    gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
    putFile(gHelpFile, "help");
    frmDetailCost *w = window();
    QVERIFY(showActive(w));
    RecordingHelpViewer viewer;
    w->findChild<QAction *>(QStringLiteral("xxmnuHelpIndex"))->trigger();
    w->findChild<QAction *>(QStringLiteral("xxmnuSearchHelp"))->trigger();
    w->findChild<QAction *>(QStringLiteral("xxmnuHelpContents"))->trigger();
    QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(viewer.calls().size(), 4);
    QCOMPARE(viewer.calls()[0].command, HelpCommand::DisplayIndex);
    QCOMPARE(viewer.calls()[0].owner, nullptr);
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(gHelpFile));
    QCOMPARE(viewer.calls()[1].command, HelpCommand::DisplaySearch);
    QCOMPARE(viewer.calls()[1].owner, nullptr);
    QCOMPARE(viewer.calls()[1].file, std::optional<QString>(gHelpFile));
    QCOMPARE(viewer.calls()[2].command, HelpCommand::DisplayToc);
    QCOMPARE(viewer.calls()[2].owner, static_cast<QWidget *>(w));
    QCOMPARE(viewer.calls()[3].command, HelpCommand::HelpContext);
    QCOMPARE(std::get<quint32>(viewer.calls()[3].data), quint32(120));
    gHelpFile.clear();
}

void tst_frmDetailCost_frame::titleAndMapTipFollowTheNamingMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("nameHeader"); // the print header filled: customer or company
    QTest::newRow("by name") << 1 << "Smith" << "" << "Ann Smith,  12 Oak St, Fresno"
                             << "Get a map to:\r\n12 Oak St, Fresno" << true;
    QTest::newRow("by name, none") << 1 << "" << "Acme" << "Detail Cost" << "Open Mapquest maps" << true;
    QTest::newRow("by company") << 0 << "Smith" << "Acme Roofing" << "Acme Roofing,  9 Elm Rd"
                                << "Get a map to:\r\n9 Elm Rd" << false;
    QTest::newRow("by company, none") << 0 << "Smith" << "" << "Detail Cost" << "Open Mapquest maps" << false;
    QTest::newRow("other mode") << 2 << "Smith" << "Acme" << "as it was" << "as it was" << false;
}

// The title, the map button's tip and the print header from the estimate's
// customer or job.
void tst_frmDetailCost_frame::titleAndMapTipFollowTheNamingMode()
{
    QFETCH(int, mode);
    QFETCH(QString, last);
    QFETCH(QString, company);
    QFETCH(QString, title);
    QFETCH(QString, tip);
    QFETCH(bool, nameHeader);
    gMapProvider = QStringLiteral("Mapquest");
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->txtFname->setText("Ann");
    desk->txtLname->setText(last);
    desk->txtAddress->setText("12 Oak St");
    desk->txtCity->setText("Fresno");
    desk->txtCompany->setText(company);
    desk->txtJobAddress->setText("9 Elm Rd");
    frmDetailCost *w = window();
    w->setWindowTitle(QStringLiteral("as it was"));
    w->cmdToolBar[1]->setToolTipText(QStringLiteral("as it was"));
    gSaveByMode = mode;
    w->SetToolBarMapTips();
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->cmdToolBar[1]->ToolTipText(), tip);
    w->txtLname->setText(QStringLiteral("old"));
    w->txtCompany->setText(QStringLiteral("old"));
    w->FillNamesAddresses();
    QCOMPARE(w->txtLname->Text(), nameHeader ? last : QStringLiteral("old"));
    QCOMPARE(w->txtCompany->Text(), nameHeader ? QStringLiteral("old") : company);
    gSaveByMode = 1;
}

namespace {

// A control's rectangle in the window's client area, in pixels.
QRect inClient(frmDetailCost *w, QWidget *control)
{
    return QRect(control->mapTo(w->centralWidget(), QPoint(0, 0)), control->size());
}

QRect cellInClient(frmDetailCost *w, FlexGrid *g, int row, int col)
{
    g->setRow(row);
    g->setCol(col);
    const QPoint at = g->mapTo(w->centralWidget(), QPoint(twipsToPixels(g->CellLeft()), twipsToPixels(g->CellTop())));
    return QRect(at, QSize(twipsToPixels(g->CellWidth()), twipsToPixels(g->CellHeight())));
}

} // namespace

void tst_frmDetailCost_frame::popUpPanelsLeaveTheirCellsInSight_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("served"); // the grid whose cells the panel works on
    QTest::addColumn<QString>("grid");   // the panel's own grid, shown whole
    QTest::newRow("labour options") << "cmdViewLabor" << "PicSaveLabor" << "Labor" << "LaborGrid" << "";
    QTest::newRow("labour prices") << "cmdAddLabor" << "picLaborPrices" << "Install roofing per square"
                                   << "LaborGrid" << "GridLabor";
    QTest::newRow("misc options") << "cmdMisc" << "PicSaveMiscOther" << "Misc/Other" << "GridSubContract" << "";
    QTest::newRow("roof removal") << "cmdRoofRemoval" << "PicTearOff" << "Roof Removal Prices" << "GridSubContract"
                                  << "GridRoofRemoval";
}

// Each pop-up panel at its first place: raised, captioned, its grid whole,
// and the cells it serves, the grids' captions and the Add button in sight.
void tst_frmDetailCost_frame::popUpPanelsLeaveTheirCellsInSight()
{
    QFETCH(QString, opener);
    QFETCH(QString, panel);
    QFETCH(QString, caption);
    QFETCH(QString, served);
    QFETCH(QString, grid);
    frmDetailCost *w = window();
    w->show();
    if (opener == QLatin1String("cmdAddLabor") || opener == QLatin1String("cmdRoofRemoval"))
        QTest::mouseClick(w->findChild<ClikpadButton *>(opener == QLatin1String("cmdAddLabor") ? "cmdViewLabor"
                                                                                               : "cmdMisc"),
                          Qt::LeftButton);
    QTest::mouseClick(w->findChild<ClikpadButton *>(opener), Qt::LeftButton);
    auto *p = w->findChild<PictureBox *>(panel);
    QVERIFY(p->isVisible());
    auto *border = p->findChild<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(border && border->frameShadow() == QFrame::Raised && border->geometry() == p->rect());
    bool captioned = false;
    for (Label *l : p->findChildren<Label *>())
        captioned = captioned || (l->text() == caption && l->isVisible() && l->y() < twipsToPixels(300));
    QVERIFY(captioned);
    const QRect area = inClient(w, p);
    QVERIFY(w->centralWidget()->rect().contains(area));
    const QStringList cut = TextRoom::cutTexts(p);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    if (!grid.isEmpty()) {
        auto *g = p->findChild<FlexGrid *>(grid);
        QVERIFY(!g->HasVerticalScrollbar());
        QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(p->rect().contains(g->geometry()));
        int rows = 0;
        for (int r = 0; r < g->Rows(); ++r)
            rows += g->RowHeight(r);
        QVERIFY(twipsToPixels(Height(g) - rows) <= 6); // no grey room below the last row
    }
    auto *target = w->findChild<FlexGrid *>(served);
    for (int col = 1; col <= 3; ++col)
        QVERIFY2(!area.intersects(cellInClient(w, target, 1, col)), qPrintable(QString::number(col)));
    for (Label *kept : {w->lblJobCostTotal, w->lblLabor, w->findChild<Label *>("lblSubContract")}) {
        const QRect text(kept->mapTo(w->centralWidget(), QPoint(0, 0)),
                         QSize(kept->fontMetrics().horizontalAdvance(kept->text()), kept->height()));
        QVERIFY2(!area.intersects(text), qPrintable(kept->objectName()));
    }
    if (panel == QLatin1String("PicTearOff"))
        QVERIFY(!area.intersects(inClient(w, w->cmdAddToMaterialList)));
}

// The three bottom grids keep their lower frame lines inside the window.
void tst_frmDetailCost_frame::bottomGridsEndAboveTheWindowEdge()
{
    frmDetailCost *w = window();
    w->show();
    QCoreApplication::processEvents();
    const int bottom = w->centralWidget()->height();
    for (FlexGrid *g : {w->gridJobCostTotal, w->GridSubContract, w->LaborGrid}) {
        const QRect r = inClient(w, g);
        QVERIFY2(r.bottom() + twipsToPixels(200) < bottom, qPrintable(g->objectName()));
        QVERIFY2(g->parentWidget()->rect().contains(g->geometry().adjusted(0, 0, -g->width() / 2, 0)),
                 qPrintable(g->objectName()));
    }
}

// A place that cannot be read leaves a panel at its home place.
void tst_frmDetailCost_frame::unreadablePlacesKeepTheDesignPlaces()
{
    settings("[ScreenPositions]\r\nPicTearOffLeft=abc\r\nPicPicTearOffTop=x\r\nPicSaveMiscOtherLeft=?\r\n");
    frmDetailCost *w = window();
    QCOMPARE(QRect(Left(w->PicTearOff), Top(w->PicTearOff), Width(w->PicTearOff), Height(w->PicTearOff)),
             QRect(-660, 1770, 5865, 2100));
    QCOMPARE(Left(w->PicSaveMiscOther), 2190);
}

// A click on the Misc/Other total row adds a line; the panel then stands
// 230 twips taller than its grid.
void tst_frmDetailCost_frame::anAddedMiscLineFitsThePanelToItsGrid()
{
    frmDetailCost *w = window();
    w->show();
    FlexGrid *g = w->GridSubContract;
    const int rows = g->Rows();
    clickCell(g, rows - 1, 2);
    QCOMPARE(g->Rows(), rows + 1);
    QCOMPARE(Height(g), g->RowHeight(g->Rows() - 1) * g->Rows() + 90);
    QVERIFY(qAbs(Height(w->PicSubContract) - (Height(g) + 230)) < 15); // whole pixels
}

// Enter moves the editor on to the next cell, which it opens with that
// cell's text; Ctrl+X pressed then is the menu's Exit, not a cut of it.
void tst_frmDetailCost_frame::menuKeysReachTheMenuFromACellEditor()
{
    frmDetailCost *w = window();
    QVERIFY(showActive(w));
    w->RightGrid->setTextMatrix(1, 3, QStringLiteral("32.50"));
    clickCell(w->RightGrid, 1, 2);
    QTRY_VERIFY(w->txtRightGrid->hasFocus());
    QTest::keyClicks(w->txtRightGrid, "Shingles");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QCOMPARE(w->RightGrid->Col(), 3);
    QVERIFY(w->txtRightGrid->hasFocus());
    QCOMPARE(w->txtRightGrid->text(), QStringLiteral("32.50"));
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QTest::keyClick(w->txtRightGrid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to the new job ?"));
    QVERIFY(!IsFormLoaded("frmDetailCost"));
    QVERIFY(Forms::get<TEGDESK>()->isVisible());
}

namespace {

// The detail costing as a user opens it: the estimate's option, then its key.
frmDetailCost *openedByItsKey()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return nullptr;
    QTest::mouseClick(desk->OptDetailCost, Qt::LeftButton);
    QTest::keyClick(desk, Qt::Key_F6);
    return qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
}

} // namespace

void tst_frmDetailCost_frame::expandedGridKeepsTheFrameOnTheWorkArea_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
    // 1280x800 at a 1.25 scale, in device-independent pixels.
    QTest::newRow("1280x800 at 120 dpi") << QSize(1024, 640);
}

// Opened from the estimate by its option and key, at the work area's top;
// a long material list expanded by its arrow grows the window no further
// than keeps its frame on the work area, and compressed it comes back to the
// height it opened at.
void tst_frmDetailCost_frame::expandedGridKeepsTheFrameOnTheWorkArea()
{
    QFETCH(QSize, screen);
    const ScreenFit::FramedScreen framed(screen);
    auto *w = openedByItsKey();
    QVERIFY(w && w->isVisible());
    QStringList off = ScreenFit::offScreen(w, framed.area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
    QCOMPARE(w->pos().y(), framed.area.top());
    const int placed = w->height();
    w->RightGrid->setRows(w->RightGrid->Rows() + 60);
    QTest::mouseClick(w->PicDetailCostUpDown, Qt::LeftButton);
    QTest::mouseClick(w->PicDetailCostUpDown, Qt::LeftButton);
    off = ScreenFit::offScreen(w, framed.area);
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("expanded: ") + off.join(QLatin1Char('\n'))));
    QTest::mouseClick(w->PicDetailCostUpDown, Qt::LeftButton);
    QCOMPARE(w->height(), placed);
}

namespace {

// A click on a cell the user scrolls to with the grid's scroll bar; false,
// with no click, when the cell's centre lies where the user cannot see it
// (past the window's bottom, or under the panel's edge).
bool clickInSight(QWidget *window, FlexGrid *g, int row, int col)
{
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    const QPoint at = scrolledCellCentre(g, row, col);
    if (!g->viewport()->visibleRegion().contains(at) || !window->rect().contains(g->viewport()->mapTo(window, at)))
        return false;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace

void tst_frmDetailCost_frame::growingAtTheFootKeepsTheFrameOnTheWorkArea_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("grid");
    const std::pair<const char *, QSize> screens[] = {
        {"1024x768", QSize(1024, 768)}, {"1366x768", QSize(1366, 768)}, {"1280x800 at 120 dpi", QSize(1024, 640)}};
    for (const auto &[name, size] : screens)
        for (const char *grid : {"RightGrid", "LeftGrid", "LaborGrid", "GridSubContract"})
            QTest::addRow("%s, %s", name, grid) << size << QString::fromLatin1(grid);
}

// Moved by the user to the foot of the work area, the window grows by each
// grid's arrow (and by lines added to labour and misc/other, which grow it at
// once): its frame moves up rather than off the work area, and each arrow
// brings it back to the height it had before it grew.
void tst_frmDetailCost_frame::growingAtTheFootKeepsTheFrameOnTheWorkArea()
{
    QFETCH(QSize, screen);
    QFETCH(QString, grid);
    const ScreenFit::FramedScreen framed(screen);
    QByteArray prices = "[Long]\r\n";
    for (int k = 1; k <= 70; ++k)
        prices += QStringLiteral("Row%1=Item %1~%%2.00~%each\r\n").arg(k).toLatin1();
    putFile(gMyPath + "/PriceList.ini", prices);
    auto *w = openedByItsKey();
    QVERIFY(w && w->isVisible());
    const QMargins frame = WindowFrame::margins(w);
    w->move(w->x(), framed.area.bottom() + 1 - w->height() - frame.top() - frame.bottom());
    const int placed = w->height();
    auto *g = w->findChild<FlexGrid *>(grid);
    PictureBox *arrow = grid == QLatin1String("RightGrid")  ? w->PicDetailCostUpDown
                        : grid == QLatin1String("LeftGrid") ? w->PicPriceListUpDown
                        : grid == QLatin1String("LaborGrid") ? w->PicLaborUpDown
                                                             : w->PicSubContractUpDown;
    const auto onWorkArea = [&](const char *when) {
        const QStringList off = ScreenFit::offScreen(w, framed.area).filter(QRegularExpression(QStringLiteral("^frame ")));
        return off.isEmpty() ? QString() : QString::fromLatin1(when) + QStringLiteral(": ") + off.join(QLatin1Char('\n'));
    };
    const auto click = [&] { QTest::mouseClick(arrow, Qt::LeftButton); };
    if (grid == QLatin1String("RightGrid")) {
        g->setRows(g->Rows() + 60);
        click(); // compressed
        QCOMPARE(w->height(), placed);
    } else if (grid == QLatin1String("LeftGrid")) {
        QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Long"));
        QVERIFY(g->Rows() > 60);
    } else {
        // Lines added by clicks on the total row, each growing the window.
        for (int k = 0; k < 14; ++k)
            QVERIFY(clickInSight(w, g, grid == QLatin1String("LaborGrid") ? w->FirstLaborTotalRow() : g->Rows() - 1, 2));
        QVERIFY(g->Rows() > 20);
        QString off = onWorkArea("lines added");
        QVERIFY2(off.isEmpty(), qPrintable(off));
        click(); // compressed
        QCOMPARE(w->height(), placed);
    }
    QVERIFY(arrow->isVisible());
    click();
    // Only a window that opened shorter than the work area has room to grow.
    const int room = framed.area.height() - (placed + frame.top() + frame.bottom());
    QVERIFY(w->height() > placed || room < twipsToPixels(200));
    QString off = onWorkArea("expanded");
    QVERIFY2(off.isEmpty(), qPrintable(off));
    click();
    QCOMPARE(w->height(), placed);
    off = onWorkArea("compressed");
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

void tst_frmDetailCost_frame::longFootGridsScrollInsideTheWindow_data()
{
    expandedGridKeepsTheFrameOnTheWorkArea_data();
}

// Thirty lines typed into labour and into misc/other on a small screen: the
// window stops at the work area, and each grid stops above the window's
// bottom and scrolls, with the line being typed, and by keys its last row,
// in sight.
void tst_frmDetailCost_frame::longFootGridsScrollInsideTheWindow()
{
    QFETCH(QSize, screen);
    const ScreenFit::FramedScreen framed(screen);
    auto *w = openedByItsKey();
    QVERIFY(w && showActive(w));
    QWidget *client = w->centralWidget();
    // Every grid's lower edge above the window's bottom; a cell's whole in
    // its grid's view and unclipped by its panel.
    const auto gridsInside = [&](const char *when) {
        QStringList out;
        for (FlexGrid *g : w->findChildren<FlexGrid *>()) {
            if (g->isVisibleTo(w) && g->mapTo(client, QPoint(0, g->height())).y() > client->height())
                out << g->objectName();
        }
        return out.isEmpty() ? QString() : QString::fromLatin1(when) + QStringLiteral(": ") + out.join(u' ');
    };
    const auto inSight = [&](FlexGrid *g, int row, int col) {
        const QRect cell = g->wholeCellTwips(row, col);
        if (cell.isNull())
            return false;
        const QRect px(twipsToPixels(cell.left()), twipsToPixels(cell.top()), twipsToPixels(cell.width()) - 1,
                       twipsToPixels(cell.height()) - 1);
        const QRect shown = g->visibleRegion().boundingRect();
        return shown.contains(px) && client->rect().contains(QRect(g->mapTo(client, px.topLeft()), px.size()));
    };
    const struct {
        FlexGrid *grid;
        TextBox *editor;
        PictureBox *arrow;
        std::function<int()> totalRow;
    } foots[] = {{w->LaborGrid, w->txtLabor, w->PicLaborUpDown, [w] { return w->FirstLaborTotalRow(); }},
                 {w->GridSubContract, w->txtSubcontract, w->PicSubContractUpDown,
                  [w] { return w->GridSubContract->Rows() - 1; }}};
    for (const auto &f : foots) {
        const QString name = f.grid->objectName();
        const int rows = f.grid->Rows();
        for (int k = 1; k <= 30; ++k) {
            const QString at = name + QStringLiteral(" line ") + QString::number(k);
            QVERIFY2(clickInSight(w, f.grid, f.totalRow(), 2), qPrintable(at));
            QVERIFY2(f.editor->isVisible() && client->rect().contains(QRect(f.editor->mapTo(client, QPoint(0, 0)),
                                                                              f.editor->size())),
                     qPrintable(at));
            QVERIFY2(inSight(f.grid, f.grid->Row(), 2), qPrintable(at));
            QTest::keyClicks(f.editor, QStringLiteral("Item %1").arg(k));
            QTest::keyClick(f.editor, Qt::Key_Return);
            const QString off = gridsInside(qPrintable(at));
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }
        QCOMPARE(f.grid->Rows(), rows + 30);
        QCOMPARE(f.grid->TextMatrix(f.totalRow() - 1, 2), QStringLiteral("Item 30"));
        // Compressed and expanded again by its arrow.
        QTest::mouseClick(f.arrow, Qt::LeftButton);
        QTest::mouseClick(f.arrow, Qt::LeftButton);
        QVERIFY2(f.grid->HasVerticalScrollbar(), qPrintable(name));
        QString off = gridsInside(qPrintable(name + QStringLiteral(" expanded")));
        QVERIFY2(off.isEmpty(), qPrintable(off));
        off = ScreenFit::offScreen(w, framed.area).join(QLatin1Char('\n'));
        QVERIFY2(off.isEmpty(), qPrintable(off));
        // The total column opens no editor: the keys go to the grid.
        f.grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, scrolledCellCentre(f.grid, 1, 4));
        QTRY_VERIFY2(f.grid->hasFocus(), qPrintable(name));
        QVERIFY2(!inSight(f.grid, f.grid->Rows() - 1, 2), qPrintable(name));
        QTest::keyClick(f.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.grid->Row(), f.grid->Rows() - 1);
        QVERIFY2(inSight(f.grid, f.grid->Rows() - 1, 2), qPrintable(name));
        QVERIFY2(inSight(f.grid, f.grid->Rows() - 1, 4), qPrintable(name));
    }
}

void tst_frmDetailCost_frame::expandedMaterialListIsReadableInFront_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("lines");
    const std::pair<const char *, QSize> screens[] = {
        {"1024x768", QSize(1024, 768)}, {"1920x1080", QSize(1920, 1080)}, {"1280x800 at 120 dpi", QSize(1024, 640)}};
    for (const auto &[name, size] : screens) {
        QTest::addRow("%s, twenty metals", name) << size << QStringLiteral("Metals-Flashings") << 20;
        QTest::addRow("%s, sixty lines", name) << size << QStringLiteral("Long") << 60;
    }
}

// Lines moved across by ">" grow the material list; its arrow then
// compresses it and expands it again, click after click: expanded, every
// row and the total row are read in front of the panels it covers (a list
// longer than the screen holds scrolls), and the arrow shows which it is.
void tst_frmDetailCost_frame::expandedMaterialListIsReadableInFront()
{
    QFETCH(QSize, screen);
    QFETCH(QString, list);
    QFETCH(int, lines);
    const ScreenFit::FramedScreen framed(screen);
    usePriceLists();
    auto *w = openedByItsKey();
    QVERIFY(w && w->isVisible());
    FlexGrid *g = w->RightGrid;
    PictureBox *arrow = w->PicDetailCostUpDown;
    const int startGrid = g->height();
    const int opened = w->height();
    pickPriceList(w, list);
    moveLinesAcross(w, lines);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(g->TextMatrix(g->Rows() - 1, 3), QStringLiteral("Total"));
    QString bad = unreadableRows(w, g, {2, 4});
    QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("grown: ") + bad));
    for (int click = 1; click <= 4; ++click) {
        const QString at = QStringLiteral("click %1").arg(click);
        QTest::mouseClick(arrow, Qt::LeftButton);
        if (click % 2) {
            QVERIFY2(showsArrow(arrow, false), qPrintable(at));
            QCOMPARE(g->height(), startGrid);
            QCOMPARE(w->height(), opened);
        } else {
            QVERIFY2(showsArrow(arrow, true), qPrintable(at));
            QVERIFY2(g->height() > startGrid, qPrintable(at));
            bad = unreadableRows(w, g, {2, 4});
            QVERIFY2(bad.isEmpty(), qPrintable(at + QStringLiteral(": ") + bad));
        }
        const QStringList off = ScreenFit::offScreen(w, framed.area).filter(QRegularExpression(QStringLiteral("^frame ")));
        QVERIFY2(off.isEmpty(), qPrintable(at + QStringLiteral(": ") + off.join(u' ')));
    }
}

// A panel that an edit in another grid folds back shows its down arrow, and
// its next click expands it; a line added to a folded panel unfolds it with
// its up arrow; a click in a folded Misc/Other grid leaves it folded.
void tst_frmDetailCost_frame::arrowsShowThePanelsAfterEditsElsewhere()
{
    const ScreenFit::FramedScreen framed(QSize(1920, 1080));
    usePriceLists();
    auto *w = openedByItsKey();
    QVERIFY(w && w->isVisible());
    pickPriceList(w, QStringLiteral("Metals-Flashings"));
    moveLinesAcross(w, 20);
    if (QTest::currentTestFailed())
        return;
    // Compressed and expanded again: the list stands in front, whole.
    QTest::mouseClick(w->PicDetailCostUpDown, Qt::LeftButton);
    QTest::mouseClick(w->PicDetailCostUpDown, Qt::LeftButton);
    QVERIFY(showsArrow(w->PicDetailCostUpDown, true));
    const int expanded = w->RightGrid->height();
    // A line added to labour folds the material list back.
    clickCell(w->LaborGrid, w->FirstLaborTotalRow(), 2);
    QVERIFY(w->RightGrid->height() < expanded);
    QVERIFY(showsArrow(w->PicDetailCostUpDown, false));
    QVERIFY(showsArrow(w->PicLaborUpDown, true));
    QTest::mouseClick(w->PicDetailCostUpDown, Qt::LeftButton);
    QCOMPARE(w->RightGrid->height(), expanded);
    QString bad = unreadableRows(w, w->RightGrid, {2, 4});
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    // Labour folded by the material arrow, then a line added to it unfolds it.
    QVERIFY(showsArrow(w->PicLaborUpDown, false));
    const int folded = w->LaborGrid->height();
    clickCell(w->LaborGrid, w->FirstLaborTotalRow(), 2);
    QVERIFY(w->LaborGrid->height() > folded);
    QVERIFY(showsArrow(w->PicLaborUpDown, true));
    // Misc/Other with two lines added, folded by its arrow; a click in the
    // folded grid leaves it folded, and its arrow then expands it.
    FlexGrid *misc = w->GridSubContract;
    clickCell(misc, misc->Rows() - 1, 2);
    clickCell(misc, misc->Rows() - 1, 2);
    QVERIFY(misc->Rows() > 9);
    QVERIFY(showsArrow(w->PicLaborUpDown, false)); // the misc click folded labour
    QTest::mouseClick(w->PicSubContractUpDown, Qt::LeftButton);
    QVERIFY(showsArrow(w->PicSubContractUpDown, false));
    const int miscFolded = misc->height();
    clickCell(misc, 1, 2);
    QCOMPARE(misc->height(), miscFolded);
    QVERIFY(showsArrow(w->PicSubContractUpDown, false));
    QTest::mouseClick(w->PicSubContractUpDown, Qt::LeftButton);
    QVERIFY(misc->height() > miscFolded);
    QVERIFY(showsArrow(w->PicSubContractUpDown, true));
    bad = unreadableRows(w, misc, {2, 4});
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    // Labour folded by the misc click: its arrow expands it at once.
    QTest::mouseClick(w->PicLaborUpDown, Qt::LeftButton);
    QVERIFY(showsArrow(w->PicLaborUpDown, true));
    QVERIFY(w->LaborGrid->height() > folded);
}

void tst_frmDetailCost_frame::footGridsShowTheirRowsWhereTheWindowHoldsThem_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("rises");
    for (const char *grid : {"GridSubContract", "LaborGrid"}) {
        for (int lines : {11, 13})
            QTest::addRow("1920x1080, %s, %d lines", grid, lines) << QSize(1920, 1080) << QString::fromLatin1(grid) << lines << false;
        QTest::addRow("1920x1080, %s, 40 lines", grid) << QSize(1920, 1080) << QString::fromLatin1(grid) << 40 << true;
        QTest::addRow("1280x800 at 120 dpi, %s, 13 lines", grid) << QSize(1024, 640) << QString::fromLatin1(grid) << 13 << true;
    }
}

// Lines typed into labour or Misc/Other: the grid is as tall as its rows
// (the last row's height times the rows, and 90 twips), its panel 230 twips
// taller, with no scroll bar. A window the screen holds grows; in one the
// work area caps, the panel rises over the upper grids, no higher than the
// material caption.
void tst_frmDetailCost_frame::footGridsShowTheirRowsWhereTheWindowHoldsThem()
{
    QFETCH(QSize, screen);
    QFETCH(QString, grid);
    QFETCH(int, lines);
    QFETCH(bool, rises);
    const ScreenFit::FramedScreen framed(screen);
    auto *w = openedByItsKey();
    QVERIFY(w && w->isVisible());
    const bool labour = grid == QLatin1String("LaborGrid");
    FlexGrid *g = labour ? w->LaborGrid : w->GridSubContract;
    TextBox *editor = labour ? w->txtLabor : w->txtSubcontract;
    QWidget *panel = labour ? static_cast<QWidget *>(w->PicLabor) : w->PicSubContract;
    const int startTop = panel->y();
    // Seven empty lines to start with; each click on the total row adds one.
    const int before = g->Rows();
    for (int k = 8; k <= lines; ++k) {
        g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        const int total = labour ? w->FirstLaborTotalRow() : g->Rows() - 1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, scrolledCellCentre(g, total, 2));
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("Line %1").arg(k));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QCOMPARE(g->Rows(), before + lines - 7);
    const int rows = g->RowHeight(g->Rows() - 1) * g->Rows() + 90;
    QWidget *client = w->centralWidget();
    QCOMPARE(g->height(), twipsToPixels(rows));
    QCOMPARE(panel->height(), twipsToPixels(rows + 230));
    QVERIFY(!g->verticalScrollBar()->isVisible());
    QCOMPARE(panel->y() < startTop, rises);
    QVERIFY(panel->y() >= w->lblMaterialDetailCost->y());
    QVERIFY(g->mapTo(client, QPoint(0, g->height())).y() < client->height());
    QVERIFY(panel->geometry().bottom() < client->height());
    const QString bad = unreadableRows(w, g, {2, 4});
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    const QStringList off = ScreenFit::offScreen(w, framed.area).filter(QRegularExpression(QStringLiteral("^frame ")));
    QVERIFY2(off.isEmpty(), qPrintable(off.join(u' ')));
}

// Each arrow sits left of its caption's text, which reads whole beside it.
void tst_frmDetailCost_frame::captionsStandClearOfTheirArrows()
{
    frmDetailCost *w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const std::pair<QLabel *, PictureBox *> pairs[] = {
        {w->lblMaterialPriceList, w->PicPriceListUpDown},
        {w->lblMaterialDetailCost, w->PicDetailCostUpDown},
        {w->findChild<Label *>("lblSubContract"), w->PicSubContractUpDown},
        {w->lblLabor, w->PicLaborUpDown}};
    for (const auto &[caption, arrow] : pairs) {
        const QImage picture = caption->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        const QRect ink = inkIn(picture, picture.rect());
        const QRect text = QRectF(QPointF(ink.topLeft()) / ratio, QSizeF(ink.size()) / ratio).toAlignedRect();
        QVERIFY2(!text.isEmpty() && caption->rect().contains(text), qPrintable(caption->objectName()));
        const QRect under(arrow->mapTo(w, QPoint(0, 0)), arrow->size());
        QVERIFY2(text.translated(caption->mapTo(w, QPoint(0, 0))).left() > under.right(),
                 qPrintable(caption->objectName()));
    }
}

void tst_frmDetailCost_frame::upperArrowsFoldTheFootPanels_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("arrow");
    for (const char *arrow : {"PicDetailCostUpDown", "PicPriceListUpDown"}) {
        QTest::addRow("1920x1080, %s", arrow) << QSize(1920, 1080) << QString::fromLatin1(arrow);
        QTest::addRow("1280x800 at 120 dpi, %s", arrow) << QSize(1024, 640) << QString::fromLatin1(arrow);
    }
}

// Both foot lists typed long and unfolded by their arrows; an arrow of the
// upper lists folds them back to their places, each arrow showing it, and
// the next click on the Misc/Other arrow unfolds Misc/Other alone.
void tst_frmDetailCost_frame::upperArrowsFoldTheFootPanels()
{
    QFETCH(QSize, screen);
    QFETCH(QString, arrow);
    const ScreenFit::FramedScreen framed(screen);
    usePriceLists();
    auto *w = openedByItsKey();
    QVERIFY(w && showActive(w));
    pickPriceList(w, QStringLiteral("Long"));
    QVERIFY(w->PicPriceListUpDown->isVisible());
    const int opened = w->height();
    const int miscTop = w->PicSubContract->y(), laborTop = w->PicLabor->y();
    const int miscRows = w->GridSubContract->height(), laborRows = w->LaborGrid->height();
    typeLines(w->GridSubContract, w->txtSubcontract, 11);
    typeLines(w->LaborGrid, w->txtLabor, 13);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(showsArrow(w->PicSubContractUpDown, false)); // typing labour folded it
    QTest::mouseClick(w->PicSubContractUpDown, Qt::LeftButton);
    QVERIFY(showsArrow(w->PicSubContractUpDown, true));
    QVERIFY(showsArrow(w->PicLaborUpDown, true));
    QTest::mouseClick(w->findChild<PictureBox *>(arrow), Qt::LeftButton);
    QVERIFY(showsArrow(w->PicSubContractUpDown, false));
    QVERIFY(showsArrow(w->PicLaborUpDown, false));
    QCOMPARE(w->PicSubContract->y(), miscTop);
    QCOMPARE(w->PicLabor->y(), laborTop);
    QCOMPARE(w->GridSubContract->height(), miscRows);
    QCOMPARE(w->LaborGrid->height(), laborRows);
    if (arrow == QLatin1String("PicDetailCostUpDown"))
        QCOMPARE(w->height(), opened);
    QTest::mouseClick(w->PicSubContractUpDown, Qt::LeftButton);
    QVERIFY(showsArrow(w->PicSubContractUpDown, true));
    QVERIFY(showsArrow(w->PicLaborUpDown, false));
    QCOMPARE(w->LaborGrid->height(), laborRows);
    const QString bad = unreadableRows(w, w->GridSubContract, {2, 4});
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

// A job opened while labour stands unfolded over the upper grids: its lists
// come in with the panel back at its place, folded, its arrow showing so,
// and the arrow's next click unfolds the job's labour whole.
void tst_frmDetailCost_frame::anOpenedJobBringsItsListsFolded()
{
    const ScreenFit::FramedScreen framed(QSize(1024, 640));
    auto *w = openedByItsKey();
    QVERIFY(w && showActive(w));
    const int opened = w->height();
    const int top = w->PicLabor->y(), rows = w->LaborGrid->height();
    typeLines(w->LaborGrid, w->txtLabor, 13);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(w->PicLabor->y() < top);
    w->SaveGridData();
    basCostingBlock::ProcessCostingBlock(true);
    QCOMPARE(w->LaborGrid->TextMatrix(13, 2), QStringLiteral("Line 13"));
    QCOMPARE(w->PicLabor->y(), top);
    QCOMPARE(w->LaborGrid->height(), rows);
    QCOMPARE(w->height(), opened);
    QVERIFY(w->PicLaborUpDown->isVisible());
    QVERIFY(showsArrow(w->PicLaborUpDown, false));
    QTest::mouseClick(w->PicLaborUpDown, Qt::LeftButton);
    QVERIFY(showsArrow(w->PicLaborUpDown, true));
    QVERIFY(w->PicLabor->y() < top);
    QVERIFY(!w->LaborGrid->verticalScrollBar()->isVisible());
    const QString bad = unreadableRows(w, w->LaborGrid, {2, 4});
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

void tst_frmDetailCost_frame::freshMaterialListShowsEveryRow_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("buttonsBetween"); // Add and Clear under ">"
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
    QTest::newRow("1366x768") << QSize(1366, 768) << false;
    QTest::newRow("1024x680") << QSize(1024, 680) << true;
    QTest::newRow("1024x670") << QSize(1024, 670) << true;
    // 1366x768 at a 1.25 scale, in device-independent pixels.
    QTest::newRow("1366x768 at 1.25") << QSize(1093, 614) << true;
}

// A fresh window opened by its key on screens that hold it shorter and
// shorter: the material list shows every row and its total at once, the
// foot lists make room below it and, past that, its buttons go between the
// lists; a money column widened by a figure moves them no further.
void tst_frmDetailCost_frame::freshMaterialListShowsEveryRow()
{
    QFETCH(QSize, screen);
    QFETCH(bool, buttonsBetween);
    const ScreenFit::FramedScreen framed(screen);
    auto *w = openedByItsKey();
    QVERIFY(w && w->isVisible());
    QString faults = freshListFaults(w);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    QCOMPARE(w->cmdAddToMaterialList->x() < w->RightGrid->x(), buttonsBetween);
    const QStringList off = ScreenFit::offScreen(w, framed.area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(u' ')));
    clickCell(w->RightGrid, 1, 1);
    QTest::keyClicks(w->txtRightGrid, "12345678");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtRightGrid, "Ridge");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtRightGrid, "98765.43");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    w->grab(); // the money columns fit their figures once painted
    QCoreApplication::processEvents();
    QVERIFY(w->RightGrid->ColWidth(4) > 1380);
    faults = freshListFaults(w);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

TEGWELL_TEST_MAIN(tst_frmDetailCost_frame)
#include "tst_frmDetailCost_frame.moc"
