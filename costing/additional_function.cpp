/*
 * Counts, finds and clears rows of the grids passed in, keeping no state between calls; the loops
 * here start at row 1, so row 0 stays untouched.
 */
#include "costing/additional_function.h"

#include "costing/basGridToGrid.h"
#include "platform/controls/FlexGridModel.h"

#include <QtGlobal>

namespace additional_function {

int CountJobCostMatches(const FlexGridModel &jobCost, const FlexGridModel &priceList)
{
    return int(basGridToGrid::JobCostMatches(jobCost, priceList, false).size()) + 1;
}

void FindEmptyMaterialRows(const FlexGridModel &materials, int &first, int &count)
{
    for (int r = 1; r < materials.Rows(); ++r) {
        if (!materials.TextMatrix(r, 3).isEmpty())
            continue;
        ++count;
        // Row 0 is never scanned, so 0 can stand for "none found yet".
        if (first == 0)
            first = r;
    }
}

void ClearImportedRows(FlexGridModel &materials, int rows)
{
    // A count larger than the grid ends at its last row.
    for (int r = 1; r <= rows && r < materials.Rows(); ++r)
        for (int c = 1; c <= 4; ++c)
            materials.setTextMatrix(r, c, QString());
}

int FindSubTotalRow(const FlexGridModel &materials)
{
    // A label in row 8 gives 7; one in row 1 gives 0, distinct from -1.
    for (int r = materials.Rows() - 1; r >= 1; --r)
        if (materials.TextMatrix(r, 3).trimmed().compare(QLatin1String("Sub total"), Qt::CaseInsensitive) == 0)
            return r - 1;
    return -1;
}

} // namespace additional_function
