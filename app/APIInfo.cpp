#include "app/APIInfo.h"

#include "platform/system/sysinfo.h"

namespace APIInfo {

QString GetComputer()
{
    return SysInfo::current().hostName;
}

QString GetUser()
{
    return SysInfo::current().userName;
}

} // namespace APIInfo
