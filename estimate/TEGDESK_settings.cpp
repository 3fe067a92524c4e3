// The estimate window's settings in Appsettings.ini.
#include "estimate/TEGDESK.h"

void TEGDESK::FormStartSettings() {}
void TEGDESK::FormUnloadSettings() {}
