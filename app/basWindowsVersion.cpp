#include "app/basWindowsVersion.h"

#include "platform/system/sysinfo.h"

namespace basWindowsVersion {

QString GetWindowsVersionName()
{
    const SystemValues v = SysInfo::current();
    if (v.osName.isEmpty())
        return QStringLiteral("Unknown OS");
    return v.osVersion.isEmpty() ? v.osName : v.osName + QLatin1Char(' ') + v.osVersion;
}

} // namespace basWindowsVersion
