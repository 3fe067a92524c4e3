#pragma once

#include <QString>

namespace basWindowsVersion {

// The system's name for people to read, such as "Debian GNU/Linux 12";
// "Unknown OS" when the system does not say.
QString GetWindowsVersionName();

} // namespace basWindowsVersion

using basWindowsVersion::GetWindowsVersionName;
