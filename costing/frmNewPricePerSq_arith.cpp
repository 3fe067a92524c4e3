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

#include <cmath>

namespace {

const QString Fixed = QStringLiteral("Fixed");
const QString Dollars = QStringLiteral("$#,##0;($#,##0)");

} // namespace

Currency frmNewPricePerSq::cellValue(const FlexGrid *grid, int row, int col)
{
    return Currency::fromDouble(Val(grid->TextMatrix(row, col)));
}

int frmNewPricePerSq::PitchRow() const
{
    const int index = cboPitch->ListIndex();
    if (index <= 4)
        return 2;
    if (index >= 9)
        return 7;
    return index - 2;
}

void frmNewPricePerSq::CopyLaborPriceToTotalPrice()
{
    try {
        const int r = PitchRow();
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(3, c, GridLabor->TextMatrix(r, c + 1));
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("CopyLaborPriceToTotalPrice"), QString::number(e.number()), e.description());
    }
}

void frmNewPricePerSq::AddOSBLaborToLayLabor()
{
    try {
        const int r = PitchRow();
        const Currency osb = cellValue(GridLabor, r, 2);
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(3, c, CStr(osb + cellValue(GridLabor, r, c + 1)));
        SetToolTipsBottomRow();
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub AddOSBLaborToLayLabor"), QStringLiteral("Sub AddOSBLaborToLayLabor"), 0,
                   e.number(), e.description());
    }
}

void frmNewPricePerSq::UdateOneColumnTotalPriceFromLabor(int row, int col)
{
    if (row != PitchRow())
        return;
    QString value = Format(GridLabor->TextMatrix(row, col), Fixed);
    if (ckSheathing->Value() == 1)
        value = Format(cellValue(GridLabor, row, 2) + cellValue(GridLabor, row, col), Fixed);
    GridTotalPrice->setTextMatrix(3, col - 1, value);
    TotalUpOneTotalPriceColumn(col - 1);
}

void frmNewPricePerSq::CopyTearOffPriceToTotalPrice()
{
    try {
        if (ckTearoff->Value() != 1)
            return;
        const int n = std::max(0, cboLayers->ListIndex());
        const QString v = Format(GridRoofRemoval->TextMatrix(PitchRow(), 2 + n), Fixed);
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(4, c, v);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub CopyTearOffPriceToTotalPrice"), QStringLiteral("Sub CopyTearOffPriceToTotalPrice"),
                   0, e.number(), e.description(), rowCountsHeading());
    }
}

void frmNewPricePerSq::RemoveTearoffPrice()
{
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
        if (!text.trimmed().isEmpty() && price != Currency() && ckSheathing->Value() == 1)
            value = Format(price * Currency::fromDouble(3.125), Fixed);
        for (int c = 2; c <= 9; ++c)
            GridMaterial->setTextMatrix(3, c, value);
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub AddOSBMaterialToMaterialGrid"), QStringLiteral("Sub AddOSBMaterialToMaterialGrid"),
                   0, e.number(), e.description());
    }
}

void frmNewPricePerSq::TotalMaterialColumnsGrid()
{
    try {
        const bool taxed = mAddTax && mTaxRate != Currency();
        for (int c = 2; c < GridMaterial->Cols(); ++c) {
            Currency s;
            for (int r = 2; r <= 5; ++r)
                s += cellValue(GridMaterial, r, c);
            Currency t;
            if (taxed) {
                t = s * mTaxRate;
                GridMaterial->setTextMatrix(6, c, Format(t, Fixed));
            }
            if (Val(GridMaterial->TextMatrix(6, c)) == 0)
                GridMaterial->setTextMatrix(6, c, QString());
            GridMaterial->setTextMatrix(8, c, Format(s + t + cellValue(GridMaterial, 7, c), Fixed));
        }
        if (!taxed)
            for (int c = 2; c < GridMaterial->Cols(); ++c)
                GridMaterial->setTextMatrix(6, c, QStringLiteral("None"));
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub TotalMaterialColumnsGrid"), QStringLiteral("Sub TotalMaterialColumnsGrid"), 0,
                   e.number(), e.description());
    }
}

void frmNewPricePerSq::CopyMaterialToBidPrice()
{
    try {
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(2, c, Format(GridMaterial->TextMatrix(8, c), Fixed));
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub CopyMaterialToBidPrice"), QStringLiteral("Sub CopyMaterialToBidPrice"), 0,
                   e.number(), e.description());
    }
}

void frmNewPricePerSq::CopyOverHeadCleanUpToTotalPrice()
{
    try {
        for (int c = 2; c <= 9; ++c) {
            GridTotalPrice->setTextMatrix(5, c, gridProfit->TextMatrix(5, c));
            GridTotalPrice->setTextMatrix(6, c, gridProfit->TextMatrix(6, c));
        }
    } catch (const AppError &e) {
        reportLoad(QStringLiteral("Sub CopyOverHeadCleanUpToTotalPrice"),
                   QStringLiteral("Sub CopyOverHeadCleanUpToTotalPrice"), 0, e.number(), e.description());
    }
}

void frmNewPricePerSq::CopyProfitToTotalPrice()
{
    try {
        int row = 2;
        if (ckTearoff->Value() == 1)
            row = ckSheathing->Value() == 1 ? 4 : 3;
        for (int c = 2; c <= 9; ++c)
            GridTotalPrice->setTextMatrix(7, c, gridProfit->TextMatrix(row, c));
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
            Currency s;
            for (int r = 2; r <= 7; ++r) {
                s += cellValue(GridTotalPrice, r, c);
                GridTotalPrice->setTextMatrix(r, c, Format(GridTotalPrice->TextMatrix(r, c), Fixed));
            }
            GridTotalPrice->setTextMatrix(8, c, Format(s, Fixed));
            SquaresTimesPricePerSquare(c);
        }
        SetToolTipsBottomRow();
    } catch (const AppError &e) {
        DisplayAllGridsRowsCount();
        reportLoad(QStringLiteral("Sub AddUpTotalPriceColumns"), QStringLiteral("Sub AddUpTotalPriceColumns"), line,
                   e.number(), e.description(), mRowCountText);
    }
}

void frmNewPricePerSq::TotalUpOneTotalPriceColumn(int col)
{
    Currency s;
    for (int r = 2; r <= 7; ++r)
        s += cellValue(GridTotalPrice, r, col);
    GridTotalPrice->setTextMatrix(8, col, Format(s, Fixed));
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
    const double q = Val(GridTotalPrice->TextMatrix(9, col));
    const double p = Val(GridTotalPrice->TextMatrix(8, col));
    // Plain form first, so that 10 x 150.10 is exactly 1501.
    const double x = Val(CStr(p * q));
    GridTotalPrice->setTextMatrix(10, col, Format(RoundUp(x), Dollars));
}

double frmNewPricePerSq::RoundUp(double amount)
{
    return std::ceil(amount);
}
