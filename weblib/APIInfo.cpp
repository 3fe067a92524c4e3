/*
 * Answers each machine fact afresh from Qt or the system's user database, keeping no state.
 */
#include "weblib/APIInfo.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace Wirebox::APIInfo {

QString GetComputer()
{
    return QSysInfo::machineHostName();
}

QString GetUser()
{
    // The effective user's account name wins; USER serves only when the lookup yields nothing.
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString GetWindowsVersion()
{
    return QSysInfo::prettyProductName();
}

} // namespace Wirebox::APIInfo
