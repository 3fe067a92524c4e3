/*
 * Types and pastes letters into costing cells and a price list's name box, then checks the refusal
 * or the bytes saved on disk. Every test starts from the folder and globals that init sets, and
 * cleanup unloads the windows and resets the shared state, because forms and PerSqCostingState are
 * reached globally. The earlier tests mostly go through typeIntoCell, which leaves the same text
 * in whatever cell it is given. The last test is a table of cell kinds crossed with file
 * encodings, run by putIn, showCell and saveCell in that order.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "costing/frmDetailCost.h"
#include "costing/frmNewPricePerSq.h"
#include "costing/frmPricePerSqCosting.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/EncodedText.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"
#include "support/UnloadDetailCost.h"
#include "costing/WorksheetFixture.h"

#include <QtTest>

// The costing windows' lists, price lists and worksheet: in an 8-bit file a
// letter it has no byte for is refused in the cell editor, typed or pasted,
// by name, and what is saved holds no "?" in its place; in a UTF-8 or UTF-16
// file a cell takes every letter, an emoji included, and a fresh run shows it.
class tst_CostingLetters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void detailCostLists_data();
    void detailCostLists();
    void perSquarePriceList_data();
    void perSquarePriceList();
    void templateNameRefusesTheLetter_data();
    void templateNameRefusesTheLetter();
    void worksheetHeading();
    void cellsTakeTheirFilesLetters_data();
    void cellsTakeTheirFilesLetters();

private:
    TempFolder m_dir;
    // Held by pointer so that init can start the fixed time and cleanup can end it around each
    // test, while the test object itself lives through all of them.
    std::unique_ptr<Clock::FixedClock> m_clock;
};

namespace {

const QString kLetter = QStringLiteral("\u0142");

// Opens the cell's editor by a click, types "Power attic fan" with the
// letter in the middle and pastes text holding it: both are refused with
// the tip; Enter puts the rest in the cell.
void typeIntoCell(FlexGrid *g, int row, int col)
{
    // The QVERIFY and QCOMPARE macros return from this function only, not from the test that
    // called it. A caller therefore has to look at QTest::currentTestFailed() before it goes on to
    // save.
    clickCell(g, row, col);
    QCoreApplication::processEvents(); // the focus settles, as it has before a user types
    auto *editor = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY2(editor && editor->isVisible(), qPrintable(g->objectName()));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Power "));
    QVERIFY(pasteIsRefused(editor, QStringLiteral("\u0141ukasz "), QStringLiteral("\u0141")));
    // The paste has just shown a tip of its own. Hiding it makes sure that the tip awaited below
    // comes from the typed letter.
    QToolTip::hideText();
    typeLetters(editor, kLetter);
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(kLetter));
    QTest::keyClicks(editor, QStringLiteral("attic fan"));
    QCOMPARE(editor->Text(), QStringLiteral("Power attic fan"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(row, col), QStringLiteral("Power attic fan"));
}

} // namespace

void tst_CostingLetters::init()
{
    // This comes before the putFile below, which writes into the folder that gMyPath names.
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    emptyLaborAndMiscLists();
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=0\r\n");
    gFirstRun = false;
    gSaveByMode = 1;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gPriceListChanged = false;
    gDetailCostData.clear();
    gJobKeepsCostingSettings = false;
    // The state is one instance for the whole process, so it is emptied here as well as in
    // cleanup, and no test begins with what another left in it.
    PerSqCostingState::instance() = {};
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

void tst_CostingLetters::cleanup()
{
    // Forms::find is used because a test may not have opened this window; a null result simply
    // skips the step. The flags are cleared before the windows are unloaded below.
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mSectionNamesChanged = false;
    gPriceListChanged = false;
    PerSqCostingState::instance() = {};
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The clock goes last, so the windows are unloaded and deleted under the same fixed time they
    // were opened in.
    m_clock.reset();
}

void tst_CostingLetters::detailCostLists_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("file");
    QTest::newRow("price list item") << "LeftGrid" << 1 << "PriceList.ini";
    QTest::newRow("price list unit") << "LeftGrid" << 3 << "PriceList.ini";
    QTest::newRow("labour") << "LaborGrid" << 2 << "LaborData.dat";
    QTest::newRow("Misc/Other") << "GridSubContract" << 2 << "MiscOther.dat";
}

void tst_CostingLetters::detailCostLists()
{
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(QString, file);
    gDetailPricingMode = true;
    auto *w = Forms::get<frmDetailCost>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Counted once the window is open, so whatever loading its lists did is left out and only the
    // typing and the save are measured.
    const qint64 lost = codepage::substitutions();
    FlexGrid *g = w->findChild<FlexGrid *>(grid);
    // The two price list rows need a list chosen before their cell is clicked; the labour and
    // Misc/Other grids are not filled from this box.
    if (g == w->LeftGrid)
        w->CboTemplates->setListIndex(w->CboTemplates->findText("Felts"));
    typeIntoCell(g, 1, col);
    if (QTest::currentTestFailed())
        return;
    if (g == w->LeftGrid) {
        QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
        QCOMPARE(w->lblMsg->Caption(), QStringLiteral("Price List Updated "));
    } else {
        const bool labour = g == w->LaborGrid;
        // The save button is pressed only after the button that belongs to the same list,
        // cmdViewLabor for labour and cmdMisc for Misc/Other. saveCell keeps the same order.
        QTest::mouseClick(labour ? w->cmdViewLabor : w->cmdMisc, Qt::LeftButton);
        QTest::mouseClick(labour ? w->cmdaborSave : w->cmdMiscSave, Qt::LeftButton);
    }
    QVERIFY(fileBytes(gMyPath + '/' + file).contains("Power attic fan"));
    // An equal count shows that the save replaced no letter, which the search for the typed text
    // alone would not show for the rest of the file.
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_CostingLetters::perSquarePriceList_data()
{
    QTest::addColumn<int>("col");
    QTest::newRow("item") << 1;
    QTest::newRow("unit") << 3;
}

void tst_CostingLetters::perSquarePriceList()
{
    QFETCH(int, col);
    gDetailPricingMode = false;
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const qint64 lost = codepage::substitutions();
    w->CboTemplates->setListIndex(w->CboTemplates->findText("Felts"));
    typeIntoCell(w->LeftGrid, 1, col);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QVERIFY(fileBytes(gMyPath + "/PriceList.ini").contains("Power attic fan"));
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_CostingLetters::templateNameRefusesTheLetter_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("detail costing") << "frmDetailCost";
    QTest::newRow("per square") << "frmPricePerSqCosting";
}

// A price list's name is typed in the list box and heads its section.
void tst_CostingLetters::templateNameRefusesTheLetter()
{
    QFETCH(QString, window);
    // The mode is set before Forms::get creates the window, and it also picks which of the two
    // windows is opened.
    gDetailPricingMode = window == QLatin1String("frmDetailCost");
    QWidget *w = gDetailPricingMode ? static_cast<QWidget *>(Forms::get<frmDetailCost>())
                                    : static_cast<QWidget *>(Forms::get<frmPricePerSqCosting>());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Looked up by object name because w is a plain QWidget here, and the same lookup has to serve
    // both window classes.
    auto *box = w->findChild<ComboBox *>("CboTemplates");
    box->setFocus();
    const QString was = box->Text();
    QToolTip::hideText();
    typeLetters(box->lineEdit(), kLetter);
    QCOMPARE(box->Text(), was);
    QTRY_COMPARE(QToolTip::text(), CodePageGuard::tip(kLetter));
}

// A heading of the worksheet typed with the letter and saved by Ctrl+S.
void tst_CostingLetters::worksheetHeading()
{
    // The fixture moves gMyPath from the folder init prepared to its own, so the saved file is
    // read through f.bytes and not through m_dir.
    WorksheetFixture f;
    frmNewPricePerSq *w = f.loadShown();
    const qint64 lost = codepage::substitutions();
    typeIntoCell(w->GridTotalPrice, 1, 3);
    if (QTest::currentTestFailed())
        return;
    // The shortcut goes to the widget that holds the focus, as a real key press would, and to the
    // window itself when nothing has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.bytes("PPSNumbers.dat").contains("Power attic fan"));
    QCOMPARE(codepage::substitutions(), lost);
}

namespace {

// Stands beside the QStringConverter::Encoding values in the same int column. Those start at zero,
// so a negative number cannot be mistaken for one, and putIn tests for just that.
constexpr int kCodePage = -1;
// The byte order mark. Encoded, it is EF BB BF in UTF-8 and FF FE in little-endian UTF-16.
const QString kMark(QChar(0xFEFF));

// Letters of five scripts and an emoji, as a user pastes them.
const QString kScripts = QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F \u03A3\u03C4\u03AD\u03B3\u03B7 "
                                        "\u5C4B\u6839 \u0633\u0642\u0641 \u05D2\u05D2 \U0001F3E0");

// Where each kind of cell is, what file holds it and how it is saved.
struct CellKind {
    const char *name;
    const char *window; // frmDetailCost, frmPricePerSqCosting or frmNewPricePerSq
    const char *grid;
    int row, col;
    const char *file;
};

// The test data carries only an index into this table, and the row names are built from the first
// field, so a new kind of cell needs an entry here plus whatever showCell and saveCell need for
// its grid.
const CellKind kCellKinds[] = {
    {"labour", "frmDetailCost", "LaborGrid", 1, 2, "LaborData.dat"},
    {"Misc/Other", "frmDetailCost", "GridSubContract", 1, 2, "MiscOther.dat"},
    {"price list", "frmDetailCost", "LeftGrid", 1, 1, "PriceList.ini"},
    {"price list description", "frmDetailCost", "LeftGrid", 1, 3, "PriceList.ini"},
    {"per-square price list", "frmPricePerSqCosting", "LeftGrid", 1, 1, "PriceList.ini"},
    {"worksheet heading", "frmNewPricePerSq", "GridTotalPrice", 1, 3, "PPSNumbers.dat"},
    {"worksheet felt description", "frmNewPricePerSq", "GridFelts", 3, 1, "PPSNumbers.dat"},
};

// The file's text as shipped (or empty), in the encoding with its mark.
void putIn(const QString &name, int encoding)
{
    const QString path = gMyPath + '/' + name;
    QByteArray bytes = fileBytes(path);
    // The worksheet's text is taken from the resource, whatever the folder holds; the other files
    // are read from the folder.
    if (name == QLatin1String("PPSNumbers.dat"))
        bytes = basNewFileName::ResourceBytes(122);
    const QString text = codepage::toUnicode(bytes);
    // A code page file gets no mark, the others get it in front of the text. An empty file in
    // UTF-8 or UTF-16 thus becomes the mark alone, which is enough to tell its encoding.
    putFile(path, encoding < 0 ? encodedIn(encoding, text, false) : encodedIn(encoding, kMark + text, false));
}

// The window that shows the cell, opened as the user opens it, with the
// cell in view.
FlexGrid *showCell(const CellKind &kind)
{
    const QString window = QLatin1String(kind.window);
    QWidget *w = nullptr;
    gDetailPricingMode = window == QLatin1String("frmDetailCost");
    if (window == QLatin1String("frmDetailCost"))
        w = Forms::get<frmDetailCost>();
    else if (window == QLatin1String("frmPricePerSqCosting"))
        w = Forms::get<frmPricePerSqCosting>();
    else
        w = Forms::get<frmNewPricePerSq>();
    w->show();
    QApplication::setActiveWindow(w);
    // The caller has to check for null, which means the window never came up in time.
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    auto *g = w->findChild<FlexGrid *>(QLatin1String(kind.grid));
    if (QLatin1String(kind.grid) == QLatin1String("LeftGrid")) {
        auto *box = w->findChild<ComboBox *>("CboTemplates");
        // Without a chosen list the click would not land on a line of "Felts", and the saved text
        // would belong to another section.
        box->setListIndex(box->findText("Felts"));
    } else if (QLatin1String(kind.grid) == QLatin1String("GridFelts")) {
        // The felts grid is reached through this tab; the total-price grid is used without a click
        // on any tab.
        QTest::mouseClick(w->findChild<QWidget *>("cmdTab3"), Qt::LeftButton);
    }
    return g;
}

void saveCell(const CellKind &kind, FlexGrid *g)
{
    QWidget *w = g->window();
    const QString grid = QLatin1String(kind.grid);
    if (grid == QLatin1String("LeftGrid")) {
        QTest::mouseClick(w->findChild<QWidget *>("cmdSaveGrid"), Qt::LeftButton);
    } else if (grid == QLatin1String("LaborGrid") || grid == QLatin1String("GridSubContract")) {
        // The cast holds because kCellKinds names these two grids only together with
        // frmDetailCost.
        auto *d = static_cast<frmDetailCost *>(w);
        const bool labour = g == d->LaborGrid;
        QTest::mouseClick(labour ? d->cmdViewLabor : d->cmdMisc, Qt::LeftButton);
        QTest::mouseClick(labour ? d->cmdaborSave : d->cmdMiscSave, Qt::LeftButton);
    } else {
        QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(at, Qt::Key_S, Qt::ControlModifier);
    }
}

} // namespace

void tst_CostingLetters::cellsTakeTheirFilesLetters_data()
{
    QTest::addColumn<int>("kind"); // in kCellKinds
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding, or the code page
    QTest::addColumn<QString>("pasted");
    const struct {
        const char *name;
        int encoding;
    } files[] = {{"UTF-8", int(QStringConverter::Utf8)},
                 {"UTF-16", int(QStringConverter::Utf16LE)},
                 {"code page", kCodePage}};
    for (int k = 0; k < int(std::size(kCellKinds)); ++k) {
        for (const auto &file : files) {
            QTest::addRow("%s, %s", kCellKinds[k].name, file.name) << k << file.encoding << kScripts;
            // kScripts ends with its emoji, so a refusal there names an earlier letter. Here only
            // plain letters come before the emoji, which makes it the first one refused. With this
            // row, seven kinds of cell give 7 x 4 = 28 rows.
            if (file.encoding == kCodePage)
                QTest::addRow("%s, %s, emoji", kCellKinds[k].name, file.name)
                    << k << file.encoding << QStringLiteral("Ridge \U0001F3E0");
        }
    }
}

// Pasted into the cell and saved; the next run shows the cell as pasted.
// An 8-bit file's cell refuses the paste whole and names the first letter
// it cannot hold.
void tst_CostingLetters::cellsTakeTheirFilesLetters()
{
    QFETCH(int, kind);
    QFETCH(int, encoding);
    QFETCH(QString, pasted);
    const CellKind &cell = kCellKinds[kind];
    // The file is rewritten before the window opens, since the window takes its cells, and the
    // letters they may hold, from it.
    putIn(QLatin1String(cell.file), encoding);
    ScriptedMessageBoxes boxes;
    // Taken before the window opens, unlike in the tests above, so reading the file is measured
    // along with saving it.
    const qint64 lost = codepage::substitutions();
    FlexGrid *g = showCell(cell);
    QVERIFY(g);
    clickCell(g, cell.row, cell.col);
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<TextBox *>(QApplication::focusWidget());
    QVERIFY2(editor && editor->isVisible(), cell.grid);
    editor->selectAll();
    if (encoding == kCodePage) {
        const QString first = codepage::firstUnrepresentable(pasted);
        QVERIFY(pasteIsRefused(editor, pasted, first));
        // Nothing was accepted, so there is nothing to save or reopen.
        return;
    }
    QToolTip::hideText();
    pasteInto(editor, pasted);
    QCOMPARE(editor->Text(), pasted);
    QVERIFY(!QToolTip::isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(cell.row, cell.col), pasted);
    saveCell(cell, g);
    const QByteArray saved = fileBytes(gMyPath + '/' + QLatin1String(cell.file));
    // The save has to keep the file's own encoding: the mark must still lead, and the pasted text
    // must appear in that same encoding.
    QVERIFY(saved.startsWith(encodedIn(encoding, kMark, false)));
    QVERIFY2(saved.contains(encodedIn(encoding, pasted, false)), cell.file);
    QCOMPARE(codepage::substitutions(), lost);
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));

    // A fresh run reads the file again.
    unloadDetailCostAnsweringNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Emptied along with the windows, so that what the cell shows next cannot come from state kept
    // in memory.
    PerSqCostingState::instance() = {};
    g = showCell(cell);
    QVERIFY(g);
    QCOMPARE(g->TextMatrix(cell.row, cell.col), pasted);
}

TEGWELL_TEST_MAIN(tst_CostingLetters)
#include "tst_CostingLetters.moc"
