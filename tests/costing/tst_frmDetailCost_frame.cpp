// The detail-cost window's frame as the user meets it: menus and toolbar,
// the right-button quantity menu, cell tips, title and the pop-up panels.
#include "app/basNewFileName.h"
#include "app/globals.h"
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
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"

#include <QMenu>
#include <QtTest>

class tst_frmDetailCost_frame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quantityMenuFillsEveryGrid_data();
    void quantityMenuFillsEveryGrid();
    void optionsOpenFromButtonAndMenu();
    void helpMenusReachTheHelpFile();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmDetailCost *window() { return Forms::get<frmDetailCost>(); }
    void settings(const QByteArray &ini) { putFile(gMyPath + "/Appsettings.ini", ini); }
};

void tst_frmDetailCost_frame::init()
{
    QVERIFY(m_dir.reset());
    gDataRoot = m_dir.path();
    gMyPath = m_dir.path() + QStringLiteral("/AppFolder");
    QDir().mkpath(gMyPath);
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == QLatin1String("JCGrid.ini") || file.name == QLatin1String("rtfTemp.rtf"))
            basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    putFile(gMyPath + "/LaborData.dat", QByteArray());
    putFile(gMyPath + "/MiscOther.dat", QByteArray());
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
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mGridsAreDirty = false;
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->setJobFileDirtyFlags(false, false);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
        Forms::unloadAll();
    }
    frmDetailCost::setPopupChooser({});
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
    frmDetailCost::setPopupChooser([entry](QMenu *menu, const QPoint &) {
        return menu->findChild<QAction *>(entry);
    });
    w->mGridsAreDirty = false;
    QTest::mouseClick(editor, Qt::RightButton);
    QCOMPARE(g->TextMatrix(2, 1), units);
    QVERIFY(w->mGridsAreDirty);
    // The editor is still at work in the grid: typing goes on in a cell.
    QVERIFY(editor->isVisible());
}

// The button names the window as the caller; the menu opens the options
// window without naming one.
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
    QCOMPARE(frmOptions::state().mCallingForm, QString());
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

QTEST_MAIN(tst_frmDetailCost_frame)
#include "tst_frmDetailCost_frame.moc"
