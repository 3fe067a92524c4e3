#pragma once

#include "platform/runtime/vbnum.h"

#include <optional>

// The costing windows' part in the job file: the estimate window's save and
// open hand the costing block to the window of the job's pricing mode. The
// block in gDetailCostData is the job's: a window that is not loaded leaves
// it as it is, and a window that loads shows it.
namespace basCostingBlock {

// Fills the job-file hooks of the estimate window that are not set yet.
void InstallCostingBlockHooks();

// The block of the loaded window of that pricing mode into gDetailCostData;
// with no window loaded the job's block of that mode stands, and only a job
// that has none takes the freshly laid-out window's.
void SaveCostingBlock(bool detail);
// After the job file is written: the window of that mode is unchanged.
void CostingBlockWritten(bool detail);
void ProcessCostingBlock(bool detail);
// The detail costing's totals into the estimate's recap, that window
// loaded hidden when it is not loaded.
void UpdateGridMainRecap();

// True when gDetailCostData holds a block of that pricing mode.
bool JobHoldsBlock(bool detail);

// The detail costing's settings globals, taken and put back whole.
struct CostingSettings {
    bool addSalesTax = false;
    Currency salesTaxAmount;
    bool addPayRollTax = false;
    Currency payRollTaxAmount;
    Currency profitRate;
    Currency overheadRate;
    bool roundUpMaterials = false;
    bool roundUpBidPrice = false;
    static CostingSettings current();
    void apply() const;
};
// The open job's own settings, when it keeps them.
std::optional<CostingSettings> JobSettings();

} // namespace basCostingBlock
