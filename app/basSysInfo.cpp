#include "app/basSysInfo.h"

#include "app/basWinEditionVersion.h"
#include "platform/system/msgbox.h"
#include "platform/system/sysinfo.h"

#include <QStandardPaths>

namespace basSysInfo {

QString GetWindowsVersion()
{
    const SystemValues v = SysInfo::current();
    if (v.osName.isEmpty())
        return QStringLiteral("Unknow");
    QString version = v.osVersion.isEmpty() ? v.osName : v.osName + QLatin1Char(' ') + v.osVersion;
    if (!v.kernelRelease.isEmpty())
        version += QStringLiteral(" - ") + v.kernelRelease;
    return version;
}

QString GetMsInfoPath()
{
    // HardInfo on GTK desktops, Info Center on KDE.
    for (const char *name : {"hardinfo2", "hardinfo", "kinfocenter"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void RunSystemInformation()
{
    MsgBox(basWinEditionVersion::systemInfoText(), MsgBoxStyle::vbInformation, QStringLiteral("System Information"));
}

} // namespace basSysInfo
