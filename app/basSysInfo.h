#pragma once

#include <QString>

namespace basSysInfo {

// The system's name and version followed by " - " and the kernel release,
// the way a service pack followed the Windows name; "Unknow" when the
// system does not say.
QString GetWindowsVersion();

// The desktop's system-information program found on the search path, or an
// empty text when none is installed. Linux keeps no registered path for it.
QString GetMsInfoPath();

// Shows the machine description in an information box: no system
// information program is registered on Linux.
void RunSystemInformation();

} // namespace basSysInfo

using basSysInfo::GetMsInfoPath;
using basSysInfo::GetWindowsVersion;
using basSysInfo::RunSystemInformation;
