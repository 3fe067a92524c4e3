// Quantities of the estimate window: running totals and column sums into
// the measurement object and the job-cost units, waste, total squares,
// rounding, and the ridge and starter options.
#include "estimate/TEGDESK.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/modText.h"
#include "costing/basGridToGrid.h"
#include "estimate/cNumber.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"

namespace {

// Turns measured lengths and areas into material quantities: a sum is stored in the cNumber
// object, divided by the divisor in grid column 3 and shown in column 2. PutSumsInNumbers does
// this for the current measuring mode, then goes on to waste, rounding, total squares and price;
// UpdateArrayToClass does it for four kinds from the measurement table and then only reprices. The
// grid is working state as well as display: rounding and the ridge and starter squares read column
// 2 back, so waste comes first, then rounding, then the total. Rows 1 to 8 hold materials, row 9
// the total squares.
constexpr int UnitsCol = 2;
constexpr int DivisorCol = 3;
// The constant has red in its lowest byte: 0xCA is 202, 0xEB is 235 and 0xCC is 204.
constexpr int OptionCellColor = 0xCCEBCA;   // RGB(202, 235, 204)
const QString Fixed = QStringLiteral("Fixed");

// Each step stands alone: a failing one is passed over.
void step(const std::function<void()> &f)
{
    // Only AppError is swallowed; any other exception still reaches the caller. Whatever f changed
    // before it threw stays changed.
    try {
        f();
    } catch (const AppError &) {
    }
}

} // namespace

// Reads the cell text on each call, so an edited divisor counts at once. An empty cell gives 0,
// which callers must test before they divide.
Currency TEGDESK::divisorValue(int row) const
{
    return CCur(Val(Grid->TextMatrix(row, DivisorCol)));
}

// Gives the number as the cell shows it: decimals lost when the cell was formatted are lost here
// too.
Currency TEGDESK::unitsValue(int row) const
{
    return CCur(Val(Grid->TextMatrix(row, UnitsCol)));
}

// Writes v in two decimals into the Units cell, emptied when it shows 0.
void TEGDESK::showUnits(int row, Currency value)
{
    // The zero test reads the formatted text, so 0.004 is written as 0.00 and then cleared.
    Grid->setTextMatrix(row, UnitsCol, Format(value, Fixed));
    emptyUnitsIfZero(row);
}

// It also brings a nonzero cell to two decimals: 3.5 comes back as 3.50, and a rounded 4 as 4.00.
void TEGDESK::emptyUnitsIfZero(int row)
{
    const QString text = Grid->TextMatrix(row, UnitsCol);
    Grid->setTextMatrix(row, UnitsCol, Val(text) == 0 ? QString() : Format(Val(text), Fixed));
}

void TEGDESK::colorOption(OptionButton *option, Label *label)
{
    // The caption decides the colour, so it has to be set before this call. A kind with a nonzero
    // figure turns red.
    setForeColor(option, Val(label->Caption()) != 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

// Stores the sum of the kind in mMeasureMode (14 area, 15 hip, 16 ridge, 17 rake, 18 eave, 19
// valley) and refreshes the rows that depend on it. Mode 14 takes mRoofAreaTotal and ignores sum.
// The other modes overwrite the stored length, so sum must be the kind's whole running total and
// not the latest addition.
void TEGDESK::PutSumsInNumbers(Currency sum)
{
    if (mStartingUp || !mNumbers)
        return;
    // Nine slots, so that d[r] matches grid row r. A divisor that can't be converted stays zero
    // and counts as no divisor.
    Currency d[9];
    for (int r = 1; r <= 8; ++r)
        step([&] { d[r] = divisorValue(r); });
    const Currency zero;
    const bool ridgeOnRakes = ckRidgeOnRakes->Value() == 1;
    const bool starterOnRakes = ckStarterOnRakes->Value() == 1;
    // u / d shown in Units r; a zero divisor re-shows what the cell holds.
    // The quotient is shown as it is: only the ridge-on-rakes one is kept
    // to four decimals first.
    auto divided = [&](int row, Currency u, Currency divisor) {
        if (divisor == zero) {
            emptyUnitsIfZero(row);
            return;
        }
        // Dividing as double keeps Currency's four-decimal rounding out of the way: 100 over 33
        // shows 3.03.
        Grid->setTextMatrix(row, UnitsCol, Format(u.toDouble() / divisor.toDouble(), Fixed));
        emptyUnitsIfZero(row);
    };
    cNumber &n = *mNumbers;
    switch (mMeasureMode) {
    case 14:
        // The steps below read Squares and RoofTotSqFt back from the object, so the new area has
        // to go in first.
        step([&] { n.setSquares(mRoofAreaTotal); });
        step([&] {
            if (Val(Grid->TextMatrix(1, DivisorCol)) == 0)
                Grid->setTextMatrix(1, DivisorCol, QString());
        });
        step([&] {
            // No waste divisor or no squares: no sheathing, as an opened job shows.
            const Currency x = n.Squares() * d[1] / Currency::fromInt(100);
            // With 20 squares and a row 1 divisor of 100, x is 20; a row 6 divisor of 32 then
            // shows 100 * 20 / 32 = 62.50.
            if (x == zero)
                Grid->setTextMatrix(6, UnitsCol, QString());
            else if (d[6] != zero)
                showUnits(6, CCur(100 * x.toDouble() / d[6].toDouble()));
        });
        // Without a divisor or an area, row 4 keeps its text here; the next step clears it when
        // there is no area, so old units don't outlive the measurement.
        step([&] {
            if (d[4] != zero && n.RoofTotSqFt() != zero)
                Grid->setTextMatrix(4, UnitsCol, Format(n.RoofTotSqFt().toDouble() / d[4].toDouble(), Fixed));
        });
        step([&] {
            if (n.RoofTotSqFt() == zero) {
                Grid->setTextMatrix(6, UnitsCol, QString());
                Grid->setTextMatrix(4, UnitsCol, QString());
            }
        });
        LabelField->setCaption(Format(n.Squares(), Fixed));
        colorOption(OptField, LabelField);
        break;
    case 15:
        step([&] { n.setHip(sum); });
        LabelHip->setCaption(Format(n.Hip(), Fixed));
        step([&] {
            // With the rakes counted, t / d[2] is a Currency held to four decimals before it is
            // shown; otherwise the double quotient goes straight to the format, and the last digit
            // may differ. A nonzero length without a divisor falls to divided, which leaves the
            // number in the cell standing.
            const Currency t = n.TopRidge() + n.Hip() + (ridgeOnRakes ? n.Gable() : zero);
            if (t == zero)
                Grid->setTextMatrix(2, UnitsCol, QString());
            else if (ridgeOnRakes && d[2] != zero)
                showUnits(2, t / d[2]);
            else
                divided(2, t, d[2]);
        });
        colorOption(OptHip, LabelHip);
        break;
    case 16:
        step([&] { n.setTopRidge(sum); });
        step([&] {
            // Ridge, hip and, when ticked, rake lengths share row 2, so modes 15, 16 and 17 each
            // rebuild it from all the stored lengths instead of adding to it. Ridge 40 and hip 60
            // over a divisor of 20 show 5.00.
            const Currency t = n.TopRidge() + n.Hip() + (ridgeOnRakes ? n.Gable() : zero);
            if (t == zero)
                Grid->setTextMatrix(2, UnitsCol, QString());
            else
                divided(2, t, d[2]);
        });
        LabelTop->setCaption(Format(n.TopRidge(), Fixed));
        colorOption(OptRidge, LabelTop);
        break;
    case 17:
        step([&] { n.setGable(sum); });
        LabelRake->setCaption(Format(n.Gable(), Fixed));
        // The rake length can feed three rows: row 3 with the eaves, row 2 with ridge and hip, and
        // row 8 alone. Rows 2 and 3 are redone even when their box is off, which is what takes the
        // rakes out again after unticking.
        step([&] { divided(3, n.Eave() + (starterOnRakes ? n.Gable() : zero), d[3]); });
        step([&] { divided(2, n.TopRidge() + n.Hip() + (ridgeOnRakes ? n.Gable() : zero), d[2]); });
        step([&] { divided(8, n.Gable(), d[8]); });
        colorOption(OptRake, LabelRake);
        break;
    case 18:
        step([&] { n.setEave(sum); });
        step([&] {
            const Currency e = Round(n.Eave(), 2);
            // Here the length is rounded before the division. Row 3 adds first and rounds the sum:
            // 10.004 and 5.004 give 15.01, where rounding each part would give 15.00.
            divided(3, starterOnRakes ? Round(n.Eave() + n.Gable(), 2) : e, d[3]);
            divided(7, e, d[7]);
        });
        LabelEave->setCaption(Format(n.Eave(), Fixed));
        colorOption(OptEave, LabelEave);
        break;
    case 19:
        step([&] { n.setValley(sum); });
        step([&] {
            // A missing divisor clears row 5, unlike the rows that go through divided, which keep
            // their number.
            const Currency v = n.Valley() != zero && d[5] != zero ? n.Valley() / d[5] : zero;
            showUnits(5, v);
        });
        LabelValley->setCaption(Format(n.Valley(), Fixed));
        colorOption(OptValley, LabelValley);
        break;
    default:
        break;
    }
    // Row 1 gets its units here and not in the switch. This has to come before the rounding, so
    // that the waste is rounded with the squares, and because RoundUnitsUp does nothing while row
    // 1 is empty.
    step([&] { AddAllWaste(); });
    // The ridge and starter squares count the bundles as the grid shows them.
    if (gRoundUpMaterials)
        step([&] { RoundUnitsUp(); });
    CalculateTotalSquares();
    step([&] { TotalPrice(); });
    // A total below one hundredth, negative ones included, is shown as an empty cell.
    step([&] {
        const double total = Val(Grid->TextMatrix(9, UnitsCol));
        Grid->setTextMatrix(9, UnitsCol, total < 0.01 ? QString() : Format(total, Fixed));
    });
}

void TEGDESK::UpdateArrayToClass()
{
    if (gMainFormInitializing)
        return;
    // Each pair is a column of the measurement table and the code UpdatecNumberClass switches on.
    // Rows shared with ridge and eave use the lengths already in mNumbers, so those must be set
    // beforehand.
    static const std::pair<int, int> columns[] = {{7, 14}, {0, 15}, {2, 17}, {4, 19}};
    for (const auto &pair : columns) {
        const int column = pair.first, code = pair.second;
        // A fresh zero for each pair, so a column that can't be summed never passes on the sum of
        // the one before.
        Currency sum;
        step([&] { sum = mMeasurements.columnSum(column); });
        step([&] { UpdatecNumberClass(code, sum); });
    }
}

// Works like PutSumsInNumbers but for a given code, writing bare quotients without waste, rounding
// or total squares. Code 14 doesn't use Amount: it shows the squares mNumbers already holds, and
// row 1 stays without waste until AddAllWaste runs.
void TEGDESK::UpdatecNumberClass(int RoofArrayCol, Currency Amount)
{
    if (!mNumbers)
        return;
    const Currency zero;
    // These reads aren't guarded one by one. UpdateArrayToClass wraps the whole call in step, so a
    // divisor that fails to convert skips that kind.
    const Currency d1 = divisorValue(1), d2 = divisorValue(2), d4 = divisorValue(4);
    const Currency d5 = divisorValue(5), d6 = divisorValue(6), d8 = divisorValue(8);
    const bool ridgeOnRakes = ckRidgeOnRakes->Value() == 1;
    const bool starterOnRakes = ckStarterOnRakes->Value() == 1;
    cNumber &n = *mNumbers;
    switch (RoofArrayCol) {
    case 14: {
        if (d1 != zero)
            Grid->setTextMatrix(1, UnitsCol, Format(n.Squares(), Fixed));
        emptyUnitsIfZero(1);
        Currency x;
        // x stays zero without squares or without a row 1 divisor, and that also decides further
        // down whether rows 4 and 6 are emptied.
        if (n.Squares() != zero && d1 != zero)
            x = n.Squares() * d1 / Currency::fromInt(100);
        if (x != zero) {
            x = x * Currency::fromInt(100);
            if (d6 != zero)
                Grid->setTextMatrix(6, UnitsCol, Format(x.toDouble() / d6.toDouble(), Fixed));
            emptyUnitsIfZero(6);
        }
        if (n.RoofTotSqFt() != zero && d4 != zero)
            Grid->setTextMatrix(4, UnitsCol, Format(n.RoofTotSqFt().toDouble() / d4.toDouble(), Fixed));
        emptyUnitsIfZero(4);
        if (x == zero) {
            Grid->setTextMatrix(6, UnitsCol, QString());
            Grid->setTextMatrix(4, UnitsCol, QString());
        }
        LabelField->setCaption(Format(n.Squares(), Fixed));
        colorOption(OptField, LabelField);
        break;
    }
    case 15: {
        n.setHip(Amount);
        LabelHip->setCaption(Format(n.Hip(), Fixed));
        if (ridgeOnRakes) {
            Currency t = n.Hip() + n.TopRidge() + n.Gable();
            // Divided as Currency, just as mode 15 of PutSumsInNumbers does with the rakes
            // counted, so both routes show the same last digit.
            if (d2 != zero && t != zero)
                t = t / d2;
            if (d2 != zero)
                Grid->setTextMatrix(2, UnitsCol, Format(t, Fixed));
            emptyUnitsIfZero(2);
        } else if (d2 != zero) {
            const Currency u = n.Hip() + n.TopRidge();
            if (u != zero) {
                Grid->setTextMatrix(2, UnitsCol, Format(u.toDouble() / d2.toDouble(), Fixed));
                emptyUnitsIfZero(2);
            }
            else
                Grid->setTextMatrix(2, UnitsCol, QString());
        }
        colorOption(OptHip, LabelHip);
        break;
    }
    case 17: {
        n.setGable(Amount);
        LabelRake->setCaption(Format(n.Gable(), Fixed));
        const Currency s = n.Eave() + (starterOnRakes ? n.Gable() : zero);
        const Currency d3 = divisorValue(3);
        if (d3 != zero && s != zero)
            Grid->setTextMatrix(3, UnitsCol, Format(s.toDouble() / d3.toDouble(), Fixed));
        emptyUnitsIfZero(3);
        const Currency r = n.TopRidge() + n.Hip() + (ridgeOnRakes ? n.Gable() : zero);
        if (r != zero && d2 != zero)
            Grid->setTextMatrix(2, UnitsCol, Format(r.toDouble() / d2.toDouble(), Fixed));
        emptyUnitsIfZero(2);
        if (n.Gable() != zero && d8 != zero)
            Grid->setTextMatrix(8, UnitsCol, Format(n.Gable().toDouble() / d8.toDouble(), Fixed));
        emptyUnitsIfZero(8);
        colorOption(OptRake, LabelRake);
        break;
    }
    case 19: {
        n.setValley(Amount);
        const Currency v = n.Valley() != zero && d5 != zero ? n.Valley() / d5 : zero;
        showUnits(5, v);
        LabelValley->setCaption(Format(n.Valley(), Fixed));
        colorOption(OptValley, LabelValley);
        break;
    }
    default:
        break;
    }
    // Runs for each code, so a full UpdateArrayToClass prices once per kind.
    TotalPrice();
}

// ---- Waste, total squares, rounding

void TEGDESK::AddForValleyWaste()
{
    const Currency zero;
    // The setting is the length that costs one square of waste: 120 of valley at a setting of 60
    // adds 2 squares. A zero setting means no waste and must never reach the division. Hips and
    // rakes follow the same rule.
    mValleyWasteSq = mNumbers->Valley() > zero && gValleyWaste > zero ? mNumbers->Valley() / gValleyWaste : zero;
}

void TEGDESK::AddForHipWaste()
{
    const Currency zero;
    mHipWasteSq = mNumbers->Hip() > zero && gHipWaste > zero ? mNumbers->Hip() / gHipWaste : zero;
}

void TEGDESK::AddForRakeWaste()
{
    const Currency zero;
    mRakeWasteSq = mNumbers->Gable() > zero && gRakeWaste > zero ? mNumbers->Gable() / gRakeWaste : zero;
}

// The total is rebuilt from its three parts and not added to, so repeated calls in one refresh
// don't pile up waste. It needs mNumbers, which both callers check first.
void TEGDESK::WasteSquaresFromLengths()
{
    AddForValleyWaste();
    AddForHipWaste();
    AddForRakeWaste();
    mTotalWasteSq = mValleyWasteSq + mHipWasteSq + mRakeWasteSq;
}

void TEGDESK::AddAllWaste()
{
    if (!mNumbers)
        return;
    WasteSquaresFromLengths();
    // Overwrites any rounded figure in row 1, so rounding has to follow. Squares() itself stays
    // without waste: 24.5 squares with 2 of waste show 26.50.
    Grid->setTextMatrix(1, UnitsCol, Format(mNumbers->Squares() + mTotalWasteSq, Fixed));
    if (Val(Grid->TextMatrix(1, UnitsCol)) == 0)
        Grid->setTextMatrix(1, UnitsCol, QString());
}

void TEGDESK::CalculateTotalSquares()
{
    if (!mNumbers)
        return;
    // Holds the last step reached, for the error report; raise it along with any step added below.
    int line = 0;
    try {
        // The squares count the ridge and starter units the grid shows: a
        // route that wrote them unrounded and rounds them only afterwards
        // would otherwise price another total for the same job.
        line = 5;
        // RoundUnitsUp reports its own AppErrors, so a failure there doesn't stop the total.
        if (gRoundUpMaterials)
            RoundUnitsUp();
        line = 10;
        // Turns units per square into squares per unit. An empty or zero box gives a zero factor,
        // so those units add no squares.
        auto factor = [](const TextBox *box) {
            const double v = Val(box->Text());
            return v != 0 ? Currency::fromInt(1) / CCur(v) : Currency();
        };
        const Currency ridgeFactor = factor(txtRidgePerSq);
        const Currency starterFactor = factor(txtStarterPerSq);
        line = 20;
        // With 3 in the box the factor is 0.3333, held to four decimals; 10 units then make 3.333,
        // taken as 3.33 squares.
        auto squaresOf = [&](Currency f, int row) {
            return CCur(Val(Format(f.toDouble() * Val(Grid->TextMatrix(row, UnitsCol)), Fixed)));
        };
        const Currency ridgeSquares = squaresOf(ridgeFactor, 2);
        const Currency starterSquares = squaresOf(starterFactor, 3);
        line = 30;
        // A pitch or option change may have moved the lengths since the
        // waste was last worked out.
        WasteSquaresFromLengths();
        // Only the finished sum is rounded up, not its parts: 20.10 + 1.20 + 0.90 + 2.00 is 24.20
        // and becomes 25.
        Currency total = mNumbers->Squares() + ridgeSquares + starterSquares + mTotalWasteSq;
        line = 40;
        if (gRoundUpSquares)
            total = RoundUpsquares(total);
        line = 50;
        Grid->setTextMatrix(9, UnitsCol, Format(total, Fixed));
        if (Val(Grid->TextMatrix(9, UnitsCol)) == 0)
            Grid->setTextMatrix(9, UnitsCol, QString());
        line = 60;
        mNumbers->settotsquares(total);
        line = 70;
        // Comes last, when both the row 9 cell and the object hold the new total.
        TotalPrice();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub CalculateTotalSquares"),
                    line, e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" TEGDESK ") + e.description()
                   + QStringLiteral(" Sub CalculateTotalSquares, Line: ") + QString::number(line),
               MsgBoxStyle::vbOKOnly, App::Title());
    }
}

Currency TEGDESK::RoundUpsquares(Currency total)
{
    // Adding 0.999 and dropping the fraction lifts anything from a thousandth over: 24.001 gives
    // 25, while 24 and 24.0005 give 24.
    return Int(total + CCur(QStringLiteral("0.999")));
}

void TEGDESK::RoundUnitsUp()
{
    int row = 0;
    try {
        // An empty or zero row 1 means there are no squares, and then no row is rounded at all.
        if (Val(Grid->TextMatrix(1, UnitsCol)) == 0)
            return;
        // The row number doubles as the line in the error report, which is why it is declared
        // outside the try.
        for (row = 1; row <= 8; ++row) {
            const std::optional<Currency> up = RoundNumberUp(unitsValue(row));
            // When there is no rounded value the cell is emptied; otherwise it gets the plain
            // number, without the fixed two decimals.
            Grid->setTextMatrix(row, UnitsCol, up ? CStr(*up) : QString());
        }
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral(" Sub RoundUnitsUp"), row,
                    e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" TEGDESK ") + e.description()
                   + QStringLiteral(" Sub RoundUnitsUp, Line: ") + QString::number(row),
               MsgBoxStyle::vbOKOnly, App::Title());
    }
}

// Only sets the flag. With all six captions at zero mNumbersEntered keeps its value, so resetting
// it has to happen elsewhere.
void TEGDESK::DetermineIfNumbersEntered()
{
    for (Label *l : {LabelField, LabelHip, LabelTop, LabelRake, LabelEave, LabelValley}) {
        if (Val(l->Caption()) != 0) {
            mNumbersEntered = true;
            return;
        }
    }
}

void TEGDESK::ResetOptionValues()
{
    ReadEstimatingOptions(QStringLiteral("TEGDESK"), QStringLiteral("Sub ResetOptionValues"));
}

void TEGDESK::ColorOptionCells()
{
    // The back colour goes to the grid's current cell, so column and row are set first. The
    // current cell ends up on row 5, and code that relies on another one must set it again.
    Grid->setCol(UnitsCol);
    auto paint = [&](int row, bool on) {
        Grid->setRow(row);
        Grid->setCellBackColor(on ? OptionCellColor : 0xFFFFFF);
    };
    paint(1, OptField->Value());
    paint(4, OptField->Value());
    paint(6, OptField->Value());
    paint(2, OptHip->Value() || OptRidge->Value());
    paint(8, OptRake->Value());
    paint(7, OptEave->Value());
    paint(5, OptValley->Value());
}

// ---- Ridge and starter options

void TEGDESK::perSqChange()
{
    if (mLoading)
        return;
    PutSumsInNumbers(mRunningSum);
    // This writes row 1 unrounded again, so it must stay ahead of CalculateTotalSquares, which
    // rounds the grid once more when gRoundUpMaterials is set.
    AddAllWaste();
    CalculateTotalSquares();
    TotalPrice();
    if (gRoundUpMaterials)
        RoundUnitsUp();
}

void TEGDESK::txtRidgePerSq_Change()
{
    try {
        perSqChange();
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("txtRidgePerSq_Change ") + QString::number(e.number()) + QLatin1Char(' ')
                   + e.description(), MsgBoxStyle::vbOKOnly, App::Title());
    }
}

void TEGDESK::txtStarterPerSq_Change()
{
    try {
        perSqChange();
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("txtStarterPerSq_Change ") + QString::number(e.number()) + QLatin1Char(' ')
                   + e.description(), MsgBoxStyle::vbOKOnly, App::Title());
    }
}

// Filters a key before the box takes it; a KeyAscii of 0 drops the key. Code 45 is the minus sign,
// which minusRule refuses once the box holds any text.
void TEGDESK::perSqKey(TextBox *box, int &KeyAscii, bool minusRule)
{
    if (minusRule && KeyAscii == 45 && !box->Text().isEmpty())
        KeyAscii = 0;
    // Backspace leaves before the size test, so a number that is too large can still be shortened.
    if (KeyAscii == 8)
        return;
    // Tests the number already in the box, not the one the key would make: 20 still takes a digit,
    // 21 takes none.
    if (NumberLimit::valueOf(box->Text()) > 20) {
        // A digit past it makes a number too large, refused as every number
        // box refuses one, typed or pasted.
        if (KeyAscii >= '0' && KeyAscii <= '9')
            NumberLimit::refuse(box, QStringLiteral("This number is too large.\r\nA number above 20 takes no more "
                                                    "digits here."));
        // Keys other than digits, such as the decimal point, are dropped as well, but without the
        // message.
        KeyAscii = 0;
    }
    CheckKeys(box, KeyAscii);
}

void TEGDESK::txtRidgePerSq_KeyPress(int &KeyAscii)
{
    try {
        perSqKey(txtRidgePerSq, KeyAscii, true);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("txtRidgePerSq_Keypress ") + QString::number(e.number()) + QLatin1Char(' ')
                   + e.description(), MsgBoxStyle::vbOKOnly, App::Title());
    }
}

void TEGDESK::txtStarterPerSq_KeyPress(int &KeyAscii)
{
    try {
        perSqKey(txtStarterPerSq, KeyAscii, false);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("txtStarterPerSq_KeyPress ") + QString::number(e.number()) + QLatin1Char(' ')
                   + e.description(), MsgBoxStyle::vbOKOnly, App::Title());
    }
}

void TEGDESK::ckRidgeOnRakes_Click()
{
    // The change is noted even while the form loads; only the recalculation is held back.
    noteOptionChange();
    if (mFormLoading)
        return;
    int line = 0;
    try {
        line = 30;
        selectKind(OptRidge);
        line = 40;
        // With the rakes already selected their handler is called directly, so their figures are
        // worked through again either way.
        if (OptRake->Value())
            OptRake_Click();
        else
            selectKind(OptRake);
        line = 50;
        // Stores mRunningSum under the mode in force, so mode and sum must belong to the same kind
        // by now.
        PutSumsInNumbers(mRunningSum);
        line = 60;
        RefreshJobCostGrid();
        line = 70;
        TotalPrice();
        line = 80;
        mNumbers->CheckifClassHasValue();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub ckRidgeOnRakes_Click"),
                    line, e.number(), e.description());
    }
}

void TEGDESK::ckStarterOnRakes_Click()
{
    noteOptionChange();
    if (mFormLoading)
        return;
    int line = 0;
    try {
        line = 30;
        // The starter row draws on eaves and rakes only, so the ridge isn't selected first as it
        // is for the other box.
        if (OptRake->Value())
            OptRake_Click();
        else
            selectKind(OptRake);
        line = 40;
        PutSumsInNumbers(mRunningSum);
        line = 50;
        mNumbers->CheckifClassHasValue();
        line = 70;
        if (gRoundUpMaterials)
            RoundUnitsUp();
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub ckStarterOnRakes_Click"),
                    line, e.number(), e.description());
    }
}
