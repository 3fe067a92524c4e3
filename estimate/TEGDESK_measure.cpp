// Measurement entry of the estimate window: waiting for its routines.
#include "estimate/TEGDESK.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"

void TEGDESK::cmdCalc_Click() {}
void TEGDESK::CmdNext_Click() {}
void TEGDESK::CmdCe_Click() {}
void TEGDESK::CmdRecall_Click() {}
void TEGDESK::OptField_Click() {}
void TEGDESK::OptHip_Click() {}
void TEGDESK::OptRidge_Click() {}
void TEGDESK::OptRake_Click() {}
void TEGDESK::OptEave_Click() {}
void TEGDESK::OptValley_Click() {}
void TEGDESK::changeToPlus() {}
void TEGDESK::ChangeToTimes() {}
void TEGDESK::FillPitch() {}
void TEGDESK::FillPpsPitch() {}
void TEGDESK::MatchPitches() {}
void TEGDESK::ResetOptionValues() {}
void TEGDESK::RoundUnitsUp() {}
void TEGDESK::applyRestoredPitch() {}
void TEGDESK::CalculateTotalSquares() {}
void TEGDESK::AddAllWaste() {}
void TEGDESK::AddForHipWaste() {}
void TEGDESK::AddForRakeWaste() {}
void TEGDESK::AddForValleyWaste() {}
void TEGDESK::CheckArrayStatus() {}
void TEGDESK::UpdateArrayToClass() {}
void TEGDESK::PutSumsInNumbers(Currency sum) { Q_UNUSED(sum) }
void TEGDESK::ColorRoofPlanLines(qint16 row) { Q_UNUSED(row) }
void TEGDESK::cmdViewNumberColumns_Click() {}
void TEGDESK::cmdViewMeasurments_Click() {}

void TEGDESK::OrderGridTotalPrice()
{
    GridTotalPrice->setRows(10);
    GridTotalPrice->setCols(11);
}
