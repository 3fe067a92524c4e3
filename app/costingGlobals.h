#pragma once

#include <QString>

// The program-wide state of the costing windows, kept beside app/globals.h.
inline QString gCostingFormName;            // "frmDetailCost" or "frmPricePerSqCosting"
inline bool gPriceListChanged = false;      // the price list has unsaved changes
inline bool gRightGridEditByCalculator = false; // a material cell was handed to the calculator
inline int gImportedMaterialRows = 0;       // material rows imported from the estimate
