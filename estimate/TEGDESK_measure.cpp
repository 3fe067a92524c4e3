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
void TEGDESK::cmdViewNumberColumns_Click() {}
void TEGDESK::cmdViewMeasurments_Click() {}

void TEGDESK::OrderGridTotalPrice()
{
    GridTotalPrice->setRows(10);
    GridTotalPrice->setCols(11);
}

void TEGDESK::MakeCompCurrentInCbo()
{
    for (int i = 0; i < CboTemplates->count(); ++i) {
        if (CboTemplates->List(i) == QLatin1String("35yr Certainteed with OSB")) {
            CboTemplates->setListIndex(i);
            return;
        }
    }
}
