// The floating panels and the window's balloon tip.
#include "estimate/TEGDESK.h"

#include "platform/controls/PictureBox.h"

void TEGDESK::wirePanels() {}
void TEGDESK::ShowToolTip(const QString &ToolTip, QWidget *lhwnd, const QString &Title)
{
    Q_UNUSED(ToolTip) Q_UNUSED(lhwnd) Q_UNUSED(Title)
}
void TEGDESK::ToolTipOff() {}
void TEGDESK::LoadToolTips() {}
void TEGDESK::cmdCloseDocManager_Click() { PicCreateDocuments->hide(); }
void TEGDESK::cmdHidePicDisplayPPs_Click() { PicDisplayPPs->hide(); }
void TEGDESK::cmdCloseFloatRoofPlan_Click() { PicFloatRoofPlan->hide(); }
void TEGDESK::cmdHideQuickBid_Click() { PicQuickBid->hide(); }
