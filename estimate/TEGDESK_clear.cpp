// Clearing the estimate, and the window's colours.
#include "estimate/TEGDESK.h"

void TEGDESK::cmdClearAll_Click()
{
    clearall();
}

void TEGDESK::clearall() {}
void TEGDESK::clearcustomerinfo() {}
void TEGDESK::ClearCustomerInfoOnly() {}
void TEGDESK::ColorStuff() {}
