// The job's options (tear-off, layers, sheathing, the on-rakes ticks) are
// part of the job: a change in any window is asked about on the way out of
// the job, and opening a job neither marks it changed nor stops on a box.
#include "app/globals.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/EstimateRun.h"
#include "support/AskedBoxes.h"
#include "support/ComboPick.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/DeskTyping.h"

#include <QDir>
#include <QWindow>
#include <QtTest>

// Each test works on jobs it types and saves through the window itself. A fresh run then opens
// them, so the options compared have come from the file and not from what the window still held.
class tst_TEGDESK_jobOptions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void optionChangeIsAskedAbout_data();
    void optionChangeIsAskedAbout();
    void roofTypesTicksAreNoTickOfTheUser();
    void missingOSBPriceToldOnceAfterTheOpen_data();
    void missingOSBPriceToldOnceAfterTheOpen();

private:
    TempFolder m_dir;
    EstimateRun m_run;
    TEGDESK *desk();
    QString saveJob(const QString &lastName, bool sheathing);
};

namespace {


// Clicks 5 pixels in from the left edge at half the height, not at the centre that mouseClick uses
// by default; a box 20 pixels high is hit at (5, 10).
void clickBox(CheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

// Puts the five values in one string, so a single comparison covers them all and a failure prints
// which one differs. Tear-off, layers and sheathing have to stay first and in this order, because
// a test checks them as a prefix.
QString options(TEGDESK *w)
{
    const basRtfRandom::RoofOptions o = w->roofOptions();
    return QStringLiteral("tear-off %1, layers %2, sheathing %3, ridge on rakes %4, starter on rakes %5")
        .arg(o.tearOff)
        .arg(o.layers)
        .arg(o.sheathing)
        .arg(w->ckRidgeOnRakes->Value())
        .arg(w->ckStarterOnRakes->Value());
}

// Gives nullptr both when the worksheet isn't loaded and when it is loaded but hidden, so callers
// verify the result before using it.
frmNewPricePerSq *showWorksheet(TEGDESK *w)
{
    QTest::mouseClick(w->cmdToolBar[13], Qt::LeftButton);
    auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find("frmNewPricePerSq"));
    return sheet && sheet->isVisible() ? sheet : nullptr;
}

// Clicking row 10, column 3 of the grid brings up the panel. Its tear-off, layers and sheathing
// controls are used by mouse, so this comes before any click on them.
void showPanel(TEGDESK *w)
{
    clickCell(w->Grid, 10, 3);
    QVERIFY(w->PicDisplayPPs->isVisible());
}

} // namespace

void tst_TEGDESK_jobOptions::init()
{
    QVERIFY(m_run.start(m_dir));
    startFreshRun();
}

// Qt Test calls this after each data row, a failed one included, so the run started in init is
// ended either way.
void tst_TEGDESK_jobOptions::cleanup()
{
    m_run.end();
}

// Called again after each startFreshRun, as a pointer from the earlier run must not be carried
// over. A window that can't be made active gives a warning and is still returned.
TEGDESK *tst_TEGDESK_jobOptions::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!w->isVisible() && !showActive(w))
        qWarning("estimate window not active");
    return w;
}

// A roof of 20 x 10 with one layer torn off, and sheathing when asked,
// saved in a run of its own; gives the job's file.
QString tst_TEGDESK_jobOptions::saveJob(const QString &lastName, bool sheathing)
{
    startFreshRun();
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtFname, "Ann");
    QTest::keyClicks(w->txtLname, lastName);
    QTest::keyClicks(w->txtAddress, "9 Pine Ct");
    enter(w->Txtimes1, "20");
    enter(w->Txtimes2, "10");
    showPanel(w);
    clickBox(w->ckTearoff);
    if (sheathing)
        clickBox(w->ckSheathing);
    QTest::mouseClick(w->cmdBottomRow[2], Qt::LeftButton);
    QTest::mouseClick(w->cmdHidePicDisplayPPs, Qt::LeftButton);
    // The list taken before the save lets the new file be found without knowing how the program
    // names it.
    const QStringList before = QDir(gDataRoot).entryList({"*.bid"}, QDir::Files);
    w->findChild<QAction *>("xxmnuSave")->trigger();
    // Returns the first file that wasn't there before. A save that wrote nothing, or wrote over an
    // existing job, falls through to the empty string, which the tests check for; jobs saved in
    // the same folder therefore need different names.
    for (const QString &name : QDir(gDataRoot).entryList({"*.bid"}, QDir::Files))
        if (!before.contains(name))
            return gDataRoot + u'/' + name;
    return QString();
}

void tst_TEGDESK_jobOptions::optionChangeIsAskedAbout_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("path");
    // "none": the panel or the worksheet shown and left as it was.
    const QList<std::pair<const char *, const char *>> changes{
        {"none", "panel"},          {"none", "worksheet"},         {"tear-off", "panel"},
        {"tear-off", "worksheet"},  {"layers", "panel"},           {"layers", "worksheet"},
        {"sheathing", "panel"},     {"sheathing", "worksheet"},    {"ridge on rakes", "estimate"},
        {"starter on rakes", "estimate"}};
    // Ten pairs by three ways out make 30 rows, named like "tear-off in the panel, Close".
    for (const auto &[option, where] : changes)
        for (const char *path : {"Close", "Open another", "New"})
            QTest::addRow("%s in the %s, %s", option, where, path) << option << where << path;
}

// Yes saves the change: the job reopened in a new run has it.
void tst_TEGDESK_jobOptions::optionChangeIsAskedAbout()
{
    QFETCH(QString, option);
    QFETCH(QString, where);
    QFETCH(QString, path);
    const QString job = saveJob(QStringLiteral("Reyes"), false);
    QVERIFY(!job.isEmpty());
    const QString other = gDataRoot + QStringLiteral("/Other.bid");
    // A second job for "Open another" to pick, so that opening it really leaves the first.
    QVERIFY(QFile::copy(job, other));
    startFreshRun();
    TEGDESK *w = desk();
    {
        ScriptedMessageBoxes opening;
        QVERIFY(w->FileOpen(job));
        QCOMPARE(opening.asked().size(), 0);
    }
    QVERIFY(!w->mIsDirty);
    const QString saved = options(w);
    // Pins the starting point: saveJob ticked tear-off and left sheathing alone. A click below
    // therefore clears the one or ticks the other, and "2 Layers" moves away from 0, so each row
    // makes a real change.
    QVERIFY(saved.startsWith(QStringLiteral("tear-off 1, layers 0, sheathing 0")));

    {
        // Covers the change alone: making it must bring up no box, as the question belongs to
        // leaving the job.
        ScriptedMessageBoxes quiet;
        if (where == QLatin1String("panel")) {
            showPanel(w);
            if (option == QLatin1String("tear-off"))
                clickBox(w->ckTearoff);
            else if (option == QLatin1String("layers"))
                pick(w->cboLayers, QStringLiteral("2 Layers"));
            else if (option == QLatin1String("sheathing"))
                clickBox(w->ckSheathing);
            QTest::mouseClick(w->cmdHidePicDisplayPPs, Qt::LeftButton);
        } else if (where == QLatin1String("worksheet")) {
            frmNewPricePerSq *sheet = showWorksheet(w);
            QVERIFY(sheet);
            if (option == QLatin1String("tear-off"))
                clickBox(sheet->ckTearoff);
            else if (option == QLatin1String("layers"))
                pick(sheet->cboLayers, QStringLiteral("2 Layers"));
            else if (option == QLatin1String("sheathing"))
                clickBox(sheet->ckSheathing);
            sheet->hide();
            w->Show();
        } else if (option == QLatin1String("ridge on rakes")) {
            clickBox(w->ckRidgeOnRakes);
        } else if (option == QLatin1String("starter on rakes")) {
            clickBox(w->ckStarterOnRakes);
        }
        QCOMPARE(quiet.asked().size(), 0);
    }
    const QString changed = options(w);
    // Works both ways: a "none" row must leave the options equal and the job clean, any other row
    // must alter the options and mark the job changed.
    QCOMPARE(changed != saved, option != QLatin1String("none"));
    QCOMPARE(w->mIsDirty, option != QLatin1String("none"));

    // More answers than the single question expected, so the number of questions is judged by the
    // count below and not by the script's length.
    ScriptedMessageBoxes boxes(QList<MsgBoxResult>(4, MsgBoxResult::Yes));
    Dialogs::ScriptedDialogs files({Dialogs::Answer::file(other)});
    if (path == QLatin1String("Close"))
        w->windowHandle()->close();
    else if (path == QLatin1String("Open another"))
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
    else
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
    // Lets queued events run before the questions are counted, so one that comes late is counted
    // as well.
    QCoreApplication::processEvents();
    // The title is looked for with and without its trailing space and the counts are added: one
    // question in either spelling gives 1, a repeated one gives 2 and fails.
    QCOMPARE(countTitled(boxes, "Save changes to Tegwell ?") + countTitled(boxes, "Save changes to Tegwell ? "),
             option == QLatin1String("none") ? 0 : 1);

    startFreshRun();
    w = desk();
    ScriptedMessageBoxes reopening;
    QVERIFY(w->FileOpen(job));
    // In a "none" row changed equals saved, so this also shows that leaving without a question
    // lost nothing.
    QCOMPARE(options(w), changed);
    QVERIFY(!w->mIsDirty);
}

// A roof type picked for a job not yet measured changes nothing to save,
// though it ticks its own on-rakes boxes; the user's tick does.
void tst_TEGDESK_jobOptions::roofTypesTicksAreNoTickOfTheUser()
{
    TEGDESK *w = desk();
    QVERIFY(!w->mIsDirty);
    const int starter = w->ckStarterOnRakes->Value();
    pick(w->CboTemplates, QStringLiteral("Hot Mop with cap sheet"));
    // Shows that the roof type did flip the tick; without it the next check could pass with
    // nothing having happened.
    QVERIFY(w->ckStarterOnRakes->Value() != starter);
    QVERIFY(!w->mIsDirty);
    clickBox(w->ckRidgeOnRakes);
    QVERIFY(w->mIsDirty);
}

void tst_TEGDESK_jobOptions::missingOSBPriceToldOnceAfterTheOpen_data()
{
    QTest::addColumn<bool>("freshRun");   // the worksheet not loaded before the open
    QTest::addColumn<bool>("sheathing");  // the job opened adds sheathing
    QTest::addColumn<int>("toldAfter");
    QTest::newRow("job with sheathing") << false << true << 1;
    QTest::newRow("job without, after the one with") << false << false << 0;
    QTest::newRow("job with sheathing, fresh run") << true << true << 1;
}

// With the worksheet's OSB price at 0 nothing stops the open; a job with
// sheathing is told about once, after it is on screen, naming the box.
void tst_TEGDESK_jobOptions::missingOSBPriceToldOnceAfterTheOpen()
{
    QFETCH(bool, freshRun);
    QFETCH(bool, sheathing);
    QFETCH(int, toldAfter);
    const QString withSheathing = saveJob(QStringLiteral("Sheathed"), true);
    const QString without = saveJob(QStringLiteral("Plain"), false);
    QVERIFY(!withSheathing.isEmpty() && !without.isEmpty());
    startFreshRun();
    // Written after both jobs are saved and before the worksheet is loaded, which then shows the
    // price as 0.
    putFile(gMyPath + QStringLiteral("/Appsettings.ini"), "[Price Per Square]\r\nOSBPrice=0\r\n");
    TEGDESK *w = desk();
    // Loads the worksheet and opens the job with sheathing once beforehand. The first row then
    // opens that job again and must be told again; the second opens the plain job and must hear
    // nothing left over.
    if (!freshRun) {
        frmNewPricePerSq *sheet = showWorksheet(w);
        QVERIFY(sheet);
        QCOMPARE(sheet->txtOSBPrice->Text(), QStringLiteral("0"));
        sheet->hide();
        w->Show();
        ScriptedMessageBoxes first;
        QVERIFY(w->FileOpen(withSheathing));
        // Brings out the notice of this first open while its own boxes are in place, so it can't
        // arrive among those counted below.
        QCoreApplication::processEvents();
    }
    ScriptedMessageBoxes during;
    QVERIFY(w->FileOpen(sheathing ? withSheathing : without));
    // Counted twice to tell a box that stops the open from one that follows it: a job with
    // sheathing gives 0 here and 1 once the events have run.
    QCOMPARE(during.asked().size(), 0);
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Bid for ")));
    QCOMPARE(w->ckSheathing->Value(), sheathing ? 1 : 0);
    QCoreApplication::processEvents();
    QCOMPARE(during.asked().size(), toldAfter);
    // With nothing told the list is empty, so its first entry is read only when a notice is due.
    if (toldAfter) {
        QCOMPARE(during.asked()[0].title, QStringLiteral("Missing information"));
        QVERIFY2(during.asked()[0].prompt.contains(QStringLiteral("\"OSB Per Sheet $\"")),
                 qPrintable(during.asked()[0].prompt));
    }
    QVERIFY(!w->mIsDirty);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_jobOptions)
#include "tst_TEGDESK_jobOptions.moc"
