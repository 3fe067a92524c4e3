// The customer and job block.
#include "estimate/TEGDESK.h"

void TEGDESK::wireCustomerBlock() {}
void TEGDESK::lastNameorCompany() {}
void TEGDESK::ChangeToWhite() {}
void TEGDESK::txtdate_DblClick() {}
void TEGDESK::txtEmail_Validate(bool &Cancel) { Q_UNUSED(Cancel) }
void TEGDESK::cmdEmail_Click() {}
void TEGDESK::cmdEmail_Validate(bool &Cancel) { Q_UNUSED(Cancel) }
