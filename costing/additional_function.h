#pragma once

class FlexGridModel;

// The counting and clearing steps of the detail-cost import of the
// estimate's materials, on the grids they are given.
namespace additional_function {

// 1 + the rows that LoadJobCostMaterials would write now.
int CountJobCostMatches(const FlexGridModel &jobCost, const FlexGridModel &priceList);
// For every row whose price (column 3) is empty: count + 1 and, while first
// is 0, first = that row. Neither is reset.
void FindEmptyMaterialRows(const FlexGridModel &materials, int &first, int &count);
// Empties columns 1 to 4 of rows 1 to rows.
void ClearImportedRows(FlexGridModel &materials, int rows);
// The row above the one labelled "Sub total" (column 3, blanks and case
// ignored), searching up; -1 when there is none.
int FindSubTotalRow(const FlexGridModel &materials);

} // namespace additional_function
