#pragma once

// The costing windows' part in the job file: the estimate window's save and
// open hand the costing block to the window of the job's pricing mode.
namespace basCostingBlock {

// Fills the job-file hooks of the estimate window that are not set yet.
void InstallCostingBlockHooks();

// The block of the window of that pricing mode into gDetailCostData, and
// back.
void SaveCostingBlock(bool detail);
void ProcessCostingBlock(bool detail);
void UpdateGridMainRecap();

} // namespace basCostingBlock
