/*
 * Pins down how FlexGrid behaves toward code and user: the events it raises and their order, the
 * cell geometry it reports, and what it paints. The event cases share a Window whose handlers
 * write to one log; they show it, set focus and current cell, clear the log, act, and compare. The
 * log must be cleared after the set-up, since moving the focus writes to it too. Geometry and
 * painting are mostly checked on a bare grid that is never shown. Sizes are in twips, 15 to a
 * pixel, and the grid's frame takes 2 pixels, or 30 twips, on a side.
 */
#include "platform/runtime/AppError.h"
#include "support/AppMain.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"

#include <QDialog>
#include <QtTest>

namespace {

// A window with a grid, a floating editor that does not validate, and an
// ordinary text box; every event lands in one log.
struct Window {
    // The form comes first because the controls below take it as their parent while the members
    // are initialised. It then owns them and deletes them.
    QWidget form;
    FlexGrid *grid = new FlexGrid(&form);
    TextBox *editor = new TextBox(&form);
    TextBox *other = new TextBox(&form);
    QStringList log;

    // The handlers are connected last, so filling and sizing the grid cannot reach the log. They
    // capture this, so a Window must stay where it was built.
    Window()
    {
        grid->setObjectName("grid");
        editor->setObjectName("editor");
        other->setObjectName("other");
        form.resize(600, 400);
        // The height holds five rows of 240 twips plus 30 of frame above and below. With twelve
        // rows the grid therefore has to scroll.
        place(grid, 150, 150, 6000, 5 * 240 + 60);
        place(editor, 0, 0, 900, 240);
        place(other, 150, 3000, 1500, 300);
        // Focus moving to the editor does not make the control being left run its Validate.
        editor->setCausesValidation(false);
        editor->hide();
        grid->setRows(12);
        grid->setCols(5);
        for (int c = 0; c < 5; ++c)
            grid->setColWidth(c, 900);
        // Each cell holds its own row and column as text, so a value read from or written to the
        // wrong cell shows up.
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                grid->setTextMatrix(r, c, QString("%1,%2").arg(r).arg(c));
        // Column 3 takes no room but still exists: keys can enter it, while the mouse cannot hit
        // it.
        grid->setColWidth(3, 0);
        QWidget::setTabOrder(grid, other);
        watch(grid);
        watch(editor);
        watch(other);
        QObject::connect(grid, &FlexGrid::LeaveCell, [this] { cell("LeaveCell"); });
        QObject::connect(grid, &FlexGrid::EnterCell, [this] { cell("EnterCell"); });
        QObject::connect(grid, &FlexGrid::Click, [this] { cell("Click"); });
    }

    // Row and Col are read while the event runs, so LeaveCell logs the cell being left and
    // EnterCell the one arrived at.
    void cell(const char *event) { log << QString("grid.%1 %2,%3").arg(event).arg(grid->Row()).arg(grid->Col()); }

    template<typename T>
    void watch(T *control)
    {
        // The name is copied into the handlers when they are connected, so the object name must be
        // set before watch is called.
        const QString name = control->objectName();
        // The flag is read when the event runs, so a test can change it between clicks. It applies
        // to whichever of the three controls is validating.
        QObject::connect(control, &T::Validate, [this, name](bool &cancel) {
            log << name + ".Validate";
            cancel = cancelValidate;
        });
        QObject::connect(control, &T::GotFocus, [this, name] { log << name + ".GotFocus"; });
        QObject::connect(control, &T::LostFocus, [this, name] { log << name + ".LostFocus"; });
    }

    bool cancelValidate = false;

    // Focus events depend on an active window, so the tests check this result before they touch
    // the focus.
    bool show()
    {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }

    // The centre of a cell, in the grid's viewport, for an unscrolled grid.
    QPoint cellCentre(int row, int col) const
    {
        // Sums the twips before the cell, fixed ones included, adds half the cell and converts to
        // pixels. Cell 2,2 gives (1800 + 450) / 15 = 150 across and (480 + 120) / 15 = 40 down.
        int x = 0, y = 0;
        for (int c = 0; c < col; ++c)
            x += grid->ColWidth(c);
        for (int r = 0; r < row; ++r)
            y += grid->RowHeight(r);
        return QPoint((x + grid->ColWidth(col) / 2) / 15, (y + grid->RowHeight(row) / 2) / 15);
    }

    void clickCell(int row, int col)
    {
        // The click goes to the viewport, whose coordinates start inside the frame, as cellCentre
        // assumes.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    }
};

} // namespace

class tst_FlexGrid : public QObject {
    Q_OBJECT
private slots:
    void codeMovesRaiseNothing();
    void userActions_data();
    void userActions();
    void focusAndValidation_data();
    void focusAndValidation();
    void focusGivenInsideClickRunsNested();
    void editorCommitsIntoItsCellOnly();
    void geometryUnscrolled();
    void geometryScrollsCurrentCellIntoView();
    void cellsInViewAsScrolled();
    void verticalBarFollowsRowCount();
    void mouseRowAndCol();
    void keyPressCanBeSwallowed();
    void setFocusOnHiddenGridIsError5();
    void drawsColoursPicturesAndHiddenColumns();
    void fontSetsTheDefaultRowHeight();
    void wordWrapBreaksBetweenWords();
    void aCutFigureShowsItsCut();
    void escapeGoesOnToTheDialog();
};

void tst_FlexGrid::codeMovesRaiseNothing()
{
    Window w;
    QVERIFY(w.show());
    w.grid->setFocus();
    w.log.clear();
    FlexGrid *g = w.grid;
    // None of these calls may raise an event: moving the current cell, extending the selection,
    // writing text, or adding and removing rows and columns. Cell events are kept for what the
    // user does.
    g->setRow(3);
    g->setCol(2);
    g->setRowSel(4);
    g->setColSel(4);
    g->setTextMatrix(1, 1, "x");
    g->setText("y");
    g->setClip("a\tb\rc\td");
    g->setCellBackColor(0xFF);
    g->setRows(11);
    g->RemoveItem(5);
    g->setCols(6);
    // Code may park the current cell in the fixed row and column, where the arrow keys do not
    // lead.
    g->setRow(0);
    g->setCol(0);
    g->setColWidth(1, 100);
    QCOMPARE(w.log, QStringList());
    QCOMPARE(g->Row(), 0);
    QCOMPARE(g->Col(), 0);
}

void tst_FlexGrid::userActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<QStringList>("events");
    // Cell 1,1 is the first one below the fixed row and right of the fixed column.
    const QList<int> home{1, 1};
    QTest::newRow("click another cell") << "click 2,2" << home
        << QStringList{"grid.LeaveCell 1,1", "grid.EnterCell 2,2", "grid.Click 2,2"};
    // Clicking the cell that is already current raises Click alone, since no cell is left or
    // entered.
    QTest::newRow("click the current cell") << "click 1,1" << home << QStringList{"grid.Click 1,1"};
    // A click on a fixed cell neither moves the current cell nor raises Click.
    QTest::newRow("click a fixed row") << "click 0,2" << home << QStringList{};
    QTest::newRow("click a fixed column") << "click 2,0" << home << QStringList{};
    QTest::newRow("down") << "key Down" << home << QStringList{"grid.LeaveCell 1,1", "grid.EnterCell 2,1"};
    QTest::newRow("right into a zero-width column") << "key Right" << QList<int>{1, 2}
        << QStringList{"grid.LeaveCell 1,2", "grid.EnterCell 1,3"};
    QTest::newRow("up stops at the fixed row") << "key Up" << home << QStringList{};
    QTest::newRow("left stops at the fixed column") << "key Left" << home << QStringList{};
    QTest::newRow("end") << "key End" << home << QStringList{"grid.LeaveCell 1,1", "grid.EnterCell 1,4"};
    QTest::newRow("home") << "key Home" << QList<int>{2, 4}
        << QStringList{"grid.LeaveCell 2,4", "grid.EnterCell 2,1"};
    // Four rows fit below the fixed one, so a page leads from row 1 to row 5.
    QTest::newRow("page down") << "key PgDn" << home << QStringList{"grid.LeaveCell 1,1", "grid.EnterCell 5,1"};
    QTest::newRow("enter does nothing") << "key Enter" << home << QStringList{};
    // A key pressed in the parked corner brings both row and column into the movable area, though
    // Down alone would change only the row.
    QTest::newRow("from a code-parked fixed cell") << "key Down" << QList<int>{0, 0}
        << QStringList{"grid.LeaveCell 0,0", "grid.EnterCell 1,1"};
    // Validate runs before the grid loses the focus, because the text box that receives it causes
    // validation.
    QTest::newRow("tab leaves the grid") << "key Tab" << home
        << QStringList{"grid.Validate", "grid.LostFocus", "other.GotFocus"};
}

void tst_FlexGrid::userActions()
{
    QFETCH(QString, action);
    QFETCH(QList<int>, start);
    QFETCH(QStringList, events);
    Window w;
    QVERIFY(w.show());
    w.grid->setFocus();
    // The start cell is set from code, and the log is cleared afterwards, so only the events of
    // the action itself are compared.
    w.grid->setRow(start[0]);
    w.grid->setCol(start[1]);
    w.log.clear();
    const QStringList words = action.split(' ');
    if (words[0] == "click") {
        const QStringList at = words[1].split(',');
        w.clickCell(at[0].toInt(), at[1].toInt());
    } else {
        const QMap<QString, Qt::Key> keys = {{"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},
            {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Home", Qt::Key_Home},
            {"End", Qt::Key_End}, {"PgDn", Qt::Key_PageDown}, {"Enter", Qt::Key_Return},
            {"Tab", Qt::Key_Tab}};
        QTest::keyClick(w.grid, keys[words[1]]);
    }
    QCOMPARE(w.log, events);
}

void tst_FlexGrid::focusAndValidation_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("gridValidates");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<int>>("cellAfter");
    QTest::newRow("text box to grid") << "other" << true << false
        << QStringList{"other.Validate", "other.LostFocus", "grid.GotFocus",
                       "grid.LeaveCell 1,1", "grid.EnterCell 2,2", "grid.Click 2,2"}
        << QList<int>{2, 2};
    // A cancelled Validate stops the whole click: focus and current cell stay as they were, and no
    // grid event follows.
    QTest::newRow("cancelled validation abandons the click") << "other" << true << true
        << QStringList{"other.Validate"} << QList<int>{1, 1};
    // The receiving control decides whether Validate runs. Here the grid asks for none, so the
    // cancel flag is never read and the click goes through.
    QTest::newRow("grid without CausesValidation") << "other" << false << true
        << QStringList{"other.LostFocus", "grid.GotFocus", "grid.LeaveCell 1,1",
                       "grid.EnterCell 2,2", "grid.Click 2,2"}
        << QList<int>{2, 2};
    // The editor's own CausesValidation is false, yet its Validate still runs, since the setting
    // that counts is that of the grid being entered.
    QTest::newRow("editor to grid") << "editor" << true << false
        << QStringList{"editor.Validate", "editor.LostFocus", "grid.GotFocus",
                       "grid.LeaveCell 1,1", "grid.EnterCell 2,2", "grid.Click 2,2"}
        << QList<int>{2, 2};
}

void tst_FlexGrid::focusAndValidation()
{
    QFETCH(QString, from);
    QFETCH(bool, gridValidates);
    QFETCH(bool, cancel);
    QFETCH(QStringList, events);
    QFETCH(QList<int>, cellAfter);
    Window w;
    QVERIFY(w.show());
    w.grid->setCausesValidation(gridValidates);
    TextBox *source = from == "editor" ? w.editor : w.other;
    source->show();
    source->SetFocus();
    w.log.clear();
    // Set only after the source has the focus, so the flag cannot hold up the set-up.
    w.cancelValidate = cancel;
    w.clickCell(2, 2);
    QCOMPARE(w.log, events);
    QCOMPARE(QList<int>({w.grid->Row(), w.grid->Col()}), cellAfter);
    // The focus stays at the source only when a cancel was asked for and the grid causes
    // validation; a cancel alone does not keep it.
    QCOMPARE(QApplication::focusWidget(), cancel && gridValidates ? source : static_cast<QWidget *>(w.grid));
    // A later click is not abandoned.
    w.cancelValidate = false;
    w.log.clear();
    w.clickCell(3, 2);
    QVERIFY(w.log.contains("grid.Click 3,2"));
}

// Giving the focus to the editor inside the grid's Click runs its focus events
// before SetFocus returns; the grid runs no Validate toward the editor.
void tst_FlexGrid::focusGivenInsideClickRunsNested()
{
    Window w;
    QVERIFY(w.show());
    w.grid->setFocus();
    // This handler is connected after the one in Window, and Qt calls handlers in the order of
    // their connection, so the log shows Click before the focus events.
    connect(w.grid, &FlexGrid::Click, [&] {
        w.editor->show();
        w.editor->SetFocus();
        w.log << "SetFocus returned";
    });
    w.log.clear();
    w.clickCell(1, 1);
    QCOMPARE(w.log, QStringList({"grid.Click 1,1", "grid.LostFocus", "editor.GotFocus", "SetFocus returned"}));
}

// The floating-editor pattern of the editable grids: the editor opens over the
// clicked cell and commits, when it loses the focus, into the cell it opened on.
void tst_FlexGrid::editorCommitsIntoItsCellOnly()
{
    Window w;
    QVERIFY(w.show());
    w.grid->setFocus();
    int editRow = -1, editCol = -1;
    connect(w.grid, &FlexGrid::Click, [&] {
        editRow = w.grid->Row();
        editCol = w.grid->Col();
        // CellLeft and CellTop count from the grid's outer edge, so the grid's own position is
        // added to reach the form's coordinates.
        place(w.editor, Left(w.grid) + w.grid->CellLeft(), Top(w.grid) + w.grid->CellTop(),
              w.grid->CellWidth(), w.grid->CellHeight());
        w.editor->setText(w.grid->Text());
        w.editor->show();
        w.editor->SetFocus();
        // With the old text selected, typing replaces it: "2,1" becomes "42" rather than having
        // the digits added.
        w.editor->selectAll();
    });
    // The second click moves the focus before it moves the cell. This handler therefore still
    // finds 2,1 in editRow and editCol and commits there; Click sets them to 4,2 only afterwards.
    connect(w.editor, &TextBox::LostFocus, [&] {
        w.grid->setTextMatrix(editRow, editCol, w.editor->Text());
        w.editor->hide();
    });
    QStringList before;
    for (int r = 0; r < w.grid->Rows(); ++r)
        for (int c = 0; c < w.grid->Cols(); ++c)
            before << w.grid->TextMatrix(r, c);

    w.clickCell(2, 1);
    // Cell 2,1 lies one column and two rows into the viewport, 60 and 32 pixels, which are then
    // mapped to the form.
    const QPoint cellTopLeft = w.grid->mapTo(&w.form, w.grid->viewport()->pos() + QPoint(900 / 15, 480 / 15));
    QCOMPARE(w.editor->pos(), cellTopLeft);
    QCOMPARE(w.editor->size(), QSize(60, 16));
    QTest::keyClicks(w.editor, "42");
    w.clickCell(4, 2);

    QCOMPARE(w.grid->TextMatrix(2, 1), QString("42"));
    // The counter i walks the cells in the same row by row order in which the earlier texts were
    // gathered.
    for (int r = 0, i = 0; r < w.grid->Rows(); ++r)
        for (int c = 0; c < w.grid->Cols(); ++c, ++i)
            if (r != 2 || c != 1)
                QCOMPARE(w.grid->TextMatrix(r, c), before[i]);
    // The second click has opened the editor again, now over 4,2 and with that cell's text.
    QCOMPARE(QApplication::focusWidget(), w.editor);
    QCOMPARE(w.editor->Text(), QString("4,2"));
}

void tst_FlexGrid::geometryUnscrolled()
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    // A width of one twip and a height of zero show that positions are summed in twips and not
    // rounded to pixels: the left edge is 30 + 1 + 2400 = 2431.
    const int widths[] = {1, 2400, 900}, heights[] = {0, 225, 225};
    for (int i = 0; i < 3; ++i) {
        g.setColWidth(i, widths[i]);
        g.setRowHeight(i, heights[i]);
    }
    g.setRow(2);
    g.setCol(2);
    const int border = 2 * 15;
    QCOMPARE(g.CellLeft(), border + 1 + 2400);
    QCOMPARE(g.CellTop(), border + 0 + 225);
    QCOMPARE(g.CellWidth(), 900);
    QCOMPARE(g.CellHeight(), 225);
    // The cell in the corner has nothing before it but the frame.
    g.setRow(0);
    g.setCol(0);
    QCOMPARE(g.CellLeft(), border);
    QCOMPARE(g.CellTop(), border);
}

// Where cells lie as the grid is scrolled sideways past its fixed column,
// answered by a grid never shown; and the room a cell's text asks for.
void tst_FlexGrid::cellsInViewAsScrolled()
{
    FlexGrid g;
    g.resize(200, 100); // 3000 x 1500 twips, 2940 wide inside the frame
    g.setRows(4);
    g.setCols(6);
    for (int c = 0; c < 6; ++c)
        g.setColWidth(c, 900);
    const int border = 2 * 15, head = g.RowHeight(0), row = g.RowHeight(1);
    // Six columns do not fit: the sideways bar shows and takes its height.
    const QRect client = g.clientTwips();
    QCOMPARE(client.topLeft(), QPoint(border, border));
    QCOMPARE(client.width(), 3000 - 2 * border);
    QVERIFY(client.height() < 1500 - 2 * border);
    // Column 1 follows the fixed column at 30 + 900 = 930 twips, and row 1 follows the fixed row.
    QCOMPARE(g.cellTwips(1, 1), QRect(border + 900, border + head, 900, row));
    QCOMPARE(g.wholeCellTwips(1, 1), g.cellTwips(1, 1));
    // Starts in view, ends past the edge: there, but not whole.
    QVERIFY(!g.cellTwips(1, 3).isNull());
    QVERIFY(g.wholeCellTwips(1, 3).isNull());
    // Column 3 runs from 2730 to 3630 twips and crosses the inner edge at 2970. Column 4 starts
    // only at 3630, so no part of it is in view.
    QVERIFY(g.cellTwips(1, 4).isNull());
    // Scrolling puts column 3 right beside the fixed column, at 930. Columns 1 and 2 leave the
    // view and get null rectangles, while column 0 keeps its place.
    g.setLeftCol(3);
    QCOMPARE(g.LeftCol(), 3);
    QCOMPARE(g.cellTwips(1, 0), QRect(border, border + head, 900, row));
    QCOMPARE(g.cellTwips(0, 0), QRect(border, border, 900, head));
    QVERIFY(g.cellTwips(1, 1).isNull());
    QCOMPARE(g.wholeCellTwips(1, 3), QRect(border + 900, border + head, 900, row));

    // An empty cell still keeps its text off the grid lines.
    QCOMPARE(g.textWidthTwips(2, 1), 8 * 15);
    g.setTextMatrix(1, 1, QStringLiteral("$1,000,000,000.00"));
    // The width is what the text needs, not what the column of 900 twips allows.
    QVERIFY(g.textWidthTwips(1, 1) > 900);
}

void tst_FlexGrid::geometryScrollsCurrentCellIntoView()
{
    Window w;
    QVERIFY(w.show());
    FlexGrid *g = w.grid;
    QVERIFY(g->HasVerticalScrollbar());
    int scrolls = 0;
    connect(g, &FlexGrid::Scroll, [&] { ++scrolls; });
    g->setRow(9);
    g->setCol(1);
    QCOMPARE(scrolls, 0);
    // Moving the current cell scrolls nothing; reading CellTop does. The read therefore has a side
    // effect and raises Scroll.
    const int top = g->CellTop();
    QCOMPARE(scrolls, 1);
    QCOMPARE(g->TopRow(), 6);  // rows 6..9 below the fixed row fill the five-row grid
    // Row 9 is the fourth row below the fixed one: 30 + 240 + 720 = 990 twips.
    QCOMPARE(top, 30 + 240 + 3 * 240);
    QCOMPARE(g->CellTop(), top);  // already in view: no second scroll
    QCOMPARE(scrolls, 1);
    // Row 2 lies above the view, so it becomes the top row itself.
    g->setRow(2);
    QCOMPARE(g->CellTop(), 30 + 240);
    QCOMPARE(g->TopRow(), 2);
    QCOMPARE(scrolls, 2);
    // Fixed cells never scroll.
    g->setRow(0);
    QCOMPARE(g->CellTop(), 30);
    QCOMPARE(g->TopRow(), 2);
    // Without scroll bars the grid still brings the cell into view.
    g->setScrollBars(0);
    QVERIFY(!g->HasVerticalScrollbar());
    g->setRow(11);
    QCOMPARE(g->CellTop(), 30 + 240 + 3 * 240);
    // Row 11 is the last, and with four rows in view below the fixed one the top row is 8.
    QCOMPARE(g->TopRow(), 8);
}

void tst_FlexGrid::verticalBarFollowsRowCount()
{
    FlexGrid g;  // never shown
    // The height is 1020 / 15 = 68 pixels, just enough for four rows and the frame, so a fifth row
    // needs the bar.
    g.resize(200, (4 * 240 + 60) / 15);
    g.setRows(4);
    QVERIFY(!g.HasVerticalScrollbar());
    g.setRows(5);
    QVERIFY(g.HasVerticalScrollbar());
    g.setScrollBars(0);
    QVERIFY(!g.HasVerticalScrollbar());
    g.setScrollBars(2);
    // The bar follows the height of the rows, not only their number: the fifth row still exists
    // but takes no room.
    g.setRowHeight(4, 0);
    QVERIFY(!g.HasVerticalScrollbar());
}

void tst_FlexGrid::mouseRowAndCol()
{
    Window w;
    QVERIFY(w.show());
    QWidget *view = w.grid->viewport();
    // Until the mouse has been over the grid, there is no row to report.
    QCOMPARE(w.grid->MouseRow(), -1);
    int moves = 0, lastX = 0;
    connect(w.grid, &FlexGrid::MouseMove, [&](int, int, int x, int) { ++moves; lastX = x; });
    QTest::mouseMove(view, w.cellCentre(2, 1));
    QCOMPARE(w.grid->MouseRow(), 2);
    QCOMPARE(w.grid->MouseCol(), 1);
    QVERIFY(moves > 0);
    // The event counts from the grid's outer edge, so the 2 pixels of frame are added: (90 + 2) *
    // 15 = 1380 twips.
    QCOMPARE(lastX, (w.cellCentre(2, 1).x() + 2) * 15);
    // The zero-width column 3 cannot be hit: its right neighbour starts at the same place.
    QTest::mouseMove(view, QPoint(3 * 900 / 15, 20));
    QCOMPARE(w.grid->MouseCol(), 4);
    // Beyond the last column.
    QTest::mouseMove(view, QPoint(5 * 900 / 15 - 1 + 20, 20));
    QCOMPARE(w.grid->MouseCol(), -1);
    QCOMPARE(w.grid->MouseRow(), 1);
    // Leaving keeps the last values.
    QTest::mouseMove(&w.form, QPoint(590, 390));
    QCOMPARE(w.grid->MouseRow(), 1);
}

void tst_FlexGrid::keyPressCanBeSwallowed()
{
    Window w;
    QVERIFY(w.show());
    w.grid->setFocus();
    w.log.clear();
    QList<int> codes;
    // Setting the code to 0 swallows the key, so the grid does not act on it and the current cell
    // stays in row 1.
    connect(w.grid, &FlexGrid::KeyDown, [&](int &code, int shift) { codes << code << shift; code = 0; });
    QTest::keyClick(w.grid, Qt::Key_Down, Qt::ControlModifier);
    // The list holds pairs of key code and shift state: 17 is Ctrl, 40 is Down, and 2 is the state
    // with Ctrl held.
    QCOMPARE(codes, QList<int>({17, 2, 40, 2}));  // Ctrl itself comes first
    QCOMPARE(w.grid->Row(), 1);
    QCOMPARE(w.log, QStringList());
}

void tst_FlexGrid::setFocusOnHiddenGridIsError5()
{
    FlexGrid g;
    try {
        g.SetFocus();
        // Reached only if SetFocus returns normally; the error has to arrive as a thrown AppError.
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 5);
    }
}

void tst_FlexGrid::drawsColoursPicturesAndHiddenColumns()
{
    FlexGrid g;
    g.resize(200, 100);
    g.setRows(3);
    g.setCols(3);
    g.setColWidth(1, 0);  // hidden, data kept
    g.setTextMatrix(1, 1, "hidden");
    g.setRow(1);
    g.setCol(2);
    // The colour has red in its lowest byte. Cell setters act on the current cell, so this colours
    // 1,2, and the picture set after the move goes to 2,2.
    g.setCellBackColor(0x0000FF);  // red
    g.setRow(2);
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    g.setCellPicture(picture);
    g.setCellPictureAlignment(FlexGridModel::CenterCenter);
    // Grabbing paints the grid into an image without showing it.
    const QImage shot = g.grab().toImage();
    // Column 2 starts right after column 0 (64 px): column 1 takes no room.
    const QPoint origin = g.viewport()->pos();
    const QPoint redCell = origin + QPoint(64 + 5, 16 + 3);
    QCOMPARE(shot.pixelColor(redCell), QColor(255, 0, 0));
    // The cell is 64 by 16 pixels and starts at 64,32, so the centred picture of 6 by 6 covers its
    // middle.
    const QPoint pictureCentre = origin + QPoint(64 + 32, 32 + 8);
    QCOMPARE(shot.pixelColor(pictureCentre), QColor(0, 255, 0));
    // Near the corner the cell is still white: the picture is not stretched, and the red stayed in
    // the row above.
    QCOMPARE(shot.pixelColor(origin + QPoint(64 + 5, 32 + 2)), QColor(255, 255, 255));
    QCOMPARE(shot.pixelColor(origin + QPoint(5, 32 + 8)), toQColor(FlexGridModel::ButtonFaceColor));
    QCOMPARE(g.TextMatrix(1, 1), QString("hidden"));
}

void tst_FlexGrid::fontSetsTheDefaultRowHeight()
{
    FlexGrid g;
    QFont arial("Arial");
    arial.setPointSizeF(8.25);
    g.setFont(arial);
    QCOMPARE(g.FontName(), QString("Arial"));
    QCOMPARE(g.RowHeight(1), 240);
    g.setRowHeight(0, 260);
    // A larger font raises the default height from 240 to 270 twips, but only for rows without a
    // height of their own.
    g.setFontSize(9.75);
    QCOMPARE(g.RowHeight(0), 260);  // set heights stay
    QCOMPARE(g.RowHeight(1), 270);
}

// The ink of a two-word title in a narrow, tall cell: one line, or two with WordWrap.
void tst_FlexGrid::wordWrapBreaksBetweenWords()
{
    FlexGrid g;
    g.resize(200, 100);
    g.setRows(2);
    g.setCols(2);
    g.setFixedCols(0);
    // The cell is 50 by 40 pixels: too narrow for both words side by side, and high enough for two
    // lines.
    g.setColWidth(0, 750);
    g.setRowHeight(0, 600);
    g.setTextMatrix(0, 0, "Pitch Amount");
    g.setColAlignment(0, FlexGridModel::CenterCenter);
    auto inkLines = [&g] {
        const QImage shot = g.grab().toImage();
        const QPoint origin = g.viewport()->pos();
        int first = -1, last = -1;
        // The scan stays inside the cell, so that its grid lines are not taken for ink.
        for (int y = 1; y < 39; ++y)
            for (int x = 2; x < 47; ++x)
                if (shot.pixelColor(origin + QPoint(x, y)).lightness() < 100) {
                    // Rows are scanned downwards, so first keeps the topmost dark row and last
                    // ends at the lowest. Their distance is less than a line's height for one line
                    // and more for two.
                    first = first < 0 ? y : first;
                    last = y;
                }
        return last - first;
    };
    QVERIFY(inkLines() < QFontMetrics(g.font()).height());
    g.setWordWrap(true);
    QVERIFY(inkLines() > QFontMetrics(g.font()).height());
    QCOMPARE(g.TextMatrix(0, 0), QString("Pitch Amount"));
}

// A figure wider than its cell must not read as a smaller one ("1000000" cut
// to "10000"): the narrow cell's ink is not the wide cell's ink cropped.
void tst_FlexGrid::aCutFigureShowsItsCut()
{
    auto cellInk = [](int colWidth) {
        FlexGrid g;
        g.resize(300, 60);
        g.setRows(2);
        g.setCols(2);
        g.setFixedCols(0);
        g.setFixedRows(0);
        g.setColWidth(0, colWidth);
        // Left alignment starts the text at the same place in both cells, so their images can be
        // compared pixel by pixel.
        g.setColAlignment(0, FlexGridModel::LeftCenter);
        g.setTextMatrix(0, 0, "1000000");
        const QImage shot = g.grab().toImage();
        // The cut-out ends 28 pixels into the cell, short of the narrow cell's edge at 540 / 15 =
        // 36, so the cell border cannot make the difference.
        return shot.copy(QRect(g.viewport()->pos() + QPoint(2, 1), QSize(26, 14)));
    };
    const QImage narrow = cellInk(540);
    const QImage wide = cellInk(3000);
    QVERIFY(narrow != wide);
}

void tst_FlexGrid::escapeGoesOnToTheDialog()
{
    QDialog dialog;
    auto *g = new FlexGrid(&dialog);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    g->SetFocus();
    int presses = 0;
    // Only Escape, character code 27, is counted. The grid must raise KeyPress for it once and
    // still let the key through, which makes the dialog reject and close.
    connect(g, &FlexGrid::KeyPress, [&](int &KeyAscii) { presses += KeyAscii == 27; });
    QTest::keyClick(g, Qt::Key_Escape);
    QCOMPARE(presses, 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

TEGWELL_TEST_MAIN(tst_FlexGrid)
#include "tst_FlexGrid.moc"
