/*
 * Both names are read through SysInfo, each call passing the SystemValues member it wants.
 */
#include "app/APIInfo.h"

#include "platform/system/sysinfo.h"

namespace APIInfo {

QString GetComputer()
{
    return SysInfo::value(&SystemValues::hostName);
}

QString GetUser()
{
    return SysInfo::value(&SystemValues::userName);
}

} // namespace APIInfo
