// Job-cost grid of the estimate window: waiting for its routines.
#include "estimate/TEGDESK.h"

#include "app/cInifile.h"
#include "app/globals.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"

void TEGDESK::OrderGrid()
{
    Grid->setRows(16);
    Grid->setCols(5);
}

void TEGDESK::orderGridNumberColumns()
{
    g2->setRows(2);
    g2->setCols(7);
}

void TEGDESK::orderGridRecap()
{
    GridRecap->setRows(7);
    GridRecap->setCols(11);
}

void TEGDESK::OrderQuickGrid() {}
void TEGDESK::AddFromResource() {}

void TEGDESK::FillTemplateCombo()
{
    CboTemplates->Clear();
    QStringList names;
    int count = 0;
    mIni->EnumerateAllSections(names, count);
    for (int i = 0; i < count && i < names.size(); ++i)
        CboTemplates->AddItem(names[i]);
}

void TEGDESK::OldDivisionNumbers() {}
void TEGDESK::CboTemplates_Click() {}
void TEGDESK::cmdRefreshQuickGrid_Click() {}
void TEGDESK::RefreshJobCostGrid() {}
void TEGDESK::TotalPrice() {}
void TEGDESK::UpDateFloatGrid() {}

void TEGDESK::OptDetailCost_Click()
{
    gDetailPricingMode = true;
}

void TEGDESK::OptPerSqPricing_Click()
{
    gDetailPricingMode = false;
}
