/*
 * Describes the running system in one line, looks for a desktop information program, and shows the
 * full machine description built by basWinEditionVersion in a box.
 */
#include "app/basSysInfo.h"

#include "app/basWinEditionVersion.h"
#include "platform/system/msgbox.h"
#include "platform/system/sysinfo.h"

#include <QStandardPaths>

namespace basSysInfo {

QString GetWindowsVersion()
{
    const QString name = SysInfo::value(&SystemValues::osName);
    const QString number = SysInfo::value(&SystemValues::osVersion);
    const QString kernel = SysInfo::value(&SystemValues::kernelRelease);
    if (name.isEmpty())
        return QStringLiteral("Unknow");
    // An empty part is left out together with its separator: name "Debian GNU/Linux", version "12"
    // and no kernel release give "Debian GNU/Linux 12".
    QString version = number.isEmpty() ? name : name + QLatin1Char(' ') + number;
    if (!kernel.isEmpty())
        version += QStringLiteral(" - ") + kernel;
    return version;
}

QString GetMsInfoPath()
{
    // HardInfo on GTK desktops, Info Center on KDE.
    for (const char *name : {"hardinfo2", "hardinfo", "kinfocenter"}) {
        // The first name found wins, so the order of the list is the order of preference.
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
