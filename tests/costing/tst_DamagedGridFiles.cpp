// The grid files a user keeps (the quick-bid list, the labour and Misc/Other
// lists, the worksheet) as other programs and broken copies leave them: row
// ends of any kind, rows and cells the grid has no room for, counts that do
// not match, files cut short. Each is read through its window, one change
// is typed and saved, and the file must hold what it held plus that change.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "app/basNewFileName.h"
#include "app/globals.h"
#include "costing/GridDataSegment.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/UnloadDetailCost.h"
#include "support/AppFolder.h"
#include "support/DetailLines.h"
#include "support/FreshRun.h"
#include "support/TempFiles.h"
#include "costing/basCostingBlock.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/OptionButton.h"

#include <QtTest>

namespace {

QByteArray shippedFile(const QString &name)
{
    for (const auto &file : basNewFileName::DefaultDataFiles())
        if (file.name == name)
            return basNewFileName::ResourceBytes(file.resourceId);
    return QByteArray();
}

QByteArray extraRows(const QByteArray &rowEnd)
{
    QByteArray out;
    for (int i = 1; i <= 20; ++i)
        out += rowEnd + "Extra item " + QByteArray::number(i) + '\t' + QByteArray::number(i) + ".50";
    return out;
}

// The damage done to a list file of CR-ended rows, as another program or
// an older copy leaves it.
QByteArray damaged(QByteArray bytes, const QString &damage)
{
    const QByteArray rowEnd = damage.contains(QLatin1String("CR LF")) ? "\r\n"
                              : damage.contains(QLatin1String("LF"))  ? "\n"
                                                                      : "\r";
    if (damage.contains(QLatin1String("column")))
        bytes.insert(bytes.indexOf('\r'), "\tkept note\tand one more");
    if (damage.contains(QLatin1String("rows")))
        bytes += extraRows("\r");
    bytes.replace("\r", rowEnd);
    return bytes;
}

void listDamages()
{
    QTest::addColumn<QString>("damage");
    for (const char *damage : {"as shipped", "LF row ends", "CR LF row ends", "rows past the grid",
                               "a third and fourth column", "LF row ends, rows past the grid and a column"})
        QTest::newRow(damage) << QString::fromLatin1(damage);
}

QStringList column(FlexGrid *g, int col, int from, int to)
{
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << g->TextMatrix(r, col);
    return out;
}

// Whatever the test left open goes, its questions answered No, before the
// data folder does.
struct UnloadFirst {
    ~UnloadFirst()
    {
        unloadDetailCostAnsweringNo();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QStringList prompts(const ScriptedMessageBoxes &boxes)
{
    QStringList out;
    for (const AskedBox &b : boxes.asked())
        out << b.prompt;
    return out;
}

// The worksheet's file as another editor or a broken copy leaves it.
QByteArray damagedWorksheet(QByteArray bytes, const QString &damage)
{
    if (damage == QLatin1String("CR LF row ends"))
        bytes.replace("\r", "\r\n");
    else if (damage == QLatin1String("a UTF-8 letter"))
        bytes.replace("Labor Price Per Square", "Labor Price Per Squar\xC3\xA9");
    else if (damage == QLatin1String("one extra tab"))
        bytes.insert(bytes.indexOf('\r'), '\t');
    else if (damage == QLatin1String("cut at 636 bytes"))
        bytes.truncate(636);
    return bytes;
}

// The worksheet's file with cells or rows added to one block by another
// program that wrote the block's count to match.
QByteArray addedToWorksheet(const QByteArray &bytes, const QString &damage)
{
    QStringList texts = GridDataSegment::Split(codepage::toUnicode(bytes), 6);
    const auto addToRow = [&](int block, int row, const QString &cells) {
        QStringList rows = texts[block].split(QLatin1Char('\r'));
        rows[row] += cells;
        texts[block] = rows.join(QLatin1Char('\r'));
    };
    if (damage.contains(QLatin1String("labour")))
        addToRow(0, 2, QStringLiteral("\tcrew of 3"));
    if (damage.contains(QLatin1String("price")))
        addToRow(4, 3, QStringLiteral("\t41.00\tper square, 2025"));
    if (damage.contains(QLatin1String("felt")))
        addToRow(5, 9, QStringLiteral("\t"));
    if (damage.contains(QLatin1String("row")))
        texts[1] += QStringLiteral("\r\tSteep 12/12\t55\t66\t77\t88");
    return codepage::fromUnicode(GridDataSegment::Join(texts));
}

frmNewPricePerSq *sheet()
{
    return qobject_cast<frmNewPricePerSq *>(Forms::find(QStringLiteral("frmNewPricePerSq")));
}

// The six grids the file holds, as the worksheet shows them.
QStringList worksheetGrids(frmNewPricePerSq *w)
{
    QStringList out;
    for (FlexGrid *g : {w->GridLabor, w->GridRoofRemoval, w->GridMaterial, w->gridProfit, w->GridTotalPrice,
                        w->GridFelts}) {
        QStringList rows;
        for (int r = 0; r < g->Rows(); ++r)
            rows << column(g, 0, r, r).join(QString()) + QLatin1Char('|')
                        + [&] {
                              QStringList cells;
                              for (int c = 1; c < g->Cols(); ++c)
                                  cells << g->TextMatrix(r, c);
                              return cells.join(QLatin1Char('|'));
                          }();
        out << g->objectName() + QLatin1Char('=') + rows.join(QLatin1Char('/'));
    }
    return out;
}

struct WorksheetRun {
    QStringList shown;  // the grids as opened
    QStringList asked;  // every box of the run
    QByteArray saved;   // the file after the change and Ctrl+S
};

// The worksheet opened from the estimate's toolbar on the file, one price
// typed and saved with Ctrl+S, or by Yes to the question Escape asks.
WorksheetRun priceChangedAndSaved(const QByteArray &file, bool byClosing = false,
                                  const QList<MsgBoxResult> &answers = {})
{
    WorksheetRun run;
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes(answers);
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    f.write(QStringLiteral("PPSNumbers.dat"), file);
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->cmdToolBar[13]->click();
    frmNewPricePerSq *w = sheet();
    if (!w)
        return run;
    QApplication::setActiveWindow(w);
    run.shown = worksheetGrids(w);
    clickCell(w->GridTotalPrice, 9, 2);
    QTest::keyClicks(w->txtTotPrice, "18");
    QTest::keyClick(w->txtTotPrice, Qt::Key_Return);
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    if (byClosing) {
        boxes.push(MsgBoxResult::Yes);
        QTest::keyClick(focus, Qt::Key_Escape);
        if (w->isVisible())
            run.asked << QStringLiteral("still open");
    } else {
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    }
    run.saved = f.bytes(QStringLiteral("PPSNumbers.dat"));
    run.asked = prompts(boxes);
    return run;
}

} // namespace

class tst_DamagedGridFiles : public QObject {
    Q_OBJECT
private slots:
    void quickBidListKeepsWhatItHolds_data() { listDamages(); }
    void quickBidListKeepsWhatItHolds();
    void costListsKeepWhatTheyHold_data();
    void costListsKeepWhatTheyHold();
    void unreadableListIsNamedOnce_data();
    void unreadableListIsNamedOnce();
    void worksheetReadsEachBlockByItsMarkers_data();
    void worksheetReadsEachBlockByItsMarkers();
    void cutWorksheetOpensWithOneMessage();
    void damagedNumberIsNamedAndShownAsRead_data();
    void damagedNumberIsNamedAndShownAsRead();
    void worksheetKeepsWhatItHasNoRoomFor_data();
    void worksheetKeepsWhatItHasNoRoomFor();
    void jobCostingRowsOfOtherEndsAreKept_data();
    void jobCostingRowsOfOtherEndsAreKept();
    void damagedParagraphLibraryIsToldOnce();
};

// Ctrl+Q's list, a price changed by the keys and saved.
void tst_DamagedGridFiles::quickBidListKeepsWhatItHolds()
{
    QFETCH(QString, damage);
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    const QByteArray shipped = shippedFile(QStringLiteral("QuickGrid.dat"));
    f.write(QStringLiteral("QuickGrid.dat"), damaged(shipped, damage));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::keyClick(desk, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(desk->PicQuickBid->isVisible());
    FlexGrid *g = desk->GridQuick;
    QCOMPARE(column(g, 1, 1, 8), (QStringList{"dormer vent", "chimney flashing", "Replace all with yours", "????????",
                                              "OSB Sheet 5/16", "#30lb felt 2-sq roll", "Bundle medium shake", ""}));
    QCOMPARE(column(g, 2, 1, 2), (QStringList{"26.00", "85"}));

    clickCell(g, 2, 2);
    QVERIFY(desk->txtQuickBid->isVisible());
    QTest::keyClick(desk->txtQuickBid, Qt::Key_End);
    QTest::keyClick(desk->txtQuickBid, Qt::Key_Backspace);
    QTest::keyClick(desk->txtQuickBid, Qt::Key_Backspace);
    QTest::keyClicks(desk->txtQuickBid, QStringLiteral("92.5"));
    QTest::keyClick(desk->txtQuickBid, Qt::Key_Return);
    QTest::mouseClick(desk->cmdSaveQuickGrid, Qt::LeftButton);

    QByteArray changed = shipped;
    changed.replace("flashing\t85\r", "flashing\t92.5\r");
    QCOMPARE(f.bytes(QStringLiteral("QuickGrid.dat")), damaged(changed, damage));
    QCOMPARE(prompts(boxes), QStringList());
}

void tst_DamagedGridFiles::costListsKeepWhatTheyHold_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    for (const char *file : {"LaborData.dat", "MiscOther.dat"})
        for (const char *damage : {"as shipped", "LF row ends", "CR LF row ends", "rows past the grid",
                                   "a third and fourth column", "LF row ends, rows past the grid and a column"})
            QTest::addRow("%s, %s", file, damage) << QString::fromLatin1(file) << QString::fromLatin1(damage);
}

// The detail costing's list: a description typed over and the list saved
// from its panel.
void tst_DamagedGridFiles::costListsKeepWhatTheyHold()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    const bool labour = file == QLatin1String("LaborData.dat");
    for (const QString &name : {QStringLiteral("LaborData.dat"), QStringLiteral("MiscOther.dat")})
        f.write(name, shippedFile(name));
    const QByteArray shipped = shippedFile(file);
    f.write(file, damaged(shipped, damage));
    auto *w = Forms::get<frmDetailCost>();
    QVERIFY(showActive(w));
    FlexGrid *g = labour ? w->LaborGrid : w->GridSubContract;
    TextBox *editor = labour ? w->txtLabor : w->txtSubcontract;
    if (labour)
        QCOMPARE(column(g, 2, 1, 4), (QStringList{"Install roofing", "Install OSB per sheet", "Cleanup", ""}));
    else
        QCOMPARE(column(g, 2, 1, 4), (QStringList{"roof removal", "Permit", "gutters", ""}));
    QCOMPARE(g->TextMatrix(2, 3), labour ? QStringLiteral("6") : QStringLiteral("185.00"));

    scrollAndClickCell(g, labour ? 3 : 2, 2, false);
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor, labour ? QStringLiteral("Clean up") : QStringLiteral("Permits"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(labour ? w->cmdViewLabor : w->cmdMisc, Qt::LeftButton);
    QTest::mouseClick(labour ? w->cmdaborSave : w->cmdMiscSave, Qt::LeftButton);

    QByteArray changed = shipped;
    if (labour)
        changed.replace("\rCleanup\t", "\rClean up\t");
    else
        changed.replace("\rPermit\t", "\rPermits\t");
    QCOMPARE(f.bytes(file), damaged(changed, damage));
    QCOMPARE(prompts(boxes), QStringList());
}

void tst_DamagedGridFiles::unreadableListIsNamedOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("how");
    for (const char *file : {"QuickGrid.dat", "LaborData.dat", "MiscOther.dat"})
        for (const char *how : {"folder in its place", "larger than the list takes"})
            QTest::addRow("%s, %s", file, how) << QString::fromLatin1(file) << QString::fromLatin1(how);
}

// A list file that cannot be read whole is named once, the window opens and
// the file stays as it is.
void tst_DamagedGridFiles::unreadableListIsNamedOnce()
{
    QFETCH(QString, file);
    QFETCH(QString, how);
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    QByteArray big;
    if (how.startsWith(QLatin1String("folder"))) {
        QFile::remove(f.path(file));
        QVERIFY(QDir().mkpath(f.path(file)));
    } else {
        // Each list takes a MiB.
        big = shippedFile(file) + QByteArray(1100 * 1024, ' ') + "\rTail\t1";
        f.write(file, big);
    }
    const bool desk = file == QLatin1String("QuickGrid.dat");
    QWidget *w = desk ? static_cast<QWidget *>(Forms::get<TEGDESK>()) : Forms::get<frmDetailCost>();
    QVERIFY(showActive(w));
    // Loaded again, the same file says nothing more.
    if (desk)
        Forms::get<TEGDESK>()->cmdRefreshQuickGrid_Click();
    else
        Forms::get<frmDetailCost>()->LoadSavedLabor(), Forms::get<frmDetailCost>()->LoadSavedMiscOther();
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains(QDir::toNativeSeparators(f.path(file))), qPrintable(asked[0]));
    QVERIFY2(asked[0].contains(QLatin1String("left as it is"))
                 || asked[0].contains(QLatin1String("writes them back as they are")),
             qPrintable(asked[0]));
    if (!big.isEmpty())
        QCOMPARE(f.bytes(file), big);
    else
        QVERIFY(QFileInfo(f.path(file)).isDir());
}

void tst_DamagedGridFiles::worksheetReadsEachBlockByItsMarkers_data()
{
    QTest::addColumn<QString>("damage");
    for (const char *damage : {"CR LF row ends", "a UTF-8 letter", "one extra tab"})
        QTest::newRow(damage) << QString::fromLatin1(damage);
}

// A block whose count no longer matches its text is read by its markers and
// row ends, told once, and saved with its own count and all its cells.
void tst_DamagedGridFiles::worksheetReadsEachBlockByItsMarkers()
{
    QFETCH(QString, damage);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const WorksheetRun reference = priceChangedAndSaved(shipped);
    QCOMPARE(reference.asked, QStringList());
    QVERIFY(reference.saved.contains("\t18\t"));
    const WorksheetRun run = priceChangedAndSaved(damagedWorksheet(shipped, damage));

    const QString letter = QStringLiteral("Squar\u00c3\u00a9");
    QStringList shown = run.shown;
    shown.replaceInStrings(letter, QStringLiteral("Square"));
    QCOMPARE(shown, reference.shown);
    QCOMPARE(run.asked.size(), 1);
    QVERIFY2(run.asked[0].contains(QLatin1String("PPSNumbers.dat")), qPrintable(run.asked[0]));
    QVERIFY2(run.asked[0].contains(QLatin1String("part 1 of 6")), qPrintable(run.asked[0]));

    const GridDataSegment::Reading saved = GridDataSegment::Read(codepage::toUnicode(run.saved), 6);
    QVERIFY2(saved.whole(), qPrintable(saved.faultList()));
    QStringList texts = saved.texts;
    texts.replaceInStrings(letter, QStringLiteral("Square"));
    QStringList expected = GridDataSegment::Split(codepage::toUnicode(reference.saved), 6);
    if (damage == QLatin1String("one extra tab")) // a cell past the grid's columns, kept
        expected[0].insert(expected[0].indexOf(QLatin1Char('\r')), QLatin1Char('\t'));
    QCOMPARE(texts, expected);
}

// A file cut short: one message naming it, the window opens with what
// could be read and the shipped rest, and closing it writes nothing.
void tst_DamagedGridFiles::cutWorksheetOpensWithOneMessage()
{
    const QByteArray cut = damagedWorksheet(shippedFile(QStringLiteral("PPSNumbers.dat")), QStringLiteral("cut at 636 bytes"));
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    f.write(QStringLiteral("PPSNumbers.dat"), cut);
    auto *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->GridTotalPrice->Rows(), 11);
    QCOMPARE(w->GridFelts->Rows(), 10);
    QCOMPARE(w->GridFelts->TextMatrix(9, 1), QStringLiteral("15lb & Ice Shield"));
    QCOMPARE(w->GridLabor->TextMatrix(1, 1), QStringLiteral("Labor Price Per Square"));
    w->close();
    QCoreApplication::processEvents();
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains(QDir::toNativeSeparators(f.path(QStringLiteral("PPSNumbers.dat")))),
             qPrintable(asked[0]));
    QVERIFY2(!asked[0].contains(QLatin1String("381")), qPrintable(asked[0]));
    QCOMPARE(f.bytes(QStringLiteral("PPSNumbers.dat")), cut);
}

void tst_DamagedGridFiles::damagedNumberIsNamedAndShownAsRead_data()
{
    QTest::addColumn<bool>("saveAnyway");
    QTest::newRow("No to the save") << false;
    QTest::newRow("Yes to the save") << true;
}

// One byte put before the figure of the felt row under Metal: its block's
// count is one short and the figure is read past the byte. The one message
// names the block and the figure by its row and column; the worksheet shows
// and prices what the whole file held, and Save asks before writing over
// the file: No leaves it as it is, Yes writes the figures shown.
void tst_DamagedGridFiles::damagedNumberIsNamedAndShownAsRead()
{
    QFETCH(bool, saveAnyway);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const QByteArray before = "Felt \t7.53\t";
    QByteArray file = shipped;
    const qsizetype at = file.indexOf(before + "8.63\t");
    QVERIFY(at > 0);
    file.insert(at + before.size(), 'x');
    const WorksheetRun reference = priceChangedAndSaved(shipped);
    QCOMPARE(reference.asked, QStringList());
    const WorksheetRun run =
        priceChangedAndSaved(file, false, {MsgBoxResult::OK, saveAnyway ? MsgBoxResult::Yes : MsgBoxResult::No});
    QCOMPARE(run.shown, reference.shown);
    QCOMPARE(run.asked.size(), 2);
    QVERIFY2(run.asked[0].contains(QLatin1String("part 3 of 6")), qPrintable(run.asked[0]));
    const QString named = QStringLiteral("the \"Felt\" row's \"Metal\" figure reads \"x8.63\" (shown as 8.63)");
    QVERIFY2(run.asked[0].contains(named), qPrintable(run.asked[0]));
    QVERIFY2(run.asked[1].contains(named) && run.asked[1].contains(QLatin1String("Save the worksheet anyway?")),
             qPrintable(run.asked[1]));
    QCOMPARE(run.saved, saveAnyway ? reference.saved : file);
}

void tst_DamagedGridFiles::worksheetKeepsWhatItHasNoRoomFor_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("byClosing");
    for (const char *damage : {"a column in a labour row", "two columns in a price row",
                               "an empty column in the last felt row", "a roof-removal row",
                               "a labour column, two price columns and a roof-removal row"})
        QTest::newRow(damage) << QString::fromLatin1(damage) << false;
    QTest::newRow("a labour column, two price columns, saved on closing")
        << QStringLiteral("labour and price") << true;
}

// Cells past a block's columns and rows past its shipped rows, counted by
// the program that added them: opened without a word, one price changed
// and saved, the file is what it was with that price.
void tst_DamagedGridFiles::worksheetKeepsWhatItHasNoRoomFor()
{
    QFETCH(QString, damage);
    QFETCH(bool, byClosing);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const WorksheetRun reference = priceChangedAndSaved(shipped);
    QVERIFY(reference.saved.contains("\t18\t"));
    const QByteArray file = addedToWorksheet(shipped, damage);
    QVERIFY(file != shipped);
    const WorksheetRun run = priceChangedAndSaved(file, byClosing);
    QCOMPARE(run.asked.size(), byClosing ? 1 : 0);
    if (byClosing)
        QVERIFY2(run.asked[0].contains(QLatin1String("Save these changes")), qPrintable(run.asked[0]));
    QCOMPARE(run.saved, addedToWorksheet(reference.saved, damage));
}

void tst_DamagedGridFiles::jobCostingRowsOfOtherEndsAreKept_data()
{
    QTest::addColumn<QString>("rowEnd");
    QTest::addColumn<bool>("told"); // the counts no longer match
    QTest::newRow("LF") << QStringLiteral("\n") << false;
    QTest::newRow("CR LF") << QStringLiteral("\r\n") << true;
}

// A job priced in detail whose costing rows another program ended in LF
// or CR LF: opened, a note typed, saved with Ctrl+S; the costing comes
// back whole, with its counts right.
void tst_DamagedGridFiles::jobCostingRowsOfOtherEndsAreKept()
{
    QFETCH(QString, rowEnd);
    QFETCH(bool, told);
    TempFolder dir;
    QVERIFY(useAppFolder(dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini", "Headings.rtf", "Paragraphs.rtf",
                               "Sentences.dat"}));
    emptyLaborAndMiscLists();
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    startFreshRun();
    basCostingBlock::InstallCostingBlockHooks();
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    const QString job = dir.path() + QStringLiteral("/Delgado 41 Quarry Rd.bid");
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::keyClicks(desk->txtFname, "Rosa");
    QTest::keyClicks(desk->txtLname, "Delgado");
    QTest::keyClicks(desk->txtAddress, "41 Quarry Rd");
    desk->OptDetailCost->setValue(true);
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    auto *costing = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost"));
    QVERIFY(costing && showActive(costing));
    typeOneLineOfEach(costing);
    costing->cmdToolBar[0]->click(); // Back
    desk->findChild<QAction *>(QStringLiteral("xxmnuSave"))->trigger();
    QVERIFY2(QFile::exists(job), qPrintable(prompts(boxes).join(" / ") + " " + QDir(dir.path()).entryList().join(",")));

    basRtfRandom::BidRecord record;
    QString quick, documents, block;
    basRtfRandom::ReadJobFileStrings(job, record, quick, documents, block);
    QVERIFY(block.contains(QLatin1String("Install roofing")) && block.count(QLatin1Char('\r')) > 4);
    QString lineFeeds = block;
    lineFeeds.replace(QStringLiteral("\r"), rowEnd);
    basRtfRandom::WriteJobFileStrings(job, record, quick, documents, lineFeeds);

    startFreshRun();
    basCostingBlock::InstallCostingBlockHooks();
    desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QVERIFY(desk->FileOpen(job));
    QCoreApplication::processEvents();
    desk->txtNotes->setFocus();
    QTest::keyClicks(desk->txtNotes, "Gate code 4411");
    QTest::keyClick(desk->txtNotes, Qt::Key_S, Qt::ControlModifier);

    QString savedQuick, savedDocuments, saved;
    basRtfRandom::ReadJobFileStrings(job, record, savedQuick, savedDocuments, saved);
    QCOMPARE(saved, block);
    QVERIFY(record.Notes.value_or(QString()).contains(QLatin1String("Gate code 4411")));
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(asked[0].contains(QDir::toNativeSeparators(job)), qPrintable(asked[0]));
}

// A paragraph library cut short is named once, not again at each save of
// the job.
void tst_DamagedGridFiles::damagedParagraphLibraryIsToldOnce()
{
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    const QByteArray shipped = shippedFile(QStringLiteral("Paragraphs.rtf"));
    const QByteArray cut = shipped.left(shipped.size() / 2);
    f.write(QStringLiteral("Paragraphs.rtf"), cut);
    gDataRoot = f.path(QStringLiteral("jobs"));
    QDir().mkpath(gDataRoot);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    // Each job is saved twice, then Ctrl+N starts the next (which closes
    // the document window the save loaded).
    for (const char *name : {"Delgado", "Okafor", "Lindqvist"}) {
        QTest::keyClicks(desk->txtFname, "Rosa");
        QTest::keyClicks(desk->txtLname, QLatin1String(name));
        QTest::keyClicks(desk->txtAddress, "41 Quarry Rd");
        for (const char *note : {"Gate code", " 4411"}) {
            desk->txtNotes->setFocus();
            QTest::keyClicks(desk->txtNotes, QLatin1String(note));
            QTest::keyClick(desk->txtNotes, Qt::Key_S, Qt::ControlModifier);
        }
        QTest::keyClick(desk->txtNotes, Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(desk->txtLname->Text(), QString());
    }
    QVERIFY(QFile::exists(gDataRoot + QStringLiteral("/Lindqvist 41 Quarry Rd.bid")));
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains(QLatin1String("Paragraphs.rtf")), qPrintable(asked[0]));
    QCOMPARE(f.bytes(QStringLiteral("Paragraphs.rtf")), cut);
}

TEGWELL_TEST_MAIN(tst_DamagedGridFiles)
#include "tst_DamagedGridFiles.moc"
