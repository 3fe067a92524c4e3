// The Number Details grid routines the measurement entry calls; the
// job-cost side fills them.
#include "estimate/TEGDESK.h"

void TEGDESK::UpdateColumnGrid(int iCol, const QString &LineItem, const QString &ITotal)
{
    Q_UNUSED(iCol) Q_UNUSED(LineItem) Q_UNUSED(ITotal)
}

void TEGDESK::RemoveItem(int iCol, int iRow, bool LastItem)
{
    Q_UNUSED(iCol) Q_UNUSED(iRow) Q_UNUSED(LastItem)
}

void TEGDESK::CheckRows() {}
void TEGDESK::ClipGridTofrmNumberDetails() {}
void TEGDESK::ClipGridRecapTofrmPitchDetails() {}
