/*
 * Joins the system's name and version with a blank, leaving the blank out when there is no
 * version.
 */
#include "app/basWindowsVersion.h"

#include "platform/system/sysinfo.h"

namespace basWindowsVersion {

QString GetWindowsVersionName()
{
    const QString name = SysInfo::value(&SystemValues::osName);
    const QString version = SysInfo::value(&SystemValues::osVersion);
    if (name.isEmpty())
        return QStringLiteral("Unknown OS");
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

} // namespace basWindowsVersion
