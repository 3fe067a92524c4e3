// The in-cell editors of the total-price, labour, roof-removal and profit
// grids, the worksheet's number filter and the copy buttons under the
// total-price grid.
#include "costing/frmNewPricePerSq.h"

#include "calculators/frmCalculator.h"
#include "costing/frmNewPricePerSq_cells.h"

#include "app/basErrorHandler.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"

using WorksheetCells::cellText;
using WorksheetCells::step;

// Works on the grid's current cell, so a caller sets row and column first. The box is laid over
// that cell, shifted a little left and up, and filled with the cell's text.
void frmNewPricePerSq::openEditor(TextBox *box, FlexGrid *grid, Tie &tie, int widthLess, int heightLess)
{
    setBackColor(box, toQColor(mEditBackColor.toInt()));
    place(box, Left(grid) + grid->CellLeft() - 20, Top(grid) + grid->CellTop() - 10, grid->CellWidth() - widthLess,
          grid->CellHeight() - heightLess);
    // Remembers the cell, since the grid's current cell can move on while the box still holds this
    // one's text; the later store steps go by the tie.
    tie = {grid->Row(), grid->Col()};
    box->setCellText(grid->TextMatrix(grid->Row(), grid->Col()));
    box->show();
    box->raise();
    // The window is loaded hidden, and an editor opened then takes no focus.
    if (isVisible())
        box->setFocus();
}

// Decides whether a typed key reaches the box: setting KeyAscii to 0 swallows it. Backspace (8)
// and Enter (13) pass untouched.
void frmNewPricePerSq::numbersOnly(int &KeyAscii, TextBox *box)
{
    try {
        if (KeyAscii == 8 || KeyAscii == 13)
            return;
        // Ctrl with a letter is no typed character: Ctrl+C copies, and what
        // Ctrl+V pastes comes through here, a key at a time.
        if (keys::isShortcut(KeyAscii))
            return;
        const QString text = box->Text();
        const int start = box->SelStart();
        const int length = box->SelLength();
        // The key will replace the selection, so only the text around it counts. With ".5"
        // selected in "12.50" the rest is "120", and a new point is accepted.
        const QString outside = text.left(start) + text.mid(start + length);
        if (KeyAscii == 46) {
            if (outside.contains(u'.'))
                KeyAscii = 0;
            return;
        }
        // A minus goes in only at the very start, and only when none remains outside the
        // selection.
        if (KeyAscii == 45) {
            if (start != 0 || outside.contains(u'-'))
                KeyAscii = 0;
            return;
        }
        if (KeyAscii < '0' || KeyAscii > '9') {
            // Noted before the key is zeroed, since the tip below depends on which key it was.
            const bool comma = KeyAscii == ',';
            KeyAscii = 0;
            keys::Beep();
            if (comma)
                CommaTip::show(box);
        }
        // The digits are held to the worksheet's largest number; the point and the minus have
        // returned before this.
        NumberLimit::keyFits(KeyAscii, box, {}, WorksheetCells::kWorksheetMost);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("numbersOnly") + QString::number(e.number()) + u' ' + e.description());
    }
}

// ---- total-price grid --------------------------------------------------------

void frmNewPricePerSq::GridTotalPrice_Click()
{
    if (GridTotalPrice->Col() != 1)
        ProcessGridTotalPrice(QStringLiteral("ClickKey"));
}

void frmNewPricePerSq::commitTotalPriceEditor()
{
    // The free column's rows 8 and 9 are its sum, in two forms.
    FlexGrid *g = GridTotalPrice;
    // The free column is the last one, and it is summed whichever cell the grid stands on.
    const int c = g->Cols() - 1;
    const std::optional<Currency> sum = TotalPriceColumnSum(c);
    g->setTextMatrix(g->Rows() - 3, c, sum ? Format(*sum, QStringLiteral("Fixed")) : NotWorkedOut);
    g->setTextMatrix(g->Rows() - 2, c, sum ? Format(*sum, QStringLiteral("Currency")) : NotWorkedOut);
    afterRow8(c);
}

// Runs the squares, heading and free-column editor through its four events. ClickKey opens it on
// the current cell, LeaveCell stores and unties it, LostFocus stores and hides it, Enter stores
// and reopens it on the next cell. The other cells are worked out from the price tabs and take no
// typing.
void frmNewPricePerSq::ProcessGridTotalPrice(const QString &action)
{
    FlexGrid *g = GridTotalPrice;
    const int row = g->Row();
    const int col = g->Col();
    // A roof type's heading is kept alike on the other grids. The labour grid takes it one column
    // further right, past its sheathing column. The free column's heading is not passed on, and
    // this must run after the store, as it reads the grid.
    auto headingCopy = [&] {
        if (row == 1 && col < g->Cols() - 1) {
            const QString heading = g->TextMatrix(1, col);
            GridLabor->setTextMatrix(1, col + 1, heading);
            gridProfit->setTextMatrix(1, col, heading);
            GridMaterial->setTextMatrix(1, col, heading);
        }
    };
    if (action == QLatin1String("ClickKey")) {
        step([&] {
            // True for the squares in row 9, for the headings, and for the free column except in
            // the last row, which is worked out. Rows 2 to 8 of the roof types stay closed.
            const bool opens = (row == 9 && col > 1) || !((row > 1 && col < g->Cols() - 1) || row == g->Rows() - 1);
            if (!opens)
                return;
            // The squares are typed at the right end, clear of the copy button.
            txtTotPrice->setAlignment(row == 9 || IsNumeric(g->TextMatrix(row, col)) ? Qt::AlignRight
                                                                                     : Qt::AlignLeft);
            openEditor(txtTotPrice, g, mTotTie);
        });
    } else if (action == QLatin1String("LeaveCell")) {
        // The same cells as for opening, less the corner cell at row 1, column 1, which is a
        // label.
        const bool commits = (row == 9 && col > 1)
            || !((row > 1 && col < g->Cols() - 1) || row == g->Rows() - 1 || (row == 1 && col == 1));
        if (!commits)
            return;
        step([&] {
            // Stores only when the editor was opened on this very cell; otherwise its text belongs
            // elsewhere. An emptied box leaves the cell as it was.
            if (mTotTie.row == row && mTotTie.col == col && !txtTotPrice->Text().isEmpty())
                g->setTextMatrix(row, col, cellText(txtTotPrice));
            g->setTextMatrix(row, col, Format(g->TextMatrix(row, col), QStringLiteral("Fixed")));
        });
        step([&] {
            txtTotPrice->setText(QString());
            // With the tie ended, a focus loss that follows stores nothing more.
            mTotTie = {};
        });
        step(headingCopy);
        if (col == g->Cols() - 1)
            step([&] { commitTotalPriceEditor(); });
    } else if (action == QLatin1String("LostFocus")) {
        // The grid may already stand on another cell when the focus goes, so the store uses the
        // cell the editor opened on.
        const Tie tie = mTotTie;
        step([&] {
            if (tie.set() && !txtTotPrice->Text().isEmpty())
                g->setTextMatrix(tie.row, tie.col, cellText(txtTotPrice));
        });
        step([&] { txtTotPrice->hide(); });
        step(headingCopy);
        if (tie.set() && tie.col == g->Cols() - 1)
            step([&] { commitTotalPriceEditor(); });
    } else if (action == QLatin1String("Enter")) {
        step([&] {
            // Unlike the other two stores, Enter also writes an empty text, which is how a cell is
            // blanked. Without a tie the current cell is taken.
            const Tie tie = mTotTie.set() ? mTotTie : Tie{row, col};
            g->setTextMatrix(tie.row, tie.col, cellText(txtTotPrice));
        });
        step([&] {
            // Enter moves one column to the right, first working out the bid of the column being
            // left. In the free column it stays put and redoes the sum instead.
            if (col != g->Cols() - 1) {
                SquaresTimesPricePerSquare(col);
                g->setCol(col + 1);
            } else {
                commitTotalPriceEditor();
            }
        });
        // Emptied and untied before the editor opens again, so the old text cannot land in the
        // next cell.
        step([&] {
            txtTotPrice->setText(QString());
            mTotTie = {};
        });
        step([&] {
            if (row == g->Rows() - 1)
                txtTotPrice->hide();
        });
        step([&] { GridTotalPrice_Click(); });
    }
}

void frmNewPricePerSq::txtTotPrice_KeyDown(int KeyCode)
{
    if (KeyCode == 13)
        ProcessGridTotalPrice(QStringLiteral("Enter"));
    // Covers the free column and the headings; the key press handler passes the headings by, so
    // without this a changed heading would not mark the tab.
    if ((GridTotalPrice->Col() == 10 || GridTotalPrice->Row() == 1) && WorksheetCells::marksChange(KeyCode))
        mTotalPriceDirty = true;
}

void frmNewPricePerSq::txtTotPrice_KeyPress(int &KeyAscii)
{
    // Headings are words, so the number filter must not see them.
    if (GridTotalPrice->Col() != 1 && GridTotalPrice->Row() != 1) {
        // Read before the filter, which may set the key to 0; an Esc zeroed there would no longer
        // be known as Esc and would mark the tab.
        const bool marks = WorksheetCells::marksChange(KeyAscii);
        numbersOnly(KeyAscii, txtTotPrice);
        if (marks)
            mTotalPriceDirty = true;
    }
}

void frmNewPricePerSq::txtTotPrice_Change()
{
    if (GridTotalPrice->Row() == 9)
        SquaresTimesPricePerSquare(GridTotalPrice->Col());
}

// The desk calculator has no way back into this grid: its Transfer writes
// nothing for "GridTotalPrice".
void frmNewPricePerSq::txtTotPrice_DblClick()
{
    CalculatorTarget target;
    target.mCallingForm = QStringLiteral("frmNewPricePerSq");
    target.mGrid = QStringLiteral("GridTotalPrice");
    target.mRow = qint16(GridTotalPrice->Row());
    target.mCol = qint16(GridTotalPrice->Col());
    frmCalculator::Open(target)->mPicTimesVisible = true;
}

// ---- labour, roof-removal and profit grids -------------------------------------

namespace {

struct GridMove {
    int row;
    int col;
};

// Enter walks along the row, then starts the next one at column 2, as column 1 holds labels. On
// the roof-removal grid column 5 ends the row: from row 3, column 5 it goes to row 4, column 2. On
// the last row it returns to column 2 of that same row.
GridMove nextCell(const FlexGrid *g, bool removal)
{
    const int row = g->Row();
    const int col = g->Col();
    const int last = removal ? 5 : g->Cols() - 1;
    if (col < last)
        return {row, col + 1};
    return {row < g->Rows() - 1 ? row + 1 : row, 2};
}

} // namespace

namespace {

// The pattern the three price editors share: open, leave, lose the focus
// and Enter, each store only into the cell the editor opened on.
struct PriceEditor {
    FlexGrid *grid;
    TextBox *box;
    // Makes Enter wrap after column 5 instead of at the grid's last column.
    bool removal;
    // Lets a click align the box by its cell: numbers to the right, other text to the left.
    bool rightJustify;
};

} // namespace

// The tie comes in by reference, as the row and column of the window's own tie, so clearing it
// here clears it for the window, and a tie that "open" sets is seen here at the next event. The
// steps that recompute the bid are left to the callers, except the one passed for a store on
// losing the focus.
static void runPriceEditor(frmNewPricePerSq *w, const PriceEditor &e, const QString &action,
                           const std::function<void(TextBox *, FlexGrid *)> &open, int &tieRow, int &tieCol,
                           const std::function<void()> &afterLostFocusStore)
{
    FlexGrid *g = e.grid;
    const int row = g->Row();
    const int col = g->Col();
    const bool tied = tieRow >= 0;
    auto store = [&](int r, int c) { g->setTextMatrix(r, c, cellText(e.box)); };
    if (action == QLatin1String("ClickKey")) {
        if (row == 1 || col == 1)
            return;
        step([&] {
            if (e.rightJustify)
                e.box->setAlignment(IsNumeric(g->TextMatrix(row, col)) ? Qt::AlignRight : Qt::AlignLeft);
            open(e.box, g);
        });
    } else if (action == QLatin1String("LeaveCell")) {
        if (row == 1 || col == 1)
            return;
        step([&] {
            // The box's text goes only into the cell it was opened on, and an empty box overwrites
            // nothing.
            if (tied && tieRow == row && tieCol == col && !e.box->Text().isEmpty())
                store(row, col);
        });
        step([&] {
            // Must follow the store above: it drops both the cell and the text that store needs.
            tieRow = tieCol = -1;
            e.box->setText(QString());
        });
    } else if (action == QLatin1String("LostFocus")) {
        step([&] {
            if (tied && !e.box->Text().isEmpty()) {
                store(tieRow, tieCol);
                // Runs only when something was stored, so passing through an empty editor
                // recomputes nothing.
                if (afterLostFocusStore)
                    afterLostFocusStore();
            }
        });
        step([&] { e.box->hide(); });
    } else if (action == QLatin1String("Enter")) {
        // Stores even an empty text, so Enter can blank a price. The tie ends before the cell
        // moves, so a leave step set off by the move stores nothing a second time.
        step([&] {
            if (tied)
                store(tieRow, tieCol);
            else
                store(row, col);
            tieRow = tieCol = -1;
        });
        step([&] {
            const GridMove next = nextCell(g, e.removal);
            g->setRow(next.row);
            g->setCol(next.col);
        });
        // The box still holds the old text here; opening it on the new cell replaces that and sets
        // the new tie.
        step([&] { open(e.box, g); });
        (void)w;
    }
}

void frmNewPricePerSq::ProcessLaborGrid(const QString &action)
{
    auto open = [this](TextBox *box, FlexGrid *g) {
        const int row = g->Row(), col = g->Col();
        if (row == 1 || col == 1)
            return;
        // Repeated here because Enter opens the next cell directly, without the alignment the
        // click branch does.
        box->setAlignment(IsNumeric(g->TextMatrix(row, col)) ? Qt::AlignRight : Qt::AlignLeft);
        openEditor(box, g, mLaborTie, 10, 5);
    };
    // After a store on losing the focus the whole labour row is taken over again: the laying
    // labour first, then the sum with sheathing in its place, and the column totals last.
    runPriceEditor(this, {GridLabor, txtLabor, false, true}, action, open, mLaborTie.row, mLaborTie.col, [this] {
        CopyLaborPriceToTotalPrice();
        if (ckSheathing->Value() == 1)
            AddOSBLaborToLayLabor();
        AddUpTotalPriceColumns();
    });
}

void frmNewPricePerSq::ProcessGridRoofRemoval(const QString &action)
{
    auto open = [this](TextBox *box, FlexGrid *g) {
        if (g->Row() == 1 || g->Col() == 1)
            return;
        openEditor(box, g, mRemovalTie);
    };
    // No recompute is passed: the key and focus handlers of the removal box copy the tear-off
    // price themselves.
    runPriceEditor(this, {GridRoofRemoval, txtRemoval, true, false}, action, open, mRemovalTie.row,
                   mRemovalTie.col, {});
}

void frmNewPricePerSq::ProcessGridProfit(const QString &action)
{
    auto open = [this](TextBox *box, FlexGrid *g) {
        if (g->Row() == 1 || g->Col() == 1)
            return;
        openEditor(box, g, mProfitTie);
    };
    // No recompute is passed here either; txtProfit_Change carries the profit figures into the
    // bid.
    runPriceEditor(this, {gridProfit, txtProfit, false, false}, action, open, mProfitTie.row, mProfitTie.col, {});
}

void frmNewPricePerSq::txtLabor_Change()
{
    // The order matters: the sheathing step overwrites the row this one fills, and the totals read
    // whichever stands there.
    CopyLaborPriceToTotalPrice();
    if (ckSheathing->Value() == 1)
        AddOSBLaborToLayLabor();
    AddUpTotalPriceColumns();
}

void frmNewPricePerSq::txtLabor_LostFocus()
{
    // The cell edited is noted before the store step runs; the grid's current cell serves only
    // when no editor was tied.
    const int row = mLaborTie.set() ? mLaborTie.row : GridLabor->Row();
    const int col = mLaborTie.set() ? mLaborTie.col : GridLabor->Col();
    ProcessLaborGrid(QStringLiteral("LostFocus"));
    // Column 2 is the sheathing labour, which enters all eight roof types, so a change there needs
    // every total redone. From column 3 on only one roof type is touched.
    if (col == 2) {
        if (ckSheathing->Value() == 1) {
            AddOSBLaborToLayLabor();
            AddUpTotalPriceColumns();
        }
    } else if (col >= 3) {
        step([&] { UdateOneColumnTotalPriceFromLabor(row, col); });
    }
}

void frmNewPricePerSq::txtRemoval_KeyDown(int KeyCode)
{
    if (KeyCode != 13)
        return;
    ProcessGridRoofRemoval(QStringLiteral("Enter"));
    // Must come after the store above, as the price is read back from the grid. Without tear-off
    // the removal prices do not enter the bid.
    if (ckTearoff->Value() == 1) {
        CopyTearOffPriceToTotalPrice();
        AddUpTotalPriceColumns();
    }
}

void frmNewPricePerSq::txtRemoval_LostFocus()
{
    ProcessGridRoofRemoval(QStringLiteral("LostFocus"));
    if (ckTearoff->Value() == 1) {
        CopyTearOffPriceToTotalPrice();
        AddUpTotalPriceColumns();
    }
}

// Rows 5 and 6 go over to the same rows of the bid, whichever options are set. Rows 2 to 4 are the
// three profit cases, of which CopyProfitToTotalPrice picks the one the options call for.
void frmNewPricePerSq::txtProfit_Change()
{
    const int row = gridProfit->Row();
    if (row == 5 || row == 6)
        CopyOverHeadCleanUpToTotalPrice();
    else if (row >= 2 && row <= 4)
        CopyProfitToTotalPrice();
    // Emptying the box, as leaving a cell does, adds nothing up.
    if (!gridProfit->TextMatrix(row, 2).isEmpty() && !txtProfit->Text().isEmpty())
        AddUpTotalPriceColumns();
}

// ---- copy buttons ----------------------------------------------------------------

// Over a squares cell a button keeps beside the squares
// (MoneyColumns::buttonBesideText), and the columns fit that room
// (fitTotalPriceColumns). The free column's row holds its sum, not squares:
// its button lies over the cell as designed, the cell's left less 25 twips
// without the grid's own left, 10 twips up and 20 twips narrower, cut to its
// own cell.
QRect frmNewPricePerSq::bottomRowButtonAt(const QRect &cell, bool squares) const
{
    if (squares)
        return MoneyColumns::buttonBesideText(GridTotalPrice, cell);
    const QRect at(cell.x() - 25, Top(GridTotalPrice) + cell.y() - 10, cell.width() - 20, cell.height());
    // Cutting to the cell takes off what the shift pushes out. With the grid's left at 100 and a
    // cell at 5000, 1200 wide, the button would start at 4975 and be 1180 wide; its cell starts at
    // 5100, so 1055 remain.
    return at & cell.translated(Left(GridTotalPrice), Top(GridTotalPrice));
}

void frmNewPricePerSq::PutButtonsBottomRow()
{
    int line = 0;
    try {
        line = 10;
        // The squares at their cells' right ends, beside the buttons.
        MoneyColumns::alignBesideButtons(GridTotalPrice, 9, 2, GridTotalPrice->Cols() - 1);
        GridTotalPrice->setCol(1);
        for (int i = 0; i <= 8; ++i) {
            line = 20;
            // Creates the button after this one, so the first must already exist when the loop
            // begins. On later calls the list is long enough and nothing is loaded.
            if (cmdBottomRow.size() <= i + 1)
                ClikpadButton::Load(cmdBottomRow, i + 1);
            line = 30;
            GridTotalPrice->setRow(9);
            // The cell measures below are those of the current cell, so row and column are set
            // first. The grid is left standing on the last button's cell.
            GridTotalPrice->setCol(i + 2);
            const bool squares = i + 2 < GridTotalPrice->Cols() - 1;
            line = 40;
            ClikpadButton *b = cmdBottomRow[i];
            const QRect at = bottomRowButtonAt(QRect(GridTotalPrice->CellLeft(), GridTotalPrice->CellTop(),
                                                     GridTotalPrice->CellWidth(), GridTotalPrice->CellHeight()),
                                               squares);
            place(b, at.x(), at.y(), at.width(), at.height());
            line = 50;
            b->show();
            b->raise();
        }
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub PutButtonsBottomRow"), QStringLiteral("Sub PutButtonsBottomRow"), line,
                   e.number(), e.description());
    }
    for (int i = 0; i < cmdBottomRow.size(); ++i) {
        // Old connections go first: this can run more than once, and a button connected twice
        // would copy its price twice per click.
        disconnect(cmdBottomRow[i], &ClikpadButton::Click, this, nullptr);
        connect(cmdBottomRow[i], &ClikpadButton::Click, this, [this, i] { cmdBottomRow_Click(i); });
    }
}

void frmNewPricePerSq::SetToolTipsBottomRow()
{
    // During loading the prices are still being filled in.
    if (mLoading)
        return;
    int line = 0;
    try {
        for (int i = 0; i <= 8 && i < cmdBottomRow.size(); ++i) {
            line = 10 * (i + 1);
            // Button 0 belongs to column 2, the first roof type, and button 8 to column 10.
            const int c = i + 2;
            if (!IsFigure(GridTotalPrice->TextMatrix(8, c))) {
                cmdBottomRow[i]->setToolTipText(QStringLiteral("The price per square for ")
                                                + GridTotalPrice->TextMatrix(1, c)
                                                + QStringLiteral(" is not worked out:\r\na figure it is worked "
                                                                 "out from is no number"));
                continue;
            }
            cmdBottomRow[i]->setToolTipText(QStringLiteral("Copy ") + GridTotalPrice->TextMatrix(8, c)
                                            + QStringLiteral(" per square for ") + GridTotalPrice->TextMatrix(1, c)
                                            + QStringLiteral("\r\nTo Job Cost"));
        }
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub SetToolTipsBottomRow"), QStringLiteral("Sub SetToolTipsBottomRow"), line,
                   e.number(), e.description());
    }
}

// Successive clicks fill two places of the job in turn: the first puts its price into row 10 and
// its name into row 13, the second uses rows 14 and 15, and the third starts over at row 10.
void frmNewPricePerSq::cmdBottomRow_Click(int Index)
{
    try {
        // The count stands at 2 after the second copy and is set back only at the next click.
        if (mBottomRowClicks > 1)
            mBottomRowClicks = 0;
        const int priceRow = mBottomRowClicks == 0 ? 10 : 14;
        const int nameRow = mBottomRowClicks == 0 ? 13 : 15;
        const int c = Index + 2;
        auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
        if (!desk)
            return;
        // A price per square not worked out puts nothing into the job.
        if (!IsFigure(GridTotalPrice->TextMatrix(8, c)))
            return;
        // The price goes over as a plain number, so 150.00 arrives as 150.
        desk->Grid->setTextMatrix(priceRow, 2, CStr(Val(GridTotalPrice->TextMatrix(8, c))));
        desk->Grid->setTextMatrix(nameRow, 4, GridTotalPrice->TextMatrix(1, c));
        // Counted only once both cells are written: a click that returned early above leaves the
        // same place waiting for the next one.
        ++mBottomRowClicks;
        // Runs last, when the job's grid already holds the new price.
        desk->TotalPrice();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("Sub cmdBottomRow_Click"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub cmdBottomRow_Click"), 0);
    }
}
