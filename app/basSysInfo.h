#pragma once

#include <QString>

namespace basSysInfo {

// The system's name and version followed by " - " and the kernel release,
// the way a service pack followed the Windows name; "Unknow" when the
// system does not say.
QString GetWindowsVersion();

// Shows the machine description in an information box: no system
// information program is registered on Linux.
void RunSystemInformation();

} // namespace basSysInfo

using basSysInfo::GetWindowsVersion;
using basSysInfo::RunSystemInformation;
