// The job-cost grid: layout, cell pictures, the floating cell editors, the
// material units and the price rows.
#include "estimate/TEGDESK.h"

#include "calculators/RoofPlan.h"
#include "app/ProgramPicture.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "costing/frmNewPricePerSq.h"
#include "estimate/CommaTip.h"
#include "estimate/JobCostCells.h"
#include "estimate/basEveryProject.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"

#include <cmath>
#include <utility>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopedValueRollback>

using JobCostCells::fixedOrEmpty;
using JobCostCells::number;
using JobCostCells::reformatFixed;

namespace {

// Packs red into the low byte, green into the next and blue into the third: rgb(245, 245, 199) is
// 245 + 62720 + 13041664 = 13104629. Swapping the arguments would swap red and blue on screen.
constexpr int rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int kBlue = rgb(0, 0, 255);
constexpr int kWhite = rgb(255, 255, 255);
constexpr int kYellow = rgb(245, 245, 199);
constexpr int kEditorGrey = rgb(224, 224, 224);
constexpr int kHighlightGrey = rgb(230, 230, 230);
constexpr int kEnter = 13;
constexpr int kUp = 38;
constexpr int kDown = 40;

// The name under which this code's errors are reported and logged, and which ProcessGrid puts in
// its own message.
const QString kModule = QStringLiteral("TEGDESK");

// A recalculation runs every statement; one that fails is passed over.
template <typename F>
void step(F &&f)
{
    // Only an AppError is swallowed; any other exception goes on to the caller. What f did before
    // it threw stays done, so statements that must stand or fall apart need a step each.
    try {
        f();
    } catch (const AppError &) {
    }
}

// The pictures come back after every clear: read once a run.
QImage cellBitmap(int id)
{
    // The reference points into the hash, so filling it also fills the cache. A picture that could
    // not be read stays null there and is tried again on the next call, while the caller gets
    // ResourceNotFound each time.
    static QHash<int, QImage> read;
    QImage &picture = read[id];
    if (picture.isNull())
        picture = ProgramPicture::read(QStringLiteral("bitmap/") + QString::number(id));
    if (picture.isNull())
        Raise(ErrNo::ResourceNotFound);
    return picture;
}

// Formats one cell without moving the grid's current cell for good.
template <typename F>
void formatCell(FlexGrid *grid, int row, int col, F &&f)
{
    // The cell setters work on the grid's current cell, so the row and column are moved to the
    // target, f runs, and the old position is put back. f must leave the selection alone and
    // format only the current cell.
    const int r = grid->Row();
    const int c = grid->Col();
    grid->setRow(row);
    grid->setCol(col);
    f();
    grid->setRow(r);
    grid->setCol(c);
}

// The pointing hand over the picture cells.
QCursor handCursor()
{
    // Drawn in code on a transparent 32 by 32 pixmap. The finger spans x 10 to 14 from y 1, so the
    // hot spot (12, 1) is the middle of its tip; moving the finger means moving the hot spot with
    // it.
    QPixmap hand(32, 32);
    hand.fill(Qt::transparent);
    QPainter p(&hand);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(10, 1, 4, 14, 2, 2);           // pointing finger
    p.drawRoundedRect(8, 12, 14, 12, 3, 3);          // fist
    p.drawLine(14, 12, 14, 17);
    p.drawLine(18, 12, 18, 17);
    // The painter has to let go of the pixmap before the cursor is made from it.
    p.end();
    return QCursor(hand, 12, 1);
}

// Indexed by grid column: the empty first entry stands for column 0, which gets no heading, so
// that entry c belongs to column c.
const QStringList kHeadings{QString(), QStringLiteral("           Material"),
                            QStringLiteral("      Units"), QStringLiteral(" Divisor"),
                            QStringLiteral("   Description")};
// Indexed by row less 9: entry 0 is row 9 and entry 6 is row 15. The other methods address these
// rows by number, so the order here has to match the rows they calculate.
const QStringList kPriceLabels{QStringLiteral("Total Squares"), QStringLiteral("Bid price per square"),
                               QStringLiteral("Bid Price"), QStringLiteral("Extras"),
                               QStringLiteral("Total Bid $"), QStringLiteral("Optional Price Per Sq"),
                               QStringLiteral("Total Optional Price")};

} // namespace

// ---- layout --------------------------------------------------------------

void TEGDESK::OrderGrid()
{
    // Carries the number of the last step begun, so the report and the log can tell where an error
    // arose. It has to be set before the work it names.
    int line = 0;
    try {
        line = 10;
        // The editors float over cells by position, so those left open would stand over the wrong
        // place once rows and widths change.
        txtOne->setVisible(false);
        txtColTwo->setVisible(false);
        txtColThree->setVisible(false);
        line = 20;
        // Row 0 is the heading, rows 1 to 8 the materials and rows 9 to 15 the price rows. These
        // limits are written out as numbers in the handlers below, so a changed row count means
        // going through them all.
        Grid->setRows(16);
        Grid->setCols(5);
        line = 30;
        for (int c = 0; c <= 4; ++c)
            formatCell(Grid, 0, c, [this] {
                Grid->setCellBackColor(kBlue);
                Grid->setCellForeColor(kWhite);
                Grid->setCellFontBold(true);
            });
        line = 40;
        for (int c = 1; c <= 4; ++c)
            Grid->setTextMatrix(0, c, kHeadings[c]);
        for (int r = 9; r <= 15; ++r)
            Grid->setTextMatrix(r, 1, kPriceLabels[r - 9]);
        line = 50;
        const int widths[] = {1, 1800, 1000, 740, 1360};
        for (int c = 0; c <= 4; ++c)
            Grid->setColWidth(c, widths[c]);
        fitJobCostColumns();
        line = 60;
        paintEditableCells(kYellow);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Private Sub OrderGri"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Private Sub OrderGrid"), line);
    }
}

// The cells the user may type into.
void TEGDESK::paintEditableCells(int color)
{
    // The painted cells are those for which Grid_Click opens an editor: columns 1 and 3 in the
    // material rows, column 4 in every row below the heading, and column 2 only for the bid price,
    // the extras and the optional price. Keep the two in step, or a yellow cell will not take
    // typing.
    auto paint = [&](int row, int col) {
        formatCell(Grid, row, col, [&] { Grid->setCellBackColor(color); });
    };
    for (int r = 1; r <= 8; ++r)
        paint(r, 1);
    for (int r = 1; r <= 8; ++r)
        paint(r, 3);
    for (int r = 1; r <= 15; ++r)
        paint(r, 4);
    for (int r : {10, 12, 14})
        paint(r, 2);
}

// Puts the built-in set of materials, labels, divisors and descriptions into the grid and unticks
// both rake options. It writes text only: no units or totals are worked out here, so a caller that
// wants them current has to recalculate afterwards.
void TEGDESK::OldDivisionNumbers()
{
    int line = 0;
    try {
        line = 10;
        ckRidgeOnRakes->setValue(0);
        ckStarterOnRakes->setValue(0);
        line = 20;
        const QStringList materials{"Shingles", "RidgeGlass", "Roll Starter", "Felt- 15lb",
                                    "Valley metal", "Plywood-OSB", "Nosing Eaves", "Nosing Rakes"};
        for (int r = 1; r <= 8; ++r)
            Grid->setTextMatrix(r, 1, materials[r - 1]);
        line = 30;
        const QStringList labels{"Total Squares", "Bid Price Per Sq", "Bid Price $", "Extras $",
                                 "Total Bid $", "Optional Price Per Sq", "Total Optional Price"};
        for (int r = 9; r <= 15; ++r)
            Grid->setTextMatrix(r, 1, labels[r - 9]);
        line = 40;
        // How much one unit covers, in the measure of its row: 2400 square feet of felt over 400
        // gives 6 rolls, and 100 feet of eaves over 10 gives 10 pieces. The entries run parallel
        // to the materials above and the descriptions below.
        const int divisors[] = {100, 33, 36, 400, 10, 32, 10, 10};
        for (int r = 1; r <= 8; ++r)
            Grid->setTextMatrix(r, 3, QString::number(divisors[r - 1]));
        line = 50;
        const QStringList descriptions{"Squares", "33-ft-Bundle", "36-ft-Roll", "4-sq-Roll",
                                       "10-ft-Sheet", "4 X 8 Sheet", "10-ft-Piece", "10-Ft-Piece"};
        for (int r = 1; r <= 8; ++r)
            Grid->setTextMatrix(r, 4, descriptions[r - 1]);
        // Column 4 of the price rows can be typed into as well, so notes left there are emptied
        // along with the rest.
        for (int r = 9; r <= 15; ++r)
            Grid->setTextMatrix(r, 4, QString());
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub OldDivisionNumbers "), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub OldDivisionNumbers"), line);
    }
}

// Restores the clickable pictures and then leaves the heading as the current row. A picture that
// cannot be read arrives here as an AppError and is reported with step 10.
void TEGDESK::AddFromResource()
{
    int line = 0;
    try {
        line = 10;
        PutCellPicturesBack();
        line = 40;
        Grid->setRow(0);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub AddFromResource"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub AddFromResource"), line);
    }
}

// An empty image takes the picture out of its cell. The rows are the same three that
// PutCellPicturesBack fills, and the click actions in ProcessGrid go by row, not by picture.
void TEGDESK::RemoveCellpictures()
{
    for (int r : {10, 12, 14})
        formatCell(Grid, r, 3, [this] { Grid->setCellPicture(QImage()); });
}

// Rows 10 and 14 share one picture because both open the price-per-square panel; row 12 has its
// own because it opens the calculator for extras. The lambda takes id by an explicit copy, since a
// C++17 lambda cannot capture a structured binding by its name.
void TEGDESK::PutCellPicturesBack()
{
    for (auto [row, id] : {std::pair{10, 252}, std::pair{12, 194}, std::pair{14, 252}})
        formatCell(Grid, row, 3, [this, id = id] {
            Grid->setCellPicture(cellBitmap(id));
            Grid->setCellPictureAlignment(FlexGridModel::LeftBottom);
        });
}

// Units are a quantity divided by the divisor, so without a divisor whatever stands in the units
// column is left over from an earlier calculation. Only the units are emptied; the divisor's own
// text stays.
void TEGDESK::ClearUnitsWithoutDivisor()
{
    for (int r = 1; r <= 8; ++r)
        if (number(Grid->TextMatrix(r, 3)) == 0)
            Grid->setTextMatrix(r, 2, QString());
}

// ---- cell editors --------------------------------------------------------

// An editor remembers the cell it was laid over until code empties it. A
// store goes only into that cell, so a hidden editor's empty or stale text
// never lands in a cell the user merely moved through.
void TEGDESK::placeEditor(FlexGrid *grid, TextBox *editor, int left, int top, int width, int height)
{
    // The cell is recorded before the editor gets the focus, because the focus handlers read the
    // grid and record the cell again. The text comes from the grid's current cell, so the caller
    // has to have selected the right one first.
    place(editor, left, top, width, height);
    editor->setCellText(grid->TextMatrix(grid->Row(), grid->Col()));
    mEditorCells[editor] = {grid, grid->Row(), grid->Col()};
    editor->setVisible(true);
    editor->raise();
    SetFocus(editor);
}

// The editor starts 10 units inside the cell, and less is taken off both width and height. With
// less at 20, a cell 1000 wide gets an editor of 980 with a margin of 10 on either side; with 10,
// its right edge meets the cell's.
void TEGDESK::placeGridEditor(TextBox *editor, int less)
{
    placeEditor(Grid, editor, Left(Grid) + Grid->CellLeft() + 10, Top(Grid) + Grid->CellTop() + 10,
                Grid->CellWidth() - less, Grid->CellHeight() - less);
}

// True means the editor belonged to exactly this cell and its text is now there, even if the text
// was the same as before. False means nothing was written, so callers use the result to decide
// whether totals need working out.
bool TEGDESK::storeEditor(TextBox *editor, FlexGrid *grid, int row, int col)
{
    const auto it = mEditorCells.constFind(editor);
    if (it == mEditorCells.constEnd() || it->grid != grid || it->row != row || it->col != col)
        return false;
    // Tabs and line breaks, which pasted text may bring, become spaces so that a cell holds a
    // single line. This comes before the comparison, so the job is marked changed only by what
    // really ends up in the cell.
    QString text = editor->Text();
    text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    // Every cell these editors reach is kept in the job file.
    if (grid->TextMatrix(row, col) != text)
        mIsDirty = true;
    grid->setTextMatrix(row, col, text);
    return true;
}

// Stores into the grid's current cell. Call it before moving the row or column: afterwards the
// recorded cell no longer matches and the typed text is not stored.
bool TEGDESK::storeEditor(TextBox *editor)
{
    return storeEditor(editor, Grid, Grid->Row(), Grid->Col());
}

// Brings text that is still only in an editor into the grid, so that the close questions see the
// job as changed. It stops at the first visible editor of the main grid, looks at the quick-bid
// editor separately, and leaves the editors open.
void TEGDESK::commitOpenEditor()
{
    if (txtOne->isVisible()) {
        storeEditor(txtOne);
    } else if (txtColTwo->isVisible()) {
        // The totals are derived from the price cells, so they are worked out again only if a
        // price was really stored.
        if (storeEditor(txtColTwo))
            TotalPrice();
    } else if (txtColThree->isVisible()) {
        try {
            storeDivisor();
        } catch (const AppError &e) {
            errorBox(QStringLiteral("txtColThree "), e);
        }
    } else if (txtColFour->isVisible()) {
        storeEditor(txtColFour);
    }
    // The quick-bid list is printed and saved too.
    if (txtQuickBid->isVisible() && storeEditor(txtQuickBid, GridQuick, GridQuick->Row(), GridQuick->Col()))
        TotalQuickBid();
}

// The bid price, the extras and the optional price, in that order. Before the grid exists or has
// its rows and columns the result is three zeros, so a call during start-up reads no missing cell.
std::array<double, 3> TEGDESK::priceFigures() const
{
    std::array<double, 3> figures{};
    if (!Grid || Grid->Rows() <= 14 || Grid->Cols() <= 2)
        return figures;
    const int rows[] = {10, 12, 14};
    for (int i = 0; i < 3; ++i)
        figures[i] = number(Grid->TextMatrix(rows[i], 2));
    return figures;
}

// The calculator's transfer and the worksheet's copy write the price cells
// straight into the grid; what they wrote is the job's as much as typing.
void TEGDESK::notePriceChange()
{
    // Compares with the figures kept by markJobClean. It only ever sets the mark: putting the old
    // price back does not make the job clean again, because something else may have changed
    // meanwhile.
    if (priceFigures() != mCleanPrices)
        mIsDirty = true;
}

// Takes the present prices and options as the saved state. Clearing mIsDirty alone would not last,
// since the next TotalPrice compares the prices with mCleanPrices and would mark the job changed
// again.
void TEGDESK::markJobClean()
{
    mIsDirty = false;
    mCleanPrices = priceFigures();
    mNotedOptions = jobOptions();
    settleWorksheetOptions();
}

// Setting the text can run the editor's Change handler, so mEmptying names the editor for that
// time; the former value is put back afterwards, which keeps nested calls right. Dropping the
// recorded cell makes every later store from this editor fail until it is placed or reloaded, so
// the empty text cannot wipe a cell.
void TEGDESK::emptyEditor(TextBox *editor)
{
    TextBox *const was = std::exchange(mEmptying, editor);
    editor->setText(QString());
    mEmptying = was;
    mEditorCells.remove(editor);
}

// The editor now shows the cell it is over, as if laid over it afresh.
void TEGDESK::reloadEditor(TextBox *editor, FlexGrid *grid)
{
    editor->setCellText(grid->TextMatrix(grid->Row(), grid->Col()));
    mEditorCells[editor] = {grid, grid->Row(), grid->Col()};
}

// Opens the editor that suits the current cell. The key handlers call it too, after moving the
// row, so it also serves as the step to the next editor and relies on the grid's position alone,
// not on the mouse.
void TEGDESK::Grid_Click()
{
    try {
        // The flag is up only while the roof plan lines are coloured. The catch block lowers it as
        // well, or an error in the colouring would leave later calls looking like grid clicks.
        mFromGridClick = true;
        ColorRoofPlanLines(qint16(Grid->Row()));
        mFromGridClick = false;
        const int row = Grid->Row();
        const int col = Grid->Col();
        // Column 3 holds divisors in rows 1 to 8 and picture cells in rows 10, 12 and 14, so
        // ProcessGrid decides by row whether to edit or to open something.
        if (col == 3) {
            ProcessGrid(QStringLiteral("ClickKey"));
            return;
        }
        for (TextBox *editor : {txtOne, txtColTwo, txtColThree})
            if (editor->isVisible())
                editor->setVisible(false);
        if (col == 1) {
            if (row < 1 || row > 8)
                return;
            placeGridEditor(txtOne, 20);
            Grid->setColAlignment(1, FlexGridModel::LeftBottom);
        } else if (col == 2) {
            // The other rows of column 2 are calculated. Emptying the editor also drops its
            // recorded cell, so an earlier price cannot be stored from here.
            if (row != 10 && row != 12 && row != 14) {
                emptyEditor(txtColTwo);
                return;
            }
            placeGridEditor(txtColTwo, 10);
        } else if (col == 4 && row >= 1) {
            placeGridEditor(txtColFour, 20);
        }
    } catch (const AppError &e) {
        mFromGridClick = false;
        ReportError(gSystemInfoText, kModule, QStringLiteral("Private Sub Grid_Click"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Private Sub Grid_Click"), 0);
    }
}

// Runs while the grid still stands on the cell being left; the row and column read here are the
// old ones. The close and update questions also call it, to bring typed text into the grid before
// saving the template.
void TEGDESK::Grid_LeaveCell()
{
    try {
        const int row = Grid->Row();
        const int col = Grid->Col();
        if (col == 3) {
            ProcessGrid(QStringLiteral("LeaveCell"));
        } else if (col == 1) {
            if (row > 8)
                return;
            storeEditor(txtOne);
            emptyEditor(txtOne);
        } else if (col == 2) {
            // The store comes first, because the totals are read back from the grid. Leaving the
            // bid price recalculates all material rows, the extras only the totals, and the
            // optional price hands mRunningSum to PutSumsInNumbers before the totals.
            if (row == 10) {
                storeEditor(txtColTwo);
                RefreshJobCostGrid();
                TotalPrice();
                emptyEditor(txtColTwo);
            } else if (row == 12) {
                storeEditor(txtColTwo);
                TotalPrice();
            } else if (row == 14) {
                storeEditor(txtColTwo);
                PutSumsInNumbers(mRunningSum);
                TotalPrice();
            }
        } else if (col == 4 && row > 0) {
            storeEditor(txtColFour);
            txtColFour->setVisible(false);
        }
    } catch (const AppError &e) {
        errorBox(QStringLiteral("Grid_LeaveCell "), e);
    }
}

// The handler name is passed with its trailing blank, so the message reads for instance
// "Grid_LeaveCell 6 Overflow".
void TEGDESK::errorBox(const QString &handler, const AppError &e)
{
    MsgBox(handler + QString::number(e.number()) + u' ' + e.description());
}

// Handles everything that happens to column 3, chosen by the action word. "ClickKey" opens
// something and returns; "Enter", "LostFocus" and "LeaveCell" store the divisor and, unless they
// return early, go on to the rounding at the end. The words are compared exactly, so a new caller
// has to spell them the same way.
void TEGDESK::ProcessGrid(const QString &action)
{
    int line = 0;
    try {
        const int row = Grid->Row();
        if (action == QLatin1String("ClickKey")) {
            line = 10;
            if (row == 12) {
                showRoofPlanForExtras();
                return;
            }
            line = 20;
            if (row == 10 || row == 14) {
                showPricePerSquarePanel();
                return;
            }
            if (row < 1 || row > 8)
                return;
            line = 30;
            // The other editors are hidden before this one is placed, since commitOpenEditor takes
            // the first visible one and would otherwise pass over the divisor.
            txtOne->setVisible(false);
            txtColTwo->setVisible(false);
            setBackColor(txtColThree, toQColor(kEditorGrey));
            placeGridEditor(txtColThree, 20);
            return;
        }
        if (action == QLatin1String("Enter")) {
            line = 40;
            // Stored before the row moves, while the editor still belongs to the current cell.
            // Enter in row 3 stores row 3, selects row 4 and comes back through Grid_Click as
            // "ClickKey" to open the editor there. In row 8 there is no further divisor, so the
            // editor closes and the description column is selected.
            storeDivisor();
            if (row > 7) {
                emptyEditor(txtColThree);
                txtColThree->setVisible(false);
                Grid->setCol(4);
                return;
            }
            line = 50;
            Grid->setRow(row + 1);
            Grid_Click();
        } else if (action == QLatin1String("LostFocus")) {
            line = 60;
            // An empty editor is not stored on this path: emptyEditor may have cleared it on the
            // way out, and losing the focus then leaves the divisor in the grid as it is.
            if (!txtColThree->Text().isEmpty())
                storeDivisor();
            txtColThree->setVisible(false);
        } else if (action == QLatin1String("LeaveCell")) {
            line = 70;
            // Below row 8 column 3 holds no divisors, so there is nothing to store or round.
            if (row > 8)
                return;
            storeDivisor();
            emptyEditor(txtColThree);
        }
        line = 80;
        // Comes after the store because storing a changed divisor writes fresh units, which then
        // need rounding again.
        if (gRoundUpMaterials)
            RoundUnitsUp();
        if (gRoundUpSquares)
            CalculateTotalSquares();
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("Sub ProcessGrid(action As String)");
        ReportError(gSystemInfoText, kModule, heading, line, e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + u' ' + kModule + u' '
               + e.description() + u' ' + heading + QStringLiteral(", Line: ") + QString::number(line));
    }
}

// The price-per-square panel from a Bid or Optional price cell: either way
// its ticks, its rows and its copy arrows price the job's options as they
// stand.
void TEGDESK::showPricePerSquarePanel()
{
    // The question about unsaved prices can let further clicks through while it waits. The flag
    // turns such a second call away, so the worksheet is not asked to leave twice.
    if (mLeavingWorksheet)
        return;
    QScopedValueRollback leaving(mLeavingWorksheet, true);
    // Either window may be gone by the time the question is answered. The guarded pointers turn
    // null then, and the test after the question stops before either is used.
    QPointer<TEGDESK> self(this);
    QPointer<frmNewPricePerSq> sheet = Forms::get<frmNewPricePerSq>();
    // A worksheet on screen leaves it as by its own close: unsaved prices
    // are asked about first, and a Cancel keeps it where it is. The box and
    // the saved notice wait: what the user did meanwhile (F5, the other
    // arrow) is done before the panel is shown, so the panel is shown last.
    if (sheet->isVisible()) {
        bool kept = false;
        sheet->Form_QueryUnload(kept);
        if (!self || !sheet || kept)
            return;
    }
    // The options are handed over only now, after the question, so that anything changed while it
    // was open is included.
    handOptionsToWorksheet(sheet);
    sheet->ClipGrid();
    sheet->setVisible(false);
    PicDisplayPPs->setVisible(true);
    PicDisplayPPs->raise();
}

// The addition calculator for extras, once it is part of the program.
void TEGDESK::showRoofPlanForExtras()
{
    // ProcessGrid comes here for a click on the picture cell of row 12.
    RoofPlan::Open();
}

// Enter in the material or description editor: store, then on to the next
// row (from the last row back up one) and open its editor.
void TEGDESK::materialEditorKeyDown(TextBox *editor, int keyCode)
{
    // Runs for every key, not just Enter, so the cell follows the editor while the user types. The
    // store has to come before the row changes.
    storeEditor(editor);
    if (keyCode != kEnter)
        return;
    const int row = Grid->Row();
    // Row 14 goes to 15 and row 15 back to 14. From material row 8 Enter leads to row 9, where
    // Grid_Click hides the material editor and opens none; in the description column it carries on
    // down to row 15.
    Grid->setRow(row >= 15 ? 14 : row + 1);
    reloadEditor(editor, Grid);
    Grid_Click();
}

void TEGDESK::txtOne_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    try {
        materialEditorKeyDown(txtOne, KeyCode);
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtOne_KeyDown "), e);
    }
}

void TEGDESK::txtOne_KeyPress(int &KeyAscii)
{
    (void)KeyAscii;
    markJobCostGridEdited();
}

// Marks the grid's template as unsaved, which is what the close and update questions about the Job
// Cost Grid test. It is separate from mIsDirty, which storeEditor sets for the job itself; a
// changed material name concerns both.
void TEGDESK::markJobCostGridEdited()
{
    mJobCostGridDirty = true;
    mNameMarkedGrid = false;
}

void TEGDESK::txtOne_GotFocus()
{
    try {
        if (Grid->Row() >= 1 && Grid->Row() <= 8)
            HighLight();
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtOne_GotFocus "), e);
    }
}

void TEGDESK::txtOne_DblClick()
{
    // One explanation for each material row, found by row less 1. Rows 1, 4 and 6 share the same
    // note because all three are worked out from the roof area.
    struct Note {
        QString title;
        QString text;
    };
    const Note roof{"Roof Measurments", "This row is the total of your roof area measurments"};
    const Note notes[] = {
        roof,
        {"Ridge Measurments", "This row is the total of your hip + ridge + (Optionally) rakes"},
        {"Eave Measurments", "This row is the total of your eave measurments + (Optionally) rakes"},
        roof,
        {"Valley Measurments", "This row is the total of your valley measurments"},
        roof,
        {"Eave Measurments", "This row is a total of your eave measurments"},
        {"Rake Measurments", "This row is a total of your rake measurments"},
    };
    const int row = Grid->Row();
    // The table has eight entries, so a row outside 1 to 8 must not reach the lookup.
    if (row < 1 || row > 8)
        return;
    MsgBox(notes[row - 1].text, MsgBoxStyle::vbInformation, notes[row - 1].title);
}

// Cancel is left alone, so the focus may always move on. The text is stored before the editor is
// hidden.
void TEGDESK::txtOne_Validate(bool &Cancel)
{
    (void)Cancel;
    try {
        storeEditor(txtOne);
        txtOne->setVisible(false);
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtOne_Validate "), e);
    }
}

void TEGDESK::txtColTwo_KeyPress(int &KeyAscii)
{
    try {
        // First the general check on the character, then the check on the resulting money. With 30
        // squares and 500 in extras, a bid price of 350 is tested as 350 * 30 + 500 = 11000, not
        // as 350.
        numbersOnly(KeyAscii, txtColTwo);
        // The price rows are priced by the total squares, and the squares by
        // the larger price: each product, with the extras, must be held.
        const int row = Grid->Row();
        const double extras = std::fabs(number(Grid->TextMatrix(12, 2)));
        const double squares = std::fabs(number(Grid->TextMatrix(9, 2)));
        const double price
            = qMax(std::fabs(number(Grid->TextMatrix(10, 2))), std::fabs(number(Grid->TextMatrix(14, 2))));
        // For the extras the roles are turned round: with 30 squares at 350, typing 500 is tested
        // as 500 * 1 + 10500 = 11000. Using the larger of the bid and optional prices covers both
        // totals with one test.
        const double by = row == 9 ? price : row == 10 || row == 14 ? squares : row == 12 ? 1 : 0;
        // The extras are added to the bid: their total is the bid's.
        const double plus = row == 12 ? price * squares : extras;
        NumberLimit::keyFits(KeyAscii, txtColTwo, [&](double v) { return std::fabs(v) * by + plus; });
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColTwo_KeyPress "), e);
    }
}

// Enter walks the three price cells, row 10 to 12 to 14, and then to the calculated row 15, where
// Grid_Click opens no editor. Other keys do nothing here.
void TEGDESK::txtColTwo_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != kEnter)
        return;
    try {
        int row = Grid->Row();
        // Has to happen while the grid is still on the edited row, since the row changes a few
        // lines further down.
        if (row > 9)
            storeEditor(txtColTwo);
        switch (row) {
        case 10: row = 12; break;
        case 12: row = 14; break;
        case 14: row = 15; break;
        case 15: row = 14; break;
        default: break;
        }
        Grid->setRow(row);
        Grid_Click();
        PutSumsInNumbers(mRunningSum);
        TotalPrice();
        // Emptying drops the editor's recorded cell along with its text. The second Grid_Click
        // lays the editor over the new row again; without it the editor would be left blank and
        // what is typed next would have no cell to go to.
        emptyEditor(txtColTwo);
        Grid_Click();
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColTwo_KeyDown "), e);
    }
}

void TEGDESK::txtColTwo_GotFocus()
{
    try {
        // Reloading comes before highlighting, so the selection covers the text now shown and the
        // first key typed replaces all of it.
        reloadEditor(txtColTwo, Grid);
        HighLight();
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColTwo_GotFocus "), e);
    }
}

void TEGDESK::txtColTwo_Validate(bool &Cancel)
{
    (void)Cancel;
    // Stores and totals but leaves the editor visible; hiding it is the business of the LostFocus
    // handler.
    storeEditor(txtColTwo);
    TotalPrice();
}

void TEGDESK::txtColTwo_LostFocus()
{
    try {
        if (Grid->Row() > 9)
            txtColTwo->setVisible(false);
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColTwo_LostFocus "), e);
    }
}

void TEGDESK::txtColThree_Click()
{
    ProcessGrid(QStringLiteral("ClickKey"));
}

void TEGDESK::txtColThree_KeyPress(int &KeyAscii)
{
    // A divisor is how much one unit covers: none is below 0, and a minus
    // would price a negative job.
    if (KeyAscii == '-') {
        // Refused before numbersOnly is asked, because that check lets a leading minus through for
        // the price cells.
        KeyAscii = 0;
        keys::Beep();
        return;
    }
    numbersOnly(KeyAscii, txtColThree);
    // A refused key comes back as 0 and changes nothing, so the template must not be marked as
    // edited for it.
    if (KeyAscii == 0)
        return;
    // A divisor belongs to the template: a typed one is unsaved work too.
    markJobCostGridEdited();
    ClearUnitsWithoutDivisor();
}

void TEGDESK::txtColThree_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // Down confirms as Enter does; Up confirms and goes to the row above.
    if (KeyCode == kEnter || KeyCode == kDown)
        ProcessGrid(QStringLiteral("Enter"));
    else if (KeyCode == kUp)
        divisorEditorUp();
}

// The store comes before the move, as the editor belongs to the current row only. From row 5 it
// opens row 4; in row 1 the divisor is stored and the editor stays, since only the heading is
// above.
void TEGDESK::divisorEditorUp()
{
    try {
        storeDivisor();
        if (Grid->Row() <= 1)
            return;
        Grid->setRow(Grid->Row() - 1);
        Grid_Click();
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColThree_KeyDown "), e);
    }
}

// The recap's arithmetic can leave the Currency range (a tiny divisor);
// the box names the step and the window stays as it was left.
void TEGDESK::txtColThree_Change()
{
    try {
        divisorRecalculation();
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColThree_Change "), e);
    }
}

// RefreshJobCostGrid already counts the squares and rounds, but UpDateFloatGrid runs after it, so
// both are done again. An error is not caught here and goes to the caller, which names the handler
// in its message.
void TEGDESK::divisorRecalculation()
{
    RefreshJobCostGrid();
    UpDateFloatGrid();
    CalculateTotalSquares();
    if (gRoundUpMaterials)
        RoundUnitsUp();
}

// The divisor editor's text into its cell. While it was typed only the
// editor held it, so the row's units and the totals after them are worked
// out again once it is stored, whatever confirmed it.
void TEGDESK::storeDivisor()
{
    // The row and the old text are read before storing, because the comparison needs them and an
    // unchanged divisor should cost no recalculation. Row 1 gets the extra notice because its
    // divisor also decides whether row 6 shows any sheathing.
    const int row = Grid->Row();
    const QString was = Grid->TextMatrix(row, 3);
    if (storeEditor(txtColThree) && Grid->TextMatrix(row, 3) != was) {
        divisorRecalculation();
        if (row == 1)
            tellUnusableDivisor();
    }
}

void TEGDESK::txtColThree_GotFocus()
{
    try {
        reloadEditor(txtColThree, Grid);
        HighLight();
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColThree_GotFocus "), e);
    }
}

void TEGDESK::txtColThree_Validate(bool &Cancel)
{
    (void)Cancel;
    try {
        // Recalculates even if the text is unchanged, unlike storeDivisor. The notice still
        // depends on a change, so merely passing through row 1 does not bring it up again.
        const int row = Grid->Row();
        const QString was = Grid->TextMatrix(row, 3);
        storeEditor(txtColThree);
        UpDateFloatGrid();
        ClearUnitsWithoutDivisor();
        RefreshJobCostGrid();
        if (row == 1 && Grid->TextMatrix(row, 3) != was)
            tellUnusableDivisor();
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColThree_Validate "), e);
    }
}

void TEGDESK::txtColThree_LostFocus()
{
    ProcessGrid(QStringLiteral("LostFocus"));
}

void TEGDESK::txtColFour_KeyPress(int &KeyAscii)
{
    (void)KeyAscii;
    // Only the material rows mark the template as unsaved. Text typed beside the price rows still
    // marks the job, through storeEditor.
    if (Grid->Row() >= 1 && Grid->Row() <= 8)
        markJobCostGridEdited();
}

void TEGDESK::txtColFour_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    try {
        materialEditorKeyDown(txtColFour, KeyCode);
    } catch (const AppError &e) {
        errorBox(QStringLiteral("txtColFour_Keydown "), e);
    }
}

void TEGDESK::txtColFour_Validate(bool &Cancel)
{
    (void)Cancel;
    try {
        storeEditor(txtColFour);
        txtColFour->setVisible(false);
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + u' ' + e.description());
    }
}

void TEGDESK::numbersOnly(int &KeyAscii, TextBox *box)
{
    try {
        // Ctrl with a letter is no typed character: what Ctrl+V pastes
        // comes through here, a key at a time.
        if (keys::isShortcut(KeyAscii))
            return;
        // Backspace, minus, point and Enter pass beside the digits. A refused key is set to 0,
        // which the callers read as "nothing typed".
        const bool passes = KeyAscii == 8 || KeyAscii == 45 || KeyAscii == 46 || KeyAscii == kEnter;
        if (!passes && (KeyAscii < '0' || KeyAscii > '9')) {
            if (KeyAscii == ',')
                CommaTip::show(box);
            KeyAscii = 0;
            keys::Beep();
            return;
        }
        // A typed key replaces the selection: only what stays outside it counts.
        const QString kept = box->Text().left(box->SelStart()) + box->Text().mid(box->SelStart() + box->SelLength());
        // With "12.50" in the box and ".50" selected, only "12" is kept, so a new point passes;
        // with nothing selected it is refused as a second one. If no point is kept, a minus passes
        // only when nothing else is kept either.
        if (kept.contains(u'.')) {
            if (KeyAscii == 46)
                KeyAscii = 0;
        } else if (!kept.isEmpty() && KeyAscii == 45) {
            KeyAscii = 0;
        }
        // Checked last, on a key that may already be 0, so the size limit applies to what the
        // earlier rules let through.
        NumberLimit::keyFits(KeyAscii, box);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("numbersOnly") + QString::number(e.number()) + u' ' + e.description());
    }
}

void TEGDESK::HighLight()
{
    try {
        // Works on whichever text box has the focus, not on a given editor, so it belongs in focus
        // handlers. If something else has the focus, or nothing, the cast gives null and nothing
        // is coloured.
        if (auto *box = qobject_cast<TextBox *>(focusWidget())) {
            box->selectAll();
            setBackColor(box, toQColor(kHighlightGrey));
        }
    } catch (const AppError &e) {
        errorBox(QStringLiteral("HighLight "), e);
    }
}

// ---- tips ----------------------------------------------------------------

void TEGDESK::Grid_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    if (mTipShown)
        ToolTipOff();
    // A negative position means the mouse is over no cell. It becomes the row or column count, 16
    // or 5 here, which lies beyond every range tested in GridToolTipText and so gives no tip and
    // no hand.
    const int row = Grid->MouseRow() < 0 ? Grid->Rows() : Grid->MouseRow();
    const int col = Grid->MouseCol() < 0 ? Grid->Cols() : Grid->MouseCol();
    // Reset on every move, since GridToolTipText only ever switches the hand on. It comes before
    // the settings test so the hand cannot stay when tips are turned off.
    Grid->setMousePointer(0);
    if (!gToolTipsOn)
        return;
    GridToolTipText(row, col);
}

// Chooses the tip by column and then by row, and turns the pointer into a hand over the three
// picture cells. If no tip applies, the grid's tip text is left as it is.
void TEGDESK::GridToolTipText(int row, int col)
{
    static const QString system = QStringLiteral(" System maintained ");
    static const QString maintainted = QStringLiteral(" System Maintainted ");
    QString tip;
    bool hand = false;
    if (col == 1) {
        static const QStringList material{
            " Roof area measurments (square feet) ",
            " Lineal feet of top ridge + hip + (Optinally ridge on rakes) ",
            " Lineal Feet of eaves + (Optinally roll starter on rakes) ",
            " Square feet of roof area ", " Lineal feet of valleys ", " Square feet of roof area ",
            " Lineal feet of eaves ", " Lineal feet of rakes "};
        if (row >= 1 && row <= 8)
            tip = material[row - 1];
        else if (row >= 9)
            tip = system;
    } else if (col == 2) {
        static const QStringList prices{
            " Enter your price per square ", " Your bid price before extras ",
            " Extras, Options? How about; Dry-rot, Gutters, Solar, AC units, etc ",
            " Your bid price including extras ", " Option price per square ",
            " Total optional price, includes extras "};
        if (row >= 1 && row <= 9)
            tip = system;
        else if (row >= 10 && row <= 15)
            tip = prices[row - 10];
    } else if (col == 3) {
        static const QStringList divisors{
            " This column divides roof calculations ",
            " Total roof Area, To add for waste, Enter a number less than 100 ",
            " Total lineal feet Hips, Top Ridge and (Optional Rakes) ",
            " Total lineal feet of eaves and optional Rakes ", " Total square feet of roof area ",
            " Total lineal feet of valleys ", " Total roof Area ", " Total lineal feet of eaves ",
            " Total lineal feet of rakes "};
        // This list includes the heading, so it is indexed by the row itself, whereas the material
        // tips start at row 1. The picture rows are tested before the wider range 9 to 15, which
        // would otherwise take them.
        if (row >= 0 && row <= 8) {
            tip = divisors[row];
        } else if (row == 10 || row == 14) {
            tip = QStringLiteral(" Open Total Price Per square  ");
            hand = true;
        } else if (row == 12) {
            tip = QStringLiteral(" Click to open Calculator for extras ");
            hand = true;
        } else if (row >= 9 && row <= 15) {
            tip = maintainted;
        }
    } else if (col == 4) {
        if (row == 0)
            tip = QStringLiteral(" Make changes as needed ");
        else if (row >= 9)
            tip = maintainted;
    }
    if (!tip.isNull())
        Grid->setToolTipText(tip);
    if (hand) {
        // Made on the first use rather than at program start, because a pixmap needs the running
        // application. Pointer 99 selects the icon set just before it.
        static const QCursor cursor = handCursor();
        Grid->setMouseIcon(cursor);
        Grid->setMousePointer(99);
    }
}

// ---- units and prices ----------------------------------------------------

void TEGDESK::TotalPrice()
{
    // During start-up the figures are not complete yet, so neither totals nor the changed mark may
    // be derived from them.
    if (mStartingUp)
        return;
    // Whole dollars over the whole range of money: a bid above what a Long
    // holds is still shown.
    const JobCostCells::RoundUp roundUp = [](double value) -> qint64 {
        // Minus the floor of the negated value rounds upwards: 10500.01 becomes 10501, while 10500
        // stays. A result beyond the money range is raised as error 6 before the conversion to an
        // integer.
        const double up = -std::floor(-value);
        if (!NumberLimit::holds(up))
            throw AppError(6, QStringLiteral("Overflow"));
        return qint64(up);
    };
    // Called here because every route that changes a price ends in new totals, so one comparison
    // catches them all.
    notePriceChange();
    const auto totals = JobCostCells::totalPrice(*Grid, gRoundUpBidPrice ? roundUp : nullptr);
    // Each total is optional: one that was not worked out leaves the earlier value in mNumbers
    // alone.
    if (totals.GrandTotal)
        mNumbers->setGrandTotal(*totals.GrandTotal);
    if (totals.TotPrice)
        mNumbers->setTotPrice(*totals.TotPrice);
    if (totals.Extras)
        mNumbers->setExtras(*totals.Extras);
}

namespace {

// The quotient written as text and then shown "Fixed".
QString quotientText(double quantity, double divisor)
{
    // Dividing doubles by zero would give infinity, not an error. Raising one lets the surrounding
    // step skip the write, so the cell keeps its text until a later step empties it.
    if (divisor == 0)
        Raise(ErrNo::DivisionByZero);
    return reformatFixed(CStr(quantity / divisor));
}

QString roundedQuotientText(Currency quantity, double divisor)
{
    if (divisor == 0)
        Raise(ErrNo::DivisionByZero);
    // Keeps four decimals before formatting: 100 feet over 33 is 3.0303..., held as 3.0303 and
    // shown as 3.03.
    return reformatFixed(CStr(Round(CCur(quantity.toDouble() / divisor), 4)));
}

QString blankWhenZero(const QString &text)
{
    return number(text) == 0 ? QString() : text;
}

} // namespace

void TEGDESK::colourOption(OptionButton *option, const Label *label)
{
    // Judged by the number in the caption, so the label has to be updated before the colour: red
    // for a measurement that is present, black for none.
    const bool hasValue = number(label->Caption()) != 0;
    setForeColor(option, hasValue ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

// Works out every units cell from the measurements and divisors, then the totals. The steps are
// separate so that one bad divisor does not stop the other rows, and their order matters: lengths
// first, then waste and units, then prices, rounding and total squares.
void TEGDESK::RefreshJobCostGrid()
{
    if (mStartingUp)
        return;
    FlexGrid *g = Grid;
    // The divisors of rows 2 to 8 are taken before anything is written, because emptyRow clears
    // divisor cells on the way. One that cannot be read stays 0 and its row is treated as having
    // none.
    double d[9] = {};
    for (int r = 2; r <= 8; ++r)
        step([&] { d[r] = number(g->TextMatrix(r, 3)); });
    // Reads the grid afresh each time, unlike the d array, so it also sees a divisor emptied by an
    // earlier step.
    auto divisorZero = [g](int r) { return number(g->TextMatrix(r, 3)) == 0; };
    auto emptyRow = [g](int r) {
        g->setTextMatrix(r, 2, QString());
        g->setTextMatrix(r, 3, QString());
    };
    cNumber &n = *mNumbers;
    // Each measurement is copied, set to zero and then given again. The copy is essential where
    // the value comes from mNumbers itself, as with the top ridge and the eaves: after the zero it
    // would be lost.
    step([&] { const Currency v = gRoofArea; n.setSquares({}); n.setSquares(v); });
    step([&] { const Currency v = gHipLength; n.setHip({}); n.setHip(v); });
    step([&] { const Currency v = n.TopRidge(); n.setTopRidge({}); n.setTopRidge(v); });
    step([&] { const Currency v = gRakeLength; n.setGable({}); n.setGable(v); });
    step([&] { const Currency v = n.Eave(); n.setEave({}); n.setEave(v); });
    step([&] { const Currency v = gValleyLength; n.setValley({}); n.setValley(v); });
    // Row 1: the field material, squares with the waste of the lengths
    // just given.
    step([&] {
        WasteSquaresFromLengths();
        if (gRoofArea != Currency())
            g->setTextMatrix(1, 2, Format(n.Squares() + mTotalWasteSq, QStringLiteral("Fixed")));
    });
    step([&] { if (divisorZero(1)) emptyRow(1); });
    // Row 6: sheathing over the pitched roof area; none without squares or
    // a waste divisor, as the measurement entry and an opened job show.
    step([&] {
        // Row 1 takes part in the test because sheathing is shown only for a usable first row.
        // When only the divisor of row 6 is missing, nothing is written here and the next step
        // empties the row.
        if (n.Squares() == Currency() || divisorZero(1))
            g->setTextMatrix(6, 2, QString());
        else if (d[6] != 0)
            g->setTextMatrix(6, 2, quotientText(n.RoofTotSqFt().toDouble(), d[6]));
    });
    step([&] {
        if (divisorZero(6))
            emptyRow(6);
        else
            g->setTextMatrix(6, 2, reformatFixed(g->TextMatrix(6, 2)));
    });
    // Row 4: felt.
    step([&] {
        // Without an area or a divisor the old text stays for now; a missing divisor is dealt with
        // by ClearUnitsWithoutDivisor near the end.
        if (d[4] != 0 && n.RoofTotSqFt() != Currency())
            g->setTextMatrix(4, 2, quotientText(n.RoofTotSqFt().toDouble(), d[4]));
    });
    step([&] {
        LabelField->setCaption(Format(n.Squares(), QStringLiteral("Fixed")));
        colourOption(OptField, LabelField);
    });
    // Row 8: rake metal.
    step([&] {
        if (n.Gable() != Currency() && d[8] != 0)
            g->setTextMatrix(8, 2, quotientText(n.Gable().toDouble(), d[8]));
    });
    step([&] { g->setTextMatrix(8, 2, reformatFixed(g->TextMatrix(8, 2))); });
    step([&] { if (divisorZero(8)) g->setTextMatrix(8, 2, QString()); });
    step([&] { colourOption(OptRake, LabelRake); });
    // Row 7: eave metal.
    step([&] {
        if (n.Eave() != Currency() && d[7] != 0) {
            g->setTextMatrix(7, 2, quotientText(n.Eave().toDouble(), d[7]));
            LabelEave->setCaption(Format(n.Eave(), QStringLiteral("Fixed")));
        }
    });
    step([&] { if (d[7] == 0) emptyRow(7); });
    step([&] { colourOption(OptEave, LabelEave); });
    // Row 5: valley metal.
    step([&] {
        if (n.Valley() != Currency() && d[5] != 0) {
            g->setTextMatrix(5, 2, roundedQuotientText(n.Valley(), d[5]));
            LabelValley->setCaption(Format(n.Valley(), QStringLiteral("Fixed")));
        }
    });
    step([&] { if (divisorZero(5)) emptyRow(5); });
    step([&] { colourOption(OptValley, LabelValley); });
    // Row 2: ridge over hips and top ridge, and the rakes when asked.
    // Only the ridge-on-rakes quotient is kept to four decimals, as typing
    // a hip keeps it.
    step([&] {
        // With 40 feet of top ridge, 60 of hips and 100 of rakes, a divisor of 33 gives 100 / 33 =
        // 3.03 units, or 200 / 33 = 6.06 with the rakes ticked.
        const bool onRakes = ckRidgeOnRakes->Value() == 1;
        const Currency feet = n.TopRidge() + n.Hip() + (onRakes ? n.Gable() : Currency());
        if (feet != Currency() && d[2] != 0)
            g->setTextMatrix(2, 2, onRakes ? roundedQuotientText(feet, d[2]) : quotientText(feet.toDouble(), d[2]));
    });
    step([&] { if (divisorZero(2)) emptyRow(2); });
    step([&] { colourOption(OptHip, LabelHip); });
    // Row 3: starter over the eaves, and the rakes when asked.
    step([&] {
        // A zero divisor raises an error inside quotientText and the step ends without writing.
        // The next step blanks a zero result, and the sweep below removes units that have no
        // divisor.
        if (ckStarterOnRakes->Value() == 1)
            g->setTextMatrix(3, 2, quotientText((n.Eave() + n.Gable()).toDouble(), d[3]));
        else if (n.Eave() != Currency())
            g->setTextMatrix(3, 2, quotientText(n.Eave().toDouble(), d[3]));
    });
    step([&] { g->setTextMatrix(3, 2, blankWhenZero(reformatFixed(g->TextMatrix(3, 2)))); });
    step([&] { g->setTextMatrix(9, 2, fixedOrEmpty(n.totsquares().toDouble())); });
    // Catches rows 3 and 4 in particular, whose own steps do not empty them when the divisor is
    // missing.
    step([&] { ClearUnitsWithoutDivisor(); });
    // Stands outside a step on purpose of its effect: an overflow in the totals reaches the
    // caller's error message, and the rounding and total squares after it are then not run.
    TotalPrice();
    if (gRoundUpMaterials)
        step([&] { RoundUnitsUp(); });
    // The total squares follow the ridge and starter units just written.
    step([&] { CalculateTotalSquares(); });
}

// A save works the grid out this way: a changed setting shows what the saved
// job and a fresh run will show.
void TEGDESK::recountEstimate()
{
    // mNumbers is tested because RefreshJobCostGrid uses it without asking.
    if (mStartingUp || !mNumbers)
        return;
    UpDateFloatGrid();
    RefreshJobCostGrid();
}

// After a job is opened: the units from the measurements put back, by the
// measurement entry's own formulas.
void TEGDESK::RefreshJobCostGrid2()
{
    if (mStartingUp)
        return;
    FlexGrid *g = Grid;
    const QString fixed = QStringLiteral("Fixed");
    // Here row 1 is read as well, since its divisor takes part in the sheathing test below. A
    // divisor that cannot be read stays 0.
    double d[9] = {};
    for (int r = 1; r <= 8; ++r)
        step([&] { d[r] = number(g->TextMatrix(r, 3)); });
    auto divisorZero = [g](int r) { return number(g->TextMatrix(r, 3)) == 0; };
    auto setUnits = [g](int r, const QString &text) { g->setTextMatrix(r, 2, blankWhenZero(text)); };
    cNumber &n = *mNumbers;
    step([&] { n.setSquares(mRoofAreaTotal); });
    step([&] { setUnits(1, reformatFixed(g->TextMatrix(1, 2))); });
    step([&] { if (divisorZero(1)) g->setTextMatrix(1, 3, QString()); });
    step([&] {
        // Serves only as a test for zero: 20 squares with a divisor of 90 make 18, so sheathing is
        // written, while no squares or no divisor make 0 and it is not.
        const Currency squares = Round(CCur(n.Squares().toDouble() * d[1] / 100), 4);
        // Sheathing covers the pitched roof, as while typing.
        if (squares != Currency() && d[6] != 0)
            setUnits(6, quotientText(n.RoofTotSqFt().toDouble(), d[6]));
    });
    step([&] {
        if (d[4] != 0 && n.RoofTotSqFt() != Currency())
            g->setTextMatrix(4, 2, quotientText(n.RoofTotSqFt().toDouble(), d[4]));
    });
    step([&] {
        // Without a roof area the felt and sheathing units that came with the opened job have no
        // basis, so both are blanked.
        if (n.RoofTotSqFt() == Currency()) {
            g->setTextMatrix(6, 2, QString());
            g->setTextMatrix(4, 2, QString());
        }
    });
    step([&] {
        LabelField->setCaption(Format(n.Squares(), fixed));
        colourOption(OptField, LabelField);
    });
    step([&] {
        LabelHip->setCaption(Format(n.Hip(), fixed));
        colourOption(OptHip, LabelHip);
        LabelTop->setCaption(Format(n.TopRidge(), fixed));
        colourOption(OptRidge, LabelTop);
        LabelRake->setCaption(Format(n.Gable(), fixed));
    });
    step([&] {
        const bool onRakes = ckRidgeOnRakes->Value() == 1;
        const Currency feet = n.TopRidge() + n.Hip() + (onRakes ? n.Gable() : Currency());
        // A missing divisor goes to the second branch, where quotientText raises an error and the
        // step leaves the units as they were opened.
        if (onRakes && d[2] != 0)
            setUnits(2, roundedQuotientText(feet, d[2]));
        else
            setUnits(2, quotientText(feet.toDouble(), d[2]));
    });
    step([&] { setUnits(8, quotientText(n.Gable().toDouble(), d[8])); });
    step([&] { colourOption(OptRake, LabelRake); });
    step([&] {
        // The lengths pass through the two-decimal text first, so 100.456 feet count as 100.46 and
        // the units agree with the length shown in the label.
        const double eaveFeet = number(Format(n.Eave(), fixed));
        const double starterFeet = ckStarterOnRakes->Value() == 1
            ? number(Format(n.Eave() + n.Gable(), fixed)) : eaveFeet;
        // Steps within a step: a missing starter divisor must not keep the eave metal or the eave
        // label from being updated.
        step([&] { setUnits(3, quotientText(starterFeet, d[3])); });
        step([&] { setUnits(7, quotientText(eaveFeet, d[7])); });
        LabelEave->setCaption(Format(n.Eave(), fixed));
        colourOption(OptEave, LabelEave);
    });
    step([&] {
        // Starting from "0" makes setUnits blank the cell when there is no valley, so units from
        // before do not remain.
        QString units = QStringLiteral("0");
        if (n.Valley() != Currency() && d[5] != 0)
            units = roundedQuotientText(n.Valley(), d[5]);
        setUnits(5, reformatFixed(units));
        if (divisorZero(5))
            g->setTextMatrix(5, 2, QString());
    });
    step([&] {
        LabelValley->setCaption(Format(n.Valley(), fixed));
        colourOption(OptValley, LabelValley);
    });
    step([&] { AddAllWaste(); });
    // Rounded first: the total squares count the bundles as the grid shows
    // them, as they do while typing.
    if (gRoundUpMaterials)
        step([&] { RoundUnitsUp(); });
    step([&] { CalculateTotalSquares(); });
    TotalPrice();
    step([&] {
        // Done after TotalPrice as a last touch on the display: a total below 0.01 is shown as an
        // empty cell.
        const QString total = reformatFixed(g->TextMatrix(9, 2));
        g->setTextMatrix(9, 2, number(total) < 0.01 ? QString() : total);
    });
}

// ---- wiring --------------------------------------------------------------

void TEGDESK::wireJobCost()
{
    // Taking the focus from another control runs none of its validation.
    for (TextBox *editor : {txtOne, txtColTwo, txtColThree, txtColFour, txtQuickBid})
        editor->setCausesValidation(false);
    txtColFour->setVisible(false);
    txtQuickBid->setVisible(false);
    // These connections are to be made once per window. Qt does not drop repeats, so a second call
    // would run every handler twice for each event.
    connect(Grid, &FlexGrid::Click, this, &TEGDESK::Grid_Click);
    connect(Grid, &FlexGrid::LeaveCell, this, &TEGDESK::Grid_LeaveCell);
    // Leaving the grid is treated like leaving the cell. If both events come for one cell, an
    // editor emptied by the first has no recorded cell left, so the second stores nothing from it.
    connect(Grid, &FlexGrid::Validate, this, [this](bool &) { Grid_LeaveCell(); });
    connect(Grid, &FlexGrid::MouseMove, this, &TEGDESK::Grid_MouseMove);
    connect(txtOne, &TextBox::KeyDown, this, &TEGDESK::txtOne_KeyDown);
    connect(txtOne, &TextBox::KeyPress, this, &TEGDESK::txtOne_KeyPress);
    connect(txtOne, &TextBox::GotFocus, this, &TEGDESK::txtOne_GotFocus);
    connect(txtOne, &TextBox::DblClick, this, &TEGDESK::txtOne_DblClick);
    connect(txtOne, &TextBox::Validate, this, &TEGDESK::txtOne_Validate);
    connect(txtColTwo, &TextBox::KeyPress, this, &TEGDESK::txtColTwo_KeyPress);
    connect(txtColTwo, &TextBox::KeyDown, this, &TEGDESK::txtColTwo_KeyDown);
    connect(txtColTwo, &TextBox::GotFocus, this, &TEGDESK::txtColTwo_GotFocus);
    connect(txtColTwo, &TextBox::Validate, this, &TEGDESK::txtColTwo_Validate);
    connect(txtColTwo, &TextBox::LostFocus, this, &TEGDESK::txtColTwo_LostFocus);
    connect(txtColThree, &TextBox::Click, this, &TEGDESK::txtColThree_Click);
    connect(txtColThree, &TextBox::KeyPress, this, &TEGDESK::txtColThree_KeyPress);
    connect(txtColThree, &TextBox::KeyDown, this, &TEGDESK::txtColThree_KeyDown);
    // Change also fires when code sets the text, for instance in emptyEditor, so its handler must
    // cope with a recalculation that no typing caused.
    connect(txtColThree, &TextBox::Change, this, &TEGDESK::txtColThree_Change);
    connect(txtColThree, &TextBox::GotFocus, this, &TEGDESK::txtColThree_GotFocus);
    connect(txtColThree, &TextBox::Validate, this, &TEGDESK::txtColThree_Validate);
    connect(txtColThree, &TextBox::LostFocus, this, &TEGDESK::txtColThree_LostFocus);
    connect(txtColFour, &TextBox::KeyPress, this, &TEGDESK::txtColFour_KeyPress);
    connect(txtColFour, &TextBox::KeyDown, this, &TEGDESK::txtColFour_KeyDown);
    connect(txtColFour, &TextBox::Validate, this, &TEGDESK::txtColFour_Validate);
    connect(CboTemplates, &ComboBox::Change, this, &TEGDESK::CboTemplates_Change);
    connect(CboTemplates, &ComboBox::KeyPress, this, &TEGDESK::CboTemplates_KeyPress);
    // The close and update checks call this handler directly and then look at mJobCostGridDirty to
    // learn whether the template was really saved.
    connect(cmdSaveGrid, &ClikpadButton::Click, this, &TEGDESK::cmdSaveGrid_Click);
    connect(cmdSaveGrid, &ClikpadButton::MouseMove, this, &TEGDESK::cmdSaveGrid_MouseMove);
    connect(cmdHelpCbo1, &ClikpadButton::Click, this, &TEGDESK::cmdHelpCbo1_Click);
    connect(GridQuick, &FlexGrid::Click, this, &TEGDESK::GridQuick_Click);
    connect(GridQuick, &FlexGrid::LeaveCell, this, &TEGDESK::GridQuick_LeaveCell);
    connect(GridQuick, &FlexGrid::MouseMove, this, [this] { setPointerShape(this, 0, QCursor()); });
    // ProcessQuickBid is driven by action words in the same way as ProcessGrid.
    connect(txtQuickBid, &TextBox::Click, this, [this] { ProcessQuickBid(QStringLiteral("ClickKey")); });
    connect(txtQuickBid, &TextBox::KeyDown, this, &TEGDESK::txtQuickBid_KeyDown);
    connect(txtQuickBid, &TextBox::KeyPress, this, &TEGDESK::txtQuickBid_KeyPress);
    connect(txtQuickBid, &TextBox::Change, this, &TEGDESK::txtQuickBid_Change);
    connect(txtQuickBid, &TextBox::LostFocus, this, [this] { ProcessQuickBid(QStringLiteral("LostFocus")); });
    connect(txtQuickBid, &TextBox::Validate, this, &TEGDESK::txtQuickBid_Validate);
    connect(txtQuickBid, &TextBox::DblClick, this, &TEGDESK::txtQuickBid_DblClick);
    connect(cmdQuickBidExtras, &ClikpadButton::Click, this, &TEGDESK::cmdQuickBidExtras_Click);
    connect(cmdClearQuickGrid, &ClikpadButton::Click, this, &TEGDESK::cmdClearQuickGrid_Click);
    // Also called directly by the close and update checks, which take a mQuickGridDirty that is
    // still set to mean that the save did not happen.
    connect(cmdSaveQuickGrid, &ClikpadButton::Click, this, &TEGDESK::cmdSaveQuickGrid_Click);
}
