// The price-per-square arithmetic: which cells feed which row of the
// total-price grid, and the squares times the price per square.
#include "costing/frmNewPricePerSq.h"

#include "app/basErrorHandler.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString Fixed = QStringLiteral("Fixed");
const QString Dollars = QStringLiteral("$#,##0;($#,##0)");

using Figure = std::optional<Currency>;

// One missing addend makes the result missing, so a column summed row by row stays without a
// figure once one of its rows held none, whatever the rows after it hold.
Figure plus(const Figure &a, const Figure &b)
{
    return a && b ? Figure(*a + *b) : std::nullopt;
}

// A figure copied into the total-price grid: a text that is no figure is
// shown there as not worked out.
QString copied(const QString &text)
{
    // The text goes over unchanged, so its decimals are not evened out here;
    // AddUpTotalPriceColumns does that afterwards. A blank counts as a figure and stays blank.
    return frmNewPricePerSq::IsFigure(text) ? text : frmNewPricePerSq::NotWorkedOut;
}

QString fixedOrNot(const QString &text)
{
    return frmNewPricePerSq::IsFigure(text) ? Format(text, Fixed) : frmNewPricePerSq::NotWorkedOut;
}

QString fixedOrNot(const Figure &figure)
{
    return figure ? Format(*figure, Fixed) : frmNewPricePerSq::NotWorkedOut;
}

} // namespace

// IsFigure refuses this text, so a cell that shows it makes the sums that read it come out as not
// worked out as well.
const QString frmNewPricePerSq::NotWorkedOut = QStringLiteral("n/a");

bool frmNewPricePerSq::IsFigure(const QString &text)
{
    // At least one digit is needed: "12." and ".5" are figures, a lone "-" or "." is not.
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    // Commas must part groups of three digits: "$1,234.50" passes, "12,34" does not.
    static const QRegularExpression thousands(QStringLiteral("^\\(?-?\\$?-?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?\\)?$"));
    const QString figure = text.trimmed();
    return figure.isEmpty() || plain.match(QString(figure).remove(u'$')).hasMatch()
           || thousands.match(figure).hasMatch();
}

// The value is the leading number, as the worksheet has always read it.
std::optional<Currency> frmNewPricePerSq::cellFigure(const FlexGrid *grid, int row, int col)
{
    const QString text = grid->TextMatrix(row, col);
    if (!IsFigure(text))
        return std::nullopt;
    // A blank passed the test above and reads 0, so an empty cell adds nothing to a sum instead of
    // spoiling it.
    return Currency::fromDouble(Val(text));
}

// The labour and roof-removal grids keep one row per pitch group. List entries 0 to 4, and no
// choice at all (-1), share row 2; entries 5 to 8 take rows 3 to 6, so entry 7 gives 7 - 2 = 5;
// entry 9 and those after it share row 7.
int frmNewPricePerSq::PitchRow() const
{
    const int index = cboPitch->ListIndex();
    if (index <= 4)
        return 2;
    if (index >= 9)
        return 7;
    return index - 2;
}

// Fills row 3 with the laying labour alone. The labour grid has the sheathing labour in its column
// 2, so its roof types stand one column further right than in the total-price grid.
void frmNewPricePerSq::CopyLaborPriceToTotalPrice()
{
    try {
        const int r = PitchRow();
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(3, c, copied(GridLabor->TextMatrix(r, c + 1)));
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("CopyLaborPriceToTotalPrice"), QString::number(e.number()), e.description());
    }
}

// Overwrites the row CopyLaborPriceToTotalPrice fills. Both addends are read from the labour grid
// and not from row 3, so running it twice does not add the sheathing twice. A sheathing price that
// is no figure leaves all eight roof types not worked out.
void frmNewPricePerSq::AddOSBLaborToLayLabor()
{
    try {
        const int r = PitchRow();
        const Figure osb = cellFigure(GridLabor, r, 2);
        for (int c = 2; c <= 9; ++c) {
            const Figure laying = plus(osb, cellFigure(GridLabor, r, c + 1));
            GridTotalPrice->setTextMatrix(3, c, laying ? CStr(*laying) : NotWorkedOut);
        }
        SetToolTipsBottomRow();
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub AddOSBLaborToLayLabor"), QStringLiteral("Sub AddOSBLaborToLayLabor"), 0,
                   e.number(), e.description());
    }
}

void frmNewPricePerSq::UdateOneColumnTotalPriceFromLabor(int row, int col)
{
    // Only the row of the chosen pitch feeds the bid; an edit in another row changes no total.
    if (row != PitchRow())
        return;
    QString value = fixedOrNot(GridLabor->TextMatrix(row, col));
    // With sheathing on, column 2 of the same row is added: 15 and 60 put 75.00 into row 3.
    if (ckSheathing->Value() == 1)
        value = fixedOrNot(plus(cellFigure(GridLabor, row, 2), cellFigure(GridLabor, row, col)));
    GridTotalPrice->setTextMatrix(3, col - 1, value);
    TotalUpOneTotalPriceColumn(col - 1);
}

// Does nothing while tear-off is off, and leaves row 4 as it stands; RemoveTearoffPrice is what
// empties it.
void frmNewPricePerSq::CopyTearOffPriceToTotalPrice()
{
    try {
        if (ckTearoff->Value() != 1)
            return;
        // With no layers chosen the list index is -1, which would point at the label column; it is
        // raised to 0, the first price column.
        const int n = std::max(0, cboLayers->ListIndex());
        const QString v = fixedOrNot(GridRoofRemoval->TextMatrix(PitchRow(), 2 + n));
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(4, c, v);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub CopyTearOffPriceToTotalPrice"), QStringLiteral("Sub CopyTearOffPriceToTotalPrice"),
                   0, e.number(), e.description(), rowCountsHeading());
    }
}

void frmNewPricePerSq::RemoveTearoffPrice()
{
    // Blanks count as 0 in the column sum, so the totals lose the tear-off price the next time
    // they are added up.
    for (int c = 2; c <= 9; ++c)
        GridTotalPrice->setTextMatrix(4, c, QString());
}

void frmNewPricePerSq::AddOSBMaterialToMaterialGrid()
{
    try {
        // A lone "-" or "." reads 0, as a blank does.
        const QString text = txtOSBPrice->Text();
        const Currency price = Currency::fromDouble(Val(text));
        QString value;
        // The value stays blank when sheathing is off or the price is blank or zero, so the same
        // call also clears row 3. A price of 10 gives 31.25. The material totals are not redone
        // here: TotalMaterialColumnsGrid has to follow, then CopyMaterialToBidPrice.
        if (!text.trimmed().isEmpty() && price != Currency() && ckSheathing->Value() == 1)
            value = Format(price * Currency::fromDouble(3.125), Fixed);
        for (int c = 2; c <= 9; ++c)
            GridMaterial->setTextMatrix(3, c, value);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub AddOSBMaterialToMaterialGrid"), QStringLiteral("Sub AddOSBMaterialToMaterialGrid"),
                   0, e.number(), e.description());
    }
}

// Rows 2 to 5 are taxed, row 6 shows the tax, row 7 is added untaxed and row 8 takes the total.
// With 100 in rows 2 to 5, a rate of .0775 and 5 in row 7, the tax is 7.75 and the total 112.75.
void frmNewPricePerSq::TotalMaterialColumn(int c)
{
    Figure s = Currency();
    for (int r = 2; r <= 5; ++r)
        s = plus(s, cellFigure(GridMaterial, r, c));
    Figure t = Currency();
    if (!(mAddTax && mTaxRate != Currency())) {
        GridMaterial->setTextMatrix(6, c, QStringLiteral("None"));
    } else if (s) {
        t = *s * mTaxRate;
        const QString tax = Format(*t, Fixed);
        // A tax that shows as 0.00 leaves the cell blank, but the total below adds the amount
        // itself and not the text shown.
        GridMaterial->setTextMatrix(6, c, Val(tax) == 0 ? QString() : tax);
    } else {
        t.reset();
        GridMaterial->setTextMatrix(6, c, NotWorkedOut);
    }
    GridMaterial->setTextMatrix(8, c, fixedOrNot(plus(plus(s, t), cellFigure(GridMaterial, 7, c))));
}

void frmNewPricePerSq::TotalMaterialColumnsGrid()
{
    try {
        for (int c = 2; c < GridMaterial->Cols(); ++c)
            TotalMaterialColumn(c);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub TotalMaterialColumnsGrid"), QStringLiteral("Sub TotalMaterialColumnsGrid"), 0,
                   e.number(), e.description());
    }
}

// Reads the totals in row 8, so the material columns must have been totalled first.
void frmNewPricePerSq::CopyMaterialToBidPrice()
{
    try {
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(2, c, fixedOrNot(GridMaterial->TextMatrix(8, c)));
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub CopyMaterialToBidPrice"), QStringLiteral("Sub CopyMaterialToBidPrice"), 0,
                   e.number(), e.description());
    }
}

void frmNewPricePerSq::CopyOverHeadCleanUpToTotalPrice()
{
    try {
        for (int c = 2; c <= 9; ++c) {
            GridTotalPrice->setTextMatrix(5, c, copied(gridProfit->TextMatrix(5, c)));
            GridTotalPrice->setTextMatrix(6, c, copied(gridProfit->TextMatrix(6, c)));
        }
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub CopyOverHeadCleanUpToTotalPrice"),
                   QStringLiteral("Sub CopyOverHeadCleanUpToTotalPrice"), 0, e.number(), e.description());
    }
}

void frmNewPricePerSq::CopyProfitToTotalPrice()
{
    try {
        // Three profit rows serve three kinds of job: row 2 without tear-off, row 3 with tear-off,
        // row 4 with tear-off and sheathing. Sheathing without tear-off still uses row 2.
        int row = 2;
        if (ckTearoff->Value() == 1)
            row = ckSheathing->Value() == 1 ? 4 : 3;
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(7, c, copied(gridProfit->TextMatrix(row, c)));
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub CopyProfitToTotalPrice"), QStringLiteral("Sub CopyProfitToTotalPrice"), 0,
                   e.number(), e.description());
    }
}

void frmNewPricePerSq::AddUpTotalPriceColumns()
{
    int line = 0;
    try {
        for (int c = 2; c < GridTotalPrice->Cols(); ++c) {
            line = c;
            // Summed before the loop below rewrites the rows with two decimals, so the total comes
            // from the cells as they were copied in.
            const Figure s = TotalPriceColumnSum(c);
            // What is no figure (typed into the free column) stays as it is.
            for (int r = 2; r <= 7; ++r)
                if (IsFigure(GridTotalPrice->TextMatrix(r, c)))
                    GridTotalPrice->setTextMatrix(r, c, Format(GridTotalPrice->TextMatrix(r, c), Fixed));
            GridTotalPrice->setTextMatrix(8, c, fixedOrNot(s));
            // Needs the price per square just written to row 8.
            SquaresTimesPricePerSquare(c);
        }
        SetToolTipsBottomRow();
    } catch (const AppError &e) {
        DisplayAllGridsRowsCount();
        reportLoad(QStringLiteral("Sub AddUpTotalPriceColumns"), QStringLiteral("Sub AddUpTotalPriceColumns"), line,
                   e.number(), e.description(), mRowCountText);
    }
}

std::optional<Currency> frmNewPricePerSq::TotalPriceColumnSum(int col) const
{
    Figure s = Currency();
    for (int r = 2; r <= 7; ++r)
        s = plus(s, cellFigure(GridTotalPrice, r, col));
    return s;
}

// The short way after a change to one roof type: the other columns are not read, and rows 2 to 7
// keep their text as it is.
void frmNewPricePerSq::TotalUpOneTotalPriceColumn(int col)
{
    GridTotalPrice->setTextMatrix(8, col, fixedOrNot(TotalPriceColumnSum(col)));
    afterRow8(col);
}

void frmNewPricePerSq::afterRow8(int col)
{
    SquaresTimesPricePerSquare(col);
    SetToolTipsBottomRow();
}

void frmNewPricePerSq::SquaresTimesPricePerSquare(int col)
{
    if (GridTotalPrice->Rows() <= 10 || col < 0 || col >= GridTotalPrice->Cols())
        return;
    // Row 9 holds the squares and row 8 the price. Blank squares are a figure and give a bid of 0,
    // not "n/a".
    if (!IsFigure(GridTotalPrice->TextMatrix(9, col)) || !IsFigure(GridTotalPrice->TextMatrix(8, col))) {
        GridTotalPrice->setTextMatrix(10, col, NotWorkedOut);
        return;
    }
    const double q = Val(GridTotalPrice->TextMatrix(9, col));
    const double p = Val(GridTotalPrice->TextMatrix(8, col));
    // Plain form first, so that 10 x 150.10 is exactly 1501.
    const double x = Val(CStr(p * q));
    // The bid goes up to whole dollars: 12.5 squares at 187.35 make 2341.875, shown as $2,342.
    GridTotalPrice->setTextMatrix(10, col, Format(RoundUp(x), Dollars));
}

// A negative amount moves toward zero: -2.5 becomes -2.
double frmNewPricePerSq::RoundUp(double amount)
{
    return std::ceil(amount);
}
