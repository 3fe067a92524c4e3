// The two grids of the per-square costing window: layout, in-cell editors,
// row work and the sizing of grids and window.
#include "costing/frmPricePerSqCosting.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "calculators/frmCalculator.h"
#include "costing/CostingControls.h"
#include "costing/PerSqRightGrid.h"
#include "costing/PriceListSections.h"
#include "costing/basGridToGrid.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/keys.h"
#include "platform/controls/screen.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"
#include "ui/basCenterForm.h"

namespace {

// Shift state of the key handlers with Alt alone held. It is compared for equality, so Alt
// together with Shift or Ctrl does not count as the row-delete key.
constexpr int kAltOnly = 4;

// Typed text never carries the grid text's or the file's separators into a cell.
QString cleanCell(QString text)
{
    // Each separator is replaced by one blank, so the length stays the same: a pasted "2", tab,
    // "5" becomes "2 5" and stays in one cell.
    for (QChar ch : {QChar(u'\t'), QChar(u'\r'), QChar(u'\n'), QChar(u'\0')})
        text.replace(ch, u' ');
    return text;
}


// Takes the last row's height for every row, so it is right only while all rows are equally high:
// 29 rows of 240 give 6960 + 89 = 7049. The grid needs at least one row.
int fullHeight(const FlexGrid *g)
{
    return g->RowHeight(g->Rows() - 1) * g->Rows() + 89;
}

} // namespace

// Lays out the material list with one heading and 28 item rows. The variable line is set before
// each step, and the error message reports it, so a new step needs its own number to be found
// again.
void frmPricePerSqCosting::OrderRightGrid()
{
    FlexGrid *g = RightGrid;
    int line = 0;
    try {
        line = 10;
        g->setRows(29);
        line = 20;
        g->setCols(5);
        line = 30;
        g->setColAlignment(1, FlexGridModel::CenterCenter);
        line = 40;
        g->setColAlignment(3, FlexGridModel::CenterCenter);
        line = 50;
        g->setColAlignment(2, FlexGridModel::LeftBottom);
        line = 60;
        g->setTextMatrix(0, 1, QStringLiteral("Units"));
        line = 70;
        g->setTextMatrix(0, 2, QStringLiteral("Material"));
        line = 80;
        // Columns 0, 3 and 4 have no width but still hold data: ProcessRightGrid reads a total
        // from column 4. They must not be dropped as empty.
        const int widths[] = {0, 900, 3800, 0, 0};
        for (int c = 0; c < 5; ++c)
            g->setColWidth(c, widths[c]);
        line = 130;
        for (int c = 1; c <= 2; ++c) {
            // The cell alignment applies to the current cell, so row and column have to be set
            // before it.
            g->setRow(0);
            g->setCol(c);
            g->setCellAlignment(FlexGridModel::CenterCenter);
        }
        line = 190;
        CostingControls::headingColours(g, 5);
        line = 320;
        // Left and top stay as they are; the width is the visible columns plus 90, that is 4790.
        // PositionGridLabels reads this width, so it has to run after the layout.
        place(g, Left(g), Top(g), 900 + 3800 + 90, fullHeight(g));
        line = 340;
        g->setRow(g->Rows() - 1);
        line = 350;
        g->setCol(0);
    } catch (const AppError &e) {
        MsgBox(PerSqRightGrid::LayoutErrorText(QStringLiteral("OrderRightGrid"), e.number(), e.description(), line));
    }
}

// Lays out the price list: column 0 is the click column, then material, price and description. It
// ends on row 0, column 0, where a ClickKey not made by the mouse opens no editor, so nothing is
// editable until a real cell is chosen.
void frmPricePerSqCosting::orderleftGrid()
{
    FlexGrid *g = LeftGrid;
    g->setRows(29);
    g->setCols(4);
    g->setFixedCols(0); // a click in column 0 moves its line to the material list
    CostingControls::headingColours(g, 4);
    g->setTextMatrix(0, 1, QStringLiteral("           Material"));
    g->setTextMatrix(0, 2, QStringLiteral("  Price"));
    g->setTextMatrix(0, 3, QStringLiteral("  Description"));
    const int widths[] = {300, 2200, 900, 1900};
    for (int c = 0; c < 4; ++c)
        g->setColWidth(c, widths[c]);
    g->setColAlignment(1, FlexGridModel::LeftCenter);
    g->setColAlignment(2, FlexGridModel::CenterCenter);
    g->setColAlignment(3, FlexGridModel::LeftCenter);
    g->setRow(0);
    g->setCol(0);
    place(g, Left(g), Top(g), 300 + 2200 + 900 + 1900 + 90, fullHeight(g));
}

// Fits each label to its grid, 40 narrower: 5390 gives 5350 and 4790 gives 4750. Call it after the
// grids have their widths; like OrderRightGrid it reports the step that failed.
void frmPricePerSqCosting::PositionGridLabels()
{
    int line = 0;
    try {
        line = 10;
        const int left = Left(LeftGrid);
        line = 20;
        place(lblMaterialPriceList, left, Top(lblMaterialPriceList), Width(LeftGrid) - 40, Height(lblMaterialPriceList));
        line = 30;
        const int width = Width(RightGrid) - 40;
        line = 40;
        place(lblMaterialDetailCost, Left(RightGrid), Top(lblMaterialDetailCost), width, Height(lblMaterialDetailCost));
    } catch (const AppError &e) {
        MsgBox(PerSqRightGrid::LayoutErrorText(QStringLiteral("PositionGridLabels"), e.number(), e.description(), line));
    }
}

// Lays the shared text box over the grid's current cell. The cell offset counts from the grid, so
// the grid's own place is added. widthLess keeps the box clear of a scroll bar: a cell of 3800
// less 200 gives 3600. The caller has to remember the cell, since the box itself does not know it.
void frmPricePerSqCosting::openEditor(FlexGrid *grid, TextBox *editor, int widthLess)
{
    place(editor, Left(grid) + grid->CellLeft() - 20, Top(grid) + grid->CellTop() - 10, grid->CellWidth() - widthLess,
          grid->CellHeight() - 10);
    setBackColor(editor, QColor(224, 224, 224));
    editor->setCellText(grid->TextMatrix(grid->Row(), grid->Col()));
    editor->raise();
    editor->setVisible(true);
    // While the window is not shown, as during filling, the editor must not ask for the focus.
    if (isVisible())
        editor->setFocus();
}

// Used before a close or an exit. It takes the LostFocus path, which writes text that is not empty
// and leaves the remembered cell in place; an emptied editor is not written this way.
void frmPricePerSqCosting::commitOpenEditor()
{
    if (txtRightGrid->isVisible())
        ProcessRightGrid(QStringLiteral("LostFocus"));
    if (txtLeftGrid->isVisible())
        ProcessLeftGrid(QStringLiteral("LostFocus"));
}

// The material list's editor; a failing step is skipped.
void frmPricePerSqCosting::ProcessRightGrid(const QString &action)
{
    // The action names the event. ClickKey opens the editor and remembers the cell in
    // mRightEditRow and mRightEditCol, LeaveCell and Enter write to that cell and forget it, and
    // LostFocus writes but keeps it. A value of -1 means no cell is open, so a late event writes
    // nothing.
    FlexGrid *g = RightGrid;
    auto writeOpened = [&](const QString &text) {
        // Rows can vanish while the editor is open, so the remembered row is checked against the
        // current count. Row 0 is the heading, and column 0 is never written.
        if (mRightEditRow >= 1 && mRightEditRow < g->Rows() && mRightEditCol >= 1)
            basGridToGrid::SetLineCell(*g, mRightEditRow, mRightEditCol, cleanCell(text));
    };
    auto click = [&] {
        if (g->Col() == 3 || g->Col() == 4)
            return;
        mRightEditRow = g->Row();
        mRightEditCol = g->Col();
        openEditor(g, txtRightGrid, g->Col() == 2 && g->HasVerticalScrollbar() ? 200 : 0);
    };
    try {
        if (action == QLatin1String("ClickKey")) {
            click();
        } else if (action == QLatin1String("LeaveCell")) {
            // While the calculator has the cell, leaving it writes nothing and keeps it
            // remembered. The next key typed in the editor clears the flag.
            if (gRightGridEditByCalculator)
                return;
            writeOpened(txtRightGrid->Text());
            // Picked before the remembered row is reset below; with no open cell, the grid's
            // current row is tidied instead.
            const int r = mRightEditRow >= 1 && mRightEditRow < g->Rows() ? mRightEditRow : g->Row();
            const QString total = g->TextMatrix(r, 4);
            // A total of zero is shown as blank: "0.00" is cleared, "12.50" stays. IsNumeric has
            // to come first, because CDbl fails on text that is no number.
            if (!IsNumeric(total) || CDbl(total) == 0)
                g->setTextMatrix(r, 4, QString());
            txtRightGrid->setText(QString());
            mRightEditRow = mRightEditCol = -1;
        } else if (action == QLatin1String("LostFocus")) {
            // An empty editor is not written here, since LeaveCell empties it after its own write.
            // A cell that the user has cleared is written by LeaveCell or Enter.
            if (!txtRightGrid->Text().isEmpty())
                writeOpened(txtRightGrid->Text());
            if (!CostingControls::focusTakenByBox())
                txtRightGrid->hide();
        } else if (action == QLatin1String("Enter")) {
            writeOpened(txtRightGrid->Text());
            // Forgotten before the cell moves: changing row or column can bring a LeaveCell, which
            // must not write the old text a second time.
            mRightEditRow = mRightEditCol = -1;
            if (g->Col() == 2) {
                // What was typed is in; only the new line is refused.
                if (g->Row() == g->Rows() - 1 && !CostingControls::roomForLine(g, QStringLiteral("material list")))
                    return;
                // Enter on the last line grows the list: with 29 rows and the cell in row 28, the
                // count becomes 30 and the editor opens in row 29, column 1.
                if (g->Row() == g->Rows() - 1)
                    g->setRows(g->Rows() + 1);
                g->setCol(1);
                g->setRow(g->Row() + 1);
                click();
                SizeGridsandForm();
            } else if (g->Col() == 1) {
                g->setCol(2);
                // Goes through the full click, not just the editor, so that reaching the Material
                // column on the last row also adds a new row below it.
                RightGrid_Click();
            }
        }
    } catch (const AppError &) {
    }
}

// Opens the editor on the clicked cell. A click into Material on the last row also adds a row, so
// there is always a next line to go to, unless roomForLine refuses; the editor then stays open on
// the clicked cell.
void frmPricePerSqCosting::RightGrid_Click()
{
    FlexGrid *g = RightGrid;
    ResetGrids();
    ProcessRightGrid(QStringLiteral("ClickKey"));
    if (g->Col() == 2 && g->Row() == g->Rows() - 1) {
        if (!CostingControls::roomForLine(g, QStringLiteral("material list")))
            return;
        const int col = g->Col();
        // The open cell is forgotten before the rows change, so the insert cannot write the
        // editor's text into another line. Column and editor are then set up afresh.
        mRightEditRow = mRightEditCol = -1;
        InsertRowInGrid2(*g, RowAfterMaterialList());
        g->setCol(col);
        txtRightGrid->setText(QString());
        ProcessRightGrid(QStringLiteral("ClickKey"));
        SizeGridsandForm();
    }
}

// Alt+Delete (46) removes the line, Enter (13) commits and moves on, and Backspace (8) or Delete
// marks the list as changed. Setting KeyCode to 0 keeps the text box from acting on the key as
// well.
void frmPricePerSqCosting::txtRightGrid_KeyDown(int &KeyCode, int Shift)
{
    FlexGrid *g = RightGrid;
    if (KeyCode == 46 && Shift == kAltOnly) {
        if (g->Rows() <= 2 || g->Row() < 1)
            return; // the list keeps one item row
        if (MsgBox(QStringLiteral("Remove this row?"), MsgBoxStyle::vbYesNo) != MsgBoxResult::Yes)
            return;
        const int row = g->Row();
        // Hiding can bring a LostFocus that still writes to the old row, so the editor is hidden,
        // emptied and detached before the row goes. Done afterwards, the removed line's text could
        // land in the line that moved up.
        txtRightGrid->hide();
        txtRightGrid->setText(QString());
        mRightEditRow = mRightEditCol = -1;
        g->RemoveItem(row);
        // Removing the last row leaves the old number past the end: with rows 0 to 5 and row 5
        // removed, the current row becomes 4.
        g->setRow(std::min(row, g->Rows() - 1));
        mGridsAreDirty = true;
        SizeGridsandForm();
        KeyCode = 0;
        return;
    }
    if (KeyCode == 13) {
        ProcessRightGrid(QStringLiteral("Enter"));
        KeyCode = 0;
    } else if (KeyCode == 8 || KeyCode == 46) {
        mGridsAreDirty = true;
    }
}

// Typing takes the cell back from the calculator, so LeaveCell writes again. numbersOnly may set
// the key to 0 to refuse it, and a refused key does not mark the list as changed.
void frmPricePerSqCosting::txtRightGrid_KeyPress(int &KeyAscii)
{
    gRightGridEditByCalculator = false;
    const int col = RightGrid->Col();
    if (col == 1 || col == 3 || col == 4)
        numbersOnly(KeyAscii, txtRightGrid);
    if (KeyAscii != 0)
        mGridsAreDirty = true;
}

// Hands the current Units cell to the calculator. Besides row and column, the target carries the
// line's text and row key, so that rowOfLine can find the line again if rows were added or removed
// in the meantime.
void frmPricePerSqCosting::txtRightGrid_DblClick()
{
    FlexGrid *g = RightGrid;
    if (!CostingControls::isCalculatorCell(
            g, QStringLiteral("Open calculator from Units column\r\nInvalid column for calculator")))
        return;
    // The flag keeps this editor from writing over what the calculator sends.
    gRightGridEditByCalculator = true;
    CalculatorTarget target(QStringLiteral("frmPricePerSqCosting"), QStringLiteral("RightGrid"), qint16(g->Row()),
                            qint16(g->Col()), false, QString());
    target.mOpener = this;
    target.mLine = g->TextMatrix(g->Row(), 2);
    target.mLineKey = g->RowKey(g->Row());
    frmCalculator::Open(target);
}

// The row the calculator remembered is deliberately left unnamed: the line is looked up by its key
// and text among the item rows. Another grid's name gives -1.
int frmPricePerSqCosting::rowOfLine(const QString &grid, int, quint64 key, const QString &line) const
{
    if (grid != QLatin1String("RightGrid"))
        return -1;
    return basGridToGrid::RowOfLine(*RightGrid, key, line, RightGrid->FixedRows(), RightGrid->Rows() - 1);
}

// Returns false when the cell is not there. True means only that the cell was found: a figure
// refused by the number limit also gives true, with the cell left as it was.
bool frmPricePerSqCosting::receiveCalculatorResult(const QString &grid, int row, int col, const QString &text)
{
    FlexGrid *g = RightGrid;
    // The list may have shrunk while the calculator was open.
    if (grid != QLatin1String("RightGrid") || row < g->FixedRows() || row >= g->Rows() || col < 1 || col >= g->Cols())
        return false;
    if (!NumberLimit::accept(NumberLimit::valueOf(text)))
        return true;
    // Written as the editor's Enter writes it; the editor, when still open
    // over the cell, shows the figure so that nothing writes its old text back.
    txtRightGrid->setText(mRightEditRow == row && mRightEditCol == col ? text : QString());
    basGridToGrid::SetLineCell(*g, row, col, cleanCell(text));
    mGridsAreDirty = true;
    return true;
}

// After the quantity menu the cell is reopened, committed and left for the next row, so quantities
// can be picked one below the other: from row 3 the editor goes on to row 4. LeaveCell is run by
// hand before the row changes, while the opened cell is still known.
void frmPricePerSqCosting::txtRightGrid_MouseDown(int Button)
{
    if (Button != 2 || RightGrid->Col() != 1)
        return;
    TextBoxRightClickMenu(Button, txtRightGrid);
    ProcessRightGrid(QStringLiteral("ClickKey"));
    // On the last row the editor stays where it is.
    if (RightGrid->Row() < RightGrid->Rows() - 1) {
        ProcessRightGrid(QStringLiteral("LeaveCell"));
        RightGrid->setRow(RightGrid->Row() + 1);
        ProcessRightGrid(QStringLiteral("ClickKey"));
    }
    txtRightGrid->setEnabled(true);
    txtRightGrid->show();
}

void frmPricePerSqCosting::InsertRowInGrid2(FlexGridModel &grid, int p)
{
    PerSqRightGrid::InsertRowInGrid2(grid, p);
    SizeGridsandForm();
}

int frmPricePerSqCosting::FindEmptyRowInGrid2(FlexGridModel &grid, int startRow, int col, const QString &value, int step)
{
    return PerSqRightGrid::FindEmptyRowInGrid2(grid, startRow, col, value, step);
}

// Only gathers the measurements; the count itself is worked out in PerSqRightGrid. The result is a
// double, so a caller that needs whole rows has to round it.
double frmPricePerSqCosting::RowsToAdd()
{
    return PerSqRightGrid::RowsToAdd(Height(GridWorkOrder), Height(PicCompany), frameHeight(),
                                     GridWorkOrder->RowHeight(GridWorkOrder->Rows() - 1));
}

// Gives 30 for a list of 29 rows, whose last index is 28. RightGrid_Click passes it on as the
// insert position, so it has to suit the way PerSqRightGrid::InsertRowInGrid2 reads p.
int frmPricePerSqCosting::RowAfterMaterialList()
{
    return RightGrid->Rows() + 1;
}

// Measures both grids and the window, lets PerSqRightGrid decide, and then applies the answer. It
// has to run after each change in the number of rows, or the heights still fit the old count.
void frmPricePerSqCosting::SizeGridsandForm()
{
    PerSqRightGrid::SizingInput in;
    in.rightRows = RightGrid->Rows();
    in.rightRowHeight = RightGrid->RowHeight(RightGrid->Rows() - 1);
    in.rightTop = Top(RightGrid);
    in.leftRows = LeftGrid->Rows();
    in.leftRowHeight = LeftGrid->RowHeight(LeftGrid->Rows() - 1);
    in.leftTop = Top(LeftGrid);
    in.leftHeightNow = Height(LeftGrid);
    in.leftStartHeight = mLeftGridStartHeight;
    in.frameHeight = frameHeight();
    // The sizing counts window heights with the frame, while clientHeight() and mStartFormHeight
    // are without it. The frame is therefore added going in and taken off again before
    // setClientHeight.
    in.formHeight = clientHeight() + in.frameHeight;
    in.startFormHeight = mStartFormHeight + in.frameHeight;
    in.maxFormHeight = mMaxFormHeight;
    in.fullScreenHeight = Screen::workAreaTwips().height();
    const PerSqRightGrid::SizingResult r = PerSqRightGrid::SizeGridsandForm(in);
    // A scroll bar is only switched on here; when the list gets shorter again, this method leaves
    // it on.
    if (r.leftScroll)
        LeftGrid->setScrollBars(2);
    if (r.rightScroll)
        RightGrid->setScrollBars(2);
    place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid), r.leftHeight);
    place(RightGrid, Left(RightGrid), Top(RightGrid), Width(RightGrid), r.rightHeight);
    if (r.move) {
        setClientHeight(r.height - in.frameHeight);
        // Centred down the work area, not the screen, so that a panel at the
        // screen's top leaves it no nearer the one edge than the other.
        const QRect area = Screen::toPixels(Screen::workAreaTwips());
        const QMargins frame = WindowFrame::margins(this);
        // The full height in pixels, frame included. With a work area starting at 30 and 1050
        // high, a window of 950 goes to 30 + (1050 - 950) / 2 = 80.
        const int outer = height() + frame.top() + frame.bottom();
        PlaceForm(this, QPoint(x(), area.top() + (area.height() - outer) / 2));
    }
    // Hiding wins over the picture. When neither answer is set, the arrow stays as it was.
    if (r.arrowHidden)
        PicPriceListUpDown->hide();
    else if (r.arrowUp)
        PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/111")));
}

// The price list's editor.
void frmPricePerSqCosting::ProcessLeftGrid(const QString &action)
{
    // Works with a remembered cell as ProcessRightGrid does, and also keeps the text as it was on
    // opening, to tell a real edit from a mere visit. In the All Materials view the editor still
    // opens, but nothing is written or marked as changed.
    FlexGrid *g = LeftGrid;
    const bool all = PriceListSections::IsAllMaterials(CboTemplates->Text());
    auto writeOpened = [&](const QString &text) {
        if (mLeftEditRow >= 1 && mLeftEditRow < g->Rows() && mLeftEditCol >= 1)
            g->setTextMatrix(mLeftEditRow, mLeftEditCol, cleanCell(text));
    };
    try {
        if (action == QLatin1String("ClickKey")) {
            // MouseCol keeps the last mouse position, so it counts only for a real click. Without
            // the flag, Enter in a cell could transfer a line merely because the mouse had last
            // been over column 0.
            if (g->MouseCol() == 0 && mLeftClickByMouse) {
                cmdTransfer_Click();
                mItemMovedByClick = true;
                return;
            }
            if (g->Row() < 1 || g->Col() < 1)
                return;
            mLeftEditRow = g->Row();
            mLeftEditCol = g->Col();
            openEditor(g, txtLeftGrid, g->Col() == 3 && g->HasVerticalScrollbar() ? 275 : 0);
            // Read back from the editor and not from the grid, so that a change the text box
            // itself makes to the text does not count as an edit.
            mCellTextAtOpen = txtLeftGrid->Text();
        } else if (action == QLatin1String("LeaveCell")) {
            if (all)
                return;
            const QString text = txtLeftGrid->Text();
            // After a click that moved an item, an empty editor does not mean the user cleared the
            // cell, so the blank is not written. In other cases it is.
            if (!mItemMovedByClick || !text.isEmpty())
                writeOpened(text);
            // The comparison has to come before the next lines, which clear both the kept text and
            // the remembered cell.
            if (mLeftEditRow >= 1 && text != mCellTextAtOpen)
                mPriceListChanged = true;
            mCellTextAtOpen.clear();
            txtLeftGrid->setText(QString());
            mItemMovedByClick = false;
            mLeftEditRow = mLeftEditCol = -1;
        } else if (action == QLatin1String("LostFocus")) {
            if (!txtLeftGrid->Text().isEmpty() && !all)
                writeOpened(txtLeftGrid->Text());
            txtLeftGrid->hide();
            mItemMovedByClick = false;
        } else if (action == QLatin1String("Enter")) {
            if (!all) {
                writeOpened(txtLeftGrid->Text());
                if (txtLeftGrid->Text() != mCellTextAtOpen)
                    mPriceListChanged = true;
            }
            mLeftEditRow = mLeftEditCol = -1;
            // Enter goes from material to price to description, then to the material of the next
            // row, adding a row at the end of the list. The last call opens the editor there.
            if (g->Col() == 1 || g->Col() == 2) {
                g->setCol(g->Col() + 1);
            } else {
                g->setCol(1);
                if (g->Row() >= g->Rows() - 1)
                    g->setRows(g->Rows() + 1);
                g->setRow(g->Row() + 1);
                SizeGridsandForm();
            }
            ProcessLeftGrid(QStringLiteral("ClickKey"));
        }
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("Sub ProcessLeftGrid"), QString::number(e.number()), e.description());
    }
}

// The flag is true only during this call and tells ProcessLeftGrid that the mouse column is
// current. ProcessLeftGrid catches AppError itself, so such an error does not leave the flag set.
void frmPricePerSqCosting::LeftGrid_Click()
{
    ResetGrids();
    if (LeftGrid->MouseCol() != 0)
        txtLeftGrid->raise();
    mLeftClickByMouse = true;
    ProcessLeftGrid(QStringLiteral("ClickKey"));
    mLeftClickByMouse = false;
}

void frmPricePerSqCosting::txtLeftGrid_KeyDown(int &KeyCode, int Shift)
{
    FlexGrid *g = LeftGrid;
    const bool all = PriceListSections::IsAllMaterials(CboTemplates->Text());
    if (KeyCode == 46 && Shift == kAltOnly && !all) {
        // Cleared before the messages, so the key is swallowed on each way out, whether the row is
        // removed or not.
        KeyCode = 0;
        if (g->Rows() <= 2 || g->Row() < 1) {
            MsgBox(QStringLiteral("Cannot delete the last row"));
            return;
        }
        if (MsgBox(QStringLiteral("Remove this row?"), MsgBoxStyle::vbYesNo) != MsgBoxResult::Yes) {
            MsgBox(QStringLiteral("Cannot delete row"));
            return;
        }
        const int row = g->Row();
        txtLeftGrid->hide();
        txtLeftGrid->setText(QString());
        mLeftEditRow = mLeftEditCol = -1;
        // Told while the row number still refers to the line being removed; after RemoveItem the
        // same number belongs to the line below.
        mTakenLines.viewRowRemoved(row);
        g->RemoveItem(row);
        g->setRow(std::min(row, g->Rows() - 1));
        mPriceListChanged = true;
        SizeGridsandForm();
        return;
    }
    if (KeyCode == 13) {
        ProcessLeftGrid(QStringLiteral("Enter"));
        KeyCode = 0;
    } else if ((KeyCode == 8 || KeyCode == 46) && !all) {
        mPriceListChanged = true;
    }
}

// In All Materials every key is refused with a message. Elsewhere the price column takes numbers
// only, and a key counts as a change unless it was refused or is Enter, which only moves on.
void frmPricePerSqCosting::txtLeftGrid_KeyPress(int &KeyAscii)
{
    if (PriceListSections::IsAllMaterials(CboTemplates->Text())) {
        KeyAscii = 0;
        MsgBox(QStringLiteral("The items in \"All Materials\" cannot be changed or edited.\r\n"
                              "Select another catagory to make changes"),
               MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, QStringLiteral("Catagory cannot be changed"));
        return;
    }
    if (LeftGrid->Col() == 2)
        numbersOnly(KeyAscii, txtLeftGrid);
    if (KeyAscii != 0 && KeyAscii != 13)
        mPriceListChanged = true;
}

// Never lower than the material list needs, so that a long list stays in view.
void frmPricePerSqCosting::CompressLeftGrid()
{
    try {
        // mStartFormHeight is without the frame, while mMaterialListFormHeight is compared with it
        // included. With a start of 9480 and a material list that needs 10000, the window gets
        // 10000 and only the price list shrinks to its start height.
        const int start = mStartFormHeight + frameHeight();
        setFormHeight(mMaterialListFormHeight > start ? mMaterialListFormHeight : start);
        place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid), mLeftGridStartHeight);
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("Sub CompressLeftGrids"), QString::number(e.number()), e.description());
    }
}

int frmPricePerSqCosting::formHeight() const
{
    return clientHeight() + frameHeight();
}

// A window height as the sizing counts it, frame included, within the
// largest height the screen allows.
void frmPricePerSqCosting::setFormHeight(int height)
{
    // The limit never falls below the start size, even on a small screen: with a maximum of 9000
    // and a start of 9480, a request for 12000 gives 9480.
    height = std::min(height, std::max(mMaxFormHeight, mStartFormHeight + frameHeight()));
    setClientHeight(height - frameHeight());
}

// Only ever makes the window taller; a lower value leaves it alone, so callers can pass what they
// need without shrinking it.
void frmPricePerSqCosting::raiseFormHeightTo(int height)
{
    if (formHeight() < height)
        setFormHeight(height);
}

// Shows all rows without a limit from the screen: 40 rows of 240 give 9690. The window's own
// height is not touched.
void frmPricePerSqCosting::MakeLeftGridHeightMatchRows()
{
    place(LeftGrid, Left(LeftGrid), Top(LeftGrid), Width(LeftGrid),
          LeftGrid->RowHeight(LeftGrid->Rows() - 1) * LeftGrid->Rows() + 90);
}

void frmPricePerSqCosting::PicPriceListUpDown_Click()
{
    try {
        if (LeftGrid->Rows() < 29)
            PicPriceListUpDown->hide();
        // The two flags are kept opposite and are switched together with picture and tip.
        // Expanding lets SizeGridsandForm choose the height; compressing goes back to the start
        // height.
        if (mLeftGridCompressed) {
            SizeGridsandForm();
            PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/111")));
            mLeftGridCompressed = false;
            mLeftGridExpanded = true;
            PicPriceListUpDown->setToolTip(QStringLiteral("Compress Grid"));
            LeftGrid->setCol(0);
            LeftGrid->setRow(0);
        } else {
            CompressLeftGrid();
            PicPriceListUpDown->setPicture(QPixmap(QStringLiteral(":/bitmap/112")));
            mLeftGridExpanded = false;
            mLeftGridCompressed = true;
            PicPriceListUpDown->setToolTip(QStringLiteral("Expand Grid"));
            ZOrder(LeftGrid, 1);
            raiseFormHeightTo(mMaterialListFormHeight);
        }
        // Taken again after the switch, since sizing may have changed the material list's height.
        // At the home sizes it is 1050 + 285 + 7049 + 1000 = 9384. The next CompressLeftGrid uses
        // this value as its lower bound.
        mMaterialListFormHeight =
            Top(lblMaterialDetailCost) + Height(lblMaterialDetailCost) + Height(RightGrid) + 1000;
        raiseFormHeightTo(mMaterialListFormHeight);
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("Sub PicPriceListUpDown_Click"), QString::number(e.number()), e.description());
    }
}
