#pragma once

#include <QString>

// The machine facts an error report carries.
namespace Wirebox::APIInfo {

QString GetComputer();
QString GetUser();
// The operating system's name and version.
QString GetWindowsVersion();

} // namespace Wirebox::APIInfo
