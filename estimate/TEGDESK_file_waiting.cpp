// Routines of the measurement, job-cost and document subsystems that the
// job file calls, waiting for their own bodies.
#include "estimate/TEGDESK.h"

void TEGDESK::LoadStringsFromArray() {}
void TEGDESK::OpenTimesStrings2(const QString &, const QString &) {}
void TEGDESK::OpenNumberStrings2(const QString &) {}
void TEGDESK::OpenTimesStrings(const QString &, const QString &) {}
void TEGDESK::OpenNumberStrings(const QString &) {}
void TEGDESK::RefreshJobCostGrid2() {}
void TEGDESK::CalculateTotalSquares() {}
void TEGDESK::GridQuick_Click() {}
void TEGDESK::Grid_Click() {}
void TEGDESK::Grid_LeaveCell() {}
void TEGDESK::cmdSaveQuickGrid_Click() {}
void TEGDESK::cmdSaveGrid_Click() {}
void TEGDESK::FormatToCurrency() {}
