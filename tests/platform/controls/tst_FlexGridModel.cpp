/*
 * Checks a grid model through its public calls: the tab and CR text of a selection, cell formats,
 * sizes, row insertion and removal, row keys, and the error numbers of refused calls. Many tests
 * build a small grid with fill, set a current cell or selection, act, and compare the whole grid
 * as texts returns it, so that a stray write to a neighbouring cell shows. The functions ending in
 * _data supply rows to the test of the same name, which builds a new grid for each row. Calls that
 * set the current cell must come before those that extend the selection.
 */
#include "support/ErrorOf.h"
#include "support/AppMain.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/FlexGridModel.h"

#include <QtTest>
#include <functional>

namespace {

// A grid from a compact literal: one string per row, cells split by "|".
void fill(FlexGridModel &g, const QStringList &rows, int fixedRows = 0, int fixedCols = 0)
{
    // The fixed counts drop to zero first because setRows refuses a count below FixedRows. A grid
    // with two heading rows could not take a one-row literal otherwise.
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(int(rows.size()));
    // The first string sets the column count, so rows must not be empty. "a|b|c" gives 3 columns
    // and "|" gives 2 empty cells; a later string with more cells would address a column the grid
    // lacks.
    g.setCols(int(rows[0].split('|').size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split('|');
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(r, c, cells[c]);
    }
    // The headings go in last: FixedRows above Rows is refused, so the rows have to exist by now.
    g.setFixedRows(fixedRows);
    g.setFixedCols(fixedCols);
}

// Reads the grid back in the form fill takes, so one comparison covers every cell. A "|" inside a
// cell would look like two cells here.
QStringList texts(const FlexGridModel &g)
{
    QStringList rows;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        rows << cells.join('|');
    }
    return rows;
}

void select(FlexGridModel &g, int row, int col, int rowSel, int colSel)
{
    // Row and Col must precede RowSel and ColSel, because setting either of them pulls the
    // selection back to the current cell. With setRowSel(2) first, a later setRow(0) would leave
    // RowSel at 0.
    g.setRow(row);
    g.setCol(col);
    g.setRowSel(rowSel);
    g.setColSel(colSel);
}

const QStringList abc = {"a|b|c", "d|e|f", "g|h|i"};

} // namespace

class tst_FlexGridModel : public QObject {
    Q_OBJECT
private slots:
    // QtTest does not run a _data slot as a test of its own; it calls it before the slot it is
    // named after, which then runs once for each row of the table.
    void clipGet_data();
    void clipGet();
    void clipSet_data();
    void clipSet();
    void clipSetKeepsFormatsAndCurrentCell();
    void settingRowOrColCollapsesSelection();
    void rowsShrinkAndGrow();
    void errorsChangeNothing_data();
    void errorsChangeNothing();
    void sizesReadBackExactly();
    void defaultRowHeightFollowsFont_data();
    void defaultRowHeightFollowsFont();
    void removeItemMovesRowsWithFormats();
    void addItemInsertsTabbedTexts();
    void rowKeysFollowTheirRows();
    void cellAlignmentBeatsColumnAlignment();
    void cellFormatsActOnCurrentCellOnly();
    void pictureRemovalKeepsAlignment();
    void benchmarkFillAndClip();
};

void tst_FlexGridModel::clipGet_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QList<int>>("sel");  // row, col, rowSel, colSel
    QTest::addColumn<QString>("clip");
    // Tabs part the cells and a lone CR parts the rows, with no CR after the last row.
    QTest::newRow("2x2") << QStringList{"A|1", "B|2"} << QList<int>{0, 0, 1, 1} << "A\t1\rB\t2";
    QTest::newRow("one cell is bare") << abc << QList<int>{1, 1, 1, 1} << "e";
    // The current cell (1, 2) is the bottom right corner here and (0, 1) the top left. The text
    // still runs from the top left: rows 0 to 1, columns 1 to 2.
    QTest::newRow("reversed selection") << abc << QList<int>{1, 2, 0, 1} << "b\tc\re\tf";
    QTest::newRow("three rows, two CRs") << abc << QList<int>{0, 0, 2, 0} << "a\rd\rg";
    // Cell texts go out unquoted, so the clip cannot tell a tab inside a cell from one between
    // cells. Set back with setClip, these two cells would read as three in one row and one in the
    // next.
    QTest::newRow("raw tab and CR in a cell") << QStringList{"x\ty|z\rw"} << QList<int>{0, 0, 0, 1}
                                              << "x\ty\tz\rw";
    // Four empty cells still give one tab for each row and one CR between the rows.
    QTest::newRow("empty cells keep their places") << QStringList{"|", "|"} << QList<int>{0, 0, 1, 1}
                                                   << "\t\r\t";
}

void tst_FlexGridModel::clipGet()
{
    QFETCH(QStringList, grid);
    QFETCH(QList<int>, sel);
    QFETCH(QString, clip);
    FlexGridModel g;
    fill(g, grid);
    select(g, sel[0], sel[1], sel[2], sel[3]);
    QCOMPARE(g.Clip(), clip);
}

void tst_FlexGridModel::clipSet_data()
{
    QTest::addColumn<QList<int>>("sel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QList<int> all{0, 0, 2, 2};
    // The selection bounds the write: 3, 6 and the whole third line fall outside the 2 by 2 block
    // and are dropped.
    QTest::newRow("larger text is cut") << QList<int>{0, 0, 1, 1} << "1\t2\t3\r4\t5\t6\r7\t8\t9"
                                        << QStringList{"1|2|c", "4|5|f", "g|h|i"};
    QTest::newRow("smaller text leaves the rest") << all << "1\t2" << QStringList{"1|2|c", "d|e|f", "g|h|i"};
    // Empty text counts as one row with one empty cell, so "a" is emptied and the other eight
    // cells stay.
    QTest::newRow("empty text empties the top-left only") << all << ""
                                                         << QStringList{"|b|c", "d|e|f", "g|h|i"};
    QTest::newRow("trailing tab empties the next cell") << all << "1\t"
                                                        << QStringList{"1||c", "d|e|f", "g|h|i"};
    // Writing starts at the top left of the block, (0, 0), although the current cell is (1, 1).
    QTest::newRow("reversed selection") << QList<int>{1, 1, 0, 0} << "x\ty\rz\tw"
                                        << QStringList{"x|y|c", "z|w|f", "g|h|i"};
    QTest::newRow("selection inside the grid") << QList<int>{1, 1, 2, 2} << "1\t2\r3\t4"
                                               << QStringList{"a|b|c", "d|1|2", "g|3|4"};
    // CR LF is one row end. Taken as two, it would empty "d" and put 2 in the third row.
    QTest::newRow("LF and CR LF end rows too") << QList<int>{0, 0, 2, 0} << "1\r\n2\nx"
                                               << QStringList{"1|b|c", "2|e|f", "x|h|i"};
    // A CR at the end is not trimmed as a terminator: it opens a second row with one empty cell,
    // which replaces "d".
    QTest::newRow("trailing CR empties the next row's first cell") << all << "1\r"
                                                                   << QStringList{"1|b|c", "|e|f", "g|h|i"};
}

void tst_FlexGridModel::clipSet()
{
    QFETCH(QList<int>, sel);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    FlexGridModel g;
    fill(g, abc);
    select(g, sel[0], sel[1], sel[2], sel[3]);
    g.setClip(text);
    QCOMPARE(texts(g), expected);
    // Setting the clip neither grows the grid nor moves the selection. A reversed selection also
    // reads back as it was set, not put in order.
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.Cols(), 3);
    QCOMPARE(QList<int>({g.Row(), g.Col(), g.RowSel(), g.ColSel()}), sel);
}

// The worksheet grids copy from (0, 0) through a hidden fixed row and a zero-width column.
void tst_FlexGridModel::clipSetKeepsFormatsAndCurrentCell()
{
    FlexGridModel g;
    fill(g, abc, 1, 1);
    g.setColWidth(0, 0);
    g.setRowHeight(0, 0);
    // The formatted cell (1, 1) lies inside the block written below, so its text changes from "e"
    // to "5" while its formats must survive.
    g.setRow(1);
    g.setCol(1);
    g.setCellBackColor(0x00FFFF);
    g.setCellFontBold(true);
    select(g, 0, 0, 2, 2);
    QCOMPARE(g.Clip(), QString("a\tb\tc\rd\te\tf\rg\th\ti"));
    g.setClip("1\t2\t3\r4\t5\t6");
    QCOMPARE(texts(g), QStringList({"1|2|3", "4|5|6", "g|h|i"}));
    // The Cell properties read the current cell, which select moved to (0, 0), so it has to be set
    // again first.
    g.setRow(1);
    g.setCol(1);
    QCOMPARE(g.CellBackColor(), 0x00FFFF);
    QVERIFY(g.CellFontBold());
    QCOMPARE(g.ColWidth(0), 0);
}

// Setting one of Row and Col collapses both directions. From (0, 0) to (2, 2), setRow(1) leaves
// the single cell (1, 0), so ColSel drops from 2 to 0 as well.
void tst_FlexGridModel::settingRowOrColCollapsesSelection()
{
    FlexGridModel g;
    fill(g, abc);
    select(g, 0, 0, 2, 2);
    g.setRow(1);
    QCOMPARE(QList<int>({g.Row(), g.Col(), g.RowSel(), g.ColSel()}), QList<int>({1, 0, 1, 0}));
    g.setRowSel(2);
    g.setColSel(2);
    g.setCol(2);
    QCOMPARE(QList<int>({g.Row(), g.Col(), g.RowSel(), g.ColSel()}), QList<int>({1, 2, 1, 2}));
}

void tst_FlexGridModel::rowsShrinkAndGrow()
{
    FlexGridModel g;
    fill(g, {"h|h", "1|x", "2|y", "3|z"}, 1, 1);
    g.setRow(3);
    g.setCol(1);
    // Row 3 gets a colour, bold type and a height of its own, so that anything surviving the cut
    // below would show.
    g.setCellBackColor(0xFF);
    g.setCellFontBold(true);
    g.setRowHeight(3, 500);
    g.setRowSel(3);
    g.setRows(2);
    // The current row was 3; with two rows left it is pulled back to the last one, 1, and so is
    // RowSel.
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.RowSel(), 1);
    QCOMPARE(texts(g), QStringList({"h|h", "1|x"}));
    g.setRows(4);
    QCOMPARE(texts(g), QStringList({"h|h", "1|x", "|", "|"}));
    // The row grown back at index 3 is a new one, with the default height instead of 500 and
    // without the red, bold or text of the row cut off.
    QCOMPARE(g.RowHeight(3), 240);
    QCOMPARE(g.backColorAt(3, 1), int(FlexGridModel::WhiteColor));
    // Column 0 is fixed, so its unformatted cells take the button face colour where ordinary cells
    // are white.
    QCOMPARE(g.backColorAt(3, 0), int(FlexGridModel::ButtonFaceColor));
    QVERIFY(!g.boldAt(3, 1));
    QCOMPARE(errorOf([&] { g.setRows(0); }), ErrNo::InvalidPropertyValue);
    // FixedRows is the lower bound for Rows: with two heading rows 1 is refused, while 2 is
    // accepted although no ordinary row is left.
    g.setFixedRows(2);
    QCOMPARE(errorOf([&] { g.setRows(1); }), ErrNo::InvalidPropertyValue);
    g.setRows(2);  // down to its heading rows
    QCOMPARE(g.Rows(), 2);
}

void tst_FlexGridModel::errorsChangeNothing_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("error");
    // These operations name a row or column outside the grid. The string serves as the row's tag
    // and as the key into the test's map, so both places must spell it alike.
    for (const char *op : {"TextMatrix(Rows,0)", "setTextMatrix(0,-1)", "Row=-1", "Col=Cols",
                           "RowSel=Rows", "ColSel=-1", "ColWidth(Cols)", "setRowHeight(Rows)",
                           "RemoveItem(Rows)", "ColAlignment(-1)"})
        QTest::newRow(op) << QString(op) << ErrNo::InvalidPropertyArrayIndex;
    // Here the index, if there is one, lies in the grid, but the value or the removal itself is
    // not allowed.
    for (const char *op : {"Rows=0", "Cols=0", "setColWidth(-1 twips)", "setRowHeight(-1 twips)",
                           "RemoveItem(fixed row)", "RemoveItem(last non-fixed row)",
                           "setColAlignment(10)", "FixedRows=Rows+1"})
        QTest::newRow(op) << QString(op) << ErrNo::InvalidPropertyValue;
}

void tst_FlexGridModel::errorsChangeNothing()
{
    QFETCH(QString, op);
    QFETCH(int, error);
    FlexGridModel g;
    fill(g, {"h|h|h", "a|b|c", "d|e|f"}, 1, 1);
    g.setRow(2);
    g.setCol(2);
    // The lambdas hold g by reference and run when called, so g.Rows() and g.Cols() are read at
    // that moment. Just the one named by op is called.
    const QMap<QString, std::function<void()>> ops = {
        {"TextMatrix(Rows,0)", [&] { g.TextMatrix(g.Rows(), 0); }},
        {"setTextMatrix(0,-1)", [&] { g.setTextMatrix(0, -1, "x"); }},
        {"Row=-1", [&] { g.setRow(-1); }},
        {"Col=Cols", [&] { g.setCol(g.Cols()); }},
        {"RowSel=Rows", [&] { g.setRowSel(g.Rows()); }},
        {"ColSel=-1", [&] { g.setColSel(-1); }},
        {"ColWidth(Cols)", [&] { g.ColWidth(g.Cols()); }},
        {"setRowHeight(Rows)", [&] { g.setRowHeight(g.Rows(), 100); }},
        {"RemoveItem(Rows)", [&] { g.RemoveItem(g.Rows()); }},
        {"ColAlignment(-1)", [&] { g.setColAlignment(-1, 4); }},
        {"Rows=0", [&] { g.setRows(0); }},
        {"Cols=0", [&] { g.setCols(0); }},
        {"setColWidth(-1 twips)", [&] { g.setColWidth(1, -1); }},
        {"setRowHeight(-1 twips)", [&] { g.setRowHeight(1, -1); }},
        {"RemoveItem(fixed row)", [&] { g.RemoveItem(0); }},
        {"RemoveItem(last non-fixed row)", [&] { g.RemoveItem(1); g.RemoveItem(1); }},
        {"setColAlignment(10)", [&] { g.setColAlignment(1, 10); }},
        {"FixedRows=Rows+1", [&] { g.setFixedRows(g.Rows() + 1); }},
    };
    // A misspelt name must stop here: operator[] on a const QMap returns a default value for a
    // missing key, and calling an empty std::function throws.
    QVERIFY(ops.contains(op));
    const QStringList before = texts(g);
    // This operation removes twice. The first call succeeds and takes out "a|b|c", moving the
    // current row from 2 to 1; the second would take the last ordinary row and is refused. The
    // expected state is therefore the one between the calls.
    const bool removesFirst = op.startsWith("RemoveItem(last");
    QCOMPARE(errorOf(ops[op]), error);
    QCOMPARE(texts(g), removesFirst ? QStringList({"h|h|h", "d|e|f"}) : before);
    QCOMPARE(g.Row(), removesFirst ? 1 : 2);
    QCOMPARE(g.Col(), 2);
    // The default width shows that the refused -1 was not stored.
    QCOMPARE(g.ColWidth(1), 960);
    QCOMPARE(g.FixedRows(), 1);
}

// Sizes are kept in twips as given. 1, 1801 and 233 are not multiples of 15, the twips in a pixel
// at 96 dpi, so rounding to pixels would show; 0 is a size too and does not mean the default.
void tst_FlexGridModel::sizesReadBackExactly()
{
    FlexGridModel g;
    g.setCols(4);
    g.setColWidth(0, 0);
    g.setColWidth(1, 1);
    g.setColWidth(2, 1801);
    g.setRowHeight(0, 0);
    g.setRowHeight(1, 233);
    QCOMPARE(g.ColWidth(0), 0);
    QCOMPARE(g.ColWidth(1), 1);
    QCOMPARE(g.ColWidth(2), 1801);
    QCOMPARE(g.ColWidth(3), 960);
    QCOMPARE(g.RowHeight(0), 0);
    QCOMPARE(g.RowHeight(1), 233);
    // New rows take the default height, not the last row's.
    g.setRows(3);
    QCOMPARE(g.RowHeight(2), 240);
}

void tst_FlexGridModel::defaultRowHeightFollowsFont_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("height");
    // Heights are in twips: at 15 to the pixel, 240 is 16 pixels and 270 is 18.
    QTest::newRow("Arial 8.25") << "Arial" << 8.25 << 240;
    QTest::newRow("MS Sans Serif 8.25") << "MS Sans Serif" << 8.25 << 240;
    QTest::newRow("MS Sans Serif 9.75") << "MS Sans Serif" << 9.75 << 270;
}

void tst_FlexGridModel::defaultRowHeightFollowsFont()
{
    QFETCH(QString, font);
    QFETCH(double, size);
    QFETCH(int, height);
    FlexGridModel g;
    // The rows exist before the font is set, and their height must follow it. The 9.75 row is the
    // one that proves this, as 240 is also the height of an untouched grid.
    g.setFontName(font);
    g.setFontSize(size);
    QCOMPARE(g.FontName(), font);
    QCOMPARE(g.RowHeight(1), height);
}

void tst_FlexGridModel::removeItemMovesRowsWithFormats()
{
    FlexGridModel g;
    fill(g, {"h|h", "1|a", "2|b", "3|c"}, 1, 1);
    g.setRow(3);
    g.setCol(1);
    g.setCellFontBold(true);
    g.setRowHeight(3, 400);
    // Row 3 moves up to index 2 and must bring its bold cell and its height of 400 along.
    g.RemoveItem(2);
    QCOMPARE(texts(g), QStringList({"h|h", "1|a", "3|c"}));
    QVERIFY(g.boldAt(2, 1));
    QCOMPARE(g.RowHeight(2), 400);
    QCOMPARE(g.Row(), 2);  // same index, clamped
    g.RemoveItem(1);
    QCOMPARE(texts(g), QStringList({"h|h", "3|c"}));
    // The current row was 2; with rows 0 and 1 left it is clamped to 1.
    QCOMPARE(g.Row(), 1);
}

void tst_FlexGridModel::addItemInsertsTabbedTexts()
{
    FlexGridModel g;
    fill(g, {"h|h", "1|a"}, 1, 1);
    // Without an index the row goes to the end, and the third text is dropped as the grid has two
    // columns.
    g.AddItem("2\tb\textra");
    // With an index the row goes in at that place and pushes "1|a" down. Its missing second text
    // leaves an empty cell.
    g.AddItem("0", 1);
    QCOMPARE(texts(g), QStringList({"h|h", "0|", "1|a", "2|b"}));
}

// A key stands for a row's identity, not its index or its texts: it moves with the row, and
// rowOfKey gives -1 once the row is gone.
void tst_FlexGridModel::rowKeysFollowTheirRows()
{
    FlexGridModel g;
    fill(g, {"h|h", "1|a", "2|a", "3|c"}, 1, 1);
    const quint64 first = g.RowKey(1), twin = g.RowKey(2), third = g.RowKey(3);
    QCOMPARE(QSet<quint64>({g.RowKey(0), first, twin, third}).size(), 4);
    g.RemoveItem(1);
    QCOMPARE(g.rowOfKey(first), -1); // gone, though its twin took its place
    QCOMPARE(g.rowOfKey(twin), 1);
    g.AddItem("0", 1);
    QCOMPARE(g.rowOfKey(twin), 2);
    // The inserted row sits where the first one was but does not get its key back.
    QVERIFY(g.RowKey(1) != first);
    // Texts moved by hand carry the key; the row left behind is a new one.
    g.carryRowKey(3, 2);
    QCOMPARE(g.rowOfKey(third), 2);
    QCOMPARE(g.rowOfKey(twin), -1);
    // Carrying the key of row 3 to row 2 replaced the twin's key there, and row 3 received one not
    // seen before.
    const quint64 left = g.RowKey(3);
    QVERIFY(left != third && left != twin);
    // A row whose line ends in place is a new row.
    g.renewRowKey(2);
    QCOMPARE(g.rowOfKey(third), -1);
    QVERIFY(g.RowKey(2) != left && g.RowKey(2) != g.RowKey(1));
    // Rows cut off and grown again are new rows.
    g.setRows(2);
    g.setRows(4);
    QCOMPARE(g.rowOfKey(third), -1);
    QCOMPARE(g.rowOfKey(left), -1);
}

void tst_FlexGridModel::cellAlignmentBeatsColumnAlignment()
{
    FlexGridModel g;
    fill(g, abc, 1, 0);
    QCOMPARE(g.ColAlignment(0), int(FlexGridModel::General));
    g.setRow(1);
    g.setCol(0);
    g.setCellAlignment(FlexGridModel::LeftCenter);
    // The column is aligned after the cell, so the cell's own setting wins by rank and not by
    // being the later call.
    g.setColAlignment(0, FlexGridModel::CenterCenter);
    QCOMPARE(g.CellAlignment(), int(FlexGridModel::LeftCenter));
    QCOMPARE(g.alignmentAt(0, 0), int(FlexGridModel::CenterCenter));  // fixed rows too
    QCOMPARE(g.alignmentAt(2, 0), int(FlexGridModel::CenterCenter));
}

void tst_FlexGridModel::cellFormatsActOnCurrentCellOnly()
{
    FlexGridModel g;
    fill(g, abc);
    // The selection covers four cells, yet the formats below go to the current cell (1, 1) alone.
    select(g, 1, 1, 2, 2);
    g.setCellBackColor(0xCCEBCA);
    g.setCellForeColor(0xFF0000);
    g.setCellFontBold(true);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const bool current = r == 1 && c == 1;
            QCOMPARE(g.backColorAt(r, c), current ? 0xCCEBCA : int(FlexGridModel::WhiteColor));
            QCOMPARE(g.foreColorAt(r, c), current ? 0xFF0000 : 0);
            QCOMPARE(g.boldAt(r, c), current);
        }
    }
    // A new text leaves the cell's formats in place.
    g.setTextMatrix(1, 1, "new");
    QCOMPARE(g.CellBackColor(), 0xCCEBCA);
}

void tst_FlexGridModel::pictureRemovalKeepsAlignment()
{
    FlexGridModel g;
    QImage check(16, 16, QImage::Format_ARGB32);
    check.fill(Qt::green);
    g.setCellPicture(check);
    g.setCellPictureAlignment(FlexGridModel::CenterCenter);
    QCOMPARE(g.CellPicture().size(), QSize(16, 16));
    // A null image takes the picture away; the alignment is stored apart from it and stays.
    g.setCellPicture(QImage());
    QVERIFY(g.CellPicture().isNull());
    QCOMPARE(g.CellPictureAlignment(), int(FlexGridModel::CenterCenter));
}

void tst_FlexGridModel::benchmarkFillAndClip()
{
    // Declared outside the measured block, which may run many times, so the last result can be
    // checked afterwards.
    QString clip;
    QBENCHMARK {
        FlexGridModel g;
        g.setRows(1000);
        g.setCols(10);
        for (int r = 0; r < 1000; ++r)
            for (int c = 0; c < 10; ++c)
                g.setTextMatrix(r, c, QString::number(r * 10 + c));
        g.setRow(0);
        g.setCol(0);
        g.setRowSel(999);
        g.setColSel(9);
        clip = g.Clip();
    }
    // 1000 rows have 999 CRs between them, 10 columns give 9 tabs a row, and the last cell holds
    // 999 * 10 + 9 = 9999.
    QCOMPARE(clip.count('\r'), 999);
    QCOMPARE(clip.count('\t'), 9000);
    QVERIFY(clip.endsWith("9999"));
}

TEGWELL_TEST_MAIN(tst_FlexGridModel)
#include "tst_FlexGridModel.moc"
