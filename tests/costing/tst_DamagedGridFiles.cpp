// The grid files a user keeps (the quick-bid list, the labour and Misc/Other
#include "support/Bench.h"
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
#include "support/ProcessorTimer.h"
#include "support/UnloadDetailCost.h"
#include "support/AppFolder.h"
#include "support/DetailLines.h"
#include "support/FreshRun.h"
#include "support/TempFiles.h"
#include "support/SpecialFiles.h"
#include "costing/basCostingBlock.h"
#include "estimate/basRtfRandom.h"
#include "platform/controls/OptionButton.h"

#include "support/Sanitized.h"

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
    else if (damage == QLatin1String("one extra tab"))
        bytes.insert(bytes.indexOf('\r'), '\t');
    else if (damage == QLatin1String("cut at 636 bytes"))
        bytes.truncate(636);
    return bytes;
}

// The text as an editor saves it: "" the code page, "UTF-8" with its mark,
// "UTF-16LE without a mark".
QByteArray encodedAs(const QString &text, const QString &encoding)
{
    if (encoding.isEmpty())
        return codepage::fromUnicode(text);
    if (encoding == QLatin1String("UTF-8"))
        return "\xEF\xBB\xBF" + text.toUtf8();
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    return utf16.encode(text);
}

// Where the n-th (1-based) of what is found stands.
qsizetype nth(const QString &text, const QString &what, int n)
{
    qsizetype at = -1;
    while (n-- > 0 && (at = text.indexOf(what, at + 1)) >= 0) {
    }
    return at;
}

// The part's rows ended by rowEnd.
void endRows(QStringList &parts, int part, const QString &rowEnd)
{
    parts[part].replace(QLatin1Char('\r'), rowEnd);
}

// A label holding the two bytes of a UTF-8 "\u00e9" and a code page "\u00a3":
// no UTF-8 as a whole, so read in the code page, a character longer.
const QString kMixedLabel = QStringLiteral("Labor Price Per Squar\u00c3\u00a9 \u00a3");

QString savedOver(const QString &text, const QString &damage);

// The worksheet's text damaged as named, its lengths as they were but
// where a figure or label was typed over by another editor.
QString damagedSheet(QString text, const QString &damage)
{
    if (damage == QLatin1String("a | lost from part 5's start"))
        text.remove(nth(text, QStringLiteral("||DATASTART"), 5), 1);
    else if (damage == QLatin1String("a | lost from part 2's end"))
        text.remove(nth(text, QStringLiteral(":DATAEND||"), 2) + 8, 1);
    else if (damage.startsWith(QLatin1String("a TAB lost")))
        text.remove(text.indexOf(QStringLiteral("Bid Price Per Square\t")) + 20, 1);
    else if (damage == QLatin1String("CR LF row ends"))
        text.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    else if (damage == QLatin1String("mixed row ends")) {
        // Parts 1 and 3 in CR LF, part 6 in LF, their lengths counting CR.
        QStringList parts = GridDataSegment::Split(text, 6);
        QString mixed = text;
        for (int part : {5, 2, 0}) {
            const qsizetype at = mixed.indexOf(parts[part]);
            QString rows = parts[part];
            rows.replace(QStringLiteral("\r"), part == 5 ? QStringLiteral("\n") : QStringLiteral("\r\n"));
            mixed.replace(at, parts[part].size(), rows);
        }
        text = mixed;
    } else if (damage == QLatin1String("one extra tab"))
        text.insert(text.indexOf(QLatin1Char('\r')), QLatin1Char('\t'));
    else if (damage == QLatin1String("a UTF-8 letter beside a code page one"))
        text.replace(QStringLiteral("Labor Price Per Square"), kMixedLabel);
    else if (damage == QLatin1String("a damaged label")) {
        QStringList parts = GridDataSegment::Split(text, 6);
        parts[0].replace(QStringLiteral("30yr Comp"), QStringLiteral("30yr C0mp"));
        text = GridDataSegment::Join(parts);
    } else
        text = savedOver(text, damage);
    return text;
}

// What Yes to the save writes over the file the reference save wrote: the
// damage the worksheet shows as the file holds it, each part counted anew.
QString savedOver(const QString &text, const QString &damage)
{
    QStringList parts = GridDataSegment::Split(text, 6);
    if (damage.startsWith(QLatin1String("a TAB lost"))) {
        // The row of a cell fewer as the grid shows it: its last cell empty.
        QStringList rows = parts[4].split(u'\r');
        for (QString &row : rows)
            if (row.contains(QLatin1String("Bid Price Per Square\t")))
                row = row.replace(QStringLiteral("Bid Price Per Square\t"), QStringLiteral("Bid Price Per Square")) + u'\t';
        parts[4] = rows.join(u'\r');
    }
    else if (damage == QLatin1String("CR LF row ends"))
        for (int part = 0; part < 6; ++part)
            endRows(parts, part, QStringLiteral("\r\n"));
    else if (damage == QLatin1String("mixed row ends")) {
        endRows(parts, 0, QStringLiteral("\r\n"));
        endRows(parts, 2, QStringLiteral("\r\n"));
        endRows(parts, 5, QStringLiteral("\n"));
    } else if (damage == QLatin1String("one extra tab"))
        parts[0].insert(parts[0].indexOf(QLatin1Char('\r')), QLatin1Char('\t'));
    else if (damage == QLatin1String("a UTF-8 letter beside a code page one"))
        parts[0].replace(QStringLiteral("Labor Price Per Square"), kMixedLabel);
    else if (damage.startsWith(QLatin1String("the figure ")))
        parts[1].replace(parts[1].lastIndexOf(QStringLiteral("\t82")) + 1, 2, damage.mid(11));
    return GridDataSegment::Join(parts);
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
    if (!clickShownCell(w->GridTotalPrice, 9, 2)) {
        QTest::qFail("the squares cell is covered", __FILE__, __LINE__);
        return run;
    }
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

// The worksheet opened with F5 on the file and saved from its toolbar with
// nothing typed.
WorksheetRun savedUntouched(const QByteArray &file, const QList<MsgBoxResult> &answers = {})
{
    WorksheetRun run;
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes(answers);
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    f.write(QStringLiteral("PPSNumbers.dat"), file);
    auto *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return run;
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    if (!w)
        return run;
    run.shown = worksheetGrids(w);
    w->cmdToolBar[1]->click();
    run.saved = f.bytes(QStringLiteral("PPSNumbers.dat"));
    run.asked = prompts(boxes);
    return run;
}

// Cell col of row row of a grid text, set to cell.
QString withCell(const QString &gridText, int row, int col, const QString &cell)
{
    QStringList rows = gridText.split(u'\r');
    QStringList cells = rows[row].split(u'\t');
    cells[col] = cell;
    rows[row] = cells.join(u'\t');
    return rows.join(u'\r');
}

QString money(const QString &figure, double more)
{
    return QString::number(figure.toDouble() + more, 'f', 2);
}

// The worksheet's text with one row's cells moved: the TAB after the
// row's cell "after" turned into 0x0B (a cell fewer) or doubled (a cell more).
QString movedCells(const QString &text, int part, int row, int after, bool fewer)
{
    QStringList parts = GridDataSegment::Split(text, 6);
    QStringList rows = parts[part].split(u'\r');
    QStringList cells = rows[row].split(u'\t');
    if (fewer)
        cells[after] += QChar(0x0B) + cells.takeAt(after + 1);
    else
        cells.insert(after + 1, QString());
    rows[row] = cells.join(u'\t');
    parts[part] = rows.join(u'\r');
    return GridDataSegment::Join(parts);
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
    void worksheetDamageIsAskedBeforeItIsWritten_data();
    void worksheetDamageIsAskedBeforeItIsWritten();
    void worksheetInUtf8WithoutAMarkStaysUtf8_data();
    void worksheetInUtf8WithoutAMarkStaysUtf8();
    void slipInUtf16StaysWhereItIs_data();
    void slipInUtf16StaysWhereItIs();
    void cutWorksheetOpensWithOneMessage();
    void worksheetKeepsWhatItHasNoRoomFor_data();
    void worksheetKeepsWhatItHasNoRoomFor();
    void jobCostingRowsOfOtherEndsAreKept_data();
    void jobCostingRowsOfOtherEndsAreKept();
    void damagedParagraphLibraryIsToldOnce();
    void worksheetRowOfOtherWidthIsAsked_data();
    void worksheetRowOfOtherWidthIsAsked();
    void worksheetLinkToNothingIsRefusedOncePerAction();
    void worksheetDamageStaysBounded_data();
    void worksheetDamageStaysBounded();
    void costListDamageStaysBounded_data();
    void costListDamageStaysBounded();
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

void tst_DamagedGridFiles::worksheetDamageIsAskedBeforeItIsWritten_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("saveAnyway");
    QTest::addColumn<QString>("named"); // in the load's box and the save's question
    const struct {
        const char *damage, *encoding, *named;
    } rows[] = {
        {"a | lost from part 5's start", "UTF-8", "a marker of part 5 of 6 has lost a character"},
        {"a | lost from part 5's start", "", "a marker of part 5 of 6 has lost a character"},
        {"a | lost from part 2's end", "UTF-8", "a marker of part 2 of 6 has lost a character"},
        {"a TAB lost after \"Bid Price Per Square\"", "UTF-8", "part 5 of 6 does not hold as many characters"},
        {"CR LF row ends", "", "its rows end in CR LF, which the lengths"},
        {"mixed row ends", "", "its rows end in CR LF and LF, which the lengths"},
        {"one extra tab", "", "part 1 of 6 does not hold as many characters"},
        {"a UTF-8 letter beside a code page one", "", "part 1 of 6 does not hold as many characters"},
        {"a damaged label", "", "the labour grid's heading \"30yr C0mp\" shows as \"30yr Comp\""},
        {"the figure 1O.50", "", "the \"Over 8/12 Pitch\" row's \"Over 3 Layers\" figure reads \"1O.50\""},
        {"the figure 1 234,50", "UTF-8", "the \"Over 8/12 Pitch\" row's \"Over 3 Layers\" figure reads \"1 234,50\""},
        {"the figure 1.5e3", "", "the \"Over 8/12 Pitch\" row's \"Over 3 Layers\" figure reads \"1.5e3\""},
    };
    for (const auto &row : rows)
        for (bool yes : {false, true})
            QTest::addRow("%s%s%s, %s", row.damage, *row.encoding ? ", " : "", row.encoding, yes ? "Yes" : "No")
                << QString::fromUtf8(row.damage) << QString::fromLatin1(row.encoding) << yes
                << QString::fromUtf8(row.named);
}

// A worksheet file damaged or written by another editor: the load names
// what it found, Save asks before it writes anything the user did not type,
// No leaves the file byte for byte, and Yes writes what the question said
// and no more: every other part as the file holds it, each part counted
// anew. Before, a lost "|" put the felt grid in the bid-price grid's place
// and Save wrote that unasked; row ends were all made CR, a label reset and
// a figure made up from its digits, unasked.
void tst_DamagedGridFiles::worksheetDamageIsAskedBeforeItIsWritten()
{
    QFETCH(QString, damage);
    QFETCH(QString, encoding);
    QFETCH(bool, saveAnyway);
    QFETCH(QString, named);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const WorksheetRun reference = priceChangedAndSaved(shipped);
    QCOMPARE(reference.asked, QStringList());
    QVERIFY(reference.saved.contains("\t18\t"));
    const QByteArray file = encodedAs(damagedSheet(codepage::toUnicode(shipped), damage), encoding);
    const QByteArray yes = encodedAs(savedOver(codepage::toUnicode(reference.saved), damage), encoding);

    const WorksheetRun run =
        priceChangedAndSaved(file, false, {MsgBoxResult::OK, saveAnyway ? MsgBoxResult::Yes : MsgBoxResult::No});
    QCOMPARE(run.asked.size(), 2);
    QVERIFY2(run.asked[0].contains(QLatin1String("PPSNumbers.dat")) && run.asked[0].contains(named),
             qPrintable(run.asked[0]));
    QVERIFY2(run.asked[1].contains(named) && run.asked[1].contains(QLatin1String("Save the worksheet anyway?")),
             qPrintable(run.asked[1]));
    QCOMPARE(run.saved, saveAnyway ? yes : file);

    // What the grids show: the file's own text where it is damaged, the
    // rest as the whole file shows it.
    QStringList shown = run.shown, expected = reference.shown;
    if (damage.startsWith(QLatin1String("the figure "))) {
        QVERIFY2(shown[1].endsWith(u'|' + damage.mid(11)), qPrintable(shown[1]));
        shown[1].chop(damage.size() - 11);
        expected[1].chop(2);
    } else if (damage == QLatin1String("a UTF-8 letter beside a code page one")) {
        shown.replaceInStrings(kMixedLabel, QStringLiteral("Labor Price Per Square"));
    } else if (damage == QLatin1String("a damaged label")) {
        shown.replaceInStrings(QStringLiteral("C0mp"), QStringLiteral("Comp"));
    } else if (damage.startsWith(QLatin1String("a TAB lost"))) {
        // Its own grid shows the row as it stands; the grids it heads keep theirs.
        QVERIFY2(shown[4].contains(QLatin1String("|Bid Price Per SquareHot mop?|Metal|")), qPrintable(shown[4]));
        shown.removeAt(4);
        expected.removeAt(4);
    }
    QCOMPARE(shown, expected);
}

void tst_DamagedGridFiles::worksheetInUtf8WithoutAMarkStaysUtf8_data()
{
    QTest::addColumn<QString>("label"); // in place of "Labor Price Per Square", as long
    QTest::newRow("an accented letter") << QStringLiteral("Labor Price Per Squar\u00e9");
    QTest::newRow("Cyrillic") << QStringLiteral("\u0426\u0435\u043d\u0430 \u0440\u0430\u0431\u043e\u0442\u044b "
                                                "\u0437\u0430 \u043a\u0432\u0430\u0434\u0440\u0430\u0442");
}

// The worksheet as a Linux editor saves it, UTF-8 without a mark: it opens
// without a word, shows its letters, and a price saved leaves it UTF-8
// without a mark, its lengths counting characters. Before, its letters
// read as two code page characters each and the part was named damaged.
void tst_DamagedGridFiles::worksheetInUtf8WithoutAMarkStaysUtf8()
{
    QFETCH(QString, label);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const WorksheetRun reference = priceChangedAndSaved(shipped);
    QCOMPARE(reference.asked, QStringList());
    const auto relabelled = [&](const QByteArray &bytes) {
        return codepage::toUnicode(bytes).replace(QStringLiteral("Labor Price Per Square"), label).toUtf8();
    };
    const WorksheetRun run = priceChangedAndSaved(relabelled(shipped));
    QCOMPARE(run.asked, QStringList());
    QStringList shown = run.shown;
    QVERIFY2(shown[0].contains(label), qPrintable(shown[0].left(120)));
    shown.replaceInStrings(label, QStringLiteral("Labor Price Per Square"));
    QCOMPARE(shown, reference.shown);
    QCOMPARE(run.saved, relabelled(reference.saved));
}

void tst_DamagedGridFiles::slipInUtf16StaysWhereItIs_data()
{
    QTest::addColumn<QString>("lost");    // the character that lost a byte
    QTest::addColumn<QString>("named");   // in the save's question
    QTest::addColumn<QList<int>>("kept"); // the parts Yes writes as the whole file holds them
    QTest::newRow("the TAB after \"Bid Price Per Square\"")
        << "TAB" << "the other grids keep their own headings" << QList<int>{0, 1, 2, 3, 5};
    QTest::newRow("a \"|\" of part 5's start")
        << "|" << "a marker of part 5 of 6 has lost a character" << QList<int>{0, 1, 2, 3, 5};
}

// UTF-16 without a mark where one character lost a byte: the slip is named
// and asked about; No leaves the file byte for byte, and Yes writes every
// part the damage did not reach as the file holds it. Before, a TAB lost in
// the bid-price grid's headings had Yes write every roof-type heading one
// column to the left into the grids it heads, which the damage never
// touched.
void tst_DamagedGridFiles::slipInUtf16StaysWhereItIs()
{
    QFETCH(QString, lost);
    QFETCH(QString, named);
    QFETCH(QList<int>, kept);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const WorksheetRun reference = priceChangedAndSaved(shipped);
    const QString text = codepage::toUnicode(shipped);
    QByteArray file = encodedAs(text, QStringLiteral("UTF-16LE without a mark"));
    file.remove(2 * (lost == QLatin1String("TAB") ? text.indexOf(QStringLiteral("Bid Price Per Square\t")) + 20
                                                   : nth(text, QStringLiteral("||DATASTART"), 5)),
                1);
    for (bool saveAnyway : {false, true}) {
        const WorksheetRun run = priceChangedAndSaved(
            file, false, {MsgBoxResult::OK, saveAnyway ? MsgBoxResult::Yes : MsgBoxResult::No});
        QCOMPARE(run.asked.size(), 2);
        QVERIFY2(run.asked[1].contains(named) && run.asked[1].contains(QLatin1String("Save the worksheet anyway?")),
                 qPrintable(run.asked[1]));
        for (int part : kept)
            QCOMPARE(run.shown[part], reference.shown[part]);
        if (!saveAnyway) {
            QCOMPARE(run.saved, file);
            continue;
        }
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        const QStringList saved = GridDataSegment::Split(utf16.decode(run.saved), 6);
        const QStringList expected = GridDataSegment::Split(codepage::toUnicode(reference.saved), 6);
        for (int part : kept)
            QCOMPARE(saved[part], expected[part]);
        if (lost == QLatin1String("TAB"))
            QVERIFY2(saved[4].contains(QChar::ReplacementCharacter), qPrintable(saved[4].left(120)));
    }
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
// the program that added them: one price changed and saved, the file is
// what it was with that price. Rows past the shipped ones open without a
// word; a row with a cell more is named at the open and asked about before
// the save, whose Yes keeps what lies past the grid's columns.
void tst_DamagedGridFiles::worksheetKeepsWhatItHasNoRoomFor()
{
    QFETCH(QString, damage);
    QFETCH(bool, byClosing);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const WorksheetRun reference = priceChangedAndSaved(shipped);
    QVERIFY(reference.saved.contains("\t18\t"));
    const QByteArray file = addedToWorksheet(shipped, damage);
    QVERIFY(file != shipped);
    const bool wider = damage != QLatin1String("a roof-removal row");
    const WorksheetRun run = priceChangedAndSaved(
        file, byClosing, wider ? QList<MsgBoxResult>{MsgBoxResult::OK, MsgBoxResult::Yes} : QList<MsgBoxResult>{});
    QStringList asked = run.asked;
    if (wider) {
        QVERIFY2(asked.size() >= 2 && asked.first().contains(QLatin1String(" more than the grid's"))
                     && asked.last().contains(QLatin1String("Save the worksheet anyway?")),
                 qPrintable(asked.join(QStringLiteral(" / "))));
        asked = asked.mid(1, asked.size() - 2);
    }
    QVERIFY2(asked.size() == (byClosing ? 1 : 0), qPrintable(asked.join(" / ")));
    if (byClosing)
        QVERIFY2(asked[0].contains(QLatin1String("Save these changes")), qPrintable(asked[0]));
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
    // Counts that no longer match are named with the job, and its Save asks.
    if (told)
        boxes.push(MsgBoxResult::Yes);
    QTest::keyClick(desk->txtNotes, Qt::Key_S, Qt::ControlModifier);

    QString savedQuick, savedDocuments, saved;
    basRtfRandom::ReadJobFileStrings(job, record, savedQuick, savedDocuments, saved);
    QCOMPARE(saved, block);
    QVERIFY(record.Notes.value_or(QString()).contains(QLatin1String("Gate code 4411")));
    const QStringList asked = prompts(boxes);
    QCOMPARE(asked.size(), told ? 2 : 0);
    if (told) {
        QVERIFY2(asked[0].contains(QDir::toNativeSeparators(job)) && asked[0].contains(QLatin1String("The costing's")),
                 qPrintable(asked[0]));
        QVERIFY2(asked[1].contains(QLatin1String("Save the job anyway?")), qPrintable(asked[1]));
    }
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

void tst_DamagedGridFiles::worksheetRowOfOtherWidthIsAsked_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("fewer");
    QTest::addColumn<QString>("named");
    QTest::newRow("the felt choices lose a cell")
        << 2 << 0 << 5 << true << "the material grid's hidden row of felt choices has 9 cells, one fewer than the grid's 10";
    QTest::newRow("a roof-removal row loses a cell")
        << 1 << 4 << 2 << true << "the \"6/12 Pitch\" row of the roof-removal grid has 5 cells, one fewer than the grid's 6";
    QTest::newRow("a labour row gains a cell")
        << 0 << 3 << 1 << false << "the \"5/12 Pitch\" row of the labour grid has 12 cells, one more than the grid's 11";
}

// A row with a cell more or less, its part's length counted to match, as
// a stray byte leaves it: the open names the row, the toolbar's Save with
// nothing typed asks first, No leaves the file byte for byte and Yes writes
// the worksheet as it shows it. Before, a TAB of the felt choices turned
// into 0x0B moved the Felt row's figures one column left into the totals
// of three roof types, and Save wrote that unasked; the correct file, as
// shipped and as the user saves it, opens and saves without a word.
void tst_DamagedGridFiles::worksheetRowOfOtherWidthIsAsked()
{
    QFETCH(int, part);
    QFETCH(int, row);
    QFETCH(int, after);
    QFETCH(bool, fewer);
    QFETCH(QString, named);
    const QByteArray shipped = shippedFile(QStringLiteral("PPSNumbers.dat"));
    const WorksheetRun reference = savedUntouched(shipped);
    QCOMPARE(reference.asked, QStringList());
    const WorksheetRun resaved = savedUntouched(reference.saved);
    QCOMPARE(resaved.asked, QStringList());
    QCOMPARE(resaved.saved, reference.saved);
    const WorksheetRun typed = priceChangedAndSaved(shipped);
    QCOMPARE(savedUntouched(typed.saved).asked, QStringList());

    const QByteArray file = codepage::fromUnicode(movedCells(codepage::toUnicode(shipped), part, row, after, fewer));
    QCOMPARE(file.size(), shipped.size() + (fewer ? 0 : 1));
    // What Yes writes: a row of a cell fewer as the grid shows it (the
    // missing cell empty), one of a cell more as the file holds it; of the
    // felt choices that moved, the Felt row and the totals worked out from
    // it as shown.
    QStringList parts = GridDataSegment::Split(codepage::toUnicode(reference.saved), 6);
    parts = GridDataSegment::Split(movedCells(GridDataSegment::Join(parts), part, row, after, fewer), 6);
    if (part == 2 && row == 0) {
        const QStringList felt = parts[2].split(u'\r')[4].split(u'\t');
        QCOMPARE(felt.mid(2), QString("7.53 8.63 4.32 8.15 7.53 17.24 17.24 10.00").split(u' '));
        parts[2] = withCell(parts[2], 4, 6, QStringLiteral("17.24"));
        parts[2] = withCell(parts[2], 4, 8, QStringLiteral("10.00"));
        parts[2] = withCell(parts[2], 4, 9, QString());
        const double more[] = {0, 0, 0, 0, 17.24 - 7.53, 0, 10.00 - 17.24, -10.00};
        for (int c = 2; c <= 9; ++c) {
            const QString total = parts[2].split(u'\r')[8].split(u'\t')[c];
            parts[2] = withCell(parts[2], 8, c, money(total, more[c - 2]));
            for (int r : {2, 8})
                parts[4] = withCell(parts[4], r, c, money(parts[4].split(u'\r')[r].split(u'\t')[c], more[c - 2]));
        }
        QCOMPARE(parts[4].split(u'\r')[8].split(u'\t').mid(6, 4), QString("167.74 248.24 263.00 234.00").split(u' '));
    }
    if (fewer) {
        QStringList rows = parts[part].split(u'\r');
        rows[row] += u'\t';
        parts[part] = rows.join(u'\r');
    }
    const QByteArray yes = codepage::fromUnicode(GridDataSegment::Join(parts));

    for (bool saveAnyway : {false, true}) {
        const WorksheetRun run =
            savedUntouched(file, {MsgBoxResult::OK, saveAnyway ? MsgBoxResult::Yes : MsgBoxResult::No});
        QCOMPARE(run.asked.size(), 2);
        QVERIFY2(run.asked[0].contains(QLatin1String("PPSNumbers.dat")) && run.asked[0].contains(named),
                 qPrintable(run.asked[0]));
        QVERIFY2(run.asked[1].contains(named) && run.asked[1].contains(QLatin1String("Save the worksheet anyway?")),
                 qPrintable(run.asked[1]));
        QCOMPARE(run.saved, saveAnyway ? yes : file);
        // Written as it shows, the next open no longer names the row.
        if (saveAnyway && fewer) {
            const QStringList again = savedUntouched(run.saved).asked;
            QVERIFY2(!again.join(u' ').contains(QLatin1String(" cells, one fewer")), qPrintable(again.join(u' ')));
        }
    }
}

// A worksheet file that is a link to nothing, through a short run: the
// worksheet opened, saved from its toolbar, closed, opened and closed
// again. The open names the file and why once, the Save refuses once, and
// nothing is written where the link points.
void tst_DamagedGridFiles::worksheetLinkToNothingIsRefusedOncePerAction()
{
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    const QString file = f.path(QStringLiteral("PPSNumbers.dat"));
    QVERIFY(SpecialFiles::makeAt(QStringLiteral("link to nothing"), file));
    const auto link = SpecialFiles::node(file);
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    QTest::keyClick(desk, Qt::Key_F5);
    frmNewPricePerSq *w = sheet();
    QVERIFY(w && w->isVisible());
    const QStringList atOpen = prompts(boxes);
    w->cmdToolBar[1]->click();
    const QStringList atSave = prompts(boxes).mid(atOpen.size());
    w->cmdToolBar[0]->click();
    QTest::keyClick(desk, Qt::Key_F5);
    w->cmdToolBar[0]->click();
    const QString named = QDir::toNativeSeparators(file);
    QCOMPARE(atOpen.size(), 1);
    QVERIFY2(atOpen[0].contains(named) && atOpen[0].contains(QLatin1String("where there is no file")),
             qPrintable(atOpen[0]));
    QCOMPARE(atSave.size(), 1);
    QVERIFY2(atSave[0].contains(named) && atSave[0].contains(QLatin1String("link to nothing")),
             qPrintable(atSave[0]));
    QCOMPARE(prompts(boxes).size(), 2);
    QVERIFY(!prompts(boxes).join(u' ').contains(QLatin1String("UnPack")));
    QCOMPARE(SpecialFiles::node(file), link);
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("gone"))));
}

void tst_DamagedGridFiles::worksheetDamageStaysBounded_data()
{
    QTest::addColumn<QByteArray>("file");
    const QString shipped = codepage::toUnicode(shippedFile(QStringLiteral("PPSNumbers.dat")));
    const QStringList parts = GridDataSegment::Split(shipped, 6);
    // As many rows of other width as a grid text may hold, in every part.
    QStringList wide = parts;
    for (QString &part : wide)
        part += QStringLiteral("\r\tx\t1\t2").repeated(4900);
    // Every figure no number, each a long text.
    QStringList words = parts;
    static const QRegularExpression figure(QStringLiteral("(?<=^|\t|\r)-?[0-9]+\\.?[0-9]*(?=$|\t|\r)"));
    for (QString &part : words)
        part.replace(figure, QStringLiteral("n/a ").repeated(300));
    // A marker of every part lost a "|", then thousands more that did.
    QString markers = GridDataSegment::Join(parts);
    markers.replace(QStringLiteral("||DATASTART"), QStringLiteral("|DATASTART"));
    markers += QStringLiteral("000000|DATASTART:x:DATAEND|").repeated(30'000);
    QTest::newRow("rows of other width") << codepage::fromUnicode(GridDataSegment::Join(wide));
    QTest::newRow("figures that are no number") << codepage::fromUnicode(GridDataSegment::Join(words));
    QTest::newRow("markers that lost a character") << codepage::fromUnicode(markers);
}

// A worksheet file damaged in as many places as its megabyte holds opens
// and is asked about at once, each box naming the first few damages and
// counting the rest: it stays as short as a box on a screen shows.
void tst_DamagedGridFiles::worksheetDamageStaysBounded()
{
    QFETCH(QByteArray, file);
    QVERIFY(file.size() <= 1024 * 1024);
    ProcessorTimer timer;
    timer.start();
    const WorksheetRun run = savedUntouched(file, {MsgBoxResult::OK, MsgBoxResult::No});
    PROCESSOR_GUARD("the damaged worksheet opened and saved", timer.elapsed(), sanitizedRoom(20'000));
    QCOMPARE(run.asked.size(), 2);
    for (const QString &box : run.asked)
        QVERIFY2(box.size() < 4000, qPrintable(QStringLiteral("%1 characters: %2").arg(box.size()).arg(box.left(2000))));
    QCOMPARE(run.saved, file);
}

void tst_DamagedGridFiles::costListDamageStaysBounded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    // Within the megabyte a list is read from: every row without its TAB,
    // or with a cell longer than a cell holds.
    const QByteArray noTab = QByteArray("Tear off and haul away\r").repeated(40'000);
    const QByteArray longCells = (QByteArray(40'000, 'w') + "\t1\r").repeated(25);
    for (const char *file : {"LaborData.dat", "MiscOther.dat"}) {
        QTest::addRow("%s, rows without a TAB", file) << QString::fromLatin1(file) << noTab;
        QTest::addRow("%s, long cells", file) << QString::fromLatin1(file) << longCells;
    }
}

// A list damaged in every row opens at once with one box that names the
// first few rows and counts the rest.
void tst_DamagedGridFiles::costListDamageStaysBounded()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    DeskFixture f;
    UnloadFirst unload;
    ScriptedMessageBoxes boxes;
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    for (const QString &name : {QStringLiteral("LaborData.dat"), QStringLiteral("MiscOther.dat")})
        f.write(name, shippedFile(name));
    f.write(file, bytes);
    ProcessorTimer timer;
    timer.start();
    auto *w = Forms::get<frmDetailCost>();
    QVERIFY(showActive(w));
    PROCESSOR_GUARD("the window opened on the damaged list", timer.elapsed(), sanitizedRoom(20'000));
    const QStringList asked = prompts(boxes);
    QVERIFY(!asked.isEmpty());
    for (const QString &box : asked)
        QVERIFY2(box.size() < 4000, qPrintable(QStringLiteral("%1 characters: %2").arg(box.size()).arg(box.left(2000))));
}

TEGWELL_TEST_MAIN(tst_DamagedGridFiles)
#include "tst_DamagedGridFiles.moc"
