#pragma once

#include "app/globals.h"
#include "costing/frmPricePerSqCosting.h"
#include "support/UnloadAll.h"

// What a new run of the program starts from: no window, no job, the
// settings the start reads.
inline void startFreshRun()
{
    unloadAllAnsweringNo();
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gSavedBidLoaded = false;
    gAutoFlashBidUpdates = gAutoFlashDataUpdates = false;
    gToolTipsOn = false;
    gDetailCostData.clear();
    gDetailCostDataIsDetail = false;
    gJobKeepsCostingSettings = false;
    gQuickGridText.clear();
    gAddSalesTax = gAddPayRollTax = false;
    gSalesTaxAmount = gPayRollTaxAmount = gProfitRate = gOverheadRate = Currency();
    gRoundUpMaterials = true;
    gRoundUpBidPrice = gRoundUpSquares = false;
    gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = false;
    gValleyWaste = gHipWaste = gRakeWaste = Currency();
    gPriceListChanged = false;
    gDocWindowMayClose = false;
    PerSqCostingState::instance() = {};
}
