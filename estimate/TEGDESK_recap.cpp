// The hidden recap grids: the pitch-and-waste recap GridRecap and the number
// columns g2, each copied into its detail window after every change.
#include "estimate/TEGDESK.h"
#include "estimate/frmNumberDetails.h"
#include "estimate/frmPitchDetails.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "estimate/JobCostCells.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <QTimer>
#include <QToolTip>

using JobCostCells::number;

namespace {

// Works out the roof's recap figures and keeps the list of measured entries, holding both in grids
// that detail windows copy. UpDateFloatGrid takes the measured totals, the pitch and the divisor
// in the job-cost grid, stores results in shared globals, writes them to GridRecap as text and
// sends the value cells on as clip text. In g2, entries start at row 2 and the last row holds the
// column totals, an order that UpdateColumnGrid, AddARow and CheckRows keep as the grid changes
// size. The two layout methods have to run first, since the others rely on their rows and columns.
const QString kModule = QStringLiteral("TEGDESK");
// Marks cells where a figure does not apply. The clearing loops compare against this text and
// leave such cells alone.
const QString kNa = QStringLiteral("na");

QString shown(Currency value)
{
    const QString text = Format(value, QStringLiteral("Fixed"));
    // A value that rounds to zero gives an empty cell: 0.004 formats as "0.00" and is shown as
    // nothing.
    return number(text) == 0 ? QString() : text;
}

// A figure as the recap shows it, to the cent.
Currency asShown(Currency value)
{
    // Goes through the formatted text so that sums use the same rounding as the cells: 2777.7778
    // becomes 2777.78.
    return CCur(number(Format(value, QStringLiteral("Fixed"))));
}

void setBoldCentred(FlexGrid *g, int row, int col, bool bold)
{
    // Formatting works on the current cell, so the caller's row and column are remembered and put
    // back. The cell is centred whether or not it is bold.
    const int r = g->Row();
    const int c = g->Col();
    g->setRow(row);
    g->setCol(col);
    g->setCellFontBold(bold);
    g->setCellAlignment(FlexGridModel::CenterCenter);
    g->setRow(r);
    g->setCol(c);
}

// A measurement table entry read by its leading number; empty reads 0.
double entryValue(const MeasureCell &entry)
{
    switch (entry.kind) {
    case MeasureCell::Number: return entry.number;
    case MeasureCell::Text: return number(entry.text);
    default: return 0;
    }
}

} // namespace

// ---- pitch and waste recap -----------------------------------------------

void TEGDESK::orderGridRecap()
{
    // Holds the last step reached, which the error report passes on if a later call throws.
    int line = 0;
    try {
        FlexGrid *g = GridRecap;
        line = 10;
        g->setRows(7);
        g->setCols(11);
        line = 100;
        const QStringList headings{"Description", "Amount", "Pitch Amount", "Feet Added", "Sub Total",
                                   "Valley Waste", "Hip Waste", "Rake Waste", "Roof Waste",
                                   "Total Waste", "Total"};
        const int widths[] = {1540, 800, 800, 760, 750, 760, 760, 760, 760, 760, 780};
        int width = 0;
        for (int c = 0; c < 11; ++c) {
            g->setTextMatrix(0, c, headings[c]);
            g->setColWidth(c, widths[c]);
            g->setColAlignment(c, FlexGridModel::CenterCenter);
            width += widths[c];
            setBoldCentred(g, 0, c, c == 0);
        }
        line = 500;
        const QStringList labels{"Roof Area Sq ft.", "Hip lineal ft.", "Top Ridge lin ft.",
                                 "Rake lin ft.", "Eave lin ft.", "Valley lin ft."};
        g->setRowHeight(0, 400);
        for (int r = 1; r <= 6; ++r) {
            g->setRowHeight(r, 260);
            g->setTextMatrix(r, 0, labels[r - 1]);
            const int cr = g->Row();
            const int cc = g->Col();
            g->setRow(r);
            g->setCol(0);
            g->setCellFontBold(true);
            g->setCellAlignment(FlexGridModel::LeftCenter);
            g->setRow(cr);
            g->setCol(cc);
        }
        line = 900;
        // Top ridge and eave have no pitch amount or feet added; UpDateFloatGrid writes the same
        // length as their amount, sub total and total.
        for (int r : {3, 5})
            for (int c : {2, 3})
                g->setTextMatrix(r, c, kNa);
        line = 1000;
        // Uses the height of row 6 for each row: 260 * 7 + 230 = 2050. The taller heading is
        // covered by the extra, since the rows themselves take 400 + 6 * 260 = 1960.
        const int height = g->RowHeight(6) * g->Rows() + 230;
        place(g, Left(g), Top(g), width, height);
        line = 1080;
        place(PicDisplayJCRecap, Left(PicDisplayJCRecap), Top(PicDisplayJCRecap), width, Top(g) + height - 60);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub orderGridRecap()"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub orderGridRecap()"), line);
    }
}

void TEGDESK::emptyRecapFigures()
{
    for (Currency *value : {&gRoofArea, &gRoofAreaPitched, &gRoofAreaAdded, &gHipLength, &gHipLengthPitched,
                            &gRakeLength, &gRakeLengthPitched, &gValleyLength, &gValleyLengthPitched,
                            &gRecapSquares, &gRoofWaste})
        *value = Currency();
    FlexGrid *g = GridRecap;
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 1; c < g->Cols(); ++c)
            if (c != 2 && g->TextMatrix(r, c) != kNa)
                g->setTextMatrix(r, c, QString());
    ClipGridRecapTofrmPitchDetails();
}

void TEGDESK::UpDateFloatGrid()
{
    // During start-up nothing is worked out or copied, and the globals keep their values.
    if (mStartingUp)
        return;
    FlexGrid *g = GridRecap;
    const Currency T = mNumbers->TopRidge();
    const Currency E = mNumbers->Eave();
    AddForHipWaste();
    AddForRakeWaste();
    AddForValleyWaste();
    AddAllWaste();
    const Currency d = CCur(number(Grid->TextMatrix(1, 3)));
    const Currency P = mpitchamount;
    // The pitch counts when there is a multiplier and the box is ticked. The multiplier applies to
    // the whole area: 2000 sq ft at 1.25 gives 2500 pitched and 500 added, and the pitch cell
    // shows the 0.25 above 1.
    const bool pitchMode = P != Currency() && ckPitch->Value() == 1;
    const Currency A = gRoofArea;
    Currency B = A;
    if (pitchMode) {
        gRoofAreaPitched = A * P;
        gRoofAreaAdded = gRoofAreaPitched - A;
        B = gRoofAreaPitched;
    }
    const Currency hundred = Currency::fromInt(100);
    // With a zero divisor the division is skipped and gRecapSquares keeps its earlier value. An
    // area of 2500 with a divisor of 90 gives 27.7778 squares.
    if (d != Currency())
        gRecapSquares = CCur(B.toDouble() / d.toDouble());
    // The roof's share of the total is the square feet the job is priced on:
    // the area over the divisor, as the squares are counted, so a divisor
    // above 100 shows fewer and none shows none. The roof waste is what the
    // divisor adds to the area (taken off above 100), worked from the figures
    // as shown so that Sub Total and Total Waste add up to Total; none
    // without a divisor (the squares of an earlier update belong to another
    // area).
    const Currency priced = d == Currency() ? Currency() : CCur(B.toDouble() * 100.0 / d.toDouble());
    gRoofWaste = Currency();
    // For an area of 2500, a divisor of 90 prices 2777.78 sq ft, so the roof waste is 277.78; a
    // divisor of 110 prices 2272.73 and the waste is -227.27. At exactly 100 it stays zero.
    if (d > Currency() && d != hundred)
        gRoofWaste = asShown(priced) - asShown(B);
    const Currency R = gRoofWaste;

    g->setTextMatrix(1, 1, shown(A));
    g->setTextMatrix(1, 2, pitchMode ? shown(P - Currency::fromInt(1)) : QString());
    g->setTextMatrix(1, 3, pitchMode ? shown(gRoofAreaPitched - A) : QString());
    g->setTextMatrix(1, 4, shown(pitchMode ? gRoofAreaPitched : A));
    g->setTextMatrix(1, 5, shown(hundred * mValleyWasteSq));
    // The waste members are in squares of 100 sq ft, so 1.5 squares show as 150.00.
    g->setTextMatrix(1, 6, shown(hundred * mHipWasteSq));
    g->setTextMatrix(1, 7, shown(hundred * mRakeWasteSq));
    g->setTextMatrix(1, 8, shown(R));
    g->setTextMatrix(1, 9, shown(R + hundred * mTotalWasteSq));
    g->setTextMatrix(1, 10, shown(priced + hundred * mTotalWasteSq));
    // Fills a row for an edge that the pitch lengthens. Without pitch the pitched length is
    // ignored and the measured one serves as sub total and total; with pitch, a length of zero
    // empties the row's figures.
    auto sloped = [&](int row, Currency L, Currency LP) {
        if (!pitchMode) {
            g->setTextMatrix(row, 1, shown(L));
            g->setTextMatrix(row, 3, QString());
            g->setTextMatrix(row, 4, shown(L));
            g->setTextMatrix(row, 10, shown(L));
        } else if (L != Currency()) {
            g->setTextMatrix(row, 1, shown(L));
            g->setTextMatrix(row, 3, shown(LP - L));
            g->setTextMatrix(row, 4, shown(LP));
            g->setTextMatrix(row, 10, shown(LP));
        } else {
            for (int c : {1, 3, 4, 10})
                g->setTextMatrix(row, c, QString());
        }
    };
    sloped(2, gHipLength, gHipLengthPitched);
    sloped(4, gRakeLength, gRakeLengthPitched);
    sloped(6, gValleyLength, gValleyLengthPitched);
    for (auto [row, value] : {std::pair{3, T}, std::pair{5, E}})
        for (int c : {1, 4, 10})
            g->setTextMatrix(row, c, shown(value));
    // Blanks figures below a cent in columns 1 to 6. Column 8 lies outside the loop, so a negative
    // roof waste from a divisor above 100 stays on view. The "na" test is needed because that text
    // would read as zero and be wiped.
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
            const QString text = g->TextMatrix(r, c);
            if (text != kNa && number(text) < 0.01)
                g->setTextMatrix(r, c, QString());
        }
    // Placed before the copy so that whatever it changes in the grid reaches the details window as
    // well.
    if (gRoundUpMaterials)
        RoundUnitsUp();
    ClipGridRecapTofrmPitchDetails();
}

// Told once the divisor is stored, after the editor has moved on, so that
// the focus it takes does not hide the tip at once.
void TEGDESK::tellUnusableDivisor()
{
    const QString divisor = Grid->TextMatrix(1, 3).trimmed();
    const double d = number(divisor);
    // Divisors above 0 and up to 100 pass without a word; an empty, zero, negative or larger one
    // is told.
    if (d > 0 && d <= 100)
        return;
    QString text = divisor.isEmpty() ? QStringLiteral("Without a divisor")
                                     : QStringLiteral("With a divisor of %1").arg(divisor);
    // The squares are quoted only when something has been measured. With 3000 sq ft measured, a
    // divisor of 120 and 25 squares priced, the tip says that the roof's 30.00 squares are priced
    // as 25.00.
    const Currency measured = mNumbers->RoofTotSqFt();
    if (measured != Currency())
        text += QStringLiteral(" the roof's %1 squares are priced as %2.")
                    .arg(Format(CCur(measured.toDouble() / 100.0), QStringLiteral("Fixed")),
                         mNumbers->Squares() == Currency() ? QStringLiteral("none")
                                                           : Format(mNumbers->Squares(), QStringLiteral("Fixed")));
    else
        text += QStringLiteral(" the roof is not priced as measured.");
    text += QStringLiteral(" A divisor of 100 prices the roof as measured; less adds waste.");
    // A zero delay runs this once control returns to the event loop. Passing this as context drops
    // the call if the window is destroyed first, and the text is captured by value because the
    // local is gone by then.
    QTimer::singleShot(0, this, [this, text] {
        // The cell is looked up when the tip is due, as the grid may have been hidden or the cell
        // moved out of view since.
        const QRect cell = Grid->cellTwips(1, 3);
        if (!Grid->isVisible() || cell.isNull())
            return;
        const QPoint under(twipsToPixels(cell.left()), twipsToPixels(cell.bottom()));
        QToolTip::showText(Grid->mapToGlobal(under), text, Grid);
    });
}

// The calculation details window shows a copy of the value cells and the
// pitch caption.
void TEGDESK::ClipGridRecapTofrmPitchDetails()
{
    FlexGrid *g = GridRecap;
    // The selection starts at row 1, column 1, leaving out the headings and the description
    // column; the copy is selected the same way so that each value lands in the matching cell.
    g->setRow(1);
    g->setCol(1);
    g->setRowSel(g->Rows() - 1);
    g->setColSel(g->Cols() - 1);
    // Stored before the window is looked for, so the text is up to date even when frmPitchDetails
    // is not there.
    gRecapClipText = g->Clip();
    lblPitchTotPrice->setCaption(lblPitch->Caption());
    QWidget *details = Forms::find(QStringLiteral("frmPitchDetails"));
    if (!details)
        return;
    if (auto *copy = details->findChild<FlexGrid *>(QStringLiteral("GridRecap"))) {
        copy->setRow(1);
        copy->setCol(1);
        copy->setRowSel(copy->Rows() - 1);
        copy->setColSel(copy->Cols() - 1);
        copy->setClip(gRecapClipText);
    }
    // The columns are fitted after the new values are in, since setClip above may have changed
    // their text.
    if (auto *window = qobject_cast<frmPitchDetails *>(details))
        window->fitColumns();
    if (auto *caption = details->findChild<Label *>(QStringLiteral("lblPitch")))
        caption->setCaption(lblPitch->Caption());
}

// ---- number columns ------------------------------------------------------

namespace {

// g2's rows above the first entry are 255.16666 twips each.
int columnGridHeight(int rows)
{
    // One row is left out because row 0 is set to 1 twip high. Four rows give 3 * 255.16666, cut
    // to 765.
    return int(float(rows - 1) * 255.16666f);
}

} // namespace

void TEGDESK::setNumberColumnsHeight(int gridHeight)
{
    place(g2, Left(g2), Top(g2), Width(g2), gridHeight);
    // The panel stays 510 twips higher than the grid, as in the first layout, where a grid of 255
    // sits in a panel of 765.
    place(PicNumberColumns, Left(PicNumberColumns), Top(PicNumberColumns), Width(PicNumberColumns),
          gridHeight + 510);
}

void TEGDESK::orderGridNumberColumns()
{
    int line = 0;
    try {
        line = 10;
        place(PicNumberColumns, Left(PicNumberColumns), Top(PicNumberColumns), Width(PicNumberColumns), 765);
        place(g2, Left(g2), Top(g2), Width(g2), 255);
        line = 30;
        // Row 0 is flattened below and row 1 carries the titles. UpdateColumnGrid takes a count of
        // exactly 2 to mean that no entry has been made yet.
        g2->setRows(2);
        g2->setCols(7);
        line = 50;
        for (int c = 1; c <= 6; ++c)
            g2->setColAlignment(c, FlexGridModel::CenterCenter);
        line = 120;
        g2->setRowHeight(0, 1);
        const int widths[] = {1, 2100, 780, 980, 810, 810, 820};
        for (int c = 0; c <= 6; ++c)
            g2->setColWidth(c, widths[c]);
        line = 200;
        const QStringList titles{"Roof Area", "Hip ", "Top Ridge", "Rake", "Eave", "Valley"};
        for (int c = 1; c <= 6; ++c) {
            setBoldCentred(g2, 1, c, true);
            g2->setTextMatrix(1, c, titles[c - 1]);
        }
        line = 330;
        g2->setVisible(true);
        g2->raise();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, kModule, QStringLiteral("Sub orderGridNumberColumns"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub orderGridNumberColumns"), line);
    }
}

void TEGDESK::UpdateColumnGrid(qint16 iCol, const QString &LineItem, const QString &ITotal)
{
    // The first entry grows the grid to four rows: the flat row, the titles, one entry at row 2
    // and the totals at row 3.
    if (g2->Rows() == 2) {
        g2->setRows(4);
        setNumberColumnsHeight(columnGridHeight(g2->Rows()));
        setBoldCentred(g2, g2->Rows() - 1, iCol, true);
    }
    const int totals = g2->Rows() - 1;
    for (int r = 2; r <= totals; ++r) {
        // The first empty cell takes the entry, so a column shorter than the others fills its gaps
        // before the grid grows.
        if (g2->TextMatrix(r, iCol).isEmpty()) {
            g2->setTextMatrix(r, iCol, LineItem);
            g2->setTextMatrix(g2->Rows() - 1, iCol, ITotal);
            ClipGridTofrmNumberDetails();
            return;
        }
    }
    // The column is full down to its total. With four rows and one entry, AddARow makes five, the
    // new entry goes to row 3, where the total was, and the new total goes to row 4.
    AddARow();
    g2->setTextMatrix(g2->Rows() - 2, iCol, LineItem);
    g2->setTextMatrix(g2->Rows() - 1, iCol, ITotal);
    setBoldCentred(g2, g2->Rows() - 2, iCol, false);
    ClipGridTofrmNumberDetails();
}

void TEGDESK::AddARow()
{
    // Moves the totals of all six columns down one row, not just that of the column being filled.
    // They are saved and wiped first, which leaves the old last row empty and plain for entries.
    QStringList totals;
    for (int c = 1; c <= 6; ++c) {
        totals.append(g2->TextMatrix(g2->Rows() - 1, c));
        g2->setTextMatrix(g2->Rows() - 1, c, QString());
        setBoldCentred(g2, g2->Rows() - 1, c, false);
    }
    g2->setRows(g2->Rows() + 1);
    setNumberColumnsHeight((g2->Rows() - 1) * 255);
    for (int c = 1; c <= 6; ++c) {
        g2->setTextMatrix(g2->Rows() - 1, c, totals[c - 1]);
        setBoldCentred(g2, g2->Rows() - 1, c, true);
    }
}

void TEGDESK::RemoveItem(qint16 iCol, qint16 iRow, bool LastItem)
{
    // For the last item the cell at iRow is simply emptied; iRow is not used otherwise.
    if (LastItem) {
        g2->setTextMatrix(iRow, iCol, QString());
        return;
    }
    // Expects the removed entry's cell to be blank already, since it searches for blanks. Each
    // blank takes the cell below it, so the gap travels down the column. The last step reaches the
    // totals row: with entries at rows 2 to 4, a total at row 5 and row 3 blanked, the total ends
    // at row 4 and row 5 is empty.
    for (int r = 2; r <= g2->Rows() - 2; ++r) {
        if (g2->TextMatrix(r, iCol).isEmpty()) {
            g2->setTextMatrix(r, iCol, g2->TextMatrix(r + 1, iCol));
            g2->setTextMatrix(r + 1, iCol, QString());
        }
    }
}

void TEGDESK::CheckRows()
{
    int n = 0;
    // Finds the highest filled row index over the eight table columns, counting from 0 and
    // stopping in each column at its first zero or empty entry.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < MeasurementTable::Rows && entryValue(mMeasurements.cell(r, c)) != 0; ++r)
            n = qMax(n, r);
    // Each column's total goes to the new last row, where the entry steps
    // look for it.
    QStringList totals;
    for (int c = 1; c <= 6; ++c) {
        totals.append(g2->TextMatrix(g2->Rows() - 1, c));
        g2->setTextMatrix(g2->Rows() - 1, c, QString());
    }
    // Room for the flat row, the titles, n + 1 entries and the totals: three entries give n = 2
    // and six rows. An empty table still keeps one entry row. The totals were read beforehand
    // because shrinking the grid would drop its last row.
    g2->setRows(n + 4);
    for (int c = 1; c <= 6; ++c)
        g2->setTextMatrix(g2->Rows() - 1, c, totals[c - 1]);
    GridAddRows();
}

void TEGDESK::GridAddRows()
{
    int height = Height(g2);
    if (g2->Rows() > 3)
        height = columnGridHeight(g2->Rows());
    setNumberColumnsHeight(height);
    // Beyond 15 rows the grid is made 40 twips shorter while the panel keeps its height: 16 rows
    // give 3827, so the grid gets 3787 and the panel 4337.
    if (g2->Rows() > 15)
        place(g2, Left(g2), Top(g2), Width(g2), height - 40);
    setBoldCentred(g2, g2->Rows() - 2, 1, false);
    setBoldCentred(g2, g2->Rows() - 1, 1, true);
}

// The number details window shows a copy of the whole grid.
void TEGDESK::ClipGridTofrmNumberDetails()
{
    int line = 0;
    try {
        line = 10;
        QWidget *details = Forms::find(QStringLiteral("frmNumberDetails"));
        auto *panel = details ? details->findChild<PictureBox *>(QStringLiteral("PicNumberColumns")) : nullptr;
        auto *copy = details ? details->findChild<FlexGrid *>(QStringLiteral("g2")) : nullptr;
        // Ends quietly when the window, its panel or its grid cannot be found; g2 itself is
        // already up to date.
        if (!panel || !copy)
            return;
        line = 20;
        g2->setRow(1);
        g2->setCol(1);
        g2->setRowSel(g2->Rows() - 1);
        g2->setColSel(6);
        const QString text = g2->Clip();
        line = 100;
        place(panel, Left(panel), Top(panel), Width(panel), Height(PicNumberColumns));
        place(copy, Left(copy), Top(copy), Width(copy), Height(g2));
        // The copy needs as many rows as g2 before the text is set, or the selection below would
        // not match the copied block.
        copy->setRows(g2->Rows());
        line = 200;
        copy->setRow(1);
        copy->setCol(1);
        copy->setRowSel(copy->Rows() - 1);
        copy->setColSel(6);
        copy->setClip(text);
        line = 250;
        // The clip text carries no formatting, so bold is set again: on for the totals in the last
        // row, and off in the row above, which held the totals before a row was added.
        for (int c = 1; c <= 6; ++c) {
            setBoldCentred(copy, copy->Rows() - 1, c, true);
            if (copy->Rows() > 2)
                setBoldCentred(copy, copy->Rows() - 2, c, false);
        }
        line = 300;
        // The window fits itself when it is a frmNumberDetails; otherwise its height is taken from
        // the copied panel plus 10 twips, converted to pixels.
        if (auto *numbers = qobject_cast<frmNumberDetails *>(details))
            numbers->fitGridToRows();
        else
            details->resize(details->width(), twipsToPixels(Height(panel) + 10));
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), kModule, QStringLiteral("ClipGridTofrmNumberDetails"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("ClipGridTofrmNumberDetails"), line);
    }
}
