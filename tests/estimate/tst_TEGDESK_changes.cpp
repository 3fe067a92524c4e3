// Every value a job file keeps, changed as the user changes it, is asked
// about on every way out of the job; Yes keeps it, No leaves the file as it
// was, and a fresh run of the program shows which.
#include "addressbook/CustomerFile.h"
#include "addressbook/CustomerRecord.h"
#include "addressbook/frmPhone.h"
#include "app/globals.h"
#include "support/AppMain.h"
#include "calculators/RoofPlan.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AskedBoxes.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "support/DeskTyping.h"
#include "support/AddressBookFolder.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QWindow>
#include <QtTest>

// Drives the estimate window by simulated clicks and keys: a job is typed and saved, opened again
// in a fresh run, changed or refused a change, then left by one of several routes. The tests then
// compare the boxes asked, the window's state and the bytes of the job file. saveAJob fills
// m_jobFile, so it has to run before jobFile() means anything. init puts the folder, fixed clock,
// connection probe and fallback message boxes in place, and cleanup unloads the windows while
// those still stand.
class tst_TEGDESK_changes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void untouchedJobLeavesWithoutAQuestion();
    void everyKeptValueIsAskedAbout_data();
    void everyKeptValueIsAskedAbout();
    void priceTypedButNotEnteredIsKept();
    void refusedWidthLeavesTheJobAsSaved_data();
    void refusedWidthLeavesTheJobAsSaved();
    void insertedContactIsAskedAbout_data();
    void insertedContactIsAskedAbout();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    std::unique_ptr<Net::FakeConnectionProbe> m_offline;
    // No box may stop a run: one the test did not expect gets its default.
    std::unique_ptr<ScriptedMessageBoxes> m_unexpected;
    QString root() const { return m_dir.path(); }
    // Empty until saveAJob has found the file on disk; the program makes up the file name, so the
    // test reads it from the folder.
    QString m_jobFile;
    const QString &jobFile() const { return m_jobFile; }
    TEGDESK *desk();
    void freshRun();
    void saveAJob();
    TEGDESK *openedJob(const QString &file);
};

namespace {

// The tests compare these texts literally to pick the action, and the last branch of each chain
// takes whatever is left, so a new route needs its own branch as well as an entry here.
const QStringList kPaths{"File Exit by mouse", "Esc", "close box", "File New by mouse", "File Open by mouse"};


// The customer block as typed for the saved job.
const QList<std::pair<const char *, const char *>> kCustomer{
    {"txtFname", "Rosa"},           {"txtLname", "Delgado"},       {"txtAddress", "41 Quarry Rd"},
    {"txtCity", "Bend"},            {"txtState", "OR"},            {"txtZip", "97702"},
    {"txtphone", "541-555-0188"},   {"txtWPhone", "541-555-0101"}, {"txtCell", "541-555-0102"},
    {"txtPager", "541-555-0103"},   {"txtFax", "541-555-0104"},    {"txtEmail", "rosa@example.com"},
    {"txtCompany", "Delgado Farms"}, {"txtJobAddress", "7 Mill Ln"}, {"txtJobCity", "Sisters"},
    {"txtJobState", "OR"},          {"txtPlanNumber", "P12"},      {"txtLotNumber", "L4"},
    {"txtNotes", "Gate code 1234"}, {"txtdate", "12/1/2026"},      {"txtRidgePerSq", "3"},
    {"txtStarterPerSq", "2"}};

// Splits "row,column": "10,2" gives {10, 2}. A missing or non-numeric part becomes 0 rather than
// an error.
std::pair<int, int> cellOf(const QString &target)
{
    const QStringList rc = target.split(u',');
    return {rc.value(0).toInt(), rc.value(1).toInt()};
}

// What the user reads of the changed value.
QString valueOf(TEGDESK *w, const QString &kind, const QString &target)
{
    // For these three kinds the target is the object name of a text box; for the others it is a
    // grid cell. A wrong name gives "<no box>", which would read the same before and after and so
    // fail the check that the value changed.
    if (kind == QLatin1String("type") || kind == QLatin1String("delete") || kind == QLatin1String("paste")) {
        auto *box = w->findChild<TextBox *>(target);
        return box ? box->Text() : QStringLiteral("<no box>");
    }
    const auto [row, col] = cellOf(target);
    return (kind == QLatin1String("quick") ? w->GridQuick : w->Grid)->TextMatrix(row, col);
}

TextBox *openEditor(TEGDESK *w)
{
    // The grid has a separate editor for each of several columns, so the caller finds the open one
    // by visibility instead of working it out from the cell. Null means the click opened none.
    for (TextBox *editor : {w->txtOne, w->txtColTwo, w->txtColThree, w->txtColFour})
        if (editor->isVisible())
            return editor;
    return nullptr;
}

} // namespace

void tst_TEGDESK_changes::init()
{
    // The folder comes first and the fresh run last, so that whatever the run starts up already
    // meets this test's folder, clock, connection state and message boxes.
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "QuickGrid.dat"}));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    m_offline = std::make_unique<Net::FakeConnectionProbe>(false);
    m_unexpected = std::make_unique<ScriptedMessageBoxes>();
    freshRun();
}

void tst_TEGDESK_changes::cleanup()
{
    // QtTest calls cleanup after a failed test too, so the window may still hold a change;
    // clearing the flag keeps the unload from asking about it. The cast gives null when no such
    // window is found.
    if (auto *d = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        d->mIsDirty = false;
    // The windows go before the fakes are released, since unloading may still show a box or read
    // the clock.
    unloadAllAnsweringNo();
    m_unexpected.reset();
    m_offline.reset();
    m_clock.reset();
}

// What a new run of the program starts from.
void tst_TEGDESK_changes::freshRun()
{
    startFreshRun();
}

TEGDESK *tst_TEGDESK_changes::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    // Failing to become active only warns, so a test that doesn't depend on focus can go on; one
    // that does will fail at its own check, with this message before it.
    if (!w->isVisible() && !showActive(w))
        qWarning("estimate window not active");
    return w;
}

// A per-square job typed and saved in a run of its own.
void tst_TEGDESK_changes::saveAJob()
{
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    // Each box is focused and selected first, so the typed text replaces what the window put
    // there, such as a default date.
    for (const auto &[name, text] : kCustomer) {
        auto *box = w->findChild<TextBox *>(QLatin1String(name));
        QVERIFY2(box, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(text));
    }
    // The way of pricing is chosen before any price is typed, because the cells clicked below
    // belong to the per-square job.
    w->OptField->setValue(true);
    enter(w->Txtimes1, "44.5");
    enter(w->Txtimes2, "26");
    clickCell(w->Grid, 10, 2);
    QVERIFY(w->txtColTwo->isVisible());
    // Each Enter moves the same editor on to the next price row, so these three lines fill rows
    // 10, 12 and 14 in that order without another click.
    enter(w->txtColTwo, "250"); // on to Extras
    enter(w->txtColTwo, "150"); // on to the optional price
    enter(w->txtColTwo, "275");
    w->findChild<QAction *>("xxmnuSave")->trigger();
    const QStringList jobs = QDir(root()).entryList({"*.bid"}, QDir::Files);
    // The count must be exactly one for jobs[0] to be this job, so saveAJob needs a folder with no
    // other .bid file; tests add their copies afterwards.
    QCOMPARE(jobs.size(), 1);
    m_jobFile = root() + u'/' + jobs[0];
    // 44.5 by 26 is 1,157 square feet, or 11.57 squares; at 250 a square that is 2,892.50. This
    // shows that both the measurements and the price were taken in before tests build on the file.
    QCOMPARE(w->Grid->TextMatrix(11, 2), QStringLiteral("$2,892.50"));
}

// Opens the file as a new run would and returns null if the open fails or any box is asked, with
// the boxes logged. Callers must check the result and use it in place of a window pointer from
// before the fresh run.
TEGDESK *tst_TEGDESK_changes::openedJob(const QString &file)
{
    freshRun();
    TEGDESK *w = desk();
    ScriptedMessageBoxes boxes;
    const bool opened = w->FileOpen(file);
    for (const AskedBox &b : boxes.asked())
        qWarning("asked while opening: %s / %s", qPrintable(b.title), qPrintable(b.prompt));
    return opened && boxes.asked().isEmpty() ? w : nullptr;
}

void tst_TEGDESK_changes::untouchedJobLeavesWithoutAQuestion()
{
    saveAJob();
    // A failed QVERIFY inside saveAJob returns only from saveAJob, so each caller has to stop
    // itself here, or it would go on with no job file.
    if (QTest::currentTestFailed())
        return;
    const QByteArray saved = fileBytes(jobFile());
    TEGDESK *w = openedJob(jobFile());
    QVERIFY(w);
    QVERIFY(!w->mIsDirty);
    ScriptedMessageBoxes boxes;
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuExit"));
    // Closing may finish in posted events, so they are run before the box count and the visibility
    // are read.
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(fileBytes(jobFile()), saved);
}

void tst_TEGDESK_changes::everyKeptValueIsAskedAbout_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("yes");
    struct Change {
        QString kind;
        QString target;
        QString text;
    };
    QList<Change> changes;
    // New texts for boxes where a plain word would not suit, such as a date or a state; a box not
    // listed here gets "Revised". Each must differ from its kCustomer text, or the test fails for
    // want of a change.
    const QHash<QString, QString> typed{{"txtState", "WA"},          {"txtZip", "97703"},
                                        {"txtEmail", "ann@example.org"}, {"txtJobState", "WA"},
                                        {"txtdate", "12/20/2026"},    {"txtRidgePerSq", "4"},
                                        {"txtStarterPerSq", "5"}};
    for (const auto &[name, text] : kCustomer)
        changes << Change{"type", name, typed.value(QLatin1String(name), QStringLiteral("Revised"))};
    // "transfer", "copy" and "sheet" name the cell where the result is read, not the one clicked;
    // the last two take no text because the program supplies the value.
    changes << Change{"delete", "txtNotes", ""} << Change{"delete", "txtCell", ""}
            << Change{"paste", "txtCity", "Redmond"} << Change{"cell", "1,1", "Laminated shingles"}
            << Change{"cell", "5,3", "12"} << Change{"cell", "3,4", "Roll-36"} << Change{"cell", "13,4", "Full tear-off"}
            << Change{"cell", "10,2", "300"} << Change{"cell", "12,2", "175"} << Change{"cell", "14,2", "310"}
            << Change{"transfer", "12,2", "95"} << Change{"copy", "10,2", ""} << Change{"sheet", "14,2", ""}
            << Change{"quick", "1,1", "Skylight flashing"} << Change{"quick", "2,3", "4"};
    // Each value by one way out, the ways and answers taken in turn; the
    // typed prices by every way, answered both ways.
    int i = 0;
    // The route changes with every row and the answer after every five: row 0 is File Exit with
    // Yes, row 5 File Exit with No, row 7 the close box with No. Ten rows in a run therefore cover
    // each route with both answers.
    for (const Change &c : changes) {
        const QString path = kPaths[i % kPaths.size()];
        const bool yes = (i / kPaths.size()) % 2 == 0;
        ++i;
        QTest::newRow(qPrintable(QStringLiteral("%1 %2, %3, %4").arg(c.kind, c.target, path, yes ? "Yes" : "No")))
            << c.kind << c.target << c.text << path << yes;
    }
    // Two prices by five routes by two answers add 20 rows; the "price" prefix keeps their names
    // apart from the "cell" rows above for the same cells.
    for (const Change &c : {Change{"cell", "10,2", "300"}, Change{"cell", "12,2", "175"}})
        for (const QString &path : kPaths)
            for (bool yes : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("price %1, %2, %3").arg(c.target, path, yes ? "Yes" : "No")))
                    << c.kind << c.target << c.text << path << yes;
}

void tst_TEGDESK_changes::everyKeptValueIsAskedAbout()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(bool, yes);
    saveAJob();
    if (QTest::currentTestFailed())
        return;
    // A second job for File Open to go to. It is copied before the list of files is taken below,
    // so it isn't mistaken for a file that Yes saved under a new name.
    const QString other = root() + QStringLiteral("/Other.bid");
    QVERIFY(QFile::copy(jobFile(), other));
    const QByteArray saved = fileBytes(jobFile());
    TEGDESK *w = openedJob(jobFile());
    QVERIFY(w);
    QVERIFY(!w->mIsDirty);
    const QString before = valueOf(w, kind, target);

    {
        // Scoped to the change alone: no box may appear while the value is being edited, and this
        // script is gone before the one that answers the question on leaving is set up.
        ScriptedMessageBoxes quiet;
        if (kind == QLatin1String("type") || kind == QLatin1String("delete") || kind == QLatin1String("paste")) {
            auto *box = w->findChild<TextBox *>(target);
            QVERIFY(box);
            box->setFocus();
            // With everything selected, typing and pasting replace the old text and one Delete
            // empties the box.
            box->selectAll();
            if (kind == QLatin1String("type")) {
                QTest::keyClicks(box, text);
            } else if (kind == QLatin1String("delete")) {
                QTest::keyClick(box, Qt::Key_Delete);
            } else {
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            }
        } else if (kind == QLatin1String("cell")) {
            const auto [row, col] = cellOf(target);
            clickCell(w->Grid, row, col);
            TextBox *editor = openEditor(w);
            QVERIFY(editor);
            enter(editor, text);
        } else if (kind == QLatin1String("transfer")) {
            // Column 3 of the row opens a calculator; its transfer puts the figure in column 2 of
            // the same row, which is the target read afterwards.
            clickCell(w->Grid, 12, 3); // the calculator of the Extras
            auto *plan = qobject_cast<RoofPlan *>(Forms::find("RoofPlan"));
            QVERIFY(plan);
            QTest::keyClicks(plan->TextboxAdd, text);
            QTest::mouseClick(plan->cmdTransfer, Qt::LeftButton);
        } else if (kind == QLatin1String("quick")) {
            QTest::mouseClick(w->cmdToolBar[6], Qt::LeftButton); // the quick bid
            QVERIFY(w->PicQuickBid->isVisible());
            const auto [row, col] = cellOf(target);
            clickCell(w->GridQuick, row, col);
            QVERIFY(w->txtQuickBid->isVisible());
            enter(w->txtQuickBid, text);
        } else if (kind == QLatin1String("sheet")) {
            // The worksheet's own copy buttons fill the price rows in turn.
            QTest::mouseClick(w->cmdToolBar[13], Qt::LeftButton);
            auto *sheet = qobject_cast<frmNewPricePerSq *>(Forms::find("frmNewPricePerSq"));
            QVERIFY(sheet && sheet->isVisible());
            QTest::mouseClick(sheet->cmdBottomRow[1], Qt::LeftButton);
            QTest::mouseClick(sheet->cmdBottomRow[1], Qt::LeftButton);
            // The worksheet is put away and the estimate shown again, so the routes below act on
            // the estimate window.
            sheet->hide();
            w->Show();
        } else {
            clickCell(w->Grid, 10, 3); // the price-per-square panel
            QVERIFY(w->PicDisplayPPs->isVisible());
            QTest::mouseClick(w->cmdBottomRow[2], Qt::LeftButton);
            QTest::mouseClick(w->cmdHidePicDisplayPPs, Qt::LeftButton);
        }
        QCOMPARE(quiet.asked().size(), 0);
    }
    const QString after = valueOf(w, kind, target);
    // Without this a change that had no effect would slip through, since the reopened job would
    // show the same value whether Yes or No was answered.
    QVERIFY2(after != before, qPrintable(after));
    const QStringList filesBefore = QDir(root()).entryList({"*.bid"}, QDir::Files);

    // Eight equal answers, so that a further question after the first, such as one about the file
    // to write, gets the same reply instead of running out of script.
    ScriptedMessageBoxes boxes(QList<MsgBoxResult>(8, yes ? MsgBoxResult::Yes : MsgBoxResult::No));
    // Only the File Open route uses this answer; the other routes leave it unasked.
    Dialogs::ScriptedDialogs files({Dialogs::Answer::file(other)});
    if (path == QLatin1String("File Exit by mouse")) {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuExit"));
    } else if (path == QLatin1String("Esc")) {
        // Esc goes to the focused control as a real key press would, but only if that control is
        // in this window; otherwise the window itself gets it.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
    } else if (path == QLatin1String("close box")) {
        w->windowHandle()->close();
    } else if (path == QLatin1String("File New by mouse")) {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
    } else {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
    }
    QCoreApplication::processEvents();
    QStringList titles;
    for (const AskedBox &b : boxes.asked())
        titles << b.title;
    // The title is counted with and without a trailing blank and the two are added: one question
    // in either form passes, none or two fails.
    QCOMPARE(countTitled(boxes, "Save changes to Tegwell ?") + countTitled(boxes, "Save changes to Tegwell ? "), 1);
    const bool leaves = path == QLatin1String("File Exit by mouse") || path == QLatin1String("Esc")
        || path == QLatin1String("close box");
    // After No the file is unchanged on every route; the window is gone after Exit, Esc or the
    // close box, but stays for New and Open, which reuse it.
    if (!yes) {
        QCOMPARE(fileBytes(jobFile()), saved);
        QCOMPARE(w->isVisible(), !leaves);
    } else if (leaves) {
        // Saved, the window stays for the user to leave it; nothing is asked again.
        QVERIFY(w->isVisible());
        ScriptedMessageBoxes again;
        w->windowHandle()->close();
        QCoreApplication::processEvents();
        QCOMPARE(again.asked().size(), 0);
        QVERIFY(!w->isVisible());
    }
    if (path == QLatin1String("File New by mouse"))
        QCOMPARE(w->txtLname->Text(), QString());
    if (path == QLatin1String("File Open by mouse")) {
        QCOMPARE(files.asked().size(), 1);
        QVERIFY(!w->mIsDirty);
    }

    // Yes may have saved under a new name (the name, address, lot or plan changed).
    QString reopen = jobFile();
    // Only Yes can add a file here. For example, a new last name is saved under another file name,
    // and the value must then be looked for there; otherwise the original job is reopened.
    for (const QString &name : QDir(root()).entryList({"*.bid"}, QDir::Files))
        if (!filesBefore.contains(name))
            reopen = root() + u'/' + name;
    w = openedJob(reopen);
    QVERIFY(w);
    // The real proof of the answer: the value as read back from disk in a fresh run, not as left
    // in the window.
    QCOMPARE(valueOf(w, kind, target), yes ? after : before);
}

// A price typed into the open cell editor and left without Enter is the
// user's as much as one entered: the close asks, and Yes keeps it.
void tst_TEGDESK_changes::priceTypedButNotEnteredIsKept()
{
    saveAJob();
    if (QTest::currentTestFailed())
        return;
    TEGDESK *w = openedJob(jobFile());
    QVERIFY(w);
    clickCell(w->Grid, 10, 2);
    QVERIFY(w->txtColTwo->isVisible());
    // No Enter follows, so the text is still only in the editor when the menu is used.
    QTest::keyClicks(w->txtColTwo, "320");
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuExit"));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save changes to Tegwell ?"));
    w = openedJob(jobFile());
    QVERIFY(w);
    QCOMPARE(w->Grid->TextMatrix(10, 2), QStringLiteral("320.00"));
    // The same 11.57 squares at 320 make 3,702.40, so the typed price reached the total as well as
    // its own cell.
    QCOMPARE(w->Grid->TextMatrix(11, 2), QStringLiteral("$3,702.40"));
}

// A measurement refused (a width or a length too large for the job, a
// width of 0) and put back is no change: every way out of the job goes on
// without a question and leaves the job file as it was.
void tst_TEGDESK_changes::refusedWidthLeavesTheJobAsSaved_data()
{
    QTest::addColumn<QString>("path");
    // "width", "length", "zero width", or "full list": a rake its saved list has no room for
    QTest::addColumn<QString>("refused");
    // Five routes by four refusals make 20 rows.
    for (const QString &path : kPaths)
        for (const char *refused : {"width", "length", "zero width", "full list"})
            QTest::addRow("%s, %s", refused, qPrintable(path)) << path << refused;
}

void tst_TEGDESK_changes::refusedWidthLeavesTheJobAsSaved()
{
    QFETCH(QString, path);
    QFETCH(QString, refused);
    saveAJob();
    if (QTest::currentTestFailed())
        return;
    QByteArray saved = fileBytes(jobFile());
    TEGDESK *w = openedJob(jobFile());
    QVERIFY(w);
    // This case changes the job before the refusal, so it saves again and takes the bytes anew;
    // the later comparison is with the ten-rake file, not the one from saveAJob.
    if (refused == QLatin1String("full list")) {
        // Ten rakes fill their list; the job is saved with them.
        QTest::mouseClick(w->OptRake, Qt::LeftButton, {}, QPoint(5, 5));
        for (int i = 0; i < 10; ++i)
            enter(w->TextboxAdd, "1234.5");
        ScriptedMessageBoxes none;
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w->mIsDirty);
        saved = fileBytes(jobFile());
    }
    // Set up after the preparation, so it counts the refusal's own box and anything asked on
    // leaving, and nothing earlier.
    ScriptedMessageBoxes boxes;
    const QString squares = w->Grid->TextMatrix(1, 2);
    const QString ridge = w->Grid->TextMatrix(2, 2);
    if (refused == QLatin1String("full list")) {
        enter(w->TextboxAdd, "999.5");
    } else if (refused == QLatin1String("length")) {
        QTest::mouseClick(w->OptRidge, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(w->TextboxAdd->isVisible());
        // Twenty nines, far beyond any length the job can take; the width case below uses the same
        // figure.
        enter(w->TextboxAdd, QString(20, u'9'));
    } else {
        enter(w->Txtimes1, "12");
        enter(w->Txtimes2, refused == QLatin1String("width") ? QString(20, u'9') : QStringLiteral("0"));
    }
    // A zero width is put back silently, while the other three refusals each show one box.
    const int told = refused == QLatin1String("zero width") ? 0 : 1;
    QCOMPARE(boxes.asked().size(), told);
    if (told)
        QVERIFY(boxes.asked()[0].title == QStringLiteral("Number too large")
                || boxes.asked()[0].prompt.startsWith(QStringLiteral("This list is full")));
    // The squares and ridge figures must be back at once, before leaving, so that a refused number
    // is not left in the totals.
    QCOMPARE(w->Grid->TextMatrix(1, 2), squares);
    QCOMPARE(w->Grid->TextMatrix(2, 2), ridge);
    Dialogs::ScriptedDialogs dialogs; // Open's dialog cancelled
    if (path == QLatin1String("File Exit by mouse")) {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuExit"));
    } else if (path == QLatin1String("Esc")) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
    } else if (path == QLatin1String("File New by mouse")) {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuNew"));
    } else if (path == QLatin1String("File Open by mouse")) {
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
    } else {
        w->windowHandle()->close();
    }
    QCoreApplication::processEvents();
    QStringList titles;
    for (const AskedBox &b : boxes.asked())
        titles << b.title;
    // The count must still be what it was after the refusal: one more title would mean that
    // leaving asked a question.
    QVERIFY2(titles.size() == told, qPrintable(titles.join('|')));
    if (path == QLatin1String("File New by mouse"))
        QCOMPARE(w->txtLname->Text(), QString());
    else if (path == QLatin1String("File Open by mouse"))
        QCOMPARE(dialogs.asked().size(), 1);
    else
        QVERIFY(!w->isVisible());
    QCOMPARE(fileBytes(jobFile()), saved);
}

void tst_TEGDESK_changes::insertedContactIsAskedAbout_data()
{
    QTest::addColumn<bool>("savedJob");
    QTest::addColumn<int>("nameChange"); // the answer to "Name Change ?"
    // The 0 is a filler: with no saved job the name question isn't expected, and the test checks
    // that it wasn't asked.
    QTest::newRow("new window") << false << 0;
    QTest::newRow("saved job, the name changed") << true << int(MsgBoxResult::Yes);
    QTest::newRow("saved job, a new bid") << true << int(MsgBoxResult::No);
}

// A contact put into the estimate from the address book is a change to the
// job: leaving asks, and No leaves the saved job as it was.
void tst_TEGDESK_changes::insertedContactIsAskedAbout()
{
    QFETCH(bool, savedJob);
    QFETCH(int, nameChange);
    QByteArray saved;
    TEGDESK *w = desk();
    // The contact goes either into the untouched window from desk() or into a saved job reopened
    // in a fresh run, in which case w is replaced.
    if (savedJob) {
        saveAJob();
        if (QTest::currentTestFailed())
            return;
        saved = fileBytes(jobFile());
        w = openedJob(jobFile());
        QVERIFY(w);
    }
    QVERIFY(!w->mIsDirty);
    bookHoldsBrisco();
    {
        // Scoped to the insertion, so the answer to the name question can't be used up by, or
        // mixed with, the save question that follows.
        ScriptedMessageBoxes boxes({MsgBoxResult(nameChange)});
        frmPhone *book = frmPhone::OpenFromEstimate(w);
        QVERIFY(book);
        QTest::keyClicks(book->txtFind, "bri");
        QTest::mouseClick(book->cmdInsert, Qt::LeftButton);
        QCOMPARE(countTitled(boxes, "Name Change ?"), savedJob ? 1 : 0);
    }
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Brisco"));
    // The address book had the focus; the estimate has to be active again for Esc to reach it.
    QVERIFY(showActive(w));

    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(countTitled(boxes, "Save changes to Tegwell ?"), 1);
    QVERIFY(!w->isVisible());
    // Without a saved job there is no file to compare, and saved is still empty.
    if (savedJob)
        QCOMPARE(fileBytes(jobFile()), saved);
}

TEGWELL_TEST_MAIN(tst_TEGDESK_changes)
#include "tst_TEGDESK_changes.moc"
