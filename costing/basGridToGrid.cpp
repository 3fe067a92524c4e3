/*
 * Does the money arithmetic and row handling behind the costing grids, whose lists hold units in
 * column 1, description in 2, price in 3 and total in 4. Cell text is read through CellValue,
 * multiplied in 128-bit integers, rounded once and written back as text. For an import,
 * MakeRoomForImport opens empty rows at the top and records their keys, a loader fills them from
 * JobCostMatches, and the next import finds them again by those keys. Separate key and value
 * checks keep typed numbers within the shared limit. The grids and the key set belong to the
 * caller.
 */
#include "costing/basGridToGrid.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "estimate/CommaTip.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/controls/keys.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"

#include <QLineEdit>
#include <algorithm>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace basGridToGrid {

// Works by cutting off the fraction and adding 1 when there was one: 12 stays 12, 12.0001 becomes
// 13. The check against 0.01 comes first, so Fix only sees positive values here, where cutting off
// is rounding down.
std::optional<Currency> RoundNumberUp(Currency value)
{
    // Tells the error report which step had been reached.
    int line = 0;
    try {
        line = 10;
        if (value < Currency::fromRaw(100))
            return std::nullopt;
        line = 20;
        const Currency whole = Fix(value);
        if (whole == value)
            return value;
        line = 30;
        return whole + Currency::fromInt(1);
    } catch (const AppError &e) {
        const QString procedure = QStringLiteral("Public Function RoundNumberUp");
        ReportError(value.toString(), QStringLiteral("basGridToGrid"), procedure, line, e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" basGridToGrid ")
                   + e.description() + QStringLiteral(" ") + procedure + QStringLiteral(", Line: ")
                   + QString::number(line),
               MsgBoxStyle::vbOKOnly, App::Title());
        return std::nullopt;
    }
}

namespace {

using Wide = __int128;
constexpr qint64 kCentsPerUnit = Currency::Scale / 100;
// A product of two Currency values carries eight decimals.
constexpr qint64 kProductScale = Currency::Scale * Currency::Scale;

// Division drops the fraction toward zero, so the remainder decides whether q moves one further
// from zero. An exact half moves only an odd q: raw 23450 by 100 gives 234, raw 23550 gives 236.
Wide divideHalfEven(Wide value, Wide by)
{
    Wide q = value / by;
    const Wide r = value % by;
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice > by || (twice == by && (q % 2) != 0))
        q += value < 0 ? -1 : 1;
    return q;
}

// Differs from divideHalfEven only at an exact half, which here moves away from zero whether q is
// odd or even: 12.5 gives 13, -12.5 gives -13.
Wide divideHalfAway(Wide value, Wide by)
{
    Wide q = value / by;
    const Wide r = value % by;
    if ((r < 0 ? -r : r) * 2 >= by)
        q += value < 0 ? -1 : 1;
    return q;
}

// The range is checked while the number is still 128 bits wide; after the cast an amount too large
// would have wrapped unnoticed.
Currency fromCents(Wide cents)
{
    const Wide raw = cents * kCentsPerUnit;
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        throw AppError(6, QStringLiteral("Overflow"));
    return Currency::fromRaw(static_cast<qint64>(raw));
}

// Value is a whole number whose last decimals digits are the fraction. Without keepAll trailing
// zeros go, and the point too when no fraction is left.
QString decimalText(Wide value, int decimals, bool keepAll)
{
    const bool negative = value < 0;
    Wide v = negative ? -value : value;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    // Pads until one digit stands before the point: 5 with two decimals becomes 005 and reads
    // 0.05.
    while (digits.size() <= decimals)
        digits.prepend(u'0');
    QString whole = digits.left(digits.size() - decimals);
    QString fraction = digits.right(decimals);
    if (!keepAll) {
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    QString text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    const bool zero = digits.count(u'0') == digits.size();
    return negative && !zero ? u'-' + text : text;
}

void checkRow(const FlexGridModel &grid, int row)
{
    if (row < 0 || row >= grid.Rows())
        throw AppError(501, QStringLiteral("Invalid Row Specified"));
}

void checkCol(const FlexGridModel &grid, int col)
{
    if (col < 0 || col >= grid.Cols())
        throw AppError(501, QStringLiteral("Invalid Col Specified"));
}

} // namespace

Currency CellValue(const QString &text)
{
    // A plain number is read exactly: a large amount read through a double
    // would lose its cents.
    static const QRegularExpression plain(QStringLiteral("^\\s*(-?)(\\d{0,15})(?:\\.(\\d{0,4}))?\\s*$"));
    try {
        // The digits on both sides of the point are joined and the exponent puts the point back:
        // 1234.5 goes in as 12345 with exponent -1. Blank text, a lone "-" or ".", or text with a
        // unit after the number goes through Val instead.
        const QRegularExpressionMatch m = plain.match(text);
        if (m.hasMatch() && m.capturedLength(2) + m.capturedLength(3) > 0)
            return Currency::fromDecimal(m.capturedLength(1) > 0, (m.captured(2) + m.captured(3)).toLatin1(),
                                         -int(m.capturedLength(3)));
        return Currency::fromDouble(Val(text));
    } catch (const AppError &) {
        // A cell out of range counts as 0, so one bad cell does not stop a column's sum.
        return Currency();
    }
}

Currency RoundCents(Currency value)
{
    return fromCents(divideHalfEven(value.raw(), kCentsPerUnit));
}

// The product is rounded from its full eight decimals, never from an already rounded figure. 0.5 x
// 0.25 is 0.125 and gives 0.12 here, while ProductFixed, with halves away from zero, shows 0.13.
Currency TimesToCents(Currency a, Currency b)
{
    const Wide product = Wide(a.raw()) * b.raw();
    return fromCents(divideHalfEven(product, kProductScale / 100));
}

QString ProductFixed(Currency a, Currency b)
{
    const Wide product = Wide(a.raw()) * b.raw();
    return decimalText(divideHalfAway(product, kProductScale / 100), 2, true);
}

QString ProductPlain(Currency a, Currency b)
{
    return decimalText(Wide(a.raw()) * b.raw(), 8, false);
}

QString LineTotal(Currency units, Currency price)
{
    // The test is on the rounded text, so a product under half a cent also leaves the cell blank:
    // 0.01 x 0.4 reads 0.00 and is not shown.
    const QString total = ProductFixed(units, price);
    return CellValue(total) == Currency() ? QString() : total;
}

Currency GridColumnCalc(const FlexGridModel &grid, int firstRow, int lastRow, int col, const QString &operation)
{
    Q_UNUSED(operation);
    checkRow(grid, firstRow);
    checkRow(grid, lastRow);
    checkCol(grid, col);
    Currency sum;
    // Cells are added with all their decimals and only the sum is rounded: two cells of 0.005 make
    // 0.01, where rounding each first would make 0. With firstRow below lastRow in the grid the
    // loop does not run and the sum is 0.
    for (int r = firstRow; r <= lastRow; ++r)
        sum += CellValue(grid.TextMatrix(r, col));
    return RoundCents(sum);
}

int FindInGridColumn(const FlexGridModel &grid, int startRow, int col, const QString &value, int step)
{
    checkRow(grid, startRow);
    checkCol(grid, col);
    // Only the sign of step counts: a negative one searches upward, and each row on the way is
    // looked at whatever its size.
    const int by = step < 0 ? -1 : 1;
    for (int r = startRow; r >= 0 && r < grid.Rows(); r += by) {
        if (grid.TextMatrix(r, col) == value)
            return r;
    }
    return -1;
}

void InsertGridRow(FlexGridModel &grid, int row)
{
    checkRow(grid, row);
    grid.setRows(grid.Rows() + 1);
    // Copies from the bottom up, so that a row is read before it is overwritten. Inserting at 2 in
    // a grid of 5 rows copies 4 to 5, 3 to 4 and 2 to 3, then clears 2. The key travels with the
    // text, which keeps RowOfLine and the imported keys on the right line.
    for (int r = grid.Rows() - 1; r > row; --r) {
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setTextMatrix(r, c, grid.TextMatrix(r - 1, c));
        grid.carryRowKey(r - 1, r);
    }
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setTextMatrix(row, c, QString());
}

void numbersOnly(int &KeyAscii, const QLineEdit *box)
{
    const int k = KeyAscii;
    // Ctrl with a letter is no typed character: what Ctrl+V pastes comes
    // through here, a key at a time.
    if (keys::isShortcut(k))
        return;
    const bool digit = k >= '0' && k <= '9';
    // 8 is Backspace and 13 is Enter.
    if (!digit && k != 8 && k != '-' && k != '.' && k != 13) {
        KeyAscii = 0;
        keys::Beep();
        if (k == ',' && box)
            CommaTip::show(const_cast<QLineEdit *>(box));
        return;
    }
    // A typed key replaces the selection: only what stays outside it counts.
    QString kept;
    if (box) {
        kept = box->text();
        if (box->hasSelectedText())
            kept.remove(box->selectionStart(), box->selectedText().size());
    }
    // With the whole text selected nothing is kept, so a "-" typed over it is let through.
    if (k == '-' && !kept.isEmpty())
        KeyAscii = 0;
    // A second point would make the cell's number end at it.
    if (k == '.' && kept.contains(u'.'))
        KeyAscii = 0;
    NumberLimit::keyFits(KeyAscii, box);
}

namespace {

// The list's total that value in row, col makes.
std::function<double(double)> listTotal(const FlexGridModel &grid, int row, int col, int first, int last)
{
    // Sizes are added without their signs, so a large negative line cannot hide a large positive
    // one.
    double others = 0;
    for (int r = first; r <= last; ++r)
        if (r != row)
            others += std::fabs(Val(grid.TextMatrix(r, 4)));
    // The other half of the product: the price when units are edited, the units when the price is.
    const double factor = Val(grid.TextMatrix(row, col == 1 ? 3 : 1));
    return [others, factor](double value) {
        const double total = value * factor;
        // A row total that is already too large is returned alone, and so fails the caller's check
        // by itself.
        return NumberLimit::holds(total) ? others + std::fabs(total) : total;
    };
}

} // namespace

void unitsOrPriceKey(int &KeyAscii, const QLineEdit *box, const FlexGridModel &grid, int row, int col, int first,
                     int last)
{
    if ((col != 1 && col != 3) || row < first || row > last)
        return;
    NumberLimit::keyFits(KeyAscii, box, listTotal(grid, row, col, first, last));
}

bool unitsOrPriceFits(const QString &text, const FlexGridModel &grid, int row, int col, int first, int last)
{
    // The number itself is checked for any column; the totals only for units and price cells in
    // item rows.
    const double value = NumberLimit::valueOf(text);
    if (!NumberLimit::holds(value)) {
        NumberLimit::tell(NumberLimit::message());
        return false;
    }
    if ((col != 1 && col != 3) || row < first || row > last)
        return true;
    if (NumberLimit::holds(listTotal(grid, row, col, first, last)(value)))
        return true;
    NumberLimit::tell(NumberLimit::totalMessage());
    return false;
}

int FindRowAfterLastEntry(const FlexGridModel &grid, int col, bool taxRows)
{
    if (col >= grid.Cols())
        throw AppError(501, QStringLiteral("Invalid Col Specified"));
    // With taxRows a grid of 10 rows is searched from row 7 up. Without it a filled last row gives
    // Rows(), one past the end, so the caller must add a row before writing there.
    const int from = taxRows ? grid.Rows() - 3 : grid.Rows() - 1;
    for (int r = from; r >= 1; --r)
        if (!grid.TextMatrix(r, col).isEmpty())
            return r + 1;
    return 1;
}

bool IsTextInGridColumn(const FlexGridModel &grid, const QString &text)
{
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 2) == text)
            return true;
    return false;
}

QList<JobCostMatch> JobCostMatches(const FlexGridModel &jobCost, const FlexGridModel &priceList, bool trimmed)
{
    QList<JobCostMatch> matches;
    const int last = qMin(8, jobCost.Rows() - 1);
    for (int i = 1; i <= last; ++i) {
        QString name = jobCost.TextMatrix(i, 1);
        if (trimmed)
            name = name.trimmed();
        if (name.isEmpty())
            continue;
        // A row whose measure counts nothing is not used. One with no
        // divisor counts nothing though its material is used: listed, with
        // its price, for the user to count, never left out unseen.
        if (CellValue(jobCost.TextMatrix(i, 2)) <= Currency() && CellValue(jobCost.TextMatrix(i, 3)) != Currency())
            continue;
        const QString upper = name.toUpper();
        // The count before the search shows afterwards whether any price line matched. A name on
        // two price lines gives two matches, and so two imported lines.
        const qsizetype before = matches.size();
        for (int j = 1; j < priceList.Rows(); ++j) {
            const QString item = trimmed ? priceList.TextMatrix(j, 1).trimmed() : priceList.TextMatrix(j, 1);
            if (item.toUpper() == upper)
                matches.append({i, j, name});
        }
        // Counted but priced nowhere: listed for the user to price.
        if (matches.size() == before)
            matches.append({i, -1, name});
    }
    return matches;
}

namespace {

bool emptyLine(const FlexGridModel &list, int r)
{
    for (int c = 1; c <= 4 && c < list.Cols(); ++c)
        if (!list.TextMatrix(r, c).isEmpty())
            return false;
    return true;
}

int loadMatches(const FlexGridModel &jobCost, const FlexGridModel &priceList, FlexGridModel &materials, bool roundUp,
                bool trimmed, bool totals, const std::function<void()> &afterRow)
{
    int b = 1;
    for (const auto &[i, j, name] : JobCostMatches(jobCost, priceList, trimmed)) {
        // The rows before this one are already written when the error is raised; room for all
        // matches has to be made first.
        if (b >= materials.Rows())
            throw AppError(381, QStringLiteral("Subscript out of range"));
        const QString price = j < 0 ? QString() : priceList.TextMatrix(j, 2);
        materials.setTextMatrix(b, 2, name);
        materials.setTextMatrix(b, 3, price);
        QString units = CellValue(jobCost.TextMatrix(i, 2)) > Currency() ? jobCost.TextMatrix(i, 2) : QString();
        // The total further down uses the rounded units: 12.3 at 4.50 becomes 13 and 58.50. Units
        // below 0.01 have no rounded value and leave the cell blank.
        if (roundUp && CellValue(units) != Currency()) {
            const std::optional<Currency> up = RoundNumberUp(CellValue(units));
            units = up ? up->toString() : QString();
        }
        materials.setTextMatrix(b, 1, units);
        // No count, no total: the line shows it adds nothing yet, as a
        // typed price without units does.
        if (totals)
            materials.setTextMatrix(b, 4, j < 0 || units.isEmpty() ? QString()
                                                                   : ProductFixed(CellValue(units), CellValue(price)));
        if (afterRow)
            afterRow();
        ++b;
    }
    return b - 1;
}

} // namespace

int RemoveImportedLines(FlexGridModel &list, int first, QSet<quint64> &imported)
{
    int last = 0;
    // Finds the lowest imported row first, so that empty rows below it stay. With rows 1, 2 and 4
    // imported and 3 and 5 empty, rows 1 to 4 go and row 5 remains.
    for (int r = first; r < list.Rows(); ++r)
        if (imported.contains(list.RowKey(r)))
            last = r;
    int removed = 0;
    // Goes upward because a removal shifts the rows below it.
    for (int r = last; r >= first; --r)
        if (imported.contains(list.RowKey(r)) || emptyLine(list, r)) {
            list.RemoveItem(r);
            ++removed;
        }
    imported.clear();
    return removed;
}

int LoadJobCostMaterials(const FlexGridModel &jobCost, const FlexGridModel &priceList, FlexGridModel &materials,
                         bool roundUp, const std::function<void()> &afterRow)
{
    return loadMatches(jobCost, priceList, materials, roundUp, false, true, afterRow);
}

int LoadPerSqJobCostMaterials(const FlexGridModel &jobCost, const FlexGridModel &priceList, FlexGridModel &materials,
                              bool roundUp)
{
    return loadMatches(jobCost, priceList, materials, roundUp, true, false, {});
}

int MakeRoomForImport(FlexGridModel &materials, int firstTotal, int n, QSet<quint64> &imported)
{
    const int rows = materials.Rows();
    auto empty = [&materials](int r) {
        for (int c = 1; c <= 4; ++c)
            if (!materials.TextMatrix(r, c).isEmpty())
                return false;
        return true;
    };
    // total follows the first total row through each insertion and removal. The old keys must be
    // gone before the new ones are recorded, and this call empties the set.
    int total = firstTotal - RemoveImportedLines(materials, 1, imported);
    for (int b = 1; b <= n; ++b) {
        materials.AddItem(QString(), b);
        imported.insert(materials.RowKey(b));
        ++total;
    }
    // When the last import took out more rows than the new one needs, empty rows are put back just
    // above the totals.
    for (; materials.Rows() < rows; ++total)
        materials.AddItem(QString(), total);
    // The new lines take the first empty rows below them.
    for (int r = n + 1; materials.Rows() > rows && r < total;) {
        if (empty(r)) {
            // r stays, as the next row has moved into its place. With 7 item rows, 4 of them
            // filled, and n = 2, two empty rows go and the grid does not grow.
            materials.RemoveItem(r);
            --total;
        } else {
            ++r;
        }
    }
    return materials.Rows() - rows;
}

int RowOfLine(const FlexGridModel &grid, quint64 key, const QString &line, int first, int last)
{
    const int row = grid.rowOfKey(key);
    // The range is tested before the cell is read, so a row outside the grid is never asked for
    // its text.
    if (row < first || row > std::min(last, grid.Rows() - 1) || grid.TextMatrix(row, 2) != line)
        return -1;
    return row;
}

void SetLineCell(FlexGridModel &grid, int row, int col, const QString &text)
{
    // Compared before the write, while the old text is still there. The new key also takes a
    // renamed line out of the last import, so RemoveImportedLines leaves it alone unless it is
    // empty.
    if (col == 2 && grid.TextMatrix(row, col) != text)
        grid.renewRowKey(row);
    grid.setTextMatrix(row, col, text);
}

QString priceText(const QString &held, const QString &entered)
{
    return entered == held ? held : MoneyText(entered);
}

} // namespace basGridToGrid
