// The felt and material grids of the "Material Prices" tab: felt prices per
// square from roll prices, the felt chosen for each roof type, and the
// material totals that reach the total-price grid.
#include "costing/frmNewPricePerSq.h"

#include "calculators/frmCalculatorPricePerSq.h"
#include "estimate/TEGDESK.h"
#include "costing/frmNewPricePerSq_cells.h"

#include "app/basErrorHandler.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "ui/NumberLimit.h"

#include <cmath>

using WorksheetCells::cellText;
using WorksheetCells::materialCellText;
using WorksheetCells::step;

namespace {

const QString Fixed = QStringLiteral("Fixed");


// The pictures follow the felt rows: felt row 2 has bitmap 218, row 3 has 219, and so on up to row
// 9 with 225. UpdateLettersInColumns and LoadlettersFromSavedGrid must agree on this offset.
QImage letter(int bitmap)
{
    return QImage(QStringLiteral(":/bitmap/%1").arg(bitmap));
}

// Material rows that never open txtMaterialPrice. Rows 2, 5 and 7 are the ones Enter walks
// through. Row 0 is not listed here, so callers that must exclude it test for it themselves.
bool noEditorRow(int row)
{
    return row == 1 || row == 3 || row == 4 || row == 6 || row == 8;
}

} // namespace

// Works on the grid's current row, and only while the current column is 3 or 4. Column 5 becomes
// column 4 divided by column 3: 30 over 2 squares gives 15.00. An empty figure or a zero divisor
// leaves column 5 empty.
void frmNewPricePerSq::DivideFelts()
{
    FlexGrid *g = GridFelts;
    const int r = g->Row();
    const int c = g->Col();
    if (c != 3 && c != 4)
        return;
    const QString perRoll = g->TextMatrix(r, 4);
    const QString squares = g->TextMatrix(r, 3);
    if (perRoll.isEmpty() || squares.isEmpty()) {
        g->setTextMatrix(r, 5, QString());
        return;
    }
    // The division runs before the divisor is tested. In floating point a zero divisor yields
    // infinity or NaN, which the check below turns into an empty cell.
    const double divisor = Val(squares);
    const double quotient = Val(perRoll) / divisor;
    if (divisor == 0 || !std::isfinite(quotient)) {
        g->setTextMatrix(r, 5, QString());
        return;
    }
    // The plain text goes in first because a zero quotient keeps it; other results are overwritten
    // with the fixed format.
    g->setTextMatrix(r, 5, CStr(quotient));
    if (quotient != 0)
        g->setTextMatrix(r, 5, Format(quotient, Fixed));
}

// One cell's editing cycle: ClickKey ties txtFelt to the current cell, LostFocus stores the text
// and hides the box, Enter stores it and moves on. Row 1 and the columns after 4, which include
// the computed price, are left alone.
void frmNewPricePerSq::ProcessGridFelts(const QString &action)
{
    FlexGrid *g = GridFelts;
    const int r = g->Row();
    const int c = g->Col();
    if (r == 1 || c > 4)
        return;
    if (action == QLatin1String("ClickKey")) {
        step([&] { openEditor(txtFelt, g, mFeltTie); });
    } else if (action == QLatin1String("LostFocus")) {
        // The tie is kept here, unlike under Enter, and an emptied box empties the cell.
        step([&] {
            if (mFeltTie.set())
                g->setTextMatrix(mFeltTie.row, mFeltTie.col, cellText(txtFelt));
        });
        step([&] { txtFelt->hide(); });
    } else if (action == QLatin1String("Enter")) {
        // The tie is dropped before the grid moves, so the text just stored cannot be written into
        // the next cell by txtFelt_Change.
        step([&] {
            const Tie tie = mFeltTie.set() ? mFeltTie : Tie{r, c};
            g->setTextMatrix(tie.row, tie.col, cellText(txtFelt));
            mFeltTie = {};
        });
        // Enter goes across columns 1 to 4 and then down: from row 2, column 4 it goes to row 3,
        // column 1. On the last row it returns to column 1 of the same row.
        step([&] {
            if (c >= 1 && c <= 3) {
                g->setCol(c + 1);
            } else if (c == 4) {
                g->setCol(1);
                if (r < g->Rows() - 1)
                    g->setRow(r + 1);
            }
        });
        // The nested call reads Row and Col afresh, so the editor opens on the cell just reached.
        step([&] { ProcessGridFelts(QStringLiteral("ClickKey")); });
    }
}

// Every roof type that uses felt row r follows its new price at once.
static void followFelt(frmNewPricePerSq *w, int r)
{
    // Row 0 of the material grid holds, for each roof type in columns 2 to 9, the number of its
    // felt row. An empty cell counts as 0.
    for (int i = 2; i <= 9; ++i) {
        if (std::nearbyint(Val(w->GridMaterial->TextMatrix(0, i))) != r)
            continue;
        w->GridMaterial->setTextMatrix(4, i, Format(Val(w->GridFelts->TextMatrix(r, 5)), Fixed));
        // UpdateOneMaterialColumn returns at once while the grid's current column is 1, so the
        // grid has to be moved to the column first. It stays on the last column that matched.
        w->GridMaterial->setCol(i);
        w->UpdateOneMaterialColumn(i);
    }
}

void frmNewPricePerSq::txtFelt_Change()
{
    FlexGrid *g = GridFelts;
    if (!mFeltTie.set())
        return;
    // DivideFelts must come before followFelt, which copies the price it leaves in column 5. The
    // window title shows the cell's text as it is typed.
    step([&] {
        g->setTextMatrix(mFeltTie.row, mFeltTie.col, cellText(txtFelt));
        DivideFelts();
        setWindowTitle(g->TextMatrix(mFeltTie.row, mFeltTie.col));
        if (mFeltTie.col == 3 || mFeltTie.col == 4)
            followFelt(this, mFeltTie.row);
    });
}

void frmNewPricePerSq::txtFelt_Validate(bool &Cancel)
{
    Q_UNUSED(Cancel);
    const int r = GridFelts->Row();
    const int c = GridFelts->Col();
    ProcessGridFelts(QStringLiteral("LostFocus"));
    step([&] {
        DivideFelts();
        if (c == 3 || c == 4)
            followFelt(this, r);
    });
}

// The list starts at felt row 2, so list item k stands for felt row k + 2. cboFelt_Click and
// UpdateLettersInColumns count on that.
void frmNewPricePerSq::LoadFeltCombo()
{
    FlexGrid *g = GridMaterial;
    place(cboFelt, Left(g) + g->CellLeft(), Top(g) + g->CellTop() - 20, g->CellWidth(), Height(cboFelt));
    cboFelt->setText(g->TextMatrix(g->Row(), g->Col()));
    cboFelt->show();
    cboFelt->raise();
    cboFelt->Clear();
    for (int r = 2; r < GridFelts->Rows(); ++r)
        cboFelt->AddItem(GridFelts->TextMatrix(r, 1));
}

// Row 4 takes its value from the felt list instead of typing. Other cells, and row 4 in column 1,
// go to ProcessGridMaterial, which decides whether an editor opens.
void frmNewPricePerSq::GridMaterial_Click()
{
    if (GridMaterial->Row() == 4 && GridMaterial->Col() > 1) {
        LoadFeltCombo();
        cboFelt->setText(QStringLiteral("Felts"));
        return;
    }
    ProcessGridMaterial(QStringLiteral("ClickKey"));
}

// The felt names are longer than a cell: the box widens while its list is
// open, by the same 650 twips however often the list drops down.
void frmNewPricePerSq::cboFelt_DropDown()
{
    place(cboFelt, Left(cboFelt), Top(cboFelt), GridMaterial->CellWidth() + 650, Height(cboFelt));
}

void frmNewPricePerSq::cboFelt_Click()
{
    const int k = cboFelt->ListIndex();
    if (k < 0)
        return;
    const int c = GridMaterial->Col();
    // Picking item 3 copies the price of felt row 5, stores 5 in row 0 and shows bitmap 221. The
    // price has to be in the cell before the column is totalled, and the column totalled before
    // the total-price grid is added up.
    step([&] {
        GridMaterial->setTextMatrix(GridMaterial->Row(), c, GridFelts->TextMatrix(k + 2, 5));
        cboFelt->hide();
        UpdateLettersInColumns(k);
        // The felt of a roof type is kept in the file: the close asks about it.
        mFeltMaterialDirty = true;
        UpdateOneMaterialColumn(c);
        AddUpTotalPriceColumns();
    });
}

// The number in row 0 is what followFelt and LoadlettersFromSavedGrid later use to find the felt.
// The picture goes to the current cell, so the grid must still stand on the felt cell.
void frmNewPricePerSq::UpdateLettersInColumns(int index)
{
    GridMaterial->setTextMatrix(0, GridMaterial->Col(), QString::number(index + 2));
    GridMaterial->setCellPicture(letter(index + 218));
    GridMaterial->setCellPictureAlignment(FlexGridModel::RightCenter);
}

// Rebuilds row 4 from the felt numbers in row 0, so prices come from the felt grid as it is now.
// It moves the current cell, ending on row 4, column 9, and does not recompute totals.
void frmNewPricePerSq::LoadlettersFromSavedGrid()
{
    int line = 0;
    try {
        for (int i = 2; i <= 9; ++i) {
            // Tells the error report which column failed: 40 means column 4. An error ends the
            // loop, so the columns after it are not restored.
            line = 10 * i;
            const double value = Val(GridMaterial->TextMatrix(0, i));
            const int n = int(std::nearbyint(value));
            GridMaterial->setRow(4);
            GridMaterial->setCol(i);
            // A number that names no felt row means no felt for that roof type.
            if (n < 2 || n > 9) {
                GridMaterial->setTextMatrix(4, i, QString());
                GridMaterial->setCellPicture(QImage());
                continue;
            }
            GridMaterial->setTextMatrix(4, i, GridFelts->TextMatrix(n, 5));
            GridMaterial->setCellPicture(letter(n + 216));
            GridMaterial->setCellPictureAlignment(FlexGridModel::RightCenter);
        }
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("LoadlettersFromSavedGrid"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("LoadlettersFromSavedGrid"), line);
    }
}

// Computed as the whole-grid material totals compute a column.
void frmNewPricePerSq::UpdateOneMaterialColumn(int col)
{
    if (GridMaterial->Col() == 1)
        return;
    step([&] {
        TotalMaterialColumn(col);
        if (col > 9)
            return;
        const QString total = GridMaterial->TextMatrix(8, col);
        GridTotalPrice->setTextMatrix(2, col, IsFigure(total) ? CStr(Val(total)) : NotWorkedOut);
        TotalUpOneTotalPriceColumn(col);
    });
}

void frmNewPricePerSq::ProcessGridMaterial(const QString &action)
{
    FlexGrid *g = GridMaterial;
    const int r = g->Row();
    const int c = g->Col();
    auto tiedHere = [&] { return mMaterialTie.row == r && mMaterialTie.col == c; };
    if (action == QLatin1String("ClickKey")) {
        if (noEditorRow(r)) {
            // With the tie gone, a later LostFocus has no cell to write the box's text to.
            step([&] {
                mMaterialTie = {};
                txtMaterialPrice->setText(QString());
            });
            return;
        }
        step([&] { cboFelt->hide(); });
        step([&] { openEditor(txtMaterialPrice, g, mMaterialTie); });
    } else if (action == QLatin1String("LeaveCell")) {
        if (r == 0 || noEditorRow(r))
            return;
        // Text is stored only if the box is tied to the very cell being left. This comes before
        // the next step, which empties the box.
        step([&] {
            if (tiedHere())
                g->setTextMatrix(r, c, materialCellText(txtMaterialPrice, g->TextMatrix(r, c), r, c));
        });
        step([&] {
            mMaterialTie = {};
            txtMaterialPrice->setText(QString());
        });
    } else if (action == QLatin1String("LostFocus")) {
        // An empty box leaves the cell as it was, unlike in the felt grid. The tie survives, so a
        // following Enter still finds its cell.
        step([&] {
            if (mMaterialTie.set() && !txtMaterialPrice->Text().isEmpty())
                g->setTextMatrix(mMaterialTie.row, mMaterialTie.col,
                                 materialCellText(txtMaterialPrice, g->TextMatrix(mMaterialTie.row, mMaterialTie.col),
                                                  mMaterialTie.row, mMaterialTie.col));
        });
        step([&] { txtMaterialPrice->hide(); });
    } else if (action == QLatin1String("Enter")) {
        step([&] {
            const Tie tie = mMaterialTie.set() ? mMaterialTie : Tie{r, c};
            g->setTextMatrix(tie.row, tie.col, materialCellText(txtMaterialPrice, g->TextMatrix(tie.row, tie.col), tie.row, tie.col));
            mMaterialTie = {};
            // The next cell's editor opens quietly: the column totals here.
            UpdateOneMaterialColumn(c);
        });
        // Enter visits rows 2, 5 and 7, then row 2 of the next column: row 7, column 4 leads to
        // row 2, column 5. In column 9 it goes back to row 2 of the same column.
        step([&] {
            if (r == 2) {
                g->setRow(5);
            } else if (r == 5) {
                g->setRow(7);
            } else if (r == 7) {
                g->setRow(2);
                if (c < 9)
                    g->setCol(c + 1);
            }
        });
        step([&] { GridMaterial_Click(); });
    }
}

// Relies on Row and Col still naming the cell being left. Row 6 is set to "None" here because the
// LeaveCell action below returns early for that row.
void frmNewPricePerSq::GridMaterial_LeaveCell()
{
    const int r = GridMaterial->Row();
    const int c = GridMaterial->Col();
    step([&] {
        if (r == 2 && mMaterialTie.row == r && mMaterialTie.col == c)
            GridMaterial->setTextMatrix(r, c, materialCellText(txtMaterialPrice, GridMaterial->TextMatrix(r, c), r, c));
        if (r == 6 && !mAddTax)
            GridMaterial->setTextMatrix(r, c, QStringLiteral("None"));
    });
    ProcessGridMaterial(QStringLiteral("LeaveCell"));
}

// Totals follow each change of the box, but this handler does not itself write the cell; that is
// left to LeaveCell, LostFocus and Enter.
void frmNewPricePerSq::txtMaterialPrice_Change()
{
    if (GridMaterial->Col() != 1)
        UpdateOneMaterialColumn(GridMaterial->Col());
}

void frmNewPricePerSq::txtMaterialPrice_KeyPress(int &KeyAscii)
{
    // The key is judged as pressed, before numbersOnly receives the same variable and may change
    // it.
    const bool marks = WorksheetCells::marksChange(KeyAscii);
    if (GridMaterial->Col() != 1 && GridMaterial->Row() != 1)
        numbersOnly(KeyAscii, txtMaterialPrice);
    if (marks)
        mFeltMaterialDirty = true;
}

void frmNewPricePerSq::txtMaterialPrice_LostFocus()
{
    // The tied column is preferred because the grid may already stand on another cell when the box
    // loses focus.
    const int c = mMaterialTie.set() ? mMaterialTie.col : GridMaterial->Col();
    ProcessGridMaterial(QStringLiteral("LostFocus"));
    UpdateOneMaterialColumn(c);
}

void frmNewPricePerSq::txtMaterialPrice_DblClick()
{
    CalculatorTarget target;
    target.mGrid = QStringLiteral("GridTotalPrice");
    target.mRow = qint16(GridMaterial->Row());
    target.mCol = qint16(GridMaterial->Col());
    // The roof type over the column and the row's label.
    target.mCellName = GridMaterial->TextMatrix(1, GridMaterial->Col()).trimmed() + QStringLiteral(", ")
        + GridMaterial->TextMatrix(GridMaterial->Row(), 1).trimmed();
    frmCalculatorPricePerSq::Open(target);
}

// Returns false when the result is not meant for an editable cell of this grid. A figure refused
// by the limit still returns true: it was addressed here, but nothing is written.
bool frmNewPricePerSq::receiveCalculatorResult(const QString &grid, int row, int col, const QString &text)
{
    FlexGrid *g = GridMaterial;
    if (grid != QLatin1String("txtMaterialPrice") || row < 2 || row >= g->Rows() || noEditorRow(row) || col < 2
        || col >= g->Cols())
        return false;
    if (!NumberLimit::accept(NumberLimit::valueOf(text), WorksheetCells::kWorksheetMost))
        return true;
    // The figure goes to the cell the calculator names. A cell the user went
    // to since is left as a click elsewhere leaves it, its typing kept.
    const bool tiedElsewhere = mMaterialTie.set() && (mMaterialTie.row != row || mMaterialTie.col != col);
    // The cell being left is stored and totalled while the grid still stands on it; only then does
    // the grid move and the box get tied to the target. If the grid is already on the target with
    // no tie, Enter falls back to the current cell.
    if (g->Row() != row || g->Col() != col || tiedElsewhere) {
        const int left = g->Col();
        GridMaterial_LeaveCell();
        UpdateOneMaterialColumn(left);
        g->setRow(row);
        g->setCol(col);
        ProcessGridMaterial(QStringLiteral("ClickKey"));
    }
    txtMaterialPrice->setText(text);
    // A transferred price is kept or dropped as a typed one is: the close asks.
    mFeltMaterialDirty = true;
    // Enter stores and totals the figure, then moves on as after typing: a result for row 5 leaves
    // the editor open on row 7.
    ProcessGridMaterial(QStringLiteral("Enter"));
    if (IsFormLoaded(QStringLiteral("TEGDESK")))
        Forms::get<TEGDESK>()->TotalPrice();
    return true;
}
